// Input: virtual-key codes of SDL keys, button numbers, and the input
// component's state set from the keyboard, a controller or a script.
#include "platform/Entrada.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// The numbers are the Windows virtual-key codes that settings and profiles store.
TEST(Teclas, CodigosVirtualesDeLasTeclasDelJuego) {
  // An SDL key and the virtual-key code it should give.
  struct Caso {
    SDL_Keycode tecla;
    int vk;
  };
  const Caso casos[] = {
      {SDLK_a, 65},       {SDLK_m, 77},         {SDLK_z, 90},       {SDLK_0, 48},        {SDLK_5, 53},
      {SDLK_9, 57},       {SDLK_F1, 112},       {SDLK_F2, 113},     {SDLK_F9, 120},      {SDLK_F11, 122},
      {SDLK_F12, 123},    {SDLK_LEFT, 37},      {SDLK_UP, 38},      {SDLK_RIGHT, 39},    {SDLK_DOWN, 40},
      {SDLK_RETURN, 13},  {SDLK_KP_ENTER, 13},  {SDLK_ESCAPE, 27},  {SDLK_PAGEUP, 33},   {SDLK_PAGEDOWN, 34},
      {SDLK_SPACE, 32},   {SDLK_BACKSPACE, 8},  {SDLK_TAB, 9},      {SDLK_LSHIFT, 16},   {SDLK_RCTRL, 17},
      {SDLK_HOME, 36},    {SDLK_END, 35},       {SDLK_DELETE, 46},  {SDLK_PAUSE, 19},
  };
  for (const auto& c : casos) {
    // The code comes from the key alone: with an unknown place and with the key's own place the
    // answer is the same.
    EXPECT_EQ(VkDeTecla(c.tecla, SDL_SCANCODE_UNKNOWN), c.vk) << SDL_GetKeyName(c.tecla);
    EXPECT_EQ(VkDeTecla(c.tecla, SDL_GetScancodeFromKey(c.tecla)), c.vk) << SDL_GetKeyName(c.tecla);
  }
  // The named constants carry the same numbers.
  const std::pair<int, int> constantes[] = {{vk::F1, 112}, {vk::F12, 123}, {vk::Left, 37}, {vk::Up, 38},
                                            {vk::Right, 39}, {vk::Down, 40}, {vk::Return, 13}, {vk::Escape, 27},
                                            {vk::Prior, 33}, {vk::Next, 34}, {vk::Space, 32}, {vk::Back, 8}};
  for (auto [constante, numero] : constantes) EXPECT_EQ(constante, numero);
}

// Keys of other layouts have no code of their own: their place gives it.
TEST(Teclas, PorSuSitioEnOtrasDistribuciones) {
  struct Caso {
    SDL_Keycode tecla;
    SDL_Scancode sitio;
    int vk;
  };
  // Without a known key the place gives the code; with neither, 0.
  const Caso casos[] = {
      {0xF1, SDL_SCANCODE_SEMICOLON, 186},   // Spanish ñ
      {0xE7, SDL_SCANCODE_APOSTROPHE, 222},  // ç
      {0xBA, SDL_SCANCODE_GRAVE, 192},       // º
      {SDLK_AMPERSAND, SDL_SCANCODE_1, '1'}, // French digit row
      {0xE0, SDL_SCANCODE_0, '0'},
      {SDLK_q, SDL_SCANCODE_A, 'Q'},         // the key's own letter wins
      {0x10FFFF, SDL_SCANCODE_A, 'A'},
      {0x10FFFF, SDL_SCANCODE_UNKNOWN, 0},
      {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
  };
  for (const auto& c : casos) EXPECT_EQ(VkDeTecla(c.tecla, c.sitio), c.vk) << c.tecla;
}

// Every code from 1 to 255 that has a key must come back unchanged from it.
TEST(Teclas, IdaYVuelta) {
  int conTecla = 0;
  for (int v = 1; v < 256; ++v) {
    SDL_Keycode t = TeclaDeVk(v);
    if (t == SDLK_UNKNOWN) continue;
    ++conTecla;
    EXPECT_EQ(VkDeTecla(t, SDL_SCANCODE_UNKNOWN), v) << v;
  }
  // At least 26 letters, 10 digits, 12 function keys and 4 arrows have a key.
  EXPECT_GE(conTecla, 26 + 10 + 12 + 4);
  for (int v : {int('A'), int('Z'), int('0'), int('9'), vk::F1, vk::F12, vk::Left, vk::Up, vk::Right, vk::Down,
                vk::Return, vk::Escape, vk::Prior, vk::Next, vk::Space, vk::Back, vk::Tab})
    EXPECT_NE(TeclaDeVk(v), SDLK_UNKNOWN) << v;
  EXPECT_EQ(TeclaDeVk(vk::Return), SDLK_RETURN);
  // Codes 0, 7 and 300 have no key.
  EXPECT_EQ(TeclaDeVk(0), SDLK_UNKNOWN);
  EXPECT_EQ(TeclaDeVk(7), SDLK_UNKNOWN);
  EXPECT_EQ(TeclaDeVk(300), SDLK_UNKNOWN);
}

TEST(Teclas, EstadoDeCadaBoton) {
  struct Caso {
    int boton;
    TEstadoEntrada estado;
  };
  // Buttons 1 to 32 give isButton1 plus n less 1; 0, 33, -1 and 1000 fall back to isButton1.
  const Caso casos[] = {{1, isButton1}, {2, isButton2}, {3, isButton3}, {4, isButton4}, {17, TEstadoEntrada(isButton1 + 16)},
                        {32, isButton32}, {0, isButton1}, {33, isButton1}, {-1, isButton1}, {1000, isButton1}};
  for (const auto& c : casos) EXPECT_EQ(EstadoBoton(c.boton), c.estado) << c.boton;
}

TEST(Teclado, CodigosFueraDeRango) {
  TTeclado t;
  // Codes outside 1 to 255 are ignored without error.
  t.Fijar(0, true);
  t.Fijar(256, true);
  t.Fijar(-5, true);
  EXPECT_FALSE(t.Pulsada(0));
  EXPECT_FALSE(t.Pulsada(256));
  // 255 is the highest code kept.
  t.Fijar(255, true);
  EXPECT_TRUE(t.Pulsada(255));
  // Clears every key, including the one still held.
  t.SoltarTodo();
  EXPECT_FALSE(t.Pulsada(255));
}

// A keyboard, a set of controllers and the input component reading both.
class DXInputEstados : public ::testing::Test {
protected:
  // Each test starts from the default bindings.
  void SetUp() override { In.AsignacionesPorDefecto(); }
  // One tick: read the states, then forget presses held over from before it.
  TEstados Leer() {
    In.Update();
    Teclado.OlvidarRetenidas();
    return In.States;
  }
  // A set of states with the listed ones on and all others off.
  static TEstados Con(std::initializer_list<TEstadoEntrada> es) {
    TEstados r;
    for (auto e : es) r[e] = true;
    return r;
  }
  TTeclado Teclado;
  TMandos Mandos;
  // Declared after Teclado and Mandos, and members are built in declaration order, so both exist
  // before In is bound to them.
  TDXInput In{Teclado, Mandos};
};

TEST_F(DXInputEstados, TecladoPorDefecto) {
  struct Caso {
    int vk;
    TEstadoEntrada estado;
  };
  // Each default key and the one state it sets; Return, Space and Z all give button 1.
  const Caso casos[] = {{vk::Up, isUp},         {vk::Down, isDown},       {vk::Left, isLeft},
                        {vk::Right, isRight},   {vk::Return, isButton1},  {vk::Space, isButton1},
                        {'Z', isButton1},       {'X', isButton2},         {'C', isButton3}};
  // With nothing pressed no state is set.
  EXPECT_TRUE(Leer().none());
  for (const auto& c : casos) {
    Teclado.Fijar(c.vk, true);
    EXPECT_EQ(Leer(), Con({c.estado})) << c.vk;
    Teclado.Fijar(c.vk, false);
    EXPECT_TRUE(Leer().none()) << c.vk;
  }
  // Keys with no default binding set nothing.
  for (int v : {int('Q'), int('V'), vk::Escape, vk::F1, int('1')}) {
    Teclado.Fijar(v, true);
    EXPECT_TRUE(Leer().none()) << v;
    Teclado.Fijar(v, false);
  }
  Teclado.Fijar(vk::Left, true);
  Teclado.Fijar('X', true);
  Teclado.Fijar('Z', true);
  // Keys held together add their states.
  EXPECT_EQ(Leer(), Con({isLeft, isButton1, isButton2}));
  // EstadosMando holds only what controllers give.
  EXPECT_TRUE(In.EstadosMando.none());
  // With the keyboard off its keys set nothing.
  In.TecladoActivo = false;
  EXPECT_TRUE(Leer().none());
  In.TecladoActivo = true;
  // With no bindings, held keys set nothing.
  In.LimpiarAsignaciones();
  EXPECT_TRUE(Leer().none());
}

TEST_F(DXInputEstados, MandoVirtualSeSumaAlTeclado) {
  // Virtual controller 0 is the one In reads at first.
  Mandos.FijarVirtual(0, Con({isUp, isButton2, isButton32}));
  EXPECT_TRUE(Mandos.Conectado(0));
  EXPECT_FALSE(Mandos.Conectado(1));
  Teclado.Fijar(vk::Left, true);
  Teclado.Fijar('X', true);
  // The controller's states are joined to the keyboard's.
  EXPECT_EQ(Leer(), Con({isUp, isLeft, isButton2, isButton32}));
  EXPECT_EQ(In.EstadosMando, Con({isUp, isButton2, isButton32}));

  In.MandoActivo = false;
  // With controllers off only the keyboard counts, and EstadosMando is cleared too.
  EXPECT_EQ(Leer(), Con({isLeft, isButton2}));
  EXPECT_TRUE(In.EstadosMando.none());

  In.MandoActivo = true;
  In.IdMando = 1;  // another controller: none there
  EXPECT_EQ(Leer(), Con({isLeft, isButton2}));
  // Setting controller 1 makes it connected, and In now reads it.
  Mandos.FijarVirtual(1, Con({isDown}));
  EXPECT_EQ(Leer(), Con({isLeft, isDown, isButton2}));
  EXPECT_EQ(In.EstadosMando, Con({isDown}));
  // Two controllers now, numbered 0 and 1.
  EXPECT_EQ(Mandos.Numero(), 2);
  // Indices with no controller give an empty set.
  EXPECT_EQ(Mandos.Estados(7), TEstados());
  EXPECT_EQ(Mandos.Estados(-1), TEstados());
}

TEST_F(DXInputEstados, UnGuionSustituyeALosDispositivos) {
  int llamadas = 0;
  // With a script set, each Update calls it once and takes its states alone.
  In.Fuente = [&] {
    ++llamadas;
    return Con({isRight, isButton3});
  };
  // Held key and controller states that the script must override.
  Teclado.Fijar(vk::Left, true);
  Mandos.FijarVirtual(0, Con({isUp}));
  EXPECT_EQ(Leer(), Con({isRight, isButton3}));
  EXPECT_EQ(llamadas, 1);
  // Without the script the devices count again.
  In.Fuente = nullptr;
  EXPECT_EQ(Leer(), Con({isLeft, isUp}));
}

}  // namespace

// A press released before a tick still counts for that tick.
TEST(Teclado, UnaPulsacionCortaCuentaHastaElSiguienteTick) {
  TTeclado t;
  t.Fijar(vk::Return, true);
  t.Fijar(vk::Return, false);  // released before any tick read it
  EXPECT_TRUE(t.Pulsada(vk::Return));
  // The tick forgets it, as it is no longer held.
  t.OlvidarRetenidas();
  EXPECT_FALSE(t.Pulsada(vk::Return));
  t.Fijar('X', true);  // held: stays down after the tick forgets
  t.OlvidarRetenidas();
  EXPECT_TRUE(t.Pulsada('X'));
  t.SoltarTodo();
  EXPECT_FALSE(t.Pulsada('X'));
}
