// The Spanish language file "Lenguajes/Español.lng": the game's own message
// table and window captions, written by the game's own writer, so that the
// texts live in one place (lang/), plus the [Idioma] section the game never
// writes: its character set and its flag.
#include "tools/contenido/Familias.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "lang/Lenguaje.h"
#include "platform/Ini.h"

namespace fs = std::filesystem;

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
        const std::string guardado = c.Defecto;
        ini.WriteString(c.Seccion, c.Clave, guardado.front() == ' ' ? "\"" + guardado + "\"" : guardado);
      }
    }
    if (!ini.UpdateFile()) throw std::runtime_error("cannot write \"" + temporal.string() + "\"");
  }
  leida.Cargar(temporal.string());
  for (const TClaveMensaje& c : ClavesMensajes())
    if (leida(c.Clave) != tabla(c.Clave))
      throw std::runtime_error(std::string("the Spanish language file does not keep the text of ") + c.Clave);
  const std::string bytes = LeerFichero(temporal);
  fs::remove(temporal, ec);
  paquete.Escribir(nombre, bytes);
}
