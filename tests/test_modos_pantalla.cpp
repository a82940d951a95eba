// The 640 display shows the 720 one with 40 pixels cut on each side: the
// sprite engine's world offset is -40 there and 0 in wide mode. The catch and
// hit zones that compare an on-screen (projected) point with a sprite's own
// coordinates take the offset back off the projected point, so each zone lies
// at the same place on the road in both modes, up to its last pixel.
#include <gtest/gtest.h>

#include <string>

#include "actors/Efectos.h"
#include "actors/Monstruo.h"
#include "tests/EnemigosPrueba.h"

namespace {

using pruebas::TEventoZoo;
using pruebas::Zoo;

// The display of the given width: the drawing surface and the world offset
// the main window sets for it.
void Modo(Zoo& zoo, int ancho) {
  zoo.juego.Superficie.Inicializar(ancho, 480, false);
  zoo.juego.MotorJuego.WorldX = (ancho - 640) / 2 - 40;
  zoo.juego.MotorJuego.WorldY = 0;
}

class EnAmbosModos : public ::testing::TestWithParam<int> {};

std::string NombreModo(const ::testing::TestParamInfo<int>& i) { return "Ancho" + std::to_string(i.param); }

INSTANTIATE_TEST_SUITE_P(Pantalla, EnAmbosModos, ::testing::Values(640, 720), NombreModo);

// The runner (x 318, 80 wide: centre 358) catches a fish (64 wide) whose
// projected centre is less than 70 pixels from its own; a fish at the
// camera's depth is drawn where it stands, so X 257..395 are caught.
TEST_P(EnAmbosModos, PezAtrapadoHastaElBordeDeSuZona) {
  struct Caso {
    double x;
    bool atrapado;
  };
  const Caso casos[] = {{256, false}, {257, true}, {326, true}, {395, true}, {396, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.x);
    Zoo zoo;
    Modo(zoo, GetParam());
    TJugador* p = zoo.Corredor(1, 20 * 1024);
    auto* pez = zoo.Crear<TEnemigo1>({.Numero = 1, .X = 300, .Y = 300, .Bloque = 20, .Objetivo = 1});
    ASSERT_NE(pez, nullptr);
    // Still, at the camera's depth.
    pez->X = c.x;
    pez->FVelocidad = 0;
    pez->FDesfase = 0;
    pez->Profundidad = p->Profundidad;
    zoo.Dibujar();
    const double peces = p->FPeces;
    pez->DoMove(16);
    EXPECT_EQ(pez->Muerto(), c.atrapado);
    EXPECT_NEAR(p->FPeces - peces, c.atrapado ? 1 : 0, 1e-3);
  }
}

// A shot fired by the runner (its centre at x 358) reaches a walker boss
// standing at X 218, 896 behind the camera (where a shot aims at a boss in
// its first frame): the shot's centre lies 140 pixels right of the boss's X,
// so a hit box from 140 or to 140 is hit, one from 141 or to 139 is not.
TEST_P(EnAmbosModos, JefeAlcanzadoHastaElBordeDeSuCaja) {
  struct Caso {
    int x1, x2;
    bool alcanzado;
  };
  const Caso casos[] = {{100, 140, true}, {100, 139, false}, {140, 200, true}, {141, 200, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.x1) + ".." + std::to_string(c.x2));
    Zoo zoo(100);
    Modo(zoo, GetParam());
    TJugador* p = zoo.Corredor(1, 50 * 1024);
    auto* jefe = zoo.Crear<TMonstruo1>({.Numero = 1, .Clase = "M", .X = 218, .Y = 150, .Bloque = 100,
                                        .Velocidad = 0, .Id = 500, .Objetivo = 1});
    ASSERT_NE(jefe, nullptr);
    jefe->Profundidad = p->Profundidad - 896;
    jefe->FCajaColision = {c.x1, c.x2, 0, 300};
    auto* disparo = zoo.juego.MotorJuego.Crear<TDisparo>(zoo.juego, *p);
    zoo.Dibujar();
    disparo->DoMove(16);
    EXPECT_EQ(jefe->FDanyo, c.alcanzado ? 1 : 0);
    EXPECT_EQ(disparo->Muerto(), c.alcanzado);
  }
}

}  // namespace
