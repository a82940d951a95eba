/*
 * Implements the shared enemy base: building from the stage's definition, registration in
 * ListaEnemigos and TablaEnemigos, the shadow sprite, hits and destruction, contact with players
 * and remote motion. It also builds and reads game message 10 (enemy state) and message 9 (an
 * event's spawn), turns a living enemy back into an event, and spawns actors from fired events.
 * Positions travel as one byte per screen coordinate plus depth divided by 32. The constructor
 * registers the enemy and the destructor removes it, so the list and id table hold only living
 * objects. TEnemigo::DoMove advances the timers before the contact and network steps.
 */
#include "actors/Enemigo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "actors/Efectos.h"
#include "actors/Enemigos.h"
#include "actors/Juego.h"
#include "actors/Jugador.h"
#include "actors/Monstruo.h"
#include "engine/Codificacion.h"
#include "engine/VRXMapa.h"
#include "engine/VRXObjetos.h"
#include "platform/Conversion.h"
#include "platform/Imagenes.h"
#include "platform/Reloj.h"
#include "sound/VRXSonido.h"

namespace cod = codificacion;

namespace {

// Message type codes are passed to CodigoMensaje. The lengths are the bytes after the first byte,
// checked exactly by the readers.
constexpr int kTipoEvento = 9;
constexpr int kTipoEstadoEnemigo = 10;
constexpr int kLargoEvento = 16;
constexpr int kLargoEstadoEnemigo = 11;
constexpr int kGolpeMinimo = 300;      // ms between two hits that count
constexpr double kAlcance = 500;       // depth of contact and of hits
constexpr double kLimpieza = 5000;     // depth cleared before a shortcut
constexpr int kSilencioFreno = 120;    // ms of server silence before remote motion slows

// One-byte coding of a screen position of the messages.
int ByteX(double x) { return std::clamp(Redondear((x + 14) / 3), 0, 249); }
// Coordinates are coded into one byte each: X as (x+14)/3, so 286 becomes 100, and Y as (y+9)/2,
// so 191 becomes 100. Readers invert this with *3-14 and *2-9; values beyond 0..249 saturate.
int ByteY(double y) { return std::clamp(Redondear((y + 9) / 2), 0, 249); }

// This matches only class "N", so a boss or base with the same number never matches.
bool EsTipo(const TEnemigo& e, int tipo) { return e.FClase == "N" && e.FTipo == tipo; }

}  // namespace

// ---------------------------------------------------------------------------
// Definitions

std::string NumeroDosCifras(int n) {
  char texto[16];
  // This gives at least two digits with zero padding; larger numbers keep all their digits.
  std::snprintf(texto, sizeof texto, "%02d", n);
  return texto;
}

int IndiceVariante(const std::string& variante) {
  // Only the single letters A through D are accepted.
  if (variante.size() != 1 || variante[0] < 'A' || variante[0] > 'D') return -1;
  return variante[0] - 'A';
}

template <typename T>
static const T* Definicion(const std::vector<std::array<T, 4>>& lista, int tipo, const std::string& variante) {
  const int v = IndiceVariante(variante);
  // The list is indexed by kind and then variant; kind 0 is refused, so slot 0 is never returned.
  if (v < 0 || tipo < 1 || tipo >= static_cast<int>(lista.size())) return nullptr;
  return &lista[static_cast<size_t>(tipo)][static_cast<size_t>(v)];
}

const TVRXInfoEnemy* DefinicionEnemigo(IJuego& juego, int tipo, const std::string& variante) {
  const TVRXMapa* m = juego.MapaCargado();
  return m ? Definicion(m->InfoEnemigos, tipo, variante) : nullptr;
}
const TVRXInfoBoss* DefinicionJefe(IJuego& juego, int tipo, const std::string& variante) {
  const TVRXMapa* m = juego.MapaCargado();
  return m ? Definicion(m->InfoJefes, tipo, variante) : nullptr;
}
const TVRXInfoBase* DefinicionBase(IJuego& juego, int tipo, const std::string& variante) {
  const TVRXMapa* m = juego.MapaCargado();
  return m ? Definicion(m->InfoBases, tipo, variante) : nullptr;
}

TImagen* ImagenEnemigo(IJuego& juego, const std::string& base, const std::string& variante) {
  const TVRXMapa* m = juego.MapaCargado();
  if (!m) return nullptr;
  // If the requested variant has no picture, variant A's picture is used.
  if (TImagen* i = m->ImagenesEnemigos.Find(base + variante)) return i;
  return m->ImagenesEnemigos.Find(base + "A");
}

TEnemigo* EnemigoConId(IJuego& juego, int64_t id) {
  if (!IdEnemigoValido(id)) return nullptr;
  auto& tabla = juego.TablaEnemigos();
  // An id within range can still yield none when its table slot is empty.
  if (id >= static_cast<int64_t>(tabla.size())) return nullptr;
  return tabla[static_cast<size_t>(id)];
}

// ---------------------------------------------------------------------------
// Life

TSombraEnemigo::~TSombraEnemigo() {
  // The pointer is cleared only if the enemy still points at this shadow, so whichever of the pair
  // dies first leaves no link behind.
  if (Dueno && Dueno->FSombra == this) Dueno->FSombra = nullptr;
}

// With no game, DoMove only animates and Tocar returns 0.
TEnemigo::TEnemigo(TSpriteEngine& motor) : TImageSprite3D(motor) {}

TEnemigo::TEnemigo(TSpriteEngine& motor, IJuego& juego, int32_t id, const std::string& variante, int32_t tipo,
                   const std::string& clase)
    : TImageSprite3D(motor), FJuego(&juego) {
  FConSombra = true;
  FParte = FReserva = 0;
  FId = id;
  FClase = clase;
  FTipo = tipo;
  FVariante = variante;
  FDanyo = 0;
  FTiempoVida = FTiempoDisparo = FTiempo = 0;
  FCambio = FRoto = false;
  FVelRemota = {};

  // Hits and shots from the definition; a kind the stage does not define
  // (the stomper's companion, bullets of a stage without them) takes the
  // definition's defaults.
  int golpes = TVRXInfoEnemy().NHits;
  bool sinColision = false;
  if (clase == "N") {
    if (const TVRXInfoEnemy* d = DefinicionEnemigo(juego, tipo, variante)) golpes = d->NHits, sinColision = d->NoColision;
  } else if (clase == "M") {
    if (const TVRXInfoBoss* d = DefinicionJefe(juego, tipo, variante)) golpes = d->NHits, sinColision = d->NoColision;
  } else if (clase == "B") {
    if (const TVRXInfoBase* d = DefinicionBase(juego, tipo, variante)) golpes = d->NHits, sinColision = d->NoColision;
  }
  FGolpes = Acotar<int16_t>(golpes);
  FSinColision = sinColision;
  // An enemy needing 0 hits is indestructible: Tocar then absorbs shots.
  FDestructible = FGolpes > 0;
  FDanino = true;
  FNoAplastable = false;
  FSincronizado = false;
  juego.ListaEnemigos().push_back(this);
  auto& tabla = juego.TablaEnemigos();
  // The id table slot is set only when the id fits the table.
  if (IdEnemigoValido(id) && id < static_cast<int64_t>(tabla.size())) tabla[static_cast<size_t>(id)] = this;
  // Starting at kGolpeMinimo lets the first hit count at once.
  FTiempoGolpe = kGolpeMinimo;

  // The shadow is a separate sprite. It stays hidden until ColocarSombra shows it, and it takes
  // the stage's picture before the game's.
  FSombra = Engine.Crear<TSombraEnemigo>();
  FSombra->Dueno = this;
  TImagen* sombra = nullptr;
  if (const TVRXMapa* m = juego.MapaCargado()) sombra = m->ImagenesEnemigos.Find("SombraEnemigo");
  if (!sombra) sombra = juego.ImagenesJuego().Find("SombraEnemigo");
  FSombra->FijarImagen(sombra);
  FSombra->Alpha = 100;
  FSombra->BlendMode = TMezcla::Resta;
  FSombra->Visible = false;
}

TEnemigo::~TEnemigo() {
  // The shadow is unlinked before being marked dead, so its destructor finds no owner and does not
  // touch this enemy.
  if (FSombra) {
    FSombra->Dueno = nullptr;
    FSombra->Visible = false;
    FSombra->Dead();
    FSombra = nullptr;
  }
  if (!FJuego) return;
  // The event is re-armed only through EventoVigente, which writes nothing if the stage no longer
  // holds that event.
  if (TVRXEvento* e = EventoVigente()) e->Vivo = false;
  auto& tabla = FJuego->TablaEnemigos();
  // The slot is cleared only if it still points here, because a later enemy with the same id may
  // own it.
  if (IdEnemigoValido(FId) && FId < static_cast<int64_t>(tabla.size()) && tabla[static_cast<size_t>(FId)] == this)
    tabla[static_cast<size_t>(FId)] = nullptr;
  auto& lista = FJuego->ListaEnemigos();
  lista.erase(std::remove(lista.begin(), lista.end(), this), lista.end());
}

TVRXEvento* TEnemigo::EventoVigente() const {
  if (!FEvento || !FJuego) return nullptr;
  const TVRXMapa* m = FJuego->MapaCargado();
  if (!m) return nullptr;
  // This is a linear search of the stage's events by pointer.
  for (const auto& e : m->EventosEnemigos)
    if (e.get() == FEvento) return FEvento;
  return nullptr;
}

TJugador* TEnemigo::Objetivo() const { return FJuego ? FObjetivo.Resolver(*FJuego) : nullptr; }

// Storing a reference makes a player who leaves resolve to none.
void TEnemigo::FijarObjetivo(TJugador* jugador) { FObjetivo = jugador ? jugador->Referencia() : TRefJugador{}; }

// ---------------------------------------------------------------------------
// Helpers

void TEnemigo::Sonar(const std::string& nombre) const { Sonar(nombre, Profundidad); }

void TEnemigo::Sonar(const std::string& nombre, double profundidad) const {
  if (FJuego) SonidoEnPosicion(FJuego->Sonido(), nombre, 0, profundidad, Engine.ProfundidadCamara);
}

void TEnemigo::Difundir(const std::string& mensaje) const {
  if (FJuego && FJuego->JuegoOnline()) FJuego->AnadirALote(true, mensaje, false);
}

void TEnemigo::Explotar(int tipo, double x, double y) const {
  if (tipo < 0 || !FJuego) return;
  auto* e = Engine.Crear<TExplosion>(*FJuego, static_cast<int16_t>(tipo));
  // The explosion's size, set by its constructor, centres it on (x, y).
  e->X = x - e->Width / 2.0;
  e->Y = y - e->Height / 2.0;
}

// These subtract the engine's world offset, undoing the offset added when drawing.
double TEnemigo::SpriteX(double xPantalla) const { return xPantalla - Engine.WorldX; }
double TEnemigo::SpriteY(double yPantalla) const { return yPantalla - Engine.WorldY; }

// ---------------------------------------------------------------------------
// Hits

int16_t TEnemigo::Tocar(TJugador* jugador, int x, int y, int profundidad, int16_t potencia) {
  // No hit is taken without a game, within 300 ms of the last hit, or while hidden.
  if (!FJuego || FTiempoGolpe < kGolpeMinimo || !Visible) return 0;
  // An indestructible enemy returns the full power, which ends the shot, without damage or
  // restarting the hit timer.
  if (!FDestructible) return potencia;  // absorbed: the shot ends, nothing else
  if (FRoto || !(std::fabs(profundidad - Profundidad) < kAlcance)) return 0;
  if (FClase != "N") {
    // The hit box is relative to the sprite; the point is on the screen.
    const int px = Redondear(SpriteX(x) - X), py = Redondear(SpriteY(y) - Y);
    if (px < FCajaColision[0] || px > FCajaColision[1] || py < FCajaColision[2] || py > FCajaColision[3]) return 0;
  }
  // Restarting the timer gives 300 ms before the next hit counts.
  FTiempoGolpe = 0;
  Sonar(EsJefe() ? "ToqueMonstruo" : "ToqueEnemigo");
  FDanyo = Acotar<int16_t>(static_cast<double>(FDanyo) + potencia);
  // The result is capped at the hits needed: power 3 against FGolpes 2 returns 2.
  const int16_t resultado = std::min(potencia, FGolpes);
  const bool local = jugador && jugador->FLocal;
  // With FGolpes 3, FDanyo 2 and power 1, damage reaches 3 and the enemy breaks. Points go only to
  // a local player.
  if (FDanyo >= FGolpes) {
    if (local) jugador->SumarPuntos(FPuntosRotura);
    Romper();
    return resultado;
  }
  if (local) jugador->SumarPuntos(FPuntosGolpe);
  if (FExplosionGolpe >= 0) {
    TAleatorio& azar = FJuego->Aleatorio();
    // The explosion lands at a random point in the middle half of the sprite, offset by
    // Random(W/2)-W/4 on each axis.
    Explotar(FExplosionGolpe, CentroX() + azar.Random(Width / 2) - Width / 4,
             CentroY() + azar.Random(Height / 2) - Height / 4);
  }
  // A networked enemy announces its new damage to every computer.
  if (FSincronizado) Difundir(MensajeEnemigo(FParte, FReserva));
  return resultado;
}

void TEnemigo::Romper() {
  // FRoto makes the message and explosion happen once, while Dead() is called on every call.
  if (!FRoto) {
    FRoto = true;
    if (FSincronizado) Difundir(MensajeEnemigo(FParte, FReserva));
    Explotar(FExplosionRotura, CentroX(), CentroY());
  }
  Dead();
}

// The base class keeps one counter for all parts.
int16_t TEnemigo::GolpesParte(int) const { return FDanyo; }

// The larger count stays, so a lower report never undoes hits taken here.
void TEnemigo::AplicarGolpes(int, int golpes) { FDanyo = std::max<int16_t>(FDanyo, Acotar<int16_t>(golpes)); }

// ---------------------------------------------------------------------------
// The shared frame step

void TEnemigo::DoMove(double moveCount) {
  if (!FJuego) {
    TImageSprite3D::DoMove(moveCount);
    return;
  }
  const int dt = Redondear(moveCount);
  // Each counter adds the rounded ms of this frame.
  auto sumar = [dt](int32_t& v) { v = Acotar(static_cast<double>(v) + dt); };
  sumar(FTiempoVida);
  sumar(FTiempoGolpe);
  sumar(FTiempoDisparo);
  sumar(FTiempo);
  // Contact is checked only while the enemy is intact, harmful and visible.
  if (!FRoto && FDanino && Visible) ContactoJugadores();
  if (FSincronizado && FJuego->JuegoOnline()) Red(dt);
  ColocarSombra();
  TImageSprite3D::DoMove(moveCount);
}

void TEnemigo::ContactoJugadores() {
  auto& jugadores = FJuego->ListaJugadores();
  // The loop stops once the enemy breaks, so a destroyed enemy touches no later player.
  for (size_t i = 0; i < jugadores.size() && !FRoto; ++i) {
    TJugador* p = jugadores[i];
    if (!p || p->Muerto() || p->FEnTienda) continue;
    if (!(std::fabs(p->Profundidad - Profundidad) < kAlcance)) continue;
    if (!ColisionSprites(*p, TMargenes{}, *this, TMargenes{})) continue;

    // FMuerte 0 is a vulnerable player, where shop protections apply; below 0 is the immune case
    // handled further down.
    if (p->FMuerte == 0) {
      // A rock (kind 4) against the Rocas item, or kind 21 against Barreras, makes the player trip
      // instead of dying. Only a local player not already falling is changed; it snaps to the
      // enemy's depth. The fall goes right when X<200, left when X>400, and otherwise by comparing
      // centres.
      if ((EsTipo(*this, 4) && p->Objeto(objeto::Rocas)) || (EsTipo(*this, 21) && p->Objeto(objeto::Barreras))) {
        // The protected player trips over it instead.
        if (p->FLocal && p->FCaida == 0) {
          p->FCaida = 1;
          p->Profundidad = Profundidad;
          p->FCaidaDerecha = X < 200 ? true : (X > 400 ? false : CentroX() < p->CentroX());
        }
        continue;
      }
      // Consumes one unit of the item when any is left; BolasFuego is only checked and never
      // consumed.
      auto gastar = [p](int n) {
        int16_t& o = p->FObjetos[static_cast<size_t>(n)];
        if (o <= 0) return false;
        --o;
        return true;
      };
      if ((EsTipo(*this, 6) || EsTipo(*this, 18)) && gastar(objeto::HerizosRojos)) {
        Sonar("ToqueEnemigo");
        Romper();
      } else if ((EsTipo(*this, 7) || EsTipo(*this, 19)) && p->Objeto(objeto::BolasFuego)) {
        Sonar("ToqueEnemigo");
        Romper();
      } else if ((EsTipo(*this, 10) || EsTipo(*this, 20)) && gastar(objeto::Murcielagos)) {
        Sonar("ToqueEnemigo");
        Romper();
      } else if (EsTipo(*this, 17) && gastar(objeto::Rayos)) {
        Sonar("ToqueJugador");
        Romper();
      } else if (p->FLocal) {
        p->FMuerte = 1;
      }
    } else if (p->FMuerte < 0) {
      // An immune player runs through and smashes it.
      if (EsJefe() || FRoto || FNoAplastable) continue;
      p->SumarPuntos(FPuntosRotura);
      // Kinds 4, 9 and 21 break silently; the listed kinds use the player sound, and others use
      // the enemy sound.
      if (EsTipo(*this, 4) || EsTipo(*this, 9) || EsTipo(*this, 21)) {
        // silently
      } else if (EsTipo(*this, 5) || EsTipo(*this, 11) || EsTipo(*this, 14) || EsTipo(*this, 17) || EsTipo(*this, 22)) {
        Sonar("ToqueJugador");
      } else {
        Sonar("ToqueEnemigo");
      }
      Romper();
    }
  }
}

void TEnemigo::Red(int dt) {
  // The server moves nothing here; it queues this enemy's message each frame.
  if (FJuego->EsServidor()) {
    FJuego->AnadirALote(false, MensajeEnemigo(FParte, FReserva), true);
    return;
  }
  // Other computers extrapolate with the last rates per ms.
  X += FVelRemota[0] * dt;
  Y += FVelRemota[1] * dt;
  Profundidad += FVelRemota[2] * dt;
  // After 120 ms of server silence, the rates shrink by 20% each frame: 2.0, then 1.6, then 1.28.
  if (FJuego->SilencioServidor() > kSilencioFreno)
    for (double& v : FVelRemota) v *= 0.8;
}

void TEnemigo::ColocarSombra() {
  if (!FSombra) return;
  const TImagen* img = FSombra->Image;
  // The shadow is hidden out of view, when disabled, once broken, without a picture, or at zero
  // size, which also avoids dividing by zero below.
  const bool ver = EnVista && FConSombra && !FRoto && img && Width > 0 && Height > 0;
  FSombra->Visible = ver;
  if (!ver) return;
  // The shadow scales by the projected-to-sprite ratio: a 64-wide pattern with Ancho3D 50 and
  // Width 100 gives 32.
  FSombra->Width = Redondear(static_cast<double>(img->AnchoPatron()) * Ancho3D / Width);
  FSombra->Height = Redondear(static_cast<double>(img->AltoPatron()) * Alto3D / Height);
  // The shadow is centred under the projection in sprite coordinates. Its Y depends only on scale:
  // 1 gives 165, and 0.5 gives 295.
  FSombra->X = X3D + (Ancho3D - FSombra->Width) / 2.0 - Engine.WorldX;
  FSombra->Y = Redondear(425 - 260 * Escala3D);
  // One Z below the enemy puts the shadow beneath it.
  FSombra->SetZ(Z() - 1);
}

// ---------------------------------------------------------------------------
// Messages

std::string TEnemigo::MensajeEnemigo(int parte, int reserva) {
  std::string m;
  m.reserve(1 + kLargoEstadoEnemigo);
  // The bytes after the type are X (0), Y (1), depth/32 as a number (2-3), frame (4), flags (5),
  // hits (6), id (7-8), part (9) and spare (10), which makes 11.
  m.push_back(static_cast<char>(cod::CodigoMensaje(kTipoEstadoEnemigo, 0)));
  cod::AnadirByte(m, ByteX(X));
  cod::AnadirByte(m, ByteY(Y));
  cod::AnadirNumero(m, Redondear<int64_t>(Profundidad / 32));
  // The frame is AnimStart+AnimPos truncated and never below 0; the reader puts it back into
  // AnimPos with AnimStart 0.
  cod::AnadirByte(m, std::max(0, Truncar(AnimStart + AnimPos)));
  cod::AnadirByte(m, (FCambio ? 64 : 0) | (FRoto ? 32 : 0));
  // Parts 1..5 report that part's hits; anything else reports the body's.
  cod::AnadirByte(m, parte >= 1 && parte <= 5 ? GolpesParte(parte) : FDanyo);
  cod::AnadirNumero(m, FId);
  cod::AnadirByte(m, parte);
  cod::AnadirByte(m, reserva);
  FCambio = false;
  return m;
}

bool AplicarEstadoEnemigo(IJuego& juego, std::string_view d, int divisor) {
  // The message is refused on the wrong length or with no stage, before reading the id at offset
  // 7.
  if (d.size() != kLargoEstadoEnemigo || !juego.MapaCargado()) return false;
  TEnemigo* e = EnemigoConId(juego, cod::LeerNumero(d, 7));
  if (!e || e->Muerto()) return false;
  // A minimum of 1 keeps the rate divisions and the silence test meaningful.
  divisor = std::max(divisor, 1);

  if (juego.EsServidor()) {
    // Everybody hears it, with the place this computer knows.
    std::string r(1, static_cast<char>(cod::CodigoMensaje(kTipoEstadoEnemigo, 0)));
    cod::AnadirByte(r, ByteX(e->X));
    cod::AnadirByte(r, ByteY(e->Y));
    cod::AnadirNumero(r, Redondear<int64_t>(e->Profundidad / 32));
    // The server replaces the first four bytes (X, Y, depth) with its own position and keeps the
    // rest as received.
    r.append(d.substr(4));
    juego.AnadirALote(true, r, false);
  }

  const int parte = cod::LeerByte(d, 9);
  const int banderas = cod::LeerByte(d, 5);
  // Hits from byte 6 keep the larger count; flag 64 arms a shot, and flag 32 breaks the enemy
  // once.
  e->AplicarGolpes(parte, cod::LeerByte(d, 6));
  if (banderas & 64) e->FDisparar = true;
  if ((banderas & 32) && !e->FRoto) e->Romper();
  // The server never moves enemies by messages, and a message is too stale once silence reaches
  // 3*divisor.
  if (juego.EsServidor() || !(juego.SilencioServidor() < 3 * divisor)) return true;

  // Towards the reported place, as a remote player moves.
  const double x = cod::LeerByte(d, 0) * 3 - 14;
  const double y = cod::LeerByte(d, 1) * 2 - 9;
  const double p = cod::LeerNumero(d, 2) * 32.0;
  std::array<double, 3> v{};
  // The enemy snaps to the reported place when it is 256 or more pixels away on screen or 5000
  // depth away. The rates then stay zero, so it stops there.
  if (std::hypot(e->X - x, e->Y - y) >= 256 || std::fabs(p - e->Profundidad) >= 5000) {
    e->X = x;
    e->Y = y;
    e->Profundidad = p;
  } else {
    std::array<double, 3> meta{x, y, p};
    if (juego.UsarPrediccion()) {
      // Prediction aims one step past the report, at 2*new - previous: a previous 100 and a new
      // 130 give 160. This is used only if that step is under 75 on screen.
      const std::array<double, 3> t{2 * x - e->FUltimaRecibida[0], 2 * y - e->FUltimaRecibida[1],
                                    2 * p - e->FUltimaRecibida[2]};
      if (std::hypot(x - t[0], y - t[1]) < 75) meta = t;
    }
    // The rates reach the target in k ms: 30 pixels over k=60 gives 0.5 per ms. An unusable
    // prediction divisor falls back to divisor.
    double k = divisor * juego.DivisorPrediccion();
    if (!std::isfinite(k) || k <= 0) k = divisor;
    const std::array<double, 3> actual{e->X, e->Y, e->Profundidad};
    for (size_t i = 0; i < 3; ++i) v[i] = (meta[i] - actual[i]) / k;
    // Each rate may change by at most 0.5 (or 3 for depth) from the previous one. It is then
    // capped at ±2 (or ±15).
    v[0] = std::clamp(v[0], e->FVelPrevia[0] - 0.5, e->FVelPrevia[0] + 0.5);
    v[1] = std::clamp(v[1], e->FVelPrevia[1] - 0.5, e->FVelPrevia[1] + 0.5);
    v[2] = std::clamp(v[2], e->FVelPrevia[2] - 3, e->FVelPrevia[2] + 3);
    v[0] = std::clamp(v[0], -2.0, 2.0);
    v[1] = std::clamp(v[1], -2.0, 2.0);
    v[2] = std::clamp(v[2], -15.0, 15.0);
  }
  e->FVelRemota = v;
  e->FVelPrevia = v;
  e->FUltimaRecibida = {x, y, p};
  e->AnimStart = 0;
  e->AnimPos = cod::LeerByte(d, 4);
  return true;
}

std::string MensajeEvento(const TVRXEvento& e) {
  std::string m;
  m.reserve(1 + kLargoEvento);
  // The bytes after the type are kind (0), X (1), Y (2), depth/32 (3-4), speed+120 (5), frequency
  // (6), id (7-8), target (9), class and variant (10), parameters (11-13) and two zeros (14-15).
  m.push_back(static_cast<char>(cod::CodigoMensaje(kTipoEvento, 0)));
  cod::AnadirByte(m, e.Numero);
  cod::AnadirByte(m, ByteX(e.X));
  cod::AnadirByte(m, ByteY(e.Y));
  // A block is 1024 depth units, so the block times 32 equals depth/32.
  cod::AnadirNumero(m, static_cast<int64_t>(e.BloqueSalida) * 32);  // depth / 32
  // A speed of -40 is sent as 80.
  cod::AnadirByte(m, static_cast<int64_t>(e.Velocidad) + 120);
  cod::AnadirByte(m, e.FrecuenciaDisparo);
  cod::AnadirNumero(m, e.Id);
  // Targets 1..8 are sent as 0..7; none is sent as 249.
  cod::AnadirByte(m, e.Objetivo >= 1 && e.Objetivo <= 8 ? e.Objetivo - 1 : 249);
  // The class and variant share one byte: N is 0, B is 4 and M is 8, plus the variant index. A
  // boss "C" gives 10, and an unknown variant counts as A.
  const int clase = e.Clase == "M" ? 8 : (e.Clase == "B" ? 4 : 0);
  cod::AnadirByte(m, clase + std::max(0, IndiceVariante(e.Variante)));
  cod::AnadirByte(m, e.Parametro0);
  cod::AnadirByte(m, e.Parametro1);
  cod::AnadirByte(m, e.Parametro2);
  cod::AnadirByte(m, 0);
  cod::AnadirByte(m, 0);
  return m;
}

bool LeerMensajeEvento(std::string_view d, TVRXEvento& e) {
  if (d.size() != kLargoEvento) return false;
  const int id = cod::LeerNumero(d, 7);
  const int clase = cod::LeerByte(d, 10);
  // Values 0..11 map by /4 to N, B or M and by %4 to A..D; anything higher is refused.
  if (!IdEnemigoValido(id) || clase > 11) return false;
  static const char* const kClases[] = {"N", "B", "M"};
  static const char* const kVariantes[] = {"A", "B", "C", "D"};
  // 249 becomes 250, which falls outside 1..8 and so means no target.
  const int objetivo = cod::LeerByte(d, 9) + 1;
  e.Tipo = 0;
  e.Numero = static_cast<int16_t>(cod::LeerByte(d, 0));
  e.X = cod::LeerByte(d, 1) * 3 - 14;
  e.Y = cod::LeerByte(d, 2) * 2 - 9;
  // Depth/32 goes back to a block by integer division: 64 gives 2.
  e.BloqueSalida = cod::LeerNumero(d, 3) * 32 / 1024;
  e.Velocidad = static_cast<int16_t>(cod::LeerByte(d, 5) - 120);
  e.FrecuenciaDisparo = static_cast<int16_t>(cod::LeerByte(d, 6));
  e.Id = id;
  e.Objetivo = static_cast<int16_t>(objetivo >= 1 && objetivo <= 8 ? objetivo : 0);
  e.Clase = kClases[clase / 4];
  e.Variante = kVariantes[clase % 4];
  e.Parametro0 = cod::LeerByte(d, 11);
  e.Parametro1 = cod::LeerByte(d, 12);
  e.Parametro2 = cod::LeerByte(d, 13);
  return true;
}

bool EventoDeEnemigo(const TEnemigo& enemigo, TVRXEvento& e) {
  if (enemigo.FRoto || enemigo.Muerto()) return false;
  e.Tipo = 0;
  e.Numero = Acotar<int16_t>(enemigo.FTipo);
  e.X = Redondear(enemigo.X);
  e.Y = Redondear(enemigo.Y);
  // The block is the depth over 1024, rounded.
  e.BloqueSalida = Redondear(enemigo.Profundidad / 1024);
  e.Velocidad = Redondear<int16_t>(enemigo.FVelocidad * 256);
  // This inverts 404-4f: a probability of 364 gives 10, and 0 stays 0.
  e.FrecuenciaDisparo = enemigo.FProbabilidadDisparo > 0
                            ? static_cast<int16_t>((404 - enemigo.FProbabilidadDisparo) / 4)
                            : int16_t{0};
  e.Id = enemigo.FId;
  const TJugador* objetivo = enemigo.Objetivo();
  e.Objetivo = objetivo ? objetivo->FNumero : int16_t{0};
  e.Clase = enemigo.FClase;
  e.Variante = enemigo.FVariante;
  e.Parametro0 = enemigo.FParametros[0];
  e.Parametro1 = enemigo.FParametros[1];
  e.Parametro2 = enemigo.FParametros[2];
  return true;
}

// ---------------------------------------------------------------------------
// The game's operations

TJugador* JugadorMasCercano(IJuego& juego, double profundidad, double x, double y) {
  TJugador* mejor = nullptr;
  double mejorProfundidad = 0, mejorDistancia = 0;
  for (TJugador* p : juego.ListaJugadores()) {
    // Players who are none, dead, without a stage, finished or on a shortcut stretch are skipped.
    if (!p || p->Muerto() || !p->FConMapa || p->FLlegado || p->FDestinoAtajo > 0) continue;
    const double dp = std::fabs(profundidad - p->Profundidad);
    const double dd = std::hypot(p->CentroX() - x, p->CentroY() - y);
    // The first qualifying player is taken; a smaller depth gap replaces it, and on an exact tie
    // so does a nearer centre.
    if (!mejor || dp < mejorProfundidad || (dp == mejorProfundidad && dd < mejorDistancia)) {
      mejor = p;
      mejorProfundidad = dp;
      mejorDistancia = dd;
    }
  }
  return mejor;
}

int NumeroJugadorMasCercano(IJuego& juego, double profundidad, double x, double y) {
  const TJugador* p = JugadorMasCercano(juego, profundidad, x, y);
  return p ? p->FNumero : -1;
}

void LimpiarEnemigos(IJuego& juego, double profundidad) {
  for (TEnemigo* e : juego.ListaEnemigos()) {
    if (!e || e->EsJefe() || EsTipo(*e, 4) || EsTipo(*e, 23)) continue;
    // The 5000 limit is inclusive.
    if (std::fabs(e->Profundidad - profundidad) <= kLimpieza) e->Dead();
  }
}

TEnemigo* CrearEnemigo(IJuego& juego, TVRXEvento& e) {
  if (!juego.MapaCargado() || !IdEnemigoValido(e.Id) || IndiceVariante(e.Variante) < 0) return nullptr;
  // A defined "B" event passes this check but creates no actor.
  const bool definido = e.Clase == "N"   ? DefinicionEnemigo(juego, e.Numero, e.Variante) != nullptr
                        : e.Clase == "M" ? DefinicionJefe(juego, e.Numero, e.Variante) != nullptr
                        : e.Clase == "B" ? DefinicionBase(juego, e.Numero, e.Variante) != nullptr
                                         : false;
  if (!definido) return nullptr;

  TJugador* objetivo = e.Objetivo >= 1 && e.Objetivo <= 8 ? juego.JugadorEnHueco(e.Objetivo) : nullptr;
  // A target slot outside 1..8, or holding a dead player, counts as none.
  if (objetivo && objetivo->Muerto()) objetivo = nullptr;

  std::vector<TEnemigo*> creados;
  if (e.Clase == "M") {
    if (TMonstruo* m = NuevoMonstruo(juego, e.Numero, e.Id, e.Variante)) creados.push_back(m);
  } else if (e.Clase == "N" && !(TEnemigoComun::NecesitaObjetivo(e.Numero) && !objetivo)) {
    // An event of kind 14 fires the enemy bullet, as kind 11 does: ink only
    // ever comes from a squid.
    const int tipo = e.Numero == 14 ? 11 : e.Numero;
    // Kind 12 makes two actors around the same centre, at angles 0 and 4.
    const int n = e.Numero == 12 ? 2 : 1;
    for (int i = 0; i < n; ++i)
      if (TEnemigoComun* a = NuevoEnemigo(juego, tipo, e.Id, e.Variante)) creados.push_back(a);
  }

  for (size_t i = 0; i < creados.size(); ++i) {
    TEnemigo* a = creados[i];
    a->X = e.X;
    a->Y = e.Y;
    // Depth is the block times 1024, so block 3 gives 3072.
    a->Profundidad = e.BloqueSalida * 1024.0;
    const bool volador = e.Clase == "N" && (e.Numero == 5 || e.Numero == 11 || e.Numero == 14 || e.Numero == 17 ||
                                            e.Numero == 19 || e.Numero == 22);
    // Flying kinds are drawn at Z 8, kind 2 at 0, and everything else at 7.
    a->SetZ(volador ? 8 : (e.Clase == "N" && e.Numero == 2 ? 0 : 7));
    // An event speed of 512 becomes 2.
    a->FVelocidad = e.Velocidad / 256.0;
    // Frequency f becomes 404-4f, so 10 gives 364; 0 means never.
    a->FProbabilidadDisparo = e.FrecuenciaDisparo != 0 ? Acotar<int16_t>(404 - 4.0 * e.FrecuenciaDisparo) : int16_t{0};
    a->FijarObjetivo(objetivo);
    a->FParametros = {e.Parametro0, e.Parametro1, e.Parametro2};
    // This raw pointer is checked through EventoVigente before any write.
    a->FEvento = &e;
    if (auto* c = dynamic_cast<TEnemigoComun*>(a)) {
      if (e.Numero == 12) {
        c->FCentro = {e.X, e.Y};
        c->FAngulo = i == 0 ? 0 : 4;
      }
      // Appearing comes last, after place, speed, target and parameters are set.
      c->Aparecer(objetivo);
    }
  }

  e.Vivo = true;
  // Only bosses and bases are announced; class "N" spawns send no message here.
  if (juego.EsServidor() && juego.JuegoOnline() && e.Clase != "N") juego.AnadirALote(true, MensajeEvento(e), false);
  return creados.empty() ? nullptr : creados.front();
}
