// The title menu's keys, the hot keys, the controller's hot-key buttons, the
// typed cheat words and snapshots.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "actors/Jugador.h"
#include "shell/Mensaje.h"
#include "skin/VRXSkin.h"
#include "tests/Ayudas.h"

using namespace pruebas;

namespace {

// A title skin with a 5-second intro, then the menu.
const char* kSkinConIntro =
    "[config]\r\ntime_loop=60000\r\n[menu]\r\ntime_in=5000\r\ntime_out=60000\r\n";

TEstados Estado(std::initializer_list<TEstadoEntrada> estados) {
  TEstados e;
  for (auto s : estados) e[s] = true;
  return e;
}

// The menu, driven through the input component's script seam.
class Menu : public ::testing::Test {
protected:
  void SetUp() override {
    EscribirFichero(j.Carpeta / "Skins/Default.ini", kSkinConIntro);
    ASSERT_TRUE(j.Arrancar());
    j.HastaElMenu();
    ASSERT_EQ(P().Pantalla, pnMenu);
    P().DXInput.Fuente = [this] { return FEntrada; };
  }
  void Tick(TEstados e = TEstados()) {
    FEntrada = e;
    j.Avanzar(15);
  }
  TF_Principal& P() { return *j.Principal; }
  JuegoPrueba j;
  TEstados FEntrada;
};

}  // namespace

TEST_F(Menu, UnaTeclaEnLaIntroVaAlMenuSinMoverLaSeleccion) {
  Tick();
  EXPECT_FALSE(P().SkinMenu->MenuVisible());
  Tick(Estado({isDown}));
  EXPECT_EQ(P().SkinMenu->Reloj(), 5000);  // straight to the menu's start
  EXPECT_EQ(P().ItemMenu, 0);              // and the press moved nothing
  Tick();
  EXPECT_TRUE(P().SkinMenu->MenuVisible());
  EXPECT_EQ(P().ItemMenu, 0);
  // A key held while the menu shows keeps the clock at the menu's start.
  for (int i = 0; i < 20; ++i) Tick(Estado({isButton3}));
  EXPECT_LE(P().SkinMenu->Reloj(), 5000 + 15);
  EXPECT_EQ(P().ItemMenu, 0);
}

TEST_F(Menu, ArribaYAbajoDanLaVuelta) {
  Tick(Estado({isButton2}));  // past the intro
  Tick();
  const struct {
    TEstadoEntrada Tecla;
    int Esperado;
  } pasos[] = {{isUp, 5}, {isDown, 0}, {isDown, 1}, {isDown, 2}, {isUp, 1}, {isUp, 0}, {isUp, 5}, {isDown, 0}};
  for (const auto& p : pasos) {
    Tick(Estado({p.Tecla}));
    EXPECT_EQ(P().ItemMenu, p.Esperado);
    Tick();
  }
  // Accept on OFFLINE starts a game; on SALIR the credits.
  Tick(Estado({isButton1}));
  EXPECT_EQ(P().Pantalla, pnEmpezar);
}

TEST_F(Menu, SalirLlevaALosCreditos) {
  Tick(Estado({isButton2}));
  Tick();
  Tick(Estado({isUp}));
  Tick();
  ASSERT_EQ(P().ItemMenu, 5);
  Tick(Estado({isButton1}));
  EXPECT_EQ(P().Pantalla, pnCreditos);
}

namespace {

struct CasoTecla {
  const char* Nombre;
  std::function<void(TF_Principal&)> Antes;
  std::function<void(TF_Principal&)> Pulsar;
  std::function<void(TF_Principal&, JuegoPrueba&)> Comprobar;
};

}  // namespace

TEST(TeclasRapidas, Reglas) {
  const CasoTecla casos[] = {
      {"contadores", nullptr, [](TF_Principal& p) { p.FormKeyDown(p.Teclas.VerFrames, 0); },
       [](TF_Principal& p, JuegoPrueba&) { EXPECT_TRUE(p.MostrarOSD); }},
      {"contadores con el chat abierto", [](TF_Principal& p) { p.e_chat->Visible = true; },
       [](TF_Principal& p) { p.FormKeyDown(p.Teclas.VerFrames, 0); },
       [](TF_Principal& p, JuegoPrueba&) { EXPECT_FALSE(p.MostrarOSD); }},
      {"vista del chat", nullptr,
       [](TF_Principal& p) {
         p.FormKeyDown(p.Teclas.VChat, 0);
         p.FormKeyDown(p.Teclas.VChat, 0);
       },
       [](TF_Principal& p, JuegoPrueba&) {
         ASSERT_EQ(p.LineasChat.size(), 2u);
         EXPECT_EQ(p.LineasChat[0].second, p.Msg("m40"));
         EXPECT_EQ(p.LineasChat[1].second, p.Msg("m41"));
         EXPECT_TRUE(p.VerChat);
       }},
      {"pantalla completa", nullptr, [](TF_Principal& p) { p.FormKeyDown(vk::Return, mod::Alt); },
       [](TF_Principal& p, JuegoPrueba&) { EXPECT_FALSE(p.DXDraw.PantallaCompleta()); }},
      {"salir en el menu", nullptr, [](TF_Principal& p) { p.FormKeyPress(27); },
       [](TF_Principal& p, JuegoPrueba&) { EXPECT_EQ(p.Pantalla, pnCreditos); }},
      {"salir con una letra", [](TF_Principal& p) { p.Teclas.Salir = 'Q'; },
       [](TF_Principal& p) {
         p.FormKeyPress('q');  // another character code: nothing
         EXPECT_EQ(p.Pantalla, pnMenu);
         p.FormKeyPress('Q');
       },
       [](TF_Principal& p, JuegoPrueba&) { EXPECT_EQ(p.Pantalla, pnCreditos); }},
      {"ayuda", nullptr,
       [](TF_Principal& p) { p.FormKeyDown(p.Teclas.Ayuda, 0); },
       [](TF_Principal&, JuegoPrueba& j) { EXPECT_EQ(j.VentanasAbiertas, 1); }},
      {"boton del mando", nullptr,
       [](TF_Principal& p) {
         p.Pantalla = pnJuego;
         p.App.Mandos().FijarVirtual(0, Estado({EstadoBoton(p.Botones.Pause)}));
       },
       [](TF_Principal& p, JuegoPrueba& j) {
         j.Avanzar(15);
         EXPECT_FALSE(p.DXTimer.Enabled());  // the controller's pause button paused
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    JuegoPrueba j;
    ASSERT_TRUE(j.Arrancar());
    j.HastaElMenu();
    TF_Principal& p = *j.Principal;
    std::string texto;
    j.App->AlAbrirModal = [&](TForma&) {
      ++j.VentanasAbiertas;
      texto = p.VentanaMensaje()->l_Texto->Caption();
      PulsarTecla(vk::Return);
    };
    if (c.Antes) c.Antes(p);
    c.Pulsar(p);
    c.Comprobar(p, j);
    if (j.VentanasAbiertas) {
      // The current profile's controls first, then the hot keys.
      const std::string jugador = "TECLAS DE JUGADOR1\rup   CORRER\rdown   FRENAR\rleft / right   GIRAR\r"
                                  "space   SALTAR\rM   DISPARAR\r\r";
      EXPECT_EQ(texto.rfind(jugador + "KEYS\r\rP   PAUSE\rH   HELP\rC   CHAT VIEW\rf9   CHAT WRITE\r", 0), 0u)
          << texto;
      EXPECT_NE(texto.find("\rpage down   NEXT PLAYER\ralt + return   FULL SCREEN"), std::string::npos) << texto;
    }
  }
}

namespace {

SDL_Event TeclaConModificador(SDL_Keycode tecla, Uint16 modificador, bool abajo) {
  SDL_Event e{};
  e.type = abajo ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = abajo ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = tecla;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(tecla);
  e.key.keysym.mod = modificador;
  return e;
}

}  // namespace

// Alt+Enter on the title menu, typed as a person types it (Alt down, Enter
// down and up, Alt up), only switches between full screen and a window: the
// highlighted entry is not chosen, the menu stays as it was. Enter alone still
// chooses. The same holds for the right Alt and the keypad's Enter.
TEST(TeclasRapidas, AltIntroSoloCambiaLaPantalla) {
  const struct {
    const char* Nombre;
    SDL_Keycode Alt;
    Uint16 Mod;
    SDL_Keycode Intro;
  } casos[] = {
      {"left alt", SDLK_LALT, KMOD_LALT, SDLK_RETURN},
      {"right alt", SDLK_RALT, KMOD_RALT, SDLK_RETURN},
      {"keypad enter", SDLK_LALT, KMOD_LALT, SDLK_KP_ENTER},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    JuegoPrueba j;
    EscribirFichero(j.Carpeta / "Skins/Default.ini", kSkinConIntro);
    ASSERT_TRUE(j.Arrancar());
    j.HastaElMenu();
    TF_Principal& p = *j.Principal;
    ASSERT_EQ(p.Pantalla, pnMenu);
    j.ResponderCon(vk::Escape);
    auto pulsar = [&](std::initializer_list<SDL_Event> eventos) {
      for (SDL_Event e : eventos) {
        SDL_PushEvent(&e);
        j.Avanzar(15);
      }
      j.Avanzar(15);
    };
    // Past the intro, then down to the second entry.
    PulsarTecla('X');
    j.Avanzar(15);
    j.Avanzar(15);
    ASSERT_TRUE(p.SkinMenu->MenuVisible());
    PulsarTecla(vk::Down);
    j.Avanzar(15);
    j.Avanzar(15);
    ASSERT_EQ(p.ItemMenu, 1);
    const bool completa = p.DXDraw.PantallaCompleta();
    pulsar({TeclaConModificador(c.Alt, KMOD_NONE, true), TeclaConModificador(c.Intro, c.Mod, true),
            TeclaConModificador(c.Intro, c.Mod, false), TeclaConModificador(c.Alt, KMOD_NONE, false)});
    EXPECT_NE(p.DXDraw.PantallaCompleta(), completa);  // the hot key acted
    EXPECT_EQ(p.Pantalla, pnMenu);
    EXPECT_EQ(p.ItemMenu, 1);
    EXPECT_EQ(j.VentanasAbiertas, 0);
    // Alt and Enter pressed in the other order (Enter first) is a plain Enter.
    pulsar({TeclaConModificador(c.Intro, KMOD_NONE, true), TeclaConModificador(c.Alt, KMOD_NONE, true),
            TeclaConModificador(c.Intro, c.Mod, false), TeclaConModificador(c.Alt, KMOD_NONE, false)});
    EXPECT_EQ(j.VentanasAbiertas, 1);  // the second entry (online) answers with a message
    EXPECT_EQ(p.Pantalla, pnMenu);
  }
}

TEST(TeclasRapidas, PalabrasTrucadas) {
  JuegoPrueba j;
  ASSERT_TRUE(j.Arrancar());
  j.HastaElMenu();
  TF_Principal& p = *j.Principal;
  auto escribir = [&](const std::string& t) {
    for (char c : t) p.FormKeyPress(c);
    p.FormKeyPress(13);
  };
  const size_t efectos = j.Mezcla.efectos.size();
  escribir("nadamemata");
  EXPECT_TRUE(p.Invulnerable);
  EXPECT_EQ(j.Mezcla.efectos.size(), efectos + 1);  // "PescadoOro"
  escribir("F07");
  EXPECT_EQ(p.NumeroFase, 7);
  escribir("F25");
  EXPECT_EQ(p.NumeroFase, 7);
  escribir("f00");
  EXPECT_EQ(p.NumeroFase, 7);
  escribir("fxx");
  EXPECT_EQ(p.NumeroFase, 7);
  escribir("pescadito");
  EXPECT_TRUE(p.PecesRegalados);
  escribir("todoloquiero");
  EXPECT_TRUE(p.TodosObjetos);
  EXPECT_TRUE(p.TeclasEscritas.empty());
  // Going back to the menu forgets the items and fish words, not invulnerability.
  p.Pantalla = pnVolverMenu;
  j.Avanzar(15);
  EXPECT_FALSE(p.TodosObjetos);
  EXPECT_FALSE(p.PecesRegalados);
  EXPECT_TRUE(p.Invulnerable);
}

TEST(TeclasRapidas, LaFotoTomaElPrimerNumeroLibre) {
  JuegoPrueba j("", TModoSuperficie::Software);
  EscribirFichero(j.Carpeta / "SnapShots/Snapshot001.jpg", "ya estaba");
  ASSERT_TRUE(j.Arrancar());
  j.HastaElMenu();
  TF_Principal& p = *j.Principal;
  j.Avanzar(15);  // a frame of the menu in the back buffer
  ASSERT_TRUE(p.CapturarPantalla());
  EXPECT_EQ(LeerFichero(j.Carpeta / "SnapShots/Snapshot001.jpg"), "ya estaba");
  ASSERT_TRUE(fs::exists(j.Carpeta / "SnapShots/Snapshot002.jpg"));
  SDL_Surface* foto = IMG_Load((j.Carpeta / "SnapShots/Snapshot002.jpg").c_str());
  ASSERT_NE(foto, nullptr);
  EXPECT_EQ(foto->w, p.DXDraw.Width());
  EXPECT_EQ(foto->h, 480);
  SDL_FreeSurface(foto);
  // The key does it too, into the same folder whatever the case of its name.
  p.FormKeyDown(p.Teclas.Captura, 0);
  EXPECT_TRUE(fs::exists(j.Carpeta / "SnapShots/Snapshot003.jpg"));
  EXPECT_FALSE(fs::exists(j.Carpeta / "Snapshots"));
}
