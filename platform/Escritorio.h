// The desktop under the game window.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

namespace escritorio {

// The game window as an X11 window: its id and the name of the X display it
// is on. None where it is not one (a Wayland window, the dummy driver).
struct TVentanaX11 {
  unsigned long Id = 0;
  std::string Pantalla;
};
std::optional<TVentanaX11> VentanaX11(SDL_Window* ventana);

// A full-screen window is sized by the window manager. On an X11 desktop
// without one nobody does: the window keeps its size while SDL draws for the
// whole display, and only a corner of the picture shows. There the window is
// moved and sized to cover its display here. True when it had to do so.
bool CubrirPantallaSinGestor(SDL_Window* ventana);

}  // namespace escritorio
