// The player pictures and everything drawn around the players: the eight
// "Jugador" pictures (40 poses each), their shadow, power-run cloud, shot,
// bubbles and explosion, the space screen and the shortcut stretch.
//
// The players run into the screen, so the race poses show the frelkin from
// behind; the podium, hit and idle poses turn it towards the viewer. Both
// views share the design, proportions and colours of the side view in
// Frelkin.h.
#pragma once

#include "platform/Dxg.h"
#include "tools/contenido/Frelkin.h"
#include "tools/contenido/Lienzo.h"
#include "tools/contenido/Paquete.h"

#include <cairo.h>

#include <vector>

namespace jugadores {

// Frame of a player picture: 80 x 85, the feet on row 80 (the road line).
inline constexpr int AnchoCuadro = 80;
inline constexpr int AltoCuadro = 85;
inline constexpr int LineaPies = 80;
inline constexpr int CuadrosJugador = 40;

// --- the figure ------------------------------------------------------------------
// Coordinates are frame pixels: the figure stands centred on x = 40 with the
// soles on y = 81 (the bottom edge of row 80).
struct TPoseFigura {
  bool deFrente = false;      // facing the viewer (else seen from behind)
  double alto = 0;            // body raised over the legs (negative: crouched), px
  double bajar = 0;           // whole figure moved down, feet included, px
  double x = 0;               // whole figure moved right, px
  double giro = 0;            // roll around the feet, radians (positive leans right)
  double pie[2] = {0, 0};     // left / right foot lifted, px (soles show from behind)
  double pieX[2] = {0, 0};    // left / right foot moved sideways, px
  double brazo[2] = {0.35, 0.35};  // arm angle from hanging down, outwards, radians
  double largoBrazo[2] = {1, 1};   // foreshortening of each arm
  double cola = 0.85;         // tail curling up to the right (> 0) or left (< 0); 1 is furthest out
  double bufanda = 0;         // phase of the scarf's flutter, radians
  double bufandaArriba = 0;   // scarf ends blown upwards, 0 .. 1
  double corte = 1000;        // nothing of the figure below this row (water, holes)
  // Face, when seen from the front.
  enum Ojos { Abiertos, Felices, Asombrados, Cruzados } ojos = Abiertos;
  enum Boca { Sonrisa, Abierta, Risa, Lengua } boca = Sonrisa;
};

// Draws the frelkin with cairo, filled shapes with a 2-pixel outline in a
// darker shade of each fill, the light from the top left.
void DibujarFigura(cairo_t* cr, const TPaletaFrelkin& paleta, const TPoseFigura& pose);

// One frame (0..39) of a player (1..8), thresholded onto the key colour.
lienzo::Superficie CuadroJugador(int jugador, int cuadro);

// --- the picture groups ----------------------------------------------------------
void AgregarJugadores(TPaquete& paquete);   // "Jugador1" .. "Jugador8"
void AgregarEfectos(TPaquete& paquete);     // shadow, cloud, shot, bubbles, explosion
void AgregarEspacio(TPaquete& paquete);     // "Espacio0" .. "Espacio7"
void AgregarAtajo(TPaquete& paquete);       // "Atajo0" .. "Atajo3", "AtajoEscalera"

// For the contact sheet: the four run cycles (frames 0-15) of the eight
// players of an image list at a tenth of their size on a road colour, and the
// same enlarged four times beside them. Null when the list has no players.
lienzo::Superficie JugadoresAlDecimo(const std::vector<TEntradaDxg>& lista);

}  // namespace jugadores
