// The enemy image list and the game-wide enemy definitions, with the drawing
// helpers the enemy pictures share.
#include "tools/contenido/Enemigos.h"

#include "tools/contenido/Familias.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace lienzo;

namespace enemigos {

// --- frame layouts -------------------------------------------------------------------

TDisposicion DisposicionEnemigo(int tipo) {
  static const TDisposicion tabla[24] = {
      {},
      {64, 48, 4, 1},   // 01 fish
      {48, 48, 4, 4},   // 02 heart: lilac, green, blue, yellow
      {72, 84, 4, 1},   // 03 runner
      {96, 72, 2, 3},   // 04 rock: intact, cracking, broken
      {48, 48, 4, 1},   // 05 fading projectile
      {64, 56, 4, 1},   // 06 red hedgehog
      {56, 56, 4, 1},   // 07 fireball
      {88, 64, 4, 1},   // 08 anemone
      {64, 64, 2, 3},   // 09 breakable block: intact, cracking, broken
      {96, 64, 4, 1},   // 10 bat
      {48, 48, 4, 1},   // 11 enemy bullet
      {64, 64, 4, 1},   // 12 circling pair
      {64, 96, 4, 1},   // 13 squid
      {56, 48, 4, 1},   // 14 ink
      {64, 64, 2, 1},   // 15 invisible block
      {120, 80, 4, 1},  // 16 storm cloud
      {48, 96, 4, 1},   // 17 lightning
      {56, 56, 4, 1},   // 18 bouncing red hedgehog
      {56, 64, 4, 1},   // 19 bomb
      {120, 72, 4, 1},  // 20 albatross
      {120, 80, 2, 5},  // 21 barrier: four rising parts, then breaking
      {72, 72, 2, 2},   // 22 falling block: falling, landed
      {56, 56, 2, 9},   // 23 surprise block: plain, six contents, empty, hidden
  };
  if (tipo < 1 || tipo > 23) throw std::out_of_range("no enemy kind " + std::to_string(tipo));
  return tabla[tipo];
}

TDisposicion DisposicionJefe(int jefe) {
  switch (jefe) {
    case 1: return {280, 200, 3, 4};  // step, turned one way, turned the other way, death
    case 2: return {240, 240, 8, 5};  // ahead, turned, turned, death, attack in four quarters
    case 3: return {260, 160, 4, 5};  // tilting right, tilting left, three rows of death
    default: throw std::out_of_range("no boss " + std::to_string(jefe));
  }
}

// --- the list ------------------------------------------------------------------------

void TListaEnemigos::Anadir(TEntradaDxg e) {
  for (const TEntradaDxg& otra : FEntradas)
    if (otra.Nombre == e.Nombre) throw std::runtime_error("the enemy picture \"" + e.Nombre + "\" is made twice");
  FEntradas.push_back(std::move(e));
}

void TListaEnemigos::Agregar(const std::string& nombre, const TDisposicion& d, const TDibujoCuadro& dibujar) {
  std::vector<Superficie> cuadros;
  for (int i = 0; i < d.Cuadros(); ++i) {
    Superficie argb = NuevaArgb(d.ancho, d.alto);
    {
      Contexto cr = Dibujar(argb.get());
      cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
      dibujar(cr.get(), i);
    }
    Superficie rgb = Umbralizar(argb.get());
    // The game takes its key colour from this pixel of the first frame.
    PonerPixel(rgb.get(), 0, d.alto - 1, Clave);
    cuadros.push_back(std::move(rgb));
  }
  Superficie hoja = Componer(cuadros, d.columnas);
  TEntradaDxg e;
  e.Nombre = nombre;
  e.AnchoPatron = d.ancho;
  e.AltoPatron = d.alto;
  e.Transparente = true;
  e.ColorTransparente = ClaveDxg;
  e.Png = Png(hoja.get());
  Anadir(std::move(e));
}

void TListaEnemigos::AgregarOpaco(const std::string& nombre, int ancho, int alto,
                                  const std::function<void(cairo_t* cr)>& dibujar) {
  Superficie s = NuevaRgb(ancho, alto, {0, 0, 0});
  {
    Contexto cr = Dibujar(s.get());
    dibujar(cr.get());
  }
  TEntradaDxg e;
  e.Nombre = nombre;
  e.AnchoPatron = ancho;
  e.AltoPatron = alto;
  e.Transparente = false;
  e.ColorTransparente = 0;
  e.Png = Png(s.get());
  Anadir(std::move(e));
}

// --- drawing helpers -------------------------------------------------------------------

void Elipse(cairo_t* cr, double cx, double cy, double rx, double ry, double giro) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, giro);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

void Redondeado(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void Estrella(cairo_t* cr, double cx, double cy, double rExterior, double rInterior, int puntas, double giro) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 2 * puntas; ++i) {
    const double a = giro - M_PI / 2 + i * M_PI / puntas;
    const double r = i % 2 == 0 ? rExterior : rInterior;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void Poligono(cairo_t* cr, const std::vector<std::pair<double, double>>& puntos) {
  cairo_new_sub_path(cr);
  for (const auto& [x, y] : puntos) cairo_line_to(cr, x, y);
  cairo_close_path(cr);
}

void Rellenar(cairo_t* cr, Color c, double grosor, double oscuro) {
  Fuente(cr, c);
  cairo_fill_preserve(cr);
  Fuente(cr, Oscurecer(c, oscuro));
  cairo_set_line_width(cr, grosor);
  cairo_stroke(cr);
}

void Plano(cairo_t* cr, Color c, double alfa) {
  Fuente(cr, c, alfa);
  cairo_fill(cr);
}

void Trazar(cairo_t* cr, Color c, double grosor) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  Fuente(cr, c);
  cairo_set_line_width(cr, grosor);
  cairo_stroke(cr);
}

void Miembro(cairo_t* cr, double x0, double y0, double x1, double y1, double ancho, Color c, double grosor) {
  MiembroCurvo(cr, x0, y0, (x0 + x1) / 2, (y0 + y1) / 2, x1, y1, ancho, c, grosor);
}

void MiembroCurvo(cairo_t* cr, double x0, double y0, double cx, double cy, double x1, double y1, double ancho, Color c,
                  double grosor) {
  auto camino = [&] {
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, (x0 + 2 * cx) / 3, (y0 + 2 * cy) / 3, (x1 + 2 * cx) / 3, (y1 + 2 * cy) / 3, x1, y1);
  };
  camino();
  Trazar(cr, Oscurecer(c, 0.5), ancho + 2 * grosor);
  camino();
  Trazar(cr, c, ancho);
}

void Ojo(cairo_t* cr, double cx, double cy, double r, double mx, double my) {
  Elipse(cr, cx, cy, r, r * 1.12);
  Rellenar(cr, {255, 255, 255}, std::max(1.5, r * 0.28), 0.78);
  const double rp = r * 0.56;
  Elipse(cr, cx + mx * (r - rp) * 0.8, cy + my * (r - rp) * 0.8, rp, rp * 1.1);
  Plano(cr, {28, 22, 40});
  Elipse(cr, cx + mx * (r - rp) * 0.8 - rp * 0.35, cy + my * (r - rp) * 0.8 - rp * 0.4, rp * 0.38, rp * 0.38);
  Plano(cr, {255, 255, 255});
}

void OjoCruz(cairo_t* cr, double cx, double cy, double r, Color c) {
  cairo_move_to(cr, cx - r, cy - r);
  cairo_line_to(cr, cx + r, cy + r);
  cairo_move_to(cr, cx + r, cy - r);
  cairo_line_to(cr, cx - r, cy + r);
  Trazar(cr, c, std::max(2.0, r * 0.45));
}

void Ceja(cairo_t* cr, double cx, double cy, double r, int lado, Color c) {
  // Lower towards the middle of the face.
  cairo_move_to(cr, cx + r * 1.1 * lado, cy - r * 1.45);
  cairo_line_to(cr, cx - r * 0.9 * lado, cy - r * 0.85);
  Trazar(cr, c, std::max(2.0, r * 0.42));
}

void Grieta(cairo_t* cr, const std::vector<std::pair<double, double>>& puntos, Color c, double grosor) {
  cairo_new_path(cr);
  for (const auto& [x, y] : puntos) cairo_line_to(cr, x, y);
  Trazar(cr, c, grosor);
}

void Destello(cairo_t* cr, double cx, double cy, double r, Color c) {
  Estrella(cr, cx, cy, r, r * 0.28, 4);
  Plano(cr, c);
}

void Texto(cairo_t* cr, const std::string& texto, double x, double y, double tamano, Color relleno, Color borde) {
  cairo_save(cr);
  cairo_set_font_face(cr, DejaVu("DejaVuSans-Bold.ttf"));
  cairo_set_font_size(cr, tamano);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, texto.c_str(), &ext);
  cairo_move_to(cr, x - ext.x_advance / 2, y);
  cairo_text_path(cr, texto.c_str());
  Fuente(cr, borde);
  cairo_set_line_width(cr, std::max(2.0, tamano / 5));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  Fuente(cr, relleno);
  cairo_fill(cr);
  cairo_restore(cr);
}

double TAzar::Siguiente() {
  FEstado ^= FEstado << 13;
  FEstado ^= FEstado >> 17;
  FEstado ^= FEstado << 5;
  return (FEstado >> 8) / 16777216.0;
}

}  // namespace enemigos

// --- the definitions ---------------------------------------------------------------------

namespace {

using namespace enemigos;

// Settings of an enemy kind that the pictures do not decide.
struct TAjusteEnemigo {
  int velocidad;    // AnimSpeed (frames per ms × 8192)
  bool animado;
  int golpes;       // NHits
  bool sinColision; // shots pass through
  int parametro1, parametro2;
};

const TAjusteEnemigo& AjusteEnemigo(int tipo) {
  static const TAjusteEnemigo tabla[24] = {
      {},
      {80, true, 1, true, 120, 64},     // 01 fish: arc height, sideways speed
      {60, true, 1, true, 64, 0},       // 02 heart: bobbing period
      {110, true, 2, false, 256, 100},  // 03 runner: bullet speed, range
      {40, true, 1, false, 0, 0},       // 04 rock
      {120, true, 1, false, 0, 0},      // 05 fading projectile
      {130, true, 1, false, 0, 0},      // 06 red hedgehog
      {110, true, 1, false, 110, 96},   // 07 fireball: arc height, sideways limit
      {50, true, 1, true, 0, 0},        // 08 anemone
      {40, true, 1, false, 0, 0},       // 09 breakable block
      {120, true, 1, false, 256, 100},  // 10 bat: bullet speed, range
      {150, true, 1, false, 0, 0},      // 11 enemy bullet
      {140, true, 2, false, 256, 0},    // 12 circling pair: bullet speed
      {80, true, 2, false, 200, 256},   // 13 squid: hover height, ink speed
      {90, true, 1, true, 0, 0},        // 14 ink
      {60, true, 2, false, 0, 0},       // 15 invisible block
      {60, true, 3, false, 256, 0},     // 16 storm cloud: lightning speed
      {150, true, 1, false, 0, 0},      // 17 lightning
      {130, true, 1, false, 200, 100},  // 18 bouncing red hedgehog: box width, height
      {120, true, 1, false, 0, 0},      // 19 bomb
      {90, true, 2, false, 0, 0},       // 20 albatross
      {100, false, 1, false, 0, 0},     // 21 barrier: its frames follow the camera
      {100, true, 1, false, 0, 0},      // 22 falling block
      {50, true, 1, false, 2, 0},       // 23 surprise block: content, hidden
  };
  return tabla[tipo];
}

// Core positions of the stomper: screen positions on the road, centred at
// x 200 and 520 with their bottom on the foot line (y 430).
struct TNucleo {
  int x, y;
};
constexpr TNucleo NucleosPisoton[2] = {{200 - AnchoNucleo / 2, 430 - AltoNucleo}, {520 - AnchoNucleo / 2, 430 - AltoNucleo}};

std::string Definiciones() {
  std::string s;
  auto clave = [&s](const std::string& k, int v) { s += k + "=" + std::to_string(v) + "\r\n"; };
  for (int tipo = 1; tipo <= 23; ++tipo) {
    const TDisposicion d = DisposicionEnemigo(tipo);
    const TAjusteEnemigo& a = AjusteEnemigo(tipo);
    s += "[Enemy" + std::string(tipo < 10 ? "0" : "") + std::to_string(tipo) + "]\r\n";
    clave("FramesH", d.columnas);
    clave("FramesV", d.filas);
    clave("SeparadorSprite", 0);
    clave("FreeFrames", 1);
    clave("AnimSpeed", a.velocidad);
    clave("Animado", a.animado ? 1 : 0);
    clave("NHits", a.golpes);
    clave("NoColision", a.sinColision ? 1 : 0);
    clave("Parametro1Value", a.parametro1);
    clave("Parametro2Value", a.parametro2);
    s += "\r\n";
  }
  for (int jefe = 1; jefe <= 3; ++jefe) {
    const TDisposicion d = DisposicionJefe(jefe);
    s += "[Boss_0" + std::to_string(jefe) + "]\r\n";
    clave("FramesH", d.columnas);
    clave("FramesV", d.filas);
    clave("SeparadorSprite", 0);
    clave("FreeFrames", 1);
    switch (jefe) {
      case 1:  // the walker: frames chosen by its steps
        clave("AnimSpeed", 100);
        clave("Animado", 0);
        clave("NHits", 30);
        clave("ColisionX1", 44);
        clave("ColisionX2", 236);
        clave("ColisionY1", 30);
        clave("ColisionY2", 186);
        clave("NormalShoot", 1);
        clave("NormalShootX", 40);  // the cannon claw's muzzle in the facing frames
        clave("NormalShootY", 66);
        clave("Parametro1Value", 160);  // shot speed
        break;
      case 2:  // the stomper, with two cores on the road
        clave("AnimSpeed", 80);
        clave("Animado", 1);
        clave("NHits", 40);
        clave("ColisionX1", 36);
        clave("ColisionX2", 204);
        clave("ColisionY1", 24);
        clave("ColisionY2", 232);
        for (int i = 0; i < 2; ++i) {
          const std::string n = std::to_string(i + 1);
          clave("Core" + n, 1);
          clave("XCore" + n, NucleosPisoton[i].x);
          clave("YCore" + n, NucleosPisoton[i].y);
          clave("FramesH" + n, CuadrosNucleo);
          clave("FramesV" + n, 1);
          clave("SeparadorSprite" + n, 0);
        }
        break;
      case 3:  // the flyer, dropping blocks from its hatch
        clave("AnimSpeed", 90);
        clave("Animado", 1);
        clave("NHits", 30);
        clave("ColisionX1", 24);
        clave("ColisionX2", 236);
        clave("ColisionY1", 14);
        clave("ColisionY2", 146);
        clave("NormalShoot", 1);
        clave("NormalShootX", 130);
        clave("NormalShootY", 150);
        clave("Parametro1Value", 128);  // block speed
        break;
    }
    s += "\r\n";
  }
  return s;
}

}  // namespace

void GenerarEnemigos(TPaquete& paquete) {
  TListaEnemigos lista;
  DibujarCriaturas(lista);
  DibujarJefes(lista);
  paquete.Escribir("Enemigos/enemigos.dxg", dxg::Escribir(lista.Entradas()));
  paquete.Escribir("Enemigos/Enemigos.ini", Definiciones());

  // The shadow may be looked up in either image list: the main list gets an
  // identical copy.
  const bool enPrincipal = std::any_of(paquete.Graficos().begin(), paquete.Graficos().end(),
                                       [](const TEntradaDxg& e) { return e.Nombre == "SombraEnemigo"; });
  if (!enPrincipal)
    for (const TEntradaDxg& e : lista.Entradas())
      if (e.Nombre == "SombraEnemigo") paquete.AgregarGrafico(e.Nombre, LeerPng(e.Png).get(), false);
}
