/*
 * Checks a client's game text record by record against a private copy of the slot-owner table, so
 * a join or a leave earlier in the text changes what later records may do. Player records are kept
 * or dropped by who owns their slot, and chat from a slot the sender does not own goes on as
 * number 0. The first control message ends the text: Control checks it, may rewrite it, and
 * appends it.
 */
#include "online/Permisos.h"

#include "engine/Codificacion.h"
#include "online/MensajesJuego.h"

namespace permisos {

namespace cod = codificacion;
using namespace mensajes;

namespace {

bool Hueco(int n) { return n >= 1 && n <= 8; }

// Slot n may be (re)announced by p: empty or p's already.
bool PuedeUnirse(const std::array<int, 9>& duenos, int n, int dueno, int p) {
  // The announced owner byte must be the sender, and the slot must be free or already the
  // sender's. For example, slot 3 held by peer 2 refuses peer 5 but lets peer 2 announce it again.
  return Hueco(n) && dueno == p && (duenos[static_cast<size_t>(n)] < 0 || duenos[static_cast<size_t>(n)] == p);
}

bool EsDe(const std::array<int, 9>& duenos, int n, int p) {
  return Hueco(n) && duenos[static_cast<size_t>(n)] == p;
}

bool TieneJugador(const std::array<int, 9>& duenos, int p) {
  for (int n = 1; n <= 8; ++n)
    if (duenos[static_cast<size_t>(n)] == p) return true;
  return false;
}

// The control message a client may send, possibly rewritten; empty when not.
std::string Control(const TRegistro& r, const TEmisor& e, const std::array<int, 9>& duenos) {
  const std::string_view d = r.Datos;
  const std::string codigo(1, r.Bytes[0]);
  switch (r.Tipo) {
    case kBonoTiempo: {
      int s = 0;
      // Only the code and the first data byte go on, and any bytes after them are dropped.
      if (!LeerBonoTiempo(d, s) || (s != 5 && s != 50) || !TieneJugador(duenos, e.Id)) return {};
      return std::string(r.Bytes.substr(0, 2));
    }
    case kEstadoFase: {
      TEstadoFase f;
      // Master 0 means nobody holds the role, so a sender whose id is 0 never passes as MASTER.
      if (e.Id != e.Master || e.Master == 0 || !LeerEstadoFase(d, f)) return {};
      return std::string(r.Bytes);
    }
    case kProblemaFase: {
      if (d.size() < 2) return {};
      // The first data byte, the id the client named, is replaced by the sender's id, and the rest
      // is copied after it.
      std::string m = codigo;
      cod::AnadirByte(m, e.Id);
      m.append(d.substr(1));
      return m;
    }
    case kPedirEvento:
      return d.size() >= 2 ? std::string(r.Bytes) : std::string();
    case kPedirEstado:
      return std::string(r.Bytes);
    case kListaJugadores: {
      // Entry by entry, as they stand (ended by "$").
      std::array<int, 9> vistos = duenos;
      std::string m = codigo;
      cod::TLector l(d);
      while (!l.Fin()) {
        const std::string_view entrada = l.Hasta("$");
        // Entries shorter than the slot and owner bytes are skipped.
        if (entrada.size() < 2) continue;
        const int n = cod::LeerByte(entrada, 0);
        const int dueno = cod::LeerByte(entrada, 1);
        if (!PuedeUnirse(vistos, n, dueno, e.Id)) continue;
        vistos[static_cast<size_t>(n)] = e.Id;
        m.append(entrada);
        m += '$';
      }
      // If only the code byte is left, no entry passed, and the whole control is dropped.
      return m.size() > 1 ? m : std::string();
    }
    default:
      // The server's own: time out, MASTER, version, stage refused.
      return {};
  }
}

}  // namespace

std::string FiltrarMensajeJuego(std::string_view texto, const TEmisor& e) {
  std::array<int, 9> duenos = e.Duenos;
  std::string salida;
  TLectorRegistros lector(texto);
  TRegistro r;
  // Reads the running table, so the record reader sees the slots joined or left earlier in this
  // same text.
  const auto existe = [&duenos](int n) { return Hueco(n) && duenos[static_cast<size_t>(n)] >= 0; };
  while (lector.Siguiente(r, existe)) {
    // Whatever follows a control in the text is never read.
    if (EsControl(r.Tipo)) {
      salida += Control(r, e, duenos);
      break;
    }
    switch (r.Tipo) {
      case kUnirse: {
        TUnirse u;
        // For example, with slot 3 empty, a join of slot 3 with owner byte p is kept, and from
        // here on position and state records for slot 3 pass.
        if (!LeerUnirse(r.Datos, u) || !PuedeUnirse(duenos, r.Numero, u.Dueno, e.Id)) break;
        duenos[static_cast<size_t>(r.Numero)] = e.Id;
        salida.append(r.Bytes);
        break;
      }
      case kPosicion:
      case kEstado:
        // A record flagged Saltado is dropped even when the slot is the sender's own.
        if (!r.Saltado && EsDe(duenos, r.Numero, e.Id)) salida.append(r.Bytes);
        break;
      case kSalirJugador:
        if (!r.Saltado && EsDe(duenos, r.Numero, e.Id)) {
          duenos[static_cast<size_t>(r.Numero)] = -1;
          salida.append(r.Bytes);
        }
        break;
      case kChat:
        // Chat from a slot that is not the sender's gets its code byte rebuilt for number 0, and
        // its data is copied unchanged.
        if (EsDe(duenos, r.Numero, e.Id)) {
          salida.append(r.Bytes);
        } else {
          salida += static_cast<char>(cod::CodigoMensaje(kChat, 0));
          salida.append(r.Bytes.substr(1));
        }
        break;
      case kEstadoEnemigo:
        // Passed on with no check of any owner.
        salida.append(r.Bytes);
        break;
      default:
        // Spawn events are the server's; kinds 5..7 carry nothing.
        break;
    }
  }
  return salida;
}

}  // namespace permisos
