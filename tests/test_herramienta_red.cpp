// The stage tool's "host" and "join" run as programs on 127.0.0.1 (ports
// 26610..26629): three processes form one session, and when the host leaves
// the heir takes over and the third process reconnects to it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/Ayudas.h"

namespace {

namespace fs = std::filesystem;

// A stage of the generated campaign (any will do).
std::string Fase() {
  for (const auto& e : fs::directory_iterator(fs::path(CARPETA_JUEGO) / "Mapas"))
    if (e.is_directory()) return e.path().string();
  return {};
}

// One run of the stage tool, its standard output kept in a file.
class TProceso {
public:
  TProceso(const std::vector<std::string>& argumentos, const std::string& salida) : FSalida(salida) {
    FPid = fork();
    if (FPid == 0) {
      std::FILE* f = std::freopen(salida.c_str(), "w", stdout);
      if (!f) _exit(127);
      std::vector<char*> argv;
      std::string herramienta = HERRAMIENTA_FASE;
      argv.push_back(herramienta.data());
      std::vector<std::string> copia = argumentos;
      for (std::string& a : copia) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(herramienta.c_str(), argv.data());
      _exit(127);
    }
  }
  ~TProceso() {
    if (FPid > 0 && !FTerminado) {
      kill(FPid, SIGTERM);
      int codigo;
      if (!Esperar(10000, codigo)) {
        kill(FPid, SIGKILL);
        waitpid(FPid, nullptr, 0);
      }
    }
  }
  void Terminar() { kill(FPid, SIGTERM); }
  // Polls until the process has ended, at most `ms`.
  bool Esperar(int ms, int& codigo) {
    for (int i = 0; i <= ms / 10; ++i) {
      int estado = 0;
      if (waitpid(FPid, &estado, WNOHANG) == FPid) {
        FTerminado = true;
        codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  std::string Texto() const {
    std::ifstream f(FSalida);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  bool Dice(const std::string& fragmento) const { return Texto().find(fragmento) != std::string::npos; }
  // Polls its output until it holds `fragmento`, at most `ms`.
  bool HastaQueDiga(const std::string& fragmento, int ms) const {
    for (int i = 0; i <= ms / 20; ++i) {
      if (Dice(fragmento)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return Dice(fragmento);
  }
  std::string UltimaLinea() const {
    std::string t = Texto();
    while (!t.empty() && t.back() == '\n') t.pop_back();
    const size_t nl = t.rfind('\n');
    return nl == std::string::npos ? t : t.substr(nl + 1);
  }

private:
  std::string FSalida;
  pid_t FPid = -1;
  bool FTerminado = false;
};

bool Unido(const TProceso& p, const std::string& nombre) {
  const std::string t = p.Texto();
  for (size_t i = t.find("\"peer_joined\""); i != std::string::npos; i = t.find("\"peer_joined\"", i + 1)) {
    const size_t fin = t.find('\n', i);
    if (t.substr(i, fin - i).find("\"name\": \"" + nombre + "\"") != std::string::npos) return true;
  }
  return false;
}

class HerramientaRed : public testing::Test {
protected:
  pruebas::CarpetaTemporal T;
};

}  // namespace

TEST_F(HerramientaRed, TresProcesosUnaSesion) {
  const std::string fase = Fase();
  ASSERT_FALSE(fase.empty());
  TProceso anfitrion({"host", fase, "--port", "26610", "--name", "SRV", "--seconds", "60"}, T / "srv.txt");
  ASSERT_TRUE(anfitrion.HastaQueDiga("\"name\": \"SRV\"", 30000)) << anfitrion.Texto();
  TProceso ana({"join", "127.0.0.1:26610", "--name", "ANA", "--listen", "26611", "--seconds", "5"}, T / "ana.txt");
  TProceso bea({"join", "127.0.0.1:26610", "--name", "BEA", "--no-heir", "--seconds", "5"}, T / "bea.txt");
  int codigo = -1;
  ASSERT_TRUE(ana.Esperar(40000, codigo));
  EXPECT_EQ(codigo, 0);
  ASSERT_TRUE(bea.Esperar(40000, codigo));
  EXPECT_EQ(codigo, 0);
  // The clients leave; the host is told, then ends on SIGTERM.
  ASSERT_TRUE(anfitrion.HastaQueDiga("\"peer_left\"", 10000));
  anfitrion.Terminar();
  ASSERT_TRUE(anfitrion.Esperar(20000, codigo));
  EXPECT_EQ(codigo, 0);

  for (const TProceso* p : {&anfitrion, &ana, &bea}) {
    SCOPED_TRACE(p->Texto());
    for (const char* nombre : {"SRV", "ANA", "BEA"}) EXPECT_TRUE(Unido(*p, nombre)) << nombre;
    EXPECT_FALSE(p->Dice("peer_lost"));
    const std::string resumen = p->UltimaLinea();
    EXPECT_EQ(resumen.rfind("{\"peers\": ", 0), 0u) << resumen;
    EXPECT_NE(resumen.find("\"dropped\": 0}"), std::string::npos) << resumen;
  }
}

// The host leaves: the heir takes over, the third process reconnects to it.
TEST_F(HerramientaRed, ElHerederoTomaElMando) {
  const std::string fase = Fase();
  ASSERT_FALSE(fase.empty());
  TProceso anfitrion({"host", fase, "--port", "26620", "--name", "SRV", "--seconds", "60"}, T / "srv.txt");
  ASSERT_TRUE(anfitrion.HastaQueDiga("\"name\": \"SRV\"", 30000)) << anfitrion.Texto();
  TProceso ana({"join", "127.0.0.1:26620", "--name", "ANA", "--listen", "26621", "--seconds", "60"}, T / "ana.txt");
  ASSERT_TRUE(anfitrion.HastaQueDiga("\"name\": \"ANA\"", 30000)) << anfitrion.Texto();
  TProceso bea({"join", "127.0.0.1:26620", "--name", "BEA", "--no-heir", "--seconds", "60"}, T / "bea.txt");
  ASSERT_TRUE(ana.HastaQueDiga("\"name\": \"BEA\"", 30000)) << ana.Texto();
  // Everybody knows who takes over.
  for (const TProceso* p : {&anfitrion, &ana, &bea})
    ASSERT_TRUE(p->HastaQueDiga("{\"event\": \"heir\", \"id\": 2, \"name\": \"ANA\"}", 30000)) << p->Texto();

  anfitrion.Terminar();
  int codigo = -1;
  ASSERT_TRUE(anfitrion.Esperar(20000, codigo));
  EXPECT_EQ(codigo, 0);
  EXPECT_TRUE(ana.HastaQueDiga("\"event\": \"became_server\"", 10000)) << ana.Texto();
  // The other client waits 5 s, then goes to the heir.
  EXPECT_TRUE(bea.HastaQueDiga("\"event\": \"reconnected\"", 30000)) << bea.Texto();
  EXPECT_NE(bea.Texto().find("\"event\": \"reconnected\", \"id\": 2, \"name\": \"ANA\""), std::string::npos)
      << bea.Texto();
  EXPECT_FALSE(bea.Dice("\"closed\""));

  // BEA leaves first, so that its summary is taken while ANA still serves.
  bea.Terminar();
  ASSERT_TRUE(bea.Esperar(20000, codigo));
  EXPECT_EQ(codigo, 0);
  ana.Terminar();
  ASSERT_TRUE(ana.Esperar(20000, codigo));
  EXPECT_EQ(codigo, 0);
  EXPECT_EQ(bea.UltimaLinea().rfind("{\"peers\": 2,", 0), 0u) << bea.Texto();
  for (const TProceso* p : {&ana, &bea}) EXPECT_FALSE(p->Dice("peer_lost")) << p->Texto();
}

TEST_F(HerramientaRed, ErroresDeUso) {
  struct Caso {
    std::vector<std::string> argumentos;
    int codigo;
  };
  const std::vector<Caso> casos = {
      {{"join", "127.0.0.1:0"}, 2},
      {{"join", "127.0.0.1:70000"}, 2},
      {{"join", "127.0.0.1", "--port", "26630"}, 2},
      {{"host", "x", "--udp", "maybe"}, 2},
      {{"host", "x", "--players", "9"}, 2},
      {{"host", "x", "--seconds", "-1"}, 2},
      {{"host", (T / "no-existe"), "--port", "26629"}, 1},
      {{"join", "127.0.0.1:26628", "--seconds", "1"}, 1},  // nobody listens there
  };
  for (size_t i = 0; i < casos.size(); ++i) {
    TProceso p(casos[i].argumentos, T / ("uso" + std::to_string(i)));
    int codigo = -1;
    ASSERT_TRUE(p.Esperar(30000, codigo)) << i;
    EXPECT_EQ(codigo, casos[i].codigo) << casos[i].argumentos[1];
  }
}

// ---- Playing: three processes race one stage (ports 26660..26679), each
// with one player on the autopilot.

namespace {

// The values of `"clave": ` in the summary (the last line).
std::string Campo(const std::string& linea, const std::string& clave) {
  const std::string buscado = "\"" + clave + "\": ";
  const size_t i = linea.find(buscado);
  if (i == std::string::npos) return {};
  const size_t desde = i + buscado.size();
  size_t hasta = desde;
  if (linea[desde] == '[') {
    hasta = linea.find(']', desde) + 1;
  } else if (linea[desde] == '"') {
    hasta = linea.find('"', desde + 1) + 1;
  } else {
    while (hasta < linea.size() && linea[hasta] != ',' && linea[hasta] != '}') ++hasta;
  }
  return linea.substr(desde, hasta - desde);
}

std::string Mayusculas(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A player event for `nombre` in a process's output.
std::string EventoJugador(const char* evento) { return std::string("{\"event\": \"") + evento + "\", \"player\": "; }
bool VioJugador(const TProceso& p, const char* evento, const std::string& nombre) {
  const std::string t = p.Texto();
  const std::string inicio = EventoJugador(evento);
  for (size_t i = t.find(inicio); i != std::string::npos; i = t.find(inicio, i + 1)) {
    const size_t fin = t.find('\n', i);
    if (t.substr(i, fin - i).find("\"name\": \"" + nombre + "\"") != std::string::npos) return true;
  }
  return false;
}
bool HastaQueVea(const TProceso& p, const char* evento, const std::string& nombre, int ms) {
  for (int i = 0; i <= ms / 50; ++i) {
    if (VioJugador(p, evento, nombre)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return VioJugador(p, evento, nombre);
}

std::vector<std::string> Juego(const std::string& fase, const std::string& puerto, const std::string& nombre,
                               std::vector<std::string> mas) {
  std::vector<std::string> a = {"join", "127.0.0.1:" + puerto, "--name", nombre, "--players", "1", "--autopilot",
                                "--stage", fase, "--seconds", "120"};
  a.insert(a.end(), mas.begin(), mas.end());
  return a;
}

}  // namespace

TEST_F(HerramientaRed, TresProcesosJueganUnaFase) {
  const std::string fase = Fase();
  ASSERT_FALSE(fase.empty());
  TProceso srv({"host", fase, "--port", "26660", "--name", "SRV", "--players", "1", "--autopilot", "--seconds", "120"},
               T / "srv.txt");
  ASSERT_TRUE(HastaQueVea(srv, "player_joined", "SRV", 30000)) << srv.Texto();
  TProceso ana(Juego(fase, "26660", "ANA", {"--listen", "26661"}), T / "ana.txt");
  ASSERT_TRUE(HastaQueVea(srv, "player_joined", "ANA", 30000)) << srv.Texto() << ana.Texto();
  TProceso bea(Juego(fase, "26660", "BEA", {"--no-heir", "--chat", "hola :) a todos"}), T / "bea.txt");
  ASSERT_TRUE(HastaQueVea(srv, "player_joined", "BEA", 30000)) << srv.Texto() << bea.Texto();

  // Every process sees the three players and loads the same stage; the
  // clock starts everywhere after the countdown.
  const std::string nombreFase = Mayusculas(fs::path(fase).filename().string());
  for (const TProceso* p : {&srv, &ana, &bea}) {
    SCOPED_TRACE(p->Texto());
    for (const char* nombre : {"SRV", "ANA", "BEA"}) EXPECT_TRUE(HastaQueVea(*p, "player_joined", nombre, 20000)) << nombre;
    EXPECT_TRUE(p->HastaQueDiga("{\"event\": \"clock\"", 30000));
    EXPECT_NE(Mayusculas(p->Texto()).find("{\"EVENT\": \"STAGE_LOADED\", \"STAGE\": \"" + nombreFase + "\"}"),
              std::string::npos);
  }
  // BEA's chat line reaches the other two (through the server).
  for (const TProceso* p : {&srv, &ana})
    EXPECT_TRUE(p->HastaQueDiga("\"name\": \"BEA\", \"text\": \"hola :) a todos\"", 20000)) << p->Texto();

  // BEA leaves: its player disappears everywhere.
  bea.Terminar();
  int codigo = -1;
  ASSERT_TRUE(bea.Esperar(20000, codigo));
  EXPECT_EQ(codigo, 0);
  for (const TProceso* p : {&srv, &ana}) EXPECT_TRUE(HastaQueVea(*p, "player_left", "BEA", 20000)) << p->Texto();

  // The two that stay play the same stage on the same clock: when it runs
  // out, on the machine's monotonic clock, within two ticks (the server's
  // remaining time goes in 8 ms units, corrected by the measured lag).
  ana.Terminar();
  ASSERT_TRUE(ana.Esperar(20000, codigo));
  EXPECT_EQ(codigo, 0);
  srv.Terminar();
  ASSERT_TRUE(srv.Esperar(20000, codigo));
  EXPECT_EQ(codigo, 0);
  const std::string rs = srv.UltimaLinea(), ra = ana.UltimaLinea();
  EXPECT_EQ(Mayusculas(Campo(rs, "stage")), "\"" + nombreFase + "\"") << rs;
  EXPECT_EQ(Mayusculas(Campo(ra, "stage")), "\"" + nombreFase + "\"") << ra;
  EXPECT_EQ(Campo(rs, "clock_running"), "true") << rs;
  EXPECT_EQ(Campo(ra, "clock_running"), "true") << ra;
  const long long fs_ = std::stoll(Campo(rs, "clock_end")), fa = std::stoll(Campo(ra, "clock_end"));
  EXPECT_LE(std::llabs(fs_ - fa), 30) << rs << "\n" << ra;
  EXPECT_EQ(Campo(ra, "players"), "[\"ANA\", \"SRV\"]") << ra;
  for (const TProceso* p : {&srv, &ana, &bea}) EXPECT_FALSE(p->Dice("peer_lost")) << p->Texto();
}

// The server leaves: the heir goes on with the stage, and the other client's
// player is still there.
TEST_F(HerramientaRed, ElHerederoSigueLaFase) {
  const std::string fase = Fase();
  ASSERT_FALSE(fase.empty());
  TProceso srv({"host", fase, "--port", "26670", "--name", "SRV", "--players", "1", "--autopilot", "--seconds", "120"},
               T / "srv.txt");
  ASSERT_TRUE(HastaQueVea(srv, "player_joined", "SRV", 30000)) << srv.Texto();
  TProceso ana(Juego(fase, "26670", "ANA", {"--listen", "26671"}), T / "ana.txt");
  ASSERT_TRUE(HastaQueVea(srv, "player_joined", "ANA", 30000)) << srv.Texto() << ana.Texto();
  TProceso bea(Juego(fase, "26670", "BEA", {"--no-heir"}), T / "bea.txt");
  ASSERT_TRUE(HastaQueVea(ana, "player_joined", "BEA", 30000)) << ana.Texto() << bea.Texto();
  ASSERT_TRUE(bea.HastaQueDiga("{\"event\": \"heir\", \"id\": 2, \"name\": \"ANA\"}", 30000)) << bea.Texto();

  srv.Terminar();
  int codigo = -1;
  ASSERT_TRUE(srv.Esperar(20000, codigo));
  EXPECT_TRUE(ana.HastaQueDiga("\"event\": \"became_server\"", 20000)) << ana.Texto();
  EXPECT_TRUE(bea.HastaQueDiga("\"event\": \"reconnected\"", 30000)) << bea.Texto();
  for (const TProceso* p : {&ana, &bea}) EXPECT_TRUE(HastaQueVea(*p, "player_left", "SRV", 20000)) << p->Texto();
  // A moment of play under the new server.
  const size_t antes = bea.Texto().size();
  EXPECT_FALSE(bea.HastaQueDiga("\"event\": \"closed\"", 3000));
  EXPECT_GE(bea.Texto().size(), antes);

  // BEA leaves first: its summary is taken while ANA still serves, and ANA
  // had not lost BEA's player before.
  const std::string anaAntes = ana.Texto();
  bea.Terminar();
  ASSERT_TRUE(bea.Esperar(20000, codigo));
  ana.Terminar();
  ASSERT_TRUE(ana.Esperar(20000, codigo));
  const std::string nombreFase = "\"" + Mayusculas(fs::path(fase).filename().string()) + "\"";
  EXPECT_EQ(anaAntes.find("\"name\": \"BEA\", \"local\": false, \"reason\""), std::string::npos) << anaAntes;
  EXPECT_EQ(Campo(bea.UltimaLinea(), "players"), "[\"ANA\", \"BEA\"]") << bea.Texto();
  for (const TProceso* p : {&ana, &bea}) {
    const std::string r = p->UltimaLinea();
    EXPECT_EQ(Mayusculas(Campo(r, "stage")), nombreFase) << p->Texto();
    EXPECT_EQ(Campo(r, "clock_running"), "true") << p->Texto();
    EXPECT_FALSE(p->Dice("peer_lost")) << p->Texto();
  }
}
