// The frelkin-lobby executable itself: its options, its request log, and a
// clean exit on SIGTERM.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "lobby/tests/AyudasLobby.h"
#include "platform/Rutas.h"

namespace lobby {
namespace {

// Runs the lobby with `argumentos`, its output into `salida`.
pid_t Lanzar(const std::vector<std::string>& argumentos, const std::string& salida) {
  // The executable's path serves both as argv[0] and as the program run.
  std::vector<std::string> textos = {EJECUTABLE_LOBBY};
  textos.insert(textos.end(), argumentos.begin(), argumentos.end());
  std::vector<char*> argv;
  for (std::string& t : textos) argv.push_back(t.data());
  argv.push_back(nullptr);
  const pid_t padre = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(salida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    // The lobby is killed if the test dies, and quits if that already happened before prctl took
    // effect.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != padre) _exit(1);
    execv(EJECUTABLE_LOBBY, argv.data());
    _exit(127);
  }
  return pid;
}

// Waits (bounded) for the process to end; its exit code, or -1.
int Esperar(pid_t pid, int segundos) {
  int estado = 0;
  // segundos * 20 polls of 50 ms; on time-out the process is killed, reaped and -1 returned, as
  // for a death by signal.
  for (int i = 0; i < segundos * 20; ++i) {
    if (waitpid(pid, &estado, WNOHANG) == pid) return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &estado, 0);
  return -1;
}

std::string Leer(const std::string& ruta) {
  std::string d;
  rutas::LeerFichero(ruta, d);
  return d;
}

TEST(LobbyPrograma, AyudaYOpcionesMalas) {
  pruebas::TCarpetaTemporal t;
  struct Caso {
    std::vector<std::string> argumentos;
    int salida;
    const char* texto;
  } casos[] = {
      {{"--help"}, 0, "--stages DIR"},
      {{"--puerto", "1"}, 2, "unknown option --puerto"},
      {{"--port", "70000"}, 2, "--port needs a number"},
      {{"--port"}, 2, "--port needs a value"},
      {{"--port", "1", "--db", "/nonexistent/folder/lobby.sqlite"}, 1, "cannot open"},
  };
  for (const Caso& c : casos) {
    const std::string salida = t.Ruta() + "/salida.txt";
    // Each run is bounded at 30 s; a hung program counts as -1 and fails the case.
    EXPECT_EQ(Esperar(Lanzar(c.argumentos, salida), 30), c.salida) << c.argumentos[0];
    EXPECT_NE(Leer(salida).find(c.texto), std::string::npos) << Leer(salida);
  }
}

TEST(LobbyPrograma, ServidoYDetenidoConSigterm) {
  pruebas::TCarpetaTemporal t;
  pruebas::CrearFase(t.Ruta() + "/Mapas", "Bosque", "Bosque Verde", "3", 1);
  const int puerto = pruebas::PuertoLibre();
  const std::string salida = t.Ruta() + "/salida.txt";
  const pid_t pid = Lanzar({"--port", std::to_string(puerto), "--db", t.Ruta() + "/lobby.sqlite", "--stages",
                            t.Ruta() + "/Mapas"},
                           salida);
  bool responde = false;
  // Up to 200 tries 50 ms apart, about 10 s, until the stylesheet is served.
  for (int i = 0; i < 200 && !responde; ++i) {
    responde = pruebas::EstadoHttp(puerto, "/estilo.css") == 200;
    if (!responde) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(responde) << Leer(salida);
  const std::string lista = pruebas::PedirJuego(puerto, "online/actualizaciones.php", {});
  // The list must start with the stage created above, as name and title after a fixed header.
  EXPECT_EQ(lista.rfind("UPDATESBRUMOF#Bosque#Bosque Verde#", 0), 0u) << lista;
  // The password hash is sent so the check below can show the log does not record it.
  pruebas::PedirJuego(puerto, "online/leerpartidas.php", {{"Ver", "22"}, {"Jug", "x"}, {"Pas", pruebas::Md5Clave("y")}});
  kill(pid, SIGTERM);
  // SIGTERM must lead to a normal exit with status 0, not death by the signal.
  EXPECT_EQ(Esperar(pid, 30), 0);
  const std::string texto = Leer(salida);
  EXPECT_NE(texto.find("listening on http://127.0.0.1:" + std::to_string(puerto) + "/"), std::string::npos) << texto;
  EXPECT_NE(texto.find(" 127.0.0.1 GET /online/actualizaciones.php 200 "), std::string::npos) << texto;
  EXPECT_NE(texto.find(" 127.0.0.1 GET /online/leerpartidas.php 200 "), std::string::npos) << texto;
  EXPECT_EQ(texto.find(pruebas::Md5Clave("y")), std::string::npos) << texto;
  EXPECT_NE(texto.find("SIGTERM"), std::string::npos) << texto;
  // The database file was made where asked.
  EXPECT_TRUE(rutas::EsFichero(t.Ruta() + "/lobby.sqlite"));
}

}  // namespace
}  // namespace lobby
