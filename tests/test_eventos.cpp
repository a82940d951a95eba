// The per-frame rules of a stage's events, run against a small fake of the
// game: enemy zones spawning enemies, the placement at stage start, and music
// zones driving a real sound manager on the fake mixer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Partida.h"
#include "engine/VRXMapa.h"
#include "platform/Reloj.h"
#include "sound/VRXSonido.h"
#include "tests/Ayudas.h"
#include "tests/MezcladorFalso.h"

namespace {

class PartidaFalsa : public IPartida {
public:
  // A snapshot taken at spawn time, so later changes to the event (its X, its Id) leave earlier
  // records untouched. Instante is Ahora at that frame.
  struct TCreado {
    int Id, X, Y, Objetivo;
    std::string Clase;
    int Instante;
  };

  TAleatorio& Aleatorio() override { return Azar; }
  TVRXSonido* Sonido() override { return SonidoPartida; }
  TDXImageList& ImagenesJuego() override { return Imagenes; }
  TSpriteEngine& Motor() override { return *MotorPartida; }
  TVRXMapa* MapaCargado() override { return nullptr; }
  const std::vector<TEstadoJugadorFase>& EstadoJugadores() override { return Jugadores; }
  // A slot counts as taken only when its number is in Ocupados, so an empty set means every slot
  // is free.
  bool HuecoOcupado(int numero) override { return Ocupados.count(numero) > 0; }
  bool EsServidor() override { return Servidor; }
  bool TiempoEnMarcha() override { return EnMarcha; }
  bool SeleccionVisible() override { return Seleccion; }
  // Setting Vivo here lets the rules that wait for an enemy's destruction see it alive until a
  // test clears the flag by hand.
  void CrearEnemigo(TVRXEvento& e) override {
    e.Vivo = true;
    Creados.push_back(TCreado{e.Id, e.X, e.Y, e.Objetivo, e.Clase, Ahora});
  }

  TAleatorio Azar{7};
  TVRXSonido* SonidoPartida = nullptr;
  TDXImageList Imagenes;
  TSpriteEngine* MotorPartida = nullptr;
  std::vector<TEstadoJugadorFase> Jugadores;
  std::set<int> Ocupados;
  // By default the fake is a server, the clock runs and no selection screen shows. Tests flip one
  // of these at a time.
  bool Servidor = true, EnMarcha = true, Seleccion = false;
  std::vector<TCreado> Creados;
  // Fake time in milliseconds, summed by Fotograma, so differences between Instante values measure
  // spawn intervals.
  int Ahora = 0;
};

// Depth is given in blocks of 1024 units. Jugador(1, 5) sits at 5120, inside a zone from block 4
// to 6 (4096 to 6144). Only a local player numbered 1 starts as the one in focus.
TEstadoJugadorFase Jugador(int numero, double bloques, bool local = true) {
  TEstadoJugadorFase j;
  j.Numero = numero;
  j.Profundidad = bloques * 1024;
  j.Local = local;
  j.Enfocado = local && numero == 1;
  return j;
}

// The fake game is handed the sprite engine in SetUp, and each test fills the map's event lists by
// hand.
class Eventos : public ::testing::Test {
protected:
  void SetUp() override { Partida.MotorPartida = &Motor; }

  // An enemy event whose zone runs from block `inicio` to block `fin`.
  TVRXEvento& Evento(int inicio, int fin, int cantidad = 1, int id = 5) {
    // Block bounds become depth units. Numero 5 and position (300, 200) are the defaults the
    // spread tests measure against. The returned reference points into an event owned through
    // unique_ptr, so it stays valid when more events are pushed, but not after the list is
    // cleared.
    auto e = std::make_unique<TVRXEvento>();
    e->Inicio = inicio * 1024;
    e->Fin = fin * 1024;
    e->Cantidad = cantidad;
    e->Id = id;
    e->Numero = 5;
    e->X = 300;
    e->Y = 200;
    Mapa.EventosEnemigos.push_back(std::move(e));
    return *Mapa.EventosEnemigos.back();
  }

  // The clock is advanced before the events run, so an enemy spawned in this frame records this
  // frame's time.
  void Fotograma(int t) {
    Partida.Ahora += t;
    Mapa.DispararEventos(t, Partida);
  }
  void Fotogramas(int n, int t) {
    for (int i = 0; i < n; ++i) Fotograma(t);
  }
  std::vector<int> Ids() const {
    std::vector<int> v;
    for (const auto& c : Partida.Creados) v.push_back(c.Id);
    return v;
  }

  // Members are built in declaration order. Motor takes Sup and Mapa takes Motor, so moving any of
  // them above the one it uses would hand over an unbuilt object.
  TDXDraw Sup{TModoSuperficie::Nula};
  TSpriteEngine Motor{Sup};
  TVRXMapa Mapa{Motor, kTipoJuego, "/nonexistent/frelkin/Mapas/Nada", "/nonexistent/frelkin/Enemigos"};
  PartidaFalsa Partida;
};

// A series waits its Retardo in full (at least 100 ms) and spawns in the frame
// after the wait has run out; each enemy after the first takes a fresh id.
TEST_F(Eventos, UnaSerieDeEnemigos) {
  struct Caso {
    int retardo, fotograma, intervalo;
  };
  // Each row is {Retardo, frame length, expected gap}. With 50 ms and 25 ms frames, the wait is
  // raised to 100 ms, which runs out after 4 frames, so the next spawn comes in the 5th: 125. With
  // 300/25 it is 12 frames, then the 13th: 325. With 50/15, 100 ms needs 7 frames (105), so the
  // spawn comes in the 8th: 120.
  const Caso casos[] = {{50, 25, 125}, {0, 25, 125}, {100, 25, 125}, {300, 25, 325}, {50, 15, 120}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(::testing::Message() << caso.retardo << " / " << caso.fotograma);
    Mapa.EventosEnemigos.clear();
    Partida.Creados.clear();
    Partida.Jugadores = {Jugador(1, 5)};
    // The first enemy keeps the event's id 5, the next two take 11 and 12, and the counter ends at
    // 12.
    Mapa.UltimoIdEnemigo = 10;
    TVRXEvento& e = Evento(4, 6, 3);
    e.Retardo = caso.retardo;
    // 40 frames give at least 600 ms, enough for three spawns at the largest gap: 0, 325 and 650
    // with 25 ms frames.
    Fotogramas(40, caso.fotograma);

    ASSERT_EQ(Partida.Creados.size(), 3u);
    EXPECT_EQ(Ids(), (std::vector<int>{5, 11, 12}));
    EXPECT_EQ(Partida.Creados[1].Instante - Partida.Creados[0].Instante, caso.intervalo);
    EXPECT_EQ(Partida.Creados[2].Instante - Partida.Creados[1].Instante, caso.intervalo);
    EXPECT_EQ(Mapa.UltimoIdEnemigo, 12);
    EXPECT_EQ(e.Id, 5);  // the event keeps its own id
    EXPECT_EQ(e.Lanzados, 3);
    EXPECT_FALSE(e.Pendiente);
  }
}

// Leaving the zone does not stop a series already begun. Once it is over and the player is out,
// Lanzados returns to 0, so coming back starts a fresh series of three.
TEST_F(Eventos, LaSerieSeCompletaFueraDeLaZonaYSeRepiteAlVolver) {
  Partida.Jugadores = {Jugador(1, 5)};
  TVRXEvento& e = Evento(4, 6, 3);
  Fotograma(20);
  ASSERT_EQ(Partida.Creados.size(), 1u);
  Partida.Jugadores[0].Profundidad = 7 * 1024;  // leaves the zone
  // With 20 ms frames a gap is 6 frames (120 ms), so 30 frames cover the two spawns still owed.
  Fotogramas(30, 20);
  EXPECT_EQ(Partida.Creados.size(), 3u);
  EXPECT_EQ(e.Lanzados, 0);  // out of the zone and the series over: reset
  Partida.Jugadores[0].Profundidad = 5 * 1024;
  Fotogramas(30, 20);
  EXPECT_EQ(Partida.Creados.size(), 6u);
}

// With the counter at 62498, the expected ids are 62499 for every enemy after the first, while
// UltimoIdEnemigo still advances to 62501.
TEST_F(Eventos, ElUltimoIdSeReutiliza) {
  Partida.Jugadores = {Jugador(1, 5)};
  Mapa.UltimoIdEnemigo = 62498;
  Evento(4, 6, 4, 100);
  Fotogramas(40, 25);
  EXPECT_EQ(Ids(), (std::vector<int>{100, 62499, 62499, 62499}));
  EXPECT_EQ(Mapa.UltimoIdEnemigo, 62501);
}

TEST_F(Eventos, UnEnemigoVivoNoSeRepite) {
  Partida.Jugadores = {Jugador(1, 5)};
  TVRXEvento& e = Evento(4, 6, 1);
  // The player spends one frame at block 8, outside the zone from 4 to 6, then one frame back
  // inside.
  auto salirYVolver = [this] {
    Partida.Jugadores[0].Profundidad = 8 * 1024;
    Fotograma(20);
    Partida.Jugadores[0].Profundidad = 5 * 1024;
    Fotograma(20);
  };
  Fotogramas(10, 20);
  EXPECT_EQ(Partida.Creados.size(), 1u);
  // Destroyed while the player stays in the zone: one visit, one enemy.
  e.Vivo = false;
  Fotogramas(10, 20);
  EXPECT_EQ(Partida.Creados.size(), 1u);
  // Coming back after it was destroyed: a new one.
  salirYVolver();
  EXPECT_EQ(Partida.Creados.size(), 2u);
  EXPECT_EQ(Partida.Creados[1].Id, 5);
  // Coming back while it lives: nothing, until it is destroyed.
  salirYVolver();
  Fotogramas(10, 20);
  EXPECT_EQ(Partida.Creados.size(), 2u);
  e.Vivo = false;
  Fotograma(20);
  EXPECT_EQ(Partida.Creados.size(), 3u);
}

// A zone with a count of zero spawns nothing, even with a player inside it.
TEST_F(Eventos, CantidadCeroNoSeDispara) {
  Partida.Jugadores = {Jugador(1, 5)};
  Evento(4, 6, 0);
  Fotogramas(10, 20);
  EXPECT_TRUE(Partida.Creados.empty());
}

TEST_F(Eventos, LimitesDeLaZona) {
  struct Caso {
    double profundidad;
    bool dentro;
  };
  // Both ends are inside the zone: 4096 and 6144 spawn, while half a unit beyond either end does
  // not.
  const Caso casos[] = {{4 * 1024 - 0.5, false}, {4 * 1024, true}, {6 * 1024, true}, {6 * 1024 + 0.5, false}};
  for (const auto& caso : casos) {
    Mapa.EventosEnemigos.clear();
    Partida.Creados.clear();
    Evento(4, 6);
    Partida.Jugadores = {Jugador(1, 0)};
    Partida.Jugadores[0].Profundidad = caso.profundidad;
    Fotograma(20);
    EXPECT_EQ(Partida.Creados.size(), caso.dentro ? 1u : 0u) << caso.profundidad;
  }
}

// The target is the first player in the zone, or the first local one; players
// dropping into a shop do not count.
TEST_F(Eventos, ObjetivoDelEvento) {
  struct Caso {
    std::vector<TEstadoJugadorFase> jugadores;
    int objetivo;  // 0: nothing spawned
  };
  // The player is at block 5, inside the zone, yet on the way to a shop.
  TEstadoJugadorFase aTienda = Jugador(4, 5);
  aTienda.CaminoTienda = true;
  // A local player in the zone is chosen over a remote one in either order. With two remote
  // players the expected target is player 6. A local player out of the zone and one heading to a
  // shop are passed over; when only the latter remains, nothing spawns.
  const Caso casos[] = {
      {{Jugador(2, 5, false), Jugador(3, 5, true)}, 3},
      {{Jugador(3, 5, true), Jugador(2, 5, false)}, 3},
      {{Jugador(2, 5, false), Jugador(6, 5, false)}, 6},
      {{Jugador(2, 9, true), Jugador(6, 5, false)}, 6},
      {{aTienda, Jugador(2, 5, false)}, 2},
      {{aTienda}, 0},
  };
  for (const auto& caso : casos) {
    Mapa.EventosEnemigos.clear();
    Partida.Creados.clear();
    Partida.Jugadores = caso.jugadores;
    Evento(4, 6);
    Fotograma(20);
    if (caso.objetivo == 0) {
      EXPECT_TRUE(Partida.Creados.empty());
    } else {
      ASSERT_EQ(Partida.Creados.size(), 1u);
      EXPECT_EQ(Partida.Creados[0].Objetivo, caso.objetivo);
    }
  }
}

// Kinds 1 and 2 appear only for a target this computer shows or an empty slot;
// clients spawn only class "N".
TEST_F(Eventos, QuienPuedeLanzar) {
  struct Caso {
    bool servidor;
    const char* clase;
    int16_t numero;
    bool local, enfocado, ocupado;
    bool lanzado;
  };
  // The target is player 4. Numero 1 or 2 spawns only when that player is local, in focus or in an
  // empty slot. Numero 3 spawns class N anywhere, while classes M and B spawn only on the server.
  const Caso casos[] = {
      {true, "N", 1, false, false, true, false},
      {true, "N", 2, false, false, true, false},
      {true, "N", 1, false, false, false, true},  // the slot is empty
      {true, "N", 1, true, false, true, true},    // a local player
      {true, "N", 2, false, true, true, true},    // the player the camera follows
      {true, "M", 1, false, false, true, false},
      {true, "N", 3, false, false, true, true},
      {false, "N", 3, false, false, true, true},
      {false, "M", 3, false, false, true, false},
      {false, "B", 3, true, true, true, false},
      {true, "M", 3, false, false, true, true},
      {true, "B", 3, false, false, true, true},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(::testing::Message() << caso.servidor << caso.clase << caso.numero << caso.local << caso.enfocado
                                      << caso.ocupado);
    Mapa.EventosEnemigos.clear();
    Partida.Creados.clear();
    TEstadoJugadorFase j = Jugador(4, 5, caso.local);
    j.Enfocado = caso.enfocado;
    Partida.Jugadores = {j};
    // The occupied slot is the target's own number, so false here means the target's slot is
    // empty.
    Partida.Ocupados = caso.ocupado ? std::set<int>{4} : std::set<int>{};
    Partida.Servidor = caso.servidor;
    TVRXEvento& e = Evento(4, 6);
    e.Clase = caso.clase;
    e.Numero = caso.numero;
    Fotograma(20);
    EXPECT_EQ(Partida.Creados.size(), caso.lanzado ? 1u : 0u);
    EXPECT_EQ(e.Lanzados, caso.lanzado ? 1 : 0);
  }
}

// With 200 enemies and a gap of 6 frames of 20 ms, 1200 frames suffice. X spreads over 295 to 304,
// ten values with the upper end one short of 305. Y keeps 200, and the event's own X stays 300, so
// the offset lands only on the spawned copy.
TEST_F(Eventos, DispersionHorizontal) {
  Partida.Jugadores = {Jugador(1, 5)};
  TVRXEvento& e = Evento(4, 6, 200);
  e.DispersionX = 5;
  e.DispersionY = 30;  // only at stage start
  Fotogramas(200 * 6, 20);
  ASSERT_EQ(Partida.Creados.size(), 200u);
  std::set<int> xs;
  for (const auto& c : Partida.Creados) {
    xs.insert(c.X);
    EXPECT_EQ(c.Y, 200);
  }
  EXPECT_EQ(*xs.begin(), 295);
  EXPECT_EQ(*xs.rbegin(), 304);
  EXPECT_EQ(xs.size(), 10u);
  EXPECT_EQ(e.X, 300);
}

// ---------------------------------------------------------------------------
// Placement at stage start

TEST_F(Eventos, ObjetivoAlEmpezar) {
  // Only number, depth and position are set; every other flag keeps its default.
  auto jugador = [](int numero, double profundidad, double x, double y) {
    TEstadoJugadorFase j;
    j.Numero = numero;
    j.Profundidad = profundidad;
    j.X = x;
    j.Y = y;
    return j;
  };
  // Both stand exactly at the enemy's spot, yet neither may be chosen.
  TEstadoJugadorFase llegado = jugador(7, 10240, 300, 200);
  llegado.Llegado = true;
  TEstadoJugadorFase enAtajo = jugador(8, 10240, 300, 200);
  enAtajo.EnAtajo = true;
  struct Caso {
    std::vector<TEstadoJugadorFase> jugadores;
    int objetivo;
  };
  // The enemy appears at block 10 (depth 10240), at (300, 200).
  const Caso casos[] = {
      {{jugador(1, 9000, 300, 200), jugador(2, 11000, 0, 0), jugador(3, 11480, 300, 200)}, 2},
      {{jugador(1, 9480, 0, 0), jugador(2, 11000, 310, 200)}, 2},   // tie in depth: nearer in X-Y
      {{jugador(1, 11000, 300, 190), jugador(2, 9480, 0, 0)}, 1},
      {{llegado, enAtajo, jugador(3, 0, 0, 0)}, 3},
      {{llegado}, 0},
      {{}, 0},
  };
  // Depth distance decides first. In row one, player 2 is 760 away and the others 1240. In rows
  // two and three both players are 760 away, so the one nearer in X-Y wins. With nobody eligible,
  // the target is 0 but the enemy is still created.
  for (const auto& caso : casos) {
    Mapa.EventosEnemigos.clear();
    Partida.Creados.clear();
    Partida.Jugadores = caso.jugadores;
    // A count of zero keeps the zone from spawning it; in these tests such events are the ones
    // placed at stage start.
    TVRXEvento& e = Evento(0, 1, 0);
    e.BloqueSalida = 10;
    Mapa.ColocarEventosIniciales(Partida);
    EXPECT_EQ(e.Objetivo, caso.objetivo);
    ASSERT_EQ(Partida.Creados.size(), 1u);
    EXPECT_EQ(Partida.Creados[0].Objetivo, caso.objetivo);
  }
}

// The list holds the boss first, then the zone-spawned event (id 2), then ids 10 to 49, which is
// why record i matches event i + 2.
TEST_F(Eventos, ColocacionAlEmpezar) {
  Partida.Servidor = false;
  TVRXEvento& jefe = Evento(0, 1, 0, 1);
  jefe.Clase = "M";
  jefe.DispersionX = 50;
  Evento(0, 1, 1, 2);  // spawned by its zone, not here
  for (int id = 10; id < 50; ++id) {
    TVRXEvento& e = Evento(0, 1, 0, id);
    e.DispersionX = 50;
    e.DispersionY = 20;
  }
  Mapa.ColocarEventosIniciales(Partida);

  // A client places only class "N", each with its spread kept.
  ASSERT_EQ(Partida.Creados.size(), 40u);
  std::set<int> xs, ys;
  for (size_t i = 0; i < Partida.Creados.size(); ++i) {
    const auto& c = Partida.Creados[i];
    const TVRXEvento& e = *Mapa.EventosEnemigos[i + 2];
    EXPECT_EQ(c.Id, e.Id);
    EXPECT_EQ(c.X, e.X);
    EXPECT_EQ(c.Y, e.Y);
    xs.insert(e.X);
    ys.insert(e.Y);
  }
  // Spread of 50 around 300 and of 20 around 200 gives 250 to 349 and 180 to 219. Here, unlike
  // zone spawns, the event's own X and Y are moved, and the spawn copies them. More than ten
  // distinct values shows a spread was actually drawn.
  EXPECT_GE(*xs.begin(), 250);
  EXPECT_LE(*xs.rbegin(), 349);
  EXPECT_GE(*ys.begin(), 180);
  EXPECT_LE(*ys.rbegin(), 219);
  EXPECT_GT(xs.size(), 10u);
  EXPECT_GT(ys.size(), 10u);
  // A boss is not spawned on a client (the server sends it) but its place is drawn all the same.
  EXPECT_GE(jefe.X, 250);
  EXPECT_LE(jefe.X, 349);

  Partida.Servidor = true;
  Partida.Creados.clear();
  Mapa.ColocarEventosIniciales(Partida);
  // On the server the boss spawns too, ahead of the rest: 40 plus 1. The zone-spawned event is
  // still skipped.
  EXPECT_EQ(Partida.Creados.size(), 41u);
  EXPECT_EQ(Partida.Creados[0].Id, 1);
}

// ---------------------------------------------------------------------------
// Music zones

class ZonaMusical : public Eventos {
protected:
  // The four files hold placeholder bytes; loading only needs them to exist. Names are loaded in
  // mixed case but reported upper-case ("MAPA1"). InfoMusicas entry 1 matches the zone id 1 given
  // by Zona(0, 10, 1), which covers depths 0 to 10240.
  void SetUp() override {
    Eventos::SetUp();
    for (const char* f : {"mapa1.ogg", "otra.ogg", "gameover.ogg", "meta1.ogg"})
      pruebas::EscribirFichero(Carpeta / f, "datos");
    ASSERT_TRUE(Sonido.CargarMusica("Mapa1", Carpeta / "mapa1.ogg"));
    ASSERT_TRUE(Sonido.CargarMusica("Otra", Carpeta / "otra.ogg"));
    ASSERT_TRUE(Sonido.CargarMusica("GameOver", Carpeta / "gameover.ogg"));
    ASSERT_TRUE(Sonido.CargarMusica("Meta1", Carpeta / "meta1.ogg"));
    Partida.SonidoPartida = &Sonido;
    Mapa.NumMusicas = 1;
    Mapa.InfoMusicas.resize(2);
    Mapa.InfoMusicas[1].Fichero = "mapa1.ogg";
    Mapa.InfoMusicas[1].Volumen = 60;
    Mapa.InfoMusicas[1].Loop = -1;
    Zona(0, 10, 1);
  }

  // A stage event of type 1 is a music zone. Its Id picks the InfoMusicas entry whose file is
  // played.
  void Zona(int inicio, int fin, int id) {
    auto e = std::make_unique<TVRXEvento>();
    e->Tipo = 1;
    e->Inicio = inicio * 1024;
    e->Fin = fin * 1024;
    e->Id = id;
    Mapa.EventosFase.push_back(std::move(e));
  }

  // Has the rule asked for the stage music (queued, the playing one fading)?
  bool PideMusica() { return Sonido.MusicaPedida() == "MAPA1" && Mezcla.MusicaFundiendose(); }

  // The mixer needs the clock, and Sonido needs Azar and the mixer's lent handle, so this
  // declaration order is required.
  pruebas::CarpetaTemporal Carpeta;
  TRelojManual Reloj;
  TMezcladorFalso Mezcla{Reloj};
  TAleatorio Azar{3};
  TVRXSonido Sonido{true, 20, 20, true, Azar, Mezcla.Prestar()};
};

TEST_F(ZonaMusical, EntrarEnLaZonaPoneSuMusica) {
  Sonido.ReproducirMusica("Otra", -1, 0);
  Partida.Jugadores = {Jugador(1, 2)};
  Mapa.ReglaMusica(2 * 1024, Partida);
  EXPECT_TRUE(PideMusica());
  EXPECT_EQ(Mezcla.volumenMusica, 76);  // 60 % of the music volume
  // Asked once: while queued it is not asked again.
  Mapa.ReglaMusica(2 * 1024, Partida);
  // The old track fades for 500 ms. At 499 ms it is still current; one more millisecond and
  // Actualizar swaps in the queued track, looping (-1) as InfoMusicas says.
  Reloj.Avanzar(499);
  Sonido.Actualizar();
  EXPECT_EQ(Sonido.MusicaActual(), "OTRA");
  Reloj.Avanzar(1);
  Sonido.Actualizar();
  EXPECT_EQ(Sonido.MusicaActual(), "MAPA1");
  ASSERT_FALSE(Mezcla.arranques.empty());
  EXPECT_EQ(Mezcla.arranques.back().ruta, Carpeta / "mapa1.ogg");
  EXPECT_EQ(Mezcla.arranques.back().vueltas, -1);
  EXPECT_EQ(Mezcla.arranques.back().fundidoMs, 500);
  // Playing now: nothing more to do inside the zone.
  Mapa.ReglaMusica(3 * 1024, Partida);
  // With the zone's music already current, a later call inside the zone neither queues nor fades.
  EXPECT_TRUE(Sonido.MusicaPedida().empty());
  EXPECT_FALSE(Mezcla.MusicaFundiendose());
}

// Outside every zone, the zone's own music is faded out; after the 500 ms fade the mixer plays
// nothing.
TEST_F(ZonaMusical, SalirDeLaZonaApagaSuMusica) {
  Sonido.ReproducirMusica("Mapa1", -1, 0);
  Mapa.ReglaMusica(11 * 1024, Partida);
  EXPECT_TRUE(Mezcla.MusicaFundiendose());
  Reloj.Avanzar(500);
  EXPECT_EQ(Mezcla.MusicaSonando(), "");
}

// Music that belongs to no zone keeps playing outside the zones.
TEST_F(ZonaMusical, FueraDeLaZonaOtraMusicaSigue) {
  Sonido.ReproducirMusica("Otra", -1, 0);
  Mapa.ReglaMusica(11 * 1024, Partida);
  EXPECT_FALSE(Mezcla.MusicaFundiendose());
  EXPECT_TRUE(Sonido.MusicaPedida().empty());
}

// Two zones with the same music: being inside one, the other does not cut it.
TEST_F(ZonaMusical, DosZonasDeLaMismaMusica) {
  // A second zone for the same music covers blocks 20 to 30. At 25 and at 5 the player is inside a
  // zone, so no fade; at 15 the player is in neither.
  Zona(20, 30, 1);
  Sonido.ReproducirMusica("Mapa1", -1, 0);
  Mapa.ReglaMusica(25 * 1024, Partida);
  EXPECT_FALSE(Mezcla.MusicaFundiendose());
  Mapa.ReglaMusica(5 * 1024, Partida);
  EXPECT_FALSE(Mezcla.MusicaFundiendose());
  Mapa.ReglaMusica(15 * 1024, Partida);
  EXPECT_TRUE(Mezcla.MusicaFundiendose());
}

TEST_F(ZonaMusical, CuandoNoSeCambiaLaMusica) {
  struct Caso {
    const char* nombre;
    const char* sonando;
    bool seleccion, enMarcha, conJugadores;
    int idZona;
    void (*ajustar)(TEstadoJugadorFase&);
    bool pide;
  };
  const auto nada = [](TEstadoJugadorFase&) {};
  // Player 1, local and in focus, is the one adjusted, at block 2. Music is asked for unless
  // GameOver or Meta1 plays, the selection shows, the clock stopped with players present, the zone
  // id has no music entry, or the focused player is in or heading to a shop, in turbo, dying,
  // arrived or remote.
  const Caso casos[] = {
      {"Normal", "Otra", false, true, true, 1, nada, true},
      {"SinMusica", "", false, true, true, 1, nada, true},
      {"FinDePartida", "GameOver", false, true, true, 1, nada, false},
      {"Meta", "Meta1", false, true, true, 1, nada, false},
      {"Seleccion", "Otra", true, true, true, 1, nada, false},
      {"RelojParado", "Otra", false, false, true, 1, nada, false},
      {"RelojParadoSinJugadores", "Otra", false, false, false, 1, nada, true},
      {"MusicaQueNoExiste", "Otra", false, true, true, 2, nada, false},
      {"EnTienda", "Otra", false, true, true, 1, [](TEstadoJugadorFase& j) { j.EnTienda = true; }, false},
      {"CaminoDeLaTienda", "Otra", false, true, true, 1, [](TEstadoJugadorFase& j) { j.CaminoTienda = true; }, false},
      {"Turbo", "Otra", false, true, true, 1, [](TEstadoJugadorFase& j) { j.Turbo = true; }, false},
      {"Muriendo", "Otra", false, true, true, 1, [](TEstadoJugadorFase& j) { j.Vivo = false; }, false},
      {"Llegado", "Otra", false, true, true, 1, [](TEstadoJugadorFase& j) { j.Llegado = true; }, false},
      {"EnfocadoRemoto", "Otra", false, true, true, 1, [](TEstadoJugadorFase& j) { j.Local = false; }, false},
      {"NadieEnfocado", "Otra", false, true, true, 1, [](TEstadoJugadorFase& j) { j.Enfocado = false; }, true},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    // Each row starts clean: the music is stopped and the queue cleared with an empty name, then
    // applied, so no request carries over.
    Sonido.DetenerMusica(0);
    Sonido.PedirMusica("", 0, 0);
    Sonido.Actualizar();
    if (*caso.sonando) Sonido.ReproducirMusica(caso.sonando, -1, 0);
    Mapa.EventosFase[0]->Id = caso.idZona;
    Partida.Seleccion = caso.seleccion;
    Partida.EnMarcha = caso.enMarcha;
    Partida.Jugadores.clear();
    if (caso.conJugadores) {
      Partida.Jugadores = {Jugador(2, 5, false), Jugador(1, 2)};
      caso.ajustar(Partida.Jugadores[1]);
    }
    Mapa.ReglaMusica(2 * 1024, Partida);
    EXPECT_EQ(Sonido.MusicaPedida() == "MAPA1", caso.pide);
    // Fading is checked only when something was playing, since with silence there is nothing to
    // fade.
    if (*caso.sonando) {
      EXPECT_EQ(Mezcla.MusicaFundiendose(), caso.pide);
    }
  }
}

// With no sound manager, the rule must leave the still-existing Sonido without any request.
TEST_F(ZonaMusical, SinGestorDeSonidoNoPasaNada) {
  Partida.SonidoPartida = nullptr;
  Mapa.ReglaMusica(2 * 1024, Partida);
  EXPECT_TRUE(Sonido.MusicaPedida().empty());
}

}  // namespace
