/*
 * Keeps a bounded queue that one sender thread drains. Anadir stamps and appends a message under
 * FCerrojo and signals FHay; Bucle waits on FHay and passes each message through Tomar and then
 * EnviarUno; EnviarUno signals FVacia when a send ends. FActual holds the socket being written
 * from Tomar to the end of EnviarUno, so EsperarVacia also waits for that send. Counters change
 * only under the lock.
 */
#include "online/ColaEnvio.h"

#include <chrono>

#include "online/Trama.h"

namespace red {

namespace {

uint64_t MsReales() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

}  // namespace

// A missing clock falls back to the steady clock. A zero capacity becomes 1, so the queue does not
// count as full from the start.
TColaEnvio::TColaEnvio(TReloj reloj, size_t capacidad, std::shared_ptr<TContadores> contadores)
    : FReloj(reloj ? std::move(reloj) : TReloj(MsReales)),
      FCapacidad(capacidad > 0 ? capacidad : 1),
      FContadores(std::move(contadores)) {}

TColaEnvio::~TColaEnvio() { Detener(); }

uint64_t TColaEnvio::Ahora() const { return FReloj(); }

void TColaEnvio::Arrancar() {
  std::lock_guard<std::mutex> l(FCerrojo);
  // After Detener joins, FHilo is no longer joinable, so Arrancar can start a new thread.
  if (FHilo.joinable()) return;
  FParar = false;
  FHilo = std::thread([this] { Bucle(); });
}

void TColaEnvio::Detener() {
  {
    std::lock_guard<std::mutex> l(FCerrojo);
    FParar = true;
  }
  FHay.notify_all();
  if (FHilo.joinable()) FHilo.join();
  FVacia.notify_all();
}

bool TColaEnvio::Anadir(TMensajeOnline m) {
  const uint64_t ahora = Ahora();
  m.Instante = ahora;
  std::unique_lock<std::mutex> l(FCerrojo);
  if (FCola.size() >= FCapacidad) {
    bool hueco = false;
    // Only the oldest droppable message is removed, one per call, so the queue stays at capacity.
    for (auto it = FCola.begin(); it != FCola.end(); ++it) {
      if (!it->Descartable) continue;
      FCola.erase(it);
      Descartado();
      hueco = true;
      break;
    }
    if (!hueco) {
      if (m.Descartable) {
        Descartado();
        return true;
      }
      // Between capacity and kLimite a reliable message still goes in. FLlenaDesde keeps the time
      // the queue first overflowed; 0 maps to 1 because 0 means not full.
      if (FCola.size() >= kLimite) return false;
      if (FLlenaDesde == 0) FLlenaDesde = ahora > 0 ? ahora : 1;
    }
  }
  FCola.push_back(std::move(m));
  l.unlock();
  FHay.notify_one();
  return true;
}

uint64_t TColaEnvio::LlenaDesde() const {
  std::lock_guard<std::mutex> l(FCerrojo);
  return FLlenaDesde;
}

std::shared_ptr<ISocketTCP> TColaEnvio::SocketActual() const {
  std::lock_guard<std::mutex> l(FCerrojo);
  return FActual;
}

size_t TColaEnvio::Tamano() const {
  std::lock_guard<std::mutex> l(FCerrojo);
  return FCola.size();
}

uint64_t TColaEnvio::Enviados() const {
  std::lock_guard<std::mutex> l(FCerrojo);
  return FEnviados;
}

uint64_t TColaEnvio::Descartados() const {
  std::lock_guard<std::mutex> l(FCerrojo);
  return FDescartados;
}

bool TColaEnvio::EsperarVacia(int ms) {
  std::unique_lock<std::mutex> l(FCerrojo);
  return FVacia.wait_for(l, std::chrono::milliseconds(ms > 0 ? ms : 0),
                         [this] { return (FCola.empty() && !FActual) || !FHilo.joinable() || FParar; }) &&
         FCola.empty() && !FActual;
}

bool TColaEnvio::Tomar(TMensajeOnline& m) {
  std::lock_guard<std::mutex> l(FCerrojo);
  if (FCola.empty()) return false;
  m = std::move(FCola.front());
  FCola.pop_front();
  if (FCola.size() < FCapacidad) FLlenaDesde = 0;
  FActual = m.Socket;
  return true;
}

bool TColaEnvio::EnviarUno(const TMensajeOnline& m) {
  bool enviado = false;
  // Unsigned subtraction: a message queued at 1000 and checked at 1301 is 301 ms old and is
  // dropped.
  if (m.Descartable && Ahora() - m.Instante > kRetrasoMaximo) {
    std::lock_guard<std::mutex> l(FCerrojo);
    Descartado();
  } else if (m.Socket && !m.Texto.empty() && m.Texto.size() <= trama::kLargoMaximo) {
    // The whole frame goes, in as many turns as the peer needs; a broken link
    // or a stop ends it.
    const std::string t = trama::Enmarcar(m.Texto);
    size_t hecho = 0;
    while (hecho < t.size()) {
      const int r = m.Socket->Enviar(t.data() + hecho, static_cast<int>(t.size() - hecho));
      if (r < 0) break;
      hecho += static_cast<size_t>(r);
      // The stop flag is checked between partial writes, so Detener can end a long frame midway.
      if (hecho < t.size()) {
        std::lock_guard<std::mutex> l(FCerrojo);
        if (FParar) break;
      }
    }
    enviado = hecho == t.size();
    if (enviado) {
      std::lock_guard<std::mutex> l(FCerrojo);
      ++FEnviados;
      if (FContadores) ++FContadores->Enviados;
    }
  }
  {
    std::lock_guard<std::mutex> l(FCerrojo);
    // This is cleared on every outcome (dropped, failed or sent), so a finished send does not hold
    // up EsperarVacia.
    FActual.reset();
  }
  FVacia.notify_all();
  return enviado;
}

void TColaEnvio::Descartado() {
  ++FDescartados;
  if (FContadores) ++FContadores->Descartados;
}

void TColaEnvio::Bucle() {
  for (;;) {
    TMensajeOnline m;
    {
      std::unique_lock<std::mutex> l(FCerrojo);
      FHay.wait(l, [this] { return FParar || !FCola.empty(); });
      if (FParar) break;
    }
    if (Tomar(m)) EnviarUno(m);
  }
  FinDeHilo();
}

}  // namespace red
