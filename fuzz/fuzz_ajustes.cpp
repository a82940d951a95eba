// Stage settings, one file at a time: the first byte picks the file
// (Config.ini, Info.ini, Graficos.ini, Fondos.ini or Enemigos.ini), the rest
// is its content, and only that file's reader runs. Every reader finishes
// with a status; the counts it keeps stay within what the stage can hold.
#include "fuzz/Fase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
  static fuzz::TFase fase;
  if (n == 0) return 0;
  const std::string contenido = fuzz::Bytes(datos + 1, n - 1);
  TVRXMapa& m = *fase.Mapa;
  switch (datos[0] % 5) {
    case 0:
    case 1: {
      fase.Poner(datos[0] % 5 == 0 ? "Config.ini" : "Info.ini", contenido);
      m.LeerConfig();
      fuzz::Comprobar(m.NumFondos >= 0 && m.NumFondos <= 99, "NumFondos outside 0..99");
      fuzz::Comprobar(m.InfoFondos.size() == static_cast<size_t>(m.NumFondos) + 1, "InfoFondos does not match NumFondos");
      fuzz::Comprobar(m.InfoMusicas.size() == static_cast<size_t>(m.NumMusicas) + 1,
                      "InfoMusicas does not match NumMusicas");
      for (int16_t c : {m.NumFondosRecto, m.NumFondosDerechas, m.NumFondosIzquierda, m.NumFondosHorizonte})
        fuzz::Comprobar(c <= 99, "a layer count above 99");
      break;
    }
    case 2:
    case 3: {
      const bool graficos = datos[0] % 5 == 2;
      fase.Poner(graficos ? "Graficos.ini" : "Fondos.ini", contenido);
      TDXImageList lista;
      if (m.CargarListaImagenes(graficos ? "Graficos" : "Fondos", graficos ? "Graficos.ini" : "Fondos.ini", graficos,
                                lista)) {
        for (int i = 0; i < lista.Count(); ++i) {
          TImagen* img = lista.Items(i);
          fuzz::Comprobar(img->AnchoPatron() >= 1 && img->AltoPatron() >= 1, "a frame smaller than one pixel");
          uint32_t color;
          img->Pixel(img->Width() - 1, img->Height() - 1, color);
        }
      }
      break;
    }
    default:
      fase.Poner("Enemigos.ini", contenido);
      m.LeerEnemigos();
      // Every event kind of the stage can ask for its pictures.
      for (char clase : {'N', 'B', 'M'})
        for (int numero = 0; numero <= 3; ++numero)
          for (char variante : {'A', 'D', 'E'}) m.CargarGraficosEnemigo(clase, numero, variante);
      break;
  }
  return 0;
}
