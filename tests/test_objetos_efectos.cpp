// What each of the shop's goods changes, measured on the behaviour itself:
// the same scene played without and with the good. The goods that act on
// the player's own movement, fire and zones are measured in the race; the
// catalogue, the extra plays and the extra time in the shop.
//
// The guards against enemies (anemones, barriers, fireballs, lightning, red
// hedgehogs, bats and albatrosses, invisible blocks, ink and rocks) act in
// the enemies' contact rules. What the player's side does with them is
// measured here: they are bought, kept from stage to stage (the invisible
// block glasses and the ink goggles lose one stage each time) and told to the
// other computers in the status message. Their effect on an enemy contact
// belongs to the enemies' tests.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "actors/Efectos.h"
#include "actors/Jugador.h"
#include "actors/Tienda.h"
#include "tests/JuegoFalso.h"

using pruebas::JuegoFalso;

namespace {

// A player racing on a stage, no longer immune, the shop installed.
TJugador* EnCarrera(JuegoFalso& juego) {
  TJugador::GanchoTienda() = tienda::Paso;
  juego.OirSonidos();
  juego.CargarMapa(0, 100);
  TJugador* j = juego.Jugador(1);
  j->FMuerte = 0;
  j->Alpha = 255;
  return j;
}

void Pulsar(JuegoFalso& juego, std::initializer_list<int> teclas) {
  juego.Teclas(1, teclas);
  juego.Fotograma();
  juego.Teclas(1, {});
}

// In the shop, just arrived.
void EnLaTienda(TJugador& j, double peces) {
  j.FEnTienda = true;
  j.FAnimacionTienda = 0;
  j.FTiempoSalida = 0;
  j.FCursor = tienda::kCursorSalida;
  j.FTiendaAbierta = true;
  j.FJugadasTragaperras = 3;
  j.FFactorPrecio = 1;
  j.FPeces = peces;
}

int Disparos(JuegoFalso& juego) {
  int n = 0;
  for (int i = 0; i < juego.MotorJuego.Count(); ++i)
    if (dynamic_cast<TDisparo*>(juego.MotorJuego.Items(i))) ++n;
  return n;
}

TEST(EfectosDeLosObjetos, CadaObjetoCambiaLoSuyo) {
  struct Caso {
    const char* nombre;
    int objeto;
    std::function<double(JuegoFalso&, TJugador&)> medir;
    double sin, con;
  };
  // Take-off drift of a jump to the right: 0.125 px/ms, less 1/32768 per ms,
  // over five frames of 16 ms after the take-off frame.
  const double deriva = 16 * (5 * 0.125 - (1 + 2 + 3 + 4 + 5) * 16 / 32768.0);
  const Caso casos[] = {
      {"el catalogo muestra lo mejor", objeto::VerTodo,
       [](JuegoFalso&, TJugador& j) {
         EnLaTienda(j, 0);
         int n = 0;
         for (int p = 0; p < tienda::kArticulos; ++p) n += tienda::Disponible(j, p);
         return double(n);
       },
       14, 19},
      {"jugadas de mas en la tragaperras", objeto::Tragaperras,
       [](JuegoFalso& juego, TJugador& j) {
         EnLaTienda(j, 10);
         j.FEnTragaperras = true;
         j.FEstadoTragaperras = 1;
         j.FApuesta = 1;
         Pulsar(juego, {isButton1});
         return double(j.FJugadasTragaperras);
       },
       2, 3},
      {"girar en el aire", objeto::GiroEnSalto,
       [](JuegoFalso& juego, TJugador& j) {
         Pulsar(juego, {isButton1, isRight});
         const double x = j.X;
         juego.Teclas(1, {isLeft});
         juego.Fotogramas(5);
         return j.X - x;
       },
       deriva, -0.15 * 16 * 5},
      {"disparar con el boton 2", objeto::Arma,
       [](JuegoFalso& juego, TJugador&) {
         Pulsar(juego, {isButton2});
         return double(Disparos(juego));
       },
       0, 1},
      {"saltos mas altos", objeto::SaltoLargo,
       [](JuegoFalso& juego, TJugador& j) {
         Pulsar(juego, {isButton1});
         return j.FCimaSalto;
       },
       310, 260},
      {"correr mas rapido", objeto::Carrera,
       [](JuegoFalso& juego, TJugador& j) {
         juego.Teclas(1, {isUp});
         juego.Fotogramas(400);
         return j.FVelocidad;
       },
       116, 162},
      {"sin deriva en las curvas", objeto::Curvas,
       [](JuegoFalso& juego, TJugador& j) {
         juego.Zona(2, 0, 50);
         const double x = j.X;
         juego.Fotogramas(10);
         return j.X - x;
       },
       -10, 0},
      {"la campana avisa del atajo", objeto::Campana,
       [](JuegoFalso& juego, TJugador& j) {
         juego.Zona(8, 2, 3, 60);
         j.Profundidad = 2 * 1024 - 100;
         juego.Fotogramas(40);  // into the zone and through it
         return double(juego.VecesOido("Campana"));
       },
       0, 1},
      {"el mapa del laberinto", objeto::Laberinto,
       [](JuegoFalso& juego, TJugador& j) {
         juego.Zona(7, 5, 6);
         j.Profundidad = 5 * 1024 + 10;
         juego.Fotograma();
         return double(j.Profundidad > 5 * 1024);
       },
       0, 1},
      {"pasos laterales rapidos", objeto::GiroRapido,
       [](JuegoFalso& juego, TJugador& j) {
         const double x = j.X;
         juego.Teclas(1, {isRight});
         juego.Fotogramas(10);
         return j.X - x;
       },
       24, 48},
      {"cinco segundos mas", tienda::kTiempoExtra,
       [](JuegoFalso& juego, TJugador& j) {
         EnLaTienda(j, 5);
         j.FObjetos[objeto::VerTodo] = 1;
         j.FCursor = tienda::kTiempoExtra;
         Pulsar(juego, {isButton1});
         double s = 0;
         for (int v : juego.SegundosExtra) s += v;
         return s;
       },
       0, 5},
  };
  for (const Caso& c : casos) {
    for (bool con : {false, true}) {
      SCOPED_TRACE(std::string(c.nombre) + (con ? ", con el objeto" : ", sin el objeto"));
      JuegoFalso juego;
      TJugador* j = EnCarrera(juego);
      if (c.objeto == tienda::kTiempoExtra) {
        // The extra time is not carried: "with" is buying it, "without" not.
        if (!con) continue;
      } else {
        j->FObjetos[static_cast<size_t>(c.objeto)] = con ? (objeto::EsContador(c.objeto) ? 3 : 1) : 0;
      }
      EXPECT_NEAR(c.medir(juego, *j), con ? c.con : c.sin, 1e-9);
    }
  }
}

// The player's side of every good: bought in the shop it sets a flag or three
// uses; a new stage keeps it, except the bell and the map (gone) and the two
// pairs of glasses (one stage less); the status message carries it to the
// remote copy; a new game takes everything.
TEST(EfectosDeLosObjetos, LoQueGuardaElJugador) {
  for (int n = 0; n < objeto::kNumero; ++n) {
    SCOPED_TRACE(n);
    JuegoFalso juego;
    TJugador* j = EnCarrera(juego);
    EnLaTienda(*j, 100);
    j->FObjetos.fill(0);
    if (n != objeto::VerTodo) j->FObjetos[objeto::VerTodo] = 1;
    j->FCursor = static_cast<int16_t>(n);
    Pulsar(juego, {isButton1});
    const int comprado = objeto::EsContador(n) ? 3 : 1;
    EXPECT_EQ(j->FObjetos[static_cast<size_t>(n)], comprado);
    if (n == objeto::VerTodo) j->FObjetos[objeto::VerTodo] = 1;

    // To the other computers.
    TJugador* remoto = juego.Jugador(2, false);
    ASSERT_TRUE(remoto->AplicarEstado(j->MensajeEstado().substr(1)));
    for (int m = 0; m < objeto::kNumero; ++m)
      EXPECT_EQ(remoto->Objeto(m), m == n || m == objeto::VerTodo) << m;

    // A new stage.
    j->Reiniciar(false, false, true, false);
    int queda = comprado;
    if (n == objeto::Campana || n == objeto::Laberinto) queda = 0;
    if (n == objeto::Invisibles || n == objeto::Tinta) queda = 2;
    EXPECT_EQ(j->FObjetos[static_cast<size_t>(n)], queda);
    // A new game.
    j->Reiniciar(true, true, true, false);
    EXPECT_FALSE(j->Objeto(n));
  }
}

}  // namespace
