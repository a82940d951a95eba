/*
 * Checks web addresses and opens valid ones by spawning xdg-open with the address as its single
 * argument, after converting it from Windows-1252 to UTF-8.
 */
#include "platform/Navegador.h"

#include <spawn.h>
#include <sys/wait.h>

#include "platform/Texto.h"

extern char** environ;

bool DireccionWebValida(const std::string& direccion) {
  if (direccion.empty() || direccion.size() > 2048) return false;
  for (unsigned char c : direccion)
    if (c <= 32 || c == 127) return false;
  std::string inicio = texto::MinusculasAscii(direccion.substr(0, 8));
  return inicio.rfind("http://", 0) == 0 || inicio.rfind("https://", 0) == 0;
}

bool AbrirDireccion(const std::string& direccion) {
  if (!DireccionWebValida(direccion)) return false;
  std::string utf8 = texto::Cp1252AUtf8(direccion);
  const char* argv[] = {"xdg-open", utf8.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return false;
  // xdg-open hands the address over and ends; do not leave a zombie behind.
  int estado = 0;
  waitpid(pid, &estado, 0);
  // A signal, or a nonzero exit status from xdg-open, counts as failure.
  return WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}
