// The browser window's two pictures, plain PNG files that the browser program
// (frelkin-web) reads:
//   "Graficos/Navegador/Cargando.png"  475 x 24, 12 pictures one under the
//        other: the loading strip, a row of fish lighting up in a wave
//   "Graficos/Navegador/Panel.png"      69 x 201: the red panel over a locked
//        page, an hourglass over a padlock
#include <cmath>

#include "tools/contenido/Lienzo.h"
#include "tools/contenido/Paquete.h"

using namespace lienzo;

namespace {

constexpr int kAnchoTira = 475, kAltoTira = 24, kCuadrosTira = 12;
constexpr int kAnchoPanel = 69, kAltoPanel = 201;
constexpr Color kPlata{192, 192, 192};
constexpr Color kAmarillo{255, 220, 60};
constexpr Color kRojo{200, 30, 30};

// A small fish facing right, centred on (cx, cy), lit from 0 (dim) to 1.
void Pez(cairo_t* cr, double cx, double cy, double luz) {
  const Color apagado{40, 70, 110};
  const Color cuerpo = Mezclar(apagado, kAmarillo, luz);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, 1.0, 0.62);
  cairo_arc(cr, 0, 0, 8, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_move_to(cr, cx - 6, cy);
  cairo_line_to(cr, cx - 13, cy - 5);
  cairo_line_to(cr, cx - 13, cy + 5);
  cairo_close_path(cr);
  Fuente(cr, cuerpo);
  cairo_fill_preserve(cr);
  Fuente(cr, Oscurecer(cuerpo, 0.45));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_arc(cr, cx + 4, cy - 1, 1.3, 0, 2 * M_PI);
  Fuente(cr, Oscurecer(cuerpo, 0.7));
  cairo_fill(cr);
}

std::string Tira() {
  Superficie s = NuevaRgb(kAnchoTira, kAltoTira * kCuadrosTira, {0, 0, 0});
  Contexto c = Dibujar(s.get());
  cairo_t* cr = c.get();
  const int peces = 16;
  const double paso = static_cast<double>(kAnchoTira - 20) / peces;
  for (int k = 0; k < kCuadrosTira; ++k) {
    const double y0 = k * kAltoTira;
    // A thin silver rail under the fish.
    cairo_rectangle(cr, 2, y0 + kAltoTira - 4, kAnchoTira - 4, 1.5);
    Fuente(cr, Oscurecer(kPlata, 0.4));
    cairo_fill(cr);
    // A wave of light runs from left to right and wraps round once a cycle.
    const double frente = static_cast<double>(k) / kCuadrosTira * peces;
    for (int i = 0; i < peces; ++i) {
      double d = frente - i;
      while (d < 0) d += peces;
      const double luz = std::max(0.0, 1.0 - d / 4.0);
      Pez(cr, 20 + i * paso + paso / 2, y0 + kAltoTira / 2.0 - 1, luz);
    }
  }
  c.reset();
  return Png(s.get());
}

std::string Panel() {
  Superficie s = NuevaRgb(kAnchoPanel, kAltoPanel, kRojo);
  Contexto c = Dibujar(s.get());
  cairo_t* cr = c.get();
  // Lit from the top left, with a darker outline.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, kAnchoPanel, kAltoPanel);
  const Color claro = Aclarar(kRojo, 0.2), oscuro = Oscurecer(kRojo, 0.25);
  cairo_pattern_add_color_stop_rgb(g, 0, claro.r / 255.0, claro.g / 255.0, claro.b / 255.0);
  cairo_pattern_add_color_stop_rgb(g, 1, oscuro.r / 255.0, oscuro.g / 255.0, oscuro.b / 255.0);
  cairo_rectangle(cr, 0, 0, kAnchoPanel, kAltoPanel);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_rectangle(cr, 1.5, 1.5, kAnchoPanel - 3, kAltoPanel - 3);
  Fuente(cr, Oscurecer(kRojo, 0.55));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);

  // The hourglass: two glass bulbs in a frame, sand running down.
  const double cx = kAnchoPanel / 2.0, arriba = 38, abajo = 112, medio = (arriba + abajo) / 2;
  cairo_move_to(cr, cx - 18, arriba);
  cairo_curve_to(cr, cx - 18, medio - 14, cx - 3, medio - 6, cx - 3, medio);
  cairo_curve_to(cr, cx - 3, medio + 6, cx - 18, medio + 14, cx - 18, abajo);
  cairo_line_to(cr, cx + 18, abajo);
  cairo_curve_to(cr, cx + 18, medio + 14, cx + 3, medio + 6, cx + 3, medio);
  cairo_curve_to(cr, cx + 3, medio - 6, cx + 18, medio - 14, cx + 18, arriba);
  cairo_close_path(cr);
  Fuente(cr, {250, 240, 235});
  cairo_fill_preserve(cr);
  Fuente(cr, Oscurecer(kRojo, 0.6));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Sand: what is left above, the heap below and the thread between.
  cairo_move_to(cr, cx - 11, medio - 14);
  cairo_line_to(cr, cx + 11, medio - 14);
  cairo_line_to(cr, cx + 2, medio - 2);
  cairo_line_to(cr, cx - 2, medio - 2);
  cairo_close_path(cr);
  Fuente(cr, kAmarillo);
  cairo_fill(cr);
  cairo_rectangle(cr, cx - 0.8, medio - 2, 1.6, 24);
  cairo_fill(cr);
  cairo_move_to(cr, cx - 16, abajo - 2);
  cairo_curve_to(cr, cx - 8, abajo - 16, cx + 8, abajo - 16, cx + 16, abajo - 2);
  cairo_close_path(cr);
  cairo_fill(cr);
  for (double y : {arriba - 6.0, abajo}) {
    cairo_rectangle(cr, cx - 24, y, 48, 6);
    Fuente(cr, {120, 70, 30});
    cairo_fill_preserve(cr);
    Fuente(cr, {70, 40, 15});
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }

  // The padlock under it.
  const double ly = 160;
  cairo_arc(cr, cx, ly - 8, 9, M_PI, 2 * M_PI);
  cairo_line_to(cr, cx + 9, ly);
  cairo_move_to(cr, cx - 9, ly);
  cairo_line_to(cr, cx - 9, ly - 8);
  Fuente(cr, kPlata);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  cairo_rectangle(cr, cx - 15, ly - 2, 30, 24);
  Fuente(cr, {230, 180, 50});
  cairo_fill_preserve(cr);
  Fuente(cr, {120, 80, 20});
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_arc(cr, cx, ly + 7, 3.5, 0, 2 * M_PI);
  cairo_move_to(cr, cx - 2, ly + 8);
  cairo_line_to(cr, cx + 2, ly + 8);
  cairo_line_to(cr, cx + 3, ly + 16);
  cairo_line_to(cr, cx - 3, ly + 16);
  cairo_close_path(cr);
  Fuente(cr, {60, 35, 10});
  cairo_fill(cr);
  c.reset();
  return Png(s.get());
}

}  // namespace

void GenerarNavegador(TPaquete& paquete) {
  paquete.Escribir("Graficos/Navegador/Cargando.png", Tira());
  paquete.Escribir("Graficos/Navegador/Panel.png", Panel());
}
