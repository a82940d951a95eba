// The road's perspective: the projection of every actor (its box on a null
// surface, its picture on a software one) and the stage background layers.
#include "engine/VRXEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/VRXMapa.h"
#include "engine/VRXObjetos.h"
#include "platform/Imagenes.h"
#include "tests/Pixeles.h"

using namespace pixeles;

namespace {

std::unique_ptr<TImagen> Imagen(SDL_Surface* s, int anchoFrame = 0, int altoFrame = 0, int hueco = 0) {
  auto img = std::make_unique<TImagen>("Prueba", s);
  img->PatternWidth = anchoFrame;
  img->PatternHeight = altoFrame;
  img->SkipWidth = img->SkipHeight = hueco;
  img->Transparent = false;
  return img;
}

// ---------------------------------------------------------------------------
// The projection

TEST(FactorProfundidad, TramosContinuos) {
  EXPECT_DOUBLE_EQ(FactorProfundidad(0), 0);
  EXPECT_DOUBLE_EQ(FactorProfundidad(4096), 0.5);      // both formulas meet
  EXPECT_DOUBLE_EQ(FactorProfundidad(2048), 2048.0 / 6144);
  EXPECT_DOUBLE_EQ(FactorProfundidad(16384), 1);
  EXPECT_DOUBLE_EQ(FactorProfundidad(-2048), -0.5);
  EXPECT_NEAR(FactorProfundidad(-2800), -0.68, 0.005);
  EXPECT_NEAR(FactorProfundidad(4095.999), 0.5, 1e-6);
}

struct CasoProyeccion {
  const char* nombre;
  int anchoSuperficie;
  double mundoX, mundoY;
  double x, y, r;
  bool enVista;
  int x3d, y3d, ancho3d, alto3d;
};

class Proyeccion : public ::testing::TestWithParam<CasoProyeccion> {};

// A 100 × 80 frame; the camera at depth 1000, the sprite r further on.
TEST_P(Proyeccion, Caja) {
  const CasoProyeccion& c = GetParam();
  TDXDraw sup(TModoSuperficie::Nula);
  ASSERT_TRUE(sup.Inicializar(c.anchoSuperficie, 480, false));
  TSpriteEngine motor(sup);
  motor.WorldX = c.mundoX;
  motor.WorldY = c.mundoY;
  motor.ProfundidadCamara = 1000;
  auto img = Imagen(Lienzo(100, 80, kRojo));
  auto* s = motor.Crear<TImageSprite3D>();
  s->FijarImagen(img.get());
  s->X = c.x;
  s->Y = c.y;
  s->Profundidad = 1000 + c.r;
  s->EnVista = !c.enVista;

  motor.Draw();

  EXPECT_DOUBLE_EQ(s->ProfundidadRelativa, c.r);
  EXPECT_EQ(s->EnVista, c.enVista);
  EXPECT_EQ(s->X3D, c.x3d);
  EXPECT_EQ(s->Y3D, c.y3d);
  EXPECT_EQ(s->Ancho3D, c.ancho3d);
  EXPECT_EQ(s->Alto3D, c.alto3d);
  if (c.enVista) {
    EXPECT_DOUBLE_EQ(s->Escala3D, FactorProfundidad(c.r));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Proyeccion,
    ::testing::Values(
        // At the camera: where it stands, at full size.
        CasoProyeccion{"EnLaCamara", 720, 0, 0, 100, 200, 0, true, 100, 200, 100, 80},
        // k = 0.5: 55 × 44; 227.5 and 182.5 round to the even neighbours.
        CasoProyeccion{"Mitad", 720, 0, 0, 100, 200, 4096, true, 228, 182, 55, 44},
        // The same on a 640 surface whose world is shifted 40 left and 10 down.
        CasoProyeccion{"MitadConDesplazamiento", 640, -40, 10, 100, 200, 4096, true, 188, 192, 55, 44},
        // Just inside the far limit: a tenth of its size, on the horizon.
        CasoProyeccion{"CasiAlFondo", 720, 0, 0, 100, 200, 16383.9, true, 355, 165, 10, 8},
        // At the far limit: not drawn, the box is the unprojected sprite.
        CasoProyeccion{"AlFondo", 720, 0, 0, 100.5, 199.5, 16384, false, 100, 200, 100, 80},
        CasoProyeccion{"AlFondoConDesplazamiento", 640, -40, 10, 100, 200, 20000, false, 100, 200, 100, 80},
        // Behind the camera: larger and pushed outwards.
        CasoProyeccion{"Detras", 720, 0, 0, 100, 200, -2000, true, -25, 217, 144, 115},
        CasoProyeccion{"JustoDentroDetras", 720, 0, 0, 100, 200, -2799, true, -75, 224, 162, 129},
        CasoProyeccion{"LimiteDetras", 720, 0, 0, 100, 200, -2800, false, 100, 200, 100, 80}),
    [](const ::testing::TestParamInfo<CasoProyeccion>& i) { return std::string(i.param.nombre); });

TEST(Proyeccion, UnCentroEnMitadDeLaSuperficieNoSeMueve) {
  TDXDraw sup(TModoSuperficie::Nula);
  ASSERT_TRUE(sup.Inicializar(720, 480, false));
  TSpriteEngine motor(sup);
  auto img = Imagen(Lienzo(100, 80));
  auto* s = motor.Crear<TImageSprite3D>();
  s->FijarImagen(img.get());
  s->X = 310;  // centre at 360
  for (double r : {-2500.0, -1000.0, 0.0, 1000.0, 4096.0, 8192.0, 12000.0, 16000.0}) {
    s->Profundidad = r;
    motor.Draw();
    EXPECT_NEAR(s->X3D + s->Ancho3D / 2.0, 360, 0.5) << r;
  }
}

TEST(Proyeccion, SinImagenLaCajaMideCero) {
  TDXDraw sup(TModoSuperficie::Nula);
  ASSERT_TRUE(sup.Inicializar(720, 480, false));
  TSpriteEngine motor(sup);
  auto* s = motor.Crear<TImageSprite3D>();
  s->X = 360;
  s->Y = 300;
  s->Profundidad = 4096;
  s->Ancho3D = s->Alto3D = 7;
  motor.Draw();
  EXPECT_TRUE(s->EnVista);
  EXPECT_EQ(s->Ancho3D, 0);
  EXPECT_EQ(s->Alto3D, 0);
  EXPECT_EQ(s->X3D, 360);
  EXPECT_EQ(s->Y3D, 232);  // 300 + (165 - 300) / 2 = 232.5, to even
}

class ProyeccionDibujada : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(Sup.Inicializar(720, 300, false)); }
  TDXDraw Sup{TModoSuperficie::Software};
  TSpriteEngine Motor{Sup};
};

// The frame is drawn stretched into exactly the box it reports.
TEST_F(ProyeccionDibujada, ElFotogramaLlenaSuCaja) {
  // Two 20 × 10 frames side by side: red, then green.
  SDL_Surface* s = Lienzo(40, 10, kRojo);
  Rect(s, 20, 0, 20, 10, kVerde);
  auto img = Imagen(s, 20, 10);
  auto* sprite = Motor.Crear<TImageSprite3D>();
  sprite->FijarImagen(img.get());
  sprite->X = 300;
  sprite->Y = 250;
  sprite->AnimPos = 1.7;  // frame 1
  sprite->Profundidad = 4096;
  Sup.Rellenar(kNegro);
  Motor.Draw();

  ASSERT_EQ(sprite->Ancho3D, 11);
  ASSERT_EQ(sprite->Alto3D, 6);
  Captura c(Sup);
  ASSERT_TRUE(c.Valida());
  const SDL_Rect caja{sprite->X3D, sprite->Y3D, sprite->Ancho3D, sprite->Alto3D};
  EXPECT_TRUE(c.Uniforme(caja, kVerde));
  EXPECT_EQ(c(caja.x - 1, caja.y), kNegro);
  EXPECT_EQ(c(caja.x + caja.w, caja.y + caja.h - 1), kNegro);
  EXPECT_EQ(c(caja.x, caja.y + caja.h), kNegro);
}

TEST_F(ProyeccionDibujada, AlfaDelSpriteYNadaFueraDeLaVentana) {
  auto img = Imagen(Lienzo(10, 10, kBlanco));
  auto* visible = Motor.Crear<TImageSprite3D>();
  visible->FijarImagen(img.get());
  visible->X = 10;
  visible->Y = 10;
  visible->Alpha = 128;
  auto* lejos = Motor.Crear<TImageSprite3D>();
  lejos->FijarImagen(img.get());
  lejos->X = 50;
  lejos->Y = 10;
  lejos->Profundidad = 16384;
  Sup.Rellenar(kNegro);
  Motor.Draw();

  Captura c(Sup);
  ASSERT_TRUE(c.Valida());
  EXPECT_NEAR(Rojo(c(15, 15)), 128, 2);
  EXPECT_EQ(c(55, 15), kNegro);
  EXPECT_FALSE(lejos->EnVista);
  EXPECT_EQ(lejos->X3D, 50);
}

// ---------------------------------------------------------------------------
// Background layers

// A stage with nothing loaded, whose backgrounds a test fills in by hand.
class Fondo : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Sup.Inicializar(720, 40, false));
    Sup.Rellenar(kNegro);
  }

  // Adds background entry n (1..) showing `s`.
  TVRXInfoFondo& Entrada(int n, SDL_Surface* s, int anchoFrame = 0, int altoFrame = 0) {
    const std::string nombre = "fondo" + std::to_string(n) + ".png";
    auto img = Imagen(s, anchoFrame, altoFrame);
    img->Name = nombre;
    Mapa.ImagenesFondos.Anadir(std::move(img));
    if (static_cast<int>(Mapa.InfoFondos.size()) <= n) Mapa.InfoFondos.resize(static_cast<size_t>(n) + 1);
    Mapa.NumFondos = static_cast<int16_t>(Mapa.InfoFondos.size() - 1);
    TVRXInfoFondo& f = Mapa.InfoFondos[static_cast<size_t>(n)];
    f.Grafico = nombre;
    return f;
  }

  uint32_t Pixel(int x, int y) {
    Captura c(Sup);
    return c.Valida() ? c(x, y) : 0xFFFFFFFFu;
  }

  TDXDraw Sup{TModoSuperficie::Software};
  TSpriteEngine Motor{Sup};
  TVRXMapa Mapa{Motor, kTipoJuego, "/nonexistent/frelkin/Mapas/Nada", "/nonexistent/frelkin/Enemigos"};
};

struct CasoHorizonte {
  int speedH;
  double desplazamiento;
  std::vector<int> verdes;  // columns where a copy starts
  std::vector<int> rojas;
  std::vector<int> negras;  // no copy reaches them
};

// A 320-wide horizon whose column 0 is green: each copy starts with a green column.
TEST_F(Fondo, DesplazamientoDelHorizonte) {
  const CasoHorizonte casos[] = {
      // nearest(-4 × 100) = -400; -400 mod 320 = -80: copies at -80, 240 and -400.
      {-4, 65536.0 * 100, {240}, {0, 239, 241, 559}, {560, 719}},
      // +400 mod 320 = 80: copies at 80, 400 and -240.
      {4, 65536.0 * 100, {80, 400}, {0, 79, 81, 719}, {}},
      {4, 0, {0, 320}, {1, 639}, {640}},
      // nearest(2.5) = 2 (ties to even); nearest(2.75) = 3.
      {1, 65536.0 * 2.5, {2, 322}, {0, 1, 3}, {642}},
      {1, 65536.0 * 2.75, {3, 323}, {0, 2, 4}, {643}},
  };
  SDL_Surface* s = Lienzo(320, 20, kRojo);
  Rect(s, 0, 0, 1, 20, kVerde);
  TVRXInfoFondo& f = Entrada(1, s);
  f.AnimSpeed = 0;
  f.Y = 5;
  Mapa.NumFondosHorizonte = 1;
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.speedH * caso.desplazamiento);
    Sup.Rellenar(kNegro);
    f.SpeedH = caso.speedH;
    TVistaFondo vista;
    vista.DesplazamientoHorizonte = caso.desplazamiento;
    DibujarFondo(Mapa, Motor, vista);
    Captura c(Sup);
    ASSERT_TRUE(c.Valida());
    for (int x : caso.verdes) EXPECT_EQ(c(x, 10), kVerde) << x;
    for (int x : caso.rojas) EXPECT_EQ(c(x, 10), kRojo) << x;
    for (int x : caso.negras) EXPECT_EQ(c(x, 10), kNegro) << x;
    EXPECT_EQ(c(caso.verdes[0], 4), kNegro);  // drawn at engine Y + Y = 5
  }
}

// A 2 × 2 animated horizon, one frame per drawn frame, advancing before the first draw.
TEST_F(Fondo, AnimacionDelHorizonte) {
  struct Caso {
    int animSpeed;
    std::vector<uint32_t> colores;
  };
  const Caso casos[] = {
      {8192, {kVerde, kAzul, kBlanco, kRojo, kVerde}},
      {-8192, {kBlanco, kAzul, kVerde, kRojo, kBlanco}},
      {4096, {kRojo, kVerde, kVerde, kAzul, kAzul}},
  };
  SDL_Surface* s = Lienzo(8, 8, kRojo);
  Rect(s, 4, 0, 4, 4, kVerde);
  Rect(s, 0, 4, 4, 4, kAzul);
  Rect(s, 4, 4, 4, 4, kBlanco);
  TVRXInfoFondo& f = Entrada(1, s, 4, 4);
  f.FramesH = f.FramesV = 2;
  Mapa.NumFondosHorizonte = 1;
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.animSpeed);
    f.AnimSpeed = caso.animSpeed;
    f.PosAnim = 0;
    for (uint32_t color : caso.colores) {
      DibujarFondo(Mapa, Motor, TVistaFondo());
      EXPECT_EQ(Pixel(1, 1), color) << f.PosAnim;
      EXPECT_GE(f.PosAnim, 0);
      EXPECT_LT(f.PosAnim, 4);
    }
  }
}

TEST_F(Fondo, CapaDeHorizonteSinGraficoOSinImagenNoAnima) {
  TVRXInfoFondo& f = Entrada(1, Lienzo(4, 4, kRojo));
  f.AnimSpeed = 8192;
  f.FramesH = 2;
  Mapa.NumFondosHorizonte = 2;  // entry 2 does not exist
  f.Grafico = "nohay.png";
  DibujarFondo(Mapa, Motor, TVistaFondo());
  EXPECT_EQ(f.PosAnim, 0);
  EXPECT_EQ(Pixel(1, 1), kNegro);
}

// Road pictures: 1, 2 straight (red, green), 3 right curve (blue), 4 left curve (white).
TEST_F(Fondo, GrupoDeCarretera) {
  struct Caso {
    int16_t rectos, derechas, izquierdas;
    double velocidad, profundidad;
    bool derecha, izquierda;
    uint32_t color;
  };
  const Caso casos[] = {
      {2, 1, 1, 1, 0, false, false, kRojo},
      {2, 1, 1, 1, 2047, false, false, kRojo},
      {2, 1, 1, 1, 2048, false, false, kVerde},
      {2, 1, 1, 1, 4096, false, false, kRojo},
      {2, 1, 1, 2, 1024, false, false, kVerde},   // twice as fast
      {2, 1, 1, 1, 5000, true, false, kAzul},
      {2, 1, 1, 1, 5000, false, true, kBlanco},
      {2, 1, 1, 1, 5000, true, true, kAzul},       // the right curve first
      {2, 0, 2, 1, 2048, true, false, kVerde},     // no right-curve group: straight
      {0, 1, 1, 1, 0, true, false, kRojo},         // no straight group: entry 1 is the curve
      {0, 1, 1, 1, 0, false, false, kNegro},       // ... and outside curves no road at all
      {2, 1, 1, 1, -2048, false, false, kVerde},   // behind the start the group runs backwards
  };
  const uint32_t colores[] = {kRojo, kVerde, kAzul, kBlanco};
  for (int n = 1; n <= 4; ++n) Entrada(n, Lienzo(4, 4, colores[n - 1]));
  for (const auto& caso : casos) {
    SCOPED_TRACE(::testing::Message() << caso.rectos << caso.derechas << caso.izquierdas << " T " << caso.profundidad
                                      << (caso.derecha ? " R" : "") << (caso.izquierda ? " L" : ""));
    Sup.Rellenar(kNegro);
    Mapa.NumFondosRecto = caso.rectos;
    Mapa.NumFondosDerechas = caso.derechas;
    Mapa.NumFondosIzquierda = caso.izquierdas;
    Mapa.VelocidadFondo = caso.velocidad;
    TVistaFondo vista;
    vista.ProfundidadCamara = caso.profundidad;
    vista.CurvaDerecha = caso.derecha;
    vista.CurvaIzquierda = caso.izquierda;
    DibujarFondo(Mapa, Motor, vista);
    EXPECT_EQ(Pixel(1, 1), caso.color);
  }
}

TEST_F(Fondo, CarreteraEnLaPosicionDelMotor) {
  TVRXInfoFondo& f = Entrada(1, Lienzo(4, 4, kRojo));
  f.X = 50;
  f.Y = 3;
  Mapa.NumFondosRecto = 1;
  Motor.WorldX = -40;
  Motor.WorldY = 2;
  DibujarFondo(Mapa, Motor, TVistaFondo());
  Captura c(Sup);
  ASSERT_TRUE(c.Valida());
  EXPECT_EQ(c(10, 5), kRojo);
  EXPECT_EQ(c(9, 5), kNegro);
  EXPECT_EQ(c(10, 4), kNegro);
}

// TipoDraw and Alpha: plain, blended, added, subtracted, or not drawn.
TEST_F(Fondo, ModoDeDibujo) {
  struct Caso {
    int16_t tipoDraw, alpha;
    int r, g, b;
  };
  const Caso casos[] = {
      {0, 255, 255, 0, 0},    {0, 128, 178, 50, 50},  {1, 255, 255, 100, 100},
      {2, 255, 0, 100, 100},  {3, 255, 100, 100, 100},
  };
  // Red over grey 100.
  TVRXInfoFondo& f = Entrada(1, Lienzo(4, 4, kRojo));
  Mapa.NumFondosRecto = 1;
  for (const auto& caso : casos) {
    SCOPED_TRACE(::testing::Message() << caso.tipoDraw << "/" << caso.alpha);
    Sup.Rellenar(Gris(100));
    f.TipoDraw = caso.tipoDraw;
    f.Alpha = caso.alpha;
    DibujarFondo(Mapa, Motor, TVistaFondo());
    const uint32_t p = Pixel(1, 1);
    EXPECT_NEAR(Rojo(p), caso.r, 2);
    EXPECT_NEAR(Verde(p), caso.g, 2);
    EXPECT_NEAR(Azul(p), caso.b, 2);
  }
}

}  // namespace
