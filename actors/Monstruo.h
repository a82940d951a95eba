// The bosses that guard the end of a stage: the walker (TMonstruo1), the
// stomper (TMonstruo2) and the flyer (TMonstruo3). A boss falls when shots on
// its body reach its definition's NHits, or when every one of its cores (the
// weak points placed from its definition) has been stomped four times by
// players landing on it. A fallen boss stays in its last frame; the stage can
// be finished 3000 ms after the first boss of the bosses list fell.
//
// Bosses are the enemies kept in step over the network: the session's server
// (this computer when playing alone) runs their behaviour and sends their
// state every frame; other computers move them by those messages and fire
// when told to.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "actors/Enemigo.h"
#include "engine/VRXMapa.h"
#include "engine/VRXObjetos.h"

class IJuego;
class TJugador;
class TMonstruo;

// A core's sprite: projected at the boss's depth. It and its boss unlink each
// other, whichever the engine frees first.
class TNucleo : public TVRXSpriteEvento {
public:
  using TVRXSpriteEvento::TVRXSpriteEvento;
  ~TNucleo() override;
  TMonstruo* Dueno = nullptr;
};

// The stomper's harmful shock wave: a plain enemy shown during the third
// quarter of its attack.
class TAtacante : public TEnemigo {
public:
  TAtacante(TSpriteEngine& motor, IJuego& juego, const std::string& variante);
  ~TAtacante() override;
  class TMonstruo2* Dueno = nullptr;
};

class TMonstruo : public TEnemigo {
public:
  struct TNucleoJefe {
    bool Existe = false;
    int32_t X = 0, Y = 0;
    std::string Grafico;
    int16_t FramesH = 1, FramesV = 1;
    int16_t Golpes = 0;
    int16_t Necesarios = 4;
    bool Blindado = false;
    TNucleo* Sprite = nullptr;
    bool Roto() const { return Golpes >= Necesarios; }
  };

  TMonstruo(TSpriteEngine& motor, IJuego& juego, int32_t id, const std::string& variante, int32_t tipo);
  ~TMonstruo() override;

  std::array<TNucleoJefe, 6> FNucleos{};          // 1..5 (0 unused)
  std::array<TVRXPosLaser, 11> FLaseres{};        // 1..10, kept from the definition
  TVRXInfoBoss FDefinicion;
  int32_t FDisparoX = 0, FDisparoY = 0;           // shot origin from X, Y
  std::string FSaltoPrevio = "00000000";          // player n jumped in the previous frame
  int16_t FExplosionNucleo = -1;
  int32_t FParteCiclo = 0;

  // Shots count on the body only, inside its hit box.
  int16_t Tocar(TJugador* jugador, int x, int y, int profundidad, int16_t potencia) override;
  int16_t GolpesParte(int parte) const override;
  void AplicarGolpes(int parte, int golpes) override;
  // Falls once: "GRITO", the fall explosion, the message to the others; the
  // kind's death animation follows. Later calls do nothing.
  void Romper() override;

  // Time since the boss fell (negative while it stands).
  int32_t TiempoCaido() const { return FRoto ? FTiempoVida : -1; }
  bool NucleosRotos() const;  // every existing core broken (false without cores)

protected:
  // The step every boss kind runs after its own: stomps, cores, the shared step.
  void PasoJefe(double moveCount);
  // The kind's frame while it stands or falls; returns the target when it
  // may act (alive, a target within 20000).
  TJugador* Preparar();
  virtual void AlCaer() {}
  // A shot of `tipo` centred on (cx, cy) at `profundidad` aimed at `objetivo`;
  // a shot the dice chose is told to the other computers.
  void DispararJefe(int tipo, double cx, double cy, double profundidad, TJugador* objetivo, bool porDado);
  bool DadoJefe(const TJugador& objetivo) const;

private:
  void Pisotones();
  void ColocarNucleos();
  friend class TNucleo;
};

class TMonstruo1 : public TMonstruo {
public:
  TMonstruo1(TSpriteEngine& motor, IJuego& juego, int32_t id, const std::string& variante);
  int16_t FPaso = 1;  // 0..2
  void DoMove(double moveCount) override;
};

class TMonstruo2 : public TMonstruo {
public:
  TMonstruo2(TSpriteEngine& motor, IJuego& juego, int32_t id, const std::string& variante);
  ~TMonstruo2() override;
  int16_t FPaso = 1;            // direction -1 / +1
  bool FAtaque = false;
  double FVelocidadAnimGuardada = 0;
  TAtacante* FAtacante = nullptr;
  int Fila() const { return AnimCount > 0 ? AnimStart / AnimCount + 1 : 1; }
  void DoMove(double moveCount) override;

protected:
  void AlCaer() override;

private:
  void FijarFila(int fila);
  void Atacar(const TJugador& objetivo);
};

class TMonstruo3 : public TMonstruo {
public:
  TMonstruo3(TSpriteEngine& motor, IJuego& juego, int32_t id, const std::string& variante);
  double FVelocidadX = 1.0, FVelocidadY = 1.0;
  void DoMove(double moveCount) override;

protected:
  void AlCaer() override;
};

// Makes boss 1..3 (none for another kind).
TMonstruo* NuevoMonstruo(IJuego& juego, int tipo, int32_t id, const std::string& variante);

// The finish line is open: there is no boss, or the first one fell more than
// 3000 ms ago.
bool FaseTerminable(const std::vector<TMonstruo*>& monstruos);
// Some boss still stands.
bool HayJefesVivos(const std::vector<TMonstruo*>& monstruos);
