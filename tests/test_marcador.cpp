// The players' panel drawn on the software surface for a known state and
// compared with a reference picture, so that a layout fault shows: a column
// off by a few pixels, a text on the wrong row, a missing speed segment or
// item icon, a marker at the wrong place on the progress line.
//
// The reference is tests/referencias/marcador.png. After a deliberate change
// of the panel or of its pictures, run this test once with
// FRELKIN_NUEVAS_REFERENCIAS=1: it writes the picture it drew there (and
// fails, so that it is looked at before it is committed).
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "actors/Jugador.h"
#include "engine/VRXMapa.h"
#include "tests/Ayudas.h"
#include "tests/Pixeles.h"

using namespace pruebas;

namespace {

const fs::path kReferencia = fs::path(__FILE__).parent_path() / "referencias" / "marcador.png";

// The known state: one player of each kind the panel shows.
//  1 the focus player: distance, fish, lives, a fast speed bar, four items;
//  2 dying with no lives left: "GAME OVER" (blinking), 1500 fish shown as 999;
//  3 in a shortcut: "WARP" (blinking), its stage score highlighted;
//  4 not in the stage: "NO STAGE" (blinking);
//  5 a profile waiting to join; 6..8 free: " Player" n, "F-" n, "Start".
void PrepararEstado(JuegoPrueba& j) {
  TF_Principal& p = *j.Principal;
  p.Mapa = std::make_unique<TVRXMapa>(p.DXSpriteEngine, "", j.Carpeta / "Mapas/ninguno", j.Carpeta / "Enemigos");
  p.Mapa->LargoMapa = 600;
  const char* nombres[4] = {"JUGADOR1", "ROSA", "NIEVE", "HOLLIN"};
  TJugador* jugadores[4];
  for (int i = 0; i < 4; ++i) {
    jugadores[i] = TJugador::Crear(p.Juego(), static_cast<int16_t>(i + 1), true, nombres[i], 0);
    jugadores[i]->FConMapa = true;
    jugadores[i]->AnimPos = 0;
  }
  TJugador& uno = *jugadores[0];
  uno.Profundidad = 150 * 1024.0;  // 450 blocks left
  uno.FPeces = 42;
  uno.FVidas = 3;
  uno.FVelocidad = 32 + 9.2 * 12 + 1;  // segments 0..12, the last three fast
  for (int k : {0, 3, 10, 18}) uno.FObjetos[static_cast<size_t>(k)] = 1;
  p.JugadorEnfocado = &uno;
  uno.FEnfocado = true;
  TJugador& dos = *jugadores[1];
  dos.Profundidad = 500 * 1024.0;  // 100 blocks left
  dos.FPeces = 1500;
  dos.FVidas = 0;
  dos.FMuerte = 500;
  TJugador& tres = *jugadores[2];
  tres.FDestinoAtajo = 2;
  tres.FTiempoMarcador = 5000;
  tres.FPuntosFase = 12345.7;
  tres.FVidas = 1;
  jugadores[3]->FConMapa = false;
  p.PerfilPendiente[5] = "PENDIENTE";
  p.EsperaEntrada[5] = 2600;
  p.SegundosRestantes = 87;  // (a player joining starts the stage clock)
}

// Draws the panel alone on black with the blink phase at `fase` ms.
SDL_Surface* DibujarPanel(TF_Principal& p, int fase) {
  p.FaseBlink = fase;
  p.DXDraw.Rellenar(0);
  p.DibujarMarcador(0);
  return p.DXDraw.LeerBackBuffer();
}

uint32_t Pixel(const SDL_Surface* s, int x, int y) {
  return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x] & 0xFFFFFF;
}

// A pixel differs when a channel is more than 8 levels off (blending of the
// software renderer may round either way).
bool Distinto(uint32_t a, uint32_t b) {
  for (int k = 0; k < 24; k += 8)
    if (std::abs(static_cast<int>((a >> k) & 0xFF) - static_cast<int>((b >> k) & 0xFF)) > 8) return true;
  return false;
}

struct Diferencias {
  int Cuantas = 0;
  int X = -1, Y = -1;  // the first one
};

// Pixels of `obtenida` (at x + dx) that differ from `referencia` (at x),
// over the reference's width; `fuera` leaves boxes out.
template <typename Filtro>
Diferencias Comparar(const SDL_Surface* referencia, const SDL_Surface* obtenida, int dx, Filtro fuera) {
  Diferencias d;
  for (int y = 0; y < referencia->h; ++y)
    for (int x = 0; x < referencia->w; ++x) {
      if (fuera(x, y)) continue;
      if (Distinto(Pixel(referencia, x, y), Pixel(obtenida, x + dx, y))) {
        if (d.Cuantas++ == 0) d.X = x, d.Y = y;
      }
    }
  return d;
}

SDL_Surface* CargarArgb(const fs::path& ruta) {
  SDL_Surface* s = IMG_Load(ruta.c_str());
  if (!s) return nullptr;
  SDL_Surface* r = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  return r;
}

class Marcador : public ::testing::Test {
protected:
  void SetUp() override {
    if (std::getenv("FRELKIN_NUEVAS_REFERENCIAS")) {
      JuegoPrueba j("", TModoSuperficie::Software, false);
      ASSERT_TRUE(j.Arrancar());
      j.HastaElMenu();
      PrepararEstado(j);
      SDL_Surface* s = DibujarPanel(*j.Principal, 0);
      ASSERT_NE(s, nullptr);
      fs::create_directories(kReferencia.parent_path());
      ASSERT_EQ(IMG_SavePNG(s, kReferencia.c_str()), 0) << IMG_GetError();
      SDL_FreeSurface(s);
      FAIL() << "reference rewritten: " << kReferencia << "; look at it, then run again without FRELKIN_NUEVAS_REFERENCIAS";
    }
    Referencia = CargarArgb(kReferencia);
    ASSERT_NE(Referencia, nullptr) << kReferencia;
    ASSERT_EQ(Referencia->w, 640);
    ASSERT_EQ(Referencia->h, 480);
  }
  void TearDown() override {
    if (Referencia) SDL_FreeSurface(Referencia);
  }
  // Keeps what was drawn for a look when it does not match.
  static void Guardar(SDL_Surface* s, const std::string& nombre) {
    const fs::path ruta = fs::temp_directory_path() / nombre;
    IMG_SavePNG(s, ruta.c_str());
    ADD_FAILURE() << "the panel as drawn: " << ruta;
  }
  SDL_Surface* Referencia = nullptr;
};

auto Nada = [](int, int) { return false; };

}  // namespace

TEST_F(Marcador, ComoLaReferencia) {
  JuegoPrueba j("", TModoSuperficie::Software, false);
  ASSERT_TRUE(j.Arrancar());
  j.HastaElMenu();  // the first tick sets the display up
  ASSERT_EQ(j.Principal->DXDraw.Width(), 640);
  PrepararEstado(j);
  SDL_Surface* s = DibujarPanel(*j.Principal, 0);
  ASSERT_NE(s, nullptr);
  const Diferencias d = Comparar(Referencia, s, 0, Nada);
  EXPECT_LE(d.Cuantas, 40) << "first different pixel at " << d.X << "," << d.Y;
  if (d.Cuantas > 40) Guardar(s, "marcador-obtenido.png");
  SDL_FreeSurface(s);
}

// Half a second later the blinking texts are gone, and nothing else changes.
TEST_F(Marcador, ElParpadeoSoloApagaSusTextos) {
  JuegoPrueba j("", TModoSuperficie::Software, false);
  ASSERT_TRUE(j.Arrancar());
  j.HastaElMenu();  // the first tick sets the display up
  PrepararEstado(j);
  SDL_Surface* s = DibujarPanel(*j.Principal, 512);
  ASSERT_NE(s, nullptr);
  // Column x range of player i (text starts at most 4 pixels left of it).
  auto columna = [](int i, int x) { return x >= 80 * i - 83 && x < 80 * i + 1; };
  const struct {
    int Jugador, Y0, Y1;
    const char* Que;
  } parpadeos[] = {
      {2, 18, 26, "GAME OVER"}, {3, 10, 18, "WARP"}, {4, 14, 22, "NO STAGE"},
      {6, 2, 26, "Player6"},    {7, 2, 26, "Player7"}, {8, 2, 26, "Player8"},
  };
  auto enParpadeo = [&](int x, int y) {
    for (const auto& b : parpadeos)
      if (columna(b.Jugador, x) && y >= b.Y0 && y < b.Y1) return true;
    return false;
  };
  const Diferencias fuera = Comparar(Referencia, s, 0, enParpadeo);
  EXPECT_LE(fuera.Cuantas, 40) << "first different pixel at " << fuera.X << "," << fuera.Y;
  for (const auto& b : parpadeos) {
    SCOPED_TRACE(b.Que);
    const Diferencias dentro = Comparar(Referencia, s, 0, [&](int x, int y) {
      return !(columna(b.Jugador, x) && y >= b.Y0 && y < b.Y1);
    });
    EXPECT_GT(dentro.Cuantas, 20) << "still shown";
  }
  SDL_FreeSurface(s);
}

// On a 720-pixel display the whole panel moves 40 pixels right: the same
// picture, and the progress line at x 687.
TEST_F(Marcador, EnPantallaAnchaSeDesplazaCuarentaPixeles) {
  JuegoPrueba j("", TModoSuperficie::Software, true);
  ASSERT_TRUE(j.Arrancar());
  j.HastaElMenu();  // the first tick sets the display up
  TF_Principal& p = *j.Principal;
  ASSERT_EQ(p.DXDraw.Width(), 720);
  ASSERT_EQ(p.MargenX, 40);
  PrepararEstado(j);
  SDL_Surface* s = DibujarPanel(p, 0);
  ASSERT_NE(s, nullptr);
  // The progress line and its markers are placed by the display's scale
  // (trunc(610 x 720 / 640) + 1 = 687, not 611 + 40): compare them apart.
  auto linea = [](int x, int y) { return y >= 63 && x >= 600; };
  const Diferencias panel = Comparar(Referencia, s, 40, linea);
  EXPECT_LE(panel.Cuantas, 40) << "first different pixel at " << panel.X << "," << panel.Y;
  const Diferencias lineaMapa = Comparar(Referencia, s, 687 - 611, [&](int x, int y) { return !linea(x, y); });
  EXPECT_LE(lineaMapa.Cuantas, 40) << "progress line: first different pixel at " << lineaMapa.X << "," << lineaMapa.Y;
  if (panel.Cuantas > 40 || lineaMapa.Cuantas > 40) Guardar(s, "marcador-ancho-obtenido.png");
  SDL_FreeSurface(s);
}

namespace {

// Largest channel difference between two pictures of the same size, over the
// rows [0, filas).
int PeorCanal(const SDL_Surface* a, const SDL_Surface* b, int filas) {
  int peor = 0;
  for (int y = 0; y < filas; ++y)
    for (int x = 0; x < a->w; ++x) {
      const uint32_t p = Pixel(a, x, y), q = Pixel(b, x, y);
      for (int k = 0; k < 24; k += 8)
        peor = std::max(peor, std::abs(static_cast<int>((p >> k) & 0xFF) - static_cast<int>((q >> k) & 0xFF)));
    }
  return peor;
}

// A ground under the panel where every column and every row differ.
void SueloVariado(TDXDraw& d) {
  d.Rellenar(0);
  for (int x = 0; x < d.Width(); ++x)
    d.RellenarRect(SDL_Rect{x, 0, 1, 80}, ColorRGB(static_cast<uint8_t>(x * 7), static_cast<uint8_t>(255 - x), 90));
  for (int y = 0; y < 80; y += 2) d.RellenarRect(SDL_Rect{0, y, d.Width(), 1}, ColorRGB(0, 40, 250), 100);
}

}  // namespace

// The panel comes from a layer drawn once; blended over a busy ground it
// shows what drawing its parts one by one over that ground shows (the panel
// picture at alpha 120, the fixed texts, the time).
TEST(MarcadorEnCapa, SobreUnSueloComoPiezaAPieza) {
  for (bool transparencias : {true, false}) {
    SCOPED_TRACE(transparencias ? "translucent panel" : "plain panel");
    JuegoPrueba j("", TModoSuperficie::Software, false);
    ASSERT_TRUE(j.Arrancar());
    j.HastaElMenu();
    TF_Principal& p = *j.Principal;
    p.Transparencias = transparencias;
    p.FaseBlink = 0;  // the free slots' texts shown
    TImagen* marcador = p.DXImageList.Find("OSDMarcador");
    ASSERT_NE(marcador, nullptr);

    // Piece by piece, with a fresh copy of the panel picture (drawn once, so
    // with its alpha modulated as every picture was before folding).
    TImagen copia("OSDMarcador", SDL_DuplicateSurface(marcador->Superficie()));
    copia.Transparent = marcador->Transparent;
    copia.TransparentColor = marcador->TransparentColor;
    SueloVariado(p.DXDraw);
    const SDL_Rect r{p.MargenX - 1, 0, 640, 63};
    if (transparencias) copia.DrawAlpha(p.DXDraw, r, 0, 120);
    else copia.StretchDraw(p.DXDraw, r, 0);
    p.DXPFonts.TextOut(p.DXDraw, p.MargenX + 595, 34, "TIME");
    p.DXPFontsG.TextOut(p.DXDraw, p.MargenX + 589, 43, "000");
    for (int i = 1; i <= 8; ++i) {
      const int L = p.MargenX + 80 * i - 79;
      p.DXPFonts.TextOut(p.DXDraw, L + 4, 2, " Player" + std::to_string(i));
      p.DXPFonts.TextOut(p.DXDraw, L - 4, 10, "    F-" + std::to_string(i));
      p.DXPFonts.TextOut(p.DXDraw, L - 4, 18, "   Start");
    }
    SDL_Surface* pieza = p.DXDraw.LeerBackBuffer();
    ASSERT_NE(pieza, nullptr);

    // The game's panel, over the same ground, frame after frame.
    for (int frame = 0; frame < 4; ++frame) {
      SueloVariado(p.DXDraw);
      p.DibujarMarcador(0);
    }
    EXPECT_EQ(p.CapaMarcador.Dibujadas(), 1);
    SDL_Surface* juego = p.DXDraw.LeerBackBuffer();
    ASSERT_NE(juego, nullptr);
    EXPECT_LE(PeorCanal(pieza, juego, 80), 2);
    SDL_FreeSurface(pieza);
    SDL_FreeSurface(juego);
  }
}

// While nothing it shows changes the layer is reused; each change below
// redraws it, and the panel is then exactly what a layer drawn from scratch
// gives (a change the layer missed would leave the old text on screen).
TEST(MarcadorEnCapa, SeRehaceCuandoCambiaLoQueMuestra) {
  JuegoPrueba j("", TModoSuperficie::Software, false);
  ASSERT_TRUE(j.Arrancar());
  j.HastaElMenu();
  TF_Principal& p = *j.Principal;
  PrepararEstado(j);
  auto panel = [&p] {
    p.DXDraw.Rellenar(0);
    p.DibujarMarcador(0);
    return p.DXDraw.LeerBackBuffer();
  };
  p.FaseBlink = 0;
  SDL_Surface* s = panel();
  ASSERT_NE(s, nullptr);
  SDL_FreeSurface(s);
  const int inicial = p.CapaMarcador.Dibujadas();
  for (int i = 0; i < 3; ++i) SDL_FreeSurface(panel());
  EXPECT_EQ(p.CapaMarcador.Dibujadas(), inicial) << "nothing changed";

  TJugador* dos = p.JugadorEnHueco[2];
  TJugador* cuatro = p.JugadorEnHueco[4];
  ASSERT_NE(dos, nullptr);
  ASSERT_NE(cuatro, nullptr);
  const struct {
    const char* Que;
    std::function<void()> Cambio;
  } cambios[] = {
      {"a player renamed", [&] { dos->FNombre = "LIRIO"; }},
      {"a score highlighted", [&] { dos->FTiempoMarcador = 3000; }},
      {"the highlight over", [&] { dos->FTiempoMarcador = 0; }},
      {"a player enters the stage", [&] { cuatro->FConMapa = true; }},
      {"a profile waits for slot 6", [&] { p.PerfilPendiente[6] = "OTRO"; }},
      {"the waiting profile renamed", [&] { p.PerfilPendiente[6] = "OTRA"; }},
      {"the free slots blink off", [&] { p.FaseBlink = 600; }},
      {"the panel turns plain", [&] { p.Transparencias = false; }},
      {"the panel picture changes", [&] {
         TImagen* m = p.DXImageList.Find("OSDMarcador");
         m->CambiarSuperficie(pixeles::Lienzo(640, 63, pixeles::Gris(32)));
       }},
  };
  for (const auto& c : cambios) {
    SCOPED_TRACE(c.Que);
    const int antes = p.CapaMarcador.Dibujadas();
    c.Cambio();
    const int fase = p.FaseBlink;
    SDL_Surface* reutilizada = panel();
    EXPECT_EQ(p.CapaMarcador.Dibujadas(), antes + 1);
    p.CapaMarcador.Liberar();
    p.FaseBlink = fase;
    SDL_Surface* nueva = panel();
    ASSERT_NE(reutilizada, nullptr);
    ASSERT_NE(nueva, nullptr);
    EXPECT_EQ(PeorCanal(reutilizada, nueva, 63), 0);
    SDL_FreeSurface(reutilizada);
    SDL_FreeSurface(nueva);
    p.FaseBlink = fase;
  }
}
