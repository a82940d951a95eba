/*
 * Runs a network game with no window and reports it as JSON lines. Preparar builds a temporary
 * program folder that links the content pack, copies the stage when hosting and writes player
 * profiles and a configuration, then starts the real main window on the real clock, waits for its
 * menu, opens or joins the session and queues the local players. The object also listens to the
 * session engine: its events become lines through Linea, held in FPendientes until Ejecutar
 * supplies the output. Ejecutar runs frames, gives newly joined local players an input source and
 * reports UDP and heir changes; it ends by leaving the session and printing a summary. Preparar
 * must have succeeded before Ejecutar, which dereferences the main window.
 */
#include "shell/SesionSinVentana.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "actors/Jugador.h"
#include "actors/Perfil.h"
#include "platform/Aplicacion.h"
#include "platform/Rutas.h"
#include "platform/Texto.h"
#include "shell/Mensaje.h"
#include "shell/Principal.h"
#include "shell/Programa.h"
#include "shell/Recorrido.h"
#include "sound/MezcladorMudo.h"

namespace fs = std::filesystem;

namespace {

// Frame interval in milliseconds, given to the main window's timer once the session is open.
constexpr int kPasoMs = 15;
// Cap on recorded messages; each one writes two files, so a run leaves at most 800 files.
constexpr int kGrabacionesMaximas = 400;

// Profile name for slot i, e.g. 3 gives "JUGADOR3"; used for the profile files, the configuration
// and the queued players.
std::string NombrePerfil(int i) { return "JUGADOR" + std::to_string(i); }

}  // namespace

std::string TextoJson(const std::string& cp1252) {
  std::string r = "\"";
  for (unsigned char c : texto::Cp1252AUtf8(cp1252)) {
    switch (c) {
      case '"': r += "\\\""; break;
      case '\\': r += "\\\\"; break;
      case '\n': r += "\\n"; break;
      case '\r': r += "\\r"; break;
      case '\t': r += "\\t"; break;
      default:
        if (c < 0x20) {
          char u[8];
          std::snprintf(u, sizeof u, "\\u%04x", c);
          r += u;
        } else {
          r += static_cast<char>(c);
        }
    }
  }
  return r + "\"";
}

TSesionSinVentana::TSesionSinVentana(TOpcionesSesion opciones) : FOpciones(std::move(opciones)) {}

// The listener is detached first so that closing the main window cannot call back into this object
// while it is being destroyed. The main window is released before the application it was built on.
// remove_all deletes the symlinks themselves, not the pack they point to, and its error is
// ignored.
TSesionSinVentana::~TSesionSinVentana() {
  if (FPrincipal) {
    if (FPrincipal->Online) FPrincipal->Online->FijarEventos(nullptr);
    FPrincipal->FormClose();
  }
  FPrincipal.reset();
  FApp.reset();
  std::error_code ec;
  if (!FTemporal.empty()) fs::remove_all(FTemporal, ec);
}

bool TSesionSinVentana::Preparar(std::string* error) {
  auto fallo = [&](const std::string& motivo) {
    if (error) *error = motivo;
    return false;
  };
  const fs::path programa(FOpciones.CarpetaPrograma);
  std::error_code ec;
  // mkdtemp replaces the XXXXXX in place, which is why the string's own buffer is passed.
  std::string plantilla = (fs::temp_directory_path() / "frelkin-sesion-XXXXXX").string();
  if (!mkdtemp(plantilla.data())) return fallo("cannot make a temporary folder");
  FTemporal = plantilla;
  const fs::path tmp(FTemporal);
  // A program folder of our own: the pack is linked in, the stage copied.
  for (const char* parte : {"Graficos", "Enemigos", "Fonts", "Sonidos", "Musica", "Skins", "Final1.skn", "Final2.skn"}) {
    // Parts missing from the pack are skipped, and a failed link is not treated as fatal.
    const fs::path origen = programa / parte;
    if (fs::exists(origen, ec)) fs::create_symlink(fs::absolute(origen), tmp / parte, ec);
  }
  fs::create_directories(tmp / "Mapas", ec);
  fs::create_directories(tmp / "Jugadores", ec);
  std::string fase;
  // Only the host brings a stage. A folder keeps its name; an archive is copied under its full
  // name, but the stage is loaded by its stem, e.g. "Rio.zip" loads as "Rio".
  if (FOpciones.Anfitrion) {
    const fs::path origen(FOpciones.Fase);
    if (!fs::exists(origen, ec)) return fallo("no stage at " + FOpciones.Fase);
    fase = origen.filename().string();
    if (fs::is_directory(origen, ec)) {
      fs::copy(origen, tmp / "Mapas" / fase, fs::copy_options::recursive, ec);
    } else {
      fs::copy_file(origen, tmp / "Mapas" / fase, ec);
      fase = origen.stem().string();
    }
    if (ec) return fallo("cannot copy the stage: " + ec.message());
  }
  // Between 0 and 8 local players; a negative request gives none.
  const int jugadores = std::clamp(FOpciones.Jugadores, 0, 8);
  for (int i = 1; i <= jugadores; ++i) {
    TPerfil perfil;
    perfil.Nombre = NombrePerfil(i);
    // Keyboard and joystick are off, so the only input is the source Ejecutar attaches.
    perfil.Teclado = false;
    perfil.Joystick = false;
    EscribirPerfil((tmp / "Jugadores" / (perfil.Nombre + ".ini")).string(), perfil);
  }
  // A profile must exist or the first start asks for one.
  if (jugadores == 0) {
    TPerfil perfil;
    perfil.Nombre = NombrePerfil(1);
    EscribirPerfil((tmp / "Jugadores" / (perfil.Nombre + ".ini")).string(), perfil);
  }
  // Windowed, with JUGADOR1 as the selected profile, so startup has nothing to ask.
  rutas::EscribirFichero((tmp / kFicheroConfiguracion).string(),
                         "[Pantalla]\r\nPantallaCompleta=0\r\n[Perfil]\r\nNombre=" + NombrePerfil(1) + "\r\n");

  TEntornoJuego entorno;
  entorno.Carpeta = FTemporal;
  entorno.ModoSuperficie = TModoSuperficie::Nula;
  entorno.Semilla = FOpciones.Semilla;
  entorno.MostrarSplash = false;
  entorno.PanoramicoDisponible = false;
  entorno.CrearMezclador = [] { return std::make_unique<TMezcladorMudo>(); };
  TRutas rutas(FTemporal);
  for (const char* c : kCarpetasPrograma) rutas.CrearCarpeta(c);
  FApp = std::make_unique<TAplicacion>(FReloj);
  // Nobody is there to answer a window: it is closed at once.
  FApp->AlAbrirModal = [](TForma& f) { f.ModalResult = mr::Cancel; };
  // A termination signal only sets the flag; the loop in Ejecutar then ends normally and still
  // prints the summary.
  FApp->AlSenalCierre = [this] { FTerminar = true; };
  FApp->Fuentes().Registrar(rutas.Resolver("Fonts"));
  FPrincipal = std::make_unique<TF_Principal>(*FApp, entorno);
  if (!FPrincipal->FormCreate()) return fallo("the game did not start");
  FPrincipal->Show();
  TF_Principal& p = *FPrincipal;
  // The first tick comes a second after the start (real time here).
  for (int i = 0; i < 1000 && p.Pantalla != pnMenu && !FApp->Terminado(); ++i) {
    FApp->Esperar();
    FApp->ProcesarMensajes();
  }
  if (p.Pantalla != pnMenu) return fallo("the game did not reach its menu");

  TVRXOnline& red = *p.Online;
  red.FijarEventos(this);
  if (!FOpciones.Grabar.empty()) {
    fs::create_directories(FOpciones.Grabar, ec);
    // Received frames are recorded only when a folder was given.
    red.AlRecibirTrama = [this](std::string_view c, std::string_view m, bool u) { Grabar(c, m, u); };
  }
  // The session carries names in Windows-1252, while the option is UTF-8.
  const std::string nombre = texto::Utf8ACp1252(FOpciones.Nombre);
  bool abierta = false;
  if (FOpciones.Anfitrion) {
    red.FModoUDP = FOpciones.UDP;
    abierta = red.CrearSesion(FOpciones.Puerto, nombre);
  } else {
    // Should it take over, it listens on the port it joined unless told.
    const int propio = FOpciones.PuertoPropio > 0 ? FOpciones.PuertoPropio : FOpciones.Puerto;
    abierta = red.UnirseSesion(FOpciones.Servidor, FOpciones.Puerto, FOpciones.Heredero, nombre, propio);
  }
  if (!abierta)
    return fallo(FOpciones.Anfitrion ? "cannot host on port " + std::to_string(FOpciones.Puerto)
                                     : "cannot join " + FOpciones.Servidor + ":" + std::to_string(FOpciones.Puerto));
  // The mode field is set before the session is created, and the engine is switched only once the
  // session is open.
  if (FOpciones.Anfitrion) red.ActivarUDP(FOpciones.UDP);
  p.JuegoOnline = true;
  p.Servidor = red.Servidor();
  p.DXTimer.Interval = kPasoMs;
  // Goes straight to the game screen; a joiner receives its stage from the server instead of
  // loading one.
  p.Pantalla = pnJuego;
  if (FOpciones.Anfitrion) {
    p.CargarFase(fase);
    if (!p.Mapa) return fallo("the stage did not load");
  }
  // Each slot 1..jugadores gets its profile queued and its entry wait set to 0; the players appear
  // during later frames, which is why Ejecutar watches for them.
  for (int i = 1; i <= jugadores; ++i) {
    p.PerfilPendiente[static_cast<size_t>(i)] = NombrePerfil(i);
    p.EsperaEntrada[static_cast<size_t>(i)] = 0;
  }
  return true;
}

// Lines produced before Ejecutar are kept, in order, and flushed when the output arrives.
void TSesionSinVentana::Linea(const std::string& linea) {
  if (FSalida) {
    FSalida(linea);
  } else {
    FPendientes.push_back(linea);
  }
}

void TSesionSinVentana::Evento(const std::string& nombre, const TVRXEquipo& e, const std::string& extra) {
  // The event name is not escaped, so it must be a plain literal; extra must begin with ", ".
  Linea("{\"event\": \"" + nombre + "\", \"id\": " + std::to_string(e.FId) + ", \"name\": " + TextoJson(e.FNombre) +
        extra + "}");
}

void TSesionSinVentana::AlReconectar(TVRXEquipo& e) {
  // A local peer reconnecting means this computer took over as server, so the main window's server
  // flag is refreshed.
  Evento(e.FEsLocal ? "became_server" : "reconnected", e);
  if (FPrincipal) FPrincipal->Servidor = FPrincipal->Online->Servidor();
}
void TSesionSinVentana::AlNuevoEquipo(TVRXEquipo& e) { Evento("peer_joined", e); }
void TSesionSinVentana::AlEquipoSale(TVRXEquipo& e) { Evento("peer_left", e); }
void TSesionSinVentana::AlEquipoPerdido(TVRXEquipo& e) {
  Evento("peer_lost", e);
  // Losing our own peer ends the run.
  if (e.FEsLocal) FTerminar = true;
}
void TSesionSinVentana::AlMensaje(TVRXEquipo&, const std::string&, int) {
  // (What the game does with each message comes with the session logic.)
}
void TSesionSinVentana::AlCerrar() {
  Linea("{\"event\": \"closed\"}");
  FTerminar = true;
}
// -1 when the main window does not exist.
int TSesionSinVentana::DuenoJugador(int numero) { return FPrincipal ? FPrincipal->DuenoJugador(numero) : -1; }

// UDP coming up or going down with a peer (the server, for a client).
void TSesionSinVentana::RevisarUDP() {
  // The server watches every remote peer, a client only the server. A link counts as on only when
  // the session allows UDP and the relevant flag is set: the peer's own on the server, the local
  // one on a client. An unseen peer counts as off, so it is first reported only once its link is
  // on.
  TVRXOnline& red = *FPrincipal->Online;
  if (!red.Activo()) return;
  for (const auto& e : red.Equipos()) {
    if (e->FEsLocal || (!red.Servidor() && !e->FEsServidor)) continue;
    const bool activo = red.FModoUDP && (red.Servidor() ? e->FUDP : red.EquipoLocal().FUDP);
    auto it = FUDP.find(e->FId);
    const bool antes = it != FUDP.end() && it->second;
    if (activo != antes) Evento("udp", *e, std::string(", \"on\": ") + (activo ? "true" : "false"));
    FUDP[e->FId] = activo;
  }
}

// The computer that takes over should the server leave.
void TSesionSinVentana::RevisarHeredero() {
  TVRXOnline& red = *FPrincipal->Online;
  // Reports only when the heir changes; the name is empty when the id is 0 or less or names no
  // peer.
  if (!red.Activo() || red.FIdHeredero == FHeredero) return;
  FHeredero = red.FIdHeredero;
  const TVRXEquipo* e = red.EquipoConId(FHeredero);
  Linea("{\"event\": \"heir\", \"id\": " + std::to_string(FHeredero) +
        ", \"name\": " + TextoJson(e && FHeredero > 0 ? e->FNombre : std::string()) + "}");
}

void TSesionSinVentana::Grabar(std::string_view crudo, std::string_view mensaje, bool porUDP) {
  // Files are numbered 0001 to 0400; the raw frame is prefixed by its transport and the decoded
  // message by msg-.
  if (FGrabados >= kGrabacionesMaximas) return;
  ++FGrabados;
  char nombre[32];
  std::snprintf(nombre, sizeof nombre, "%04d", FGrabados);
  const fs::path carpeta(FOpciones.Grabar);
  rutas::EscribirFichero((carpeta / ((porUDP ? "udp-" : "tcp-") + std::string(nombre))).string(), std::string(crudo));
  rutas::EscribirFichero((carpeta / ("msg-" + std::string(nombre))).string(), std::string(mensaje));
}

void TSesionSinVentana::Ejecutar(const std::function<void(const std::string&)>& salida) {
  FSalida = salida;
  for (const std::string& l : FPendientes) FSalida(l);
  FPendientes.clear();
  TF_Principal& p = *FPrincipal;
  TVRXOnline& red = *p.Online;
  const uint32_t inicio = FReloj.Ahora();
  while (!FTerminar && !FApp->Terminado() && red.Activo()) {
    // The time limit counts from the start of Ejecutar, not from Preparar.
    if (FOpciones.Milisegundos > 0 && DiferenciaTicks(FReloj.Ahora(), inicio) >= FOpciones.Milisegundos) break;
    FApp->Esperar();
    FApp->ProcesarMensajes();
    // A takeover can make this computer the server, so the flag is refreshed each frame.
    p.Servidor = red.Servidor();
    // Local players that joined get their driver.
    for (TJugador* j : p.ListaJugadores) {
      // Remote players, players without an input and players that already have a source are
      // skipped, so each local player is set up once.
      if (!j->FLocal || !j->FEntrada || j->FEntrada->Fuente) continue;
      if (!FOpciones.Autopiloto) {
        j->FEntrada->Fuente = [] { return TEstados(); };
        continue;
      }
      FPilotos.push_back(std::make_unique<TAutopiloto>());
      TAutopiloto* piloto = FPilotos.back().get();
      TF_Principal* principal = &p;
      const int numero = j->FNumero;
      // The player is looked up by slot on every call, so a player that has left yields empty
      // input; the autopilot lives in FPilotos for the whole run.
      j->FEntrada->Fuente = [piloto, principal, numero] {
        TJugador* yo = principal->JugadorEnHueco[static_cast<size_t>(numero)];
        return yo ? piloto->Decidir(*principal, *yo) : TEstados();
      };
    }
    RevisarUDP();
    RevisarHeredero();
  }
  // The summary is taken before leaving.
  bool udp = false;
  // The summary is taken before leaving: udp is true if any remote peer's link is on, by the same
  // rule as RevisarUDP.
  if (red.Activo())
    for (const auto& e : red.Equipos())
      if (!e->FEsLocal) udp = udp || (red.FModoUDP && (red.Servidor() ? e->FUDP : red.EquipoLocal().FUDP));
  const size_t equipos = red.Activo() ? red.Equipos().size() : 0;
  if (red.Activo()) {
    red.VaciarLotes(1000);
    red.SalirSesion();
  }
  p.JuegoOnline = false;
  // The message counters are read after leaving the session.
  FSalida("{\"peers\": " + std::to_string(equipos) + ", \"udp\": " + (udp ? "true" : "false") +
          ", \"sent\": " + std::to_string(red.Enviados()) + ", \"received\": " + std::to_string(red.Recibidos()) +
          ", \"dropped\": " + std::to_string(red.Descartados()) + "}");
}
