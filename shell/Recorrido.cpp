#include "shell/Recorrido.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "actors/Enemigo.h"
#include "actors/Jugador.h"
#include "actors/Monstruo.h"
#include "actors/Perfil.h"
#include "engine/VRXObjetos.h"
#include "platform/Conversion.h"
#include "platform/Rutas.h"
#include "platform/Texto.h"
#include "shell/Principal.h"
#include "shell/Mensaje.h"
#include "shell/Programa.h"
#include "sound/MezcladorMudo.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kPerfil = "AUTOPILOTO";

}  // namespace

std::string TResultadoRecorrido::Json() const {
  char huella[32];
  std::snprintf(huella, sizeof(huella), "%016llx", static_cast<unsigned long long>(Huella));
  return std::string("{\"finished\": ") + (Terminado ? "true" : "false") + ", \"stage_ms\": " +
         std::to_string(MsFase) + ", \"score\": " + std::to_string(Puntos) + ", \"deaths\": " +
         std::to_string(Muertes) + ", \"checksum\": \"" + huella + "\"}";
}

TRecorrido::TRecorrido(TOpcionesRecorrido opciones) : FOpciones(std::move(opciones)) {}

TRecorrido::~TRecorrido() {
  if (FPrincipal) FPrincipal->FormClose();
  FPrincipal.reset();
  FApp.reset();
  std::error_code ec;
  if (!FTemporal.empty()) fs::remove_all(FTemporal, ec);
}

bool TRecorrido::Preparar(std::string* error) {
  auto fallo = [&](const std::string& motivo) {
    if (error) *error = motivo;
    return false;
  };
  const fs::path programa(FOpciones.CarpetaPrograma);
  fs::path fase(FOpciones.Fase);
  std::error_code ec;
  if (!fs::exists(fase, ec)) return fallo("no stage at " + FOpciones.Fase);

  // A program folder of our own: the pack is linked in, the stage copied (the
  // loader may write to it), nothing of the real program folder is changed.
  std::string plantilla = (fs::temp_directory_path() / "frelkin-recorrido-XXXXXX").string();
  if (!mkdtemp(plantilla.data())) return fallo("cannot make a temporary folder");
  FTemporal = plantilla;
  const fs::path tmp(FTemporal);
  for (const char* parte : {"Graficos", "Enemigos", "Fonts", "Sonidos", "Musica", "Skins", "Final1.skn", "Final2.skn"}) {
    fs::path origen = programa / parte;
    if (fs::exists(origen, ec)) fs::create_symlink(fs::absolute(origen), tmp / parte, ec);
  }
  fs::create_directories(tmp / "Mapas", ec);
  fs::create_directories(tmp / "Jugadores", ec);
  std::string nombre = fase.filename().string();
  if (fs::is_directory(fase, ec)) {
    fs::copy(fase, tmp / "Mapas" / nombre, fs::copy_options::recursive, ec);
  } else {
    fs::copy_file(fase, tmp / "Mapas" / nombre, ec);
    nombre = fase.stem().string();
  }
  if (ec) return fallo("cannot copy the stage: " + ec.message());
  const int jugadores = std::clamp(FOpciones.Jugadores, 1, 8);
  for (int i = 1; i <= jugadores; ++i) {
    TPerfil perfil;
    perfil.Nombre = i == 1 ? std::string(kPerfil) : "JUGADOR" + std::to_string(i);
    perfil.Teclado = false;
    perfil.Joystick = false;
    EscribirPerfil((tmp / "Jugadores" / (perfil.Nombre + ".ini")).string(), perfil);
  }
  std::string ini = "[Pantalla]\r\nPantallaCompleta=0\r\n[Perfil]\r\nNombre=" + std::string(kPerfil) + "\r\n";
  if (FOpciones.Invulnerable) ini += "[Trucos]\r\nInvulnerable=1\r\n";
  rutas::EscribirFichero((tmp / kFicheroConfiguracion).string(), ini);

  TEntornoJuego entorno;
  entorno.Carpeta = FTemporal;
  entorno.ModoSuperficie = FOpciones.Superficie;
  entorno.Semilla = FOpciones.Semilla;
  entorno.MostrarSplash = false;
  entorno.PanoramicoDisponible = false;
  entorno.CrearMezclador = [] { return std::make_unique<TMezcladorMudo>(); };
  TRutas rutas(FTemporal);
  for (const char* c : kCarpetasPrograma) rutas.CrearCarpeta(c);
  FApp = std::make_unique<TAplicacion>(FReloj);
  // Nobody is there to answer a window (a load problem, a question): it is
  // closed at once, as its exit key would, and its text kept for the report.
  FApp->AlAbrirModal = [this](TForma& f) {
    if (auto* m = dynamic_cast<TF_Mensaje*>(&f)) FAvisos.push_back(m->l_Texto->Caption());
    f.ModalResult = mr::Cancel;
  };
  FApp->Fuentes().Registrar(rutas.Resolver("Fonts"));
  FPrincipal = std::make_unique<TF_Principal>(*FApp, entorno);
  if (!FPrincipal->FormCreate()) return fallo("the game did not start");
  FPrincipal->Show();
  for (int i = 0; i < 5 && FPrincipal->Pantalla != pnMenu; ++i) {
    FReloj.Avanzar(1000);
    FApp->ProcesarMensajes();
  }
  if (FPrincipal->Pantalla != pnMenu) return fallo("the game did not reach its menu");

  TF_Principal& p = *FPrincipal;
  p.DXTimer.Interval = FOpciones.PasoMs;
  p.Pantalla = pnJuego;
  p.CargarFase(nombre);
  if (!p.Mapa) return fallo(FAvisos.empty() ? "the stage did not load" : "the stage did not load: " + FAvisos.back());
  FInicioFase = FReloj.Ahora();
  p.PerfilPendiente[1] = kPerfil;
  p.EsperaEntrada[1] = 0;
  for (int i = 2; i <= jugadores; ++i) {
    p.PerfilPendiente[static_cast<size_t>(i)] = "JUGADOR" + std::to_string(i);
    p.EsperaEntrada[static_cast<size_t>(i)] = 0;
  }
  Tick(TEstados());
  TJugador* j = p.JugadorEnHueco[1];
  if (!j) return fallo("the player did not join");
  FSerieJugador = j->Serie();
  for (TJugador* otro : p.ListaJugadores)
    if (otro->FEntrada) otro->FEntrada->Fuente = [this] { return FEntradaActual; };
  FGrabacion.clear();  // the race's own inputs only
  return true;
}

TJugador* TRecorrido::Jugador() {
  if (!FPrincipal) return nullptr;
  TJugador* j = FPrincipal->JugadorEnHueco[1];
  if (!j || j->Serie() != FSerieJugador || j->Muerto()) return nullptr;
  return j;
}

void TRecorrido::Tick(const TEstados& entrada) {
  FEntradaActual = entrada;
  FGrabacion.push_back(entrada);
  FReloj.Avanzar(static_cast<uint32_t>(FOpciones.PasoMs));
  FApp->ProcesarMensajes();
  if (TJugador* j = Jugador()) {
    if (j->FMuerte > 0 && !FMuriendo) ++FMuertes;
    FMuriendo = j->FMuerte > 0;
  }
}

TResultadoRecorrido TRecorrido::Jugar(const std::function<TEstados(TRecorrido&)>& entrada) {
  TResultadoRecorrido r;
  TF_Principal& p = *FPrincipal;
  int64_t ms = 0;
  bool tiempoAgotado = false;
  while (ms < FOpciones.LimiteMs && !FApp->Terminado()) {
    TJugador* j = Jugador();
    if (!j) break;  // its game is over
    if (j->FLlegado) {
      r.Terminado = true;
      break;
    }
    if (tiempoAgotado) break;
    // The frame that finds the time up also starts the clock again (the
    // stage goes on for whoever is left), so the deadline is read before it.
    const bool enMarcha = p.TiempoEnMarcha;
    const uint32_t plazo = p.InicioTiempo;
    Tick(entrada(*this));
    ms += FOpciones.PasoMs;
    tiempoAgotado = enMarcha && SegundosHasta(plazo, FReloj.Ahora()) <= 0;
  }
  r.MsFase = DiferenciaTicks(FReloj.Ahora(), FInicioFase);
  if (TJugador* j = Jugador()) r.Puntos = Truncar<int64_t>(j->FPuntos);
  r.Muertes = FMuertes;
  r.Huella = p.HuellaEstado();
  return r;
}

// ---------------------------------------------------------------------------

namespace {

// A stretch of the road the player's centre must keep out of: its centre X
// range, how far ahead it lies and how fast it comes (depth per ms, besides
// the player's own run).
struct TPeligro {
  double Desde, Hasta;
  double Distancia;
  double Acercamiento = 0;
};

// How fast an enemy comes down the road towards the players (depth per ms).
double AcercamientoEnemigo(const TEnemigo& e) {
  if (e.FClase != "N") return 0;
  switch (e.FTipo) {
    case 3: case 12: case 15: case 18: return 8 * e.FVelocidad;
    case 10: return 6 * e.FVelocidad;
    default: return 0;
  }
}

// A standing boss near enough in depth to land on its cores.
const TMonstruo* JefeCercano(TF_Principal& principal, const TJugador& jugador) {
  for (const TMonstruo* m : principal.ListaMonstruos)
    if (m && !m->FRoto && !m->Muerto() && std::fabs(m->Profundidad - jugador.Profundidad) < 150) return m;
  return nullptr;
}

}  // namespace

TEstados TAutopiloto::Decidir(TF_Principal& principal, TJugador& jugador) {
  TEstados e;
  TVRXMapa* mapa = principal.Mapa.get();
  if (!mapa) return e;
  if (jugador.FEnGrieta) {
    // Out of a crack with a jump.
    e[isButton1] = !FSaltoPulsado;
    FSaltoPulsado = e[isButton1];
    return e;
  }
  const double profundidad = jugador.Profundidad;
  const double centro = jugador.CentroX();
  const bool arma = jugador.Objeto(objeto::Arma);

  // A boss with cores waits where the runner stands: land on its nearest
  // unbroken core, one jump after another (firing too, with the weapon).
  if (const TMonstruo* jefe = JefeCercano(principal, jugador)) {
    double meta = centro, mejor = 1e18;
    for (int i = 1; i <= 5; ++i) {
      const auto& n = jefe->FNucleos[static_cast<size_t>(i)];
      if (!n.Existe || n.Roto() || !n.Sprite) continue;
      const double c = n.Sprite->X + n.Sprite->Width / 2.0;
      if (std::abs(c - centro) < mejor) {
        mejor = std::abs(c - centro);
        meta = c;
      }
    }
    if (mejor < 1e18) {
      // Straight up: a direction held at take-off carries the jump sideways.
      const bool encima = std::abs(meta - centro) < 16;
      if (!encima && meta > centro) e[isRight] = true;
      else if (!encima && meta < centro) e[isLeft] = true;
      e[isButton1] = encima && !jugador.FSaltando && !FSaltoPulsado;
      FSaltoPulsado = e[isButton1];
      e[isButton2] = arma;
      return e;
    }
  }

  e[isUp] = true;
  const double mirada = 12000;

  std::vector<TPeligro> peligros;
  auto anadir = [&](const TVRXObjetoMapa* o, double margen) {
    const double d = o->Bloque * 1024 - profundidad;
    if (d < -150 || d > mirada) return;
    const double oc = o->X + o->Width / 2.0;
    peligros.push_back(TPeligro{oc - (o->Width + margen) / 2.0, oc + (o->Width + margen) / 2.0, d});
  };
  for (const TVRXObjetoMapa* o : mapa->Objetos[ListaDeTipo(0)]) anadir(o, 60 + 24);   // trips
  for (const TVRXObjetoMapa* o : mapa->Objetos[ListaDeTipo(2)]) anadir(o, 70 + 24);   // cracks and shop holes
  for (const TVRXObjetoMapa* o : mapa->Objetos[ListaDeTipo(4)]) anadir(o, 72 + 24);   // deadly things: the feet span 60

  // Enemies that hurt, as the runner sees them on the road: their own box
  // widened by the runner's body and a little more.
  bool blanco = false;
  for (const TEnemigo* en : principal.ListaEnemigos) {
    if (!en || en->Muerto() || en->FRoto || !en->Visible || en->EsJefe()) continue;
    const bool anemona = en->FClase == "N" && en->FTipo == 8;  // trips the runner
    if (!en->FDanino && !anemona) continue;
    const double d = en->Profundidad - profundidad;
    if (d < -300 || d > mirada) continue;
    const double ec = en->X + en->Width / 2.0;
    const double medio = en->Width / 2.0 + jugador.Width / 2.0 + 16;
    peligros.push_back(TPeligro{ec - medio, ec + medio, d, AcercamientoEnemigo(*en)});
    if (arma && en->FDestructible && d > 0 && d < 6000 && std::abs(ec - centro) < medio) blanco = true;
  }
  for (const TMonstruo* m : principal.ListaMonstruos)
    if (arma && m && !m->FRoto && std::fabs(m->Profundidad - profundidad) < 6000) blanco = true;
  e[isButton2] = blanco;

  // The lane whose way ahead is clearest, nearest things weighing most; ties
  // go to the nearest lane.
  const double velocidad = std::max(jugador.FVelocidad / 16.0, 0.5);
  const double izquierda = 40 + jugador.Width / 2.0;
  const double derecha = 680 - jugador.Width / 2.0;
  double mejor = centro, mejorCoste = 1e18;
  for (double c = izquierda; c <= derecha; c += 8) {
    double coste = std::abs(c - centro) * 0.02;
    for (const TPeligro& p : peligros) {
      if (!(c > p.Desde && c < p.Hasta)) continue;
      // Things that come towards the runner are nearer than they look.
      const double cerca = std::max(p.Distancia, 0.0) * velocidad / (velocidad + p.Acercamiento);
      coste += 1e6 / (cerca + 400);
    }
    if (coste < mejorCoste) {
      mejorCoste = coste;
      mejor = c;
    }
  }
  if (mejor > centro + 3) e[isRight] = true;
  else if (mejor < centro - 3) e[isLeft] = true;

  // Something unavoidable right ahead: jump over it, timed so that the body
  // is high when it passes.
  bool saltar = false;
  for (const TPeligro& p : peligros) {
    if (centro <= p.Desde || centro >= p.Hasta) continue;
    const double t = p.Distancia / (velocidad + p.Acercamiento);
    if (t > 150 && t < 420) saltar = true;
  }
  if (saltar && !jugador.FSaltando && !FSaltoPulsado) {
    e[isButton1] = true;
    FSaltoPulsado = true;
  } else {
    FSaltoPulsado = false;
  }
  return e;
}
