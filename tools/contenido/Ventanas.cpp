// The pictures of the game's windows, in the main image list:
//   "VentanaMarcada", "VentanaDesmarcada"      16 x 16  check boxes (options window)
//   "VentanaAnterior", "VentanaSiguiente"      30 x 90  page buttons (stage selection),
//   and their "...Pulsada" looks
//   "VentanaMinimizar", "VentanaMinimizarPulsada" 16 x 16 the hide button
//   "VentanaMascara"                          120 x 96 over a stage not allowed at this level
//   "VentanaPasada"                           120 x 96 over a stage completed in this game
// all on the magenta key. Also the flag pictures "Paises/*.gif"
// (VentanasBanderas.cpp), the Spanish and English language files
// (VentanasIdioma.cpp) and the browser window's pictures
// (VentanasNavegador.cpp).
#include "tools/contenido/Familias.h"
#include "tools/contenido/Lienzo.h"

#include <cmath>

using namespace lienzo;

// VentanasBanderas.cpp
void GenerarBanderas(TPaquete& paquete);
// VentanasIdioma.cpp
void GenerarIdiomaEspanol(TPaquete& paquete);
void CopiarIdiomaIngles(TPaquete& paquete);
// VentanasNavegador.cpp
void GenerarNavegador(TPaquete& paquete);

namespace {

// The windows' palette: black windows with silver outlines and yellow marks.
constexpr Color kPanel{40, 48, 66};
constexpr Color kPanelClaro{72, 86, 116};
constexpr Color kPlata{192, 192, 192};
constexpr Color kAmarillo{255, 220, 60};
constexpr Color kVerde{70, 190, 80};

void Redondeado(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// A rounded panel filled top-lit, with a 2-pixel darker outline.
void Panel(cairo_t* cr, double x, double y, double w, double h, double r, Color relleno, bool hundido) {
  Redondeado(cr, x + 1, y + 1, w - 2, h - 2, r);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
  const Color arriba = hundido ? Oscurecer(relleno, 0.25) : Aclarar(relleno, 0.25);
  const Color abajo = hundido ? relleno : Oscurecer(relleno, 0.25);
  cairo_pattern_add_color_stop_rgb(g, 0, arriba.r / 255.0, arriba.g / 255.0, arriba.b / 255.0);
  cairo_pattern_add_color_stop_rgb(g, 1, abajo.r / 255.0, abajo.g / 255.0, abajo.b / 255.0);
  cairo_set_source(cr, g);
  cairo_pattern_destroy(g);
  cairo_fill_preserve(cr);
  Fuente(cr, hundido ? Oscurecer(kPlata, 0.3) : kPlata);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

void Casilla(TPaquete& paquete, bool marcada) {
  Superficie s = NuevaArgb(16, 16);
  Contexto c = Dibujar(s.get());
  cairo_t* cr = c.get();
  Panel(cr, 1, 1, 14, 14, 3, kPanel, false);
  if (marcada) {
    cairo_move_to(cr, 4.0, 8.5);
    cairo_line_to(cr, 7.0, 11.5);
    cairo_line_to(cr, 12.5, 4.5);
    Fuente(cr, Oscurecer(kAmarillo, 0.45));
    cairo_set_line_width(cr, 3.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    Fuente(cr, kAmarillo);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
  }
  c.reset();
  paquete.AgregarGrafico(marcada ? "VentanaMarcada" : "VentanaDesmarcada", Umbralizar(s.get()).get());
}

// A tall page button with an arrow pointing left (-1) or right (+1).
void BotonPagina(TPaquete& paquete, const char* nombre, int sentido, bool pulsado) {
  const int W = 30, H = 90;
  Superficie s = NuevaArgb(W, H);
  Contexto c = Dibujar(s.get());
  cairo_t* cr = c.get();
  Panel(cr, 1, 2, W - 2, H - 4, 6, pulsado ? kPanelClaro : kPanel, pulsado);
  const double d = pulsado ? 1 : 0;
  const double cx = W / 2.0 + d, cy = H / 2.0 + d;
  cairo_move_to(cr, cx + 6 * sentido, cy);
  cairo_line_to(cr, cx - 6 * sentido, cy - 13);
  cairo_line_to(cr, cx - 6 * sentido, cy + 13);
  cairo_close_path(cr);
  Fuente(cr, pulsado ? Aclarar(kAmarillo, 0.4) : kAmarillo);
  cairo_fill_preserve(cr);
  Fuente(cr, Oscurecer(kAmarillo, 0.5));
  cairo_set_line_width(cr, 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  c.reset();
  paquete.AgregarGrafico(nombre, Umbralizar(s.get()).get());
}

void BotonMinimizar(TPaquete& paquete, bool pulsado) {
  Superficie s = NuevaArgb(16, 16);
  Contexto c = Dibujar(s.get());
  cairo_t* cr = c.get();
  Panel(cr, 0, 0, 16, 16, 3, pulsado ? kPanelClaro : kPanel, pulsado);
  const double d = pulsado ? 1 : 0;
  cairo_rectangle(cr, 4 + d, 10 + d, 8, 2.5);
  Fuente(cr, kAmarillo);
  cairo_fill(cr);
  c.reset();
  paquete.AgregarGrafico(pulsado ? "VentanaMinimizarPulsada" : "VentanaMinimizar", Umbralizar(s.get()).get());
}

// Not allowed at this level: the preview is dimmed by a dark dither, with a
// padlock in the middle.
void NoPermitida(TPaquete& paquete) {
  const int W = 120, H = 96;
  Superficie s = NuevaArgb(W, H);
  Contexto c = Dibujar(s.get());
  cairo_t* cr = c.get();
  // The padlock: a shackle and a body with a keyhole.
  const double cx = W / 2.0, cy = H / 2.0 + 6;
  cairo_arc(cr, cx, cy - 12, 10, M_PI, 2 * M_PI);
  cairo_line_to(cr, cx + 10, cy - 4);
  cairo_move_to(cr, cx - 10, cy - 4);
  cairo_line_to(cr, cx - 10, cy - 12);
  Fuente(cr, {70, 70, 80});
  cairo_set_line_width(cr, 7);
  cairo_stroke_preserve(cr);
  Fuente(cr, kPlata);
  cairo_set_line_width(cr, 3.5);
  cairo_stroke(cr);
  Panel(cr, cx - 17, cy - 6, 34, 26, 4, {200, 150, 40}, false);
  cairo_arc(cr, cx, cy + 4, 3.5, 0, 2 * M_PI);
  cairo_move_to(cr, cx - 2, cy + 5);
  cairo_line_to(cr, cx + 2, cy + 5);
  cairo_line_to(cr, cx + 3, cy + 13);
  cairo_line_to(cr, cx - 3, cy + 13);
  cairo_close_path(cr);
  Fuente(cr, {50, 30, 10});
  cairo_fill(cr);
  c.reset();
  Superficie rgb = Umbralizar(s.get());
  // The dither: every other pixel, away from the padlock, goes dark.
  const Mascara candado = MascaraDe(s.get());
  const Mascara borde = Dilatar(candado, 1);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if ((x + y) % 2 == 0 && !borde.En(x, y)) PonerPixel(rgb.get(), x, y, {24, 24, 32});
  paquete.AgregarGrafico("VentanaMascara", rgb.get());
}

// Completed in this game: a green badge with a tick, and a ribbon.
void Pasada(TPaquete& paquete) {
  const int W = 120, H = 96;
  Superficie s = NuevaArgb(W, H);
  Contexto c = Dibujar(s.get());
  cairo_t* cr = c.get();
  const double cx = W - 26, cy = 26;
  // Ribbon tails.
  for (int lado : {-1, 1}) {
    cairo_move_to(cr, cx + 4 * lado, cy + 8);
    cairo_line_to(cr, cx + 13 * lado, cy + 30);
    cairo_line_to(cr, cx + 6 * lado, cy + 26);
    cairo_line_to(cr, cx + 2 * lado, cy + 32);
    cairo_line_to(cr, cx - 4 * lado, cy + 12);
    cairo_close_path(cr);
    Fuente(cr, {200, 50, 50});
    cairo_fill_preserve(cr);
    Fuente(cr, {110, 20, 20});
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  // The badge.
  cairo_arc(cr, cx, cy, 19, 0, 2 * M_PI);
  Fuente(cr, {250, 250, 240});
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, 16, 0, 2 * M_PI);
  Fuente(cr, kVerde);
  cairo_fill_preserve(cr);
  Fuente(cr, Oscurecer(kVerde, 0.5));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_move_to(cr, cx - 8, cy + 1);
  cairo_line_to(cr, cx - 2, cy + 7);
  cairo_line_to(cr, cx + 9, cy - 7);
  Fuente(cr, {255, 255, 255});
  cairo_set_line_width(cr, 4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  c.reset();
  paquete.AgregarGrafico("VentanaPasada", Umbralizar(s.get()).get());
}

}  // namespace

void GenerarVentanas(TPaquete& paquete) {
  Casilla(paquete, true);
  Casilla(paquete, false);
  BotonPagina(paquete, "VentanaAnterior", -1, false);
  BotonPagina(paquete, "VentanaAnteriorPulsada", -1, true);
  BotonPagina(paquete, "VentanaSiguiente", 1, false);
  BotonPagina(paquete, "VentanaSiguientePulsada", 1, true);
  BotonMinimizar(paquete, false);
  BotonMinimizar(paquete, true);
  NoPermitida(paquete);
  Pasada(paquete);
  GenerarBanderas(paquete);
  GenerarIdiomaEspanol(paquete);
  CopiarIdiomaIngles(paquete);
  GenerarNavegador(paquete);
}
