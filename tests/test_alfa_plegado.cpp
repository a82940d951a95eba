// Pictures drawn with a constant alpha, from a texture with that alpha folded
// into its pixels, and layers built once and blended over later frames: what
// reaches the screen must be what drawing each picture with its alpha gave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/Capa.h"
#include "platform/Imagenes.h"
#include "tests/Pixeles.h"

using namespace pixeles;

namespace {

constexpr int kAncho = 32, kAlto = 16;
// Folding may round a channel differently by this much, never more.
constexpr int kRedondeo = 2;
constexpr uint32_t kAmarillo = 0x00FFFF;

void EsperarCercano(uint32_t real, uint32_t esperado) {
  EXPECT_NEAR(Rojo(real), Rojo(esperado), kRedondeo);
  EXPECT_NEAR(Verde(real), Verde(esperado), kRedondeo);
  EXPECT_NEAR(Azul(real), Azul(esperado), kRedondeo);
}

// A picture of 8 × 4 with every kind of pixel: key, black, white, the primary
// colours and greys.
SDL_Surface* Muestra() {
  SDL_Surface* s = Lienzo(8, 4, kMagenta);
  const uint32_t colores[] = {kNegro, kBlanco, kRojo, kVerde, kAzul, Gris(37), Gris(200), ColorRGB(250, 120, 3)};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x)
      if ((x + y) % 3 != 0) Poner(s, x, y, colores[(x * 3 + y) % 8]);
  return s;
}

// A ground where every pixel differs: what shows through shows.
void Suelo(TDXDraw& sup) {
  for (int y = 0; y < kAlto; ++y)
    for (int x = 0; x < kAncho; ++x)
      sup.RellenarRect(SDL_Rect{x, y, 1, 1}, ColorRGB(static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 16),
                                                      static_cast<uint8_t>(255 - x * 5)));
}

// Largest channel difference between two captures over the whole surface.
int Diferencia(const Captura& a, const Captura& b) {
  int peor = 0;
  for (int y = 0; y < kAlto; ++y)
    for (int x = 0; x < kAncho; ++x) {
      const uint32_t p = a(x, y), q = b(x, y);
      peor = std::max({peor, std::abs(Rojo(p) - Rojo(q)), std::abs(Verde(p) - Verde(q)), std::abs(Azul(p) - Azul(q))});
    }
  return peor;
}

class AlfaPlegado : public ::testing::Test {
protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(Sup.Inicializar(kAncho, kAlto, false, &error)) << error;
  }
  TDXDraw Sup{TModoSuperficie::Software};
};

struct CasoPlegado {
  const char* Nombre;
  TMezcla Mezcla;
  int Alpha;
  uint32_t Tinte;
  double Angulo;
  SDL_Rect Destino;
};

class AlfaPlegadoCasos : public AlfaPlegado, public ::testing::WithParamInterface<CasoPlegado> {};

// The first draws take the modulated texture; from the third in a row the
// folded one: the picture on screen stays the same, stretched, turned or
// tinted too.
TEST_P(AlfaPlegadoCasos, ElDibujoNoCambiaAlPlegar) {
  const CasoPlegado& c = GetParam();
  TImagen img("Muestra", Muestra());
  Suelo(Sup);
  img.Dibujar(Sup, c.Destino, 0, c.Mezcla, c.Alpha, c.Tinte, c.Angulo);
  ASSERT_EQ(img.TexturasPlegadas(), 0);
  Captura antes(Sup);
  for (int i = 1; i < TImagen::kDibujosParaPlegar; ++i) img.Dibujar(Sup, c.Destino, 0, c.Mezcla, c.Alpha, c.Tinte, c.Angulo);
  EXPECT_EQ(img.TexturasPlegadas(), 1);
  Suelo(Sup);
  img.Dibujar(Sup, c.Destino, 0, c.Mezcla, c.Alpha, c.Tinte, c.Angulo);
  Captura despues(Sup);
  ASSERT_TRUE(antes.Valida() && despues.Valida());
  EXPECT_LE(Diferencia(antes, despues), kRedondeo);
  // And the picture did show: the ground under it changed, by as much as
  // its alpha lets it.
  Suelo(Sup);
  Captura suelo(Sup);
  EXPECT_GT(Diferencia(suelo, despues), c.Alpha / 4);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, AlfaPlegadoCasos,
    ::testing::Values(CasoPlegado{"Nubes", TMezcla::Alpha, 210, 0xFFFFFF, 0, SDL_Rect{3, 2, 8, 4}},
                      CasoPlegado{"Panel", TMezcla::Alpha, 120, 0xFFFFFF, 0, SDL_Rect{0, 0, 8, 4}},
                      CasoPlegado{"Estirado", TMezcla::Alpha, 150, 0xFFFFFF, 0, SDL_Rect{1, 1, 25, 13}},
                      CasoPlegado{"Tenue", TMezcla::Alpha, 7, 0xFFFFFF, 0, SDL_Rect{5, 5, 16, 8}},
                      CasoPlegado{"Tintado", TMezcla::Alpha, 200, ColorRGB(255, 128, 0), 0, SDL_Rect{2, 2, 8, 4}},
                      CasoPlegado{"Girado", TMezcla::Alpha, 180, 0xFFFFFF, 30, SDL_Rect{8, 4, 16, 8}},
                      CasoPlegado{"Suma", TMezcla::Suma, 120, 0xFFFFFF, 0, SDL_Rect{4, 3, 16, 8}}),
    [](const ::testing::TestParamInfo<CasoPlegado>& i) { return std::string(i.param.Nombre); });

// What is not a constant alpha is never folded: opaque drawing, alternating
// alphas, and a fade, which stops asking after a few folds.
TEST_F(AlfaPlegado, SoloSePliegaUnAlfaQueSeRepite) {
  TImagen img("Muestra", Muestra());
  const SDL_Rect d{0, 0, 8, 4};
  for (int i = 0; i < 10; ++i) img.DrawAlpha(Sup, d, 0, 255);
  for (int i = 0; i < 10; ++i) img.Draw(Sup, 0, 0, 0);
  EXPECT_EQ(img.TexturasPlegadas(), 0);
  for (int i = 0; i < 10; ++i) img.DrawAlpha(Sup, d, 0, i % 2 ? 100 : 140);
  EXPECT_EQ(img.TexturasPlegadas(), 0) << "two sprites sharing the picture at different alphas";
  // A slow fade: each alpha held for a few frames.
  for (int a = 250; a > 100; a -= 10)
    for (int i = 0; i < TImagen::kDibujosParaPlegar; ++i) img.DrawAlpha(Sup, d, 0, a);
  EXPECT_LE(img.TexturasPlegadas(), TImagen::kMaxPlegadas);
  // Past the limit it is drawn as before, and still right.
  Suelo(Sup);
  img.DrawAlpha(Sup, d, 0, 77);
  Captura fundido(Sup);
  TImagen nueva("Muestra", Muestra());
  Suelo(Sup);
  nueva.DrawAlpha(Sup, d, 0, 77);
  Captura referencia(Sup);
  EXPECT_LE(Diferencia(fundido, referencia), kRedondeo);
}

// Folded textures follow the picture: new pixels, a new key colour, a new
// renderer.
TEST_F(AlfaPlegado, LasTexturasPlegadasSiguenALaImagen) {
  TImagen img("Muestra", Muestra());
  const SDL_Rect d{0, 0, 8, 4};
  auto plegar = [&] {
    for (int i = 0; i < TImagen::kDibujosParaPlegar; ++i) img.DrawAlpha(Sup, d, 0, 128);
  };
  plegar();
  ASSERT_EQ(img.TexturasPlegadas(), 1);
  const uint64_t serie = img.Serie();

  // Other pixels: all white.
  img.CambiarSuperficie(Lienzo(8, 4, kBlanco));
  EXPECT_NE(img.Serie(), serie);
  EXPECT_EQ(img.TexturasPlegadas(), 0);
  plegar();
  Sup.Rellenar(kNegro);
  img.DrawAlpha(Sup, d, 0, 128);
  {
    Captura c(Sup);
    EsperarCercano(c(1, 1), Gris(128));
  }
  // The white is now the key: nothing shows.
  img.TransparentColor = kBlanco;
  Sup.Rellenar(kNegro);
  img.DrawAlpha(Sup, d, 0, 128);
  {
    Captura c(Sup);
    EXPECT_TRUE(c.Uniforme(SDL_Rect{0, 0, kAncho, kAlto}, kNegro));
  }
  // A new renderer: drawn again, right.
  img.TransparentColor = kMagenta;
  ASSERT_TRUE(Sup.Inicializar(kAncho, kAlto, false));
  plegar();
  Sup.Rellenar(kNegro);
  img.DrawAlpha(Sup, d, 0, 128);
  Captura c(Sup);
  EsperarCercano(c(1, 1), Gris(128));
}

// A layer: the translucent picture written with its alpha folded in and an
// opaque picture drawn over it, then blended over any ground, gives what
// drawing both straight on that ground gives.
TEST_F(AlfaPlegado, UnaCapaSeMezclaComoSusPartes) {
  TImagen fondo("Panel", Muestra());
  TImagen letra("Letra", Lienzo(3, 3, kMagenta));
  Rect(letra.Superficie(), 1, 0, 1, 3, kAmarillo);
  const SDL_Rect panel{2, 1, 24, 12};
  auto partes = [&](bool enCapa) {
    if (enCapa) fondo.DibujarEnCapa(Sup, panel, 0, 120);
    else fondo.DrawAlpha(Sup, panel, 0, 120);
    letra.DrawAlpha(Sup, SDL_Rect{4, 3, 3, 3}, 0, 255);     // over the panel
    letra.DrawAlpha(Sup, SDL_Rect{28, 10, 3, 3}, 0, 255);   // beside it
  };
  TImagen referencia("Panel", Muestra());
  Suelo(Sup);
  referencia.DrawAlpha(Sup, panel, 0, 120);
  letra.DrawAlpha(Sup, SDL_Rect{4, 3, 3, 3}, 0, 255);
  letra.DrawAlpha(Sup, SDL_Rect{28, 10, 3, 3}, 0, 255);
  Captura directo(Sup);

  TCapa capa;
  int veces = 0;
  for (int frame = 0; frame < 3; ++frame) {
    Suelo(Sup);
    capa.Dibujar(Sup, kAncho, kAlto, "panel", [&](bool enCapa) {
      ++veces;
      partes(enCapa);
    });
  }
  EXPECT_EQ(veces, 1) << "drawn once, then reused";
  EXPECT_EQ(capa.Dibujadas(), 1);
  Captura conCapa(Sup);
  EXPECT_LE(Diferencia(directo, conCapa), kRedondeo);
  EXPECT_EQ(conCapa(5, 4), kAmarillo);
  EXPECT_EQ(conCapa(29, 11), kAmarillo);
}

// The layer is drawn again when its key, its size or the renderer changes,
// and shows its new content at once.
TEST_F(AlfaPlegado, LaCapaSeRehaceCuandoCambiaLoQueMuestra) {
  TCapa capa;
  uint32_t color = kRojo;
  auto dibujar = [&](const std::string& clave, int alto) {
    Sup.Rellenar(kNegro);
    capa.Dibujar(Sup, kAncho, alto, clave, [&](bool) { Sup.RellenarRect(SDL_Rect{0, 0, 4, 4}, color); });
    return Captura(Sup)(1, 1);
  };
  EXPECT_EQ(dibujar("rojo", 8), kRojo);
  color = kAzul;
  EXPECT_EQ(dibujar("rojo", 8), kRojo) << "same key: the layer as it was";
  EXPECT_EQ(capa.Dibujadas(), 1);
  EXPECT_EQ(dibujar("azul", 8), kAzul);
  EXPECT_EQ(capa.Dibujadas(), 2);
  color = kVerde;
  EXPECT_EQ(dibujar("azul", 6), kVerde) << "another size";
  EXPECT_EQ(capa.Dibujadas(), 3);
  color = kBlanco;
  ASSERT_TRUE(Sup.Inicializar(kAncho, kAlto, false));
  EXPECT_EQ(dibujar("azul", 6), kBlanco) << "another renderer";
  EXPECT_EQ(capa.Dibujadas(), 4);

  // On the null surface nothing is drawn, and nothing asked.
  TDXDraw nula(TModoSuperficie::Nula);
  ASSERT_TRUE(nula.Inicializar(kAncho, kAlto, false));
  bool llamada = false;
  capa.Dibujar(nula, kAncho, 8, "otra", [&](bool) { llamada = true; });
  EXPECT_FALSE(llamada);
}

}  // namespace
