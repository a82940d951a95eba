// Network play: coding and reading a full batch slot (eight players'
// positions and statuses and sixty enemy states, framed and cut again), and
// the server's poll and batch sending with seven clients on 127.0.0.1 (ports
// 26640..26647), each client sending its player's position every tick.
// Target for the server: under 0.1 ms per tick.
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/Codificacion.h"
#include "online/MensajesJuego.h"
#include "online/MensajesSesion.h"
#include "online/Trama.h"
#include "online/VRXOnline.h"
#include "platform/Reloj.h"

namespace {

namespace cod = codificacion;

std::string Posicion(int n, int t) {
  std::string m(1, static_cast<char>(cod::CodigoMensaje(mensajes::kPosicion, n)));
  cod::AnadirByte(m, 40 + n * 10);
  cod::AnadirByte(m, 200);
  cod::AnadirNumero(m, 1000 + t * 3);
  cod::AnadirByte(m, t % 8);
  cod::AnadirByte(m, 2);
  cod::AnadirByte(m, 5);
  return m;
}

std::string Estado(int n) {
  std::string m(1, static_cast<char>(cod::CodigoMensaje(mensajes::kEstado, n)));
  for (int i = 0; i < 5; ++i) cod::AnadirByte(m, i * 7);
  cod::AnadirNumero(m, 1234);
  return m;
}

std::string EstadoEnemigo(int id) {
  std::string m(1, static_cast<char>(cod::CodigoMensaje(mensajes::kEstadoEnemigo, 0)));
  cod::AnadirByte(m, 100);
  cod::AnadirByte(m, 150);
  cod::AnadirNumero(m, 5000 + id);
  cod::AnadirByte(m, 3);
  cod::AnadirByte(m, 64);
  cod::AnadirByte(m, 1);
  cod::AnadirNumero(m, id);
  cod::AnadirByte(m, 0);
  cod::AnadirByte(m, 0);
  return m;
}

// The slot as the server fills it in one tick, sent as a framed batch and
// read back record by record, field by field.
void LoteCompleto(benchmark::State& estado) {
  int64_t bytes = 0;
  int t = 0;
  for (auto _ : estado) {
    std::string slot;
    for (int n = 1; n <= 8; ++n) {
      slot += Posicion(n, t);
      slot += Estado(n);
    }
    for (int id = 0; id < 60; ++id) slot += EstadoEnemigo(id);
    const std::string trama = trama::Enmarcar(sesion::Lote(60, slot));
    trama::TReceptor r;
    r.Anadir(trama);
    std::string m;
    r.Siguiente(m);
    sesion::TLote lote;
    sesion::LeerLote(m, lote);
    mensajes::TLectorRegistros lector(lote.Mensajes);
    mensajes::TRegistro reg;
    int suma = 0;
    while (lector.Siguiente(reg, [](int) { return true; })) {
      cod::TLector campos(reg.Datos);
      while (!campos.Fin()) suma += campos.Byte();
    }
    benchmark::DoNotOptimize(suma);
    bytes += static_cast<int64_t>(trama.size());
    ++t;
  }
  estado.SetBytesProcessed(bytes);
}

class TSinEventos final : public IEventosSesion {
public:
  void AlReconectar(TVRXEquipo&) override {}
  void AlNuevoEquipo(TVRXEquipo&) override {}
  void AlEquipoSale(TVRXEquipo&) override {}
  void AlEquipoPerdido(TVRXEquipo&) override {}
  void AlMensaje(TVRXEquipo&, const std::string&, int) override { ++Mensajes; }
  void AlSalir() override {}
  void AlCerrar() override {}
  int DuenoJugador(int numero) override { return numero + 1; }  // client n + 1 plays player n
  int64_t Mensajes = 0;
};

// Seven clients each send their player's position every tick (their engine
// batches it every fourth tick, by UDP); the server queues its own eight
// positions every tick. Timed: the server's Procesar and EnviarLotes.
void ServidorSieteClientes(benchmark::State& estado) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  TRelojManual reloj;
  TSinEventos eventosServidor, eventosClientes;
  TVRXOnline servidor(true, 8, false, reloj);
  servidor.FijarEventos(&eventosServidor);
  if (!servidor.CrearSesion(26640, "SRV")) {
    estado.SkipWithError("cannot host on port 26640");
    return;
  }
  std::vector<std::unique_ptr<TVRXOnline>> clientes;
  auto tickClientes = [&](int t) {
    for (size_t i = 0; i < clientes.size(); ++i) {
      clientes[i]->Procesar(15);
      if (clientes[i]->EquipoLocal().FId > 0) clientes[i]->AnadirALote(false, Posicion(static_cast<int>(i) + 1, t), true);
      clientes[i]->EnviarLotes(15);
    }
  };
  for (int i = 0; i < 7; ++i) {
    clientes.push_back(std::make_unique<TVRXOnline>(true, 8, false, reloj));
    clientes.back()->FijarEventos(&eventosClientes);
    std::string nombre = "C";
    nombre += std::to_string(i);
    if (!clientes.back()->UnirseSesion("127.0.0.1", 26640, false, nombre, 26641 + i)) {
      estado.SkipWithError("cannot join");
      return;
    }
    servidor.Procesar(15);
  }
  // Until everybody is in and UDP works with all (bounded).
  auto listos = [&] {
    if (servidor.Equipos().size() != 8) return false;
    for (auto& c : clientes)
      if (!c->EquipoLocal().FUDP) return false;
    return true;
  };
  for (int t = 0; t < 2000 && !listos(); ++t) {
    reloj.Avanzar(15);
    servidor.Procesar(15);
    servidor.EnviarLotes(15);
    tickClientes(t);
    servidor.EsperarEnvios(100);
    for (auto& c : clientes) c->EsperarEnvios(100);
  }
  if (!listos()) {
    estado.SkipWithError("the session did not form");
    return;
  }
  int t = 0;
  for (auto _ : estado) {
    reloj.Avanzar(15);
    tickClientes(t);
    for (auto& c : clientes) c->EsperarEnvios(100);
    const auto inicio = std::chrono::steady_clock::now();
    servidor.Procesar(15);
    for (int n = 1; n <= 8; ++n) servidor.AnadirALote(false, Posicion(n, t), true);
    servidor.EnviarLotes(15);
    const auto fin = std::chrono::steady_clock::now();
    estado.SetIterationTime(std::chrono::duration<double>(fin - inicio).count());
    servidor.EsperarEnvios(100);
    ++t;
  }
  estado.counters["mensajes"] = static_cast<double>(eventosServidor.Mensajes);
  for (auto& c : clientes) c->SalirSesion();
  servidor.SalirSesion();
}

BENCHMARK(LoteCompleto)->Unit(benchmark::kMicrosecond);
BENCHMARK(ServidorSieteClientes)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(4000);

}  // namespace
