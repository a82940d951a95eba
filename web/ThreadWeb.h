// The game's web requests run off the main thread, one at a time per slot.
//
// A TRanuraWeb is a request slot with its own worker thread: requests handed
// to it run in the order they came, each to its end (reply or failure) before
// the next starts. The main thread only hands requests over and looks at
// their state; it never waits on the network. A request and its reply live in
// a TThreadWeb shared between the slot and whoever asked, so a reply that
// arrives after the asker has gone touches nothing that was freed.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "web/PeticionWeb.h"

namespace web {

// One request: the address, the time it may take in all, and once it has run
// the reply (empty when it failed).
class TThreadWeb {
public:
  TThreadWeb(int tiempoEspera, std::string url) : FTiempoEspera(tiempoEspera), FURL(std::move(url)) {}

  const int FTiempoEspera;  // ms
  const std::string FURL;

  // The request has run; Respuesta may be read.
  bool Terminado() const { return FTerminado.load(std::memory_order_acquire); }
  const std::string& Respuesta() const { return FRespuesta; }

  // Runs the request (on the slot's worker thread) and publishes the reply.
  void Execute(IPeticionWeb& peticion, const std::atomic<bool>& cancelar);
  // Ends it with the empty reply without running it.
  void Abandonar();

private:
  std::string FRespuesta;
  std::atomic<bool> FTerminado{false};
};

class TRanuraWeb {
public:
  explicit TRanuraWeb(std::shared_ptr<IPeticionWeb> peticion) : FPeticion(std::move(peticion)) {}
  // Cerrar with a short grace (see below).
  ~TRanuraWeb();
  TRanuraWeb(const TRanuraWeb&) = delete;
  TRanuraWeb& operator=(const TRanuraWeb&) = delete;

  // Queues a request; returns at once. After Cerrar the request is not run
  // and ends with the empty reply.
  std::shared_ptr<const TThreadWeb> Lanzar(const std::string& url, int tiempoEspera);
  // A request waits or runs.
  bool Ocupada() const;

  // Ends the worker thread. Requests already handed over get up to
  // `graciaMs` in all to finish (a removal sent as the program closes still
  // reaches the server); then the running one is cut short and the waiting
  // ones are dropped, each ending with the empty reply. Runs once.
  void Cerrar(int graciaMs);

  static constexpr int kGraciaCierre = 2000;

private:
  void Trabajar();

  std::shared_ptr<IPeticionWeb> FPeticion;
  mutable std::mutex FCerrojo;
  std::condition_variable FAviso;       // a request came, or the slot closes
  std::condition_variable FVacia;       // the slot has nothing left to do
  std::deque<std::shared_ptr<TThreadWeb>> FCola;
  bool FEnCurso = false;
  bool FCerrada = false;
  bool FParar = false;
  std::atomic<bool> FCancelar{false};
  std::thread FHilo;
};

}  // namespace web
