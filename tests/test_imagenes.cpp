// Pictures and image lists, drawn on an off-screen software surface and read
// back pixel by pixel.
#include "platform/Imagenes.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/Dxg.h"
#include "platform/Rutas.h"
#include "tests/Pixeles.h"

using namespace pixeles;

namespace {

// The surface is 24 x 12, so every drawing in these tests is placed inside it. For example, the
// six alpha cases in MezclaAlfaYSuma take two pixels each and fill x 0 to 11 of row 0.
constexpr int kAncho = 24, kAlto = 12;

// Each test gets a software TDXDraw that SetUp has just initialised at kAncho x kAlto. The ASSERT
// stops the test before anything is drawn on a surface that failed to initialise.
class ImagenSoftware : public ::testing::Test {
protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(Sup.Inicializar(kAncho, kAlto, false, &error)) << error;
  }

  static std::unique_ptr<TImagen> Imagen(SDL_Surface* s, const std::string& nombre = "Prueba") {
    return std::make_unique<TImagen>(nombre, s);
  }

  // Built in Software mode before SetUp runs; SetUp's Inicializar gives it its size. Captura reads
  // its pixels back.
  TDXDraw Sup{TModoSuperficie::Software};
};

// Compares red, green and blue separately within the tolerance, and ignores alpha. It is used
// where blending can round a channel by a step or two; `donde` labels the failure.
void EsperarColorCercano(uint32_t real, uint32_t esperado, int tolerancia, const std::string& donde) {
  EXPECT_NEAR(Rojo(real), Rojo(esperado), tolerancia) << donde;
  EXPECT_NEAR(Verde(real), Verde(esperado), tolerancia) << donde;
  EXPECT_NEAR(Azul(real), Azul(esperado), tolerancia) << donde;
}

TEST_F(ImagenSoftware, ElColorClaveNoSePinta) {
  // Drawn three times, in rows 0, 1 and 2. In row 0 the defaults apply, and the expected pixels
  // show that magenta is the key there.
  auto img = Imagen(Fila({kMagenta, kRojo, kMagenta, kAzul}));
  Sup.Rellenar(kVerde);
  img->Draw(Sup, 0, 0, 0);

  // Opaque: the key colour is drawn like any other.
  img->Transparent = false;
  img->Draw(Sup, 0, 1, 0);

  // Another key colour: the texture follows it.
  img->Transparent = true;
  img->TransparentColor = kRojo;
  img->Draw(Sup, 0, 2, 0);

  // Row 0 keeps the green ground at x 0 and 2, where magenta was skipped. Row 1 has magenta drawn.
  // In row 2 the red pixel at x 1 is skipped and magenta now shows.
  Captura c(Sup);
  ASSERT_TRUE(c.Valida());
  EXPECT_EQ(c(0, 0), kVerde);
  EXPECT_EQ(c(1, 0), kRojo);
  EXPECT_EQ(c(2, 0), kVerde);
  EXPECT_EQ(c(3, 0), kAzul);
  EXPECT_EQ(c(0, 1), kMagenta);
  EXPECT_EQ(c(2, 1), kMagenta);
  EXPECT_EQ(c(0, 2), kMagenta);
  EXPECT_EQ(c(1, 2), kVerde);
  EXPECT_EQ(c(4, 0), kVerde);  // nothing right of the picture
}

TEST_F(ImagenSoftware, MezclaAlfaYSuma) {
  // Alpha: white over black gives alpha grey; the key stays see-through.
  auto blanca = Imagen(Fila({kBlanco, kMagenta}));
  struct Caso {
    int alpha;
    int esperado;
  };
  // The last two alphas are out of range; they are expected to clamp to 255 and 0.
  const Caso casos[] = {{255, 255}, {128, 128}, {64, 64}, {0, 0}, {300, 255}, {-20, 0}};
  Sup.Rellenar(kNegro);
  int x = 0;
  for (const auto& caso : casos) {
    // Each case takes two pixels: the white one at x and the key one at x + 1, over black.
    blanca->DrawAlpha(Sup, SDL_Rect{x, 0, 2, 1}, 0, caso.alpha);
    x += 2;
  }
  // Additive: channels add up and saturate; alpha scales what is added.
  auto suma = Imagen(Fila({ColorRGB(100, 50, 0), Gris(200), Gris(100), kMagenta}));
  // Rows 1 and 2 are filled grey 100, so each DrawAdd has a known ground to add to.
  SDL_Rect fondo{0, 1, kAncho, 2};
  Sup.RellenarRect(fondo, Gris(100));
  suma->DrawAdd(Sup, SDL_Rect{0, 1, 4, 1}, 0, 255);
  suma->DrawAdd(Sup, SDL_Rect{0, 2, 4, 1}, 0, 128);

  Captura c(Sup);
  x = 0;
  for (const auto& caso : casos) {
    EsperarColorCercano(c(x, 0), Gris(caso.esperado), 2, "alpha " + std::to_string(caso.alpha));
    EXPECT_EQ(c(x + 1, 0), kNegro) << "key at alpha " << caso.alpha;
    x += 2;
  }
  EXPECT_EQ(c(0, 1), ColorRGB(200, 150, 100));
  EXPECT_EQ(c(1, 1), Gris(255));
  EXPECT_EQ(c(2, 1), Gris(200));
  EXPECT_EQ(c(3, 1), Gris(100));
  EsperarColorCercano(c(0, 2), ColorRGB(150, 125, 100), 2, "add at 128");
  EsperarColorCercano(c(2, 2), Gris(150), 2, "add at 128");
  EXPECT_EQ(c(3, 2), Gris(100));
}

// A shadow picture: light grey on black. Subtracting it darkens the ground
// under the grey by the grey's value times alpha; black and the key leave it.
TEST_F(ImagenSoftware, LaRestaOscureceElFondo) {
  auto sombra = Imagen(Fila({Gris(192), kNegro, kMagenta}));
  Sup.Rellenar(Gris(240));
  sombra->DrawSub(Sup, SDL_Rect{0, 0, 3, 1}, 0, 255);
  sombra->DrawSub(Sup, SDL_Rect{0, 1, 3, 1}, 0, 128);
  sombra->DrawSub(Sup, SDL_Rect{0, 2, 3, 1}, 0, 0);
  // Stretched like any other drawing.
  sombra->DrawSub(Sup, SDL_Rect{4, 0, 6, 2}, 0, 255);

  Captura c(Sup);
  // How much was subtracted: 240 minus the red channel that is left. At full alpha this is near
  // 192; at alpha 128 it is about half of that.
  const int lleno = 240 - Rojo(c(0, 0));
  const int medio = 240 - Rojo(c(0, 1));
  EXPECT_NEAR(lleno, 192, 16);
  EXPECT_NEAR(medio, 96, 16);
  // Checks that the amount taken away scales roughly linearly with alpha, not just that each value
  // lies in its own range.
  EXPECT_NEAR(medio * 2, lleno, 16);
  EXPECT_EQ(Rojo(c(0, 0)), Verde(c(0, 0)));  // still grey
  EXPECT_EQ(Rojo(c(0, 0)), Azul(c(0, 0)));
  for (int y = 0; y < 3; ++y) {
    EXPECT_EQ(c(1, y), Gris(240)) << y;  // black takes nothing away
    EXPECT_EQ(c(2, y), Gris(240)) << y;  // nor does the key
  }
  EXPECT_EQ(c(0, 2), Gris(240));  // alpha 0
  EXPECT_EQ(c(4, 0), c(0, 0));
  EXPECT_EQ(c(5, 1), c(0, 0));
  EXPECT_EQ(c(6, 0), Gris(240));

  // Another key: the grey is now see-through and magenta takes red and blue.
  sombra->TransparentColor = Gris(192);
  Sup.Rellenar(Gris(240));
  sombra->DrawSub(Sup, SDL_Rect{0, 0, 3, 1}, 0, 255);
  Captura otra(Sup);
  EXPECT_EQ(otra(0, 0), Gris(240));
  EXPECT_LT(Rojo(otra(2, 0)), 64);
  EXPECT_LT(Azul(otra(2, 0)), 64);
  EXPECT_EQ(Verde(otra(2, 0)), 240);
}

TEST_F(ImagenSoftware, TintadoDaElColorDelTinte) {
  auto img = Imagen(Fila({kBlanco, kBlanco, kMagenta}));
  const uint32_t tinte = ColorRGB(10, 200, 30);
  Sup.Rellenar(kNegro);
  img->DrawTinted(Sup, SDL_Rect{0, 0, 3, 1}, 0, tinte);
  img->Draw(Sup, 0, 1, 0);  // the tint does not stick to the picture
  // Tint red at alpha 128 over black is expected to give about (128,0,0).
  img->DrawTinted(Sup, SDL_Rect{0, 2, 3, 1}, 0, kRojo, 128);

  Captura c(Sup);
  // White pixels come out exactly as the tint colour, and the key pixel leaves the black ground.
  EXPECT_EQ(c(0, 0), tinte);
  EXPECT_EQ(c(1, 0), tinte);
  EXPECT_EQ(c(2, 0), kNegro);
  EXPECT_EQ(c(0, 1), kBlanco);
  EsperarColorCercano(c(0, 2), ColorRGB(128, 0, 0), 2, "tinted at alpha 128");
}

TEST_F(ImagenSoftware, GiroDeMedioVuelta) {
  auto img = Imagen(Fila({kRojo, kVerde, kAzul}));
  Sup.Rellenar(kNegro);
  // Destination rect x 2 to 4 of row 1, frame 0, half a turn about the rect's middle. The order of
  // the pixels is reversed: blue, green, red.
  img->DrawRotate(Sup, SDL_Rect{2, 1, 3, 1}, 0, 180, TMezcla::Normal, 255);
  Captura c(Sup);
  EXPECT_EQ(c(2, 1), kAzul);
  EXPECT_EQ(c(3, 1), kVerde);
  EXPECT_EQ(c(4, 1), kRojo);
}

// Four 3 x 2 frames with 1-pixel gaps (white) between them.
SDL_Surface* CuatroMarcos(int ancho, int alto) {
  SDL_Surface* s = Lienzo(ancho, alto, kBlanco);
  const uint32_t colores[4] = {kRojo, kVerde, kAzul, Gris(77)};
  // Frame f sits at x = (f % 2) * 4 and y = (f / 2) * 3. This leaves column 3 and row 2 as white
  // gaps; a width of 8 or a height of 6 adds one more gap column or row at the end.
  for (int f = 0; f < 4; ++f) Rect(s, (f % 2) * 4, (f / 2) * 3, 3, 2, colores[f]);
  return s;
}

TEST_F(ImagenSoftware, MarcosConHuecos) {
  // Both sizes must give two columns and two rows, so a trailing gap does not count as an extra,
  // partial frame.
  for (auto [ancho, alto] : {std::pair{7, 5}, std::pair{8, 6}}) {  // with and without trailing gaps
    auto img = Imagen(CuatroMarcos(ancho, alto));
    img->PatternWidth = 3;
    img->PatternHeight = 2;
    img->SkipWidth = 1;
    img->SkipHeight = 1;
    SCOPED_TRACE(std::to_string(ancho) + "x" + std::to_string(alto));
    EXPECT_EQ(img->Columnas(), 2);
    EXPECT_EQ(img->Filas(), 2);
    ASSERT_EQ(img->PatternCount(), 4);
    struct Caso {
      int frame;
      SDL_Rect rect;
    };
    // Frame 3 is column 1, row 1, at (1 * (3 + 1), 1 * (2 + 1)) = (4, 3). Indexes outside 0 to 3
    // are expected to clamp: -5 gives frame 0 and 99 gives frame 3.
    const Caso casos[] = {{0, {0, 0, 3, 2}}, {1, {4, 0, 3, 2}},  {2, {0, 3, 3, 2}},
                          {3, {4, 3, 3, 2}}, {-5, {0, 0, 3, 2}}, {99, {4, 3, 3, 2}}};
    for (const auto& caso : casos) {
      SDL_Rect r = img->RectPatron(caso.frame);
      EXPECT_TRUE(SDL_RectEquals(&r, &caso.rect)) << "frame " << caso.frame << " gives " << r.x << "," << r.y;
    }
  }

  auto img = Imagen(CuatroMarcos(7, 5));
  img->PatternWidth = 3;
  img->PatternHeight = 2;
  img->SkipWidth = 1;
  img->SkipHeight = 1;
  Sup.Rellenar(kNegro);
  // The frames 3, 99, -1 and 1, drawn at x 0, 5, 10 and 15, should show grey 77, grey 77, red and
  // green.
  img->Draw(Sup, 0, 0, 3);
  img->Draw(Sup, 5, 0, 99);  // clamped to the last frame
  img->Draw(Sup, 10, 0, -1);  // clamped to the first
  img->Draw(Sup, 15, 0, 1);
  Captura c(Sup);
  EXPECT_TRUE(c.Uniforme({0, 0, 3, 2}, Gris(77)));
  EXPECT_TRUE(c.Uniforme({5, 0, 3, 2}, Gris(77)));
  EXPECT_TRUE(c.Uniforme({10, 0, 3, 2}, kRojo));
  EXPECT_TRUE(c.Uniforme({15, 0, 3, 2}, kVerde));
  // Between the first two drawings, x 3 and 4 stay black, and so does row 2. Only the 3 x 2 frame
  // is copied, never the gap pixels around it.
  EXPECT_TRUE(c.Uniforme({3, 0, 2, 3}, kNegro));  // no gap pixels drawn
  EXPECT_TRUE(c.Uniforme({0, 2, 3, 1}, kNegro));
}

// A frame larger than the picture shows the picture at its own scale and
// nothing beyond its edges.
TEST_F(ImagenSoftware, PatronMayorQueLaImagen) {
  SDL_Surface* s = Lienzo(4, 3, kRojo);
  Poner(s, 3, 2, kAzul);
  auto img = Imagen(s);
  // The frame is 8 x 6 but the picture is only 4 x 3, and this must still count as one frame.
  img->PatternWidth = 8;
  img->PatternHeight = 6;
  EXPECT_EQ(img->PatternCount(), 1);

  Sup.Rellenar(kNegro);
  // At native scale the picture covers x 1 to 4 and y 1 to 3, with blue at (4,3). The rest of the
  // frame is expected to leave the ground black.
  img->Draw(Sup, 1, 1, 0);
  // The frame is scaled by 2 into 16 x 12 at x 8. The red picture becomes 8 x 6 starting at x 8,
  // with the blue pixel as a 2 x 2 block at (14,4).
  img->StretchDraw(Sup, SDL_Rect{8, 0, 16, 12}, 0);  // twice the frame size
  // The checks on c further down expect the pixels as they are here, before the refill and the
  // rotation below.
  Captura c(Sup);
  // Turned half round about the middle of the whole frame.
  Sup.Rellenar(kNegro);
  // The frame's middle is (4,3). Source pixel (3,2) goes to (8-1-3, 6-1-2) = (4,3), and the
  // picture fills x 4 to 7, y 3 to 5.
  img->DrawRotate(Sup, SDL_Rect{0, 0, 8, 6}, 0, 180, TMezcla::Normal, 255);
  Captura girada(Sup);
  EXPECT_EQ(girada(4, 3), kAzul);
  EXPECT_TRUE(girada.Uniforme({5, 3, 3, 3}, kRojo));
  EXPECT_TRUE(girada.Uniforme({0, 0, 8, 3}, kNegro));
  EXPECT_TRUE(girada.Uniforme({0, 3, 4, 3}, kNegro));

  EXPECT_EQ(c(1, 1), kRojo);
  EXPECT_EQ(c(4, 3), kAzul);
  EXPECT_TRUE(c.Uniforme({5, 1, 3, 6}, kNegro));
  EXPECT_TRUE(c.Uniforme({1, 4, 4, 3}, kNegro));
  EXPECT_TRUE(c.Uniforme({8, 0, 6, 4}, kRojo));
  EXPECT_TRUE(c.Uniforme({14, 4, 2, 2}, kAzul));
  EXPECT_TRUE(c.Uniforme({16, 0, 8, 12}, kNegro));
  EXPECT_TRUE(c.Uniforme({8, 6, 8, 6}, kNegro));
}

TEST_F(ImagenSoftware, TexturasTrasReiniciarLaSuperficie) {
  auto img = Imagen(Fila({kRojo, kMagenta}));
  auto sombra = Imagen(Fila({Gris(192)}));
  auto dibujar = [&] {
    Sup.Rellenar(Gris(240));
    img->Draw(Sup, 0, 0, 0);
    sombra->DrawSub(Sup, SDL_Rect{3, 0, 1, 1}, 0, 255);
  };
  dibujar();
  // The result of the first subtraction is kept as the reference, and later draws must reproduce
  // it exactly.
  uint32_t restaAntes = Captura(Sup)(3, 0);
  const uint32_t generacion = Sup.Generacion();

  for (int vez = 0; vez < 2; ++vez) {
    // Finalizar and Inicializar are called twice. Each time Generacion must differ from the first
    // value, and the same drawing, subtraction included, must give the same pixels.
    Sup.Finalizar();
    ASSERT_TRUE(Sup.Inicializar(kAncho, kAlto, false));
    EXPECT_NE(Sup.Generacion(), generacion);
    dibujar();
    Captura c(Sup);
    EXPECT_EQ(c(0, 0), kRojo) << vez;
    EXPECT_EQ(c(1, 0), Gris(240)) << vez;
    EXPECT_EQ(c(3, 0), restaAntes) << vez;
  }

  // A picture may outlive the surface it was drawn on.
  {
    TDXDraw otra(TModoSuperficie::Software);
    ASSERT_TRUE(otra.Inicializar(4, 4, false));
    // The second surface is destroyed at the end of this block, after the picture has drawn on it.
    // Drawing on Sup afterwards must still work.
    img->Draw(otra, 0, 0, 0);
  }
  dibujar();
  EXPECT_EQ(Captura(Sup)(0, 0), kRojo);
}

TEST_F(ImagenSoftware, DosSuperficiesYCambioDePixeles) {
  TDXDraw otra(TModoSuperficie::Software);
  ASSERT_TRUE(otra.Inicializar(4, 4, false));
  auto img = Imagen(Fila({kRojo}));
  // The picture is drawn on two surfaces in turn, twice over, and each surface must show it every
  // time.
  for (int vez = 0; vez < 2; ++vez) {
    Sup.Rellenar(kNegro);
    otra.Rellenar(kNegro);
    img->Draw(Sup, 0, 0, 0);
    img->Draw(otra, 1, 1, 0);
    EXPECT_EQ(Captura(Sup)(0, 0), kRojo) << vez;
    EXPECT_EQ(Captura(otra)(1, 1), kRojo) << vez;
  }
  // After the pixels are swapped, the next Draw must show blue, not the red drawn before.
  img->CambiarSuperficie(Fila({kAzul}));
  img->Draw(Sup, 0, 0, 0);
  EXPECT_EQ(Captura(Sup)(0, 0), kAzul);
}

TEST_F(ImagenSoftware, NadaQueDibujarNoFalla) {
  // On a Nula surface Draw has nothing to draw on, and there is no back buffer to read.
  TDXDraw nula(TModoSuperficie::Nula);
  ASSERT_TRUE(nula.Inicializar(kAncho, kAlto, false));
  auto img = Imagen(Fila({kRojo}));
  img->Draw(nula, 0, 0, 0);
  EXPECT_EQ(nula.LeerBackBuffer(), nullptr);

  // A picture with no surface reports zero frames, and drawing it leaves Sup unchanged.
  TImagen vacia("Vacia", nullptr);
  EXPECT_EQ(vacia.PatternCount(), 0);
  Sup.Rellenar(kNegro);
  vacia.Draw(Sup, 0, 0, 0);
  // A destination rect of width 0 draws nothing.
  img->StretchDraw(Sup, SDL_Rect{0, 0, 0, 5}, 0);
  EXPECT_TRUE(Captura(Sup).Uniforme({0, 0, kAncho, kAlto}, kNegro));
}

TEST(Imagen, PixelDentroYFuera) {
  SDL_Surface* s = Lienzo(3, 2, kVerde);
  Poner(s, 2, 1, ColorRGB(1, 2, 3));
  TImagen img("P", s);
  uint32_t color = 0xDEAD;
  ASSERT_TRUE(img.Pixel(2, 1, color));
  EXPECT_EQ(color, ColorRGB(1, 2, 3));
  ASSERT_TRUE(img.Pixel(0, 0, color));
  EXPECT_EQ(color, kVerde);
  // Every point out of range must return false and leave the output untouched. The sentinel
  // written before each call shows that.
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {3, 2}, {1000, 1000}}) {
    color = 0xDEAD;
    EXPECT_FALSE(img.Pixel(x, y, color)) << x << "," << y;
    EXPECT_EQ(color, 0xDEADu);
  }
}

TEST(ImageList, BuscarSinDistinguirMayusculas) {
  TDXImageList lista;
  TImagen* primera = lista.Anadir(std::make_unique<TImagen>("Jugador", Fila({kRojo})));
  TImagen* fondo = lista.Anadir(std::make_unique<TImagen>("Fondo", Fila({kVerde})));
  TImagen* segunda = lista.Anadir(std::make_unique<TImagen>("JUGADOR", Fila({kAzul})));
  TImagen* enye = lista.Anadir(std::make_unique<TImagen>("Peque\xF1o", Fila({kBlanco})));

  // Find ignores case and returns the first match in insertion order. "JuGaDoR" finds "Jugador",
  // not the later "JUGADOR", and IndexOf gives 0.
  EXPECT_EQ(lista.Find("jugador"), primera);
  EXPECT_EQ(lista.Find("JuGaDoR"), primera);
  EXPECT_EQ(lista.IndexOf("JUGADOR"), 0);
  EXPECT_EQ(lista.Find("fONDO"), fondo);
  EXPECT_EQ(lista.Find("PEQUE\xD1O"), enye);
  EXPECT_EQ(lista.Find("Nada"), nullptr);
  EXPECT_EQ(lista.Find(""), nullptr);
  EXPECT_EQ(lista.IndexOf("Nada"), -1);

  // Removing index 0 makes the second "Jugador" entry the first match.
  lista.Borrar(0);
  EXPECT_EQ(lista.Count(), 3);
  EXPECT_EQ(lista.Find("jugador"), segunda);
  EXPECT_EQ(lista.Find("Fondo"), fondo);
  lista.Clear();
  EXPECT_EQ(lista.Find("Fondo"), nullptr);
}

class ImageListDxg : public ImagenSoftware {
protected:
  // SetUp chains to the base fixture, so Sup is ready, then makes a unique temporary folder.
  // TearDown removes the folder with all it holds.
  void SetUp() override {
    ImagenSoftware::SetUp();
    char plantilla[] = "/tmp/fzo_dxg_XXXXXX";
    ASSERT_NE(mkdtemp(plantilla), nullptr);
    Carpeta = plantilla;
  }
  void TearDown() override { std::filesystem::remove_all(Carpeta); }
  // Writes the bytes to a file in the folder and returns its path. A failed write is recorded but
  // does not stop the test.
  std::string Guardar(const std::string& nombre, const std::string& datos) {
    std::string ruta = Carpeta + "/" + nombre;
    EXPECT_TRUE(rutas::EscribirFichero(ruta, datos));
    return ruta;
  }
  std::string Carpeta;
};

TEST_F(ImageListDxg, CargaLasImagenesConSusMedidas) {
  SDL_Surface* jugador = Lienzo(5, 2, kRojo);
  Rect(jugador, 3, 0, 2, 2, kVerde);
  Poner(jugador, 1, 1, kMagenta);
  SDL_Surface* fondo = Fila({kMagenta, kAzul});
  // A picture with an alpha channel: clear pixels take the key colour.
  SDL_Surface* sombra = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_RGBA32);
  static_cast<uint32_t*>(sombra->pixels)[0] = SDL_MapRGBA(sombra->format, 10, 20, 30, 255);
  static_cast<uint32_t*>(sombra->pixels)[1] = SDL_MapRGBA(sombra->format, 10, 20, 30, 0);

  std::vector<TEntradaDxg> entradas(3);
  entradas[0].Nombre = "Jugador";
  // The 2 x 2 frames with a 1-pixel gap give frames at x 0 and 3 of the 5-wide picture, so
  // PatternCount must be 2.
  entradas[0].AnchoPatron = 2;
  entradas[0].AltoPatron = 2;
  entradas[0].SaltoAncho = 1;
  entradas[0].Png = Png(jugador);
  entradas[1].Nombre = "Fondo";
  entradas[1].Transparente = false;
  entradas[1].Png = Png(fondo);
  entradas[2].Nombre = "Sombra";
  // The second pixel of sombra has alpha 0. After loading it is expected to read as the entry's
  // key colour, green, so Draw skips it.
  entradas[2].ColorTransparente = kVerde;
  entradas[2].Png = Png(sombra);
  SDL_FreeSurface(jugador);
  SDL_FreeSurface(fondo);
  SDL_FreeSurface(sombra);
  // The surfaces are freed once encoded; an empty Png means encoding failed.
  for (const auto& e : entradas) ASSERT_FALSE(e.Png.empty());

  TDXImageList lista;
  // This entry must be gone after loading, which shows that CargarDxg replaces the list rather
  // than adding to it.
  lista.Anadir(std::make_unique<TImagen>("Antigua", Fila({kRojo})));
  std::string error;
  ASSERT_TRUE(lista.CargarDxg(Guardar("graficos.dxg", dxg::Escribir(entradas)), &error)) << error;
  ASSERT_EQ(lista.Count(), 3);
  EXPECT_EQ(lista.Find("Antigua"), nullptr);  // the content is replaced

  TImagen* j = lista.Find("jugador");
  ASSERT_NE(j, nullptr);
  EXPECT_EQ(j->Width(), 5);
  EXPECT_EQ(j->AnchoPatron(), 2);
  EXPECT_EQ(j->SkipWidth, 1);
  EXPECT_EQ(j->PatternCount(), 2);
  EXPECT_TRUE(j->Transparent);
  uint32_t color = 0;
  ASSERT_TRUE(j->Pixel(4, 1, color));
  EXPECT_EQ(color, kVerde);

  TImagen* f = lista.Find("FONDO");
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->Transparent);
  TImagen* s = lista.Find("Sombra");
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->Pixel(1, 0, color));
  EXPECT_EQ(color, kVerde);

  Sup.Rellenar(kNegro);
  j->Draw(Sup, 0, 0, 0);
  // Frame 1 starts at source x 3, so this draws the green 2 x 2 block at x 3 and 4.
  j->Draw(Sup, 3, 0, 1);
  f->Draw(Sup, 0, 3, 0);
  s->Draw(Sup, 0, 4, 0);
  Captura c(Sup);
  EXPECT_EQ(c(0, 0), kRojo);
  EXPECT_EQ(c(1, 1), kNegro);  // key
  EXPECT_EQ(c(2, 0), kNegro);  // the frame is 2 wide
  EXPECT_TRUE(c.Uniforme({3, 0, 2, 2}, kVerde));
  EXPECT_EQ(c(0, 3), kMagenta);  // not transparent
  EXPECT_EQ(c(1, 3), kAzul);
  EXPECT_EQ(c(0, 4), ColorRGB(10, 20, 30));
  EXPECT_EQ(c(1, 4), kNegro);
}

TEST_F(ImageListDxg, UnFicheroDefectuosoFallaConMotivo) {
  SDL_Surface* px = Fila({kRojo});
  TEntradaDxg buena;
  buena.Nombre = "Buena";
  buena.Png = Png(px);
  SDL_FreeSurface(px);
  TEntradaDxg mala = buena;
  mala.Nombre = "Rota";
  // Only the first half of the PNG bytes is kept, so this entry's picture cannot be read.
  mala.Png = mala.Png.substr(0, mala.Png.size() / 2);
  TEntradaDxg basura = buena;
  basura.Nombre = "Basura";
  basura.Png = "no es una imagen";

  const std::string valido = dxg::Escribir({buena});
  struct Caso {
    const char* que;
    std::string ruta;
    const char* menciona;
  };
  // For container-level failures `menciona` is empty and the find below always matches. For broken
  // pictures the error must name the entry.
  const Caso casos[] = {
      {"missing file", Carpeta + "/no-existe.dxg", ""},
      {"truncated container", Guardar("corto.dxg", valido.substr(0, valido.size() - 3)), ""},
      {"not a container", Guardar("texto.dxg", "[Seccion]\r\nClave=1\r\n"), ""},
      {"empty file", Guardar("vacio.dxg", ""), ""},
      {"truncated picture", Guardar("rota.dxg", dxg::Escribir({buena, mala})), "Rota"},
      {"not a picture", Guardar("basura.dxg", dxg::Escribir({basura})), "Basura"},
  };
  for (const auto& caso : casos) {
    TDXImageList lista;
    lista.Anadir(std::make_unique<TImagen>("Antigua", Fila({kRojo})));
    std::string error;
    EXPECT_FALSE(lista.CargarDxg(caso.ruta, &error)) << caso.que;
    EXPECT_FALSE(error.empty()) << caso.que;
    EXPECT_NE(error.find(caso.menciona), std::string::npos) << caso.que << ": " << error;
    // After any failure the list must be empty: neither the old entry nor any entry loaded before
    // the broken one may remain.
    EXPECT_EQ(lista.Count(), 0) << caso.que;  // nothing half loaded, nothing old
  }
}

}  // namespace
