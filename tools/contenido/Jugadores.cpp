// The eight player pictures, 40 poses each, and the family's entry point.
//
//   0-3   running on the meadow         20-23  stuck in a crack
//   4-7   skating on frost (4, 5, 6:    24/25  tripping, thrown left / right
//         the power-run leans)          26/27  slipping on ice, left / right
//   8-11  swimming on the surface       28     hit          29  lying knocked out
//   12-15 swimming under water,         30/31  idle, front and back
//         floating in space             32-35  dropping into a hole
//   16-19 jumping                       36/37  the winner's cheer; 38/39 waving
#include "tools/contenido/Familias.h"
#include "tools/contenido/Jugadores.h"

#include <cmath>
#include <string>
#include <vector>

using namespace lienzo;

namespace jugadores {

namespace {

void Elipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

void Rellenar(cairo_t* cr, Color c, double oscuro = 0.5, double borde = 2.0) {
  Fuente(cr, c);
  cairo_fill_preserve(cr);
  Fuente(cr, Oscurecer(c, oscuro));
  cairo_set_line_width(cr, borde);
  cairo_stroke(cr);
}

// A four-pointed sparkle.
void Destello(cairo_t* cr, double x, double y, double r, Color c) {
  cairo_move_to(cr, x, y - r);
  cairo_curve_to(cr, x + r * 0.15, y - r * 0.15, x + r * 0.15, y - r * 0.15, x + r, y);
  cairo_curve_to(cr, x + r * 0.15, y + r * 0.15, x + r * 0.15, y + r * 0.15, x, y + r);
  cairo_curve_to(cr, x - r * 0.15, y + r * 0.15, x - r * 0.15, y + r * 0.15, x - r, y);
  cairo_curve_to(cr, x - r * 0.15, y - r * 0.15, x - r * 0.15, y - r * 0.15, x, y - r);
  cairo_close_path(cr);
  Rellenar(cr, c, 0.45, 1.4);
}

// The water ring of a swimmer on the surface, with splashes by the stroke.
void Espuma(cairo_t* cr, int fase) {
  const Color agua{112, 208, 222}, espuma{236, 252, 255};
  Elipse(cr, 40, 75.5, 27, 5.2);
  Rellenar(cr, agua, 0.55);
  // Foam along the ring's far and near edges.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 2.2);
  Fuente(cr, espuma);
  for (int i = 0; i < 7; ++i) {
    const double t = (i + 0.5 * (fase % 2)) / 7.0;
    const double x = 16 + 48 * t;
    cairo_move_to(cr, x - 2.5, 73.2 + 0.8 * std::sin(t * 9 + fase));
    cairo_line_to(cr, x + 2.5, 73.2 + 0.8 * std::sin(t * 9 + fase));
  }
  cairo_stroke(cr);
  // The arm that goes in throws drops up.
  const int lado = fase < 2 ? -1 : 1;
  const double x = 40 + lado * (fase % 2 == 1 ? 20 : 13);
  for (int i = 0; i < 3; ++i) {
    Elipse(cr, x + lado * (i * 3.2 - 2), 68 - i * 3.3 - (fase % 2) * 2, 1.9 - i * 0.3, 2.2 - i * 0.3);
    Rellenar(cr, espuma, 0.5, 1.3);
  }
}

// The dark opening of a crack or a hole the figure stands in.
void Hoyo(cairo_t* cr) {
  Elipse(cr, 40, 76.5, 27, 6.2);
  Fuente(cr, {34, 24, 30});
  cairo_fill(cr);
}
// Its near rim, in front of the figure.
void BordeHoyo(cairo_t* cr) {
  cairo_save(cr);
  cairo_translate(cr, 40, 76.5);
  cairo_scale(cr, 27, 6.2);
  cairo_arc(cr, 0, 0, 1, 0.08, M_PI - 0.08);
  cairo_restore(cr);
  Fuente(cr, {122, 92, 70});
  cairo_set_line_width(cr, 3.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}
// Clip that keeps the figure above the near rim of the opening.
void RecorteHoyo(cairo_t* cr) {
  cairo_rectangle(cr, -10, -100, 100, 176.5);
  cairo_save(cr);
  cairo_translate(cr, 40, 76.5);
  cairo_scale(cr, 27, 6.2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_clip(cr);
}

// Speed arcs trailing a figure thrown towards `lado`.
void LineasDeGolpe(cairo_t* cr, int lado) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int pasada = 0; pasada < 2; ++pasada) {
    Fuente(cr, pasada == 0 ? Color{90, 90, 110} : Color{250, 250, 255});
    cairo_set_line_width(cr, pasada == 0 ? 4.0 : 1.8);
    for (int i = 0; i < 3; ++i) {
      const double x = 40 - lado * (27 + i * 4), y = 24 + i * 11;
      cairo_move_to(cr, x, y);
      cairo_curve_to(cr, x - lado * 3, y + 3, x - lado * 3, y + 6, x, y + 8);
    }
    cairo_stroke(cr);
  }
}

// Ice chips thrown up by a skating or slipping foot.
void Esquirlas(cairo_t* cr, double x, double y, int lado, int n) {
  for (int i = 0; i < n; ++i) {
    const double px = x + lado * (3 + i * 3.5), py = y - 2 - (i % 2) * 4 - i * 1.2, r = 2.2 - i * 0.2;
    cairo_move_to(cr, px, py - r);
    cairo_line_to(cr, px + r, py);
    cairo_line_to(cr, px, py + r);
    cairo_line_to(cr, px - r, py);
    cairo_close_path(cr);
    Rellenar(cr, {226, 244, 255}, 0.5, 1.2);
  }
}

// The burst behind a figure that is hit.
void Estallido(cairo_t* cr) {
  const int puntas = 11;
  for (int i = 0; i <= 2 * puntas; ++i) {
    const double ang = M_PI * i / puntas - M_PI / 2;
    const double r = i % 2 == 0 ? 39 : 24;
    const double x = 40 + std::cos(ang) * r * 1.0, y = 40 + std::sin(ang) * r * 1.0;
    i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  Rellenar(cr, {255, 226, 110}, 0.45);
}

// The run cycle on the ground: step k of 4, planted left foot on step 0.
void Correr(TPoseFigura& f, int k) {
  const int lado = k < 2 ? 1 : -1;          // which foot is off the ground (1: right)
  const int i = lado > 0 ? 1 : 0, o = 1 - i;
  if (k % 2 == 0) {                         // contact: one foot kicked high behind
    f.alto = -1.0;
    f.pie[o] = 0;
    f.pie[i] = 10;
    f.pieX[i] = -lado * 3.0;
    f.brazo[i] = 1.25, f.largoBrazo[i] = 0.6;   // its arm swings forward, up
    f.brazo[o] = 0.45, f.largoBrazo[o] = 1.1;
    f.giro = -lado * 0.035;
  } else {                                  // flight: the kicked foot comes down
    f.alto = 1.5;
    f.pie[i] = 3.5;
    f.pie[o] = 4.5;
    f.pieX[o] = lado * 1.5;
    f.brazo[0] = f.brazo[1] = 0.4;
    f.largoBrazo[0] = f.largoBrazo[1] = 0.8;
  }
  f.cola = 0.85 + 0.15 * std::cos(k * M_PI / 2);
}

}  // namespace

Superficie CuadroJugador(int jugador, int cuadro) {
  const TPaletaFrelkin p = PaletaJugador(jugador);
  Superficie s = NuevaArgb(AnchoCuadro, AltoCuadro);
  Contexto c = Dibujar(s.get());
  cairo_t* cr = c.get();
  TPoseFigura f;
  const int k = cuadro % 4;
  f.bufanda = k * M_PI / 2;

  if (cuadro < 4) {
    Correr(f, k);
    DibujarFigura(cr, p, f);
  } else if (cuadro < 8) {
    // Skating: push left, glide, push right, glide.
    if (k % 2 == 0) {
      const int lado = k == 0 ? -1 : 1;     // the lean
      const int planta = lado < 0 ? 0 : 1, empuja = 1 - planta;
      f.giro = lado * 0.2;
      f.alto = -0.5;
      f.pieX[planta] = lado * 2;
      f.pieX[empuja] = -lado * 10;
      f.pie[empuja] = 4;
      f.brazo[planta] = 0.95;
      f.brazo[empuja] = 1.35;
      f.cola = -lado * 0.95;
      DibujarFigura(cr, p, f);
      Esquirlas(cr, 40 - lado * 22, 80, -lado, 3);
    } else {
      f.alto = k == 1 ? 0.8 : 0.3;
      f.pieX[0] = -1.5, f.pieX[1] = 1.5;
      f.brazo[0] = f.brazo[1] = k == 1 ? 0.6 : 0.45;
      f.largoBrazo[0] = f.largoBrazo[1] = 0.85;
      f.cola = 0.8;
      DibujarFigura(cr, p, f);
    }
  } else if (cuadro < 12) {
    // Crawl on the surface: one arm over the head while the other pulls.
    const int arriba = k < 2 ? 0 : 1, abajo = 1 - arriba;
    f.bajar = 12;
    f.corte = 74;
    f.giro = (arriba == 0 ? -1 : 1) * 0.05;
    if (k % 2 == 0) {
      f.brazo[arriba] = 2.7, f.largoBrazo[arriba] = 1.45;
      f.brazo[abajo] = 0.5, f.largoBrazo[abajo] = 0.6;
    } else {
      f.brazo[arriba] = 1.75, f.largoBrazo[arriba] = 0.95;
      f.brazo[abajo] = 1.15, f.largoBrazo[abajo] = 0.75;
    }
    DibujarFigura(cr, p, f);
    Espuma(cr, k);
  } else if (cuadro < 16) {
    // Floating: breaststroke arms and a flutter kick.
    const double fi = k * M_PI / 2;
    f.alto = 1.0 + 1.2 * std::sin(fi);
    f.pie[0] = 4 + 4 * std::sin(fi);
    f.pie[1] = 4 - 4 * std::sin(fi);
    f.brazo[0] = f.brazo[1] = 1.3 + 0.8 * std::cos(fi);
    f.largoBrazo[0] = f.largoBrazo[1] = 0.95;
    f.bufandaArriba = 0.55;
    f.cola = 0.75 + 0.2 * std::sin(fi);
    DibujarFigura(cr, p, f);
  } else if (cuadro < 20) {
    // Jump: take-off, tuck, spread at the top, reaching down.
    static const struct {
      double alto, pie, pieX, brazo, arriba;
    } salto[4] = {{2, 0, -1.5, 2.35, 0.3}, {3, 9, -2, 2.6, 0.8}, {3, 12, 3.5, 1.95, 1.0}, {2, 4, 1, 2.25, 0.6}};
    const auto& j = salto[k];
    f.alto = j.alto;
    f.pie[0] = f.pie[1] = j.pie;
    f.pieX[0] = -j.pieX, f.pieX[1] = j.pieX;
    f.brazo[0] = f.brazo[1] = j.brazo;
    f.largoBrazo[0] = f.largoBrazo[1] = 1.4;
    f.bufandaArriba = j.arriba;
    f.cola = k == 2 ? 1.0 : 0.7;
    DibujarFigura(cr, p, f);
  } else if (cuadro < 24) {
    // Stuck in a crack up to the chest, waving for help.
    const double fi = k * M_PI / 2;
    f.bajar = 22;
    f.brazo[0] = 2.5 + 0.35 * std::sin(fi);
    f.brazo[1] = 2.5 - 0.35 * std::sin(fi);
    f.largoBrazo[0] = f.largoBrazo[1] = 1.65;
    f.giro = 0.07 * std::sin(fi);
    Hoyo(cr);
    cairo_save(cr);
    RecorteHoyo(cr);
    DibujarFigura(cr, p, f);
    cairo_restore(cr);
    BordeHoyo(cr);
    // A drop of sweat on the moving side.
    const double x = k % 2 == 0 ? 66 : 14;
    cairo_move_to(cr, x, 30 + k);
    cairo_curve_to(cr, x + 3, 35 + k, x + 3, 38 + k, x, 38 + k);
    cairo_curve_to(cr, x - 3, 38 + k, x - 3, 35 + k, x, 30 + k);
    Rellenar(cr, {150, 214, 255}, 0.5, 1.4);
  } else if (cuadro < 26) {
    // Tripped on the meadow, thrown left (24) or right (25).
    const int lado = cuadro == 24 ? -1 : 1;
    const int apoyo = lado < 0 ? 0 : 1, aire = 1 - apoyo;
    f.giro = lado * 0.4;
    f.x = -lado * 12;
    f.pie[aire] = 11;
    f.pieX[aire] = -lado * 4;
    f.brazo[apoyo] = 1.5;
    f.brazo[aire] = 2.3;
    f.cola = -lado * 0.85;
    f.bufandaArriba = 0.5;
    LineasDeGolpe(cr, lado);
    DibujarFigura(cr, p, f);
  } else if (cuadro < 28) {
    // Slipped on ice: the feet fly out away from the fall.
    const int lado = cuadro == 26 ? -1 : 1;
    const int alto = lado < 0 ? 1 : 0;
    f.giro = lado * 0.32;
    f.x = -lado * 6;
    f.alto = 2;
    f.pieX[0] = f.pieX[1] = -lado * 8;
    f.pie[alto] = 13;
    f.pie[1 - alto] = 3;
    f.brazo[0] = 2.5, f.brazo[1] = 2.0;
    if (lado > 0) std::swap(f.brazo[0], f.brazo[1]);
    f.cola = lado * 0.6;
    f.bufandaArriba = 0.7;
    DibujarFigura(cr, p, f);
    Esquirlas(cr, 40 - lado * 16, 80, -lado, 4);
  } else if (cuadro == 28) {
    // Hit: it turns round with a start.
    Estallido(cr);
    f.deFrente = true;
    f.brazo[0] = f.brazo[1] = 2.3;
    f.pie[0] = f.pie[1] = 2;
    f.pieX[0] = -2, f.pieX[1] = 2;
    f.ojos = TPoseFigura::Asombrados;
    f.boca = TPoseFigura::Abierta;
    f.bufandaArriba = 0.6;
    DibujarFigura(cr, p, f);
  } else if (cuadro == 29) {
    // Knocked out, lying on its side.
    f.deFrente = true;
    f.brazo[0] = f.brazo[1] = 1.15;
    f.largoBrazo[0] = f.largoBrazo[1] = 0.85;
    f.pieX[0] = -2, f.pieX[1] = 2;
    f.ojos = TPoseFigura::Cruzados;
    f.boca = TPoseFigura::Lengua;
    f.bufanda = 0.4;
    cairo_save(cr);
    cairo_translate(cr, 40, 57.5);
    cairo_rotate(cr, -M_PI / 2);
    cairo_translate(cr, -40, -42.75);
    DibujarFigura(cr, p, f);
    cairo_restore(cr);
    for (int i = 0; i < 3; ++i) Destello(cr, 14 + i * 9, 22 - (i % 2) * 6, 3.6, {255, 236, 120});
  } else if (cuadro < 32) {
    // Idle, facing the viewer (30) and from behind (31).
    f.deFrente = cuadro == 30;
    f.bufanda = 0.8;
    DibujarFigura(cr, p, f);
  } else if (cuadro < 36) {
    // Dropping into a hole, arms going up.
    static const double bajar[4] = {4, 16, 28, 37}, brazo[4] = {1.3, 2.3, 2.7, 2.85};
    f.bajar = bajar[k];
    f.brazo[0] = f.brazo[1] = brazo[k];
    f.largoBrazo[0] = f.largoBrazo[1] = k == 0 ? 1.0 : k == 1 ? 1.5 : 1.9;
    f.bufandaArriba = 0.3 + 0.2 * k;
    f.alto = k == 0 ? -2 : 0;
    Hoyo(cr);
    cairo_save(cr);
    RecorteHoyo(cr);
    DibujarFigura(cr, p, f);
    cairo_restore(cr);
    BordeHoyo(cr);
  } else if (cuadro < 38) {
    // The winner cheers.
    const bool salto = cuadro == 37;
    f.deFrente = true;
    f.alto = salto ? 3 : -1.5;
    f.pie[0] = f.pie[1] = salto ? 3 : 0;
    f.brazo[0] = f.brazo[1] = salto ? 2.75 : 2.2;
    f.largoBrazo[0] = f.largoBrazo[1] = 1.1;
    f.ojos = TPoseFigura::Felices;
    f.boca = TPoseFigura::Risa;
    f.bufanda = salto ? 1.8 : 0.2;
    f.bufandaArriba = salto ? 0.4 : 0;
    DibujarFigura(cr, p, f);
    const Color oro{255, 226, 96};
    if (salto) {
      Destello(cr, 9, 14, 5, oro);
      Destello(cr, 72, 30, 4, oro);
      Destello(cr, 66, 8, 3, {255, 255, 255});
    } else {
      Destello(cr, 70, 12, 5, oro);
      Destello(cr, 8, 32, 4, oro);
      Destello(cr, 14, 6, 3, {255, 255, 255});
    }
  } else {
    // The other finishers wave.
    f.deFrente = true;
    f.brazo[1] = cuadro == 38 ? 2.5 : 2.95;
    f.brazo[0] = 0.3;
    f.giro = cuadro == 38 ? 0 : 0.03;
    f.bufanda = cuadro == 38 ? 0.5 : 2.0;
    DibujarFigura(cr, p, f);
  }
  c.reset();
  return Umbralizar(s.get());
}

void AgregarJugadores(TPaquete& paquete) {
  for (int j = 1; j <= 8; ++j) {
    std::vector<Superficie> cuadros;
    for (int i = 0; i < CuadrosJugador; ++i) cuadros.push_back(CuadroJugador(j, i));
    paquete.AgregarGrafico("Jugador" + std::to_string(j), cuadros, 8);
  }
}

}  // namespace jugadores

void GenerarJugadores(TPaquete& paquete) {
  jugadores::AgregarJugadores(paquete);
  jugadores::AgregarEfectos(paquete);
  jugadores::AgregarEspacio(paquete);
  jugadores::AgregarAtajo(paquete);
}
