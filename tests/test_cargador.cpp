// The stage loader: statuses, settings and their defaults, pictures, the BMP
// migration of old stages, archives and tear-down.
#include <gtest/gtest.h>

#include <functional>

#include "engine/VRXMapa.h"
#include "platform/Sprites.h"
#include "platform/Texto.h"
#include "tests/Ayudas.h"
#include "tests/FasesPrueba.h"

namespace {

namespace fs = std::filesystem;

// Opens the INI file afresh and writes one string value. Each call stands alone, so a case that
// changes several keys makes several calls.
void Poner(const std::string& fichero, const std::string& seccion, const std::string& clave, const std::string& valor) {
  TIniFile(fichero).WriteString(seccion, clave, valor);
}

// A program folder with the game-wide enemies and one stage "Mapas/Bosque".
class Escenario {
public:
  // Lays out the game-wide enemy folder at the temporary root before the stage folder. Both exist
  // before any case's Preparar edits them.
  Escenario() {
    fases::CrearEnemigosJuego(T.Ruta());
    fases::CrearFase(Fase());
  }
  std::string Fase() const { return T / "Mapas/Bosque"; }
  std::string Config() const { return Fase() + "/Config.ini"; }
  // Each call builds a new stage object from the stage folder and the game-wide Enemigos folder.
  // The unique_ptr decides when tear-down runs: tests that inspect the disk after a load close a
  // scope or reset the pointer first. The name defaults to the stage every case uses.
  std::unique_ptr<TVRXMapa> Cargar(const std::string& nombre = "Bosque") {
    return std::make_unique<TVRXMapa>(Motor, kTipoJuego, T / ("Mapas/" + nombre), T / "Enemigos");
  }
  // Substring search over every warning. It returns true at the first match, so the expected text
  // need only be part of a warning.
  bool HayAviso(const TVRXMapa& m, const std::string& parte) const {
    for (const std::string& a : m.Avisos)
      if (a.find(parte) != std::string::npos) return true;
    return false;
  }

  // Members are built in declaration order. T exists before the constructor body writes into it,
  // and Superficie exists before Motor takes it.
  pruebas::CarpetaTemporal T;
  TDXDraw Superficie{TModoSuperficie::Nula};
  TSpriteEngine Motor{Superficie};
};

// One row of the parameterised load table. Preparar edits the stage. FijarCrc says whether the
// stored CRC is rewritten after those edits so the digest check passes. Estado is the expected
// status. Comprobar holds optional extra checks on the loaded stage.
struct TCasoCarga {
  const char* Caso;
  std::function<void(Escenario&)> Preparar;
  bool FijarCrc;
  int Estado;
  std::function<void(const TVRXMapa&, Escenario&)> Comprobar;
};

// The statuses expected here come from the cases. A good load gives 0. VersionEditor 2 or a
// missing key gives 1, 17 gives 2 and 16 gives 0. A wrong or upper-case CRC gives 3. A missing
// stage file gives 14. An undecodable picture gives 7, and missing game-wide enemy pictures give
// 5.
std::vector<TCasoCarga> Casos() {
  using E = Escenario;
  return {
      {"a good stage", [](E&) {}, true, 0,
       [](const TVRXMapa& m, E& e) {
         EXPECT_EQ(m.Nombre, "Bosque de prueba");
         EXPECT_EQ(m.NombreFase, "Bosque");
         EXPECT_EQ(m.Ruta, e.Fase() + "/");
         EXPECT_FALSE(m.DesdeZip);
         EXPECT_EQ(m.Version, 2);
         EXPECT_EQ(m.Nivel, 3);
         EXPECT_EQ(m.Tiempo, 300);
         EXPECT_EQ(m.TipoMapa, 0);
         EXPECT_EQ(m.LargoMapa, 600);
         EXPECT_EQ(m.VelocidadFondo, 1.0);
         EXPECT_EQ(m.NumFondos, 1);
         EXPECT_EQ(m.NumFondosRecto, 1);
         EXPECT_EQ(m.NumMusicas, 0);
         // Default plane multipliers when [Planos] sets nothing: MultX is n/4, MultY is 0 and
         // MultZ is -n. For example n = 2 gives 0.5, 0 and -2.
         for (int n = 0; n <= 5; ++n) {
           EXPECT_EQ(m.MultX[static_cast<size_t>(n)], n / 4.0);
           EXPECT_EQ(m.MultY[static_cast<size_t>(n)], 0.0);
           EXPECT_EQ(m.MultZ[static_cast<size_t>(n)], -n);
         }
         // The same picture is looked up as ROCA.PNG here and as roca.png in a later case, so Find
         // is expected to ignore case.
         const TImagen* roca = m.ImagenesGraficos.Find("ROCA.PNG");
         ASSERT_NE(roca, nullptr);
         EXPECT_EQ(roca->AnchoPatron(), 4);
         EXPECT_EQ(roca->PatternCount(), 2);
         EXPECT_TRUE(roca->Transparent);
         EXPECT_EQ(roca->TransparentColor, 0x00FF00u);
         const TImagen* cielo = m.ImagenesFondos.Find("cielo.png");
         ASSERT_NE(cielo, nullptr);
         EXPECT_FALSE(cielo->Transparent);
         EXPECT_NE(m.ImagenesEnemigos.Find("Enemy01A"), nullptr);
         // After a load, all seven stage subfolders must be present as folders.
         for (const char* sub : {"Enemigos", "Graficos", "Lasers", "Musicas", "Sonidos", "Explosiones", "Fondos"})
           EXPECT_TRUE(fs::is_directory(e.Fase() + "/" + sub)) << sub;
       }},
      {"VersionEditor 2", [](E& e) { Poner(e.Config(), "Configuracion", "VersionEditor", "2"); }, true, 1, nullptr},
      {"VersionEditor missing", [](E& e) { TIniFile(e.Config()).DeleteKey("Configuracion", "VersionEditor"); }, true,
       1, nullptr},
      {"VersionEditor 17", [](E& e) { Poner(e.Config(), "Configuracion", "VersionEditor", "17"); }, true, 2, nullptr},
      {"VersionEditor 16", [](E& e) { Poner(e.Config(), "Configuracion", "VersionEditor", "16"); }, true, 0, nullptr},
      {"CRC mismatch", [](E& e) { Poner(e.Fase() + "/Info.ini", "Configuracion", "CRC", "0123456789abcdef"); },
       false, 3,
       [](const TVRXMapa& m, E& e) {
         EXPECT_TRUE(e.HayAviso(m, "0123456789abcdef"));
         EXPECT_TRUE(e.HayAviso(m, m.CalcularHuella()));
       }},
      {"digest in upper case", [](E& e) {
         Poner(e.Fase() + "/Info.ini", "Configuracion", "CRC", texto::MayusculasAscii(CalcularHuellaCarpeta(e.Fase())));
       },
       false, 3, nullptr},
      {"eventos.pme missing", [](E& e) { fs::remove(e.Fase() + "/eventos.pme"); }, true, 14, nullptr},
      {"mapa.pmg missing", [](E& e) { fs::remove(e.Fase() + "/mapa.pmg"); }, true, 14, nullptr},
      {"Info.ini missing", [](E& e) { fs::remove(e.Fase() + "/Info.ini"); }, false, 14, nullptr},
      {"Version 0 and Nivel -1", [](E& e) {
         Poner(e.Config(), "Datos", "Version", "0");
         Poner(e.Config(), "Datos", "Nivel", "-1");
       },
       true, 0,
       [](const TVRXMapa& m, E&) {
         EXPECT_EQ(m.Version, 1);
         EXPECT_EQ(m.Nivel, 0);
       }},
      {"backgrounds probed up to the highest one set", [](E& e) {
         Poner(e.Config(), "Datos", "NumFondos", "0");
         Poner(e.Config(), "Fondo4", "Grafico", "cielo.png");
         Poner(e.Config(), "Fondo3", "Speed", "4");
         Poner(e.Config(), "Fondo4", "Speed", "4");
         Poner(e.Config(), "Fondo4", "SpeedH", "2");
         Poner(e.Config(), "Fondo1", "FramesH", "0");
       },
       true, 0,
       [](const TVRXMapa& m, E&) {
         EXPECT_EQ(m.NumFondos, 4);
         ASSERT_EQ(m.InfoFondos.size(), 5u);
         EXPECT_EQ(m.InfoFondos[1].Grafico, "cielo.png");
         EXPECT_EQ(m.InfoFondos[1].FramesH, 1);
         EXPECT_EQ(m.InfoFondos[2].Grafico, "");
         EXPECT_EQ(m.InfoFondos[3].Grafico, "");
         EXPECT_EQ(m.InfoFondos[3].SpeedH, -4);
         EXPECT_EQ(m.InfoFondos[4].SpeedH, 2);
         EXPECT_EQ(m.InfoFondos[4].Z, -10);
         EXPECT_EQ(m.InfoFondos[4].Alpha, 255);
       }},
      {"declared counts beyond the numbers a stage holds", [](E& e) {
         Poner(e.Config(), "Datos", "NumFondos", "32767");
         Poner(e.Config(), "Datos", "NumFondosHorizonte", "30000");
         Poner(e.Config(), "Datos", "NumMusicas", "5000");
       },
       true, 0,
       [](const TVRXMapa& m, E& e) {
         EXPECT_EQ(m.NumFondos, 99);
         EXPECT_EQ(m.InfoFondos.size(), 100u);
         EXPECT_EQ(m.InfoFondos[1].Grafico, "cielo.png");
         EXPECT_EQ(m.NumFondosHorizonte, 99);
         EXPECT_EQ(m.NumFondosRecto, 1);
         EXPECT_EQ(m.NumMusicas, 99);
         EXPECT_TRUE(e.HayAviso(m, "NumFondos 32767 is above 99"));
         EXPECT_TRUE(e.HayAviso(m, "NumMusicas 5000 is above 99"));
       }},
      {"music probed, [Datos] MusicaN as the fallback name", [](E& e) {
         Poner(e.Config(), "Datos", "Musica2", "b.ogg");
         Poner(e.Config(), "Musica3", "Nombre", "c.ogg");
         Poner(e.Config(), "Musica3", "Volumen", "50");
         Poner(e.Config(), "Musica3", "Loop", "-1");
         Poner(e.Config(), "Datos", "Musica3", "no.ogg");
       },
       true, 0,
       [](const TVRXMapa& m, E&) {
         EXPECT_EQ(m.NumMusicas, 3);
         ASSERT_EQ(m.InfoMusicas.size(), 4u);
         EXPECT_EQ(m.InfoMusicas[1].Fichero, "");
         EXPECT_EQ(m.InfoMusicas[2].Fichero, "b.ogg");
         EXPECT_EQ(m.InfoMusicas[2].Volumen, 80);
         EXPECT_EQ(m.InfoMusicas[3].Fichero, "c.ogg");
         EXPECT_EQ(m.InfoMusicas[3].Volumen, 50);
         EXPECT_EQ(m.InfoMusicas[3].Loop, -1);
       }},
      {"planes read with a comma only", [](E& e) {
         Poner(e.Config(), "Planos", "MultX1", "0.5");
         Poner(e.Config(), "Planos", "MultX2", "0,75");
         Poner(e.Config(), "Planos", "MultY3", "-1,5");
         Poner(e.Config(), "Planos", "MultY4", "abc");
         Poner(e.Config(), "Planos", "MultZ2", "7");
       },
       true, 0,
       [](const TVRXMapa& m, E&) {
         EXPECT_EQ(m.MultX[1], 0.25);
         EXPECT_EQ(m.MultX[2], 0.75);
         EXPECT_EQ(m.MultY[3], -1.5);
         EXPECT_EQ(m.MultY[4], 0.0);
         EXPECT_EQ(m.MultZ[2], 7);
       }},
      {"unsafe names count as missing files", [](E& e) {
         fases::GuardarPng(e.T / "Mapas/secreto.png", 4, 4, 0);
         Poner(e.Config(), "Fondo1", "Grafico", "..\\..\\secreto.png");
         Poner(e.Config(), "Musica1", "Nombre", "../x.ogg");
         Poner(e.Config(), "Laser1", "Grafico", "C:\\x.png");
       },
       true, 0,
       [](const TVRXMapa& m, E& e) {
         EXPECT_EQ(m.InfoFondos[1].Grafico, "");
         EXPECT_EQ(m.NumMusicas, 1);
         EXPECT_EQ(m.InfoMusicas[1].Fichero, "");
         EXPECT_EQ(m.GraficoLaser[1], "");
         EXPECT_TRUE(e.HayAviso(m, "unsafe"));
         EXPECT_TRUE(fs::exists(e.T / "Mapas/secreto.png"));
         EXPECT_FALSE(fs::exists(e.Fase() + "/Fondos/secreto.png"));
       }},
      {"a background only in Graficos is copied to Fondos", [](E& e) {
         Poner(e.Config(), "Fondo1", "Grafico", "ROCA.png");
       },
       true, 0,
       [](const TVRXMapa& m, E& e) {
         EXPECT_TRUE(fs::exists(e.Fase() + "/Fondos/ROCA.png"));
         EXPECT_NE(m.ImagenesFondos.Find("roca.png"), nullptr);
       }},
      {"picture settings: separator, key colour, frames below 1", [](E& e) {
         fases::Escribir(e.Fase() + "/Graficos.ini",
                         "[roca.png]\r\nFramesH=2\r\nSeparadorSprite=1\r\nTransColor=255\r\n"
                         "[losa.png]\r\nFramesH=0\r\nFramesV=-2\r\nTransparent=0\r\n");
         fases::GuardarPng(e.Fase() + "/Graficos/losa.png", 6, 6, 0x00FF00);
       },
       true, 0,
       [](const TVRXMapa& m, E&) {
         const TImagen* roca = m.ImagenesGraficos.Find("roca.png");
         ASSERT_NE(roca, nullptr);
         EXPECT_EQ(roca->AnchoPatron(), 3);
         EXPECT_EQ(roca->AltoPatron(), 3);
         EXPECT_EQ(roca->SkipWidth, 1);
         EXPECT_EQ(roca->TransparentColor, 255u);
         const TImagen* losa = m.ImagenesGraficos.Find("losa.png");
         ASSERT_NE(losa, nullptr);
         EXPECT_EQ(losa->AnchoPatron(), 6);
         EXPECT_EQ(losa->AltoPatron(), 6);
         EXPECT_FALSE(losa->Transparent);
       }},
      {"a picture that cannot be decoded", [](E& e) { fases::Escribir(e.Fase() + "/Graficos/mala.png", "no"); }, true,
       7, nullptr},
      {"no game-wide enemy pictures", [](E& e) { fs::remove(e.T / "Enemigos/enemigos.dxg"); }, true, 5, nullptr},
  };
}

class CargadorCasos : public testing::TestWithParam<TCasoCarga> {};

// Preparar must run before FijarCrc, or its edits would break the digest. Comprobar runs only when
// the status matched, so its checks never run against a load that stopped early.
TEST_P(CargadorCasos, StatusAndSettings) {
  const TCasoCarga& caso = GetParam();
  Escenario e;
  caso.Preparar(e);
  if (caso.FijarCrc) fases::FijarCrc(e.Fase());
  auto mapa = e.Cargar();
  EXPECT_EQ(mapa->Estado, caso.Estado);
  if (caso.Comprobar && mapa->Estado == caso.Estado) caso.Comprobar(*mapa, e);
}

// gtest test names allow only letters, digits and underscores, so every other byte becomes '_'.
// For example "CRC mismatch" becomes "CRC_mismatch".
INSTANTIATE_TEST_SUITE_P(Casos, CargadorCasos, testing::ValuesIn(Casos()), [](const auto& info) {
  std::string n;
  for (const char* c = info.param.Caso; *c; ++c) n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return n;
});

TEST(Cargador, StageNameAndGameTypeMustExist) {
  Escenario e;
  fases::FijarCrc(e.Fase());
  EXPECT_EQ(e.Cargar("BOSQUE")->Estado, 0) << "names are matched without regard to case";
  EXPECT_EQ(e.Cargar("NoHay")->Estado, 14);
  // An empty game type also gives status 14, even for a stage that loads with the usual type.
  TVRXMapa sinTipo(e.Motor, "", e.Fase(), e.T / "Enemigos");
  EXPECT_EQ(sinTipo.Estado, 14);
}

// The hand-written Config.ini has LF line ends, a comment line, spaces around '=' and "0,30". Two
// loads must leave every file and the digest byte-for-byte unchanged, so reading never rewrites a
// file it does not need to migrate.
TEST(Cargador, LoadingTwiceChangesNoByte) {
  Escenario e;
  fases::Escribir(e.Fase() + "/Config.ini",
                  "; editor\n[Datos]\nJuego=Frelkin\nNumFondos = 1\n[Fondo1]\nGrafico=cielo.png\n"
                  "[Planos]\nMultX1=0,30\n[Configuracion]\nVersionEditor=3\n");
  const std::string huella = fases::FijarCrc(e.Fase());
  const auto antes = fases::Contenido(e.Fase());
  for (int i = 0; i < 2; ++i) EXPECT_EQ(e.Cargar()->Estado, 0);
  EXPECT_EQ(fases::Contenido(e.Fase()), antes);
  EXPECT_EQ(CalcularHuellaCarpeta(e.Fase()), huella);
}

// The first load converts casa.bmp to casa.PNG with an upper-case extension. The key colour is
// taken from the bottom-left pixel, and a frame pixel of that colour reads back as the key.
// Graficos.ini sections move from .bmp to .PNG names; ya.bmp's section becomes [ya.PNG] even
// though only ya.png existed. The section of fantasma.bmp, which has no file, is dropped. The
// rewritten files change the digest.
TEST(Cargador, OldBmpPicturesAreMigratedOnce) {
  Escenario e;
  const std::string f = e.Fase();
  // A 4 x 4 picture in two frames whose key colour (green) is the pixel at
  // x 0, y 3; one frame pixel is magenta.
  SDL_Surface* s = fases::Lienzo(4, 4, 0x0000FF);
  fases::Poner(s, 0, 3, 0x00FF00);
  fases::Poner(s, 2, 2, 0x00FF00);
  fases::Poner(s, 1, 1, 0xFF00FF);
  fases::GuardarBmp(f + "/Graficos/casa.bmp", s);
  fases::GuardarPng(f + "/Graficos/ya.png", 2, 2, 0);
  fases::Escribir(f + "/Graficos.ini",
                  "[roca.png]\r\nFramesH=2\r\n[casa.bmp]\r\nFramesH=2\r\nTransparent=1\r\nNota=hola\r\n"
                  "[ya.bmp]\r\nFramesV=2\r\n[fantasma.bmp]\r\nFramesH=3\r\n");
  const std::string crcViejo = fases::FijarCrc(f);

  {
    // The scope ends the stage object before the files on disk are checked.
    auto m = e.Cargar();
    ASSERT_EQ(m->Estado, 0);
    const TImagen* casa = m->ImagenesGraficos.Find("casa.PNG");
    ASSERT_NE(casa, nullptr);
    EXPECT_EQ(casa->Name, "casa.PNG");
    EXPECT_EQ(casa->AnchoPatron(), 2);
    EXPECT_EQ(casa->TransparentColor, 0x00FF00u) << "the key colour survives the PNG round trip";
    uint32_t c = 0;
    ASSERT_TRUE(casa->Pixel(2, 2, c));
    EXPECT_EQ(c, 0x00FF00u);
    ASSERT_TRUE(casa->Pixel(1, 1, c));
    EXPECT_EQ(c, 0xFF00FFu);
    ASSERT_TRUE(casa->Pixel(3, 0, c));
    EXPECT_EQ(c, 0x0000FFu);
  }
  EXPECT_TRUE(fs::exists(f + "/Graficos/casa.PNG"));
  EXPECT_FALSE(fs::exists(f + "/Graficos/casa.bmp"));
  EXPECT_EQ(fases::Leer(f + "/Graficos.ini"),
            "[roca.png]\r\nFramesH=2\r\n[casa.PNG]\r\nFramesH=2\r\nTransparent=1\r\nNota=1\r\n"
            "[ya.PNG]\r\nFramesV=2\r\n");
  EXPECT_NE(CalcularHuellaCarpeta(f), crcViejo) << "the migration changes the digest";

  // A BMP background is copied from Graficos and converted while Config.ini
  // is read, before the digest check: a CRC made before no longer matches.
  fases::GuardarBmp(f + "/Graficos/cielo2.bmp", fases::Lienzo(8, 2, 0xFF0000));
  Poner(e.Config(), "Fondo2", "Grafico", "cielo2.bmp");
  Poner(e.Config(), "Datos", "NumFondos", "2");
  fases::FijarCrc(f);
  EXPECT_EQ(e.Cargar()->Estado, 3);
  EXPECT_TRUE(fs::exists(f + "/Fondos/cielo2.PNG"));
  EXPECT_FALSE(fs::exists(f + "/Fondos/cielo2.bmp"));
  EXPECT_TRUE(fs::exists(f + "/Graficos/cielo2.bmp")) << "the copy was converted, not the original";
  EXPECT_EQ(TIniFile(e.Config()).ReadString("Fondo2", "Grafico", ""), "cielo2.PNG");

  // Once the CRC is made again, further loads change nothing.
  fases::FijarCrc(f);
  const auto antes = fases::Contenido(f);
  {
    auto m = e.Cargar();
    ASSERT_EQ(m->Estado, 0);
    EXPECT_EQ(m->InfoFondos[2].Grafico, "cielo2.PNG");
    EXPECT_NE(m->ImagenesFondos.Find("cielo2.PNG"), nullptr);
  }
  EXPECT_EQ(fases::Contenido(f), antes);
}

TEST(Cargador, BmpConversionKeyColours) {
  struct TCaso {
    bool Separador, Transparente;
    uint32_t Clave;
  };
  // Each row gives the key colour expected for a pair of flags. Without transparency the key is
  // the pixel value 0xFF00FF at (3,3). With transparency it is the bottom-left pixel, and with a
  // separator it is the pixel one row up. Each case must yield exactly one see-through pixel.
  const TCaso casos[] = {{false, false, 0xFF00FF}, {false, true, 0x00FF00}, {true, true, 0xFF0000}};
  for (const TCaso& c : casos) {
    pruebas::CarpetaTemporal t;
    SDL_Surface* s = fases::Lienzo(4, 4, 0x0000FF);
    fases::Poner(s, 0, 3, 0x00FF00);  // last row
    fases::Poner(s, 0, 2, 0xFF0000);  // row above: the key with a separator
    fases::Poner(s, 3, 3, 0xFF00FF);
    fases::GuardarBmp(t / "x.bmp", s);

    ASSERT_EQ(ConvertirBmpAPng(t / "x.bmp", c.Separador, c.Transparente), "x.PNG");
    EXPECT_FALSE(fs::exists(t / "x.bmp"));
    SDL_Surface* png = IMG_Load((t / "x.PNG").c_str());
    ASSERT_NE(png, nullptr);
    // Converting to ARGB8888 makes each pixel one 32-bit word with alpha in the top byte, whatever
    // format IMG_Load returned.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(png);
    int transparentes = 0;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        // Rows are found through pitch, because a row may be padded beyond 4 bytes per pixel.
        const uint32_t p = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(argb->pixels) + y * argb->pitch)[x];
        // Swaps the red and blue bytes to compare in the order the cases use. For example
        // 0xFF112233 becomes 0x332211.
        const uint32_t bgr = ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
        EXPECT_EQ((p >> 24) == 0, bgr == c.Clave) << x << "," << y;
        transparentes += (p >> 24) == 0;
      }
    EXPECT_EQ(transparentes, 1);
    SDL_FreeSurface(argb);
  }
  pruebas::CarpetaTemporal t;
  EXPECT_EQ(ConvertirBmpAPng(t / "falta.bmp", false, true), "");
}

// The see-through pixel sits where the key would be taken, while opaque white is also used. The
// loader must choose a key no opaque pixel has: see-through pixels read back as that key, and
// opaque white keeps its colour.
TEST(Cargador, SeeThroughPixelsGetAKeyNoOpaquePixelUses) {
  pruebas::CarpetaTemporal t;
  SDL_Surface* s = fases::Lienzo(4, 2, 0xFFFFFF);
  fases::Poner(s, 0, 1, 0xFFFFFF, 0);  // see-through white at the key pixel
  fases::Poner(s, 3, 0, 0x000000, 0);
  fases::GuardarPng(t / "a.png", s);
  TImagen img("a", nullptr);
  ASSERT_TRUE(CargarImagen(img, t / "a.png", 1, 1, 0, true, -1));
  EXPECT_NE(img.TransparentColor, 0xFFFFFFu);
  uint32_t c = 0;
  ASSERT_TRUE(img.Pixel(3, 0, c));
  EXPECT_EQ(c, img.TransparentColor);
  ASSERT_TRUE(img.Pixel(1, 1, c));
  EXPECT_EQ(c, 0xFFFFFFu) << "opaque white stays visible";
  EXPECT_FALSE(CargarImagen(img, t / "no.png", 1, 1, 0, true, -1));
}

// The archive holds its stage under the folder Arch and is found by a case-blind name. While the
// stage object lives, it is unpacked under Mapas/_UNZIP/Arch and digests the same as the folder.
// Destroying the object removes the unpacked copy and keeps the archive.
TEST(Cargador, ArchiveStageLeavesNoUnpackedCopy) {
  Escenario e;
  fases::FijarCrc(e.Fase());
  const std::string huella = CalcularHuellaCarpeta(e.Fase());
  ASSERT_TRUE(fases::ComprimirCarpeta(e.Fase(), e.T / "Mapas/Arch.zip", "Arch"));
  fs::remove_all(e.Fase());
  {
    auto m = e.Cargar("ARCH");
    EXPECT_EQ(m->Estado, 0);
    EXPECT_TRUE(m->DesdeZip);
    EXPECT_EQ(m->NombreFase, "Arch");
    EXPECT_EQ(m->CalcularHuella(), huella);
    EXPECT_TRUE(fs::is_directory(e.T / "Mapas/_UNZIP/Arch"));
  }
  EXPECT_FALSE(fs::exists(e.T / "Mapas/_UNZIP/Arch"));
  EXPECT_TRUE(fs::exists(e.T / "Mapas/Arch.zip"));

  // A damaged archive: status 14, nothing left behind.
  fases::Escribir(e.T / "Mapas/Rota.zip", "PK");
  EXPECT_EQ(e.Cargar("Rota")->Estado, 14);
  EXPECT_FALSE(fs::exists(e.T / "Mapas/_UNZIP/Rota"));
}

// After the map and events load, the engine holds three sprites: the event's, ajeno and one more
// the stage already holds. Destroying the stage must free the stage's two and leave ajeno alone
// and alive.
TEST(Cargador, TearDownFreesObjectsAndEventSprites) {
  Escenario e;
  fases::FijarCrc(e.Fase());
  auto m = e.Cargar();
  ASSERT_EQ(m->Estado, 0);
  ASSERT_TRUE(m->CargarEventos());
  ASSERT_TRUE(m->CargarMapa());
  size_t objetos = 0;
  for (const auto& l : m->Objetos) objetos += l.size();
  EXPECT_EQ(objetos, 1u);
  ASSERT_FALSE(m->EventosEnemigos.empty());
  m->EventosEnemigos[0]->Sprite = e.Motor.Crear<TSprite>();
  TSprite* ajeno = e.Motor.Crear<TSprite>();  // not the stage's
  ASSERT_EQ(e.Motor.Count(), 3);
  m.reset();
  ASSERT_EQ(e.Motor.Count(), 1);
  EXPECT_EQ(e.Motor.Items(0), ajeno);
  EXPECT_FALSE(ajeno->Muerto());
}

}  // namespace
