// The stage's layout file "mapa.pmg" (objects along the road) and event file
// "eventos.pme" (enemy and stage zones).
//
// Both are 8-bit text with CR LF line ends. Every field of an object or event
// line is followed by a comma, the last one too; optional fields may only be
// left out from the end.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/VRXMapa.h"
#include "engine/VRXObjetos.h"
#include "platform/Conversion.h"
#include "platform/Rutas.h"
#include "platform/Texto.h"

namespace {

// Highest enemy identifier (the network codes ids in two bytes of base 250).
constexpr int kIdEnemigoMaximo = 62499;
// Most tiles one layout line may make, and most objects a whole layout may
// make (cracks and holes are one object per tile), so that a short file
// cannot ask for millions of sprites.
constexpr int64_t kTilesMaximos = 4096;
constexpr int64_t kObjetosMaximos = 65536;

// The lines of a text file without their line ends; the line end of the last
// line does not start another one.
std::vector<std::string> Lineas(const std::string& datos) {
  std::vector<std::string> lineas;
  size_t inicio = 0;
  while (inicio < datos.size()) {
    size_t fin = datos.find('\n', inicio);
    if (fin == std::string::npos) fin = datos.size();
    std::string linea = datos.substr(inicio, fin - inicio);
    if (!linea.empty() && linea.back() == '\r') linea.pop_back();
    lineas.push_back(std::move(linea));
    inicio = fin + 1;
  }
  return lineas;
}

// Walks the comma-terminated fields of one line.
class TCampos {
public:
  explicit TCampos(std::string_view linea) : FLinea(linea) {}

  // Nothing but blanks is left: the remaining fields are missing.
  bool Terminado() const { return texto::Recortar(FLinea.substr(FPos)).empty(); }

  // The next field (trimmed); false when no comma ends it.
  bool Texto(std::string& campo) {
    const size_t coma = FLinea.find(',', FPos);
    if (coma == std::string_view::npos) return false;
    campo = texto::Recortar(FLinea.substr(FPos, coma - FPos));
    FPos = coma + 1;
    return true;
  }

  // The next field as a 32-bit integer; false when it is not one.
  bool Entero(int& valor) {
    std::string campo;
    int64_t v = 0;
    if (!Texto(campo) || !texto::StrToInt64(campo, v)) return false;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    valor = static_cast<int>(v);
    return true;
  }

  // A 16-bit field: read as an integer, then limited to the 16-bit range.
  bool Entero16(int16_t& valor) {
    int v = 0;
    if (!Entero(v)) return false;
    valor = static_cast<int16_t>(std::clamp(v, -32768, 32767));
    return true;
  }

private:
  std::string_view FLinea;
  size_t FPos = 0;
};

// The layout's version: the first word of line 1, a decimal number written
// with "." as separator; the rest of the line is not read.
bool LeerVersion(const std::string& linea, double& version) {
  const std::string limpia = texto::Recortar(linea);
  const std::string palabra = limpia.substr(0, limpia.find_first_of(" \t"));
  if (palabra.find(',') != std::string::npos) return false;
  return texto::StrToFloat(palabra, version) && std::isfinite(version);
}

// Pictures converted from BMP carry the extension ".PNG".
std::string NombrePng(const std::string& nombre) {
  if (nombre.size() >= 4 && texto::MayusculasAscii(nombre.substr(nombre.size() - 4)) == ".BMP")
    return nombre.substr(0, nombre.size() - 4) + ".PNG";
  return nombre;
}

struct TLineaObjeto {
  int X = 0, Y = 0, Columnas = 0, Filas = 0, Bloque = 0;
  std::string Grafico;
  int Tipo = 0;
  int16_t VelocidadAnim = 0;
  int16_t Plano = 0;
  int Alpha = 255;
  int16_t ModoDibujo = 0;
};

// One object line; false when it cannot be read.
bool LeerLineaObjeto(const std::string& linea, TLineaObjeto& o) {
  TCampos c(linea);
  if (!c.Entero(o.X) || !c.Entero(o.Y) || !c.Entero(o.Columnas) || !c.Entero(o.Filas) || !c.Entero(o.Bloque) ||
      !c.Texto(o.Grafico) || !c.Entero(o.Tipo))
    return false;
  if (!c.Terminado() && !c.Entero16(o.VelocidadAnim)) return false;
  if (!c.Terminado() && !c.Entero16(o.Plano)) return false;
  if (!c.Terminado() && !c.Entero(o.Alpha)) return false;
  if (!c.Terminado() && !c.Entero16(o.ModoDibujo)) return false;
  // A type decides the object's list and a plane indexes the stage's
  // parallax factors: values outside them cannot be placed. So cannot a
  // negative or oversized block of tiles.
  if (o.Tipo < 0 || o.Tipo > 6 || o.Plano < 0 || o.Plano > 5) return false;
  if (o.Columnas < 0 || o.Filas < 0 || static_cast<int64_t>(o.Columnas) * o.Filas > kTilesMaximos) return false;
  return !o.Grafico.empty();
}

// One event line into `e`; false, with the reason, when it cannot be read
// (the event is then dropped). `mapa` gives the game-wide defaults of the
// second and third enemy parameters.
bool LeerLineaEvento(const std::string& linea, TVRXEvento& e, const TVRXMapa& mapa, std::string& motivo) {
  TCampos c(linea);
  std::string campo9;
  motivo = "a field is missing, is not a number or has no comma after it";
  if (!c.Entero(e.Inicio) || !c.Entero16(e.Tipo) || !c.Entero(e.X) || !c.Entero(e.Y) || !c.Entero16(e.Numero) ||
      !c.Entero16(e.Velocidad) || !c.Entero16(e.FrecuenciaDisparo) || !c.Entero16(e.Campo8) || !c.Texto(campo9) ||
      !c.Entero(e.Id) || !c.Entero(e.Campo11))
    return false;
  e.Campo9 = campo9 == "1";
  e.Inicio = std::max(e.Inicio, 0);
  e.Fin = e.Inicio;

  // Optional fields, in order; once one is missing so are the rest.
  bool hayParametro1 = false, hayParametro2 = false;
  auto entero = [&c](int& v) { return c.Terminado() || c.Entero(v); };
  auto textoOpcional = [&c](std::string& v) { return c.Terminado() || c.Texto(v); };
  if (!entero(e.Fin) || !entero(e.Retardo) || !entero(e.DispersionX) || !entero(e.DispersionY) ||
      !textoOpcional(e.Variante) || !textoOpcional(e.Clase) || !entero(e.BloqueSalida) || !entero(e.Parametro0))
    return false;
  hayParametro1 = !c.Terminado();
  if (hayParametro1 && !c.Entero(e.Parametro1)) return false;
  hayParametro2 = !c.Terminado();
  if (hayParametro2 && !c.Entero(e.Parametro2)) return false;
  if (!entero(e.Campo22) || !entero(e.Campo23) || !entero(e.Cantidad)) return false;

  // Class and variant letters are read without regard to case, like the
  // enemy definitions they name.
  e.Clase = texto::MayusculasAscii(e.Clase);
  e.Variante = texto::MayusculasAscii(e.Variante);
  e.Fin = std::max(e.Fin, e.Inicio);
  e.Campo22 = std::max(e.Campo22, 0);
  e.Campo23 = std::max(e.Campo23, e.Campo22);
  e.Cantidad = std::max(e.Cantidad, 0);

  if (e.Tipo != 0) {
    // Stage events have no enemy parameters of their own.
    if (!hayParametro1) e.Parametro1 = 0;
    if (!hayParametro2) e.Parametro2 = 0;
    return true;
  }
  // Enemy events: the id must fit the enemy-id table, and the class and
  // variant must name a definition.
  if (e.Id < 0 || e.Id > kIdEnemigoMaximo) {
    motivo = "enemy id " + std::to_string(e.Id) + " outside 0.." + std::to_string(kIdEnemigoMaximo);
    return false;
  }
  if (e.Clase.empty() || e.Variante.empty()) {
    motivo = "no enemy class or variant";
    return false;
  }
  if (!hayParametro1) e.Parametro1 = mapa.ParametroPorDefecto(e.Clase[0], e.Numero, 1);
  if (!hayParametro2) e.Parametro2 = mapa.ParametroPorDefecto(e.Clase[0], e.Numero, 2);
  return true;
}

}  // namespace

TVRXEvento::~TVRXEvento() {
  if (Sprite) Sprite->Dead();
}

bool TVRXMapa::CargarMapa() {
  // The objects of an earlier load go.
  for (auto& lista : Objetos) {
    for (TVRXObjetoMapa* o : lista) o->Dead();
    lista.clear();
  }
  Motor.Dead();

  std::string datos;
  const std::string ruta = Fichero("mapa.pmg");
  if (ruta.empty() || !rutas::LeerFichero(ruta, datos)) {
    Estado = 9;
    return false;
  }
  const std::vector<std::string> lineas = Lineas(datos);

  double version = 0;
  if (lineas.empty() || !LeerVersion(lineas[0], version)) {
    Estado = 9;
    return false;
  }
  if (version > VersionEditor) {
    Estado = 2;
    return false;
  }
  const std::string juego = lineas.size() > 1 ? texto::Recortar(lineas[1]) : std::string();
  if (!juego.empty() && juego != TipoJuego) {
    Estado = 13;
    return false;
  }

  // The objects the lines ask for, counted before any is made (up to the
  // first line that cannot be read, whose objects are never made).
  int64_t objetos = 0;
  for (size_t n = 2; n < lineas.size(); ++n) {
    TLineaObjeto l;
    if (!LeerLineaObjeto(lineas[n], l)) break;
    objetos += l.Tipo == 2 || l.Tipo == 3 ? static_cast<int64_t>(l.Columnas) * l.Filas : 1;
    if (objetos > kObjetosMaximos) {
      Avisar("mapa.pmg line " + std::to_string(n + 1) + ": more than " + std::to_string(kObjetosMaximos) +
             " objects in the stage");
      Estado = 9;
      return false;
    }
  }

  for (size_t n = 2; n < lineas.size(); ++n) {
    TLineaObjeto l;
    if (!LeerLineaObjeto(lineas[n], l)) {
      Avisar("mapa.pmg line " + std::to_string(n + 1) + " cannot be read" +
             (n + 1 == lineas.size() && !datos.empty() && datos.back() != '\n' ? " (the file is cut)" : ""));
      Estado = 9;
      return false;
    }
    TImagen* img = ImagenesGraficos.Find(NombrePng(l.Grafico));
    if (!img) {
      Estado = 7;
      return false;
    }
    const int anchoFrame = img->AnchoPatron(), altoFrame = img->AltoPatron();

    auto crear = [&](double xBase, double yBase, int columnas, int filas) {
      auto* o = Motor.Crear<TVRXObjetoMapa>(this);
      o->Bloque = l.Bloque;
      o->PorProfundidad = true;
      o->SetZ(5);
      o->XBase = xBase;
      o->YBase = yBase;
      o->Columnas = columnas;
      o->Filas = filas;
      o->Tipo = static_cast<int16_t>(l.Tipo);
      o->Plano = l.Plano;
      o->VelocidadAnim = l.VelocidadAnim;
      o->Grafico = img->Name;
      o->Image = img;
      o->AnimStart = 0;
      o->AnimPos = 0;
      o->AnimSpeed = l.VelocidadAnim / 8192.0;
      o->AnimCount = img->PatternCount();
      o->AnimLooped = o->AnimCount > 1;
      o->Alpha = Transparencias ? l.Alpha : 255;
      o->ModoDibujo = CanalAlpha != 0 ? l.ModoDibujo : 0;
      o->Width = Acotar(static_cast<double>(columnas) * anchoFrame);
      o->Height = Acotar(static_cast<double>(filas) * altoFrame);
      o->ColocarObjeto();
      Objetos[static_cast<size_t>(ListaDeTipo(l.Tipo))].push_back(o);
    };

    if (l.Tipo == 2 || l.Tipo == 3) {
      // Cracks and holes: one sprite per tile.
      for (int c = 0; c < l.Columnas; ++c)
        for (int r = 0; r < l.Filas; ++r)
          crear(l.X + static_cast<double>(c) * anchoFrame, l.Y + static_cast<double>(r) * altoFrame, 1, 1);
    } else {
      crear(l.X, l.Y, l.Columnas, l.Filas);
    }
  }
  return true;
}

bool TVRXMapa::CargarEventos() {
  EventosFase.clear();
  EventosEnemigos.clear();

  std::string datos;
  const std::string ruta = Fichero("eventos.pme");
  if (ruta.empty() || !rutas::LeerFichero(ruta, datos)) {
    Estado = 10;
    return false;
  }

  // A line that cannot be read is skipped and said with its number; the
  // others load. A last line without its line end is said too: the file may
  // have been cut there (a cut inside the optional fields still reads).
  const std::vector<std::string> lineas = Lineas(datos);
  for (size_t n = 0; n < lineas.size(); ++n) {
    const std::string& linea = lineas[n];
    if (texto::Recortar(linea).empty()) continue;
    const std::string donde = "eventos.pme line " + std::to_string(n + 1);
    const bool cortada = n + 1 == lineas.size() && datos.back() != '\n';
    if (cortada) Avisar(donde + " has no line end: the file may be cut");
    auto e = std::make_unique<TVRXEvento>();
    std::string motivo;
    if (!LeerLineaEvento(linea, *e, *this, motivo)) {
      Avisar(donde + " cannot be read (" + motivo + "); the event is skipped");
      continue;
    }
    if (e->Tipo != 0) {
      EventosFase.push_back(std::move(e));
      continue;
    }
    UltimoIdEnemigo = std::max(UltimoIdEnemigo, e->Id);
    if (!CargarGraficosEnemigo(e->Clase[0], e->Numero, e->Variante[0])) {
      Avisar(donde + ": no enemy " + e->Clase + " " + std::to_string(e->Numero) + " " + e->Variante +
             " with pictures; the event is skipped");
      continue;
    }
    e->NombreImagen = NombreSeccionEnemigo(e->Clase[0], e->Numero) + e->Variante;
    EventosEnemigos.push_back(std::move(e));
  }
  return true;
}
