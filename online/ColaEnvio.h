// A send queue and the thread that drains it: TCP messages wait here so the
// game's tick never waits for a slow peer.
//
// - The queue is bounded. When it is full, the oldest droppable message (one
//   that could have gone by UDP) makes room; a new droppable message finds
//   no room when nothing else may go. A reliable message is always taken, up
//   to a hard limit; past it the queue refuses, and the link is given up.
// - A droppable message more than 300 ms old when its turn comes is not sent.
// - LlenaDesde tells since when the queue has been full of messages it may
//   not drop: the session gives that peer up after 5 s.
// - Detener stops the thread (stop flag, condition variable, join). Closing a
//   socket makes a send on it return at once, so a stop never waits for a
//   peer that reads nothing.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "online/Transporte.h"

namespace red {

// Counts kept across every queue of a session (read from any thread).
struct TContadores {
  std::atomic<uint64_t> Enviados{0};
  std::atomic<uint64_t> Descartados{0};
};

struct TMensajeOnline {
  std::shared_ptr<ISocketTCP> Socket;
  std::string Texto;
  bool Descartable = false;  // could have gone by UDP: may be dropped when late
  uint64_t Instante = 0;     // ms on the queue's clock when it was queued
};

class TColaEnvio {
public:
  using TReloj = std::function<uint64_t()>;
  static constexpr size_t kCapacidad = 1024;
  static constexpr size_t kLimite = 4 * kCapacidad;
  static constexpr uint64_t kRetrasoMaximo = 300;

  // The clock is milliseconds on any monotonic scale; by default the real one.
  explicit TColaEnvio(TReloj reloj = {}, size_t capacidad = kCapacidad,
                      std::shared_ptr<TContadores> contadores = nullptr);
  ~TColaEnvio();
  TColaEnvio(const TColaEnvio&) = delete;
  TColaEnvio& operator=(const TColaEnvio&) = delete;

  // Starts the sender thread (once).
  void Arrancar();
  // Stops and joins the thread; what is still queued stays queued.
  void Detener();

  // Queues a message (stamped now). False when the hard limit is passed.
  bool Anadir(TMensajeOnline m);
  // Since when the queue has been full of messages it may not drop; 0: it is not.
  uint64_t LlenaDesde() const;
  // The socket the thread is sending on at the moment (none when idle).
  std::shared_ptr<ISocketTCP> SocketActual() const;
  // Waits until everything queued has gone, at most `ms` real milliseconds.
  bool EsperarVacia(int ms);
  size_t Tamano() const;
  uint64_t Enviados() const;
  uint64_t Descartados() const;
  uint64_t Ahora() const;

  // What the thread does with one message: false when it was dropped as late
  // or could not be sent. Public for tests that drain a queue by hand.
  bool Tomar(TMensajeOnline& m);
  bool EnviarUno(const TMensajeOnline& m);

private:
  void Bucle();
  void Descartado();  // under the lock

  TReloj FReloj;
  size_t FCapacidad;
  mutable std::mutex FCerrojo;
  std::condition_variable FHay;
  std::condition_variable FVacia;
  std::deque<TMensajeOnline> FCola;
  std::shared_ptr<ISocketTCP> FActual;
  bool FParar = false;
  uint64_t FLlenaDesde = 0;
  uint64_t FEnviados = 0;
  uint64_t FDescartados = 0;
  std::shared_ptr<TContadores> FContadores;
  std::thread FHilo;
};

}  // namespace red
