// Flag pictures "Paises/<code>.gif", 32 x 20: simple stripe and cross
// designs of our own for the countries the languages and profiles name, and
// the neutral "xx" shown for any code without a picture. The game reads
// flags as GIF; SDL_image reads GIF but cannot write it, so this file holds a
// small GIF89a writer (one global palette, LZW).
#include "tools/contenido/Familias.h"
#include "tools/contenido/Lienzo.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

using namespace lienzo;

namespace {

constexpr int kAncho = 32, kAlto = 20;

// ---- GIF89a ---------------------------------------------------------------

class TBits {
public:
  void Poner(unsigned codigo, int bits) {
    FAcumulado |= static_cast<uint32_t>(codigo) << FBits;
    FBits += bits;
    while (FBits >= 8) {
      FBytes.push_back(static_cast<char>(FAcumulado & 0xFF));
      FAcumulado >>= 8;
      FBits -= 8;
    }
  }
  std::string Terminar() {
    if (FBits > 0) FBytes.push_back(static_cast<char>(FAcumulado & 0xFF));
    FAcumulado = 0;
    FBits = 0;
    return std::move(FBytes);
  }

private:
  std::string FBytes;
  uint32_t FAcumulado = 0;
  int FBits = 0;
};

// LZW as GIF wants it: codes of growing width, least significant bit first,
// a clear code first and whenever the table is full.
std::string Lzw(const std::vector<uint8_t>& indices, int tamanoMinimo) {
  const unsigned limpiar = 1u << tamanoMinimo, fin = limpiar + 1;
  std::vector<uint16_t> hijos(4096 * 256, 0);  // (code, next index) -> code; 0 = none
  TBits salida;
  int ancho = tamanoMinimo + 1;
  unsigned ultimo = fin;  // the last code given out
  salida.Poner(limpiar, ancho);
  if (indices.empty()) {
    salida.Poner(fin, ancho);
    return salida.Terminar();
  }
  unsigned actual = indices[0];
  for (size_t i = 1; i < indices.size(); ++i) {
    const uint8_t k = indices[i];
    const uint16_t hijo = hijos[actual * 256 + k];
    if (hijo != 0) {
      actual = hijo;
      continue;
    }
    salida.Poner(actual, ancho);
    hijos[actual * 256 + k] = static_cast<uint16_t>(++ultimo);
    if (ultimo >= (1u << ancho) && ancho < 12) ++ancho;
    if (ultimo == 4095) {
      salida.Poner(limpiar, ancho);
      std::fill(hijos.begin(), hijos.end(), 0);
      ancho = tamanoMinimo + 1;
      ultimo = fin;
    }
    actual = k;
  }
  salida.Poner(actual, ancho);
  // The reader adds one more entry on reading that last code, and may widen
  // its codes for the end code.
  if (++ultimo >= (1u << ancho) && ancho < 12) ++ancho;
  salida.Poner(fin, ancho);
  return salida.Terminar();
}

void Palabra(std::string& s, int v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}

// A picture with at most 256 colours as GIF89a bytes.
std::string Gif(cairo_surface_t* imagen) {
  const int w = Ancho(imagen), h = Alto(imagen);
  std::vector<Color> paleta;
  std::vector<uint8_t> indices;
  indices.reserve(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Color c = LeerPixel(imagen, x, y);
      size_t i = 0;
      while (i < paleta.size() && !(paleta[i] == c)) ++i;
      if (i == paleta.size()) {
        if (paleta.size() == 256) throw std::runtime_error("a flag picture has more than 256 colours");
        paleta.push_back(c);
      }
      indices.push_back(static_cast<uint8_t>(i));
    }
  int bits = 1;
  while ((1u << bits) < paleta.size()) ++bits;
  paleta.resize(size_t{1} << bits);

  std::string s = "GIF89a";
  Palabra(s, w);
  Palabra(s, h);
  s.push_back(static_cast<char>(0x80 | 0x70 | (bits - 1)));  // global palette, 8-bit colour
  s.push_back(0);                                            // background colour
  s.push_back(0);                                            // square pixels
  for (const Color& c : paleta) {
    s.push_back(static_cast<char>(c.r));
    s.push_back(static_cast<char>(c.g));
    s.push_back(static_cast<char>(c.b));
  }
  s.push_back(0x2C);  // the image
  Palabra(s, 0);
  Palabra(s, 0);
  Palabra(s, w);
  Palabra(s, h);
  s.push_back(0);
  const int tamanoMinimo = std::max(2, bits);
  s.push_back(static_cast<char>(tamanoMinimo));
  const std::string datos = Lzw(indices, tamanoMinimo);
  for (size_t i = 0; i < datos.size(); i += 255) {
    const size_t n = std::min<size_t>(255, datos.size() - i);
    s.push_back(static_cast<char>(n));
    s.append(datos, i, n);
  }
  s.push_back(0);
  s.push_back(0x3B);
  return s;
}

// ---- The designs ------------------------------------------------------------

struct TBandera {
  Superficie s = NuevaRgb(kAncho, kAlto, {0, 0, 0});
  Contexto c = Dibujar(s.get());
  TBandera() { cairo_set_antialias(c.get(), CAIRO_ANTIALIAS_NONE); }
  cairo_t* cr() { return c.get(); }
  void Rect(double x, double y, double w, double h, Color color) {
    cairo_rectangle(cr(), x, y, w, h);
    Fuente(cr(), color);
    cairo_fill(cr());
  }
  // Equal stripes, across (horizontal) or down (vertical).
  void Franjas(const std::vector<Color>& colores, bool horizontales) {
    const double n = static_cast<double>(colores.size());
    for (size_t i = 0; i < colores.size(); ++i) {
      if (horizontales) Rect(0, std::round(kAlto * i / n), kAncho, kAlto, colores[i]);
      else Rect(std::round(kAncho * i / n), 0, kAncho, kAlto, colores[i]);
    }
  }
  void Linea(double x0, double y0, double x1, double y1, double grosor, Color color) {
    cairo_move_to(cr(), x0, y0);
    cairo_line_to(cr(), x1, y1);
    cairo_set_line_width(cr(), grosor);
    Fuente(cr(), color);
    cairo_stroke(cr());
  }
  std::string Bytes() {
    c.reset();
    return Gif(s.get());
  }
};

constexpr Color kRojo{206, 32, 40}, kAmarillo{250, 196, 0}, kAzul{0, 56, 150}, kBlanco{255, 255, 255},
    kNegro{20, 20, 20}, kOro{255, 206, 0}, kVerde{0, 140, 70}, kAzulMarino{16, 36, 110};

std::string Espanya() {
  TBandera b;
  b.Rect(0, 0, kAncho, kAlto, kRojo);
  b.Rect(0, 5, kAncho, 10, kAmarillo);
  return b.Bytes();
}

std::string Francia() {
  TBandera b;
  b.Franjas({kAzul, kBlanco, kRojo}, false);
  return b.Bytes();
}

std::string Alemania() {
  TBandera b;
  b.Franjas({kNegro, kRojo, kOro}, true);
  return b.Bytes();
}

std::string Italia() {
  TBandera b;
  b.Franjas({kVerde, kBlanco, kRojo}, false);
  return b.Bytes();
}

std::string ReinoUnido() {
  TBandera b;
  b.Rect(0, 0, kAncho, kAlto, kAzulMarino);
  b.Linea(0, 0, kAncho, kAlto, 4, kBlanco);
  b.Linea(kAncho, 0, 0, kAlto, 4, kBlanco);
  b.Linea(0, 0, kAncho, kAlto, 1.5, kRojo);
  b.Linea(kAncho, 0, 0, kAlto, 1.5, kRojo);
  b.Rect(13, 0, 6, kAlto, kBlanco);
  b.Rect(0, 7, kAncho, 6, kBlanco);
  b.Rect(14, 0, 4, kAlto, kRojo);
  b.Rect(0, 8, kAncho, 4, kRojo);
  return b.Bytes();
}

std::string Portugal() {
  TBandera b;
  b.Rect(0, 0, 13, kAlto, kVerde);
  b.Rect(13, 0, kAncho - 13, kAlto, kRojo);
  cairo_arc(b.cr(), 13, 10, 5, 0, 2 * M_PI);
  Fuente(b.cr(), kAmarillo);
  cairo_fill(b.cr());
  cairo_arc(b.cr(), 13, 10, 2.5, 0, 2 * M_PI);
  Fuente(b.cr(), kBlanco);
  cairo_fill(b.cr());
  return b.Bytes();
}

std::string EstadosUnidos() {
  TBandera b;
  for (int i = 0; i < 10; ++i) b.Rect(0, 2 * i, kAncho, 2, i % 2 == 0 ? kRojo : kBlanco);
  b.Rect(0, 0, 14, 10, kAzulMarino);
  for (int y = 2; y < 10; y += 3)
    for (int x = 2; x < 14; x += 3) b.Rect(x, y, 1, 1, kBlanco);
  return b.Bytes();
}

// No country: a light grey field with a darker cross.
std::string Neutra() {
  TBandera b;
  b.Rect(0, 0, kAncho, kAlto, {200, 200, 204});
  b.Rect(0, 8, kAncho, 4, {128, 128, 136});
  b.Rect(10, 0, 4, kAlto, {128, 128, 136});
  b.Rect(0, 0, kAncho, 1, {96, 96, 104});
  b.Rect(0, kAlto - 1, kAncho, 1, {96, 96, 104});
  b.Rect(0, 0, 1, kAlto, {96, 96, 104});
  b.Rect(kAncho - 1, 0, 1, kAlto, {96, 96, 104});
  return b.Bytes();
}

}  // namespace

void GenerarBanderas(TPaquete& paquete) {
  const std::pair<const char*, std::string (*)()> banderas[] = {
      {"es", Espanya},      {"gb", ReinoUnido}, {"fr", Francia},        {"de", Alemania},
      {"it", Italia},       {"pt", Portugal},   {"us", EstadosUnidos},  {"xx", Neutra},
  };
  for (const auto& [codigo, dibujar] : banderas) paquete.Escribir(std::string("Paises/") + codigo + ".gif", dibujar());
}
