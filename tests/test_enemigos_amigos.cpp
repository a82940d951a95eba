// The friendly kinds: fish, hearts, anemones and surprise blocks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/Enemigos.h"
#include "platform/Imagenes.h"
#include "tests/EnemigosPrueba.h"
#include "tests/Pixeles.h"

namespace {

using pruebas::TEventoZoo;
using pruebas::Zoo;

// The player of these tests stands at x 318, y 350 (80 x 85): its centre is
// (358, 392.5).

// ---------------------------------------------------------------------------
// Fish

TEST(Pez, LoQueDaCadaVariante) {
  // Each case describes the runner's state and what one step next to the fish should give. The
  // defaults describe a local, upright player at the fish's depth, who catches it and gains
  // nothing.
  struct Caso {
    const char* nombre;
    std::string variante;
    bool local = true, enGrieta = false;
    int caida = 0;
    double distancia = 0;  // depth between the player and the fish
    // Whether the fish is gone after the single step. The player's fish and life counters are
    // compared only as differences from their values before the step.
    bool cogido = true;
    double peces = 0, vidas = 0;
  };
  // Variants A and B add one fish, C adds one life and D adds ten fish. A remote player still
  // removes the fish, but the local counters stay the same. Standing in a crack, tripping (FCaida
  // 3) or being 1200 deeper each leave the fish in place.
  const Caso casos[] = {
      {.nombre = "un pez", .variante = "A", .peces = 1},
      {.nombre = "la variante B tambien", .variante = "B", .peces = 1},
      {.nombre = "C da una vida", .variante = "C", .vidas = 1},
      {.nombre = "D da diez peces", .variante = "D", .peces = 10},
      {.nombre = "un remoto se lo lleva sin efecto aqui", .variante = "A", .local = false},
      {.nombre = "no desde una grieta", .variante = "A", .enGrieta = true, .cogido = false},
      {.nombre = "no tropezando", .variante = "A", .caida = 3, .cogido = false},
      {.nombre = "no a 1200 de profundidad", .variante = "A", .distancia = 1200, .cogido = false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Zoo zoo;
    zoo.juego.OirSonidos();
    // The fish sits at block 4, which is depth 4096, so distancia is exactly the depth gap between
    // the player and the fish.
    TJugador* p = zoo.Corredor(1, 4096 + c.distancia, c.local);
    p->FEnGrieta = c.enGrieta;
    p->FCaida = c.caida;
    // Snapshot before the step, so the expectations are gains and do not depend on the starting
    // counts.
    const double peces = p->FPeces, vidas = p->FVidas;
    // Still in the air, its centre 68 pixels above the player's.
    auto* pez = zoo.Crear<TEnemigo1>({.Numero = 1, .Variante = c.variante, .X = 326, .Y = 300, .Bloque = 4,
                                      .Velocidad = 0, .Objetivo = 1, .P1 = 100});
    ASSERT_NE(pez, nullptr);
    // With the fish 64 wide, x 326 puts its centre at 358, the player's centre x, so only the
    // vertical gap and the depth separate them.
    pez->X = 326;
    // Drawing once with the camera at the fish's depth gives it a screen position before the step
    // that checks the catch.
    zoo.juego.MotorJuego.ProfundidadCamara = 4096;
    zoo.Dibujar();
    pez->DoMove(16);
    EXPECT_EQ(pez->Muerto(), c.cogido);
    EXPECT_NEAR(p->FPeces - peces, c.peces, 1e-3);
    EXPECT_NEAR(p->FVidas - vidas, c.vidas, 1e-3);
    // Sounds are checked only in the cases that give something, so a remote or failed catch
    // asserts no sound count.
    if (c.vidas > 0) { EXPECT_EQ(zoo.juego.VecesOido("VIDA"), 1); }
    if (c.peces > 0) { EXPECT_EQ(zoo.juego.VecesOido("Pescado"), 1); }
  }
}

TEST(Pez, HaciaDondeSalta) {
  struct Caso {
    const char* nombre;
    int x;               // the fish is 64 wide: centre x + 32
    int objetivo;        // 0 none
    double xJugador;
    double direccion;    // with p3 = 64
    double desfase;      // event depth (30720) - target depth, or - 20480 without one
  };
  // The right-hand pair moves the player 30 pixels (330 against 300). The left-hand pair differs
  // by one pixel (164 against 165), which pins where the direction flips from -1 to 4. Without a
  // target, x alone decides: -4 from the right and 4 from the left.
  const Caso casos[] = {
      {"derecha, el jugador llega a su lado", 400, 1, 330, 1, 20480},
      {"derecha, el jugador a su izquierda", 400, 1, 300, -4, 20480},
      {"derecha sin objetivo", 400, 0, 0, -4, 30720 - 20480},
      {"izquierda, el jugador a su lado", 100, 1, 164, -1, 20480},
      {"izquierda, el jugador a su derecha", 100, 1, 165, 4, 20480},
      {"izquierda sin objetivo", 100, 0, 0, 4, 30720 - 20480},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Zoo zoo;
    // The player is at 10240 and the fish's block 30 is 30720, so with a target the offset is
    // 30720 - 10240 = 20480.
    TJugador* p = zoo.Corredor(1, 10240);
    p->X = c.xJugador;
    auto* pez = zoo.Crear<TEnemigo1>({.Numero = 1, .X = c.x, .Y = 330, .Bloque = 30, .Objetivo = c.objetivo,
                                      .P1 = 120, .P2 = 64});
    ASSERT_NE(pez, nullptr);
    EXPECT_DOUBLE_EQ(pez->FDireccionX, c.direccion);
    // The top of the leap is the starting y minus P1: 330 - 120 = 210.
    EXPECT_EQ(pez->FCima, 330 - 120);
    EXPECT_EQ(pez->FDesfase, c.desfase);
  }
}

// Fish and fireballs leap the same arc.
TEST(Arco, SubeHastaLaCimaBajaYSeVaBajoElCamino) {
  // Kind 1 (fish) and kind 7 (fireball) share the same leap, so one loop checks both.
  for (const int tipo : {1, 7}) {
    SCOPED_TRACE(tipo);
    Zoo zoo;
    // The target's depth never changes, so the expected depth below can use its fixed depth plus
    // the offset.
    TJugador* p = zoo.Corredor(1, 0, false);  // a remote player stands still
    auto* e = zoo.Crear<TEnemigoComun>({.Numero = tipo, .X = 10, .Y = 330, .Bloque = 20, .Velocidad = 64,
                                        .Objetivo = 1, .P1 = 120, .P2 = 0});
    ASSERT_NE(e, nullptr);
    // The offset is fixed at creation. Each later depth is measured from it.
    const int32_t desfase = e->FDesfase;
    double cima = 1e9;
    int t = 0;
    bool bajo = false;
    // The 20000 ms cap stops the loop if the enemy never dies.
    while (!e->Muerto() && t < 20000) {
      const double y = e->Y;
      e->DoMove(10);
      t += 10;
      cima = std::min(cima, e->Y);
      // bajo latches on the first frame where y grows. From then on, every later frame must not
      // rise again.
      if (e->Y > y) bajo = true;
      if (bajo && !e->Muerto()) {
        EXPECT_GE(e->Y, y) << "once falling it keeps falling";
      }
      if (!e->Muerto()) {
        // The depth follows the target plus the initial offset, minus 8 per elapsed millisecond.
        // After 100 ms it is 800 below where it began.
        EXPECT_DOUBLE_EQ(e->Profundidad, p->Profundidad + desfase - 8.0 * t);
      }
    }
    ASSERT_TRUE(e->Muerto());
    // It only ends once it has sunk below y 350.
    EXPECT_GT(e->Y, 350);
    // The top is 330 - 120 = 210. It is allowed 8 pixels of slack because 10 ms steps can skip the
    // exact peak.
    EXPECT_NEAR(cima, 210, 8);
  }
}

// ---------------------------------------------------------------------------
// Hearts

TEST(Corazon, EntraPorElLadoContrarioAlJugador) {
  struct Caso {
    const char* nombre;
    int objetivo;
    double xJugador;
    double x, direccion;
  };
  // Without a target the heart always enters from the left. With one, players at x 330 and 320
  // straddle the split between entering from the left (x -48, moving +1) and from the right (x
  // 720, moving -1).
  const Caso casos[] = {{"sin objetivo, por la izquierda", 0, 0, -48, 1},
                        {"jugador a la derecha: por la izquierda", 1, 330, -48, 1},
                        {"jugador a la izquierda: por la derecha", 1, 320, 720, -1}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Zoo zoo;
    TJugador* p = zoo.Corredor(1);
    p->X = c.xJugador;
    // The given x 0 and y 100 are overridden. The heart always starts at y 285 and at the x of the
    // side it enters from.
    auto* h = zoo.Crear<TEnemigo2>({.Numero = 2, .X = 0, .Y = 100, .Objetivo = c.objetivo});
    ASSERT_NE(h, nullptr);
    EXPECT_DOUBLE_EQ(h->X, c.x);
    EXPECT_DOUBLE_EQ(h->Y, 285);
    EXPECT_DOUBLE_EQ(h->FDireccionX, c.direccion);
    EXPECT_EQ(h->Z(), 0);
    // Variant A has four frames per colour row, so AnimCount is 4.
    EXPECT_EQ(h->AnimCount, 4) << "one colour row";
  }
}

TEST(Corazon, CambiaDeColorAlAterrizarElObjetivo) {
  struct Caso {
    const char* nombre;
    int tipoMapa = 0;
    // turbo stands for the player's run (FTurbo). A negative muerte marks an immune player, as the
    // immune cases elsewhere in this document use it.
    int32_t turbo = 0, muerte = 0;
    std::vector<int> colores;  // after each landing (or jump press under water)
  };
  // The usual cycle runs lilac 0, green 1, blue 2, yellow 3 and back to 0. While running or
  // immune, blue and yellow are skipped, so it alternates 1, 0. Under water only blue is skipped:
  // 1, 3, 0, 1, 3.
  const Caso casos[] = {
      {.nombre = "lila, verde, azul, amarillo, lila", .colores = {1, 2, 3, 0, 1}},
      {.nombre = "con carrera no da ni azul ni amarillo", .turbo = 5000, .colores = {1, 0, 1, 0}},
      {.nombre = "inmune tampoco", .muerte = -5000, .colores = {1, 0, 1}},
      {.nombre = "bajo el agua nunca azul", .tipoMapa = 3, .colores = {1, 3, 0, 1, 3}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The second argument is the map type. Type 3 is the under-water stage, where a jump press
    // replaces a landing.
    Zoo zoo(400, c.tipoMapa);
    zoo.juego.OirSonidos();
    TJugador* p = zoo.Corredor(1);
    p->FTurbo = c.turbo;
    p->FMuerte = c.muerte;
    // With Velocidad 0 the heart stays put, so only the colour changes between steps.
    auto* h = zoo.Crear<TEnemigo2>({.Numero = 2, .Bloque = 0, .Velocidad = 0, .Objetivo = 1});
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->Color(), 0);
    // A step with no landing must leave the colour at lilac.
    h->DoMove(16);
    EXPECT_EQ(h->Color(), 0) << "nothing happened yet";
    for (size_t i = 0; i < c.colores.size(); ++i) {
      // Under water, a press counts only on the frame where button 1 is down now but was not
      // before. Copying the state into FEstadoAnterior makes the next step a held button, which
      // must not count again.
      if (c.tipoMapa == 3) {
        p->FEstadoAnterior.reset();
        p->FEstados.reset();
        p->FEstados[isButton1] = true;  // pressed in this frame
        h->DoMove(16);
        p->FEstadoAnterior = p->FEstados;  // held in the next one
        h->DoMove(16);
      } else {
        // A landing is the jump flag going from true to false between two steps. The extra step
        // shows the change happens once, not on every grounded frame.
        p->FSaltando = true;
        h->DoMove(16);
        p->FSaltando = false;  // landed
        h->DoMove(16);
        h->DoMove(16);
      }
      EXPECT_EQ(h->Color(), c.colores[i]) << "change " << i + 1;
    }
    // Every colour change plays "Corazon" once, so the count equals the number of expected
    // changes.
    EXPECT_EQ(zoo.juego.VecesOido("Corazon"), static_cast<int>(c.colores.size()));
  }
}

// The colour rule holds whole colour rows whatever their length: a heart with
// one frame per colour (variant B here) and one with four (A) go through the
// same colours, each time from the first frame of the row.
TEST(Corazon, ElColorNoDependeDeLosCuadrosPorColor) {
  struct Caso {
    const char* nombre;
    int tipoMapa = 0;
    int32_t turbo = 0;
    std::vector<int> colores;  // after each landing (or jump press under water)
  };
  const Caso casos[] = {
      {.nombre = "lila, verde, azul, amarillo", .colores = {1, 2, 3, 0}},
      {.nombre = "con carrera no da ni azul ni amarillo", .turbo = 5000, .colores = {1, 0, 1, 0}},
      {.nombre = "bajo el agua nunca azul", .tipoMapa = 3, .colores = {1, 3, 0, 1}},
  };
  for (const char* variante : {"A", "B"}) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(variante) + ": " + c.nombre);
      Zoo zoo(400, c.tipoMapa);
      // Variant B: four colour rows of a single frame.
      auto img = std::make_unique<TImagen>("Enemy02B", pixeles::Lienzo(48, 4 * 48, pixeles::kBlanco));
      img->PatternWidth = img->PatternHeight = 48;
      img->Transparent = false;
      // Registered as Enemy02B, so a heart of variant B picks this image instead of falling back
      // to A.
      zoo.juego.Mapa->ImagenesEnemigos.Anadir(std::move(img));
      TJugador* p = zoo.Corredor(1);
      p->FTurbo = c.turbo;
      auto* h = zoo.Crear<TEnemigo2>(
          {.Numero = 2, .Variante = variante, .Bloque = 0, .Velocidad = 0, .Objetivo = 1});
      ASSERT_NE(h, nullptr);
      // Frames per colour row come from the image: 4 for A and 1 for B.
      ASSERT_EQ(h->AnimCount, std::string(variante) == "A" ? 4 : 1);
      h->DoMove(16);
      for (size_t i = 0; i < c.colores.size(); ++i) {
        if (c.tipoMapa == 3) {
          p->FEstadoAnterior.reset();
          p->FEstados.reset();
          p->FEstados[isButton1] = true;
          h->DoMove(16);
          p->FEstadoAnterior = p->FEstados;
          h->DoMove(16);
        } else {
          p->FSaltando = true;
          h->DoMove(16);
          p->FSaltando = false;
          h->DoMove(16);
        }
        EXPECT_EQ(h->Color(), c.colores[i]) << "change " << i + 1;
        // The first frame of the colour's row is colour times frames per row. For yellow (3), that
        // is frame 12 for A and frame 3 for B.
        EXPECT_EQ(h->AnimStart, c.colores[i] * h->AnimCount) << "change " << i + 1;
      }
    }
  }
}

// The player lands while FCaida is non-zero, and a landing while tripping does not change the
// colour.
TEST(Corazon, UnTropiezoNoCambiaElColor) {
  Zoo zoo;
  TJugador* p = zoo.Corredor(1);
  auto* h = zoo.Crear<TEnemigo2>({.Numero = 2, .Bloque = 0, .Velocidad = 0, .Objetivo = 1});
  p->FSaltando = true;
  p->FCaida = 2;
  h->DoMove(16);
  p->FSaltando = false;
  p->FCaida = 3;
  h->DoMove(16);
  EXPECT_EQ(h->Color(), 0);
}

TEST(Corazon, LoQueDaCadaColor) {
  struct Caso {
    const char* nombre;
    int color;
    bool local = true;
    int32_t muerte = 0;
    int caida = 0;
    bool cogido = true;
    const char* sonido = "";
  };
  // Lilac gives 1000 points, green 50 extra seconds, blue a run with a jump, and yellow immunity.
  // A remote player removes the heart with no local effect. A dying player (FMuerte 30) or a
  // tripping one does not take it, while an immune player (-500) does.
  const Caso casos[] = {
      {.nombre = "lila: 1000 puntos", .color = 0, .sonido = "CorazonLila"},
      {.nombre = "verde: 50 segundos", .color = 1, .sonido = "CorazonVerde"},
      {.nombre = "azul: carrera", .color = 2, .sonido = "CorazonAzul"},
      {.nombre = "amarillo: inmune", .color = 3, .sonido = "CORAZONAMARILLO"},
      {.nombre = "un remoto se lo lleva sin efecto aqui", .color = 0, .local = false},
      {.nombre = "un jugador muriendo no lo coge", .color = 0, .muerte = 30, .cogido = false},
      {.nombre = "tropezando no lo coge", .color = 0, .caida = 2, .cogido = false},
      {.nombre = "inmune si lo coge", .color = 0, .muerte = -500, .sonido = "CorazonLila"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Zoo zoo;
    zoo.juego.OirSonidos();
    TJugador* p = zoo.Corredor(1, 0, c.local);
    p->FMuerte = c.muerte;
    p->FCaida = c.caida;
    const double puntos = p->FPuntos;
    auto* h = zoo.Crear<TEnemigo2>({.Numero = 2, .Bloque = 0, .Velocidad = 0, .Objetivo = 1});
    // Its bottom centre (358, 388) inside the player.
    h->X = 334;
    h->Y = 340;
    // Choosing the row directly sets the colour without replaying the landing cycle.
    h->AnimStart = c.color * h->AnimCount;
    zoo.Dibujar();
    h->DoMove(16);
    EXPECT_EQ(h->Muerto(), c.cogido);
    // Effects apply only when the heart is taken and the player is local.
    const bool efecto = c.cogido && c.local;
    EXPECT_NEAR(p->FPuntos - puntos, efecto && c.color == 0 ? 1000 : 0, 0.01);
    // Green adds one entry of 50 to the game's extra seconds. Every other case must leave the list
    // empty.
    EXPECT_EQ(zoo.juego.SegundosExtra, efecto && c.color == 1 ? std::vector<int>{50} : std::vector<int>{});
    EXPECT_EQ(p->FTurbo, efecto && c.color == 2 ? 21000 : 0);
    if (efecto && c.color == 2) {
      EXPECT_TRUE(p->FSaltando);
      EXPECT_FALSE(p->FBajando);
      // The jump peak is the heart's y 340 minus 40.
      EXPECT_DOUBLE_EQ(p->FCimaSalto, 300) << "40 above the heart";
      EXPECT_FALSE(p->FAvisoDado);
    }
    if (efecto && c.color == 3) {
      // Yellow makes the player immune for 18000 (FMuerte -18000) and draws them at alpha 150.
      EXPECT_EQ(p->FMuerte, -18000);
      EXPECT_EQ(p->Alpha, 150);
    }
    if (*c.sonido) { EXPECT_EQ(zoo.juego.VecesOido(c.sonido), 1); }
  }
}

TEST(Corazon, OndulaYSeVaPorElOtroLado) {
  Zoo zoo;
  zoo.Corredor(1);
  // With no target the heart enters from the left and moves right at speed 64, while its y swings
  // above and below the starting 285.
  auto* h = zoo.Crear<TEnemigo2>({.Numero = 2, .Bloque = 0, .Velocidad = 64, .Objetivo = 0, .P1 = 64});
  ASSERT_NE(h, nullptr);
  double yMin = 1e9, yMax = -1e9;
  int t = 0;
  while (!h->Muerto() && t < 10000) {
    h->DoMove(16);
    t += 16;
    yMin = std::min(yMin, h->Y);
    yMax = std::max(yMax, h->Y);
  }
  ASSERT_TRUE(h->Muerto());
  // It is removed only after crossing past x 800.
  EXPECT_GT(h->X, 800) << "off the other side";
  EXPECT_LT(yMin, 285 - 5);
  EXPECT_GT(yMax, 285);
}

// ---------------------------------------------------------------------------
// Anemones

TEST(Anemona, SoloHaceTropezar) {
  struct Caso {
    const char* nombre;
    bool local = true, objeto = false;
    int caida = 0;
    double distancia = 0;
    int caidaDespues;
  };
  // The anemone only trips a local player without the anemone item who is not already tripping,
  // and only at its depth. An existing trip count of 4 is left as it is.
  const Caso casos[] = {
      {.nombre = "un jugador sin el objeto tropieza", .caidaDespues = 1},
      {.nombre = "con el objeto de anemonas no", .objeto = true, .caidaDespues = 0},
      {.nombre = "un remoto no", .local = false, .caidaDespues = 0},
      {.nombre = "ya tropezando sigue igual", .caida = 4, .caidaDespues = 4},
      {.nombre = "a 200 de profundidad no", .distancia = 200, .caidaDespues = 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Zoo zoo;
    // The anemone's block 4 is depth 4096, so distancia is the depth gap, and 200 is already too
    // far.
    TJugador* p = zoo.Corredor(1, 4096 + c.distancia, c.local);
    p->FObjetos[objeto::Anemonas] = c.objeto ? 1 : 0;
    p->FCaida = c.caida;
    auto* a = zoo.Crear<TEnemigo8>({.Numero = 8, .X = 300, .Y = 370, .Bloque = 4});
    ASSERT_NE(a, nullptr);
    // The anemone is not marked harmful, so contact never kills, as the FMuerte check confirms.
    EXPECT_FALSE(a->FDanino);
    a->DoMove(16);
    EXPECT_EQ(p->FCaida, c.caidaDespues);
    EXPECT_EQ(p->FMuerte, 0) << "it never kills";
    if (c.caidaDespues == 1 && c.caida == 0) {
      // The trip leaves the player at the anemone's depth.
      EXPECT_DOUBLE_EQ(p->Profundidad, 4096);
      EXPECT_TRUE(p->FCaidaDerecha) << "its centre (344) is left of the player's";
    }
  }
}

// ---------------------------------------------------------------------------
// Surprise blocks

TEST(BloqueSorpresa, LosDisparosLoAbren) {
  struct Caso {
    const char* nombre;
    int p2, p3, nhits;
    std::vector<int> estados;  // after each hit, 300 ms apart
  };
  // The hidden block with two hits first turns plain (state 1), then opens on the second hit
  // (state 5), and ignores a third. P1 9 opens to state 7 and P1 0 to state 2. Otherwise the state
  // equals P1.
  const Caso casos[] = {
      {"se abre con su contenido", 4, 0, 1, {4, 4}},
      {"oculto: el primer golpe lo muestra", 3, 1, 1, {3}},
      {"oculto con dos golpes", 5, 1, 2, {1, 5, 5}},
      {"p2 = 9 da el atajo", 9, 0, 1, {7}},
      {"p2 = 0 da los puntos", 0, 0, 1, {2}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Zoo zoo;
    // NHits is set on every kind-23 definition, so whichever variant is used needs that many hits.
    for (auto& d : zoo.juego.Mapa->InfoEnemigos[23]) d.NHits = c.nhits;
    auto* b = zoo.Crear<TEnemigo23>({.Numero = 23, .X = 300, .Y = 300, .Bloque = 4, .P1 = c.p2, .P2 = c.p3});
    ASSERT_NE(b, nullptr);
    // A non-zero P2 starts the block hidden in state 0. Otherwise it starts plain in state 1.
    EXPECT_EQ(b->FEstado, c.p3 ? 0 : 1);
    EXPECT_EQ(b->AnimStart, (c.p3 ? 8 : 0) * b->AnimCount) << "row 9 hidden, row 1 plain";
    zoo.Dibujar();
    for (size_t i = 0; i < c.estados.size(); ++i) {
      // Resetting the time since the last hit to 300 each round lets every hit pass the 300 ms
      // guard.
      b->FTiempoGolpe = 300;
      // No shooter, aimed at the block's own screen centre, at depth 4096 with power 1.
      const int r = b->Tocar(nullptr, static_cast<int>(b->CentroPantallaX()), static_cast<int>(b->CentroPantallaY()), 4096, 1);
      // A hit counts (returns 1) on the first try or while the block is still hidden or plain.
      // Once it shows content, hits return 0.
      EXPECT_EQ(r, i == 0 || c.estados[i - 1] <= 1 ? 1 : 0) << "hit " << i + 1;
      EXPECT_EQ(b->FEstado, c.estados[i]) << "hit " << i + 1;
      // After a hit, the row is the state minus one. State 1 also maps to row 0, so state 4 shows
      // row 3.
      EXPECT_EQ(b->AnimStart, (std::max<int>(b->FEstado, 1) - 1) * b->AnimCount);
    }
  }
}

TEST(BloqueSorpresa, ReglaDelToque) {
  struct Caso {
    const char* nombre;
    int tiempoGolpe;
    int dx, dy;
    double dProfundidad;
    bool visible;
    bool toca;
  };
  // The block is 56 x 56, its centre on the screen at (328, 328).
  const Caso casos[] = {
      {"en el centro", 300, 0, 0, 0, true, true},
      {"casi su ancho al lado y 150 por debajo", 300, 55, 149, 0, true, true},
      {"a su ancho al lado", 300, 56, 0, 0, true, false},
      {"150 por debajo", 300, 0, 150, 0, true, false},
      {"a 500 de profundidad", 300, 0, 0, 500, true, false},
      {"recien golpeado", 299, 0, 0, 0, true, false},
      {"invisible", 300, 0, 0, 0, false, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Zoo zoo;
    for (auto& d : zoo.juego.Mapa->InfoEnemigos[23]) d.NHits = 3;
    // The 56-pixel block at x 300 has its screen centre at 328, as the next assertion checks.
    auto* b = zoo.Crear<TEnemigo23>({.Numero = 23, .X = 300, .Y = 300, .Bloque = 4, .P1 = 2});
    zoo.juego.MotorJuego.ProfundidadCamara = 4096;
    zoo.Dibujar();
    ASSERT_DOUBLE_EQ(b->CentroPantallaX(), 328);
    b->FTiempoGolpe = c.tiempoGolpe;
    b->Visible = c.visible;
    // Power 5 against a block needing 3 hits returns 3, yet damage rises by one.
    const int r = b->Tocar(nullptr, 328 + c.dx, 328 + c.dy, static_cast<int>(4096 + c.dProfundidad), 5);
    EXPECT_EQ(r, c.toca ? 3 : 0) << "capped by the hits it needs";
    EXPECT_EQ(b->FDanyo, c.toca ? 1 : 0) << "one hit whatever the power";
  }
}

TEST(BloqueSorpresa, LoQueDaCadaContenido) {
  struct Caso {
    int estado;
    const char* sonido;
    int estadoDespues;
  };
  // States 2 to 7 each give their content and go to state 8. State 6 (the trap) stays at 6, while
  // states 1 and 8 do nothing.
  const Caso casos[] = {{2, "CorazonLila", 8}, {3, "CorazonVerde", 8}, {4, "CORAZONAMARILLO", 8},
                        {5, "VIDA", 8},        {6, "", 6},             {7, "EntrarTienda", 8},
                        {1, "", 1},            {8, "", 8}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.estado);
    // The 300 passed to Zoo reappears in the shortcut blocks expected below.
    Zoo zoo(300);
    zoo.juego.OirSonidos();
    // The player is at depth 4000, near the block's 4096.
    TJugador* p = zoo.Corredor(1, 4000);
    const double puntos = p->FPuntos, vidas = p->FVidas;
    auto* b = zoo.Crear<TEnemigo23>({.Numero = 23, .X = 330, .Y = 330, .Bloque = 4});
    // A runner at block 6 shows which contents clear the enemies around the block.
    auto* cerca = zoo.Crear<TEnemigo3>({.Numero = 3, .Bloque = 6});
    b->FEstado = static_cast<int16_t>(c.estado);
    // The row is set to match the forced state, as a real opening would leave it.
    b->Fila(c.estado);
    zoo.Dibujar();
    b->DoMove(16);
    EXPECT_EQ(b->FEstado, c.estadoDespues);
    if (*c.sonido) { EXPECT_EQ(zoo.juego.VecesOido(c.sonido), 1); }
    EXPECT_NEAR(p->FPuntos - puntos, c.estado == 2 ? 1000 : 0, 0.01);
    EXPECT_EQ(cerca->Muerto(), c.estado == 3) << "it clears the enemies near the block";
    EXPECT_EQ(p->FMuerte, c.estado == 4 ? -10000 : 0);
    EXPECT_NEAR(p->FVidas - vidas, c.estado == 5 ? 1 : 0, 1e-6);
    EXPECT_EQ(p->FCaida, c.estado == 6 ? 1 : 0);
    if (c.estado == 7) {
      EXPECT_EQ(p->FAnimacionTienda, 500) << "the shortcut starts";
      // The return block is (300 - 10) * 1024 = 296960. The destination is 600 * 1024 - 4096 =
      // 610304.
      EXPECT_EQ(p->FVueltaAtajo, (300 - 10) * 1024);
      EXPECT_EQ(p->FDestinoAtajo, (300 + 10 + 300 - 10) * 1024 - 4096);
    } else if (c.estado == 6) {
      // The trap puts the player at the block's depth, 4096, rather than their own 4000.
      EXPECT_DOUBLE_EQ(p->Profundidad, 4096) << "the trap trips the player where the block is";
    }
  }
}

TEST(BloqueSorpresa, SoloLoCogeUnJugadorLocalQuePuede) {
  struct Caso {
    const char* nombre;
    bool local;
    int32_t muerte;
    int caida;
  };
  // A remote, dying (FMuerte 10) or tripping (FCaida 3) player leaves the block's content in state
  // 2.
  for (const Caso& c : {Caso{"remoto", false, 0, 0}, Caso{"muriendo", true, 10, 0}, Caso{"tropezando", true, 0, 3}}) {
    SCOPED_TRACE(c.nombre);
    Zoo zoo;
    TJugador* p = zoo.Corredor(1, 4000, c.local);
    p->FMuerte = c.muerte;
    p->FCaida = c.caida;
    auto* b = zoo.Crear<TEnemigo23>({.Numero = 23, .X = 330, .Y = 330, .Bloque = 4});
    b->FEstado = 2;
    zoo.Dibujar();
    b->DoMove(16);
    EXPECT_EQ(b->FEstado, 2);
  }
}

}  // namespace
