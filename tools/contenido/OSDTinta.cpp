// The squid's ink over a blinded view: "OSDTinta", a glossy violet-black
// splat with droplets round it, 720 x 480 on the key colour, and
// "OSDTintaGota", one drip (frame 0 a slice of its trail, frame 1 the drop at
// its end). The game paints them over the black fill and lets the drips run
// down from the points of shell/Tinta.h, which lie on the splat's lower edge.
#include "tools/contenido/OSD.h"

#include "shell/Tinta.h"

#include <cmath>
#include <stdexcept>
#include <string>

using namespace lienzo;

namespace osd {

namespace {

// Ink: a deep violet body with a lighter sheen and white glints, so that it
// reads as wet ink on the black behind it.
constexpr Color kTinta{54, 30, 92};
constexpr Color kTintaBorde{104, 72, 164};
constexpr Color kBrillo{158, 126, 222};
constexpr Color kDestello{236, 230, 255};

constexpr double kCentroX = 360, kCentroY = 236;

// The splat's edge: an ellipse with lobes.
double Radio(double angulo, double rx, double ry) {
  const double c = std::cos(angulo), s = std::sin(angulo);
  const double base = rx * ry / std::sqrt(ry * ry * c * c + rx * rx * s * s);
  return base * (1 + 0.10 * std::sin(5 * angulo + 1.3) + 0.06 * std::sin(9 * angulo + 0.4) +
                 0.04 * std::sin(14 * angulo + 2.2));
}

void Mancha(cairo_t* cr, double escala) {
  const int pasos = 180;
  for (int i = 0; i <= pasos; ++i) {
    const double a = 2 * M_PI * i / pasos;
    const double r = Radio(a, 232 * escala, 168 * escala);
    const double x = kCentroX + r * std::cos(a), y = kCentroY + r * std::sin(a);
    if (i == 0) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

void Splat(TPaquete& paquete) {
  Superficie s = CuadroConClave(tinta::kAncho, tinta::kAlto, [](cairo_t* cr) {
    // Droplets thrown round the splat, some with a tail towards it.
    const double gotas[][3] = {{96, 150, 16},  {70, 250, 10}, {120, 380, 13}, {640, 140, 14}, {668, 262, 9},
                               {612, 392, 15}, {220, 70, 9},  {512, 80, 11},  {360, 60, 7},   {40, 330, 6},
                               {694, 350, 6},  {160, 96, 6},  {580, 450, 8},  {150, 452, 7}};
    for (const auto& g : gotas) {
      const double dx = kCentroX - g[0], dy = kCentroY - g[1], d = std::hypot(dx, dy);
      Elipse(cr, g[0], g[1], g[2], g[2]);
      cairo_move_to(cr, g[0] + dy / d * g[2] * 0.7, g[1] - dx / d * g[2] * 0.7);
      cairo_line_to(cr, g[0] + dx / d * g[2] * 2.4, g[1] + dy / d * g[2] * 2.4);
      cairo_line_to(cr, g[0] - dy / d * g[2] * 0.7, g[1] + dx / d * g[2] * 0.7);
      cairo_close_path(cr);
      Rellenar(cr, kTinta, 2, 0);
      Elipse(cr, g[0] - g[2] * 0.35, g[1] - g[2] * 0.4, g[2] * 0.28, g[2] * 0.2);
      Fuente(cr, kBrillo);
      cairo_fill(cr);
    }
    // Where each drip leaves the splat: a bulge of ink that the drip hangs from.
    for (const tinta::TGota& g : tinta::kGotas) {
      const double medio = g.Ancho / 2.0;
      cairo_move_to(cr, g.X - g.Ancho * 1.4, g.Y - 40);
      cairo_curve_to(cr, g.X - g.Ancho * 0.9, g.Y - 14, g.X - medio, g.Y - 6, g.X - medio, g.Y + 4);
      cairo_line_to(cr, g.X + medio, g.Y + 4);
      cairo_curve_to(cr, g.X + medio, g.Y - 6, g.X + g.Ancho * 0.9, g.Y - 14, g.X + g.Ancho * 1.4, g.Y - 40);
      cairo_close_path(cr);
      Fuente(cr, kTinta);
      cairo_fill(cr);
    }
    // The body, its lighter rim and the sheen of a wet surface.
    Mancha(cr, 1.0);
    Fuente(cr, kTinta);
    cairo_fill_preserve(cr);
    Fuente(cr, kTintaBorde);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_save(cr);
    Mancha(cr, 1.0);
    cairo_clip(cr);
    cairo_pattern_t* g =
        cairo_pattern_create_radial(kCentroX - 90, kCentroY - 80, 10, kCentroX - 60, kCentroY - 40, 230);
    cairo_pattern_add_color_stop_rgba(g, 0, kBrillo.r / 255.0, kBrillo.g / 255.0, kBrillo.b / 255.0, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1, kTinta.r / 255.0, kTinta.g / 255.0, kTinta.b / 255.0, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    // Curved highlights along the upper left, and glints.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    cairo_arc(cr, kCentroX + 10, kCentroY + 20, 190, M_PI * 1.08, M_PI * 1.36);
    Fuente(cr, kBrillo);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, kCentroX + 10, kCentroY + 20, 190, M_PI * 1.42, M_PI * 1.5);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    Elipse(cr, kCentroX - 150, kCentroY - 92, 15, 9, -0.6);
    Fuente(cr, kDestello);
    cairo_fill(cr);
    Elipse(cr, kCentroX - 120, kCentroY - 116, 6, 4, -0.6);
    cairo_fill(cr);
    Destello(cr, kCentroX + 120, kCentroY - 100, 10, kDestello);
  });
  // Every drip must hang from ink.
  const Mascara m = MascaraDe(s.get());
  for (const tinta::TGota& g : tinta::kGotas)
    for (int y = g.Y - 40; y <= g.Y; y += 4)
      if (!m.En(g.X, y))
        throw std::runtime_error("the ink's drip at " + std::to_string(g.X) + "," + std::to_string(g.Y) +
                                 " does not hang from the splat");
  paquete.AgregarGrafico("OSDTinta", s.get());
}

void Gota(TPaquete& paquete) {
  const int w = tinta::kAnchoGota;
  std::vector<Superficie> cuadros;
  // A slice of the trail: ink with a sheen down its left side.
  cuadros.push_back(CuadroConClave(w, tinta::kAltoCabeza, [&](cairo_t* cr) {
    cairo_rectangle(cr, 1, 0, w - 2, tinta::kAltoCabeza);
    Fuente(cr, kTinta);
    cairo_fill(cr);
    cairo_rectangle(cr, 3, 0, 3, tinta::kAltoCabeza);
    Fuente(cr, kBrillo);
    cairo_fill(cr);
    cairo_rectangle(cr, w - 2, 0, 1, tinta::kAltoCabeza);
    Fuente(cr, kTintaBorde);
    cairo_fill(cr);
  }));
  // The drop: round at the bottom, narrowing into the trail at the top.
  cuadros.push_back(CuadroConClave(w, tinta::kAltoCabeza, [&](cairo_t* cr) {
    const double r = w / 2.0 - 0.5, cy = tinta::kAltoCabeza - r - 1;
    cairo_move_to(cr, 1, 0);
    cairo_line_to(cr, w - 1, 0);
    cairo_curve_to(cr, w - 1, cy - r * 0.6, w / 2.0 + r, cy - r * 0.3, w / 2.0 + r, cy);
    cairo_arc(cr, w / 2.0, cy, r, 0, M_PI);
    cairo_curve_to(cr, w / 2.0 - r, cy - r * 0.3, 1, cy - r * 0.6, 1, 0);
    cairo_close_path(cr);
    Fuente(cr, kTinta);
    cairo_fill_preserve(cr);
    Fuente(cr, kTintaBorde);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    Elipse(cr, w / 2.0 - r * 0.4, cy - r * 0.3, r * 0.28, r * 0.4);
    Fuente(cr, kDestello);
    cairo_fill(cr);
  }));
  paquete.AgregarGrafico("OSDTintaGota", cuadros, 2);
}

}  // namespace

void AgregarTinta(TPaquete& paquete) {
  Splat(paquete);
  Gota(paquete);
}

}  // namespace osd
