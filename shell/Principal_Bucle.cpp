// The tick and the screens.
#include <algorithm>

#include "actors/Jugador.h"
#include "online/MensajesJuego.h"
#include "online/VRXOnline.h"
#include "platform/Conversion.h"
#include "platform/Texto.h"
#include "shell/ElegirMapa.h"
#include "shell/Mensaje.h"
#include "shell/Opciones.h"
#include "shell/Principal.h"
#include "shell/Sesion.h"
#include "web/VRXActualizacion.h"
#include "skin/VRXSkin.h"
#include "sound/VRXSonido.h"
#include "web/ServiciosWeb.h"

namespace {

// DXTimerTimer clamps the lag it is given to this value; for example, after a 3000 ms stall,
// timers, sprites and online processing advance by 200 ms and not by 3000.
constexpr int kPasoMaximo = 200;  // a long stall moves the game by this much only
constexpr int kRepublicar = 300000;  // ms between refreshes of a listed game

}  // namespace

// Each tick updates the sound and polls the online session, then snapshots the input. It runs the
// tick of the current screen. Only when that tick returns true does it go on to the stage window,
// the empty-stage timer and the online tail.
void TF_Principal::DXTimerTimer(uint32_t lagCount) {
  const int paso = static_cast<int>(std::min<uint32_t>(lagCount, kPasoMaximo));
  if (Sonido) Sonido->Actualizar();
  // TiempoOnline stops growing once it reaches 5000; because each step is at most 200, it ends at
  // most at 5199.
  if (JuegoOnline && TiempoOnline < 5000) TiempoOnline += paso;
  // The poll is skipped while Sesion->Sondeando is already set, so a nested call does not process
  // the connection a second time. The flag is cleared before TerminarSiToca runs.
  if (JuegoOnline && Online && !(Sesion && Sesion->Sondeando)) {
    if (Sesion) Sesion->Sondeando = true;
    Online->Procesar(paso);
    if (Sesion) Sesion->Sondeando = false;
    if (Sesion) Sesion->TerminarSiToca();
  }

  // The previous states are copied before Update, so the stage window can compare this tick's keys
  // with the last tick's keys.
  EstadosPrevios = DXInput.States;
  DXInput.Update();
  LeerMandos(paso);

  bool seguir = false;
  switch (Pantalla) {
    case pnArranque: seguir = TickArranque(); break;
    case pnVolverMenu: seguir = TickVolverMenu(); break;
    case pnMenu: seguir = PantallaMenu(paso); break;
    case pnEmpezar: seguir = TickEmpezar(); break;
    case pnJuego: seguir = TickJuego(paso); break;
    case pnCreditos: seguir = TickCreditos(paso); break;
    case pnActualizando: seguir = PantallaEspera(); break;
  }
  // A false return ends the tick here. For example, a failed display set-up in TickArranque, or a
  // cancelled first options window that leaves for the credits, skips everything below.
  if (!seguir) return;
  // In the game screen, the stage selection window follows the keyboard and
  // the controller, and scrolls its long texts.
  if (Pantalla == pnJuego && VentanaElegirMapa && VentanaElegirMapa->Visible())
    VentanaElegirMapa->ConducirDesdeEntrada(DXInput.States, EstadosPrevios, paso);

  // When a stage is loaded with no players, the time adds up. After more than 10000 ms, for
  // example 51 capped steps of 200, CargarFase(" ") runs. Any player present resets the count.
  if (ListaJugadores.empty() && !FaseActual.empty()) {
    TiempoSinJugadores += paso;
    if (TiempoSinJugadores > 10000) CargarFase(" ");
  } else {
    TiempoSinJugadores = 0;
  }
  // The online tail: this tick's batch goes out and the MASTER role is
  // handed on; the server refreshes its listed game every five minutes, or
  // the list drops it.
  if (JuegoOnline && Online) {
    Online->EnviarLotes(paso);
    if (Sesion) Sesion->Cola(paso);
  }
  // At 30 ms ticks, the refresh comes on the 10001st tick, when the total first exceeds 300000.
  if (JuegoOnline && Servidor) {
    TiempoRepublicar += paso;
    if (TiempoRepublicar > kRepublicar) {
      TiempoRepublicar = 0;
      RepublicarPartida();
    }
  }
}

// The display is applied before anything else. The update check runs with the stage catalogue only
// after at least one profile exists.
bool TF_Principal::TickArranque() {
  bool completa = Configuracion ? Configuracion->ReadBool("Pantalla", "PantallaCompleta", true) : true;
  if (!AplicarPantalla(completa)) return false;
  if (Perfiles.empty()) {
    // The timer is stopped while the modal options window is open, so no tick runs underneath it.
    // It is restarted on both the cancel path and the success path.
    DXTimer.SetEnabled(false);
    int r = AbrirOpciones();
    App.FijarPuntero(TAplicacion::TPuntero::Oculto);
    if (App.Terminado()) return false;
    if (r != mr::Ok) {
      PuedeCerrar = true;
      Pantalla = pnCreditos;
      DXTimer.SetEnabled(true);
      return false;
    }
    ListarPerfiles();
    DXTimer.SetEnabled(true);
  }
  if (Actualizacion) Actualizacion->ComprobarActualizaciones(Catalogo);
  Pantalla = pnVolverMenu;
  return true;
}

// This returns mr::Cancel when the application has ended, before the window opens or while it is
// shown.
int TF_Principal::AbrirOpciones() {
  if (App.Terminado()) return mr::Cancel;
  int resultado = mr::Cancel;
  {
    // The inner scope destroys the options window before the pointer is hidden and the profiles
    // are listed again.
    TF_Opciones opciones(*this);
    if (!App.Terminado()) resultado = opciones.ShowModal();
  }
  // Closing it hides the pointer again. Profiles may have been created,
  // renamed or deleted, even when it was cancelled.
  App.FijarPuntero(TAplicacion::TPuntero::Oculto);
  if (!App.Terminado()) ListarPerfiles();
  return resultado;
}

bool TF_Principal::TickVolverMenu() {
  TodosObjetos = false;
  PecesRegalados = false;
  if (Sonido) Sonido->DetenerMusica(1500);
  for (TJugador* j : ListaJugadores) j->Dead();
  ListaJugadores.clear();
  JugadorEnfocado = nullptr;
  JugadorPrincipal = 0;
  // Only slots 1 to 8 are reset; slot 0 is left as it is. Each waiting time goes back to 3000.
  for (int i = 1; i <= 8; ++i) {
    PerfilPendiente[static_cast<size_t>(i)].clear();
    EsperaEntrada[static_cast<size_t>(i)] = 3000;
  }
  IndiceFase = -1;
  e_chat->Visible = false;
  FijarFoco(nullptr);
  LineasChat.clear();
  DescargarFase();
  DXSpriteEngine.Dead();
  CerrarEspera();
  if (SkinMenu) SkinMenu->ReiniciarReloj();
  App.FijarPuntero(TAplicacion::TPuntero::Oculto);
  DXSpriteEngine.Width = DXDraw.Width();
  DXSpriteEngine.Height = DXDraw.Height();
  DXSpriteEngine.WorldX = MargenX - 40;
  DXSpriteEngine.WorldY = 0;
  DXSpriteEngine.ProfundidadCamara = 0;
  Pantalla = pnMenu;
  // The interval is read again on each return to the menu and clamped to 0..50; a stored 80
  // becomes 50.
  Intervalo = std::clamp(Configuracion ? Configuracion->ReadInteger("Configuracion", "Intervalo", 15) : 15, 0, 50);
  DXTimer.Interval = Intervalo;
  return true;
}

bool TF_Principal::TickEmpezar() {
  e_chat->Visible = false;
  CerrarEspera();
  TeclasEscritas.clear();
  NumeroFase = 1;
  if (DXDraw.Inicializado()) {
    DXDraw.Rellenar(0);
    DXDraw.Flip();
  }
  DXSpriteEngine.WorldX = MargenX - 40;
  DXSpriteEngine.WorldY = 0;
  Pantalla = pnJuego;
  // A client plays the stage the server chooses.
  if (!JuegoOnline || Servidor) {
    ElegirFase();
  } else if (ListaJugadores.empty()) {
    AnadirLineaChat("CPU", Msg("m97"));
    AnadirLineaChat("CPU", Msg("m111") + " " + NombreTecla(Teclas.Chat));
  }
  App.FijarPuntero(TAplicacion::TPuntero::Oculto);
  return true;
}

bool TF_Principal::TickJuego(int paso) {
  // A record reply that has arrived: its messages, and the score it corrects.
  if (Web) Web->ProcesarRespuestaRecord();
  JuntarJugadores(paso);
  if (Mapa) Mapa->DispararEventos(paso, Juego());
  if (Mapa) Mapa->ReglaMusica(DXSpriteEngine.ProfundidadCamara, Juego());
  if (Mapa && !ListaJugadores.empty()) {
    const uint32_t ahora = App.Reloj().Ahora();
    // Before the clock starts, the server re-sends the stage state whenever more than 3000 ms have
    // added up. When the countdown reaches zero, the clock starts with InicioTiempo = now +
    // Tiempo*1000. Tiempo 120 gives now + 120000, and a negative Tiempo counts as 0.
    SegundosRestantes = SegundosHasta(InicioTiempo, ahora);
    if (!TiempoEnMarcha) {
      if (SegundosRestantes > 0) {
        ContadorSincronia += paso;
        if (ContadorSincronia > 3000) {
          ContadorSincronia = 0;
          if (Servidor) Juego().EnviarEstadoFase();
        }
      } else {
        TiempoEnMarcha = true;
        if (Sonido) Sonido->ReproducirSonido("MENUSTART", 0);
        InicioTiempo = ahora + static_cast<uint32_t>(std::max<int>(Mapa->Tiempo, 0)) * 1000u;
        if (Servidor) Juego().EnviarEstadoFase();
        if (Sesion) Sesion->Suceso({"clock", 0, 0, "", FaseActual, false});
      }
    } else {
      // The alarm sounds once, below 14 seconds, and only if the focused player has not arrived.
      if (SegundosRestantes < 14 && !AlarmaDada && JugadorEnfocado && !JugadorEnfocado->FLlegado) {
        AlarmaDada = true;
        if (Sonido) Sonido->ReproducirSonido("ALARMATIEMPO", 8);
      }
      // Only the server handles the expiry. It restarts the clock first, and when it is online it
      // sends the stage state and the time-out message before running TiempoAgotado.
      if (SegundosRestantes <= 0 && Servidor) {
        InicioTiempo = ahora + static_cast<uint32_t>(std::max<int>(Mapa->Tiempo, 0)) * 1000u;
        if (JuegoOnline && Online && Online->Activo()) {
          Juego().EnviarEstadoFase();
          Online->Enviar(0, mensajes::TiempoAgotado(), false);
        }
        TiempoAgotado();
      }
    }
  }
  DXSpriteEngine.Move(paso);
  DXSpriteEngine.Dead();
  // More than 12000 ms after the ending begins, PantallaFinal replaces the normal frame for the
  // rest of the tick.
  if (FinalEnCurso) {
    TiempoFinal += paso;
    if (TiempoFinal > 12000) {
      PantallaFinal(paso);
      return true;
    }
  }
  // The focused player is drawn at Z 10. Players with a greater Profundidad go to 9, behind it;
  // the others go to 11.
  if (ListaJugadores.size() > 1 && JugadorEnfocado) {
    for (TJugador* j : ListaJugadores) {
      if (j == JugadorEnfocado) j->SetZ(10);
      else j->SetZ(j->Profundidad > JugadorEnfocado->Profundidad ? 9 : 11);
    }
  }
  DibujarFotograma(paso);
  return true;
}

// Only the screen changes here. The clean-up happens on the next tick in TickVolverMenu.
void TF_Principal::SalirAlMenu() { Pantalla = pnVolverMenu; }
