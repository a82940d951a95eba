// Small pictures built pixel by pixel, and reading back what a software
// surface drew. Colours are 0x00BBGGRR, as everywhere in the game.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/Superficie.h"

namespace pixeles {

constexpr uint32_t kNegro = 0x000000;
constexpr uint32_t kBlanco = 0xFFFFFF;
constexpr uint32_t kRojo = 0x0000FF;
constexpr uint32_t kVerde = 0x00FF00;
constexpr uint32_t kAzul = 0xFF0000;
constexpr uint32_t kMagenta = 0xFF00FF;  // the default key colour

inline uint32_t ArgbDeBgr(uint32_t c) {
  return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline uint32_t BgrDeArgb(uint32_t p) { return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16); }

inline int Rojo(uint32_t c) { return static_cast<int>(c & 0xFF); }
inline int Verde(uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }
inline int Azul(uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); }
inline uint32_t Gris(int v) { return ColorRGB(static_cast<uint8_t>(v), static_cast<uint8_t>(v), static_cast<uint8_t>(v)); }

// An opaque ARGB8888 picture filled with one colour.
inline SDL_Surface* Lienzo(int w, int h, uint32_t color = kNegro) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, ArgbDeBgr(color));
  return s;
}

inline void Poner(SDL_Surface* s, int x, int y, uint32_t color) {
  auto* fila = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
  fila[x] = ArgbDeBgr(color);
}

inline void Rect(SDL_Surface* s, int x, int y, int w, int h, uint32_t color) {
  SDL_Rect r{x, y, w, h};
  SDL_FillRect(s, &r, ArgbDeBgr(color));
}

// One row of pixels.
inline SDL_Surface* Fila(std::initializer_list<uint32_t> colores) {
  SDL_Surface* s = Lienzo(static_cast<int>(colores.size()), 1);
  int x = 0;
  for (uint32_t c : colores) Poner(s, x++, 0, c);
  return s;
}

// The back buffer of a surface, read once.
class Captura {
public:
  explicit Captura(TDXDraw& d) : FSuperficie(d.LeerBackBuffer()) {}
  ~Captura() {
    if (FSuperficie) SDL_FreeSurface(FSuperficie);
  }
  Captura(const Captura&) = delete;
  Captura& operator=(const Captura&) = delete;
  bool Valida() const { return FSuperficie != nullptr; }
  // 0x00BBGGRR at (x, y).
  uint32_t operator()(int x, int y) const {
    auto* fila = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(FSuperficie->pixels) +
                                                   y * FSuperficie->pitch);
    return BgrDeArgb(fila[x]);
  }
  // Every pixel of the rectangle has this colour.
  bool Uniforme(const SDL_Rect& r, uint32_t color) const {
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x)
        if ((*this)(x, y) != color) return false;
    return true;
  }
  int Ancho() const { return FSuperficie->w; }
  int Alto() const { return FSuperficie->h; }

private:
  SDL_Surface* FSuperficie;
};

// PNG bytes of a surface (the surface is not freed).
inline std::string Png(SDL_Surface* s) {
  std::string buffer(1 << 20, '\0');
  SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  if (!rw || IMG_SavePNG_RW(s, rw, 0) != 0) {
    if (rw) SDL_RWclose(rw);
    return std::string();
  }
  buffer.resize(static_cast<size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  return buffer;
}

}  // namespace pixeles
