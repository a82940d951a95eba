// The shop family of the content pack: the shop room and the slot machine
// screen, the seller, the fish and cursor marks, the reel symbols and the
// goods' icons. Shapes are drawn with cairo in the pack's cartoon style: flat
// fills with a 2-pixel outline of a darker shade.
#pragma once

#include "tools/contenido/Lienzo.h"

#include <vector>

namespace tienda_arte {

// "Objetos": twenty 32 x 32 frames, frame n = good n of the shop.
std::vector<lienzo::Superficie> IconosObjetos();
// "TiendaTragaperrasItems": six 48 x 48 symbols (fish, heart, star, bell,
// diamond, bomb).
std::vector<lienzo::Superficie> SimbolosRodillo();

// The current path filled with `c` and outlined with a darker shade; the path
// is used up.
void Relleno(cairo_t* cr, lienzo::Color c, double grosor = 2.0);
void Trazo(cairo_t* cr, lienzo::Color c, double grosor);  // the path stroked
void Circulo(cairo_t* cr, double x, double y, double r);
void Elipse(cairo_t* cr, double x, double y, double rx, double ry);
void RectanguloRedondeado(cairo_t* cr, double x, double y, double w, double h, double r);
void Estrella(cairo_t* cr, double x, double y, double r, double rInterior, int puntas);
void Cruz(cairo_t* cr, double x, double y, double brazo, double grueso);
void Flecha(cairo_t* cr, double x, double y, double angulo, double largo, lienzo::Color c);
void Escudo(cairo_t* cr);  // a guard's shield, lower right of a 32 x 32 icon
void Pips(cairo_t* cr);    // three uses, upper right of a 32 x 32 icon
void Muelle(cairo_t* cr, double x, double yBase, double alto);
void Campanita(cairo_t* cr, double x, double y, double k);
void Pez(cairo_t* cr, lienzo::Color c);  // about 30 x 18 round (0, 0), facing right

}  // namespace tienda_arte
