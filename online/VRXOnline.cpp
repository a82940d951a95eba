/*
 * Runs a game session over TCP links with optional UDP datagrams, either as the server every peer
 * connects to or as a client linked to that server. FEquipos holds the peers; the local computer
 * always has an entry, and FEquipoServidor points at whichever entry serves. Procesar is the tick:
 * it reads sockets, times silences, pings, sends keep-alives, reconnects and drops peers, and each
 * decoded frame goes through ProcesarMensaje, which first checks it with Admitir. Outgoing text
 * goes straight out, into per-peer or shared send queues, or into four batch slots flushed by
 * EnviarLotes. FCambios is bumped whenever the session's shape changes, and loops that saved it
 * stop once it moves, because their peer copies may then be stale.
 */
#include "online/VRXOnline.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "engine/Codificacion.h"
#include "online/MensajesJuego.h"
#include "online/MensajesSesion.h"
#include "online/Permisos.h"
#include "platform/Reloj.h"

namespace {

namespace cod = codificacion;
using namespace sesion;

// Caps the socket loop in Procesar. Each pass reads at most one frame per link, so a single tick
// handles at most 150 frames per link before control returns to the game.
constexpr int kPasadas = 150;           // socket passes per tick at most
// SiguienteId hands out the lowest free id from 1. Aceptar closes any connection whose id would
// pass 31, and the constructor clamps the player count to this value, so asking for 40 players
// gives 31.
constexpr int kIdMaximo = 31;           // ids name UDP channels 0..31
// FSinEnviar counts the ms since Enviar last ran. Past 3000, Procesar sends a Latido so that
// peers' silence timers are reset long before the 15 s limit.
constexpr int kSinEnviarLatido = 3000;  // silence before a keep-alive
constexpr int kIntervaloPing = 2000;
constexpr int kIntervaloSonda = 2000;
constexpr int kSondas = 5;
constexpr int kReconexion = 5000;
// Silence limits in ms of FSilencio. A client silent for 25 s heads for the heir. A pending
// connection is dropped after 5 s. A connected link is closed at 15 s. A peer silent for more than
// 35 s is lost and removed from the list.
constexpr int kSilencioHeredero = 25000;
constexpr int kPendiente = 5000;
constexpr int kDesconectado = 15000;
constexpr int kPerdido = 35000;
// After 8 s without a datagram, the peer's UDP flag is cleared and its traffic goes back to TCP.
constexpr uint32_t kSilencioUDP = 8000;
// RevisarColas cuts a link whose send queue has stayed full for at least this long.
constexpr uint64_t kColaBloqueada = 5000;
constexpr int kEsperaSalida = 200;       // ms given to the goodbye
// EnviarTramaCompleta gives up after 5 s in which not a single byte was accepted.
constexpr int kEsperaEnvioDirecto = 5000;

// Uses steady_clock, so the deadlines measured with it are not moved by changes to the system
// time. It is separate from the injected FReloj, which is used for pings.
uint64_t MsReales() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

std::string Recortado(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// Sends a whole frame on the calling thread, giving up after a few seconds
// without progress or when the link breaks.
bool EnviarTramaCompleta(red::ISocketTCP& s, const std::string& texto) {
  // The text is framed once, and the loop then resumes from `hecho` after each partial send.
  const std::string t = trama::Enmarcar(texto);
  size_t hecho = 0;
  uint64_t ultimo = MsReales();
  // A return of 0 means nothing was taken this time, so only the time since the last progress
  // counts toward the 5 s limit. A negative return fails at once.
  while (hecho < t.size()) {
    const int r = s.Enviar(t.data() + hecho, static_cast<int>(t.size() - hecho));
    if (r < 0) return false;
    if (r > 0) {
      hecho += static_cast<size_t>(r);
      ultimo = MsReales();
    } else if (MsReales() - ultimo > static_cast<uint64_t>(kEsperaEnvioDirecto)) {
      return false;
    }
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Peers

TVRXEquipo::TVRXEquipo(bool conHilo, int16_t id, std::shared_ptr<red::TContadores> contadores,
                       red::TColaEnvio::TReloj reloj)
    : FConHilo(conHilo), FId(id) {
  // Only a peer with its own send thread gets a queue, and the session's counters are handed to
  // it. Peers without one use the session's shared FCola0.
  if (conHilo) {
    FCola = std::make_unique<red::TColaEnvio>(std::move(reloj), red::TColaEnvio::kCapacidad, std::move(contadores));
    FCola->Arrancar();
  }
}

// The socket is closed before the queue is stopped. A peer built without a thread has no queue to
// stop.
TVRXEquipo::~TVRXEquipo() {
  if (FSocket) FSocket->Cerrar();
  if (FCola) FCola->Detener();
}

// ---------------------------------------------------------------------------
// The reconnection thread's result, handed to the main thread.

struct TVRXOnline::TRanuraReconexion {
  // The reconnection thread sets Socket, Direccion and Hecho under Cerrojo, then signals Fin. The
  // main thread takes the socket only after it sees Hecho.
  std::mutex Cerrojo;
  std::condition_variable Fin;
  bool Hecho = false;
  std::shared_ptr<red::ISocketTCP> Socket;
  red::TDireccion Direccion;
};

// ---------------------------------------------------------------------------
// Life

TVRXOnline::TVRXOnline(bool asincrono, int maxJugadores, bool threadUnico, IReloj& reloj,
                       std::shared_ptr<red::ITransporte> transporte)
    : FReloj(reloj),
      FTransporte(transporte ? std::move(transporte) : red::CrearTransporteSDL()),
      FAsincrono(asincrono),
      FThreadUnico(threadUnico),
      FMaxJugadores(std::clamp(maxJugadores, 1, kIdMaximo)),
      FContadores(std::make_shared<red::TContadores>()) {
  // The local computer starts as its own server with id 0. Until another peer joins, FEquipos has
  // one entry and Enviar does nothing.
  auto local = std::make_shared<TVRXEquipo>(false, 0);
  local->FConectado = local->FEsServidor = local->FEsLocal = true;
  FEquipos.push_back(local);
  FEquipoLocal = FEquipoServidor = local;
  // In asynchronous mode, FCola0 serves a client's link to the server and any peer without a queue
  // of its own. With FThreadUnico set, it serves every peer.
  if (FAsincrono) {
    FCola0 = std::make_unique<red::TColaEnvio>(red::TColaEnvio::TReloj(), red::TColaEnvio::kCapacidad, FContadores);
    FCola0->Arrancar();
  }
}

// FEventos is cleared first, so the shutdown steps below raise no callbacks.
// ReiniciarEquipos(true) removes even the local entry, and only then are the shared pointers
// released.
TVRXOnline::~TVRXOnline() {
  FEventos = nullptr;
  Desconectar();
  TerminarReconexion();
  if (FCola0) FCola0->Detener();
  ReiniciarEquipos(true);
  FEquipoLocal.reset();
  FEquipoServidor.reset();
  DetenerRed();
}

// Calling this repeatedly is harmless. A failed start leaves FRedIniciada false, so the next call
// tries again.
bool TVRXOnline::IniciarRed() {
  if (!FRedIniciada) FRedIniciada = FTransporte->Iniciar();
  return FRedIniciada;
}

void TVRXOnline::DetenerRed() {
  if (FRedIniciada) FTransporte->Detener();
  FRedIniciada = false;
}

uint16_t TVRXOnline::PuertoUDP() const { return FSocketUDP ? FSocketUDP->PuertoLocal() : 0; }

// Clears the per-session state before a new session. ReiniciarEquipos(false) keeps one local entry
// and resets it to id 0, pending, acting as server.
void TVRXOnline::Reiniciar(uint32_t puerto, const std::string& nombre) {
  TerminarReconexion();
  ReiniciarEquipos(false);
  FActivo = false;
  FReconectando = false;
  FNombre = nombre;
  FPuerto = puerto;
  FTurno = 0;
  FUDPAceptados = FUDPDescartados = 0;
  // There are four batch slots, chosen by FTurno & 3. Each slot has a TCP text, a UDP text and the
  // ms collected since it was last sent.
  for (int i = 0; i < 4; ++i) {
    FLoteTCP[static_cast<size_t>(i)].clear();
    FLoteUDP[static_cast<size_t>(i)].clear();
    FTiempoLote[static_cast<size_t>(i)] = 0;
  }
  FSinEnviar = FTiempoPing = FIndicePing = 0;
  FSondas = 0;
  FTiempoSonda = 0;
  FDivisor = 1;
  FMaster = 0;
}

bool TVRXOnline::CrearSesion(int puerto, const std::string& nombre) {
  // An active session returns true at once, even when the port or name passed in differ from the
  // current ones.
  if (FActivo) return true;
  try {
    Reiniciar(static_cast<uint32_t>(puerto), nombre);
    red::TDireccion d;
    // The port is range-checked before the uint16_t cast. Without the check, 70000 would wrap
    // around to 4464.
    if (!IniciarRed() || puerto < 1 || puerto > 65535 ||
        !FTransporte->Resolver("", static_cast<uint16_t>(puerto), d))
      return false;
    FEscucha = FTransporte->Escuchar(static_cast<uint16_t>(puerto));
    // The set holds the listener and the UDP socket as well as one link per peer, hence two more
    // slots than players.
    if (!FConjunto) FConjunto = FTransporte->CrearConjunto(FMaxJugadores + 2);
    if (!FEscucha || !FConjunto || !FConjunto->Anadir(FEscucha.get())) {
      FEscucha.reset();
      FConjunto.reset();
      DetenerRed();
      return false;
    }
    FDireccion = d;
    // Incrementing FCambios tells any loop that saved the old value that the session changed under
    // it.
    FServidor = FActivo = true;
    FIrAHeredero = false;
    ++FCambios;
    TVRXEquipo& L = *FEquipoLocal;
    // With only the local entry present, whose id is 0, the server takes id 1.
    L.FId = SiguienteId();
    L.FNombre = FNombre;
    L.FConectado = true;
    L.FPendiente = false;
    L.FPuerto = FPuerto;
    Nuevo(L);
    // UDP opens on the same port number as TCP. If it cannot be opened or added to the set,
    // FUDPLeido stays false and the session still succeeds.
    FSocketUDP = FTransporte->AbrirUDP(static_cast<uint16_t>(puerto));
    FUDPLeido = FSocketUDP && FConjunto && FConjunto->Anadir(FSocketUDP.get());
  } catch (...) {
  }
  return FActivo;
}

bool TVRXOnline::UnirseSesion(const std::string& direccion, int puerto, bool puedeSerServidor,
                              const std::string& nombre, int puertoLocal) {
  if (FActivo) return true;
  try {
    // puertoLocal becomes FPuerto, the port this computer reports in its Heredero message and
    // listens on in PasarAServidor.
    Reiniciar(static_cast<uint32_t>(puertoLocal), nombre);
    if (!IniciarRed()) return false;
    auto fallo = [this]() {
      FConjunto.reset();
      DetenerRed();
      return false;
    };
    if (puerto < 1 || puerto > 65535 || !FTransporte->Resolver(direccion, static_cast<uint16_t>(puerto), FDireccion))
      return fallo();
    std::shared_ptr<red::ISocketTCP> s = FTransporte->Conectar(FDireccion);
    if (!s) return fallo();
    // A hello with id 0 asks the server for a new id. It is sent on the calling thread before the
    // link joins the set, so a failure here ends the join.
    if (!EnviarTramaCompleta(*s, sesion::Hola(0, FNombre))) {
      s->Cerrar();
      return fallo();
    }
    FContadores->Enviados++;
    if (!FConjunto) FConjunto = FTransporte->CrearConjunto(FMaxJugadores + 2);
    if (!FConjunto || !FConjunto->Anadir(s.get())) {
      s->Cerrar();
      return fallo();
    }
    FEnlace = s;
    FServidor = false;
    FActivo = true;
    FIrAHeredero = false;
    ++FCambios;
    // The server's entry keeps id 0 until Bienvenida sets its real id. Its address comes from the
    // resolved host.
    auto servidor = std::make_shared<TVRXEquipo>(false, 0);
    servidor->FSocket = s;
    servidor->FConectado = servidor->FEsServidor = true;
    servidor->FPendiente = false;
    servidor->FIP = red::TextoIP(FDireccion.Host);
    servidor->FPuerto = FDireccion.Puerto;
    FEquipos.push_back(servidor);
    FEquipoServidor = servidor;
    TVRXEquipo& L = *FEquipoLocal;
    L.FNombre = FNombre;
    L.FEsServidor = false;
    L.FPuedeSerServidor = puedeSerServidor;
    L.FPuerto = FPuerto;
    FTiempoReconexion = 0;
    // A client's UDP socket takes any free local port. Bienvenida binds it to the server's address
    // under this computer's id.
    FSocketUDP = FTransporte->AbrirUDP(0);
    FUDPLeido = FSocketUDP && FConjunto->Anadir(FSocketUDP.get());
    // The first ping is sent at once, which also marks it pending so the reply can measure the
    // delay.
    EnviarPing(*FEquipoServidor);
  } catch (...) {
  }
  return FActivo;
}

// Every peer's socket is closed first, then the entries are removed: all of them, or all but the
// local one. Queues are stopped only after their peers are off the list, and `fuera` keeps those
// peers alive until then.
void TVRXOnline::ReiniciarEquipos(bool todos) {
  std::vector<PEquipo> fuera;
  for (const PEquipo& e : FEquipos) {
    if (e->FSocket) {
      CerrarSocket(e->FSocket);
      e->FSocket.reset();
    }
  }
  for (auto it = FEquipos.begin(); it != FEquipos.end();) {
    if (todos || !(*it)->FEsLocal) {
      fuera.push_back(*it);
      it = FEquipos.erase(it);
    } else {
      ++it;
    }
  }
  for (const PEquipo& e : fuera)
    if (e->FCola) e->FCola->Detener();
  fuera.clear();
  if (FEnlace) CerrarSocket(FEnlace);
  FEnlace.reset();
  if (todos) return;
  // If no entry is left, a fresh one is made, so FEquipoLocal and FEquipoServidor point at a valid
  // entry afterwards.
  if (FEquipos.empty()) FEquipos.push_back(std::make_shared<TVRXEquipo>(false, 0));
  const PEquipo& L = FEquipos.front();
  L->FEsServidor = L->FEsLocal = L->FPendiente = true;
  L->FId = 0;
  L->FConectado = L->FUDP = false;
  L->FSilencio = L->FSilencioAnterior = 0;
  L->FSilencioUDP = 0;
  L->FSecuenciaRx = L->FSecuenciaTx = L->FRetardo = 0;
  L->FIP.clear();
  // The reset entry's port is 6500 until a session sets FPuerto on it.
  L->FPuerto = 6500;
  L->FPingPendiente = false;
  L->FSocket.reset();
  L->FRecepcion.Vaciar();
  FEquipoLocal = FEquipoServidor = L;
  ++FCambios;
}

// The socket is taken out of the set before it is closed, so Revisar never watches a closed
// socket.
void TVRXOnline::CerrarSocket(const std::shared_ptr<red::ISocketTCP>& s) {
  if (!s) return;
  if (FConjunto) FConjunto->Quitar(s.get());
  s->Cerrar();
}

// This only tears down links and sockets and raises no events; CerrarSesion and SalirSesion add
// the events. FServidor goes back to true because a computer with no session serves itself.
void TVRXOnline::Desconectar() {
  if (!FActivo) return;
  TerminarReconexion();
  ReiniciarEquipos(false);
  if (FEscucha && FConjunto) FConjunto->Quitar(FEscucha.get());
  FEscucha.reset();
  if (FSocketUDP && FConjunto && FUDPLeido) FConjunto->Quitar(FSocketUDP.get());
  FSocketUDP.reset();
  FUDPLeido = false;
  FConjunto.reset();
  DetenerRed();
  FActivo = false;
  FServidor = true;
  FReconectando = false;
  ++FCambios;
}

void TVRXOnline::CerrarSesion() {
  if (!FActivo) return;
  Desconectar();
  if (FEventos) FEventos->AlCerrar();
}

void TVRXOnline::SalirSesion() {
  if (!FActivo) return;
  // Pending batches are flushed first, so their contents go out ahead of the goodbye.
  VaciarLotes(0);
  Enviar(0, sesion::Salida(FEquipoLocal->FId), false);
  // The goodbye goes out before the links close.
  EsperarEnvios(kEsperaSalida);
  Desconectar();
  if (FEventos) FEventos->AlSalir();
}

// All queues share a single deadline, and each one gets only what is left of it. With 200 ms, if
// FCola0 takes 150 ms, the next queue waits at most 50 ms. Returns false if any queue did not
// empty in time.
bool TVRXOnline::EsperarEnvios(int ms) {
  const uint64_t fin = MsReales() + static_cast<uint64_t>(std::max(ms, 0));
  bool todo = true;
  auto esperar = [&](red::TColaEnvio* c) {
    if (!c) return;
    const uint64_t ahora = MsReales();
    todo = c->EsperarVacia(ahora < fin ? static_cast<int>(fin - ahora) : 0) && todo;
  };
  esperar(FCola0.get());
  for (const PEquipo& e : FEquipos) esperar(e->FCola.get());
  return todo;
}

// ---------------------------------------------------------------------------
// Peers of the list

int16_t TVRXOnline::SiguienteId() const {
  // The scan restarts at every hit and stops at the lowest id from 1 that no entry uses. With ids
  // 0, 1 and 3 taken, 1 is busy, so 2 is returned.
  int16_t id = 1;
  for (bool ocupado = true; ocupado;) {
    ocupado = false;
    for (const PEquipo& e : FEquipos) {
      if (e->FId == id) {
        ++id;
        ocupado = true;
        break;
      }
    }
  }
  return id;
}

TVRXEquipo* TVRXOnline::EquipoConId(int id) {
  for (const PEquipo& e : FEquipos)
    if (e->FId == id) return e.get();
  return nullptr;
}

// Falls back to the local entry when no entry has the id, so the result is not null while
// FEquipoLocal is set.
TVRXEquipo* TVRXOnline::BuscarEquipo(int id) {
  TVRXEquipo* e = EquipoConId(id);
  return e ? e : FEquipoLocal.get();
}

// Finds the shared pointer that owns a raw entry, so callers can keep the peer alive while
// callbacks remove it from the list. Returns null for an entry that is not known.
TVRXOnline::PEquipo TVRXOnline::Compartido(TVRXEquipo* e) const {
  for (const PEquipo& x : FEquipos)
    if (x.get() == e) return x;
  if (FEquipoServidor.get() == e) return FEquipoServidor;
  return nullptr;
}

bool TVRXOnline::QuitarEquipo(TVRXEquipo* equipo) {
  PEquipo e = Compartido(equipo);
  auto it = std::find(FEquipos.begin(), FEquipos.end(), e);
  // The local entry is never removed, and neither is an entry that is not in the list.
  if (!e || it == FEquipos.end() || e->FEsLocal) return false;
  // When the heir leaves, the first other entry that is not serving, has an address and may serve
  // becomes the new heir, or 0 if none qualifies. The result is broadcast either way.
  if (FServidor && e->FId == FIdHeredero) {
    FIdHeredero = 0;
    for (const PEquipo& x : FEquipos) {
      if (x->FEsServidor || x == e || Recortado(x->FIP).empty() || !x->FPuedeSerServidor) continue;
      FIdHeredero = x->FId;
      FIPHeredero = x->FIP;
      FPuertoHeredero = static_cast<int32_t>(x->FPuerto);
      break;
    }
    Enviar(0, sesion::Heredero(FIdHeredero, FPuertoHeredero, FIPHeredero), false);
  }
  if (e->FSocket) {
    if (e->FSocket == FEnlace) FEnlace.reset();
    CerrarSocket(e->FSocket);
    e->FSocket.reset();
  }
  // The UDP channel is unbound only if no other entry still carries the same id.
  if (FServidor && FSocketUDP && e->FId > 0) {
    bool otro = false;
    for (const PEquipo& x : FEquipos) otro = otro || (x != e && x->FId == e->FId);
    if (!otro) FSocketUDP->Desvincular(e->FId);
  }
  // `e` keeps the peer alive past the erase, so its queue can still be stopped afterwards.
  FEquipos.erase(std::find(FEquipos.begin(), FEquipos.end(), e));
  if (e->FCola) e->FCola->Detener();
  return true;
}

bool TVRXOnline::EnviarListaEquipos() {
  std::vector<sesion::TEntradaLista> lista;
  for (const PEquipo& e : FEquipos)
    if (!e->FPendiente || e->FConectado) lista.push_back({e->FId, e->FNombre});
  return Enviar(0, sesion::ListaEquipos(lista), false);
}

void TVRXOnline::EnviarPing(TVRXEquipo& e) {
  // No ping is sent to this computer's own entry, which covers a server pinging itself.
  if (e.FId == FEquipoLocal->FId) return;
  e.FPingPendiente = true;
  e.FPingEnviado = FReloj.Ahora();
  Enviar(e.FId, sesion::Ping(), false);
}

void TVRXOnline::ActivarUDP(bool valor) {
  // Only the server decides the UDP mode. Clients learn it from the ModoUDP message it broadcasts.
  if (!FServidor) return;
  FModoUDP = valor;
  Enviar(0, sesion::ModoUDP(valor), false);
}

void TVRXOnline::Nuevo(TVRXEquipo& e) {
  if (FEventos) FEventos->AlNuevoEquipo(e);
}

// No event is raised for a pending peer, or when another entry still carries the same name or id,
// as happens when a reconnection has replaced it.
void TVRXOnline::Perdido(TVRXEquipo& e) {
  if (!FEventos) return;
  // This computer losing the session is always told.
  if (!e.FEsLocal) {
    if (e.FPendiente) return;
    for (const PEquipo& x : FEquipos)
      if (x.get() != &e && (x->FNombre == e.FNombre || x->FId == e.FId)) return;
  }
  FEventos->AlEquipoPerdido(e);
}

// ---------------------------------------------------------------------------
// Sending

bool TVRXOnline::EnviarTCP(const std::shared_ptr<red::ISocketTCP>& s, const std::string& texto) {
  // Returns true, so that no link is cut, when there is no socket or the text exceeds the frame
  // limit. Nothing is sent in either case.
  if (!s || texto.size() > trama::kLargoMaximo) return true;
  const bool ok = EnviarTramaCompleta(*s, texto);
  if (ok) FContadores->Enviados++;
  return ok;
}

void TVRXOnline::EnviarUDP(int canal, int16_t& secuencia, const std::string& texto) {
  // The sequence number advances even when nothing can be sent.
  secuencia = trama::SiguienteSecuencia(secuencia);
  if (!FSocketUDP || texto.size() > trama::kLargoMaximo) return;
  if (FSocketUDP->Enviar(canal, trama::Datagrama(secuencia, texto))) FContadores->Enviados++;
}

void TVRXOnline::EnviarA(TVRXEquipo& e, const std::string& texto, bool porUDP) {
  // UDP is used only when the mode is on, the peer has confirmed UDP and the caller asked for it.
  // Otherwise the text is queued in asynchronous mode, or else sent over TCP on this thread. A
  // full queue or a failed send cuts the link.
  if (FModoUDP && e.FUDP && porUDP) {
    EnviarUDP(e.FId, e.FSecuenciaTx, texto);
  } else if (FAsincrono) {
    red::TColaEnvio* cola = (FThreadUnico || !e.FCola) ? FCola0.get() : e.FCola.get();
    if (cola && !cola->Anadir({e.FSocket, texto, porUDP, 0})) CortarEnlace(e);
  } else if (!EnviarTCP(e.FSocket, texto)) {
    CortarEnlace(e);
  }
}

bool TVRXOnline::Enviar(int16_t destino, const std::string& texto, bool porUDP) {
  // Does nothing and returns true when there is no session, the text is empty or no other peer is
  // listed. Returns false only when an exception is caught.
  if (!FActivo || texto.empty() || FEquipos.size() <= 1 || !FEquipoServidor || !FEquipoLocal) return true;
  try {
    FSinEnviar = 0;
    if (FServidor) {
      // The loop walks a copy, so changes to FEquipos during sending do not disturb it.
      const std::vector<PEquipo> equipos = FEquipos;
      for (const PEquipo& e : equipos) {
        // On a server, FEquipoServidor is the local entry, so the server never sends to itself. A
        // destination of 0 reaches every linked peer; any other value reaches only that id, and
        // the loop stops once it is found.
        if (e == FEquipoServidor || !e->FSocket || (destino != 0 && e->FId != destino)) continue;
        EnviarA(*e, texto, porUDP);
        if (e->FId == destino) break;
      }
    } else {
      // A client sends everything to the server, whatever the destination. The server relays it
      // from there.
      TVRXEquipo& L = *FEquipoLocal;
      if (FModoUDP && L.FUDP && porUDP) {
        EnviarUDP(L.FId, L.FSecuenciaTx, texto);
      } else if (!FEnlace) {
        // No link to the server at the moment: nothing can go.
      } else if (FAsincrono && FCola0) {
        if (!FCola0->Anadir({FEnlace, texto, porUDP, 0})) FalloEnlace();
      } else if (!EnviarTCP(FEnlace, texto)) {
        FalloEnlace();
      }
    }
    return true;
  } catch (...) {
    return false;
  }
}

void TVRXOnline::AnadirALote(bool todos, const std::string& texto, bool porUDP) {
  if (!FActivo || texto.empty()) return;
  auto& lotes = porUDP ? FLoteUDP : FLoteTCP;
  if (todos) {
    for (std::string& l : lotes) l += texto;
  } else {
    lotes[static_cast<size_t>(FTurno & 3)] += texto;
  }
}

// Peer n belongs to group (n-1)%4. Ids 1, 5 and 9 form group 0, and ids 2 and 6 form group 1.
void TVRXOnline::EnviarAlGrupo(int grupo, const std::string& lote, bool porUDP) {
  const std::string m = sesion::Lote(FTiempoTurno, lote);
  const std::vector<PEquipo> equipos = FEquipos;
  for (const PEquipo& e : equipos) {
    if (e->FId <= 0 || (e->FId - 1) % 4 != grupo) continue;
    // A server skips its own entry. A client sends batches to the server only.
    if (FServidor ? e == FEquipoLocal : e != FEquipoServidor) continue;
    Enviar(e->FId, m, porUDP);
  }
}

void TVRXOnline::EnviarTurno(int t) {
  const size_t i = static_cast<size_t>(t & 3);
  // The ms collected by the slot are sent with the batch, clamped to 1..32767.
  FTiempoTurno = static_cast<int16_t>(std::clamp(FTiempoLote[i], 1, 32767));
  if (!FLoteTCP[i].empty()) {
    // The slot is cleared explicitly after the move, because a moved-from string's contents are
    // not specified.
    const std::string lote = std::move(FLoteTCP[i]);
    FLoteTCP[i].clear();
    EnviarAlGrupo(static_cast<int>(i), lote, false);
  }
  if (!FLoteUDP[i].empty()) {
    const std::string lote = std::move(FLoteUDP[i]);
    FLoteUDP[i].clear();
    // The UDP batch goes to the group two turns ahead. Slot 1 sends its TCP batch to ids 2, 6, ...
    // and its UDP batch to ids 4, 8, ....
    EnviarAlGrupo(static_cast<int>((i + 2) % 4), lote, true);
  }
  FTiempoLote[i] = 0;
}

// Every call adds ms to all four slots but sends only one of them, cycling through 0..3. Each
// slot's time therefore covers four calls.
void TVRXOnline::EnviarLotes(int ms) {
  for (int32_t& t : FTiempoLote) t += ms;
  EnviarTurno(FTurno);
  FTurno = static_cast<int16_t>((FTurno + 1) % 4);
}

// Sends every slot that holds text, in order 0..3, without moving FTurno.
void TVRXOnline::VaciarLotes(int ms) {
  for (int t = 0; t < 4; ++t) {
    FTiempoLote[static_cast<size_t>(t)] += ms;
    if (!FLoteTCP[static_cast<size_t>(t)].empty() || !FLoteUDP[static_cast<size_t>(t)].empty()) EnviarTurno(t);
  }
}

// ---------------------------------------------------------------------------
// Broken links

void TVRXOnline::CortarEnlace(TVRXEquipo& e) {
  // For a client, losing the server's link is handed to FalloEnlace, which sets up reconnection.
  // Any other peer stays listed but disconnected until the time-outs in Procesar remove it.
  if (!FServidor && &e == FEquipoServidor.get()) {
    FalloEnlace();
    return;
  }
  e.FConectado = false;
  if (e.FSocket) {
    CerrarSocket(e.FSocket);
    e.FSocket.reset();
  }
  e.FRecepcion.Vaciar();
}

void TVRXOnline::FalloEnlace() {
  TVRXEquipo& L = *FEquipoLocal;
  // The timer is only primed when the link had been up. Priming it to the full 5 s makes the next
  // tick in Procesar try to reconnect at once.
  if (L.FConectado) FTiempoReconexion = kReconexion;
  L.FConectado = false;
  if (FEnlace) CerrarSocket(FEnlace);
  FEnlace.reset();
  if (FEquipoServidor) {
    FEquipoServidor->FSocket.reset();
    FEquipoServidor->FRecepcion.Vaciar();
  }
}

// A peer that has taken nothing for a long while is given up.
void TVRXOnline::RevisarColas() {
  // A LlenaDesde of 0 means the queue is not full.
  auto bloqueada = [](const red::TColaEnvio& c) {
    const uint64_t desde = c.LlenaDesde();
    return desde != 0 && c.Ahora() - desde >= kColaBloqueada;
  };
  if (FCola0 && bloqueada(*FCola0)) {
    // For the shared queue, only the link it is stuck on is cut.
    const std::shared_ptr<red::ISocketTCP> s = FCola0->SocketActual();
    if (!FServidor) {
      FalloEnlace();
    } else {
      for (const PEquipo& e : FEquipos)
        if (s && e->FSocket == s) CortarEnlace(*e);
    }
  }
  for (const PEquipo& e : std::vector<PEquipo>(FEquipos))
    if (e->FCola && e->FSocket && bloqueada(*e->FCola)) CortarEnlace(*e);
}

// ---------------------------------------------------------------------------
// Reading

bool TVRXOnline::HayTramas() const {
  // A complete frame already buffered counts as work, even when no socket is ready.
  for (const PEquipo& e : FEquipos)
    if (e->FSocket && e->FRecepcion.Completa()) return true;
  return false;
}

// Counts the frame, shows both its raw and decoded forms to the hook, and returns
// ProcesarMensaje's result: true when the peer list changed.
bool TVRXOnline::Recibido(TVRXEquipo& e, const std::string& mensaje, std::string_view crudo, bool porUDP) {
  ++FRecibidos;
  if (AlRecibirTrama) AlRecibirTrama(crudo, mensaje, porUDP);
  return ProcesarMensaje(e, mensaje, porUDP);
}

// Client: one frame from the server's link. False when the link failed.
bool TVRXOnline::LeerEnlace() {
  PEquipo servidor = FEquipoServidor;
  std::shared_ptr<red::ISocketTCP> s = FEnlace;
  trama::TReceptor& buffer = servidor->FRecepcion;
  TVRXEquipo& L = *FEquipoLocal;
  // The socket is read only when no complete frame is buffered, so each call handles at most one
  // frame.
  if (!buffer.Completa()) {
    if (!s->Listo()) return true;
    // Any data resets the silence timer. The previous value is kept in FSilencioAnterior.
    if (L.FConectado) {
      L.FSilencioAnterior = L.FSilencio;
      L.FSilencio = 0;
    }
    char datos[trama::kLecturaMaxima];
    const int n = s->Recibir(datos, static_cast<int>(sizeof datos));
    // A return of 0 or less is taken as a closed or broken link.
    if (n <= 0) {
      FalloEnlace();
      return false;
    }
    buffer.Anadir(std::string_view(datos, static_cast<size_t>(n)));
  }
  std::string m;
  if (buffer.Siguiente(m)) {
    // The hook gets a raw form rebuilt by framing the message again.
    Recibido(*servidor, m, trama::Enmarcar(m), false);
  } else if (buffer.Roto()) {
    FalloEnlace();
    return false;
  }
  return true;
}

void TVRXOnline::Aceptar() {
  std::shared_ptr<red::ISocketTCP> s = FEscucha->Aceptar();
  if (!s) return;
  try {
    const int16_t id = SiguienteId();
    // Ids name UDP channels, and a full set has no room: such a connection
    // is closed at once.
    if (id > kIdMaximo || !FConjunto->Anadir(s.get())) {
      s->Cerrar();
      return;
    }
    // The peer gets a queue thread of its own only in asynchronous mode without FThreadUnico.
    auto e = std::make_shared<TVRXEquipo>(FAsincrono && !FThreadUnico, id, FContadores, RelojColas);
    e->FSocket = s;
    e->FIP = red::TextoIP(s->Remota().Host);
    FEquipos.push_back(e);
    FTiempoReconexion = 0;
  } catch (...) {
    CerrarSocket(s);
  }
}

// Server: at most one frame from each peer's link.
void TVRXOnline::LeerEquipos() {
  // After a frame that changed the list or moved FCambios, the loop returns, because its copy of
  // the peers may be stale.
  const uint64_t cambios = FCambios;
  const std::vector<PEquipo> equipos = FEquipos;
  TVRXEquipo& L = *FEquipoLocal;
  for (const PEquipo& e : equipos) {
    if (e->FEsLocal || !e->FSocket) continue;
    trama::TReceptor& buffer = e->FRecepcion;
    if (!buffer.Completa()) {
      if (!e->FSocket->Listo()) continue;
      if (e->FConectado) {
        e->FSilencioAnterior = e->FSilencio;
        e->FSilencio = 0;
      }
      // Data from any peer also resets the server's own silence timer.
      L.FSilencioAnterior = L.FSilencio;
      L.FSilencio = 0;
      char datos[trama::kLecturaMaxima];
      const int n = e->FSocket->Recibir(datos, static_cast<int>(sizeof datos));
      if (n <= 0) {
        CortarEnlace(*e);
        continue;
      }
      buffer.Anadir(std::string_view(datos, static_cast<size_t>(n)));
    }
    std::string m;
    if (buffer.Siguiente(m)) {
      const bool cambio = Recibido(*e, m, trama::Enmarcar(m), false);
      if (cambio || FCambios != cambios) return;
    } else if (buffer.Roto()) {
      CortarEnlace(*e);
    }
  }
}

void TVRXOnline::Secuencia(TVRXEquipo& e, int secuencia, const std::string& mensaje) {
  // SecuenciaNueva decides whether the datagram is newer than the last one accepted. Late or
  // repeated datagrams are counted and dropped.
  if (trama::SecuenciaNueva(e.FSecuenciaRx, secuencia)) {
    e.FSecuenciaRx = static_cast<int16_t>(secuencia);
    ++FUDPAceptados;
    ProcesarMensaje(e, mensaje, true);
  } else {
    ++FUDPDescartados;
  }
}

void TVRXOnline::LeerDatagrama() {
  std::string datos;
  int canal = -1;
  red::TDireccion origen;
  if (!FSocketUDP->Recibir(datos, canal, origen)) return;
  int secuencia = 0;
  std::string_view vista;
  if (!trama::LeerDatagrama(datos, secuencia, vista)) return;
  const std::string mensaje(vista);
  ++FRecibidos;
  if (AlRecibirTrama) AlRecibirTrama(datos, mensaje, true);
  TVRXEquipo& L = *FEquipoLocal;
  if (FServidor) {
    L.FUDP = true;
    // A negative channel means the sender is not bound to any peer.
    if (canal < 0) {
      // Only a probe binds a channel: from a confirmed peer, from the
      // address of its TCP link (the port may differ).
      sesion::TEstadoUDP sonda;
      // Only a three-character EstadoUDP message with its active flag set counts as a probe.
      if (mensaje.size() != 3 || !sesion::LeerEstadoUDP(mensaje, sonda) || !sonda.Activo) return;
      TVRXEquipo* e = EquipoConId(sonda.Id);
      // The id must belong to a confirmed, connected remote peer whose TCP address matches the
      // sender's address.
      if (!e || e->FEsLocal || !e->FConectado || e->FPendiente || e->FIP != red::TextoIP(origen.Host)) {
        ++FRechazados;
        return;
      }
      if (!FSocketUDP->Vincular(e->FId, origen)) return;
      e->FUDP = true;
      // The probe is echoed back over UDP, which tells the client that datagrams get through.
      EnviarUDP(e->FId, e->FSecuenciaTx, mensaje);
      return;
    }
    TVRXEquipo* e = nullptr;
    // The list is searched from the end, so the newest entry with that id wins.
    for (auto it = FEquipos.rbegin(); it != FEquipos.rend() && !e; ++it)
      if ((*it)->FId == canal) e = it->get();
    if (!e || e->FEsLocal) return;
    if (e->FConectado) {
      e->FSilencioAnterior = e->FSilencio;
      e->FSilencio = 0;
      e->FSilencioUDP = 0;
    }
    e->FUDP = true;
    Secuencia(*e, secuencia, mensaje);
  } else {
    // A client hears datagrams from the server's address only.
    if (L.FId <= 0 || canal != L.FId) {
      ++FRechazados;
      return;
    }
    if (L.FConectado) {
      L.FSilencioAnterior = L.FSilencio;
      L.FSilencio = 0;
      L.FSilencioUDP = 0;
    }
    Secuencia(*FEquipoServidor, secuencia, mensaje);
  }
}

// ---------------------------------------------------------------------------
// The tick

void TVRXOnline::Procesar(int ms) {
  // The order matters: reconnection results first, then timers, socket reads, stuck queues,
  // keep-alive, pings, reconnection, time-outs and finally UDP time-outs. Whenever FCambios moves,
  // the rest of the tick is skipped.
  if (!FConjunto) return;
  try {
    AplicarReconexion();
    if (!FConjunto) return;
    TVRXEquipo& L = *FEquipoLocal;
    // Timers.
    if (FServidor) {
      for (const PEquipo& e : FEquipos) {
        e->FSilencio += ms;
        if (FModoUDP && e->FUDP) e->FSilencioUDP += static_cast<uint32_t>(ms);
      }
    } else {
      L.FSilencio += ms;
      if (FModoUDP && L.FUDP) L.FSilencioUDP += static_cast<uint32_t>(ms);
      // A client that has an id but no confirmed UDP sends up to five probes, one every 2 s.
      if (FModoUDP && L.FId > 0 && !L.FUDP && FSondas < kSondas) {
        FTiempoSonda += ms;
        if (FTiempoSonda > kIntervaloSonda) {
          FTiempoSonda = 0;
          ++FSondas;
          EnviarUDP(L.FId, L.FSecuenciaTx, sesion::EstadoUDP(L.FId, true));
        }
      }
    }
    FSinEnviar += ms;

    // Sockets: at most one message from each per pass.
    const uint64_t cambios = FCambios;
    for (int pasada = 0; pasada < kPasadas && FConjunto && FCambios == cambios; ++pasada) {
      // Stops when no socket is ready and no complete frame is waiting.
      if (FConjunto->Revisar() <= 0 && !HayTramas()) break;
      if (FServidor) {
        if (FEscucha && FEscucha->Listo()) Aceptar();
      } else if (FEnlace) {
        if (!LeerEnlace()) break;
      }
      if (FCambios != cambios || !FConjunto) break;
      if (FSocketUDP && FUDPLeido && FSocketUDP->Listo()) LeerDatagrama();
      if (FCambios != cambios || !FConjunto) break;
      if (FServidor) LeerEquipos();
    }
    if (!FConjunto || FCambios != cambios) return;
    RevisarColas();

    // Keep-alive.
    if (FSinEnviar > kSinEnviarLatido) Enviar(0, sesion::Latido(), false);

    // Pings: a server pings its peers in turn, all within two seconds.
    FTiempoPing += ms;
    if (FServidor) {
      const double n = static_cast<double>(FEquipos.size());
      // The 2 s interval is divided by the number of entries. With 4 entries, one ping goes out
      // every 500 ms, so each peer is pinged about every 2 s.
      if (FTiempoPing >= kIntervaloPing / n) {
        FTiempoPing = 0;
        TVRXEquipo* e = nullptr;
        // Up to four steps are taken to skip the server's own entry.
        for (int i = 0; i < 4; ++i) {
          FIndicePing = (FIndicePing + 1) % static_cast<int32_t>(FEquipos.size());
          e = FEquipos[static_cast<size_t>(FIndicePing)].get();
          if (e != FEquipoServidor.get()) break;
        }
        if (e) EnviarPing(*e);
      }
    } else if (FTiempoPing > kIntervaloPing) {
      FTiempoPing = 0;
      EnviarPing(*FEquipoServidor);
    }

    // A client without its link tries again every 5 s; long silent, it goes
    // to the heir, and the heir itself takes over.
    if (!FServidor) {
      if (!L.FConectado) {
        FTiempoReconexion += ms;
        if (FTiempoReconexion >= kReconexion) {
          FTiempoReconexion = 0;
          // After 25 s of silence, the client stops retrying its old server and goes to the heir.
          if (L.FSilencio >= kSilencioHeredero) FIrAHeredero = true;
          // If this computer is the heir itself, it takes over as server, and the tick ends there.
          if (FIrAHeredero && FIdHeredero == L.FId) {
            PasarAServidor();
            return;
          }
          if (!FReconectando) Reconectar();
        }
      } else {
        FTiempoReconexion = 0;
      }
    }

    // Time-outs.
    if (FServidor) {
      for (const PEquipo& e : std::vector<PEquipo>(FEquipos)) {
        if (e == FEquipoLocal) continue;
        // A lost peer is announced, then removed, and the new list is broadcast. Only one removal
        // happens per tick.
        if (e->FSilencio > kPerdido) {
          Perdido(*e);
          if (FCambios != cambios) return;
          QuitarEquipo(e.get());
          EnviarListaEquipos();
          break;
        }
        // At 15 s of silence, the link is closed but the entry is kept, so a reconnection can
        // reclaim its id.
        if (e->FConectado && e->FSilencio >= kDesconectado) {
          e->FConectado = false;
          if (e->FSocket) {
            CerrarSocket(e->FSocket);
            e->FSocket.reset();
          }
        } else if (!e->FConectado && e->FPendiente && e->FSilencio >= kPendiente) {
          // A connection that stayed pending for 5 s is removed.
          QuitarEquipo(e.get());
          EnviarListaEquipos();
          break;
        }
      }
    } else if (L.FSilencio > kPerdido) {
      // `guarda` keeps the local entry alive through the event and the disconnect.
      PEquipo guarda = FEquipoLocal;
      Perdido(L);
      Desconectar();
      return;
    } else if (L.FConectado && L.FSilencio >= kDesconectado) {
      L.FConectado = false;
      FTiempoReconexion = kReconexion;
      if (FEnlace) CerrarSocket(FEnlace);
      FEnlace.reset();
      FEquipoServidor->FSocket.reset();
      FEquipoServidor->FRecepcion.Vaciar();
    }
    if (FCambios != cambios) return;

    // UDP time-outs.
    if (FModoUDP) {
      if (FServidor) {
        for (const PEquipo& e : std::vector<PEquipo>(FEquipos)) {
          // The peer is told over TCP, because UDP is what has gone quiet.
          if (e == FEquipoLocal || !e->FUDP || e->FSilencioUDP <= kSilencioUDP) continue;
          e->FUDP = false;
          e->FSilencioUDP = 0;
          Enviar(e->FId, sesion::EstadoUDP(e->FId, false), false);
        }
      } else if (L.FUDP && L.FSilencioUDP > kSilencioUDP) {
        L.FUDP = false;
        L.FSilencioUDP = 0;
        Enviar(FEquipoServidor->FId, sesion::EstadoUDP(L.FId, false), false);
      }
    }
  } catch (...) {
  }
}

// ---------------------------------------------------------------------------
// Reconnecting and taking over

void TVRXOnline::Reconectar() {
  // Runs only for an active client, and not while its link is up and has been heard from within 15
  // s.
  if (!FEquipoLocal || !FEquipoServidor || FServidor || !FActivo) return;
  TVRXEquipo& L = *FEquipoLocal;
  if (L.FConectado && L.FSilencio < kDesconectado) return;
  TerminarReconexion();
  FReconectando = true;
  FTiempoReconexion = 0;
  if (FEnlace) CerrarSocket(FEnlace);
  FEnlace.reset();
  FEquipoServidor->FSocket.reset();
  FEquipoServidor->FRecepcion.Vaciar();

  // The thread gets copies and a slot of its own: it never touches the
  // engine, its sockets or its peers.
  const bool alHeredero = FIrAHeredero && !FIPHeredero.empty();
  const std::string ip = FIPHeredero;
  // Only the low 16 bits of the heir's port are used.
  const int puerto = FPuertoHeredero & 0xFFFF;
  const red::TDireccion direccion = FDireccion;
  const std::string hola = sesion::Hola(L.FId, FNombre);
  auto ranura = std::make_shared<TRanuraReconexion>();
  FRanura = ranura;
  std::shared_ptr<red::ITransporte> transporte = FTransporte;
  // The lambda captures everything by value, including the slot's shared pointer, so the thread
  // keeps what it needs even after the engine drops the slot.
  FHiloReconexion = std::thread([=]() {
    red::TDireccion d = direccion;
    std::shared_ptr<red::ISocketTCP> s;
    // For the heir, the address is resolved first, and a failed resolve leaves s empty. Otherwise
    // the saved FDireccion is used as it is.
    if (!alHeredero || transporte->Resolver(ip, static_cast<uint16_t>(puerto), d)) s = transporte->Conectar(d);
    if (s && !EnviarTramaCompleta(*s, hola)) {
      s->Cerrar();
      s.reset();
    }
    {
      std::lock_guard<std::mutex> l(ranura->Cerrojo);
      ranura->Socket = s;
      ranura->Direccion = d;
      ranura->Hecho = true;
    }
    ranura->Fin.notify_all();
    red::FinDeHilo();
  });
}

// Takes up what the reconnection thread left, on the main thread.
void TVRXOnline::AplicarReconexion() {
  // Nothing happens until the thread has finished. Then it is joined, and its socket is adopted
  // only if this computer is still an active client and the set accepts it.
  if (!FRanura) return;
  std::shared_ptr<red::ISocketTCP> s;
  red::TDireccion d;
  {
    std::lock_guard<std::mutex> l(FRanura->Cerrojo);
    if (!FRanura->Hecho) return;
    s = std::move(FRanura->Socket);
    d = FRanura->Direccion;
  }
  FRanura.reset();
  if (FHiloReconexion.joinable()) FHiloReconexion.join();
  FReconectando = false;
  if (!s) return;
  if (FServidor || !FActivo || !FConjunto || !FConjunto->Anadir(s.get())) {
    s->Cerrar();
    return;
  }
  FContadores->Enviados++;
  FDireccion = d;
  // The entry carrying the heir's id becomes the server, and every other entry loses the flag.
  if (FIrAHeredero) {
    PEquipo nuevo;
    for (const PEquipo& e : FEquipos) {
      e->FEsServidor = e->FId == FIdHeredero && !e->FEsLocal;
      if (e->FEsServidor) nuevo = e;
    }
    if (nuevo) FEquipoServidor = nuevo;
  }
  FEnlace = s;
  FEquipoServidor->FSocket = s;
  FEquipoServidor->FRecepcion.Vaciar();
  TVRXEquipo& L = *FEquipoLocal;
  // The local entry counts as connected again only after Bienvenida. Setting FTiempoSonda to 2000
  // makes the next tick with any ms send a UDP probe at once.
  L.FConectado = L.FUDP = false;
  FSondas = 0;
  FTiempoSonda = kIntervaloSonda;
  if (FSocketUDP) FSocketUDP->Vincular(L.FId, FDireccion);
  const bool alHeredero = FIrAHeredero;
  FIrAHeredero = false;
  if (alHeredero && FEventos) FEventos->AlReconectar(*FEquipoServidor);
}

// Waits up to ms for the thread. Returns true when there is no thread, or once it has finished.
bool TVRXOnline::EsperarReconexion(int ms) {
  if (!FRanura) return true;
  std::unique_lock<std::mutex> l(FRanura->Cerrojo);
  return FRanura->Fin.wait_for(l, std::chrono::milliseconds(ms > 0 ? ms : 0), [this] { return FRanura->Hecho; });
}

// A reconnection still under way is abandoned: its thread is joined when it
// has finished; one still waiting for a connection is left to end by itself
// (it shares nothing with the engine but its own slot).
void TVRXOnline::TerminarReconexion() {
  // Waits up to 1 s. A thread that has not finished by then is detached, and its socket is closed
  // if it arrives.
  if (FRanura) {
    std::unique_lock<std::mutex> l(FRanura->Cerrojo);
    FRanura->Fin.wait_for(l, std::chrono::milliseconds(1000), [this] { return FRanura->Hecho; });
    if (FRanura->Socket) FRanura->Socket->Cerrar();
    const bool hecho = FRanura->Hecho;
    l.unlock();
    if (!hecho && FHiloReconexion.joinable()) FHiloReconexion.detach();
    FRanura.reset();
  }
  if (FHiloReconexion.joinable()) FHiloReconexion.join();
  FReconectando = false;
}

// Drops the client link and the socket set, then listens on FPuerto. On success, every other entry
// is marked disconnected, so each must reconnect under its old id or time out. On failure, the
// session is closed.
bool TVRXOnline::PasarAServidor() {
  if (FEnlace) CerrarSocket(FEnlace);
  FEnlace.reset();
  if (FEquipoServidor) {
    FEquipoServidor->FSocket.reset();
    FEquipoServidor->FRecepcion.Vaciar();
  }
  if (FSocketUDP && FConjunto && FUDPLeido) FConjunto->Quitar(FSocketUDP.get());
  FUDPLeido = false;
  FConjunto.reset();
  ++FCambios;
  red::TDireccion d;
  if (FPuerto >= 1 && FPuerto <= 65535 && FTransporte->Resolver("", static_cast<uint16_t>(FPuerto), d))
    FEscucha = FTransporte->Escuchar(static_cast<uint16_t>(FPuerto));
  FConjunto = FTransporte->CrearConjunto(FMaxJugadores + 2);
  if (FEscucha && FConjunto && FConjunto->Anadir(FEscucha.get())) {
    FServidor = FActivo = true;
    FEquipoLocal->FEsServidor = true;
    FEquipoServidor = FEquipoLocal;
    FIdHeredero = 0;
    for (const PEquipo& e : FEquipos) e->FConectado = e == FEquipoLocal;
    if (FEventos) FEventos->AlReconectar(*FEquipoLocal);
    return true;
  }
  FEscucha.reset();
  // (The set is needed to close the session the usual way.)
  if (!FConjunto) FConjunto = FTransporte->CrearConjunto(FMaxJugadores + 2);
  CerrarSesion();
  return false;
}

// ---------------------------------------------------------------------------
// Who may say what

bool TVRXOnline::Admitir(const TVRXEquipo& e, std::string_view texto, bool porUDP) const {
  // Returns whether this sender may send this message. A negative code is already rejected by the
  // caller.
  const int codigo = sesion::Codigo(texto);
  // Datagrams carry UDP probes and batches only.
  if (porUDP && codigo != kEstadoUDP && codigo != kLote) return false;
  // A client hears the server only.
  if (!FServidor) return &e == FEquipoServidor.get();
  if (e.FEsLocal) return false;
  // Before its hello a connection may only say hello and keep its link alive.
  if (e.FPendiente) return codigo == kHola || codigo == kLatido || codigo == kPing;
  switch (codigo) {
    case kHola:          // said once, on a new connection
    case kListaEquipos:  // the server's own
    case kModoUDP:
      return false;
    case kSalida: {      // a peer leaves for itself only
      int id = 0;
      return sesion::LeerSalida(texto, id) && id == e.FId;
    }
    case kEstadoUDP: {   // and speaks of its own UDP only
      sesion::TEstadoUDP u;
      return sesion::LeerEstadoUDP(texto, u) && u.Id == e.FId;
    }
    default:
      return true;
  }
}

// A client passes game messages through untouched. A server filters them by the sender's id, the
// master and the owners of players 1..8, which are -1 when there are no events.
std::string TVRXOnline::ParaElJuego(const TVRXEquipo& e, std::string_view mensajes) const {
  if (!FServidor) return std::string(mensajes);
  permisos::TEmisor emisor;
  emisor.Id = e.FId;
  emisor.Master = FMaster;
  for (int n = 1; n <= 8; ++n) emisor.Duenos[static_cast<size_t>(n)] = FEventos ? FEventos->DuenoJugador(n) : -1;
  return permisos::FiltrarMensajeJuego(mensajes, emisor);
}

// ---------------------------------------------------------------------------
// The session messages

bool TVRXOnline::ProcesarMensaje(TVRXEquipo& e, const std::string& texto, bool porUDP) {
  // Returns true only when the peer list changed, which callers use to stop their loops.
  const int codigo = sesion::Codigo(texto);
  if (codigo < 0) return false;
  if (!Admitir(e, texto, porUDP)) {
    ++FRechazados;
    return false;
  }
  // `guarda` keeps the sender alive while a handler removes it from the list.
  PEquipo guarda = Compartido(&e);
  switch (codigo) {
    case kHola: {
      sesion::THola h;
      if (!sesion::LeerHola(texto, h)) return false;
      if (FServidor) return Hola(e, h.Id, h.Nombre);
      Bienvenida(h.Id, h.Otro, h.Nombre);
      return false;
    }
    case kSalida: {
      int id = 0;
      return sesion::LeerSalida(texto, id) && Salida(e, id);
    }
    case kLatido:
      return false;
    case kEstadoUDP: {
      sesion::TEstadoUDP u;
      if (sesion::LeerEstadoUDP(texto, u)) EstadoUDP(e, u.Activo);
      return false;
    }
    case kListaEquipos:
      return ListaEquipos(texto);
    case kHeredero:
      Heredero(e, texto);
      return false;
    case kPing:
      if (e.FPingPendiente) {
        // The delay is half the round trip, capped at 32767. A ping sent at 1000 and answered at
        // 1080 gives 40.
        e.FRetardo = static_cast<int16_t>(std::min<uint32_t>((FReloj.Ahora() - e.FPingEnviado) / 2, 32767));
        e.FPingPendiente = false;
      } else {
        // A ping this side did not send is echoed back.
        Enviar(e.FId, sesion::Ping(), false);
      }
      return false;
    case kModoUDP: {
      bool activo = false;
      if (!sesion::LeerModoUDP(texto, activo)) return false;
      FModoUDP = activo;
      FSondas = 0;
      FTiempoSonda = 0;
      return false;
    }
    case kLote: {
      sesion::TLote lote;
      if (!sesion::LeerLote(texto, lote)) return false;
      // The batch's divisor is handed to the game along with its messages.
      FDivisor = static_cast<uint16_t>(lote.Divisor);
      Entregar(e, lote.Mensajes);
      return false;
    }
    default:
      Entregar(e, texto);
      return false;
  }
}

void TVRXOnline::Entregar(TVRXEquipo& e, std::string_view mensajes) {
  const std::string juego = ParaElJuego(e, mensajes);
  // Any shortening by the filter counts as a single rejection.
  if (juego.size() < mensajes.size()) ++FRechazados;
  if (!juego.empty() && FEventos) FEventos->AlMensaje(e, juego, FDivisor);
}

// Server: a hello on a new connection.
bool TVRXOnline::Hola(TVRXEquipo& e, int idPedido, const std::string& nombre) {
  // Id 0 means a new player. It gets its welcome, is announced, is told the UDP mode, and the list
  // is broadcast. Returns false, because only the replacement path reports a change.
  if (idPedido == 0) {
    e.FConectado = true;
    e.FPendiente = false;
    e.FNombre = nombre;
    Enviar(e.FId, sesion::Bienvenida(e.FId, FEquipoLocal->FId, FEquipoLocal->FNombre), false);
    Nuevo(e);
    Enviar(e.FId, sesion::ModoUDP(FModoUDP), false);
    EnviarListaEquipos();
    return false;
  }
  // A reconnection under its old id: the entry it left behind (dropped, or
  // silent for 15 s) is replaced, when the new link comes from the address
  // the old one had. An entry learnt from a peer list has no address.
  TVRXEquipo* viejo = nullptr;
  for (const PEquipo& x : FEquipos) {
    if (x.get() == &e || x->FEsLocal || x->FId != idPedido) continue;
    // Only the first entry with the id is looked at. It is replaced only if it dropped or has been
    // silent for at least 15 s.
    if (!x->FConectado || x->FSilencio >= kDesconectado) viejo = x.get();
    break;
  }
  // An entry with an address is replaced only from that same address.
  if (viejo && !viejo->FIP.empty() && viejo->FIP != e.FIP) viejo = nullptr;
  if (!viejo) return false;  // it stays pending, and goes after 5 s
  QuitarEquipo(viejo);
  e.FId = static_cast<int16_t>(idPedido);
  e.FConectado = true;
  e.FPendiente = false;
  e.FNombre = nombre;
  Enviar(e.FId, sesion::Bienvenida(e.FId, FEquipoLocal->FId, FEquipoLocal->FNombre), false);
  EnviarListaEquipos();
  return true;
}

// Client: the server's welcome.
void TVRXOnline::Bienvenida(int id, int idServidor, const std::string& nombre) {
  if (id <= 0) return;
  TVRXEquipo& L = *FEquipoLocal;
  // An id of 0 means this is the first welcome, so the server and this computer are announced only
  // once.
  const bool primera = L.FId == 0;
  FEquipoServidor->FId = static_cast<int16_t>(idServidor);
  FEquipoServidor->FNombre = nombre;
  // On a reconnection that brings a different id, the old UDP channel is unbound before the new
  // one is bound.
  if (FSocketUDP && L.FId > 0 && L.FId != id) FSocketUDP->Desvincular(L.FId);
  L.FId = static_cast<int16_t>(id);
  L.FConectado = true;
  L.FPendiente = false;
  L.FSilencio = 0;
  const uint64_t cambios = FCambios;
  if (primera) {
    Nuevo(*FEquipoServidor);
    if (FCambios != cambios) return;
    Nuevo(L);
    if (FCambios != cambios) return;
  }
  if (FSocketUDP) FSocketUDP->Vincular(L.FId, FDireccion);
  FTiempoSonda = kIntervaloSonda;
  L.FPuerto = FPuerto;
  // The client reports its listening port, and in the text field "S" or "N" for whether it may
  // take over as server.
  Enviar(FEquipoServidor->FId, sesion::Heredero(L.FId, static_cast<int>(L.FPuerto), L.FPuedeSerServidor ? "S" : "N"),
         false);
}

bool TVRXOnline::Salida(TVRXEquipo& emisor, int id) {
  (void)emisor;
  // A server relays the goodbye to everyone, before acting on it itself.
  if (FServidor) Enviar(0, sesion::Salida(id), false);
  PEquipo e = Compartido(EquipoConId(id));
  if (!e || e->FEsLocal) return false;
  const uint64_t cambios = FCambios;
  if (FEventos) FEventos->AlEquipoSale(*e);
  if (FCambios != cambios) return true;
  const bool eraServidor = e == FEquipoServidor;
  QuitarEquipo(e.get());
  // When a client loses its server: with no heir, the session closes; as the heir, it takes over;
  // otherwise it goes to the heir, and Procesar tries after 5 s.
  if (!FServidor && eraServidor) {
    TVRXEquipo& L = *FEquipoLocal;
    if (FIPHeredero.empty() || FIdHeredero == 0) {
      CerrarSesion();
    } else if (FIdHeredero == L.FId) {
      PasarAServidor();
    } else {
      L.FConectado = false;
      FIrAHeredero = true;
      FTiempoReconexion = 0;
    }
    return true;
  }
  if (FServidor) EnviarListaEquipos();
  return true;
}

// A server that hears UDP is on marks both ends as using UDP and confirms over a datagram. A
// client told it is off resets its probes so it can try again.
void TVRXOnline::EstadoUDP(TVRXEquipo& e, bool activo) {
  TVRXEquipo& L = *FEquipoLocal;
  if (FServidor) {
    if (activo) {
      e.FUDP = L.FUDP = true;
      EnviarUDP(e.FId, e.FSecuenciaTx, sesion::EstadoUDP(e.FId, true));
    } else {
      e.FUDP = false;
    }
  } else if (activo) {
    L.FUDP = true;
  } else {
    L.FUDP = false;
    FSondas = 0;
    FTiempoSonda = 0;
  }
}

// Client: the server's list of peers.
bool TVRXOnline::ListaEquipos(std::string_view texto) {
  std::vector<sesion::TEntradaLista> lista;
  if (!sesion::LeerListaEquipos(texto, lista)) return false;
  const uint64_t cambios = FCambios;
  // A mark and sweep: every entry is marked, entries named in the list are unmarked or added, and
  // marked entries other than the local and server ones are removed. Removal goes one at a time,
  // restarting each time, because QuitarEquipo erases from the list being walked.
  for (const PEquipo& e : FEquipos) e->FMarca = 1;
  for (const sesion::TEntradaLista& entrada : lista) {
    if (TVRXEquipo* e = EquipoConId(entrada.Id)) {
      e->FNombre = entrada.Nombre;
      e->FMarca = 0;
      continue;
    }
    auto e = std::make_shared<TVRXEquipo>(false, static_cast<int16_t>(entrada.Id));
    e->FNombre = entrada.Nombre;
    e->FConectado = true;
    e->FPendiente = false;
    FEquipos.push_back(e);
    Nuevo(*e);
    if (FCambios != cambios) return true;
  }
  bool quitado = false;
  for (bool otra = true; otra;) {
    otra = false;
    for (const PEquipo& e : FEquipos) {
      if (!e->FMarca || e == FEquipoLocal || e == FEquipoServidor) continue;
      PEquipo guarda = e;
      Perdido(*guarda);
      if (FCambios != cambios) return true;
      QuitarEquipo(guarda.get());
      quitado = otra = true;
      break;
    }
  }
  return quitado;
}

// A server records the sender's port and whether it may serve, makes it heir if there is none yet,
// and broadcasts the current heir. A client takes the heir's id, port and, from the text field,
// its address.
void TVRXOnline::Heredero(TVRXEquipo& e, std::string_view texto) {
  sesion::THeredero h;
  if (!sesion::LeerHeredero(texto, h)) return;
  if (FServidor) {
    e.FPuerto = static_cast<uint32_t>(h.Puerto);
    if (h.Id == e.FId) e.FPuedeSerServidor = h.Cola == "S";
    if (FIdHeredero == 0 && h.Cola == "S" && h.Id == e.FId) {
      FIdHeredero = e.FId;
      FIPHeredero = e.FIP;
      FPuertoHeredero = h.Puerto;
    }
    Enviar(0, sesion::Heredero(FIdHeredero, FPuertoHeredero, FIPHeredero), false);
  } else {
    FIdHeredero = static_cast<int16_t>(h.Id);
    FPuertoHeredero = h.Puerto;
    FIPHeredero = h.Cola;
  }
}
