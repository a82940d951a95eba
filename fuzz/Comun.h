// Shared pieces of the fuzz targets: a scratch folder of this process (on
// /dev/shm when there is one, so files written for every input cost little),
// plain file writes, headless SDL, and a check that stops the run with a
// message when a reader breaks a rule it promises.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <SDL.h>

namespace fuzz {

namespace fs = std::filesystem;

// A folder of its own, "frelkin-fuzz-<pid>-XXXXXX", removed when the process
// ends normally; scripts/fuzz.sh removes those of processes that ended on a
// finding. (The name is never freed: the exit handler that removes the
// folder runs after the destructors of static objects.)
inline const std::string& Carpeta() {
  static const std::string* carpeta = [] {
    const std::string base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
    auto* plantilla = new std::string(base + "/frelkin-fuzz-" + std::to_string(getpid()) + "-XXXXXX");
    if (!mkdtemp(plantilla->data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(Carpeta(), ec);
    });
    return plantilla;
  }();
  return *carpeta;
}

inline std::string Bytes(const uint8_t* datos, size_t n) { return std::string(reinterpret_cast<const char*>(datos), n); }

// A plain write (the game's own writer syncs every file, which is not needed here).
inline void Escribir(const std::string& ruta, const std::string& datos) {
  fs::create_directories(fs::path(ruta).parent_path());
  std::ofstream(ruta, std::ios::binary | std::ios::trunc) << datos;
}

inline std::string Leer(const std::string& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// SDL without a display or a sound device, once.
inline void IniciarSdl() {
  static const bool hecho = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    return SDL_Init(SDL_INIT_VIDEO) == 0;
  }();
  (void)hecho;
}

// A broken promise of a reader: said, then the run stops like a crash, so
// libFuzzer keeps the input.
[[noreturn]] inline void Fallo(const char* que) {
  std::fprintf(stderr, "fuzz: %s\n", que);
  std::abort();
}

inline void Comprobar(bool condicion, const char* que) {
  if (!condicion) Fallo(que);
}

}  // namespace fuzz
