// Stage descriptions: content/fases/<Folder>.txt, one file per stage; the
// file name is the stage's folder name in "Mapas".
//
// One statement per line; ";" starts a comment. A statement is a keyword and
// its values, separated by blanks; options are "key value" pairs in any
// order. Positions along the road are blocks (1024 depth units), X and Y are
// pixels of the 720 x 480 design at the camera.
//
//   nombre <text>              display name; only characters of the small
//                              bitmap font: 0-9 A-Z a-z space ?!/+_-=.,:;()<>@#$
//                              and the accented letters á é í ó ú ü ñ (and
//                              capitals), which that font draws plain
//   autor <text>               author
//   observaciones <text>       remarks of the selection window (lines add up)
//   nivel <n>                  level, 0 = free stage
//   tipo <0..3>                stage kind: ground, second ground, water, deep
//   tiempo <seconds>           time allowed (1..480)
//   largo <blocks>             length; at least 88, so a finisher passes 90000
//   version <n>                stage version
//   fecha <yyyy-mm-dd>         date of the last update (fixed: same bytes every run)
//   tema <set> [hora dia|tarde|alba|noche] [semilla <n>] [nubes alfa|suma]
//                              art set of road, horizon and objects
//   musica <TRACK> [volumen <0..128>]
//                              a stage track of the pack (Musica/<TRACK>.ogg),
//                              numbered 1, 2, ... in order of these lines
//
// Zones (events of eventos.pme; "desde" and "hasta" are blocks, hasta > desde):
//   zona <kind> <desde> <hasta> [valor <n>]
//        kind: musica (1, valor = track, default 1), derecha (2), izquierda (3),
//        normal (4, seller), impaciente (5, price x 2), regalo (6, one free item),
//        laberinto (7), atajo (8, valor = return block); or the number
//   curva derecha|izquierda <desde> <hasta>
//
// Objects of mapa.pmg (a piece is a picture of the art set; see its list in
// docs/stage-authoring-generator.md). Options: y <top> or pie <bottom edge>
// (default: the piece's own, 430 for things on the ground), columnas <n>,
// filas <n>, tipo <0..6>, anim <speed>, plano <0..5>, alfa <0..255>,
// modo <0 blend|1 add|2 subtract>:
//   objeto <piece> <block> x <X> [options]
//   hilera <piece> <desde> <hasta> cada <step> x <X1>[,<X2>...] [options]
//        one object every <step> blocks; the X values are used in turn
//   tienda normal|impaciente|regalo <block> x <X> [desde <a>] [hasta <b>] [pieza <piece>]
//        a shop hole (type 3, piece "hueco") under a price zone, by default
//        from block - 4 to block + 1
//   grieta <block> x <X> [columnas <n>] [atajo <return block> [desde <a>] [hasta <b>]] [pieza <piece>]
//        a crack (type 2, piece "grieta", 3 tiles by default); with "atajo" a
//        kind-8 zone (block - 1 .. block + 1 by default) lets a player in the
//        crack take the shortcut: the bonus stretch lies beyond block largo + 10
//
// Enemy events (eventos.pme kind 0):
//   enemigo <kind> zona <desde> <hasta> x <X> y <Y> [variante A..D] [clase N|B|M]
//        [salida <block>] [velocidad <n/256>] [disparo <0..100>] [id <n>]
//        [p0 <n>] [p1 <n>] [p2 <n>] [cantidad <n>] [retardo <ms>] [dx <n>] [dy <n>]
//        salida (the block where the enemy appears) defaults to desde + 10;
//        id defaults to the next free one from 1; p1 and p2 default to the
//        game-wide Parametro1Value / Parametro2Value of the enemy; cantidad
//        0 places one enemy at the stage start, n > 1 a series retardo apart.
//
// Enemy definitions of this stage only (Enemigos.ini; a key given here wins
// over the game-wide one of the same section):
//   ajuste <Section> <Key> <value>      e.g. "ajuste Boss_02A XCore1 328"
//        Section: Enemy01A..Enemy23D, Boss_01A..Boss_03D; integer keys only
//
// Sections: a stretch of road written once and placed many times.
//   tramo <name>               starts a section; its statements (zona, curva,
//   ...                        objeto, hilera, tienda, grieta, enemigo, usar)
//   fin                        count blocks from 0
//   usar <name> <block> [espejo]
//        places the section with every block moved on by <block>; "espejo"
//        mirrors it: objects to the other side of the road (x counted from
//        the right edge), enemies likewise as if 64 pixels wide, curves
//        turn the other way. An enemy inside a section takes no "id".
// Sections of content/fases/tramos/*.txt serve every stage; a stage's own
// section of the same name hides the shared one.
// In objects, a piece "@<role>" is the art set's piece for that role:
// @tropiezo (a log, block, board or anchor: trips), @bache (a low bump:
// trips), @mortal (spikes, icicles or urchins), @alto (a tree, pine, palm or
// kelp), @suelo (flowers, crystals or coral), @brillo (glowing specks).
#include "tools/contenido/Fases.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace fases {

namespace {

const std::string kLetrasFuente =
    "0123456789 ?!/+_-=.,:;()<>ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz@#$";

class TLector {
public:
  // `lugarCompleto`: `origen` already says where the line is (a line of a
  // placed section).
  TLector(const std::string& origen, int linea, std::vector<std::string> p, bool lugarCompleto = false)
      : FOrigen(origen), FLinea(linea), FP(std::move(p)), FLugarCompleto(lugarCompleto) {}

  [[noreturn]] void Error(const std::string& que) const {
    throw std::runtime_error((FLugarCompleto ? FOrigen : FOrigen + " line " + std::to_string(FLinea)) + ": " + que);
  }
  const std::string& Origen() const { return FOrigen; }
  std::string Lugar() const { return FLugarCompleto ? FOrigen : FOrigen + " line " + std::to_string(FLinea); }
  size_t Cuantos() const { return FP.size(); }
  const std::string& Palabra(size_t i) const {
    if (i >= FP.size()) Error("\"" + FP[0] + "\" needs more values");
    return FP[i];
  }
  int Entero(size_t i) const { return AEntero(Palabra(i)); }
  int AEntero(const std::string& s) const {
    size_t fin = 0;
    int v = 0;
    try {
      v = std::stoi(s, &fin);
    } catch (...) {
      fin = 0;
    }
    if (fin == 0 || fin != s.size()) Error("\"" + s + "\" is not a whole number");
    return v;
  }
  // "key value" pairs from position `desde`; each key at most once.
  std::map<std::string, std::string> Opciones(size_t desde, const std::set<std::string>& validas) const {
    std::map<std::string, std::string> r;
    for (size_t i = desde; i < FP.size(); i += 2) {
      if (!validas.count(FP[i])) Error("unknown option \"" + FP[i] + "\" of \"" + FP[0] + "\"");
      if (i + 1 >= FP.size()) Error("option \"" + FP[i] + "\" needs a value");
      if (!r.emplace(FP[i], FP[i + 1]).second) Error("option \"" + FP[i] + "\" given twice");
    }
    return r;
  }
  int Linea() const { return FLinea; }

private:
  std::string FOrigen;
  int FLinea;
  std::vector<std::string> FP;
  bool FLugarCompleto;
};

std::string Recortar(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

// Days since 30 December 1899 of a civil date.
int DiasDesde1899(int y, int m, int d) {
  auto dias = [](int anio, int mes, int dia) {  // days since 1970-01-01
    anio -= mes <= 2;
    const int era = (anio >= 0 ? anio : anio - 399) / 400;
    const int yoe = anio - era * 400;
    const int doy = (153 * (mes + (mes > 2 ? -3 : 9)) + 2) / 5 + dia - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
  };
  return dias(y, m, d) - dias(1899, 12, 30);
}

int KindDeZona(const TLector& l, const std::string& s) {
  static const std::map<std::string, int> nombres = {
      {"musica", ZonaMusica},      {"derecha", ZonaCurvaDerecha},  {"izquierda", ZonaCurvaIzquierda},
      {"normal", ZonaPrecioNormal}, {"impaciente", ZonaPrecioDoble}, {"regalo", ZonaRegalo},
      {"laberinto", ZonaLaberinto}, {"atajo", ZonaAtajo}};
  const auto i = nombres.find(s);
  if (i != nombres.end()) return i->second;
  const int n = l.AEntero(s);
  if (n < 1 || n > 8) l.Error("zone kind " + s + " is not 1..8");
  return n;
}

TEvento Zona(int kind, int desde, int hasta, int valor) {
  TEvento e;
  e.tipo = kind;
  e.inicio = desde;
  e.fin = hasta;
  e.id = valor;
  return e;
}

void RevisarTramo(const TLector& l, int desde, int hasta) {
  if (desde < 0) l.Error("a zone cannot start before block 0");
  if (hasta <= desde) l.Error("a zone must end after it starts (" + std::to_string(desde) + " .. " +
                              std::to_string(hasta) + ")");
}

int EnRango(const TLector& l, const std::string& que, int v, int minimo, int maximo) {
  if (v < minimo || v > maximo)
    l.Error(que + " " + std::to_string(v) + " is out of range " + std::to_string(minimo) + ".." +
            std::to_string(maximo));
  return v;
}

// Sections placed inside sections, at most this deep.
constexpr int kProfundidadTramos = 8;
// A mirrored enemy keeps its distance from the other edge of the road as if
// its body were this wide (its picture is not known here).
constexpr int kAnchoCamino = 720;
constexpr int kAnchoEnemigoEspejo = 64;

// Options common to objeto and hilera.
const std::set<std::string> kOpcionesObjeto = {"y", "pie", "columnas", "filas", "tipo", "anim", "plano", "alfa", "modo"};

void AplicarOpciones(const TLector& l, const std::map<std::string, std::string>& o, TObjetoDescrito& ob) {
  auto valor = [&](const char* k) -> std::optional<int> {
    const auto i = o.find(k);
    if (i == o.end()) return std::nullopt;
    return l.AEntero(i->second);
  };
  ob.y = valor("y");
  ob.pie = valor("pie");
  if (ob.y && ob.pie) l.Error("give either y or pie, not both");
  if (auto v = valor("columnas")) ob.columnas = EnRango(l, "columnas", *v, 1, 64);
  if (auto v = valor("filas")) ob.filas = EnRango(l, "filas", *v, 1, 64);
  if (auto v = valor("tipo")) ob.tipo = EnRango(l, "tipo", *v, 0, 6);
  if (auto v = valor("anim")) ob.anim = EnRango(l, "anim", *v, 0, 32767);
  if (auto v = valor("plano")) ob.plano = EnRango(l, "plano", *v, 0, 5);
  if (auto v = valor("alfa")) ob.alfa = EnRango(l, "alfa", *v, 0, 255);
  if (auto v = valor("modo")) ob.modo = EnRango(l, "modo", *v, 0, 2);
}

std::vector<std::string> Palabras(const std::string& linea) {
  std::istringstream s(linea);
  std::vector<std::string> r;
  for (std::string p; s >> p;) r.push_back(p);
  return r;
}


// Pieces named by their role in a section ("@tropiezo"), so that one section
// serves every art set: the piece of each set that plays the role.
const std::map<std::string, std::map<std::string, std::string>> kPapeles = {
    {"pradera",
     {{"tropiezo", "tronco"}, {"bache", "bache"}, {"mortal", "pinchos"}, {"alto", "arbol"}, {"suelo", "flores"},
      {"brillo", "luciernagas"}}},
    {"escarcha",
     {{"tropiezo", "bloque"}, {"bache", "monton"}, {"mortal", "carambanos"}, {"alto", "pino"}, {"suelo", "cristales"},
      {"brillo", "brillo"}}},
    {"laguna",
     {{"tropiezo", "tabla"}, {"bache", "boya"}, {"mortal", "erizos"}, {"alto", "palmera"}, {"suelo", "coral"},
      {"brillo", "brillo"}}},
    {"abismo",
     {{"tropiezo", "ancla"}, {"bache", "cofre"}, {"mortal", "erizos"}, {"alto", "alga"}, {"suelo", "coral"},
      {"brillo", "brillo"}}},
};

// Accented letters a stage name may hold besides the small font's own: the
// font draws each with its plain letter (UTF-8 here, Windows-1252 in Info.ini).
const char* const kAcentos[] = {"á", "é", "í", "ó", "ú", "ü", "ñ", "Á", "É", "Í", "Ó", "Ú", "Ü", "Ñ"};

void RevisarNombre(const TLector& l, const std::string& nombre) {
  for (size_t i = 0; i < nombre.size();) {
    const unsigned char c = static_cast<unsigned char>(nombre[i]);
    if (c < 0x80) {
      if (kLetrasFuente.find(static_cast<char>(c)) == std::string::npos)
        l.Error(std::string("the name may not hold \"") + static_cast<char>(c) +
                "\": it is drawn with the small bitmap font");
      ++i;
      continue;
    }
    bool acento = false;
    for (const char* a : kAcentos)
      if (nombre.compare(i, std::char_traits<char>::length(a), a) == 0) {
        i += std::char_traits<char>::length(a);
        acento = true;
        break;
      }
    if (!acento) l.Error("the name may hold only the accented letters á é í ó ú ü ñ (and capitals) besides the small font's");
  }
}

// Where the statements being read land: sections placed with "usar" move
// every block by `desplazamiento` and, mirrored, every X to the other side
// of the road.
struct TColocacion {
  int desplazamiento = 0;
  bool espejo = false;
  int profundidad = 0;  // sections inside sections
};

// A statement kept for later: its source and line, for messages.
struct TLineaGuardada {
  std::string origen;
  int numero = 0;
  std::string texto;
};

struct TTramo {
  std::string origen;
  int linea = 0;
  std::vector<TLineaGuardada> lineas;
};

// A piece as a placed section shows it: mirrored, a sign that points right
// ("...-derecha") points left, and the other way round.
std::string PiezaColocada(const std::string& pieza, const TColocacion& c) {
  if (!c.espejo) return pieza;
  auto termina = [&](const std::string& fin) {
    return pieza.size() > fin.size() && pieza.compare(pieza.size() - fin.size(), fin.size(), fin) == 0;
  };
  if (termina("-derecha")) return pieza.substr(0, pieza.size() - 8) + "-izquierda";
  if (termina("-izquierda")) return pieza.substr(0, pieza.size() - 10) + "-derecha";
  return pieza;
}

// Statements a section may hold: what lies along the road.
const std::set<std::string> kEnTramo = {"zona", "curva", "objeto", "hilera", "tienda", "grieta", "enemigo", "usar"};

// The reader of one description, with the sections it may place.
class TLectorDescripcion {
public:
  TLectorDescripcion(TDescripcion& descripcion) : d(descripcion) {}

  // Reads a file of statements. `soloTramos`: a file of shared sections.
  void LeerTexto(const std::string& texto, const std::string& origen, bool soloTramos) {
    std::istringstream entrada(texto);
    std::string crudo;
    int numero = 0;
    TTramo* abierto = nullptr;
    std::string nombreAbierto;
    while (std::getline(entrada, crudo)) {
      ++numero;
      if (!crudo.empty() && crudo.back() == '\r') crudo.pop_back();
      const size_t comentario = crudo.find(';');
      const std::string linea = Recortar(comentario == std::string::npos ? crudo : crudo.substr(0, comentario));
      if (linea.empty()) continue;
      const std::vector<std::string> p = Palabras(linea);
      const TLector l(origen, numero, p);
      if (p[0] == "tramo") {
        if (abierto) l.Error("a section cannot start inside the section \"" + nombreAbierto + "\"");
        if (l.Cuantos() != 2) l.Error("tramo <name>");
        nombreAbierto = p[1];
        if (FTramos.count(nombreAbierto) && FTramos[nombreAbierto].origen == origen)
          l.Error("the section \"" + nombreAbierto + "\" is defined twice");
        // A stage's own section hides a shared one of the same name.
        FTramos[nombreAbierto] = TTramo{origen, numero, {}};
        abierto = &FTramos[nombreAbierto];
      } else if (p[0] == "fin") {
        if (!abierto) l.Error("\"fin\" without a section");
        if (l.Cuantos() != 1) l.Error("\"fin\" takes no values");
        abierto = nullptr;
      } else if (abierto) {
        if (!kEnTramo.count(p[0])) l.Error("\"" + p[0] + "\" cannot be in a section");
        abierto->lineas.push_back({origen, numero, linea});
      } else if (soloTramos) {
        l.Error("a file of shared sections holds only \"tramo ... fin\"");
      } else {
        Sentencia(l, linea, TColocacion{});
      }
    }
    if (abierto)
      throw std::runtime_error(origen + ": the section \"" + nombreAbierto + "\" has no \"fin\"");
  }

  void Terminar();

private:
  void Sentencia(const TLector& l, const std::string& linea, const TColocacion& c);

  TDescripcion& d;
  std::set<std::string> vistos;
  std::set<int> ids;
  std::vector<size_t> sinId;
  bool hayTema = false;
  std::map<std::string, TTramo> FTramos;
};

void TLectorDescripcion::Sentencia(const TLector& l, const std::string& linea, const TColocacion& c) {
  const std::vector<std::string> p = Palabras(linea);
  const std::string& clave = p[0];
  const std::string resto = Recortar(linea.substr(clave.size()));
  const int numero = l.Linea();
  // Blocks and X of a placed section.
  auto B = [&](int bloque) { return bloque + c.desplazamiento; };
  auto unaVez = [&]() {
    if (!vistos.insert(clave).second) l.Error("\"" + clave + "\" given twice");
  };

  if (clave == "nombre") {
    unaVez();
    if (resto.empty()) l.Error("the stage needs a name");
    RevisarNombre(l, resto);
    d.nombre = resto;
  } else if (clave == "autor") {
    unaVez();
    d.autor = resto;
  } else if (clave == "observaciones") {
    d.observaciones += (d.observaciones.empty() ? "" : " ") + resto;
  } else if (clave == "nivel") {
    unaVez();
    d.nivel = EnRango(l, "nivel", l.Entero(1), 0, 99);
  } else if (clave == "tipo") {
    unaVez();
    d.tipoMapa = EnRango(l, "tipo", l.Entero(1), 0, 3);
  } else if (clave == "tiempo") {
    unaVez();
    d.tiempo = EnRango(l, "tiempo", l.Entero(1), 1, 480);
  } else if (clave == "largo") {
    unaVez();
    d.largo = EnRango(l, "largo", l.Entero(1), 88, 5000);
  } else if (clave == "version") {
    unaVez();
    d.version = EnRango(l, "version", l.Entero(1), 1, 32767);
  } else if (clave == "fecha") {
    unaVez();
    int y = 0, m = 0, dd = 0;
    char s1 = 0, s2 = 0;
    std::istringstream f(l.Palabra(1));
    if (!(f >> y >> s1 >> m >> s2 >> dd) || s1 != '-' || s2 != '-' || m < 1 || m > 12 || dd < 1 || dd > 31 || y < 1900)
      l.Error("fecha is written yyyy-mm-dd");
    d.fecha = DiasDesde1899(y, m, dd);
  } else if (clave == "tema") {
    unaVez();
    hayTema = true;
    d.tema.nombre = l.Palabra(1);
    const auto o = l.Opciones(2, {"hora", "semilla", "nubes"});
    if (o.count("hora")) d.tema.hora = o.at("hora");
    if (o.count("semilla")) d.tema.semilla = l.AEntero(o.at("semilla"));
    if (o.count("nubes")) d.tema.nubes = o.at("nubes");
    static const std::set<std::string> horas = {"dia", "tarde", "alba", "noche"};
    if (!horas.count(d.tema.hora)) l.Error("hora is dia, tarde, alba or noche");
    if (d.tema.nubes != "alfa" && d.tema.nubes != "suma") l.Error("nubes is alfa or suma");
  } else if (clave == "musica") {
    TPista pista;
    pista.nombre = l.Palabra(1);
    const auto o = l.Opciones(2, {"volumen"});
    if (o.count("volumen")) pista.volumen = EnRango(l, "volumen", l.AEntero(o.at("volumen")), 0, 128);
    d.pistas.push_back(pista);
  } else if (clave == "zona") {
    int kind = KindDeZona(l, l.Palabra(1));
    const int desde = B(l.Entero(2)), hasta = B(l.Entero(3));
    RevisarTramo(l, desde, hasta);
    const auto o = l.Opciones(4, {"valor"});
    int valor = kind == ZonaMusica ? 1 : 0;
    if (o.count("valor")) valor = l.AEntero(o.at("valor"));
    else if (kind == ZonaAtajo) l.Error("a shortcut zone needs \"valor <return block>\"");
    if (kind == ZonaAtajo) valor = B(valor);
    if (c.espejo && kind == ZonaCurvaDerecha) kind = ZonaCurvaIzquierda;
    else if (c.espejo && kind == ZonaCurvaIzquierda) kind = ZonaCurvaDerecha;
    d.eventos.push_back(Zona(kind, desde, hasta, valor));
  } else if (clave == "curva") {
    std::string lado = l.Palabra(1);
    if (lado != "derecha" && lado != "izquierda") l.Error("curva derecha or curva izquierda");
    const int desde = B(l.Entero(2)), hasta = B(l.Entero(3));
    RevisarTramo(l, desde, hasta);
    if (l.Cuantos() > 4) l.Error("curva takes a side and two blocks");
    const bool derecha = (lado == "derecha") != c.espejo;
    d.eventos.push_back(Zona(derecha ? ZonaCurvaDerecha : ZonaCurvaIzquierda, desde, hasta, 0));
  } else if (clave == "objeto") {
    TObjetoDescrito ob;
    ob.linea = numero;
    ob.lugar = l.Lugar();
    ob.pieza = PiezaColocada(l.Palabra(1), c);
    ob.bloque = B(l.Entero(2));
    if (l.Palabra(3) != "x") l.Error("objeto <piece> <block> x <X> ...");
    ob.x = l.Entero(4);
    ob.espejo = c.espejo;
    AplicarOpciones(l, l.Opciones(5, kOpcionesObjeto), ob);
    d.objetos.push_back(ob);
  } else if (clave == "hilera") {
    TObjetoDescrito ob;
    ob.linea = numero;
    ob.lugar = l.Lugar();
    ob.pieza = PiezaColocada(l.Palabra(1), c);
    ob.espejo = c.espejo;
    const int desde = B(l.Entero(2)), hasta = B(l.Entero(3));
    if (l.Palabra(4) != "cada" || l.Palabra(6) != "x") l.Error("hilera <piece> <desde> <hasta> cada <step> x <X1>,<X2>...");
    const int paso = l.Entero(5);
    if (paso < 1) l.Error("the step of a row is at least 1 block");
    if (hasta < desde) l.Error("a row must end after it starts");
    std::vector<int> xs;
    std::string lista = l.Palabra(7);
    for (size_t a = 0; a <= lista.size();) {
      const size_t coma = std::min(lista.find(',', a), lista.size());
      xs.push_back(l.AEntero(lista.substr(a, coma - a)));
      a = coma + 1;
    }
    AplicarOpciones(l, l.Opciones(8, kOpcionesObjeto), ob);
    size_t i = 0;
    for (int b = desde; b <= hasta; b += paso, ++i) {
      TObjetoDescrito o = ob;
      o.bloque = b;
      o.x = xs[i % xs.size()];
      d.objetos.push_back(o);
    }
  } else if (clave == "tienda") {
    static const std::map<std::string, int> vendedores = {
        {"normal", ZonaPrecioNormal}, {"impaciente", ZonaPrecioDoble}, {"regalo", ZonaRegalo}};
    const auto v = vendedores.find(l.Palabra(1));
    if (v == vendedores.end()) l.Error("tienda normal, impaciente or regalo");
    TObjetoDescrito ob;
    ob.linea = numero;
    ob.lugar = l.Lugar();
    ob.pieza = "hueco";
    ob.bloque = B(l.Entero(2));
    if (l.Palabra(3) != "x") l.Error("tienda <seller> <block> x <X> ...");
    ob.x = l.Entero(4);
    ob.espejo = c.espejo;
    ob.tipo = 3;
    const auto o = l.Opciones(5, {"desde", "hasta", "pieza"});
    int desde = std::max(0, ob.bloque - 4), hasta = ob.bloque + 1;
    if (o.count("pieza")) ob.pieza = o.at("pieza");
    if (o.count("desde")) desde = B(l.AEntero(o.at("desde")));
    if (o.count("hasta")) hasta = B(l.AEntero(o.at("hasta")));
    RevisarTramo(l, desde, hasta);
    if (ob.bloque < desde || ob.bloque > hasta) l.Error("the price zone must cover the shop hole");
    d.objetos.push_back(ob);
    d.eventos.push_back(Zona(v->second, desde, hasta, 0));
  } else if (clave == "grieta") {
    TObjetoDescrito ob;
    ob.linea = numero;
    ob.lugar = l.Lugar();
    ob.pieza = "grieta";
    ob.bloque = B(l.Entero(1));
    if (l.Palabra(2) != "x") l.Error("grieta <block> x <X> ...");
    ob.x = l.Entero(3);
    ob.espejo = c.espejo;
    ob.tipo = 2;
    ob.columnas = 3;
    const auto o = l.Opciones(4, {"columnas", "atajo", "desde", "hasta", "pieza"});
    if (o.count("columnas")) ob.columnas = EnRango(l, "columnas", l.AEntero(o.at("columnas")), 1, 11);
    if (o.count("pieza")) ob.pieza = o.at("pieza");
    d.objetos.push_back(ob);
    if (o.count("atajo")) {
      const int vuelta = B(l.AEntero(o.at("atajo")));
      if (vuelta <= ob.bloque) l.Error("the shortcut must return the player ahead of the crack");
      int desde = std::max(0, ob.bloque - 1), hasta = ob.bloque + 1;
      if (o.count("desde")) desde = B(l.AEntero(o.at("desde")));
      if (o.count("hasta")) hasta = B(l.AEntero(o.at("hasta")));
      RevisarTramo(l, desde, hasta);
      if (ob.bloque < desde || ob.bloque > hasta) l.Error("the shortcut zone must cover the crack");
      d.eventos.push_back(Zona(ZonaAtajo, desde, hasta, vuelta));
    } else if (o.count("desde") || o.count("hasta")) {
      l.Error("a crack without \"atajo\" has no zone");
    }
  } else if (clave == "enemigo") {
    TEvento e;
    e.tipo = 0;
    e.numero = EnRango(l, "kind", l.Entero(1), 1, 99);
    if (l.Palabra(2) != "zona") l.Error("enemigo <kind> zona <desde> <hasta> x <X> y <Y> ...");
    e.inicio = B(l.Entero(3));
    e.fin = B(l.Entero(4));
    RevisarTramo(l, e.inicio, e.fin);
    const auto o = l.Opciones(5, {"x", "y", "variante", "clase", "salida", "velocidad", "disparo", "id", "p0", "p1",
                                  "p2", "cantidad", "retardo", "dx", "dy"});
    if (!o.count("x") || !o.count("y")) l.Error("an enemy needs x and y");
    auto entero = [&](const char* k, int def) { return o.count(k) ? l.AEntero(o.at(k)) : def; };
    e.x = entero("x", 0);
    if (c.espejo) e.x = kAnchoCamino - kAnchoEnemigoEspejo - e.x;
    e.y = entero("y", 0);
    e.variante = o.count("variante") ? o.at("variante") : "A";
    if (e.variante.size() != 1 || e.variante[0] < 'A' || e.variante[0] > 'D') l.Error("variante is A, B, C or D");
    e.clase = o.count("clase") ? o.at("clase") : "N";
    if (e.clase != "N" && e.clase != "B" && e.clase != "M") l.Error("clase is N (enemy), B (base) or M (boss)");
    e.salida = EnRango(l, "salida", o.count("salida") ? B(l.AEntero(o.at("salida"))) : e.inicio + 10, 0, 1 << 20);
    e.velocidad = EnRango(l, "velocidad", entero("velocidad", 256), 0, e.clase == "M" ? 129 : 32767);
    e.disparo = EnRango(l, "disparo", entero("disparo", 0), 0, 100);
    e.p0 = entero("p0", 0);
    if (o.count("p1")) e.p1 = l.AEntero(o.at("p1"));
    if (o.count("p2")) e.p2 = l.AEntero(o.at("p2"));
    e.cantidad = EnRango(l, "cantidad", entero("cantidad", 1), 0, 1000);
    e.retardo = EnRango(l, "retardo", entero("retardo", 0), 0, 1 << 24);
    e.dispersionX = EnRango(l, "dx", entero("dx", 0), 0, 720);
    e.dispersionY = EnRango(l, "dy", entero("dy", 0), 0, 480);
    if (o.count("id")) {
      if (c.profundidad > 0) l.Error("an enemy of a section takes no id: the section may be placed more than once");
      e.id = EnRango(l, "id", l.AEntero(o.at("id")), 1, 62499);
      if (!ids.insert(e.id).second) l.Error("enemy id " + std::to_string(e.id) + " is used twice");
    } else {
      sinId.push_back(d.eventos.size());
    }
    d.eventos.push_back(e);
  } else if (clave == "ajuste") {
    if (l.Cuantos() != 4) l.Error("ajuste takes a section, a key and a value");
    const std::string seccion = l.Palabra(1), llave = l.Palabra(2);
    const bool enemigo = seccion.size() == 8 && seccion.rfind("Enemy", 0) == 0;
    const bool jefe = seccion.size() == 8 && seccion.rfind("Boss_0", 0) == 0;
    if ((!enemigo && !jefe) || !std::isdigit(static_cast<unsigned char>(seccion[5])) ||
        !std::isdigit(static_cast<unsigned char>(seccion[6])) || seccion[7] < 'A' || seccion[7] > 'D')
      l.Error("ajuste: the section is EnemyNNV or Boss_0NV (V = A..D)");
    for (char ch : llave)
      if (!std::isalnum(static_cast<unsigned char>(ch))) l.Error("ajuste: a key is letters and digits");
    d.ajustes.push_back({seccion, llave, l.Entero(3)});
  } else if (clave == "usar") {
    if (l.Cuantos() < 3 || l.Cuantos() > 4 || (l.Cuantos() == 4 && l.Palabra(3) != "espejo"))
      l.Error("usar <section> <block> [espejo]");
    const auto t = FTramos.find(l.Palabra(1));
    if (t == FTramos.end()) l.Error("there is no section \"" + l.Palabra(1) + "\"");
    if (c.profundidad >= kProfundidadTramos)
      l.Error("sections placed inside each other more than " + std::to_string(kProfundidadTramos) +
              " deep (does a section place itself?)");
    const TColocacion dentro{B(l.Entero(2)), c.espejo != (l.Cuantos() == 4), c.profundidad + 1};
    if (dentro.desplazamiento < 0) l.Error("a section cannot be placed before block 0");
    for (const TLineaGuardada& g : t->second.lineas) {
      const TLector interior(g.origen + " line " + std::to_string(g.numero) + " (section \"" + t->first +
                                 "\" placed at " + l.Lugar() + ")",
                             g.numero, Palabras(g.texto), true);
      Sentencia(interior, g.texto, dentro);
    }
  } else {
    l.Error("unknown statement \"" + clave + "\"");
  }
}

void TLectorDescripcion::Terminar() {
  const std::string& origen = d.origen;
  // Ids not given: the next free ones from 1, in file order.
  int siguiente = 1;
  for (size_t i : sinId) {
    while (ids.count(siguiente)) ++siguiente;
    if (siguiente > 62499) throw std::runtime_error(origen + ": too many enemy events");
    d.eventos[i].id = siguiente;
    ids.insert(siguiente);
  }

  if (d.nombre.empty()) throw std::runtime_error(origen + ": the stage has no \"nombre\"");
  if (!hayTema) throw std::runtime_error(origen + ": the stage has no \"tema\"");
  if (!vistos.count("fecha")) throw std::runtime_error(origen + ": the stage has no \"fecha\"");
  for (const TEvento& e : d.eventos) {
    if (e.tipo == ZonaMusica && (e.id < 1 || e.id > static_cast<int>(d.pistas.size())))
      throw std::runtime_error(origen + ": a music zone plays track " + std::to_string(e.id) + ", but the stage has " +
                               std::to_string(d.pistas.size()));
    if (e.tipo == ZonaAtajo && e.id > d.largo)
      throw std::runtime_error(origen + ": a shortcut returns at block " + std::to_string(e.id) +
                               ", beyond the end of the stage");
  }
  // Roles become the art set's pieces.
  for (TObjetoDescrito& o : d.objetos) {
    if (o.pieza.empty() || o.pieza[0] != '@') continue;
    const auto tema = kPapeles.find(d.tema.nombre);
    const auto pieza = tema == kPapeles.end() ? decltype(tema->second.end()){} : tema->second.find(o.pieza.substr(1));
    if (tema == kPapeles.end() || pieza == tema->second.end())
      throw std::runtime_error(o.lugar + ": the art set \"" + d.tema.nombre +
                               "\" has no piece for the role \"" + o.pieza + "\"");
    o.pieza = pieza->second;
  }
}

}  // namespace

TDescripcion LeerDescripcion(const std::string& texto, const std::string& carpeta, const std::string& origen,
                             const std::vector<TFicheroTramos>& comunes) {
  TDescripcion d;
  d.carpeta = carpeta;
  d.origen = origen;
  if (carpeta.empty() || carpeta.size() > 40 ||
      !std::all_of(carpeta.begin(), carpeta.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; }))
    throw std::runtime_error(origen + ": the file name must be letters, digits, '_' or '-' (it names the stage folder)");
  TLectorDescripcion lector(d);
  for (const TFicheroTramos& f : comunes) lector.LeerTexto(f.texto, f.origen, true);
  lector.LeerTexto(texto, origen, false);
  lector.Terminar();
  return d;
}

}  // namespace fases
