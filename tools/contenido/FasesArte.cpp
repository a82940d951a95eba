/*
 * Drawing helpers for the art sets: the perspective factor K and its inverse R, a seeded random
 * generator, cairo fill, outline and shading helpers, surface makers and sine-sum ridge lines. It
 * also packs frames into keyed or opaque TImagenFase pictures and removes key pixels. PintarCamino
 * paints one road background row by row, blending the tones of striped patterns by how much of
 * each row's depth range they cover. It then outlines the edges and lets a callback draw repeating
 * details far to near. FondosCamino calls it for four phases of each of three curve groups.
 */
#include "tools/contenido/FasesArte.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace lienzo;

namespace fases {

namespace geometria {
// Behind the camera K is linear. Up to r 4096 it is r / (r + 4096), and beyond that sqrt(r) / 128,
// both 0.5 at 4096, so K is continuous and reaches 1 at 16384.
double K(double r) {
  if (r < 0) return r / 4096.0;
  if (r < 4096) return r / (r + 4096.0);
  return std::sqrt(r) / 128.0;
}
// The inverse of K, piece by piece: k 0.25 gives 4096 x 0.25 / 0.75 = 1365.3, and k 0.75 gives
// 96^2 = 9216.
double R(double k) {
  if (k < 0) return 4096.0 * k;
  if (k < 0.5) return 4096.0 * k / (1.0 - k);
  return (128.0 * k) * (128.0 * k);
}
}  // namespace geometria

namespace arte {

// Each call advances the state by a fixed step and mixes it with shifts and multiplications, so
// one seed always gives one sequence.
uint64_t TAzar::Siguiente() {
  uint64_t z = (FEstado += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The top 53 bits scaled by 2^-53 give a value in [0, 1).
double TAzar::Uniforme() { return static_cast<double>(Siguiente() >> 11) * (1.0 / 9007199254740992.0); }

namespace {

// The translation lives inside save/restore, so only the appended copy is shifted.
void Anadir(cairo_t* cr, const cairo_path_t* camino, double dx, double dy) {
  cairo_save(cr);
  cairo_translate(cr, dx, dy);
  cairo_append_path(cr, camino);
  cairo_restore(cr);
}

}  // namespace

// Consumes the current path: it is copied, cleared, then redrawn for the outline, the fill and the
// two rims.
void Sombreado(cairo_t* cr, Color c, double d, double borde) {
  cairo_path_t* camino = cairo_copy_path(cr);
  cairo_new_path(cr);
  // The outline first, twice as wide: the fill covers its inner half, and
  // shapes made of overlapping parts get one outline around the whole.
  if (borde > 0) {
    Anadir(cr, camino, 0, 0);
    Fuente(cr, Oscurecer(c, 0.45));
    cairo_set_line_width(cr, 2 * borde);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  }
  Anadir(cr, camino, 0, 0);
  Fuente(cr, c);
  cairo_fill(cr);
  // A rim of the shape in one tone: the shape less itself moved by (dx, dy).
  auto orla = [&](Color tono, double dx, double dy) {
    cairo_push_group(cr);
    Anadir(cr, camino, 0, 0);
    Fuente(cr, tono);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    Anadir(cr, camino, dx, dy);
    Fuente(cr, {0, 0, 0});
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
  };
  orla(Aclarar(c, 0.28), d, d);      // top-left: lit
  orla(Oscurecer(c, 0.22), -d, -d);  // bottom-right: in shade
  cairo_path_destroy(camino);
}

// The same outline-then-fill as Sombreado without the rims; the path is consumed by the fill.
void Plano(cairo_t* cr, Color c, double borde) {
  if (borde > 0) {
    Fuente(cr, Oscurecer(c, 0.45));
    cairo_set_line_width(cr, 2 * borde);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  Fuente(cr, c);
  cairo_fill(cr);
}

// Added as a new sub-path. The scale is undone by the restore, so later strokes keep their line
// width.
void Elipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

// A vertical gradient from a at y0 to b at y1; the source keeps its own reference, so the pattern
// can be released here.
void Degradado(cairo_t* cr, double y0, double y1, Color a, Color b) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(g, 0, a.r / 255.0, a.g / 255.0, a.b / 255.0);
  cairo_pattern_add_color_stop_rgb(g, 1, b.r / 255.0, b.g / 255.0, b.b / 255.0);
  cairo_set_source(cr, g);
  cairo_pattern_destroy(g);
}

// Makes the bottom row (y = h - 1) across w pixels fully transparent.
void LimpiarUltimaFila(cairo_t* cr, int w, int h) {
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_rectangle(cr, 0, h - 1, w, 1);
  cairo_fill(cr);
  cairo_restore(cr);
}

Superficie Cuadro(int w, int h, const std::function<void(cairo_t*)>& dibujo) {
  Superficie s = NuevaArgb(w, h);
  Contexto cr = Dibujar(s.get());
  dibujo(cr.get());
  return s;
}

// On opaque black instead of transparency, for pictures drawn with added blending.
Superficie CuadroNegro(int w, int h, const std::function<void(cairo_t*)>& dibujo) {
  Superficie s = NuevaRgb(w, h, {0, 0, 0});
  Contexto cr = Dibujar(s.get());
  dibujo(cr.get());
  return s;
}

// Integer n waves per ancho make the line repeat every ancho pixels, so it tiles sideways. Folding
// with 2|s| - 1 keeps the range -1..1 but gives cusps at the smallest y.
double TCresta::Y(double x, double ancho) const {
  double y = base;
  for (const Onda& o : ondas) {
    const double s = std::sin(2 * M_PI * o.n * x / ancho + o.fase);
    y += o.a * (picos ? 2.0 * std::fabs(s) - 1.0 : s);  // peaks: sharp tops
  }
  return y;
}

TCresta Cresta(TAzar& azar, double base, std::initializer_list<std::pair<int, double>> ondas, bool picos) {
  TCresta c;
  c.base = base;
  c.picos = picos;
  // Each wave takes two draws, amplitude then phase, so changing the wave list or order changes
  // every later shape for a seed.
  for (const auto& [n, a] : ondas) c.ondas.push_back({n, a * azar.Entre(0.7, 1.2), azar.Entre(0, 2 * M_PI)});
  return c;
}

void CaminoCresta(cairo_t* cr, const TCresta& c, double ancho, double abajo) {
  cairo_move_to(cr, -4, abajo);
  // Sampled every 4 pixels from -4 to ancho + 4 so the shape reaches past both picture edges.
  for (int x = -4; x <= ancho + 4; x += 4) cairo_line_to(cr, x, c.Y(x, ancho));
  cairo_line_to(cr, ancho + 4, abajo);
  cairo_close_path(cr);
}

// Gives 12 opaque single-frame backgrounds: recto1..4, derecha1..4, izquierda1..4, with curve
// offsets 0, +150 and -150, all at y Horizonte. This is the group order GenerarFase checks.
std::vector<TFondo> FondosCamino(const TEstiloCamino& estilo, const std::vector<TDetalle>& detalles,
                                 const TPintorDetalle& pintor) {
  constexpr int kFases = 4;
  const struct {
    GrupoFondo grupo;
    const char* nombre;
    double curva;
  } grupos[] = {{GrupoFondo::Recto, "recto", 0.0}, {GrupoFondo::Derecha, "derecha", 150.0}, {GrupoFondo::Izquierda, "izquierda", -150.0}};
  std::vector<TFondo> r;
  for (const auto& g : grupos)
    for (int i = 0; i < kFases; ++i) {
      TFondo f;
      f.fichero = std::string(g.nombre) + std::to_string(i + 1) + ".png";
      f.grupo = g.grupo;
      std::vector<Superficie> uno;
      uno.push_back(PintarCamino(estilo, g.curva, i, kFases, detalles, pintor));
      f.imagen = Opaca(uno, 1);
      f.y = static_cast<int>(geometria::Horizonte);
      r.push_back(std::move(f));
    }
  return r;
}

TImagenFase Recortada(const std::vector<Superficie>& cuadros, int columnas, const std::string& nombre) {
  std::vector<Superficie> recortados;
  for (const Superficie& c : cuadros) recortados.push_back(Umbralizar(c.get()));
  TImagenFase r;
  r.imagen = Componer(recortados, columnas);
  r.framesH = columnas;
  // Rows round up: 5 frames in 4 columns give 2 rows. The key check reads the first frame's
  // bottom-left pixel, so cuadros must not be empty.
  r.framesV = static_cast<int>((cuadros.size() + columnas - 1) / columnas);
  r.transparente = true;
  const int altoCuadro = Alto(cuadros[0].get());
  if (!(LeerPixel(r.imagen.get(), 0, altoCuadro - 1) == Clave))
    throw std::runtime_error("the stage picture \"" + nombre + "\" covers its key pixel (0, frame height - 1)");
  return r;
}

TImagenFase Opaca(const std::vector<Superficie>& cuadros, int columnas) {
  TImagenFase r;
  r.imagen = Componer(cuadros, columnas);
  r.framesH = columnas;
  r.framesV = static_cast<int>((cuadros.size() + columnas - 1) / columnas);
  r.transparente = false;
  return r;
}

// The RGB copy is fully opaque. The data is flushed before direct access and marked dirty
// afterwards, and every pixel whose 32-bit word equals that constant becomes 0.
Superficie SinClave(cairo_surface_t* rgb, bool transparente) {
  const int w = Ancho(rgb), h = Alto(rgb);
  Superficie r = NuevaArgb(w, h);
  {
    Contexto cr = Dibujar(r.get());
    cairo_set_source_surface(cr.get(), rgb, 0, 0);
    cairo_paint(cr.get());
  }
  if (!transparente) return r;
  cairo_surface_flush(r.get());
  unsigned char* datos = cairo_image_surface_get_data(r.get());
  const int paso = cairo_image_surface_get_stride(r.get());
  for (int y = 0; y < h; ++y) {
    uint32_t* fila = reinterpret_cast<uint32_t*>(datos + static_cast<size_t>(y) * paso);
    for (int x = 0; x < w; ++x)
      if (fila[x] == 0xFFFF00FFu) fila[x] = 0;
  }
  cairo_surface_mark_dirty(r.get());
  return r;
}

// --- the road -------------------------------------------------------------------

TPuntoSuelo EnSuelo(double u, double r, double curva) {
  // The curve shift grows with k squared and is zero behind the camera. At r 4096 (k 0.5): y = 430
  // - 265 x 0.5 = 297.5, x = 360 + curva x 0.25 + u x 160, scale 0.55.
  const double k = geometria::K(r);
  const double kb = std::max(0.0, k);
  return {geometria::Centro + curva * kb * kb + u * geometria::MedioAncho * (1.0 - k),
          geometria::Pie - (geometria::Pie - geometria::Horizonte) * k, 1.0 - 0.9 * k};
}

namespace {

// Share of [a, b] lying in the "on" part (the first `ciclo` share of every
// period p) of a pattern shifted by `desfase`.
double Cubierto(double a, double b, double p, double ciclo, double desfase) {
  // g(x) is the length of "on" part up to x. With p 1000, ciclo 0.5 and [250, 750]: g(750) = 500
  // and g(250) = 250, giving 250 / 500 = 0.5.
  auto g = [&](double x) {
    x += desfase;
    const double vueltas = std::floor(x / p);
    const double resto = x - vueltas * p;
    return vueltas * ciclo * p + std::min(resto, ciclo * p);
  };
  if (b <= a) return 0;
  return std::clamp((g(b) - g(a)) / (b - a), 0.0, 1.0);
}

Color Banda(const Color tonos[2], double claro) { return Mezclar(tonos[1], tonos[0], claro); }

// One-pixel-high span; empty or reversed spans draw nothing.
void Franja(cairo_t* cr, double x0, double x1, double y, Color c) {
  if (x1 <= x0) return;
  Fuente(cr, c);
  cairo_rectangle(cr, x0, y, x1 - x0, 1);
  cairo_fill(cr);
}

}  // namespace

Superficie PintarCamino(const TEstiloCamino& e, double curva, int fase, int fases, const std::vector<TDetalle>& detalles,
                        const TPintorDetalle& pintor) {
  using namespace geometria;
  // The picture is 720 x 315, covering only the part below the horizon; the translation lets rows
  // use design y.
  const int ancho = 720, alto = 480 - static_cast<int>(Horizonte);
  Superficie s = NuevaRgb(ancho, alto, e.bruma);
  Contexto contexto = Dibujar(s.get());
  cairo_t* cr = contexto.get();
  cairo_translate(cr, 0, -Horizonte);
  // Each phase shifts every pattern by period / fases, so the four phases step the stripes along
  // the road.
  const double desfase = e.periodo * fase / fases;

  for (int fila = 0; fila < alto; ++fila) {
    const double y = Horizonte + fila;
    const double kArriba = (Pie - y) / (Pie - Horizonte), kAbajo = (Pie - y - 1) / (Pie - Horizonte);
    // A row covers k from kArriba to kAbajo; their depths bound the pattern share that sets the
    // row's tone. The top row's k is capped at 0.9999.
    const double rLejos = R(std::min(kArriba, 0.9999)), rCerca = R(kAbajo);
    const double k = 0.5 * (kArriba + kAbajo);
    // Haze rises linearly in k from bruma0 to bruma1, up to brumaMaxima.
    const double bruma = e.brumaMaxima * std::clamp((k - e.bruma0) / (e.bruma1 - e.bruma0), 0.0, 1.0);
    auto tono = [&](const Color t[2], double ciclo, double despl) {
      return Mezclar(Banda(t, Cubierto(rCerca, rLejos, e.periodo, ciclo, desfase + despl)), e.bruma, bruma);
    };
    const double centro = Centro + curva * std::max(0.0, k) * std::max(0.0, k);
    const double medio = MedioAncho * (1.0 - k);

    // Later strips cover earlier ones: ground at full width, road, the two shoulders, then the
    // middle strip.
    Franja(cr, 0, ancho, y, tono(e.suelo, 0.5, 0));
    // The road pattern runs a quarter period out of step with the ground and shoulders.
    Franja(cr, centro - medio, centro + medio, y, tono(e.via, 0.5, e.periodo / 4));
    const double orilla = medio * e.anchoOrilla;
    const Color cOrilla = tono(e.orilla, 0.5, 0);
    Franja(cr, centro - medio, centro - medio + orilla, y, cOrilla);
    Franja(cr, centro + medio - orilla, centro + medio, y, cOrilla);
    if (e.anchoCentro > 0) {
      // Dashes: the "on" share of each period shows the middle strip's light
      // tone, the rest the road's own.
      const double cubierto = Cubierto(rCerca, rLejos, e.periodo, e.largoCentro, desfase);
      const Color via = tono(e.via, 0.5, e.periodo / 4);
      const Color c = Mezclar(via, Mezclar(e.centro[0], e.bruma, bruma), cubierto);
      const double m = medio * e.anchoCentro;
      Franja(cr, centro - m, centro + m, y, c);
    }
  }

  // The two road edges, outlined.
  for (int lado = -1; lado <= 1; lado += 2) {
    cairo_new_path(cr);
    for (int i = 0; i <= 200; ++i) {
      // k runs from 1 down to -0.2, so the edge line goes on past the bottom of the picture.
      const double k = 1.0 - i * (1.2 / 200.0);  // down to below the picture
      const double kb = std::max(0.0, k);
      const double x = Centro + curva * kb * kb + lado * MedioAncho * (1.0 - k);
      const double y = Pie - (Pie - Horizonte) * k;
      if (i == 0) cairo_move_to(cr, x, y);
      else cairo_line_to(cr, x, y);
    }
    Fuente(cr, e.borde);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }

  // Details, far to near, each copy of the repeating pattern in view.
  struct Copia {
    double r;
    const TDetalle* d;
  };
  std::vector<Copia> copias;
  // Each detail repeats every period, from one period behind the camera out to the far limit.
  // Copies nearer than -900 are dropped, and the stable sort keeps details at one depth in list
  // order.
  for (const TDetalle& d : detalles)
    for (double r = d.d - desfase - e.periodo; r < Lejos; r += e.periodo)
      if (r >= -900) copias.push_back({r, &d});
  std::stable_sort(copias.begin(), copias.end(), [](const Copia& a, const Copia& b) { return a.r > b.r; });
  for (const Copia& c : copias) {
    const TPuntoSuelo p = EnSuelo(c.d->u, c.r, curva);
    // Points less than one pixel below the horizon are not drawn.
    if (p.y < Horizonte + 1) continue;
    cairo_save(cr);
    // Save and restore keep the painter's state changes from reaching later copies.
    pintor(cr, *c.d, p.x, p.y, p.escala);
    cairo_restore(cr);
  }
  // The drawing context is released before the surface is handed back.
  contexto.reset();
  return s;
}

}  // namespace arte
}  // namespace fases
