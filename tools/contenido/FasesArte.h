// Drawing helpers of the stage art sets: a seeded random source, shaded
// vector fills in the pack's style, frames turned into package pictures, and
// the road painter that every art set uses for its straight and curve groups.
#pragma once

#include "tools/contenido/Fases.h"

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace fases::arte {

using lienzo::Color;

// A small deterministic random source (splitmix64): the same seed gives the
// same art on every machine.
class TAzar {
public:
  explicit TAzar(uint64_t semilla) : FEstado(semilla * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
  uint64_t Siguiente();
  double Uniforme();  // 0 <= v < 1
  double Entre(double a, double b) { return a + (b - a) * Uniforme(); }
  int Entero(int n) { return static_cast<int>(Uniforme() * n); }  // 0 .. n-1

private:
  uint64_t FEstado;
};

// Fills the current path in `c` with a highlight tone along its top-left edge
// and a shadow tone along its bottom-right edge (light from the top left),
// then outlines it `borde` pixels wide in a darker shade of `c`. The path is
// consumed.
void Sombreado(cairo_t* cr, Color c, double desplazamiento = 3.0, double borde = 2.0);
// A flat fill with the darker outline.
void Plano(cairo_t* cr, Color c, double borde = 2.0);
// An ellipse path.
void Elipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// A vertical linear gradient from `a` at y0 to `b` at y1, set as the source.
void Degradado(cairo_t* cr, double y0, double y1, Color a, Color b);
// Keeps the last row of a keyed layer clear: it carries the key colour.
void LimpiarUltimaFila(cairo_t* cr, int w, int h);

// A frame `w` x `h` drawn by `dibujo`: see-through (ARGB), or on black (RGB24).
lienzo::Superficie Cuadro(int w, int h, const std::function<void(cairo_t*)>& dibujo);
lienzo::Superficie CuadroNegro(int w, int h, const std::function<void(cairo_t*)>& dibujo);

// A ridge line that wraps at `ancho` (whole-numbered sine waves only), for
// seamless horizon layers.
struct TCresta {
  struct Onda {
    int n;
    double a, fase;
  };
  double base = 0;
  bool picos = false;  // sharpened into peaks (mountains)
  std::vector<Onda> ondas;
  double Y(double x, double ancho) const;
};
// A ridge around `base` from (number of waves, amplitude) pairs, each
// amplitude and phase varied by `azar`.
TCresta Cresta(TAzar& azar, double base, std::initializer_list<std::pair<int, double>> ondas, bool picos = false);
// The path of the area between the ridge and `abajo`.
void CaminoCresta(cairo_t* cr, const TCresta& c, double ancho, double abajo);

// Frames drawn with alpha (ARGB) -> a keyed package picture: thresholded at
// 50 % coverage, laid `columnas` to a row. Throws when the pixel at
// (0, frame height - 1) is not the key colour.
TImagenFase Recortada(const std::vector<lienzo::Superficie>& cuadros, int columnas, const std::string& nombre);
// Frames drawn opaque (RGB24: additive and subtractive pictures on black,
// backgrounds) -> a package picture without key.
TImagenFase Opaca(const std::vector<lienzo::Superficie>& cuadros, int columnas);

// An ARGB copy of a package picture with its key pixels see-through (for
// previews and contact sheets).
lienzo::Superficie SinClave(cairo_surface_t* rgb, bool transparente);

// --- the road --------------------------------------------------------------------

// How a road looks: colours of the ground beside it, of the road itself, of
// its rims and of its middle strip. Each comes in two tones that alternate
// along the road in bands of half a period, so that the pictures of a group,
// shifted by a share of the period, show motion.
struct TEstiloCamino {
  Color suelo[2];            // ground: light, dark
  Color via[2];              // road surface
  Color orilla[2];           // rim strips at both edges
  Color centro[2];           // middle strip (dashes)
  Color borde;               // outline of the road edges
  Color bruma;               // haze colour at the horizon
  double anchoOrilla = 0.05;  // rim strip width, share of the half width
  double anchoCentro = 0.0;   // middle strip half width, share of the half width (0: none)
  double largoCentro = 0.5;   // share of a period covered by a middle dash
  double bruma0 = 0.55, bruma1 = 1.0;  // haze grows from k = bruma0 to full at bruma1
  double brumaMaxima = 0.6;
  double periodo = 4096;      // depth units; a group of N pictures cycles every 4096
};

// A small thing painted on the ground, repeated every period: lateral u
// (-1 left edge, +1 right edge of the road) and depth d within the period.
struct TDetalle {
  double u = 0, d = 0;
  int clase = 0;     // what the art set draws
  double tam = 1.0;  // size factor
  int variante = 0;
};

// Draws a detail at screen (x, y) (its foot point) scaled by `escala`
// (1 at the camera, 0.1 at the far limit).
using TPintorDetalle = std::function<void(cairo_t* cr, const TDetalle& d, double x, double y, double escala)>;

// One road picture, 720 x 315, to be drawn at y 165 (the horizon line): the
// road of the 720 design converging to (360, 165), its far part bent by
// `curva` pixels at the horizon (positive to the right). Picture `fase` of a
// group of `fases` shows the road moved on by fase x 4096 / fases depth units.
lienzo::Superficie PintarCamino(const TEstiloCamino& estilo, double curva, int fase, int fases,
                                const std::vector<TDetalle>& detalles, const TPintorDetalle& pintor);

// The three road groups (straight, right curve, left curve) of four pictures
// each, in the order the stage backgrounds list them.
std::vector<TFondo> FondosCamino(const TEstiloCamino& estilo, const std::vector<TDetalle>& detalles,
                                 const TPintorDetalle& pintor);

// The screen point of a ground point (lateral u, relative depth r) of a road
// bent by `curva`, and the sprite scale there.
struct TPuntoSuelo {
  double x, y, escala;
};
TPuntoSuelo EnSuelo(double u, double r, double curva);

}  // namespace fases::arte
