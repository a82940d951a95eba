/*
 * Drives the program's SDL event loop and routes each input to the window that should get it,
 * while timers fire and the picture is presented from the same loop. Each pass of ProcesarMensajes
 * first acts on a close signal, then drains the SDL event queue through Despachar, then fires
 * every timer that is due, and finally presents the surface when enough time has passed. Windows
 * are kept in a z-ordered list, with the front window at the back of the list; a stack of modal
 * windows limits which of them answer. MostrarModal and Ejecutar run this same pass in their own
 * loops until their end condition holds.
 */
#include "platform/Aplicacion.h"

#include <algorithm>
#include <csignal>

#include "platform/Controles.h"
#include "platform/Superficie.h"
#include "platform/Texto.h"

namespace {

// Set by the signal handler, read by the loop. A signal handler can only talk
// to the program through a flag like this one.
volatile std::sig_atomic_t gSenalCierre = 0;

// The handler only sets the flag. ProcesarMensajes clears it and acts on it at its next pass, and
// Esperar does not sleep while the flag is set.
extern "C" void ManejarSenal(int) { gSenalCierre = 1; }

// Milliseconds after which the last picture is shown again: while nothing
// else shows it, and while a window runs its own loop over the game.
constexpr int32_t kRepintadoLibre = 50;
constexpr int32_t kFotogramaModal = 16;

// Either the left or the right key of a pair sets the bit; any other SDL modifier, such as GUI or
// Caps Lock, is dropped.
uint16_t Modificadores(Uint16 m) {
  uint16_t r = 0;
  if (m & KMOD_SHIFT) r |= mod::Shift;
  if (m & KMOD_ALT) r |= mod::Alt;
  if (m & KMOD_CTRL) r |= mod::Ctrl;
  return r;
}

}  // namespace

// ---------------------------------------------------------------------------

TDXTimer::TDXTimer(TAplicacion& app) : FApp(app) { FApp.RegistrarTemporizador(this); }

// Unregistering here lets ProcesarMensajes skip a timer that an earlier timer's OnTimer destroyed
// in the same pass.
TDXTimer::~TDXTimer() { FApp.QuitarTemporizador(this); }

// The count restarts only when the timer goes from off to on, so a timer that was off for a long
// time does not fire at once. Enabling a timer that is already on keeps its phase.
void TDXTimer::SetEnabled(bool activo) {
  if (activo && !FActivo) FAnterior = FApp.Reloj().Ahora();
  FActivo = activo;
}

// Gives the milliseconds left until the timer is due; zero or less means it is due. A negative
// Interval counts as 0. Example: Interval 100 with 40 ms elapsed leaves 60.
int32_t TDXTimer::Faltan(uint32_t ahora) const {
  return std::max(Interval, 0) - DiferenciaTicks(ahora, FAnterior);
}

// The next period counts from this firing and not from the due time, so lateness is never caught
// up. Example: a timer last fired at 1000 with Interval 100 fires at 1130, gets lag 130, and is
// next due at 1230.
void TDXTimer::Disparar(uint32_t ahora) {
  uint32_t lag = ahora - FAnterior;
  FAnterior = ahora;
  if (OnTimer) OnTimer(lag);
}

// ---------------------------------------------------------------------------

TAplicacion::TAplicacion(IReloj& reloj) : FReloj(reloj) {
  // SDL installs no signal handlers, so InstalarSenales keeps SIGTERM and SIGINT for itself.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER);
  // Video may fail to start, for example without a display. FVideo then gates cursors, text input
  // and PantallaVisible.
  FVideo = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) == 0) FMandos.AbrirTodos();
  if (FVideo) SDL_StartTextInput();
  // Drops the events that the subsystems queued while starting, such as device-added events, so
  // that the loop begins empty.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

TAplicacion::~TAplicacion() {
  FMandos.Cerrar();
  if (FCursorMano) SDL_FreeCursor(FCursorMano);
  if (FCursorEspera) SDL_FreeCursor(FCursorEspera);
  if (FCursorFlecha) SDL_FreeCursor(FCursorFlecha);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
  if (FVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

// A real driver counts as visible. The offscreen or dummy driver counts only when SDL_VIDEODRIVER
// explicitly asked for it.
bool TAplicacion::PantallaVisible() const {
  if (!FVideo) return false;
  const char* actual = SDL_GetCurrentVideoDriver();
  if (!actual) return false;
  if (SDL_strcasecmp(actual, "offscreen") != 0 && SDL_strcasecmp(actual, "dummy") != 0) return true;
  const char* pedido = SDL_getenv("SDL_VIDEODRIVER");
  return pedido && SDL_strcasecmp(pedido, actual) == 0;
}

void TAplicacion::InstalarSenales() {
  struct sigaction sa {};
  sa.sa_handler = ManejarSenal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
}

// The surface paints the windows over its own content and reads time from the application's clock.
void TAplicacion::FijarSuperficie(TDXDraw* s) {
  FSuperficie = s;
  if (s) {
    s->AlPintarEncima = [this](TDXDraw& d) { PintarFormas(d); };
    s->FijarReloj([this] { return FReloj.Ahora(); });
  }
}

// A window that is already registered is not added a second time.
void TAplicacion::RegistrarForma(TForma* f) {
  if (std::find(FFormas.begin(), FFormas.end(), f) == FFormas.end()) FFormas.push_back(f);
}

// The window leaves the z list, the modal stack, the mouse capture and the main-window slot, so
// that no stale pointer to it is used later.
void TAplicacion::QuitarForma(TForma* f) {
  FFormas.erase(std::remove(FFormas.begin(), FFormas.end(), f), FFormas.end());
  FModales.erase(std::remove(FModales.begin(), FModales.end(), f), FModales.end());
  if (FCapturaRaton == f) FCapturaRaton = nullptr;
  if (FPrincipal == f) FPrincipal = nullptr;
}

// The main window never moves. Any other window goes to the back of the list, which is the front
// on screen.
void TAplicacion::AlFrente(TForma* f) {
  auto it = std::find(FFormas.begin(), FFormas.end(), f);
  if (it == FFormas.end() || f == FPrincipal) return;
  FFormas.erase(it);
  FFormas.push_back(f);
}

TForma* TAplicacion::FormaActiva() const {
  if (!FModales.empty()) return FModales.back();
  return FPrincipal;
}

void TAplicacion::PintarFormas(TDXDraw& s) {
  // The main window's own controls first, then the windows in z order.
  if (FPrincipal && FPrincipal->Visible()) FPrincipal->Dibujar(s);
  // Iterates over a copy because drawing may register or remove windows.
  std::vector<TForma*> copia = FFormas;
  for (TForma* f : copia)
    if (f != FPrincipal && f->Visible()) f->Dibujar(s);
}

void TAplicacion::RegistrarTemporizador(TDXTimer* t) { FTemporizadores.push_back(t); }

void TAplicacion::QuitarTemporizador(TDXTimer* t) {
  FTemporizadores.erase(std::remove(FTemporizadores.begin(), FTemporizadores.end(), t), FTemporizadores.end());
}

// With a modal window open only it and the windows in front of it answer.
size_t TAplicacion::PrimeraQueResponde() const {
  // Gives the index of the topmost modal window in FFormas; it and every later window answer. When
  // the modal window is not in the list, the index is the size of the list and no window answers.
  if (FModales.empty()) return 0;
  auto it = std::find(FFormas.begin(), FFormas.end(), FModales.back());
  return it != FFormas.end() ? static_cast<size_t>(it - FFormas.begin()) : FFormas.size();
}

bool TAplicacion::Responde(const TForma* f) const {
  if (FModales.empty()) return true;
  // Under a modal window the main window never answers, wherever it sits in the list.
  if (f == FPrincipal) return false;
  auto it = std::find(FFormas.begin(), FFormas.end(), f);
  return it != FFormas.end() && static_cast<size_t>(it - FFormas.begin()) >= PrimeraQueResponde();
}

TForma* TAplicacion::FormaEn(int x, int y) const {
  const size_t limite = PrimeraQueResponde();
  // Searches from the front window back to the limit; the main window is the fallback only when no
  // modal window is open.
  for (size_t i = FFormas.size(); i-- > limite;) {
    TForma* f = FFormas[i];
    if (f != FPrincipal && f->Visible() && f->Contiene(x, y)) return f;
  }
  if (FModales.empty() && FPrincipal && FPrincipal->Visible()) return FPrincipal;
  return nullptr;
}

void TAplicacion::TeclaAbajo(const SDL_Event& e) {
  int codigo = VkDeTecla(e.key.keysym.sym, e.key.keysym.scancode);
  uint16_t shift = Modificadores(e.key.keysym.mod);
  // A key pressed while Alt is held is a hot key only: it never counts as
  // held for the menu, the players or the windows, and only the main window
  // (where the hot keys live) hears of it.
  const bool conAlt = (shift & mod::Alt) && codigo != vk::Menu;
  if (!conAlt) FTeclado.Fijar(codigo, true);
  TForma* f = FormaActiva();
  if (!f) return;
  if (conAlt && f != FPrincipal) return;
  // A key without a virtual-key code (code 0) is not passed on, but Enter, Escape, Backspace and
  // Tab still type their character below.
  if (codigo) f->TeclaAbajo(codigo, shift);
  // The key handler may have ended the application.
  if (FTerminado) return;
  // Keys that type a control character, as the Windows message loop does.
  char c = 0;
  switch (e.key.keysym.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: c = 13; break;
    case SDLK_ESCAPE: c = 27; break;
    case SDLK_BACKSPACE: c = 8; break;
    case SDLK_TAB: c = 9; break;
    default: break;
  }
  if (c && !(shift & mod::Alt)) {
    // The active window is read again because the key handler may have opened or closed a modal
    // window.
    f = FormaActiva();
    if (f) f->TeclaPulsada(c);
  }
}

void TAplicacion::Raton(const SDL_Event& original) {
  // Window pixels to surface coordinates.
  SDL_Event e = original;
  if (FSuperficie) {
    if (e.type == SDL_MOUSEMOTION) {
      SDL_Point p = FSuperficie->ALogico(e.motion.x, e.motion.y);
      e.motion.x = p.x;
      e.motion.y = p.y;
    } else {
      SDL_Point p = FSuperficie->ALogico(e.button.x, e.button.y);
      e.button.x = p.x;
      e.button.y = p.y;
    }
  }
  // A window that holds the mouse (a button went down on it) keeps it until the
  // button comes up, unless a modal window has opened over it meanwhile: then
  // its press ends as if released elsewhere, and it gets nothing more.
  if (FCapturaRaton && !Responde(FCapturaRaton)) {
    TForma* f = FCapturaRaton;
    FCapturaRaton = nullptr;
    int x = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
    int y = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
    // A motion event carries no button, so the cancelled press is reported as the left button.
    f->CancelarRaton(e.type == SDL_MOUSEMOTION ? SDL_BUTTON_LEFT : e.button.button, x, y);
    // The release that ends the cancelled press is used up here and reaches no other window.
    if (e.type == SDL_MOUSEBUTTONUP) return;
  }
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN: {
      TForma* f = FCapturaRaton ? FCapturaRaton : FormaEn(e.button.x, e.button.y);
      if (!f) return;
      // A double click on the main window's background, away from any control, goes to AlDobleClic
      // and does not capture the mouse.
      if (f == FPrincipal && e.button.clicks == 2 && !f->ControlEn(e.button.x, e.button.y)) {
        FCapturaRaton = nullptr;
        f->AlDobleClic();
        return;
      }
      FCapturaRaton = f;
      f->RatonAbajo(e.button.button, e.button.x, e.button.y);
      break;
    }
    case SDL_MOUSEMOTION: {
      TForma* f = FCapturaRaton ? FCapturaRaton : FormaEn(e.motion.x, e.motion.y);
      if (!f) return;
      f->RatonMovido(e.motion.x, e.motion.y);
      // The hand or arrow cursor follows the control under the pointer only in arrow mode. Both
      // cursors are created once, on first need.
      if (FVideo && FPuntero == TPuntero::Flecha) {
        TControl* c = f->ControlEn(e.motion.x, e.motion.y);
        bool mano = c && c->CursorMano && c->Enabled;
        if (!FCursorMano) FCursorMano = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
        if (!FCursorFlecha) FCursorFlecha = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        SDL_Cursor* cursor = mano ? FCursorMano : FCursorFlecha;
        if (cursor && SDL_GetCursor() != cursor) SDL_SetCursor(cursor);
      }
      break;
    }
    case SDL_MOUSEBUTTONUP: {
      // The release goes only to the window that captured the mouse, wherever the pointer is now;
      // without a capture it is dropped.
      TForma* f = FCapturaRaton;
      FCapturaRaton = nullptr;
      if (f) f->RatonArriba(e.button.button, e.button.x, e.button.y);
      break;
    }
    default: break;
  }
}

void TAplicacion::Despachar(const SDL_Event& e) {
  // The filter may take any event before the windows see it.
  if (FiltroEventos && FiltroEventos(e)) return;
  switch (e.type) {
    case SDL_QUIT:
      // Closing goes through the main window's Close so that it can act on it; without a main
      // window the application simply ends.
      if (FPrincipal) FPrincipal->Close();
      else Terminar(0);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        if (FPrincipal) FPrincipal->Close();
        else Terminar(0);
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        if (FPrincipal) FPrincipal->AlActivarAplicacion();
      } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
        if (FPrincipal) FPrincipal->AlRestaurarVentana();
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        FTeclado.SoltarTodo();  // keys released elsewhere never reach us
      } else if (FSuperficie && FSuperficie->Inicializado() &&
                 (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
        FSuperficie->Presentar();
      }
      break;
    case SDL_KEYDOWN: TeclaAbajo(e); break;
    case SDL_KEYUP: FTeclado.Fijar(VkDeTecla(e.key.keysym.sym, e.key.keysym.scancode), false); break;
    case SDL_TEXTINPUT: {
      // Text arrives as UTF-8 and is converted to Windows-1252 bytes, one keystroke each. The
      // active window is looked up again for each byte because a keystroke may change it.
      std::string texto = texto::Utf8ACp1252(e.text.text);
      for (char c : texto) {
        TForma* f = FormaActiva();
        if (!f || FTerminado) break;
        f->TeclaPulsada(c);
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: Raton(e); break;
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED: FMandos.Evento(e); break;
    default: break;
  }
}

void TAplicacion::ProcesarMensajes() {
  if (gSenalCierre) {
    gSenalCierre = 0;
    if (AlSenalCierre) AlSenalCierre();
    else Terminar(0);
  }
  if (FTerminado) return;
  SDL_Event e;
  bool pendientes = false;
  // Every event already queued is handled in this pass, unless one of them ends the application.
  while (SDL_PollEvent(&e)) {
    pendientes = true;
    Despachar(e);
    if (FTerminado) return;
  }
  uint32_t ahora = FReloj.Ahora();
  std::vector<TDXTimer*> copia = FTemporizadores;
  for (TDXTimer* t : copia) {
    // A timer that an earlier timer in this pass removed is skipped.
    if (std::find(FTemporizadores.begin(), FTemporizadores.end(), t) == FTemporizadores.end()) continue;
    // Each timer fires at most once per pass, however late it is.
    if (t->Enabled() && t->Faltan(ahora) <= 0) {
      t->Disparar(ahora);
      // Every reader of the keyboard has seen this tick's short presses.
      FTeclado.OlvidarRetenidas();
      if (FTerminado) return;
      // The clock is read again so that the later timers are judged at the current time.
      ahora = FReloj.Ahora();
    }
  }
  // The picture is shown again when nothing has shown it for a while; while
  // a window runs its own loop, at every frame and after every event, so
  // that what is typed or clicked in it shows at once.
  if (FSuperficie && FSuperficie->Inicializado()) {
    const bool modal = !FModales.empty();
    const int32_t desde = DiferenciaTicks(ahora, FSuperficie->UltimaPresentacion());
    // Example: with no modal window, a picture shown 30 ms ago is left alone and one shown 50 ms
    // ago is shown again. With a modal window open, any event handled in this pass shows it at
    // once.
    if (desde >= (modal ? kFotogramaModal : kRepintadoLibre) || (modal && pendientes)) FSuperficie->Presentar();
  }
}

// Unlike ProcesarMensajes, this fires no timers and always presents the picture.
void TAplicacion::ProcesarPendientes() {
  if (FTerminado) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    Despachar(e);
    if (FTerminado) return;
  }
  if (FSuperficie && FSuperficie->Inicializado()) FSuperficie->Presentar();
}

void TAplicacion::FijarPuntero(TPuntero p) {
  FPuntero = p;
  if (!FVideo) return;
  if (p == TPuntero::Oculto) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  SDL_Cursor** c = &FCursorFlecha;
  SDL_SystemCursor sistema = SDL_SYSTEM_CURSOR_ARROW;
  if (p == TPuntero::Espera) {
    c = &FCursorEspera;
    sistema = SDL_SYSTEM_CURSOR_WAIT;
  } else if (p == TPuntero::Mano) {
    c = &FCursorMano;
    sistema = SDL_SYSTEM_CURSOR_HAND;
  }
  // Each cursor is created once and reused after that. If creation fails, the current cursor
  // stays.
  if (!*c) *c = SDL_CreateSystemCursor(sistema);
  if (*c) SDL_SetCursor(*c);
  SDL_ShowCursor(SDL_ENABLE);
}

void TAplicacion::Esperar() {
  if (FTerminado || gSenalCierre) return;
  uint32_t ahora = FReloj.Ahora();
  // Sleeps at most 10 ms, and less when an enabled timer is due sooner. Example: timers with 3 and
  // 25 ms left give a 3 ms sleep; a timer that is already due gives no sleep.
  int32_t espera = 10;
  for (TDXTimer* t : FTemporizadores)
    if (t->Enabled()) espera = std::min(espera, std::max<int32_t>(0, t->Faltan(ahora)));
  if (espera > 0) FReloj.Esperar(static_cast<uint32_t>(espera));
}

int TAplicacion::Ejecutar() {
  while (!FTerminado) {
    ProcesarMensajes();
    if (!FTerminado) Esperar();
  }
  return FCodigo;
}

int TAplicacion::MostrarModal(TForma& f) {
  // A window that is already modal, or an application that has ended, returns None at once without
  // showing anything.
  if (f.FModal || FTerminado) return mr::None;
  f.FModal = true;
  f.ModalResult = mr::None;
  FModales.push_back(&f);
  f.Show();
  if (AlAbrirModal) AlAbrirModal(f);
  // Runs a nested loop over the same pass until the window sets a result, hides itself or the
  // application ends.
  while (f.ModalResult == mr::None && f.Visible() && !FTerminado) {
    ProcesarMensajes();
    if (f.ModalResult == mr::None && f.Visible() && !FTerminado) Esperar();
  }
  FModales.erase(std::remove(FModales.begin(), FModales.end(), &f), FModales.end());
  f.FModal = false;
  // A window hidden without a result counts as cancelled. After Terminar the result may stay None.
  if (f.ModalResult == mr::None && !FTerminado) f.ModalResult = mr::Cancel;
  if (f.Visible()) f.Hide();
  return f.ModalResult;
}

void TAplicacion::Terminar(int codigo) {
  // The first exit code is kept; later calls only confirm the end.
  if (!FTerminado) FCodigo = codigo;
  FTerminado = true;
}
