// The main window TF_Principal: the hub of the game. It owns the long-lived
// objects (drawing surface, image lists, sprite engine, input, timer, fonts,
// settings file, sound manager, message window ...) and the shared game state
// every subsystem reads and writes. Its behaviour is split by concern:
//   Principal_Arranque.cpp      start-up, tear-down, hiding and restoring
//   Principal_Configuracion.cpp the settings file and the display mode
//   Principal_Bucle.cpp         the tick and the screens
//   Principal_Entrada.cpp       hot keys and typed keys
//   Principal_Idioma.cpp        languages, countries and profiles
//   Principal_Web.cpp           the web services, the pages and record replies
//   Principal_Paginas.cpp       pages of the web site (the browser window)
//   Mensaje.cpp                 message window and wait note
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "actors/Juego.h"
#include "engine/VRXMapa.h"
#include "lang/Lenguaje.h"
#include "platform/Aplicacion.h"
#include "platform/Capa.h"
#include "platform/Controles.h"
#include "platform/Entrada.h"
#include "platform/Fuentes.h"
#include "platform/Imagenes.h"
#include "platform/Ini.h"
#include "platform/Reloj.h"
#include "platform/Rutas.h"
#include "platform/Sprites.h"
#include "platform/Superficie.h"

class TF_Mensaje;
class TF_Espera;
class TF_ElegirMapa;
class TServiciosOpciones;
class TVRXSonido;
class TVRXOnline;
class TSesionJuego;
class TVRXChat;
namespace red {
class ITransporte;
}
class IMezclador;
class IJuego;
class TJugador;
class TEnemigo;
class TMonstruo;
class TVRXSkin;
class TJuegoPrincipal;
namespace web {
class IPeticionWeb;
class IJuegoWeb;
class TServiciosWeb;
}  // namespace web
class IPaginasWeb;
class IEntornoWeb;
class TPaginasWeb;
class IDescargador;
class TVRXActualizacion;
class TDialogosActualizacion;
class IJuegoActualizacion;

// One row of a stage's results.
struct TCadenaFin {
  std::string Nombre = "---------";
  int32_t Puntos = 0;
  bool Medalla = false;
  bool Ganador = false;
  bool Local = false;
  int16_t Numero = 0;
};

// Screens of the frame loop.
enum TPantalla : uint8_t {
  pnArranque = 0,
  pnVolverMenu = 1,
  pnMenu = 2,
  pnEmpezar = 3,
  pnJuego = 4,
  pnCreditos = 5,
  pnActualizando = 6,
};

inline constexpr const char* kTituloJuego = "Frelkin Zorurazer Online";
inline constexpr const char* kFicheroConfiguracion = "Frelkin Zorurazer Online.ini";
inline constexpr double kVersion = 0.22;
inline constexpr const char* kVersionTexto = "0.22";
inline constexpr const char* kSubVersion = "A";

// What a run of the program is given from outside. The real program uses
// the executable's folder, SDL's clock and a window; tests use a manual clock,
// a fixed seed and a null or software surface.
struct TEntornoJuego {
  std::string Carpeta;                               // program folder (file-system path)
  TModoSuperficie ModoSuperficie = TModoSuperficie::Ventana;
  std::optional<uint64_t> Semilla;                   // else seeded from the clock
  bool MostrarSplash = true;
  // Display modes the screen offers: the wide play area needs one at least
  // 720 × 480 (the game scales it to the window).
  std::optional<bool> PanoramicoDisponible;          // else asked to the display
  // The mixer the sound manager plays through; empty = SDL's.
  std::function<std::unique_ptr<IMezclador>()> CrearMezclador;
  // The desktop's browser, for pages the browser window cannot show; empty =
  // the desktop's handler (xdg-open).
  std::function<bool(const std::string&)> AbrirEnSistema;
  // The browser window's program (a file-system path); empty = "frelkin-web"
  // in the program folder.
  std::string ProgramaNavegador;
  // The sockets of the network engine; empty = SDL_net's.
  std::function<std::shared_ptr<red::ITransporte>()> CrearTransporte;
  // The web request the web services run on their worker threads; empty =
  // libcurl's.
  std::function<std::shared_ptr<web::IPeticionWeb>()> CrearPeticionWeb;
  // A network game to open straight from start-up (the command line's
  // --crear [PORT] and --unirse HOST[:PORT]), without the web.
  struct TArranqueRed {
    bool Crear = true;
    std::string Servidor;   // joining: the host's address
    int Puerto = 6500;      // hosting: where to listen; joining: the host's port
  };
  std::optional<TArranqueRed> ArranqueRed;
  // The web requests of the stage updates; empty = libcurl's.
  std::function<std::shared_ptr<IDescargador>()> CrearDescargador;
};

// Reads --crear [PORT] and --unirse HOST[:PORT] from the command line; false
// (with the reason) on a malformed one.
bool LeerArranqueRed(const std::vector<std::string>& argumentos, std::optional<TEntornoJuego::TArranqueRed>& r,
                     std::string& error);

class TF_Principal : public TForma {
public:
  TF_Principal(TAplicacion& app, TEntornoJuego entorno);
  ~TF_Principal() override;

  // ---- Start-up and tear-down (Principal_Arranque.cpp)
  // The whole start-up. False when the program must end at once (the splash
  // picture or the image list is missing); the reason has been shown.
  bool FormCreate();
  void FormShow();
  bool FormCloseQuery();
  void FormClose();          // the tear-down; runs once
  void FormDblClick();
  void AplicacionActivada();
  void Minimizar();
  void Restaurar();
  // Ends the program without asking (the credits, fatal paths, signals).
  void CerrarSinPreguntar(int codigo = 0);
  int CodigoSalida() const { return FCodigoSalida; }

  // ---- Settings (Principal_Configuracion.cpp)
  bool CargarConfiguracion();
  bool GuardarConfiguracion();
  bool AplicarPantalla(bool pantallaCompleta);

  // ---- Frame loop (Principal_Bucle.cpp)
  void DXTimerTimer(uint32_t lagCount);
  void TimerPausaTimer();
  void AlternarPausa();
  bool TickArranque();
  bool TickVolverMenu();
  bool TickEmpezar();
  bool TickJuego(int paso);
  bool TickCreditos(int paso);   // (Principal_Creditos.cpp)
  void SalirAlMenu();
  int AbrirOpciones();

  // ---- Menu, wait and ending screens (Principal_Pantallas.cpp)
  bool PantallaMenu(int paso);
  // Opens a network game from the menu (hosting, or joining [Conexiones]
  // IP); true when the game screen follows.
  bool EntrarOnline(bool crear);
  // The menu entries UNIRSE ONLINE and CREAR ONLINE: the lobby or the create
  // window, then the session (Lobby.cpp).
  bool MenuUnirse();
  bool MenuCrear();
  bool PantallaEspera();
  // Creates the stage update checker and connects its questions and notes.
  void CrearActualizacion();
  void PantallaFinal(int paso);
  void CargarSkinMenu();
  // What the message window says when a skin file exists but does not load:
  // the text of its kind (1 picture, 2 sound, 3 music), a line break and the
  // file.
  std::string TextoErrorCargaSkin(int tipo, const std::string& fichero) const;

  // ---- Stage run flow (Principal_Fases.cpp)
  int ElegirFase();
  void CargarFase(const std::string& nombre);
  void DescargarFase();
  int IniciarTiempo();
  void JugadorLlegaMeta(TJugador* jugador);
  void TiempoAgotado();
  int SiguientePuesto() const;
  void CargarCatalogoFases();
  TVRXInfoMapa* InfoCatalogo(const std::string& carpeta);
  bool PuedeTerminarFase() const;

  // ---- Players joining and the focus (Principal_Jugadores.cpp)
  std::string SiguientePerfilLibre(const std::string& pendiente);
  void CambiarJugadorEnfocado(bool siguiente);
  void JuntarJugadores(int paso);
  TJugador* PrimerJugadorLocal() const;
  void QuitarJugador(int numero, const std::string& motivo);
  // A chat line in the colour of the speaker's name.
  void AnadirLineaChat(const std::string& nombre, const std::string& texto);
  // A chat line in a given colour; `remoto`: the speaker is another
  // computer's player or the computer itself (never drawn as a system line).
  void AnadirLineaChat(const std::string& nombre, const std::string& texto, uint32_t color, bool remoto = false);
  IJuego& Juego();
  // The peer that plays player `numero` (1..8); -1 when the slot is empty.
  int DuenoJugador(int numero) const;
  // A checksum of the game state: the players, the enemies, the stage clock
  // and the events. A replay compares it.
  uint64_t HuellaEstado() const;

  // ---- On-screen display (Principal_OSD.cpp)
  void DibujarFotograma(int paso);
  void DibujarMarcador(int paso);
  // A text of the panel: place, text and colour (-1: the font's own).
  struct TTextoMarcador {
    int X, Y;
    std::string Texto;
    int64_t Color;
  };
  std::vector<TTextoMarcador> TextosFijosMarcador(const std::array<bool, 9>& conPuntos, bool parpadeo) const;
  void DibujarFijoMarcador(const std::array<bool, 9>& conPuntos, bool parpadeo);
  void DibujarHuecoMarcador(int i, bool conPuntos, bool parpadeo, int xLinea);
  void DibujarFinFase();
  // ---- Captions over the game, the ink, the player's keys (Principal_Rotulos.cpp)
  // A caption in the rounded display face with a dark ring, centred on cx
  // and shrunk to fit `anchoMax`.
  void DibujarRotulo(const std::string& texto, int cx, int y, int pixeles, uint32_t color, int anchoMax);
  // The pause caption over the frame on the back buffer; `mostrar` flips it.
  void DibujarPausa(bool mostrar);
  // GAME OVER over the view of each player whose game is over, and over the
  // countdown once no player is left.
  void DibujarFinPartida();
  // The ink splat and its drips over the black fill of a blinded view.
  void DibujarTinta(int32_t cegado);
  // On a level-1 stage, one line of how to play: during the start countdown,
  // and offline (no countdown) while a player waits to join and for the
  // first seconds of its race.
  void DibujarComoJugar(int paso);
  // The six controls of a profile as shown to the player: run, brake, left,
  // right, jump, fire (key names, or the controller's).
  std::array<std::string, 6> NombresControles(const std::string& perfil) const;
  // The profile whose keys the help list and the how-to-play line show: the
  // focus player's if it is local, else the first local player's, else the
  // current profile; empty when there is none.
  std::string PerfilDeAyuda() const;

  // Starts a music unless it is the one playing: the old one fades out and
  // the new one fades in.
  void EmpezarMusica(const std::string& nombre, int vueltas = -1, int fundidoMs = 500);
  // The colour of a speaker's name. `comoJugador`: the name is a player's or
  // a computer's heard from the network, never a system name.
  uint32_t ColorNombre(const std::string& nombre, bool comoJugador = false) const;
  static std::string Centrar(const std::string& texto, int n);
  // "Wait  " and the time left before a pending profile joins, in seconds
  // rounded to tenths ("Wait  2.6").
  static std::string TextoEspera(int ms);

  // ---- Input (Principal_Entrada.cpp)
  void FormKeyDown(int key, uint16_t shift);
  void FormKeyPress(char key);
  void LeerMandos(int paso);
  bool NuevoPulsado(TEstadoEntrada e) const { return DXInput.States[e] && !EstadosPrevios[e]; }
  // (Principal_Teclas.cpp)
  static std::string NombreTecla(int codigo);
  void MostrarAyuda();
  void ComprobarTrucos();
  bool CapturarPantalla();

  // ---- Languages and name lists (Principal_Idioma.cpp)
  void ListarIdiomas();
  void ListarPaises();
  void ListarPerfiles();
  void CargarIdioma(const std::string& nombre);
  bool GuardarIdioma(const std::string& nombre);
  std::string RutaIdioma(const std::string& nombre) const;   // file-system path
  std::string IdiomaSeleccionado() const;

  // ---- Web services (Principal_Web.cpp)
  // Creates the web services (after the settings are read).
  void CrearServiciosWeb();
  // Opens a page in the browser window: its address, optionally form data
  // posted to it and its close button disabled (see Paginas()).
  void AbrirPaginaWeb(const std::string& direccion, const std::string& datosFormulario = "",
                      bool sinCerrar = false);
  // Opens an http or https address with the system's handler (the browser).
  void AbrirEnNavegador(const std::string& direccion);
  // The menu's RECORDS entry: the players' page of the web server.
  void AbrirRecords();
  // Publishes the hosted game on the web again (a refresh) when it is listed
  // and this computer is the server.
  void RepublicarPartida();
  // ---- Pages of the web site (Principal_Paginas.cpp)
  // The one way the game shows a page of its web site: its own browser
  // window over the game, else the desktop's browser.
  IPaginasWeb& Paginas();
  void CrearPaginasWeb();
  // The login without a window: the current profile's account ([Perfil]
  // Nombre in lower case, the remembered password, [Perfil] Pais) becomes the
  // web services' account. True when both a name and a password are known.
  bool CuentaDelPerfil();
  // A game just hosted is published; when that fails it is removed again and
  // `PartidaPublicada` is false. When published and [Conexiones] Comprobar
  // asks for it, the web server is asked whether it can reach the game
  // (unless this port was reached less than 30 days ago); an unreachable game
  // is told (m104) and taken off the list, and stays open unlisted. False
  // when publishing failed.
  bool PublicarPartidaCreada();
  // The hosted game leaves the web list when it is listed.
  void RetirarPartida();

  // ---- Message window and wait note (Mensaje.cpp)
  int MostrarMensaje(const std::string& texto, const std::string& texto1, const std::string& texto2,
                     const std::string& texto3);
  void MostrarEspera(const std::string& texto);
  void CerrarEspera();
  void ErrorFatal(const std::string& texto);
  TF_Mensaje* VentanaMensaje() const { return FMensaje.get(); }
  TF_Espera* VentanaEspera() const { return FEspera.get(); }
  const std::string& Msg(std::string_view clave) const { return Mensajes(clave); }

  // ---- TForma
  bool AlPedirCierre() override { return FormCloseQuery(); }
  void AlCerrar() override;
  bool AlTeclaAbajo(int vk, uint16_t shift) override;
  bool AlTeclaPulsada(char c) override;
  void AlDobleClic() override { FormDblClick(); }
  void AlActivarAplicacion() override { AplicacionActivada(); }
  void AlRestaurarVentana() override {
    if (Minimizado) Restaurar();
  }
  void AlMostrar() override { FormShow(); }
  // The chat edit box: Enter sends the typed line.
  void ChatTeclaPulsada(char& c);

  // =========================================================================
  // Owned objects
  TEntornoJuego Entorno;
  TRutas Rutas;
  TAleatorio Aleatorio;
  TDXDraw DXDraw;
  TDXImageList DXImageList;
  TSpriteEngine DXSpriteEngine;
  TDXInput DXInput;
  TDXImageList DXImageListPreviews;
  TDXTimer DXTimer;
  // Runs only while the game is paused: it listens for the controller's pause
  // button, which the stopped game timer cannot hear.
  TDXTimer TimerPausa;
  TDXPowerFont DXPFonts;
  TDXPowerFont DXPFontsG;
  TDXPowerFont DXPFNumerosGrandes;
  TEdit* e_chat = nullptr;
  std::unique_ptr<TIniFile> Configuracion;
  std::unique_ptr<TVRXSonido> Sonido;
  std::unique_ptr<TVRXSkin> SkinMenu;
  std::unique_ptr<TVRXOnline> Online;   // the network engine
  std::unique_ptr<TSesionJuego> Sesion; // shared play over it (hears its events)
  std::unique_ptr<TVRXChat> VRXChat;    // the chat overlay
  std::unique_ptr<TVRXActualizacion> Actualizacion;  // the stage update checker
  TTablaMensajes Mensajes;
  // The web services (publishing, the game list, records, the password
  // change); none before start-up and after the tear-down.
  std::unique_ptr<web::TServiciosWeb> Web;
  // The browser window and the pages it shows.
  std::unique_ptr<TPaginasWeb> PaginasWeb;

  // Window-life flags
  bool Cerrando = false;
  bool PuedeCerrar = false;
  bool Minimizado = false;
  bool PrimeraVez = true;
  bool AvisoChatPendiente = false;
  std::string HuellaEnemigos;

  // Name lists
  std::vector<std::string> Idiomas;
  int IdiomaActual = 0;
  std::vector<std::string> Paises;
  std::vector<std::string> Perfiles;
  int PerfilActual = 0;

  // Running settings
  bool MostrarOSD = false;
  bool Transparencias = true;
  bool VTransparentes = true;
  int CanalAlpha = 1;
  bool Panoramico = false;            // wide display in effect
  bool ModoPanoramicoDisponible = false;
  int MargenX = 0;
  double EscalaX = 1.0;
  // The nine hot-key actions: a key code each ([Teclas]) and a controller
  // button each ([Joystick]; 0 = none).
  struct TAcciones {
    int Pause, Ayuda, VChat, Chat, VerFrames, Captura, JugadorSiguiente, JugadorAnterior, Salir;
  };
  static constexpr TAcciones kTeclasDefecto{80, 72, 67, 120, 122, 123, 34, 33, 27};
  static constexpr TAcciones kBotonesDefecto{5, 13, 6, 7, 8, 9, 10, 11, 12};
  TAcciones Teclas = kTeclasDefecto;
  TAcciones Botones = kBotonesDefecto;
  std::string URLWeb;
  int Puerto = 6500;
  std::string Comentario = kTituloJuego;
  std::string MensajeServidor = "welcome to my server";
  std::string NombreEquipo;
  bool Master = false;
  bool ASincrono = true;
  bool ThreadUnico = false;
  bool UsarPrediccion = false;
  double DivisorPrediccion = 1.0;
  bool Invulnerable = false;
  int NumVidas = 3;
  std::string Skin = "Default";
  int Intervalo = 15;
  bool Prioridad = false;
  int TipoColision = 3;
  bool AvisosMinimizado = true;

  // Cheat flags
  bool TodosObjetos = false;
  bool PecesRegalados = false;
  std::string TeclasEscritas;

  // Stages
  std::vector<std::unique_ptr<TVRXInfoMapa>> Catalogo;
  std::unique_ptr<TVRXMapa> Mapa;
  TVRXInfoMapa InfoFaseActual;           // the current-stage description
  std::array<TCadenaFin, 9> Resultados{};  // 1..8
  uint32_t InicioFase = 0;               // tick of the last stage start
  int ItemMenu = 0;
  int FaseBlink = 0;                     // blink phase of the panel, ms 0..1023
  TCapa CapaMarcador;                    // the still part of the panel
  std::vector<std::pair<std::string, std::string>> LineasChat;  // until the chat overlay exists
  // The window a stage is chosen in is shown (then the game keys leave it alone).
  bool SeleccionVisible = false;
  TF_ElegirMapa* VentanaElegirMapa = nullptr;  // while ElegirFase shows it
  // What the options window asks of online play and the web (not owned);
  // none: no session and no web services.
  TServiciosOpciones* ServiciosOpciones = nullptr;
  // The web work behind the lobby windows (not owned); none: nothing is
  // listed or published.
  class TServiciosLobby* ServiciosLobby = nullptr;
  bool VerChat = true;                   // the chat view is on

  // Shared game state
  TPantalla Pantalla = pnArranque;
  std::vector<TJugador*> ListaJugadores;
  std::vector<TEnemigo*> ListaEnemigos;
  std::vector<TMonstruo*> ListaMonstruos;
  std::vector<TEnemigo*> TablaEnemigos = std::vector<TEnemigo*>(kIdsEnemigo);  // by enemy id
  TJugador* JugadorEnfocado = nullptr;
  int JugadorPrincipal = 0;
  std::array<TJugador*, 9> JugadorEnHueco{};          // 1..8
  std::array<std::string, 9> PerfilPendiente{};       // 1..8
  std::array<int, 9> EsperaEntrada{};                 // 1..8, ms
  std::string FaseActual;
  int IndiceFase = -1;
  int NumeroFase = 1;
  uint32_t InicioTiempo = 0;
  int16_t SegundosRestantes = 0;
  bool TiempoEnMarcha = false;
  bool AlarmaDada = false;
  int ContadorSincronia = 0;
  bool FinalEnCurso = false;
  int TiempoFinal = 0;
  int TiempoSinJugadores = 0;
  int TiempoMaster = 0, TiempoRepublicar = 0, TiempoOnline = 0;
  bool PartidaPublicada = false;
  // The session's server as the web list names it (the hosted game's public
  // address once published) and its port.
  std::string IPServidor;
  int PuertoServidor = 6500;
  TEstados EstadosPrevios;
  uint32_t InicioPausa = 0;
  bool JuegoOnline = false;            // an online game is active
  bool Servidor = true;                // this computer is the server (also when offline)

  // Credits screen: the cards shown, each in its own slot, and the clock time
  // the credits started at.
  struct TImagenCreditos {
    TImagen* Imagen = nullptr;
    std::string Clave;   // its picture's name, also the key of its texts in [Textos]
    int X = 0, Y = 0;
    double Fase = 0;
  };
  std::vector<TImagenCreditos> ImagenesCreditos;
  int TiempoCreditos = 0;
  bool CreditosEmpezados = false;
  uint32_t InicioCreditos = 0;
  double VelocidadPuntero = 0;
  // The pause key has stopped the game (its caption is over the frame).
  bool Pausado = false;
  // Whose first seconds of a level-1 stage the how-to-play line shows
  // (stage and player number), and for how long it has.
  std::string ComoJugarDe;
  int TiempoComoJugar = 0;

  // Fonts of the texts the windows and screens draw with TrueType.
  static TFuente FuenteVerdana(int puntos, uint32_t color = 0xC0C0C0);

private:
  std::unique_ptr<IJuego> FJuego;
  // What the web services reach of the game, and the options window's
  // online services; both outlive Web.
  std::unique_ptr<web::IJuegoWeb> FJuegoWeb;
  std::unique_ptr<TServiciosOpciones> FServiciosOpciones;
  std::unique_ptr<IEntornoWeb> FEntornoWeb;
  std::unique_ptr<IPaginasWeb> FPaginas;
  std::unique_ptr<TDXTimer> FTimerWeb;
  std::unique_ptr<TServiciosLobby> FServiciosLobby;
  int FCodigoSalida = 0;
  std::unique_ptr<TF_Mensaje> FMensaje;
  std::unique_ptr<TF_Espera> FEspera;
  std::unique_ptr<IJuegoActualizacion> FJuegoActualizacion;
  std::unique_ptr<TDialogosActualizacion> FDialogosActualizacion;
  bool FDesmontado = false;
};
