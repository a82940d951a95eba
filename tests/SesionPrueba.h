// Several session engines in one test process: on the network in memory
// (each computer at its own address) or on real sockets at 127.0.0.1. All
// engines share one manual clock; a tick advances it and polls every engine
// that is not kept silent.
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "online/Trama.h"
#include "online/VRXOnline.h"
#include "platform/Reloj.h"
#include "tests/RedMemoria.h"

namespace pruebas {

// What a game would hear of its session.
class TEventosPrueba final : public IEventosSesion {
public:
  void AlReconectar(TVRXEquipo& e) override { Anotar("reconectado", e); }
  void AlNuevoEquipo(TVRXEquipo& e) override { Anotar("nuevo", e); }
  void AlEquipoSale(TVRXEquipo& e) override { Anotar("sale", e); }
  void AlEquipoPerdido(TVRXEquipo& e) override { Anotar("perdido", e); }
  void AlMensaje(TVRXEquipo& e, const std::string& texto, int divisor) override {
    Mensajes.push_back({e.FId, texto});
    Divisor = divisor;
  }
  void AlSalir() override { Registro.push_back("salir"); }
  void AlCerrar() override { Registro.push_back("cerrar"); }
  int DuenoJugador(int numero) override { return numero >= 1 && numero <= 8 ? Duenos[static_cast<size_t>(numero)] : -1; }

  bool Hay(const std::string& linea) const {
    for (const std::string& l : Registro)
      if (l == linea) return true;
    return false;
  }
  bool Recibido(const std::string& texto) const {
    for (const auto& m : Mensajes)
      if (m.second.find(texto) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> Registro;  // "nuevo 2 ANA", "sale 3 BEA" ...
  std::vector<std::pair<int, std::string>> Mensajes;
  int Divisor = 0;
  std::array<int, 9> Duenos{-1, -1, -1, -1, -1, -1, -1, -1, -1};

private:
  void Anotar(const char* que, const TVRXEquipo& e) {
    Registro.push_back(std::string(que) + " " + std::to_string(e.FId) + " " + e.FNombre);
  }
};

enum class TTipoRed { Memoria, Loopback };

struct TComputadora {
  std::unique_ptr<TVRXOnline> Motor;
  TEventosPrueba Eventos;
  bool Callada = false;  // its game has stopped: nothing is polled or sent
  uint32_t IP = 0;
  int Puerto = 0;        // where it would listen as server
  TVRXOnline& operator*() { return *Motor; }
  TVRXOnline* operator->() { return Motor.get(); }
};

class TBancoSesion {
public:
  // `puertoBase`: the first of the ports this test may use on 127.0.0.1.
  TBancoSesion(TTipoRed tipo, int puertoBase, bool asincrono)
      : FTipo(tipo), FPuertoBase(puertoBase), FAsincrono(asincrono), FRed(TRedMemoria::Crear()) {}
  ~TBancoSesion() {
    // Engines go before the network they use.
    for (auto& c : FComputadoras) c->Motor.reset();
  }

  TRedMemoria& Red() { return *FRed; }
  // Each tick waits for the sender threads to have sent everything (off for
  // a test whose peer takes nothing).
  bool EsperarColas = true;
  // Engines made from now on send through one queue and one thread for all.
  bool HiloUnico = false;
  bool EnMemoria() const { return FTipo == TTipoRed::Memoria; }
  TRelojManual& Reloj() { return FReloj; }
  std::string Direccion(const TComputadora& c) const { return EnMemoria() ? red::TextoIP(c.IP) : "127.0.0.1"; }
  int PuertoLibre() { return FPuertoBase + FSiguiente++; }
  std::shared_ptr<red::ITransporte> Transporte(uint32_t ip) {
    return EnMemoria() ? FRed->Transporte(ip) : red::CrearTransporteSDL();
  }

  // A computer with its engine, not yet in any session.
  TComputadora& Nueva() {
    auto c = std::make_unique<TComputadora>();
    c->IP = IP(10, 0, 0, static_cast<int>(FComputadoras.size()) + 1);
    c->Puerto = PuertoLibre();
    c->Motor = std::make_unique<TVRXOnline>(FAsincrono, 8, HiloUnico, FReloj, Transporte(c->IP));
    c->Motor->FijarEventos(&c->Eventos);
    FComputadoras.push_back(std::move(c));
    return *FComputadoras.back();
  }
  TComputadora& Anfitrion(const std::string& nombre) {
    TComputadora& c = Nueva();
    EXPECT_TRUE(c->CrearSesion(c.Puerto, nombre)) << "port " << c.Puerto;
    return c;
  }
  // Joins `servidor` and waits until the welcome has come.
  TComputadora& Invitado(TComputadora& servidor, const std::string& nombre, bool heredero = false) {
    TComputadora& c = Nueva();
    EXPECT_TRUE(c->UnirseSesion(Direccion(servidor), servidor.Puerto, heredero, nombre, c.Puerto));
    EXPECT_TRUE(Hasta([&c] { return c->EquipoLocal().FId > 0 && c->EquipoLocal().FConectado; }));
    return c;
  }

  // One tick of `ms` on the shared clock: every engine not kept silent polls
  // its sockets and sends its batches.
  void Tick(int ms = 15) {
    FReloj.Avanzar(static_cast<uint32_t>(ms));
    for (auto& c : FComputadoras) {
      if (c->Callada || !c->Motor) continue;
      c->Motor->Procesar(ms);
      c->Motor->EnviarLotes(ms);
    }
    // Sender threads and a reconnection work while the game goes on; here
    // they finish within the tick, as on a quick network, whatever the load
    // of the machine running the test (the clock is not the real one).
    for (auto& c : FComputadoras) {
      if (!c->Motor || c->Callada) continue;
      if (EsperarColas) c->Motor->EsperarEnvios(2000);
      c->Motor->EsperarReconexion(2000);
    }
  }
  // Ticks until `condicion` holds, at most `ticks` times.
  bool Hasta(const std::function<bool()>& condicion, int ticks = 400, int ms = 15) {
    for (int i = 0; i < ticks; ++i) {
      if (condicion()) return true;
      Tick(ms);
    }
    return condicion();
  }
  void Ticks(int n, int ms = 15) {
    for (int i = 0; i < n; ++i) Tick(ms);
  }

  // The ids a computer has in its peer list, in order.
  static std::vector<int> Ids(TComputadora& c) {
    std::vector<int> v;
    for (const auto& e : c->Equipos()) v.push_back(e->FId);
    std::sort(v.begin(), v.end());
    return v;
  }
  static std::string NombreDe(TComputadora& c, int id) {
    TVRXEquipo* e = c->EquipoConId(id);
    return e ? e->FNombre : "?";
  }

private:
  TTipoRed FTipo;
  int FPuertoBase;
  int FSiguiente = 0;
  bool FAsincrono;
  std::shared_ptr<TRedMemoria> FRed;
  TRelojManual FReloj{1000};
  std::vector<std::unique_ptr<TComputadora>> FComputadoras;
};

}  // namespace pruebas
