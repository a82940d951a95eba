// The road in perspective. Every actor is a flat sprite with a depth along the
// road; one projection shrinks it and pulls it towards the vanishing point
// (half the surface width, y = 165) as its depth grows.
//
// Depth units: 1024 to a stage unit ("block"). The camera depth is the sprite
// engine's ProfundidadCamara. X and Y are the sprite's top-left corner as drawn
// at the camera's own depth.
#pragma once

#include "platform/Sprites.h"

// Perspective factor k of a relative depth r: sqrt(r)/128 from 4096 on,
// r/(r+4096) from 0, r/4096 behind the camera. Valid for -2800 < r < 16384.
double FactorProfundidad(double r);
// The depth window in which things are drawn.
inline bool EnVentanaDeProfundidad(double r) { return r > -2800 && r < 16384; }

class TImageSprite3D : public TImageSpriteEx {
public:
  using TImageSpriteEx::TImageSpriteEx;
  double Profundidad = 0;
  double ProfundidadRelativa = 0;
  double Escala3D = 0;
  int Alto3D = 0;
  int Ancho3D = 0;
  int X3D = 0;
  int Y3D = 0;
  bool EnVista = false;

  // The projection: writes the box (X3D, Y3D, Ancho3D, Alto3D) and EnVista at
  // every draw, visible or not (actors read the box), then draws the frame
  // stretched into it with the sprite's alpha.
  void DoDraw() override;
};
