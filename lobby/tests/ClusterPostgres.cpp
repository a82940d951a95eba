/*
 * Builds a disposable PostgreSQL cluster for tests. The constructor finds the newest installed
 * server programs, makes a temporary folder and runs initdb into it. It then starts postgres
 * listening only on a unix socket in that folder and polls with PQping until the server answers.
 * Every child goes through Lanzar, which logs into the folder, drops root to an unprivileged
 * account and arms a parent-death signal; Ejecutar adds a bounded wait. Each step stops at the
 * first failure, leaving FError set and FListo false. The destructor stops the server before
 * deleting the folder.
 */
#include "lobby/tests/ClusterPostgres.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include <pqxx/pqxx>

namespace lobby {

namespace {

// The newest installed server version's programs.
std::string BuscarBinarios() {
  // Keeps the highest numeric directory name holding an executable initdb; with none, the empty
  // result makes the constructor report PostgreSQL as missing.
  std::string mejor;
  int version = -1;
  if (DIR* d = opendir("/usr/lib/postgresql")) {
    while (const dirent* e = readdir(d)) {
      // atoi gives 0 for names such as "." and "..", which lack initdb anyway; e.g. directories 14
      // and 16, both with initdb, yield /usr/lib/postgresql/16/bin.
      const int v = std::atoi(e->d_name);
      const std::string bin = std::string("/usr/lib/postgresql/") + e->d_name + "/bin";
      if (v > version && access((bin + "/initdb").c_str(), X_OK) == 0) {
        version = v;
        mejor = bin;
      }
    }
    closedir(d);
  }
  return mejor;
}

// Polls every 50 ms: true with the status in estado once the child exits, false on time-out or a
// waitpid error, leaving any kill to the caller.
bool Esperar(pid_t pid, int segundos, int& estado) {
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(segundos);
  for (;;) {
    const pid_t r = waitpid(pid, &estado, WNOHANG);
    if (r == pid) return true;
    if (r < 0) return false;
    if (std::chrono::steady_clock::now() >= limite) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace

TClusterPostgres::TClusterPostgres() {
  FBinarios = BuscarBinarios();
  if (FBinarios.empty()) {
    FError = "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb); scripts/preparar.sh installs it";
    return;
  }
  // mkdtemp rewrites the X's in place, so the template must be a writable array.
  char plantilla[] = "/tmp/frelkin-pg-XXXXXX";
  if (!mkdtemp(plantilla)) {
    FError = "cannot create a temporary folder";
    return;
  }
  FCarpeta = plantilla;
  // PostgreSQL refuses to run as root, so the folder goes to an unprivileged account that each
  // child of Lanzar switches to.
  if (geteuid() == 0) {
    const passwd* pw = getpwnam("frelkin-pg");
    if (!pw) pw = getpwnam("nobody");
    if (!pw) {
      FError = "running as root and neither the user frelkin-pg nor nobody exists";
      return;
    }
    FUsuario = pw->pw_uid;
    FGrupo = pw->pw_gid;
    FCambiarUsuario = true;
    if (chown(FCarpeta.c_str(), FUsuario, FGrupo) != 0) {
      FError = "cannot hand the temporary folder to the cluster's user";
      return;
    }
  }
  // Trust authentication lets NuevaBase connect without a password; -N skips syncing to disk, in
  // line with the non-durable server settings below.
  if (!Ejecutar(FBinarios + "/initdb",
                {"-D", FCarpeta + "/datos", "-U", "frelkin", "-A", "trust", "-E", "UTF8", "--locale=C", "-N"},
                300)) {
    FError = "initdb failed (see " + FCarpeta + "/initdb.log)";
    return;
  }
  // Only a unix socket in our folder; no durability needed.
  FServidor = Lanzar(FBinarios + "/postgres",
                     {"-D", FCarpeta + "/datos", "-k", FCarpeta, "-c", "listen_addresses=", "-c", "fsync=off",
                      "-c", "synchronous_commit=off", "-c", "full_page_writes=off", "-c", "max_connections=200"},
                     FCarpeta + "/servidor.log", true);
  if (FServidor < 0) {
    FError = "cannot start postgres";
    return;
  }
  const std::string info = "host=" + FCarpeta + " user=frelkin dbname=postgres connect_timeout=5";
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  // Checking for an early exit reports a crashed server at once instead of after the full 120 s.
  while (PQping(info.c_str()) != PQPING_OK) {
    int estado = 0;
    if (waitpid(FServidor, &estado, WNOHANG) == FServidor) {
      // The child was already reaped here, so the pid is cleared to keep Detener from signalling
      // it.
      FServidor = -1;
      FError = "postgres stopped at start (see " + FCarpeta + "/servidor.log)";
      return;
    }
    if (std::chrono::steady_clock::now() >= limite) {
      FError = "postgres did not answer within 120 s";
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  FListo = true;
}

TClusterPostgres::~TClusterPostgres() {
  Detener();
  if (!FCarpeta.empty()) {
    std::error_code e;
    std::filesystem::remove_all(FCarpeta, e);
  }
}

void TClusterPostgres::Detener() {
  if (FServidor <= 0) return;
  int estado = 0;
  // After 30 s without an exit the server is killed and reaped, so no zombie is left.
  kill(FServidor, SIGINT);  // fast shutdown
  if (!Esperar(FServidor, 30, estado)) {
    kill(FServidor, SIGKILL);
    waitpid(FServidor, &estado, 0);
  }
  FServidor = -1;
}

std::string TClusterPostgres::NuevaBase(const std::string& nombre) {
  if (!FListo) return "";
  try {
    pqxx::connection c("host=" + FCarpeta + " user=frelkin dbname=postgres");
    // CREATE DATABASE cannot run inside a transaction block, hence a nontransaction.
    pqxx::nontransaction t(c);
    // The name is the test's own identifier, quoted as one.
    t.exec("DROP DATABASE IF EXISTS " + t.quote_name(nombre));
    t.exec("CREATE DATABASE " + t.quote_name(nombre) + " TEMPLATE template0 ENCODING 'UTF8'");
  } catch (const std::exception& e) {
    FError = e.what();
    return "";
  }
  return "postgresql://frelkin@/" + nombre + "?host=" + FCarpeta;
}

pid_t TClusterPostgres::Lanzar(const std::string& programa, const std::vector<std::string>& argumentos,
                               const std::string& salida, bool morirConPadre) {
  // Everything the child needs is prepared before fork.
  std::vector<std::string> textos = {programa};
  textos.insert(textos.end(), argumentos.begin(), argumentos.end());
  // argv points into textos, which the child's copy keeps alive until execve.
  std::vector<char*> argv;
  for (std::string& t : textos) argv.push_back(t.data());
  argv.push_back(nullptr);
  std::string home = "HOME=" + FCarpeta;
  char ruta[] = "PATH=/usr/bin:/bin";
  char idioma[] = "LC_ALL=C";
  char* entorno[] = {ruta, idioma, home.data(), nullptr};
  const pid_t padre = getpid();

  const pid_t pid = fork();
  // The parent gets the child's pid, or -1 when fork failed.
  if (pid != 0) return pid;
  // Child: only async-signal-safe calls from here on.
  const int fd = open(salida.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd >= 0) {
    if (FCambiarUsuario && fchown(fd, FUsuario, FGrupo) != 0) _exit(126);
    dup2(fd, 1);
    dup2(fd, 2);
  }
  const int nulo = open("/dev/null", O_RDONLY);
  if (nulo >= 0) dup2(nulo, 0);
  sigset_t vacio;
  sigemptyset(&vacio);
  // Clears any inherited signal mask so the server receives its shutdown signals.
  sigprocmask(SIG_SETMASK, &vacio, nullptr);
  if (FCambiarUsuario) {
    // Groups and gid must change before setuid, after which the process can no longer change them.
    if (setgroups(0, nullptr) != 0 || setgid(FGrupo) != 0 || setuid(FUsuario) != 0) _exit(126);
  }
  // After the change of user, which would clear it.
  if (morirConPadre) {
    prctl(PR_SET_PDEATHSIG, SIGQUIT);
    // If the parent died before prctl took effect, no signal would ever come, so the child quits.
    if (getppid() != padre) _exit(1);
  }
  if (chdir(FCarpeta.c_str()) != 0) _exit(126);
  execve(programa.c_str(), argv.data(), entorno);
  _exit(127);
}

bool TClusterPostgres::Ejecutar(const std::string& programa, const std::vector<std::string>& argumentos,
                                int segundos) {
  // e.g. .../bin/initdb logs to FCarpeta/initdb.log, the file the constructor's error message
  // points to.
  const std::string nombre = programa.substr(programa.rfind('/') + 1);
  const pid_t pid = Lanzar(programa, argumentos, FCarpeta + "/" + nombre + ".log", true);
  if (pid < 0) return false;
  int estado = 0;
  if (!Esperar(pid, segundos, estado)) {
    kill(pid, SIGKILL);
    waitpid(pid, &estado, 0);
    return false;
  }
  // Only a normal exit with status 0 counts as success; death by a signal does not.
  return WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

}  // namespace lobby
