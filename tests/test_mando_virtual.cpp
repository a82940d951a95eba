// A game controller plugged in while the game runs, through SDL's virtual
// joystick: its d-pad and buttons move the title menu and drive a player who
// joined with it, and after it is unplugged and plugged in again it still does.
#include <gtest/gtest.h>

#include "actors/Jugador.h"
#include "skin/VRXSkin.h"
#include "tests/Ayudas.h"

using namespace pruebas;

namespace {

// A controller with every button and axis of a standard game controller.
class MandoVirtual {
public:
  MandoVirtual() {
    SDL_VirtualJoystickDesc d;
    SDL_zero(d);
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    d.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    d.name = "Mando de prueba";
    Indice = SDL_JoystickAttachVirtualEx(&d);
    if (Indice >= 0) {
      Id = SDL_JoystickGetDeviceInstanceID(Indice);
      Joystick = SDL_JoystickOpen(Indice);
    }
  }
  ~MandoVirtual() { Desenchufar(); }
  MandoVirtual(const MandoVirtual&) = delete;
  MandoVirtual& operator=(const MandoVirtual&) = delete;

  bool Valido() const { return Joystick != nullptr; }
  void Boton(SDL_GameControllerButton b, bool abajo) {
    if (Joystick) SDL_JoystickSetVirtualButton(Joystick, b, abajo ? 1 : 0);
  }
  void Desenchufar() {
    if (!Joystick) return;
    SDL_JoystickClose(Joystick);
    Joystick = nullptr;
    // The device index may have moved since it was plugged in.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == Id) SDL_JoystickDetachVirtual(i);
  }

  int Indice = -1;
  SDL_JoystickID Id = -1;
  SDL_Joystick* Joystick = nullptr;
};

}  // namespace

TEST(MandoVirtual, MueveElMenuYConduceAlJugadorTrasDesenchufarYEnchufar) {
  JuegoPrueba j;
  fs::create_directories(j.Carpeta / "Mapas");
  CopiarDelPaquete(j.Carpeta.Ruta(), {"Mapas/PraderaVerde", "Enemigos"});
  // The default profile plays with the keyboard and controller 0; its keys
  // are left out here, so only the controller moves it.
  EscribirFichero(j.Carpeta / "Jugadores/JUGADOR1.ini",
                  "[Perfil]\r\nNombre=JUGADOR1\r\nTeclado=0\r\nJoystick=1\r\nIDJoystick=0\r\n");
  ASSERT_TRUE(j.Arrancar());
  j.HastaElMenu();
  TF_Principal& p = *j.Principal;
  ASSERT_EQ(p.Pantalla, pnMenu);
  ASSERT_FALSE(p.App.Mandos().Conectado(0));

  auto mando = std::make_unique<MandoVirtual>();
  ASSERT_TRUE(mando->Valido()) << SDL_GetError();
  j.Avanzar(15);  // the game hears of the new device
  ASSERT_TRUE(p.App.Mandos().Conectado(0));

  // A press: held for two ticks, then released for two.
  auto pulsar = [&](SDL_GameControllerButton b) {
    mando->Boton(b, true);
    j.Avanzar(15);
    j.Avanzar(15);
    mando->Boton(b, false);
    j.Avanzar(15);
    j.Avanzar(15);
  };
  pulsar(SDL_CONTROLLER_BUTTON_B);  // ends the title's intro, if it runs
  ASSERT_TRUE(p.SkinMenu->MenuVisible());
  const int inicio = p.ItemMenu;
  pulsar(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(p.ItemMenu, (inicio + 1) % 6);
  pulsar(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(p.ItemMenu, (inicio + 2) % 6);
  pulsar(SDL_CONTROLLER_BUTTON_DPAD_UP);
  EXPECT_EQ(p.ItemMenu, (inicio + 1) % 6);

  // A player joins with the profile and runs the first stage.
  constexpr int kPaso = 15;
  p.DXTimer.Interval = kPaso;
  p.Pantalla = pnJuego;
  p.CargarFase("PraderaVerde");
  ASSERT_TRUE(p.Mapa);
  p.PerfilPendiente[1] = "JUGADOR1";
  p.EsperaEntrada[1] = 0;
  j.Avanzar(kPaso);
  TJugador* jugador = p.JugadorEnHueco[1];
  ASSERT_NE(jugador, nullptr);
  for (int i = 0; i < 2000 && !p.TiempoEnMarcha; ++i) j.Avanzar(kPaso);
  ASSERT_TRUE(p.TiempoEnMarcha);

  // Holding the d-pad to one side steers the player that way; button A jumps.
  auto conducir = [&](SDL_GameControllerButton b) {
    const double x = jugador->X;
    mando->Boton(b, true);
    for (int i = 0; i < 20; ++i) j.Avanzar(kPaso);
    mando->Boton(b, false);
    j.Avanzar(kPaso);
    return jugador->X - x;
  };
  auto salta = [&] {
    for (int i = 0; i < 200 && jugador->FSaltando; ++i) j.Avanzar(kPaso);
    mando->Boton(SDL_CONTROLLER_BUTTON_A, true);
    j.Avanzar(kPaso);
    j.Avanzar(kPaso);
    const bool salto = jugador->FSaltando;
    mando->Boton(SDL_CONTROLLER_BUTTON_A, false);
    j.Avanzar(kPaso);
    return salto;
  };
  EXPECT_GT(conducir(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), 5);
  EXPECT_LT(conducir(SDL_CONTROLLER_BUTTON_DPAD_LEFT), -5);
  EXPECT_TRUE(salta());

  // The controller's pause button pauses the game, and (with the game timer
  // stopped) goes on again.
  p.Botones.Pause = 10;  // START
  pulsar(SDL_CONTROLLER_BUTTON_START);
  ASSERT_TRUE(p.Pausado);
  EXPECT_FALSE(p.DXTimer.Enabled());
  pulsar(SDL_CONTROLLER_BUTTON_START);
  EXPECT_FALSE(p.Pausado);
  EXPECT_TRUE(p.DXTimer.Enabled());
  pulsar(SDL_CONTROLLER_BUTTON_START);
  EXPECT_TRUE(p.Pausado);
  pulsar(SDL_CONTROLLER_BUTTON_START);
  EXPECT_FALSE(p.Pausado);

  // Unplugged: the player stands on its own; plugged in again: driven again.
  mando->Desenchufar();
  j.Avanzar(kPaso);
  EXPECT_FALSE(p.App.Mandos().Conectado(0));
  for (int i = 0; i < 200 && jugador->FSaltando; ++i) j.Avanzar(kPaso);
  const double quieto = jugador->X;
  for (int i = 0; i < 20; ++i) j.Avanzar(kPaso);
  EXPECT_NEAR(jugador->X, quieto, 1);

  mando = std::make_unique<MandoVirtual>();
  ASSERT_TRUE(mando->Valido()) << SDL_GetError();
  j.Avanzar(kPaso);
  ASSERT_TRUE(p.App.Mandos().Conectado(0));
  EXPECT_GT(conducir(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), 5);
  EXPECT_TRUE(salta());
  ASSERT_EQ(p.JugadorEnHueco[1], jugador);
}
