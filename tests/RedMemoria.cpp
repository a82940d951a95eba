/*
 * Implements the socket interfaces on a TRedMemoria that every socket shares. A transport per
 * address makes listeners, TCP links and UDP mailboxes, and registers listeners and mailboxes in
 * the network's maps keyed by (host, port). A connect builds two pipes, returns one end to the
 * caller and queues the other on the listener until it is accepted. Datagrams travel through
 * InyectarUDP into the destination mailbox's queue. Each access to shared state takes the
 * network's one mutex, and the condition variable wakes a sender blocked on a full pipe.
 */
#include "tests/RedMemoria.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace pruebas {

namespace {

using Red = std::shared_ptr<TRedMemoria>;
using Tuberia = std::shared_ptr<TRedMemoria::TTuberia>;

// One end of a link: it reads FEntrada and writes FSalida, and the peer holds the same two pipes
// swapped.
class TSocketTCPMemoria final : public red::ISocketTCP {
public:
  TSocketTCPMemoria(Red red, Tuberia entrada, Tuberia salida, red::TDireccion remota)
      : FRed(std::move(red)), FEntrada(std::move(entrada)), FSalida(std::move(salida)), FRemota(remota) {}
  // Closing on destruction marks both shared pipes closed, so the peer's Listo turns true and its
  // Enviar fails.
  ~TSocketTCPMemoria() override { Cerrar(); }

  bool Listo() const override {
    std::lock_guard<std::mutex> l(FRed->Cerrojo);
    // A closed pipe counts as ready even when empty, so a poller wakes to see the hang-up; Recibir
    // then returns 0.
    return !FEntrada->Datos.empty() || FEntrada->Cerrada;
  }
  int Enviar(const char* datos, int n) override {
    std::unique_lock<std::mutex> l(FRed->Cerrojo);
    // A close in either direction fails the send, because Cerrar always closes both pipes
    // together.
    if (FSalida->Cerrada || FEntrada->Cerrada) return -1;
    size_t cabe = static_cast<size_t>(n);
    if (FSalida->Limite > 0) {
      if (FSalida->Datos.size() >= FSalida->Limite) {
        // Full: a real socket would wait a moment and report nothing sent.
        FRed->Cambio.wait_for(l, std::chrono::milliseconds(5));
        // The wait released the lock, so closure and room are checked again before sending.
        if (FSalida->Cerrada || FEntrada->Cerrada) return -1;
        if (FSalida->Datos.size() >= FSalida->Limite) return 0;
      }
      // With Limite 10 and 7 bytes waiting, a send of 5 takes 3 bytes and returns 3; the caller
      // must send the rest again.
      cabe = std::min(cabe, FSalida->Limite - FSalida->Datos.size());
    }
    FSalida->Datos.append(datos, cabe);
    return static_cast<int>(cabe);
  }
  int Recibir(char* datos, int maximo) override {
    std::lock_guard<std::mutex> l(FRed->Cerrojo);
    if (FEntrada->Datos.empty()) return 0;
    // A negative maximo counts as 0, so nothing is copied or erased and 0 is returned even with
    // data waiting.
    const size_t n = std::min(FEntrada->Datos.size(), static_cast<size_t>(std::max(maximo, 0)));
    FEntrada->Datos.copy(datos, n);
    FEntrada->Datos.erase(0, n);
    // Draining wakes a sender waiting in Enviar on a full pipe.
    FRed->Cambio.notify_all();
    return static_cast<int>(n);
  }
  red::TDireccion Remota() const override { return FRemota; }
  void Cerrar() override {
    std::lock_guard<std::mutex> l(FRed->Cerrojo);
    FEntrada->Cerrada = FSalida->Cerrada = true;
    FRed->Cambio.notify_all();
  }

private:
  Red FRed;
  Tuberia FEntrada, FSalida;
  red::TDireccion FRemota;
};

class TEscuchaMemoria final : public red::ISocketEscucha {
public:
  TEscuchaMemoria(Red red, std::shared_ptr<TRedMemoria::TEscucha> e, red::TDireccion d)
      : FRed(std::move(red)), FEscucha(std::move(e)), FDireccion(d) {}
  ~TEscuchaMemoria() override {
    std::lock_guard<std::mutex> l(FRed->Cerrojo);
    FRed->Escuchas.erase({FDireccion.Host, FDireccion.Puerto});
  }
  bool Listo() const override {
    std::lock_guard<std::mutex> l(FRed->Cerrojo);
    return !FEscucha->Pendientes.empty();
  }
  std::shared_ptr<red::ISocketTCP> Aceptar() override {
    std::lock_guard<std::mutex> l(FRed->Cerrojo);
    if (FEscucha->Pendientes.empty()) return nullptr;
    // The first item is the server-side end built by Conectar; the stored address is not used
    // here.
    auto s = FEscucha->Pendientes.front().first;
    FEscucha->Pendientes.pop_front();
    // Only accepted links are counted; a connect that is never accepted leaves the count
    // unchanged.
    ++FRed->FConexiones;
    return s;
  }

private:
  Red FRed;
  std::shared_ptr<TRedMemoria::TEscucha> FEscucha;
  red::TDireccion FDireccion;
};

class TUDPMemoria final : public red::ISocketUDP {
public:
  TUDPMemoria(Red red, std::shared_ptr<TRedMemoria::TBuzonUDP> b, red::TDireccion d)
      : FRed(std::move(red)), FBuzon(std::move(b)), FDireccion(d) {}
  ~TUDPMemoria() override {
    std::lock_guard<std::mutex> l(FRed->Cerrojo);
    FRed->Buzones.erase({FDireccion.Host, FDireccion.Puerto});
  }
  bool Listo() const override {
    std::lock_guard<std::mutex> l(FRed->Cerrojo);
    return !FBuzon->Datagramas.empty();
  }
  bool Vincular(int canal, const red::TDireccion& d) override {
    if (canal < 0 || canal >= red::kCanalesUDP) return false;
    FCanales[canal] = d;
    return true;
  }
  void Desvincular(int canal) override { FCanales.erase(canal); }
  bool Enviar(int canal, std::string_view datos) override {
    auto it = FCanales.find(canal);
    if (it == FCanales.end()) return false;
    // The datagram carries this socket's own address as origin; it fails when nothing listens at
    // the destination.
    return FRed->InyectarUDP(FDireccion, it->second, std::string(datos));
  }
  bool Recibir(std::string& datos, int& canal, red::TDireccion& origen) override {
    {
      std::lock_guard<std::mutex> l(FRed->Cerrojo);
      if (FBuzon->Datagramas.empty()) return false;
      datos = std::move(FBuzon->Datagramas.front().Datos);
      origen = FBuzon->Datagramas.front().Origen;
      FBuzon->Datagramas.pop_front();
    }
    // Stays -1 when the origin matches no bound channel; when several channels share an address,
    // the lowest number wins, since the map is ordered.
    canal = -1;
    for (const auto& [c, d] : FCanales) {
      if (d == origen) {
        canal = c;
        break;
      }
    }
    return true;
  }
  uint16_t PuertoLocal() const override { return FDireccion.Puerto; }

private:
  Red FRed;
  std::shared_ptr<TRedMemoria::TBuzonUDP> FBuzon;
  red::TDireccion FDireccion;
  std::map<int, red::TDireccion> FCanales;
};

class TConjuntoMemoria final : public red::IConjunto {
public:
  explicit TConjuntoMemoria(int maximo) : FMaximo(static_cast<size_t>(maximo)) {}
  bool Anadir(red::ISocket* s) override {
    // Refuses a socket when the set is full or already holds it.
    if (FSockets.size() >= FMaximo || std::find(FSockets.begin(), FSockets.end(), s) != FSockets.end()) return false;
    FSockets.push_back(s);
    return true;
  }
  void Quitar(red::ISocket* s) override { FSockets.erase(std::remove(FSockets.begin(), FSockets.end(), s), FSockets.end()); }
  int Revisar() override {
    int n = 0;
    // Counts the sockets ready now without waiting, so it returns 0 at once when none is.
    for (red::ISocket* s : FSockets) n += s->Listo() ? 1 : 0;
    return n;
  }

private:
  size_t FMaximo;
  std::vector<red::ISocket*> FSockets;
};

class TTransporteMemoria final : public red::ITransporte {
public:
  TTransporteMemoria(Red red, uint32_t ip) : FRed(std::move(red)), FIP(ip) {}
  bool Iniciar() override { return true; }
  void Detener() override {}
  bool Resolver(const std::string& host, uint16_t puerto, red::TDireccion& d) override {
    // An empty host resolves to address 0 with the given port.
    if (host.empty()) {
      d = {0, puerto};
      return true;
    }
    int a, b, c, e;
    char resto;
    if (std::sscanf(host.c_str(), "%d.%d.%d.%d%c", &a, &b, &c, &e, &resto) != 4) return false;
    d = {IP(a, b, c, e), puerto};
    return true;
  }
  std::unique_ptr<red::ISocketEscucha> Escuchar(uint16_t puerto) override {
    std::lock_guard<std::mutex> l(FRed->Cerrojo);
    const red::TDireccion d{FIP, puerto};
    // An address already listened on yields nullptr.
    if (TRedMemoria::Buscar(FRed->Escuchas, d)) return nullptr;
    auto e = std::make_shared<TRedMemoria::TEscucha>();
    FRed->Escuchas[{FIP, puerto}] = e;
    return std::make_unique<TEscuchaMemoria>(FRed, e, d);
  }
  std::shared_ptr<red::ISocketTCP> Conectar(const red::TDireccion& d) override {
    std::lock_guard<std::mutex> l(FRed->Cerrojo);
    auto escucha = TRedMemoria::Buscar(FRed->Escuchas, d);
    if (!escucha) return nullptr;
    auto ida = std::make_shared<TRedMemoria::TTuberia>();
    auto vuelta = std::make_shared<TRedMemoria::TTuberia>();
    // The limit is copied when the link is made, so LimitarEnlaces affects only later links.
    ida->Limite = vuelta->Limite = FRed->FLimite;
    // The caller's port comes from the network-wide counter starting at 40000, so the first
    // connect on any computer gets 40000.
    const red::TDireccion propia{FIP, FRed->SiguientePuerto++};
    // The caller writes ida and reads vuelta; the queued server end reads ida and writes vuelta.
    auto lado = std::make_shared<TSocketTCPMemoria>(FRed, vuelta, ida, d);
    escucha->Pendientes.emplace_back(std::make_shared<TSocketTCPMemoria>(FRed, ida, vuelta, propia), propia);
    return lado;
  }
  std::unique_ptr<red::ISocketUDP> AbrirUDP(uint16_t puerto) override {
    std::lock_guard<std::mutex> l(FRed->Cerrojo);
    // Port 0 takes the next number from the same counter that connects use.
    if (puerto == 0) puerto = FRed->SiguientePuerto++;
    const red::TDireccion d{FIP, puerto};
    if (TRedMemoria::Buscar(FRed->Buzones, d)) return nullptr;
    auto b = std::make_shared<TRedMemoria::TBuzonUDP>();
    FRed->Buzones[{FIP, puerto}] = b;
    return std::make_unique<TUDPMemoria>(FRed, b, d);
  }
  std::unique_ptr<red::IConjunto> CrearConjunto(int maximo) override {
    return std::make_unique<TConjuntoMemoria>(maximo);
  }

private:
  Red FRed;
  uint32_t FIP;
};

}  // namespace

std::shared_ptr<red::ITransporte> TRedMemoria::Transporte(uint32_t ip) {
  // shared_from_this needs the network to be owned by a shared_ptr, which Crear guarantees.
  return std::make_shared<TTransporteMemoria>(shared_from_this(), ip);
}

bool TRedMemoria::InyectarUDP(const red::TDireccion& origen, const red::TDireccion& destino, const std::string& datos) {
  std::lock_guard<std::mutex> l(Cerrojo);
  // With no mailbox at the destination, the datagram is dropped and false is returned.
  auto b = Buscar(Buzones, destino);
  if (!b) return false;
  b->Datagramas.push_back({datos, origen});
  return true;
}

}  // namespace pruebas
