// Crafted picture files: the hostile ones a shared stage may carry (a BMP
// declaring a huge height, a PNG chunk claiming more bytes than the file
// holds, a huge declared size, SVG text under a picture's name) and
// well-formed PNGs of every colour type, written with libpng itself.
#pragma once

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace hostiles {

inline void Le(std::string& d, size_t i, uint32_t v, int bytes) {
  for (int k = 0; k < bytes; ++k) d[i + static_cast<size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xFF);
}

inline std::string Be32(uint32_t v) {
  return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                     static_cast<char>(v)};
}

// One PNG chunk with its length and CRC; `largo` overrides the length field.
inline std::string Trozo(const std::string& tipo, const std::string& datos, int64_t largo = -1) {
  const std::string cuerpo = tipo + datos;
  const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(cuerpo.data()),
                          static_cast<uInt>(cuerpo.size()));
  return Be32(largo < 0 ? static_cast<uint32_t>(datos.size()) : static_cast<uint32_t>(largo)) + cuerpo +
         Be32(static_cast<uint32_t>(crc));
}

inline std::string FirmaPng() { return std::string("\x89PNG\r\n\x1a\n", 8); }

inline std::string Ihdr(uint32_t ancho, uint32_t alto, int bits = 8, int color = 2) {
  return Trozo("IHDR", Be32(ancho) + Be32(alto) +
                           std::string{static_cast<char>(bits), static_cast<char>(color), 0, 0, 0});
}

// The image data of a 1 x 1 RGB picture (one filter byte, three samples).
inline std::string IdatUnPixel() {
  const unsigned char crudo[4] = {0, 10, 20, 30};
  unsigned char comprimido[64];
  uLongf largo = sizeof comprimido;
  compress(comprimido, &largo, crudo, sizeof crudo);
  return Trozo("IDAT", std::string(reinterpret_cast<char*>(comprimido), largo));
}

// 189 bytes: a 24-bit BMP 16 pixels wide and 268 million rows high.
inline std::string BmpAltisimo() {
  std::string d(189, '\0');
  d[0] = 'B';
  d[1] = 'M';
  Le(d, 2, 189, 4);
  Le(d, 10, 54, 4);
  Le(d, 14, 40, 4);
  Le(d, 18, 16, 4);
  Le(d, 22, 0x10000000, 4);
  Le(d, 26, 1, 2);
  Le(d, 28, 24, 2);
  return d;
}

// 259 bytes: a 1 x 1 PNG whose bKGD chunk claims two gigabytes.
inline std::string PngTrozoLargo() {
  std::string d = FirmaPng() + Ihdr(1, 1) + Trozo("bKGD", std::string(6, '\0'), 0x7FFFFFF0);
  d += IdatUnPixel() + Trozo("IEND", "");
  d.resize(259, '\0');
  return d;
}

// A well-formed PNG whose header declares 60000 x 60000 pixels.
inline std::string PngEnorme() { return FirmaPng() + Ihdr(60000, 60000) + IdatUnPixel() + Trozo("IEND", ""); }

inline std::string Svg() {
  return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30000\" height=\"30000\">"
         "<rect width=\"30000\" height=\"30000\" fill=\"red\"/></svg>\n";
}

// A GIF whose screen declares 65535 x 65535 pixels.
inline std::string GifEnorme() {
  std::string d = "GIF89a";
  d += std::string{'\xff', '\xff', '\xff', '\xff', 0, 0, 0};
  d += std::string{0x2C, 0, 0, 0, 0, '\xff', '\xff', '\xff', '\xff', 0, 2, 2, 0x4C, 0x01, 0, 0x3B};
  return d;
}

// A GIF of at most four colours whose codes all stay 3 bits wide (a clear
// code before every two pixels): `indices` are in storage order (for an
// interlaced picture, the rows of each pass in turn). `transparente` >= 0
// adds a graphic control block naming that colour.
inline std::string GifSencillo(int ancho, int alto, const std::vector<uint32_t>& colores,
                               const std::vector<uint8_t>& indices, bool entrelazado, int transparente = -1) {
  std::string d = "GIF89a";
  auto palabra = [&](int v) {
    d.push_back(static_cast<char>(v & 0xFF));
    d.push_back(static_cast<char>(v >> 8));
  };
  palabra(ancho);
  palabra(alto);
  d += std::string{static_cast<char>(0x81), 0, 0};  // a global table of four colours
  for (size_t i = 0; i < 4; ++i) {
    const uint32_t c = i < colores.size() ? colores[i] : 0;
    d += std::string{static_cast<char>(c >> 16), static_cast<char>(c >> 8), static_cast<char>(c)};
  }
  if (transparente >= 0) d += std::string{0x21, static_cast<char>(0xF9), 4, 1, 0, 0, static_cast<char>(transparente), 0};
  d.push_back(0x2C);
  palabra(0);
  palabra(0);
  palabra(ancho);
  palabra(alto);
  d.push_back(entrelazado ? 0x40 : 0);
  d.push_back(2);
  std::string codigos;
  uint32_t acumulado = 0;
  int bits = 0;
  auto poner = [&](unsigned c) {
    acumulado |= c << bits;
    bits += 3;
    while (bits >= 8) {
      codigos.push_back(static_cast<char>(acumulado & 0xFF));
      acumulado >>= 8;
      bits -= 8;
    }
  };
  for (size_t i = 0; i < indices.size(); ++i) {
    if (i % 2 == 0) poner(4);
    poner(indices[i]);
  }
  poner(5);
  if (bits > 0) codigos.push_back(static_cast<char>(acumulado & 0xFF));
  for (size_t i = 0; i < codigos.size(); i += 255) {
    const size_t n = std::min<size_t>(255, codigos.size() - i);
    d.push_back(static_cast<char>(n));
    d.append(codigos, i, n);
  }
  d.push_back(0);
  d.push_back(0x3B);
  return d;
}

// ---------------------------------------------------------------------------
// Well-formed PNGs written by libpng: `muestras` holds the samples of every
// row, packed as the colour type and bit depth want them.

struct TPngPrueba {
  int Ancho = 0, Alto = 0;
  int Bits = 8;
  int Color = PNG_COLOR_TYPE_RGBA;
  bool Entrelazado = false;
  std::vector<png_color> Paleta;
  std::vector<uint8_t> AlfaPaleta;       // tRNS of a palette picture
  std::vector<std::vector<uint8_t>> Filas;
};

inline void EscribirEnMemoria(png_structp png, png_bytep datos, size_t n) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(datos), n);
}

inline std::string EscribirPng(const TPngPrueba& p) {
  std::string salida;
  std::vector<png_bytep> filas;  // made before setjmp: a longjmp skips no destructor
  for (const auto& f : p.Filas) filas.push_back(const_cast<png_bytep>(f.data()));
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return std::string();
  }
  png_set_write_fn(png, &salida, EscribirEnMemoria, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(p.Ancho), static_cast<png_uint_32>(p.Alto), p.Bits, p.Color,
               p.Entrelazado ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!p.Paleta.empty()) png_set_PLTE(png, info, p.Paleta.data(), static_cast<int>(p.Paleta.size()));
  if (!p.AlfaPaleta.empty())
    png_set_tRNS(png, info, p.AlfaPaleta.data(), static_cast<int>(p.AlfaPaleta.size()), nullptr);
  png_write_info(png, info);
  png_write_image(png, filas.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return salida;
}

}  // namespace hostiles
