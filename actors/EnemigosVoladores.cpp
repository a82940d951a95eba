// The flying kinds: fireballs (7), bats (10), circling pairs (12), squids
// (13), storm clouds (16) and albatrosses (20).
#include <algorithm>
#include <cmath>

#include "actors/Enemigos.h"
#include "actors/Juego.h"
#include "actors/Jugador.h"
#include "platform/Conversion.h"
#include "sound/VRXSonido.h"

// ---------------------------------------------------------------------------
// 7 fireball

void TEnemigo7::Aparecer(TJugador* o) {
  // FCima sits P2() above the spawn height.
  FCima = Redondear(Y - P2());
  // FDesfase is the fireball's depth lead over its target, truncated; with no target it is
  // measured from depth 5120.
  FDesfase = Truncar(Profundidad - (o ? o->Profundidad : 5120.0));
  const double limite = std::abs(P3());
  // The sideways drift is the horizontal gap to the target, limited to ±|P3()| and divided by 128:
  // a gap of 300 with P3() 100 gives 100 / 128 ≈ 0.78.
  FDireccionX = o ? std::clamp(o->CentroX() - CentroX(), -limite, limite) / 128 : 0;
  Sonar("ENEMIGOFUEGO");
}

void TEnemigo7::DoMove(double moveCount) {
  const int dt = Redondear(moveCount);
  if (FRoto) {
    Alejarse(dt);
    return;
  }
  // Arco returns true when it has ended the fireball, and the base step is then skipped.
  if (Arco(dt)) return;
  TEnemigo::DoMove(moveCount);
}

// ---------------------------------------------------------------------------
// 10 bat

void TEnemigo10::Aparecer(TJugador* o) {
  // X snaps to the multiple of 240 nearest the target's X, never below 240; target X 500 gives 500
  // / 240 ≈ 2.08, rounded to 2, so X 480.
  if (o) X = 240.0 * Redondear(std::max(o->X, 240.0) / 240);
  FYInicial = Y;
  FProfundidadPrevia = Profundidad;
}

void TEnemigo10::DoMove(double moveCount) {
  const int dt = Redondear(moveCount);
  if (FRoto) {
    Alejarse(dt);
    return;
  }
  // The bat weighs two players at the same depth by its centre read as (y, x).
  TJugador* o = JugadorMasCercano(*FJuego, Profundidad, CentroY(), CentroX());
  // The target is chosen again every frame; with no player at all the bat ends.
  FijarObjetivo(o);
  if (!o) {
    Dead();
    return;
  }
  const double delante = Profundidad - o->Profundidad;
  // While 8000 or more ahead of its target, the bat closes in at full rate, and FYInicial follows
  // its current Y so the dive starts from wherever it is.
  if (delante >= 8000) {
    Profundidad -= 8 * FVelocidad * dt;
    FYInicial = Y;
    SonidoAcercamiento("MURCIELAGO");
  } else {
    // The dive: down to the road as it reaches the player.
    Profundidad -= 4 * FVelocidad * dt;
    // Y runs in a straight line from FYInicial at 8000 ahead to the road height 350 at the
    // player's depth: with FYInicial 150 and 4000 ahead, Y = 350 − 4000 × 200 / 8000 = 250.
    Y = 350 - (Profundidad - o->Profundidad) * (350 - FYInicial) / 8000;
    const double ahora = Profundidad - o->Profundidad;
    // FYaDisparo allows each bat one shot, and only while it is between 0 and P3() × 64 ahead with
    // a positive FProbabilidadDisparo.
    if (!FYaDisparo && ahora > 0 && ahora < P3() * 64.0 && FProbabilidadDisparo > 0) {
      FYaDisparo = true;
      Sonar("DISPAROENEMIGO");
      Disparo(11, SpriteX(CentroPantallaX()), SpriteY(CentroPantallaY()), o->Profundidad, P2() / 256.0, o);
    }
  }
  // The bat ends after passing depth 0 or once its dive has carried it below Y 480.
  if (Profundidad < 0 || Y > 480) {
    Dead();
    return;
  }
  TEnemigo::DoMove(moveCount);
}

// ---------------------------------------------------------------------------
// 12 circling pair

void TEnemigo12::DoMove(double moveCount) {
  const int dt = Redondear(moveCount);
  if (FRoto) {
    Alejarse(dt);
    return;
  }
  Profundidad -= 8 * FVelocidad * dt;
  // The angle grows by dt × FVelocidad / 64 radians a frame, turning the pair on a circle of
  // radius 60 around FCentro.
  FAngulo += dt * FVelocidad / 64;
  X = std::cos(FAngulo) * 60 + FCentro[0];
  Y = std::sin(FAngulo) * 60 + FCentro[1];
  if (TJugador* o = Rastrear(false)) {
    const double delante = Profundidad - o->Profundidad;
    // A shot needs FDisparar, or Dado passing with the target 0 to 4000 units behind; unlike the
    // runner's, it starts from the pair's projected position at the pair's own depth.
    if (FDisparar || (Dado() && delante > 0 && delante < 4000)) {
      FDisparar = false;
      FTiempoDisparo = 0;
      Sonar("DISPAROENEMIGO");
      Disparo(11, SpriteX(X3D), SpriteY(Y3D), Profundidad, P2() / 256.0, o);
    }
  }
  if (Profundidad < 0) {
    Dead();
    return;
  }
  TEnemigo::DoMove(moveCount);
}

// ---------------------------------------------------------------------------
// 13 squid

void TEnemigo13::Aparecer(TJugador*) { Sonar("CALAMAR"); }

void TEnemigo13::DoMove(double moveCount) {
  const int dt = Redondear(moveCount);
  if (FRoto) {
    Alejarse(dt);
    return;
  }
  // The target is read before the ink is fired.
  TJugador* o = Rastrear(true);
  const double altura = P2();
  // State 0 rises to height P2(), then switches to state 2, heading sideways towards the screen
  // centre and bobbing downwards.
  if (FEstado == 0) {
    Y -= 2 * FVelocidad * dt;
    if (Y <= altura) {
      Y = altura;
      FEstado = 2;
      FDireccionX = CentroX() > 360 ? -1 : 1;
      FDireccionY = 1;
    }
  } else {
    X += FDireccionX * FVelocidad * dt;
    // States 2 and 3 turn back at X 40 or X 650 and count each turn; from state 4 on the squid no
    // longer turns and ends once off the screen, so it crosses the screen twice after its first
    // turn.
    if (FEstado < 4 && (X < 40 || X > 650)) {
      FDireccionX = X < 40 ? 1 : -1;
      ++FEstado;
    } else if (FEstado >= 4 && FueraDePantalla(false)) {
      Dead();
      return;
    }
    // The vertical bob runs at half speed and keeps between altura and altura + 20.
    Y += FDireccionY * FVelocidad / 2 * dt;
    if (Y < altura) FDireccionY = 1;
    if (Y > altura + 20) FDireccionY = -1;
  }
  // No once-only flag guards the ink, so the squid may fire again on any frame it is between X 40
  // and 680 and Dado passes.
  if (X > 40 && X < 680 && Dado()) {
    FDisparar = false;
    FTiempoDisparo = 0;
    Sonar("DISPAROTINTA");
    Disparo(14, CentroX(), CentroY(), Profundidad, P3() / 256.0, o);
  }
  TEnemigo::DoMove(moveCount);
}

// ---------------------------------------------------------------------------
// 16 storm cloud

void TEnemigo16::Aparecer(TJugador*) {
  if (CentroX() > 360) {
    FDireccionX = -1;
    X = 733;
  } else {
    FDireccionX = 1;
    X = -14;
  }
}

void TEnemigo16::DoMove(double moveCount) {
  const int dt = Redondear(moveCount);
  if (FRoto) {
    Alejarse(dt);
    return;
  }
  TJugador* o = Rastrear(true);
  // The cloud drifts only once FTiempoDisparo exceeds FPeriodo; firing resets FTiempoDisparo to 0,
  // so after its bolt it holds still for a period.
  if (FTiempoDisparo > FPeriodo) X += FDireccionX * FVelocidad * dt;
  // FYaDisparo limits each cloud to one bolt, fired only while it is between X 40 and 680.
  if (!FYaDisparo && X > 40 && X < 680 && Dado()) {
    FYaDisparo = true;
    FDisparar = false;
    FTiempoDisparo = 0;
    Sonar("DISPARORAYO");
    Disparo(17, CentroX(), CentroY(), Profundidad, P2() / 256.0, o);
  }
  if (FueraDePantalla(false)) {
    Dead();
    return;
  }
  TEnemigo::DoMove(moveCount);
}

// ---------------------------------------------------------------------------
// 20 albatross

void TEnemigo20::Aparecer(TJugador*) { Sonar("ALBATROS"); }

void TEnemigo20::DoMove(double moveCount) {
  const int dt = Redondear(moveCount);
  if (FRoto) {
    // A broken albatross still gets the base step unless Alejarse reports it has finished.
    if (Alejarse(dt)) return;
    TEnemigo::DoMove(moveCount);
    return;
  }
  if (!Montar(false)) return;
  // The angle falls by dt × FVelocidad / 256, sweeping a circle of radius 200 around (340, 160).
  FAngulo -= dt * FVelocidad / 256;
  X = std::cos(FAngulo) * 200 + 340;
  Y = std::sin(FAngulo) * 200 + 160;
  // Once the angle drops below −8 radians, a little more than one full turn below zero, the
  // albatross ends.
  if (FAngulo < -8) {
    Dead();
    return;
  }
  TEnemigo::DoMove(moveCount);
}
