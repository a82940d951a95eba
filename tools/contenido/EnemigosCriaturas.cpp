// The 23 enemy kinds, four variants each: the same silhouette in other
// colours and details. Frames are drawn in their own frame coordinates; every
// creature keeps a margin so that its bottom-left pixel stays keyed, and ground
// creatures stand on the frame's bottom rows.
#include "tools/contenido/Enemigos.h"

#include "tools/contenido/Frelkin.h"

#include <algorithm>
#include <cmath>

using namespace lienzo;

namespace enemigos {

namespace {

// Four colours of one variant; each kind says what they mean.
struct TPaleta {
  // Members left out of a palette's initialiser stay value-initialised as Color{}. Kinds that use
  // fewer than four colours never read the rest; the rock palettes leave b empty for variants A
  // and B because only C and D draw that detail.
  Color a{}, b{}, c{}, d{};
};

// Shared ink for pupils, nostrils and mouths across kinds, so faces read alike whatever the body
// colour.
const Color Tinta{40, 30, 50};       // pupils, mouths
const Color Blanco{255, 255, 255};
const Color Crema{252, 232, 196};

// Turns frame k of an n-frame cycle into an angle, so sin and cos of it loop back after n frames.
// With the default n = 4, k = 1 gives π/2 (sin 1) and k = 2 gives π (sin 0, cos −1).
double Fase(int k, int n = 4) { return 2 * M_PI * k / n; }

// Pads kinds below 10 with a zero and appends the variant letter: tipo 1, variante 2 gives
// "Enemy01C"; tipo 23, variante 3 gives "Enemy23D". variante indexes the four-entry Variantes
// table, so it must lie in 0..3.
std::string Nombre(int tipo, int variante) {
  return std::string("Enemy") + (tipo < 10 ? "0" : "") + std::to_string(tipo) + Variantes[variante];
}

// A highlight blob in a lighter shade.
void Brillo(cairo_t* cr, double cx, double cy, double rx, double ry, Color base, double t = 0.45, double giro = -0.4) {
  // The ellipse is tilted by giro (default −0.4 rad, leaning towards the top-left light) and
  // filled flat with no ring, so it sits on a body that has already been drawn and outlined.
  Elipse(cr, cx, cy, rx, ry, giro);
  Plano(cr, Aclarar(base, t));
}

// A small smile.
void Sonrisa(cairo_t* cr, double cx, double cy, double ancho, Color c, double grosor = 1.6) {
  // Both control points sit 0.35·ancho below the ends, and y grows downwards, so the curve sags
  // into a smile. With ancho 10 at cy 30, its middle dips to about 32.6.
  cairo_move_to(cr, cx - ancho / 2, cy);
  cairo_curve_to(cr, cx - ancho / 4, cy + ancho * 0.35, cx + ancho / 4, cy + ancho * 0.35, cx + ancho / 2, cy);
  Trazar(cr, c, grosor);
}

// A frown, the mirror of Sonrisa: the ends hang 0.2·ancho below cy and the controls rise
// 0.15·ancho above it, so the curve arches. With ancho 12 at cy 60 (the storm cloud's mouth), the
// ends sit at 62.4 and the middle at about 59.3.
void Ceno(cairo_t* cr, double cx, double cy, double ancho, Color c, double grosor = 1.8) {
  cairo_move_to(cr, cx - ancho / 2, cy + ancho * 0.2);
  cairo_curve_to(cr, cx - ancho / 4, cy - ancho * 0.15, cx + ancho / 4, cy - ancho * 0.15, cx + ancho / 2, cy + ancho * 0.2);
  Trazar(cr, c, grosor);
}

// A puff of dust.
void Polvo(cairo_t* cr, double cx, double cy, double r, Color c) {
  // Three overlapping ellipses, a large centre puff flanked by two smaller ones, go into one path.
  // A single Rellenar then fills them with a light 0.25 ring, so the dust stays soft.
  Elipse(cr, cx, cy, r, r * 0.75);
  Elipse(cr, cx + r * 0.8, cy + r * 0.15, r * 0.7, r * 0.55);
  Elipse(cr, cx - r * 0.8, cy + r * 0.2, r * 0.6, r * 0.5);
  Rellenar(cr, c, 1.5, 0.25);
}

// An irregular chunk of stone around (cx, cy).
void Trozo(cairo_t* cr, double cx, double cy, double r, uint32_t semilla, double giro, Color c) {
  // Seeding with semilla makes the jitter repeat exactly, so a chunk drawn with the same seed in
  // two frames keeps its shape while its position and giro change.
  TAzar azar(semilla);
  std::vector<std::pair<double, double>> p;
  for (int i = 0; i < 6; ++i) {
    // Six corners sit at 60° steps, each turned by up to ±0.3 rad and pulled in to 65–100% of r;
    // the 0.8 on y flattens the chunk. For r = 10, every corner lies 6.5 to 10 across and at most
    // 8 up or down.
    const double a = giro + i * M_PI / 3 + azar.Entre(-0.3, 0.3);
    const double rr = r * azar.Entre(0.65, 1.0);
    p.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a) * 0.8});
  }
  Poligono(cr, p);
  Rellenar(cr, c);
  // A small flat highlight on the chunk's upper left, matching the top-left light.
  Elipse(cr, cx - r * 0.25, cy - r * 0.3, r * 0.3, r * 0.15, -0.3);
  Plano(cr, Aclarar(c, 0.35));
}

// --- 01 fish --------------------------------------------------------------------------
// a: back, b: belly, c: fins.
void Pez(cairo_t* cr, int k, const TPaleta& p, bool rayas) {
  // f is the frame's phase. The tail swings 0.4·sin f rad, so frame 1 gives +0.4, frame 3 gives
  // −0.4, and frames 0 and 2 hold the tail straight.
  const double f = Fase(k);
  const double cola = 0.4 * std::sin(f);
  // This save tilts the whole fish −0.2 rad, nose up, about (32, 25), with a ±0.06 rad wobble. The
  // restore at the end of the function matches it, so the caller gets its transform back
  // unchanged.
  cairo_save(cr);
  cairo_translate(cr, 32, 25);
  cairo_rotate(cr, -0.2 + 0.06 * std::sin(f));
  cairo_translate(cr, -32, -25);
  // Tail.
  cairo_save(cr);
  // The tail is built around its root at (15, 25) and rotated there, so the swing leaves the root
  // joined to the body.
  cairo_translate(cr, 15, 25);
  cairo_rotate(cr, cola);
  cairo_move_to(cr, 3, 0);
  cairo_curve_to(cr, -4, -3, -8, -10, -12, -14);
  cairo_curve_to(cr, -8, -5, -8, 5, -12, 14);
  cairo_curve_to(cr, -8, 10, -4, 3, 3, 0);
  cairo_close_path(cr);
  Rellenar(cr, p.c);
  cairo_restore(cr);
  // Dorsal fin.
  cairo_move_to(cr, 24, 15);
  cairo_curve_to(cr, 28, 5, 36, 4, 43, 14);
  cairo_close_path(cr);
  Rellenar(cr, p.c);
  // Body and belly.
  Elipse(cr, 33, 25, 20, 12.5);
  Rellenar(cr, p.a);
  // Clipping to a copy of the body one unit smaller keeps the belly and stripes inside the outline
  // ring just drawn.
  cairo_save(cr);
  Elipse(cr, 33, 25, 19, 11.5);
  cairo_clip(cr);
  // The belly is a lower ellipse shifted right and down; only the part inside the clip shows,
  // giving a curved pale underside.
  Elipse(cr, 36, 34, 20, 8.5);
  Plano(cr, p.b);
  // Only the big variant passes rayas. Each stripe is a 3.5-wide bar at x 20, 28 or 36, darkened
  // from the back colour and cut to the body by the clip.
  if (rayas)
    for (int i = 0; i < 3; ++i) {
      cairo_rectangle(cr, 20 + i * 8, 10, 3.5, 20);
      Plano(cr, Oscurecer(p.a, 0.3));
    }
  cairo_restore(cr);
  Brillo(cr, 28, 18, 8, 2.6, p.a, 0.5, -0.15);
  // Gill and pectoral fin.
  cairo_move_to(cr, 41, 17);
  cairo_curve_to(cr, 37, 21, 37, 28, 41, 32);
  Trazar(cr, Oscurecer(p.a, 0.4), 1.6);
  // The pectoral fin rotates about its root at (37, 29), one radian of phase ahead of the tail, so
  // fin and tail do not flap in step.
  cairo_save(cr);
  cairo_translate(cr, 37, 29);
  cairo_rotate(cr, 0.5 + 0.35 * std::sin(f + 1));
  Elipse(cr, -5, 0, 6, 2.8);
  Rellenar(cr, p.c, 1.5);
  cairo_restore(cr);
  // Face.
  Ojo(cr, 45, 22, 4.4, 0.5, -0.1);
  // The mouth is a short stroke near the nose, in a darker shade of the back colour.
  cairo_move_to(cr, 50, 29);
  cairo_line_to(cr, 53.5, 28);
  Trazar(cr, Oscurecer(p.a, 0.55), 1.6);
  cairo_restore(cr);
}

void Peces(TListaEnemigos& lista) {
  // b is the belly and c the fins and tail, as Pez reads them. Only the fourth palette is paired
  // with stripes and the larger canvas.
  const TPaleta paletas[4] = {
      {{84, 152, 232}, {226, 242, 255}, {60, 108, 204}},    // blue
      {{244, 128, 70}, {255, 234, 206}, {224, 84, 56}},     // orange
      {{250, 198, 44}, {255, 244, 170}, {240, 150, 30}},    // golden: an extra life
      {{56, 150, 168}, {206, 238, 232}, {240, 122, 70}},    // the big striped one: ten fish
  };
  for (int v = 0; v < 4; ++v) {
    // Each variant takes its own copy of kind 1's layout, so enlarging it for the big fish leaves
    // the other three at the layout's size.
    TDisposicion d = DisposicionEnemigo(1);
    const bool grande = v == 3;
    // Only the canvas grows, to 88 × 64; the frame count and order stay those of
    // DisposicionEnemigo(1).
    if (grande) d.ancho = 88, d.alto = 64;
    // v and grande are captured by value so each picture keeps its own variant; paletas is reached
    // by reference.
    lista.Agregar(Nombre(1, v), d, [&, v, grande](cairo_t* cr, int k) {
      if (v == 2) {
        // A halo behind the golden fish and twinkles around it.
        Elipse(cr, 33, 24, 27, 19);
        Fuente(cr, {255, 246, 190}, 0.55);
        cairo_fill(cr);
      }
      cairo_save(cr);
      // The big fish is the same drawing scaled by 1.36 and nudged by (2, 1): the body centre (33,
      // 25) lands near (46.9, 35), the middle of the 88 × 64 canvas.
      if (grande) {
        cairo_translate(cr, 2, 1);
        cairo_scale(cr, 1.36, 1.36);
      }
      Pez(cr, k, paletas[v], grande);
      cairo_restore(cr);
      if (v == 2) {
        // Four twinkle spots round the halo. Frame k lights pos[k] large and pos[(k + 2) % 4]
        // small; for example, k = 1 uses (56, 6) at radius 6 and (8, 40) at radius 4, so the
        // twinkles hop round the fish.
        const double pos[4][2] = {{10, 8}, {56, 6}, {58, 40}, {8, 40}};
        for (int j = 0; j < 2; ++j) {
          const auto& q = pos[(k + j * 2) % 4];
          Destello(cr, q[0], q[1], j == 0 ? 6 : 4, {255, 255, 220});
        }
      }
    });
  }
}

// --- 02 heart -------------------------------------------------------------------------
void CaminoCorazon(cairo_t* cr, double cx, double cy, double s) {
  // A new sub-path keeps the heart from joining any earlier point in the path. The shape is
  // symmetric about cx, with the tip at cy + 0.92s and the notch at cy − 0.5s; with s = 18.5 and
  // cy = 25, the tip falls at 42.0 and the notch at 15.75.
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, cy + 0.92 * s);
  cairo_curve_to(cr, cx - 0.25 * s, cy + 0.68 * s, cx - 1.08 * s, cy + 0.18 * s, cx - 1.0 * s, cy - 0.36 * s);
  cairo_curve_to(cr, cx - 0.94 * s, cy - 0.98 * s, cx - 0.2 * s, cy - 1.04 * s, cx, cy - 0.5 * s);
  cairo_curve_to(cr, cx + 0.2 * s, cy - 1.04 * s, cx + 0.94 * s, cy - 0.98 * s, cx + 1.0 * s, cy - 0.36 * s);
  cairo_curve_to(cr, cx + 1.08 * s, cy + 0.18 * s, cx + 0.25 * s, cy + 0.68 * s, cx, cy + 0.92 * s);
  cairo_close_path(cr);
}

void Corazones(TListaEnemigos& lista) {
  // Rows: lilac 1000 points, green more time, blue a power run, yellow immunity.
  const Color colores[4] = {{196, 150, 240}, {96, 204, 104}, {84, 156, 246}, {252, 212, 60}};
  // The beat over a row's four frames: 1.0, 1.05, 1.09, 1.04, then back to 1.0 as the row loops.
  const double pulso[4] = {1.0, 1.05, 1.09, 1.04};
  for (int v = 0; v < 4; ++v) {
    lista.Agregar(Nombre(2, v), DisposicionEnemigo(2), [&, v](cairo_t* cr, int i) {
      // The row (i / 4) picks the colour and the column (i % 4) the beat, so every variant repeats
      // the same four colour rows; the variant only changes size and decoration. colores has four
      // entries, so i must stay below 16.
      const int fila = i / 4, k = i % 4;
      const Color c = colores[fila];
      const double cx = 24, cy = 25;
      // The plain size is 18.5 × pulse. The winged and twinkling variants shrink to 15 and 16 to
      // leave room for their extras.
      double s = 18.5 * pulso[k];
      if (v == 1) {
        // Little wings.
        s = 15 * pulso[k];
        // The wings rise with sin of the phase: frame 1 lifts them 3, frame 3 drops them 3.
        const double alza = std::sin(Fase(k)) * 3;
        for (int lado = -1; lado <= 1; lado += 2) {
          cairo_save(cr);
          // Each wing is drawn once in local coordinates. scale(lado, 1) mirrors it, so lado = −1
          // puts a flipped copy 13 units left of the centre.
          cairo_translate(cr, cx + lado * 13, cy - 6);
          cairo_scale(cr, lado, 1);
          cairo_move_to(cr, 0, 0);
          cairo_curve_to(cr, 4, -10 - alza, 10, -12 - alza, 11, -6 - alza);
          cairo_curve_to(cr, 11, -2, 8, 4, 0, 6);
          cairo_close_path(cr);
          Rellenar(cr, {250, 250, 255}, 2, 0.4);
          cairo_restore(cr);
        }
      }
      if (v == 3) {
        // A ring of twinkles.
        for (int j = 0; j < 4; ++j) {
          // Four twinkles sit 90° apart on a 18 × 17 ring that turns π/8 per frame. They are drawn
          // before the heart, which covers any overlap.
          const double a = Fase(j) + k * M_PI / 8;
          Destello(cr, cx + 18 * std::cos(a), cy + 17 * std::sin(a), 4.5, Aclarar(c, 0.55));
        }
        s = 16 * pulso[k];
      }
      CaminoCorazon(cr, cx, cy, s);
      Rellenar(cr, c);
      // A highlight on the upper left lobe, sized with s so it follows the beat.
      Elipse(cr, cx - s * 0.5, cy - s * 0.52, s * 0.24, s * 0.14, -0.6);
      Plano(cr, Aclarar(c, 0.6));
      // The third variant shows a five-pointed star in place of the face.
      if (v == 2) {
        Estrella(cr, cx, cy + 1, s * 0.5, s * 0.22, 5);
        Rellenar(cr, Aclarar(c, 0.7), 1.5, 0.35);
      } else {
        // Two oval eyes and a smile, in a shade of the row colour darkened by 0.7.
        Elipse(cr, cx - s * 0.28, cy - s * 0.05, s * 0.1, s * 0.14);
        Elipse(cr, cx + s * 0.28, cy - s * 0.05, s * 0.1, s * 0.14);
        Plano(cr, Oscurecer(c, 0.7));
        Sonrisa(cr, cx, cy + s * 0.22, s * 0.36, Oscurecer(c, 0.7), 1.5);
      }
    });
  }
}

// --- 03 runner ------------------------------------------------------------------------
// a: shell, b: belly plate, c: horns, d: limbs.
void Corredores(TListaEnemigos& lista) {
  const TPaleta paletas[4] = {
      {{130, 96, 212}, {226, 210, 250}, {250, 210, 80}, {100, 70, 170}},
      {{176, 112, 62}, {246, 222, 180}, {236, 236, 230}, {130, 80, 44}},
      {{48, 160, 150}, {210, 244, 230}, {250, 140, 60}, {30, 120, 110}},
      {{206, 62, 58}, {255, 220, 200}, {60, 60, 70}, {160, 40, 40}},
  };
  for (int v = 0; v < 4; ++v) {
    const TPaleta& p = paletas[v];
    lista.Agregar(Nombre(3, v), DisposicionEnemigo(3), [&, v](cairo_t* cr, int k) {
      // s drives the run. alzaI lifts the left foot only while s > 0, alzaD the right only while s
      // < 0, and bote raises the body by 2.5·|s|. At frame 1 (s = 1) the left foot is up 8, the
      // right is down and the body is up 2.5; frame 3 mirrors this; frames 0 and 2 keep both feet
      // down.
      const double s = std::sin(Fase(k));
      const double alzaI = std::max(0.0, s) * 8, alzaD = std::max(0.0, -s) * 8;
      const double bote = -2.5 * std::abs(s);
      // Legs and feet.
      Miembro(cr, 28, 58 + bote, 25, 77 - alzaI, 8, p.d);
      Elipse(cr, 24, 78.5 - alzaI, 8, 4);
      Rellenar(cr, p.d);
      Miembro(cr, 44, 58 + bote, 47, 77 - alzaD, 8, p.d);
      Elipse(cr, 48, 78.5 - alzaD, 8, 4);
      Rellenar(cr, p.d);
      // Horns.
      const double h = v == 3 ? 8 : 0;
      for (int j = -1; j <= 1; ++j) {
        // Three horns sit at x 25, 36 and 47. The middle base is 4 higher and its tip points
        // straight up; the outer tips lean out by 2 (j·2).
        const double x = 36 + j * 11, y = 22 + std::abs(j) * 4 + bote;
        Poligono(cr, {{x - 5, y + 4}, {x + j * 2, y - 10 - h}, {x + 5, y + 4}});
        Rellenar(cr, p.c);
      }
      // Arms pumping.
      Miembro(cr, 16, 46 + bote, 8, 54 + 7 * s, 6.5, p.d);
      Miembro(cr, 56, 46 + bote, 64, 54 - 7 * s, 6.5, p.d);
      // Body.
      Elipse(cr, 36, 44 + bote, 22, 24);
      Rellenar(cr, p.a);
      Brillo(cr, 26, 28 + bote, 8, 4, p.a, 0.45);
      if (v == 1) {  // a helmet stripe
        cairo_save(cr);
        Elipse(cr, 36, 44 + bote, 21, 23);
        cairo_clip(cr);
        cairo_rectangle(cr, 32, 18 + bote, 8, 14);
        Plano(cr, p.c);
        cairo_restore(cr);
      }
      // The third variant gets three lighter spots on its shell.
      if (v == 2)
        for (const auto& q : {std::pair{18.0, 40.0}, {54.0, 42.0}, {22.0, 58.0}})
          Elipse(cr, q.first, q.second + bote, 3, 3), Plano(cr, Aclarar(p.a, 0.4));
      // The belly plate covers the lower body, with a light ring (0.3) so it reads as part of the
      // same creature.
      Elipse(cr, 36, 54 + bote, 13, 11);
      Rellenar(cr, p.b, 1.5, 0.3);
      // Face: eyes, brows and the snout it shoots from.
      Ojo(cr, 28, 37 + bote, 6.5, 0, 0.3);
      Ojo(cr, 44, 37 + bote, 6.5, 0, 0.3);
      Ceja(cr, 28, 37 + bote, 6.5, -1, Oscurecer(p.a, 0.6));
      Ceja(cr, 44, 37 + bote, 6.5, 1, Oscurecer(p.a, 0.6));
      // The snout is a slightly darker belly tone with a strong ring, and a dark opening just
      // below its centre.
      Elipse(cr, 36, 52 + bote, 7.5, 6);
      Rellenar(cr, Oscurecer(p.b, 0.15), 2, 0.55);
      Elipse(cr, 36, 52.5 + bote, 4, 3.2);
      Plano(cr, Tinta);
    });
  }
}

// --- 04 rock ----------------------------------------------------------------------------
// a: stone, b: moss or crystals (the detail), c: dust.
void Roca(cairo_t* cr, const TPaleta& p, int v) {
  // A nine-point outline with a flat bottom at y 69 from x 10 to 86. The fill and the clip below
  // both reuse it, so shading cannot spill off the stone.
  const std::vector<std::pair<double, double>> forma = {{10, 69}, {6, 50}, {14, 30}, {30, 16}, {52, 10},
                                                        {72, 14}, {86, 28}, {90, 48}, {86, 69}};
  Poligono(cr, forma);
  Rellenar(cr, p.a, 2.5);
  cairo_save(cr);
  // Clipping to the outline confines the shadow, highlight, facets, moss and crystals to the
  // stone.
  Poligono(cr, forma);
  cairo_clip(cr);
  Elipse(cr, 64, 66, 40, 18);
  Plano(cr, Oscurecer(p.a, 0.18));
  Elipse(cr, 34, 26, 16, 6, -0.45);
  Plano(cr, Aclarar(p.a, 0.35));
  // Facets.
  cairo_move_to(cr, 52, 10);
  cairo_line_to(cr, 56, 30);
  cairo_line_to(cr, 86, 28);
  cairo_move_to(cr, 56, 30);
  cairo_line_to(cr, 46, 52);
  Trazar(cr, Oscurecer(p.a, 0.28), 1.6);
  if (v == 3) {  // moss on top
    // The moss cap follows the outline's top edge from (14, 30) to (86, 28) and returns along a
    // wavy lower edge.
    cairo_move_to(cr, 14, 30);
    cairo_curve_to(cr, 24, 20, 40, 12, 52, 10);
    cairo_curve_to(cr, 64, 8, 80, 18, 86, 28);
    cairo_curve_to(cr, 74, 30, 70, 24, 60, 26);
    cairo_curve_to(cr, 50, 20, 40, 28, 30, 26);
    cairo_curve_to(cr, 24, 30, 18, 34, 14, 30);
    Rellenar(cr, p.b, 1.5, 0.35);
  }
  if (v == 2)  // crystals catching the light
    for (const auto& q : {std::pair{26.0, 50.0}, {66.0, 44.0}}) {
      // Two diamond crystals, 10 wide and 16 tall, centred at (26, 50) and (66, 44).
      Poligono(cr, {{q.first, q.second - 8}, {q.first + 5, q.second}, {q.first, q.second + 8}, {q.first - 5, q.second}});
      Rellenar(cr, p.b, 1.5, 0.35);
    }
  cairo_restore(cr);
}

void Rocas(TListaEnemigos& lista) {
  // Only the third and fourth variants read b (crystals and moss). c is the dust colour of the
  // broken frames.
  const TPaleta paletas[4] = {
      {{150, 150, 162}, {}, {210, 205, 196}},
      {{204, 162, 112}, {}, {236, 214, 170}},
      {{164, 206, 232}, {236, 250, 255}, {226, 240, 250}},
      {{122, 124, 110}, {110, 170, 70}, {200, 200, 180}},
  };
  for (int v = 0; v < 4; ++v) {
    const TPaleta& p = paletas[v];
    lista.Agregar(Nombre(4, v), DisposicionEnemigo(4), [&, v](cairo_t* cr, int i) {
      // Frames run two to a row. Row 0 is intact, with a twinkle in its second frame. Row 1 is
      // cracked, adding more cracks and chips in its second frame. Any later row shows the rock
      // broken.
      const int fila = i / 2, k = i % 2;
      const Color grieta = Oscurecer(p.a, 0.6);
      if (fila < 2) {
        Roca(cr, p, v);
        if (fila == 0 && k == 1) Destello(cr, 32, 24, 6, Blanco);
        if (fila == 1) {
          Grieta(cr, {{52, 11}, {48, 26}, {56, 36}, {48, 50}, {52, 68}}, grieta, 2.5);
          if (k == 1) {
            Grieta(cr, {{14, 32}, {26, 38}, {34, 34}, {48, 42}}, grieta, 2.2);
            Grieta(cr, {{86, 30}, {74, 40}, {78, 54}, {68, 64}}, grieta, 2.2);
            // The chips take fixed seeds (7 and 8), so they keep their shapes.
            Trozo(cr, 20, 12, 5, 7, 0.3, p.a);
            Trozo(cr, 80, 10, 4, 8, 1.0, p.a);
          }
        }
      } else {
        // Broken: chunks flying, then lying in the dust.
        const double pos[6][2] = {{20, 40}, {40, 30}, {62, 34}, {80, 44}, {30, 56}, {66, 56}};
        for (int j = 0; j < 6; ++j) {
          const double x = pos[j][0] + (pos[j][0] - 48) * 0.25 * k;
          const double y = k == 0 ? pos[j][1] : 60 + (j % 3) * 2;
          // Seed 20 + j gives each chunk its own shape, the same in both frames, while giro adds a
          // radian in the second frame. The first four chunks have radius 10, the last two radius
          // 8.
          Trozo(cr, x, y, j < 4 ? 10 : 8, 20 + j, j * 0.7 + k, p.a);
        }
        // The settled frame raises two dust puffs at the sides; the flying frame raises one larger
        // puff in the middle.
        if (k == 1) {
          Polvo(cr, 18, 62, 8, p.c);
          Polvo(cr, 78, 62, 8, p.c);
        } else {
          Polvo(cr, 48, 58, 12, p.c);
        }
      }
    });
  }
}

// --- 05 fading projectile ---------------------------------------------------------------
void Proyectiles(TListaEnemigos& lista) {
  // a is the outer star, b the middle ring and c the hot core.
  const TPaleta paletas[4] = {
      {{255, 136, 36}, {255, 216, 90}, {255, 250, 222}},
      {{60, 190, 70}, {170, 240, 110}, {240, 255, 220}},
      {{40, 170, 230}, {140, 226, 255}, {236, 252, 255}},
      {{150, 104, 240}, {210, 184, 255}, {246, 240, 255}},
  };
  for (int v = 0; v < 4; ++v) {
    const TPaleta& p = paletas[v];
    lista.Agregar(Nombre(5, v), DisposicionEnemigo(5), [&](cairo_t* cr, int k) {
      // The eight-point star turns π/16 per frame. After four frames it has turned π/4, one spike
      // spacing, so the loop joins without a jump.
      Estrella(cr, 24, 24, 21, 13, 8, k * M_PI / 16);
      Rellenar(cr, p.a);
      Elipse(cr, 24, 24, 12.5, 12.5);
      Rellenar(cr, p.b, 1.5, 0.3);
      // The core breathes between radius 7 on even frames and 8 on odd ones.
      Elipse(cr, 24, 24, 7 + (k % 2), 7 + (k % 2));
      Plano(cr, p.c);
      Elipse(cr, 20, 19, 3, 2, -0.5);
      Plano(cr, Blanco);
    });
  }
}

// --- 06 and 18 red hedgehogs --------------------------------------------------------------
// a: spines, b: spine tips, c: face, d: detail.
const TPaleta PaletasErizo[4] = {
    {{222, 56, 48}, {250, 120, 96}, Crema, {120, 70, 50}},
    {{168, 34, 44}, {250, 232, 226}, Crema, {90, 50, 40}},
    {{236, 96, 40}, {255, 210, 80}, Crema, {130, 80, 40}},
    {{206, 44, 70}, {255, 168, 150}, Crema, {250, 210, 60}},
};

// A crown of spines from angle a0 to a1 around (cx, cy), closed under the
// centre; `n` spines, radii of the tips and of the notches.
void CaminoPuas(cairo_t* cr, double cx, double cy, double a0, double a1, int n, double rPunta, double rMuesca, bool cerrar) {
  // A new sub-path makes the first cairo_line_to act as a move. There are 2n + 1 points from a0 to
  // a1: even j on the notch radius, odd j on a tip. Tips shrink 6% per step of j % 3, so
  // successive tips run at 94%, 100%, 88%, 94% … of rPunta.
  cairo_new_sub_path(cr);
  for (int j = 0; j <= 2 * n; ++j) {
    const double a = a0 + (a1 - a0) * j / (2 * n);
    const double r = j % 2 == 1 ? rPunta * (1 - 0.06 * (j % 3)) : rMuesca;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  // With cerrar, the crown closes through a point 0.6·rMuesca below the centre, giving a partial
  // crown a solid base. Without it, close_path joins the last notch to the first; over a full turn
  // these are the same point.
  if (cerrar) cairo_line_to(cr, cx, cy + rMuesca * 0.6);
  cairo_close_path(cr);
}

// Spines with their tips in a second colour.
void Puas(cairo_t* cr, const TPaleta& p, double cx, double cy, double a0, double a1, int n, double rPunta, double rMuesca,
          bool cerrar) {
  // The back layer is darker and 8–10% smaller, and is turned half a spine step ((a1 − a0) / 2n),
  // so its tips show between the front ones.
  CaminoPuas(cr, cx, cy, a0 + (a1 - a0) / (2 * n), a1 + (a1 - a0) / (2 * n), n, rPunta * 0.92, rMuesca * 0.9, cerrar);
  Rellenar(cr, Oscurecer(p.a, 0.3));
  CaminoPuas(cr, cx, cy, a0, a1, n, rPunta, rMuesca, cerrar);
  Rellenar(cr, p.a);
  cairo_save(cr);
  // Clipping one unit inside the tips keeps the tip colour off the ring that Rellenar has just
  // drawn.
  CaminoPuas(cr, cx, cy, a0, a1, n, rPunta - 1, rMuesca, cerrar);
  cairo_clip(cr);
  cairo_new_path(cr);
  // The band runs from 55% of the way between notch and tip out past the tips. The two arcs are
  // wound in opposite directions, so the inner disc is left as a hole under cairo's default
  // winding rule. With rPunta 28 and rMuesca 18, the tip colour starts at radius 23.5.
  cairo_arc(cr, cx, cy, rPunta + 2, 0, 2 * M_PI);
  cairo_arc_negative(cr, cx, cy, rMuesca + (rPunta - rMuesca) * 0.55, 2 * M_PI, 0);
  Plano(cr, p.b);
  cairo_restore(cr);
}

void Erizos(TListaEnemigos& lista) {
  for (int v = 0; v < 4; ++v) {
    const TPaleta& p = PaletasErizo[v];
    lista.Agregar(Nombre(6, v), DisposicionEnemigo(6), [&, v](cairo_t* cr, int k) {
      // The body bobs up by 2|sin| twice per cycle, once per stride, as in the runner.
      const double s = std::sin(Fase(k));
      const double bote = -2 * std::abs(s);
      const double cx = 32, cy = 29 + bote;
      // Feet, scampering.
      Elipse(cr, 23, 51 - std::max(0.0, s) * 4, 7, 3.6);
      Rellenar(cr, p.d);
      Elipse(cr, 41, 51 - std::max(0.0, -s) * 4, 7, 3.6);
      Rellenar(cr, p.d);
      // The spiny back, seen over the head, swaying as it runs.
      Puas(cr, p, cx, cy + 2, M_PI * 0.82 + 0.05 * s, M_PI * 2.18 + 0.05 * s, 11, 28, 18, true);
      // Round body and face.
      Elipse(cr, cx, cy + 12, 16, 12);
      // Body, then ears at ±13, then the face oval. Each is ringed, and each later shape covers
      // the earlier rings where they overlap.
      Rellenar(cr, Oscurecer(p.c, 0.12), 2, 0.45);
      Elipse(cr, cx - 13, cy - 3, 4, 4);
      Elipse(cr, cx + 13, cy - 3, 4, 4);
      Rellenar(cr, p.c, 2, 0.4);
      Elipse(cr, cx, cy + 6, 13, 11);
      Rellenar(cr, p.c, 2, 0.4);
      if (v == 3) {  // a yellow headband
        cairo_save(cr);
        Elipse(cr, cx, cy + 6, 12, 10);
        cairo_clip(cr);
        cairo_rectangle(cr, cx - 14, cy - 4, 28, 4);
        Plano(cr, p.d);
        cairo_restore(cr);
      }
      // The eyes look slightly down (0.2), and the brows are darkened from the spine colour.
      Ojo(cr, cx - 5.5, cy + 3, 4.2, 0, 0.2);
      Ojo(cr, cx + 5.5, cy + 3, 4.2, 0, 0.2);
      Ceja(cr, cx - 5.5, cy + 3, 4.2, -1, Oscurecer(p.a, 0.4));
      Ceja(cr, cx + 5.5, cy + 3, 4.2, 1, Oscurecer(p.a, 0.4));
      // The pointed snout towards the viewer, and cheeks.
      Elipse(cr, cx, cy + 11, 6, 4.5);
      Rellenar(cr, Aclarar(p.c, 0.3), 1.5, 0.35);
      Elipse(cr, cx, cy + 10, 3.4, 2.6);
      Plano(cr, Tinta);
      Elipse(cr, cx - 1, cy + 9.2, 1.1, 0.8);
      Plano(cr, Blanco);
      // Pink cheek spots 10 units either side of the snout.
      Elipse(cr, cx - 10, cy + 10, 2.4, 1.5);
      Elipse(cr, cx + 10, cy + 10, 2.4, 1.5);
      Plano(cr, {248, 150, 140});
      // Hands.
      Elipse(cr, cx - 13, cy + 18, 4, 3.2);
      Elipse(cr, cx + 13, cy + 18, 4, 3.2);
      Rellenar(cr, p.c, 1.5, 0.4);
    });
  }
}

// Shares PaletasErizo with kind 06, so each rolling variant matches the running hedgehog of the
// same letter.
void ErizosRodantes(TListaEnemigos& lista) {
  for (int v = 0; v < 4; ++v) {
    const TPaleta& p = PaletasErizo[v];
    lista.Agregar(Nombre(18, v), DisposicionEnemigo(18), [&, v](cairo_t* cr, int k) {
      // Curled up: a ball of spines rolling, the face peeking out.
      const double cx = 28, cy = 28, giro = k * (2 * M_PI / 14) / 4;
      Puas(cr, p, cx, cy, giro, giro + 2 * M_PI, 14, 26, 17, false);
      Elipse(cr, cx, cy, 15.5, 15.5);
      // A darker inner ball covers the notches, so only the spines stick out of the curled body.
      Rellenar(cr, Oscurecer(p.a, 0.12));
      // mira slides the face ±2 sideways with the phase, and the pupils shift half as far in the
      // same direction.
      const double mira = std::sin(Fase(k)) * 2;
      Elipse(cr, cx + mira, cy + 3, 10.5, 8.5);
      Rellenar(cr, p.c, 2, 0.4);
      // The fourth variant's headband, clipped to its face as in kind 06.
      if (v == 3) {
        cairo_save(cr);
        Elipse(cr, cx + mira, cy + 3, 9.5, 7.5);
        cairo_clip(cr);
        cairo_rectangle(cr, cx + mira - 10, cy - 4, 20, 3.5);
        Plano(cr, p.d);
        cairo_restore(cr);
      }
      Ojo(cr, cx + mira - 4.5, cy + 1, 3.6, mira / 2, 0);
      Ojo(cr, cx + mira + 4.5, cy + 1, 3.6, mira / 2, 0);
      Elipse(cr, cx + mira, cy + 7, 2.6, 2);
      Plano(cr, Tinta);
    });
  }
}

// --- 07 fireball ------------------------------------------------------------------------------
void CaminoLlama(cairo_t* cr, double cx, double cy, double r, double puntaX, double puntaY) {
  // A flame drop. From the tip, a curve swings to the right edge of a circle of radius r at (cx,
  // cy). The arc from angle 0 to π passes through the bottom, since y grows downwards, and a
  // second curve climbs back to the tip. An off-centre tip bends the flame.
  cairo_new_sub_path(cr);
  cairo_move_to(cr, puntaX, puntaY);
  cairo_curve_to(cr, puntaX + r * 0.4, cy - r * 1.3, cx + r, cy - r * 0.9, cx + r, cy);
  cairo_arc(cr, cx, cy, r, 0, M_PI);
  cairo_curve_to(cr, cx - r, cy - r * 0.9, puntaX - r * 0.5, cy - r * 1.2, puntaX, puntaY);
  cairo_close_path(cr);
}

void BolasFuego(TListaEnemigos& lista) {
  const TPaleta paletas[4] = {
      {{240, 82, 30}, {255, 162, 40}, {255, 236, 150}},
      {{40, 110, 236}, {100, 190, 255}, {222, 246, 255}},
      {{40, 166, 60}, {128, 226, 90}, {230, 255, 190}},
      {{110, 70, 216}, {176, 142, 255}, {240, 228, 255}},
  };
  for (int v = 0; v < 4; ++v) {
    const TPaleta& p = paletas[v];
    lista.Agregar(Nombre(7, v), DisposicionEnemigo(7), [&](cairo_t* cr, int k) {
      const double f = Fase(k);
      // Licks of flame on the sides.
      for (int lado = -1; lado <= 1; lado += 2) {
        const double x = 28 + lado * (14 + 2 * std::sin(f + lado));
        CaminoLlama(cr, x, 30 + 3 * std::cos(f * lado), 6, x + lado * 2, 10 + 4 * std::sin(f + 1.5 * lado));
        Rellenar(cr, p.a);
      }
      // The main tip sways ±5 about x 28. The inner layers sway less and their circles sit lower
      // and smaller (cy 36, 39, 42; r 17, 12, 7.5), so their bottoms at 53, 51 and 49.5 stay
      // nested.
      const double px = 28 + 5 * std::sin(f);
      CaminoLlama(cr, 28, 36, 17, px, 3);
      Rellenar(cr, p.a);
      CaminoLlama(cr, 28, 39, 12, 28 + 3.5 * std::sin(f + 0.8), 14);
      Plano(cr, p.b);
      CaminoLlama(cr, 28, 42, 7.5, 28 + 2 * std::sin(f + 1.6), 27);
      Plano(cr, p.c);
      // The angry eyes look down and right; the brows are darkened from the outer flame colour.
      Ojo(cr, 22.5, 38, 3.8, 0.2, 0.3);
      Ojo(cr, 33.5, 38, 3.8, 0.2, 0.3);
      Ceja(cr, 22.5, 38, 3.8, -1, Oscurecer(p.a, 0.5));
      Ceja(cr, 33.5, 38, 3.8, 1, Oscurecer(p.a, 0.5));
    });
  }
}

// --- 08 anemone -------------------------------------------------------------------------------
// a: body, b: tentacle tips, c: rock.
void Anemonas(TListaEnemigos& lista) {
  const TPaleta paletas[4] = {
      {{250, 122, 120}, {255, 222, 120}, {150, 140, 130}},
      {{150, 104, 220}, {255, 210, 240}, {120, 120, 140}},
      {{60, 188, 170}, {255, 240, 140}, {140, 130, 110}},
      {{250, 160, 60}, {255, 242, 206}, {130, 120, 120}},
  };
  for (int v = 0; v < 4; ++v) {
    const TPaleta& p = paletas[v];
    lista.Agregar(Nombre(8, v), DisposicionEnemigo(8), [&](cairo_t* cr, int k) {
      const double f = Fase(k);
      // The rock it grows on.
      Elipse(cr, 44, 56, 36, 7);
      Rellenar(cr, p.c);
      // Tentacles, the far ones darker and behind.
      const int n = 7;
      // Two passes split the seven tentacles. Pass 0 draws the even ones (0, 2, 4, 6) darker and 4
      // taller; pass 1 draws the odd ones in front in the body colour.
      for (int pasada = 0; pasada < 2; ++pasada)
        for (int j = 0; j < n; ++j) {
          if (j % 2 != pasada) continue;
          // Roots are 8 apart from x 20 to 68, centred on 44. Tips fan 35% further out from 44 and
          // sway by 6·sin(f + 0.9j); for j = 0 the root is at 20 and the tip at 11.6 plus the
          // sway.
          const double x0 = 20 + j * 8;
          // A fixed sine of j gives each tentacle its own height, between 22 and 38, plus 4 for
          // the back row. The tip sits at y 50 − alto.
          const double alto = 30 + 8 * std::sin(j * 1.7 + 0.5) + (pasada == 0 ? 4 : 0);
          const double vaiven = 6 * std::sin(f + j * 0.9);
          const double x1 = x0 + (x0 - 44) * 0.35 + vaiven, y1 = 50 - alto;
          const Color c = pasada == 0 ? Oscurecer(p.a, 0.15) : p.a;
          // The control point sits over the root, 60% of the way up, leaning by a fifth of the
          // sway, so the stalk bends from its base.
          MiembroCurvo(cr, x0, 48, x0 + vaiven * 0.2, 48 - alto * 0.6, x1, y1, 6.5, c);
          Elipse(cr, x1, y1, 4.6, 4.6);
          Rellenar(cr, p.b, 1.8, 0.35);
        }
      // Body with a sleepy face.
      Elipse(cr, 44, 49, 26, 9);
      Rellenar(cr, p.a);
      Brillo(cr, 34, 45, 8, 2.5, p.a, 0.4, -0.1);
      // Two closed eyes at 44 ± 7. Their controls dip 2 below the ends, so each is a shallow
      // sagging arc.
      for (int lado = -1; lado <= 1; lado += 2) {
        cairo_move_to(cr, 44 + lado * 7 - 3, 50);
        cairo_curve_to(cr, 44 + lado * 7 - 1, 52, 44 + lado * 7 + 1, 52, 44 + lado * 7 + 3, 50);
        Trazar(cr, Oscurecer(p.a, 0.6), 1.6);
      }
    });
  }
}

// --- 09 breakable block ---------------------------------------------------------------------------
// a: face, b: mortar or grain.
void Bloque(cairo_t* cr, const TPaleta& p, int v, double x, double y, double w, double h) {
  // The outlined face comes first, then everything inside a clip one unit smaller. After the
  // restore, the outline is stroked again unclipped, so it covers the ends of the bevel strips and
  // mortar lines.
  Redondeado(cr, x, y, w, h, 5);
  Rellenar(cr, p.a, 2.5);
  cairo_save(cr);
  Redondeado(cr, x + 1, y + 1, w - 2, h - 2, 4);
  cairo_clip(cr);
  const Color linea = p.b;
  if (v == 3) {
    // A wooden crate: planks and a cross brace.
    for (int j = 1; j < 4; ++j) {
      cairo_move_to(cr, x + w * j / 4, y);
      cairo_line_to(cr, x + w * j / 4, y + h);
    }
    Trazar(cr, linea, 1.6);
    cairo_move_to(cr, x + 6, y + 6);
    cairo_line_to(cr, x + w - 6, y + h - 6);
    cairo_move_to(cr, x + w - 6, y + 6);
    cairo_line_to(cr, x + 6, y + h - 6);
    Trazar(cr, Oscurecer(p.a, 0.25), 5);
  } else {
    // Three horizontal joints make four courses. Vertical joints start at w/2 on even rows and w/4
    // on odd rows, then repeat every w/2, so they stagger. With x 5 and w 54, row 0 has a joint at
    // 32 and row 1 joints at 18.5 and 45.5.
    const int filas = 4;
    for (int f = 1; f < filas; ++f) {
      cairo_move_to(cr, x, y + h * f / filas);
      cairo_line_to(cr, x + w, y + h * f / filas);
    }
    for (int f = 0; f < filas; ++f) {
      const double dx = f % 2 == 0 ? w / 2 : w / 4;
      for (double bx = x + dx; bx < x + w; bx += w / 2) {
        cairo_move_to(cr, bx, y + h * f / filas);
        cairo_line_to(cr, bx, y + h * (f + 1) / filas);
      }
    }
    Trazar(cr, linea, 2);
  }
  // Bevel: light top and left, dark bottom and right.
  cairo_rectangle(cr, x, y, w, 4);
  // The 4-wide light and dark strips overlap at the corners; the clip keeps the rounded corners
  // round.
  cairo_rectangle(cr, x, y, 4, h);
  Plano(cr, Aclarar(p.a, 0.35));
  cairo_rectangle(cr, x, y + h - 4, w, 4);
  cairo_rectangle(cr, x + w - 4, y, 4, h);
  Plano(cr, Oscurecer(p.a, 0.25));
  cairo_restore(cr);
  // The outline is drawn unclipped at 2.5 wide in half-darkened face colour. It is the block's
  // final stroke.
  Redondeado(cr, x, y, w, h, 5);
  Fuente(cr, Oscurecer(p.a, 0.5));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
}

void BloquesRompibles(TListaEnemigos& lista) {
  const TPaleta paletas[4] = {
      {{204, 104, 62}, {150, 72, 46}, {230, 210, 190}},
      {{142, 152, 172}, {98, 104, 124}, {214, 214, 220}},
      {{164, 212, 242}, {116, 170, 214}, {236, 248, 255}},
      {{196, 146, 84}, {140, 96, 50}, {232, 214, 180}},
  };
  for (int v = 0; v < 4; ++v) {
    const TPaleta& p = paletas[v];
    lista.Agregar(Nombre(9, v), DisposicionEnemigo(9), [&, v](cairo_t* cr, int i) {
      // The same row scheme as the rocks: row 0 intact, row 1 cracked, later rows broken.
      const int fila = i / 2, k = i % 2;
      const Color grieta = Oscurecer(p.a, 0.65);
      if (fila < 2) {
        Bloque(cr, p, v, 5, 6, 54, 56);
        if (fila == 0 && k == 1) Destello(cr, 14, 14, 5, Blanco);
        if (fila == 1) {
          Grieta(cr, {{30, 7}, {26, 22}, {34, 32}, {28, 46}, {32, 61}}, grieta, 2.5);
          if (k == 1) {
            Grieta(cr, {{6, 30}, {18, 34}, {30, 30}, {46, 36}, {58, 32}}, grieta, 2.2);
            Trozo(cr, 10, 8, 4, 3, 0, p.a);
            Trozo(cr, 56, 10, 3.5, 4, 1, p.a);
          }
        }
      } else {
        // k = 1 pushes each brick 30% further from x 32, lays it at y 54 or 57, and doubles its
        // turn of (j − 2.5)·0.3. For example, brick 0 moves from (16, 30) to (11.2, 54) and turns
        // from −0.75 to −1.5.
        const double pos[6][2] = {{16, 30}, {34, 24}, {50, 32}, {22, 46}, {42, 48}, {32, 36}};
        for (int j = 0; j < 6; ++j) {
          const double x = pos[j][0] + (pos[j][0] - 32) * 0.3 * k;
          const double y = k == 0 ? pos[j][1] : 54 + (j % 2) * 3;
          cairo_save(cr);
          cairo_translate(cr, x, y);
          cairo_rotate(cr, (j - 2.5) * 0.3 * (1 + k));
          Redondeado(cr, -8, -5, 16, 10, 2);
          Rellenar(cr, j % 2 == 0 ? p.a : Aclarar(p.a, 0.15));
          cairo_restore(cr);
        }
        // The flying frame has one big puff under the pile; the settled frame has two smaller
        // puffs at the sides.
        Polvo(cr, k == 0 ? 32 : 14, k == 0 ? 54 : 56, k == 0 ? 10 : 7, p.c);
        if (k == 1) Polvo(cr, 50, 56, 7, p.c);
      }
    });
  }
}

// --- 10 bat ---------------------------------------------------------------------------------------
// a: fur, b: wings, c: belly.
void AlaMurcielago(cairo_t* cr, double puntaY, Color c) {
  // Draws the left wing only: shoulder (40, 26), elbow (22, ey), tip (5, puntaY), with a trailing
  // edge from 10 below the tip to (42, 40). The elbow follows the tip at half the rate: puntaY 6
  // gives ey 14, puntaY 44 gives ey 33.
  const double sx = 40, sy = 26;
  const double ex = 22, ey = 14 + (puntaY - 6) * 0.5;
  const double tx = 5, ty = puntaY;
  const double bx = 42, by = 40;
  cairo_move_to(cr, sx, sy);
  cairo_curve_to(cr, 34, ey - 4, ex + 4, ey - 4, ex, ey);
  cairo_line_to(cr, tx, ty);
  // Scalloped trailing edge.
  for (int j = 1; j <= 3; ++j) {
    // The edge from the tip to (42, 40) is cut into thirds. Each third is a curve whose controls
    // rise 7 above its ends, so the membrane scallops up between the fingers; the first third
    // starts by dropping to 4 above its start point.
    const double t0 = (j - 1) / 3.0, t1 = j / 3.0;
    const double x0 = tx + (bx - tx) * t0, y0 = ty + 10 + (by - ty - 10) * t0;
    const double x1 = tx + (bx - tx) * t1, y1 = ty + 10 + (by - ty - 10) * t1;
    if (j == 1) cairo_line_to(cr, x0, y0 - 4);
    cairo_curve_to(cr, x0 + (x1 - x0) * 0.3, y0 - 7, x0 + (x1 - x0) * 0.7, y1 - 7, x1, y1);
  }
  cairo_close_path(cr);
  Rellenar(cr, c);
  // Finger bones.
  cairo_move_to(cr, ex, ey);
  cairo_line_to(cr, tx + (bx - tx) / 3, ty + 10 + (by - ty - 10) / 3 - 2);
  cairo_move_to(cr, ex, ey);
  cairo_line_to(cr, tx + (bx - tx) * 2 / 3, ty + 10 + (by - ty - 10) * 2 / 3 - 2);
  Trazar(cr, Oscurecer(c, 0.35), 1.5);
}

void Murcielagos(TListaEnemigos& lista) {
  const TPaleta paletas[4] = {
      {{112, 78, 172}, {84, 58, 134}, {200, 180, 230}},
      {{142, 98, 66}, {102, 68, 46}, {226, 196, 160}},
      {{62, 86, 162}, {42, 58, 122}, {170, 196, 240}},
      {{82, 142, 92}, {52, 102, 66}, {190, 230, 180}},
  };
  // Wing tip height per frame: up (6), level (24), down (44), level (24). The bounce moves the
  // body the other way, down 3 on the up stroke and up 3 on the down stroke.
  const double puntas[4] = {6, 24, 44, 24};
  for (int v = 0; v < 4; ++v) {
    const TPaleta& p = paletas[v];
    lista.Agregar(Nombre(10, v), DisposicionEnemigo(10), [&, v](cairo_t* cr, int k) {
      const double bote = k == 2 ? -3 : (k == 0 ? 3 : 0);
      cairo_save(cr);
      cairo_translate(cr, 0, bote);
      AlaMurcielago(cr, puntas[k], p.b);
      cairo_save(cr);
      // Drawing the wing again under translate(96, 0) and scale(−1, 1) mirrors it about x = 48,
      // the body's centre line.
      cairo_translate(cr, 96, 0);
      cairo_scale(cr, -1, 1);
      AlaMurcielago(cr, puntas[k], p.b);
      cairo_restore(cr);
      // Ears, body, face.
      for (int lado = -1; lado <= 1; lado += 2) {
        // Each ear is an outer triangle in fur colour with a smaller inner triangle in belly
        // colour.
        Poligono(cr, {{48 + lado * 4, 20}, {48 + lado * 11, 4}, {48 + lado * 13, 22}});
        Rellenar(cr, p.a);
        Poligono(cr, {{48 + lado * 7, 19}, {48 + lado * 11, 9}, {48 + lado * 11.5, 20}});
        Plano(cr, p.c);
      }
      Elipse(cr, 48, 32, 14, 15);
      Rellenar(cr, p.a);
      Elipse(cr, 48, 38, 8, 8);
      Plano(cr, p.c);
      Brillo(cr, 42, 22, 5, 2.5, p.a, 0.4);
      Ojo(cr, 43, 29, 4.8, 0.1, 0.4);
      Ojo(cr, 53, 29, 4.8, -0.1, 0.4);
      if (v == 2) {  // a grumpy one
        Ceja(cr, 43, 29, 4.8, -1, Oscurecer(p.a, 0.6));
        Ceja(cr, 53, 29, 4.8, 1, Oscurecer(p.a, 0.6));
      }
      // Two white fangs, built as one path and filled together with a thin ring.
      Poligono(cr, {{44, 38}, {46.5, 38}, {45.2, 42.5}});
      Poligono(cr, {{49.5, 38}, {52, 38}, {50.8, 42.5}});
      Rellenar(cr, Blanco, 1, 0.4);
      // Feet.
      Elipse(cr, 44, 47, 2.5, 2);
      Elipse(cr, 52, 47, 2.5, 2);
      Rellenar(cr, Oscurecer(p.a, 0.3), 1.2);
      // Undoes the bounce translation, so every part of the bat moves by the same bote.
      cairo_restore(cr);
    });
  }
}

// --- 11 enemy bullet ---------------------------------------------------------------------------------
void Balas(TListaEnemigos& lista) {
  // Only a (star) and b (core) are set; the bullet never reads c or d.
  const TPaleta paletas[4] = {
      {{240, 70, 40}, {255, 210, 120}},
      {{50, 170, 70}, {200, 255, 160}},
      {{60, 120, 240}, {190, 226, 255}},
      {{236, 186, 30}, {255, 244, 170}},
  };
  for (int v = 0; v < 4; ++v) {
    const TPaleta& p = paletas[v];
    lista.Agregar(Nombre(11, v), DisposicionEnemigo(11), [&](cairo_t* cr, int k) {
      // The four-point star turns π/8 per frame. After four frames it has turned π/2, one spike
      // spacing, so the loop closes.
      Estrella(cr, 24, 24, 20, 9, 4, k * M_PI / 8);
      Rellenar(cr, p.a);
      Elipse(cr, 24, 24, 8.5, 8.5);
      Rellenar(cr, p.b, 1.5, 0.3);
      Elipse(cr, 21.5, 21, 2.8, 2, -0.5);
      Plano(cr, Blanco);
    });
  }
}

// --- 12 circling pair: buzzers ------------------------------------------------------------------------
// a: body, b: stripes, c: wings.
void Zumbadores(TListaEnemigos& lista) {
  const TPaleta paletas[4] = {
      {{250, 200, 40}, {70, 46, 30}, {224, 242, 255}},
      {{90, 170, 240}, {30, 40, 84}, {236, 246, 255}},
      {{124, 210, 80}, {30, 72, 34}, {236, 255, 236}},
      {{240, 96, 62}, {72, 22, 22}, {255, 240, 230}},
  };
  for (int v = 0; v < 4; ++v) {
    const TPaleta& p = paletas[v];
    lista.Agregar(Nombre(12, v), DisposicionEnemigo(12), [&](cairo_t* cr, int k) {
      // Even frames tilt the wings by lado·(−0.9) and odd frames by lado·(−0.25). Because lado
      // multiplies the angle, both wings flap together as mirror images.
      const double aleteo = (k % 2 == 0 ? -0.35 : 0.3);
      // The body bobs ±1.5 with the phase, and the wings, antennae and stinger follow it.
      const double bote = std::sin(Fase(k)) * 1.5;
      for (int lado = -1; lado <= 1; lado += 2) {
        Elipse(cr, 32 + lado * 13, 17 + bote, 13, 7.5, lado * (-0.55 + aleteo));
        Rellenar(cr, p.c, 2, 0.35);
      }
      // Antennae.
      for (int lado = -1; lado <= 1; lado += 2) {
        cairo_move_to(cr, 32 + lado * 5, 24 + bote);
        cairo_curve_to(cr, 32 + lado * 7, 16 + bote, 32 + lado * 11, 12 + bote, 32 + lado * 12, 9 + bote);
        Trazar(cr, p.b, 2);
        Elipse(cr, 32 + lado * 12, 9 + bote, 2.6, 2.6);
        Plano(cr, p.b);
      }
      // Stinger.
      Poligono(cr, {{28, 52 + bote}, {36, 52 + bote}, {32, 61 + bote}});
      Rellenar(cr, p.b, 1.5, 0.3);
      Elipse(cr, 32, 38 + bote, 17, 17);
      Rellenar(cr, p.a);
      // The two stripes are clipped one unit inside the body, so its ring stays whole.
      cairo_save(cr);
      Elipse(cr, 32, 38 + bote, 16, 16);
      cairo_clip(cr);
      cairo_rectangle(cr, 10, 42 + bote, 44, 5);
      cairo_rectangle(cr, 10, 50 + bote, 44, 5);
      Plano(cr, p.b);
      cairo_restore(cr);
      Brillo(cr, 25, 27 + bote, 5, 2.6, p.a, 0.5);
      Ojo(cr, 26, 34 + bote, 5.2, 0, 0.3);
      Ojo(cr, 38, 34 + bote, 5.2, 0, 0.3);
      // The brows take the stripe colour.
      Ceja(cr, 26, 34 + bote, 5.2, -1, p.b);
      Ceja(cr, 38, 34 + bote, 5.2, 1, p.b);
    });
  }
}

// --- 13 squid -----------------------------------------------------------------------------------------
void Calamares(TListaEnemigos& lista) {
  const TPaleta paletas[4] = {
      {{244, 208, 224}, {226, 150, 184}},
      {{152, 112, 222}, {104, 72, 180}},
      {{246, 152, 80}, {206, 96, 50}},
      {{80, 190, 192}, {44, 140, 150}},
  };
  for (int v = 0; v < 4; ++v) {
    const TPaleta& p = paletas[v];
    lista.Agregar(Nombre(13, v), DisposicionEnemigo(13), [&](cairo_t* cr, int k) {
      const double f = Fase(k);
      const double bote = std::sin(f) * 2;
      // Tentacles.
      for (int j = 0; j < 6; ++j) {
        const double x0 = 20 + j * 4.8;
        const double x1 = x0 + (x0 - 32) * 0.5 + 6 * std::sin(f + j * 1.1);
        const double y1 = 86 + (j % 2) * 4 - 3 * std::cos(f + j);
        MiembroCurvo(cr, x0, 50 + bote, x0 - 5 * std::sin(f + j), 70, x1, y1, 5, j % 2 == 0 ? p.a : Oscurecer(p.a, 0.1));
      }
      // Fins and mantle.
      for (int lado = -1; lado <= 1; lado += 2) {
        // The fins come off the mantle's sides and are drawn before it, so the mantle overlaps
        // their inner edges.
        Poligono(cr, {{32 + lado * 8, 10 + bote}, {32 + lado * 24, 22 + bote}, {32 + lado * 13, 30 + bote}});
        Rellenar(cr, p.b);
      }
      // The mantle runs from a peak at (32, 3) out to sides near x 14 and 50, with a rounded
      // bottom around y 48–54.
      cairo_move_to(cr, 32, 3 + bote);
      cairo_curve_to(cr, 44, 10 + bote, 50, 30 + bote, 48, 48 + bote);
      cairo_curve_to(cr, 46, 54 + bote, 18, 54 + bote, 16, 48 + bote);
      cairo_curve_to(cr, 14, 30 + bote, 20, 10 + bote, 32, 3 + bote);
      cairo_close_path(cr);
      Rellenar(cr, p.a);
      Brillo(cr, 26, 18 + bote, 4, 8, p.a, 0.45, 0.3);
      for (const auto& q : {std::pair{36.0, 20.0}, {40.0, 30.0}, {28.0, 30.0}}) {
        Elipse(cr, q.first, q.second + bote, 2.5, 2.5);
        Plano(cr, p.b);
      }
      // The eyes look slightly inward and down.
      Ojo(cr, 25, 43 + bote, 6, 0.2, 0.2);
      Ojo(cr, 39, 43 + bote, 6, -0.2, 0.2);
    });
  }
}

// --- 14 ink --------------------------------------------------------------------------------------------
void Tintas(TListaEnemigos& lista) {
  const Color colores[4] = {{54, 34, 82}, {30, 42, 94}, {30, 70, 50}, {82, 56, 36}};
  for (int v = 0; v < 4; ++v) {
    const Color c = colores[v];
    lista.Agregar(Nombre(14, v), DisposicionEnemigo(14), [&, c](cairo_t* cr, int k) {
      const double f = Fase(k);
      // The blob and its drips as one shape: a wide dark stroke under the
      // fill rings the whole outline.
      auto mancha = [&] {
        cairo_new_sub_path(cr);
        // There are 49 points, with j = 48 repeating j = 0, on an ellipse scaled 1.15 wide and
        // 0.95 tall. The radius wobbles 17 ± 4 with two sine waves that run in opposite directions
        // with the phase, so the blob reaches at most about 24 to each side of x 28.
        for (int j = 0; j <= 48; ++j) {
          const double a = j * 2 * M_PI / 48;
          const double r = 17 + 2.5 * std::sin(3 * a + f) + 1.5 * std::sin(5 * a - f);
          cairo_line_to(cr, 28 + r * std::cos(a) * 1.15, 22 + r * std::sin(a) * 0.95);
        }
        cairo_close_path(cr);
        for (int j = 0; j < 2; ++j) {
          // Short drips tapering to a round end.
          const double x = 20 + j * 15, largo = 4 + 2.5 * std::sin(f + j * 2.5);
          cairo_new_sub_path(cr);
          cairo_move_to(cr, x - 4.5, 34);
          cairo_curve_to(cr, x - 3, 38, x - 2, 38 + largo, x - 2, 40 + largo);
          // arc_negative from π down to 0 passes through the arc's lowest point, rounding the end
          // of the drip.
          cairo_arc_negative(cr, x, 40 + largo, 2, M_PI, 0);
          cairo_curve_to(cr, x + 2, 38 + largo, x + 3, 38, x + 4.5, 34);
          cairo_close_path(cr);
        }
        // Droplets flying off.
        for (int j = 0; j < 3; ++j) {
          // Three droplets sit 1.9 rad apart and drift π/8 per frame. % binds before *, so the
          // distance alternates between 24 and 26 with (k + j) % 2.
          const double a = -0.6 + j * 1.9 + f * 0.25, r = 24 + (k + j) % 2 * 2;
          Elipse(cr, 28 + r * std::cos(a) * 1.05, 22 + r * std::sin(a) * 0.8, 2.6, 2.6);
        }
      };
      mancha();
      Fuente(cr, Oscurecer(c, 0.45));
      cairo_set_line_width(cr, 4);
      // Round joins stop the 4-wide stroke from spiking at the blob's many corners and the drips'
      // points.
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke(cr);
      // The same path is rebuilt and filled flat with no ring of its own. The fill covers the
      // inner half of the wide stroke.
      mancha();
      Plano(cr, c);
      Elipse(cr, 20, 13, 6, 3, -0.4);
      Plano(cr, Aclarar(c, 0.5));
      Elipse(cr, 22, 24, 4, 4.6);
      Elipse(cr, 34, 24, 4, 4.6);
      Plano(cr, Blanco);
      Elipse(cr, 23, 25, 2, 2.4);
      Elipse(cr, 35, 25, 2, 2.4);
      Plano(cr, Tinta);
    });
  }
}

// --- 15 invisible block -----------------------------------------------------------------------------------
void BloquesInvisibles(TListaEnemigos& lista) {
  const Color colores[4] = {{200, 236, 250}, {206, 246, 206}, {250, 236, 180}, {226, 212, 250}};
  for (int v = 0; v < 4; ++v) {
    const Color c = colores[v];
    lista.Agregar(Nombre(15, v), DisposicionEnemigo(15), [&, c](cairo_t* cr, int k) {
      // The glass block is 52 wide with a soft ring (0.45); the shine is clipped to a slightly
      // smaller copy.
      Redondeado(cr, 6, 6, 52, 52, 9);
      Rellenar(cr, c, 2.5, 0.45);
      cairo_save(cr);
      Redondeado(cr, 8, 8, 48, 48, 8);
      cairo_clip(cr);
      // A shine sliding across the glass.
      const double x = k == 0 ? 10 : 30;
      Poligono(cr, {{x, 8}, {x + 10, 8}, {x - 10, 56}, {x - 20, 56}});
      Poligono(cr, {{x + 15, 8}, {x + 19, 8}, {x - 1, 56}, {x - 5, 56}});
      Plano(cr, Aclarar(c, 0.7));
      cairo_restore(cr);
      // The inner bevel is a thin stroke in a lightly darkened tone.
      Redondeado(cr, 12, 12, 40, 40, 6);
      Fuente(cr, Oscurecer(c, 0.2));
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
      // A ghostly face.
      Elipse(cr, 24, 30 - k, 4, 6);
      Elipse(cr, 40, 30 - k, 4, 6);
      Plano(cr, Oscurecer(c, 0.6));
      Elipse(cr, 32, 44, 4, 4 + k);
      Plano(cr, Oscurecer(c, 0.6));
    });
  }
}

// --- 16 storm cloud ----------------------------------------------------------------------------------------
void Nubes(TListaEnemigos& lista) {
  const Color colores[4] = {{118, 124, 142}, {112, 94, 142}, {92, 122, 162}, {152, 132, 104}};
  struct Bola {
    double x, y, r;
  };
  // Seven balls make a cloud spanning about x 10 to 114 and y 8 to 74.
  const Bola bolas[] = {{28, 50, 18}, {48, 34, 22}, {76, 30, 22}, {96, 48, 18}, {62, 54, 22}, {40, 60, 14}, {86, 60, 14}};
  for (int v = 0; v < 4; ++v) {
    const Color c = colores[v];
    lista.Agregar(Nombre(16, v), DisposicionEnemigo(16), [&, c](cairo_t* cr, int k) {
      const double f = Fase(k);
      // Each ball is its own ellipse sub-path, nudged by d = sin(f + 1.3j) (up to 1 across and 0.5
      // down), so the puffs drift apart from one another. crecer grows every radius.
      auto nube = [&](double crecer) {
        for (size_t j = 0; j < std::size(bolas); ++j) {
          const Bola& b = bolas[j];
          const double d = std::sin(f + j * 1.3);
          Elipse(cr, b.x + d, b.y + d * 0.5, b.r + crecer, b.r + crecer);
        }
      };
      // All balls are filled 1.5 larger in a dark shade first, then at their own size in the base
      // colour. This leaves one ring round the whole cloud with no seams between balls.
      nube(1.5);
      Plano(cr, Oscurecer(c, 0.5));
      nube(0);
      Plano(cr, c);
      // Clipping to the cloud keeps the ball highlights and the shadow band below y 64 inside its
      // outline.
      cairo_save(cr);
      nube(0);
      cairo_clip(cr);
      for (const Bola& b : bolas) {
        Elipse(cr, b.x - b.r * 0.3, b.y - b.r * 0.35, b.r * 0.6, b.r * 0.45);
        Plano(cr, Aclarar(c, 0.25));
      }
      cairo_rectangle(cr, 0, 64, 120, 16);
      Plano(cr, Oscurecer(c, 0.18));
      cairo_restore(cr);
      // An angry face.
      Ojo(cr, 50, 46, 6.5, 0.2, 0.4);
      Ojo(cr, 72, 46, 6.5, -0.2, 0.4);
      Ceja(cr, 50, 46, 6.5, -1, Oscurecer(c, 0.6));
      Ceja(cr, 72, 46, 6.5, 1, Oscurecer(c, 0.6));
      Ceno(cr, 61, 60, 12, Oscurecer(c, 0.65), 2.2);
      // Lightning flickers under the cloud in two of the frames.
      if (k % 2 == 1) {
        // Frame 1 puts the bolt at x 44 and frame 3 at x 80.
        const double x = k == 1 ? 44 : 80;
        // A seven-point zigzag hanging from y 66 to 79.
        Poligono(cr, {{x + 2, 66}, {x - 8, 74}, {x - 2, 74}, {x - 7, 79}, {x + 8, 71}, {x + 1, 71}, {x + 7, 66}});
        Rellenar(cr, {255, 232, 80}, 1.5, 0.4);
      }
    });
  }
}

// --- 17 lightning --------------------------------------------------------------------------------------------
void Rayos(TListaEnemigos& lista) {
  const Color colores[4] = {{255, 226, 60}, {100, 230, 255}, {196, 164, 255}, {255, 150, 50}};
  for (int v = 0; v < 4; ++v) {
    const Color c = colores[v];
    lista.Agregar(Nombre(17, v), DisposicionEnemigo(17), [&, c](cairo_t* cr, int k) {
      // Seeding with 100 + k gives each frame its own jitter. The seed ignores v, so all four
      // colours share the same four bolt shapes.
      TAzar azar(100 + k);
      // Shifts an x by up to ±2.5. A braced initialiser list evaluates left to right, so each
      // point always draws the same number from the sequence.
      auto j = [&](double a) { return a + azar.Entre(-2.5, 2.5); };
      // The outline runs from a top edge near x 28–42 at y 3, through steps at y 42 and 38, to the
      // point near (8, 93).
      const std::vector<std::pair<double, double>> rayo = {
          {j(28), 3},  {j(10), 42}, {j(22), 42}, {j(8), 93},  {j(40), 38},
          {j(27), 38}, {j(42), 3},
      };
      Poligono(cr, rayo);
      Rellenar(cr, c, 2.5, 0.45);
      // A white core.
      cairo_move_to(cr, (rayo[0].first + rayo[6].first) / 2, 6);
      cairo_line_to(cr, (rayo[1].first + rayo[2].first) / 2 + 2, 40);
      cairo_line_to(cr, (rayo[4].first + rayo[5].first) / 2 - 4, 40);
      cairo_line_to(cr, rayo[3].first + 3, 86);
      Trazar(cr, Aclarar(c, 0.8), 2.5);
    });
  }
}

// --- 19 bomb ----------------------------------------------------------------------------------------------
void Bombas(TListaEnemigos& lista) {
  const Color colores[4] = {{54, 54, 66}, {40, 52, 104}, {112, 32, 38}, {40, 82, 52}};
  for (int v = 0; v < 4; ++v) {
    const Color c = colores[v];
    lista.Agregar(Nombre(19, v), DisposicionEnemigo(19), [&, c](cairo_t* cr, int k) {
      // Fuse and its spark.
      cairo_move_to(cr, 28, 16);
      cairo_curve_to(cr, 28, 10, 34, 6, 40, 8);
      Trazar(cr, {90, 64, 40}, 4);
      cairo_move_to(cr, 28, 16);
      cairo_curve_to(cr, 28, 10, 34, 6, 40, 8);
      Trazar(cr, {176, 140, 96}, 2);
      // The spark alternates between a big eight-point yellow burst on even frames and a smaller
      // six-point orange one on odd frames, turning 0.4 rad per frame.
      const bool grande = k % 2 == 0;
      Estrella(cr, 41, 8, grande ? 8 : 6, 2.5, grande ? 8 : 6, k * 0.4);
      Plano(cr, grande ? Color{255, 200, 40} : Color{255, 120, 40});
      Elipse(cr, 41, 8, 2.5, 2.5);
      Plano(cr, {255, 252, 220});
      Redondeado(cr, 21, 14, 14, 8, 2);
      Rellenar(cr, {150, 150, 160});
      // The body (radius 21 at (28, 40)) is drawn after the cap, so its top overlaps the cap's
      // lower edge.
      Elipse(cr, 28, 40, 21, 21);
      Rellenar(cr, c, 2.5, 0.5);
      Elipse(cr, 19, 30, 6, 4, -0.6);
      Plano(cr, Aclarar(c, 0.4));
      Elipse(cr, 17, 28, 2.2, 1.5, -0.6);
      Plano(cr, Aclarar(c, 0.75));
      // The pupils look right in frame 1, left in frame 3, and straight ahead in frames 0 and 2.
      const double mira = k == 3 ? -0.4 : (k == 1 ? 0.4 : 0);
      Ojo(cr, 21, 42, 5, mira, 0.2);
      Ojo(cr, 35, 42, 5, mira, 0.2);
      // The brows are lightened rather than darkened, so they show on the dark body.
      Ceja(cr, 21, 42, 5, -1, Aclarar(c, 0.6));
      Ceja(cr, 35, 42, 5, 1, Aclarar(c, 0.6));
    });
  }
}

// --- 20 albatross -------------------------------------------------------------------------------------------
// a: body, b: wings, c: wing tips.
void AlaAlbatros(cairo_t* cr, double puntaY, const TPaleta& p) {
  // Draws the left wing: shoulder (50, 30), wrist (27, my), tip (4, puntaY). The wrist follows the
  // tip at 0.45 of its travel: puntaY 8 gives my 22, puntaY 46 gives about 39.1.
  const double sx = 50, sy = 30;
  const double tx = 4, ty = puntaY;
  const double mx = 27, my = 22 + (puntaY - 8) * 0.45;
  cairo_move_to(cr, sx, sy);
  cairo_curve_to(cr, 42, my - 6, mx + 6, my - 6, mx, my - 2);
  cairo_curve_to(cr, 18, my, 10, ty - 2, tx, ty);
  // Feathered trailing edge.
  const double bx = 52, by = 42;
  // The feathered edge is four sawtooth steps from the tip towards (52, 42). Each step juts 4 back
  // and 3 down before reaching the next point.
  for (int j = 1; j <= 4; ++j) {
    const double t = j / 4.0;
    const double x = tx + (bx - tx) * t, y = ty + 6 + (by - ty - 6) * t;
    cairo_line_to(cr, x - 4, y + 3);
    cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  Rellenar(cr, p.b);
  // The clip is a quadrilateral around the tip. Refilling the same wing outline inside it with c
  // colours only the wing tip.
  cairo_save(cr);
  cairo_move_to(cr, tx, ty);
  cairo_line_to(cr, mx - 6, my - 8);
  cairo_line_to(cr, mx - 2, ty + 30);
  cairo_line_to(cr, tx - 4, ty + 14);
  cairo_close_path(cr);
  cairo_clip(cr);
  cairo_move_to(cr, sx, sy);
  cairo_curve_to(cr, 42, my - 6, mx + 6, my - 6, mx, my - 2);
  cairo_curve_to(cr, 18, my, 10, ty - 2, tx, ty);
  for (int j = 1; j <= 4; ++j) {
    const double t = j / 4.0;
    cairo_line_to(cr, tx + (bx - tx) * t - 4, ty + 6 + (by - ty - 6) * t + 3);
    cairo_line_to(cr, tx + (bx - tx) * t, ty + 6 + (by - ty - 6) * t);
  }
  cairo_close_path(cr);
  Plano(cr, p.c);
  cairo_restore(cr);
}

void Albatros(TListaEnemigos& lista) {
  const TPaleta paletas[4] = {
      {{246, 246, 250}, {226, 230, 238}, {70, 76, 92}},
      {{236, 220, 196}, {170, 130, 92}, {100, 70, 48}},
      {{246, 246, 250}, {70, 72, 84}, {36, 38, 46}},
      {{200, 214, 232}, {130, 156, 196}, {70, 94, 140}},
  };
  // Tip heights per frame follow the bat's cycle, 8, 26, 46 and 26, with the same opposite bounce
  // of the body.
  const double puntas[4] = {8, 26, 46, 26};
  for (int v = 0; v < 4; ++v) {
    const TPaleta& p = paletas[v];
    lista.Agregar(Nombre(20, v), DisposicionEnemigo(20), [&](cairo_t* cr, int k) {
      const double bote = k == 2 ? -3 : (k == 0 ? 3 : 0);
      cairo_save(cr);
      cairo_translate(cr, 0, bote);
      AlaAlbatros(cr, puntas[k], p);
      cairo_save(cr);
      // Mirroring about x = 60, the body's centre line.
      cairo_translate(cr, 120, 0);
      cairo_scale(cr, -1, 1);
      AlaAlbatros(cr, puntas[k], p);
      cairo_restore(cr);
      // Feet, body, head, beak.
      Elipse(cr, 55, 55, 3.5, 2.5);
      Elipse(cr, 65, 55, 3.5, 2.5);
      Rellenar(cr, {246, 160, 90}, 1.5);
      Elipse(cr, 60, 38, 13, 17);
      Rellenar(cr, p.a, 2, 0.4);
      Elipse(cr, 60, 20, 11, 10);
      Rellenar(cr, p.a, 2, 0.4);
      Brillo(cr, 55, 14, 4, 2, p.a, 0.6);
      Ojo(cr, 55, 18, 3.4, 0.2, 0.3);
      Ojo(cr, 65, 18, 3.4, -0.2, 0.3);
      Ceja(cr, 55, 18, 3.4, -1, {60, 60, 70});
      Ceja(cr, 65, 18, 3.4, 1, {60, 60, 70});
      // The beak is a pentagon hanging below the head, pointing down to (60, 35).
      Poligono(cr, {{55, 22}, {65, 22}, {63, 31}, {60, 35}, {57, 31}});
      Rellenar(cr, {250, 200, 70}, 1.8, 0.45);
      cairo_restore(cr);
    });
  }
}

// --- 21 barrier ---------------------------------------------------------------------------------------------
// a, b: the stripes.
void Barreras(TListaEnemigos& lista) {
  const TPaleta paletas[4] = {
      {{222, 60, 50}, {246, 246, 246}},
      {{250, 200, 40}, {52, 52, 62}},
      {{70, 130, 222}, {246, 246, 250}},
      {{172, 120, 70}, {214, 172, 112}},
  };
  for (int v = 0; v < 4; ++v) {
    const TPaleta& p = paletas[v];
    const TDisposicion d = DisposicionEnemigo(21);
    // Integer arithmetic: the first four fifths of the frames, rounded down, rise. The next frame
    // breaks, and any after it show the wreck. With 10 frames: frames 0–7 rise, frame 8 breaks,
    // frame 9 is broken.
    const int subida = d.Cuadros() * 4 / 5;  // frames of the rising sequence
    lista.Agregar(Nombre(21, v), d, [&, subida](cairo_t* cr, int i) {
      // Posts at x 4 and 106, 10 wide and 32 tall from y 46, each capped with a stripe-coloured
      // knob.
      auto postes = [&] {
        for (double x : {4.0, 106.0}) {
          Redondeado(cr, x, 46, 10, 32, 2);
          Rellenar(cr, {150, 150, 160});
          Elipse(cr, x + 5, 46, 6, 3.5);
          Rellenar(cr, p.a, 1.5);
        }
      };
      // The board's bottom stays at y 77 and it grows upward by alto between x0 and x1. It is
      // filled with b, striped with a, and outlined last.
      auto tablero = [&](double alto, double x0, double x1) {
        const double y1 = 77, y0 = y1 - alto;
        cairo_rectangle(cr, x0, y0, x1 - x0, alto);
        Fuente(cr, p.b);
        cairo_fill(cr);
        cairo_save(cr);
        cairo_rectangle(cr, x0, y0, x1 - x0, alto);
        cairo_clip(cr);
        // Stripes are 12 wide every 24 and lean right by 0.6·alto. Starting 80 left of x0 fills
        // the leftmost slant, and the clip trims the overflow.
        for (double x = x0 - 80; x < x1 + 20; x += 24) {
          Poligono(cr, {{x, y1}, {x + 12, y1}, {x + 12 + alto * 0.6, y0}, {x + alto * 0.6, y0}});
          Plano(cr, p.a);
        }
        // The top shine is 3 tall, or a third of the board while it is under 9 tall, at 55% white.
        cairo_rectangle(cr, x0, y0, x1 - x0, std::min(3.0, alto / 3));
        Plano(cr, {255, 255, 255}, 0.55);
        cairo_restore(cr);
        cairo_rectangle(cr, x0, y0, x1 - x0, alto);
        Fuente(cr, Oscurecer(p.a, 0.5));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
      };
      if (i < subida) {
        // Rising: a hinged board seen from the front grows from flat to up.
        const double t = static_cast<double>(i) / (subida - 1);
        postes();
        tablero(4 + 52 * t, 12, 108);
        // Two yellow lamps appear only on the last rising frame, once the board is fully up.
        if (i == subida - 1)
          for (double x : {38.0, 82.0}) {
            Elipse(cr, x, 44, 5, 5);
            Rellenar(cr, {255, 220, 60}, 1.5);
          }
      } else if (i == subida) {
        // Breaking: cracked and splintering.
        postes();
        tablero(56, 12, 108);
        Grieta(cr, {{60, 22}, {54, 36}, {64, 48}, {56, 62}, {62, 76}}, {40, 30, 30}, 2.5);
        Grieta(cr, {{30, 24}, {36, 40}, {28, 56}}, {40, 30, 30}, 2);
        // Four splinters fly above the board, alternating stripe colours and turning 0.8 rad more
        // each.
        for (int j = 0; j < 4; ++j) {
          cairo_save(cr);
          cairo_translate(cr, 18 + j * 28, 14 + (j % 2) * 6);
          cairo_rotate(cr, j * 0.8);
          cairo_rectangle(cr, -6, -2, 12, 4);
          Rellenar(cr, j % 2 == 0 ? p.a : p.b, 1.5);
          cairo_restore(cr);
        }
      } else {
        // Broken: boards lying on the road.
        postes();
        // Four boards lie on the road between the posts, slightly turned, with dust.
        for (int j = 0; j < 4; ++j) {
          cairo_save(cr);
          cairo_translate(cr, 26 + j * 22, 70 - (j % 2) * 4);
          cairo_rotate(cr, (j - 1.5) * 0.25);
          cairo_rectangle(cr, -11, -4, 22, 8);
          Rellenar(cr, j % 2 == 0 ? p.a : p.b, 1.5);
          cairo_restore(cr);
        }
        Polvo(cr, 40, 66, 6, {220, 210, 196});
        Polvo(cr, 84, 68, 5, {220, 210, 196});
      }
    });
  }
}

// --- 22 falling block ----------------------------------------------------------------------------------------
void BloquesCayendo(TListaEnemigos& lista) {
  const Color colores[4] = {{142, 142, 158}, {204, 172, 122}, {112, 142, 182}, {122, 142, 100}};
  for (int v = 0; v < 4; ++v) {
    const Color c = colores[v];
    lista.Agregar(Nombre(22, v), DisposicionEnemigo(22), [&, c](cairo_t* cr, int i) {
      const int fila = i / 2, k = i % 2;
      // Draws a block face at (x, y, w, h) with the same bevel as Bloque, four rivets inset 9,
      // eyes at 42% of the height and teeth at 68%. aplastado swaps open eyes for shut ones.
      auto cara = [&](double x, double y, double w, double h, bool aplastado) {
        Redondeado(cr, x, y, w, h, 6);
        Rellenar(cr, c, 2.5);
        cairo_save(cr);
        Redondeado(cr, x, y, w, h, 6);
        cairo_clip(cr);
        cairo_rectangle(cr, x, y, w, 5);
        cairo_rectangle(cr, x, y, 5, h);
        Plano(cr, Aclarar(c, 0.35));
        cairo_rectangle(cr, x, y + h - 5, w, 5);
        cairo_rectangle(cr, x + w - 5, y, 5, h);
        Plano(cr, Oscurecer(c, 0.25));
        cairo_restore(cr);
        for (const auto& q : {std::pair{x + 9, y + 9}, {x + w - 9, y + 9}, {x + 9, y + h - 9}, {x + w - 9, y + h - 9}}) {
          Elipse(cr, q.first, q.second, 2.5, 2.5);
          Rellenar(cr, Aclarar(c, 0.2), 1.2, 0.45);
        }
        const double cx = x + w / 2, oy = y + h * 0.42;
        const Color oscuro = Oscurecer(c, 0.65);
        if (aplastado) {
          // Squeezed-shut eyes: "> <".
          for (int lado = -1; lado <= 1; lado += 2) {
            // Each mark points towards the centre: the left eye draws ">" and the right draws "<".
            const double ex = cx + lado * 12;
            cairo_move_to(cr, ex + lado * 5, oy - 5);
            cairo_line_to(cr, ex - lado * 4, oy);
            cairo_line_to(cr, ex + lado * 5, oy + 5);
            Trazar(cr, oscuro, 2.5);
          }
        } else {
          Ojo(cr, cx - 11, oy, 6, 0, 0.5);
          Ojo(cr, cx + 11, oy, 6, 0, 0.5);
          Ceja(cr, cx - 11, oy, 6, -1, oscuro);
          Ceja(cr, cx + 11, oy, 6, 1, oscuro);
        }
        // Gritted teeth.
        Redondeado(cr, cx - 11, y + h * 0.68, 22, 8, 2);
        Rellenar(cr, Blanco, 2, 0.7);
        cairo_move_to(cr, cx, y + h * 0.68);
        cairo_line_to(cr, cx, y + h * 0.68 + 8);
        cairo_move_to(cr, cx - 5.5, y + h * 0.68);
        cairo_line_to(cr, cx - 5.5, y + h * 0.68 + 8);
        cairo_move_to(cr, cx + 5.5, y + h * 0.68);
        cairo_line_to(cr, cx + 5.5, y + h * 0.68 + 8);
        Trazar(cr, {120, 120, 130}, 1);
      };
      // Row 0 is falling, with three speed lines shifted 6 in its second frame. Row 1 is landed,
      // with a wider, shorter face and dust puffs that are larger in its first frame.
      if (fila == 0) {
        // Falling, with speed lines above.
        for (int j = 0; j < 3; ++j) {
          const double x = 18 + j * 18 + (k == 0 ? 0 : 6);
          cairo_move_to(cr, x, 2 + (j % 2) * 3);
          cairo_line_to(cr, x, 11);
          Trazar(cr, Aclarar(c, 0.55), 2.5);
        }
        cara(8, 14, 56, 55, false);
      } else {
        // Both faces end at about the same floor (69 and 70), so the squash reads as landing on
        // the ground.
        cara(5, 26, 62, 44, true);
        const double r = k == 0 ? 8 : 5.5;
        Polvo(cr, 10, 64, r, {226, 216, 200});
        Polvo(cr, 62, 64, r, {226, 216, 200});
      }
    });
  }
}

// --- 23 surprise block ------------------------------------------------------------------------------------------
void IconoSorpresa(cairo_t* cr, int contenido, int k) {
  // contenido is the block state (2..7) from BloquesSorpresa; any other value draws nothing. The
  // second frame lifts the icon by 1.5.
  const double bote = k == 0 ? 0 : -1.5;
  switch (contenido) {
    case 2: {  // 1000 points
      // A ringed coin with a star, and "1000" beneath it.
      Elipse(cr, 28, 21 + bote, 12, 12);
      Rellenar(cr, {250, 200, 50}, 2, 0.45);
      Elipse(cr, 28, 21 + bote, 8, 8);
      Fuente(cr, {200, 140, 30});
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
      Estrella(cr, 28, 21.5 + bote, 5.5, 2.4, 5);
      Plano(cr, {255, 244, 180});
      Texto(cr, "1000", 28, 47, 12, {255, 236, 110}, {120, 70, 20});
      break;
    }
    case 3: {  // clears the enemies around
      // An eight-point burst with a white centre; the outer star turns 0.2 rad in the second
      // frame.
      Estrella(cr, 28, 28 + bote, 20, 9, 8, k * 0.2);
      Rellenar(cr, {150, 220, 255}, 2, 0.45);
      Estrella(cr, 28, 28 + bote, 10, 5, 8, 0.2);
      Plano(cr, {255, 255, 255});
      break;
    }
    case 4: {  // immunity: a shield with a star
      cairo_move_to(cr, 28, 10 + bote);
      cairo_curve_to(cr, 34, 13 + bote, 40, 13 + bote, 43, 12 + bote);
      cairo_curve_to(cr, 44, 30 + bote, 38, 40 + bote, 28, 46 + bote);
      cairo_curve_to(cr, 18, 40 + bote, 12, 30 + bote, 13, 12 + bote);
      cairo_curve_to(cr, 16, 13 + bote, 22, 13 + bote, 28, 10 + bote);
      cairo_close_path(cr);
      Rellenar(cr, {252, 212, 60}, 2, 0.45);
      Estrella(cr, 28, 27 + bote, 9, 4, 5);
      Plano(cr, {255, 250, 220});
      break;
    }
    case 5: {  // an extra life: the frelkin itself
      cairo_save(cr);
      // The player figure is scaled to 0.42 at (8, 7), with a green "+1" to its right.
      cairo_translate(cr, 8, 7 + bote);
      cairo_scale(cr, 0.42, 0.42);
      DibujarFrelkin(cr, PaletaJugador(1), TPoseFrelkin{0.3, 0.8, 0.0, true}, 2.0);
      cairo_restore(cr);
      Texto(cr, "+1", 43, 20, 11, {120, 230, 110}, {30, 90, 30});
      break;
    }
    case 6: {  // a trap: a slippery peel
      const Color piel{250, 222, 70};
      // The flaps hang open around the pale fruit.
      for (int lado = -1; lado <= 1; lado += 2) {
        cairo_move_to(cr, 28 + lado * 3, 19 + bote);
        cairo_curve_to(cr, 28 + lado * 10, 22 + bote, 28 + lado * 16, 30 + bote, 28 + lado * 17, 43 + bote);
        cairo_curve_to(cr, 28 + lado * 12, 38 + bote, 28 + lado * 7, 32 + bote, 28 + lado * 1, 30 + bote);
        cairo_close_path(cr);
        Rellenar(cr, piel, 2, 0.45);
        Elipse(cr, 28 + lado * 17, 43 + bote, 2.2, 2.2);
        Plano(cr, {110, 80, 40});
      }
      Elipse(cr, 28, 28 + bote, 6, 9);
      Rellenar(cr, {255, 246, 206}, 2, 0.3);
      cairo_move_to(cr, 25, 24 + bote);
      cairo_curve_to(cr, 24, 34 + bote, 28, 40 + bote, 28, 46 + bote);
      cairo_curve_to(cr, 28, 40 + bote, 32, 34 + bote, 31, 24 + bote);
      cairo_close_path(cr);
      Rellenar(cr, piel, 2, 0.45);
      Redondeado(cr, 26, 11 + bote, 4, 9, 1.5);
      Rellenar(cr, {130, 96, 50}, 1.5, 0.4);
      break;
    }
    case 7: {  // a shortcut: up and ahead
      // Two chevrons stacked 12 apart point upwards.
      for (int j = 0; j < 2; ++j) {
        const double y = 30 - j * 12 + bote;
        Poligono(cr, {{12, y + 10}, {28, y - 6}, {44, y + 10}, {44, y + 18}, {28, y + 2}, {12, y + 18}});
        Rellenar(cr, {90, 210, 100}, 2, 0.45);
      }
      break;
    }
    default:
      break;
  }
}

void BloquesSorpresa(TListaEnemigos& lista) {
  const Color colores[4] = {{244, 178, 40}, {80, 150, 232}, {90, 190, 92}, {224, 84, 62}};
  for (int v = 0; v < 4; ++v) {
    const Color c = colores[v];
    lista.Agregar(Nombre(23, v), DisposicionEnemigo(23), [&, c](cairo_t* cr, int i) {
      const int fila = i / 2, k = i % 2;
      const int estado = fila + 1;  // 1 plain, 2..7 contents, 8 empty, 9 hidden
      if (estado == 9) {
        // Hidden: only a faint twinkle gives it away.
        if (k == 0) Destello(cr, 16, 16, 4, {236, 236, 246});
        else Destello(cr, 40, 38, 3, {236, 236, 246});
        // The hidden block draws no body, so only the twinkle's pixels are coloured.
        return;
      }
      // The empty block (state 8) swaps the variant colour for brown; every other drawn state uses
      // the variant colour.
      const Color borde = estado == 8 ? Color{150, 124, 96} : c;
      // The same bevel scheme as the breakable and falling blocks, clipped to the rounded face.
      Redondeado(cr, 4, 4, 48, 48, 7);
      Rellenar(cr, borde, 2.5);
      cairo_save(cr);
      Redondeado(cr, 4, 4, 48, 48, 7);
      cairo_clip(cr);
      cairo_rectangle(cr, 4, 4, 48, 4);
      cairo_rectangle(cr, 4, 4, 4, 48);
      Plano(cr, Aclarar(borde, 0.4));
      cairo_rectangle(cr, 4, 48, 48, 4);
      cairo_rectangle(cr, 48, 4, 4, 48);
      Plano(cr, Oscurecer(borde, 0.25));
      cairo_restore(cr);
      // Four rivets in the corners, darkened from the border colour.
      for (const auto& q : {std::pair{10.0, 10.0}, {46.0, 10.0}, {10.0, 46.0}, {46.0, 46.0}}) {
        Elipse(cr, q.first, q.second, 2, 2);
        Plano(cr, Oscurecer(borde, 0.4));
      }
      if (estado == 1) {
        // The "?" rises 1 in the second frame, which also shows a twinkle.
        Texto(cr, "?", 28, 43 - k, 34, Blanco, Oscurecer(c, 0.55));
        if (k == 1) Destello(cr, 42, 16, 5, Blanco);
      } else if (estado >= 2 && estado <= 7) {
        // Content states show a pale window inset 5 behind their icon.
        Redondeado(cr, 9, 9, 38, 38, 5);
        Plano(cr, Aclarar(c, 0.82));
        IconoSorpresa(cr, estado, k);
      }
    });
  }
}

}  // namespace

// Calls run in kind order from 1 to 23. Each builder calls Agregar once per variant A to D, 92
// pictures in all. Kinds 06 and 18 are built separately although they share palettes.
void DibujarCriaturas(TListaEnemigos& lista) {
  Peces(lista);
  Corazones(lista);
  Corredores(lista);
  Rocas(lista);
  Proyectiles(lista);
  Erizos(lista);
  BolasFuego(lista);
  Anemonas(lista);
  BloquesRompibles(lista);
  Murcielagos(lista);
  Balas(lista);
  Zumbadores(lista);
  Calamares(lista);
  Tintas(lista);
  BloquesInvisibles(lista);
  Nubes(lista);
  Rayos(lista);
  ErizosRodantes(lista);
  Bombas(lista);
  Albatros(lista);
  Barreras(lista);
  BloquesCayendo(lista);
  BloquesSorpresa(lista);
}

}  // namespace enemigos
