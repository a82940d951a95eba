// Skin files: any bytes load as a skin (pictures, sounds, musics, texts,
// keyframes), and the skin plays for a few seconds of its clock, drawing its
// frames and texts, without failing.
#include <memory>

#include "fuzz/Comun.h"
#include "platform/Imagenes.h"
#include "platform/Superficie.h"
#include "skin/VRXSkin.h"
#include "tests/FasesPrueba.h"

namespace {

struct TEntorno {
  TEntorno() {
    fuzz::IniciarSdl();
    // A picture a skin can name, and a language file for its labels.
    fases::GuardarPng(fuzz::Carpeta() + "/Skins/a.png", 64, 32, 0x3366CC);
    fuzz::Escribir(fuzz::Carpeta() + "/Lenguajes/idioma.lng", "[Mensajes]\r\nm63=JUGAR@\r\n");
    Skin = std::make_unique<TVRXSkin>(fuzz::Carpeta(), fuzz::Carpeta() + "/Lenguajes/idioma.lng", nullptr, nullptr,
                                      Imagenes, Superficie);
  }
  TDXImageList Imagenes;
  TDXDraw Superficie{TModoSuperficie::Nula};
  std::unique_ptr<TVRXSkin> Skin;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
  static TEntorno entorno;
  fuzz::Escribir(fuzz::Carpeta() + "/Skins/fuzz.ini", fuzz::Bytes(datos, n));
  TVRXSkin& skin = *entorno.Skin;
  skin.CargarSkin(1, "Skins\\fuzz.ini");
  skin.ReiniciarReloj();
  for (int paso = 0; paso < 40; ++paso) {
    skin.DibujarSkin(0, 97);
    skin.DibujarTextos(0, paso % 6);
    skin.TextosADibujar(0, paso % 6);
  }
  skin.SaltarIntro();
  skin.DibujarSkin(0, 15);
  return 0;
}
