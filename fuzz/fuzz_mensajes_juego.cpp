// Game messages fed with any text: the record walk, every control reader,
// the spawn-event reader, and the filter of what a client may say. The first
// byte says which players exist and the sender's id. Whatever the filter
// passes on is read by the walk just as it was written, and holds nothing
// about players the sender does not play.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "actors/Enemigo.h"
#include "engine/VRXMapa.h"
#include "online/MensajesJuego.h"
#include "online/Permisos.h"

using namespace mensajes;

namespace {

void Leer(const TRegistro& r) {
  TUnirse u;
  TEstadoFase f;
  TProblemaFase p;
  std::vector<TJugadorLista> lista;
  TVRXEvento e;
  int n = 0;
  char c = 0;
  switch (r.Tipo) {
    case kUnirse: LeerUnirse(r.Datos, u); break;
    case kSalirJugador: LeerSalirJugador(r.Datos, c); break;
    case kEvento:
      if (r.Datos.size() != kLargoEvento) std::abort();
      LeerMensajeEvento(r.Datos, e);
      break;
    case kEstadoEnemigo:
      if (r.Datos.size() != kLargoEstadoEnemigo) std::abort();
      break;
    case kPosicion:
    case kEstado:
      if (r.Datos.size() != kLargoPosicion) std::abort();
      break;
    case kBonoTiempo: LeerBonoTiempo(r.Datos, n); break;
    case kEstadoFase: LeerEstadoFase(r.Datos, f); break;
    case kProblemaFase: LeerProblemaFase(r.Datos, p); break;
    case kMaster: LeerMaster(r.Datos, n); break;
    case kVersion: LeerVersion(r.Datos, n); break;
    case kPedirEvento: LeerPedirEvento(r.Datos, n); break;
    case kListaJugadores:
      LeerListaJugadores(r.Datos, lista);
      for (const TJugadorLista& j : lista)
        if (j.Numero < 1 || j.Numero > 8) std::abort();
      break;
    case kFaseRechazada: LeerFaseRechazada(r.Datos, n); break;
    default: break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
  if (tamano < 2) return 0;
  const unsigned existen = datos[0];
  const int emisor = 1 + datos[1] % 8;
  const std::string_view texto(reinterpret_cast<const char*>(datos) + 2, tamano - 2);
  auto existe = [existen](int n) { return n >= 1 && n <= 8 && (existen >> (n - 1)) & 1; };

  TLectorRegistros l(texto);
  TRegistro r;
  size_t leidos = 0;
  while (l.Siguiente(r, existe)) {
    if (r.Bytes.empty() || r.Bytes.size() > texto.size() || r.Datos.size() > r.Bytes.size()) std::abort();
    leidos += r.Bytes.size();
    if (leidos > texto.size()) std::abort();
    Leer(r);
  }

  // The sender plays the players whose bit is set and whose number is even
  // or odd by its id; others belong to peer 9.
  permisos::TEmisor e;
  e.Id = emisor;
  e.Master = datos[1] & 0x80 ? emisor : 0;
  for (int n = 1; n <= 8; ++n)
    if (existe(n)) e.Duenos[static_cast<size_t>(n)] = (n + emisor) % 2 ? emisor : 9;
  const std::string filtrado = permisos::FiltrarMensajeJuego(texto, e);
  std::array<int, 9> duenos = e.Duenos;
  auto existeFiltrado = [&duenos](int n) { return n >= 1 && n <= 8 && duenos[static_cast<size_t>(n)] >= 0; };
  TLectorRegistros otra(filtrado);
  std::string rehecho;
  while (otra.Siguiente(r, existeFiltrado)) {
    rehecho.append(r.Bytes);
    if (r.Tipo == kEvento || r.Saltado || r.Tipo == kTiempoAgotado || r.Tipo == kMaster || r.Tipo == kVersion ||
        r.Tipo == kFaseRechazada)
      std::abort();
    if ((r.Tipo == kPosicion || r.Tipo == kEstado || r.Tipo == kSalirJugador) &&
        duenos[static_cast<size_t>(r.Numero)] != emisor)
      std::abort();
    if (r.Tipo == kUnirse) duenos[static_cast<size_t>(r.Numero)] = emisor;
    if (r.Tipo == kSalirJugador) duenos[static_cast<size_t>(r.Numero)] = -1;
  }
  if (rehecho != filtrado) std::abort();
  return 0;
}
