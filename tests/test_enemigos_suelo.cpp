// The ground kinds: runners, rocks, red hedgehogs, breakable blocks,
// invisible blocks, bouncing red hedgehogs and barriers.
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

TEST(Suelo, ValoresDeCadaTipo) {
  // One row per ground kind: the flags, break points and shot period its definition should give,
  // and whether a shot is swallowed or breaks it.
  struct Caso {
    int tipo;
    bool danino;
    bool absorbe;       // a shot is swallowed without damage (not destructible)
    int16_t puntos;
    bool sombra;
    // Expected for both FPeriodo and FTiempoDisparo, so a kind's shot clock starts full at its
    // period; 0 for the kinds that never shoot.
    int32_t periodo;
    int cuadros;        // AnimCount with the zoo's pictures
  };
  const Caso casos[] = {
      {3, true, false, 100, false, 500, 4},   {4, true, true, 300, false, 0, 2},
      {6, true, false, 100, true, 0, 4},      {9, true, true, 300, false, 0, 2},
      {15, true, false, 100, true, 2000, 2},  {18, true, false, 100, true, 2000, 4},
      {21, true, true, 300, false, 0, 8},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    // A fresh zoo per kind, so no enemy, player or sound count carries over from the previous row.
    Zoo zoo;
    TJugador* p = zoo.Corredor(1, 10240);
    auto* e = zoo.Crear<TEnemigoComun>({.Numero = c.tipo, .Bloque = 10, .Objetivo = 1});
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->FDanino, c.danino);
    EXPECT_EQ(e->FPuntosRotura, c.puntos);
    EXPECT_EQ(e->FConSombra, c.sombra);
    EXPECT_EQ(e->FPeriodo, c.periodo);
    EXPECT_EQ(e->FTiempoDisparo, c.periodo);
    EXPECT_EQ(e->AnimCount, c.cuadros);
    EXPECT_EQ(e->Z(), 7);
    // Every kind is defined with NHits 1: a shot destroys what it does not bounce off.
    e->Profundidad = 10240;
    zoo.Dibujar();
    // Touched at its own rounded screen centre, so the hit cannot miss on position; a return of 1
    // means the touch counted.
    EXPECT_EQ(e->Tocar(p, Redondear(e->CentroPantallaX()), Redondear(e->CentroPantallaY()), 10240, 1), 1);
    // Kinds 4, 9 and 21 take no damage and stay whole; every other kind takes the one hit it has
    // and breaks.
    EXPECT_EQ(e->FDanyo, c.absorbe ? 0 : 1);
    EXPECT_EQ(e->FRoto, !c.absorbe);
  }
}

// ---------------------------------------------------------------------------
// Runner

TEST(Corredor, AvanzaHaciaLosJugadoresYSeVaPorDetras) {
  Zoo zoo;
  zoo.Corredor(1, 0);
  // Velocidad 64 is 64/256 = 0.25, times 8 gives 2 depth units per ms.
  auto* e = zoo.Crear<TEnemigo3>({.Numero = 3, .Bloque = 1, .Velocidad = 64, .Objetivo = 1});
  ASSERT_NE(e, nullptr);
  for (int i = 0; i < 32; ++i) e->DoMove(16);  // 8 x 0.25 depth per ms
  // 32 steps of 16 ms at 2 per ms cover 1024, exactly the depth of Bloque 1, so it stands level
  // with the player at 0 but is not yet gone.
  EXPECT_DOUBLE_EQ(e->Profundidad, 0);
  EXPECT_FALSE(e->Muerto());
  // One more step takes it past depth 0, behind the player, and that ends it.
  e->DoMove(16);
  EXPECT_TRUE(e->Muerto());
}

TEST(Corredor, DisparaASuObjetivoCuandoLoTieneDetrasYAlAlcance) {
  // Each row sets the target's depth, the shot frequency and a forced shot, with the range of
  // bullets expected in 60 frames.
  struct Caso {
    const char* nombre;
    int objetivo;            // 0 none
    double profundidadObjetivo;
    int frecuencia;
    bool disparar;           // FDisparar set
    int minimo, maximo;      // shots in 60 frames
  };
  // The runner stands at depth 10240; p3 100 gives a range of 6400.
  const Caso casos[] = {
      {"detras y al alcance", 1, 5000, 100, false, 1, 2},
      {"demasiado lejos", 1, 3000, 100, false, 0, 0},
      {"el objetivo va delante", 1, 12000, 100, false, 0, 0},
      {"sin objetivo", 0, 5000, 100, false, 0, 0},
      {"frecuencia 0 no dispara", 1, 5000, 0, false, 0, 0},
      {"un disparo pedido sale aunque este lejos, solo uno", 1, 3000, 100, true, 1, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Zoo zoo;
    // Sound counting on, so each bullet can be matched with one DISPAROENEMIGO.
    zoo.juego.OirSonidos();
    TJugador* p = zoo.Corredor(1, c.profundidadObjetivo);
    // Velocidad 0 keeps the runner at 10240, so the distances stay fixed: a target at 5000 is 5240
    // behind it (in range), one at 3000 is 7240 (out of range), one at 12000 is ahead.
    auto* e = zoo.Crear<TEnemigo3>({.Numero = 3, .X = 300, .Y = 346, .Bloque = 10, .Velocidad = 0,
                                    .Frecuencia = c.frecuencia, .Objetivo = c.objetivo, .P1 = 128, .P2 = 100});
    ASSERT_NE(e, nullptr);
    // A forced shot ignores range and frequency, but only one comes out.
    e->FDisparar = c.disparar;
    zoo.Dibujar();
    // 60 frames of 16 ms, 960 ms in all, long enough for at most two shots at this frequency.
    for (int i = 0; i < 60; ++i) e->DoMove(16);
    const auto balas = zoo.Todos<TEnemigo11>();
    EXPECT_GE(static_cast<int>(balas.size()), c.minimo);
    EXPECT_LE(static_cast<int>(balas.size()), c.maximo);
    EXPECT_EQ(zoo.juego.VecesOido("DISPAROENEMIGO"), static_cast<int>(balas.size()));
    // Whether or not it fired, the forced-shot flag ends cleared.
    EXPECT_FALSE(e->FDisparar);
    if (balas.empty()) continue;
    const TEnemigo11* b = balas.front();
    EXPECT_DOUBLE_EQ(b->Profundidad, c.profundidadObjetivo) << "at its target's depth";
    EXPECT_EQ(b->Objetivo(), p);
    // Every bullet leaves at speed 0.5.
    EXPECT_DOUBLE_EQ(b->FVelocidad, 0.5);
    // Drawn one layer above the runner that fired it.
    EXPECT_EQ(b->Z(), e->Z() + 1);
    // Aimed from its centre (the runner's projected centre) at the target's.
    const double dx = p->CentroX() - b->CentroX(), dy = p->CentroY() - b->CentroY();
    // The larger of the two distances scales the direction so its bigger component is the speed
    // 0.5; dx 100, dy -50 gives (0.5, -0.25).
    const double mayor = std::max(std::abs(dx), std::abs(dy));
    EXPECT_NEAR(b->FDireccionX, 0.5 * dx / mayor, 1e-9);
    EXPECT_NEAR(b->FDireccionY, 0.5 * dy / mayor, 1e-9);
  }
}

// ---------------------------------------------------------------------------
// Rock, breakable block, barrier

TEST(Rotura, RocaBloqueYBarreraSePartenYSeVan) {
  // Animation values expected for each breakable kind through cracking and once broken.
  struct Caso {
    int tipo;
    int inicioRotura;  // AnimStart while cracking
    int cuadrosRotura; // AnimCount while breaking
    int inicioRoto;    // AnimStart once broken
  };
  // Zoo pictures: rock and block 2 frames a row, 3 rows; barrier 2 frames a
  // fifth (8 rising frames), the last fifth breaking.
  const Caso casos[] = {{4, 2, 2, 4}, {9, 2, 2, 4}, {21, 8, 2, 8}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    Zoo zoo;
    zoo.juego.OirSonidos();
    zoo.Corredor(1, 0);
    auto* e = zoo.Crear<TEnemigoComun>({.Numero = c.tipo, .Bloque = 1});
    ASSERT_NE(e, nullptr);
    // Breaking moves it to state 1 (cracking) at once and plays ROMPER, but leaves it alive.
    e->Romper();
    EXPECT_TRUE(e->FRoto);
    EXPECT_FALSE(e->Muerto());
    EXPECT_EQ(e->FEstado, 1);
    EXPECT_EQ(e->AnimStart, c.inicioRotura);
    EXPECT_EQ(e->AnimCount, c.cuadrosRotura);
    EXPECT_EQ(zoo.juego.VecesOido("ROMPER"), 1);
    // t counts elapsed ms; roto is the first time state 2 (broken) was seen, -1 until then.
    int t = 0, roto = -1;
    // The 2000 ms cap ends the loop should the enemy never die.
    while (!e->Muerto() && t < 2000) {
      e->DoMove(10);
      t += 10;
      // Checked only on the first tick in state 2, when the broken animation has just been set.
      if (roto < 0 && e->FEstado == 2) {
        roto = t;
        EXPECT_EQ(e->AnimStart, c.inicioRoto);
        // Rock and block loop their broken frames; the barrier does not loop.
        EXPECT_EQ(e->AnimLooped, c.tipo != 21) << "the barrier holds its last frame";
      }
    }
    // With 10 ms steps, cracking ends at 70 or 80 ms.
    EXPECT_GT(roto, 60);
    EXPECT_LE(roto, 80);
    ASSERT_TRUE(e->Muerto());
    // The broken state lasts just over 500 ms, seen at 510 or 520 ms in 10 ms steps.
    EXPECT_GT(t - roto, 500);
    EXPECT_LE(t - roto, 520);
  }
}

TEST(Barrera, SeLevantaAlAcercarseLaCamara) {
  // How many blocks the camera still is from the barrier, and the rising frame it should show.
  struct Caso {
    double bloquesHastaLaCamara;
    double cuadro;
  };
  // 8 rising frames: it rises over the last 8 blocks; at the camera it shows
  // the last one.
  const Caso casos[] = {{3, 5}, {10, 0}, {8, 0}, {1.5, 6.5}, {0, 7}, {-1, 7}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.bloquesHastaLaCamara);
    Zoo zoo;
    // Own animation stopped so that AnimPos moves only with the camera's distance.
    for (auto& d : zoo.juego.Mapa->InfoEnemigos[21]) {
      d.Animado = false;
      d.AnimSpeed = 0;
    }
    // 1024 per block: with the barrier at Bloque 10 (10240), the player stands the wanted number
    // of blocks short of it.
    zoo.Corredor(1, 10240 - c.bloquesHastaLaCamara * 1024);
    auto* e = zoo.Crear<TEnemigo21>({.Numero = 21, .Bloque = 10});
    ASSERT_NE(e, nullptr);
    e->DoMove(16);
    EXPECT_DOUBLE_EQ(e->AnimPos, c.cuadro);
  }
}

// ---------------------------------------------------------------------------
// Red hedgehogs

TEST(Erizo, CruzaDesdeUnLadoALaAlturaDelJugador) {
  struct Caso {
    // Each row sets the event X and target, with the side it should come from, its start X and its
    // Y.
    int x;            // event X; the hedgehog is 64 wide
    int objetivo;
    double direccion, xInicial, y;
  };
  // With a target it enters from the side away from the target's centre 358: X 500 (centre 532)
  // from the right at 733, X 100 from the left at -14, at y 392.5 - 28. Without one the split
  // falls between centre 360 and 361, and y is 330.
  const Caso casos[] = {
      {500, 1, -1, 733, 392.5 - 28}, {100, 1, 1, -14, 392.5 - 28}, {328, 0, 1, -14, 330}, {329, 0, -1, 733, 330}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.x);
    Zoo zoo;
    TJugador* p = zoo.Corredor(1, 2000);
    auto* e = zoo.Crear<TEnemigo6>({.Numero = 6, .X = c.x, .Y = 100, .Bloque = 10, .Velocidad = 128,
                                    .Objetivo = c.objetivo});
    ASSERT_NE(e, nullptr);
    EXPECT_DOUBLE_EQ(e->FDireccionX, c.direccion);
    EXPECT_DOUBLE_EQ(e->X, c.xInicial);
    EXPECT_DOUBLE_EQ(e->Y, c.y);
    // Moving the player after creation shows the depth is followed on every step, not set once.
    p->Profundidad = 2500;  // it follows the nearest player's depth
    e->DoMove(16);
    EXPECT_DOUBLE_EQ(e->Profundidad, 2500);
    // Velocidad 128 is 0.5 pixel per ms; 16 ms moves it 8 pixels in its direction.
    EXPECT_DOUBLE_EQ(e->X, c.xInicial + c.direccion * 8);
  }
}

TEST(Erizo, SeAcabaAlSalirPorElOtroLado) {
  Zoo zoo;
  zoo.Corredor(1, 2000);
  // Velocidad 256 is 1 pixel per ms, from x -14 moving right.
  auto* e = zoo.Crear<TEnemigo6>({.Numero = 6, .X = 100, .Bloque = 10, .Velocidad = 256, .Objetivo = 1});
  ASSERT_NE(e, nullptr);
  int t = 0;
  while (!e->Muerto() && t < 5000) {
    e->DoMove(10);
    t += 10;
  }
  EXPECT_TRUE(e->Muerto());
  EXPECT_GT(e->X, 800);
  // At 810 ms it is at 796 and still alive; at 820 ms it is at 806, past 800, and gone.
  EXPECT_EQ(t, 820) << "from x -14 at 1 pixel per ms";
}

TEST(ErizoQueRebota, SeQuedaEnSuCaja) {
  Zoo zoo;
  zoo.Corredor(1, 0);
  // A box of 100 x 40 around (300, 200): x 250..350, y 180..220.
  auto* e = zoo.Crear<TEnemigo18>({.Numero = 18, .X = 300, .Y = 200, .Bloque = 100, .Velocidad = 256,
                                   .P1 = 100, .P2 = 40});
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->FCaja, (std::array<int32_t, 4>{250, 350, 180, 220}));
  bool izquierda = false, arriba = false;
  for (int i = 0; i < 200; ++i) {
    e->DoMove(10);
    // The 10 pixel margin allows for one 10 ms step at 1 pixel per ms going past an edge before it
    // turns back.
    EXPECT_GE(e->X, 240);
    EXPECT_LE(e->X, 360);
    EXPECT_GE(e->Y, 170);
    EXPECT_LE(e->Y, 230);
    izquierda = izquierda || e->FDireccionX < 0;
    arriba = arriba || e->FDireccionY < 0;
  }
  EXPECT_TRUE(izquierda && arriba) << "it bounced both ways";
  // Starts at Bloque 100, depth 102400, and drops 80 every 10 ms step: 200 steps take off 16000.
  EXPECT_DOUBLE_EQ(e->Profundidad, 102400 - 200 * 80) << "coming down the road all the while";
}

// ---------------------------------------------------------------------------
// Invisible block

TEST(BloqueInvisible, SeColocaEnLaRejillaDe180) {
  struct Caso {
    // Target X, whether there is a target, and the X the block should take.
    double xObjetivo;
    int objetivo;
    double x;
  };
  // With a target the block's X becomes a multiple of 180 between 180 and 720, taken from the
  // target's X; without one the event's X 77 stays.
  const Caso casos[] = {{318, 1, 360}, {100, 1, 180}, {450, 1, 360}, {630, 1, 720}, {810, 1, 720}, {318, 0, 77}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.xObjetivo);
    Zoo zoo;
    zoo.Corredor(1)->X = c.xObjetivo;
    auto* e = zoo.Crear<TEnemigo15>({.Numero = 15, .X = 77, .Bloque = 10, .Objetivo = c.objetivo});
    ASSERT_NE(e, nullptr);
    EXPECT_DOUBLE_EQ(e->X, c.x);
  }
}

TEST(BloqueInvisible, SoloSeVeConElObjetoDeInvisibles) {
  struct Caso {
    // With no item the block is almost invisible (alpha 1); with the item it is fully shown.
    int16_t invisibles;  // the focus player's item 14
    int alpha;
  };
  for (const Caso c : {Caso{0, 1}, Caso{2, 255}}) {
    SCOPED_TRACE(c.invisibles);
    Zoo zoo;
    // FObjetos holds counts per item; only the focus player's count is set here.
    zoo.Corredor(1, 0)->FObjetos[objeto::Invisibles] = c.invisibles;
    auto* e = zoo.Crear<TEnemigo15>({.Numero = 15, .Bloque = 10, .Velocidad = 0});
    ASSERT_NE(e, nullptr);
    e->DoMove(16);
    EXPECT_EQ(e->Alpha, c.alpha);
    // Shot down it shows itself and flies off without its shadow.
    e->Romper();
    EXPECT_EQ(e->Alpha, 255);
    ASSERT_NE(e->FSombra, nullptr);
    EXPECT_FALSE(e->FSombra->Visible);
    // A step after breaking keeps it fully shown, whatever the item count.
    e->DoMove(16);
    EXPECT_EQ(e->Alpha, 255);
  }
}

}  // namespace
