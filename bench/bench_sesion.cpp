// Shared play: one game tick of the real game (logic only, null surface) in a
// session with eight players, four of them on another computer, and 60 live
// enemies; once as the server, once as a client. The other computer is a bare
// session engine on 127.0.0.1 (ports 26680..26681) that sends its players'
// positions every tick (and, to the client, the enemies' states) and reads
// what it gets. Target: 0.3 ms per tick for both.
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "actors/Enemigo.h"
#include "actors/Juego.h"
#include "actors/Jugador.h"
#include "engine/Codificacion.h"
#include "engine/VRXMapa.h"
#include "online/MensajesJuego.h"
#include "online/VRXOnline.h"
#include "shell/Principal.h"
#include "shell/Recorrido.h"

namespace {

namespace cod = codificacion;
// The number of live enemies Poblar keeps on the stage; the client-side sender also reports states
// for ids 2000 to 2059, the first ids Poblar tries.
constexpr size_t kEnemigos = 60;

// Session events of the bare engine playing the other computer; it only counts the messages it
// receives.
class TOtro final : public IEventosSesion {
public:
  void AlReconectar(TVRXEquipo&) override {}
  void AlNuevoEquipo(TVRXEquipo&) override {}
  void AlEquipoSale(TVRXEquipo&) override {}
  void AlEquipoPerdido(TVRXEquipo&) override {}
  void AlMensaje(TVRXEquipo&, const std::string&, int) override { ++Mensajes; }
  void AlSalir() override {}
  void AlCerrar() override {}
  // Players 1 to 4 belong to id 1 and players 5 to 8 to id 2; for example, player 6 gives 2.
  int DuenoJugador(int numero) override { return numero <= 4 ? 1 : 2; }
  int64_t Mensajes = 0;
};

std::string Posicion(int n, int t) {
  std::string m(1, static_cast<char>(cod::CodigoMensaje(mensajes::kPosicion, n)));
  cod::AnadirByte(m, 40 + n * 10);
  cod::AnadirByte(m, 200);
  // Depth grows by one every two ticks: t = 100 gives 250.
  cod::AnadirNumero(m, 200 + t / 2);
  cod::AnadirByte(m, t % 8);
  cod::AnadirByte(m, 0);
  cod::AnadirByte(m, 30);
  return m;
}

std::string EstadoEnemigo(int id, int t) {
  std::string m(1, static_cast<char>(cod::CodigoMensaje(mensajes::kEstadoEnemigo, 0)));
  // The first byte varies with the id: id 2007 gives 107.
  cod::AnadirByte(m, 100 + id % 50);
  cod::AnadirByte(m, 150);
  cod::AnadirNumero(m, 250 + t / 2);
  cod::AnadirByte(m, 1);
  cod::AnadirByte(m, 0);
  cod::AnadirByte(m, 0);
  cod::AnadirNumero(m, id);
  cod::AnadirByte(m, 0);
  cod::AnadirByte(m, 0);
  return m;
}

// Standing enemies of the test stage, a little ahead of the players.
void Poblar(TRecorrido& r, std::deque<TVRXEvento>& eventos) {
  IJuego& juego = r.Principal().Juego();
  const double base = r.Jugador() ? r.Jugador()->Profundidad : 0;
  // Stops at 60 enemies in the game's list or after 1000 attempts, so repeated failed creations
  // still end. A later call only refills what has died.
  for (int i = 0; juego.ListaEnemigos().size() < kEnemigos && i < 1000; ++i) {
    TVRXEvento& e = eventos.emplace_back();
    // Even attempts create kind 4 and odd attempts kind 8. X is 60 + (i*37 % 540), within 60..599;
    // i = 15 gives 75.
    e.Numero = static_cast<int16_t>(i % 2 == 0 ? 4 : 8);
    e.Variante = "A";
    e.X = 60 + i * 37 % 540;
    e.Y = 360;
    // With the player at depth 5000 this is 4 + 3 + i%20, so blocks 7..26.
    e.BloqueSalida = static_cast<int>(base / 1024) + 3 + i % 20;
    e.Id = 2000 + i;
    e.Objetivo = 1;
    // A failed creation drops its event, so the deque holds only created enemies' events. A deque
    // never moves its elements when it grows at the end, so references to them stay valid.
    if (!CrearEnemigo(juego, e)) eventos.pop_back();
  }
}

void Tick(benchmark::State& estado, bool servidor) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  TOpcionesRecorrido o;
  o.CarpetaPrograma = CARPETA_JUEGO;
  o.Fase = std::string(CARPETA_JUEGO) + "/Mapas/Zoologico";
  o.Invulnerable = true;
  o.Jugadores = 4;
  TRecorrido r(o);
  std::string error;
  if (!r.Preparar(&error)) {
    estado.SkipWithError(error.c_str());
    return;
  }
  TF_Principal& p = r.Principal();
  TOtro eventos;
  // The engine shares the game's clock, so both sides see the same time.
  TVRXOnline otro(true, 8, false, r.Reloj());
  otro.FijarEventos(&eventos);
  const int puerto = servidor ? 26680 : 26681;
  bool abierta = false;
  if (servidor) {
    // The hosting side is opened first; && skips the join if hosting failed.
    abierta = p.Online->CrearSesion(puerto, "SRV") && otro.UnirseSesion("127.0.0.1", puerto, false, "OTRO", puerto);
  } else {
    abierta = otro.CrearSesion(puerto, "OTRO") && p.Online->UnirseSesion("127.0.0.1", puerto, false, "CLI", puerto);
  }
  if (!abierta) {
    estado.SkipWithError("cannot open the session on 127.0.0.1");
    return;
  }
  p.JuegoOnline = true;
  p.Servidor = servidor;
  const TEstados adelante = [] {
    TEstados e;
    e[isUp] = true;
    return e;
  }();
  // The other computer's players 5..8 join once it has its id.
  bool unidos = false;
  // One tick of the other computer: it reads what arrived, and once it has an id it queues the
  // joins of players 5..8 a single time. After that it sends their positions every tick, and as
  // the server's counterpart to a client it also sends 60 enemy states.
  auto tickOtro = [&](int t) {
    otro.Procesar(15);
    const int id = otro.EquipoLocal().FId;
    if (id > 0 && !unidos) {
      for (int n = 5; n <= 8; ++n) otro.AnadirALote(true, mensajes::Unirse(n, id, "OTRO" + std::to_string(n)), false);
      unidos = true;
    }
    if (unidos) {
      for (int n = 5; n <= 8; ++n) otro.AnadirALote(false, Posicion(n, t), true);
      if (!servidor)
        for (size_t i = 0; i < kEnemigos; ++i) otro.AnadirALote(false, EstadoEnemigo(2000 + static_cast<int>(i), t), true);
    }
    otro.EnviarLotes(15);
  };
  // Ready once all eight players are listed and the game holds a local team id; the loop below is
  // bounded at 2000 ticks.
  auto listos = [&] { return p.ListaJugadores.size() == 8 && p.Juego().IdEquipoLocal() > 0; };
  for (int t = 0; t < 2000 && !listos(); ++t) {
    tickOtro(t);
    r.Tick(adelante);
    otro.EsperarEnvios(100);
    p.Online->EsperarEnvios(100);
  }
  if (!listos()) {
    estado.SkipWithError("the remote players did not join");
    return;
  }
  std::deque<TVRXEvento> eventosZoo;
  // One hundred ticks into the stage before the enemies are placed; t continues from 100 so
  // positions keep advancing.
  for (int i = 0; i < 100; ++i) {
    tickOtro(i);
    r.Tick(adelante);
  }
  Poblar(r, eventosZoo);
  int t = 100;
  size_t vivos = 0;
  for (auto _ : estado) {
    // Only r.Tick is timed; the other computer's work, the waits and the refill all run with
    // timing paused.
    estado.PauseTiming();
    tickOtro(t++);
    otro.EsperarEnvios(100);
    if (p.ListaEnemigos.size() < kEnemigos) Poblar(r, eventosZoo);
    estado.ResumeTiming();
    r.Tick(adelante);
    estado.PauseTiming();
    vivos += p.ListaEnemigos.size();
    p.Online->EsperarEnvios(100);
    estado.ResumeTiming();
  }
  // The enemy count is summed each iteration, and kAvgIterations reports the average number alive.
  estado.counters["enemigos"] = benchmark::Counter(static_cast<double>(vivos), benchmark::Counter::kAvgIterations);
  estado.counters["jugadores"] = static_cast<double>(p.ListaJugadores.size());
  otro.SalirSesion();
}

void SesionServidor(benchmark::State& estado) { Tick(estado, true); }
void SesionCliente(benchmark::State& estado) { Tick(estado, false); }

BENCHMARK(SesionServidor)->Unit(benchmark::kMicrosecond)->Iterations(1500);
BENCHMARK(SesionCliente)->Unit(benchmark::kMicrosecond)->Iterations(1500);

}  // namespace
