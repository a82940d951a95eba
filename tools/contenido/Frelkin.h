// The hero, a "frelkin": a small, round, otter-like runner with a big head,
// big eyes, a short scarf and a thick tail. One drawing serves the splash
// picture now and the player pictures later: the pose and the colours are
// parameters, the drawing is in a 100 x 100 box (facing right, feet on y = 98)
// that the caller places and scales with the cairo matrix.
#pragma once

#include "tools/contenido/Lienzo.h"

#include <cairo.h>

struct TPaletaFrelkin {
  lienzo::Color pelaje;   // fur
  lienzo::Color vientre;  // belly and muzzle
  lienzo::Color bufanda;  // scarf
};

// Player 1..8: amber, sky blue, leaf green, rose, violet, snow white,
// charcoal, gold.
TPaletaFrelkin PaletaJugador(int jugador);

struct TPoseFrelkin {
  double zancada = 0.0;   // stride, -1 .. 1: near leg forward at 1, back at -1
  double ondaBufanda = 0.0;  // phase of the scarf's flutter, radians
  double inclinacion = 0.0;  // lean forward, radians
  bool ojoCerrado = false;   // a happy closed eye
};

// Draws the frelkin with cairo (filled shapes with a darker outline of
// `grosor` device pixels). The current matrix maps the 100 x 100 box.
void DibujarFrelkin(cairo_t* cr, const TPaletaFrelkin& paleta, const TPoseFrelkin& pose, double grosor = 2.0);
