#include "platform/Rutas.h"
#include "shell/Programa.h"

int main() {
  TEntornoJuego entorno;
  entorno.Carpeta = rutas::CarpetaEjecutable();
  TRelojSDL reloj;
  return EjecutarPrograma(entorno, reloj);
}
