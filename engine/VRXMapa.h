// The stage engine's data: the stage catalogue (installed stages and their
// digests), the loaded stage TVRXMapa with its settings, pictures, enemy
// definitions, objects and events.
//
// A stage is a package under "Mapas\": a folder, or "<name>.zip" holding that
// folder. Paths inside the engine are file-system paths (UTF-8, "/"); names
// found in stage files (Windows-1252, "\" or "/") are resolved inside the
// stage folder without regard to case, and must pass NombreSeguro.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Imagenes.h"
#include "platform/Sprites.h"

class IPartida;
class TIniFile;
class TVRXObjetoMapa;

inline constexpr const char* kTipoJuego = "Frelkin";

// ---------------------------------------------------------------------------
// Safety of names that come from stage files, archives and the web.

// A name that may become one path component: not empty after trimming, not
// "." or "..", no "/", "\", ":", NUL or other control characters, at most 255
// bytes.
bool NombreSeguro(const std::string& nombre);
// A relative name inside a stage folder ("Graficos\arbol.png"): every
// component must pass NombreSeguro.
bool RutaRelativaSegura(const std::string& ruta);

// Limits of archive extraction.
struct TLimitesZip {
  uint64_t BytesTotales = 1ull << 30;   // 1 GiB
  uint64_t Entradas = 100000;
  uint64_t Proporcion = 1000;           // unpacked : packed
};

// Unpacks the stage archive `archivo` (a file-system path of "<name>.zip")
// into `carpetaDestino` ("Mapas/_UNZIP"). Only entries under a top folder
// named like the stage (without regard to case) are extracted; an archive
// with an absolute, drive, "..", "." or empty path component, control
// characters, links or device entries, or over the limits, is refused as a
// whole. Returns the stage name (the archive's name without extension), or
// empty on failure (a partly written folder is removed).
std::string DescomprimirFase(const std::string& archivo, const std::string& carpetaDestino,
                             const TLimitesZip& limites = TLimitesZip());

// Sum of the sizes of the entries directly in a folder (subfolders are not
// entered when `recursivo` is false; else folders not beginning with "." are).
int64_t TamanoCarpeta(const std::string& carpeta, bool recursivo);

// The stage digest of an unpacked stage folder: 32 lowercase hex characters.
std::string CalcularHuellaCarpeta(const std::string& carpeta);

// ---------------------------------------------------------------------------
// Pictures of stage packages

// Converts the BMP picture `fichero` (file-system path) to a PNG beside it,
// named like it with the extension ".PNG", and deletes the BMP. The colour
// that the original format kept as the PNG transparent colour (magenta when
// not `transparente`; else the pixel at x 0, y (height - 2) with `separador`,
// or y (height - 1)) is written as alpha 0 in an ARGB PNG: the loader turns
// alpha below 128 back into the key colour. Returns the new file name
// without folder (Windows-1252), or empty on failure (the BMP is kept) with
// the reason in `error`.
std::string ConvertirBmpAPng(const std::string& fichero, bool separador, bool transparente,
                             std::string* error = nullptr);

// Graficos.ini / Fondos.ini: every section named "<name>.BMP" is moved to
// "<name>.PNG" (the BMP in `carpeta` is converted when present), its values
// copied as integers; the old section is erased in every case. False when the
// ini file could not be written, or a picture could not be converted (its
// name and the reason in `error`).
bool MigrarSeccionesBmp(TIniFile& ini, const std::string& carpeta, std::string* error = nullptr);

// Loads a picture file into `imagen` with its frame layout. Frame size is
// (width / framesH - separador) x (height / framesV - separador), at least
// 1 x 1 (frame counts below 1 count as 1); the gap between frames is
// `separador`. When `transparente`, the key colour is `colorClave`, or, when
// -1, the pixel at x 0, y (frame height - 1); pixels with alpha below 128 take
// the key colour (a colour no opaque pixel uses when that pixel itself is
// see-through). Not transparent: such pixels become black. False (and
// `imagen` unchanged), with the reason, when the picture reader refuses the
// file (stage pictures are PNG or BMP) or it does not decode.
bool CargarImagen(TImagen& imagen, const std::string& fichero, int framesH, int framesV, int separador,
                  bool transparente, int colorClave, std::string* error = nullptr);

// ---------------------------------------------------------------------------
// The catalogue

struct TVRXInfoMapa {
  std::string Carpeta;         // stage name in upper case: the key
  std::string Nombre;
  std::string Autor;
  std::string Version;
  std::string Observaciones;
  std::string Huella;
  bool Pasada = false;
  int16_t Nivel = 0;
  double FechaActualizacion = 0;  // days since 1899-12-30
};

// CompararInfoMapa: by Nivel, then by Nombre in upper case byte by byte.
int CompararInfoMapa(const TVRXInfoMapa& a, const TVRXInfoMapa& b);

// Scans `carpetaMapas` (the program's "Mapas" folder) and rebuilds `lista` and
// `previews` (one 120 x 96 item per stage, named Carpeta). `previewDefecto`
// is the picture used for a stage without its own, or whose own picture
// cannot be read (may be none); each such picture adds one line, in English,
// to `avisos`.
void CargarCatalogo(std::vector<std::unique_ptr<TVRXInfoMapa>>& lista, const std::string& carpetaMapas,
                    const std::string& tipoJuego, TImagen* previewDefecto, TDXImageList& previews,
                    std::vector<std::string>* avisos = nullptr);

// ---------------------------------------------------------------------------
// Enemy definitions

struct TVRXInfoGfxAux {
  bool Enabled = false;
  std::string Gfx;
  int FramesH = 1, FramesV = 1;
  int16_t SeparadorSprite = 0;
  int TransColor = -1;
};
using TVRXGfxAux = std::array<TVRXInfoGfxAux, 5>;  // parts 2..6 at index 0..4

struct TVRXInfoCore {
  bool Core = false;
  int XCore = 0, YCore = 0;
  std::string GfxCore;
  int16_t FramesH = 1, FramesV = 1;
  int16_t SeparadorSprite = 0;
  int TransColor = -1;
};
using TVRXPosCores = std::array<TVRXInfoCore, 6>;  // 1..5 (0 unused)

struct TVRXPosLaser {
  bool Laser = false;
  int XLaser = 0, YLaser = 0;
  int16_t LaserType = 1;
};

struct TVRXInfoEnemy {
  std::string Grafico;
  int FramesH = 1, FramesV = 1;
  int16_t SeparadorSprite = 0;
  int TransColor = -1;
  bool FreeFrames = true;
  double AnimSpeed = 1.0 / 8192;
  bool Animado = true;
  int NHits = 1;
  bool NoColision = false;
  bool Cargado = false;
};

struct TVRXInfoBase {
  std::string Grafico;
  int FramesH = 1, FramesV = 1;
  int16_t SeparadorSprite = 0;
  int TransColor = -1;
  bool FreeFrames = true;
  double AnimSpeed = 1.0 / 8192;
  bool Animado = true;
  TVRXGfxAux Aux;
  int ColisionX1 = 0, ColisionX2 = 640, ColisionY1 = 0, ColisionY2 = 480;
  bool NormalShoot = false;
  int XDisparo = 25, YDisparo = 25;
  int NHits = 1;
  bool NoColision = false;
  bool Cargado = false;
};

struct TVRXInfoBoss {
  int Laser1Width = 162, Laser1Height = 59, Laser1Delay = 500, Laser1Speed = 50, Laser1Power = 10;
  int Laser2Width = 75, Laser2Height = 12, Laser2Delay = 500, Laser2Speed = 35, Laser2Power = 5;
  int Laser3Delay = 500, Laser3Speed = 35, Laser3Power = 5;
  bool NormalShoot = false;
  int NormalShootX = 0, NormalShootY = 0;
  std::string Grafico;
  int FramesH = 1, FramesV = 1;
  int SeparadorSprite = 0;
  int TransColor = -1;
  bool FreeFrames = true;
  double AnimSpeed = 1.0 / 8192;
  bool Animado = true;
  TVRXPosCores Cores;
  std::array<TVRXPosLaser, 11> Lasers;  // 1..10 (0 unused)
  TVRXGfxAux Aux;
  int ColisionX1 = 0, ColisionX2 = 640, ColisionY1 = 0, ColisionY2 = 480;
  int NHits = 1;
  bool NoColision = false;
  bool Cargado = false;
};

// Indexed by kind number from 1 (element 0 holds nothing); four variants A..D.
using TVRXInfoTodosEnemigos = std::vector<std::array<TVRXInfoEnemy, 4>>;
using TVRXInfoTodasBases = std::vector<std::array<TVRXInfoBase, 4>>;
using TVRXInfoTodosMonstruos = std::vector<std::array<TVRXInfoBoss, 4>>;

// ---------------------------------------------------------------------------
// Stage settings

struct TVRXInfoFondo {
  std::string Grafico;
  int FramesH = 1, FramesV = 1;
  int AnimSpeed = 200;
  double PosAnim = 0;
  bool Trasparente = false;
  int SpeedH = 0, SpeedV = 0;
  int16_t Alpha = 255;
  int16_t TipoDraw = 0;
  int16_t Z = -10;
  int X = 0, Y = 0;
};

struct TVRXInfoMusica {
  std::string Fichero;
  int Volumen = 80;
  int Loop = 0;
};

// One line of "eventos.pme".
class TVRXEvento {
public:
  ~TVRXEvento();
  int Inicio = 0;
  int Campo22 = 0;
  int Fin = 0;
  int Campo23 = 480;
  bool EnRango = false;
  int Retardo = 0;
  int Cantidad = 1;
  int Lanzados = 0;
  bool Pendiente = false;
  int16_t Tipo = 0;
  int X = 0, DispersionX = 0, Y = 0, DispersionY = 0;
  int BloqueSalida = 7;
  int16_t Numero = 0;
  std::string Clase = "N";
  std::string Variante = "A";
  int16_t Velocidad = 0, FrecuenciaDisparo = 0, Campo8 = 0;
  bool Campo9 = false;
  int Id = 0, Campo11 = 0;
  int16_t Objetivo = 0;
  std::string NombreImagen;
  int Parametro0 = 0, Parametro1 = 0, Parametro2 = 0;
  int Espera = 0;
  bool Vivo = false;
  TSprite* Sprite = nullptr;  // marked dead when the event is freed
};

// Stage object lists: types 0, 1, 2 and 3 together, 4, 5, 6.
inline constexpr int ListaDeTipo(int tipo) { return tipo <= 1 ? tipo : (tipo <= 3 ? 2 : tipo - 1); }

// ---------------------------------------------------------------------------
// The loaded stage

class TVRXMapa {
public:
  // Loads the stage at `ruta` (file-system path of "Mapas/<name>", no
  // extension) for `tipoJuego`. Never throws; the outcome is Estado.
  // `carpetaEnemigos` is the game-wide "Enemigos" folder.
  TVRXMapa(TSpriteEngine& motor, const std::string& tipoJuego, const std::string& ruta,
           const std::string& carpetaEnemigos);
  ~TVRXMapa();
  TVRXMapa(const TVRXMapa&) = delete;
  TVRXMapa& operator=(const TVRXMapa&) = delete;

  TSpriteEngine& Motor;
  int VersionEditor = 1;
  std::string TipoJuego;
  bool DesdeZip = false;
  std::string Ruta;              // folder read from, ending in "/" (the unpacked copy for an archive)
  std::string RutaOriginal;      // the path given, ending in "/"
  std::string CarpetaEnemigos;   // game-wide "Enemigos" folder
  TDXImageList ImagenesGraficos, ImagenesFondos, ImagenesEnemigos;
  int16_t Estado = 12;
  std::array<std::vector<TVRXObjetoMapa*>, 6> Objetos;
  std::vector<std::unique_ptr<TVRXEvento>> EventosFase, EventosEnemigos;
  std::vector<TVRXInfoFondo> InfoFondos;    // index 1..NumFondos (0 unused)
  std::vector<TVRXInfoMusica> InfoMusicas;  // index 1..NumMusicas (0 unused)
  std::array<double, 6> MultX{}, MultY{};
  std::array<int16_t, 6> MultZ{};
  int UltimoIdEnemigo = 0;
  std::string NombreFase;
  std::string Nombre;
  int16_t Version = 1;
  int16_t Nivel = 1;
  std::array<std::string, 4> GraficoLaser;  // 1..3
  std::array<int, 4> FramesHLaser{1, 1, 1, 1}, FramesVLaser{1, 1, 1, 1};
  std::string URL;
  std::string CRC;
  int16_t Tiempo = 300;
  int16_t TipoMapa = 0;
  int LargoMapa = 600;
  bool Transparencias = true;
  int16_t CanalAlpha = 1;
  TVRXInfoTodosMonstruos InfoJefes;
  TVRXInfoTodosEnemigos InfoEnemigos;
  TVRXInfoTodasBases InfoBases;
  int16_t NumMusicas = 0, NumFondos = 0;
  int16_t NumFondosRecto = 0, NumFondosDerechas = 0, NumFondosIzquierda = 0, NumFondosHorizonte = 0;
  double VelocidadFondo = 1.0;

  // What the loader found wrong or missing, in English, one line each (bad
  // names, missing pictures and files, the status and its reason). Read by the
  // stage tool; the game shows only the status message.
  std::vector<std::string> Avisos;

  // The digest of Ruta.
  std::string CalcularHuella() const;
  // Reads "mapa.pmg" / "eventos.pme"; false with Estado set on failure.
  bool CargarMapa();
  bool CargarEventos();
  // Prepares the pictures of a class ('N', 'B', 'M'), kind and variant once.
  bool CargarGraficosEnemigo(char clase, int numero, char variante);
  // Game-wide default of field 20 / 21 of an event ([section] Parametro1Value).
  int ParametroPorDefecto(char clase, int numero, int cual) const;

  // A file of the stage ("Graficos\arbol.png"): its file-system path, or empty
  // when the name is unsafe or the file is missing.
  std::string Fichero(const std::string& relativa) const;

  // Per-frame rules (depths in depth units; events were multiplied by 1024).
  void DispararEventos(int t, IPartida& partida);
  void ReglaMusica(double profundidadCamara, IPartida& partida);
  // Places the enemy events whose Cantidad is 0 (at stage start).
  void ColocarEventosIniciales(IPartida& partida);

  // The readers the loader runs in turn, each on its own files of Ruta, for
  // a stage already loaded (a fuzz target feeds them one file at a time):
  // Config.ini and Info.ini (false: status 4); a picture folder with its
  // settings file, "Graficos" / "Graficos.ini" or "Fondos" / "Fondos.ini",
  // into `lista` (false: status 7); the enemy definitions and the enemy
  // image list (false: status 5).
  bool LeerConfig();
  bool CargarListaImagenes(const std::string& carpeta, const std::string& ini, bool transparentePorDefecto,
                           TDXImageList& lista);
  bool LeerEnemigos();

private:
  // (Private helpers are the implementer's.)
  struct TPrivado;
  std::unique_ptr<TPrivado> FPrivado;
  void Cargar();                 // the whole load, in order
  bool PrepararImagenEnemigo(const std::string& nombre, const std::string& plantilla, const std::string& grafico,
                             int framesH, int framesV, int separador, int transColor);
  void Avisar(const std::string& texto);
  mutable std::unique_ptr<TIniFile> FIniEnemigosJuego;  // game-wide Enemigos.ini, for event defaults
};

// Names of enemy pictures: "Enemy05B", "Base_02A", "Boss_01C".
std::string NombreSeccionEnemigo(char clase, int numero);  // "Enemy05", "Base_05", "Boss_05"
