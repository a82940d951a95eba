// frelkin-contenido: writes the game's content pack into the program folder.
//
//   frelkin-contenido --salida <program folder> --fuentes <repo>/content
//                     [--hoja <contact sheet.png>] [--escala <zoom of the sheet>]
//
// Everything is drawn by this program from the committed sources, the same
// bytes on every run.
#include "tools/contenido/Familias.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace fs = std::filesystem;

namespace {

void Uso() {
  std::fprintf(stderr,
               "usage: frelkin-contenido --salida <program folder> --fuentes <content folder>\n"
               "                         [--hoja <contact sheet.png>] [--escala <1..8>]\n");
}

}  // namespace

int main(int argc, char** argv) {
  fs::path salida, fuentes, hoja;
  int escala = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto valor = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "frelkin-contenido: %s needs a value\n", a.c_str());
        Uso();
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--salida") salida = valor();
    else if (a == "--fuentes") fuentes = valor();
    else if (a == "--hoja") hoja = valor();
    else if (a == "--escala") escala = std::atoi(valor().c_str());
    else if (a == "--help" || a == "-h") {
      Uso();
      return 0;
    } else {
      std::fprintf(stderr, "frelkin-contenido: unknown argument \"%s\"\n", a.c_str());
      Uso();
      return 2;
    }
  }
  if (salida.empty() || fuentes.empty()) {
    Uso();
    return 2;
  }
  try {
    if (!fs::is_directory(fuentes)) throw std::runtime_error("the content sources folder \"" + fuentes.string() + "\" does not exist");
    TPaquete paquete(salida, fuentes);

    CopiarTipografias(paquete);
    GenerarFuentes(paquete);
    GenerarPantallas(paquete);
    GenerarSkins(paquete);

    paquete.Escribir("Graficos/graficos.dxg", dxg::Escribir(paquete.Graficos()));
    if (!hoja.empty()) DibujarHojaDeContactos(salida, hoja, escala);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "frelkin-contenido: %s\n", e.what());
    return 1;
  }
  return 0;
}
