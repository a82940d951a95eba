// The bullets: fading projectiles (5), enemy bullets (11), ink (14),
// lightning (17), bombs (19) and falling blocks (22). Events may place them,
// aimed from their top-left at the target's centre; enemies and bosses fire
// them, aimed from their centre. All but the fading projectile ride at their
// target's depth and end without one.
#include <algorithm>
#include <cmath>

#include "actors/Enemigos.h"
#include "actors/Juego.h"
#include "actors/Jugador.h"
#include "engine/VRXObjetos.h"
#include "platform/Conversion.h"
#include "sound/VRXSonido.h"

// ---------------------------------------------------------------------------
// 5 fading projectile

TEnemigo5::TEnemigo5(TSpriteEngine& m, IJuego& j, int32_t id, const std::string& v) : TEnemigoComun(m, j, id, v, 5) {
  Alpha = 0;
}

void TEnemigo5::Aparecer(TJugador* o) { Apuntar(FVelocidad, X, Y, o); }

void TEnemigo5::DoMove(double moveCount) {
  const int dt = Redondear(moveCount);
  if (FTiempoVida < 800) {
    Alpha = std::clamp(FTiempoVida * 255 / 800, 0, 255);
    FDanino = false;
  } else {
    Alpha = 255;
    FDanino = true;
    X += FDireccionX * dt;
    Y += FDireccionY * dt;
  }
  if (FueraDePantalla(true)) {
    Dead();
    return;
  }
  TEnemigo::DoMove(moveCount);
}

// ---------------------------------------------------------------------------
// 11 enemy bullet, 17 lightning, 19 bomb: straight on at the target's depth

void TEnemigoComun::MoverProyectil(double moveCount) {
  const int dt = Redondear(moveCount);
  if (!Montar(false)) return;
  X += FDireccionX * dt;
  Y += FDireccionY * dt;
  if (FueraDePantalla(true)) {
    Dead();
    return;
  }
  TEnemigo::DoMove(moveCount);
}

void TEnemigo11::Aparecer(TJugador* o) { Apuntar(FVelocidad, X, Y, o); }

void TEnemigo11::DoMove(double moveCount) { MoverProyectil(moveCount); }

void TEnemigo17::Aparecer(TJugador* o) { Apuntar(FVelocidad, X, Y, o); }

void TEnemigo17::DoMove(double moveCount) { MoverProyectil(moveCount); }

void TEnemigo19::Aparecer(TJugador* o) {
  Y = 0;
  Apuntar(FVelocidad, X, Y, o);
  Sonar("BOMBA");
}

void TEnemigo19::DoMove(double moveCount) {
  if (!FRoto) {
    MoverProyectil(moveCount);
    return;
  }
  if (Alejarse(Redondear(moveCount))) return;
  TEnemigo::DoMove(moveCount);
}

// ---------------------------------------------------------------------------
// 14 ink

void TEnemigo14::DoMove(double moveCount) {
  const int dt = Redondear(moveCount);
  if (!Montar(false)) return;
  X += FDireccionX * dt;
  Y += FDireccionY * dt;
  for (TJugador* p : FJuego->ListaJugadores()) {
    if (!p || p->Muerto() || !p->FLocal || p->FEnTienda) continue;
    if (!(std::fabs(p->Profundidad - Profundidad) < 500)) continue;
    if (!ColisionSprites(*p, TMargenes{}, *this, TMargenes{})) continue;
    if (p->FMuerte == 0) {
      if (p->Objeto(objeto::Tinta)) {
        Sonar("ToqueJugador");
      } else {
        p->FCegado = 10000;
        Sonar("CEGADO");
      }
    }
    Dead();
    return;
  }
  if (FueraDePantalla(true)) {
    Dead();
    return;
  }
  TEnemigo::DoMove(moveCount);
}

// ---------------------------------------------------------------------------
// 22 falling block

TEnemigo22::TEnemigo22(TSpriteEngine& m, IJuego& j, int32_t id, const std::string& v)
    : TEnemigoComun(m, j, id, v, 22) {
  FEnVuelo = true;
}

void TEnemigo22::Aparecer(TJugador* o) { Apuntar(FVelocidad, X, Y, o); }

void TEnemigo22::DoMove(double moveCount) {
  const int dt = Redondear(moveCount);
  if (!Montar(false)) return;
  if (FEnVuelo) {
    X += FDireccionX * dt;
    Y += FDireccionY * dt;
    if (Y + Height > 440) {
      FEnVuelo = false;
      FTiempoVida = 0;
      AnimStart = AnimCount;  // the landed row
      AnimPos = 0;
    }
  } else if (FTiempoVida > 2500) {
    Dead();
    return;
  }
  // One shot sideways or upwards never lands: it ends off the screen.
  if (FueraDePantalla(true)) {
    Dead();
    return;
  }
  TEnemigo::DoMove(moveCount);
}
