// Screen pictures: the splash picture "Graficos/Logo.png" and the stage
// preview card "PreviewDefecto" of the main image list.
#include "tools/contenido/Familias.h"
#include "tools/contenido/Frelkin.h"
#include "tools/contenido/Lienzo.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace lienzo;

namespace {

// Adds a closed rounded-rectangle subpath clockwise from the top-right corner, without drawing
// anything, so the caller can fill, stroke or clip it. The new subpath keeps it from joining any
// earlier current point. It assumes r is at most half of w and h, as with the logo badge (r 28 on
// 384 by 172).
void RectanguloRedondeado(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Sets the source to a vertical gradient from a at y0 to b at y1, with 0..255 channels scaled to
// cairo's 0..1. Destroying the pattern right away is fine because the context keeps its own
// reference.
void Degradado(cairo_t* cr, double y0, double y1, Color a, Color b) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(g, 0, a.r / 255.0, a.g / 255.0, a.b / 255.0);
  cairo_pattern_add_color_stop_rgb(g, 1, b.r / 255.0, b.g / 255.0, b.b / 255.0);
  cairo_set_source(cr, g);
  cairo_pattern_destroy(g);
}

// A meadow road running to a vanishing point (fx, fy), in the current clip:
// sky, one hill line, grass, and a dirt road with dashed middle marks.
void Camino(cairo_t* cr, double x0, double y0, double w, double h, double fx, double fy, double grosor) {
  // The sky gradient ends at the horizon fy but fills the whole rectangle; the part below fy is
  // painted over by the grass.
  const Color cielo1{96, 170, 240}, cielo2{200, 232, 255};
  Degradado(cr, y0, fy, cielo1, cielo2);
  cairo_rectangle(cr, x0, y0, w, h);
  cairo_fill(cr);
  // Sun and two clouds.
  Fuente(cr, {255, 240, 170});
  // The sun is sized and placed from the sky height fy - y0. In the logo that height is 78, which
  // gives a radius of 14.04 centred 29.64 below the badge top.
  cairo_arc(cr, x0 + w * 0.80, y0 + (fy - y0) * 0.38, (fy - y0) * 0.18, 0, 2 * M_PI);
  cairo_fill(cr);
  Fuente(cr, {255, 255, 255});
  for (int i = 0; i < 2; ++i) {
    // Each cloud is three overlapping circles filled as one path; the second cloud sits 0.36 of
    // the width further right and lower.
    const double cx = x0 + w * (0.22 + 0.36 * i), cy = y0 + (fy - y0) * (0.30 + 0.22 * i), r = (fy - y0) * 0.10;
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_arc(cr, cx + r * 1.2, cy - r * 0.5, r * 1.3, 0, 2 * M_PI);
    cairo_arc(cr, cx + r * 2.5, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  // Far hills.
  Fuente(cr, {120, 196, 110});
  cairo_move_to(cr, x0, fy + 2);
  // The ridge is 25 points on a sine whose height is 0.6 to 1.0 times 0.16 of the sky height above
  // fy. It closes 2 px below the horizon so no sky shows between hills and grass.
  for (int i = 0; i <= 24; ++i) {
    const double t = i / 24.0;
    cairo_line_to(cr, x0 + w * t, fy - (fy - y0) * 0.16 * (0.6 + 0.4 * std::sin(t * 9.0 + 1.0)));
  }
  cairo_line_to(cr, x0 + w, fy + 2);
  cairo_close_path(cr);
  cairo_fill(cr);
  // Grass.
  Degradado(cr, fy, y0 + h, {96, 180, 76}, {52, 140, 54});
  cairo_rectangle(cr, x0, fy, w, y0 + h - fy);
  cairo_fill(cr);
  // Road.
  const double pie = y0 + h, mitad = w * 0.42;
  cairo_move_to(cr, fx - 2, fy);
  cairo_line_to(cr, fx + 2, fy);
  cairo_line_to(cr, fx + mitad, pie);
  cairo_line_to(cr, fx - mitad, pie);
  cairo_close_path(cr);
  Degradado(cr, fy, pie, {214, 176, 120}, {186, 138, 84});
  cairo_fill_preserve(cr);
  Fuente(cr, {120, 84, 48});
  cairo_set_line_width(cr, grosor);
  cairo_stroke(cr);
  // Middle marks, longer towards the viewer.
  Fuente(cr, {250, 240, 210});
  for (int i = 0; i < 6; ++i) {
    // y(t) squares t, so the marks crowd near the horizon and spread towards the viewer. t0 runs
    // 0.25, 0.41, 0.57, 0.73, 0.89, and the sixth mark (1.05) breaks out, so five are drawn, each
    // widening from 0.5 + 2.5·t times grosor.
    auto y = [&](double t) { return fy + (pie - fy) * t * t; };
    const double t0 = 0.25 + i * 0.16, t1 = t0 + 0.08;
    if (t0 >= 1) break;
    const double a0 = 0.5 + 2.5 * t0, a1 = 0.5 + 2.5 * std::min(t1, 1.0);
    cairo_move_to(cr, fx - a0 * grosor / 2, y(t0));
    cairo_line_to(cr, fx + a0 * grosor / 2, y(t0));
    cairo_line_to(cr, fx + a1 * grosor / 2, y(std::min(t1, 1.0)));
    cairo_line_to(cr, fx - a1 * grosor / 2, y(std::min(t1, 1.0)));
    cairo_close_path(cr);
    cairo_fill(cr);
  }
}

// Text as a path, scaled down to fit `anchoMax`; returns its width.
double TextoTitulo(cairo_t* cr, const char* texto, double tamano, double anchoMax, double x, double y, bool centrar) {
  // When the advance exceeds anchoMax, the size shrinks in proportion (for example, advance 240 at
  // size 54 into 204 gives 45.9). The text is then measured again so the centring uses the new
  // size. The new path drops any earlier path, and the text is left as the current path.
  cairo_set_font_face(cr, DejaVu("DejaVuSans-Bold.ttf"));
  cairo_set_font_size(cr, tamano);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, texto, &ext);
  if (ext.x_advance > anchoMax) {
    tamano *= anchoMax / ext.x_advance;
    cairo_set_font_size(cr, tamano);
    cairo_text_extents(cr, texto, &ext);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, centrar ? x - ext.x_advance / 2 : x, y);
  cairo_text_path(cr, texto);
  return ext.x_advance;
}

// A title word: drop shadow, thick dark outline, warm gradient fill, shine.
void PalabraTitulo(cairo_t* cr, const char* texto, double tamano, double anchoMax, double x, double y, bool centrar) {
  const Color borde{72, 30, 22};
  // Shadow pass: the same word 4 px lower, stroked 8 wide and filled dark. Save and restore keep
  // the translate out of the main pass.
  cairo_save(cr);
  cairo_translate(cr, 0, 4);
  TextoTitulo(cr, texto, tamano, anchoMax, x, y, centrar);
  Fuente(cr, {40, 16, 30});
  cairo_set_line_width(cr, 8);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  cairo_restore(cr);

  // The path is rebuilt at the real position. The outline is stroked before the fill, so the fill
  // covers the inner half of the stroke. The gradient runs from 0.75 of the size above the
  // baseline down to it.
  TextoTitulo(cr, texto, tamano, anchoMax, x, y, centrar);
  Fuente(cr, borde);
  cairo_set_line_width(cr, 8);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  Degradado(cr, y - tamano * 0.75, y, {255, 236, 120}, {246, 140, 36});
  cairo_fill_preserve(cr);
  // Shine on the upper half of the letters.
  cairo_save(cr);
  // Clipping to the letter shapes confines the translucent band (0.78 to 0.56 of the size above
  // the baseline) to the glyphs. The 4000 px width covers any x, and restore drops the clip.
  cairo_clip(cr);
  Fuente(cr, {255, 255, 230}, 0.55);
  cairo_rectangle(cr, 0, y - tamano * 0.78, 4000, tamano * 0.22);
  cairo_fill(cr);
  cairo_restore(cr);
}

void Logo(TPaquete& paquete) {
  // The badge starts at y 40, leaving room above it for the hero's head and the title.
  const int W = 400, H = 220;
  Superficie argb = NuevaArgb(W, H);
  Contexto c = Dibujar(argb.get());
  cairo_t* cr = c.get();

  // The badge: a rounded window onto the meadow road.
  const double bx = 8, by = 40, bw = 384, bh = 172, br = 28;
  // The rounded path is built again after the clip, because cairo_clip consumes the current path
  // and the border stroke needs it.
  RectanguloRedondeado(cr, bx, by, bw, bh, br);
  cairo_save(cr);
  cairo_clip(cr);
  Camino(cr, bx, by, bw, bh, 250, by + 78, 3);
  cairo_restore(cr);
  RectanguloRedondeado(cr, bx, by, bw, bh, br);
  Fuente(cr, {26, 48, 96});
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);

  // The hero running out of the badge, head over its top edge.
  cairo_save(cr);
  cairo_translate(cr, 6, 30);
  cairo_scale(cr, 1.72, 1.72);
  TPoseFrelkin pose;
  pose.zancada = 0.8;
  pose.ondaBufanda = 0.6;
  pose.inclinacion = 0.12;
  DibujarFrelkin(cr, PaletaJugador(1), pose, 3.0);
  cairo_restore(cr);

  // Title.
  PalabraTitulo(cr, "Frelkin", 54, 204, 282, 62, true);
  PalabraTitulo(cr, "Zorurazer", 54, 208, 282, 118, true);

  // "ONLINE" on a ribbon.
  const double rx = 196, ry = 140, rw = 172, rh = 30;
  // The ribbon is a six-point band whose ends jut 10 px past it and notch back in to its middle
  // height.
  cairo_move_to(cr, rx - 10, ry);
  cairo_line_to(cr, rx + rw + 10, ry);
  cairo_line_to(cr, rx + rw, ry + rh / 2);
  cairo_line_to(cr, rx + rw + 10, ry + rh);
  cairo_line_to(cr, rx - 10, ry + rh);
  cairo_line_to(cr, rx, ry + rh / 2);
  cairo_close_path(cr);
  Degradado(cr, ry, ry + rh, {232, 62, 70}, {176, 30, 48});
  cairo_fill_preserve(cr);
  Fuente(cr, {90, 14, 30});
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_set_font_face(cr, DejaVu("DejaVuSans-Bold.ttf"));
  cairo_set_font_size(cr, 21);
  const char* online = "O N L I N E";
  cairo_text_extents_t ext;
  cairo_text_extents(cr, online, &ext);
  // Centred horizontally by advance; the baseline 7.5 below the band's middle puts the 21 px
  // capitals roughly mid-band.
  cairo_move_to(cr, rx + rw / 2 - ext.x_advance / 2, ry + rh / 2 + 7.5);
  cairo_text_path(cr, online);
  Fuente(cr, {255, 250, 240});
  cairo_fill(cr);

  c.reset();
  Superficie logo = Umbralizar(argb.get());
  // (0, 0) lies outside the rounded badge, so after Umbralizar it must hold the key colour. If
  // anything painted that corner, the build stops.
  if (LeerPixel(logo.get(), 0, 0) != Clave) throw std::runtime_error("the splash picture must have the key colour at (0, 0)");
  paquete.Escribir("Graficos/Logo.png", Png(logo.get()));
}

// The card shown for a stage without its own preview: the road under a
// cloudy sky and a big question mark.
void PreviewDefecto(TPaquete& paquete) {
  // The card is opaque (added with transparente false), 120 by 96, with the horizon at y 40 and
  // the vanishing point at mid-width.
  const int W = 120, H = 96;
  Superficie s = NuevaRgb(W, H, {96, 170, 240});
  Contexto c = Dibujar(s.get());
  cairo_t* cr = c.get();
  Camino(cr, 0, 0, W, H, 60, 40, 1.5);
  // Question mark in a round sign.

  cairo_arc(cr, 60, 30, 19, 0, 2 * M_PI);
  Fuente(cr, {255, 255, 255}, 0.92);
  cairo_fill_preserve(cr);
  Fuente(cr, {26, 48, 96});
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  cairo_set_font_face(cr, DejaVu("DejaVuSans-Bold.ttf"));
  cairo_set_font_size(cr, 30);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, "?", &ext);
  // This centres the glyph's ink box, not its advance, on (60, 30): the bearings offset the origin
  // to the box's top-left corner.
  cairo_move_to(cr, 60 - ext.x_bearing - ext.width / 2, 30 - ext.y_bearing - ext.height / 2);
  cairo_text_path(cr, "?");
  Fuente(cr, {230, 120, 30});
  cairo_fill_preserve(cr);
  Fuente(cr, {120, 52, 20});
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  // A thin frame.
  cairo_rectangle(cr, 0.5, 0.5, W - 1, H - 1);
  Fuente(cr, {26, 48, 96});
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  c.reset();
  paquete.AgregarGrafico("PreviewDefecto", s.get(), false);
}

}  // namespace

void GenerarPantallas(TPaquete& paquete) {
  Logo(paquete);
  PreviewDefecto(paquete);
}
