/*
 * Builds and reads game messages. Each builder starts with the code byte from Con and appends the
 * layout for its kind. Each reader takes a record's Datos or a control payload and checks only the
 * length it needs. TLectorRegistros::Siguiente splits a text into records, using the kind and the
 * caller's existe callback to decide how many bytes each one takes, and cuts the walk short when a
 * record cannot be read. Names and chat go through NombreJugador and TextoChat, so their '$'
 * characters cannot end a record early.
 */
#include "online/MensajesJuego.h"

#include <algorithm>
#include <cstdio>

#include "engine/Codificacion.h"
#include "online/MensajesSesion.h"
#include "online/Trama.h"

namespace mensajes {

namespace cod = codificacion;

namespace {

// Code byte example: kind 4 for player 3 codes 4*9+3 = 39.
std::string Con(int tipo, int numero = 0) { return std::string(1, static_cast<char>(cod::CodigoMensaje(tipo, numero))); }

// Bytes after the code that a record of a fixed layout takes; 0 for others.
size_t LargoFijo(int tipo) {
  switch (tipo) {
    case kPosicion: return kLargoPosicion;
    case kEstado: return kLargoEstado;
    case kSalirJugador: return 1;
    case kEvento: return kLargoEvento;
    case kEstadoEnemigo: return kLargoEstadoEnemigo;
    default: return 0;
  }
}

}  // namespace

bool TLectorRegistros::Siguiente(TRegistro& r, const std::function<bool(int)>& existe) {
  if (FPos >= FTexto.size()) return false;
  const size_t inicio = FPos;
  const std::string_view resto = FTexto.substr(FPos + 1);
  const int codigo = cod::DecodificarByte(static_cast<uint8_t>(FTexto[FPos]));
  r = TRegistro();
  // This is the inverse of Con: code 39 decodes to kind 4, player 3.
  r.Tipo = codigo / 9;
  r.Numero = codigo % 9;
  auto terminar = [this]() {
    // A cut is marked only when bytes remain unread; the position then jumps to the end, so later
    // calls return false.
    FCortado = FPos < FTexto.size();
    FPos = FTexto.size();
    return false;
  };
  auto tomar = [&](size_t largo, size_t terminador) {
    r.Datos = resto.substr(0, largo);
    // The next record starts after the code byte, the data and any terminator; Bytes spans all
    // three.
    FPos = inicio + 1 + largo + terminador;
    r.Bytes = FTexto.substr(inicio, FPos - inicio);
    return true;
  };
  // A text ending at "$$" (kinds 1 and 8): the rest when "$$" never comes.
  auto hastaFin = [&]() {
    const size_t p = resto.find("$$");
    return p == std::string_view::npos ? tomar(resto.size(), 0) : tomar(p, 2);
  };

  // A control message takes the rest of the text, so nothing after it is read.
  if (EsControl(r.Tipo)) return tomar(resto.size(), 0);
  switch (r.Tipo) {
    case kChat:
      return hastaFin();
    case kEvento:
    case kEstadoEnemigo:
      if (resto.size() < LargoFijo(r.Tipo)) return terminar();
      return tomar(LargoFijo(r.Tipo), 0);
    case kUnirse:
      if (resto.empty()) return terminar();
      return hastaFin();
    case kPosicion:
    case kEstado:
    case kSalirJugador:
    case 5:
    case 6:
    case 7: {
      // Player 0 never counts as existing, and a missing callback makes every player absent.
      const bool hay = r.Numero > 0 && existe && existe(r.Numero);
      const size_t largo = LargoFijo(r.Tipo);
      if (largo == 0) {
        // Kinds 5..7: nothing follows them.
        if (hay) return terminar();
        // Kinds 5..7 of an absent player come out marked Saltado, yet the text still ends after
        // them. Unlike terminar, this path returns true.
        r.Saltado = true;
        tomar(0, 0);
        FCortado = FPos < FTexto.size();
        FPos = FTexto.size();
        return true;
      }
      if (resto.size() < largo) return terminar();
      // A fixed-length record for an absent player is skipped by its length, so the walk can
      // continue.
      r.Saltado = !hay;
      return tomar(largo, 0);
    }
    default:
      // Kind 0, kinds 11..14, and kinds no sender writes.
      return terminar();
  }
}

std::string NombreJugador(std::string_view nombre) {
  std::string r;
  for (char c : trama::HastaCero(nombre))
    if (c != '$') r.push_back(c);
  return r;
}

std::string TextoChat(std::string_view texto) {
  std::string r(trama::HastaCero(texto));
  // Each pair is removed first, then any trailing '$'. Example: "a$$$b$" loses its first pair and
  // becomes "a$b$", then loses its last '$' and becomes "a$b".
  for (size_t p; (p = r.find("$$")) != std::string::npos;) r.erase(p, 2);
  while (!r.empty() && r.back() == '$') r.pop_back();
  return r;
}

std::string Unirse(int numero, int dueno, std::string_view nombre) {
  std::string m = Con(kUnirse, numero);
  cod::AnadirByte(m, dueno);
  m += NombreJugador(nombre);
  m += "$$";
  return m;
}

std::string SalirJugador(int numero, char motivo) {
  std::string m = Con(kSalirJugador, numero);
  m += motivo;
  return m;
}

std::string Chat(int numero, std::string_view texto) {
  std::string m = Con(kChat, numero);
  m += TextoChat(texto);
  m += "$$";
  return m;
}

std::string BonoTiempo(int segundos) {
  std::string m = Con(kBonoTiempo);
  cod::AnadirByte(m, segundos);
  return m;
}

std::string TiempoAgotado() { return Con(kTiempoAgotado); }

std::string EstadoFase(const TEstadoFase& e) {
  std::string m = Con(kEstadoFase);
  // The digest is cut or padded with '0' to exactly four characters, so "ab" becomes "ab00".
  std::string huella = e.Huella.substr(0, 4);
  huella.resize(4, '0');
  m += huella;
  // The counter is clamped and then raised by 64 while the clock runs: counter 5 while running
  // sends c(69).
  cod::AnadirByte(m, std::clamp(e.Contador, 0, 249) + (e.EnMarcha ? 64 : 0));
  cod::AnadirNumero(m, e.Restante);
  m += trama::HastaCero(e.Carpeta);
  return m;
}

std::string ProblemaFase(int idEmisor, char motivo, std::string_view fase) {
  std::string m = Con(kProblemaFase);
  cod::AnadirByte(m, idEmisor);
  m += motivo;
  m += trama::HastaCero(fase);
  return m;
}

std::string Master(int id) {
  std::string m = Con(kMaster);
  cod::AnadirByte(m, id);
  return m;
}

std::string Version(int version) {
  char digitos[8];
  // The version is written as three digits with leading zeros, so 22 becomes "022"; values outside
  // 0..999 are clamped first.
  std::snprintf(digitos, sizeof digitos, "%03d", std::clamp(version, 0, 999));
  std::string m = Con(kVersion);
  m += digitos;
  return m;
}

std::string PedirEvento(std::string_view bytesId) {
  std::string m = Con(kPedirEvento);
  m += bytesId.substr(0, 2);
  return m;
}

std::string PedirEstado() { return Con(kPedirEstado); }

std::string ListaJugadores(const std::vector<TJugadorLista>& jugadores) {
  std::string m = Con(kListaJugadores);
  for (const TJugadorLista& j : jugadores) {
    cod::AnadirByte(m, j.Numero);
    cod::AnadirByte(m, j.Dueno);
    m += NombreJugador(j.Nombre);
    m += '$';
  }
  return m;
}

std::string FaseRechazada(int resultado) {
  std::string m = Con(kFaseRechazada);
  cod::AnadirByte(m, resultado);
  return m;
}

bool LeerUnirse(std::string_view datos, TUnirse& r) {
  if (datos.empty()) return false;
  r.Dueno = cod::LeerByte(datos, 0);
  r.Nombre = sesion::NombreRecibido(datos.substr(1));
  return true;
}

bool LeerSalirJugador(std::string_view datos, char& motivo) {
  if (datos.empty()) return false;
  motivo = datos[0];
  return true;
}

bool LeerBonoTiempo(std::string_view datos, int& segundos) {
  if (datos.empty()) return false;
  segundos = cod::LeerByte(datos, 0);
  return true;
}

bool LeerEstadoFase(std::string_view datos, TEstadoFase& r) {
  cod::TLector l(datos);
  r.Huella = std::string(l.Bytes(4));
  int a = l.Byte();
  r.Restante = l.Numero();
  if (!l.Bien()) return false;
  // This reverses EstadoFase: byte 69 reads as running with counter 5.
  r.EnMarcha = a >= 64;
  if (r.EnMarcha) a -= 64;
  r.Contador = a;
  r.Carpeta = sesion::NombreRecibido(l.Resto());
  return true;
}

bool LeerProblemaFase(std::string_view datos, TProblemaFase& r) {
  if (datos.size() < 2) return false;
  r.Id = cod::LeerByte(datos, 0);
  r.Motivo = datos[1];
  r.Fase = sesion::NombreRecibido(datos.substr(2));
  return true;
}

bool LeerMaster(std::string_view datos, int& id) {
  if (datos.empty()) return false;
  id = cod::LeerByte(datos, 0);
  return true;
}

bool LeerVersion(std::string_view datos, int& version) {
  if (datos.size() < 3) return false;
  version = 0;
  for (char c : datos.substr(0, 3)) {
    if (c < '0' || c > '9') {
      version = -1;
      // A non-digit text still succeeds, with -1 as the version; only a short payload returns
      // false.
      return true;
    }
    version = version * 10 + (c - '0');
  }
  return true;
}

bool LeerPedirEvento(std::string_view datos, int& id) {
  if (datos.size() < 2) return false;
  id = cod::LeerNumero(datos, 0);
  return true;
}

bool LeerListaJugadores(std::string_view datos, std::vector<TJugadorLista>& r) {
  r.clear();
  cod::TLector l(datos);
  while (!l.Fin()) {
    const std::string_view entrada = l.Hasta("$");
    // Entries shorter than the two coded bytes are passed over.
    if (entrada.size() < 2) continue;
    TJugadorLista j;
    j.Numero = cod::LeerByte(entrada, 0);
    j.Dueno = cod::LeerByte(entrada, 1);
    j.Nombre = sesion::NombreRecibido(entrada.substr(2));
    if (j.Numero >= 1 && j.Numero <= 8) r.push_back(std::move(j));
  }
  return true;
}

bool LeerFaseRechazada(std::string_view datos, int& resultado) {
  if (datos.empty()) return false;
  resultado = cod::LeerByte(datos, 0);
  return true;
}

}  // namespace mensajes
