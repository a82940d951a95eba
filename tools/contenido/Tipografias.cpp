// TrueType fonts of the "Fonts" folder, registered by the game at start: the
// DejaVu faces Debian ships in fonts-dejavu-core, and the rounded display face
// of the captions over the game and the stage-clear panel, Comfortaa Bold from
// fonts-comfortaa.
#include "tools/contenido/Familias.h"

#include <stdexcept>

void CopiarTipografias(TPaquete& paquete) {
  static const char* const tipos[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf",
                                      "DejaVuSansMono-Bold.ttf"};
  for (const char* nombre : tipos) {
    const std::filesystem::path origen = std::filesystem::path(lienzo::CarpetaDejaVu()) / nombre;
    if (!std::filesystem::is_regular_file(origen))
      throw std::runtime_error("\"" + origen.string() + "\" is missing: install the Debian package fonts-dejavu-core");
    paquete.Escribir(std::string("Fonts/") + nombre, LeerFichero(origen));
  }
  const std::filesystem::path comfortaa = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
  if (!std::filesystem::is_regular_file(comfortaa))
    throw std::runtime_error("\"" + comfortaa.string() + "\" is missing: install the Debian package fonts-comfortaa");
  paquete.Escribir("Fonts/Comfortaa-Bold.ttf", LeerFichero(comfortaa));
}
