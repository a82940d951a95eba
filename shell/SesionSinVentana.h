// A network game without a window: the real game (main window, frame loop,
// actors) and its network engine on the real clock, hosting a session with a
// stage loaded or joining one, with local players that stand still or follow
// the autopilot. Every session event comes out as one JSON object per line;
// the stage tool's "host" and "join" commands run it, for tests, scripts and
// people who run a game for friends.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "online/VRXOnline.h"
#include "platform/Reloj.h"

class TAplicacion;
class TF_Principal;
class TAutopiloto;

struct TOpcionesSesion {
  std::string CarpetaPrograma;  // the program folder with the content pack
  bool Anfitrion = true;
  std::string Fase;             // host: a stage folder or archive
  std::string Servidor;         // join: the host's address
  int Puerto = 6500;            // host: where to listen; join: the host's port
  bool UDP = true;              // host: the session allows UDP
  std::string Nombre;           // this computer's name in the session
  bool Heredero = true;         // join: offers to become the server
  int PuertoPropio = 0;         // join: where it listens should it take over (0: the port it joined)
  int Jugadores = 0;            // local players
  bool Autopiloto = false;      // they follow the autopilot (else they stand still)
  int64_t Milisegundos = 0;     // how long to run; 0 = until a signal
  uint64_t Semilla = 1;
  std::string Grabar;           // a folder: every message received is written there
};

class TSesionSinVentana final : public IEventosSesion {
public:
  explicit TSesionSinVentana(TOpcionesSesion opciones);
  ~TSesionSinVentana() override;
  TSesionSinVentana(const TSesionSinVentana&) = delete;
  TSesionSinVentana& operator=(const TSesionSinVentana&) = delete;

  // Builds a temporary program folder, starts the game and opens the
  // session. False with a reason on failure.
  bool Preparar(std::string* error = nullptr);
  // Runs until the time is up, SIGTERM or SIGINT, or the session ends; then
  // leaves the session and prints the summary. Every line goes to `salida`.
  void Ejecutar(const std::function<void(const std::string& linea)>& salida);

  TF_Principal& Principal() { return *FPrincipal; }

  // IEventosSesion
  void AlReconectar(TVRXEquipo& equipo) override;
  void AlNuevoEquipo(TVRXEquipo& equipo) override;
  void AlEquipoSale(TVRXEquipo& equipo) override;
  void AlEquipoPerdido(TVRXEquipo& equipo) override;
  void AlMensaje(TVRXEquipo& equipo, const std::string& texto, int divisor) override;
  void AlSalir() override {}
  void AlCerrar() override;
  int DuenoJugador(int numero) override;

private:
  void Evento(const std::string& nombre, const TVRXEquipo& equipo, const std::string& extra = "");
  void Linea(const std::string& linea);
  void RevisarUDP();
  void RevisarHeredero();
  void Grabar(std::string_view crudo, std::string_view mensaje, bool porUDP);

  TOpcionesSesion FOpciones;
  std::string FTemporal;
  TRelojSDL FReloj;
  std::unique_ptr<TAplicacion> FApp;
  std::unique_ptr<TF_Principal> FPrincipal;
  std::vector<std::unique_ptr<TAutopiloto>> FPilotos;
  std::function<void(const std::string&)> FSalida;
  std::vector<std::string> FPendientes;  // lines before Ejecutar
  std::map<int, bool> FUDP;              // the UDP state last reported, by peer id
  int FHeredero = 0;                     // the heir last reported
  bool FTerminar = false;
  int FGrabados = 0;
};

// A JSON string of a Windows-1252 text.
std::string TextoJson(const std::string& cp1252);
