#include "tools/contenido/Frelkin.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace lienzo;

TPaletaFrelkin PaletaJugador(int jugador) {
  static const TPaletaFrelkin paletas[8] = {
      {{232, 158, 58}, {255, 230, 188}, {214, 52, 60}},    // amber, red scarf
      {{96, 176, 238}, {222, 242, 255}, {250, 204, 64}},   // sky blue, yellow scarf
      {{104, 190, 84}, {226, 246, 206}, {236, 112, 40}},   // leaf green, orange scarf
      {{240, 128, 168}, {255, 226, 236}, {120, 70, 190}},  // rose, violet scarf
      {{150, 104, 214}, {234, 220, 255}, {70, 200, 180}},  // violet, teal scarf
      {{238, 240, 246}, {255, 255, 255}, {40, 120, 220}},  // snow white, blue scarf
      {{82, 86, 98}, {176, 180, 192}, {240, 200, 60}},     // charcoal, yellow scarf
      {{250, 218, 66}, {255, 248, 210}, {40, 64, 150}},    // gold, navy scarf
  };
  return paletas[std::clamp(jugador, 1, 8) - 1];
}

namespace {

// Fills the current path and strokes it with a darker shade of the fill.
void Rellenar(cairo_t* cr, Color c, double grosor, double oscuro = 0.5) {
  Fuente(cr, c);
  cairo_fill_preserve(cr);
  Fuente(cr, Oscurecer(c, oscuro));
  cairo_set_line_width(cr, grosor);
  cairo_stroke(cr);
}

void Elipse(cairo_t* cr, double cx, double cy, double rx, double ry, double giro = 0.0) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, giro);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

// A limb: a rounded stroke from (x0, y0) to (x1, y1) of the given width,
// ringed by its outline.
void Miembro(cairo_t* cr, double x0, double y0, double x1, double y1, double ancho, Color c, double grosor) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  Fuente(cr, Oscurecer(c, 0.5));
  cairo_set_line_width(cr, ancho + 2 * grosor);
  cairo_stroke(cr);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  Fuente(cr, c);
  cairo_set_line_width(cr, ancho);
  cairo_stroke(cr);
}

// One fluttering scarf end from the knot towards the back.
void ColaBufanda(cairo_t* cr, double x, double y, double largo, double ancho, double fase, double caida) {
  const int n = 12;
  std::vector<std::pair<double, double>> arriba, abajo;
  for (int i = 0; i <= n; ++i) {
    const double t = double(i) / n;
    const double px = x - largo * t;
    const double py = y + caida * t * t + std::sin(fase + t * 5.0) * 3.5 * t;
    const double a = ancho * (1.0 - 0.35 * t) / 2;
    arriba.push_back({px, py - a});
    abajo.push_back({px, py + a});
  }
  cairo_move_to(cr, arriba[0].first, arriba[0].second);
  for (const auto& p : arriba) cairo_line_to(cr, p.first, p.second);
  // A notched end.
  const auto fin = arriba.back(), fin2 = abajo.back();
  cairo_line_to(cr, fin.first + 3, (fin.second + fin2.second) / 2);
  for (auto it = abajo.rbegin(); it != abajo.rend(); ++it) cairo_line_to(cr, it->first, it->second);
  cairo_close_path(cr);
}

}  // namespace

void DibujarFrelkin(cairo_t* cr, const TPaletaFrelkin& p, const TPoseFrelkin& pose, double grosorPixeles) {
  cairo_save(cr);
  // Outline widths are in device pixels whatever the scale.
  double gx = grosorPixeles, gy = 0;
  cairo_device_to_user_distance(cr, &gx, &gy);
  const double g = std::hypot(gx, gy);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);

  // Lean forward around the feet.
  cairo_translate(cr, 50, 98);
  cairo_rotate(cr, pose.inclinacion);
  cairo_translate(cr, -50, -98);

  const Color pelajeLejos = Oscurecer(p.pelaje, 0.18);
  const Color bufandaLejos = Oscurecer(p.bufanda, 0.2);
  const double z = std::clamp(pose.zancada, -1.0, 1.0);

  // Scarf ends, behind everything.
  ColaBufanda(cr, 46, 58, 34, 9, pose.ondaBufanda + 1.3, -6);
  Rellenar(cr, bufandaLejos, g);
  ColaBufanda(cr, 46, 60, 28, 9, pose.ondaBufanda, 2);
  Rellenar(cr, p.bufanda, g);

  // Tail: thick at the body, tapering back and up.
  cairo_move_to(cr, 36, 66);
  cairo_curve_to(cr, 24, 64, 14, 58, 6, 48);
  cairo_curve_to(cr, 4, 46, 2, 50, 4, 54);
  cairo_curve_to(cr, 10, 68, 22, 80, 36, 84);
  cairo_close_path(cr);
  Rellenar(cr, pelajeLejos, g);

  // Far leg and far arm.
  Miembro(cr, 44, 80, 44 - 12 * z, 93, 9, pelajeLejos, g);
  Elipse(cr, 44 - 12 * z + 1, 94.5, 6, 3.5);
  Rellenar(cr, pelajeLejos, g);
  Miembro(cr, 56, 64, 60 + 8 * z, 72, 6.5, pelajeLejos, g);

  // Body and belly.
  Elipse(cr, 46, 71, 19, 17, -0.25);
  Rellenar(cr, p.pelaje, g);
  Elipse(cr, 52, 74, 10, 12, -0.25);
  Fuente(cr, p.vientre);
  cairo_fill(cr);

  // Near leg.
  Miembro(cr, 50, 82, 50 + 13 * z, 93, 9.5, p.pelaje, g);
  Elipse(cr, 50 + 13 * z + 2, 94.5, 6.5, 3.5);
  Rellenar(cr, p.pelaje, g);

  // Head.
  Elipse(cr, 48, 20, 6, 6);  // ear
  Rellenar(cr, p.pelaje, g);
  Elipse(cr, 48, 20, 3, 3);
  Fuente(cr, Oscurecer(p.pelaje, 0.35));
  cairo_fill(cr);
  Elipse(cr, 62, 38, 24, 22);
  Rellenar(cr, p.pelaje, g);
  // Highlight from the top left.
  Elipse(cr, 54, 26, 9, 5, -0.5);
  Fuente(cr, Aclarar(p.pelaje, 0.35));
  cairo_fill(cr);
  // Muzzle and nose.
  Elipse(cr, 76, 47, 12, 9);
  Rellenar(cr, p.vientre, g, 0.45);
  Elipse(cr, 86, 42, 4.5, 3.2);
  Rellenar(cr, {60, 36, 40}, g, 0.4);
  Elipse(cr, 85, 41, 1.4, 0.9);
  Fuente(cr, {200, 170, 175});
  cairo_fill(cr);
  // Smile.
  cairo_move_to(cr, 72, 51);
  cairo_curve_to(cr, 75, 55, 80, 55, 83, 50);
  Fuente(cr, {70, 40, 40});
  cairo_set_line_width(cr, g * 0.8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  // Whiskers.
  cairo_set_line_width(cr, g * 0.5);
  Fuente(cr, Oscurecer(p.vientre, 0.45));
  cairo_move_to(cr, 80, 46);
  cairo_line_to(cr, 95, 44);
  cairo_move_to(cr, 80, 48);
  cairo_line_to(cr, 94, 50);
  cairo_stroke(cr);
  // Eye.
  if (pose.ojoCerrado) {
    cairo_move_to(cr, 62, 34);
    cairo_curve_to(cr, 65, 29, 72, 29, 75, 34);
    Fuente(cr, {30, 24, 36});
    cairo_set_line_width(cr, g * 1.2);
    cairo_stroke(cr);
  } else {
    Elipse(cr, 68, 32, 7, 9);
    Rellenar(cr, {255, 255, 255}, g * 0.8, 0.75);
    Elipse(cr, 70, 33, 4.5, 6.2);
    Fuente(cr, {30, 24, 36});
    cairo_fill(cr);
    Elipse(cr, 71.6, 30.2, 1.9, 2.2);
    Fuente(cr, {255, 255, 255});
    cairo_fill(cr);
  }
  // Cheek.
  Elipse(cr, 66, 47, 3.5, 2.2);
  Fuente(cr, Mezclar(p.pelaje, {255, 110, 130}, 0.55));
  cairo_fill(cr);

  // Scarf around the neck, over the head and body seam, with its knot.
  cairo_move_to(cr, 40, 54);
  cairo_curve_to(cr, 50, 60, 62, 62, 72, 58);
  cairo_line_to(cr, 71, 66);
  cairo_curve_to(cr, 60, 70, 48, 68, 38, 62);
  cairo_close_path(cr);
  Rellenar(cr, p.bufanda, g);
  cairo_move_to(cr, 44, 58);
  cairo_curve_to(cr, 54, 62, 62, 63, 70, 61);
  Fuente(cr, Aclarar(p.bufanda, 0.35));
  cairo_set_line_width(cr, g);
  cairo_stroke(cr);
  Elipse(cr, 44, 61, 5, 5);
  Rellenar(cr, p.bufanda, g);

  // Near arm, swinging against the near leg.
  Miembro(cr, 52, 68, 52 - 10 * z, 78, 7, p.pelaje, g);

  cairo_restore(cr);
}
