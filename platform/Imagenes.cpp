/*
 * Holds pictures for drawing through an SDL renderer. A TImagen keeps either an ARGB8888 surface
 * or still-encoded PNG bytes, which it decodes on the first call to Superficie. Frames form a grid
 * set by pattern size and gap, and RectPatron locates one. Textures are made lazily for one
 * renderer, tied to its lifetime through the weak FVida, and rebuilt when the key colour or its
 * flag changes. The Draw wrappers all go through Dibujar, which clips the frame, picks the blend
 * mode and falls back to a multiply texture for subtraction. TDXImageList owns the pictures and
 * finds them by name without regard to case.
 */
#include "platform/Imagenes.h"

#include <algorithm>
#include <limits>

#include "platform/CargaImagen.h"
#include "platform/Conversion.h"
#include "platform/Dxg.h"
#include "platform/Rutas.h"
#include "platform/Texto.h"

namespace {

SDL_BlendMode ModoResta() {
  // Colour becomes dst − src × srcAlpha; destination alpha is kept (src × 0 + dst × 1).
  return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE,
                                    SDL_BLENDOPERATION_REV_SUBTRACT, SDL_BLENDFACTOR_ZERO,
                                    SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
}

inline uint32_t BgrDeArgb(uint32_t p) {
  // Swaps red and blue between an ARGB pixel and a 0x00BBGGRR colour and drops alpha: 0xFF112233
  // gives 0x332211.
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}
inline uint32_t ArgbDeBgr(uint32_t c) {
  // The reverse, with alpha forced to opaque.
  return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Converts any surface to an opaque ARGB8888 copy; pixels with alpha below
// 128 take the background colour. Frees `origen`.
SDL_Surface* Aplanar(SDL_Surface* origen, uint32_t colorFondo) {
  if (!origen) return nullptr;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(origen, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(origen);
  if (!s) return nullptr;
  const uint32_t fondo = ArgbDeBgr(colorFondo);
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    uint32_t* fila = imagen::Fila(s, y);
    // Alpha below 128 takes the background and the rest becomes opaque, so no partial transparency
    // is left; hence the plain copy blend mode set below.
    for (int x = 0; x < s->w; ++x) fila[x] = (fila[x] >> 24) < 128 ? fondo : (fila[x] | 0xFF000000u);
  }
  SDL_UnlockSurface(s);
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------

TImagen::TImagen(std::string nombre, SDL_Surface* superficie) : Name(std::move(nombre)), FSuperficie(superficie) {
  // Takes ownership of the surface. Converting it to ARGB8888 lets imagen::Fila treat rows as
  // 32-bit pixels. A failed conversion leaves it empty with size 0.
  if (FSuperficie && FSuperficie->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(FSuperficie, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(FSuperficie);
    FSuperficie = s;
  }
  FAncho = FSuperficie ? FSuperficie->w : 0;
  FAlto = FSuperficie ? FSuperficie->h : 0;
}

std::unique_ptr<TImagen> TImagen::DesdePng(std::string nombre, std::string png, uint32_t colorFondo,
                                           std::string* error) {
  // The whole structure is checked now (signature, declared size, every
  // chunk inside the data, the closing IEND), so a cut or hostile picture is
  // refused here rather than drawing nothing later.
  imagen::TCabecera cabecera;
  if (!imagen::Comprobar(png, imagen::kPng, cabecera, error)) return nullptr;
  auto img = std::unique_ptr<TImagen>(new TImagen(std::move(nombre), nullptr));
  img->FAncho = static_cast<int>(cabecera.Ancho);
  // Sizes come from the checked header, so Width, Height and frame layout work before any
  // decoding.
  img->FAlto = static_cast<int>(cabecera.Alto);
  img->FPng = std::move(png);
  img->FColorFondo = colorFondo;
  return img;
}

SDL_Surface* TImagen::Superficie() const {
  if (!FSuperficie && !FPng.empty()) {
    std::string png;
    // Swapping empties FPng, so a failed decode is not retried and Width and Height then read 0.
    png.swap(FPng);
    FSuperficie = TDXImageList::CargarSuperficieMemoria(png, FColorFondo, nullptr, imagen::kPng);
    // A picture whose pixels do not decode is an empty one (it draws nothing).
  }
  return FSuperficie;
}

TImagen::~TImagen() {
  // Textures go before the surface they were made from.
  LiberarTexturas();
  if (FSuperficie) SDL_FreeSurface(FSuperficie);
}

int TImagen::Width() const { return (FSuperficie || !FPng.empty()) ? FAncho : 0; }
int TImagen::Height() const { return (FSuperficie || !FPng.empty()) ? FAlto : 0; }

// Frame sizes and gaps come from image lists and stage files: sums and
// products are taken in 64 bits (a frame lying beyond the picture draws
// nothing, as any frame past its edge does).
namespace {
// The last frame needs no trailing gap, hence lado + salto: 100 wide, pattern 30 and gap 5 give
// 105 / 35 = 3. The count is kept within 1..lado, and a step below 1 gives 1.
int Cuantos(int lado, int patron, int salto) {
  if (lado <= 0) return 0;
  const int64_t paso = static_cast<int64_t>(patron) + salto;
  if (paso < 1) return 1;
  return static_cast<int>(std::clamp<int64_t>((static_cast<int64_t>(lado) + salto) / paso, 1, lado));
}
int Desde(int indice, int patron, int salto) {
  // Offsets past int range are capped, which puts such a frame outside the picture.
  return static_cast<int>(std::min<int64_t>(static_cast<int64_t>(indice) * (static_cast<int64_t>(patron) + salto),
                                            std::numeric_limits<int>::max()));
}
}  // namespace

int TImagen::Columnas() const { return Cuantos(Width(), AnchoPatron(), SkipWidth); }
int TImagen::Filas() const { return Cuantos(Height(), AltoPatron(), SkipHeight); }

SDL_Rect TImagen::RectPatron(int frame) const {
  int n = PatternCount();
  if (n <= 0) return SDL_Rect{0, 0, 0, 0};
  // An out-of-range frame draws the first or last one. With 3 columns, frame 4 is column 1, row 1,
  // at (35, 35) for pattern 30 and gap 5.
  frame = std::clamp(frame, 0, n - 1);
  int c = Columnas();
  return SDL_Rect{Desde(frame % c, AnchoPatron(), SkipWidth), Desde(frame / c, AltoPatron(), SkipHeight),
                  AnchoPatron(), AltoPatron()};
}

bool TImagen::Pixel(int x, int y, uint32_t& color) const {
  // Forces the pending decode first. The colour comes back as 0x00BBGGRR.
  Superficie();
  if (!FSuperficie || x < 0 || y < 0 || x >= FSuperficie->w || y >= FSuperficie->h) return false;
  color = BgrDeArgb(imagen::Fila(FSuperficie, y)[x]);
  return true;
}

void TImagen::CambiarSuperficie(SDL_Surface* nueva) {
  LiberarTexturas();
  if (FSuperficie) SDL_FreeSurface(FSuperficie);
  // Clearing FPng keeps a pending decode from replacing the new surface.
  FPng.clear();
  FSuperficie = nueva;
  if (FSuperficie && FSuperficie->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(FSuperficie, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(FSuperficie);
    FSuperficie = s;
  }
  FAncho = FSuperficie ? FSuperficie->w : 0;
  FAlto = FSuperficie ? FSuperficie->h : 0;
}

void TImagen::LiberarTexturas() {
  // In SDL a destroyed renderer takes its textures with it, so textures of an expired renderer are
  // only forgotten, not destroyed.
  bool vivo = !FVida.expired();
  if (FTextura && vivo) SDL_DestroyTexture(FTextura);
  FTextura = nullptr;
  if (vivo)
    for (auto& [a, t] : FTexturasResta) SDL_DestroyTexture(t);
  FTexturasResta.clear();
  FVida.reset();
}

bool TImagen::MismoRenderer(TDXDraw& s) const {
  auto actual = s.Vida().lock();
  // An expired or never-set lifetime never matches.
  return actual && actual == FVida.lock();
}

SDL_Texture* TImagen::Textura(TDXDraw& s) {
  if (!Superficie() || !s.Renderer()) return nullptr;
  bool mismo = MismoRenderer(s);
  // Reused only for the same renderer and the same key settings it was built with.
  if (FTextura && mismo && FColorTextura == TransparentColor && FTransparenteTextura == Transparent)
    return FTextura;
  if (mismo) {
    if (FTextura) SDL_DestroyTexture(FTextura);
    FTextura = nullptr;
  } else {
    // A different renderer drops every texture, subtractive ones too, and binds to the new
    // lifetime.
    LiberarTexturas();
    FVida = s.Vida();
  }
  FColorTextura = TransparentColor;
  FTransparenteTextura = Transparent;
  SDL_Surface* copia = SDL_ConvertSurfaceFormat(FSuperficie, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!copia) return nullptr;
  if (Transparent) {
    // The key colour becomes fully transparent on a copy; the surface keeps it, so Pixel still
    // reports the key.
    const uint32_t clave = ArgbDeBgr(TransparentColor) & 0x00FFFFFFu;
    SDL_LockSurface(copia);
    for (int y = 0; y < copia->h; ++y) {
      uint32_t* fila = imagen::Fila(copia, y);
      for (int x = 0; x < copia->w; ++x)
        if ((fila[x] & 0x00FFFFFFu) == clave) fila[x] = 0;
    }
    SDL_UnlockSurface(copia);
  }
  FTextura = SDL_CreateTextureFromSurface(s.Renderer(), copia);
  SDL_FreeSurface(copia);
  // Blending is only the default; Dibujar sets the mode on every draw.
  if (FTextura) SDL_SetTextureBlendMode(FTextura, SDL_BLENDMODE_BLEND);
  return FTextura;
}

// Renderers without custom blend modes: dst - src*a is drawn as a multiply by
// (255 - src*a/255). That is exact over white and takes away less over darker
// ground (in proportion to it), which is close enough for the light-on-black
// shadow pictures subtractive drawing is used for; black and the key colour
// take nothing away. One texture per alpha step of 8.
SDL_Texture* TImagen::TexturaResta(TDXDraw& s, int alpha) {
  if (!Superficie() || !s.Renderer()) return nullptr;
  if (!MismoRenderer(s)) {
    LiberarTexturas();
    FVida = s.Vida();
  }
  // The multiply textures bake the key in, so a changed key rebuilds them all.
  if (FColorResta != TransparentColor || FTransparenteResta != Transparent) {
    for (auto& [a, t] : FTexturasResta) SDL_DestroyTexture(t);
    FTexturasResta.clear();
    FColorResta = TransparentColor;
    FTransparenteResta = Transparent;
  }
  // Rounded to the nearest multiple of 8: 100 gives 104, and 255 gives 256, held at 255.
  int paso = std::clamp((alpha + 4) / 8 * 8, 0, 255);
  auto it = FTexturasResta.find(paso);
  if (it != FTexturasResta.end()) return it->second;
  SDL_Surface* copia = SDL_ConvertSurfaceFormat(FSuperficie, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!copia) return nullptr;
  const uint32_t clave = ArgbDeBgr(TransparentColor) & 0x00FFFFFFu;
  SDL_LockSurface(copia);
  for (int y = 0; y < copia->h; ++y) {
    uint32_t* fila = imagen::Fila(copia, y);
    for (int x = 0; x < copia->w; ++x) {
      uint32_t p = fila[x];
      if (Transparent && (p & 0x00FFFFFFu) == clave) {
        // Key pixels become white, which a multiply leaves unchanged.
        fila[x] = 0xFFFFFFFFu;
        continue;
      }
      auto canal = [&](int desp) {
        uint32_t v = (p >> desp) & 0xFF;
        // Each channel becomes 255 − v × paso / 255: v = 200 at paso 128 gives 155.
        return static_cast<uint32_t>(255 - v * static_cast<uint32_t>(paso) / 255) << desp;
      };
      fila[x] = 0xFF000000u | canal(16) | canal(8) | canal(0);
    }
  }
  SDL_UnlockSurface(copia);
  SDL_Texture* t = SDL_CreateTextureFromSurface(s.Renderer(), copia);
  SDL_FreeSurface(copia);
  if (!t) return nullptr;
  // Modulate multiplies the destination by the texture colour.
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_MOD);
  FTexturasResta[paso] = t;
  return t;
}

void TImagen::Dibujar(TDXDraw& s, const SDL_Rect& destino, int frame, TMezcla mezcla, int alpha, uint32_t tinte,
                      double angulo) {
  // A null or unready target, a picture without frames or a zero-sized destination draws nothing.
  // Negative sizes go on to the renderer.
  if (s.EsNula() || !s.Inicializado() || PatternCount() <= 0 || destino.w == 0 || destino.h == 0) return;
  alpha = std::clamp(alpha, 0, 255);
  // Normal mode ignores alpha, so alpha 0 still draws there.
  if (alpha == 0 && mezcla != TMezcla::Normal) return;
  SDL_Rect origen = RectPatron(frame);
  // A frame may reach past the picture (a pattern larger than the picture):
  // that part draws nothing, and the rest keeps the frame's scale. The
  // renderer would instead stretch what is left over the whole destination.
  SDL_Rect d = destino;
  SDL_FPoint centro{0, 0};
  const SDL_FPoint* giro = nullptr;  // the destination's middle
  const SDL_Rect dentro{0, 0, Width(), Height()};
  SDL_Rect visible;
  // A frame wholly outside the picture draws nothing.
  if (!SDL_IntersectRect(&origen, &dentro, &visible)) return;
  if (!SDL_RectEquals(&visible, &origen)) {
    const double ex = static_cast<double>(destino.w) / origen.w, ey = static_cast<double>(destino.h) / origen.h;
    auto borde = [](int base, int desde, double escala) { return base + Redondear(desde * escala); };
    // Example: a 64-wide frame at x = 64 in a 100-wide picture, drawn 128 wide, keeps 36 columns
    // at scale 2, so destination x runs from +0 to +72.
    const int x0 = borde(destino.x, visible.x - origen.x, ex), x1 = borde(destino.x, visible.x + visible.w - origen.x, ex);
    const int y0 = borde(destino.y, visible.y - origen.y, ey), y1 = borde(destino.y, visible.y + visible.h - origen.y, ey);
    d = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    if (d.w == 0 || d.h == 0) return;
    // Turned about the middle of the whole frame.
    centro = SDL_FPoint{static_cast<float>(destino.x - d.x) + destino.w / 2.0f,
                        static_cast<float>(destino.y - d.y) + destino.h / 2.0f};
    giro = &centro;
    origen = visible;
  }
  SDL_Texture* t = nullptr;
  // Alpha is baked into the multiply texture, and tint does not apply, so both modulations are
  // reset.
  if (mezcla == TMezcla::Resta && !s.SoportaResta()) {
    t = TexturaResta(s, alpha);
    if (!t) return;
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    s.Copiar(t, &origen, d, angulo, giro);
    return;
  }
  t = Textura(s);
  if (!t) return;
  // Tint by colour modulation; 0xFFFFFF leaves the colours as they are.
  SDL_Color c = ColorSDL(tinte);
  SDL_SetTextureColorMod(t, c.r, c.g, c.b);
  switch (mezcla) {
    case TMezcla::Normal:
      // A picture without a key colour is opaque: a plain copy is faster.
      SDL_SetTextureBlendMode(t, Transparent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      SDL_SetTextureAlphaMod(t, 255);
      break;
    case TMezcla::Alpha:
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureAlphaMod(t, static_cast<Uint8>(alpha));
      break;
    case TMezcla::Suma:
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_ADD);
      SDL_SetTextureAlphaMod(t, static_cast<Uint8>(alpha));
      break;
    case TMezcla::Resta:
      SDL_SetTextureBlendMode(t, ModoResta());
      SDL_SetTextureAlphaMod(t, static_cast<Uint8>(alpha));
      break;
  }
  s.Copiar(t, &origen, d, angulo, giro);
}

void TImagen::Draw(TDXDraw& s, int x, int y, int frame) {
  // Draws at the frame's own size.
  Dibujar(s, SDL_Rect{x, y, AnchoPatron(), AltoPatron()}, frame, TMezcla::Normal, 255);
}
void TImagen::StretchDraw(TDXDraw& s, const SDL_Rect& d, int frame) { Dibujar(s, d, frame, TMezcla::Normal, 255); }
void TImagen::DrawAlpha(TDXDraw& s, const SDL_Rect& d, int frame, int alpha) {
  Dibujar(s, d, frame, TMezcla::Alpha, alpha);
}
void TImagen::DrawAdd(TDXDraw& s, const SDL_Rect& d, int frame, int alpha) {
  Dibujar(s, d, frame, TMezcla::Suma, alpha);
}
void TImagen::DrawSub(TDXDraw& s, const SDL_Rect& d, int frame, int alpha) {
  Dibujar(s, d, frame, TMezcla::Resta, alpha);
}
void TImagen::DrawTinted(TDXDraw& s, const SDL_Rect& d, int frame, uint32_t color, int alpha) {
  // Full alpha takes the opaque path.
  Dibujar(s, d, frame, alpha >= 255 ? TMezcla::Normal : TMezcla::Alpha, alpha, color);
}
void TImagen::DrawRotate(TDXDraw& s, const SDL_Rect& d, int frame, double angulo, TMezcla mezcla, int alpha) {
  Dibujar(s, d, frame, mezcla, alpha, 0xFFFFFF, angulo);
}

// ---------------------------------------------------------------------------

SDL_Surface* TDXImageList::CargarSuperficie(const std::string& ruta, uint32_t colorFondo, std::string* error,
                                             unsigned formatos) {
  // Formats 0 means they are chosen from the file name.
  SDL_Surface* s = imagen::Cargar(ruta, formatos ? formatos : imagen::FormatosDeNombre(ruta), error);
  return s ? Aplanar(s, colorFondo) : nullptr;
}

SDL_Surface* TDXImageList::CargarSuperficieMemoria(const std::string& datos, uint32_t colorFondo,
                                                   std::string* error, unsigned formatos) {
  SDL_Surface* s = imagen::Decodificar(datos, formatos, error);
  return s ? Aplanar(s, colorFondo) : nullptr;
}

bool TDXImageList::CargarDxg(const std::string& ruta, std::string* error) {
  // Emptied first, and again on any failing entry, so the list holds either every entry or none.
  Clear();
  std::string datos;
  if (!rutas::LeerFichero(ruta, datos)) {
    if (error) *error = "cannot read " + ruta;
    return false;
  }
  std::vector<TEntradaDxg> entradas;
  if (!dxg::Leer(datos, entradas, error)) return false;
  for (const auto& e : entradas) {
    if (!Anadir(e, error)) {
      Clear();
      return false;
    }
  }
  return true;
}

TImagen* TDXImageList::Anadir(const TEntradaDxg& e, std::string* error) {
  std::string motivo;
  // A transparent entry's low-alpha pixels flatten to its key colour, which textures then make
  // transparent.
  auto img = TImagen::DesdePng(e.Nombre, e.Png, e.Transparente ? e.ColorTransparente : 0, &motivo);
  if (!img) {
    if (error) *error = "picture " + e.Nombre + ": " + motivo;
    return nullptr;
  }
  img->PatternWidth = e.AnchoPatron;
  img->PatternHeight = e.AltoPatron;
  img->SkipWidth = e.SaltoAncho;
  img->SkipHeight = e.SaltoAlto;
  img->Transparent = e.Transparente;
  img->TransparentColor = e.ColorTransparente;
  return Anadir(std::move(img));
}

TImagen* TDXImageList::AnadirFichero(const std::string& nombre, const std::string& ruta, std::string* error) {
  SDL_Surface* s = CargarSuperficie(ruta, 0, error);
  if (!s) return nullptr;
  return Anadir(std::make_unique<TImagen>(nombre, s));
}

TImagen* TDXImageList::Anadir(std::unique_ptr<TImagen> imagen) {
  TImagen* p = imagen.get();
  std::string clave = texto::Mayusculas(p->Name);
  FItems.push_back(std::move(imagen));
  // The key is the upper-case name. emplace keeps an existing key, so a later duplicate is stored
  // but not found by name.
  FIndice.emplace(clave, static_cast<int>(FItems.size()) - 1);  // the first one of a name wins
  return p;
}

TImagen* TDXImageList::Find(const std::string& nombre) const {
  int i = IndexOf(nombre);
  return i >= 0 ? FItems[static_cast<size_t>(i)].get() : nullptr;
}

int TDXImageList::IndexOf(const std::string& nombre) const {
  auto it = FIndice.find(texto::Mayusculas(nombre));
  return it == FIndice.end() ? -1 : it->second;
}

void TDXImageList::Borrar(int i) {
  // Out-of-range indexes are ignored. Erasing shifts later positions, so the index is rebuilt.
  if (i < 0 || i >= Count()) return;
  FItems.erase(FItems.begin() + i);
  Reindexar();
}

void TDXImageList::Clear() {
  FItems.clear();
  FIndice.clear();
}

void TDXImageList::LiberarTexturas() {
  for (auto& i : FItems) i->LiberarTexturas();
}

void TDXImageList::Reindexar() {
  FIndice.clear();
  // Rebuilt in order, so the first picture of a name still wins.
  for (size_t i = 0; i < FItems.size(); ++i) FIndice.emplace(texto::Mayusculas(FItems[i]->Name), static_cast<int>(i));
}
