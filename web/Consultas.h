// The game's web requests: each endpoint with its query keys in their fixed
// order. Every value goes out with "#" turned into "*" and then every byte
// outside A-Z a-z 0-9 - . _ ~ percent-encoded (platform/Url), so no value can
// add, split or override a key. Passwords never travel: "Pas" and "NPa" are
// the MD5 of the password's bytes. Each function gives the endpoint and its
// query, relative to the web server's base address.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace web {

inline constexpr const char* kVersionWeb = "22";   // the game version sent as "Ver"
inline constexpr const char* kSubVersionWeb = "A";

struct TDatosPublicacion {
  std::string Usuario;                 // NombreUsuario
  std::string Clave;                   // ClaveUsuario (sent as its MD5)
  std::string Pais;                    // PaisUsuario
  std::string Comentario;              // [Conexiones] Comentario
  int Puerto = 6500;
  std::vector<std::string> Jugadores;  // the players' names
  int NumeroFase = 1;
  std::string Equipo;                  // [Conexiones] Nombre
  std::string Fase;                    // current stage folder ("" when none)
  bool Nueva = true;                   // a new game ("S") or a refresh ("N")
};
std::string ConsultaPublicar(const TDatosPublicacion& d);

std::string ConsultaBorrar(const std::string& ip, int puerto);
std::string ConsultaComprobar(const std::string& ip, int puerto);

struct TDatosRecord {
  std::string Fase;            // stage folder
  std::string Jugador;         // player name
  std::string Clave;           // the player's password (sent as its MD5)
  int64_t Puntos = 0;          // game score, whole
  int64_t PuntosFase = 0;      // stage score, whole
  std::string HuellaFase;      // the loaded stage's digest, computed afresh
  std::string HuellaEnemigos;  // digest of the enemy definitions
  std::string Pais;            // the player's country
  int VersionFase = 1;
  bool Llegado = false;        // reached the stage end
  bool Online = false;         // a session is open
  bool Ganador = false;        // arrived first among more than one player
  std::string Idioma;          // current language name
  bool Trucos = false;         // a cheat was on
};
std::string ConsultaRecord(const TDatosRecord& d);

// The record's check value: the MD5 of the "Rec" text, the stage folder, the
// player name and the "ReF" text, joined with nothing between them, each as
// it is sent (after the "#" -> "*" step), so a server recomputes it from the
// query it received.
std::string CrcRecord(const std::string& rec, const std::string& fase, const std::string& jugador,
                      const std::string& ref);

// `indice`: [Configuracion] IndiC (sent plus one).
std::string ConsultaLeerPartidas(const std::string& usuario, const std::string& clave, const std::string& pais,
                                 const std::string& idioma, int indice);

std::string ConsultaCambiarContrasenya(const std::string& nombre, const std::string& actual,
                                       const std::string& nueva);

}  // namespace web
