/*
 * Encodes integers as single bytes that avoid the values 0, 9, 10, 13, 30 and 31 by moving them to
 * 250..255, and larger numbers as two such bytes in base 250, low digit first. TLector reads them
 * back from a string_view in the same order, advancing its position. On short input it returns 0
 * and clears FBien rather than failing.
 */
#include "engine/Codificacion.h"

#include <algorithm>

namespace codificacion {

uint8_t CodificarByte(int64_t n) {
  // Only the magnitude is kept and anything beyond ±249 becomes 249: -13 gives 13 and then 253,
  // and 300 gives 249.
  const int64_t v = (n < -249 || n > 249) ? 249 : (n < 0 ? -n : n);
  switch (v) {
    case 0: return 250;
    case 9: return 251;
    case 10: return 252;
    case 13: return 253;
    case 30: return 254;
    case 31: return 255;
    default: return static_cast<uint8_t>(v);
  }
}

int DecodificarByte(uint8_t b) {
  switch (b) {
    case 250: return 0;
    case 251: return 9;
    case 252: return 10;
    case 253: return 13;
    case 254: return 30;
    case 255: return 31;
    default: return b;
  }
}

void AnadirByte(std::string& mensaje, int64_t n) { mensaje.push_back(static_cast<char>(CodificarByte(n))); }

void AnadirNumero(std::string& mensaje, int64_t valor) {
  // Clamped to [0, kMaximoNumero] and written low digit first: 1234 gives 234 and then 4.
  const int64_t v = std::clamp<int64_t>(valor, 0, kMaximoNumero);
  AnadirByte(mensaje, v % 250);
  AnadirByte(mensaje, v / 250);
}

int TLector::Byte() {
  if (Quedan() < 1) {
    FBien = false;
    return 0;
  }
  return DecodificarByte(static_cast<uint8_t>(FDatos[FPos++]));
}

int TLector::Numero() {
  // A short read consumes the rest, so every later read also fails instead of reading misaligned
  // bytes.
  if (Quedan() < 2) {
    FPos = FDatos.size();
    FBien = false;
    return 0;
  }
  // The low byte is read in its own statement because the order in which operands of + are
  // evaluated is unspecified.
  const int bajo = Byte();
  return bajo + Byte() * 250;
}

char TLector::Caracter() {
  if (Quedan() < 1) {
    FBien = false;
    return 0;
  }
  return FDatos[FPos++];
}

std::string_view TLector::Bytes(size_t n) {
  if (Quedan() < n) {
    FPos = FDatos.size();
    FBien = false;
    return {};
  }
  std::string_view r = FDatos.substr(FPos, n);
  FPos += n;
  return r;
}

std::string_view TLector::Resto() {
  std::string_view r = FDatos.substr(FPos);
  FPos = FDatos.size();
  return r;
}

// Returns the text before the separator and skips past the separator; if the separator is missing
// or empty, it returns everything that remains.
std::string_view TLector::Hasta(std::string_view separador) {
  const std::string_view resto = FDatos.substr(FPos);
  const size_t p = separador.empty() ? std::string_view::npos : resto.find(separador);
  if (p == std::string_view::npos) return Resto();
  FPos += p + separador.size();
  return resto.substr(0, p);
}

}  // namespace codificacion
