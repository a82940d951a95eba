// The art of the title skin "Skins/Default.ini": the pictures it loads by
// path from "Skins/Default/". The skin (content/skins/Default.ini) places
// them at the boxes written here.
//
// The scene: a meadow under a blue sky with clouds drifting at three depths,
// the road running to the vanishing point (360, 165) with its marks flowing
// away, two frelkins running up the road towards the viewer, the title
// sliding in from the top with sparkles, and the menu panel.
#include "tools/contenido/OSD.h"

#include "platform/Ini.h"
#include "tools/contenido/Jugadores.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

using namespace lienzo;

namespace osd {

namespace {

// --- the road's perspective (720 x 480 design) -----------------------------------
constexpr double Horizonte = 165;    // y of the vanishing point
constexpr double CentroX = 360;
constexpr double Bajada = 265;       // a ground point at depth factor k lies at y = Horizonte + Bajada k
constexpr double MedioCamino = 320;  // half the road's width at k = 1
constexpr double Periodo = 0.5;      // length of the marks' pattern, in 1 / k units
constexpr int CuadrosCamino = 8;     // one pattern length
constexpr int AltoCielo = 170;

struct TCaja {
  int x, y, w, h;
};

// A runner: its lane (offset from the middle at k = 1), where it stops, and
// the boxes its two pictures cover on the screen.
struct TCorredor {
  const char* llegada;  // file of the run up the road
  const char* carrera;  // file of the run in place
  int jugador;
  double carril;
  double kFinal;
  TCaja cajaLlegada, cajaCarrera;
};

constexpr double kInicio = 0.125;   // depth factor where a runner appears
constexpr double EscalaK = 1.76;    // figure scale per unit of k
constexpr int CuadrosLlegada = 32;  // 2 s at 16 frames a second
constexpr int PasosCarrera = 8;     // one run cycle, 0.5 s

const TCorredor kCorredores[2] = {
    {"llegada1.png", "carrera1.png", 1, 213, 1.08, {370, 180, 310, 290}, {500, 280, 180, 190}},
    {"llegada2.png", "carrera2.png", 2, -259, 0.85, {70, 180, 280, 224}, {70, 252, 140, 152}},
};

struct Punto {
  double x, y;
};
Punto Suelo(double carril, double k) { return {CentroX + carril * k, Horizonte + Bajada * k}; }

void Escribir(TPaquete& paquete, const std::string& nombre, cairo_surface_t* s) {
  paquete.Escribir("Skins/Default/" + nombre, Png(s));
}

// Frames of one size laid `columnas` to a row, written as one file.
void EscribirCuadros(TPaquete& paquete, const std::string& nombre, const std::vector<Superficie>& cuadros,
                     int columnas) {
  Superficie hoja = Componer(cuadros, columnas);
  Escribir(paquete, nombre, hoja.get());
}

// Throws when a keyed frame's art touches its edge: the box is too small.
void ComprobarMargen(cairo_surface_t* s, const std::string& que) {
  const int w = Ancho(s), h = Alto(s);
  for (int x = 0; x < w; ++x)
    if (LeerPixel(s, x, 0) != Clave || LeerPixel(s, x, h - 1) != Clave)
      throw std::runtime_error(que + " does not fit its box");
  for (int y = 0; y < h; ++y)
    if (LeerPixel(s, 0, y) != Clave || LeerPixel(s, w - 1, y) != Clave)
      throw std::runtime_error(que + " does not fit its box");
}

// --- sky, hills and clouds -------------------------------------------------------------

void Nube(cairo_t* cr, double x, double y, double w, double h) {
  // A flat base and round bumps on top.
  auto forma = [&](double d) {
    cairo_new_path(cr);
    Redondeado(cr, x - d, y + h * 0.45 - d, w + 2 * d, h * 0.55 + 2 * d, h * 0.27 + d);
    // Bumps centred a little above the base's top: (x, radius) in parts of w and h.
    const double bultos[4][2] = {{0.2, 0.32}, {0.42, 0.52}, {0.66, 0.42}, {0.84, 0.3}};
    for (const auto& b : bultos) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, x + w * b[0], y + h * 0.55, h * b[1] + d, 0, 2 * M_PI);
    }
  };
  // The bumps' lower halves would hang under the flat base.
  cairo_rectangle(cr, x - 4, y - 4, w + 8, h + 6);
  cairo_clip(cr);
  forma(2.0);
  Fuente(cr, {168, 196, 232});
  cairo_fill(cr);
  forma(0);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  Degradado(cr, y, y + h, {255, 255, 255}, {214, 230, 248});
  cairo_fill(cr);
  // The light top.
  cairo_save(cr);
  forma(0);
  cairo_clip(cr);
  Fuente(cr, {255, 255, 255});
  for (double bx : {0.25, 0.46, 0.70}) {
    Elipse(cr, x + w * bx - h * 0.08, y + h * 0.28, h * 0.22, h * 0.12, -0.3);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void Nubes(TPaquete& paquete) {
  const struct {
    const char* nombre;
    int w, h;
  } nubes[3] = {{"nube_grande.png", 196, 84}, {"nube_media.png", 136, 58}, {"nube_chica.png", 86, 38}};
  for (const auto& n : nubes) {
    Superficie s = CuadroConClave(n.w, n.h, [&](cairo_t* cr) { Nube(cr, 4, 2, n.w - 8, n.h - 6); });
    ComprobarMargen(s.get(), n.nombre);
    Escribir(paquete, n.nombre, s.get());
  }
}

void Cielo(TPaquete& paquete) {
  Superficie s = CuadroOpaco(720, AltoCielo, {120, 180, 236}, [](cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 720, AltoCielo);
    Degradado(cr, 0, Horizonte, {78, 150, 230}, {200, 230, 250});
    cairo_fill(cr);
    // The sun, with two rings of glow.
    const double sx = 626, sy = 64;
    for (int i = 2; i >= 0; --i) {
      cairo_new_path(cr);
      cairo_arc(cr, sx, sy, 30 + 14 * i, 0, 2 * M_PI);
      Fuente(cr, {255, 250, 210}, i == 0 ? 1.0 : 0.22);
      cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, sx, sy, 30, 0, 2 * M_PI);
    Fuente(cr, {255, 226, 110});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Far hills, bluish, then nearer green ones with round trees.
    auto colinas = [&](double base, double alto, double fase, double ondas, Color c, Color borde) {
      cairo_new_path(cr);
      cairo_move_to(cr, -2, AltoCielo);
      for (int x = -2; x <= 722; x += 4) {
        const double t = x / 720.0;
        const double y = base - alto * (0.55 + 0.3 * std::sin(t * ondas + fase) + 0.15 * std::sin(t * ondas * 2.7 + 1.3 * fase));
        cairo_line_to(cr, x, y);
      }
      cairo_line_to(cr, 722, AltoCielo);
      cairo_close_path(cr);
      Fuente(cr, c);
      cairo_fill_preserve(cr);
      Fuente(cr, borde);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    };
    colinas(160, 44, 0.6, 9.0, {150, 196, 190}, {118, 160, 160});
    for (const double tx : {92.0, 118.0, 600.0, 648.0, 676.0}) {
      const double ty = 150 - (static_cast<int>(tx) % 7);
      cairo_rectangle(cr, tx - 1.5, ty, 3, 10);
      Fuente(cr, {110, 80, 56});
      cairo_fill(cr);
      cairo_new_path(cr);
      cairo_arc(cr, tx, ty - 3, 8, 0, 2 * M_PI);
      Rellenar(cr, {86, 160, 84}, 2, 0.4);
    }
    colinas(167, 22, 2.2, 13.0, {120, 190, 100}, {84, 150, 72});
  });
  Escribir(paquete, "cielo.png", s.get());
}

// --- the road ---------------------------------------------------------------------------

struct Rgb {
  double r, g, b;
};
Rgb DeColor(Color c) { return {double(c.r), double(c.g), double(c.b)}; }
Rgb Mezcla(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// The colour of the ground at a screen point when the marks have flowed away
// by `desplazamiento` (1 / k units).
Rgb ColorSuelo(double x, double y, double desplazamiento) {
  const Rgb bruma = DeColor({170, 212, 176});
  const double k = (y - Horizonte) / Bajada;
  if (k <= 0.003) return bruma;
  const double z = 1.0 / k, u = (x - CentroX) / (MedioCamino * k), au = std::abs(u);
  const double fase = (z - desplazamiento) / Periodo;
  const double f = fase - std::floor(fase);
  const bool banda = f < 0.5;
  // Marks fade out far away, where they would shimmer.
  const double contraste = std::clamp((k - 0.03) / 0.16, 0.0, 1.0);
  auto par = [&](Color a, Color b) { return Mezcla(DeColor(a), DeColor(banda ? b : a), contraste); };
  Rgb c;
  if (au < 1.0) {
    c = par({212, 172, 116}, {200, 160, 106});
    if (au > 0.36 && au < 0.44) c = Mezcla(c, DeColor({178, 136, 88}), 0.6 * contraste);  // wheel ruts
    if (au < 0.022 && f > 0.1 && f < 0.5) c = Mezcla(c, DeColor({252, 244, 216}), contraste);
  } else if (au < 1.07) {
    c = par({176, 122, 80}, {240, 232, 212});
  } else {
    c = par({104, 186, 80}, {88, 168, 66});
  }
  const double neblina = std::pow(std::clamp(1 - k / 0.32, 0.0, 1.0), 2) * 0.7;
  return Mezcla(c, bruma, neblina);
}

// Flowers and grass tufts by the road, one set per pattern length.
void Adornos(cairo_t* cr, double desplazamiento) {
  struct Adorno {
    double carril, desfase;
    int tipo;  // 0 tuft, 1 white flower, 2 yellow flower, 3 bush
  };
  static const Adorno adornos[] = {{-1.32, 0.05, 0}, {1.45, 0.18, 1}, {-2.05, 0.31, 2}, {2.3, 0.42, 3},
                                   {-1.7, 0.27, 1},  {1.28, 0.37, 0}, {-2.6, 0.12, 3},  {1.9, 0.02, 2}};
  struct Visible {
    double k;
    Adorno a;
  };
  std::vector<Visible> vistos;
  for (int n = 0; n < 40; ++n)
    for (const Adorno& a : adornos) {
      const double z = (n + a.desfase) * Periodo + desplazamiento;
      if (z < 0.6) continue;
      const double k = 1 / z;
      if (k < 0.1) continue;
      vistos.push_back({k, a});
    }
  std::sort(vistos.begin(), vistos.end(), [](const Visible& a, const Visible& b) { return a.k < b.k; });
  for (const Visible& v : vistos) {
    const Punto p = Suelo(v.a.carril * MedioCamino, v.k);
    const double s = v.k * 1.5;
    cairo_save(cr);
    cairo_translate(cr, p.x, p.y);
    cairo_scale(cr, s, s);
    switch (v.a.tipo) {
      case 0:
        for (int i = -2; i <= 2; ++i) {
          cairo_move_to(cr, i * 4 - 3, 0);
          cairo_line_to(cr, i * 6.5, -16 - 6 * (i % 2 == 0));
          cairo_line_to(cr, i * 4 + 3, 0);
          cairo_close_path(cr);
        }
        Rellenar(cr, {70, 150, 56}, 2, 0.45);
        break;
      case 1:
      case 2: {
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 0, -16);
        Fuente(cr, {56, 128, 48});
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        const Color petalo = v.a.tipo == 1 ? Color{252, 252, 246} : Color{255, 214, 64};
        for (int i = 0; i < 5; ++i) {
          const double a = i * 2 * M_PI / 5;
          Elipse(cr, std::cos(a) * 5, -18 + std::sin(a) * 5, 4.2, 4.2);
          Rellenar(cr, petalo, 1.6, 0.35);
        }
        cairo_new_path(cr);
        cairo_arc(cr, 0, -18, 3.2, 0, 2 * M_PI);
        Rellenar(cr, v.a.tipo == 1 ? Color{255, 200, 50} : Color{230, 110, 40}, 1.4, 0.4);
        break;
      }
      default:
        cairo_new_path(cr);
        cairo_arc(cr, -12, -12, 13, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 8, -18, 16, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 22, -9, 11, 0, 2 * M_PI);
        cairo_rectangle(cr, -24, -10, 56, 10);
        Rellenar(cr, {76, 160, 70}, 2.5, 0.4);
        cairo_new_path(cr);
        cairo_arc(cr, 2, -26, 5, 0, 2 * M_PI);
        Fuente(cr, {130, 204, 110});
        cairo_fill(cr);
        break;
    }
    cairo_restore(cr);
  }
}

void Camino(TPaquete& paquete) {
  const int W = 720, H = 480 - static_cast<int>(Horizonte);
  std::vector<Superficie> cuadros;
  for (int f = 0; f < CuadrosCamino; ++f) {
    const double d = Periodo * f / CuadrosCamino;
    Superficie s = NuevaRgb(W, H, {0, 0, 0});
    cairo_surface_flush(s.get());
    unsigned char* datos = cairo_image_surface_get_data(s.get());
    const int paso = cairo_image_surface_get_stride(s.get());
    for (int y = 0; y < H; ++y) {
      uint32_t* fila = reinterpret_cast<uint32_t*>(datos + static_cast<size_t>(y) * paso);
      for (int x = 0; x < W; ++x) {
        // Three by three samples per pixel.
        Rgb suma{0, 0, 0};
        for (int sy = 0; sy < 3; ++sy)
          for (int sx = 0; sx < 3; ++sx) {
            const Rgb c = ColorSuelo(x + (sx + 0.5) / 3, Horizonte + y + (sy + 0.5) / 3, d);
            suma = {suma.r + c.r, suma.g + c.g, suma.b + c.b};
          }
        auto canal = [](double v) { return static_cast<uint32_t>(std::clamp(std::lround(v / 9), 0L, 255L)); };
        fila[x] = 0xFF000000u | canal(suma.r) << 16 | canal(suma.g) << 8 | canal(suma.b);
      }
    }
    cairo_surface_mark_dirty(s.get());
    {
      Contexto c = Dibujar(s.get());
      cairo_translate(c.get(), 0, -Horizonte);
      cairo_set_line_join(c.get(), CAIRO_LINE_JOIN_ROUND);
      Adornos(c.get(), d);
    }
    cuadros.push_back(std::move(s));
  }
  EscribirCuadros(paquete, "camino.png", cuadros, 1);
}

// --- the runners ------------------------------------------------------------------------

// A puff of dust kicked up beside a foot.
void Polvo(cairo_t* cr, double x, double y, double r) {
  if (r < 0.8) return;
  cairo_new_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + r * 0.9, y + r * 0.3, r * 0.7, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x - r * 0.8, y + r * 0.35, r * 0.6, 0, 2 * M_PI);
  Rellenar(cr, {236, 218, 186}, std::min(2.0, r * 0.3), 0.3);
}

// The runner standing at depth factor k, in step j, drawn in screen
// coordinates: its shadow on the ground and the figure.
void Corredor(cairo_t* cr, const TCorredor& c, double k, int j) {
  const Punto p = Suelo(c.carril, k);
  const double s = EscalaK * k;
  Elipse(cr, p.x, p.y - 0.5 * s, 27 * s, 6 * s);
  Fuente(cr, {150, 112, 72});
  cairo_fill(cr);
  // Dust behind the foot that has just pushed off, thinning out.
  const int lado = j < PasosCarrera / 2 ? -1 : 1;
  const double vida = (j % (PasosCarrera / 2)) / double(PasosCarrera / 2);
  Polvo(cr, p.x + lado * (20 + 10 * vida) * s, p.y - (4 + 6 * vida) * s, (7 - 4 * vida) * s);
  cairo_save(cr);
  cairo_translate(cr, p.x, p.y);
  cairo_scale(cr, s, s);
  cairo_translate(cr, -jugadores::AnchoCuadro / 2.0, -(jugadores::LineaPies + 1.0));
  jugadores::DibujarFigura(cr, PaletaJugador(c.jugador), PoseCarreraDeFrente(j));
  cairo_restore(cr);
}

Superficie CuadroCorredor(const TCorredor& c, const TCaja& caja, double k, int j) {
  Superficie s = CuadroConClave(caja.w, caja.h, [&](cairo_t* cr) {
    cairo_translate(cr, -caja.x, -caja.y);
    Corredor(cr, c, k, j);
  });
  ComprobarMargen(s.get(), std::string("runner ") + std::to_string(c.jugador));
  return s;
}

void Corredores(TPaquete& paquete) {
  for (const TCorredor& c : kCorredores) {
    // The run up: depth 1 / k shrinks evenly at first, then slows down to stop.
    std::vector<Superficie> llegada;
    const double z0 = 1 / kInicio, z1 = 1 / c.kFinal;
    for (int i = 0; i < CuadrosLlegada; ++i) {
      const double t = (i + 1.0) / CuadrosLlegada;
      const double z = z0 + (z1 - z0) * (1 - std::pow(1 - t, 1.8));
      llegada.push_back(CuadroCorredor(c, c.cajaLlegada, 1 / z, i % PasosCarrera));
    }
    // Then running in place: the same frames as the in-place picture.
    std::vector<Superficie> carrera;
    for (int j = 0; j < PasosCarrera; ++j) {
      llegada.push_back(CuadroCorredor(c, c.cajaLlegada, c.kFinal, j));
      carrera.push_back(CuadroCorredor(c, c.cajaCarrera, c.kFinal, j));
    }
    EscribirCuadros(paquete, c.llegada, llegada, 8);
    EscribirCuadros(paquete, c.carrera, carrera, 8);
  }
}

// --- title, sparkles, menu panel -----------------------------------------------------------

void Logo(TPaquete& paquete) {
  const int W = 470, H = 180;
  Superficie s = CuadroConClave(W, H, [&](cairo_t* cr) {
    PalabraTitulo(cr, "Frelkin", 64, 300, W / 2.0, 64, true, 9);
    PalabraTitulo(cr, "Zorurazer", 64, 420, W / 2.0, 128, true, 9);
    // "ONLINE" on a ribbon with folded ends.
    const double rw = 210, rh = 30, rx = W / 2.0 - rw / 2, ry = 140;
    for (int lado = -1; lado <= 1; lado += 2) {
      const double x0 = lado < 0 ? rx - 22 : rx + rw + 22, x1 = lado < 0 ? rx + 6 : rx + rw - 6;
      cairo_move_to(cr, x0, ry + 6);
      cairo_line_to(cr, x1, ry + 6);
      cairo_line_to(cr, x1, ry + rh + 6);
      cairo_line_to(cr, x0, ry + rh + 6);
      cairo_line_to(cr, x0 - lado * 10, ry + rh / 2 + 6);
      cairo_close_path(cr);
      Rellenar(cr, {170, 30, 48}, 2.5, 0.45);
    }
    Redondeado(cr, rx, ry, rw, rh, 3);
    Degradado(cr, ry, ry + rh, {240, 72, 78}, {184, 34, 52});
    cairo_fill_preserve(cr);
    Fuente(cr, {96, 14, 30});
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_set_font_face(cr, DejaVu("DejaVuSans-Bold.ttf"));
    cairo_set_font_size(cr, 22);
    const char* online = "O N L I N E";
    cairo_text_extents_t ext;
    cairo_text_extents(cr, online, &ext);
    cairo_move_to(cr, W / 2.0 - ext.x_advance / 2, ry + rh / 2 + 8);
    cairo_text_path(cr, online);
    Fuente(cr, {255, 250, 240});
    cairo_fill(cr);
  });
  ComprobarMargen(s.get(), "the title");
  Escribir(paquete, "titulo.png", s.get());
}

// A twinkle that grows, turns and fades, then rests (empty frames).
void Chispa(TPaquete& paquete) {
  const int L = 40;
  const double radios[12] = {4, 8, 13, 17, 18, 15, 10, 4, 0, 0, 0, 0};
  std::vector<Superficie> cuadros;
  for (int i = 0; i < 12; ++i)
    cuadros.push_back(CuadroConClave(L, L, [&](cairo_t* cr) {
      const double r = radios[i];
      if (r <= 0) return;
      cairo_translate(cr, L / 2.0, L / 2.0);
      cairo_rotate(cr, i * 0.12);
      Destello(cr, 0, 0, r, {255, 240, 150});
      cairo_new_path(cr);
      cairo_arc(cr, 0, 0, r * 0.22, 0, 2 * M_PI);
      Fuente(cr, {255, 255, 255});
      cairo_fill(cr);
    }));
  EscribirCuadros(paquete, "chispa.png", cuadros, 12);
}

void Panel(TPaquete& paquete) {
  const int W = 270, H = 232;
  Superficie s = CuadroConClave(W, H, [&](cairo_t* cr) {
    Redondeado(cr, 2, 2, W - 4, H - 4, 18);
    Degradado(cr, 0, H, {30, 46, 110}, {14, 20, 58});
    cairo_fill_preserve(cr);
    Fuente(cr, {170, 196, 255});
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    Redondeado(cr, 9, 9, W - 18, H - 18, 12);
    Fuente(cr, {236, 190, 72});
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  });
  Escribir(paquete, "panel.png", s.get());
}

// A light strip behind the grey lines the menu writes at the top and bottom.
void Franja(TPaquete& paquete) {
  Superficie s = CuadroOpaco(720, 14, {246, 248, 252}, [](cairo_t*) {});
  Escribir(paquete, "franja.png", s.get());
}

}  // namespace

// The front-view run, step j of 8: the legs lift in turn, the arms swing
// against them, the body bobs at mid-stride.
jugadores::TPoseFigura PoseCarreraDeFrente(int j) {
  const double fi = 2 * M_PI * j / 8, s = std::sin(fi);
  jugadores::TPoseFigura f;
  f.deFrente = true;
  f.alto = 3.0 * std::abs(s) - 1.2;
  f.pie[0] = std::max(0.0, s) * 15;
  f.pie[1] = std::max(0.0, -s) * 15;
  f.pieX[0] = 2.5 * std::max(0.0, s);
  f.pieX[1] = -2.5 * std::max(0.0, -s);
  // The arm on the side of the lifted foot swings back, the other comes
  // forward and up, towards the viewer.
  const double adelante[2] = {std::max(0.0, -s), std::max(0.0, s)};
  for (int i = 0; i < 2; ++i) {
    f.brazo[i] = 0.3 + 1.5 * adelante[i];
    f.largoBrazo[i] = 1.0 - 0.25 * adelante[i];
  }
  f.giro = 0.07 * s;
  f.bufanda = fi;
  f.bufandaArriba = 0.45;
  f.cola = 0.8 + 0.15 * std::cos(fi);
  f.boca = jugadores::TPoseFigura::Risa;
  return f;
}

void EscribirArteTitulo(TPaquete& paquete) {
  Cielo(paquete);
  Nubes(paquete);
  Camino(paquete);
  Corredores(paquete);
  Logo(paquete);
  Chispa(paquete);
  Panel(paquete);
  Franja(paquete);
}

// --- contact sheet ----------------------------------------------------------------------------

std::vector<TImagenTitulo> ImagenesDelTitulo(const std::filesystem::path& carpetaJuego) {
  std::vector<TImagenTitulo> r;
  std::set<std::string> vistos;
  for (const std::filesystem::path& ini :
       {carpetaJuego / "Skins" / "Default.ini", carpetaJuego / "Final1.skn", carpetaJuego / "Final2.skn"}) {
    if (!std::filesystem::exists(ini)) continue;
    TIniFile skin(ini.string());
    for (int n = 0; n < 999; ++n) {
      char seccion[16];
      std::snprintf(seccion, sizeof seccion, "grafico_%03d", n);
      if (!skin.SectionExists(seccion)) break;
      std::string fichero = skin.ReadString(seccion, "fichero", "");
      if (fichero.empty() || fichero[0] == '*' || !vistos.insert(fichero).second) continue;
      std::replace(fichero.begin(), fichero.end(), '\\', '/');
      const std::filesystem::path ruta = carpetaJuego / fichero;
      if (!std::filesystem::exists(ruta))
        throw std::runtime_error(ini.filename().string() + " names a missing file \"" + fichero + "\"");
      Superficie s = LeerPng(LeerFichero(ruta));
      const int w = Ancho(s.get()), h = Alto(s.get());
      const int fh = std::max(1, skin.ReadInteger(seccion, "frames_h", 1)), fv = std::max(1, skin.ReadInteger(seccion, "frames_v", 1));
      TImagenTitulo t;
      t.anchoCuadro = w / fh;
      t.altoCuadro = h / fv;
      t.titulo = fichero + "  " + std::to_string(fh * fv) + " x " + std::to_string(t.anchoCuadro) + "\xC3\x97" +
                 std::to_string(t.altoCuadro) + (skin.ReadBool(seccion, "transparent", false) ? "" : "  opaque");
      // Keyed pixels see-through, as the skin player keys them.
      t.imagen = NuevaArgb(w, h);
      {
        Contexto cr = Dibujar(t.imagen.get());
        cairo_set_source_surface(cr.get(), s.get(), 0, 0);
        cairo_paint(cr.get());
      }
      if (skin.ReadBool(seccion, "transparent", false)) {
        cairo_surface_flush(t.imagen.get());
        unsigned char* datos = cairo_image_surface_get_data(t.imagen.get());
        const int paso = cairo_image_surface_get_stride(t.imagen.get());
        auto fila = [&](int y) { return reinterpret_cast<uint32_t*>(datos + static_cast<size_t>(y) * paso); };
        const uint32_t clave = fila(t.altoCuadro - 1)[0];
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            if (fila(y)[x] == clave) fila(y)[x] = 0;
        cairo_surface_mark_dirty(t.imagen.get());
      }
      r.push_back(std::move(t));
    }
  }
  return r;
}

}  // namespace osd
