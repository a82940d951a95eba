#include "web/PaginasWebJuego.h"

#include <cstdlib>

#include "platform/Navegador.h"
#include "platform/Texto.h"

namespace {

// At most this many messages a tick: a page cannot hold the game up.
constexpr int kMensajesPorTick = 64;
// How long the game's end waits for the browser program to go.
constexpr int kMsFinPrograma = 2000;

}  // namespace

TPaginasWeb::TPaginasWeb(IEntornoWeb& entorno, IReloj& reloj) : FEntorno(entorno), FReloj(reloj) {}

TPaginasWeb::~TPaginasWeb() { Terminar(); }

std::string TPaginasWeb::TextoCon(const std::string& textoCp1252, const std::string& direccionUtf8) const {
  return texto::Reemplazar(texto::Cp1252AUtf8(textoCp1252), "%d", direccionUtf8);
}

void TPaginasWeb::AlSistema(const std::string& direccion) {
  FEntorno.AbrirEnSistema(direccion);
  FEntorno.Avisar(FEntorno.Ajustes().TextoSistema);
}

void TPaginasWeb::AbrirPaginaWeb(const std::string& direccion, const std::string& datosFormulario,
                                 bool botonBloqueado) {
  // The window open before is freed first, whatever happens to this page.
  Cerrar();
  if (!DireccionWebValida(direccion)) {
    FEntorno.Avisar(texto::Reemplazar(FEntorno.Ajustes().TextoRechazada, "%d", direccion));
    return;
  }
  const TAjustesWeb ajustes = FEntorno.Ajustes();
  const std::optional<TColocacionWeb> colocacion = FEntorno.Colocacion();
  if (colocacion) FCanal = FEntorno.LanzarNavegador();
  if (!FCanal) {
    // The desktop's browser takes no form data: it opens the address itself.
    AlSistema(direccion);
    return;
  }
  FVentanaJuego = colocacion->Ventana;
  FGeometria = CalcularGeometria(*colocacion, ajustes);
  FIdVentana = 0;
  FAbierta = FReloj.Ahora();
  FVentana = std::make_unique<TF_Web>(*FCanal, FReloj, ajustes);
  FVentana->DireccionWeb = direccion;
  FVentana->DatosFormulario = datosFormulario;
  if (botonBloqueado) FVentana->DesactivarBoton();
  FVentana->Mostrar(FGeometria, FVentanaJuego);
  FEntorno.GuardarPuntero();
}

void TPaginasWeb::CerrarVentana(bool sonido) {
  if (!FVentana) return;
  if (sonido) FEntorno.Sonido("MenuCancelar");
  FVentana->CerrandoWeb = true;
  if (FCanal) FCanal->Enviar({"cerrar"});
  FVentana.reset();
  FCanal.reset();
  FIdVentana = 0;
  FEntorno.RestaurarPuntero();
}

void TPaginasWeb::Cerrar() { CerrarVentana(false); }

void TPaginasWeb::Terminar() {
  Cerrar();
  TProcesoNavegador::Recoger(kMsFinPrograma);
}

void TPaginasWeb::JuegoActivado() {
  if (FVentana && FCanal && FIdVentana && !FVentana->CerrandoWeb) FCanal->Enviar({"traer"});
}

void TPaginasWeb::NuevaVentana(const std::string& direccion) {
  // The page's new window is a new TF_Web in this one's place: it opens on
  // the page's request (not a navigation of its own), its close button
  // locked until its document has loaded or its own timer has run, and
  // without the red panel.
  auto nueva = std::make_unique<TF_Web>(*FCanal, FReloj, FVentana->Ajustes());
  nueva->DireccionWeb = direccion;
  nueva->PrimerDocumento = false;
  nueva->PendienteNavegar = false;
  nueva->DesactivarBoton();
  nueva->OcultarPanel();
  FVentana->CerrandoWeb = true;
  FVentana = std::move(nueva);
  FVentana->Mostrar(FGeometria, FVentanaJuego);
}

void TPaginasWeb::Mensaje(const std::vector<std::string>& c) {
  if (AlMensaje) AlMensaje(c);
  if (!FVentana || c.empty()) return;
  const std::string& tipo = c[0];
  const std::string dato = c.size() > 1 ? c[1] : "";
  if (tipo == "listo") {
    FIdVentana = std::strtoul(dato.c_str(), nullptr, 10);
    if (!FIdVentana) FIdVentana = 1;
  } else if (tipo == "navegando") {
    FVentana->AntesDeNavegar();
  } else if (tipo == "completo") {
    FVentana->DocumentoCompleto();
  } else if (tipo == "ventana") {
    NuevaVentana(dato);
  } else if (tipo == "rechazada") {
    FVentana->Avisar(TextoCon(FVentana->Ajustes().TextoRechazada, dato));
  } else if (tipo == "descarga") {
    FVentana->Avisar(TextoCon(FVentana->Ajustes().TextoDescarga, dato));
  } else if (tipo == "boton" || tipo == "esc" || tipo == "cierre") {
    if (FVentana->PulsarBoton()) CerrarVentana(true);
  } else if (tipo == "error" && !FIdVentana) {
    const std::string direccion = FVentana->DireccionWeb;
    CerrarVentana(false);
    AlSistema(direccion);
  }
}

void TPaginasWeb::Tick() {
  if (FEnTick || !FVentana) return;
  FEnTick = true;
  std::vector<std::string> campos;
  for (int i = 0; i < kMensajesPorTick && FVentana && FCanal && FCanal->Recibir(campos); ++i) Mensaje(campos);
  if (FVentana && FCanal) {
    const bool termino = FCanal->Terminado();
    if (termino) {
      while (FVentana && FCanal && FCanal->Recibir(campos)) Mensaje(campos);
    }
    if (FVentana && (termino || (!FIdVentana && DiferenciaTicks(FReloj.Ahora(), FAbierta) >= static_cast<int32_t>(kMsArranque)))) {
      // The browser program is gone, or never showed its window: a page not
      // shown yet goes to the desktop's browser; one that was shown is closed.
      const bool mostrada = FIdVentana != 0;
      const std::string direccion = FVentana->DireccionWeb;
      CerrarVentana(false);
      if (!mostrada) AlSistema(direccion);
    }
  }
  if (FVentana) FVentana->Tick();
  TProcesoNavegador::Recoger(0);
  FEnTick = false;
}
