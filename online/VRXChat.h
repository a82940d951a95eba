// The chat overlay: the lines of the chat and the program's own notices
// ("CPU" and "ERROR" lines), drawn over the game at the top left of the
// 640-pixel play area on a translucent panel. One line scrolls away every
// six seconds; the arrow keys scroll while the chat is being typed.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

class TImagen;
class TDXPowerFont;
class TDXDraw;
class TVRXSonido;

struct TVRXLineaChat {
  std::string Nombre;  // the speaker on an entry's first line; blanks on its continuation lines
  std::string Texto;
  uint32_t Color = 0xFFFFFFFFu;  // of the name, 0x00BBGGRR; all ones: the default colour
  bool Jugador = false;          // said by another computer's player or by that computer
};

class TVRXChat {
public:
  // At most this many lines are kept; the oldest go first.
  static constexpr size_t kLineasMaximas = 1000;
  static constexpr int kLineasVisibles = 27;

  // The panel is the picture `marco` (the main list's "OSDMarcoChat"),
  // stretched under the lines shown, blended at alpha 100.
  TVRXChat(TDXPowerFont* fuente, TVRXSonido* sonido, TImagen* marco);
  TVRXChat(const TVRXChat&) = delete;
  TVRXChat& operator=(const TVRXChat&) = delete;

  // `jugador`: the speaker is another computer's player or that computer, so
  // a name like "CPU" is not taken for a system line.
  void AnadirLinea(const std::string& nombre, const std::string& texto, uint32_t color, bool jugador = false);
  // Once a frame during the game, after the stage: scrolls and draws.
  void Dibujar(TDXDraw& superficie, int ms);
  void Vaciar();
  void SubirLinea();
  void BajarLinea();
  void OcultarLineas();
  void FijarCharset(int valor) { FCharset = valor; }

  // Smileys become single characters of the game's font.
  static std::string Emoticonos(std::string texto);
  // A system line: said by "CPU", "ERROR" or the special name, never by a player.
  bool EsSistema(const TVRXLineaChat& l) const;

  const std::deque<TVRXLineaChat>& Lineas() const { return FLineas; }
  int Primera() const { return FPrimera; }
  // The lines the last Dibujar showed (indices into Lineas).
  int Mostradas() const { return FMostradas; }
  bool MarcoVisible() const { return FMarcoVisible; }
  int AltoMarco() const { return FAltoMarco; }

  bool FVerTodo = true;    // players' lines are shown; else only system lines
  bool FConMarco = true;   // the panel is drawn
  int FTiempo = 0;         // ms since the view last scrolled
  std::function<void(int codigo, const std::string& texto)> OnError;
  // The special name (its own colour and always shown).
  std::function<bool(const std::string& nombre)> EsNombreEspecial;

private:
  std::deque<TVRXLineaChat> FLineas;
  int FPrimera = 0;
  int FCharset = 1;
  int FMostradas = 0;
  TImagen* FMarco;
  bool FMarcoVisible = false;
  int FAltoMarco = 0;
  TDXPowerFont* FFuente;
  TVRXSonido* FSonido;
};
