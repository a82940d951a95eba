// TrueType fonts of the "Fonts" folder: the DejaVu faces Debian ships in
// fonts-dejavu-core, registered by the game at start.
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
}
