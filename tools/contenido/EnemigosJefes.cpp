// The three bosses (the walker, the stomper and the flyer), the stomper's
// shock wave, the glowing cores players stomp, the laser pictures and the
// enemy shadow.
#include "tools/contenido/Enemigos.h"

#include <algorithm>
#include <cmath>

using namespace lienzo;

namespace enemigos {

namespace {

// a: main colour, b: light parts (belly, face), c: limbs or spikes,
// d: detail, e: the glow of the core and the gem.
struct TPaletaJefe {
  Color a, b, c, d, e;
};

const Color Tinta{40, 30, 50};
const Color Blanco{255, 255, 255};
const Color Humo{176, 172, 180};

// Maps a variant index to the one character of `Variantes` that ends each picture name. The index
// is not checked, so it must stay within that table; every caller here passes 0 to 3.
std::string Letra(int v) { return std::string(1, Variantes[v]); }

// A puff of smoke.
void Bocanada(cairo_t* cr, double cx, double cy, double r, Color c = Humo) {
  // The three overlapping lobes are laid out before a single `Rellenar` call, so they are filled
  // together as one cloud. The lighter highlight sits on the upper-left lobe.
  Elipse(cr, cx, cy, r, r * 0.85);
  Elipse(cr, cx + r * 0.7, cy - r * 0.35, r * 0.65, r * 0.6);
  Elipse(cr, cx - r * 0.65, cy - r * 0.2, r * 0.6, r * 0.55);
  Rellenar(cr, c, 2, 0.3);
  Elipse(cr, cx - r * 0.3, cy - r * 0.35, r * 0.35, r * 0.2, -0.3);
  Plano(cr, Aclarar(c, 0.4));
}

// A glowing gem: rings from the rim to a bright heart.
void Gema(cairo_t* cr, double cx, double cy, double rx, double ry, Color c, bool apagada = false) {
  // A dimmed gem is mixed 75% of the way toward a dark grey. It then returns after the outer ring,
  // so it gets no inner rings and no white glint.
  const Color base = apagada ? Mezclar(c, {70, 70, 80}, 0.75) : c;
  Elipse(cr, cx, cy, rx, ry);
  Rellenar(cr, base, 2, 0.5);
  if (apagada) return;
  Elipse(cr, cx, cy + ry * 0.1, rx * 0.68, ry * 0.68);
  Plano(cr, Aclarar(c, 0.35));
  Elipse(cr, cx, cy + ry * 0.15, rx * 0.38, ry * 0.38);
  Plano(cr, Aclarar(c, 0.75));
  Elipse(cr, cx - rx * 0.4, cy - ry * 0.45, rx * 0.2, ry * 0.14, -0.5);
  Plano(cr, Blanco);
}

// Little stars circling a dazed head.
void Mareo(cairo_t* cr, double cx, double cy, double rx, int k) {
  for (int j = 0; j < 3; ++j) {
    // The three stars sit 120° apart, and each frame k turns the ring by 0.6 rad. The vertical
    // radius is only 0.3 of the horizontal one, so the ring lies flat around the head. For k = 0
    // the angles are 0, 2.09 and 4.19 rad.
    const double a = j * 2 * M_PI / 3 + k * 0.6;
    Estrella(cr, cx + rx * std::cos(a), cy + rx * 0.3 * std::sin(a), 7, 3, 5, a);
    Rellenar(cr, {255, 226, 70}, 1.5, 0.45);
  }
}

// --- boss 1: the walker, a great armoured crab -------------------------------------------------
struct TPoseCangrejo {
  double dx = 0, dy = 0, giro = 0;  // body shift and lean
  double alzaIzq = 0, alzaDer = 0;  // feet lifted
  double abrir = 0;                 // legs splayed (death)
  double mira = 0;                  // eyes looking -1 .. 1
  // Absolute frame coordinates, not offsets. The claws are drawn outside the body's rotation and
  // shift, so each pose must place them itself. These defaults match the first walking group.
  double canonX = 40, canonY = 66;  // the cannon claw's muzzle
  double pinzaX = 236, pinzaY = 100;
  bool muerto = false;
  double hundir = 0;                // the shell sinks to the ground
  // Number of smoke puffs drawn over the shell. 0 draws none.
  int humo = 0;
};

// A leg is two segments, root to knee and knee to foot. A small downward triangle in a darker
// shade marks the tip at (px, py).
void PataCangrejo(cairo_t* cr, double rx, double ry, double kx, double ky, double px, double py, Color c) {
  Miembro(cr, rx, ry, kx, ky, 12, c, 2.5);
  Miembro(cr, kx, ky, px, py, 9, c, 2.5);
  Poligono(cr, {{px - 6, py - 4}, {px + 6, py - 4}, {px, py + 3}});
  Rellenar(cr, Oscurecer(c, 0.2), 2);
}

// Each jaw is drawn in its own save/restore so its translate and rotate do not leak into the next
// shape. The upper jaw turns by -0.3 - abierta and the lower by 0.4 + abierta, so raising
// `abierta` widens the gap by twice its value.
void Pinza(cairo_t* cr, double x, double y, double abierta, Color c) {
  Elipse(cr, x, y, 22, 17);
  Rellenar(cr, c, 2.5);
  // Upper and lower jaws.
  cairo_save(cr);
  cairo_translate(cr, x, y - 4);
  cairo_rotate(cr, -0.3 - abierta);
  Elipse(cr, 0, -12, 8, 16, 0.2);
  Rellenar(cr, c, 2.5);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_translate(cr, x + 6, y - 2);
  cairo_rotate(cr, 0.4 + abierta);
  Elipse(cr, 2, -10, 6, 12, 0.2);
  Rellenar(cr, Oscurecer(c, 0.1), 2.5);
  cairo_restore(cr);
  Elipse(cr, x - 7, y - 6, 7, 4, -0.5);
  Plano(cr, Aclarar(c, 0.35));
}

// `apagado` hides the glowing core and its highlight inside the barrel, leaving the dark mouth.
// The walker passes its death flag here.
void ZarpaCanon(cairo_t* cr, double x, double y, const TPaletaJefe& p, bool apagado) {
  // The claw seen end-on: a round shell with the barrel's mouth.
  Elipse(cr, x, y + 10, 26, 24);
  Rellenar(cr, p.c, 2.5);
  Elipse(cr, x - 9, y - 2, 9, 5, -0.5);
  Plano(cr, Aclarar(p.c, 0.35));
  Elipse(cr, x, y, 13, 12);
  Rellenar(cr, {96, 96, 112}, 2.5);
  Elipse(cr, x, y, 8.5, 8);
  Plano(cr, {40, 36, 50});
  if (!apagado) {
    Elipse(cr, x, y + 1, 5, 4.5);
    Plano(cr, p.e);
    Elipse(cr, x - 1.5, y - 0.5, 2, 1.8);
    Plano(cr, Aclarar(p.e, 0.7));
  }
}

void Cangrejo(cairo_t* cr, const TPaletaJefe& p, const TPoseCangrejo& q, int k) {
  // The body is designed around (140, 92). The pose's shift and its sink move that centre, and
  // everything below is placed relative to it.
  const double cx = 140 + q.dx, cy = 92 + q.dy + q.hundir;
  // Legs, three to a side: from under the shell up to a knee beside it and
  // down to the ground at y 196; the outer ones are the far ones.
  for (int lado = -1; lado <= 1; lado += 2) {
    const double alza = lado < 0 ? q.alzaIzq : q.alzaDer;
    for (int j = 0; j < 3; ++j) {
      const double abre = q.abrir * (1 + j * 0.3);
      // Worked spans with dx = 0. The outer leg (j = 0) roots at 140 ± 70, kneels at 140 ± 124 and
      // stands at 140 ± 120. The inner leg (j = 2) roots at ± 42, kneels at ± 106 and stands at ±
      // 76.
      const double rx = cx + lado * (70 - j * 14), ry = cy + 30 + j * 4;
      // The knee follows only half of the body's sideways shift, and the foot ignores it. Feet
      // stay planted while the shell sways.
      const double kx = 140 + q.dx * 0.5 + lado * (106 + 9 * (2 - j) + abre * 0.4);
      const double ky = 84 + j * 10 + q.dy + q.hundir * 0.8 - alza * 0.5;
      // The middle leg lifts only 0.6 as high as the others. The clamp at 196 keeps a foot from
      // dropping below the ground line.
      const double px = 140 + lado * (120 - j * 22 + abre), py = 196 - alza * (j == 1 ? 0.6 : 1.0);
      // Outer legs are shaded darker: 0.24 for j = 0, 0.12 for j = 1 and none for the inner pair.
      PataCangrejo(cr, rx, ry, kx, ky, px, std::min(196.0, py), Oscurecer(p.c, 0.12 * (2 - j)));
    }
  }
  // Turning about the shifted centre and then translating back by (-140, -92) lets the shell, eyes
  // and mouth use fixed design coordinates. The lean and shift still apply through this transform.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, q.giro);
  cairo_translate(cr, -140, -92);
  // Eye stalks.
  const double ojoY = q.muerto ? 34 : 28;
  for (int lado = -1; lado <= 1; lado += 2) {
    const double ex = 140 + lado * 22 + q.mira * 8 + (q.muerto ? lado * 10 : 0);
    Miembro(cr, 140 + lado * 18, 56, ex, ojoY, 7, p.c, 2.5);
    if (q.muerto) {
      Elipse(cr, ex, ojoY, 12, 12);
      Rellenar(cr, Blanco, 2.5, 0.7);
      OjoCruz(cr, ex, ojoY, 6, Tinta);
    } else {
      Ojo(cr, ex, ojoY, 12, q.mira * 0.8, 0.5);
      Ceja(cr, ex, ojoY - 2, 12, lado, Oscurecer(p.a, 0.5));
    }
  }
  // The shell, its rim spikes and plates.
  for (int j = 0; j < 7; ++j) {
    // Seven spike angles run from π + 0.35 to 2π - 0.35 in equal steps, all on the upper half of
    // the shell's rim. Each triangle points outward along its angle.
    const double a = M_PI + 0.35 + j * (M_PI - 0.7) / 6;
    const double x = 140 + 98 * std::cos(a), y = 96 + 50 * std::sin(a);
    Poligono(cr, {{x - 7, y + 4}, {x + 10 * std::cos(a), y + 16 * std::sin(a)}, {x + 7, y + 4}});
    Rellenar(cr, p.d, 2);
  }
  Elipse(cr, 140, 96, 102, 52);
  Rellenar(cr, p.a, 2.5);
  // The clip is 2 px smaller than the shell. The belly shade, the highlight and the plate lines
  // therefore stay inside the outline drawn just before.
  cairo_save(cr);
  Elipse(cr, 140, 96, 100, 50);
  cairo_clip(cr);
  Elipse(cr, 150, 138, 100, 30);
  Plano(cr, Oscurecer(p.a, 0.2));
  Elipse(cr, 96, 68, 40, 12, -0.25);
  Plano(cr, Aclarar(p.a, 0.35));
  for (int lado = -1; lado <= 1; lado += 2) {
    // Two curves bow outward from the top edge to the bottom edge of the shell, one per side, and
    // are stroked together as the plate seams.
    cairo_move_to(cr, 140 + lado * 34, 48);
    cairo_curve_to(cr, 140 + lado * 44, 80, 140 + lado * 44, 110, 140 + lado * 34, 146);
  }
  Trazar(cr, Oscurecer(p.a, 0.3), 2);
  cairo_restore(cr);
  // The gem on the shell.
  Gema(cr, 140, 74, 14, 11, p.e, q.muerto);
  // Underside and mouth.
  Elipse(cr, 140, 128, 50, 14);
  Rellenar(cr, p.b, 2, 0.4);
  if (q.muerto) {
    cairo_move_to(cr, 120, 128);
    cairo_curve_to(cr, 130, 122, 150, 122, 160, 128);
    Trazar(cr, Tinta, 3);
  } else {
    Redondeado(cr, 118, 122, 44, 12, 5);
    Rellenar(cr, Tinta, 2, 0.2);
    for (int j = 0; j < 4; ++j) {
      Poligono(cr, {{122 + j * 10, 122}, {130 + j * 10, 122}, {126 + j * 10, 128}});
      Plano(cr, Blanco);
    }
  }
  cairo_restore(cr);
  // Claws in front of the shell.
  const double hx = cx - 140, hy = cy - 92;
  // The cannon's side decides which shoulder each arm starts from. In group 1 the cannon is at x
  // 246, so the cannon arm leaves from shoulder 206 and the pincer arm from 74.
  const bool canonIzquierda = q.canonX < 140;
  const double hombroC = canonIzquierda ? 74 : 206, hombroP = canonIzquierda ? 206 : 74;
  // The arm ends 10 px toward the body from the muzzle and 24 px lower, under the claw's shell.
  // That shell is centred 10 px below the muzzle.
  Miembro(cr, hombroC + hx, 108 + hy, q.canonX + (canonIzquierda ? 10 : -10), q.canonY + 24, 14, p.c, 2.5);
  Miembro(cr, hombroP + hx, 108 + hy, q.pinzaX + (canonIzquierda ? -12 : 12), q.pinzaY + 8, 13, p.c, 2.5);
  // While alive the pincer snaps by up to ±0.15 rad with the frame number. Dead, it hangs open at
  // 0.5.
  Pinza(cr, q.pinzaX, q.pinzaY, q.muerto ? 0.5 : 0.15 * std::sin(k * 2.0), p.c);
  ZarpaCanon(cr, q.canonX, q.canonY, p, q.muerto);
  // Puffs are 48 px apart and grow 2 px in radius each. Every odd puff rises 16 px higher. They
  // sink by only 0.3 of the shell's drop, so they drift above it.
  for (int j = 0; j < q.humo; ++j) Bocanada(cr, cx - 50 + j * 48, cy - 52 - (j % 2) * 16 - q.hundir * 0.3, 14 + j * 2);
}

void Caminante(TListaEnemigos& lista) {
  const TPaletaJefe paletas[4] = {
      {{206, 98, 62}, {250, 222, 182}, {184, 74, 52}, {250, 204, 120}, {110, 220, 255}},
      {{92, 124, 176}, {214, 226, 240}, {66, 94, 146}, {230, 236, 246}, {255, 204, 60}},
      {{112, 152, 82}, {226, 236, 190}, {84, 122, 60}, {230, 210, 120}, {255, 156, 214}},
      {{84, 74, 96}, {190, 176, 196}, {62, 54, 74}, {150, 140, 160}, {255, 128, 40}},
  };
  for (int v = 0; v < 4; ++v) {
    const TPaletaJefe& p = paletas[v];
    lista.Agregar("Boss_01" + Letra(v), DisposicionJefe(1), [&](cairo_t* cr, int i) {
      // Frames are read in threes: groups 0–2 walk with the cannon in three places, and group 3 is
      // the death. For example, i = 7 is group 2, step 1: standing, with the muzzle at (90, 66).
      const int grupo = i / 3, paso = i % 3;
      TPoseCangrejo q;
      if (grupo < 3) {
        // Steps: 0 lifts the left feet, 1 stands, 2 lifts the right feet.
        q.alzaIzq = paso == 0 ? 12 : 0;
        q.alzaDer = paso == 2 ? 12 : 0;
        // Step 0 leans -0.035 rad and shifts 3 px left, step 2 mirrors that, and step 1 is
        // neutral. Both lifted steps raise the body 4 px.
        q.giro = (paso - 1) * 0.035;
        q.dx = (paso - 1) * 3;
        q.dy = paso == 1 ? 0 : -4;
        // Where the cannon claw's muzzle is: the shots leave from there.
        if (grupo == 0) {
          q.canonX = 40, q.canonY = 66, q.pinzaX = 236, q.pinzaY = 102, q.mira = 0;
        } else if (grupo == 1) {
          q.canonX = 246, q.canonY = 66, q.pinzaX = 46, q.pinzaY = 104, q.mira = -1;
        } else {
          q.canonX = 90, q.canonY = 66, q.pinzaX = 236, q.pinzaY = 104, q.mira = 1;
        }
      } else {
        q.muerto = true;
        // Across the three death steps the shell sinks 0, 22 and 44 px and gains one smoke puff
        // each. The claws slide down by 30 and 28 px per step.
        q.humo = paso + 1;
        q.giro = 0.05 + paso * 0.03;
        q.hundir = paso * 22;
        q.abrir = paso * 4;
        q.canonX = 44 + paso * 4, q.canonY = 84 + paso * 30;
        q.pinzaX = 236 - paso * 4, q.pinzaY = 110 + paso * 28;
      }
      Cangrejo(cr, p, q, i);
      // The dazed stars appear only on the last death frame, with a fixed rotation of 0.
      if (grupo == 3 && paso == 2) Mareo(cr, 140, 60, 50, 0);
    });
  }
}

// --- boss 2: the stomper, a horned yeti ----------------------------------------------------------
struct TPoseYeti {
  double alto = 0;       // body raised (a jump)
  double aplastar = 1;   // vertical squash of the body
  double mira = 0;       // face turned -1 .. 1
  double brazos = 0;     // arms raised 0 .. 1
  double alzaIzq = 0, alzaDer = 0;
  double giro = 0;
  double abrirPies = 0;  // feet sliding apart in defeat
  bool muerto = false;
  bool lineas = false;   // speed lines (falling)
  // -1 draws no stars. Any other value is handed to `Mareo` as its frame, which turns the ring.
  int mareo = -1;        // dazed stars, by frame
};

void Yeti(cairo_t* cr, const TPaletaJefe& p, const TPoseYeti& q) {
  // The ground line. The shock wave's rocks are also based at this height.
  const double pie = 236;
  // Feet stay on the ground unless jumping.
  for (int lado = -1; lado <= 1; lado += 2) {
    // A jump adds to each foot's own lift, so the feet leave the ground together with the body.
    const double alza = (lado < 0 ? q.alzaIzq : q.alzaDer) + q.alto;
    const double fx = 120 + lado * (38 + q.abrirPies);
    Elipse(cr, fx, pie - 12 - alza, 27, 12);
    Rellenar(cr, p.b, 2.5, 0.45);
    for (int j = -1; j <= 1; ++j) {
      Elipse(cr, fx + j * 9, pie - 20 - alza, 4, 3);
      Plano(cr, Oscurecer(p.b, 0.2));
    }
  }
  cairo_save(cr);
  // Body pivot at the hips.
  const double base = pie - 14 - q.alto;
  // The body is scaled about the hip point. Its design coordinates put the hips at y 222, which
  // the last translate maps onto the pivot. Squashing widens as it flattens: aplastar 0.7 gives x
  // 1.18 and y 0.7.
  cairo_translate(cr, 120, base);
  cairo_rotate(cr, q.giro);
  cairo_scale(cr, 1.0 + (1.0 - q.aplastar) * 0.6, q.aplastar);
  cairo_translate(cr, -120, -222);
  // Face features slide 16 px per unit of `mira`. The nose below uses 1.2 times this shift so the
  // head reads as turned.
  const double m = q.mira * 16;
  // Arms behind the body's sides.
  for (int lado = -1; lado <= 1; lado += 2) {
    const double hx = 120 + lado * 66, hy = 124;
    // At brazos 0 the hands hang at 120 ± 96, y 178. At 1 they rise to 120 ± 84, y 58, above the
    // head. The arms are drawn before the body so they show behind it.
    const double manoX = 120 + lado * (96 - 12 * q.brazos), manoY = 178 - 120 * q.brazos;
    MiembroCurvo(cr, hx, hy, hx + lado * 18, (hy + manoY) / 2, manoX, manoY, 26, p.a, 2.5);
    Elipse(cr, manoX, manoY + (q.brazos > 0.5 ? -4 : 6), 17, 15);
    Rellenar(cr, p.b, 2.5, 0.45);
  }
  // Horns.
  for (int lado = -1; lado <= 1; lado += 2) {
    cairo_move_to(cr, 120 + lado * 30, 76);
    cairo_curve_to(cr, 120 + lado * 56, 70, 120 + lado * 70, 56, 120 + lado * 62, 36);
    cairo_curve_to(cr, 120 + lado * 58, 50, 120 + lado * 44, 58, 120 + lado * 26, 62);
    cairo_close_path(cr);
    Rellenar(cr, p.d, 2.5);
  }
  // Body with fur tufts along the sides.
  cairo_new_sub_path(cr);
  for (int j = 0; j <= 72; ++j) {
    const double a = j * 2 * M_PI / 72;
    // Every sixth of the 73 outline points juts 6 px out as a tuft. The exception is where sin(a)
    // ≤ -0.7, near the top of the head, so the crown between the horns stays smooth.
    const double tufo = (j % 6 == 0 && std::sin(a) > -0.7) ? 6 : 0;
    cairo_line_to(cr, 120 + (78 + tufo) * std::cos(a), 144 + (80 + tufo) * std::sin(a));
  }
  cairo_close_path(cr);
  Rellenar(cr, p.a, 2.5);
  Elipse(cr, 84, 92, 24, 10, -0.5);
  Plano(cr, Aclarar(p.a, 0.4));
  Elipse(cr, 120, 188, 46, 30);
  Plano(cr, Mezclar(p.a, p.b, 0.35));
  // Face.
  Elipse(cr, 120 + m, 118, 46, 36);
  Rellenar(cr, p.b, 2.5, 0.45);
  if (q.muerto) {
    for (int lado = -1; lado <= 1; lado += 2) {
      // Spiral eyes.
      cairo_new_path(cr);
      for (int j = 0; j <= 24; ++j) {
        // 25 points wind 0.55 rad each while the radius grows from 1 to about 10. Multiplying the
        // angle by `lado` mirrors the two spirals.
        const double a = j * 0.55, r = 1 + j * 0.38;
        cairo_line_to(cr, 120 + m + lado * 17 + r * std::cos(a * lado), 104 + r * std::sin(a * lado));
      }
      Trazar(cr, Tinta, 2.2);
    }
  } else {
    Ojo(cr, 103 + m, 104, 11, q.mira, 0.3);
    Ojo(cr, 137 + m, 104, 11, q.mira, 0.3);
    Ceja(cr, 103 + m, 102, 11, -1, Oscurecer(p.a, 0.55));
    Ceja(cr, 137 + m, 102, 11, 1, Oscurecer(p.a, 0.55));
  }
  Elipse(cr, 120 + m * 1.2, 122, 11, 7.5);
  Rellenar(cr, Oscurecer(p.d, 0.35), 2, 0.4);
  Elipse(cr, 117 + m * 1.2, 119, 3.5, 2);
  Plano(cr, Aclarar(p.d, 0.4));
  // Mouth and tusks.
  cairo_move_to(cr, 104 + m, 136);
  cairo_curve_to(cr, 112 + m, 142, 128 + m, 142, 136 + m, 136);
  Trazar(cr, Tinta, 3);
  for (int lado = -1; lado <= 1; lado += 2) {
    const double tx = 120 + m + lado * 14;
    cairo_move_to(cr, tx - 5, 136);
    cairo_curve_to(cr, tx - 4, 146, tx + lado * 2, 154, tx + lado * 4, 160);
    cairo_curve_to(cr, tx + lado * 5, 150, tx + 5, 144, tx + 5, 136);
    cairo_close_path(cr);
    Rellenar(cr, p.c, 2, 0.4);
  }
  cairo_restore(cr);
  // Speed lines are drawn after the restore, so they stay fixed near the top of the frame whatever
  // the body's jump, lean or squash.
  if (q.lineas)
    for (int j = 0; j < 5; ++j) {
      const double x = 56 + j * 32;
      cairo_move_to(cr, x, 4 + (j % 2) * 8);
      cairo_line_to(cr, x, 26 + (j % 2) * 8);
      Trazar(cr, Aclarar(p.a, 0.2), 3);
    }
  // The stars follow the squash: the head top (design y 36) lies 186 × aplastar above the hips.
  // With base 222 and aplastar 0.7 they circle at y 85.8.
  if (q.mareo >= 0) Mareo(cr, 120, base - (222 - 36) * q.aplastar - 6, 56, q.mareo);
}

void Pisoton(TListaEnemigos& lista) {
  const TPaletaJefe paletas[4] = {
      {{226, 234, 248}, {154, 180, 218}, {255, 250, 230}, {92, 112, 172}, {70, 214, 255}},
      {{150, 102, 70}, {222, 184, 140}, {255, 248, 226}, {84, 58, 42}, {255, 170, 50}},
      {{182, 152, 222}, {232, 214, 250}, {255, 250, 236}, {112, 82, 160}, {120, 240, 140}},
      {{72, 76, 92}, {144, 150, 172}, {240, 236, 220}, {190, 70, 50}, {255, 110, 80}},
  };
  for (int v = 0; v < 4; ++v) {
    const TPaletaJefe& p = paletas[v];
    const TDisposicion d = DisposicionJefe(2);
    // Each row holds r frames. The attack rows are split into quarters of q4 frames each.
    const int r = d.columnas, q4 = r / 4;
    lista.Agregar("Boss_02" + Letra(v), d, [&, r, q4](cairo_t* cr, int i) {
      const int fila = i / r, k = i % r;
      // One full sine cycle runs across each row: s is 0 at k = 0 and 1 at k = r/4.
      const double s = std::sin(2 * M_PI * k / r);
      TPoseYeti q;
      switch (fila) {
        case 0:  // facing ahead, breathing
          q.aplastar = 1 + 0.025 * s;
          q.brazos = 0.05 + 0.05 * s;
          break;
        case 1:  // right of its target: turned to the left, shuffling
        case 2: {
          const int lado = fila == 1 ? -1 : 1;
          q.mira = lado;
          q.giro = lado * 0.04;
          // The left foot lifts while s is positive and the right while it is negative, each up to
          // 10 px, for an alternating shuffle.
          q.alzaIzq = std::max(0.0, s) * 10;
          q.alzaDer = std::max(0.0, -s) * 10;
          q.aplastar = 1 - 0.015 * std::abs(s);
          break;
        }
        case 3: {  // defeated: sways, sinks and flattens
          // t runs from 0 to 1 across the row. Frame 0 keeps the open-eyed face and later frames
          // get spiral eyes. Meanwhile the sway dies out, the feet spread 10 px and the body
          // flattens to 0.7.
          const double t = static_cast<double>(k) / (r - 1);
          q.muerto = k > 0;
          q.giro = 0.18 * std::sin(k * 1.4) * (1 - t);
          q.abrirPies = 10 * t;
          q.aplastar = 1 - 0.3 * t;
          q.brazos = 0.1 * (1 - t);
          q.mareo = k;
          break;
        }
        default: {  // the attack: wind-up, strike, the harmful hold, recovery
          // The default branch takes the fourth quarter and any frames left over when r is not a
          // multiple of four.
          const int cuarto = k / q4, j = k % q4;
          // t runs from 0 to 1 within each quarter. With a single frame per quarter it is simply
          // 1.
          const double t = q4 > 1 ? static_cast<double>(j) / (q4 - 1) : 1.0;
          switch (cuarto) {
            case 0:
              q.aplastar = 0.92 + 0.08 * t;
              // Wind-up: the body rises to 36 px and the arms go fully up, while the squash eases
              // from 0.92 to 1.
              q.alto = 36 * t;
              q.brazos = 0.5 + 0.5 * t;
              break;
            case 1:
              // Strike: the body drops from 30 px to the ground with speed lines. The arms fall to
              // 0.4 and the body squashes from 1.04 to 0.92.
              q.alto = 30 * (1 - t);
              q.brazos = 1 - 0.6 * t;
              q.lineas = true;
              q.aplastar = 1.04 - 0.12 * t;
              break;
            case 2:
              // The hold steps by frame index rather than by t: 0.88, 0.90, 0.92 and so on.
              q.aplastar = 0.88 + 0.02 * j;
              q.brazos = 0.05;
              break;
            default:
              q.aplastar = 0.92 + 0.08 * t;
              q.brazos = 0.1 + 0.1 * t;
              break;
          }
        }
      }
      Yeti(cr, p, q);
    });
    // The shock wave of the third quarter: only its band along the ground is
    // drawn, the rest of the boss-sized frame stays keyed.
    lista.Agregar("Bos2_02" + Letra(v), {d.ancho, d.alto, 4, 1}, [&](cairo_t* cr, int k) {
      const double rx = 96 + 6 * k;
      Elipse(cr, 120, 226, rx, 11);
      Fuente(cr, Oscurecer(p.e, 0.3));
      // The wide dark stroke is laid first and the thin light one on the same ellipse over it,
      // giving an outlined ring.
      cairo_set_line_width(cr, 9);
      cairo_stroke(cr);
      Elipse(cr, 120, 226, rx, 11);
      Fuente(cr, Aclarar(p.e, 0.55));
      cairo_set_line_width(cr, 4);
      cairo_stroke(cr);
      // Seeded from k, so each frame gets its own rock layout: nine rocks about 24 px apart, each
      // jittered ±4 px and 10–18 px tall.
      TAzar azar(300 + k);
      for (int j = 0; j < 9; ++j) {
        const double x = 24 + j * 24 + azar.Entre(-4, 4), h = azar.Entre(10, 18);
        Poligono(cr, {{x - 7, 236}, {x - 2, 236 - h}, {x + 2, 236 - h + 3}, {x + 7, 236}});
        Rellenar(cr, j % 2 == 0 ? Color{196, 176, 150} : Color{168, 150, 128}, 2, 0.45);
      }
    });
  }
}

// --- boss 3: the flyer, a spiky balloon fish with a gondola ---------------------------------------
struct TPoseGlobo {
  double giro = 0;
  double caida = 0;        // falling down the frame
  double desinflar = 0;    // 0 .. 1
  bool muerto = false;
  int humo = 0;
  bool llamas = false;
  // Frame number driving the propeller spin, the fin flap and the flame flicker.
  int k = 0;
};

void Globo(cairo_t* cr, const TPaletaJefe& p, const TPoseGlobo& q) {
  const double cx = 130, cy = 68;
  // Deflating shrinks the width to 75% and the height to 45%, while the centre drops by the height
  // lost. At desinflar 1 the bottom stays at y 114 (68 + 46 = 68 + 25.3 + 20.7), so the balloon
  // collapses toward the gondola.
  const double rx = 94 * (1 - 0.25 * q.desinflar), ry = 46 * (1 - 0.55 * q.desinflar);
  const double globoY = cy + q.caida + 46 * 0.55 * q.desinflar;
  cairo_save(cr);
  // The whole craft tilts about (130, 84), moved down by its fall, and the later translate returns
  // to design coordinates. The flames and smoke are drawn after the restore and do not tilt.
  cairo_translate(cr, 130, 84 + q.caida);
  cairo_rotate(cr, q.giro);
  cairo_translate(cr, -130, -84 - q.caida);
  // Propeller pods and their blades.
  for (int lado = -1; lado <= 1; lado += 2) {
    const double px = cx + lado * 74, py = globoY + 38;
    Miembro(cr, cx + lado * 46, globoY + 30, px, py, 6, {120, 120, 134}, 2);
    Elipse(cr, px, py, 14, 9);
    Rellenar(cr, p.d, 2);
    // Alive, the blades turn 0.9 rad per frame. Dead, they stop at 0.3.
    const double a = q.muerto ? 0.3 : q.k * 0.9;
    for (int j = 0; j < 2; ++j) {
      const double b = a + j * M_PI;
      // Two blades sit π apart. Their height swings between 2 and 12 px with |sin(b + 0.8)|, so
      // they seem to spin edge-on.
      Elipse(cr, px + lado * 14 + 3 * std::cos(b) * lado, py + 11 * std::sin(b) * 0.6, 3, 10 * std::abs(std::sin(b + 0.8)) + 2);
      Rellenar(cr, {226, 226, 236}, 1.5, 0.45);
    }
  }
  // Ropes and gondola with the hatch the blocks drop from.
  const double gy = globoY + ry * 0.7;
  for (int lado = -1; lado <= 1; lado += 2) {
    cairo_move_to(cr, cx + lado * 20, gy - 4);
    cairo_line_to(cr, cx + lado * 28, 112 + q.caida);
  }
  Trazar(cr, {110, 90, 70}, 2);
  Redondeado(cr, cx - 34, 110 + q.caida, 68, 28, 8);
  Rellenar(cr, p.d, 2.5);
  cairo_rectangle(cr, cx - 34, 118 + q.caida, 68, 4);
  Plano(cr, Aclarar(p.d, 0.3));
  for (int j = -1; j <= 1; ++j) {
    Elipse(cr, cx + j * 20, 126 + q.caida, 4, 4);
    Rellenar(cr, {190, 226, 250}, 1.5, 0.45);
  }
  Redondeado(cr, cx - 12, 136 + q.caida, 24, 10, 3);
  Rellenar(cr, {50, 44, 56}, 2, 0.3);
  if (!q.muerto) {
    Elipse(cr, cx, 141 + q.caida, 7, 3);
    Plano(cr, p.e);
  }
  // Spikes around the balloon.
  for (int j = 0; j < 18; ++j) {
    // 18 spikes, 20° apart and offset 0.1 rad.
    const double a = j * 2 * M_PI / 18 + 0.1;
    const double x = cx + rx * std::cos(a), y = globoY + ry * std::sin(a);
    // The ellipse's outward normal at angle a is proportional to (cos a, sin a · rx / ry). Each
    // spike's 10 px base lies across it, and its tip points 10 px out along it. The `max` keeps
    // the divisor at least 1.
    const double nx = std::cos(a), ny = std::sin(a) * rx / std::max(ry, 1.0);
    const double n = std::hypot(nx, ny);
    Poligono(cr, {{x - 5 * ny / n, y + 5 * nx / n}, {x + 10 * nx / n, y + 10 * ny / n}, {x + 5 * ny / n, y - 5 * nx / n}});
    Rellenar(cr, p.c, 2);
  }
  // Side fins.
  for (int lado = -1; lado <= 1; lado += 2) {
    // The fins sit 6 px inside the rim and are drawn before the balloon, which covers their roots.
    // Alive, they flap ±5 px with the frame.
    const double fx = cx + lado * (rx - 6);
    const double aleteo = q.muerto ? 0 : std::sin(q.k * 1.6) * 5;
    Poligono(cr, {{fx, globoY - 10}, {fx + lado * 24, globoY - 20 + aleteo}, {fx + lado * 20, globoY + 6 + aleteo}, {fx, globoY + 12}});
    Rellenar(cr, p.c, 2);
  }
  // The balloon with its stripes.
  Elipse(cr, cx, globoY, rx, ry);
  Rellenar(cr, p.a, 2.5);
  cairo_save(cr);
  // Clipping 1 px inside the outline keeps the stripes and shading from painting over it.
  Elipse(cr, cx, globoY, rx - 1, ry - 1);
  cairo_clip(cr);
  for (int j = -2; j <= 2; ++j) {
    // Five stripes at 0, ±0.42 and ±0.84 of the half-width, each spanning the full height.
    Elipse(cr, cx + j * rx * 0.42, globoY, rx * 0.08, ry);
    Plano(cr, p.b);
  }
  Elipse(cr, cx + 10, globoY + ry * 0.9, rx, ry * 0.4);
  Plano(cr, Oscurecer(p.a, 0.18));
  Elipse(cr, cx - rx * 0.45, globoY - ry * 0.5, rx * 0.3, ry * 0.16, -0.2);
  Plano(cr, Aclarar(p.a, 0.45));
  cairo_restore(cr);
  // Patches appear only once the balloon is more than 30% deflated.
  if (q.desinflar > 0.3)
    for (int j = 0; j < 2; ++j) {
      // Patches over the holes.
      cairo_save(cr);
      cairo_translate(cr, cx - 40 + j * 70, globoY - 6 + j * 8);
      cairo_rotate(cr, 0.3 - j * 0.6);
      cairo_rectangle(cr, -9, -6, 18, 12);
      Rellenar(cr, {236, 222, 190}, 1.5, 0.4);
      cairo_restore(cr);
    }
  // Face.
  const double oy = globoY - ry * 0.1;
  if (q.muerto) {
    // The dead eyes flatten by up to 30% as the balloon deflates.
    Elipse(cr, cx - 24, oy, 12, 12 * (1 - 0.3 * q.desinflar));
    Elipse(cr, cx + 24, oy, 12, 12 * (1 - 0.3 * q.desinflar));
    Rellenar(cr, Blanco, 2.5, 0.7);
    OjoCruz(cr, cx - 24, oy, 6, Tinta);
    OjoCruz(cr, cx + 24, oy, 6, Tinta);
    Elipse(cr, cx, oy + ry * 0.5, 8, 5);
    Rellenar(cr, Tinta, 2, 0.2);
  } else {
    Ojo(cr, cx - 24, oy, 13, 0, 0.5);
    Ojo(cr, cx + 24, oy, 13, 0, 0.5);
    Ceja(cr, cx - 24, oy - 1, 13, -1, Oscurecer(p.a, 0.55));
    Ceja(cr, cx + 24, oy - 1, 13, 1, Oscurecer(p.a, 0.55));
    cairo_move_to(cr, cx - 14, oy + 24);
    cairo_curve_to(cr, cx - 6, oy + 19, cx + 6, oy + 19, cx + 14, oy + 24);
    Trazar(cr, Tinta, 3);
    for (int lado = -1; lado <= 1; lado += 2) {
      Poligono(cr, {{cx + lado * 10 - 3, oy + 21}, {cx + lado * 10 + 3, oy + 21}, {cx + lado * 10, oy + 27}});
      Plano(cr, Blanco);
    }
  }
  cairo_restore(cr);
  if (q.llamas)
    for (int j = 0; j < 2; ++j) {
      const double x = 66 + j * 128, y = globoY - 18 + j * 10;
      // The outer radius alternates between 12 and 15 with (k + j) % 2, so the two flames flicker
      // out of step.
      Estrella(cr, x, y, 12 + (q.k + j) % 2 * 3, 6, 7, q.k * 0.5);
      Rellenar(cr, {255, 140, 40}, 1.5, 0.35);
      Estrella(cr, x, y + 1, 6, 3, 7, q.k * 0.5);
      Plano(cr, {255, 230, 120});
    }
  for (int j = 0; j < q.humo; ++j)
    Bocanada(cr, 70 + j * 40, std::max(18.0, globoY - ry - 10 - (j % 2) * 10), 12 + (j % 3) * 3);
}

void Volador(TListaEnemigos& lista) {
  const TPaletaJefe paletas[4] = {
      {{250, 170, 60}, {252, 232, 196}, {206, 112, 40}, {140, 100, 70}, {120, 240, 120}},
      {{90, 170, 232}, {232, 244, 255}, {52, 110, 172}, {100, 104, 126}, {255, 220, 80}},
      {{150, 210, 100}, {236, 250, 214}, {90, 150, 60}, {120, 96, 70}, {255, 124, 110}},
      {{124, 92, 164}, {214, 200, 236}, {84, 60, 120}, {70, 70, 84}, {120, 240, 255}},
  };
  for (int v = 0; v < 4; ++v) {
    const TPaletaJefe& p = paletas[v];
    const TDisposicion d = DisposicionJefe(3);
    const int r = d.columnas;
    // Rows 0 and 1 tilt while moving. Rows 2 to 4 together make one death sequence of 3r frames.
    lista.Agregar("Boss_03" + Letra(v), d, [&, r](cairo_t* cr, int i) {
      const int fila = i / r, k = i % r;
      TPoseGlobo q;
      q.k = k;
      if (fila < 2) {
        // Frame k of these rows is the amount of tilt while moving.
        q.giro = (fila == 0 ? 1 : -1) * 0.045 * k;
      } else {
        // j counts the death frames across the three rows. With r = 4, n = 12 and j = 6, t is
        // 0.545: 71% deflated, fallen 9.45 px, three puffs, flames on.
        const int j = (fila - 2) * r + k, n = 3 * r;
        const double t = static_cast<double>(j) / (n - 1);
        q.muerto = true;
        q.giro = 0.2 * std::sin(j * 1.3) * (1 - t) + 0.12 * t;
        // Fully deflated once t reaches 1/1.3, about 0.77.
        q.desinflar = std::min(1.0, t * 1.3);
        q.caida = 4 + 10 * t;
        // One puff, plus one more every three frames, up to four.
        q.humo = 1 + std::min(3, j / 3);
        // The flames burn from the third frame to the third from last.
        q.llamas = j >= 2 && j < n - 2;
      }
      Globo(cr, p, q);
    });
  }
}

// --- cores ----------------------------------------------------------------------------------------
// Frame 0 intact, then more and more cracked, the last one broken.
void Nucleo(cairo_t* cr, int k, Color brillo) {
  // Drawn in a 64×40 design space that the caller scales to the real core size.
  const bool roto = k == CuadrosNucleo - 1;
  // The metal ring set in the road.
  Elipse(cr, 32, 30, 29, 9);
  Rellenar(cr, {130, 134, 150}, 2, 0.5);
  Elipse(cr, 32, 29, 22, 6);
  Plano(cr, {86, 88, 104});
  // The broken frame shows five dull shards of alternating height and a puff of smoke. It returns
  // before the dome is drawn.
  if (roto) {
    for (int j = 0; j < 5; ++j) {
      const double x = 14 + j * 9, y = 26 - (j % 2) * 5;
      Poligono(cr, {{x - 4, y + 3}, {x - 1, y - 6 - (j % 3) * 2}, {x + 4, y + 2}});
      Rellenar(cr, Mezclar(brillo, {80, 80, 92}, 0.7), 1.5, 0.45);
    }
    Bocanada(cr, 32, 12, 8);
    return;
  }
  // A glowing crystal dome in a halo of its light.
  cairo_move_to(cr, 8, 30);
  cairo_curve_to(cr, 8, 2, 56, 2, 56, 30);
  cairo_close_path(cr);
  Plano(cr, Aclarar(brillo, 0.6));
  cairo_move_to(cr, 12, 29);
  cairo_curve_to(cr, 12, 8, 52, 8, 52, 29);
  cairo_curve_to(cr, 40, 33, 24, 33, 12, 29);
  cairo_close_path(cr);
  Rellenar(cr, brillo, 2, 0.5);
  Elipse(cr, 32, 22, 12, 7);
  Plano(cr, Aclarar(brillo, 0.4));
  Elipse(cr, 32, 22, 6, 3.5);
  Plano(cr, Aclarar(brillo, 0.8));
  Elipse(cr, 22, 16, 3.5, 2, -0.6);
  Plano(cr, Blanco);
  // Rays of its glow.
  for (int lado = -1; lado <= 1; lado += 2) {
    cairo_move_to(cr, 32 + lado * 24, 6);
    cairo_line_to(cr, 32 + lado * 28, 2);
    cairo_move_to(cr, 32 + lado * 27, 14);
    cairo_line_to(cr, 32 + lado * 31, 12);
  }
  Trazar(cr, Aclarar(brillo, 0.3), 2);
  const Color grieta = Oscurecer(brillo, 0.65);
  // Cracks accumulate: one from frame 1, two from frame 2, three from frame 3 until the broken
  // last frame.
  if (k >= 1) Grieta(cr, {{32, 12}, {29, 19}, {34, 24}, {30, 30}}, grieta);
  if (k >= 2) Grieta(cr, {{18, 20}, {24, 23}, {22, 28}}, grieta);
  if (k >= 3) Grieta(cr, {{46, 18}, {40, 22}, {44, 28}}, grieta);
}

}  // namespace

void DibujarJefes(TListaEnemigos& lista) {
  Caminante(lista);
  Pisoton(lista);
  Volador(lista);
  // Each row repeats the `e` colours of one boss's four palettes, in the same order. A core's glow
  // matches its boss's gem only while both tables agree.
  const Color brillos[3][4] = {
      {{110, 220, 255}, {255, 204, 60}, {255, 156, 214}, {255, 128, 40}},
      {{70, 214, 255}, {255, 170, 50}, {120, 240, 140}, {255, 110, 80}},
      {{120, 240, 120}, {255, 220, 80}, {255, 124, 110}, {120, 240, 255}},
  };
  for (int jefe = 1; jefe <= 3; ++jefe)
    for (int v = 0; v < 4; ++v) {
      const Color c = brillos[jefe - 1][v];
      // For boss 2, variant 0 the name is "BosCo02", then Letra(0), then "1".
      lista.Agregar("BosCo0" + std::to_string(jefe) + Letra(v) + "1", {AnchoNucleo, AltoNucleo, CuadrosNucleo, 1},
                    [c](cairo_t* cr, int k) {
                      // `Nucleo` draws in a 64×40 space. This scale fits it to AnchoNucleo ×
                      // AltoNucleo, stretching it if the proportions differ.
                      cairo_scale(cr, AnchoNucleo / 64.0, AltoNucleo / 40.0);
                      Nucleo(cr, k, c);
                    });
    }

  // Lasers: a wide beam, a thin beam and a plasma ball.
  lista.Agregar("Laser1", {162, 59, 1, 1}, [](cairo_t* cr, int) {
    // Three nested bars, each with a corner radius about half its height (35/17, 17/8, 5/2.5), so
    // every layer keeps round ends.
    Redondeado(cr, 4, 12, 154, 35, 17);
    Rellenar(cr, {80, 200, 255}, 2.5, 0.45);
    Redondeado(cr, 10, 21, 142, 17, 8);
    Plano(cr, {200, 240, 255});
    Redondeado(cr, 16, 27, 130, 5, 2.5);
    Plano(cr, Blanco);
  });
  lista.Agregar("Laser2", {75, 12, 1, 1}, [](cairo_t* cr, int) {
    Redondeado(cr, 2, 1, 71, 10, 5);
    Rellenar(cr, {255, 84, 60}, 2, 0.45);
    Redondeado(cr, 6, 4.5, 63, 3, 1.5);
    Plano(cr, {255, 230, 210});
  });
  lista.Agregar("Laser3", {40, 40, 1, 1}, [](cairo_t* cr, int) {
    Estrella(cr, 20, 20, 18, 11, 10);
    Rellenar(cr, {120, 240, 120}, 2, 0.45);
    Elipse(cr, 20, 20, 9, 9);
    Plano(cr, {220, 255, 210});
  });

  // The enemy shadow: a light ellipse on black, drawn subtractively.
  lista.AgregarOpaco("SombraEnemigo", 64, 16, [](cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 32, 8);
    // Scaling the unit circle to 31 × 7.5 around (32, 8) stretches both the gradient and the disc
    // into an ellipse nearly filling the 64×16 picture.
    cairo_scale(cr, 31, 7.5);
    // The gradient runs from radius 0 to 1: light grey 0.86 at the centre, 0.7 at 60% and black at
    // the rim. The pattern is destroyed after the fill, and the restore undoes the translate and
    // scale.
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgb(g, 0.0, 0.86, 0.86, 0.86);
    cairo_pattern_add_color_stop_rgb(g, 0.6, 0.7, 0.7, 0.7);
    cairo_pattern_add_color_stop_rgb(g, 1.0, 0, 0, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
  });
}

}  // namespace enemigos
