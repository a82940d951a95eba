/*
 * Loads a skin ini into lists of pictures, sounds, musics and texts, and plays them against one
 * millisecond clock. CargarSkin first clears the previous skin. It then reads the config and menu
 * sections and each numbered section up to the first gap. Files given by path are registered as
 * "Skin" + the section number, in the image list or with the sound manager. Load failures are
 * queued and reported only at the end. Each frame, DibujarSkin advances FReloj, starts and stops
 * audio by time window, fills the screen and advances every picture through AvanzarGrafico,
 * recording the result in FDibujos. DibujarTextos then lays the TrueType texts and menu entries
 * over it. FColorFondo, set by a drawn picture, colours the next frame's fill.
 */
#include "skin/VRXSkin.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>

#include "lang/Lenguaje.h"
#include "platform/Conversion.h"
#include "platform/Imagenes.h"
#include "platform/Ini.h"
#include "platform/Rutas.h"
#include "platform/Superficie.h"
#include "platform/Texto.h"
#include "sound/VRXSonido.h"

namespace {

constexpr int kMaxEntradas = 999;  // sections 000..998
constexpr int kMaxPasos = 100;     // keyframes 00..99
constexpr const char* kPrefijoSkin = "Skin";

// The six menu entries: key prefix, default y and label message.
struct TEntradaMenu {
  const char* Prefijo;
  int Y;
  const char* Clave;
  const char* Etiqueta;
};
// The position in this table is the entry index used by ItemsMenu, by the seleccionado highlight
// and by the m63..m68 label keys; Y is the top used when the skin gives no <prefix>_y.
constexpr TEntradaMenu kEntradas[6] = {
    {"offline", 240, "m63", "OFFLINE@"},  {"join", 270, "m64", "UNIRSE ONLINE@"},
    {"create", 300, "m65", "CREAR ONLINE@"}, {"hiscores", 330, "m66", "RECORDS@"},
    {"options", 360, "m67", "OPCIONES@"}, {"exit", 390, "m68", "SALIR@"},
};

// Value of one hexadecimal digit, or -1 for any other character, so ColorDeTexto can stop at the
// first bad pair.
int ValorHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// 16-bit fields keep the low 16 bits of what was read.
int16_t Corto(int v) { return static_cast<int16_t>(v); }

// The skin's own registrations: the prefix is compared with its case.
bool EmpiezaPorSkin(const std::string& nombre) { return nombre.compare(0, 4, kPrefijoSkin) == 0; }

// Section name with the number padded to three digits: ("grafico_", 7) gives "grafico_007".
std::string Seccion(const char* tipo, int n) { return std::string(tipo) + texto::Rellenar(n, 3); }

// Keyframe key with a two-digit number: ("x", 3) gives "x03".
std::string ClavePaso(const char* clave, int nn) { return std::string(clave) + texto::Rellenar(nn, 2); }

// x + offset without leaving the int32 range.
int32_t Desplazar(int32_t x, int64_t d) { return Acotar<int32_t>(static_cast<double>(x) + static_cast<double>(d)); }

// Reads the eight font keys of section s. Name, size, shadow, bold and italic fall back to def,
// while the three colours fall back to the given texts parsed by ColorDeTexto, so def's colours
// are never used.
TVRXSkinFont LeerFuente(TIniFile& ini, const std::string& s, const TVRXSkinFont& def, const char* color1,
                        const char* color2, const char* color3) {
  TVRXSkinFont f;
  f.font_name = ini.ReadString(s, "font_name", def.font_name);
  f.font_size = Corto(ini.ReadInteger(s, "font_size", def.font_size));
  f.font_shadow = Corto(ini.ReadInteger(s, "font_shadow", def.font_shadow));
  f.font_color1 = ColorDeTexto(ini.ReadString(s, "font_color1", color1));
  f.font_color2 = ColorDeTexto(ini.ReadString(s, "font_color2", color2));
  f.font_color3 = ColorDeTexto(ini.ReadString(s, "font_color3", color3));
  f.font_bold = ini.ReadBool(s, "font_bold", def.font_bold);
  f.font_italic = ini.ReadBool(s, "font_italic", def.font_italic);
  return f;
}

}  // namespace

int32_t ColorDeTexto(const std::string& valor) {
  if (valor == "-1") return -1;
  uint32_t bytes[3] = {0, 0, 0};
  int leidos = 0;
  // The bound 2*i+1 < size only reads whole pairs. For example, "FF8000" gives 0x0080FF, while
  // "FF8" reads only FF and gives 0x0000FF.
  for (size_t i = 0; i < 3 && 2 * i + 1 < valor.size(); ++i) {
    const int alto = ValorHex(valor[2 * i]), bajo = ValorHex(valor[2 * i + 1]);
    if (alto < 0 || bajo < 0) break;
    bytes[i] = static_cast<uint32_t>(alto * 16 + bajo);
    ++leidos;
  }
  if (leidos == 0) return 0xFFFFFF;
  return static_cast<int32_t>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16));
}

// ---------------------------------------------------------------------------

TVRXSkin::TVRXSkin(std::string carpetaPrograma, std::string ficheroIdioma, TDXPowerFont* fuenteMapa,
                   TVRXSonido* sonido, TDXImageList& imagenes, TDXDraw& superficie)
    : FRutaBase(std::move(carpetaPrograma)),
      FFicheroIdioma(std::move(ficheroIdioma)),
      FFuenteMapa(fuenteMapa),
      FSonido(sonido),
      FImagenes(imagenes),
      FSuperficie(superficie) {
  // Ensures a trailing separator; an empty folder becomes "/".
  if (FRutaBase.empty() || (FRutaBase.back() != '/' && FRutaBase.back() != '\\')) FRutaBase += '/';
}

// Unregisters the skin's pictures, sounds and musics, so the image list and the sound manager must
// still exist here.
TVRXSkin::~TVRXSkin() { LimpiarSkin(); }

// Out-of-range indices are clamped: -1 gives entry 0, and 9 gives entry 5.
const TVRXSkinTexto& TVRXSkin::ItemsMenu(int i) const { return FItemsMenu[std::clamp(i, 0, 5)]; }

// ---------------------------------------------------------------------------
// Loading

void TVRXSkin::CargarSkin(uint8_t juegoCaracteres, const std::string& fichero) {
  // The old skin's registrations go first, so its "Skin" names are removed before the new ones are
  // added; FReloj is not touched.
  LimpiarSkin();
  TIniFile ini(TRutas::ResolverEn(FRutaBase, fichero));

  // With 0, DibujarSkin sets the clock back to 0 every frame, since any clock is >= 0.
  FDuracionCiclo = ini.ReadInteger("config", "time_loop", 0);

  FMenuEntrada = ini.ReadInteger("menu", "time_in", 0);
  FMenuSalida = ini.ReadInteger("menu", "time_out", 0);
  TVRXSkinFont defMenu;
  defMenu.font_name = "verdana";
  defMenu.font_shadow = 2;
  defMenu.font_bold = true;
  FFuenteMenu = LeerFuente(ini, "menu", defMenu, "FFFFFF", "0000FF", "FF00FF");
  for (int i = 0; i < 6; ++i) {
    const std::string p = kEntradas[i].Prefijo;
    FItemsMenu[i].x = ini.ReadInteger("menu", p + "_x", 275);
    FItemsMenu[i].y = ini.ReadInteger("menu", p + "_y", kEntradas[i].Y);
  }

  // Each list is read from 000 upward and stops at the first missing number, so a gap hides every
  // later section of that kind.
  for (int n = 0; n < kMaxEntradas && ini.SectionExists(Seccion("grafico_", n)); ++n) LeerGrafico(ini, n);
  for (int n = 0; n < kMaxEntradas && ini.SectionExists(Seccion("sonido_", n)); ++n) LeerSonido(ini, n);
  for (int n = 0; n < kMaxEntradas && ini.SectionExists(Seccion("musica_", n)); ++n) LeerMusica(ini, n);
  for (int n = 0; n < kMaxEntradas && ini.SectionExists(Seccion("texto_", n)); ++n) LeerTexto(ini, n);
  // One cleared draw record per picture, so UltimoFotograma matches GraficosSkin before the first
  // frame.
  FDibujos.assign(FGraficos.size(), TVRXSkinDibujo{});

  // Runs after the texts are read, because it fills the "*m" and "*t" texts of FTextos as well as
  // the menu labels.
  CargarEtiquetas(juegoCaracteres, FFicheroIdioma);

  // Reported once the skin is whole: the handler may run a modal loop whose
  // ticks draw this skin, or even load another one.
  const auto errores = std::move(FErroresCarga);
  // The errors are moved out and the member is cleared before any handler runs. A handler that
  // loads another skin then refills FErroresCarga without disturbing this loop or reporting these
  // errors twice.
  FErroresCarga.clear();
  for (const auto& [tipo, f] : errores)
    if (OnErrorCarga) OnErrorCarga(tipo, f);
}

// Keyframe 00 is always read, with zeros when absent; later ones are read only while xNN exists,
// up to 100. Each keyframe starts where the previous one ends. Keyframe 0 starts on its own
// target, so the picture appears already there.
void TVRXSkin::LeerGrafico(TIniFile& ini, int n) {
  const std::string s = Seccion("grafico_", n);
  TVRXSkinGrafico g;
  for (int nn = 0; nn < kMaxPasos; ++nn) {
    if (nn > 0 && !ini.ValueExists(s, ClavePaso("x", nn))) break;
    TVRXSkinPaso p;
    p.x = ini.ReadInteger(s, ClavePaso("x", nn), 0);
    p.y = ini.ReadInteger(s, ClavePaso("y", nn), 0);
    p.wait = ini.ReadFloat(s, ClavePaso("wait", nn), 0);
    // Dividing by 8192 gives frames per ms: anim_spd 8192 is one frame per ms.
    p.anim_spd = ini.ReadFloat(s, ClavePaso("anim_spd", nn), 0) / 8192.0;
    p.anim_ini = ini.ReadInteger(s, ClavePaso("anim_ini", nn), 0);
    p.anim_end = ini.ReadInteger(s, ClavePaso("anim_end", nn), 0);
    p.loops = Corto(ini.ReadInteger(s, ClavePaso("loops", nn), 0));
    p.speed = ini.ReadFloat(s, ClavePaso("speed", nn), 0);
    if (nn == 0) {
      p.XInicio = p.x;
      p.YInicio = p.y;
      g.PosX = p.x;
      g.PosY = p.y;
    } else {
      p.XInicio = g.Pasos.back().x;
      p.YInicio = g.Pasos.back().y;
    }
    g.Pasos.push_back(p);
  }
  g.NumPasos = static_cast<int16_t>(g.Pasos.size());

  g.fichero = ini.ReadString(s, "fichero", "");
  g.alpha = Corto(ini.ReadInteger(s, "alpha", 255));
  g.frames_h = std::max<int16_t>(1, Corto(ini.ReadInteger(s, "frames_h", 1)));
  g.frames_v = std::max<int16_t>(1, Corto(ini.ReadInteger(s, "frames_v", 1)));
  g.transparent = ini.ReadBool(s, "transparent", false);
  const std::string transcolor = ini.ReadString(s, "transcolor", "-1");
  // An empty transcolor means -1 (the corner pixel), not ColorDeTexto's white.
  g.transcolor = transcolor.empty() ? -1 : ColorDeTexto(transcolor);
  g.bkcolor = ini.ReadString(s, "bkcolor", "");
  if (!g.bkcolor.empty()) g.ColorBk = ColorDeTexto(g.bkcolor);
  g.time_in = ini.ReadInteger(s, "time_in", 0);
  g.time_out = ini.ReadInteger(s, "time_out", 0);
  g.fade_in = ini.ReadInteger(s, "fade_in", 0);
  g.fade_out = ini.ReadInteger(s, "fade_out", 0);
  // Opacity gained per ms. Alpha 255 with fade_in 500 gives 0.51, so full opacity comes after 500
  // ms. A fade_in below 1 gives the whole alpha per ms, which is full opacity on the first frame
  // with t >= 1.
  g.PasoEntrada = g.fade_in >= 1 ? static_cast<double>(g.alpha) / g.fade_in : g.alpha;
  g.PasoSalida = g.fade_out >= 1 ? static_cast<double>(g.alpha) / g.fade_out : g.alpha;

  // A path is loaded and registered as Skin+NNN. "*JUGADOR" in any case uses "jugador1", and any
  // other "*" + name must already be in the list. An empty path or a missing file leaves
  // NombreRegistrado empty: the picture is never drawn and no error is reported.
  if (g.fichero.empty() || g.fichero[0] != '*') {
    const std::string ruta = TRutas::ResolverEn(FRutaBase, g.fichero);
    if (!g.fichero.empty() && rutas::EsFichero(ruta)) {
      const std::string nombre = kPrefijoSkin + texto::Rellenar(n, 3);
      if (CargarImagenSkin(g, ruta, nombre)) {
        g.NombreRegistrado = nombre;
      } else {
        g.NombreRegistrado.clear();
        FErroresCarga.emplace_back(1, g.fichero);
      }
    }
  } else if (texto::MayusculasAscii(g.fichero) == "*JUGADOR") {
    g.NombreRegistrado = "jugador1";
    // NombreRegistrado is set even when jugador1 is absent; Patrones then stays 0.
    if (TImagen* img = Imagen(g.NombreRegistrado)) g.Patrones = Acotar<int16_t>(img->PatternCount());
  } else {
    // The name after "*", trimmed. If no such picture exists yet, the graphic stays unregistered.
    const std::string nombre = texto::Recortar(std::string_view(g.fichero).substr(1));
    if (TImagen* img = nombre.empty() ? nullptr : Imagen(nombre)) {
      g.NombreRegistrado = nombre;
      g.Patrones = Acotar<int16_t>(img->PatternCount());
    }
  }
  FGraficos.push_back(std::move(g));
}

// The picture file into the main list under `nombre`: flattened to an opaque
// picture, cut into frames_h × frames_v frames, keyed on transcolor or on the
// bottom-left pixel of the first frame.
bool TVRXSkin::CargarImagenSkin(TVRXSkinGrafico& g, const std::string& ruta, const std::string& nombre) {
  // Any exception while loading counts as failure, so the caller records a kind 1 error.
  try {
    SDL_Surface* superficie = TDXImageList::CargarSuperficie(ruta, 0);
    if (!superficie) return false;
    TImagen* img = nullptr;
    // A picture already listed under exactly this name takes the new surface; otherwise a new one
    // is added.
    for (int i = 0; i < FImagenes.Count() && !img; ++i)
      if (FImagenes.Items(i)->Name == nombre) img = FImagenes.Items(i);
    if (img)
      img->CambiarSuperficie(superficie);
    else
      img = FImagenes.Anadir(std::make_unique<TImagen>(nombre, superficie));
    if (!img->Superficie()) return false;
    // Frame size is the picture divided by the frame grid, at least 1 pixel: 256x64 with frames_h
    // 4 gives 64-pixel-wide frames.
    img->PatternWidth = std::max(1, img->Width() / g.frames_h);
    img->PatternHeight = std::max(1, img->Height() / g.frames_v);
    img->SkipWidth = 0;
    img->SkipHeight = 0;
    img->Transparent = g.transparent;
    if (g.transcolor == -1) {
      uint32_t clave = 0;
      // The key colour is the bottom-left pixel of the first frame, or 0 if it cannot be read.
      img->TransparentColor = img->Pixel(0, img->PatternHeight - 1, clave) ? clave : 0;
    } else {
      img->TransparentColor = static_cast<uint32_t>(g.transcolor) & 0xFFFFFFu;
    }
    img->LiberarTexturas();
    g.Patrones = Acotar<int16_t>(img->PatternCount());
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// A sound is registered only when CargarSonido returns true. A false return leaves it unregistered
// without an error; only a thrown exception records kind 2. The third argument cycles 1..14 by
// section number, so 000 and 014 both pass 1.
void TVRXSkin::LeerSonido(TIniFile& ini, int n) {
  const std::string s = Seccion("sonido_", n);
  TVRXSkinSonido e;
  e.fichero = ini.ReadString(s, "fichero", "");
  e.time_in = ini.ReadFloat(s, "time_in", 0);
  e.time_out = ini.ReadFloat(s, "time_out", 0);
  e.loop = ini.ReadInteger(s, "loop", 0);
  // Volume kept within 20..100: 5 becomes 20, and 150 becomes 100.
  e.volumen = std::clamp(ini.ReadInteger(s, "volumen", 80), 20, 100);
  if (FSonido && !e.fichero.empty()) {
    if (e.fichero[0] != '*') {
      const std::string ruta = TRutas::ResolverEn(FRutaBase, e.fichero);
      if (rutas::EsFichero(ruta)) {
        const std::string nombre = kPrefijoSkin + texto::Rellenar(n, 3);
        try {
          if (FSonido->CargarSonido(nombre, ruta, n % 14 + 1, e.volumen)) e.NombreRegistrado = nombre;
        } catch (const std::exception&) {
          FErroresCarga.emplace_back(2, e.fichero);
        }
      }
    } else {
      const std::string nombre = texto::Recortar(std::string_view(e.fichero).substr(1));
      if (!nombre.empty() && FSonido->ExisteSonido(nombre)) {
        e.NombreRegistrado = nombre;
        // A "*" sound is only referenced, and LimpiarSkin unloads only "Skin" names, so this sound
        // survives the skin; its volume is still changed to the skin's value.
        FSonido->VolumenSonido(nombre, e.volumen);
      }
    }
  }
  FSonidos.push_back(std::move(e));
}

// Same three cases as sounds. A music's volume is not applied here; DibujarSkin sets it before
// each start.
void TVRXSkin::LeerMusica(TIniFile& ini, int n) {
  const std::string s = Seccion("musica_", n);
  TVRXSkinMusica m;
  m.fichero = ini.ReadString(s, "fichero", "");
  m.time_in = ini.ReadInteger(s, "time_in", 0);
  m.time_out = ini.ReadInteger(s, "time_out", 0);
  m.fade_in = ini.ReadInteger(s, "fade_in", 0);
  m.fade_out = ini.ReadInteger(s, "fade_out", 0);
  m.loop = Corto(ini.ReadInteger(s, "loop", 0));
  m.volumen = std::clamp(ini.ReadInteger(s, "volumen", 80), 20, 100);
  if (FSonido && !m.fichero.empty()) {
    if (m.fichero[0] != '*') {
      const std::string ruta = TRutas::ResolverEn(FRutaBase, m.fichero);
      if (rutas::EsFichero(ruta)) {
        const std::string nombre = kPrefijoSkin + texto::Rellenar(n, 3);
        try {
          if (FSonido->CargarMusica(nombre, ruta)) m.NombreRegistrado = nombre;
        } catch (const std::exception&) {
          FErroresCarga.emplace_back(3, m.fichero);
        }
      }
    } else {
      const std::string nombre = texto::Recortar(std::string_view(m.fichero).substr(1));
      if (!nombre.empty() && FSonido->ExisteMusica(nombre)) m.NombreRegistrado = nombre;
    }
  }
  FMusicas.push_back(std::move(m));
}

// "*m167" keeps the "m" as the key "m167"; "*tFoo" drops both leading characters, giving "Foo". A
// "*t" text needs at least three characters.
void TVRXSkin::LeerTexto(TIniFile& ini, int n) {
  const std::string s = Seccion("texto_", n);
  TVRXSkinTexto t;
  t.texto = ini.ReadString(s, "texto", "");
  // "*m" + number is a message of the language file; "*t" + key one of the
  // game's own texts of its [Textos] (the built-in text when it has none).
  if (t.texto.size() >= 2 && t.texto[0] == '*' && (t.texto[1] == 'm' || t.texto[1] == 'M'))
    t.ClaveMensaje = texto::Recortar(std::string_view(t.texto).substr(1));
  else if (t.texto.size() >= 3 && t.texto[0] == '*' && (t.texto[1] == 't' || t.texto[1] == 'T'))
    t.ClaveTexto = texto::Recortar(std::string_view(t.texto).substr(2));
  t.x = ini.ReadInteger(s, "x", 0);
  t.y = ini.ReadInteger(s, "y", 0);
  t.time_in = ini.ReadInteger(s, "time_in", 0);
  t.time_out = ini.ReadInteger(s, "time_out", 0);
  // Texts default to no colour (-1), a grey shadow colour and no shadow offset. An empty font_name
  // sends the text to the bitmap font instead of TrueType.
  t.Fuente = LeerFuente(ini, s, TVRXSkinFont{}, "-1", "888888", "FF00FF");
  const std::string justificar = texto::MayusculasAscii(ini.ReadString(s, "justify", "0"));
  // Any value other than 1, CENTER, 2 or RIGHT, in any case, is left-justified.
  t.Justificacion = justificar == "1" || justificar == "CENTER" ? 1 : justificar == "2" || justificar == "RIGHT" ? 2 : 0;
  FTextos.push_back(std::move(t));
}

// Public, so it can rerun without reloading the skin. It rewrites the six labels and every keyed
// text; a missing message gives "@", and a missing [Textos] key gives DefectoTexto's text.
void TVRXSkin::CargarEtiquetas(uint8_t juegoCaracteres, const std::string& ficheroIdioma) {
  FJuegoCaracteres = juegoCaracteres;
  FFicheroIdioma = ficheroIdioma;
  TIniFile idioma(FFicheroIdioma);
  for (int i = 0; i < 6; ++i)
    FItemsMenu[i].texto = DecodificarTexto(idioma.ReadString("Mensajes", kEntradas[i].Clave, kEntradas[i].Etiqueta));
  for (auto& t : FTextos) {
    if (!t.ClaveMensaje.empty()) t.texto = DecodificarTexto(idioma.ReadString("Mensajes", t.ClaveMensaje, "@"));
    if (!t.ClaveTexto.empty())
      t.texto = DecodificarTexto(idioma.ReadString(kSeccionTextos, t.ClaveTexto, DefectoTexto(t.ClaveTexto)));
  }
}

void TVRXSkin::LimpiarSkin() {
  // Walks backward so that removing an item does not shift indices still to be visited. Every
  // picture with a "Skin" prefix is removed, whoever loaded it.
  for (int i = FImagenes.Count() - 1; i >= 0; --i)
    if (EmpiezaPorSkin(FImagenes.Items(i)->Name)) FImagenes.Borrar(i);
  if (FSonido) {
    for (const auto& e : FSonidos)
      if (EmpiezaPorSkin(e.NombreRegistrado)) FSonido->DescargarSonido(e.NombreRegistrado);
    for (const auto& m : FMusicas)
      if (EmpiezaPorSkin(m.NombreRegistrado)) FSonido->DescargarMusica(m.NombreRegistrado);
  }
  FGraficos.clear();
  FSonidos.clear();
  FMusicas.clear();
  FTextos.clear();
  FDibujos.clear();
  FErroresCarga.clear();
}

// ---------------------------------------------------------------------------
// Playing

// The main list's picture of that name, found without regard to case; a
// picture spelt exactly so is preferred ("Skin000" over "skin000").
TImagen* TVRXSkin::Imagen(const std::string& nombre) const {
  // When Find's match differs in case from the name asked for, the list is scanned for an exact
  // spelling; if none exists, Find's match is kept.
  TImagen* img = FImagenes.Find(nombre);
  if (img && img->Name != nombre)
    for (int i = 0; i < FImagenes.Count(); ++i)
      if (FImagenes.Items(i)->Name == nombre) return FImagenes.Items(i);
  return img;
}

// Back to the first keyframe, invisible, with the frame, loop and wait counters zeroed. Used while
// a picture waits, after it fades out, and in SaltarIntro.
void TVRXSkin::ReiniciarGrafico(TVRXSkinGrafico& g) {
  g.AlphaActual = 0;
  g.PosicionAnim = 0;
  g.Vueltas = 0;
  g.PasoActual = 0;
  g.EsperaAcumulada = 0;
  if (!g.Pasos.empty()) {
    g.PosX = g.Pasos[0].XInicio;
    g.PosY = g.Pasos[0].YInicio;
  }
}

void TVRXSkin::ReiniciarReloj() {
  FReloj = 0;
  FColorFondo = 0xFFFFFF;
}

// t is the number of ms since the previous frame.
void TVRXSkin::DibujarSkin(int xoff, int t) {
  // 1. The clock.
  const int64_t reloj = static_cast<int64_t>(FReloj) + t;
  // The sum is in 64 bits, so a large t cannot overflow. Reaching time_loop wraps to 0, not to the
  // remainder: time_loop 10000, clock 9990 and t 16 give 0. A negative result is held at 0.
  FReloj = reloj >= FDuracionCiclo ? 0 : static_cast<int32_t>(std::max<int64_t>(reloj, 0));
  // Both ends are inclusive, unlike a text's time_out.
  FMenuVisible = FMenuEntrada <= FReloj && FReloj <= FMenuSalida;
  // With time_loop 10000, this is true from clock 9001. With time_loop 0, it is always true.
  FUltimoSegundo = FReloj > static_cast<int64_t>(FDuracionCiclo) - 1000;

  // 2. Musics.
  for (auto& m : FMusicas) {
    // Before time_in, only the flag is cleared; a music already playing is not stopped here.
    if (m.NombreRegistrado.empty() || FReloj < m.time_in) {
      m.Sonando = false;
    } else if (FReloj < m.time_out) {
      // Restarts when the music is not marked playing, or when the manager's current music
      // (upper-case name) is a different one.
      if (FSonido && !(m.Sonando && FSonido->MusicaActual() == texto::Mayusculas(m.NombreRegistrado))) {
        FSonido->VolumenMusica(m.volumen);
        FSonido->ReproducirMusica(m.NombreRegistrado, m.loop, m.fade_in);
        m.Sonando = true;
      }
    } else if (m.Sonando) {
      if (FSonido) FSonido->DetenerMusica(m.fade_out);
      m.Sonando = false;
    }
  }

  // 3. Sounds.
  for (auto& e : FSonidos) {
    if (e.NombreRegistrado.empty() || FReloj < e.time_in) {
      e.Sonando = false;
    } else if (FReloj >= e.time_out) {
      if (e.Sonando) {
        // A sound that never got a channel has nothing to stop (-1 would stop them all).
        if (FSonido && e.CanalActivo >= 0) FSonido->PararCanal(e.CanalActivo);
        e.Sonando = false;
      }
    } else if (!e.Sonando) {
      // Started once per window. CanalActivo keeps the channel for the later stop, or -1 without a
      // sound manager.
      e.CanalActivo = FSonido ? FSonido->ReproducirSonido(e.NombreRegistrado, e.loop) : -1;
      e.Sonando = true;
    }
  }

  // 4. The screen fill (-1, no colour, fills white).
  FSuperficie.Rellenar(FColorFondo < 0 ? 0xFFFFFFu : static_cast<uint32_t>(FColorFondo));

  // 5. Pictures.
  FDibujos.resize(FGraficos.size());
  // Pictures go in section order, so later sections are drawn over earlier ones.
  for (size_t i = 0; i < FGraficos.size(); ++i) AvanzarGrafico(i, xoff, t);

  // 6. Bitmap-font texts, without the x offset.
  if (FFuenteMapa) {
    for (const auto& x : FTextos) {
      // Only texts without a font_name use the bitmap font; the shadow is drawn first, offset by
      // font_shadow on both axes.
      if (!x.Fuente.font_name.empty() || x.texto.empty() || FReloj < x.time_in || FReloj >= x.time_out) continue;
      const TVRXSkinFont& f = x.Fuente;
      if (f.font_shadow != 0)
        FFuenteMapa->TextOut(FSuperficie, Desplazar(x.x, f.font_shadow), Desplazar(x.y, f.font_shadow), x.texto,
                             f.font_color2);
      FFuenteMapa->TextOut(FSuperficie, x.x, x.y, x.texto, f.font_color1);
    }
  }
}

// Advances picture i by t ms and draws it. FDibujos[i] is cleared first, so every early return
// leaves Dibujado false.
void TVRXSkin::AvanzarGrafico(size_t i, int xoff, int t) {
  TVRXSkinGrafico& g = FGraficos[i];
  TVRXSkinDibujo& d = FDibujos[i];
  d = TVRXSkinDibujo{};

  // 1. Waiting, or never drawn.
  if (g.NombreRegistrado.empty() || FReloj < g.time_in || g.Pasos.empty()) {
    ReiniciarGrafico(g);
    return;
  }

  // 2. Fades.
  if (FReloj < g.time_out && g.AlphaActual < g.alpha)
    g.AlphaActual = std::min(g.AlphaActual + t * g.PasoEntrada, static_cast<double>(g.alpha));
  // Before time_out, opacity rises by PasoEntrada per ms up to alpha; from time_out, it falls by
  // PasoSalida. For example, alpha 200 with fade_in 400 gives 0.5 per ms, so a 16 ms frame adds 8.
  if (FReloj >= g.time_out && g.AlphaActual > 0) g.AlphaActual = std::max(g.AlphaActual - t * g.PasoSalida, 0.0);
  // At zero the picture resets, so a later window fades in from the start.
  if (g.AlphaActual <= 0) {
    ReiniciarGrafico(g);
    return;
  }

  // 3. Movement towards the current keyframe.
  const TVRXSkinPaso& p = g.Pasos[static_cast<size_t>(std::clamp<int>(g.PasoActual, 0, g.NumPasos - 1))];
  // Speed applies along the longer axis and the other axis is scaled to keep the path straight.
  // From (0,0) to (200,100), fy is 0.5. If either distance is below 1, both factors stay 1.
  const double dx = std::abs(static_cast<double>(p.XInicio) - p.x);
  const double dy = std::abs(static_cast<double>(p.YInicio) - p.y);
  double fx = 1, fy = 1;
  if (dx >= 1 && dy >= 1) {
    if (dy < dx)
      fy = dy / dx;
    else
      fx = dx / dy;
  }
  // speed / 512 pixels per ms: speed 1024 with t 16 moves 32 pixels.
  const double avance = t * p.speed / 512.0;
  bool movido = false;
  // Each axis moves only while the picture is short of the target in the step's direction. The
  // last move can carry it past the target, where it then stops; movido stays false once both axes
  // are done.
  if (p.XInicio < p.x && g.PosX < p.x) {
    g.PosX += avance * fx;
    movido = true;
  }
  if (p.x < p.XInicio && p.x < g.PosX) {
    g.PosX -= avance * fx;
    movido = true;
  }
  if (p.YInicio < p.y && g.PosY < p.y) {
    g.PosY += avance * fy;
    movido = true;
  }
  if (p.y < p.YInicio && p.y < g.PosY) {
    g.PosY -= avance * fy;
    movido = true;
  }

  // 4. Arrived: wait, then the next keyframe (the last one is never left).
  if (!movido) {
    // After wait ms at the target, the next keyframe starts from XInicio and YInicio, the exact
    // previous target, and restarts its frame run. The last keyframe never advances.
    g.EsperaAcumulada += t;
    if (g.EsperaAcumulada >= p.wait && g.PasoActual < g.NumPasos - 1) {
      ++g.PasoActual;
      const TVRXSkinPaso& siguiente = g.Pasos[static_cast<size_t>(g.PasoActual)];
      g.EsperaAcumulada = 0;
      g.PosX = siguiente.XInicio;
      g.PosY = siguiente.YInicio;
      g.PosicionAnim = siguiente.anim_ini;
      g.Vueltas = 0;
    }
  } else {
    // Any movement restarts the wait count.
    g.EsperaAcumulada = 0;
  }

  // 5. The frame run of the keyframe the picture is in now.
  const TVRXSkinPaso& a = g.Pasos[static_cast<size_t>(g.PasoActual)];
  // A frame run needs more than one frame, a positive speed and different start and end frames;
  // otherwise PosicionAnim is left as it is.
  if (g.Patrones > 1 && a.anim_spd > 0 && a.anim_ini != a.anim_end) {
    g.PosicionAnim += t * a.anim_spd;
    if (Truncar(g.PosicionAnim) > a.anim_end) {
      if (g.Vueltas < std::numeric_limits<int16_t>::max()) ++g.Vueltas;
      // With anim_ini 0, anim_end 3 and loops 2, the first pass goes back to frame 0. After the
      // second pass the picture stays on frame 3, since each later overrun sets it back to
      // anim_end.
      g.PosicionAnim = a.loops == 0 || g.Vueltas < a.loops ? a.anim_ini : a.anim_end;
    }
  }

  // 6. Background colour for the next frame's fill.
  if (!g.bkcolor.empty()) FColorFondo = g.ColorBk;

  // 7. The picture: "*jugador" follows the player number.
  d.Imagen = g.fichero == "*jugador" ? "jugador" + std::to_string(FNumeroJugador) : g.NombreRegistrado;
  // Only an exact lower-case "*jugador" follows FijarJugador: player 2 draws "jugador2". A picture
  // missing now, or one with no frames, is skipped.
  TImagen* img = Imagen(d.Imagen);
  const int frames = img ? img->PatternCount() : 0;
  if (frames <= 0) return;

  // 8. Draw.
  d.Dibujado = true;
  // The position is rounded while the frame is truncated and clamped into the picture's frames;
  // the x offset is added within the int32 range.
  d.X = Desplazar(Redondear(g.PosX), xoff);
  d.Y = Redondear(g.PosY);
  d.Frame = std::clamp(Truncar(g.PosicionAnim), 0, frames - 1);
  d.Alpha = std::clamp(Redondear(g.AlphaActual), 0, 255);
  // With Transparencias off, the picture is drawn plainly even in the middle of a fade.
  d.Mezclado = Transparencias && g.AlphaActual < 255;
  if (d.Mezclado)
    img->Dibujar(FSuperficie, SDL_Rect{d.X, d.Y, img->AnchoPatron(), img->AltoPatron()}, d.Frame, TMezcla::Alpha,
                 d.Alpha);
  else
    img->Draw(FSuperficie, d.X, d.Y, d.Frame);
}

// If the menu was already visible in the last frame, only the clock moves. Otherwise the music
// stops at once, playing sound channels stop, and every picture restarts. The sounds' Sonando
// flags stay set, so those sounds are not started again within their current window.
void TVRXSkin::SaltarIntro() {
  FReloj = FMenuEntrada;
  if (FMenuVisible) return;
  if (FSonido) FSonido->DetenerMusica(0);
  for (auto& m : FMusicas) m.Sonando = false;
  if (FSonido)
    for (const auto& e : FSonidos)
      if (e.Sonando && e.CanalActivo >= 0) FSonido->PararCanal(e.CanalActivo);
  for (auto& g : FGraficos) ReiniciarGrafico(g);
}

// ---------------------------------------------------------------------------
// TrueType texts

TFuente TVRXSkin::Fuente(const TVRXSkinFont& f, int32_t color) const {
  TFuente r;
  r.Nombre = f.font_name;
  // The point size is converted to pixels, and the character set comes from the last
  // CargarEtiquetas.
  r.Alto = TFuente::PixelesDePuntos(f.font_size);
  r.Negrita = f.font_bold;
  r.Cursiva = f.font_italic;
  r.Color = color < 0 ? 0u : static_cast<uint32_t>(color);  // no colour: black
  r.Charset = FJuegoCaracteres;
  return r;
}

int TVRXSkin::AnchoTexto(const TFuente& f, const std::string& texto) const {
  TFuentesTTF* fuentes = FSuperficie.Fuentes();
  // With no font engine the width is 0, leaving centred and right-justified texts at their x.
  return fuentes ? fuentes->Medir(f, texto).x : 0;
}

// Menu shadows come first, then the menu entries, then each TrueType text with its shadow just
// before it. Entries are centred on x: a 100-pixel entry at x 275 with xoff -40 starts at 185.
std::vector<TVRXSkinTextoColocado> TVRXSkin::TextosADibujar(int xoff, int seleccionado) const {
  std::vector<TVRXSkinTextoColocado> r;
  if (FMenuVisible) {
    const TVRXSkinFont& f = FFuenteMenu;
    int32_t izquierda[6];
    for (int i = 0; i < 6; ++i)
      izquierda[i] = Desplazar(FItemsMenu[i].x, static_cast<int64_t>(xoff) - AnchoTexto(Fuente(f, 0), FItemsMenu[i].texto) / 2);
    if (f.font_shadow != 0)
      for (int i = 0; i < 6; ++i)
        r.push_back({Fuente(f, f.font_color2), Desplazar(izquierda[i], f.font_shadow),
                     Desplazar(FItemsMenu[i].y, f.font_shadow), FItemsMenu[i].texto});
    // The entry at seleccionado takes font_color3; a value outside 0..5 highlights none.
    for (int i = 0; i < 6; ++i)
      r.push_back({Fuente(f, i == seleccionado ? f.font_color3 : f.font_color1), izquierda[i], FItemsMenu[i].y,
                   FItemsMenu[i].texto});
  }
  for (const auto& x : FTextos) {
    // Texts without a font_name were drawn by DibujarSkin with the bitmap font.
    if (x.texto.empty() || x.Fuente.font_name.empty() || FReloj < x.time_in || FReloj >= x.time_out) continue;
    const TVRXSkinFont& f = x.Fuente;
    const int w = x.Justificacion == 0 ? 0 : AnchoTexto(Fuente(f, 0), x.texto);
    // Centred text shifts left by half its width, and right-justified text by its whole width: an
    // 80-pixel right-justified text at x 400 with xoff 0 starts at 320.
    const int e = x.Justificacion == 1 ? w / 2 : x.Justificacion == 2 ? w : 0;
    const int32_t izquierda = Desplazar(x.x, static_cast<int64_t>(xoff) - e);
    if (f.font_shadow != 0)
      r.push_back({Fuente(f, f.font_color2), Desplazar(izquierda, f.font_shadow), Desplazar(x.y, f.font_shadow), x.texto});
    r.push_back({Fuente(f, f.font_color1), izquierda, x.y, x.texto});
  }
  return r;
}

void TVRXSkin::DibujarTextos(int xoff, int seleccionado) {
  // Nothing is drawn on a surface without a renderer.
  if (!FSuperficie.Renderer()) return;
  for (const auto& t : TextosADibujar(xoff, seleccionado)) FSuperficie.Texto(t.Fuente, t.X, t.Y, t.Texto);
}
