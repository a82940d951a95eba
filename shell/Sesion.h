// Shared play: the main window's side of a network game. It hears the
// session engine (IEventosSesion) and turns its events and the game messages
// into one game on every computer: the table of players of all computers, the
// same stage with the same clock, the MASTER role, the version check, the
// remote copies of players and enemies, and the chat.
//
// The server is the authority for the stage, its clock, the enemies and the
// spawn events; every computer is the authority for its own (local) players.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "online/VRXOnline.h"

class TF_Principal;
class TJugador;

// Something a watcher of the game (the headless stage tool) may want to know.
struct TSucesoJuego {
  std::string Tipo;    // "player_joined", "player_left", "chat", "stage_loaded", "stage_finished", "clock"
  int Numero = 0;      // the player
  int Equipo = 0;      // the peer that owns it
  std::string Nombre;  // the player, or the chat line's speaker
  std::string Texto;   // the chat text, the stage folder, or the reason a player left
  bool Local = false;
};

class TSesionJuego final : public IEventosSesion {
public:
  explicit TSesionJuego(TF_Principal& principal) : P(principal) {}

  // ---- Session control
  // Opens a session (host or join) with the main window's settings; the
  // messages of a failure are shown. True when it is open.
  bool IniciarSesion(bool crear);
  void AbandonarSesion();
  // Ends the online game and goes back to the menu; with `preguntar` the
  // player is asked first (go on, restart or options, leave).
  void TerminarPartidaOnline(bool preguntar);
  // An ending decided while the engine was polling (the session closed or
  // lost, another version) runs here, after the poll: the engine is never
  // closed from inside its own Procesar.
  void TerminarSiToca();

  // ---- Senders
  void EnviarListaJugadores(int id);
  // id 0: everybody. With a stage name: the MASTER asks the server for it.
  void EnviarEstadoFase(int id, bool sinContador = false, const std::string& nombre = std::string());
  // The stage clock's remaining time, in the two-byte coding (8 ms units).
  int64_t TiempoRestante() const;
  // A chat line written by player `numero` (0: nobody in particular).
  void EnviarChat(int numero, const std::string& texto);

  // ---- Appliers
  void RegistrarJugadorRemoto(int numero, int dueno, const std::string& nombre);
  // 0 nothing to report, 1 the stage is missing here, 2 it differs.
  int ComprobarFase(std::string_view datos);
  void CrearEventoRemoto(std::string_view datos);
  // A local player joined: every computer hears of it.
  void AnunciarJugador(const TJugador& jugador);
  // The tail of an online tick: re-publishing and the MASTER hand-over.
  void Cola(int paso);
  // A client's player took a time item: the server is asked for the time.
  void PedirBonoTiempo(int segundos);
  // The server gives the time bonus a client asked for.
  void BonoTiempo(int segundos);
  // A chat name is a remote player's or computer's (never a system line).
  bool NombreRemoto(const std::string& nombre) const;

  // ---- IEventosSesion
  void AlReconectar(TVRXEquipo& equipo) override;
  void AlNuevoEquipo(TVRXEquipo& equipo) override;
  void AlEquipoSale(TVRXEquipo& equipo) override;
  void AlEquipoPerdido(TVRXEquipo& equipo) override;
  void AlMensaje(TVRXEquipo& equipo, const std::string& texto, int divisor) override;
  void AlSalir() override {}
  void AlCerrar() override;
  int DuenoJugador(int numero) override;

  // The engine is polling: a tick that runs inside it (a message window
  // opened by a handler) does not poll it again.
  bool Sondeando = false;
  std::string IPServidor;
  int PuertoServidor = 6500;
  uint32_t UltimoBonoTiempo = 0;
  bool HayBono = false;
  int PeticionesEnemigo = 0;
  // The stage whose problem was last reported (one report per problem).
  std::string ProblemaFase;
  // A watcher of the game's events (the stage tool).
  std::function<void(const TSucesoJuego&)> AlSuceso;
  void Suceso(const TSucesoJuego& s) {
    if (AlSuceso) AlSuceso(s);
  }

private:
  void RecibirMensaje(TVRXEquipo& equipo, const std::string& texto, int divisor);
  void Control(TVRXEquipo& equipo, int tipo, std::string_view datos);
  void Chat(TVRXEquipo& equipo, int numero, std::string_view datos);
  void QuitarJugadoresDe(int idEquipo, const char* motivo);
  void ProblemaDeFase(std::string_view datos);
  void CambioMaster(TVRXEquipo& equipo, int id);
  void Version(int version);
  void PedirEstadoSiToca(TVRXEquipo& equipo);
  TVRXOnline& Red();

  TF_Principal& P;
  bool FTerminando = false;
  bool FFinPendiente = false;
};
