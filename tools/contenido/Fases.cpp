// The stage packages "Mapas/<Folder>/" of the content pack, one per
// description content/fases/<Folder>.txt: pictures drawn by the stage's art
// set, the settings files, layout, events, the stage tracks copied from the
// pack's "Musica" folder, a preview, and last the stage digest in Info.ini.
//
// Runs after the music family (it copies the tracks) and after the enemy
// family when a stage has enemy events (their default parameters come from
// the game-wide "Enemigos/Enemigos.ini").
#include "tools/contenido/Fases.h"
#include "tools/contenido/FasesArte.h"
#include "tools/contenido/FasesTemas.h"
#include "tools/contenido/Familias.h"

#include "engine/VRXMapa.h"
#include "platform/Ini.h"
#include "platform/Texto.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

using namespace lienzo;
namespace fs = std::filesystem;

namespace fases {

// Builds each stage package from its description. GenerarFases reads every description, then
// shares them among worker threads that each call GenerarFase. GenerarFase gets the art set from
// CrearTema, draws each piece once and resolves the layout objects. It sorts them far to near,
// empties the package folder and writes the pictures, ini files, layout, events and preview.
// Info.ini comes last, with a digest of the folder taken before it is written. Default enemy
// parameters come through a callback that reads Enemigos.ini under a mutex, and ImagenesDeFases
// reads written packages back for the contact sheet. CrearTema throws for any name other than the
// four it knows.
std::unique_ptr<TTema> CrearTema(const TTemaFase& tema) {
  if (tema.nombre == "pradera") return CrearTemaPradera(tema);
  if (tema.nombre == "escarcha") return CrearTemaEscarcha(tema);
  if (tema.nombre == "laguna") return CrearTemaLaguna(tema);
  if (tema.nombre == "abismo") return CrearTemaAbismo(tema);
  throw std::runtime_error("there is no art set \"" + tema.nombre + "\" (there are pradera, escarcha, laguna, abismo)");
}

namespace {

constexpr int kVersionEditor = 3;
constexpr int kVersionDisposicion = 3;  // first line of mapa.pmg, at most kVersionEditor

// An object of the layout with every field resolved.
struct TObjeto {
  // The fields match, in this order, the comma-separated fields of a mapa.pmg line.
  int x = 0, y = 0, columnas = 1, filas = 1, bloque = 0;
  std::string fichero;
  int tipo = 1, anim = 0, plano = 0, alfa = 255, modo = 0;
};

// Ini text with CR LF line ends.
class TIni {
public:
  // Every section except the first is preceded by a blank line, so the text starts with "[".
  void Seccion(const std::string& nombre) {
    if (!FTexto.empty()) FTexto += "\r\n";
    FTexto += "[" + nombre + "]\r\n";
  }
  void Clave(const std::string& clave, const std::string& valor) { FTexto += clave + "=" + valor + "\r\n"; }
  void Clave(const std::string& clave, int valor) { Clave(clave, std::to_string(valor)); }
  const std::string& Texto() const { return FTexto; }

private:
  std::string FTexto;
};

// The per-picture block shared by Graficos.ini and Fondos.ini; SeparadorSprite and TransColor are
// always 0 and -1.
void SeccionImagen(TIni& ini, const std::string& fichero, const TImagenFase& imagen) {
  ini.Seccion(fichero);
  ini.Clave("FramesH", imagen.framesH);
  ini.Clave("FramesV", imagen.framesV);
  ini.Clave("SeparadorSprite", 0);
  ini.Clave("Transparent", imagen.transparente ? 1 : 0);
  ini.Clave("TransColor", -1);
}

// Integer division: a 296-pixel-wide picture with framesH 4 gives 74-pixel frames, and any
// remainder columns are dropped.
int AnchoCuadro(const TImagenFase& i) { return Ancho(i.imagen.get()) / i.framesH; }
int AltoCuadro(const TImagenFase& i) { return Alto(i.imagen.get()) / i.framesV; }

// Every field is followed by a comma, the last one too: {"1", "2"} gives "1,2,".
std::string Campos(std::initializer_list<std::string> campos) {
  std::string r;
  for (const std::string& c : campos) r += c + ",";
  return r;
}
std::string N(int v) { return std::to_string(v); }

// Fields 20 and 21 of an enemy event left out of the description take the
// game-wide defaults (Parametro1Value, Parametro2Value), as the game would
// give a shorter line.
using TParametroJuego = std::function<int(const TEvento& e, int cual)>;

// 24 fields. Fields 8, 9, 11 and 22 are always 0, field 23 is always 480, and fields 20 and 21
// (counting from 1) are p1 and p2.
std::string LineaEvento(const TEvento& e, int p1, int p2) {
  return Campos({N(e.inicio), N(e.tipo), N(e.x), N(e.y), N(e.numero), N(e.velocidad), N(e.disparo), "0", "0", N(e.id),
                 "0", N(e.fin), N(e.retardo), N(e.dispersionX), N(e.dispersionY), e.variante, e.clase, N(e.salida),
                 N(e.p0), N(p1), N(p2), "0", "480", N(e.cantidad)});
}

// --- preview ----------------------------------------------------------------------

// Paints frame `cuadro` of a package picture into (x, y, w, h).
void PintarCuadro(cairo_t* cr, cairo_surface_t* sinClave, const TImagenFase& img, int cuadro, double x, double y,
                  double w, double h, double alfa, cairo_operator_t op) {
  const int fw = AnchoCuadro(img), fh = AltoCuadro(img);
  // Frames run left to right, then down: with framesH 4, frame 5 starts at column 1 of row 1.
  const int cx = (cuadro % img.framesH) * fw, cy = (cuadro / img.framesH) * fh;
  // A target below half a pixel in either size is not drawn at all.
  if (w < 0.5 || h < 0.5) return;
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  // The clip keeps neighbouring frames out, and the scale maps one fw x fh frame onto w x h.
  cairo_scale(cr, w / fw, h / fh);
  cairo_set_source_surface(cr, sinClave, -cx, -cy);
  cairo_set_operator(cr, op);
  cairo_paint_with_alpha(cr, alfa);
  cairo_restore(cr);
}

// The stage as seen at its start, cut to 600 x 480 around the road and
// shrunk to 120 x 96: horizon, straight road, and the objects in view drawn
// as the game projects them.
Superficie Vista(const std::vector<TFondo>& fondos, const std::vector<TObjeto>& objetos,
                 const std::map<std::string, const TImagenFase*>& imagenes) {
  using namespace geometria;
  // The scene is drawn at the full 720 x 480 design size on black and shrunk at the end.
  Superficie escena = NuevaRgb(720, 480, {0, 0, 0});
  {
    Contexto c = Dibujar(escena.get());
    cairo_t* cr = c.get();
    for (const TFondo& f : fondos) {
      if (f.grupo != GrupoFondo::Horizonte) continue;
      Superficie s = arte::SinClave(f.imagen.imagen.get(), f.imagen.transparente);
      const int w = AnchoCuadro(f.imagen), h = AltoCuadro(f.imagen);
      // Horizon layers are tiled from x 0 by their frame width across all 720 pixels; tipoDraw 1
      // adds instead of blending.
      for (int x = 0; x < 720; x += w)
        PintarCuadro(cr, s.get(), f.imagen, 0, x, f.y, w, h, f.alfa / 255.0,
                     f.tipoDraw == 1 ? CAIRO_OPERATOR_ADD : CAIRO_OPERATOR_OVER);
    }
    // Only the first straight-road background is drawn (the break), frame 0, unscaled, at its own
    // x and y.
    for (const TFondo& f : fondos)
      if (f.grupo == GrupoFondo::Recto) {
        Superficie s = arte::SinClave(f.imagen.imagen.get(), f.imagen.transparente);
        PintarCuadro(cr, s.get(), f.imagen, 0, f.x, f.y, AnchoCuadro(f.imagen), AltoCuadro(f.imagen), 1.0,
                     CAIRO_OPERATOR_OVER);
        break;
      }
    // Layout order is far to near already.
    std::map<std::string, Superficie> sinClave;
    for (const TObjeto& o : objetos) {
      // Depth is bloque x 1024. Objects behind the camera, at block 16 or beyond (r >= 16384), or
      // in subtracted mode 2 are skipped.
      const double r = o.bloque * 1024.0;
      if (r < 0 || r >= Lejos || o.modo == 2) continue;
      const TImagenFase& img = *imagenes.at(o.fichero);
      const int fw = AnchoCuadro(img), fh = AltoCuadro(img);
      const double k = K(r);
      // The size shrinks by 0.9 k, rounded. At block 2, r = 2048 and k = 2048 / 6144 = 1/3, so a
      // 74-wide frame becomes 74 - round(22.2) = 52.
      const double w = fw - std::nearbyint(fw * 0.9 * k), h = fh - std::nearbyint(fh * 0.9 * k);
      const double c0 = o.x + fw / 2.0;
      // The object's centre x moves toward the vanishing point's x 360 by k, and its top moves
      // toward the horizon by k.
      const double x3 = std::nearbyint(c0 - w / 2 + (360 - c0) * k), y3 = std::nearbyint(o.y + (Horizonte - o.y) * k);
      const bool tiles = o.tipo == 2 || o.tipo == 3;
      // A far object (block 14 and up) is hidden when its middle lies 10 or more pixels above the
      // horizon. Types 2 and 3 measure that middle with one frame's height, the others with filas
      // frames.
      if (Horizonte - o.y - (tiles ? fh : o.filas * fh) / 2.0 >= 10 && r >= 14000) continue;
      // One keyless copy per picture file, made the first time an object uses it.
      Superficie& s = sinClave[o.fichero];
      if (!s) s = arte::SinClave(img.imagen.get(), img.transparente);
      for (int i = 0; i < o.columnas; ++i)
        for (int j = 0; j < o.filas; ++j)
          PintarCuadro(cr, s.get(), img, 0, x3 + i * w, y3 + j * h, w, h, o.alfa / 255.0,
                       o.modo == 1 ? CAIRO_OPERATOR_ADD : CAIRO_OPERATOR_OVER);
    }
  }
  // Scaling by 0.2 with the source at -60 maps the scene band x 60..660 (600 x 480) onto 120 x 96.
  Superficie vista = NuevaRgb(120, 96, {0, 0, 0});
  {
    Contexto c = Dibujar(vista.get());
    cairo_scale(c.get(), 0.2, 0.2);
    cairo_set_source_surface(c.get(), escena.get(), -60, 0);
    cairo_pattern_set_filter(cairo_get_source(c.get()), CAIRO_FILTER_GOOD);
    cairo_paint(c.get());
  }
  return vista;
}

// --- one stage --------------------------------------------------------------------

void GenerarFase(const TPaquete& paquete, const TDescripcion& d, const TParametroJuego& parametroJuego) {
  // An unknown art set throws here, before anything is removed or written.
  std::unique_ptr<TTema> tema = CrearTema(d.tema);
  const std::string raiz = "Mapas/" + d.carpeta + "/";

  // Pieces, each drawn once.
  std::map<std::string, TPieza> piezas;
  // Each piece name is drawn once however many objects use it. A drawing error is reported at the
  // first object that names it.
  for (const TObjetoDescrito& o : d.objetos)
    if (!piezas.count(o.pieza)) {
      try {
        piezas.emplace(o.pieza, tema->Pieza(o.pieza));
      } catch (const std::exception& e) {
        throw std::runtime_error(o.lugar + ": " + e.what());
      }
    }

  std::vector<TObjeto> objetos;
  for (const TObjetoDescrito& o : d.objetos) {
    const TPieza& p = piezas.at(o.pieza);
    TObjeto r;
    // Mirrored x counts from the right edge: x 40 with 2 columns of 74 gives 720 - 40 - 148 = 532.
    r.x = o.espejo ? 720 - o.x - o.columnas * AnchoCuadro(p.imagen) : o.x;
    r.columnas = o.columnas;
    r.filas = o.filas;
    r.bloque = o.bloque;
    r.fichero = o.pieza + ".png";
    // Fields the description gives override the piece's defaults; plano has no piece default and
    // falls back to 0.
    r.tipo = o.tipo.value_or(p.tipo);
    r.anim = o.anim.value_or(p.anim);
    r.plano = o.plano.value_or(0);
    r.alfa = o.alfa.value_or(p.alfa);
    r.modo = o.modo.value_or(p.modo);
    // A given y is the top edge. Otherwise the bottom edge (pie, else the piece's pie) minus filas
    // frame heights is used: pie 430 and one 162-pixel frame give y 268.
    r.y = o.y ? *o.y : o.pie.value_or(p.pie) - r.filas * AltoCuadro(p.imagen);
    objetos.push_back(r);
  }
  // The game draws objects in file order: far ones go first so that near ones
  // cover them; objects at one block keep the description's order.
  std::stable_sort(objetos.begin(), objetos.end(), [](const TObjeto& a, const TObjeto& b) { return a.bloque > b.bloque; });

  std::vector<TFondo> fondos = tema->Fondos();

  std::error_code ec;
  // The old package is removed first so no stale file stays in it. The error-code overload returns
  // an error rather than throwing, and a folder that does not exist yet is not an error.
  fs::remove_all(paquete.Salida() / raiz, ec);
  if (ec) throw std::runtime_error("cannot empty \"" + (paquete.Salida() / raiz).string() + "\": " + ec.message());
  // Every folder the loader would otherwise make.
  for (const char* sub : {"Enemigos", "Explosiones", "Fondos", "Graficos", "Lasers", "Musicas", "Sonidos"}) {
    fs::create_directories(paquete.Salida() / raiz / sub, ec);
    if (ec) throw std::runtime_error("cannot create \"" + (paquete.Salida() / raiz / sub).string() + "\"");
  }

  // Object pictures.
  TIni graficos;
  // piezas is a std::map, so pictures and their sections come in name order.
  for (const auto& [nombre, p] : piezas) {
    paquete.Escribir(raiz + "Graficos/" + nombre + ".png", Png(p.imagen.imagen.get()));
    SeccionImagen(graficos, nombre + ".png", p.imagen);
  }
  paquete.Escribir(raiz + "Graficos.ini", graficos.Texto());

  // Backgrounds, grouped in Config.ini order.
  TIni fondosIni;
  // Indexed by the GrupoFondo value: 0 straight, 1 right, 2 left, 3 horizon.
  int cuenta[4] = {0, 0, 0, 0};
  for (const TFondo& f : fondos) {
    paquete.Escribir(raiz + "Fondos/" + f.fichero, Png(f.imagen.imagen.get()));
    SeccionImagen(fondosIni, f.fichero, f.imagen);
    ++cuenta[static_cast<int>(f.grupo)];
  }
  // Config.ini numbers the backgrounds in list order, and its four counts only make sense if the
  // groups come straight, right, left, horizon.
  for (size_t i = 1; i < fondos.size(); ++i)
    if (fondos[i].grupo < fondos[i - 1].grupo) throw std::runtime_error("the art set lists its backgrounds out of order");
  if (cuenta[0] < 1) throw std::runtime_error("the art set has no straight road picture");
  paquete.Escribir(raiz + "Fondos.ini", fondosIni.Texto());

  // Stage tracks.
  for (const TPista& pista : d.pistas) {
    // Tracks are read from the output tree's Musica folder, not from the sources.
    const fs::path origen = paquete.Salida() / "Musica" / (pista.nombre + ".ogg");
    if (!fs::is_regular_file(origen))
      throw std::runtime_error(d.origen + ": the track \"" + pista.nombre + "\" is not in the pack's Musica folder");
    paquete.Escribir(raiz + "Musicas/" + pista.nombre + ".ogg", LeerFichero(origen));
  }

  TIni config;
  config.Seccion("Datos");
  config.Clave("Juego", kTipoJuego);
  config.Clave("Version", d.version);
  config.Clave("Nivel", d.nivel);
  config.Clave("Tiempo", d.tiempo);
  config.Clave("TipoMapa", d.tipoMapa);
  config.Clave("LargoMapa", d.largo);
  config.Clave("NumFondos", static_cast<int>(fondos.size()));
  config.Clave("NumFondosRecto", cuenta[0]);
  config.Clave("NumFondosDerechas", cuenta[1]);
  config.Clave("NumFondosIzquierda", cuenta[2]);
  config.Clave("NumFondosHorizonte", cuenta[3]);
  config.Clave("VelocidadFondo", 1);
  config.Clave("NumMusicas", static_cast<int>(d.pistas.size()));
  // Fondo sections are numbered from 1 in the art set's order.
  for (size_t i = 0; i < fondos.size(); ++i) {
    const TFondo& f = fondos[i];
    config.Seccion("Fondo" + std::to_string(i + 1));
    config.Clave("Grafico", f.fichero);
    config.Clave("FramesH", f.imagen.framesH);
    config.Clave("FramesV", f.imagen.framesV);
    config.Clave("AnimSpeed", f.animSpeed);
    config.Clave("Trasparente", f.imagen.transparente ? 1 : 0);
    config.Clave("SpeedH", f.speedH);
    config.Clave("SpeedV", 0);
    config.Clave("Alpha", f.alfa);
    config.Clave("TipoDraw", f.tipoDraw);
    config.Clave("Z", -10);
    config.Clave("X", f.x);
    config.Clave("Y", f.y);
  }
  for (size_t i = 0; i < d.pistas.size(); ++i) {
    config.Seccion("Musica" + std::to_string(i + 1));
    config.Clave("Nombre", d.pistas[i].nombre + ".ogg");
    config.Clave("Volumen", d.pistas[i].volumen);
    config.Clave("Loop", -1);
  }
  config.Seccion("Configuracion");
  config.Clave("VersionEditor", kVersionEditor);
  config.Seccion("Planos");
  // For n = 0..5, n = 5 gives MultX5 = "1" + ",25" = "1,25", n = 0 gives "0", and MultZ is -n.
  for (int n = 0; n <= 5; ++n) {
    // n / 4 with "," as the decimal separator.
    static const char* const cuartos[4] = {"", ",25", ",5", ",75"};
    config.Clave("MultX" + std::to_string(n), std::to_string(n / 4) + cuartos[n % 4]);
    config.Clave("MultY" + std::to_string(n), 0);
    config.Clave("MultZ" + std::to_string(n), -n);
  }
  paquete.Escribir(raiz + "Config.ini", config.Texto());

  // Stage overrides of the enemy definitions, grouped by section in the
  // order the sections first appear.
  TIni enemigos;
  // Sections keep the order of their first appearance, and each lists its keys in description
  // order. With no overrides, an empty Enemigos.ini is still written.
  std::vector<std::string> secciones;
  for (const TDescripcion::TAjuste& a : d.ajustes)
    if (std::find(secciones.begin(), secciones.end(), a.seccion) == secciones.end()) secciones.push_back(a.seccion);
  for (const std::string& seccion : secciones) {
    enemigos.Seccion(seccion);
    for (const TDescripcion::TAjuste& a : d.ajustes)
      if (a.seccion == seccion) enemigos.Clave(a.clave, a.valor);
  }
  paquete.Escribir(raiz + "Enemigos.ini", enemigos.Texto());

  // Two header lines (layout version, game type), then one line per object in the far-to-near
  // order.
  std::string mapa = std::to_string(kVersionDisposicion) + "\r\n" + kTipoJuego + "\r\n";
  for (const TObjeto& o : objetos)
    mapa += Campos({N(o.x), N(o.y), N(o.columnas), N(o.filas), N(o.bloque), o.fichero, N(o.tipo), N(o.anim), N(o.plano),
                    N(o.alfa), N(o.modo)}) +
            "\r\n";
  paquete.Escribir(raiz + "mapa.pmg", mapa);

  std::string eventos;
  // Only enemy events (tipo 0) carry p1 and p2; every other event writes 0 for both. The callback
  // is called only for a missing value, so a stage without such events never needs Enemigos.ini.
  for (const TEvento& e : d.eventos) {
    int p1 = 0, p2 = 0;
    if (e.tipo == 0) {
      p1 = e.p1 ? *e.p1 : parametroJuego(e, 1);
      p2 = e.p2 ? *e.p2 : parametroJuego(e, 2);
    }
    eventos += LineaEvento(e, p1, p2) + "\r\n";
  }
  paquete.Escribir(raiz + "eventos.pme", eventos);

  std::map<std::string, const TImagenFase*> imagenes;
  // Pointers into piezas, which outlives the Vista call; the keys match TObjeto::fichero.
  for (const auto& [nombre, p] : piezas) imagenes[nombre + ".png"] = &p.imagen;
  paquete.Escribir(raiz + "preview.png", Png(Vista(fondos, objetos, imagenes).get()));

  // Last: the digest of everything above.
  const std::string huella = CalcularHuellaCarpeta((paquete.Salida() / raiz).string());
  TIni info;
  info.Seccion("Datos");
  // Text fields are converted from UTF-8 to cp1252.
  info.Clave("Nombre", texto::Utf8ACp1252(d.nombre));
  info.Clave("Preview", "preview.png");
  info.Clave("FechaActualizacion", d.fecha);
  info.Seccion("Autor");
  info.Clave("Nombre", texto::Utf8ACp1252(d.autor));
  info.Seccion("Info");
  info.Clave("Observaciones", texto::Utf8ACp1252(d.observaciones));
  info.Seccion("Configuracion");
  info.Clave("CRC", huella);
  paquete.Escribir(raiz + "Info.ini", info.Texto());
}

}  // namespace

}  // namespace fases

// Package folders are scanned in name order. Each yields its Graficos pictures (transparent unless
// the ini says otherwise), then its Fondos pictures (opaque by default), then preview.png, which
// has no ini. A missing Mapas folder gives an empty list.
std::vector<fases::TImagenHoja> fases::ImagenesDeFases(const fs::path& carpetaJuego) {
  std::vector<TImagenHoja> r;
  const fs::path mapas = carpetaJuego / "Mapas";
  if (!fs::is_directory(mapas)) return r;
  std::vector<fs::path> carpetas;
  for (const auto& e : fs::directory_iterator(mapas))
    if (e.is_directory()) carpetas.push_back(e.path());
  std::sort(carpetas.begin(), carpetas.end());
  // Keyed by the file's bytes: a picture identical to one already taken, in any folder, is
  // skipped. The mapped value is never read.
  std::map<std::string, bool> vistas;  // bytes of every picture shown
  for (const fs::path& c : carpetas) {
    struct Origen {
      const char* sub;
      const char* ini;
      bool transparentePorDefecto;
    };
    for (const Origen& o : {Origen{"Graficos", "Graficos.ini", true}, Origen{"Fondos", "Fondos.ini", false}, Origen{"", "", false}}) {
      std::vector<fs::path> pngs;
      if (*o.sub) {
        if (!fs::is_directory(c / o.sub)) continue;
        for (const auto& e : fs::directory_iterator(c / o.sub))
          if (e.is_regular_file() && e.path().extension() == ".png") pngs.push_back(e.path());
      } else if (fs::is_regular_file(c / "preview.png")) {
        pngs.push_back(c / "preview.png");
      }
      std::sort(pngs.begin(), pngs.end());
      std::unique_ptr<TIniFile> ini;
      if (*o.ini) ini = std::make_unique<TIniFile>((c / o.ini).string());
      for (const fs::path& png : pngs) {
        std::string bytes = LeerFichero(png);
        if (!vistas.emplace(std::move(bytes), true).second) continue;
        Superficie s = LeerPng(LeerFichero(png));
        const std::string nombre = png.filename().string();
        // At least 1, so a zero or negative frame count in the ini never divides by zero.
        const int fh = ini ? std::max(1, ini->ReadInteger(nombre, "FramesH", 1)) : 1;
        const int fv = ini ? std::max(1, ini->ReadInteger(nombre, "FramesV", 1)) : 1;
        // Without an ini (the preview), a picture is never treated as transparent.
        const bool transparente = ini && ini->ReadBool(nombre, "Transparent", o.transparentePorDefecto);
        TImagenHoja h;
        h.anchoCuadro = Ancho(s.get()) / fh;
        h.altoCuadro = Alto(s.get()) / fv;
        h.titulo = fs::relative(png, carpetaJuego).generic_string() + "  " + std::to_string(fh * fv) + " x " +
                   std::to_string(h.anchoCuadro) + "\xC3\x97" + std::to_string(h.altoCuadro) +
                   (transparente ? "" : "  opaque");
        // The key: the pixel at (0, frame height - 1).
        Superficie rgb = NuevaRgb(Ancho(s.get()), Alto(s.get()), {0, 0, 0});
        {
          Contexto cr = Dibujar(rgb.get());
          cairo_set_source_surface(cr.get(), s.get(), 0, 0);
          cairo_paint(cr.get());
        }
        // The key is checked at (0, frame height - 1) only for transparent pictures. If it does
        // not match, the picture is shown unkeyed and the title flags it.
        const bool clave = transparente && LeerPixel(rgb.get(), 0, h.altoCuadro - 1) == Clave;
        h.imagen = arte::SinClave(rgb.get(), clave);
        if (transparente && !clave) h.titulo += "  KEY PIXEL NOT MAGENTA";
        r.push_back(std::move(h));
      }
    }
  }
  return r;
}

void GenerarFases(TPaquete& paquete) {
  const fs::path carpeta = paquete.Fuentes() / "fases";
  // Without a fases folder nothing is written; files are sorted so stages are read in a fixed
  // order.
  if (!fs::is_directory(carpeta)) return;
  std::vector<fs::path> ficheros;
  for (const auto& e : fs::directory_iterator(carpeta))
    if (e.is_regular_file() && e.path().extension() == ".txt") ficheros.push_back(e.path());
  std::sort(ficheros.begin(), ficheros.end());
  // Sections every stage may place: content/fases/tramos/*.txt.
  std::vector<fases::TFicheroTramos> comunes;
  // Shared sections are read once, in name order, and handed to every description.
  if (fs::is_directory(carpeta / "tramos")) {
    std::vector<fs::path> tramos;
    for (const auto& e : fs::directory_iterator(carpeta / "tramos"))
      if (e.is_regular_file() && e.path().extension() == ".txt") tramos.push_back(e.path());
    std::sort(tramos.begin(), tramos.end());
    for (const fs::path& f : tramos)
      comunes.push_back({"content/fases/tramos/" + f.filename().string(), LeerFichero(f)});
  }
  // Every description is parsed before any stage is written, so a parse error stops the run with
  // nothing written.
  std::vector<fases::TDescripcion> descripciones;
  for (const fs::path& f : ficheros)
    descripciones.push_back(fases::LeerDescripcion(LeerFichero(f), f.stem().string(),
                                                   "content/fases/" + f.filename().string(), comunes));

  std::unique_ptr<TIniFile> enemigos;
  const fs::path iniEnemigos = paquete.Salida() / "Enemigos" / "Enemigos.ini";
  // Opened once if present. When absent, the pointer stays null, and only an event that needs a
  // default turns that into an error.
  if (fs::is_regular_file(iniEnemigos)) enemigos = std::make_unique<TIniFile>(iniEnemigos.string());
  // Guards the shared TIniFile reads and the first stored failure.
  std::mutex cerrojo;

  // Stages are independent: a few at a time.
  std::atomic<size_t> siguiente{0};
  std::exception_ptr fallo;
  auto trabajar = [&]() {
    for (;;) {
      const size_t i = siguiente++;
      if (i >= descripciones.size()) return;
      const fases::TDescripcion& d = descripciones[i];
      try {
        // Reads Parametro1Value or Parametro2Value, default 0, from the section named by the first
        // letter of the enemy's class and its number.
        fases::GenerarFase(paquete, d, [&](const fases::TEvento& e, int cual) {
          std::lock_guard<std::mutex> g(cerrojo);
          if (!enemigos)
            throw std::runtime_error(d.origen + ": an enemy event without p" + std::to_string(cual) +
                                     " takes the game-wide default from Enemigos/Enemigos.ini, which the pack does not have");
          return enemigos->ReadInteger(NombreSeccionEnemigo(e.clase[0], e.numero),
                                       "Parametro" + std::to_string(cual) + "Value", 0);
        });
      } catch (...) {
        // Only the first failure is kept. Moving siguiente past the end stops workers from taking
        // new stages, while stages already running finish.
        std::lock_guard<std::mutex> g(cerrojo);
        if (!fallo) fallo = std::current_exception();
        siguiente = descripciones.size();
        return;
      }
    }
  };
  // hardware_concurrency may return 0; the clamp keeps between 1 and 8 workers.
  const unsigned hilos = std::clamp<unsigned>(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> trabajadores;
  // k starts at 1 because the calling thread works too, and there are never more threads than
  // stages: 3 stages with 8 allowed give 2 extra threads plus the caller.
  for (unsigned k = 1; k < hilos && k < descripciones.size(); ++k) trabajadores.emplace_back(trabajar);
  trabajar();
  for (std::thread& t : trabajadores) t.join();
  // The first failure is rethrown only after every worker has joined.
  if (fallo) std::rethrow_exception(fallo);
}
