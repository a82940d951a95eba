// frelkin-lobby [--address A] [--port N] [--db PATH-or-postgresql://...] [--stages DIR]
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "lobby/BaseDatos.h"
#include "lobby/Servidor.h"
#include "platform/Rutas.h"

namespace {

const char kAyuda[] =
    "Usage: frelkin-lobby [options]\n"
    "The web server of Frelkin Zorurazer Online: game list, accounts, records,\n"
    "registration and players' pages, stage updates.\n"
    "\n"
    "  --address A     address to listen on (default 127.0.0.1; 0.0.0.0 for a LAN)\n"
    "  --port N        port to listen on (default 8080)\n"
    "  --db D          a SQLite file, or a PostgreSQL connection string\n"
    "                  postgresql://user:password@host/database\n"
    "                  (default: %s)\n"
    "  --stages DIR    stage folder offered for download (default: %s)\n"
    "  --behind-proxy  take the client address from X-Forwarded-For on requests\n"
    "                  from the loopback address (a reverse proxy on this machine)\n"
    "  --no-limits     no per-address limits (load tests only)\n"
    "  --help          this text\n"
    "\n"
    "Logs one line per request on standard output; SIGTERM or SIGINT stops it.\n";

bool LeerPuerto(const char* texto, int& puerto) {
  char* fin = nullptr;
  const long v = std::strtol(texto, &fin, 10);
  if (!fin || *fin != '\0' || v < 1 || v > 65535) return false;
  puerto = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string programa = rutas::CarpetaEjecutable();
  const std::string carpetaDatos = programa + "/datos";
  const std::string baseDefecto = carpetaDatos + "/lobby.sqlite";
  const std::string fasesDefecto = programa + "/../game/Mapas";

  lobby::TOpcionesLobby opciones;
  opciones.CarpetaFases = fasesDefecto;
  std::string destino;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto valor = [&](const char* nombre) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "frelkin-lobby: %s needs a value (see --help)\n", nombre);
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      std::printf(kAyuda, baseDefecto.c_str(), fasesDefecto.c_str());
      return 0;
    } else if (a == "--address") {
      opciones.Direccion = valor("--address");
    } else if (a == "--port") {
      if (!LeerPuerto(valor("--port"), opciones.Puerto)) {
        std::fprintf(stderr, "frelkin-lobby: --port needs a number from 1 to 65535\n");
        return 2;
      }
    } else if (a == "--db") {
      destino = valor("--db");
    } else if (a == "--stages") {
      opciones.CarpetaFases = valor("--stages");
    } else if (a == "--behind-proxy") {
      opciones.DetrasDeProxy = true;
    } else if (a == "--no-limits") {
      opciones.Publicar = opciones.Registrar = opciones.Records = opciones.FallosClave = lobby::TLimite{0, 60};
    } else {
      std::fprintf(stderr, "frelkin-lobby: unknown option %s (see --help)\n", a.c_str());
      return 2;
    }
  }
  if (destino.empty()) {
    mkdir(carpetaDatos.c_str(), 0700);
    destino = baseDefecto;
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);

  // SIGTERM and SIGINT are taken by one thread of our own, which stops the
  // server; every other thread (the server's pool included) has them blocked.
  sigset_t senales;
  sigemptyset(&senales);
  sigaddset(&senales, SIGTERM);
  sigaddset(&senales, SIGINT);
  pthread_sigmask(SIG_BLOCK, &senales, nullptr);
  signal(SIGPIPE, SIG_IGN);

  std::unique_ptr<lobby::IBaseDatos> base;
  try {
    base = lobby::AbrirBaseDatos(destino);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "frelkin-lobby: %s\n", e.what());
    return 1;
  }
  const std::string descripcionBase = lobby::EsDestinoPostgres(destino) ? "PostgreSQL" : destino;
  std::unique_ptr<lobby::TServidorLobby> servidor;
  try {
    servidor = std::make_unique<lobby::TServidorLobby>(opciones, *base);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "frelkin-lobby: %s\n", e.what());
    return 1;
  }
  const int puerto = servidor->Enlazar();
  if (puerto < 0) {
    std::fprintf(stderr, "frelkin-lobby: cannot listen on %s:%d\n", opciones.Direccion.c_str(), opciones.Puerto);
    return 1;
  }
  std::printf("frelkin-lobby listening on http://%s:%d/ (database %s, stages %s, %zu stages)\n",
              opciones.Direccion.c_str(), puerto, descripcionBase.c_str(), opciones.CarpetaFases.c_str(),
              servidor->Fases().Fases()->size());

  std::atomic<bool> parado{false};
  std::thread vigia([&] {
    int senal = 0;
    sigwait(&senales, &senal);
    parado = true;
    std::printf("frelkin-lobby: %s, stopping\n", senal == SIGTERM ? "SIGTERM" : "SIGINT");
    servidor->Parar();
  });
  servidor->Servir();
  // Servir also returns if listening fails; wake the signal thread then (a
  // signal left pending is blocked everywhere and does nothing).
  if (!parado) kill(getpid(), SIGTERM);
  vigia.join();
  servidor.reset();
  return 0;
}
