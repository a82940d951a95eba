// The friendly kinds: fish (1), hearts (2), anemones (8) and surprise blocks
// (23). They never kill; what they give goes to local players.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "actors/Enemigos.h"
#include "actors/Juego.h"
#include "actors/Jugador.h"
#include "engine/VRXMapa.h"
#include "engine/VRXObjetos.h"
#include "platform/Conversion.h"
#include "platform/Imagenes.h"
#include "sound/VRXSonido.h"

namespace {

// A player that can pick something up: not dying and not tripping.
bool PuedeRecoger(const TJugador& p) { return !p.Muerto() && p.FMuerte <= 0 && p.FCaida <= 0; }

}  // namespace

// ---------------------------------------------------------------------------
// 1 fish

void TEnemigo1::Aparecer(TJugador* o) {
  // The apex is p2 pixels above the spawn Y. Without a target, the depth lead is measured from
  // 20480.
  FCima = Redondear(Y - P2());
  FDesfase = Truncar(Profundidad - (o ? o->Profundidad : 20480.0));
  const double p3 = P3();
  // A fish on the right half drifts right slowly (p3/64) once the target's right edge reaches its
  // X, and otherwise leaps left fast (p3/16). The left half mirrors this. For example, p3 = 32
  // gives 0.5 or -2.
  if (CentroX() >= 360)
    FDireccionX = o && o->X + o->Width >= X ? p3 / 64 : -p3 / 16;
  else if (o)
    FDireccionX = o->X <= X + Width ? -p3 / 64 : p3 / 16;
  else
    FDireccionX = p3 / 16;
}

void TEnemigo1::DoMove(double moveCount) {
  const int dt = Redondear(moveCount);
  if (Arco(dt)) return;
  // Caught by the first player whose centre comes near the fish's.
  const double cx = SpriteX(CentroPantallaX()), cy = SpriteY(CentroPantallaY());
  // The first matching player ends the search. A remote player also removes the fish, but rewards
  // go only to local players.
  for (TJugador* p : FJuego->ListaJugadores()) {
    if (!p || p->Muerto() || p->FEnGrieta || p->FEnTienda || p->FCaida > 0) continue;
    if (!(std::fabs(p->Profundidad - Profundidad) < 1200)) continue;
    if (!(std::fabs(p->CentroX() - cx) < 70 && std::fabs(p->CentroY() - cy) < 85)) continue;
    if (p->FLocal) {
      if (FVariante == "C") {
        p->FVidas += 1;
        SonidoEnPosicion(FJuego->Sonido(), "VIDA", 0, p->Profundidad, Engine.ProfundidadCamara);
        p->EnviarEstado();
      } else {
        p->SumarPeces(FVariante == "D" ? 10 : 1);
      }
    }
    Dead();
    return;
  }
  TEnemigo::DoMove(moveCount);
}

// ---------------------------------------------------------------------------
// 2 heart

void TEnemigo2::Aparecer(TJugador* o) {
  // Enters from the side away from its target: with no target, or a target right of centre, it
  // starts off the left edge moving right.
  Y = 285;
  if (!o || o->CentroX() > 360) {
    FDireccionX = 1;
    X = -Width;
  } else {
    FDireccionX = -1;
    X = 720;
  }
  // Seeded from the target's current jump, so that a jump already under way at spawn counts as a
  // landing later.
  FSaltabaObjetivo = o && o->FSaltando;
}

void TEnemigo2::CambiarColor(const TJugador& o) {
  const int total = Image ? Image->PatternCount() : 0;
  if (AnimCount <= 0 || total <= 0) return;
  // Steps to the next row and wraps. For example, AnimCount 4 and 16 frames take AnimStart from 12
  // back to 0.
  AnimStart = (AnimStart + AnimCount) % total;
  int color = AnimStart / AnimCount;
  // No power run or immunity on top of one that runs; no power run under water.
  if ((o.FTurbo > 0 || o.FMuerte < 0) && color > 1) color = 0;
  const TVRXMapa* m = FJuego->MapaCargado();
  // Applied after the previous check, so under water blue becomes yellow unless it was already
  // turned to lilac.
  if (m && m->TipoMapa == 3 && color == 2) color = 3;
  AnimStart = color * AnimCount;
  Sonar("Corazon");
}

void TEnemigo2::Efecto(TJugador& p) {
  auto sonar = [&](const char* s) { SonidoEnPosicion(FJuego->Sonido(), s, 0, p.Profundidad, Engine.ProfundidadCamara); };
  switch (Color()) {
    case 0:
      p.SumarPuntos(1000);
      sonar("CorazonLila");
      break;
    case 1:
      FJuego->TiempoExtra(50);
      sonar("CorazonVerde");
      break;
    case 2:
      p.FTurbo = 21000;
      p.FAvisoDado = false;
      p.FBajando = false;
      // Launches a jump whose apex is 40 above the heart but never above Y 70.
      p.FCimaSalto = std::max(Y - 40, 70.0);
      p.FSaltando = true;
      sonar("CorazonAzul");
      break;
    default:
      // The negative FMuerte counts the 18000 ms of immunity; Alpha 150 draws the player partly
      // transparent meanwhile.
      p.FMuerte = -18000;
      p.Alpha = 150;
      p.FAvisoDado = false;
      sonar("CORAZONAMARILLO");
      break;
  }
}

void TEnemigo2::DoMove(double moveCount) {
  const int dt = Redondear(moveCount);
  // Montar(true) falls back to the camera's depth, so the heart never dies here for lack of a
  // target.
  Montar(true);
  X += FDireccionX * FVelocidad * dt;
  if (P2() > 0) {
    // The wave advances one of 256 steps every n ms of FTiempoVida. For example, p2 = 32 gives n =
    // 3, and one full wave lasts 768 ms.
    const int n = std::max(1, Redondear(P2() / 16.0 + 1));
    const int k = (FTiempoVida / n) % 256;
    Y += std::cos(2 * std::numbers::pi * k / 256) * 2 * FVelocidad * dt;
  }

  // A new colour each time the target lands (under water: presses jump).
  if (const TJugador* o = Objetivo()) {
    const TVRXMapa* m = FJuego->MapaCargado();
    const bool agua = m && m->TipoMapa == 3;
    const bool aterriza = !agua && FSaltabaObjetivo && !o->FSaltando && o->FCaida == 0;
    const bool nada = agua && o->FLocal && o->FEstados[isButton1] && !o->FEstadoAnterior[isButton1];
    if (aterriza || nada) CambiarColor(*o);
    FSaltabaObjetivo = o->FSaltando;
  }
  // Checks only X, so the vertical wobble never removes the heart.
  if (FueraDePantalla(false)) {
    Dead();
    return;
  }

  // Taken through the player's pixels at the heart's bottom centre.
  const double px = SpriteX(CentroPantallaX()), py = SpriteY(Y3D + Alto3D);
  for (TJugador* p : FJuego->ListaJugadores()) {
    if (!p || !PuedeRecoger(*p) || !(std::fabs(p->Profundidad - Profundidad) < 500)) continue;
    if (!PuntoOpaco(*p, px, py, 0, 0, 0, 0)) continue;
    // A remote player still removes the heart, so each machine drops it, but only the local one
    // applies the effect.
    if (p->FLocal) Efecto(*p);
    Dead();
    return;
  }
  TEnemigo::DoMove(moveCount);
}

// ---------------------------------------------------------------------------
// 8 anemone

void TEnemigo8::DoMove(double moveCount) {
  for (TJugador* p : FJuego->ListaJugadores()) {
    // A tripped player is skipped because Tropezar sets FCaida to 1, so one contact trips the
    // player once.
    if (!p || p->Muerto() || !p->FLocal || p->Objeto(objeto::Anemonas) || p->FCaida > 0) continue;
    if (!(std::fabs(p->Profundidad - Profundidad) < 200)) continue;
    if (ColisionSprites(*p, TMargenes{}, *this, TMargenes{})) Tropezar(*p);
  }
  TEnemigo::DoMove(moveCount);
}

// ---------------------------------------------------------------------------
// 23 surprise block

void TEnemigo23::Fila(int fila) { AnimStart = (fila - 1) * AnimCount; }

void TEnemigo23::Aparecer(TJugador*) {
  // A nonzero p3 hides the block (row 9, state 0) until a shot reveals it.
  if (P3() != 0) {
    FEstado = 0;
    Fila(9);
  } else {
    FEstado = 1;
    Fila(1);
  }
}

int16_t TEnemigo23::Tocar(TJugador*, int x, int y, int profundidad, int16_t potencia) {
  // Hits count at most once per 300 ms. Opened or emptied blocks (FEstado above 1) ignore shots.
  if (FTiempoGolpe < 300 || !Visible || FEstado > 1) return 0;
  if (!(std::fabs(profundidad - Profundidad) < 500)) return 0;
  if (!(std::fabs(x - CentroPantallaX()) < Width && std::fabs(y - CentroPantallaY()) < 150)) return 0;
  FTiempoGolpe = 0;
  Sonar("ToqueEnemigo");
  // At FGolpes hits the block opens with content p2 clamped to 2..7, shown as that row; for
  // example, p2 = 9 shows row 7.
  FDanyo = Acotar<int16_t>(FDanyo + 1.0);
  if (FEstado == 0) {
    FEstado = 1;
    Fila(1);
  }
  if (FDanyo >= FGolpes) {
    FEstado = static_cast<int16_t>(std::clamp(P2(), 2, 7));
    Fila(FEstado);
  }
  return std::min(potencia, FGolpes);
}

void TEnemigo23::Contenido(TJugador& p) {
  auto sonar = [&](const char* s) { SonidoEnPosicion(FJuego->Sonido(), s, 0, p.Profundidad, Engine.ProfundidadCamara); };
  switch (FEstado) {
    case 2:
      p.SumarPuntos(1000);
      sonar("CorazonLila");
      break;
    case 3:
      LimpiarEnemigos(*FJuego, Profundidad);
      sonar("CorazonVerde");
      break;
    case 4:
      p.FMuerte = -10000;
      p.Alpha = 150;
      p.FAvisoDado = false;
      sonar("CORAZONAMARILLO");
      break;
    case 5:
      p.FVidas += 1;
      sonar("VIDA");
      p.EnviarEstado();
      break;
    case 6:
      Tropezar(p);
      return;  // a trap stays a trap
    case 7:
      if (const TVRXMapa* m = FJuego->MapaCargado()) {
        p.Profundidad = Profundidad;
        // Sends the player to a shortcut 10 short of the map's end, starting from the block's
        // depth.
        p.EntrarAtajo(m->LargoMapa - 10);
      }
      break;
    default:
      return;
  }
  // Every content except the trap leaves the block empty, in row 8, so it is given only once.
  FEstado = 8;
  Fila(8);
}

void TEnemigo23::DoMove(double moveCount) {
  // Only an opened block with content checks for a local player touching its bottom centre.
  if (FEstado >= 2 && FEstado <= 7) {
    const double px = SpriteX(CentroPantallaX()), py = SpriteY(Y3D + Alto3D);
    for (TJugador* p : FJuego->ListaJugadores()) {
      if (!p || !p->FLocal || !PuedeRecoger(*p) || !(std::fabs(p->Profundidad - Profundidad) < 500)) continue;
      if (!PuntoOpaco(*p, px, py, 0, 0, 0, 0)) continue;
      Contenido(*p);
      break;
    }
  }
  TEnemigo::DoMove(moveCount);
}
