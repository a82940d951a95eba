// Language files: any bytes load into the message table, and a table saved
// and loaded again gives the texts the stored form keeps: the blanks around
// a line break are not kept, and neither are the blanks a text begins with
// (ini values are trimmed).
#include "fuzz/Comun.h"
#include "lang/Lenguaje.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
  const std::string ruta = fuzz::Carpeta() + "/idioma.lng";
  fuzz::Escribir(ruta, fuzz::Bytes(datos, n));
  TTablaMensajes tabla;
  tabla.Cargar(ruta);

  const std::string copia = fuzz::Carpeta() + "/copia.lng";
  std::remove(copia.c_str());
  fuzz::Comprobar(tabla.Guardar(copia, {}), "a language file cannot be written");
  TTablaMensajes otra;
  otra.Cargar(copia);
  for (const TClaveMensaje& c : ClavesMensajes()) {
    const std::string& t = tabla(c.Clave);
    if (!t.empty() && static_cast<unsigned char>(t[0]) <= ' ') continue;
    const std::string esperado = DecodificarTexto(CodificarTexto(t));
    if (otra(c.Clave) != esperado) {
      std::fprintf(stderr, "%s: \"%s\" read back as \"%s\"\n", c.Clave, esperado.c_str(), otra(c.Clave).c_str());
      fuzz::Fallo("a text saved and read again differs");
    }
  }
  return 0;
}
