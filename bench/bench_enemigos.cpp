// One game tick with 200 live enemies on a stage: the whole tick with the
// null surface (movement, contact, shadows and the projection the actors read,
// nothing blitted), and the same tick drawn by the software renderer for
// comparison. Target for the first: 0.3 ms.
//
// EnemigosFrenteASdl puts the drawn tick beside a replay of one of its
// frames' draw list on the renderer alone (bench/ReproducirSdl.h): both in
// CPU time of the thread, the tick as the benchmark's time, the replay and
// the ratio as counters.
//
// The enemies are a mix of the kinds a busy stage holds at once (ground
// kinds coming down the road, things standing on it, flyers circling and
// diving), spread over the next 30 blocks. Whatever leaves the stage between
// two ticks is replaced outside the timed part, so every timed tick moves 200.
#include <cstdlib>
#include <deque>
#include <string>

#include <benchmark/benchmark.h>

#include "actors/Enemigo.h"
#include "bench/ReproducirSdl.h"
#include "actors/Juego.h"
#include "actors/Jugador.h"
#include "engine/VRXMapa.h"
#include "shell/Principal.h"
#include "shell/Recorrido.h"

namespace {

constexpr size_t kEnemigos = 200;
const std::string kClaseEnemigo = "N";

// Kinds and where they stand: kind, y, speed value.
struct TClase {
  int Tipo, Y, Velocidad;
};
constexpr TClase kClases[] = {
    {3, 346, 16},  {4, 358, 0},   {8, 366, 0},  {9, 366, 0},  {12, 160, 16}, {15, 366, 16}, {18, 300, 16},
    {21, 350, 0},  {23, 274, 0},  {10, 80, 24}, {13, 400, 32}, {16, 60, 24}, {20, 160, 16}, {1, 330, 16},
};

class TZoo {
public:
  explicit TZoo(TRecorrido& r) : FRecorrido(r) {}

  void Llenar() {
    IJuego& juego = FRecorrido.Principal().Juego();
    TJugador* j = FRecorrido.Jugador();
    const double base = j ? j->Profundidad : 0;
    while (juego.ListaEnemigos().size() < kEnemigos) {
      const TClase& c = kClases[FCreados % std::size(kClases)];
      TVRXEvento& e = FEventos.emplace_back();
      e.Tipo = 0;
      e.Numero = static_cast<int16_t>(c.Tipo);
      e.Clase = kClaseEnemigo;
      e.Variante = std::string(1, static_cast<char>('A' + FCreados % 4));
      e.X = 60 + static_cast<int>(FCreados * 37 % 540);
      e.Y = c.Y;
      e.BloqueSalida = static_cast<int>(base / 1024) + 2 + static_cast<int>(FCreados * 7 % 30);
      e.Velocidad = static_cast<int16_t>(c.Velocidad);
      e.FrecuenciaDisparo = 20;
      e.Id = 1000 + static_cast<int>(FCreados % 60000);
      e.Objetivo = 1;
      e.Parametro1 = 256;
      e.Parametro2 = 100;
      ++FCreados;
      if (!CrearEnemigo(juego, e)) {
        FEventos.pop_back();
        return;  // the stage does not define the kind: nothing more to add
      }
    }
  }

private:
  TRecorrido& FRecorrido;
  std::deque<TVRXEvento> FEventos;
  size_t FCreados = 0;
};

void TickDoscientosEnemigos(benchmark::State& estado, TModoSuperficie superficie, bool frenteASdl = false) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  TOpcionesRecorrido o;
  o.CarpetaPrograma = CARPETA_JUEGO;
  // The test stage prepares the pictures of every kind.
  o.Fase = std::string(CARPETA_JUEGO) + "/Mapas/Zoologico";
  o.Invulnerable = true;
  o.Superficie = superficie;
  TRecorrido r(o);
  std::string error;
  if (!r.Preparar(&error)) {
    estado.SkipWithError(error.c_str());
    return;
  }
  // Into the race a little, then the runner stands while the enemies come.
  TEstados adelante;
  adelante[isUp] = true;
  for (int i = 0; i < 200; ++i) r.Tick(adelante);
  const TEstados quieto;
  for (int i = 0; i < 60; ++i) r.Tick(quieto);

  TZoo zoo(r);
  zoo.Llenar();
  if (r.Principal().Juego().ListaEnemigos().size() < kEnemigos) {
    estado.SkipWithError("the stage does not define every kind");
    return;
  }
  size_t vivos = 0;
  if (!frenteASdl) {
    for (auto _ : estado) {
      r.Tick(quieto);
      estado.PauseTiming();
      vivos += r.Principal().Juego().ListaEnemigos().size();
      zoo.Llenar();
      estado.ResumeTiming();
    }
  } else {
    TDXDraw& pantalla = r.Principal().DXDraw;
    std::vector<TOperacionDibujo> lista;
    double juego = 0, sdl = 0, llamadas = 0;
    for (auto _ : estado) {
      const double t0 = banco::TiempoCpu();
      r.Tick(quieto);
      const double t1 = banco::TiempoCpu();
      vivos += r.Principal().Juego().ListaEnemigos().size();
      zoo.Llenar();
      // The next frame recorded, then replayed at once: every texture it
      // names is still alive.
      pantalla.Grabar(&lista);
      r.Tick(quieto);
      pantalla.Grabar(nullptr);
      zoo.Llenar();
      const double t2 = banco::TiempoCpu();
      banco::ReproducirEnSdl(pantalla.Renderer(), lista);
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
  estado.counters["enemigos"] = benchmark::Counter(static_cast<double>(vivos), benchmark::Counter::kAvgIterations);
}

void EnemigosSoloLogica(benchmark::State& estado) { TickDoscientosEnemigos(estado, TModoSuperficie::Nula); }
void EnemigosLogicaYDibujo(benchmark::State& estado) { TickDoscientosEnemigos(estado, TModoSuperficie::Software); }

BENCHMARK(EnemigosSoloLogica)->Unit(benchmark::kMicrosecond)->Iterations(2000);
void EnemigosFrenteASdl(benchmark::State& estado) {
  TickDoscientosEnemigos(estado, TModoSuperficie::Software, true);
}

BENCHMARK(EnemigosLogicaYDibujo)->Unit(benchmark::kMicrosecond)->Iterations(500);
BENCHMARK(EnemigosFrenteASdl)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(300);

}  // namespace
