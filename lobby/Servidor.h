// frelkin-lobby: the web server the game talks to. It lists hosted games
// (only those whose port it reached itself, until they stop refreshing),
// keeps accounts and records, shows the registration, players' and notice
// pages, and offers the stages of its stage folder for download.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "lobby/Almacen.h"
#include "lobby/Claves.h"
#include "lobby/Fases.h"
#include "lobby/Limites.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace lobby {

struct TOpcionesLobby {
  std::string Direccion = "127.0.0.1";
  int Puerto = 8080;            // 0: any free port (tests)
  std::string CarpetaFases;     // the stages offered
  std::string CarpetaJuego;     // "Enemigos/Enemigos.ini" and "Paises"; "" = the stage folder's parent
  // A game leaves the list when it has not been refreshed for this long. The
  // game refreshes its listing every 300 s, so this is that period plus 60 s.
  int Caducidad = 360;
  int EsperaAcceso = 3000;      // ms given to the reachability check
  TLimite Publicar{20, 60};     // publications and reachability checks
  TLimite Registrar{5, 3600};   // new accounts
  TLimite Records{60, 60};      // record uploads
  TLimite FallosClave{10, 600}; // wrong passwords before logins are refused
  // Behind a reverse proxy on this machine: the client's address is the last
  // one of X-Forwarded-For on requests that come from the loopback address.
  bool DetrasDeProxy = false;
  int Hilos = 64;
  // Seconds since 1970 (injected by tests).
  std::function<int64_t()> Reloj;
  // Reachability check (injected by tests that need a host that cannot answer).
  std::function<bool(const std::string& ip, int puerto, int milisegundos)> Alcanzable;
  // One line per request; null for none.
  std::FILE* Registro = stdout;
};

class TServidorLobby {
public:
  TServidorLobby(TOpcionesLobby opciones, IBaseDatos& base);
  ~TServidorLobby();
  TServidorLobby(const TServidorLobby&) = delete;
  TServidorLobby& operator=(const TServidorLobby&) = delete;

  // Binds the listening socket; returns the port, or -1.
  int Enlazar();
  // Serves until Parar (from any thread or a signal-handling thread); a
  // Parar that comes first makes Servir return at once.
  bool Servir();
  void Parar();
  bool Sirviendo() const;

  TAlmacen& Almacen() { return FAlmacen; }
  TFasesLobby& Fases() { return FFases; }
  const TOpcionesLobby& Opciones() const { return FOpciones; }

private:
  void Rutas();
  std::string DireccionCliente(const httplib::Request& req) const;
  int64_t Ahora() const { return FOpciones.Reloj(); }
  void Caducar();
  // Account check for game requests: "" when right, else the error marker.
  std::string ComprobarCuenta(const std::string& direccion, const std::string& nombreCp1252,
                              const std::string& md5);
  bool Alcanzar(const std::string& ip, int puerto);
  std::string ListaPartidas();

  void PublicarPartida(const httplib::Request& req, httplib::Response& res);
  void BorrarPartida(const httplib::Request& req, httplib::Response& res);
  void PartidaExistente(const httplib::Request& req, httplib::Response& res);
  void LeerPartidas(const httplib::Request& req, httplib::Response& res);
  void ActualizarRecord(const httplib::Request& req, httplib::Response& res);
  void CambiarContrasenya(const httplib::Request& req, httplib::Response& res);
  void Actualizaciones(const httplib::Request& req, httplib::Response& res);
  void Descarga(const httplib::Request& req, httplib::Response& res);
  void PaginaInicio(const httplib::Request& req, httplib::Response& res);
  void PaginaRegistro(const httplib::Request& req, httplib::Response& res);
  void PaginaJugadores(const httplib::Request& req, httplib::Response& res);
  void Bandera(const httplib::Request& req, httplib::Response& res);

  TOpcionesLobby FOpciones;
  TAlmacen FAlmacen;
  TFasesLobby FFases;
  TClaves FClaves;
  TLimitador FLimites;
  std::unique_ptr<httplib::Server> FServidor;
  std::atomic<int64_t> FUltimaCaducidad{0};
  // The list part of leerpartidas.php, rebuilt at most once a second and
  // whenever this process changed a game (other processes sharing the
  // database are seen within the second).
  struct TListaHecha {
    std::mutex Mutex;
    std::string Texto;
    int64_t Ahora = -1;
    uint64_t Version = 0;
  } FLista;
  std::atomic<uint64_t> FVersionPartidas{1};
  int FSocketEscucha = -1;
  std::atomic<bool> FParar{false};
  std::atomic<bool> FEnServir{false};
};

}  // namespace lobby
