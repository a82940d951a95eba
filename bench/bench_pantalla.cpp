// Showing one frame on a 1920 × 1080 window with the software renderer (what a
// desktop without acceleration gives): the game's picture and a window over it
// composed at the game's size, then scaled to the whole screen, smooth or sharp.
// Target: 8 ms, half a frame at 60 Hz.
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "platform/Aplicacion.h"
#include "platform/Controles.h"
#include "platform/Superficie.h"

namespace {

void PresentarEnPantallaCompleta(benchmark::State& estado) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  TRelojManual reloj;
  TAplicacion app(reloj);
  TDXDraw superficie(TModoSuperficie::Ventana, &app.Fuentes());
  superficie.Opciones.EscaladoSuave = estado.range(0) != 0;
  superficie.Mostrar(true);
  app.FijarSuperficie(&superficie);
  if (!superficie.Inicializar(720, 480, false)) {
    estado.SkipWithError("no window");
    return;
  }
  SDL_SetWindowSize(superficie.Ventana(), 1920, 1080);
  // A translucent window over the game, as the options window is.
  TForma ventana(app, "F_Prueba");
  ventana.ClientWidth = 580;
  ventana.ClientHeight = 405;
  ventana.Opacidad = 216;
  ventana.Centrar();
  ventana.Show();
  superficie.Rellenar(ColorRGB(40, 120, 200));
  for (auto _ : estado) superficie.Flip();
  app.FijarSuperficie(nullptr);
}

BENCHMARK(PresentarEnPantallaCompleta)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
