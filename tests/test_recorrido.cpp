// Stages raced from start to end: scripted runs of small stages built for each
// case, players joining with the function keys, the autopilot on the shipped
// first stage, and replays.
#include <functional>

#include <gtest/gtest.h>

#include "actors/Jugador.h"
#include "actors/Monstruo.h"
#include "actors/Perfil.h"
#include "shell/Recorrido.h"
#include "tests/Ayudas.h"
#include "tests/FasesPrueba.h"

using namespace pruebas;
using namespace fases;

namespace {

// A picture that is opaque except for its key pixel (0, height - 1).
void PintarObjeto(const std::string& ruta, int w, int h, uint32_t color) {
  SDL_Surface* s = Lienzo(w, h, color);
  Poner(s, 0, h - 1, 0xFF00FF);
  GuardarPng(ruta, s);
}

struct TFaseDePrueba {
  std::string Nombre = "Prueba";
  int Nivel = 1;
  int Largo = 100;      // blocks
  int Tiempo = 300;     // seconds
  std::string Objetos;  // mapa.pmg lines after the header
  std::string Eventos;  // eventos.pme lines
};

// Writes a loadable stage under the game's "Mapas" folder: one straight road
// picture, a 80 x 20 obstacle picture and a 80 x 20 hole picture.
void CrearFaseDePrueba(const std::string& programa, const TFaseDePrueba& f) {
  const std::string c = programa + "/Mapas/" + f.Nombre;
  Escribir(c + "/Info.ini", "[Datos]\r\nNombre=" + f.Nombre + "\r\n[Configuracion]\r\nCRC=\r\n");
  Escribir(c + "/Config.ini", "[Datos]\r\nJuego=Frelkin\r\nNivel=" + std::to_string(f.Nivel) +
                                  "\r\nTiempo=" + std::to_string(f.Tiempo) + "\r\nLargoMapa=" + std::to_string(f.Largo) +
                                  "\r\nNumFondos=1\r\nNumFondosRecto=1\r\n[Fondo1]\r\nGrafico=camino.png\r\n"
                                  "[Configuracion]\r\nVersionEditor=3\r\n");
  Escribir(c + "/Graficos.ini", "[pincho.png]\r\n[hoyo.png]\r\n");
  Escribir(c + "/Enemigos.ini", "");
  Escribir(c + "/mapa.pmg", "3\r\nFrelkin\r\n" + f.Objetos);
  Escribir(c + "/eventos.pme", f.Eventos);
  PintarObjeto(c + "/Graficos/pincho.png", 80, 40, 0x2020C0);
  PintarObjeto(c + "/Graficos/hoyo.png", 80, 20, 0x101010);
  GuardarPng(c + "/Fondos/camino.png", 32, 16, 0x406080);
  FijarCrc(c);
}

// A game with a stage, profiles and players, driven tick by tick.
class Carrera : public ::testing::Test {
protected:
  void Preparar(const TFaseDePrueba& fase, const std::vector<std::string>& perfiles = {"ANA"}) {
    CopiarDelPaquete(j.Carpeta.Ruta(), {"Enemigos"});
    CrearFaseDePrueba(j.Carpeta.Ruta(), fase);
    fs::create_directories(j.Carpeta / "Jugadores");
    for (const auto& n : perfiles) {
      TPerfil p;
      p.Nombre = n;
      p.Joystick = false;
      EscribirPerfil(j.Carpeta / ("Jugadores/" + n + ".ini"), p);
    }
    ASSERT_TRUE(j.Arrancar());
    j.HastaElMenu();
    P().Pantalla = pnJuego;
    P().CargarFase(fase.Nombre);
    ASSERT_TRUE(P().Mapa);
  }
  TF_Principal& P() { return *j.Principal; }
  // Joins the profile queued on key F<n> and gives it a scripted input.
  TJugador* Unir(int n, std::function<TEstados()> entrada) {
    P().FormKeyDown(vk::F1 + n - 1, 0);
    for (int t = 0; t < 3000 && !P().JugadorEnHueco[static_cast<size_t>(n)]; t += 15) j.Avanzar(15);
    TJugador* jugador = P().JugadorEnHueco[static_cast<size_t>(n)];
    if (jugador && jugador->FEntrada) jugador->FEntrada->Fuente = std::move(entrada);
    return jugador;
  }
  void Correr(int ms, const std::function<bool()>& hasta = nullptr) {
    for (int t = 0; t < ms; t += 15) {
      if (hasta && hasta()) return;
      j.Avanzar(15);
    }
  }
  static TEstados Teclas(std::initializer_list<TEstadoEntrada> estados) {
    TEstados e;
    for (auto s : estados) e[s] = true;
    return e;
  }
  // What the input sources of the tests read: declared before the game, so
  // it outlives the game's closing, which still moves (and asks) the players.
  TAutopiloto Piloto;
  bool Abajo = false;
  TJugador* Corredor = nullptr;
  JuegoPrueba j;
};

}  // namespace

TEST_F(Carrera, HastaLaMetaConPuestoBonificacionYResultados) {
  TFaseDePrueba f;
  f.Largo = 100;
  Preparar(f);
  TJugador* a = Unir(1, [] { return Teclas({isUp}); });
  ASSERT_TRUE(a);
  EXPECT_EQ(P().JugadorEnfocado, a);
  const int antes = static_cast<int>(a->FPuntos);
  Correr(60000, [&] { return a->FLlegado; });
  ASSERT_TRUE(a->FLlegado);
  EXPECT_EQ(a->FPuesto, 1);
  EXPECT_DOUBLE_EQ(a->Profundidad, 100 * 1024);
  // The bonus is 20 points per second left.
  EXPECT_NEAR(a->FPuntos - antes, P().SegundosRestantes * 20, 25);
  EXPECT_EQ(P().Resultados[1].Nombre, "ANA");
  EXPECT_TRUE(P().Resultados[1].Medalla);
  EXPECT_FALSE(P().Resultados[1].Ganador);  // alone there is no winner
  EXPECT_EQ(P().Resultados[2].Numero, 0);
  // Completed (depth above 90000): the next level is open and the stage is done.
  EXPECT_EQ(P().NumeroFase, 2);
  ASSERT_GE(P().IndiceFase, 0);
  EXPECT_TRUE(P().Catalogo[static_cast<size_t>(P().IndiceFase)]->Pasada);
}

TEST_F(Carrera, TiempoAgotadoSinNadieEnLaMeta) {
  TFaseDePrueba f;
  f.Largo = 5000;
  f.Tiempo = 3;
  Preparar(f);
  TJugador* a = Unir(1, [] { return TEstados(); });
  ASSERT_TRUE(a);
  const double vidas = a->FVidas;
  Correr(3500, [&] { return a->FMuerte > 0; });
  EXPECT_GT(a->FMuerte, 0);
  EXPECT_FALSE(a->FLlegado);
  ASSERT_FALSE(P().LineasChat.empty());
  EXPECT_EQ(P().LineasChat.back().first, "ANA");
  EXPECT_EQ(P().LineasChat.back().second, P().Msg("m135"));
  Correr(100);
  EXPECT_LT(a->FVidas, vidas);
}

TEST_F(Carrera, TiempoAgotadoConAlguienEnLaMeta) {
  TFaseDePrueba f;
  f.Largo = 100;
  f.Tiempo = 30;
  Preparar(f, {"ANA", "BEA"});
  TJugador* a = Unir(1, [] { return Teclas({isUp}); });
  TJugador* b = Unir(2, [] { return Teclas({isDown}); });
  ASSERT_TRUE(a && b);
  Correr(40000, [&] { return b->FMuerte > 0; });
  EXPECT_TRUE(a->FLlegado);
  // The one still on the road dies, but counts as finished: someone finished.
  EXPECT_GT(b->FMuerte, 0);
  EXPECT_TRUE(b->FLlegado);
  EXPECT_EQ(P().Resultados[1].Nombre, "ANA");
  EXPECT_EQ(P().Resultados[2].Nombre, "BEA");
}

TEST_F(Carrera, MuerteYReaparicionInmune) {
  TFaseDePrueba f;
  // A deadly strip right across the player's lane at block 10 (feet at y 430;
  // the test leaves out 10 pixels at its top and bottom).
  f.Objetos = "318,400,1,1,10,pincho.png,4,\r\n";
  Preparar(f);
  TJugador* a = Unir(1, [] { return Teclas({isUp}); });
  ASSERT_TRUE(a);
  const double vidas = a->FVidas;
  Correr(20000, [&] { return a->FMuerte > 0; });
  ASSERT_GT(a->FMuerte, 0);
  Correr(30);  // the sequence takes the life in its first frame
  EXPECT_NEAR(a->FVidas, vidas - 1.000001, 1e-9);
  Correr(6000, [&] { return a->FMuerte < 0; });
  EXPECT_LT(a->FMuerte, 0);   // respawned, immune for two seconds
  EXPECT_EQ(a->Alpha, 150);
  EXPECT_NEAR(a->Profundidad, 10 * 1024, 300);
  Correr(2100);
  EXPECT_EQ(a->FMuerte, 0);
}

TEST_F(Carrera, AtajoDeUnaGrieta) {
  TFaseDePrueba f;
  f.Largo = 100;
  // A crack at block 10 under the player, with a shortcut back to block 60.
  f.Objetos = "318,410,1,1,10,hoyo.png,2,\r\n";
  f.Eventos = "9,8,0,0,0,0,0,0,0,60,0,11,\r\n";
  Preparar(f);
  TJugador* a = Unir(1, [this] { return Abajo ? Teclas({isDown}) : TEstados(); });
  ASSERT_TRUE(a);
  Correr(20000, [&] { return a->FEnGrieta; });
  ASSERT_TRUE(a->FEnGrieta);
  EXPECT_DOUBLE_EQ(a->Profundidad, 10 * 1024);
  Abajo = true;
  Correr(200, [&] { return a->FDestinoAtajo > 0; });
  ASSERT_GT(a->FDestinoAtajo, 0);
  Abajo = false;
  Correr(1200);
  // The bonus stretch lies beyond the stage end.
  EXPECT_GE(a->Profundidad, (100 + 10) * 1024);
  Correr(30000, [&] { return a->FDestinoAtajo == 0; });
  EXPECT_EQ(a->FDestinoAtajo, 0);
  EXPECT_DOUBLE_EQ(a->Profundidad, 60 * 1024);
  EXPECT_FALSE(a->FLlegado);
}

TEST_F(Carrera, TeclasDeFuncionParaUnirse) {
  TFaseDePrueba f;
  Preparar(f, {"ANA", "BEA", "CARLA"});
  // Three quick presses of F5: the third free profile, joining 2600 ms after the last.
  for (int i = 0; i < 3; ++i) {
    P().FormKeyDown(vk::F1 + 4, 0);
    j.Avanzar(100);
  }
  EXPECT_EQ(P().PerfilPendiente[5], "CARLA");
  Correr(2400);
  EXPECT_EQ(P().JugadorEnHueco[5], nullptr);
  Correr(300);
  ASSERT_NE(P().JugadorEnHueco[5], nullptr);
  EXPECT_EQ(P().JugadorEnHueco[5]->FNombre, "CARLA");
  // F5 again while the slot is taken does nothing.
  P().FormKeyDown(vk::F1 + 4, 0);
  EXPECT_TRUE(P().PerfilPendiente[5].empty());
  // F1 offers the profiles nobody plays.
  P().FormKeyDown(vk::F1, 0);
  EXPECT_NE(P().PerfilPendiente[1], "CARLA");
  Correr(3000);
  P().FormKeyDown(vk::F1 + 1, 0);
  Correr(3000);
  // Every profile in use: a message, nothing queued.
  P().LineasChat.clear();
  P().FormKeyDown(vk::F1 + 2, 0);
  EXPECT_TRUE(P().PerfilPendiente[3].empty());
  ASSERT_FALSE(P().LineasChat.empty());
  EXPECT_EQ(P().LineasChat.back().second, P().Msg("m107"));
}

// A slow runner (kind 3) comes down the middle of the road, right where a
// player who only holds "up" runs.
const char* const kCorredorEnMedio = "5,0,322,346,3,32,0,0,0,1,0,8,0,0,0,A,N,24,0,0,0,0,480,1,\r\n";

TEST_F(Carrera, UnCorredorEnElCaminoMataAQuienNoSeAparta) {
  TFaseDePrueba f;
  f.Largo = 60;
  f.Eventos = kCorredorEnMedio;
  Preparar(f);
  TJugador* a = Unir(1, [] { return Teclas({isUp}); });
  ASSERT_TRUE(a);
  Correr(40000, [&] { return a->FMuerte > 0 || a->FLlegado; });
  EXPECT_GT(a->FMuerte, 0);
  EXPECT_FALSE(a->FLlegado);
}

TEST_F(Carrera, ElAutopilotoEsquivaLosEnemigos) {
  TFaseDePrueba f;
  f.Largo = 60;
  f.Eventos = kCorredorEnMedio;
  Preparar(f);
  Corredor = Unir(1, [this] { return Corredor ? Piloto.Decidir(P(), *Corredor) : TEstados(); });
  TJugador* a = Corredor;
  ASSERT_TRUE(a);
  bool visto = false;
  Correr(60000, [&] {
    visto = visto || !P().ListaEnemigos.empty();
    return a->FMuerte > 0 || a->FLlegado;
  });
  EXPECT_TRUE(visto) << "the runner came";
  EXPECT_EQ(a->FMuerte, 0);
  EXPECT_TRUE(a->FLlegado);
}

// A stomper waits at the finish line: the autopilot lands on its two cores
// until it falls, and the stage ends three seconds later.
TEST_F(Carrera, ElAutopilotoPisaLosNucleosDelJefe) {
  TFaseDePrueba f;
  f.Largo = 40;
  f.Eventos = "30,0,240,190,2,64,0,0,0,1,0,40,0,0,0,A,M,40,0,0,0,0,480,1,\r\n";
  Preparar(f);
  P().Invulnerable = true;  // the stomper's shock wave is not what this is about
  Corredor = Unir(1, [this] { return Corredor ? Piloto.Decidir(P(), *Corredor) : TEstados(); });
  TJugador* a = Corredor;
  ASSERT_TRUE(a);
  Correr(120000, [&] { return a->FLlegado; });
  ASSERT_EQ(P().ListaMonstruos.size(), 1u);
  const TMonstruo* jefe = P().ListaMonstruos.front();
  EXPECT_TRUE(jefe->FRoto);
  EXPECT_TRUE(jefe->NucleosRotos()) << "it fell by its cores";
  EXPECT_LT(jefe->FDanyo, jefe->FGolpes);
  EXPECT_TRUE(a->FLlegado);
  EXPECT_GT(jefe->TiempoCaido(), 3000);
}

TEST(Recorrido, ElAutopilotoTerminaLaPrimeraFaseYLaRepeticionCoincide) {
  TOpcionesRecorrido o;
  o.CarpetaPrograma = CARPETA_JUEGO;
  o.Fase = std::string(CARPETA_JUEGO) + "/Mapas/PraderaVerde";
  o.Semilla = 11;
  TResultadoRecorrido primero;
  std::vector<TEstados> grabacion;
  {
    TRecorrido r(o);
    std::string error;
    ASSERT_TRUE(r.Preparar(&error)) << error;
    TAutopiloto piloto;
    primero = r.Jugar([&](TRecorrido& rec) {
      TJugador* jugador = rec.Jugador();
      return jugador ? piloto.Decidir(rec.Principal(), *jugador) : TEstados();
    });
    grabacion = r.Grabacion();
  }
  EXPECT_TRUE(primero.Terminado);
  EXPECT_EQ(primero.Muertes, 0);
  EXPECT_NE(primero.Json().find("\"finished\": true"), std::string::npos);

  // The same inputs on the same seed give the same game.
  TRecorrido r(o);
  ASSERT_TRUE(r.Preparar());
  size_t i = 0;
  TResultadoRecorrido segundo = r.Jugar([&](TRecorrido&) { return i < grabacion.size() ? grabacion[i++] : TEstados(); });
  EXPECT_EQ(segundo.Terminado, primero.Terminado);
  EXPECT_EQ(segundo.MsFase, primero.MsFase);
  EXPECT_EQ(segundo.Puntos, primero.Puntos);
  EXPECT_EQ(segundo.Huella, primero.Huella);

  // And a different input gives a different state.
  TRecorrido otro(o);
  ASSERT_TRUE(otro.Preparar());
  TResultadoRecorrido tercero = otro.Jugar([](TRecorrido& rec) {
    TEstados e;
    e[isUp] = rec.Reloj().Ahora() % 2000 < 1000;
    return e;
  });
  EXPECT_NE(tercero.Huella, primero.Huella);
}

// The race ends when the stage clock runs out, though the frame that finds the
// time up starts the clock again for whoever is left: an invulnerable runner
// who never runs is still on the road, and the race is not finished.
TEST(Recorrido, ElTiempoAgotadoTerminaLaCarrera) {
  CarpetaTemporal t;
  TFaseDePrueba f;
  f.Largo = 5000;
  f.Tiempo = 3;
  CrearFaseDePrueba(t.Ruta(), f);
  TOpcionesRecorrido o;
  o.CarpetaPrograma = CARPETA_JUEGO;
  o.Fase = t / "Mapas/Prueba";
  o.Invulnerable = true;
  o.LimiteMs = 60000;
  TRecorrido r(o);
  std::string error;
  ASSERT_TRUE(r.Preparar(&error)) << error;
  const TResultadoRecorrido res = r.Jugar([](TRecorrido&) { return TEstados(); });
  EXPECT_FALSE(res.Terminado) << res.Json();
  EXPECT_GE(res.MsFase, 2500) << res.Json();
  EXPECT_LE(res.MsFase, 3600) << "raced on past the time: " << res.Json();
  ASSERT_TRUE(r.Jugador());
  EXPECT_FALSE(r.Jugador()->FLlegado);
}

// The harness has nobody to answer a window: a stage that does not load (here
// its CRC is wrong) gives a reason instead of waiting for a key for ever.
TEST(Recorrido, UnaFaseQueNoCargaDaElMotivo) {
  CarpetaTemporal t;
  CrearFaseDePrueba(t.Ruta(), TFaseDePrueba());
  Escribir(t / "Mapas/Prueba/Info.ini", "[Datos]\r\nNombre=Prueba\r\n[Configuracion]\r\nCRC=0000000000\r\n");
  TOpcionesRecorrido o;
  o.CarpetaPrograma = CARPETA_JUEGO;
  o.Fase = t / "Mapas/Prueba";
  TRecorrido r(o);
  std::string error;
  EXPECT_FALSE(r.Preparar(&error));
  EXPECT_EQ(error.rfind("the stage did not load: ", 0), 0u) << error;
  EXPECT_GT(error.size(), std::string("the stage did not load: ").size());
}
