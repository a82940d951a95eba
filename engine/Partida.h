// The narrow interface through which the stage engine and the actors reach the
// shared state of the running game. The main window implements it; tests
// implement it with a small fake, so that a stage can run without a window.
#pragma once

#include <vector>

class TAleatorio;
class TDXImageList;
class TSpriteEngine;
class TVRXSonido;
class TVRXEvento;
class TVRXMapa;
class TJugador;

// What the stage rules need to know of one player, gathered every frame.
struct TEstadoJugadorFase {
  int Numero = 0;              // 1..8
  bool Local = false;          // controlled on this computer
  double Profundidad = 0;      // depth along the road
  bool CaminoTienda = false;   // dropping into a shop hole
  bool Vivo = true;            // not dying
  bool EnTienda = false;       // in the shop or the slot machine
  bool Turbo = false;          // power run
  bool Llegado = false;        // finished the stage
  bool Enfocado = false;       // the camera follows it
  bool EnAtajo = false;        // on a crack shortcut's bonus stretch
  double X = 0, Y = 0;         // centre of its sprite, screen pixels at the camera
};

class IPartida {
public:
  virtual ~IPartida() = default;

  virtual TAleatorio& Aleatorio() = 0;
  virtual TVRXSonido* Sonido() = 0;              // may be none
  virtual TDXImageList& ImagenesJuego() = 0;     // the main image list
  virtual TSpriteEngine& Motor() = 0;
  virtual TVRXMapa* MapaCargado() = 0;           // none between stages

  // Players in joining order, as the stage rules see them this frame.
  virtual const std::vector<TEstadoJugadorFase>& EstadoJugadores() = 0;
  // Is slot n (1..8) taken?
  virtual bool HuecoOcupado(int numero) = 0;

  // This computer runs the session (always when playing alone).
  virtual bool EsServidor() = 0;
  // The stage clock runs (false during the start countdown).
  virtual bool TiempoEnMarcha() = 0;
  // The stage selection window is shown.
  virtual bool SeleccionVisible() = 0;

  // Spawns the enemy of an enemy event (the enemies' own rules).
  virtual void CrearEnemigo(TVRXEvento& evento) = 0;
};
