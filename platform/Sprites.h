// The sprite engine. Every actor and stage object is a sprite the engine owns.
// Move calls every sprite's DoMove once; Draw draws the visible ones in order
// of Z (sprites of equal Z in the order they got that Z); Dead frees the
// sprites marked dead. Sprites never free one another: they mark themselves
// (or others) dead and the engine frees them after the frame's movement;
// until that dead pass a marked sprite still moves and draws.
//
// Coordinates: a sprite's X and Y are screen pixels of the 720-wide design;
// the engine's world offset (WorldX, WorldY) is added when drawing, so on a
// 640-wide display (WorldX = -40) 40 pixels are cut on each side.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Superficie.h"

class TImagen;
class TSpriteEngine;

class TSprite {
public:
  explicit TSprite(TSpriteEngine& engine);
  virtual ~TSprite();
  TSprite(const TSprite&) = delete;
  TSprite& operator=(const TSprite&) = delete;

  TSpriteEngine& Engine;
  double X = 0, Y = 0;
  int Width = 0, Height = 0;
  bool Visible = true;
  bool Moved = true;   // DoMove runs

  int Z() const { return FZ; }
  void SetZ(int z);
  void Dead() { FMuerto = true; }
  bool Muerto() const { return FMuerto; }

  virtual void DoMove(double moveCount);
  virtual void DoDraw() {}

private:
  friend class TSpriteEngine;
  int FZ = 0;
  uint64_t FOrden = 0;
  bool FMuerto = false;
};

// A sprite drawn from a picture: frame AnimStart + trunc(AnimPos). Its DoMove
// advances AnimPos by AnimSpeed frames per millisecond, wrapping inside
// AnimCount when AnimLooped, else holding the last frame (also when the speed
// is 0 and AnimPos was set past the end).
class TImageSprite : public TSprite {
public:
  using TSprite::TSprite;
  TImagen* Image = nullptr;
  int AnimStart = 0;
  int AnimCount = 0;
  double AnimPos = 0;
  double AnimSpeed = 0;
  bool AnimLooped = false;

  // Sets the picture and takes Width, Height and AnimCount from it.
  void FijarImagen(TImagen* imagen);
  int FrameActual() const;
  void DoMove(double moveCount) override;
  void DoDraw() override;
};

// An image sprite with alpha, angle and blend mode; drawn stretched to its
// Width × Height.
class TImageSpriteEx : public TImageSprite {
public:
  using TImageSprite::TImageSprite;
  int Alpha = 255;
  double Angle = 0;  // degrees
  TMezcla BlendMode = TMezcla::Alpha;
  void DoDraw() override;
};

class TSpriteEngine {
public:
  explicit TSpriteEngine(TDXDraw& superficie);
  ~TSpriteEngine();
  TSpriteEngine(const TSpriteEngine&) = delete;
  TSpriteEngine& operator=(const TSpriteEngine&) = delete;

  TDXDraw& Surface;
  double WorldX = 0, WorldY = 0;
  double ProfundidadCamara = 0;   // camera depth along the road
  int Width = 640, Height = 480;  // the engine's area

  // Creates a sprite owned by the engine.
  template <typename T, typename... A>
  T* Crear(A&&... args) {
    auto s = std::make_unique<T>(*this, std::forward<A>(args)...);
    T* p = s.get();
    Anadir(std::move(s));
    return p;
  }
  void Anadir(std::unique_ptr<TSprite> s);

  void Move(double moveCount);
  void Draw();
  void Dead();
  void Clear();                 // frees every sprite
  int Count() const { return static_cast<int>(FSprites.size()); }
  TSprite* Items(int i) const { return FSprites[static_cast<size_t>(i)].get(); }
  int DrawCount() const { return FDibujados; }  // sprites drawn by the last Draw

private:
  friend class TSprite;
  void CambioZ() { FOrdenado = false; }
  std::vector<std::unique_ptr<TSprite>> FSprites;  // in order of creation
  std::vector<TSprite*> FOrdenDibujo;
  bool FOrdenado = true;
  uint64_t FSiguienteOrden = 0;
  int FDibujados = 0;
};
