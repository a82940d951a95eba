// Fonts: the TrueType fonts of the program's "Fonts" folder (loaded for this
// process only), and the bitmap fonts drawn from pictures of an image list.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

class TDXDraw;
class TImagen;

// A font as the windows ask for it: a family name ("Verdana"), a height in
// pixels (the em height), style and colour, and the character set of its text.
struct TFuente {
  std::string Nombre = "Verdana";
  int Alto = 16;
  bool Negrita = false;
  bool Cursiva = false;
  uint32_t Color = 0xFFFFFF;  // 0x00BBGGRR
  uint8_t Charset = 1;
  // A ring of this many pixels round every glyph, in ColorContorno (0: none).
  // The text then measures 2 × Contorno more each way, and its glyphs stand
  // Contorno pixels right of and below where they would without it.
  int Contorno = 0;
  uint32_t ColorContorno = 0;

  // Point sizes at 96 dots per inch, as the windows' designs give them.
  static int PixelesDePuntos(int puntos) { return (puntos * 96 + 36) / 72; }
};

class TFuentesTTF {
public:
  TFuentesTTF();
  ~TFuentesTTF();
  TFuentesTTF(const TFuentesTTF&) = delete;
  TFuentesTTF& operator=(const TFuentesTTF&) = delete;

  // Registers every "*.ttf" file of a folder (file-system path). Errors are
  // ignored. When no font at all has been registered when one is needed, the
  // system's DejaVu fonts serve.
  void Registrar(const std::string& carpeta);
  int Registradas() const { return static_cast<int>(FCaras.size()); }

  // Family names resolve to a registered face: an exact family match (without
  // regard to case) first; then the names the game's windows ask for map to
  // the bundled faces: "Verdana" and any other sans family -> "DejaVu Sans",
  // "AddLGBitmap09" (the stage-clear panel) -> "Comfortaa" (else
  // "DejaVu Sans Mono").
  TTF_Font* Obtener(const TFuente& f);
  TTF_Font* ObtenerContorno(const TFuente& f);  // the same face, drawing only the ring
  std::string FamiliaResuelta(const std::string& nombre) const;

  // Size of a one-line text; lines are not split here.
  SDL_Point Medir(const TFuente& f, const std::string& texto);
  int AltoLinea(const TFuente& f);

  // A rendered text, cached (most recent texts are kept).
  SDL_Surface* Renderizar(const TFuente& f, const std::string& texto);

private:
  struct TCara {
    std::string Familia;  // lower case
    bool Negrita = false;
    bool Cursiva = false;
    std::string Ruta;
  };
  const TCara* Elegir(const std::string& familia, bool negrita, bool cursiva) const;
  void RegistrarSistemaSiHaceFalta();

  std::vector<TCara> FCaras;
  std::map<std::string, TTF_Font*> FAbiertas;  // key: path + size
  struct TEntradaCache {
    std::string Clave;
    SDL_Surface* Superficie;
  };
  std::list<TEntradaCache> FCache;
  std::unordered_map<std::string, std::list<TEntradaCache>::iterator> FIndiceCache;
  bool FSistemaProbado = false;
  bool FIniciado = false;
};

// A bitmap font: glyphs are the frames of one picture, in the order of an
// alphabet. Glyph w = the picture's pattern width. The pen starts at X + w; for
// each character found in the alphabet (first occurrence), the glyph is drawn
// at the pen and the pen moves left by the width-reduction digit at the same
// position (when the digit string reaches that far); then, found or not, the
// pen moves right by w.
class TDXPowerFont {
public:
  TImagen* Imagen = nullptr;
  std::string Alfabeto;
  std::string Anchos;
  bool Alpha = false;        // drawn alpha-blended
  uint8_t ValorAlpha = 255;

  void Configurar(TImagen* imagen, std::string alfabeto, std::string anchos);
  // colour -1 draws the glyphs as they are; another value tints them.
  void TextOut(TDXDraw& s, int x, int y, const std::string& texto, int64_t color = -1) const;
  int AnchoGlifo() const;
  int AltoGlifo() const;
  // Where the pen ends, relative to x, after drawing `texto`.
  int AnchoTexto(const std::string& texto) const;
  int Indice(unsigned char c) const {
    Indexar();
    return FIndice[c];
  }

private:
  // Glyph of each byte, rebuilt whenever Alfabeto has changed (it is public).
  mutable int FIndice[256];
  mutable std::string FAlfabetoIndexado;
  mutable bool FIndexado = false;
  void Indexar() const;
};
