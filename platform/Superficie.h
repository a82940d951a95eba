// The drawing surface. It has three forms:
//  - Ventana: a real window with a renderer (accelerated where it exists, else
//    software), full screen or a resizable window; the game's 640/720 × 480
//    picture is scaled to it with its proportions kept;
//  - Software: an off-screen software renderer, for picture tests;
//  - Nula: draws nothing. Sprites still run their DoDraw (the projection writes
//    what the actors read), so the autopilot, replays and logic tests use it.
// Every frame is drawn into a back buffer; Flip shows it, with the windows
// over the game (messages, options ...) composed on top at that moment, so the
// back buffer only ever holds the game's own picture (snapshots read it).
// Back buffer and windows are composed at the game's size first and the
// whole picture is then scaled to the screen in one copy: every renderer
// draws it the same way, and the windows scale exactly as the game does.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

class TFuentesTTF;
struct TFuente;

enum class TModoSuperficie { Ventana, Software, Nula };

// The options the settings file keeps for the surface. On this platform
// Hardware picks the accelerated renderer and WaitVBlank turns on vsync; the
// others have no meaning here but are kept so that they round-trip.
struct TOpcionesSuperficie {
  bool Hardware = true;
  bool Do3D = true;
  bool SelectDriver = true;
  bool AllowReboot = true;
  bool WaitVBlank = false;
  bool AllowPalette256 = true;
  bool RetainedMode = false;
  bool ZBuffer = false;
  // Smooth (linear) scaling of the picture to the screen; else sharp (nearest).
  bool EscaladoSuave = true;
};

// Blend modes of the picture drawing calls.
enum class TMezcla { Normal, Alpha, Suma, Resta };

// One call the surface made on its renderer, with the state it drew in (the
// texture's blend mode and modulation, the draw colour): a frame's draw list
// lets a benchmark replay the same calls on the renderer alone and see what
// the game adds to them.
struct TOperacionDibujo {
  enum TTipo : uint8_t { Destino, Limpiar, Rellenar, Marco, Linea, Copia, CopiaGirada, Presentar };
  TTipo Tipo = Limpiar;
  SDL_Texture* Textura = nullptr;   // Destino: the target (nullptr: the output)
  bool ConOrigen = false;
  SDL_Rect Origen{0, 0, 0, 0};
  SDL_Rect Rect{0, 0, 0, 0};        // destination; Linea: x1, y1, x2, y2
  SDL_BlendMode Mezcla = SDL_BLENDMODE_NONE;
  SDL_Color Color{255, 255, 255, 255};  // colour and alpha modulation, or the draw colour
  double Angulo = 0;
  bool ConCentro = false;
  SDL_FPoint Centro{0, 0};
};

class TDXDraw {
public:
  explicit TDXDraw(TModoSuperficie modo, TFuentesTTF* fuentes = nullptr);
  ~TDXDraw();
  TDXDraw(const TDXDraw&) = delete;
  TDXDraw& operator=(const TDXDraw&) = delete;

  TModoSuperficie Modo() const { return FModo; }
  bool EsNula() const { return FModo == TModoSuperficie::Nula; }

  // (Re)creates the renderer at ancho × alto in the given display mode. On a
  // failure in full screen it falls back to a window; false (with a reason)
  // only when even that fails.
  bool Inicializar(int ancho, int alto, bool pantallaCompleta, std::string* error = nullptr);
  void Finalizar();
  bool Inicializado() const { return FInicializado; }

  TOpcionesSuperficie Opciones;
  bool PantallaCompleta() const { return FPantallaCompleta; }
  int Width() const { return FAncho; }
  int Height() const { return FAlto; }
  // Bumped by every Inicializar: textures made for an older renderer are stale.
  uint32_t Generacion() const { return FGeneracion; }
  // Alive while the current renderer is: a texture may only be destroyed
  // while the token it was made under has not expired (destroying the
  // renderer frees its textures).
  std::weak_ptr<int> Vida() const { return FVida; }
  bool SoportaResta() const { return FSoportaResta; }

  SDL_Window* Ventana() const { return FVentana; }
  SDL_Renderer* Renderer() const { return FRenderer; }
  TFuentesTTF* Fuentes() const { return FFuentes; }

  // Window title, visibility and icon (window mode only).
  void FijarTitulo(const std::string& tituloCp1252);
  void Mostrar(bool visible);
  bool Visible() const { return FVisible; }
  void MostrarPuntero(bool visible);
  // Window coordinates -> surface coordinates (the picture is scaled to the
  // window); a point over the bars beside the picture falls outside it.
  SDL_Point ALogico(int x, int y) const;
  // Where the picture was last shown, in output pixels.
  SDL_Rect RectDestino() const { return FRectDestino; }

  // Canvas work on the back buffer. Colours are 0x00BBGGRR.
  void Rellenar(uint32_t color);
  // Clears the current target to transparent (a layer about to be drawn).
  void Vaciar();
  void RellenarRect(const SDL_Rect& r, uint32_t color, uint8_t alpha = 255);
  void Marco(const SDL_Rect& r, uint32_t color, int grosor = 1, uint8_t alpha = 255);
  void Linea(int x1, int y1, int x2, int y2, uint32_t color, uint8_t alpha = 255);
  // TrueType text in the given font; `texto` is in the charset of the font.
  void Texto(const TFuente& fuente, int x, int y, const std::string& texto, uint8_t alpha = 255);

  // Shows the back buffer, then paints the windows over the game.
  void Flip();
  // Shows the last back buffer again with the windows over it (used while the
  // game is not drawing, e.g. when paused or before the first frame).
  void Presentar();
  std::function<void(TDXDraw&)> AlPintarEncima;
  uint32_t UltimaPresentacion() const { return FUltimaPresentacion; }
  void FijarReloj(std::function<uint32_t()> reloj) { FReloj = std::move(reloj); }

  // The back buffer's pixels as a new ARGB8888 surface (caller frees), or
  // nullptr. In the Nula form there are no pixels.
  SDL_Surface* LeerBackBuffer();
  // The picture last shown, windows over the game included, at the game's
  // size (caller frees), or nullptr.
  SDL_Surface* LeerPresentado();

  // Direct drawing of a texture region (used by pictures and controls). A
  // turned copy turns about `centro` (relative to the destination; nullptr:
  // its middle).
  void Copiar(SDL_Texture* t, const SDL_Rect* origen, const SDL_Rect& destino, double angulo = 0,
              const SDL_FPoint* centro = nullptr);
  // Targets: controls of windows over the game draw into their own texture.
  SDL_Texture* CrearDestino(int ancho, int alto);
  void FijarDestino(SDL_Texture* t);   // nullptr = back buffer
  SDL_Texture* Destino() const { return FDestino; }

  // While a list is given, every call on the renderer is also added to it
  // (nullptr stops). The textures of texts drawn in the meantime are kept, so
  // that the list can be replayed, until the next list is given or the
  // renderer goes.
  void Grabar(std::vector<TOperacionDibujo>* lista);
  // The target the next calls draw on (the back buffer while the game draws).
  SDL_Texture* DestinoActual() const;

private:
  void Anotar(const TOperacionDibujo& o) {
    if (FGrabacion) FGrabacion->push_back(o);
  }
  void AnotarColor(TOperacionDibujo::TTipo tipo, const SDL_Rect& r);
  void AnotarDestino(SDL_Texture* t);
  void SoltarTexturasGrabadas();
  void AnotarCopiaEntera(SDL_Texture* t, const SDL_Rect& destino);
  // Does the picture, where it was last placed, cover the whole output?
  bool CubreSalida() const;
  void PrepararColor(uint32_t color, uint8_t alpha);
  void CalcularDestino();
  void PresentarInterno();
  void ColocarVentana();
  SDL_Surface* LeerTextura(SDL_Texture* t);

  TModoSuperficie FModo;
  TFuentesTTF* FFuentes;
  SDL_Window* FVentana = nullptr;
  SDL_Renderer* FRenderer = nullptr;
  SDL_Surface* FSuperficieSoftware = nullptr;
  SDL_Texture* FBackBuffer = nullptr;
  SDL_Texture* FComposicion = nullptr;  // back buffer + windows, at the game's size
  SDL_Texture* FDestino = nullptr;
  bool FInicializado = false;
  bool FPantallaCompleta = false;
  bool FVisible = false;
  bool FSoportaResta = false;
  bool FPintandoEncima = false;
  SDL_Rect FRectDestino{0, 0, 640, 480};
  int FVentanaAncho = 0, FVentanaAlto = 0;  // window coordinates at the last showing
  int FSalidaAncho = 0, FSalidaAlto = 0;    // output pixels at the last showing
  SDL_Point FTamanyoVentana{0, 0};          // the window's size the player last had
  int FAnchoTamanyoVentana = 0;             // the picture width it was for
  int FAncho = 640, FAlto = 480;
  uint32_t FGeneracion = 0;
  std::shared_ptr<int> FVida;
  uint32_t FUltimaPresentacion = 0;
  std::function<uint32_t()> FReloj;
  std::string FTitulo;
  std::vector<TOperacionDibujo>* FGrabacion = nullptr;
  std::vector<SDL_Texture*> FTexturasGrabadas;  // of the texts drawn while recording
};

// 0x00BBGGRR -> SDL colour.
inline SDL_Color ColorSDL(uint32_t c, uint8_t alpha = 255) {
  return SDL_Color{static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>((c >> 8) & 0xFF),
                   static_cast<uint8_t>((c >> 16) & 0xFF), alpha};
}
inline uint32_t ColorRGB(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16);
}
