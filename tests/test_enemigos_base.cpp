// The enemy base: hits, contact with players and the items that protect
// them, spawning from events, the id table, the nearest player, clearing,
// the shadow, and the enemy and spawn messages.
#include <gtest/gtest.h>

#include "actors/Enemigo.h"
#include "actors/Enemigos.h"
#include "actors/Monstruo.h"
#include "engine/Codificacion.h"
#include "tests/EnemigosPrueba.h"

namespace {

namespace cod = codificacion;
using pruebas::TEventoZoo;
using pruebas::Zoo;

// ---------------------------------------------------------------------------
// Hits

TEST(EnemigoGolpes, ReglaDelToque) {
  struct Caso {
    const char* nombre;
    int nhits;            // NHits of the runner's definition
    int danyo;            // hits already taken
    int tiempoGolpe;      // since the last hit
    bool visible;
    double distancia;     // aim depth - enemy depth
    int potencia;
    bool tiradorLocal;
    int resultado;
    int danyoDespues;
    bool roto;
    double puntos;        // the shooter's gain
  };
  // The NHits 2 case takes damage 1 to 1 + 5 = 6 and returns 2, the full NHits, not the one hit
  // left. NHits 0 returns 1 yet adds no damage. The depth window is open at 499 and closed at 500.
  const Caso casos[] = {
      {"un golpe que no rompe", 3, 0, 300, true, 0, 1, true, 1, 1, false, 0},
      {"el golpe que rompe da los puntos de rotura", 1, 0, 300, true, 0, 1, true, 1, 1, true, 100},
      {"un tirador remoto no gana puntos", 1, 0, 300, true, 0, 1, false, 1, 1, true, 0},
      {"dos disparos seguidos: el segundo no cuenta", 3, 1, 299, true, 0, 1, true, 0, 1, false, 0},
      {"NHits 0 se traga el disparo sin danyo", 0, 0, 300, true, 0, 1, true, 1, 0, false, 0},
      {"el resultado se limita por FGolpes, no por lo que falta", 2, 1, 300, true, 0, 5, true, 2, 6, true, 100},
      {"con dos por romper y potencia 1 devuelve 1", 3, 1, 300, true, 0, 1, true, 1, 2, false, 0},
      {"invisible no se toca", 1, 0, 300, false, 0, 1, true, 0, 0, false, 0},
      {"a 500 de profundidad no se toca", 1, 0, 300, true, 500, 1, true, 0, 0, false, 0},
      {"a 499 si", 1, 0, 300, true, -499, 1, true, 1, 1, true, 100},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Zoo zoo;
    // Every kind-3 definition gets the same NHits, so the variant used cannot change the rule.
    for (auto& d : zoo.juego.Mapa->InfoEnemigos[3]) d.NHits = c.nhits;
    TJugador* tirador = zoo.Corredor(1, 0, c.tiradorLocal);
    const double antes = tirador->FPuntos;
    // The runner's block 10 is depth 10240, so the aim depth 10240 + distancia is offset by
    // distancia from the enemy.
    auto* e = zoo.Crear<TEnemigo3>({.Numero = 3, .Bloque = 10});
    ASSERT_NE(e, nullptr);
    e->FDanyo = static_cast<int16_t>(c.danyo);
    e->FTiempoGolpe = c.tiempoGolpe;
    e->Visible = c.visible;
    // The point (300, 300) is inside the runner, so only the guard, visibility and depth decide
    // each case.
    const int r = e->Tocar(tirador, 300, 300, static_cast<int>(10240 + c.distancia), static_cast<int16_t>(c.potencia));
    EXPECT_EQ(r, c.resultado);
    EXPECT_EQ(e->FDanyo, c.danyoDespues);
    EXPECT_EQ(e->FRoto, c.roto);
    EXPECT_NEAR(tirador->FPuntos - antes, c.puntos, 0.01);
    // With NHits 0 the result is 1 but the guard is not checked, since no hit is recorded.
    if (c.resultado > 0 && c.nhits > 0) {
      EXPECT_EQ(e->FTiempoGolpe, 0) << "a hit restarts the 300 ms guard";
    }
  }
}

TEST(EnemigoGolpes, ComoAcabaSegunElTipo) {
  struct Caso {
    const char* nombre;
    int tipo;
    bool muerto;        // marked dead at once
    const char* sonido; // heard once ("" none)
  };
  // The bomb and the runner are not marked dead at once, while the fish and the surprise block
  // are. The rock plays ROMPER.
  const Caso casos[] = {
      {"la bomba sale volando", 19, false, ""},
      {"el corredor sale volando", 3, false, ""},
      {"el pez se va sin mas", 1, true, ""},
      {"el bloque sorpresa se va sin mas", 23, true, ""},
      {"la roca se parte", 4, false, "ROMPER"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Zoo zoo;
    zoo.juego.OirSonidos();
    zoo.Corredor(1);
    auto* e = zoo.Crear<TEnemigoComun>({.Numero = c.tipo, .Bloque = 1, .Objetivo = 1});
    ASSERT_NE(e, nullptr);
    e->Romper();
    EXPECT_EQ(e->Muerto(), c.muerto);
    EXPECT_TRUE(e->FRoto);
    if (*c.sonido) { EXPECT_EQ(zoo.juego.VecesOido(c.sonido), 1); }
    // A second Romper must not replay the sound, so a broken enemy breaks once.
    e->Romper();
    if (*c.sonido) { EXPECT_EQ(zoo.juego.VecesOido(c.sonido), 1) << "only the first time"; }
  }
}

// ---------------------------------------------------------------------------
// Contact with players

struct CasoContacto {
  const char* nombre;
  int tipo;
  int objeto;          // item given to the player (-1 none)
  int16_t cantidad;    // its count
  int32_t muerte;      // the player's FMuerte
  bool local;
  // Expected
  int32_t muerteDespues;
  int caida;
  bool enemigoRoto;
  // The item count after contact, checked only when an item was given.
  int16_t objetoDespues;
  const char* sonido;  // heard once ("" none)
  double puntos;
};

TEST(EnemigoContacto, ProteccionesDeLosObjetos) {
  // The right item makes a rock or barrier only trip the player. Urchin, bat and ray items are
  // spent one per contact (3 to 2, 1 to 0), while the fireball item is not. An immune player
  // breaks what it touches and scores 100 for a bat or a runner and 300 for a rock. A dying player
  // (FMuerte 40) is ignored.
  const CasoContacto casos[] = {
      {"roca con el objeto de rocas: tropieza", 4, objeto::Rocas, 1, 0, true, 0, 1, false, 1, "", 0},
      {"barrera con el objeto de barreras: tropieza", 21, objeto::Barreras, 1, 0, true, 0, 1, false, 1, "", 0},
      {"roca sin objeto: muere", 4, -1, 0, 0, true, 1, 0, false, 0, "", 0},
      {"roca con el objeto de barreras: muere", 4, objeto::Barreras, 1, 0, true, 1, 0, false, 1, "", 0},
      {"erizo rojo con erizos: gasta uno y lo rompe", 6, objeto::HerizosRojos, 3, 0, true, 0, 0, true, 2, "ToqueEnemigo", 0},
      {"erizo que rebota con erizos", 18, objeto::HerizosRojos, 1, 0, true, 0, 0, true, 0, "ToqueEnemigo", 0},
      {"erizo rojo con el contador gastado: muere", 6, objeto::HerizosRojos, 0, 0, true, 1, 0, false, 0, "", 0},
      {"bola de fuego con bolas de fuego: no se gasta", 7, objeto::BolasFuego, 1, 0, true, 0, 0, true, 1, "ToqueEnemigo", 0},
      {"bomba con bolas de fuego", 19, objeto::BolasFuego, 1, 0, true, 0, 0, true, 1, "ToqueEnemigo", 0},
      {"murcielago con murcielagos", 10, objeto::Murcielagos, 2, 0, true, 0, 0, true, 1, "ToqueEnemigo", 0},
      {"albatros con murcielagos", 20, objeto::Murcielagos, 1, 0, true, 0, 0, true, 0, "ToqueEnemigo", 0},
      {"rayo con rayos: suena ToqueJugador", 17, objeto::Rayos, 3, 0, true, 0, 0, true, 2, "ToqueJugador", 0},
      {"murcielago con erizos: muere", 10, objeto::HerizosRojos, 3, 0, true, 1, 0, false, 3, "", 0},
      {"un remoto vulnerable no muere aqui", 10, -1, 0, 0, false, 0, 0, false, 0, "", 0},
      {"inmune atraviesa un murcielago", 10, -1, 0, -5000, true, -5000, 0, true, 0, "ToqueEnemigo", 100},
      {"inmune rompe una roca en silencio", 4, -1, 0, -5000, true, -5000, 0, true, 0, "", 300},
      {"inmune contra un rayo: ToqueJugador", 17, -1, 0, -5000, true, -5000, 0, true, 0, "ToqueJugador", 0},
      {"un remoto inmune tambien aplasta", 3, -1, 0, -5000, false, -5000, 0, true, 0, "ToqueEnemigo", 100},
      {"un jugador muriendo no cuenta", 10, -1, 0, 40, true, 40, 0, false, 0, "", 0},
  };
  for (const CasoContacto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Zoo zoo;
    zoo.juego.OirSonidos();
    // The player is at depth 5000. The enemy is moved onto the player's x, y and depth, so the two
    // fully overlap.
    TJugador* p = zoo.Corredor(1, 5000, c.local);
    if (c.objeto >= 0) p->FObjetos[static_cast<size_t>(c.objeto)] = c.cantidad;
    p->FMuerte = c.muerte;
    const double antes = p->FPuntos;
    auto* e = zoo.Crear<TEnemigoComun>({.Numero = c.tipo, .Bloque = 5, .Objetivo = 1});
    ASSERT_NE(e, nullptr);
    e->X = p->X;
    e->Y = p->Y;
    e->Profundidad = 5000;
    e->TEnemigo::DoMove(16);  // the shared step alone
    EXPECT_EQ(p->FMuerte, c.muerteDespues);
    EXPECT_EQ(p->FCaida, c.caida);
    EXPECT_EQ(e->FRoto, c.enemigoRoto);
    if (c.objeto >= 0) { EXPECT_EQ(p->FObjetos[static_cast<size_t>(c.objeto)], c.objetoDespues); }
    if (*c.sonido) { EXPECT_EQ(zoo.juego.VecesOido(c.sonido), 1); }
    // The touch sound not expected must stay silent, so each case hears at most the single sound
    // it names.
    for (const char* otro : {"ToqueEnemigo", "ToqueJugador"})
      if (std::string(otro) != c.sonido) { EXPECT_EQ(zoo.juego.VecesOido(otro), 0) << otro; }
    EXPECT_NEAR(p->FPuntos - antes, c.puntos, 0.01);
  }
}

TEST(EnemigoContacto, SinContactoNoPasaNada) {
  struct Caso {
    const char* nombre;
    double dProfundidad, dX;
    bool enTienda;
  };
  // Each case breaks one condition: 500 apart in depth, 200 pixels apart sideways, or the player
  // inside the shop.
  const Caso casos[] = {
      {"a 500 de profundidad", 500, 0, false},
      {"sin solaparse", 0, 200, false},
      {"en la tienda", 0, 0, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Zoo zoo;
    TJugador* p = zoo.Corredor(1, 5000);
    p->FEnTienda = c.enTienda;
    auto* e = zoo.Crear<TEnemigoComun>({.Numero = 10, .Bloque = 5, .Objetivo = 1});
    e->X = p->X + c.dX;
    e->Y = p->Y;
    e->Profundidad = 5000 + c.dProfundidad;
    e->TEnemigo::DoMove(16);
    EXPECT_EQ(p->FMuerte, 0);
  }
}

TEST(EnemigoContacto, LadoDelTropiezoConUnaRoca) {
  struct Caso {
    double xRoca, xJugador;
    bool derecha;
  };
  // The rock is 96 wide, the player 80.
  const Caso casos[] = {{150, 150, true}, {450, 450, false}, {300, 320, true}, {300, 280, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.xRoca);
    Zoo zoo;
    // The player starts at 5100 and the rock at block 5 (5120), so the final depth shows the snap.
    TJugador* p = zoo.Corredor(1, 5100);
    p->X = c.xJugador;
    p->FObjetos[objeto::Rocas] = 1;
    auto* e = zoo.Crear<TEnemigo4>({.Numero = 4, .Bloque = 5});
    e->X = c.xRoca;
    e->Y = p->Y;
    e->TEnemigo::DoMove(16);
    EXPECT_EQ(p->FCaida, 1);
    EXPECT_EQ(p->FCaidaDerecha, c.derecha);
    EXPECT_DOUBLE_EQ(p->Profundidad, 5120) << "the player ends up exactly at the rock's depth";
  }
}

// ---------------------------------------------------------------------------
// Spawning

TEST(EnemigoAparicion, ValoresComunes) {
  struct Caso {
    int tipo;
    int frecuencia;
    int z;
    int16_t probabilidad;
  };
  // Kind 3 with a frequency of 1 gets a shot probability of 400, and with 100 gets 4. Frequency 0
  // gives 0. Z is 7 for the runner, 8 for several kinds, and 0 for the heart.
  const Caso casos[] = {{3, 0, 7, 0}, {3, 1, 7, 400}, {3, 100, 7, 4}, {11, 50, 8, 204}, {2, 0, 0, 0},
                        {5, 0, 8, 0}, {14, 0, 8, 0},  {17, 0, 8, 0},  {19, 0, 8, 0},  {22, 0, 8, 0}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    Zoo zoo;
    TJugador* p = zoo.Corredor(1);
    TVRXEvento& ev = zoo.Evento({.Numero = c.tipo, .X = 310, .Y = 120, .Bloque = 12, .Velocidad = 64,
                                 .Frecuencia = c.frecuencia, .Id = 77, .Objetivo = 1, .P0 = 5, .P1 = 6, .P2 = 7});
    TEnemigo* e = CrearEnemigo(zoo.juego, ev);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Z(), c.z);
    // The depth is the block times 1024: 12 * 1024 = 12288.
    EXPECT_DOUBLE_EQ(e->Profundidad, 12 * 1024);
    // Velocidad 64 becomes a speed of 0.25.
    EXPECT_DOUBLE_EQ(e->FVelocidad, 0.25);
    EXPECT_EQ(e->FProbabilidadDisparo, c.probabilidad);
    EXPECT_EQ(e->FId, 77);
    EXPECT_EQ(e->Objetivo(), p);
    EXPECT_EQ(e->FParametros, (std::array<int32_t, 3>{5, 6, 7}));
    EXPECT_EQ(e->FEvento, &ev);
    // Spawning marks the event alive, which stops it firing again while this enemy lives.
    EXPECT_TRUE(ev.Vivo);
    // The enemy is also entered in the id table under its event's id.
    EXPECT_EQ(EnemigoConId(zoo.juego, 77), e);
  }
}

// Each enemy event of class N makes the enemy of its own kind, except kind
// 14, which fires the enemy bullet as kind 11 does.
TEST(EnemigoAparicion, CadaTipoCreaSuEnemigo) {
  for (int tipo = 1; tipo <= 23; ++tipo) {
    SCOPED_TRACE(tipo);
    Zoo zoo;
    zoo.Corredor(1);
    TEnemigo* e = CrearEnemigo(zoo.juego, zoo.Evento({.Numero = tipo, .Objetivo = 1}));
    ASSERT_NE(e, nullptr);
    // Kind 14 yields an enemy of kind 11, so it shares the bullet's behaviour.
    EXPECT_EQ(e->FTipo, tipo == 14 ? 11 : tipo);
    EXPECT_EQ(e->FClase, "N");
  }
}

TEST(EnemigoAparicion, QueSeCreaSegunClaseYTipo) {
  struct Caso {
    const char* nombre;
    std::string clase, variante;
    int tipo, id, objetivo;
    size_t enemigos;     // actors in the enemies list afterwards (shadows not counted)
    bool marcado;        // the event's fired flag
  };
  // The pair creates two actors, and the stomping boss adds its wave. Failing cases leave the
  // event unmarked, so it can fire again. A bullet with no target is not created, yet its event is
  // still marked. Ids must lie in 0 to 62499.
  const Caso casos[] = {
      {"un enemigo", "N", "A", 3, 1, 0, 1, true},
      {"la pareja son dos", "N", "A", 12, 1, 0, 2, true},
      {"una bala sin objetivo no se crea, pero dispara el evento", "N", "A", 11, 1, 0, 0, true},
      {"una bomba sin objetivo si", "N", "A", 19, 1, 0, 1, true},
      {"una base no crea nada", "B", "A", 1, 1, 0, 0, true},
      {"un jefe", "M", "A", 1, 1, 1, 1, true},
      {"el jefe que pisa trae su onda", "M", "B", 2, 1, 1, 2, true},
      {"un jefe sin clase definida", "M", "A", 4, 1, 1, 0, false},
      {"un tipo que la fase no define", "N", "A", 24, 1, 0, 0, false},
      {"una variante que no existe", "N", "E", 3, 1, 0, 0, false},
      {"una clase que no existe", "X", "A", 3, 1, 0, 0, false},
      {"id 62499 vale", "N", "A", 3, 62499, 0, 1, true},
      {"id 62500 no", "N", "A", 3, 62500, 0, 0, false},
      {"id negativo no", "N", "A", 3, -1, 0, 0, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Zoo zoo;
    // Two base definitions exist, so class B kind 1 is defined yet creates no actor.
    zoo.juego.Mapa->InfoBases.assign(2, {});
    zoo.Corredor(1);
    TVRXEvento& ev = zoo.Evento({.Numero = c.tipo, .Clase = c.clase, .Variante = c.variante, .Id = c.id,
                                 .Objetivo = c.objetivo});
    CrearEnemigo(zoo.juego, ev);
    EXPECT_EQ(zoo.juego.Enemigos.size(), c.enemigos);
    EXPECT_EQ(ev.Vivo, c.marcado);
    // The table is consulted only for ids inside its range.
    if (c.enemigos > 0 && c.id >= 0 && c.id < kIdsEnemigo) { EXPECT_NE(EnemigoConId(zoo.juego, c.id), nullptr); }
  }
}

TEST(EnemigoAparicion, SoloElServidorEnLineaAnunciaJefesYBases) {
  struct Caso {
    const char* nombre;
    std::string clase;
    bool servidor, online;
    size_t mensajes;
  };
  // Only a boss created on an online server is announced. A client, offline play, or a normal
  // enemy sends nothing.
  const Caso casos[] = {{"jefe en el servidor", "M", true, true, 1},
                        {"jefe en un cliente", "M", false, true, 0},
                        {"jefe jugando solo", "M", true, false, 0},
                        {"enemigo normal", "N", true, true, 0}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Zoo zoo;
    zoo.juego.Servidor = c.servidor;
    zoo.juego.Online = c.online;
    zoo.Corredor(1);
    TVRXEvento& ev = zoo.Evento({.Numero = 1, .Clase = c.clase, .Id = 9, .Objetivo = 1});
    CrearEnemigo(zoo.juego, ev);
    size_t n = 0;
    for (const auto& l : zoo.juego.Lotes)
      if (cod::LeerByte(l.Mensaje, 0) == 81) {
        ++n;
        EXPECT_TRUE(l.Todos);
        EXPECT_FALSE(l.PorUDP);
        // The announcement is exactly the event message, sent to everyone over the reliable path.
        EXPECT_EQ(l.Mensaje, MensajeEvento(ev));
      }
    EXPECT_EQ(n, c.mensajes);
  }
}

// The zone rules of the stage call the spawner: Cantidad 0, 1 and 3.
TEST(EnemigoAparicion, CantidadCeroUnoYTres) {
  // Cantidad 0: placed once at stage start, aimed at the nearest player.
  {
    // The players are at depths 0 and 30000. The event at block 28 (28672) is nearer the second,
    // which becomes the target.
    Zoo zoo;
    zoo.Corredor(1, 0);
    zoo.Corredor(2, 30000);
    // The zone logic reads players from Estados, so it must mirror the runners created above.
    zoo.juego.Estados = {{.Numero = 1, .Local = true, .Profundidad = 0}, {.Numero = 2, .Local = true, .Profundidad = 30000}};
    TVRXEvento& ev = zoo.Evento({.Numero = 3, .Bloque = 28, .Id = 5, .Cantidad = 0});
    zoo.juego.Mapa->ColocarEventosIniciales(zoo.juego);
    ASSERT_EQ(zoo.juego.Enemigos.size(), 1u);
    EXPECT_EQ(zoo.juego.Enemigos[0]->Objetivo()->FNumero, 2);
    EXPECT_TRUE(ev.Vivo);
    // A placed event must not spawn a second enemy from its zone.
    zoo.juego.Mapa->DispararEventos(16, zoo.juego);
    EXPECT_EQ(zoo.juego.Enemigos.size(), 1u) << "a placed event never fires from its zone";
  }
  // Cantidad 1: one enemy per visit while it lives; again once it is gone.
  {
    Zoo zoo;
    zoo.Corredor(1, 2048);
    zoo.juego.Estados = {{.Numero = 1, .Local = true, .Profundidad = 2048}};
    // Blocks 1 to 4 form the zone, and 2048 (block 2) is inside it.
    TVRXEvento& ev = zoo.Evento({.Numero = 3, .Bloque = 20, .Id = 5, .Cantidad = 1, .Inicio = 1, .Fin = 4});
    zoo.juego.Mapa->DispararEventos(16, zoo.juego);
    ASSERT_EQ(zoo.juego.Enemigos.size(), 1u);
    zoo.juego.Estados[0].Profundidad = 9000;  // leaves
    // A 200 ms step at depth 9000 takes the player out of the zone before the return.
    zoo.juego.Mapa->DispararEventos(200, zoo.juego);
    zoo.juego.Estados[0].Profundidad = 2048;  // and comes back while it lives
    zoo.juego.Mapa->DispararEventos(16, zoo.juego);
    EXPECT_EQ(zoo.juego.Enemigos.size(), 1u);
    // Dead alone is not enough. Recoger frees the enemy, which re-arms the event and clears id 5.
    zoo.juego.Enemigos[0]->Dead();
    zoo.Recoger();
    EXPECT_FALSE(ev.Vivo) << "freeing the enemy re-arms its event";
    EXPECT_EQ(EnemigoConId(zoo.juego, 5), nullptr);
    zoo.juego.Estados[0].Profundidad = 9000;
    zoo.juego.Mapa->DispararEventos(200, zoo.juego);
    zoo.juego.Estados[0].Profundidad = 2048;
    zoo.juego.Mapa->DispararEventos(16, zoo.juego);
    EXPECT_EQ(zoo.juego.Enemigos.size(), 1u);
  }
  // Cantidad 3: a series 100 ms apart, the later ones with fresh ids.
  {
    Zoo zoo;
    zoo.Corredor(1, 2048);
    zoo.juego.Estados = {{.Numero = 1, .Local = true, .Profundidad = 2048}};
    // Enemies after the first in a series take ids counting up from 40, so they get 41 and 42.
    zoo.juego.Mapa->UltimoIdEnemigo = 40;
    zoo.Evento({.Numero = 3, .Bloque = 20, .Id = 7, .Cantidad = 3, .Retardo = 50, .Inicio = 1, .Fin = 4});
    int llamadas = 0;
    std::vector<int> apariciones;
    // Steps of 10 ms, at most 100 calls, recording the time of each new enemy.
    while (zoo.juego.Enemigos.size() < 3 && llamadas < 100) {
      const size_t antes = zoo.juego.Enemigos.size();
      zoo.juego.Mapa->DispararEventos(10, zoo.juego);
      if (zoo.juego.Enemigos.size() > antes) apariciones.push_back(llamadas * 10);
      ++llamadas;
    }
    ASSERT_EQ(zoo.juego.Enemigos.size(), 3u);
    EXPECT_GE(apariciones[1] - apariciones[0], 100);
    EXPECT_GE(apariciones[2] - apariciones[1], 100);
    // Only the first enemy keeps the event's id, 7.
    EXPECT_EQ(zoo.juego.Enemigos[0]->FId, 7);
    EXPECT_EQ(zoo.juego.Enemigos[1]->FId, 41);
    EXPECT_EQ(zoo.juego.Enemigos[2]->FId, 42);
    for (TEnemigo* e : zoo.juego.Enemigos) { EXPECT_EQ(EnemigoConId(zoo.juego, e->FId), e); }
  }
}

// ---------------------------------------------------------------------------
// Lists, targets, pictures

TEST(EnemigoListas, ElDestructorDesenganchaTodo) {
  Zoo zoo;
  TVRXEvento& ev = zoo.Evento({.Numero = 3, .Id = 12});
  // Creating the enemy from an event also gives it a shadow actor, checked next.
  TEnemigo* e = CrearEnemigo(zoo.juego, ev);
  ASSERT_NE(e, nullptr);
  TSombraEnemigo* sombra = e->FSombra;
  ASSERT_NE(sombra, nullptr);
  e->Dead();
  zoo.Recoger();
  EXPECT_TRUE(zoo.juego.Enemigos.empty());
  // Freeing the enemy clears its table slot, re-arms its event and removes its shadow.
  EXPECT_EQ(zoo.juego.Tabla[12], nullptr);
  EXPECT_FALSE(ev.Vivo);
  EXPECT_TRUE(zoo.Todos<TSombraEnemigo>().empty()) << "the shadow goes with it";
}

TEST(EnemigoListas, UnaFaseNuevaNoDejaEventosColgando) {
  Zoo zoo;
  TEnemigo* e = CrearEnemigo(zoo.juego, zoo.Evento({.Numero = 3, .Id = 12}));
  ASSERT_NE(e, nullptr);
  // Freeing the enemy afterwards must still finish and empty the list.
  zoo.juego.CargarMapa(0, 100);  // the old stage and its events are gone first
  e->Dead();
  zoo.Recoger();
  EXPECT_TRUE(zoo.juego.Enemigos.empty());
}

TEST(EnemigoListas, OtroEnemigoConElMismoIdNoBorraLaEntrada) {
  Zoo zoo;
  TEnemigo* a = CrearEnemigo(zoo.juego, zoo.Evento({.Numero = 3, .Id = 12}));
  // The second enemy with id 12 overwrites the table entry.
  TEnemigo* b = CrearEnemigo(zoo.juego, zoo.Evento({.Numero = 3, .Id = 12}));
  EXPECT_EQ(EnemigoConId(zoo.juego, 12), b);
  a->Dead();
  zoo.Recoger();
  // Freeing the first enemy leaves the entry pointing at the second. Ids outside the range, above
  // or below, give null.
  EXPECT_EQ(EnemigoConId(zoo.juego, 12), b);
  EXPECT_EQ(EnemigoConId(zoo.juego, kIdsEnemigo), nullptr);
  EXPECT_EQ(EnemigoConId(zoo.juego, -3), nullptr);
}

TEST(EnemigoListas, JugadorMasCercano) {
  struct TJ {
    int numero;
    double profundidad, x;
    bool llegado = false, atajo = false, sinMapa = false;
  };
  struct Caso {
    const char* nombre;
    std::vector<TJ> jugadores;
    int esperado;
  };
  // The point lies at depth 4000. In a tie (3000 and 5000 are both 1000 away) the smaller distance
  // on screen to the point wins. A player at x 40 loses to one at 318, and one at 600 loses to one
  // at 318. Players who have arrived, are on a shortcut or have no map are skipped, giving -1.
  const Caso casos[] = {
      {"el mas cercano en profundidad", {{1, 1000, 318}, {2, 4000, 318}}, 2},
      {"en empate, el mas cercano al punto", {{1, 3000, 40}, {2, 5000, 318}}, 2},
      {"en empate, el otro lado", {{1, 3000, 318}, {2, 5000, 600}}, 1},
      {"los que llegaron no cuentan", {{1, 3900, 318, true}, {2, 9000, 318}}, 2},
      {"los que van por un atajo no cuentan", {{1, 3900, 318, false, true}}, -1},
      {"sin fase no cuentan", {{1, 3900, 318, false, false, true}}, -1},
      {"sin jugadores", {}, -1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Zoo zoo;
    for (const TJ& j : c.jugadores) {
      TJugador* p = zoo.Corredor(j.numero, j.profundidad);
      p->X = j.x;
      p->FLlegado = j.llegado;
      p->FDestinoAtajo = j.atajo ? 5000 : 0;
      p->FConMapa = !j.sinMapa;
    }
    // The point (358, 392) is the centre of a player at x 318.
    EXPECT_EQ(NumeroJugadorMasCercano(zoo.juego, 4000, 358, 392.5), c.esperado);
    const TJugador* p = JugadorMasCercano(zoo.juego, 4000, 358, 392.5);
    EXPECT_EQ(p ? p->FNumero : -1, c.esperado);
  }
}

TEST(EnemigoListas, UnObjetivoQueSeVaCuentaComoNinguno) {
  Zoo zoo;
  zoo.Corredor(1, 0);
  auto* bala = zoo.Crear<TEnemigo11>({.Numero = 11, .Bloque = 2, .Objetivo = 1});
  ASSERT_NE(bala, nullptr);
  zoo.juego.QuitarJugador(1, "5");
  // Once the target is removed, Objetivo reports no player instead of a stale one.
  EXPECT_EQ(bala->Objetivo(), nullptr);
  zoo.Fotograma();
  EXPECT_TRUE(zoo.Todos<TEnemigo11>().empty()) << "a riding bullet ends without its target";
}

TEST(EnemigoListas, ImagenDeLaVarianteOLaA) {
  Zoo zoo;
  TImagen* a = ImagenEnemigo(zoo.juego, "Enemy05", "A");
  ASSERT_NE(a, nullptr);
  // An unknown variant falls back to the A image.
  EXPECT_EQ(ImagenEnemigo(zoo.juego, "Enemy05", "C"), a);
  auto propia = std::make_unique<TImagen>("Enemy05C", pixeles::Lienzo(4, 4));
  TImagen* c = zoo.juego.Mapa->ImagenesEnemigos.Anadir(std::move(propia));
  // Once the stage has its own Enemy05C, variant C gets that image.
  EXPECT_EQ(ImagenEnemigo(zoo.juego, "Enemy05", "C"), c);
  EXPECT_EQ(ImagenEnemigo(zoo.juego, "Enemy99", "A"), nullptr);
  zoo.juego.Mapa.reset();
  // With no stage loaded, every lookup gives null.
  EXPECT_EQ(ImagenEnemigo(zoo.juego, "Enemy05", "A"), nullptr);
}

TEST(EnemigoListas, LimpiarRespetaJefesRocasYBloquesSorpresa) {
  struct Caso {
    const char* nombre;
    std::string clase;
    int tipo;
    double profundidad;
    bool queda;
  };
  // Clearing at depth 10000 takes runners up to 5000 ahead (15000 included) but not at 15001.
  // Rocks, surprise blocks and bosses stay, while the breakable block of kind 9 goes.
  const Caso casos[] = {
      {"un corredor cerca", "N", 3, 14000, false},   {"un corredor a 5000", "N", 3, 15000, false},
      {"un corredor lejos", "N", 3, 15001, true},    {"una roca", "N", 4, 10000, true},
      {"un bloque sorpresa", "N", 23, 10000, true},  {"un bloque que se rompe", "N", 9, 10000, false},
      {"un jefe", "M", 1, 10000, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Zoo zoo;
    zoo.Corredor(1);
    TEnemigo* e = CrearEnemigo(zoo.juego, zoo.Evento({.Numero = c.tipo, .Clase = c.clase, .Objetivo = 1}));
    ASSERT_NE(e, nullptr);
    e->Profundidad = c.profundidad;
    LimpiarEnemigos(zoo.juego, 10000);
    EXPECT_EQ(!e->Muerto(), c.queda);
  }
}

TEST(EnemigoListas, SombraSegunTipoYEstado) {
  struct Caso {
    int tipo;
    bool sombra;
  };
  // Kinds 6, 10 and 13 cast a shadow, and kinds 3, 4 and 19 do not.
  const Caso casos[] = {{6, true}, {3, false}, {10, true}, {4, false}, {13, true}, {19, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    Zoo zoo;
    zoo.Corredor(1, 0);
    auto* e = zoo.Crear<TEnemigoComun>({.Numero = c.tipo, .X = 300, .Y = 300, .Bloque = 4, .Velocidad = 0, .Objetivo = 1});
    ASSERT_NE(e, nullptr);
    e->Profundidad = 4096;
    zoo.Dibujar();
    e->TEnemigo::DoMove(16);
    ASSERT_NE(e->FSombra, nullptr);
    EXPECT_EQ(e->FSombra->Visible, c.sombra);
    if (c.sombra) {
      // Scaled as the enemy is, under it, on the road's line at its depth.
      EXPECT_EQ(e->FSombra->Width, Redondear(64.0 * e->Ancho3D / e->Width));
      // The shadow sits on the road's line for this depth, 425 - 260 times the depth scale.
      EXPECT_EQ(e->FSombra->Y, Redondear(425 - 260 * e->Escala3D));
      // Both centres share one x: the shadow's left plus half its width equals the enemy's 3D left
      // plus half its 3D width.
      EXPECT_DOUBLE_EQ(e->FSombra->X + e->FSombra->Width / 2.0, e->X3D + e->Ancho3D / 2.0);
      EXPECT_EQ(e->FSombra->Z(), e->Z() - 1);
      e->FRoto = true;
      e->TEnemigo::DoMove(16);
      EXPECT_FALSE(e->FSombra->Visible) << "a destroyed enemy has no shadow";
    }
  }
}

// ---------------------------------------------------------------------------
// Messages

TEST(EnemigoMensajes, EstadoDeEnemigoIdaYVuelta) {
  struct Caso {
    const char* nombre;
    double x, y, profundidad;
    int16_t danyo;
    bool cambio, roto;
  };
  // The cases cover a middle position, negative coordinates with the change flag, and the broken
  // flag at the top of the id and depth range.
  const Caso casos[] = {{"en medio", 301, 155, 40960, 2, false, false},
                        {"marcado para disparar", -14, -9, 0, 0, true, false},
                        {"roto", 733, 489, 62499 * 32, 30, false, true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Zoo servidor;
    auto* e = servidor.Crear<TMonstruo1>({.Numero = 1, .Clase = "M", .Id = 301});
    ASSERT_NE(e, nullptr);
    e->X = c.x;
    e->Y = c.y;
    e->Profundidad = c.profundidad;
    e->AnimPos = 7;
    e->FDanyo = c.danyo;
    e->FCambio = c.cambio;
    e->FRoto = c.roto;
    // The two arguments come back as bytes 10 and 11.
    const std::string m = e->MensajeEnemigo(0, 3);
    ASSERT_EQ(m.size(), 12u);
    EXPECT_EQ(cod::LeerByte(m, 0), 90) << "kind 10, no player";
    EXPECT_FALSE(e->FCambio) << "building the message clears the flag";
    EXPECT_EQ(cod::LeerByte(m, 5), 7);
    // The flag byte uses 64 for a pending change and 32 for broken, so they can be set together.
    EXPECT_EQ(cod::LeerByte(m, 6), (c.cambio ? 64 : 0) | (c.roto ? 32 : 0));
    EXPECT_EQ(cod::LeerByte(m, 7), c.danyo);
    // The id fills bytes 8 and 9, since byte 10 holds the next field.
    EXPECT_EQ(cod::LeerNumero(m, 8), 301);
    EXPECT_EQ(cod::LeerByte(m, 10), 0);
    EXPECT_EQ(cod::LeerByte(m, 11), 3);
    // The encoding never produces a zero byte.
    for (char b : m) { EXPECT_NE(b, '\0'); }

    // A client with the same boss far away snaps to the reported place.
    Zoo cliente;
    cliente.juego.Servidor = false;
    auto* copia = cliente.Crear<TMonstruo1>({.Numero = 1, .Clase = "M", .Id = 301});
    // The client copy is 100000 deeper, so it snaps to the reported place instead of drifting
    // there.
    copia->Profundidad = c.profundidad + 100000;
    // substr(1) drops the header byte, so the parser reads only the body.
    ASSERT_TRUE(AplicarEstadoEnemigo(cliente.juego, std::string_view(m).substr(1), 4));
    // The tolerances follow the coarse encoding, where x is sent as round((x + 14) / 3), y as
    // round((y + 9) / 2) and depth in steps of 32. That gives errors of up to 1.5, 1 and 16.
    EXPECT_NEAR(copia->X, c.x, 1.5);
    EXPECT_NEAR(copia->Y, c.y, 1);
    EXPECT_NEAR(copia->Profundidad, c.profundidad, 16);
    EXPECT_EQ(copia->FDanyo, c.danyo);
    // A pending change arrives on the client as the order to fire.
    EXPECT_EQ(copia->FDisparar, c.cambio);
    EXPECT_EQ(copia->FRoto, c.roto);
    // Only the absolute frame is sent, so the client may split it between AnimStart and AnimPos.
    EXPECT_EQ(copia->AnimStart + copia->AnimPos, 7);
  }
}

TEST(EnemigoMensajes, EstadoRechazadoOAplicado) {
  Zoo zoo;
  zoo.juego.Servidor = false;
  auto* e = zoo.Crear<TMonstruo1>({.Numero = 1, .Clase = "M", .Id = 20});
  ASSERT_NE(e, nullptr);
  e->FDanyo = 5;
  const std::string bueno = e->MensajeEnemigo(0, 0).substr(1);
  std::string otroId = bueno;
  // Byte 7 of the body is the low byte of the id (byte 8 of the full message), so this body names
  // enemy 21.
  otroId[7] = static_cast<char>(cod::CodificarByte(21));
  // The body must be exactly 11 bytes: 10 and 12 are both rejected.
  EXPECT_FALSE(AplicarEstadoEnemigo(zoo.juego, bueno.substr(0, 10), 4)) << "too short";
  EXPECT_FALSE(AplicarEstadoEnemigo(zoo.juego, bueno + "x", 4)) << "too long";
  EXPECT_FALSE(AplicarEstadoEnemigo(zoo.juego, otroId, 4)) << "no enemy with that id here";
  // A smaller hit count never lowers ours.
  e->FDanyo = 9;
  EXPECT_TRUE(AplicarEstadoEnemigo(zoo.juego, bueno, 4));
  EXPECT_EQ(e->FDanyo, 9);
}

TEST(EnemigoMensajes, ElServidorReenviaConSuPosicion) {
  Zoo zoo;
  zoo.juego.Servidor = true;
  zoo.juego.Online = true;
  auto* e = zoo.Crear<TMonstruo1>({.Numero = 1, .Clase = "M", .Id = 20});
  e->X = 100;
  e->Y = 100;
  e->Profundidad = 3200;
  std::string m = e->MensajeEnemigo(0, 0);
  e->X = 400;  // the server's copy moved on
  zoo.juego.Lotes.clear();
  ASSERT_TRUE(AplicarEstadoEnemigo(zoo.juego, std::string_view(m).substr(1), 4));
  ASSERT_EQ(zoo.juego.Lotes.size(), 1u);
  const auto& l = zoo.juego.Lotes[0];
  EXPECT_TRUE(l.Todos);
  EXPECT_FALSE(l.PorUDP);
  // The re-sent x byte comes from the server's own x: round((400 + 14) / 3) = 138.
  EXPECT_EQ(cod::LeerByte(l.Mensaje, 1), Redondear((400 + 14) / 3.0));
  // Everything from byte 5 on is passed along unchanged.
  EXPECT_EQ(l.Mensaje.substr(5), m.substr(5));
  EXPECT_DOUBLE_EQ(e->X, 400) << "the server keeps its own place";
}

TEST(EnemigoMensajes, UnClienteSeAcercaPocoAPoco) {
  Zoo zoo;
  zoo.juego.Servidor = false;
  zoo.juego.Online = true;
  auto* e = zoo.Crear<TMonstruo3>({.Numero = 3, .Clase = "M", .X = 100, .Y = 100, .Bloque = 10, .Id = 20});
  ASSERT_NE(e, nullptr);
  // The message is built by hand: a kind-10 header, x for 160, y for 100, depth 10240 / 32 = 320,
  // three zero bytes, id 20, then two zero bytes. The reported x is 60 ahead of the local 100.
  std::string m = std::string(1, static_cast<char>(cod::CodigoMensaje(10, 0))) + pruebas::Bytes({Redondear((160 + 14) / 3.0), Redondear((100 + 9) / 2.0)});
  cod::AnadirNumero(m, 10240 / 32);
  m += pruebas::Bytes({0, 0, 0});
  cod::AnadirNumero(m, 20);
  m += pruebas::Bytes({0, 0});
  ASSERT_TRUE(AplicarEstadoEnemigo(zoo.juego, std::string_view(m).substr(1), 4));
  EXPECT_DOUBLE_EQ(e->X, 100) << "near enough: no snap";
  EXPECT_NEAR(e->FVelRemota[0], 0.5, 1e-9) << "the rate change is limited to 0.5";
  // The enemy moves by its rates; a silent server slows it down.
  const double x0 = e->X;
  e->TEnemigo::DoMove(10);
  // At a rate of 0.5 per ms, a 10 ms step moves it 5 pixels.
  EXPECT_NEAR(e->X - x0, 5, 1e-9);
  // With Silencio at 121, the next step lowers the rate from 0.5 to 0.4.
  zoo.juego.Silencio = 121;
  e->TEnemigo::DoMove(10);
  EXPECT_NEAR(e->FVelRemota[0], 0.4, 1e-9);
  // Too much silence: the message only counts the hits.
  zoo.juego.Silencio = 12;
  const double x1 = e->X;
  ASSERT_TRUE(AplicarEstadoEnemigo(zoo.juego, std::string_view(m).substr(1), 4));
  // Position and rates are left as they were, and only the hit count is taken.
  EXPECT_DOUBLE_EQ(e->X, x1);
}

TEST(EnemigoMensajes, ElServidorEnviaSusJefesCadaFotograma) {
  Zoo zoo;
  zoo.juego.Online = true;
  auto* e = zoo.Crear<TMonstruo1>({.Numero = 1, .Clase = "M", .Id = 20});
  auto* r = zoo.Crear<TEnemigo3>({.Numero = 3, .Id = 21});
  zoo.juego.Lotes.clear();
  e->TEnemigo::DoMove(16);
  r->TEnemigo::DoMove(16);
  // Only the boss sends a message. It goes over UDP to selected players, not all of them, and
  // carries id 20 at byte 8.
  ASSERT_EQ(zoo.juego.Lotes.size(), 1u) << "only bosses are kept in step";
  EXPECT_FALSE(zoo.juego.Lotes[0].Todos);
  EXPECT_TRUE(zoo.juego.Lotes[0].PorUDP);
  EXPECT_EQ(cod::LeerNumero(zoo.juego.Lotes[0].Mensaje, 8), 20);
}

TEST(EnemigoMensajes, EventoIdaYVuelta) {
  struct Caso {
    std::string clase, variante;
    int objetivo;
    int claseByte;
  };
  // The class byte comes out as 0, 3, 5, 10 and 8: a class base of 0 for N, 4 for B and 8 for M,
  // plus the variant's offset from A.
  const Caso casos[] = {{"N", "A", 1, 0}, {"N", "D", 8, 3}, {"B", "B", 2, 5}, {"M", "C", 0, 10}, {"M", "A", 4, 8}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.clase + c.variante);
    Zoo zoo;
    TVRXEvento& ev = zoo.Evento({.Numero = 2, .Clase = c.clase, .Variante = c.variante, .X = 301, .Y = 155,
                                 .Bloque = 120, .Velocidad = 100, .Frecuencia = 30, .Id = 1234,
                                 .Objetivo = c.objetivo, .P0 = 1, .P1 = 160, .P2 = 64});
    const std::string m = MensajeEvento(ev);
    // The event message is 17 bytes: a header plus a 16-byte body.
    ASSERT_EQ(m.size(), 17u);
    EXPECT_EQ(cod::LeerByte(m, 0), 81) << "kind 9";
    EXPECT_EQ(cod::LeerByte(m, 11), c.claseByte);
    TVRXEvento r;
    ASSERT_TRUE(LeerMensajeEvento(std::string_view(m).substr(1), r));
    EXPECT_EQ(r.Numero, 2);
    // X and Y come back only as close as their coarse encoding allows, 1.5 and 1.
    EXPECT_NEAR(r.X, 301, 1.5);
    EXPECT_NEAR(r.Y, 155, 1);
    EXPECT_EQ(r.BloqueSalida, 120);
    EXPECT_EQ(r.Velocidad, 100);
    EXPECT_EQ(r.FrecuenciaDisparo, 30);
    EXPECT_EQ(r.Id, 1234);
    EXPECT_EQ(r.Objetivo, c.objetivo);
    EXPECT_EQ(r.Clase, c.clase);
    EXPECT_EQ(r.Variante, c.variante);
    EXPECT_EQ(r.Parametro0, 1);
    EXPECT_EQ(r.Parametro1, 160);
    EXPECT_EQ(r.Parametro2, 64);
  }
}

TEST(EnemigoMensajes, EventoRechazado) {
  Zoo zoo;
  TVRXEvento& ev = zoo.Evento({.Numero = 1, .Clase = "M", .Id = 3, .Objetivo = 1});
  const std::string d = MensajeEvento(ev).substr(1);
  std::string claseMala = d;
  // Byte 10 of the body is the class byte. 12 matches no class and variant, since the highest in
  // use above is M with D.
  claseMala[10] = static_cast<char>(cod::CodificarByte(12));
  std::string sinObjetivo = d;
  sinObjetivo[9] = static_cast<char>(cod::CodificarByte(200));
  TVRXEvento r;
  r.Numero = 77;
  // 15 and 17 bytes are both rejected, so only a 16-byte body is read.
  EXPECT_FALSE(LeerMensajeEvento(d.substr(0, 15), r));
  EXPECT_FALSE(LeerMensajeEvento(d + "x", r));
  EXPECT_FALSE(LeerMensajeEvento(claseMala, r));
  EXPECT_EQ(r.Numero, 77) << "nothing is written";
  ASSERT_TRUE(LeerMensajeEvento(sinObjetivo, r));
  EXPECT_EQ(r.Objetivo, 0) << "player 201 is nobody";
}

TEST(EnemigoMensajes, UnEnemigoVuelveASerSuEvento) {
  Zoo zoo;
  zoo.Corredor(3);
  auto* e = zoo.Crear<TMonstruo2>({.Numero = 2, .Clase = "M", .Variante = "B", .X = 200, .Y = 180, .Bloque = 50,
                                   .Velocidad = 64, .Frecuencia = 10, .Id = 99, .Objetivo = 3, .P1 = 9});
  ASSERT_NE(e, nullptr);
  TVRXEvento r;
  // The event is rebuilt from the enemy's own fields, so a server can re-send a living enemy.
  ASSERT_TRUE(EventoDeEnemigo(*e, r));
  EXPECT_EQ(r.Numero, 2);
  EXPECT_EQ(r.Clase, "M");
  EXPECT_EQ(r.Variante, "B");
  EXPECT_EQ(r.BloqueSalida, 50);
  EXPECT_EQ(r.Velocidad, 64);
  EXPECT_EQ(r.FrecuenciaDisparo, 10);
  EXPECT_EQ(r.Id, 99);
  EXPECT_EQ(r.Objetivo, 3);
  EXPECT_EQ(r.Parametro1, 9);
  e->Romper();
  // Once broken, the enemy yields no event and is not sent again.
  EXPECT_FALSE(EventoDeEnemigo(*e, r)) << "a fallen enemy is not sent again";
}

}  // namespace
