// Helpers of the lobby tests and of the load program: temporary folders,
// tiny stages, a lobby running in this process on 127.0.0.1, and requests
// written the way the game writes them.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "lobby/BaseDatos.h"
#include "lobby/Servidor.h"
#include "platform/Url.h"

namespace lobby::pruebas {

// A temporary folder removed with its contents at the end.
class TCarpetaTemporal {
public:
  TCarpetaTemporal();
  ~TCarpetaTemporal();
  const std::string& Ruta() const { return FRuta; }

private:
  std::string FRuta;
};

void EscribirFichero(const std::string& ruta, const std::string& datos);

// A minimal stage folder `carpeta/nombre` of this game (Windows-1252 display name).
void CrearFase(const std::string& carpeta, const std::string& nombre, const std::string& nombreVisible,
               const std::string& version, int nivel);

// A host's game port: a TCP socket listening on `ip` (a free port when 0)
// that accepts and closes every connection, as a game does with a caller
// that says nothing. Cerrar stops listening.
class TEscucha {
public:
  explicit TEscucha(const std::string& ip = "127.0.0.1", int puerto = 0);
  ~TEscucha();
  int Puerto() const { return FPuerto; }
  void Cerrar();

private:
  int FSocket = -1;
  int FPuerto = 0;
  std::atomic<bool> FParar{false};
  std::thread FHilo;
};

// A port on 127.0.0.1 where nothing listens (for now).
int PuertoLibre();

// The game's requests: GET base + endpoint + query (keys in the given order,
// values escaped as the game escapes them). Returns the body ("" on any
// failure, as the game sees it). `desde` is sent as X-Forwarded-For, so a
// lobby behind a proxy takes the request as coming from that address.
std::string PedirJuego(int puerto, const std::string& endpoint, const url::TPares& pares,
                       const std::string& desde = "");
int EstadoHttp(int puerto, const std::string& ruta, std::string* cuerpo = nullptr);
// Posts an HTML form; returns the status and the page.
int EnviarFormulario(int puerto, const std::string& ruta, const url::TPares& campos, std::string& pagina,
                     const std::string& desde = "");

// The MD5 the game sends for a password.
std::string Md5Clave(const std::string& clave);

// The record query with its check value computed like the game does.
url::TPares ConsultaRecord(const std::string& fase, const std::string& jugador, const std::string& clave,
                           int64_t rec, int64_t ref, const std::string& huellaFase,
                           const std::string& huellaEnemigos, const std::string& versionFase);

// One game of a list reply, read the way the lobby window reads it.
struct TPartidaLeida {
  std::string Campos[12];
};
// Reads the "$$" list of a leerpartidas reply as the game does (drops from
// "FFIINN", twelve "#"-ended trimmed fields, then up to "$@#"); false when a
// record cannot be read.
bool LeerListaJuego(const std::string& respuesta, std::vector<TPartidaLeida>& partidas);

// A lobby served from this process on 127.0.0.1 (any free port) with a
// manual clock; stops when destroyed.
class TLobbyPrueba {
public:
  // `base` "" = a SQLite file in a temporary folder; else a PostgreSQL
  // connection string. The stage folder is `opciones.CarpetaFases`, or when
  // empty a temporary game folder holding "Mapas" with the folder stage
  // "Bosque" (version 3) and the archive stage "Lago.zip" (version 1),
  // "Enemigos/Enemigos.ini" and one flag.
  explicit TLobbyPrueba(const std::string& base = "", TOpcionesLobby opciones = Opciones());
  ~TLobbyPrueba();

  // Test defaults: behind a "proxy" (requests may name their address through
  // X-Forwarded-For), the clock at a fixed time, a short reachability wait,
  // no log.
  static TOpcionesLobby Opciones();

  int Puerto() const { return FPuerto; }
  TServidorLobby& Servidor() { return *FServidor; }
  TAlmacen& Almacen() { return FServidor->Almacen(); }
  const std::string& CarpetaFases() const { return FCarpetaFases; }
  void Avanzar(int64_t segundos) { *FReloj += segundos; }
  int64_t Ahora() const { return *FReloj; }

  // Registers an account through the registration page; true when accepted.
  bool Registrar(const std::string& nombre, const std::string& clave, const std::string& pais = "es",
                 const std::string& desde = "");

private:
  TCarpetaTemporal FTemporal;
  std::string FCarpetaFases;
  std::unique_ptr<IBaseDatos> FBase;
  std::unique_ptr<TServidorLobby> FServidor;
  std::thread FHilo;
  int FPuerto = -1;
  std::shared_ptr<std::atomic<int64_t>> FReloj;
};

}  // namespace lobby::pruebas
