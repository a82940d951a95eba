// Start-up cost: everything from the program entry to the moment the first
// tick is scheduled (the one-second wait for that tick is not counted).
// Target: under 300 ms.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "shell/Programa.h"

namespace fs = std::filesystem;

namespace {

// A program folder with the content pack and no settings, languages or
// profiles yet.
std::string PrepararCarpeta() {
  std::string plantilla = (fs::temp_directory_path() / "frelkin-bench-XXXXXX").string();
  char* creada = mkdtemp(plantilla.data());
  if (!creada) return {};
  fs::path destino(creada);
  for (const char* p : {"Final1.skn", "Final2.skn", "Graficos", "Fonts", "Sonidos", "Musica", "Enemigos"}) {
    fs::path origen = fs::path(CARPETA_JUEGO) / p;
    if (fs::exists(origen)) fs::copy(origen, destino / p, fs::copy_options::recursive);
  }
  return destino.string();
}

void Arranque(benchmark::State& estado) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::string carpeta = PrepararCarpeta();
  for (auto _ : estado) {
    TRelojManual reloj;
    TEntornoJuego entorno;
    entorno.Carpeta = carpeta;
    entorno.MostrarSplash = false;
    entorno.Semilla = 1;
    TRutas rutas(carpeta);
    for (const char* c : kCarpetasPrograma) rutas.CrearCarpeta(c);
    auto app = std::make_unique<TAplicacion>(reloj);
    app->Fuentes().Registrar(rutas.Resolver("Fonts"));
    auto principal = std::make_unique<TF_Principal>(*app, entorno);
    bool ok = principal->FormCreate();
    principal->Show();
    benchmark::DoNotOptimize(ok);
    if (!ok) estado.SkipWithError("start-up failed");
    // Closing (the audio device takes its time to stop) is not start-up.
    estado.PauseTiming();
    principal.reset();
    app.reset();
    estado.ResumeTiming();
  }
  fs::remove_all(carpeta);
}
BENCHMARK(Arranque)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
