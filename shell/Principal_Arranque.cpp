// Start-up, tear-down, hiding and restoring the game.
#include <sys/resource.h>

#include "actors/Jugador.h"
#include "actors/Tienda.h"
#include "online/VRXOnline.h"
#include "online/VRXChat.h"
#include "shell/Sesion.h"
#include "platform/Dialogo.h"
#include "platform/Md5.h"
#include "shell/Inicio.h"
#include "shell/Lobby.h"
#include "skin/VRXSkin.h"
#include "shell/Mensaje.h"
#include "shell/Principal.h"
#include "sound/Mezclador.h"
#include "shell/ServiciosOpciones.h"
#include "sound/VRXSonido.h"
#include "web/ServiciosWeb.h"
#include "web/PaginasWebJuego.h"
#include "web/DialogosActualizacion.h"
#include "web/VRXActualizacion.h"

TF_Principal::TF_Principal(TAplicacion& app, TEntornoJuego entorno)
    : TForma(app, "F_Principal"),
      Entorno(std::move(entorno)),
      Rutas(Entorno.Carpeta),
      DXDraw(Entorno.ModoSuperficie, &app.Fuentes()),
      DXSpriteEngine(DXDraw),
      DXInput(app.Teclado(), app.Mandos()),
      DXTimer(app),
      TimerPausa(app) {
  PintarFondo = false;
  KeyPreview = true;
  ClientWidth = 640;
  ClientHeight = 480;
  App.FijarPrincipal(this);
  App.FijarSuperficie(&DXDraw);
  DXTimer.Interval = 30;
  DXTimer.SetEnabled(false);
  DXTimer.OnTimer = [this](uint32_t lag) { DXTimerTimer(lag); };
  TimerPausa.Interval = 30;
  TimerPausa.OnTimer = [this](uint32_t) { TimerPausaTimer(); };
  DXInput.TecladoActivo = true;
  DXInput.MandoActivo = true;
  DXInput.IdMando = 0;
  DXInput.AsignacionesPorDefecto();
  DXPFonts.Alpha = true;

  e_chat = Crear<TEdit>("e_chat");
  e_chat->Visible = false;
  e_chat->Left = 0;
  e_chat->Top = 460;
  e_chat->Width = 640;
  e_chat->Height = 20;
  e_chat->Tag = 6;
  e_chat->Font = FuenteVerdana(8, 0);
  e_chat->Color = 0x555555;
  e_chat->Font.Color = 0xFFFFFF;
  e_chat->MaxLength = 1000;
  e_chat->OnKeyPress = [this](TEdit&, char& c) { ChatTeclaPulsada(c); };
  CrearPaginasWeb();
}

TF_Principal::~TF_Principal() {
  FormClose();
  App.FijarSuperficie(nullptr);
}

TFuente TF_Principal::FuenteVerdana(int puntos, uint32_t color) {
  TFuente f;
  f.Nombre = "verdana";
  f.Alto = TFuente::PixelesDePuntos(puntos);
  f.Color = color;
  return f;
}

bool TF_Principal::FormCreate() {
  Minimizado = false;
  PrimeraVez = true;
  DXDraw.FijarTitulo(kTituloJuego);
  Cerrando = false;

  // The splash shows while the rest of the start-up runs.
  TF_Inicio inicio;
  if (!inicio.Crear(Rutas)) {
    FCodigoSalida = 1;
    return false;
  }
  if (Entorno.MostrarSplash) inicio.Mostrar();

  Aleatorio.Sembrar(Entorno.Semilla.value_or(static_cast<uint64_t>(SDL_GetPerformanceCounter()) ^
                                             (static_cast<uint64_t>(time(nullptr)) << 20)));
  FMensaje = std::make_unique<TF_Mensaje>(*this);
  Configuracion = std::make_unique<TIniFile>(Rutas.Resolver(kFicheroConfiguracion), 0600, true);
  Rutas.BorrarArbol("Mapas\\_UNZIP", "Mapas");

  ListarPaises();
  ListarIdiomas();
  CargarIdioma(IdiomaSeleccionado());

  // (The Windows build adjusts registry keys for its browser here; nothing on
  // this platform needs that.)
  ListaJugadores.clear();
  ListaEnemigos.clear();
  ListaMonstruos.clear();

  std::string error;
  if (!DXImageList.CargarDxg(Rutas.Resolver("Graficos\\graficos.dxg"), &error)) {
    CajaError("File not found ..\\Graficos\\graficos.dxg");
    FCodigoSalida = 1;
    return false;
  }

  ListarPerfiles();
  Sonido = std::make_unique<TVRXSonido>(Configuracion->ReadBool("Volumen", "SonidosOn", true), 200, 100,
                                        Configuracion->ReadBool("Volumen", "MusicaOn", true), Aleatorio,
                                        Entorno.CrearMezclador ? Entorno.CrearMezclador() : nullptr);
  CargarConfiguracion();
  CrearServiciosWeb();
  Sonido->CargarListaMusicas(Rutas.Resolver("Musica\\Musicas.ini"));
  Sonido->CargarListaSonidos(Rutas.Resolver("Sonidos\\Sonidos.ini"));
  FaseActual.clear();

  // A raised priority needs privileges here: try, and go on without it.
  setpriority(PRIO_PROCESS, 0, Prioridad ? -5 : 0);
  App.FijarPuntero(TAplicacion::TPuntero::Oculto);
  // (No firewall change: the program never opens ports by itself; players are
  // told which port to open when a hosted game cannot be reached.)
  Online = std::make_unique<TVRXOnline>(ASincrono, 8, ThreadUnico, App.Reloj(),
                                        Entorno.CrearTransporte ? Entorno.CrearTransporte() : nullptr);
  Sesion = std::make_unique<TSesionJuego>(*this);
  Online->FijarEventos(Sesion.get());

  SkinMenu = std::make_unique<TVRXSkin>(Rutas.Carpeta(), RutaIdioma(IdiomaSeleccionado()), &DXPFontsG,
                                        Sonido.get(), DXImageList, DXDraw);
  SkinMenu->Transparencias = Transparencias;
  SkinMenu->OnErrorCarga = [this](int tipo, const std::string& fichero) {
    MostrarMensaje(TextoErrorCargaSkin(tipo, fichero), "", Msg("b1"), "");
  };
  CargarSkinMenu();
  VRXChat = std::make_unique<TVRXChat>(&DXPFonts, Sonido.get(), DXImageList.Find("OSDMarcoChat"));
  VRXChat->OnError = [](int, const std::string&) {};
  VRXChat->FConMarco = Transparencias;
  VRXChat->FVerTodo = true;
  VRXChat->FijarCharset(Mensajes.CharsetIdioma);
  VRXChat->EsNombreEspecial = [this](const std::string& n) { return ColorNombre(n) == 65535; };
  CrearActualizacion();

  CargarCatalogoFases();
  TJugador::GanchoTienda() = tienda::Paso;
  InfoFaseActual = TVRXInfoMapa();
  InfoFaseActual.FechaActualizacion = TIniFile::AhoraDateTime();

  HuellaEnemigos = md5::DeFichero(Rutas.Resolver("Enemigos\\Enemigos.ini"));

  DXTimer.Interval = 1000;
  DXTimer.SetEnabled(true);
  inicio.Liberar();
  PuedeCerrar = false;
  AvisoChatPendiente = true;
  return true;
}

void TF_Principal::FormShow() {
  if (!PrimeraVez) return;
  ClientWidth = DXDraw.Width();
  ClientHeight = DXDraw.Height();
  DXDraw.Mostrar(true);
  DXSpriteEngine.WorldX = MargenX - 40;
  DXSpriteEngine.WorldY = 0;
  App.ProcesarPendientes();
  PrimeraVez = false;
}

void TF_Principal::FormDblClick() {
  if (!DXDraw.PantallaCompleta()) AplicarPantalla(true);
}

bool TF_Principal::FormCloseQuery() {
  if (Cerrando) return false;
  if (!PuedeCerrar) {
    int b = FMensaje ? MostrarMensaje(Msg("m24"), Msg("b3"), "", Msg("b4")) : 1;
    PuedeCerrar = b == 1;
  }
  return PuedeCerrar;
}

void TF_Principal::AlCerrar() {
  // The tear-down itself runs once every loop has unwound (see FormClose).
  App.Terminar(FCodigoSalida);
}

void TF_Principal::CerrarSinPreguntar(int codigo) {
  if (codigo != 0) FCodigoSalida = codigo;
  PuedeCerrar = true;
  Close();
  if (!App.Terminado() && !Cerrando) App.Terminar(FCodigoSalida);
}

void TF_Principal::FormClose() {
  if (Cerrando || FDesmontado) return;
  // A game this computer hosts and listed leaves the list as the program
  // closes (the removal is sent, not awaited).
  const bool listada = JuegoOnline && Servidor && PartidaPublicada;
  Cerrando = true;
  DXTimer.SetEnabled(false);
  TimerPausa.SetEnabled(false);
  // An online game is left without going back to the menu: what is still
  // batched goes out, then the goodbye.
  if (Online && Online->Activo()) {
    Online->VaciarLotes(1000);
    Online->SalirSesion();
  }
  JuegoOnline = false;
  DXTimer.SetEnabled(false);
  // A running update check is cancelled rather than waited for.
  Actualizacion.reset();
  FDialogosActualizacion.reset();
  FJuegoActualizacion.reset();
  // Requests still running get a moment to finish (a removal of the hosted
  // game should still arrive), then the web workers end.
  if (listada) RetirarPartida();
  if (ServiciosLobby == FServiciosLobby.get()) ServiciosLobby = nullptr;
  FServiciosLobby.reset();
  Web.reset();
  if (ServiciosOpciones == FServiciosOpciones.get()) ServiciosOpciones = nullptr;
  // The browser window closes with the game, and its program ends.
  if (PaginasWeb) PaginasWeb->Terminar();
  App.ProcesarPendientes();
  Idiomas.clear();
  Paises.clear();
  Perfiles.clear();
  DescargarFase();
  Catalogo.clear();
  DXSpriteEngine.Dead();
  Configuracion.reset();
  FEspera.reset();
  DXDraw.Finalizar();
  // The skin plays through the sound manager and the image list: it goes first.
  SkinMenu.reset();
  VRXChat.reset();
  Sonido.reset();
  Online.reset();
  Sesion.reset();
  App.ProcesarPendientes();
  DXSpriteEngine.Clear();
  ListaJugadores.clear();
  ListaEnemigos.clear();
  ListaMonstruos.clear();
  Rutas.BorrarArbol("Mapas\\_UNZIP", "Mapas");
  App.Terminar(FCodigoSalida);
  FDesmontado = true;
}

void TF_Principal::AplicacionActivada() {
  // The browser window stays in front of the game while it is open.
  if (PaginasWeb) PaginasWeb->JuegoActivado();
  if (FMensaje && FMensaje->Visible()) {
    App.AlFrente(FMensaje.get());
  } else if (FEspera && FEspera->Visible()) {
    App.AlFrente(FEspera.get());
  }
  App.ProcesarPendientes();
}

// Hiding: the window is iconified and the game goes quiet; restoring the
// window (from the task bar) undoes it. The Windows build hides into a
// notification-area icon, restored by clicking it, and tells a hidden player
// about online events in balloons from that icon; nothing else depends on
// them, so this build leaves icon and balloons out: the task bar serves.
void TF_Principal::Minimizar() {
  Minimizado = true;
  if (Sonido) {
    Sonido->DetenerMusica(250);
    Sonido->PararCanal(-1);
    Sonido->FijarMusicaOn(false);
    Sonido->FijarSonidosOn(false);
  }
  App.ProcesarPendientes();
  if (DXDraw.Ventana()) SDL_MinimizeWindow(DXDraw.Ventana());
}

void TF_Principal::Restaurar() {
  Minimizado = false;
  if (Sonido && Configuracion) {
    Sonido->FijarMusicaOn(Configuracion->ReadBool("Volumen", "MusicaOn", true) && Sonido->MusicaElegida());
    Sonido->FijarSonidosOn(Configuracion->ReadBool("Volumen", "SonidosOn", true) && Sonido->SonidosElegidos());
  }
  if (DXDraw.Ventana()) {
    SDL_RestoreWindow(DXDraw.Ventana());
    SDL_RaiseWindow(DXDraw.Ventana());
  }
  App.ProcesarPendientes();
}
