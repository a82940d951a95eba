// The shop's goods as 32 x 32 icons ("Objetos", frame n = good n; the panel
// shows the ones a player carries) and the six reel symbols of the slot
// machine ("TiendaTragaperrasItems", 48 x 48).
//
// Every guard shows what it guards against with a blue shield in its lower
// right corner; the goods that last three uses or stages carry three gold
// pips in the upper right corner.
#include "tools/contenido/Tienda.h"

#include <cmath>
#include <functional>
#include <vector>

using namespace lienzo;

namespace tienda_arte {

namespace {

// kEscudo is used only by Escudo. The other three colours recur across the goods and the reel
// symbols, so changing one recolours several icons at once.
const Color kEscudo{70, 130, 230}, kOro{250, 200, 60}, kRojo{226, 58, 52}, kBlanco{250, 248, 240};

// ---- Goods

void Catalogo(cairo_t* cr) {
  // An open book with a gold star over its pages.
  cairo_move_to(cr, 3, 9);
  // The two pages meet at the spine x = 16. The top and bottom edges both bow upward through
  // control points three pixels higher, so the book looks open.
  cairo_curve_to(cr, 8, 6, 13, 6, 16, 9);
  cairo_curve_to(cr, 19, 6, 24, 6, 29, 9);
  cairo_line_to(cr, 29, 27);
  cairo_curve_to(cr, 24, 24, 19, 24, 16, 27);
  cairo_curve_to(cr, 13, 24, 8, 24, 3, 27);
  cairo_close_path(cr);
  Relleno(cr, {236, 226, 196});
  cairo_move_to(cr, 16, 9);
  cairo_line_to(cr, 16, 27);
  Trazo(cr, {150, 120, 80}, 1.5);
  // A five-pointed star of radius 9 centred at (16, 15) with one tip straight up. Its top tip
  // reaches y = 6, just above the page tops at y = 9.
  Estrella(cr, 16, 15, 9, 4, 5);
  Relleno(cr, kOro);
}

void Anemona(cairo_t* cr) {
  // A pink anemone: a round foot and wavy tentacles.
  for (int i = 0; i < 7; ++i) {
    // The seven tentacles fan across the upper half-circle, from 1.1π to 1.9π in steps of 0.8π/6.
    // For example, i = 3 gives a = 1.5π: the root is at (14, 16) and the tip at (14, 3). The ±2 on
    // the control points' x gives the wave.
    const double a = M_PI * (1.1 + 0.8 * i / 6.0), x0 = 14 + 6 * std::cos(a), y0 = 20 + 4 * std::sin(a);
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, x0 + 7 * std::cos(a) + 2, y0 + 7 * std::sin(a), x0 + 9 * std::cos(a) - 2, y0 + 11 * std::sin(a),
                   x0 + 12 * std::cos(a), y0 + 13 * std::sin(a));
    // Each tentacle is stroked on its own because Trazo uses up the path.
    Trazo(cr, {240, 110, 170}, 3.2);
  }
  // The foot is drawn after the tentacles so it covers their roots.
  Elipse(cr, 14, 23, 9, 6);
  Relleno(cr, {214, 70, 140});
  Escudo(cr);
}

void Tragaperras(cairo_t* cr) {
  // A little slot machine and a green "+".
  RectanguloRedondeado(cr, 3, 6, 19, 23, 3);
  Relleno(cr, kRojo);
  cairo_rectangle(cr, 6, 11, 13, 8);
  Relleno(cr, kBlanco, 1.5);
  // The dark source is set once. Each cairo_fill then clears only the path, so the three reel bars
  // at x = 7.5, 11.5 and 15.5 all take that colour.
  Fuente(cr, {40, 40, 40});
  for (int i = 0; i < 3; ++i) {
    cairo_rectangle(cr, 7.5 + 4 * i, 13.5, 2, 3);
    cairo_fill(cr);
  }
  cairo_move_to(cr, 23, 10);
  cairo_line_to(cr, 23, 17);
  Trazo(cr, {90, 90, 90}, 2);
  Circulo(cr, 23, 9, 2.2);
  Relleno(cr, kRojo, 1.2);
  // With arm 6.5 the plus reaches from 18.5 to 31.5 across and 17.5 to 30.5 down. It overlaps the
  // cabinet's lower right corner.
  Cruz(cr, 25, 24, 6.5, 2.6);
  Relleno(cr, {70, 200, 80});
}

void GiroEnSalto(cairo_t* cr) {
  // A spring and an arrow turning round above it.
  Muelle(cr, 16, 28, 9);
  // The arc starts a fresh path, so cairo_arc draws no joining line from a leftover current point.
  cairo_new_path(cr);
  // The arc runs clockwise on screen from 0.8π to 2.25π. It is stroked 5 wide in a dark blue, then
  // 2.6 wide in a light blue on the same path, which gives an outlined band.
  cairo_arc(cr, 16, 11, 9, M_PI * 0.8, M_PI * 2.25);
  Fuente(cr, {30, 100, 160});
  cairo_set_line_width(cr, 5);
  cairo_stroke_preserve(cr);
  Trazo(cr, {80, 190, 245}, 2.6);
  const double a = M_PI * 2.25;
  // The head sits at the arc's end, nudged by (−2, +3) to about (20.4, 20.4). Its angle a + π/2 is
  // the arc's tangent in the direction of travel. A length of 0 draws the head without a shaft.
  Flecha(cr, 16 + 9 * std::cos(a) - 2, 11 + 9 * std::sin(a) + 3, a + M_PI / 2, 0, {80, 190, 245});
}

void Pistola(cairo_t* cr) {
  // A round-nosed blaster with a glowing tip.
  RectanguloRedondeado(cr, 5, 9, 20, 9, 4);
  Relleno(cr, {120, 190, 220});
  cairo_move_to(cr, 9, 17);
  cairo_line_to(cr, 15, 17);
  cairo_line_to(cr, 13, 27);
  cairo_line_to(cr, 7, 27);
  cairo_close_path(cr);
  Relleno(cr, {90, 100, 130});
  cairo_rectangle(cr, 24, 11, 4, 5);
  Relleno(cr, {200, 200, 210}, 1.5);
  Estrella(cr, 29, 13.5, 4, 1.8, 4);
  Relleno(cr, {255, 230, 90}, 1);
}

void SaltoLargo(cairo_t* cr) {
  // A tall spring with a big arrow up.
  Muelle(cr, 11, 28, 16);
  // With angle −π/2 the shaft runs from y = 26 up to y = 10, and the head's tip lands at y = 3.
  // The spring's top plate is at y = 11, level with the top of the shaft.
  Flecha(cr, 25, 6, -M_PI / 2, 20, {80, 200, 90});
}

void Zapatilla(cairo_t* cr) {
  // A red running shoe with speed lines behind it.
  for (int i = 0; i < 3; ++i) {
    cairo_move_to(cr, 1, 13 + 5 * i);
    // The speed lines end at x = 8 and x = 6 alternately, so the middle line is shorter.
    cairo_line_to(cr, 8 - 2 * (i % 2), 13 + 5 * i);
    Trazo(cr, {90, 170, 230}, 2);
  }
  cairo_move_to(cr, 9, 9);
  cairo_line_to(cr, 17, 9);
  cairo_curve_to(cr, 19, 15, 24, 16, 29, 19);
  cairo_curve_to(cr, 31, 21, 31, 25, 28, 25);
  cairo_line_to(cr, 9, 25);
  cairo_close_path(cr);
  Relleno(cr, kRojo);
  cairo_rectangle(cr, 9, 23, 20, 3);
  Relleno(cr, kBlanco, 1.2);
  cairo_move_to(cr, 13, 13);
  cairo_line_to(cr, 18, 13);
  cairo_move_to(cr, 14, 17);
  cairo_line_to(cr, 20, 17);
  Trazo(cr, kBlanco, 1.5);
}

void Barrera(cairo_t* cr) {
  // A striped road barrier on two feet.
  cairo_rectangle(cr, 6, 16, 3, 12);
  cairo_rectangle(cr, 20, 16, 3, 12);
  Relleno(cr, {120, 120, 130}, 1.2);
  cairo_rectangle(cr, 2, 9, 25, 8);
  Relleno(cr, kBlanco);
  Fuente(cr, kRojo);
  // Each stripe is a slanted parallelogram shifted 8 pixels along the board. All three take the
  // red source set once just above.
  for (int i = 0; i < 3; ++i) {
    cairo_move_to(cr, 3 + 8 * i, 16);
    cairo_line_to(cr, 7 + 8 * i, 10);
    cairo_line_to(cr, 11 + 8 * i, 10);
    cairo_line_to(cr, 7 + 8 * i, 16);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  Escudo(cr);
}

void BolaFuego(cairo_t* cr) {
  // A fireball with a flame tail.
  cairo_move_to(cr, 3, 5);
  cairo_curve_to(cr, 10, 8, 12, 8, 22, 10);
  cairo_curve_to(cr, 26, 16, 22, 24, 14, 22);
  cairo_curve_to(cr, 10, 18, 8, 12, 3, 5);
  Relleno(cr, {250, 140, 40});
  Circulo(cr, 15, 16, 6);
  Relleno(cr, {255, 220, 80}, 1.2);
  Escudo(cr);
}

void Curvas(cairo_t* cr) {
  // A tyre with a deep tread: grip in the curves.
  Circulo(cr, 15, 16, 12);
  // The tyre is 12 in radius and the hub 5.5. The tread marks lie between radii 8.5 and 11.5, each
  // slanted 0.2 rad forward.
  Relleno(cr, {60, 60, 70});
  Circulo(cr, 15, 16, 5.5);
  Relleno(cr, {190, 190, 200}, 1.5);
  Fuente(cr, {140, 140, 150});
  for (int i = 0; i < 10; ++i) {
    const double a = 2 * M_PI * i / 10;
    cairo_move_to(cr, 15 + 8.5 * std::cos(a), 16 + 8.5 * std::sin(a));
    cairo_line_to(cr, 15 + 11.5 * std::cos(a + 0.2), 16 + 11.5 * std::sin(a + 0.2));
    // The width is set here because the plain cairo_stroke would otherwise keep whatever width the
    // last Relleno left.
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  }
  // A bend arrow over it.
  cairo_new_path(cr);
  // Centred on the icon's lower right corner, this arc runs from (18, 30) to about (28.1, 18.1),
  // bending round the tyre's edge.
  cairo_arc(cr, 30, 30, 12, M_PI, M_PI * 1.45);
  Trazo(cr, kOro, 2.6);
}

void Rayo(cairo_t* cr) {
  cairo_move_to(cr, 15, 2);
  cairo_line_to(cr, 6, 17);
  cairo_line_to(cr, 13, 17);
  cairo_line_to(cr, 9, 29);
  cairo_line_to(cr, 22, 12);
  cairo_line_to(cr, 15, 12);
  cairo_line_to(cr, 20, 2);
  cairo_close_path(cr);
  Relleno(cr, {255, 226, 60});
  // The shield and the pips both sit over the bolt's right side. Like the next two goods, this one
  // is a guard that lasts three uses.
  Escudo(cr);
  Pips(cr);
}

void Herizo(cairo_t* cr) {
  // A red spiky ball with two eyes.
  const int puntas = 12;
  // The loop visits 2 × 12 + 1 points, so the last one (i = 24, angle 2π) repeats the first. Even
  // i takes radius 12.5 and odd i 7.5, which gives twelve spikes round (14, 16).
  for (int i = 0; i <= puntas * 2; ++i) {
    const double a = M_PI * i / puntas, r = i % 2 ? 7.5 : 12.5;
    if (i == 0)
      cairo_move_to(cr, 14 + r * std::cos(a), 16 + r * std::sin(a));
    else
      cairo_line_to(cr, 14 + r * std::cos(a), 16 + r * std::sin(a));
  }
  cairo_close_path(cr);
  Relleno(cr, {220, 50, 50});
  Fuente(cr, kBlanco);
  Circulo(cr, 11, 14, 2.4);
  Circulo(cr, 17, 14, 2.4);
  // Circulo opens a new sub-path, so both eyes fill in one call. The pupils are offset by (0.6,
  // 0.4) to look down and right.
  cairo_fill(cr);
  Fuente(cr, {20, 20, 20});
  Circulo(cr, 11.6, 14.4, 1.1);
  Circulo(cr, 17.6, 14.4, 1.1);
  cairo_fill(cr);
  Escudo(cr);
  Pips(cr);
}

void Murcielago(cairo_t* cr) {
  // A bat with spread wings.
  cairo_move_to(cr, 15, 12);
  cairo_curve_to(cr, 10, 5, 4, 6, 1, 10);
  cairo_curve_to(cr, 4, 12, 5, 16, 4, 20);
  cairo_curve_to(cr, 8, 17, 11, 18, 15, 22);
  cairo_curve_to(cr, 19, 18, 22, 17, 26, 20);
  cairo_curve_to(cr, 25, 16, 26, 12, 29, 10);
  cairo_curve_to(cr, 26, 6, 20, 5, 15, 12);
  cairo_close_path(cr);
  Relleno(cr, {110, 80, 150});
  Circulo(cr, 15, 14, 4);
  Relleno(cr, {130, 100, 170}, 1.2);
  Fuente(cr, {255, 230, 90});
  Circulo(cr, 13.6, 13.5, 0.9);
  Circulo(cr, 16.4, 13.5, 0.9);
  cairo_fill(cr);
  Escudo(cr);
  Pips(cr);
}

void Campana(cairo_t* cr) {
  // A scale of 1.0 gives the bell at its natural size of about 22 × 28 round (16, 16).
  Campanita(cr, 16, 16, 1.0);
  // Ringing marks.
  cairo_new_path(cr);
  // The two ringing arcs sit on radius 14 round (16, 14), one upper left and one upper right. Each
  // gets its own fresh path.
  cairo_arc(cr, 16, 14, 14, M_PI * 1.15, M_PI * 1.35);
  Trazo(cr, {250, 240, 200}, 1.8);
  cairo_new_path(cr);
  cairo_arc(cr, 16, 14, 14, M_PI * 1.65, M_PI * 1.85);
  Trazo(cr, {250, 240, 200}, 1.8);
}

void Gafas(cairo_t* cr) {
  // A dashed outline of a block behind a pair of sunglasses.
  cairo_rectangle(cr, 6.5, 3.5, 17, 14);
  const double guiones[] = {3, 2};
  // Three on, two off. The next call turns dashing off again so that the lenses' outlines and any
  // later stroke are solid.
  cairo_set_dash(cr, guiones, 2, 0);
  Trazo(cr, {170, 200, 240}, 1.5);
  cairo_set_dash(cr, nullptr, 0, 0);
  Elipse(cr, 8.5, 20, 6.5, 5);
  Elipse(cr, 22.5, 20, 6.5, 5);
  Relleno(cr, {40, 50, 90});
  cairo_move_to(cr, 14, 19);
  cairo_curve_to(cr, 15, 17.5, 16, 17.5, 17, 19);
  Trazo(cr, {40, 50, 90}, 2);
  Fuente(cr, {150, 190, 250});
  Elipse(cr, 6.5, 18.5, 2, 1.3);
  Elipse(cr, 20.5, 18.5, 2, 1.3);
  cairo_fill(cr);
  Pips(cr);
}

void GafasBuceo(cairo_t* cr) {
  // Diving goggles and a drop of ink.
  cairo_move_to(cr, 8, 3);
  cairo_curve_to(cr, 11, 8, 13, 10, 13, 12);
  cairo_curve_to(cr, 13, 15, 10, 16, 8, 16);
  cairo_curve_to(cr, 6, 16, 3, 15, 3, 12);
  cairo_curve_to(cr, 3, 10, 5, 8, 8, 3);
  Relleno(cr, {50, 40, 80});
  // The orange strap is drawn after the ink drop so it covers the drop's lower edge at y = 17.
  RectanguloRedondeado(cr, 3, 17, 26, 11, 5);
  Relleno(cr, {250, 150, 40});
  Elipse(cr, 10, 22.5, 4.5, 3.6);
  Elipse(cr, 22, 22.5, 4.5, 3.6);
  Relleno(cr, {120, 210, 240}, 1.5);
  Pips(cr);
}

void Mapa(cairo_t* cr) {
  // A folded parchment with a maze path and a red cross.
  cairo_move_to(cr, 3, 6);
  cairo_line_to(cr, 11, 4);
  cairo_line_to(cr, 20, 7);
  cairo_line_to(cr, 29, 5);
  cairo_line_to(cr, 29, 26);
  cairo_line_to(cr, 20, 28);
  cairo_line_to(cr, 11, 25);
  cairo_line_to(cr, 3, 27);
  cairo_close_path(cr);
  Relleno(cr, {240, 220, 160});
  cairo_move_to(cr, 6, 22);
  cairo_line_to(cr, 6, 14);
  cairo_line_to(cr, 14, 14);
  cairo_line_to(cr, 14, 20);
  cairo_line_to(cr, 20, 20);
  cairo_line_to(cr, 20, 11);
  const double guiones[] = {2.5, 1.5};
  // The maze path is dashed 2.5 on, 1.5 off. Dashing is reset right after the stroke so the red
  // cross is drawn solid.
  cairo_set_dash(cr, guiones, 2, 0);
  Trazo(cr, {120, 90, 60}, 1.6);
  cairo_set_dash(cr, nullptr, 0, 0);
  // The cross is centred at (24, 11), just right of where the maze path ends at (20, 11).
  cairo_move_to(cr, 21, 8);
  cairo_line_to(cr, 27, 14);
  cairo_move_to(cr, 27, 8);
  cairo_line_to(cr, 21, 14);
  Trazo(cr, kRojo, 2.4);
}

void Roca(cairo_t* cr) {
  cairo_move_to(cr, 3, 24);
  cairo_line_to(cr, 6, 12);
  cairo_line_to(cr, 13, 6);
  cairo_line_to(cr, 22, 8);
  cairo_line_to(cr, 27, 17);
  cairo_line_to(cr, 26, 25);
  cairo_close_path(cr);
  Relleno(cr, {150, 140, 130});
  cairo_move_to(cr, 9, 13);
  cairo_line_to(cr, 14, 9);
  Trazo(cr, {210, 205, 195}, 2);
  Escudo(cr);
}

void PasosRapidos(cairo_t* cr) {
  // Two footprints between a double arrow: quick steps to the sides.
  Elipse(cr, 12, 11, 3.5, 5);
  Elipse(cr, 20, 19, 3.5, 5);
  Relleno(cr, {150, 110, 70}, 1.5);
  cairo_move_to(cr, 5, 27);
  cairo_line_to(cr, 27, 27);
  Trazo(cr, {80, 200, 90}, 2.6);
  // With a length of 5, which is not over 6, Flecha draws only the heads. The line from x = 5 to
  // 27 serves as their shared shaft.
  Flecha(cr, 4, 27, M_PI, 5, {80, 200, 90});
  Flecha(cr, 28, 27, 0, 5, {80, 200, 90});
}

void Reloj(cairo_t* cr) {
  // A stopwatch and a green "+5".
  cairo_rectangle(cr, 11, 2, 6, 4);
  Relleno(cr, {160, 160, 170}, 1.2);
  Circulo(cr, 14, 16, 11);
  Relleno(cr, {200, 200, 210});
  Circulo(cr, 14, 16, 8);
  Relleno(cr, kBlanco, 1.2);
  cairo_move_to(cr, 14, 16);
  cairo_line_to(cr, 14, 10);
  cairo_move_to(cr, 14, 16);
  cairo_line_to(cr, 18, 18);
  Trazo(cr, {40, 40, 40}, 1.6);
  // The plus is centred at (24.5, 24.5) with arm 5 and thickness 2.4, so it spans 19.5 to 29.5
  // each way.
  Cruz(cr, 24.5, 24.5, 5, 2.4);
  Relleno(cr, {70, 200, 80}, 1.4);
}

const std::vector<std::function<void(cairo_t*)>>& Dibujos() {
  // The static vector is built once, on the first call. Its order is the frame order, so index n
  // is good n and reordering it changes which icon each good shows.
  static const std::vector<std::function<void(cairo_t*)>> d = {
      Catalogo, Anemona, Tragaperras, GiroEnSalto, Pistola, SaltoLargo, Zapatilla, Barrera, BolaFuego, Curvas,
      Rayo,     Herizo,  Murcielago,  Campana,     Gafas,   GafasBuceo, Mapa,      Roca,    PasosRapidos, Reloj,
  };
  return d;
}

// ---- Reel symbols (48 x 48)

void SimboloPez(cairo_t* cr) {
  cairo_save(cr);
  cairo_translate(cr, 24, 24);
  // A scale of 1.25 makes the fish about 37.5 × 22.5. Cairo reads the line width in user space
  // when it strokes, so the 1.8 outline also grows to about 2.25 pixels.
  cairo_scale(cr, 1.25, 1.25);
  Pez(cr, {80, 150, 230});
  cairo_restore(cr);
}

void SimboloCorazon(cairo_t* cr) {
  cairo_move_to(cr, 24, 40);
  // The two lobes mirror each other about x = 24, with the notch at (24, 15) and the tip at (24,
  // 40).
  cairo_curve_to(cr, 8, 29, 4, 20, 8, 13);
  cairo_curve_to(cr, 12, 7, 21, 8, 24, 15);
  cairo_curve_to(cr, 27, 8, 36, 7, 40, 13);
  cairo_curve_to(cr, 44, 20, 40, 29, 24, 40);
  Relleno(cr, {200, 110, 220});
  Elipse(cr, 15, 16, 3.5, 2.5);
  Fuente(cr, {240, 210, 250});
  cairo_fill(cr);
}

void SimboloEstrella(cairo_t* cr) {
  // Outer radius 19 and inner radius 8, centred at (24, 25). The small star at (21, 21) is a
  // highlight on the upper left arm.
  Estrella(cr, 24, 25, 19, 8, 5);
  Relleno(cr, kOro);
  Estrella(cr, 21, 21, 5, 2, 5);
  Fuente(cr, {255, 245, 190});
  cairo_fill(cr);
}

// At 1.45 the bell, its clapper and its top knob run from about y = 2.3 to 42.9, inside the
// 48-pixel frame.
void SimboloCampana(cairo_t* cr) { Campanita(cr, 24, 24, 1.45); }

void SimboloDiamante(cairo_t* cr) {
  cairo_move_to(cr, 12, 8);
  cairo_line_to(cr, 36, 8);
  cairo_line_to(cr, 44, 18);
  cairo_line_to(cr, 24, 42);
  cairo_line_to(cr, 4, 18);
  cairo_close_path(cr);
  Relleno(cr, {80, 210, 230});
  // These lines are the facets: the girdle across at y = 18, plus two slanted pairs meeting at the
  // bottom point (24, 42).
  cairo_move_to(cr, 4, 18);
  cairo_line_to(cr, 44, 18);
  cairo_move_to(cr, 18, 8);
  cairo_line_to(cr, 14, 18);
  cairo_line_to(cr, 24, 42);
  cairo_line_to(cr, 34, 18);
  cairo_line_to(cr, 30, 8);
  Trazo(cr, {40, 150, 180}, 1.5);
  cairo_move_to(cr, 14, 10);
  cairo_line_to(cr, 11, 16);
  Trazo(cr, {220, 250, 255}, 2.2);
}

void SimboloBomba(cairo_t* cr) {
  Circulo(cr, 22, 28, 15);
  Relleno(cr, {50, 50, 64});
  cairo_rectangle(cr, 27, 9, 8, 7);
  Relleno(cr, {110, 110, 124}, 1.5);
  cairo_move_to(cr, 31, 9);
  cairo_curve_to(cr, 32, 4, 37, 5, 38, 3);
  Trazo(cr, {170, 130, 80}, 2);
  // The spark is a six-pointed star at the fuse's tip, (38, 3).
  Estrella(cr, 39, 4, 5, 2, 6);
  Relleno(cr, {255, 190, 50}, 1);
  Elipse(cr, 16, 22, 4, 3);
  Fuente(cr, {130, 130, 150});
  cairo_fill(cr);
}

}  // namespace

std::vector<Superficie> IconosObjetos() {
  std::vector<Superficie> cuadros;
  // Each good gets a fresh 32 × 32 surface and context, with round joins and caps set before
  // drawing. The result keeps Dibujos' order, so frame n is good n.
  for (const auto& dibujo : Dibujos()) {
    Superficie s = NuevaArgb(32, 32);
    Contexto c = Dibujar(s.get());
    cairo_set_line_join(c.get(), CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(c.get(), CAIRO_LINE_CAP_ROUND);
    dibujo(c.get());
    // The context is released before the surface is handed to Umbralizar.
    c.reset();
    cuadros.push_back(Umbralizar(s.get()));
  }
  return cuadros;
}

std::vector<Superficie> SimbolosRodillo() {
  // This array is the frame order of "TiendaTragaperrasItems": fish, heart, star, bell, diamond,
  // bomb.
  const std::function<void(cairo_t*)> dibujos[6] = {SimboloPez,      SimboloCorazon, SimboloEstrella,
                                                    SimboloCampana, SimboloDiamante, SimboloBomba};
  std::vector<Superficie> cuadros;
  for (const auto& dibujo : dibujos) {
    Superficie s = NuevaArgb(48, 48);
    Contexto c = Dibujar(s.get());
    cairo_set_line_join(c.get(), CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(c.get(), CAIRO_LINE_CAP_ROUND);
    dibujo(c.get());
    c.reset();
    cuadros.push_back(Umbralizar(s.get()));
  }
  return cuadros;
}

// ---- Shapes shared with the shop's pictures

void Relleno(cairo_t* cr, Color c, double grosor) {
  Fuente(cr, c);
  // fill_preserve keeps the path for the outline. The stroke then uses it up, so each call starts
  // a new shape. The outline straddles the edge, so half of its width lies outside the fill.
  cairo_fill_preserve(cr);
  Fuente(cr, Oscurecer(c, 0.55));
  // This width stays set after the call. Code that calls cairo_stroke directly must set its own
  // width.
  cairo_set_line_width(cr, grosor);
  cairo_stroke(cr);
}

void Trazo(cairo_t* cr, Color c, double grosor) {
  Fuente(cr, c);
  cairo_set_line_width(cr, grosor);
  cairo_stroke(cr);
}

void Circulo(cairo_t* cr, double x, double y, double r) {
  // The new sub-path stops cairo_arc from drawing a line from the current point. This lets several
  // circles share one path and one fill.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
}

void Elipse(cairo_t* cr, double x, double y, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // The unit circle is stretched to radii rx and ry. Restoring the matrix afterwards keeps the
  // path where it was drawn but stops later strokes from being squashed. For example, Elipse(14,
  // 23, 9, 6) spans x 5 to 23 and y 17 to 29.
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

void RectanguloRedondeado(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  // The four quarter arcs run clockwise from the top right corner, and each arc adds the straight
  // side leading to it. The radius should not exceed half of w or h.
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void Estrella(cairo_t* cr, double x, double y, double r, double rInterior, int puntas) {
  for (int i = 0; i < 2 * puntas; ++i) {
    // The points alternate between radius r and rInterior, one step of π/puntas apart. The first
    // is at −π/2, so a tip always points up. With puntas = 4, the tips point up, right, down and
    // left.
    const double a = -M_PI / 2 + M_PI * i / puntas, rr = i % 2 ? rInterior : r;
    if (i == 0)
      cairo_move_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
    else
      cairo_line_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
  }
  cairo_close_path(cr);
}

void Cruz(cairo_t* cr, double x, double y, double brazo, double grueso) {
  // The plus is a twelve-corner outline. Its arms reach brazo from the centre and are grueso wide.
  // For example, Cruz(25, 24, 6.5, 2.6) gives g = 1.3.
  const double g = grueso / 2;
  cairo_move_to(cr, x - g, y - brazo);
  cairo_line_to(cr, x + g, y - brazo);
  cairo_line_to(cr, x + g, y - g);
  cairo_line_to(cr, x + brazo, y - g);
  cairo_line_to(cr, x + brazo, y + g);
  cairo_line_to(cr, x + g, y + g);
  cairo_line_to(cr, x + g, y + brazo);
  cairo_line_to(cr, x - g, y + brazo);
  cairo_line_to(cr, x - g, y + g);
  cairo_line_to(cr, x - brazo, y + g);
  cairo_line_to(cr, x - brazo, y - g);
  cairo_line_to(cr, x - g, y - g);
  cairo_close_path(cr);
}

void Flecha(cairo_t* cr, double x, double y, double angulo, double largo, Color c) {
  // A filled head at (x, y) pointing at `angulo`, with a shaft of `largo` behind it.
  const double dx = std::cos(angulo), dy = std::sin(angulo);
  // A shaft is drawn only when it is longer than 6. It runs from largo behind the point to 4
  // behind it, under the head's base.
  if (largo > 6) {
    cairo_move_to(cr, x - dx * largo, y - dy * largo);
    cairo_line_to(cr, x - dx * 4, y - dy * 4);
    Trazo(cr, c, 3);
  }
  // The tip lies 3 ahead of (x, y) along the direction, and the base lies 4 behind, spread ±4.5
  // along the perpendicular (−dy, dx). With angle 0 this gives a tip at (x + 3, y) and corners at
  // (x − 4, y ± 4.5).
  cairo_move_to(cr, x + dx * 3, y + dy * 3);
  cairo_line_to(cr, x - dx * 4 - dy * 4.5, y - dy * 4 + dx * 4.5);
  cairo_line_to(cr, x - dx * 4 + dy * 4.5, y - dy * 4 - dx * 4.5);
  cairo_close_path(cr);
  Relleno(cr, c, 1.2);
}

void Escudo(cairo_t* cr) {
  // The coordinates are fixed, covering x 21 to 31 and y 18 to 31, so the shield fits only the
  // lower right of a 32 × 32 icon.
  cairo_move_to(cr, 21, 18);
  cairo_line_to(cr, 31, 18);
  cairo_line_to(cr, 31, 24);
  cairo_curve_to(cr, 31, 28, 27, 30, 26, 31);
  cairo_curve_to(cr, 25, 30, 21, 28, 21, 24);
  cairo_close_path(cr);
  Relleno(cr, kEscudo, 1.4);
  cairo_move_to(cr, 23.5, 21);
  cairo_line_to(cr, 23.5, 24.5);
  Trazo(cr, {200, 225, 255}, 1.4);
}

void Pips(cairo_t* cr) {
  for (int i = 0; i < 3; ++i) {
    // The three dots sit at x = 21.5, 26 and 30.5 on y = 3, each filled and outlined on its own.
    Circulo(cr, 21.5 + 4.5 * i, 3, 2.1);
    Relleno(cr, kOro, 1);
  }
}

void Muelle(cairo_t* cr, double x, double yBase, double alto) {
  // A coil standing on a plate, with a plate on top.
  const int vueltas = 3;
  cairo_move_to(cr, x - 6, yBase - 2);
  for (int i = 0; i < vueltas; ++i) {
    // Each of the three turns rises paso = (alto − 4)/3. For SaltoLargo, alto 16 gives paso 4, and
    // the coil runs from y = 26 up to y = 14. That matches the bottom edge of the top plate, drawn
    // at y = 11 to 14.
    const double y0 = yBase - 2 - (alto - 4) * i / vueltas, paso = (alto - 4) / vueltas;
    cairo_line_to(cr, x + 6, y0 - paso * 0.5);
    cairo_line_to(cr, x - 6, y0 - paso);
  }
  Fuente(cr, {70, 70, 84});
  cairo_set_line_width(cr, 4);
  // The coil is stroked 4 wide in a dark grey and then 2 wide in a light grey on the same path,
  // which gives an outlined wire.
  cairo_stroke_preserve(cr);
  Trazo(cr, {210, 214, 224}, 2);
  // The plates are drawn after the coil so they cover its two ends.
  cairo_rectangle(cr, x - 8, yBase - 2, 16, 3);
  Relleno(cr, {200, 60, 60}, 1.2);
  cairo_rectangle(cr, x - 7, yBase - alto - 1, 14, 3);
  Relleno(cr, {200, 60, 60}, 1.2);
}

void Campanita(cairo_t* cr, double x, double y, double k) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, k, k);
  cairo_move_to(cr, -11, 8);
  cairo_curve_to(cr, -9, 5, -8, 1, -8, -3);
  cairo_curve_to(cr, -8, -9, -4, -12, 0, -12);
  cairo_curve_to(cr, 4, -12, 8, -9, 8, -3);
  cairo_curve_to(cr, 8, 1, 9, 5, 11, 8);
  cairo_close_path(cr);
  // The path is built under the scale, but restoring first means Relleno's 2-pixel outline is not
  // scaled by k. Cairo keeps the path where it was drawn.
  cairo_restore(cr);
  Relleno(cr, kOro);
  // The clapper and the knob are placed by multiplying by k directly. For example, at k = 1.45 the
  // clapper is at y + 14.5 with radius 4.35.
  Circulo(cr, x, y + 10 * k, 3 * k);
  Relleno(cr, {220, 150, 40}, 1.2);
  Circulo(cr, x, y - 13 * k, 2 * k);
  Relleno(cr, {220, 150, 40}, 1.2);
  Elipse(cr, x - 4 * k, y - 5 * k, 1.6 * k, 3.5 * k);
  Fuente(cr, {255, 245, 190});
  cairo_fill(cr);
}

void Pez(cairo_t* cr, Color c) {
  // A fish facing right, centred on (0, 0), about 30 x 18.
  cairo_move_to(cr, 14, 0);
  // The body runs from the nose at x = 14 to x = −9. The tail triangle, from x = −8 to −15 and ±7
  // high, is a second sub-path filled and outlined with the body in one Relleno.
  cairo_curve_to(cr, 10, -9, -4, -10, -9, 0);
  cairo_curve_to(cr, -4, 10, 10, 9, 14, 0);
  cairo_close_path(cr);
  cairo_move_to(cr, -8, 0);
  cairo_line_to(cr, -15, -7);
  cairo_line_to(cr, -15, 7);
  cairo_close_path(cr);
  Relleno(cr, c, 1.8);
  cairo_move_to(cr, 1, -6);
  cairo_curve_to(cr, 3, -2, 3, 2, 1, 6);
  // The gill curve is darker than the body and the highlight ellipse lighter, both derived from
  // the same colour c.
  Trazo(cr, Oscurecer(c, 0.35), 1.2);
  Elipse(cr, 3, -4, 4, 1.6);
  Fuente(cr, Aclarar(c, 0.5));
  cairo_fill(cr);
  Circulo(cr, 8.5, -1.5, 1.8);
  Fuente(cr, {255, 255, 255});
  cairo_fill(cr);
  // The pupil is shifted 0.5 forward inside the white of the eye, so the fish looks ahead.
  Circulo(cr, 9, -1.5, 0.9);
  Fuente(cr, {20, 20, 30});
  cairo_fill(cr);
}

}  // namespace tienda_arte
