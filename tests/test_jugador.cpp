// The player: derived values, jumps, bumping, holes and cracks, shortcuts, the
// stage end, death and respawn, waiting and arrival, remote copies, the score
// rules, the stage reset, its network messages and the state checksum. Every
// test runs players on a small fake game with a null drawing surface, so the
// projection runs as in the game.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "actors/Efectos.h"
#include "actors/Jugador.h"
#include "engine/Codificacion.h"
#include "tests/JuegoFalso.h"

using pruebas::JuegoFalso;

namespace {

// Holds `estados` for one frame, then lets go.
void Pulsar(JuegoFalso& juego, int numero, std::initializer_list<int> estados, int dt = 16) {
  juego.Teclas(numero, estados);
  juego.Fotograma(dt);
  juego.Teclas(numero, {});
}

// A player on a loaded stage, running, no longer immune.
TJugador* EnCarrera(JuegoFalso& juego, int tipoMapa = 0, int largo = 100) {
  juego.CargarMapa(tipoMapa, largo);
  TJugador* j = juego.Jugador(1);
  j->FMuerte = 0;
  j->Alpha = 255;
  return j;
}

int Contar(JuegoFalso& juego, auto predicado) {
  int n = 0;
  for (int i = 0; i < juego.MotorJuego.Count(); ++i)
    if (predicado(juego.MotorJuego.Items(i))) ++n;
  return n;
}

bool EnLista(JuegoFalso& juego, const TJugador* j) {
  return std::find(juego.Jugadores.begin(), juego.Jugadores.end(), j) != juego.Jugadores.end();
}

}  // namespace

// ---------------------------------------------------------------------------
// Values derived each frame

TEST(Jugador, ValoresDerivados) {
  struct Caso {
    const char* nombre;
    std::vector<int> objetos;
    int tipoMapa, turbo, destinoAtajo;
    double giro, maxima, altura, gravedad;
  };
  const Caso casos[] = {
      {"sin objetos", {}, 0, 0, 0, 0.15, 116, 40, 0.048},
      {"giro rapido", {objeto::GiroRapido}, 0, 0, 0, 0.3, 116, 40, 0.048},
      {"carrera", {objeto::Carrera}, 1, 0, 0, 0.15, 162, 40, 0.048},
      {"carrera en turbo", {objeto::Carrera}, 0, 500, 0, 0.15, 202, 40, 0.048},
      {"en un atajo", {}, 0, 0, 5000, 0.15, 202, 40, 0.048},
      {"salto largo", {objeto::SaltoLargo}, 0, 0, 0, 0.15, 116, 90, 0.108},
      {"salto largo en el agua", {objeto::SaltoLargo}, 2, 0, 0, 0.15, 116, 90, 0.108},
      {"salto largo bajo el agua", {objeto::SaltoLargo}, 3, 0, 0, 0.15, 116, 40, 0.048},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    JuegoFalso juego;
    juego.CargarMapa(c.tipoMapa);
    TJugador* j = juego.Jugador(1);
    for (int o : c.objetos) j->FObjetos[static_cast<size_t>(o)] = 1;
    j->FTurbo = c.turbo;
    j->FDestinoAtajo = c.destinoAtajo;
    EXPECT_DOUBLE_EQ(j->VelocidadGiro(), c.giro);
    EXPECT_DOUBLE_EQ(j->VelocidadMaxima(), c.maxima);
    EXPECT_DOUBLE_EQ(j->AlturaSalto(), c.altura);
    EXPECT_DOUBLE_EQ(j->GravedadBase(), c.gravedad);
  }
}

// ---------------------------------------------------------------------------
// Jumps

TEST(Jugador, CimaDelSalto) {
  struct Caso {
    const char* nombre;
    bool saltoLargo;
    int tipoMapa;
    double yInicio, cima;
    const char* sonido;  // nullptr: silent take-off
  };
  // A start above the ceiling (after the climb out of a shortcut) is limited
  // to 110 - H and already past its apex: it falls at once.
  const Caso casos[] = {
      {"normal", false, 0, 350, 310, "SaltoNormal"},
      {"salto largo", true, 0, 350, 260, "SaltoAlto"},
      {"en el agua", false, 2, 350, 310, "SaltoAgua"},
      {"bajo el agua", true, 3, 350, 310, nullptr},
      {"desde lo alto", false, 0, 60, 70, "SaltoNormal"},
      {"desde lo alto, largo", true, 0, 10, 20, "SaltoAlto"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    JuegoFalso juego;
    juego.OirSonidos();
    TJugador* j = EnCarrera(juego, c.tipoMapa);
    j->FObjetos[objeto::SaltoLargo] = c.saltoLargo ? 1 : 0;
    j->Y = c.yInicio;
    Pulsar(juego, 1, {isButton1});
    ASSERT_TRUE(j->FSaltando);
    EXPECT_DOUBLE_EQ(j->FCimaSalto, c.cima);
    EXPECT_EQ(juego.VecesOido("SaltoNormal") + juego.VecesOido("SaltoAlto") + juego.VecesOido("SaltoAgua"),
              c.sonido ? 1 : 0);
    if (c.sonido) {
      EXPECT_EQ(juego.VecesOido(c.sonido), 1);
    }

    const bool sube = c.yInicio > c.cima;
    EXPECT_EQ(j->FBajando, !sube);
    double masAlto = j->FAlturaSalto;
    for (int i = 0; i < 400 && j->FSaltando; ++i) {
      juego.Fotograma();
      masAlto = std::min(masAlto, j->FAlturaSalto);
      EXPECT_DOUBLE_EQ(j->Y, std::max(j->FSaltando ? j->FAlturaSalto : 350, 110.0));
    }
    if (sube) {
      EXPECT_LE(masAlto, c.cima);
      EXPECT_GT(masAlto, c.cima - 1.5);  // at most one step past the apex
    }
    EXPECT_FALSE(j->FSaltando);
    EXPECT_DOUBLE_EQ(j->Y, 350);
  }
}

// Landing puts the body back on the road line, however long the last frame
// of the fall was. In the hops of a trip on or under the water the body does
// not follow the hop, so a hop's landing leaves it where it was.
TEST(Jugador, AlAterrizarVuelveALaCarretera) {
  struct Caso {
    const char* nombre;
    int tipoMapa;
    bool saltoLargo, tropiezo;
    int dt;
    double y;  // where the body stands after the landing
  };
  const Caso casos[] = {
      {"normal", 0, false, false, 16, 350},
      {"tras un fotograma largo", 0, false, false, 200, 350},
      {"salto largo, fotograma largo", 0, true, false, 200, 350},
      {"en el agua", 2, false, false, 200, 350},
      {"primer bote de un tropiezo en la pradera", 0, false, true, 16, 350},
      {"primer bote de un tropiezo en el agua", 2, false, true, 16, 340},
      {"primer bote de un tropiezo bajo el agua", 3, false, true, 200, 340},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    JuegoFalso juego;
    TJugador* j = EnCarrera(juego, c.tipoMapa, 400);
    j->FObjetos[objeto::SaltoLargo] = c.saltoLargo ? 1 : 0;
    if (c.tropiezo) {
      j->Y = 340;
      j->FCaida = 1;
      juego.Fotograma(c.dt);
      ASSERT_EQ(j->FCaida, 2);
    } else {
      Pulsar(juego, 1, {isButton1}, c.dt);
    }
    ASSERT_TRUE(j->FSaltando);
    for (int i = 0; i < 400 && j->FSaltando; ++i) juego.Fotograma(c.dt);
    EXPECT_FALSE(j->FSaltando);
    if (c.tropiezo) { EXPECT_EQ(j->FCaida, 3); }
    EXPECT_DOUBLE_EQ(j->Y, c.y);
  }
}

TEST(Jugador, IzquierdaYDerechaAlSaltarVaALaIzquierda) {
  JuegoFalso juego;
  TJugador* j = EnCarrera(juego);
  Pulsar(juego, 1, {isLeft, isRight, isButton1});
  EXPECT_DOUBLE_EQ(j->FVelocidadLateral, -0.125 + 16 / 32768.0);
  const double x = j->X;
  juego.Fotogramas(5);
  EXPECT_LT(j->X, x - 9);
}

// With item 3 a jump steers like the ground and keeps no drift; without it
// the take-off drift carries the player and the keys do nothing in the air.
TEST(Jugador, GiroEnElAire) {
  struct Caso {
    const char* nombre;
    bool giroEnSalto;
    std::initializer_list<int> teclas;
    double desplazamiento;
  };
  // Take-off drift 0.125 px/ms, less 1/32768 per ms: five frames of 16 ms
  // after the take-off frame.
  const double deriva = 16 * (5 * 0.125 - (1 + 2 + 3 + 4 + 5) * 16 / 32768.0);
  const Caso casos[] = {
      {"deriva", false, {}, deriva},
      {"deriva, la tecla no cuenta", false, {isLeft}, deriva},
      {"con giro, sin teclas", true, {}, 0},
      {"con giro, a la izquierda", true, {isLeft}, -0.15 * 16 * 5},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    JuegoFalso juego;
    TJugador* j = EnCarrera(juego);
    j->FObjetos[objeto::GiroEnSalto] = c.giroEnSalto;
    Pulsar(juego, 1, {isButton1, isRight});
    ASSERT_TRUE(j->FSaltando);
    const double x = j->X;
    juego.Teclas(1, c.teclas);
    juego.Fotogramas(5);
    ASSERT_TRUE(j->FSaltando);
    EXPECT_NEAR(j->X - x, c.desplazamiento, 1e-9);
  }
}

TEST(Jugador, AlTropezarLaDerivaCuentaAunConGiro) {
  JuegoFalso juego;
  TJugador* j = EnCarrera(juego);
  j->FObjetos[objeto::GiroEnSalto] = 1;
  j->FCaida = 1;
  j->FCaidaDerecha = true;
  const double x = j->X, p = j->Profundidad;
  juego.Fotograma();
  EXPECT_EQ(j->FCaida, 2);
  EXPECT_DOUBLE_EQ(j->X - x, 16 * 0.125);  // the hop's drift
  EXPECT_DOUBLE_EQ(j->Profundidad, p);     // no advance while tripping
  EXPECT_DOUBLE_EQ(j->FVelocidad, 0);
  // Three hops, then on 500 ahead.
  for (int i = 0; i < 400 && j->FCaida != 0; ++i) juego.Fotograma();
  EXPECT_EQ(j->FCaida, 0);
  EXPECT_GE(j->Profundidad, p + 500);
  EXPECT_DOUBLE_EQ(j->FVelocidad, 34);
}

TEST(Jugador, AterrizarTerminaLaCarreraDePoder) {
  JuegoFalso juego;
  TJugador* j = EnCarrera(juego);
  j->FTurbo = 21000;
  j->FAvisoDado = false;
  j->FVelocidad = 202;
  Pulsar(juego, 1, {isButton1});
  ASSERT_TRUE(j->FSaltando);
  EXPECT_GT(j->FTurbo, 0);
  for (int i = 0; i < 400 && j->FSaltando; ++i) juego.Fotograma();
  EXPECT_FALSE(j->FSaltando);
  EXPECT_EQ(j->FTurbo, 0);
}

// The top speed is worked out at the start of the frame, so the frame that
// ends a power run (by landing or by its time) still allows 202: the runner
// keeps its speed until it brakes, or until it lands from a later jump at the
// top speed of that frame.
TEST(Jugador, AlAcabarLaCarreraDePoderConservaLaVelocidad) {
  struct Caso {
    const char* nombre;
    bool carrera;   // item 6
    bool saltando;  // the power run ends on landing, else its time runs out
    double tope;    // top speed once the run is over
  };
  const Caso casos[] = {
      {"landing", false, true, 116},
      {"time runs out", false, false, 116},
      {"landing, with item 6", true, true, 162},
      {"time runs out, with item 6", true, false, 162},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    JuegoFalso juego;
    TJugador* j = EnCarrera(juego, 0, 400);
    j->FObjetos[objeto::Carrera] = c.carrera;
    j->FVelocidad = 202;
    j->FAvisoDado = true;
    if (c.saltando) {
      j->FTurbo = 21000;
      Pulsar(juego, 1, {isButton1});
      ASSERT_TRUE(j->FSaltando);
      for (int i = 0; i < 400 && j->FSaltando; ++i) juego.Fotograma();
      ASSERT_FALSE(j->FSaltando);
    } else {
      j->FTurbo = 10;
      juego.Fotograma();
    }
    EXPECT_EQ(j->FTurbo, 0);
    EXPECT_DOUBLE_EQ(j->FVelocidad, 202);
    // Running on and holding up change nothing: it is above the top speed.
    juego.Fotogramas(5);
    EXPECT_DOUBLE_EQ(j->FVelocidad, 202);
    juego.Teclas(1, {isUp});
    juego.Fotogramas(5);
    EXPECT_DOUBLE_EQ(j->FVelocidad, 202);
    // Braking takes it down by dt/16 a frame.
    juego.Teclas(1, {isDown});
    juego.Fotograma();
    EXPECT_DOUBLE_EQ(j->FVelocidad, 201);
    // An ordinary jump lands at the top speed.
    juego.Teclas(1, {});
    Pulsar(juego, 1, {isButton1});
    ASSERT_TRUE(j->FSaltando);
    for (int i = 0; i < 400 && j->FSaltando; ++i) juego.Fotograma();
    EXPECT_DOUBLE_EQ(j->FVelocidad, c.tope);
  }
}

// ---------------------------------------------------------------------------
// Bumping

TEST(Jugador, EmpujonesEnElMismoCarril) {
  JuegoFalso juego;
  juego.CargarMapa();
  TJugador* a = juego.Jugador(1);
  TJugador* b = juego.Jugador(2);
  ASSERT_DOUBLE_EQ(a->X, b->X);
  a->Profundidad = 5000;
  b->Profundidad = 4900;
  juego.Teclas(2, {isUp});
  juego.Fotograma();
  // a: pushed on by 34/4, +2 speed, runs 36; pushed again by b's step (36/8).
  EXPECT_DOUBLE_EQ(a->Profundidad, 5000 + 8.5 + 36 + 4.5);
  EXPECT_DOUBLE_EQ(a->FVelocidad, 36);
  // b: pushed back by a (34/8) and by its own step (34/4), slowed by 16/4,
  // and blocked: it neither advances nor speeds up.
  EXPECT_DOUBLE_EQ(b->Profundidad, 4900 - 4.25 - 8.5);
  EXPECT_DOUBLE_EQ(b->FVelocidad, 30);
}

TEST(Jugador, EmpujonesDeLado) {
  struct Caso {
    double xB;
    double xA, xBFinal;
  };
  const Caso casos[] = {
      {303, 318 + 2 + 1, 303 - 1 - 2},  // b on the left: both pushed apart
      {333, 318 - 2 - 1, 333 + 1 + 2},  // b on the right
      {390, 318, 390},                  // too far apart
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.xB);
    JuegoFalso juego;
    juego.CargarMapa();
    TJugador* a = juego.Jugador(1);
    TJugador* b = juego.Jugador(2);
    a->Profundidad = b->Profundidad = 5000;
    b->X = c.xB;
    juego.Fotograma();
    EXPECT_DOUBLE_EQ(a->X, c.xA);
    EXPECT_DOUBLE_EQ(b->X, c.xBFinal);
    EXPECT_DOUBLE_EQ(a->Profundidad, 5034);
  }
}

// ---------------------------------------------------------------------------
// Stage objects

TEST(Jugador, AgujerosGrietasYTienda) {
  struct Caso {
    const char* nombre;
    int tipo;             // 2 crack, 3 shop entrance
    double desplazamiento;  // hole centre - player centre
    bool tropieza, grieta, tienda, derecha;
  };
  const Caso casos[] = {
      {"borde izquierdo", 2, -60, true, false, false, true},  // thrown away from the hole
      {"borde derecho", 2, 60, true, false, false, false},
      {"dentro de la grieta", 2, 20, false, true, false, false},
      {"entrada de la tienda", 3, -20, false, false, true, false},
      {"lejos", 2, 90, false, false, false, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    JuegoFalso juego;
    TJugador* j = EnCarrera(juego);
    // A 100-wide hole whose bottom is on the foot line (Y + 80).
    juego.Objeto(c.tipo, 10, j->CentroX() + c.desplazamiento - 50, j->Y + 60, 100, 20);
    j->Profundidad = 10240 - 100;
    juego.Fotograma();
    const bool toca = c.tropieza || c.grieta || c.tienda;
    EXPECT_EQ(j->FCaida, c.tropieza ? 1 : 0);
    EXPECT_EQ(j->FEnGrieta, c.grieta);
    EXPECT_EQ(j->FEnTienda, c.tienda);
    if (toca) {
      EXPECT_DOUBLE_EQ(j->Profundidad, 10240);
    }
    if (c.tropieza) {
      EXPECT_EQ(j->FCaidaDerecha, c.derecha);
    }
    if (c.grieta || c.tienda) {
      EXPECT_DOUBLE_EQ(j->FVelocidad, 0);
    }
    if (c.tienda) {
      EXPECT_EQ(j->FAnimacionTienda, 1);
      EXPECT_EQ(j->FCursor, 21);
      EXPECT_EQ(j->FJugadasTragaperras, 3);
      EXPECT_TRUE(j->FTiendaAbierta);
    }
  }
}

TEST(Jugador, ObstaculosQueHacenTropezar) {
  struct Caso {
    double xObjeto;
    double centroJugador;  // relative to the object's centre
    bool derecha;
  };
  const Caso casos[] = {
      {150, 0, true},     // near the left edge: thrown right
      {450, 0, false},    // near the right edge: thrown left
      {300, 10, true},    // in the middle: away from the object
      {300, -10, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.xObjeto + c.centroJugador);
    JuegoFalso juego;
    TJugador* j = EnCarrera(juego);
    TVRXObjetoMapa* o = juego.Objeto(0, 10, c.xObjeto, j->Y + 50, 40, 30);
    j->X = o->CentroX() + c.centroJugador - j->Width / 2.0;
    j->Profundidad = 10240 - 100;
    juego.Fotograma();
    EXPECT_EQ(j->FCaida, 1);
    EXPECT_EQ(j->FCaidaDerecha, c.derecha);
    EXPECT_DOUBLE_EQ(j->Profundidad, 10240);
  }
}

TEST(Jugador, ObjetosMortales) {
  struct Caso {
    const char* nombre;
    double dx, ancho;  // object left edge relative to the player's X
    int muerte;        // FMuerte before
    bool muere;
  };
  const Caso casos[] = {
      {"bajo el pie central", 37, 10, 0, true},
      {"entre dos puntos", 14, 10, 0, false},
      {"inmune", 37, 10, -2000, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    JuegoFalso juego;
    TJugador* j = EnCarrera(juego);
    // Box y 415..445, margins 10: rows 425..434 count; the feet are at Y + 80.
    juego.Objeto(4, 10, j->X + c.dx, j->Y + 65, static_cast<int>(c.ancho), 30);
    j->Profundidad = 10240 - 100;
    j->FMuerte = c.muerte;
    juego.Fotograma();
    EXPECT_EQ(j->FMuerte == 1, c.muere);
  }
}

TEST(Jugador, GrietaSinAtajo) {
  JuegoFalso juego;
  TJugador* j = EnCarrera(juego);
  j->FEnGrieta = true;
  j->FVelocidad = 0;
  j->Profundidad = 5000;
  juego.Teclas(1, {isDown});
  juego.Fotogramas(10);
  EXPECT_TRUE(j->FEnGrieta);
  EXPECT_DOUBLE_EQ(j->Profundidad, 5000);
  EXPECT_EQ(j->FAnimacionTienda, 0);
  EXPECT_EQ(j->FDestinoAtajo, 0);
  juego.Teclas(1, {});
  juego.Fotograma();
  Pulsar(juego, 1, {isButton1});
  EXPECT_FALSE(j->FEnGrieta);
  EXPECT_DOUBLE_EQ(j->FVelocidad, 34);
  EXPECT_DOUBLE_EQ(j->Profundidad, 5000 + 200 + 34);  // out 200 ahead, then one frame's run
}

TEST(Jugador, GrietaConAtajo) {
  JuegoFalso juego;
  juego.OirSonidos();
  TJugador* j = EnCarrera(juego, 0, 40);
  juego.Zona(8, 4, 6, 15);
  TVRXObjetoMapa* escalera = juego.Objeto(1, 140, 300, 200, 20, 20);
  j->FObjetos[objeto::Campana] = 1;
  j->FEnGrieta = true;
  j->FVelocidad = 0;
  j->Profundidad = 5000;
  juego.Fotograma();
  EXPECT_EQ(j->FAtajo, 15);
  EXPECT_EQ(juego.VecesOido("Campana"), 1);
  juego.Fotograma();
  EXPECT_EQ(juego.VecesOido("Campana"), 1);  // only on the way in

  Pulsar(juego, 1, {isDown});
  EXPECT_EQ(j->FAnimacionTienda, 500 + 0);  // the entry starts halfway
  EXPECT_EQ(j->FDestinoAtajo, (40 + 10 + 15) * 1024 - 5000);
  EXPECT_EQ(j->FVueltaAtajo, 15 * 1024);
  EXPECT_FALSE(j->FEnGrieta);
  EXPECT_DOUBLE_EQ(escalera->Bloque, 60);  // 61560 div 1024

  // The entry animation: frames 34, 35, then the bonus stretch past the end.
  for (int i = 0; i < 31; ++i) juego.Fotograma();
  EXPECT_DOUBLE_EQ(j->AnimPos, 35);
  EXPECT_DOUBLE_EQ(j->Profundidad, 5000);
  juego.Fotograma();
  EXPECT_EQ(j->FAnimacionTienda, 0);
  ASSERT_EQ(juego.Limpiezas.size(), 1u);
  EXPECT_DOUBLE_EQ(juego.Limpiezas[0], 5000);
  EXPECT_DOUBLE_EQ(j->X, 318);
  EXPECT_GE(j->Profundidad, 50 * 1024);

  // The stretch: on to 61560 (top speed 202), never counted as the stage end.
  juego.Teclas(1, {isUp});
  for (int i = 0; i < 2000 && j->FAnimacionTienda == 0; ++i) {
    juego.Fotograma();
    EXPECT_GT(j->Profundidad, 40 * 1024);
    EXPECT_LE(j->FVelocidad, 202);
  }
  EXPECT_EQ(j->FAnimacionTienda, -1);
  EXPECT_GE(j->Profundidad, 61560);
  EXPECT_TRUE(juego.Llegadas.empty());
  EXPECT_EQ(j->FPuesto, 100);

  // The climb out: up the screen, then back at block 15, immune.
  juego.Teclas(1, {});
  for (int i = 0; i < 2000 && j->FDestinoAtajo != 0; ++i) {
    juego.Fotograma();
    EXPECT_DOUBLE_EQ(j->X, 318);
  }
  EXPECT_EQ(j->FAnimacionTienda, 0);
  EXPECT_DOUBLE_EQ(j->Profundidad, 15 * 1024);
  EXPECT_DOUBLE_EQ(j->Y, 350);
  EXPECT_DOUBLE_EQ(j->FVelocidad, 34);
  EXPECT_EQ(j->FMuerte, -2000);
  EXPECT_EQ(j->Alpha, 150);
  EXPECT_GT(juego.VecesOido("TIEMPO"), 100);

  // Off the shortcut the stage end holds again.
  j->FMuerte = 0;
  juego.Teclas(1, {isUp});
  for (int i = 0; i < 2000 && juego.Llegadas.empty(); ++i) {
    juego.Fotograma();
    EXPECT_LE(j->Profundidad, 40 * 1024);
  }
  EXPECT_DOUBLE_EQ(j->Profundidad, 40 * 1024);
}

TEST(Jugador, FinDeFase) {
  struct Caso {
    bool permitido;  // no boss, or the boss dead long enough
    size_t llegadas;
  };
  for (const Caso c : {Caso{true, 1}, Caso{false, 0}}) {
    SCOPED_TRACE(c.permitido);
    JuegoFalso juego;
    TJugador* j = EnCarrera(juego, 0, 20);
    juego.FinPermitido = c.permitido;
    j->Profundidad = 20 * 1024 - 10;
    juego.Fotograma();
    EXPECT_DOUBLE_EQ(j->Profundidad, 20 * 1024);
    EXPECT_EQ(j->FPuesto, 1);
    EXPECT_DOUBLE_EQ(j->FVelocidad, 0);
    EXPECT_EQ(juego.Llegadas.size(), c.llegadas);
  }
}

// ---------------------------------------------------------------------------
// Stage zones

TEST(Jugador, ZonasDeFase) {
  struct Caso {
    const char* nombre;
    int tipo;
    bool laberinto;  // item 16
    double dx;       // sideways per frame
    int factor;
    bool vueltaAlInicio;
  };
  const Caso casos[] = {
      {"curva a la derecha", 2, false, -1, 1, false},
      {"curva a la izquierda", 3, false, 1, 1, false},
      {"vendedor caro", 5, false, 0, 2, false},
      {"regalo", 6, false, 0, 0, false},
      {"laberinto", 7, false, 0, 1, true},
      {"laberinto con el objeto", 7, true, 0, 1, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    JuegoFalso juego;
    TJugador* j = EnCarrera(juego);
    juego.Zona(c.tipo, 4, 6);
    j->FObjetos[objeto::Laberinto] = c.laberinto;
    j->Profundidad = 5 * 1024;
    const double x = j->X;
    juego.Fotograma();
    EXPECT_DOUBLE_EQ(j->X - x, c.dx);
    EXPECT_EQ(j->FFactorPrecio, c.factor);
    EXPECT_EQ(j->Profundidad < 1024, c.vueltaAlInicio);
    EXPECT_EQ(juego.LineasChat.size(), c.vueltaAlInicio ? 1u : 0u);
    if (c.vueltaAlInicio) {
      EXPECT_EQ(juego.LineasChat[0], std::make_pair(j->FNombre, std::string("<m134>")));
    }
  }
}

// ---------------------------------------------------------------------------
// Death

TEST(Jugador, MuerteRespawnYFinDePartida) {
  JuegoFalso juego;
  TJugador* j = EnCarrera(juego);
  const TJugador* antes = j;
  auto morir = [&] {
    j->FMuerte = 1;
    for (int i = 0; i < 400 && EnLista(juego, antes) && j->FMuerte > 0; ++i) juego.Fotograma();
  };
  EXPECT_DOUBLE_EQ(j->FVidas, 3.4);
  for (double vidas : {2.399999, 1.399998, 0.399997}) {
    SCOPED_TRACE(vidas);
    j->Profundidad = 7000;
    morir();
    ASSERT_TRUE(EnLista(juego, antes));
    EXPECT_NEAR(j->FVidas, vidas, 1e-9);
    EXPECT_EQ(j->FMuerte, -2000);  // respawned where it died, immune
    EXPECT_EQ(j->Alpha, 150);
    EXPECT_DOUBLE_EQ(j->X, 318);
    EXPECT_DOUBLE_EQ(j->Profundidad, 7000);
    juego.Fotogramas(124);
    EXPECT_EQ(j->FMuerte, -16);
    juego.Fotograma();
    EXPECT_EQ(j->FMuerte, 0);
    EXPECT_EQ(j->Alpha, 255);
  }
  EXPECT_TRUE(juego.Quitados.empty());
  juego.Lotes.clear();
  morir();
  EXPECT_FALSE(EnLista(juego, antes));
  ASSERT_EQ(juego.Quitados.size(), 1u);
  EXPECT_EQ(juego.Quitados[0], std::make_pair(1, std::string("5")));
  EXPECT_EQ(juego.TiempoOnlineReiniciado, 1);
  ASSERT_EQ(juego.Records.size(), 1u);
  ASSERT_EQ(juego.Lotes.size(), 1u);
  EXPECT_TRUE(juego.Lotes[0].Todos);
  EXPECT_FALSE(juego.Lotes[0].PorUDP);
  EXPECT_EQ(juego.Lotes[0].Mensaje, std::string("\x25" "5"));  // c(4 x 9 + 1), reason 5
  EXPECT_EQ(juego.Jugadores.size(), 0u);
}

TEST(Jugador, ElTrucoDeInvulnerabilidadAnulaLaMuerte) {
  JuegoFalso juego;
  TJugador* j = EnCarrera(juego);
  juego.Invulnerabilidad = true;
  j->FMuerte = 1;
  juego.Fotograma();
  EXPECT_EQ(j->FMuerte, 0);
  EXPECT_DOUBLE_EQ(j->FVidas, 3.4);
}

TEST(Jugador, PosesDeLaMuerte) {
  struct Caso {
    int tipoMapa;
    double y;        // where it died
    int fotogramas;  // of 16 ms after dying
    double pose;
  };
  const Caso casos[] = {
      {0, 350, 31, 28},    // 497 ms: hit
      {0, 350, 94, 29},    // lying
      {2, 350, 94, 32},    // 1505 ms: sinking from the first second
      {2, 350, 156, 33},   // 2497 ms
      {2, 350, 281, 35},   // 4497 ms
      {2, 300, 94, 28},    // still falling to the surface
      {2, 300, 156, 33},   // down by now
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(::testing::Message() << c.tipoMapa << " " << c.y << " " << c.fotogramas);
    JuegoFalso juego;
    TJugador* j = EnCarrera(juego, c.tipoMapa);
    j->Y = c.y;
    j->FMuerte = 1;
    juego.Fotogramas(c.fotogramas);
    EXPECT_DOUBLE_EQ(j->AnimPos, c.pose);
    EXPECT_FALSE(j->FSombra->Visible);
  }
}

// ---------------------------------------------------------------------------
// Waiting for the clock, and arriving

TEST(Jugador, PoseDeEspera) {
  struct Caso {
    int tipoMapa;
    double primera, tras272;
  };
  const Caso casos[] = {{0, 24, 1}, {1, 26, 5}, {2, 8, 9}, {3, 12.0625, 13.0625}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipoMapa);
    JuegoFalso juego;
    juego.CargarMapa(c.tipoMapa);
    juego.EnMarcha = false;
    juego.Jugador(1);
    juego.Jugador(2);
    TJugador* j = juego.Jugador(3);
    j->X = 500;
    j->Y = 200;
    j->Profundidad = 3000;
    j->FVelocidad = 80;
    j->FLlegado = true;
    juego.Fotograma();
    EXPECT_DOUBLE_EQ(j->X, 200);
    EXPECT_DOUBLE_EQ(j->Y, 350);
    EXPECT_DOUBLE_EQ(j->Profundidad, 0);
    EXPECT_DOUBLE_EQ(j->FVelocidad, 0);
    EXPECT_FALSE(j->FLlegado);
    EXPECT_DOUBLE_EQ(j->AnimPos, c.primera);
    juego.Fotogramas(16);
    EXPECT_DOUBLE_EQ(j->AnimPos, c.tras272);
  }
}

TEST(Jugador, PaseoDeLlegada) {
  struct Caso {
    const char* nombre;
    int puesto, tipoMapa;
    double yTrasUno;  // Y after the first frame (X still on its way)
    double xMeta, yMeta, base;
  };
  const Caso casos[] = {
      {"ganador", 1, 0, 350, 320, 270, 36},
      {"ganador bajo el agua", 1, 3, 347.6, 320, 270, 36},
      {"segundo", 2, 0, 350, 200, 350, 38},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    JuegoFalso juego;
    juego.CargarMapa(c.tipoMapa);
    TJugador* j = juego.Jugador(3);
    j->FMuerte = 0;
    j->X = 500;
    j->FLlegado = true;
    j->FPuesto = static_cast<int16_t>(c.puesto);
    juego.Fotograma();
    EXPECT_DOUBLE_EQ(j->X, 500 - 2.4);
    EXPECT_DOUBLE_EQ(j->Y, c.yTrasUno);
    EXPECT_EQ(j->FFotogramaBase, 4 * c.tipoMapa);
    juego.Fotogramas(200);
    EXPECT_DOUBLE_EQ(j->X, c.xMeta);
    EXPECT_DOUBLE_EQ(j->Y, c.yMeta);
    EXPECT_EQ(j->FFotogramaBase, c.base);
    EXPECT_GE(j->AnimPos, c.base);
    EXPECT_LT(j->AnimPos, c.base + 2);
  }
}

// ---------------------------------------------------------------------------
// Without a stage: the walk on the space screen

TEST(Jugador, PaseoSinFase) {
  JuegoFalso juego;
  TJugador* j = juego.Jugador(1);
  ASSERT_FALSE(j->FConMapa);
  j->Profundidad = 500;
  juego.Teclas(1, {isRight, isDown});
  juego.Fotograma();
  EXPECT_DOUBLE_EQ(j->X, 318 + 2.4);
  EXPECT_DOUBLE_EQ(j->Y, 350);  // already at the bottom
  EXPECT_DOUBLE_EQ(j->Profundidad, 0);
  EXPECT_DOUBLE_EQ(j->AnimPos, 12);
  juego.Teclas(1, {isLeft, isUp});
  juego.Fotogramas(200);
  EXPECT_DOUBLE_EQ(j->X, 40);
  EXPECT_DOUBLE_EQ(j->Y, 110);
  // The chat line being typed takes the keys away.
  juego.Chat = true;
  juego.Teclas(1, {isRight});
  juego.Fotograma();
  EXPECT_DOUBLE_EQ(j->X, 40);
}

// ---------------------------------------------------------------------------
// Remote players

TEST(Jugador, RemotoSigueYLuegoFrena) {
  JuegoFalso juego;
  juego.CargarMapa();
  TJugador* r = juego.Jugador(2, false);
  r->Profundidad = 1000;
  r->FVelRemota = {0.1, 0, 2};
  const double x = r->X, p = r->Profundidad;
  juego.Fotogramas(8);  // 128 ms: the eighth frame still moves at full rate, then slows
  EXPECT_NEAR(r->X - x, 8 * 1.6, 1e-9);
  EXPECT_NEAR(r->Profundidad - p, 8 * 32, 1e-9);
  juego.Fotograma();
  EXPECT_NEAR(r->X - x, 8 * 1.6 + 1.28, 1e-9);
  EXPECT_NEAR(r->Profundidad - p, 8 * 32 + 25.6, 1e-9);
}

TEST(Jugador, RemotoSinNoticias) {
  struct Paso {
    int hasta;  // ms of silence
    int alpha;
    bool visible, quitado;
  };
  const Paso pasos[] = {
      {2000, 255, true, false}, {2100, 100, true, false},  {10000, 100, true, false},
      {10100, 100, false, false}, {15000, 100, false, false}, {15100, 100, false, true},
  };
  JuegoFalso juego;
  juego.CargarMapa();
  TJugador* r = juego.Jugador(2, false);
  int t = 0;
  for (const Paso& p : pasos) {
    SCOPED_TRACE(p.hasta);
    while (t < p.hasta) {
      juego.Fotograma(100);
      t += 100;
    }
    if (p.quitado) {
      EXPECT_FALSE(EnLista(juego, r));
      EXPECT_EQ(juego.Quitados.back(), std::make_pair(2, std::string("2")));
      break;
    }
    ASSERT_TRUE(EnLista(juego, r));
    EXPECT_EQ(r->FSinNoticias, p.hasta);
    EXPECT_EQ(r->Alpha, p.alpha);
    EXPECT_EQ(r->Visible, p.visible);
  }
}

// ---------------------------------------------------------------------------
// Score, lives and the stage reset

TEST(Jugador, VidasExtra) {
  struct Paso {
    int puntos;
    double vidas;
    int proxima;
  };
  // Two thresholds at once give one life; the second comes with the next award.
  const Paso pasos[] = {{120000, 4.4, 100000}, {1, 5.4, 150000}, {10, 5.4, 150000}, {30000, 6.4, 200000}};
  JuegoFalso juego;
  juego.OirSonidos();
  TJugador* j = juego.Jugador(1);
  int vidasExtra = 0;
  for (const Paso& p : pasos) {
    SCOPED_TRACE(p.puntos);
    j->FTiempoMarcador = 0;
    j->SumarPuntos(p.puntos);
    EXPECT_DOUBLE_EQ(j->FVidas, p.vidas);
    EXPECT_EQ(j->FProximaVida, p.proxima);
    EXPECT_EQ(j->FTiempoMarcador, 2000);
    vidasExtra = static_cast<int>(std::lround(p.vidas - 3.4));
    EXPECT_EQ(juego.VecesOido("VIDA"), vidasExtra);
  }
  EXPECT_NEAR(j->FPuntos, 0.8 + 150011 * 1.0000001, 1e-6);
  EXPECT_NEAR(j->FPuntosFase, 0.7 + 150011 * 1.0000003, 1e-6);
  j->SumarPeces(3);
  EXPECT_NEAR(j->FPeces, 3.0000003, 1e-12);
  EXPECT_NEAR(j->FPuntos, 0.8 + 150041 * 1.0000001, 1e-6);
  EXPECT_EQ(juego.VecesOido("Pescado"), 1);
}

TEST(Jugador, ReiniciarParaUnaFaseNueva) {
  JuegoFalso juego;
  TJugador* j = juego.Jugador(1);
  j->FObjetos[13] = 1, j->FObjetos[16] = 1, j->FObjetos[14] = 3, j->FObjetos[15] = 1;
  j->FObjetos[10] = 2, j->FObjetos[5] = 1;
  j->FPuntos = 5000.8;
  j->FPuntosFase = 900.6;
  j->FPeces = 12;
  j->FPuesto = 2;
  j->FLlegado = true;
  j->Profundidad = 9000;
  j->Reiniciar(false, false, true, false);
  EXPECT_EQ(j->FObjetos[13], 0);
  EXPECT_EQ(j->FObjetos[16], 0);
  EXPECT_EQ(j->FObjetos[14], 2);
  EXPECT_EQ(j->FObjetos[15], 0);
  EXPECT_EQ(j->FObjetos[10], 2);
  EXPECT_EQ(j->FObjetos[5], 1);
  EXPECT_DOUBLE_EQ(j->FPuntos, 5000.8);
  EXPECT_DOUBLE_EQ(j->FPuntosFase, 0.7);
  EXPECT_DOUBLE_EQ(j->FPeces, 12);
  EXPECT_EQ(j->FPuesto, 100);
  EXPECT_FALSE(j->FLlegado);
  EXPECT_DOUBLE_EQ(j->Profundidad, 0);
  EXPECT_EQ(j->FMuerte, 0);
  EXPECT_EQ(j->Alpha, 255);

  // The all-items cheat on a new game: every item, then the new stage's
  // losses.
  juego.ConTodosObjetos = true;
  j->Reiniciar(true, true, true, false);
  for (int n = 0; n < objeto::kNumero; ++n) {
    const int esperado = n == 13 || n == 16 ? 0 : n == 14 || n == 15 ? 2 : objeto::EsContador(n) ? 3 : 1;
    EXPECT_EQ(j->FObjetos[static_cast<size_t>(n)], esperado) << n;
  }
  EXPECT_DOUBLE_EQ(j->FPuntos, 0.8);
  EXPECT_DOUBLE_EQ(j->FVidas, 3.4);
  EXPECT_EQ(j->FProximaVida, 50000);
}

TEST(Jugador, SalidaDeReiniciar) {
  struct Caso {
    int jugadores, numero;
    bool partida, fase;
    double x;
  };
  const Caso casos[] = {
      {1, 1, false, true, 318}, {3, 3, false, true, 200}, {3, 1, true, true, 40},
      {3, 3, false, false, 318},  // respawn: always the middle
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(::testing::Message() << c.jugadores << " " << c.numero);
    JuegoFalso juego;
    TJugador* j = nullptr;
    for (int n = 1; n <= c.jugadores; ++n) {
      TJugador* k = juego.Jugador(n);
      if (n == c.numero) j = k;
    }
    j->X = 600;
    j->Y = 200;
    j->Reiniciar(false, c.partida, c.fase, false);
    EXPECT_DOUBLE_EQ(j->X, c.x);
    EXPECT_DOUBLE_EQ(j->Y, 350);
    EXPECT_DOUBLE_EQ(j->FVelocidad, 34);
  }
}

// ---------------------------------------------------------------------------
// Messages

TEST(Jugador, MensajeDePosicion) {
  struct Caso {
    const char* nombre;
    double x, y, profundidad, anim, velocidad;
    bool llegado;
    int turbo, muerte, espera;
    bool saltando, grieta, tienda;
    int destino;
    std::string bytes;
  };
  const Caso casos[] = {
      // (318 - 40) / 2.3 = 120.9 -> 121; 350 - 110 = 240; 10000 / 32 = 312.5 -> 312
      // = 62 + 1 x 250; flags 64 + 4 + 2 + 1; speed 116.4 -> 116.
      {"corriendo", 318, 350, 10000, 17.5, 116.4, false, 500, -300, 300, true, false, false, 0,
       std::string{20, 121, static_cast<char>(240), 62, 1, 18, 71, 116}},
      // Every value on a code that is replaced: 9, 10, 0, 0, 13, 30, 31.
      {"bytes reservados", 60.7, 120, 0, 13, 31, false, 0, -1, 0, true, false, true, 1,
       std::string("\x14\xFB\xFC\xFA\xFA\xFD\xFE\xFF")},
      // Arrived: frame + 64, no flags. Off the coded range: clamped.
      {"llegado", 20, 80, 3e6, 38, 0, true, 500, -300, 300, true, true, true, 1,
       std::string("\x14\xFA\xFA\xF9\xF9\x66\xFA\xFA")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    JuegoFalso juego;
    TJugador* j = juego.Jugador(2);
    j->X = c.x, j->Y = c.y, j->Profundidad = c.profundidad, j->AnimPos = c.anim, j->FVelocidad = c.velocidad;
    j->FLlegado = c.llegado, j->FTurbo = c.turbo, j->FMuerte = c.muerte, j->FEsperaDisparo = c.espera;
    j->FSaltando = c.saltando, j->FEnGrieta = c.grieta, j->FEnTienda = c.tienda, j->FDestinoAtajo = c.destino;
    EXPECT_EQ(j->MensajePosicion(), c.bytes);
  }
}

TEST(Jugador, MensajeDeEstado) {
  struct Caso {
    const char* nombre;
    std::vector<std::pair<int, int>> objetos;
    double peces, vidas, puntosFase;
    std::string bytes;
  };
  const Caso casos[] = {
      // 64+8+4+1 = 77; 64+8+1 = 73; 64+4 plus 600 div 250 = 70; 600 mod 250 = 100;
      // lives 2; 123456 div 100 = 1234 = 234 + 4 x 250.
      {"normal",
       {{6, 1}, {13, 1}, {0, 1}, {2, 1}, {16, 1}, {3, 1}, {7, 1}, {10, 2}, {15, 1}},
       600.5, 2.4, 123456.7, std::string{29, 77, 73, 70, 100, 2, static_cast<char>(234), 4}},
      // Fish capped at 999 = 249 + 3 x 250; stage score capped at 62499.
      {"topes", {}, 1500, 0.4, 9e6, std::string("\x1D\xFA\xFA\x03\xF9\xFA\xF9\xF9")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    JuegoFalso juego;
    TJugador* j = juego.Jugador(2);
    for (auto [n, v] : c.objetos) j->FObjetos[static_cast<size_t>(n)] = static_cast<int16_t>(v);
    j->FPeces = c.peces, j->FVidas = c.vidas, j->FPuntosFase = c.puntosFase;
    EXPECT_EQ(j->MensajeEstado(), c.bytes);
  }
}

TEST(Jugador, LosMensajesSeEncolan) {
  JuegoFalso juego;
  juego.Online = true;
  juego.CargarMapa();
  TJugador* local = juego.Jugador(1);
  TJugador* remoto = juego.Jugador(2, false);
  juego.Lotes.clear();
  juego.Fotograma();
  // Both positions from the server, by UDP, into the current slot.
  ASSERT_EQ(juego.Lotes.size(), 2u);
  for (const auto& l : juego.Lotes) {
    EXPECT_FALSE(l.Todos);
    EXPECT_TRUE(l.PorUDP);
  }
  EXPECT_EQ(juego.Lotes[0].Mensaje, local->MensajePosicion());
  EXPECT_EQ(juego.Lotes[1].Mensaje, remoto->MensajePosicion());
  // A client sends only its own players' positions.
  juego.Servidor = false;
  juego.Lotes.clear();
  juego.Fotograma();
  ASSERT_EQ(juego.Lotes.size(), 1u);
  EXPECT_EQ(juego.Lotes[0].Mensaje, local->MensajePosicion());
  // A status change goes to every slot by TCP, only for a local player.
  juego.Lotes.clear();
  local->SumarPuntos(10);
  remoto->SumarPuntos(10);
  ASSERT_EQ(juego.Lotes.size(), 1u);
  EXPECT_TRUE(juego.Lotes[0].Todos);
  EXPECT_FALSE(juego.Lotes[0].PorUDP);
  EXPECT_EQ(juego.Lotes[0].Mensaje, local->MensajeEstado());
}

TEST(Jugador, PosicionYEstadoDeIdaYVuelta) {
  JuegoFalso juego;
  juego.CargarMapa();
  TJugador* a = juego.Jugador(1);
  TJugador* b = juego.Jugador(2, false);
  a->X = 250.3, a->Y = 300, a->Profundidad = 20000, a->AnimPos = 17, a->FVelocidad = 80.2;
  a->FTurbo = 900, a->FEnGrieta = true, a->FEnTienda = false, a->FDestinoAtajo = 40000;
  a->FMuerte = -500, a->FSaltando = true, a->FEsperaDisparo = 400;
  for (int n : {0, 3, 6, 9, 13, 17, 18}) a->FObjetos[static_cast<size_t>(n)] = 1;
  a->FObjetos[11] = 3, a->FObjetos[14] = 2;
  a->FPeces = 777.3, a->FVidas = 4.4, a->FPuntosFase = 45678.9;
  b->FMuerte = 0;
  b->Alpha = 255;

  const std::string pos = a->MensajePosicion(), est = a->MensajeEstado();
  b->Noticia();
  ASSERT_TRUE(b->AplicarPosicion(std::string_view(pos).substr(1), 4));
  ASSERT_TRUE(b->AplicarEstado(std::string_view(est).substr(1)));
  // Far away: it snaps to the received place.
  EXPECT_NEAR(b->X, a->X, 2.3 / 2 + 1);
  EXPECT_DOUBLE_EQ(b->Y, 300);
  EXPECT_DOUBLE_EQ(b->Profundidad, 20000);
  EXPECT_EQ(b->FVelRemota, (std::array<double, 3>{0, 0, 0}));
  EXPECT_DOUBLE_EQ(b->AnimPos, 17);
  EXPECT_DOUBLE_EQ(b->FVelocidad, 80);
  EXPECT_EQ(b->FTurbo, 240);
  EXPECT_TRUE(b->FEnGrieta);
  EXPECT_FALSE(b->FEnTienda);
  EXPECT_EQ(b->FDestinoAtajo, 1);
  EXPECT_EQ(b->FMuerte, -360);
  EXPECT_EQ(b->Alpha, 150);
  EXPECT_TRUE(b->FSaltando);
  EXPECT_TRUE(b->FDisparoRemoto);
  for (int n = 0; n < objeto::kNumero; ++n)
    EXPECT_EQ(b->Objeto(n), a->Objeto(n)) << n;
  EXPECT_EQ(b->FObjetos[11], 1);  // counters arrive as owned or not
  EXPECT_DOUBLE_EQ(b->FPeces, 777);
  EXPECT_DOUBLE_EQ(b->FVidas, 4);
  EXPECT_DOUBLE_EQ(b->FPuntosFase, 45600);
  EXPECT_EQ(b->FTiempoMarcador, 2000);
  // The same status again does not light the score up.
  b->FTiempoMarcador = 0;
  b->AplicarEstado(std::string_view(est).substr(1));
  EXPECT_EQ(b->FTiempoMarcador, 0);
  // Local players and wrong lengths are not touched.
  EXPECT_FALSE(a->AplicarPosicion(std::string_view(pos).substr(1), 4));
  EXPECT_FALSE(b->AplicarPosicion(std::string_view(pos).substr(1, 6), 4));
  EXPECT_FALSE(b->AplicarEstado(std::string_view(est)));
}

TEST(Jugador, RitmosDelRemoto) {
  struct Caso {
    const char* nombre;
    double dProfundidad;  // received - current depth
    double dx;            // received - current X
    int hueco;            // gap before the news
    bool prediccion;
    double ultimaX;       // X of the previous message
    std::array<double, 3> ritmo;
  };
  // Received X is 318 (byte 121) plus dx; divisor 4.
  const Caso casos[] = {
      {"cerca: ritmo limitado", 320, 0, 0, false, 318, {0, 0, 3}},  // 320/4 = 80, at most 0 + 3
      {"X limitada", 0, 4.6, 0, false, 318, {0.5, 0, 0}},           // 4.6/4 = 1.15, at most 0 + 0.5
      {"lejos: salta", 6000, 0, 0, false, 318, {0, 0, 0}},
      {"hueco largo: nada", 320, 0, 12, false, 318, {0, 0, 0}},
      {"prediccion", 0, 0, 0, true, 316, {0.5, 0, 0}},             // aims at 2 x 318 - 316 = 320
      {"prediccion demasiado lejos", 0, 0, 0, true, 238, {0, 0, 0}},  // 398 is 80 away: aims at 318
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    JuegoFalso juego;
    juego.CargarMapa();
    juego.Prediccion = c.prediccion;
    TJugador* a = juego.Jugador(1);
    TJugador* b = juego.Jugador(2, false);
    a->X = 318 + c.dx, a->Y = 350, a->Profundidad = 16000, a->FVelocidad = 50;
    b->X = 318, b->Y = 350, b->Profundidad = 16000 - c.dProfundidad;
    b->FUltimaRecibida = {c.ultimaX, 350, 16000};
    const double antes = b->Profundidad;
    b->FSinNoticias = c.hueco;
    b->Noticia();
    b->AplicarPosicion(a->MensajePosicion().substr(1), 4);
    EXPECT_EQ(b->FVelRemota, c.ritmo);
    EXPECT_DOUBLE_EQ(b->Profundidad, c.dProfundidad >= 5000 ? 16000 : antes);
  }
}

TEST(Jugador, LlegadaRemotaUnaVez) {
  JuegoFalso juego;
  juego.CargarMapa();
  TJugador* a = juego.Jugador(1);
  TJugador* b = juego.Jugador(2, false);
  a->FLlegado = true;
  a->AnimPos = 36;
  for (int i = 0; i < 3; ++i) b->AplicarPosicion(a->MensajePosicion().substr(1), 1);
  ASSERT_EQ(juego.Llegadas.size(), 1u);
  EXPECT_EQ(juego.Llegadas[0], b);
  EXPECT_TRUE(b->FLlegado);
  EXPECT_DOUBLE_EQ(b->AnimPos, 36);
}

// ---------------------------------------------------------------------------
// Comparers

TEST(Jugador, Comparadores) {
  JuegoFalso juego;
  TJugador* a = juego.Jugador(1, true, "ANA");
  TJugador* b = juego.Jugador(2, true, "BEA");
  struct Caso {
    const char* nombre;
    int puestoA, puestoB;
    double profA, profB, puntosA, puntosB;
    int llegada, puntos;
  };
  const Caso casos[] = {
      {"puesto", 1, 2, 0, 5000, 10, 90, -1, 1},
      {"profundidad", 100, 100, 5000, 4000, 10, 10, -1, -1},  // equal score: by name
      {"puntos", 100, 100, 5000, 5000, 90, 10, 1, -1},
      {"iguales", 3, 3, 5000, 5000, 10, 10, 0, -1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    a->FPuesto = static_cast<int16_t>(c.puestoA), b->FPuesto = static_cast<int16_t>(c.puestoB);
    a->Profundidad = c.profA, b->Profundidad = c.profB;
    a->FPuntosFase = c.puntosA, b->FPuntosFase = c.puntosB;
    EXPECT_EQ(CompararLlegada(a, b), c.llegada);
    EXPECT_EQ(CompararLlegada(b, a), -c.llegada);
    EXPECT_EQ(CompararPuntos(a, b), c.puntos);
    EXPECT_EQ(CompararPuntos(b, a), -c.puntos);
  }
  EXPECT_EQ(CompararLlegada(a, nullptr), 0);
  EXPECT_EQ(CompararPuntos(nullptr, b), 0);
}

// ---------------------------------------------------------------------------
// Life of a player

TEST(Jugador, AlEntrar) {
  JuegoFalso juego;
  juego.OirSonidos();
  juego.CargarMapa();
  TJugador* a = juego.Jugador(1);
  EXPECT_EQ(juego.TiemposIniciados, 1);  // the first player on a stage starts the clock
  EXPECT_EQ(juego.EstadosEnviados, 1);
  EXPECT_EQ(juego.MasterRecuperado, 1);
  EXPECT_EQ(juego.JugadorEnHueco(1), a);
  EXPECT_TRUE(a->FConMapa);
  EXPECT_EQ(a->FMuerte, -2000);
  EXPECT_EQ(a->Alpha, 150);
  EXPECT_EQ(a->Z(), 10);
  EXPECT_EQ(a->Width, 80);
  EXPECT_EQ(a->AnimCount, 40);
  EXPECT_EQ(a->FSombra->BlendMode, TMezcla::Resta);
  EXPECT_EQ(a->FSombra->Alpha, 100);
  EXPECT_EQ(a->FNube->Alpha, 180);
  EXPECT_EQ(juego.VecesOido("JugadorEntra"), 0);

  TJugador* b = juego.Jugador(2, false);
  EXPECT_EQ(juego.TiemposIniciados, 1);
  EXPECT_EQ(juego.MasterRecuperado, 1);  // only local players take the role back
  EXPECT_EQ(juego.VecesOido("JugadorEntra"), 1);
  EXPECT_EQ(b->FEntrada, nullptr);
  EXPECT_EQ(juego.Jugadores, (std::vector<TJugador*>{a, b}));
}

TEST(Jugador, AlIrse) {
  JuegoFalso juego;
  juego.CargarMapa();
  TJugador* a = juego.Jugador(1);
  TJugador* b = juego.Jugador(2);
  ASSERT_EQ(juego.Enfocado, a);
  const int sprites = juego.MotorJuego.Count();
  a->Dead();
  juego.MotorJuego.Dead();
  EXPECT_EQ(juego.MotorJuego.Count(), sprites - 3);  // with its shadow and cloud
  EXPECT_EQ(juego.Jugadores, (std::vector<TJugador*>{b}));
  EXPECT_EQ(juego.JugadorEnHueco(1), nullptr);
  EXPECT_EQ(juego.JugadorEnHueco(2), b);
  EXPECT_EQ(juego.SeFueron, (std::vector<TJugador*>{a}));
  EXPECT_EQ(juego.Enfocado, b);

  // The shadow may go first: the player forgets it.
  b->FSombra->Dead();
  juego.MotorJuego.Dead();
  EXPECT_EQ(b->FSombra, nullptr);
  juego.Fotograma();
  b->Dead();
  juego.MotorJuego.Dead();
  EXPECT_EQ(juego.MotorJuego.Count(), 0);
}

// ---------------------------------------------------------------------------
// Shadow and cloud

TEST(Jugador, SombraYNube) {
  JuegoFalso juego;
  TJugador* j = EnCarrera(juego);
  juego.Fotograma();  // the first projection
  juego.Fotograma();
  ASSERT_TRUE(j->EnVista);
  EXPECT_TRUE(j->FSombra->Visible);
  EXPECT_FALSE(j->FNube->Visible);
  EXPECT_DOUBLE_EQ(j->FSombra->X, j->X3D);
  EXPECT_EQ(j->FSombra->Width, 80 * j->Ancho3D / 80);
  EXPECT_EQ(j->FSombra->Z(), 9);
  EXPECT_DOUBLE_EQ(j->FSombra->AnimPos, 0);  // on the ground
  j->FTurbo = 5000;
  juego.Fotograma();
  EXPECT_TRUE(j->FNube->Visible);
  EXPECT_EQ(j->FNube->Z(), 11);
  // Up in a jump the frame follows the height, never past the last one.
  j->FTurbo = 0;
  Pulsar(juego, 1, {isButton1});
  double mayor = 0;
  for (int i = 0; i < 200 && j->FSaltando; ++i) {
    juego.Fotograma();
    mayor = std::max(mayor, j->FSombra->AnimPos);
    EXPECT_DOUBLE_EQ(j->FSombra->AnimPos, std::min(3, static_cast<int>(4 * (350 - j->Y) / 40)));
  }
  EXPECT_DOUBLE_EQ(mayor, 3);
  // In a crack: no shadow.
  j->FEnGrieta = true;
  juego.Fotograma();
  EXPECT_FALSE(j->FSombra->Visible);
}

// ---------------------------------------------------------------------------
// Replays

TEST(Jugador, LaHuellaRepiteLaPartida) {
  auto jugar = [](bool desvio) {
    JuegoFalso juego;
    TJugador* j = EnCarrera(juego, 0, 40);
    juego.Objeto(0, 8, 300, 400, 60, 30);
    juego.Objeto(2, 15, 100, 410, 100, 20);
    const std::vector<std::vector<int>> guion = {{isUp}, {isUp, isLeft}, {isButton1}, {}, {isRight}, {isDown}};
    for (int i = 0; i < 300; ++i) {
      const auto& t = guion[static_cast<size_t>(i / 7) % guion.size()];
      juego.FTeclas[1].reset();
      for (int e : t) juego.FTeclas[1][static_cast<size_t>(e)] = true;
      if (desvio && i == 3) juego.FTeclas[1][isRight] = true;
      juego.Fotograma(15 + i % 3);
    }
    return j->Huella();
  };
  const uint64_t h = jugar(false);
  EXPECT_EQ(jugar(false), h);
  EXPECT_NE(jugar(true), h);
}

TEST(Jugador, HuellaDistingueElEstado) {
  JuegoFalso juego;
  TJugador* j = juego.Jugador(1);
  const uint64_t h = j->Huella();
  j->FPeces += 1;
  EXPECT_NE(j->Huella(), h);
  j->FPeces -= 1;
  EXPECT_EQ(j->Huella(), h);
  j->FObjetos[7] = 1;
  EXPECT_NE(j->Huella(), h);
}
