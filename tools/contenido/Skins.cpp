// Skins of the program folder. They are plain ini texts kept under
// content/skins/, copied with Windows line ends (CR LF), the way the game's
// own ini files are written.
#include "tools/contenido/Familias.h"

#include <stdexcept>

namespace {

std::string ConCrLf(const std::string& texto) {
  std::string r;
  r.reserve(texto.size() + texto.size() / 16);
  for (size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    if (c == '\r') continue;
    if (c == '\n') r += '\r';
    r += c;
  }
  if (!r.empty() && r.back() != '\n') r += "\r\n";
  return r;
}

}  // namespace

void GenerarSkins(TPaquete& paquete) {
  // The two endings: after the first half of the game, and after the last stage.
  for (const char* nombre : {"Final1.skn", "Final2.skn"}) {
    const std::string texto = paquete.LeerFuente(std::string("skins/") + nombre);
    if (texto.find("[config]") == std::string::npos)
      throw std::runtime_error(std::string("content/skins/") + nombre + " has no [config] section");
    paquete.Escribir(nombre, ConCrLf(texto));
  }
  // The title menu, named by the settings ([Configuracion] Skin, "Default").
  const std::string menu = paquete.LeerFuente("skins/Default.ini");
  if (menu.find("[menu]") == std::string::npos) throw std::runtime_error("content/skins/Default.ini has no [menu] section");
  paquete.Escribir("Skins/Default.ini", ConCrLf(menu));
}
