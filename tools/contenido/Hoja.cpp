// Contact sheet of the pack: every picture of the main image list and of the
// enemy image list, and the splash picture, at real size (or a whole multiple
// of it) on a grey checkerboard, each under its name, with its frame grid
// marked. Keyed pixels show the checkerboard, so a pink fringe or a hole in
// the art stands out.
#include "platform/Alfabetos.h"
#include "platform/Dxg.h"
#include "platform/Texto.h"
#include "tools/contenido/Familias.h"
#include "tools/contenido/Fases.h"
#include "tools/contenido/Jugadores.h"
#include "tools/contenido/Lienzo.h"
#include "tools/contenido/OSD.h"

#include <algorithm>
#include <stdexcept>

using namespace lienzo;
namespace fs = std::filesystem;

namespace {

struct Pieza {
  std::string titulo;
  Superficie imagen;     // ARGB: keyed pixels transparent
  int anchoPatron = 0, altoPatron = 0;
  std::vector<std::string> muestras;  // sample lines (UTF-8) for a bitmap font
  std::string_view alfabeto, anchos;
};

// Sample lines written with each bitmap font, the way the game writes text.
struct MuestraFuente {
  const char* nombre;
  std::string_view alfabeto, anchos;
  std::vector<std::string> lineas;
};

const std::vector<MuestraFuente>& Muestras() {
  static const std::vector<MuestraFuente> m = {
      {"Fonts", alfabetos::Letras, alfabetos::AnchoLetras,
       {"TIME  Player1  F-1  Start  @3 #0412 $045", "GAME OVER  NO STAGE  WARP  Wait  2.5",
        "The quick brown fox jumps over the lazy dog (0123456789) <+-=_/:;,.!?>"}},
      {"FontsGrandes", alfabetos::LetrasGrandes, alfabetos::AnchoLetrasGrandes,
       {"LO LOGRASTE!! PERO ESTA AVENTURA NO ACABO AUN!.  000 123 999",
        "¡Hola! ¿Qué tal? Ñandú, pingüino, café crème, ÁÉÍÓÚ ÜÇ ñ [x] {y} \"z\" 50% & #1 @ ^ * | \\ º ª",
        "chat: ® ¦ ½ ¼ « » ¬ ¨ · ¢ ¥ ©"}},
      {"NumerosGrandes", alfabetos::Numeros, alfabetos::AnchoNumeros, {"3 2 1 0", "1937.5"}},
  };
  return m;
}

// Bitmap text: the pen starts one glyph width right of x; each glyph found in
// the alphabet is drawn at the pen, which then moves back by the glyph's
// width digit; after every character the pen moves on by the glyph width.
void TextoBitmap(cairo_t* cr, const Pieza& p, const std::string& cp1252, double x, double y) {
  const int w = p.anchoPatron, h = p.altoPatron;
  const int columnas = Ancho(p.imagen.get()) / w;
  double pluma = x + w;
  for (unsigned char c : cp1252) {
    const size_t i = p.alfabeto.find(static_cast<char>(c));
    if (i != std::string_view::npos) {
      const int fx = static_cast<int>(i) % columnas * w, fy = static_cast<int>(i) / columnas * h;
      cairo_save(cr);
      cairo_rectangle(cr, pluma, y, w, h);
      cairo_clip(cr);
      cairo_set_source_surface(cr, p.imagen.get(), pluma - fx, y - fy);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
      cairo_paint(cr);
      cairo_restore(cr);
      if (i < p.anchos.size()) pluma -= p.anchos[i] - '0';
    }
    pluma += w;
  }
}

// ARGB copy of a decoded picture with its key colour turned transparent.
Superficie SinClave(cairo_surface_t* s, bool transparente, Color clave) {
  const int w = Ancho(s), h = Alto(s);
  Superficie r = NuevaArgb(w, h);
  {
    Contexto cr = Dibujar(r.get());
    cairo_set_source_surface(cr.get(), s, 0, 0);
    cairo_paint(cr.get());
  }
  if (!transparente) return r;
  cairo_surface_flush(r.get());
  unsigned char* datos = cairo_image_surface_get_data(r.get());
  const int paso = cairo_image_surface_get_stride(r.get());
  const uint32_t k = 0xFF000000u | (uint32_t(clave.r) << 16) | (uint32_t(clave.g) << 8) | clave.b;
  for (int y = 0; y < h; ++y) {
    uint32_t* fila = reinterpret_cast<uint32_t*>(datos + static_cast<size_t>(y) * paso);
    for (int x = 0; x < w; ++x)
      if (fila[x] == k) fila[x] = 0;
  }
  cairo_surface_mark_dirty(r.get());
  return r;
}

Color DeBgr(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16)}; }

}  // namespace

void DibujarHojaDeContactos(const fs::path& carpetaJuego, const fs::path& destino, int escala) {
  escala = std::clamp(escala, 1, 8);
  std::vector<Pieza> piezas;

  // The main image list, then the enemy list when the pack has one.
  struct Lista {
    fs::path ruta;
    bool opcional;
  };
  std::vector<TEntradaDxg> entradas;
  for (const Lista& lista : {Lista{carpetaJuego / "Graficos" / "graficos.dxg", false},
                             Lista{carpetaJuego / "Enemigos" / "enemigos.dxg", true}}) {
    if (lista.opcional && !fs::exists(lista.ruta)) continue;
    std::vector<TEntradaDxg> leidas;
    std::string error;
    if (!dxg::Leer(LeerFichero(lista.ruta), leidas, &error))
      throw std::runtime_error("\"" + lista.ruta.string() + "\" does not read back: " + error);
    entradas.insert(entradas.end(), leidas.begin(), leidas.end());
  }
  for (const TEntradaDxg& e : entradas) {
    Superficie s = LeerPng(e.Png);
    Pieza p;
    p.anchoPatron = e.AnchoPatron > 0 ? e.AnchoPatron : Ancho(s.get());
    p.altoPatron = e.AltoPatron > 0 ? e.AltoPatron : Alto(s.get());
    const int cuadros = (Ancho(s.get()) / p.anchoPatron) * (Alto(s.get()) / p.altoPatron);
    p.titulo = texto::Cp1252AUtf8(e.Nombre) + "  " + std::to_string(cuadros) + " x " + std::to_string(p.anchoPatron) + "\xC3\x97" +
               std::to_string(p.altoPatron) + (e.Transparente ? "" : "  opaque");
    p.imagen = SinClave(s.get(), e.Transparente, DeBgr(e.ColorTransparente));
    for (const MuestraFuente& m : Muestras())
      if (e.Nombre == m.nombre) {
        p.muestras = m.lineas;
        p.alfabeto = m.alfabeto;
        p.anchos = m.anchos;
      }
    piezas.push_back(std::move(p));
  }
  {
    // The splash window is cut out by the colour of its top-left pixel.
    Superficie s = LeerPng(LeerFichero(carpetaJuego / "Graficos" / "Logo.png"));
    Pieza p;
    p.titulo = "Logo.png (splash)";
    p.anchoPatron = Ancho(s.get());
    p.altoPatron = Alto(s.get());
    Superficie rgb = NuevaRgb(Ancho(s.get()), Alto(s.get()), {});
    {
      Contexto cr = Dibujar(rgb.get());
      cairo_set_source_surface(cr.get(), s.get(), 0, 0);
      cairo_paint(cr.get());
    }
    p.imagen = SinClave(s.get(), true, LeerPixel(rgb.get(), 0, 0));
    piezas.push_back(std::move(p));
  }
  // The players' run cycles at a tenth of their size (and enlarged).
  if (Superficie decimo = jugadores::JugadoresAlDecimo(entradas)) {
    Pieza p;
    p.titulo = "Jugador1..8, frames 0-15 at 1/10 (and x4)";
    p.anchoPatron = Ancho(decimo.get());
    p.altoPatron = Alto(decimo.get());
    p.imagen = std::move(decimo);
    piezas.push_back(std::move(p));
  }
  // The pictures the title skin loads by path.
  for (osd::TImagenTitulo& t : osd::ImagenesDelTitulo(carpetaJuego)) {
    Pieza p;
    p.titulo = t.titulo;
    p.anchoPatron = t.anchoCuadro;
    p.altoPatron = t.altoCuadro;
    p.imagen = std::move(t.imagen);
    piezas.push_back(std::move(p));
  }
  // The pictures of the stage packages.
  for (fases::TImagenHoja& h : fases::ImagenesDeFases(carpetaJuego)) {
    Pieza p;
    p.titulo = h.titulo;
    p.anchoPatron = h.anchoCuadro;
    p.altoPatron = h.altoCuadro;
    p.imagen = std::move(h.imagen);
    piezas.push_back(std::move(p));
  }

  // Layout: one picture per row block, wrapped at the sheet width.
  const int margen = 12, rotulo = 16, anchoHoja = 1000;
  int anchoMax = anchoHoja;
  for (const Pieza& p : piezas) anchoMax = std::max(anchoMax, Ancho(p.imagen.get()) * escala + 2 * margen);
  int x = margen, y = margen, altoFila = 0;
  struct Sitio { int x, y; };
  std::vector<Sitio> sitios;
  auto altoMuestras = [&](const Pieza& p) { return static_cast<int>(p.muestras.size()) * (p.altoPatron + 4) * escala * 2; };
  auto anchoMuestras = [&](const Pieza& p) {
    size_t n = 0;
    for (const std::string& l : p.muestras) n = std::max(n, texto::Utf8ACp1252(l).size());
    return static_cast<int>(n + 2) * p.anchoPatron * escala;
  };
  for (const Pieza& p : piezas) anchoMax = std::max(anchoMax, anchoMuestras(p) + 2 * margen);
  // Rows of pieces; a sheet taller than cairo's largest surface is made wider.
  int altoHoja = 0;
  for (;;) {
    x = margen, y = margen, altoFila = 0;
    sitios.clear();
    for (const Pieza& p : piezas) {
      const int w = std::max(Ancho(p.imagen.get()) * escala, anchoMuestras(p));
      const int h = Alto(p.imagen.get()) * escala + rotulo + (p.muestras.empty() ? 0 : margen + altoMuestras(p));
      if (x > margen && x + w + margen > anchoMax) {
        x = margen;
        y += altoFila + margen;
        altoFila = 0;
      }
      sitios.push_back({x, y});
      x += std::max(w, 200) + margen;
      altoFila = std::max(altoFila, h);
    }
    altoHoja = y + altoFila + margen;
    if (altoHoja <= 32000 || anchoMax >= 32000) break;
    anchoMax = std::min(32000, anchoMax * 3 / 2);
  }

  Superficie hoja = NuevaRgb(anchoMax, altoHoja, {96, 96, 104});
  Contexto cr = Dibujar(hoja.get());
  cairo_set_font_face(cr.get(), DejaVu("DejaVuSans.ttf"));
  cairo_set_font_size(cr.get(), 11);
  for (size_t i = 0; i < piezas.size(); ++i) {
    const Pieza& p = piezas[i];
    const int w = Ancho(p.imagen.get()), h = Alto(p.imagen.get());
    const int px = sitios[i].x, py = sitios[i].y + rotulo;
    Fuente(cr.get(), {235, 235, 240});
    cairo_move_to(cr.get(), px, sitios[i].y + 11);
    cairo_show_text(cr.get(), p.titulo.c_str());
    // Checkerboard of 8-pixel squares under the picture.
    for (int cy = 0; cy < h * escala; cy += 8)
      for (int cx = 0; cx < w * escala; cx += 8) {
        const bool claro = ((cx / 8) + (cy / 8)) % 2 == 0;
        Fuente(cr.get(), claro ? Color{150, 150, 156} : Color{120, 120, 126});
        cairo_rectangle(cr.get(), px + cx, py + cy, std::min(8, w * escala - cx), std::min(8, h * escala - cy));
        cairo_fill(cr.get());
      }
    cairo_save(cr.get());
    cairo_translate(cr.get(), px, py);
    cairo_scale(cr.get(), escala, escala);
    cairo_set_source_surface(cr.get(), p.imagen.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_NEAREST);
    cairo_paint(cr.get());
    cairo_restore(cr.get());
    // Frame grid, faint, when the zoom leaves room for it.
    if (escala >= 4 && (p.anchoPatron < w || p.altoPatron < h)) {
      Fuente(cr.get(), {0, 220, 255}, 0.35);
      cairo_set_line_width(cr.get(), 1);
      for (int gx = p.anchoPatron; gx < w; gx += p.anchoPatron) {
        cairo_move_to(cr.get(), px + gx * escala - 0.5, py);
        cairo_line_to(cr.get(), px + gx * escala - 0.5, py + h * escala);
      }
      for (int gy = p.altoPatron; gy < h; gy += p.altoPatron) {
        cairo_move_to(cr.get(), px, py + gy * escala - 0.5);
        cairo_line_to(cr.get(), px + w * escala, py + gy * escala - 0.5);
      }
      cairo_stroke(cr.get());
    }
    // Sample lines, on a dark panel and on white, as the game would draw them.
    if (!p.muestras.empty()) {
      const int fila = (p.altoPatron + 4) * escala;
      int my = py + h * escala + margen;
      for (int fondo = 0; fondo < 2; ++fondo) {
        Fuente(cr.get(), fondo == 0 ? Color{28, 36, 70} : Color{255, 255, 255});
        cairo_rectangle(cr.get(), px, my, anchoMuestras(p), fila * static_cast<int>(p.muestras.size()));
        cairo_fill(cr.get());
        for (const std::string& linea : p.muestras) {
          cairo_save(cr.get());
          cairo_translate(cr.get(), px, my + 2 * escala);
          cairo_scale(cr.get(), escala, escala);
          TextoBitmap(cr.get(), p, texto::Utf8ACp1252(linea), -p.anchoPatron / 2, 0);
          cairo_restore(cr.get());
          my += fila;
        }
      }
    }
  }
  cr.reset();
  EscribirFicheroAtomico(destino, Png(hoja.get()));
}
