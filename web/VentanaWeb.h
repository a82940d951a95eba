// TF_Web: a page of the game's web site in a small borderless window over the
// game, with a close button, a loading strip and a red panel. The window is
// not modal: the game keeps running under it. This is the window's own
// logic; the browser program draws it (web/CanalNavegador.h) and the game
// reaches it through TPaginasWeb (web/PaginasWebJuego.h).
//
// The window can be locked: its close button stays disabled, and the red
// panel covers part of the page, until a second page has loaded in it or 20
// seconds of the game's clock have passed since it was created.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Reloj.h"
#include "web/CanalNavegador.h"

// What the game tells every window it opens.
struct TAjustesWeb {
  bool Panoramico = false;     // the wide display is in effect
  int MargenX = 0;             // its margin on each side of the 640 picture
  double EscalaX = 1.0;        // its horizontal scale (720 / 640)
  bool Transparente = false;   // the window-transparency option
  std::string TextoBoton = "salir";  // the close button's caption (Windows-1252)
  int AnchoPantalla = 640;     // the screen's width: how far the page scrolls
  // The loading strip and the red panel's picture (file-system paths).
  std::string RutaAnimacion, RutaPanel;
  // One line each (Windows-1252; "%d" is the address): the page was opened
  // in the desktop's browser, an address and a download refused.
  std::string TextoSistema, TextoRechazada, TextoDescarga;
};

// Where the game's picture is on the screen.
struct TColocacionWeb {
  unsigned long Ventana = 0;   // the game's X11 window
  int X = 0, Y = 0, Ancho = 640, Alto = 480;  // the picture, in screen pixels
  int AnchoImagen = 640;       // the picture's own width (640 or 720)
};

// The window's place and size: centred over the game's picture and as much
// larger than its own size as the picture is shown larger than its own.
struct TGeometriaWeb {
  int X = 0, Y = 0;
  int Ancho = 626, Alto = 460;   // in the window's own units
  double Escala = 1.0;           // screen pixels per unit
  int AnchoNavegador = 618;      // the page's width (its height is 424)
  int XPanel = 415;              // the red panel's left edge
};
TGeometriaWeb CalcularGeometria(const TColocacionWeb& colocacion, const TAjustesWeb& ajustes);

class TF_Web {
public:
  static constexpr uint32_t kMsBloqueo = 20000;

  // Created: its timer starts now.
  TF_Web(ICanalNavegador& canal, IReloj& reloj, TAjustesWeb ajustes);

  std::string DireccionWeb;
  std::string DatosFormulario;   // posted with the first navigation
  bool PrimerDocumento = true;
  bool CerrandoWeb = false;
  bool PendienteNavegar = true;

  // Before Mostrar: the close button disabled (locked), the panel kept hidden.
  void DesactivarBoton() { FBotonActivo = false; }
  void OcultarPanel() { FSinPanel = true; }
  // Puts the window on the screen and opens its page when one is pending.
  void Mostrar(const TGeometriaWeb& geometria, unsigned long ventanaJuego);

  // What the page does.
  void AntesDeNavegar();
  void DocumentoCompleto();
  // The timer: 20 seconds after creation the close button works.
  void Tick();
  // The close button (clicked, or Esc): true when it works, and the window
  // is then closing.
  bool PulsarBoton();
  // One line for the player in the window itself (UTF-8).
  void Avisar(const std::string& textoUtf8);

  bool BotonActivo() const { return FBotonActivo; }
  bool PanelVisible() const { return FPanelVisible; }
  bool Animando() const { return FAnimando; }
  const TAjustesWeb& Ajustes() const { return FAjustes; }

private:
  void EnviarBoton();
  void EnviarPanel();
  void Animar(bool activa);
  void Desbloquear();

  ICanalNavegador& FCanal;
  IReloj& FReloj;
  TAjustesWeb FAjustes;
  uint32_t FCreado;
  bool FTemporizador = true;
  bool FBotonActivo = true;
  bool FPanelVisible = false;
  bool FSinPanel = false;
  bool FAnimando = false;
  bool FMostrada = false;
  int FXPanel = 415;
};
