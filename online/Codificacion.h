// The one-byte coding of small numbers that every game message uses, and the
// two-byte numbers built on it. A coded byte is never 0, 9, 10, 13, 30 or 31,
// so a message never holds a zero byte or a line break.
//
//   c(n): |n| capped at 249; 0 -> 250, 9 -> 251, 10 -> 252, 13 -> 253,
//         30 -> 254, 31 -> 255; any other value is the byte itself.
//   d(b): the inverse; a byte that no value codes to reads as itself.
//   Two-byte numbers: c(x mod 250) c(x div 250), at most 62499.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace codificacion {

// The largest two-byte number.
inline constexpr int kMaximoNumero = 62499;

// |n| is taken in a wide integer, so no value overflows; the sign is lost.
uint8_t CodificarByte(int64_t n);
int DecodificarByte(uint8_t b);

// Appends c(n).
void AnadirByte(std::string& mensaje, int64_t n);
// Appends a two-byte number; values outside 0..62499 are clamped first, so a
// negative value is sent as 0 and a large one as 62499.
void AnadirNumero(std::string& mensaje, int64_t valor);

// Reads the coded byte at `i` (the caller checks the length).
inline int LeerByte(std::string_view mensaje, size_t i) {
  return DecodificarByte(static_cast<uint8_t>(mensaje[i]));
}
// Reads the two-byte number at `i`, `i + 1`.
inline int LeerNumero(std::string_view mensaje, size_t i) {
  return LeerByte(mensaje, i) + LeerByte(mensaje, i + 1) * 250;
}

// The first byte of a game message: c(kind x 9 + player number).
inline uint8_t CodigoMensaje(int tipo, int numero) { return CodificarByte(tipo * 9 + numero); }

}  // namespace codificacion
