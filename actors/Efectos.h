// Small sprites the actors spawn: the player's shot (TDisparo), the bubbles a
// player breathes out on underwater stages (TBurbujas) and the explosion where
// an enemy breaks (TExplosion).
//
// A shot and a bubble cluster follow their owner every frame. They hold it by
// TRefJugador, so an owner removed from the game ends them in that frame and
// is never touched again.
#pragma once

#include <cstdint>

#include "actors/Jugador.h"
#include "engine/VRXEngine.h"

class IJuego;

class TDisparo : public TImageSprite3D {
public:
  TDisparo(TSpriteEngine& motor, IJuego& juego, TJugador& dueno);
  int32_t FRecorrido = 0;  // depth travelled ahead of the owner
  TRefJugador FDueno;
  void DoMove(double moveCount) override;

private:
  IJuego& Juego;
};

class TBurbujas : public TImageSprite3D {
public:
  TBurbujas(TSpriteEngine& motor, IJuego& juego, TJugador& dueno);
  int16_t FVida = 5100;    // ms left
  TRefJugador FDueno;
  void DoMove(double moveCount) override;

private:
  IJuego& Juego;
};

// Plays its animation once at a screen position (the creator sets X and Y),
// not projected. A kind below 0 is no explosion: it is dead at once.
class TExplosion : public TImageSpriteEx {
public:
  TExplosion(TSpriteEngine& motor, IJuego& juego, int16_t tipo);
  double FFotogramaPrevio = -1;
  bool FAditiva = false;
  void DoMove(double moveCount) override;
  void DoDraw() override;

private:
  IJuego& Juego;
};
