// The projection of every actor onto the road.
#include "engine/VRXEngine.h"

#include <algorithm>
#include <cmath>

#include "platform/Conversion.h"
#include "platform/Imagenes.h"

double FactorProfundidad(double r) {
  if (r >= 4096) return std::sqrt(r) / 128;
  if (r >= 0) return r / (r + 4096);
  return r / 4096;
}

void TImageSprite3D::DoDraw() {
  // A sprite without a picture is projected with size 0 and draws nothing.
  const int w = Image ? Image->AnchoPatron() : 0;
  const int h = Image ? Image->AltoPatron() : 0;

  const double r = Profundidad - Engine.ProfundidadCamara;
  ProfundidadRelativa = r;
  if (!EnVentanaDeProfundidad(r)) {
    // Outside the depth window the box is the unprojected sprite: actors read
    // it whether or not it is drawn.
    EnVista = false;
    Ancho3D = w;
    Alto3D = h;
    X3D = Redondear(X);
    Y3D = Redondear(Y);
    return;
  }

  const double k = FactorProfundidad(r);
  EnVista = true;
  Escala3D = k;
  Ancho3D = w - Redondear(w * 0.9 * k);
  Alto3D = h - Redondear(h * 0.9 * k);
  const double c = X + Engine.WorldX + w / 2.0;
  const double s = Engine.Surface.Width();
  X3D = Redondear(c - Ancho3D / 2.0 + (s / 2 - c) * k);
  Y3D = Redondear(Y + Engine.WorldY + (165 - Y) * k);

  if (!Image || Image->PatternCount() <= 0) return;
  const int frame = std::clamp(FrameActual(), 0, Image->PatternCount() - 1);
  TMezcla m = BlendMode;
  if (m == TMezcla::Alpha && Alpha >= 255) m = TMezcla::Normal;
  Image->Dibujar(Engine.Surface, SDL_Rect{X3D, Y3D, Ancho3D, Alto3D}, frame, m, Alpha);
}
