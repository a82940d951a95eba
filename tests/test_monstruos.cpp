// The bosses: shot down by their body's hits or stomped to pieces by their
// cores, the finish line they hold, and each boss's own way of moving and
// attacking.
#include <gtest/gtest.h>

#include "actors/Efectos.h"
#include "actors/Monstruo.h"
#include "engine/Codificacion.h"
#include "tests/EnemigosPrueba.h"

namespace {

namespace cod = codificacion;
using pruebas::TEventoZoo;
using pruebas::Zoo;

// A boss event at the end of a stage of 100 blocks.
TEventoZoo Jefe(int tipo, int x = 200, int y = 150) {
  // Every test boss sits at block 100, the end of the 100-block stage, with Id 500 and player 1 as
  // its target; the X and Y defaults (200, 150) are the base of the hit coordinates used below.
  return {.Numero = tipo, .Clase = "M", .X = x, .Y = y, .Bloque = 100, .Velocidad = 0, .Id = 500, .Objetivo = 1};
}

// ---------------------------------------------------------------------------
// Two ways down

TEST(Jefes, SeDerribaADisparosEnElCuerpo) {
  struct Caso {
    int tipo;
  };
  // All three kinds go through the base TMonstruo, so the same body-shot rule is checked for each.
  for (const Caso c : {Caso{1}, Caso{2}, Caso{3}}) {
    SCOPED_TRACE(c.tipo);
    Zoo zoo(100);
    zoo.juego.OirSonidos();
    TJugador* tirador = zoo.Corredor(1, 100 * 1024);
    auto* m = zoo.Crear<TMonstruo>(Jefe(c.tipo));
    ASSERT_NE(m, nullptr);
    // The box is relative to the boss at (200, 150): 205 lies 5 in, left of 10, and 231 lies 81
    // down, past 80.
    m->FCajaColision = {10, 100, 20, 80};
    const double antes = tirador->FPuntos;
    // A shot that lands outside the hit box does nothing; inside it counts.
    EXPECT_EQ(m->Tocar(tirador, 200 + 5, 150 + 50, 102400, 1), 0) << "left of the box";
    EXPECT_EQ(m->Tocar(tirador, 200 + 50, 150 + 81, 102400, 1), 0) << "below the box";
    // Nineteen counted shots, each returning 1, leave the boss standing; the twentieth, below,
    // breaks it.
    for (int i = 0; i < 19; ++i) {
      m->FTiempoGolpe = 300;
      ASSERT_EQ(m->Tocar(tirador, 250, 200, 102400, 1), 1);
      EXPECT_FALSE(m->FRoto);
    }
    EXPECT_EQ(zoo.juego.VecesOido("ToqueMonstruo"), 19);
    m->FTiempoGolpe = 300;
    EXPECT_EQ(m->Tocar(tirador, 250, 200, 102400, 1), 1);
    EXPECT_TRUE(m->FRoto);
    EXPECT_FALSE(m->Muerto()) << "a fallen boss stays on the road";
    EXPECT_EQ(zoo.juego.VecesOido("GRITO"), 1);
    EXPECT_EQ(zoo.Todos<TExplosion>().size(), 1u);
    // Breaking the boss gives the shooter 1000 points.
    EXPECT_NEAR(tirador->FPuntos - antes, 1000, 0.01);
    m->FTiempoGolpe = 300;
    EXPECT_EQ(m->Tocar(tirador, 250, 200, 102400, 1), 0) << "nothing more to hit";
    // After three more frames the scream has still sounded once, so the fall is not repeated.
    zoo.Fotogramas(3);
    EXPECT_EQ(zoo.juego.VecesOido("GRITO"), 1) << "it falls once";
    EXPECT_FALSE(m->Muerto());
  }
}

TEST(Jefes, SeDerribaPisandoSusNucleos) {
  Zoo zoo(100);
  zoo.juego.OirSonidos();
  TJugador* p = zoo.Corredor(1, 100 * 1024);
  auto* m = zoo.Crear<TMonstruo2>(Jefe(2));
  ASSERT_NE(m, nullptr);
  m->FPeriodo = 1000000;  // no attack meanwhile
  // Boss 2 has cores 1 and 2 but no core 3.
  ASSERT_TRUE(m->FNucleos[1].Existe && m->FNucleos[2].Existe);
  ASSERT_FALSE(m->FNucleos[3].Existe);
  // A stomp is landing: one frame jumping, then one not, with the player's centre at the given x.
  auto aterrizar = [&](double centro) {
    p->X = centro - p->Width / 2.0;
    p->FSaltando = true;
    m->DoMove(16);
    p->FSaltando = false;
    m->DoMove(16);
  };
  auto frame = [](const TMonstruo::TNucleoJefe& n) { return n.Sprite->FrameActual(); };

  // Core 1 is centred at 160. A landing 50 pixels away does not count, while 49 pixels away
  // (below) does.
  aterrizar(160 + 50);  // 50 pixels from the centre of core 1: too far
  EXPECT_EQ(m->FNucleos[1].Golpes, 0);
  // Standing at centre 160 (X 120 plus half the 80-wide player) without the jump-to-land change
  // counts no stomp.
  p->X = 160 - 40;
  for (int i = 0; i < 5; ++i) m->DoMove(16);  // standing on it does nothing
  EXPECT_EQ(m->FNucleos[1].Golpes, 0);

  // Each stomp moves the core's image one frame on, from frame 1 to frame 4.
  const int esperados[] = {1, 2, 3, 4};  // frames of a 5-frame core after 1..4 stomps
  for (int i = 0; i < 4; ++i) {
    aterrizar(160 + 49);
    EXPECT_EQ(m->FNucleos[1].Golpes, i + 1);
    EXPECT_EQ(frame(m->FNucleos[1]), esperados[i]);
  }
  EXPECT_TRUE(m->FNucleos[1].Roto());
  aterrizar(160);
  EXPECT_EQ(m->FNucleos[1].Golpes, 4) << "a broken core takes no more";
  // The sound is heard for each of the four counted stomps, not for the one on the broken core.
  EXPECT_EQ(zoo.juego.VecesOido("PIVOTE"), 4);
  // Core 2 is centred at 480: three stomps 30 pixels off count, and the fourth, at its centre,
  // breaks it.
  for (int i = 0; i < 3; ++i) aterrizar(480 - 30);
  EXPECT_FALSE(m->FRoto);
  aterrizar(480);
  EXPECT_TRUE(m->FRoto) << "the eighth stomp breaks the last core";
  EXPECT_FALSE(m->Muerto());
}

TEST(Jefes, ElPisotonNecesitaEstarCercaYSerLocal) {
  struct Caso {
    const char* nombre;
    double profundidad;  // of the player, the boss at 102400
    bool local;
    int golpes;
  };
  // The boss is at depth 102400: a player 199 below still stomps, one 200 below does not, and a
  // remote player's stomp is not counted here.
  const Caso casos[] = {{"encima", 102400, true, 1},
                        {"a 199", 102400 - 199, true, 1},
                        {"a 200", 102400 - 200, true, 0},
                        {"un jugador remoto: lo cuenta su ordenador", 102400, false, 0}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Zoo zoo(100);
    TJugador* p = zoo.Corredor(1, c.profundidad, c.local);
    auto* m = zoo.Crear<TMonstruo2>(Jefe(2));
    // Centre 160, right on core 1.
    p->X = 160 - 40;
    p->FSaltando = true;
    m->DoMove(16);
    p->FSaltando = false;
    m->DoMove(16);
    EXPECT_EQ(m->FNucleos[1].Golpes, c.golpes);
  }
}

TEST(Jefes, SinNucleosSoloADisparos) {
  Zoo zoo(100);
  TJugador* p = zoo.Corredor(1, 100 * 1024);
  auto* m = zoo.Crear<TMonstruo1>(Jefe(1));
  ASSERT_NE(m, nullptr);
  // Walker bosses have none of cores 1 to 5, so the alternating jumps below can never break them.
  for (int i = 1; i <= 5; ++i) EXPECT_FALSE(m->FNucleos[static_cast<size_t>(i)].Existe);
  for (int i = 0; i < 20; ++i) {
    p->FSaltando = i % 2 == 0;
    m->DoMove(16);
  }
  EXPECT_FALSE(m->FRoto);
  EXPECT_FALSE(m->NucleosRotos());
}

TEST(Jefes, UnNucleoSinImagenSeDescarta) {
  Zoo zoo(100);
  // Core 3 is marked in the map data, but it has no image, so it is dropped and only two core
  // sprites are made.
  for (TVRXInfoBoss& d : zoo.juego.Mapa->InfoJefes[2]) d.Cores[3].Core = true;  // "BosCo02A3" does not exist
  auto* m = zoo.Crear<TMonstruo2>(Jefe(2));
  EXPECT_TRUE(m->FNucleos[1].Existe);
  EXPECT_FALSE(m->FNucleos[3].Existe);
  EXPECT_EQ(zoo.Todos<TNucleo>().size(), 2u);
  // Dead followed by Recoger takes the cores along with the boss and empties the boss list.
  m->Dead();
  zoo.Recoger();
  EXPECT_TRUE(zoo.Todos<TNucleo>().empty()) << "the cores go with their boss";
  EXPECT_TRUE(zoo.juego.Monstruos.empty());
}

TEST(Jefes, LosDisparosNuncaTocanLosNucleos) {
  Zoo zoo(100);
  auto* m = zoo.Crear<TMonstruo2>(Jefe(2));
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(m->FNucleos[static_cast<size_t>(i)].Blindado);
  TJugador* p = zoo.Corredor(1, 100 * 1024);
  // The box spans X -200..400 from the boss, so it covers core 1's place at 160.
  m->FCajaColision = {-200, 400, 0, 400};
  // A shot at a core's place counts on the body (the box reaches over it).
  EXPECT_EQ(m->Tocar(p, 160, 400, 102400, 1), 1);
  EXPECT_EQ(m->FDanyo, 1);
  EXPECT_EQ(m->FNucleos[1].Golpes, 0);
}

// ---------------------------------------------------------------------------
// The finish line

TEST(Jefes, LaMetaSeAbreTresSegundosDespuesDelPrimero) {
  struct Caso {
    const char* nombre;
    bool primeroRoto;
    int32_t tiempoCaido;
    bool segundoRoto;
    bool abierta;
  };
  // 3000 ms after the first boss fell the line is still shut, and 3001 ms opens it. By these cases
  // only the first boss created decides: a broken second boss keeps the line shut, and a standing
  // one does not hold it.
  const Caso casos[] = {{"el primero en pie", false, 0, true, false},
                        {"caido hace 3000 ms", true, 3000, false, false},
                        {"caido hace 3001 ms", true, 3001, false, true},
                        {"solo cuenta el primero", true, 5000, false, true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Zoo zoo(100);
    // With no boss the stage can end, and no boss is alive.
    EXPECT_TRUE(FaseTerminable(zoo.juego.Monstruos)) << "no boss";
    EXPECT_FALSE(HayJefesVivos(zoo.juego.Monstruos));
    auto* a = zoo.Crear<TMonstruo>(Jefe(1));
    auto* b = zoo.Crear<TMonstruo>(Jefe(3));
    if (c.primeroRoto) a->Romper();
    a->FTiempoVida = c.tiempoCaido;
    if (c.segundoRoto) b->Romper();
    EXPECT_EQ(FaseTerminable(zoo.juego.Monstruos), c.abierta);
    // A broken boss still counts as alive, since it stays in the list.
    EXPECT_TRUE(HayJefesVivos(zoo.juego.Monstruos));
  }
}

TEST(Jefes, ElJugadorEsperaEnLaMetaHastaTresSegundosTrasLaCaida) {
  Zoo zoo(100);
  // The player starts 10 short of the stage end and is held exactly at 100*1024 while the boss
  // stands.
  TJugador* p = zoo.Corredor(1, 100 * 1024 - 10);
  auto* m = zoo.Crear<TMonstruo1>(Jefe(1));
  zoo.Fotogramas(20);
  EXPECT_TRUE(zoo.juego.Llegadas.empty()) << "the boss holds the finish line";
  EXPECT_DOUBLE_EQ(p->Profundidad, 100 * 1024);
  m->Romper();
  int ms = 0;
  // In 20 ms frames, the arrival comes in the first frame past 3000 ms, no later than 3040.
  while (zoo.juego.Llegadas.empty() && ms < 10000) {
    zoo.Fotograma(20);
    ms += 20;
  }
  ASSERT_EQ(zoo.juego.Llegadas.size(), 1u);
  EXPECT_GT(ms, 3000);
  EXPECT_LE(ms, 3040);
}

// ---------------------------------------------------------------------------
// The walker

TEST(Caminante, PasoCadaTanto) {
  struct Caso {
    int velocidad;   // event value (/256)
    int periodo;     // ms between steps
  };
  // An event speed of 0 gives a step every 2500 ms, and 64 gives a step every 1250 ms.
  for (const Caso c : {Caso{0, 2500}, Caso{64, 1250}}) {
    SCOPED_TRACE(c.velocidad);
    Zoo zoo(100);
    TJugador* p = zoo.Corredor(1, 100 * 1024);
    p->X = 40;  // far left of the boss
    TEventoZoo ev = Jefe(1, 400);
    ev.Velocidad = c.velocidad;
    auto* m = zoo.Crear<TMonstruo1>(ev);
    std::vector<int> pasos;
    int t = 0, paso = m->FPaso;
    for (int i = 0; i < 1000; ++i) {
      m->DoMove(10);
      t += 10;
      // A change of FPaso marks a step; the gaps between steps must be within 10 ms of the period.
      if (m->FPaso != paso) {
        pasos.push_back(t);
        paso = m->FPaso;
      }
    }
    ASSERT_GE(pasos.size(), 3u);
    for (size_t i = 1; i < pasos.size(); ++i) EXPECT_NEAR(pasos[i] - pasos[i - 1], c.periodo, 10);
    EXPECT_LT(m->X, 400) << "it walks towards the player";
    EXPECT_GE(m->AnimPos, 3) << "facing the player on its left";
  }
}

TEST(Caminante, FotogramasSegunDondeEstaElObjetivo) {
  struct Caso {
    const char* nombre;
    double xJugador;     // the boss's centre is 340
    double distancia;
    double minimo, maximo;  // AnimPos
  };
  // The boss is at X 200 with its centre at 340. A player far off in depth gives AnimPos exactly
  // 1, and the 0.01 added lets EXPECT_LT pass when the minimum and maximum are equal.
  const Caso casos[] = {{"lejos en profundidad", 300, 3000, 1, 1},
                        {"a la izquierda", 100, 0, 3, 6},
                        {"a la derecha", 560, 0, 6, 9},
                        {"delante", 300, 0, 0, 3}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Zoo zoo(100);
    TJugador* p = zoo.Corredor(1, 100 * 1024 - c.distancia);
    p->X = c.xJugador;
    auto* m = zoo.Crear<TMonstruo1>(Jefe(1, 200));
    m->DoMove(16);
    EXPECT_GE(m->AnimPos, c.minimo);
    EXPECT_LT(m->AnimPos, c.maximo + (c.minimo == c.maximo ? 0.01 : 0));
  }
}

TEST(Caminante, DisparaDesdeElHuecoDeSuFotograma) {
  struct Caso {
    double animPos;
    int desvio;
  };
  // The shot starts at the boss's position plus FDisparoX, moved a further 0, 206 or 50 pixels for
  // frames 1, 4 and 7.
  for (const Caso c : {Caso{1, 0}, Caso{4, 206}, Caso{7, 50}}) {
    SCOPED_TRACE(c.animPos);
    Zoo zoo(100);
    zoo.juego.OirSonidos();
    zoo.Corredor(1, 100 * 1024);
    TEventoZoo ev = Jefe(1, 200);
    ev.P1 = 512;
    auto* m = zoo.Crear<TMonstruo1>(ev);
    m->FDisparoX = 40;
    m->FDisparoY = 66;
    m->FTiempoDisparo = 0;  // no walking this frame
    m->AnimPos = c.animPos;
    m->FDisparar = true;
    m->DoMove(16);
    const auto balas = zoo.Todos<TEnemigo5>();
    ASSERT_EQ(balas.size(), 1u);
    EXPECT_DOUBLE_EQ(balas[0]->CentroX(), 200 + 40 + c.desvio);
    EXPECT_DOUBLE_EQ(balas[0]->CentroY(), 150 + 66);
    EXPECT_DOUBLE_EQ(balas[0]->Profundidad, 102400);
    EXPECT_EQ(balas[0]->Z(), m->Z() + 1);
    // The shot is aimed so that its larger direction component is 2.
    EXPECT_NEAR(std::max(std::fabs(balas[0]->FDireccionX), std::fabs(balas[0]->FDireccionY)), 2, 1e-9);
    // Firing clears FDisparar, so the same order fires only once.
    EXPECT_FALSE(m->FDisparar);
    EXPECT_EQ(zoo.juego.VecesOido("DISPAROMONSTRUO"), 1);
  }
}

TEST(Caminante, UnDisparoDelDadoSeCuentaALosDemas) {
  Zoo zoo(100);
  zoo.juego.Online = true;
  zoo.Corredor(1, 100 * 1024);
  TEventoZoo ev = Jefe(1);
  ev.Frecuencia = 100;  // one chance in 4 per frame
  auto* m = zoo.Crear<TMonstruo1>(ev);
  zoo.juego.Lotes.clear();
  for (int i = 0; i < 300 && zoo.Todos<TEnemigo5>().empty(); ++i) m->DoMove(16);
  ASSERT_EQ(zoo.Todos<TEnemigo5>().size(), 1u);
  bool avisado = false;
  for (const auto& l : zoo.juego.Lotes)
    if (l.Todos && cod::LeerByte(l.Mensaje, 0) == 90 && (cod::LeerByte(l.Mensaje, 6) & 64)) avisado = true;
  EXPECT_TRUE(avisado) << "the others fire too";
}

TEST(Caminante, AnimacionDeCaida) {
  Zoo zoo(100);
  zoo.Corredor(1, 100 * 1024);
  auto* m = zoo.Crear<TMonstruo1>(Jefe(1));
  m->Romper();
  // The fall shows frame 9 at first, 10 after 1100 ms, then 11 from 2100 ms, and holds it.
  const std::pair<int, int> muestras[] = {{0, 9}, {1100, 10}, {2100, 11}, {9000, 11}};
  int t = 0;
  for (const auto& [hasta, cuadro] : muestras) {
    while (t < hasta) {
      m->DoMove(10);
      t += 10;
    }
    // DoMove(0) updates the frame without moving the clock on.
    m->DoMove(0);
    EXPECT_EQ(m->FrameActual(), cuadro) << "at " << t << " ms";
  }
}

// ---------------------------------------------------------------------------
// The stomper

TEST(Pisoton, LaOndaSoloHaceDanyoEnElTercerCuarto) {
  Zoo zoo(100);
  TJugador* p = zoo.Corredor(1, 100 * 1024);
  // Boss X 238 puts its centre on the player's centre, 358.
  auto* m = zoo.Crear<TMonstruo2>(Jefe(2, 318 - 80));  // centred on the player
  ASSERT_NE(m->FAtacante, nullptr);
  TAtacante* onda = m->FAtacante;
  EXPECT_FALSE(onda->Visible);
  EXPECT_FALSE(onda->FDestructible);
  EXPECT_TRUE(onda->FNoAplastable);
  EXPECT_EQ(onda->Z(), 10);
  // A client plays all 40 frames (see below).
  EXPECT_EQ(m->AnimCount, 8) << "the server plays one row of the five";
  m->FTiempoDisparo = 1001;  // the attack is due
  std::vector<int> visible;
  // The attack clock is recorded while the wave shows: 130 frames of 20 ms run past the end of the
  // attack.
  for (int i = 0; i < 130; ++i) {
    const int t = m->FTiempoDisparo;
    m->DoMove(20);
    if (onda->Visible) visible.push_back(t);
  }
  ASSERT_FALSE(visible.empty());
  EXPECT_GT(visible.front(), 1099);
  EXPECT_LE(visible.back(), 1999);
  EXPECT_FALSE(m->FAtaque) << "the attack is over after 2300 ms";
  EXPECT_EQ(m->Fila(), 1);
  // The wave keeps the boss's X and depth.
  EXPECT_DOUBLE_EQ(onda->X, m->X);
  EXPECT_DOUBLE_EQ(onda->Profundidad, m->Profundidad);
  (void)p;
}

TEST(Pisoton, LaOndaMataSoloCuandoSeVe) {
  for (const bool visible : {false, true}) {
    SCOPED_TRACE(visible);
    Zoo zoo(100);
    TJugador* p = zoo.Corredor(1, 100 * 1024);
    auto* m = zoo.Crear<TMonstruo2>(Jefe(2, 318 - 80));
    m->FAtacante->X = m->X;
    // The wave is placed 100 pixels above the player, at the player's depth.
    m->FAtacante->Y = p->Y - 100;
    m->FAtacante->Profundidad = p->Profundidad;
    m->FAtacante->Visible = visible;
    m->FAtacante->DoMove(16);
    EXPECT_EQ(p->FMuerte, visible ? 1 : 0);
  }
}

TEST(Pisoton, FilaSegunElLado) {
  struct Caso {
    double xJugador;  // player centre = x + 40; the boss's centre is 358
    int fila;
  };
  // e = boss centre - player centre.
  const Caso casos[] = {{318, 1}, {318 - 119, 1}, {318 - 120, 2}, {318 + 118, 1}, {318 + 120, 3}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.xJugador);
    Zoo zoo(100);
    TJugador* p = zoo.Corredor(1, 100 * 1024);
    p->X = c.xJugador;
    auto* m = zoo.Crear<TMonstruo2>(Jefe(2, 318 - 80));
    m->FTiempoDisparo = 0;  // no attack
    m->DoMove(16);
    EXPECT_EQ(m->Fila(), c.fila);
  }
}

TEST(Pisoton, AlCaerLaOndaSeApaga) {
  Zoo zoo(100);
  TJugador* p = zoo.Corredor(1, 100 * 1024);
  auto* m = zoo.Crear<TMonstruo2>(Jefe(2, 318 - 80));
  m->FTiempoDisparo = 1001;
  while (!m->FAtacante->Visible) m->DoMove(20);
  // Breaking the boss hides the wave and makes it harmless, so showing it again kills nobody.
  m->Romper();
  EXPECT_FALSE(m->FAtacante->Visible);
  EXPECT_FALSE(m->FAtacante->FDanino);
  m->FAtacante->Visible = true;  // even if something showed it again
  m->FAtacante->X = p->X;
  m->FAtacante->Y = p->Y;
  m->FAtacante->DoMove(16);
  EXPECT_EQ(p->FMuerte, 0);
  // Death frames: row 4, one frame per 512 ms, then held.
  m->FTiempoVida = 0;
  m->DoMove(0);
  EXPECT_EQ(m->FrameActual(), 3 * 8);
  m->FTiempoVida = 1100;
  m->DoMove(0);
  EXPECT_EQ(m->FrameActual(), 3 * 8 + 2);
  m->FTiempoVida = 100000;
  m->DoMove(0);
  EXPECT_EQ(m->FrameActual(), 3 * 8 + 7);
}

TEST(Pisoton, EnUnClienteLaOndaSigueElFotogramaRecibido) {
  struct Caso {
    int cuadro;  // of the 40
    bool visible;
  };
  // Row 5 holds frames 32..39; its third quarter is 36 and 37.
  for (const Caso c : {Caso{35, false}, Caso{36, true}, Caso{37, true}, Caso{38, false}, Caso{4, false}}) {
    SCOPED_TRACE(c.cuadro);
    Zoo zoo(100);
    zoo.juego.Servidor = false;
    zoo.Corredor(1, 100 * 1024);
    auto* m = zoo.Crear<TMonstruo2>(Jefe(2));
    EXPECT_EQ(m->AnimCount, 40) << "a client shows any frame it hears of";
    // AnimStart 0 makes the drawn frame the received AnimPos; frame 4 lies outside row 5 and shows
    // no wave.
    m->AnimStart = 0;
    m->AnimPos = c.cuadro;
    m->DoMove(0);
    EXPECT_EQ(m->FAtacante->Visible, c.visible);
  }
}

// ---------------------------------------------------------------------------
// The flyer

TEST(Volador, SeBalanceaEnMedioDeLaPantallaYTieneSombra) {
  Zoo zoo(100);
  zoo.Corredor(1, 100 * 1024);
  TEventoZoo ev = Jefe(3, 100, 100);
  ev.Velocidad = 64;
  auto* m = zoo.Crear<TMonstruo3>(ev);
  double xMin = 1e9, xMax = -1e9;
  bool derecha = false, izquierda = false;
  for (int i = 0; i < 2000; ++i) {
    zoo.Fotograma(16);
    xMin = std::min(xMin, m->CentroX());
    xMax = std::max(xMax, m->CentroX());
    // The flyer's frames come in rows of four: row 0 shows it tilted right while FVelocidadX is
    // positive, row 1 tilted left otherwise.
    const int fila = m->FrameActual() / 4;
    if (m->FVelocidadX > 0) derecha |= fila == 0;
    if (m->FVelocidadX <= 0) izquierda |= fila == 1;
  }
  // Over 2000 frames its centre swings to both sides of x 360.
  EXPECT_LT(xMin, 360);
  EXPECT_GT(xMax, 360);
  EXPECT_TRUE(derecha && izquierda) << "tilted the way it flies";
  EXPECT_TRUE(m->FSombra->Visible);
}

TEST(Volador, SueltaBloquesDesdeSuPuntoDeDisparo) {
  Zoo zoo(100);
  zoo.juego.OirSonidos();
  TJugador* p = zoo.Corredor(1, 100 * 1024);
  TEventoZoo ev = Jefe(3, 100, 50);
  ev.P1 = 256;
  auto* m = zoo.Crear<TMonstruo3>(ev);
  m->FDisparoX = 130;
  m->FDisparoY = 150;
  m->FDisparar = true;
  const double x = m->X, y = m->Y;
  // A frame of 0 ms is enough to fire. The block starts at the boss's X and Y plus FDisparoX and
  // FDisparoY, and targets the player.
  m->DoMove(0);
  const auto bloques = zoo.Todos<TEnemigo22>();
  ASSERT_EQ(bloques.size(), 1u);
  EXPECT_DOUBLE_EQ(bloques[0]->CentroX(), x + 130);
  EXPECT_DOUBLE_EQ(bloques[0]->CentroY(), y + 150);
  EXPECT_EQ(bloques[0]->Objetivo(), p);
  EXPECT_GT(bloques[0]->FDireccionY, 0) << "down towards the player";
  EXPECT_EQ(zoo.juego.VecesOido("DISPAROMONSTRUO"), 1);
}

TEST(Volador, AnimacionDeCaida) {
  Zoo zoo(100);
  zoo.Corredor(1, 100 * 1024);
  auto* m = zoo.Crear<TMonstruo3>(Jefe(3));
  m->Romper();
  // Once broken, the flyer has 20 frames. The fall shows frame 8 at 0 ms, 9 at 130 ms and 18 at
  // 1400 ms, and holds 19 after that.
  EXPECT_EQ(m->AnimCount, 20);
  const std::pair<int, int> muestras[] = {{0, 8}, {130, 9}, {1400, 18}, {5000, 19}};
  for (const auto& [t, cuadro] : muestras) {
    m->FTiempoVida = t;
    m->DoMove(0);
    EXPECT_EQ(m->FrameActual(), cuadro) << t;
  }
}

// ---------------------------------------------------------------------------
// Every boss

TEST(Jefes, PartesPorTurnoEnLosMensajes) {
  Zoo zoo(100);
  zoo.Corredor(1, 100 * 1024);
  auto* m = zoo.Crear<TMonstruo2>(Jefe(2));
  m->FNucleos[2].Golpes = 3;
  std::vector<int> partes;
  // Each DoMove moves FParte on by one: through 1..5, then 0, then round again.
  for (int i = 0; i < 7; ++i) {
    m->DoMove(0);
    partes.push_back(m->FParte);
  }
  EXPECT_EQ(partes, (std::vector<int>{1, 2, 3, 4, 5, 0, 1}));
  const std::string msg = m->MensajeEnemigo(2, 0);
  // Byte 7 of part 2's message carries the hits of core 2, and byte 10 reads back the part, 2.
  EXPECT_EQ(cod::LeerByte(msg, 7), 3) << "part 2 reports its core's hits";
  EXPECT_EQ(cod::LeerByte(msg, 10), 2);
}

TEST(Jefes, GolpesDeNucleoRecibidos) {
  Zoo zoo(100);
  zoo.juego.Servidor = false;
  auto* m = zoo.Crear<TMonstruo2>(Jefe(2));
  auto mensaje = [&](int parte, int golpes) {
    std::string d = m->MensajeEnemigo(parte, 0).substr(1);
    // d has no head byte, so d[6] is byte 7 of the message, the core's hit count.
    d[6] = static_cast<char>(cod::CodificarByte(golpes));
    return d;
  };
  // Four hits break core 1 but not the boss, which still has core 2.
  ASSERT_TRUE(AplicarEstadoEnemigo(zoo.juego, mensaje(1, 4), 4));
  EXPECT_TRUE(m->FNucleos[1].Roto());
  EXPECT_FALSE(m->FRoto);
  ASSERT_TRUE(AplicarEstadoEnemigo(zoo.juego, mensaje(2, 2), 4));
  ASSERT_TRUE(AplicarEstadoEnemigo(zoo.juego, mensaje(2, 1), 4));
  EXPECT_EQ(m->FNucleos[2].Golpes, 2) << "the larger count stays";
  // A message for part 4, which this boss does not have, is accepted and changes nothing.
  ASSERT_TRUE(AplicarEstadoEnemigo(zoo.juego, mensaje(4, 4), 4)) << "a part it does not have";
  EXPECT_FALSE(m->FRoto);
  ASSERT_TRUE(AplicarEstadoEnemigo(zoo.juego, mensaje(2, 4), 4));
  EXPECT_TRUE(m->FRoto) << "every core broken elsewhere";
}

TEST(Jefes, EnUnClienteSoloSeMuevenPorLaRedYDisparanCuandoSeLesDice) {
  struct Caso {
    int tipo;
    int bala;
  };
  for (const Caso c : {Caso{1, 5}, Caso{3, 22}}) {
    SCOPED_TRACE(c.tipo);
    Zoo zoo(100);
    zoo.juego.Servidor = false;
    zoo.Corredor(1, 100 * 1024);
    TEventoZoo ev = Jefe(c.tipo);
    ev.Velocidad = 128;
    ev.Frecuencia = 100;
    auto* m = zoo.Crear<TMonstruo>(ev);
    const double x = m->X, y = m->Y;
    // In a client the boss keeps its place and makes no shot of its own, even with speed and
    // frequency set.
    for (int i = 0; i < 200; ++i) m->DoMove(16);
    EXPECT_DOUBLE_EQ(m->X, x);
    EXPECT_DOUBLE_EQ(m->Y, y);
    EXPECT_EQ(zoo.juego.Enemigos.size(), 1u) << "no shot of its own";
    std::string d = m->MensajeEnemigo(0, 0).substr(1);
    // d[5] is byte 6 of the message; setting it to 64 orders a shot, and the bullet made is kind 5
    // for the walker and kind 22 for the flyer.
    d[5] = static_cast<char>(cod::CodificarByte(64));
    ASSERT_TRUE(AplicarEstadoEnemigo(zoo.juego, d, 4));
    m->DoMove(16);
    EXPECT_EQ(zoo.juego.Enemigos.size(), 2u) << "told to fire";
    EXPECT_EQ(zoo.juego.Enemigos.back()->FTipo, c.bala);
  }
}

TEST(Jefes, SinFaseSeVan) {
  Zoo zoo(100);
  auto* m = zoo.Crear<TMonstruo1>(Jefe(1));
  // Once the stage is gone, the boss's next move removes it.
  zoo.juego.Mapa.reset();
  m->DoMove(16);
  EXPECT_TRUE(m->Muerto());
}

}  // namespace
