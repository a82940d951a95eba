// The skin player. The title and menu screen and the two endings are played
// from skin files: ini texts listing timed pictures that move along keyframe
// paths with fades and frame runs, timed sounds and musics, timed texts, and
// the places and font of the six menu entries.
//
// Sections and keys (values in [brackets] are the defaults):
//   [config]       time_loop [0]: the clock goes back to 0 when it reaches it
//                  (0 keeps it at 0 for good).
//   [menu]         time_in, time_out [0, 0]: entries shown while
//                  time_in <= clock <= time_out; font_name ["verdana"],
//                  font_size [10], font_shadow [2], font_color1 ["FFFFFF"],
//                  font_color2 ["0000FF"] (shadow), font_color3 ["FF00FF"]
//                  (selected entry), font_bold [1], font_italic [0];
//                  offline_x/_y, join_x/_y, create_x/_y, hiscores_x/_y,
//                  options_x/_y, exit_x/_y [275; 240, 270 ... 390]: centre x
//                  and top y of entries 0..5.
//   [grafico_NNN]  one picture each, drawn in number order. Keyframes NN from
//                  00: xNN, yNN, waitNN, anim_spdNN (/8192 frames per ms),
//                  anim_iniNN, anim_endNN, loopsNN (0 endless), speedNN (/512
//                  pixels per ms along the longer axis); 00 is always read,
//                  later ones while xNN exists. fichero (a path from the
//                  program folder, "*" + a picture of the main image list,
//                  "*JUGADOR" = "jugador1", exactly "*jugador" = the player set
//                  by FijarJugador), alpha [255], frames_h, frames_v [1],
//                  transparent [0], transcolor ["-1": the pixel at
//                  (0, frame height - 1)], bkcolor (screen fill while drawn),
//                  time_in, time_out, fade_in, fade_out [0].
//   [sonido_NNN]   fichero (path or "*" + sound name), time_in, time_out,
//                  loop [0], volumen [80, kept within 20..100].
//   [musica_NNN]   fichero (path or "*" + music name), time_in, time_out,
//                  fade_in, fade_out, loop [0], volumen [80, 20..100].
//   [texto_NNN]    texto ("*m" + number: a message of the language file), x, y,
//                  time_in, time_out (shown while time_in <= clock < time_out),
//                  font_name (empty: the bitmap font), font_size [10],
//                  font_bold, font_italic, font_shadow [0], font_color1 ["-1"],
//                  font_color2 ["888888"], font_color3 ["FF00FF"], justify
//                  ["0"; "1"/"CENTER", "2"/"RIGHT"].
// NNN counts from 000 and a gap ends each list; 998 is the last number read.
// Colours are written RRGGBB (red first) or "-1" (ColorDeTexto).
//
// Positions are pixels of the 720-wide design: the caller's x offset (-40 on
// a 640-pixel display) is added to pictures, menu entries and TrueType texts,
// never to bitmap-font texts.
//
// Pictures loaded by path are added to the main image list as "Skin000" ...,
// sounds and musics by path are registered as "Skin000" ... with the sound
// manager; loading another skin (or destroying the player) removes every
// main-list picture whose name begins with "Skin" (case-sensitive) and unloads
// the skin's own sounds and musics. The sound manager, the image list, the
// surface and the bitmap font are not owned: destroy the skin before them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Fuentes.h"

class TDXDraw;
class TDXImageList;
class TDXPowerFont;
class TImagen;
class TIniFile;
class TVRXSonido;

// Colour of a skin value: "-1" gives -1 (no colour); otherwise up to three
// hexadecimal pairs, red, green, blue (either case), into 0x00BBGGRR. Reading
// stops at the first pair that is not hexadecimal and the bytes not read stay
// 0; a text whose first pair is already unreadable (empty included) is white.
int32_t ColorDeTexto(const std::string& texto);

struct TVRXSkinFont {
  std::string font_name;
  int16_t font_size = 10;
  int16_t font_shadow = 0;
  int32_t font_color1 = -1;
  int32_t font_color2 = 0x888888;
  int32_t font_color3 = 0xFF00FF;
  bool font_bold = false;
  bool font_italic = false;
};

struct TVRXSkinTexto {
  std::string texto;          // after the message lookup
  int32_t x = 0;
  int32_t y = 0;
  int16_t Justificacion = 0;  // 0 left, 1 centre, 2 right
  TVRXSkinFont Fuente;
  double time_in = 0;
  double time_out = 0;
  std::string ClaveMensaje;   // "m167" for a "*m167" text, else empty
  std::string ClaveTexto;     // "Final2Gracias" for a "*tFinal2Gracias" text ([Textos]), else empty
};

// One keyframe.
struct TVRXSkinPaso {
  int32_t XInicio = 0;  // where the step starts: keyframe 0 its own target,
  int32_t YInicio = 0;  // later ones the previous keyframe's target
  int32_t x = 0;
  int32_t y = 0;
  double wait = 0;      // ms
  double anim_spd = 0;  // frames per ms (already divided by 8192)
  int32_t anim_ini = 0;
  int32_t anim_end = 0;
  double speed = 0;     // as written; pixels per ms = speed / 512
  int16_t loops = 0;
};

struct TVRXSkinGrafico {
  std::vector<TVRXSkinPaso> Pasos;  // NumPasos keyframes, at most 100
  int16_t PasoActual = 0;
  double EsperaAcumulada = 0;
  int16_t NumPasos = 0;
  double PosX = 0;
  double PosY = 0;
  std::string NombreRegistrado;  // name in the main image list; empty = never drawn
  std::string fichero;
  int16_t alpha = 255;
  int16_t frames_h = 1;
  int16_t frames_v = 1;
  bool transparent = false;
  int32_t transcolor = -1;
  std::string bkcolor;           // as written
  int32_t ColorBk = -1;          // its value, when bkcolor is not empty
  int16_t Patrones = 0;
  double PosicionAnim = 0;
  int16_t Vueltas = 0;
  int32_t time_in = 0;
  int32_t time_out = 0;
  int32_t fade_in = 0;
  int32_t fade_out = 0;
  double AlphaActual = 0;
  double PasoEntrada = 0;        // opacity per ms
  double PasoSalida = 0;
};

struct TVRXSkinSonido {
  std::string NombreRegistrado;
  std::string fichero;
  double time_in = 0;
  double time_out = 0;
  int32_t loop = 0;
  int32_t volumen = 80;
  bool Sonando = false;
  int32_t CanalActivo = -1;
};

struct TVRXSkinMusica {
  std::string NombreRegistrado;
  std::string fichero;
  int32_t time_in = 0;
  int32_t time_out = 0;
  int32_t fade_in = 0;
  int32_t fade_out = 0;
  int32_t loop = 0;
  int32_t volumen = 80;
  bool Sonando = false;
};

// How one picture was drawn in the last frame (what the surface was asked).
struct TVRXSkinDibujo {
  bool Dibujado = false;  // false: waiting, faded out, or no such picture
  std::string Imagen;     // the main-list picture drawn
  int32_t X = 0;          // top-left corner on the surface (x offset included)
  int32_t Y = 0;
  int32_t Frame = 0;      // kept within the picture's frames
  bool Mezclado = false;  // alpha-blended (else drawn plainly)
  int32_t Alpha = 255;    // opacity of a blended draw
};

// One TrueType text as DibujarTextos draws it.
struct TVRXSkinTextoColocado {
  TFuente Fuente;
  int32_t X = 0;
  int32_t Y = 0;
  std::string Texto;
};

class TVRXSkin {
public:
  // `carpetaPrograma` and `ficheroIdioma` are file-system paths. The sound
  // manager and the bitmap font may be null (no sound, no bitmap texts).
  TVRXSkin(std::string carpetaPrograma, std::string ficheroIdioma, TDXPowerFont* fuenteMapa, TVRXSonido* sonido,
           TDXImageList& imagenes, TDXDraw& superficie);
  ~TVRXSkin();
  TVRXSkin(const TVRXSkin&) = delete;
  TVRXSkin& operator=(const TVRXSkin&) = delete;

  // Replaces the skin with the file `fichero` (a game path from the program
  // folder, "Skins\Default.ini"). A missing file gives an empty skin. The
  // clock keeps its value.
  void CargarSkin(uint8_t juegoCaracteres, const std::string& fichero);
  // Removes what the skin registered and empties the four lists.
  void LimpiarSkin();
  // One frame: clock, musics, sounds, screen fill, pictures, bitmap-font
  // texts. The caller begins and ends the scene.
  void DibujarSkin(int xoff, int paso);
  // Menu entries (when visible) and TrueType texts; nothing on a surface that
  // cannot draw. `seleccionado` is the highlighted entry 0..5.
  void DibujarTextos(int xoff, int seleccionado);
  // Jumps the clock to the menu's time_in; coming from the intro, music and
  // sounds stop and every picture starts again.
  void SaltarIntro();
  void FijarJugador(int16_t n) { FNumeroJugador = n; }
  void ReiniciarReloj();
  // Entry labels m63..m68 and the "*m" texts from the language file
  // (file-system path), in its character set.
  void CargarEtiquetas(uint8_t juegoCaracteres, const std::string& ficheroIdioma);

  bool MenuVisible() const { return FMenuVisible; }
  bool UltimoSegundo() const { return FUltimoSegundo; }

  // Copy of the player's transparency setting: fades are alpha-blended only
  // while it is on.
  bool Transparencias = true;
  // A file that exists but does not load: kind 1 picture, 2 sound, 3 music,
  // and the fichero value as written in the skin. Raised in file order once
  // CargarSkin has read the whole skin.
  std::function<void(int tipo, const std::string& fichero)> OnErrorCarga;

  // ---- Reading the player's state
  int32_t Reloj() const { return FReloj; }
  int32_t DuracionCiclo() const { return FDuracionCiclo; }
  int32_t MenuEntrada() const { return FMenuEntrada; }
  int32_t MenuSalida() const { return FMenuSalida; }
  int32_t ColorFondo() const { return FColorFondo; }
  int16_t NumeroJugador() const { return FNumeroJugador; }
  uint8_t JuegoCaracteres() const { return FJuegoCaracteres; }
  const std::string& RutaBase() const { return FRutaBase; }
  const std::string& FicheroIdioma() const { return FFicheroIdioma; }
  const TVRXSkinFont& FuenteMenu() const { return FFuenteMenu; }
  const TVRXSkinTexto& ItemsMenu(int i) const;  // 0..5 (kept within)
  const std::vector<TVRXSkinGrafico>& GraficosSkin() const { return FGraficos; }
  const std::vector<TVRXSkinSonido>& SonidosSkin() const { return FSonidos; }
  const std::vector<TVRXSkinMusica>& MusicasSkin() const { return FMusicas; }
  const std::vector<TVRXSkinTexto>& TextosSkin() const { return FTextos; }
  // One entry per picture of GraficosSkin, as of the last DibujarSkin.
  const std::vector<TVRXSkinDibujo>& UltimoFotograma() const { return FDibujos; }
  // What DibujarTextos draws now, in order (shadows before their texts).
  std::vector<TVRXSkinTextoColocado> TextosADibujar(int xoff, int seleccionado) const;

private:
  void LeerGrafico(TIniFile& ini, int n);
  void LeerSonido(TIniFile& ini, int n);
  void LeerMusica(TIniFile& ini, int n);
  void LeerTexto(TIniFile& ini, int n);
  bool CargarImagenSkin(TVRXSkinGrafico& g, const std::string& ruta, const std::string& nombre);
  TImagen* Imagen(const std::string& nombre) const;
  void ReiniciarGrafico(TVRXSkinGrafico& g);
  void AvanzarGrafico(size_t i, int xoff, int t);
  TFuente Fuente(const TVRXSkinFont& f, int32_t color) const;
  int AnchoTexto(const TFuente& f, const std::string& texto) const;

  std::string FRutaBase;
  std::string FFicheroIdioma;
  TDXPowerFont* FFuenteMapa;
  TVRXSonido* FSonido;
  TDXImageList& FImagenes;
  TDXDraw& FSuperficie;

  int32_t FReloj = 0;
  int32_t FDuracionCiclo = 0;
  TVRXSkinFont FFuenteMenu;
  int32_t FMenuEntrada = 0;
  int32_t FMenuSalida = 0;
  TVRXSkinTexto FItemsMenu[6];
  int32_t FColorFondo = 0xFFFFFF;
  std::vector<TVRXSkinGrafico> FGraficos;
  std::vector<TVRXSkinSonido> FSonidos;
  std::vector<TVRXSkinMusica> FMusicas;
  std::vector<TVRXSkinTexto> FTextos;
  std::vector<TVRXSkinDibujo> FDibujos;
  std::vector<std::pair<int, std::string>> FErroresCarga;  // reported at the end of CargarSkin
  uint8_t FJuegoCaracteres = 1;
  bool FMenuVisible = false;
  int16_t FNumeroJugador = 1;
  bool FUltimoSegundo = false;
};
