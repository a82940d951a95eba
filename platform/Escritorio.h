// The desktop under the game window.
#pragma once

#include <SDL.h>

namespace escritorio {

// A full-screen window is sized by the window manager. On an X11 desktop
// without one nobody does: the window keeps its size while SDL draws for the
// whole display, and only a corner of the picture shows. There the window is
// moved and sized to cover its display here. True when it had to do so.
bool CubrirPantallaSinGestor(SDL_Window* ventana);

}  // namespace escritorio
