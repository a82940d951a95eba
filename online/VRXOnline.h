// The session engine: one computer hosts (the server), up to seven others
// join it (clients) in a star. Every computer has one TCP link (client to
// server) and one UDP socket. The engine frames and sends text messages (TCP,
// or UDP once both sides have proved that datagrams get through), polls every
// socket once per tick without ever waiting, answers the session messages
// itself and hands every game message to its owner. It keeps the session alive
// across dropped links: clients reconnect by themselves, and when the server
// goes away a client chosen in advance (the heir) becomes the new server and
// the others reconnect to it.
//
// The engine knows nothing of the game. The game owns it, calls Procesar at
// the start of each tick and EnviarLotes at its end, sends with Enviar and
// AnadirALote, and hears the session through IEventosSesion.
//
// Threads: everything here runs on the caller's (main) thread, except the
// senders that drain the TCP send queues (one per peer on a server, one for
// a client) and the reconnection thread, which only connects and says hello
// and leaves the new link for Procesar to take up.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "online/ColaEnvio.h"
#include "online/Trama.h"
#include "online/Transporte.h"

class IReloj;
class TVRXEquipo;

// What the session tells the game. Every handler runs on the main thread,
// from inside the engine's calls (mostly Procesar).
class IEventosSesion {
public:
  virtual ~IEventosSesion() = default;
  // A client reached the heir (the new server), or this computer became the
  // server (the peer is then this computer's own entry).
  virtual void AlReconectar(TVRXEquipo& equipo) = 0;
  virtual void AlNuevoEquipo(TVRXEquipo& equipo) = 0;
  virtual void AlEquipoSale(TVRXEquipo& equipo) = 0;
  // A peer is gone without a word; this computer's own entry when it lost
  // the session.
  virtual void AlEquipoPerdido(TVRXEquipo& equipo) = 0;
  // Game messages from a peer; `divisor`: the milliseconds the last batch
  // received covers.
  virtual void AlMensaje(TVRXEquipo& equipo, const std::string& texto, int divisor) = 0;
  virtual void AlSalir() = 0;
  virtual void AlCerrar() = 0;
  // The peer that plays player `numero` (1..8); -1 when nobody does. The
  // server checks what clients say of players against it.
  virtual int DuenoJugador(int numero) = 0;
};

// One computer of the session.
class TVRXEquipo {
public:
  // With conHilo the peer gets its own send queue and sender thread.
  TVRXEquipo(bool conHilo, int16_t id, std::shared_ptr<red::TContadores> contadores = nullptr,
             red::TColaEnvio::TReloj reloj = {});
  ~TVRXEquipo();
  TVRXEquipo(const TVRXEquipo&) = delete;
  TVRXEquipo& operator=(const TVRXEquipo&) = delete;

  bool FConHilo = false;
  int16_t FId = 0;                       // unique in the session, 1 upwards; 0 until assigned
  std::shared_ptr<red::ISocketTCP> FSocket;  // server: the link to this client; client: in the server's entry
  std::string FNombre;
  int32_t FSilencio = 0;                 // ms since it was last heard
  uint32_t FSilencioUDP = 0;             // ms since its last datagram while UDP is on
  int32_t FSilencioAnterior = 0;         // the silence that ended when it was last heard
  bool FConectado = false;               // its TCP link is alive
  bool FEsServidor = false;
  bool FEsLocal = false;
  bool FPendiente = true;                // not yet confirmed by a hello or a peer list
  bool FUDP = false;                     // datagrams work with it
  int16_t FMarca = 0;
  std::string FIP;                       // "a.b.c.d" (server side: its link's remote address)
  uint32_t FPuerto = 6500;               // the port it would listen on as server
  bool FPuedeSerServidor = false;
  int16_t FSecuenciaRx = 0;              // last datagram accepted from it
  int16_t FSecuenciaTx = 0;              // last datagram sent to it
  int16_t FRetardo = 0;                  // ms: half the round trip of the last ping
  bool FPingPendiente = false;
  uint32_t FPingEnviado = 0;

  std::unique_ptr<red::TColaEnvio> FCola;  // its own queue (with conHilo)
  trama::TReceptor FRecepcion;             // its link's receive buffer
};

class TVRXOnline {
public:
  // The game passes [Conexiones] ASincrono and ThreadUnico and 8 players. The
  // clock serves pings; the transport defaults to SDL_net.
  TVRXOnline(bool asincrono, int maxJugadores, bool threadUnico, IReloj& reloj,
             std::shared_ptr<red::ITransporte> transporte = nullptr);
  ~TVRXOnline();
  TVRXOnline(const TVRXOnline&) = delete;
  TVRXOnline& operator=(const TVRXOnline&) = delete;

  void FijarEventos(IEventosSesion* eventos) { FEventos = eventos; }

  // ---- Opening and closing (both return true at once when a session is open)
  bool CrearSesion(int puerto, const std::string& nombre);
  bool UnirseSesion(const std::string& direccion, int puerto, bool puedeSerServidor, const std::string& nombre,
                    int puertoLocal);
  // Says goodbye (242) to everybody, then Desconectar and AlSalir.
  void SalirSesion();
  // Desconectar, then AlCerrar.
  void CerrarSesion();
  // Closes every link and socket; the engine is idle again.
  void Desconectar();
  // The heir takes the session over: it listens on its port; the others
  // reconnect to it.
  bool PasarAServidor();
  void Reconectar();

  // ---- Sending
  // destino 0: everybody; else one peer (a client always sends to the server).
  bool Enviar(int16_t destino, const std::string& texto, bool porUDP);
  // Batching: the text joins the current slot, or all four (todos).
  void AnadirALote(bool todos, const std::string& texto, bool porUDP);
  // The current slot goes to its group of peers; the turn moves on.
  void EnviarLotes(int ms);
  // Every slot that holds something goes out now (a session ends).
  void VaciarLotes(int ms);

  // ---- The per-tick poll; `ms` is the tick's length.
  void Procesar(int ms);

  void ActivarUDP(bool valor);
  // The entry with that id; this computer's own when there is none.
  TVRXEquipo* BuscarEquipo(int id);
  // The entry with that id; none when there is none.
  TVRXEquipo* EquipoConId(int id);
  bool QuitarEquipo(TVRXEquipo* equipo);
  bool EnviarListaEquipos();
  void EnviarPing(TVRXEquipo& equipo);
  int16_t SiguienteId() const;
  // Answers a session message or hands a game message on. True when the peer
  // list changed. `porUDP`: it came by datagram.
  bool ProcesarMensaje(TVRXEquipo& equipo, const std::string& texto, bool porUDP = false);

  // ---- State
  const std::vector<std::shared_ptr<TVRXEquipo>>& Equipos() const { return FEquipos; }
  TVRXEquipo& EquipoLocal() { return *FEquipoLocal; }
  TVRXEquipo& EquipoServidor() { return *FEquipoServidor; }
  bool Activo() const { return FActivo; }
  bool Servidor() const { return FServidor; }
  bool Reconectando() const { return FReconectando; }
  // Waits up to `ms` real milliseconds until every send queue is empty.
  bool EsperarEnvios(int ms);
  // Waits up to `ms` real milliseconds for a reconnection under way to have
  // connected (or failed); the next Procesar takes its result up.
  bool EsperarReconexion(int ms);
  uint64_t Enviados() const { return FContadores->Enviados; }
  uint64_t Recibidos() const { return FRecibidos; }
  // Messages lost on the way out (late or crowded out) or as old datagrams.
  uint64_t Descartados() const { return FContadores->Descartados + static_cast<uint64_t>(FUDPDescartados); }
  // Messages refused because the sender may not send them.
  uint64_t Rechazados() const { return FRechazados; }
  // The local UDP port (0 without a UDP socket).
  uint16_t PuertoUDP() const;

  std::string FNombre;
  uint32_t FPuerto = 6500;        // listening port as server (a client's if it takes over)
  bool FModoUDP = true;           // the session allows UDP (the server decides)
  std::string FIPHeredero;
  int32_t FPuertoHeredero = 6500;
  int16_t FIdHeredero = 0;
  bool FIrAHeredero = false;      // the next reconnection goes to the heir
  int16_t FMaster = 0;            // kept for the game (the MASTER role)
  uint16_t FDivisor = 1;          // the divisor of the last batch received
  int32_t FUDPAceptados = 0;
  int32_t FUDPDescartados = 0;
  int16_t FSondas = 0;
  int32_t FTiempoSonda = 0;
  int32_t FTiempoReconexion = 0;
  int32_t FSinEnviar = 0;
  int16_t FTurno = 0;
  // The clock of the peers' send queues (tests); the real one by default.
  red::TColaEnvio::TReloj RelojColas;
  // Every message read from a socket, before it is answered or refused (the
  // frame or datagram as it came, and the message).
  std::function<void(std::string_view crudo, std::string_view mensaje, bool porUDP)> AlRecibirTrama;

private:
  struct TRanuraReconexion;
  using PEquipo = std::shared_ptr<TVRXEquipo>;

  // Who may say what (one place): the session messages a peer may send, and
  // the game messages a client may send.
  bool Admitir(const TVRXEquipo& equipo, std::string_view texto, bool porUDP) const;
  std::string ParaElJuego(const TVRXEquipo& equipo, std::string_view mensajes) const;

  bool IniciarRed();
  void DetenerRed();
  void Reiniciar(uint32_t puerto, const std::string& nombre);
  void ReiniciarEquipos(bool todos);
  void CerrarSocket(const std::shared_ptr<red::ISocketTCP>& s);
  void CortarEnlace(TVRXEquipo& equipo);
  void FalloEnlace();
  bool EnviarTCP(const std::shared_ptr<red::ISocketTCP>& s, const std::string& texto);
  void EnviarA(TVRXEquipo& equipo, const std::string& texto, bool porUDP);
  void EnviarUDP(int canal, int16_t& secuencia, const std::string& texto);
  void EnviarTurno(int turno);
  void EnviarAlGrupo(int grupo, const std::string& lote, bool porUDP);
  void Aceptar();
  bool LeerEnlace();
  void LeerEquipos();
  void LeerDatagrama();
  bool HayTramas() const;
  bool Recibido(TVRXEquipo& equipo, const std::string& mensaje, std::string_view crudo, bool porUDP);
  void Secuencia(TVRXEquipo& equipo, int secuencia, const std::string& mensaje);
  void RevisarColas();
  void AplicarReconexion();
  void TerminarReconexion();
  PEquipo Compartido(TVRXEquipo* e) const;

  bool Hola(TVRXEquipo& equipo, int idPedido, const std::string& nombre);
  void Bienvenida(int id, int idServidor, const std::string& nombre);
  bool Salida(TVRXEquipo& equipo, int id);
  void EstadoUDP(TVRXEquipo& equipo, bool activo);
  bool ListaEquipos(std::string_view texto);
  void Heredero(TVRXEquipo& equipo, std::string_view texto);
  void Entregar(TVRXEquipo& equipo, std::string_view mensajes);

  void Nuevo(TVRXEquipo& e);
  void Perdido(TVRXEquipo& e);

  IReloj& FReloj;
  std::shared_ptr<red::ITransporte> FTransporte;
  IEventosSesion* FEventos = nullptr;
  bool FAsincrono;
  bool FThreadUnico;
  int FMaxJugadores;
  bool FRedIniciada = false;
  bool FActivo = false;
  bool FServidor = true;
  bool FReconectando = false;
  uint64_t FCambios = 0;  // grows whenever the session is closed or changes hands

  std::unique_ptr<red::IConjunto> FConjunto;
  red::TDireccion FDireccion;
  std::unique_ptr<red::ISocketEscucha> FEscucha;     // server: the listener
  std::shared_ptr<red::ISocketTCP> FEnlace;          // client: the link to the server
  std::unique_ptr<red::ISocketUDP> FSocketUDP;
  bool FUDPLeido = false;                            // the UDP socket is in the set
  std::shared_ptr<red::TContadores> FContadores;
  std::unique_ptr<red::TColaEnvio> FCola0;           // a client's queue, or every peer's with ThreadUnico
  uint64_t FRecibidos = 0;
  uint64_t FRechazados = 0;

  int32_t FTiempoPing = 0;
  int32_t FIndicePing = 0;
  std::array<std::string, 4> FLoteTCP, FLoteUDP;
  std::array<int32_t, 4> FTiempoLote{};
  int16_t FTiempoTurno = 1;

  std::vector<PEquipo> FEquipos;
  PEquipo FEquipoLocal;
  PEquipo FEquipoServidor;

  std::shared_ptr<TRanuraReconexion> FRanura;
  std::thread FHiloReconexion;
};
