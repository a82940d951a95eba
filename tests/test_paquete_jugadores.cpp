// The player pictures of the generated pack and the pictures drawn with them:
// shadow, cloud, shot, bubbles, explosion, the space screen and the shortcut
// stretch.
#include "platform/Dxg.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// A decoded picture of the list, with its frame grid.
struct Cuadricula {
  int ancho = 0, alto = 0;         // whole picture
  int w = 0, h = 0, columnas = 0;  // frame size, frames per row
  int cuadros = 0;
  std::vector<Rgb> p;
  Rgb clave;
  bool transparente = false;

  Rgb En(int cuadro, int x, int y) const {
    const int x0 = cuadro % columnas * w, y0 = cuadro / columnas * h;
    return p[static_cast<size_t>(y0 + y) * ancho + x0 + x];
  }
  bool Opaco(int cuadro, int x, int y) const { return !transparente || !(En(cuadro, x, y) == clave); }
};

std::string Leer(const fs::path& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  std::ostringstream o;
  o << f.rdbuf();
  return o.str();
}

class PaqueteJugadores : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(dxg::Leer(Leer(fs::path(CARPETA_JUEGO) / "Graficos" / "graficos.dxg"), Entradas, &error)) << error;
  }
  static void TearDownTestSuite() { Entradas.clear(); }

  // Finds and decodes a picture; fails the test when it is missing or its
  // frames do not tile it.
  static bool Cargar(const std::string& nombre, Cuadricula& c) {
    const TEntradaDxg* e = nullptr;
    for (const TEntradaDxg& x : Entradas)
      if (x.Nombre == nombre) e = &x;
    if (!e) {
      ADD_FAILURE() << "\"" << nombre << "\" is not in the main image list";
      return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(e->Png.data(), static_cast<int>(e->Png.size()));
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    SDL_Surface* rgb = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
    if (s) SDL_FreeSurface(s);
    if (!rgb) {
      ADD_FAILURE() << nombre << " does not decode: " << IMG_GetError();
      return false;
    }
    c.ancho = rgb->w;
    c.alto = rgb->h;
    c.p.resize(static_cast<size_t>(rgb->w) * rgb->h);
    SDL_LockSurface(rgb);
    for (int y = 0; y < rgb->h; ++y) {
      const uint8_t* fila = static_cast<const uint8_t*>(rgb->pixels) + static_cast<size_t>(y) * rgb->pitch;
      for (int x = 0; x < rgb->w; ++x) c.p[static_cast<size_t>(y) * rgb->w + x] = {fila[3 * x], fila[3 * x + 1], fila[3 * x + 2]};
    }
    SDL_UnlockSurface(rgb);
    SDL_FreeSurface(rgb);
    c.w = e->AnchoPatron > 0 ? e->AnchoPatron : c.ancho;
    c.h = e->AltoPatron > 0 ? e->AltoPatron : c.alto;
    c.transparente = e->Transparente;
    const uint32_t k = e->ColorTransparente;  // 0x00BBGGRR
    c.clave = {uint8_t(k), uint8_t(k >> 8), uint8_t(k >> 16)};
    if (c.ancho % c.w != 0 || c.alto % c.h != 0) {
      ADD_FAILURE() << nombre << ": " << c.ancho << "x" << c.alto << " is not a grid of " << c.w << "x" << c.h;
      return false;
    }
    c.columnas = c.ancho / c.w;
    c.cuadros = c.columnas * (c.alto / c.h);
    return true;
  }

  static std::vector<TEntradaDxg> Entradas;
};

std::vector<TEntradaDxg> PaqueteJugadores::Entradas;

// A pinkish pixel that is not the key.
bool EsOrla(Rgb c) { return !(c == Rgb{255, 0, 255}) && c.r >= 150 && c.b >= 150 && c.g <= 100; }

TEST_F(PaqueteJugadores, CadaImagenConSusCuadrosYSuClave) {
  struct Esperado {
    std::string nombre;
    int minCuadros, maxCuadros;
    int minAncho, maxAncho, minAlto, maxAlto;
    bool transparente;
  };
  std::vector<Esperado> esperados;
  for (int j = 1; j <= 8; ++j) esperados.push_back({"Jugador" + std::to_string(j), 40, 40, 68, 80, 85, 90, true});
  esperados.push_back({"JugadorSombra", 4, 8, 68, 80, 8, 24, false});
  esperados.push_back({"JugadorNuve", 2, 12, 60, 80, 12, 48, true});
  esperados.push_back({"JugadorDisparo", 2, 12, 20, 36, 20, 36, true});
  esperados.push_back({"JugadorBurbujas", 2, 12, 12, 40, 12, 40, true});
  esperados.push_back({"Explosion1", 6, 12, 64, 96, 64, 96, true});
  for (int i = 0; i < 8; ++i) esperados.push_back({"Espacio" + std::to_string(i), 1, 1, 720, 720, 480, 480, false});
  for (int i = 0; i < 4; ++i) esperados.push_back({"Atajo" + std::to_string(i), 1, 1, 720, 720, 480, 480, false});
  esperados.push_back({"AtajoEscalera", 1, 1, 720, 720, 480, 480, true});

  for (const Esperado& e : esperados) {
    SCOPED_TRACE(e.nombre);
    Cuadricula c;
    if (!Cargar(e.nombre, c)) continue;
    EXPECT_GE(c.cuadros, e.minCuadros);
    EXPECT_LE(c.cuadros, e.maxCuadros);
    EXPECT_GE(c.w, e.minAncho);
    EXPECT_LE(c.w, e.maxAncho);
    EXPECT_GE(c.h, e.minAlto);
    EXPECT_LE(c.h, e.maxAlto);
    EXPECT_EQ(c.transparente, e.transparente);
    if (!c.transparente) continue;
    // The game takes the key from this pixel of the first frame.
    EXPECT_EQ(c.En(0, 0, c.h - 1), c.clave);
    // No pinkish pixel along the edge of the art: a soft edge blended into
    // the key would show as a fringe.
    int orla = 0, opacos = 0;
    for (int y = 0; y < c.alto; ++y)
      for (int x = 0; x < c.ancho; ++x) {
        const Rgb p = c.p[static_cast<size_t>(y) * c.ancho + x];
        if (p == c.clave) continue;
        ++opacos;
        bool borde = false;
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const int nx = x + dx, ny = y + dy;
          borde |= nx >= 0 && ny >= 0 && nx < c.ancho && ny < c.alto && c.p[static_cast<size_t>(ny) * c.ancho + nx] == c.clave;
        }
        orla += borde && EsOrla(p);
      }
    EXPECT_EQ(orla, 0) << "pink fringe pixels";
    EXPECT_GT(opacos, 0);
  }
  // The shadow is placed at the player's left edge with the player's width.
  Cuadricula jugador, sombra;
  if (Cargar("Jugador1", jugador) && Cargar("JugadorSombra", sombra)) {
    EXPECT_EQ(sombra.w, jugador.w);
  }
}

TEST_F(PaqueteJugadores, LosOchoJugadoresSeDistinguenYPisanLaLinea) {
  std::vector<std::array<double, 3>> medias;
  for (int j = 1; j <= 8; ++j) {
    SCOPED_TRACE(j);
    Cuadricula c;
    if (!Cargar("Jugador" + std::to_string(j), c)) return;
    ASSERT_GE(c.h, 85);
    // Frame 0 stands on row 80, the road line, and nothing hangs below it but
    // the outline.
    int ultimaFila = -1;
    bool enLaLinea = false;
    std::array<double, 3> suma{0, 0, 0};
    int n = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        if (!c.Opaco(0, x, y)) continue;
        ultimaFila = y;
        enLaLinea |= y == 80;
        const Rgb p = c.En(0, x, y);
        suma[0] += p.r, suma[1] += p.g, suma[2] += p.b;
        ++n;
      }
    EXPECT_TRUE(enLaLinea);
    EXPECT_LE(ultimaFila, 82);
    ASSERT_GT(n, 0);
    medias.push_back({suma[0] / n, suma[1] / n, suma[2] / n});
    // No frame reaches past row 84.
    for (int i = 0; i < c.cuadros; ++i)
      for (int y = 85; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) EXPECT_FALSE(c.Opaco(i, x, y)) << "frame " << i << " pixel " << x << "," << y;
    // The run cycle moves: each of frames 0..3 differs from the next.
    for (int i = 0; i < 4; ++i) {
      int distintos = 0;
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) distintos += !(c.En(i, x, y) == c.En((i + 1) % 4, x, y));
      EXPECT_GT(distintos, 150) << "frames " << i << " and " << (i + 1) % 4;
    }
  }
  // Told apart at a glance: the mean colours of frame 0 lie well apart.
  for (size_t a = 0; a < medias.size(); ++a)
    for (size_t b = a + 1; b < medias.size(); ++b) {
      const double d = std::hypot(medias[a][0] - medias[b][0], medias[a][1] - medias[b][1], medias[a][2] - medias[b][2]);
      EXPECT_GT(d, 30.0) << "players " << a + 1 << " and " << b + 1;
    }
}

TEST_F(PaqueteJugadores, EspacioYAtajoSeAnimanYLaEscaleraSubeDesdeElCamino) {
  auto diferencia = [](const Cuadricula& a, const Cuadricula& b) {
    int n = 0;
    for (size_t i = 0; i < a.p.size() && i < b.p.size(); ++i) {
      const int d = std::abs(a.p[i].r - b.p[i].r) + std::abs(a.p[i].g - b.p[i].g) + std::abs(a.p[i].b - b.p[i].b);
      n += d > 24;
    }
    return static_cast<double>(n) / static_cast<double>(a.p.size());
  };
  // The space screen shows its pictures in turn: a gentle change, never a jump.
  std::vector<Cuadricula> espacio(8);
  for (int i = 0; i < 8; ++i)
    if (!Cargar("Espacio" + std::to_string(i), espacio[i])) return;
  for (int i = 0; i < 8; ++i) {
    const double d = diferencia(espacio[i], espacio[(i + 1) % 8]);
    EXPECT_GT(d, 0.0005) << "Espacio" << i << " and the next one are the same";
    EXPECT_LT(d, 0.05) << "Espacio" << i << " jumps to the next one";
  }
  // The shortcut pictures change with every block: each differs from the
  // next, the last from the first.
  std::vector<Cuadricula> atajo(4);
  for (int i = 0; i < 4; ++i)
    if (!Cargar("Atajo" + std::to_string(i), atajo[i])) return;
  for (int i = 0; i < 4; ++i) EXPECT_GT(diferencia(atajo[i], atajo[(i + 1) % 4]), 0.03) << "Atajo" << i;

  // The ladder stands on the road and reaches the top within x 320..400;
  // beside it there is nothing but the key.
  Cuadricula escalera;
  if (!Cargar("AtajoEscalera", escalera)) return;
  for (int y : {0, 200, 428}) {
    int opacos = 0;
    for (int x = 320; x <= 400; ++x) opacos += escalera.Opaco(0, x, y);
    EXPECT_GT(opacos, 12) << "row " << y;
  }
  for (int y = 440; y < 480; ++y)
    for (int x = 0; x < 720; x += 3) EXPECT_FALSE(escalera.Opaco(0, x, y)) << x << "," << y;
  for (int y = 60; y < 480; y += 4)
    for (int x = 0; x < 720; ++x)
      if (x < 300 || x > 420) {
        EXPECT_FALSE(escalera.Opaco(0, x, y)) << x << "," << y;
      }
}

TEST_F(PaqueteJugadores, SombraMenguaConLaAlturaYExplosionSobreNegro) {
  // Subtractive: light on black, a smaller shadow in every later frame.
  Cuadricula sombra;
  if (Cargar("JugadorSombra", sombra)) {
    int anterior = sombra.w * sombra.h + 1;
    for (int i = 0; i < sombra.cuadros; ++i) {
      int area = 0;
      for (int y = 0; y < sombra.h; ++y)
        for (int x = 0; x < sombra.w; ++x) {
          const Rgb p = sombra.En(i, x, y);
          area += p.r + p.g + p.b > 48;
        }
      EXPECT_GT(area, 0) << "frame " << i;
      EXPECT_LT(area, anterior) << "frame " << i;
      anterior = area;
      EXPECT_EQ(sombra.En(i, 0, 0), Rgb{}) << "frame " << i;
      EXPECT_EQ(sombra.En(i, sombra.w - 1, sombra.h - 1), Rgb{}) << "frame " << i;
    }
  }
  // Additive: every pixel is the key or adds light; the corners add nothing.
  Cuadricula explosion;
  if (Cargar("Explosion1", explosion)) {
    for (int i = 0; i < explosion.cuadros; ++i) {
      EXPECT_FALSE(explosion.Opaco(i, 0, 0)) << "frame " << i;
      EXPECT_FALSE(explosion.Opaco(i, explosion.w - 1, explosion.h - 1)) << "frame " << i;
      int luz = 0;
      for (int y = 0; y < explosion.h; ++y)
        for (int x = 0; x < explosion.w; ++x) {
          if (!explosion.Opaco(i, x, y)) continue;
          const Rgb p = explosion.En(i, x, y);
          EXPECT_GE(p.r + p.g + p.b, 48) << "frame " << i << " pixel " << x << "," << y;
          ++luz;
        }
      EXPECT_GT(luz, 50) << "frame " << i;
    }
  }
}

}  // namespace
