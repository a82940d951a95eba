// The web server's replies, read as the game reads them: the end marker, the
// header and its fields, the marked message, the offered address, the error
// codes, the named player, the public address and the game list. Reading any
// reply is safe, and what comes out keeps the readers' promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Navegador.h"
#include "web/RespuestaWeb.h"

namespace {

void Comprobar(bool condicion) {
  if (!condicion) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
  const std::string r(reinterpret_cast<const char*>(datos), largo);

  const std::string util = web::CortarFin(r);
  Comprobar(util.find(web::kFinRespuesta) == std::string::npos && r.compare(0, util.size(), util) == 0);

  std::string cabecera;
  if (web::Cabecera(r, cabecera)) web::LeerCampos(cabecera);

  std::string mensaje;
  if (web::MensajeMarcado(r, mensaje)) Comprobar(mensaje.find('/') == std::string::npos);

  const std::string direccion = web::DireccionOfrecida(r);
  Comprobar(direccion.empty() || DireccionWebValida(direccion));

  const int error = web::ErrorComun(r);
  Comprobar(error >= 0 && error <= 4);

  std::string nombre;
  if (web::JugadorNombrado(r, nombre)) Comprobar(nombre.size() <= 25 && nombre.find("*J*") == std::string::npos);

  std::string ip;
  if (web::DireccionPublica(r, ip)) Comprobar(ip.find('#') == std::string::npos);

  std::vector<web::TPartida> partidas;
  web::LeerPartidas(web::TextoLista(r), partidas);
  web::LeerPartidas(r, partidas);
  for (const web::TPartida& p : partidas) Comprobar(p.PuertoPartida >= 1 && p.PuertoPartida <= 65535);

  const std::string sinEtiquetas = web::QuitarEtiquetas(r);
  const size_t abre = sinEtiquetas.find('<');
  Comprobar(abre == std::string::npos || sinEtiquetas.find('>', abre) == std::string::npos);
  return 0;
}
