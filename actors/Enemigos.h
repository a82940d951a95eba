// The 23 enemy kinds that enemy events of class "N" create, in four families:
//   friends   (EnemigosAmigos.cpp):      1 fish, 2 heart, 8 anemone, 23 surprise block
//   bullets   (EnemigosProyectiles.cpp): 5 fading projectile, 11 enemy bullet, 14 ink,
//                                        17 lightning, 19 bomb, 22 falling block
//   ground    (EnemigosSuelo.cpp):       3 runner, 4 rock, 6 red hedgehog, 9 breakable
//                                        block, 15 invisible block, 18 bouncing hedgehog,
//                                        21 barrier
//   flyers    (EnemigosVoladores.cpp):   7 fireball, 10 bat, 12 circling pair, 13 squid,
//                                        16 storm cloud, 20 albatross
// Every kind's picture is the stage's "Enemy" NN + variant (else variant A).
// p1, p2, p3 below are the event's three parameters (FParametros[0..2]).
//
// How a kind ends when destroyed:
//   base       (1, 2, 5, 8, 11, 14, 17, 22, 23): marked dead at once;
//   fly-away   (3, 6, 7, 10, 12, 13, 15, 16, 18, 19, 20): frozen on its first
//              frame it flies off upwards and away from the middle, and is
//              removed above or beside the screen (no points of its own);
//   breaking   (4, 9, 21): "ROMPER", the cracking frames for 60 ms, then the
//              broken frames until 500 ms later.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "actors/Enemigo.h"

class IJuego;
class TJugador;
class TVRXEvento;

// What the kinds share: their constants, their fields and the pieces of
// movement several of them use.
class TEnemigoComun : public TEnemigo {
public:
  TEnemigoComun(TSpriteEngine& motor, IJuego& juego, int32_t id, const std::string& variante, int32_t tipo);

  // Kind fields (each kind uses a few).
  double FDireccionX = 0, FDireccionY = 0;  // per ms, or -1/+1 times FVelocidad
  double FAngulo = 0;                        // radians
  std::array<int32_t, 2> FCentro{};          // centre of the circle (12)
  std::array<int32_t, 4> FCaja{};            // bounce box left, right, top, bottom (18)
  int32_t FCima = 0;                         // apex Y of the arc (1, 7)
  int32_t FDesfase = 0;                      // depth ahead of the target (1, 7)
  bool FBajando = false;                     // the arc falls
  int16_t FEstado = 0;                       // step of the kind's sequence
  bool FYaDisparo = false;                   // the one shot is fired (10, 16)
  bool FEnVuelo = false;                     // still falling (22)
  bool FSaltabaObjetivo = false;             // the target jumped in the previous frame (2)
  double FYInicial = 0;                      // Y before the dive (10)
  double FProfundidadPrevia = 0;             // for the approach sound (10, 15)
  bool FVistoPrevio = false;

  // The kind's own spawn values, after the common ones (X, Y, depth, speed,
  // target, parameters). `objetivo` is the event's target, or none.
  virtual void Aparecer(TJugador* objetivo);
  // Kinds 5, 11, 14, 17 and 22 are not spawned by an event without a target.
  static bool NecesitaObjetivo(int tipo);
  // Rows of the kind's picture: AnimCount is the frames of one row.
  static int Filas(int tipo);

  // The aimed velocity at speed `v` from (x, y) to the target's centre: the
  // axis with the larger distance moves at v, the other in proportion.
  // Without a target each axis is a random -1, 0 or +1; both 0 is no motion.
  void Apuntar(double v, double x, double y, TJugador* objetivo);

protected:
  int P2() const { return FParametros[1]; }
  int P3() const { return FParametros[2]; }
  // Arc of kinds 1 and 7 (true when it fell below the road and is dead).
  bool Arco(int dt);
  // Riding: the depth of the target (of the camera when `camara`); false
  // (and marked dead) without a target otherwise.
  bool Montar(bool camara);
  // Tracking: the nearest player becomes the target; `profundidad`: take its
  // depth (the camera's without one).
  TJugador* Rastrear(bool profundidad);
  bool FueraDePantalla(bool conY) const;
  // A shot's frame: riding its target's depth, straight on along the aimed
  // direction, ending once off the screen (kinds 11, 17 and 19).
  void MoverProyectil(double moveCount);
  // The fly-away motion after a fly-away Romper (true when gone).
  bool Alejarse(int dt);
  void RomperVolando();
  void RomperPartiendo();
  // The breaking sequence after RomperPartiendo (rows for kinds 4 and 9).
  void PasoRotura();
  // The runner's dice: FDisparar, or a chance per frame once the period passed.
  bool Dado();
  // The bat's approach sound: just came within 14000 of the camera, or into view.
  void SonidoAcercamiento(const std::string& nombre);
  // A bullet kind (`tipo`) of this enemy's variant centred on (cx, cy),
  // aimed from its centre at `objetivo` at speed `velocidad`, one Z above.
  TEnemigo* Disparo(int tipo, double cx, double cy, double profundidad, double velocidad, TJugador* objetivo);
  // A player's trip towards the side away from (x): right when x < 200, left
  // when x > 400, else right when this enemy's centre is left of the player's.
  void Tropezar(TJugador& jugador) const;
};

// Makes the enemy of kind 1..23 (none for another kind).
TEnemigoComun* NuevoEnemigo(IJuego& juego, int tipo, int32_t id, const std::string& variante);

// ---------------------------------------------------------------------------
// Friends

// Fish: leaps in an arc; a player whose centre comes near it catches it:
// variant C an extra life, D ten fish, the others one fish.
class TEnemigo1 : public TEnemigoComun {
public:
  TEnemigo1(TSpriteEngine& m, IJuego& j, int32_t id, const std::string& v) : TEnemigoComun(m, j, id, v, 1) {}
  void Aparecer(TJugador* objetivo) override;
  void DoMove(double moveCount) override;
};

// Heart: crosses the screen at the target's depth; its colour changes each
// time the target lands (or, under water, presses jump); taken through the
// player's pixels: lilac 1000 points, green 50 s, blue a power run, yellow
// 18 s of immunity.
class TEnemigo2 : public TEnemigoComun {
public:
  TEnemigo2(TSpriteEngine& m, IJuego& j, int32_t id, const std::string& v) : TEnemigoComun(m, j, id, v, 2) {}
  void Aparecer(TJugador* objetivo) override;
  void DoMove(double moveCount) override;
  int Color() const { return AnimCount > 0 ? AnimStart / AnimCount : 0; }

private:
  void CambiarColor(const TJugador& objetivo);
  void Efecto(TJugador& jugador);
};

// Anemone: never hurts; a local player without the anemone item trips on it.
class TEnemigo8 : public TEnemigoComun {
public:
  TEnemigo8(TSpriteEngine& m, IJuego& j, int32_t id, const std::string& v) : TEnemigoComun(m, j, id, v, 8) {}
  void DoMove(double moveCount) override;
};

// Surprise block: shots open it (a hidden one shows itself first); its
// content (p2, 2..7) goes to the first player who reaches it from below.
class TEnemigo23 : public TEnemigoComun {
public:
  TEnemigo23(TSpriteEngine& m, IJuego& j, int32_t id, const std::string& v) : TEnemigoComun(m, j, id, v, 23) {}
  void Aparecer(TJugador* objetivo) override;
  void DoMove(double moveCount) override;
  int16_t Tocar(TJugador* jugador, int x, int y, int profundidad, int16_t potencia) override;
  void Fila(int fila);  // shows picture row 1..9

private:
  void Contenido(TJugador& jugador);
};

// ---------------------------------------------------------------------------
// Bullets (aimed when created; the riding ones keep their target's depth)

// Fading projectile (boss 1's shot): fades in over 800 ms, harmless until
// then, and flies straight on.
class TEnemigo5 : public TEnemigoComun {
public:
  TEnemigo5(TSpriteEngine& m, IJuego& j, int32_t id, const std::string& v);
  void Aparecer(TJugador* objetivo) override;
  void DoMove(double moveCount) override;
};

// Enemy bullet of the runner, the bat and the circling pair; enemy events of
// kinds 11 and 14 both fire it.
class TEnemigo11 : public TEnemigoComun {
public:
  TEnemigo11(TSpriteEngine& m, IJuego& j, int32_t id, const std::string& v) : TEnemigoComun(m, j, id, v, 11) {}
  void Aparecer(TJugador* objetivo) override;
  void DoMove(double moveCount) override;
};

// Ink of the squid: blinds a local player for 10 s unless it is immune,
// dying or holds the ink item. Only a squid squirts it: an enemy event of
// kind 14 fires the enemy bullet.
class TEnemigo14 : public TEnemigoComun {
public:
  TEnemigo14(TSpriteEngine& m, IJuego& j, int32_t id, const std::string& v) : TEnemigoComun(m, j, id, v, 14) {}
  void DoMove(double moveCount) override;
};

// Lightning of the storm cloud (the lightning item lets a player touch it).
class TEnemigo17 : public TEnemigoComun {
public:
  TEnemigo17(TSpriteEngine& m, IJuego& j, int32_t id, const std::string& v) : TEnemigoComun(m, j, id, v, 17) {}
  void Aparecer(TJugador* objetivo) override;
  void DoMove(double moveCount) override;
};

// Bomb: falls from the top of the screen at its target; flies away when shot.
class TEnemigo19 : public TEnemigoComun {
public:
  TEnemigo19(TSpriteEngine& m, IJuego& j, int32_t id, const std::string& v) : TEnemigoComun(m, j, id, v, 19) {}
  void Aparecer(TJugador* objetivo) override;
  void DoMove(double moveCount) override;
  void Romper() override { RomperVolando(); }
};

// Falling block (boss 3's shot): falls until its bottom passes y 440, shows
// its landed row and goes 2500 ms later.
class TEnemigo22 : public TEnemigoComun {
public:
  TEnemigo22(TSpriteEngine& m, IJuego& j, int32_t id, const std::string& v);
  void Aparecer(TJugador* objetivo) override;
  void DoMove(double moveCount) override;
};

// ---------------------------------------------------------------------------
// Ground

// Runner: comes towards the players and shoots bullets at its target.
class TEnemigo3 : public TEnemigoComun {
public:
  TEnemigo3(TSpriteEngine& m, IJuego& j, int32_t id, const std::string& v) : TEnemigoComun(m, j, id, v, 3) {}
  void DoMove(double moveCount) override;
  void Romper() override { RomperVolando(); }
};

// Rock: absorbs shots; only an immune player breaks it; the rock item turns a
// fatal touch into a trip.
class TEnemigo4 : public TEnemigoComun {
public:
  TEnemigo4(TSpriteEngine& m, IJuego& j, int32_t id, const std::string& v) : TEnemigoComun(m, j, id, v, 4) {}
  void DoMove(double moveCount) override;
  void Romper() override { RomperPartiendo(); }
};

// Red hedgehog: runs across at the player's height.
class TEnemigo6 : public TEnemigoComun {
public:
  TEnemigo6(TSpriteEngine& m, IJuego& j, int32_t id, const std::string& v) : TEnemigoComun(m, j, id, v, 6) {}
  void Aparecer(TJugador* objetivo) override;
  void DoMove(double moveCount) override;
  void Romper() override { RomperVolando(); }
};

// Breakable block: absorbs shots; only an immune player breaks it.
class TEnemigo9 : public TEnemigoComun {
public:
  TEnemigo9(TSpriteEngine& m, IJuego& j, int32_t id, const std::string& v) : TEnemigoComun(m, j, id, v, 9) {}
  void DoMove(double moveCount) override;
  void Romper() override { RomperPartiendo(); }
};

// Invisible block: comes towards the players, drawn almost transparent
// unless the focus player holds the invisibles item.
class TEnemigo15 : public TEnemigoComun {
public:
  TEnemigo15(TSpriteEngine& m, IJuego& j, int32_t id, const std::string& v) : TEnemigoComun(m, j, id, v, 15) {}
  void Aparecer(TJugador* objetivo) override;
  void DoMove(double moveCount) override;
  void Romper() override;
};

// Bouncing red hedgehog: comes towards the players bouncing in a box p2 x p3.
class TEnemigo18 : public TEnemigoComun {
public:
  TEnemigo18(TSpriteEngine& m, IJuego& j, int32_t id, const std::string& v) : TEnemigoComun(m, j, id, v, 18) {}
  void Aparecer(TJugador* objetivo) override;
  void DoMove(double moveCount) override;
  void Romper() override { RomperVolando(); }
};

// Barrier: rises over the last blocks before the camera; absorbs shots; the
// barrier item turns a fatal touch into a trip.
class TEnemigo21 : public TEnemigoComun {
public:
  TEnemigo21(TSpriteEngine& m, IJuego& j, int32_t id, const std::string& v) : TEnemigoComun(m, j, id, v, 21) {}
  void DoMove(double moveCount) override;
  void Romper() override { RomperPartiendo(); }
};

// ---------------------------------------------------------------------------
// Flyers

// Fireball: leaps in an arc towards its target's side.
class TEnemigo7 : public TEnemigoComun {
public:
  TEnemigo7(TSpriteEngine& m, IJuego& j, int32_t id, const std::string& v) : TEnemigoComun(m, j, id, v, 7) {}
  void Aparecer(TJugador* objetivo) override;
  void DoMove(double moveCount) override;
  void Romper() override { RomperVolando(); }
};

// Bat: snaps to the grid of 240, flies in and dives to the road as it
// reaches the nearest player, firing once on the way.
class TEnemigo10 : public TEnemigoComun {
public:
  TEnemigo10(TSpriteEngine& m, IJuego& j, int32_t id, const std::string& v) : TEnemigoComun(m, j, id, v, 10) {}
  void Aparecer(TJugador* objetivo) override;
  void DoMove(double moveCount) override;
  void Romper() override { RomperVolando(); }
};

// Circling pair: two sprites on a circle of radius 60 coming towards the
// players, firing bullets.
class TEnemigo12 : public TEnemigoComun {
public:
  TEnemigo12(TSpriteEngine& m, IJuego& j, int32_t id, const std::string& v) : TEnemigoComun(m, j, id, v, 12) {}
  void DoMove(double moveCount) override;
  void Romper() override { RomperVolando(); }
};

// Squid: rises to y p2, zig-zags across twice, then leaves, squirting ink.
class TEnemigo13 : public TEnemigoComun {
public:
  TEnemigo13(TSpriteEngine& m, IJuego& j, int32_t id, const std::string& v) : TEnemigoComun(m, j, id, v, 13) {}
  void Aparecer(TJugador* objetivo) override;
  void DoMove(double moveCount) override;
  void Romper() override { RomperVolando(); }
};

// Storm cloud: crosses the screen and drops one lightning, pausing after it.
class TEnemigo16 : public TEnemigoComun {
public:
  TEnemigo16(TSpriteEngine& m, IJuego& j, int32_t id, const std::string& v) : TEnemigoComun(m, j, id, v, 16) {}
  void Aparecer(TJugador* objetivo) override;
  void DoMove(double moveCount) override;
  void Romper() override { RomperVolando(); }
};

// Albatross: flies a circle of radius 200 around (340, 160) at its target's
// depth, once and a bit round.
class TEnemigo20 : public TEnemigoComun {
public:
  TEnemigo20(TSpriteEngine& m, IJuego& j, int32_t id, const std::string& v) : TEnemigoComun(m, j, id, v, 20) {}
  void Aparecer(TJugador* objetivo) override;
  void DoMove(double moveCount) override;
  void Romper() override { RomperVolando(); }
};
