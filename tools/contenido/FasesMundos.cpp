// The frost road (stage kind 1), the lagoon (kind 2) and the deep (kind 3)
// art sets. They share one drawing scheme with the meadow: a road group drawn
// by arte::PintarCamino with the set's own colours and ground details, a sky,
// a middle horizon layer (aurora, clouds or light rays) and a near layer of
// four frames (falling snow, rolling waves, swaying kelp); the objects are
// each set's own, and the working pieces (signs, crack, shop hole, finish
// arch, shade, glow) keep the meadow's names, sizes and foot lines so that a
// description can move between sets by changing only its scenery.
#include "tools/contenido/FasesArte.h"
#include "tools/contenido/FasesTemas.h"

#include <array>
#include <cmath>
#include <functional>
#include <stdexcept>

using namespace lienzo;

namespace fases {

namespace {

using arte::Elipse;
using arte::Plano;
using arte::Sombreado;
using arte::TAzar;

// The enumerator values 0, 1 and 2 are added to every random seed in this file, so reordering them
// changes all generated scenery for a given stage seed.
enum class Mundo { Escarcha, Laguna, Abismo };

constexpr int kAncho = 960;  // horizon layers wrap seamlessly at this width

// Lighting for one set at one hour. arriba and abajo are the top and bottom sky colours, astro is
// the sun or moon colour with its centre height astroY and radius astroR, and tinte multiplies
// every object colour per channel. The defaults (no tint, body at y 48 with radius 22) are what
// the daytime case keeps.
struct TLuz {
  Color arriba, abajo, astro;
  bool luna = false, estrellas = false, astroVisible = true;
  double astroY = 48, astroR = 22;
  std::array<double, 3> tinte{1, 1, 1};

  Color T(Color c) const {
    // Each channel is scaled by its tint factor, clamped to 0..255 and then truncated. For
    // example, the night tint {0.4, 0.48, 0.7} turns {200, 100, 50} into {80, 48, 35}.
    auto canal = [](double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0)); };
    return {canal(c.r * tinte[0]), canal(c.g * tinte[1]), canal(c.b * tinte[2])};
  }
};

// The hour is compared as an exact string. Anything other than "noche", "tarde" or "alba",
// including "dia" and an empty string, gets the daytime branch.
TLuz LuzDe(Mundo m, const std::string& hora) {
  TLuz l;
  // The deep never draws a sun or moon and never sets astro. Only its gradient and tint change
  // with the hour, and its daytime branch keeps the neutral tint of 1, 1, 1.
  if (m == Mundo::Abismo) {
    // No sky: the water darkens with the hour; the light comes from above.
    l.astroVisible = false;
    if (hora == "noche") {
      l.arriba = {6, 14, 40};
      l.abajo = {10, 40, 64};
      l.tinte = {0.62, 0.72, 0.86};
    } else if (hora == "tarde") {
      l.arriba = {30, 44, 96};
      l.abajo = {24, 88, 110};
      l.tinte = {0.9, 0.86, 0.96};
    } else if (hora == "alba") {
      l.arriba = {24, 70, 110};
      l.abajo = {40, 120, 130};
      l.tinte = {0.92, 1.0, 1.0};
    } else {
      l.arriba = {20, 84, 140};
      l.abajo = {44, 150, 160};
    }
    return l;
  }
  // The frost road and the lagoon share each hour's structure and differ only in some colours. The
  // sun sits lower and is larger at dusk (y 120, r 30) and at dawn (y 114, r 24) than the small
  // high moon at night (y 44, r 18).
  const bool frio = m == Mundo::Escarcha;
  if (hora == "tarde") {
    l.arriba = frio ? Color{70, 66, 150} : Color{86, 60, 140};
    l.abajo = frio ? Color{250, 180, 170} : Color{255, 150, 90};
    l.astro = {255, 200, 110};
    l.astroY = 120;
    l.astroR = 30;
    l.tinte = frio ? std::array<double, 3>{0.96, 0.84, 0.86} : std::array<double, 3>{1.0, 0.8, 0.68};
  } else if (hora == "alba") {
    l.arriba = {110, 130, 206};
    l.abajo = frio ? Color{250, 220, 236} : Color{255, 208, 180};
    l.astro = {255, 236, 200};
    l.astroY = 114;
    l.astroR = 24;
    l.tinte = {0.95, 0.9, 0.94};
  } else if (hora == "noche") {
    l.arriba = {6, 10, 34};
    l.abajo = frio ? Color{30, 56, 96} : Color{30, 50, 92};
    l.astro = {240, 238, 214};
    // At night the body is drawn as a crescent moon and the sky gets stars. Both flags are read
    // only by Cielo.
    l.luna = l.estrellas = true;
    l.astroY = 44;
    l.astroR = 18;
    l.tinte = {0.4, 0.48, 0.7};
  } else {
    l.arriba = frio ? Color{104, 160, 226} : Color{40, 150, 226};
    l.abajo = frio ? Color{214, 232, 250} : Color{176, 232, 246};
    l.astro = {255, 246, 190};
  }
  return l;
}

using arte::CaminoCresta;
using arte::Cresta;
using arte::Cuadro;
using arte::CuadroNegro;
using arte::Degradado;
using arte::LimpiarUltimaFila;
using arte::TCresta;

// --- small shapes shared by the sets ------------------------------------------------

// A snowy pine: three stacked tiers on a trunk, foot at (x, y), height h.
void Pino(cairo_t* cr, const TLuz& l, double x, double y, double h, double borde) {
  // The trunk is 0.1h wide and 0.2h tall, rising from the foot.
  cairo_rectangle(cr, x - h * 0.05, y - h * 0.2, h * 0.1, h * 0.2);
  Plano(cr, l.T({116, 80, 60}), borde * 0.5);
  // There are three tiers whose bases climb by 0.24h and whose half-widths shrink from 0.36h to
  // 0.28h to 0.20h. Each tier is 0.42h tall, so the top apex reaches 1.05h above the foot.
  for (int i = 0; i < 3; ++i) {
    const double base = y - h * (0.15 + i * 0.24), ancho = h * (0.36 - i * 0.08), alto = h * 0.42;
    cairo_move_to(cr, x - ancho, base);
    cairo_line_to(cr, x, base - alto);
    cairo_line_to(cr, x + ancho, base);
    cairo_close_path(cr);
    Sombreado(cr, l.T({52, 118, 100}), std::max(1.0, h * 0.04), borde * 0.5);
    // Snow on the tier's shoulders.
    cairo_move_to(cr, x - ancho * 0.55, base - alto * 0.42);
    cairo_line_to(cr, x, base - alto);
    cairo_line_to(cr, x + ancho * 0.55, base - alto * 0.42);
    cairo_curve_to(cr, x + ancho * 0.2, base - alto * 0.32, x - ancho * 0.2, base - alto * 0.5, x - ancho * 0.55,
                   base - alto * 0.42);
    cairo_close_path(cr);
    Fuente(cr, l.T({246, 250, 255}));
    cairo_fill(cr);
  }
}

// A palm: a curved trunk and fronds, foot at (x, y), height h, leaning `lado`.
void Palmera(cairo_t* cr, const TLuz& l, double x, double y, double h, double lado, double borde) {
  // The crown (cx, cy) sits 0.78h above the foot and 0.22h to the side given by lado, so lado = -1
  // mirrors the lean.
  const double cx = x + lado * h * 0.22, cy = y - h * 0.78;
  cairo_move_to(cr, x - h * 0.05, y);
  // The trunk is outlined as a closed band: it runs up the left edge to a 0.05h-wide top at the
  // crown, then back down the right edge to the foot.
  cairo_curve_to(cr, x - h * 0.03, y - h * 0.4, cx - lado * h * 0.1, cy + h * 0.2, cx - h * 0.025, cy);
  cairo_line_to(cr, cx + h * 0.025, cy);
  cairo_curve_to(cr, cx - lado * h * 0.06, cy + h * 0.2, x + h * 0.05, y - h * 0.4, x + h * 0.05, y);
  cairo_close_path(cr);
  Sombreado(cr, l.T({168, 122, 78}), std::max(1.0, h * 0.02), borde * 0.5);
  for (int i = 0; i < 6; ++i) {
    // The six frond angles are spread symmetrically about straight up in steps of 0.55 rad. The
    // outermost two are 1.375 rad to either side, so the fan droops on both sides.
    const double a = -M_PI / 2 + (i - 2.5) * 0.55;
    const double ex = cx + std::cos(a) * h * 0.34, ey = cy + std::sin(a) * h * 0.16 + h * 0.1;
    const double mx = cx + std::cos(a) * h * 0.18, my = cy - h * 0.09 + std::sin(a) * h * 0.08;
    cairo_move_to(cr, cx, cy);
    cairo_curve_to(cr, mx, my - h * 0.05, ex, ey - h * 0.06, ex, ey);
    cairo_curve_to(cr, ex - std::cos(a) * h * 0.06, ey - h * 0.01, mx, my + h * 0.04, cx, cy + h * 0.02);
    cairo_close_path(cr);
    // Alternating fronds use two greens so neighbouring leaves stay distinct.
    Sombreado(cr, l.T(i % 2 ? Color{64, 164, 84} : Color{52, 146, 74}), std::max(1.0, h * 0.02), borde * 0.5);
  }
  // Three small coconut discs sit just under the crown, 0.03h apart.
  for (int i = 0; i < 3; ++i) {
    Elipse(cr, cx - h * 0.03 + i * h * 0.03, cy + h * 0.03, h * 0.025, h * 0.025);
    Plano(cr, l.T({110, 76, 50}), borde * 0.3);
  }
}

// A kelp frond from (x, y) up to height h, swaying by `fase`.
void Alga(cairo_t* cr, const TLuz& l, double x, double y, double h, double fase, double ancho, double borde, Color c) {
  // The axis has 17 points from the foot (t = 0) to the tip (t = 1). The sideways sway is
  // multiplied by t, so the foot stays fixed at x and the bend grows toward the tip.
  const int pasos = 16;
  std::vector<std::pair<double, double>> eje;
  for (int i = 0; i <= pasos; ++i) {
    const double t = static_cast<double>(i) / pasos;
    eje.push_back({x + std::sin(fase + t * 3.2) * ancho * 1.4 * t, y - h * t});
  }
  // The outline goes up the left edge and then back down the right edge. The half-width tapers as
  // ancho·(1 − 0.7t), from the full ancho at the foot to 0.3·ancho at the tip, giving one closed
  // shape.
  cairo_move_to(cr, eje[0].first - ancho, eje[0].second);
  for (int i = 1; i <= pasos; ++i) {
    const double t = static_cast<double>(i) / pasos;
    cairo_line_to(cr, eje[i].first - ancho * (1.0 - 0.7 * t), eje[i].second);
  }
  for (int i = pasos; i >= 0; --i) {
    const double t = static_cast<double>(i) / pasos;
    cairo_line_to(cr, eje[i].first + ancho * (1.0 - 0.7 * t), eje[i].second);
  }
  cairo_close_path(cr);
  Sombreado(cr, l.T(c), std::max(1.0, ancho * 0.4), borde);
}

// Radial glow on black, added.
void Resplandor(cairo_t* cr, double x, double y, double r, double cr0, double cg0, double cb0) {
  // The gradient gives full colour at the centre, 60% of it at 0.3 of the radius and black at the
  // rim. Under the ADD operator, black contributes nothing, so only the glow brightens what is
  // already there.
  cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
  cairo_pattern_add_color_stop_rgb(g, 0, cr0, cg0, cb0);
  cairo_pattern_add_color_stop_rgb(g, 0.3, cr0 * 0.6, cg0 * 0.6, cb0 * 0.6);
  cairo_pattern_add_color_stop_rgb(g, 1, 0, 0, 0);
  cairo_set_source(cr, g);
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // The operator is restored to OVER so later drawing on the same context is not added.
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// One class serves all three sets. Every drawing method branches on FMundo, and all object colours
// go through FLuz.T so the hour's tint applies everywhere.
class TMundo : public TTema {
public:
  // The lighting is computed once from the theme's hour and never changes for the object's life.
  TMundo(Mundo m, const TTemaFase& tema) : FMundo(m), FTema(tema), FLuz(LuzDe(m, tema.hora)) {}

  std::vector<TFondo> Fondos() override;
  TPieza Pieza(const std::string& nombre) override;
  std::vector<std::string> Piezas() const override;

private:
  // Which of the three sets this object draws. It selects colours, shapes and file names, and it
  // is part of every seed.
  Mundo FMundo;
  // Copy of the stage theme. Only its seed (semilla) and hour (hora) are read in this file.
  TTemaFase FTema;
  TLuz FLuz;

  // Used only in the error text thrown by Pieza for an unknown name.
  const char* Nombre() const {
    return FMundo == Mundo::Escarcha ? "frost road" : FMundo == Mundo::Laguna ? "lagoon" : "deep";
  }
  arte::TEstiloCamino Estilo() const;
  std::vector<arte::TDetalle> Detalles() const;
  void PintarDetalle(cairo_t* cr, const arte::TDetalle& d, double x, double y, double escala) const;
  TFondo Cielo() const;
  TFondo Medio() const;
  TFondo Cerca() const;
  bool PiezaComun(const std::string& nombre, TPieza& r);
};

// --- road ----------------------------------------------------------------------------

arte::TEstiloCamino TMundo::Estilo() const {
  // All road colours are tinted by the hour. Only the deep overrides the road's mist settings
  // (brumaMaxima, bruma0); the other two sets keep TEstiloCamino's defaults.
  const TLuz& l = FLuz;
  arte::TEstiloCamino e;
  switch (FMundo) {
    case Mundo::Escarcha:
      e.suelo[0] = l.T({238, 244, 252});
      e.suelo[1] = l.T({216, 228, 246});
      e.via[0] = l.T({196, 212, 234});
      e.via[1] = l.T({182, 198, 226});
      e.orilla[0] = l.T({168, 176, 222});
      e.orilla[1] = l.T({150, 158, 208});
      e.centro[0] = l.T({150, 206, 242});
      e.borde = l.T({112, 122, 180});
      e.anchoOrilla = 0.05;
      e.anchoCentro = 0.03;
      e.largoCentro = 0.4;
      break;
    case Mundo::Laguna:
      e.suelo[0] = l.T({240, 218, 164});
      e.suelo[1] = l.T({228, 202, 146});
      e.via[0] = l.T({62, 196, 206});
      e.via[1] = l.T({44, 176, 196});
      e.orilla[0] = l.T({236, 250, 248});
      e.orilla[1] = l.T({196, 236, 238});
      e.centro[0] = l.T({130, 224, 226});
      e.borde = l.T({30, 118, 140});
      e.anchoOrilla = 0.07;
      e.anchoCentro = 0.02;
      e.largoCentro = 0.3;
      break;
    case Mundo::Abismo:
      e.suelo[0] = l.T({44, 76, 100});
      e.suelo[1] = l.T({34, 64, 88});
      e.via[0] = l.T({84, 132, 136});
      e.via[1] = l.T({72, 118, 124});
      e.orilla[0] = l.T({104, 164, 156});
      e.orilla[1] = l.T({92, 148, 144});
      e.centro[0] = l.T({120, 226, 206});
      e.borde = l.T({20, 42, 60});
      e.anchoOrilla = 0.04;
      e.anchoCentro = 0.025;
      e.largoCentro = 0.25;
      e.brumaMaxima = 0.75;
      e.bruma0 = 0.4;
      break;
  }
  // The centre line uses one colour for both of its alternating entries.
  e.centro[1] = e.centro[0];
  // The mist colour is halfway between the far ground colour and the bottom of the sky, so the
  // road fades into the horizon.
  e.bruma = Mezclar(e.suelo[1], l.abajo, 0.5);
  return e;
}

// Class 0: on the road (ice patch, ripple, glowing pebble); 1 and 2 beside it.
std::vector<arte::TDetalle> TMundo::Detalles() const {
  // The seed mixes the stage seed with the set's enum value. Two sets with the same stage seed
  // therefore scatter their details differently.
  TAzar azar(static_cast<uint64_t>(FTema.semilla) * 6151 + 17 + static_cast<uint64_t>(FMundo));
  std::vector<arte::TDetalle> r;
  // There are 14 details on the road, with u in −0.8..0.8 and d anywhere in 0..4096. Their class
  // is not assigned here.
  for (int i = 0; i < 14; ++i) {
    arte::TDetalle d;
    d.u = azar.Entre(-0.8, 0.8);
    d.d = azar.Entre(0, 4096);
    d.tam = azar.Entre(0.6, 1.3);
    r.push_back(d);
  }
  // There are 34 roadside details, with |u| from 1.14 to 3.2. Even i go left and odd i go right.
  // Every third i (0, 3, …, 33, twelve in all) is class 2, and the other 22 are class 1.
  for (int i = 0; i < 34; ++i) {
    arte::TDetalle d;
    d.clase = i % 3 == 0 ? 2 : 1;
    d.u = (i % 2 ? 1 : -1) * azar.Entre(1.14, 3.2);
    d.d = azar.Entre(0, 4096);
    d.tam = azar.Entre(0.7, 1.3);
    d.variante = azar.Entero(3);
    r.push_back(d);
  }
  return r;
}

// s is the detail's on-screen scale. For example, escala 0.2 with tam 0.6 gives s = 0.12, which is
// below 0.14, so the detail is skipped. The outline width never drops below 0.5.
void TMundo::PintarDetalle(cairo_t* cr, const arte::TDetalle& d, double x, double y, double escala) const {
  const double s = escala * d.tam;
  if (s < 0.14) return;
  const TLuz& l = FLuz;
  const double borde = std::max(0.5, 1.0 * s);
  switch (FMundo) {
    case Mundo::Escarcha:
      if (d.clase == 0) {  // an ice patch with a shine
        Elipse(cr, x, y - 2 * s, 22 * s, 5 * s);
        Plano(cr, l.T({206, 232, 250}), borde);
        cairo_move_to(cr, x - 12 * s, y - 3 * s);
        cairo_line_to(cr, x + 4 * s, y - 5 * s);
        Fuente(cr, l.T({255, 255, 255}));
        cairo_set_line_width(cr, std::max(0.6, 1.5 * s));
        cairo_stroke(cr);
      } else if (d.clase == 1) {  // a snow-capped stone
        Elipse(cr, x, y - 4 * s, 9 * s, 5 * s);
        Plano(cr, l.T({132, 136, 156}), borde);
        Elipse(cr, x - 1 * s, y - 7 * s, 7 * s, 2.5 * s);
        Fuente(cr, l.T({250, 252, 255}));
        cairo_fill(cr);
      } else {  // a little pine
        Pino(cr, l, x, y, 34 * s, borde);
      }
      break;
    case Mundo::Laguna:
      if (d.clase == 0) {  // a ripple on the water
        cairo_move_to(cr, x - 16 * s, y - 2 * s);
        cairo_curve_to(cr, x - 8 * s, y - 7 * s, x + 8 * s, y - 7 * s, x + 16 * s, y - 2 * s);
        Fuente(cr, l.T({210, 248, 248}));
        cairo_set_line_width(cr, std::max(0.7, 2.2 * s));
        cairo_stroke(cr);
      } else if (d.clase == 1) {  // a shell
        // variante is taken modulo 3 so any value picks one of the three shell colours.
        static const Color conchas[3] = {{250, 200, 190}, {250, 236, 210}, {236, 170, 120}};
        cairo_move_to(cr, x - 7 * s, y);
        cairo_curve_to(cr, x - 8 * s, y - 10 * s, x + 8 * s, y - 10 * s, x + 7 * s, y);
        cairo_close_path(cr);
        Plano(cr, l.T(conchas[d.variante % 3]), borde);
      } else {  // beach grass
        cairo_move_to(cr, x - 8 * s, y);
        cairo_line_to(cr, x - 10 * s, y - 16 * s);
        cairo_line_to(cr, x - 3 * s, y - 5 * s);
        cairo_line_to(cr, x + 1 * s, y - 22 * s);
        cairo_line_to(cr, x + 3 * s, y - 5 * s);
        cairo_line_to(cr, x + 11 * s, y - 14 * s);
        cairo_line_to(cr, x + 8 * s, y);
        cairo_close_path(cr);
        Plano(cr, l.T({150, 176, 80}), borde);
      }
      break;
    case Mundo::Abismo:
      if (d.clase == 0) {  // a pale pebble
        Elipse(cr, x, y - 3 * s, 7 * s, 3.5 * s);
        Plano(cr, l.T({150, 180, 170}), borde);
      } else if (d.clase == 1) {  // a glowing sea star
        static const Color estrellas[3] = {{250, 130, 110}, {250, 210, 100}, {200, 130, 240}};
        // The star outline alternates outer radius 8s and inner radius 3.5s over ten points around
        // a centre at y − 7s.
        cairo_move_to(cr, x, y - 14 * s);
        for (int i = 1; i < 10; ++i) {
          const double a = -M_PI / 2 + i * M_PI / 5, r = (i % 2 ? 3.5 : 8) * s;
          cairo_line_to(cr, x + r * std::cos(a), y - 7 * s + r * std::sin(a));
        }
        cairo_close_path(cr);
        Plano(cr, l.T(estrellas[d.variante % 3]), borde);
      } else {  // a weed
        // The detail's variant number doubles as the sway phase, so weeds with different variants
        // lean differently.
        Alga(cr, l, x, y, 30 * s, d.variante, 3 * s, borde * 0.6, {60, 140, 100});
      }
      break;
  }
}

// --- horizon ----------------------------------------------------------------------------

TFondo TMundo::Cielo() const {
  // The image is 960 × 172 and wraps horizontally. Random draws are consumed in a fixed order:
  // stars (only at night), then the body's x, then the scenery. The hour therefore changes which
  // shapes a given seed produces.
  const TLuz& l = FLuz;
  const int w = kAncho, h = 172;
  TAzar azar(static_cast<uint64_t>(FTema.semilla) * 104723 + 5 + static_cast<uint64_t>(FMundo));
  // The surface starts as the horizon colour, and the gradient rectangle then covers it from top
  // to bottom. The gradient reaches abajo at y 165, and the last rows keep that colour.
  Superficie s = NuevaRgb(w, h, l.abajo);
  {
    Contexto c = Dibujar(s.get());
    cairo_t* cr = c.get();
    Degradado(cr, 0, 165, l.arriba, l.abajo);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    if (l.estrellas)
      for (int i = 0; i < 90; ++i) {
        // Stars fade toward the horizon: the mix factor is b·(1 − y/160). For example, b 0.9 at y
        // 80 mixes 45% of the way to white. Stars with b above 0.85 are 2 × 2 pixels; the rest are
        // single pixels.
        const double x = azar.Entre(0, w), y = azar.Entre(2, 120), b = azar.Entre(0.4, 1.0);
        Fuente(cr, Mezclar(l.arriba, {255, 255, 236}, b * (1.0 - y / 160.0)));
        cairo_rectangle(cr, std::floor(x), std::floor(y), b > 0.85 ? 2 : 1, b > 0.85 ? 2 : 1);
        cairo_fill(cr);
      }
    if (l.astroVisible) {
      // With x in 200..760, even the largest halo (3.2 × 30 = 96) stays inside the 960-wide image,
      // so the body never needs a wrapped copy.
      const double ax = azar.Entre(200, 760), ay = l.astroY;
      cairo_pattern_t* halo = cairo_pattern_create_radial(ax, ay, l.astroR, ax, ay, l.astroR * 3.2);
      cairo_pattern_add_color_stop_rgba(halo, 0, l.astro.r / 255.0, l.astro.g / 255.0, l.astro.b / 255.0, 0.45);
      cairo_pattern_add_color_stop_rgba(halo, 1, l.astro.r / 255.0, l.astro.g / 255.0, l.astro.b / 255.0, 0.0);
      cairo_set_source(cr, halo);
      cairo_arc(cr, ax, ay, l.astroR * 3.2, 0, 2 * M_PI);
      cairo_fill(cr);
      cairo_pattern_destroy(halo);
      cairo_arc(cr, ax, ay, l.astroR, 0, 2 * M_PI);
      Fuente(cr, l.astro);
      cairo_fill(cr);
      if (l.luna) {
        // The crescent is made by covering part of the disc with a slightly smaller, offset disc
        // in the sky colour. That colour is estimated from the gradient at the body's height
        // (ay/165).
        cairo_arc(cr, ax + l.astroR * 0.45, ay - l.astroR * 0.2, l.astroR * 0.85, 0, 2 * M_PI);
        Fuente(cr, Mezclar(l.arriba, l.abajo, ay / 165.0));
        cairo_fill(cr);
      }
    }
    switch (FMundo) {
      case Mundo::Escarcha: {
        // Two ranges of snowy mountains.
        const TCresta lejos = Cresta(azar, 104, {{3, 26}, {7, 10}, {13, 4}}, true);
        // The far range is mixed halfway toward the horizon colour so it reads as more distant
        // than the near range.
        CaminoCresta(cr, lejos, w, h);
        Fuente(cr, Mezclar(l.T({150, 160, 210}), l.abajo, 0.5));
        cairo_fill(cr);
        const TCresta cerca = Cresta(azar, 130, {{4, 20}, {9, 8}}, true);
        CaminoCresta(cr, cerca, w, h);
        Fuente(cr, Mezclar(l.T({120, 136, 196}), l.abajo, 0.25));
        cairo_fill(cr);
        // Snow on the peaks of both ranges: the part of a range above a line
        // under its crest, only where the crest is high.
        const struct {
          const TCresta* cresta;
          double banda, tope;
          Color c;
        } nieves[] = {{&lejos, 12, 100, Mezclar(l.T({244, 248, 255}), l.abajo, 0.35)},
                      {&cerca, 16, 128, l.T({244, 248, 255})}};
        // The snow is clipped to the range, then filled from the top down to the crest plus banda,
        // but never below tope. For the far range (banda 12, tope 100), a crest at y 90 gets snow
        // down to y 100. A crest at y 104 gets none, because the line at 100 lies above it.
        for (const auto& n : nieves) {
          cairo_save(cr);
          CaminoCresta(cr, *n.cresta, w, h);
          cairo_clip(cr);
          cairo_move_to(cr, -4, 0);
          for (int x = -4; x <= w + 4; x += 4) cairo_line_to(cr, x, std::min(n.cresta->Y(x, w) + n.banda, n.tope));
          cairo_line_to(cr, w + 4, 0);
          cairo_close_path(cr);
          Fuente(cr, n.c);
          cairo_fill(cr);
          cairo_restore(cr);
          // The far range's snow band can spill into the area the near range covers, so the near
          // range is painted again before its own snow.
          if (n.cresta == &lejos) {
            // The near range goes over the far one's snow.
            CaminoCresta(cr, cerca, w, h);
            Fuente(cr, Mezclar(l.T({120, 136, 196}), l.abajo, 0.25));
            cairo_fill(cr);
          }
        }
        break;
      }
      case Mundo::Laguna: {
        // The sea with islands and their palms on the skyline.
        cairo_rectangle(cr, 0, 140, w, h - 140);
        Degradado(cr, 140, h, Mezclar(l.T({40, 150, 190}), l.abajo, 0.3), l.T({30, 120, 170}));
        cairo_fill(cr);
        for (int i = 0; i < 4; ++i) {
          const double ix = azar.Entre(0, w), ir = azar.Entre(40, 90);
          // Each island is drawn at x − 960, x and x + 960, so one that crosses an edge shows on
          // both sides and the wrap stays seamless.
          for (int copia = -1; copia <= 1; ++copia) {
            const double x = ix + copia * w;
            Elipse(cr, x, 141, ir, ir * 0.2);
            Fuente(cr, Mezclar(l.T({70, 120, 90}), l.abajo, 0.35));
            cairo_fill(cr);
            // Two palms per island lean in opposite directions, with their feet 5 px above the
            // island centre line at 141.
            Palmera(cr, l, x - ir * 0.3, 136, 34, 1, 1);
            Palmera(cr, l, x + ir * 0.2, 136, 28, -1, 1);
          }
        }
        for (int i = 0; i < 40; ++i) {
          // Glints are 1 px tall streaks, 8 to 30 px long, in rows 146..168 of the sea, tinted
          // toward the sun or moon colour.
          const double x = azar.Entre(0, w - 30), y = azar.Entre(146, 168);
          cairo_rectangle(cr, std::floor(x), std::floor(y), azar.Entre(8, 30), 1);
          Fuente(cr, Mezclar(l.T({120, 200, 220}), l.astro, 0.3));
          cairo_fill(cr);
        }
        break;
      }
      case Mundo::Abismo: {
        // Far ruins: broken columns and an arch, faded by the water.
        const Color ruina = Mezclar(l.T({60, 90, 120}), l.abajo, 0.45);
        // Each ruin is a 16 px column reaching the bottom of the image with a 24 px capital. Ruins
        // 0, 3 and 6 also get a second column 48 px to the right, joined by an arch band made of
        // an outer and an inner curve.
        for (int i = 0; i < 7; ++i) {
          const double rx = azar.Entre(0, w), alto = azar.Entre(30, 70);
          for (int copia = -1; copia <= 1; ++copia) {
            const double x = rx + copia * w;
            cairo_rectangle(cr, x - 8, 160 - alto, 16, alto + 12);
            cairo_rectangle(cr, x - 12, 160 - alto - 6, 24, 7);
            if (i % 3 == 0) {
              cairo_rectangle(cr, x + 40, 160 - alto, 16, alto + 12);
              cairo_move_to(cr, x - 8, 160 - alto);
              cairo_curve_to(cr, x + 4, 160 - alto - 30, x + 44, 160 - alto - 30, x + 56, 160 - alto);
              cairo_line_to(cr, x + 40, 160 - alto);
              cairo_curve_to(cr, x + 34, 160 - alto - 14, x + 14, 160 - alto - 14, x + 8, 160 - alto);
              cairo_close_path(cr);
            }
            Fuente(cr, ruina);
            cairo_fill(cr);
          }
        }
        // A low ridge at base 150 is drawn last so it covers the feet of the ruins.
        const TCresta fondo = Cresta(azar, 150, {{2, 6}, {5, 4}, {11, 2}});
        CaminoCresta(cr, fondo, w, h);
        Fuente(cr, Mezclar(l.T({40, 70, 90}), l.abajo, 0.3));
        cairo_fill(cr);
        break;
      }
    }
  }
  // The three horizon layers use speedH 4 for the sky, 6, 8 or 10 for the middle layer, and 16 for
  // the near layer.
  TFondo f;
  f.fichero = "cielo.png";
  f.grupo = GrupoFondo::Horizonte;
  std::vector<Superficie> uno;
  uno.push_back(std::move(s));
  f.imagen = arte::Opaca(uno, 1);
  f.speedH = 4;
  f.y = 0;
  return f;
}

// Frost: an aurora (added, on black). Lagoon: soft clouds (keyed, blended).
// Deep: shafts of light from the surface (added, on black).
TFondo TMundo::Medio() const {
  // Each set produces exactly one 960 × 130 frame. The lagoon's clouds return early as a cropped
  // image with alpha. The other two sets share one additive drawing on black whose strength
  // depends on the hour.
  const TLuz& l = FLuz;
  const int w = kAncho, h = 130;
  TAzar azar(static_cast<uint64_t>(FTema.semilla) * 7877 + 29 + static_cast<uint64_t>(FMundo));
  TFondo f;
  f.grupo = GrupoFondo::Horizonte;
  std::vector<Superficie> uno;
  if (FMundo == Mundo::Laguna) {
    struct Nube {
      double x, y, r;
    };
    std::vector<Nube> nubes;
    // Six clouds are placed, each with a centre height between 30 and 80 and a base radius between
    // 10 and 18.
    for (int i = 0; i < 6; ++i) nubes.push_back({azar.Entre(0, w), azar.Entre(30, 80), azar.Entre(10, 18)});
    const Color nube = Mezclar({255, 255, 255}, l.abajo, 0.25);
    uno.push_back(Cuadro(w, h, [&](cairo_t* cr) {
      for (const Nube& n : nubes)
        for (int copia = -1; copia <= 1; ++copia) {
          const double x = n.x + copia * w;
          // A new sub-path before each arc stops cairo from joining the previous point to the
          // arc's start with a straight line.
          cairo_new_sub_path(cr);
          cairo_arc(cr, x, n.y, n.r * 1.4, 0, 2 * M_PI);
          cairo_new_sub_path(cr);
          cairo_arc(cr, x - n.r * 1.7, n.y + n.r * 0.5, n.r, 0, 2 * M_PI);
          cairo_new_sub_path(cr);
          cairo_arc(cr, x + n.r * 1.8, n.y + n.r * 0.4, n.r * 1.1, 0, 2 * M_PI);
          // A flat rectangle under the three puffs gives each cloud a level base.
          cairo_rectangle(cr, x - n.r * 1.7, n.y + n.r * 0.2, n.r * 3.5, n.r * 1.3);
          Sombreado(cr, nube, n.r * 0.35, 2);
        }
      LimpiarUltimaFila(cr, w, h);
    }));
    f.fichero = "nubes.png";
    f.imagen = arte::Recortada(uno, 1, f.fichero);
    f.alfa = 200;
    f.speedH = 8;
    f.y = 4;
    return f;
  }
  const bool aurora = FMundo == Mundo::Escarcha;
  // The strength is 1.0 at night, 0.45 for "dia", and 0.7 for every other hour string.
  const double fuerza = FTema.hora == "noche" ? 1.0 : FTema.hora == "dia" ? 0.45 : 0.7;
  uno.push_back(CuadroNegro(w, h, [&](cairo_t* cr) {
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    if (aurora) {
      // Curtains: vertical streaks whose top follows a wave.
      const TCresta borde = Cresta(azar, 40, {{2, 16}, {3, 10}, {7, 5}});
      // The curtain is drawn as 2 px columns. Each column's top follows a wavy crest around y 40,
      // and its brightness follows five sine cycles across the width. Because 5 is a whole number,
      // the left and right edges match. At night b ranges from 0.1 to 0.9.
      for (int x = 0; x < w; x += 2) {
        const double y0 = borde.Y(x, w);
        const double b = fuerza * (0.5 + 0.5 * std::sin(2 * M_PI * 5 * x / w + 1.3)) * 0.8 + 0.1 * fuerza;
        // Each column fades in over its first 14 px to green, turns violet by 42 px, and is black
        // again at 70 px.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y0 + 70);
        cairo_pattern_add_color_stop_rgb(g, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgb(g, 0.2, 0.2 * b, 0.8 * b, 0.5 * b);
        cairo_pattern_add_color_stop_rgb(g, 0.6, 0.3 * b, 0.3 * b, 0.7 * b);
        cairo_pattern_add_color_stop_rgb(g, 1, 0, 0, 0);
        cairo_set_source(cr, g);
        cairo_rectangle(cr, x, y0, 2, 70);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
      }
    } else {
      // Slanted shafts of light, brightest at the top.
      for (int i = 0; i < 7; ++i) {
        const double x = azar.Entre(0, w), ancho = azar.Entre(18, 50), b = fuerza * azar.Entre(0.25, 0.5);
        for (int copia = -1; copia <= 1; ++copia) {
          const double cx = x + copia * w;
          cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
          cairo_pattern_add_color_stop_rgb(g, 0, 0.5 * b, 0.8 * b, 0.8 * b);
          cairo_pattern_add_color_stop_rgb(g, 1, 0, 0, 0);
          cairo_set_source(cr, g);
          cairo_move_to(cr, cx, 0);
          cairo_line_to(cr, cx + ancho, 0);
          cairo_line_to(cr, cx + ancho + 40, h);
          cairo_line_to(cr, cx + 30, h);
          cairo_close_path(cr);
          cairo_fill(cr);
          cairo_pattern_destroy(g);
        }
      }
    }
  }));
  f.fichero = aurora ? "aurora.png" : "rayos.png";
  f.imagen = arte::Opaca(uno, 1);
  f.tipoDraw = 1;
  f.speedH = aurora ? 6 : 10;
  f.y = 0;
  return f;
}

// The near layer, four frames: snowy hills with pines under falling snow,
// a reef shore with rolling surf, or a kelp forest swaying.
TFondo TMundo::Cerca() const {
  // The image is 960 × 100 with four animation frames. The crest, the 16 objects (x, size, phase)
  // and the 70 snowflakes are drawn from the seed once, before the frames, so all frames share
  // them and differ only through k.
  const TLuz& l = FLuz;
  const int w = kAncho, h = 100, cuadros = 4;
  TAzar azar(static_cast<uint64_t>(FTema.semilla) * 32452867 + 3 + static_cast<uint64_t>(FMundo));
  // The lagoon's dunes sit lower (base 74) than the hills and the seabed (base 62), leaving more
  // sky above them for the palms.
  const TCresta cresta = Cresta(azar, FMundo == Mundo::Laguna ? 74 : 62, {{2, 8}, {4, 5}, {9, 3}});
  std::vector<std::array<double, 3>> cosas;  // x, size, phase
  for (int i = 0; i < 16; ++i) cosas.push_back({azar.Entre(0, w), azar.Entre(0.7, 1.3), azar.Entre(0, 2 * M_PI)});
  std::vector<std::pair<double, double>> copos;
  for (int i = 0; i < 70; ++i) copos.push_back({azar.Entre(0, w), azar.Entre(0, h)});
  std::vector<Superficie> fr;
  for (int k = 0; k < cuadros; ++k) {
    fr.push_back(Cuadro(w, h, [&](cairo_t* cr) {
      switch (FMundo) {
        case Mundo::Escarcha:
          CaminoCresta(cr, cresta, w, h - 1);
          Degradado(cr, 40, h, l.T({236, 242, 252}), l.T({206, 218, 240}));
          cairo_fill_preserve(cr);
          Fuente(cr, l.T({150, 164, 210}));
          cairo_set_line_width(cr, 2);
          cairo_stroke(cr);
          for (const auto& c : cosas)
            for (int copia = -1; copia <= 1; ++copia)
              Pino(cr, l, c[0] + copia * w, cresta.Y(c[0], w) + 6, 40 * c[1], 1.5);
          // Snow falls one step a frame (the 4 frames make one step cycle).
          for (const auto& [x, y] : copos) {
            // Flakes move down 6 px per frame and wrap within 94 rows. For example, y 90 at k = 1
            // gives 96 mod 94 = 2, back near the top.
            const double yy = std::fmod(y + k * 6.0, h - 6.0);
            Elipse(cr, x, yy, 1.6, 1.6);
            Fuente(cr, {255, 255, 255});
            cairo_fill(cr);
          }
          break;
        case Mundo::Laguna:
          // Only objects larger than 0.95 become palms. They lean right above 1.1 and left
          // otherwise. They are drawn before the dunes so the dune fill hides their feet.
          for (const auto& c : cosas)
            for (int copia = -1; copia <= 1; ++copia)
              if (c[1] > 0.95) Palmera(cr, l, c[0] + copia * w, cresta.Y(c[0], w) + 4, 70 * c[1], c[1] > 1.1 ? 1 : -1, 1.5);
          CaminoCresta(cr, cresta, w, h - 1);
          Degradado(cr, 60, h, l.T({244, 222, 170}), l.T({226, 198, 140}));
          cairo_fill(cr);
          // Surf along the foot of the dunes, rolling with the frame.
          cairo_move_to(cr, -4, h - 1);
          for (int x = -4; x <= w + 4; x += 4)
            cairo_line_to(cr, x, h - 14 + 4 * std::sin(2 * M_PI * (12 * x / static_cast<double>(w) + k / 4.0)));
          cairo_line_to(cr, w + 4, h - 1);
          cairo_close_path(cr);
          Fuente(cr, l.T({236, 252, 250}));
          cairo_fill(cr);
          break;
        case Mundo::Abismo:
          CaminoCresta(cr, cresta, w, h - 1);
          Fuente(cr, l.T({34, 66, 84}));
          cairo_fill_preserve(cr);
          Fuente(cr, l.T({22, 44, 60}));
          cairo_set_line_width(cr, 2);
          cairo_stroke(cr);
          for (const auto& c : cosas)
            for (int copia = -1; copia <= 1; ++copia)
              Alga(cr, l, c[0] + copia * w, cresta.Y(c[0], w) + 8, 56 * c[1], c[2] + k * M_PI / 2, 5 * c[1], 1.5,
                   c[1] > 1 ? Color{50, 130, 90} : Color{80, 150, 80});
          break;
      }
      LimpiarUltimaFila(cr, w, h);
    }));
  }
  TFondo f;
  f.fichero = FMundo == Mundo::Escarcha ? "colinas.png" : FMundo == Mundo::Laguna ? "dunas.png" : "bosque-algas.png";
  f.grupo = GrupoFondo::Horizonte;
  f.imagen = arte::Recortada(fr, cuadros, f.fichero);
  // This is the only horizon layer that sets animSpeed, and it is the one with four frames.
  f.animSpeed = 450;
  f.speedH = 16;
  f.y = 72;
  return f;
}

std::vector<TFondo> TMundo::Fondos() {
  // The road layers come first and are followed by the sky, middle and near layers in that order.
  // The lambda captures this so road details are drawn in this set's colours and shapes.
  std::vector<TFondo> r = arte::FondosCamino(Estilo(), Detalles(), [this](cairo_t* cr, const arte::TDetalle& d, double x, double y, double e) {
    PintarDetalle(cr, d, x, y, e);
  });
  r.push_back(Cielo());
  r.push_back(Medio());
  r.push_back(Cerca());
  return r;
}

// --- objects -----------------------------------------------------------------------------

std::vector<std::string> TMundo::Piezas() const {
  // Each set lists 16 names: the eight shared pieces first, then eight of its own. Each listed
  // name is one that Pieza accepts for that set.
  std::vector<std::string> r = {"cartel-derecha", "cartel-izquierda", "cartel-tienda", "sombra", "brillo",
                                "grieta",         "hueco",            "meta"};
  switch (FMundo) {
    case Mundo::Escarcha:
      r.insert(r.end(), {"pino", "muneco", "roca", "cristales", "hielo", "bloque", "monton", "carambanos"});
      break;
    case Mundo::Laguna:
      r.insert(r.end(), {"palmera", "coral", "roca", "concha", "espuma", "tabla", "boya", "erizos"});
      break;
    case Mundo::Abismo:
      r.insert(r.end(), {"alga", "columna", "roca", "coral", "medusa", "ancla", "cofre", "erizos"});
      break;
  }
  return r;
}

// The working pieces every set has, in the set's colours.
bool TMundo::PiezaComun(const std::string& nombre, TPieza& r) {
  // Returns false for any name it does not draw, so Pieza can go on to the set's own pieces. On
  // true, the piece's type and image are already filled in.
  const TLuz& l = FLuz;
  // Draws one frame of the given size and stores it as a cropped image under the piece's name.
  auto una = [&](int w, int h, const std::function<void(cairo_t*)>& dibujo) {
    std::vector<Superficie> v;
    v.push_back(Cuadro(w, h, dibujo));
    r.imagen = arte::Recortada(v, 1, nombre);
  };
  // Post and board colours of the signs and the arch.
  const Color poste = FMundo == Mundo::Escarcha ? Color{150, 160, 200} : FMundo == Mundo::Laguna ? Color{196, 150, 92}
                                                                                               : Color{120, 140, 150};
  const Color tablero = FMundo == Mundo::Escarcha ? Color{120, 200, 246} : FMundo == Mundo::Laguna ? Color{250, 150, 90}
                                                                                                  : Color{90, 230, 200};
  if (nombre == "cartel-derecha" || nombre == "cartel-izquierda") {
    r.tipo = 1;
    // s mirrors the two chevrons. For the right sign they sit at x 31 and 47 and point right; for
    // the left sign they sit at 47 and 31 and point left.
    const double s = nombre == "cartel-derecha" ? 1 : -1;
    una(78, 126, [&](cairo_t* cr) {
      cairo_rectangle(cr, 35, 60, 8, 64);
      Sombreado(cr, l.T(poste), 2);
      cairo_rectangle(cr, 6, 14, 66, 50);
      Sombreado(cr, l.T(tablero), 4);
      for (int i = 0; i < 2; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 39 + s * (i * 16 - 8), 39);
        // The chevron path is built under the mirrored transform and keeps that shape after
        // cairo_restore, because cairo stores path points in device space. The stroke then uses an
        // unscaled 6 px width.
        cairo_scale(cr, s, 1);
        cairo_move_to(cr, -8, -16);
        cairo_line_to(cr, 6, 0);
        cairo_line_to(cr, -8, 16);
        cairo_restore(cr);
        Fuente(cr, l.T({36, 40, 60}));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
      }
    });
  } else if (nombre == "cartel-tienda") {
    r.tipo = 6;
    una(100, 138, [&](cairo_t* cr) {
      cairo_rectangle(cr, 46, 66, 9, 70);
      Sombreado(cr, l.T(poste), 2);
      cairo_rectangle(cr, 8, 24, 84, 48);
      // The shop sign's board is a lighter version of the set's sign colour, which sets it apart
      // from the arrow signs.
      Sombreado(cr, l.T(Aclarar(tablero, 0.4)), 3);
      // A fish and a coin: fish buy things down there.
      cairo_move_to(cr, 20, 48);
      cairo_curve_to(cr, 28, 35, 46, 35, 52, 48);
      cairo_curve_to(cr, 46, 61, 28, 61, 20, 48);
      cairo_close_path(cr);
      cairo_move_to(cr, 20, 48);
      cairo_line_to(cr, 12, 40);
      cairo_line_to(cr, 12, 56);
      cairo_close_path(cr);
      Sombreado(cr, l.T({250, 146, 52}), 2, 1.5);
      Elipse(cr, 44, 45, 2, 2);
      Fuente(cr, l.T({40, 30, 30}));
      cairo_fill(cr);
      Elipse(cr, 72, 48, 12, 12);
      Sombreado(cr, l.T({250, 210, 60}), 2, 1.5);
      cairo_rectangle(cr, 70, 42, 4, 12);
      Fuente(cr, l.T({196, 150, 30}));
      cairo_fill(cr);
      // A down arrow on top: the way in is below.
      cairo_move_to(cr, 38, 4);
      cairo_line_to(cr, 62, 4);
      cairo_line_to(cr, 50, 20);
      cairo_close_path(cr);
      Plano(cr, l.T({250, 240, 120}), 1.5);
    });
  } else if (nombre == "sombra") {
    r.tipo = 6;
    r.modo = 2;
    r.pie = 444;
    std::vector<Superficie> fr;
    fr.push_back(CuadroNegro(224, 46, [&](cairo_t* cr) {
      cairo_save(cr);
      cairo_translate(cr, 112, 23);
      // Scaling by 108 × 20 turns the unit circle and its radial gradient into a 216 × 40 ellipse
      // centred in the 224 × 46 frame, darkest in the middle.
      cairo_scale(cr, 108, 20);
      cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
      cairo_pattern_add_color_stop_rgb(g, 0, 0.34, 0.32, 0.26);
      cairo_pattern_add_color_stop_rgb(g, 0.7, 0.28, 0.26, 0.22);
      cairo_pattern_add_color_stop_rgb(g, 1, 0, 0, 0);
      cairo_set_source(cr, g);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_fill(cr);
      cairo_pattern_destroy(g);
      cairo_restore(cr);
    }));
    r.imagen = arte::Opaca(fr, 1);
  } else if (nombre == "brillo") {
    // Snowflakes, sparkles on the water or rising bubbles, added, 4 frames.
    r.tipo = 6;
    r.modo = 1;
    r.anim = 40;
    r.pie = 410;
    // The seed does not include the set, so the same stage seed places the eight points
    // identically in all three sets.
    TAzar azar(static_cast<uint64_t>(FTema.semilla) * 619 + 7);
    std::vector<std::array<double, 3>> puntos;
    for (int i = 0; i < 8; ++i) puntos.push_back({azar.Entre(14, 82), azar.Entre(12, 60), azar.Entre(0, 4)});
    std::vector<Superficie> fr;
    for (int k = 0; k < 4; ++k)
      fr.push_back(CuadroNegro(96, 72, [&](cairo_t* cr) {
        for (const auto& p : puntos) {
          // Brightness runs from 0.35 to 1 and peaks when the frame number matches the point's
          // phase. For example, phase 1 gives 1.0 at k = 1 and 0.35 at k = 3.
          const double b = 0.35 + 0.65 * (0.5 + 0.5 * std::cos((k - p[2]) * M_PI / 2));
          if (FMundo == Mundo::Abismo) {
            // Bubbles rise 8 px per frame and wrap within the 72 px frame. Adding 72 before fmod
            // keeps the result non-negative.
            const double y = std::fmod(p[1] - k * 8 + 72, 72.0);
            cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
            cairo_arc(cr, p[0], y, 4 + p[2], 0, 2 * M_PI);
            cairo_set_source_rgb(cr, 0.3 * b, 0.55 * b, 0.6 * b);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
          } else if (FMundo == Mundo::Escarcha) {
            // Snow sparkles drift down 5 px per frame. The lagoon's sparkles below stay in place
            // and only twinkle.
            const double y = std::fmod(p[1] + k * 5, 72.0);
            Resplandor(cr, p[0], y, 8, 0.8 * b, 0.85 * b, b);
          } else {
            Resplandor(cr, p[0], p[1], 10, b, 0.95 * b, 0.7 * b);
          }
        }
      }));
    r.imagen = arte::Opaca(fr, 4);
  } else if (nombre == "grieta") {
    // A crack tile: it enters and leaves at the same height, so tiles join.
    r.tipo = 2;
    const Color borde = FMundo == Mundo::Escarcha ? Color{150, 190, 230} : FMundo == Mundo::Laguna ? Color{30, 130, 160}
                                                                                                : Color{70, 110, 120};
    const Color dentro = FMundo == Mundo::Escarcha ? Color{30, 50, 90} : FMundo == Mundo::Laguna ? Color{10, 50, 80}
                                                                                              : Color{6, 12, 24};
    una(64, 28, [&](cairo_t* cr) {
      // The crack's upper (lado −1) and lower (+1) edges sit around row 15. The half-width is 2 +
      // 7·sin(πt), growing from 2 at the ends to 9 in the middle, and the teeth add ±1.6·sin(πt),
      // alternating every 6 px. At x 0 and 64 both edges are at 13 and 17.
      auto linea = [](double x, double lado) {
        const double t = x / 64.0;
        const double ancho = 2.0 + 7.0 * std::sin(M_PI * t);
        const double dientes = (static_cast<int>(x / 6) % 2 ? 1.0 : -1.0) * std::sin(M_PI * t) * 1.6;
        return 15 + lado * (ancho + dientes);
      };
      cairo_move_to(cr, 0, linea(0, -1));
      for (int x = 3; x <= 64; x += 3) cairo_line_to(cr, x, linea(x, -1));
      for (int x = 64; x >= 0; x -= 3) cairo_line_to(cr, x, linea(x, 1));
      cairo_close_path(cr);
      // The outline is stroked 5 px wide first, and the dark fill then covers the inner half of
      // that stroke, leaving a 2.5 px rim.
      Fuente(cr, l.T(borde));
      cairo_set_line_width(cr, 5);
      cairo_stroke_preserve(cr);
      Fuente(cr, l.T(dentro));
      cairo_fill(cr);
      cairo_move_to(cr, 0, 15);
      // A thin highlight runs 2.5 px inside the lower edge, starting at the centre line.
      for (int x = 4; x <= 64; x += 4) cairo_line_to(cr, x, linea(x, 1) - 2.5);
      Fuente(cr, l.T(Aclarar(borde, 0.5)));
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
    });
  } else if (nombre == "hueco") {
    // The way down to the shop: a ring with a ladder and light below.
    r.tipo = 3;
    r.pie = 432;
    una(126, 42, [&](cairo_t* cr) {
      // The outer ring is in the post colour, with a dark hole inside and a warm glow low in the
      // hole. Ten lighter stones sit on the rim ellipse, which has radii 53 and 13.5.
      Elipse(cr, 63, 22, 58, 16);
      Sombreado(cr, l.T(poste), 3);
      Elipse(cr, 63, 22, 48, 11);
      Fuente(cr, l.T({30, 24, 30}));
      cairo_fill(cr);
      Elipse(cr, 63, 27, 24, 4.5);
      Fuente(cr, l.T({240, 180, 90}));
      cairo_fill(cr);
      for (int i = 0; i < 10; ++i) {
        const double a = i * 2 * M_PI / 10;
        Elipse(cr, 63 + 53 * std::cos(a), 22 + 13.5 * std::sin(a), 7, 3.5);
        Plano(cr, l.T(Aclarar(poste, 0.25)), 1);
      }
      // The ladder has two rails 18 px apart and three rungs 6 px apart, standing inside the hole.
      cairo_rectangle(cr, 52, 6, 3, 22);
      cairo_rectangle(cr, 70, 6, 3, 22);
      Fuente(cr, l.T({150, 104, 60}));
      cairo_fill(cr);
      for (int i = 0; i < 3; ++i) cairo_rectangle(cr, 52, 10 + i * 6, 21, 2);
      cairo_fill(cr);
    });
  } else if (nombre == "meta") {
    r.tipo = 1;
    una(720, 300, [&](cairo_t* cr) {
      // There are two posts, at x 26 and 664. Each is 30 px wide and reaches the bottom of the 300
      // px image, with six bands in the board colour spaced 40 px apart.
      for (double x : {26.0, 664.0}) {
        cairo_rectangle(cr, x, 40, 30, 258);
        Sombreado(cr, l.T(Aclarar(poste, 0.3)), 4);
        for (int i = 0; i < 6; ++i) {
          cairo_rectangle(cr, x, 70 + i * 40, 30, 14);
          Fuente(cr, l.T(tablero));
          cairo_fill(cr);
        }
      }
      cairo_rectangle(cr, 40, 16, 640, 56);
      Sombreado(cr, l.T({250, 250, 250}), 3);
      // The checker covers 3 rows × 32 columns of 19.875 × 17.33 cells. That spans x 42..678 and y
      // 18..70, inside the white banner at 40..680 and 16..72; only cells where row + column is
      // odd are painted dark.
      for (int fila = 0; fila < 3; ++fila)
        for (int col = 0; col < 32; ++col)
          if ((fila + col) % 2) {
            cairo_rectangle(cr, 42 + col * 19.875, 18 + fila * 17.33, 19.875, 17.33);
            Fuente(cr, l.T({34, 34, 44}));
            cairo_fill(cr);
          }
      // Twenty pennants spaced 31 px apart hang under the banner from x 56 to 678, alternating
      // yellow and the board colour.
      for (int i = 0; i < 20; ++i) {
        const double x = 56 + i * 31;
        cairo_move_to(cr, x, 74);
        cairo_line_to(cr, x + 22, 74);
        cairo_line_to(cr, x + 11, 94);
        cairo_close_path(cr);
        Plano(cr, l.T(i % 2 ? tablero : Color{250, 220, 90}), 1);
      }
    });
  } else {
    return false;
  }
  return true;
}

TPieza TMundo::Pieza(const std::string& nombre) {
  TPieza r;
  // Shared pieces are resolved first. Any other name must belong to this set's own list, or a
  // runtime_error naming the set and the piece is thrown.
  if (PiezaComun(nombre, r)) return r;
  const TLuz& l = FLuz;
  auto una = [&](int w, int h, const std::function<void(cairo_t*)>& dibujo) {
    std::vector<Superficie> v;
    v.push_back(Cuadro(w, h, dibujo));
    r.imagen = arte::Recortada(v, 1, nombre);
  };
  // A deadly row in the rows 18..46 of a 132 x 56 picture drawn at pie 448:
  // what hurts fills y 410..438 at the camera, so a jump clears it.
  auto mortal = [&](const std::function<void(cairo_t*)>& dibujo) {
    r.tipo = 4;
    r.pie = 448;
    una(132, 56, dibujo);
  };
  // A rounded boulder on a 66 px-high frame with a patch on its top in mancha's colour. The frost
  // set uses a snow cap and the lagoon and deep sets use moss.
  auto roca = [&](Color c, Color mancha) {
    r.tipo = 6;
    una(100, 66, [&](cairo_t* cr) {
      cairo_move_to(cr, 8, 63);
      cairo_curve_to(cr, 4, 40, 18, 14, 42, 8);
      cairo_curve_to(cr, 66, 2, 88, 20, 94, 40);
      cairo_curve_to(cr, 97, 52, 94, 60, 90, 63);
      cairo_close_path(cr);
      Sombreado(cr, l.T(c), 7);
      Elipse(cr, 44, 14, 22, 6);
      Fuente(cr, l.T(mancha));
      cairo_fill(cr);
    });
  };

  if (FMundo == Mundo::Escarcha) {
    if (nombre == "pino") {
      r.tipo = 1;
      // The pine's foot is placed 4 px above the bottom of the 260 px frame.
      una(150, 260, [&](cairo_t* cr) { Pino(cr, l, 75, 256, 250, 4); });
    } else if (nombre == "muneco") {
      r.tipo = 1;
      una(110, 150, [&](cairo_t* cr) {
        // Three stacked snowballs shrink upward: radii 40 × 30, 28 × 24 and 20 × 18. A red scarf
        // band, a carrot nose, two eyes and three buttons follow.
        Elipse(cr, 55, 118, 40, 30);
        Sombreado(cr, l.T({246, 250, 255}), 6);
        Elipse(cr, 55, 70, 28, 24);
        Sombreado(cr, l.T({246, 250, 255}), 5);
        Elipse(cr, 55, 32, 20, 18);
        Sombreado(cr, l.T({246, 250, 255}), 4);
        cairo_rectangle(cr, 36, 50, 38, 8);
        Plano(cr, l.T({214, 60, 70}), 1.5);
        cairo_move_to(cr, 55, 34);
        cairo_line_to(cr, 76, 38);
        cairo_line_to(cr, 55, 40);
        cairo_close_path(cr);
        Plano(cr, l.T({250, 140, 40}), 1);
        for (double x : {48.0, 62.0}) {
          Elipse(cr, x, 26, 2.5, 2.5);
          Fuente(cr, l.T({30, 30, 40}));
          cairo_fill(cr);
        }
        for (double y : {64.0, 78.0, 104.0}) {
          Elipse(cr, 55, y, 3, 3);
          Fuente(cr, l.T({30, 30, 40}));
          cairo_fill(cr);
        }
      });
    } else if (nombre == "roca") {
      roca({140, 146, 170}, {248, 250, 255});
    } else if (nombre == "cristales") {
      r.tipo = 5;
      una(96, 70, [&](cairo_t* cr) {
        // Each row gives x, a value subtracted from 58 to get the prism's height, and a tilt in
        // radians. The shoulders sit at 70% of that height, and every prism stands on row 66.
        const double c[][3] = {{30, 20, -0.3}, {50, 4, 0.0}, {68, 18, 0.3}, {42, 34, -0.1}, {80, 36, 0.45}};
        for (const auto& k : c) {
          cairo_save(cr);
          cairo_translate(cr, k[0], 66);
          cairo_rotate(cr, k[2]);
          cairo_move_to(cr, -8, 0);
          cairo_line_to(cr, -8, -(58 - k[1]) * 0.7);
          cairo_line_to(cr, 0, -(58 - k[1]));
          cairo_line_to(cr, 8, -(58 - k[1]) * 0.7);
          cairo_line_to(cr, 8, 0);
          cairo_close_path(cr);
          cairo_restore(cr);
          Sombreado(cr, l.T({170, 220, 250}), 3, 1.5);
        }
      });
    } else if (nombre == "hielo") {
      r.tipo = 5;
      // Set only for the ice patch and the foam, which are the two translucent floor pieces.
      r.alfa = 160;
      una(162, 38, [&](cairo_t* cr) {
        Elipse(cr, 81, 20, 76, 15);
        Sombreado(cr, l.T({190, 226, 250}), 3);
        cairo_move_to(cr, 40, 14);
        cairo_line_to(cr, 90, 10);
        cairo_move_to(cr, 70, 26);
        cairo_line_to(cr, 120, 22);
        Fuente(cr, l.T({255, 255, 255}));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
      });
    } else if (nombre == "bloque") {
      r.tipo = 0;
      una(120, 50, [&](cairo_t* cr) {
        cairo_rectangle(cr, 8, 8, 104, 38);
        Sombreado(cr, l.T({150, 206, 240}), 6);
        cairo_move_to(cr, 20, 16);
        cairo_line_to(cr, 50, 16);
        cairo_move_to(cr, 24, 24);
        cairo_line_to(cr, 36, 24);
        Fuente(cr, l.T({240, 250, 255}));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
      });
    } else if (nombre == "monton") {
      r.tipo = 0;
      una(124, 36, [&](cairo_t* cr) {
        cairo_move_to(cr, 4, 34);
        cairo_curve_to(cr, 20, 2, 104, 2, 120, 34);
        cairo_close_path(cr);
        Sombreado(cr, l.T({240, 246, 255}), 5);
        Elipse(cr, 80, 22, 6, 3);
        Plano(cr, l.T({130, 134, 150}), 1);
      });
    } else if (nombre == "carambanos") {
      mortal([&](cairo_t* cr) {
        // Seven icicle points 18 px apart rise from row 34 to row 18 above a base bar at rows
        // 32..46.
        for (int i = 0; i < 7; ++i) {
          const double x = 12 + i * 18;
          cairo_move_to(cr, x - 8, 34);
          cairo_line_to(cr, x, 18);
          cairo_line_to(cr, x + 8, 34);
          cairo_close_path(cr);
          Sombreado(cr, l.T({200, 236, 255}), 2, 1.5);
        }
        cairo_rectangle(cr, 4, 32, 124, 14);
        Sombreado(cr, l.T({110, 150, 210}), 3);
      });
    } else {
      throw std::runtime_error(std::string("the ") + Nombre() + " art set has no piece \"" + nombre + "\"");
    }
  } else if (FMundo == Mundo::Laguna) {
    if (nombre == "palmera") {
      r.tipo = 1;
      // The palm's foot is 100 px from the left of a 250 px frame because its crown and fronds
      // lean right.
      una(250, 270, [&](cairo_t* cr) { Palmera(cr, l, 100, 266, 256, 1, 4); });
    } else if (nombre == "coral") {
      r.tipo = 5;
      una(110, 80, [&](cairo_t* cr) {
        // Each row is one branch from (x0, y0) to (x1, y1). Branches are stroked 13 px wide in the
        // dark colour and then 9 px in the light colour, giving a round-capped outline.
        const double ramas[][4] = {{55, 76, 55, 8}, {55, 60, 22, 22}, {55, 50, 90, 16}, {40, 70, 14, 44}, {70, 70, 100, 46}};
        for (const auto& b : ramas) {
          cairo_move_to(cr, b[0], b[1]);
          cairo_line_to(cr, b[2], b[3]);
        }
        Fuente(cr, l.T({180, 70, 90}));
        cairo_set_line_width(cr, 13);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke_preserve(cr);
        Fuente(cr, l.T({250, 120, 120}));
        cairo_set_line_width(cr, 9);
        cairo_stroke(cr);
      });
    } else if (nombre == "roca") {
      roca({170, 150, 126}, {90, 160, 110});
    } else if (nombre == "concha") {
      r.tipo = 5;
      una(70, 52, [&](cairo_t* cr) {
        cairo_move_to(cr, 10, 48);
        cairo_curve_to(cr, 4, 10, 66, 10, 60, 48);
        cairo_close_path(cr);
        Sombreado(cr, l.T({250, 206, 184}), 4);
        for (int i = 0; i < 5; ++i) {
          // Five ridges fan out from the hinge at (35, 47). The middle one reaches highest, and
          // the others drop 5 px per step away from it.
          cairo_move_to(cr, 35, 47);
          cairo_line_to(cr, 16 + i * 9.5, 20 + std::fabs(i - 2) * 5);
        }
        Fuente(cr, l.T({214, 150, 130}));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
      });
    } else if (nombre == "espuma") {
      r.tipo = 5;
      r.alfa = 170;
      una(162, 38, [&](cairo_t* cr) {
        for (int i = 0; i < 7; ++i) {
          cairo_new_sub_path(cr);
          // Seven overlapping puffs 19 px apart, alternately 4 px lower, give the foam a bumpy
          // top.
          cairo_arc(cr, 24 + i * 19, 22 + (i % 2) * 4, 14, 0, 2 * M_PI);
        }
        Sombreado(cr, l.T({236, 252, 252}), 3);
      });
    } else if (nombre == "tabla") {
      r.tipo = 0;
      una(138, 40, [&](cairo_t* cr) {
        cairo_rectangle(cr, 8, 10, 122, 26);
        Sombreado(cr, l.T({196, 144, 90}), 4);
        for (int i = 0; i < 3; ++i) {
          cairo_move_to(cr, 12, 18 + i * 7);
          cairo_line_to(cr, 126, 18 + i * 7);
        }
        Fuente(cr, l.T({150, 104, 62}));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
      });
    } else if (nombre == "boya") {
      r.tipo = 0;
      una(90, 56, [&](cairo_t* cr) {
        Elipse(cr, 45, 34, 36, 18);
        Sombreado(cr, l.T({236, 70, 60}), 5);
        cairo_rectangle(cr, 14, 30, 62, 8);
        Fuente(cr, l.T({250, 250, 250}));
        cairo_fill(cr);
        cairo_rectangle(cr, 42, 4, 6, 20);
        Plano(cr, l.T({250, 220, 80}), 1.5);
      });
    } else if (nombre == "erizos") {
      mortal([&](cairo_t* cr) {
        for (int i = 0; i < 5; ++i) {
          const double x = 18 + i * 24;
          // Nine spines span the upper half circle, from π to 2π in steps of π/8, reaching 15 px
          // sideways and 17 px up. They are stroked before the body so the body covers their
          // roots.
          for (int a = 0; a < 9; ++a) {
            const double ang = M_PI + a * M_PI / 8;
            cairo_move_to(cr, x, 36);
            cairo_line_to(cr, x + 15 * std::cos(ang), 36 + 17 * std::sin(ang));
          }
          Fuente(cr, l.T({60, 30, 70}));
          cairo_set_line_width(cr, 2.5);
          cairo_stroke(cr);
          Elipse(cr, x, 37, 12, 9);
          Sombreado(cr, l.T({120, 60, 140}), 3);
        }
      });
    } else {
      throw std::runtime_error(std::string("the ") + Nombre() + " art set has no piece \"" + nombre + "\"");
    }
  } else {
    if (nombre == "alga") {
      r.tipo = 1;
      r.anim = 30;
      std::vector<Superficie> fr;
      // The four frames advance the sway by π/2 each, making one full cycle. The second frond is
      // offset by 1.5 rad so the two never move in step.
      for (int k = 0; k < 4; ++k)
        fr.push_back(Cuadro(120, 260, [&](cairo_t* cr) {
          Alga(cr, l, 50, 258, 240, k * M_PI / 2, 11, 2, {50, 140, 96});
          Alga(cr, l, 76, 258, 180, k * M_PI / 2 + 1.5, 9, 2, {80, 160, 84});
        }));
      r.imagen = arte::Recortada(fr, 4, nombre);
    } else if (nombre == "columna") {
      r.tipo = 1;
      una(96, 240, [&](cairo_t* cr) {
        cairo_rectangle(cr, 26, 40, 44, 190);
        Sombreado(cr, l.T({150, 170, 170}), 8);
        for (int i = 0; i < 4; ++i) {
          cairo_move_to(cr, 36 + i * 8, 46);
          cairo_line_to(cr, 36 + i * 8, 224);
        }
        Fuente(cr, l.T({110, 130, 134}));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_move_to(cr, 16, 40);
        cairo_line_to(cr, 80, 40);
        cairo_line_to(cr, 74, 22);
        cairo_line_to(cr, 50, 30);
        cairo_line_to(cr, 30, 16);
        cairo_close_path(cr);
        Sombreado(cr, l.T({166, 184, 182}), 4);
        cairo_rectangle(cr, 14, 228, 68, 10);
        Sombreado(cr, l.T({140, 160, 160}), 3);
        Elipse(cr, 60, 120, 8, 14);
        Fuente(cr, l.T({70, 150, 100}));
        cairo_fill(cr);
      });
    } else if (nombre == "roca") {
      roca({90, 110, 124}, {70, 150, 110});
    } else if (nombre == "coral") {
      r.tipo = 5;
      una(110, 80, [&](cairo_t* cr) {
        for (int i = 0; i < 6; ++i) {
          // The heights follow (i·37 mod 5)·8 + 30, which gives 30, 46, 62, 38, 54 and 30 for the
          // six stalks. Each stalk has a bulb at its tip.
          const double x = 14 + i * 16, alto = 30 + (i * 37 % 5) * 8;
          cairo_move_to(cr, x - 5, 78);
          cairo_line_to(cr, x - 3, 78 - alto);
          cairo_line_to(cr, x + 3, 78 - alto);
          cairo_line_to(cr, x + 5, 78);
          cairo_close_path(cr);
          Plano(cr, l.T(i % 2 ? Color{240, 120, 200} : Color{120, 230, 220}), 1.5);
          Elipse(cr, x, 78 - alto, 6, 6);
          Plano(cr, l.T({250, 240, 160}), 1);
        }
      });
    } else if (nombre == "medusa") {
      // A drifting jellyfish, glowing: added, 4 frames.
      r.tipo = 6;
      r.modo = 1;
      r.anim = 30;
      r.pie = 330;
      std::vector<Superficie> fr;
      for (int k = 0; k < 4; ++k)
        fr.push_back(CuadroNegro(80, 110, [&](cairo_t* cr) {
          // The bell bobs 4 px over the four frames, with y = 30, 34, 30, 26.
          const double y = 30 + 4 * std::sin(k * M_PI / 2);
          Resplandor(cr, 40, y, 34, 0.45, 0.3, 0.6);
          // Resplandor resets the operator to OVER, so ADD is set again for the bell and
          // tentacles.
          cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
          cairo_arc(cr, 40, y + 4, 20, M_PI, 2 * M_PI);
          cairo_close_path(cr);
          cairo_set_source_rgb(cr, 0.55, 0.35, 0.7);
          cairo_fill(cr);
          for (int i = 0; i < 5; ++i) {
            cairo_move_to(cr, 24 + i * 8, y + 4);
            // Each tentacle's first control point sways by sin(k + i), so neighbouring tentacles
            // move out of step.
            cairo_curve_to(cr, 20 + i * 8 + 6 * std::sin(k + i), y + 30, 28 + i * 8, y + 50, 24 + i * 8, y + 70);
          }
          cairo_set_source_rgb(cr, 0.4, 0.3, 0.55);
          cairo_set_line_width(cr, 2);
          cairo_stroke(cr);
        }));
      r.imagen = arte::Opaca(fr, 4);
    } else if (nombre == "ancla") {
      r.tipo = 0;
      una(130, 50, [&](cairo_t* cr) {
        cairo_move_to(cr, 12, 28);
        cairo_curve_to(cr, 20, 46, 110, 46, 118, 28);
        Fuente(cr, l.T({70, 76, 90}));
        cairo_set_line_width(cr, 10);
        cairo_stroke_preserve(cr);
        Fuente(cr, l.T({130, 136, 150}));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        cairo_rectangle(cr, 60, 6, 10, 36);
        Sombreado(cr, l.T({130, 136, 150}), 2);
        Elipse(cr, 65, 8, 9, 6);
        Plano(cr, l.T({170, 120, 70}), 2);
      });
    } else if (nombre == "cofre") {
      r.tipo = 0;
      una(110, 56, [&](cairo_t* cr) {
        cairo_rectangle(cr, 10, 22, 90, 30);
        Sombreado(cr, l.T({150, 96, 52}), 4);
        cairo_move_to(cr, 10, 24);
        cairo_curve_to(cr, 10, 4, 100, 4, 100, 24);
        cairo_close_path(cr);
        Sombreado(cr, l.T({176, 116, 64}), 3);
        cairo_rectangle(cr, 50, 20, 10, 14);
        Plano(cr, l.T({250, 210, 70}), 1.5);
      });
    } else if (nombre == "erizos") {
      mortal([&](cairo_t* cr) {
        for (int i = 0; i < 5; ++i) {
          const double x = 18 + i * 24;
          for (int a = 0; a < 9; ++a) {
            const double ang = M_PI + a * M_PI / 8;
            cairo_move_to(cr, x, 36);
            cairo_line_to(cr, x + 15 * std::cos(ang), 36 + 17 * std::sin(ang));
          }
          Fuente(cr, l.T({230, 120, 60}));
          cairo_set_line_width(cr, 2.5);
          cairo_stroke(cr);
          Elipse(cr, x, 37, 12, 9);
          Sombreado(cr, l.T({200, 60, 50}), 3);
        }
      });
    } else {
      throw std::runtime_error(std::string("the ") + Nombre() + " art set has no piece \"" + nombre + "\"");
    }
  }
  return r;
}

}  // namespace

// Each factory builds the shared class for one set kind, with lighting fixed from the theme's hour
// at construction.
std::unique_ptr<TTema> CrearTemaEscarcha(const TTemaFase& tema) { return std::make_unique<TMundo>(Mundo::Escarcha, tema); }
std::unique_ptr<TTema> CrearTemaLaguna(const TTemaFase& tema) { return std::make_unique<TMundo>(Mundo::Laguna, tema); }
std::unique_ptr<TTema> CrearTemaAbismo(const TTemaFase& tema) { return std::make_unique<TMundo>(Mundo::Abismo, tema); }

}  // namespace fases
