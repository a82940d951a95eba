// The art of the two ending skins, "Final1.skn" and "Final2.skn": the
// pictures they load by path from "Skins/Final1/" and "Skins/Final2/". The
// skins (content/skins/Final1.skn, Final2.skn) place them at the boxes
// written here; the stage winner is the game's own player picture, drawn by
// the skin player on the rock and on the podium.
//
// The first ending is a sunset at the end of the meadow: the sun sinks behind
// the frost mountains the journey leads to, night falls with twinkling stars
// and a shooting star, and a signpost points on.
// The second ending is a night feast on the lagoon: fireworks over the
// castle, a cheering crowd and the winner on a podium on the pier; then the
// credits roll over the dimmed feast.
#include "tools/contenido/OSD.h"

#include "tools/contenido/Frelkin.h"
#include "tools/contenido/Jugadores.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

using namespace lienzo;

namespace osd {

namespace {

// Every picture lands under "Skins/<carpeta>/<nombre>", so Escribir(paquete, "Final1", "sol.png",
// s) stores Png(s) at "Skins/Final1/sol.png", the path the ending skin loads it from.
void Escribir(TPaquete& paquete, const std::string& carpeta, const std::string& nombre, cairo_surface_t* s) {
  paquete.Escribir("Skins/" + carpeta + "/" + nombre, Png(s));
}

// A tiny pseudo-random sequence, so that every run draws the same stars.
struct TSemilla {
  // The generator's whole state; each call overwrites it, so two TSemilla built from the same seed
  // give the same sequence.
  uint32_t v;
  // One linear congruential step, with the modulo 2^32 coming from unsigned wraparound. It then
  // keeps the top 24 bits and divides by 2^24, giving a value in [0, 1). With seed 7, as the
  // flowers use, v becomes 1025555898, shifted 4006077, result about 0.2388.
  double Siguiente() {
    v = v * 1664525u + 1013904223u;
    return (v >> 8) / double(1u << 24);
  }
};

// Dots of light across a box: `n` stars, some with a small cross.
void Estrellas(cairo_t* cr, double x0, double y0, double w, double h, int n, uint32_t semilla) {
  TSemilla s{semilla};
  for (int i = 0; i < n; ++i) {
    // Three draws per star in a fixed order (x, y, brightness), so reordering them or changing n
    // moves every star drawn after.
    const double x = x0 + s.Siguiente() * w, y = y0 + s.Siguiente() * h, brillo = s.Siguiente();
    const Color c = Mezclar({150, 160, 210}, {255, 255, 240}, brillo);
    cairo_new_path(cr);
    // Brightness above 0.7 gives a 2 x 2 square, otherwise a single pixel; positions are floored
    // so each star starts on a whole pixel.
    cairo_rectangle(cr, std::floor(x), std::floor(y), brillo > 0.7 ? 2 : 1, brillo > 0.7 ? 2 : 1);
    Fuente(cr, c);
    cairo_fill(cr);
    // Only the brightest stars, above 0.93, also get a faint plus made of two 6-pixel bars
    // crossing the star.
    if (brillo > 0.93) {
      cairo_rectangle(cr, std::floor(x) - 2, std::floor(y) + 0.5, 6, 1);
      cairo_rectangle(cr, std::floor(x) + 0.5, std::floor(y) - 2, 1, 6);
      Fuente(cr, c, 0.7);
      cairo_fill(cr);
    }
  }
}

// A twinkle that grows, turns and fades, then rests (empty frames).
std::vector<Superficie> Titilar(int lado, double radioMax, Color c) {
  // Scale of the twinkle per frame: it peaks at frame 3 and falls back, and frames 7 to 11 are
  // zero, the rest before it repeats.
  const double radios[12] = {0.2, 0.45, 0.75, 1.0, 0.9, 0.6, 0.3, 0, 0, 0, 0, 0};
  std::vector<Superficie> cuadros;
  for (int i = 0; i < 12; ++i)
    cuadros.push_back(CuadroConClave(lado, lado, [&](cairo_t* cr) {
      const double r = radios[i] * radioMax;
      // Zero-radius frames return before drawing, leaving an empty keyed frame.
      if (r <= 0) return;
      cairo_translate(cr, lado / 2.0, lado / 2.0);
      // Each frame is turned 0.15 rad further than the last, so frame 3 is at 0.45.
      cairo_rotate(cr, i * 0.15);
      Destello(cr, 0, 0, r, c);
      cairo_new_path(cr);
      // The white core is at least 1 px even when r is small: frame 0 with radioMax 12 gives r 2.4
      // and a core of 1.
      cairo_arc(cr, 0, 0, std::max(1.0, r * 0.2), 0, 2 * M_PI);
      Fuente(cr, {255, 255, 255});
      cairo_fill(cr);
    }));
  return cuadros;
}

// =====================================================================================
// First ending: sunset at the end of the meadow.

void Atardecer(TPaquete& paquete) {
  Superficie s = CuadroOpaco(720, 480, {60, 40, 90}, [](cairo_t* cr) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 300);
    // Stops span y 0 to 300 only; cairo pads gradients by default, so everything below y 300 takes
    // the last, palest stop.
    cairo_pattern_add_color_stop_rgb(g, 0.0, 58 / 255.0, 44 / 255.0, 112 / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 0.45, 196 / 255.0, 92 / 255.0, 120 / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 0.75, 248 / 255.0, 150 / 255.0, 92 / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1.0, 255 / 255.0, 214 / 255.0, 130 / 255.0);
    cairo_rectangle(cr, 0, 0, 720, 480);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Stars only in the top 70 px, where the sky is darkest; seed 11 fixes their places.
    Estrellas(cr, 0, 0, 720, 70, 40, 11);
    // Long clouds lit from below by the setting sun.
    const struct {
      double x, y, w, h;
    } nubes[] = {{40, 96, 220, 14}, {120, 120, 160, 10}, {430, 74, 250, 16}, {520, 104, 150, 9}, {250, 150, 200, 8}};
    for (const auto& n : nubes) {
      // Each cloud is a dark ellipse filling its box, then a smaller light one lower down. For
      // {40, 96, 220, 14} the box is centred at (150, 103) with radii 110 x 7, and the lit strip
      // at y 106.5 with radii 92.4 x 4.2.
      Elipse(cr, n.x + n.w / 2, n.y + n.h / 2, n.w / 2, n.h / 2);
      Fuente(cr, {150, 70, 120});
      cairo_fill(cr);
      Elipse(cr, n.x + n.w / 2, n.y + n.h * 0.75, n.w * 0.42, n.h * 0.3);
      Fuente(cr, {255, 180, 140});
      cairo_fill(cr);
    }
  });
  Escribir(paquete, "Final1", "atardecer.png", s.get());
}

void Sol(TPaquete& paquete) {
  const int L = 150;
  Superficie s = CuadroConClave(L, L, [](cairo_t* cr) {
    const double c = L / 2.0;
    const Color anillos[3] = {{255, 150, 110}, {255, 178, 112}, {255, 206, 120}};
    // Rings of radius 70, 61 and 52 are filled outermost first, so each smaller, lighter one
    // covers the middle of the last; the 44-radius disc then leaves the 52 ring as an 8-px band.
    for (int i = 0; i < 3; ++i) {
      cairo_new_path(cr);
      cairo_arc(cr, c, c, 70 - 9 * i, 0, 2 * M_PI);
      Fuente(cr, anillos[i]);
      cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, c, c, 44, 0, 2 * M_PI);
    Degradado(cr, c - 44, c + 44, {255, 246, 190}, {255, 178, 70});
    cairo_fill_preserve(cr);
    Fuente(cr, {236, 126, 52});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  });
  Escribir(paquete, "Final1", "sol.png", s.get());
}

// The night sky that slowly covers the sunset (drawn half transparent).
void Noche1(TPaquete& paquete) {
  Superficie s = CuadroOpaco(720, 300, {20, 22, 60}, [](cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 720, 300);
    Degradado(cr, 0, 300, {10, 12, 44}, {70, 44, 110});
    cairo_fill(cr);
    // 150 stars in the top 240 of the 300 rows, leaving the lowest band starless.
    Estrellas(cr, 0, 0, 720, 240, 150, 23);
  });
  Escribir(paquete, "Final1", "noche.png", s.get());
}

// The frost mountains far away, where the journey goes on.
Superficie Montes(TPaquete& paquete) {
  // Returned as well as written, because Sombra reads its pixels to build the night shadow.
  const int W = 720, H = 150;
  Superficie s = CuadroConClave(W, H, [](cairo_t* cr) {
    const struct {
      double x, alto, ancho;
    } picos[] = {{70, 84, 150}, {200, 120, 190}, {340, 96, 170}, {470, 134, 210}, {610, 104, 180}, {700, 70, 120}};
    for (const auto& p : picos) {
      // Every peak stands on y 148, 2 px above the picture's bottom; cima is its summit.
      const double base = H - 2, cima = base - p.alto;
      cairo_new_path(cr);
      cairo_move_to(cr, p.x - p.ancho / 2, base);
      // The summit is a small notch, 6 px either side and 4 px down, rather than a single point.
      cairo_line_to(cr, p.x - 6, cima + 4);
      cairo_line_to(cr, p.x, cima);
      cairo_line_to(cr, p.x + 6, cima + 4);
      cairo_line_to(cr, p.x + p.ancho / 2, base);
      cairo_close_path(cr);
      Degradado(cr, cima, base, {150, 132, 196}, {104, 92, 160});
      cairo_fill_preserve(cr);
      Fuente(cr, {72, 62, 118});
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      // Snow on the top, pink where the sun still reaches it.
      const double nieve = p.alto * 0.32;
      cairo_new_path(cr);
      cairo_move_to(cr, p.x, cima);
      cairo_line_to(cr, p.x + 6, cima + 4);
      // nieve * ancho / (2 * alto) moves the snow's edge out by the flank's slope so it lands near
      // the mountain's side. For {200, 120, 190} nieve is 38.4 and this point is at x 230.4, y
      // 66.4.
      cairo_line_to(cr, p.x + nieve * p.ancho / (2 * p.alto), cima + nieve);
      cairo_line_to(cr, p.x + 4, cima + nieve * 0.75);
      cairo_line_to(cr, p.x - 6, cima + nieve);
      cairo_line_to(cr, p.x - 10, cima + nieve * 0.7);
      cairo_line_to(cr, p.x - nieve * p.ancho / (2 * p.alto), cima + nieve);
      cairo_line_to(cr, p.x - 6, cima + 4);
      cairo_close_path(cr);
      Fuente(cr, {250, 226, 236});
      cairo_fill(cr);
    }
  });
  Escribir(paquete, "Final1", "montes.png", s.get());
  return s;
}

// The hills of the meadow in the dusk: the road winding away to the
// mountains, the winner's rock and a signpost.
constexpr int ColinaY = 230;     // screen y of the picture's top
constexpr double RocaX = 320;    // middle of the rock's top (screen)
constexpr double RocaY = 332;    // its top (screen): the winner's feet

Superficie Colina(TPaquete& paquete) {
  // H is 250, from ColinaY to the screen's bottom.
  const int W = 720, H = 480 - ColinaY;
  Superficie s = CuadroConClave(W, H, [](cairo_t* cr) {
    // Shifting up by ColinaY lets everything below be drawn in screen coordinates, y 230 to 480.
    cairo_translate(cr, 0, -ColinaY);
    auto loma = [&](double base, double alto, double fase, Color c, Color borde) {
      cairo_new_path(cr);
      // The outline starts at x -4 and y 484, outside the picture, so its stroke only shows along
      // the ridge.
      cairo_move_to(cr, -4, 484);
      for (int x = -4; x <= 724; x += 4) {
        const double t = x / 720.0;
        // The weights 0.5, 0.35 and 0.15 keep the factor within 0..1, so the ridge stays between
        // base - alto and base: loma(316, 24, ...) runs between y 292 and 316.
        cairo_line_to(cr, x, base - alto * (0.5 + 0.35 * std::sin(t * 6.0 + fase) + 0.15 * std::sin(t * 15 + fase)));
      }
      cairo_line_to(cr, 724, 484);
      cairo_close_path(cr);
      Fuente(cr, c);
      cairo_fill_preserve(cr);
      Fuente(cr, borde);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    };
    // Farther ridges first; each nearer one is filled over the one behind it.
    loma(316, 24, 0.4, {70, 96, 92}, {52, 70, 74});
    loma(350, 30, 2.1, {62, 112, 70}, {40, 80, 52});
    // Near grass in front.
    loma(420, 40, 4.0, {46, 104, 58}, {30, 70, 40});
    // Flowers closing for the night.
    TSemilla semilla{7};
    // Each flower uses two draws for x and y and a third for its colour. A skipped one uses only
    // two, which shifts the colours of the flowers after it.
    for (int i = 0; i < 26; ++i) {
      const double x = 20 + semilla.Siguiente() * 680, y = 430 + semilla.Siguiente() * 44;
      // Flowers in this box are dropped. It covers where the road passes, about x 456 to 625 near
      // y 447. Flowers lower down on the road are hidden when the road is filled after them.
      if (x > 420 && x < 650 && y < 450) continue;
      cairo_new_path(cr);
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x, y - 8);
      Fuente(cr, {40, 90, 44});
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      cairo_new_path(cr);
      cairo_arc(cr, x, y - 10, 3, 0, 2 * M_PI);
      Rellenar(cr, semilla.Siguiente() < 0.5 ? Color{250, 230, 240} : Color{255, 200, 90}, 1.2, 0.4);
    }
    // The road: from the bottom right it winds away to the foot of the
    // mountains, narrowing with the distance.
    {
      auto centro = [](double t) {
        const double u = 1 - t;
        // The centre line is a cubic Bézier from (570, 486), below the picture, at t 0 to (590,
        // 300) at t 1, with control points (470, 420) and (660, 360).
        return std::array<double, 2>{u * u * u * 570 + 3 * u * u * t * 470 + 3 * u * t * t * 660 + t * t * t * 590,
                                     u * u * u * 486 + 3 * u * u * t * 420 + 3 * u * t * t * 360 + t * t * t * 300};
      };
      // Half-width shrinks from 112 at t 0 to 2 at t 1. The exponent narrows it faster at first:
      // at t 0.5 it is about 46.7, not the 57 a straight taper would give.
      auto media = [](double t) { return 110 * std::pow(1 - t, 1.3) + 2; };
      auto borde = [&](double lado, double ancho) {
        for (int i = 0; i <= 40; ++i) {
          // The left side walks t from 0 to 1 and the right side from 1 back to 0, so the two
          // calls trace one closed outline. The first line_to after new_path acts as a move_to in
          // cairo.
          const double t = lado < 0 ? i / 40.0 : 1 - i / 40.0;
          const auto c = centro(t);
          cairo_line_to(cr, c[0] + lado * media(t) * ancho, c[1]);
        }
      };
      cairo_new_path(cr);
      borde(-1, 1);
      borde(1, 1);
      cairo_close_path(cr);
      Degradado(cr, 300, 480, {150, 112, 100}, {206, 150, 104});
      cairo_fill_preserve(cr);
      Fuente(cr, {104, 68, 58});
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      // Two wheel ruts.
      for (const double lado : {-1.0, 1.0}) {
        cairo_new_path(cr);
        // Ruts stop at t 34/40 = 0.85, before the road gets too narrow, and run at 0.45 of the
        // half-width on each side.
        for (int i = 0; i <= 34; ++i) {
          const double t = i / 40.0;
          const auto c = centro(t);
          cairo_line_to(cr, c[0] + lado * media(t) * 0.45, c[1]);
        }
        Fuente(cr, {176, 124, 88});
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
      }
    }
    // The rock the winner stands on: a flat top, lit from the sunset side.
    cairo_new_path(cr);
    // The rock's foot goes to y 486, past the picture's bottom edge.
    cairo_move_to(cr, RocaX - 70, 486);
    cairo_curve_to(cr, RocaX - 84, 420, RocaX - 72, 356, RocaX - 52, RocaY + 2);
    // The flat top: this curve ends at RocaY + 2 on both sides and passes y 330.25 in its middle,
    // so the winner placed at RocaY 332 stands on it.
    cairo_curve_to(cr, RocaX - 20, RocaY - 3, RocaX + 20, RocaY - 3, RocaX + 52, RocaY + 2);
    cairo_curve_to(cr, RocaX + 74, 356, RocaX + 86, 420, RocaX + 76, 486);
    cairo_close_path(cr);
    Degradado(cr, RocaY, 480, {150, 130, 140}, {90, 76, 96});
    cairo_fill_preserve(cr);
    Fuente(cr, {60, 48, 66});
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_new_path(cr);
    // A light rim down the right side, then a dark crack on the left.
    cairo_move_to(cr, RocaX + 30, RocaY + 6);
    cairo_curve_to(cr, RocaX + 56, RocaY + 20, RocaX + 66, 400, RocaX + 60, 450);
    Fuente(cr, {214, 170, 150});
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, RocaX - 30, RocaY + 30);
    cairo_line_to(cr, RocaX - 12, RocaY + 52);
    cairo_line_to(cr, RocaX - 20, RocaY + 80);
    Fuente(cr, {70, 58, 78});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The signpost: "onwards", towards the mountains.
    const double px = 468, py = 396;
    cairo_new_path(cr);
    cairo_rectangle(cr, px - 4, py - 70, 8, 72);
    Rellenar(cr, {128, 86, 54}, 2, 0.45);
    cairo_new_path(cr);
    cairo_move_to(cr, px - 30, py - 70);
    cairo_line_to(cr, px + 38, py - 76);
    cairo_line_to(cr, px + 54, py - 62);
    cairo_line_to(cr, px + 38, py - 50);
    cairo_line_to(cr, px - 30, py - 50);
    cairo_close_path(cr);
    Rellenar(cr, {196, 146, 90}, 2, 0.5);
    // A snowflake on the plank.
    cairo_save(cr);
    cairo_translate(cr, px + 10, py - 62);
    for (int i = 0; i < 3; ++i) {
      cairo_new_path(cr);
      cairo_move_to(cr, -7, 0);
      cairo_line_to(cr, 7, 0);
      Fuente(cr, {240, 250, 255});
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      cairo_rotate(cr, M_PI / 3);
    }
    cairo_restore(cr);
  });
  Escribir(paquete, "Final1", "colina.png", s.get());
  return s;
}

// Night falling on the land: the mountains' and the hills' shape in one dark
// colour, laid half transparent over them. Its top is the mountains' top.
constexpr int MontesY = 170;

void Sombra(TPaquete& paquete, cairo_surface_t* montes, cairo_surface_t* colina) {
  // H is 310, from MontesY to the bottom. Row y here is row y of montes (placed at 170) and row y
  // - 60 of colina (placed at 230).
  const int W = 720, H = 480 - MontesY;
  Superficie s = NuevaRgb(W, H, Clave);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // A pixel becomes shadow if either picture has something other than the key colour there.
      // Rows outside a picture count as empty, so y 100 reads montes row 100 and colina row 40,
      // while y 20 reads only montes.
      const bool monte = y < Alto(montes) && LeerPixel(montes, x, y) != Clave;
      const int yc = y + MontesY - ColinaY;
      const bool tierra = yc >= 0 && yc < Alto(colina) && LeerPixel(colina, x, yc) != Clave;
      if (monte || tierra) PonerPixel(s.get(), x, y, {16, 18, 52});
    }
  // This one corner is set back to the key colour after the loop, whatever the loop put there.
  PonerPixel(s.get(), 0, H - 1, Clave);
  Escribir(paquete, "Final1", "sombra.png", s.get());
}

void EstrellaFugaz(TPaquete& paquete) {
  const int W = 140, H = 60;
  Superficie s = CuadroConClave(W, H, [](cairo_t* cr) {
    // Head at the bottom left, tail up and to the right.
    const double hx = 14, hy = H - 14;
    // Four strokes fan out from the head. Their ends move 20 px left and 8 px down each time,
    // width drops 4, 3.3, 2.6, 1.9, and the colour shifts from warm white to blue.
    for (int i = 0; i < 4; ++i) {
      cairo_new_path(cr);
      cairo_move_to(cr, hx, hy);
      cairo_line_to(cr, W - 8 - 20 * i, 6 + 8 * i);
      Fuente(cr, Mezclar({255, 255, 230}, {150, 170, 255}, i / 3.0));
      cairo_set_line_width(cr, 4 - i * 0.7);
      cairo_stroke(cr);
    }
    Destello(cr, hx, hy, 11, {255, 250, 210});
  });
  Escribir(paquete, "Final1", "fugaz.png", s.get());
}

void Telon(TPaquete& paquete, const std::string& carpeta) {
  // Plain black with nothing drawn on it; written to both ending folders.
  Superficie s = CuadroOpaco(720, 480, {0, 0, 0}, [](cairo_t*) {});
  Escribir(paquete, carpeta, "telon.png", s.get());
}

// =====================================================================================
// Second ending: a night feast on the lagoon.

constexpr double Horizonte2 = 272;

void Castillo(cairo_t* cr, double x, double base) {
  const Color muro{40, 44, 92}, borde{22, 24, 56}, luz{255, 214, 110};
  auto torre = [&](double cx, double ancho, double alto) {
    cairo_new_path(cr);
    // Each tower is a block rising alto above base, a roof 0.9 of its width tall with 4 px eaves,
    // a 14 px pole and a flag.
    cairo_rectangle(cr, cx - ancho / 2, base - alto, ancho, alto);
    Rellenar(cr, muro, 2, 0.45);
    // The pointed roof and its flag.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - ancho / 2 - 4, base - alto);
    cairo_line_to(cr, cx, base - alto - ancho * 0.9);
    cairo_line_to(cr, cx + ancho / 2 + 4, base - alto);
    cairo_close_path(cr);
    Rellenar(cr, {110, 50, 96}, 2, 0.45);
    const double tope = base - alto - ancho * 0.9;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, tope);
    cairo_line_to(cr, cx, tope - 14);
    Fuente(cr, borde);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx + 1, tope - 14);
    cairo_line_to(cr, cx + 14, tope - 10);
    cairo_line_to(cr, cx + 1, tope - 6);
    cairo_close_path(cr);
    Fuente(cr, {250, 190, 60});
    cairo_fill(cr);
    // Lit windows.
    for (double wy = base - alto + 10; wy < base - 14; wy += 18) {
      cairo_new_path(cr);
      Redondeado(cr, cx - 3, wy, 6, 9, 3);
      Fuente(cr, luz);
      cairo_fill(cr);
    }
  };
  cairo_new_path(cr);
  cairo_rectangle(cr, x - 60, base - 40, 120, 40);
  Rellenar(cr, muro, 2, 0.45);
  // Six merlons, 12 wide and 22 apart, are added to one path and filled together, 8 px above the
  // wall.
  for (int i = 0; i < 6; ++i) {
    cairo_rectangle(cr, x - 60 + i * 22, base - 48, 12, 9);
  }
  Rellenar(cr, muro, 2, 0.45);
  cairo_new_path(cr);
  Redondeado(cr, x - 10, base - 24, 20, 24, 10);
  Fuente(cr, luz);
  cairo_fill(cr);
  // The centre tower is drawn last so it covers the side towers' inner parts.
  torre(x - 60, 26, 74);
  torre(x + 60, 26, 66);
  torre(x, 32, 104);
}

void Palmera(cairo_t* cr, double x, double base, double alto, double lado) {
  cairo_new_path(cr);
  cairo_move_to(cr, x, base);
  // lado mirrors the lean: -1 bends the trunk left, 1 right, and the crown sits 10 px across from
  // the foot.
  cairo_curve_to(cr, x + lado * 6, base - alto * 0.4, x + lado * 14, base - alto * 0.8, x + lado * 10, base - alto);
  Fuente(cr, {30, 34, 60});
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  const double hx = x + lado * 10, hy = base - alto;
  for (int i = 0; i < 6; ++i) {
    // Six fronds at angles from -π + 0.15 to 0.15 in steps of π/5, mostly across the upper half;
    // the +10 on each end makes them droop.
    const double a = -M_PI + i * M_PI / 5 + 0.15;
    cairo_new_path(cr);
    cairo_move_to(cr, hx, hy);
    cairo_curve_to(cr, hx + std::cos(a) * 18, hy + std::sin(a) * 18 - 8, hx + std::cos(a) * 30, hy + std::sin(a) * 24,
                   hx + std::cos(a) * 36, hy + std::sin(a) * 30 + 10);
    cairo_set_line_width(cr, 5);
    Fuente(cr, {34, 58, 70});
    cairo_stroke(cr);
  }
}

void NocheLaguna(TPaquete& paquete) {
  Superficie s = CuadroOpaco(720, 480, {20, 20, 60}, [](cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 720, Horizonte2);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, Horizonte2);
    cairo_pattern_add_color_stop_rgb(g, 0.0, 8 / 255.0, 10 / 255.0, 40 / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 0.7, 40 / 255.0, 30 / 255.0, 96 / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1.0, 96 / 255.0, 52 / 255.0, 120 / 255.0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Stars stop 40 px above the horizon.
    Estrellas(cr, 0, 0, 720, Horizonte2 - 40, 170, 91);
    // The moon, and a cloud across it.
    cairo_new_path(cr);
    cairo_arc(cr, 612, 74, 34, 0, 2 * M_PI);
    Rellenar(cr, {250, 246, 216}, 2, 0.25);
    for (const auto& k : {std::array<double, 3>{600, 64, 7}, {622, 86, 5}, {618, 60, 4}}) {
      cairo_new_path(cr);
      cairo_arc(cr, k[0], k[1], k[2], 0, 2 * M_PI);
      Fuente(cr, {226, 220, 190});
      cairo_fill(cr);
    }
    Elipse(cr, 640, 96, 44, 7);
    Fuente(cr, {70, 56, 120});
    cairo_fill(cr);
    // The lagoon.
    cairo_rectangle(cr, 0, Horizonte2, 720, 480 - Horizonte2);
    Degradado(cr, Horizonte2, 480, {36, 56, 120}, {12, 26, 70});
    cairo_fill(cr);
    // The moon's path on the water.
    TSemilla sem{5};
    for (int i = 0; i < 22; ++i) {
      // Each of the 22 stripes sits 8 px below the last, from y 278. It widens 2.2 px per row plus
      // up to 14 at random, and its centre wanders up to 8 px either side of the moon's x 612.
      // There are two draws per stripe, w then x.
      const double y = Horizonte2 + 6 + i * 8, w = 10 + i * 2.2 + sem.Siguiente() * 14;
      const double x = 612 - w / 2 + (sem.Siguiente() - 0.5) * 16;
      cairo_rectangle(cr, std::floor(x), std::floor(y), std::floor(w), 2);
      // The colour only gets 21/24 = 0.875 of the way to blue in the last stripe.
      Fuente(cr, Mezclar({250, 240, 200}, {80, 100, 170}, i / 24.0));
      cairo_fill(cr);
    }
    // Islands: the castle on the left, palms on the right.
    Elipse(cr, 200, Horizonte2 + 2, 150, 14);
    Rellenar(cr, {30, 40, 70}, 2, 0.4);
    Castillo(cr, 200, Horizonte2 - 4);
    Elipse(cr, 470, Horizonte2 + 2, 70, 9);
    Rellenar(cr, {30, 40, 70}, 2, 0.4);
    Palmera(cr, 450, Horizonte2 - 2, 58, -1);
    Palmera(cr, 490, Horizonte2 - 2, 46, 1);
    // The castle's lights on the water.
    for (int i = 0; i < 6; ++i) {
      // Six short strips, narrowing from 10 to 5 px and switching between three x offsets below
      // the castle.
      cairo_rectangle(cr, 190 + (i % 3) * 6 - 6, Horizonte2 + 18 + i * 7, 10 - i, 2);
      Fuente(cr, {200, 160, 90});
      cairo_fill(cr);
    }
  });
  Escribir(paquete, "Final2", "noche.png", s.get());
}

// A firework: a spark rises, bursts into a ring of sparks that droop and
// fade, then a rest. 16 frames of 180 x 180.
constexpr int LadoFuego = 180, CuadrosFuego = 16;

void Fuego(TPaquete& paquete, const std::string& nombre, Color color, Color segundo, int rayos) {
  std::vector<Superficie> cuadros;
  // Frames 0 to 2 show the rising spark, 3 to 12 the burst, and 13 to 15 stay empty as the rest.
  for (int f = 0; f < CuadrosFuego; ++f)
    cuadros.push_back(CuadroConClave(LadoFuego, LadoFuego, [&](cairo_t* cr) {
      const double c = LadoFuego / 2.0;
      if (f < 3) {
        // The rising spark with its trail.
        const double y = LadoFuego - 20 - (c - 20 + 20) * (f + 1) / 3.0;
        cairo_new_path(cr);
        cairo_move_to(cr, c, y);
        cairo_line_to(cr, c, y + 26);
        Fuente(cr, {255, 220, 160});
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        Destello(cr, c, y, 5, {255, 250, 220});
        return;
      }
      if (f >= 13) return;
      // t goes 0, 1/9, ..., 1 from frame 3 to frame 12.
      const double t = (f - 3) / 9.0;  // 0 .. 1 over the burst
      // Ease-out growth of the ring: 14 at t 0, 63.5 at t 0.5, 80 at t 1. Sparks sink by 18 t²,
      // 4.5 px at t 0.5.
      const double R = 14 + 66 * (1 - (1 - t) * (1 - t));
      const double caida = 18 * t * t;
      // The colour turns from white to the firework's colour over t 0 to 0.4, holds, then darkens
      // from t 0.6 to reach Oscurecer(color, 0.45) at t 1.
      const Color tono = Mezclar(Mezclar({255, 255, 240}, color, std::min(1.0, t * 2.5)), Oscurecer(color, 0.45),
                                 std::max(0.0, t - 0.6) / 0.4);
      for (int k = 0; k < rayos; ++k) {
        // Odd rays are turned 0.08 rad, reach only 0.78 of R and use the second colour, making an
        // inner ring between the main rays.
        const double a = 2 * M_PI * k / rayos + (k % 2) * 0.08;
        const double r = R * (k % 2 ? 0.78 : 1.0);
        const double x = c + std::cos(a) * r, y = c + std::sin(a) * r + caida;
        // Streaks from 0.55 r outwards show only while t is below 0.6. After that only the dots
        // remain, shrinking as 4(1 - t) but never below 1.2.
        if (t < 0.6) {
          cairo_new_path(cr);
          cairo_move_to(cr, c + std::cos(a) * r * 0.55, c + std::sin(a) * r * 0.55 + caida * 0.5);
          cairo_line_to(cr, x, y);
          Fuente(cr, k % 2 ? segundo : tono);
          cairo_set_line_width(cr, 2.2);
          cairo_stroke(cr);
        }
        cairo_new_path(cr);
        cairo_arc(cr, x, y, std::max(1.2, 4.0 * (1 - t)), 0, 2 * M_PI);
        Fuente(cr, k % 2 ? segundo : tono);
        cairo_fill(cr);
      }
      // A central flash during the start of the burst: radius 20 at t 0, down to 4 as t reaches
      // 0.3.
      if (t < 0.3) Destello(cr, c, c, 16 * (1 - t / 0.3) + 4, {255, 255, 230});
    }));
  Superficie hoja = Componer(cuadros, 4);
  Escribir(paquete, "Final2", nombre, hoja.get());
}

// The pier with lanterns on strings and the podium. Top at screen y 150.
constexpr int MuelleY = 150;
constexpr double PodioY = 372;  // top of the podium (screen): the winner's feet

void Muelle(TPaquete& paquete) {
  // H is 330; the translate below lets the pier be drawn in screen coordinates from y 150.
  const int W = 720, H = 480 - MuelleY;
  Superficie s = CuadroConClave(W, H, [](cairo_t* cr) {
    cairo_translate(cr, 0, -MuelleY);
    // Two poles and the lantern strings between them and the podium's arch.
    for (const double x : {60.0, 660.0}) {
      cairo_new_path(cr);
      cairo_rectangle(cr, x - 5, 176, 10, 250);
      Rellenar(cr, {110, 72, 48}, 2, 0.45);
      cairo_new_path(cr);
      cairo_arc(cr, x, 176, 8, 0, 2 * M_PI);
      Rellenar(cr, {250, 200, 80}, 2, 0.45);
    }
    const Color farol[4] = {{240, 70, 60}, {255, 200, 60}, {90, 210, 120}, {90, 170, 250}};
    for (int lado = 0; lado < 2; ++lado) {
      // Each string runs from a pole top (x 60 or 660, y 178) to x 360, y 196. It sags by comba ·
      // 4t(1 - t): at t 0.5 it hangs 46 px below the straight line, at y 233.
      const double x0 = lado == 0 ? 60 : 660, x1 = 360, y0 = 178, y1 = 196, comba = 46;
      auto punto = [&](double t, double& x, double& y) {
        x = x0 + (x1 - x0) * t;
        y = y0 + (y1 - y0) * t + comba * 4 * t * (1 - t);
      };
      cairo_new_path(cr);
      for (int i = 0; i <= 30; ++i) {
        double x, y;
        punto(i / 30.0, x, y);
        i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
      }
      Fuente(cr, {40, 30, 40});
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      // Seven lanterns at eighths of each string; (i + lado) % 4 shifts the colour cycle by one on
      // the right-hand string.
      for (int i = 1; i <= 7; ++i) {
        double x, y;
        punto(i / 8.0, x, y);
        const Color c = farol[(i + lado) % 4];
        cairo_new_path(cr);
        Redondeado(cr, x - 7, y + 2, 14, 18, 6);
        Rellenar(cr, c, 2, 0.5);
        cairo_new_path(cr);
        Redondeado(cr, x - 3, y + 5, 5, 8, 2);
        Fuente(cr, Aclarar(c, 0.6));
        cairo_fill(cr);
      }
    }
    // The deck: planks in perspective, posts in the water.
    cairo_new_path(cr);
    cairo_move_to(cr, 20, 412);
    cairo_line_to(cr, 700, 412);
    cairo_line_to(cr, 724, 484);
    cairo_line_to(cr, -4, 484);
    cairo_close_path(cr);
    Degradado(cr, 412, 480, {150, 104, 66}, {118, 78, 50});
    cairo_fill_preserve(cr);
    Fuente(cr, {70, 44, 30});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int i = 1; i < 6; ++i) {
      // Plank lines at 412 + 72·(i/6)^1.3 get farther apart towards the viewer. Their ends follow
      // the deck's slanting sides, from x 20 at y 412 to x -4 at 484.
      const double y = 412 + 72 * std::pow(i / 6.0, 1.3);
      cairo_new_path(cr);
      cairo_move_to(cr, 20 - 24 * (y - 412) / 72, y);
      cairo_line_to(cr, 700 + 24 * (y - 412) / 72, y);
      Fuente(cr, {96, 64, 42});
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
    }
    // The podium: three steps, the winner's in the middle.
    const struct {
      double x, w, arriba;
      const char* numero;
      Color color;
    } peldanos[3] = {{236, 90, PodioY + 22, "2", {200, 210, 226}},
                     {394, 90, PodioY + 34, "3", {214, 144, 90}},
                     {310, 100, PodioY, "1", {250, 204, 64}}};
    // The winner's step is last in the array, so it is drawn over the 16 px it shares with each
    // side step. Its top is PodioY, the second's 22 below and the third's 34 below, all reaching
    // down to y 430.
    for (const auto& p : peldanos) {
      cairo_new_path(cr);
      cairo_rectangle(cr, p.x, p.arriba, p.w, 430 - p.arriba);
      Degradado(cr, p.arriba, 430, Aclarar(p.color, 0.2), Oscurecer(p.color, 0.2));
      cairo_fill_preserve(cr);
      Fuente(cr, Oscurecer(p.color, 0.55));
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      cairo_new_path(cr);
      cairo_rectangle(cr, p.x, p.arriba, p.w, 6);
      Fuente(cr, Aclarar(p.color, 0.5));
      cairo_fill(cr);
      // The number's y is capped at 428, so on the two lower steps (tops 394 and 406) it sits at
      // 428 rather than 40 below the top.
      TextoTitulo(cr, p.numero, 26, 60, p.x + p.w / 2, std::min(428.0, p.arriba + 40), true);
      Fuente(cr, Oscurecer(p.color, 0.55));
      cairo_fill(cr);
    }
  });
  Escribir(paquete, "Final2", "muelle.png", s.get());
}

// The crowd cheering at both sides of the pier, arms up in turn (2 frames).
constexpr int GenteY = 360;

void Gente(TPaquete& paquete) {
  const int W = 720, H = 480 - GenteY;
  std::vector<Superficie> cuadros;
  for (int f = 0; f < 2; ++f)
    cuadros.push_back(CuadroConClave(W, H, [&](cairo_t* cr) {
      // Reseeding in each frame gives both frames the same people in the same places; only their
      // arms differ.
      TSemilla sem{31};
      const Color tonos[3] = {{34, 36, 74}, {44, 40, 86}, {28, 30, 62}};
      for (int k = 0; k < 16; ++k) {
        const bool izquierda = k < 8;
        // Two draws per person, x then height. The left group starts at x 14, about 29 apart; the
        // right group starts at 470, about 31 apart.
        const double x = izquierda ? 14 + k * 29 + sem.Siguiente() * 8 : 470 + (k - 8) * 31 + sem.Siguiente() * 8;
        // Feet at H + 6, below the picture's bottom, so heights of 70 to 98 put the head tops at y
        // 28 to 56.
        const double alto = 70 + sem.Siguiente() * 28, base = H + 6;
        const Color c = tonos[k % 3];
        const double cabeza = base - alto;
        // arriba flips between neighbours and between the two frames, so each person switches arms
        // from frame to frame.
        const bool arriba = (k + f) % 2 == 0;
        // Arms.
        for (int lado = -1; lado <= 1; lado += 2) {
          // With arriba the left arm is raised and the right lowered; otherwise the other way
          // round.
          const bool este = arriba ? lado < 0 : lado > 0;
          cairo_new_path(cr);
          cairo_move_to(cr, x + lado * 8, cabeza + 26);
          if (este) cairo_line_to(cr, x + lado * 18, cabeza - 4);
          else cairo_line_to(cr, x + lado * 20, cabeza + 40);
          Fuente(cr, c);
          cairo_set_line_width(cr, 7);
          cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
          cairo_stroke(cr);
        }
        // Body, round head and little round ears.
        Elipse(cr, x, cabeza + 50, 15, 32);
        Rellenar(cr, c, 2, 0.4);
        // Ears are drawn before the head so the head covers their inner halves.
        for (int lado = -1; lado <= 1; lado += 2) {
          cairo_new_path(cr);
          cairo_arc(cr, x + lado * 10, cabeza + 4, 5, 0, 2 * M_PI);
          Rellenar(cr, c, 2, 0.4);
        }
        cairo_new_path(cr);
        cairo_arc(cr, x, cabeza + 14, 13, 0, 2 * M_PI);
        Rellenar(cr, c, 2, 0.4);
        // A lantern light on the cheeks.
        cairo_new_path(cr);
        // The light goes on the cheek facing the middle of the pier: +6 for the left group, -6 for
        // the right.
        cairo_arc(cr, x + (izquierda ? 6 : -6), cabeza + 10, 3, 0, 2 * M_PI);
        Fuente(cr, {120, 100, 150});
        cairo_fill(cr);
      }
    }));
  Superficie hoja = Componer(cuadros, 1);
  Escribir(paquete, "Final2", "gente.png", hoja.get());
}

void Velo(TPaquete& paquete) {
  Superficie s = CuadroOpaco(720, 480, {8, 10, 34}, [](cairo_t*) {});
  Escribir(paquete, "Final2", "velo.png", s.get());
}

// The credits: one tall picture that rolls up the screen.
constexpr int AnchoCreditos = 560, AltoCreditos = 1240;

void Creditos(TPaquete& paquete) {
  Superficie s = CuadroConClave(AnchoCreditos, AltoCreditos, [](cairo_t* cr) {
    const double c = AnchoCreditos / 2.0;
    // y is the running baseline; every line and block moves it down.
    double y = 60;
    PalabraTitulo(cr, "Frelkin", 54, 300, c, y, true, 8);
    y += 58;
    PalabraTitulo(cr, "Zorurazer Online", 54, 520, c, y, true, 8);
    y += 70;
    auto linea = [&](const std::string& texto, double tamano, Color color, bool negrita) {
      cairo_set_font_face(cr, DejaVu(negrita ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf"));
      cairo_set_font_size(cr, tamano);
      cairo_text_extents_t ext;
      cairo_text_extents(cr, texto.c_str(), &ext);
      cairo_new_path(cr);
      // Centred by the text's advance, outlined 4 px dark, then filled.
      cairo_move_to(cr, c - ext.x_advance / 2, y);
      cairo_text_path(cr, texto.c_str());
      Fuente(cr, {10, 12, 36});
      cairo_set_line_width(cr, 4);
      cairo_stroke_preserve(cr);
      Fuente(cr, color);
      cairo_fill(cr);
      // The next baseline is 31.9 px lower after a size-22 title and 26.1 after a size-18 line.
      y += tamano * 1.45;
    };
    const Color oro{255, 210, 90}, blanco{240, 244, 255};
    auto bloque = [&](const std::string& titulo, std::initializer_list<const char*> lineas) {
      linea(titulo, 22, oro, true);
      for (const char* l : lineas) linea(l, 18, blanco, false);
      // A 34 px gap follows each block, so a block of n lines takes 65.9 + 26.1·n.
      y += 34;
    };
    bloque("THE RACERS", {});
    // The eight frelkins side by side, cheering.
    y -= 30;
    for (int j = 1; j <= 8; ++j) {
      cairo_save(cr);
      // j - 4.5 spaces the eight figures 64 apart around the centre: j 1 at c - 224, j 8 at c +
      // 224.
      cairo_translate(cr, c + (j - 4.5) * 64 - jugadores::AnchoCuadro / 2.0, y - 4);
      jugadores::TPoseFigura p;
      p.deFrente = true;
      p.brazo[0] = p.brazo[1] = 2.4;
      p.ojos = jugadores::TPoseFigura::Felices;
      p.boca = jugadores::TPoseFigura::Risa;
      p.bufandaArriba = 0.5;
      jugadores::DibujarFigura(cr, PaletaJugador(j), p);
      cairo_restore(cr);
    }
    // 126 px clears the row of figures.
    y += 126;
    bloque("GAME DESIGN AND CODE", {"the Frelkin Zorurazer Online team"});
    bloque("PICTURES", {"every one drawn by our own tools", "with cairo, shape by shape"});
    bloque("MUSIC AND SOUND", {"scores written for this game,", "played through FluidSynth", "and synthesised effects"});
    bloque("STAGES", {"twenty-four roads:", "the meadow, the frost, the lagoon", "and the deep"});
    bloque("LETTERS", {"the DejaVu fonts"});
    bloque("THANKS", {"to everyone who raced,", "jumped, swam and fished", "all the way here"});
    // With the present text, y ends near 1084.6, so the check passes with about 115 px to spare.
    // Longer credits throw here instead of being cut off.
    if (y + 40 > AltoCreditos) throw std::runtime_error("the credits do not fit their picture");
  });
  Escribir(paquete, "Final2", "creditos.png", s.get());
}

}  // namespace

void EscribirArteFinales(TPaquete& paquete) {
  Telon(paquete, "Final1");
  Atardecer(paquete);
  Sol(paquete);
  Noche1(paquete);
  {
    // montes and colina live only in this block, long enough for Sombra to read their pixels.
    Superficie montes = Montes(paquete);
    Superficie colina = Colina(paquete);
    Sombra(paquete, montes.get(), colina.get());
  }
  EstrellaFugaz(paquete);
  {
    // A sheet of 12 twinkle frames, 28 x 28 each, for the first ending's stars.
    Superficie hoja = Componer(Titilar(28, 12, {230, 236, 255}), 12);
    Escribir(paquete, "Final1", "estrella.png", hoja.get());
  }

  Telon(paquete, "Final2");
  NocheLaguna(paquete);
  // Three firework sheets that differ only in their two colours and ray counts: 20, 24 and 18.
  Fuego(paquete, "fuego_oro.png", {255, 190, 60}, {255, 240, 170}, 20);
  Fuego(paquete, "fuego_rosa.png", {255, 96, 170}, {255, 200, 230}, 24);
  Fuego(paquete, "fuego_verde.png", {90, 230, 160}, {180, 240, 255}, 18);
  Muelle(paquete);
  Gente(paquete);
  Velo(paquete);
  Creditos(paquete);
  {
    // A larger, golden twinkle, 40 x 40 with radius 17, for the feast.
    Superficie hoja = Componer(Titilar(40, 17, {255, 236, 140}), 12);
    Escribir(paquete, "Final2", "chispa.png", hoja.get());
  }
}

}  // namespace osd
