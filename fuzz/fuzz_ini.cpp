// Ini files (settings, profiles, language files, every stage file): any bytes
// read without failing, and the writer's promises hold on them. Writing back a
// value a key already holds changes no byte (stage files are digested byte by
// byte), and writing a new value changes only that key.
#include <string>
#include <utility>
#include <vector>

#include "fuzz/Comun.h"
#include "platform/Ini.h"
#include "platform/Texto.h"

namespace {

// Names and values the writer stores as they are: on one line, no blanks at
// the ends, not enclosed in quotes (the reader would remove them).
bool Sencillo(const std::string& t) {
  if (t.find_first_of("\r\n") != std::string::npos || texto::Recortar(t) != t) return false;
  return !(t.size() >= 2 && (t[0] == '"' || t[0] == '\'') && t.back() == t[0]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
  const std::string bytes = fuzz::Bytes(datos, n);
  const std::string ruta = fuzz::Carpeta() + "/prueba.ini";
  fuzz::Escribir(ruta, bytes);

  TIniFile ini(ruta);
  std::vector<std::pair<std::string, std::string>> claves;  // (section, key) the writer can address
  for (const std::string& s : ini.ReadSections()) {
    ini.SectionExists(s);
    for (const std::string& k : ini.ReadSection(s)) {
      const std::string v = ini.ReadString(s, k, "");
      ini.ReadInteger(s, k, 0);
      ini.ReadBool(s, k, false);
      ini.ReadFloat(s, k, 0);
      ini.ReadDateTime(s, k, 0);
      fuzz::Comprobar(ini.ValueExists(s, k), "a listed key does not exist");
      if (claves.size() < 64 && Sencillo(s) && Sencillo(k) && !s.empty() && !k.empty()) claves.emplace_back(s, k);
    }
  }

  // The same values again: not one byte may change. (A value in quotes reads
  // without them, and writing that form back is a change: such files are
  // left out of this check.)
  if (bytes.find_first_of("\"'") == std::string::npos) {
    {
      TIniFile::Lote lote(ini);
      for (const auto& [s, k] : claves) {
        const std::string v = ini.ReadString(s, k, "");
        if (Sencillo(v)) ini.WriteString(s, k, v);
      }
    }
    fuzz::Comprobar(ini.UpdateFile(), "writing unchanged values failed");
    fuzz::Comprobar(fuzz::Leer(ruta) == bytes, "writing unchanged values changed the file");
  }

  // A new value for the first key: read back as written, every other key
  // keeps its value.
  if (!claves.empty()) {
    std::vector<std::string> antes;
    for (const auto& [s, k] : claves) antes.push_back(ini.ReadString(s, k, ""));
    const auto& [s0, k0] = claves.front();
    fuzz::Comprobar(ini.WriteString(s0, k0, "nuevo valor 123"), "a write failed");
    fuzz::Comprobar(ini.ReadString(s0, k0, "") == "nuevo valor 123", "a written value does not read back");
    const std::string escrito = fuzz::Leer(ruta);
    fuzz::Comprobar(ini.WriteString(s0, k0, "nuevo valor 123") && fuzz::Leer(ruta) == escrito,
                    "writing the value just written changed the file");
    for (size_t i = 1; i < claves.size(); ++i) {
      const auto& [s, k] = claves[i];
      if (texto::IgualesSinCaso(s, s0) && texto::IgualesSinCaso(k, k0)) continue;
      fuzz::Comprobar(ini.ReadString(s, k, "") == antes[i], "a write changed another key");
    }
  }
  // New sections and keys, a deleted key and an erased section.
  ini.WriteInteger("Fuzz", "Numero", 42);
  fuzz::Comprobar(ini.ReadInteger("Fuzz", "Numero", 0) == 42, "a new key does not read back");
  ini.DeleteKey("Fuzz", "Numero");
  fuzz::Comprobar(!ini.ValueExists("Fuzz", "Numero"), "a deleted key is still there");
  if (!claves.empty()) {
    ini.EraseSection(claves.back().first);
    fuzz::Comprobar(!ini.SectionExists(claves.back().first), "an erased section is still there");
  }
  return 0;
}
