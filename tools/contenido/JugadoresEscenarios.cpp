// The two screens the players race on outside a stage: the space screen
// "Espacio0".."Espacio7" (shown in turn, 512 ms each: stars twinkle and a
// small ringed planet turns) and the shortcut stretch "Atajo0".."Atajo3", a
// secret tunnel under the stage whose pictures change with every block
// travelled, plus "AtajoEscalera", the ladder back up at its end.
#include "tools/contenido/Jugadores.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace lienzo;

namespace jugadores {

namespace {

constexpr int Ancho = 720, Alto = 480;

// A small deterministic generator: the same sky on every run.
class Azar {
public:
  explicit Azar(uint64_t semilla) : FEstado(semilla * 0x9E3779B97F4A7C15ull + 1) {}
  double Real() {  // 0 .. 1
    FEstado ^= FEstado << 13;
    FEstado ^= FEstado >> 7;
    FEstado ^= FEstado << 17;
    return double(FEstado >> 11) / double(1ull << 53);
  }
  double Entre(double a, double b) { return a + (b - a) * Real(); }

private:
  uint64_t FEstado;
};

// --- the space screen ----------------------------------------------------------------

struct Estrella {
  double x, y, r, brillo, amplitud, fase;
  int ritmo;  // twinkles per loop of eight frames
  Color color;
  bool rayos;
};

constexpr double PlanetaX = 562, PlanetaY = 128, PlanetaR = 44;
constexpr int CuadrosEspacio = 8;

std::vector<Estrella> Estrellas() {
  Azar azar(7);
  std::vector<Estrella> v;
  const Color tonos[] = {{255, 255, 255}, {255, 255, 255}, {210, 226, 255}, {255, 240, 200}, {255, 214, 240}};
  while (v.size() < 300) {
    Estrella e;
    e.x = azar.Entre(2, Ancho - 2);
    e.y = azar.Entre(2, Alto - 2);
    if (std::hypot(e.x - PlanetaX, (e.y - PlanetaY) * 2.2) < PlanetaR * 2.0) continue;  // behind the planet and its ring
    const double clase = azar.Real();
    e.r = clase < 0.7 ? 0.6 : clase < 0.95 ? 1.0 : 1.5;
    e.rayos = clase >= 0.95;
    e.brillo = azar.Entre(0.45, 1.0);
    e.amplitud = azar.Real() < 0.45 ? azar.Entre(0.35, 0.8) : azar.Entre(0.0, 0.15);
    e.fase = azar.Entre(0, 2 * M_PI);
    e.ritmo = azar.Real() < 0.7 ? 1 : 2;
    e.color = tonos[static_cast<int>(azar.Real() * 5) % 5];
    v.push_back(e);
  }
  return v;
}

// Deep purple, with two soft nebulae.
void FondoEspacio(cairo_t* cr) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, Alto);
  cairo_pattern_add_color_stop_rgb(g, 0, 12 / 255.0, 6 / 255.0, 34 / 255.0);
  cairo_pattern_add_color_stop_rgb(g, 1, 46 / 255.0, 18 / 255.0, 78 / 255.0);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  struct Nube {
    double x, y, r, cr0, cg0, cb0, a;
  };
  const Nube nubes[] = {{170, 330, 240, 0.55, 0.2, 0.62, 0.28},
                        {300, 120, 170, 0.25, 0.3, 0.75, 0.18},
                        {620, 400, 200, 0.7, 0.25, 0.5, 0.16},
                        {80, 90, 120, 0.35, 0.45, 0.85, 0.12}};
  for (const Nube& n : nubes) {
    cairo_pattern_t* r = cairo_pattern_create_radial(n.x, n.y, 0, n.x, n.y, n.r);
    cairo_pattern_add_color_stop_rgba(r, 0, n.cr0, n.cg0, n.cb0, n.a);
    cairo_pattern_add_color_stop_rgba(r, 0.6, n.cr0, n.cg0, n.cb0, n.a * 0.4);
    cairo_pattern_add_color_stop_rgba(r, 1, n.cr0, n.cg0, n.cb0, 0);
    cairo_set_source(cr, r);
    cairo_paint(cr);
    cairo_pattern_destroy(r);
  }
}

void DibujarEstrellas(cairo_t* cr, const std::vector<Estrella>& estrellas, int cuadro) {
  for (const Estrella& e : estrellas) {
    const double onda = 0.5 + 0.5 * std::cos(2 * M_PI * e.ritmo * cuadro / CuadrosEspacio + e.fase);
    const double b = e.brillo * (1.0 - e.amplitud * onda);
    const Color c = e.color;
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, std::clamp(b, 0.0, 1.0));
    cairo_new_sub_path(cr);
    cairo_arc(cr, e.x, e.y, e.r, 0, 2 * M_PI);
    cairo_fill(cr);
    if (e.rayos) {
      const double l = 3 + 6 * b;
      cairo_set_line_width(cr, 1.0);
      cairo_move_to(cr, e.x - l, e.y);
      cairo_line_to(cr, e.x + l, e.y);
      cairo_move_to(cr, e.x, e.y - l);
      cairo_line_to(cr, e.x, e.y + l);
      cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, 0.6 * b);
      cairo_stroke(cr);
    }
  }
}

// The planet's ring, as a band of an ellipse; the half behind the planet or
// the half in front of it.
void Anillo(cairo_t* cr, bool delante) {
  const double a0 = delante ? 0 : M_PI, a1 = delante ? M_PI : 2 * M_PI;
  for (int i = 0; i < 3; ++i) {
    cairo_save(cr);
    cairo_translate(cr, PlanetaX, PlanetaY);
    cairo_rotate(cr, -0.32);
    cairo_scale(cr, 1.0, 0.24);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, PlanetaR * (1.38 + 0.16 * i), a0, a1);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, (226 - i * 10) / 255.0, (196 + i * 12) / 255.0, 1.0, i == 1 ? 0.55 : 0.85);
    cairo_set_line_width(cr, i == 1 ? 3.0 : 4.5);
    cairo_stroke(cr);
  }
}

// The globe, pixel by pixel: seas, islands and ice caps on a sphere with its
// axis tilted, lit from the top left, turned by `giro` radians. The surface
// repeats three times around, so a third of a turn over the eight frames
// loops without a seam.
void Planeta(cairo_surface_t* s, double giro) {
  cairo_surface_flush(s);
  const double inclinacion = 0.32, ci = std::cos(inclinacion), si = std::sin(inclinacion);
  const double lx = -0.55, ly = -0.5, lz = 0.67;
  const double ln = std::sqrt(lx * lx + ly * ly + lz * lz);
  const int x0 = int(PlanetaX - PlanetaR - 1), x1 = int(PlanetaX + PlanetaR + 1);
  const int y0 = int(PlanetaY - PlanetaR - 1), y1 = int(PlanetaY + PlanetaR + 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      double r = 0, g = 0, b = 0;
      int dentro = 0;
      const int n = 3;
      for (int sy = 0; sy < n; ++sy)
        for (int sx = 0; sx < n; ++sx) {
          const double dx = (x + (sx + 0.5) / n - PlanetaX) / PlanetaR, dy = (y + (sy + 0.5) / n - PlanetaY) / PlanetaR;
          const double d2 = dx * dx + dy * dy;
          if (d2 > 1) continue;
          ++dentro;
          const double dz = std::sqrt(1 - d2);
          // Surface coordinates on the tilted globe.
          const double tx = dx * ci + dy * si, ty = -dx * si + dy * ci;
          const double lat = std::asin(std::clamp(ty, -1.0, 1.0));
          const double lon = std::atan2(tx, dz) + giro;
          const double tierra = std::sin(3 * lon + 1.4 * std::sin(2.5 * lat)) * std::cos(2.2 * lat) +
                                0.45 * std::sin(6 * lon - 3.0 * lat + 1.0) + 0.25 * std::cos(9 * lon + 5 * lat);
          Color c;
          if (std::abs(lat) > 1.08 + 0.08 * std::sin(6 * lon)) c = {240, 246, 255};
          else if (tierra > 0.55) c = tierra > 0.95 ? Color{226, 204, 128} : Color{112, 196, 104};
          else if (tierra > 0.4) c = {120, 214, 214};
          else c = {52, 118, 196};
          const double luz = std::max(0.0, (dx * lx + dy * ly + dz * lz) / ln);
          const double f = 0.16 + 0.95 * luz;
          const double borde = std::pow(1 - dz, 3.0);
          r += std::min(255.0, c.r * f + 150 * borde);
          g += std::min(255.0, c.g * f + 190 * borde);
          b += std::min(255.0, c.b * f + 255 * borde);
        }
      if (dentro == 0) continue;
      const double cobertura = double(dentro) / (n * n);
      const Color fondo = LeerPixel(s, x, y);
      const Color planeta{uint8_t(r / dentro), uint8_t(g / dentro), uint8_t(b / dentro)};
      PonerPixel(s, x, y, Mezclar(fondo, planeta, cobertura));
    }
}

Superficie CuadroEspacio(const std::vector<Estrella>& estrellas, int cuadro) {
  Superficie s = NuevaRgb(Ancho, Alto, {0, 0, 0});
  {
    Contexto c = Dibujar(s.get());
    cairo_t* cr = c.get();
    FondoEspacio(cr);
    DibujarEstrellas(cr, estrellas, cuadro);
    // A soft glow of atmosphere round the planet.
    cairo_pattern_t* halo = cairo_pattern_create_radial(PlanetaX, PlanetaY, PlanetaR * 0.9, PlanetaX, PlanetaY, PlanetaR * 1.35);
    cairo_pattern_add_color_stop_rgba(halo, 0, 0.55, 0.8, 1.0, 0.45);
    cairo_pattern_add_color_stop_rgba(halo, 1, 0.55, 0.8, 1.0, 0);
    cairo_set_source(cr, halo);
    cairo_paint(cr);
    cairo_pattern_destroy(halo);
    Anillo(cr, false);
  }
  Planeta(s.get(), cuadro * (2 * M_PI / 3) / CuadrosEspacio);
  {
    Contexto c = Dibujar(s.get());
    Anillo(c.get(), true);
    // A small moon, far off.
    cairo_t* cr = c.get();
    cairo_pattern_t* g = cairo_pattern_create_radial(116, 92, 1, 120, 96, 11);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.86, 0.82, 0.95);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.42, 0.36, 0.58);
    cairo_set_source(cr, g);
    cairo_arc(cr, 120, 96, 10, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  return s;
}

// --- the shortcut tunnel ---------------------------------------------------------------
//
// Ray-cast per pixel: the camera looks along +z from the tunnel's centre line,
// the road 1 unit below; a point at depth z on the road is seen at row
// 165 + 265 / z, so the road's foot line (z = 1) is row 430 and the vanishing
// point is (360, 165). Everything along the tunnel repeats every unit of
// depth and the four frames are a quarter unit apart, so they loop.

constexpr double Foco = 265, HorizonteY = 165, CentroX = 360;
constexpr double MedioCamino = 320.0 / Foco;  // the road spans x 40..680 at the foot line
constexpr double MedioTunel = 1.62, Arranque = -0.2;  // walls to y = Arranque, then a round vault
constexpr int CuadrosAtajo = 4;

double Frac(double v) { return v - std::floor(v); }

struct Rayo {
  double t = 0, x = 0, y = 0;
  int superficie = 0;  // 0 floor, 1 wall, 2 vault
};

Rayo Lanzar(double u, double v) {
  Rayo mejor;
  mejor.t = 1e9;
  if (v > 0) {
    const double t = 1.0 / v, x = u * t;
    if (std::abs(x) <= MedioTunel && t < mejor.t) mejor = {t, x, 1.0, 0};
  }
  if (std::abs(u) > 1e-9) {
    const double t = MedioTunel / std::abs(u), y = v * t;
    if (y >= Arranque && y <= 1.0 && t < mejor.t) mejor = {t, u * t, y, 1};
  }
  {
    const double a = u * u + v * v, b = -2 * v * Arranque, c = Arranque * Arranque - MedioTunel * MedioTunel;
    const double t = (-b + std::sqrt(b * b - 4 * a * c)) / (2 * a), y = v * t;
    if (y <= Arranque && t < mejor.t) mejor = {t, u * t, y, 2};
  }
  return mejor;
}

struct Rgb {
  double r = 0, g = 0, b = 0;
};
Rgb DeColor(Color c) { return {double(c.r), double(c.g), double(c.b)}; }
Rgb Mez(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Por(Rgb a, double f) { return {a.r * f, a.g * f, a.b * f}; }

Rgb ColorTunel(double u, double v, double camara) {
  const Rayo r = Lanzar(u, v);
  const double zm = r.t + camara;  // depth in the tunnel
  const double fz = Frac(zm);
  Rgb c;
  bool brilla = false;  // lights are not dimmed by the torchlight
  if (r.superficie == 0) {
    const double ax = std::abs(r.x);
    if (ax <= MedioCamino) {
      // Paving: two slabs per unit, three across, with dark joints.
      const int fila = static_cast<int>(std::floor(zm * 2)) & 1;
      const double junta = std::min(Frac(zm * 2), 1 - Frac(zm * 2));
      const double lx = Frac((r.x + MedioCamino) / (2 * MedioCamino / 3) + fila * 0.5);
      c = DeColor(fila ? Color{128, 114, 142} : Color{116, 104, 132});
      if (junta < 0.035 || std::min(lx, 1 - lx) < 0.025) c = DeColor({58, 48, 72});
      if (ax > MedioCamino - 0.06) c = DeColor({214, 204, 232});
      if (ax < 0.055 && fz < 0.5) {
        c = DeColor({255, 212, 96});
        brilla = true;
      }
    } else {
      // A gutter with glowing crystals.
      c = DeColor({40, 32, 56});
      const double cz = Frac(zm + 0.5);
      if (cz < 0.1 && ax > MedioCamino + 0.08 && ax < MedioTunel - 0.06) {
        c = DeColor({110, 236, 255});
        brilla = true;
      }
    }
  } else {
    // Stone blocks, staggered by row, and arched ribs of lighter stone.
    const double alto = r.superficie == 1 ? r.y : Arranque - (M_PI / 2 - std::atan2(std::abs(r.x), Arranque - r.y)) * MedioTunel;
    const int fila = static_cast<int>(std::floor(alto / 0.28));
    const double bz = Frac(zm * 3 + (fila & 1) * 0.5);
    const double by = Frac(alto / 0.28);
    c = DeColor(r.superficie == 1 ? Color{96, 72, 116} : Color{74, 56, 96});
    if ((fila & 1) != 0) c = Por(c, 0.93);
    if (std::min(bz, 1 - bz) < 0.05 || std::min(by, 1 - by) < 0.08) c = Por(c, 0.62);
    if (fz < 0.08) {
      c = DeColor({156, 136, 170});
      if (fz < 0.015 || fz > 0.065) c = DeColor({96, 80, 112});
    }
    // Torches on the walls, half-way between ribs.
    if (r.superficie == 1) {
      const double dz = std::abs(fz - 0.5);
      if (dz < 0.035 && r.y > 0.05 && r.y < 0.28) c = DeColor({70, 50, 40});  // bracket
      const double lz = dz / 0.05, ly = (r.y + 0.02) / 0.1;
      if (lz * lz + ly * ly < 1) {
        c = Mez(DeColor({255, 150, 40}), DeColor({255, 250, 200}), std::max(0.0, 1 - (lz * lz + ly * ly) * 1.6));
        brilla = true;
      }
    }
  }
  if (!brilla) {
    // Torchlight: pools of warm light round every torch.
    double luz = 0.42;
    for (int i = -1; i <= 1; ++i) {
      const double tz = std::floor(zm) + 0.5 + i;
      for (int lado = -1; lado <= 1; lado += 2) {
        const double dx = r.x - lado * MedioTunel * 0.95, dy = r.y - 0.0, dz = zm - tz;
        luz += 0.55 / (1 + 5 * (dx * dx + dy * dy + dz * dz));
      }
    }
    c = Por(Mez(c, Mez(c, DeColor({255, 190, 110}), 0.35), std::min(1.0, luz - 0.42)), std::min(1.35, luz));
  }
  // The far end glows: warm light fills the tunnel with depth.
  const double niebla = 1 - std::exp(-std::max(0.0, r.t - 0.9) / 6.0);
  const double cercaCentro = std::exp(-(u * u + v * v) * 40);
  const Rgb lejos = Mez(DeColor({150, 96, 150}), DeColor({255, 236, 170}), cercaCentro);
  return Mez(c, lejos, niebla * niebla * 0.9 + cercaCentro * niebla * 0.1);
}

Superficie CuadroAtajo(int cuadro) {
  Superficie s = NuevaRgb(Ancho, Alto, {0, 0, 0});
  cairo_surface_flush(s.get());
  const double camara = double(cuadro) / CuadrosAtajo;
  for (int y = 0; y < Alto; ++y)
    for (int x = 0; x < Ancho; ++x) {
      Rgb suma;
      for (int sy = 0; sy < 2; ++sy)
        for (int sx = 0; sx < 2; ++sx) {
          const double u = (x + 0.25 + 0.5 * sx - CentroX) / Foco, v = (y + 0.25 + 0.5 * sy - HorizonteY) / Foco;
          const Rgb c = ColorTunel(u, v, camara);
          suma = {suma.r + c.r, suma.g + c.g, suma.b + c.b};
        }
      auto canal = [](double v) { return static_cast<uint8_t>(std::clamp(std::lround(v / 4), 0L, 255L)); };
      PonerPixel(s.get(), x, y, {canal(suma.r), canal(suma.g), canal(suma.b)});
    }
  return s;
}

// A wooden ladder from the road (row 430) up through an opening to daylight,
// between x = 320 and 400; the rest is the key colour.
Superficie Escalera() {
  Superficie s = NuevaArgb(Ancho, Alto);
  {
    Contexto c = Dibujar(s.get());
    cairo_t* cr = c.get();
    // Daylight through a hole in the vault.
    cairo_save(cr);
    cairo_translate(cr, 360, 0);
    cairo_scale(cr, 74, 30);
    cairo_arc(cr, 0, 0, 1, 0, M_PI);
    cairo_restore(cr);
    Fuente(cr, {70, 150, 60});
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, 360, 0);
    cairo_scale(cr, 64, 22);
    cairo_arc(cr, 0, 0, 1, 0, M_PI);
    cairo_restore(cr);
    Fuente(cr, {170, 224, 255});
    cairo_fill(cr);
    const Color madera{170, 114, 62}, sombra{130, 84, 46}, luz{212, 158, 100}, borde{84, 52, 28};
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Rungs behind the rails.
    for (double y = 16; y < 425; y += 24) {
      cairo_rectangle(cr, 330, y, 60, 7);
      Fuente(cr, madera);
      cairo_fill_preserve(cr);
      Fuente(cr, borde);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      cairo_rectangle(cr, 331, y + 1, 58, 2);
      Fuente(cr, luz);
      cairo_fill(cr);
      cairo_rectangle(cr, 331, y + 5, 58, 1.2);
      Fuente(cr, sombra);
      cairo_fill(cr);
    }
    for (double x : {321.0, 389.0}) {
      cairo_rectangle(cr, x, -4, 10, 436);
      Fuente(cr, madera);
      cairo_fill_preserve(cr);
      Fuente(cr, borde);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      cairo_rectangle(cr, x + 1.5, -4, 2.5, 434);
      Fuente(cr, luz);
      cairo_fill(cr);
      cairo_rectangle(cr, x + 7, -4, 2, 434);
      Fuente(cr, sombra);
      cairo_fill(cr);
      // Feet on the road.
      cairo_rectangle(cr, x - 3, 426, 16, 6);
      Fuente(cr, {110, 100, 120});
      cairo_fill_preserve(cr);
      Fuente(cr, {60, 52, 70});
      cairo_stroke(cr);
    }
  }
  return Umbralizar(s.get());
}

}  // namespace

void AgregarEspacio(TPaquete& paquete) {
  const std::vector<Estrella> estrellas = Estrellas();
  for (int i = 0; i < CuadrosEspacio; ++i)
    paquete.AgregarGrafico("Espacio" + std::to_string(i), CuadroEspacio(estrellas, i).get(), false);
}

void AgregarAtajo(TPaquete& paquete) {
  for (int i = 0; i < CuadrosAtajo; ++i) paquete.AgregarGrafico("Atajo" + std::to_string(i), CuadroAtajo(i).get(), false);
  paquete.AgregarGrafico("AtajoEscalera", Escalera().get());
}

}  // namespace jugadores
