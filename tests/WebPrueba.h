// Fixtures of the web tests: a scripted web request, a fake of what the web
// services reach of the game, and small servers on 127.0.0.1 that answer
// (or misbehave) exactly as a test tells them.
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Ini.h"
#include "tests/Ayudas.h"
#include "tests/JuegoFalso.h"
#include "web/ServiciosWeb.h"

namespace pruebas {

// Polls `condicion` (at most `ms` of real time); true when it held.
inline bool EsperarHasta(const std::function<bool()>& condicion, int ms = 10000) {
  const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!condicion()) {
    if (std::chrono::steady_clock::now() > limite) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The web request as a test scripts it. A reply is chosen by the first key
// (an endpoint such as "online/actualizarrecord.php") that the address holds;
// replies given as a list are used one each, the last one again. While the
// gate is shut, requests wait (up to 10 s, or until cancelled).
class PeticionFalsa : public web::IPeticionWeb {
public:
  std::string Obtener(const std::string& url, int tiempoEsperaMs, const std::atomic<bool>& cancelar) override {
    std::unique_lock<std::mutex> l(FCerrojo);
    FPedidas.push_back(url);
    FTiempos.push_back(tiempoEsperaMs);
    FHayPedida.notify_all();
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!FAbierta && !cancelar.load() && std::chrono::steady_clock::now() < limite)
      FCambio.wait_for(l, std::chrono::milliseconds(5));
    if (cancelar.load()) {
      ++FCanceladas;
      return std::string();
    }
    for (auto& [clave, respuestas] : FRespuestas) {
      if (url.find(clave) == std::string::npos || respuestas.empty()) continue;
      std::string r = respuestas.front();
      if (respuestas.size() > 1) respuestas.pop_front();
      return r;
    }
    return std::string();
  }

  void Responder(const std::string& clave, std::deque<std::string> respuestas) {
    std::lock_guard<std::mutex> l(FCerrojo);
    FRespuestas[clave] = std::move(respuestas);
  }
  void Cerrar() {
    std::lock_guard<std::mutex> l(FCerrojo);
    FAbierta = false;
  }
  void Abrir() {
    std::lock_guard<std::mutex> l(FCerrojo);
    FAbierta = true;
    FCambio.notify_all();
  }
  std::vector<std::string> Pedidas() const {
    std::lock_guard<std::mutex> l(FCerrojo);
    return FPedidas;
  }
  std::vector<int> Tiempos() const {
    std::lock_guard<std::mutex> l(FCerrojo);
    return FTiempos;
  }
  size_t NumPedidas() const {
    std::lock_guard<std::mutex> l(FCerrojo);
    return FPedidas.size();
  }
  int Canceladas() const {
    std::lock_guard<std::mutex> l(FCerrojo);
    return FCanceladas;
  }

private:
  mutable std::mutex FCerrojo;
  std::condition_variable FCambio, FHayPedida;
  std::map<std::string, std::deque<std::string>> FRespuestas;
  std::vector<std::string> FPedidas;
  std::vector<int> FTiempos;
  bool FAbierta = true;
  int FCanceladas = 0;
};

// What the web services reach of the game, recorded. The players are those of
// a JuegoFalso; message windows answer with the buttons queued in Botones
// (0 when none is queued).
class JuegoWebFalso : public web::IJuegoWeb {
public:
  struct TMensaje {
    std::string Texto, Boton1, Boton2, Boton3;
  };
  struct TPagina {
    std::string Direccion, Datos;
    bool SinCerrar;
  };

  JuegoWebFalso() : Config(std::make_unique<TIniFile>(Carpeta / "config.ini")) {}

  // ---- IJuegoWeb
  const std::string& Msg(std::string_view clave) override { return Juego.Msg(clave); }
  int MostrarMensaje(const std::string& texto, const std::string& b1, const std::string& b2,
                     const std::string& b3) override {
    EsperaAbierta = false;
    Mensajes.push_back(TMensaje{texto, b1, b2, b3});
    if (AlMostrarMensaje) AlMostrarMensaje();
    if (Botones.empty()) return 0;
    const int b = Botones.front();
    Botones.pop_front();
    return b;
  }
  void MostrarEspera(const std::string& texto) override {
    Esperas.push_back(texto);
    EsperaAbierta = true;
  }
  void CerrarEspera() override { EsperaAbierta = false; }
  void AnadirLineaChat(const std::string& nombre, const std::string& texto) override {
    Chat.emplace_back(nombre, texto);
  }
  bool ProcesarMensajes() override {
    ++Pasos;
    if (AlProcesar) AlProcesar();
    if (Terminado) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
  }
  bool Cerrando() override { return CerrandoPrograma; }
  void AbrirPaginaWeb(const std::string& direccion, const std::string& datos, bool sinCerrar) override {
    Paginas.push_back(TPagina{direccion, datos, sinCerrar});
  }
  void AbrirDireccion(const std::string& direccion) override { Direcciones.push_back(direccion); }
  void TerminarPrograma() override { Terminado = true; }

  std::string URLBase() override { return Base; }
  TIniFile* Configuracion() override { return Config.get(); }
  double Ahora() override { return AhoraDias; }
  std::string Idioma() override { return IdiomaActual; }

  std::vector<TJugador*>& Jugadores() override { return Juego.Jugadores; }
  bool SesionAbierta() override { return Online; }
  bool FaseCargada(std::string& carpeta, int& version, std::string& huella) override {
    if (CarpetaFase.empty()) return false;
    carpeta = CarpetaFase;
    version = VersionFase;
    huella = HuellaFase;
    return true;
  }
  std::string HuellaEnemigos() override { return HuellaEnem; }
  bool TrucosActivos() override { return Trucos; }
  std::string ContrasenyaJugador(const TJugador& j) override {
    auto it = Contrasenyas.find(j.FNombre);
    return it == Contrasenyas.end() ? std::string() : it->second;
  }
  void OlvidarContrasenya(TJugador& j) override {
    Olvidadas.push_back(j.FNombre);
    Contrasenyas.erase(j.FNombre);
  }
  web::TPartidaAnfitrion PartidaAnfitrion() override { return Anfitrion; }
  std::string IPServidor() override { return IP; }
  int PuertoServidor() override { return Puerto; }
  void FijarIPServidor(const std::string& ip) override { IP = ip; }
  void FijarPartidaPublicada(bool publicada) override { Publicada = publicada; }
  void ReiniciarRepublicacion() override { ++Reinicios; }

  // ---- Set-up and record
  CarpetaTemporal Carpeta;
  JuegoFalso Juego;
  std::unique_ptr<TIniFile> Config;
  std::string Base = "http://lobby.prueba/";
  double AhoraDias = 46000.5;
  std::string IdiomaActual = "Espa\xF1ol";
  bool Online = false, Trucos = false, CerrandoPrograma = false, Terminado = false;
  std::string CarpetaFase, HuellaFase, HuellaEnem = "e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0";
  int VersionFase = 1;
  std::map<std::string, std::string> Contrasenyas;
  std::vector<std::string> Olvidadas;
  web::TPartidaAnfitrion Anfitrion;
  std::string IP = "1.2.3.4";
  int Puerto = 6500;
  bool Publicada = false;
  int Reinicios = 0;

  std::deque<int> Botones;
  std::function<void()> AlMostrarMensaje, AlProcesar;
  std::vector<TMensaje> Mensajes;
  std::vector<std::string> Esperas;
  bool EsperaAbierta = false;
  std::vector<std::pair<std::string, std::string>> Chat;
  int Pasos = 0;
  std::vector<TPagina> Paginas;
  std::vector<std::string> Direcciones;

  std::string Texto(const char* clave) { return Msg(clave); }
};

// A TCP server on 127.0.0.1 (a free port) that hands every connection to
// `atender` with the request's head already read (up to the blank line),
// then closes it. Connections are served one after another on one thread;
// the server stops when destroyed.
class ServidorCrudo {
public:
  using TAtender = std::function<void(int socket, const std::string& cabeza)>;

  explicit ServidorCrudo(TAtender atender) : FAtender(std::move(atender)) {
    FSocket = socket(AF_INET, SOCK_STREAM, 0);
    int si = 1;
    setsockopt(FSocket, SOL_SOCKET, SO_REUSEADDR, &si, sizeof(si));
    sockaddr_in d{};
    d.sin_family = AF_INET;
    d.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    d.sin_port = 0;
    bind(FSocket, reinterpret_cast<sockaddr*>(&d), sizeof(d));
    socklen_t largo = sizeof(d);
    getsockname(FSocket, reinterpret_cast<sockaddr*>(&d), &largo);
    FPuerto = ntohs(d.sin_port);
    listen(FSocket, 16);
    FHilo = std::thread([this] { Servir(); });
  }
  ~ServidorCrudo() {
    FParar = true;
    if (FHilo.joinable()) FHilo.join();
    close(FSocket);
  }
  ServidorCrudo(const ServidorCrudo&) = delete;
  ServidorCrudo& operator=(const ServidorCrudo&) = delete;

  int Puerto() const { return FPuerto; }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(FPuerto) + "/"; }
  int Conexiones() const { return FConexiones.load(); }
  bool Parando() const { return FParar.load(); }

  // Writes all of `datos`; false when the peer has gone.
  static bool Enviar(int s, const std::string& datos) {
    size_t hecho = 0;
    while (hecho < datos.size()) {
      const ssize_t n = send(s, datos.data() + hecho, datos.size() - hecho, MSG_NOSIGNAL);
      if (n <= 0) return false;
      hecho += static_cast<size_t>(n);
    }
    return true;
  }
  // A whole reply with a status line, the given extra headers and a body with
  // its true length.
  static std::string Respuesta(int estado, const std::string& cuerpo, const std::string& cabeceras = "") {
    return "HTTP/1.1 " + std::to_string(estado) + " X\r\nContent-Length: " + std::to_string(cuerpo.size()) +
           "\r\nConnection: close\r\n" + cabeceras + "\r\n" + cuerpo;
  }

private:
  void Servir() {
    while (!FParar) {
      pollfd p{FSocket, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      const int c = accept(FSocket, nullptr, nullptr);
      if (c < 0) continue;
      ++FConexiones;
      std::string cabeza;
      char b[4096];
      // The head, bounded in size and time.
      for (int i = 0; i < 200 && cabeza.find("\r\n\r\n") == std::string::npos && cabeza.size() < 65536; ++i) {
        pollfd q{c, POLLIN, 0};
        if (poll(&q, 1, 10) <= 0) continue;
        const ssize_t n = recv(c, b, sizeof(b), 0);
        if (n <= 0) break;
        cabeza.append(b, static_cast<size_t>(n));
      }
      FAtender(c, cabeza);
      close(c);
    }
  }

  TAtender FAtender;
  int FSocket = -1;
  int FPuerto = 0;
  std::atomic<bool> FParar{false};
  std::atomic<int> FConexiones{0};
  std::thread FHilo;
};

}  // namespace pruebas
