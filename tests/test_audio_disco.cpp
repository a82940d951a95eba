// Sound that is really produced: SDL's disk audio driver writes the mixed
// output to a file, so the game's own sound manager, with the pack's lists,
// can be heard by a test. An effect and a music each make non-silent output.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/Reloj.h"
#include "platform/Rutas.h"
#include "sound/VRXSonido.h"
#include "tests/Ayudas.h"

using namespace pruebas;

namespace {

// Largest sample (16-bit little endian) of a raw output file from byte `desde` on.
int PicoDesde(const std::string& datos, size_t desde) {
  int pico = 0;
  for (size_t i = desde; i + 1 < datos.size(); i += 2) {
    int v = static_cast<int16_t>(static_cast<uint8_t>(datos[i]) | (static_cast<uint8_t>(datos[i + 1]) << 8));
    pico = std::max(pico, std::abs(v));
  }
  return pico;
}

// Runs the sound manager with the disk driver, lets `accion` start something,
// and returns the raw output written while it played.
std::string Grabar(const std::string& salida, const std::function<void(TVRXSonido&)>& accion) {
  const char* anterior = SDL_getenv("SDL_AUDIODRIVER");
  std::string guardado = anterior ? anterior : "";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", salida.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);  // write the buffers quickly
  {
    TAleatorio aleatorio(1);
    TVRXSonido sonido(true, 200, 100, true, aleatorio);
    EXPECT_TRUE(sonido.Abierto());
    std::string ruta = CARPETA_JUEGO;
    EXPECT_TRUE(sonido.CargarListaSonidos(TRutas::ResolverEn(ruta, "Sonidos\\Sonidos.ini")));
    EXPECT_TRUE(sonido.CargarListaMusicas(TRutas::ResolverEn(ruta, "Musica\\Musicas.ini")));
    accion(sonido);
    // The mixer writes in its own thread; give it half a second of output.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  if (guardado.empty()) unsetenv("SDL_AUDIODRIVER");
  else setenv("SDL_AUDIODRIVER", guardado.c_str(), 1);
  unsetenv("SDL_DISKAUDIOFILE");
  unsetenv("SDL_DISKAUDIODELAY");
  std::string datos;
  rutas::LeerFichero(salida, datos);
  return datos;
}

}  // namespace

TEST(AudioDisco, UnEfectoYUnaMusicaSeOyen) {
  CarpetaTemporal carpeta;
  std::string efecto = Grabar(carpeta / "efecto.raw", [](TVRXSonido& s) { EXPECT_GE(s.ReproducirSonido("Pescado", 0), 0); });
  ASSERT_GT(efecto.size(), 4096u);
  EXPECT_GT(PicoDesde(efecto, 0), 1000);

  std::string musica = Grabar(carpeta / "musica.raw", [](TVRXSonido& s) {
    s.FijarVolumenMusica(100);
    s.ReproducirMusica("Menu", -1, 0);
    EXPECT_EQ(s.MusicaActual(), "MENU");
  });
  ASSERT_GT(musica.size(), 4096u);
  EXPECT_GT(PicoDesde(musica, 0), 1000);

  // And silence is silence: with nothing started the output stays flat.
  std::string nada = Grabar(carpeta / "nada.raw", [](TVRXSonido&) {});
  EXPECT_LT(PicoDesde(nada, 0), 8);
}
