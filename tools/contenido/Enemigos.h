// The enemy family of the content generator: the enemy image list
// "Enemigos/enemigos.dxg" (the 23 enemy kinds, the three bosses with their
// cores and companion, the lasers and the enemy shadow) and the game-wide
// definitions "Enemigos/Enemigos.ini".
//
// This header is shared by the family's own files: the list being built, the
// frame layouts the definitions repeat, and the drawing helpers of the house
// style (flat fills ringed by a darker shade of themselves, one highlight,
// light from the top left).
#pragma once

#include "platform/Dxg.h"
#include "tools/contenido/Lienzo.h"

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace enemigos {

using lienzo::Color;

inline constexpr char Variantes[4] = {'A', 'B', 'C', 'D'};

// Frame layout of an enemy picture: `columnas` frames to a row, `filas` rows.
// Kinds whose frames come in groups (colours, states) have one group per row.
struct TDisposicion {
  int ancho = 0, alto = 0;
  int columnas = 1, filas = 1;
  int Cuadros() const { return columnas * filas; }
};

// Layout of enemy kind 1..23 (every variant shares it, though a variant may
// be drawn on a larger canvas, as the big fish is).
TDisposicion DisposicionEnemigo(int tipo);
// Layout of boss 1..3.
TDisposicion DisposicionJefe(int jefe);
// A boss core picture: intact, three growing cracks, broken.
inline constexpr int CuadrosNucleo = 5;
inline constexpr int AnchoNucleo = 80, AltoNucleo = 50;

// Draws frame `i` (0-based, row by row) into a transparent ARGB frame.
using TDibujoCuadro = std::function<void(cairo_t* cr, int i)>;

// The enemy image list being built.
class TListaEnemigos {
public:
  // A keyed picture: every frame is drawn with alpha, thresholded to the key
  // colour, and keeps the key at its bottom-left pixel.
  void Agregar(const std::string& nombre, const TDisposicion& d, const TDibujoCuadro& dibujar);
  // An opaque picture drawn on black (for additive or subtractive drawing).
  void AgregarOpaco(const std::string& nombre, int ancho, int alto, const std::function<void(cairo_t* cr)>& dibujar);
  const std::vector<TEntradaDxg>& Entradas() const { return FEntradas; }

private:
  void Anadir(TEntradaDxg e);
  std::vector<TEntradaDxg> FEntradas;
};

// Pictures "Enemy01A" ... "Enemy23D".
void DibujarCriaturas(TListaEnemigos& lista);
// Pictures "Boss_01A" ... with the stomper's shock wave "Bos2_02A", the cores
// "BosCo01A1" ..., "Laser1" ... "Laser3" and "SombraEnemigo".
void DibujarJefes(TListaEnemigos& lista);

// --- drawing helpers ---------------------------------------------------------------
// Paths.
void Elipse(cairo_t* cr, double cx, double cy, double rx, double ry, double giro = 0.0);
void Redondeado(cairo_t* cr, double x, double y, double w, double h, double r);
void Estrella(cairo_t* cr, double cx, double cy, double rExterior, double rInterior, int puntas, double giro = 0.0);
void Poligono(cairo_t* cr, const std::vector<std::pair<double, double>>& puntos);
// Fills the current path and rings it with a darker shade of the fill.
void Rellenar(cairo_t* cr, Color c, double grosor = 2.0, double oscuro = 0.5);
// Fills the current path only.
void Plano(cairo_t* cr, Color c, double alfa = 1.0);
// Strokes the current path with round ends.
void Trazar(cairo_t* cr, Color c, double grosor);
// A thick rounded stroke ringed by its outline (legs, arms, tentacles).
void Miembro(cairo_t* cr, double x0, double y0, double x1, double y1, double ancho, Color c, double grosor = 2.0);
// A curved limb through a control point.
void MiembroCurvo(cairo_t* cr, double x0, double y0, double cx, double cy, double x1, double y1, double ancho, Color c,
                  double grosor = 2.0);
// A round eye: white ball, dark pupil looking (mx, my) in -1..1, a glint.
void Ojo(cairo_t* cr, double cx, double cy, double r, double mx = 0.0, double my = 0.0);
// A cross-eyed "out" eye for defeated creatures.
void OjoCruz(cairo_t* cr, double cx, double cy, double r, Color c);
// An angry brow over an eye; lado -1 for the left eye, +1 for the right one.
void Ceja(cairo_t* cr, double cx, double cy, double r, int lado, Color c);
// A crack: a jagged dark line through the points.
void Grieta(cairo_t* cr, const std::vector<std::pair<double, double>>& puntos, Color c, double grosor = 2.0);
// A four-pointed twinkle.
void Destello(cairo_t* cr, double cx, double cy, double r, Color c);
// Bold text centred on x with its baseline at y, ringed by `borde`.
void Texto(cairo_t* cr, const std::string& texto, double x, double y, double tamano, Color relleno, Color borde);
// A small pseudo-random sequence for scattered details (the same on every run).
class TAzar {
public:
  explicit TAzar(uint32_t semilla) : FEstado(semilla * 2654435761u + 1u) {}
  double Siguiente();  // 0 .. 1
  double Entre(double a, double b) { return a + (b - a) * Siguiente(); }

private:
  uint32_t FEstado;
};

}  // namespace enemigos
