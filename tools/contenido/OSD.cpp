// The on-screen display: the players' panel "OSDMarcador" with the time box,
// the progress line "OSDLineaMapa", the speed bar segment "OSDVelocidad", the
// medals of the stage-clear panel and the chat panel "OSDMarcoChat"; the
// family's drawing helpers and its entry point.
#include "tools/contenido/OSD.h"

#include "tools/contenido/Familias.h"
#include "tools/contenido/Frelkin.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace lienzo;

namespace osd {

// --- helpers ---------------------------------------------------------------------

void Redondeado(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void Elipse(cairo_t* cr, double cx, double cy, double rx, double ry, double giro) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, giro);
  cairo_scale(cr, std::max(rx, 1e-3), std::max(ry, 1e-3));
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

void Degradado(cairo_t* cr, double y0, double y1, Color a, Color b) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(g, 0, a.r / 255.0, a.g / 255.0, a.b / 255.0);
  cairo_pattern_add_color_stop_rgb(g, 1, b.r / 255.0, b.g / 255.0, b.b / 255.0);
  cairo_set_source(cr, g);
  cairo_pattern_destroy(g);
}

void Rellenar(cairo_t* cr, Color c, double grosor, double oscuro) {
  Fuente(cr, c);
  cairo_fill_preserve(cr);
  Fuente(cr, Oscurecer(c, oscuro));
  cairo_set_line_width(cr, grosor);
  cairo_stroke(cr);
}

void Destello(cairo_t* cr, double cx, double cy, double r, Color c) {
  if (r <= 0.2) return;
  const double e = r * 0.22;
  cairo_move_to(cr, cx, cy - r);
  cairo_curve_to(cr, cx + e * 0.4, cy - e, cx + e, cy - e * 0.4, cx + r, cy);
  cairo_curve_to(cr, cx + e, cy + e * 0.4, cx + e * 0.4, cy + e, cx, cy + r);
  cairo_curve_to(cr, cx - e * 0.4, cy + e, cx - e, cy + e * 0.4, cx - r, cy);
  cairo_curve_to(cr, cx - e, cy - e * 0.4, cx - e * 0.4, cy - e, cx, cy - r);
  cairo_close_path(cr);
  Fuente(cr, c);
  cairo_fill_preserve(cr);
  Fuente(cr, Oscurecer(c, 0.35));
  cairo_set_line_width(cr, std::min(1.5, r * 0.12));
  cairo_stroke(cr);
}

double TextoTitulo(cairo_t* cr, const std::string& texto, double tamano, double anchoMax, double x, double y,
                   bool centrar) {
  cairo_set_font_face(cr, DejaVu("DejaVuSans-Bold.ttf"));
  cairo_set_font_size(cr, tamano);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, texto.c_str(), &ext);
  if (ext.x_advance > anchoMax) {
    tamano *= anchoMax / ext.x_advance;
    cairo_set_font_size(cr, tamano);
    cairo_text_extents(cr, texto.c_str(), &ext);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, centrar ? x - ext.x_advance / 2 : x, y);
  cairo_text_path(cr, texto.c_str());
  return ext.x_advance;
}

void PalabraTitulo(cairo_t* cr, const std::string& texto, double tamano, double anchoMax, double x, double y,
                   bool centrar, double borde) {
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Drop shadow.
  cairo_save(cr);
  cairo_translate(cr, 0, borde * 0.5);
  TextoTitulo(cr, texto, tamano, anchoMax, x, y, centrar);
  Fuente(cr, {40, 16, 30});
  cairo_set_line_width(cr, borde);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  cairo_restore(cr);
  // Outline and warm fill.
  TextoTitulo(cr, texto, tamano, anchoMax, x, y, centrar);
  Fuente(cr, {72, 30, 22});
  cairo_set_line_width(cr, borde);
  cairo_stroke_preserve(cr);
  Degradado(cr, y - tamano * 0.75, y, {255, 236, 120}, {246, 140, 36});
  cairo_fill_preserve(cr);
  // Shine on the upper part of the letters.
  cairo_clip(cr);
  Fuente(cr, {255, 255, 230}, 0.55);
  cairo_rectangle(cr, -10000, y - tamano * 0.78, 20000, tamano * 0.22);
  cairo_fill(cr);
  cairo_restore(cr);
}

Superficie CuadroConClave(int ancho, int alto, const std::function<void(cairo_t*)>& dibujar) {
  Superficie argb = NuevaArgb(ancho, alto);
  {
    Contexto c = Dibujar(argb.get());
    cairo_set_line_join(c.get(), CAIRO_LINE_JOIN_ROUND);
    dibujar(c.get());
  }
  Superficie rgb = Umbralizar(argb.get());
  PonerPixel(rgb.get(), 0, alto - 1, Clave);  // the game keys on this pixel
  return rgb;
}

Superficie CuadroOpaco(int ancho, int alto, Color fondo, const std::function<void(cairo_t*)>& dibujar) {
  Superficie s = NuevaRgb(ancho, alto, fondo);
  {
    Contexto c = Dibujar(s.get());
    cairo_set_line_join(c.get(), CAIRO_LINE_JOIN_ROUND);
    dibujar(c.get());
  }
  // Opaque art may not carry the key colour by chance.
  cairo_surface_flush(s.get());
  for (int y = 0; y < alto; ++y)
    for (int x = 0; x < ancho; ++x)
      if (LeerPixel(s.get(), x, y) == Clave) PonerPixel(s.get(), x, y, {254, 0, 254});
  return s;
}

// --- the players' panel -------------------------------------------------------------

namespace {

const Color kPanelArriba{34, 48, 104}, kPanelAbajo{16, 22, 56}, kPanelBorde{118, 150, 226};

// The colour strip of player i: its fur, kept light enough to read on navy.
Color ColorJugador(int i) {
  const Color c = PaletaJugador(i).pelaje;
  const int luz = (c.r * 3 + c.g * 6 + c.b) / 10;
  return luz < 120 ? Aclarar(c, 0.3) : c;
}

void Marcador(TPaquete& paquete) {
  Superficie s = CuadroConClave(AnchoMarcador, AltoMarcador, [](cairo_t* cr) {
    const double bandaAbajo = 28;  // rows 0..27: the eight columns
    // The time box hangs under the last column, joined to the band.
    const double tx = TiempoX, ty = bandaAbajo - 4, tw = AnchoMarcador - TiempoX + 4, th = AltoMarcador - ty;
    Redondeado(cr, tx, ty, tw, th, 7);
    Degradado(cr, ty, ty + th, kPanelArriba, kPanelAbajo);
    cairo_fill_preserve(cr);
    Fuente(cr, kPanelBorde);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // A gold rule between "TIME" and the digits.
    Fuente(cr, {236, 190, 72});
    cairo_rectangle(cr, tx + 7, 42, tw - 14, 1);
    cairo_fill(cr);

    // The band behind the eight columns.
    cairo_rectangle(cr, 0, 0, AnchoMarcador, bandaAbajo);
    Fuente(cr, {10, 14, 36});
    cairo_fill(cr);
    for (int i = 1; i <= 8; ++i) {
      // Picture columns 80 (i - 1) + 1 .. 80 i are the player's screen columns.
      const double x0 = 80.0 * (i - 1) + 1, w = 80;
      const Color c = ColorJugador(i);
      // The card.
      cairo_new_path(cr);
      Redondeado(cr, x0 + 1.5, -4, w - 3, bandaAbajo + 4 - 1.5, 5);
      Degradado(cr, 0, bandaAbajo, kPanelArriba, kPanelAbajo);
      cairo_fill_preserve(cr);
      Fuente(cr, Mezclar(kPanelBorde, c, 0.35));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      // The player's colour along the bottom, under the third text row.
      cairo_rectangle(cr, x0 + 4, bandaAbajo - 2, w - 8, 2);
      Fuente(cr, c);
      cairo_fill(cr);
      // A dark groove where the speed bar grows (14 segments, 4 apart).
      Redondeado(cr, x0 + 1, FilaBarra - 0.5, 56, AltoLetra + 1, 2);
      Fuente(cr, {8, 12, 30});
      cairo_fill(cr);
      // Its tick marks: where the fast part begins (segment 10).
      Fuente(cr, {236, 120, 48});
      cairo_rectangle(cr, x0 + 1 + 40, FilaBarra + AltoLetra, 16, 1);
      cairo_fill(cr);
    }
  });
  paquete.AgregarGrafico("OSDMarcador", s.get());
}

void LineaMapa(TPaquete& paquete) {
  Superficie s = CuadroConClave(AnchoLinea, AltoLinea, [](cairo_t* cr) {
    const double cx = AnchoLinea / 2.0;
    // The track, from the start (bottom) to the finish (top).
    Redondeado(cr, cx - 4.5, 8, 9, AltoLinea - 14, 4.5);
    Degradado(cr, 8, AltoLinea - 6, {40, 56, 120}, {24, 120, 84});
    cairo_fill_preserve(cr);
    Fuente(cr, {200, 220, 255});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Dashes down the middle.
    Fuente(cr, {250, 240, 200});
    for (double y = 24; y < AltoLinea - 24; y += 12) {
      cairo_rectangle(cr, cx - 1, y, 2, 6);
      cairo_fill(cr);
    }
    // A tick every tenth of the way; the players' marks are centred on them.
    for (int k = 0; k <= 10; ++k) {
      const double y = 12.5 + RecorridoLinea * k / 10.0;
      Fuente(cr, {220, 230, 255});
      cairo_rectangle(cr, cx - 9, std::round(y) - 1, 3, 2);
      cairo_rectangle(cr, cx + 6, std::round(y) - 1, 3, 2);
      cairo_fill(cr);
    }
    // The chequered finish at the top.
    Redondeado(cr, 1, 1, AnchoLinea - 2, 13, 2);
    Fuente(cr, {30, 30, 40});
    cairo_fill(cr);
    for (int fy = 0; fy < 3; ++fy)
      for (int fx = 0; fx < 5; ++fx)
        if ((fx + fy) % 2 == 0) {
          cairo_rectangle(cr, 2 + fx * 4, 2 + fy * 4, 4, 4);
          Fuente(cr, {250, 250, 250});
          cairo_fill(cr);
        }
    // The start line at the bottom.
    Redondeado(cr, 1, AltoLinea - 13, AnchoLinea - 2, 6, 2);
    Rellenar(cr, {240, 90, 70}, 1.0, 0.45);
  });
  paquete.AgregarGrafico("OSDLineaMapa", s.get());
}

// One speed segment: a gap column on the left, then three lit columns.
void Velocidad(TPaquete& paquete) {
  std::vector<Superficie> cuadros;
  const Color normal[3] = {{186, 255, 150}, {80, 214, 70}, {30, 130, 40}};
  const Color rapido[3] = {{255, 238, 130}, {252, 128, 32}, {200, 36, 30}};
  for (const Color* c : {normal, rapido}) {
    Superficie s = NuevaRgb(4, 8, Clave);
    for (int y = 0; y < 8; ++y) {
      const Color fila = y < 2 ? c[0] : y < 6 ? c[1] : c[2];
      for (int x = 1; x < 4; ++x) PonerPixel(s.get(), x, y, x == 1 ? Aclarar(fila, 0.25) : fila);
    }
    cuadros.push_back(std::move(s));
  }
  paquete.AgregarGrafico("OSDVelocidad", cuadros, 2);
}

// The chat panel is stretched in height only: a plain vertical gradient with
// thin rules, so that any stretch keeps its look.
void MarcoChat(TPaquete& paquete) {
  const int W = 640, H = 96;
  Superficie s = CuadroOpaco(W, H, {20, 26, 60}, [&](cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, W, H);
    Degradado(cr, 0, H, {30, 42, 92}, {14, 18, 46});
    cairo_fill(cr);
    Fuente(cr, kPanelBorde);
    cairo_rectangle(cr, 0, 0, W, 2);
    cairo_rectangle(cr, 0, H - 2, W, 2);
    cairo_rectangle(cr, 0, 0, 2, H);
    cairo_rectangle(cr, W - 2, 0, 2, H);
    cairo_fill(cr);
    Fuente(cr, {236, 190, 72});
    cairo_rectangle(cr, 6, 4, W - 12, 1);
    cairo_fill(cr);
  });
  paquete.AgregarGrafico("OSDMarcoChat", s.get(), false);
}

}  // namespace

void AgregarMarcador(TPaquete& paquete) {
  Marcador(paquete);
  LineaMapa(paquete);
  Velocidad(paquete);
  MarcoChat(paquete);
}

// --- medals ---------------------------------------------------------------------------

void DibujarMedalla(cairo_t* cr, double cx, double cy, double r, double giro) {
  const double a = std::max(0.08, std::abs(giro));
  const Color oro{250, 204, 64};
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, a, 1);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
  cairo_restore(cr);
  Fuente(cr, Oscurecer(oro, 0.15));
  cairo_fill_preserve(cr);
  Fuente(cr, Oscurecer(oro, 0.55));
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  if (giro <= 0.15 && giro >= -0.15) return;
  // The face: a lighter disc and a star.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, giro < 0 ? -a : a, 1);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, r * 0.74, 0, 2 * M_PI);
  Fuente(cr, oro);
  cairo_fill(cr);
  cairo_new_path(cr);
  for (int i = 0; i < 10; ++i) {
    const double ang = -M_PI / 2 + i * M_PI / 5, rr = i % 2 == 0 ? r * 0.55 : r * 0.24;
    const double x = std::cos(ang) * rr, y = std::sin(ang) * rr;
    i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  Fuente(cr, {255, 246, 196});
  cairo_fill(cr);
  // Light from the top left.
  cairo_new_path(cr);
  cairo_arc(cr, -r * 0.35, -r * 0.4, r * 0.16, 0, 2 * M_PI);
  Fuente(cr, {255, 255, 240});
  cairo_fill(cr);
  cairo_restore(cr);
}

namespace {

void Medalla(TPaquete& paquete) {
  const int W = 24, H = 48;
  Superficie s = CuadroConClave(W, H, [&](cairo_t* cr) {
    // The ribbon: two bands meeting behind the disc.
    const Color azul{52, 96, 210}, rojo{222, 56, 64};
    cairo_move_to(cr, 2, 0);
    cairo_line_to(cr, 10, 0);
    cairo_line_to(cr, 15, 26);
    cairo_line_to(cr, 8, 26);
    cairo_close_path(cr);
    Rellenar(cr, azul, 1.4);
    cairo_move_to(cr, 22, 0);
    cairo_line_to(cr, 14, 0);
    cairo_line_to(cr, 9, 26);
    cairo_line_to(cr, 16, 26);
    cairo_close_path(cr);
    Rellenar(cr, rojo, 1.4);
    DibujarMedalla(cr, W / 2.0, 34.5, 10.5);
  });
  paquete.AgregarGrafico("OSDMedalla", s.get());
}

// The winner's mark: a small gold cup with a star.
void MedallaOnline(TPaquete& paquete) {
  const int W = 32, H = 48;
  Superficie s = CuadroConClave(W, H, [&](cairo_t* cr) {
    const Color oro{250, 204, 64}, oscuro = Oscurecer(oro, 0.55);
    // Handles.
    cairo_set_line_width(cr, 3.2);
    Fuente(cr, oscuro);
    cairo_new_path(cr);
    cairo_arc(cr, 6.5, 16, 5, M_PI * 0.5, M_PI * 1.5);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc_negative(cr, 25.5, 16, 5, M_PI * 0.5, -M_PI * 0.5);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.4);
    Fuente(cr, oro);
    cairo_new_path(cr);
    cairo_arc(cr, 6.5, 16, 5, M_PI * 0.5, M_PI * 1.5);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc_negative(cr, 25.5, 16, 5, M_PI * 0.5, -M_PI * 0.5);
    cairo_stroke(cr);
    // The bowl.
    cairo_move_to(cr, 6, 8);
    cairo_line_to(cr, 26, 8);
    cairo_curve_to(cr, 26, 22, 22, 28, 16, 29);
    cairo_curve_to(cr, 10, 28, 6, 22, 6, 8);
    cairo_close_path(cr);
    Rellenar(cr, oro, 1.8);
    cairo_rectangle(cr, 8.5, 10, 3, 11);
    Fuente(cr, {255, 246, 196});
    cairo_fill(cr);
    // Stem and base.
    cairo_rectangle(cr, 14, 28, 4, 7);
    Rellenar(cr, Oscurecer(oro, 0.1), 1.4);
    Redondeado(cr, 8, 35, 16, 6, 1.5);
    Rellenar(cr, {150, 92, 48}, 1.6);
    // A star on the bowl.
    cairo_new_path(cr);
    for (int i = 0; i < 10; ++i) {
      const double ang = -M_PI / 2 + i * M_PI / 5, rr = i % 2 == 0 ? 5.5 : 2.4;
      const double x = 16 + std::cos(ang) * rr, y = 16.5 + std::sin(ang) * rr;
      i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    Rellenar(cr, {255, 250, 230}, 1.0, 0.35);
    Destello(cr, 27, 4.5, 4, {255, 255, 255});
  });
  paquete.AgregarGrafico("OSDMedallaOnline", s.get());
}

// The stage-clear board "OSDFinFase" (720 x 480, drawn at the world offset
// over the players, half see-through): a ribbon where "STAGE CLEAR" is written, a plate under
// each row of results and one under the closing note, so that the texts of
// the stage-clear panel stand on clear ground whatever the stage shows there.
// The game writes the texts at fixed places of the 640-wide play area (40 to
// the right in this design): the title at y 120 (about 40 high), the rows at
// y 200, 250, 300 and 350 (place at x 5 and 340, names at 30 and 365, scores
// at 170 and 505, medals at 280, 305 and 615, 50 high from 5 above the row),
// the note at y 440.
void TableroFinFase(TPaquete& paquete) {
  Superficie s = CuadroConClave(720, 480, [](cairo_t* cr) {
    const Color placa{28, 38, 78}, borde{120, 150, 220}, cinta{40, 84, 196}, oro{250, 204, 64};
    auto plancha = [&](double x, double y, double w, double h) {
      Redondeado(cr, x, y, w, h, 8);
      Degradado(cr, y, y + h, Aclarar(placa, 0.12), placa);
      cairo_fill_preserve(cr);
      Fuente(cr, borde);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    };
    for (int r = 1; r <= 4; ++r) {
      const double y = 150 + 50 * r - 5;
      plancha(40 + 1, y, 332, 26);
      plancha(40 + 337, y, 302, 26);
    }
    // The ribbon: a band with folded ends, gold edges.
    const double x0 = 170, x1 = 550, y0 = 110, y1 = 170;
    for (int lado : {-1, 1}) {
      const double xa = lado < 0 ? x0 : x1;
      cairo_move_to(cr, xa, y0 + 12);
      cairo_line_to(cr, xa + lado * 46, y0 + 12);
      cairo_line_to(cr, xa + lado * 30, (y0 + y1) / 2 + 6);
      cairo_line_to(cr, xa + lado * 46, y1 + 12);
      cairo_line_to(cr, xa, y1 + 12);
      cairo_close_path(cr);
      Rellenar(cr, Oscurecer(cinta, 0.35), 2, 0.5);
    }
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    Degradado(cr, y0, y1, Aclarar(cinta, 0.2), cinta);
    cairo_fill_preserve(cr);
    Fuente(cr, Oscurecer(cinta, 0.6));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (double y : {y0 + 5, y1 - 7}) {
      cairo_rectangle(cr, x0 + 4, y, x1 - x0 - 8, 2);
      Fuente(cr, oro);
      cairo_fill(cr);
    }
    Destello(cr, x0 + 18, y0 + 30, 7, {255, 246, 200});
    Destello(cr, x1 - 18, y0 + 30, 7, {255, 246, 200});
    // Under the closing note.
    plancha(190, 433, 340, 32);
  });
  paquete.AgregarGrafico("OSDFinFase", s.get());
}

}  // namespace

void AgregarMedallas(TPaquete& paquete) {
  Medalla(paquete);
  MedallaOnline(paquete);
  TableroFinFase(paquete);
}

}  // namespace osd

void GenerarOSD(TPaquete& paquete) {
  osd::AgregarMarcador(paquete);
  osd::AgregarMedallas(paquete);
  osd::AgregarEspera(paquete);
  osd::AgregarCreditos(paquete);
  osd::AgregarTinta(paquete);
  osd::EscribirArteTitulo(paquete);
  osd::EscribirArteFinales(paquete);
}
