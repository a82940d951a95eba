// Shots, bubbles and explosions on the fake game: how far and how long a shot
// flies, what it hits (enemies, bosses one block behind, other local
// players), what ends it, and the bubbles' and explosions' short lives.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "actors/Efectos.h"
#include "actors/Jugador.h"
#include "tests/JuegoFalso.h"

using pruebas::EnemigoFalso;
using pruebas::JuegoFalso;

namespace {

template <typename T>
std::vector<T*> Todos(JuegoFalso& juego) {
  std::vector<T*> r;
  for (int i = 0; i < juego.MotorJuego.Count(); ++i)
    if (auto* s = dynamic_cast<T*>(juego.MotorJuego.Items(i))) r.push_back(s);
  return r;
}

// A player that fires by pressing button 2 (item 4).
TJugador* Tirador(JuegoFalso& juego, int numero = 1) {
  TJugador* j = juego.Jugador(numero);
  j->FObjetos[objeto::Arma] = 1;
  j->FMuerte = 0;
  return j;
}

void Disparar(JuegoFalso& juego, int numero = 1) {
  juego.Teclas(numero, {isButton2});
  juego.Fotograma();
  juego.Teclas(numero, {});
}

}  // namespace

TEST(Disparo, VuelaDelanteDeSuDueno) {
  JuegoFalso juego;
  juego.OirSonidos();
  juego.CargarMapa(0, 200);
  TJugador* j = Tirador(juego);
  Disparar(juego);
  auto disparos = Todos<TDisparo>(juego);
  ASSERT_EQ(disparos.size(), 1u);
  TDisparo* d = disparos[0];
  EXPECT_EQ(juego.VecesOido("DISPARO"), 1);
  EXPECT_EQ(j->FEsperaDisparo, 512);
  EXPECT_DOUBLE_EQ(d->X, j->CentroX() - 12);
  EXPECT_EQ(d->Z(), 8);

  struct Paso {
    int fotogramas;  // in total, of 16 ms
    int recorrido, alpha;
  };
  // 8 per ms; opaque while (6000 - travelled) div 6 >= 255.
  const Paso pasos[] = {{1, 128, 255}, {34, 4352, 255}, {35, 4480, 253}, {40, 5120, 146}, {46, 5888, 18}};
  int hechos = 0;
  for (const Paso& p : pasos) {
    SCOPED_TRACE(p.fotogramas);
    juego.Teclas(1, {isUp});
    juego.Fotogramas(p.fotogramas - hechos);
    hechos = p.fotogramas;
    ASSERT_EQ(Todos<TDisparo>(juego).size(), 1u);
    EXPECT_EQ(d->FRecorrido, p.recorrido);
    EXPECT_DOUBLE_EQ(d->Profundidad, j->Profundidad + p.recorrido);
    EXPECT_EQ(d->Alpha, p.alpha);
  }
  juego.Fotograma();  // 6016: gone
  EXPECT_TRUE(Todos<TDisparo>(juego).empty());
}

TEST(Disparo, EsperaYNuevaPulsacion) {
  JuegoFalso juego;
  juego.CargarMapa(0, 200);
  TJugador* j = Tirador(juego);
  juego.Teclas(1, {isButton2});
  juego.Fotogramas(40);  // held: one shot only
  EXPECT_EQ(Todos<TDisparo>(juego).size(), 1u);
  juego.Teclas(1, {});
  juego.Fotograma();
  EXPECT_EQ(j->FEsperaDisparo, 0);
  Disparar(juego);
  EXPECT_EQ(Todos<TDisparo>(juego).size(), 2u);
  // Without item 4 nothing is fired.
  j->FObjetos[objeto::Arma] = 0;
  juego.Fotogramas(50);
  Disparar(juego);
  EXPECT_EQ(Todos<TDisparo>(juego).size(), 0u);
}

TEST(Disparo, RemotoDisparaCuandoSeLePide) {
  JuegoFalso juego;
  juego.CargarMapa(0, 200);
  TJugador* r = juego.Jugador(2, false);
  juego.Fotograma();
  EXPECT_TRUE(Todos<TDisparo>(juego).empty());
  r->FDisparoRemoto = true;
  juego.Fotograma();
  EXPECT_EQ(Todos<TDisparo>(juego).size(), 1u);
  EXPECT_FALSE(r->FDisparoRemoto);
}

// The owner stands still (a remote copy without motion), so the shot's depth
// is known in every frame: D + 128 in the frame after it was fired.
TEST(Disparo, EnemigosYJefes) {
  struct Caso {
    const char* nombre;
    bool jefe, sinColision;
    double profundidad;  // of the enemy, relative to the owner
    int resultado;       // what the enemy's hit operation answers
    bool preguntado, acaba;
  };
  const Caso casos[] = {
      {"enemigo a su altura", false, false, 128, 1, true, true},
      {"enemigo que no se deja", false, false, 128, 0, true, false},
      {"enemigo un bloque atras", false, false, 128 - 1024, 1, false, false},
      {"jefe un bloque atras", true, false, 128 - 1024, 1, true, true},
      {"jefe a su altura", true, false, 128, 1, false, false},
      {"sin colision", false, true, 128, 1, false, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    JuegoFalso juego;
    juego.CargarMapa(0, 200);
    TJugador* dueno = juego.Jugador(1, false);
    dueno->Profundidad = 10000;
    juego.MotorJuego.ProfundidadCamara = 9500;
    auto* e = juego.MotorJuego.Crear<EnemigoFalso>(static_cast<int16_t>(c.resultado));
    e->FijarImagen(juego.Imagenes.Find("Jugador1"));
    e->FClase = c.jefe ? "M" : "N";
    e->FSinColision = c.sinColision;
    e->X = dueno->X;                 // centred on the shot
    e->Y = dueno->Y + 12 - 42.5;
    e->Profundidad = 10000 + c.profundidad;
    juego.Enemigos.push_back(e);
    dueno->FDisparoRemoto = true;
    juego.Fotograma();  // fired and first drawn
    ASSERT_EQ(Todos<TDisparo>(juego).size(), 1u);
    juego.Fotograma();
    ASSERT_EQ(e->Toques.size(), c.preguntado ? 1u : 0u);
    if (c.preguntado) {
      const int apuntada = c.jefe ? 10128 - 1024 : 10128;
      EXPECT_EQ(e->Toques[0].Profundidad, apuntada);
      EXPECT_EQ(e->Toques[0].Potencia, 1);
      EXPECT_EQ(e->Autor, dueno);
    }
    EXPECT_EQ(Todos<TDisparo>(juego).empty(), c.acaba);
    EXPECT_EQ(dueno->FEsperaDisparo, c.acaba ? 50 : 512 - 16);
    juego.Enemigos.clear();
  }
}

TEST(Disparo, OtrosJugadoresLocalesNoLosRemotos) {
  for (const bool local : {true, false}) {
    SCOPED_TRACE(local);
    JuegoFalso juego;
    juego.OirSonidos();
    juego.CargarMapa(0, 200);
    TJugador* tirador = Tirador(juego);
    TJugador* otro = juego.Jugador(2, local);
    otro->FMuerte = 0;
    otro->X = tirador->X;
    tirador->Profundidad = 10000;
    otro->Profundidad = 10600;
    otro->FVelocidad = 100;
    otro->FTurbo = 3000;
    Disparar(juego);
    double velocidad = 0;
    bool golpeado = false;
    for (int i = 0; i < 20 && !golpeado; ++i) {
      velocidad = otro->FVelocidad;
      juego.Fotograma();
      golpeado = otro->FCaida == 5;
    }
    EXPECT_EQ(golpeado, local);
    EXPECT_EQ(juego.VecesOido("GOLPE"), local ? 1 : 0);
    if (!local) continue;
    EXPECT_TRUE(Todos<TDisparo>(juego).empty());
    EXPECT_NEAR(otro->FVelocidad, velocidad * 0.6, 0.1);  // the frame's own change is small
    EXPECT_EQ(otro->FTurbo, 0);
    // One hop, landing 500 further on.
    const double p = otro->Profundidad;
    for (int i = 0; i < 400 && otro->FCaida != 0; ++i) juego.Fotograma();
    EXPECT_EQ(otro->FCaida, 0);
    EXPECT_GE(otro->Profundidad, p + 500);
  }
}

TEST(Disparo, AcabaSiSuDuenoSeVa) {
  JuegoFalso juego;
  juego.CargarMapa(3, 200);
  TJugador* j = Tirador(juego);
  Disparar(juego);
  juego.MotorJuego.Crear<TBurbujas>(juego, *j);
  ASSERT_EQ(Todos<TDisparo>(juego).size(), 1u);
  juego.QuitarJugador(1, "1");
  juego.Fotograma();  // the player is freed, its shot and bubbles end
  EXPECT_TRUE(Todos<TDisparo>(juego).empty());
  EXPECT_TRUE(Todos<TBurbujas>(juego).empty());
  EXPECT_EQ(juego.MotorJuego.Count(), 0);
}

TEST(Burbujas, SubenSeMecenYSeApagan) {
  JuegoFalso juego;
  juego.CargarMapa(3, 200);
  TJugador* j = juego.Jugador(1, false);  // a remote copy stands still
  j->Profundidad = 3000;
  auto* b = juego.MotorJuego.Crear<TBurbujas>(juego, *j);
  EXPECT_GE(b->X, j->CentroX() - 30);
  EXPECT_LT(b->X, j->CentroX() + 30);
  EXPECT_EQ(b->Alpha, 255);
  const double x = b->X, y = b->Y;
  juego.Fotograma();
  // k = (5100 div 4) mod 256 = 251.
  EXPECT_DOUBLE_EQ(b->Y, y - 1);
  EXPECT_NEAR(b->X, x + std::cos(2 * std::numbers::pi * 251 / 256), 1e-12);
  EXPECT_EQ(b->FVida, 5084);
  EXPECT_EQ(b->Alpha, 254);
  EXPECT_DOUBLE_EQ(b->Profundidad, 3000);
  juego.Fotogramas(100);
  EXPECT_EQ(b->Alpha, 174);  // 3484 / 20 = 174.2
  EXPECT_DOUBLE_EQ(b->Y, y - 101);
  juego.Fotogramas(217);  // 5100 - 16 x 318 = 12: still there
  ASSERT_EQ(Todos<TBurbujas>(juego).size(), 1u);
  EXPECT_EQ(b->Alpha, 1);
  juego.Fotograma();
  EXPECT_TRUE(Todos<TBurbujas>(juego).empty());
}

TEST(Burbujas, BajoElAguaCadaPocoTiempo) {
  JuegoFalso juego;
  juego.CargarMapa(3, 200);
  TJugador* j = juego.Jugador(1);
  juego.Fotograma();  // one at once, the next in 1..4 s
  EXPECT_EQ(Todos<TBurbujas>(juego).size(), 1u);
  const int espera = j->FTiempoBurbujas;
  EXPECT_GE(espera, 1000);
  EXPECT_LT(espera, 4000);
  juego.Fotogramas((espera + 15) / 16 - 1);
  EXPECT_EQ(Todos<TBurbujas>(juego).size(), 1u);
  juego.Fotograma();
  EXPECT_EQ(Todos<TBurbujas>(juego).size(), 2u);
  JuegoFalso seco;
  seco.CargarMapa(0, 200);
  seco.Jugador(1);
  seco.Fotogramas(250);
  EXPECT_TRUE(Todos<TBurbujas>(seco).empty());
}

TEST(Explosion, TipoNegativoNoSeVe) {
  JuegoFalso juego;
  auto* e = juego.MotorJuego.Crear<TExplosion>(juego, int16_t{-1});
  EXPECT_TRUE(e->Muerto());
  juego.MotorJuego.Draw();
  EXPECT_EQ(juego.MotorJuego.DrawCount(), 0);
  juego.MotorJuego.Dead();
  EXPECT_EQ(juego.MotorJuego.Count(), 0);
}

TEST(Explosion, SeVeUnaSolaVez) {
  JuegoFalso juego;
  auto* e = juego.MotorJuego.Crear<TExplosion>(juego, int16_t{1});
  e->X = 100;
  e->Y = 80;
  EXPECT_EQ(e->Z(), 14);
  EXPECT_EQ(e->AnimCount, 8);
  EXPECT_TRUE(e->FAditiva);
  double previo = -1;
  int ms = 0;
  while (!Todos<TExplosion>(juego).empty() && ms < 5000) {
    EXPECT_GE(e->AnimPos, previo);
    previo = e->AnimPos;
    juego.Fotograma();
    ms += 16;
  }
  // 8 frames at one per 128 ms: gone once the position rounds to 8.
  EXPECT_EQ(ms, 61 * 16);
  // A kind with no picture ends at once.
  juego.MotorJuego.Crear<TExplosion>(juego, int16_t{2});
  juego.Fotograma();
  EXPECT_TRUE(Todos<TExplosion>(juego).empty());
}
