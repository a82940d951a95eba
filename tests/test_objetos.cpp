// Stage objects and boss-core sprites (placement, projection, tiles, flash
// colours) and the two pixel tests.
#include "engine/VRXObjetos.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/VRXMapa.h"
#include "platform/Conversion.h"
#include "platform/Imagenes.h"
#include "tests/Pixeles.h"

using namespace pixeles;

namespace {

// A keyed picture: magenta everywhere (the reference pixel at the bottom-left
// of the first frame included) but where a test paints.
std::unique_ptr<TImagen> Imagen(SDL_Surface* s, int anchoFrame = 0, int altoFrame = 0, int hueco = 0) {
  auto img = std::make_unique<TImagen>("Prueba", s);
  img->PatternWidth = anchoFrame;
  img->PatternHeight = altoFrame;
  img->SkipWidth = img->SkipHeight = hueco;
  img->Transparent = true;
  img->TransparentColor = kMagenta;
  return img;
}

class Objetos : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Sup.Inicializar(720, 200, false));
    Sup.Rellenar(kNegro);
  }
  // Objects leave their stage's lists when freed: free them while it exists.
  void TearDown() override { Motor.Clear(); }

  TVRXObjetoMapa* Objeto(TImagen* img, int columnas = 1, int filas = 1) {
    auto* o = Motor.Crear<TVRXObjetoMapa>(&Mapa);
    o->Image = img;
    o->AnimCount = img ? img->PatternCount() : 0;
    o->Columnas = columnas;
    o->Filas = filas;
    o->Width = img ? img->AnchoPatron() * columnas : 0;
    o->Height = img ? img->AltoPatron() * filas : 0;
    return o;
  }

  TDXDraw Sup{TModoSuperficie::Software};
  TSpriteEngine Motor{Sup};
  TVRXMapa Mapa{Motor, kTipoJuego, "/nonexistent/frelkin/Mapas/Nada", "/nonexistent/frelkin/Enemigos"};
};

TEST_F(Objetos, ParalajePorPlano) {
  struct Caso {
    int16_t plano;
    double x, y;  // expected sprite X, Y
  };
  // Engine offset (-40, 10); the layout puts the object at (100, 300).
  const Caso casos[] = {
      {0, 100, 300},  // factors 0: moves with the engine offset (on screen at 60)
      {1, 140, 290},  // factors 1: stays where it is on the screen
      {2, 120, 300},  // half the offset across, none down
      {9, 100, 300},  // a plane with no factors
  };
  Mapa.MultX = {0, 1, 0.5, 0, 0, 0};
  Mapa.MultY = {0, 1, 0, 0, 0, 0};
  Motor.WorldX = -40;
  Motor.WorldY = 10;
  for (const auto& caso : casos) {
    auto* o = Objeto(nullptr);
    o->Plano = caso.plano;
    o->XBase = 100;
    o->YBase = 300;
    o->DoMove(15);
    EXPECT_DOUBLE_EQ(o->X, caso.x) << caso.plano;
    EXPECT_DOUBLE_EQ(o->Y, caso.y) << caso.plano;
  }
}

TEST_F(Objetos, MovimientoAnimaYColoca) {
  auto img = Imagen(Lienzo(8, 4), 4, 4);
  auto* o = Objeto(img.get());
  o->AnimSpeed = 1.0 / 100;
  o->AnimLooped = true;
  o->XBase = 7;
  Motor.Move(150);
  EXPECT_DOUBLE_EQ(o->AnimPos, 1.5);
  EXPECT_DOUBLE_EQ(o->X, 7);
}

// Far objects whose middle lies 10 pixels or more above the horizon are hidden.
TEST_F(Objetos, ObjetoLejanoSobreElHorizonte) {
  struct Caso {
    double bloque;
    double y;  // top of a 20-pixel-high object
    bool visible;
  };
  const Caso casos[] = {
      {20, 100, false},  // r 15360, middle at 110
      {20, 145, false},  // middle at 155: just 10 above
      {20, 146, true},   // middle at 156
      {18, 100, true},   // r 13312: not far enough
      {18.6, 100, true}, // r 13926.4
      {19, 100, false},  // r 14336
  };
  auto img = Imagen(Lienzo(30, 20, kRojo), 30, 20);
  Motor.ProfundidadCamara = 5 * 1024;
  for (const auto& caso : casos) {
    SCOPED_TRACE(::testing::Message() << caso.bloque << " " << caso.y);
    Sup.Rellenar(kNegro);
    auto* o = Objeto(img.get());
    o->Bloque = caso.bloque;
    o->XBase = 345;
    o->YBase = caso.y;
    o->ColocarObjeto();
    o->DoDraw();
    EXPECT_DOUBLE_EQ(o->ProfundidadRelativa, caso.bloque * 1024 - 5 * 1024);
    EXPECT_EQ(o->VisibleObjeto, caso.visible);
    Captura c(Sup);
    ASSERT_TRUE(c.Valida());
    EXPECT_EQ(c(o->X3D, o->Y3D) == kRojo, caso.visible);
    o->Dead();
  }
}

// A 3 × 2 block of 40 × 20 tiles at k = 0.5: tiles of 22 × 11.
TEST_F(Objetos, BloqueDeTiles) {
  SDL_Surface* s = Lienzo(40, 20, kVerde);
  Rect(s, 20, 0, 20, 20, kRojo);  // left half green, right half red
  auto img = Imagen(s);
  img->Transparent = false;
  auto* o = Objeto(img.get(), 3, 2);
  o->Bloque = 4;  // r = 4096
  o->XBase = 200;
  o->YBase = 100;
  o->ColocarObjeto();
  o->DoDraw();

  EXPECT_TRUE(o->VisibleObjeto);
  EXPECT_EQ(o->AnchoTotal, 66);
  EXPECT_EQ(o->AltoTotal, 22);
  // c = 220: X3D = nearest(220 - 11 + 140 × 0.5) = 279; Y3D = nearest(100 + 32.5) = 132.
  EXPECT_EQ(o->X3D, 279);
  EXPECT_EQ(o->Y3D, 132);
  Captura c(Sup);
  ASSERT_TRUE(c.Valida());
  for (int fila = 0; fila < 2; ++fila) {
    const int y = o->Y3D + fila * 11 + 5;
    for (int col = 0; col < 3; ++col) {
      const int x = o->X3D + col * 22;
      EXPECT_EQ(c(x + 2, y), kVerde) << col << "," << fila;
      EXPECT_EQ(c(x + 19, y), kRojo) << col << "," << fila;
    }
    EXPECT_EQ(c(o->X3D + 66, y), kNegro);
    EXPECT_EQ(c(o->X3D - 1, y), kNegro);
  }
  EXPECT_EQ(c(o->X3D + 2, o->Y3D + 22), kNegro);
}

// The box is relative to the engine's offset, drawn or not.
TEST_F(Objetos, CajaRelativaAlDesplazamientoDelMotor) {
  struct Caso {
    int16_t modo;
    double bloque;
    bool dibujado;
    int x3d, y3d, ancho, alto;
  };
  const Caso casos[] = {
      {0, 0, true, 100, 50, 40, 20},
      {1, 0, true, 100, 50, 40, 20},
      {3, 0, false, 100, 50, 40, 20},   // not drawn, box still written
      {0, 16, false, 100, 50, 40, 20},  // r = 16384: outside the window
      {3, 4, false, 249, 107, 22, 11},  // k 0.5: c = 80, X3D 209 + 40; 112.5 - 5
  };
  auto img = Imagen(Lienzo(40, 20, kBlanco));
  img->Transparent = false;
  Motor.WorldX = -40;
  Motor.WorldY = 5;
  for (const auto& caso : casos) {
    SCOPED_TRACE(::testing::Message() << caso.modo << " " << caso.bloque);
    Sup.Rellenar(kNegro);
    auto* o = Objeto(img.get());
    o->ModoDibujo = caso.modo;
    o->Bloque = caso.bloque;
    o->XBase = 100;
    o->YBase = 50;
    o->ColocarObjeto();  // plane 0 with factor 0: X stays 100
    o->X3D = o->Y3D = o->AnchoTotal = o->AltoTotal = -1;
    o->DoDraw();
    EXPECT_EQ(o->X3D, caso.x3d);
    EXPECT_EQ(o->Y3D, caso.y3d);
    EXPECT_EQ(o->AnchoTotal, caso.ancho);
    EXPECT_EQ(o->AltoTotal, caso.alto);
    Captura c(Sup);
    ASSERT_TRUE(c.Valida());
    const int x = o->X3D + Redondear(Motor.WorldX), y = o->Y3D + Redondear(Motor.WorldY);
    EXPECT_EQ(c(x + 1, y + 1) != kNegro, caso.dibujado);
    o->Dead();
  }
}

TEST_F(Objetos, ElDestructorLoQuitaDeSuLista) {
  auto* a = Objeto(nullptr);
  a->Tipo = 3;  // shares the list of type 2
  auto* b = Objeto(nullptr);
  b->Tipo = 6;
  auto* c = Objeto(nullptr);
  c->Tipo = 1;
  Mapa.Objetos[2] = {a};
  Mapa.Objetos[5] = {b};
  Mapa.Objetos[1] = {c};
  c->Tipo = 4;  // changed after it was listed
  a->Dead();
  c->Dead();
  Motor.Dead();
  EXPECT_TRUE(Mapa.Objetos[2].empty());
  EXPECT_TRUE(Mapa.Objetos[1].empty());
  ASSERT_EQ(Mapa.Objetos[5].size(), 1u);
  EXPECT_EQ(Mapa.Objetos[5][0], b);
}

// ---------------------------------------------------------------------------
// Boss-core sprites

class SpriteEvento : public Objetos {
protected:
  TVRXSpriteEvento* Nucleo(TImagen* img) {
    auto* s = Motor.Crear<TVRXSpriteEvento>();
    s->FijarImagen(img);
    s->PorProfundidad = true;
    s->X = 20;
    s->Y = 20;
    return s;
  }
};

TEST_F(SpriteEvento, ColoresDelDestello) {
  struct Caso {
    bool destello;
    int tiempo;
    uint32_t color;
  };
  const Caso casos[] = {
      {true, 0, kBlanco},      {true, 199, kBlanco},  {true, 200, ColorRGB(255, 255, 0)},
      {true, 450, kAzul},      {true, 650, kRojo},    {true, 850, kMagenta},
      {true, 1199, kVerde},    {false, 650, kBlanco},
  };
  auto img = Imagen(Lienzo(4, 4, kBlanco));
  img->Transparent = false;
  auto* s = Nucleo(img.get());
  s->Alpha = 60;  // the core is drawn opaque whatever its alpha
  for (const auto& caso : casos) {
    SCOPED_TRACE(::testing::Message() << caso.destello << " " << caso.tiempo);
    Sup.Rellenar(kNegro);
    s->Destello = caso.destello;
    s->TiempoDestello = caso.tiempo;
    Motor.Draw();
    Captura c(Sup);
    ASSERT_TRUE(c.Valida());
    EXPECT_EQ(c(21, 21), caso.color);
  }
}

TEST_F(SpriteEvento, ElTiempoDelDestelloDaLaVuelta) {
  auto img = Imagen(Lienzo(4, 4));
  auto* s = Nucleo(img.get());
  s->TiempoDestello = 1150;
  s->DoMove(49);
  EXPECT_EQ(s->TiempoDestello, 1199);
  s->DoMove(1);
  EXPECT_EQ(s->TiempoDestello, 0);
  s->DoMove(200);
  EXPECT_EQ(s->TiempoDestello, 200);
}

// The flash takes its frame from a grid as wide as the picture holds whole
// cells: a 5-wide picture of 2-wide frames with gap 1 holds one cell per row,
// so its frame 1 is the cell below the first, not the one beside it.
TEST_F(SpriteEvento, RectanguloDeOrigenDelDestello) {
  SDL_Surface* s = Lienzo(5, 5, kNegro);
  Rect(s, 0, 3, 2, 2, kBlanco);
  auto img = Imagen(s, 2, 2, 1);
  img->Transparent = false;
  auto* n = Nucleo(img.get());
  n->AnimPos = 1;
  n->TiempoDestello = 650;
  for (bool destello : {true, false}) {
    Sup.Rellenar(kAzul);
    n->Destello = destello;
    Motor.Draw();
    Captura c(Sup);
    ASSERT_TRUE(c.Valida());
    EXPECT_EQ(c(20, 20), destello ? kRojo : kNegro) << destello;
  }
}

TEST_F(SpriteEvento, ProyeccionYVisibilidad) {
  auto img = Imagen(Lienzo(40, 20, kBlanco));
  img->Transparent = false;
  auto* s = Nucleo(img.get());
  s->X = 200;
  Motor.WorldX = -40;
  struct Caso {
    double bloque;
    double y;
    bool visible;
    int ancho;
  };
  const Caso casos[] = {
      {4, 100, true, 22},    // k = 0.5
      {13, 100, true, 8},    // r 13312
      {14, 100, false, 6},   // r 14336, top above the horizon line
      {14, 165, false, 6},
      {14, 166, true, 6},    // below the horizon line: shown
      {16, 100, false, 40},  // outside the window: the picture's size
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(::testing::Message() << caso.bloque << " " << caso.y);
    s->Bloque = caso.bloque;
    s->Y = caso.y;
    s->DoDraw();
    EXPECT_DOUBLE_EQ(s->ProfundidadRelativa, caso.bloque * 1024);
    EXPECT_EQ(s->VisibleObjeto, caso.visible);
    EXPECT_EQ(s->Ancho3D, caso.ancho);
  }
  // Outside the window: the unprojected place, relative to the engine's offset.
  EXPECT_EQ(s->X3D, 200);
}

// ---------------------------------------------------------------------------
// Pixel tests

class Pixeles : public ::testing::Test {
protected:
  void TearDown() override {
    FijarTipoColision(3);
    Motor.Clear();
  }
  TDXDraw Sup{TModoSuperficie::Nula};
  TSpriteEngine Motor{Sup};
  TVRXMapa Mapa{Motor, kTipoJuego, "/nonexistent/frelkin/Mapas/Nada", "/nonexistent/frelkin/Enemigos"};
};

// Every sampling method of [Configuracion] TipoColision gives the exact answer.
class PixelesPorTipo : public Pixeles, public ::testing::WithParamInterface<int> {
protected:
  void SetUp() override { FijarTipoColision(GetParam()); }
};

TEST_P(PixelesPorTipo, MargenesDelPuntoOpaco) {
  ASSERT_EQ(TipoColision(), GetParam());
  // 64 × 8, opaque but for the reference pixel (0, 7).
  SDL_Surface* s = Lienzo(64, 8, kRojo);
  Poner(s, 0, 7, kMagenta);
  auto img = Imagen(s);
  TImageSprite sprite(Motor);
  sprite.FijarImagen(img.get());
  sprite.X = 100;
  sprite.Y = 50;
  struct Caso {
    double px, py;
    int izquierda, abajo, derecha, arriba;
    bool opaco;
  };
  const Caso casos[] = {
      {109, 52, 10, 0, 10, 0, false}, {110, 52, 10, 0, 10, 0, true},  {153, 52, 10, 0, 10, 0, true},
      {154, 52, 10, 0, 10, 0, false}, {109.9, 52, 10, 0, 10, 0, false}, {153.9, 52, 10, 0, 10, 0, true},
      {120, 50, 0, 0, 0, 2, false},   {120, 52, 0, 0, 0, 2, true},    {120, 55, 0, 3, 0, 0, false},
      {120, 54, 0, 3, 0, 0, true},    {99, 52, 0, 0, 0, 0, false},    {100, 57, 0, 0, 0, 0, false},
  };
  for (const auto& c : casos)
    EXPECT_EQ(PuntoOpaco(sprite, c.px, c.py, c.izquierda, c.abajo, c.derecha, c.arriba), c.opaco)
        << c.px << "," << c.py << " margins " << c.izquierda << c.abajo << c.derecha << c.arriba;
}

TEST_P(PixelesPorTipo, TransparenteUOpaco) {
  // 8 × 8: magenta left half (the reference pixel among it), red right half,
  // and one blue pixel.
  SDL_Surface* s = Lienzo(8, 8, kMagenta);
  Rect(s, 4, 0, 4, 8, kRojo);
  Poner(s, 1, 1, kAzul);
  auto img = Imagen(s);
  TImageSprite sprite(Motor);
  sprite.FijarImagen(img.get());
  EXPECT_FALSE(PuntoOpaco(sprite, 2, 2, 0, 0, 0, 0));
  EXPECT_TRUE(PuntoOpaco(sprite, 5, 2, 0, 0, 0, 0));
  EXPECT_TRUE(PuntoOpaco(sprite, 1, 1, 0, 0, 0, 0));
  EXPECT_TRUE(PuntoOpaco(sprite, 0.6, 0.6, 0, 0, 0, 0));  // rounds to (1, 1)

  // The reference is the picture's pixel, not its key colour.
  img->TransparentColor = kRojo;
  EXPECT_FALSE(PuntoOpaco(sprite, 2, 2, 0, 0, 0, 0));
  EXPECT_TRUE(PuntoOpaco(sprite, 5, 2, 0, 0, 0, 0));

  // A picture without transparency is opaque everywhere in the box.
  img->Transparent = false;
  EXPECT_TRUE(PuntoOpaco(sprite, 2, 2, 0, 0, 0, 0));
  EXPECT_FALSE(PuntoOpaco(sprite, 8, 2, 0, 0, 0, 0));

  // No picture: nothing is opaque.
  sprite.Image = nullptr;
  EXPECT_FALSE(PuntoOpaco(sprite, 5, 2, 0, 0, 0, 0));
}

// Three 4 × 4 frames across with a 1-pixel gap, two rows: frame 4 is red,
// frame 5 green, the rest and the gaps magenta.
TEST_P(PixelesPorTipo, FotogramaConHuecos) {
  SDL_Surface* s = Lienzo(15, 10, kMagenta);
  Rect(s, 5, 5, 4, 4, kRojo);
  Rect(s, 10, 5, 4, 4, kVerde);
  auto img = Imagen(s, 4, 4, 1);
  TImageSprite sprite(Motor);
  sprite.FijarImagen(img.get());
  ASSERT_EQ(sprite.AnimCount, 6);
  struct Caso {
    int inicio;
    double pos;
    bool opaco;
  };
  const Caso casos[] = {
      {0, 0, false}, {0, 1, false}, {0, 3, false}, {0, 4, true}, {0, 4.9, true}, {2, 2, true},
      {0, 5, true},  {0, 10, true},  // past the last frame: the last one
      {0, -1, false},
  };
  for (const auto& c : casos) {
    sprite.AnimStart = c.inicio;
    sprite.AnimPos = c.pos;
    EXPECT_EQ(PuntoOpaco(sprite, 1, 1, 0, 0, 0, 0), c.opaco) << c.inicio << "+" << c.pos;
  }
}

// Objects repeat their picture: the point is taken inside its tile.
TEST_P(PixelesPorTipo, TilesDeUnObjeto) {
  SDL_Surface* s = Lienzo(4, 4, kMagenta);
  Poner(s, 1, 1, kRojo);
  auto img = Imagen(s);
  auto* o = Motor.Crear<TVRXObjetoMapa>(&Mapa);
  o->Image = img.get();
  o->Columnas = 3;
  o->Filas = 2;
  o->Width = 12;
  o->Height = 8;
  EXPECT_TRUE(PuntoOpaco(*o, 9, 5, 0, 0, 0, 0));
  EXPECT_FALSE(PuntoOpaco(*o, 10, 5, 0, 0, 0, 0));
  // Any other sprite stretched over the same box reads past the picture.
  TImageSprite sprite(Motor);
  sprite.Image = img.get();
  sprite.Width = 12;
  sprite.Height = 8;
  EXPECT_TRUE(PuntoOpaco(sprite, 1, 1, 0, 0, 0, 0));
  EXPECT_FALSE(PuntoOpaco(sprite, 9, 5, 0, 0, 0, 0));
}

// A turned sprite is tested at the turned point (angle in degrees).
TEST_P(PixelesPorTipo, Giro) {
  SDL_Surface* s = Lienzo(4, 4, kMagenta);
  Poner(s, 1, 2, kRojo);
  auto img = Imagen(s);
  TImageSpriteEx sprite(Motor);
  sprite.FijarImagen(img.get());
  struct Caso {
    double angulo;
    double px, py;
    bool opaco;
  };
  const Caso casos[] = {
      {0, 1, 2, true},     {0, 2, 1, false},   {360, 1, 2, true},
      {90, 2, 1, true},    {90, 1, 2, false},  // a quarter turn swaps u and v
      {180, 3, 2, true},   {180, 1, 2, false},
  };
  for (const auto& c : casos) {
    sprite.Angle = c.angulo;
    EXPECT_EQ(PuntoOpaco(sprite, c.px, c.py, 0, 0, 0, 0), c.opaco) << c.angulo << ": " << c.px << "," << c.py;
  }
}

TEST_P(PixelesPorTipo, ColisionEntreSprites) {
  // A: opaque top-right quarter; B: opaque near its bottom-left corner.
  SDL_Surface* sa = Lienzo(20, 20, kMagenta);
  Rect(sa, 10, 0, 10, 10, kRojo);
  SDL_Surface* sb = Lienzo(20, 20, kMagenta);
  Rect(sb, 1, 10, 10, 9, kRojo);
  auto ia = Imagen(sa), ib = Imagen(sb);
  TImageSprite a(Motor), b(Motor);
  a.FijarImagen(ia.get());
  b.FijarImagen(ib.get());
  struct Caso {
    double bx, by;
    TMargenes ma, mb;
    bool choque;
  };
  const Caso casos[] = {
      {5, -5, {}, {}, true},              // opaque parts overlap in (10..15, 5..9)
      {0, 0, {}, {}, false},              // boxes overlap, opaque parts do not
      {20, -5, {}, {}, false},            // boxes only touch
      {5, -5, {0, 0, 6, 0}, {}, true},    // A's right margin still leaves (10..13, 5..9)
      {5, -5, {0, 0, 11, 0}, {}, false},  // ... but no more
      {5, -5, {}, {0, 0, 0, 11}, false},  // B's bottom margin cuts its opaque rows
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(::testing::Message() << c.bx << "," << c.by);
    b.X = c.bx;
    b.Y = c.by;
    int x = -1, y = -1;
    EXPECT_EQ(ColisionSprites(a, c.ma, b, c.mb, &x, &y), c.choque);
    if (c.choque) {
      EXPECT_TRUE(PuntoOpaco(a, x, y, 0, 0, 0, 0));
      EXPECT_TRUE(PuntoOpaco(b, x, y, 0, 0, 0, 0));
    }
  }
}

TEST_P(PixelesPorTipo, PrimerPuntoDelChoque) {
  SDL_Surface* s = Lienzo(10, 10, kRojo);
  Poner(s, 0, 9, kMagenta);
  auto img = Imagen(s);
  TImageSprite a(Motor), b(Motor);
  a.FijarImagen(img.get());
  b.FijarImagen(img.get());
  a.X = 100;
  a.Y = 50;
  b.X = 103;
  b.Y = 52;
  int x = 0, y = 0;
  ASSERT_TRUE(ColisionSprites(a, TMargenes(), b, TMargenes(), &x, &y));
  // The first position tried is the top-left of the overlap.
  EXPECT_EQ(x, 103);
  EXPECT_EQ(y, 52);
  // Now that position is B's reference pixel (transparent): the first pass
  // goes on to the sixth position.
  b.Y = 41;
  ASSERT_TRUE(ColisionSprites(a, TMargenes(), b, TMargenes(), &x, &y));
  EXPECT_EQ(x, 109);
  EXPECT_EQ(y, 50);
}

// An overlap of more than 32767 positions is still searched to its end.
TEST_P(PixelesPorTipo, SolapeGrande) {
  SDL_Surface* s = Lienzo(200, 200, kMagenta);
  Rect(s, 0, 190, 200, 10, kRojo);  // positions 38000 and up
  Poner(s, 0, 199, kMagenta);  // the reference pixel
  auto img = Imagen(s);
  TImageSprite a(Motor), b(Motor);
  a.FijarImagen(img.get());
  b.FijarImagen(img.get());
  int x = 0, y = 0;
  ASSERT_TRUE(ColisionSprites(a, TMargenes(), b, TMargenes(), &x, &y));
  EXPECT_GE(y, 190);
  b.Y = 11;  // red rows no longer meet
  EXPECT_FALSE(ColisionSprites(a, TMargenes(), b, TMargenes()));
}

INSTANTIATE_TEST_SUITE_P(TipoColision, PixelesPorTipo, ::testing::Values(0, 1, 2, 3));

TEST_F(Pixeles, TipoColisionFueraDeRango) {
  FijarTipoColision(7);
  EXPECT_EQ(TipoColision(), 3);
  FijarTipoColision(-1);
  EXPECT_EQ(TipoColision(), 0);
}

}  // namespace
