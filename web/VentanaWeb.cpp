/*
 * Implements the web window's lock and the messages it sends to the browser program.
 * CalcularGeometria sizes the window and centres it over the game's picture. TF_Web turns page
 * events and timer ticks into state changes and sends them through the channel. Nothing is sent
 * until Mostrar has run; changes made before that are only recorded, and Mostrar sends the current
 * state. The lock ends through Desbloquear when a second page completes or kMsBloqueo has passed
 * in Tick, whichever comes first.
 */
#include "web/VentanaWeb.h"

#include <cmath>
#include <cstdio>

#include "platform/Texto.h"

namespace {

constexpr int kAnchoVentana = 626, kAnchoVentanaPanoramica = 706, kAltoVentana = 460;
constexpr int kAnchoNavegador = 618;
constexpr int kXPanel = 415;

std::string Numero(double v) {
  char b[32];
  // Formats the scale with four decimals, so 1.5 is sent as "1.5000".
  std::snprintf(b, sizeof b, "%.4f", v);
  return b;
}

}  // namespace

TGeometriaWeb CalcularGeometria(const TColocacionWeb& c, const TAjustesWeb& a) {
  TGeometriaWeb g;
  g.Ancho = a.Panoramico ? kAnchoVentanaPanoramica : kAnchoVentana;
  g.Alto = kAltoVentana;
  g.AnchoNavegador = static_cast<int>(std::lround(kAnchoNavegador * a.EscalaX));
  g.XPanel = kXPanel + 2 * a.MargenX;
  // Example: a 720-wide picture shown 1440 pixels wide gives Escala 2.0; a zero width falls back
  // to 1.0.
  g.Escala = c.AnchoImagen > 0 && c.Ancho > 0 ? static_cast<double>(c.Ancho) / c.AnchoImagen : 1.0;
  const int ancho = static_cast<int>(std::lround(g.Ancho * g.Escala));
  const int alto = static_cast<int>(std::lround(g.Alto * g.Escala));
  // Example: Ancho 626 at scale 2 is 1252 pixels; a picture at X 100 that is 1440 wide puts the
  // window at 100 + 94 = 194.
  g.X = c.X + (c.Ancho - ancho) / 2;
  g.Y = c.Y + (c.Alto - alto) / 2;
  return g;
}

TF_Web::TF_Web(ICanalNavegador& canal, IReloj& reloj, TAjustesWeb ajustes)
    : FCanal(canal), FReloj(reloj), FAjustes(std::move(ajustes)), FCreado(reloj.Ahora()) {}

void TF_Web::EnviarBoton() {
  if (FMostrada) FCanal.Enviar({"boton", texto::Cp1252AUtf8(FAjustes.TextoBoton), FBotonActivo ? "1" : "0"});
}

void TF_Web::EnviarPanel() {
  if (FMostrada) FCanal.Enviar({"panel", FPanelVisible ? "1" : "0", std::to_string(FXPanel)});
}

void TF_Web::Animar(bool activa) {
  FAnimando = activa;
  if (FMostrada) FCanal.Enviar({"animar", activa ? "1" : "0"});
}

void TF_Web::Mostrar(const TGeometriaWeb& g, unsigned long ventanaJuego) {
  FXPanel = g.XPanel;
  // The panel covers the page exactly while the close button is locked.
  FPanelVisible = !FBotonActivo && !FSinPanel;
  FMostrada = true;
  FCanal.Enviar({"ventana", std::to_string(g.X), std::to_string(g.Y), std::to_string(g.Ancho), std::to_string(g.Alto),
                 Numero(g.Escala), std::to_string(ventanaJuego), FAjustes.Transparente ? "85" : "100",
                 std::to_string(g.AnchoNavegador)});
  FCanal.Enviar({"imagenes", FAjustes.RutaAnimacion, FAjustes.RutaPanel});
  EnviarBoton();
  EnviarPanel();
  FCanal.Enviar({"mostrar"});
  Animar(true);
  // The page is opened only once, and form data is posted only with that first navigation.
  if (PendienteNavegar) {
    if (DatosFormulario.empty()) FCanal.Enviar({"navegar", DireccionWeb});
    else FCanal.Enviar({"enviar", DireccionWeb, DatosFormulario});
    DatosFormulario.clear();
    PendienteNavegar = false;
  }
}

void TF_Web::Desbloquear() {
  // Only a real change is sent, so a later call from Tick or DocumentoCompleto sends nothing.
  const bool cambio = !FBotonActivo || FPanelVisible;
  FBotonActivo = true;
  FPanelVisible = false;
  if (cambio) {
    EnviarBoton();
    EnviarPanel();
  }
}

void TF_Web::AntesDeNavegar() {
  Animar(true);
  if (!PrimerDocumento && FPanelVisible) {
    FPanelVisible = false;
    EnviarPanel();
  }
}

void TF_Web::DocumentoCompleto() {
  // The panel covers the page's right side; the page is shown scrolled that
  // way while it does.
  if (FPanelVisible) FCanal.Enviar({"desplazar", std::to_string(FAjustes.AnchoPantalla)});
  // A second page has loaded: the lock ends.
  if (!PrimerDocumento) Desbloquear();
  PrimerDocumento = false;
  Animar(false);
}

void TF_Web::Tick() {
  // FTemporizador makes this unlock happen once.
  if (FTemporizador && static_cast<uint32_t>(FReloj.Ahora() - FCreado) >= kMsBloqueo) {
    FTemporizador = false;
    Desbloquear();
  }
}

bool TF_Web::PulsarBoton() {
  // A second press while the window is already closing returns false.
  if (!FBotonActivo || CerrandoWeb) return false;
  CerrandoWeb = true;
  return true;
}

void TF_Web::Avisar(const std::string& textoUtf8) {
  if (FMostrada) FCanal.Enviar({"aviso", textoUtf8});
}
