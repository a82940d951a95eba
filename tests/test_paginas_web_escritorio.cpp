// The browser window for real: the browser program (WebKitGTK) on a desktop
// of its own (an Xvfb server with the openbox window manager), showing pages
// of a local web server on 127.0.0.1, driven by the game's side of the
// window on a manual clock. Keys are typed with xdotool.
//
// Every wait polls for its condition and ends at a deadline; every process
// the test starts is ended by it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Reloj.h"
#include "web/CanalNavegador.h"
#include "web/PaginasWebJuego.h"

namespace {

using Reloj = std::chrono::steady_clock;
using Mensaje = std::vector<std::string>;

const std::string kPrograma = std::string(CARPETA_JUEGO) + "/frelkin-web";

bool EnElPath(const std::string& programa) {
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "/usr/bin:/bin";
  size_t inicio = 0;
  while (inicio <= p.size()) {
    size_t fin = p.find(':', inicio);
    if (fin == std::string::npos) fin = p.size();
    if (access((p.substr(inicio, fin - inicio) + "/" + programa).c_str(), X_OK) == 0) return true;
    inicio = fin + 1;
  }
  return false;
}

// A child process with its output thrown away, ended (SIGTERM, then SIGKILL)
// when it goes out of scope.
class Hijo {
public:
  ~Hijo() { Terminar(); }
  bool Lanzar(const std::vector<std::string>& argumentos, const std::vector<std::string>& entorno = {},
              int descriptor = -1) {
    FPid = fork();
    if (FPid < 0) return false;
    if (FPid == 0) {
      for (const auto& v : entorno) {
        const size_t igual = v.find('=');
        setenv(v.substr(0, igual).c_str(), v.substr(igual + 1).c_str(), 1);
      }
      const int nulo = open("/dev/null", O_RDWR);
      if (nulo >= 0) {
        dup2(nulo, 0);
        dup2(nulo, 1);
        dup2(nulo, 2);
      }
      for (int fd = 3; fd < 1024; ++fd)
        if (fd != descriptor) close(fd);
      std::vector<char*> argv;
      for (const auto& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    return true;
  }
  // Waits at most `segundos` for it to end; true when it ended with 0.
  bool EsperarFin(int segundos) {
    const auto fin = Reloj::now() + std::chrono::seconds(segundos);
    while (FPid > 0 && Reloj::now() < fin) {
      int estado = 0;
      if (waitpid(FPid, &estado, WNOHANG) == FPid) {
        FPid = -1;
        return WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  void Terminar() {
    if (FPid <= 0) return;
    kill(FPid, SIGTERM);
    if (!EsperarFin(10) && FPid > 0) {
      kill(FPid, SIGKILL);
      waitpid(FPid, nullptr, 0);
    }
    FPid = -1;
  }

private:
  pid_t FPid = -1;
};

// Xvfb on a display number it picks itself, with openbox on it.
class Escritorio {
public:
  bool Arrancar() {
    int tubo[2];
    if (pipe(tubo) != 0) return false;
    const bool lanzado = FServidor.Lanzar(
        {"Xvfb", "-displayfd", std::to_string(tubo[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {},
        tubo[1]);
    close(tubo[1]);
    std::string numero;
    const auto fin = Reloj::now() + std::chrono::seconds(30);
    pollfd p{tubo[0], POLLIN, 0};
    while (lanzado && Reloj::now() < fin && numero.find('\n') == std::string::npos) {
      if (poll(&p, 1, 200) <= 0) continue;
      char c[16];
      const ssize_t n = read(tubo[0], c, sizeof c);
      if (n <= 0) break;
      numero.append(c, static_cast<size_t>(n));
    }
    close(tubo[0]);
    while (!numero.empty() && (numero.back() == '\n' || numero.back() == '\r')) numero.pop_back();
    if (numero.empty()) return false;
    Nombre = ":" + numero;
    return FGestor.Lanzar({"openbox"}, {"DISPLAY=" + Nombre});
  }
  // Runs xdotool on this desktop to its end; true when it succeeded.
  bool Xdotool(const std::vector<std::string>& argumentos) {
    std::vector<std::string> a = {"xdotool"};
    a.insert(a.end(), argumentos.begin(), argumentos.end());
    Hijo h;
    return h.Lanzar(a, {"DISPLAY=" + Nombre}) && h.EsperarFin(20);
  }
  ~Escritorio() {
    FGestor.Terminar();
    FServidor.Terminar();
  }
  std::string Nombre;

private:
  Hijo FServidor, FGestor;
};

struct Peticion {
  std::string Metodo, Ruta, Tipo, Cuerpo;
};

// The web site: a few pages, and a record of every request.
class Sitio {
public:
  Sitio() {
    auto pagina = [](const std::string& cuerpo) {
      return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>" + cuerpo + "</body></html>";
    };
    auto anotar = [this](const httplib::Request& r) {
      std::lock_guard<std::mutex> l(FMutex);
      FPeticiones.push_back({r.method, r.path, r.get_header_value("Content-Type"), r.body});
    };
    const auto simple = [=](const std::string& cuerpo) {
      return [=](const httplib::Request& r, httplib::Response& s) {
        anotar(r);
        s.set_content(pagina(cuerpo), "text/html");
      };
    };
    FServidor.Get("/index.php", simple("<h1>Aviso</h1><div style=\"width:3000px\">ancho</div>"));
    FServidor.Post("/index.php", simple("<h1>Aviso</h1><div style=\"width:3000px\">ancho</div>"));
    FServidor.Get("/nueva.php", simple("<h1>Nueva</h1>"));
    // A link to a new window, with the keyboard's focus on it.
    FServidor.Get("/emergente.php",
                  simple("<a id=\"e\" href=\"/nueva.php\" target=\"_blank\">nueva</a>"
                         "<script>document.getElementById('e').focus();</script>"));
    // Pages that go where a page may not go.
    FServidor.Get("/esquema.php", simple("<script>location.href='frelkin-prueba:abrir';</script>"));
    FServidor.Get("/descarga.php", simple("<script>location.href='/paquete.zip';</script>"));
    FServidor.Get("/paquete.zip", [=](const httplib::Request& r, httplib::Response& s) {
      anotar(r);
      s.set_header("Content-Disposition", "attachment; filename=\"paquete.zip\"");
      s.set_content(std::string(64, 'Z'), "application/zip");
    });
    Puerto = FServidor.bind_to_any_port("127.0.0.1");
    if (Puerto > 0) FHilo = std::thread([this] { FServidor.listen_after_bind(); });
  }
  ~Sitio() {
    FServidor.stop();
    if (FHilo.joinable()) FHilo.join();
  }
  std::string Direccion(const std::string& ruta) const { return "http://127.0.0.1:" + std::to_string(Puerto) + ruta; }
  std::vector<Peticion> Peticiones() {
    std::lock_guard<std::mutex> l(FMutex);
    return FPeticiones;
  }
  int Puerto = -1;

private:
  httplib::Server FServidor;
  std::thread FHilo;
  std::mutex FMutex;
  std::vector<Peticion> FPeticiones;
};

// The game's side: the window placed at a fixed spot of the desktop, the
// real browser program started on it.
class EntornoEscritorio final : public IEntornoWeb {
public:
  explicit EntornoEscritorio(std::string pantalla) : FPantalla(std::move(pantalla)) {}
  TAjustesWeb Ajustes() override {
    TAjustesWeb a;
    a.TextoSistema = "sistema";
    a.TextoRechazada = "rechazada %d";
    a.TextoDescarga = "descarga %d";
    a.RutaAnimacion = std::string(CARPETA_JUEGO) + "/Graficos/Navegador/Cargando.png";
    a.RutaPanel = std::string(CARPETA_JUEGO) + "/Graficos/Navegador/Panel.png";
    return a;
  }
  std::optional<TColocacionWeb> Colocacion() override { return TColocacionWeb{0, 100, 100, 640, 480, 640}; }
  std::unique_ptr<ICanalNavegador> LanzarNavegador() override {
    return TProcesoNavegador::Lanzar(kPrograma, {"DISPLAY=" + FPantalla, "GDK_BACKEND=x11"});
  }
  bool AbrirEnSistema(const std::string& direccion) override {
    EnSistema.push_back(direccion);
    return true;
  }
  void Avisar(const std::string& texto) override { Avisos.push_back(texto); }
  void Sonido(const std::string&) override {}
  void GuardarPuntero() override {}
  void RestaurarPuntero() override {}
  std::vector<std::string> EnSistema, Avisos;

private:
  std::string FPantalla;
};

class PaginasWebEnEscritorio : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    FEscritorio = std::make_unique<Escritorio>();
    if (!FEscritorio->Arrancar()) FEscritorio.reset();
  }
  static void TearDownTestSuite() { FEscritorio.reset(); }

  void SetUp() override {
    if (access(kPrograma.c_str(), X_OK) != 0)
      GTEST_SKIP() << "frelkin-web was not built (WebKitGTK 4.1 is missing): pages go to the desktop's browser";
    for (const char* p : {"Xvfb", "openbox", "xdotool"})
      if (!EnElPath(p)) GTEST_SKIP() << p << " is not installed (scripts/preparar.sh installs it)";
    ASSERT_NE(FEscritorio, nullptr) << "no X server";
    ASSERT_GT(FSitio.Puerto, 0);
    FEntorno = std::make_unique<EntornoEscritorio>(FEscritorio->Nombre);
    FPaginas = std::make_unique<TPaginasWeb>(*FEntorno, FReloj);
    FPaginas->AlMensaje = [this](const Mensaje& m) { FMensajes.push_back(m); };
  }
  void TearDown() override {
    if (!FPaginas) return;
    // A closed window's program ends by itself.
    FPaginas->Cerrar();
    const auto fin = Reloj::now() + std::chrono::seconds(20);
    while (TProcesoNavegador::Recoger(0) > 0 && Reloj::now() < fin)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(TProcesoNavegador::Recoger(0), 0) << "a browser program did not end when its window closed";
    FPaginas.reset();
  }

  // Runs the game's side (as the game's timer does) until `condicion` holds
  // or the deadline passes.
  bool Hasta(const std::function<bool()>& condicion, int segundos = 60) {
    const auto fin = Reloj::now() + std::chrono::seconds(segundos);
    while (Reloj::now() < fin) {
      FPaginas->Tick();
      if (condicion()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condicion();
  }
  bool Dijo(const std::string& tipo, const std::string& dato = "") {
    for (const auto& m : FMensajes)
      if (m[0] == tipo && (dato.empty() || (m.size() > 1 && m[1] == dato))) return true;
    return false;
  }
  std::string Vistos() {
    std::string r;
    for (const auto& m : FMensajes) r += m[0] + (m.size() > 1 ? " " + m[1] : "") + "\n";
    return r;
  }
  // A key typed into the browser window, made the active window first.
  bool Tecla(const std::string& tecla) {
    return FEscritorio->Xdotool({"windowactivate", "--sync", std::to_string(FPaginas->IdVentana()), "key", tecla});
  }

  static inline std::unique_ptr<Escritorio> FEscritorio;
  Sitio FSitio;
  TRelojManual FReloj;
  std::unique_ptr<EntornoEscritorio> FEntorno;
  std::unique_ptr<TPaginasWeb> FPaginas;
  std::vector<Mensaje> FMensajes;
};

TEST_F(PaginasWebEnEscritorio, ElAvisoSePublicaYSeBloqueaVeinteSegundosDelReloj) {
  const std::string direccion = FSitio.Direccion("/index.php");
  FPaginas->AbrirPaginaWeb(direccion, "PG=si", true);
  ASSERT_TRUE(Hasta([&] { return Dijo("completo", direccion); })) << Vistos();
  ASSERT_NE(FPaginas->IdVentana(), 0u);
  EXPECT_TRUE(FEntorno->EnSistema.empty());

  // The page was asked for once, posting the form with its proper header.
  int envios = 0;
  for (const auto& p : FSitio.Peticiones()) {
    if (p.Ruta != "/index.php") continue;
    ++envios;
    EXPECT_EQ(p.Metodo, "POST");
    EXPECT_EQ(p.Tipo, "application/x-www-form-urlencoded");
    EXPECT_EQ(p.Cuerpo, "PG=si");
  }
  EXPECT_EQ(envios, 1);

  // Esc does nothing while the lock holds.
  ASSERT_TRUE(Tecla("Escape"));
  ASSERT_TRUE(Hasta([&] { return Dijo("esc"); })) << Vistos();
  EXPECT_TRUE(FPaginas->Activa());
  EXPECT_FALSE(FPaginas->Ventana()->BotonActivo());

  // Twenty seconds of the game's clock later it closes the window.
  FReloj.Avanzar(TF_Web::kMsBloqueo);
  FPaginas->Tick();
  EXPECT_TRUE(FPaginas->Ventana()->BotonActivo());
  FMensajes.clear();
  ASSERT_TRUE(Tecla("Escape"));
  EXPECT_TRUE(Hasta([&] { return !FPaginas->Activa(); })) << Vistos();
}

TEST_F(PaginasWebEnEscritorio, UnaVentanaNuevaDeLaPaginaOcupaSuLugar) {
  const std::string direccion = FSitio.Direccion("/emergente.php");
  FPaginas->AbrirPaginaWeb(direccion);
  ASSERT_TRUE(Hasta([&] { return Dijo("completo", direccion); })) << Vistos();
  EXPECT_TRUE(FPaginas->Ventana()->BotonActivo());

  // Enter follows the focused link, which asks for a new window.
  ASSERT_TRUE(Tecla("Return"));
  const std::string nueva = FSitio.Direccion("/nueva.php");
  ASSERT_TRUE(Hasta([&] { return Dijo("ventana", nueva); })) << Vistos();
  ASSERT_TRUE(FPaginas->Activa());
  EXPECT_EQ(FPaginas->Ventana()->DireccionWeb, nueva);
  // The new page shows in the same program's window, and once it has loaded
  // its close button works.
  ASSERT_TRUE(Hasta([&] { return Dijo("completo", nueva); })) << Vistos();
  EXPECT_TRUE(FPaginas->Ventana()->BotonActivo());
  bool pedida = false;
  for (const auto& p : FSitio.Peticiones()) pedida |= p.Ruta == "/nueva.php";
  EXPECT_TRUE(pedida);
  ASSERT_TRUE(Tecla("Escape"));
  EXPECT_TRUE(Hasta([&] { return !FPaginas->Activa(); })) << Vistos();
}

TEST_F(PaginasWebEnEscritorio, OtrosEsquemasYDescargasSeRechazan) {
  const struct {
    const char* Ruta;
    const char* Tipo;
    std::string Destino;
  } casos[] = {
      {"/esquema.php", "rechazada", "frelkin-prueba:abrir"},
      {"/descarga.php", "descarga", FSitio.Direccion("/paquete.zip")},
  };
  for (const auto& c : casos) {
    FMensajes.clear();
    FPaginas->AbrirPaginaWeb(FSitio.Direccion(c.Ruta));
    EXPECT_TRUE(Hasta([&] { return Dijo(c.Tipo, c.Destino); })) << c.Ruta << "\n" << Vistos();
    // The window stays on the page that tried, and nothing went to the desktop.
    EXPECT_TRUE(FPaginas->Activa()) << c.Ruta;
    EXPECT_TRUE(FEntorno->EnSistema.empty()) << c.Ruta;
  }
  // (A web page going to a local file is stopped by WebKit itself, before the
  // program is asked.) A page opened from the game with another scheme never
  // reaches the program.
  FPaginas->AbrirPaginaWeb("file:///etc/passwd");
  EXPECT_FALSE(FPaginas->Activa());
  EXPECT_EQ(FEntorno->Avisos, std::vector<std::string>{"rechazada file:///etc/passwd"});
}

}  // namespace
