// Input: the keyboard by virtual-key code (the numbers settings and profiles
// store), game controllers with hot-plug, and the input component's state set
// (up, down, left, right, button 1..32) with its keyboard assignments.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>

enum TEstadoEntrada : int {
  isUp = 0,
  isDown = 1,
  isLeft = 2,
  isRight = 3,
  isButton1 = 4,
  isButton2,
  isButton3,
  isButton4,
  isButton32 = isButton1 + 31,
};
constexpr int kNumEstados = isButton32 + 1;
using TEstados = std::bitset<kNumEstados>;

// Button numbers 1..32 map to the states button 1..button 32; any other
// number maps to button 1.
inline TEstadoEntrada EstadoBoton(int n) {
  return (n >= 1 && n <= 32) ? static_cast<TEstadoEntrada>(isButton1 + n - 1) : isButton1;
}

// Windows virtual-key codes used by the game.
namespace vk {
constexpr int Back = 8, Tab = 9, Clear = 12, Return = 13, Shift = 16, Control = 17, Menu = 18, Pausa = 19,
              Capital = 20, Escape = 27, Space = 32, Prior = 33, Next = 34, End = 35, Home = 36, Left = 37,
              Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46, F1 = 112, F12 = 123;
}

// Modifier flags of a key event.
namespace mod {
constexpr uint16_t Shift = 1, Alt = 2, Ctrl = 4;
}

// SDL key -> virtual-key code (0 when the key has none).
int VkDeTecla(SDL_Keycode tecla, SDL_Scancode escaneo);
// Virtual-key code -> an SDL key, for tests that type keys (SDLK_UNKNOWN if none).
SDL_Keycode TeclaDeVk(int codigo);

// Which keys are down, by virtual-key code; fed by the window's key events.
// A key pressed and released between two ticks still counts as down once:
// its press is kept until the loop forgets it after the next tick.
class TTeclado {
public:
  bool Pulsada(int codigo) const {
    return codigo > 0 && codigo < 256 && (FAbajo[static_cast<size_t>(codigo)] || FRetenida[static_cast<size_t>(codigo)]);
  }
  void Fijar(int codigo, bool abajo) {
    if (codigo <= 0 || codigo >= 256) return;
    FAbajo[static_cast<size_t>(codigo)] = abajo;
    if (abajo) FRetenida[static_cast<size_t>(codigo)] = true;
  }
  void OlvidarRetenidas() { FRetenida.fill(false); }
  void SoltarTodo() {
    FAbajo.fill(false);
    FRetenida.fill(false);
  }

private:
  std::array<bool, 256> FAbajo{};
  std::array<bool, 256> FRetenida{};
};

// Game controllers (and plain joysticks), numbered in the order they were
// plugged in; a removed device leaves its number free for the next one.
// Directions come from the d-pad, a hat or the left stick past half its range.
// Buttons: 1 A, 2 B, 3 X, 4 Y, 5 left shoulder, 6 right shoulder, 7 left
// trigger, 8 right trigger, 9 back, 10 start, 11 left stick, 12 right stick,
// 13 guide, 14.. the rest; a plain joystick's button n is button n + 1.
class TMandos {
public:
  TMandos() = default;
  ~TMandos();
  TMandos(const TMandos&) = delete;
  TMandos& operator=(const TMandos&) = delete;

  void AbrirTodos();                   // the devices present now
  void Cerrar();                       // closes every device
  void Evento(const SDL_Event& e);     // hot-plug
  int Numero() const { return static_cast<int>(FSlots.size()); }
  bool Conectado(int id) const;
  std::string NombreMando(int id) const;
  TEstados Estados(int id) const;
  // Tests: a virtual device in slot `id` whose states are set by hand.
  void FijarVirtual(int id, TEstados estados);

private:
  struct TSlot {
    SDL_GameController* Mando = nullptr;
    SDL_Joystick* Joystick = nullptr;
    SDL_JoystickID Instancia = -1;
    bool Virtual = false;
    TEstados EstadosVirtuales;
  };
  void Abrir(int indice);
  std::vector<TSlot> FSlots;
};

// The input component: its state set is the union of its keyboard keys and its
// game controller. The keyboard assignments give up to three key codes per
// state. A script (tests, the autopilot, the network) may replace the devices.
class TDXInput {
public:
  TDXInput(TTeclado& teclado, TMandos& mandos);

  TEstados States;          // combined, as read by the last Update
  TEstados EstadosMando;    // the controller's part of it
  bool TecladoActivo = true;
  bool MandoActivo = true;
  int IdMando = 0;
  std::array<std::array<int, 3>, kNumEstados> Asignaciones{};

  // Arrows, Return/Space/Z -> button 1, X -> button 2, C -> button 3.
  void AsignacionesPorDefecto();
  void LimpiarAsignaciones();
  void Update();

  std::function<TEstados()> Fuente;  // when set, Update takes the states from it

private:
  TTeclado& FTeclado;
  TMandos& FMandos;
};
