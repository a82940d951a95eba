// The per-frame rules of the stage's events: enemy zones that spawn enemies
// while a player is inside them, music zones, and the enemies placed when the
// stage starts. Event depths are in depth units (the run flow multiplied the
// blocks of the file by 1024).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/Partida.h"
#include "engine/VRXMapa.h"
#include "platform/Conversion.h"
#include "platform/Reloj.h"
#include "platform/Texto.h"
#include "sound/VRXSonido.h"

namespace {

constexpr int kIdEnemigoMaximo = 62499;
constexpr int kEsperaMinima = 100;   // ms between the spawns of a series
constexpr int kFundidoMusica = 500;  // ms

int AEntero(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A uniform integer in -spread .. spread-1 (0 for a spread below 1).
int64_t Dispersion(TAleatorio& aleatorio, int spread) {
  if (spread <= 0) return 0;
  const int n = AEntero(2 * static_cast<int64_t>(spread));
  return static_cast<int64_t>(aleatorio.Random(n)) - spread;
}

const TEstadoJugadorFase* JugadorNumero(const std::vector<TEstadoJugadorFase>& jugadores, int numero) {
  for (const auto& j : jugadores)
    if (j.Numero == numero) return &j;
  return nullptr;
}

// The stage music n as the run flow registers it.
std::string NombreMusica(int n) { return texto::Mayusculas("Mapa" + std::to_string(n)); }

bool EnZona(const TVRXEvento& e, double profundidad) { return e.Inicio <= profundidad && profundidad <= e.Fin; }

}  // namespace

void TVRXMapa::DispararEventos(int t, IPartida& partida) {
  const std::vector<TEstadoJugadorFase>& jugadores = partida.EstadoJugadores();
  for (size_t n = 0; n < EventosEnemigos.size(); ++n) {
    TVRXEvento& e = *EventosEnemigos[n];

    e.EnRango = false;
    for (const auto& j : jugadores) {
      if (j.CaminoTienda || !EnZona(e, j.Profundidad)) continue;
      e.EnRango = true;
      e.Objetivo = static_cast<int16_t>(j.Numero);
      if (j.Local) break;
    }

    if (!e.EnRango && !e.Pendiente) {
      e.Lanzados = 0;
      e.Espera = 0;
      continue;
    }
    if (e.Espera >= 1 || e.Lanzados >= e.Cantidad || e.Cantidad < 1 || (e.Cantidad == 1 && e.Vivo)) {
      e.Espera = AEntero(static_cast<int64_t>(e.Espera) - t);
      continue;
    }

    // A spawn is due. Each enemy of a series after the first takes a fresh id.
    e.Pendiente = e.Cantidad > 1;
    const int x = e.X, id = e.Id;
    if (e.DispersionX > 0) e.X = AEntero(e.X + Dispersion(partida.Aleatorio(), e.DispersionX));
    if (e.Lanzados > 0) {
      e.Id = std::min(UltimoIdEnemigo + 1, kIdEnemigoMaximo);
      if (UltimoIdEnemigo < std::numeric_limits<int>::max()) ++UltimoIdEnemigo;
    }

    // Only the session's server spawns bosses and bases. Kinds 1 and 2 appear
    // only for a player this computer shows (its own, or the one watched) or
    // for a slot nobody holds.
    bool lanzar = partida.EsServidor() || e.Clase == "N";
    if (lanzar && (e.Numero == 1 || e.Numero == 2)) {
      const TEstadoJugadorFase* objetivo = JugadorNumero(jugadores, e.Objetivo);
      const bool ocupado = e.Objetivo >= 1 && e.Objetivo <= 8 && partida.HuecoOcupado(e.Objetivo);
      lanzar = !ocupado || (objetivo && (objetivo->Local || objetivo->Enfocado));
    }
    if (lanzar) {
      partida.CrearEnemigo(e);
      e.Espera = std::max(e.Retardo, kEsperaMinima);
      ++e.Lanzados;
      if (e.Lanzados >= e.Cantidad) e.Pendiente = false;
    }

    e.X = x;
    e.Id = id;
  }
}

void TVRXMapa::ReglaMusica(double profundidadCamara, IPartida& partida) {
  TVRXSonido* sonido = partida.Sonido();
  if (!sonido) return;

  // A music whose zone holds the camera is not faded out by another zone of
  // the same music that the camera is outside of.
  auto musicaEnCurso = [&](int id) {
    for (const auto& otra : EventosFase)
      if (otra->Tipo == 1 && otra->Id == id && EnZona(*otra, profundidadCamara)) return true;
    return false;
  };

  for (const auto& ptr : EventosFase) {
    const TVRXEvento& e = *ptr;
    if (e.Tipo != 1) continue;
    const std::string nombre = NombreMusica(e.Id);

    if (!EnZona(e, profundidadCamara)) {
      if (texto::IgualesSinCaso(sonido->MusicaActual(), nombre) && !musicaEnCurso(e.Id))
        sonido->DetenerMusica(kFundidoMusica);
      continue;
    }

    if (partida.SeleccionVisible()) continue;
    if (e.Id < 1 || e.Id > NumMusicas || e.Id >= static_cast<int>(InfoMusicas.size())) continue;
    const std::string& actual = sonido->MusicaActual();
    if (texto::IgualesSinCaso(actual, nombre) || texto::IgualesSinCaso(sonido->MusicaPedida(), nombre)) continue;
    // The end-of-game and finish musics are never cut short.
    const std::string actualMayusculas = texto::Mayusculas(actual);
    if (actualMayusculas == "GAMEOVER" || actualMayusculas.rfind("META", 0) == 0) continue;

    const std::vector<TEstadoJugadorFase>& jugadores = partida.EstadoJugadores();
    if (!partida.TiempoEnMarcha() && !jugadores.empty()) continue;
    const auto enfocado = std::find_if(jugadores.begin(), jugadores.end(),
                                       [](const TEstadoJugadorFase& j) { return j.Enfocado; });
    if (enfocado != jugadores.end() &&
        !(enfocado->Local && enfocado->Vivo && !enfocado->EnTienda && !enfocado->Turbo && !enfocado->CaminoTienda &&
          !enfocado->Llegado))
      continue;

    const TVRXInfoMusica& musica = InfoMusicas[static_cast<size_t>(e.Id)];
    sonido->VolumenMusica(musica.Volumen);
    sonido->PedirMusica(nombre, musica.Loop, kFundidoMusica);
    sonido->DetenerMusica(kFundidoMusica);
  }
}

void TVRXMapa::ColocarEventosIniciales(IPartida& partida) {
  for (size_t n = 0; n < EventosEnemigos.size(); ++n) {
    TVRXEvento& e = *EventosEnemigos[n];
    if (e.Cantidad != 0) continue;
    if (e.DispersionX > 0) e.X = AEntero(e.X + Dispersion(partida.Aleatorio(), e.DispersionX));
    if (e.DispersionY > 0) e.Y = AEntero(e.Y + Dispersion(partida.Aleatorio(), e.DispersionY));

    // The target: the player nearest in depth to where the enemy appears; on
    // an exact tie, the one nearer to its spawn point. Players that finished
    // or are on a shortcut's bonus stretch are not targeted.
    const double profundidad = e.BloqueSalida * 1024.0;
    const TEstadoJugadorFase* mejor = nullptr;
    double mejorProfundidad = 0, mejorDistancia = 0;
    for (const auto& j : partida.EstadoJugadores()) {
      if (j.Llegado || j.EnAtajo) continue;
      const double dp = std::fabs(profundidad - j.Profundidad);
      const double dd = std::hypot(j.X - e.X, j.Y - e.Y);
      if (!mejor || dp < mejorProfundidad || (dp == mejorProfundidad && dd < mejorDistancia)) {
        mejor = &j;
        mejorProfundidad = dp;
        mejorDistancia = dd;
      }
    }
    e.Objetivo = static_cast<int16_t>(mejor ? mejor->Numero : 0);

    if (partida.EsServidor() || e.Clase == "N") partida.CrearEnemigo(e);
  }
}
