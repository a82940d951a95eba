/*
 * Owns the window, the renderer and two game-sized target textures: a back buffer that holds only
 * the game's picture, and a composition texture where that picture and the windows over it are
 * joined before one scaled copy to the output. Inicializar builds these in order (window,
 * renderer, textures, placement) and Finalizar tears them down in reverse, keeping the window for
 * the next Inicializar. The drawing calls work on whichever target DestinoActual names.
 * PresentarInterno moves control from back buffer to composition to output and then targets the
 * back buffer again. While a list is set by Grabar, every renderer call is also appended to it
 * with the state it drew in.
 */
#include "platform/Superficie.h"

#include <algorithm>

#include "platform/Escalado.h"
#include "platform/Escritorio.h"
#include "platform/Fuentes.h"
#include "platform/Texto.h"

namespace {

// Colour becomes dst - src × srcAlpha (reverse subtract); alpha uses factors ZERO and ONE with
// ADD, so the target keeps its own alpha.
SDL_BlendMode ModoResta() {
  return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE,
                                    SDL_BLENDOPERATION_REV_SUBTRACT, SDL_BLENDFACTOR_ZERO,
                                    SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
}

}  // namespace

TDXDraw::TDXDraw(TModoSuperficie modo, TFuentesTTF* fuentes) : FModo(modo), FFuentes(fuentes) {}

TDXDraw::~TDXDraw() {
  Finalizar();
  if (FVentana) SDL_DestroyWindow(FVentana);
}

bool TDXDraw::Inicializar(int ancho, int alto, bool pantallaCompleta, std::string* error) {
  // Any previous renderer and textures go first; the window itself survives so its size and
  // position carry over.
  Finalizar();
  // Kept before FAncho is overwritten: it tells whether the size saved for the window still
  // belongs to the current picture width.
  const int anchoAnterior = FAncho;
  FAncho = ancho;
  FAlto = alto;
  // Bumped for every form, Nula included, so textures of an earlier renderer are always recognised
  // as stale.
  ++FGeneracion;
  if (FModo == TModoSuperficie::Nula) {
    FPantallaCompleta = pantallaCompleta;
    FInicializado = true;
    return true;
  }

  if (FModo == TModoSuperficie::Software) {
    FPantallaCompleta = false;
    // The software form draws into a memory surface and never goes full screen, whatever was
    // asked.
    FSuperficieSoftware = SDL_CreateRGBSurfaceWithFormat(0, ancho, alto, 32, SDL_PIXELFORMAT_ARGB8888);
    if (FSuperficieSoftware) FRenderer = SDL_CreateSoftwareRenderer(FSuperficieSoftware);
    if (!FRenderer) {
      if (error) *error = SDL_GetError();
      Finalizar();
      return false;
    }
  } else {
    const bool nueva = !FVentana;
    if (nueva) {
      SDL_Rect escritorio{0, 0, 0, 0};
      SDL_GetDisplayUsableBounds(0, &escritorio);
      const SDL_Point t = escalado::VentanaInicial(ancho, alto, escritorio.w, escritorio.h);
      // A hidden surface stays hidden while its first window is made; Mostrar shows it later.
      Uint32 banderas = SDL_WINDOW_RESIZABLE | (FVisible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
      FVentana = SDL_CreateWindow(texto::Cp1252AUtf8(FTitulo).c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, t.x, t.y, banderas);
      if (!FVentana) {
        if (error) *error = SDL_GetError();
        return false;
      }
      FTamanyoVentana = t;
      FAnchoTamanyoVentana = ancho;
    } else if (!FPantallaCompleta) {
      // The size the player gave the window, for when it comes back.
      SDL_GetWindowSize(FVentana, &FTamanyoVentana.x, &FTamanyoVentana.y);
      // The saved size belongs to the width in use before this call, so ColocarVentana can tell
      // whether it still fits.
      FAnchoTamanyoVentana = anchoAnterior;
    }
    // The window may shrink to half the picture in each direction, e.g. 360 × 240 for 720 × 480.
    SDL_SetWindowMinimumSize(FVentana, ancho / 2, alto / 2);
    bool completa = pantallaCompleta;
    // A refused full-screen switch falls back to a window instead of failing the whole call.
    if (completa && SDL_SetWindowFullscreen(FVentana, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) completa = false;
    if (!completa) {
      SDL_SetWindowFullscreen(FVentana, 0);
      // Only an existing window that leaves full screen or changes picture width is resized and
      // recentred; one that stays windowed at the same width keeps the player's size.
      if (!nueva && (FPantallaCompleta || ancho != anchoAnterior)) ColocarVentana();
    }
    FPantallaCompleta = completa;

    Uint32 preferido = Opciones.Hardware ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE;
    if (Opciones.WaitVBlank) preferido |= SDL_RENDERER_PRESENTVSYNC;
    preferido |= SDL_RENDERER_TARGETTEXTURE;
    FRenderer = SDL_CreateRenderer(FVentana, -1, preferido);
    // Each fallback drops flags the driver may refuse: first acceleration and vsync, then target
    // textures, then every flag.
    if (!FRenderer) FRenderer = SDL_CreateRenderer(FVentana, -1, SDL_RENDERER_TARGETTEXTURE);
    if (!FRenderer) FRenderer = SDL_CreateRenderer(FVentana, -1, 0);
    if (!FRenderer) {
      if (error) *error = SDL_GetError();
      Finalizar();
      return false;
    }
    // After the renderer: making one may remake the window underneath.
    if (completa) escritorio::CubrirPantallaSinGestor(FVentana);
  }

  FBackBuffer = SDL_CreateTexture(FRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, ancho, alto);
  FComposicion = SDL_CreateTexture(FRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, ancho, alto);
  // Both textures are needed, since presenting copies one into the other; a failure undoes
  // everything made so far.
  if (!FBackBuffer || !FComposicion) {
    if (error) *error = SDL_GetError();
    Finalizar();
    return false;
  }
  // A fresh token per renderer; Finalizar resets it, so weak pointers handed out earlier expire
  // before the renderer goes.
  FVida = std::make_shared<int>(0);
  // Support for subtraction is probed by trying the composed mode on a real texture; the mode is
  // then set back to NONE so the back buffer is copied without blending.
  FSoportaResta = SDL_SetTextureBlendMode(FBackBuffer, ModoResta()) == 0;
  SDL_SetTextureBlendMode(FBackBuffer, SDL_BLENDMODE_NONE);
  SDL_SetTextureBlendMode(FComposicion, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(FComposicion, Opciones.EscaladoSuave ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  FDestino = nullptr;
  // The output size is only right while the window is the target, so the destination is computed
  // before any texture is selected.
  SDL_SetRenderTarget(FRenderer, nullptr);
  CalcularDestino();
  // RenderClear ignores the blend mode, so both textures start opaque black; the renderer is left
  // targeting the back buffer with blending on.
  SDL_SetRenderTarget(FRenderer, FComposicion);
  SDL_SetRenderDrawColor(FRenderer, 0, 0, 0, 255);
  SDL_RenderClear(FRenderer);
  SDL_SetRenderTarget(FRenderer, FBackBuffer);
  SDL_SetRenderDrawBlendMode(FRenderer, SDL_BLENDMODE_BLEND);
  SDL_RenderClear(FRenderer);
  FInicializado = true;
  return true;
}

// Back in a window after full screen, or with another picture width: the
// window the player had for this width, else the size a new window opens at,
// centred on its display.
void TDXDraw::ColocarVentana() {
  SDL_Point t = FTamanyoVentana;
  // A saved size is used only if it was recorded for the current width and is positive; otherwise
  // a new one is worked out for the display the window is on (display 0 when that cannot be
  // found).
  if (FAnchoTamanyoVentana != FAncho || t.x <= 0 || t.y <= 0) {
    int indice = SDL_GetWindowDisplayIndex(FVentana);
    SDL_Rect escritorio{0, 0, 0, 0};
    SDL_GetDisplayUsableBounds(indice < 0 ? 0 : indice, &escritorio);
    t = escalado::VentanaInicial(FAncho, FAlto, escritorio.w, escritorio.h);
  }
  SDL_SetWindowSize(FVentana, t.x, t.y);
  SDL_SetWindowPosition(FVentana, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void TDXDraw::Finalizar() {
  // Recording stops first so that nothing torn down below is appended to a list.
  FGrabacion = nullptr;
  // The textures kept for recorded texts are freed while the renderer still exists, since they
  // belong to it.
  SoltarTexturasGrabadas();
  FInicializado = false;
  FVida.reset();
  if (FBackBuffer) SDL_DestroyTexture(FBackBuffer);
  FBackBuffer = nullptr;
  if (FComposicion) SDL_DestroyTexture(FComposicion);
  FComposicion = nullptr;
  FDestino = nullptr;
  // Textures go before their renderer; the window is left for the destructor.
  if (FRenderer) SDL_DestroyRenderer(FRenderer);
  FRenderer = nullptr;
  if (FSuperficieSoftware) SDL_FreeSurface(FSuperficieSoftware);
  FSuperficieSoftware = nullptr;
}

void TDXDraw::FijarTitulo(const std::string& tituloCp1252) {
  FTitulo = tituloCp1252;
  if (FVentana) SDL_SetWindowTitle(FVentana, texto::Cp1252AUtf8(FTitulo).c_str());
}

void TDXDraw::Mostrar(bool visible) {
  FVisible = visible;
  if (!FVentana) return;
  if (visible) {
    SDL_ShowWindow(FVentana);
    SDL_RaiseWindow(FVentana);
  } else {
    SDL_HideWindow(FVentana);
  }
}

void TDXDraw::MostrarPuntero(bool visible) {
  if (FModo == TModoSuperficie::Ventana) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void TDXDraw::PrepararColor(uint32_t color, uint8_t alpha) {
  SDL_Color c = ColorSDL(color, alpha);
  // Opaque colours replace the pixels outright; any lower alpha blends.
  SDL_SetRenderDrawBlendMode(FRenderer, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(FRenderer, c.r, c.g, c.b, c.a);
}

void TDXDraw::Grabar(std::vector<TOperacionDibujo>* lista) {
  FGrabacion = lista;
  // Stopping keeps the texts' textures, so the list just finished can still be replayed; only a
  // new list frees them.
  if (!lista) return;
  SoltarTexturasGrabadas();
}

void TDXDraw::SoltarTexturasGrabadas() {
  if (FRenderer)
    for (SDL_Texture* t : FTexturasGrabadas) SDL_DestroyTexture(t);
  FTexturasGrabadas.clear();
}

SDL_Texture* TDXDraw::DestinoActual() const {
  // An explicit target wins; otherwise the composition while AlPintarEncima runs, so windows that
  // target "the back buffer" draw on top without touching the game's picture.
  return FDestino ? FDestino : (FPintandoEncima ? FComposicion : FBackBuffer);
}

void TDXDraw::AnotarColor(TOperacionDibujo::TTipo tipo, const SDL_Rect& r) {
  if (!FGrabacion) return;
  TOperacionDibujo o;
  o.Tipo = tipo;
  o.Rect = r;
  // The blend mode and colour are read back from the renderer, so the record holds the state the
  // call really used.
  SDL_GetRenderDrawBlendMode(FRenderer, &o.Mezcla);
  SDL_GetRenderDrawColor(FRenderer, &o.Color.r, &o.Color.g, &o.Color.b, &o.Color.a);
  Anotar(o);
}

void TDXDraw::AnotarDestino(SDL_Texture* t) {
  if (!FGrabacion) return;
  TOperacionDibujo o;
  o.Tipo = TOperacionDibujo::Destino;
  o.Textura = t;
  Anotar(o);
}

void TDXDraw::Rellenar(uint32_t color) {
  if (!FRenderer) return;
  PrepararColor(color, 255);
  SDL_RenderClear(FRenderer);
  AnotarColor(TOperacionDibujo::Limpiar, SDL_Rect{0, 0, 0, 0});
}

void TDXDraw::Vaciar() {
  if (!FRenderer) return;
  // Blending is off so that the transparent black replaces the pixels instead of being blended
  // into them.
  SDL_SetRenderDrawBlendMode(FRenderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(FRenderer, 0, 0, 0, 0);
  SDL_RenderClear(FRenderer);
  AnotarColor(TOperacionDibujo::Limpiar, SDL_Rect{0, 0, 0, 0});
}

void TDXDraw::RellenarRect(const SDL_Rect& r, uint32_t color, uint8_t alpha) {
  if (!FRenderer || alpha == 0) return;
  PrepararColor(color, alpha);
  SDL_RenderFillRect(FRenderer, &r);
  AnotarColor(TOperacionDibujo::Rellenar, r);
}

void TDXDraw::Marco(const SDL_Rect& r, uint32_t color, int grosor, uint8_t alpha) {
  if (!FRenderer || grosor <= 0 || alpha == 0) return;
  PrepararColor(color, alpha);
  // Each pass draws a 1-pixel ring one step further in, and stops once the rings would meet; e.g.
  // grosor 3 on a 4-pixel-high rectangle draws two rings.
  for (int i = 0; i < grosor && 2 * i < r.w && 2 * i < r.h; ++i) {
    SDL_Rect q{r.x + i, r.y + i, r.w - 2 * i, r.h - 2 * i};
    SDL_RenderDrawRect(FRenderer, &q);
    AnotarColor(TOperacionDibujo::Marco, q);
  }
}

void TDXDraw::Linea(int x1, int y1, int x2, int y2, uint32_t color, uint8_t alpha) {
  if (!FRenderer) return;
  PrepararColor(color, alpha);
  SDL_RenderDrawLine(FRenderer, x1, y1, x2, y2);
  AnotarColor(TOperacionDibujo::Linea, SDL_Rect{x1, y1, x2, y2});
}

void TDXDraw::Texto(const TFuente& fuente, int x, int y, const std::string& texto, uint8_t alpha) {
  if (!FRenderer || !FFuentes || texto.empty()) return;
  SDL_Surface* s = FFuentes->Renderizar(fuente, texto);
  if (!s) return;
  // A texture is made for each call; it is destroyed right after the copy unless recording needs
  // it for replay.
  SDL_Texture* t = SDL_CreateTextureFromSurface(FRenderer, s);
  if (!t) return;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(t, alpha);
  SDL_Rect d{x, y, s->w, s->h};
  SDL_RenderCopy(FRenderer, t, nullptr, &d);
  if (FGrabacion) {
    TOperacionDibujo o;
    o.Tipo = TOperacionDibujo::Copia;
    o.Textura = t;
    o.Rect = d;
    o.Mezcla = SDL_BLENDMODE_BLEND;
    o.Color.a = alpha;
    Anotar(o);
    FTexturasGrabadas.push_back(t);
  } else {
    SDL_DestroyTexture(t);
  }
}

void TDXDraw::Copiar(SDL_Texture* t, const SDL_Rect* origen, const SDL_Rect& destino, double angulo,
                     const SDL_FPoint* centro) {
  if (!FRenderer || !t) return;
  // Only turned copies take the float call with angle and centre; straight ones use the plain
  // integer copy.
  if (angulo != 0) {
    const SDL_FRect d{static_cast<float>(destino.x), static_cast<float>(destino.y), static_cast<float>(destino.w),
                      static_cast<float>(destino.h)};
    SDL_RenderCopyExF(FRenderer, t, origen, &d, angulo, centro, SDL_FLIP_NONE);
  } else {
    SDL_RenderCopy(FRenderer, t, origen, &destino);
  }
  if (FGrabacion) {
    TOperacionDibujo o;
    o.Tipo = angulo != 0 ? TOperacionDibujo::CopiaGirada : TOperacionDibujo::Copia;
    o.Textura = t;
    o.ConOrigen = origen != nullptr;
    if (origen) o.Origen = *origen;
    o.Rect = destino;
    o.Angulo = angulo;
    o.ConCentro = centro != nullptr;
    if (centro) o.Centro = *centro;
    // The texture's blend mode and modulation are read at drawing time, so later changes to the
    // texture do not alter the record.
    SDL_GetTextureBlendMode(t, &o.Mezcla);
    SDL_GetTextureColorMod(t, &o.Color.r, &o.Color.g, &o.Color.b);
    SDL_GetTextureAlphaMod(t, &o.Color.a);
    Anotar(o);
  }
}

SDL_Texture* TDXDraw::CrearDestino(int ancho, int alto) {
  if (!FRenderer || ancho <= 0 || alto <= 0) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(FRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, ancho, alto);
  // Blending is set so that a control's texture composes over what lies beneath when it is copied.
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

void TDXDraw::FijarDestino(SDL_Texture* t) {
  if (!FRenderer) return;
  FDestino = t;
  // nullptr does not always mean the back buffer: while AlPintarEncima runs DestinoActual gives
  // the composition.
  SDL_SetRenderTarget(FRenderer, DestinoActual());
  AnotarDestino(DestinoActual());
}

// Where the picture goes in the window's output, and what the mouse maps
// through until the next showing.
void TDXDraw::CalcularDestino() {
  // Without a window the output is taken to be the picture's own size.
  int ow = FAncho, oh = FAlto, ww = FAncho, wh = FAlto;
  if (FRenderer && FModo == TModoSuperficie::Ventana && FVentana) {
    // The output's size is asked with the window as the target: while a
    // texture is the target SDL answers with the texture's size.
    if (SDL_GetRendererOutputSize(FRenderer, &ow, &oh) != 0) SDL_GetWindowSizeInPixels(FVentana, &ow, &oh);
    SDL_GetWindowSize(FVentana, &ww, &wh);
  }
  FRectDestino = escalado::Destino(FAncho, FAlto, ow, oh);
  FSalidaAncho = ow;
  FSalidaAlto = oh;
  FVentanaAncho = ww;
  FVentanaAlto = wh;
}

SDL_Point TDXDraw::ALogico(int x, int y) const {
  // Only a window scales the picture; the other forms map points unchanged.
  if (FModo != TModoSuperficie::Ventana) return SDL_Point{x, y};
  return escalado::AlJuego(x, y, FAncho, FAlto, FRectDestino, FVentanaAncho, FVentanaAlto, FSalidaAncho, FSalidaAlto);
}

void TDXDraw::PresentarInterno() {
  // The time is stamped even when nothing can be shown, so timing that reads UltimaPresentacion
  // keeps running.
  if (FReloj) FUltimaPresentacion = FReloj();
  if (!FRenderer || !FBackBuffer || !FComposicion) {
    // In the Nula form the windows over the game are still run, so their logic advances with
    // nothing drawn.
    if (AlPintarEncima && FModo == TModoSuperficie::Nula) AlPintarEncima(*this);
    return;
  }
  // The game's picture and the windows over it, at the game's size.
  SDL_SetRenderTarget(FRenderer, FComposicion);
  AnotarDestino(FComposicion);
  // A clip left over from the game's drawing would cut the copy of the whole back buffer.
  SDL_RenderSetClipRect(FRenderer, nullptr);
  SDL_RenderCopy(FRenderer, FBackBuffer, nullptr, nullptr);
  AnotarCopiaEntera(FBackBuffer, SDL_Rect{0, 0, FAncho, FAlto});
  if (AlPintarEncima) {
    // The flag sends the windows' drawing to the composition through DestinoActual; afterwards
    // target and clip are restored, since the windows may have changed them.
    FPintandoEncima = true;
    AlPintarEncima(*this);
    FPintandoEncima = false;
    SDL_SetRenderTarget(FRenderer, FComposicion);
    AnotarDestino(FComposicion);
    SDL_RenderSetClipRect(FRenderer, nullptr);
  }
  // Then the whole picture scaled to the screen. Where it leaves bars beside
  // it the output is cleared to black first; where it covers the output, a
  // clear would only be painted over.
  SDL_SetRenderTarget(FRenderer, nullptr);
  AnotarDestino(nullptr);
  // Scale, viewport and clip are reset so the scaled copy lands at FRectDestino in plain output
  // pixels.
  SDL_RenderSetScale(FRenderer, 1, 1);
  SDL_RenderSetViewport(FRenderer, nullptr);
  SDL_RenderSetClipRect(FRenderer, nullptr);
  // Recomputed at every showing: the window may have been resized or moved to another display
  // since the last one.
  CalcularDestino();
  if (!CubreSalida()) {
    SDL_SetRenderDrawBlendMode(FRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(FRenderer, 0, 0, 0, 255);
    SDL_RenderClear(FRenderer);
    AnotarColor(TOperacionDibujo::Limpiar, SDL_Rect{0, 0, 0, 0});
  }
  SDL_RenderCopy(FRenderer, FComposicion, nullptr, &FRectDestino);
  AnotarCopiaEntera(FComposicion, FRectDestino);
  SDL_RenderPresent(FRenderer);
  if (FGrabacion) Anotar(TOperacionDibujo{TOperacionDibujo::Presentar});
  // The renderer goes back to the back buffer and any explicit target is dropped, ready for the
  // next frame.
  SDL_SetRenderTarget(FRenderer, FBackBuffer);
  AnotarDestino(FBackBuffer);
  FDestino = nullptr;
}

bool TDXDraw::CubreSalida() const {
  // The rectangle must reach every edge; e.g. {0, 0, 1280, 720} on a 1280 × 720 output covers it,
  // while {100, 0, 1080, 720} leaves bars and makes PresentarInterno clear first.
  return FRectDestino.x <= 0 && FRectDestino.y <= 0 && FRectDestino.x + FRectDestino.w >= FSalidaAncho &&
         FRectDestino.y + FRectDestino.h >= FSalidaAlto;
}

void TDXDraw::AnotarCopiaEntera(SDL_Texture* t, const SDL_Rect& destino) {
  if (!FGrabacion) return;
  TOperacionDibujo o;
  o.Tipo = TOperacionDibujo::Copia;
  o.Textura = t;
  o.Rect = destino;
  SDL_GetTextureBlendMode(t, &o.Mezcla);
  SDL_GetTextureColorMod(t, &o.Color.r, &o.Color.g, &o.Color.b);
  SDL_GetTextureAlphaMod(t, &o.Color.a);
  Anotar(o);
}

void TDXDraw::Flip() { PresentarInterno(); }

void TDXDraw::Presentar() { PresentarInterno(); }

SDL_Surface* TDXDraw::LeerBackBuffer() { return LeerTextura(FBackBuffer); }

SDL_Surface* TDXDraw::LeerPresentado() { return LeerTextura(FComposicion); }

SDL_Surface* TDXDraw::LeerTextura(SDL_Texture* t) {
  if (!FRenderer || !t) return nullptr;
  // The current target is saved and restored, because the pixels can only be read from the target
  // the renderer is set to.
  SDL_Texture* anterior = SDL_GetRenderTarget(FRenderer);
  SDL_SetRenderTarget(FRenderer, t);
  // The surface is always FAncho × FAlto, the size of both the back buffer and the composition.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, FAncho, FAlto, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s && SDL_RenderReadPixels(FRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
    SDL_FreeSurface(s);
    s = nullptr;
  }
  SDL_SetRenderTarget(FRenderer, anterior);
  return s;
}
