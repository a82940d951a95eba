// The shop's pictures: the room "TiendaFondo" and the slot machine screen
// "TiendaTragaperras" (both 440 x 400, drawn 8 pixels left of the screen's
// shop corner L, T, so a place at L + x, T + y is pixel x + 8, y here), the
// seller "TiendaVendedor" (a walrus; frame = price factor: 0 the gift-giver in
// a red cap and beard, 1 the friendly seller, 2 the impatient one), the fish
// "TiendaPez", the small slot machine "TiendaMiniTragaperras", the cursors
// "TiendaCursor1" (an arrow under a place) and "TiendaCursor2" (a frame round
// a good), the reel symbols and the goods' icons "Objetos".
//
// The texts the game writes over the pictures are light letters with a dark
// outline, so every place that gets text is a dark board.
#include "tools/contenido/Familias.h"
#include "tools/contenido/Tienda.h"

#include <cmath>
#include <vector>

using namespace lienzo;
using namespace tienda_arte;

namespace {

constexpr int kAncho = 440, kAlto = 400;
// Screen offsets (from L, T) to picture pixels.
constexpr double X(double x) { return x + 8; }

void Degradado(cairo_t* cr, double y0, double y1, Color a, Color b) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(g, 0, a.r / 255.0, a.g / 255.0, a.b / 255.0);
  cairo_pattern_add_color_stop_rgb(g, 1, b.r / 255.0, b.g / 255.0, b.b / 255.0);
  cairo_set_source(cr, g);
  cairo_pattern_destroy(g);
}

// A dark board for text, with a light rim.
void Pizarra(cairo_t* cr, double x, double y, double w, double h, Color fondo = {34, 46, 52}) {
  RectanguloRedondeado(cr, x, y, w, h, 6);
  Fuente(cr, fondo);
  cairo_fill_preserve(cr);
  Fuente(cr, {150, 110, 70});
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  RectanguloRedondeado(cr, x + 3, y + 3, w - 6, h - 6, 4);
  Fuente(cr, Aclarar(fondo, 0.12));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// The room common to both screens: the panel with a wooden frame, the wall,
// the floor and the fish-count plate.
void Habitacion(cairo_t* cr, Color pared1, Color pared2) {
  RectanguloRedondeado(cr, 1, 1, kAncho - 2, kAlto - 2, 18);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  Degradado(cr, 0, 300, pared1, pared2);
  cairo_fill(cr);
  // Wallpaper stripes.
  Fuente(cr, Aclarar(pared1, 0.08));
  for (int x = 10; x < kAncho; x += 28) {
    cairo_rectangle(cr, x, 0, 10, 300);
    cairo_fill(cr);
  }
  // Floor: checked tiles, lighter at the back.
  Degradado(cr, 300, kAlto, {196, 150, 104}, {150, 104, 66});
  cairo_rectangle(cr, 0, 300, kAncho, kAlto - 300);
  cairo_fill(cr);
  Fuente(cr, {120, 82, 52}, 0.35);
  for (int fila = 0; fila < 4; ++fila)
    for (int col = 0; col < 16; ++col)
      if ((fila + col) % 2 == 0) {
        cairo_rectangle(cr, col * 28 - fila * 6, 302 + fila * 25, 28, 25);
        cairo_fill(cr);
      }
  // Skirting board.
  cairo_rectangle(cr, 0, 294, kAncho, 8);
  Relleno(cr, {120, 80, 48}, 1.5);
  cairo_restore(cr);
  // The frame.
  RectanguloRedondeado(cr, 4, 4, kAncho - 8, kAlto - 8, 16);
  Fuente(cr, {112, 70, 38});
  cairo_set_line_width(cr, 7);
  cairo_stroke(cr);
  RectanguloRedondeado(cr, 2, 2, kAncho - 4, kAlto - 4, 17);
  Fuente(cr, {66, 38, 20});
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Fish count plate (the fish at +8, +11; three digits at +62 .. +98, +16).
  Pizarra(cr, 10, 6, 104, 34, {40, 52, 70});
}

// A potted plant standing on the floor at (x, y).
void Planta(cairo_t* cr, double x, double y) {
  for (int i = 0; i < 5; ++i) {
    const double a = M_PI * (1.15 + 0.175 * i);
    cairo_move_to(cr, x, y - 20);
    cairo_curve_to(cr, x + 14 * std::cos(a), y - 20 + 14 * std::sin(a), x + 26 * std::cos(a), y - 20 + 22 * std::sin(a),
                   x + 30 * std::cos(a + 0.15), y - 20 + 30 * std::sin(a + 0.15));
    cairo_curve_to(cr, x + 20 * std::cos(a + 0.3), y - 20 + 18 * std::sin(a + 0.3), x + 8 * std::cos(a + 0.3),
                   y - 20 + 6 * std::sin(a + 0.3), x, y - 20);
    Relleno(cr, i % 2 ? Color{90, 170, 80} : Color{70, 150, 70}, 1.6);
  }
  cairo_move_to(cr, x - 13, y - 22);
  cairo_line_to(cr, x + 13, y - 22);
  cairo_line_to(cr, x + 10, y);
  cairo_line_to(cr, x - 10, y);
  cairo_close_path(cr);
  Relleno(cr, {200, 110, 60});
}

Superficie Fondo() {
  Superficie s = NuevaArgb(kAncho, kAlto);
  Contexto c = Dibujar(s.get());
  cairo_t* cr = c.get();
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  Habitacion(cr, {246, 214, 160}, {226, 180, 126});

  // Behind the seller: a window onto the meadow.
  RectanguloRedondeado(cr, X(10), 44, 110, 80, 6);
  Degradado(cr, 44, 124, {120, 190, 245}, {200, 235, 255});
  cairo_fill_preserve(cr);
  Fuente(cr, {120, 80, 48});
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  cairo_move_to(cr, X(10), 104);
  cairo_curve_to(cr, X(40), 92, X(80), 98, X(120), 100);
  cairo_line_to(cr, X(120), 122);
  cairo_line_to(cr, X(10), 122);
  cairo_close_path(cr);
  Fuente(cr, {110, 190, 90});
  cairo_fill(cr);

  // The seller's board: title at +162 .. +306, +25; three lines from +132, +60 .. +108.
  Pizarra(cr, X(124), 16, 300, 100);
  // Speech tail towards the seller.
  cairo_move_to(cr, X(124), 58);
  cairo_line_to(cr, X(110), 66);
  cairo_line_to(cr, X(124), 74);
  cairo_close_path(cr);
  Fuente(cr, {34, 46, 52});
  cairo_fill(cr);
  // The description strip (small letters at +23, +138).
  Pizarra(cr, X(8), 132, 420, 20, {40, 40, 56});

  // The cabinet with two shelves of goods: icons at +32 + 32 n, +173 and
  // +245; price tags on the shelf fronts at +209 and +281.
  RectanguloRedondeado(cr, X(20), 158, 346, 142, 6);
  Relleno(cr, {150, 96, 56}, 2);
  for (int fila = 0; fila < 2; ++fila) {
    const double y = 166 + 72 * fila;
    cairo_rectangle(cr, X(26), y, 334, 40);
    Fuente(cr, {96, 58, 32});
    cairo_fill(cr);
    // Shelf front, dark for the white prices.
    cairo_rectangle(cr, X(24), y + 40, 338, 20);
    Relleno(cr, {84, 50, 28}, 2);
    Fuente(cr, {170, 120, 70});
    cairo_rectangle(cr, X(24), y + 40, 338, 2);
    cairo_fill(cr);
  }

  // The little slot machine's place (at +12, +330) and the exit door
  // (cursor at +335, +365).
  Elipse(cr, X(32), 356, 30, 8);
  Fuente(cr, {120, 40, 40}, 1);
  cairo_fill(cr);
  RectanguloRedondeado(cr, X(322), 300, 68, 60, 4);
  Relleno(cr, {90, 60, 40});
  RectanguloRedondeado(cr, X(328), 306, 56, 54, 3);
  Relleno(cr, {60, 110, 60});
  Circulo(cr, X(376), 334, 3);
  Relleno(cr, {240, 200, 90}, 1.2);
  // A green exit sign with an arrow on the door.
  RectanguloRedondeado(cr, X(332), 312, 48, 16, 4);
  Relleno(cr, {60, 180, 80});
  Flecha(cr, X(370), 320, 0, 20, {245, 250, 240});
  Planta(cr, X(100), 372);
  Planta(cr, X(292), 372);
  // A rug where the customer stands (+155, +310).
  Elipse(cr, X(195), 390, 56, 8);
  Fuente(cr, {180, 60, 60});
  cairo_fill(cr);
  c.reset();
  return Umbralizar(s.get());
}

Superficie PantallaTragaperras() {
  Superficie s = NuevaArgb(kAncho, kAlto);
  Contexto c = Dibujar(s.get());
  cairo_t* cr = c.get();
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  Habitacion(cr, {120, 60, 110}, {70, 34, 80});
  // Marquee for the title (+102 .. +282, +50).
  Pizarra(cr, X(86), 40, 212, 34, {60, 20, 40});
  for (int i = 0; i < 15; ++i) {
    Circulo(cr, X(92) + i * 14.4, 40, 3);
    Relleno(cr, i % 2 ? Color{255, 220, 90} : Color{255, 130, 90}, 1.2);
  }
  // Text board on the left (+22 .. +200, +155 .. +236).
  Pizarra(cr, X(4), 146, 208, 98);

  // The machine: cabinet, dome light, reel window, lever, tray.
  const double mx = X(214), mw = 184;
  RectanguloRedondeado(cr, mx, 110, mw, 274, 14);
  Degradado(cr, 110, 384, {226, 60, 56}, {150, 28, 36});
  cairo_fill_preserve(cr);
  Fuente(cr, {90, 16, 24});
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_move_to(cr, mx + 30, 110);
  cairo_curve_to(cr, mx + 40, 70, mw + mx - 40, 70, mx + mw - 30, 110);
  cairo_close_path(cr);
  Relleno(cr, {250, 200, 70});
  Circulo(cr, mx + mw / 2, 94, 9);
  Relleno(cr, {255, 250, 200}, 1.5);
  // A fish badge on the cabinet front.
  Pizarra(cr, mx + 22, 136, mw - 44, 70, {60, 20, 40});
  cairo_save(cr);
  cairo_translate(cr, mx + mw / 2, 171);
  cairo_scale(cr, 1.6, 1.6);
  Pez(cr, {90, 160, 235});
  cairo_restore(cr);
  // Reel windows at +230, +281, +332 (+235, 48 x 48 each).
  RectanguloRedondeado(cr, X(224), 228, 164, 62, 6);
  Relleno(cr, {60, 40, 40}, 2);
  for (int i = 0; i < 3; ++i) {
    cairo_rectangle(cr, X(230 + 51 * i), 235, 48, 48);
    Degradado(cr, 235, 283, {255, 255, 250}, {214, 210, 200});
    cairo_fill(cr);
  }
  // Pay line.
  cairo_move_to(cr, X(226), 259);
  cairo_line_to(cr, X(232), 259);
  cairo_move_to(cr, X(380), 259);
  cairo_line_to(cr, X(386), 259);
  Trazo(cr, {255, 220, 90}, 3);
  // Buttons and the coin tray.
  for (int i = 0; i < 3; ++i) {
    Circulo(cr, X(258 + 51 * i), 310, 8);
    Relleno(cr, {255, 210, 80}, 1.8);
  }
  RectanguloRedondeado(cr, mx + 26, 340, mw - 52, 26, 6);
  Relleno(cr, {70, 50, 50});
  // The lever on the right side.
  cairo_move_to(cr, mx + mw + 2, 250);
  cairo_line_to(cr, mx + mw + 12, 250);
  cairo_line_to(cr, mx + mw + 12, 170);
  Trazo(cr, {190, 190, 200}, 4);
  Circulo(cr, mx + mw + 12, 164, 8);
  Relleno(cr, {230, 60, 60});
  // A rug where the player stands (+55, +310).
  Elipse(cr, X(95), 390, 56, 8);
  Fuente(cr, {200, 160, 60});
  cairo_fill(cr);
  c.reset();
  return Umbralizar(s.get());
}

// ---- The seller: a walrus behind the counter, 100 x 90.

void Vendedor(cairo_t* cr, int humor) {
  const Color piel{176, 120, 84}, hocico{220, 180, 140}, colmillo{250, 246, 230};
  // Body and apron.
  RectanguloRedondeado(cr, 14, 46, 72, 44, 20);
  Relleno(cr, piel);
  cairo_move_to(cr, 30, 56);
  cairo_line_to(cr, 70, 56);
  cairo_line_to(cr, 74, 90);
  cairo_line_to(cr, 26, 90);
  cairo_close_path(cr);
  Relleno(cr, humor == 0 ? Color{210, 40, 40} : Color{90, 160, 110});
  // Head.
  Elipse(cr, 50, 36, 28, 24);
  Relleno(cr, piel);
  Elipse(cr, 42, 28, 10, 6);
  Fuente(cr, Aclarar(piel, 0.25));
  cairo_fill(cr);
  // Hats.
  if (humor == 0) {
    cairo_move_to(cr, 26, 20);
    cairo_curve_to(cr, 34, 0, 64, -2, 80, 8);
    cairo_line_to(cr, 74, 22);
    cairo_close_path(cr);
    Relleno(cr, {210, 40, 40});
    RectanguloRedondeado(cr, 22, 16, 58, 9, 4);
    Relleno(cr, {250, 250, 250});
    Circulo(cr, 84, 10, 5);
    Relleno(cr, {250, 250, 250}, 1.5);
  } else {
    cairo_move_to(cr, 28, 18);
    cairo_curve_to(cr, 32, 2, 68, 2, 72, 18);
    cairo_close_path(cr);
    Relleno(cr, humor == 1 ? Color{60, 150, 90} : Color{90, 90, 110});
    cairo_rectangle(cr, 24, 16, 58, 5);
    Relleno(cr, humor == 1 ? Color{40, 110, 70} : Color{60, 60, 80}, 1.5);
  }
  // Eyes and brows.
  for (int lado : {-1, 1}) {
    const double ex = 50 + 11 * lado;
    Circulo(cr, ex, 30, 4.2);
    Relleno(cr, {255, 255, 255}, 1.5);
    Circulo(cr, ex + 0.8, 30.5, 2.2);
    Fuente(cr, {30, 24, 20});
    cairo_fill(cr);
    if (humor == 2) {
      // Angry brows slanting to the middle.
      cairo_move_to(cr, ex - 6 * lado, 21);
      cairo_line_to(cr, ex + 5 * lado, 25);
      Trazo(cr, {60, 30, 20}, 3);
    } else {
      cairo_move_to(cr, ex - 5, 23);
      cairo_curve_to(cr, ex - 2, 21, ex + 2, 21, ex + 5, 23);
      Trazo(cr, {90, 60, 40}, 2);
    }
  }
  // Muzzle, moustache, tusks.
  if (humor == 0) {
    // A white beard round the muzzle.
    cairo_move_to(cr, 26, 40);
    cairo_curve_to(cr, 28, 66, 40, 74, 50, 76);
    cairo_curve_to(cr, 60, 74, 72, 66, 74, 40);
    cairo_close_path(cr);
    Relleno(cr, {248, 248, 246});
  }
  Elipse(cr, 42, 44, 10, 8);
  Elipse(cr, 58, 44, 10, 8);
  Relleno(cr, hocico);
  Elipse(cr, 50, 38, 5, 3.5);
  Relleno(cr, {70, 40, 30}, 1.2);
  for (int lado : {-1, 1}) {
    cairo_move_to(cr, 50 + 4 * lado, 50);
    cairo_line_to(cr, 50 + 7 * lado, 66);
    cairo_line_to(cr, 50 + 10 * lado, 50);
    cairo_close_path(cr);
    Relleno(cr, colmillo, 1.5);
  }
  if (humor == 2) {
    // Red cheeks and a puff of steam.
    Fuente(cr, {230, 80, 70}, 1);
    Elipse(cr, 30, 42, 5, 3.5);
    Elipse(cr, 70, 42, 5, 3.5);
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
      Circulo(cr, 82 + 5 * i, 20 - 5 * i, 3.5 + i);
      Relleno(cr, {235, 235, 240}, 1.5);
    }
  }
  // The counter in front.
  cairo_rectangle(cr, 1, 74, 98, 15);
  Relleno(cr, {150, 100, 60});
  cairo_rectangle(cr, 1, 74, 98, 4);
  Relleno(cr, {190, 140, 90}, 1.2);
  if (humor == 2) {
    // A flipper drumming on the counter.
    Elipse(cr, 84, 72, 8, 4);
    Relleno(cr, piel, 1.5);
  }
}

Superficie CuadroVendedor(int humor) {
  Superficie s = NuevaArgb(100, 90);
  Contexto c = Dibujar(s.get());
  cairo_set_line_join(c.get(), CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(c.get(), CAIRO_LINE_CAP_ROUND);
  Vendedor(c.get(), humor);
  c.reset();
  return Umbralizar(s.get());
}

Superficie Pescado() {
  Superficie s = NuevaArgb(36, 24);
  Contexto c = Dibujar(s.get());
  cairo_translate(c.get(), 18, 12);
  cairo_scale(c.get(), 1.05, 1.05);
  Pez(c.get(), {250, 150, 60});
  c.reset();
  return Umbralizar(s.get());
}

Superficie MiniTragaperras() {
  Superficie s = NuevaArgb(40, 32);
  Contexto c = Dibujar(s.get());
  cairo_t* cr = c.get();
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  RectanguloRedondeado(cr, 3, 3, 28, 27, 5);
  Relleno(cr, {220, 56, 52});
  cairo_rectangle(cr, 7, 10, 20, 10);
  Relleno(cr, {250, 250, 245}, 1.5);
  const Color simbolos[3] = {{90, 150, 230}, {250, 200, 60}, {200, 110, 220}};
  for (int i = 0; i < 3; ++i) {
    Circulo(cr, 10.5 + 6.5 * i, 15, 2.3);
    Fuente(cr, simbolos[i]);
    cairo_fill(cr);
  }
  cairo_move_to(cr, 32, 20);
  cairo_line_to(cr, 35, 20);
  cairo_line_to(cr, 35, 8);
  Trazo(cr, {180, 180, 190}, 2);
  Circulo(cr, 35, 6, 3);
  Relleno(cr, {230, 60, 60}, 1.2);
  c.reset();
  return Umbralizar(s.get());
}

Superficie Cursor1() {
  // A yellow arrow pointing up at the place above it.
  Superficie s = NuevaArgb(40, 16);
  Contexto c = Dibujar(s.get());
  cairo_t* cr = c.get();
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_move_to(cr, 20, 2);
  cairo_line_to(cr, 32, 13);
  cairo_line_to(cr, 24, 13);
  cairo_line_to(cr, 20, 9);
  cairo_line_to(cr, 16, 13);
  cairo_line_to(cr, 8, 13);
  cairo_close_path(cr);
  Relleno(cr, {255, 220, 50});
  c.reset();
  return Umbralizar(s.get());
}

Superficie Cursor2() {
  // Four bright corners round a 32 x 32 icon at (5, 4).
  Superficie s = NuevaArgb(42, 42);
  Contexto c = Dibujar(s.get());
  cairo_t* cr = c.get();
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  const double x0 = 3, y0 = 2, x1 = 39, y1 = 38, l = 11;
  const double esquinas[4][6] = {{x0, y0 + l, x0, y0, x0 + l, y0},
                                 {x1 - l, y0, x1, y0, x1, y0 + l},
                                 {x1, y1 - l, x1, y1, x1 - l, y1},
                                 {x0 + l, y1, x0, y1, x0, y1 - l}};
  for (const auto& e : esquinas) {
    cairo_move_to(cr, e[0], e[1]);
    cairo_line_to(cr, e[2], e[3]);
    cairo_line_to(cr, e[4], e[5]);
  }
  Fuente(cr, {130, 80, 10});
  cairo_set_line_width(cr, 6);
  cairo_stroke_preserve(cr);
  Fuente(cr, {255, 226, 60});
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  c.reset();
  return Umbralizar(s.get());
}

}  // namespace

void GenerarTienda(TPaquete& paquete) {
  paquete.AgregarGrafico("TiendaFondo", Fondo().get());
  paquete.AgregarGrafico("TiendaTragaperras", PantallaTragaperras().get());
  paquete.AgregarGrafico("TiendaPez", Pescado().get());
  std::vector<Superficie> vendedores;
  for (int humor = 0; humor < 3; ++humor) vendedores.push_back(CuadroVendedor(humor));
  paquete.AgregarGrafico("TiendaVendedor", vendedores, 3);
  paquete.AgregarGrafico("TiendaMiniTragaperras", MiniTragaperras().get());
  paquete.AgregarGrafico("TiendaCursor1", Cursor1().get());
  paquete.AgregarGrafico("TiendaCursor2", Cursor2().get());
  paquete.AgregarGrafico("TiendaTragaperrasItems", SimbolosRodillo(), 6);
  paquete.AgregarGrafico("Objetos", IconosObjetos(), 10);
}
