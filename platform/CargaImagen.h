// The one reader of every picture that comes from a file: stage pictures,
// backgrounds and previews, image-list entries, skins, flags and the start-up
// logo. Pictures come from other people (stages are shared and downloaded),
// so the reader trusts nothing in them:
//  - a picture is taken only in the formats its caller allows, recognised by
//    its signature (never by its name or by a decoder's guess);
//  - the width and height it declares are checked against the limits before
//    anything is allocated;
//  - the decoders read only from the bytes in memory, and a picture that ends
//    early is an error, never a retry;
//  - the structure around the pixels (PNG chunks, the BMP pixel area, GIF
//    blocks, JPEG segments) must lie inside the data.
// PNG is decoded by libpng, GIF by the reader's own decoder (the first
// picture of the file), BMP by SDL and JPEG by SDL_image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <SDL.h>

namespace imagen {

// Formats, as a set of bits.
enum TFormato : unsigned { kPng = 1, kBmp = 2, kGif = 4, kJpeg = 8 };
inline constexpr unsigned kPngBmp = kPng | kBmp;

struct TLimites {
  uint32_t Lado = 8192;                  // width and height, each
  uint64_t BytesPixeles = 64ull << 20;   // width × height × 4 bytes
  uint64_t BytesFichero = 128ull << 20;  // the file itself
};

struct TCabecera {
  TFormato Formato = kPng;
  uint32_t Ancho = 0, Alto = 0;
};

// The formats a picture file may hold, by its name: PNG and BMP always, GIF
// when the name ends in ".gif", JPEG when it ends in ".jpg" or ".jpeg".
unsigned FormatosDeNombre(std::string_view nombre);

// Checks a picture without decoding its pixels: the signature is one of
// `formatos`, the declared size is within the limits and the structure lies
// inside the data. False with the reason.
bool Comprobar(std::string_view datos, unsigned formatos, TCabecera& cabecera, std::string* error = nullptr,
               const TLimites& limites = TLimites());

// Decodes a picture into a new ARGB8888 surface (alpha kept); none, with the
// reason, when Comprobar refuses it or its pixels do not decode.
SDL_Surface* Decodificar(std::string_view datos, unsigned formatos, std::string* error = nullptr,
                         const TLimites& limites = TLimites());

// Reads a picture file (file-system path) and decodes it; a file larger than
// the limit is not read.
SDL_Surface* Cargar(const std::string& ruta, unsigned formatos, std::string* error = nullptr,
                    const TLimites& limites = TLimites());

// Row y of a 32-bit surface, the offset computed in a size type.
inline uint32_t* Fila(SDL_Surface* s, int y) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) +
                                     static_cast<size_t>(y) * static_cast<size_t>(s->pitch));
}
inline const uint32_t* Fila(const SDL_Surface* s, int y) {
  return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                           static_cast<size_t>(y) * static_cast<size_t>(s->pitch));
}

}  // namespace imagen
