// The browser window's own rules, without a display: the game's side of the
// line to the browser program is a recording channel, the clock a manual one.
// What the window sends, when its close button works, what a pop-up, Esc, a
// refused address and the fall-backs to the desktop's browser do.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Reloj.h"
#include "tests/Ayudas.h"
#include "web/PaginasWebJuego.h"
#include "web/ProtocoloNavegador.h"
#include "web/VentanaWeb.h"

namespace {

using Mensaje = std::vector<std::string>;

// One line to a browser program: records what the game sends, hands back
// what the test makes the program say.
struct CanalGrabado {
  std::vector<Mensaje> Enviados;
  std::deque<Mensaje> PorRecibir;
  bool Fin = false;
  bool Cerrado = false;  // the game let go of the line
};

class CanalFalso final : public ICanalNavegador {
public:
  explicit CanalFalso(std::shared_ptr<CanalGrabado> g) : G(std::move(g)) {}
  ~CanalFalso() override { G->Cerrado = true; }
  void Enviar(const Mensaje& campos) override { G->Enviados.push_back(campos); }
  bool Recibir(Mensaje& campos) override {
    if (G->PorRecibir.empty()) return false;
    campos = G->PorRecibir.front();
    G->PorRecibir.pop_front();
    return true;
  }
  bool Terminado() override { return G->Fin && G->PorRecibir.empty(); }

private:
  std::shared_ptr<CanalGrabado> G;
};

class EntornoFalso final : public IEntornoWeb {
public:
  TAjustesWeb AjustesWeb;
  std::optional<TColocacionWeb> Sitio = TColocacionWeb{};
  bool ProgramaDisponible = true;
  std::vector<std::shared_ptr<CanalGrabado>> Canales;
  std::vector<std::string> EnSistema, Avisos, Sonidos;
  int Guardados = 0, Restaurados = 0;

  EntornoFalso() {
    AjustesWeb.TextoSistema = "en el sistema";
    AjustesWeb.TextoRechazada = "no permitida: %d";
    AjustesWeb.TextoDescarga = "sin descargas: %d";
  }
  TAjustesWeb Ajustes() override { return AjustesWeb; }
  std::optional<TColocacionWeb> Colocacion() override { return Sitio; }
  std::unique_ptr<ICanalNavegador> LanzarNavegador() override {
    if (!ProgramaDisponible) return nullptr;
    Canales.push_back(std::make_shared<CanalGrabado>());
    return std::make_unique<CanalFalso>(Canales.back());
  }
  bool AbrirEnSistema(const std::string& direccion) override {
    EnSistema.push_back(direccion);
    return true;
  }
  void Avisar(const std::string& texto) override { Avisos.push_back(texto); }
  void Sonido(const std::string& nombre) override { Sonidos.push_back(nombre); }
  void GuardarPuntero() override { ++Guardados; }
  void RestaurarPuntero() override { ++Restaurados; }
};

// The last message of a kind the game sent on a line; empty when none.
Mensaje Ultimo(const CanalGrabado& c, const std::string& tipo) {
  for (auto it = c.Enviados.rbegin(); it != c.Enviados.rend(); ++it)
    if (!it->empty() && (*it)[0] == tipo) return *it;
  return {};
}

int Cuenta(const CanalGrabado& c, const std::string& tipo) {
  int n = 0;
  for (const auto& m : c.Enviados)
    if (!m.empty() && m[0] == tipo) ++n;
  return n;
}

// A game with its pages, on a manual clock.
struct Mesa {
  TRelojManual Reloj{5000};
  EntornoFalso Entorno;
  TPaginasWeb Paginas{Entorno, Reloj};

  CanalGrabado& Canal() { return *Entorno.Canales.back(); }
  // The browser program says something and the game reads it at its tick.
  void Dice(const Mensaje& m) {
    Canal().PorRecibir.push_back(m);
    Paginas.Tick();
  }
  void Pasan(uint32_t ms) {
    Reloj.Avanzar(ms);
    Paginas.Tick();
  }
  bool BotonActivo() { return Ultimo(Canal(), "boton").at(2) == "1"; }
  bool PanelVisible() { return Ultimo(Canal(), "panel").at(1) == "1"; }
  // Opens a page and lets the program show its window.
  void Abrir(const std::string& direccion, const std::string& datos = "", bool bloqueado = false) {
    Paginas.AbrirPaginaWeb(direccion, datos, bloqueado);
    ASSERT_TRUE(Paginas.Activa());
    Dice({"listo", "4242"});
  }
};

class PaginasWeb : public ::testing::Test, protected Mesa {};

TEST_F(PaginasWeb, AbreLaVentanaYNavegaOEnviaElFormulario) {
  Abrir("http://127.0.0.1/jugadores.php?publi=n");
  EXPECT_EQ(Paginas.IdVentana(), 4242u);
  EXPECT_EQ(Entorno.Guardados, 1);
  ASSERT_EQ(Cuenta(Canal(), "mostrar"), 1);
  EXPECT_EQ(Ultimo(Canal(), "navegar"), (Mensaje{"navegar", "http://127.0.0.1/jugadores.php?publi=n"}));
  EXPECT_TRUE(Ultimo(Canal(), "enviar").empty());
  EXPECT_TRUE(BotonActivo());
  EXPECT_FALSE(PanelVisible());
  // The window is placed and drawn before its page is asked for.
  std::vector<std::string> orden;
  for (const auto& m : Canal().Enviados) orden.push_back(m[0]);
  const auto pos = [&](const std::string& t) { return std::find(orden.begin(), orden.end(), t) - orden.begin(); };
  EXPECT_LT(pos("ventana"), pos("mostrar"));
  EXPECT_LT(pos("mostrar"), pos("navegar"));

  // The notice page: posted once as a form, its close button locked.
  Abrir("https://127.0.0.1/index.php", "PG=si", true);
  EXPECT_EQ(Ultimo(Canal(), "enviar"), (Mensaje{"enviar", "https://127.0.0.1/index.php", "PG=si"}));
  EXPECT_TRUE(Ultimo(Canal(), "navegar").empty());
  EXPECT_EQ(Paginas.Ventana()->DatosFormulario, "");
  EXPECT_FALSE(BotonActivo());
  EXPECT_TRUE(PanelVisible());
}

TEST_F(PaginasWeb, AbrirOtraPaginaCierraLaVentanaAnterior) {
  Abrir("http://127.0.0.1/registro.php");
  auto primera = Entorno.Canales.back();
  Abrir("http://127.0.0.1/jugadores.php?publi=n");
  EXPECT_EQ(Entorno.Canales.size(), 2u);
  EXPECT_EQ(Ultimo(*primera, "cerrar"), Mensaje{"cerrar"});
  EXPECT_TRUE(primera->Cerrado);
  EXPECT_FALSE(Canal().Cerrado);
  // Replaced, not closed by the player: no sound.
  EXPECT_TRUE(Entorno.Sonidos.empty());
  EXPECT_EQ(Entorno.Restaurados, 1);
}

TEST_F(PaginasWeb, ElBloqueoDuraVeinteSegundosDelRelojDelJuego) {
  Abrir("http://127.0.0.1/index.php", "PG=si", true);
  Dice({"navegando", "http://127.0.0.1/index.php"});
  Dice({"completo", "http://127.0.0.1/index.php"});
  // The first document does not end the lock, and neither the button nor Esc
  // nor the desktop's close closes the window.
  for (const char* intento : {"boton", "esc", "cierre"}) {
    Dice({intento});
    EXPECT_TRUE(Paginas.Activa()) << intento;
  }
  EXPECT_FALSE(BotonActivo());
  EXPECT_TRUE(PanelVisible());
  // The page is scrolled sideways while the panel covers it.
  EXPECT_EQ(Ultimo(Canal(), "desplazar").size(), 2u);

  Pasan(TF_Web::kMsBloqueo - 1);
  EXPECT_FALSE(BotonActivo());
  Dice({"esc"});
  EXPECT_TRUE(Paginas.Activa());
  Pasan(1);
  EXPECT_TRUE(BotonActivo());
  EXPECT_FALSE(PanelVisible());

  Dice({"esc"});
  EXPECT_FALSE(Paginas.Activa());
  EXPECT_EQ(Ultimo(Canal(), "cerrar"), Mensaje{"cerrar"});
  EXPECT_EQ(Entorno.Sonidos, std::vector<std::string>{"MenuCancelar"});
  EXPECT_EQ(Entorno.Restaurados, 1);
}

TEST_F(PaginasWeb, UnaSegundaPaginaCargadaTerminaElBloqueo) {
  Abrir("http://127.0.0.1/index.php", "PG=si", true);
  Dice({"navegando", "http://127.0.0.1/index.php"});
  Dice({"completo", "http://127.0.0.1/index.php"});
  Pasan(3000);
  // A navigation after the first document hides the panel; its document
  // loading ends the lock well before the timer.
  Dice({"navegando", "http://127.0.0.1/otra.php"});
  EXPECT_FALSE(PanelVisible());
  EXPECT_FALSE(BotonActivo());
  Dice({"completo", "http://127.0.0.1/otra.php"});
  EXPECT_TRUE(BotonActivo());
  Dice({"boton"});
  EXPECT_FALSE(Paginas.Activa());
}

TEST_F(PaginasWeb, UnaVentanaNuevaDeLaPaginaReemplazaLaVentanaConSuPropioBloqueo) {
  Abrir("http://127.0.0.1/jugadores.php?publi=n");
  Dice({"completo", "http://127.0.0.1/jugadores.php?publi=n"});
  EXPECT_TRUE(BotonActivo());
  TF_Web* antes = Paginas.Ventana();
  Pasan(15000);

  Dice({"ventana", "http://127.0.0.1/emergente.php"});
  ASSERT_TRUE(Paginas.Activa());
  EXPECT_NE(Paginas.Ventana(), antes);
  EXPECT_EQ(Paginas.Ventana()->DireccionWeb, "http://127.0.0.1/emergente.php");
  EXPECT_FALSE(Paginas.Ventana()->PrimerDocumento);
  // The program shows the pop-up itself: the game asks for no page.
  EXPECT_EQ(Cuenta(Canal(), "navegar"), 1);
  EXPECT_FALSE(BotonActivo());
  EXPECT_FALSE(PanelVisible());
  Dice({"esc"});
  EXPECT_TRUE(Paginas.Activa());

  // Its timer started with it: 20 s after the first window is not enough.
  Pasan(TF_Web::kMsBloqueo - 15000);
  EXPECT_FALSE(BotonActivo());
  Pasan(15000);
  EXPECT_TRUE(BotonActivo());
  Dice({"esc"});
  EXPECT_FALSE(Paginas.Activa());
}

TEST_F(PaginasWeb, LaVentanaNuevaSeDesbloqueaAlCargarSuDocumento) {
  Abrir("http://127.0.0.1/jugadores.php?publi=n");
  Dice({"ventana", "http://127.0.0.1/emergente.php"});
  EXPECT_FALSE(BotonActivo());
  Dice({"navegando", "http://127.0.0.1/emergente.php"});
  Dice({"completo", "http://127.0.0.1/emergente.php"});
  EXPECT_TRUE(BotonActivo());
}

TEST_F(PaginasWeb, DireccionesQueNoSonHttpNoSeAbren) {
  for (const char* direccion : {"file:///etc/passwd", "javascript:alert(1)", "ftp://127.0.0.1/x", "registro.php",
                                "", "http://a b/"}) {
    Entorno.Avisos.clear();
    Paginas.AbrirPaginaWeb(direccion);
    EXPECT_FALSE(Paginas.Activa()) << direccion;
    EXPECT_TRUE(Entorno.Canales.empty()) << direccion;
    EXPECT_TRUE(Entorno.EnSistema.empty()) << direccion;
    ASSERT_EQ(Entorno.Avisos.size(), 1u) << direccion;
    EXPECT_EQ(Entorno.Avisos[0], "no permitida: " + std::string(direccion));
  }
}

TEST_F(PaginasWeb, LoQueElProgramaRechazaSeDiceEnLaVentana) {
  Abrir("http://127.0.0.1/registro.php");
  Dice({"rechazada", "file:///etc/passwd"});
  EXPECT_EQ(Ultimo(Canal(), "aviso"), (Mensaje{"aviso", "no permitida: file:///etc/passwd"}));
  Dice({"descarga", "http://127.0.0.1/x.zip"});
  EXPECT_EQ(Ultimo(Canal(), "aviso"), (Mensaje{"aviso", "sin descargas: http://127.0.0.1/x.zip"}));
  // Nothing went to the desktop, and the window stays.
  EXPECT_TRUE(Entorno.EnSistema.empty());
  EXPECT_TRUE(Paginas.Activa());
}

// Each way the window cannot be shown: the page goes to the desktop's browser
// and the player is told so once.
TEST_F(PaginasWeb, SinVentanaPropiaLaPaginaVaAlNavegadorDelSistema) {
  struct Caso {
    const char* Que;
    std::function<void(Mesa&)> Provocar;
  };
  const std::string direccion = "http://127.0.0.1/registro.php";
  const Caso casos[] = {
      {"no X11 window to place it over", [&](Mesa& t) {
         t.Entorno.Sitio.reset();
         t.Paginas.AbrirPaginaWeb(direccion);
       }},
      {"the program cannot start", [&](Mesa& t) {
         t.Entorno.ProgramaDisponible = false;
         t.Paginas.AbrirPaginaWeb(direccion);
       }},
      {"the program reports an error", [&](Mesa& t) {
         t.Paginas.AbrirPaginaWeb(direccion);
         t.Dice({"error", "no display"});
       }},
      {"the program ends before its window shows", [&](Mesa& t) {
         t.Paginas.AbrirPaginaWeb(direccion);
         t.Canal().Fin = true;
         t.Paginas.Tick();
       }},
      {"the window never shows", [&](Mesa& t) {
         t.Paginas.AbrirPaginaWeb(direccion);
         t.Pasan(TPaginasWeb::kMsArranque - 1);
         EXPECT_TRUE(t.Paginas.Activa());
         EXPECT_TRUE(t.Entorno.EnSistema.empty());
         t.Pasan(1);
       }},
  };
  for (const auto& c : casos) {
    Mesa t;
    c.Provocar(t);
    EXPECT_FALSE(t.Paginas.Activa()) << c.Que;
    EXPECT_EQ(t.Entorno.EnSistema, std::vector<std::string>{direccion}) << c.Que;
    EXPECT_EQ(t.Entorno.Avisos, std::vector<std::string>{"en el sistema"}) << c.Que;
  }
}

TEST_F(PaginasWeb, UnProgramaQueTerminaConLaVentanaVisibleSoloLaCierra) {
  Abrir("http://127.0.0.1/registro.php");
  Canal().Fin = true;
  Paginas.Tick();
  EXPECT_FALSE(Paginas.Activa());
  EXPECT_TRUE(Entorno.EnSistema.empty());
  EXPECT_EQ(Entorno.Restaurados, 1);
}

TEST_F(PaginasWeb, ElJuegoActivadoTraeLaVentanaDelante) {
  Paginas.JuegoActivado();  // nothing open: nothing to do
  Paginas.AbrirPaginaWeb("http://127.0.0.1/registro.php");
  Paginas.JuegoActivado();  // not shown yet
  EXPECT_EQ(Cuenta(Canal(), "traer"), 0);
  Dice({"listo", "7"});
  Paginas.JuegoActivado();
  EXPECT_EQ(Cuenta(Canal(), "traer"), 1);
}

TEST(GeometriaWeb, CentradaSobreLaImagenYEscaladaComoElla) {
  struct Caso {
    const char* Que;
    TColocacionWeb Sitio;
    bool Panoramico;
    int MargenX;
    double EscalaX;
    TGeometriaWeb Esperada;
  };
  const Caso casos[] = {
      {"640 x 480 window at 100,50", {1, 100, 50, 640, 480, 640}, false, 0, 1.0, {107, 60, 626, 460, 1.0, 618, 415}},
      {"picture drawn twice as large, with bars", {1, 320, 60, 1280, 960, 640}, false, 0, 1.0,
       {334, 80, 626, 460, 2.0, 618, 415}},
      {"wide display", {1, 0, 0, 720, 480, 720}, true, 40, 1.125, {7, 10, 706, 460, 1.0, 695, 495}},
  };
  for (const auto& c : casos) {
    TAjustesWeb a;
    a.Panoramico = c.Panoramico;
    a.MargenX = c.MargenX;
    a.EscalaX = c.EscalaX;
    const TGeometriaWeb g = CalcularGeometria(c.Sitio, a);
    EXPECT_EQ(g.X, c.Esperada.X) << c.Que;
    EXPECT_EQ(g.Y, c.Esperada.Y) << c.Que;
    EXPECT_EQ(g.Ancho, c.Esperada.Ancho) << c.Que;
    EXPECT_EQ(g.Alto, c.Esperada.Alto) << c.Que;
    EXPECT_DOUBLE_EQ(g.Escala, c.Esperada.Escala) << c.Que;
    EXPECT_EQ(g.AnchoNavegador, c.Esperada.AnchoNavegador) << c.Que;
    EXPECT_EQ(g.XPanel, c.Esperada.XPanel) << c.Que;
  }
}

TEST(ProtocoloNavegador, SoloHttpYHttps) {
  const std::pair<const char*, bool> casos[] = {
      {"http://127.0.0.1/", true},    {"HTTPS://Ejemplo.org/a?b=c", true}, {"HtTp://x", true},
      {"file:///etc/passwd", false},  {"javascript:alert(1)", false},      {"data:text/html,hola", false},
      {"ftp://127.0.0.1/", false},    {"mailto:a@b.c", false},             {"httpx://a", false},
      {"http:/a", false},             {"", false},                         {" http://a", false},
      {"about:blank", false},         {"x-scheme-handler://a", false},
  };
  for (const auto& [direccion, permitida] : casos)
    EXPECT_EQ(navegador::DireccionPermitida(direccion), permitida) << direccion;
}

TEST(ProtocoloNavegador, LosCamposNoRompenLasLineas) {
  const Mensaje m = {"aviso", "una\tdos\nlinea\r\x01", "", "fin"};
  const std::string linea = navegador::Linea(m);
  EXPECT_EQ(linea.find('\n'), std::string::npos);
  EXPECT_EQ(navegador::Campos(linea), (Mensaje{"aviso", "una dos linea  ", "", "fin"}));
}

TEST(ProtocoloNavegador, ElLectorCortaLineasYDescartaLasDemasiadoLargas) {
  navegador::TLectorLineas lector(8);
  const std::string flujo = "uno\r\ndo";
  lector.Anadir(flujo.data(), flujo.size());
  std::string l;
  ASSERT_TRUE(lector.Siguiente(l));
  EXPECT_EQ(l, "uno");
  EXPECT_FALSE(lector.Siguiente(l));  // "do" is not complete yet
  const std::string resto = "s\n0123456789abcdef\ntres\n";
  lector.Anadir(resto.data(), resto.size());
  ASSERT_TRUE(lector.Siguiente(l));
  EXPECT_EQ(l, "dos");
  // The over-long line is dropped whole, and the next one is read as it is.
  ASSERT_TRUE(lector.Siguiente(l));
  EXPECT_EQ(l, "tres");
  EXPECT_FALSE(lector.Siguiente(l));
}

TEST(ProtocoloNavegador, LaPaginaDeEnvioPublicaElFormularioSinInyeccion) {
  const std::string p = navegador::PaginaEnvio("http://127.0.0.1/index.php?a=1&b=\"><script>", "PG=si&n=a%20b+c%E1");
  EXPECT_NE(p.find("method=\"post\""), std::string::npos);
  EXPECT_NE(p.find("enctype=\"application/x-www-form-urlencoded\""), std::string::npos);
  EXPECT_NE(p.find("action=\"http://127.0.0.1/index.php?a=1&amp;b=&quot;&gt;&lt;script&gt;\""), std::string::npos)
      << p;
  EXPECT_EQ(p.find("<script>"), std::string::npos);
  EXPECT_NE(p.find("name=\"PG\" value=\"si\""), std::string::npos);
  // Values decoded, then written as text: a blank, and a Windows-1252 byte
  // as its character.
  EXPECT_NE(p.find("name=\"n\" value=\"a b c&#225;\""), std::string::npos) << p;
}

}  // namespace

// The menu's players' page, in a game on the dummy display: there is no X11
// window to place the browser window over, so the page goes to the desktop's
// browser and the player is told so in one line.
TEST(PaginasWebEnElJuego, RecordsAbreLaPaginaDeJugadores) {
  pruebas::JuegoPrueba j("[Conexiones]\r\nURL=http://127.0.0.1:9/sitio/\r\n");
  const std::vector<std::string>& abiertas = j.PaginasEnSistema;
  ASSERT_TRUE(j.Arrancar());
  j.HastaElMenu();
  TF_Principal& p = *j.Principal;
  TEstados entrada;
  p.DXInput.Fuente = [&] { return entrada; };
  j.ResponderCon(vk::Return);
  // A first press may only end the intro; a second one, newly pressed, acts.
  for (int i = 0; i < 6 && abiertas.empty(); ++i) {
    p.ItemMenu = 3;
    entrada[isButton1] = i % 2 == 0;
    j.Avanzar(15);
  }
  p.DXInput.Fuente = nullptr;
  EXPECT_EQ(abiertas, std::vector<std::string>{"http://127.0.0.1:9/sitio/jugadores.php?publi=n"});
  EXPECT_EQ(j.VentanasAbiertas, 1);  // the one line, in a message window
  EXPECT_EQ(p.Pantalla, pnMenu);
  EXPECT_FALSE(p.PaginasWeb->Activa());
}
