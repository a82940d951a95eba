#include "web/ServiciosWeb.h"

#include <chrono>

#include "actors/Jugador.h"
#include "platform/Conversion.h"
#include "platform/Ini.h"
#include "platform/Texto.h"

namespace web {

namespace {

constexpr const char* kConfiguracion = "Configuracion";

bool Contiene(const std::string& t, const char* marca) { return t.find(marca) != std::string::npos; }

// Publishing, list and record replies end in "FFIINN". One without it was cut
// on the way (a half list, a record reply without its result): it counts as
// no reply at all.
std::string Completa(const std::string& respuesta) {
  return Contiene(respuesta, kFinRespuesta) ? respuesta : std::string();
}

}  // namespace

TServiciosWeb::TServiciosWeb(IJuegoWeb& juego, std::shared_ptr<IPeticionWeb> peticion)
    : FJuego(juego), FPrincipal(peticion), FRefresco(peticion) {}

TServiciosWeb::~TServiciosWeb() { Cerrar(); }

void TServiciosWeb::Cerrar() {
  // The slot whose replies are ignored goes first: it carries the refreshes
  // and a removal sent as the program closes, which should still arrive.
  // Whatever is left of the grace goes to the main slot.
  const auto inicio = std::chrono::steady_clock::now();
  FRefresco.Cerrar(TRanuraWeb::kGraciaCierre);
  const auto usado =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio).count();
  FPrincipal.Cerrar(TRanuraWeb::kGraciaCierre - static_cast<int>(std::min<int64_t>(usado, TRanuraWeb::kGraciaCierre)));
  FRecords.clear();
}

std::shared_ptr<const TThreadWeb> TServiciosWeb::Lanzar(const std::string& relativa, int tiempoEspera) {
  return FPrincipal.Lanzar(FJuego.URLBase() + relativa, tiempoEspera);
}

std::string TServiciosWeb::Esperar(const std::shared_ptr<const TThreadWeb>& hilo) {
  while (!hilo->Terminado())
    if (!FJuego.ProcesarMensajes()) return std::string();
  return hilo->Respuesta();
}

TJugador* TServiciosWeb::BuscarJugador(const std::string& nombre) {
  if (nombre.empty()) return nullptr;
  TJugador* cualquiera = nullptr;
  for (TJugador* j : FJuego.Jugadores()) {
    if (!j || j->FNombre != nombre) continue;
    if (j->FLocal) return j;
    if (!cualquiera) cualquiera = j;
  }
  return cualquiera;
}

bool TServiciosWeb::Sigue(const TJugador* jugador, const std::string& nombre) {
  if (!jugador) return false;
  for (const TJugador* j : FJuego.Jugadores())
    if (j == jugador) return j->FNombre == nombre;
  return false;
}

void TServiciosWeb::Avisar(const std::string& texto) { FJuego.MostrarMensaje(texto, "", FJuego.Msg("b1"), ""); }

void TServiciosWeb::DescargarYTerminar(const std::string& direccion) {
  FJuego.MostrarEspera(FJuego.Msg("m62"));
  FJuego.AbrirDireccion(direccion);
  FJuego.TerminarPrograma();
}

// ---------------------------------------------------------------------------
// Reply handling

bool TServiciosWeb::ProcesarRespuestaWeb(const std::string& respuesta, bool juntar, const std::string& jugador,
                                         bool enMensaje) {
  auto mostrar = [&](const std::string& texto) {
    if (enMensaje) Avisar(texto);
    else FJuego.AnadirLineaChat("CPU", texto);
  };
  const std::string si = FJuego.Msg("b3"), no = FJuego.Msg("b4");

  // A message for the player. With an address it waits: it is then a question
  // offering that address, asked only when the reply is not an error.
  TJugador* nombrado = BuscarJugador(jugador);
  std::string mensaje;
  const bool hayMensaje = MensajeMarcado(respuesta, mensaje);
  const std::string direccion = DireccionOfrecida(respuesta);
  if (hayMensaje && direccion.empty()) mostrar(mensaje);

  const int error = ErrorComun(respuesta);
  if (error != 0) {
    auto texto = [&](const char* clave) {
      return juntar ? FJuego.Msg("m86") + "\r" + FJuego.Msg(clave) : FJuego.Msg(clave);
    };
    switch (error) {
      case 1: mostrar(texto("m82")); break;
      case 2:
        // An old game version: a newer one is offered when the reply names
        // where it is.
        if (direccion.empty()) mostrar(texto("m83"));
        else if (FJuego.MostrarMensaje(texto("m83"), si, "", no) == 1) DescargarYTerminar(direccion);
        break;
      case 3:
        if (!enMensaje) FJuego.AnadirLineaChat("CPU", juntar ? texto("m84") : FJuego.Msg("m86"));
        else if (FJuego.MostrarMensaje(texto("m84"), si, "", no) == 1)
          FJuego.AbrirPaginaWeb(FJuego.URLBase() + "registro.php?publi=n", "", false);
        break;
      default: mostrar(texto("m85")); break;
    }
    if (error == 3 || error == 4) {
      // The account is unknown or its password wrong: the password a local
      // player's profile remembers is forgotten (if the player is still
      // there after the windows above).
      if (Sigue(nombrado, jugador) && nombrado->FLocal) FJuego.OlvidarContrasenya(*nombrado);
    }
    return false;
  }

  if (hayMensaje && !direccion.empty()) {
    if (enMensaje) {
      if (FJuego.MostrarMensaje(mensaje, si, "", no) == 1) {
        FJuego.MostrarEspera(FJuego.Msg("m62"));
        FJuego.AbrirDireccion(direccion);
        FJuego.CerrarEspera();
      }
    } else {
      // A chat line cannot offer an address: the message alone is written.
      FJuego.AnadirLineaChat("CPU", mensaje);
    }
  }
  return true;
}

void TServiciosWeb::LeerCabeceraWeb(const std::string& cabecera, bool conAviso) {
  const TCabeceraWeb c = LeerCampos(cabecera);
  if (!c.Valida) return;
  TIniFile* ini = FJuego.Configuracion();

  // The message of the day, shown once per identifier.
  const std::string ultimo = ini ? ini->ReadString(kConfiguracion, "UltMsg", "") : std::string();
  if (c.IdMensaje != ultimo && !c.Mensaje.empty()) {
    if (ini) ini->WriteString(kConfiguracion, "UltMsg", c.IdMensaje);
    const std::string texto = texto::Reemplazar(c.Mensaje, "|", "\r");
    const size_t corchete = texto.find('[');
    if (corchete == std::string::npos) {
      Avisar(texto);
    } else {
      const std::string direccion = DireccionOfrecida(texto);
      const std::string pregunta = texto.substr(0, corchete);
      if (direccion.empty()) Avisar(pregunta);
      else if (FJuego.MostrarMensaje(pregunta, FJuego.Msg("b3"), "", FJuego.Msg("b4")) == 1) {
        DescargarYTerminar(direccion);
        return;
      }
    }
  }

  // The notice page, at most once every N hours; the first one comes 15 days
  // after the first header that asks for it.
  if (!conAviso || c.HorasAviso == 0) return;
  const double ahora = FJuego.Ahora();
  double ultimoAcceso = ini ? ini->ReadDateTime(kConfiguracion, "UltAcceso2", 0) : 0;
  if (ultimoAcceso == 0) {
    ultimoAcceso = ahora + 15;
    if (ini) ini->WriteDateTime(kConfiguracion, "UltAcceso2", ultimoAcceso);
  }
  if (ahora - static_cast<double>(c.HorasAviso) / 24.0 > ultimoAcceso) {
    if (ini) ini->WriteDateTime(kConfiguracion, "UltAcceso2", ahora);
    FJuego.AbrirPaginaWeb(FJuego.URLBase() + "index.php", "PG=si", true);
    if (!c.Aviso.empty()) Avisar(texto::Reemplazar(c.Aviso, "|", "\r"));
  }
}

// ---------------------------------------------------------------------------
// Endpoints

bool TServiciosWeb::PublicarPartida(bool nueva) {
  FJuego.ReiniciarRepublicacion();
  const TPartidaAnfitrion p = FJuego.PartidaAnfitrion();
  TDatosPublicacion d;
  d.Usuario = NombreUsuario;
  d.Clave = ClaveUsuario;
  d.Pais = PaisUsuario;
  d.Comentario = p.Comentario;
  d.Puerto = p.Puerto;
  d.Jugadores = p.Jugadores;
  d.NumeroFase = p.NumeroFase;
  d.Equipo = p.Equipo;
  d.Fase = p.Fase;
  d.Nueva = nueva;
  const std::string url = FJuego.URLBase() + ConsultaPublicar(d);
  if (!nueva) {
    // A refresh: its reply is not read, and it never takes the main slot.
    FRefresco.Lanzar(url, kTiempoPublicar);
    FJuego.FijarPartidaPublicada(true);
    return true;
  }
  FJuego.MostrarEspera(FJuego.Msg("m61"));
  std::string r = Completa(Esperar(FPrincipal.Lanzar(url, kTiempoPublicar)));
  bool publicada = false;
  if (r.empty()) {
    FJuego.CerrarEspera();
    Avisar(FJuego.Msg("m38"));
  } else {
    r = CortarFin(r);
    if (ProcesarRespuestaWeb(r, false, "", true)) {
      std::string ip;
      if (DireccionPublica(r, ip)) FJuego.FijarIPServidor(ip);
      else Avisar(FJuego.Msg("m39"));
      publicada = true;
    }
  }
  FJuego.FijarPartidaPublicada(publicada);
  FJuego.CerrarEspera();
  return publicada;
}

bool TServiciosWeb::BorrarPartida() {
  const std::string url = FJuego.URLBase() + ConsultaBorrar(FJuego.IPServidor(), FJuego.PuertoServidor());
  if (FJuego.Cerrando()) {
    // Sent, not awaited: it goes with the refreshes, whose slot is given time
    // to finish as the program closes, and after any refresh already sent.
    FRefresco.Lanzar(url, kTiempoBorrar);
    FJuego.FijarPartidaPublicada(false);
    return true;
  }
  FJuego.MostrarEspera(FJuego.Msg("m60"));
  const std::string r = Esperar(FPrincipal.Lanzar(url, kTiempoBorrar));
  const bool borrada = texto::Recortar(r).rfind("OK", 0) == 0;
  if (borrada) FJuego.FijarPartidaPublicada(false);
  FJuego.CerrarEspera();
  return borrada;
}

bool TServiciosWeb::ComprobarAcceso() {
  FJuego.MostrarEspera(FJuego.Msg("m103"));
  const std::string r = Esperar(Lanzar(ConsultaComprobar(FJuego.IPServidor(), FJuego.PuertoServidor()),
                                       kTiempoComprobar));
  FJuego.CerrarEspera();
  return !Contiene(r, "ERROR");
}

TResultadoPartidas TServiciosWeb::LeerPartidas(std::vector<TPartida>& lista) {
  lista.clear();
  TIniFile* ini = FJuego.Configuracion();
  const int indice = ini ? ini->ReadInteger(kConfiguracion, "IndiC", 0) : 0;
  std::string r = Completa(Esperar(Lanzar(
      ConsultaLeerPartidas(NombreUsuario, ClaveUsuario, PaisUsuario, FJuego.Idioma(), indice), kTiempoPartidas)));
  if (r.empty()) {
    Avisar(FJuego.Msg("m72"));
    return TResultadoPartidas::SinRespuesta;
  }
  std::string cabecera;
  if (Cabecera(r, cabecera)) LeerCabeceraWeb(cabecera, false);
  r = CortarFin(r);
  if (!ProcesarRespuestaWeb(r, false, "", true)) return TResultadoPartidas::Rechazada;
  const std::string texto = TextoLista(r);
  if (texto.empty()) {
    Avisar(FJuego.Msg("m73"));
    return TResultadoPartidas::Vacia;
  }
  if (!web::LeerPartidas(texto, lista)) Avisar(FJuego.Msg("m74"));
  return TResultadoPartidas::Leidas;
}

void TServiciosWeb::SubirRecord(TJugador* jugador, bool llegado, bool ganador) {
  if (!jugador || !jugador->FLocal) return;
  TDatosRecord d;
  if (!FJuego.FaseCargada(d.Fase, d.VersionFase, d.HuellaFase)) return;
  d.Online = FJuego.SesionAbierta();
  if (!d.Online && !jugador->FSubirOffline) return;
  d.Trucos = FJuego.TrucosActivos();
  // A record made with a cheat on still goes up, marked so; the player is told.
  if (d.Trucos) FJuego.AnadirLineaChat("CPU", FJuego.Msg("m96"));
  d.Jugador = jugador->FNombre;
  d.Clave = FJuego.ContrasenyaJugador(*jugador);
  d.Puntos = Truncar<int32_t>(jugador->FPuntos);
  d.PuntosFase = Truncar<int32_t>(jugador->FPuntosFase);
  d.HuellaEnemigos = FJuego.HuellaEnemigos();
  d.Pais = jugador->FPais;
  d.Llegado = llegado;
  d.Ganador = ganador;
  d.Idioma = FJuego.Idioma();
  FRecords.push_back(Lanzar(ConsultaRecord(d), kTiempoRecord));
}

void TServiciosWeb::ProcesarRespuestaRecord() {
  // A window opened below lets further ticks run: they leave the next reply
  // for later.
  if (FProcesandoRecord || FRecords.empty() || !FRecords.front()->Terminado()) return;
  const std::shared_ptr<const TThreadWeb> hilo = FRecords.front();
  FRecords.pop_front();
  std::string r = Completa(hilo->Respuesta());
  if (r.empty()) return;
  struct TGuarda {
    bool& b;
    explicit TGuarda(bool& v) : b(v) { b = true; }
    ~TGuarda() { b = false; }
  } guarda(FProcesandoRecord);

  std::string cabecera;
  if (Cabecera(r, cabecera)) LeerCabeceraWeb(cabecera, true);
  r = CortarFin(r);
  std::string nombre;
  JugadorNombrado(r, nombre);
  TJugador* jugador = BuscarJugador(nombre);
  bool otroLocal = false;
  for (const TJugador* j : FJuego.Jugadores())
    if (j && j->FLocal && j != jugador) otroLocal = true;
  if (!ProcesarRespuestaWeb(r, true, nombre, !otroLocal)) return;

  // The record's outcome, for the player if it is still in the game.
  auto puntuar = [&](double puntos) {
    if (Sigue(jugador, nombre)) jugador->FPuntos = puntos;
  };
  auto linea = [&](const char* clave) {
    FJuego.AnadirLineaChat("CPU", FJuego.Msg("m86") + "\r" + FJuego.Msg(clave));
  };
  if (Contiene(r, "*ERR5*")) {
    puntuar(0.6);
    linea("m87");
  }
  if (Contiene(r, "*ERR6*")) {
    puntuar(0.5);
    linea("m88");
  }
  if (Contiene(r, "*ERR7*")) {
    puntuar(0.4);
    linea("m89");
  }
  if (Contiene(r, "*ERR8*")) FJuego.AnadirLineaChat("CPU", FJuego.Msg("m86"));
  if (Contiene(r, "*ERR9*")) {
    puntuar(0.7);
    const std::string texto = FJuego.Msg("m86") + "\r" + FJuego.Msg("m90");
    if (FJuego.MostrarMensaje(texto, FJuego.Msg("b3"), "", FJuego.Msg("b4")) == 1) {
      // The program ends only to fetch a newer stage the reply names.
      const std::string direccion = DireccionOfrecida(r);
      if (!direccion.empty()) DescargarYTerminar(direccion);
    }
  }
}

bool TServiciosWeb::CambiarContrasenya(const std::string& nombre, const std::string& actual,
                                       const std::string& nueva) {
  FJuego.MostrarEspera(FJuego.Msg("m75"));
  const std::string r = Esperar(Lanzar(ConsultaCambiarContrasenya(nombre, actual, nueva), kTiempoContrasenya));
  FJuego.CerrarEspera();
  const char* clave = "m81";
  bool cambiada = false;
  if (r.empty()) clave = "m76";
  else if (Contiene(r, "OK")) {
    clave = "m78";
    cambiada = true;
  } else if (Contiene(r, "ERR1")) clave = "m77";
  else if (Contiene(r, "ERR2")) clave = "m79";
  else if (Contiene(r, "ERR3")) clave = "m80";
  Avisar(FJuego.Msg(clave));
  return cambiada;
}

// ---------------------------------------------------------------------------
// Pages

void TServiciosWeb::AbrirRegistro() { FJuego.AbrirPaginaWeb(FJuego.URLBase() + "registro.php", "", false); }

void TServiciosWeb::AbrirRecords() {
  FJuego.AbrirPaginaWeb(FJuego.URLBase() + "jugadores.php?publi=n", "", false);
}

}  // namespace web
