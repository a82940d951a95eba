// The on-screen display and the screens around the game: the players' panel,
// the progress line, the speed bar, the medals, the chat panel, the update
// wait picture, the closing credits, and the art of the title skin
// "Skins/Default.ini" (written under "Skins/Default/").
//
// This header is shared by the family's own files: the drawing helpers of the
// house style and the geometry the pictures must match.
#pragma once

#include "tools/contenido/Jugadores.h"
#include "tools/contenido/Lienzo.h"
#include "tools/contenido/Paquete.h"

#include <cairo.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace osd {

using lienzo::Color;

// --- what the game draws over these pictures ------------------------------------
// The players' panel "OSDMarcador" is stretched into 640 x 63 at (offset - 1, 0):
// picture column p is screen column offset - 1 + p.
inline constexpr int AnchoMarcador = 640, AltoMarcador = 63;
// Player i (1..8) owns the screen columns offset + 80 (i - 1) ... + 80 i - 1;
// its text rows start at y 2, 10 and 18 (8-pixel letters), the speed bar
// segments lie 4 pixels apart from the column's left edge + 1 at y 18.
inline constexpr int FilaNombre = 2, FilaDatos = 10, FilaBarra = 18, AltoLetra = 8;
// The time box: "TIME" at (595, 34), three big digits at (589, 43); the item
// icons run from x 1 to 595 at y 29 (32 x 32 each).
inline constexpr int TiempoX = 596;
// The progress line "OSDLineaMapa" (22 x 400 at y 70): the players' marks
// (25 x 25) go from its top (finish) to y 375 (start).
inline constexpr int AnchoLinea = 22, AltoLinea = 400, RecorridoLinea = 375;

// --- helpers of the house style ---------------------------------------------------
void Redondeado(cairo_t* cr, double x, double y, double w, double h, double r);
void Elipse(cairo_t* cr, double cx, double cy, double rx, double ry, double giro = 0.0);
// A vertical linear gradient from `a` at y0 to `b` at y1, set as the source.
void Degradado(cairo_t* cr, double y0, double y1, Color a, Color b);
// Fills the current path and rings it with a darker shade of the fill.
void Rellenar(cairo_t* cr, Color c, double grosor = 2.0, double oscuro = 0.5);
// A four-pointed twinkle of outer radius r.
void Destello(cairo_t* cr, double cx, double cy, double r, Color c);
// A title word as a path: bold DejaVu at `tamano` (shrunk to `anchoMax`),
// centred on x when `centrar`, baseline y. Returns the width.
double TextoTitulo(cairo_t* cr, const std::string& texto, double tamano, double anchoMax, double x, double y,
                   bool centrar);
// A title word drawn: drop shadow, thick dark outline, warm gradient, shine.
void PalabraTitulo(cairo_t* cr, const std::string& texto, double tamano, double anchoMax, double x, double y,
                   bool centrar, double borde = 8.0);

// A keyed frame: drawn with alpha by `dibujar`, thresholded onto the key
// colour, the bottom-left pixel keyed.
lienzo::Superficie CuadroConClave(int ancho, int alto, const std::function<void(cairo_t*)>& dibujar);
// An opaque frame drawn by `dibujar` over `fondo`.
lienzo::Superficie CuadroOpaco(int ancho, int alto, Color fondo, const std::function<void(cairo_t*)>& dibujar);

// --- the pictures -----------------------------------------------------------------
void AgregarMarcador(TPaquete& paquete);     // "OSDMarcador", "OSDLineaMapa", "OSDVelocidad", "OSDMarcoChat"
void AgregarMedallas(TPaquete& paquete);     // "OSDMedalla", "OSDMedallaOnline", the stage-clear board "OSDFinFase"
void AgregarEspera(TPaquete& paquete);       // "DefSkinBrumo"
void AgregarCreditos(TPaquete& paquete);     // "CreditosP00".."CreditosP21", "CreditosFondo", "CreditosReflejo"
void AgregarTinta(TPaquete& paquete);        // "OSDTinta", "OSDTintaGota"
void EscribirArteTitulo(TPaquete& paquete);  // the files "Skins/Default/*.png" of the title skin
void EscribirArteFinales(TPaquete& paquete);  // "Skins/Final1/*.png" and "Skins/Final2/*.png" of the endings

// The frelkin running towards the viewer: step j of an 8-step cycle, in the
// front view of the player pictures.
jugadores::TPoseFigura PoseCarreraDeFrente(int j);

// The medal disc (for the credits as well): centred at (cx, cy), radius r,
// squeezed across by `giro` (1 = facing, 0 = edge on).
void DibujarMedalla(cairo_t* cr, double cx, double cy, double r, double giro = 1.0);

// For the contact sheet: every picture the title and ending skins of a program folder
// loads by path, keyed pixels see-through, with its frame size.
struct TImagenTitulo {
  std::string titulo;
  lienzo::Superficie imagen;  // ARGB
  int anchoCuadro = 0, altoCuadro = 0;
};
std::vector<TImagenTitulo> ImagenesDelTitulo(const std::filesystem::path& carpetaJuego);

}  // namespace osd
