// The frelkin of the player pictures, seen from behind or from the front.
#include "tools/contenido/Jugadores.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace lienzo;

namespace jugadores {

namespace {

struct Punto {
  double x, y;
};

constexpr double Borde = 2.0;  // outline width, pixels

// Tones from one base colour: Sombra is 20% toward black for shaded rims, Luz 38% toward white for
// highlights, and Linea halfway to black for outlines.
Color Sombra(Color c) { return Oscurecer(c, 0.2); }
Color Luz(Color c) { return Aclarar(c, 0.38); }
Color Linea(Color c) { return Oscurecer(c, 0.5); }

// Adds the ellipse as a separate sub-path, unpainted, tilted by giro radians; the scaling is
// undone by restore, so later strokes are not stretched by rx and ry.
void Elipse(cairo_t* cr, double cx, double cy, double rx, double ry, double giro = 0.0) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, giro);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

// Fills the current path flat and outlines it.
void Plano(cairo_t* cr, Color c, double oscuro = 0.5) {
  Fuente(cr, c);
  // oscuro sets how dark the outline is; 0.5 matches Linea.
  cairo_fill_preserve(cr);
  Fuente(cr, Oscurecer(c, oscuro));
  cairo_set_line_width(cr, Borde);
  cairo_stroke(cr);
}

// Fills the current path with a shadow tone on its lower right rim (the light
// comes from the top left) and outlines it.
void Sombreado(cairo_t* cr, Color c, double dx = -2.0, double dy = -2.5) {
  // The path is copied because it is needed three times. The shape is filled in the shadow tone
  // and clipped to itself, then the path shifted by (dx, dy) is filled in the base colour, so only
  // a lower-right crescent stays dark: 2 px on the right and 2.5 px below with the defaults.
  cairo_path_t* camino = cairo_copy_path(cr);
  cairo_save(cr);
  Fuente(cr, Sombra(c));
  cairo_fill_preserve(cr);
  cairo_clip(cr);
  cairo_translate(cr, dx, dy);
  cairo_append_path(cr, camino);
  Fuente(cr, c);
  cairo_fill(cr);
  cairo_restore(cr);
  // Clip and shift are gone after restore, so the outline lands on the true shape; the path is
  // used up on return.
  cairo_new_path(cr);
  cairo_append_path(cr, camino);
  Fuente(cr, Linea(c));
  cairo_set_line_width(cr, Borde);
  cairo_stroke(cr);
  cairo_path_destroy(camino);
}

// A highlight spot, kept inside the last shape by the caller's clip.
void Brillo(cairo_t* cr, Color c, double cx, double cy, double rx, double ry, double giro = -0.5) {
  Elipse(cr, cx, cy, rx, ry, giro);
  Fuente(cr, Luz(c));
  cairo_fill(cr);
}

// A limb: a rounded stroke with its outline.
void Miembro(cairo_t* cr, Punto a, Punto b, double ancho, Color c) {
  // The first pass is 3 px wider in the outline tone and the second is the limb width in the base
  // colour, leaving a 1.5 px rim on each side; the round cap stays set afterwards.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int pasada = 0; pasada < 2; ++pasada) {
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    Fuente(cr, pasada == 0 ? Linea(c) : c);
    cairo_set_line_width(cr, pasada == 0 ? ancho + 2 * Borde * 0.75 : ancho);
    cairo_stroke(cr);
  }
}

// Quadratic curve with control point b: t = 0 gives a, t = 1 gives c, t = 0.5 gives (a + 2b + c) /
// 4.
Punto Bezier(Punto a, Punto b, Punto c, double t) {
  const double u = 1 - t;
  return {u * u * a.x + 2 * u * t * b.x + t * t * c.x, u * u * a.y + 2 * u * t * b.y + t * t * c.y};
}

// A tapering band along a centre line, as a closed path; a rounded tip when
// `redonda`, else a notched one (a scarf end).
void Cinta(cairo_t* cr, const std::vector<Punto>& eje, double anchoInicio, double anchoFin, bool redonda) {
  // eje needs at least two points for eje[n - 2] and the division by n - 1; the path is left for
  // the caller to paint.
  const size_t n = eje.size();
  std::vector<Punto> izq(n), der(n);
  for (size_t i = 0; i < n; ++i) {
    // The tangent comes from the two neighbours, one-sided at the clamped ends; the 1e-6 floor
    // avoids dividing by zero on repeated points.
    const Punto a = eje[i == 0 ? 0 : i - 1], b = eje[i + 1 < n ? i + 1 : n - 1];
    double tx = b.x - a.x, ty = b.y - a.y;
    const double l = std::max(1e-6, std::hypot(tx, ty));
    tx /= l;
    ty /= l;
    // Width varies linearly with the index and is halved per side: Cola's 17 points from 12.5 to
    // 6.5 give point 8 a half-width of (12.5 - 6 * 8 / 16) / 2 = 4.75.
    const double w = (anchoInicio + (anchoFin - anchoInicio) * double(i) / double(n - 1)) / 2;
    izq[i] = {eje[i].x - ty * w, eje[i].y + tx * w};
    der[i] = {eje[i].x + ty * w, eje[i].y - tx * w};
  }
  cairo_new_sub_path(cr);
  cairo_move_to(cr, izq[0].x, izq[0].y);
  for (const Punto& p : izq) cairo_line_to(cr, p.x, p.y);
  const Punto fin = eje.back(), previo = eje[n - 2];
  const double ang = std::atan2(fin.y - previo.y, fin.x - previo.x);
  // The round end's radius equals the last half-width, so the arc runs from the left edge forward
  // through ang to the right edge; the notched end instead goes to one point set 0.6 of the end
  // width back along the centre line.
  if (redonda) {
    cairo_arc_negative(cr, fin.x, fin.y, anchoFin / 2, ang + M_PI / 2, ang - M_PI / 2);
  } else {
    // A notch in the end.
    cairo_line_to(cr, fin.x - std::cos(ang) * anchoFin * 0.6, fin.y - std::sin(ang) * anchoFin * 0.6);
  }
  // The right side is walked backwards so the outline goes round the band; close_path returns to
  // izq[0].
  for (size_t i = n; i-- > 0;) cairo_line_to(cr, der[i].x, der[i].y);
  cairo_close_path(cr);
}

// One scarf end from the knot: `dir` is the direction it trails to, `arriba`
// lifts it (wind from below).
void ExtremoBufanda(cairo_t* cr, Punto nudo, double largo, double dirX, double dirY, double fase, double arriba,
                    double ancho, Color c) {
  // The wave sin(fase + 4.2t) * 3.4t grows from 0 at the knot to at most 3.4 px at the tip, across
  // the direction; arriba lifts the tip by 15t², which is 15 px at arriba = 1. The direction is
  // not normalised, so its length scales the reach.
  std::vector<Punto> eje;
  const int n = 12;
  for (int i = 0; i <= n; ++i) {
    const double t = double(i) / n;
    const double onda = std::sin(fase + t * 4.2) * 3.4 * t;
    eje.push_back({nudo.x + dirX * largo * t - dirY * onda, nudo.y + dirY * largo * t + dirX * onda - arriba * 15 * t * t});
  }
  Cinta(cr, eje, ancho, ancho * 0.7, false);
  Plano(cr, c);
}

// The tail: thick at the body, tapering to a round tip.
void Cola(cairo_t* cr, Punto base, Punto control, Punto punta, Color c) {
  std::vector<Punto> eje;
  for (int i = 0; i <= 16; ++i) eje.push_back(Bezier(base, control, punta, i / 16.0));
  Cinta(cr, eje, 12.5, 6.5, true);
  Sombreado(cr, c, -1.5, -2.0);
  // A lighter stripe along its top.
  cairo_save(cr);
  // Samples 3 to 13 keep the stripe off both ends, shifted toward the top-left light; save/restore
  // return the cap, width and source.
  std::vector<Punto> brillo;
  for (int i = 3; i <= 13; ++i) {
    Punto p = Bezier(base, control, punta, i / 16.0);
    brillo.push_back({p.x - 1.4, p.y - 1.6});
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, brillo[0].x, brillo[0].y);
  for (const Punto& p : brillo) cairo_line_to(cr, p.x, p.y);
  Fuente(cr, Luz(c));
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// A foot: from behind, the heel when planted and the sole when lifted; from
// the front, the toes.
void Pie(cairo_t* cr, const TPaletaFrelkin& p, Punto c, double elevado, bool deFrente) {
  // 6 px of lift counts as fully raised. Under t = 0.35 (2.1 px), or from the front, the planted
  // ellipse is drawn and the function returns; otherwise the sole deepens with t, reaching 4.8 px
  // high at t = 1.
  const double t = std::clamp(elevado / 6.0, 0.0, 1.0);
  if (deFrente || t < 0.35) {
    Elipse(cr, c.x, c.y, 6.4, 3.4);
    Sombreado(cr, p.pelaje, -1.0, -1.2);
    if (deFrente) {
      Fuente(cr, Linea(p.pelaje));
      cairo_set_line_width(cr, 1.1);
      for (int i = -1; i <= 1; i += 2) {
        cairo_move_to(cr, c.x + i * 2.2, c.y + 0.2);
        cairo_line_to(cr, c.x + i * 2.2, c.y + 3.0);
      }
      cairo_stroke(cr);
    }
    return;
  }
  // The sole with its pads.
  Elipse(cr, c.x, c.y, 5.6, 3.6 + 1.2 * t);
  Plano(cr, p.pelaje);
  Elipse(cr, c.x, c.y + 0.8, 3.4, 2.2 + 0.6 * t);
  const Color almohadilla = Mezclar(p.vientre, {120, 70, 80}, 0.45);
  Fuente(cr, almohadilla);
  cairo_fill(cr);
  // Toe pads sit at -2.4, 0 and 2.4 px, the outer ones 0.6 px lower, and the row rises by 0.6t as
  // the foot lifts.
  for (int i = -1; i <= 1; ++i) {
    Elipse(cr, c.x + i * 2.4, c.y - 2.4 - 0.6 * t + std::abs(i) * 0.6, 1.0, 0.9);
    Fuente(cr, almohadilla);
    cairo_fill(cr);
  }
}

// Drawn before the head in cabezaDe, so the head covers their base; the centres sit 16.5 px to
// each side of the head centre and 15.5 px above it.
void Orejas(cairo_t* cr, const TPaletaFrelkin& p, Punto cabeza, bool deFrente) {
  for (int lado = -1; lado <= 1; lado += 2) {
    const double x = cabeza.x + lado * 16.5, y = cabeza.y - 15.5;
    Elipse(cr, x, y, 6.6, 6.3);
    Sombreado(cr, p.pelaje, -1.0, -1.2);
    Elipse(cr, x + lado * 0.3, y + 0.4, 3.3, 3.1);
    Fuente(cr, deFrente ? Mezclar(Oscurecer(p.pelaje, 0.35), {200, 100, 120}, 0.3) : Sombra(p.pelaje));
    cairo_fill(cr);
  }
}

// Two whiskers per side start 19 px out and are stroked together at the end.
void Bigotes(cairo_t* cr, const TPaletaFrelkin& p, Punto cabeza, double largo) {
  Fuente(cr, Oscurecer(p.pelaje, 0.55));
  cairo_set_line_width(cr, 1.3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int lado = -1; lado <= 1; lado += 2) {
    const double x = cabeza.x + lado * 19.0, y = cabeza.y + 8.5;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + lado * largo, y - 2.5);
    cairo_move_to(cr, x, y + 2.5);
    cairo_line_to(cr, x + lado * largo, y + 3.5);
  }
  cairo_stroke(cr);
}

// Front view only. Cheeks, muzzle, eyes, nose and mouth are painted in that order, each over the
// last.
void Cara(cairo_t* cr, const TPaletaFrelkin& p, Punto c, const TPoseFigura& pose) {
  const Color tinta{34, 26, 40};
  // Cheeks.
  for (int lado = -1; lado <= 1; lado += 2) {
    Elipse(cr, c.x + lado * 13.5, c.y + 8.0, 3.6, 2.3);
    Fuente(cr, Mezclar(p.pelaje, {255, 110, 130}, 0.55));
    cairo_fill(cr);
  }
  // Muzzle.
  Elipse(cr, c.x, c.y + 9.5, 10.5, 7.2);
  Plano(cr, p.vientre, 0.42);
  // Eyes.
  for (int lado = -1; lado <= 1; lado += 2) {
    const double x = c.x + lado * 8.6, y = c.y - 2.5;
    // Asombrados gets a small centred pupil of radius 1.9 and no catchlight; Abiertos gets a 3.5
    // pupil shifted down and right, plus a catchlight. A value not listed draws no eye.
    switch (pose.ojos) {
      case TPoseFigura::Abiertos:
      case TPoseFigura::Asombrados: {
        const bool asombro = pose.ojos == TPoseFigura::Asombrados;
        Elipse(cr, x, y, 5.4, 6.8);
        Plano(cr, {255, 255, 255}, 0.72);
        const double rp = asombro ? 1.9 : 3.5;
        Elipse(cr, x + (asombro ? 0 : 0.8), y + (asombro ? 0 : 1.0), rp, rp * 1.35);
        Fuente(cr, tinta);
        cairo_fill(cr);
        if (!asombro) {
          Elipse(cr, x + 1.9, y - 1.2, 1.5, 1.7);
          Fuente(cr, {255, 255, 255});
          cairo_fill(cr);
        }
        break;
      }
      case TPoseFigura::Felices:
        cairo_move_to(cr, x - 4.5, y + 1.5);
        cairo_curve_to(cr, x - 2.5, y - 4.0, x + 2.5, y - 4.0, x + 4.5, y + 1.5);
        Fuente(cr, tinta);
        cairo_set_line_width(cr, 2.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        break;
      case TPoseFigura::Cruzados:
        cairo_move_to(cr, x - 3.5, y - 3.5);
        cairo_line_to(cr, x + 3.5, y + 3.5);
        cairo_move_to(cr, x + 3.5, y - 3.5);
        cairo_line_to(cr, x - 3.5, y + 3.5);
        Fuente(cr, tinta);
        cairo_set_line_width(cr, 2.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        break;
    }
  }
  // Nose.
  Elipse(cr, c.x, c.y + 5.6, 3.6, 2.5);
  Plano(cr, {60, 36, 40}, 0.4);
  Elipse(cr, c.x - 1.0, c.y + 4.9, 1.2, 0.8);
  Fuente(cr, {200, 170, 175});
  cairo_fill(cr);
  // Mouth.
  Fuente(cr, {70, 40, 40});
  cairo_set_line_width(cr, 1.5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  const double bx = c.x, by = c.y + 10.5;
  // The stroked mouths use the colour and width set above; a value not listed draws no mouth.
  switch (pose.boca) {
    case TPoseFigura::Sonrisa:
      cairo_move_to(cr, bx - 5, by - 0.5);
      cairo_curve_to(cr, bx - 3, by + 3, bx - 0.5, by + 2.5, bx, by);
      cairo_curve_to(cr, bx + 0.5, by + 2.5, bx + 3, by + 3, bx + 5, by - 0.5);
      cairo_stroke(cr);
      break;
    case TPoseFigura::Abierta:
      Elipse(cr, bx, by + 1.8, 2.8, 3.2);
      Plano(cr, {90, 30, 44}, 0.4);
      break;
    case TPoseFigura::Risa:
      cairo_move_to(cr, bx - 5.5, by - 0.5);
      cairo_curve_to(cr, bx - 4, by + 6.5, bx + 4, by + 6.5, bx + 5.5, by - 0.5);
      cairo_close_path(cr);
      Plano(cr, {110, 34, 50}, 0.4);
      Elipse(cr, bx, by + 3.6, 2.6, 1.4);
      Fuente(cr, {240, 120, 140});
      cairo_fill(cr);
      break;
    case TPoseFigura::Lengua:
      cairo_move_to(cr, bx - 4.5, by + 0.5);
      cairo_line_to(cr, bx + 4.5, by + 0.5);
      cairo_stroke(cr);
      Elipse(cr, bx + 1.5, by + 3.2, 2.2, 2.8);
      Plano(cr, {240, 120, 140}, 0.4);
      break;
  }
}

}  // namespace

// Draws one figure in the frame's coordinates. pose.corte keeps only what lies above y = corte,
// inside x from -200 to 280, and is taken before the pose transform; a value of 1000 or more
// leaves the figure whole.
void DibujarFigura(cairo_t* cr, const TPaletaFrelkin& p, const TPoseFigura& pose) {
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (pose.corte < 1000) {
    cairo_rectangle(cr, -200, -200, 480, pose.corte + 200);
    cairo_clip(cr);
  }
  const double ejeX = AnchoCuadro / 2.0, suelo = LineaPies + 1.0;
  // The figure is shifted by x and lowered by bajar, then rotated by giro about the ground point
  // under the axis, so it tilts around its feet.
  cairo_translate(cr, ejeX + pose.x, suelo + pose.bajar);
  cairo_rotate(cr, pose.giro);
  cairo_translate(cr, -ejeX, -suelo);

  const double a = pose.alto;
  const bool frente = pose.deFrente;
  // alto raises the hips, body and head by that many px while the feet stay on the ground, so the
  // legs stretch.
  const Punto cabeza{ejeX, 27.0 - a}, cuerpo{ejeX, 59.5 - a};
  const Color pelajeLejos = Oscurecer(p.pelaje, 0.08);

  // The sign of s picks the side, and |s| clamped to 0.3..1 sets the reach. From behind, s = 0.1
  // gives m = 0.3, which pulls the tip to 8.7 px from the axis and 5.6 px lower.
  auto colaDe = [&](double s) {
    const double lado = s < 0 ? -1.0 : 1.0, m = std::clamp(std::abs(s), 0.3, 1.0);
    if (frente) {
      Cola(cr, {ejeX + 6 * lado, 71 - a}, {ejeX + 28 * lado, 80 - a * 0.5}, {ejeX + (28 + 3 * m) * lado, 60 - a}, pelajeLejos);
    } else {
      Cola(cr, {ejeX + 5 * lado, 67 - a}, {ejeX + 21 * m * lado, suelo + 1 - a * 0.3},
           {ejeX + 29 * m * lado, 62 - a * 0.6 + 8 * (1 - m)}, pelajeLejos);
    }
  };
  // From behind, a foot kicked up is nearer than the body; one on the ground
  // is further.
  auto piernas = [&](bool alzadas) {
    for (int i = 0; i < 2; ++i) {
      // From behind, feet lifted more than 3 px are drawn only in the later pass; from the front,
      // each call draws both legs.
      if (!frente && (pose.pie[i] > 3) != alzadas) continue;
      const int lado = i == 0 ? -1 : 1;
      const Punto cadera{ejeX + lado * 8.0, 69.0 - a};
      // The limb stops 1.5 px above the foot centre, so the foot covers the joint.
      const Punto pie{ejeX + lado * 9.0 + pose.pieX[i], suelo - 3.4 - pose.pie[i]};
      Miembro(cr, cadera, {pie.x, pie.y - 1.5}, 9.0, p.pelaje);
      Pie(cr, p, pie, pose.pie[i], frente);
    }
  };
  // Arms: the lowered ones go under the scarf and head, the raised ones over.
  auto brazos = [&](bool alzados) {
    for (int i = 0; i < 2; ++i) {
      // Arms over 1.7 rad go in the later pass. The angle runs from straight down: 0 hangs, pi/2
      // points out sideways, and pi points straight up, putting the hand at shoulder.y - 12.5 *
      // largoBrazo.
      if ((pose.brazo[i] > 1.7) != alzados) continue;
      const int lado = i == 0 ? -1 : 1;
      const Punto hombro{ejeX + lado * 14.0, 51.5 - a};
      const double l = 12.5 * pose.largoBrazo[i], ang = pose.brazo[i];
      const Punto mano{hombro.x + lado * std::sin(ang) * l, hombro.y + std::cos(ang) * l};
      Miembro(cr, hombro, mano, 7.0, p.pelaje);
      Elipse(cr, mano.x, mano.y, 3.9, 3.7);
      Plano(cr, frente ? p.pelaje : Oscurecer(p.pelaje, 0.04));
    }
  };
  auto cuerpoDe = [&]() {
    // The outline is drawn first, then a clip 1 px inside it keeps the belly or highlight from
    // covering the outline.
    Elipse(cr, cuerpo.x, cuerpo.y, 17.5, 15.0);
    Sombreado(cr, p.pelaje);
    cairo_save(cr);
    Elipse(cr, cuerpo.x, cuerpo.y, 16.5, 14.0);
    cairo_clip(cr);
    if (frente) {
      Elipse(cr, cuerpo.x, cuerpo.y + 2.5, 11.0, 11.5);
      Fuente(cr, p.vientre);
      cairo_fill(cr);
    } else {
      Brillo(cr, p.pelaje, cuerpo.x - 8, cuerpo.y - 7, 6.0, 3.2);
    }
    cairo_restore(cr);
  };
  auto cabezaDe = [&]() {
    Orejas(cr, p, cabeza, frente);
    Elipse(cr, cabeza.x, cabeza.y, 21.5, 19.5);
    Sombreado(cr, p.pelaje, -2.5, -3.0);
    cairo_save(cr);
    // The head is clipped the same way as the body; the whiskers come after restore so they reach
    // past the head.
    Elipse(cr, cabeza.x, cabeza.y, 20.5, 18.5);
    cairo_clip(cr);
    Brillo(cr, p.pelaje, cabeza.x - 9, cabeza.y - 10, 8.0, 4.2);
    if (!frente) {
      // The lighter fur of the cheeks shows on both sides of the nape.
      for (int lado = -1; lado <= 1; lado += 2) {
        Elipse(cr, cabeza.x + lado * 20.0, cabeza.y + 12.0, 4.0, 5.0);
        Fuente(cr, Mezclar(p.pelaje, p.vientre, 0.45));
        cairo_fill(cr);
      }
    }
    cairo_restore(cr);
    Bigotes(cr, p, cabeza, frente ? 10.0 : 8.5);
    if (frente) Cara(cr, p, cabeza, pose);
  };
  auto bufanda = [&]() {
    std::vector<Punto> banda;
    for (int i = 0; i <= 12; ++i) {
      const double t = i / 12.0;
      // 13 points across 35 px, sagging 5.5 px at the middle.
      banda.push_back({ejeX - 17.5 + 35 * t, 44.5 - a + 5.5 * std::sin(t * M_PI)});
    }
    Cinta(cr, banda, 7.5, 7.5, true);
    Plano(cr, p.bufanda);
    cairo_move_to(cr, banda[2].x, banda[2].y - 1.2);
    for (size_t i = 3; i <= 10; ++i) cairo_line_to(cr, banda[i].x, banda[i].y - 1.2);
    Fuente(cr, Luz(p.bufanda));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  };
  auto nudo = [&]() {
    const Punto n = frente ? Punto{ejeX - 6, 50.5 - a} : Punto{ejeX - 9, 49.5 - a};
    const Color lejos = Oscurecer(p.bufanda, 0.18);
    if (frente) {
      // The far end, darker and with its wave shifted by 1.4 rad, goes first so the near end
      // covers it; the knot is drawn over both.
      ExtremoBufanda(cr, n, 14, -0.35, 1.0, pose.bufanda + 1.4, pose.bufandaArriba, 6.0, lejos);
      ExtremoBufanda(cr, n, 16, -0.6, 0.85, pose.bufanda, pose.bufandaArriba, 6.5, p.bufanda);
    } else {
      ExtremoBufanda(cr, n, 15, -1.0, 0.55, pose.bufanda + 1.4, pose.bufandaArriba, 6.0, lejos);
      ExtremoBufanda(cr, n, 19, -1.0, 0.15, pose.bufanda, pose.bufandaArriba, 6.5, p.bufanda);
    }
    Elipse(cr, n.x, n.y, 4.3, 4.0);
    Plano(cr, p.bufanda);
  };

  // Drawing runs back to front. From the front, the tail goes behind the legs and body; from
  // behind, the tail lies over the body and the lifted feet over the tail. Lowered arms, scarf,
  // head, raised arms and knot follow in both views.
  if (frente) {
    colaDe(pose.cola);
    piernas(false);
    cuerpoDe();
  } else {
    piernas(false);
    cuerpoDe();
    colaDe(pose.cola);
    piernas(true);
  }
  brazos(false);
  bufanda();
  cabezaDe();
  brazos(true);
  nudo();
  cairo_restore(cr);
}

}  // namespace jugadores
