// Languages, countries and profiles: the name lists built from folders, and
// the message table's language file.
#include "platform/Texto.h"
#include "shell/Mensaje.h"
#include "online/VRXChat.h"
#include "shell/Principal.h"
#include "skin/VRXSkin.h"

namespace {

// File names of a folder matching "*" + extension, without the extension.
std::vector<std::string> NombresSinExtension(const TRutas& rutas, const std::string& carpeta,
                                             const std::string& extension) {
  // The extension's length is cut off; a name shorter than the extension gives an empty string.
  std::vector<std::string> r;
  for (const auto& f : rutas.ListarFicheros(carpeta, "*" + extension))
    r.push_back(f.size() >= extension.size() ? f.substr(0, f.size() - extension.size()) : std::string());
  return r;
}

}  // namespace

std::string TF_Principal::RutaIdioma(const std::string& nombre) const {
  return Rutas.Resolver("Lenguajes\\" + nombre + ".lng");
}

// An index out of range gives an empty name.
std::string TF_Principal::IdiomaSeleccionado() const {
  if (IdiomaActual < 0 || IdiomaActual >= static_cast<int>(Idiomas.size())) return std::string();
  return Idiomas[static_cast<size_t>(IdiomaActual)];
}

// Names are lower-cased. With no language files, one default entry is made, loaded, and saved so
// that its file exists. The configured language is then matched case-blind, and index 0 is used
// when nothing matches.
void TF_Principal::ListarIdiomas() {
  Idiomas.clear();
  for (const auto& n : NombresSinExtension(Rutas, "Lenguajes", ".lng")) Idiomas.push_back(texto::MinusculasAscii(n));
  if (Idiomas.empty()) {
    const std::string espanol = "Espa\xF1ol";
    Idiomas.push_back(espanol);
    IdiomaActual = 0;
    CargarIdioma(espanol);
    GuardarIdioma(espanol);
  }
  std::string elegido = texto::MinusculasAscii(Configuracion->ReadString("Configuracion", "Idioma", "Espa\xF1ol"));
  IdiomaActual = 0;
  for (size_t i = 0; i < Idiomas.size(); ++i) {
    if (texto::IgualesSinCaso(Idiomas[i], elegido)) {
      IdiomaActual = static_cast<int>(i);
      break;
    }
  }
}

// One country for each flag image, lower-cased.
void TF_Principal::ListarPaises() {
  Paises.clear();
  for (const auto& n : NombresSinExtension(Rutas, "Paises", ".gif")) Paises.push_back(texto::MinusculasAscii(n));
}

// Profile names are upper-cased, and empty ones are dropped. The configured profile must match
// exactly once upper-cased; otherwise index 0 is used.
void TF_Principal::ListarPerfiles() {
  Perfiles.clear();
  for (const auto& n : NombresSinExtension(Rutas, "Jugadores", ".ini"))
    if (!n.empty()) Perfiles.push_back(texto::MayusculasAscii(n));
  std::string actual = texto::MayusculasAscii(Configuracion->ReadString("Perfil", "Nombre", ""));
  PerfilActual = 0;
  for (size_t i = 0; i < Perfiles.size(); ++i) {
    if (Perfiles[i] == actual) {
      PerfilActual = static_cast<int>(i);
      break;
    }
  }
}

// Edits and labels, except labels tagged 6, take the new charset, as do the message window's
// labels and buttons, the menu labels and the chat.
void TF_Principal::CargarIdioma(const std::string& nombre) {
  Mensajes.Cargar(RutaIdioma(nombre));
  const uint8_t charset = Mensajes.CharsetIdioma;
  for (const auto& c : Controles())
    if (dynamic_cast<TEdit*>(c.get()) || (dynamic_cast<TLabel*>(c.get()) && c->Tag != 6)) c->Font.Charset = charset;
  if (FMensaje)
    for (const auto& c : FMensaje->Controles())
      if (dynamic_cast<TLabel*>(c.get()) || dynamic_cast<TSpeedButton*>(c.get())) c->Font.Charset = charset;
  // The menu's entries follow the language at once.
  if (SkinMenu) SkinMenu->CargarEtiquetas(charset, RutaIdioma(nombre));
  if (VRXChat) VRXChat->FijarCharset(charset);
}

bool TF_Principal::GuardarIdioma(const std::string& nombre) {
  // The five windows whose captions live in the language file. A window that
  // is open gives its current captions; one that is not is read as its
  // creation would read it from the current language file.
  std::vector<TTablaMensajes::TSeccionGuardada> secciones;
  // Defaults are read from the selected language's file, or from the target's file when no
  // language is selected.
  TIniFile actual(RutaIdioma(IdiomaSeleccionado().empty() ? nombre : IdiomaSeleccionado()));
  for (const auto& seccion : SeccionesVentanas()) {
    TTablaMensajes::TSeccionGuardada g;
    g.Seccion = seccion.Seccion;
    std::vector<std::string> textos = LeerCaptionsVentana(actual, seccion);
    const std::string ventana = std::string("F_") + seccion.Seccion;
    for (const TForma* f : App.Formas()) {
      if (f->Name != ventana) continue;
      for (size_t i = 0; i < seccion.Captions.size() && i < textos.size(); ++i) {
        const TCaptionVentana& c = seccion.Captions[i];
        // A key starting with 'h' takes the control's hint; any other key takes its caption.
        if (const TControl* control = f->Control(c.Control)) textos[i] = c.Clave[0] == 'h' ? control->Hint : control->Caption();
      }
      break;
    }
    for (size_t i = 0; i < seccion.Captions.size() && i < textos.size(); ++i)
      g.Textos.emplace_back(seccion.Captions[i].Clave, textos[i]);
    secciones.push_back(std::move(g));
  }
  // The captions are written into the named language's file, which may differ from the file they
  // were read from.
  return Mensajes.Guardar(RutaIdioma(nombre), secciones);
}
