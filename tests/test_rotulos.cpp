// What the player reads over the game: the pause caption, GAME OVER over the
// view it concerns, the ink over a blinded view, the how-to-play line of the
// first level, the player's own controls at the top of the help list, and the
// closing credits (their cards and their ten seconds).
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "actors/Jugador.h"
#include "engine/VRXMapa.h"
#include "shell/Creditos.h"
#include "shell/Mensaje.h"
#include "shell/Opciones.h"
#include "shell/Tinta.h"
#include "tests/Ayudas.h"
#include "tests/Pixeles.h"

using namespace pruebas;
using namespace pixeles;

namespace {

// A game on the software surface, in the game screen with a stage of level 1
// loaded (no pictures of its own) and a 640-pixel display.
class Escena {
public:
  bool Preparar() {
    if (!j.Arrancar()) return false;
    j.HastaElMenu();
    TF_Principal& p = P();
    p.Pantalla = pnJuego;
    p.Mapa =
        std::make_unique<TVRXMapa>(p.DXSpriteEngine, "", j.Carpeta / "Mapas/ninguno", j.Carpeta / "Enemigos");
    p.Mapa->LargoMapa = 600;
    p.Mapa->NumFondos = 1;
    p.Mapa->Nivel = 1;
    return true;
  }
  TF_Principal& P() { return *j.Principal; }
  TJugador* Jugador(int numero, const std::string& nombre = "JUGADOR1") {
    TJugador* r = TJugador::Crear(P().Juego(), static_cast<int16_t>(numero), true, nombre, 0);
    r->FConMapa = true;
    return r;
  }
  void Enfocar(TJugador* jugador) {
    P().JugadorEnfocado = jugador;
    jugador->FEnfocado = true;
  }

  JuegoPrueba j{"", TModoSuperficie::Software};
};

class Rotulos : public ::testing::Test, public Escena {
protected:
  void SetUp() override { ASSERT_TRUE(Preparar()); }
};

// Pixels of a rectangle that pass a test.
template <typename F>
int Contar(const Captura& c, const SDL_Rect& r, F&& es) {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) n += es(c(x, y)) ? 1 : 0;
  return n;
}
bool Oro(uint32_t c) { return Rojo(c) > 200 && Verde(c) > 170 && Azul(c) < 150; }
bool RojoFin(uint32_t c) { return Rojo(c) > 200 && Verde(c) < 150 && Azul(c) < 150; }
bool Blanco(uint32_t c) { return Rojo(c) > 220 && Verde(c) > 220 && Azul(c) > 220; }

}  // namespace

// The pause puts its caption over the frame at once, on a dark band; a
// redraw while paused keeps it; going on takes it away.
TEST_F(Rotulos, LaPausaSeVeAlMomentoYSeQuitaAlSeguir) {
  TF_Principal& p = P();
  p.Mapa->NumFondos = 0;  // the space scene behind
  const uint32_t verde = ColorRGB(0, 170, 0);
  p.DXDraw.Rellenar(verde);
  p.DXDraw.Flip();
  p.FormKeyDown(p.Teclas.Pause, 0);
  ASSERT_FALSE(p.DXTimer.Enabled());
  const SDL_Rect rotulo{170, 186, 300, 70};
  {
    Captura c(p.DXDraw);
    EXPECT_GT(Contar(c, rotulo, Oro), 300) << "PAUSA";
    EXPECT_GT(Contar(c, SDL_Rect{150, 266, 340, 26}, Blanco), 60) << "the key that goes on";
    EXPECT_NE(c(5, 240), verde);   // under the band
    EXPECT_EQ(c(5, 100), verde);   // the rest of the frame as it was
    EXPECT_EQ(c(5, 400), verde);
  }
  // Nothing ticks while paused; a redraw of the frame keeps the caption.
  for (int i = 0; i < 5; ++i) j.Avanzar(100);
  p.DibujarFotograma(0);
  int enPausa = 0;
  {
    Captura c(p.DXDraw);
    enPausa = Contar(c, rotulo, Oro);
    EXPECT_GT(enPausa, 300);
  }
  p.FormKeyDown(p.Teclas.Pause, 0);
  EXPECT_TRUE(p.DXTimer.Enabled());
  EXPECT_FALSE(p.Pausado);
  p.DibujarFotograma(0);
  Captura c(p.DXDraw);
  EXPECT_LT(Contar(c, rotulo, Oro), enPausa / 4);
}

// GAME OVER large: over the middle of the view when the followed player's
// game is over or no player is left; over its own figure for another player.
TEST(RotulosFin, GameOverSobreLaVistaDelJugadorQueLoEs) {
  struct Caso {
    const char* Nombre;
    std::function<void(Escena&)> Preparar;
    bool Centro, Figura;
  };
  const Caso casos[] = {
      {"the followed player, no life left",
       [](Escena& t) {
         TJugador* a = t.Jugador(1);
         t.Enfocar(a);
         a->FMuerte = 800;
         a->FVidas = 0;
       },
       true, false},
      {"the followed player dying with a life left",
       [](Escena& t) {
         TJugador* a = t.Jugador(1);
         t.Enfocar(a);
         a->FMuerte = 800;
         a->FVidas = 1.4;
       },
       false, false},
      {"another player on the road",
       [](Escena& t) {
         TJugador* a = t.Jugador(1);
         t.Enfocar(a);
         TJugador* b = t.Jugador(2, "ROSA");
         b->FMuerte = 800;
         b->FVidas = 0;
         b->Visible = true;
         b->EnVista = true;
         b->X3D = 100, b->Y3D = 320, b->Ancho3D = 80, b->Alto3D = 85;
       },
       false, true},
      {"no player left, the countdown running",
       [](Escena& t) {
         t.P().TiempoEnMarcha = true;
         t.P().TiempoSinJugadores = 3000;
       },
       true, false},
      {"no player left before the clock started",
       [](Escena& t) { t.P().TiempoSinJugadores = 3000; }, false, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Escena t;
    ASSERT_TRUE(t.Preparar());
    c.Preparar(t);
    TF_Principal& p = t.P();
    p.DXDraw.Rellenar(0);
    p.DibujarFinPartida();
    Captura cap(p.DXDraw);
    const int centro = Contar(cap, SDL_Rect{100, 150, 440, 80}, RojoFin);
    const int figura = Contar(cap, SDL_Rect{20, 270, 240, 40}, RojoFin);
    EXPECT_EQ(centro > 400, c.Centro) << centro;
    EXPECT_EQ(figura > 100, c.Figura) << figura;
  }
}

// A blinded view is black with the ink over it: the splat lands at once, and
// its drips run down from its lower edge while the blindness lasts.
TEST_F(Rotulos, LaTintaTapaElNegroYGotea) {
  TF_Principal& p = P();
  TJugador* a = Jugador(1);
  Enfocar(a);
  a->FCegado = 9990;
  p.DibujarFotograma(0);
  {
    Captura c(p.DXDraw);
    const uint32_t dentro = c(320, 130);  // the middle of the splat (world x 360)
    EXPECT_NE(dentro, 0u);
    EXPECT_GT(Azul(dentro), Rojo(dentro)) << "violet ink";
    EXPECT_EQ(c(2, 476), 0u) << "the black fill round it";
  }
  // Under a drip's start, the trail comes with time.
  const tinta::TGota& g = tinta::kGotas[2];
  const int x = g.X - 40, y = g.Y + 40;
  auto gota = [&](int32_t cegado) {
    p.DXDraw.Rellenar(0);
    p.DibujarTinta(cegado);
    Captura c(p.DXDraw);
    return c(x, y);
  };
  EXPECT_EQ(gota(9800), 0u) << "not yet";
  EXPECT_NE(gota(3000), 0u) << "after seven seconds";
  EXPECT_EQ(tinta::LargoGota(g, 0), 0);
  EXPECT_EQ(tinta::LargoGota(g, 1000 + g.Retraso), g.Velocidad);
  EXPECT_EQ(tinta::LargoGota(g, 60000), g.Largo);
}

// On a level-1 stage, one line of how to play: during the start countdown;
// offline, where the clock runs from the stage's start, while a player waits
// to join and for the first six seconds of its race.
TEST_F(Rotulos, ComoJugarAlEmpezarElPrimerNivel) {
  TF_Principal& p = P();
  auto linea = [&](int paso) {
    p.DXDraw.Rellenar(0);
    p.DibujarComoJugar(paso);
    Captura c(p.DXDraw);
    return Contar(c, SDL_Rect{0, 296, 640, 34}, Blanco);
  };
  p.PerfilPendiente[1] = "JUGADOR1";
  p.TiempoEnMarcha = true;
  EXPECT_GT(linea(15), 300) << "waiting to join";
  p.PerfilPendiente[1].clear();
  EXPECT_EQ(linea(15), 0) << "nobody";
  TJugador* a = Jugador(1);
  Enfocar(a);
  for (int t = 1000; t <= 6000; t += 1000) EXPECT_GT(linea(1000), 300) << t;
  EXPECT_EQ(linea(1000), 0) << "after six seconds";
  p.TiempoEnMarcha = false;
  EXPECT_GT(linea(15), 300) << "the start countdown";
  p.Mapa->Nivel = 2;
  EXPECT_EQ(linea(15), 0) << "another level";
  p.Mapa->Nivel = 1;
  p.TiempoEnMarcha = true;
  Jugador(2, "ROSA");
  Enfocar(p.JugadorEnHueco[2]);
  EXPECT_GT(linea(15), 300) << "another player's first seconds";
}

// The help list starts with the controls of the player it is for, from its
// profile: keyboard keys, or the controller's when the keyboard is off.
TEST(AyudaJugador, EmpiezaConLosControlesDelJugador) {
  struct Caso {
    const char* Nombre;
    std::vector<std::pair<std::string, std::string>> Perfiles;  // name, file
    const char* Actual;    // [Perfil] Nombre of the settings
    const char* Juega;     // a local player in the game, or none
    const char* Empieza;
  };
  const std::string ana =
      "[Perfil]\r\nNombre=ANA\r\n[Teclas]\r\nTeclaArriba=87\r\nTeclaAbajo=83\r\nTeclaIzquierda=65\r\n"
      "TeclaDerecha=68\r\nTeclaSalto=81\r\nTeclaArma=69\r\n";
  const std::string pad = "[Perfil]\r\nNombre=PAD\r\nTeclado=0\r\nJoystick=1\r\n";
  const std::string bea = "[Perfil]\r\nNombre=BEA\r\n";
  const Caso casos[] = {
      {"the current profile's keys", {{"ANA", ana}}, "ANA", nullptr,
       "TECLAS DE ANA\rW   CORRER\rS   FRENAR\rA / D   GIRAR\rQ   SALTAR\rE   DISPARAR\r\rKEYS\r\r"},
      {"a controller profile", {{"PAD", pad}}, "PAD", nullptr,
       "TECLAS DE PAD\rmando arriba   CORRER\rmando abajo   FRENAR\rmando izquierda / mando derecha   GIRAR\r"
       "bot\xF3n 1   SALTAR\rbot\xF3n 2   DISPARAR\r\rKEYS\r\r"},
      {"the player in the game before the current profile", {{"ANA", ana}, {"BEA", bea}}, "BEA", "ANA",
       "TECLAS DE ANA\rW   CORRER\r"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    JuegoPrueba j(std::string("[Perfil]\r\nNombre=") + c.Actual + "\r\n");
    for (const auto& [n, f] : c.Perfiles) EscribirFichero(j.Carpeta / ("Jugadores/" + n + ".ini"), f);
    ASSERT_TRUE(j.Arrancar());
    j.HastaElMenu();
    TF_Principal& p = *j.Principal;
    if (c.Juega) {
      p.Pantalla = pnJuego;
      TJugador* jugador = TJugador::Crear(p.Juego(), 1, true, c.Juega, 0);
      p.JugadorEnfocado = jugador;
    }
    std::string texto;
    j.App->AlAbrirModal = [&](TForma&) {
      texto = p.VentanaMensaje()->l_Texto->Caption();
      PulsarTecla(vk::Return);
    };
    p.MostrarAyuda();
    EXPECT_EQ(texto.rfind(c.Empieza, 0), 0u) << texto;
    EXPECT_NE(texto.find("\ralt + return   FULL SCREEN"), std::string::npos) << texto;
  }
}

// ---------------------------------------------------------------------------
// The closing credits

// A first start whose options window is cancelled shows the credits, and they
// close ten seconds after they began, as from the menu: the timer still
// ticked once a second then.
TEST(Creditos, TrasCancelarElPrimerArranqueCierranALosDiezSegundos) {
  JuegoPrueba j;
  j.ConPerfil = false;
  ASSERT_TRUE(j.Arrancar());
  TF_Principal& p = *j.Principal;
  j.App->AlAbrirModal = [](TForma& f) {
    if (auto* o = dynamic_cast<TF_Opciones*>(&f)) o->sb_CancelarClick();
    else PulsarTecla(vk::Return);
  };
  j.Avanzar(1000);  // the first tick opens the options window
  ASSERT_EQ(p.Pantalla, pnCreditos);
  for (int i = 0; i < 30 && !p.CreditosEmpezados; ++i) j.Avanzar(100);
  ASSERT_TRUE(p.CreditosEmpezados);
  const uint32_t inicio = p.InicioCreditos;
  EXPECT_EQ(p.DXTimer.Interval, 15);
  while (DiferenciaTicks(j.Reloj.Ahora(), inicio) < 9900 && !j.App->Terminado()) j.Avanzar(100);
  EXPECT_FALSE(j.App->Terminado()) << "closed too soon";
  for (int i = 0; i < 10 && !j.App->Terminado(); ++i) j.Avanzar(50);
  EXPECT_TRUE(j.App->Terminado());
  EXPECT_LE(DiferenciaTicks(j.Reloj.Ahora(), inicio), 10200);
  EXPECT_EQ(p.CodigoSalida(), 0);
}

// The cards: the game and its six parts always, the others at most once,
// each in a slot of its own inside the picture, none covering another.
TEST(Creditos, CartasDistintasQueNoSeTapan) {
  for (bool ancha : {false, true}) {
    JuegoPrueba j("", TModoSuperficie::Software, ancha);
    ASSERT_TRUE(j.Arrancar());
    j.HastaElMenu();
    TF_Principal& p = *j.Principal;
    for (uint64_t semilla = 1; semilla <= 12; ++semilla) {
      SCOPED_TRACE(std::to_string(semilla) + (ancha ? " wide" : " 640"));
      p.CreditosEmpezados = false;
      p.ImagenesCreditos.clear();
      p.Aleatorio.Sembrar(semilla);
      p.Pantalla = pnCreditos;
      j.Avanzar(15);
      const auto& cartas = p.ImagenesCreditos;
      ASSERT_GE(cartas.size(), 10u);
      ASSERT_LE(cartas.size(), static_cast<size_t>(creditos::kHuecos));
      std::set<std::string> claves;
      const int mundoX = static_cast<int>(p.DXSpriteEngine.WorldX);
      for (size_t a = 0; a < cartas.size(); ++a) {
        const auto& c = cartas[a];
        EXPECT_TRUE(claves.insert(c.Clave).second) << c.Clave << " twice";
        ASSERT_NE(c.Imagen, nullptr) << c.Clave;
        EXPECT_EQ(c.Imagen->AnchoPatron(), creditos::kAncho);
        EXPECT_EQ(c.Imagen->AltoPatron(), creditos::kAlto);
        EXPECT_NE(p.Msg(c.Clave).find('\r'), std::string::npos) << "two lines of " << c.Clave;
        // Inside the picture, under the banner, over the credit line.
        EXPECT_GE(c.X, 0);
        EXPECT_LE(c.X + creditos::kAncho, p.DXDraw.Width());
        EXPECT_GE(c.X - mundoX, 40);
        EXPECT_LE(c.X - mundoX + creditos::kAncho, 680);
        EXPECT_GE(c.Y, 85);
        EXPECT_LE(c.Y + creditos::kAlto, 462);
        for (size_t b = 0; b < a; ++b) {
          const auto& o = cartas[b];
          const bool aparte = c.X + creditos::kAncho <= o.X || o.X + creditos::kAncho <= c.X ||
                              c.Y + creditos::kAlto <= o.Y || o.Y + creditos::kAlto <= c.Y;
          EXPECT_TRUE(aparte) << c.Clave << " covers " << o.Clave;
        }
      }
      for (int i = 0; i < creditos::kSiempre; ++i)
        EXPECT_TRUE(claves.count("CreditosP0" + std::to_string(i))) << "CreditosP0" << i;
      // The card's text is written on its clear side.
      j.Avanzar(15);
      Captura cap(p.DXDraw);
      const auto& c = cartas.front();
      int tinta = 0;
      for (int y = c.Y + creditos::kLinea1Y; y < c.Y + creditos::kLinea1Y + creditos::kLinea1Alto; ++y)
        for (int x = c.X + creditos::kTextoX; x < c.X + creditos::kAncho - 10; ++x)
          tinta += Rojo(cap(x, y)) < 120 && Azul(cap(x, y)) > Rojo(cap(x, y)) ? 1 : 0;
      EXPECT_GT(tinta, 20) << "the first line of " << c.Clave;
    }
  }
}
