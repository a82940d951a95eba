// The game's web services: publishing, refreshing and removing a hosted game,
// the reachability check, the game list, record uploads, the password change,
// and the common handling of every reply (messages, errors, offered
// addresses, the header's message of the day and notice page).
//
// Requests run on worker threads (ThreadWeb.h) in two slots:
//   - the main slot: every request whose reply is read. They run one at a
//     time, in the order they were made, so a record reply is never taken
//     for another request's and two uploads at one stage end both arrive;
//   - the refresh slot: refreshes of a hosted game, whose reply is ignored.
// Operations that need their reply wait for it in a loop that keeps the game
// running (IJuegoWeb::ProcesarMensajes), never on the network itself. Record
// replies are picked up by the game tick (ProcesarRespuestaRecord).
//
// The service reaches the game only through IJuegoWeb.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "web/Consultas.h"
#include "web/PeticionWeb.h"
#include "web/RespuestaWeb.h"
#include "web/ThreadWeb.h"

class TJugador;
class TIniFile;

namespace web {

// Deadlines of the requests, ms.
inline constexpr int kTiempoPublicar = 15000;
inline constexpr int kTiempoBorrar = 10000;
inline constexpr int kTiempoComprobar = 10000;
inline constexpr int kTiempoRecord = 60000;
inline constexpr int kTiempoPartidas = 15000;
inline constexpr int kTiempoContrasenya = 15000;

// What the hosted game is, for publishing it.
struct TPartidaAnfitrion {
  std::string Comentario;              // [Conexiones] Comentario
  int Puerto = 6500;                   // the game's port
  std::vector<std::string> Jugadores;  // every player's name
  int NumeroFase = 1;
  std::string Equipo;                  // [Conexiones] Nombre
  std::string Fase;                    // current stage folder, "" when none
};

// What the web services reach of the game. The main window implements it;
// tests use a fake.
class IJuegoWeb {
public:
  virtual ~IJuegoWeb() = default;

  // ---- Windows and texts
  virtual const std::string& Msg(std::string_view clave) = 0;
  // The message window: a text and three button captions (empty = hidden);
  // the button pressed (1..3), 0 when none.
  virtual int MostrarMensaje(const std::string& texto, const std::string& boton1, const std::string& boton2,
                             const std::string& boton3) = 0;
  virtual void MostrarEspera(const std::string& texto) = 0;
  virtual void CerrarEspera() = 0;
  virtual void AnadirLineaChat(const std::string& nombre, const std::string& texto) = 0;
  // One pass of the program's message loop while a request is awaited (the
  // game keeps running and drawing); false once the program is ending.
  virtual bool ProcesarMensajes() = 0;
  // The program is closing: removals are sent but not awaited.
  virtual bool Cerrando() = 0;
  // Opens a page of the web server in the browser window, optionally posting
  // form data and with its close button disabled.
  virtual void AbrirPaginaWeb(const std::string& direccion, const std::string& datosFormulario,
                              bool sinCerrar) = 0;
  // Opens an address (already checked: absolute http or https) with the
  // system's handler.
  virtual void AbrirDireccion(const std::string& direccion) = 0;
  // Stops the timer and ends the program (after "si" on an offered download).
  virtual void TerminarPrograma() = 0;

  // ---- Settings
  virtual std::string URLBase() = 0;      // [Conexiones] URL, ending in "/"
  virtual TIniFile* Configuracion() = 0;  // the configuration file (may be none)
  virtual double Ahora() = 0;             // days since 1899-12-30, local time
  virtual std::string Idioma() = 0;       // the current language's name

  // ---- Players, stage and session
  virtual std::vector<TJugador*>& Jugadores() = 0;
  virtual bool SesionAbierta() = 0;
  // A stage is loaded: its folder, version and digest (computed afresh from
  // its files). False when none is.
  virtual bool FaseCargada(std::string& carpeta, int& version, std::string& huella) = 0;
  virtual std::string HuellaEnemigos() = 0;
  // A cheat is on (invulnerability or all items).
  virtual bool TrucosActivos() = 0;
  // The online password of a local player's profile ("" when none is known).
  virtual std::string ContrasenyaJugador(const TJugador& jugador) = 0;
  // Forgets the online password of a local player's profile (in memory and
  // in the player); never touches any other player.
  virtual void OlvidarContrasenya(TJugador& jugador) = 0;

  // ---- The hosted game
  virtual TPartidaAnfitrion PartidaAnfitrion() = 0;
  virtual std::string IPServidor() = 0;
  virtual int PuertoServidor() = 0;
  virtual void FijarIPServidor(const std::string& ip) = 0;
  // PartidaPublicada of the main window.
  virtual void FijarPartidaPublicada(bool publicada) = 0;
  // The republishing counter restarts at 0.
  virtual void ReiniciarRepublicacion() = 0;
};

// What reading the game list gave.
enum class TResultadoPartidas {
  Leidas,        // the list (maybe cut short by a record that could not be read: m74 was shown)
  SinRespuesta,  // no reply (m72 was shown)
  Rechazada,     // the reply was an error, already shown: the lobby window closes with Cancel
  Vacia,         // no games listed (m73 was shown)
};

class TServiciosWeb {
public:
  TServiciosWeb(IJuegoWeb& juego, std::shared_ptr<IPeticionWeb> peticion);
  // Cerrar.
  ~TServiciosWeb();
  TServiciosWeb(const TServiciosWeb&) = delete;
  TServiciosWeb& operator=(const TServiciosWeb&) = delete;

  // The web account of the online session (set by the login; the password is
  // kept in memory only).
  std::string NombreUsuario;  // lower case
  std::string ClaveUsuario;
  std::string PaisUsuario;

  // A request of the main slot waits or runs.
  bool PeticionWeb() const { return FPrincipal.Ocupada(); }
  // Record replies await the game tick.
  bool RecordPendiente() const { return !FRecords.empty(); }

  // ---- Endpoints
  // Publishes the hosted game (nueva: a new game, awaited with the wait note
  // m61; else a refresh, sent and done at once). The result also becomes
  // PartidaPublicada.
  bool PublicarPartida(bool nueva);
  // Takes the hosted game (IPServidor, PuertoServidor) off the list: true
  // when the server says "OK"; true at once while the program is closing.
  bool BorrarPartida();
  // Asks whether the hosted game can be reached from the Internet: false only
  // when the server says "ERROR".
  bool ComprobarAcceso();
  // The game list for the lobby window, with NombreUsuario, ClaveUsuario and
  // PaisUsuario. The list is emptied first; the messages of every outcome are
  // shown here.
  TResultadoPartidas LeerPartidas(std::vector<TPartida>& lista);
  // Uploads a local player's record (at the stage end with its arrival and
  // winner flags, at its game over with both false) and returns at once.
  // Nothing without a loaded stage, or off-line when the player's profile
  // does not allow off-line uploads.
  void SubirRecord(TJugador* jugador, bool llegado, bool ganador);
  // The game tick's step: handles the first record reply that has arrived.
  void ProcesarRespuestaRecord();
  // The options window's password change (the window has checked its boxes):
  // wait note m75, the request, and the outcome shown. True when changed.
  bool CambiarContrasenya(const std::string& nombre, const std::string& actual, const std::string& nueva);

  // ---- Pages
  void AbrirRegistro();  // base + "registro.php"
  void AbrirRecords();   // base + "jugadores.php?publi=n"

  // ---- Reply handling
  // The handling every reply shares (messages, errors 1 to 4, offered
  // addresses). `juntar`: errors are preceded by m86 (record uploads).
  // `jugador`: the name of the player the reply is about ("" for none); its
  // stored password is forgotten on "*ERR3*" and "*ERR4*" when it is a local
  // player. `enMensaje`: shown in message windows, else as chat lines.
  // True when the reply is not an error.
  bool ProcesarRespuestaWeb(const std::string& respuesta, bool juntar, const std::string& jugador,
                            bool enMensaje);
  // The "@@" header: the message of the day and, with `conAviso`, the
  // periodic notice page.
  void LeerCabeceraWeb(const std::string& cabecera, bool conAviso);

  // Ends the worker threads: what was already sent gets a short grace to
  // finish (a removal as the program closes), the rest is dropped.
  void Cerrar();

private:
  // Waits for a request of the main slot while the game runs; "" when the
  // program ends first.
  std::string Esperar(const std::shared_ptr<const TThreadWeb>& hilo);
  std::shared_ptr<const TThreadWeb> Lanzar(const std::string& relativa, int tiempoEspera);
  // The player a reply names: a local one of that exact name first, else any.
  TJugador* BuscarJugador(const std::string& nombre);
  // `jugador` still plays under `nombre`. A window shown while a reply is
  // handled lets the game run, and a player may leave meanwhile.
  bool Sigue(const TJugador* jugador, const std::string& nombre);
  void Avisar(const std::string& texto);  // message window with b1
  // "si" on a question offering a download: the wait note m62, the address
  // opened, the program ended.
  void DescargarYTerminar(const std::string& direccion);

  IJuegoWeb& FJuego;
  TRanuraWeb FPrincipal;
  TRanuraWeb FRefresco;
  std::deque<std::shared_ptr<const TThreadWeb>> FRecords;
  bool FProcesandoRecord = false;
};

}  // namespace web
