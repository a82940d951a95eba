// Drawing helpers shared by every picture family of the content generator:
// cairo surfaces, the colour-key thresholding, pixel masks and their outlines,
// TrueType glyphs turned into masks, and PNG bytes in and out.
//
// Pictures are drawn with alpha into ARGB surfaces and then thresholded: a
// pixel with 50% coverage or more becomes opaque in its un-premultiplied
// colour, anything less becomes the key colour. The game flattens PNG alpha
// when it loads a picture, so soft edges would turn into a pink fringe.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lienzo {

struct Color {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Color&) const = default;
};

// Pure magenta: the key colour of every transparent picture.
inline constexpr Color Clave{255, 0, 255};
// The same colour as the image list stores it (0x00BBGGRR).
inline constexpr uint32_t ClaveDxg = 0x00FF00FF;

Color Mezclar(Color a, Color b, double t);    // t = 0 -> a, 1 -> b
Color Oscurecer(Color c, double t);           // towards black
Color Aclarar(Color c, double t);             // towards white
void Fuente(cairo_t* cr, Color c, double alfa = 1.0);  // set as the source

// --- cairo objects with ownership --------------------------------------------
struct BorrarSuperficie {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct BorrarContexto {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Superficie = std::unique_ptr<cairo_surface_t, BorrarSuperficie>;
using Contexto = std::unique_ptr<cairo_t, BorrarContexto>;

Superficie NuevaArgb(int ancho, int alto);               // fully transparent
Superficie NuevaRgb(int ancho, int alto, Color fondo);   // opaque, filled
Contexto Dibujar(cairo_surface_t* s);
int Ancho(cairo_surface_t* s);
int Alto(cairo_surface_t* s);

// Pixel access on ARGB32 / RGB24 surfaces (flushes and marks dirty as needed).
Color LeerPixel(cairo_surface_t* s, int x, int y);
void PonerPixel(cairo_surface_t* s, int x, int y, Color c);

// ARGB picture -> opaque RGB24 picture with the key colour where coverage is
// under 50%. Opaque pixels that happen to equal the key are nudged off it.
Superficie Umbralizar(cairo_surface_t* argb, Color clave = Clave);

// --- masks -------------------------------------------------------------------
// A binary picture: which pixels a shape covers.
struct Mascara {
  int ancho = 0, alto = 0;
  std::vector<uint8_t> p;

  Mascara() = default;
  Mascara(int w, int h) : ancho(w), alto(h), p(static_cast<size_t>(w) * h, 0) {}
  bool En(int x, int y) const {
    return x >= 0 && y >= 0 && x < ancho && y < alto && p[static_cast<size_t>(y) * ancho + x];
  }
  void Poner(int x, int y, bool v = true) {
    if (x >= 0 && y >= 0 && x < ancho && y < alto) p[static_cast<size_t>(y) * ancho + x] = v;
  }
  bool Vacia() const;
};

struct Caja {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive; empty when x1 < x0
  bool Vacia() const { return x1 < x0 || y1 < y0; }
  int Ancho() const { return Vacia() ? 0 : x1 - x0 + 1; }
  int Alto() const { return Vacia() ? 0 : y1 - y0 + 1; }
};

// Coverage of an A8 or ARGB32 surface at 50% or more (RGB24: every pixel).
Mascara MascaraDe(cairo_surface_t* s);
Caja Extension(const Mascara& m);
// The mask moved by (dx, dy) inside a frame of the given size; pixels that
// leave it are dropped.
Mascara Desplazar(const Mascara& m, int dx, int dy, int ancho, int alto);
// Pixels within `radio` steps of the mask (8-neighbour steps), mask included.
Mascara Dilatar(const Mascara& m, int radio = 1);
// Pixels of `a` that are not in `b`.
Mascara Restar(const Mascara& a, const Mascara& b);
// Paints the mask's pixels in one colour at (x, y) of an RGB24 / ARGB32 surface.
void Pintar(cairo_surface_t* s, const Mascara& m, int x, int y, Color c);
// The same, with a vertical gradient from `arriba` at mask row `filaArriba`
// to `abajo` at row `filaAbajo` (clamped beyond them).
void PintarDegradado(cairo_surface_t* s, const Mascara& m, int x, int y, Color arriba, Color abajo, int filaArriba,
                     int filaAbajo);
// Outline by pixels: the mask's pixels in `relleno` (or its own colours when
// drawn already) ringed by `grosor` pixels of `borde`.
void Contornear(cairo_surface_t* s, const Mascara& m, int x, int y, Color borde, int grosor = 1);

// --- TrueType faces ----------------------------------------------------------
// Folder of the Debian DejaVu fonts (package fonts-dejavu-core).
std::string CarpetaDejaVu();
// A cairo face for a TTF file, loaded once through FreeType; throws
// std::runtime_error when the file cannot be read.
cairo_font_face_t* CaraTtf(const std::string& fichero);
cairo_font_face_t* DejaVu(const std::string& nombreFichero);  // "DejaVuSans-Bold.ttf"

// How a glyph is turned into pixels.
struct OpcionesGlifo {
  cairo_font_face_t* cara = nullptr;
  double tamano = 10;       // pixels per em
  double escalaX = 1.0;     // horizontal squeeze (< 1 for narrow glyphs)
  double escalaY = 1.0;
  bool monocromo = false;   // hinted black-and-white rendering instead of 50% threshold
};

// A glyph (UTF-8 text, usually one character) rendered into a mask. The
// baseline is row `base` and the pen starts at column `origen`.
Mascara MascaraTexto(const std::string& utf8, const OpcionesGlifo& o, int ancho, int alto, int origen, int base);

// --- PNG -----------------------------------------------------------------------
std::string Png(cairo_surface_t* s);
Superficie LeerPng(const std::string& bytes);  // throws on a bad picture

// Frames of one picture laid left to right, then top to bottom, no gaps.
Superficie Componer(const std::vector<Superficie>& cuadros, int columnas);

}  // namespace lienzo
