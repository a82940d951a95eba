/*
 * Runs web requests on one worker thread per slot. Lanzar queues a shared TThreadWeb and starts
 * the worker on first use. Trabajar runs the queued requests in order, outside the lock. Cerrar
 * waits out a grace period, then cancels and joins. Terminado is set only after the reply is
 * stored.
 */
#include "web/ThreadWeb.h"

#include <chrono>

namespace web {

void TThreadWeb::Execute(IPeticionWeb& peticion, const std::atomic<bool>& cancelar) {
  try {
    FRespuesta = peticion.Obtener(FURL, FTiempoEspera, cancelar);
  } catch (...) {
    FRespuesta.clear();  // a failure of any kind is the empty reply
  }
  // A reply longer than kRespuestaMaxima counts as a failure: the asker sees the empty reply.
  if (FRespuesta.size() > kRespuestaMaxima) FRespuesta.clear();
  // The release store pairs with the acquire load in Terminado, so a reader that sees true also
  // sees FRespuesta complete.
  FTerminado.store(true, std::memory_order_release);
}

void TThreadWeb::Abandonar() {
  FRespuesta.clear();
  FTerminado.store(true, std::memory_order_release);
}

TRanuraWeb::~TRanuraWeb() { Cerrar(kGraciaCierre); }

std::shared_ptr<const TThreadWeb> TRanuraWeb::Lanzar(const std::string& url, int tiempoEspera) {
  auto hilo = std::make_shared<TThreadWeb>(tiempoEspera, url);
  {
    std::lock_guard<std::mutex> l(FCerrojo);
    if (!FCerrada && FPeticion) {
      FCola.push_back(hilo);
      if (!FHilo.joinable()) FHilo = std::thread(&TRanuraWeb::Trabajar, this);
      FAviso.notify_one();
      return hilo;
    }
  }
  // A closed slot, or one without a requester, still returns a finished request, so a caller
  // polling Terminado never waits forever.
  hilo->Abandonar();
  return hilo;
}

bool TRanuraWeb::Ocupada() const {
  std::lock_guard<std::mutex> l(FCerrojo);
  return FEnCurso || !FCola.empty();
}

void TRanuraWeb::Cerrar(int graciaMs) {
  std::unique_lock<std::mutex> l(FCerrojo);
  if (FCerrada) return;
  FCerrada = true;
  FVacia.wait_for(l, std::chrono::milliseconds(std::max(graciaMs, 0)),
                  [this] { return !FEnCurso && FCola.empty(); });
  // Set only after the grace, so a request that is running is cut short only when it outlives it.
  FCancelar = true;
  FParar = true;
  for (auto& h : FCola) h->Abandonar();
  FCola.clear();
  FAviso.notify_all();
  l.unlock();
  if (FHilo.joinable()) FHilo.join();
}

void TRanuraWeb::Trabajar() {
  std::unique_lock<std::mutex> l(FCerrojo);
  for (;;) {
    FAviso.wait(l, [this] { return FParar || !FCola.empty(); });
    if (FParar) return;
    std::shared_ptr<TThreadWeb> hilo = FCola.front();
    FCola.pop_front();
    FEnCurso = true;
    // The lock is released while the network is used, so Lanzar, Ocupada and Cerrar on the main
    // thread never wait on it.
    l.unlock();
    hilo->Execute(*FPeticion, FCancelar);
    l.lock();
    FEnCurso = false;
    if (FCola.empty()) FVacia.notify_all();
  }
}

}  // namespace web
