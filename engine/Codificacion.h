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

// Reads a message field by field from a byte span. Every read checks what is
// left first: a read past the end takes nothing, gives 0 (or an empty span)
// and marks the reader failed, so a caller reads its fields and asks Bien()
// once. Nothing is ever read beyond the span.
class TLector {
public:
  explicit TLector(std::string_view datos) : FDatos(datos) {}

  bool Bien() const { return FBien; }
  size_t Quedan() const { return FDatos.size() - FPos; }
  bool Fin() const { return FPos >= FDatos.size(); }
  size_t Posicion() const { return FPos; }

  // d(b) of the next byte.
  int Byte();
  // The next two-byte number.
  int Numero();
  // The next byte as it is.
  char Caracter();
  // The next n bytes as they are (all or nothing).
  std::string_view Bytes(size_t n);
  // Everything left.
  std::string_view Resto();
  // The bytes up to the separator, which is passed over; everything left when
  // the separator does not come.
  std::string_view Hasta(std::string_view separador);
  bool Saltar(size_t n) { return Bytes(n).size() == n && FBien; }

private:
  std::string_view FDatos;
  size_t FPos = 0;
  bool FBien = true;
};

}  // namespace codificacion
