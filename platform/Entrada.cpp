/*
 * Translates SDL keys to the game's virtual-key codes and back, keeps game controllers in numbered
 * slots as they are plugged in and removed, and builds the input component's state set. Window key
 * events feed TTeclado, and TMandos::Evento handles device hot-plug. On each tick,
 * TDXInput::Update merges the assigned keys with one controller slot's states. A slot may also be
 * virtual, with its states set by hand through FijarVirtual.
 */
#include "platform/Entrada.h"

#include <string>

namespace {

// SDL axis readings run from -32768 to 32767. A stick or trigger must pass ±16384 to count as a
// direction or a press.
constexpr int kMitadEje = 16384;  // half the stick range: the dead zone

struct TParVk {
  SDL_Keycode Tecla;
  int Vk;
};

// Keys that are not letters or digits.
constexpr TParVk kTabla[] = {
    {SDLK_BACKSPACE, 8},     {SDLK_TAB, 9},          {SDLK_CLEAR, 12},      {SDLK_RETURN, 13},
    {SDLK_KP_ENTER, 13},     {SDLK_LSHIFT, 16},      {SDLK_RSHIFT, 16},     {SDLK_LCTRL, 17},
    {SDLK_RCTRL, 17},        {SDLK_LALT, 18},        {SDLK_RALT, 18},       {SDLK_PAUSE, 19},
    {SDLK_CAPSLOCK, 20},     {SDLK_ESCAPE, 27},      {SDLK_SPACE, 32},      {SDLK_PAGEUP, 33},
    {SDLK_PAGEDOWN, 34},     {SDLK_END, 35},         {SDLK_HOME, 36},       {SDLK_LEFT, 37},
    {SDLK_UP, 38},           {SDLK_RIGHT, 39},       {SDLK_DOWN, 40},       {SDLK_PRINTSCREEN, 44},
    {SDLK_INSERT, 45},       {SDLK_DELETE, 46},      {SDLK_KP_0, 96},       {SDLK_KP_1, 97},
    {SDLK_KP_2, 98},         {SDLK_KP_3, 99},        {SDLK_KP_4, 100},      {SDLK_KP_5, 101},
    {SDLK_KP_6, 102},        {SDLK_KP_7, 103},       {SDLK_KP_8, 104},      {SDLK_KP_9, 105},
    {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107},    {SDLK_KP_MINUS, 109},  {SDLK_KP_PERIOD, 110},
    {SDLK_KP_DIVIDE, 111},   {SDLK_F1, 112},         {SDLK_F2, 113},        {SDLK_F3, 114},
    {SDLK_F4, 115},          {SDLK_F5, 116},         {SDLK_F6, 117},        {SDLK_F7, 118},
    {SDLK_F8, 119},          {SDLK_F9, 120},         {SDLK_F10, 121},       {SDLK_F11, 122},
    {SDLK_F12, 123},         {SDLK_NUMLOCKCLEAR, 144}, {SDLK_SCROLLLOCK, 145}, {SDLK_SEMICOLON, 186},
    {SDLK_EQUALS, 187},      {SDLK_COMMA, 188},      {SDLK_MINUS, 189},     {SDLK_PERIOD, 190},
    {SDLK_SLASH, 191},       {SDLK_BACKQUOTE, 192},  {SDLK_LEFTBRACKET, 219}, {SDLK_BACKSLASH, 220},
    {SDLK_RIGHTBRACKET, 221}, {SDLK_QUOTE, 222},     {SDLK_LESS, 226},
};

}  // namespace

// Letters and digits are matched by key code, then the table is tried, and last the key's physical
// position. For example, a layout letter whose key code is not in the table but whose scancode is
// SDL_SCANCODE_A gives 'A'.
int VkDeTecla(SDL_Keycode tecla, SDL_Scancode escaneo) {
  if (tecla >= SDLK_a && tecla <= SDLK_z) return 'A' + (tecla - SDLK_a);
  if (tecla >= SDLK_0 && tecla <= SDLK_9) return '0' + (tecla - SDLK_0);
  for (const auto& p : kTabla)
    if (p.Tecla == tecla) return p.Vk;
  // Letters of other layouts (ñ, ç ...) and unknown keys: by their place.
  if (escaneo >= SDL_SCANCODE_A && escaneo <= SDL_SCANCODE_Z) return 'A' + (escaneo - SDL_SCANCODE_A);
  // SDL orders the digit scancodes 1..9 before 0, so 0 is handled on its own.
  if (escaneo >= SDL_SCANCODE_1 && escaneo <= SDL_SCANCODE_9) return '1' + (escaneo - SDL_SCANCODE_1);
  if (escaneo == SDL_SCANCODE_0) return '0';
  if (escaneo == SDL_SCANCODE_SEMICOLON) return 186;
  if (escaneo == SDL_SCANCODE_APOSTROPHE) return 222;
  if (escaneo == SDL_SCANCODE_GRAVE) return 192;
  return 0;
}

// The table is searched in order, so a code shared by several keys (16 for both shifts) gives the
// first key listed.
SDL_Keycode TeclaDeVk(int codigo) {
  if (codigo >= 'A' && codigo <= 'Z') return SDLK_a + (codigo - 'A');
  if (codigo >= '0' && codigo <= '9') return SDLK_0 + (codigo - '0');
  for (const auto& p : kTabla)
    if (p.Vk == codigo) return p.Tecla;
  return SDLK_UNKNOWN;
}

// ---------------------------------------------------------------------------

TMandos::~TMandos() { Cerrar(); }

// A game controller owns its joystick, so each slot closes only one of the two.
void TMandos::Cerrar() {
  for (auto& s : FSlots) {
    if (s.Mando) SDL_GameControllerClose(s.Mando);
    else if (s.Joystick) SDL_JoystickClose(s.Joystick);
  }
  FSlots.clear();
}

void TMandos::AbrirTodos() {
  // Does nothing unless SDL's joystick subsystem has been initialised.
  if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) Abrir(i);
}

// `indice` is a device index, while slots store instance ids. A device already opened by
// AbrirTodos may also arrive as an added event, so duplicates are skipped.
void TMandos::Abrir(int indice) {
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(indice);
  for (const auto& s : FSlots)
    if (!s.Virtual && s.Instancia == id && (s.Mando || s.Joystick)) return;  // already open
  TSlot nuevo;
  if (SDL_IsGameController(indice)) {
    nuevo.Mando = SDL_GameControllerOpen(indice);
    if (nuevo.Mando) nuevo.Joystick = SDL_GameControllerGetJoystick(nuevo.Mando);
  } else {
    nuevo.Joystick = SDL_JoystickOpen(indice);
  }
  // If opening fails, the slots are left unchanged.
  if (!nuevo.Joystick) return;
  nuevo.Instancia = SDL_JoystickInstanceID(nuevo.Joystick);
  // The first emptied real slot is reused, so a new device takes the lowest number a removed one
  // left free. Only when none is free does the list grow.
  for (auto& s : FSlots) {
    if (!s.Virtual && !s.Joystick) {
      s = nuevo;
      return;
    }
  }
  FSlots.push_back(nuevo);
}

void TMandos::Evento(const SDL_Event& e) {
  // For added events `which` is a device index; for removed events it is an instance id, matched
  // against Instancia.
  if (e.type == SDL_JOYDEVICEADDED) {
    Abrir(e.jdevice.which);
  } else if (e.type == SDL_JOYDEVICEREMOVED) {
    for (auto& s : FSlots) {
      if (!s.Virtual && s.Joystick && s.Instancia == e.jdevice.which) {
        if (s.Mando) SDL_GameControllerClose(s.Mando);
        else SDL_JoystickClose(s.Joystick);
        // The slot is emptied rather than erased, so the other devices keep their numbers.
        s = TSlot{};
      }
    }
  }
}

bool TMandos::Conectado(int id) const {
  if (id < 0 || id >= Numero()) return false;
  const auto& s = FSlots[static_cast<size_t>(id)];
  return s.Virtual || s.Joystick != nullptr;
}

std::string TMandos::NombreMando(int id) const {
  if (!Conectado(id)) return std::string();
  const auto& s = FSlots[static_cast<size_t>(id)];
  if (s.Virtual) return "virtual";
  const char* n = s.Mando ? SDL_GameControllerName(s.Mando) : SDL_JoystickName(s.Joystick);
  return n ? n : "";
}

// The list grows as needed, leaving the slots in between empty. FijarVirtual(2, ...) with no slots
// makes three, with slots 0 and 1 empty. A slot held by a real device is left alone.
void TMandos::FijarVirtual(int id, TEstados estados) {
  if (id < 0) return;
  if (id >= Numero()) FSlots.resize(static_cast<size_t>(id) + 1);
  auto& s = FSlots[static_cast<size_t>(id)];
  if (!s.Virtual && s.Joystick) return;  // a real device holds that number
  s.Virtual = true;
  s.EstadosVirtuales = estados;
}

TEstados TMandos::Estados(int id) const {
  TEstados r;
  if (!Conectado(id)) return r;
  const auto& s = FSlots[static_cast<size_t>(id)];
  if (s.Virtual) return s.EstadosVirtuales;
  if (s.Mando) {
    auto boton = [&](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(s.Mando, b) != 0; };
    auto eje = [&](SDL_GameControllerAxis a) { return static_cast<int>(SDL_GameControllerGetAxis(s.Mando, a)); };
    r[isUp] = boton(SDL_CONTROLLER_BUTTON_DPAD_UP) || eje(SDL_CONTROLLER_AXIS_LEFTY) < -kMitadEje;
    r[isDown] = boton(SDL_CONTROLLER_BUTTON_DPAD_DOWN) || eje(SDL_CONTROLLER_AXIS_LEFTY) > kMitadEje;
    r[isLeft] = boton(SDL_CONTROLLER_BUTTON_DPAD_LEFT) || eje(SDL_CONTROLLER_AXIS_LEFTX) < -kMitadEje;
    r[isRight] = boton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || eje(SDL_CONTROLLER_AXIS_LEFTX) > kMitadEje;
    // Position i maps to button i + 1. Positions 6 and 7 are placeholders, because the triggers
    // are axes and are set as buttons 7 and 8 below.
    const SDL_GameControllerButton orden[] = {
        SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,          SDL_CONTROLLER_BUTTON_X,
        SDL_CONTROLLER_BUTTON_Y,         SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
        SDL_CONTROLLER_BUTTON_INVALID,   SDL_CONTROLLER_BUTTON_INVALID,    SDL_CONTROLLER_BUTTON_BACK,
        SDL_CONTROLLER_BUTTON_START,     SDL_CONTROLLER_BUTTON_LEFTSTICK,  SDL_CONTROLLER_BUTTON_RIGHTSTICK,
        SDL_CONTROLLER_BUTTON_GUIDE,     SDL_CONTROLLER_BUTTON_MISC1,      SDL_CONTROLLER_BUTTON_PADDLE1,
        SDL_CONTROLLER_BUTTON_PADDLE2,   SDL_CONTROLLER_BUTTON_PADDLE3,    SDL_CONTROLLER_BUTTON_PADDLE4,
        SDL_CONTROLLER_BUTTON_TOUCHPAD};
    for (size_t i = 0; i < sizeof(orden) / sizeof(orden[0]); ++i)
      if (orden[i] != SDL_CONTROLLER_BUTTON_INVALID && boton(orden[i])) r[isButton1 + i] = true;
    r[isButton1 + 6] = eje(SDL_CONTROLLER_AXIS_TRIGGERLEFT) > kMitadEje;
    r[isButton1 + 7] = eje(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kMitadEje;
    return r;
  }
  SDL_Joystick* j = s.Joystick;
  int x = SDL_JoystickNumAxes(j) > 0 ? SDL_JoystickGetAxis(j, 0) : 0;
  int y = SDL_JoystickNumAxes(j) > 1 ? SDL_JoystickGetAxis(j, 1) : 0;
  // Only the first two axes and the first hat are read; a missing one counts as centred.
  Uint8 hat = SDL_JoystickNumHats(j) > 0 ? SDL_JoystickGetHat(j, 0) : SDL_HAT_CENTERED;
  r[isUp] = y < -kMitadEje || (hat & SDL_HAT_UP);
  r[isDown] = y > kMitadEje || (hat & SDL_HAT_DOWN);
  r[isLeft] = x < -kMitadEje || (hat & SDL_HAT_LEFT);
  r[isRight] = x > kMitadEje || (hat & SDL_HAT_RIGHT);
  int botones = SDL_JoystickNumButtons(j);
  // Joystick button b sets state isButton1 + b, which is button b + 1, capped at the 32 button
  // states.
  for (int b = 0; b < botones && b < 32; ++b)
    if (SDL_JoystickGetButton(j, b)) r[isButton1 + b] = true;
  return r;
}

// ---------------------------------------------------------------------------

TDXInput::TDXInput(TTeclado& teclado, TMandos& mandos) : FTeclado(teclado), FMandos(mandos) {}

void TDXInput::LimpiarAsignaciones() {
  for (auto& a : Asignaciones) a.fill(0);
}

// Clears first, so states not listed here are left with no keys.
void TDXInput::AsignacionesPorDefecto() {
  LimpiarAsignaciones();
  Asignaciones[isUp] = {vk::Up, 0, 0};
  Asignaciones[isDown] = {vk::Down, 0, 0};
  Asignaciones[isLeft] = {vk::Left, 0, 0};
  Asignaciones[isRight] = {vk::Right, 0, 0};
  Asignaciones[isButton1] = {vk::Return, vk::Space, 'Z'};
  Asignaciones[isButton2] = {'X', 0, 0};
  Asignaciones[isButton3] = {'C', 0, 0};
}

// When Fuente is set, the keyboard and controller are not read, and EstadosMando is set equal to
// States.
void TDXInput::Update() {
  if (Fuente) {
    States = Fuente();
    EstadosMando = States;
    return;
  }
  TEstados teclas;
  if (TecladoActivo) {
    // Zero entries are unused slots. Pulsada also counts a press held since the last tick, so a
    // quick tap still sets its state once.
    for (int e = 0; e < kNumEstados; ++e)
      for (int codigo : Asignaciones[static_cast<size_t>(e)])
        if (codigo > 0 && FTeclado.Pulsada(codigo)) teclas[static_cast<size_t>(e)] = true;
  }
  // With MandoActivo false the controller part is empty, so States comes from the keys alone.
  EstadosMando = MandoActivo ? FMandos.Estados(IdMando) : TEstados();
  States = teclas | EstadosMando;
}
