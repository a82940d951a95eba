/*
 * Loads the splash logo named in the settings and shows it in a borderless, always-on-top window
 * of the logo's size, shaped from the logo where the display allows it. Crear fills FLogo, and
 * Mostrar does nothing until it has. Liberar frees the renderer, then the window, then the
 * surface, and nulls each pointer, so calling it again, as the destructor does, finds nothing left
 * to free.
 */
#include "shell/Inicio.h"

#include "platform/CargaImagen.h"
#include "platform/Dialogo.h"
#include "platform/Imagenes.h"
#include "platform/Ini.h"
#include "platform/Rutas.h"
#include "platform/Texto.h"
#include "shell/Principal.h"

TF_Inicio::~TF_Inicio() { Liberar(); }

bool TF_Inicio::Crear(const TRutas& rutas) {
  TIniFile ini(rutas.Resolver(kFicheroConfiguracion));
  FNombre = ini.ReadString("Graficos", "Logo", "Logo.png");
  std::string relativa = "graficos\\" + FNombre;
  std::string error = "File not found ..\\Graficos\\" + FNombre;
  if (!rutas.ExisteFichero(relativa)) {
    CajaError(error);
    return false;
  }
  // Bitmaps are taken as they are; other pictures are drawn with their alpha
  // onto an opaque bitmap of their size (black below).
  std::string ext = texto::Mayusculas(FNombre.size() >= 4 ? FNombre.substr(FNombre.size() - 4) : std::string());
  SDL_Surface* s = nullptr;
  std::string ruta = rutas.Resolver(relativa);
  SDL_Surface* leida = imagen::Cargar(ruta, imagen::kPngBmp);
  if (ext == ".BMP") {
    s = leida;
  } else {
    SDL_Surface* png = leida;
    if (png) {
      // The blend onto black makes the result fully opaque, with a half-transparent pixel ending
      // half as bright as its colour.
      s = SDL_CreateRGBSurfaceWithFormat(0, png->w, png->h, 32, SDL_PIXELFORMAT_ARGB8888);
      if (s) {
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
        SDL_SetSurfaceBlendMode(png, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(png, nullptr, s, nullptr);
      }
      // The loaded picture is freed whether or not the new surface was made; only the copy is
      // kept.
      SDL_FreeSurface(png);
    }
  }
  // A failed load, a failed copy and an empty picture all end in the same error box as a missing
  // file.
  if (!s || s->w <= 0 || s->h <= 0) {
    if (s) SDL_FreeSurface(s);
    CajaError(error);
    return false;
  }
  FLogo = s;
  return true;
}

SDL_Surface* TF_Inicio::Forma(SDL_Surface* logo) {
  if (!logo) return nullptr;
  // Converting to ARGB8888 lets each pixel be handled as one 32-bit word with alpha in the top
  // byte, whatever the logo's own format.
  SDL_Surface* f = SDL_ConvertSurfaceFormat(logo, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!f || f->w <= 0 || f->h <= 0) return f;
  SDL_LockSurface(f);
  auto fila = [&](int y) { return imagen::Fila(f, y); };
  // The key is only the RGB of pixel (0, 0), so the alpha of the source pixels plays no part.
  const uint32_t clave = fila(0)[0] & 0x00FFFFFFu;
  for (int y = 0; y < f->h; ++y) {
    uint32_t* p = fila(y);
    // With key 0x000000, a pixel 0xFF000000 becomes 0x00000000 (hidden) and 0x80102030 becomes
    // 0xFF102030 (shown).
    for (int x = 0; x < f->w; ++x) p[x] = (p[x] & 0x00FFFFFFu) | ((p[x] & 0x00FFFFFFu) == clave ? 0u : 0xFF000000u);
  }
  SDL_UnlockSurface(f);
  return f;
}

void TF_Inicio::Mostrar() {
  if (!FLogo || !SDL_WasInit(SDL_INIT_VIDEO)) return;
  const char* driver = SDL_GetCurrentVideoDriver();
  // Under the dummy driver there is no real display to show a window on.
  if (driver && std::string(driver) == "dummy") return;
  std::string titulo = texto::Cp1252AUtf8(kTituloJuego);
  FVentana = SDL_CreateShapedWindow(titulo.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    static_cast<unsigned>(FLogo->w), static_cast<unsigned>(FLogo->h),
                                    SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR);
  if (FVentana) {
    SDL_Surface* forma = Forma(FLogo);
    SDL_WindowShapeMode modo;
    modo.mode = ShapeModeBinarizeAlpha;
    // The shape only has alpha 0 or 255, so any cutoff between them splits it the same way.
    modo.parameters.binarizationCutoff = 128;
    if (forma) {
      SDL_SetWindowShape(FVentana, forma, &modo);
      SDL_FreeSurface(forma);
    }
  } else {
    // Displays without shaped windows get the plain rectangle.
    FVentana = SDL_CreateWindow(titulo.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, FLogo->w, FLogo->h,
                                SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR);
  }
  if (!FVentana) return;
  SDL_ShowWindow(FVentana);
  FRenderer = SDL_CreateRenderer(FVentana, -1, 0);
  if (FRenderer) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(FRenderer, FLogo);
    SDL_RenderClear(FRenderer);
    if (t) SDL_RenderCopy(FRenderer, t, nullptr, nullptr);
    SDL_RenderPresent(FRenderer);
    if (t) SDL_DestroyTexture(t);
  }
  // Pumping events lets the window appear and paint even though no event loop runs during the rest
  // of start-up.
  SDL_PumpEvents();
}

void TF_Inicio::Liberar() {
  if (FRenderer) SDL_DestroyRenderer(FRenderer);
  FRenderer = nullptr;
  if (FVentana) SDL_DestroyWindow(FVentana);
  FVentana = nullptr;
  if (FLogo) SDL_FreeSurface(FLogo);
  FLogo = nullptr;
}
