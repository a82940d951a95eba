// The message table and the language files ("Lenguajes\<name>.lng").
//
// A language file is an ini file. [Idioma] CharSet names the Windows character
// set of its texts and [Idioma] Bandera the flag code; [Botones] b1..b16 and
// [Mensajes] (201 keys) hold the texts; [Opciones], [Conectarse],
// [CrearPartida], [PartidasOnline] and [ElegirMapa] hold the captions of five
// windows. A text is stored on one line, with "|" for each line break and one
// extra final character ("@") that reading removes.
//
// [Textos] holds the game's own texts (captions over the game, the menu's
// footer, the credits, the buttons and notices of its own windows ...). The
// program carries Spanish defaults for them too, reads them with the rest and
// never writes them: a language file the program writes has exactly the
// sections above, and a translator adds [Textos] by hand.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TIniFile;

// Stored form <-> shown form (line breaks are CR, byte 13, when shown).
std::string CodificarTexto(std::string_view texto);
std::string DecodificarTexto(std::string_view guardado);

// Windows font character-set code of a [Idioma] CharSet name ("ANSI_CHARSET"
// 0, "DEFAULT_CHARSET" 1, ... "RUSSIAN_CHARSET" 204 ...). Names are compared
// exactly (upper case); any other name gives 1.
uint8_t CodigoCharset(std::string_view nombre);

// One entry of the message table, in the order of the message list:
// b1..b16 (section "Botones") first, then the 201 message keys (section
// "Mensajes"): m1..m194 without 26, 42, 47 and 91..94, with m26a, m26b and
// m42a..m42m (no m42d) in place of 26 and 42.
struct TClaveMensaje {
  const char* Seccion;   // "Botones" or "Mensajes"
  const char* Clave;     // "b1", "m26a", ...
  const char* Defecto;   // built-in Spanish text in stored form (Windows-1252 bytes)
};
const std::vector<TClaveMensaje>& ClavesMensajes();  // the 217 entries

// One of the game's own texts: section [Textos], key, built-in Spanish text in
// stored form (Windows-1252 bytes). No key is also a message key.
inline constexpr const char* kSeccionTextos = "Textos";
struct TClaveTexto {
  const char* Clave;
  const char* Defecto;
};
const std::vector<TClaveTexto>& ClavesTextos();
// The built-in stored form of a [Textos] key; "@" (an empty text) for a key
// that is not one.
std::string DefectoTexto(std::string_view clave);

// The table itself: the shown form of every text, addressed by key.
class TTablaMensajes {
public:
  TTablaMensajes();                      // every text at its built-in default
  // Shown text of a key ("m24", "b3", or one of [Textos]); an unknown key
  // gives an empty text.
  const std::string& operator()(std::string_view clave) const;
  void Fijar(std::string_view clave, std::string texto);   // unknown keys are ignored
  void Restablecer();                    // back to the built-in defaults

  uint8_t CharsetIdioma = 1;

  // Fills the table (the messages and [Textos]) and CharsetIdioma from a
  // language file (`ruta` is a file-system path). A missing or unreadable file
  // gives every default and charset 1. A key present with an empty value
  // gives an empty text.
  void Cargar(const std::string& ruta);
  // Writes b1..b16 then the 201 messages as CodificarTexto of the current
  // texts, then the window sections given (in that order); [Idioma] and
  // [Textos] are left as they are in the file. Returns false when the file
  // could not be written.
  struct TSeccionGuardada {
    std::string Seccion;
    std::vector<std::pair<std::string, std::string>> Textos;  // key, shown text
  };
  bool Guardar(const std::string& ruta, const std::vector<TSeccionGuardada>& ventanas) const;

private:
  std::vector<std::string> FTextos;      // in the order of ClavesMensajes()
  std::vector<std::string> FPropios;     // in the order of ClavesTextos()
};

// The design captions of the five windows whose texts live in language files,
// in the order GuardarIdioma writes them: Opciones, Conectarse, CrearPartida,
// PartidasOnline, ElegirMapa.
struct TCaptionVentana {
  const char* Clave;        // key written by GuardarIdioma ("l1", "b2", "h4", "l10")
  const char* ClaveLectura; // key the window reads (differs only for the lobby title: "l0")
  const char* Control;      // control name ("l_Online", "sb_Guardar", ...)
  const char* Disenyo;      // design caption, shown form (Windows-1252 bytes)
};
struct TSeccionVentana {
  const char* Seccion;
  std::vector<TCaptionVentana> Captions;
};
const std::vector<TSeccionVentana>& SeccionesVentanas();

// What a window shows for its captions when it is created from language file
// `ini`: for each caption, DecodificarTexto of the value read with the default
// design caption + "@". The lobby title reads "l0" and, when that key is
// absent, "l10".
std::vector<std::string> LeerCaptionsVentana(TIniFile& ini, const TSeccionVentana& seccion);
