// "DefSkinBrumo": the still picture the game shows on white while the stages
// are being updated. A misty road, the hero waiting on it, and stage cards
// flying in from a turning arrow ring. No words: it serves every language.
#include "tools/contenido/OSD.h"

#include "tools/contenido/Jugadores.h"

#include <cmath>

using namespace lienzo;

namespace osd {

namespace {

constexpr int W = 340, H = 220;

// A small stage card: a sky over a ground band of one theme, tilted.
void Tarjeta(cairo_t* cr, double cx, double cy, double giro, Color cielo, Color suelo, Color detalle) {
  const double w = 46, h = 34;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, giro);
  Redondeado(cr, -w / 2, -h / 2, w, h, 4);
  Fuente(cr, {255, 255, 255});
  cairo_fill_preserve(cr);
  Fuente(cr, {26, 48, 96});
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_rectangle(cr, -w / 2 + 4, -h / 2 + 4, w - 8, h - 8);
  cairo_save(cr);
  cairo_clip(cr);
  Fuente(cr, cielo);
  cairo_paint(cr);
  cairo_move_to(cr, -w / 2, 4);
  cairo_curve_to(cr, -8, -4, 6, 6, w / 2, -1);
  cairo_line_to(cr, w / 2, h / 2);
  cairo_line_to(cr, -w / 2, h / 2);
  cairo_close_path(cr);
  Fuente(cr, suelo);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_arc(cr, 9, -6, 4, 0, 2 * M_PI);
  Fuente(cr, detalle);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_restore(cr);
}

// Two arrows chasing each other round a ring: "being renewed".
void Anillo(cairo_t* cr, double cx, double cy, double r) {
  const Color oro{250, 196, 58};
  for (int i = 0; i < 2; ++i) {
    const double a0 = i * M_PI + 0.35, a1 = a0 + M_PI - 0.75;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, a0, a1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Fuente(cr, Oscurecer(oro, 0.5));
    cairo_set_line_width(cr, 11);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, a0, a1);
    Fuente(cr, oro);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    // The head, pointing along the ring.
    const double ax = cx + std::cos(a1) * r, ay = cy + std::sin(a1) * r;
    const double tx = -std::sin(a1), ty = std::cos(a1);   // direction of travel
    const double nx = std::cos(a1), ny = std::sin(a1);    // outwards
    cairo_move_to(cr, ax + tx * 12, ay + ty * 12);
    cairo_line_to(cr, ax + nx * 10 - tx * 2, ay + ny * 10 - ty * 2);
    cairo_line_to(cr, ax - nx * 10 - tx * 2, ay - ny * 10 - ty * 2);
    cairo_close_path(cr);
    Rellenar(cr, oro, 2, 0.5);
  }
}

}  // namespace

void AgregarEspera(TPaquete& paquete) {
  Superficie s = CuadroConClave(W, H, [](cairo_t* cr) {
    Redondeado(cr, 3, 3, W - 6, H - 6, 20);
    cairo_save(cr);
    cairo_clip(cr);
    // Misty sky, far hills, the road into the mist.
    cairo_rectangle(cr, 0, 0, W, H);
    Degradado(cr, 0, 120, {150, 190, 236}, {228, 236, 246});
    cairo_fill(cr);
    const double fy = 112, fx = 170;
    cairo_move_to(cr, 0, fy + 4);
    for (int x = 0; x <= W; x += 4) cairo_line_to(cr, x, fy - 14 - 10 * std::sin(x / 37.0) - 5 * std::sin(x / 13.0 + 1));
    cairo_line_to(cr, W, fy + 4);
    cairo_close_path(cr);
    Fuente(cr, {178, 206, 200});
    cairo_fill(cr);
    cairo_rectangle(cr, 0, fy, W, H - fy);
    Degradado(cr, fy, H, {176, 214, 170}, {92, 172, 72});
    cairo_fill(cr);
    cairo_move_to(cr, fx - 2, fy);
    cairo_line_to(cr, fx + 2, fy);
    cairo_line_to(cr, fx + 150, H);
    cairo_line_to(cr, fx - 150, H);
    cairo_close_path(cr);
    Degradado(cr, fy, H, {226, 208, 176}, {192, 146, 92});
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i) {
      const double t0 = 0.2 + i * 0.18, t1 = t0 + 0.08;
      auto y = [&](double t) { return fy + (H - fy) * t * t; };
      const double a0 = 1 + 5 * t0, a1 = 1 + 5 * t1;
      cairo_move_to(cr, fx - a0 / 2, y(t0));
      cairo_line_to(cr, fx + a0 / 2, y(t0));
      cairo_line_to(cr, fx + a1 / 2, y(t1));
      cairo_line_to(cr, fx - a1 / 2, y(t1));
      cairo_close_path(cr);
      Fuente(cr, {252, 244, 220});
      cairo_fill(cr);
    }
    // Banks of mist drifting over the horizon.
    for (int i = 0; i < 4; ++i) {
      Elipse(cr, 40 + i * 90, fy - 4 + (i % 2) * 8, 70, 9);
      Fuente(cr, {255, 255, 255}, 0.55);
      cairo_fill(cr);
    }
    // The ring and the cards flying from it along a dotted trail.
    Anillo(cr, 270, 52, 24);
    cairo_move_to(cr, 248, 78);
    cairo_curve_to(cr, 220, 120, 180, 70, 132, 104);
    Fuente(cr, {255, 255, 255});
    cairo_set_line_width(cr, 2.5);
    const double puntos[2] = {2, 6};
    cairo_set_dash(cr, puntos, 2, 0);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    Tarjeta(cr, 236, 104, 0.18, {130, 190, 250}, {104, 186, 80}, {255, 230, 120});   // meadow
    Tarjeta(cr, 190, 72, -0.12, {196, 220, 250}, {236, 244, 252}, {170, 150, 230});  // frost
    Tarjeta(cr, 60, 58, 0.1, {255, 190, 140}, {64, 200, 200}, {255, 140, 90});       // lagoon
    Tarjeta(cr, 112, 34, -0.2, {20, 36, 80}, {20, 110, 120}, {120, 255, 220});       // the deep
    // The hero, waiting on the road, waving at the cards.
    jugadores::TPoseFigura f;
    f.deFrente = true;
    f.brazo[1] = 2.7;
    f.brazo[0] = 0.35;
    f.bufanda = 1.2;
    f.boca = jugadores::TPoseFigura::Risa;
    f.ojos = jugadores::TPoseFigura::Felices;
    Elipse(cr, 150, 207, 30, 6);
    Fuente(cr, {150, 112, 72});
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, 150, 208);
    cairo_scale(cr, 1.15, 1.15);
    cairo_translate(cr, -jugadores::AnchoCuadro / 2.0, -(jugadores::LineaPies + 1.0));
    jugadores::DibujarFigura(cr, PaletaJugador(1), f);
    cairo_restore(cr);
    cairo_restore(cr);
    // The card's frame.
    Redondeado(cr, 3, 3, W - 6, H - 6, 20);
    Fuente(cr, {26, 48, 96});
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
  });
  paquete.AgregarGrafico("DefSkinBrumo", s.get());
}

}  // namespace osd
