// The real program on a 1920 × 1080 desktop of its own (an Xvfb server, with
// the openbox window manager or without one), as a newcomer starts it: the
// first start shows the whole options window, centred, the picture filling the
// screen in proportion, and what is typed shows on the screen. Screenshots are
// compared with the picture the same window gives when drawn in this process.
//
// Every wait polls for its condition and ends at a deadline; every process
// the test starts is ended by it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Escalado.h"
#include "tests/Ayudas.h"
#include "tests/PrimerArranque.h"

// Last: Xlib's macros (None, Status ...) would clash with names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace pruebas;

namespace {

using Reloj = std::chrono::steady_clock;

constexpr int kAnchoEscritorio = 1920, kAltoEscritorio = 1080;

bool Esperar(const std::function<bool()>& condicion, int segundos) {
  const auto fin = Reloj::now() + std::chrono::seconds(segundos);
  while (Reloj::now() < fin) {
    if (condicion()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return condicion();
}

bool EnElPath(const char* programa) {
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "/usr/bin:/bin";
  size_t inicio = 0;
  while (inicio <= p.size()) {
    size_t fin = p.find(':', inicio);
    if (fin == std::string::npos) fin = p.size();
    const std::string ruta = p.substr(inicio, fin - inicio) + "/" + programa;
    if (access(ruta.c_str(), X_OK) == 0) return true;
    inicio = fin + 1;
  }
  return false;
}

// A child process, ended (SIGTERM, then SIGKILL) when it goes out of scope.
class Hijo {
public:
  Hijo() = default;
  ~Hijo() { Terminar(); }
  Hijo(const Hijo&) = delete;
  Hijo& operator=(const Hijo&) = delete;

  // `entorno`: variables to set ("NAME=value") or remove ("NAME").
  // `descriptor`: a file descriptor the child keeps open (others are closed).
  bool Lanzar(const std::vector<std::string>& argumentos, const std::vector<std::string>& entorno = {},
              int descriptor = -1) {
    FPid = fork();
    if (FPid < 0) return false;
    if (FPid == 0) {
      for (const auto& v : entorno) {
        const size_t igual = v.find('=');
        if (igual == std::string::npos) unsetenv(v.c_str());
        else setenv(v.substr(0, igual).c_str(), v.substr(igual + 1).c_str(), 1);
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
  bool Vivo() {
    if (FPid <= 0) return false;
    int estado = 0;
    if (waitpid(FPid, &estado, WNOHANG) == FPid) {
      FPid = -1;
      FEstado = estado;
      return false;
    }
    return true;
  }
  // Waits at most `segundos` for it to end by itself; the exit status.
  std::optional<int> EsperarFin(int segundos) {
    if (Esperar([this] { return !Vivo(); }, segundos) && FEstado) return *FEstado;
    return std::nullopt;
  }
  void Terminar() {
    if (!Vivo()) return;
    kill(FPid, SIGTERM);
    if (!Esperar([this] { return !Vivo(); }, 10)) {
      kill(FPid, SIGKILL);
      waitpid(FPid, nullptr, 0);
      FPid = -1;
    }
  }

private:
  pid_t FPid = -1;
  std::optional<int> FEstado;
};

// A program run to its end within a time limit; true when it ended with 0.
bool Ejecutar(const std::vector<std::string>& argumentos, const std::vector<std::string>& entorno, int segundos) {
  Hijo h;
  if (!h.Lanzar(argumentos, entorno)) return false;
  auto estado = h.EsperarFin(segundos);
  return estado && WIFEXITED(*estado) && WEXITSTATUS(*estado) == 0;
}

// An X server of our own, on a display number it chooses itself.
class EscritorioVirtual {
public:
  ~EscritorioVirtual() {
    if (FX) XCloseDisplay(FX);
    FGestor.Terminar();
    FServidor.Terminar();
  }
  bool Arrancar(bool conGestor) {
    int tubo[2];
    if (pipe(tubo) != 0) return false;
    const bool lanzado =
        FServidor.Lanzar({"Xvfb", "-displayfd", std::to_string(tubo[1]), "-screen", "0",
                          std::to_string(kAnchoEscritorio) + "x" + std::to_string(kAltoEscritorio) + "x24",
                          "-nolisten", "tcp"},
                         {}, tubo[1]);
    close(tubo[1]);
    std::string numero;
    if (lanzado) {
      // The server writes its display number once it accepts connections.
      const auto fin = Reloj::now() + std::chrono::seconds(30);
      pollfd p{tubo[0], POLLIN, 0};
      while (Reloj::now() < fin && numero.find('\n') == std::string::npos) {
        if (poll(&p, 1, 200) <= 0) continue;
        char c[16];
        const ssize_t n = read(tubo[0], c, sizeof c);
        if (n <= 0) break;
        numero.append(c, static_cast<size_t>(n));
      }
    }
    close(tubo[0]);
    while (!numero.empty() && (numero.back() == '\n' || numero.back() == '\r')) numero.pop_back();
    if (numero.empty()) return false;
    FDisplay = ":" + numero;
    FX = XOpenDisplay(FDisplay.c_str());
    if (!FX) return false;
    if (!conGestor) return true;
    if (!FGestor.Lanzar({"openbox"}, {"DISPLAY=" + FDisplay})) return false;
    // A window manager owns the selection WM_S0 once it runs.
    const Atom wm = XInternAtom(FX, "WM_S0", False);
    return Esperar([&] { return XGetSelectionOwner(FX, wm) != None; }, 30);
  }
  const std::string& Nombre() const { return FDisplay; }

  // The whole screen, as 0x00BBGGRR pixels.
  std::vector<uint32_t> Captura() {
    std::vector<uint32_t> r;
    XImage* img = XGetImage(FX, DefaultRootWindow(FX), 0, 0, kAnchoEscritorio, kAltoEscritorio, AllPlanes, ZPixmap);
    if (!img) return r;
    r.resize(static_cast<size_t>(kAnchoEscritorio) * kAltoEscritorio);
    for (int y = 0; y < kAltoEscritorio; ++y)
      for (int x = 0; x < kAnchoEscritorio; ++x) {
        const unsigned long p = XGetPixel(img, x, y);  // 0xRRGGBB
        r[static_cast<size_t>(y) * kAnchoEscritorio + x] =
            static_cast<uint32_t>(((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16));
      }
    XDestroyImage(img);
    return r;
  }

private:
  Hijo FServidor, FGestor;
  std::string FDisplay;
  ::Display* FX = nullptr;
};

int Canal(uint32_t c, int n) { return static_cast<int>((c >> (8 * n)) & 0xFF); }

uint32_t PixelDe(SDL_Surface* s, int x, int y) {
  auto* fila = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
  const uint32_t p = fila[x];  // ARGB
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

// How a region of the picture (game coordinates) compares with the screen,
// where the picture lies at `destino`: each game pixel is looked at in the
// middle of the screen area it covers.
struct Comparacion {
  int Pixeles = 0;
  int Distintos = 0;       // differing by more than the tolerance in some channel
  double DiferenciaMedia = 0;
  bool Parecida() const { return Pixeles > 0 && Distintos * 50 <= Pixeles && DiferenciaMedia < 6; }
};

Comparacion Comparar(const std::vector<uint32_t>& pantalla, SDL_Surface* referencia, const SDL_Rect& region,
                     const SDL_Rect& destino) {
  Comparacion c;
  if (pantalla.empty() || !referencia) return c;
  double suma = 0;
  for (int gy = region.y; gy < region.y + region.h; ++gy)
    for (int gx = region.x; gx < region.x + region.w; ++gx) {
      const int x = destino.x + static_cast<int>((gx + 0.5) * destino.w / referencia->w);
      const int y = destino.y + static_cast<int>((gy + 0.5) * destino.h / referencia->h);
      const uint32_t a = pantalla[static_cast<size_t>(y) * kAnchoEscritorio + x];
      const uint32_t b = PixelDe(referencia, gx, gy);
      int peor = 0;
      for (int n = 0; n < 3; ++n) {
        const int d = std::abs(Canal(a, n) - Canal(b, n));
        peor = std::max(peor, d);
        suma += d;
      }
      ++c.Pixeles;
      if (peor > 48) ++c.Distintos;
    }
  c.DiferenciaMedia = c.Pixeles ? suma / (3.0 * c.Pixeles) : 0;
  return c;
}

struct CasoEscritorio {
  const char* Nombre;
  bool ConGestor;
  const char* Renderer;  // nullptr: the one SDL picks
};

void PrintTo(const CasoEscritorio& c, std::ostream* os) { *os << c.Nombre; }

class PrimerArranqueEnEscritorio : public ::testing::TestWithParam<CasoEscritorio> {};

}  // namespace

TEST_P(PrimerArranqueEnEscritorio, LasOpcionesLlenanLaPantallaEnterasYResponden) {
  const CasoEscritorio& c = GetParam();
  for (const char* programa : {"Xvfb", "openbox", "xdotool"})
    if (!EnElPath(programa)) GTEST_SKIP() << programa << " is not installed (scripts/preparar.sh installs it)";

  // What the window must look like, drawn in this process.
  auto referencia = DibujarOpcionesPrimerArranque("ana");
  ASSERT_NE(referencia->Antes, nullptr);
  ASSERT_NE(referencia->Despues, nullptr);
  const int ancho = referencia->AnchoImagen;
  const SDL_Rect destino = escalado::Destino(ancho, 480, kAnchoEscritorio, kAltoEscritorio);

  EscritorioVirtual escritorio;
  ASSERT_TRUE(escritorio.Arrancar(c.ConGestor)) << "no X server" << (c.ConGestor ? " or window manager" : "");

  CarpetaTemporal carpeta;
  CopiarDelPaquete(carpeta.Ruta(), PaqueteMinimo());
  const std::string exe = carpeta / "frelkin-zorurazer-online";
  fs::copy_file(EJECUTABLE_JUEGO, exe);
  std::vector<std::string> entorno = {"DISPLAY=" + escritorio.Nombre(), "SDL_AUDIODRIVER=dummy",
                                      "SDL_VIDEODRIVER"};
  entorno.push_back(c.Renderer ? std::string("SDL_RENDER_DRIVER=") + c.Renderer : "SDL_RENDER_DRIVER");
  Hijo juego;
  ASSERT_TRUE(juego.Lanzar({exe}, entorno));

  // The whole window, centred in the picture that fills the screen's height.
  std::vector<uint32_t> captura;
  Comparacion antes;
  const bool visto = Esperar(
      [&] {
        captura = escritorio.Captura();
        antes = Comparar(captura, referencia->Antes, referencia->Ventana, destino);
        return antes.Parecida();
      },
      90);
  ASSERT_TRUE(juego.Vivo()) << "the program ended";
  ASSERT_TRUE(visto) << "the options window never showed whole: " << antes.Distintos << " of " << antes.Pixeles
                     << " pixels differ, mean difference " << antes.DiferenciaMedia;
  EXPECT_EQ(destino.h, kAltoEscritorio);
  // The bars beside the picture are black.
  int claros = 0;
  for (int y = 0; y < kAltoEscritorio; y += 9)
    for (int x : {0, destino.x / 2, destino.x - 1, destino.x + destino.w, kAnchoEscritorio - 1})
      if ((captura[static_cast<size_t>(y) * kAnchoEscritorio + x] & 0xFFFFFF) != 0) ++claros;
  EXPECT_EQ(claros, 0);

  // A name typed on the keyboard shows in the name box.
  ASSERT_TRUE(Ejecutar({"xdotool", "search", "--name", "^Frelkin Zorurazer Online$", "windowfocus"},
                       {"DISPLAY=" + escritorio.Nombre()}, 30));
  ASSERT_TRUE(Ejecutar({"xdotool", "type", "--delay", "80", "ana"}, {"DISPLAY=" + escritorio.Nombre()}, 30));
  Comparacion nombre, ventana;
  const bool escrito = Esperar(
      [&] {
        captura = escritorio.Captura();
        nombre = Comparar(captura, referencia->Despues, referencia->Nombre, destino);
        ventana = Comparar(captura, referencia->Despues, referencia->Ventana, destino);
        return nombre.Parecida() && ventana.Parecida();
      },
      30);
  EXPECT_TRUE(escrito) << "the typed name never showed: " << nombre.Distintos << " of " << nombre.Pixeles
                       << " pixels of the box differ";
  // And it is not what the box showed before.
  EXPECT_FALSE(Comparar(captura, referencia->Antes, referencia->Nombre, destino).Parecida());
  EXPECT_TRUE(juego.Vivo());
}

INSTANTIATE_TEST_SUITE_P(Escritorio, PrimerArranqueEnEscritorio,
                         ::testing::Values(CasoEscritorio{"openbox", true, nullptr},
                                           CasoEscritorio{"openbox_software", true, "software"},
                                           CasoEscritorio{"openbox_opengles2", true, "opengles2"},
                                           CasoEscritorio{"sin_gestor", false, nullptr}),
                         [](const ::testing::TestParamInfo<CasoEscritorio>& i) { return std::string(i.param.Nombre); });
