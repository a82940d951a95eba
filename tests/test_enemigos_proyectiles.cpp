// The bullets: fading projectiles, enemy bullets, ink, lightning, bombs and
// falling blocks.
#include <gtest/gtest.h>

#include <cstdlib>

#include "actors/Enemigos.h"
#include "tests/EnemigosPrueba.h"

namespace {

using pruebas::TEventoZoo;
using pruebas::Zoo;

// The player of these tests stands at x 318, y 350 (80 x 85): its centre is
// (358, 392.5).
constexpr double kCentroX = 358, kCentroY = 392.5;

// Ink as a squid squirts it, riding `objetivo` (an enemy event of kind 14
// fires the enemy bullet instead).
TEnemigo14* Tinta(Zoo& zoo, TJugador* objetivo) {
  auto* t = dynamic_cast<TEnemigo14*>(NuevoEnemigo(zoo.juego, 14, 0, "A"));
  if (!t) return nullptr;
  t->Profundidad = objetivo->Profundidad;
  t->FijarObjetivo(objetivo);
  return t;
}

TEST(Balas, ValoresDeCadaTipo) {
  struct Caso {
    int tipo;
    bool danino, destructible;
    int16_t puntos;
    int alpha;
    int cuadros;  // AnimCount: frames of one row
  };
  // The pictures of the zoo: 4 frames in a row, the falling block 2 x 2. An
  // event of kind 14 makes the enemy bullet; the ink (-14) is the squid's.
  const Caso casos[] = {
      {5, true, false, 0, 0, 4},    {11, true, false, 0, 255, 4},  {14, true, false, 0, 255, 4},
      {-14, false, false, 0, 255, 4}, {17, true, false, 0, 255, 4}, {19, true, true, 100, 255, 4},
      {22, true, false, 0, 255, 2},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    Zoo zoo;
    TJugador* p = zoo.Corredor(1);
    TEnemigoComun* e = c.tipo < 0 ? Tinta(zoo, p)
                                  : zoo.Crear<TEnemigoComun>({.Numero = c.tipo, .Bloque = 4, .Objetivo = 1});
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->FTipo, c.tipo == 14 ? 11 : std::abs(c.tipo));
    EXPECT_EQ(e->FDanino, c.danino);
    EXPECT_EQ(e->FDestructible, c.destructible);
    EXPECT_EQ(e->FPuntosRotura, c.puntos);
    EXPECT_FALSE(e->FConSombra);
    EXPECT_EQ(e->Z(), 8);
    EXPECT_EQ(e->Alpha, c.alpha);
    EXPECT_EQ(e->AnimCount, c.cuadros);
    EXPECT_EQ(e->FEnVuelo, c.tipo == 22);
  }
}

// Placed by an event, a bullet aims from its top-left at its target's centre:
// the axis with the larger distance moves at the full speed.
TEST(Balas, ApuntanDesdeSuEsquinaAlCentroDelObjetivo) {
  struct Caso {
    int tipo;
    double y;  // where it starts (the bomb always at the top)
  };
  const Caso casos[] = {{5, 100}, {11, 100}, {14, 100}, {17, 100}, {19, 0}, {22, 100}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    Zoo zoo;
    zoo.juego.OirSonidos();
    zoo.Corredor(1);
    auto* e = zoo.Crear<TEnemigoComun>({.Numero = c.tipo, .X = 100, .Y = 100, .Bloque = 4, .Velocidad = 128,
                                        .Objetivo = 1});
    ASSERT_NE(e, nullptr);
    EXPECT_DOUBLE_EQ(e->Y, c.y);
    const double dx = kCentroX - 100, dy = kCentroY - c.y;  // dy is the larger in every case
    EXPECT_DOUBLE_EQ(e->FDireccionY, 0.5);
    EXPECT_DOUBLE_EQ(e->FDireccionX, 0.5 * dx / dy);
    EXPECT_EQ(zoo.juego.VecesOido("BOMBA"), c.tipo == 19 ? 1 : 0);
  }
}

// All but the fading projectile keep to their target's depth, and end when
// the target is gone (a player that left the game counts as none). The ink
// (-14) is the squid's.
TEST(Balas, MontanSobreSuObjetivoYSinElSeVan) {
  for (const int tipo : {5, 11, 14, -14, 17, 19, 22}) {
    SCOPED_TRACE(tipo);
    const bool monta = tipo != 5;
    Zoo zoo;
    TJugador* p = zoo.Corredor(1, 3000);
    TEnemigoComun* e = tipo < 0 ? Tinta(zoo, p)
                                : zoo.Crear<TEnemigoComun>({.Numero = tipo, .X = 100, .Y = 100, .Bloque = 10,
                                                            .Velocidad = 16, .Objetivo = 1});
    ASSERT_NE(e, nullptr);
    if (tipo < 0) {
      e->X = e->Y = 100;
      e->Profundidad = 10240;
    }
    e->DoMove(16);
    EXPECT_DOUBLE_EQ(e->Profundidad, monta ? 3000 : 10240);
    zoo.juego.QuitarJugador(1, "");
    e->DoMove(16);
    EXPECT_EQ(e->Muerto(), monta);
  }
}

TEST(Balas, FueraDeLaPantallaSeAcaban) {
  struct Caso {
    double x, y;
    bool fuera;
  };
  const Caso casos[] = {{-101, 200, true}, {801, 200, true}, {300, -101, true}, {300, 501, true},
                        {-99, 200, false}, {300, 499, false}};
  for (const int tipo : {5, 11, 17, 19}) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::to_string(tipo) + " at " + std::to_string(c.x) + ", " + std::to_string(c.y));
      Zoo zoo;
      zoo.Corredor(1);
      auto* e = zoo.Crear<TEnemigoComun>({.Numero = tipo, .Bloque = 4, .Objetivo = 1});
      ASSERT_NE(e, nullptr);
      e->FDireccionX = e->FDireccionY = 0;
      e->X = c.x;
      e->Y = c.y;
      e->DoMove(16);
      EXPECT_EQ(e->Muerto(), c.fuera);
    }
  }
}

// An enemy event of kind 14 fires the enemy bullet, as kind 11 does: on a
// flat stage it comes at the runner and kills it; no ink is ever made.
TEST(Balas, ElEventoDeTipoCatorceMataComoElOnce) {
  for (const int tipo : {11, 14}) {
    SCOPED_TRACE(tipo);
    Zoo zoo(400, 0);
    TJugador* p = zoo.Corredor(1, 5000);
    // Fired far up on the right, it flies at the runner.
    TEnemigo* bala = zoo.Crear({.Numero = tipo, .X = 600, .Y = 120, .Bloque = 10, .Velocidad = 128, .Objetivo = 1});
    ASSERT_NE(bala, nullptr);
    EXPECT_NE(dynamic_cast<TEnemigo11*>(bala), nullptr);
    for (int i = 0; i < 400 && p->FMuerte == 0; ++i) zoo.Fotograma();
    EXPECT_GT(p->FMuerte, 0) << "the runner was not killed";
    EXPECT_TRUE(zoo.Todos<TEnemigo14>().empty());
  }
}

TEST(ProyectilQueAparece, InofensivoMientrasAparece) {
  struct Caso {
    int32_t vida;  // time since it was made
    int alpha;
    bool danino;
  };
  const Caso casos[] = {{0, 0, false}, {400, 127, false}, {799, 254, false}, {800, 255, true}, {5000, 255, true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.vida);
    Zoo zoo;
    TJugador* p = zoo.Corredor(1, 5000);
    auto* e = zoo.Crear<TEnemigo5>({.Numero = 5, .Bloque = 5, .Objetivo = 1});
    ASSERT_NE(e, nullptr);
    // On top of the player, sliding right.
    e->X = p->X;
    e->Y = p->Y;
    e->FDireccionX = 0.5;
    e->FDireccionY = 0;
    e->FTiempoVida = c.vida;
    e->DoMove(16);
    EXPECT_EQ(e->Alpha, c.alpha);
    EXPECT_EQ(e->FDanino, c.danino);
    EXPECT_DOUBLE_EQ(e->X, p->X + (c.danino ? 8 : 0)) << "it only moves once it hurts";
    EXPECT_EQ(p->FMuerte, c.danino ? 1 : 0);
  }
}

TEST(Tinta, CiegaSalvoAQuienSePuedeLibrar) {
  struct Caso {
    const char* nombre;
    bool local = true;
    int16_t tinta = 0;     // item 15
    int32_t muerte = 0;
    bool enTienda = false;
    double distancia = 0;  // depth between ink and player
    int32_t cegado = 0;
    bool acaba = true;     // the ink is used up
    const char* sonido = "";
  };
  const Caso casos[] = {
      {.nombre = "ciega 10 s", .cegado = 10000, .sonido = "CEGADO"},
      {.nombre = "con el objeto de tinta no; el objeto no se gasta", .tinta = 2, .sonido = "ToqueJugador"},
      {.nombre = "un inmune no se ciega", .muerte = -3000},
      {.nombre = "uno que muere tampoco", .muerte = 50},
      {.nombre = "un remoto no la toca aqui", .local = false, .acaba = false},
      {.nombre = "en la tienda no", .enTienda = true, .acaba = false},
      {.nombre = "a 500 de profundidad no", .distancia = 500, .acaba = false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Zoo zoo;
    zoo.juego.OirSonidos();
    TJugador* p = zoo.Corredor(1, 5000, c.local);
    p->FObjetos[objeto::Tinta] = c.tinta;
    p->FMuerte = c.muerte;
    p->FEnTienda = c.enTienda;
    TEnemigo14* e = Tinta(zoo, p);
    ASSERT_NE(e, nullptr);
    e->FDireccionX = e->FDireccionY = 0;
    e->X = p->X;
    e->Y = p->Y;
    // It rides at its target's depth: the distance comes from a second player.
    if (c.distancia != 0) {
      TJugador* otro = zoo.Corredor(2, 5000 + c.distancia);
      otro->X = 600;  // out of the ink's way
      e->FijarObjetivo(otro);
    }
    e->DoMove(16);
    EXPECT_EQ(p->FCegado, c.cegado);
    EXPECT_EQ(e->Muerto(), c.acaba);
    EXPECT_EQ(p->FObjetos[objeto::Tinta], c.tinta);
    if (*c.sonido) { EXPECT_EQ(zoo.juego.VecesOido(c.sonido), 1); }
    for (const char* otro : {"CEGADO", "ToqueJugador"})
      if (std::string(otro) != c.sonido) { EXPECT_EQ(zoo.juego.VecesOido(otro), 0) << otro; }
  }
}

TEST(BloqueQueCae, AterrizaYSeVaDosSegundosYMedioDespues) {
  Zoo zoo;
  zoo.Corredor(1);
  // 72 x 72: it lands when its bottom passes y 440, that is once Y > 368.
  auto* e = zoo.Crear<TEnemigo22>({.Numero = 22, .X = 300, .Y = 300, .Bloque = 4, .Objetivo = 1});
  ASSERT_NE(e, nullptr);
  e->FDireccionX = 0;
  e->FDireccionY = 0.5;
  int t = 0;
  while (e->FEnVuelo && t < 1000) {
    EXPECT_EQ(e->AnimStart, 0) << "the falling row";
    e->DoMove(10);
    t += 10;
  }
  ASSERT_FALSE(e->FEnVuelo);
  EXPECT_DOUBLE_EQ(e->Y, 370);
  EXPECT_EQ(e->AnimStart, e->AnimCount) << "the landed row";
  const double y = e->Y;
  for (int i = 0; i < 250; ++i) e->DoMove(10);
  EXPECT_FALSE(e->Muerto()) << "2500 ms after landing it is still there";
  EXPECT_DOUBLE_EQ(e->Y, y) << "landed, it stays";
  e->DoMove(10);
  EXPECT_TRUE(e->Muerto());
}

}  // namespace
