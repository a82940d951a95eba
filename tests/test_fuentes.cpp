// Fonts: the bitmap fonts drawn from a picture's frames, and the TrueType
// fonts of the program's "Fonts" folder.
#include "platform/Fuentes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/Imagenes.h"
#include "tests/Pixeles.h"

using namespace pixeles;

namespace {

// Three 4 x 3 glyphs: red, green, blue.
class PowerFont : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Sup.Inicializar(kAncho, 8, false));
    SDL_Surface* s = Lienzo(12, 3);
    Rect(s, 0, 0, 4, 3, kRojo);
    Rect(s, 4, 0, 4, 3, kVerde);
    Rect(s, 8, 0, 4, 3, kAzul);
    Glifos = std::make_unique<TImagen>("Fonts", s);
    Glifos->PatternWidth = 4;
    Glifos->PatternHeight = 3;
  }

  // The row y = 2 from x = 10 on, one letter a pixel: '.' black, R, G, B.
  std::string Fila(const TDXPowerFont& f, const std::string& texto) {
    Sup.Rellenar(kNegro);
    f.TextOut(Sup, 10, 2, texto);
    Captura c(Sup);
    std::string r;
    for (int x = 10; x < kAncho; ++x) {
      uint32_t p = c(x, 2);
      r += p == kNegro ? '.' : p == kRojo ? 'R' : p == kVerde ? 'G' : p == kAzul ? 'B' : '?';
    }
    return r;
  }

  static constexpr int kAncho = 30;
  TDXDraw Sup{TModoSuperficie::Software};
  std::unique_ptr<TImagen> Glifos;
};

TEST_F(PowerFont, PlumaYReduccionDeAncho) {
  struct Caso {
    const char* alfabeto;
    const char* anchos;
    const char* texto;
    const char* fila;  // from x = 10; the pen starts at x + 4
    int ancho;         // where the pen ends
  };
  const Caso casos[] = {
      {"ABC", "012", "A", "....RRRR............", 8},
      {"ABC", "012", "AB", "....RRRRGGGG........", 11},
      {"ABC", "012", "BA", "....GGGRRRR.........", 11},  // B narrows the pen by 1
      {"ABC", "012", "CA", "....BBRRRR..........", 10},  // C by 2
      {"ABC", "012", "AAA", "....RRRRRRRRRRRR....", 16},
      {"ABC", "012", "?A", "........RRRR........", 12},  // unknown: a blank glyph's width
      {"ABC", "012", "a", "....................", 8},     // case matters
      {"ABC", "012", "", "....................", 4},
      {"ABC", "0", "BA", "....GGGGRRRR........", 12},    // no digit for B
      {"ABC", "", "CB", "....BBBBGGGG........", 12},
      {"ABA", "003", "AA", "....RRRRRRRR........", 12},  // the first A is the glyph
      // An accented letter the alphabet lacks is drawn as its plain letter,
      // with that letter's width; without the plain letter it stays blank.
      {"ABC", "012", "\xC1", "....RRRR............", 8},               // Á as A
      {"ABC", "012", "\xC7\xC0", "....BBRRRR..........", 10},          // Ç as C, À as A
      {"ABC", "012", "\xE1" "A", "........RRRR........", 12},         // á: no a
      {"ABC", "012", "\xD7" "A", "........RRRR........", 12},         // × is no letter
  };
  for (const auto& c : casos) {
    TDXPowerFont f;
    f.Configurar(Glifos.get(), c.alfabeto, c.anchos);
    EXPECT_EQ(Fila(f, c.texto), c.fila) << c.alfabeto << " / " << c.anchos << " / " << c.texto;
    EXPECT_EQ(f.AnchoTexto(c.texto), c.ancho) << c.alfabeto << " / " << c.anchos << " / " << c.texto;
  }
}

TEST_F(PowerFont, BytesDeWindows1252YAlfabetoCambiado) {
  TDXPowerFont f;
  f.Configurar(Glifos.get(), "\xF1\xD1" "A", "");
  EXPECT_EQ(Fila(f, "\xD1\xF1"), "....GGGGRRRR........");
  EXPECT_EQ(f.Indice(0xD1), 1);
  EXPECT_EQ(f.Indice('B'), -1);

  f.Alfabeto = "CBA";  // set directly, not through Configurar
  EXPECT_EQ(Fila(f, "A"), "....BBBB............");
  EXPECT_EQ(f.Indice('C'), 0);

  TDXPowerFont sinImagen;
  sinImagen.Configurar(nullptr, "ABC", "");
  EXPECT_EQ(Fila(sinImagen, "ABC"), "....................");
}

TEST_F(PowerFont, ColorTalCualOTintado) {
  SDL_Surface* s = Lienzo(2, 1, kBlanco);
  Poner(s, 1, 0, kMagenta);
  TImagen blanca("Blanca", s);
  TDXPowerFont f;
  f.Configurar(&blanca, "X", "");
  struct Caso {
    int64_t color;
    uint32_t esperado;
  };
  const Caso casos[] = {{-1, kBlanco}, {kRojo, kRojo}, {ColorRGB(1, 2, 3), ColorRGB(1, 2, 3)}, {0, kNegro}};
  Sup.Rellenar(Gris(50));
  int y = 0;
  for (const auto& c : casos) f.TextOut(Sup, 0, y++, "X", c.color);
  f.Alpha = true;
  f.ValorAlpha = 128;
  f.TextOut(Sup, 0, y, "X", -1);
  Captura c(Sup);
  y = 0;
  for (const auto& caso : casos) {
    EXPECT_EQ(c(2, y), caso.esperado) << caso.color;
    EXPECT_EQ(c(3, y), Gris(50)) << caso.color;  // the key is never drawn
    EXPECT_EQ(c(0, y), Gris(50)) << caso.color;  // the pen starts one glyph in
    ++y;
  }
  EXPECT_NEAR(Rojo(c(2, y)), 50 + (255 - 50) / 2, 3);
}

// ---------------------------------------------------------------------------

class FuentesTTF : public ::testing::Test {
protected:
  void SetUp() override {
    F.Registrar(std::string(CARPETA_JUEGO) + "/Fonts");
    ASSERT_GE(F.Registradas(), 2) << "the content pack's Fonts folder";
  }
  static TFuente Fuente(const std::string& nombre, int alto = 16, bool negrita = false) {
    TFuente f;
    f.Nombre = nombre;
    f.Alto = alto;
    f.Negrita = negrita;
    return f;
  }
  TFuentesTTF F;
};

TEST_F(FuentesTTF, FamiliasQuePidenLasVentanas) {
  struct Caso {
    const char* pedida;
    const char* resuelta;
    bool fija;
  };
  const Caso casos[] = {
      {"Verdana", "dejavu sans", false},          {"verdana", "dejavu sans", false},
      {"  VERDANA ", "dejavu sans", false},       {"AddLGBitmap09", "comfortaa", false},
      {"addlgbitmap09", "comfortaa", false},      {"Familia Inventada", "dejavu sans", false},
      {"DejaVu Sans Mono", "dejavu sans mono", true}, {"", "dejavu sans", false},
      {"Comfortaa", "comfortaa", false},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(F.FamiliaResuelta(c.pedida), c.resuelta) << c.pedida;
    TTF_Font* fuente = F.Obtener(Fuente(c.pedida));
    ASSERT_NE(fuente, nullptr) << c.pedida;
    EXPECT_EQ(TTF_FontFaceIsFixedWidth(fuente) != 0, c.fija) << c.pedida;
    const char* familia = TTF_FontFaceFamilyName(fuente);
    EXPECT_STRCASEEQ(familia, c.resuelta) << c.pedida;
  }
  // Bold asks for the bold face of the family.
  TTF_Font* negrita = F.Obtener(Fuente("Verdana", 16, true));
  ASSERT_NE(negrita, nullptr);
  EXPECT_NE(std::string(TTF_FontFaceStyleName(negrita)).find("Bold"), std::string::npos);
  EXPECT_NE(negrita, F.Obtener(Fuente("Verdana", 16, false)));
}

TEST_F(FuentesTTF, Medidas) {
  const TFuente f = Fuente("Verdana");
  const SDL_Point una = F.Medir(f, "W");
  const SDL_Point cuatro = F.Medir(f, "WWWW");
  EXPECT_GT(una.x, 0);
  EXPECT_GT(cuatro.x, 3 * una.x);
  EXPECT_EQ(cuatro.y, una.y);
  EXPECT_GT(F.Medir(f, "mmm").x, F.Medir(f, "iii").x);
  EXPECT_EQ(F.Medir(f, "").x, 0);
  EXPECT_GT(F.Medir(Fuente("Verdana", 32), "W").y, una.y + 8);
  EXPECT_GT(F.AltoLinea(Fuente("Verdana", 32)), F.AltoLinea(f));
}

bool MismosPixeles(SDL_Surface* a, SDL_Surface* b) {
  if (!a || !b || a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
  for (int y = 0; y < a->h; ++y)
    if (std::memcmp(static_cast<uint8_t*>(a->pixels) + y * a->pitch, static_cast<uint8_t*>(b->pixels) + y * b->pitch,
                    static_cast<size_t>(a->w) * a->format->BytesPerPixel) != 0)
      return false;
  return true;
}

TEST_F(FuentesTTF, TextoEnWindows1252) {
  TFuente f = Fuente("Verdana", 20);
  struct Caso {
    const char* texto;
    uint8_t charset;
    const char* utf8;
  };
  const Caso casos[] = {
      {"Espa\xF1" "a", 1, "Espa\xC3\xB1" "a"},
      {"\xBF" "Qu\xE9?", 0, "\xC2\xBF" "Qu\xC3\xA9?"},
      {"\x80", 1, "\xE2\x82\xAC"},        // euro sign
      {"\xC0", 204, "\xD0\x90"},          // Cyrillic A in the Russian charset
  };
  for (const auto& c : casos) {
    f.Charset = c.charset;
    SDL_Surface* nuestra = F.Renderizar(f, c.texto);
    SDL_Surface* esperada = TTF_RenderUTF8_Blended(F.Obtener(f), c.utf8, ColorSDL(f.Color));
    EXPECT_TRUE(MismosPixeles(nuestra, esperada)) << c.utf8;
    SDL_FreeSurface(esperada);
  }
  f.Charset = 1;
  SDL_Surface* n = TTF_RenderUTF8_Blended(F.Obtener(f), "n", ColorSDL(f.Color));
  EXPECT_FALSE(MismosPixeles(F.Renderizar(f, "\xF1"), n));
  SDL_FreeSurface(n);

  // And on the surface's canvas.
  TDXDraw sup(TModoSuperficie::Software, &F);
  ASSERT_TRUE(sup.Inicializar(40, 30, false));
  sup.Rellenar(kNegro);
  sup.Texto(f, 2, 2, "\xF1");
  Captura c(sup);
  int encendidos = 0;
  for (int y = 0; y < c.Alto(); ++y)
    for (int x = 0; x < c.Ancho(); ++x) encendidos += c(x, y) != kNegro;
  EXPECT_GT(encendidos, 10);
}

// A ring round the glyphs: the text measures twice the ring more each way,
// the ring's colour lies outside the glyphs and the glyphs keep theirs.
TEST_F(FuentesTTF, ContornoAlrededorDeLasLetras) {
  TFuente sin = Fuente("Comfortaa", 24, true);
  sin.Color = 0xFFFFFF;
  TFuente con = sin;
  con.Contorno = 2;
  con.ColorContorno = 0x0000FF;  // red
  const SDL_Point a = F.Medir(sin, "HOLA"), b = F.Medir(con, "HOLA");
  EXPECT_EQ(b.x, a.x + 4);
  EXPECT_EQ(b.y, a.y + 4);
  SDL_Surface* plano = F.Renderizar(sin, "HOLA");
  ASSERT_NE(plano, nullptr);
  const int anchoPlano = plano->w, altoPlano = plano->h;
  SDL_Surface* anillo = F.Renderizar(con, "HOLA");
  ASSERT_NE(anillo, nullptr);
  ASSERT_NE(anillo, F.Renderizar(sin, "HOLA"));  // cached apart
  EXPECT_EQ(anillo->w, anchoPlano + 4);
  EXPECT_EQ(anillo->h, altoPlano + 4);
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(anillo, SDL_PIXELFORMAT_ARGB8888, 0);
  ASSERT_NE(argb, nullptr);
  int rojos = 0, blancos = 0, primeraX = argb->w;
  bool primeraRoja = false;
  for (int y = 0; y < argb->h; ++y)
    for (int x = 0; x < argb->w; ++x) {
      const uint32_t p = static_cast<uint32_t*>(argb->pixels)[y * argb->pitch / 4 + x];
      if ((p >> 24) < 200) continue;
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF;
      if (r > 200 && g < 60) ++rojos;
      if (r > 200 && g > 200) ++blancos;
      if (x < primeraX) primeraX = x, primeraRoja = r > 200 && g < 60;
    }
  SDL_FreeSurface(argb);
  EXPECT_GT(rojos, 100);
  EXPECT_GT(blancos, 100);
  EXPECT_TRUE(primeraRoja) << "the leftmost solid pixel belongs to the ring";
}

}  // namespace
