// The enemy base as the player's shots see it. Every enemy and boss of a stage
// is a TEnemigo: a projected sprite with a hit operation. The enemies' own
// module completes this class (fields, spawning, contact with players, kinds);
// what is declared here is what a shot relies on.
#pragma once

#include <cstdint>
#include <string>

#include "engine/VRXEngine.h"

class TJugador;

class TEnemigo : public TImageSprite3D {
public:
  using TImageSprite3D::TImageSprite3D;

  // "N" enemy, "M" boss, "B" base.
  std::string FClase = "N";
  // Shots pass through it.
  bool FSinColision = false;

  bool EsJefe() const { return FClase == "M"; }

  // A hit attempt by `jugador` (alive for the whole call) at the screen point
  // (x, y) aimed at `profundidad`, with `potencia` hits. Returns the hits
  // dealt; 0 when it was not hit.
  virtual int16_t Tocar(TJugador* jugador, int x, int y, int profundidad, int16_t potencia) = 0;
};
