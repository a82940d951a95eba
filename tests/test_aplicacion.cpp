// The application loop on a manual clock: timers, nested modal loops and the
// ways the program is asked to close.
#include "platform/Aplicacion.h"

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include "platform/Controles.h"

namespace {

// Counts each hook the application calls, so the tests can check how often it asked to close,
// closed, passed on a double click or reported activation. DejarCerrar is the answer given to a
// close request: false keeps the window open and unclosed.
class VentanaPrincipal : public TForma {
public:
  using TForma::TForma;
  bool AlPedirCierre() override {
    ++Peticiones;
    return DejarCerrar;
  }
  void AlCerrar() override { ++Cierres; }
  void AlDobleClic() override { ++DoblesClics; }
  void AlActivarAplicacion() override { ++Activaciones; }
  int Peticiones = 0, Cierres = 0, DoblesClics = 0, Activaciones = 0;
  bool DejarCerrar = true;
};

class Aplicacion : public ::testing::Test {
protected:
  // Drops events left in SDL's queue by an earlier test, so each test's loop sees only the events
  // it pushed itself.
  void SetUp() override { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }

  // Moves the clock on, then one pass of the loop.
  void Avanzar(uint32_t ms) {
    // The clock moves first, so any timer that falls due by the new time fires in this same pass.
    Reloj.Avanzar(ms);
    App.ProcesarMensajes();
  }
  void EventoVentana(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    SDL_PushEvent(&e);
  }
  void Tecla(int codigo, bool abajo) {
    SDL_Event e{};
    e.type = abajo ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = abajo ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = TeclaDeVk(codigo);
    SDL_PushEvent(&e);
  }

  // Reloj is declared before App because App takes it at construction and members are built in
  // declaration order. The manual clock starts at 5000 ms.
  TRelojManual Reloj{5000};
  TAplicacion App{Reloj};
};

TEST_F(Aplicacion, ElTemporizadorDisparaASuIntervalo) {
  TDXTimer t(App), lento(App);
  t.Interval = 15;
  lento.Interval = 30;
  std::vector<uint32_t> lags, lagsLento;
  t.OnTimer = [&](uint32_t lag) { lags.push_back(lag); };
  lento.OnTimer = [&](uint32_t lag) { lagsLento.push_back(lag); };
  t.SetEnabled(true);
  lento.SetEnabled(true);

  struct Paso {
    uint32_t avance;
    std::vector<uint32_t> lags;  // all so far
  };
  // Each lag is the time since that timer last fired, and a late timer fires once with the whole
  // lag instead of catching up. For example, at 30 ms t has fired at 15 and 30; the next 40 ms
  // step gives t one call of 40, not two. lento fires at 30, at 70 (lag 40) and at 285 (lag 215).
  const Paso pasos[] = {
      {0, {}},           {10, {}},              {4, {}},                {1, {15}},
      {14, {15}},        {1, {15, 15}},         {40, {15, 15, 40}},     {15, {15, 15, 40, 15}},
      {200, {15, 15, 40, 15, 200}},
  };
  uint32_t total = 0;
  for (const auto& p : pasos) {
    Avanzar(p.avance);
    total += p.avance;
    EXPECT_EQ(lags, p.lags) << "after " << total << " ms";
  }
  EXPECT_EQ(lagsLento, (std::vector<uint32_t>{30, 40, 215}));
}

TEST_F(Aplicacion, DesactivadoNoDisparaYActivarloEmpiezaDeNuevo) {
  TDXTimer t(App);
  t.Interval = 10;
  std::vector<uint32_t> lags;
  t.OnTimer = [&](uint32_t lag) { lags.push_back(lag); };
  for (int i = 0; i < 5; ++i) Avanzar(50);
  EXPECT_TRUE(lags.empty());

  // Five milliseconds run, then it is switched off, so the 100 ms that follow give no call.
  t.SetEnabled(true);
  Avanzar(5);
  t.SetEnabled(false);
  Avanzar(100);
  EXPECT_TRUE(lags.empty());

  t.SetEnabled(true);  // counts from now, not from the first start
  Avanzar(9);
  EXPECT_TRUE(lags.empty());
  Avanzar(1);
  EXPECT_EQ(lags, (std::vector<uint32_t>{10}));

  Avanzar(5);
  // Enabling a running timer keeps its count. Five ms before plus five after make one full
  // interval, so it fires with lag 10.
  t.SetEnabled(true);  // already running: no restart
  Avanzar(5);
  EXPECT_EQ(lags, (std::vector<uint32_t>{10, 10}));

  // Switched off from its own handler: no further calls.
  t.OnTimer = [&](uint32_t lag) {
    lags.push_back(lag);
    t.SetEnabled(false);
  };
  // The first pass fires and switches the timer off from inside the handler. The second pass gets
  // no call, which leaves three lags.
  Avanzar(10);
  Avanzar(10);
  EXPECT_EQ(lags.size(), 3u);
}

TEST_F(Aplicacion, PendientesSinTemporizadores) {
  VentanaPrincipal p(App, "principal");
  App.FijarPrincipal(&p);
  p.Show();
  TDXTimer t(App);
  t.Interval = 10;
  int disparos = 0;
  t.OnTimer = [&](uint32_t) { ++disparos; };
  t.SetEnabled(true);
  Reloj.Avanzar(50);
  EventoVentana(SDL_WINDOWEVENT_FOCUS_GAINED);
  // ProcesarPendientes handles the queued focus event but runs no timers, even though 50 ms are
  // due.
  App.ProcesarPendientes();
  EXPECT_EQ(p.Activaciones, 1);
  EXPECT_EQ(disparos, 0);
  // The next full pass fires once for the whole 50 ms, not five times.
  App.ProcesarMensajes();
  EXPECT_EQ(disparos, 1);
}

// A modal window's loop keeps the timer, and with it the game, running.
TEST_F(Aplicacion, ElModalSigueDandoTicks) {
  TDXTimer t(App);
  t.Interval = 15;
  t.SetEnabled(true);
  TForma m(App, "mensaje");
  struct Caso {
    const char* que;
    int resultado;  // what the timer sets at tick 5 (None: it closes the window)
    int esperado;
  };
  // Closing the modal window makes ShowModal return mr::Cancel. Setting ModalResult ends the loop
  // with that value.
  const Caso casos[] = {{"closed", mr::None, mr::Cancel}, {"answered", mr::Yes, mr::Yes}};
  for (const auto& c : casos) {
    int ticks = 0;
    uint32_t suma = 0;
    std::vector<int> profundidades;
    t.OnTimer = [&](uint32_t lag) {
      ++ticks;
      suma += lag;
      profundidades.push_back(App.ProfundidadModal());
      if (ticks == 5) {
        if (c.resultado == mr::None) m.Close();
        else m.ModalResult = c.resultado;
      }
    };
    const uint32_t inicio = Reloj.Ahora();
    EXPECT_EQ(m.ShowModal(), c.esperado) << c.que;
    EXPECT_EQ(ticks, 5) << c.que;
    // The modal loop moves the clock on by itself. Its lags add up to exactly the time that
    // passed, and every tick ran at modal depth 1.
    EXPECT_EQ(suma, Reloj.Ahora() - inicio) << c.que;
    EXPECT_EQ(profundidades, std::vector<int>(5, 1)) << c.que;
    EXPECT_FALSE(m.Visible()) << c.que;
    EXPECT_FALSE(m.Modal()) << c.que;
    EXPECT_EQ(App.ProfundidadModal(), 0) << c.que;
  }
}

TEST_F(Aplicacion, TerminarDeshaceLosModalesAnidados) {
  TDXTimer t(App);
  t.Interval = 10;
  t.SetEnabled(true);
  TForma m1(App, "uno"), m2(App, "dos");
  int ticks = 0;
  bool vuelta1 = false, vuelta2 = false;
  // Tick 1 opens m1, and tick 2 runs inside m1's loop and opens m2. Tick 3 does nothing; tick 4
  // runs at depth 2 and terminates with code 3, which unwinds both loops so each ShowModal call
  // returns.
  t.OnTimer = [&](uint32_t) {
    switch (++ticks) {
      case 1:
        m1.ShowModal();
        vuelta1 = true;
        break;
      case 2:
        EXPECT_EQ(App.ProfundidadModal(), 1);
        m2.ShowModal();
        vuelta2 = true;
        break;
      case 4:
        EXPECT_EQ(App.ProfundidadModal(), 2);
        App.Terminar(3);
        break;
      default: break;
    }
  };
  EXPECT_EQ(App.Ejecutar(), 3);
  EXPECT_TRUE(vuelta1);
  EXPECT_TRUE(vuelta2);
  // No tick runs after Terminar, even while the two nested loops unwind.
  EXPECT_EQ(ticks, 4);
  EXPECT_TRUE(App.Terminado());
  EXPECT_EQ(App.ProfundidadModal(), 0);
  EXPECT_FALSE(m1.Visible());
  EXPECT_FALSE(m2.Visible());

  // Once terminated no window goes modal, and no timer fires.
  EXPECT_EQ(m1.ShowModal(), mr::None);
  Avanzar(100);
  EXPECT_EQ(ticks, 4);
}

TEST_F(Aplicacion, CerrarLaVentanaCierraLaPrincipal) {
  VentanaPrincipal p(App, "principal");
  App.FijarPrincipal(&p);
  p.Show();
  p.DejarCerrar = false;
  // The close event asks the main window through AlPedirCierre. While it refuses, AlCerrar is not
  // called and the window stays visible.
  EventoVentana(SDL_WINDOWEVENT_CLOSE);
  App.ProcesarMensajes();
  EXPECT_EQ(p.Peticiones, 1);
  EXPECT_EQ(p.Cierres, 0);
  EXPECT_TRUE(p.Visible());

  p.DejarCerrar = true;
  EventoVentana(SDL_WINDOWEVENT_CLOSE);
  App.ProcesarMensajes();
  EXPECT_EQ(p.Peticiones, 2);
  EXPECT_EQ(p.Cierres, 1);
  EXPECT_FALSE(p.Visible());

  // SDL_QUIT also asks the main window, but it does not end the application by itself.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  App.ProcesarMensajes();
  EXPECT_EQ(p.Peticiones, 3);
  EXPECT_FALSE(App.Terminado());  // closing the program is the main window's business
}

// With no main window set, a close event ends the application directly.
TEST_F(Aplicacion, CerrarSinVentanaPrincipalTermina) {
  EventoVentana(SDL_WINDOWEVENT_CLOSE);
  App.ProcesarMensajes();
  EXPECT_TRUE(App.Terminado());
}

TEST_F(Aplicacion, TecladoYDobleClic) {
  VentanaPrincipal p(App, "principal");
  p.ClientWidth = 640;
  p.ClientHeight = 480;
  auto* boton = p.Crear<TSpeedButton>("boton");
  boton->Width = 50;
  boton->Height = 50;
  App.FijarPrincipal(&p);
  p.Show();

  // Keys pressed in one pass read as held until the next pass.
  Tecla(vk::Left, true);
  Tecla('X', true);
  App.ProcesarMensajes();
  EXPECT_TRUE(App.Teclado().Pulsada(vk::Left));
  EXPECT_TRUE(App.Teclado().Pulsada('X'));
  Tecla(vk::Left, false);
  App.ProcesarMensajes();
  // A release before any tick read the key still counts it as pressed once;
  // after a tick it is up.
  EXPECT_TRUE(App.Teclado().Pulsada(vk::Left));
  // A key released before anything read it stays pressed until OlvidarRetenidas runs. 'X' was
  // never released, so it is still down.
  App.Teclado().OlvidarRetenidas();
  EXPECT_FALSE(App.Teclado().Pulsada(vk::Left));
  EXPECT_TRUE(App.Teclado().Pulsada('X'));
  EventoVentana(SDL_WINDOWEVENT_FOCUS_LOST);  // keys released elsewhere never arrive
  App.ProcesarMensajes();
  EXPECT_FALSE(App.Teclado().Pulsada('X'));

  TDXInput entrada(App.Teclado(), App.Mandos());
  entrada.AsignacionesPorDefecto();
  // AsignacionesPorDefecto maps the space bar to isButton1.
  Tecla(vk::Space, true);
  App.ProcesarMensajes();
  entrada.Update();
  EXPECT_TRUE(entrada.States[isButton1]);

  auto dobleClic = [&](int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.clicks = 2;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    App.ProcesarMensajes();
  };
  dobleClic(300, 300);
  EXPECT_EQ(p.DoblesClics, 1);
  // The test expects (10,10) to fall on the 50 × 50 button, so the window's double-click hook is
  // not called.
  dobleClic(10, 10);  // on a control: not the window's
  EXPECT_EQ(p.DoblesClics, 1);
}

// SIGTERM and SIGINT ask the loop to close the program; the handler itself
// only leaves a flag.
class Senales : public Aplicacion {
protected:
  void SetUp() override {
    Aplicacion::SetUp();
    // Passing a null new action only reads the current handler. This keeps the handlers to restore
    // in TearDown, so later tests get the previous signal behaviour back.
    sigaction(SIGTERM, nullptr, &FTerm);
    sigaction(SIGINT, nullptr, &FInt);
    TAplicacion::InstalarSenales();
  }
  void TearDown() override {
    sigaction(SIGTERM, &FTerm, nullptr);
    sigaction(SIGINT, &FInt, nullptr);
  }
  struct sigaction FTerm {}, FInt {};
};

TEST_F(Senales, LaSiguientePasadaAvisa) {
  int avisos = 0;
  App.AlSenalCierre = [&] { ++avisos; };
  raise(SIGTERM);
  // raise runs the handler at once, but the handler only sets a flag. The notice waits for the
  // next pass, and each signal gives exactly one notice.
  EXPECT_EQ(avisos, 0);
  App.ProcesarMensajes();
  EXPECT_EQ(avisos, 1);
  App.ProcesarMensajes();
  EXPECT_EQ(avisos, 1);
  raise(SIGINT);
  App.ProcesarMensajes();
  EXPECT_EQ(avisos, 2);
  EXPECT_FALSE(App.Terminado());

  App.AlSenalCierre = nullptr;
  raise(SIGTERM);
  // With no AlSenalCierre set, the pass that sees the signal ends the application itself.
  App.ProcesarMensajes();
  EXPECT_TRUE(App.Terminado());
}

TEST_F(Senales, DeshaceElModal) {
  TForma m(App, "mensaje");
  App.AlSenalCierre = [&] { App.Terminar(0); };
  // The signal arrives as m goes modal. The modal loop's own pass calls AlSenalCierre, whose
  // Terminar unwinds the loop, so ShowModal returns and m is hidden.
  App.AlAbrirModal = [](TForma&) { raise(SIGTERM); };
  m.ShowModal();
  EXPECT_TRUE(App.Terminado());
  EXPECT_FALSE(m.Visible());
}

}  // namespace
