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
  // Takes the first subfolder of Mapas in directory order; an empty result makes each test stop at
  // its ASSERT_FALSE.
  for (const auto& e : fs::directory_iterator(fs::path(CARPETA_JUEGO) / "Mapas"))
    if (e.is_directory()) return e.path().string();
  return {};
}

// One run of the stage tool, its standard output kept in a file.
class TProceso {
public:
  // The child sends its stdout to the file (stderr is left alone), passes the tool path as argv[0]
  // and hands execv copies of the arguments, since execv needs writable char pointers. It exits
  // with 127 if the redirect or execv fails. The parent only keeps the pid.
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
  // Only a process this object has not reaped gets SIGTERM; if it has not ended within 10 s it
  // gets SIGKILL and a blocking waitpid, so no child outlives or stays unreaped after the test.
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
  // Only sends the signal; Esperar must follow to reap the process and get its exit code.
  void Terminar() { kill(FPid, SIGTERM); }
  // Polls until the process has ended, at most `ms`.
  bool Esperar(int ms, int& codigo) {
    // Checks ms / 10 + 1 times, 10 ms apart, so 20000 gives 2001 checks, about 20 s. Once reaped,
    // FTerminado keeps the destructor from signalling the pid again; a death by signal reports -1.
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
  // Reads the whole file again on each call, so repeated calls see what the process has written
  // since.
  std::string Texto() const {
    std::ifstream f(FSalida);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  bool Dice(const std::string& fragmento) const { return Texto().find(fragmento) != std::string::npos; }
  // Polls its output until it holds `fragmento`, at most `ms`.
  bool HastaQueDiga(const std::string& fragmento, int ms) const {
    // Checks every 20 ms and once more after the last sleep, so a fragment written at the very end
    // still counts.
    for (int i = 0; i <= ms / 20; ++i) {
      if (Dice(fragmento)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return Dice(fragmento);
  }
  // Same rule as in the stage tool test: trailing newlines dropped, then the text after the last
  // newline.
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

// Looks at each "peer_joined" event up to the end of its line and requires the exact "name": "X"
// there, so a name printed in some other event does not count. Searching from i + 1 moves on to
// the next event; with no newline left, the rest of the text is the line.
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
  // The host must print its own name before any client starts, so the joins do not race its
  // listening socket.
  TProceso anfitrion({"host", fase, "--port", "26610", "--name", "SRV", "--seconds", "60"}, T / "srv.txt");
  ASSERT_TRUE(anfitrion.HastaQueDiga("\"name\": \"SRV\"", 30000)) << anfitrion.Texto();
  // ANA also listens on a port and so can take over; BEA is started with --no-heir. Both leave by
  // themselves after 5 s and must exit with 0.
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

  // Every process must have seen all three names join, lost nobody, and ended with a summary line
  // that starts with {"peers": and reports "dropped": 0.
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
  // Ports 26620 and up, apart from the first test's 26610 and up. Each client starts only after
  // the previous one is seen, so ANA joins before BEA and the heir event can expect id 2.
  TProceso anfitrion({"host", fase, "--port", "26620", "--name", "SRV", "--seconds", "60"}, T / "srv.txt");
  ASSERT_TRUE(anfitrion.HastaQueDiga("\"name\": \"SRV\"", 30000)) << anfitrion.Texto();
  TProceso ana({"join", "127.0.0.1:26620", "--name", "ANA", "--listen", "26621", "--seconds", "60"}, T / "ana.txt");
  ASSERT_TRUE(anfitrion.HastaQueDiga("\"name\": \"ANA\"", 30000)) << anfitrion.Texto();
  TProceso bea({"join", "127.0.0.1:26620", "--name", "BEA", "--no-heir", "--seconds", "60"}, T / "bea.txt");
  ASSERT_TRUE(ana.HastaQueDiga("\"name\": \"BEA\"", 30000)) << ana.Texto();
  // Everybody knows who takes over.
  for (const TProceso* p : {&anfitrion, &ana, &bea})
    ASSERT_TRUE(p->HastaQueDiga("{\"event\": \"heir\", \"id\": 2, \"name\": \"ANA\"}", 30000)) << p->Texto();

  // Ending the host is what starts the handover: ANA must report became_server, and BEA must
  // reconnect to id 2, ANA, without ever reporting "closed".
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

  bea.Terminar();
  ana.Terminar();
  ASSERT_TRUE(bea.Esperar(20000, codigo));
  EXPECT_EQ(codigo, 0);
  ASSERT_TRUE(ana.Esperar(20000, codigo));
  EXPECT_EQ(codigo, 0);
  // After the handover BEA's summary counts 2 peers.
  EXPECT_EQ(bea.UltimaLinea().rfind("{\"peers\": 2,", 0), 0u) << bea.Texto();
  for (const TProceso* p : {&ana, &bea}) EXPECT_FALSE(p->Dice("peer_lost")) << p->Texto();
}

TEST_F(HerramientaRed, ErroresDeUso) {
  struct Caso {
    std::vector<std::string> argumentos;
    int codigo;
  };
  // Exit 2 is expected for bad usage (port 0, port above 65535, an address with its port given as
  // --port, an unknown --udp value, 9 players, negative seconds) and exit 1 for failures once
  // running (a missing stage folder, nobody listening).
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
    // Each case writes to its own output file, uso0, uso1 and so on; a case still running after 30
    // s fails the ASSERT and is then killed by the destructor.
    TProceso p(casos[i].argumentos, T / ("uso" + std::to_string(i)));
    int codigo = -1;
    ASSERT_TRUE(p.Esperar(30000, codigo)) << i;
    EXPECT_EQ(codigo, casos[i].codigo) << casos[i].argumentos[1];
  }
}
