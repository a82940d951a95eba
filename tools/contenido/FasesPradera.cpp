// The meadow art set (stage kind 0): a dirt road with a grassy crown between
// grass verges; sky, far hills, clouds and near hills with a windmill; trees,
// bushes, rocks, flowers and signs beside the road; logs, bumps and spikes on
// it; cracks and shop holes in it. The time of day tints the land and picks
// the sky; the seed moves hills, clouds and the little things on the verges.
#include "tools/contenido/FasesArte.h"
#include "tools/contenido/FasesTemas.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

using namespace lienzo;

namespace fases {

namespace {

using arte::Elipse;
using arte::Plano;
using arte::Sombreado;
using arte::TAzar;

struct TPaleta {
  // Two sky colours: Cielo fades from cieloArriba at the top to cieloAbajo toward the horizon, and
  // cieloAbajo is also the base that hills and road haze are mixed toward.
  Color cieloArriba, cieloAbajo, astro;
  // Only the "noche" palette sets these. luna cuts a crescent out of the disc, and estrellas
  // scatters stars before the sun or moon is drawn.
  bool luna = false, estrellas = false;
  // Centre height and radius of the sun or moon, in sky pixels. Every branch of PaletaDe sets
  // them.
  double astroY = 50, astroR = 22;
  Color nube, nubeSombra;
  // Per-channel multipliers that T applies to every land colour. The default {1, 1, 1} is kept by
  // the day palette, which leaves land colours unchanged.
  std::array<double, 3> tinte{1, 1, 1};

  // A colour of the land under this light.
  Color T(Color c) const {
    // The product is clamped to 0..255 before narrowing, so a multiplier above 1 would saturate at
    // 255 instead of wrapping. For example, 255 * 0.96 gives 244.8, which truncates to 244.
    auto canal = [](double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0)); };
    return {canal(c.r * tinte[0]), canal(c.g * tinte[1]), canal(c.b * tinte[2])};
  }
};

// Maps the time-of-day string to a palette by exact match on "tarde", "alba" or "noche". Any other
// value falls through to the day palette.
TPaleta PaletaDe(const std::string& hora) {
  TPaleta p;
  if (hora == "tarde") {
    p.cieloArriba = {62, 72, 150};
    p.cieloAbajo = {255, 172, 104};
    p.astro = {255, 206, 96};
    p.astroY = 118;
    p.astroR = 30;
    p.nube = {255, 196, 168};
    p.nubeSombra = {196, 124, 140};
    p.tinte = {0.96, 0.78, 0.62};
  } else if (hora == "alba") {
    p.cieloArriba = {112, 132, 204};
    p.cieloAbajo = {255, 206, 192};
    p.astro = {255, 236, 200};
    p.astroY = 112;
    p.astroR = 24;
    p.nube = {255, 228, 232};
    p.nubeSombra = {206, 176, 204};
    p.tinte = {0.94, 0.86, 0.9};
  } else if (hora == "noche") {
    p.cieloArriba = {8, 12, 38};
    p.cieloAbajo = {36, 50, 100};
    p.astro = {238, 236, 208};
    p.luna = true;
    p.estrellas = true;
    p.astroY = 46;
    p.astroR = 18;
    p.nube = {72, 82, 124};
    p.nubeSombra = {42, 48, 84};
    p.tinte = {0.34, 0.42, 0.64};
  } else {
    p.cieloArriba = {72, 142, 226};
    p.cieloAbajo = {188, 224, 250};
    p.astro = {255, 242, 166};
    p.astroY = 44;
    p.astroR = 22;
    p.nube = {252, 252, 255};
    p.nubeSombra = {196, 210, 236};
  }
  return p;
}

using arte::CaminoCresta;
using arte::Cresta;
using arte::Cuadro;
using arte::CuadroNegro;
using arte::Degradado;
using arte::TCresta;

// A round-crowned tree of the given crown radius standing on (x, y).
void ArbolRedondo(cairo_t* cr, double x, double y, double radio, Color copa, Color tronco, double borde) {
  // The trunk is a trapezoid, 0.32·radio wide at the ground and 0.2·radio at the top, rising
  // 1.2·radio. It is filled before the crown so the crown covers its top.
  cairo_move_to(cr, x - radio * 0.16, y);
  cairo_line_to(cr, x - radio * 0.1, y - radio * 1.2);
  cairo_line_to(cr, x + radio * 0.1, y - radio * 1.2);
  cairo_line_to(cr, x + radio * 0.16, y);
  cairo_close_path(cr);
  Plano(cr, tronco, borde * 0.5);
  // Each circle starts its own sub-path, so no connecting line is drawn between them. The three
  // circles are then shaded together as one crown outline. Its top reaches y − 2.55·radio, so a
  // tree with radio 10 stands 25.5 px tall.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y - radio * 1.55, radio, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x - radio * 0.55, y - radio * 1.2, radio * 0.7, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + radio * 0.55, y - radio * 1.2, radio * 0.7, 0, 2 * M_PI);
  Sombreado(cr, copa, std::max(1.0, radio * 0.18), borde * 0.5);
}

class TPradera : public TTema {
public:
  // The palette is computed once from tema.hora here, so every colour this object produces uses
  // the same light. It reads the argument rather than FTema, so member initialisation order does
  // not matter.
  explicit TPradera(const TTemaFase& tema) : FTema(tema), FPaleta(PaletaDe(tema.hora)) {}

  std::vector<TFondo> Fondos() override;
  TPieza Pieza(const std::string& nombre) override;
  std::vector<std::string> Piezas() const override;

private:
  TTemaFase FTema;
  TPaleta FPaleta;

  Color Hierba() const { return FPaleta.T({104, 182, 80}); }
  arte::TEstiloCamino Estilo() const;
  std::vector<arte::TDetalle> Detalles() const;
  void PintarDetalle(cairo_t* cr, const arte::TDetalle& d, double x, double y, double escala) const;
  TFondo Cielo() const;
  TFondo Nubes() const;
  TFondo Lomas() const;
};

// --- road ---------------------------------------------------------------------------

arte::TEstiloCamino TPradera::Estilo() const {
  const TPaleta& p = FPaleta;
  arte::TEstiloCamino e;
  // Each pair holds two shades of one road part, all passed through the palette tint. The crown
  // (centro) uses the same colour in both entries, so it shows no second shade.
  e.suelo[0] = p.T({118, 192, 88});
  e.suelo[1] = p.T({96, 170, 72});
  e.via[0] = p.T({212, 172, 118});
  e.via[1] = p.T({200, 158, 104});
  e.orilla[0] = p.T({176, 134, 86});
  e.orilla[1] = p.T({162, 120, 74});
  e.centro[0] = p.T({132, 178, 84});
  e.centro[1] = e.centro[0];
  e.borde = p.T({124, 88, 54});
  // The far haze is the grass colour mixed 45% toward the low sky, so it matches whichever palette
  // is active.
  e.bruma = Mezclar(p.T({104, 180, 82}), p.cieloAbajo, 0.45);
  e.anchoOrilla = 0.06;
  e.anchoCentro = 0.045;
  e.largoCentro = 0.6;
  return e;
}

// Pebbles on the road, tufts and flowers on the verges.
std::vector<arte::TDetalle> TPradera::Detalles() const {
  // Each seeded stream in this file uses its own multiplier and offset on the seed. This keeps
  // details, sky, clouds, hills and fireflies from drawing the same numbers for one seed.
  TAzar azar(static_cast<uint64_t>(FTema.semilla) * 7919 + 11);
  std::vector<arte::TDetalle> r;
  // There are 16 pebbles (class 0) with u within ±0.85, the narrowest spread of all details.
  for (int i = 0; i < 16; ++i) {
    arte::TDetalle d;
    d.clase = 0;
    d.u = azar.Entre(-0.85, 0.85);
    // Pebbles are pushed out of |u| < 0.1. For example, 0.05 becomes 0.17 and −0.03 becomes −0.15.
    // An exact 0 counts as positive and becomes 0.12.
    if (std::fabs(d.u) < 0.1) d.u += d.u < 0 ? -0.12 : 0.12;
    d.d = azar.Entre(0, 4096);
    d.tam = azar.Entre(0.6, 1.3);
    r.push_back(d);
  }
  for (int i = 0; i < 36; ++i) {
    arte::TDetalle d;
    // i % 3 == 0 picks a flower (class 2) for 12 of the 36 entries; the other 24 are tufts (class
    // 1). Even i goes to the negative side and odd i to the positive, giving 18 per side.
    d.clase = i % 3 == 0 ? 2 : 1;
    const double lado = i % 2 ? 1 : -1;
    // Verge details sit at |u| from 1.14 to 3.2, farther out than any pebble.
    d.u = lado * azar.Entre(1.14, 3.2);
    d.d = azar.Entre(0, 4096);
    d.tam = azar.Entre(0.7, 1.3);
    // Only flowers read variante; it picks the petal colour via variante % 3.
    d.variante = azar.Entero(3);
    r.push_back(d);
  }
  return r;
}

void TPradera::PintarDetalle(cairo_t* cr, const arte::TDetalle& d, double x, double y, double escala) const {
  // The detail's own size multiplies the scale passed in for its position on the road. For
  // example, escala 0.2 with tam 0.6 gives s = 0.12, which is dropped by the test below.
  const double s = escala * d.tam;
  if (s < 0.14) return;  // a pixel or less
  const TPaleta& p = FPaleta;
  if (d.clase == 0) {  // pebble
    // The pebble body, with a smaller lighter ellipse up and to the left as its highlight.
    Elipse(cr, x, y - 3 * s, 7 * s, 4 * s);
    Plano(cr, p.T({168, 150, 130}), std::max(0.6, 1.2 * s));
    Elipse(cr, x - 2 * s, y - 4.5 * s, 3 * s, 1.5 * s);
    Fuente(cr, p.T({214, 200, 182}));
    cairo_fill(cr);
  } else if (d.clase == 1) {  // tuft of grass
    const Color c = p.T({70, 146, 58});
    // A seven-point outline with three blades: tips at −7, 0 and +8 times s, dipping to y − 4s
    // between them.
    cairo_move_to(cr, x - 9 * s, y);
    cairo_line_to(cr, x - 7 * s, y - 14 * s);
    cairo_line_to(cr, x - 3 * s, y - 4 * s);
    cairo_line_to(cr, x, y - 20 * s);
    cairo_line_to(cr, x + 3 * s, y - 4 * s);
    cairo_line_to(cr, x + 8 * s, y - 15 * s);
    cairo_line_to(cr, x + 9 * s, y);
    cairo_close_path(cr);
    Plano(cr, c, std::max(0.5, 1.0 * s));
  } else {  // flower
    static const Color petalos[3] = {{250, 250, 244}, {255, 214, 64}, {244, 150, 196}};
    // The stem is stroked first so the petals and centre cover its top.
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y - 12 * s);
    Fuente(cr, p.T({60, 130, 50}));
    cairo_set_line_width(cr, std::max(0.8, 2 * s));
    cairo_stroke(cr);
    for (int i = 0; i < 5; ++i) {
      const double a = i * 2 * M_PI / 5;
      // Five petal discs spaced 72° apart on a ring of radius 4s around the flower head at y −
      // 14s. They are added to one path and filled in a single colour.
      Elipse(cr, x + 4 * s * std::cos(a), y - 14 * s + 4 * s * std::sin(a), 3.2 * s, 3.2 * s);
    }
    Fuente(cr, p.T(petalos[d.variante % 3]));
    cairo_fill(cr);
    Elipse(cr, x, y - 14 * s, 2.2 * s, 2.2 * s);
    Fuente(cr, p.T({240, 170, 40}));
    cairo_fill(cr);
  }
}

// --- horizon --------------------------------------------------------------------------

constexpr int kAnchoHorizonte = 960;

TFondo TPradera::Cielo() const {
  const TPaleta& p = FPaleta;
  // The strip is 960 px wide, shared by the three horizon layers through kAnchoHorizonte. The
  // gradient ends at 165, and the strip itself is 172 high.
  const int w = kAnchoHorizonte, h = 172;
  // The draws from this stream run in a fixed order: stars (night only), then sun x, then both
  // hill ranges. A starry palette uses 270 extra numbers first, so the same seed puts the sun and
  // hills elsewhere at night than by day.
  TAzar azar(static_cast<uint64_t>(FTema.semilla) * 104729 + 3);
  Superficie s = NuevaRgb(w, h, p.cieloAbajo);
  {
    Contexto c = Dibujar(s.get());
    cairo_t* cr = c.get();
    Degradado(cr, 0, 165, p.cieloArriba, p.cieloAbajo);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    if (p.estrellas) {
      for (int i = 0; i < 90; ++i) {
        const double x = azar.Entre(0, w), y = azar.Entre(2, 120), b = azar.Entre(0.4, 1.0);
        // Stars fade toward the horizon. The mix toward near-white is b·(1 − y/160); for example,
        // b 0.8 at y 80 gives 0.4. Only stars with b above 0.85 are 2 px squares.
        Fuente(cr, Mezclar(p.cieloArriba, {255, 255, 236}, b * (1.0 - y / 160.0)));
        // Flooring snaps each star to a whole pixel so it renders as a sharp dot.
        cairo_rectangle(cr, std::floor(x), std::floor(y), b > 0.85 ? 2 : 1, b > 0.85 ? 2 : 1);
        cairo_fill(cr);
      }
    }
    // Sun or moon, with a soft halo; kept clear of the seam.
    const double ax = azar.Entre(200, 760), ay = p.astroY;
    // A radial fade from the disc edge (alpha 0.45) out to 3.2 radii (alpha 0). The pattern is
    // destroyed once the halo is filled.
    cairo_pattern_t* halo = cairo_pattern_create_radial(ax, ay, p.astroR, ax, ay, p.astroR * 3.2);
    cairo_pattern_add_color_stop_rgba(halo, 0, p.astro.r / 255.0, p.astro.g / 255.0, p.astro.b / 255.0, 0.45);
    cairo_pattern_add_color_stop_rgba(halo, 1, p.astro.r / 255.0, p.astro.g / 255.0, p.astro.b / 255.0, 0.0);
    cairo_set_source(cr, halo);
    cairo_arc(cr, ax, ay, p.astroR * 3.2, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(halo);
    cairo_arc(cr, ax, ay, p.astroR, 0, 2 * M_PI);
    Fuente(cr, p.astro);
    cairo_fill(cr);
    if (p.luna) {
      // The crescent comes from painting an offset disc in the sky colour over the moon. Its
      // colour blends the two sky colours by ay/165, matching the 0..165 gradient at that height;
      // for the night ay of 46, the factor is about 0.28.
      cairo_arc(cr, ax + p.astroR * 0.45, ay - p.astroR * 0.2, p.astroR * 0.85, 0, 2 * M_PI);
      Fuente(cr, Mezclar(p.cieloArriba, p.cieloAbajo, ay / 165.0));
      cairo_fill(cr);
    }
    // Far hills, paled by the air, in two ranges.
    const TCresta lejos = Cresta(azar, 128, {{2, 10}, {5, 6}, {11, 3}});
    CaminoCresta(cr, lejos, w, h);
    Fuente(cr, Mezclar(p.T({96, 150, 120}), p.cieloAbajo, 0.62));
    cairo_fill(cr);
    const TCresta medio = Cresta(azar, 146, {{3, 7}, {7, 4}, {13, 2}});
    CaminoCresta(cr, medio, w, h);
    Fuente(cr, Mezclar(p.T({90, 156, 100}), p.cieloAbajo, 0.42));
    cairo_fill(cr);
  }
  TFondo f;
  f.fichero = "cielo.png";
  f.grupo = GrupoFondo::Horizonte;
  std::vector<Superficie> uno;
  uno.push_back(std::move(s));
  // A single-frame opaque image. The horizon layers use speedH 4, 8 and 16 for sky, clouds and
  // hills.
  f.imagen = arte::Opaca(uno, 1);
  f.speedH = 4;
  return f;
}

TFondo TPradera::Nubes() const {
  const TPaleta& p = FPaleta;
  // "suma" switches the clouds to a black-backed image drawn with tipoDraw 1. Any other value
  // gives transparent clouds with alfa 210.
  const bool suma = FTema.nubes == "suma";
  const int w = kAnchoHorizonte, h = 120;
  TAzar azar(static_cast<uint64_t>(FTema.semilla) * 15485863 + 5);
  struct Nube {
    double x, y, r;
  };
  std::vector<Nube> nubes;
  // There is one cloud per sixth of the strip (160 px), jittered right by up to 90 px. y runs
  // 30..70 and the base radius 12..20.
  for (int i = 0; i < 6; ++i) nubes.push_back({i * w / 6.0 + azar.Entre(0, 90), azar.Entre(30, 70), azar.Entre(12, 20)});
  auto dibujar = [&](cairo_t* cr) {
    for (const Nube& n : nubes)
      for (int copia = -1; copia <= 1; ++copia) {
        const double x = n.x + copia * w, y = n.y, r = n.r;
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, r * 1.5, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc(cr, x - r * 1.6, y + r * 0.5, r, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + r * 1.7, y + r * 0.4, r * 1.1, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + r * 0.6, y - r * 0.9, r, 0, 2 * M_PI);
        // The rectangle fills the gap under the side puffs to give the cloud a flat base. It is
        // filled as one shape with the circles.
        cairo_rectangle(cr, x - r * 1.6, y + r * 0.2, r * 3.3, r * 1.3);
        if (suma) {
          // On the black background, a darker body is drawn, then a lighter inner ellipse as the
          // bright core.
          Fuente(cr, Oscurecer(p.nube, 0.5));
          cairo_fill(cr);
          Elipse(cr, x - r * 0.3, y - r * 0.3, r * 1.1, r * 0.6);
          Fuente(cr, Oscurecer(p.nube, 0.3));
          cairo_fill(cr);
        } else {
          // On the transparent background, the cloud is shaded, then a flat ellipse in the shadow
          // colour is laid along its underside.
          Sombreado(cr, p.nube, r * 0.35, 2);
          Elipse(cr, x + r * 0.2, y + r * 1.1, r * 2.6, r * 0.35);
          Fuente(cr, p.nubeSombra);
          cairo_fill(cr);
        }
      }
  };
  TFondo f;
  f.grupo = GrupoFondo::Horizonte;
  std::vector<Superficie> uno;
  if (suma) {
    // The suma version uses the opaque loader because its black background is part of the image.
    // The normal version is loaded as a cut-out under its file name.
    uno.push_back(CuadroNegro(w, h, dibujar));
    f.fichero = "nubes-suma.png";
    f.imagen = arte::Opaca(uno, 1);
    f.tipoDraw = 1;
  } else {
    uno.push_back(Cuadro(w, h, dibujar));
    f.fichero = "nubes.png";
    f.imagen = arte::Recortada(uno, 1, f.fichero);
    f.alfa = 210;
  }
  f.y = 6;
  f.speedH = 8;
  return f;
}

// Near hills with trees and a windmill whose sails turn over four frames.
TFondo TPradera::Lomas() const {
  const TPaleta& p = FPaleta;
  const int w = kAnchoHorizonte, h = 100, cuadros = 4;
  TAzar azar(static_cast<uint64_t>(FTema.semilla) * 32452843 + 7);
  // The ridge, the front fold, the 14 trees and the windmill position are all drawn from the
  // stream before the frame loop. All four frames therefore share the same land, and only the
  // sails differ.
  const TCresta cresta = Cresta(azar, 66, {{2, 9}, {4, 6}, {9, 3}});
  const TCresta delante = Cresta(azar, 84, {{3, 5}, {6, 3}});
  std::vector<std::pair<double, double>> arboles;
  for (int i = 0; i < 14; ++i) arboles.push_back({azar.Entre(0, w), azar.Entre(7, 11)});
  const double molinoX = azar.Entre(150, 800);
  std::vector<Superficie> fr;
  for (int k = 0; k < cuadros; ++k) {
    fr.push_back(Cuadro(w, h, [&](cairo_t* cr) {
      // The ridge shape is used as a clip so the vertical gradient only fills the hill. The clip
      // is reset before the same outline is stroked, so the full 2 px line shows.
      CaminoCresta(cr, cresta, w, h - 1);
      cairo_clip(cr);
      cairo_rectangle(cr, 0, 0, w, h - 1);
      Degradado(cr, 40, h, p.T({98, 170, 84}), p.T({80, 150, 70}));
      cairo_fill(cr);
      cairo_reset_clip(cr);
      CaminoCresta(cr, cresta, w, h - 1);
      Fuente(cr, p.T({58, 116, 52}));
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      // The windmill on the ridge.
      for (int copia = -1; copia <= 1; ++copia) {
        // All three copies use the ridge height at molinoX itself. The +4 sets the base 4 px below
        // the ridge line.
        const double mx = molinoX + copia * w, my = cresta.Y(molinoX, w) + 4;
        cairo_move_to(cr, mx - 7, my);
        cairo_line_to(cr, mx - 4, my - 34);
        cairo_line_to(cr, mx + 4, my - 34);
        cairo_line_to(cr, mx + 7, my);
        cairo_close_path(cr);
        Sombreado(cr, p.T({236, 226, 206}), 1.5, 1);
        cairo_move_to(cr, mx - 6, my - 33);
        cairo_line_to(cr, mx, my - 41);
        cairo_line_to(cr, mx + 6, my - 33);
        cairo_close_path(cr);
        Plano(cr, p.T({190, 84, 64}), 1);
        // The sails turn by k·π/8: 0, π/8, π/4 and 3π/8 over the four frames. Since the four sails
        // sit 90° apart, a fifth step of π/2 would match frame 0, so the loop repeats without a
        // jump.
        const double giro = k * (M_PI / 2) / cuadros;
        for (int a = 0; a < 4; ++a) {
          const double ang = giro + a * M_PI / 2;
          // The sail rectangle is built under the rotated transform and the state is restored
          // before filling. This keeps the rotated shape while Plano's outline is drawn unrotated.
          cairo_save(cr);
          cairo_translate(cr, mx, my - 32);
          cairo_rotate(cr, ang);
          cairo_rectangle(cr, 1, -2.5, 19, 5);
          cairo_restore(cr);
          Plano(cr, p.T({250, 244, 230}), 1);
        }
        cairo_arc(cr, mx, my - 32, 2.2, 0, 2 * M_PI);
        Fuente(cr, p.T({90, 70, 60}));
        cairo_fill(cr);
      }
      for (const auto& [ax, r] : arboles)
        for (int copia = -1; copia <= 1; ++copia) {
          const double x = ax + copia * w;
          // Each tree base sits r·1.1 below the ridge at its x. Trees are drawn after the
          // windmill, so they can overlap it.
          ArbolRedondo(cr, x, cresta.Y(ax, w) + r * 1.1, r, p.T({62, 128, 56}), p.T({110, 78, 50}), 2);
        }
      // A lower fold of the land in front.
      CaminoCresta(cr, delante, w, h - 1);
      Fuente(cr, p.T({88, 162, 74}));
      cairo_fill_preserve(cr);
      Fuente(cr, p.T({66, 128, 58}));
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
      arte::LimpiarUltimaFila(cr, w, h);
    }));
  }
  TFondo f;
  f.fichero = "lomas.png";
  f.grupo = GrupoFondo::Horizonte;
  f.imagen = arte::Recortada(fr, cuadros, f.fichero);
  f.animSpeed = 550;  // about 4 sail steps a second at 60 frames a second
  f.speedH = 16;
  f.y = 72;
  return f;
}

std::vector<TFondo> TPradera::Fondos() {
  // The road backgrounds come first, built from this palette's style, the seeded details and
  // PintarDetalle as the painter. The three horizon layers are appended after them in the order
  // sky, clouds, hills.
  std::vector<TFondo> r = arte::FondosCamino(Estilo(), Detalles(), [this](cairo_t* cr, const arte::TDetalle& d, double x, double y, double e) {
    PintarDetalle(cr, d, x, y, e);
  });
  r.push_back(Cielo());
  r.push_back(Nubes());
  r.push_back(Lomas());
  return r;
}

// --- objects ------------------------------------------------------------------------------

std::vector<std::string> TPradera::Piezas() const {
  // Each of these 17 names has a branch in Pieza; a name missing from Pieza would make it throw.
  return {"arbol",         "arbusto", "roca",       "flores",      "cartel-derecha", "cartel-izquierda",
          "cartel-tienda", "banderola", "charco",   "luciernagas", "sombra",         "tronco",
          "bache",         "pinchos", "grieta",     "hueco",       "meta"};
}

TPieza TPradera::Pieza(const std::string& nombre) {
  const TPaleta& p = FPaleta;
  TPieza r;
  // Builds a single-frame cut-out image named after the piece. Animated or black-backed pieces
  // build r.imagen themselves instead.
  auto una = [&](int w, int h, const std::function<void(cairo_t*)>& dibujo) {
    std::vector<Superficie> v;
    v.push_back(Cuadro(w, h, dibujo));
    r.imagen = arte::Recortada(v, 1, nombre);
  };

  if (nombre == "arbol") {
    r.tipo = 1;
    una(184, 252, [&](cairo_t* cr) {
      // The trunk flares from 24 px wide under the crown (x 80..104) to 30 px at the ground.
      cairo_move_to(cr, 78, 249);
      cairo_curve_to(cr, 84, 210, 82, 180, 80, 140);
      cairo_line_to(cr, 104, 140);
      cairo_curve_to(cr, 102, 180, 100, 210, 108, 249);
      cairo_close_path(cr);
      Sombreado(cr, p.T({128, 88, 54}), 4);
      const double circulos[][3] = {{92, 76, 52}, {52, 112, 40}, {132, 110, 42}, {92, 128, 40}, {60, 64, 30}, {126, 62, 32}};
      for (const auto& c : circulos) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, c[0], c[1], c[2], 0, 2 * M_PI);
      }
      // The six crown circles are shaded as one outline. Five leaf clusters are then laid on top,
      // each a darker ellipse with a lighter highlight offset up and to the left.
      Sombreado(cr, p.T({76, 156, 66}), 10);
      // Leaf clusters.
      const double hojas[][3] = {{70, 90, 14}, {112, 82, 12}, {94, 116, 13}, {54, 120, 10}, {132, 118, 11}};
      for (const auto& h : hojas) {
        Elipse(cr, h[0], h[1], h[2], h[2] * 0.7);
        Fuente(cr, p.T({62, 134, 56}));
        cairo_fill(cr);
        Elipse(cr, h[0] - h[2] * 0.3, h[1] - h[2] * 0.3, h[2] * 0.45, h[2] * 0.3);
        Fuente(cr, p.T({122, 196, 96}));
        cairo_fill(cr);
      }
    });
  } else if (nombre == "arbusto") {
    r.tipo = 5;
    una(124, 78, [&](cairo_t* cr) {
      const double c[][3] = {{40, 48, 26}, {64, 36, 30}, {88, 48, 26}, {62, 56, 24}};
      for (const auto& k : c) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, k[0], k[1], k[2], 0, 2 * M_PI);
      }
      // The rectangle squares off the bottom of the four circles so the bush sits flat on the
      // ground.
      cairo_rectangle(cr, 16, 50, 96, 24);
      Sombreado(cr, p.T({66, 144, 60}), 6);
      const double flores[][2] = {{38, 40}, {60, 24}, {84, 38}, {70, 52}, {48, 58}, {96, 56}};
      for (const auto& f : flores) {
        Elipse(cr, f[0], f[1], 3.5, 3.5);
        Fuente(cr, p.T({250, 236, 120}));
        cairo_fill(cr);
      }
    });
  } else if (nombre == "roca") {
    r.tipo = 6;
    una(100, 66, [&](cairo_t* cr) {
      cairo_move_to(cr, 8, 63);
      cairo_curve_to(cr, 4, 40, 18, 14, 42, 8);
      cairo_curve_to(cr, 66, 2, 88, 20, 94, 40);
      cairo_curve_to(cr, 97, 52, 94, 60, 90, 63);
      cairo_close_path(cr);
      // The boulder outline is shaded first, then a stroked crack and a green moss patch at its
      // foot are drawn over it.
      Sombreado(cr, p.T({154, 150, 144}), 7);
      cairo_move_to(cr, 44, 20);
      cairo_line_to(cr, 52, 36);
      cairo_line_to(cr, 48, 50);
      Fuente(cr, p.T({108, 104, 100}));
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      Elipse(cr, 70, 56, 14, 5);
      Fuente(cr, p.T({96, 150, 70}));
      cairo_fill(cr);
    });
  } else if (nombre == "flores") {
    r.tipo = 5;
    una(96, 42, [&](cairo_t* cr) {
      cairo_move_to(cr, 6, 40);
      // Thirteen points 7 px apart alternate between y 34 and 22, making the zigzag top of the
      // grass strip from x 6 to 90.
      for (int i = 0; i <= 12; ++i) cairo_line_to(cr, 6 + i * 7, i % 2 ? 22 : 34);
      cairo_line_to(cr, 90, 40);
      cairo_close_path(cr);
      Plano(cr, p.T({76, 150, 62}), 1.5);
      const double f[][3] = {{18, 16, 0}, {36, 10, 1}, {52, 18, 2}, {68, 9, 0}, {82, 17, 1}};
      static const Color petalos[3] = {{250, 250, 244}, {255, 214, 64}, {236, 120, 180}};
      for (const auto& k : f) {
        for (int i = 0; i < 5; ++i) {
          // Subtracting π/2 puts the first of the five petals straight above each centre. The
          // third number of each row is the petal colour index, stored as a double and cast back.
          const double a = i * 2 * M_PI / 5 - M_PI / 2;
          Elipse(cr, k[0] + 5 * std::cos(a), k[1] + 5 * std::sin(a), 3.8, 3.8);
        }
        Plano(cr, p.T(petalos[static_cast<int>(k[2])]), 1);
        Elipse(cr, k[0], k[1], 2.6, 2.6);
        Fuente(cr, p.T({236, 160, 40}));
        cairo_fill(cr);
      }
    });
  } else if (nombre == "cartel-derecha" || nombre == "cartel-izquierda") {
    r.tipo = 1;
    // s is −1 for the left sign, mirroring only the arrow about x 39. The post and the diamond are
    // symmetric, so they need no flip.
    const double s = nombre == "cartel-derecha" ? 1 : -1;
    una(78, 126, [&](cairo_t* cr) {
      cairo_rectangle(cr, 35, 60, 8, 64);
      Sombreado(cr, p.T({130, 92, 58}), 2);
      cairo_move_to(cr, 39, 4);
      cairo_line_to(cr, 74, 39);
      cairo_line_to(cr, 39, 74);
      cairo_line_to(cr, 4, 39);
      cairo_close_path(cr);
      Sombreado(cr, p.T({246, 204, 46}), 4);
      // A bending arrow.
      cairo_save(cr);
      cairo_translate(cr, 39, 42);
      cairo_scale(cr, s, 1);
      cairo_move_to(cr, -6, 18);
      cairo_line_to(cr, -6, 0);
      cairo_curve_to(cr, -6, -8, -2, -12, 6, -12);
      // The arrow path is built under the scaled transform, then restored before stroking. This
      // keeps the line width at 6 px in both directions.
      cairo_restore(cr);
      Fuente(cr, p.T({56, 40, 30}));
      cairo_set_line_width(cr, 6);
      cairo_stroke(cr);
      cairo_save(cr);
      cairo_translate(cr, 39, 42);
      cairo_scale(cr, s, 1);
      cairo_move_to(cr, 4, -22);
      cairo_line_to(cr, 16, -12);
      cairo_line_to(cr, 4, -2);
      cairo_close_path(cr);
      cairo_restore(cr);
      Fuente(cr, p.T({56, 40, 30}));
      cairo_fill(cr);
    });
  } else if (nombre == "cartel-tienda") {
    r.tipo = 6;
    una(100, 138, [&](cairo_t* cr) {
      cairo_rectangle(cr, 46, 66, 9, 70);
      Sombreado(cr, p.T({130, 92, 58}), 2);
      cairo_rectangle(cr, 8, 28, 84, 46);
      Sombreado(cr, p.T({196, 146, 90}), 3);
      // Awning stripes over the board.
      for (int i = 0; i < 6; ++i) {
        // Six stripes 15 px wide run from x 6 to 96, alternating red (even i) and white.
        cairo_move_to(cr, 6 + i * 15, 28);
        cairo_line_to(cr, 6 + i * 15 + 15, 28);
        cairo_line_to(cr, 6 + i * 15 + 15, 14);
        cairo_line_to(cr, 6 + i * 15, 14);
        cairo_close_path(cr);
        Plano(cr, p.T(i % 2 ? Color{250, 246, 236} : Color{214, 60, 56}), 1);
      }
      // A fish and a coin: this is where fish buy things.
      cairo_move_to(cr, 20, 51);
      cairo_curve_to(cr, 28, 38, 46, 38, 52, 51);
      cairo_curve_to(cr, 46, 64, 28, 64, 20, 51);
      cairo_close_path(cr);
      cairo_move_to(cr, 20, 51);
      cairo_line_to(cr, 12, 43);
      cairo_line_to(cr, 12, 59);
      cairo_close_path(cr);
      Sombreado(cr, p.T({250, 146, 52}), 2, 1.5);
      Elipse(cr, 44, 48, 2, 2);
      Fuente(cr, p.T({40, 30, 30}));
      cairo_fill(cr);
      // The coin is a shaded disc with a darker upright bar across its middle.
      Elipse(cr, 72, 51, 12, 12);
      Sombreado(cr, p.T({250, 210, 60}), 2, 1.5);
      cairo_rectangle(cr, 70, 45, 4, 12);
      Fuente(cr, p.T({196, 150, 30}));
      cairo_fill(cr);
    });
  } else if (nombre == "banderola") {
    r.tipo = 1;
    r.anim = 50;  // about 6 frames a second
    std::vector<Superficie> fr;
    for (int k = 0; k < 4; ++k)
      fr.push_back(Cuadro(74, 162, [&](cairo_t* cr) {
        // Each of the four frames shifts the wave by π/2, so the fifth would repeat the first. The
        // wave amplitude 5t is zero at the pole (t 0), which keeps the cloth attached there.
        const double fase = k * M_PI / 2;
        cairo_move_to(cr, 18, 16);
        for (int i = 0; i <= 20; ++i) {
          const double t = i / 20.0;
          cairo_line_to(cr, 18 + 52 * t, 16 + 14 * t + 5 * t * std::sin(fase + t * 5));
        }
        for (int i = 20; i >= 0; --i) {
          const double t = i / 20.0;
          // The top edge runs from y 16 at the pole to 30 at the tip, and the bottom edge from 56
          // to 30. Both edges add the same wave term, so they meet in a point at the tip.
          cairo_line_to(cr, 18 + 52 * t, 56 - 26 * t + 5 * t * std::sin(fase + t * 5));
        }
        cairo_close_path(cr);
        Sombreado(cr, p.T({224, 64, 60}), 3);
        cairo_move_to(cr, 18, 28);
        for (int i = 0; i <= 20; ++i) {
          const double t = i / 20.0;
          cairo_line_to(cr, 18 + 46 * t, 28 + 9 * t + 5 * t * std::sin(fase + t * 5));
        }
        Fuente(cr, p.T({255, 220, 70}));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        // The pole and its knob are drawn after the cloth so they cover its attached edge.
        cairo_rectangle(cr, 12, 8, 7, 150);
        Sombreado(cr, p.T({176, 180, 190}), 2);
        Elipse(cr, 15.5, 8, 5, 5);
        Sombreado(cr, p.T({240, 200, 70}), 1.5, 1.5);
      }));
    r.imagen = arte::Recortada(fr, 4, nombre);
  } else if (nombre == "charco") {
    r.tipo = 5;
    // The puddle is drawn partly see-through, with two pale ellipses as reflections.
    r.alfa = 150;
    una(162, 38, [&](cairo_t* cr) {
      Elipse(cr, 81, 20, 76, 15);
      Sombreado(cr, p.T({112, 164, 214}), 3);
      Elipse(cr, 60, 16, 30, 4);
      Fuente(cr, p.T({206, 230, 250}));
      cairo_fill(cr);
      Elipse(cr, 110, 24, 16, 2.5);
      cairo_fill(cr);
    });
  } else if (nombre == "luciernagas") {
    // Glowing specks, added to what lies behind: drawn on black.
    r.tipo = 6;
    r.modo = 1;
    r.anim = 40;
    r.pie = 410;
    TAzar azar(static_cast<uint64_t>(FTema.semilla) * 613 + 1);
    struct Luz {
      double x, y, fase;
    };
    std::vector<Luz> luces;
    // There are seven lights, each with a phase in 0..4. That matches the four-frame period, so
    // each light's cycle stays continuous across the loop.
    for (int i = 0; i < 7; ++i) luces.push_back({azar.Entre(14, 82), azar.Entre(12, 60), azar.Entre(0, 4)});
    std::vector<Superficie> fr;
    for (int k = 0; k < 4; ++k)
      fr.push_back(CuadroNegro(96, 72, [&](cairo_t* cr) {
        for (const Luz& l : luces) {
          // Brightness swings from 0.35 to 1. For example, with phase 0, frame 0 gives cos 0 and b
          // 1, while frame 2 gives cos π and b 0.35.
          const double b = 0.35 + 0.65 * (0.5 + 0.5 * std::cos((k - l.fase) * M_PI / 2));
          const double y = l.y + 2 * std::sin((k + l.fase) * M_PI / 2);
          cairo_pattern_t* g = cairo_pattern_create_radial(l.x, y, 0, l.x, y, 11);
          cairo_pattern_add_color_stop_rgb(g, 0, b, b, 0.62 * b);
          cairo_pattern_add_color_stop_rgb(g, 0.25, 0.7 * b, 0.8 * b, 0.2 * b);
          cairo_pattern_add_color_stop_rgb(g, 1, 0, 0, 0);
          cairo_set_source(cr, g);
          // The ADD operator makes overlapping glows add up instead of covering each other.
          cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
          cairo_arc(cr, l.x, y, 11, 0, 2 * M_PI);
          cairo_fill(cr);
          cairo_pattern_destroy(g);
        }
      }));
    r.imagen = arte::Opaca(fr, 4);
  } else if (nombre == "sombra") {
    // A shade thrown across the road: a light shape on black, subtracted.
    r.tipo = 6;
    r.modo = 2;
    r.pie = 444;
    std::vector<Superficie> fr;
    fr.push_back(CuadroNegro(224, 46, [&](cairo_t* cr) {
      cairo_save(cr);
      cairo_translate(cr, 112, 23);
      // Scaling the unit circle by 108 × 20 stretches the radial fade into an ellipse 216 × 40
      // inside the 224 × 46 tile, dark at the rim.
      cairo_scale(cr, 108, 20);
      cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
      cairo_pattern_add_color_stop_rgb(g, 0, 0.36, 0.36, 0.3);
      cairo_pattern_add_color_stop_rgb(g, 0.7, 0.3, 0.3, 0.25);
      cairo_pattern_add_color_stop_rgb(g, 1, 0, 0, 0);
      cairo_set_source(cr, g);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_fill(cr);
      cairo_pattern_destroy(g);
      cairo_restore(cr);
    }));
    r.imagen = arte::Opaca(fr, 1);
  } else if (nombre == "tronco") {
    r.tipo = 0;
    una(138, 46, [&](cairo_t* cr) {
      // A bar with half-ellipse curves at both ends, so the log has rounded sides.
      cairo_move_to(cr, 14, 6);
      cairo_line_to(cr, 120, 6);
      cairo_curve_to(cr, 130, 6, 130, 42, 120, 42);
      cairo_line_to(cr, 14, 42);
      cairo_curve_to(cr, 4, 42, 4, 6, 14, 6);
      cairo_close_path(cr);
      Sombreado(cr, p.T({138, 92, 54}), 4);
      // Bark lines and the cut end with its rings.
      for (int i = 0; i < 4; ++i) {
        // Four short bark strokes are alternately raised and lowered by 6 px, added to one path
        // and stroked together.
        cairo_move_to(cr, 22 + i * 24, 14 + (i % 2) * 6);
        cairo_line_to(cr, 40 + i * 24, 14 + (i % 2) * 6);
      }
      Fuente(cr, p.T({100, 66, 40}));
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      // The cut face is a lighter ellipse on the right end, with one darker ring inside it.
      Elipse(cr, 120, 24, 9, 17);
      Sombreado(cr, p.T({222, 178, 118}), 2, 2);
      Elipse(cr, 120, 24, 5, 10);
      Fuente(cr, p.T({176, 128, 76}));
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
    });
  } else if (nombre == "bache") {
    r.tipo = 0;
    una(118, 32, [&](cairo_t* cr) {
      cairo_move_to(cr, 4, 30);
      // A single curve closed by a straight base gives the mound.
      cairo_curve_to(cr, 24, 4, 94, 4, 114, 30);
      cairo_close_path(cr);
      Sombreado(cr, p.T({178, 132, 84}), 4);
      const double piedras[][2] = {{36, 22}, {58, 14}, {80, 20}, {48, 26}};
      for (const auto& k : piedras) {
        Elipse(cr, k[0], k[1], 5, 3);
        Plano(cr, p.T({160, 150, 136}), 1);
      }
    });
  } else if (nombre == "pinchos") {
    // Iron spikes on a plank. Drawn at y 392 (pie 448): the spikes reach up
    // to y 410 and the plank fills rows 424..438, where the game tests the
    // runner's feet (y 420 and 430); rows below 439 and above the spikes are
    // key, so a jump clears them.
    r.tipo = 4;
    r.pie = 448;
    una(132, 56, [&](cairo_t* cr) {
      for (int i = 0; i < 7; ++i) {
        // Seven spikes 18 px apart with bases at y 34. The plank drawn after them covers the
        // bottom two rows of each spike.
        const double x = 12 + i * 18;
        cairo_move_to(cr, x - 8, 34);
        cairo_line_to(cr, x, 18);
        cairo_line_to(cr, x + 8, 34);
        cairo_close_path(cr);
        Sombreado(cr, p.T({184, 188, 198}), 2, 1.5);
      }
      cairo_rectangle(cr, 4, 32, 124, 14);
      Sombreado(cr, p.T({150, 102, 60}), 3);
      for (int i = 0; i < 4; ++i) {
        Elipse(cr, 16 + i * 33, 39, 2, 2);
        Fuente(cr, p.T({80, 80, 90}));
        cairo_fill(cr);
      }
    });
  } else if (nombre == "grieta") {
    // One tile of a crack: a fissure that enters and leaves the tile at the
    // same height, so tiles side by side make one long crack.
    r.tipo = 2;
    una(64, 28, [&](cairo_t* cr) {
      auto borde = [](double x, double lado) {
        // Both ends return 15 because sin(πt) is 0 there, so adjacent tiles join. In the middle
        // the crack widens: at x 32, the width is 9, and int(32/6) = 5 is odd, giving +1.6. The
        // edges sit at 4.4 and 25.6.
        const double t = x / 64.0;
        const double ancho = 2.0 + 7.0 * std::sin(M_PI * t);
        const double dientes = (static_cast<int>(x / 6) % 2 ? 1.0 : -1.0) * std::sin(M_PI * t) * 1.6;
        return 15 + lado * (ancho + dientes);
      };
      cairo_move_to(cr, 0, borde(0, -1));
      // The top edge is traced left to right and the bottom edge right to left, closing into one
      // fissure outline.
      for (int x = 3; x <= 64; x += 3) cairo_line_to(cr, x, borde(x, -1));
      for (int x = 64; x >= 0; x -= 3) cairo_line_to(cr, x, borde(x, 1));
      cairo_close_path(cr);
      // The rim of broken earth, then the dark inside.
      Fuente(cr, p.T({150, 108, 66}));
      cairo_set_line_width(cr, 5);
      // The rim is stroked 5 px wide and the same path is then filled dark. The fill hides the
      // inner half of the stroke, leaving 2.5 px of broken earth outside the hole.
      cairo_stroke_preserve(cr);
      Fuente(cr, p.T({44, 28, 22}));
      cairo_fill(cr);
      cairo_move_to(cr, 0, 15);
      for (int x = 4; x <= 64; x += 4) cairo_line_to(cr, x, borde(x, 1) - 2.5);
      Fuente(cr, p.T({20, 12, 10}));
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
      // Clods on the near rim catch the light.
      const double terrones[][2] = {{16, 23}, {34, 25}, {50, 22}};
      for (const auto& t : terrones) {
        Elipse(cr, t[0], t[1], 4, 2);
        Fuente(cr, p.T({214, 172, 118}));
        cairo_fill(cr);
      }
    });
  } else if (nombre == "hueco") {
    // The way down into the shop: a round hole with a stone ring and a
    // ladder, warm light at the bottom.
    r.tipo = 3;
    r.pie = 432;
    una(126, 42, [&](cairo_t* cr) {
      // The outer stone-coloured ellipse (58 × 16) frames a dark opening (48 × 11). A warm ellipse
      // lower down shows light at the bottom.
      Elipse(cr, 63, 22, 58, 16);
      Sombreado(cr, p.T({150, 146, 138}), 3);
      Elipse(cr, 63, 22, 48, 11);
      Fuente(cr, p.T({36, 24, 20}));
      cairo_fill(cr);
      Elipse(cr, 63, 27, 24, 4.5);
      Fuente(cr, p.T({226, 160, 80}));
      cairo_fill(cr);
      for (int i = 0; i < 10; ++i) {
        const double a = i * 2 * M_PI / 10;
        // Ten stones are set 36° apart on an ellipse of 53 × 13.5, between the outer and inner
        // rims.
        Elipse(cr, 63 + 53 * std::cos(a), 22 + 13.5 * std::sin(a), 7, 3.5);
        Plano(cr, p.T({176, 170, 160}), 1);
      }
      cairo_rectangle(cr, 52, 6, 3, 22);
      cairo_rectangle(cr, 70, 6, 3, 22);
      Fuente(cr, p.T({150, 104, 60}));
      cairo_fill(cr);
      // The rails at x 52 and 70 (3 px wide) bound the ladder. The three rungs, 21 px wide, span
      // 52..73 and are filled in the rail colour.
      for (int i = 0; i < 3; ++i) cairo_rectangle(cr, 52, 10 + i * 6, 21, 2);
      cairo_fill(cr);
    });
  } else if (nombre == "meta") {
    // The finish arch over the whole road: two posts and a chequered banner.
    r.tipo = 1;
    una(720, 300, [&](cairo_t* cr) {
      // Both posts are 30 px wide and 258 px tall, each crossed by six red bands 16 px high at 40
      // px steps.
      for (double x : {26.0, 664.0}) {
        cairo_rectangle(cr, x, 40, 30, 258);
        Sombreado(cr, p.T({236, 236, 240}), 4);
        for (int i = 0; i < 6; ++i) {
          cairo_rectangle(cr, x, 70 + i * 40, 30, 16);
          Fuente(cr, p.T({214, 56, 52}));
          cairo_fill(cr);
        }
      }
      cairo_rectangle(cr, 40, 16, 640, 56);
      Sombreado(cr, p.T({250, 250, 250}), 3);
      for (int fila = 0; fila < 3; ++fila)
        for (int col = 0; col < 32; ++col)
          if ((fila + col) % 2) {
            // Thirty-two columns of 19.875 px cover 42..678, and three rows of 17.33 px cover 18
            // to about 70. This keeps the chequer inside the 640 × 56 banner with a 2 px margin.
            // Only cells where row + column is odd are painted dark.
            cairo_rectangle(cr, 42 + col * 19.875, 18 + fila * 17.33, 19.875, 17.33);
            Fuente(cr, p.T({34, 34, 40}));
            cairo_fill(cr);
          }
      // Bunting under the banner.
      for (int i = 0; i < 20; ++i) {
        // Twenty triangular pennants at 31 px steps run from x 56 to 667, cycling through four
        // colours.
        const double x = 56 + i * 31;
        cairo_move_to(cr, x, 74);
        cairo_line_to(cr, x + 22, 74);
        cairo_line_to(cr, x + 11, 94);
        cairo_close_path(cr);
        static const Color colores[4] = {{230, 70, 60}, {250, 204, 60}, {70, 150, 230}, {90, 190, 90}};
        Plano(cr, p.T(colores[i % 4]), 1);
      }
    });
  } else {
    // Any name outside the list in Piezas ends here, with the name in the exception text.
    throw std::runtime_error("the meadow art set has no piece \"" + nombre + "\"");
  }
  return r;
}

}  // namespace

// Builds the meadow set for one stage. Its palette is fixed from the stage's hora at this point.
std::unique_ptr<TTema> CrearTemaPradera(const TTemaFase& tema) { return std::make_unique<TPradera>(tema); }

}  // namespace fases
