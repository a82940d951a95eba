// The tick and the screens.
#include <algorithm>

#include "platform/Conversion.h"
#include "platform/Texto.h"
#include "shell/Mensaje.h"
#include "shell/Principal.h"
#include "sound/VRXSonido.h"

namespace {

constexpr int kPasoMaximo = 200;  // a long stall moves the game by this much only

}  // namespace

void TF_Principal::DXTimerTimer(uint32_t lagCount) {
  const int paso = static_cast<int>(std::min<uint32_t>(lagCount, kPasoMaximo));
  if (Sonido) Sonido->Actualizar();
  if (JuegoOnline && TiempoOnline < 5000) TiempoOnline += paso;
  // (The network engine's receive pass runs here once there are online games.)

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
  if (!seguir) return;
  // (In the game screen the stage selection window is driven from here once it exists.)

  if (ListaJugadores.empty() && !FaseActual.empty()) {
    TiempoSinJugadores += paso;
  } else {
    TiempoSinJugadores = 0;
  }
  // (The online tail - batches, web re-publishing, the MASTER hand-over -
  // runs here once there are online games.)
}

bool TF_Principal::TickArranque() {
  bool completa = Configuracion ? Configuracion->ReadBool("Pantalla", "PantallaCompleta", true) : true;
  if (!AplicarPantalla(completa)) return false;
  if (Perfiles.empty()) {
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
  // (The stage update check starts here once the catalogue exists.)
  Pantalla = pnVolverMenu;
  return true;
}

int TF_Principal::AbrirOpciones() {
  // The options window comes with its own work; until then a first start,
  // which has no profile yet, goes on to the menu as if it had been accepted.
  return mr::Ok;
}

bool TF_Principal::TickVolverMenu() {
  TodosObjetos = false;
  PecesRegalados = false;
  if (Sonido) {
    // The menu's own track follows once the old one has faded out.
    Sonido->PedirMusica("Menu", -1, 500);
    Sonido->DetenerMusica(1500);
  }
  ListaJugadores.clear();
  JugadorEnfocado = nullptr;
  JugadorEnHueco.fill(nullptr);
  JugadorPrincipal = 0;
  for (int i = 1; i <= 8; ++i) {
    PerfilPendiente[static_cast<size_t>(i)].clear();
    EsperaEntrada[static_cast<size_t>(i)] = 3000;
  }
  IndiceFase = -1;
  e_chat->Visible = false;
  FijarFoco(nullptr);
  DXSpriteEngine.Dead();
  CerrarEspera();
  App.FijarPuntero(TAplicacion::TPuntero::Oculto);
  DXSpriteEngine.Width = DXDraw.Width();
  DXSpriteEngine.Height = DXDraw.Height();
  DXSpriteEngine.WorldX = MargenX - 40;
  DXSpriteEngine.WorldY = 0;
  DXSpriteEngine.ProfundidadCamara = 0;
  Pantalla = pnMenu;
  Intervalo = std::clamp(Configuracion ? Configuracion->ReadInteger("Configuracion", "Intervalo", 15) : 15, 0, 50);
  DXTimer.Interval = Intervalo;
  return true;
}

// The title menu in its simplest form, until the skin player draws it: the
// game's name, the entries, and the version and credit lines.
bool TF_Principal::PantallaMenu(int) {
  if (NuevoPulsado(isButton1)) {
    if (Sonido) Sonido->ReproducirSonido("MenuStart", 0);
    Pantalla = pnEmpezar;
    return true;
  }
  if (Minimizado || !DXDraw.Inicializado()) return true;
  const int w = DXDraw.Width();
  DXDraw.Rellenar(ColorRGB(16, 24, 56));
  for (int y = 0; y < 480; y += 4) DXDraw.RellenarRect(SDL_Rect{0, y, w, 2}, ColorRGB(24, 36, 80));
  TFuente titulo = FuenteVerdana(26, 0xFFFFFF);
  titulo.Negrita = true;
  SDL_Point m = App.Fuentes().Medir(titulo, kTituloJuego);
  DXDraw.Texto(titulo, (w - m.x) / 2, 120, kTituloJuego);
  TFuente entrada = FuenteVerdana(16, ColorRGB(255, 220, 90));
  entrada.Negrita = true;
  std::string linea = Msg("m63");
  m = App.Fuentes().Medir(entrada, linea);
  DXDraw.Texto(entrada, (w - m.x) / 2, 250, linea);
  TFuente pie = FuenteVerdana(8);
  DXDraw.Texto(pie, MargenX + 4, 0, std::string("V") + kVersionTexto + kSubVersion);
  DXDraw.Texto(pie, MargenX + 4, 465, "Enter: " + Msg("m63") + "    Esc: " + Msg("m68"));
  DXDraw.Flip();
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
  FPrimeraEleccion = true;
  ElegirFase();
  App.FijarPuntero(TAplicacion::TPuntero::Oculto);
  return true;
}

// Until the stage catalogue and its selection window exist there is no stage
// to choose: a new game waits in the empty world, and choosing again offers to
// go on or to leave.
void TF_Principal::ElegirFase() {
  if (App.Terminado()) return;
  if (FPrimeraEleccion) {
    FPrimeraEleccion = false;
    return;
  }
  int r = MostrarMensaje(Msg("m36"), Msg("b13"), "", Msg("b6"));
  if (r == 3) SalirAlMenu();
}

void TF_Principal::SalirAlMenu() { Pantalla = pnVolverMenu; }

bool TF_Principal::TickJuego(int paso) {
  // (Web replies, players joining, stage events, music zones and the stage
  // clock run here once the stage engine and the players exist.)
  DXSpriteEngine.Move(paso);
  DXSpriteEngine.Dead();
  DibujarFotograma(paso);
  return true;
}

void TF_Principal::DibujarFotograma(int) {
  if (Minimizado || !DXDraw.Inicializado()) return;
  const int w = DXDraw.Width();
  DXDraw.Rellenar(0);
  DXSpriteEngine.Draw();
  if (FaseActual.empty()) {
    TFuente f = FuenteVerdana(12, 0xFFFFFF);
    for (int i = 0; i < 2; ++i) {
      const std::string& t = Msg(i == 0 ? "m134" : "m109");
      SDL_Point m = App.Fuentes().Medir(f, t);
      DXDraw.Texto(f, (w - m.x) / 2, 220 + 24 * i, t);
    }
  }
  DXDraw.Flip();
}

bool TF_Principal::PantallaEspera() {
  // The stage update wait screen comes with the update checker.
  Pantalla = pnVolverMenu;
  return true;
}

bool TF_Principal::TickCreditos(int paso) {
  const int ancho = DXDraw.Width();
  if (TiempoCreditos == 0 && ImagenesCreditos.empty()) {
    if (Sonido) {
      Sonido->DetenerMusica(1000);
      Sonido->PararCanal(-1);
    }
    int n = 10 + Aleatorio.Random(10);
    for (int i = 0; i < n; ++i) {
      TImagenCreditos c;
      c.Imagen = DXImageList.Find("CreditosP" + texto::Rellenar(Aleatorio.Random(22), 2));
      int w = c.Imagen ? c.Imagen->AnchoPatron() : 0;
      int h = c.Imagen ? c.Imagen->AltoPatron() : 0;
      c.X = Aleatorio.Random(ancho - w);
      c.Y = 80 + Aleatorio.Random(400 - h);
      c.Fase = Aleatorio.Random(1000);
      ImagenesCreditos.push_back(c);
    }
  }
  TiempoCreditos += std::max(paso, 1);
  if (!Minimizado && DXDraw.Inicializado()) {
    DXDraw.Rellenar(0xFFFFFF);
    for (auto& c : ImagenesCreditos) {
      c.Fase += paso / 128.0;
      if (c.Imagen && c.Imagen->PatternCount() > 0)
        c.Imagen->Draw(DXDraw, c.X, c.Y, Redondear(c.Fase) % c.Imagen->PatternCount());
    }
    const int mundoX = Redondear(DXSpriteEngine.WorldX);
    if (TImagen* fondo = DXImageList.Find("CreditosFondo")) fondo->Draw(DXDraw, mundoX, 0, 0);
    if (TImagen* reflejo = DXImageList.Find("CreditosReflejo"); reflejo && reflejo->PatternCount() > 0)
      reflejo->Draw(DXDraw, mundoX + 428, 51, Redondear(TiempoCreditos / 128.0) % reflejo->PatternCount());
    DXDraw.Texto(FuenteVerdana(8, 0x808080), MargenX + 125, 465,
                 "Frelkin Zorurazer Online - code, pictures, sounds and music made by the Frelkin team");
    DXDraw.Flip();
  }
  if (TiempoCreditos >= 10001) {
    CerrarSinPreguntar(0);
    return false;
  }
  return true;
}
