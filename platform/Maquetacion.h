// Small helpers the windows are laid out with.
#pragma once

#include <cstdint>

#include "platform/Controles.h"
#include "platform/Fuentes.h"

// Places a control: its left, top, width and height in the window.
inline void Colocar(TControl* c, int x, int y, int w, int h) {
  c->Left = x;
  c->Top = y;
  c->Width = w;
  c->Height = h;
}

// Verdana at a height in pixels (the windows' own font).
inline TFuente Verdana(int pixeles, uint32_t color, bool negrita = false) {
  TFuente f;
  f.Nombre = "Verdana";
  f.Alto = pixeles;
  f.Color = color;
  f.Negrita = negrita;
  return f;
}
