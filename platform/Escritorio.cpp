/*
 * Reaches the X11 window behind an SDL window through SDL_GetWindowWMInfo. One function reports
 * its id and display name; the other sizes it to its display when no window manager holds the
 * screen. Without the X11 video driver, both give their empty answer.
 */
#include "platform/Escritorio.h"

#include <SDL_syswm.h>

#include <string>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace escritorio {

std::optional<TVentanaX11> VentanaX11(SDL_Window* ventana) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!ventana) return std::nullopt;
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo needs the caller's SDL version filled in first.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(ventana, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
    return std::nullopt;
  TVentanaX11 v;
  v.Id = info.info.x11.window;
  const char* nombre = DisplayString(info.info.x11.display);
  v.Pantalla = nombre ? nombre : "";
  return v;
#else
  (void)ventana;
  return std::nullopt;
#endif
}

bool CubrirPantallaSinGestor(SDL_Window* ventana) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!ventana) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(ventana, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* pantalla = info.info.x11.display;
  if (!pantalla) return false;
  // A window manager owns the selection "WM_S<screen>" of its screen.
  const std::string seleccion = "WM_S" + std::to_string(DefaultScreen(pantalla));
  const Atom atomo = XInternAtom(pantalla, seleccion.c_str(), False);
  // An owner of that selection means a window manager runs, and it does the sizing itself.
  if (atomo != None && XGetSelectionOwner(pantalla, atomo) != None) return false;
  SDL_Rect r;
  int indice = SDL_GetWindowDisplayIndex(ventana);
  // A negative display index falls back to display 0.
  if (SDL_GetDisplayBounds(indice < 0 ? 0 : indice, &r) != 0 || r.w <= 0 || r.h <= 0) return false;
  XMoveResizeWindow(pantalla, info.info.x11.window, r.x, r.y, static_cast<unsigned>(r.w), static_cast<unsigned>(r.h));
  XRaiseWindow(pantalla, info.info.x11.window);
  // Sends the requests now rather than waiting for the next flush.
  XFlush(pantalla);
  return true;
#else
  (void)ventana;
  return false;
#endif
}

}  // namespace escritorio
