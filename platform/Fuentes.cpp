/*
 * Indexes TrueType faces from folders as family and style records, resolves requested family
 * names, picks the closest-styled face and opens one SDL_ttf font per face, height and synthetic
 * style. Open fonts stay in FAbiertas until destruction, and rendered texts go into a
 * least-recently-used list with a hash index. The bitmap font maps each byte to a frame of one
 * picture through a 256-entry table, which is rebuilt when the alphabet changes. Every TrueType
 * call is gated on TTF_Init having succeeded.
 */
#include "platform/Fuentes.h"

#include <dirent.h>

#include <algorithm>

#include "platform/Imagenes.h"
#include "platform/Rutas.h"
#include "platform/Superficie.h"
#include "platform/Texto.h"

namespace {

// Rendered surfaces kept; past this, the least recently used are freed.
constexpr size_t kTextosEnCache = 256;
const char* const kCarpetaSistema = "/usr/share/fonts/truetype/dejavu";

bool Contiene(const std::string& s, const char* parte) { return s.find(parte) != std::string::npos; }

}  // namespace

TFuentesTTF::TFuentesTTF() {
  if (TTF_Init() == 0) FIniciado = true;
}

TFuentesTTF::~TFuentesTTF() {
  // Surfaces and fonts are released before TTF_Quit shuts the library down.
  for (auto& e : FCache) SDL_FreeSurface(e.Superficie);
  for (auto& [k, f] : FAbiertas) TTF_CloseFont(f);
  if (FIniciado) TTF_Quit();
}

void TFuentesTTF::Registrar(const std::string& carpeta) {
  if (!FIniciado) return;
  DIR* d = opendir(carpeta.c_str());
  if (!d) return;
  std::vector<std::string> nombres;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    // The mask is matched on the Windows-1252 form of the name. Directories whose names end in
    // .ttf are skipped.
    if (rutas::CoincideMascara(texto::Utf8ACp1252(n), "*.ttf") && rutas::EsFichero(carpeta + "/" + n))
      nombres.push_back(n);
  }
  closedir(d);
  // Sorted, so which face comes first (for Elegir's ties and the last fallback) does not depend on
  // readdir order.
  std::sort(nombres.begin(), nombres.end());
  for (const auto& n : nombres) {
    std::string ruta = carpeta + "/" + n;
    // Opened only to read its family and style names, then closed; Obtener opens it again at each
    // needed height.
    TTF_Font* f = TTF_OpenFont(ruta.c_str(), 12);
    if (!f) continue;
    TCara c;
    const char* familia = TTF_FontFaceFamilyName(f);
    const char* estilo = TTF_FontFaceStyleName(f);
    c.Familia = texto::MinusculasAscii(familia ? familia : "");
    std::string est = estilo ? estilo : "";
    // Style flags come from words in the style name, so "Bold Oblique" sets both.
    c.Negrita = Contiene(est, "Bold");
    c.Cursiva = Contiene(est, "Oblique") || Contiene(est, "Italic");
    c.Ruta = ruta;
    TTF_CloseFont(f);
    if (!c.Familia.empty()) FCaras.push_back(std::move(c));
  }
}

void TFuentesTTF::RegistrarSistemaSiHaceFalta() {
  // The system folder is tried at most once, and only while nothing is registered.
  if (!FCaras.empty() || FSistemaProbado) return;
  FSistemaProbado = true;
  Registrar(kCarpetaSistema);
}

std::string TFuentesTTF::FamiliaResuelta(const std::string& nombre) const {
  std::string buscada = texto::Minusculas(texto::Recortar(nombre));
  auto existe = [&](const std::string& f) {
    for (const auto& c : FCaras)
      if (c.Familia == f) return true;
    return false;
  };
  if (existe(buscada)) return buscada;
  // The stage-clear panel's family is the rounded display face of the art.
  if (buscada == "addlgbitmap09" && existe("comfortaa")) return "comfortaa";
  // Fallback chain: an unknown family goes to "dejavu sans", the panel family to Comfortaa, then
  // DejaVu Sans Mono, then DejaVu Sans, then the first face. With no faces the result is empty and
  // Elegir finds nothing.
  std::string alias = buscada == "addlgbitmap09" ? "dejavu sans mono" : "dejavu sans";
  if (existe(alias)) return alias;
  if (existe("dejavu sans")) return "dejavu sans";
  return FCaras.empty() ? std::string() : FCaras.front().Familia;
}

const TFuentesTTF::TCara* TFuentesTTF::Elegir(const std::string& familia, bool negrita, bool cursiva) const {
  const TCara* mejor = nullptr;
  int puntos = -1;
  for (const auto& c : FCaras) {
    if (c.Familia != familia) continue;
    // Weight counts 2 and slant 1, and the strict > keeps the first of equal scores. Asking for
    // bold italic among Regular, Bold and Italic picks Bold (2), and Obtener then adds italic.
    int p = (c.Negrita == negrita ? 2 : 0) + (c.Cursiva == cursiva ? 1 : 0);
    if (p > puntos) {
      puntos = p;
      mejor = &c;
    }
  }
  return mejor;
}

TTF_Font* TFuentesTTF::Obtener(const TFuente& f) {
  if (!FIniciado) return nullptr;
  RegistrarSistemaSiHaceFalta();
  const TCara* cara = Elegir(FamiliaResuelta(f.Nombre), f.Negrita, f.Cursiva);
  if (!cara) return nullptr;
  int estilo = TTF_STYLE_NORMAL;
  // Styles the chosen face lacks are synthesized by SDL_ttf.
  if (f.Negrita && !cara->Negrita) estilo |= TTF_STYLE_BOLD;
  if (f.Cursiva && !cara->Cursiva) estilo |= TTF_STYLE_ITALIC;
  int alto = f.Alto > 0 ? f.Alto : 1;
  // The key holds path, height and synthetic style, so each combination is its own font; a height
  // of 0 or less opens at 1.
  std::string clave = cara->Ruta + "|" + std::to_string(alto) + "|" + std::to_string(estilo);
  auto it = FAbiertas.find(clave);
  if (it != FAbiertas.end()) return it->second;
  TTF_Font* fuente = TTF_OpenFont(cara->Ruta.c_str(), alto);
  if (!fuente) return nullptr;
  TTF_SetFontStyle(fuente, estilo);
  FAbiertas.emplace(clave, fuente);
  return fuente;
}

TTF_Font* TFuentesTTF::ObtenerContorno(const TFuente& f) {
  TTF_Font* base = Obtener(f);
  if (!base || f.Contorno <= 0) return nullptr;
  // The base font stays in FAbiertas until destruction, so its address identifies it here for the
  // object's whole life.
  const std::string clave =
      std::to_string(reinterpret_cast<uintptr_t>(base)) + "|contorno|" + std::to_string(f.Contorno);
  auto it = FAbiertas.find(clave);
  if (it != FAbiertas.end()) return it->second;
  const TCara* cara = Elegir(FamiliaResuelta(f.Nombre), f.Negrita, f.Cursiva);
  TTF_Font* fuente = cara ? TTF_OpenFont(cara->Ruta.c_str(), f.Alto > 0 ? f.Alto : 1) : nullptr;
  if (!fuente) return nullptr;
  // Copies the base's synthetic style so the ring follows the same glyph shapes.
  TTF_SetFontStyle(fuente, TTF_GetFontStyle(base));
  TTF_SetFontOutline(fuente, f.Contorno);
  FAbiertas.emplace(clave, fuente);
  return fuente;
}

SDL_Point TFuentesTTF::Medir(const TFuente& f, const std::string& texto) {
  TTF_Font* fuente = Obtener(f);
  const int borde = std::max(0, f.Contorno) * 2;
  // With no font, each byte is estimated at half the height: "Hola" at 16 with a ring of 1
  // measures 34×18.
  if (!fuente) return SDL_Point{static_cast<int>(texto.size()) * (f.Alto / 2) + borde, f.Alto + borde};
  int w = 0, h = 0;
  // Empty text still takes a line's height, so layouts keep the line.
  if (texto.empty()) return SDL_Point{0, TTF_FontHeight(fuente) + borde};
  TTF_SizeUTF8(fuente, texto::CharsetAUtf8(texto, f.Charset).c_str(), &w, &h);
  return SDL_Point{w + borde, h + borde};
}

int TFuentesTTF::AltoLinea(const TFuente& f) {
  TTF_Font* fuente = Obtener(f);
  return fuente ? TTF_FontHeight(fuente) : f.Alto;
}

SDL_Surface* TFuentesTTF::Renderizar(const TFuente& f, const std::string& texto) {
  if (texto.empty()) return nullptr;
  TTF_Font* fuente = Obtener(f);
  if (!fuente) return nullptr;
  // The key takes in everything that changes the pixels: font, colour, charset, text and, when
  // outlined, ring width and colour.
  std::string clave = std::to_string(reinterpret_cast<uintptr_t>(fuente)) + "|" + std::to_string(f.Color) + "|" +
                      std::to_string(f.Charset) + "|" + texto;
  if (f.Contorno > 0)
    clave.append("|").append(std::to_string(f.Contorno)).append("|").append(std::to_string(f.ColorContorno));
  auto it = FIndiceCache.find(clave);
  if (it != FIndiceCache.end()) {
    // A hit moves to the front. The cache owns the surface, and a later call may evict and free
    // it.
    FCache.splice(FCache.begin(), FCache, it->second);
    return it->second->Superficie;
  }
  const std::string utf8 = texto::CharsetAUtf8(texto, f.Charset);
  SDL_Surface* s = TTF_RenderUTF8_Blended(fuente, utf8.c_str(), ColorSDL(f.Color));
  if (!s) return nullptr;
  // The ring is drawn by the outlined face; the glyphs go over it, moved by
  // the ring's width.
  if (TTF_Font* contorno = f.Contorno > 0 ? ObtenerContorno(f) : nullptr) {
    if (SDL_Surface* anillo = TTF_RenderUTF8_Blended(contorno, utf8.c_str(), ColorSDL(f.ColorContorno))) {
      // Offset by the ring width, matching the 2 × Contorno that Medir adds.
      SDL_Rect d{f.Contorno, f.Contorno, s->w, s->h};
      // Blended, so the glyphs' alpha composites over the ring instead of replacing it.
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
      SDL_BlitSurface(s, nullptr, anillo, &d);
      SDL_FreeSurface(s);
      s = anillo;
    }
  }
  FCache.push_front(TEntradaCache{clave, s});
  FIndiceCache[clave] = FCache.begin();
  // Eviction takes the back, the least recently used entry.
  while (FCache.size() > kTextosEnCache) {
    FIndiceCache.erase(FCache.back().Clave);
    SDL_FreeSurface(FCache.back().Superficie);
    FCache.pop_back();
  }
  return s;
}

// ---------------------------------------------------------------------------

void TDXPowerFont::Indexar() const {
  // The table is rebuilt only when Alfabeto differs from the copy it was built from, since callers
  // may change it directly.
  if (FIndexado && FAlfabetoIndexado == Alfabeto) return;
  FIndexado = true;
  FAlfabetoIndexado = Alfabeto;
  for (int& i : FIndice) i = -1;
  for (size_t i = 0; i < Alfabeto.size(); ++i) {
    auto c = static_cast<unsigned char>(Alfabeto[i]);
    // With duplicate letters in the alphabet, the first occurrence wins.
    if (FIndice[c] < 0) FIndice[c] = static_cast<int>(i);
  }
  // A letter with an accent that the alphabet lacks is drawn as its plain
  // letter ("Zoológico" in the small font): the Windows-1252 letters
  // 0xC0..0xFF and the plain letter of each.
  static const char kPlanas[65] =
      "AAAAAA?CEEEEIIII?NOOOOO?OUUUUY??"
      "aaaaaa?ceeeeiiii?nooooo?ouuuuy?y";
  // Only letters the alphabet lacks are filled, from the plain letter's entry; that entry may
  // itself be -1.
  for (int c = 0xC0; c <= 0xFF; ++c) {
    const char plana = kPlanas[c - 0xC0];
    if (FIndice[c] < 0 && plana != '?') FIndice[c] = FIndice[static_cast<unsigned char>(plana)];
  }
}

void TDXPowerFont::Configurar(TImagen* imagen, std::string alfabeto, std::string anchos) {
  Imagen = imagen;
  Alfabeto = std::move(alfabeto);
  Anchos = std::move(anchos);
}

int TDXPowerFont::AnchoGlifo() const { return Imagen ? Imagen->AnchoPatron() : 0; }
int TDXPowerFont::AltoGlifo() const { return Imagen ? Imagen->AltoPatron() : 0; }

int TDXPowerFont::AnchoTexto(const std::string& texto) const {
  Indexar();
  int w = AnchoGlifo();
  // Starts at w, as TextOut's pen starts at x + w, so the result is relative to x.
  int pluma = w;
  for (unsigned char c : texto) {
    int i = FIndice[c];
    // With w = 10 and width digits "20", "ab" gives 10 - 2 + 10 - 0 + 10 = 28.
    if (i >= 0 && static_cast<size_t>(i) < Anchos.size() && Anchos[i] >= '0' && Anchos[i] <= '9')
      pluma -= Anchos[i] - '0';
    pluma += w;
  }
  return pluma;
}

void TDXPowerFont::TextOut(TDXDraw& s, int x, int y, const std::string& texto, int64_t color) const {
  if (!Imagen) return;
  Indexar();
  int w = AnchoGlifo();
  int h = AltoGlifo();
  int pluma = x + w;
  for (unsigned char c : texto) {
    int i = FIndice[c];
    if (i >= 0) {
      SDL_Rect d{pluma, y, w, h};
      // -1 tints with white, which leaves the glyph's colours as drawn.
      uint32_t tinte = color < 0 ? 0xFFFFFFu : static_cast<uint32_t>(color);
      Imagen->Dibujar(s, d, i, Alpha ? TMezcla::Alpha : TMezcla::Normal, Alpha ? ValorAlpha : 255, tinte);
      // A byte not in the alphabet draws nothing but still moves the pen by w.
      if (static_cast<size_t>(i) < Anchos.size() && Anchos[i] >= '0' && Anchos[i] <= '9') pluma -= Anchos[i] - '0';
    }
    pluma += w;
  }
}
