// The closing credits: 22 cards "CreditosP00".."CreditosP21" (shell/Creditos.h)
// that the game lays out in slots over a white screen and writes the credits
// on, each with an animated character on its left (the eight frelkins,
// creatures of the stages, balloons and a spinning medal); the overlay
// "CreditosFondo" with the title banner, and "CreditosReflejo", the shine that
// sweeps over the banner's ribbon at (428, 51).
//
// The creatures are cut from the enemy pictures as the enemy family draws
// them, so that the credits show the very creatures of the game.
#include "tools/contenido/OSD.h"

#include "shell/Creditos.h"
#include "tools/contenido/Enemigos.h"
#include "tools/contenido/Frelkin.h"
#include "tools/contenido/Jugadores.h"

#include <cmath>
#include <stdexcept>

using namespace lienzo;

namespace osd {

namespace {

// Where the banner's ribbon lies; the game draws the shine there.
constexpr double CintaX = 428, CintaY = 51, CintaW = 140, CintaH = 26;
constexpr int CuadrosReflejo = 16;

// Frames `primero`.. of an enemy picture, each copied onto the key colour.
std::vector<Superficie> CuadrosDeEnemigo(const enemigos::TListaEnemigos& lista, const std::string& nombre, int primero,
                                        int cuantos) {
  for (const TEntradaDxg& e : lista.Entradas()) {
    if (e.Nombre != nombre) continue;
    Superficie hoja = LeerPng(e.Png);
    const int w = e.AnchoPatron, h = e.AltoPatron, columnas = Ancho(hoja.get()) / w;
    std::vector<Superficie> r;
    for (int i = primero; i < primero + cuantos; ++i) {
      Superficie s = NuevaRgb(w, h, Clave);
      Contexto cr = Dibujar(s.get());
      cairo_set_source_surface(cr.get(), hoja.get(), -(i % columnas) * w, -(i / columnas) * h);
      cairo_paint(cr.get());
      cr.reset();
      PonerPixel(s.get(), 0, h - 1, Clave);
      r.push_back(std::move(s));
    }
    return r;
  }
  throw std::runtime_error("the credits need the enemy picture \"" + nombre + "\"");
}

std::vector<Superficie> CuadrosDeJugador(int jugador, std::initializer_list<int> poses) {
  std::vector<Superficie> r;
  for (int p : poses) {
    Superficie s = jugadores::CuadroJugador(jugador, p);
    PonerPixel(s.get(), 0, jugadores::AltoCuadro - 1, Clave);
    r.push_back(std::move(s));
  }
  return r;
}

// A player's frames drawn from front-view poses.
// `arriba` rows are added over the player frame for poses that rise out of it.
std::vector<Superficie> DeFrente(int jugador, const std::vector<jugadores::TPoseFigura>& poses, int arriba = 0) {
  std::vector<Superficie> r;
  for (const jugadores::TPoseFigura& f : poses)
    r.push_back(CuadroConClave(jugadores::AnchoCuadro, jugadores::AltoCuadro + arriba, [&](cairo_t* cr) {
      cairo_translate(cr, 0, arriba);
      jugadores::DibujarFigura(cr, PaletaJugador(jugador), f);
    }));
  return r;
}

std::vector<Superficie> CarreraDeFrente(int jugador) {
  std::vector<jugadores::TPoseFigura> poses;
  for (int j = 0; j < 8; ++j) poses.push_back(PoseCarreraDeFrente(j));
  return DeFrente(jugador, poses);
}

// Crouch, leap with the arms up, top, landing.
std::vector<Superficie> Salto(int jugador) {
  std::vector<jugadores::TPoseFigura> poses;
  const struct {
    double bajar, alto, pie, brazo, arriba;
  } pasos[4] = {{0, -3, 0, 0.7, 0}, {-10, 2, 6, 2.6, 0.5}, {-14, 3, 9, 2.9, 0.9}, {-5, 1, 3, 2.0, 0.4}};
  for (int k = 0; k < 4; ++k) {
    jugadores::TPoseFigura f;
    f.deFrente = true;
    f.bajar = pasos[k].bajar;
    f.alto = pasos[k].alto;
    f.pie[0] = f.pie[1] = pasos[k].pie;
    f.pieX[0] = -2, f.pieX[1] = 2;
    f.brazo[0] = f.brazo[1] = pasos[k].brazo;
    f.largoBrazo[0] = f.largoBrazo[1] = 1.2;
    f.bufanda = k * M_PI / 2;
    f.bufandaArriba = pasos[k].arriba;
    f.ojos = k == 2 ? jugadores::TPoseFigura::Felices : jugadores::TPoseFigura::Abiertos;
    f.boca = jugadores::TPoseFigura::Risa;
    poses.push_back(f);
  }
  return DeFrente(jugador, poses, 18);
}

// Arms up in turn, swaying.
std::vector<Superficie> Baile(int jugador) {
  std::vector<jugadores::TPoseFigura> poses;
  for (int k = 0; k < 4; ++k) {
    const double s = std::sin(k * M_PI / 2);
    jugadores::TPoseFigura f;
    f.deFrente = true;
    f.giro = 0.12 * s;
    f.brazo[0] = 1.6 + 1.1 * std::max(0.0, s);
    f.brazo[1] = 1.6 + 1.1 * std::max(0.0, -s);
    f.pie[0] = 4 * std::max(0.0, -s);
    f.pie[1] = 4 * std::max(0.0, s);
    f.cola = s >= 0 ? 0.9 : -0.9;
    f.bufanda = k * M_PI / 2;
    f.ojos = jugadores::TPoseFigura::Felices;
    f.boca = jugadores::TPoseFigura::Risa;
    poses.push_back(f);
  }
  return DeFrente(jugador, poses);
}

// The hero in its side view, running right.
std::vector<Superficie> HeroeDeLado() {
  std::vector<Superficie> r;
  const double zancada[4] = {1, 0, -1, 0};
  for (int i = 0; i < 4; ++i)
    r.push_back(CuadroConClave(108, 108, [&](cairo_t* cr) {
      cairo_translate(cr, 4, 4 - (i % 2 == 1 ? 3 : 0));
      TPoseFrelkin pose;
      pose.zancada = zancada[i];
      pose.ondaBufanda = i * M_PI / 2;
      pose.inclinacion = 0.12;
      DibujarFrelkin(cr, PaletaJugador(1), pose, 2.0);
    }));
  return r;
}

// Three balloons tied together, bobbing.
std::vector<Superficie> Globos() {
  std::vector<Superficie> r;
  const Color colores[3] = {{232, 64, 72}, {255, 206, 64}, {80, 150, 236}};
  const double cx[3] = {20, 38, 54}, cy[3] = {30, 18, 34};
  for (int i = 0; i < 4; ++i)
    r.push_back(CuadroConClave(76, 124, [&](cairo_t* cr) {
      const double fi = i * M_PI / 2;
      const double nudoX = 38 + 2 * std::sin(fi), nudoY = 96;
      for (int b = 0; b < 3; ++b) {
        const double x = cx[b] + 2.5 * std::sin(fi + b * 2.1), y = cy[b] + 3 * std::cos(fi + b * 1.7) + 4;
        cairo_move_to(cr, x, y + 19);
        cairo_curve_to(cr, x, y + 40, nudoX, nudoY - 30, nudoX, nudoY);
        Fuente(cr, {90, 90, 110});
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        Elipse(cr, x, y, 15, 18);
        Rellenar(cr, colores[b], 2, 0.45);
        Elipse(cr, x - 5, y - 7, 4, 6, 0.4);
        Fuente(cr, Aclarar(colores[b], 0.6));
        cairo_fill(cr);
        cairo_move_to(cr, x - 3, y + 21);
        cairo_line_to(cr, x + 3, y + 21);
        cairo_line_to(cr, x, y + 17);
        cairo_close_path(cr);
        Fuente(cr, Oscurecer(colores[b], 0.3));
        cairo_fill(cr);
      }
      // The string's end.
      cairo_move_to(cr, nudoX, nudoY);
      cairo_curve_to(cr, nudoX + 4, nudoY + 8, nudoX - 4, nudoY + 14, nudoX + 1 * std::cos(fi), 120);
      Fuente(cr, {90, 90, 110});
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
    }));
  return r;
}

// The stage medal turning round.
std::vector<Superficie> MedallaGirando() {
  std::vector<Superficie> r;
  for (int i = 0; i < 8; ++i)
    r.push_back(CuadroConClave(48, 48, [&](cairo_t* cr) {
      DibujarMedalla(cr, 24, 24, 19, std::cos(i * 2 * M_PI / 8));
      if (i == 0) Destello(cr, 36, 10, 6, {255, 255, 255});
    }));
  return r;
}

// The ribbon of the banner, drawn at (x, y).
void Cinta(cairo_t* cr, double x, double y) {
  Redondeado(cr, x + 1, y + 1, CintaW - 2, CintaH - 2, 4);
  Degradado(cr, y, y + CintaH, {240, 72, 78}, {184, 34, 52});
  cairo_fill_preserve(cr);
  Fuente(cr, {96, 14, 30});
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_set_font_face(cr, DejaVu("DejaVuSans-Bold.ttf"));
  cairo_set_font_size(cr, 17);
  const char* online = "O N L I N E";
  cairo_text_extents_t ext;
  cairo_text_extents(cr, online, &ext);
  cairo_move_to(cr, x + CintaW / 2 - ext.x_advance / 2, y + CintaH / 2 + 6);
  cairo_text_path(cr, online);
  Fuente(cr, {255, 250, 240});
  cairo_fill(cr);
}

void Fondo(TPaquete& paquete) {
  Superficie s = CuadroConClave(720, 480, [](cairo_t* cr) {
    // The band, with a scalloped lower edge.
    const double abajo = 62;
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 720, 0);
    cairo_line_to(cr, 720, abajo);
    for (int i = 17; i >= 0; --i) {
      const double x0 = i * 40 + 40, x1 = i * 40;
      cairo_curve_to(cr, x0 - 8, abajo + 9, x1 + 8, abajo + 9, x1, abajo);
    }
    cairo_close_path(cr);
    Degradado(cr, 0, abajo + 8, {104, 178, 244}, {52, 112, 206});
    cairo_fill_preserve(cr);
    Fuente(cr, {26, 48, 110});
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Little pennants in the eight players' colours hanging from it.
    for (int i = 0; i < 18; ++i) {
      const double x = i * 40 + 20;
      if (x > CintaX - 12 && x < CintaX + CintaW + 12) continue;
      const Color c = PaletaJugador(i % 8 + 1).pelaje;
      cairo_move_to(cr, x - 8, abajo + 6);
      cairo_line_to(cr, x + 8, abajo + 6);
      cairo_line_to(cr, x, abajo + 20);
      cairo_close_path(cr);
      Rellenar(cr, c, 1.6, 0.45);
    }
    // Sparkles over the sky of the band.
    const double chispas[5][3] = {{60, 16, 6}, {96, 40, 4}, {600, 14, 5}, {640, 40, 7}, {690, 22, 4}};
    for (const auto& c : chispas) Destello(cr, c[0], c[1], c[2], {255, 250, 210});
    PalabraTitulo(cr, "Frelkin Zorurazer", 40, 390, 300, 46, true, 7);
    Cinta(cr, CintaX, CintaY);
  });
  paquete.AgregarGrafico("CreditosFondo", s.get());
}

// A band of light sweeping left to right over the ribbon, then a rest.
void Reflejo(TPaquete& paquete) {
  const int w = static_cast<int>(CintaW), h = static_cast<int>(CintaH);
  Superficie cinta = NuevaArgb(w, h);
  {
    Contexto c = Dibujar(cinta.get());
    Cinta(c.get(), 0, 0);
  }
  // The shine may only light pixels the ribbon itself covers.
  const Mascara cubierta = MascaraDe(cinta.get());
  std::vector<Superficie> cuadros;
  for (int i = 0; i < CuadrosReflejo; ++i) {
    Superficie s = CuadroConClave(w, h, [&](cairo_t* cr) {
      if (i >= 8) return;
      const double x = -24 + (w + 48) * i / 7.0;
      cairo_move_to(cr, x - 6, h);
      cairo_line_to(cr, x + 6, 0);
      cairo_line_to(cr, x + 22, 0);
      cairo_line_to(cr, x + 10, h);
      cairo_close_path(cr);
      cairo_clip(cr);
      cairo_set_source_surface(cr, cinta.get(), 0, 0);
      cairo_paint(cr);
      cairo_set_source_rgba(cr, 1, 1, 0.92, 0.6);
      cairo_mask_surface(cr, cinta.get(), 0, 0);
    });
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (!cubierta.En(x, y)) PonerPixel(s.get(), x, y, Clave);
    cuadros.push_back(std::move(s));
  }
  paquete.AgregarGrafico("CreditosReflejo", cuadros, 8);
}

// A keyed frame as an ARGB picture, the key see-through.
Superficie SinClave(cairo_surface_t* cuadro) {
  const int w = Ancho(cuadro), h = Alto(cuadro);
  Superficie r = NuevaArgb(w, h);
  {
    Contexto c = Dibujar(r.get());
    cairo_set_source_surface(c.get(), cuadro, 0, 0);
    cairo_paint(c.get());
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (LeerPixel(cuadro, x, y) == Clave) {
        cairo_surface_flush(r.get());
        uint32_t* p = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(r.get()) +
                                                  y * cairo_image_surface_get_stride(r.get())) + x;
        *p = 0;
        cairo_surface_mark_dirty(r.get());
      }
  return r;
}

// A card: a light plate with a coloured badge on the left, the character
// (every frame of `figura`, fitted into the badge's box) on the badge, and
// the right-hand side left clear for the game's two lines of text.
std::vector<Superficie> Carta(const std::vector<Superficie>& figura, Color color) {
  // The box that holds the character in every frame.
  Caja caja{1 << 20, 1 << 20, -1, -1};
  for (const Superficie& f : figura)
    for (int y = 0; y < Alto(f.get()); ++y)
      for (int x = 0; x < Ancho(f.get()); ++x)
        if (LeerPixel(f.get(), x, y) != Clave) {
          caja.x0 = std::min(caja.x0, x), caja.y0 = std::min(caja.y0, y);
          caja.x1 = std::max(caja.x1, x), caja.y1 = std::max(caja.y1, y);
        }
  if (caja.Vacia()) throw std::runtime_error("a credits card has an empty character");
  const double lado = creditos::kFigura;
  const double escala = std::min({1.0, lado / caja.Ancho(), lado / caja.Alto()});
  std::vector<Superficie> r;
  for (const Superficie& f : figura) {
    Superficie alfa = SinClave(f.get());
    r.push_back(CuadroConClave(creditos::kAncho, creditos::kAlto, [&](cairo_t* cr) {
      Redondeado(cr, 1.5, 1.5, creditos::kAncho - 3, creditos::kAlto - 3, 12);
      Degradado(cr, 0, creditos::kAlto, {255, 252, 242}, {246, 238, 220});
      cairo_fill_preserve(cr);
      Fuente(cr, {196, 180, 146});
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      const double bx = creditos::kFiguraX + lado / 2, by = creditos::kFiguraY + lado / 2;
      Elipse(cr, bx, by, lado / 2 + 1, lado / 2 + 1);
      Rellenar(cr, Aclarar(color, 0.55), 1.5, 0.35);
      // The character, centred in its box.
      cairo_save(cr);
      cairo_translate(cr, bx - caja.Ancho() * escala / 2, by - caja.Alto() * escala / 2);
      cairo_scale(cr, escala, escala);
      cairo_set_source_surface(cr, alfa.get(), -caja.x0, -caja.y0);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
      cairo_paint(cr);
      cairo_restore(cr);
    }));
  }
  return r;
}

}  // namespace

void AgregarCreditos(TPaquete& paquete) {
  enemigos::TListaEnemigos criaturas;
  enemigos::DibujarCriaturas(criaturas);
  std::vector<std::vector<Superficie>> figuras;
  figuras.push_back(HeroeDeLado());                                   // P00 the game
  figuras.push_back(CuadrosDeJugador(2, {36, 37}));                   // P01 code
  figuras.push_back(CuadrosDeJugador(3, {38, 39}));                   // P02 pictures
  figuras.push_back(CuadrosDeEnemigo(criaturas, "Enemy16A", 0, 4));   // P03 sound effects: the storm cloud
  figuras.push_back(Baile(6));                                        // P04 music
  figuras.push_back(CarreraDeFrente(4));                              // P05 stages
  figuras.push_back(CuadrosDeJugador(7, {38, 39}));                   // P06 tools
  figuras.push_back(Salto(5));                                        // P07 characters
  figuras.push_back(CuadrosDeEnemigo(criaturas, "Enemy10A", 0, 4));   // P08 enemies: the bat
  figuras.push_back(CuadrosDeEnemigo(criaturas, "Enemy06A", 0, 4));   // P09 stage design: the hedgehog
  figuras.push_back(CuadrosDeEnemigo(criaturas, "Enemy20B", 0, 4));   // P10 title and endings: the albatross
  figuras.push_back(CuadrosDeEnemigo(criaturas, "Enemy01A", 0, 4));   // P11 shop: the fish
  figuras.push_back(CuadrosDeEnemigo(criaturas, "Enemy13A", 0, 4));   // P12 content generator: the squid
  figuras.push_back(CuadrosDeEnemigo(criaturas, "Enemy03B", 0, 4));   // P13 stage tool: the runner
  figuras.push_back(CuadrosDeEnemigo(criaturas, "Enemy19A", 0, 4));   // P14 testing: the bomb
  figuras.push_back(CuadrosDeEnemigo(criaturas, "Enemy02A", 0, 4));   // P15 texts: the lilac heart
  figuras.push_back(CuadrosDeJugador(8, {36, 37}));                   // P16 fonts
  figuras.push_back(CuadrosDeEnemigo(criaturas, "Enemy07A", 0, 4));   // P17 drawn with: the fireball
  figuras.push_back(CuadrosDeEnemigo(criaturas, "Enemy12A", 0, 4));   // P18 music played with: the pair
  figuras.push_back(CuadrosDeEnemigo(criaturas, "Enemy02A", 12, 4));  // P19 made with: the yellow heart
  figuras.push_back(Globos());                                        // P20 tested by
  figuras.push_back(MedallaGirando());                                // P21 thank you
  if (static_cast<int>(figuras.size()) != creditos::kCartas) throw std::runtime_error("the credits need 22 cards");
  for (size_t i = 0; i < figuras.size(); ++i) {
    const std::string nombre = std::string(i < 10 ? "CreditosP0" : "CreditosP") + std::to_string(i);
    const std::vector<Superficie> carta = Carta(figuras[i], PaletaJugador(static_cast<int>(i) % 8 + 1).pelaje);
    paquete.AgregarGrafico(nombre, carta, static_cast<int>(carta.size()));
  }
  Fondo(paquete);
  Reflejo(paquete);
}

}  // namespace osd
