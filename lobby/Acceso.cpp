/*
 * Tests whether a numeric address and port accept a TCP connection within a time limit. The
 * address is parsed without any lookup, a non-blocking socket starts the connection, and poll
 * waits for it to become writable until the deadline. The socket is closed and the address list
 * freed on every path that opened them.
 */
#include "lobby/Acceso.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace lobby {

bool PuertoAlcanzable(const std::string& ip, int puerto, int milisegundos) {
  if (puerto < 1 || puerto > 65535 || ip.empty()) return false;
  addrinfo pista{};
  pista.ai_family = AF_UNSPEC;
  pista.ai_socktype = SOCK_STREAM;
  pista.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
  addrinfo* direcciones = nullptr;
  // Only the first address returned is tried.
  if (getaddrinfo(ip.c_str(), std::to_string(puerto).c_str(), &pista, &direcciones) != 0 || !direcciones)
    return false;
  bool alcanzado = false;
  const int s = socket(direcciones->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (s >= 0) {
    int r = connect(s, direcciones->ai_addr, direcciones->ai_addrlen);
    if (r == 0) {
      alcanzado = true;
    } else if (errno == EINPROGRESS) {
      // The deadline is fixed once, so a poll interrupted by a signal waits only for the time
      // left: with 500 ms and an interruption at 300 ms, the next poll waits about 200.
      const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(milisegundos);
      for (;;) {
        const auto resto = std::chrono::duration_cast<std::chrono::milliseconds>(
                               limite - std::chrono::steady_clock::now())
                               .count();
        // A limit of zero or less gives up without waiting and reports unreachable.
        if (resto <= 0) break;
        pollfd p{s, POLLOUT, 0};
        r = poll(&p, 1, static_cast<int>(resto));
        if (r < 0 && errno == EINTR) continue;
        if (r > 0) {
          int error = 0;
          socklen_t largo = sizeof error;
          // Writability also signals a failed connect; SO_ERROR tells success from refusal.
          alcanzado = getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &largo) == 0 && error == 0;
        }
        break;
      }
    }
    close(s);
  }
  freeaddrinfo(direcciones);
  return alcanzado;
}

}  // namespace lobby
