/*
 * Implements the one-byte coding and the two-byte numbers built on it. AnadirNumero clamps before
 * splitting, so each half already lies in 0..249.
 */
#include "online/Codificacion.h"

#include <algorithm>

namespace codificacion {

uint8_t CodificarByte(int64_t n) {
  // Example: -10 becomes 10, which the switch turns into 252, and 300 is capped at 249.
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
  const int64_t v = std::clamp<int64_t>(valor, 0, kMaximoNumero);
  AnadirByte(mensaje, v % 250);
  AnadirByte(mensaje, v / 250);
}

}  // namespace codificacion
