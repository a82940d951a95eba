// The session-message readers (241..249) fed with any message: each reads
// only what is there, and what it gives back is within the layout's limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "online/MensajesSesion.h"

using namespace sesion;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
  const std::string_view m(reinterpret_cast<const char*>(datos), tamano);
  THola h;
  if (LeerHola(m, h) && h.Nombre.size() > kLargoNombre) std::abort();
  int id = 0;
  if (LeerSalida(m, id) && (id < 0 || id > 249)) std::abort();
  TEstadoUDP u;
  LeerEstadoUDP(m, u);
  std::vector<TEntradaLista> lista;
  if (LeerListaEquipos(m, lista)) {
    if (lista.size() > m.size()) std::abort();
    for (const TEntradaLista& e : lista)
      if (e.Id <= 0 || e.Nombre.size() > kLargoNombre) std::abort();
  }
  THeredero her;
  if (LeerHeredero(m, her) && (her.Puerto < 1 || her.Puerto > 65535 || her.Cola.size() > kLargoNombre)) std::abort();
  bool activo = false;
  LeerModoUDP(m, activo);
  TLote l;
  if (LeerLote(m, l) && (l.Divisor < 1 || l.Mensajes.size() + 2 != m.size())) std::abort();
  // A peer list made from what was read reads back the same (one entry
  // without a name makes a list too short to be read).
  const std::string rehecha = ListaEquipos(lista);
  if (rehecha.size() > 2) {
    std::vector<TEntradaLista> otra;
    if (!LeerListaEquipos(rehecha, otra) || otra.size() != lista.size()) std::abort();
  }
  return 0;
}
