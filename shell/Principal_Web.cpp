// The web services as the main window runs them: what they reach of the game,
// the options window's online actions, the pages opened in a browser, and the
// hosted game's republishing.
#include "actors/Jugador.h"
#include "actors/Perfil.h"
#include "online/VRXOnline.h"
#include "platform/Navegador.h"
#include "platform/PaginasWeb.h"
#include "platform/Texto.h"
#include "shell/Lobby.h"
#include "shell/Opciones.h"
#include "shell/Principal.h"
#include "shell/ServiciosOpciones.h"
#include "shell/Sesion.h"
#include "web/ServiciosWeb.h"

namespace {

// Gives the web services what they need of the main window: its messages and waits, the event
// loop, the settings, the players and the hosted game's details, each read from or written to the
// window at the time of the call.
class TJuegoWebPrincipal final : public web::IJuegoWeb {
public:
  explicit TJuegoWebPrincipal(TF_Principal& p) : P(p) {}

  const std::string& Msg(std::string_view clave) override { return P.Msg(clave); }
  int MostrarMensaje(const std::string& texto, const std::string& boton1, const std::string& boton2,
                     const std::string& boton3) override {
    return P.MostrarMensaje(texto, boton1, boton2, boton3);
  }
  void MostrarEspera(const std::string& texto) override { P.MostrarEspera(texto); }
  void CerrarEspera() override { P.CerrarEspera(); }
  void AnadirLineaChat(const std::string& nombre, const std::string& texto) override {
    P.AnadirLineaChat(nombre, texto);
  }
  // Lets a waiting caller keep the window alive: false once the application has finished, before
  // or after this round of events; true after processing events and waiting once.
  bool ProcesarMensajes() override {
    if (P.App.Terminado()) return false;
    P.App.ProcesarMensajes();
    if (P.App.Terminado()) return false;
    P.App.Esperar();
    return true;
  }
  bool Cerrando() override { return P.Cerrando; }
  void AbrirPaginaWeb(const std::string& direccion, const std::string& datos, bool sinCerrar) override {
    P.AbrirPaginaWeb(direccion, datos, sinCerrar);
  }
  void AbrirDireccion(const std::string& direccion) override { P.AbrirEnNavegador(direccion); }
  // The timer is turned off before the window is closed, and the close asks no question.
  void TerminarPrograma() override {
    P.DXTimer.SetEnabled(false);
    P.CerrarSinPreguntar(0);
  }

  std::string URLBase() override { return P.URLWeb; }
  TIniFile* Configuracion() override { return P.Configuracion.get(); }
  double Ahora() override { return TIniFile::AhoraDateTime(); }
  std::string Idioma() override { return P.IdiomaSeleccionado(); }

  std::vector<TJugador*>& Jugadores() override { return P.ListaJugadores; }
  bool SesionAbierta() override { return P.JuegoOnline; }
  // The outputs are filled only on a true return: a map must be loaded and the stage folder named;
  // the fingerprint is computed again on every call.
  bool FaseCargada(std::string& carpeta, int& version, std::string& huella) override {
    if (!P.Mapa || P.FaseActual.empty()) return false;
    carpeta = P.FaseActual;
    version = P.Mapa->Version;
    huella = P.Mapa->CalcularHuella();
    return true;
  }
  std::string HuellaEnemigos() override { return P.HuellaEnemigos; }
  // Only the invulnerability and all-items cheats count here; the fish gift and the stage choice
  // do not.
  bool TrucosActivos() override { return P.Invulnerable || P.TodosObjetos; }
  std::string ContrasenyaJugador(const TJugador& j) override {
    // A password remembered in this run; else one a profile file written by
    // an older build still holds (read into the player as it joined).
    const std::string recordada = contrasenyas::Recordada(j.FNombre);
    return recordada.empty() ? j.FContrasenya : recordada;
  }
  // Only a local player's password is forgotten, both the remembered one and the one held in the
  // player.
  void OlvidarContrasenya(TJugador& j) override {
    if (!j.FLocal) return;
    contrasenyas::Olvidar(j.FNombre);
    j.FContrasenya.clear();
  }

  // A fresh copy of the hosted game's details; the player names include every player in the list,
  // local or not.
  web::TPartidaAnfitrion PartidaAnfitrion() override {
    web::TPartidaAnfitrion a;
    a.Comentario = P.Comentario;
    a.Puerto = P.Puerto;
    for (const TJugador* j : P.ListaJugadores) a.Jugadores.push_back(j->FNombre);
    a.NumeroFase = P.NumeroFase;
    a.Equipo = P.NombreEquipo;
    a.Fase = P.FaseActual;
    return a;
  }
  std::string IPServidor() override { return P.IPServidor; }
  int PuertoServidor() override { return P.PuertoServidor; }
  void FijarIPServidor(const std::string& ip) override { P.IPServidor = ip; }
  void FijarPartidaPublicada(bool publicada) override { P.PartidaPublicada = publicada; }
  void ReiniciarRepublicacion() override { P.TiempoRepublicar = 0; }

private:
  TF_Principal& P;
};

// The options window's online actions: the registration page and the
// password change go to the web services, the UDP mode to the network
// engine, which only the server of an open session may change.
class TServiciosOpcionesWeb final : public TServiciosOpciones {
public:
  explicit TServiciosOpcionesWeb(TF_Principal& p) : P(p) {}
  // True only with a network engine that is active and is the server.
  bool SesionServidor() const override { return P.Online && P.Online->Activo() && P.Online->Servidor(); }
  bool ModoUDP() const override { return P.Online && P.Online->FModoUDP; }
  // A change asked for outside a server session is ignored.
  void ActivarUDP(bool activo) override {
    if (SesionServidor()) P.Online->ActivarUDP(activo);
  }
  void AbrirRegistro() override {
    if (P.Web) P.Web->AbrirRegistro();
  }
  bool CambiarContrasenya(const std::string& nombre, const std::string& actual,
                          const std::string& nueva) override {
    // Without web services the change reports failure.
    return P.Web && P.Web->CambiarContrasenya(nombre, actual, nueva);
  }

private:
  TF_Principal& P;
};

// The lobby windows' web work: the game list, publishing, removing and the
// reachability check, all through the web services (whose messages are
// shown there).
class TServiciosLobbyWeb final : public TServiciosLobby {
public:
  explicit TServiciosLobbyWeb(TF_Principal& p) : P(p) {}
  // Returns an empty string on success or the message key "m72" when there are no web services;
  // the outputs are cleared first, so they are empty on that path.
  std::string LeerLista(const std::string& usuario, const std::string& clave, const std::string& pais,
                        std::vector<TPartida>& partidas, bool& cerrar) override {
    partidas.clear();
    cerrar = false;
    if (!P.Web) return "m72";
    // The credentials are stored in the web services before the list is read.
    P.Web->NombreUsuario = usuario;
    P.Web->ClaveUsuario = clave;
    P.Web->PaisUsuario = pais;
    std::vector<web::TPartida> leidas;
    const web::TResultadoPartidas r = P.Web->LeerPartidas(leidas);
    for (const web::TPartida& w : leidas) partidas.push_back(PartidaDeLaWeb(w));
    // cerrar is true only for a refused read; whatever games came back are converted either way.
    cerrar = r == web::TResultadoPartidas::Rechazada;
    return {};
  }
  TPublicacion PublicarPartida(bool nueva) override {
    if (!P.Web) return TPublicacion::SinServicio;
    return P.Web->PublicarPartida(nueva) ? TPublicacion::Publicada : TPublicacion::Fallida;
  }
  void BorrarPartida() override {
    if (P.Web) P.Web->BorrarPartida();
  }
  bool ComprobarAcceso(int puerto) override {
    // Without web services the port counts as reachable, so no warning follows.
    if (!P.Web) return true;
    // The check is made against the port stored here.
    P.PuertoServidor = puerto;
    return P.Web->ComprobarAcceso();
  }

private:
  TF_Principal& P;
};

}  // namespace

// Order matters: the game adapter must exist before the web services, which are given a reference
// to it; a request maker from the environment is used when given, else curl.
void TF_Principal::CrearServiciosWeb() {
  FJuegoWeb = std::make_unique<TJuegoWebPrincipal>(*this);
  std::shared_ptr<web::IPeticionWeb> peticion =
      Entorno.CrearPeticionWeb ? Entorno.CrearPeticionWeb() : web::CrearPeticionCurl();
  Web = std::make_unique<web::TServiciosWeb>(*FJuegoWeb, std::move(peticion));
  FServiciosOpciones = std::make_unique<TServiciosOpcionesWeb>(*this);
  // A services pointer that is already set is kept; only an empty one takes the owned object.
  if (!ServiciosOpciones) ServiciosOpciones = FServiciosOpciones.get();
  FServiciosLobby = std::make_unique<TServiciosLobbyWeb>(*this);
  if (!ServiciosLobby) ServiciosLobby = FServiciosLobby.get();
}

void TF_Principal::AbrirPaginaWeb(const std::string& direccion, const std::string& datosFormulario,
                                  bool sinCerrar) {
  Paginas().AbrirPaginaWeb(direccion, datosFormulario, sinCerrar);
}

void TF_Principal::AbrirEnNavegador(const std::string& direccion) {
  // Invalid addresses are dropped without notice; an opener from the environment is preferred to
  // the built-in one.
  if (!DireccionWebValida(direccion)) return;
  if (Entorno.AbrirEnSistema) Entorno.AbrirEnSistema(direccion);
  else AbrirDireccion(direccion);
}

void TF_Principal::AbrirRecords() {
  if (Web) Web->AbrirRecords();
}

void TF_Principal::RepublicarPartida() {
  // Only the server of a published game republishes, as an update rather than a new game.
  if (Web && Servidor && PartidaPublicada) Web->PublicarPartida(false);
}

// Loads the current profile's name, password and country into the web services and reports whether
// both name and password are there.
bool TF_Principal::CuentaDelPerfil() {
  if (!Web) return false;
  std::string perfil;
  // A PerfilActual out of range, negative or too large, leaves the name empty and so gives false.
  if (PerfilActual >= 0 && PerfilActual < static_cast<int>(Perfiles.size()))
    perfil = Perfiles[static_cast<size_t>(PerfilActual)];
  if (perfil.empty()) return false;
  const TPerfil p = LeerPerfil(Rutas.Resolver("Jugadores\\" + perfil + ".ini"));
  // A password remembered in this run wins over the one stored in the profile file.
  std::string clave = contrasenyas::Recordada(perfil);
  if (clave.empty()) clave = p.Contrasenya;
  // The name is trimmed and lower-cased, and a profile without a country uses "es"; these fields
  // are set even when false is returned.
  Web->NombreUsuario = texto::MinusculasAscii(texto::Recortar(p.Nombre));
  Web->ClaveUsuario = clave;
  Web->PaisUsuario = p.Pais.empty() ? "es" : p.Pais;
  return !Web->NombreUsuario.empty() && !Web->ClaveUsuario.empty();
}

// Publishes a newly created game and returns false only when the publish itself failed; without
// lobby services the game opens unlisted and true is returned.
bool TF_Principal::PublicarPartidaCreada() {
  TServiciosLobby* web = ServiciosLobby;
  if (!web) return true;
  // The web services remove and check the game by its address and port.
  PuertoServidor = Puerto;
  switch (web->PublicarPartida(true)) {
    case TServiciosLobby::TPublicacion::Publicada:
      PartidaPublicada = true;
      // Reachability is checked only when the Comprobar setting (on by default) allows it and it
      // has not been done yet; an unreachable port gets a warning with its number and unpublishes
      // the game, yet true is still returned.
      if (Configuracion && Configuracion->ReadBool("Conexiones", "Comprobar", true) && !AccesoComprobado(*this) &&
          !web->ComprobarAcceso(Puerto)) {
        MostrarMensaje(texto::Reemplazar(Msg("m104"), "%d", std::to_string(Puerto)), "", Msg("b1"), "");
        web->BorrarPartida();
        PartidaPublicada = false;
      }
      return true;
    case TServiciosLobby::TPublicacion::Fallida:
      // On failure the listing is removed anyway and the game is left unpublished.
      web->BorrarPartida();
      PartidaPublicada = false;
      return false;
    case TServiciosLobby::TPublicacion::SinServicio:
      PartidaPublicada = false;  // open, unlisted
      return true;
  }
  // Reached only by a value outside the three cases.
  return true;
}

void TF_Principal::RetirarPartida() {
  // Nothing is sent when the game was never published.
  if (!PartidaPublicada) return;
  if (ServiciosLobby) ServiciosLobby->BorrarPartida();
  PartidaPublicada = false;
}
