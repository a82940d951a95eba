/*
 * Builds and reads session messages, each starting with one code byte from Con. Builders append
 * coded bytes, fixed-width digits and names cut at a zero byte. Readers first check a minimum
 * length and the code from Codigo, then read fields at fixed offsets or through TLector. Names
 * read back are cut at kLargoNombre, and a port that fails to parse falls back to kPuertoDefecto.
 */
#include "online/MensajesSesion.h"

#include <algorithm>
#include <cstdio>

#include "engine/Codificacion.h"
#include "online/Trama.h"

namespace sesion {

namespace cod = codificacion;

int Codigo(std::string_view mensaje) {
  // Returning -1 makes an empty message fail every code comparison, since no byte decodes to a
  // negative value.
  return mensaje.empty() ? -1 : cod::DecodificarByte(static_cast<uint8_t>(mensaje[0]));
}

std::string NombreRecibido(std::string_view nombre) {
  nombre = trama::HastaCero(nombre);
  return std::string(nombre.substr(0, kLargoNombre));
}

std::string NombreParaLista(std::string_view nombre) {
  std::string r;
  for (char c : trama::HastaCero(nombre))
    if (c != '~' && r.size() < kLargoNombre) r.push_back(c);
  return r;
}

int LeerPuerto(std::string_view digitos) {
  if (digitos.empty()) return kPuertoDefecto;
  int64_t v = 0;
  for (char c : digitos) {
    if (c < '0' || c > '9') return kPuertoDefecto;
    v = v * 10 + (c - '0');
    // The check runs per digit, so a long digit string cannot overflow; "70000" and "0" both give
    // the default.
    if (v > 65535) return kPuertoDefecto;
  }
  return v >= 1 ? static_cast<int>(v) : kPuertoDefecto;
}

namespace {

std::string Con(int codigo) { return std::string(1, static_cast<char>(cod::CodificarByte(codigo))); }

}  // namespace

// This uses the same layout as Bienvenida, with the second id left 0.
std::string Hola(int idPedido, std::string_view nombre) { return Bienvenida(idPedido, 0, nombre); }

std::string Bienvenida(int idAsignado, int idServidor, std::string_view nombreServidor) {
  std::string m = Con(kHola);
  cod::AnadirByte(m, idAsignado);
  cod::AnadirByte(m, idServidor);
  m += trama::HastaCero(nombreServidor);
  return m;
}

std::string Salida(int id) {
  std::string m = Con(kSalida);
  cod::AnadirByte(m, id);
  return m;
}

std::string Latido() { return Con(kLatido) + "*"; }

std::string EstadoUDP(int id, bool activo) {
  std::string m = Con(kEstadoUDP);
  cod::AnadirByte(m, id);
  m += activo ? '1' : '0';
  return m;
}

std::string ListaEquipos(const std::vector<TEntradaLista>& entradas) {
  std::string m = Con(kListaEquipos);
  bool primera = true;
  for (const TEntradaLista& e : entradas) {
    if (!primera) m += '~';
    primera = false;
    cod::AnadirByte(m, e.Id);
    m += NombreParaLista(e.Nombre);
  }
  return m;
}

std::string Heredero(int id, int puerto, std::string_view cola) {
  std::string m = Con(kHeredero);
  cod::AnadirByte(m, id);
  char digitos[16];
  // The port is written as seven digits with leading zeros, so 4000 becomes "0004000";
  // LeerHeredero reads it back from offset 2.
  std::snprintf(digitos, sizeof digitos, "%07d", puerto < 0 ? 0 : (puerto > 9999999 ? 9999999 : puerto));
  m += digitos;
  m += trama::HastaCero(cola);
  return m;
}

std::string Ping() { return Con(kPing) + "*"; }

std::string ModoUDP(bool activo) { return Con(kModoUDP) + (activo ? "1" : "0"); }

std::string Lote(int divisor, std::string_view mensajes) {
  std::string m = Con(kLote);
  cod::AnadirByte(m, divisor);
  m += mensajes;
  return m;
}

bool LeerHola(std::string_view m, THola& r) {
  // The message needs at least the code, two id bytes and one name byte.
  if (m.size() <= 3 || Codigo(m) != kHola) return false;
  cod::TLector l(m.substr(1));
  r.Id = l.Byte();
  r.Otro = l.Byte();
  r.Nombre = NombreRecibido(l.Resto());
  return l.Bien();
}

bool LeerSalida(std::string_view m, int& id) {
  if (m.size() < 2 || Codigo(m) != kSalida) return false;
  id = cod::LeerByte(m, 1);
  return true;
}

bool LeerEstadoUDP(std::string_view m, TEstadoUDP& r) {
  if (m.size() <= 2 || Codigo(m) != kEstadoUDP) return false;
  r.Id = cod::LeerByte(m, 1);
  r.Activo = m[2] == '1';
  return true;
}

bool LeerListaEquipos(std::string_view m, std::vector<TEntradaLista>& r) {
  r.clear();
  if (m.size() <= 2 || Codigo(m) != kListaEquipos) return false;
  cod::TLector l(m.substr(1));
  while (!l.Fin()) {
    const std::string_view entrada = l.Hasta("~");
    if (entrada.empty()) continue;
    TEntradaLista e;
    e.Id = cod::LeerByte(entrada, 0);
    e.Nombre = NombreRecibido(entrada.substr(1));
    // Entries whose id byte decodes to 0 are left out.
    if (e.Id > 0) r.push_back(std::move(e));
  }
  return true;
}

bool LeerHeredero(std::string_view m, THeredero& r) {
  // The message needs at least ten bytes: the code, the id, seven port digits and one byte of
  // Cola.
  if (m.size() <= 9 || Codigo(m) != kHeredero) return false;
  r.Id = cod::LeerByte(m, 1);
  r.Puerto = LeerPuerto(m.substr(2, 7));
  r.Cola = NombreRecibido(m.substr(9));
  return true;
}

bool LeerModoUDP(std::string_view m, bool& activo) {
  if (m.size() <= 1 || Codigo(m) != kModoUDP) return false;
  activo = m[1] == '1';
  return true;
}

bool LeerLote(std::string_view m, TLote& r) {
  if (m.size() <= 2 || Codigo(m) != kLote) return false;
  // A divisor byte of 0 reads as 1.
  r.Divisor = std::max(cod::LeerByte(m, 1), 1);
  r.Mensajes = m.substr(2);
  return true;
}

}  // namespace sesion
