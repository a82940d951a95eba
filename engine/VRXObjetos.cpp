// Stage objects, the projected sprites of boss cores, the two pixel tests and
// the stage background.
#include "engine/VRXObjetos.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/VRXEngine.h"
#include "engine/VRXMapa.h"
#include "platform/Conversion.h"
#include "platform/Imagenes.h"

namespace {

int GTipoColision = 3;

// The horizon line of the road, in screen pixels at the camera.
constexpr double kHorizonte = 165;
// Beyond this relative depth, things above the horizon are not drawn.
constexpr double kLejos = 14000;

// The projected box of one tile of frame size w × h whose top-left corner is
// the sprite's (X, Y), at relative depth r. Boxes are in surface pixels.
struct TCaja {
  bool EnVentana = false;
  double K = 0;
  int Ancho = 0, Alto = 0, X = 0, Y = 0;
};

TCaja Proyectar(const TSprite& s, double r, int w, int h) {
  TCaja c;
  const double mundoX = s.X + s.Engine.WorldX;
  const double mundoY = s.Y + s.Engine.WorldY;
  if (!EnVentanaDeProfundidad(r)) {
    c.Ancho = w;
    c.Alto = h;
    c.X = Redondear(mundoX);
    c.Y = Redondear(mundoY);
    return c;
  }
  c.EnVentana = true;
  c.K = FactorProfundidad(r);
  c.Ancho = w - Redondear(w * 0.9 * c.K);
  c.Alto = h - Redondear(h * 0.9 * c.K);
  const double centro = mundoX + w / 2.0;
  const double ancho = s.Engine.Surface.Width();
  c.X = Redondear(centro - c.Ancho / 2.0 + (ancho / 2 - centro) * c.K);
  c.Y = Redondear(mundoY + (kHorizonte - s.Y) * c.K);
  return c;
}

// The frame a sprite shows, limited to the frames its picture has.
int FrameValido(const TImagen& img, int frame) { return std::clamp(frame, 0, std::max(0, img.PatternCount() - 1)); }

// Relative depth of a stage object or event sprite: by its block, or 0 (drawn
// where it stands, at its own size) for one that is not placed by depth.
double ProfundidadRelativaDe(bool porProfundidad, double bloque, const TSpriteEngine& motor) {
  return porProfundidad ? bloque * 1024 - motor.ProfundidadCamara : 0;
}

// Colour of the flash band of a core, or none (drawn normally).
bool ColorDestello(int tiempo, uint32_t& color) {
  if (tiempo < 200 || tiempo >= 1200) return false;
  static constexpr uint32_t kBandas[] = {
      0x00FFFF,  // 200..399 yellow
      0xFF0000,  // 400..599 blue
      0x0000FF,  // 600..799 red
      0xFF00FF,  // 800..999 magenta
      0x00FF00,  // 1000..1199 green
  };
  color = kBandas[(tiempo - 200) / 200];
  return true;
}

}  // namespace

void FijarTipoColision(int tipo) { GTipoColision = std::clamp(tipo, 0, 3); }
int TipoColision() { return GTipoColision; }

// ---------------------------------------------------------------------------
// Stage objects

TVRXObjetoMapa::TVRXObjetoMapa(TSpriteEngine& motor, TVRXMapa* mapa) : TImageSpriteEx(motor), Mapa(mapa) {
  SetZ(5);
}

TVRXObjetoMapa::~TVRXObjetoMapa() {
  if (!Mapa) return;
  auto quitar = [this](std::vector<TVRXObjetoMapa*>& lista) {
    auto it = std::find(lista.begin(), lista.end(), this);
    if (it == lista.end()) return false;
    lista.erase(it);
    return true;
  };
  const int propia = ListaDeTipo(Tipo);
  if (propia >= 0 && propia < static_cast<int>(Mapa->Objetos.size()) && quitar(Mapa->Objetos[propia])) return;
  // Its type was changed after it was listed: look in the other lists too, so
  // that no list keeps a freed object.
  for (auto& lista : Mapa->Objetos)
    if (quitar(lista)) return;
}

void TVRXObjetoMapa::ColocarObjeto() {
  double multX = 0, multY = 0;
  if (Mapa && Plano >= 0 && Plano < static_cast<int>(Mapa->MultX.size())) {
    multX = Mapa->MultX[Plano];
    multY = Mapa->MultY[Plano];
  }
  X = XBase - Engine.WorldX * multX;
  Y = YBase - Engine.WorldY * multY;
}

void TVRXObjetoMapa::DoMove(double moveCount) {
  TImageSpriteEx::DoMove(moveCount);
  ColocarObjeto();
}

void TVRXObjetoMapa::DoDraw() {
  if (!Mapa) return;
  const int w = Image ? Image->AnchoPatron() : 0;
  const int h = Image ? Image->AltoPatron() : 0;
  const double r = ProfundidadRelativaDe(PorProfundidad, Bloque, Engine);
  ProfundidadRelativa = r;
  const TCaja c = Proyectar(*this, r, w, h);
  X3D = c.X;
  Y3D = c.Y;
  if (c.EnVentana) {
    // Far objects whose middle lies 10 pixels or more above the horizon are hidden.
    VisibleObjeto = !(kHorizonte - Y - Height / 2.0 >= 10 && r >= kLejos);
    TMezcla mezcla = TMezcla::Alpha;
    bool dibujar = VisibleObjeto && Image && Image->PatternCount() > 0;
    switch (ModoDibujo) {
      case 0: mezcla = Alpha >= 255 ? TMezcla::Normal : TMezcla::Alpha; break;
      case 1: mezcla = TMezcla::Suma; break;
      case 2: mezcla = TMezcla::Resta; break;
      default: dibujar = false; break;
    }
    if (dibujar) {
      const int frame = FrameValido(*Image, FrameActual());
      for (int i = 0; i < Columnas; ++i)
        for (int j = 0; j < Filas; ++j)
          Image->Dibujar(Engine.Surface, SDL_Rect{X3D + i * c.Ancho, Y3D + j * c.Alto, c.Ancho, c.Alto}, frame,
                         mezcla, Alpha);
    }
  } else {
    VisibleObjeto = false;
  }
  AnchoTotal = Acotar(static_cast<double>(c.Ancho) * Columnas);
  AltoTotal = Acotar(static_cast<double>(c.Alto) * Filas);
  X3D -= Redondear(Engine.WorldX);
  Y3D -= Redondear(Engine.WorldY);
}

// ---------------------------------------------------------------------------
// Event sprites (boss cores)

void TVRXSpriteEvento::DoMove(double moveCount) {
  TiempoDestello += Redondear(moveCount);
  if (TiempoDestello >= 1200) TiempoDestello -= 1200;
  TImageSpriteEx::DoMove(moveCount);
}

void TVRXSpriteEvento::DoDraw() {
  const int w = Image ? Image->AnchoPatron() : 0;
  const int h = Image ? Image->AltoPatron() : 0;
  const double r = ProfundidadRelativaDe(PorProfundidad, Bloque, Engine);
  ProfundidadRelativa = r;
  const TCaja c = Proyectar(*this, r, w, h);
  Ancho3D = c.Ancho;
  Alto3D = c.Alto;
  X3D = c.X;
  Y3D = c.Y;
  VisibleObjeto = c.EnVentana && !(Y <= kHorizonte && r >= kLejos);
  if (VisibleObjeto && Image && Image->PatternCount() > 0) {
    const SDL_Rect destino{X3D, Y3D, Ancho3D, Alto3D};
    const int frame = FrameValido(*Image, FrameActual());
    uint32_t color = 0;
    if (Destello && ColorDestello(TiempoDestello, color)) {
      // The flash takes the frame from a grid of n cells per row, n being how
      // many whole cells (frame plus gap) the picture's width holds.
      const int paso = Image->AnchoPatron() + Image->SkipWidth;
      const int n = paso >= 1 ? std::max(1, Image->Width() / paso) : 1;
      const int fila = frame / n, columna = frame % n;
      // The same cell as a frame of the picture's own grid.
      if (fila < Image->Filas() && columna < Image->Columnas())
        Image->Dibujar(Engine.Surface, destino, fila * Image->Columnas() + columna, TMezcla::Normal, 255, color);
    } else {
      Image->Dibujar(Engine.Surface, destino, frame, TMezcla::Normal, 255);
    }
  }
  X3D -= Redondear(Engine.WorldX);
  Y3D -= Redondear(Engine.WorldY);
}

// ---------------------------------------------------------------------------
// Pixel tests
//
// The drawing layer of the first versions of the game could sample a pixel in
// four ways, chosen by the setting [Configuracion] TipoColision (0..3): they
// differed in how they reached the picture's memory, not in the answer. Here
// every picture keeps its own pixels and a pixel is read from them directly,
// so the four settings give the same, exact answer; the value is kept and
// accepted for the settings file's sake.

TPixelesSprite::TPixelesSprite(const TImageSprite& s) : FSprite(s), FImagen(s.Image) {
  if (!FImagen || !FImagen->Transparent) return;
  // The tile: one repeat of the picture (objects are blocks of tiles).
  int anchoTile = s.Width, altoTile = s.Height;
  if (const auto* o = dynamic_cast<const TVRXObjetoMapa*>(&s)) {
    anchoTile = s.Width / std::max(1, o->Columnas);
    altoTile = s.Height / std::max(1, o->Filas);
  }
  FAnchoTile = std::max(1, anchoTile);
  FAltoTile = std::max(1, altoTile);
  if (const auto* ex = dynamic_cast<const TImageSpriteEx*>(&s); ex && std::fmod(ex->Angle, 360.0) != 0) {
    // The rule turns by angle units of 256 to the turn; the sprite's angle is
    // in degrees, which is the same angle θ.
    const double theta = ex->Angle * std::numbers::pi / 180;
    FGirado = true;
    FCos = std::cos(theta);
    FSin = std::sin(theta);
  }
  // The frame's place in the picture, and the colour of its bottom-left
  // pixel, which stands for "nothing here".
  const int anchoFrame = FImagen->AnchoPatron(), altoFrame = FImagen->AltoPatron();
  const int pasoX = anchoFrame + FImagen->SkipWidth, pasoY = altoFrame + FImagen->SkipHeight;
  const int n = pasoX >= 1 ? std::max(1, FImagen->Width() / pasoX) : 1;
  const int f = FrameValido(*FImagen, s.FrameActual());
  FOrigenX = static_cast<int64_t>(f % n) * pasoX;
  FOrigenY = static_cast<int64_t>(f / n) * pasoY;
  FConReferencia = FImagen->Pixel(0, altoFrame - 1, FReferencia);
}

bool TPixelesSprite::Opaco(double px, double py, int izquierda, int abajo, int derecha, int arriba) const {
  const TImageSprite& s = FSprite;
  if (px < s.X + izquierda || px >= s.X + s.Width - derecha || py < s.Y + arriba || py >= s.Y + s.Height - abajo)
    return false;
  if (!FImagen) return false;
  if (!FImagen->Transparent) return true;

  int u = Redondear(px - s.X);
  int v = Redondear(py - s.Y);
  if (FGirado) {
    const double du = u - FAnchoTile / 2.0, dv = v - FAltoTile / 2.0;
    u = std::clamp(Redondear(FAnchoTile / 2.0 + FCos * du + FSin * dv), 0, FAnchoTile);
    v = std::clamp(Redondear(FAltoTile / 2.0 + FSin * du - FCos * dv), 0, FAltoTile);
  }
  u %= FAnchoTile;
  v %= FAltoTile;

  const int64_t x = static_cast<int64_t>(u) + FOrigenX;
  const int64_t y = static_cast<int64_t>(v) + FOrigenY;
  if (x < 0 || y < 0 || x >= FImagen->Width() || y >= FImagen->Height()) return false;

  uint32_t pixel = 0;
  if (!FImagen->Pixel(static_cast<int>(x), static_cast<int>(y), pixel)) return false;
  if (!FConReferencia) return false;
  return pixel != FReferencia;
}

bool PuntoOpaco(const TImageSprite& s, double px, double py, int izquierda, int abajo, int derecha, int arriba) {
  return TPixelesSprite(s).Opaco(px, py, izquierda, abajo, derecha, arriba);
}

bool ColisionSprites(const TImageSprite& a, const TMargenes& ma, const TImageSprite& b, const TMargenes& mb, int* x,
                     int* y) {
  if (b.X + mb.Izquierda >= a.X + a.Width - ma.Derecha || b.X + b.Width - mb.Derecha <= a.X + ma.Izquierda ||
      b.Y + mb.Arriba >= a.Y + a.Height - ma.Abajo || b.Y + b.Height - mb.Abajo <= a.Y + ma.Arriba)
    return false;

  const double ax = a.X + ma.Izquierda, ay = a.Y + ma.Arriba;
  const double bx = b.X + mb.Izquierda, by = b.Y + mb.Arriba;
  const int i = std::max(0, Redondear(bx - ax));
  const int k = std::max(0, Redondear(by - ay));
  const int m = std::max(0, Redondear(ax - bx));
  const int o = std::max(0, Redondear(ay - by));
  const int64_t s = std::min<int64_t>(static_cast<int64_t>(a.Width) - i, static_cast<int64_t>(b.Width) - m);
  const int64_t z = std::min<int64_t>(static_cast<int64_t>(a.Height) - k, static_cast<int64_t>(b.Height) - o);
  if (s <= 0 || z <= 0) return false;

  // Every third pixel of the overlap in row order: first 0, 6, 12 ..., then
  // 3, 9, 15 ... The count is wide: overlaps beyond 32767 pixels are tried too.
  const int64_t total = s * z;
  const TPixelesSprite pa(a), pb(b);
  for (int64_t inicio : {0, 3}) {
    for (int64_t p = inicio; p < total; p += 6) {
      const int64_t dx = p % s, dy = p / s;
      const double xa = a.X + i + dx, ya = a.Y + k + dy;
      if (pa.Opaco(xa, ya, ma.Izquierda, ma.Abajo, ma.Derecha, ma.Arriba) &&
          pb.Opaco(b.X + m + dx, b.Y + o + dy, mb.Izquierda, mb.Abajo, mb.Derecha, mb.Arriba)) {
        if (x) *x = Redondear(xa);
        if (y) *y = Redondear(ya);
        return true;
      }
    }
  }
  return false;
}

// ---------------------------------------------------------------------------
// Background

namespace {

// Draws one background picture by the layer's TipoDraw / Alpha rule.
void DibujarCapa(TImagen& img, TDXDraw& superficie, int x, int y, int frame, int tipoDraw, int alpha) {
  TMezcla mezcla;
  switch (tipoDraw) {
    case 0: mezcla = alpha == 255 ? TMezcla::Normal : TMezcla::Alpha; break;
    case 1: mezcla = TMezcla::Suma; break;
    case 2: mezcla = TMezcla::Resta; break;
    default: return;
  }
  if (img.PatternCount() <= 0) return;
  img.Dibujar(superficie, SDL_Rect{x, y, img.AnchoPatron(), img.AltoPatron()}, FrameValido(img, frame), mezcla,
              alpha);
}

// Entry 1 + (trunc(VelocidadFondo × T / (4096 / n)) mod n) of a group of n
// road pictures, counted from 0; negative depths count backwards through the
// group. None (-1) for an empty group.
int EntradaDeGrupo(double velocidad, double t, int n) {
  if (n < 1) return -1;
  const int64_t paso = Truncar<int64_t>(velocidad * t / (4096.0 / n));
  int64_t resto = paso % n;
  if (resto < 0) resto += n;
  return static_cast<int>(resto);
}

}  // namespace

void DibujarFondo(TVRXMapa& mapa, TSpriteEngine& motor, const TVistaFondo& vista) {
  TDXDraw& superficie = motor.Surface;
  const int numFondos = static_cast<int>(mapa.InfoFondos.size());

  // Horizon layers.
  const int primeraHorizonte = mapa.NumFondosRecto + mapa.NumFondosDerechas + mapa.NumFondosIzquierda;
  for (int i = 1; i <= mapa.NumFondosHorizonte; ++i) {
    const int e = primeraHorizonte + i;
    if (e < 1 || e >= numFondos) continue;
    TVRXInfoFondo& f = mapa.InfoFondos[static_cast<size_t>(e)];
    if (f.Grafico.empty()) continue;
    TImagen* img = mapa.ImagenesFondos.Find(f.Grafico);
    if (!img) continue;

    const double frames = static_cast<double>(f.FramesH) * f.FramesV;
    if (frames < 1) continue;
    f.PosAnim = std::fmod(f.PosAnim + f.AnimSpeed / 8192.0, frames);
    if (f.PosAnim < 0) f.PosAnim += frames;
    if (f.PosAnim >= frames) f.PosAnim = 0;  // a tiny negative value rounded up

    const int w = img->AnchoPatron();
    if (w < 1) continue;
    const int64_t o = Redondear<int64_t>(f.SpeedH * vista.DesplazamientoHorizonte / 65536) % w;
    const int frame = Truncar(f.PosAnim);
    const int y = Redondear(motor.WorldY + f.Y);
    for (int64_t x : {o, o + w, o - w}) DibujarCapa(*img, superficie, static_cast<int>(x), y, frame, f.TipoDraw, f.Alpha);
  }

  // Road layer, by the curve the local player is in and the distance travelled.
  const double t = vista.ProfundidadCamara;
  int e = -1;
  if (vista.CurvaDerecha && mapa.NumFondosDerechas > 0) {
    e = mapa.NumFondosRecto + 1 + EntradaDeGrupo(mapa.VelocidadFondo, t, mapa.NumFondosDerechas);
  } else if (vista.CurvaIzquierda && mapa.NumFondosIzquierda > 0) {
    e = mapa.NumFondosRecto + mapa.NumFondosDerechas + 1 +
        EntradaDeGrupo(mapa.VelocidadFondo, t, mapa.NumFondosIzquierda);
  } else if (mapa.NumFondosRecto > 0) {
    e = 1 + EntradaDeGrupo(mapa.VelocidadFondo, t, mapa.NumFondosRecto);
  }
  if (e < 1 || e >= numFondos) return;
  const TVRXInfoFondo& f = mapa.InfoFondos[static_cast<size_t>(e)];
  if (f.Grafico.empty()) return;
  TImagen* img = mapa.ImagenesFondos.Find(f.Grafico);
  if (!img) return;
  DibujarCapa(*img, superficie, Redondear(motor.WorldX + f.X), Redondear(motor.WorldY + f.Y), 0, f.TipoDraw, f.Alpha);
}
