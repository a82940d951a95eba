// The session messages 241..249, which the session engine answers itself.
// Builders give the exact bytes; readers take a received message (its first
// byte is the code) and refuse one shorter than its layout. Names read from
// the network are cut to kLargoNombre bytes before anybody stores them.
//
//   241 hello    c(241) c(requested id) c(0) name          client -> server
//       welcome  c(241) c(assigned id) c(server id) name   server -> client
//   242 leave    c(242) c(id)
//   243 alive    c(243) "*"
//   244 UDP      c(244) c(id) "1" | "0"
//   245 peers    c(245) c(id) name { "~" c(id) name }
//   246 heir     c(246) c(id) 7 digits (port) tail
//   247 ping     c(247) "*"
//   248 UDP mode c(248) "1" | "0"
//   249 batch    c(249) c(divisor) game messages
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sesion {

enum TCodigo : int {
  kHola = 241,
  kSalida = 242,
  kLatido = 243,
  kEstadoUDP = 244,
  kListaEquipos = 245,
  kHeredero = 246,
  kPing = 247,
  kModoUDP = 248,
  kLote = 249,
};

inline constexpr size_t kLargoNombre = 32;
inline constexpr int kPuertoDefecto = 6500;

// The code of a message (its first byte decoded); -1 for an empty one.
int Codigo(std::string_view mensaje);
// A session code (241..249)?
inline bool EsCodigoSesion(int codigo) { return codigo >= kHola && codigo <= kLote; }

// A name as it may be stored: at most kLargoNombre bytes, no zero byte.
std::string NombreRecibido(std::string_view nombre);
// A computer name as it may be sent in a peer list: no "~" (it separates
// the entries), at most kLargoNombre bytes.
std::string NombreParaLista(std::string_view nombre);
// A port field: outside 1..65535, or not a number, reads as 6500.
int LeerPuerto(std::string_view digitos);

// ---- Builders
std::string Hola(int idPedido, std::string_view nombre);
std::string Bienvenida(int idAsignado, int idServidor, std::string_view nombreServidor);
std::string Salida(int id);
std::string Latido();
std::string EstadoUDP(int id, bool activo);
struct TEntradaLista {
  int Id = 0;
  std::string Nombre;
};
std::string ListaEquipos(const std::vector<TEntradaLista>& entradas);
std::string Heredero(int id, int puerto, std::string_view cola);
std::string Ping();
std::string ModoUDP(bool activo);
std::string Lote(int divisor, std::string_view mensajes);

// ---- Readers (the whole message, code byte included)
// 241, both directions: the two ids and the name.
struct THola {
  int Id = 0;
  int Otro = 0;  // 0 in a hello; the server's id in a welcome
  std::string Nombre;
};
bool LeerHola(std::string_view m, THola& r);
bool LeerSalida(std::string_view m, int& id);
struct TEstadoUDP {
  int Id = 0;
  bool Activo = false;
};
bool LeerEstadoUDP(std::string_view m, TEstadoUDP& r);
// Entries with id 0 are left out.
bool LeerListaEquipos(std::string_view m, std::vector<TEntradaLista>& r);
struct THeredero {
  int Id = 0;
  int Puerto = kPuertoDefecto;
  std::string Cola;  // "S" / "N" from a client, the heir's address from the server
};
bool LeerHeredero(std::string_view m, THeredero& r);
bool LeerModoUDP(std::string_view m, bool& activo);
struct TLote {
  int Divisor = 1;
  std::string_view Mensajes;
};
bool LeerLote(std::string_view m, TLote& r);

}  // namespace sesion
