// A stage raced without a window: the real game (main window, stage loader,
// actors, the frame loop) on a manual clock at fixed ticks, with one player
// whose input comes from a script or from the autopilot. The stage tool's
// "play" command and the tests use it; the same (seed, stage, inputs, tick
// length) always give the same game and the same state checksum.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Entrada.h"
#include "platform/Reloj.h"
#include "platform/Superficie.h"

class TAplicacion;
class TF_Principal;
class TJugador;

struct TOpcionesRecorrido {
  std::string CarpetaPrograma;   // the program folder with the content pack
  std::string Fase;              // a stage folder, or a stage ZIP archive
  bool Invulnerable = false;
  uint64_t Semilla = 1;
  int PasoMs = 15;
  int64_t LimiteMs = 30 * 60 * 1000;  // gives up after this much game time
  TModoSuperficie Superficie = TModoSuperficie::Nula;
  int Jugadores = 1;             // players 2.. run with the same input as player 1
};

struct TResultadoRecorrido {
  bool Terminado = false;  // the player finished the stage
  int64_t MsFase = 0;      // game time since the stage clock started
  int64_t Puntos = 0;
  int Muertes = 0;
  uint64_t Huella = 0;     // checksum of the game state at the end
  std::string Json() const;
};

class TRecorrido {
public:
  explicit TRecorrido(TOpcionesRecorrido opciones);
  ~TRecorrido();
  TRecorrido(const TRecorrido&) = delete;
  TRecorrido& operator=(const TRecorrido&) = delete;

  // Builds a temporary program folder around the stage, starts the game,
  // loads the stage and joins the player. False with a reason on failure.
  bool Preparar(std::string* error = nullptr);

  TF_Principal& Principal() { return *FPrincipal; }
  TAplicacion& App() { return *FApp; }
  TRelojManual& Reloj() { return FReloj; }
  // The raced player, or none once it has left the game.
  TJugador* Jugador();

  // One tick; `entrada` gives the player's input for it.
  void Tick(const TEstados& entrada);
  // Races until the player finishes, leaves the game, the stage clock runs
  // out or the time limit passes. `entrada` is asked once per tick.
  TResultadoRecorrido Jugar(const std::function<TEstados(TRecorrido&)>& entrada);

  // The inputs of every tick so far (a replay feeds them back).
  const std::vector<TEstados>& Grabacion() const { return FGrabacion; }

private:
  TOpcionesRecorrido FOpciones;
  std::string FTemporal;
  TRelojManual FReloj{1000};
  std::unique_ptr<TAplicacion> FApp;
  std::unique_ptr<TF_Principal> FPrincipal;
  uint64_t FSerieJugador = 0;
  TEstados FEntradaActual;
  std::vector<TEstados> FGrabacion;
  std::vector<std::string> FAvisos;  // texts of the windows that opened
  int FMuertes = 0;
  bool FMuriendo = false;
  uint32_t FInicioFase = 0;
};

// The autopilot: one simple steering policy that reads the road ahead as a
// player sees it (the objects and enemies on it) and never asks the game's
// own tests what would happen. It steers round what trips or hurts, jumps
// what it cannot steer round, fires when something stands in its lane and it
// holds the weapon, and at a boss with cores it lands on them one by one (a
// boss without cores it cannot aim at: that needs a player).
class TAutopiloto {
public:
  TEstados Decidir(TF_Principal& principal, TJugador& jugador);

private:
  bool FSaltoPulsado = false;
};
