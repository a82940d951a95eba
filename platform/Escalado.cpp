/*
 * Fits the picture into an output of any size, maps window points back into it, and picks a new
 * window's size. AlJuego expects the rectangle that Destino returns as `destino`, so a click is
 * undone through the same scaling that drew the picture.
 */
#include "platform/Escalado.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace escalado {

namespace {

// a × b / c rounded to the nearest integer (c > 0, all non-negative).
int MulDiv(int a, int b, int c) {
  // The product is taken in 64 bits so it cannot overflow. Adding c before dividing by 2c rounds
  // halves up: MulDiv(5, 1, 2) gives 12 / 4 = 3.
  const int64_t p = static_cast<int64_t>(a) * b;
  return static_cast<int>((2 * p + c) / (2 * static_cast<int64_t>(c)));
}

}  // namespace

SDL_Rect Destino(int ancho, int alto, int salidaAncho, int salidaAlto) {
  if (ancho <= 0 || alto <= 0) return SDL_Rect{0, 0, std::max(ancho, 0), std::max(alto, 0)};
  if (salidaAncho <= 0 || salidaAlto <= 0) return SDL_Rect{0, 0, ancho, alto};
  int w, h;
  // Compared as products, so that an output of exactly the picture's
  // proportions fills it to the last pixel.
  if (static_cast<int64_t>(salidaAncho) * alto <= static_cast<int64_t>(salidaAlto) * ancho) {
    w = salidaAncho;
    // The height is kept at 1 or more, so a very wide picture never collapses to nothing.
    h = std::clamp(MulDiv(salidaAncho, alto, ancho), 1, salidaAlto);
  } else {
    // Example: 640×480 into 1920×1080 takes this branch, so w = 1440 and x = 240.
    h = salidaAlto;
    w = std::clamp(MulDiv(salidaAlto, ancho, alto), 1, salidaAncho);
  }
  return SDL_Rect{(salidaAncho - w) / 2, (salidaAlto - h) / 2, w, h};
}

SDL_Point AlJuego(int x, int y, int ancho, int alto, const SDL_Rect& destino, int ventanaAncho, int ventanaAlto,
                  int salidaAncho, int salidaAlto) {
  if (destino.w <= 0 || destino.h <= 0) return SDL_Point{x, y};
  // The middle of the window point, in output pixels.
  double px = x + 0.5, py = y + 0.5;
  // A 960-wide window over 1920 output pixels doubles px. A zero size on either side leaves the
  // point unscaled.
  if (ventanaAncho > 0 && salidaAncho > 0) px = px * salidaAncho / ventanaAncho;
  if (ventanaAlto > 0 && salidaAlto > 0) py = py * salidaAlto / ventanaAlto;
  const double gx = (px - destino.x) * ancho / destino.w;
  const double gy = (py - destino.y) * alto / destino.h;
  // floor, unlike truncation, sends a point just left of or above the picture to -1 rather than 0.
  return SDL_Point{static_cast<int>(std::floor(gx)), static_cast<int>(std::floor(gy))};
}

SDL_Point VentanaInicial(int ancho, int alto, int escritorioAncho, int escritorioAlto) {
  if (ancho <= 0 || alto <= 0) return SDL_Point{ancho, alto};
  int veces = 1;
  if (escritorioAncho > 0 && escritorioAlto > 0) {
    // A 1920×1080 desktop with a 640×480 picture gives 2 and 1 here, so the window opens at
    // 640×480.
    const int64_t cabenAncho = static_cast<int64_t>(escritorioAncho) * 4 / (5 * static_cast<int64_t>(ancho));
    const int64_t cabenAlto = static_cast<int64_t>(escritorioAlto) * 4 / (5 * static_cast<int64_t>(alto));
    veces = static_cast<int>(std::max<int64_t>(1, std::min(cabenAncho, cabenAlto)));
  }
  return SDL_Point{ancho * veces, alto * veces};
}

}  // namespace escalado
