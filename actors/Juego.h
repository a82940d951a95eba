// What the actors (players, shots, bubbles, explosions, enemies, bosses) reach
// of the running game. The main window implements it; an actor never touches
// the main window or any global directly, so tests can run actors against a
// small fake game.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Partida.h"
#include "platform/Entrada.h"

class TJugador;
class TEnemigo;
class TMonstruo;
class TDXInput;

// Enemy ids run 0 .. kIdsEnemigo - 1 (the largest two-byte number of the
// game messages is 62499).
inline constexpr int kIdsEnemigo = 62500;

class IJuego : public IPartida {
public:
  // ---- Players
  // Every player of the game in joining order (local and remote).
  virtual std::vector<TJugador*>& ListaJugadores() = 0;
  // The slot table 1..8 (index 0 unused).
  virtual TJugador*& JugadorEnHueco(int numero) = 0;
  virtual TJugador* JugadorEnfocado() = 0;
  // A player that is going away was the focus: the game picks another one.
  // Called from the player's destructor, after it has left the players list
  // and its slot.
  virtual void JugadorSeVa(TJugador* jugador) = 0;
  // This computer's peer id (0 when no network game is open).
  virtual int16_t IdEquipoLocal() = 0;
  // The input device a local player reads: its profile's keys and controller.
  // A new device each call; the player owns it.
  virtual TDXInput* CrearEntrada() = 0;
  // Profile file of a name ("Jugadores\<NAME>.ini"), as a file-system path.
  virtual std::string RutaPerfil(const std::string& nombre) = 0;

  // ---- Settings and cheats
  virtual int VidasIniciales() = 0;       // [Trucos] NumVidas
  virtual bool Invulnerable() = 0;        // the cheat or [Trucos] Invulnerable
  virtual bool TodosObjetos() = 0;        // the all-items cheat
  virtual bool Transparencias() = 0;      // [Pantalla] Transparencias
  virtual bool CanalAlpha() = 0;          // [Pantalla] CanalAlpha
  virtual bool ChatAbierto() = 0;         // the chat input line is shown: local input is ignored

  // ---- Stage clock and flow
  virtual int SegundosRestantes() = 0;
  virtual int IniciarTiempo() = 0;
  virtual void JugadorLlegaMeta(TJugador* jugador) = 0;
  virtual int SiguientePuesto() = 0;
  // The first boss is dead and has been for more than 3000 ms, or there is none.
  virtual bool PuedeTerminarFase() = 0;
  // Removes every enemy near a depth (a player takes a shortcut).
  virtual void LimpiarEnemigos(double profundidad) = 0;
  virtual std::vector<TEnemigo*>& ListaEnemigos() = 0;
  // The living bosses in creation order; the first one holds the finish line.
  virtual std::vector<TMonstruo*>& ListaMonstruos() = 0;
  // The enemies by id (the id of the event they came from): kIdsEnemigo
  // entries, none where no enemy of that id lives.
  virtual std::vector<TEnemigo*>& TablaEnemigos() = 0;

  // ---- Network and records (nothing happens while playing alone)
  virtual bool JuegoOnline() = 0;
  // Milliseconds since anything was last heard from the session's server (0
  // on the server itself and while playing alone).
  virtual int32_t SilencioServidor() = 0;
  // Queues a game message: to every send slot (todos) or the current one, by
  // UDP where possible (porUDP).
  virtual void AnadirALote(bool todos, const std::string& mensaje, bool porUDP) = 0;
  // The stage state to every peer (a player joined a loaded stage).
  virtual void EnviarEstadoFase() = 0;
  // The stage clock gains `segundos` (extra time bought or picked up): on the
  // server the clock moves and every peer is sent the stage state; elsewhere
  // the server is asked for it (game message 15).
  virtual void TiempoExtra(int segundos) = 0;
  // Takes a player out of the game (game over "5", fell out "2" ...): marks it
  // dead and drops it from the list; the engine frees it in its dead pass (the
  // player may be the one calling, from its own frame step).
  virtual void QuitarJugador(int numero, const std::string& motivo) = 0;
  // TiempoOnline := 0 (a local player's game is over).
  virtual void ReiniciarTiempoOnline() = 0;
  // A local player joined on the server: when some computer holds the MASTER
  // role, the role returns to nobody (FMaster := 0 and game message 19
  // carrying 0 to everybody).
  virtual void RecuperarMaster() = 0;
  // [Conexiones] UsarPrediccion and DivisorPrediccion: remote players are
  // moved towards where they are predicted to be.
  virtual bool UsarPrediccion() = 0;
  virtual double DivisorPrediccion() = 0;
  // Uploads the player's record to the web server.
  virtual void SubirRecord(TJugador* jugador, bool medalla, bool ganador) = 0;

  // ---- Texts
  virtual const std::string& Msg(std::string_view clave) = 0;
  // A chat line (the chat overlay), in the colour of the sender's name.
  virtual void AnadirLineaChat(const std::string& nombre, const std::string& texto) = 0;
};
