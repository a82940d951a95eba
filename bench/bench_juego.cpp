// One game tick with eight players on the first stage: the whole tick (logic
// and drawing, software renderer), and the logic alone (the null surface runs
// the projection but draws nothing). Targets: 1.5 ms and 0.2 ms.
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "shell/Recorrido.h"

namespace {

void TickOchoJugadores(benchmark::State& estado, TModoSuperficie superficie) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  TOpcionesRecorrido o;
  o.CarpetaPrograma = CARPETA_JUEGO;
  o.Fase = std::string(CARPETA_JUEGO) + "/Mapas/PraderaVerde";
  o.Jugadores = 8;
  o.Superficie = superficie;
  TRecorrido r(o);
  std::string error;
  if (!r.Preparar(&error)) {
    estado.SkipWithError(error.c_str());
    return;
  }
  TEstados adelante;
  adelante[isUp] = true;
  // Into the race: past the start, every player running.
  for (int i = 0; i < 200; ++i) r.Tick(adelante);
  for (auto _ : estado) r.Tick(adelante);
}

void LogicaYDibujo(benchmark::State& estado) { TickOchoJugadores(estado, TModoSuperficie::Software); }
void SoloLogica(benchmark::State& estado) { TickOchoJugadores(estado, TModoSuperficie::Nula); }

BENCHMARK(LogicaYDibujo)->Unit(benchmark::kMicrosecond)->Iterations(800);
BENCHMARK(SoloLogica)->Unit(benchmark::kMicrosecond)->Iterations(800);

}  // namespace
