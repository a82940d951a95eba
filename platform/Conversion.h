// Number conversions with the game's rules: round() is to nearest with halves to
// the even neighbour, trunc() cuts toward zero. Converting a double that is NaN
// or out of the target's range is undefined in C++, so every such conversion
// goes through these helpers: NaN gives 0 and values are clamped to the range.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

template <typename T = int32_t>
constexpr T Acotar(double v) {
  if (std::isnan(v)) return 0;
  constexpr double lo = static_cast<double>(std::numeric_limits<T>::lowest());
  constexpr double hi = static_cast<double>(std::numeric_limits<T>::max());
  if (v <= lo) return std::numeric_limits<T>::lowest();
  if (v >= hi) return std::numeric_limits<T>::max();
  return static_cast<T>(v);
}

// Round to nearest, halves to even (Delphi Round).
template <typename T = int32_t>
inline T Redondear(double v) {
  return Acotar<T>(std::nearbyint(v));  // default rounding mode: to nearest even
}

// Cut toward zero (Delphi Trunc).
template <typename T = int32_t>
inline T Truncar(double v) {
  return Acotar<T>(std::trunc(v));
}

// Integer division that cuts toward zero and gives 0 for a zero divisor.
inline int64_t DivSeguro(int64_t a, int64_t b) { return b == 0 ? 0 : a / b; }

template <typename T>
constexpr T Limitar(T v, T lo, T hi) { return v < lo ? lo : (v > hi ? hi : v); }
