// frelkin-contenido: writes the game's content pack into the program folder.
//
//   frelkin-contenido --salida <program folder> --fuentes <repo>/content
//                     [--hoja <contact sheet.png>] [--escala <zoom of the sheet>]
//                     [--informe-sonido] [--espectros <spectrograms.png>]
//                     [--solo-fases]
//
// --solo-fases writes only the stage packages, into a program folder that
// already holds the rest of the pack (the stages copy its music and read its
// enemy definitions): quick turns while writing a stage.
// --informe-sonido prints the length, peak and loudness of every sound and
// music file; --espectros draws a spectrogram strip of each of them.
//
// Everything is drawn by this program from the committed sources, the same
// bytes on every run.
#include "tools/contenido/Familias.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

void Uso() {
  std::fprintf(stderr,
               "usage: frelkin-contenido --salida <program folder> --fuentes <content folder>\n"
               "                         [--hoja <contact sheet.png>] [--escala <1..8>]\n"
               "                         [--informe-sonido] [--espectros <spectrograms.png>]\n"
               "                         [--solo-fases]\n");
}

void InformeSonido(const std::vector<TMedidaAudio>& medidas) {
  size_t bytes = 0;
  std::printf("%-34s %8s %6s %7s %9s\n", "file", "seconds", "peak", "rms dB", "bytes");
  for (const TMedidaAudio& m : medidas) {
    const char* aviso = m.pico >= 0.95 ? "  CLIPS" : m.rms < 0.01 ? "  SILENT" : "";
    std::printf("%-34s %8.2f %6.3f %7.1f %9zu%s\n", m.fichero.c_str(), m.segundos, m.pico,
                20 * std::log10(m.rms + 1e-9), m.bytes, aviso);
    bytes += m.bytes;
  }
  std::printf("%zu files, %.2f MB\n", medidas.size(), static_cast<double>(bytes) / (1024.0 * 1024.0));
}

}  // namespace

int main(int argc, char** argv) {
  fs::path salida, fuentes, hoja, espectros;
  int escala = 1;
  bool informeSonido = false, soloFases = false;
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
    else if (a == "--informe-sonido") informeSonido = true;
    else if (a == "--solo-fases") soloFases = true;
    else if (a == "--espectros") espectros = valor();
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
    if (soloFases) {
      if (!fs::is_directory(salida / "Musica") || !fs::is_regular_file(salida / "Enemigos" / "Enemigos.ini"))
        throw std::runtime_error("--solo-fases needs a program folder with the rest of the pack (Musica, Enemigos)");
      GenerarFases(paquete);
      return 0;
    }

    CopiarTipografias(paquete);
    GenerarFuentes(paquete);
    GenerarPantallas(paquete);
    GenerarSkins(paquete);
    GenerarJugadores(paquete);
    GenerarEnemigos(paquete);
    GenerarTienda(paquete);
    GenerarOSD(paquete);
    GenerarVentanas(paquete);
    std::vector<TMedidaAudio> medidas;
    const bool medir = informeSonido || !espectros.empty();
    GenerarSonidos(paquete, medir ? &medidas : nullptr, !espectros.empty());
    GenerarMusica(paquete, medir ? &medidas : nullptr, !espectros.empty());

    paquete.Escribir("Graficos/graficos.dxg", dxg::Escribir(paquete.Graficos()));
    GenerarFases(paquete);
    if (!hoja.empty()) DibujarHojaDeContactos(salida, hoja, escala);
    if (informeSonido) InformeSonido(medidas);
    if (!espectros.empty()) DibujarEspectrogramas(medidas, espectros);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "frelkin-contenido: %s\n", e.what());
    return 1;
  }
  return 0;
}
