// The ground kinds: runners (3), rocks (4), red hedgehogs (6), breakable
// blocks (9), invisible blocks (15), bouncing red hedgehogs (18) and barriers
// (21).
#include <algorithm>
#include <cmath>

#include "actors/Enemigos.h"
#include "actors/Juego.h"
#include "actors/Jugador.h"
#include "platform/Conversion.h"
#include "sound/VRXSonido.h"

// ---------------------------------------------------------------------------
// 3 runner

void TEnemigo3::DoMove(double moveCount) {
  // Once broken (FRoto), the runner only runs Alejarse and skips the shooting, the death check and
  // the base step.
  const int dt = Redondear(moveCount);
  if (FRoto) {
    Alejarse(dt);
    return;
  }
  // The runner comes towards the camera at 8 × FVelocidad depth units per unit of dt; with
  // FVelocidad 2 and dt 16 it closes 256 units a frame.
  Profundidad -= 8 * FVelocidad * dt;
  // It shoots at its target while the target is behind it, within range.
  if (TJugador* o = Objetivo()) {
    const double detras = Profundidad - o->Profundidad;
    // FDisparar forces a shot whatever Dado says. Otherwise Dado must pass and the target must be
    // between 0 and P3() × 64 depth units behind the runner; with P3() 50 that is any gap under
    // 3200.
    const bool dado = FDisparar || (Dado() && detras > 0 && detras < P3() * 64.0);
    if (dado) {
      FDisparar = false;
      FTiempoDisparo = 0;
      Sonar("DISPAROENEMIGO");
      // Kind 11 starts from the runner's projected screen centre, at the target's depth, with
      // speed P2() / 256.
      Disparo(11, SpriteX(CentroPantallaX()), SpriteY(CentroPantallaY()), o->Profundidad, P2() / 256.0, o);
    }
  }
  // Passing depth 0 ends the runner before the base step draws it again.
  if (Profundidad < 0) {
    Dead();
    return;
  }
  TEnemigo::DoMove(moveCount);
}

// ---------------------------------------------------------------------------
// 4 rock, 9 breakable block: they stand; breaking is their destroy operation

void TEnemigo4::DoMove(double moveCount) {
  // PasoRotura may end the rock, so the Muerto check keeps the base step off a dead sprite.
  PasoRotura();
  if (Muerto()) return;
  TEnemigo::DoMove(moveCount);
}

void TEnemigo9::DoMove(double moveCount) {
  PasoRotura();
  if (Muerto()) return;
  TEnemigo::DoMove(moveCount);
}

// ---------------------------------------------------------------------------
// 6 red hedgehog

void TEnemigo6::Aparecer(TJugador* o) {
  // The hedgehog starts just off the edge on its own half and runs towards the other: a centre
  // past 360 starts at X 733 heading left, any other at X -14 heading right.
  if (CentroX() > 360) {
    FDireccionX = -1;
    X = 733;
  } else {
    FDireccionX = 1;
    X = -14;
  }
  // With a target, the hedgehog's centre lines up with the target's centre height; without one it
  // runs at Y 330.
  Y = o ? o->CentroY() - Height / 2.0 : 330;
}

void TEnemigo6::DoMove(double moveCount) {
  const int dt = Redondear(moveCount);
  if (FRoto) {
    Alejarse(dt);
    return;
  }
  Rastrear(true);
  X += FDireccionX * FVelocidad * dt;
  // Unlike the depth runners, the hedgehog ends by leaving the screen sideways, not by passing
  // depth 0.
  if (FueraDePantalla(false)) {
    Dead();
    return;
  }
  TEnemigo::DoMove(moveCount);
}

// ---------------------------------------------------------------------------
// 15 invisible block

void TEnemigo15::Aparecer(TJugador* o) {
  // X snaps to the multiple of 180 nearest the target's X, never below 180: a target at X 400
  // gives 400 / 180 ≈ 2.22, rounded to 2, so X 360; a target at X 50 gives 180.
  if (o) X = 180.0 * Redondear(std::max(o->X, 180.0) / 180);
  FProfundidadPrevia = Profundidad;
}

void TEnemigo15::Romper() {
  // A second break of the same block does nothing.
  if (FRoto) return;
  RomperVolando();
  // Full opacity shows the broken block even to a player without the item that reveals it.
  Alpha = 255;
}

void TEnemigo15::DoMove(double moveCount) {
  const int dt = Redondear(moveCount);
  if (FRoto) {
    Alejarse(dt);
    return;
  }
  Profundidad -= 8 * FVelocidad * dt;
  SonidoAcercamiento("INVISIBLE");
  const TJugador* foco = FJuego->JugadorEnfocado();
  // Without the Invisibles item on the focused player, the block is drawn at alpha 1, almost
  // unseen, though it still moves and sounds.
  Alpha = foco && foco->Objeto(objeto::Invisibles) ? 255 : 1;
  if (Profundidad < 0) {
    Dead();
    return;
  }
  TEnemigo::DoMove(moveCount);
}

// ---------------------------------------------------------------------------
// 18 bouncing red hedgehog

void TEnemigo18::Aparecer(TJugador*) {
  // FCaja holds left, right, top and bottom: a box P2() wide and P3() tall centred on the spawn
  // point; X 300 with P2() 100 gives 250 to 350.
  FCaja = {Redondear(X - P2() / 2.0), Redondear(X + P2() / 2.0), Redondear(Y - P3() / 2.0), Redondear(Y + P3() / 2.0)};
  FDireccionX = FDireccionY = 1;
}

void TEnemigo18::DoMove(double moveCount) {
  const int dt = Redondear(moveCount);
  if (FRoto) {
    Alejarse(dt);
    return;
  }
  Profundidad -= 8 * FVelocidad * dt;
  X += FDireccionX * FVelocidad * dt;
  Y += FDireccionY * FVelocidad * dt;
  // Each edge turns the motion back only after the hedgehog has passed it, so it may overshoot the
  // box by one frame's step.
  if (X > FCaja[1]) FDireccionX = -1;
  if (X < FCaja[0]) FDireccionX = 1;
  if (Y > FCaja[3]) FDireccionY = -1;
  if (Y < FCaja[2]) FDireccionY = 1;
  if (Profundidad < 0) {
    Dead();
    return;
  }
  TEnemigo::DoMove(moveCount);
}

// ---------------------------------------------------------------------------
// 21 barrier

void TEnemigo21::DoMove(double moveCount) {
  if (FRoto) {
    PasoRotura();
    if (Muerto()) return;
  } else {
    // It rises over the last blocks before the camera.
    const double falta = (Profundidad - Engine.ProfundidadCamara) / 1024;
    // falta counts the 1024-unit blocks still between the barrier and the camera, and the frame
    // rises as it shrinks: with AnimCount 4, a barrier 2048 ahead shows frame 2, one 5 blocks
    // ahead frame 0, one at or behind the camera frame 4.
    AnimPos = std::max(0.0, std::min<double>(AnimCount, AnimCount - falta));
  }
  TEnemigo::DoMove(moveCount);
}
