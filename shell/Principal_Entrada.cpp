// Hot keys, typed keys and the controller's hot-key buttons.
#include "platform/Conversion.h"
#include "shell/Mensaje.h"
#include "shell/Principal.h"
#include "sound/VRXSonido.h"

namespace {

constexpr size_t kMaxTeclasEscritas = 1000;

}  // namespace

bool TF_Principal::AlTeclaAbajo(int codigo, uint16_t shift) {
  FormKeyDown(codigo, shift);
  return false;  // the focused control (the chat box) still gets the key
}

bool TF_Principal::AlTeclaPulsada(char c) {
  FormKeyPress(c);
  return App.Terminado();
}

void TF_Principal::FormKeyDown(int key, uint16_t shift) {
  if (Minimizado || FinalEnCurso) return;
  // (F1..F8 queue players here once there are players.)
  if ((shift & mod::Alt) && key == vk::Return) AplicarPantalla(!DXDraw.PantallaCompleta());
  if (key == Teclas.VerFrames && !e_chat->Visible) MostrarOSD = !MostrarOSD;
  // The pause stops the timer: nothing moves or draws, and the stage clock
  // resumes where it stopped.
  if (key == Teclas.Pause && Pantalla == pnJuego && !JuegoOnline && !e_chat->Visible) {
    uint32_t ahora = App.Reloj().Ahora();
    if (DXTimer.Enabled()) {
      DXTimer.SetEnabled(false);
      InicioPausa = ahora;
      if (Sonido) {
        Sonido->PausarMusica();
        Sonido->ReproducirSonido("Pause", 0);
      }
    } else {
      InicioTiempo += ahora - InicioPausa;
      if (Sonido) Sonido->ReanudarMusica();
      DXTimer.SetEnabled(true);
    }
  }
  // (Snapshots, chat, the focus player and the help list join here with the
  // on-screen display and the chat.)
}

void TF_Principal::FormKeyPress(char key) {
  if (Minimizado || FinalEnCurso) return;
  if (Pantalla == pnCreditos) {
    CerrarSinPreguntar(0);
    return;
  }
  if (key == 13) {
    // (Cheat words are checked here.)
    TeclasEscritas.clear();
  } else if (TeclasEscritas.size() < kMaxTeclasEscritas) {
    TeclasEscritas += key;
  }
  if (static_cast<unsigned char>(key) == Teclas.Salir) {
    if (Pantalla == pnMenu) {
      Pantalla = pnCreditos;
    } else if (Pantalla == pnJuego) {
      if (e_chat->Visible) {
        e_chat->SetText("");
        e_chat->Visible = false;
        FijarFoco(nullptr);
      } else if (Servidor) {
        ElegirFase();
      } else {
        SalirAlMenu();
      }
    }
  }
}

void TF_Principal::LeerMandos(int paso) {
  const std::pair<int, int> acciones[] = {
      {Botones.Ayuda, Teclas.Ayuda},         {Botones.Chat, Teclas.Chat},
      {Botones.VChat, Teclas.VChat},         {Botones.Pause, Teclas.Pause},
      {Botones.Captura, Teclas.Captura},     {Botones.JugadorAnterior, Teclas.JugadorAnterior},
      {Botones.JugadorSiguiente, Teclas.JugadorSiguiente}, {Botones.Salir, Teclas.Salir}};
  for (const auto& [boton, tecla] : acciones) {
    if (boton == 0) continue;
    TEstadoEntrada e = EstadoBoton(boton);
    if (DXInput.EstadosMando[e] && !EstadosPrevios[e]) FormKeyDown(tecla, 0);
    if (App.Terminado()) return;
  }

  // In the full-screen menu the controller moves the pointer and clicks,
  // inside the game window only.
  SDL_Window* ventana = DXDraw.Ventana();
  if (DXDraw.PantallaCompleta() && Pantalla == pnMenu && ventana) {
    const TEstados& m = DXInput.EstadosMando;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    auto boton = [&](TEstadoEntrada e, Uint8 raton) {
      bool ahora = m[e], antes = EstadosPrevios[e];
      if (ahora == antes) return;
      SDL_Event ev{};
      ev.type = ahora ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      ev.button.windowID = SDL_GetWindowID(ventana);
      ev.button.button = raton;
      ev.button.state = ahora ? SDL_PRESSED : SDL_RELEASED;
      ev.button.clicks = 1;
      ev.button.x = x;
      ev.button.y = y;
      SDL_PushEvent(&ev);
    };
    boton(isButton1, SDL_BUTTON_LEFT);
    boton(isButton2, SDL_BUTTON_RIGHT);
    int d = Redondear(VelocidadPuntero);
    int nx = x, ny = y;
    if (m[isDown]) ny += d;
    if (m[isUp]) ny -= d;
    if (m[isLeft]) nx -= d;
    if (m[isRight]) nx += d;
    if (nx != x || ny != y) SDL_WarpMouseInWindow(ventana, nx, ny);
  }
  if (DXInput.EstadosMando.any()) {
    if (VelocidadPuntero < 15) VelocidadPuntero += paso * 0.018;
  } else {
    VelocidadPuntero = 0;
  }
}
