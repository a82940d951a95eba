// The shop and the slot machine: prices in each seller's mood, the fish paid
// and the goods received, the cursor, the bets, reels and payouts, the play
// limit, leaving through the hole, and the screen (where everything is drawn,
// and that it is drawn with the pack's pictures). Players run on the small
// fake game with the shop's step installed, as the main window installs it.
#include "actors/Tienda.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string>
#include <vector>

#include "actors/Jugador.h"
#include "actors/Perfil.h"
#include "lang/Lenguaje.h"
#include "platform/Fuentes.h"
#include "platform/Imagenes.h"
#include "platform/Texto.h"
#include "sound/VRXSonido.h"
#include "tests/Ayudas.h"
#include "tests/JuegoFalso.h"
#include "tests/Pixeles.h"

using pruebas::JuegoFalso;
using tienda::TTrazo;

namespace {

// List prices of the twenty goods, as the seller's price list reads.
constexpr int kLista[20] = {20, 18, 22, 23, 10, 15, 19, 25, 25, 25, 8, 12, 13, 17, 11, 14, 21, 25, 25, 5};

class Tienda : public ::testing::Test {
protected:
  void SetUp() override {
    TJugador::GanchoTienda() = tienda::Paso;
    juego.OirSonidos();
    juego.CargarMapa(0, 100);
    j = juego.Jugador(1);
    j->FMuerte = 0;
    j->Alpha = 255;
    j->Profundidad = 40 * 1024;
  }

  // Just in, after the entry animation, as the hole leaves a player.
  void Entrar(int factor, double peces) {
    j->FEnTienda = true;
    j->FEnTragaperras = false;
    j->FTiempoSalida = 0;
    j->FCursor = tienda::kCursorSalida;
    j->FTiendaAbierta = true;
    j->FJugadasTragaperras = 3;
    j->FAnimacionTienda = 0;
    j->FFactorPrecio = static_cast<int16_t>(factor);
    j->FPeces = peces;
  }
  // At the slot machine, in a state.
  void Tragaperras(int estado, double peces) {
    Entrar(1, peces);
    j->FEnTragaperras = true;
    j->FEstadoTragaperras = static_cast<int16_t>(estado);
    j->FCursor = 1;
  }

  // One frame with these keys held, then one idle frame.
  void Pulsar(std::initializer_list<int> teclas, int dt = 16) {
    juego.Teclas(1, teclas);
    juego.Fotograma(dt);
    juego.Teclas(1, {});
    juego.Fotograma(dt);
  }
  int Oido(const std::string& nombre) const { return juego.VecesOido(nombre); }

  JuegoFalso juego;
  TJugador* j = nullptr;
};

// ---------------------------------------------------------------------------
// Prices and fish

// Every good in every mood: with exactly its price it is bought and the fish
// are gone; one fish short it is refused and nothing changes. The
// gift-giver's goods cost nothing.
TEST_F(Tienda, PreciosSegunElHumorDelVendedor) {
  for (int factor : {1, 2, 0}) {
    for (int n = 0; n < 20; ++n) {
      SCOPED_TRACE("factor " + std::to_string(factor) + ", good " + std::to_string(n));
      const int precio = kLista[n] * factor;
      EXPECT_EQ(tienda::Precio(n, factor), precio);
      for (bool alcanza : {true, false}) {
        if (!alcanza && precio == 0) continue;
        const double peces = (alcanza ? precio : precio - 1) + 0.3;
        Entrar(factor, peces);
        j->FObjetos.fill(0);
        if (n != 0) j->FObjetos[objeto::VerTodo] = 1;  // the catalogue shows every good
        j->FCursor = static_cast<int16_t>(n);
        juego.SegundosExtra.clear();
        const int compras = Oido("COMPRAR"), rechazos = Oido("NOCOMPRAR");
        Pulsar({isButton1});
        EXPECT_EQ(Oido("COMPRAR") - compras, alcanza ? 1 : 0);
        EXPECT_EQ(Oido("NOCOMPRAR") - rechazos, alcanza ? 0 : 1);
        EXPECT_NEAR(j->FPeces, alcanza ? 0.3 : peces, 1e-9);
        if (n == tienda::kTiempoExtra) {
          EXPECT_EQ(juego.SegundosExtra, alcanza ? std::vector<int>{5} : std::vector<int>{});
        } else {
          const int esperado = !alcanza ? 0 : objeto::EsContador(n) ? 3 : 1;
          EXPECT_EQ(j->FObjetos[static_cast<size_t>(n)], esperado);
        }
        EXPECT_EQ(j->FTiendaAbierta, factor != 0);  // one gift only
      }
    }
  }
}

TEST_F(Tienda, LasCuentasDeLosPeces) {
  // Two goods in a row at list price: 30 fish pay 10 and 18.
  Entrar(1, 30.0000031);
  j->FCursor = objeto::Arma;
  Pulsar({isButton1});
  EXPECT_TRUE(j->Objeto(objeto::Arma));
  EXPECT_EQ(j->FCursor, objeto::SaltoLargo);  // on to the next good on sale
  j->FCursor = objeto::Anemonas;
  Pulsar({isButton1});
  EXPECT_TRUE(j->Objeto(objeto::Anemonas));
  EXPECT_EQ(tienda::PecesEnteros(*j), 2);
  // Not enough for another.
  j->FCursor = objeto::Carrera;
  Pulsar({isButton1});
  EXPECT_FALSE(j->Objeto(objeto::Carrera));
  EXPECT_EQ(tienda::PecesEnteros(*j), 2);
  EXPECT_EQ(Oido("NOCOMPRAR"), 1);

  // Holding the button does not buy twice: a purchase needs a new press.
  Entrar(1, 100);
  j->FCursor = tienda::kTiempoExtra;
  j->FObjetos[objeto::VerTodo] = 1;
  juego.Teclas(1, {isButton1});
  juego.Fotogramas(5);
  EXPECT_EQ(juego.SegundosExtra.size(), 1u);
  EXPECT_EQ(tienda::PecesEnteros(*j), 95);
  // The extra time stays on sale (and the cursor on it); a new press buys it again.
  EXPECT_EQ(j->FCursor, tienda::kTiempoExtra);
  juego.Teclas(1, {});
  juego.Fotograma();
  Pulsar({isButton1});
  EXPECT_EQ(juego.SegundosExtra.size(), 2u);
  EXPECT_EQ(Oido("CorazonVerde"), 2);
  // Every purchase tells the peers.
  juego.Online = true;
  juego.Lotes.clear();
  Pulsar({isButton1});
  EXPECT_TRUE(std::any_of(juego.Lotes.begin(), juego.Lotes.end(), [](const auto& l) { return l.Todos; }));
}

// The gift-giver: one good for nothing, then the shop closes; the extra time
// cannot be taken twice either.
TEST_F(Tienda, UnSoloRegalo) {
  for (int regalo : {objeto::Carrera, tienda::kTiempoExtra}) {
    SCOPED_TRACE(regalo);
    Entrar(0, 0);
    j->FObjetos.fill(0);
    j->FObjetos[objeto::VerTodo] = 1;
    juego.SegundosExtra.clear();
    const int compras = Oido("COMPRAR");
    j->FCursor = static_cast<int16_t>(regalo);
    Pulsar({isButton1});
    EXPECT_FALSE(j->FTiendaAbierta);
    EXPECT_DOUBLE_EQ(j->FPeces, 0);
    // Nothing is on sale any more: the cursor only finds the exit.
    EXPECT_EQ(j->FCursor, tienda::kCursorSalida);
    for (int n = 0; n < 20; ++n) EXPECT_FALSE(tienda::Disponible(*j, n)) << n;
    j->FCursor = static_cast<int16_t>(regalo);
    Pulsar({isButton1});
    EXPECT_EQ(Oido("COMPRAR") - compras, 1);
    EXPECT_EQ(juego.SegundosExtra.size(), regalo == tienda::kTiempoExtra ? 1u : 0u);
    // The exit is always there.
    Pulsar({isRight});
    EXPECT_EQ(j->FCursor, tienda::kCursorSalida);
  }
}

// ---------------------------------------------------------------------------
// What is on sale and the cursor

TEST_F(Tienda, QueSeOfreceYDondeSePuedePararElCursor) {
  struct Caso {
    const char* nombre;
    std::vector<int> propios;
    double peces;
    int jugadas;
    bool abierta;
    std::vector<int> disponibles;
  };
  const Caso casos[] = {
      {"sin catalogo, sin peces", {}, 0, 3, true, {0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15, 16, 21}},
      {"con catalogo", {objeto::VerTodo}, 0, 3, true,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21}},
      {"con peces", {objeto::Arma, objeto::Rayos}, 1, 3, true, {0, 1, 2, 3, 5, 6, 11, 12, 13, 14, 15, 16, 20, 21}},
      {"sin jugadas", {}, 50, 0, true, {0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15, 16, 21}},
      {"cerrada", {}, 50, 3, false, {20, 21}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Entrar(1, c.peces);
    j->FObjetos.fill(0);
    for (int o : c.propios) j->FObjetos[static_cast<size_t>(o)] = objeto::EsContador(o) ? 3 : 1;
    j->FJugadasTragaperras = static_cast<int16_t>(c.jugadas);
    j->FTiendaAbierta = c.abierta;
    std::vector<int> disponibles;
    for (int p = 0; p <= 21; ++p)
      if (tienda::Disponible(*j, p)) disponibles.push_back(p);
    EXPECT_EQ(disponibles, c.disponibles);
    // Forward from the exit visits them all in order and wraps; backward the reverse.
    std::vector<int> adelante, atras;
    int p = tienda::kCursorSalida;
    for (size_t i = 0; i < disponibles.size(); ++i) adelante.push_back(p = tienda::Siguiente(*j, p));
    p = tienda::kCursorSalida;
    for (size_t i = 0; i < disponibles.size(); ++i) atras.push_back(p = tienda::Anterior(*j, p));
    EXPECT_EQ(adelante, disponibles);
    std::reverse(atras.begin(), atras.end());
    std::rotate(atras.begin(), atras.begin() + 1, atras.end());
    EXPECT_EQ(atras, disponibles);
  }
}

// 24 fish at list price: the 25-fish goods are shown (with the catalogue)
// but cannot be bought; without the catalogue the rock guard is not even shown.
TEST_F(Tienda, VeinticuatroPecesNoBastan) {
  for (int n : {7, 8, 9, 17, 18}) {
    SCOPED_TRACE(n);
    Entrar(1, 24.5);
    j->FObjetos.fill(0);
    EXPECT_FALSE(tienda::SeOfrece(*j, n));
    j->FObjetos[objeto::VerTodo] = 1;
    EXPECT_TRUE(tienda::SeOfrece(*j, n));
    j->FCursor = static_cast<int16_t>(n);
    Pulsar({isButton1});
    EXPECT_FALSE(j->Objeto(n));
    EXPECT_DOUBLE_EQ(j->FPeces, 24.5);
  }
}

TEST_F(Tienda, ElCursorSeMueveConLasFlechas) {
  struct Caso {
    const char* nombre;
    bool invertir;
    int desde;
    std::initializer_list<int> teclas;
    int hasta;
  };
  const Caso casos[] = {
      {"derecha desde la salida da la vuelta", false, 21, {isRight}, 0},
      {"izquierda desde el primero", false, 0, {isLeft}, 21},
      {"salta lo que no se vende", false, 6, {isRight}, 10},
      {"y hacia atras", false, 10, {isLeft}, 6},
      {"con la direccion invertida", true, 6, {isLeft}, 10},
      {"arriba no mueve", false, 6, {isUp}, 6},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Entrar(1, 0);
    j->FObjetos.fill(0);
    j->FInvertirDireccion = c.invertir;
    j->FCursor = static_cast<int16_t>(c.desde);
    const int antes = Oido("MENUMOVER");
    Pulsar(c.teclas);
    EXPECT_EQ(j->FCursor, c.hasta);
    EXPECT_EQ(Oido("MENUMOVER") - antes, c.hasta != c.desde ? 1 : 0);
  }
  // A held key moves once: the next step needs an idle frame before it.
  Entrar(1, 0);
  j->FCursor = 0;
  juego.Teclas(1, {isRight});
  juego.Fotogramas(4);
  EXPECT_EQ(j->FCursor, 1);
}

// ---------------------------------------------------------------------------
// The slot machine

TEST_F(Tienda, AbrirYCerrarLaTragaperras) {
  // With fish: the machine opens on the question, "yes" chosen.
  Entrar(1, 10);
  j->FCursor = tienda::kCursorTragaperras;
  Pulsar({isButton1});
  EXPECT_TRUE(j->FEnTragaperras);
  EXPECT_EQ(j->FEstadoTragaperras, 0);
  EXPECT_EQ(j->FCursor, 1);
  // Left or right toggles the answer; "no" closes it on its menu place.
  Pulsar({isLeft});
  EXPECT_EQ(j->FCursor, 0);
  Pulsar({isButton1});
  EXPECT_FALSE(j->FEnTragaperras);
  EXPECT_EQ(j->FCursor, tienda::kCursorTragaperras);
  // "yes" goes on to the bet, starting at 0.
  Pulsar({isButton1});
  j->FApuesta = 7;
  Pulsar({isButton1});
  EXPECT_EQ(j->FEstadoTragaperras, 1);
  EXPECT_EQ(j->FApuesta, 0);
  // Without a whole fish the press only moves the cursor to the exit.
  Entrar(1, 0.9);
  j->FCursor = tienda::kCursorTragaperras;
  Pulsar({isButton1});
  EXPECT_FALSE(j->FEnTragaperras);
  EXPECT_EQ(j->FCursor, tienda::kCursorSalida);
}

TEST_F(Tienda, Apuestas) {
  struct Caso {
    const char* nombre;
    double peces;
    int apuesta;
    std::initializer_list<int> teclas;
    int resultado;
    bool rechazo;
  };
  const Caso casos[] = {
      {"izquierda sube uno", 24, 5, {isLeft}, 6, false},
      {"hasta todos los peces", 24, 23, {isLeft}, 24, false},
      {"no mas que los peces", 24, 24, {isLeft}, 24, true},
      {"derecha baja uno", 24, 5, {isRight}, 4, false},
      {"no por debajo de cero", 24, 0, {isRight}, 0, true},
      {"arriba sube diez", 24, 14, {isUp}, 24, false},
      {"diez no pasan de todos", 24, 15, {isUp}, 15, true},
      {"abajo baja diez", 24, 10, {isDown}, 0, false},
      {"abajo con nueve", 24, 9, {isDown}, 9, true},
      {"los peces cuentan enteros", 24.9, 24, {isLeft}, 24, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Tragaperras(1, c.peces);
    j->FApuesta = static_cast<int16_t>(c.apuesta);
    const int rechazos = Oido("NOCOMPRAR"), pasos = Oido("MENUMOVER");
    Pulsar(c.teclas);
    EXPECT_EQ(j->FApuesta, c.resultado);
    EXPECT_EQ(Oido("NOCOMPRAR") - rechazos, c.rechazo ? 1 : 0);
    EXPECT_EQ(Oido("MENUMOVER") - pasos, c.rechazo ? 0 : 1);
    EXPECT_DOUBLE_EQ(j->FPeces, c.peces);  // nothing is paid before the start
  }
  // Starting without a bet is refused.
  Tragaperras(1, 24);
  j->FApuesta = 0;
  Pulsar({isButton1});
  EXPECT_EQ(j->FEstadoTragaperras, 1);
  EXPECT_EQ(Oido("TRAGASTART"), 0);
}

// The start pays the bet, uses a play (unless the player owns the extra
// plays), and throws the reels with the game's dice.
TEST_F(Tienda, LaTiradaUsaLosDadosDelJuego) {
  for (bool jugadasExtra : {false, true}) {
    SCOPED_TRACE(jugadasExtra);
    juego.Teclas(1, {});
    juego.Fotograma();
    Tragaperras(1, 20.5);
    j->FObjetos[objeto::Tragaperras] = jugadasExtra ? 1 : 0;
    j->FApuesta = 5;
    TAleatorio copia = juego.Azar;
    const std::array<int16_t, 3> esperados = {static_cast<int16_t>(copia.Random(30)),
                                              static_cast<int16_t>(copia.Random(30)),
                                              static_cast<int16_t>(copia.Random(30))};
    const size_t efectos = juego.Mezcla.efectos.size();
    juego.Teclas(1, {isButton1});
    juego.Fotograma();
    EXPECT_EQ(j->FRodillos, esperados);
    EXPECT_EQ(j->FEstadoTragaperras, 2);
    EXPECT_DOUBLE_EQ(j->FPeces, 15.5);
    EXPECT_EQ(j->FJugadasTragaperras, jugadasExtra ? 3 : 2);
    // "TRAGASTART" once, "TRAGARODAR" looping until stopped.
    ASSERT_EQ(juego.Mezcla.efectos.size(), efectos + 2);
    EXPECT_NE(juego.Mezcla.efectos[efectos].ruta.find("TRAGASTART"), std::string::npos);
    EXPECT_NE(juego.Mezcla.efectos[efectos + 1].ruta.find("TRAGARODAR"), std::string::npos);
    EXPECT_EQ(juego.Mezcla.efectos[efectos + 1].veces, -1);
  }
}

// Each frame the turning reels move one place, whatever the frame's length;
// each new press stops one more, the third pays.
TEST_F(Tienda, LosRodillosGiranYSeParan) {
  auto rodando = [this] {
    for (int canal = 0; canal < 16; ++canal)
      if (juego.Mezcla.EfectoEnCanal(canal).find("TRAGARODAR") != std::string::npos) return true;
    return false;
  };
  Tragaperras(1, 10);
  j->FApuesta = 2;
  juego.Teclas(1, {isButton1});
  juego.Fotograma();
  juego.Teclas(1, {});
  ASSERT_EQ(j->FEstadoTragaperras, 2);
  EXPECT_DOUBLE_EQ(j->FPeces, 8);
  j->FRodillos = {28, 10, 20};
  juego.Fotograma(16);
  juego.Fotograma(40);
  EXPECT_EQ(j->FRodillos, (std::array<int16_t, 3>{0, 12, 22}));  // 29 wraps to 0
  juego.Teclas(1, {isButton1});
  juego.Fotograma();
  EXPECT_EQ(j->FEstadoTragaperras, 3);
  EXPECT_EQ(j->FRodillos, (std::array<int16_t, 3>{1, 13, 23}));
  // Held, the button stops nothing more.
  juego.Fotogramas(3);
  EXPECT_EQ(j->FEstadoTragaperras, 3);
  EXPECT_EQ(j->FRodillos, (std::array<int16_t, 3>{1, 16, 26}));
  juego.Teclas(1, {});
  juego.Fotograma();
  Pulsar({isButton1});
  EXPECT_EQ(j->FEstadoTragaperras, 4);
  EXPECT_EQ(j->FRodillos, (std::array<int16_t, 3>{1, 18, 29}));
  juego.Fotograma();
  EXPECT_EQ(j->FRodillos, (std::array<int16_t, 3>{1, 18, 0}));
  EXPECT_EQ(Oido("TRAGASTOP"), 2);
  EXPECT_TRUE(rodando());
  // The last stop: symbols 0, 3 and 0 pay twice the bet.
  juego.Teclas(1, {isButton1});
  juego.Fotograma();
  EXPECT_EQ(j->FRodillos, (std::array<int16_t, 3>{1, 18, 1}));
  EXPECT_EQ(j->FEstadoTragaperras, 5);
  EXPECT_EQ(j->FPremio, 4);
  EXPECT_DOUBLE_EQ(j->FPeces, 12);
  EXPECT_EQ(Oido("TRAGASTOPTODOS"), 1);
  EXPECT_FALSE(rodando());
}

TEST(TiendaPagos, TablaDePremios) {
  struct Caso {
    std::array<int16_t, 3> rodillos;
    int premio;
    bool pierde;
  };
  const int apuesta = 7;
  const Caso casos[] = {
      {{25, 27, 29}, 0, true},         // three 5s: every fish lost
      {{20, 24, 22}, 20 * apuesta, false},
      {{15, 19, 17}, 15 * apuesta, false},
      {{10, 14, 12}, 10 * apuesta, false},
      {{5, 9, 7}, 8 * apuesta, false},
      {{0, 4, 2}, 4 * apuesta, false},
      {{0, 25, 4}, 2 * apuesta, false},  // two 0s
      {{29, 1, 3}, 2 * apuesta, false},
      {{3, 12, 27}, apuesta, false},     // one 0: the stake back
      {{26, 20, 4}, apuesta, false},
      {{5, 10, 15}, 0, false},
      {{25, 25, 20}, 0, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.rodillos[0] << " " << c.rodillos[1] << " " << c.rodillos[2]);
    const tienda::TPago p = tienda::Pagar(c.rodillos, apuesta);
    EXPECT_EQ(p.Premio, c.premio);
    EXPECT_EQ(p.PierdeTodo, c.pierde);
  }
}

// Three 5s leave 0.04 fish: shown as 0, and the slot machine is gone.
TEST_F(Tienda, TresCalaverasSeLlevanTodo) {
  Tragaperras(4, 30);
  j->FApuesta = 10;
  j->FPeces = 20;
  j->FRodillos = {25, 27, 28};
  Pulsar({isButton1});
  EXPECT_EQ(j->FEstadoTragaperras, 5);
  EXPECT_DOUBLE_EQ(j->FPeces, 0.04);
  EXPECT_EQ(j->FPremio, 0);
  EXPECT_EQ(tienda::PecesEnteros(*j), 0);
  EXPECT_FALSE(tienda::Disponible(*j, tienda::kCursorTragaperras));
  juego.Fotogramas(200);
  EXPECT_FALSE(j->FEnTragaperras);
  EXPECT_EQ(j->FCursor, tienda::kCursorSalida);
}

// After the payout the machine waits three seconds, then asks again while
// plays and fish remain; it closes after the third play unless the player
// owns the extra plays.
TEST_F(Tienda, LimiteDeJugadas) {
  for (bool jugadasExtra : {false, true}) {
    SCOPED_TRACE(jugadasExtra);
    Tragaperras(0, 50);
    j->FObjetos[objeto::Tragaperras] = jugadasExtra ? 1 : 0;
    int tiradas = 0;
    for (int vuelta = 0; vuelta < 5 && j->FEnTragaperras; ++vuelta) {
      ASSERT_EQ(j->FEstadoTragaperras, 0);
      Pulsar({isButton1});       // yes
      Pulsar({isLeft});          // bet 1
      Pulsar({isButton1});       // start
      ++tiradas;
      for (int i = 0; i < 3; ++i) Pulsar({isButton1});  // three stops
      ASSERT_EQ(j->FEstadoTragaperras, 5);
      juego.Fotogramas(186);     // 16 + 2976 ms: still the payout
      juego.Fotograma(8);        // exactly 3000 ms
      EXPECT_EQ(j->FEstadoTragaperras, 5);
      juego.Fotograma(1);
    }
    EXPECT_EQ(tiradas, jugadasExtra ? 5 : 3);
    EXPECT_EQ(j->FEnTragaperras, jugadasExtra);
    if (!jugadasExtra) {
      EXPECT_EQ(j->FCursor, tienda::kCursorSalida);
      EXPECT_FALSE(tienda::Disponible(*j, tienda::kCursorTragaperras));
    }
  }
}

// ---------------------------------------------------------------------------
// Leaving

TEST_F(Tienda, SalirPorElAgujero) {
  for (int factor : {0, 1, 2}) {
    SCOPED_TRACE(factor);
    Entrar(factor, 3);
    const int antes1 = Oido("SALIRTIENDA1"), antes2 = Oido("SALIRTIENDA2"), entradas = Oido("EntrarTienda");
    Pulsar({isButton1});
    EXPECT_EQ(Oido("SALIRTIENDA2") - antes2, factor == 2 ? 1 : 0);
    EXPECT_EQ(Oido("SALIRTIENDA1") - antes1, factor == 2 ? 0 : 1);
    EXPECT_GE(j->FTiempoSalida, 1);
    // Nothing answers while the seller says goodbye.
    j->FCursor = 0;
    Pulsar({isButton1});
    EXPECT_EQ(Oido("COMPRAR"), 0);
    // 2500 ms after the choice the player is back in the hole.
    while (j->FTiempoSalida > 0 && j->FTiempoSalida + 16 <= 2500) juego.Fotograma();
    EXPECT_TRUE(j->FEnTienda);
    juego.Fotograma();
    EXPECT_FALSE(j->FEnTienda);
    EXPECT_TRUE(j->FEnGrieta);
    EXPECT_EQ(j->FAnimacionTienda, -1);
    EXPECT_EQ(Oido("EntrarTienda") - entradas, 1);
    // The climb out of the hole (immune), then a jump is needed to go on.
    const double profundidad = j->Profundidad;
    juego.Fotogramas(70);
    EXPECT_EQ(j->FAnimacionTienda, 0);
    EXPECT_TRUE(j->Visible);
    EXPECT_LT(j->FMuerte, 0);
    EXPECT_TRUE(j->FEnGrieta);
    EXPECT_DOUBLE_EQ(j->Profundidad, profundidad);
    Pulsar({isButton1});
    EXPECT_FALSE(j->FEnGrieta);
    EXPECT_GT(j->Profundidad, profundidad + 200);
    j->FEnGrieta = false;
    j->FTiempoSalida = 0;
  }
}

TEST_F(Tienda, LaMusicaSeApagaAlElegirLaSalida) {
  juego.FSonido->ReproducirMusica("TIENDA1", -1, 0);
  Entrar(1, 0);
  Pulsar({isButton1});
  EXPECT_TRUE(juego.Mezcla.MusicaFundiendose());
}

// ---------------------------------------------------------------------------
// The screen

const TTrazo* Buscar(const std::vector<TTrazo>& p, const std::string& dato, int frame = -1) {
  for (const TTrazo& t : p)
    if (t.Dato == dato && (frame < 0 || t.Frame == frame)) return &t;
  return nullptr;
}

int Contar(const std::vector<TTrazo>& p, const std::string& dato) {
  return static_cast<int>(std::count_if(p.begin(), p.end(), [&](const TTrazo& t) { return t.Dato == dato; }));
}

constexpr int L = 110, T = 40;

TEST_F(Tienda, PlanoDeLaTienda) {
  TTablaMensajes textos;
  Entrar(1, 1234.7);
  j->FObjetos.fill(0);
  j->FObjetos[objeto::Arma] = 1;
  j->FObjetos[objeto::Rayos] = 2;
  const auto p = tienda::Plano(*j, textos, L, T, true, false);
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(p.front(), (TTrazo{TTrazo::TTipo::Imagen, "TiendaFondo", 0, L - 8, T, 200, 0}));
  EXPECT_EQ(*Buscar(p, "TiendaPez"), (TTrazo{TTrazo::TTipo::Imagen, "TiendaPez", 0, L + 8, T + 11, 255, 0}));
  EXPECT_EQ(*Buscar(p, "999"), (TTrazo{TTrazo::TTipo::TextoGrande, "999", 0, L + 50, T + 16, 255, 0}));
  EXPECT_EQ(*Buscar(p, "TiendaVendedor"), (TTrazo{TTrazo::TTipo::Imagen, "TiendaVendedor", 1, L + 14, T + 46, 255, 0}));
  EXPECT_EQ(*Buscar(p, "Jugador1"), (TTrazo{TTrazo::TTipo::Imagen, "Jugador1", 1, L + 155, T + 310, 255, 0}));
  // Goods on sale, with their prices; not the owned ones nor the catalogue's.
  std::vector<int> mostrados;
  for (const TTrazo& t : p)
    if (t.Dato == "Objetos") {
      mostrados.push_back(t.Frame);
      const int columna = t.Frame % 10;
      EXPECT_EQ(t.X, L + 32 + 32 * columna);
      EXPECT_EQ(t.Y, t.Frame < 10 ? T + 173 : T + 245);
      const TTrazo* precio = Buscar(p, texto::Rellenar(kLista[t.Frame], 2));
      ASSERT_NE(precio, nullptr) << t.Frame;
    }
  EXPECT_EQ(mostrados, (std::vector<int>{0, 1, 2, 3, 5, 6, 11, 12, 13, 14, 15, 16}));
  const TTrazo* precio0 = Buscar(p, "20");
  ASSERT_NE(precio0, nullptr);
  EXPECT_EQ(precio0->X, L + 28);
  EXPECT_EQ(precio0->Y, T + 209);
  const TTrazo* precio16 = Buscar(p, "21");
  ASSERT_NE(precio16, nullptr);
  EXPECT_EQ(precio16->X, L + 28 + 32 * 6);
  EXPECT_EQ(precio16->Y, T + 281);
  EXPECT_NE(Buscar(p, "TiendaMiniTragaperras"), nullptr);
  EXPECT_EQ(Buscar(p, "TiendaMiniTragaperras")->X, L + 12);
  EXPECT_EQ(Buscar(p, "TiendaMiniTragaperras")->Y, T + 330);

  // With the catalogue the best goods appear; double prices; no slot icon
  // without plays; the gift-giver shows no prices; a closed shop no goods.
  j->FObjetos[objeto::VerTodo] = 1;
  j->FFactorPrecio = 2;
  j->FJugadasTragaperras = 0;
  auto q = tienda::Plano(*j, textos, L, T, false, false);
  EXPECT_EQ(q.front().Alpha, 255);
  EXPECT_EQ(Contar(q, "Objetos"), 17);
  EXPECT_NE(Buscar(q, "Objetos", 19), nullptr);
  EXPECT_NE(Buscar(q, "50"), nullptr);  // 25 x 2
  EXPECT_EQ(Buscar(q, "TiendaMiniTragaperras"), nullptr);
  j->FFactorPrecio = 0;
  q = tienda::Plano(*j, textos, L, T, false, false);
  EXPECT_EQ(Contar(q, "Objetos"), 17);
  EXPECT_EQ(Buscar(q, "00"), nullptr);
  j->FTiendaAbierta = false;
  q = tienda::Plano(*j, textos, L, T, false, false);
  EXPECT_EQ(Contar(q, "Objetos"), 0);
}

TEST_F(Tienda, CursoresYDescripciones) {
  struct Caso {
    int cursor;
    const char* imagen;
    int x, y;
    const char* descripcion;  // nullptr: none
  };
  const Caso casos[] = {
      {0, "TiendaCursor2", L + 27, T + 169, "m136"},
      {9, "TiendaCursor2", L + 27 + 32 * 9, T + 169, "m145"},
      {10, "TiendaCursor2", L + 27, T + 241, "m146"},
      {18, "TiendaCursor2", L + 27 + 32 * 8, T + 241, "m154"},
      {19, "TiendaCursor2", L + 27 + 32 * 9, T + 241, "m173"},
      {20, "TiendaCursor1", L + 10, T + 365, nullptr},
      {21, "TiendaCursor1", L + 335, T + 365, nullptr},
  };
  TTablaMensajes textos;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.cursor);
    Entrar(1, 5);
    j->FCursor = static_cast<int16_t>(c.cursor);
    const auto p = tienda::Plano(*j, textos, L, T, false, false);
    const TTrazo* cursor = Buscar(p, c.imagen);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->X, c.x);
    EXPECT_EQ(cursor->Y, c.y);
    EXPECT_EQ(Contar(p, "TiendaCursor1") + Contar(p, "TiendaCursor2"), 1);
    int descripciones = 0;
    for (const TTrazo& t : p)
      if (t.Tipo == TTrazo::TTipo::TextoPequeno) {
        ++descripciones;
        EXPECT_EQ(t.Dato, textos(c.descripcion ? c.descripcion : ""));
        EXPECT_EQ(t.X, L + 15);
        EXPECT_EQ(t.Y, T + 138);
      }
    EXPECT_EQ(descripciones, c.descripcion ? 1 : 0);
  }
}

TEST_F(Tienda, LoQueDiceElVendedor) {
  struct Caso {
    int factor;
    bool saliendo;
    const char* claves[4];
  };
  const Caso casos[] = {
      {0, false, {"m127", "m128", "m129", "m130"}}, {0, true, {"m127", "m131", "m132", "m133"}},
      {1, false, {"m113", "m114", "m115", "m116"}}, {1, true, {"m113", "m117", "m118", "m119"}},
      {2, false, {"m120", "m121", "m122", "m123"}}, {2, true, {"m120", "m124", "m125", "m126"}},
  };
  TTablaMensajes textos;
  textos.Fijar("m113", "VENDEDOR NORMAL");  // two sellers share a title by default
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.factor << (c.saliendo ? " saliendo" : ""));
    Entrar(c.factor, 5);
    j->FTiempoSalida = c.saliendo ? 1 : 0;
    for (bool verdana : {false, true}) {
      const auto p = tienda::Plano(*j, textos, L, T, false, verdana);
      std::vector<TTrazo> dichos;
      for (const TTrazo& t : p)
        if (t.Tipo == (verdana ? TTrazo::TTipo::Verdana : TTrazo::TTipo::TextoGrande) && t.Y >= T + 25 && t.Y <= T + 94)
          dichos.push_back(t);
      ASSERT_EQ(dichos.size(), 4u);
      const int dx = verdana ? 10 : 0;
      EXPECT_EQ(dichos[0], (TTrazo{dichos[0].Tipo, textos(c.claves[0]), 0, L + 150 + dx, T + 25, 255, verdana ? 11 : 0}));
      for (int i = 1; i < 4; ++i)
        EXPECT_EQ(dichos[i], (TTrazo{dichos[i].Tipo, textos(c.claves[i]), 0, L + 120 + dx, T + 60 + 17 * (i - 1), 255,
                                     verdana ? 11 : 0}));
    }
    EXPECT_EQ(Buscar(tienda::Plano(*j, textos, L, T, false, false), "TiendaVendedor")->Frame, c.factor);
  }
}

TEST_F(Tienda, PlanoDeLaTragaperras) {
  struct Texto {
    const char* clave;
    int x, y;
  };
  struct Caso {
    int estado;
    int premio;
    std::vector<Texto> textos;  // bitmap x; the TrueType x is 10 further right
  };
  const Caso casos[] = {
      {0, 0, {{"m155", L + 90, T + 50}, {"m156", L + 10, T + 155}, {"m157", L + 10, T + 172}, {"b3", L + 35, T + 190},
              {"b4", L + 115, T + 190}}},
      {1, 0, {{"m155", L + 90, T + 50}, {"m158", L + 10, T + 155}, {"m159", L + 10, T + 172}, {"m160", L + 10, T + 220}}},
      {3, 0, {{"m155", L + 90, T + 50}, {"m161", L + 15, T + 155}}},
      {5, 12, {{"m155", L + 90, T + 50}, {"m162", L + 15, T + 155}, {"m163", L + 15, T + 203}, {"m164", L + 15, T + 220}}},
      {5, 0, {{"m155", L + 90, T + 50}, {"m162", L + 15, T + 155}, {"m165", L + 15, T + 203}, {"m164", L + 15, T + 220}}},
  };
  TTablaMensajes textos;
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.estado << " " << c.premio);
    Tragaperras(c.estado, 77);
    j->FPremio = static_cast<int16_t>(c.premio);
    j->FApuesta = 42;
    j->FRodillos = {4, 17, 29};
    for (bool verdana : {false, true}) {
      const auto p = tienda::Plano(*j, textos, L, T, true, verdana);
      EXPECT_EQ(p.front(), (TTrazo{TTrazo::TTipo::Imagen, "TiendaTragaperras", 0, L - 8, T, 200, 0}));
      std::vector<TTrazo> esperados, vistos;
      for (const Texto& t : c.textos)
        esperados.push_back(verdana ? TTrazo{TTrazo::TTipo::Verdana, textos(t.clave), 0, t.x + 10, t.y, 255, 11}
                                    : TTrazo{TTrazo::TTipo::TextoGrande, textos(t.clave), 0, t.x, t.y, 255, 0});
      for (const TTrazo& t : p)
        if (t.Tipo == TTrazo::TTipo::Verdana || (t.Tipo == TTrazo::TTipo::TextoGrande && !std::isdigit(static_cast<unsigned char>(t.Dato[0]))))
          vistos.push_back(t);
      EXPECT_EQ(vistos, esperados);
    }
    const auto p = tienda::Plano(*j, textos, L, T, true, false);
    EXPECT_EQ(*Buscar(p, "Jugador1"), (TTrazo{TTrazo::TTipo::Imagen, "Jugador1", 1, L + 55, T + 310, 255, 0}));
    EXPECT_EQ(*Buscar(p, "077"), (TTrazo{TTrazo::TTipo::TextoGrande, "077", 0, L + 50, T + 16, 255, 0}));
    const bool conRodillos = c.estado >= 2;
    EXPECT_EQ(Contar(p, "TiendaTragaperrasItems"), conRodillos ? 3 : 0);
    if (conRodillos) {
      const int simbolos[3] = {0, 3, 5};
      for (int i = 0; i < 3; ++i) {
        const TTrazo* r = Buscar(p, "TiendaTragaperrasItems", simbolos[i]);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->X, L + 230 + 51 * i);
        EXPECT_EQ(r->Y, T + 235);
      }
    }
    if (c.estado == 0) {
      EXPECT_EQ(*Buscar(p, "TiendaCursor1"), (TTrazo{TTrazo::TTipo::Imagen, "TiendaCursor1", 0, L + 40, T + 210, 255, 0}));
      j->FCursor = 0;
      EXPECT_EQ(Buscar(tienda::Plano(*j, textos, L, T, true, false), "TiendaCursor1")->X, L + 120);
    }
    if (c.estado == 1) {
      EXPECT_EQ(*Buscar(p, "042"), (TTrazo{TTrazo::TTipo::TextoGrande, "042", 0, L + 82, T + 195, 255, 0}));
      EXPECT_TRUE(std::any_of(p.begin(), p.end(), [](const TTrazo& t) {
        return t.Dato == "TiendaPez" && t.X == L + 40 && t.Y == T + 190;
      }));
    }
    if (c.estado == 5) {
      EXPECT_NE(Buscar(p, texto::Rellenar(c.premio, 3)), nullptr);
      EXPECT_EQ(Buscar(p, texto::Rellenar(c.premio, 3))->X, L + 87);
      EXPECT_EQ(Buscar(p, texto::Rellenar(c.premio, 3))->Y, T + 177);
      EXPECT_TRUE(std::any_of(p.begin(), p.end(), [](const TTrazo& t) {
        return t.Dato == "TiendaPez" && t.X == L + 45 && t.Y == T + 172;
      }));
    }
  }
}

// The real pictures of the pack, drawn centred on a software surface.
TEST_F(Tienda, SeDibujaConLosGraficosDelPaquete) {
  TDXImageList imagenes;
  ASSERT_TRUE(imagenes.CargarDxg(std::string(CARPETA_JUEGO) + "/Graficos/graficos.dxg"));
  struct Grafico {
    const char* nombre;
    int cuadros, anchoMax, altoMax;
  };
  const Grafico graficos[] = {
      {"TiendaFondo", 1, 460, 400}, {"TiendaTragaperras", 1, 460, 400}, {"TiendaPez", 1, 40, 24},
      {"TiendaVendedor", 3, 100, 90}, {"TiendaMiniTragaperras", 1, 40, 32}, {"TiendaCursor1", 1, 40, 16},
      {"TiendaCursor2", 1, 42, 42}, {"TiendaTragaperrasItems", 6, 48, 48}, {"Objetos", 20, 32, 32},
  };
  for (const Grafico& g : graficos) {
    SCOPED_TRACE(g.nombre);
    TImagen* img = imagenes.Find(g.nombre);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->PatternCount(), g.cuadros);
    EXPECT_LE(img->AnchoPatron(), g.anchoMax);
    EXPECT_LE(img->AltoPatron(), g.altoMax);
  }
  EXPECT_EQ(imagenes.Find("Objetos")->AnchoPatron(), 32);
  EXPECT_EQ(imagenes.Find("Objetos")->AltoPatron(), 32);
  EXPECT_EQ(imagenes.Find("TiendaTragaperras")->Width(), imagenes.Find("TiendaFondo")->Width());
  EXPECT_EQ(imagenes.Find("TiendaTragaperras")->Height(), imagenes.Find("TiendaFondo")->Height());
  // One picture a good: no two icons alike.
  TImagen* objetos = imagenes.Find("Objetos");
  for (int a = 0; a < 20; ++a)
    for (int b = a + 1; b < 20; ++b) {
      const SDL_Rect ra = objetos->RectPatron(a), rb = objetos->RectPatron(b);
      int distintos = 0;
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
          uint32_t ca = 0, cb = 0;
          objetos->Pixel(ra.x + x, ra.y + y, ca);
          objetos->Pixel(rb.x + x, rb.y + y, cb);
          distintos += ca != cb;
        }
      EXPECT_GT(distintos, 100) << a << " " << b;
    }

  TDXDraw superficie(TModoSuperficie::Software);
  ASSERT_TRUE(superficie.Inicializar(640, 480, false));
  TDXPowerFont grande, pequena;
  TTablaMensajes textos;
  Entrar(1, 12);
  for (bool tragaperras : {false, true}) {
    SCOPED_TRACE(tragaperras);
    j->FEnTragaperras = tragaperras;
    superficie.Rellenar(pixeles::kNegro);
    tienda::DibujarTienda(superficie, imagenes, grande, pequena, textos, *j, false);
    pixeles::Captura c(superficie);
    ASSERT_TRUE(c.Valida());
    TImagen* fondo = imagenes.Find("TiendaFondo");
    const int l = (640 - fondo->Width()) / 2, t = (480 - fondo->Height()) / 2;
    // Outside the picture the surface is untouched; inside, the room is drawn.
    EXPECT_EQ(c(l - 10, t + 100), pixeles::kNegro);
    int pintados = 0;
    for (int y = t; y < t + fondo->Height(); y += 7)
      for (int x = l - 8; x < l - 8 + fondo->Width(); x += 7) pintados += c(x, y) != pixeles::kNegro;
    EXPECT_GT(pintados, 2000);
  }
}

// ---------------------------------------------------------------------------
// The first stage, the whole game: a player runs into the meadow's first
// shop hole, buys, plays the slot machine and comes back to the road.

TEST(TiendaEnLaFase, BajarComprarJugarYVolver) {
  // The keys the player's input source reads outlive the game, whose closing
  // still moves the player.
  TEstados teclas;
  pruebas::JuegoPrueba juego("[Pantalla]\r\nPantallaCompleta=0\r\n[Perfil]\r\nNombre=TENDERO\r\n");
  std::filesystem::create_directories(juego.Carpeta / "Mapas");
  pruebas::CopiarDelPaquete(juego.Carpeta.Ruta(), {"Mapas/PraderaVerde", "Enemigos"});
  ASSERT_TRUE(std::filesystem::exists(juego.Carpeta / "Mapas/PraderaVerde/mapa.pmg"));
  TPerfil perfil;
  perfil.Nombre = "TENDERO";
  perfil.Teclado = false;  // its keys come from the test
  perfil.Joystick = false;
  std::filesystem::create_directories(juego.Carpeta / "Jugadores");
  ASSERT_TRUE(EscribirPerfil(juego.Carpeta / "Jugadores/TENDERO.ini", perfil));
  ASSERT_TRUE(juego.Arrancar());
  juego.HastaElMenu();
  TF_Principal& p = *juego.Principal;
  ASSERT_EQ(p.Pantalla, pnMenu);
  constexpr int kPaso = 15;
  p.DXTimer.Interval = kPaso;
  p.Pantalla = pnJuego;
  p.CargarFase("PraderaVerde");
  ASSERT_TRUE(p.Mapa);
  p.PerfilPendiente[1] = "TENDERO";
  p.EsperaEntrada[1] = 0;
  juego.Avanzar(kPaso);
  TJugador* j = p.JugadorEnHueco[1];
  ASSERT_NE(j, nullptr);
  ASSERT_TRUE(j->FEntrada);
  j->FEntrada->Fuente = [&teclas] { return teclas; };
  auto tick = [&](std::initializer_list<int> pulsadas = {}) {
    teclas.reset();
    for (int e : pulsadas) teclas[static_cast<size_t>(e)] = true;
    juego.Avanzar(kPaso);
  };
  // A press: one tick held, one idle.
  auto pulsar = [&](std::initializer_list<int> pulsadas) {
    tick(pulsadas);
    tick();
  };
  auto musica = [&] { return texto::Mayusculas(p.Sonido->MusicaActual()); };

  // The countdown, then the run: into the lane of the hole at block 40
  // (x 500 .. 626), clear of the log, the bump, the crack and the spikes.
  for (int i = 0; i < 2000 && !p.TiempoEnMarcha; ++i) tick();
  ASSERT_TRUE(p.TiempoEnMarcha);
  const double hueco = 40 * 1024;
  for (int i = 0; i < 5000 && !j->FEnTienda; ++i) {
    ASSERT_LE(j->FMuerte, 0) << "at depth " << j->Profundidad;  // never dying (immune at first)
    ASSERT_EQ(j->FCaida, 0) << "at depth " << j->Profundidad;
    if (j->X < 555)
      tick({isRight});
    else if (j->X > 565)
      tick({isLeft});
    else
      tick({isUp});
  }
  ASSERT_TRUE(j->FEnTienda);
  j->FPeces = 40.5;  // the fish a run through the meadow brings
  EXPECT_DOUBLE_EQ(j->Profundidad, hueco);
  EXPECT_EQ(j->FFactorPrecio, 1);  // the normal seller's zone
  // The drop into the hole, then the seller's room and its music.
  for (int i = 0; i < 100 && j->FAnimacionTienda != 0; ++i) tick();
  EXPECT_EQ(j->FAnimacionTienda, 0);
  for (int i = 0; i < 80; ++i) tick();
  EXPECT_EQ(musica(), "TIENDA1");
  EXPECT_FALSE(j->Visible);
  EXPECT_EQ(j->FCursor, tienda::kCursorSalida);

  // Buy the catalogue (20 fish): the best goods appear; the five seconds (5).
  pulsar({isRight});
  EXPECT_EQ(j->FCursor, objeto::VerTodo);
  pulsar({isButton1});
  EXPECT_TRUE(j->Objeto(objeto::VerTodo));
  EXPECT_EQ(tienda::PecesEnteros(*j), 20);
  for (int i = 0; i < 3; ++i) pulsar({isLeft});  // past the exit and the slot machine
  EXPECT_EQ(j->FCursor, tienda::kTiempoExtra);
  const uint32_t inicio = p.InicioTiempo;
  pulsar({isButton1});
  EXPECT_EQ(p.InicioTiempo, inicio + 5000);
  EXPECT_EQ(tienda::PecesEnteros(*j), 15);

  // The slot machine: yes, a bet of 3, the reels, three stops.
  pulsar({isRight});
  EXPECT_EQ(j->FCursor, tienda::kCursorTragaperras);
  pulsar({isButton1});
  ASSERT_TRUE(j->FEnTragaperras);
  pulsar({isButton1});
  for (int i = 0; i < 3; ++i) pulsar({isLeft});
  EXPECT_EQ(j->FApuesta, 3);
  pulsar({isButton1});
  EXPECT_EQ(tienda::PecesEnteros(*j), 12);
  EXPECT_EQ(j->FJugadasTragaperras, 2);
  for (int i = 0; i < 40; ++i) tick();
  EXPECT_EQ(musica(), "TRAGAPERRAS");
  for (int i = 0; i < 3; ++i) pulsar({isButton1});
  ASSERT_EQ(j->FEstadoTragaperras, 5);
  const tienda::TPago pago = tienda::Pagar(j->FRodillos, 3);
  EXPECT_EQ(j->FPremio, pago.Premio);
  EXPECT_EQ(tienda::PecesEnteros(*j), pago.PierdeTodo ? 0 : 12 + pago.Premio);
  const int peces = tienda::PecesEnteros(*j);
  // After the payout: asked again; "no" closes the machine.
  for (int i = 0; i < 3100 / kPaso; ++i) tick();
  if (j->FEnTragaperras) {
    EXPECT_EQ(j->FEstadoTragaperras, 0);
    pulsar({isRight});
    pulsar({isButton1});
  }
  EXPECT_FALSE(j->FEnTragaperras);

  // Out: the exit, the farewell, back in the hole, a jump out, on the road.
  while (j->FCursor != tienda::kCursorSalida) pulsar({isRight});
  pulsar({isButton1});
  EXPECT_GE(j->FTiempoSalida, 1);
  for (int i = 0; i < 200 && j->FEnTienda; ++i) tick();
  EXPECT_FALSE(j->FEnTienda);
  EXPECT_TRUE(j->FEnGrieta);
  for (int i = 0; i < 100 && j->FAnimacionTienda != 0; ++i) tick();
  EXPECT_TRUE(j->Visible);
  EXPECT_LT(j->FMuerte, 0);  // immune for a moment
  EXPECT_DOUBLE_EQ(j->Profundidad, hueco);
  pulsar({isButton1});
  EXPECT_FALSE(j->FEnGrieta);
  for (int i = 0; i < 100; ++i) tick();
  EXPECT_GT(j->Profundidad, hueco + 1024);
  EXPECT_FALSE(j->FEnTienda);
  EXPECT_TRUE(j->Objeto(objeto::VerTodo));
  EXPECT_EQ(tienda::PecesEnteros(*j), peces);
}

}  // namespace
