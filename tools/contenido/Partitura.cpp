// The score notation of the game's music.
//
// A score is a text file, one statement per line; ";" starts a comment.
// Lengths are in beats (quarter notes) unless said otherwise.
//
//   titulo <text>            a name for the piece (also seeds the velocity variations)
//   tempo <bpm>              beats per minute (one tempo per piece)
//   compas <beats>           beats per bar (4 by default)
//   bucle                    the piece loops: its end must lead back into its start
//   cola <seconds>           ringing left after a piece that plays once (2.5)
//   swing <share>            share of each beat taken by its first half: 0.5 straight,
//                            0.6 to 0.67 a shuffle
//
//   voz <name> [key value | flag]...
//       an instrument on its own MIDI channel. Keys: programa (General MIDI
//       program counted from 0: 0 piano, 12 marimba, 33 bass, 48 strings, 80
//       square lead...), canal (1..16; by default the next free one, never 10),
//       volumen, pan, reverb, coro (controllers 7, 10, 91, 93; 0..127),
//       octava (octave its notes start in; 4 holds middle C), centro (the
//       key chord figures are voiced around, as a number or a note like c4
//       or f#3), velocidad (starting velocity), legato (percent of each note's
//       length that sounds, 90). Flags: bateria (channel 10, the drum kit
//       `programa` from bank 128), bajo (chord figures play the bass note of
//       slash chords as their root).
//
//   figura <name> [tiempos <beats>] <step>...
//       an accompaniment figure spread evenly over one bar (or over the given
//       beats), played on the chords under it. A step is:
//         1 3 5 7    the chord's root, third, fifth and seventh (7 is the octave
//                    on a triad); 2 4 6 8 9 are the second, fourth, sixth,
//                    octave and ninth above the root
//         a          the whole chord, close voiced around the voice's centro
//         -          holds the step before (struck again when the chord
//                    changes under it);  .  is silent
//       with suffixes ' (octave up) and , (octave down), any number of times,
//       and ! for an accent or ? for a soft step. Tones joined by + sound
//       together ("1+5", "1,+1"). The root is placed within half an octave of
//       the voice's centro.
//
//   ritmo <name> [tiempos <beats>]
//     <drum> <pattern>
//     ...
//   fin
//       a drum pattern over one bar (or the given beats). <drum> is a key
//       number or a name: bombo, caja, aro, palmas, charles (closed hi-hat),
//       pedal, abierto (open hi-hat), platillo (crash), ride, campana (ride
//       bell), pandereta, cencerro, tomalto, tommedio, tombajo, tomgrave,
//       bongoalto, bongobajo, congaalta, congabaja, congaapagada, timbalalto,
//       timbalbajo, agogoalto, agogobajo, cabasa, maracas, claves, bloquealto,
//       bloquebajo, triangulo. The pattern has one character per step, the steps
//       spread evenly: x a hit, X an accent, o a soft hit, . silence; | and
//       spaces are only for the eye.
//
//   seccion <name>
//     compases <n>                  the section's length (optional)
//     acordes <bar> | <bar> | ...   chord symbols; a bar with several chords
//                                   splits evenly, "." continues the chord
//                                   before, a bar "%" repeats the bar before
//     <voice>: <notes>              what a voice plays; more lines continue
//   Chord symbols: a root A..G with # or b, then nothing (major), m, 7, maj7,
//   m7, 6, m6, 9, m9, add9, sus2, sus4, 7sus4, dim, dim7, m7b5, aug or 5 (root,
//   fifth and octave), then
//   optionally /<bass note>. The section is as long as its chords (or its
//   `compases`, or its longest voice, rounded up to whole bars).
//
//   forma <section>...    the order the sections play in; "A*2" plays A twice,
//                         "A+2" plays it two semitones higher (not the drums).
//                         Several forma lines follow each other.
//
// Notes (the text after "<voice>:"), in the tradition of music macro languages:
//   c d e f g a b   a note, with # or + for sharp and - for flat, then a length
//                   (1 whole, 2 half, 4 quarter, 8, 16, 32; 3, 6, 12, 24 for
//                   triplets) and dots; no length means the current default
//   r               a rest;   ^<len>  lengthens the note or rest before
//   &               ties the next note to the one before when it is the same key
//   [ceg]<len>      notes sounding together
//   {...}<len>      the notes inside share the given length in proportion (tuplets)
//   (...)<n>        repeats what is inside n times
//   o<n> > <        octave n, one up, one down
//   l<len>          default length
//   v<n> q<n>       velocity 1..127; percent of the length that sounds
//   Each voice starts every section in its octava, with quarter notes, its
//   velocidad and its legato; the lines of one voice in a section follow on
//   from each other, settings included.
//   !               after a note or chord: accent
//   @<name>[*<n>]   plays a figure or a drum pattern (n times)
//   |               a bar line: it must fall on a bar boundary (checked)
//
// Example:
//   tempo 140
//   bucle
//   voz lead programa 80 octava 5
//   voz bass programa 33 centro e2 bajo
//   figura bounce 1 - 5 - 8 - 5 -
//   seccion A
//     acordes C | F G
//     lead: l8 e g > c4 < g e d c | d4 e f g2
//     bass: @bounce*2
//   forma A*2
#include "tools/contenido/Partitura.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>

namespace partitura {

namespace {

constexpr double Eps = 1e-6;

std::string Minusculas(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::vector<std::string> Palabras(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> r;
  std::string w;
  while (in >> w) r.push_back(w);
  return r;
}

std::string Recortar(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

class TError {
public:
  TError(std::string origen) : FOrigen(std::move(origen)) {}
  [[noreturn]] void operator()(int linea, const std::string& que) const {
    throw std::runtime_error(FOrigen + ":" + std::to_string(linea) + ": " + que);
  }

private:
  std::string FOrigen;
};

int ClaseDeNota(char c) {
  switch (std::tolower(static_cast<unsigned char>(c))) {
    case 'c': return 0;
    case 'd': return 2;
    case 'e': return 4;
    case 'f': return 5;
    case 'g': return 7;
    case 'a': return 9;
    case 'b': return 11;
  }
  return -1;
}

int Entero(const std::string& s, int linea, const TError& error) {
  size_t usado = 0;
  int v = 0;
  try {
    v = std::stoi(s, &usado);
  } catch (...) {
    usado = 0;
  }
  if (usado != s.size() || s.empty()) error(linea, "\"" + s + "\" is not a whole number");
  return v;
}

double Real(const std::string& s, int linea, const TError& error) {
  size_t usado = 0;
  double v = 0;
  try {
    v = std::stod(s, &usado);
  } catch (...) {
    usado = 0;
  }
  if (usado != s.size() || s.empty()) error(linea, "\"" + s + "\" is not a number");
  return v;
}

// A key given as a number ("40") or a note with octave ("e2", "f#3", "bb1").
int Tecla(const std::string& s, int linea, const TError& error) {
  if (!s.empty() && std::isdigit(static_cast<unsigned char>(s[0]))) return Entero(s, linea, error);
  const int clase = s.empty() ? -1 : ClaseDeNota(s[0]);
  if (clase < 0) error(linea, "\"" + s + "\" is not a key");
  size_t i = 1;
  int alteracion = 0;
  while (i < s.size() && (s[i] == '#' || s[i] == 'b' || s[i] == '-' || s[i] == '+')) {
    alteracion += (s[i] == '#' || s[i] == '+') ? 1 : -1;
    ++i;
  }
  return 12 * (Entero(s.substr(i), linea, error) + 1) + clase + alteracion;
}

// --- chords --------------------------------------------------------------------

struct TAcorde {
  int raiz = 0;                 // pitch class
  std::vector<int> intervalos;  // from the root, ascending, starting with 0
  int bajo = -1;                // pitch class of a slash bass, -1 none
};

TAcorde LeerAcorde(const std::string& s, int linea, const TError& error) {
  TAcorde a;
  if (s.empty() || ClaseDeNota(s[0]) < 0 || !std::isupper(static_cast<unsigned char>(s[0])))
    error(linea, "\"" + s + "\" is not a chord");
  a.raiz = ClaseDeNota(s[0]);
  size_t i = 1;
  if (i < s.size() && (s[i] == '#' || s[i] == 'b')) a.raiz += s[i++] == '#' ? 1 : -1;
  a.raiz = (a.raiz + 12) % 12;
  std::string calidad = s.substr(i);
  const size_t barra = calidad.find('/');
  if (barra != std::string::npos) {
    const std::string b = calidad.substr(barra + 1);
    calidad = calidad.substr(0, barra);
    if (b.empty() || ClaseDeNota(b[0]) < 0) error(linea, "bad bass note in chord \"" + s + "\"");
    a.bajo = ClaseDeNota(b[0]);
    if (b.size() == 2 && (b[1] == '#' || b[1] == 'b')) a.bajo += b[1] == '#' ? 1 : -1;
    else if (b.size() != 1) error(linea, "bad bass note in chord \"" + s + "\"");
    a.bajo = (a.bajo + 12) % 12;
  }
  static const std::map<std::string, std::vector<int>> calidades = {
      {"", {0, 4, 7}},          {"m", {0, 3, 7}},           {"7", {0, 4, 7, 10}},    {"maj7", {0, 4, 7, 11}},
      {"m7", {0, 3, 7, 10}},    {"6", {0, 4, 7, 9}},        {"m6", {0, 3, 7, 9}},    {"9", {0, 4, 7, 10, 14}},
      {"m9", {0, 3, 7, 10, 14}}, {"add9", {0, 4, 7, 14}},   {"sus2", {0, 2, 7}},     {"sus4", {0, 5, 7}},
      {"7sus4", {0, 5, 7, 10}}, {"dim", {0, 3, 6}},         {"dim7", {0, 3, 6, 9}},  {"m7b5", {0, 3, 6, 10}},
      {"aug", {0, 4, 8}},       {"5", {0, 7, 12}},
  };
  const auto q = calidades.find(calidad);
  if (q == calidades.end()) error(linea, "unknown chord quality in \"" + s + "\"");
  a.intervalos = q->second;
  return a;
}

struct TTramoAcorde {
  double desde, hasta;
  TAcorde acorde;
};

// --- figures and drum patterns ----------------------------------------------------

struct TPaso {
  enum Tipo { Silencio, Mantener, Tono, Todo } tipo = Silencio;
  struct TGrado {
    int grado = 1;     // 1..9
    int octavas = 0;
  };
  std::vector<TGrado> grados;  // for Tono: one or more tones struck together
  int octavas = 0;             // for Todo
  int acento = 0;    // +1 accent, -1 soft
};

struct TFigura {
  double tiempos = 0;  // 0: one bar
  std::vector<TPaso> pasos;
};

struct TFilaRitmo {
  int tecla;
  std::string patron;
};

struct TRitmo {
  double tiempos = 0;
  std::vector<TFilaRitmo> filas;
};

int Tambor(const std::string& nombre, int linea, const TError& error) {
  static const std::map<std::string, int> tambores = {
      {"bombo", 36},     {"bombo2", 35},     {"aro", 37},          {"caja", 38},        {"palmas", 39},
      {"caja2", 40},     {"tomgrave", 41},   {"charles", 42},      {"tombajo", 45},     {"pedal", 44},
      {"abierto", 46},   {"tommedio", 47},   {"platillo", 49},     {"tomalto", 50},     {"ride", 51},
      {"china", 52},     {"campana", 53},    {"pandereta", 54},    {"splash", 55},      {"cencerro", 56},
      {"platillo2", 57}, {"bongoalto", 60},  {"bongobajo", 61},    {"congaapagada", 62}, {"congaalta", 63},
      {"congabaja", 64}, {"timbalalto", 65}, {"timbalbajo", 66},   {"agogoalto", 67},   {"agogobajo", 68},
      {"cabasa", 69},    {"maracas", 70},    {"claves", 75},       {"bloquealto", 76},  {"bloquebajo", 77},
      {"triangulo", 81}, {"trianguloapagado", 80},
  };
  const auto t = tambores.find(Minusculas(nombre));
  if (t != tambores.end()) return t->second;
  if (!nombre.empty() && std::isdigit(static_cast<unsigned char>(nombre[0]))) return Entero(nombre, linea, error);
  error(linea, "unknown drum \"" + nombre + "\"");
}

// --- sections ---------------------------------------------------------------------

struct TLineaVoz {
  int linea;
  std::string texto;
};

struct TSeccion {
  std::string nombre;
  int linea = 0;
  int compases = 0;
  std::vector<std::pair<int, std::string>> acordes;  // lines of chord text
  std::vector<std::pair<std::string, std::vector<TLineaVoz>>> voces;  // in order of first appearance
};

// A note of a section, before the gate shortens it.
struct TNotaSeccion {
  double inicio, largo;
  int tecla, velocidad, legato;
  size_t voz;
};

struct TEstado {
  int octava = 4;
  double largo = 1;  // beats
  int velocidad = 90;
  int legato = 90;
};

// Expands "(...)n" groups, innermost first.
std::string ExpandirRepeticiones(std::string s, int linea, const TError& error) {
  for (;;) {
    const size_t cierre = s.find(')');
    if (cierre == std::string::npos) break;
    const size_t apertura = s.rfind('(', cierre);
    if (apertura == std::string::npos) error(linea, "\")\" without \"(\"");
    size_t fin = cierre + 1;
    while (fin < s.size() && std::isdigit(static_cast<unsigned char>(s[fin]))) ++fin;
    const int veces = fin > cierre + 1 ? std::stoi(s.substr(cierre + 1, fin - cierre - 1)) : 2;
    const std::string dentro = s.substr(apertura + 1, cierre - apertura - 1);
    std::string repetido;
    for (int k = 0; k < veces; ++k) repetido += " " + dentro + " ";
    s = s.substr(0, apertura) + repetido + s.substr(fin);
  }
  if (s.find('(') != std::string::npos) error(linea, "\"(\" without \")\"");
  return s;
}

class TLectorNotas {
public:
  TLectorNotas(const std::map<std::string, TFigura>& figuras, const std::map<std::string, TRitmo>& ritmos,
               const std::vector<TTramoAcorde>& acordes, const TVoz& voz, size_t indiceVoz, double compas,
               const TError& error)
      : FFiguras(figuras), FRitmos(ritmos), FAcordes(acordes), FVoz(voz), FIndice(indiceVoz), FCompas(compas),
        FError(error) {
    FEstado.octava = voz.octava;
    FEstado.velocidad = voz.velocidad;
    FEstado.legato = voz.legato;
  }

  void Leer(const std::string& texto, int linea) {
    FLinea = linea;
    FTexto = ExpandirRepeticiones(texto, linea, FError);
    FI = 0;
    Secuencia('\0', FNotas, FPos);
  }

  double Posicion() const { return FPos; }
  std::vector<TNotaSeccion>& Notas() { return FNotas; }

private:
  [[noreturn]] void Fallo(const std::string& que) const { FError(FLinea, que); }

  void Blancos() {
    while (FI < FTexto.size() && std::isspace(static_cast<unsigned char>(FTexto[FI]))) ++FI;
  }
  bool Hay(char c) {
    Blancos();
    if (FI < FTexto.size() && FTexto[FI] == c) {
      ++FI;
      return true;
    }
    return false;
  }
  bool HayNumero() {
    return FI < FTexto.size() && std::isdigit(static_cast<unsigned char>(FTexto[FI]));
  }
  int Numero() {
    if (!HayNumero()) Fallo(std::string("a number was expected after \"") + FTexto[FI - 1] + "\"");
    int v = 0;
    while (HayNumero()) v = v * 10 + (FTexto[FI++] - '0');
    return v;
  }
  // A length: a number (or the default) and dots.
  double Largo(double porDefecto) {
    double l = porDefecto;
    if (HayNumero()) {
      const int n = Numero();
      if (n <= 0 || n > 64) Fallo("length " + std::to_string(n) + " is out of range");
      l = 4.0 / n;
    }
    double extra = l / 2;
    while (FI < FTexto.size() && FTexto[FI] == '.') {
      l += extra;
      extra /= 2;
      ++FI;
    }
    return l;
  }
  int Acento(int velocidad) {
    if (FI < FTexto.size() && FTexto[FI] == '!') {
      ++FI;
      return std::min(127, velocidad + 18);
    }
    return velocidad;
  }
  // A note letter with its accidentals, at the current octave.
  int TeclaDeNota() {
    int tecla = 12 * (FEstado.octava + 1) + ClaseDeNota(FTexto[FI++]);
    while (FI < FTexto.size() && (FTexto[FI] == '#' || FTexto[FI] == '+' || FTexto[FI] == '-')) {
      tecla += FTexto[FI] == '-' ? -1 : 1;
      ++FI;
    }
    if (tecla < 0 || tecla > 127) Fallo("note out of the keyboard");
    return tecla;
  }

  void Sonar(std::vector<TNotaSeccion>& destino, double inicio, double largo, int tecla, int velocidad) {
    destino.push_back({inicio, largo, tecla, velocidad, FEstado.legato, FIndice});
  }

  // Reads items up to `fin` ('\0': the end of the text) into `destino`,
  // advancing `pos`.
  void Secuencia(char fin, std::vector<TNotaSeccion>& destino, double& pos) {
    for (;;) {
      Blancos();
      if (FI >= FTexto.size()) {
        if (fin != '\0') Fallo(std::string("\"") + fin + "\" is missing");
        return;
      }
      const char c = FTexto[FI];
      if (c == fin) {
        ++FI;
        return;
      }
      if (ClaseDeNota(c) >= 0 && std::islower(static_cast<unsigned char>(c))) {
        const int tecla = TeclaDeNota();
        const double l = Largo(FEstado.largo);
        const int vel = Acento(FEstado.velocidad);
        bool ligada = false;
        if (FLigar) {
          for (size_t k : FUltimas)
            if (k < destino.size() && destino[k].tecla == tecla && std::fabs(destino[k].inicio + destino[k].largo - pos) < Eps) {
              destino[k].largo += l;
              FUltimas = {k};
              ligada = true;
              break;
            }
        }
        if (!ligada) {
          Sonar(destino, pos, l, tecla, vel);
          FUltimas = {destino.size() - 1};
        }
        FLigar = false;
        pos += l;
      } else if (c == 'r') {
        ++FI;
        pos += Largo(FEstado.largo);
        FUltimas.clear();
      } else if (c == '^') {
        ++FI;
        const double l = Largo(FEstado.largo);
        for (size_t k : FUltimas)
          if (k < destino.size()) destino[k].largo += l;
        pos += l;
      } else if (c == '&') {
        ++FI;
        FLigar = true;
      } else if (c == 'o') {
        ++FI;
        FEstado.octava = Numero();
        if (FEstado.octava > 9) Fallo("octave out of range");
      } else if (c == '>') {
        ++FI;
        ++FEstado.octava;
      } else if (c == '<') {
        ++FI;
        --FEstado.octava;
      } else if (c == 'l') {
        ++FI;
        if (!HayNumero()) Fallo("\"l\" needs a length");
        FEstado.largo = Largo(FEstado.largo);
      } else if (c == 'v') {
        ++FI;
        FEstado.velocidad = std::clamp(Numero(), 1, 127);
      } else if (c == 'q') {
        ++FI;
        FEstado.legato = std::clamp(Numero(), 5, 100);
      } else if (c == '[') {
        ++FI;
        const int octava = FEstado.octava;
        std::vector<int> teclas;
        for (;;) {
          Blancos();
          if (FI >= FTexto.size()) Fallo("\"]\" is missing");
          const char d = FTexto[FI];
          if (d == ']') {
            ++FI;
            break;
          }
          if (d == '>') {
            ++FI;
            ++FEstado.octava;
          } else if (d == '<') {
            ++FI;
            --FEstado.octava;
          } else if (d == 'o') {
            ++FI;
            FEstado.octava = Numero();
          } else if (ClaseDeNota(d) >= 0 && std::islower(static_cast<unsigned char>(d))) {
            teclas.push_back(TeclaDeNota());
          } else {
            Fallo(std::string("unexpected \"") + d + "\" in a chord");
          }
        }
        FEstado.octava = octava;
        if (teclas.empty()) Fallo("empty chord");
        const double l = Largo(FEstado.largo);
        const int vel = Acento(FEstado.velocidad);
        FUltimas.clear();
        for (int t : teclas) {
          Sonar(destino, pos, l, t, vel);
          FUltimas.push_back(destino.size() - 1);
        }
        FLigar = false;
        pos += l;
      } else if (c == '{') {
        ++FI;
        std::vector<TNotaSeccion> dentro;
        double largoNatural = 0;
        const std::vector<size_t> antes = FUltimas;
        FUltimas.clear();
        Secuencia('}', dentro, largoNatural);
        const double l = Largo(FEstado.largo);
        if (largoNatural <= 0) Fallo("empty tuplet");
        const double escala = l / largoNatural;
        FUltimas.clear();
        for (TNotaSeccion n : dentro) {
          n.inicio = pos + n.inicio * escala;
          n.largo *= escala;
          destino.push_back(n);
        }
        if (!dentro.empty()) FUltimas = {destino.size() - 1};
        pos += l;
      } else if (c == '|') {
        ++FI;
        if (&destino == &FNotas) {
          const double compases = pos / FCompas;
          if (std::fabs(compases - std::round(compases)) > Eps)
            Fallo("bar line at beat " + std::to_string(pos) + " is not on a bar boundary");
        }
      } else if (c == '@') {
        ++FI;
        const size_t desde = FI;
        while (FI < FTexto.size() && (std::isalnum(static_cast<unsigned char>(FTexto[FI])) || FTexto[FI] == '_')) ++FI;
        const std::string nombre = FTexto.substr(desde, FI - desde);
        int veces = 1;
        if (FI < FTexto.size() && FTexto[FI] == '*') {
          ++FI;
          veces = Numero();
        }
        if (&destino != &FNotas) Fallo("figures cannot be played inside a tuplet");
        for (int k = 0; k < veces; ++k) Figura(nombre, pos);
        FUltimas.clear();
      } else {
        Fallo(std::string("unexpected \"") + c + "\"");
      }
    }
  }

  const TAcorde& AcordeEn(double pos) const {
    for (const TTramoAcorde& t : FAcordes)
      if (pos >= t.desde - Eps && pos < t.hasta - Eps) return t.acorde;
    FError(FLinea, "no chord at beat " + std::to_string(pos) + " for a figure");
  }

  // The key of a chord tone, the root placed within half an octave of centro.
  std::vector<int> Tonos(const TPaso& p, const TAcorde& a) const {
    auto cerca = [&](int clase, int centro) {
      int t = centro - 6 + ((clase - (centro - 6)) % 12 + 12) % 12;
      return t;
    };
    std::vector<int> r;
    if (p.tipo == TPaso::Todo) {
      for (int i : a.intervalos) r.push_back(cerca((a.raiz + i) % 12, FVoz.centro + 1));
      std::sort(r.begin(), r.end());
      r.erase(std::unique(r.begin(), r.end()), r.end());
      for (int& t : r) t += 12 * p.octavas;
    } else {
      const int raiz = cerca(a.raiz, FVoz.centro);
      for (const TPaso::TGrado& g : p.grados) {
        int t = raiz;
        switch (g.grado) {
          case 1: t = (FVoz.bajo && a.bajo >= 0) ? cerca(a.bajo, FVoz.centro) : raiz; break;
          case 3: t = raiz + a.intervalos[1]; break;
          case 5: t = raiz + a.intervalos[2]; break;
          case 7: t = raiz + (a.intervalos.size() > 3 ? a.intervalos[3] : 12); break;
          case 2: t = raiz + 2; break;
          case 4: t = raiz + 5; break;
          case 6: t = raiz + 9; break;
          case 8: t = raiz + 12; break;
          case 9: t = raiz + 14; break;
        }
        r.push_back(t + 12 * g.octavas);
      }
    }
    return r;
  }

  void Figura(const std::string& nombre, double& pos) {
    const auto f = FFiguras.find(nombre);
    if (f != FFiguras.end()) {
      const double span = f->second.tiempos > 0 ? f->second.tiempos : FCompas;
      const double paso = span / static_cast<double>(f->second.pasos.size());
      std::vector<size_t> sonando;
      const TPaso* tocado = nullptr;       // the step that sounds now
      const TAcorde* acordeTocado = nullptr;
      for (size_t k = 0; k < f->second.pasos.size(); ++k) {
        const TPaso* p = &f->second.pasos[k];
        const double t = pos + paso * static_cast<double>(k);
        if (p->tipo == TPaso::Mantener) {
          // A held step goes on while the chord stays; on a new chord the
          // step is struck again in the new chord.
          if (!tocado) continue;
          if (&AcordeEn(t) == acordeTocado) {
            for (size_t i : sonando) FNotas[i].largo += paso;
            continue;
          }
          p = tocado;
        }
        sonando.clear();
        tocado = nullptr;
        if (p->tipo == TPaso::Silencio) continue;
        int vel = FEstado.velocidad;
        if (p->acento > 0) vel = std::min(127, vel + 18);
        if (p->acento < 0) vel = std::max(1, vel * 11 / 20);
        tocado = p;
        acordeTocado = &AcordeEn(t);
        for (int tecla : Tonos(*p, *acordeTocado)) {
          if (tecla < 0 || tecla > 127) Fallo("figure \"" + nombre + "\" leaves the keyboard");
          Sonar(FNotas, t, paso, tecla, vel);
          sonando.push_back(FNotas.size() - 1);
        }
      }
      pos += span;
      return;
    }
    const auto r = FRitmos.find(nombre);
    if (r != FRitmos.end()) {
      const double span = r->second.tiempos > 0 ? r->second.tiempos : FCompas;
      for (const TFilaRitmo& fila : r->second.filas) {
        const double paso = span / static_cast<double>(fila.patron.size());
        for (size_t k = 0; k < fila.patron.size(); ++k) {
          const char c = fila.patron[k];
          if (c == '.') continue;
          int vel = FEstado.velocidad;
          if (c == 'X') vel = std::min(127, vel + 22);
          if (c == 'o') vel = std::max(1, vel * 11 / 20);
          Sonar(FNotas, pos + paso * static_cast<double>(k), paso, fila.tecla, vel);
        }
      }
      pos += span;
      return;
    }
    Fallo("no figure or drum pattern is called \"" + nombre + "\"");
  }

  const std::map<std::string, TFigura>& FFiguras;
  const std::map<std::string, TRitmo>& FRitmos;
  const std::vector<TTramoAcorde>& FAcordes;
  const TVoz& FVoz;
  size_t FIndice;
  double FCompas;
  const TError& FError;
  TEstado FEstado;
  std::vector<TNotaSeccion> FNotas;
  double FPos = 0;
  std::vector<size_t> FUltimas;
  bool FLigar = false;
  int FLinea = 0;
  std::string FTexto;
  size_t FI = 0;
};

TPaso LeerPaso(const std::string& s, int linea, const TError& error) {
  TPaso p;
  if (s == "-") {
    p.tipo = TPaso::Mantener;
    return p;
  }
  if (s == ".") return p;
  auto malo = [&]() { error(linea, "\"" + s + "\" is not a figure step"); };
  size_t i = 0;
  int* octavas = nullptr;
  if (s[0] == 'a') {
    p.tipo = TPaso::Todo;
    octavas = &p.octavas;
    i = 1;
  } else {
    p.tipo = TPaso::Tono;
  }
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (p.tipo == TPaso::Tono && std::isdigit(static_cast<unsigned char>(c)) && c != '0' &&
        (p.grados.empty() || s[i - 1] == '+')) {
      p.grados.push_back({c - '0', 0});
      octavas = &p.grados.back().octavas;
    } else if (c == '+' && p.tipo == TPaso::Tono && !p.grados.empty() && i + 1 < s.size()) {
      continue;
    } else if (c == '\'' && octavas) {
      ++*octavas;
    } else if (c == ',' && octavas) {
      --*octavas;
    } else if (c == '!') {
      p.acento = 1;
    } else if (c == '?') {
      p.acento = -1;
    } else {
      malo();
    }
  }
  if (p.tipo == TPaso::Tono && p.grados.empty()) malo();
  return p;
}

uint32_t Fnv(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

}  // namespace

double TObra::Segundos(double pulso) const {
  const double entero = std::floor(pulso);
  const double f = pulso - entero;
  const double s = std::clamp(swing, 0.3, 0.75);
  const double g = f < 0.5 ? f * 2 * s : s + (f - 0.5) * 2 * (1 - s);
  return (entero + g) * 60.0 / tempo;
}

TObra Leer(const std::string& texto, const std::string& origen) {
  const TError error(origen);
  TObra obra;
  std::map<std::string, TFigura> figuras;
  std::map<std::string, TRitmo> ritmos;
  std::vector<TSeccion> secciones;
  std::vector<std::pair<int, std::string>> forma;
  bool tieneTempo = false;
  int canalLibre = 0;
  std::vector<bool> canalUsado(16, false);

  std::vector<std::string> lineas;
  {
    std::istringstream in(texto);
    std::string l;
    while (std::getline(in, l)) {
      const size_t c = l.find(';');
      if (c != std::string::npos) l = l.substr(0, c);
      lineas.push_back(Recortar(l));
    }
  }

  TSeccion* seccion = nullptr;
  for (size_t n = 0; n < lineas.size(); ++n) {
    const int linea = static_cast<int>(n) + 1;
    const std::string& l = lineas[n];
    if (l.empty()) continue;
    const std::vector<std::string> p = Palabras(l);
    const std::string clave = p[0];

    // A voice line of the current section.
    if (clave.back() == ':' || (p.size() > 1 && p[1] == ":") || clave.find(':') != std::string::npos) {
      const size_t dos = l.find(':');
      const std::string nombre = Recortar(l.substr(0, dos));
      if (!seccion) error(linea, "notes outside a section");
      auto v = std::find_if(seccion->voces.begin(), seccion->voces.end(), [&](const auto& e) { return e.first == nombre; });
      if (v == seccion->voces.end()) {
        seccion->voces.push_back({nombre, {}});
        v = seccion->voces.end() - 1;
      }
      v->second.push_back({linea, l.substr(dos + 1)});
      continue;
    }
    if (clave == "acordes" || clave == "compases") {
      if (!seccion) error(linea, "\"" + clave + "\" outside a section");
      if (clave == "acordes") seccion->acordes.push_back({linea, l.substr(clave.size())});
      else if (p.size() != 2 || (seccion->compases = Entero(p[1], linea, error)) <= 0) error(linea, "compases needs a count");
      continue;
    }
    seccion = nullptr;
    if (clave == "titulo") {
      obra.titulo = Recortar(l.substr(clave.size()));
    } else if (clave == "tempo") {
      if (p.size() != 2) error(linea, "tempo needs one value");
      obra.tempo = Real(p[1], linea, error);
      if (obra.tempo < 20 || obra.tempo > 400) error(linea, "tempo out of range");
      tieneTempo = true;
    } else if (clave == "compas") {
      if (p.size() != 2) error(linea, "compas needs one value");
      obra.tiempos = Entero(p[1], linea, error);
      if (obra.tiempos < 1 || obra.tiempos > 16) error(linea, "compas out of range");
    } else if (clave == "bucle") {
      obra.bucle = true;
    } else if (clave == "cola") {
      if (p.size() != 2) error(linea, "cola needs one value");
      obra.cola = std::clamp(Real(p[1], linea, error), 0.0, 20.0);
    } else if (clave == "swing") {
      if (p.size() != 2) error(linea, "swing needs one value");
      obra.swing = Real(p[1], linea, error);
      if (obra.swing < 0.3 || obra.swing > 0.75) error(linea, "swing out of range (0.3 to 0.75)");
    } else if (clave == "voz") {
      if (p.size() < 2) error(linea, "voz needs a name");
      TVoz v;
      v.nombre = p[1];
      for (const TVoz& otra : obra.voces)
        if (otra.nombre == v.nombre) error(linea, "voice \"" + v.nombre + "\" declared twice");
      bool centroDado = false;
      for (size_t i = 2; i < p.size(); ++i) {
        const std::string& k = p[i];
        if (k == "bateria") {
          v.bateria = true;
          v.canal = 9;
          continue;
        }
        if (k == "bajo") {
          v.bajo = true;
          continue;
        }
        if (i + 1 >= p.size()) error(linea, "\"" + k + "\" needs a value");
        const std::string& valor = p[++i];
        if (k == "programa") v.programa = Entero(valor, linea, error);
        else if (k == "canal") v.canal = Entero(valor, linea, error) - 1;
        else if (k == "volumen") v.volumen = Entero(valor, linea, error);
        else if (k == "pan") v.pan = Entero(valor, linea, error);
        else if (k == "reverb") v.reverb = Entero(valor, linea, error);
        else if (k == "coro") v.coro = Entero(valor, linea, error);
        else if (k == "octava") v.octava = Entero(valor, linea, error);
        else if (k == "centro") {
          v.centro = Tecla(valor, linea, error);
          centroDado = true;
        } else if (k == "velocidad") v.velocidad = Entero(valor, linea, error);
        else if (k == "legato") v.legato = Entero(valor, linea, error);
        else error(linea, "unknown voice setting \"" + k + "\"");
      }
      if (!centroDado) v.centro = 12 * (v.octava + 1);
      if (v.programa < 0 || v.programa > 127) error(linea, "programa out of range 0..127");
      for (int x : {v.volumen, v.pan, v.reverb, v.coro, v.velocidad})
        if (x < 0 || x > 127) error(linea, "a controller value is out of range 0..127");
      if (v.legato < 5 || v.legato > 100) error(linea, "legato out of range 5..100");
      if (v.canal == -1) {
        while (canalLibre < 16 && (canalLibre == 9 || canalUsado[canalLibre])) ++canalLibre;
        if (canalLibre >= 16) error(linea, "no MIDI channel left");
        v.canal = canalLibre;
      }
      if (v.canal < 0 || v.canal > 15) error(linea, "canal out of range 1..16");
      if (canalUsado[v.canal]) error(linea, "MIDI channel " + std::to_string(v.canal + 1) + " used twice");
      if (v.canal == 9 && !v.bateria) error(linea, "channel 10 is the drum channel");
      canalUsado[v.canal] = true;
      obra.voces.push_back(v);
    } else if (clave == "figura") {
      if (p.size() < 3) error(linea, "figura needs a name and steps");
      TFigura f;
      size_t i = 2;
      if (p[2] == "tiempos") {
        if (p.size() < 5) error(linea, "figura needs steps");
        f.tiempos = Real(p[3], linea, error);
        i = 4;
      }
      for (; i < p.size(); ++i) f.pasos.push_back(LeerPaso(p[i], linea, error));
      if (!figuras.emplace(p[1], f).second || ritmos.count(p[1])) error(linea, "\"" + p[1] + "\" defined twice");
    } else if (clave == "ritmo") {
      if (p.size() != 2 && !(p.size() == 4 && p[2] == "tiempos")) error(linea, "ritmo needs a name");
      TRitmo r;
      if (p.size() == 4) r.tiempos = Real(p[3], linea, error);
      size_t m = n + 1;
      for (; m < lineas.size() && lineas[m] != "fin"; ++m) {
        if (lineas[m].empty()) continue;
        const std::vector<std::string> q = Palabras(lineas[m]);
        TFilaRitmo fila{Tambor(q[0], static_cast<int>(m) + 1, error), ""};
        for (size_t k = 1; k < q.size(); ++k)
          for (char c : q[k]) {
            if (c == '|') continue;
            if (c != 'x' && c != 'X' && c != 'o' && c != '.') error(static_cast<int>(m) + 1, std::string("\"") + c + "\" in a drum pattern");
            fila.patron += c;
          }
        if (fila.patron.empty()) error(static_cast<int>(m) + 1, "empty drum pattern row");
        r.filas.push_back(fila);
      }
      if (m >= lineas.size()) error(linea, "ritmo without \"fin\"");
      if (r.filas.empty()) error(linea, "empty drum pattern");
      if (!ritmos.emplace(p[1], r).second || figuras.count(p[1])) error(linea, "\"" + p[1] + "\" defined twice");
      n = m;
    } else if (clave == "seccion") {
      if (p.size() != 2) error(linea, "seccion needs one name");
      for (const TSeccion& s : secciones)
        if (s.nombre == p[1]) error(linea, "section \"" + p[1] + "\" defined twice");
      secciones.push_back({});
      seccion = &secciones.back();
      seccion->nombre = p[1];
      seccion->linea = linea;
    } else if (clave == "forma") {
      for (size_t i = 1; i < p.size(); ++i) forma.push_back({linea, p[i]});
    } else {
      error(linea, "unknown statement \"" + clave + "\"");
    }
  }
  if (!tieneTempo) error(1, "the score has no tempo");
  if (forma.empty()) error(static_cast<int>(lineas.size()), "the score has no forma");
  if (obra.titulo.empty()) obra.titulo = origen;

  // Each section, once: its length and its notes from its own start.
  const double compas = obra.tiempos;
  struct THecha {
    double largo;
    std::vector<TNotaSeccion> notas;
  };
  std::map<std::string, THecha> hechas;
  for (const TSeccion& s : secciones) {
    std::vector<TTramoAcorde> acordes;
    int compasesAcordes = 0;
    std::vector<std::pair<std::string, int>> anterior;  // tokens of the bar before
    for (const auto& [linea, t] : s.acordes) {
      std::string resto = t;
      std::vector<std::string> compasesTexto;
      size_t b;
      while ((b = resto.find('|')) != std::string::npos) {
        compasesTexto.push_back(resto.substr(0, b));
        resto = resto.substr(b + 1);
      }
      compasesTexto.push_back(resto);
      for (const std::string& ct : compasesTexto) {
        std::vector<std::string> fichas = Palabras(ct);
        if (fichas.empty()) continue;
        if (fichas.size() == 1 && fichas[0] == "%") {
          if (anterior.empty()) error(linea, "\"%\" with no bar before");
          fichas.clear();
          for (const auto& a : anterior) fichas.push_back(a.first);
        }
        anterior.clear();
        const double desde = compasesAcordes * compas;
        const double paso = compas / static_cast<double>(fichas.size());
        for (size_t k = 0; k < fichas.size(); ++k) {
          anterior.push_back({fichas[k], linea});
          const double t0 = desde + paso * static_cast<double>(k);
          if (fichas[k] == ".") {
            if (acordes.empty()) error(linea, "\".\" with no chord before");
            acordes.back().hasta = t0 + paso;
            continue;
          }
          acordes.push_back({t0, t0 + paso, LeerAcorde(fichas[k], linea, error)});
        }
        ++compasesAcordes;
      }
    }
    if (s.compases > 0 && compasesAcordes > 0 && s.compases != compasesAcordes)
      error(s.linea, "section \"" + s.nombre + "\" has " + std::to_string(s.compases) + " bars but chords for " +
                         std::to_string(compasesAcordes));
    double largo = (s.compases > 0 ? s.compases : compasesAcordes) * compas;

    THecha hecha;
    for (const auto& [nombre, lineasVoz] : s.voces) {
      const auto v = std::find_if(obra.voces.begin(), obra.voces.end(), [&n = nombre](const TVoz& x) { return x.nombre == n; });
      if (v == obra.voces.end()) error(lineasVoz.front().linea, "no voice is called \"" + nombre + "\"");
      TLectorNotas lector(figuras, ritmos, acordes, *v, static_cast<size_t>(v - obra.voces.begin()), compas, error);
      for (const TLineaVoz& lv : lineasVoz) lector.Leer(lv.texto, lv.linea);
      if (largo > 0 && lector.Posicion() > largo + Eps)
        error(lineasVoz.back().linea, "voice \"" + nombre + "\" runs " + std::to_string(lector.Posicion() - largo) +
                                          " beats past the end of section \"" + s.nombre + "\"");
      if (s.compases == 0 && compasesAcordes == 0) largo = std::max(largo, lector.Posicion());
      for (const TNotaSeccion& nota : lector.Notas()) hecha.notas.push_back(nota);
    }
    hecha.largo = std::ceil(largo / compas - Eps) * compas;
    if (hecha.largo <= 0) error(s.linea, "section \"" + s.nombre + "\" is empty");
    hechas[s.nombre] = std::move(hecha);
  }

  // The form: sections one after another, some transposed.
  uint32_t azar = Fnv(obra.titulo);
  auto variacion = [&]() {
    azar ^= azar << 13;
    azar ^= azar >> 17;
    azar ^= azar << 5;
    return static_cast<int>(azar % 7) - 3;  // -3..3
  };
  double t = 0;
  for (const auto& [linea, ficha] : forma) {
    size_t i = 0;
    while (i < ficha.size() && (std::isalnum(static_cast<unsigned char>(ficha[i])) || ficha[i] == '_')) ++i;
    const std::string nombre = ficha.substr(0, i);
    int transporte = 0, veces = 1;
    if (i < ficha.size() && (ficha[i] == '+' || ficha[i] == '-')) {
      size_t j = i + 1;
      while (j < ficha.size() && std::isdigit(static_cast<unsigned char>(ficha[j]))) ++j;
      transporte = Entero(ficha.substr(i, j - i), linea, error);
      i = j;
    }
    if (i < ficha.size() && ficha[i] == '*') {
      veces = Entero(ficha.substr(i + 1), linea, error);
      i = ficha.size();
    }
    if (i != ficha.size() || veces < 1) error(linea, "\"" + ficha + "\" is not a form entry");
    const auto h = hechas.find(nombre);
    if (h == hechas.end()) error(linea, "no section is called \"" + nombre + "\"");
    for (int k = 0; k < veces; ++k) {
      for (const TNotaSeccion& n : h->second.notas) {
        const TVoz& v = obra.voces[n.voz];
        TNota nota;
        nota.canal = v.canal;
        nota.tecla = n.tecla + (v.bateria ? 0 : transporte);
        if (nota.tecla < 0 || nota.tecla > 127) error(linea, "a transposed note leaves the keyboard");
        nota.velocidad = std::clamp(n.velocidad + variacion(), 1, 127);
        nota.inicio = t + n.inicio;
        nota.fin = nota.inicio + std::max(0.02, n.largo * n.legato / 100.0);
        obra.notas.push_back(nota);
      }
      t += h->second.largo;
    }
  }
  obra.pulsos = t;
  std::stable_sort(obra.notas.begin(), obra.notas.end(), [](const TNota& a, const TNota& b) { return a.inicio < b.inicio; });
  return obra;
}

}  // namespace partitura
