// How the game's picture meets the screen: where it lands in a window of any
// size, where a mouse position in that window falls in the picture, and how
// large a new window opens. Plain arithmetic, without SDL state, so that every
// renderer and every window size goes through the same rules.
#pragma once

#include <SDL_rect.h>

namespace escalado {

// The picture (ancho × alto) scaled to fit an output of salidaAncho ×
// salidaAlto pixels, keeping its proportions and centred: bars on the sides
// or above and below. An empty output gives the picture at its own size.
SDL_Rect Destino(int ancho, int alto, int salidaAncho, int salidaAlto);

// A point of the window (window coordinates, which may differ from output
// pixels on high-density screens) to the picture's coordinates. Points over
// the bars fall outside 0..ancho-1 / 0..alto-1, never on the picture's edge.
SDL_Point AlJuego(int x, int y, int ancho, int alto, const SDL_Rect& destino, int ventanaAncho, int ventanaAlto,
                  int salidaAncho, int salidaAlto);

// The size a new window opens at: the largest whole multiple of the picture
// that fits in 80 % of the desktop's usable area, and never less than once.
SDL_Point VentanaInicial(int ancho, int alto, int escritorioAncho, int escritorioAlto);

}  // namespace escalado
