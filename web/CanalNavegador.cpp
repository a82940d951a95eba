/*
 * Starts the browser program as a child process joined to the game by a Unix socket pair, and
 * moves messages over that socket without ever blocking. Lanzar builds the child's environment and
 * its descriptors, then spawns it. Enviar queues text that Vaciar pushes out as far as the socket
 * takes it. Recibir flushes pending output, then takes one line at a time, reading more only when
 * no whole line is buffered. The destructor hands the pid to a shared list that Recoger reaps,
 * either at once or with a deadline followed by SIGKILL.
 */
#include "web/CanalNavegador.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace {

// Programs whose line is closed and that have not been reaped yet.
std::vector<pid_t>& PorRecoger() {
  // This list is shared by every instance: destructors add to it and only Recoger removes from it.
  static std::vector<pid_t> pids;
  return pids;
}

}  // namespace

std::unique_ptr<TProcesoNavegador> TProcesoNavegador::Lanzar(const std::string& programa,
                                                             const std::vector<std::string>& entorno) {
  // A path that cannot be executed gives null before any socket exists, so nothing has to be
  // undone.
  if (programa.empty() || access(programa.c_str(), X_OK) != 0) return nullptr;
  int par[2];
  // SOCK_CLOEXEC keeps both ends out of any other program the game starts; the child still
  // receives its end, because the descriptors that dup2 creates do not carry close-on-exec.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, par) != 0) return nullptr;

  // The game's environment with the given variables in place of its own.
  std::vector<std::string> variables;
  // Replacement goes by name: with entorno {"GDK_BACKEND=x11"} the game's own GDK_BACKEND entry is
  // skipped and the new one is appended below.
  for (char** e = environ; e && *e; ++e) {
    const std::string v = *e;
    const std::string nombre = v.substr(0, v.find('='));
    bool sustituida = false;
    for (const auto& n : entorno)
      if (n.substr(0, n.find('=')) == nombre) sustituida = true;
    if (!sustituida) variables.push_back(v);
  }
  for (const auto& n : entorno) variables.push_back(n);
  std::vector<char*> envp;
  // envp points into variables, so variables must neither change nor grow until posix_spawn has
  // returned.
  for (auto& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t acciones;
  posix_spawn_file_actions_init(&acciones);
  posix_spawn_file_actions_adddup2(&acciones, par[1], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&acciones, par[1], STDOUT_FILENO);
  // Without the variable the child's error output is discarded; with it, the child keeps the
  // game's error output.
  if (!std::getenv("FRELKIN_WEB_DEPURAR"))
    posix_spawn_file_actions_addopen(&acciones, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // Closes every descriptor above 2 in the child, including both original ends of the pair, so
  // only 0, 1 and 2 survive.
  posix_spawn_file_actions_addclosefrom_np(&acciones, STDERR_FILENO + 1);
  std::string nombre = programa;
  char* argv[] = {nombre.data(), nullptr};
  pid_t pid = -1;
  const int r = posix_spawn(&pid, programa.c_str(), &acciones, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&acciones);
  // The parent must drop the child's end, or a read would never return 0 after the child exits.
  close(par[1]);
  if (r != 0) {
    close(par[0]);
    return nullptr;
  }
  fcntl(par[0], F_SETFL, fcntl(par[0], F_GETFL) | O_NONBLOCK);
  return std::unique_ptr<TProcesoNavegador>(new TProcesoNavegador(pid, par[0]));
}

TProcesoNavegador::~TProcesoNavegador() {
  close(FSocket);
  PorRecoger().push_back(FPid);
  Recoger(0);
}

void TProcesoNavegador::Vaciar() {
  while (!FSalida.empty() && !FFin) {
    // MSG_NOSIGNAL turns a closed peer into an error (EPIPE) instead of SIGPIPE, and the last
    // branch then treats it as the end of the line.
    const ssize_t n = send(FSocket, FSalida.data(), FSalida.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      FSalida.erase(0, static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return;  // the rest goes at the next tick
    } else {
      // Any other failure ends the line for good, and queued output is dropped.
      FFin = true;
      FSalida.clear();
    }
  }
}

void TProcesoNavegador::Enviar(const std::vector<std::string>& campos) {
  if (FFin) return;
  FSalida += navegador::Linea(campos) + "\n";
  Vaciar();
}

void TProcesoNavegador::Leer() {
  // A bounded amount a call, so a talkative program cannot hold up a tick.
  char buffer[4096];
  // 16 reads of 4096 bytes, so at most 64 KiB per call.
  for (int i = 0; i < 16 && !FFin; ++i) {
    const ssize_t n = recv(FSocket, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
      FLector.Anadir(buffer, static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return;
    } else {
      // n == 0 means the program closed its side.
      FFin = true;
    }
  }
}

bool TProcesoNavegador::Recibir(std::vector<std::string>& campos) {
  // Pending output is flushed here too, so queued messages keep moving when the game only reads.
  Vaciar();
  std::string linea;
  if (!FLector.Siguiente(linea)) {
    Leer();
    if (!FLector.Siguiente(linea)) return false;
  }
  campos = navegador::Campos(linea);
  return true;
}

bool TProcesoNavegador::Terminado() {
  Leer();
  if (!FFin) {
    int estado = 0;
    // FPid becomes -1, and Recoger later drops that entry without calling waitpid, so the pid is
    // not waited on twice.
    if (waitpid(FPid, &estado, WNOHANG) == FPid) {
      // Ended: whatever it wrote is still in the socket and is read first.
      FPid = -1;
      Leer();
      FFin = true;
    }
  }
  return FFin;
}

int TProcesoNavegador::Recoger(int msMaximo) {
  auto& pids = PorRecoger();
  auto pasada = [&] {
    for (size_t i = 0; i < pids.size();) {
      int estado = 0;
      // Entries of 0 or below are dropped at once; a reaped pid, or a waitpid error (-1), also
      // removes the entry, and only a result of 0 (still running) keeps it.
      const pid_t r = pids[i] > 0 ? waitpid(pids[i], &estado, WNOHANG) : pids[i];
      if (r == 0) {
        ++i;
      } else {
        pids.erase(pids.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  };
  pasada();
  // With a deadline, the list is polled every 10 ms; whatever remains is killed and waited for, so
  // the function then returns 0.
  if (msMaximo > 0 && !pids.empty()) {
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(msMaximo);
    while (!pids.empty() && std::chrono::steady_clock::now() < fin) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      pasada();
    }
    for (pid_t p : pids) {
      kill(p, SIGKILL);
      waitpid(p, nullptr, 0);
    }
    pids.clear();
  }
  return static_cast<int>(pids.size());
}
