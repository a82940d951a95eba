// The picture reader: hostile pictures refused before any decoding, wherever
// a stage carries them (a stage picture, its preview, an image-list entry),
// and well-formed pictures of every kind decoded to the right pixels.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/VRXMapa.h"
#include "platform/CargaImagen.h"
#include "platform/Dxg.h"
#include "platform/Sprites.h"
#include "tests/Ayudas.h"
#include "tests/FasesPrueba.h"
#include "tests/ImagenesHostiles.h"

namespace {

namespace fs = std::filesystem;
using TFilas = std::vector<std::vector<uint32_t>>;  // ARGB pixels, row by row

// Copies each row through imagen::Fila, reading s->w ARGB values per row; a null surface gives an
// empty result, so a failed decode fails the comparison instead of crashing.
TFilas Pixeles(SDL_Surface* s) {
  TFilas r;
  if (!s) return r;
  for (int y = 0; y < s->h; ++y) {
    const uint32_t* fila = imagen::Fila(s, y);
    r.emplace_back(fila, fila + s->w);
  }
  return r;
}

// ---------------------------------------------------------------------------
// Hostile pictures

struct TCasoHostil {
  const char* Caso;
  std::string Bytes;
  const char* Motivo;       // part of the reason where PNG and BMP are read
  const char* MotivoLista;  // part of the reason inside an image list (PNG only)
};

// Lets googletest print a case by its name instead of dumping its bytes.
void PrintTo(const TCasoHostil& c, std::ostream* os) { *os << c.Caso; }

// First half of a valid 40 x 30 PNG, which the reader must refuse as "cut".
std::string PngCortado() {
  const std::string png = fases::BytesPng(40, 30, 0x336699);
  return png.substr(0, png.size() / 2);
}

// Only the BMP case has a different list reason: a list reads PNG only, so there the tall BMP is
// "not a picture".
std::vector<TCasoHostil> CasosHostiles() {
  return {
      {"BmpConAlturaEnorme", hostiles::BmpAltisimo(), "16 x 268435456", "not a picture"},
      {"PngConTrozoMasLargoQueElFichero", hostiles::PngTrozoLargo(), "bKGD", "bKGD"},
      {"PngConTamanoEnorme", hostiles::PngEnorme(), "60000 x 60000", "60000 x 60000"},
      {"SvgConNombreDePng", hostiles::Svg(), "not a picture", "not a picture"},
      {"PngCortado", PngCortado(), "cut", "cut"},
      {"GifEnUnaFase", hostiles::GifEnorme(), "not a picture", "not a picture"},
  };
}

// Each case gets a fresh folder with the enemies and a good stage. Superficie is declared before
// Motor because Motor is built from it, and members are constructed in declaration order.
class ImagenHostil : public testing::TestWithParam<TCasoHostil> {
protected:
  ImagenHostil() {
    fases::CrearEnemigosJuego(T.Ruta());
    fases::CrearFase(Fase());
  }
  std::string Fase() const { return T / "Mapas/Bosque"; }
  // True only if a single line holds both fragments, so a reason counts only when it is tied to
  // the named file.
  static bool Contiene(const std::vector<std::string>& lineas, const std::string& a, const std::string& b) {
    for (const std::string& l : lineas)
      if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
    return false;
  }

  pruebas::CarpetaTemporal T;
  TDXDraw Superficie{TModoSuperficie::Nula};
  TSpriteEngine Motor{Superficie};
};

TEST_P(ImagenHostil, ElLectorLaRechazaAntesDeDecodificar) {
  const TCasoHostil& c = GetParam();
  imagen::TCabecera cabecera;
  std::string error;
  // The header check alone, with PNG and BMP allowed, must refuse the bytes and give the case's
  // reason.
  EXPECT_FALSE(imagen::Comprobar(c.Bytes, imagen::kPngBmp, cabecera, &error));
  EXPECT_NE(error.find(c.Motivo), std::string::npos) << error;
  error.clear();
  // Decoding must also fail with JPEG allowed too and leave some error; a surface returned by
  // mistake is freed so the failing case does not leak.
  SDL_Surface* s = imagen::Decodificar(c.Bytes, imagen::kPngBmp | imagen::kJpeg, &error);
  EXPECT_EQ(s, nullptr);
  if (s) SDL_FreeSurface(s);
  EXPECT_FALSE(error.empty());
}

// The stage picture roca.png is replaced and the CRC set again, so the status 7 comes from the
// picture, with a warning naming roca.png and the reason.
TEST_P(ImagenHostil, ComoImagenDeLaFaseDaElEstado7ConSuNombre) {
  const TCasoHostil& c = GetParam();
  fases::Escribir(Fase() + "/Graficos/roca.png", c.Bytes);
  fases::FijarCrc(Fase());
  TVRXMapa mapa(Motor, kTipoJuego, T / "Mapas/Bosque", T / "Enemigos");
  EXPECT_EQ(mapa.Estado, 7);
  EXPECT_TRUE(Contiene(mapa.Avisos, "roca.png", c.Motivo)) << testing::PrintToString(mapa.Avisos);
}

// A BMP background that is refused leaves the stage at status 0, gives a warning naming the file,
// and the file is left in place.
TEST_P(ImagenHostil, ComoFondoViejoEnBmpNoSeConvierteYSeDice) {
  const TCasoHostil& c = GetParam();
  TIniFile config(Fase() + "/Config.ini");
  config.WriteString("Fondo1", "Grafico", "cielo.bmp");
  fases::Escribir(Fase() + "/Fondos/cielo.bmp", c.Bytes);
  fases::FijarCrc(Fase());
  TVRXMapa mapa(Motor, kTipoJuego, T / "Mapas/Bosque", T / "Enemigos");
  EXPECT_EQ(mapa.Estado, 0) << "a background that is not drawn leaves the stage playable";
  EXPECT_TRUE(Contiene(mapa.Avisos, "cielo.bmp", c.Motivo)) << testing::PrintToString(mapa.Avisos);
  EXPECT_TRUE(fs::exists(Fase() + "/Fondos/cielo.bmp")) << "the picture is kept as it was";
}

// A second stage, Sana, keeps its own preview (0x123456 at 5,5), while Bosque's refused preview is
// replaced by the default picture (0xABCDEF). Both stages stay in the list and exactly one warning
// names Bosque and preview.png.
TEST_P(ImagenHostil, ComoPreviewLaFaseSigueEnLaListaSinElla) {
  const TCasoHostil& c = GetParam();
  fases::Escribir(Fase() + "/preview.png", c.Bytes);
  fases::CrearFase(T / "Mapas/Sana", "Sana");

  std::vector<std::unique_ptr<TVRXInfoMapa>> lista;
  TDXImageList previews;
  TImagen defecto("PreviewDefecto", fases::Lienzo(120, 96, 0xABCDEF));
  std::vector<std::string> avisos;
  CargarCatalogo(lista, T / "Mapas", kTipoJuego, &defecto, previews, &avisos);
  ASSERT_EQ(lista.size(), 2u);
  uint32_t color = 0;
  ASSERT_TRUE(previews.Find("BOSQUE") && previews.Find("BOSQUE")->Pixel(5, 5, color));
  EXPECT_EQ(color, 0xABCDEFu) << "the default picture stands in";
  ASSERT_TRUE(previews.Find("SANA")->Pixel(5, 5, color));
  EXPECT_EQ(color, 0x123456u);
  ASSERT_EQ(avisos.size(), 1u) << "said once, for the one stage";
  EXPECT_TRUE(Contiene(avisos, "stage Bosque", "preview.png"));
  EXPECT_TRUE(Contiene(avisos, "preview.png", c.Motivo)) << avisos[0];

  // The loader says it too, and loads the stage.
  fases::FijarCrc(Fase());
  TVRXMapa mapa(Motor, kTipoJuego, T / "Mapas/Bosque", T / "Enemigos");
  EXPECT_EQ(mapa.Estado, 0);
  EXPECT_TRUE(Contiene(mapa.Avisos, "preview.png", c.Motivo)) << testing::PrintToString(mapa.Avisos);
}

// A list with one good and one hostile entry fails as a whole: the error names the hostile entry
// and the reason, and Count of 0 shows the good entry was not kept either.
TEST_P(ImagenHostil, EnUnaListaDeImagenesSeRechazaAlCargarLaLista) {
  const TCasoHostil& c = GetParam();
  TEntradaDxg buena;
  buena.Nombre = "Buena";
  buena.Png = fases::BytesPng(4, 4, 0x00FF00);
  TEntradaDxg mala = buena;
  mala.Nombre = "Hostil";
  mala.Png = c.Bytes;
  fases::Escribir(T / "lista.dxg", dxg::Escribir({buena, mala}));

  TDXImageList lista;
  std::string error;
  EXPECT_FALSE(lista.CargarDxg(T / "lista.dxg", &error));
  EXPECT_NE(error.find("Hostil"), std::string::npos) << error;
  EXPECT_NE(error.find(c.MotivoLista), std::string::npos) << error;
  EXPECT_EQ(lista.Count(), 0);
}

// Each instance is named after the case's Caso field.
INSTANTIATE_TEST_SUITE_P(Casos, ImagenHostil, testing::ValuesIn(CasosHostiles()),
                         [](const auto& info) { return std::string(info.param.Caso); });

// The game-wide enemy list is read through the same reader.
TEST(ImagenHostilJuego, UnaImagenHostilEnLaListaDeEnemigosDaElEstado5) {
  pruebas::CarpetaTemporal t;
  fases::CrearEnemigosJuego(t.Ruta());
  std::vector<TEntradaDxg> entradas;
  ASSERT_TRUE(dxg::Leer(fases::Leer(t / "Enemigos/enemigos.dxg"), entradas));
  entradas.back().Png = hostiles::PngTrozoLargo();
  fases::Escribir(t / "Enemigos/enemigos.dxg", dxg::Escribir(entradas));
  fases::CrearFase(t / "Mapas/Bosque");
  fases::FijarCrc(t / "Mapas/Bosque");
  TDXDraw superficie{TModoSuperficie::Nula};
  TSpriteEngine motor{superficie};
  TVRXMapa mapa(motor, kTipoJuego, t / "Mapas/Bosque", t / "Enemigos");
  EXPECT_EQ(mapa.Estado, 5);
  bool dicho = false;
  for (const std::string& a : mapa.Avisos) dicho = dicho || a.find("bKGD") != std::string::npos;
  EXPECT_TRUE(dicho) << testing::PrintToString(mapa.Avisos);
}

// Frame sizes and gaps near the integer limit (an image list may declare
// them): frames are counted and placed without overflow.
TEST(ImagenHostilJuego, MarcosYSaltosEnormesNoDesbordan) {
  struct TCaso {
    int Ancho, Alto, Salto;
    int Columnas;
  };
  // All cases use a 16-pixel-wide canvas. Frame width plus gap: 1 + 2147483600 still fits in an
  // int but is wider than 16, so 1 column; INT_MAX + INT_MAX would overflow, yet still 1; 1 + 0
  // gives 16 columns; 4 + 4 places frames at 0 and 8, so 2.
  const TCaso casos[] = {
      {1, 1, 2147483600, 1},
      {2147483647, 2147483647, 2147483647, 1},
      {1, 1, 0, 16},
      {4, 4, 4, 2},
  };
  for (const auto& c : casos) {
    TImagen img("marcos", fases::Lienzo(16, 8, 0x00FF00));
    img.PatternWidth = c.Ancho;
    img.PatternHeight = c.Alto;
    img.SkipWidth = c.Salto;
    img.SkipHeight = c.Salto;
    EXPECT_EQ(img.Columnas(), c.Columnas) << c.Ancho << " + " << c.Salto;
    // If sizes and gaps wrapped past the int limit, the last frame's x or y would turn negative.
    const SDL_Rect r = img.RectPatron(img.PatternCount() - 1);
    EXPECT_GE(r.x, 0);
    EXPECT_GE(r.y, 0);
  }
}

// ---------------------------------------------------------------------------
// Formats by name and by signature

TEST(FormatosDeImagen, ElNombreSoloAbreGifYJpeg) {
  // PNG and BMP are always allowed and go by signature; only a final .gif, .jpg or .jpeg, in any
  // case, adds GIF or JPEG, so truco.gif.png adds nothing.
  struct TCaso {
    const char* Nombre;
    unsigned Formatos;
  };
  const TCaso casos[] = {
      {"Paises/es.gif", imagen::kPngBmp | imagen::kGif},  {"Logo.PNG", imagen::kPngBmp},
      {"foto.JPG", imagen::kPngBmp | imagen::kJpeg},       {"foto.jpeg", imagen::kPngBmp | imagen::kJpeg},
      {"arbol.bmp", imagen::kPngBmp},                      {"truco.gif.png", imagen::kPngBmp},
      {"sin extension", imagen::kPngBmp},
  };
  for (const auto& c : casos) EXPECT_EQ(imagen::FormatosDeNombre(c.Nombre), c.Formatos) << c.Nombre;
}

// The same GIF bytes load as bandera.gif but are "not a picture" as bandera.png, and the huge GIF
// is refused with its declared size.
TEST(FormatosDeImagen, UnGifSoloSeLeeDondeElNombreLoDice) {
  pruebas::CarpetaTemporal t;
  const std::string gif = fases::Leer(std::string(CARPETA_JUEGO) + "/Paises/xx.gif");
  ASSERT_FALSE(gif.empty());
  fases::Escribir(t / "bandera.gif", gif);
  fases::Escribir(t / "bandera.png", gif);
  fases::Escribir(t / "enorme.gif", hostiles::GifEnorme());

  std::string error;
  SDL_Surface* s = TDXImageList::CargarSuperficie(t / "bandera.gif", 0, &error);
  ASSERT_NE(s, nullptr) << error;
  EXPECT_GT(s->w, 0);
  SDL_FreeSurface(s);
  EXPECT_EQ(TDXImageList::CargarSuperficie(t / "bandera.png", 0, &error), nullptr);
  EXPECT_NE(error.find("not a picture"), std::string::npos) << error;
  EXPECT_EQ(TDXImageList::CargarSuperficie(t / "enorme.gif", 0, &error), nullptr);
  EXPECT_NE(error.find("65535 x 65535"), std::string::npos) << error;

  // A picture placed past its screen made the GIF decoder free memory it
  // never allocated.
  std::string fuera = hostiles::GifEnorme();
  // GIF keeps the screen width and height little-endian at offsets 6 to 9. Offset 13 is just past
  // the 13-byte header and screen descriptor, so the image descriptor starts there, with the top
  // at 13 + 3 (1 + 0x3C * 256 = 15361) and the width and height after it.
  fuera[6] = 32, fuera[7] = 0, fuera[8] = 20, fuera[9] = 0;     // a 32 x 20 screen
  fuera[13 + 3] = 1, fuera[13 + 4] = 0x3C;                      // the picture at row 15361
  fuera[13 + 5] = 8, fuera[13 + 6] = 0, fuera[13 + 7] = 8, fuera[13 + 8] = 0;
  fases::Escribir(t / "fuera.gif", fuera);
  EXPECT_EQ(TDXImageList::CargarSuperficie(t / "fuera.gif", 0, &error), nullptr);
  EXPECT_NE(error.find("outside its screen"), std::string::npos) << error;
}

TEST(FormatosDeImagen, LosLimitesSonLosDados) {
  // The defaults accept a 300 x 200 PNG; each limit below is set one step short of what the file
  // needs.
  const std::string png = fases::BytesPng(300, 200, 0x123456);
  imagen::TCabecera c;
  EXPECT_TRUE(imagen::Comprobar(png, imagen::kPng, c));
  EXPECT_EQ(c.Ancho, 300u);
  EXPECT_EQ(c.Alto, 200u);
  imagen::TLimites l;
  l.Lado = 256;
  EXPECT_FALSE(imagen::Comprobar(png, imagen::kPng, c, nullptr, l)) << "wider than the side limit";
  l = imagen::TLimites();
  // 300 * 200 * 4 is 240000 bytes of ARGB pixels, so 239999 is one byte too few.
  l.BytesPixeles = 300 * 200 * 4 - 1;
  EXPECT_FALSE(imagen::Comprobar(png, imagen::kPng, c, nullptr, l)) << "more pixel bytes than allowed";
  l = imagen::TLimites();
  l.BytesFichero = png.size() - 1;
  EXPECT_FALSE(imagen::Comprobar(png, imagen::kPng, c, nullptr, l)) << "a larger file than allowed";
  // The format mask alone decides: a valid PNG is refused where only BMP is allowed.
  EXPECT_FALSE(imagen::Comprobar(png, imagen::kBmp, c)) << "a PNG where only BMP is read";
}

// A PNG chunk whose CRC is wrong: a damaged critical chunk is refused while
// checking; a damaged ancillary one is left to the decoder, which skips it.
TEST(FormatosDeImagen, UnTrozoCriticoDanadoSeRechaza) {
  // Flipping the last byte spoils the IDAT chunk's CRC, and the check must name IDAT.
  std::string idat = hostiles::IdatUnPixel();
  idat[idat.size() - 1] ^= 0x55;
  std::string error;
  imagen::TCabecera c;
  EXPECT_FALSE(imagen::Comprobar(hostiles::FirmaPng() + hostiles::Ihdr(1, 1) + idat + hostiles::Trozo("IEND", ""),
                                 imagen::kPng, c, &error));
  EXPECT_NE(error.find("IDAT"), std::string::npos) << error;

  // The length is given explicitly because the keyword and the text are separated by a NUL; this
  // chunk's CRC is spoiled too, but the picture must still decode to its one pixel.
  std::string texto = hostiles::Trozo("tEXt", std::string("Comment\0hola", 12));
  texto[texto.size() - 1] ^= 0x55;
  SDL_Surface* s = imagen::Decodificar(
      hostiles::FirmaPng() + hostiles::Ihdr(1, 1) + texto + hostiles::IdatUnPixel() + hostiles::Trozo("IEND", ""),
      imagen::kPng, &error);
  ASSERT_NE(s, nullptr) << error;
  EXPECT_EQ(Pixeles(s), (TFilas{{0xFF0A141Eu}}));
  SDL_FreeSurface(s);
}

// ---------------------------------------------------------------------------
// Well-formed pictures decode to the right pixels

struct TCasoPng {
  const char* Caso;
  hostiles::TPngPrueba Png;
  TFilas Esperado;
};

void PrintTo(const TCasoPng& c, std::ostream* os) { *os << c.Caso; }

std::vector<TCasoPng> CasosPng() {
  using hostiles::TPngPrueba;
  std::vector<TCasoPng> r;
  // The returned pointer into r is used only before the next call, since a later push_back may
  // move the vector's elements.
  auto caso = [&](const char* nombre, int ancho, int bits, int color, std::vector<std::vector<uint8_t>> filas,
                  TFilas esperado) {
    TPngPrueba p;
    p.Ancho = ancho;
    p.Alto = static_cast<int>(filas.size());
    p.Bits = bits;
    p.Color = color;
    p.Filas = std::move(filas);
    r.push_back({nombre, p, std::move(esperado)});
    return &r.back().Png;
  };
  // Bytes are R, G, B, A and pixels are ARGB, so 10, 20, 30, 40 gives 0x280A141E.
  caso("Rgba8", 2, 8, PNG_COLOR_TYPE_RGBA, {{10, 20, 30, 40, 200, 100, 50, 255}}, {{0x280A141E, 0xFFC86432}});
  caso("Rgb8", 2, 8, PNG_COLOR_TYPE_RGB, {{1, 2, 3, 250, 251, 252}, {0, 0, 0, 255, 255, 255}},
       {{0xFF010203, 0xFFFAFBFC}, {0xFF000000, 0xFFFFFFFF}});
  caso("Gris8", 2, 8, PNG_COLOR_TYPE_GRAY, {{0, 128}}, {{0xFF000000, 0xFF808080}});
  // Grey 77 is 0x4D, copied into R, G and B with the pixel's alpha in the top byte, so 0x004D4D4D
  // and 0xFF4D4D4D.
  caso("GrisConAlfa8", 2, 8, PNG_COLOR_TYPE_GRAY_ALPHA, {{77, 0, 77, 255}}, {{0x004D4D4D, 0xFF4D4D4D}});
  // 0xB0 is 10110000, read from the highest bit: white, black, white, white, then four blacks.
  caso("Gris1", 8, 1, PNG_COLOR_TYPE_GRAY, {{0xB0}},
       {{0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000}});
  // Only the high byte of each 16-bit sample is kept: 0x12, 0xAB and 0xFF give 0xFF12ABFF.
  caso("Rgb16", 1, 16, PNG_COLOR_TYPE_RGB, {{0x12, 0x34, 0xAB, 0xCD, 0xFF, 0xFF}}, {{0xFF12ABFF}});
  TPngPrueba* p = caso("Paleta8ConTransparencia", 3, 8, PNG_COLOR_TYPE_PALETTE, {{0, 1, 2}},
                       {{0x00FF0000, 0xFF0000FF, 0xFF00FF00}});
  p->Paleta = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}};
  // The single transparency entry applies to index 0 only, so the red pixel gets alpha 0 and the
  // others stay opaque.
  p->AlfaPaleta = {0};
  // At 4 bits, 0x21 gives indices 2 and 1 and 0x00 gives index 0 plus padding, so green, blue,
  // red.
  p = caso("Paleta4", 3, 4, PNG_COLOR_TYPE_PALETTE, {{0x21, 0x00}}, {{0xFF00FF00, 0xFF0000FF, 0xFFFF0000}});
  p->Paleta = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}};

  // Interlaced: the same 9 x 9 picture, passes and all.
  std::vector<std::vector<uint8_t>> filas;
  TFilas esperado;
  // x * 28 and y * 28 reach at most 224 and fit a byte; a 9 x 9 picture gives every interlace pass
  // some pixels.
  for (int y = 0; y < 9; ++y) {
    filas.emplace_back();
    esperado.emplace_back();
    for (int x = 0; x < 9; ++x) {
      const uint8_t rr = static_cast<uint8_t>(x * 28), gg = static_cast<uint8_t>(y * 28), bb = static_cast<uint8_t>(x ^ y);
      filas.back().insert(filas.back().end(), {rr, gg, bb});
      esperado.back().push_back(0xFF000000u | (uint32_t{rr} << 16) | (uint32_t{gg} << 8) | bb);
    }
  }
  caso("Rgb8Entrelazado", 9, 8, PNG_COLOR_TYPE_RGB, filas, esperado)->Entrelazado = true;
  return r;
}

class PngDecodificado : public testing::TestWithParam<TCasoPng> {};

TEST_P(PngDecodificado, DaLosPixelesEscritos) {
  const TCasoPng& c = GetParam();
  const std::string png = hostiles::EscribirPng(c.Png);
  ASSERT_FALSE(png.empty());
  std::string error;
  SDL_Surface* s = imagen::Decodificar(png, imagen::kPng, &error);
  ASSERT_NE(s, nullptr) << error;
  // Every decoded PNG must be ARGB8888, whatever its bit depth or colour type.
  EXPECT_EQ(s->format->format, static_cast<uint32_t>(SDL_PIXELFORMAT_ARGB8888));
  EXPECT_EQ(Pixeles(s), c.Esperado);
  SDL_FreeSurface(s);
}

INSTANTIATE_TEST_SUITE_P(Casos, PngDecodificado, testing::ValuesIn(CasosPng()),
                         [](const auto& info) { return std::string(info.param.Caso); });

// BMPs as SDL writes them (bottom-up, 24 and 8 bits) and a top-down one.
TEST(BmpDecodificado, DaLosPixelesEscritos) {
  pruebas::CarpetaTemporal t;
  SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 24, SDL_PIXELFORMAT_RGB24);
  const uint8_t colores[2][9] = {{255, 0, 0, 0, 255, 0, 0, 0, 255}, {10, 20, 30, 40, 50, 60, 70, 80, 90}};
  // Each row is copied at the surface's pitch, which may be wider than the 9 bytes of pixels.
  for (int y = 0; y < 2; ++y) std::memcpy(static_cast<uint8_t*>(rgb->pixels) + y * rgb->pitch, colores[y], 9);
  ASSERT_EQ(SDL_SaveBMP(rgb, (t / "rgb.bmp").c_str()), 0);
  SDL_FreeSurface(rgb);

  SDL_Surface* paleta = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 8, SDL_PIXELFORMAT_INDEX8);
  const SDL_Color tonos[2] = {{1, 2, 3, 255}, {200, 201, 202, 255}};
  SDL_SetPaletteColors(paleta->format->palette, tonos, 0, 2);
  // Pixels are index 1 then index 0, so the expected row is 0xFFC8C9CA then 0xFF010203.
  static_cast<uint8_t*>(paleta->pixels)[0] = 1;
  static_cast<uint8_t*>(paleta->pixels)[1] = 0;
  ASSERT_EQ(SDL_SaveBMP(paleta, (t / "paleta.bmp").c_str()), 0);
  SDL_FreeSurface(paleta);

  // 2 x 2, 24 bits, rows stored from the top: blue white / black red.
  std::string arriba(54 + 16, '\0');
  arriba[0] = 'B';
  arriba[1] = 'M';
  hostiles::Le(arriba, 2, static_cast<uint32_t>(arriba.size()), 4);
  hostiles::Le(arriba, 10, 54, 4);
  hostiles::Le(arriba, 14, 40, 4);
  hostiles::Le(arriba, 18, 2, 4);
  hostiles::Le(arriba, 22, static_cast<uint32_t>(-2), 4);
  hostiles::Le(arriba, 26, 1, 2);
  hostiles::Le(arriba, 28, 24, 2);
  // Row 0 is B=255 (blue) then white, row 1 is black then R=255 (red), each followed by two
  // padding bytes.
  const uint8_t filas[16] = {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0};  // B G R, padded to 8
  std::memcpy(arriba.data() + 54, filas, 16);

  struct TCaso {
    const char* Caso;
    std::string Bytes;
    TFilas Esperado;
  };
  const TCaso casos[] = {
      {"24 bits", fases::Leer(t / "rgb.bmp"),
       {{0xFFFF0000, 0xFF00FF00, 0xFF0000FF}, {0xFF0A141E, 0xFF28323C, 0xFF46505A}}},
      {"8 bits with a palette", fases::Leer(t / "paleta.bmp"), {{0xFFC8C9CA, 0xFF010203}}},
      {"rows from the top", arriba, {{0xFF0000FF, 0xFFFFFFFF}, {0xFF000000, 0xFFFF0000}}},
  };
  for (const auto& c : casos) {
    std::string error;
    SDL_Surface* s = imagen::Decodificar(c.Bytes, imagen::kBmp, &error);
    ASSERT_NE(s, nullptr) << c.Caso << ": " << error;
    EXPECT_EQ(Pixeles(s), c.Esperado) << c.Caso;
    SDL_FreeSurface(s);
  }
  // Cut one byte short of its last row: refused, never read past the end.
  std::string error;
  // Dropping the last byte leaves the final row short, which must be refused as "cut".
  EXPECT_EQ(imagen::Decodificar(arriba.substr(0, arriba.size() - 1), imagen::kBmp, &error), nullptr);
  EXPECT_NE(error.find("cut"), std::string::npos) << error;
}

// GIFs: the colours of the palette, the transparent colour, interlaced rows,
// and the content pack's own flags (LZW with growing codes and clears).
TEST(GifDecodificado, DaLosPixelesEscritos) {
  const std::vector<uint32_t> colores = {0x102030, 0xFF0000, 0x00FF00, 0x0000FF};
  struct TCaso {
    const char* Caso;
    std::string Bytes;
    TFilas Esperado;
  };
  const TCaso casos[] = {
      {"plain", hostiles::GifSencillo(3, 2, colores, {0, 1, 2, 3, 2, 1}, false),
       {{0xFF102030, 0xFFFF0000, 0xFF00FF00}, {0xFF0000FF, 0xFF00FF00, 0xFFFF0000}}},
      {"a transparent colour", hostiles::GifSencillo(2, 1, colores, {1, 3}, false, 3), {{0xFFFF0000, 0x00000000}}},
      // Rows stored 0, 2, 1, 3.
      {"interlaced", hostiles::GifSencillo(1, 4, colores, {0, 2, 1, 3}, true),
       {{0xFF102030}, {0xFFFF0000}, {0xFF00FF00}, {0xFF0000FF}}},
  };
  for (const auto& c : casos) {
    std::string error;
    SDL_Surface* s = imagen::Decodificar(c.Bytes, imagen::kGif, &error);
    ASSERT_NE(s, nullptr) << c.Caso << ": " << error;
    EXPECT_EQ(Pixeles(s), c.Esperado) << c.Caso;
    SDL_FreeSurface(s);
  }

  // Data that ends before the last pixel, and a code the table does not hold yet.
  const std::string corto = hostiles::GifSencillo(3, 2, colores, {0, 1, 2, 3}, false);  // 4 of 6 pixels
  std::string error;
  EXPECT_EQ(imagen::Decodificar(corto, imagen::kGif, &error), nullptr);
  EXPECT_NE(error.find("damaged or cut"), std::string::npos) << error;
  std::string adelantado = hostiles::GifSencillo(2, 1, colores, {0, 7}, false);  // code 7 before it exists
  EXPECT_EQ(imagen::Decodificar(adelantado, imagen::kGif, &error), nullptr);
  EXPECT_NE(error.find("damaged or cut"), std::string::npos) << error;

  // Every flag of the content pack: 32 x 20 and opaque.
  int banderas = 0;
  // Each flag in the content pack must decode as 32 x 20 with an opaque pixel at row 10, column
  // 16, and at least one flag must be found.
  for (const auto& e : fs::directory_iterator(std::string(CARPETA_JUEGO) + "/Paises")) {
    SDL_Surface* s = imagen::Decodificar(fases::Leer(e.path().string()), imagen::kGif, &error);
    ASSERT_NE(s, nullptr) << e.path() << ": " << error;
    EXPECT_EQ(s->w, 32);
    EXPECT_EQ(s->h, 20);
    EXPECT_EQ(imagen::Fila(s, 10)[16] >> 24, 0xFFu);
    SDL_FreeSurface(s);
    ++banderas;
  }
  EXPECT_GT(banderas, 0);
}

// A PNG whose zlib stream ends early passes the structure check and fails in
// the decoder, which never reads past the data.
TEST(PngDecodificado, DatosComprimidosCortadosFallanConMotivo) {
  // 64 x 64 RGB with a varying pattern, so the compressed stream is long enough to cut.
  hostiles::TPngPrueba p;
  p.Ancho = 64;
  p.Alto = 64;
  p.Color = PNG_COLOR_TYPE_RGB;
  for (int y = 0; y < 64; ++y) {
    p.Filas.emplace_back();
    for (int x = 0; x < 64 * 3; ++x) p.Filas.back().push_back(static_cast<uint8_t>((x * 7 + y * 13) & 0xFF));
  }
  const std::string bueno = hostiles::EscribirPng(p);
  // The IDAT chunk cut to a tenth and given a correct CRC again.
  const size_t idat = bueno.find("IDAT") - 4;
  const uint32_t largo = (static_cast<uint8_t>(bueno[idat]) << 24) | (static_cast<uint8_t>(bueno[idat + 1]) << 16) |
                         (static_cast<uint8_t>(bueno[idat + 2]) << 8) | static_cast<uint8_t>(bueno[idat + 3]);
  // The first tenth of the payload is rewrapped by Trozo, which gives it a correct CRC, and IEND
  // follows, so the structure check passes and only inflating the data fails.
  const std::string cortado = bueno.substr(0, idat) + hostiles::Trozo("IDAT", bueno.substr(idat + 8, largo / 10)) +
                              hostiles::Trozo("IEND", "");
  imagen::TCabecera c;
  EXPECT_TRUE(imagen::Comprobar(cortado, imagen::kPng, c));
  std::string error;
  EXPECT_EQ(imagen::Decodificar(cortado, imagen::kPng, &error), nullptr);
  EXPECT_NE(error.find("does not decode"), std::string::npos) << error;
}

}  // namespace
