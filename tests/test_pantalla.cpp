// The picture on the screen: where the game's 640/720 × 480 picture lands in a
// window of any size, how mouse positions come back through the scaling, the
// size a window opens at and keeps, sharp and smooth scaling, snapshots at the
// game's size, and windows over the game drawn whole, centred and at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Aplicacion.h"
#include "platform/Controles.h"
#include "platform/Escalado.h"
#include "platform/Superficie.h"
#include "shell/Opciones.h"
#include "tests/Ayudas.h"
#include "tests/Pixeles.h"
#include "tests/PrimerArranque.h"

using namespace pruebas;
using namespace pixeles;

namespace {

struct CasoDestino {
  int Ancho, Alto;            // the game's picture
  int SalidaAncho, SalidaAlto;
  SDL_Rect Esperado;
};

bool Igual(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

std::string Texto(const SDL_Rect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
}

}  // namespace

TEST(Escalado, DestinoConservaLasProporcionesYCentra) {
  const CasoDestino casos[] = {
      // Its own size, and whole multiples.
      {640, 480, 640, 480, {0, 0, 640, 480}},
      {720, 480, 1440, 960, {0, 0, 1440, 960}},
      // Wider screens: bars on the sides.
      {720, 480, 1920, 1080, {150, 0, 1620, 1080}},
      {640, 480, 1920, 1080, {240, 0, 1440, 1080}},
      {720, 480, 2560, 1080, {470, 0, 1620, 1080}},
      // Taller screens: bars above and below.
      {720, 480, 1280, 1024, {0, 85, 1280, 853}},
      {640, 480, 800, 1280, {0, 340, 800, 600}},
      // Odd sizes: one pixel off the proportions, prime numbers, the smallest.
      {720, 480, 721, 481, {0, 0, 721, 481}},
      {720, 480, 1001, 333, {250, 0, 500, 333}},
      {640, 480, 997, 991, {0, 121, 997, 748}},
      {720, 480, 1, 1, {0, 0, 1, 1}},
      {720, 480, 3, 1000, {0, 499, 3, 2}},
      // No output yet: the picture at its own size.
      {720, 480, 0, 0, {0, 0, 720, 480}},
      {720, 480, -5, 300, {0, 0, 720, 480}},
  };
  for (const auto& c : casos) {
    const SDL_Rect r = escalado::Destino(c.Ancho, c.Alto, c.SalidaAncho, c.SalidaAlto);
    EXPECT_TRUE(Igual(r, c.Esperado)) << c.Ancho << "x" << c.Alto << " in " << c.SalidaAncho << "x" << c.SalidaAlto
                                      << ": " << Texto(r) << ", expected " << Texto(c.Esperado);
    if (c.SalidaAncho > 0 && c.SalidaAlto > 0) {
      // Inside the output, and touching two opposite edges of it.
      EXPECT_GE(r.x, 0);
      EXPECT_GE(r.y, 0);
      EXPECT_LE(r.x + r.w, c.SalidaAncho);
      EXPECT_LE(r.y + r.h, c.SalidaAlto);
      EXPECT_TRUE(r.w == c.SalidaAncho || r.h == c.SalidaAlto);
    }
  }
}

namespace {

struct CasoRaton {
  const char* Nombre;
  int VentanaAncho, VentanaAlto;  // window coordinates
  int SalidaAncho, SalidaAlto;    // output pixels
  int X, Y;
  SDL_Point Esperado;
};

}  // namespace

TEST(Escalado, ElRatonVuelveALaImagen) {
  const CasoRaton casos[] = {
      {"own size, corner", 720, 480, 720, 480, 0, 0, {0, 0}},
      {"own size, far corner", 720, 480, 720, 480, 719, 479, {719, 479}},
      {"full hd, picture's first pixel", 1920, 1080, 1920, 1080, 150, 0, {0, 0}},
      {"full hd, left bar", 1920, 1080, 1920, 1080, 149, 500, {-1, 222}},
      {"full hd, last pixel", 1920, 1080, 1920, 1080, 1769, 1079, {719, 479}},
      {"full hd, right bar", 1920, 1080, 1920, 1080, 1770, 0, {720, 0}},
      {"full hd, middle", 1920, 1080, 1920, 1080, 960, 540, {360, 240}},
      {"bars above", 1280, 1024, 1280, 1024, 640, 84, {360, -1}},
      {"bars above, first row", 1280, 1024, 1280, 1024, 0, 85, {0, 0}},
      {"odd window", 1001, 333, 1001, 333, 250, 332, {0, 479}},
      // A high-density screen: twice as many output pixels as window points.
      {"double density", 960, 540, 1920, 1080, 480, 270, {360, 240}},
      {"double density, left bar", 960, 540, 1920, 1080, 74, 0, {-1, 0}},
      {"double density, first pixel", 960, 540, 1920, 1080, 75, 0, {0, 0}},
  };
  for (const auto& c : casos) {
    const SDL_Rect d = escalado::Destino(720, 480, c.SalidaAncho, c.SalidaAlto);
    const SDL_Point p =
        escalado::AlJuego(c.X, c.Y, 720, 480, d, c.VentanaAncho, c.VentanaAlto, c.SalidaAncho, c.SalidaAlto);
    EXPECT_EQ(p.x, c.Esperado.x) << c.Nombre;
    EXPECT_EQ(p.y, c.Esperado.y) << c.Nombre;
  }
}

// Every pixel of the picture, found at its place on the screen, maps back to
// itself, whatever the size of a window at least as large as the picture.
TEST(Escalado, CadaPixelDeLaImagenVuelveASiMismo) {
  const SDL_Point salidas[] = {{720, 480}, {1920, 1080}, {1280, 1024}, {721, 481}, {1366, 768}, {1024, 768}, {733, 1999}};
  for (int ancho : {640, 720}) {
    for (const auto& s : salidas) {
      const SDL_Rect d = escalado::Destino(ancho, 480, s.x, s.y);
      int fallos = 0;
      for (int gx = 0; gx < ancho; ++gx) {
        // The output column whose middle lies over the middle of pixel gx.
        const int x = d.x + static_cast<int>((gx + 0.5) * d.w / ancho);
        if (escalado::AlJuego(x, d.y, ancho, 480, d, s.x, s.y, s.x, s.y).x != gx) ++fallos;
      }
      for (int gy = 0; gy < 480; ++gy) {
        const int y = d.y + static_cast<int>((gy + 0.5) * d.h / 480);
        if (escalado::AlJuego(d.x, y, ancho, 480, d, s.x, s.y, s.x, s.y).y != gy) ++fallos;
      }
      EXPECT_EQ(fallos, 0) << ancho << " wide in " << s.x << "x" << s.y;
    }
  }
}

TEST(Escalado, UnaVentanaNuevaEsElMayorMultiploQueCabe) {
  const struct {
    int Ancho, Alto, EscritorioAncho, EscritorioAlto;
    SDL_Point Esperado;
  } casos[] = {
      {720, 480, 1920, 1080, {720, 480}},    // twice would be 960 high: more than 80 % of 1080
      {720, 480, 1920, 1200, {1440, 960}},   // exactly 80 % of 1200
      {720, 480, 2560, 1440, {1440, 960}},
      {720, 480, 3840, 2160, {2160, 1440}},
      {640, 480, 3840, 2160, {1920, 1440}},
      {640, 480, 1024, 768, {640, 480}},
      // A desktop too small for the picture still gets it once.
      {720, 480, 800, 600, {720, 480}},
      {640, 480, 0, 0, {640, 480}},
  };
  for (const auto& c : casos) {
    const SDL_Point t = escalado::VentanaInicial(c.Ancho, c.Alto, c.EscritorioAncho, c.EscritorioAlto);
    EXPECT_EQ(t.x, c.Esperado.x) << c.Ancho << " on " << c.EscritorioAncho << "x" << c.EscritorioAlto;
    EXPECT_EQ(t.y, c.Esperado.y) << c.Ancho << " on " << c.EscritorioAncho << "x" << c.EscritorioAlto;
  }
}

// ---------------------------------------------------------------------------
// A real window (SDL's dummy video driver draws it in memory, with the same
// software renderer a desktop without acceleration gives).

namespace {

// What the window shows, read from its renderer's output.
class Salida {
public:
  explicit Salida(TDXDraw& d) {
    SDL_Renderer* r = d.Renderer();
    SDL_Texture* antes = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    FSuperficie = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (FSuperficie &&
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, FSuperficie->pixels, FSuperficie->pitch) != 0) {
      SDL_FreeSurface(FSuperficie);
      FSuperficie = nullptr;
    }
    SDL_SetRenderTarget(r, antes);
  }
  ~Salida() {
    if (FSuperficie) SDL_FreeSurface(FSuperficie);
  }
  Salida(const Salida&) = delete;
  Salida& operator=(const Salida&) = delete;
  bool Valida() const { return FSuperficie != nullptr; }
  int Ancho() const { return FSuperficie->w; }
  int Alto() const { return FSuperficie->h; }
  uint32_t operator()(int x, int y) const {
    auto* fila = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(FSuperficie->pixels) +
                                                   y * FSuperficie->pitch);
    return BgrDeArgb(fila[x]);
  }

private:
  SDL_Surface* FSuperficie = nullptr;
};

class VentanaReal : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(App.VideoDisponible());
    Superficie.Mostrar(true);
    App.FijarSuperficie(&Superficie);
  }
  void TearDown() override { App.FijarSuperficie(nullptr); }
  // The back buffer: red, with a green first and a blue last pixel.
  void Dibujar() {
    Superficie.Rellenar(kRojo);
    Superficie.RellenarRect(SDL_Rect{0, 0, 1, 1}, kVerde);
    Superficie.RellenarRect(SDL_Rect{Superficie.Width() - 1, Superficie.Height() - 1, 1, 1}, kAzul);
    Superficie.Flip();
  }
  SDL_Point TamanyoVentana() {
    SDL_Point t{0, 0};
    SDL_GetWindowSize(Superficie.Ventana(), &t.x, &t.y);
    return t;
  }
  SDL_Point VentanaNueva(int ancho) {
    SDL_Rect escritorio{0, 0, 0, 0};
    SDL_GetDisplayUsableBounds(0, &escritorio);
    return escalado::VentanaInicial(ancho, 480, escritorio.w, escritorio.h);
  }
  TRelojManual Reloj;
  TAplicacion App{Reloj};
  TDXDraw Superficie{TModoSuperficie::Ventana, &App.Fuentes()};
};

}  // namespace

TEST_F(VentanaReal, LaImagenLlenaLaVentanaConBarrasYLaFotoQuedaASuTamanyo) {
  Superficie.Opciones.EscaladoSuave = false;  // every pixel of the picture kept, even shrunk
  ASSERT_TRUE(Superficie.Inicializar(720, 480, false));
  const SDL_Point nueva = VentanaNueva(720);
  EXPECT_EQ(TamanyoVentana().x, nueva.x);
  EXPECT_EQ(TamanyoVentana().y, nueva.y);
  const struct {
    int Ancho, Alto;
  } tamanyos[] = {{1920, 1080}, {1280, 1024}, {1001, 333}, {720, 480}};
  for (const auto& t : tamanyos) {
    SCOPED_TRACE(std::to_string(t.Ancho) + "x" + std::to_string(t.Alto));
    SDL_SetWindowSize(Superficie.Ventana(), t.Ancho, t.Alto);
    Dibujar();
    Salida s(Superficie);
    ASSERT_TRUE(s.Valida());
    ASSERT_EQ(s.Ancho(), t.Ancho);
    ASSERT_EQ(s.Alto(), t.Alto);
    const SDL_Rect d = escalado::Destino(720, 480, t.Ancho, t.Alto);
    EXPECT_TRUE(Igual(Superficie.RectDestino(), d)) << Texto(Superficie.RectDestino());
    // The corners of the picture at the corners of the destination, its
    // middle in the middle, and black bars around it.
    EXPECT_EQ(s(d.x, d.y), kVerde);
    EXPECT_EQ(s(d.x + d.w - 1, d.y + d.h - 1), kAzul);
    EXPECT_EQ(s(d.x + d.w / 2, d.y + d.h / 2), kRojo);
    if (d.x > 0) {
      EXPECT_EQ(s(d.x - 1, d.y + d.h / 2), kNegro);
      EXPECT_EQ(s(d.x + d.w, d.y + d.h / 2), kNegro);
    }
    if (d.y > 0) {
      EXPECT_EQ(s(d.x + d.w / 2, d.y - 1), kNegro);
      EXPECT_EQ(s(d.x + d.w / 2, d.y + d.h), kNegro);
    }
    // A snapshot is the game's own picture, at the game's size.
    Captura foto(Superficie);
    ASSERT_TRUE(foto.Valida());
    EXPECT_EQ(foto.Ancho(), 720);
    EXPECT_EQ(foto.Alto(), 480);
    EXPECT_EQ(foto(0, 0), kVerde);
    EXPECT_EQ(foto(719, 479), kAzul);
  }
}

// The output is cleared before the picture is copied to it only where the
// picture leaves bars beside it; where it covers the output a clear would be
// painted over whole. The bars stay black either way.
TEST_F(VentanaReal, LaSalidaSoloSeLimpiaSiQuedanBarras) {
  Superficie.Opciones.EscaladoSuave = false;
  ASSERT_TRUE(Superficie.Inicializar(720, 480, false));
  const struct {
    int Ancho, Alto;
    bool Barras;
  } casos[] = {{720, 480, false}, {1440, 960, false}, {1001, 333, true}, {1920, 1080, true}, {720, 480, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.Ancho) + "x" + std::to_string(c.Alto));
    SDL_SetWindowSize(Superficie.Ventana(), c.Ancho, c.Alto);
    std::vector<TOperacionDibujo> lista;
    Superficie.Grabar(&lista);
    Dibujar();
    Superficie.Grabar(nullptr);
    // The calls on the output: from the change of target to it to the showing.
    size_t desde = lista.size();
    for (size_t i = 0; i < lista.size(); ++i)
      if (lista[i].Tipo == TOperacionDibujo::Destino && !lista[i].Textura) desde = i;
    ASSERT_LT(desde, lista.size()) << "the picture never reached the output";
    int limpiezas = 0, copias = 0;
    for (size_t i = desde; i < lista.size(); ++i) {
      if (lista[i].Tipo == TOperacionDibujo::Limpiar) ++limpiezas;
      if (lista[i].Tipo == TOperacionDibujo::Copia) ++copias;
      if (lista[i].Tipo == TOperacionDibujo::Presentar) break;
    }
    EXPECT_EQ(limpiezas, c.Barras ? 1 : 0);
    EXPECT_EQ(copias, 1);
    Salida s(Superficie);
    ASSERT_TRUE(s.Valida());
    const SDL_Rect d = Superficie.RectDestino();
    EXPECT_EQ(s(d.x + d.w / 2, d.y + d.h / 2), kRojo);
    if (d.x > 0) {
      EXPECT_EQ(s(d.x - 1, d.y + d.h / 2), kNegro);
    }
    if (d.y > 0) {
      EXPECT_EQ(s(d.x + d.w / 2, d.y - 1), kNegro);
    }
  }
}

// Sharp scaling repeats the picture's pixels; smooth scaling blends them.
TEST_F(VentanaReal, EscaladoNitidoOSuave) {
  for (bool suave : {false, true}) {
    SCOPED_TRACE(suave ? "smooth" : "sharp");
    Superficie.Opciones.EscaladoSuave = suave;
    ASSERT_TRUE(Superficie.Inicializar(720, 480, false));
    SDL_SetWindowSize(Superficie.Ventana(), 1920, 1080);
    // Stripes one pixel wide, black and white.
    Superficie.Rellenar(kNegro);
    for (int x = 0; x < 720; x += 2) Superficie.RellenarRect(SDL_Rect{x, 0, 1, 480}, kBlanco);
    Superficie.Flip();
    Salida s(Superficie);
    ASSERT_TRUE(s.Valida());
    int intermedios = 0;
    for (int x = 150; x < 1770; ++x) {
      const int v = Rojo(s(x, 540));
      if (v != 0 && v != 255) ++intermedios;
    }
    if (suave) EXPECT_GT(intermedios, 500);
    else EXPECT_EQ(intermedios, 0);
  }
}

TEST_F(VentanaReal, PantallaCompletaYVueltaALaVentanaDelJugador) {
  ASSERT_TRUE(Superficie.Inicializar(720, 480, false));
  // The player makes the window larger, and it is remembered.
  SDL_SetWindowSize(Superficie.Ventana(), 1000, 700);
  ASSERT_TRUE(Superficie.Inicializar(720, 480, true));
  EXPECT_TRUE(Superficie.PantallaCompleta());
  SDL_DisplayMode modo;
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &modo), 0);
  Dibujar();
  {
    Salida s(Superficie);
    ASSERT_TRUE(s.Valida());
    EXPECT_EQ(s.Ancho(), modo.w);
    EXPECT_EQ(s.Alto(), modo.h);
    const SDL_Rect d = escalado::Destino(720, 480, modo.w, modo.h);
    EXPECT_EQ(s(d.x, d.y), kVerde);
    EXPECT_EQ(s(d.x + d.w - 1, d.y + d.h - 1), kAzul);
  }
  // Back in a window: the size the player gave it.
  ASSERT_TRUE(Superficie.Inicializar(720, 480, false));
  EXPECT_FALSE(Superficie.PantallaCompleta());
  EXPECT_EQ(TamanyoVentana().x, 1000);
  EXPECT_EQ(TamanyoVentana().y, 700);
  // Settings saved again with the same width keep it too.
  ASSERT_TRUE(Superficie.Inicializar(720, 480, false));
  EXPECT_EQ(TamanyoVentana().x, 1000);
  // Another picture width opens the window anew.
  ASSERT_TRUE(Superficie.Inicializar(640, 480, false));
  const SDL_Point nueva = VentanaNueva(640);
  EXPECT_EQ(TamanyoVentana().x, nueva.x);
  EXPECT_EQ(TamanyoVentana().y, nueva.y);
}

namespace {

class FormaConBoton : public TForma {
public:
  explicit FormaConBoton(TAplicacion& app) : TForma(app, "F_Prueba") {
    ClientWidth = 200;
    ClientHeight = 100;
    Centrar();
    b = Crear<TSpeedButton>("sb_Prueba");
    b->Left = 50;
    b->Top = 40;
    b->Width = 100;
    b->Height = 20;
    b->OnClick = [this](TControl&) { ++Clics; };
  }
  void AlDobleClic() override { ++DoblesClics; }
  TSpeedButton* b;
  int Clics = 0;
  int DoblesClics = 0;
};

SDL_Event Boton(bool abajo, int x, int y, int clics = 1) {
  SDL_Event e{};
  e.type = abajo ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = abajo ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = static_cast<Uint8>(clics);
  e.button.x = x;
  e.button.y = y;
  return e;
}

}  // namespace

// Clicks land where the control is seen, whatever the window's size: the
// window's pixels go back through the scaling before anything sees them.
TEST_F(VentanaReal, LosClicsLleganAlControlQueSeVe) {
  ASSERT_TRUE(Superficie.Inicializar(720, 480, false));
  SDL_SetWindowSize(Superficie.Ventana(), 1920, 1080);
  Superficie.Presentar();
  FormaConBoton principal(App);
  App.FijarPrincipal(&principal);
  principal.ClientWidth = 720;
  principal.ClientHeight = 480;
  principal.Left = principal.Top = 0;
  principal.PintarFondo = false;
  principal.b->Visible = false;
  principal.Show();
  FormaConBoton ventana(App);
  ventana.Show();
  const SDL_Rect d = Superficie.RectDestino();
  ASSERT_EQ(d.w, 1620);
  // The button's middle, as seen on the screen.
  const int gx = ventana.Left + 100, gy = ventana.Top + 50;
  const int x = d.x + gx * d.w / 720, y = d.y + gy * d.h / 480;
  App.Despachar(Boton(true, x, y));
  App.Despachar(Boton(false, x, y));
  EXPECT_EQ(ventana.Clics, 1);
  // Where the button would be without the scaling there is nothing.
  App.Despachar(Boton(true, gx, gy));
  App.Despachar(Boton(false, gx, gy));
  EXPECT_EQ(ventana.Clics, 1);
  // Nor over the bar beside the picture, level with it.
  App.Despachar(Boton(true, d.x / 2, y));
  App.Despachar(Boton(false, d.x / 2, y));
  EXPECT_EQ(ventana.Clics, 1);
  // A double click on the game picture, away from the window, reaches the
  // main window; one on the window does not.
  const int dx = d.x + 30 * d.w / 720, dy = d.y + 30 * d.h / 480;
  App.Despachar(Boton(true, dx, dy, 2));
  App.Despachar(Boton(false, dx, dy, 2));
  EXPECT_EQ(principal.DoblesClics, 1);
  App.Despachar(Boton(true, x, y, 2));
  App.Despachar(Boton(false, x, y, 2));
  EXPECT_EQ(principal.DoblesClics, 1);
  App.FijarPrincipal(nullptr);
}

// ---------------------------------------------------------------------------
// Windows over the game.

namespace {

bool EsGris(uint32_t c, int minimo) { return Rojo(c) == Verde(c) && Verde(c) == Azul(c) && Rojo(c) >= minimo; }

uint32_t PixelDe(SDL_Surface* s, int x, int y) {
  auto* fila = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
  return BgrDeArgb(fila[x]);
}

bool Dentro(const SDL_Rect& r, int x, int y) { return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h; }

}  // namespace

// A first start: the options window is shown whole and centred over the game,
// and what is typed into it shows in the next picture.
TEST(VentanasEncima, LasOpcionesDelPrimerArranqueSeVenEnterasYAlMomento) {
  auto r = DibujarOpcionesPrimerArranque("ana");
  ASSERT_NE(r->Antes, nullptr);
  ASSERT_NE(r->Despues, nullptr);
  ASSERT_EQ(r->AnchoImagen, 720);
  const SDL_Rect v = r->Ventana;
  EXPECT_EQ(v.x, (720 - v.w) / 2);
  EXPECT_EQ(v.y, (480 - v.h) / 2);
  ASSERT_GE(v.x, 0);
  ASSERT_GE(v.y, 0);
  ASSERT_LE(v.x + v.w, 720);
  ASSERT_LE(v.y + v.h, 480);
  // Its silver outline shows on all four sides; around it the game's black.
  for (int k = 8; k < 100; k += 7) {
    EXPECT_TRUE(EsGris(PixelDe(r->Antes, v.x, v.y + v.h / 2 + k), 100)) << "left side";
    EXPECT_TRUE(EsGris(PixelDe(r->Antes, v.x + v.w - 1, v.y + v.h / 2 + k), 100)) << "right side";
    EXPECT_TRUE(EsGris(PixelDe(r->Antes, v.x + v.w / 2 + k, v.y), 100)) << "top";
    EXPECT_TRUE(EsGris(PixelDe(r->Antes, v.x + v.w / 2 + k, v.y + v.h - 1), 100)) << "bottom";
    EXPECT_EQ(PixelDe(r->Antes, v.x - 1, v.y + k), kNegro);
    EXPECT_EQ(PixelDe(r->Antes, v.x + v.w, v.y + k), kNegro);
  }
  // Typing changed the name box, and nothing else.
  int dentro = 0, fuera = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 720; ++x)
      if (PixelDe(r->Antes, x, y) != PixelDe(r->Despues, x, y)) ++(Dentro(r->Nombre, x, y) ? dentro : fuera);
  EXPECT_GT(dentro, 20);
  EXPECT_EQ(fuera, 0);
}

// Every window the game opens over itself fits the narrow 640 × 480 picture
// and the wide one, with all its controls inside it, once centred.
TEST(VentanasEncima, CabenEnLaImagenConTodosSusControles) {
  for (bool panoramico : {false, true}) {
    SCOPED_TRACE(panoramico ? "720 wide" : "640 wide");
    JuegoPrueba j("", TModoSuperficie::Nula, panoramico);
    ASSERT_TRUE(j.Arrancar());
    j.HastaElMenu();
    TF_Principal& p = *j.Principal;
    const int ancho = p.DXDraw.Width();
    ASSERT_EQ(ancho, panoramico ? 720 : 640);
    int vistas = 0;
    auto comprobar = [&](TForma& f) {
      SCOPED_TRACE(f.Name);
      ++vistas;
      EXPECT_GE(f.Left, 0);
      EXPECT_GE(f.Top, 0);
      EXPECT_LE(f.Left + f.ClientWidth, ancho);
      EXPECT_LE(f.Top + f.ClientHeight, 480);
      EXPECT_EQ(f.Left, (ancho - f.ClientWidth) / 2);
      for (const auto& c : f.Controles()) {
        if (!c->Visible) continue;
        EXPECT_GE(c->Left, 0) << c->Name;
        EXPECT_GE(c->Top, 0) << c->Name;
        EXPECT_LE(c->Left + c->Width, f.ClientWidth) << c->Name;
        EXPECT_LE(c->Top + c->Height, f.ClientHeight) << c->Name;
      }
      f.ModalResult = mr::Cancel;
    };
    j.App->AlAbrirModal = comprobar;
    p.AbrirOpciones();
    p.MostrarAyuda();
    p.MostrarMensaje(std::string(400, 'x'), p.Msg("b3"), "", p.Msg("b4"));
    p.Pantalla = pnJuego;
    p.ElegirFase();
    EXPECT_EQ(vistas, 4);
  }
}
