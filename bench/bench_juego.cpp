// One game tick with eight players on the first stage: the whole tick (logic
// and drawing, software renderer), and the logic alone (the null surface runs
// the projection but draws nothing). Targets: 1.5 ms and 0.2 ms.
//
// OchoJugadoresFrenteASdl puts the whole tick beside a replay of one of its
// frames' draw list on the renderer alone (bench/ReproducirSdl.h): both in
// CPU time of the thread, the tick as the benchmark's time, the replay and
// the ratio as counters.
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/ReproducirSdl.h"
#include "shell/Principal.h"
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

void OchoJugadoresFrenteASdl(benchmark::State& estado) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  TOpcionesRecorrido o;
  o.CarpetaPrograma = CARPETA_JUEGO;
  o.Fase = std::string(CARPETA_JUEGO) + "/Mapas/PraderaVerde";
  o.Jugadores = 8;
  o.Superficie = TModoSuperficie::Software;
  TRecorrido r(o);
  std::string error;
  if (!r.Preparar(&error)) {
    estado.SkipWithError(error.c_str());
    return;
  }
  TEstados adelante;
  adelante[isUp] = true;
  for (int i = 0; i < 200; ++i) r.Tick(adelante);
  TDXDraw& superficie = r.Principal().DXDraw;
  std::vector<TOperacionDibujo> lista;
  double juego = 0, sdl = 0, llamadas = 0;
  for (auto _ : estado) {
    const double t0 = banco::TiempoCpu();
    r.Tick(adelante);
    const double t1 = banco::TiempoCpu();
    // The next frame recorded, then replayed at once: every texture it names
    // is still alive.
    superficie.Grabar(&lista);
    r.Tick(adelante);
    superficie.Grabar(nullptr);
    const double t2 = banco::TiempoCpu();
    banco::ReproducirEnSdl(superficie.Renderer(), lista);
    const double t3 = banco::TiempoCpu();
    estado.SetIterationTime(t1 - t0);
    juego += t1 - t0;
    sdl += t3 - t2;
    llamadas += static_cast<double>(lista.size());
    lista.clear();
  }
  const double n = static_cast<double>(estado.iterations());
  estado.counters["sdl_us"] = sdl / n * 1e6;
  estado.counters["juego/sdl"] = sdl > 0 ? juego / sdl : 0;
  estado.counters["llamadas"] = llamadas / n;
}

void LogicaYDibujo(benchmark::State& estado) { TickOchoJugadores(estado, TModoSuperficie::Software); }
void SoloLogica(benchmark::State& estado) { TickOchoJugadores(estado, TModoSuperficie::Nula); }

BENCHMARK(LogicaYDibujo)->Unit(benchmark::kMicrosecond)->Iterations(800);
BENCHMARK(SoloLogica)->Unit(benchmark::kMicrosecond)->Iterations(800);
BENCHMARK(OchoJugadoresFrenteASdl)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(400);

}  // namespace
