// The campaign of the content pack: the 24 stages from level 1 to level 24,
// what they hold together (every enemy kind, the three bosses, the three
// shop moods, cracks with shortcuts, a maze, water and the deep, music
// zones, an archived stage), each stage checked by the stage tool, each one
// raced to the end by the autopilot within its time, and a game played on
// from level 11 through the boss of level 12 into the first ending, and from
// level 24 into the second ending and back to the first stage. Each time
// limit is checked against the autopilot's time on the stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "actors/Jugador.h"
#include "actors/Monstruo.h"
#include "actors/Perfil.h"
#include "engine/Zip.h"
#include "platform/Ini.h"
#include "shell/Recorrido.h"
#include "skin/VRXSkin.h"
#include "tests/Ayudas.h"
#include "tests/FasesPrueba.h"

using namespace pruebas;

namespace {

namespace fs = std::filesystem;

const fs::path Carpeta = CARPETA_JUEGO;

// One stage of the campaign. `invulnerable`: the autopilot races it with the
// invulnerability cheat, and must then finish with 15 % of the time to spare.
// `brujula`: the runner starts with the maze item (the compass), as if it had
// bought it in the shop before the maze; the autopilot never shops.
struct TFaseCampana {
  const char* carpeta;
  int nivel;
  bool archivo;       // ships as Mapas/<carpeta>.zip
  bool invulnerable;
  bool brujula = false;
};

const TFaseCampana kCampana[] = {
    {"PraderaVerde", 1, false, false},      {"EscarchaAlba", 2, false, false},
    {"LagunaClara", 3, true, false},        {"PraderaDorada", 4, false, false},
    {"AbismoAzul", 5, false, false},        {"EscarchaBlanca", 6, false, false},
    {"LagunaPoniente", 7, false, true},     {"PraderaAurora", 8, false, true},
    {"AbismoRuinas", 9, false, true},       {"EscarchaCrepusculo", 10, false, true},
    {"LagunaCoral", 11, false, true},       {"AbismoFortaleza", 12, false, true},
    {"PraderaSombria", 13, false, true},    {"EscarchaNocturna", 14, false, true},
    {"LagunaLunar", 15, false, true},       {"PraderaLaberinto", 16, false, true, true},
    {"EscarchaCumbre", 17, false, true},    {"AbismoGuardian", 18, false, true},
    {"LagunaTormenta", 19, false, true},    {"PraderaCumbre", 20, false, true},
    {"AbismoCorriente", 21, false, true},   {"EscarchaGlaciar", 22, false, true},
    {"LagunaTempestad", 23, false, true},   {"AbismoTrono", 24, false, true},
};

std::string NombreCaso(const ::testing::TestParamInfo<TFaseCampana>& i) {
  return "Nivel" + std::to_string(i.param.nivel) + "_" + i.param.carpeta;
}

// The path the game finds the stage at: its folder or its archive.
std::string RutaDeFase(const TFaseCampana& f) {
  return (Carpeta / "Mapas" / (std::string(f.carpeta) + (f.archivo ? ".zip" : ""))).string();
}

// What a stage's files say, read as plain text: the settings, the enemy
// events and zones of eventos.pme, the objects of mapa.pmg.
struct TContenido {
  int nivel = 0, tipoMapa = -1, tiempo = 0, largo = 0;
  struct TEventoLeido {
    int inicio, tipo, numero, id, fin, salida;  // id: a zone's value (music track, return block)
    std::string clase;
  };
  std::vector<TEventoLeido> eventos;
  std::vector<int> tiposObjeto;
  std::string enemigosIni;
};

std::vector<std::string> Campos(const std::string& linea) {
  std::vector<std::string> r;
  std::stringstream s(linea);
  std::string c;
  while (std::getline(s, c, ',')) r.push_back(c);
  return r;
}

int Entero(const std::string& s) { return std::atoi(s.c_str()); }

// Reads a stage; an archive is unpacked into `temporal` first.
TContenido LeerFase(const TFaseCampana& f, const CarpetaTemporal& temporal) {
  TContenido c;
  std::string carpeta = (Carpeta / "Mapas" / f.carpeta).string();
  if (f.archivo) {
    std::string error;
    EXPECT_TRUE(ExtraerZip(RutaDeFase(f), temporal.Ruta(), f.carpeta, TLimitesZip(), &error)) << error;
    carpeta = temporal / f.carpeta;
  }
  TIniFile config(carpeta + "/Config.ini");
  c.nivel = config.ReadInteger("Datos", "Nivel", 0);
  c.tipoMapa = config.ReadInteger("Datos", "TipoMapa", -1);
  c.tiempo = config.ReadInteger("Datos", "Tiempo", 0);
  c.largo = config.ReadInteger("Datos", "LargoMapa", 0);
  std::stringstream eventos(LeerFichero(carpeta + "/eventos.pme"));
  for (std::string l; std::getline(eventos, l);) {
    const std::vector<std::string> v = Campos(l);
    if (v.size() < 18) continue;
    c.eventos.push_back({Entero(v[0]), Entero(v[1]), Entero(v[4]), Entero(v[9]), Entero(v[11]), Entero(v[17]), v[16]});
  }
  std::stringstream mapa(LeerFichero(carpeta + "/mapa.pmg"));
  std::string l;
  std::getline(mapa, l);
  std::getline(mapa, l);
  while (std::getline(mapa, l)) {
    const std::vector<std::string> v = Campos(l);
    if (v.size() >= 7) c.tiposObjeto.push_back(Entero(v[6]));
  }
  c.enemigosIni = LeerFichero(carpeta + "/Enemigos.ini");
  return c;
}

// The time limit over the autopilot's time the campaign aims at: 2 on level
// 1, falling evenly to 1.3 on level 24 (a person runs slower than the
// autopilot, most of all on the first stages). A limit may stray 15 % from
// it: the figures move a little whenever a rule of play or a stage changes.
double RazonBuscada(int nivel) { return 2.0 - 0.7 * (nivel - 1) / 23.0; }
constexpr double kHolguraRazon = 0.15;

// Depth a runner covers in a second without ever pressing run: the cruise
// speed of 34 (per 16 ms).
constexpr double kProfundidadCruceroPorSegundo = 34.0 / 16.0 * 1000.0;

// Enemy kinds that hurt a runner who touches them.
bool Danino(int kind) {
  static const std::set<int> daninos = {3, 4, 5, 6, 7, 9, 10, 11, 12, 15, 17, 18, 19, 20, 21, 22};
  return daninos.count(kind) > 0;
}

}  // namespace

// What the campaign is made of, all stages together.
TEST(Campana, VeinticuatroNivelesConTodoLoQueElJuegoTiene) {
  CarpetaTemporal temporal;
  std::map<int, TContenido> porNivel;
  for (const TFaseCampana& f : kCampana) {
    SCOPED_TRACE(f.carpeta);
    ASSERT_TRUE(fs::exists(RutaDeFase(f))) << RutaDeFase(f);
    // An archived stage ships only as its archive.
    EXPECT_EQ(fs::exists(Carpeta / "Mapas" / f.carpeta), !f.archivo);
    TContenido c = LeerFase(f, temporal);
    EXPECT_EQ(c.nivel, f.nivel);
    EXPECT_GT(c.largo * 1024, 90000) << "too short to count as completed";
    EXPECT_TRUE(c.tiempo >= 60 && c.tiempo <= 480) << c.tiempo;
    // The clock matters: at cruise speed, hands off the run key, the time
    // runs out before the finish.
    EXPECT_LT(c.tiempo * kProfundidadCruceroPorSegundo, c.largo * 1024.0) << "finished without running";
    EXPECT_TRUE(porNivel.emplace(f.nivel, std::move(c)).second) << "level " << f.nivel << " twice";
  }
  ASSERT_EQ(porNivel.size(), 24u);
  // Each level is longer than the one before, from a stage of about a
  // minute to one of over two.
  for (auto i = std::next(porNivel.begin()); i != porNivel.end(); ++i)
    EXPECT_GT(i->second.largo, std::prev(i)->second.largo) << "level " << i->first;
  EXPECT_GE(porNivel.begin()->second.largo, 300);
  EXPECT_GE(porNivel.rbegin()->second.largo, 2 * porNivel.begin()->second.largo);
  EXPECT_EQ(porNivel.begin()->first, 1);
  EXPECT_EQ(porNivel.rbegin()->first, 24);

  std::set<int> tiposMapa, kinds, jefes, zonas;
  int archivadas = 0, conDosPistas = 0;
  for (const TFaseCampana& f : kCampana) archivadas += f.archivo;
  for (const auto& [nivel, c] : porNivel) {
    SCOPED_TRACE("level " + std::to_string(nivel));
    tiposMapa.insert(c.tipoMapa);
    bool musicaDesdeElInicio = false;
    std::set<int> pistas;
    for (const auto& e : c.eventos) {
      if (e.tipo != 0) zonas.insert(e.tipo);
      if (e.tipo == 1) {
        pistas.insert(e.id);
        musicaDesdeElInicio |= e.inicio == 0;
      }
      if (e.tipo == 0 && e.clase == "N") kinds.insert(e.numero);
      if (e.tipo == 0 && e.clase == "M") {
        jefes.insert(e.numero);
        // A boss waits at the end line.
        EXPECT_EQ(e.fin, c.largo);
        EXPECT_EQ(e.salida, c.largo);
      }
    }
    EXPECT_TRUE(musicaDesdeElInicio) << "no music from the start";
    conDosPistas += pistas.size() > 1;
    // Every stage has shops (and so the slot machine) and cracks.
    EXPECT_NE(std::count(c.tiposObjeto.begin(), c.tiposObjeto.end(), 3), 0) << "no shop";
    EXPECT_NE(std::count(c.tiposObjeto.begin(), c.tiposObjeto.end(), 2), 0) << "no crack";
  }
  EXPECT_EQ(tiposMapa, (std::set<int>{0, 1, 2, 3}));
  for (int k = 1; k <= 23; ++k) EXPECT_TRUE(kinds.count(k)) << "enemy kind " << k << " is in no stage";
  EXPECT_EQ(jefes, (std::set<int>{1, 2, 3}));
  // Shop moods (4 normal, 5 impatient, 6 gift), the maze, shortcuts, curves, music.
  for (int z : {1, 2, 3, 4, 5, 6, 7, 8}) EXPECT_TRUE(zonas.count(z)) << "no zone of kind " << z;
  EXPECT_GE(archivadas, 1);
  EXPECT_GE(conDosPistas, 1);

  // The two endings come after a boss.
  for (int nivel : {12, 24}) {
    bool jefe = false;
    for (const auto& e : porNivel.at(nivel).eventos) jefe |= e.tipo == 0 && e.clase == "M";
    EXPECT_TRUE(jefe) << "level " << nivel << " has no boss";
  }
  // Bosses without cores of their own get them from the stage.
  for (const auto& [nivel, c] : porNivel)
    for (const auto& e : c.eventos)
      if (e.tipo == 0 && e.clase == "M" && e.numero != 2) {
        EXPECT_NE(c.enemigosIni.find("Core1=1"), std::string::npos) << "level " << nivel;
      }

  // Difficulty rises: harmful enemies and deadly objects per block, the
  // first six levels against the last six.
  auto dureza = [&](int desde, int hasta) {
    double total = 0;
    for (int n = desde; n <= hasta; ++n) {
      const TContenido& c = porNivel.at(n);
      int cosas = static_cast<int>(std::count(c.tiposObjeto.begin(), c.tiposObjeto.end(), 4));
      for (const auto& e : c.eventos) cosas += e.tipo == 0 && e.clase == "N" && Danino(e.numero);
      total += static_cast<double>(cosas) / c.largo;
    }
    return total / (hasta - desde + 1);
  };
  EXPECT_LT(dureza(1, 6) * 1.5, dureza(19, 24));
}

class FaseDeCampana : public ::testing::TestWithParam<TFaseCampana> {};

// The stage tool loads the stage as the game does: status 0, no problem, and
// the CRC written by the build is the stage's digest.
TEST_P(FaseDeCampana, PasaLaRevisionDeLaHerramienta) {
  const TFaseCampana& f = GetParam();
  const std::string orden = std::string(HERRAMIENTA_FASE) + " --programa " + CARPETA_JUEGO + " check " + RutaDeFase(f) + " 2>&1";
  FILE* p = popen(orden.c_str(), "r");
  ASSERT_TRUE(p);
  std::string salida;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) salida.append(buf, n);
  const int estado = pclose(p);
  EXPECT_EQ(estado, 0) << salida;
  EXPECT_NE(salida.find("\nstatus 0\n"), std::string::npos) << salida;
  EXPECT_EQ(salida.find("problem:"), std::string::npos) << salida;
  auto valor = [&](const std::string& clave) {
    const size_t i = salida.find("\n" + clave + ": ");
    if (i == std::string::npos) return std::string();
    const size_t a = i + clave.size() + 3;
    return salida.substr(a, salida.find('\n', a) - a);
  };
  EXPECT_EQ(valor("level"), std::to_string(f.nivel));
  EXPECT_EQ(valor("digest").size(), 32u);
  EXPECT_EQ(valor("CRC"), valor("digest"));
}

// The autopilot races the stage to the end within its time: without help on
// the first six levels, and with the invulnerability cheat later on only
// with 15 % of the time to spare.
TEST_P(FaseDeCampana, ElAutopilotoLaTermina) {
  const TFaseCampana& f = GetParam();
  if (f.nivel <= 6) {
    ASSERT_FALSE(f.invulnerable) << "the first levels are raced without help";
  }
  TOpcionesRecorrido o;
  o.CarpetaPrograma = CARPETA_JUEGO;
  o.Fase = RutaDeFase(f);
  o.Invulnerable = f.invulnerable;
  o.Semilla = 1;
  TRecorrido r(o);
  std::string error;
  ASSERT_TRUE(r.Preparar(&error)) << error;
  const int tiempo = r.Principal().Mapa->Tiempo;
  if (f.brujula) r.Jugador()->FObjetos[objeto::Laberinto] = 1;
  TAutopiloto piloto;
  const TResultadoRecorrido res = r.Jugar([&piloto](TRecorrido& rec) {
    TJugador* j = rec.Jugador();
    return j ? piloto.Decidir(rec.Principal(), *j) : TEstados();
  });
  EXPECT_TRUE(res.Terminado) << res.Json();
  EXPECT_LT(res.MsFase, tiempo * 1000) << res.Json();
  if (f.invulnerable) {
    EXPECT_LE(res.MsFase, tiempo * 850) << "less than 15 % spare: " << res.Json();
  }
  // The limit is set from the autopilot's time: about twice it on level 1,
  // about 1.3 times on the last levels. The race lasts long enough to be one.
  const double razon = tiempo * 1000.0 / static_cast<double>(res.MsFase);
  EXPECT_NEAR(razon, RazonBuscada(f.nivel), RazonBuscada(f.nivel) * kHolguraRazon)
      << "limit " << tiempo << " s over the autopilot's " << res.MsFase / 1000.0 << " s";
  EXPECT_GE(res.MsFase, 40000) << "too short to be a race: " << res.Json();

  if (f.brujula) {
    // Without the compass the maze sends the runner back to the start until
    // the time is up.
    TRecorrido sin(o);
    ASSERT_TRUE(sin.Preparar(&error)) << error;
    TAutopiloto otro;
    const TResultadoRecorrido perdido = sin.Jugar([&otro](TRecorrido& rec) {
      TJugador* j = rec.Jugador();
      return j ? otro.Decidir(rec.Principal(), *j) : TEstados();
    });
    EXPECT_FALSE(perdido.Terminado) << perdido.Json();
  }
}

INSTANTIATE_TEST_SUITE_P(Campana, FaseDeCampana, ::testing::ValuesIn(kCampana), NombreCaso);

// On the first stage the clock matters: a runner who never presses run (at
// cruise speed, steering round nothing) is still on the road when the time
// is up.
TEST(Campana, SinCorrerNoSeTerminaLaPrimeraFase) {
  const TFaseCampana& f = kCampana[0];
  ASSERT_EQ(f.nivel, 1);
  TOpcionesRecorrido o;
  o.CarpetaPrograma = CARPETA_JUEGO;
  o.Fase = RutaDeFase(f);
  o.Invulnerable = true;  // nothing else in the way: only the clock
  o.Semilla = 1;
  TRecorrido r(o);
  std::string error;
  ASSERT_TRUE(r.Preparar(&error)) << error;
  const int tiempo = r.Principal().Mapa->Tiempo;
  const double largo = r.Principal().Mapa->LargoMapa * 1024.0;
  // Jumps only, to get over the fences.
  bool saltar = false;
  const TResultadoRecorrido res = r.Jugar([&saltar](TRecorrido&) {
    TEstados e;
    saltar = !saltar;
    e[isButton1] = saltar;
    return e;
  });
  EXPECT_FALSE(res.Terminado) << res.Json();
  EXPECT_GE(res.MsFase, tiempo * 1000 - 1000) << "the race ended before the time was up: " << res.Json();
  EXPECT_LE(res.MsFase, tiempo * 1000 + 1000) << "raced on past the time: " << res.Json();
  ASSERT_TRUE(r.Jugador());
  EXPECT_LT(r.Jugador()->Profundidad, largo);
  EXPECT_GT(r.Jugador()->Profundidad, largo / 4) << "the runner hardly moved: the test proves nothing";
}

// A game played on from level 11: the end of level 11 opens level 12; the
// boss of level 12 is stomped and the first ending starts; later level 24
// ends in the second ending, after which the game starts over at stage 1.
TEST(Campana, DelNivelOnceALosDosFinales) {
  // What the runner's input source reads lives longer than the game: closing
  // the game still moves the players, which ask their sources.
  TAutopiloto piloto;
  TJugador* jugador = nullptr;
  JuegoPrueba j("[Trucos]\r\nInvulnerable=1\r\n");
  fs::create_directories(j.Carpeta / "Mapas");
  CopiarDelPaquete(j.Carpeta.Ruta(), {"Enemigos", "Mapas/PraderaVerde", "Mapas/LagunaCoral", "Mapas/AbismoFortaleza",
                                      "Mapas/AbismoTrono"});
  fs::create_directories(j.Carpeta / "Jugadores");
  TPerfil perfil;
  perfil.Nombre = "ANA";
  perfil.Joystick = false;
  EscribirPerfil(j.Carpeta / "Jugadores/ANA.ini", perfil);
  ASSERT_TRUE(j.Arrancar());
  j.HastaElMenu();
  TF_Principal& p = *j.Principal;
  p.Pantalla = pnJuego;
  // After an ending the game goes on to the stage selection window: closed.
  j.ResponderCon(vk::Escape);

  auto correr = [&](int ms, const std::function<bool()>& hasta) {
    for (int t = 0; t < ms && !hasta(); t += 15) j.Avanzar(15);
  };
  // Loads a stage at the given stage counter and puts the runner a few
  // blocks before its end line.
  auto cerca_del_final = [&](const std::string& fase, int numeroFase) {
    p.NumeroFase = numeroFase;
    p.CargarFase(fase);
    ASSERT_TRUE(p.Mapa) << fase;
    if (!jugador) {
      p.FormKeyDown(vk::F1, 0);
      correr(3000, [&] { return p.JugadorEnHueco[1] != nullptr; });
      jugador = p.JugadorEnHueco[1];
      ASSERT_TRUE(jugador);
      ASSERT_TRUE(jugador->FEntrada);
      jugador->FEntrada->Fuente = [&] { return piloto.Decidir(p, *jugador); };
    }
    correr(300, [] { return false; });
    jugador->Profundidad = (p.Mapa->LargoMapa - 6) * 1024.0;
  };
  auto musica_del_skin = [&](const std::string& nombre) {
    for (const TVRXSkinMusica& m : p.SkinMenu->MusicasSkin())
      if (m.fichero.find(nombre) != std::string::npos) return true;
    return false;
  };

  cerca_del_final("LagunaCoral", 11);
  correr(60000, [&] { return jugador->FLlegado; });
  ASSERT_TRUE(jugador->FLlegado);
  EXPECT_EQ(p.NumeroFase, 12);
  EXPECT_FALSE(p.FinalEnCurso);

  cerca_del_final("AbismoFortaleza", 12);
  ASSERT_FALSE(jugador->FLlegado);
  // The end line holds the runner while the boss lives.
  correr(8000, [] { return false; });
  ASSERT_FALSE(p.ListaMonstruos.empty()) << "no boss at the end of level 12";
  EXPECT_FALSE(jugador->FLlegado);
  correr(180000, [&] { return p.FinalEnCurso; });
  ASSERT_TRUE(p.FinalEnCurso) << "the boss of level 12 was not beaten";
  EXPECT_EQ(p.NumeroFase, 13);
  ASSERT_TRUE(p.SkinMenu);
  EXPECT_TRUE(musica_del_skin("FINAL1"));
  correr(120000, [&] { return !p.FinalEnCurso; });
  EXPECT_FALSE(p.FinalEnCurso);
  EXPECT_EQ(j.VentanasAbiertas, 1) << "the stage selection after the first ending";
  EXPECT_EQ(p.NumeroFase, 13);

  cerca_del_final("AbismoTrono", 24);
  correr(240000, [&] { return p.FinalEnCurso; });
  ASSERT_TRUE(p.FinalEnCurso) << "the boss of level 24 was not beaten";
  EXPECT_TRUE(musica_del_skin("FINAL2"));
  correr(120000, [&] { return !p.FinalEnCurso; });
  EXPECT_FALSE(p.FinalEnCurso);
  // The game starts over, with no stage done.
  EXPECT_EQ(j.VentanasAbiertas, 2);
  EXPECT_EQ(p.NumeroFase, 1);
  for (const auto& e : p.Catalogo) EXPECT_FALSE(e->Pasada) << e->Nombre;
}
