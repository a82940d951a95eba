/*
 * Small drawing helpers over cairo image surfaces and FreeType: colour mixing, surfaces read and
 * written pixel by pixel, one-bit masks taken from alpha and then grown, subtracted and painted,
 * text rendered into masks, PNG pictures kept as byte strings, and frames tiled into one sheet.
 * Pixels are cairo's native 32-bit words, with alpha in the top byte and then red, green and blue,
 * premultiplied in ARGB32, while Color holds unpremultiplied RGB. The functions that reach into
 * pixel memory flush the surface first, and those that write mark it dirty afterwards, so raw
 * access and cairo drawing see the same pixels. Font faces are cached for the life of the process.
 */
#include "tools/contenido/Lienzo.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>

namespace lienzo {

namespace {

// Rounds half away from zero and clamps: 127.5 gives 128, 300 gives 255, and -3 gives 0.
uint8_t Canal(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// Rows start at multiples of the stride, which can exceed width * 4; the size_t product keeps
// large offsets from overflowing int.
uint32_t* Fila(cairo_surface_t* s, int y) {
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) + static_cast<size_t>(y) * cairo_image_surface_get_stride(s));
}

}  // namespace

// Linear per channel, with t = 0 giving a and t = 1 giving b; Oscurecer({200, 100, 50}, 0.2) gives
// {160, 80, 40}.
Color Mezclar(Color a, Color b, double t) {
  return {Canal(a.r + (b.r - a.r) * t), Canal(a.g + (b.g - a.g) * t), Canal(a.b + (b.b - a.b) * t)};
}
Color Oscurecer(Color c, double t) { return Mezclar(c, {0, 0, 0}, t); }
Color Aclarar(Color c, double t) { return Mezclar(c, {255, 255, 255}, t); }

void Fuente(cairo_t* cr, Color c, double alfa) {
  cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alfa);
}

Superficie NuevaArgb(int ancho, int alto) {
  Superficie s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, ancho, alto));
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cairo could not create a surface");
  return s;  // cairo clears new image surfaces
}

// RGB24 has no alpha, so the whole surface is painted with fondo.
Superficie NuevaRgb(int ancho, int alto, Color fondo) {
  Superficie s(cairo_image_surface_create(CAIRO_FORMAT_RGB24, ancho, alto));
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cairo could not create a surface");
  Contexto cr = Dibujar(s.get());
  Fuente(cr.get(), fondo);
  cairo_paint(cr.get());
  return s;
}

Contexto Dibujar(cairo_surface_t* s) { return Contexto(cairo_create(s)); }
int Ancho(cairo_surface_t* s) { return cairo_image_surface_get_width(s); }
int Alto(cairo_surface_t* s) { return cairo_image_surface_get_height(s); }

// ARGB32 stores colour premultiplied, so channels are divided back by alpha: a = 128 with a stored
// 64 gives 127.5, rounded to 128. Any other format counts as opaque, a fully transparent pixel
// returns Color{}, and x and y are not range-checked.
Color LeerPixel(cairo_surface_t* s, int x, int y) {
  cairo_surface_flush(s);
  uint32_t v = Fila(s, y)[x];
  uint8_t a = cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32 ? (v >> 24) : 255;
  Color c{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
  if (a == 0) return {};
  if (a < 255) c = {Canal(c.r * 255.0 / a), Canal(c.g * 255.0 / a), Canal(c.b * 255.0 / a)};
  return c;
}

// Out-of-range points are ignored; the pixel is written opaque, which is valid in both ARGB32 and
// RGB24.
void PonerPixel(cairo_surface_t* s, int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= Ancho(s) || y >= Alto(s)) return;
  cairo_surface_flush(s);
  Fila(s, y)[x] = 0xFF000000u | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
  cairo_surface_mark_dirty(s);
}

// Turns an ARGB picture into opaque RGB24 with a colour key. Pixels under half alpha become the
// key; the rest are unpremultiplied with rounding, so a = 200 with a stored 100 gives (25500 +
// 100) / 200 = 128.
Superficie Umbralizar(cairo_surface_t* argb, Color clave) {
  cairo_surface_flush(argb);
  const int w = Ancho(argb), h = Alto(argb);
  Superficie r(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
  const uint32_t claveRgb = 0xFF000000u | (uint32_t(clave.r) << 16) | (uint32_t(clave.g) << 8) | clave.b;
  for (int y = 0; y < h; ++y) {
    const uint32_t* o = Fila(argb, y);
    uint32_t* d = Fila(r.get(), y);
    for (int x = 0; x < w; ++x) {
      const uint32_t v = o[x];
      const uint32_t a = v >> 24;
      if (a < 128) {
        d[x] = claveRgb;
        continue;
      }
      auto des = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
      uint32_t cr = des((v >> 16) & 0xFF), cg = des((v >> 8) & 0xFF), cb = des(v & 0xFF);
      uint32_t px = 0xFF000000u | (cr << 16) | (cg << 8) | cb;
      if (px == claveRgb) px = claveRgb ^ 0x00010000u;  // keep the key out of the art
      d[x] = px;
    }
  }
  cairo_surface_mark_dirty(r.get());
  return r;
}

// --- masks -----------------------------------------------------------------------

bool Mascara::Vacia() const {
  return std::none_of(p.begin(), p.end(), [](uint8_t v) { return v != 0; });
}

// Cells with alpha of 128 or more are set. A8 reads its byte, ARGB32 its top byte, and any other
// format counts every cell as set.
Mascara MascaraDe(cairo_surface_t* s) {
  cairo_surface_flush(s);
  const int w = Ancho(s), h = Alto(s);
  Mascara m(w, h);
  const cairo_format_t f = cairo_image_surface_get_format(s);
  const unsigned char* datos = cairo_image_surface_get_data(s);
  const int paso = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y) {
    const unsigned char* fila = datos + static_cast<size_t>(y) * paso;
    for (int x = 0; x < w; ++x) {
      unsigned a = 0;
      if (f == CAIRO_FORMAT_A8) a = fila[x];
      else if (f == CAIRO_FORMAT_ARGB32) a = reinterpret_cast<const uint32_t*>(fila)[x] >> 24;
      else a = 255;
      m.Poner(x, y, a >= 128);
    }
  }
  return m;
}

Caja Extension(const Mascara& m) {
  // The minimum bounds start at the size and the maximum at -1, so a mask with no cell set leaves
  // x1 at -1 and returns Caja{}; found bounds are inclusive.
  Caja c{m.ancho, m.alto, -1, -1};
  for (int y = 0; y < m.alto; ++y)
    for (int x = 0; x < m.ancho; ++x)
      if (m.En(x, y)) {
        c.x0 = std::min(c.x0, x);
        c.y0 = std::min(c.y0, y);
        c.x1 = std::max(c.x1, x);
        c.y1 = std::max(c.y1, y);
      }
  if (c.x1 < 0) return Caja{};
  return c;
}

// Copies each set cell to (x + dx, y + dy) in a new mask of the given size.
Mascara Desplazar(const Mascara& m, int dx, int dy, int ancho, int alto) {
  Mascara r(ancho, alto);
  for (int y = 0; y < m.alto; ++y)
    for (int x = 0; x < m.ancho; ++x)
      if (m.En(x, y)) r.Poner(x + dx, y + dy);
  return r;
}

// Each pass sets every cell that has a set neighbour among the eight around it, reading the copy o
// so a pass grows the mask by one cell only; radio passes grow it by radio cells.
Mascara Dilatar(const Mascara& m, int radio) {
  Mascara r = m;
  for (int paso = 0; paso < radio; ++paso) {
    Mascara o = r;
    for (int y = 0; y < r.alto; ++y)
      for (int x = 0; x < r.ancho; ++x) {
        if (o.En(x, y)) continue;
        bool cerca = false;
        for (int j = -1; j <= 1 && !cerca; ++j)
          for (int i = -1; i <= 1 && !cerca; ++i) cerca = o.En(x + i, y + j);
        if (cerca) r.Poner(x, y);
      }
  }
  return r;
}

// Clears from a every cell set in b, with b read over a's size.
Mascara Restar(const Mascara& a, const Mascara& b) {
  Mascara r = a;
  for (int y = 0; y < a.alto; ++y)
    for (int x = 0; x < a.ancho; ++x)
      if (b.En(x, y)) r.Poner(x, y, false);
  return r;
}

void Pintar(cairo_surface_t* s, const Mascara& m, int x, int y, Color c) {
  PintarDegradado(s, m, x, y, c, c, 0, 0);
}

// Colours go by mask row. t runs from 0 at filaArriba to 1 at filaAbajo, clamped, so with 0 and 10
// row 5 is a half mix; when filaAbajo is not greater, every row takes arriba, which Pintar relies
// on. Only the mask's extent is scanned, pixels off the surface are skipped, and all writes are
// opaque.
void PintarDegradado(cairo_surface_t* s, const Mascara& m, int x, int y, Color arriba, Color abajo, int filaArriba,
                     int filaAbajo) {
  const Caja e = Extension(m);
  if (e.Vacia()) return;
  cairo_surface_flush(s);
  const int w = Ancho(s), h = Alto(s);
  for (int j = e.y0; j <= e.y1; ++j) {
    const double t = filaAbajo > filaArriba ? std::clamp(double(j - filaArriba) / (filaAbajo - filaArriba), 0.0, 1.0) : 0.0;
    const Color c = Mezclar(arriba, abajo, t);
    const uint32_t px = 0xFF000000u | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
    for (int i = e.x0; i <= e.x1; ++i) {
      if (!m.En(i, j)) continue;
      const int px_x = x + i, px_y = y + j;
      if (px_x < 0 || px_y < 0 || px_x >= w || px_y >= h) continue;
      Fila(s, px_y)[px_x] = px;
    }
  }
  cairo_surface_mark_dirty(s);
}

void Contornear(cairo_surface_t* s, const Mascara& m, int x, int y, Color borde, int grosor) {
  // The ring is the shape grown by grosor minus the shape itself, so the border lies outside it.
  Pintar(s, Restar(Dilatar(m, grosor), m), x, y, borde);
}

// --- TrueType faces --------------------------------------------------------------

std::string CarpetaDejaVu() { return "/usr/share/fonts/truetype/dejavu/"; }

namespace {

// Started once on first use and never released; if start-up throws, the next call tries again.
FT_Library Biblioteca() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) throw std::runtime_error("FreeType could not start");
    return l;
  }();
  return lib;
}

const cairo_user_data_key_t ClaveCaraFt{};

}  // namespace

cairo_font_face_t* CaraTtf(const std::string& fichero) {
  // Faces are cached by path and never destroyed, so the same pointer comes back for each call
  // with that path; a failure throws and caches nothing.
  static std::map<std::string, cairo_font_face_t*> caras;
  auto it = caras.find(fichero);
  if (it != caras.end()) return it->second;
  FT_Face cara = nullptr;
  if (FT_New_Face(Biblioteca(), fichero.c_str(), 0, &cara) != 0)
    throw std::runtime_error("cannot read the font \"" + fichero + "\" (Debian package fonts-dejavu-core)");
  cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(cara, 0);
  // The FreeType face lives as long as the cairo face that uses it.
  if (cairo_font_face_set_user_data(cf, &ClaveCaraFt, cara, [](void* p) { FT_Done_Face(static_cast<FT_Face>(p)); }) !=
      CAIRO_STATUS_SUCCESS) {
    // The release callback was not attached, so both faces are freed here.
    cairo_font_face_destroy(cf);
    FT_Done_Face(cara);
    throw std::runtime_error("cairo could not use the font \"" + fichero + "\"");
  }
  caras.emplace(fichero, cf);
  return cf;
}

cairo_font_face_t* DejaVu(const std::string& nombreFichero) { return CaraTtf(CarpetaDejaVu() + nombreFichero); }

Mascara MascaraTexto(const std::string& utf8, const OpcionesGlifo& o, int ancho, int alto, int origen, int base) {
  Superficie s(cairo_image_surface_create(CAIRO_FORMAT_A8, ancho, alto));
  Contexto cr = Dibujar(s.get());
  cairo_set_font_face(cr.get(), o.cara);
  cairo_matrix_t mat;
  cairo_matrix_init_scale(&mat, o.tamano * o.escalaX, o.tamano * o.escalaY);
  cairo_set_font_matrix(cr.get(), &mat);
  cairo_font_options_t* op = cairo_font_options_create();
  // monocromo turns antialiasing off and sets hinting to full, giving hard-edged glyphs; MascaraDe
  // then thresholds the coverage at 128.
  cairo_font_options_set_antialias(op, o.monocromo ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(op, o.monocromo ? CAIRO_HINT_STYLE_FULL : CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(op, CAIRO_HINT_METRICS_ON);
  cairo_set_font_options(cr.get(), op);
  cairo_font_options_destroy(op);
  cairo_set_antialias(cr.get(), o.monocromo ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
  cairo_move_to(cr.get(), origen, base);
  cairo_set_source_rgba(cr.get(), 0, 0, 0, 1);
  cairo_show_text(cr.get(), utf8.c_str());
  cr.reset();
  return MascaraDe(s.get());
}

// --- PNG -----------------------------------------------------------------------------

std::string Png(cairo_surface_t* s) {
  std::string bytes;
  auto escribir = [](void* destino, const unsigned char* datos, unsigned int n) -> cairo_status_t {
    static_cast<std::string*>(destino)->append(reinterpret_cast<const char*>(datos), n);
    return CAIRO_STATUS_SUCCESS;
  };
  if (cairo_surface_write_to_png_stream(s, escribir, &bytes) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cairo could not encode a PNG picture");
  return bytes;
}

Superficie LeerPng(const std::string& bytes) {
  struct Lector {
    const std::string* b;
    size_t pos;
  } lector{&bytes, 0};
  auto leer = [](void* origen, unsigned char* datos, unsigned int n) -> cairo_status_t {
    Lector* l = static_cast<Lector*>(origen);
    // Fails when fewer than n bytes remain; pos never passes size, so the subtraction cannot wrap.
    if (l->b->size() - l->pos < n) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(datos, l->b->data() + l->pos, n);
    l->pos += n;
    return CAIRO_STATUS_SUCCESS;
  };
  Superficie s(cairo_image_surface_create_from_png_stream(leer, &lector));
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("a PNG picture could not be decoded");
  return s;
}

Superficie Componer(const std::vector<Superficie>& cuadros, int columnas) {
  // Frames go left to right, then down, and all must be the size of the first. A single row may be
  // short: 5 frames in 8 columns make a sheet 5 frames wide, while 10 frames in 4 columns throw
  // because the third row would be partial.
  if (cuadros.empty() || columnas < 1) throw std::runtime_error("a picture needs at least one frame");
  const int w = Ancho(cuadros[0].get()), h = Alto(cuadros[0].get());
  const int n = static_cast<int>(cuadros.size());
  const int filas = (n + columnas - 1) / columnas;
  if (filas > 1 && n % columnas != 0)
    throw std::runtime_error("the frames must fill whole rows");  // else the game would count extra frames
  Superficie hoja(cairo_image_surface_create(cairo_image_surface_get_format(cuadros[0].get()), w * std::min(n, columnas), h * filas));
  Contexto cr = Dibujar(hoja.get());
  // SOURCE copies alpha as it is instead of blending onto the sheet.
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
  for (int i = 0; i < n; ++i) {
    if (Ancho(cuadros[i].get()) != w || Alto(cuadros[i].get()) != h) throw std::runtime_error("frames of one picture differ in size");
    const int x = (i % columnas) * w, y = (i / columnas) * h;
    cairo_set_source_surface(cr.get(), cuadros[i].get(), x, y);
    cairo_rectangle(cr.get(), x, y, w, h);
    cairo_fill(cr.get());
  }
  return hoja;
}

}  // namespace lienzo
