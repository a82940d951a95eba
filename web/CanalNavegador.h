// The game's line to its browser program (web/ProtocoloNavegador.h says what
// travels on it). Nothing here ever waits: the game sends and reads at every
// tick. Tests put a script in the program's place.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "web/ProtocoloNavegador.h"

class ICanalNavegador {
public:
  virtual ~ICanalNavegador() = default;
  // Queues one message; it goes out as soon as the line takes it.
  virtual void Enviar(const std::vector<std::string>& campos) = 0;
  // The next message that has arrived, without waiting; false when none has.
  virtual bool Recibir(std::vector<std::string>& campos) = 0;
  // The other side has gone (its program ended, or never started).
  virtual bool Terminado() = 0;
};

// The browser program as a child process, on a socket pair: its standard
// input and output are the socket, its error output goes nowhere (or to the
// game's when FRELKIN_WEB_DEPURAR is set).
class TProcesoNavegador final : public ICanalNavegador {
public:
  // Starts `programa` (a file-system path) with `entorno` added to the
  // game's environment ("NAME=value"). Null when it cannot be started.
  static std::unique_ptr<TProcesoNavegador> Lanzar(const std::string& programa,
                                                   const std::vector<std::string>& entorno);
  // Closes the line (the program ends when its input does) and leaves the
  // process to Recoger.
  ~TProcesoNavegador() override;

  void Enviar(const std::vector<std::string>& campos) override;
  bool Recibir(std::vector<std::string>& campos) override;
  bool Terminado() override;
  pid_t Pid() const { return FPid; }

  // Reaps programs whose line has been closed: without waiting, or waiting
  // up to `msMaximo` milliseconds for them to end before they are killed
  // (at the game's end). Returns how many are still running.
  static int Recoger(int msMaximo = 0);

private:
  TProcesoNavegador(pid_t pid, int socket) : FPid(pid), FSocket(socket) {}
  void Vaciar();
  void Leer();

  pid_t FPid;
  int FSocket;
  std::string FSalida;
  navegador::TLectorLineas FLector;
  bool FFin = false;
};
