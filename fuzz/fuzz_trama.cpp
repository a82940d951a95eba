// The TCP frame cutter and the UDP datagram reader fed with any bytes. The
// first byte picks how the rest is split into receives, as a socket would
// split it. Frames come out only whole, never longer than a frame may be, and
// a broken link stays broken.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "online/Trama.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
  if (tamano == 0) return 0;
  const size_t trozo = 1 + datos[0] % 64;
  const std::string_view flujo(reinterpret_cast<const char*>(datos) + 1, tamano - 1);

  trama::TReceptor r;
  size_t entregado = 0;
  std::string m;
  for (size_t i = 0; i < flujo.size(); i += trozo) {
    r.Anadir(flujo.substr(i, trozo));
    while (r.Siguiente(m)) {
      if (m.size() > trama::kLargoMaximo || m.find('\0') != std::string::npos) std::abort();
      entregado += 2;
      if (entregado > i + trozo + flujo.size()) std::abort();
    }
    if (r.Roto() && r.Siguiente(m)) std::abort();
  }

  int secuencia = -1;
  std::string_view mensaje;
  if (trama::LeerDatagrama(flujo, secuencia, mensaje)) {
    if (secuencia < 0 || secuencia > 255 || mensaje.size() + 1 > flujo.size()) std::abort();
    if (mensaje.find('\0') != std::string_view::npos) std::abort();
  } else if (flujo.size() >= 2) {
    std::abort();
  }
  // What is framed reads back the same.
  const std::string t = trama::Enmarcar(flujo);
  if (!t.empty()) {
    trama::TReceptor otra;
    otra.Anadir(t);
    if (!otra.Siguiente(m) || m != trama::HastaCero(flujo)) std::abort();
  }
  return 0;
}
