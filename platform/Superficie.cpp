#include "platform/Superficie.h"

#include <algorithm>

#include "platform/Fuentes.h"
#include "platform/Texto.h"

namespace {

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
  Finalizar();
  FAncho = ancho;
  FAlto = alto;
  ++FGeneracion;
  if (FModo == TModoSuperficie::Nula) {
    FPantallaCompleta = pantallaCompleta;
    FInicializado = true;
    return true;
  }

  if (FModo == TModoSuperficie::Software) {
    FPantallaCompleta = false;
    FSuperficieSoftware = SDL_CreateRGBSurfaceWithFormat(0, ancho, alto, 32, SDL_PIXELFORMAT_ARGB8888);
    if (FSuperficieSoftware) FRenderer = SDL_CreateSoftwareRenderer(FSuperficieSoftware);
    if (!FRenderer) {
      if (error) *error = SDL_GetError();
      Finalizar();
      return false;
    }
  } else {
    if (!FVentana) {
      Uint32 banderas = SDL_WINDOW_RESIZABLE | (FVisible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
      FVentana = SDL_CreateWindow(texto::Cp1252AUtf8(FTitulo).c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, ancho, alto, banderas);
      if (!FVentana) {
        if (error) *error = SDL_GetError();
        return false;
      }
      SDL_SetWindowMinimumSize(FVentana, ancho / 2, alto / 2);
    }
    bool completa = pantallaCompleta;
    if (completa && SDL_SetWindowFullscreen(FVentana, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) completa = false;
    if (!completa) {
      SDL_SetWindowFullscreen(FVentana, 0);
      int w = 0, h = 0;
      SDL_GetWindowSize(FVentana, &w, &h);
      // A window keeps the size the player gave it, unless the play area's
      // width changed (640 <-> 720): then it starts again at the natural size.
      if (w <= 0 || h <= 0 || FPantallaCompleta || w * alto != h * ancho) {
        SDL_SetWindowSize(FVentana, ancho, alto);
        SDL_SetWindowPosition(FVentana, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
      }
    }
    FPantallaCompleta = completa;

    Uint32 preferido = Opciones.Hardware ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE;
    if (Opciones.WaitVBlank) preferido |= SDL_RENDERER_PRESENTVSYNC;
    preferido |= SDL_RENDERER_TARGETTEXTURE;
    FRenderer = SDL_CreateRenderer(FVentana, -1, preferido);
    if (!FRenderer) FRenderer = SDL_CreateRenderer(FVentana, -1, SDL_RENDERER_TARGETTEXTURE);
    if (!FRenderer) FRenderer = SDL_CreateRenderer(FVentana, -1, 0);
    if (!FRenderer) {
      if (error) *error = SDL_GetError();
      Finalizar();
      return false;
    }
  }

  FBackBuffer = SDL_CreateTexture(FRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, ancho, alto);
  if (!FBackBuffer) {
    if (error) *error = SDL_GetError();
    Finalizar();
    return false;
  }
  FVida = std::make_shared<int>(0);
  FSoportaResta = SDL_SetTextureBlendMode(FBackBuffer, ModoResta()) == 0;
  SDL_SetTextureBlendMode(FBackBuffer, SDL_BLENDMODE_NONE);
  FDestino = nullptr;
  SDL_SetRenderTarget(FRenderer, FBackBuffer);
  SDL_SetRenderDrawBlendMode(FRenderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(FRenderer, 0, 0, 0, 255);
  SDL_RenderClear(FRenderer);
  FInicializado = true;
  return true;
}

void TDXDraw::Finalizar() {
  FInicializado = false;
  FVida.reset();
  if (FBackBuffer) SDL_DestroyTexture(FBackBuffer);
  FBackBuffer = nullptr;
  FDestino = nullptr;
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
  SDL_SetRenderDrawBlendMode(FRenderer, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(FRenderer, c.r, c.g, c.b, c.a);
}

void TDXDraw::Rellenar(uint32_t color) {
  if (!FRenderer) return;
  PrepararColor(color, 255);
  SDL_RenderClear(FRenderer);
}

void TDXDraw::RellenarRect(const SDL_Rect& r, uint32_t color, uint8_t alpha) {
  if (!FRenderer || alpha == 0) return;
  PrepararColor(color, alpha);
  SDL_RenderFillRect(FRenderer, &r);
}

void TDXDraw::Marco(const SDL_Rect& r, uint32_t color, int grosor, uint8_t alpha) {
  if (!FRenderer || grosor <= 0 || alpha == 0) return;
  PrepararColor(color, alpha);
  for (int i = 0; i < grosor && 2 * i < r.w && 2 * i < r.h; ++i) {
    SDL_Rect q{r.x + i, r.y + i, r.w - 2 * i, r.h - 2 * i};
    SDL_RenderDrawRect(FRenderer, &q);
  }
}

void TDXDraw::Linea(int x1, int y1, int x2, int y2, uint32_t color, uint8_t alpha) {
  if (!FRenderer) return;
  PrepararColor(color, alpha);
  SDL_RenderDrawLine(FRenderer, x1, y1, x2, y2);
}

void TDXDraw::Texto(const TFuente& fuente, int x, int y, const std::string& texto, uint8_t alpha) {
  if (!FRenderer || !FFuentes || texto.empty()) return;
  SDL_Surface* s = FFuentes->Renderizar(fuente, texto);
  if (!s) return;
  SDL_Texture* t = SDL_CreateTextureFromSurface(FRenderer, s);
  if (!t) return;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(t, alpha);
  SDL_Rect d{x, y, s->w, s->h};
  SDL_RenderCopy(FRenderer, t, nullptr, &d);
  SDL_DestroyTexture(t);
}

void TDXDraw::Copiar(SDL_Texture* t, const SDL_Rect* origen, const SDL_Rect& destino, double angulo,
                     const SDL_FPoint* centro) {
  if (!FRenderer || !t) return;
  if (angulo != 0) {
    const SDL_FRect d{static_cast<float>(destino.x), static_cast<float>(destino.y), static_cast<float>(destino.w),
                      static_cast<float>(destino.h)};
    SDL_RenderCopyExF(FRenderer, t, origen, &d, angulo, centro, SDL_FLIP_NONE);
  } else {
    SDL_RenderCopy(FRenderer, t, origen, &destino);
  }
}

SDL_Texture* TDXDraw::CrearDestino(int ancho, int alto) {
  if (!FRenderer || ancho <= 0 || alto <= 0) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(FRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, ancho, alto);
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

void TDXDraw::FijarDestino(SDL_Texture* t) {
  if (!FRenderer) return;
  FDestino = t;
  SDL_SetRenderTarget(FRenderer, t ? t : (FPintandoEncima ? nullptr : FBackBuffer));
}

// The back buffer is scaled to the window, keeping its proportions (bars on
// the sides or above and below); the windows over the game are drawn at the
// same scale.
void TDXDraw::CalcularDestino() {
  int ow = FAncho, oh = FAlto;
  if (FRenderer && FModo == TModoSuperficie::Ventana) SDL_GetRendererOutputSize(FRenderer, &ow, &oh);
  if (ow <= 0 || oh <= 0) {
    ow = FAncho;
    oh = FAlto;
  }
  FEscala = std::min(static_cast<float>(ow) / static_cast<float>(FAncho), static_cast<float>(oh) / static_cast<float>(FAlto));
  if (FEscala <= 0) FEscala = 1;
  int dw = static_cast<int>(FAncho * FEscala + 0.5f), dh = static_cast<int>(FAlto * FEscala + 0.5f);
  FRectDestino = SDL_Rect{(ow - dw) / 2, (oh - dh) / 2, dw, dh};
}

SDL_Point TDXDraw::ALogico(int x, int y) const {
  if (FEscala <= 0) return SDL_Point{x, y};
  return SDL_Point{static_cast<int>((x - FRectDestino.x) / FEscala), static_cast<int>((y - FRectDestino.y) / FEscala)};
}

void TDXDraw::PresentarInterno() {
  if (FReloj) FUltimaPresentacion = FReloj();
  if (!FRenderer || !FBackBuffer) {
    if (AlPintarEncima && FModo == TModoSuperficie::Nula) AlPintarEncima(*this);
    return;
  }
  CalcularDestino();
  SDL_SetRenderTarget(FRenderer, nullptr);
  SDL_RenderSetScale(FRenderer, 1, 1);
  SDL_RenderSetViewport(FRenderer, nullptr);
  SDL_RenderSetClipRect(FRenderer, nullptr);
  SDL_SetRenderDrawBlendMode(FRenderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(FRenderer, 0, 0, 0, 255);
  SDL_RenderClear(FRenderer);
  SDL_RenderCopy(FRenderer, FBackBuffer, nullptr, &FRectDestino);
  if (AlPintarEncima) {
    SDL_RenderSetScale(FRenderer, FEscala, FEscala);
    SDL_Rect vista{static_cast<int>(FRectDestino.x / FEscala), static_cast<int>(FRectDestino.y / FEscala), FAncho, FAlto};
    SDL_RenderSetViewport(FRenderer, &vista);
    FPintandoEncima = true;
    AlPintarEncima(*this);
    FPintandoEncima = false;
    SDL_SetRenderTarget(FRenderer, nullptr);
    SDL_RenderSetClipRect(FRenderer, nullptr);
    SDL_RenderSetScale(FRenderer, 1, 1);
    SDL_RenderSetViewport(FRenderer, nullptr);
  }
  SDL_RenderPresent(FRenderer);
  SDL_SetRenderTarget(FRenderer, FBackBuffer);
  FDestino = nullptr;
}

void TDXDraw::Flip() { PresentarInterno(); }

void TDXDraw::Presentar() { PresentarInterno(); }

SDL_Surface* TDXDraw::LeerBackBuffer() {
  if (!FRenderer || !FBackBuffer) return nullptr;
  SDL_Texture* anterior = SDL_GetRenderTarget(FRenderer);
  SDL_SetRenderTarget(FRenderer, FBackBuffer);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, FAncho, FAlto, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s && SDL_RenderReadPixels(FRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
    SDL_FreeSurface(s);
    s = nullptr;
  }
  SDL_SetRenderTarget(FRenderer, anterior);
  return s;
}
