// Stage archives: any bytes as "Mapas/Bosque.zip". An archive is unpacked
// only inside "_UNZIP/<stage>", with no link, device or file outside it, or
// refused as a whole leaving nothing behind.
#include <sys/stat.h>

#include <filesystem>

#include "engine/VRXMapa.h"
#include "fuzz/Comun.h"
#include "platform/Texto.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
  const std::string mapas = fuzz::Carpeta() + "/Mapas";
  std::error_code ec;
  fs::remove_all(mapas, ec);
  fs::remove_all(fuzz::Carpeta() + "/fuera", ec);
  fuzz::Escribir(mapas + "/Bosque.zip", fuzz::Bytes(datos, n));

  TLimitesZip limites;
  limites.BytesTotales = 64ull << 20;  // the fuzzer's memory, not the game's limit
  const std::string nombre = DescomprimirFase(mapas + "/Bosque.zip", mapas + "/_UNZIP", limites);
  const std::string unzip = mapas + "/_UNZIP";
  if (nombre.empty()) {
    // Refused: nothing half written.
    fuzz::Comprobar(!fs::exists(unzip + "/Bosque", ec), "a refused archive left its folder");
  } else {
    fuzz::Comprobar(nombre == "Bosque", "the stage name is not the archive's name");
    for (auto it = fs::recursive_directory_iterator(unzip, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      const fs::file_status st = it->symlink_status(ec);
      fuzz::Comprobar(fs::is_regular_file(st) || fs::is_directory(st), "an unpacked entry is a link or a device");
      const fs::path relativa = fs::relative(it->path(), unzip, ec);
      fuzz::Comprobar(texto::IgualesSinCaso(relativa.begin()->string(), "Bosque"),
                      "an entry lies outside the stage folder");
    }
  }
  // Nothing ever lands beside "Mapas".
  fuzz::Comprobar(!fs::exists(fuzz::Carpeta() + "/fuera", ec), "an entry was written outside the folder");
  for (const auto& e : fs::directory_iterator(fuzz::Carpeta(), ec))
    fuzz::Comprobar(e.path().filename() == "Mapas", "an entry was written beside the stage folder");
  return 0;
}
