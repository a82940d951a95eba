// Stage packages of the content pack: the stage descriptions of
// content/fases/*.txt (read by FasesDescripcion.cpp), the art sets that draw
// a stage's road, horizon and objects (FasesTema*.cpp), and the writer of the
// package folders "Mapas/<Folder>/" (Fases.cpp).
#pragma once

#include "tools/contenido/Lienzo.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fases {

// --- the description ---------------------------------------------------------

// One stage track: a music of the pack ("PRADO1") copied into the package.
struct TPista {
  std::string nombre;
  int volumen = 80;
};

// The art set of a stage and its options.
struct TTemaFase {
  std::string nombre = "pradera";  // pradera, escarcha, laguna, abismo
  std::string hora = "dia";        // dia, tarde, alba, noche
  int semilla = 1;                 // shapes and positions of hills, clouds, pebbles
  std::string nubes = "alfa";      // alfa (keyed, blended) or suma (added, drawn on black)
};

// An object of the layout as described: the picture is a name of the art set
// ("arbol"); what is not given takes the picture's defaults.
struct TObjetoDescrito {
  int linea = 0;      // of the description, for messages
  std::string lugar;  // file and line (and the section placed), for messages
  std::string pieza;
  int bloque = 0;
  int x = 0;
  std::optional<int> y, pie;  // top edge, or bottom edge (default: the picture's)
  int columnas = 1, filas = 1;
  std::optional<int> tipo, anim, plano, alfa, modo;
  // Placed by a mirrored section: x is measured from the right edge of the
  // road (720) to the object's right edge.
  bool espejo = false;
};

// One line of eventos.pme: every field, written as the file wants them.
struct TEvento {
  int inicio = 0;
  int tipo = 0;
  int x = 0, y = 0;
  int numero = 0;
  int velocidad = 0;
  int disparo = 0;
  int id = 0;
  int fin = 0;
  int retardo = 0;
  int dispersionX = 0, dispersionY = 0;
  std::string variante = "A";
  std::string clase = "N";
  int salida = 7;
  int p0 = 0;
  std::optional<int> p1, p2;  // missing: the game-wide default of the enemy
  int cantidad = 1;
};

struct TDescripcion {
  std::string carpeta;        // folder name: the description's file name
  std::string origen;         // "content/fases/<Folder>.txt", for messages
  std::string nombre, autor, observaciones;  // UTF-8
  int nivel = 1, tipoMapa = 0, tiempo = 300, largo = 120, version = 1;
  int fecha = 0;              // days since 30 Dec 1899
  TTemaFase tema;
  std::vector<TPista> pistas;
  std::vector<TObjetoDescrito> objetos;
  std::vector<TEvento> eventos;  // zones and enemy events, in file order
  // Stage overrides of the enemy definitions (Enemigos.ini): section, key, value.
  struct TAjuste {
    std::string seccion, clave;
    int valor = 0;
  };
  std::vector<TAjuste> ajustes;
};

// A file of sections shared by every stage (content/fases/tramos/*.txt).
struct TFicheroTramos {
  std::string origen;  // for messages
  std::string texto;
};

// Reads a description; the shared sections may be placed in it. Errors throw
// std::runtime_error naming `origen`, the line and what is wrong.
TDescripcion LeerDescripcion(const std::string& texto, const std::string& carpeta, const std::string& origen,
                             const std::vector<TFicheroTramos>& comunes = {});

// Zone kinds of eventos.pme.
enum TipoZona : int {
  ZonaMusica = 1,
  ZonaCurvaDerecha = 2,
  ZonaCurvaIzquierda = 3,
  ZonaPrecioNormal = 4,
  ZonaPrecioDoble = 5,
  ZonaRegalo = 6,
  ZonaLaberinto = 7,
  ZonaAtajo = 8,
};

// --- the art sets --------------------------------------------------------------

// A picture of the package with its frame layout (frames laid left to right,
// then top to bottom).
struct TImagenFase {
  lienzo::Superficie imagen;  // RGB24
  int framesH = 1, framesV = 1;
  bool transparente = true;   // keyed by the pixel at (0, frame height - 1)
};

// An object picture of an art set with the defaults of its layout fields.
struct TPieza {
  TImagenFase imagen;
  int tipo = 1;
  int anim = 0;     // VelocidadAnim (frames per ms x 8192)
  int alfa = 255;
  int modo = 0;     // ModoDibujo: 0 blended, 1 added, 2 subtracted
  int pie = 430;    // default bottom edge at the camera
};

enum class GrupoFondo { Recto, Derecha, Izquierda, Horizonte };

// A background entry of Config.ini with its picture.
struct TFondo {
  std::string fichero;  // in "Fondos"
  GrupoFondo grupo = GrupoFondo::Recto;
  TImagenFase imagen;
  int animSpeed = 0;    // per drawn frame, / 8192
  int speedH = 0;
  int alfa = 255;
  int tipoDraw = 0;
  int x = 0, y = 0;
};

class TTema {
public:
  virtual ~TTema() = default;
  // Every background: the straight road group, the right-curve group, the
  // left-curve group and the horizon layers, in that order.
  virtual std::vector<TFondo> Fondos() = 0;
  // The object picture `nombre`; throws std::runtime_error for a name the art
  // set does not have.
  virtual TPieza Pieza(const std::string& nombre) = 0;
  // The names Pieza knows.
  virtual std::vector<std::string> Piezas() const = 0;
};

// The art set of a description; throws for a theme that is not made yet.
std::unique_ptr<TTema> CrearTema(const TTemaFase& tema);

// --- contact sheet --------------------------------------------------------------

// A picture of a written stage package, keyed pixels see-through (ARGB).
struct TImagenHoja {
  std::string titulo;  // "Mapas/PraderaVerde/Graficos/arbol.png  4 x 74x162"
  lienzo::Superficie imagen;
  int anchoCuadro = 0, altoCuadro = 0;
};
// Every distinct picture of the stage packages in <carpetaJuego>/Mapas
// (object pictures, backgrounds and previews; a picture that several stages
// share comes once), for the contact sheet.
std::vector<TImagenHoja> ImagenesDeFases(const std::filesystem::path& carpetaJuego);

// --- road geometry (720 x 480 design) --------------------------------------------
namespace geometria {
inline constexpr double Horizonte = 165;  // y of the vanishing point
inline constexpr double Pie = 430;        // foot line at the camera
inline constexpr double Centro = 360;     // x of the vanishing point
inline constexpr double MedioAncho = 320; // half the road at the camera: x 40 .. 680
inline constexpr double Lejos = 16384;    // far limit, depth units
// Perspective factor k of a relative depth r (0 at the camera, 1 at the far
// limit), as the game projects sprites, and its inverse.
double K(double r);
double R(double k);
}  // namespace geometria

}  // namespace fases
