// The game's one millisecond clock and one random generator. Both are injected,
// so that a test can replay a game tick by tick: (seed, inputs, tick lengths)
// give the same game every time.
#pragma once

#include <cstdint>

class IReloj {
public:
  virtual ~IReloj() = default;
  // Monotonic milliseconds; wraps after 49.7 days, so compare ticks by their
  // unsigned difference.
  virtual uint32_t Ahora() = 0;
  // Waits up to `ms` milliseconds for something to happen (a window event on
  // the real clock). A manual clock simply moves on by `ms`.
  virtual void Esperar(uint32_t ms) = 0;
};

// SDL's tick count.
class TRelojSDL final : public IReloj {
public:
  uint32_t Ahora() override;
  void Esperar(uint32_t ms) override;
};

// A counter for tests and replays.
class TRelojManual final : public IReloj {
public:
  explicit TRelojManual(uint32_t inicio = 1000) : FAhora(inicio) {}
  uint32_t Ahora() override { return FAhora; }
  void Esperar(uint32_t ms) override { FAhora += ms > 0 ? ms : 1; }
  void Avanzar(uint32_t ms) { FAhora += ms; }
  void Fijar(uint32_t t) { FAhora = t; }

private:
  uint32_t FAhora;
};

// One uniform generator (xoshiro128**, seeded through splitmix64).
class TAleatorio {
public:
  explicit TAleatorio(uint64_t semilla = 1) { Sembrar(semilla); }
  void Sembrar(uint64_t semilla);
  // 0..n-1; n <= 0 gives 0.
  int Random(int n);
  // [0, 1)
  double RandomReal();
  uint32_t Siguiente();

private:
  uint32_t s[4];
};

// Signed difference of two ticks, wrap-safe: (int32)(a - b).
inline int32_t DiferenciaTicks(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b); }

// Whole seconds (rounded, halves to even) from `ahora` until the tick `fin`;
// negative once `fin` has passed; kept within 16 bits.
int16_t SegundosHasta(uint32_t fin, uint32_t ahora);
