// The enemy base. Every enemy and boss of a stage is a TEnemigo: a projected
// sprite created from a fired enemy event, with a hit counter, score values,
// an optional shadow, contact rules against players (with the protections the
// shop sells), the hit operation the player's shots call (Tocar) and the
// destroy operation (Romper). The 23 kinds (actors/Enemigos.h) and the bosses
// (actors/Monstruo.h) derive from it and add their own movement; each kind's
// DoMove ends with TEnemigo::DoMove, the step they all share.
//
// Ownership: enemies are sprites of the engine. An enemy never frees another
// sprite; it is marked dead and the engine frees it after the frame's
// movement. Its destructor takes it out of the enemies list and the id table
// and re-arms the event it came from. Players are held through TRefJugador,
// so a player that leaves the game counts as none from then on.
//
// This computer is the authority for every enemy it shows, except the
// bosses of an online game on a computer that is not the session's server:
// those move by the server's enemy messages (game message 10).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "actors/Juego.h"
#include "actors/Jugador.h"
#include "engine/VRXEngine.h"

class IJuego;
class TEnemigo;
class TJugador;
class TImagen;
class TVRXEvento;
struct TVRXInfoEnemy;
struct TVRXInfoBoss;
struct TVRXInfoBase;

// The shadow under an enemy ("SombraEnemigo", subtractive). It and its enemy
// unlink each other, whichever the engine frees first.
class TSombraEnemigo : public TImageSpriteEx {
public:
  using TImageSpriteEx::TImageSpriteEx;
  ~TSombraEnemigo() override;
  TEnemigo* Dueno = nullptr;
};

class TEnemigo : public TImageSprite3D {
public:
  // A bare enemy that belongs to no game: it only has a picture, a place and
  // a hit operation (stand-ins in the shot tests). It is in no list.
  explicit TEnemigo(TSpriteEngine& motor);
  // An enemy of `juego`: its definition (class "N" enemy, "M" boss, "B" base,
  // kind number, variant letter) gives the hits it takes; it joins the
  // enemies list and the id table and gets its shadow.
  TEnemigo(TSpriteEngine& motor, IJuego& juego, int32_t id, const std::string& variante, int32_t tipo,
           const std::string& clase);
  ~TEnemigo() override;

  // ---- Fields (milliseconds where they count time)
  TSombraEnemigo* FSombra = nullptr;
  std::array<double, 3> FVelRemota{};    // X, Y and depth per ms from network updates
  std::array<double, 3> FVelPrevia{};    // the rates set by the previous update
  std::array<double, 3> FUltimaRecibida{};  // X, Y and depth of the last update
  int32_t FTiempoVida = 0;
  int32_t FTiempoDisparo = 0;
  int32_t FPeriodo = 0;                  // least time between shots
  int32_t FTiempo = 0;
  int32_t FTiempoGolpe = 300;            // since the last hit taken
  int16_t FDanyo = 0;                    // hits taken
  int16_t FGolpes = 0;                   // hits needed
  int16_t FPuntosGolpe = 0, FPuntosRotura = 0;
  int16_t FExplosionGolpe = -1, FExplosionRotura = -1;  // explosion kinds; -1 none
  double FVelocidad = 0;                 // the event's speed / 256
  int16_t FProbabilidadDisparo = 0;      // one chance in this per frame; 0 never
  int32_t FId = 0;
  bool FCambio = false;                  // flag of the next enemy message
  bool FRoto = false;                    // destroyed
  bool FDisparar = false;                // fire at the next chance
  TRefJugador FObjetivo;                 // target player
  bool FSincronizado = false;            // networked (bosses)
  std::string FVariante = "A";
  // "N" enemy, "M" boss, "B" base.
  std::string FClase = "N";
  int32_t FTipo = 0;
  int32_t FParte = 0;                    // boss part of the enemy messages (0 body)
  int32_t FReserva = 0;                  // the spare value of the enemy messages
  bool FDestructible = false;
  bool FDanino = true;                   // touching it hurts
  bool FNoAplastable = false;            // immune players do not smash it
  // Shots pass through it.
  bool FSinColision = false;
  std::array<int32_t, 4> FCajaColision{};  // X1, X2, Y1, Y2 from X, Y (bosses, bases)
  std::array<int32_t, 3> FParametros{};  // the event's three parameters
  TVRXEvento* FEvento = nullptr;         // the event it came from (see EventoVigente)
  bool FConSombra = true;

  bool EsJefe() const { return FClase == "M"; }
  double CentroX() const { return X + Width / 2.0; }
  double CentroY() const { return Y + Height / 2.0; }
  double CentroPantallaX() const { return X3D + Ancho3D / 2.0; }
  double CentroPantallaY() const { return Y3D + Alto3D / 2.0; }

  // A hit attempt by `jugador` (alive for the whole call; may be none) at the
  // screen point (x, y) aimed at `profundidad`, with `potencia` hits. Returns
  // the hits dealt; 0 when it was not hit.
  virtual int16_t Tocar(TJugador* jugador, int x, int y, int profundidad, int16_t potencia);
  // Destroys the enemy.
  virtual void Romper();
  // Hits reported in the enemy message of a part (the body's for part 0).
  virtual int16_t GolpesParte(int parte) const;
  // Hits another computer reports for a part: the larger count stays.
  virtual void AplicarGolpes(int parte, int golpes);
  // Game message 10 of this enemy (first byte included); clears FCambio.
  std::string MensajeEnemigo(int parte, int reserva);

  // The shared frame step: counters, contact with players, network, shadow,
  // animation.
  void DoMove(double moveCount) override;

  // The target player, or none (never a player that left the game).
  TJugador* Objetivo() const;
  void FijarObjetivo(TJugador* jugador);
  // The event, while the loaded stage still holds it.
  TVRXEvento* EventoVigente() const;
  IJuego* Partida() const { return FJuego; }

protected:
  IJuego* FJuego = nullptr;

  // A sound at the enemy's depth (or another), heard near the camera.
  void Sonar(const std::string& nombre) const;
  void Sonar(const std::string& nombre, double profundidad) const;
  // A message to every computer of an online game (all slots, TCP).
  void Difundir(const std::string& mensaje) const;
  // An explosion of `tipo` centred on (x, y) (nothing for a kind below 0).
  void Explotar(int tipo, double x, double y) const;
  // Screen coordinates of the projection, as sprite coordinates.
  double SpriteX(double xPantalla) const;
  double SpriteY(double yPantalla) const;

private:
  void ContactoJugadores();
  void Red(int dt);
  void ColocarSombra();
  friend bool AplicarEstadoEnemigo(IJuego& juego, std::string_view datos, int divisor);
  friend class TSombraEnemigo;
};

// ---------------------------------------------------------------------------
// The game's enemy operations

// An id that can index the enemy-id table (and travel in a message).
inline bool IdEnemigoValido(int64_t id) { return id >= 0 && id < kIdsEnemigo; }
// The living enemy of an id, or none (also for ids out of range).
TEnemigo* EnemigoConId(IJuego& juego, int64_t id);

// The loaded stage's definition of a kind and variant ("A".."D"), or none.
const TVRXInfoEnemy* DefinicionEnemigo(IJuego& juego, int tipo, const std::string& variante);
const TVRXInfoBoss* DefinicionJefe(IJuego& juego, int tipo, const std::string& variante);
const TVRXInfoBase* DefinicionBase(IJuego& juego, int tipo, const std::string& variante);
// 0..3 for the variant letters "A".."D", -1 for anything else.
int IndiceVariante(const std::string& variante);
// A kind number as picture and section names write it: "05", "12".
std::string NumeroDosCifras(int n);

// Spawns the actor of a fired enemy event: class "N" kinds 1..23, class "M"
// bosses 1..3, nothing for class "B". The event is marked fired (Vivo).
// Refused (nothing happens, the event is not marked) when its id is outside
// 0..62499, or its class, kind or variant has no definition in the loaded
// stage. Returns the first actor made, or none.
TEnemigo* CrearEnemigo(IJuego& juego, TVRXEvento& evento);

// Among players that have a stage, have not finished and are not on a
// shortcut's bonus stretch: the one nearest in depth; on an exact tie the one
// whose centre is nearer to (x, y). None (or -1) when no player qualifies.
TJugador* JugadorMasCercano(IJuego& juego, double profundidad, double x, double y);
int NumeroJugadorMasCercano(IJuego& juego, double profundidad, double x, double y);

// The stage's enemy picture base + variant ("Enemy05" + "B"), else base + "A";
// none without a stage or picture.
TImagen* ImagenEnemigo(IJuego& juego, const std::string& base, const std::string& variante);

// Marks dead every enemy within 5000 depth units of `profundidad`, except
// bosses, rocks (kind 4) and surprise blocks (kind 23).
void LimpiarEnemigos(IJuego& juego, double profundidad);

// Game message 10 received (`datos`: the 11 bytes after the first byte).
// False when it is not 11 bytes long, its id is out of range or no enemy of
// that id lives here (the session counts these and asks for the event).
// The hit counts keep the larger value; flag 64 makes the enemy fire at its
// next chance, flag 32 destroys it. On the server the record goes to every
// computer again with the server's own position; elsewhere the enemy moves
// towards the reported place (`divisor`: ms the server's batch covers).
bool AplicarEstadoEnemigo(IJuego& juego, std::string_view datos, int divisor);

// Game message 9, the spawn of an event (first byte included): kind, X, Y,
// depth (BloqueSalida x 1024), speed + 120, shot frequency, id, target - 1,
// class and variant, then the three parameters and two bytes kept for later
// use (sent as 0). Values are coded in one byte each (0..249).
std::string MensajeEvento(const TVRXEvento& evento);
// Reads the 16 bytes after the first byte into `evento` (kind, place, speed,
// shot frequency, id, target, class, variant, parameters). False (nothing
// written) unless it is exactly 16 bytes with a known class and variant and
// an id in range. A target outside 1..8 is none.
bool LeerMensajeEvento(std::string_view datos, TVRXEvento& evento);
// A living enemy turned back into its event (a computer that missed the
// spawn asks for it). False for a destroyed enemy.
bool EventoDeEnemigo(const TEnemigo& enemigo, TVRXEvento& evento);
