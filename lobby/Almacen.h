// What the lobby keeps: player accounts, published games and records. One
// schema and one set of statement texts serve SQLite and PostgreSQL alike;
// every value travels as a bound parameter. Texts are stored in UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lobby/BaseDatos.h"

namespace lobby {

struct TCuenta {
  std::string Nombre;  // lower case
  std::string Clave;   // crypto_pwhash string of the MD5 the game sends
  std::string Pais;
  int64_t Alta = 0;    // registration time, seconds since 1970
};

struct TPartidaLobby {
  std::string IP;
  int Puerto = 0;
  std::string Cuenta;       // the host's account
  std::string Equipo;       // the host computer's name
  std::string Fase;         // current stage folder ("" when none)
  int Nivel = 0;
  std::string Comentario;
  std::string Jugadores;    // the players' names joined by " , "
  int NumeroJugadores = 0;
  int Version = 0;          // game version x 100
  std::string Pais;
  bool Alcanzada = false;   // the lobby reached the host's port
  int64_t Creada = 0;
  int64_t Refrescada = 0;
};

struct TRecord {
  std::string Jugador;
  std::string Fase;         // stage folder in upper case
  int64_t PuntosFase = 0;   // best stage score
  int64_t PuntosJuego = 0;  // best game score
  int64_t Llegadas = 0;
  int64_t Victorias = 0;
  int64_t Subidas = 0;
  int64_t Instante = 0;
};

struct TFilaJugador {
  std::string Nombre;
  std::string Pais;
  int64_t Alta = 0;
  int64_t Fases = 0;        // stages with a record
  int64_t MejorJuego = 0;
  int64_t Victorias = 0;
};

class TAlmacen {
public:
  // Creates the tables when missing.
  explicit TAlmacen(IBaseDatos& base);

  IBaseDatos& Base() { return FBase; }

  // Accounts. CrearCuenta is false when the name is taken.
  bool CrearCuenta(const TCuenta& cuenta);
  std::optional<TCuenta> LeerCuenta(const std::string& nombre);
  // Replaces the password hash only while it is still `claveAnterior`.
  bool CambiarClave(const std::string& nombre, const std::string& claveAnterior, const std::string& claveNueva);

  // Games. A new publication is not reachable until checked; a refresh keeps
  // what the last check found.
  void PublicarPartida(const TPartidaLobby& p, bool nueva);
  void MarcarAlcanzada(const std::string& ip, int puerto, bool alcanzada);
  std::optional<TPartidaLobby> LeerPartida(const std::string& ip, int puerto);
  // Reached games refreshed at `desde` or later, oldest publication first.
  std::vector<TPartidaLobby> PartidasListadas(int64_t desde, int maximo);
  bool BorrarPartida(const std::string& ip, int puerto);
  // Removes the games last refreshed before `antes`; returns how many.
  int64_t BorrarCaducadas(int64_t antes);

  // Records. Keeps the best stage and game scores of (player, stage), counts
  // uploads, arrivals and wins; returns the best stage score held before
  // (nothing for a first record).
  std::optional<int64_t> GuardarRecord(const TRecord& r);
  std::vector<TRecord> RecordsDe(const std::string& jugador);
  // The best stage score of every stage with its holders.
  std::vector<TRecord> MejoresPorFase();

  // The players' page: accounts with their record figures, best game score
  // first; and counts.
  std::vector<TFilaJugador> Jugadores(int desde, int cuantos);
  int64_t NumeroJugadores();
  int64_t NumeroPartidasListadas(int64_t desde);

private:
  IBaseDatos& FBase;
};

}  // namespace lobby
