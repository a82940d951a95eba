// frelkin-lobby run as its own process for the end-to-end tests.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "lobby/tests/AyudasLobby.h"
#include "tests/Ayudas.h"
#include "tests/WebPrueba.h"

namespace pruebas {

// frelkin-lobby started as its own process on a free port of 127.0.0.1, with
// a SQLite file of its own and the game's stages; SIGTERM ends it.
class LobbyEnMarcha {
public:
  // Builds argv before forking, so the child only redirects output and calls execv; Listo is true
  // only if /index.php answers 200 within 30000 ms.
  LobbyEnMarcha() {
    Puerto = lobby::pruebas::PuertoLibre();
    std::vector<std::string> textos = {EJECUTABLE_LOBBY, "--port", std::to_string(Puerto), "--db",
                                       Datos / "lobby.sqlite"};
    // These pointers point into textos, which stays alive in this scope until execv copies them.
    std::vector<char*> argv;
    for (std::string& t : textos) argv.push_back(t.data());
    argv.push_back(nullptr);
    const std::string registro = Datos / "lobby.log";
    const pid_t padre = getpid();
    FPid = fork();
    if (FPid == 0) {
      const int fd = open(registro.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 1);
      dup2(fd, 2);
      // The child is killed if the test process dies; the getppid check covers a parent that died
      // before prctl took effect.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != padre) _exit(1);
      execv(EJECUTABLE_LOBBY, argv.data());
      // Exit code 127 means execv failed.
      _exit(127);
    }
    Listo = EsperarHasta([this] { return lobby::pruebas::EstadoHttp(Puerto, "/index.php") == 200; }, 30000);
  }
  ~LobbyEnMarcha() {
    // FPid stays -1 when fork fails, so there is nothing to stop or reap.
    if (FPid <= 0) return;
    kill(FPid, SIGTERM);
    int estado = 0;
    // Waits up to 10000 ms after SIGTERM, then sends SIGKILL and reaps with a blocking wait.
    if (!EsperarHasta([&] { return waitpid(FPid, &estado, WNOHANG) == FPid; }, 10000)) {
      kill(FPid, SIGKILL);
      waitpid(FPid, &estado, 0);
    }
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(Puerto) + "/"; }
  std::string Pagina(const std::string& ruta) const {
    std::string cuerpo;
    // A status other than 200 and an empty body both give "".
    return lobby::pruebas::EstadoHttp(Puerto, ruta, &cuerpo) == 200 ? cuerpo : std::string();
  }
  bool Registrar(const std::string& nombre, const std::string& clave) const {
    std::string pagina;
    // The password goes twice, as clave and its confirmation clave2; success also needs the
    // registrado marker in the reply.
    return lobby::pruebas::EnviarFormulario(Puerto, "/registro.php",
                                            {{"nombre", nombre}, {"clave", clave}, {"clave2", clave}, {"pais", "es"}},
                                            pagina) == 200 &&
           pagina.find("id=\"registrado\"") != std::string::npos;
  }

  CarpetaTemporal Datos;
  int Puerto = 0;
  bool Listo = false;

private:
  pid_t FPid = -1;
};

}  // namespace pruebas
