/*
 * Keeps a scrolling chat panel. AnadirLinea turns emoticons into single characters, plays a sound,
 * and wraps a message into lines, putting the name on the first line only. Dibujar shows up to
 * kLineasVisibles lines starting at FPrimera, and it moves FPrimera on every kMsPorLinea
 * milliseconds so that old lines scroll away. Unless FVerTodo is set, only system lines and
 * continuation lines are drawn. FCharset chooses between a system font and the bitmap font.
 */
#include "online/VRXChat.h"

#include <SDL.h>

#include <algorithm>
#include <exception>
#include <vector>

#include "platform/Fuentes.h"
#include "platform/Imagenes.h"
#include "platform/Superficie.h"
#include "platform/Texto.h"
#include "sound/VRXSonido.h"

namespace {

// Characters of a line: 50 with the name; never fewer than 10 for the text,
// whatever the length of the name.
constexpr int kAnchoLinea = 50;
constexpr int kAnchoMinimo = 10;
// After each 6000 ms of drawn time, the first shown line moves down one.
constexpr int kMsPorLinea = 6000;

}  // namespace

TVRXChat::TVRXChat(TDXPowerFont* fuente, TVRXSonido* sonido, TImagen* marco)
    : FMarco(marco), FFuente(fuente), FSonido(sonido) {}

std::string TVRXChat::Emoticonos(std::string t) {
  // In this order: "^)" goes before "^o)", which then never matches inside it.
  static const std::pair<const char*, char> kTabla[] = {
      {":)", '\xAE'}, {":(", '\xA6'}, {":|", '\xBD'}, {":P", '\xBC'}, {":p", '\xBC'}, {":D", '\xAB'},
      {":d", '\xAB'}, {":O", '\xBB'}, {":o", '\xBB'}, {";)", '\xAC'}, {":S", '\xA8'}, {":s", '\xA8'},
      {":$", '\xB7'}, {"(Y)", '\xA2'}, {"(y)", '\xA2'}, {"(N)", '\xA5'}, {"(n)", '\xA5'}, {"^)", '\xA9'},
      {"^o)", '\xA9'}, {"^O)", '\xA9'}};
  // Replacements run in table order over the whole text, and each one sees the result of those
  // before it.
  for (const auto& [cara, letra] : kTabla) t = texto::Reemplazar(t, cara, std::string(1, letra));
  return t;
}

bool TVRXChat::EsSistema(const TVRXLineaChat& l) const {
  if (l.Jugador) return false;
  const std::string n = texto::MayusculasAscii(texto::Recortar(l.Nombre));
  // The fixed names are compared trimmed and upper-cased, but the callback gets the name trimmed
  // only, in its own case.
  return n == "CPU" || n == "ERROR" || (EsNombreEspecial && EsNombreEspecial(texto::Recortar(l.Nombre)));
}

void TVRXChat::AnadirLinea(const std::string& nombre, const std::string& texto, uint32_t color, bool jugador) {
  const std::string n = texto::MayusculasAscii(nombre);
  if (FSonido) {
    // A non-player ERROR line plays the error sound, a non-player CPU line plays none, and any
    // other line plays the chat sound.
    if (n == "ERROR" && !jugador) FSonido->ReproducirSonido("ERROR", 0);
    else if (n != "CPU" || jugador) FSonido->ReproducirSonido("CHAT", 0);
  }
  std::string resto = Emoticonos(texto);
  const int largo = static_cast<int>(nombre.size());
  // This is the width in characters left after the name. For example, a 12-byte name leaves 38,
  // and a 45-byte name leaves the minimum of 10.
  const size_t ancho = static_cast<size_t>(std::max(kAnchoLinea - largo, kAnchoMinimo));
  bool primera = true;
  // The loop runs once even for empty text, so each call adds at least one line.
  do {
    TVRXLineaChat l;
    // Continuation lines get a blank name of the same length, which is how Dibujar tells them
    // apart.
    l.Nombre = primera ? nombre : std::string(nombre.size(), ' ');
    l.Texto = texto::Recortar(resto.substr(0, ancho));
    l.Color = color;
    l.Jugador = jugador;
    FLineas.push_back(std::move(l));
    // Spaces are trimmed at each cut, so the next line starts at its first non-space character.
    resto = resto.size() > ancho ? texto::Recortar(resto.substr(ancho)) : std::string();
    primera = false;
  } while (!resto.empty());
  while (FLineas.size() > kLineasMaximas) {
    FLineas.pop_front();
    // FPrimera moves back with the dropped line, so it keeps pointing at the same line.
    FPrimera = std::max(FPrimera - 1, 0);
  }
}

void TVRXChat::Vaciar() {
  FLineas.clear();
  FPrimera = 0;
}

void TVRXChat::SubirLinea() { FPrimera = std::max(FPrimera - 1, 0); }
void TVRXChat::BajarLinea() { FPrimera = std::min(FPrimera + 1, static_cast<int>(FLineas.size())); }
// With the first line past the end, nothing shows until new lines arrive.
void TVRXChat::OcultarLineas() { FPrimera = static_cast<int>(FLineas.size()); }

void TVRXChat::Dibujar(TDXDraw& s, int ms) {
  try {
    const int x0 = s.Width() / 2 - 320;
    FTiempo += ms;
    // The test fires at 6000 ms or more.
    if (FTiempo > kMsPorLinea - 1) {
      FPrimera = std::min(FPrimera + 1, static_cast<int>(FLineas.size()));
      FTiempo = 0;
    }
    // First which lines show, so the panel goes under them.
    std::vector<const TVRXLineaChat*> visibles;
    for (size_t i = static_cast<size_t>(std::max(FPrimera, 0));
         i < FLineas.size() && static_cast<int>(visibles.size()) < kLineasVisibles; ++i) {
      const TVRXLineaChat& l = FLineas[i];
      const bool continuacion = texto::Recortar(l.Nombre).empty();
      // Continuation lines pass this filter whatever line they follow.
      if (!FVerTodo && !continuacion && !EsSistema(l)) continue;
      visibles.push_back(&l);
    }
    FMostradas = static_cast<int>(visibles.size());
    if (visibles.empty()) {
      FMarcoVisible = false;
      // Resetting the clock here gives a new line its full time before it scrolls.
      FTiempo = 0;
      return;
    }
    FMarcoVisible = FConMarco && FMarco;
    // For example, three lines give a frame 58 pixels high starting at y 84, with text rows at 92,
    // 106 and 120.
    FAltoMarco = 16 + 14 * FMostradas;
    // The count and the frame height are kept even when nothing can be drawn.
    if (!s.Inicializado()) return;
    if (FMarcoVisible) {
      SDL_Rect d{x0, 84, FMarco->AnchoPatron(), FAltoMarco};
      FMarco->Dibujar(s, d, 0, TMezcla::Alpha, 100, 0xFFFFFF, 0);
    }
    // Charsets 0 and 1 use the bitmap font, and any other charset draws with a system font in that
    // charset.
    const bool sistema = FCharset != 0 && FCharset != 1;
    for (size_t i = 0; i < visibles.size(); ++i) {
      const TVRXLineaChat& l = *visibles[i];
      const int y = 92 + 14 * static_cast<int>(i);
      const bool continuacion = texto::Recortar(l.Nombre).empty();
      const std::string nombre = continuacion ? l.Nombre + " " : l.Nombre + ":";
      if (sistema) {
        TFuente f;
        f.Nombre = "verdana";
        f.Alto = TFuente::PixelesDePuntos(11);
        f.Negrita = true;
        f.Charset = static_cast<uint8_t>(FCharset);
        // 0xFFFFFFFF means the line has no color of its own: it draws white here and is passed as
        // -1 to the bitmap font.
        f.Color = l.Color == 0xFFFFFFFFu ? 0xFFFFFF : l.Color;
        s.Texto(f, x0 + 10, y, nombre);
        TFuente blanca = f;
        blanca.Color = 0xFFFFFF;
        // The text starts after the measured name plus ": ", or after 8 pixels per character when
        // there is no font set.
        const int ancho = s.Fuentes() ? s.Fuentes()->Medir(f, l.Nombre + ": ").x : 8 * static_cast<int>(nombre.size() + 1);
        s.Texto(blanca, x0 + 10 + ancho, y, l.Texto);
      } else if (FFuente) {
        FFuente->TextOut(s, x0 - 2, y, nombre, l.Color == 0xFFFFFFFFu ? -1 : static_cast<int64_t>(l.Color));
        // The text starts after the name's length plus one, counted in glyph widths.
        FFuente->TextOut(s, x0 + 2 + static_cast<int>(l.Nombre.size() + 1) * FFuente->AnchoGlifo(), y, l.Texto);
      }
    }
  } catch (const std::exception&) {
    // Any exception drops the rest of this frame's drawing and is reported as error 1 with no
    // text.
    if (OnError) OnError(1, std::string());
  }
}
