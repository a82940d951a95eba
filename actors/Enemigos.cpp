// What the 23 enemy kinds share: their constants, the factory and the pieces
// of movement several kinds use.
#include "actors/Enemigos.h"

#include <algorithm>
#include <cmath>

#include "actors/Juego.h"
#include "actors/Jugador.h"
#include "engine/VRXMapa.h"
#include "platform/Conversion.h"
#include "platform/Imagenes.h"
#include "platform/Reloj.h"

namespace {

// Definicion marks a kind whose FDestructible the constructor leaves untouched, so whatever value
// the field already holds is kept; only No and Si overwrite it.
enum class TDestructible : int8_t { No, Si, Definicion };

// Per-kind values that the TEnemigoComun constructor copies into the enemy's fields, so changing a
// row changes every enemy of that kind.
struct TConstantes {
  bool Danino;
  TDestructible Destructible;
  int16_t PuntosRotura;
  bool Sombra;
  int32_t Periodo;  // FPeriodo and the first FTiempoDisparo
  int Z;            // draw order when created
};

constexpr TDestructible N = TDestructible::No, S = TDestructible::Si, D = TDestructible::Definicion;

// Indexed by kind. Entry 0 is never read because the constructor clamps the kind to 1..23, so a
// kind of 0 takes the fish's row and 30 takes the surprise block's.
constexpr TConstantes kConstantes[24] = {
    {},
    {false, N, 10, true, 2000, 7},   // 1 fish
    {false, D, 0, true, 0, 0},       // 2 heart
    {true, D, 100, false, 500, 7},   // 3 runner
    {true, N, 300, false, 0, 7},     // 4 rock
    {true, N, 0, false, 0, 8},       // 5 fading projectile
    {true, D, 100, true, 0, 7},      // 6 red hedgehog
    {true, S, 100, true, 0, 7},      // 7 fireball
    {false, N, 0, false, 0, 7},      // 8 anemone
    {true, N, 300, false, 0, 7},     // 9 breakable block
    {true, D, 100, true, 2000, 7},   // 10 bat
    {true, N, 0, false, 0, 8},       // 11 enemy bullet
    {true, D, 100, true, 2000, 7},   // 12 circling pair
    {false, D, 100, true, 3000, 7},  // 13 squid
    {false, N, 0, false, 0, 8},      // 14 ink
    {true, D, 100, true, 2000, 7},   // 15 invisible block
    {false, D, 100, true, 1500, 7},  // 16 storm cloud
    {true, N, 0, false, 0, 8},       // 17 lightning
    {true, D, 100, true, 2000, 7},   // 18 bouncing red hedgehog
    {true, S, 100, false, 0, 8},     // 19 bomb
    {true, S, 100, true, 0, 7},      // 20 albatross
    {true, N, 300, false, 0, 7},     // 21 barrier
    {true, N, 0, false, 0, 8},       // 22 falling block
    {false, N, 0, false, 0, 7},      // 23 surprise block
};

}  // namespace

// The constructor divides the picture's frame count by this, so AnimCount becomes one row's
// frames; for example, a rock picture of 9 frames gives 3 per row.
int TEnemigoComun::Filas(int tipo) {
  switch (tipo) {
    case 2: return 4;             // four colours
    case 4: case 9: return 3;     // intact, cracking, broken
    case 21: return 5;            // four rising parts, then breaking
    case 22: return 2;            // falling, landed
    case 23: return 9;            // plain, six contents, empty, hidden
    default: return 1;
  }
}

bool TEnemigoComun::NecesitaObjetivo(int tipo) {
  return tipo == 5 || tipo == 11 || tipo == 14 || tipo == 17 || tipo == 22;
}

TEnemigoComun::TEnemigoComun(TSpriteEngine& motor, IJuego& juego, int32_t id, const std::string& variante, int32_t tipo)
    : TEnemigo(motor, juego, id, variante, tipo, "N") {
  FijarImagen(ImagenEnemigo(juego, "Enemy" + NumeroDosCifras(tipo), variante));
  const int cuadros = AnimCount;
  // The barrier's five rows are split so that AnimCount covers four rows and the rising parts play
  // as one run. For example, 20 frames give 16 here, and its fifth row is reached only through
  // RomperPartiendo.
  AnimCount = tipo == 21 ? (cuadros / 5) * 4 : cuadros / Filas(tipo);
  const TVRXInfoEnemy* d = DefinicionEnemigo(juego, tipo, variante);
  const TVRXInfoEnemy defecto;
  // Without a definition for this kind and variant, a default-constructed TVRXInfoEnemy supplies
  // the values. A row of a single frame never loops.
  AnimLooped = (d ? d->Animado : defecto.Animado) && AnimCount > 1;
  AnimSpeed = d ? d->AnimSpeed : defecto.AnimSpeed;

  const TConstantes& c = kConstantes[std::clamp(tipo, 1, 23)];
  FDanino = c.Danino;
  if (c.Destructible != TDestructible::Definicion) FDestructible = c.Destructible == TDestructible::Si;
  FPuntosRotura = c.PuntosRotura;
  FPuntosGolpe = 0;
  FExplosionGolpe = FExplosionRotura = -1;
  FConSombra = c.Sombra;
  // Both start equal, so the FTiempoDisparo > FPeriodo test in Dado fails until FTiempoDisparo
  // grows past the period.
  FPeriodo = FTiempoDisparo = c.Periodo;
  SetZ(c.Z);
}

void TEnemigoComun::Aparecer(TJugador*) {}

// Gives nullptr for any kind outside 1..23; Disparo passes that on to its caller.
TEnemigoComun* NuevoEnemigo(IJuego& juego, int tipo, int32_t id, const std::string& v) {
  TSpriteEngine& m = juego.Motor();
  switch (tipo) {
    case 1: return m.Crear<TEnemigo1>(juego, id, v);
    case 2: return m.Crear<TEnemigo2>(juego, id, v);
    case 3: return m.Crear<TEnemigo3>(juego, id, v);
    case 4: return m.Crear<TEnemigo4>(juego, id, v);
    case 5: return m.Crear<TEnemigo5>(juego, id, v);
    case 6: return m.Crear<TEnemigo6>(juego, id, v);
    case 7: return m.Crear<TEnemigo7>(juego, id, v);
    case 8: return m.Crear<TEnemigo8>(juego, id, v);
    case 9: return m.Crear<TEnemigo9>(juego, id, v);
    case 10: return m.Crear<TEnemigo10>(juego, id, v);
    case 11: return m.Crear<TEnemigo11>(juego, id, v);
    case 12: return m.Crear<TEnemigo12>(juego, id, v);
    case 13: return m.Crear<TEnemigo13>(juego, id, v);
    case 14: return m.Crear<TEnemigo14>(juego, id, v);
    case 15: return m.Crear<TEnemigo15>(juego, id, v);
    case 16: return m.Crear<TEnemigo16>(juego, id, v);
    case 17: return m.Crear<TEnemigo17>(juego, id, v);
    case 18: return m.Crear<TEnemigo18>(juego, id, v);
    case 19: return m.Crear<TEnemigo19>(juego, id, v);
    case 20: return m.Crear<TEnemigo20>(juego, id, v);
    case 21: return m.Crear<TEnemigo21>(juego, id, v);
    case 22: return m.Crear<TEnemigo22>(juego, id, v);
    case 23: return m.Crear<TEnemigo23>(juego, id, v);
    default: return nullptr;
  }
}

// ---------------------------------------------------------------------------
// Shared pieces

void TEnemigoComun::Apuntar(double v, double x, double y, TJugador* objetivo) {
  double dx, dy;
  if (objetivo) {
    dx = objetivo->CentroX() - x;
    dy = objetivo->CentroY() - y;
  } else {
    // Random(3) - 1 gives -1, 0 or +1 on each axis, so the shot goes in one of the eight
    // directions, or nowhere.
    dx = FJuego->Aleatorio().Random(3) - 1;
    dy = FJuego->Aleatorio().Random(3) - 1;
  }
  // Scales by the larger axis rather than the length. For example, dx = 30, dy = -10 and v = 0.5
  // give 0.5 and about -0.167, so diagonal shots move faster than straight ones. The negated test
  // also catches a NaN distance.
  const double mayor = std::max(std::fabs(dx), std::fabs(dy));
  if (!(mayor > 0)) {
    FDireccionX = FDireccionY = 0;  // nowhere to aim: it stays
    return;
  }
  FDireccionX = v * dx / mayor;
  FDireccionY = v * dy / mayor;
}

bool TEnemigoComun::Arco(int dt) {
  // The depth lead shrinks by 8 per ms, so the leaping enemy closes in on its target's depth.
  FDesfase = Acotar(static_cast<double>(FDesfase) - 8.0 * dt);
  const TJugador* o = Objetivo();
  Profundidad = (o ? o->Profundidad : Engine.ProfundidadCamara) + FDesfase;
  X += FDireccionX * FVelocidad * dt;
  if (Y <= FCima) FBajando = true;
  // s is the distance below the apex in steps of 16. Rising uses s clamped to 0.8..2 and slows
  // near the top, while falling uses 2..3. For example, 32 below the apex rises at 2 and falls at
  // 3 times FVelocidad per ms.
  const double s = (Y - FCima) / 16;
  if (!FBajando)
    Y -= FVelocidad * dt * std::max(0.8, std::min(2.0, s));
  else
    Y += FVelocidad * dt * (std::max(1.0, std::min(2.0, s)) + 1);
  // Y 350 is taken as below the road; the caller must return at once when this reports true.
  if (Y > 350) {
    Dead();
    return true;
  }
  return false;
}

// Used every frame by riding kinds. With `camara` false, losing the target removes the enemy.
bool TEnemigoComun::Montar(bool camara) {
  if (const TJugador* o = Objetivo()) {
    Profundidad = o->Profundidad;
    return true;
  }
  if (camara) {
    Profundidad = Engine.ProfundidadCamara;
    return true;
  }
  Dead();
  return false;
}

TJugador* TEnemigoComun::Rastrear(bool profundidad) {
  // Searches from this enemy's current depth and centre. A null result clears the target.
  TJugador* o = JugadorMasCercano(*FJuego, Profundidad, CentroX(), CentroY());
  FijarObjetivo(o);
  if (profundidad) Profundidad = o ? o->Profundidad : Engine.ProfundidadCamara;
  return o;
}

bool TEnemigoComun::FueraDePantalla(bool conY) const {
  // The margins are 100 to the left and top, 80 to the right and 100 below a 700 by 400 area.
  return X < -100 || X > 800 || (conY && (Y < -100 || Y > 500));
}

// FRoto makes repeated calls no-ops. Freezing on frame 0 with speed 0 gives the still picture that
// Alejarse then carries away.
void TEnemigoComun::RomperVolando() {
  if (FRoto) return;
  FRoto = true;
  AnimLooped = false;
  AnimPos = 0;
  AnimSpeed = 0;
  // Nothing flies away with its shadow on the road.
  if (FSombra) FSombra->Visible = false;
}

bool TEnemigoComun::Alejarse(int dt) {
  // Moves at four times the enemy's speed, both outwards from X 360 and upwards, at the same step
  // on each axis.
  const double paso = 4 * FVelocidad * dt;
  X += X > 360 ? paso : -paso;
  Y -= paso;
  if (Y < -100 || X < -100 || X > 800) {
    Dead();
    return true;
  }
  return false;
}

// FTiempoVida is reset here so that PasoRotura can time the cracking from the break. Other kinds
// start the cracking at row 2 (AnimStart = AnimCount); the barrier plays its fifth row.
void TEnemigoComun::RomperPartiendo() {
  if (FRoto) return;
  FTiempoVida = 0;
  FEstado = 1;
  FRoto = true;
  Sonar("ROMPER");
  AnimPos = 0;
  AnimLooped = true;
  if (FTipo == 21) {
    const int cuadros = Image ? Image->PatternCount() : 0;
    AnimCount = cuadros / 5;
    AnimStart = 4 * (cuadros / 5);
  } else {
    AnimStart = AnimCount;
  }
}

// Needs FTiempoVida to keep growing between calls. After 60 ms of cracking, FEstado becomes 2 and
// the enemy is removed 500 ms after that.
void TEnemigoComun::PasoRotura() {
  if (!FRoto) return;
  if (FEstado == 1 && FTiempoVida > 60) {
    FTiempoVida = 0;
    FEstado = 2;
    if (FTipo == 21) {
      AnimPos = AnimCount;
      AnimLooped = false;  // held on its last frame
    } else {
      // Row 3, the broken frames, looped.
      AnimStart = 2 * AnimCount;
      AnimPos = 0;
      AnimLooped = true;
    }
  }
  if (FEstado == 2 && FTiempoVida > 500) Dead();
}

// A set FDisparar fires without the period or chance test. A probability of zero or below never
// fires otherwise.
bool TEnemigoComun::Dado() {
  if (FDisparar) return true;
  return FProbabilidadDisparo > 0 && FTiempoDisparo > FPeriodo &&
         FJuego->Aleatorio().Random(FProbabilidadDisparo) == 1;
}

void TEnemigoComun::SonidoAcercamiento(const std::string& nombre) {
  const double camara = Engine.ProfundidadCamara;
  const double ahora = Profundidad - camara, antes = FProfundidadPrevia - camara;
  // Sounds when the depth gap to the camera crosses inwards past 14000, or when the enemy comes
  // into view. The previous values are stored after the check, so this must be called once per
  // frame.
  if ((ahora <= 14000 && antes >= 14000) || (EnVista && !FVistoPrevio)) Sonar(nombre);
  FProfundidadPrevia = Profundidad;
  FVistoPrevio = EnVista;
}

TEnemigo* TEnemigoComun::Disparo(int tipo, double cx, double cy, double profundidad, double velocidad,
                                 TJugador* objetivo) {
  // The shot gets id 0 and the shooter's variant, so it uses the same picture variant.
  TEnemigoComun* b = NuevoEnemigo(*FJuego, tipo, 0, FVariante);
  if (!b) return nullptr;
  b->SetZ(Z() + 1);
  // Positions the shot's top-left corner so that its centre lands on (cx, cy).
  b->X = cx - b->Width / 2.0;
  b->Y = cy - b->Height / 2.0;
  b->Profundidad = profundidad;
  b->FVelocidad = velocidad;
  b->FijarObjetivo(objetivo);
  b->Apuntar(velocidad, cx, cy, objetivo);
  return b;
}

void TEnemigoComun::Tropezar(TJugador& p) const {
  p.FCaida = 1;
  p.Profundidad = Profundidad;
  // Setting FCaida to 1 starts the trip, and the player is moved to this enemy's depth. Near
  // either edge, the side depends only on this enemy's X.
  p.FCaidaDerecha = X < 200 ? true : (X > 400 ? false : CentroX() < p.CentroX());
}
