// Load on frelkin-lobby: 50 clients on 127.0.0.1 asking for the game list
// (200 listed games) and uploading records, for SQLite and PostgreSQL.
// Prints requests per second, latency percentiles, and the CPU time the
// lobby process spent per request (the load shares the machine's cores with
// the lobby, so that figure says what one core of lobby can serve).
//
//   carga-lobby [--db sqlite|postgresql|both] [--clients N] [--seconds S] [--games N]
//
// The lobby runs as its own process (the real executable, without
// per-address limits: every client here shares one address); the load
// comes from this process. Every loop is bounded in time and in count.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/VRXMapa.h"
#include "lobby/Almacen.h"
#include "lobby/BaseDatos.h"
#include "lobby/Claves.h"
#include "lobby/tests/AyudasLobby.h"
#include "lobby/tests/ClusterPostgres.h"
#include "platform/Md5.h"
#include "platform/Rutas.h"

namespace {

using namespace lobby;
using Reloj = std::chrono::steady_clock;

// Caps the total requests of one load, split among clients: 50 clients get 200000 each, so each
// loop is bounded in count as well as in time.
constexpr int64_t kPeticionesMaximas = 10000000;

// Outcome of one load. Bien counts status 200 responses whose body passes the check, and Mal
// counts everything else, including requests with no response.
struct TResultado {
  std::string Que;
  int64_t Bien = 0;
  int64_t Mal = 0;
  double Segundos = 0;
  double P50 = 0, P99 = 0, Maxima = 0;  // ms
  double CpuServidor = 0;               // s of CPU the lobby used
};

// CPU seconds (user + system) a process has used so far.
double CpuDe(pid_t pid) {
  // Returns 0 if the file cannot be read or parsed. Ticks are converted with _SC_CLK_TCK: 250
  // ticks at 100 Hz give 2.5 s.
  std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
  if (!f) return 0;
  // Zero-filled and read one byte short, so strrchr always sees a terminated string.
  char linea[2048] = {};
  const size_t n = std::fread(linea, 1, sizeof linea - 1, f);
  std::fclose(f);
  // Fields after the command name (which ends at the last ')'): state is 3, utime 14, stime 15.
  const char* p = std::strrchr(linea, ')');
  if (!p || n == 0) return 0;
  unsigned long long utime = 0, stime = 0;
  // p + 2 skips ") ". Then state and fields 4..13 are skipped, and fields 14 and 15 are read.
  if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2) return 0;
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Forks and execs the lobby executable with stdin and stdout on /dev/null and stderr in the file
// salida. The parent gets the child's pid.
pid_t LanzarLobby(int puerto, const std::string& base, const std::string& fases, const std::string& salida) {
  const std::string textoPuerto = std::to_string(puerto);
  const pid_t padre = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    const int nulo = open("/dev/null", O_RDWR);
    dup2(nulo, 0);
    dup2(nulo, 1);  // one log line per request
    const int errores = open(salida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (errores >= 0) dup2(errores, 2);
    // The child gets SIGTERM if this process dies. The getppid check catches a parent that died
    // before prctl took effect.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != padre) _exit(1);
    execl(EJECUTABLE_LOBBY, EJECUTABLE_LOBBY, "--port", textoPuerto.c_str(), "--db", base.c_str(), "--stages",
          fases.c_str(), "--no-limits", static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit skips the exit handlers and stdio buffers copied from the
    // parent.
    _exit(127);
  }
  return pid;
}

// Sends SIGTERM and polls up to 200 × 50 ms = 10 s, then SIGKILL. Returns the exit code of a
// normal exit, otherwise -1.
int DetenerLobby(pid_t pid) {
  kill(pid, SIGTERM);
  int estado = 0;
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid, &estado, WNOHANG) == pid) return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &estado, 0);
  return -1;
}

// `clientes` threads send `peticion(cliente, numero)` for `segundos`.
template <typename FPeticion, typename FBuena>
TResultado Cargar(const std::string& que, pid_t lobby, int puerto, int clientes, int segundos, FPeticion peticion,
                  FBuena buena) {
  // The CPU is sampled before the threads start and after they are joined, so the difference
  // covers the whole load.
  const double cpu0 = CpuDe(lobby);
  // Each thread writes only its own latency vector and counters, so no lock is needed; they are
  // merged after join.
  std::vector<std::vector<double>> latencias(clientes);
  std::vector<int64_t> bien(clientes), mal(clientes);
  std::atomic<bool> salir{false};
  const auto inicio = Reloj::now();
  const auto fin = inicio + std::chrono::seconds(segundos);
  std::vector<std::thread> hilos;
  for (int c = 0; c < clientes; ++c) {
    hilos.emplace_back([&, c] {
      // One keep-alive connection per thread, like a client that stays connected.
      httplib::Client cliente("127.0.0.1", puerto);
      cliente.set_keep_alive(true);
      cliente.set_tcp_nodelay(true);
      cliente.set_connection_timeout(5, 0);
      cliente.set_read_timeout(30, 0);
      // A request sent just before the deadline still completes, which is why Segundos is measured
      // after join.
      for (int64_t n = 0; n < kPeticionesMaximas / clientes && !salir && Reloj::now() < fin; ++n) {
        const std::string ruta = peticion(c, n);
        const auto t0 = Reloj::now();
        const auto r = cliente.Get(ruta.c_str());
        // Failed requests are timed too, so the percentiles include them.
        latencias[c].push_back(std::chrono::duration<double, std::milli>(Reloj::now() - t0).count());
        if (r && r->status == 200 && buena(r->body)) ++bien[c];
        else ++mal[c];
      }
    });
  }
  for (auto& h : hilos) h.join();
  TResultado r;
  r.Que = que;
  r.CpuServidor = CpuDe(lobby) - cpu0;
  r.Segundos = std::chrono::duration<double>(Reloj::now() - inicio).count();
  std::vector<double> todas;
  for (int c = 0; c < clientes; ++c) {
    r.Bien += bien[c];
    r.Mal += mal[c];
    todas.insert(todas.end(), latencias[c].begin(), latencias[c].end());
  }
  std::sort(todas.begin(), todas.end());
  if (!todas.empty()) {
    // Nearest rank on the sorted list: with 1000 samples P50 is index 500 and P99 index 990; a
    // single sample gives index 0 for both.
    r.P50 = todas[todas.size() / 2];
    r.P99 = todas[std::min(todas.size() - 1, todas.size() * 99 / 100)];
    r.Maxima = todas.back();
  }
  return r;
}

void Imprimir(const std::string& base, const TResultado& r) {
  const double total = static_cast<double>(r.Bien + r.Mal);
  // The rate counts only successes, while CPU per request divides over all requests: 2.5 s over
  // 50000 requests is 50 µs.
  const double cpu = total > 0 ? r.CpuServidor * 1e6 / total : 0;
  std::printf("%-10s %-22s %7.0f req/s  p50 %7.2f ms  p99 %7.2f ms  max %8.2f ms  lobby CPU %5.0f us/req "
              "(%lld ok, %lld failed, %.1f s)\n",
              base.c_str(), r.Que.c_str(), r.Bien / r.Segundos, r.P50, r.P99, r.Maxima, cpu,
              static_cast<long long>(r.Bien), static_cast<long long>(r.Mal), r.Segundos);
}

// Seeds the database, starts the lobby, runs both loads, stops it. False on failure.
bool Medir(const std::string& nombre, const std::string& destino, int clientes, int segundos, int partidas) {
  // The folder holds the stage, the enemies file and the lobby's error log, so it must outlive the
  // lobby process.
  pruebas::TCarpetaTemporal carpeta;
  const std::string juego = carpeta.Ruta() + "/juego";
  pruebas::CrearFase(juego + "/Mapas", "Bosque", "Bosque Verde", "3", 1);
  pruebas::EscribirFichero(juego + "/Enemigos/Enemigos.ini", "[Enemigo1]\r\nVida=3\r\n");
  // The hashes come from the same stage and enemies files the lobby is pointed at, and they are
  // sent with every record.
  const std::string huella = CalcularHuellaCarpeta(juego + "/Mapas/Bosque");
  const std::string enemigos = md5::DeFichero(juego + "/Enemigos/Enemigos.ini");
  {
    // The block closes this connection to the database before the lobby process opens it.
    std::unique_ptr<IBaseDatos> base = AbrirBaseDatos(destino);
    TAlmacen almacen(*base);
    TClaves claves;
    const int64_t ahora = std::time(nullptr);
    // One account per client, as real players have.
    const std::string hash = claves.Calcular(pruebas::Md5Clave("clave-carga"));
    // Accounts carga0..cargaN-1 all share one password hash.
    for (int c = 0; c < clientes; ++c) almacen.CrearCuenta({"carga" + std::to_string(c), hash, "es", ahora});
    // The listed games, as if each had been published and reached.
    for (int i = 0; i < partidas; ++i) {
      TPartidaLobby p;
      p.IP = "10.0." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1);
      p.Puerto = 6500;
      p.Cuenta = "carga";
      p.Equipo = "equipo" + std::to_string(i);
      p.Fase = "Bosque";
      // Levels cycle through 1..24.
      p.Nivel = 1 + i % 24;
      p.Comentario = "partida de carga numero " + std::to_string(i);
      p.Jugadores = "UNO , DOS , TRES";
      p.NumeroJugadores = 3;
      p.Version = 22;
      p.Pais = "es";
      p.Creada = p.Refrescada = ahora + 3600;  // stays listed during the run
      almacen.PublicarPartida(p, true);
      almacen.MarcarAlcanzada(p.IP, p.Puerto, true);
    }
  }

  const int puerto = pruebas::PuertoLibre();
  const pid_t lobby = LanzarLobby(puerto, destino, juego + "/Mapas", carpeta.Ruta() + "/errores.txt");
  bool listo = false;
  // Waits up to 300 × 100 ms = 30 s for the lobby to answer a static file.
  for (int i = 0; i < 300 && !listo; ++i) {
    listo = pruebas::EstadoHttp(puerto, "/estilo.css") == 200;
    if (!listo) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (!listo) {
    std::fprintf(stderr, "%s: the lobby did not start\n", nombre.c_str());
    DetenerLobby(lobby);
    return false;
  }

  // Game list query for client c, using its own account and the password's MD5 form.
  auto lista = [](int c) {
    return "/online/leerpartidas.php" + url::ConstruirConsulta({{"Ver", "22"},
                                                                {"SVer", "A"},
                                                                {"Lng", "es"},
                                                                {"Jug", "carga" + std::to_string(c)},
                                                                {"Pas", pruebas::Md5Clave("clave-carga")},
                                                                {"Idm", "Espa\xF1ol"},
                                                                {"idp", "1"}});
  };
  // Each account's first request pays for its password check; not timed.
  for (int c = 0; c < clientes; ++c) pruebas::EstadoHttp(puerto, lista(c));
  // Counts non-overlapping "$@#" markers. The body passes only with exactly partidas of them and
  // no "*ERR", so with 0 games none may appear.
  auto completa = [partidas](const std::string& cuerpo) {
    size_t n = 0;
    for (size_t i = cuerpo.find("$@#"); i != std::string::npos; i = cuerpo.find("$@#", i + 3)) ++n;
    return static_cast<int>(n) == partidas && cuerpo.find("*ERR") == std::string::npos;
  };
  const TResultado r1 = Cargar(
      "leerpartidas.php", lobby, puerto, clientes, segundos, [&](int c, int64_t) { return lista(c); }, completa);
  Imprimir(nombre, r1);

  const TResultado r2 = Cargar(
      "actualizarrecord.php", lobby, puerto, clientes, segundos,
      [&](int c, int64_t n) {
        // The request number keeps each upload different: client 2, request 5 gives 1019 and 105.
        return "/online/actualizarrecord.php" +
               url::ConstruirConsulta(pruebas::ConsultaRecord("BOSQUE", "carga" + std::to_string(c), "clave-carga",
                                                              1000 + c * 7 + n,
                                                              100 + n % 1000, huella, enemigos, "3"));
      },
      [](const std::string& cuerpo) { return cuerpo.find("*J*OK") != std::string::npos; });
  Imprimir(nombre, r2);

  // A nonzero exit on SIGTERM is reported and makes the run fail.
  const int salida = DetenerLobby(lobby);
  if (salida != 0) std::fprintf(stderr, "%s: the lobby ended with %d on SIGTERM\n", nombre.c_str(), salida);
  std::string errores;
  rutas::LeerFichero(carpeta.Ruta() + "/errores.txt", errores);
  // Anything the lobby wrote to stderr is printed, up to 4000 characters.
  if (!errores.empty()) std::fprintf(stderr, "%s: the lobby said:\n%.4000s\n", nombre.c_str(), errores.c_str());
  return salida == 0 && r1.Mal == 0 && r2.Mal == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string cual = "both";
  int clientes = 50, segundos = 10, partidas = 200;
  // Arguments are read in pairs, and a trailing lone argument is ignored. Values are clamped, so
  // "--clients 0" becomes 1. An unknown flag prints the usage and exits with 2.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--db") cual = argv[i + 1];
    else if (a == "--clients") clientes = std::clamp(std::atoi(argv[i + 1]), 1, 1000);
    else if (a == "--seconds") segundos = std::clamp(std::atoi(argv[i + 1]), 1, 600);
    else if (a == "--games") partidas = std::clamp(std::atoi(argv[i + 1]), 0, 5000);
    else {
      std::fprintf(stderr, "usage: carga-lobby [--db sqlite|postgresql|both] [--clients N] [--seconds S] [--games N]\n");
      return 2;
    }
  }
  // A write to a socket the lobby has closed returns an error instead of killing the process.
  signal(SIGPIPE, SIG_IGN);
  std::printf("%d clients, %d s per load, %d listed games, %u cores\n", clientes, segundos, partidas,
              std::thread::hardware_concurrency());
  bool bien = true;
  if (cual == "sqlite" || cual == "both") {
    pruebas::TCarpetaTemporal t;
    // Medir comes first in the &&, so it runs even after an earlier failure. Each database gets
    // its own temporary folder.
    bien = Medir("sqlite", t.Ruta() + "/lobby.sqlite", clientes, segundos, partidas) && bien;
  }
  if (cual == "postgresql" || cual == "both") {
    TClusterPostgres cluster;
    // Without a cluster the program exits with 1 at once, whatever SQLite gave.
    if (!cluster.Listo()) {
      std::fprintf(stderr, "postgresql: %s\n", cluster.Error().c_str());
      return 1;
    }
    const std::string destino = cluster.NuevaBase("carga");
    // An empty destination counts as failure and skips Medir.
    bien = !destino.empty() && Medir("postgresql", destino, clientes, segundos, partidas) && bien;
  }
  return bien ? 0 : 1;
}
