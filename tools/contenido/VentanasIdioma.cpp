// The Spanish language file "Lenguajes/Español.lng": the game's own message
// table and window captions, written by the game's own writer, so that the
// texts live in one place (lang/), plus the [Idioma] section the game never
// writes: its character set and its flag.
#include "tools/contenido/Familias.h"

#include <filesystem>
#include <map>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "lang/Lenguaje.h"
#include "platform/Ini.h"

namespace fs = std::filesystem;

namespace {

// A stored text for an ini line: one that starts with a blank goes in quotes,
// which reading removes (an ini value is trimmed).
std::string ValorIni(const std::string& guardado) {
  return !guardado.empty() && guardado.front() == ' ' ? "\"" + guardado + "\"" : guardado;
}

// The placeholders of a text ("%d", "%d1", "%d2" ...), each with its count.
std::map<std::string, int> Marcadores(const std::string& texto) {
  std::map<std::string, int> r;
  static const std::regex marca("%d[0-9]*");
  for (auto it = std::sregex_iterator(texto.begin(), texto.end(), marca); it != std::sregex_iterator(); ++it)
    ++r[it->str()];
  return r;
}

}  // namespace

void GenerarIdiomaEspanol(TPaquete& paquete) {
  // The file name is Windows-1252 "Español" inside the game and UTF-8 on disk.
  const std::string nombre = "Lenguajes/Espa\xC3\xB1ol.lng";
  const fs::path temporal = paquete.Salida() / ("Lenguajes/.idioma" + std::to_string(::getpid()) + ".tmp");
  fs::create_directories(temporal.parent_path());
  std::error_code ec;
  fs::remove(temporal, ec);
  {
    TIniFile ini(temporal.string());
    {
      TIniFile::Lote lote(ini);
      ini.WriteString("Idioma", "CharSet", "ANSI_CHARSET");
      ini.WriteString("Idioma", "Bandera", "es");
    }
    if (!ini.UpdateFile()) throw std::runtime_error("cannot write \"" + temporal.string() + "\"");
  }
  // Every window caption at its design text. The lobby title is read as "l0"
  // by hand-made translations and written as "l10" by the game: both are here.
  std::vector<TTablaMensajes::TSeccionGuardada> ventanas;
  for (const TSeccionVentana& s : SeccionesVentanas()) {
    TTablaMensajes::TSeccionGuardada g;
    g.Seccion = s.Seccion;
    for (const TCaptionVentana& c : s.Captions) {
      g.Textos.emplace_back(c.Clave, c.Disenyo);
      if (std::string(c.Clave) != c.ClaveLectura) g.Textos.emplace_back(c.ClaveLectura, c.Disenyo);
    }
    ventanas.push_back(std::move(g));
  }
  const TTablaMensajes tabla;  // the built-in Spanish texts
  if (!tabla.Guardar(temporal.string(), ventanas)) throw std::runtime_error("cannot write \"" + temporal.string() + "\"");
  // A few texts do not come back the same from an ini line as the game writes
  // it: a blank in front (an ini value is trimmed), a blank or an empty line
  // after a line break (the writer trims each line). Those keep their
  // built-in stored form, in quotes when it begins with a blank, so that the
  // shipped file shows exactly the built-in texts.
  TTablaMensajes leida;
  leida.Cargar(temporal.string());
  {
    TIniFile ini(temporal.string());
    {
      TIniFile::Lote lote(ini);
      for (const TClaveMensaje& c : ClavesMensajes()) {
        if (leida(c.Clave) == tabla(c.Clave)) continue;
        ini.WriteString(c.Seccion, c.Clave, ValorIni(c.Defecto));
      }
      for (const TClaveTexto& c : ClavesTextos()) ini.WriteString(kSeccionTextos, c.Clave, ValorIni(c.Defecto));
    }
    if (!ini.UpdateFile()) throw std::runtime_error("cannot write \"" + temporal.string() + "\"");
  }
  leida.Cargar(temporal.string());
  for (const TClaveMensaje& c : ClavesMensajes())
    if (leida(c.Clave) != tabla(c.Clave))
      throw std::runtime_error(std::string("the Spanish language file does not keep the text of ") + c.Clave);
  for (const TClaveTexto& c : ClavesTextos())
    if (leida(c.Clave) != tabla(c.Clave))
      throw std::runtime_error(std::string("the Spanish language file does not keep the text of ") + c.Clave);
  const std::string bytes = LeerFichero(temporal);
  fs::remove(temporal, ec);
  paquete.Escribir(nombre, bytes);
}

void CopiarIdiomaIngles(TPaquete& paquete) {
  const std::string relativa = "lenguajes/English.lng";
  const std::string bytes = paquete.LeerFuente(relativa);
  const fs::path temporal = paquete.Salida() / ("Lenguajes/.ingles" + std::to_string(::getpid()) + ".tmp");
  fs::create_directories(temporal.parent_path());
  std::error_code ec;
  fs::remove(temporal, ec);
  EscribirFicheroAtomico(temporal, bytes);
  std::vector<std::string> faltan;
  {
    TIniFile ini(temporal.string());
    // Every key the game reads, with a stored text that ends in the extra
    // character and holds the same placeholders as the built-in text.
    auto comprobar = [&](const std::string& seccion, const std::string& clave, const std::string& defecto) {
      if (!ini.ValueExists(seccion, clave)) {
        faltan.push_back("[" + seccion + "] " + clave + " is missing");
        return;
      }
      const std::string valor = ini.ReadString(seccion, clave, "");
      if (valor.empty() || valor.back() != '@') faltan.push_back("[" + seccion + "] " + clave + " does not end in @");
      if (Marcadores(valor) != Marcadores(defecto))
        faltan.push_back("[" + seccion + "] " + clave + " has other placeholders than the Spanish text");
    };
    for (const char* clave : {"CharSet", "Bandera"})
      if (!ini.ValueExists("Idioma", clave)) faltan.push_back(std::string("[Idioma] ") + clave + " is missing");
    for (const TClaveMensaje& c : ClavesMensajes()) comprobar(c.Seccion, c.Clave, c.Defecto);
    for (const TSeccionVentana& s : SeccionesVentanas())
      for (const TCaptionVentana& c : s.Captions) {
        comprobar(s.Seccion, c.Clave, std::string(c.Disenyo) + "@");
        if (std::string(c.Clave) != c.ClaveLectura) comprobar(s.Seccion, c.ClaveLectura, std::string(c.Disenyo) + "@");
      }
    for (const TClaveTexto& c : ClavesTextos()) comprobar(kSeccionTextos, c.Clave, c.Defecto);
  }
  fs::remove(temporal, ec);
  if (!faltan.empty()) {
    std::string todo;
    for (const auto& f : faltan) todo += "\n  " + f;
    throw std::runtime_error("content/" + relativa + " is not complete:" + todo);
  }
  paquete.Escribir("Lenguajes/English.lng", bytes);
}
