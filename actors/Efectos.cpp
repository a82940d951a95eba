/*
 * Implements three effect sprites: a shot that moves ahead of its owner in depth each frame and
 * tests enemies and local players for a hit, a bubble that rises and sways beside its owner, and
 * an explosion that plays its animation once and can draw additively. At the start of each DoMove,
 * the shot and the bubble resolve their owner through the stored reference and end themselves if
 * it is gone, so they never read a departed player. Every ending goes through Dead(), which leaves
 * the freeing to the engine.
 */
#include "actors/Efectos.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "actors/Enemigo.h"
#include "actors/Juego.h"
#include "platform/Conversion.h"
#include "platform/Imagenes.h"
#include "platform/Reloj.h"
#include "sound/VRXSonido.h"

// ---------------------------------------------------------------------------
// The shot

TDisparo::TDisparo(TSpriteEngine& motor, IJuego& juego, TJugador& dueno)
    : TImageSprite3D(motor), FDueno(dueno.Referencia()), Juego(juego) {
  FijarImagen(Juego.ImagenesJuego().Find("JugadorDisparo"));
  SetZ(8);
  AnimLooped = true;
  AnimSpeed = 0.030517578125;
  // The shot's left edge is the owner's centre minus half the shot's width, which centres it on
  // the owner.
  X = dueno.CentroX() - Width / 2.0;
  Y = dueno.Y;
  Profundidad = dueno.Profundidad;
  SonidoEnPosicion(Juego.Sonido(), "DISPARO", 0, Profundidad, Engine.ProfundidadCamara);
}

void TDisparo::DoMove(double moveCount) {
  TImageSprite::DoMove(moveCount);
  // Resolving comes first because a removed owner resolves to none, and the shot then ends before
  // reading any of its fields.
  TJugador* dueno = FDueno.Resolver(Juego);
  if (!dueno) {
    Dead();
    return;
  }
  // The shot advances 8 depth units per rounded ms (moveCount 16 adds 128) and is converted back
  // through Acotar.
  FRecorrido = Acotar(static_cast<double>(FRecorrido) + 8 * Redondear(moveCount));
  Profundidad = dueno->Profundidad + FRecorrido;
  // Opacity falls with distance travelled. At 3000 the formula gives 500, which clamps to 255; at
  // 5400 it gives 100; past 6000 it is negative, so 0.
  Alpha = std::clamp((6000 - FRecorrido) / 6, 0, 255);

  const int cx = X3D + Ancho3D / 2;
  const int cy = Y3D + Alto3D / 2;

  // Enemies (an enemy hit may spawn sprites, never free one: index the list).
  auto& enemigos = Juego.ListaEnemigos();
  for (size_t i = 0; i < enemigos.size(); ++i) {
    TEnemigo* e = enemigos[i];
    if (!e) continue;
    // For a boss, the depth tested and passed to Tocar is 1024 units less than the shot's.
    const int apuntada = Redondear(e->EsJefe() ? Profundidad - 1024 : Profundidad);
    if (e->FSinColision || std::fabs(e->Profundidad - apuntada) >= 500) continue;
    const double ex = e->X3D + e->Ancho3D / 2.0, ey = e->Y3D + e->Alto3D / 2.0;
    // The centres must be closer horizontally than the narrower projected width, and closer
    // vertically than three times the taller projected height.
    if (!(std::min(e->Ancho3D, Ancho3D) > std::fabs(ex - cx))) continue;
    if (!(std::max(3 * Alto3D, 3 * e->Alto3D) > std::fabs(ey - cy))) continue;
    // A positive result means hits were dealt: the owner's shot wait becomes 50 and the shot ends.
    if (e->Tocar(dueno, cx, cy, apuntada, 1) > 0) {
      dueno->FEsperaDisparo = 50;
      Dead();
    }
  }

  // Other players on this computer (a remote player's own computer decides
  // whether it was hit).
  for (TJugador* p : Juego.ListaJugadores()) {
    if (!p || p == dueno || !p->FLocal || p->Muerto() || p->FEnTienda || p->FEnGrieta) continue;
    if (!(std::fabs(p->Profundidad - Profundidad) < 1500)) continue;
    const int px = p->X3D + p->Ancho3D / 2, py = p->Y3D + p->Alto3D / 2;
    // The hit box is half the player's projected size on each side of its centre. A hit keeps 60%
    // of the speed, drops turbo and starts a fall towards the right when the player's centre is
    // left of the shot's.
    if (std::abs(px - cx) < p->Ancho3D / 2 && std::abs(py - cy) < p->Alto3D / 2) {
      p->FVelocidad *= 0.6;
      p->FTurbo = 0;
      p->FCaidaDerecha = px < cx;
      p->FCaida = 5;
      SonidoEnPosicion(Juego.Sonido(), "GOLPE", 0, p->Profundidad, Engine.ProfundidadCamara);
      Dead();
    }
  }

  // The shot also ends after travelling more than 6000 depth units.
  if (FRecorrido > 6000) Dead();
}

// ---------------------------------------------------------------------------
// Bubbles

TBurbujas::TBurbujas(TSpriteEngine& motor, IJuego& juego, TJugador& dueno)
    : TImageSprite3D(motor), FDueno(dueno.Referencia()), Juego(juego) {
  FijarImagen(Juego.ImagenesJuego().Find("JugadorBurbujas"));
  SetZ(8);
  AnimLooped = true;
  AnimSpeed = 0.006103515625;
  // The horizontal offset is Random(60) shifted back by 30 from the owner's centre.
  X = dueno.CentroX() - 30 + Juego.Aleatorio().Random(60);
  Y = dueno.Y;
  Profundidad = dueno.Profundidad;
  Alpha = 255;
}

void TBurbujas::DoMove(double moveCount) {
  TImageSprite::DoMove(moveCount);
  TJugador* dueno = FDueno.Resolver(Juego);
  if (!Juego.MapaCargado() || !dueno) {
    Dead();
    return;
  }
  const int dt = Redondear(moveCount);
  // The phase is FVida/4 reduced into 0..255; adding 256 before the second modulo keeps it
  // non-negative once FVida goes below 0. For example, 5100 gives 1275, which gives 251.
  const int k = ((FVida / 4) % 256 + 256) % 256;
  // The bubble rises 1 pixel per 16 ms and sways along a cosine whose phase steps every 4 ms, so
  // one full sway takes 1024 ms of life.
  Y -= dt / 16.0;
  X += dt / 16.0 * std::cos(2 * std::numbers::pi * k / 256);
  Profundidad = dueno->Profundidad;
  FVida = Acotar<int16_t>(static_cast<double>(FVida) - dt);
  // Opacity is life/20: 5100 gives 255, and 2000 gives 100.
  Alpha = std::clamp(Redondear(FVida / 20.0), 0, 255);
  if (FVida < 0) Dead();
}

// ---------------------------------------------------------------------------
// Explosions

TExplosion::TExplosion(TSpriteEngine& motor, IJuego& juego, int16_t tipo) : TImageSpriteEx(motor), Juego(juego) {
  if (tipo < 0) {
    Visible = false;
    Dead();
    return;
  }
  AnimLooped = true;
  // Starting at -1 lets the first frame pass the wrap test in DoMove.
  FFotogramaPrevio = -1;
  SetZ(14);
  FAditiva = true;
  // Only kind 1 sets a picture, speed and opacity here.
  if (tipo == 1) {
    FijarImagen(Juego.ImagenesJuego().Find("Explosion1"));
    AnimSpeed = 0.0078125;
    Alpha = 255;
  }
}

void TExplosion::DoMove(double moveCount) {
  // The explosion ends when the position reaches the frame count or has wrapped below the previous
  // frame's position, so a looped animation still plays once.
  if (Redondear(AnimPos) >= AnimCount || AnimPos < FFotogramaPrevio) {
    Dead();
    return;
  }
  // The position is stored before the base step advances it, so the next frame can detect a wrap.
  FFotogramaPrevio = AnimPos;
  TImageSpriteEx::DoMove(moveCount);
}

void TExplosion::DoDraw() {
  // The additive path is used only when the game has an alpha channel and FAditiva is set;
  // otherwise the plain drawing is used.
  if (!(Juego.CanalAlpha() && FAditiva)) {
    TImageSpriteEx::DoDraw();
    return;
  }
  if (!Image || Image->PatternCount() <= 0) return;
  // The same place as the plain drawing: the engine's offset applies to both.
  const SDL_Rect d{Redondear(X + Engine.WorldX), Redondear(Y + Engine.WorldY), Width, Height};
  // The frame index is clamped into the picture's pattern range.
  Image->DrawAdd(Engine.Surface, d, std::clamp(FrameActual(), 0, Image->PatternCount() - 1), Alpha);
}
