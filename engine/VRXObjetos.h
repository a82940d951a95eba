// Stage objects (scenery, obstacles, holes, water, entrances), the projected
// sprites of boss cores, the two pixel tests, and the stage background.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Sprites.h"

class TVRXMapa;
class TImagen;

class TVRXObjetoMapa : public TImageSpriteEx {
public:
  TVRXObjetoMapa(TSpriteEngine& motor, TVRXMapa* mapa);
  ~TVRXObjetoMapa() override;  // leaves the stage's list of its Tipo

  TVRXMapa* Mapa;
  int16_t Plano = 0;
  int16_t VelocidadAnim = 0;
  double XBase = 0, YBase = 0;
  int Filas = 1, Columnas = 1;
  std::string Grafico;
  int16_t Tipo = 0;
  int16_t ModoDibujo = 0;   // 0 alpha-blended, 1 additive, 2 subtractive, other: not drawn
  bool PorProfundidad = true;
  double Bloque = 0;
  double ProfundidadRelativa = 0;
  int AltoTotal = 0, AnchoTotal = 0;
  int X3D = 0, Y3D = 0;     // relative to the engine's offset
  bool VisibleObjeto = false;

  void ColocarObjeto();
  double CentroX() const { return X + Width / 2.0; }
  void DoMove(double moveCount) override;
  void DoDraw() override;
};

class TVRXSpriteEvento : public TImageSpriteEx {
public:
  using TImageSpriteEx::TImageSpriteEx;
  int TiempoDestello = 0;
  bool Destello = false;
  bool PorProfundidad = false;
  double Bloque = 0;
  double ProfundidadRelativa = 0;
  int Alto3D = 0, Ancho3D = 0, X3D = 0, Y3D = 0;
  bool VisibleObjeto = false;

  void DoMove(double moveCount) override;
  void DoDraw() override;
};

// Is (px, py) on an opaque pixel of the sprite? Sprite coordinates (its X, Y,
// Width, Height); margins shrink the box.
bool PuntoOpaco(const TImageSprite& s, double px, double py, int izquierda, int abajo, int derecha, int arriba);

// The pixel test of one sprite, with what does not change from one sampled
// point to the next (the sprite's kind, tile, turn, frame and the colour that
// stands for "nothing") worked out once. Valid while the sprite does not move,
// turn or change frame: build one for each run of samples.
class TPixelesSprite {
public:
  explicit TPixelesSprite(const TImageSprite& s);
  // The answer PuntoOpaco gives for the sprite.
  bool Opaco(double px, double py, int izquierda, int abajo, int derecha, int arriba) const;

private:
  const TImageSprite& FSprite;
  const TImagen* FImagen;
  int FAnchoTile = 1, FAltoTile = 1;
  bool FGirado = false;
  double FCos = 1, FSin = 0;
  int64_t FOrigenX = 0, FOrigenY = 0;
  bool FConReferencia = false;
  uint32_t FReferencia = 0;
};

// The pixel sampling method of the pixel tests, [Configuracion] TipoColision
// (0..3; other values are clamped), handed over by the main window when it
// reads its settings. Every method reads the stored picture exactly, so all
// give the same answer.
void FijarTipoColision(int tipo);
int TipoColision();

struct TMargenes {
  int Izquierda = 0, Arriba = 0, Derecha = 0, Abajo = 0;
};
// Do two sprites overlap on opaque pixels? The first colliding point goes to
// (x, y).
bool ColisionSprites(const TImageSprite& a, const TMargenes& ma, const TImageSprite& b, const TMargenes& mb,
                     int* x = nullptr, int* y = nullptr);

// The stage background before all sprites: horizon layers, then the road
// picture of the zone the local player is in.
struct TVistaFondo {
  double ProfundidadCamara = 0;
  bool CurvaDerecha = false;
  bool CurvaIzquierda = false;
  double DesplazamientoHorizonte = 0;
};
void DibujarFondo(TVRXMapa& mapa, TSpriteEngine& motor, const TVistaFondo& vista);
