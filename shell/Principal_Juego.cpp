// The game as the actors see it (IJuego), players joining with F1..F8, the
// focus player, and the chat lines the game writes.
#include <algorithm>
#include <cmath>

#include "actors/Enemigo.h"
#include "actors/Jugador.h"
#include "actors/Juego.h"
#include "online/VRXOnline.h"
#include "platform/Texto.h"
#include "shell/Mensaje.h"
#include "shell/Principal.h"
#include "sound/Nombres.h"
#include "sound/VRXSonido.h"

// The adapter: every call goes to the main window's shared state.
class TJuegoPrincipal final : public IJuego {
public:
  // Holds only a reference to the main window, so the adapter must not outlive it; Juego() creates
  // it once and keeps it in FJuego.
  explicit TJuegoPrincipal(TF_Principal& p) : P(p) {}

  TAleatorio& Aleatorio() override { return P.Aleatorio; }
  TVRXSonido* Sonido() override { return P.Sonido.get(); }
  TDXImageList& ImagenesJuego() override { return P.DXImageList; }
  TSpriteEngine& Motor() override { return P.DXSpriteEngine; }
  TVRXMapa* MapaCargado() override { return P.Mapa.get(); }

  // Rebuilds the cached FEstados on every call, in ListaJugadores order, so the returned reference
  // stays valid only until the next call. A player counts as alive while FMuerte is below 1, and
  // as in the shop when it is in the shop or at the slot machine.
  const std::vector<TEstadoJugadorFase>& EstadoJugadores() override {
    FEstados.clear();
    for (TJugador* j : P.ListaJugadores) {
      TEstadoJugadorFase e;
      e.Numero = j->FNumero;
      e.Local = j->FLocal;
      e.Profundidad = j->Profundidad;
      e.CaminoTienda = j->FAnimacionTienda > 0;
      e.Vivo = j->FMuerte < 1;
      e.EnTienda = j->FEnTienda || j->FEnTragaperras;
      e.Turbo = j->FTurbo > 0;
      e.Llegado = j->FLlegado;
      e.Enfocado = j == P.JugadorEnfocado;
      e.EnAtajo = j->FDestinoAtajo > 0;
      e.X = j->CentroX();
      e.Y = j->CentroY();
      FEstados.push_back(e);
    }
    return FEstados;
  }
  // Slots run 1..8 and index 0 is never a player, so numbers outside that range report free
  // instead of indexing the array.
  bool HuecoOcupado(int numero) override {
    return numero >= 1 && numero <= 8 && P.JugadorEnHueco[static_cast<size_t>(numero)] != nullptr;
  }
  bool EsServidor() override { return P.Servidor; }
  bool TiempoEnMarcha() override { return P.TiempoEnMarcha; }
  bool SeleccionVisible() override { return P.SeleccionVisible; }
  void CrearEnemigo(TVRXEvento& evento) override { ::CrearEnemigo(*this, evento); }

  std::vector<TJugador*>& ListaJugadores() override { return P.ListaJugadores; }
  // Returns a reference so callers can set or clear a slot. Out-of-range numbers are clamped
  // rather than rejected: 12 writes slot 8 and -3 writes slot 0.
  TJugador*& JugadorEnHueco(int numero) override {
    // The array has 9 entries so that player numbers 1..8 index it directly.
    static_assert(sizeof(P.JugadorEnHueco) / sizeof(P.JugadorEnHueco[0]) == 9);
    return P.JugadorEnHueco[static_cast<size_t>(std::clamp(numero, 0, 8))];
  }
  TJugador* JugadorEnfocado() override { return P.JugadorEnfocado; }
  // Only the focus player's departure matters. The focus passes to the first other player in list
  // order that is not dead, or to nobody, and then every player's FEnfocado flag is resynchronised
  // to match.
  void JugadorSeVa(TJugador* jugador) override {
    if (P.JugadorEnfocado != jugador) return;
    P.JugadorEnfocado = nullptr;
    for (TJugador* j : P.ListaJugadores) {
      if (j != jugador && !j->Muerto()) {
        P.JugadorEnfocado = j;
        break;
      }
    }
    for (TJugador* j : P.ListaJugadores) j->FEnfocado = j == P.JugadorEnfocado;
  }
  // Offline, or without an online object, the local team id is 0.
  int16_t IdEquipoLocal() override { return P.JuegoOnline && P.Online ? P.Online->EquipoLocal().FId : 0; }
  // Allocates a new input object on each call, over the application's keyboard and pads.
  TDXInput* CrearEntrada() override { return new TDXInput(P.App.Teclado(), P.App.Mandos()); }
  std::string RutaPerfil(const std::string& nombre) override { return P.Rutas.Resolver("Jugadores\\" + nombre + ".ini"); }

  int VidasIniciales() override { return P.NumVidas; }
  bool Invulnerable() override { return P.Invulnerable; }
  bool TodosObjetos() override { return P.TodosObjetos; }
  bool Transparencias() override { return P.Transparencias; }
  bool CanalAlpha() override { return P.CanalAlpha != 0; }
  bool ChatAbierto() override { return P.e_chat->Visible; }

  int SegundosRestantes() override { return P.SegundosRestantes; }
  int IniciarTiempo() override { return P.IniciarTiempo(); }
  void JugadorLlegaMeta(TJugador* jugador) override { P.JugadorLlegaMeta(jugador); }
  int SiguientePuesto() override { return P.SiguientePuesto(); }
  bool PuedeTerminarFase() override { return P.PuedeTerminarFase(); }
  void LimpiarEnemigos(double profundidad) override { ::LimpiarEnemigos(*this, profundidad); }
  std::vector<TEnemigo*>& ListaEnemigos() override { return P.ListaEnemigos; }
  std::vector<TMonstruo*>& ListaMonstruos() override { return P.ListaMonstruos; }
  std::vector<TEnemigo*>& TablaEnemigos() override { return P.TablaEnemigos; }

  bool JuegoOnline() override { return P.JuegoOnline; }
  // A client's engine counts the time since the server was last heard in
  // its own entry.
  int32_t SilencioServidor() override {
    // Offline games and the server itself report no silence.
    if (!P.JuegoOnline || !P.Online || P.Online->Servidor()) return 0;
    return P.Online->EquipoLocal().FSilencio;
  }
  void AnadirALote(bool todos, const std::string& mensaje, bool porUDP) override {
    if (P.JuegoOnline && P.Online) P.Online->AnadirALote(todos, mensaje, porUDP);
  }
  void EnviarEstadoFase() override {}
  // Only the server moves InicioTiempo, by whole seconds in milliseconds: 5 adds 5000, and
  // negative values add nothing.
  void TiempoExtra(int segundos) override {
    if (P.Servidor) {
      P.InicioTiempo += static_cast<uint32_t>(std::max(segundos, 0)) * 1000u;
      EnviarEstadoFase();
    }
    // (A client asks the server with game message 15 once there are online games.)
  }
  void QuitarJugador(int numero, const std::string& motivo) override { P.QuitarJugador(numero, motivo); }
  void ReiniciarTiempoOnline() override { P.TiempoOnline = 0; }
  void RecuperarMaster() override {
    // (The MASTER role returns to nobody here in an online game.)
  }
  bool UsarPrediccion() override { return P.UsarPrediccion; }
  double DivisorPrediccion() override { return P.DivisorPrediccion; }
  void SubirRecord(TJugador*, bool, bool) override {
    // (Records go to the web server once the web requests exist.)
  }

  const std::string& Msg(std::string_view clave) override { return P.Msg(clave); }
  void AnadirLineaChat(const std::string& nombre, const std::string& texto) override {
    P.AnadirLineaChat(nombre, texto);
  }

private:
  TF_Principal& P;
  std::vector<TEstadoJugadorFase> FEstados;
};

// Gives the team of the living player in slot numero, or -1 for a number outside 1..8, an empty
// slot or a dead player.
int TF_Principal::DuenoJugador(int numero) const {
  if (numero < 1 || numero > 8) return -1;
  const TJugador* j = JugadorEnHueco[static_cast<size_t>(numero)];
  return j && !j->Muerto() ? j->FEquipo : -1;
}

IJuego& TF_Principal::Juego() {
  // Created lazily on first use and reused afterwards.
  if (!FJuego) FJuego = std::make_unique<TJuegoPrincipal>(*this);
  return *FJuego;
}

void TF_Principal::AnadirLineaChat(const std::string& nombre, const std::string& texto) {
  // Kept until the chat overlay shows them; a bounded history.
  LineasChat.emplace_back(nombre, texto);
  // Once the 1001st line arrives the oldest is dropped, so at most 1000 lines are kept.
  if (LineasChat.size() > 1000) LineasChat.erase(LineasChat.begin());
}

TJugador* TF_Principal::PrimerJugadorLocal() const {
  for (TJugador* j : ListaJugadores)
    if (j->FLocal) return j;
  return nullptr;
}

// The next profile a function key offers: the current one on a first press,
// then each following profile that nobody plays and no other key has queued.
std::string TF_Principal::SiguientePerfilLibre(const std::string& pendiente) {
  // An empty pendiente marks a key's first press. It plays the credit sound and steps PerfilActual
  // back one, so the loop's first increment offers the current profile. For example, 3 becomes 2
  // and then 3 again.
  if (pendiente.empty()) {
    if (Sonido) Sonido->ReproducirSonido("Credito", 0);
    PerfilActual -= 1;
  }
  const int n = static_cast<int>(Perfiles.size());
  // n+1 attempts cover every profile once after wrapping; with no profiles the loop never runs.
  for (int intento = 0; n > 0 && intento < n + 1; ++intento) {
    PerfilActual += 1;
    // Wraps to the first profile, which also repairs an index left negative or past the end.
    if (PerfilActual >= n || PerfilActual < 0) PerfilActual = 0;
    const std::string& candidato = Perfiles[static_cast<size_t>(PerfilActual)];
    bool libre = true;
    for (TJugador* j : ListaJugadores)
      if (texto::MayusculasAscii(j->FNombre) == texto::MayusculasAscii(candidato)) libre = false;
    // Profiles queued on other keys are also taken. An entry exactly equal to pendiente is
    // ignored, so the pressing key's own queue does not block the search.
    for (int i = 1; i <= 8 && libre; ++i) {
      const std::string& p = PerfilPendiente[static_cast<size_t>(i)];
      if (!p.empty() && p != pendiente && texto::MayusculasAscii(p) == texto::MayusculasAscii(candidato)) libre = false;
    }
    if (libre) return candidato;
  }
  // When nothing is free, the chat gets a line from CPU with message m107 and the caller receives
  // an empty name.
  if (n == 0) PerfilActual = 0;
  AnadirLineaChat("CPU", Msg("m107"));
  return std::string();
}

// For each empty slot with a queued profile, EsperaEntrada counts down by the frame step and the
// player joins once it drops below zero. For example, 300 ms at 16 ms a frame joins on the 19th
// frame (300 - 304 = -4).
void TF_Principal::JuntarJugadores(int paso) {
  for (int i = 1; i <= 8; ++i) {
    const size_t k = static_cast<size_t>(i);
    if (JugadorEnHueco[k] || PerfilPendiente[k].empty()) continue;
    EsperaEntrada[k] -= paso;
    if (EsperaEntrada[k] >= 0) continue;
    TJugador* primero = PrimerJugadorLocal();
    // With no local player left the principal is reset, so this slot becomes the new principal.
    if (!primero) JugadorPrincipal = 0;
    if (JugadorPrincipal == 0) {
      JugadorPrincipal = i;
      // The current profile (the one the function keys offer first) is
      // remembered for the next start.
      if (Configuracion && !Perfiles.empty()) {
        const int actual = std::clamp(PerfilActual, 0, static_cast<int>(Perfiles.size()) - 1);
        Configuracion->WriteString("Perfil", "Nombre", Perfiles[static_cast<size_t>(actual)]);
        Configuracion->UpdateFile();
      }
    }
    // The new local player is created in the local team, which is 0 offline.
    TJugador* nuevo = TJugador::Crear(Juego(), static_cast<int16_t>(i), true, PerfilPendiente[k],
                                      Juego().IdEquipoLocal());
    // (An online game announces the new player to every peer here.)
    if (!primero) {
      JugadorEnfocado = nuevo;
      for (TJugador* j : ListaJugadores) j->FEnfocado = j == nuevo;
    }
    // Clearing the queue stops the slot from joining again on the next call.
    PerfilPendiente[k].clear();
  }
}

void TF_Principal::CambiarJugadorEnfocado(bool siguiente) {
  // Without a loaded map the focus is left as it is.
  if (!Mapa) return;
  if (ListaJugadores.empty()) {
    JugadorEnfocado = nullptr;
    return;
  }
  auto enfocar = [&](TJugador* j) {
    JugadorEnfocado = j;
    for (TJugador* o : ListaJugadores) o->FEnfocado = o == j;
  };
  if (ListaJugadores.size() == 1) {
    enfocar(ListaJugadores.front());
    return;
  }
  const int n = static_cast<int>(ListaJugadores.size());
  auto it = std::find(ListaJugadores.begin(), ListaJugadores.end(), JugadorEnfocado);
  // A focus that is not in the list starts from n. Stepping forward then wraps to index 0 and
  // stepping back lands on n-1.
  int i = it == ListaJugadores.end() ? n : static_cast<int>(it - ListaJugadores.begin());
  int vueltas = 0;
  // Walks in the chosen direction for at most two wraps. It skips the player already flagged as
  // focused and any player without a map.
  while (vueltas < 2) {
    i += siguiente ? 1 : -1;
    if (i >= n) {
      i = 0;
      ++vueltas;
    } else if (i < 0) {
      i = n - 1;
      ++vueltas;
    }
    if (vueltas >= 2) break;
    TJugador* j = ListaJugadores[static_cast<size_t>(i)];
    if (j->FEnfocado || !j->FConMapa) continue;
    enfocar(j);
    return;
  }
  // When no other player qualifies, the focus falls back to whichever player still carries the
  // FEnfocado flag, or to nobody.
  JugadorEnfocado = nullptr;
  for (TJugador* j : ListaJugadores)
    if (j->FEnfocado) {
      JugadorEnfocado = j;
      break;
    }
}

// Takes a player out of the game: it is marked dead (the engine frees it after
// the frame's movement; it may be the one calling) and leaves the list now.
// Alone this happens when its game is over (reason "5").
void TF_Principal::QuitarJugador(int numero, const std::string&) {
  // Every entry with that number is removed, not only the first.
  for (auto it = ListaJugadores.begin(); it != ListaJugadores.end();) {
    TJugador* j = *it;
    if (j->FNumero != numero) {
      ++it;
      continue;
    }
    j->Visible = false;
    j->Dead();
    it = ListaJugadores.erase(it);
    if (JugadorEnHueco[static_cast<size_t>(std::clamp(numero, 0, 8))] == j) JugadorEnHueco[static_cast<size_t>(numero)] = nullptr;
    // JugadorSeVa runs after the erase, so the removed player is no longer in the list it searches
    // for a new focus.
    if (JugadorEnfocado == j) Juego().JugadorSeVa(j);
  }
}

uint64_t TF_Principal::HuellaEstado() const {
  // FNV-1a over 64 bits. Each mixed value feeds its 8 bytes, lowest first, through xor and then
  // multiply by the FNV prime.
  uint64_t h = 1469598103934665603ull;
  auto mezclar = [&h](int64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= static_cast<uint8_t>(v >> (8 * i));
      h *= 1099511628211ull;
    }
  };
  // Positions are hashed in thousandths, so 1.2345 becomes 1235. NaN and infinities hash as 0.
  auto redondo = [](double v) { return static_cast<int64_t>(std::llround(std::isfinite(v) ? v * 1000 : 0)); };
  mezclar(NumeroFase);
  mezclar(SegundosRestantes);
  mezclar(TiempoEnMarcha);
  mezclar(redondo(DXSpriteEngine.ProfundidadCamara));
  // The counts are mixed before the items, so lists of different lengths do not run together.
  mezclar(static_cast<int64_t>(ListaJugadores.size()));
  for (const TJugador* j : ListaJugadores) mezclar(static_cast<int64_t>(j->Huella()));
  mezclar(static_cast<int64_t>(ListaEnemigos.size()));
  for (const TEnemigo* e : ListaEnemigos) {
    mezclar(redondo(e->X));
    mezclar(redondo(e->Y));
    mezclar(redondo(e->Profundidad));
  }
  // Each enemy event's launch count and alive state also enter the hash.
  if (Mapa)
    for (const auto& ev : Mapa->EventosEnemigos) {
      mezclar(ev->Lanzados);
      mezclar(ev->Vivo);
    }
  return h;
}
