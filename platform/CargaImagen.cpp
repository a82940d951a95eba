/*
 * Checks a picture held in memory before any decoder sees it, then decodes it into a 32-bit ARGB
 * surface. Comprobar picks the format by its signature, refuses formats outside the caller's mask,
 * checks the file and pixel limits, and refuses structures that reach past the data. Decodificar
 * runs it first, then hands PNG to libpng, GIF to the LZW decoder below, BMP to SDL and JPEG to
 * SDL_image, all reading from memory. Every failure returns false or null and, when an error
 * string is given, leaves its reason there.
 */
#include "platform/CargaImagen.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include <SDL_image.h>

#include "platform/Rutas.h"
#include "platform/Texto.h"

namespace imagen {

namespace {

constexpr unsigned char kFirmaPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Big-endian reads, as PNG and JPEG store numbers; the caller keeps i plus the width inside d.
// Bytes 00 00 01 00 give 256.
uint32_t Be32(std::string_view d, size_t i) {
  return (static_cast<uint32_t>(static_cast<uint8_t>(d[i])) << 24) |
         (static_cast<uint32_t>(static_cast<uint8_t>(d[i + 1])) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(d[i + 2])) << 8) | static_cast<uint8_t>(d[i + 3]);
}
uint32_t Be16(std::string_view d, size_t i) {
  return (static_cast<uint32_t>(static_cast<uint8_t>(d[i])) << 8) | static_cast<uint8_t>(d[i + 1]);
}
uint32_t Le16(std::string_view d, size_t i) {
  return static_cast<uint32_t>(static_cast<uint8_t>(d[i])) | (static_cast<uint32_t>(static_cast<uint8_t>(d[i + 1])) << 8);
}
// Little-endian, as BMP and GIF store numbers: bytes 01 02 03 04 give 0x04030201.
uint32_t Le32(std::string_view d, size_t i) { return Le16(d, i) | (Le16(d, i + 2) << 16); }

// Always returns false, so a check can end with return Fallo(...); the reason is stored only when
// an error string was passed.
bool Fallo(std::string* error, const std::string& motivo) {
  if (error) *error = motivo;
  return false;
}

const char* NombreFormato(TFormato f) {
  switch (f) {
    case kPng: return "PNG";
    case kBmp: return "BMP";
    case kGif: return "GIF";
    case kJpeg: return "JPEG";
  }
  return "?";
}

// Names the formats set in the mask for the error text: the PNG and GIF bits give "PNG, GIF", and
// an empty mask gives "none".
std::string Permitidos(unsigned formatos) {
  std::string r;
  for (TFormato f : {kPng, kBmp, kGif, kJpeg}) {
    if (!(formatos & f)) continue;
    if (!r.empty()) r += ", ";
    r += NombreFormato(f);
  }
  return r.empty() ? std::string("none") : r;
}

// The format by the signature alone.
bool Firma(std::string_view d, TFormato& f) {
  if (d.size() >= 8 && std::memcmp(d.data(), kFirmaPng, 8) == 0) f = kPng;
  else if (d.size() >= 2 && d[0] == 'B' && d[1] == 'M') f = kBmp;
  else if (d.size() >= 6 && (d.substr(0, 6) == "GIF87a" || d.substr(0, 6) == "GIF89a")) f = kGif;
  else if (d.size() >= 3 && static_cast<uint8_t>(d[0]) == 0xFF && static_cast<uint8_t>(d[1]) == 0xD8 &&
           static_cast<uint8_t>(d[2]) == 0xFF)
    f = kJpeg;
  else
    return false;
  return true;
}

// Refuses a zero side, a side over Lado, or pixels that would take more than BytesPixeles at 4
// bytes each (1000 x 1000 needs 4,000,000). The product is reached only once both sides are within
// Lado.
bool Tamano(uint64_t ancho, uint64_t alto, const TLimites& l, std::string* error) {
  if (ancho == 0 || alto == 0) return Fallo(error, "the picture declares an empty size");
  if (ancho > l.Lado || alto > l.Lado || ancho * alto * 4 > l.BytesPixeles)
    return Fallo(error, "the picture declares " + std::to_string(ancho) + " x " + std::to_string(alto) +
                            " pixels, over the limit of " + std::to_string(l.Lado) + " x " + std::to_string(l.Lado) +
                            " and " + std::to_string(l.BytesPixeles >> 20) + " MB of pixels");
  return true;
}

// PNG: the IHDR chunk first, every chunk inside the data with a valid CRC
// where the decoder would refuse a bad one, image data, and IEND.
bool ComprobarPng(std::string_view d, TCabecera& c, std::string* error, const TLimites& l) {
  // Starts after the 8-byte signature Firma matched. Each chunk is a 4-byte length, a 4-byte type,
  // the data and a 4-byte CRC, hence the 12 bytes of overhead.
  size_t pos = 8;
  bool datos = false;
  for (int n = 0;; ++n) {
    if (d.size() - pos < 12) return Fallo(error, "the PNG picture is cut (no IEND chunk)");
    const uint32_t largo = Be32(d, pos);
    const std::string_view tipo = d.substr(pos + 4, 4);
    for (char t : tipo)
      if (!((t >= 'A' && t <= 'Z') || (t >= 'a' && t <= 'z')))
        return Fallo(error, "the PNG picture has a damaged chunk at byte " + std::to_string(pos));
    const std::string nombre(tipo);
    // Lengths over 2^31 - 1 are invalid in PNG; the second test keeps the data and the CRC inside
    // d.
    if (largo > 0x7FFFFFFFu || largo > d.size() - pos - 12)
      return Fallo(error, "the PNG chunk " + nombre + " at byte " + std::to_string(pos) + " claims " +
                              std::to_string(largo) + " bytes, more than the picture holds (cut or damaged)");
    if (n == 0) {
      if (nombre != "IHDR" || largo != 13) return Fallo(error, "the PNG picture does not begin with its header");
      // IHDR data begins at pos + 8: width, height, then bit depth and colour type at offsets 16
      // and 17.
      c.Ancho = Be32(d, pos + 8);
      c.Alto = Be32(d, pos + 12);
      if (!Tamano(c.Ancho, c.Alto, l, error)) return false;
      const int bits = static_cast<uint8_t>(d[pos + 16]), color = static_cast<uint8_t>(d[pos + 17]);
      // The combinations PNG allows: grey at 1 to 16 bits, palette at up to 8, and RGB, grey with
      // alpha or RGBA at 8 or 16.
      const bool valido = (color == 0 && (bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16)) ||
                          (color == 3 && (bits == 1 || bits == 2 || bits == 4 || bits == 8)) ||
                          ((color == 2 || color == 4 || color == 6) && (bits == 8 || bits == 16));
      if (!valido) return Fallo(error, "the PNG picture has an invalid colour type or bit depth");
    } else if (nombre == "IHDR") {
      return Fallo(error, "the PNG picture has a second header");
    }
    // Critical chunks (upper-case first letter) with a bad CRC stop the decoder.
    if (tipo[0] >= 'A' && tipo[0] <= 'Z') {
      // The CRC covers the type and the data, largo + 4 bytes from pos + 4, and is stored right
      // after the data.
      const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(d.data() + pos + 4), largo + 4);
      if (crc != Be32(d, pos + 8 + largo))
        return Fallo(error, "the PNG chunk " + nombre + " at byte " + std::to_string(pos) + " is damaged (bad CRC)");
    }
    if (nombre == "IDAT") datos = true;
    if (nombre == "IEND") break;
    pos += 12 + static_cast<size_t>(largo);
  }
  if (!datos) return Fallo(error, "the PNG picture has no image data");
  return true;
}

// BMP: a header the decoder knows, a size within the limits and, for
// uncompressed pictures, every row inside the data.
bool ComprobarBmp(std::string_view d, TCabecera& c, std::string* error, const TLimites& l) {
  // 26 bytes hold the 14-byte file header and the fields of the smallest, 12-byte, info header;
  // the pixel offset is at 10 and the info header's size at 14.
  if (d.size() < 26) return Fallo(error, "the BMP picture is cut (header)");
  const uint32_t desplazamiento = Le32(d, 10);
  const uint32_t cabecera = Le32(d, 14);
  int64_t ancho = 0, alto = 0;
  uint32_t bits = 0, compresion = 0, colores = 0;
  // The 12-byte header stores width and height as unsigned 16-bit values; the longer ones store
  // them as signed 32-bit values at 18 and 22.
  if (cabecera == 12) {
    ancho = Le16(d, 18);
    alto = Le16(d, 20);
    bits = Le16(d, 24);
  } else if (cabecera == 40 || cabecera == 52 || cabecera == 56 || cabecera == 108 || cabecera == 124) {
    if (d.size() < 14 + static_cast<size_t>(cabecera)) return Fallo(error, "the BMP picture is cut (header)");
    ancho = static_cast<int32_t>(Le32(d, 18));
    alto = static_cast<int32_t>(Le32(d, 22));
    bits = Le16(d, 28);
    compresion = Le32(d, 30);
    colores = Le32(d, 46);
  } else {
    return Fallo(error, "the BMP picture has an unknown header (" + std::to_string(cabecera) + " bytes)");
  }
  if (alto < 0) alto = -alto;  // rows from the top down
  if (ancho <= 0 || alto == 0) return Fallo(error, "the BMP picture declares an empty or negative size");
  if (!Tamano(static_cast<uint64_t>(ancho), static_cast<uint64_t>(alto), l, error)) return false;
  c.Ancho = static_cast<uint32_t>(ancho);
  c.Alto = static_cast<uint32_t>(alto);
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return Fallo(error, "the BMP picture has " + std::to_string(bits) + " bits per pixel");
  // Uncompressed, run-length (8 and 4 bits) and bit-field pictures.
  const bool rle = compresion == 1 || compresion == 2;
  // Run-length 1 only with 8 bits, 2 only with 4 bits, bit fields (3) only with 16 or 32 bits.
  if (compresion > 3 || (compresion == 1 && bits != 8) || (compresion == 2 && bits != 4) ||
      (compresion == 3 && bits != 16 && bits != 32))
    return Fallo(error, "the BMP picture uses a compression this game does not read");
  if (bits <= 8 && colores > (1u << bits)) return Fallo(error, "the BMP palette is larger than its bit depth allows");
  if (desplazamiento >= d.size()) return Fallo(error, "the BMP pixel data lies past the end of the file");
  if (!rle) {
    // Rows are padded to 4 bytes: 10 pixels at 24 bits take 240 bits, and (240 + 31) / 32 * 4 = 32
    // bytes. Run-length data has no fixed size, so it is not checked here.
    const uint64_t fila = (static_cast<uint64_t>(ancho) * bits + 31) / 32 * 4;
    if (fila * static_cast<uint64_t>(alto) > d.size() - desplazamiento)
      return Fallo(error, "the BMP picture is cut (its rows need " + std::to_string(fila * static_cast<uint64_t>(alto)) +
                              " bytes, the file holds " + std::to_string(d.size() - desplazamiento) + ")");
  }
  return true;
}

// GIF: the screen and the first picture within the limits, the picture
// inside the screen, every block before it inside the data.
bool ComprobarGif(std::string_view d, TCabecera& c, std::string* error, const TLimites& l) {
  // 13 bytes: the 6-byte signature, screen width and height at 6 and 8, flags at 10, then two more
  // bytes.
  if (d.size() < 13) return Fallo(error, "the GIF picture is cut (header)");
  const uint32_t anchoPantalla = Le16(d, 6), altoPantalla = Le16(d, 8);
  if (!Tamano(anchoPantalla, altoPantalla, l, error)) return false;
  size_t pos = 13;
  const uint8_t banderas = static_cast<uint8_t>(d[10]);
  // Bit 7 says a global colour table follows, of 3 × 2^(n+1) bytes for the low three bits n: n = 7
  // gives 768 bytes.
  if (banderas & 0x80) pos += 3u << ((banderas & 7) + 1);
  for (;;) {
    if (pos >= d.size()) return Fallo(error, "the GIF picture is cut (no picture)");
    const uint8_t bloque = static_cast<uint8_t>(d[pos]);
    if (bloque == 0x21) {  // extension: a label, then sub-blocks up to an empty one
      // Skips the introducer and the label. Each sub-block is a length byte and that many bytes,
      // and a zero length ends them; an overshoot is caught on the next pass.
      pos += 2;
      for (;;) {
        if (pos >= d.size()) return Fallo(error, "the GIF picture is cut (extension)");
        const uint8_t n = static_cast<uint8_t>(d[pos]);
        pos += 1 + n;
        if (n == 0) break;
      }
    } else if (bloque == 0x2C) {
      // The image descriptor is 10 bytes: separator, left, top, width, height, flags.
      if (d.size() - pos < 10) return Fallo(error, "the GIF picture is cut (picture header)");
      const uint32_t x = Le16(d, pos + 1), y = Le16(d, pos + 3);
      c.Ancho = Le16(d, pos + 5);
      c.Alto = Le16(d, pos + 7);
      if (!Tamano(c.Ancho, c.Alto, l, error)) return false;
      // A picture reaching past its screen is damaged (the system's GIF
      // decoder corrupted memory on such files).
      if (x + c.Ancho > anchoPantalla || y + c.Alto > altoPantalla)
        return Fallo(error, "the GIF picture lies outside its screen");
      return true;
    } else {
      return Fallo(error, "the GIF picture has no picture");
    }
  }
}

// JPEG: the frame header within the limits, every segment before the first
// scan inside the data, and not more scans than a picture needs.
bool ComprobarJpeg(std::string_view d, TCabecera& c, std::string* error, const TLimites& l) {
  constexpr int kEscanerosMaximos = 100;
  // Starts after the 2-byte start-of-image marker Firma matched.
  size_t pos = 2;
  bool marco = false;
  int escaneos = 0;
  while (pos + 4 <= d.size()) {
    if (static_cast<uint8_t>(d[pos]) != 0xFF) return Fallo(error, "the JPEG picture has a damaged segment");
    const uint8_t marca = static_cast<uint8_t>(d[pos + 1]);
    // A 0xFF after 0xFF is padding: step one byte and read the marker again.
    if (marca == 0xFF) {
      ++pos;  // fill byte
      continue;
    }
    if (marca == 0xD9) break;
    if (marca == 0x01 || (marca >= 0xD0 && marca <= 0xD7)) {
      pos += 2;
      continue;
    }
    // The length counts its own two bytes but not the marker, so the next segment starts at pos +
    // 2 + largo.
    const uint32_t largo = Be16(d, pos + 2);
    if (largo < 2 || largo > d.size() - pos - 2) return Fallo(error, "the JPEG picture is cut (segment)");
    // Start-of-frame markers are 0xC0 to 0xCF except 0xC4, 0xC8 and 0xCC. Their data holds the
    // precision byte, then height at pos + 5 and width at pos + 7.
    if (marca >= 0xC0 && marca <= 0xCF && marca != 0xC4 && marca != 0xC8 && marca != 0xCC) {
      if (largo < 8) return Fallo(error, "the JPEG picture has a damaged frame header");
      c.Alto = Be16(d, pos + 5);
      c.Ancho = Be16(d, pos + 7);
      if (!Tamano(c.Ancho, c.Alto, l, error)) return false;
      marco = true;
    }
    pos += 2 + largo;
    // 0xFF 0x00 is an escaped data byte and 0xFF 0xFF is fill, so neither ends the scan. Data that
    // ends inside a scan leaves the outer loop and passes if a frame header was seen.
    if (marca == 0xDA) {
      if (!marco) return Fallo(error, "the JPEG picture has no frame header");
      if (++escaneos > kEscanerosMaximos) return Fallo(error, "the JPEG picture has too many scans");
      // The coded data runs up to the next marker that is not a restart.
      while (pos + 1 < d.size()) {
        if (static_cast<uint8_t>(d[pos]) == 0xFF) {
          const uint8_t m = static_cast<uint8_t>(d[pos + 1]);
          if (m != 0 && !(m >= 0xD0 && m <= 0xD7) && m != 0xFF) break;
        }
        ++pos;
      }
    }
  }
  if (!marco) return Fallo(error, "the JPEG picture has no frame header");
  return true;
}

// ---------------------------------------------------------------------------
// PNG decoding through libpng, reading only from memory.

struct TEstadoPng {
  std::string_view Datos;
  size_t Pos = 0;
  char Mensaje[160] = "";
};

// The read callback for libpng. A read past the end raises png_error, which reaches ErrorPng and
// jumps back to the setjmp in DecodificarPng.
void LeerPng(png_structp png, png_bytep destino, size_t n) {
  auto* e = static_cast<TEstadoPng*>(png_get_io_ptr(png));
  if (n > e->Datos.size() - e->Pos) png_error(png, "the picture ends early");
  std::memcpy(destino, e->Datos.data() + e->Pos, n);
  e->Pos += n;
}

// The error callback must not return to libpng: it copies the reason, cut to 159 characters, and
// jumps out.
void ErrorPng(png_structp png, png_const_charp mensaje) {
  auto* e = static_cast<TEstadoPng*>(png_get_error_ptr(png));
  std::snprintf(e->Mensaje, sizeof e->Mensaje, "%s", mensaje ? mensaje : "error");
  png_longjmp(png, 1);
}

void AvisoPng(png_structp, png_const_charp) {}

// No C++ object with a destructor lives between setjmp and a longjmp.
SDL_Surface* DecodificarPng(std::string_view datos, const TCabecera& c, std::string* error) {
  TEstadoPng estado;
  estado.Datos = datos;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &estado, ErrorPng, AvisoPng);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    if (png) png_destroy_read_struct(&png, nullptr, nullptr);
    Fallo(error, "out of memory");
    return nullptr;
  }
  // These are volatile because they change between setjmp and a possible longjmp; without it,
  // their values after the jump would be indeterminate.
  SDL_Surface* volatile superficie = nullptr;
  png_bytep* volatile filas = nullptr;
  // Reached again with a nonzero value when ErrorPng jumps. It frees whatever was allocated so
  // far.
  if (setjmp(png_jmpbuf(png))) {
    std::free(filas);
    if (superficie) SDL_FreeSurface(superficie);
    png_destroy_read_struct(&png, &info, nullptr);
    Fallo(error, std::string("the PNG picture does not decode: ") + estado.Mensaje);
    return nullptr;
  }
  // The decoder refuses any size other than the one Comprobar checked, and it refuses ancillary
  // chunks over 8 MB.
  png_set_user_limits(png, c.Ancho, c.Alto);
  png_set_chunk_malloc_max(png, 8u << 20);
  png_set_read_fn(png, &estado, LeerPng);
  png_read_info(png, info);
  const png_uint_32 ancho = png_get_image_width(png, info), alto = png_get_image_height(png, info);
  const int bits = png_get_bit_depth(png, info), color = png_get_color_type(png, info);
  // The transforms give 8 bits each of B, G, R and A. For example, 16-bit grey without
  // transparency is stripped to 8 bits, copied to R, G and B, and given an opaque alpha byte.
  png_set_expand(png);  // palette and small grey to 8 bits, the transparent colour to alpha
  if (bits == 16) png_set_strip_16(png);
  if (!(color & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
  if (!(color & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(png);  // B, G, R, A in memory
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // After the transforms, each row must be exactly width × 4 bytes to match the surface rows.
  if (ancho != c.Ancho || alto != c.Alto || png_get_rowbytes(png, info) != static_cast<size_t>(ancho) * 4)
    png_error(png, "unexpected pixel layout");
  superficie = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(ancho), static_cast<int>(alto), 32,
                                              SDL_PIXELFORMAT_BGRA32);
  if (!superficie) png_error(png, "out of memory");
  filas = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * alto));
  if (!filas) png_error(png, "out of memory");
  // png_read_image writes each decoded row through the pointer Fila gives for it, and it runs
  // every interlace pass.
  for (png_uint_32 y = 0; y < alto; ++y) filas[y] = reinterpret_cast<png_bytep>(Fila(superficie, static_cast<int>(y)));
  png_read_image(png, filas);
  std::free(filas);
  png_destroy_read_struct(&png, &info, nullptr);
  return superficie;
}

// ---------------------------------------------------------------------------
// GIF decoding: the first picture, with its own LZW decoder that reads only
// the bytes of the picture's data blocks and writes only inside the picture.

class TLectorGif {
public:
  // A bounds-checked reader over the GIF bytes. Every read returns false instead of passing the
  // end, and a failed Byte, Saltar or Bytes leaves the position unchanged.
  explicit TLectorGif(std::string_view d) : FDatos(d) {}
  bool Byte(uint8_t& b) {
    if (FPos >= FDatos.size()) return false;
    b = static_cast<uint8_t>(FDatos[FPos++]);
    return true;
  }
  bool Saltar(size_t n) {
    if (n > FDatos.size() - FPos) return false;
    FPos += n;
    return true;
  }
  bool Bytes(size_t n, std::string_view& out) {
    if (n > FDatos.size() - FPos) return false;
    out = FDatos.substr(FPos, n);
    FPos += n;
    return true;
  }
  // Data sub-blocks up to the empty one, appended to `datos` (nullptr: skipped).
  bool SubBloques(std::string* datos) {
    for (;;) {
      uint8_t n;
      std::string_view trozo;
      if (!Byte(n) || !Bytes(n, trozo)) return false;
      if (n == 0) return true;
      if (datos) datos->append(trozo);
    }
  }

private:
  std::string_view FDatos;
  size_t FPos = 0;
};

// LZW codes (least significant bit first) into palette indexes; false when
// the codes are not a valid stream or end before every pixel has a value.
bool DescomprimirLzw(const std::string& datos, int bitsMinimos, std::vector<uint8_t>& indices) {
  // Codes are at most 12 bits wide, so the table never holds more than 4096 entries. Each entry is
  // a prefix code plus a suffix byte; primero holds the first byte of its string.
  constexpr int kCodigos = 4096;
  std::vector<uint16_t> prefijo(kCodigos);
  std::vector<uint8_t> sufijo(kCodigos), primero(kCodigos);
  std::vector<uint8_t> pila;
  pila.reserve(kCodigos);
  // With bitsMinimos = 2: clear is 4, end is 5, the first free entry is 6, and codes start 3 bits
  // wide.
  const int limpiar = 1 << bitsMinimos, fin = limpiar + 1;
  for (int c = 0; c < limpiar; ++c) sufijo[static_cast<size_t>(c)] = primero[static_cast<size_t>(c)] = static_cast<uint8_t>(c);
  int bits = bitsMinimos + 1, siguiente = limpiar + 2, anterior = -1;
  size_t escritos = 0, posBit = 0;
  const size_t totalBits = datos.size() * 8;
  while (escritos < indices.size()) {
    if (posBit + static_cast<size_t>(bits) > totalBits) return false;
    int codigo = 0;
    // Bits are taken least significant first: bit i of the code is bit posBit % 8 of byte posBit /
    // 8.
    for (int i = 0; i < bits; ++i, ++posBit)
      codigo |= ((static_cast<uint8_t>(datos[posBit >> 3]) >> (posBit & 7)) & 1) << i;
    if (codigo == limpiar) {
      bits = bitsMinimos + 1;
      siguiente = limpiar + 2;
      anterior = -1;
      continue;
    }
    if (codigo == fin) break;
    // The first code after a clear must be a literal palette index, and it adds no entry.
    if (anterior < 0) {
      if (codigo >= limpiar) return false;
      indices[escritos++] = static_cast<uint8_t>(codigo);
      anterior = codigo;
      continue;
    }
    int actual = codigo;
    uint8_t inicial;
    pila.clear();
    // The code not yet in the table is the previous string followed by that string's own first
    // byte.
    if (codigo < siguiente) {
      inicial = primero[static_cast<size_t>(codigo)];
    } else if (codigo == siguiente && siguiente < kCodigos) {
      inicial = primero[static_cast<size_t>(anterior)];
      pila.push_back(inicial);
      actual = anterior;
    } else {
      return false;
    }
    // Following prefixes down to a literal yields the string backwards, so it is written from the
    // top of the stack, stopping at the pixel count.
    while (actual >= limpiar) {
      pila.push_back(sufijo[static_cast<size_t>(actual)]);
      actual = prefijo[static_cast<size_t>(actual)];
    }
    pila.push_back(static_cast<uint8_t>(actual));
    for (size_t i = pila.size(); i-- > 0 && escritos < indices.size();) indices[escritos++] = pila[i];
    // A full table takes no more entries and the width stays at 12. With 3-bit codes, adding entry
    // 7 makes siguiente 8, which moves reading to 4 bits.
    if (siguiente < kCodigos) {
      prefijo[static_cast<size_t>(siguiente)] = static_cast<uint16_t>(anterior);
      sufijo[static_cast<size_t>(siguiente)] = inicial;
      primero[static_cast<size_t>(siguiente)] = primero[static_cast<size_t>(anterior)];
      ++siguiente;
      if (siguiente == (1 << bits) && bits < 12) ++bits;
    }
    anterior = codigo;
  }
  // An end code that comes before every pixel has a value counts as damaged data.
  return escritos == indices.size();
}

SDL_Surface* DecodificarGif(std::string_view d, std::string* error) {
  TLectorGif l(d);
  auto fallo = [&](const char* motivo) -> SDL_Surface* {
    Fallo(error, std::string("the GIF picture does not decode: ") + motivo);
    return nullptr;
  };
  uint8_t banderas = 0, b = 0;
  std::string_view paleta;
  if (!l.Saltar(10) || !l.Byte(banderas) || !l.Saltar(2)) return fallo("cut header");
  if ((banderas & 0x80) && !l.Bytes(3u << ((banderas & 7) + 1), paleta)) return fallo("cut colour table");
  int transparente = -1;
  for (;;) {
    if (!l.Byte(b)) return fallo("no picture");
    if (b == 0x2C) break;
    if (b != 0x21) return fallo("an unknown block");
    uint8_t etiqueta = 0;
    if (!l.Byte(etiqueta)) return fallo("cut extension");
    if (etiqueta == 0xF9) {  // graphic control: the transparent colour of the next picture
      std::string control;
      if (!l.SubBloques(&control)) return fallo("cut extension");
      // Bit 0 of the control data says that byte 3 is the transparent index; the last control
      // before the picture wins.
      transparente = control.size() >= 4 && (control[0] & 1) ? static_cast<uint8_t>(control[3]) : -1;
    } else if (!l.SubBloques(nullptr)) {
      return fallo("cut extension");
    }
  }
  std::string_view cabecera;
  // The separator was read above, so these 9 bytes are left, top, width, height and flags, with
  // width at 4, height at 6 and flags at 8.
  if (!l.Bytes(9, cabecera)) return fallo("cut picture header");
  const int ancho = static_cast<int>(Le16(cabecera, 4)), alto = static_cast<int>(Le16(cabecera, 6));
  const uint8_t propias = static_cast<uint8_t>(cabecera[8]);
  if ((propias & 0x80) && !l.Bytes(3u << ((propias & 7) + 1), paleta)) return fallo("cut colour table");
  if (paleta.empty()) return fallo("no colour table");
  uint8_t bitsMinimos = 0;
  // A code size from 1 to 11 keeps the clear code and the first code width within 12 bits.
  if (!l.Byte(bitsMinimos) || bitsMinimos < 1 || bitsMinimos > 11) return fallo("a bad code size");
  std::string comprimido;
  if (!l.SubBloques(&comprimido)) return fallo("cut image data");
  std::vector<uint8_t> indices(static_cast<size_t>(ancho) * static_cast<size_t>(alto));
  if (!DescomprimirLzw(comprimido, bitsMinimos, indices)) return fallo("damaged or cut image data");

  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, ancho, alto, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    Fallo(error, "out of memory");
    return nullptr;
  }
  // Interlaced pictures store rows 0, 8, 16 ..., then 4, 12 ..., 2, 6 ..., 1, 3 ...
  std::vector<int> orden;
  orden.reserve(static_cast<size_t>(alto));
  // Bit 6 marks an interlaced picture. For 10 rows, the order is 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
  if (propias & 0x40) {
    for (auto [inicio, paso] : {std::pair{0, 8}, std::pair{4, 8}, std::pair{2, 4}, std::pair{1, 2}})
      for (int y = inicio; y < alto; y += paso) orden.push_back(y);
  } else {
    for (int y = 0; y < alto; ++y) orden.push_back(y);
  }
  const size_t colores = paleta.size() / 3;
  for (size_t fila = 0; fila < orden.size(); ++fila) {
    uint32_t* destino = Fila(s, orden[fila]);
    for (int x = 0; x < ancho; ++x) {
      const uint8_t i = indices[fila * static_cast<size_t>(ancho) + static_cast<size_t>(x)];
      // The transparent index and any index past the palette become fully transparent. When there
      // is no transparent index, transparente is -1, which no byte equals.
      if (i == transparente || i >= colores) {
        destino[x] = 0;
        continue;
      }
      destino[x] = 0xFF000000u | (static_cast<uint32_t>(static_cast<uint8_t>(paleta[3 * i])) << 16) |
                   (static_cast<uint32_t>(static_cast<uint8_t>(paleta[3 * i + 1])) << 8) |
                   static_cast<uint8_t>(paleta[3 * i + 2]);
    }
  }
  return s;
}

// Converts a surface of any other format and frees the input in every case, so a failed conversion
// returns null with the input gone.
SDL_Surface* Argb(SDL_Surface* s) {
  if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
  SDL_Surface* r = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  return r;
}

}  // namespace

// The formats a file name admits: kPngBmp always, plus kGif for .GIF, and kJpeg for .JPG or .JPEG,
// in any letter case. For example, "a.jpeg" gives kPngBmp | kJpeg.
unsigned FormatosDeNombre(std::string_view nombre) {
  const std::string n = texto::MayusculasAscii(std::string(nombre));
  auto termina = [&](const char* ext) {
    const size_t l = std::strlen(ext);
    return n.size() >= l && n.compare(n.size() - l, l, ext) == 0;
  };
  unsigned r = kPngBmp;
  if (termina(".GIF")) r |= kGif;
  if (termina(".JPG") || termina(".JPEG")) r |= kJpeg;
  return r;
}

// The signature is checked first, and an empty buffer gets its own reason. c is reset, so no field
// from an earlier call remains.
bool Comprobar(std::string_view datos, unsigned formatos, TCabecera& c, std::string* error, const TLimites& l) {
  TFormato f;
  if (!Firma(datos, f) || !(formatos & f)) {
    if (datos.empty()) return Fallo(error, "the picture file is empty");
    return Fallo(error, "not a picture in a format this game reads here (" + Permitidos(formatos) + ")");
  }
  c = TCabecera();
  c.Formato = f;
  if (datos.size() > l.BytesFichero) return Fallo(error, "the picture file is larger than the limit");
  switch (f) {
    case kPng: return ComprobarPng(datos, c, error, l);
    case kBmp: return ComprobarBmp(datos, c, error, l);
    case kGif: return ComprobarGif(datos, c, error, l);
    case kJpeg: return ComprobarJpeg(datos, c, error, l);
  }
  return false;
}

// BMP and JPEG are read through an SDL stream over the buffer, and the stream is closed here after
// the load.
SDL_Surface* Decodificar(std::string_view datos, unsigned formatos, std::string* error, const TLimites& l) {
  TCabecera c;
  if (!Comprobar(datos, formatos, c, error, l)) return nullptr;
  SDL_Surface* s = nullptr;
  if (c.Formato == kPng) {
    s = DecodificarPng(datos, c, error);
  } else if (c.Formato == kGif) {
    s = DecodificarGif(datos, error);
  } else {
    SDL_RWops* rw = SDL_RWFromConstMem(datos.data(), static_cast<int>(datos.size()));
    if (!rw) {
      Fallo(error, SDL_GetError());
      return nullptr;
    }
    if (c.Formato == kBmp) s = SDL_LoadBMP_RW(rw, 0);
    else s = IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
    if (!s) {
      Fallo(error, std::string("the ") + NombreFormato(c.Formato) + " picture does not decode: " + SDL_GetError());
      return nullptr;
    }
  }
  if (!s) return nullptr;  // the decoder gave the reason
  s = Argb(s);
  if (!s) Fallo(error, "out of memory");
  return s;
}

// Reads at most BytesFichero bytes. A file that cannot be read and one over the limit give the
// same reason.
SDL_Surface* Cargar(const std::string& ruta, unsigned formatos, std::string* error, const TLimites& l) {
  std::string datos;
  if (!rutas::LeerFichero(ruta, datos, l.BytesFichero)) {
    Fallo(error, "the picture file cannot be read, or is larger than the limit");
    return nullptr;
  }
  return Decodificar(datos, formatos, error, l);
}

}  // namespace imagen
