// The application: SDL start and stop, the message loop that dispatches window
// events to the windows drawn over the game, the timers, nested modal loops
// and the quit request (window close, SIGTERM, SIGINT).
//
// A modal window runs its own loop that keeps calling ProcesarMensajes, so the
// timers (and with them the game's tick) keep running underneath it. Code
// called from a tick may therefore see further ticks before it returns. A
// quit request unwinds every nested loop: ShowModal returns once Terminado().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/Entrada.h"
#include "platform/Fuentes.h"
#include "platform/Reloj.h"

class TDXDraw;
class TForma;
class TAplicacion;

// The timer: every Interval milliseconds (measured on the application's clock)
// it calls OnTimer with the time since its previous call (LagCount).
class TDXTimer {
public:
  explicit TDXTimer(TAplicacion& app);
  ~TDXTimer();
  TDXTimer(const TDXTimer&) = delete;
  TDXTimer& operator=(const TDXTimer&) = delete;

  int Interval = 30;
  bool Enabled() const { return FActivo; }
  // Enabling starts counting from now.
  void SetEnabled(bool activo);
  std::function<void(uint32_t lagCount)> OnTimer;

  // For the loop.
  int32_t Faltan(uint32_t ahora) const;  // ms until due (<= 0: due)
  void Disparar(uint32_t ahora);

private:
  TAplicacion& FApp;
  bool FActivo = false;
  uint32_t FAnterior = 0;
};

class TAplicacion {
public:
  // Starts SDL (video, events, timer, joysticks and game controllers; audio is
  // the sound manager's). In tests the video driver is SDL's dummy one.
  explicit TAplicacion(IReloj& reloj);
  ~TAplicacion();
  TAplicacion(const TAplicacion&) = delete;
  TAplicacion& operator=(const TAplicacion&) = delete;

  bool VideoDisponible() const { return FVideo; }
  // A display a person can see. Without a graphical session SDL falls back to
  // drawing off screen, and the game would run where nobody sees it; a driver
  // without a display counts only when it was asked for by name
  // (SDL_VIDEODRIVER=dummy for tests and headless runs).
  bool PantallaVisible() const;
  IReloj& Reloj() { return FReloj; }
  TTeclado& Teclado() { return FTeclado; }
  TMandos& Mandos() { return FMandos; }
  TFuentesTTF& Fuentes() { return FFuentes; }

  // The surface the windows are drawn on, and the main window (which gets
  // the close request, double clicks and activation).
  void FijarSuperficie(TDXDraw* s);
  TDXDraw* Superficie() const { return FSuperficie; }
  void FijarPrincipal(TForma* f) { FPrincipal = f; }
  TForma* Principal() const { return FPrincipal; }

  // Windows drawn over the game, in z order (last = in front). The mouse goes
  // to the topmost visible window under it, and keeps going to the window a
  // button went down on until it comes up. While a modal window is open only
  // it and the windows in front of it answer; a press that began on a window
  // under it ends there without a click.
  void RegistrarForma(TForma* f);
  void QuitarForma(TForma* f);
  void AlFrente(TForma* f);
  const std::vector<TForma*>& Formas() const { return FFormas; }
  TForma* FormaActiva() const;          // the innermost modal window, else the main one
  void PintarFormas(TDXDraw& s);

  void RegistrarTemporizador(TDXTimer* t);
  void QuitarTemporizador(TDXTimer* t);

  // One pass that never blocks: pending events, due timers, and showing the
  // last frame again when nothing has been shown for a while. This is what a
  // modal window's loop runs.
  void ProcesarMensajes();
  // "Let pending messages run": the pending events only (no timer runs) and
  // the windows shown again, so that a note is painted before a long step.
  void ProcesarPendientes();
  // Waits until the next timer is due or an event arrives (at most 10 ms).
  void Esperar();
  // Runs the loop until Terminar.
  int Ejecutar();
  // Nested loop of a modal window.
  int MostrarModal(TForma& f);
  int ProfundidadModal() const { return static_cast<int>(FModales.size()); }

  void Terminar(int codigo = 0);
  bool Terminado() const { return FTerminado; }
  int CodigoSalida() const { return FCodigo; }

  // The pointer over the game: hidden, the arrow, or the hourglass.
  enum class TPuntero { Oculto, Flecha, Espera, Mano };
  TPuntero Puntero() const { return FPuntero; }
  void FijarPuntero(TPuntero p);

  // Handles SIGTERM and SIGINT: the next ProcesarMensajes calls AlSenalCierre
  // (which closes the program without asking).
  static void InstalarSenales();
  std::function<void()> AlSenalCierre;
  // Called for every SDL event before it is dispatched (tests and the
  // options window's key capture use it); returning true swallows it.
  std::function<bool(const SDL_Event&)> FiltroEventos;
  // Called when a modal window has just opened (tests answer windows with it).
  std::function<void(TForma&)> AlAbrirModal;

  // Text typed since the windows asked for it is delivered as key presses
  // (Windows-1252 characters).
  void Despachar(const SDL_Event& e);

private:
  void TeclaAbajo(const SDL_Event& e);
  void Raton(const SDL_Event& e);
  TForma* FormaEn(int x, int y) const;
  size_t PrimeraQueResponde() const;
  bool Responde(const TForma* f) const;

  IReloj& FReloj;
  TTeclado FTeclado;
  TMandos FMandos;
  TFuentesTTF FFuentes;
  TDXDraw* FSuperficie = nullptr;
  TForma* FPrincipal = nullptr;
  std::vector<TForma*> FFormas;
  std::vector<TForma*> FModales;
  std::vector<TDXTimer*> FTemporizadores;
  TForma* FCapturaRaton = nullptr;
  bool FTerminado = false;
  int FCodigo = 0;
  bool FVideo = false;
  SDL_Cursor* FCursorMano = nullptr;
  SDL_Cursor* FCursorEspera = nullptr;
  TPuntero FPuntero = TPuntero::Flecha;
  SDL_Cursor* FCursorFlecha = nullptr;
};
