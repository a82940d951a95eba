// The flying kinds: fireballs, bats, circling pairs, squids, storm clouds and
// albatrosses; and how every fly-away kind leaves when destroyed.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "actors/Enemigos.h"
#include "tests/EnemigosPrueba.h"

namespace {

using pruebas::TEventoZoo;
using pruebas::Zoo;

// The player of these tests stands at x 318, y 350 (80 x 85): its centre is
// (358, 392.5).

TEST(Voladores, ValoresDeCadaTipo) {
  // Danger, destructibility and shot period each flying kind should get from its definition.
  struct Caso {
    int tipo;
    bool danino, destructible;
    int32_t periodo;
  };
  // Every kind is defined with NHits 1, so "from the definition" means yes.
  const Caso casos[] = {{7, true, true, 0},     {10, true, true, 2000}, {12, true, true, 2000},
                        {13, false, true, 3000}, {16, false, true, 1500}, {20, true, true, 0}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    Zoo zoo;
    zoo.Corredor(1);
    auto* e = zoo.Crear<TEnemigoComun>({.Numero = c.tipo, .Bloque = 10, .Objetivo = 1});
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->FDanino, c.danino);
    // True for every row, since each kind has NHits 1.
    EXPECT_EQ(e->FDestructible, c.destructible);
    // Every flying kind gives 100 points when broken.
    EXPECT_EQ(e->FPuntosRotura, 100);
    EXPECT_TRUE(e->FConSombra);
    EXPECT_EQ(e->FPeriodo, c.periodo);
    EXPECT_EQ(e->FTiempoDisparo, c.periodo);
    // All these kinds are drawn on layer 7.
    EXPECT_EQ(e->Z(), 7);
  }
}

// Shot down, a fly-away kind freezes and leaves upwards, away from the middle
// of the screen; only bombs and albatrosses keep their shared step (and with
// it their clocks) on the way.
TEST(SalirVolando, CadaTipoSeVaHaciaArribaYHaciaFuera) {
  // Ground and flying kinds alike; each is tried from both sides of the screen's middle.
  for (const int tipo : {3, 6, 7, 10, 12, 13, 15, 16, 18, 19, 20}) {
    // 400 is right of the middle x 360 and 300 left of it, so the first step should go right in
    // one case and left in the other.
    for (const double x : {400.0, 300.0}) {
      SCOPED_TRACE(std::to_string(tipo) + " from x " + std::to_string(x));
      Zoo zoo;
      TJugador* p = zoo.Corredor(1, 0);
      // Velocidad 64 is 0.25, and the fly-away moves 4 times that: 1 pixel per ms each way.
      auto* e = zoo.Crear<TEnemigoComun>({.Numero = tipo, .Bloque = 1, .Velocidad = 64, .Objetivo = 1});
      ASSERT_NE(e, nullptr);
      const double puntos = p->FPuntos;
      e->X = x;
      e->Y = 200;
      // A mid-animation position, so the check below shows breaking resets it to 0 and stops
      // looping.
      e->AnimPos = 1.5;
      e->Romper();
      EXPECT_TRUE(e->FRoto);
      EXPECT_FALSE(e->Muerto());
      EXPECT_FALSE(e->AnimLooped);
      EXPECT_EQ(e->AnimPos, 0);
      // Taken after breaking, so the next step shows whose life clock keeps running.
      const int32_t vida = e->FTiempoVida;
      e->DoMove(10);  // 4 x 0.25 pixels per ms
      EXPECT_DOUBLE_EQ(e->X, x + (x > 360 ? 10 : -10));
      // Up 10 pixels from 200 in one 10 ms step.
      EXPECT_DOUBLE_EQ(e->Y, 190);
      EXPECT_EQ(e->FTiempoVida - vida, tipo == 19 || tipo == 20 ? 10 : 0);
      int t = 10;
      while (!e->Muerto() && t < 10000) {
        e->DoMove(10);
        t += 10;
      }
      EXPECT_TRUE(e->Muerto());
      // From y 200 at 1 pixel per ms: y -100 at 300 ms is not yet above, y -110 at 310 ms is.
      EXPECT_EQ(t, 310) << "gone once above y -100";
      // Breaking alone, outside a shot, awards nothing to the player.
      EXPECT_EQ(p->FPuntos, puntos) << "no points of its own";
    }
  }
}

// No fly-away kind takes its shadow with it: the shadow on the road goes the
// moment it is shot down and stays away while it flies off.
TEST(SalirVolando, NingunoSeLlevaSuSombra) {
  // Each kind that has a shadow while flying.
  for (const int tipo : {6, 7, 10, 12, 13, 15, 16, 18, 20}) {
    SCOPED_TRACE(tipo);
    Zoo zoo;
    zoo.Corredor(1, 0);
    auto* e = zoo.Crear<TEnemigoComun>({.Numero = tipo, .X = 300, .Y = 200, .Bloque = 4, .Velocidad = 64,
                                        .Objetivo = 1});
    ASSERT_NE(e, nullptr);
    // Depth 4096 matches Bloque 4 at 1024 per block.
    e->Profundidad = 4096;
    zoo.Dibujar();
    // Calls the base class step directly, bypassing the kind's own move, to give it a shadow
    // placed on the road before breaking it.
    e->TEnemigo::DoMove(16);
    ASSERT_NE(e->FSombra, nullptr);
    ASSERT_TRUE(e->FSombra->Visible) << "a shadow to lose";
    e->Romper();
    EXPECT_FALSE(e->FSombra->Visible);
    // Up to 5 frames, stopping early if it dies, since a dead enemy's shadow is not checked.
    for (int i = 0; i < 5 && !e->Muerto(); ++i) {
      zoo.Dibujar();
      e->DoMove(16);
      EXPECT_FALSE(e->FSombra->Visible) << "frame " << i;
    }
  }
}

// ---------------------------------------------------------------------------
// Bat

TEST(Murcielago, SeColocaEnLaRejillaDe240) {
  // Target X, whether there is a target, and the X the bat should take.
  struct Caso {
    double xObjetivo;
    int objetivo;
    double x;
  };
  // With a target the X snaps to a multiple of 240 from 240 to 720, taken from the target's X;
  // without one the event's X 55 stays.
  const Caso casos[] = {{318, 1, 240}, {100, 1, 240}, {600, 1, 480}, {700, 1, 720}, {318, 0, 55}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.xObjetivo);
    Zoo zoo;
    zoo.Corredor(1)->X = c.xObjetivo;
    auto* e = zoo.Crear<TEnemigo10>({.Numero = 10, .X = 55, .Bloque = 10, .Objetivo = c.objetivo});
    ASSERT_NE(e, nullptr);
    EXPECT_DOUBLE_EQ(e->X, c.x);
  }
}

TEST(Murcielago, LlegaYSeLanzaHastaElCaminoDisparandoUnaVez) {
  struct Caso {
    int frecuencia;
    int balas;
  };
  // With frequency 50 it fires exactly once on its way; with 0 it never fires.
  for (const Caso c : {Caso{50, 1}, Caso{0, 0}}) {
    SCOPED_TRACE(c.frecuencia);
    Zoo zoo;
    zoo.juego.OirSonidos();
    TJugador* p = zoo.Corredor(1, 0, false);  // a remote player: the bat's touch does not stop it
    // Speed 200/256: 62.5 depth units a frame while far, 31.25 in the dive.
    auto* e = zoo.Crear<TEnemigo10>({.Numero = 10, .Y = 100, .Bloque = 20, .Velocidad = 200,
                                     .Frecuencia = c.frecuencia, .Objetivo = 1, .P1 = 128, .P2 = 100});
    ASSERT_NE(e, nullptr);
    int t = 0;
    double disparo = -1;  // the bat's depth when it fired
    while (!e->Muerto() && t < 10000) {
      // Depth and bullet count before the step, to see how far it moved and whether it fired in
      // this step.
      const double antes = e->Profundidad;
      const size_t balas = zoo.Todos<TEnemigo11>().size();
      e->DoMove(10);
      t += 10;
      // At depth 8000 or more it flies straight at height 100; below that it dives.
      if (antes >= 8000) {
        EXPECT_DOUBLE_EQ(antes - e->Profundidad, 62.5) << "8 x speed while far";
        EXPECT_DOUBLE_EQ(e->Y, 100);
      } else if (!e->Muerto()) {
        EXPECT_DOUBLE_EQ(antes - e->Profundidad, 31.25) << "4 x speed in the dive";
        // Y goes linearly from 100 at depth 8000 to 350 at depth 0: at 4000 it is at 225.
        EXPECT_NEAR(e->Y, 350 - e->Profundidad * 250 / 8000, 1e-9);
      }
      if (zoo.Todos<TEnemigo11>().size() > balas) disparo = e->Profundidad;
    }
    ASSERT_TRUE(e->Muerto());
    // It dies only once past the camera, at a depth below 0.
    EXPECT_LT(e->Profundidad, 0);
    // Its sound plays once on coming within 14000, never again on the way.
    EXPECT_EQ(zoo.juego.VecesOido("MURCIELAGO"), 1) << "once, on coming within 14000 of the camera";
    const auto balas = zoo.Todos<TEnemigo11>();
    ASSERT_EQ(static_cast<int>(balas.size()), c.balas);
    if (balas.empty()) continue;
    // The target stands at 0, so the bat fires as soon as its depth drops below 6400, within one
    // dive step of 31.25.
    EXPECT_LT(disparo, 6400) << "fired within p3 x 64 of its target";
    EXPECT_GE(disparo, 6400 - 31.25) << "at the first chance";
    // The bullet is placed at the target's depth, not the bat's.
    EXPECT_DOUBLE_EQ(balas[0]->Profundidad, p->Profundidad);
    EXPECT_DOUBLE_EQ(balas[0]->FVelocidad, 0.5);
  }
}

TEST(Murcielago, SinNadieAQuienIrSeVa) {
  Zoo zoo;
  // No player created, so there is nobody to go for.
  auto* e = zoo.Crear<TEnemigo10>({.Numero = 10, .Bloque = 20});
  ASSERT_NE(e, nullptr);
  // A single step is enough to end it.
  e->DoMove(16);
  EXPECT_TRUE(e->Muerto());
}

// ---------------------------------------------------------------------------
// Fireball

TEST(BolaDeFuego, SaltaHaciaElLadoDeSuObjetivo) {
  struct Caso {
    int x;          // 56 wide: centre x + 28
    // Each row sets the event X and target, with the sideways direction and the FDesfase it should
    // get.
    int objetivo;
    double direccion;
    int32_t desfase;
  };
  // p3 96 limits the sideways distance.
  const Caso casos[] = {{100, 1, 96.0 / 128, 10240}, {340, 1, -10.0 / 128, 10240}, {600, 1, -96.0 / 128, 10240},
                        {100, 0, 0, 10240 - 5120}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.x);
    Zoo zoo;
    zoo.juego.OirSonidos();
    zoo.Corredor(1, 0);
    auto* e = zoo.Crear<TEnemigo7>({.Numero = 7, .X = c.x, .Y = 360, .Bloque = 10, .Objetivo = c.objetivo,
                                    .P1 = 110, .P2 = 96});
    ASSERT_NE(e, nullptr);
    EXPECT_DOUBLE_EQ(e->FDireccionX, c.direccion);
    // 10240 with a target, 5120 less without one.
    EXPECT_EQ(e->FDesfase, c.desfase);
    // Here 250, the event's Y 360 less P1 110.
    EXPECT_EQ(e->FCima, 250);
    // Its sound plays once, on creation.
    EXPECT_EQ(zoo.juego.VecesOido("ENEMIGOFUEGO"), 1);
  }
}

// ---------------------------------------------------------------------------
// Circling pair

TEST(Pareja, DosQueGiranEnUnCirculoDe60) {
  Zoo zoo;
  zoo.Corredor(1, 0);
  // One event creates both members of the pair.
  ASSERT_NE(zoo.Crear<TEnemigo12>({.Numero = 12, .X = 300, .Y = 150, .Bloque = 20, .Velocidad = 256}), nullptr);
  const auto par = zoo.Todos<TEnemigo12>();
  ASSERT_EQ(par.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    TEnemigo12* e = par[i];
    // The two start 4 radians apart on the same circle.
    const double angulo = i == 0 ? 0 : 4;
    EXPECT_DOUBLE_EQ(e->FAngulo, angulo);
    EXPECT_EQ(e->FCentro, (std::array<int32_t, 2>{300, 150}));
    e->DoMove(16);
    // A quarter radian per 16 ms frame at Velocidad 256.
    EXPECT_DOUBLE_EQ(e->FAngulo, angulo + 0.25);
    // Radius 60 around the event's point (300, 150).
    EXPECT_DOUBLE_EQ(e->X, std::cos(angulo + 0.25) * 60 + 300);
    EXPECT_DOUBLE_EQ(e->Y, std::sin(angulo + 0.25) * 60 + 150);
    // Bloque 20 puts it at 20480, and a 16 ms frame takes 128 off it.
    EXPECT_DOUBLE_EQ(e->Profundidad, 20480 - 128);
  }
}

TEST(Pareja, DisparaDesdeSuEsquinaASuPropiaProfundidad) {
  struct Caso {
    const char* nombre;
    int bloque;
    bool disparar;
    size_t balas;
  };
  // Bloque 3 is depth 3072 and Bloque 4 is 4096; at 4000 or more it only fires when forced.
  const Caso casos[] = {{"cerca y pedido", 3, true, 1}, {"cerca, por los dados", 3, false, 1},
                        {"a 4000 o mas no tira los dados", 4, false, 0}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Zoo zoo;
    TJugador* p = zoo.Corredor(1, 0);
    // Velocidad 0 holds its depth; Frecuencia 100 gives the roll a chance to fire.
    auto* e = zoo.Crear<TEnemigo12>({.Numero = 12, .X = 300, .Y = 150, .Bloque = c.bloque, .Velocidad = 0,
                                     .Frecuencia = 100, .P1 = 256});
    ASSERT_NE(e, nullptr);
    // The other member is killed and collected so that any bullet found comes from this one.
    for (TEnemigo12* otro : zoo.Todos<TEnemigo12>())
      if (otro != e) otro->Dead();
    zoo.Recoger();
    e->FDisparar = c.disparar;
    zoo.Dibujar();
    // Up to 30 frames, stopping at the first bullet.
    for (int i = 0; i < 30 && zoo.Todos<TEnemigo11>().empty(); ++i) e->DoMove(16);
    const auto balas = zoo.Todos<TEnemigo11>();
    ASSERT_EQ(balas.size(), c.balas);
    if (balas.empty()) continue;
    EXPECT_DOUBLE_EQ(balas[0]->Profundidad, c.bloque * 1024.0) << "at the pair's own depth";
    EXPECT_EQ(balas[0]->Objetivo(), p);
    // The bullet's centre is the pair's 3D position less the world offset, in screen terms.
    EXPECT_DOUBLE_EQ(balas[0]->CentroX(), e->X3D - zoo.juego.MotorJuego.WorldX);
    EXPECT_DOUBLE_EQ(balas[0]->CentroY(), e->Y3D - zoo.juego.MotorJuego.WorldY);
  }
}

// ---------------------------------------------------------------------------
// Squid

TEST(Calamar, SubeZigzagueaDosVecesYSeVa) {
  Zoo zoo;
  zoo.juego.OirSonidos();
  zoo.Corredor(1, 3000);
  // Velocidad 256 and P1 200; no Frecuencia, so it cannot drop ink.
  auto* e = zoo.Crear<TEnemigo13>({.Numero = 13, .X = 600, .Y = 400, .Bloque = 10, .Velocidad = 256, .P1 = 200});
  ASSERT_NE(e, nullptr);
  // Its sound plays once, on creation.
  EXPECT_EQ(zoo.juego.VecesOido("CALAMAR"), 1);
  // Records each state it passes through, in order, starting with the first.
  std::vector<int> estados{e->FEstado};
  int t = 0;
  while (!e->Muerto() && t < 20000) {
    e->DoMove(10);
    t += 10;
    if (e->FEstado != estados.back()) estados.push_back(e->FEstado);
    // Stopped before the checks so that a dead squid is not measured.
    if (e->Muerto()) break;
    EXPECT_DOUBLE_EQ(e->Profundidad, 3000) << "at its player's depth";
    if (e->FEstado == 0) continue;
    // Once out of state 0 it keeps within 195 to 225.
    EXPECT_GE(e->Y, 195);
    EXPECT_LE(e->Y, 225);
  }
  EXPECT_TRUE(e->Muerto());
  // It rises in state 0, goes straight to 2, then 3 and 4; state 1 is never seen.
  EXPECT_EQ(estados, (std::vector<int>{0, 2, 3, 4}));
  EXPECT_TRUE(zoo.Todos<TEnemigo14>().empty()) << "no shot frequency, no ink";
}

TEST(Calamar, SueltaTintaSoloEntreXDe40Y680) {
  struct Caso {
    double x;
    bool tinta;
  };
  // Ink only for 40 < x < 680: the bounds 40 and 680 give none, 41 and 300 give one.
  for (const Caso c : {Caso{300, true}, Caso{40, false}, Caso{680, false}, Caso{41, true}}) {
    SCOPED_TRACE(c.x);
    Zoo zoo;
    TJugador* p = zoo.Corredor(1, 3000);
    auto* e = zoo.Crear<TEnemigo13>({.Numero = 13, .X = 300, .Y = 200, .Bloque = 10, .Velocidad = 0,
                                     .Frecuencia = 100, .P1 = 200, .P2 = 128});
    ASSERT_NE(e, nullptr);
    e->X = c.x;
    // A forced shot, so only the X decides whether ink comes out.
    e->FDisparar = true;
    e->DoMove(16);
    const auto tinta = zoo.Todos<TEnemigo14>();
    ASSERT_EQ(tinta.size(), c.tinta ? 1u : 0u);
    if (tinta.empty()) continue;
    EXPECT_DOUBLE_EQ(tinta[0]->FVelocidad, 0.5);
    EXPECT_EQ(tinta[0]->Objetivo(), p);
    EXPECT_DOUBLE_EQ(tinta[0]->Profundidad, 3000);
  }
}

// ---------------------------------------------------------------------------
// Storm cloud

TEST(Nube, CruzaSueltaUnRayoYSeParaUnMomento) {
  Zoo zoo;
  TJugador* p = zoo.Corredor(1, 2000);
  // 120 wide: centre 460, so it comes from the right.
  auto* e = zoo.Crear<TEnemigo16>({.Numero = 16, .X = 400, .Y = 60, .Bloque = 10, .Velocidad = 256,
                                   .Frecuencia = 100, .P1 = 384});
  ASSERT_NE(e, nullptr);
  // Its centre 460 is right of the middle, so it starts outside the right edge at 733, moving
  // left.
  EXPECT_DOUBLE_EQ(e->X, 733);
  EXPECT_DOUBLE_EQ(e->FDireccionX, -1);
  e->DoMove(10);
  EXPECT_DOUBLE_EQ(e->X, 733) << "it waits its period first";
  // From here a shot is forced, but only comes out once it is far enough in.
  e->FDisparar = true;
  int t = 10;
  while (zoo.Todos<TEnemigo17>().empty() && t < 2000) {
    e->DoMove(10);
    t += 10;
  }
  const auto rayos = zoo.Todos<TEnemigo17>();
  ASSERT_EQ(rayos.size(), 1u);
  // Stepping 10 pixels from 733 it passes 723, 713, 703, 693, 683; 673 is the first below 680.
  EXPECT_DOUBLE_EQ(e->X, 673) << "the first place inside 40 < x < 680";
  // A bolt moves at 1.5.
  EXPECT_DOUBLE_EQ(rayos[0]->FVelocidad, 1.5);
  EXPECT_EQ(rayos[0]->Objetivo(), p);
  // Dropped straight down from the cloud's centre.
  EXPECT_DOUBLE_EQ(rayos[0]->CentroX(), e->CentroX());
  // It stands for its period, then goes on without another flash.
  for (int i = 0; i < 150; ++i) e->DoMove(10);
  EXPECT_DOUBLE_EQ(e->X, 673);
  // A second forced shot while it crosses the rest of the way must not bring another bolt.
  e->FDisparar = true;
  while (!e->Muerto() && t < 20000) {
    e->DoMove(10);
    t += 10;
  }
  EXPECT_TRUE(e->Muerto());
  EXPECT_EQ(zoo.Todos<TEnemigo17>().size(), 1u);
}

// ---------------------------------------------------------------------------
// Albatross

TEST(Albatros, DaUnaVueltaYAlgoMasAlrededorDe340x160) {
  Zoo zoo;
  zoo.juego.OirSonidos();
  TJugador* p = zoo.Corredor(1, 2000);
  auto* e = zoo.Crear<TEnemigo20>({.Numero = 20, .Bloque = 10, .Velocidad = 256, .Objetivo = 1});
  ASSERT_NE(e, nullptr);
  // Its sound plays once, on creation.
  EXPECT_EQ(zoo.juego.VecesOido("ALBATROS"), 1);
  int vueltas = 0;
  while (!e->Muerto() && vueltas < 1000) {
    e->DoMove(16);
    ++vueltas;
    if (e->Muerto()) break;
    // Radius 200 around (340, 160), at whatever angle it has reached.
    EXPECT_DOUBLE_EQ(e->X, std::cos(e->FAngulo) * 200 + 340);
    EXPECT_DOUBLE_EQ(e->Y, std::sin(e->FAngulo) * 200 + 160);
    // It keeps the player's depth throughout.
    EXPECT_DOUBLE_EQ(e->Profundidad, p->Profundidad);
  }
  // A sweep of 8 radians at 1/16 a frame takes 128 frames; the 129th is the first to pass it.
  EXPECT_EQ(vueltas, 129) << "1/16 radian a frame until the angle passes -8";
}

}  // namespace
