// Hot keys, typed keys and the controller's hot-key buttons.
#include "platform/Conversion.h"
#include "online/VRXChat.h"
#include "online/VRXOnline.h"
#include "actors/Jugador.h"
#include "platform/Texto.h"
#include "shell/Mensaje.h"
#include "shell/Principal.h"
#include "shell/Sesion.h"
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
  if (Pantalla == pnJuego && key >= vk::F1 && key < vk::F1 + 8) {
    const size_t i = static_cast<size_t>(key - vk::F1 + 1);
    if (!JugadorEnHueco[i]) {
      PerfilPendiente[i] = SiguientePerfilLibre(PerfilPendiente[i]);
      EsperaEntrada[i] = 2600;
    }
  }
  if ((shift & mod::Alt) && key == vk::Return) AplicarPantalla(!DXDraw.PantallaCompleta());
  if (key == Teclas.VerFrames && !e_chat->Visible) MostrarOSD = !MostrarOSD;
  if (key == Teclas.Captura && !e_chat->Visible) CapturarPantalla();
  // The pause stops the timer: nothing moves or draws, and the stage clock
  // resumes where it stopped. Its caption goes over the last frame at once.
  if (key == Teclas.Pause && Pantalla == pnJuego && !JuegoOnline && !e_chat->Visible) AlternarPausa();
  // The chat edit box: the arrows scroll the chat while it is shown; the
  // chat key shows and hides it (the first time with a hint).
  if (e_chat->Visible && VRXChat) {
    if (key == vk::Up) VRXChat->SubirLinea();
    if (key == vk::Down) VRXChat->BajarLinea();
  }
  if (key == Teclas.Chat && Pantalla == pnJuego) {
    e_chat->Visible = !e_chat->Visible;
    if (e_chat->Visible) {
      FijarFoco(e_chat);
      if (AvisoChatPendiente) {
        AvisoChatPendiente = false;
        AnadirLineaChat("CPU", Msg("m194"));
      }
    } else {
      FijarFoco(nullptr);
    }
  }
  if (key == Teclas.JugadorSiguiente && !e_chat->Visible) CambiarJugadorEnfocado(true);
  if (key == Teclas.JugadorAnterior && !e_chat->Visible) CambiarJugadorEnfocado(false);
  if (key == Teclas.Ayuda && !e_chat->Visible) MostrarAyuda();
  if (key == Teclas.VChat && !e_chat->Visible) {
    if (VerChat) {
      if (VRXChat) VRXChat->OcultarLineas();
      AnadirLineaChat("CPU", Msg("m40"));
      VerChat = false;
    } else {
      AnadirLineaChat("CPU", Msg("m41"));
      VerChat = true;
    }
    if (VRXChat) VRXChat->FVerTodo = VerChat;
  }
}

// The pause stops the game timer: nothing moves or draws, and the stage clock
// resumes where it stopped. Its caption goes over the last frame at once.
void TF_Principal::AlternarPausa() {
  const uint32_t ahora = App.Reloj().Ahora();
  if (!Pausado) {
    DXTimer.SetEnabled(false);
    InicioPausa = ahora;
    Pausado = true;
    if (Sonido) {
      Sonido->PausarMusica();
      Sonido->ReproducirSonido("Pause", 0);
    }
    DibujarPausa(true);
    EstadosPrevios = DXInput.States;
    TimerPausa.SetEnabled(true);
  } else {
    TimerPausa.SetEnabled(false);
    InicioTiempo += ahora - InicioPausa;
    Pausado = false;
    if (Sonido) Sonido->ReanudarMusica();
    DXTimer.SetEnabled(true);
  }
}

// While paused only the controller's pause button is read, so a player on a
// controller can go on too.
void TF_Principal::TimerPausaTimer() {
  if (!Pausado || Botones.Pause == 0) return;
  const TEstadoEntrada e = EstadoBoton(Botones.Pause);
  EstadosPrevios = DXInput.States;
  DXInput.Update();
  if (DXInput.EstadosMando[e] && !EstadosPrevios[e]) AlternarPausa();
}

void TF_Principal::ChatTeclaPulsada(char& c) {
  if (c != 13) return;
  c = 0;
  const std::string texto = e_chat->Text;
  e_chat->SetText("");
  const std::string recortado = texto::Recortar(texto);
  if (recortado.empty() || recortado == "\n") return;
  // The focus player speaks when it is ours, else our last player to join.
  int numero = 0;
  if (JugadorEnfocado && JugadorEnfocado->FLocal) {
    numero = JugadorEnfocado->FNumero;
  } else {
    for (TJugador* j : ListaJugadores)
      if (j->FLocal) numero = j->FNumero;
  }
  if (Sesion && JuegoOnline) Sesion->EnviarChat(numero, texto);
  else AnadirLineaChat(numero > 0 && JugadorEnHueco[static_cast<size_t>(numero)] ? JugadorEnHueco[static_cast<size_t>(numero)]->FNombre : "???", texto);
  e_chat->Visible = false;
  FijarFoco(nullptr);
}

void TF_Principal::FormKeyPress(char key) {
  if (Minimizado || FinalEnCurso) return;
  if (Pantalla == pnCreditos) {
    CerrarSinPreguntar(0);
    return;
  }
  if (key == 13) {
    ComprobarTrucos();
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
      } else if (Servidor || (JuegoOnline && Online && Online->FMaster != 0 &&
                               Online->FMaster == Online->EquipoLocal().FId)) {
        ElegirFase();
      } else if (JuegoOnline && Sesion) {
        Sesion->TerminarPartidaOnline(true);
      } else {
        SalirAlMenu();
      }
    } else if (JuegoOnline && Sesion) {
      Sesion->TerminarPartidaOnline(false);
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
