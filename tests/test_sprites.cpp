// The sprite engine: draw order, creation and removal during a frame,
// animation, and drawing with the world offset.
#include "platform/Sprites.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Imagenes.h"
#include "tests/Pixeles.h"

using namespace pixeles;

namespace {

using Nombres = std::vector<std::string>;

struct Registro {
  Nombres movidos, dibujados, destruidos;
};

class SpriteDePrueba : public TSprite {
public:
  SpriteDePrueba(TSpriteEngine& e, Registro& r, std::string nombre, int z = 0)
      : TSprite(e), R(r), Nombre(std::move(nombre)) {
    // The Z goes through SetZ, the same call the tests use later to move a sprite in the draw
    // order.
    SetZ(z);
  }
  // The name is logged before the hook runs, so when a destructor marks other sprites dead, the
  // dying sprite is listed ahead of the ones it marked.
  ~SpriteDePrueba() override {
    R.destruidos.push_back(Nombre);
    if (AlDestruir) AlDestruir();
  }
  void DoMove(double moveCount) override {
    R.movidos.push_back(Nombre);
    if (AlMover) AlMover(moveCount);
  }
  void DoDraw() override {
    R.dibujados.push_back(Nombre);
    if (AlDibujar) AlDibujar();
  }

  // A reference into the fixture. R is declared before Engine, so R is destroyed after the engine
  // and is still alive when the engine's teardown runs the sprite destructors.
  Registro& R;
  std::string Nombre;
  std::function<void(double)> AlMover;
  std::function<void()> AlDibujar, AlDestruir;
};

class MotorSprites : public ::testing::Test {
protected:
  // The fixture's Registro is passed to every sprite, so every log goes to one shared place.
  SpriteDePrueba* Nuevo(const std::string& nombre, int z = 0) {
    return Engine.Crear<SpriteDePrueba>(R, nombre, z);
  }
  // The draw log is cleared first, so the result holds only this one pass, in the order DoDraw was
  // called.
  Nombres Dibujar() {
    R.dibujados.clear();
    Engine.Draw();
    return R.dibujados;
  }
  // The move log is cleared the same way. Every pass uses the same step of 16, which reaches
  // DoMove as moveCount.
  Nombres Mover() {
    R.movidos.clear();
    Engine.Move(16);
    return R.movidos;
  }

  Registro R;
  TDXDraw Nula{TModoSuperficie::Nula};
  // The engine is declared after Nula because it binds to it in its initializer, and members are
  // initialised in declaration order.
  TSpriteEngine Engine{Nula};
};

// Sprites draw by ascending Z, with ties in creation order. The hidden sprite is neither drawn nor
// counted, so DrawCount is 3 of the 4 sprites.
TEST_F(MotorSprites, OrdenDeDibujoPorZ) {
  auto* a = Nuevo("a", 5);
  auto* b = Nuevo("b", 1);
  auto* c = Nuevo("c", 1);
  Nuevo("oculto", 0)->Visible = false;
  EXPECT_EQ(Dibujar(), (Nombres{"b", "c", "a"}));
  EXPECT_EQ(Engine.DrawCount(), 3);

  // A new Z puts the sprite after those that already had it.
  b->SetZ(5);
  // b now shares Z 5 with a. It goes after a, which already had that Z.
  EXPECT_EQ(Dibujar(), (Nombres{"c", "a", "b"}));
  a->SetZ(5);  // unchanged: keeps its place
  EXPECT_EQ(Dibujar(), (Nombres{"c", "a", "b"}));
  c->SetZ(5);
  EXPECT_EQ(Dibujar(), (Nombres{"a", "b", "c"}));
  // Leaving Z 5 and coming back counts as a new Z, so a ends up behind b and c.
  a->SetZ(-3);
  a->SetZ(5);
  EXPECT_EQ(Dibujar(), (Nombres{"b", "c", "a"}));
}

// The 20 even-numbered sprites at Z 0 come first in creation order, then the 20 odd ones at Z 7.
// The move pass still visits all 40.
TEST_F(MotorSprites, IgualZEnOrdenDeCreacion) {
  Nombres esperado;
  for (int i = 0; i < 40; ++i) {
    Nuevo(std::to_string(i), i % 2 ? 7 : 0);
    if (i % 2 == 0) esperado.push_back(std::to_string(i));
  }
  for (int i = 1; i < 40; i += 2) esperado.push_back(std::to_string(i));
  EXPECT_EQ(Dibujar(), esperado);
  EXPECT_EQ(Mover().size(), 40u);
}

// A sprite created during the move pass is not moved in that pass but is drawn in the next draw.
// One created during the draw pass appears only from the following frame, and its Z of -1 then
// puts it first. The Count checks stop the hooks from adding a sprite every frame.
TEST_F(MotorSprites, LosCreadosDuranteElFrameEmpiezanEnElSiguiente) {
  auto* padre = Nuevo("padre");
  padre->AlMover = [&](double) {
    if (Engine.Count() == 1) Nuevo("hijo");
  };
  padre->AlDibujar = [&] {
    if (Engine.Count() == 2) Nuevo("pintado", -1);
  };
  EXPECT_EQ(Mover(), (Nombres{"padre"}));
  EXPECT_EQ(Engine.Count(), 2);
  EXPECT_EQ(Dibujar(), (Nombres{"padre", "hijo"}));
  EXPECT_EQ(Mover(), (Nombres{"padre", "hijo", "pintado"}));
  EXPECT_EQ(Dibujar(), (Nombres{"pintado", "padre", "hijo"}));
}

// Dead only marks a sprite. It stays counted, and it is still moved, until Engine.Dead frees it.
TEST_F(MotorSprites, LosMuertosSeLiberanEnLaPasadaDeMuertos) {
  auto* a = Nuevo("a");
  auto* b = Nuevo("b");
  Nuevo("c");
  a->AlMover = [&](double) { b->Dead(); };
  // Marked during the frame: it still moves, and stays until the dead pass.
  EXPECT_EQ(Mover(), (Nombres{"a", "b", "c"}));
  EXPECT_TRUE(b->Muerto());
  EXPECT_EQ(Engine.Count(), 3);
  EXPECT_TRUE(R.destruidos.empty());
  Engine.Dead();
  EXPECT_EQ(R.destruidos, (Nombres{"b"}));
  EXPECT_EQ(Engine.Count(), 2);
  // The hook calls b, which has just been freed, so it is cleared before any further move.
  a->AlMover = nullptr;
  EXPECT_EQ(Mover(), (Nombres{"a", "c"}));
  EXPECT_EQ(Dibujar(), (Nombres{"a", "c"}));
  Engine.Dead();  // nothing marked: nothing freed
  EXPECT_EQ(Engine.Count(), 2);
}

// A player frees its shadow by marking it dead from its destructor; the
// shadow may come before or after it, and a destructor may leave an effect.
TEST_F(MotorSprites, UnDestructorMarcaAOtro) {
  // Sprites marked dead by a destructor during the dead pass are freed in that same pass, whether
  // they were created before or after the dying sprite. A sprite created in the destructor
  // survives, which leaves testigo and humo.
  auto* sombraAntes = Nuevo("sombraAntes");
  auto* jugador = Nuevo("jugador");
  auto* sombraDespues = Nuevo("sombraDespues");
  Nuevo("testigo");
  jugador->AlDestruir = [&] {
    sombraAntes->Dead();
    sombraDespues->Dead();
    Nuevo("humo");
  };
  jugador->Dead();
  Engine.Dead();
  EXPECT_EQ(R.destruidos, (Nombres{"jugador", "sombraAntes", "sombraDespues"}));
  EXPECT_EQ(Engine.Count(), 2);
  EXPECT_EQ(Dibujar(), (Nombres{"testigo", "humo"}));

  R.destruidos.clear();
  // Clear frees the two remaining sprites, and each destructor runs once.
  Engine.Clear();
  EXPECT_EQ(Engine.Count(), 0);
  EXPECT_EQ(R.destruidos.size(), 2u);
}

TEST(ImageSprite, AnimacionEnBucleOQuieta) {
  // An 8x1 image with PatternWidth 1 gives eight one-pixel frames, so AnimCount starts at 8. Each
  // case then narrows it to AnimStart and AnimCount.
  TImagen ocho("Ocho", Lienzo(8, 1));
  ocho.PatternWidth = 1;
  struct Caso {
    const char* que;
    bool bucle;
    double velocidad;
    double inicio;
    std::vector<double> pasos;
    double posicion;
    int start = 0;
    int cuenta = 4;
  };
  // The position moves by speed times step. Looped: 0.01*350 = 3.5; adding another 1 gives 4.5,
  // which wraps mod 4 to 0.5; -0.5 wraps to 3.5; 5.5 wraps to 1.5. Held: 10 clamps to the last
  // frame, 3; 4 also gives 3; 1-5 = -4 clamps to 0. With start 4, 2.5 shows frame 6. A count of 0
  // forces position 0.
  const Caso casos[] = {
      {"looped forward", true, 0.01, 0, {350}, 3.5},
      {"looped wraps", true, 0.01, 0, {350, 100}, 0.5},
      {"looped backwards", true, -0.01, 0, {50}, 3.5},
      {"looped, set past the end", true, 0, 5.5, {16}, 1.5},
      {"held at the last frame", false, 0.01, 0, {1000}, 3},
      {"held, set to the count", false, 0, 4, {16}, 3},
      {"held at the first frame", false, -0.01, 1, {500}, 0},
      {"second row", true, 0.01, 0, {250}, 2.5, 4, 4},
      {"no frames", true, 0.01, 2, {16}, 0, 0, 0},
  };
  TDXDraw nula(TModoSuperficie::Nula);
  TSpriteEngine motor(nula);
  // All the cases share one engine, so their sprites pile up in it.
  for (const auto& c : casos) {
    auto* s = motor.Crear<TImageSprite>();
    s->FijarImagen(&ocho);
    EXPECT_EQ(s->AnimCount, 8);
    s->AnimStart = c.start;
    s->AnimCount = c.cuenta;
    s->AnimLooped = c.bucle;
    s->AnimSpeed = c.velocidad;
    s->AnimPos = c.inicio;
    for (double paso : c.pasos) s->DoMove(paso);
    EXPECT_NEAR(s->AnimPos, c.posicion, 1e-9) << c.que;
    // The frame shown is AnimStart plus the whole part of the position.
    EXPECT_EQ(s->FrameActual(), c.start + static_cast<int>(c.posicion)) << c.que;
  }
}

class SpritesSoftware : public ::testing::Test {
protected:
  // The test stops if the 32x16 software surface cannot be set up.
  void SetUp() override { ASSERT_TRUE(Sup.Inicializar(32, 16, false)); }
  TDXDraw Sup{TModoSuperficie::Software};
  TSpriteEngine Engine{Sup};
};

// The 2x2 white image is stretched to 6x4 at (1,2), so each source pixel covers 3x2 screen pixels.
// The loop checks the top-left block: white at alpha 128 over black gives red near 128, with blue
// equal to it. Pixel (5,5) maps to source (1,1), the magenta key, so it stays black. Pixels (7,2),
// (1,6) and (0,2) lie just outside the 6x4 area.
TEST_F(SpritesSoftware, ExEstiradoConSuAlfa) {
  SDL_Surface* px = Lienzo(2, 2, kBlanco);
  Poner(px, 1, 1, kMagenta);
  TImagen img("Blanca", px);
  auto* s = Engine.Crear<TImageSpriteEx>();
  s->FijarImagen(&img);
  s->Width = 6;
  s->Height = 4;
  s->X = 1;
  s->Y = 2;
  s->Alpha = 128;
  auto* opaco = Engine.Crear<TImageSpriteEx>();
  opaco->FijarImagen(&img);
  opaco->X = 20;
  Sup.Rellenar(kNegro);
  Engine.Draw();
  Captura c(Sup);
  for (int y = 2; y < 4; ++y)
    for (int x = 1; x < 4; ++x) {
      EXPECT_NEAR(Rojo(c(x, y)), 128, 2) << x << "," << y;
      EXPECT_EQ(Rojo(c(x, y)), Azul(c(x, y)));
    }
  EXPECT_EQ(c(5, 5), kNegro);  // the key, stretched to 3 x 2
  EXPECT_EQ(c(7, 2), kNegro);
  EXPECT_EQ(c(1, 6), kNegro);
  EXPECT_EQ(c(0, 2), kNegro);
  EXPECT_EQ(c(20, 0), kBlanco);  // alpha 255: plain
  // The opaque sprite keeps the image's 2x2 size, so x 22 is already past it.
  EXPECT_EQ(c(22, 0), kNegro);   // its own size
}

// The screen position is the sprite's coordinate plus the world offset: 50-40 = 10 and 3+2 = 5, so
// the red image covers x 10 and 11 on row 5. The Ex sprite lands at 45.4-40 = 5.4, which gives
// column 5, and at 7+2 = 9.
TEST_F(SpritesSoftware, DesplazamientoDelMundo) {
  TImagen roja("Roja", Lienzo(2, 1, kRojo));
  TImagen azul("Azul", Lienzo(1, 1, kAzul));
  auto* s = Engine.Crear<TImageSprite>();
  s->FijarImagen(&roja);
  s->X = 50;
  s->Y = 3;
  auto* ex = Engine.Crear<TImageSpriteEx>();
  ex->FijarImagen(&azul);
  ex->X = 45.4;
  ex->Y = 7;
  Engine.WorldX = -40;
  Engine.WorldY = 2;
  Sup.Rellenar(kNegro);
  Engine.Draw();
  Captura c(Sup);
  EXPECT_EQ(c(10, 5), kRojo);
  EXPECT_EQ(c(11, 5), kRojo);
  EXPECT_EQ(c(5, 9), kAzul);
  EXPECT_EQ(c(12, 5), kNegro);
  // Point (10,3) has the X shift but not the Y shift. It stays black, which shows that Y is
  // shifted too.
  EXPECT_EQ(c(10, 3), kNegro);  // not at the sprite's own coordinates
}

}  // namespace
