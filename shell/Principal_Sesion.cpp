// Shared play: session events, the game messages of the other computers,
// and what this computer tells them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

#include "actors/Enemigo.h"
#include "actors/Jugador.h"
#include "engine/Codificacion.h"
#include "online/MensajesJuego.h"
#include "platform/Texto.h"
#include "shell/Mensaje.h"
#include "shell/Principal.h"
#include "shell/Sesion.h"
#include "sound/VRXSonido.h"

namespace cod = codificacion;
using namespace mensajes;

namespace {

// Names heard from the network are kept this long at most.
constexpr size_t kLargoNombreRed = 32;

// Cuts a name to its first 32 bytes; a shorter name is kept whole. For example, a 40-byte name
// keeps bytes 0 to 31.
std::string NombreRed(std::string_view nombre) { return std::string(nombre.substr(0, kLargoNombreRed)); }

}  // namespace

// Every network call in this class goes through here, so P.Online must be set before any of them
// runs.
TVRXOnline& TSesionJuego::Red() { return *P.Online; }

int TSesionJuego::DuenoJugador(int numero) { return P.DuenoJugador(numero); }

// ---------------------------------------------------------------------------
// Opening and ending

bool TSesionJuego::IniciarSesion(bool crear) {
  // Only joining needs an address. A blank or whitespace-only IPServidor shows m33 and gives up
  // before any network attempt.
  if (!crear && texto::Recortar(IPServidor).empty()) {
    P.MostrarMensaje(P.Msg("m33"), "", P.Msg("b1"), "");
    return false;
  }
  TVRXOnline& red = Red();
  bool abierta = false;
  // Only a failed join can try again, up to 100 times, and only while the player answers 1 to m35.
  // A failed host attempt shows m34 and stops after one try.
  for (int intento = 0; intento < 100; ++intento) {
    P.MostrarEspera(P.Msg(crear ? "m56" : "m57"));
    setpriority(PRIO_PROCESS, 0, 0);
    // PuedoCrear is read again on each attempt. AlNuevoEquipo sets it to true once a remote team
    // has joined this computer.
    const bool puedoCrear = P.Configuracion && P.Configuracion->ReadBool("Conexiones", "PuedoCrear", false);
    abierta = crear ? red.CrearSesion(P.Puerto, P.NombreEquipo)
                    : red.UnirseSesion(IPServidor, PuertoServidor, puedoCrear, P.NombreEquipo, P.Puerto);
    if (abierta) break;
    if (crear) {
      P.MostrarMensaje(P.Msg("m34"), "", P.Msg("b1"), "");
      break;
    }
    if (P.MostrarMensaje(P.Msg("m35"), P.Msg("b5"), "", P.Msg("b2")) != 1) break;
  }
  // Restores the priority that held before the attempt loop: -5 when P.Prioridad is set, 0
  // otherwise.
  setpriority(PRIO_PROCESS, 0, P.Prioridad ? -5 : 0);
  P.CerrarEspera();
  // A failed attempt still goes through AbandonarSesion, so the flags return to the offline state
  // in which this computer is its own server.
  if (!abierta) {
    AbandonarSesion();
    return false;
  }
  P.JuegoOnline = true;
  // The role comes from the network layer, which also reports it again after each reconnection.
  P.Servidor = red.Servidor();
  // Both counters restart here, so the state-request limit and the master hand-over count from the
  // opening of the session.
  P.TiempoOnline = 0;
  P.TiempoMaster = 0;
  ProblemaFase.clear();
  if (crear) {
    PuertoServidor = P.Puerto;
    P.PuertoServidor = P.Puerto;
  } else {
    P.App.FijarPuntero(TAplicacion::TPuntero::Oculto);
  }
  return true;
}

// Leaves the network session only if it is active. The flags are reset in every case.
void TSesionJuego::AbandonarSesion() {
  if (P.Online && P.Online->Activo()) P.Online->SalirSesion();
  P.JuegoOnline = false;
  P.Servidor = true;
}

void TSesionJuego::TerminarPartidaOnline(bool preguntar) {
  // Guards against a second run while this one is still ending. AlCerrar checks the same flag, so
  // the closing that this method causes raises no new end.
  if (FTerminando) return;
  if (preguntar) {
    // Answer 1 cancels. Answer 2 stays in the game: the host reloads and chooses a stage, while a
    // client opens the options and rereads its local players' profiles. Any other answer ends the
    // game.
    const int r = P.MostrarMensaje(P.Msg("m36"), P.Msg("b13"), P.Msg(P.Servidor ? "b9" : "b14"), P.Msg("b6"));
    if (r == 1) return;
    if (r == 2) {
      if (P.Servidor) {
        P.CargarFase(" ");
        P.ElegirFase();
      } else {
        P.AbrirOpciones();
        for (TJugador* j : P.ListaJugadores)
          if (j->FLocal) j->CargarPerfil();
      }
      return;
    }
  }
  FTerminando = true;
  P.MostrarEspera(P.Msg("m59"));
  // The numbers are copied first because QuitarJugador changes ListaJugadores.
  std::vector<int> locales;
  for (TJugador* j : P.ListaJugadores)
    if (j->FLocal) locales.push_back(j->FNumero);
  for (int n : locales) {
    P.TiempoOnline = 0;
    if (P.Online->Activo()) Red().AnadirALote(true, SalirJugador(n, '1'), false);
    P.QuitarJugador(n, "1");
  }
  // Worked out before the flags are reset below, because those flags decide whether the listing
  // must be withdrawn after the return to the menu.
  const bool listada = P.JuegoOnline && P.Servidor && P.PartidaPublicada;
  P.GuardarConfiguracion();
  if (P.Online->Activo()) {
    // The batched leave messages are sent and emptied before the session is left, so the other
    // computers learn of each departure.
    Red().EnviarLotes(1000);
    Red().VaciarLotes(1000);
    AbandonarSesion();
  }
  P.JuegoOnline = false;
  P.Servidor = true;
  P.SalirAlMenu();
  // The host's game leaves the web list.
  if (listada) P.RetirarPartida();
  P.PartidaPublicada = false;
  P.CerrarEspera();
  // The game timer is turned back on, since AlEquipoPerdido and Version turn it off before asking
  // for the end.
  P.DXTimer.SetEnabled(true);
  FTerminando = false;
}

// Network events only set FFinPendiente. The end itself runs here, without a question.
// RecibirMensaje stops reading while the flag is set.
void TSesionJuego::TerminarSiToca() {
  if (!FFinPendiente) return;
  FFinPendiente = false;
  TerminarPartidaOnline(false);
}

// ---------------------------------------------------------------------------
// Senders

void TSesionJuego::EnviarListaJugadores(int id) {
  // Each player's state is batched first, then the list is sent to id. With no players, nothing is
  // batched or sent.
  std::vector<TJugadorLista> lista;
  for (TJugador* j : P.ListaJugadores) {
    lista.push_back({j->FNumero, j->FEquipo, j->FNombre});
    Red().AnadirALote(true, j->MensajeEstado(), false);
  }
  if (!lista.empty()) Red().Enviar(static_cast<int16_t>(id), ListaJugadores(lista), false);
}

int64_t TSesionJuego::TiempoRestante() const {
  // The difference is taken as signed 32-bit, so a wrapped clock keeps its sign. It is kept in 8
  // ms units: 20000 ms left gives 2500, and a past start gives 0.
  const int64_t ms = static_cast<int32_t>(P.InicioTiempo - P.App.Reloj().Ahora());
  return std::clamp<int64_t>(std::llround(ms / 8.0), 0, cod::kMaximoNumero);
}

// With a name, this describes that catalogue stage: its counter is the stage's Nivel, or
// NumeroFase when Nivel is 0. Without a name, it describes the loaded stage, with counter 0 when
// sinContador is set.
void TSesionJuego::EnviarEstadoFase(int id, bool sinContador, const std::string& nombre) {
  if (!P.Online || !P.Online->Activo()) return;
  TEstadoFase e;
  e.EnMarcha = P.TiempoEnMarcha;
  e.Restante = TiempoRestante();
  if (!nombre.empty()) {
    const TVRXInfoMapa* info = P.InfoCatalogo(nombre);
    e.Huella = info ? info->Huella.substr(0, 4) : "0000";
    e.Contador = info && info->Nivel != 0 ? info->Nivel : P.NumeroFase;
    e.Carpeta = texto::Recortar(nombre);
  } else {
    e.Contador = sinContador ? 0 : P.NumeroFase;
    if (P.Mapa && !P.FaseActual.empty()) {
      e.Huella = P.InfoFaseActual.Huella.substr(0, 4);
      e.Carpeta = texto::Recortar(P.FaseActual);
    }
  }
  while (e.Huella.size() < 4) e.Huella += '0';
  Red().Enviar(static_cast<int16_t>(id), EstadoFase(e), false);
}

void TSesionJuego::AnunciarJugador(const TJugador& j) {
  if (!P.JuegoOnline || !P.Online->Activo()) return;
  Red().AnadirALote(true, Unirse(j.FNumero, j.FEquipo, NombreJugador(j.FNombre)), false);
}

// The server takes this request in Control and accepts only 5 or 50 seconds.
void TSesionJuego::PedirBonoTiempo(int segundos) { Red().Enviar(0, mensajes::BonoTiempo(segundos), false); }

void TSesionJuego::BonoTiempo(int segundos) {
  const uint32_t ahora = P.App.Reloj().Ahora();
  // A second bonus within 1000 ms of the previous one is dropped.
  if (HayBono && DiferenciaTicks(ahora, UltimoBonoTiempo) <= 1000) return;
  HayBono = true;
  UltimoBonoTiempo = ahora;
  // For example, 50 seconds moves the stage's end 50000 ms later. Sending the stage state then
  // lets the clients take the new time from Restante.
  P.InicioTiempo += static_cast<uint32_t>(segundos) * 1000u;
  EnviarEstadoFase(0);
  if (P.Sonido) P.Sonido->ReproducirSonido("CorazonVerde", 0);
}

// ---------------------------------------------------------------------------
// Session events

void TSesionJuego::AlNuevoEquipo(TVRXEquipo& e) {
  // Only the server sends the newcomer anything. The version goes first, and a client with a
  // different version ends the game on receiving it.
  P.AnadirLineaChat("CPU", P.Msg("m42l") + e.FNombre + " " + P.Msg("m42b"));
  if (!Red().Servidor()) return;
  Red().Enviar(e.FId, mensajes::Version(), false);
  EnviarEstadoFase(e.FId);
  EnviarListaJugadores(e.FId);
  if (P.Minimizado && P.Master && !texto::Recortar(P.MensajeServidor).empty())
    Red().Enviar(e.FId, mensajes::Chat(0, P.MensajeServidor), false);
  // After a remote team has joined, this computer is recorded as able to host. The date is stored
  // as whole days since the epoch. Comprobar is written back with its current value, defaulting to
  // true.
  if (!e.FEsLocal && P.Configuracion) {
    TIniFile& c = *P.Configuracion;
    c.WriteBool("Conexiones", "Comprobar", c.ReadBool("Conexiones", "Comprobar", true));
    c.WriteBool("Conexiones", "PuedoCrear", true);
    c.WriteInteger("Conexiones", "UltimoPuerto", P.Puerto);
    c.WriteInteger("Conexiones", "UltimaConexion", static_cast<int>(std::time(nullptr) / 86400));
    c.UpdateFile();
  }
}

// The list is scanned again on each round because QuitarJugador changes it. At most nine rounds
// run. The first character of motivo goes to the network, and the whole string goes to
// QuitarJugador.
void TSesionJuego::QuitarJugadoresDe(int idEquipo, const char* motivo) {
  for (int vuelta = 0; vuelta < 9; ++vuelta) {
    int numero = 0;
    for (TJugador* j : P.ListaJugadores)
      if (j->FEquipo == idEquipo) numero = j->FNumero;
    if (numero == 0) break;
    P.TiempoOnline = 0;
    Red().AnadirALote(true, SalirJugador(numero, motivo[0]), false);
    P.QuitarJugador(numero, motivo);
  }
}

void TSesionJuego::AlEquipoSale(TVRXEquipo& e) {
  P.AnadirLineaChat("CPU", P.Msg("m42l") + e.FNombre + " " + P.Msg("m42c"));
  // Reason "1" is used for a team that leaves. AlEquipoPerdido uses "2" for a lost connection.
  QuitarJugadoresDe(e.FId, "1");
  P.RepublicarPartida();  // the listed players changed
}

void TSesionJuego::AlEquipoPerdido(TVRXEquipo& e) {
  // Losing this computer's own connection stops the game, tells the player, and leaves the end to
  // TerminarSiToca.
  if (e.FEsLocal) {
    P.DXTimer.SetEnabled(false);
    P.MostrarMensaje(P.Msg("m44"), "", P.Msg("b1"), "");
    FFinPendiente = true;
    return;
  }
  P.AnadirLineaChat("CPU", P.Msg("m42l") + e.FNombre + " " + P.Msg("m42h"));
  QuitarJugadoresDe(e.FId, "2");
  P.RepublicarPartida();
}

void TSesionJuego::AlCerrar() {
  if (FTerminando || !P.JuegoOnline) return;
  P.MostrarMensaje(P.Msg("m43"), "", P.Msg("b1"), "");
  FFinPendiente = true;
}

void TSesionJuego::AlReconectar(TVRXEquipo& e) {
  // The role is read again because this computer may be the server after the reconnection. The
  // server's address becomes e's address.
  P.Servidor = Red().Servidor();
  if (e.FEsLocal) {
    P.AnadirLineaChat("CPU", P.Msg("m112"));
    // The new server runs the stage clock from what it knew.
    P.ContadorSincronia = 0;
  } else {
    P.AnadirLineaChat("CPU", P.Msg("m42l") + e.FNombre + " " + P.Msg("m42m"));
  }
  IPServidor = e.FIP;
  PuertoServidor = static_cast<int>(e.FPuerto);
}

// ---------------------------------------------------------------------------
// Players

void TSesionJuego::RegistrarJugadorRemoto(int numero, int dueno, const std::string& nombreRecibido) {
  // Only slots 1 to 8 are taken; any other number is ignored.
  if (numero < 1 || numero > 8) return;
  const std::string nombre = NombreRed(nombreRecibido);
  TJugador* j = P.JugadorEnHueco[static_cast<size_t>(numero)];
  // A remote player already in the slot only gets its owner and name updated.
  if (j && !j->FLocal) {
    j->FEquipo = static_cast<int16_t>(dueno);
    j->FNombre = nombre;
    return;
  }
  // A local player keeps its slot. The clash is written to the chat only when the owners differ.
  if (j) {
    if (dueno != j->FEquipo) P.AnadirLineaChat("CPU", texto::Reemplazar(P.Msg("m110"), "%d", nombre));
    return;
  }
  // A local profile waiting for this slot waits for another key: the slot
  // belongs to the other computer's player now.
  P.PerfilPendiente[static_cast<size_t>(numero)].clear();
  TJugador* nuevo = TJugador::Crear(P.Juego(), static_cast<int16_t>(numero), false, nombre,
                                    static_cast<int16_t>(dueno));
  nuevo->Reiniciar(true, true, true, true);
  nuevo->FConMapa = P.Mapa != nullptr;
  P.AnadirLineaChat("CPU", P.Msg("m42a") + " " + nombre + " " + P.Msg("m42b"));
  // Focus moves to the newcomer when it is the only player or when no player has focus. After
  // that, only the newcomer has FEnfocado set.
  if (P.ListaJugadores.size() == 1 || !P.JugadorEnfocado) {
    P.JugadorEnfocado = nuevo;
    for (TJugador* o : P.ListaJugadores) o->FEnfocado = o == nuevo;
  }
  Suceso({"player_joined", numero, dueno, nombre, "", false});
  P.RepublicarPartida();
}

void TSesionJuego::PedirEstadoSiToca(TVRXEquipo& e) {
  // At most one state request goes out per 5000 ms of TiempoOnline.
  if (P.TiempoOnline < 5000) return;
  P.TiempoOnline = 0;
  Red().Enviar(e.FId, PedirEstado(), false);
}

// ---------------------------------------------------------------------------
// The stage

int TSesionJuego::ComprobarFase(std::string_view datos) {
  TEstadoFase e;
  if (!LeerEstadoFase(datos, e)) return 0;
  const std::string nombre = texto::Recortar(e.Carpeta);
  const bool enMarchaAntes = P.TiempoEnMarcha;
  P.TiempoEnMarcha = e.EnMarcha;
  P.NumeroFase = e.Contador;
  const bool cliente = !Red().Servidor();
  // On each reset, a client tells the server with reason '3' and no stage name.
  auto avisarReinicio = [&] {
    if (cliente) Red().Enviar(0, mensajes::ProblemaFase(Red().EquipoLocal().FId, '3', ""), false);
  };
  // A counter of 0 starts a new game: every stage is marked as not passed, the players are reset,
  // and the map is unloaded.
  if (e.Contador == 0) {
    for (auto& c : P.Catalogo) c->Pasada = false;
    for (TJugador* j : P.ListaJugadores) j->Reiniciar(true, true, true, false);
    P.NumeroFase = 1;
    P.IndiceFase = -1;
    P.CargarFase(" ");
    avisarReinicio();
    ProblemaFase.clear();
    return 0;
  }
  // No stage name: the map is unloaded and the server's counter is kept.
  if (nombre.empty()) {
    if (P.Mapa) P.CargarFase(" ");
    P.NumeroFase = e.Contador;
    avisarReinicio();
    ProblemaFase.clear();
    return 0;
  }
  TVRXInfoMapa* info = P.InfoCatalogo(nombre);
  if (info && info->Huella.substr(0, 4) == e.Huella) {
    // CargarFase can change the running flag and the counter, so both are restored from the
    // message afterwards.
    if (!(P.Mapa && texto::IgualesSinCaso(P.FaseActual, nombre))) {
      const bool enMarcha = P.TiempoEnMarcha;
      P.CargarFase(nombre);
      P.TiempoEnMarcha = enMarcha;
      P.NumeroFase = e.Contador;
    }
    // For example, Restante 2500 at clock 100000 with a 40 ms delay gives InicioTiempo 100000 +
    // 20000 - 40 = 119960.
    if (cliente)
      P.InicioTiempo = static_cast<uint32_t>(e.Restante * 8 + P.App.Reloj().Ahora() - Red().EquipoServidor().FRetardo);
    // The server's clock started before this computer's countdown ended.
    if (cliente && e.EnMarcha && !enMarchaAntes) Suceso({"clock", 0, 0, "", P.FaseActual, false});
    ProblemaFase.clear();
    return 0;
  }
  // On a mismatch, local players are set aside without a map: player 1 at X 40, player 2 at X 120,
  // and so on.
  for (TJugador* j : P.ListaJugadores) {
    if (!j->FLocal) continue;
    j->X = j->FNumero * 80 - 40;
    j->Y = 240;
    j->FConMapa = false;
  }
  if (P.Mapa) P.CargarFase(" ");
  P.NumeroFase = e.Contador;
  const int resultado = info ? 2 : 1;
  // A report goes out once per stage name, with '1' when the stage is present but differs and '0'
  // when it is missing. ProblemaFase is cleared whenever a stage matches or is reset.
  if (cliente && ProblemaFase != nombre) {
    ProblemaFase = nombre;
    Red().Enviar(0, mensajes::ProblemaFase(Red().EquipoLocal().FId, info ? '1' : '0', nombre), false);
    if (info)
      P.AnadirLineaChat("ERROR", P.Msg("m42f") + " \"" + nombre + "\" " + P.Msg("m42g"));
    else
      P.AnadirLineaChat("ERROR", P.Msg("m42e") + " \"" + nombre + "\".");
  }
  return resultado;
}

// Only remote players of the reporting team are affected. Reason '3' writes nothing to the chat
// but still hides them and takes away their map.
void TSesionJuego::ProblemaDeFase(std::string_view datos) {
  TProblemaFase p;
  if (!LeerProblemaFase(datos, p)) return;
  for (TJugador* j : P.ListaJugadores) {
    if (j->FLocal || j->FEquipo != p.Id) continue;
    if (p.Motivo == '0')
      P.AnadirLineaChat("ERROR", P.Msg("m42a") + " " + j->FNombre + " " + P.Msg("m42e") + " \"" + p.Fase + "\".");
    else if (p.Motivo == '1')
      P.AnadirLineaChat("ERROR", P.Msg("m42a") + " " + j->FNombre + " " + P.Msg("m42f") + " \"" + p.Fase + "\" " +
                                     P.Msg("m42g"));
    j->FConMapa = false;
    j->Visible = false;
    if (P.JugadorEnfocado == j) P.CambiarJugadorEnfocado(true);
  }
}

// Nothing is created while no map is loaded.
void TSesionJuego::CrearEventoRemoto(std::string_view datos) {
  if (!P.Mapa) return;
  auto evento = std::make_unique<TVRXEvento>();
  if (!LeerMensajeEvento(datos, *evento)) return;
  // Never fired again by this computer's own zones.
  evento->Inicio = 1;
  evento->Fin = 0;
  TVRXEvento& e = *evento;
  // The reference e stays valid after the move, because moving the unique_ptr leaves the event
  // where it is.
  if (e.Id >= 0 && e.Id < kIdsEnemigo) {
    TEnemigo* vivo = P.TablaEnemigos[static_cast<size_t>(e.Id)];
    if (vivo && !vivo->Muerto()) return;  // it lives here already
  }
  P.Mapa->EventosEnemigos.push_back(std::move(evento));
  ::CrearEnemigo(P.Juego(), e);
}

// ---------------------------------------------------------------------------
// Messages

void TSesionJuego::AlMensaje(TVRXEquipo& e, const std::string& texto, int divisor) {
  RecibirMensaje(e, texto, divisor);
}

// existe tells the reader which slots hold a player. Reading stops as soon as the game leaves
// online play or an end is pending.
void TSesionJuego::RecibirMensaje(TVRXEquipo& e, const std::string& texto, int divisor) {
  const bool servidor = Red().Servidor();
  TLectorRegistros lector(texto);
  TRegistro r;
  auto existe = [this](int n) { return n >= 1 && n <= 8 && P.JugadorEnHueco[static_cast<size_t>(n)] != nullptr; };
  while (P.JuegoOnline && !FFinPendiente && lector.Siguiente(r, existe)) {
    TJugador* j = existe(r.Numero) ? P.JugadorEnHueco[static_cast<size_t>(r.Numero)] : nullptr;
    if (j) j->Noticia();
    if (r.Saltado) {
      PedirEstadoSiToca(e);
      continue;
    }
    // A control record ends the handling of the whole message, so nothing after it in the same
    // text is read.
    if (EsControl(r.Tipo)) {
      Control(e, r.Tipo, r.Datos);
      return;
    }
    switch (r.Tipo) {
      case kUnirse: {
        TUnirse u;
        if (!LeerUnirse(r.Datos, u)) break;
        // The server relays the join, state and leave records as received, in its own batch.
        // Positions are not relayed here.
        if (servidor) Red().AnadirALote(true, std::string(r.Bytes), false);
        RegistrarJugadorRemoto(r.Numero, u.Dueno, u.Nombre);
        break;
      }
      case kPosicion:
        // Positions and states apply only to remote players; a local player's own moves are not
        // overwritten.
        if (j && !j->FLocal) j->AplicarPosicion(r.Datos, divisor);
        break;
      case kEstado:
        if (servidor) Red().AnadirALote(true, std::string(r.Bytes), false);
        if (j && !j->FLocal) j->AplicarEstado(r.Datos);
        break;
      case kSalirJugador: {
        char motivo = '1';
        if (!LeerSalirJugador(r.Datos, motivo)) break;
        P.TiempoOnline = 0;
        if (servidor) Red().AnadirALote(true, std::string(r.Bytes), false);
        P.QuitarJugador(r.Numero, std::string(1, motivo));
        // Reason '3' makes the server send the full player list back to the team that sent it.
        if (servidor && motivo == '3') EnviarListaJugadores(e.FId);
        break;
      }
      case kChat:
        Chat(e, r.Numero, r.Datos);
        break;
      case kEvento:
        CrearEventoRemoto(r.Datos);
        break;
      case kEstadoEnemigo:
        if (!P.Mapa) break;
        // On a client, a full-length enemy record that fails to apply is counted. Every 41st such
        // failure asks for the event named by the two characters at offset 7.
        if (!AplicarEstadoEnemigo(P.Juego(), r.Datos, divisor) && r.Datos.size() == kLargoEstadoEnemigo &&
            !servidor) {
          if (++PeticionesEnemigo > 40) {
            PeticionesEnemigo = 0;
            Red().Enviar(0, PedirEvento(r.Datos.substr(7, 2)), false);
          }
        }
        break;
      default:
        break;
    }
  }
}

void TSesionJuego::Control(TVRXEquipo& e, int tipo, std::string_view datos) {
  const bool servidor = Red().Servidor();
  switch (tipo) {
    case kBonoTiempo: {
      int segundos = 0;
      if (servidor && LeerBonoTiempo(datos, segundos) && (segundos == 5 || segundos == 50)) BonoTiempo(segundos);
      break;
    }
    case kTiempoAgotado:
      if (!servidor) P.TiempoAgotado();
      break;
    case kEstadoFase:
      // The server takes a stage state only from the master team, and only when that team is not
      // this computer. A rejected stage is reported to the master and the previous stage is loaded
      // again. The server then sends its own state in every case.
      if (!servidor) {
        ComprobarFase(datos);
      } else if (e.FId == Red().FMaster && !e.FEsLocal) {
        const std::string antes = P.FaseActual;
        const int resultado = ComprobarFase(datos);
        if (resultado > 0) {
          Red().Enviar(e.FId, FaseRechazada(resultado), false);
          P.CargarFase(antes.empty() ? " " : antes);
        }
        EnviarEstadoFase(0);
      }
      break;
    case kProblemaFase:
      if (servidor) {
        TProblemaFase p;
        if (!LeerProblemaFase(datos, p)) break;
        // The report always names its real sender.
        const std::string relevo = mensajes::ProblemaFase(e.FId, p.Motivo, p.Fase);
        Red().Enviar(0, relevo, false);
        // The relay is passed without its first character, so ProblemaDeFase reads the same body
        // that a client receives.
        ProblemaDeFase(std::string_view(relevo).substr(1));
      } else {
        ProblemaDeFase(datos);
      }
      break;
    case kMaster: {
      int id = 0;
      if (!servidor && LeerMaster(datos, id)) CambioMaster(e, id);
      break;
    }
    case mensajes::kVersion: {
      int version = 0;
      if (!servidor && LeerVersion(datos, version)) Version(version);
      break;
    }
    case kPedirEvento: {
      int id = -1;
      // The event is rebuilt only for a valid id whose enemy is alive here. It goes to the
      // requester alone.
      if (!servidor || !LeerPedirEvento(datos, id) || id < 0 || id >= kIdsEnemigo) break;
      TEnemigo* enemigo = P.TablaEnemigos[static_cast<size_t>(id)];
      TVRXEvento ev;
      if (enemigo && !enemigo->Muerto() && EventoDeEnemigo(*enemigo, ev)) Red().Enviar(e.FId, MensajeEvento(ev), false);
      break;
    }
    // Both roles answer a state request.
    case kPedirEstado:
      EnviarListaJugadores(e.FId);
      EnviarEstadoFase(e.FId);
      break;
    case kListaJugadores: {
      std::vector<TJugadorLista> lista;
      if (!LeerListaJugadores(datos, lista)) break;
      for (const TJugadorLista& j : lista) RegistrarJugadorRemoto(j.Numero, j.Dueno, j.Nombre);
      break;
    }
    case kFaseRechazada: {
      int resultado = 0;
      // Only clients show this: m176 for a missing stage, m177 for any other result.
      if (servidor || !LeerFaseRechazada(datos, resultado)) break;
      P.MostrarMensaje(P.Msg(resultado == 1 ? "m176" : "m177"), "", P.Msg("b1"), "");
      break;
    }
    default:
      break;
  }
}

void TSesionJuego::CambioMaster(TVRXEquipo& e, int id) {
  TVRXOnline& red = Red();
  const int antes = red.FMaster;
  red.FMaster = static_cast<int16_t>(id);
  // The chat lines appear only when the master actually changes. The last line names the new
  // master team, or nothing when that team is unknown.
  if (antes != id) {
    const int propio = red.EquipoLocal().FId;
    if (id == propio) {
      P.AnadirLineaChat("CPU", P.Msg("m174"));
      P.AnadirLineaChat("CPU", P.Msg("m109"));
    } else if (antes == propio) {
      P.AnadirLineaChat("CPU", P.Msg("m175"));
    }
    const TVRXEquipo* m = red.EquipoConId(id);
    P.AnadirLineaChat("CPU", P.Msg("m179") + (m ? m->FNombre : std::string()));
  }
  bool hay = false;
  for (TJugador* j : P.ListaJugadores)
    if (j->FEquipo == id) hay = true;
  // A master without known players means this computer lacks state, so it asks the sender for the
  // state.
  if (!hay && id != 0) {
    red.Enviar(e.FId, PedirEstado(), false);
    P.TiempoOnline = 0;
  }
}

void TSesionJuego::Version(int version) {
  if (version == kVersionJuego) return;
  P.DXTimer.SetEnabled(false);
  char a[32], b[32];
  // A version number is shown divided by 100; for example, 153 becomes " 1.53 ".
  std::snprintf(a, sizeof a, " %.2f ", version / 100.0);
  std::snprintf(b, sizeof b, " %.2f ", kVersionJuego / 100.0);
  P.MostrarMensaje(P.Msg("m26a") + a + P.Msg("m26b") + b, "", P.Msg("b1"), "");
  FFinPendiente = true;
}

// ---------------------------------------------------------------------------
// Chat

void TSesionJuego::EnviarChat(int numero, const std::string& texto) {
  // "/name text" is a whisper. For "/Ana hola" the destination is "Ana", matched against every
  // player regardless of ASCII case. An unknown name shows m37 and nothing is sent.
  std::string destino;
  if (!texto.empty() && texto[0] == '/') {
    const size_t blanco = texto.find(' ');
    destino = texto.substr(1, blanco == std::string::npos ? std::string::npos : blanco - 1);
    bool existe = false;
    for (TJugador* j : P.ListaJugadores)
      if (texto::MinusculasAscii(j->FNombre) == texto::MinusculasAscii(destino)) existe = true;
    if (!existe) {
      P.MostrarMensaje(P.Msg("m37") + destino, "", P.Msg("b1"), "");
      return;
    }
  }
  const std::string limpio = TextoChat(texto);
  if (P.Online->Activo()) Red().AnadirALote(true, mensajes::Chat(numero, limpio), false);
  // A client writes its public line only when the server's relay comes back to it.
  if (!Red().Servidor() && destino.empty()) return;
  const TJugador* j = numero >= 1 && numero <= 8 ? P.JugadorEnHueco[static_cast<size_t>(numero)] : nullptr;
  const std::string nombre = j ? j->FNombre : "???";
  if (!destino.empty()) {
    const size_t blanco = limpio.find(' ');
    const std::string resto = blanco == std::string::npos ? std::string() : limpio.substr(blanco);
    // A whisper is shown in magenta as "(name)" followed by the text after the first space.
    P.AnadirLineaChat(nombre, "(" + destino + ")" + resto, 0xFF00FF);
  } else {
    P.AnadirLineaChat(nombre, limpio);
  }
  Suceso({"chat", numero, j ? j->FEquipo : 0, nombre, limpio, j && j->FLocal});
}

void TSesionJuego::Chat(TVRXEquipo& e, int numero, std::string_view datos) {
  const std::string texto(datos);
  const TJugador* j = numero >= 1 && numero <= 8 ? P.JugadorEnHueco[static_cast<size_t>(numero)] : nullptr;
  std::string nombre = j ? j->FNombre : (Red().Servidor() ? NombreRed(e.FNombre) : "???");
  if (Red().Servidor()) {
    if (j) {
      // Through EnviarChat, the server batches the line for everyone and shows it itself. A
      // computer without players has its public lines relayed under number 0, and its whispers are
      // dropped.
      EnviarChat(numero, texto);
    } else {
      // A computer without players speaks under its own name.
      if (!texto.empty() && texto[0] != '/') {
        Red().AnadirALote(true, mensajes::Chat(0, texto), false);
        P.AnadirLineaChat(nombre, TextoChat(texto), P.ColorNombre(nombre), true);
        Suceso({"chat", 0, e.FId, nombre, TextoChat(texto), false});
      }
    }
    return;
  }
  // A whisper is shown only when it names one of this computer's own players. It carries the b8
  // label and the sender in parentheses.
  if (!texto.empty() && texto[0] == '/') {
    const size_t blanco = texto.find(' ');
    const std::string destino = texto.substr(1, blanco == std::string::npos ? std::string::npos : blanco - 1);
    bool mio = false;
    for (TJugador* l : P.ListaJugadores)
      if (l->FLocal && texto::MinusculasAscii(l->FNombre) == texto::MinusculasAscii(destino)) mio = true;
    if (!mio) return;
    const std::string resto = blanco == std::string::npos ? std::string() : texto.substr(blanco);
    P.AnadirLineaChat(P.Msg("b8"), "(" + nombre + ")" + resto, 0xFF00FF);
    Suceso({"chat", numero, j ? j->FEquipo : 0, nombre, texto, false});
    return;
  }
  P.AnadirLineaChat(nombre, texto, P.ColorNombre(nombre), !(j && j->FLocal));
  Suceso({"chat", numero, j ? j->FEquipo : 0, nombre, texto, j && j->FLocal});
}

// A name counts as remote when, ignoring case, it matches a remote player or a remote team.
bool TSesionJuego::NombreRemoto(const std::string& nombre) const {
  for (TJugador* j : P.ListaJugadores)
    if (!j->FLocal && texto::IgualesSinCaso(j->FNombre, nombre)) return true;
  if (P.Online && P.Online->Activo())
    for (const auto& e : P.Online->Equipos())
      if (!e->FEsLocal && texto::IgualesSinCaso(e->FNombre, nombre)) return true;
  return false;
}

// ---------------------------------------------------------------------------
// The tail of an online tick

void TSesionJuego::Cola(int paso) {
  TVRXOnline& red = Red();
  // Only a server with P.Master set manages the master.
  if (!red.Activo() || !red.Servidor()) return;
  if (!P.Master) return;
  const int propio = red.EquipoLocal().FId;
  bool tiene = false;
  for (TJugador* j : P.ListaJugadores) {
    // Once this computer has a player, the master goes back to 0, and the change is announced only
    // once.
    if (j->FLocal || j->FEquipo == propio) {
      if (red.FMaster != 0) {
        red.FMaster = 0;
        red.Enviar(0, mensajes::Master(0), false);
      }
      tiene = true;
      break;
    }
  }
  // Otherwise the current master holds as long as its team still exists and has a player.
  if (!tiene && red.FMaster != 0 && red.EquipoConId(red.FMaster))
    for (TJugador* j : P.ListaJugadores)
      if (j->FEquipo == red.FMaster) tiene = true;
  if (tiene) {
    P.TiempoMaster = 0;
    return;
  }
  // With no holder, the hand-over waits about 15000 ms of steps; with 20 ms steps, that is 751
  // ticks.
  if (P.TiempoMaster <= 15000) {
    P.TiempoMaster += paso;
    return;
  }
  // The master goes to the team of the first listed player, or to 0 when no player is left.
  if (!P.ListaJugadores.empty()) {
    P.TiempoMaster = 0;
    red.FMaster = P.ListaJugadores.front()->FEquipo;
    red.Enviar(0, mensajes::Master(red.FMaster), false);
  } else if (red.FMaster != 0) {
    red.FMaster = 0;
    red.Enviar(0, mensajes::Master(0), false);
  }
}
