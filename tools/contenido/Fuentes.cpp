// Bitmap fonts of the main image list: "Fonts" (small, 8 x 8), "FontsGrandes"
// (large, 12 x 14, with the chat smileys) and "NumerosGrandes" (countdown
// digits, 32 x 44).
//
// Each glyph is a DejaVu character turned into a pixel mask, fitted into the
// frame (squeezed when too wide or too tall, moved up or down to stay inside),
// filled light and ringed by a dark outline drawn pixel by pixel, on the
// magenta key; only the small font's digits are drawn by pixel instead, for
// the panel's numbers. The game tints the light glyphs to colour text. The large fonts
// use the bold face; the 8 x 8 font uses the regular face with full hinting,
// because bold strokes fill the counters in at 7 pixels and the outline gives
// the weight anyway.
#include "platform/Alfabetos.h"
#include "platform/Texto.h"
#include "tools/contenido/Familias.h"
#include "tools/contenido/Lienzo.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

using namespace lienzo;

namespace {

struct EstiloLetras {
  int ancho = 8, alto = 8;     // frame
  const char* ttf = "DejaVuSans-Bold.ttf";
  double tamano = 8;           // pixels per em
  int base = 7;                // baseline row: letters stand on it, their lowest pixel is the row above
  Caja cuerpo;                 // where the glyph's pixels may go; the outline goes round it
  int grosor = 1;              // outline thickness
  double ensanche = 1.0;       // horizontal stretch of the face
  int holgura = 0;             // extra columns on the right for glyphs too wide for the body (their outline is cut)
  bool monocromo = false;
  bool acentosPropios = false; // accents drawn by pixel over the plain letter
  Color arriba{255, 255, 255}, abajo{255, 255, 255};  // fill, top row to bottom row of the body box
  Color borde{40, 40, 56};
};

// Where a glyph goes across its frame.
struct Colocacion {
  int x0, x1;           // allowed columns (inclusive)
  bool centrar = true;  // centred in them; else against x0
};

// A light glyph with its dark outline in a keyed frame.
Superficie CuadroConGlifo(const EstiloLetras& e, const Mascara& cuerpo) {
  Superficie cuadro = NuevaRgb(e.ancho, e.alto, Clave);
  Contornear(cuadro.get(), cuerpo, 0, 0, e.borde, e.grosor);
  PintarDegradado(cuadro.get(), cuerpo, 0, 0, e.arriba, e.abajo, e.cuerpo.y0, e.cuerpo.y1);
  PonerPixel(cuadro.get(), 0, e.alto - 1, Clave);  // the key the game samples
  return cuadro;
}

// The mask of one character fitted into the frame.
Mascara CuerpoDeLetra(const EstiloLetras& e, const std::string& utf8, Colocacion col) {
  // Rendered on a roomy scratch frame with the baseline at `base + alto`.
  const int W = e.ancho * 4, H = e.alto * 3, ox = e.ancho, oy = e.alto;
  OpcionesGlifo o;
  o.cara = DejaVu(e.ttf);
  o.tamano = e.tamano;
  o.monocromo = e.monocromo;
  o.escalaX = e.ensanche;
  Mascara m;
  Caja x;
  if (e.holgura > 0) {
    x = Extension(MascaraTexto(utf8, o, W, H, ox, oy + e.base));
    if (x.Ancho() > col.x1 - col.x0 + 1) col.x1 = std::min(col.x1 + e.holgura, e.ancho - 1);
  }
  const int anchoMax = col.x1 - col.x0 + 1;
  for (int intento = 0; intento < 12; ++intento) {
    m = MascaraTexto(utf8, o, W, H, ox, oy + e.base);
    x = Extension(m);
    if (x.Vacia()) return Mascara(e.ancho, e.alto);
    // A glyph that stays above the baseline must not be pushed below it.
    const int fondo = x.y1 - oy < e.base ? std::min(e.cuerpo.y1, e.base - 1) : e.cuerpo.y1;
    const int altoMax = fondo - e.cuerpo.y0 + 1;
    bool cabe = true;
    if (x.Ancho() > anchoMax) {
      o.escalaX *= (anchoMax - 0.35) / x.Ancho();
      cabe = false;
    }
    if (x.Alto() > altoMax) {
      o.escalaY *= (altoMax - 0.35) / x.Alto();
      cabe = false;
    }
    if (cabe) break;
  }
  if (x.Ancho() > anchoMax) throw std::runtime_error("a glyph does not fit its frame");
  int dx = col.centrar ? col.x0 + (anchoMax - x.Ancho()) / 2 - x.x0 : col.x0 - x.x0;
  int dy = -oy;
  const int arriba = x.y0 + dy, abajo = x.y1 + dy;
  const int fondo = x.y1 - oy < e.base ? std::min(e.cuerpo.y1, e.base - 1) : e.cuerpo.y1;
  if (abajo > fondo) dy -= abajo - fondo;
  else if (arriba < e.cuerpo.y0) dy += e.cuerpo.y0 - arriba;
  return Desplazar(m, dx, dy, e.ancho, e.alto);
}

// Accents over letters are drawn by pixel, two rows high, one row above the
// letter: the TrueType accents crowd or merge with the letter at this size.
enum class Acento { Agudo, Grave, Circunflejo, Dieresis, Tilde, Punto };

const char* const DibujoAcento[] = {
    "..##"
    ".##.",  // acute
    "##.."
    ".##.",  // grave
    ".##."
    "#..#",  // circumflex
    "##.##"
    "##.##",  // diaeresis
    ".##.#"
    "#.##.",  // tilde
    "##"
    "##",  // the dot of i and j
};
const int AnchoAcento[] = {4, 4, 4, 5, 5, 2};

struct LetraAcentuada {
  const char* base;  // UTF-8
  Acento acento;
};

// Accented Windows-1252 letters (and i, j): base letter and accent.
bool Descomponer(unsigned char c, LetraAcentuada& r) {
  static const std::map<unsigned char, LetraAcentuada> tabla = [] {
    std::map<unsigned char, LetraAcentuada> t;
    const struct { const char* bytes; Acento a; } grupos[] = {
        {"\xE1\xE9\xED\xF3\xFA\xC1\xC9\xCD\xD3\xDA", Acento::Agudo},
        {"\xE0\xE8\xEC\xF2\xF9\xC0\xC8\xCC\xD2\xD9", Acento::Grave},
        {"\xE2\xEA\xEE\xF4\xFB\xC2\xCA\xCE\xD4\xDB", Acento::Circunflejo},
        {"\xE4\xEB\xEF\xF6\xFC\xC4\xCB\xCF\xD6\xDC", Acento::Dieresis},
    };
    // Base letters in the same order as the bytes of each group; the small i
    // loses its dot under an accent.
    static const char* const bases[] = {"a", "e", "\xC4\xB1", "o", "u", "A", "E", "I", "O", "U"};
    for (const auto& g : grupos)
      for (int i = 0; i < 10; ++i) t[static_cast<unsigned char>(g.bytes[i])] = {bases[i], g.a};
    t[0xF1] = {"n", Acento::Tilde};
    t[0xD1] = {"N", Acento::Tilde};
    t['i'] = {"\xC4\xB1", Acento::Punto};  // the dot would touch the stem
    t['j'] = {"\xC8\xB7", Acento::Punto};
    return t;
  }();
  auto it = tabla.find(c);
  if (it == tabla.end()) return false;
  r = it->second;
  return true;
}

Mascara ConAcento(const EstiloLetras& e, Mascara letra, Acento a) {
  const Caja x = Extension(letra);
  const int i = static_cast<int>(a);
  const int w = AnchoAcento[i];
  const int x0 = x.x0 + (x.Ancho() - w + 1) / 2;
  int y0 = std::max(e.cuerpo.y0, x.y0 - 3);
  if (y0 + 2 >= x.y0) {  // no room for the gap: move the letter down a row
    letra = Desplazar(letra, 0, 1, e.ancho, e.alto);
  }
  for (int fy = 0; fy < 2; ++fy)
    for (int fx = 0; fx < w; ++fx)
      if (DibujoAcento[i][fy * w + fx] == '#') letra.Poner(x0 + fx, y0 + fy);
  return letra;
}

Superficie Letra(const EstiloLetras& e, unsigned char c) {
  if (c == ' ') return NuevaRgb(e.ancho, e.alto, Clave);
  const Colocacion col{e.cuerpo.x0, e.cuerpo.x1, true};
  LetraAcentuada d;
  if (e.acentosPropios && Descomponer(c, d)) return CuadroConGlifo(e, ConAcento(e, CuerpoDeLetra(e, d.base, col), d.acento));
  const std::string utf8 = texto::Cp1252AUtf8(std::string(1, static_cast<char>(c)));
  return CuadroConGlifo(e, CuerpoDeLetra(e, utf8, col));
}

// --- small icons and faces -----------------------------------------------------------
// Drawn in colour with cairo on a transparent frame, thresholded, then ringed.

using Dibujo = std::function<void(cairo_t*)>;

Superficie Icono(const EstiloLetras& e, const Dibujo& dibujo) {
  Superficie argb = NuevaArgb(e.ancho, e.alto);
  {
    Contexto cr = Dibujar(argb.get());
    dibujo(cr.get());
  }
  Superficie cuadro = Umbralizar(argb.get());
  Mascara m = MascaraDe(argb.get());
  Contornear(cuadro.get(), m, 0, 0, e.borde, e.grosor);
  PonerPixel(cuadro.get(), 0, e.alto - 1, Clave);
  return cuadro;
}

void Corazon(cairo_t* cr) {
  // Two lobes and a point, on the 6 x 6 body of an 8 x 8 frame.
  cairo_move_to(cr, 4, 7.2);
  cairo_curve_to(cr, 1.6, 5.2, 0.6, 3.8, 0.9, 2.6);
  cairo_curve_to(cr, 1.2, 1.0, 3.4, 0.8, 4, 2.6);
  cairo_curve_to(cr, 4.6, 0.8, 6.8, 1.0, 7.1, 2.6);
  cairo_curve_to(cr, 7.4, 3.8, 6.4, 5.2, 4, 7.2);
  cairo_close_path(cr);
  Fuente(cr, {226, 48, 64});
  cairo_fill(cr);
  Fuente(cr, {255, 170, 176});
  cairo_rectangle(cr, 2, 2, 1, 1);
  cairo_fill(cr);
}

void Bandera(cairo_t* cr) {
  Fuente(cr, {214, 214, 224});
  cairo_rectangle(cr, 1, 1, 1, 6);  // pole
  cairo_fill(cr);
  Fuente(cr, {70, 200, 90});
  cairo_move_to(cr, 2, 1);
  cairo_line_to(cr, 7, 1);
  cairo_line_to(cr, 5.6, 2.5);
  cairo_line_to(cr, 7, 4);
  cairo_line_to(cr, 2, 4);
  cairo_close_path(cr);
  cairo_fill(cr);
  Fuente(cr, {190, 250, 170});
  cairo_rectangle(cr, 2, 1, 3, 1);
  cairo_fill(cr);
}

void Pez(cairo_t* cr) {
  Fuente(cr, {80, 170, 240});
  cairo_save(cr);
  cairo_translate(cr, 3.4, 4);
  cairo_scale(cr, 2.7, 1.9);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_fill(cr);
  cairo_move_to(cr, 5.2, 4);  // tail
  cairo_line_to(cr, 7.1, 2);
  cairo_line_to(cr, 7.1, 6.1);
  cairo_close_path(cr);
  cairo_fill(cr);
  Fuente(cr, {180, 230, 255});
  cairo_rectangle(cr, 2, 3, 3, 1);
  cairo_fill(cr);
  Fuente(cr, {20, 30, 60});
  cairo_rectangle(cr, 2, 3, 1, 1);  // eye
  cairo_fill(cr);
}

// Chat smileys on the 12 x 14 frame: a light face of 10 pixels with dark
// features. `rasgos` draws eyes and mouth in face coordinates (centre 6, 7).
enum class Cara { Sonrisa, Triste, Seria, Lengua, Risa, Sorpresa, Guino, Confusa, Verguenza };

void DibujarCara(cairo_t* cr, Cara tipo) {
  const Color piel{255, 255, 255}, sombra{214, 214, 222};
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 2, 0, 12);
  cairo_pattern_add_color_stop_rgb(g, 0, piel.r / 255.0, piel.g / 255.0, piel.b / 255.0);
  cairo_pattern_add_color_stop_rgb(g, 1, sombra.r / 255.0, sombra.g / 255.0, sombra.b / 255.0);
  cairo_arc(cr, 6, 7, 5.0, 0, 2 * M_PI);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  auto px = [&](int x, int y, int w = 1, int h = 1, Color c = {40, 40, 56}) {
    Fuente(cr, c);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
  };
  // Eyes.
  switch (tipo) {
    case Cara::Guino:
      px(3, 5, 2, 2);
      px(7, 6, 2, 1);
      break;
    case Cara::Sorpresa:
      px(3, 4, 2, 3);
      px(7, 4, 2, 3);
      break;
    case Cara::Confusa:
      px(3, 5, 2, 2);
      px(7, 4, 2, 2);
      break;
    case Cara::Risa:
      px(3, 5, 2, 1);
      px(7, 5, 2, 1);
      px(3, 4, 1, 1);
      px(8, 4, 1, 1);
      break;
    default:
      px(3, 5, 2, 2);
      px(7, 5, 2, 2);
      break;
  }
  // Mouth.
  switch (tipo) {
    case Cara::Sonrisa:
    case Cara::Guino:
      px(3, 8);
      px(8, 8);
      px(4, 9, 4, 1);
      break;
    case Cara::Triste:
      px(4, 8, 4, 1);
      px(3, 9);
      px(8, 9);
      break;
    case Cara::Seria:
      px(3, 9, 6, 1);
      break;
    case Cara::Lengua:
      px(3, 8, 6, 1);
      px(6, 9, 2, 2, {230, 80, 100});
      break;
    case Cara::Risa:
      px(3, 8, 6, 1);
      px(4, 9, 4, 1);
      px(5, 10, 2, 1);
      break;
    case Cara::Sorpresa:
      px(5, 8, 2, 3);
      break;
    case Cara::Confusa:
      px(3, 9);
      px(4, 8);
      px(5, 9);
      px(6, 8);
      px(7, 9);
      px(8, 8);
      break;
    case Cara::Verguenza:
      px(4, 9, 4, 1);
      px(2, 7, 2, 1, {240, 120, 140});
      px(8, 7, 2, 1, {240, 120, 140});
      break;
  }
}

// A fist with the thumb up (or down, mirrored vertically).
void DibujarPulgar(cairo_t* cr, bool arriba) {
  if (!arriba) {
    cairo_translate(cr, 0, 14);
    cairo_scale(cr, 1, -1);
  }
  Fuente(cr, {250, 250, 252});
  cairo_rectangle(cr, 2, 6, 8, 6);  // fist
  cairo_fill(cr);
  cairo_rectangle(cr, 5, 1.5, 2.5, 5);  // thumb
  cairo_fill(cr);
  Fuente(cr, {196, 196, 208});  // finger creases
  cairo_rectangle(cr, 3, 8, 6, 1);
  cairo_rectangle(cr, 3, 10, 6, 1);
  cairo_fill(cr);
  Fuente(cr, {120, 170, 240});  // cuff
  cairo_rectangle(cr, 1, 8, 1, 4);
  cairo_fill(cr);
}

// A grinning fish-otter face, the game's own mark.
void DibujarFrelkinCara(cairo_t* cr) {
  Fuente(cr, {250, 250, 252});
  cairo_arc(cr, 3, 3.5, 1.8, 0, 2 * M_PI);  // ears
  cairo_arc(cr, 9, 3.5, 1.8, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_arc(cr, 6, 7.5, 4.6, 0, 2 * M_PI);
  cairo_fill(cr);
  Fuente(cr, {40, 40, 56});
  cairo_rectangle(cr, 3, 6, 2, 2);
  cairo_rectangle(cr, 7, 6, 2, 2);
  cairo_rectangle(cr, 5, 9, 2, 1);  // nose
  cairo_fill(cr);
  Fuente(cr, {230, 80, 100});
  cairo_rectangle(cr, 5, 11, 2, 1);
  cairo_fill(cr);
}

Superficie Carita(const EstiloLetras& e, int i) {
  static const Cara caras[] = {Cara::Sonrisa, Cara::Triste, Cara::Seria,    Cara::Lengua,
                               Cara::Risa,    Cara::Sorpresa, Cara::Guino, Cara::Confusa, Cara::Verguenza};
  if (i < 9) return Icono(e, [&](cairo_t* cr) { DibujarCara(cr, caras[i]); });
  if (i == 9) return Icono(e, [](cairo_t* cr) { DibujarPulgar(cr, true); });
  if (i == 10) return Icono(e, [](cairo_t* cr) { DibujarPulgar(cr, false); });
  return Icono(e, DibujarFrelkinCara);
}

// The digits of the small font are drawn by pixel: the panel's numbers are
// its most read texts, and a TrueType digit at 8 pixels has one-pixel
// strokes. These use the whole body, 6 x 7, with two-pixel upright strokes.
const char* const DigitosPequenos[10][7] = {
    {".####.", "##..##", "##..##", "##..##", "##..##", "##..##", ".####."},
    {"..##..", ".###..", "..##..", "..##..", "..##..", "..##..", ".####."},
    {".####.", "##..##", "....##", "..###.", ".##...", "##....", "######"},
    {"#####.", "....##", "....##", ".####.", "....##", "....##", "#####."},
    {"...##.", "..###.", ".#.##.", "##.##.", "######", "...##.", "...##."},
    {"######", "##....", "#####.", "....##", "....##", "##..##", ".####."},
    {".####.", "##....", "##....", "#####.", "##..##", "##..##", ".####."},
    {"######", "....##", "...##.", "..##..", "..##..", ".##...", ".##..."},
    {".####.", "##..##", "##..##", ".####.", "##..##", "##..##", ".####."},
    {".####.", "##..##", "##..##", ".#####", "....##", "....##", ".####."},
};

Superficie DigitoPequeno(const EstiloLetras& e, int d) {
  Mascara m(e.ancho, e.alto);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 6; ++x)
      if (DigitosPequenos[d][y][x] == '#') m.Poner(e.cuerpo.x0 + x, e.cuerpo.y0 + y);
  return CuadroConGlifo(e, m);
}

// --- the three fonts -----------------------------------------------------------------

void FuentePequena(TPaquete& paquete) {
  EstiloLetras e;
  e.ancho = 8;
  e.alto = 8;
  e.ttf = "DejaVuSans.ttf";
  e.tamano = 9;
  e.base = 7;
  e.cuerpo = {1, 0, 6, 7};
  e.holgura = 1;
  e.monocromo = true;
  e.arriba = {255, 255, 255};
  e.abajo = {216, 216, 228};
  std::vector<Superficie> cuadros;
  for (size_t i = 0; i < alfabetos::Letras.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(alfabetos::Letras[i]);
    if (i >= 78) {
      static const Dibujo iconos[] = {Corazon, Bandera, Pez};
      cuadros.push_back(Icono(e, iconos[i - 78]));
    } else if (c >= '0' && c <= '9') {
      cuadros.push_back(DigitoPequeno(e, c - '0'));
    } else {
      cuadros.push_back(Letra(e, c));
    }
  }
  paquete.AgregarGrafico("Fonts", cuadros, 27);
}

void FuenteGrande(TPaquete& paquete) {
  EstiloLetras e;
  e.ancho = 12;
  e.alto = 14;
  e.ttf = "DejaVuSans-Bold.ttf";
  e.tamano = 10;
  e.ensanche = 1.2;
  e.base = 11;
  e.cuerpo = {1, 1, 10, 12};
  e.monocromo = false;
  e.acentosPropios = true;
  e.arriba = {255, 255, 255};
  e.abajo = {210, 210, 224};
  std::vector<Superficie> cuadros;
  const int caras = alfabetos::PrimeraCaraGrande;
  for (size_t i = 0; i < alfabetos::LetrasGrandes.size(); ++i) {
    if (static_cast<int>(i) >= caras) cuadros.push_back(Carita(e, static_cast<int>(i) - caras));
    else cuadros.push_back(Letra(e, static_cast<unsigned char>(alfabetos::LetrasGrandes[i])));
  }
  paquete.AgregarGrafico("FontsGrandes", cuadros, 26);
}

void NumerosGrandes(TPaquete& paquete) {
  EstiloLetras e;
  e.ancho = 32;
  e.alto = 44;
  e.ttf = "DejaVuSans-Bold.ttf";
  e.tamano = 50;
  e.base = 40;
  e.cuerpo = {3, 3, 28, 40};
  e.grosor = 2;
  e.arriba = {255, 255, 255};
  e.abajo = {200, 204, 220};
  e.borde = {36, 36, 60};
  std::vector<Superficie> cuadros;
  for (size_t i = 0; i < alfabetos::Numeros.size(); ++i) {
    // The pen moves back by the width digit after this glyph, so the glyph
    // keeps to the columns before that advance, with the usual gap.
    const int avance = e.ancho - (alfabetos::AnchoNumeros[i] - '0');
    const Colocacion col{e.cuerpo.x0, std::min(e.cuerpo.x1, avance - 6), true};
    const std::string c(1, alfabetos::Numeros[i]);
    cuadros.push_back(CuadroConGlifo(e, CuerpoDeLetra(e, c, col)));
  }
  paquete.AgregarGrafico("NumerosGrandes", cuadros, static_cast<int>(cuadros.size()));
}

}  // namespace

void GenerarFuentes(TPaquete& paquete) {
  FuentePequena(paquete);
  FuenteGrande(paquete);
  NumerosGrandes(paquete);
}
