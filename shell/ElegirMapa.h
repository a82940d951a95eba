// The stage selection window: eight previews a page (two rows of four) with
// the stage names and their marks (the stage being played, the selected one,
// completed stages, stages not allowed at this level), the details of the
// selected stage and four buttons. The main loop keeps ticking while it is
// open and drives it from the keyboard and the controller (ConducirDesdeEntrada).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/Aplicacion.h"
#include "platform/Controles.h"
#include "platform/Entrada.h"
#include "shell/Mensaje.h"

class TF_Principal;
struct TVRXInfoMapa;

// Results of the window.
namespace rElegir {
constexpr int Continuar = 1;   // "continuar", the minimise button, Esc
constexpr int Salir = 2;       // "salir"
constexpr int CargarMapa = 4;  // "cargar mapa" on a stage that may be played
}  // namespace rElegir

// ---- Index arithmetic of the window (entries = stages in the catalogue)

// Brings an index one turn back into 0..entries-1 (a subtraction or an
// addition of `entradas`, once).
int NormalizarIndice(int indice, int entradas);
// The page buttons. "Next" from the last page goes back to entry 0; from an
// earlier page that has no full page after it, to the last entry.
int IndicePaginaAnterior(int indice, int entradas);
int IndicePaginaSiguiente(int indice, int entradas, int primeroPagina);
// One newly pressed direction of the keyboard or the controller (isLeft,
// isRight, isUp, isDown). Left from the first column goes five back (the last
// column of the row above, or the last entry from 0); right from the last
// column five on (0 past the end); up and down swap the rows of a page. The
// result may lie outside the catalogue: showing the page brings it back.
int IndiceNavegado(int indice, int entradas, TEstadoEntrada direccion);

// A label whose text scrolls from right to left when it is wider than the
// label (62.5 pixels a second, moved by the main loop).
class TEtiquetaMarquesina : public TLabel {
public:
  using TLabel::TLabel;
  double Posicion = 0;  // left edge of the text, relative to the label
  int AnchoTexto();
  bool Desplaza() { return AnchoTexto() > Width; }
  void SetCaption(std::string c) override;
  void Avanzar(int paso);
  void Dibujar(TDXDraw& s, int ox, int oy) override;
};

class TF_ElegirMapa : public TForma {
public:
  explicit TF_ElegirMapa(TF_Principal& principal);
  ~TF_ElegirMapa() override;

  TShape* Shape1;
  TLabel* l_titulo;
  std::array<TShape*, 9> sh_Mapa{};            // 1..8
  std::array<TImage*, 9> i_Mapa{};
  std::array<TImage*, 9> i_Mascara{};
  std::array<TImage*, 9> i_Pass{};
  std::array<TEtiquetaMarquesina*, 9> l_Mapa{};  // 1..8 the names, 0 the observations (l_Mapa00)
  TImgBtn* sb_Anterior;
  TImgBtn* sb_Siguiente;
  TLabel* l_LNombre;
  TLabel* l_LAutor;
  TLabel* l_LNivel;
  TLabel* l_LVersion;
  TLabel* l_LFecha;
  TLabel* l_LObservaciones;
  TLabel* l_Nombre;
  TLabel* l_Autor;
  TLabel* l_Nivel;
  TLabel* l_Version;
  TLabel* l_Fecha;
  std::array<TShape*, 4> s_Botones{};
  TSpeedButton* sb_CambiarMapa;
  TSpeedButton* sb_Continuar;
  TSpeedButton* sb_Opciones;
  TSpeedButton* sb_Salir;
  TImgBtn* sb_Minimizar;
  TArrastre Arrastre;

  int PrimeroPagina = 0;
  int IndiceSeleccion = 0;          // set by the creator before showing
  TVRXInfoMapa* MapaSeleccionado = nullptr;
  // The nine scrolling lines: 0 the observations, 1..8 the slot names.
  std::array<std::string, 9> TextosMarquesina{};
  int AnchoMarquesina = 0;

  void MostrarPagina();
  void CargarTextos();
  // The selected catalogue index when it still names a catalogue entry, else -1.
  int IndiceSeleccionado() const;

  void sb_AnteriorClick();
  void sb_SiguienteClick();
  void ElegirHueco(int hueco);       // a click on a slot's preview, overlay or name
  void sb_CambiarMapaClick();
  void sb_ContinuarClick();
  void sb_SalirClick();
  void sb_MinimizarClick();
  void sb_OpcionesClick();

  // One tick of the main loop while the window is shown: newly pressed
  // directions move the selection, buttons 1, 2 and 3 press "cargar mapa",
  // "continuar" and "salir"; then the long texts scroll by `paso` / 16 pixels.
  // Input is read only while the window is the one that takes it.
  void ConducirDesdeEntrada(const TEstados& ahora, const TEstados& antes, int paso);
  void AvanzarMarquesina(int paso);

  void AlMostrar() override;
  void AlCerrar() override;
  bool AlTeclaAbajo(int vk, uint16_t shift) override;
  bool AlTeclaPulsada(char c) override;

private:
  TF_Principal& FPrincipal;
  TAplicacion::TPuntero FPunteroGuardado = TAplicacion::TPuntero::Oculto;
  bool FMostrada = false;
  // A second press on the same preview soon after the first is a double click.
  int FHuecoClic = 0;
  uint32_t FInstanteClic = 0;
  int FTeclaAtendida = 0;
  bool Pulsar(TSpeedButton* b);
  void PrepararHueco(int hueco);
};
