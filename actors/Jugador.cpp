/*
 * Runs a racer through the game: construction registers it in the players list and its slot and
 * builds its shadow and cloud sprites, while the destructor undoes both in that order. Each frame
 * DoMove reads local input or, for a remote racer, counts the silence; it then passes through the
 * space-screen walk, the waiting pose, the arrival walk, death, trips, the shop and shortcut
 * animations and finally the run itself, one stage taking the frame. Local racers send position
 * and state messages, and remote racers receive them through AplicarPosicion and AplicarEstado,
 * which steer FVelRemota rather than jump. FMuerte holds both death (counting up from 1) and
 * immunity (negative, counting up to 0). FCaida steps through trip stages, TransicionesCaida
 * handling the odd ones and Carrera's landing moving them on.
 */
#include "actors/Jugador.h"

#include <algorithm>
#include <cmath>

#include "actors/Efectos.h"
#include "actors/Juego.h"
#include "actors/Perfil.h"
#include "engine/Codificacion.h"
#include "engine/VRXMapa.h"
#include "engine/VRXObjetos.h"
#include "platform/Conversion.h"
#include "platform/Imagenes.h"
#include "platform/Reloj.h"
#include "sound/VRXSonido.h"

namespace cod = codificacion;

namespace {

constexpr double kSuelo = 350;        // the road surface
constexpr double kTecho = 110;        // the highest body position
constexpr double kIzquierda = 40;     // the left bound
constexpr double kCrucero = 34;       // cruise speed
// Message kinds passed to CodigoMensaje with the player number: position, state and leaving.
constexpr int kTipoPosicion = 2;
constexpr int kTipoEstado = 3;
constexpr int kTipoSale = 4;

// Numbers start at 1, so TRefJugador can read a serial of 0 as no player.
uint64_t SiguienteSerie() {
  static uint64_t serie = 0;
  return ++serie;
}

// Adds `d` to a phase and wraps it into 0..limite.
double Avanzar(double fase, double d, double limite) {
  // Only an overflow is wrapped: 3.9 + 0.2 with limit 4 gives 0.1, and a negative result is left
  // as it is.
  fase += d;
  if (fase >= limite) fase = std::fmod(fase, limite);
  return fase;
}

// Moves v towards `objetivo` by at most `paso`, never past it.
double Hacia(double v, double objetivo, double paso) {
  // Hacia(300, 318, 5) gives 305 and Hacia(316, 318, 5) gives 318, so a mover lands exactly on its
  // target and `X == tx` can be tested.
  if (v < objetivo) return std::min(v + paso, objetivo);
  if (v > objetivo) return std::max(v - paso, objetivo);
  return v;
}

}  // namespace

// ---------------------------------------------------------------------------
// Shadow and cloud, references

TAdornoJugador::~TAdornoJugador() {
  // A shadow or cloud that dies first clears its owner's pointer to it; after the player's own
  // destructor Dueno is null and nothing is touched.
  if (!Dueno) return;
  if (Dueno->FSombra == this) Dueno->FSombra = nullptr;
  if (Dueno->FNube == this) Dueno->FNube = nullptr;
}

TJugador* TRefJugador::Resolver(IJuego& juego) const {
  // The search matches by serial, not by pointer, and a dead match yields null, so a reference
  // never resolves to a dying player.
  if (Serie == 0) return nullptr;
  for (TJugador* j : juego.ListaJugadores())
    if (j && j->Serie() == Serie) return j->Muerto() ? nullptr : j;
  return nullptr;
}

std::function<void(TJugador&, int)>& TJugador::GanchoTienda() {
  // The hook is empty until the shop's module installs it, and DoTienda calls it only when it is
  // set.
  static std::function<void(TJugador&, int)> gancho;
  return gancho;
}

// ---------------------------------------------------------------------------
// Life

TJugador* TJugador::Crear(IJuego& juego, int16_t numero, bool local, const std::string& nombre, int16_t equipo) {
  return juego.Motor().Crear<TJugador>(juego, numero, local, nombre, equipo);
}

TJugador::TJugador(TSpriteEngine& motor, IJuego& juego, int16_t numero, bool local, const std::string& nombre,
                   int16_t equipo)
    : TImageSprite3D(motor), Juego(juego), FSerie(SiguienteSerie()) {
  FEquipo = equipo;
  FNumero = numero;
  FNombre = nombre;
  FLocal = local;
  FEnfocado = false;
  FMuerte = 0;
  FCaida = 0;
  FEnGrieta = FEnTienda = FEnTragaperras = false;
  FAvisoDado = true;
  FFactorPrecio = 1;
  SetZ(10);
  // The profile and the Reiniciar call run before push_back, so Reiniciar's players count sees
  // only the players already in the game.
  CargarPerfil();
  // FConMapa records whether a stage was loaded when the player was made; without one, DoMove
  // keeps the player on the space-screen walk.
  FConMapa = Juego.MapaCargado() != nullptr;
  Reiniciar(true, true, true, true);
  Juego.ListaJugadores().push_back(this);

  // Each decoration links back to its owner and stays hidden until SombraYNube places and shows
  // it.
  auto adorno = [this](const char* nombreImagen) {
    auto* a = Engine.Crear<TAdornoJugador>();
    a->Dueno = this;
    a->FijarImagen(Juego.ImagenesJuego().Find(nombreImagen));
    a->Visible = false;
    return a;
  };
  FSombra = adorno("JugadorSombra");
  FSombra->Alpha = 100;
  FSombra->BlendMode = TMezcla::Resta;
  FNube = adorno("JugadorNuve");
  FNube->AnimLooped = true;
  FNube->AnimSpeed = 0.006103515625;
  FNube->BlendMode = TMezcla::Alpha;
  FNube->Alpha = 180;

  // The first player of a loaded stage on the server starts the clock and sends the stage state to
  // the peers.
  if (Juego.MapaCargado() && Juego.ListaJugadores().size() == 1 && Juego.EsServidor()) {
    Juego.IniciarTiempo();
    Juego.EnviarEstadoFase();
  }
  if (FLocal && Juego.EsServidor()) Juego.RecuperarMaster();
  if (!FLocal && Juego.Sonido()) Juego.Sonido()->ReproducirSonido("JugadorEntra");
  // Only numbers 1 to 8 have a slot; any other number is still listed but takes no slot.
  if (FNumero >= 1 && FNumero <= 8) Juego.JugadorEnHueco(FNumero) = this;
}

TJugador::~TJugador() {
  auto& lista = Juego.ListaJugadores();
  // The list and the slot are cleared before JugadorSeVa, as that call requires.
  lista.erase(std::remove(lista.begin(), lista.end(), this), lista.end());
  if (FNumero >= 1 && FNumero <= 8 && Juego.JugadorEnHueco(FNumero) == this) Juego.JugadorEnHueco(FNumero) = nullptr;
  if (FEnfocado || Juego.JugadorEnfocado() == this) Juego.JugadorSeVa(this);
  // Detaching each decoration before Dead keeps its destructor from writing into this player.
  for (TAdornoJugador* a : {FSombra, FNube}) {
    if (!a) continue;
    a->Dueno = nullptr;
    a->Visible = false;
    a->Dead();
  }
  FSombra = FNube = nullptr;
}

void TJugador::CargarPerfil() {
  FijarImagen(Juego.ImagenesJuego().Find("Jugador" + std::to_string(FNumero)));
  // Remote players take only their picture: no profile and no input device.
  if (!FLocal) return;

  const TPerfil p = LeerPerfil(Juego.RutaPerfil(FNombre));
  FContrasenya = p.Contrasenya;
  FPais = p.Pais;
  FSubirOffline = p.SubirOffline;
  FTeclado = p.Teclado;
  FJoystick = p.Joystick;
  FIDJoystick = Acotar<int16_t>(p.IDJoystick);
  FInvertirDireccion = p.InvertirDireccion;
  const int teclas[8] = {p.TeclaArriba, p.TeclaAbajo, p.TeclaIzquierda, p.TeclaDerecha,
                         p.TeclaArma,   p.TeclaSalto, p.TeclaArmaJoy,   p.TeclaSaltoJoy};
  // FTeclas order: up, down, left, right, fire, jump, controller fire, controller jump, each
  // passed through CodigoTeclaValido.
  for (size_t i = 0; i < FTeclas.size(); ++i) FTeclas[i] = static_cast<int16_t>(CodigoTeclaValido(teclas[i]));

  // The device is created once and kept when the profile is loaded again.
  if (!FEntrada) FEntrada.reset(Juego.CrearEntrada());
  if (!FEntrada) return;
  TDXInput& e = *FEntrada;
  e.MandoActivo = FJoystick;
  e.IdMando = FIDJoystick;
  e.TecladoActivo = FTeclado;
  // Every state this player reads gets its key in all three slots; the
  // controller keeps its fixed buttons (1 jump, 2 fire).
  e.LimpiarAsignaciones();
  auto asignar = [&e](int estado, int codigo) { e.Asignaciones[static_cast<size_t>(estado)].fill(codigo); };
  asignar(isUp, FTeclas[0]);
  asignar(isDown, FTeclas[1]);
  asignar(isLeft, FTeclas[2]);
  asignar(isRight, FTeclas[3]);
  // Jump (FTeclas[5]) goes to button 1 and fire (FTeclas[4]) to button 2, matching Carrera's jump
  // and Disparar's fire.
  asignar(isButton1, FTeclas[5]);
  asignar(isButton2, FTeclas[4]);
}

// ---------------------------------------------------------------------------
// Score and items

void TJugador::SumarPuntos(int32_t n) {
  FPuntos += n * 1.0000001;
  FPuntosFase += n * 1.0000003;
  // One extra life per call when the score passes FProximaVida; the threshold then moves up by
  // 50000, so a single large gain crossing two thresholds still gives one life.
  if (FProximaVida < FPuntos) {
    FVidas += 1;
    FProximaVida += 50000;
    Sonar("VIDA");
  }
  // A positive FTiempoMarcador keeps the score marker up for 2000 ms.
  FTiempoMarcador = 2000;
  EnviarEstado();
}

void TJugador::SumarPeces(int32_t n) {
  FPeces += n * 1.0000001;
  // Each fish is worth 10 points.
  SumarPuntos(10 * n);
  Sonar("Pescado");
  EnviarEstado();
}

void TJugador::EntrarAtajo(int32_t n) {
  TVRXMapa* mapa = Mapa();
  if (!mapa) return;
  FAnimacionTienda = 500;
  FDestinoAtajo = Redondear((static_cast<double>(mapa->LargoMapa) + 10 + n) * 1024 - Profundidad);
  // FVueltaAtajo, n blocks of 1024, is the depth the player returns to after climbing out of the
  // bonus stretch in AnimacionTiendaAtajo.
  FVueltaAtajo = Acotar(static_cast<double>(n) * 1024);
  FEnGrieta = false;
  FVelocidad = 0;
  // The player enters the shortcut already falling from kTecho, at speed 0.
  FSaltando = FBajando = true;
  FAlturaSalto = FCimaSalto = kTecho;
  FVelocidadLateral = 0;
  FGravedad = GravedadBase();
  Sonar("EntrarTienda");
  // The end ladder (the last object of the type-1 list) marks where the bonus
  // stretch ends.
  auto& lista = mapa->Objetos[static_cast<size_t>(ListaDeTipo(1))];
  // The end ladder is moved to the block of FDestinoAtajo.
  if (!lista.empty() && lista.back()) lista.back()->Bloque = FDestinoAtajo / 1024;
}

void TJugador::Reiniciar(bool objetos, bool partidaNueva, bool faseNueva, bool inmune) {
  if (objetos) {
    const bool todos = Juego.TodosObjetos();
    // The all-items cheat gives 3 of each counted item and 1 of every other item.
    for (int n = 0; n < objeto::kNumero; ++n)
      FObjetos[static_cast<size_t>(n)] = todos ? (objeto::EsContador(n) ? 3 : 1) : 0;
  }
  if (partidaNueva) {
    FPuntos = 0.8;
    FPuntosFase = 0.6;
    FProximaVida = 50000;
    FVidas = Juego.VidasIniciales() + 0.4;
    Profundidad = 0;
    FPeces = 0;
  }
  if (faseNueva) {
    FPuntosFase = 0.7;
    Profundidad = 0;
    FPuesto = 100;
    FLlegado = false;
    AnimPos = 0;
    DesplazamientoHorizonte = 0;
    FDestinoAtajo = 0;
    // Laberinto and Campana last one stage; the Invisibles and Tinta counters lose one per stage,
    // never going below 0.
    FObjetos[objeto::Laberinto] = 0;
    FObjetos[objeto::Campana] = 0;
    for (int n : {objeto::Invisibles, objeto::Tinta}) {
      auto& c = FObjetos[static_cast<size_t>(n)];
      c = static_cast<int16_t>(std::max(0, c - 1));
    }
  }
  FVelRemota = {0, 0, 0};
  // With more than one player, a new game or stage spreads players into lanes 80 apart from X 40
  // (player 1 at 40, player 3 at 200); otherwise the player starts at X 318.
  if ((partidaNueva || faseNueva) && Juego.ListaJugadores().size() > 1)
    X = (FNumero - 1) * 80.0 + 40;
  else
    X = 318;
  Y = kSuelo;
  FVelocidad = kCrucero;
  Visible = true;
  if (inmune) {
    // Negative FMuerte is immunity that Inmunidad counts up: −2000 gives 2000 ms at alpha 150.
    FMuerte = -2000;
    Alpha = 150;
  } else {
    FMuerte = 0;
    Alpha = 255;
  }
  FEsperaDisparo = 0;
  FCaida = 0;
  FEnGrieta = FEnTienda = FEnTragaperras = false;
  FFactorPrecio = 1;
  FDisparoRemoto = false;
  FSaltando = FBajando = false;
  FTurbo = 0;
  FAvisoDado = true;
  FTiempoMarcador = 0;
  FCegado = 0;
  EnviarEstado();
}

// ---------------------------------------------------------------------------
// Messages

std::string TJugador::MensajePosicion() const {
  std::string m;
  m.reserve(8);
  // One code byte, then seven payload bytes that AplicarPosicion reads back: X, Y, depth in two
  // bytes at offsets 2 and 3, frame, flags and speed.
  m.push_back(static_cast<char>(cod::CodigoMensaje(kTipoPosicion, FNumero)));
  // Positions outside what a byte carries are sent at the nearest edge.
  cod::AnadirByte(m, std::clamp(Redondear((X - 40) / 2.3), 0, 249));
  cod::AnadirByte(m, std::clamp(Redondear(Y - kTecho), 0, 249));
  cod::AnadirNumero(m, Redondear<int64_t>(Profundidad / 32));
  // Arrival rides in the frame byte as +64, so the receiver reads a frame of 64 or more as
  // arrived.
  cod::AnadirByte(m, Redondear(AnimPos) + (FLlegado ? 64 : 0));
  int banderas = 0;
  // An arrived player sends no flags.
  if (!FLlegado) {
    if (FTurbo > 0) banderas |= 64;
    if (FEnGrieta) banderas |= 32;
    if (FEnTienda) banderas |= 16;
    if (FDestinoAtajo > 0) banderas |= 8;
    if (FMuerte < 0) banderas |= 4;
    if (FSaltando) banderas |= 2;
    // FEsperaDisparo is set to 512 on firing and counts down, so this flag marks a shot in the
    // last 256 ms or so, and the receiver fires once for it.
    if (FEsperaDisparo > 256) banderas |= 1;
  }
  cod::AnadirByte(m, banderas);
  cod::AnadirByte(m, Redondear(FVelocidad));
  return m;
}

std::string TJugador::MensajeEstado() const {
  auto bit = [this](int n, int valor) { return Objeto(n) ? valor : 0; };
  // Fish are capped at 999 and split into a high part (fish / 250, 0 to 3) in the low bits of the
  // third byte and the remainder in the fourth: 620 gives 2 and 120.
  const int peces = std::min(Truncar(FPeces), 999);
  std::string m;
  m.reserve(8);
  m.push_back(static_cast<char>(cod::CodigoMensaje(kTipoEstado, FNumero)));
  // Each item number has one flag bit; AplicarEstado reads the same layout back.
  cod::AnadirByte(m, bit(6, 64) | bit(5, 32) | bit(4, 16) | bit(13, 8) | bit(0, 4) | bit(1, 2) | bit(2, 1));
  cod::AnadirByte(m, bit(16, 64) | bit(18, 32) | bit(9, 16) | bit(3, 8) | bit(8, 4) | bit(17, 2) | bit(7, 1));
  cod::AnadirByte(m, (bit(10, 64) | bit(11, 32) | bit(12, 16) | bit(14, 8) | bit(15, 4)) + std::max(peces, 0) / 250);
  cod::AnadirByte(m, std::max(peces, 0) % 250);
  cod::AnadirByte(m, Truncar(FVidas));
  // Stage points travel in hundreds, so the receiver sees them rounded down to a multiple of 100.
  cod::AnadirNumero(m, Truncar<int64_t>(FPuntosFase) / 100);
  return m;
}

void TJugador::EnviarPosicion() {
  // Positions go out in online games only, from local players or, on the server, for any player.
  if (!Juego.JuegoOnline() || !(FLocal || Juego.EsServidor())) return;
  // A position goes to the current send slot by UDP; EnviarEstado sends the state to every slot
  // without UDP.
  Juego.AnadirALote(false, MensajePosicion(), true);
}

void TJugador::EnviarEstado() {
  if (!Juego.JuegoOnline() || !FLocal) return;
  Juego.AnadirALote(true, MensajeEstado(), false);
}

void TJugador::Noticia() {
  // FHuecoAnterior keeps the silence before this message; AplicarPosicion steers only when it was
  // under 3 × divisor.
  FHuecoAnterior = FSinNoticias;
  FSinNoticias = 0;
}

bool TJugador::AplicarPosicion(std::string_view d, int divisor) {
  // Only a seven-byte payload is read, and never for a local player, whose own frames move it.
  if (d.size() != 7 || FLocal) return false;
  divisor = std::max(divisor, 1);
  const int fotograma = cod::LeerByte(d, 4);
  const int banderas = cod::LeerByte(d, 5);
  FVelocidad = cod::LeerByte(d, 6);
  const bool llegado = fotograma >= 64;
  AnimPos = llegado ? fotograma - 64 : fotograma;
  // A remote power run is kept alive as 240 ms that the next message renews.
  FTurbo = (banderas & 64) ? 240 : 0;
  FEnGrieta = (banderas & 32) != 0;
  FEnTienda = (banderas & 16) != 0;
  // A value of 1 only marks the shortcut as taken; the remote side never uses it as a depth.
  FDestinoAtajo = (banderas & 8) ? 1 : 0;
  // Immunity from the network starts once, at −360, and is not restarted while the player is
  // already immune.
  if ((banderas & 4) && FMuerte >= 0) {
    FMuerte = -360;
    if (Juego.Transparencias()) Alpha = 150;
  }
  FSaltando = (banderas & 2) != 0;
  if (banderas & 1) FDisparoRemoto = true;
  // Arrival is reported to the game once; the position bytes of an arrived player are not applied.
  if (llegado) {
    if (!FLlegado) {
      Juego.JugadorLlegaMeta(this);
      FLlegado = true;
    }
    return true;
  }

  const double x = Redondear(cod::LeerByte(d, 0) * 2.3 + 40);
  const double y = cod::LeerByte(d, 1) + kTecho;
  const double p = cod::LeerNumero(d, 2) * 32.0;
  // After a long silence the position is neither applied nor stored, and the old velocity is kept.
  if (!(FHuecoAnterior < 3 * divisor)) return true;

  std::array<double, 3> v{};
  // A gap of 256 or more on screen, or 5000 or more in depth, snaps the player to the message and
  // leaves the velocity at zero.
  if (std::hypot(X - x, Y - y) >= 256 || std::fabs(p - Profundidad) >= 5000) {
    X = x;
    Y = y;
    Profundidad = p;
  } else {
    std::array<double, 3> meta{x, y, p};
    if (Juego.UsarPrediccion()) {
      // Prediction extends the last move once more (2x − previous); it is used only when that
      // lands within 75 of the message on screen.
      const std::array<double, 3> t{2 * x - FUltimaRecibida[0], 2 * y - FUltimaRecibida[1],
                                    2 * p - FUltimaRecibida[2]};
      if (std::hypot(x - t[0], y - t[1]) < 75) meta = t;
    }
    // The velocity spreads the gap over k ms, then changes by at most 0.5 per message on screen (3
    // in depth while moving faster than 2) and stays within ±2 and ±15: a gap of 40 with k 20 asks
    // for 2, limited to FVelRemota[0] + 0.5.
    double k = divisor * Juego.DivisorPrediccion();
    if (!std::isfinite(k) || k <= 0) k = divisor;
    const std::array<double, 3> actual{X, Y, Profundidad};
    for (size_t i = 0; i < 3; ++i) v[i] = (meta[i] - actual[i]) / k;
    v[0] = std::clamp(v[0], FVelRemota[0] - 0.5, FVelRemota[0] + 0.5);
    v[1] = std::clamp(v[1], FVelRemota[1] - 0.5, FVelRemota[1] + 0.5);
    if (FVelocidad > 2) v[2] = std::clamp(v[2], FVelRemota[2] - 3, FVelRemota[2] + 3);
    v[0] = std::clamp(v[0], -2.0, 2.0);
    v[1] = std::clamp(v[1], -2.0, 2.0);
    v[2] = std::clamp(v[2], -15.0, 15.0);
  }
  FVelRemota = v;
  FUltimaRecibida = {x, y, p};
  return true;
}

bool TJugador::AplicarEstado(std::string_view d) {
  if (d.size() != 7 || FLocal) return false;
  const int b1 = cod::LeerByte(d, 0), b2 = cod::LeerByte(d, 1), b3 = cod::LeerByte(d, 2);
  auto poner = [this](int n, bool v) { FObjetos[static_cast<size_t>(n)] = v ? 1 : 0; };
  poner(6, b1 & 64), poner(5, b1 & 32), poner(4, b1 & 16), poner(13, b1 & 8);
  poner(0, b1 & 4), poner(1, b1 & 2), poner(2, b1 & 1);
  poner(16, b2 & 64), poner(18, b2 & 32), poner(9, b2 & 16), poner(3, b2 & 8);
  poner(8, b2 & 4), poner(17, b2 & 2), poner(7, b2 & 1);
  poner(10, b3 & 64), poner(11, b3 & 32), poner(12, b3 & 16), poner(14, b3 & 8), poner(15, b3 & 4);
  // The fish count is rebuilt from the remainder byte plus 250 for each unit in the two low bits
  // of the third byte.
  FPeces = cod::LeerByte(d, 3) + 250 * (b3 & 3);
  FVidas = cod::LeerByte(d, 4);
  const int64_t antes = Truncar<int64_t>(FPuntosFase);
  FPuntosFase = cod::LeerNumero(d, 5) * 100.0;
  // The marker is shown when a message changes the whole stage points.
  if (Truncar<int64_t>(FPuntosFase) != antes) FTiempoMarcador = 2000;
  return true;
}

// ---------------------------------------------------------------------------
// Checksum

uint64_t TJugador::Huella() const {
  // Hashes the shown state with FNV-1a over eight bytes per value.
  uint64_t h = 14695981039346656037ull;  // FNV-1a, 64 bits
  auto mezclar = [&h](int64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i));
      h *= 1099511628211ull;
    }
  };
  // Doubles are hashed as rounded thousandths, so differences under 0.0005 do not change the
  // result.
  auto real = [&mezclar](double v) { mezclar(Redondear<int64_t>(v * 1000)); };
  mezclar(FNumero);
  real(X), real(Y), real(Profundidad), real(FVelocidad), real(FAlturaSalto), real(AnimPos);
  real(FPuntos), real(FPuntosFase), real(FVidas), real(FPeces);
  for (int16_t o : FObjetos) mezclar(o);
  mezclar(FMuerte), mezclar(FCaida), mezclar(FTurbo), mezclar(FDestinoAtajo), mezclar(FAnimacionTienda);
  mezclar(FPuesto), mezclar(Alpha);
  mezclar((FSaltando ? 1 : 0) | (FBajando ? 2 : 0) | (FEnGrieta ? 4 : 0) | (FEnTienda ? 8 : 0) |
          (FEnTragaperras ? 16 : 0) | (FLlegado ? 32 : 0) | (Visible ? 64 : 0) | (FCaidaDerecha ? 128 : 0));
  return h;
}

// ---------------------------------------------------------------------------
// Helpers

TVRXMapa* TJugador::Mapa() const { return Juego.MapaCargado(); }

int TJugador::TipoMapa() const {
  const TVRXMapa* m = Mapa();
  return m ? m->TipoMapa : 0;
}

double TJugador::ProfundidadCamara() const { return Engine.ProfundidadCamara; }

void TJugador::Sonar(const std::string& nombre, double profundidad) const {
  SonidoEnPosicion(Juego.Sonido(), nombre, 0, profundidad, ProfundidadCamara());
}

double TJugador::VelocidadGiro() const { return Objeto(objeto::GiroRapido) ? 0.3 : 0.15; }

double TJugador::VelocidadMaxima() const {
  // Power runs and shortcuts reach 202; otherwise Carrera gives 162 and the base is 116.
  if (FTurbo > 0 || FDestinoAtajo > 0) return 202;
  return Objeto(objeto::Carrera) ? 162 : 116;
}

// The long jump gives height 90, or 40 without it; it does not count on map type 3.
double TJugador::AlturaSalto() const { return Objeto(objeto::SaltoLargo) && Mapa() && TipoMapa() != 3 ? 90 : 40; }

double TJugador::GravedadBase() const {
  return Objeto(objeto::SaltoLargo) && Mapa() && TipoMapa() != 3 ? 0.108 : 0.048;
}

bool TJugador::Derecha() const {
  // FInvertirDireccion swaps the two direction keys.
  return (Pulsa(isRight) && !FInvertirDireccion) || (Pulsa(isLeft) && FInvertirDireccion);
}

bool TJugador::Izquierda() const {
  return (Pulsa(isLeft) && !FInvertirDireccion) || (Pulsa(isRight) && FInvertirDireccion);
}

bool TJugador::EsEnfocado() const { return FEnfocado || Juego.JugadorEnfocado() == this; }

void TJugador::OcultarAdornos() {
  if (FSombra) FSombra->Visible = false;
  if (FNube) FNube->Visible = false;
}

void TJugador::TerminarSalto() {
  FSaltando = false;
  FBajando = false;
  FVelocidadLateral = 0;
}

void TJugador::DoTienda(int dt) {
  // The shop's own module runs the shop here (see GanchoTienda).
  if (auto& gancho = GanchoTienda()) gancho(*this, dt);
}

// ---------------------------------------------------------------------------
// The frame

void TJugador::DoMove(double moveCount) {
  // The whole frame works in whole milliseconds, and the base step receives the rounded dt as
  // well.
  const int dt = Redondear(moveCount);

  // 1. Input (local) or the silence of the network (remote).
  if (FLocal)
    LeerEntrada();
  else
    FSinNoticias = Acotar(static_cast<double>(FSinNoticias) + dt);
  // 2.
  FCegado = std::max(0, FCegado - dt);
  // The top speed is worked out once, here, and holds for the whole frame: a
  // power run that ends during the frame leaves the runner at its speed until
  // it brakes.
  const double maxima = VelocidadMaxima();

  // 4. No stage: the walk on the space screen.
  if (!Mapa() || !FConMapa) {
    // A player made before any stage was loaded keeps walking the space screen even after a stage
    // loads.
    PaseoSinFase(dt);
    return;
  }
  // 5.
  Visible = true;
  // Curve, price, labyrinth and shortcut zones are read before the clock test, so they hold in the
  // waiting pose too.
  ZonasDeFase();
  // 6. The clock does not run yet.
  if (!Juego.TiempoEnMarcha()) {
    PoseDeEspera(dt);
    return;
  }
  // 7. Arrived.
  if (FLlegado && FMuerte < 1) {
    PaseoDeLlegada(dt);
    return;
  }
  // 8.
  if (FLocal && Juego.Invulnerable() && FMuerte > 0) FMuerte = 0;
  // 9.
  if (FMuerte > 0) {
    SecuenciaMuerte(dt);
    return;
  }
  // 10.
  if (FLocal && FCaida > 0) TransicionesCaida();
  // 11.
  if (FLocal && AnimacionTiendaAtajo(dt)) return;
  // 12.
  if (FEnTienda) {
    Visible = false;
    OcultarAdornos();
    FTurbo = 0;
    // Only a local player runs the shop; a remote one is simply hidden.
    if (FLocal) DoTienda(dt);
    EnviarPosicion();
    return;
  }
  // 13.
  if (FLocal)
    Carrera(dt, maxima);
  else
    MovimientoRemoto(dt);
  // 14.
  if (FDestinoAtajo == 0) FinDeFase();
  Disparar(dt);
  Inmunidad(dt);
  SombraYNube();
  // Desvanecer may remove the player, so nothing else runs after it does.
  if (!FLocal && Desvanecer()) return;
  EnviarPosicion();
  TImageSprite::DoMove(dt);
}

void TJugador::LeerEntrada() {
  // The previous states are saved first; with the chat open or no device, every state is cleared
  // so no held key keeps acting.
  FEstadoAnterior = FEstados;
  if (Juego.ChatAbierto() || !FEntrada) {
    FEstados.reset();
    if (FEntrada) FEntrada->States.reset();
    return;
  }
  FEntrada->Update();
  FEstados = FEntrada->States;
}

void TJugador::MovimientoRemoto(int dt) {
  X += dt * FVelRemota[0];
  Y += dt * FVelRemota[1];
  Profundidad += dt * FVelRemota[2];
  // After 120 ms without news, the remote velocity loses 20% each frame.
  if (FSinNoticias > 120)
    for (double& v : FVelRemota) v *= 0.8;
}

void TJugador::PaseoSinFase(int dt) {
  if (FLocal) {
    const double paso = dt * VelocidadGiro();
    // The space-screen walk cycles frames 12 to 15, one every 150 ms.
    FFotogramaBase = 12;
    FFaseAnimacion = Avanzar(FFaseAnimacion, dt / 150.0, 4);
    AnimPos = 12 + std::trunc(FFaseAnimacion);
    Profundidad = 0;
    if (Derecha()) X = std::min(X + paso, LimiteDerecho());
    if (Izquierda()) X = std::max(X - paso, kIzquierda);
    if (Pulsa(isDown)) Y = std::min(Y + paso, kSuelo);
    if (Pulsa(isUp)) Y = std::max(Y - paso, kTecho);
  } else {
    MovimientoRemoto(dt);
  }
  const TJugador* enfocado = Juego.JugadorEnfocado();
  // A player is shown when it is the focus, near depth 0, or when the focus has no stage to
  // compare with.
  Visible = EsEnfocado() || Profundidad < 100 || !enfocado || !enfocado->FConMapa || !Mapa();
  OcultarAdornos();
  EnviarPosicion();
}

void TJugador::ZonasDeFase() {
  CurvaDerecha = CurvaIzquierda = false;
  // The bell rings only on the frame a shortcut zone is entered, when the previous frame had no
  // shortcut.
  const bool sinAtajoAntes = FAtajo == 0;
  FAtajo = 0;
  TVRXMapa* mapa = Mapa();
  for (const auto& e : mapa->EventosFase) {
    // Only event kinds 2 to 8 whose Inicio..Fin range holds the player's depth count; overlapping
    // zones all apply, the last one listed winning for price and shortcut.
    if (!e || e->Tipo < 2 || e->Tipo > 8) continue;
    if (!(e->Inicio <= Profundidad && Profundidad <= e->Fin)) continue;
    switch (e->Tipo) {
      case 2: CurvaDerecha = true; break;
      case 3: CurvaIzquierda = true; break;
      case 4: FFactorPrecio = 1; break;
      case 5: FFactorPrecio = 2; break;
      case 6: FFactorPrecio = 0; break;
      case 7:
        if (FLocal && !Objeto(objeto::Laberinto)) {
          // A labyrinth zone without the Laberinto item sends a local player back to depth 0 with
          // a chat line.
          Profundidad = 0;
          Juego.AnadirLineaChat(FNombre, Juego.Msg("m134"));
        }
        break;
      case 8:
        FAtajo = e->Id;
        if (FLocal && Objeto(objeto::Campana) && sinAtajoAntes) Sonar("Campana");
        break;
    }
  }
}

void TJugador::PoseDeEspera(int dt) {
  FFaseAnimacion = Avanzar(FFaseAnimacion, dt / 256.0, 4);
  const int p = std::clamp(Truncar(FFaseAnimacion), 0, 3);
  static constexpr int kTipo0[4] = {24, 1, 25, 1};
  static constexpr int kTipo1[4] = {26, 5, 27, 5};
  switch (TipoMapa()) {
    case 0: AnimPos = kTipo0[p]; break;
    case 1: AnimPos = kTipo1[p]; break;
    case 2: AnimPos = 8 + p; break;
    // Map type 3 and any other type use a continuous frame 12 + phase.
    default: AnimPos = 12 + FFaseAnimacion; break;
  }
  OcultarAdornos();
  FTurbo = 0;
  Alpha = 255;
  Profundidad = 0;
  Y = kSuelo;
  // While waiting, every player stands in its lane at depth 0, speed 0, on the ground.
  X = (FNumero - 1) * 80.0 + 40;
  FLlegado = false;
  TerminarSalto();
  FVelocidad = 0;
  EnviarPosicion();
}

void TJugador::PaseoDeLlegada(int dt) {
  OcultarAdornos();
  FTurbo = 0;
  const bool ganador = FPuesto == 1;
  // The winner walks to (320, 270); the others return to their lanes on the road.
  const double tx = ganador ? 320 : (FNumero - 1) * 80.0 + 40;
  const double ty = ganador ? 270 : kSuelo;
  const double paso = dt * VelocidadGiro();
  X = Hacia(X, tx, paso);
  // Y moves only once X has arrived, except on map type 3, where both move at once.
  if (TipoMapa() == 3 || X == tx) Y = Hacia(Y, ty, paso);
  if (X == tx && Y == ty) {
    FFotogramaBase = ganador ? 36 : 38;
    // Once there, the pose alternates two frames from 36 (winner) or 38, one every 256 ms.
    FFaseAnimacion = Avanzar(std::fmod(FFaseAnimacion, 2.0), dt / 256.0, 2);
  } else {
    FFotogramaBase = static_cast<int16_t>(4 * TipoMapa());
    FFaseAnimacion = Avanzar(FFaseAnimacion, dt / 150.0, 4);
  }
  AnimPos = FFotogramaBase + FFaseAnimacion;
  EnviarPosicion();
}

void TJugador::SecuenciaMuerte(int dt) {
  OcultarAdornos();
  FTurbo = 0;
  if (FLocal) {
    // FMuerte is 1 only on the first death frame, so the life, the sound and the game-over check
    // happen once.
    if (FMuerte == 1) {
      FVidas -= 1.000001;
      FVelocidad = 0;
      Sonar(Mapa() && (TipoMapa() == 0 || TipoMapa() == 1) ? "MuerteSuelo" : "MuerteAgua");
      if (FVidas <= 0) {
        if (TVRXSonido* s = Juego.Sonido()) s->ReproducirMusica("GAMEOVER", 0, 1000);
        Juego.SubirRecord(this, false, false);
      } else {
        EnviarEstado();
      }
    }
    // FMuerte then counts ms: before 1000 the player shows frame 28, and after that it falls to
    // the road at FGravedad.
    FMuerte = Acotar(static_cast<double>(FMuerte) + dt);
    if (FMuerte < 1000) {
      AnimPos = 28;
    } else {
      if (Y < kSuelo) Y = std::min(Y + dt * FGravedad, kSuelo);
      if (TipoMapa() == 2)
        AnimPos = Y >= kSuelo ? 32 + (FMuerte - 1000) / 1000 : 28;
      else
        AnimPos = 29;
    }
    // After 5000 ms the player respawns immune if it has lives left, and otherwise leaves the game
    // with reason "5".
    if (FMuerte > 5000) {
      if (FVidas > 0) {
        Reiniciar(false, false, false, true);
      } else {
        Juego.ReiniciarTiempoOnline();
        std::string m(1, static_cast<char>(cod::CodigoMensaje(kTipoSale, FNumero)));
        m += '5';
        // The leave message goes to every slot before QuitarJugador, and the return avoids
        // touching a player the engine is about to free.
        Juego.AnadirALote(true, m, false);
        Juego.QuitarJugador(FNumero, "5");
        return;
      }
    }
  }
  EnviarPosicion();
}

void TJugador::TransicionesCaida() {
  const double h = AlturaSalto();
  const double hacia = FCaidaDerecha ? 1 : -1;
  // Each hop peaks at most at kTecho − h, and the hops shrink: with h 40 they rise 26.7, 12.5 and
  // 8.9.
  auto salto = [&](double cima, double lateral) {
    FAlturaSalto = Y;
    FBajando = false;
    FCimaSalto = std::max(kTecho - h, Y - cima);
    FSaltando = true;
    FGravedad = GravedadBase();
    FVelocidadLateral = lateral * hacia;
  };
  switch (FCaida) {
    case 1:
      Sonar("ATONTADO");
      FTurbo = 0;
      FCaida = 2;
      FVelocidad = 0;
      salto(h / 1.5, VelocidadGiro() / 1.2);
      break;
    case 3:
      FCaida = 4;
      salto(h / 3.2, 0.125);
      break;
    case 5:
      FCaida = 6;
      salto(h / 4.5, 0.125);
      break;
    case 7:
      FCaida = 0;
      FAlturaSalto = Y;
      FSaltando = FBajando = true;
      FVelocidad = std::max(FVelocidad, kCrucero);
      // After the third hop the player resumes its run at no less than cruise speed, 500 units
      // further on, past the obstacle.
      Profundidad += 500;
      break;
    default: break;
  }
}

bool TJugador::AnimacionTiendaAtajo(int dt) {
  // A positive count is the drop into a hole: frames 32 to 35, one every 250 ms, for 1000 ms.
  if (FAnimacionTienda > 0) {
    FAnimacionTienda += dt;
    if (FAnimacionTienda < 1000) {
      AnimPos = 32 + FAnimacionTienda / 250;
      if (FSombra) FSombra->Visible = false;
      EnviarPosicion();
      return true;
    }
    FAnimacionTienda = 0;
    if (FDestinoAtajo > 0) {
      Juego.LimpiarEnemigos(Profundidad);
      // For a shortcut, the enemies near the old depth are cleared and the player moves to the
      // start of the bonus stretch, 10 blocks past the map's end.
      Profundidad = (Mapa()->LargoMapa + 10.0) * 1024;
      X = 318;
      Y = kTecho;
    }
    return false;
  }
  // Climbing out walks to X 318, then rises; at Y −85 the player returns to FVueltaAtajo, immune
  // for 2000 ms.
  if (FAnimacionTienda < 0 && FDestinoAtajo > 0) {
    // Climbing out at the end of the bonus stretch.
    if (FSombra) FSombra->Visible = false;
    FFaseAnimacion = Avanzar(FFaseAnimacion, dt / 150.0, 4);
    AnimPos = FFaseAnimacion;
    const double paso = dt * VelocidadGiro();
    X = Hacia(X, 318, paso);
    if (X == 318) {
      Y -= paso;
      // The TIEMPO sound is played on every frame of the climb.
      Sonar("TIEMPO");
      if (Y <= -85) {
        FAnimacionTienda = 0;
        FDestinoAtajo = 0;
        Profundidad = FVueltaAtajo;
        X = 318;
        Y = kSuelo;
        FVelocidad = kCrucero;
        Sonar("ENTRARTIENDA");
        FMuerte = -2000;
        Alpha = 150;
      }
    }
    EnviarPosicion();
    return true;
  }
  // Leaving the shop counts down to −1000, showing frames 35 down to 32, with immunity held
  // throughout.
  if (FAnimacionTienda < 0) {
    // Out of the shop, back up through the hole.
    FAnimacionTienda -= dt;
    FMuerte = -2000;
    Alpha = 150;
    if (FAnimacionTienda > -1000) {
      AnimPos = 35 - std::abs(FAnimacionTienda) / 250;
      if (FSombra) FSombra->Visible = false;
      EnviarPosicion();
      return true;
    }
    FAnimacionTienda = 0;
  }
  return false;
}

void TJugador::Carrera(int dt, double maxima) {
  const int tipo = TipoMapa();
  const double giro = VelocidadGiro();
  const double h = AlturaSalto();
  const double g = GravedadBase();
  const double derechaLimite = LimiteDerecho();
  const bool derecha = Derecha(), izquierda = Izquierda();

  // 1.
  FFaseAnimacion = Avanzar(FFaseAnimacion, dt / 150.0, 4);

  // 2. Bumping into the other players.
  bool bloqIzq = false, bloqDer = false, bloqAdelante = false;
  for (TJugador* p : Juego.ListaJugadores()) {
    if (!p || p == this || p->Muerto()) continue;
    // Two players touch within 200 in depth, 60 in X and 35 in Y.
    if (!(std::fabs(Profundidad - p->Profundidad) < 200 && std::fabs(X - p->X) < 60 && std::fabs(Y - p->Y) < 35))
      continue;
    if (p->FEnGrieta || p->FEnTienda || p->FLlegado) continue;
    // Side contacts push both players apart, this one dt/8 and the other dt/16, and block this one
    // from steering back.
    if (X > p->X + 10) {
      X = std::min(X + dt / 8.0, derechaLimite);
      p->X -= dt / 16.0;
      bloqIzq = true;
    } else if (X < p->X - 10) {
      X = std::max(X - dt / 8.0, kIzquierda);
      p->X += dt / 16.0;
      bloqDer = true;
    } else if (Profundidad >= p->Profundidad) {
      Profundidad += FVelocidad / 4;
      p->Profundidad -= p->FVelocidad / 8;
      FVelocidad += dt / 8.0;
    } else {
      Profundidad -= FVelocidad / 4;
      p->Profundidad += p->FVelocidad / 8;
      FVelocidad = std::max(0.0, FVelocidad - dt / 4.0);
      bloqAdelante = true;
    }
  }

  // 3. Curves push outward.
  if (!FEnGrieta && !Objeto(objeto::Curvas)) {
    // Curves push outward by dt/16, unless the player is in a crack or holds the Curvas item.
    if (CurvaDerecha && !bloqIzq) X = std::max(X - dt / 16.0, kIzquierda);
    if (CurvaIzquierda && !bloqDer) X = std::min(X + dt / 16.0, derechaLimite);
  }

  // 4. Steering and the start of a jump.
  const bool libreEnElAire = tipo == 3 || FTurbo > 0;
  if (!FSaltando || libreEnElAire || Objeto(objeto::GiroEnSalto)) {
    FFotogramaBase = static_cast<int16_t>(4 * tipo);
    if (!FEnGrieta && FCaida == 0) {
      if (derecha && !bloqDer) X = std::min(X + dt * giro, derechaLimite);
      if (izquierda && !bloqIzq) X = std::max(X - dt * giro, kIzquierda);
    }
    if (Pulsado(isButton1) && (!FSaltando || libreEnElAire)) {
      // Jumping inside a crack climbs out 200 units ahead at cruise speed instead of jumping.
      if (FEnGrieta) {
        FVelocidad = kCrucero;
        Profundidad += 200;
        FEnGrieta = false;
      } else {
        FAlturaSalto = Y;
        FBajando = false;
        // The peak is h above the take-off point, but never above kTecho − h.
        FCimaSalto = std::max(Y - h, kTecho - h);
        FSaltando = true;
        FVelocidadLateral = 0;
        FGravedad = g;
        if (!libreEnElAire) Sonar(tipo == 2 ? "SaltoAgua" : Objeto(objeto::SaltoLargo) ? "SaltoAlto" : "SaltoNormal");
        FFaseAnimacion = 0;
        if (derecha) FVelocidadLateral = giro / 1.2;
        if (izquierda) FVelocidadLateral = -(giro / 1.2);
      }
    }
  }

  // 5. In the air.
  if (FSaltando) {
    // Reaching the peak starts the descent.
    if (FAlturaSalto <= FCimaSalto) FBajando = true;
    if (!(Objeto(objeto::GiroEnSalto) && FCaida == 0)) {
      if (FVelocidadLateral > 0 && !bloqDer) {
        X = std::min(X + dt * FVelocidadLateral, derechaLimite);
        FVelocidadLateral -= dt / 32768.0;
      } else if (FVelocidadLateral < 0 && !bloqIzq) {
        X = std::max(X + dt * FVelocidadLateral, kIzquierda);
        FVelocidadLateral += dt / 32768.0;
      }
    }
    if (FCaida == 0) {
      if (!libreEnElAire) FFotogramaBase = 16;
      // With the long jump, holding jump near the peak (within h/4 of it) lowers gravity by
      // dt/4096 down to 0.015, letting the player float; releasing brings it back to g.
      if (!Objeto(objeto::SaltoLargo) || FAlturaSalto - FCimaSalto >= h / 4)
        FGravedad = g;
      else if (Pulsa(isButton1))
        FGravedad = std::max(FGravedad - dt / 4096.0, 0.015);
      else
        FGravedad = std::min(FGravedad + dt / 4096.0, g);
    }
    if (!FBajando) {
      // The climb runs at 0.8 to 2 times gravity, slowing near the peak; the fall runs at 2 to 3
      // times gravity.
      const double s = std::max(std::min((FAlturaSalto - FCimaSalto) / 16, 2.0), 0.8);
      FAlturaSalto -= s * dt * FGravedad;
    } else if (FAlturaSalto < kSuelo) {
      const double s = std::max(std::min((FAlturaSalto - FCimaSalto) / 16, 2.0), 1.0);
      FAlturaSalto += (s + 1) * dt * FGravedad;
    } else {
      // Landing.
      if (tipo == 2) Sonar("SaltoFinAgua");
      FTurbo = 0;
      FVelocidad = std::min(FVelocidad, maxima);
      if (FNube) FNube->Visible = false;
      FAlturaSalto = kSuelo;
      FVelocidadLateral = 0;
      FSaltando = false;
      // The body stands on the road again (unless a trip under water or on
      // the water keeps its own height).
      if (!(FCaida > 0 && (tipo == 2 || tipo == 3))) Y = kSuelo;
      // A trip's landing moves FCaida to its next odd stage for TransicionesCaida.
      if (FCaida > 0) ++FCaida;
    }
  }

  // 6. Speed and forward motion.
  if (FCaida == 0 && !FEnGrieta && !bloqAdelante) {
    // Speed rises by dt/32 while up is held, or while below cruise: 0.5 per 16 ms frame, so from
    // 34 to 116 in about 2.6 s.
    if ((Pulsa(isUp) || FVelocidad < kCrucero) && FVelocidad < maxima)
      FVelocidad = std::min(FVelocidad + dt / 32.0, maxima);
    if (Pulsa(isDown) && FVelocidad > kCrucero) FVelocidad = std::max(FVelocidad - dt / 16.0, kCrucero);
    // Depth grows by dt × speed / 16: 34 per frame at cruise with dt 16.
    Profundidad += dt * FVelocidad / 16;
    const double fin = Mapa()->LargoMapa * 1024.0;
    // Depth is held at the map's end, except on a shortcut, which runs past it.
    if (FDestinoAtajo == 0 && Profundidad > fin) Profundidad = fin;
    if (CurvaDerecha) DesplazamientoHorizonte -= dt * FVelocidad;
    if (CurvaIzquierda) DesplazamientoHorizonte += dt * FVelocidad;
  }

  // 7. The body follows the jump.
  if (FSaltando && !(FCaida > 0 && (tipo == 2 || tipo == 3))) Y = std::max(FAlturaSalto, kTecho);

  // 8. Down in a crack that hides a shortcut takes it.
  if (FEnGrieta && FAtajo != 0 && Pulsa(isDown)) EntrarAtajo(FAtajo);

  // 9. The end of the bonus stretch, or the stage's objects.
  if (FDestinoAtajo > 0) {
    // Reaching the destination starts the climb-out (FAnimacionTienda −1) and fades the music.
    if (Profundidad >= FDestinoAtajo) {
      FAnimacionTienda = -1;
      Y = kSuelo;
      FVelocidad = 0;
      TerminarSalto();
      if (TVRXSonido* s = Juego.Sonido()) s->DetenerMusica(500);
    }
  } else {
    ContactosObjetos();
  }

  // 10. Power run.
  if (FTurbo > 0) {
    FTurbo -= dt;
    // The power-run warning sounds once, when under 3000 ms remain.
    if (FTurbo < 3000 && !FAvisoDado) {
      FAvisoDado = true;
      Sonar("AlarmaPower");
    }
    if (FTurbo <= 0) {
      FTurbo = 0;
      FVelocidad = std::min(FVelocidad, maxima);
    } else {
      FFotogramaBase = 4;
      // During a power run the frames show the steering: 4 left, 5 straight, 6 right.
      FFaseAnimacion = Izquierda() ? 0 : Derecha() ? 2 : 1;
    }
  }

  // 11. Bubbles under water.
  if (tipo == 3) {
    FTiempoBurbujas -= dt;
    if (FTiempoBurbujas <= 0) {
      Engine.Crear<TBurbujas>(Juego, *this);
      FTiempoBurbujas = 1000 + Juego.Aleatorio().Random(3000);
    }
  }

  // 12. The frame shown.
  const double fase = std::trunc(FFaseAnimacion);
  if (FCaida < 1) {
    // In a crack the frames run from 20; a trip on land shows a fixed frame for the side of the
    // fall.
    AnimPos = FEnGrieta ? 20 + fase : FFotogramaBase + fase;
  } else {
    switch (tipo) {
      case 0: AnimPos = FCaidaDerecha ? 25 : 24; break;
      case 1: AnimPos = FCaidaDerecha ? 27 : 26; break;
      case 2: AnimPos = 8 + fase; break;
      default: AnimPos = 12 + fase; break;
    }
  }
}

void TJugador::ContactosObjetos() {
  TVRXMapa* mapa = Mapa();
  // Only objects within 200 units of depth of their block are tested.
  auto cerca = [this](const TVRXObjetoMapa* o) { return o && std::fabs(Profundidad - o->Bloque * 1024) < 200; };
  const double centro = CentroX();
  const double pie = Redondear(Y + 80);

  // Deadly objects: any of five points of the feet.
  if (FMuerte == 0) {
    // Five points along the feet, alternately 70 and 80 below the top; any opaque one kills.
    static constexpr int kPuntos[5][2] = {{12, 80}, {27, 70}, {42, 80}, {57, 70}, {72, 80}};
    for (const TVRXObjetoMapa* o : mapa->Objetos[static_cast<size_t>(ListaDeTipo(4))]) {
      if (!cerca(o)) continue;
      bool tocado = false;
      for (const auto& p : kPuntos)
        if (PuntoOpaco(*o, Redondear(X + p[0]), Redondear(Y + p[1]), 0, 10, 0, 10)) tocado = true;
      if (tocado) {
        FMuerte = 1;
        break;
      }
    }
  }

  // Obstacles that trip.
  if (FCaida == 0) {
    for (const TVRXObjetoMapa* o : mapa->Objetos[static_cast<size_t>(ListaDeTipo(0))]) {
      if (!cerca(o)) continue;
      const double oc = o->CentroX();
      // A trip needs the centres within half of (object width + 60) and the feet within 25 of the
      // object's bottom.
      if (std::fabs(centro - oc) < (o->Width + 60) / 2.0 && std::fabs(pie - (o->Y + o->Height)) < 25) {
        FCaida = 1;
        Profundidad = o->Bloque * 1024;
        // Objects left of 200 throw the player right, those past 400 throw it left, and in between
        // the side follows the centres.
        FCaidaDerecha = o->X < 200 ? true : o->X > 400 ? false : oc < centro;
        break;
      }
    }
  }

  // Holes: cracks and shop entrances.
  if (FCaida == 0 && !FSaltando) {
    for (const TVRXObjetoMapa* o : mapa->Objetos[static_cast<size_t>(ListaDeTipo(2))]) {
      if (!cerca(o)) continue;
      const double oc = o->CentroX();
      const double dx = std::fabs(centro - oc);
      if (!(dx < (o->Width + 70) / 2.0 && std::fabs(pie - (o->Y + o->Height)) < 25)) continue;
      Profundidad = o->Bloque * 1024;
      // Landing beyond half the hole's width from its centre, on its rim, trips the player instead
      // of dropping it in.
      if (dx >= o->Width * 0.5) {
        // At the rim: a stumble.
        FCaida = 1;
        FCaidaDerecha = oc < centro;
      } else if (o->Tipo == 2) {
        FVelocidad = 0;
        if (!FEnGrieta) Sonar("GRIETA");
        FEnGrieta = true;
      } else {
        FVelocidad = 0;
        if (!FEnGrieta) {
          FEnTienda = true;
          FEnTragaperras = false;
          FTiempoSalida = 0;
          FCursor = 21;
          FTiendaAbierta = true;
          FJugadasTragaperras = 3;
          Sonar("EntrarTienda");
          FAnimacionTienda = 1;
        }
      }
      break;
    }
  }
}

void TJugador::FinDeFase() {
  const double fin = Mapa()->LargoMapa * 1024.0;
  // At the map's end the player stops, takes the next place once (100 meaning no place yet) and,
  // if local, reports arrival when the stage can end.
  if (Profundidad < fin) return;
  Profundidad = fin;
  if (FPuesto == 100) FPuesto = static_cast<int16_t>(Juego.SiguientePuesto());
  FVelocidad = 0;
  if (FLocal && !FLlegado && Juego.PuedeTerminarFase()) Juego.JugadorLlegaMeta(this);
}

void TJugador::Disparar(int dt) {
  FEsperaDisparo = std::max(0, FEsperaDisparo - dt);
  // No shot while dead, tripping, in a crack or before the cooldown runs out.
  if (FMuerte >= 1 || FCaida != 0 || FEnGrieta || FEsperaDisparo >= 1) return;
  const bool quiere = FLocal ? (Objeto(objeto::Arma) && Pulsado(isButton2)) : FDisparoRemoto;
  if (!quiere) return;
  Engine.Crear<TDisparo>(Juego, *this);
  // The 512 ms cooldown also feeds the fire flag that MensajePosicion sends.
  FEsperaDisparo = 512;
  FDisparoRemoto = false;
}

void TJugador::Inmunidad(int dt) {
  if (FMuerte >= 0) return;
  FMuerte += dt;
  // The warning sounds once, when less than 3000 ms of immunity remain.
  if (FLocal && FMuerte > -3000 && !FAvisoDado) {
    FAvisoDado = true;
    Sonar("AlarmaPower");
  }
  if (FMuerte >= 0) {
    FMuerte = 0;
    Alpha = 255;
  }
}

void TJugador::SombraYNube() {
  // Sizes scale with the player's projected box; a player without a picture
  // has no size to scale by, and shows neither.
  auto colocar = [this](TAdornoJugador* a) {
    const TImagen* img = a->Image;
    // With no image or a zero-size player there is nothing to scale by, and the decoration stays
    // hidden.
    if (!img || Width <= 0 || Height <= 0) return false;
    a->X = X3D - Engine.WorldX;
    // Each size is the image's pattern size scaled by the player's projected size over its sprite
    // size.
    a->Width = Redondear(static_cast<double>(img->AnchoPatron()) * Ancho3D / Width);
    a->Height = Redondear(static_cast<double>(img->AltoPatron()) * Alto3D / Height);
    return true;
  };
  if (FSombra) {
    const bool ver = EnVista && !FEnGrieta && (TipoMapa() != 2 || FSaltando);
    FSombra->Visible = ver && colocar(FSombra);
    if (FSombra->Visible) {
      // The shadow sits on the road at the player's projected scale.
      FSombra->Y = Redondear(350 - 185 * Escala3D) + 0.85 * Alto3D;
      FSombra->SetZ(Z() - 1);
      const int n = FSombra->AnimCount;
      // The shadow frame grows with height, over 40 units above the road: with 4 frames and Y 330
      // it shows frame 4 × 20 / 40 = 2.
      FSombra->AnimPos = n > 0 ? std::clamp(Truncar(n * (kSuelo - Y) / 40), 0, n - 1) : 0;
    }
  }
  if (FNube) {
    FNube->Visible = EnVista && FTurbo > 0 && colocar(FNube);
    if (FNube->Visible) {
      FNube->Y = Y3D + 0.85 * Alto3D;
      FNube->SetZ(Z() + 1);
    }
  }
}

bool TJugador::Desvanecer() {
  // After 2000 ms of silence a remote player dims, after 10000 it is hidden, and after 15000 it is
  // removed with reason "2".
  if (FSinNoticias > 15000) {
    Juego.QuitarJugador(FNumero, "2");
    return true;
  }
  if (FSinNoticias > 10000) {
    Visible = false;
    OcultarAdornos();
  } else if (FSinNoticias > 2000) {
    Alpha = 100;
  } else if (FMuerte == 0) {
    Alpha = 255;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Comparers

int CompararPuntos(const TJugador* a, const TJugador* b) {
  if (!a || !b) return 0;
  // Higher stage points come first, and the name breaks a tie.
  if (a->FPuntosFase > b->FPuntosFase) return -1;
  if (a->FPuntosFase < b->FPuntosFase) return 1;
  const int c = a->FNombre.compare(b->FNombre);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CompararLlegada(const TJugador* a, const TJugador* b) {
  if (!a || !b) return 0;
  // A lower place comes first, then greater depth, then fewer stage points.
  if (a->FPuesto != b->FPuesto) return a->FPuesto < b->FPuesto ? -1 : 1;
  if (a->Profundidad != b->Profundidad) return a->Profundidad > b->Profundidad ? -1 : 1;
  if (a->FPuntosFase != b->FPuntosFase) return a->FPuntosFase < b->FPuntosFase ? -1 : 1;
  return 0;
}
