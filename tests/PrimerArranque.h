// The options window a first start opens, drawn in this process on a software
// surface: the picture shown before and after a name is typed into it. Tests
// compare it with what the real program shows on a desktop.
#pragma once

#include <cstring>
#include <memory>
#include <string>

#include <SDL.h>

#include "shell/Opciones.h"
#include "tests/Ayudas.h"

namespace pruebas {

struct OpcionesPrimerArranque {
  SDL_Surface* Antes = nullptr;    // the picture shown (game's size), before typing
  SDL_Surface* Despues = nullptr;  // and once the name has been typed
  SDL_Rect Ventana{};              // the options window, in the picture
  SDL_Rect Nombre{};               // its name box, in the picture
  int AnchoImagen = 0;
  ~OpcionesPrimerArranque() {
    if (Antes) SDL_FreeSurface(Antes);
    if (Despues) SDL_FreeSurface(Despues);
  }
};

// `panoramico`: whether the display offers the wide picture (a desktop of at
// least 720 × 480 does).
inline std::unique_ptr<OpcionesPrimerArranque> DibujarOpcionesPrimerArranque(const std::string& nombre,
                                                                              bool panoramico = true) {
  auto r = std::make_unique<OpcionesPrimerArranque>();
  JuegoPrueba j("", TModoSuperficie::Software, panoramico);
  j.ConPerfil = false;
  if (!j.Arrancar()) return r;
  // Steps taken from inside the window's own loop, which keeps the timers running.
  TDXTimer pasos(*j.App);
  pasos.Interval = 16;
  int paso = 0, disparos = 0;
  pasos.OnTimer = [&](uint32_t) {
    // Anything else in front (a message) would stall the steps: give up.
    if (++disparos > 500) j.App->Terminar(1);
    auto* o = dynamic_cast<TF_Opciones*>(j.App->FormaActiva());
    if (!o) return;
    ++paso;
    if (paso == 2) {
      r->Antes = j.Principal->DXDraw.LeerPresentado();
      r->AnchoImagen = j.Principal->DXDraw.Width();
      r->Ventana = SDL_Rect{o->Left, o->Top, o->ClientWidth, o->ClientHeight};
      r->Nombre = SDL_Rect{o->Left + o->e_Nombre->Left, o->Top + o->e_Nombre->Top, o->e_Nombre->Width,
                           o->e_Nombre->Height};
      SDL_Event e{};
      e.type = SDL_TEXTINPUT;
      std::strncpy(e.text.text, nombre.c_str(), sizeof(e.text.text) - 1);
      SDL_PushEvent(&e);
    } else if (paso == 3) {
      r->Despues = j.Principal->DXDraw.LeerPresentado();
      o->ModalResult = mr::Cancel;
    }
  };
  pasos.SetEnabled(true);
  j.Avanzar(1000);  // the first tick opens the window; its loop runs in here
  return r;
}

}  // namespace pruebas
