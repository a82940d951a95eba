// The generated content pack in the program folder: the main image list and
// its bitmap fonts, the splash picture, the ending skins and the fonts.
#include "platform/Alfabetos.h"
#include "platform/Dxg.h"
#include "platform/Ini.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// CARPETA_JUEGO is a macro, so the folder every test reads is fixed when the tests are compiled,
// and they read the content pack in place.
const fs::path Carpeta = CARPETA_JUEGO;

// Reads the whole file as bytes. A missing or unreadable file gives an empty string, not an error,
// so the caller's decoding or parsing assertion is what fails.
std::string Leer(const fs::path& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  std::ostringstream o;
  o << f.rdbuf();
  return o.str();
}

// Defaulted equality lets pixels be compared with Magenta and counted with plain `==`.
struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};
constexpr Rgb Magenta{255, 0, 255};

// A decoded picture as plain RGB pixels.
struct Imagen {
  int ancho = 0, alto = 0;
  std::vector<Rgb> p;
  // Row-major lookup with no bounds check: callers keep 0 <= x < ancho and 0 <= y < alto.
  Rgb En(int x, int y) const { return p[static_cast<size_t>(y) * ancho + x]; }
};

// Decodes the PNG from memory and converts it to packed RGB24, so each pixel is three consecutive
// bytes. Returns false at the first SDL step that fails.
bool Decodificar(const std::string& png, Imagen& img) {
  SDL_RWops* rw = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
  if (!rw) return false;
  // The second argument 1 makes IMG_Load_RW close the stream itself, so rw is not freed here on
  // either path.
  SDL_Surface* s = IMG_Load_RW(rw, 1);
  if (!s) return false;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(s);
  if (!c) return false;
  img.ancho = c->w;
  img.alto = c->h;
  img.p.resize(static_cast<size_t>(c->w) * c->h);
  SDL_LockSurface(c);
  for (int y = 0; y < c->h; ++y) {
    // Rows are addressed through pitch, not 3 * w, because a surface row may be padded past its
    // pixels.
    const uint8_t* fila = static_cast<const uint8_t*>(c->pixels) + static_cast<size_t>(y) * c->pitch;
    for (int x = 0; x < c->w; ++x) img.p[static_cast<size_t>(y) * c->w + x] = {fila[3 * x], fila[3 * x + 1], fila[3 * x + 2]};
  }
  SDL_UnlockSurface(c);
  SDL_FreeSurface(c);
  return true;
}

// A pixel that is pinkish but not the key: a soft edge blended into magenta.
bool EsOrla(Rgb c) { return !(c == Magenta) && c.r >= 150 && c.b >= 150 && c.g <= 100; }

class Contenido : public ::testing::Test {
protected:
  // The image list is parsed once for the whole suite, and every TEST_F looks its entries up in
  // Entradas through Buscar.
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(dxg::Leer(Leer(Carpeta / "Graficos" / "graficos.dxg"), Entradas, &error)) << error;
  }
  static void TearDownTestSuite() { Entradas.clear(); }

  // Linear search by exact name that returns the first match, or nullptr, which each test asserts
  // against before dereferencing.
  static const TEntradaDxg* Buscar(const std::string& nombre) {
    for (const TEntradaDxg& e : Entradas)
      if (e.Nombre == nombre) return &e;
    return nullptr;
  }

  // Decodes an entry and checks that its frames tile the picture.
  static void Cuadros(const TEntradaDxg& e, Imagen& img, int& columnas, int& cuadros) {
    // An ASSERT inside this void helper only returns from the helper, so the caller goes on with
    // columnas and cuadros still 0. Its own checks on cuadros then fail.
    ASSERT_TRUE(Decodificar(e.Png, img)) << e.Nombre << ": " << IMG_GetError();
    ASSERT_GT(e.AnchoPatron, 0);
    ASSERT_GT(e.AltoPatron, 0);
    ASSERT_EQ(img.ancho % e.AnchoPatron, 0) << e.Nombre;
    ASSERT_EQ(img.alto % e.AltoPatron, 0) << e.Nombre;
    // Frames are numbered left to right, then top to bottom. For example, a 128-pixel-wide sheet
    // of 8-pixel frames has 16 columns, so frame 17 is row 1, column 1.
    columnas = img.ancho / e.AnchoPatron;
    cuadros = columnas * (img.alto / e.AltoPatron);
  }

  static std::vector<TEntradaDxg> Entradas;
};

std::vector<TEntradaDxg> Contenido::Entradas;

TEST_F(Contenido, ListaPrincipalConSusCuadros) {
  struct Esperado {
    const char* nombre;
    int cuadros, ancho, alto;
    bool transparente;
  };
  const Esperado esperados[] = {
      {"Fonts", 81, 8, 8, true},
      {"FontsGrandes", 156, 12, 14, true},
      {"NumerosGrandes", 11, 32, 44, true},
      {"PreviewDefecto", 1, 120, 96, false},
  };
  for (const Esperado& x : esperados) {
    SCOPED_TRACE(x.nombre);
    const TEntradaDxg* e = Buscar(x.nombre);
    ASSERT_NE(e, nullptr);
    Imagen img;
    int columnas = 0, cuadros = 0;
    Cuadros(*e, img, columnas, cuadros);
    EXPECT_EQ(cuadros, x.cuadros);
    EXPECT_EQ(e->AnchoPatron, x.ancho);
    EXPECT_EQ(e->AltoPatron, x.alto);
    EXPECT_EQ(e->Transparente, x.transparente);
    if (x.transparente) {
      EXPECT_EQ(e->ColorTransparente, 0x00FF00FFu);
    }
  }
  // No picture may start with "Skin": the skin player deletes those.
  for (const TEntradaDxg& e : Entradas) EXPECT_NE(e.Nombre.rfind("Skin", 0), 0u) << e.Nombre;
}

TEST_F(Contenido, FuentesConClaveYSinOrla) {
  // The small font's last three glyphs are the panel's coloured icons
  // (heart, flag, fish); every other glyph is light.
  const struct {
    const char* nombre;
    std::string_view alfabeto;
    int iconos;
  } fuentes[] = {{"Fonts", alfabetos::Letras, 3}, {"FontsGrandes", alfabetos::LetrasGrandes, 0}, {"NumerosGrandes", alfabetos::Numeros, 0}};
  for (const auto& [nombre, alfabeto, iconos] : fuentes) {
    SCOPED_TRACE(nombre);
    const TEntradaDxg* e = Buscar(nombre);
    ASSERT_NE(e, nullptr);
    Imagen img;
    int columnas = 0, cuadros = 0;
    Cuadros(*e, img, columnas, cuadros);
    ASSERT_EQ(cuadros, static_cast<int>(alfabeto.size()));
    const int w = e->AnchoPatron, h = e->AltoPatron;
    for (int i = 0; i < cuadros; ++i) {
      // Parsed as (i % columnas) * w. With 16 columns and w = 8, frame 17 starts at x0 = 8 and y0
      // = h.
      const int x0 = i % columnas * w, y0 = i / columnas * h;
      // The key the game samples for every frame.
      EXPECT_EQ(img.En(x0, y0 + h - 1), Magenta) << "frame " << i;
      // opacos counts non-key pixels, and claros counts those whose three channels are all at
      // least 190.
      int opacos = 0, claros = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const Rgb c = img.En(x0 + x, y0 + y);
          // Checked before key pixels are skipped, so a blended edge anywhere in the frame fails.
          EXPECT_FALSE(EsOrla(c)) << "frame " << i << " pixel " << x << "," << y;
          if (c == Magenta) continue;
          ++opacos;
          if (c.r >= 190 && c.g >= 190 && c.b >= 190) ++claros;
        }
      // The space glyph must be all key colour, or it would draw something.
      if (alfabeto[i] == ' ') {
        EXPECT_EQ(opacos, 0) << "the blank, frame " << i;
      } else {
        EXPECT_GT(opacos, 0) << "frame " << i << " is empty";
        // Light glyphs, so that tinting colours them.
        if (i < cuadros - iconos) {
          // The last `iconos` frames are exempt, because they keep their own colours.
          EXPECT_GT(claros, 0) << "frame " << i << " has no light pixel";
        }
      }
    }
  }
}

TEST_F(Contenido, NumerosEstrechosCabenEnSuAvance) {
  const TEntradaDxg* e = Buscar("NumerosGrandes");
  ASSERT_NE(e, nullptr);
  Imagen img;
  int columnas = 0, cuadros = 0;
  Cuadros(*e, img, columnas, cuadros);
  ASSERT_EQ(cuadros, 11);
  // The pen moves back by the width digit after a glyph: the glyph must end
  // before the next one begins.
  for (int i = 0; i < cuadros; ++i) {
    // The glyph must end before the pen's next position. With AnchoPatron 32 and a width digit of
    // '4', avance is 28, so columns 28 to 31 must be key. The glyphs sit in one row, since x is i
    // * AnchoPatron and y starts at 0.
    const int avance = e->AnchoPatron - (alfabetos::AnchoNumeros[i] - '0');
    for (int y = 0; y < e->AltoPatron; ++y)
      for (int x = avance; x < e->AnchoPatron; ++x)
        EXPECT_EQ(img.En(i * e->AnchoPatron + x, y), Magenta) << "glyph " << alfabetos::Numeros[i] << " at " << x << "," << y;
  }
}

TEST(ContenidoPantallas, LogoConClaveArribaALaIzquierda) {
  Imagen img;
  ASSERT_TRUE(Decodificar(Leer(Carpeta / "Graficos" / "Logo.png"), img)) << IMG_GetError();
  EXPECT_GE(img.ancho, 200);
  EXPECT_GE(img.alto, 100);
  // The top-left pixel must be the key.
  EXPECT_EQ(img.En(0, 0), Magenta);
  int clave = 0, orla = 0;
  for (const Rgb& c : img.p) {
    // Each bool adds 0 or 1 to its count.
    clave += c == Magenta;
    orla += EsOrla(c);
  }
  EXPECT_GT(clave, 0);
  EXPECT_LT(clave, static_cast<int>(img.p.size()) / 2) << "the art should fill most of the splash";
  EXPECT_EQ(orla, 0) << "soft edges blended into the key colour";
}

TEST(ContenidoSkins, FinalesValidos) {
  for (const char* nombre : {"Final1.skn", "Final2.skn"}) {
    SCOPED_TRACE(nombre);
    const fs::path ruta = Carpeta / nombre;
    ASSERT_TRUE(fs::is_regular_file(ruta));
    const std::string bytes = Leer(ruta);
    // Windows line ends throughout.
    for (size_t i = 0; i < bytes.size(); ++i)
      if (bytes[i] == '\n') {
        // The i > 0 test keeps bytes[i - 1] in range when the file starts with a line feed.
        ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at byte " << i;
      }
    TIniFile ini(ruta.string());
    // Long enough to be seen, and the menu entries never show.
    EXPECT_GE(ini.ReadInteger("config", "time_loop", 0), 3000);
    // If both keys are missing, 0 > 0 is false, so this check fails too.
    EXPECT_GT(ini.ReadInteger("menu", "time_in", 0), ini.ReadInteger("menu", "time_out", 0));
    const std::string texto = ini.ReadString("texto_000", "texto", "");
    // rfind with position 0 is a prefix test: the text must begin with "*m".
    EXPECT_EQ(texto.rfind("*m", 0), 0u) << texto;
  }
}

TEST(ContenidoFuentes, TipografiasTrueType) {
  for (const char* nombre : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf"}) {
    const fs::path ruta = Carpeta / "Fonts" / nombre;
    ASSERT_TRUE(fs::is_regular_file(ruta)) << ruta;
    EXPECT_GT(fs::file_size(ruta), 100000u) << ruta;
  }
}

}  // namespace
