// The message table, language files and the captions of the windows whose
// texts live in language files.
#include "lang/Lenguaje.h"

#include <cstring>
#include <map>

#include "platform/Ini.h"
#include "platform/Texto.h"

namespace {

// Each replacement keeps what comes before the separator as it is and takes at
// most 1000 characters of what follows, trimmed at both ends: blanks in front
// of a line break survive, blanks (and a line feed) after it do not.
std::string ReemplazarSeparadores(std::string s, char buscar, char por) {
  // Each pass finds the first separator still left, since every earlier one has already been
  // replaced, and rebuilds the string around it; for example "a \r\n b" with '\r' becoming '|'
  // gives "a |b", because the trim removes the line feed and the blank after it.
  size_t p;
  while ((p = s.find(buscar)) != std::string::npos) {
    std::string resto = texto::Recortar(std::string_view(s).substr(p + 1, 1000));
    s.resize(p);
    s += por;
    s += resto;
  }
  return s;
}

// Key -> position in ClavesMensajes().
const std::map<std::string_view, size_t, std::less<>>& IndiceClaves() {
  // Built once, on the first call, from the key list; std::less<> lets find() take a string_view
  // without building a std::string. If a key appears twice, emplace keeps its first position.
  static const std::map<std::string_view, size_t, std::less<>> indice = [] {
    std::map<std::string_view, size_t, std::less<>> m;
    const auto& claves = ClavesMensajes();
    for (size_t i = 0; i < claves.size(); ++i) m.emplace(claves[i].Clave, i);
    return m;
  }();
  return indice;
}

// Gives the position of the key in ClavesMensajes(), or -1 when the key is not there.
long BuscarClave(std::string_view clave) {
  const auto& indice = IndiceClaves();
  auto it = indice.find(clave);
  return it == indice.end() ? -1 : static_cast<long>(it->second);
}

// Key of [Textos] -> position in ClavesTextos().
long BuscarTexto(std::string_view clave) {
  // A separate index of the same kind, over ClavesTextos(), built on its first call.
  static const std::map<std::string_view, size_t, std::less<>> indice = [] {
    std::map<std::string_view, size_t, std::less<>> m;
    const auto& claves = ClavesTextos();
    for (size_t i = 0; i < claves.size(); ++i) m.emplace(claves[i].Clave, i);
    return m;
  }();
  auto it = indice.find(clave);
  return it == indice.end() ? -1 : static_cast<long>(it->second);
}

// One charset name from a language file and the numeric code it maps to.
struct TCharset {
  const char* Nombre;
  uint8_t Codigo;
};
// Searched in order by CodigoCharset with an exact, case-sensitive comparison.
constexpr TCharset kCharsets[] = {
    {"ANSI_CHARSET", 0},         {"DEFAULT_CHARSET", 1},     {"SYMBOL_CHARSET", 2},
    {"MAC_CHARSET", 77},         {"SHIFTJIS_CHARSET", 128},  {"HANGEUL_CHARSET", 129},
    {"JOHAB_CHARSET", 130},      {"GB2312_CHARSET", 134},    {"CHINESEBIG5_CHARSET", 136},
    {"GREEK_CHARSET", 161},      {"TURKISH_CHARSET", 162},   {"HEBREW_CHARSET", 177},
    {"ARABIC_CHARSET", 178},     {"BALTIC_CHARSET", 186},    {"RUSSIAN_CHARSET", 204},
    {"THAI_CHARSET", 222},       {"EASTEUROPE_CHARSET", 238}, {"OEM_CHARSET", 255},
};

}  // namespace

// Line breaks become '|' and the stored form always ends in '@', so blanks at the end of a text
// sit before the marker and survive the ini trim; "hola\r\n mundo" is stored as "hola|mundo@".
std::string CodificarTexto(std::string_view texto) {
  std::string s = ReemplazarSeparadores(std::string(texto), '\r', '|');
  s += '@';
  return s;
}

// The reverse of CodificarTexto: '|' turns back into '\r' and the last character, normally the '@'
// marker, is dropped whatever it is; "hola|mundo@" gives "hola\rmundo", and an empty value stays
// empty.
std::string DecodificarTexto(std::string_view guardado) {
  std::string s = ReemplazarSeparadores(std::string(guardado), '|', '\r');
  if (!s.empty()) s.pop_back();
  return s;
}

// An unknown key gives "@", which DecodificarTexto turns into an empty text.
std::string DefectoTexto(std::string_view clave) {
  const long i = BuscarTexto(clave);
  return i < 0 ? std::string("@") : std::string(ClavesTextos()[static_cast<size_t>(i)].Defecto);
}

// Any name not in kCharsets, an empty one included, gives code 1.
uint8_t CodigoCharset(std::string_view nombre) {
  for (const auto& c : kCharsets)
    if (nombre == c.Nombre) return c.Codigo;
  return 1;
}

// ---------------------------------------------------------------------------

TTablaMensajes::TTablaMensajes() { Restablecer(); }

// Message keys are looked up before [Textos] keys, so a key in both lists resolves to the message.
// An unknown key gives a reference to a static empty string, which stays valid after the call.
const std::string& TTablaMensajes::operator()(std::string_view clave) const {
  static const std::string vacio;
  if (long i = BuscarClave(clave); i >= 0) return FTextos[static_cast<size_t>(i)];
  if (long i = BuscarTexto(clave); i >= 0) return FPropios[static_cast<size_t>(i)];
  return vacio;
}

// A key found in neither list is ignored and the table is left unchanged.
void TTablaMensajes::Fijar(std::string_view clave, std::string texto) {
  if (long i = BuscarClave(clave); i >= 0) FTextos[static_cast<size_t>(i)] = std::move(texto);
  else if (long j = BuscarTexto(clave); j >= 0) FPropios[static_cast<size_t>(j)] = std::move(texto);
}

// Both vectors are filled in the order of their key lists, and operator() and Fijar rely on that
// order: position i of FTextos is the text of ClavesMensajes()[i].
void TTablaMensajes::Restablecer() {
  const auto& claves = ClavesMensajes();
  FTextos.clear();
  FTextos.reserve(claves.size());
  for (const auto& c : claves) FTextos.push_back(DecodificarTexto(c.Defecto));
  FPropios.clear();
  for (const auto& c : ClavesTextos()) FPropios.push_back(DecodificarTexto(c.Defecto));
}

// Missing keys fall back to each key's own default, so after loading every position holds a
// decoded text even when the file is empty or does not exist. Message keys are read from their own
// sections and [Textos] keys from kSeccionTextos.
void TTablaMensajes::Cargar(const std::string& ruta) {
  TIniFile ini(ruta);
  CharsetIdioma = CodigoCharset(ini.ReadString("Idioma", "CharSet", "DEFAULT_CHARSET"));
  const auto& claves = ClavesMensajes();
  FTextos.resize(claves.size());
  for (size_t i = 0; i < claves.size(); ++i)
    FTextos[i] = DecodificarTexto(ini.ReadString(claves[i].Seccion, claves[i].Clave, claves[i].Defecto));
  const auto& propios = ClavesTextos();
  FPropios.resize(propios.size());
  for (size_t i = 0; i < propios.size(); ++i)
    FPropios[i] = DecodificarTexto(ini.ReadString(kSeccionTextos, propios[i].Clave, propios[i].Defecto));
}

// Only FTextos and the given window texts are written. The Lote groups the writes so that the file
// is written only by UpdateFile. Writing "ok = Write(...) && ok" keeps every write running after
// an earlier failure; with ok first, short-circuiting would skip the rest.
bool TTablaMensajes::Guardar(const std::string& ruta, const std::vector<TSeccionGuardada>& ventanas) const {
  TIniFile ini(ruta);
  TIniFile::Lote lote(ini);
  bool ok = true;
  const auto& claves = ClavesMensajes();
  for (size_t i = 0; i < claves.size(); ++i)
    ok = ini.WriteString(claves[i].Seccion, claves[i].Clave, CodificarTexto(FTextos[i])) && ok;
  for (const auto& v : ventanas)
    for (const auto& [clave, texto] : v.Textos)
      ok = ini.WriteString(v.Seccion, clave, CodificarTexto(texto)) && ok;
  // Everything goes to disk here, in one write.
  return ini.UpdateFile() && ok;
}

// ---------------------------------------------------------------------------

const std::vector<TSeccionVentana>& SeccionesVentanas() {
  // Each caption holds the key it is written under, the key it is read from, a name, and its
  // design-time text. The hex escapes are closed off by splitting the literal, so that a following
  // letter such as 'a' is not read as part of the escape.
  static const std::vector<TSeccionVentana> secciones = {
      {"Opciones",
       {
           {"l1", "l1", "l_Online", "informaci\xF3" "n online"},
           {"l3", "l3", "l_Usuario", "usuario"},
           {"l4", "l4", "l_Contrasenya", "contrase\xF1" "a"},
           {"l5", "l5", "l_Recordar", "recordar contrase\xF1" "a"},
           {"l6", "l6", "l_Nueva", "nueva cont."},
           {"l7", "l7", "l_Confirmar", "confirmar"},
           {"l8", "l8", "l_Opciones", "opciones"},
           {"l9", "l9", "l_Subir", "subir records de offline"},
           {"l10", "l10", "l_Pais", "pais"},
           {"l11", "l11", "l_Lenguaje", "lenguaje"},
           {"l12", "l12", "l_Controles", "controles"},
           {"l13", "l13", "l_Joystick", "joystick id"},
           {"l14", "l14", "l_Arriba", "arriba"},
           {"l15", "l15", "l_Abajo", "abajo"},
           {"l16", "l16", "l_Izquierda", "izquierda"},
           {"l17", "l17", "l_Derecha", "derecha"},
           {"l18", "l18", "l_Arma", "arma"},
           {"l19", "l19", "l_Salto", "salto"},
           {"l21", "l21", "l_Musica", "musica"},
           {"l22", "l22", "l_Sonidos", "volumen sonidos"},
           {"l23", "l23", "l_Invertir", "invertir direc."},
           {"l24", "l24", "l_Puerto", "puerto TCP"},
           {"l25", "l25", "l_do3d", "aceleraci\xF3" "n hardware"},
           {"l26", "l26", "l_Alpha", "efectos de luces"},
           {"l27", "l27", "l_Transparencias", "objetos  transparentes"},
           {"l28", "l28", "l_Prioridad", "alta prioridad"},
           {"l29", "l29", "l_VTransparentes", "ventanas transparentes"},
           {"l30", "l30", "l_Panoramico", "panor\xE1" "mico 16:9"},
           {"l31", "l31", "l_Teclado", "teclado"},
           {"l32", "l32", "l_Udp", "permitir tramas UDP"},
           {"b1", "b1", "sb_Guardar", "guardar"},
           {"b2", "b2", "sb_Cancelar", "cancelar"},
           {"b3", "b3", "sb_Cambiar", "cambiar contrase\xF1" "a"},
           {"b4", "b4", "sb_Registrarse", "click aqu\xED" " para registrarse"},
       }},
      {"Conectarse",
       {
           {"l1", "l1", "l_titulo", "informaci\xF3" "n online"},
           {"l2", "l2", "l_nombre", "usuario"},
           {"l3", "l3", "l_clave", "contrase\xF1" "a"},
           {"l4", "l4", "l_recordar", "recordar contrase\xF1" "a"},
           {"l5", "l5", "l_registrarse", "click aqu\xED" " para registrarse"},
           {"b1", "b1", "sb_Conectar", "conectarse"},
           {"b2", "b2", "sb_Cancelar", "cancelar"},
       }},
      {"CrearPartida",
       {
           {"l1", "l1", "l_titulo", "crear partida online"},
           {"l2", "l2", "l_comentario", "comentario"},
           {"l3", "l3", "l_puerto", "puerto"},
           {"l4", "l4", "l_master", "permitir equipo master en servidor dedicado"},
           // The hint of the check box, three lines.
           {"h4", "h4", "bcb_master",
            "Si no insertamos un jugador en la partida, pasados 30 segundos\r"
            "el primer equipo remoto que se conecte se convierte en master\r"
            "y puede controlar la partida para cambiar de fase."},
           {"l5", "l5", "l_nombre", "nombre"},
           {"b1", "b1", "sb_Crear", "crear"},
           {"b2", "b2", "sb_Cancelar", "cancelar"},
       }},
      {"PartidasOnline",
       {
           {"l1", "l1", "l_tfase", "fase"},
           {"l2", "l2", "l_tnivel", "nivel"},
           {"l4", "l4", "l_nombre", "nombre del equipo"},
           {"l5", "l5", "l_tjugadores", "jugadores"},
           {"l6", "l6", "l_Directo", "conexi\xF3" "n directa:"},
           {"l7", "l7", "l_Ip", "IP"},
           {"l8", "l8", "l_Puerto", "puerto"},
           {"l9", "l9", "l_tcomentario", "comentario"},
           // The title is written as "l10" and read as "l0" (falling back to
           // "l10"), so that files written by the game and hand-made
           // translations both work.
           {"l10", "l0", "l_titulo", "conectarse a una partida online"},
           {"b1", "b1", "sb_Unirse", "unirse"},
           {"b2", "b2", "sb_Buscar", "buscar"},
           {"b3", "b3", "sb_Cancelar", "cancelar"},
       }},
      {"ElegirMapa",
       {
           {"l1", "l1", "l_titulo", "seleccionar fase"},
           {"l2", "l2", "l_LNombre", "nombre:"},
           {"l3", "l3", "l_LAutor", "autor:"},
           {"l4", "l4", "l_LObservaciones", "observaciones:"},
           {"l5", "l5", "l_LNivel", "nivel:"},
           {"l6", "l6", "l_LVersion", "version:"},
           {"l7", "l7", "l_LFecha", "actualizado:"},
           {"b2", "b2", "sb_CambiarMapa", "cargar mapa"},
       }},
  };
  return secciones;
}

// The texts come back in the order of seccion.Captions, one for each caption, each decoded with
// DecodificarTexto.
std::vector<std::string> LeerCaptionsVentana(TIniFile& ini, const TSeccionVentana& seccion) {
  std::vector<std::string> textos;
  textos.reserve(seccion.Captions.size());
  const std::string nombre = seccion.Seccion;
  for (const auto& c : seccion.Captions) {
    const char* clave = c.ClaveLectura;
    // The read key is used when it exists in the file or is the same key as the write key;
    // otherwise the write key is read.
    if (std::strcmp(c.ClaveLectura, c.Clave) != 0 && !ini.ValueExists(nombre, c.ClaveLectura)) clave = c.Clave;
    // The default gets the '@' marker that DecodificarTexto drops, so a missing key gives back the
    // design text unchanged.
    textos.push_back(DecodificarTexto(ini.ReadString(nombre, clave, std::string(c.Disenyo) + "@")));
  }
  return textos;
}
