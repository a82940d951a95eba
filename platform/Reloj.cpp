/*
 * Implements the SDL clock, a xoshiro128** generator seeded through SplitMix64, and the conversion
 * of tick differences to seconds. Every random value comes from Siguiente, so a given seed and
 * call order always reproduce the same numbers.
 */
#include "platform/Reloj.h"

#include <SDL.h>

#include "platform/Conversion.h"

uint32_t TRelojSDL::Ahora() { return SDL_GetTicks(); }

// Returns early when a window event arrives (the event stays queued).
void TRelojSDL::Esperar(uint32_t ms) {
  // Waiting for events needs SDL's event subsystem; without it the call just sleeps.
  if (SDL_WasInit(SDL_INIT_EVENTS)) SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
  else SDL_Delay(ms);
}

namespace {

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

inline uint32_t Rotar(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void TAleatorio::Sembrar(uint64_t semilla) {
  uint64_t x = semilla;
  // The low and high halves of two SplitMix64 outputs fill the four state words.
  const uint64_t a = SplitMix64(x), b = SplitMix64(x);
  s[0] = static_cast<uint32_t>(a);
  s[1] = static_cast<uint32_t>(a >> 32);
  s[2] = static_cast<uint32_t>(b);
  s[3] = static_cast<uint32_t>(b >> 32);
  if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;  // the all-zero state is a fixed point
}

uint32_t TAleatorio::Siguiente() {
  const uint32_t r = Rotar(s[1] * 5, 7) * 9;
  const uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotar(s[3], 11);
  return r;
}

int TAleatorio::Random(int n) {
  if (n <= 0) return 0;
  // Multiply-high with rejection of the short first interval: unbiased.
  const uint32_t limite = static_cast<uint32_t>(n);
  // The high word of value × n lies in 0..n-1, and draws whose low word is below 2^32 mod n are
  // redrawn. For n = 3 that threshold is 1, so only a low word of 0 is redrawn.
  uint64_t m = static_cast<uint64_t>(Siguiente()) * limite;
  if (static_cast<uint32_t>(m) < limite) {
    const uint32_t umbral = (0u - limite) % limite;
    while (static_cast<uint32_t>(m) < umbral) m = static_cast<uint64_t>(Siguiente()) * limite;
  }
  return static_cast<int>(m >> 32);
}

double TAleatorio::RandomReal() {
  // 53 random bits: exact multiples of 2^-53 in [0, 1).
  const uint64_t alto = Siguiente() >> 5;   // 27 bits
  const uint64_t bajo = Siguiente() >> 6;   // 26 bits
  return static_cast<double>((alto << 26) | bajo) * (1.0 / 9007199254740992.0);
}

int16_t SegundosHasta(uint32_t fin, uint32_t ahora) {
  // The difference is wrap-safe: fin 100 with ahora 0xFFFFFF00 gives 356 ms, which is 0.356 s
  // before rounding.
  return Redondear<int16_t>(DiferenciaTicks(fin, ahora) / 1000.0);
}
