// Pages of the web site: the game's browser window (web/PaginasWebJuego.h)
// with what it needs from the main window: where the game's picture is on
// the screen, the settings and texts of the window, the sounds, the pointer,
// and a timer that runs the window while one is open (also under the options
// window and the other windows with a loop of their own).
#include <unistd.h>

#include "platform/Escritorio.h"
#include "platform/Navegador.h"
#include "shell/Principal.h"
#include "sound/VRXSonido.h"
#include "web/PaginasWebJuego.h"

namespace {

constexpr int kMsTimerWeb = 20;

class TEntornoWebPrincipal final : public IEntornoWeb {
public:
  explicit TEntornoWebPrincipal(TF_Principal& p) : P(p) {}

  TAjustesWeb Ajustes() override {
    TAjustesWeb a;
    a.Panoramico = P.Panoramico;
    a.MargenX = P.MargenX;
    a.EscalaX = P.EscalaX;
    a.Transparente = P.VTransparentes;
    a.TextoBoton = P.Msg("b6");
    SDL_DisplayMode modo;
    const int indice = P.DXDraw.Ventana() ? SDL_GetWindowDisplayIndex(P.DXDraw.Ventana()) : 0;
    if (SDL_GetDesktopDisplayMode(indice < 0 ? 0 : indice, &modo) == 0 && modo.w > 0) a.AnchoPantalla = modo.w;
    a.RutaAnimacion = P.Rutas.Resolver("Graficos\\Navegador\\Cargando.png");
    a.RutaPanel = P.Rutas.Resolver("Graficos\\Navegador\\Panel.png");
    a.TextoSistema = P.Msg("WebSistema");
    a.TextoRechazada = P.Msg("WebRechazada");
    a.TextoDescarga = P.Msg("WebDescarga");
    return a;
  }

  std::optional<TColocacionWeb> Colocacion() override {
    SDL_Window* w = P.DXDraw.Ventana();
    if (!w || !P.DXDraw.Inicializado() || P.Minimizado) return std::nullopt;
    const auto x11 = escritorio::VentanaX11(w);
    if (!x11) return std::nullopt;
    FPantalla = x11->Pantalla;
    TColocacionWeb c;
    c.Ventana = x11->Id;
    c.AnchoImagen = P.DXDraw.Width();
    // The picture's place in output pixels, back to window coordinates (they
    // differ on high-density screens), then on the screen.
    int vx = 0, vy = 0, va = 0, vh = 0, sa = 0, sh = 0;
    SDL_GetWindowPosition(w, &vx, &vy);
    SDL_GetWindowSize(w, &va, &vh);
    if (!P.DXDraw.Renderer() || SDL_GetRendererOutputSize(P.DXDraw.Renderer(), &sa, &sh) != 0 || sa <= 0 || sh <= 0) {
      sa = va;
      sh = vh;
    }
    const SDL_Rect d = P.DXDraw.RectDestino();
    c.X = vx + d.x * va / sa;
    c.Y = vy + d.y * vh / sh;
    c.Ancho = d.w * va / sa;
    c.Alto = d.h * vh / sh;
    return c;
  }

  std::unique_ptr<ICanalNavegador> LanzarNavegador() override {
    const std::string programa = P.Entorno.ProgramaNavegador.empty() ? P.Rutas.Resolver("frelkin-web")
                                                                      : P.Entorno.ProgramaNavegador;
    std::vector<std::string> entorno = {"GDK_BACKEND=x11"};
    if (!FPantalla.empty()) entorno.push_back("DISPLAY=" + FPantalla);
    return TProcesoNavegador::Lanzar(programa, entorno);
  }

  bool AbrirEnSistema(const std::string& direccion) override {
    if (P.Entorno.AbrirEnSistema) return P.Entorno.AbrirEnSistema(direccion);
    return AbrirDireccion(direccion);
  }

  void Avisar(const std::string& texto) override { P.MostrarMensaje(texto, "", P.Msg("b1"), ""); }

  void Sonido(const std::string& nombre) override {
    if (P.Sonido) P.Sonido->ReproducirSonido(nombre, 0);
  }

  void GuardarPuntero() override {
    FPuntero = P.App.Puntero();
    P.App.FijarPuntero(TAplicacion::TPuntero::Flecha);
  }
  void RestaurarPuntero() override { P.App.FijarPuntero(FPuntero); }

private:
  TF_Principal& P;
  std::string FPantalla;
  TAplicacion::TPuntero FPuntero = TAplicacion::TPuntero::Oculto;
};

// What callers see: opening a page also starts the timer that runs the
// window; the timer stops once no window is open.
class TPaginasPrincipal final : public IPaginasWeb {
public:
  TPaginasPrincipal(TPaginasWeb& paginas, TDXTimer& timer) : FPaginas(paginas), FTimer(timer) {}
  void AbrirPaginaWeb(const std::string& direccion, const std::string& datosFormulario,
                      bool botonBloqueado) override {
    FPaginas.AbrirPaginaWeb(direccion, datosFormulario, botonBloqueado);
    FTimer.SetEnabled(FPaginas.Activa());
  }

private:
  TPaginasWeb& FPaginas;
  TDXTimer& FTimer;
};

}  // namespace

void TF_Principal::CrearPaginasWeb() {
  FEntornoWeb = std::make_unique<TEntornoWebPrincipal>(*this);
  PaginasWeb = std::make_unique<TPaginasWeb>(*FEntornoWeb, App.Reloj());
  FTimerWeb = std::make_unique<TDXTimer>(App);
  FPaginas = std::make_unique<TPaginasPrincipal>(*PaginasWeb, *FTimerWeb);
  FTimerWeb->Interval = kMsTimerWeb;
  FTimerWeb->OnTimer = [this](uint32_t) {
    PaginasWeb->Tick();
    if (!PaginasWeb->Activa()) FTimerWeb->SetEnabled(false);
  };
}

IPaginasWeb& TF_Principal::Paginas() { return *FPaginas; }
