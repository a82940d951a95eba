// The first stage: loading it (pictures, road, objects, events, enemy
// definitions) onto a software renderer, target 150 ms; and projecting and
// drawing one frame of its view, with every object in the depth window.
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/VRXMapa.h"
#include "platform/Superficie.h"
#include "shell/Principal.h"
#include "shell/Recorrido.h"

namespace {

const std::string kFase = std::string(CARPETA_JUEGO) + "/Mapas/PraderaVerde";

void Headless() {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
}

void CargarPrimeraFase(benchmark::State& estado) {
  Headless();
  TDXDraw superficie(TModoSuperficie::Software);
  TSpriteEngine motor(superficie);
  for (auto _ : estado) {
    TVRXMapa mapa(motor, kTipoJuego, kFase, std::string(CARPETA_JUEGO) + "/Enemigos");
    if (mapa.Estado != 0) {
      estado.SkipWithError(("the stage does not load, status " + std::to_string(mapa.Estado)).c_str());
      return;
    }
    benchmark::DoNotOptimize(mapa.NumFondos);
  }
}

void DibujarUnFotograma(benchmark::State& estado) {
  Headless();
  TOpcionesRecorrido o;
  o.CarpetaPrograma = CARPETA_JUEGO;
  o.Fase = kFase;
  o.Superficie = TModoSuperficie::Software;
  TRecorrido r(o);
  std::string error;
  if (!r.Preparar(&error)) {
    estado.SkipWithError(error.c_str());
    return;
  }
  // Run into the stage so the depth window is full of road, scenery and objects.
  TEstados adelante;
  adelante[isUp] = true;
  for (int i = 0; i < 300; ++i) r.Tick(adelante);
  for (auto _ : estado) r.Principal().DibujarFotograma(0);
}

BENCHMARK(CargarPrimeraFase)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(DibujarUnFotograma)->Unit(benchmark::kMicrosecond)->Iterations(500);

}  // namespace
