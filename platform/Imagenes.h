// Image lists: named pictures with their frame (pattern) size, gaps, frame count
// and transparent colour. Every picture lives twice: a CPU copy (pixel tests
// read it) and, only where one is drawn, a texture for the current renderer
// with the key colour turned into alpha 0.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "platform/CargaImagen.h"
#include "platform/Superficie.h"

struct TEntradaDxg;

class TImagen {
public:
  TImagen(std::string nombre, SDL_Surface* superficie);  // takes ownership
  // A picture kept as PNG bytes and decoded the first time its pixels are
  // needed (drawing, a pixel read); its size comes from the PNG header. Start-up
  // then decodes only what it shows. Pixels with alpha below 128 take
  // `colorFondo`. Returns none, with the reason, when the bytes are not a
  // whole PNG picture the picture reader accepts (platform/CargaImagen.h).
  static std::unique_ptr<TImagen> DesdePng(std::string nombre, std::string png, uint32_t colorFondo,
                                           std::string* error = nullptr);
  ~TImagen();
  TImagen(const TImagen&) = delete;
  TImagen& operator=(const TImagen&) = delete;

  std::string Name;            // Windows-1252
  int PatternWidth = 0;        // 0 = the whole picture
  int PatternHeight = 0;
  int SkipWidth = 0;
  int SkipHeight = 0;
  bool Transparent = true;
  uint32_t TransparentColor = 0x00FF00FF;  // 0x00BBGGRR

  int Width() const;           // whole picture
  int Height() const;
  int AnchoPatron() const { return PatternWidth > 0 ? PatternWidth : Width(); }
  int AltoPatron() const { return PatternHeight > 0 ? PatternHeight : Height(); }
  int Columnas() const;
  int Filas() const;
  int PatternCount() const { return Columnas() * Filas(); }
  // Source rectangle of a frame; the frame index is clamped to the valid range.
  SDL_Rect RectPatron(int frame) const;

  // CPU copy (ARGB8888, fully opaque; the key colour marks transparency).
  SDL_Surface* Superficie() const;
  // Pixel as 0x00BBGGRR; outside the picture gives false.
  bool Pixel(int x, int y, uint32_t& color) const;
  // Replaces the pixels (the picture was changed); textures are rebuilt.
  void CambiarSuperficie(SDL_Surface* nueva);

  // Drawing on the surface; nothing happens on a Nula surface, with no frames,
  // or when the picture cannot be uploaded. A frame that reaches past the
  // picture (a pattern larger than it) shows the picture's part at the
  // frame's scale and nothing beyond.
  void Draw(TDXDraw& s, int x, int y, int frame);
  void StretchDraw(TDXDraw& s, const SDL_Rect& destino, int frame);
  void DrawAlpha(TDXDraw& s, const SDL_Rect& destino, int frame, int alpha);
  void DrawAdd(TDXDraw& s, const SDL_Rect& destino, int frame, int alpha);
  void DrawSub(TDXDraw& s, const SDL_Rect& destino, int frame, int alpha);
  // Tinted: every pixel's colour is multiplied by `color` (white glyphs take it).
  void DrawTinted(TDXDraw& s, const SDL_Rect& destino, int frame, uint32_t color, int alpha = 255);
  void DrawRotate(TDXDraw& s, const SDL_Rect& destino, int frame, double angulo, TMezcla mezcla, int alpha);
  void Dibujar(TDXDraw& s, const SDL_Rect& destino, int frame, TMezcla mezcla, int alpha,
               uint32_t tinte = 0xFFFFFF, double angulo = 0);

  void LiberarTexturas();

private:
  bool MismoRenderer(TDXDraw& s) const;
  SDL_Texture* Textura(TDXDraw& s);
  SDL_Texture* TexturaResta(TDXDraw& s, int alpha);

  mutable SDL_Surface* FSuperficie;
  mutable std::string FPng;      // not decoded yet
  uint32_t FColorFondo = 0;
  int FAncho = 0, FAlto = 0;
  SDL_Texture* FTextura = nullptr;
  std::weak_ptr<int> FVida;   // the renderer the textures belong to
  uint32_t FColorTextura = 0xFFFFFFFF;
  bool FTransparenteTextura = false;
  std::map<int, SDL_Texture*> FTexturasResta;  // fallback for renderers without subtractive blending
  uint32_t FColorResta = 0xFFFFFFFF;           // the key they were made with
  bool FTransparenteResta = false;
};

class TDXImageList {
public:
  TDXImageList() = default;
  TDXImageList(const TDXImageList&) = delete;
  TDXImageList& operator=(const TDXImageList&) = delete;

  // Loads a ".dxg" file (file-system path), replacing the list's content.
  // False with a reason when the file is missing or not a valid image list
  // (a truncated or undecodable picture included); the list is then empty.
  bool CargarDxg(const std::string& ruta, std::string* error = nullptr);
  // Adds a picture built from a container entry or from a file.
  TImagen* Anadir(const TEntradaDxg& entrada, std::string* error = nullptr);
  TImagen* AnadirFichero(const std::string& nombre, const std::string& ruta, std::string* error = nullptr);
  TImagen* Anadir(std::unique_ptr<TImagen> imagen);

  // Case-insensitive lookup; nullptr when the list has no such picture.
  TImagen* Find(const std::string& nombre) const;
  int IndexOf(const std::string& nombre) const;
  int Count() const { return static_cast<int>(FItems.size()); }
  TImagen* Items(int i) const { return FItems[static_cast<size_t>(i)].get(); }
  void Borrar(int i);
  void Clear();
  void LiberarTexturas();

  // Reads a picture file into an opaque ARGB8888 surface: pixels with alpha
  // below 128 become `colorFondo` (0x00BBGGRR). Through the picture reader
  // (platform/CargaImagen.h), in the formats given, or when 0 in those the
  // file's name allows (PNG and BMP, and GIF or JPEG where the name says so).
  static SDL_Surface* CargarSuperficie(const std::string& ruta, uint32_t colorFondo, std::string* error = nullptr,
                                       unsigned formatos = 0);
  // The same from bytes, in the formats given (imagen::TFormato bits).
  static SDL_Surface* CargarSuperficieMemoria(const std::string& datos, uint32_t colorFondo, std::string* error = nullptr,
                                              unsigned formatos = imagen::kPng);

private:
  void Reindexar();
  std::vector<std::unique_ptr<TImagen>> FItems;
  std::unordered_map<std::string, int> FIndice;  // folded name -> first index
};
