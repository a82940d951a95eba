// How the game shows pages of its web site: in its own browser window
// (TF_Web, drawn by the browser program frelkin-web) placed over the game's
// picture, or, where that window cannot be shown (no X11 window to place it
// over, the program or WebKitGTK missing, the program failing to start), in
// the desktop's browser, and the player is told so in one line.
//
// One window at a time: opening a page frees the window open before. A page
// that opens a new window replaces this window by a new one. Nothing here
// waits: the game calls Tick every few milliseconds while Activa().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/PaginasWeb.h"
#include "platform/Reloj.h"
#include "web/CanalNavegador.h"
#include "web/VentanaWeb.h"

// What the pages need from the game.
class IEntornoWeb {
public:
  virtual ~IEntornoWeb() = default;
  // The settings and texts of a window about to open.
  virtual TAjustesWeb Ajustes() = 0;
  // Where the game's picture is; none when the window cannot be placed over
  // it (no X11 window: Wayland, or no window at all).
  virtual std::optional<TColocacionWeb> Colocacion() = 0;
  // Starts the browser program; null when it cannot be started.
  virtual std::unique_ptr<ICanalNavegador> LanzarNavegador() = 0;
  // The desktop's browser (http and https addresses only).
  virtual bool AbrirEnSistema(const std::string& direccion) = 0;
  // One line for the player over the game (Windows-1252).
  virtual void Avisar(const std::string& texto) = 0;
  virtual void Sonido(const std::string& nombre) = 0;
  // The mouse pointer over the game: saved and the default one shown while
  // a window is open, restored when it closes.
  virtual void GuardarPuntero() = 0;
  virtual void RestaurarPuntero() = 0;
};

class TPaginasWeb final : public IPaginasWeb {
public:
  // The browser program has this long, on the game's clock, to show its
  // window before the page goes to the desktop's browser instead.
  static constexpr uint32_t kMsArranque = 15000;

  TPaginasWeb(IEntornoWeb& entorno, IReloj& reloj);
  ~TPaginasWeb() override;
  TPaginasWeb(const TPaginasWeb&) = delete;
  TPaginasWeb& operator=(const TPaginasWeb&) = delete;

  void AbrirPaginaWeb(const std::string& direccion, const std::string& datosFormulario = "",
                      bool botonBloqueado = false) override;
  // Reads what the browser program said and runs the window's timer.
  void Tick();
  // The game's window got the focus: the browser window comes back in front
  // (unless it is closing).
  void JuegoActivado();
  // Closes the window open now, if any, without a sound.
  void Cerrar();
  // At the game's end: closes the window and waits (bounded) for the
  // browser programs to end.
  void Terminar();

  // A window is open or starting.
  bool Activa() const { return FVentana != nullptr; }
  // The window open now (null when none).
  TF_Web* Ventana() const { return FVentana.get(); }
  // Its X11 window once the browser program has shown it (0 before).
  unsigned long IdVentana() const { return FIdVentana; }

  // Every message of the browser program, as it is handled (for tests).
  std::function<void(const std::vector<std::string>&)> AlMensaje;

private:
  void Mensaje(const std::vector<std::string>& campos);
  void CerrarVentana(bool sonido);
  void AlSistema(const std::string& direccion);
  void NuevaVentana(const std::string& direccion);
  std::string TextoCon(const std::string& textoCp1252, const std::string& direccionUtf8) const;

  IEntornoWeb& FEntorno;
  IReloj& FReloj;
  std::unique_ptr<ICanalNavegador> FCanal;
  std::unique_ptr<TF_Web> FVentana;
  TGeometriaWeb FGeometria;
  unsigned long FVentanaJuego = 0;
  unsigned long FIdVentana = 0;
  uint32_t FAbierta = 0;
  bool FEnTick = false;
};
