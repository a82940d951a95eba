/*
 * Program entry point. It takes the executable's folder and reads the network start options from
 * the command-line arguments. A bad option prints the error and the usage to stderr and exits with
 * 2; otherwise it runs the program on an SDL clock.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Rutas.h"
#include "shell/Programa.h"

// frelkin-zorurazer-online [--crear [PORT]] [--unirse HOST[:PORT]]
int main(int argc, char** argv) {
  TEntornoJuego entorno;
  entorno.Carpeta = rutas::CarpetaEjecutable();
  std::string error;
  if (!LeerArranqueRed(std::vector<std::string>(argv + 1, argv + argc), entorno.ArranqueRed, error)) {
    std::fprintf(stderr, "frelkin-zorurazer-online: %s\nUsage: frelkin-zorurazer-online [--crear [PORT]] "
                         "[--unirse HOST[:PORT]]\n", error.c_str());
    return 2;
  }
  TRelojSDL reloj;
  return EjecutarPrograma(entorno, reloj);
}
