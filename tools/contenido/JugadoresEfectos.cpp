// Pictures drawn around a player: "JugadorSombra" (subtractive shadow, smaller
// as the player is higher), "JugadorNuve" (the dust cloud of a power run),
// "JugadorDisparo" (the shot), "JugadorBurbujas" (rising bubbles) and
// "Explosion1" (drawn additively, so on black).
#include "tools/contenido/Jugadores.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace lienzo;

namespace jugadores {

namespace {

void Circulo(cairo_t* cr, double x, double y, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
}

// A light ellipse on black, soft at its rim: frame k of n, smaller and
// fainter as k grows (the player is higher above it).
Superficie CuadroSombra(int k, int n) {
  const int w = AnchoCuadro, h = 16;
  Superficie s = NuevaRgb(w, h, {0, 0, 0});
  const double f = 1.0 - 0.55 * k / (n - 1);
  const double rx = 35.0 * f, ry = 6.8 * (0.4 + 0.6 * f), brillo = 200.0 * (0.45 + 0.55 * f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double suma = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          const double dx = (x + (sx + 0.5) / 4 - w / 2.0) / rx, dy = (y + (sy + 0.5) / 4 - h / 2.0) / ry;
          const double r2 = dx * dx + dy * dy;
          suma += std::clamp((1.0 - r2) * 1.8, 0.0, 1.0);
        }
      const uint8_t v = static_cast<uint8_t>(std::lround(brillo * suma / 16));
      PonerPixel(s.get(), x, y, {v, v, v});
    }
  return s;
}

// Dust puffs rolling out to both sides from under the feet; each puff grows
// and drifts outwards over the loop of four frames.
Superficie CuadroNube(int k) {
  Superficie s = NuevaArgb(AnchoCuadro, 30);
  Contexto c = Dibujar(s.get());
  cairo_t* cr = c.get();
  struct Bola {
    double x, y, r;
  };
  // Three puffs a side, a third of a loop apart: a quarter-loop step gives a
  // new arrangement every frame and the same one after four.
  std::vector<std::pair<double, Bola>> bolas;
  for (int i = 0; i < 6; ++i) {
    const int lado = i % 2 == 0 ? -1 : 1;
    const double p = std::fmod(k / 4.0 + (i / 2) / 3.0 + (lado > 0 ? 1.0 / 6 : 0.0), 1.0);
    bolas.push_back({p, {40 + lado * (6 + 21 * p), 24.5 - 9 * p, 4.5 + 5.5 * p}});
  }
  bolas.push_back({0.0, {40, 23.5, 7.5}});
  bolas.push_back({0.0, {31, 25, 5.5}});
  bolas.push_back({0.0, {49, 25, 5.5}});
  std::sort(bolas.begin(), bolas.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  const Color base{236, 226, 204}, sombra{206, 192, 166}, borde{150, 132, 108};
  Fuente(cr, borde);
  for (const auto& [p, b] : bolas) Circulo(cr, b.x, b.y, b.r + 1.6);
  cairo_fill(cr);
  Fuente(cr, sombra);
  for (const auto& [p, b] : bolas) Circulo(cr, b.x, b.y, b.r);
  cairo_fill(cr);
  Fuente(cr, base);
  for (const auto& [p, b] : bolas) Circulo(cr, b.x - b.r * 0.22, b.y - b.r * 0.25, b.r * 0.72);
  cairo_fill(cr);
  c.reset();
  return Umbralizar(s.get());
}

// A glowing star: halo rings, a white core and four rays turning a sixth of
// a quarter turn per frame, so the loop of six frames is seamless.
Superficie CuadroDisparo(int k) {
  const int t = 28;
  Superficie s = NuevaArgb(t, t);
  Contexto c = Dibujar(s.get());
  cairo_t* cr = c.get();
  const double m = t / 2.0;
  const double pulso = std::sin(k * 2 * M_PI / 3);
  Fuente(cr, {196, 84, 16});
  Circulo(cr, m, m, 11.2 + 0.6 * pulso);
  cairo_fill(cr);
  Fuente(cr, {255, 160, 48});
  Circulo(cr, m, m, 10.0 + 0.6 * pulso);
  cairo_fill(cr);
  Fuente(cr, {255, 214, 100});
  Circulo(cr, m, m, 7.6);
  cairo_fill(cr);
  auto rayos = [&](double giro, double largo, double ancho, Color color) {
    for (int i = 0; i < 4; ++i) {
      const double a = giro + i * M_PI / 2;
      const double ca = std::cos(a), sa = std::sin(a);
      cairo_move_to(cr, m + ca * largo, m + sa * largo);
      cairo_line_to(cr, m - sa * ancho, m + ca * ancho);
      cairo_line_to(cr, m + sa * ancho, m - ca * ancho);
      cairo_close_path(cr);
    }
    Fuente(cr, color);
    cairo_fill(cr);
  };
  const double giro = k * (M_PI / 2) / 6;
  rayos(giro, 13.6, 3.0, {255, 244, 190});
  rayos(giro + M_PI / 4, 9.5 + 1.2 * pulso, 2.4, {255, 232, 150});
  Fuente(cr, {255, 252, 236});
  Circulo(cr, m, m, 4.4);
  cairo_fill(cr);
  c.reset();
  return Umbralizar(s.get());
}

// A few bubbles, wobbling; the sprite itself rises.
Superficie CuadroBurbujas(int k) {
  Superficie s = NuevaArgb(24, 32);
  Contexto c = Dibujar(s.get());
  cairo_t* cr = c.get();
  struct Burbuja {
    double x, y, r;
  };
  const Burbuja burbujas[] = {{8.5, 23.5, 5.6}, {16.5, 13.0, 4.3}, {8.5, 5.5, 3.1}, {18.0, 26.5, 2.7}};
  for (int i = 0; i < 4; ++i) {
    const double fi = k * M_PI / 2 + i * 1.7;
    const Burbuja& b = burbujas[i];
    const double x = b.x + 1.2 * std::sin(fi), y = b.y, r = b.r * (1.0 + 0.08 * std::cos(fi));
    Circulo(cr, x, y, r);
    Fuente(cr, {52, 128, 168});
    cairo_set_line_width(cr, 3.4);
    cairo_stroke_preserve(cr);
    Fuente(cr, {196, 240, 255});
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    Circulo(cr, x - r * 0.38, y - r * 0.38, std::max(1.1, r * 0.3));
    Fuente(cr, {255, 255, 255});
    cairo_fill(cr);
  }
  c.reset();
  return Umbralizar(s.get());
}

// Frame k of 8 of the explosion: a white flash, a fireball that swells and
// cools to red, sparks flying out. Light is added on black; pixels too dark
// to add anything become the key, so the plain drawing shows no black box.
Superficie CuadroExplosion(int k) {
  const int t = 80;
  Superficie s = NuevaRgb(t, t, {0, 0, 0});
  {
    Contexto c = Dibujar(s.get());
    cairo_t* cr = c.get();
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    const double m = t / 2.0;
    static const double fuego[8] = {12, 22, 28, 31, 33, 33, 31, 28};
    static const double nucleo[8] = {11, 15, 16, 12, 8, 4, 0, 0};
    static const double brillo[8] = {1.0, 1.0, 0.95, 0.85, 0.68, 0.5, 0.34, 0.2};
    const double b = brillo[k];
    auto luz = [&](double x, double y, double r, double cr0, double cg0, double cb0, double dentro) {
      cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
      cairo_pattern_add_color_stop_rgba(g, 0, cr0, cg0, cb0, b);
      cairo_pattern_add_color_stop_rgba(g, dentro, cr0, cg0, cb0, b * 0.8);
      cairo_pattern_add_color_stop_rgba(g, 1, cr0, cg0, cb0, 0);
      cairo_set_source(cr, g);
      Circulo(cr, x, y, r);
      cairo_fill(cr);
      cairo_pattern_destroy(g);
    };
    // The fireball as a ring of puffs, turning a little as it grows.
    const double rf = fuego[k];
    const bool humo = k >= 4;
    for (int i = 0; i < 7; ++i) {
      const double a = i * 2 * M_PI / 7 + k * 0.12 + (i % 2) * 0.3;
      const double d = rf * (0.42 + 0.05 * (i % 3)), r = rf * (0.62 - 0.04 * (i % 2));
      if (humo)
        luz(m + std::cos(a) * d, m + std::sin(a) * d, r, 0.75, 0.22, 0.08, 0.35);
      else
        luz(m + std::cos(a) * d, m + std::sin(a) * d, r, 1.0, 0.45, 0.1, 0.4);
    }
    luz(m, m, rf * 0.8, 1.0, 0.62, 0.16, 0.3);
    if (nucleo[k] > 0) {
      luz(m, m, nucleo[k] * 1.5, 1.0, 0.9, 0.4, 0.3);
      luz(m, m, nucleo[k], 1.0, 1.0, 0.9, 0.5);
    }
    // Sparks.
    if (k >= 1) {
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      for (int i = 0; i < 9; ++i) {
        const double a = i * 2 * M_PI / 9 + 0.35 * std::sin(i * 2.3);
        const double d0 = 10 + k * 4.6 + (i % 3) * 2, d1 = d0 + 5.5 - k * 0.4;
        if (d1 > m - 1) continue;
        cairo_move_to(cr, m + std::cos(a) * d0, m + std::sin(a) * d0);
        cairo_line_to(cr, m + std::cos(a) * d1, m + std::sin(a) * d1);
        cairo_set_source_rgba(cr, 1.0, 0.86, 0.45, std::min(1.0, b * 1.2));
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
      }
    }
  }
  cairo_surface_flush(s.get());
  for (int y = 0; y < t; ++y)
    for (int x = 0; x < t; ++x) {
      const Color c = LeerPixel(s.get(), x, y);
      if (c.r + c.g + c.b < 48) PonerPixel(s.get(), x, y, Clave);
      else if (c == Clave) PonerPixel(s.get(), x, y, {254, 0, 255});
    }
  return s;
}

}  // namespace

void AgregarEfectos(TPaquete& paquete) {
  std::vector<Superficie> cuadros;
  const int sombras = 6;
  for (int k = 0; k < sombras; ++k) cuadros.push_back(CuadroSombra(k, sombras));
  paquete.AgregarGrafico("JugadorSombra", cuadros, sombras, false);

  cuadros.clear();
  for (int k = 0; k < 4; ++k) cuadros.push_back(CuadroNube(k));
  paquete.AgregarGrafico("JugadorNuve", cuadros, 4);

  cuadros.clear();
  for (int k = 0; k < 6; ++k) cuadros.push_back(CuadroDisparo(k));
  paquete.AgregarGrafico("JugadorDisparo", cuadros, 6);

  cuadros.clear();
  for (int k = 0; k < 4; ++k) cuadros.push_back(CuadroBurbujas(k));
  paquete.AgregarGrafico("JugadorBurbujas", cuadros, 4);

  cuadros.clear();
  for (int k = 0; k < 8; ++k) cuadros.push_back(CuadroExplosion(k));
  paquete.AgregarGrafico("Explosion1", cuadros, 8);
}

}  // namespace jugadores
