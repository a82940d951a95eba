// The program as a whole: the start-up checks that end it, and one real run of
// the built executable on a fresh program folder, ended by SIGTERM.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/Ini.h"
#include "shell/Inicio.h"
#include "tests/Ayudas.h"

using namespace pruebas;

namespace {

struct CasoArranque {
  const char* Nombre;
  std::vector<std::string> Quitar;   // parts of the pack left out
  std::string Estropear;             // a file replaced by junk
  std::string Mensaje;               // what the error box says
};

}  // namespace

TEST(Programa, ArranquesQueTerminanConUnError) {
  const CasoArranque casos[] = {
      {"sin finales", {"Final1.skn", "Final2.skn"}, "", "File not found \"Final1.skn\""},
      {"sin el segundo final", {"Final2.skn"}, "", "File not found \"Final2.skn\""},
      {"sin logo", {"Graficos/Logo.png"}, "", "File not found ..\\Graficos\\Logo.png"},
      {"logo ilegible", {}, "Graficos/Logo.png", "File not found ..\\Graficos\\Logo.png"},
      {"sin lista de imagenes", {"Graficos/graficos.dxg"}, "", "File not found ..\\Graficos\\graficos.dxg"},
      {"lista de imagenes estropeada", {}, "Graficos/graficos.dxg", "File not found ..\\Graficos\\graficos.dxg"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    CarpetaTemporal carpeta;
    CopiarDelPaquete(carpeta.Ruta(), PaqueteMinimo());
    for (const auto& q : c.Quitar) fs::remove(carpeta / q);
    if (!c.Estropear.empty()) EscribirFichero(carpeta / c.Estropear, "no es lo que parece");
    TEntornoJuego entorno;
    entorno.Carpeta = carpeta.Ruta();
    entorno.MostrarSplash = false;
    TRelojManual reloj;
    testing::internal::CaptureStderr();
    int codigo = EjecutarPrograma(entorno, reloj);
    std::string salida = testing::internal::GetCapturedStderr();
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    EXPECT_NE(codigo, 0);
    EXPECT_EQ(salida, c.Mensaje + "\n");
    // The folders are made before anything is checked.
    EXPECT_TRUE(fs::is_directory(carpeta / "SnapShots"));
  }
}

namespace {

bool Esperar(const std::function<bool()>& condicion, int segundos) {
  auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(segundos);
  while (std::chrono::steady_clock::now() < fin) {
    if (condicion()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return condicion();
}

}  // namespace

TEST(Programa, EjecucionRealTerminadaConSigterm) {
  CarpetaTemporal carpeta;
  CopiarDelPaquete(carpeta.Ruta(), PaqueteMinimo());
  const std::string exe = carpeta / "frelkin-zorurazer-online";
  fs::copy_file(EJECUTABLE_JUEGO, exe);
  const std::string lng = carpeta / "Lenguajes/Espa\xC3\xB1ol.lng";

  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    // Started from another folder: the program must only use its own.
    if (chdir("/") != 0) _exit(99);
    execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    _exit(98);
  }
  // Let it start, write its language file and run its first ticks.
  EXPECT_TRUE(Esperar([&] { return fs::exists(lng); }, 30));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  int estado = 0;
  ASSERT_EQ(waitpid(pid, &estado, WNOHANG), 0) << "the program ended by itself";
  kill(pid, SIGTERM);
  pid_t fin = 0;
  EXPECT_TRUE(Esperar([&] { return (fin = waitpid(pid, &estado, WNOHANG)) == pid; }, 30));
  if (fin != pid) {
    kill(pid, SIGKILL);
    waitpid(pid, &estado, 0);
    FAIL() << "the program did not end on SIGTERM";
  }
  ASSERT_TRUE(WIFEXITED(estado));
  EXPECT_EQ(WEXITSTATUS(estado), 0);

  for (const char* c : kCarpetasPrograma) EXPECT_TRUE(fs::is_directory(carpeta / c)) << c;
  TIniFile ini(lng);
  EXPECT_EQ(ini.ReadSection("Botones").size(), 16u);
  EXPECT_EQ(ini.ReadSection("Mensajes").size(), 201u);
  EXPECT_EQ(ini.ReadSections().size(), 7u);
  // Closing saves nothing: the settings file is only written by a save.
  EXPECT_FALSE(fs::exists(carpeta / kFicheroConfiguracion));
  EXPECT_FALSE(fs::exists(carpeta / "Mapas/_UNZIP"));
}

TEST(Programa, LaFormaDelLogoRecortaElColorDeLaEsquina) {
  SDL_Surface* logo = SDL_CreateRGBSurfaceWithFormat(0, 6, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(logo, nullptr);
  const Uint32 clave = SDL_MapRGB(logo->format, 255, 0, 255);
  SDL_FillRect(logo, nullptr, SDL_MapRGB(logo->format, 10, 120, 30));
  SDL_Rect esquina{0, 0, 1, 1}, hueco{3, 2, 1, 1}, casi{4, 1, 1, 1};
  SDL_FillRect(logo, &esquina, clave);
  SDL_FillRect(logo, &hueco, clave);                                    // the key colour inside: a hole
  SDL_FillRect(logo, &casi, SDL_MapRGB(logo->format, 255, 0, 254));    // one step off: kept
  SDL_Surface* forma = TF_Inicio::Forma(logo);
  ASSERT_NE(forma, nullptr);
  auto alfa = [&](int x, int y) {
    auto* fila = reinterpret_cast<Uint32*>(static_cast<Uint8*>(forma->pixels) + y * forma->pitch);
    return fila[x] >> 24;
  };
  EXPECT_EQ(alfa(0, 0), 0u);
  EXPECT_EQ(alfa(3, 2), 0u);
  EXPECT_EQ(alfa(4, 1), 255u);
  EXPECT_EQ(alfa(5, 3), 255u);
  SDL_FreeSurface(forma);
  SDL_FreeSurface(logo);
}

// Without a graphical session the program says so and ends, instead of
// running off screen where nobody sees it.
TEST(Programa, SinPantallaLoDiceYTermina) {
  if (fs::exists("/dev/dri")) GTEST_SKIP() << "a machine with a graphics device may open the console";
  CarpetaTemporal carpeta;
  CopiarDelPaquete(carpeta.Ruta(), PaqueteMinimo());
  const std::string exe = carpeta / "frelkin-zorurazer-online";
  fs::copy_file(EJECUTABLE_JUEGO, exe);
  const std::string vacia = carpeta / "sin-sesion";
  fs::create_directories(vacia);
  const std::string errores = carpeta / "errores.txt";

  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("WAYLAND_DISPLAY");
    setenv("DISPLAY", ":4242", 1);         // no X server answers there
    setenv("XDG_RUNTIME_DIR", vacia.c_str(), 1);  // and no Wayland socket
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!freopen(errores.c_str(), "w", stderr)) _exit(97);
    execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    _exit(98);
  }
  int estado = 0;
  pid_t fin = 0;
  EXPECT_TRUE(Esperar([&] { return (fin = waitpid(pid, &estado, WNOHANG)) == pid; }, 30));
  if (fin != pid) {
    kill(pid, SIGKILL);
    waitpid(pid, &estado, 0);
    FAIL() << "the program ran on without a display";
  }
  ASSERT_TRUE(WIFEXITED(estado));
  EXPECT_EQ(WEXITSTATUS(estado), 1);
  EXPECT_NE(LeerFichero(errores).find("No display found"), std::string::npos) << LeerFichero(errores);
}
