// The generated enemy pack in the program folder: "Enemigos/enemigos.dxg"
// holds every picture the enemy kinds and bosses look up, laid out in the
// frame groups their code counts on and keyed the way the game finds its key;
// "Enemigos/Enemigos.ini" defines every kind without a gap; and a stage loaded
// by the game's own loader prepares the pictures of every kind and variant.
#include "engine/VRXMapa.h"
#include "platform/Imagenes.h"
#include "platform/Ini.h"
#include "platform/Sprites.h"
#include "tests/Ayudas.h"
#include "tests/FasesPrueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path Carpeta = fs::path(CARPETA_JUEGO) / "Enemigos";
constexpr uint32_t Magenta = 0x00FF00FF;
const char Variantes[] = {'A', 'B', 'C', 'D'};

std::string Dos(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}
std::string Enemigo(int n, char v = 'A') { return "Enemy" + Dos(n) + v; }
std::string Jefe(int n, char v = 'A') { return "Boss_" + Dos(n) + v; }

// Frame groups (rows) the enemy code divides a picture into.
int GruposDe(int tipo) {
  switch (tipo) {
    case 2: return 4;
    case 4:
    case 9: return 3;
    case 21: return 5;
    case 22: return 2;
    case 23: return 9;
    default: return 1;
  }
}

class PaqueteEnemigos : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    Lista = new TDXImageList;
    std::string error;
    ASSERT_TRUE(Lista->CargarDxg((Carpeta / "enemigos.dxg").string(), &error)) << error;
  }
  static void TearDownTestSuite() {
    delete Lista;
    Lista = nullptr;
  }

  // A keyed picture as the game sees it: key colour magenta, found at the
  // bottom-left pixel of the first frame, with some art and no pink fringe.
  static void ComprobarClave(const TImagen& img) {
    SCOPED_TRACE(img.Name);
    ASSERT_TRUE(img.Transparent);
    EXPECT_EQ(img.TransparentColor, Magenta);
    uint32_t c = 0;
    ASSERT_TRUE(img.Pixel(0, img.AltoPatron() - 1, c));
    EXPECT_EQ(c, Magenta) << "the game takes its key colour from this pixel";
    int opacos = 0, orla = 0;
    for (int y = 0; y < img.Height(); ++y)
      for (int x = 0; x < img.Width(); ++x) {
        ASSERT_TRUE(img.Pixel(x, y, c));
        if (c == Magenta) continue;
        ++opacos;
        const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
        if (r >= 150 && b >= 150 && g <= 100) ++orla;
      }
    EXPECT_GT(opacos, img.Width() * img.Height() / 50) << "hardly any art";
    EXPECT_EQ(orla, 0) << "pinkish pixels: art blended into the key colour";
  }

  static TDXImageList* Lista;
};

TDXImageList* PaqueteEnemigos::Lista = nullptr;

TEST_F(PaqueteEnemigos, CadaFiguraConSusGruposDeCuadros) {
  TIniFile ini((Carpeta / "Enemigos.ini").string());
  for (int n = 1; n <= 23; ++n) {
    const std::string seccion = "Enemy" + Dos(n);
    const int columnas = ini.ReadInteger(seccion, "FramesH", 0), filas = ini.ReadInteger(seccion, "FramesV", 0);
    for (char v : Variantes) {
      SCOPED_TRACE(Enemigo(n, v));
      const TImagen* img = Lista->Find(Enemigo(n, v));
      ASSERT_NE(img, nullptr);
      // The definitions repeat the layout, so that a stage's own picture with
      // the same layout is cut the same way.
      EXPECT_EQ(img->Columnas(), columnas);
      EXPECT_EQ(img->Filas(), filas);
      EXPECT_EQ(img->PatternCount() % GruposDe(n), 0);
      EXPECT_EQ(img->Filas() % GruposDe(n), 0);
      const int lado = std::max(img->AnchoPatron(), img->AltoPatron());
      EXPECT_GE(lado, 48);
      EXPECT_LE(lado, 120);
      ComprobarClave(*img);
    }
  }

  // The fish worth an extra life and the one worth ten fish look different.
  auto distintos = [](const TImagen& a, const TImagen& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return true;
    int diferentes = 0;
    for (int y = 0; y < a.Height(); ++y)
      for (int x = 0; x < a.Width(); ++x) {
        uint32_t ca = 0, cb = 0;
        a.Pixel(x, y, ca);
        b.Pixel(x, y, cb);
        diferentes += ca != cb;
      }
    return diferentes > a.Width() * a.Height() / 10;
  };
  EXPECT_TRUE(distintos(*Lista->Find("Enemy01A"), *Lista->Find("Enemy01C")));
  EXPECT_TRUE(distintos(*Lista->Find("Enemy01A"), *Lista->Find("Enemy01D")));
  EXPECT_TRUE(distintos(*Lista->Find("Enemy01C"), *Lista->Find("Enemy01D")));

  // Bosses: the walker's twelve frames, five rows for the other two, the
  // stomper's attack row in four equal quarters.
  for (char v : Variantes) {
    const TImagen* caminante = Lista->Find(Jefe(1, v));
    const TImagen* pisoton = Lista->Find(Jefe(2, v));
    const TImagen* volador = Lista->Find(Jefe(3, v));
    ASSERT_NE(caminante, nullptr);
    ASSERT_NE(pisoton, nullptr);
    ASSERT_NE(volador, nullptr);
    EXPECT_EQ(caminante->PatternCount(), 12);
    EXPECT_GE(caminante->AnchoPatron(), 260) << "its shots leave up to 206 pixels right of the first ones";
    EXPECT_EQ(pisoton->PatternCount() % 5, 0);
    EXPECT_EQ(pisoton->PatternCount() / 5 % 4, 0);
    EXPECT_GE(pisoton->PatternCount(), 20);
    EXPECT_EQ(volador->PatternCount() % 5, 0);
    EXPECT_GE(volador->PatternCount(), 10);
    for (const TImagen* j : {caminante, pisoton, volador}) ComprobarClave(*j);

    // The shock wave shares the boss's frame and is harmful only near the
    // ground: its art stays in the bottom sixth of the frame.
    const TImagen* onda = Lista->Find("Bos2_02" + std::string(1, v));
    ASSERT_NE(onda, nullptr);
    EXPECT_EQ(onda->AnchoPatron(), pisoton->AnchoPatron());
    EXPECT_EQ(onda->AltoPatron(), pisoton->AltoPatron());
    ComprobarClave(*onda);
    for (int y = 0; y < onda->AltoPatron() * 5 / 6; ++y)
      for (int x = 0; x < onda->Width(); ++x) {
        uint32_t c = 0;
        onda->Pixel(x, y, c);
        ASSERT_EQ(c, Magenta) << "art at " << x << ", " << y;
      }
  }
  for (int n = 1; n <= 3; ++n)
    for (char v : Variantes) {
      const TImagen* nucleo = Lista->Find("BosCo" + Dos(n) + v + "1");
      ASSERT_NE(nucleo, nullptr) << n << v;
      EXPECT_GE(nucleo->PatternCount(), 2) << "intact ... broken";
      ComprobarClave(*nucleo);
    }
  for (const char* laser : {"Laser1", "Laser2", "Laser3"}) {
    ASSERT_NE(Lista->Find(laser), nullptr) << laser;
    ComprobarClave(*Lista->Find(laser));
  }

  // The shadow is drawn subtractively: light in the middle, black around.
  const TImagen* sombra = Lista->Find("SombraEnemigo");
  ASSERT_NE(sombra, nullptr);
  EXPECT_FALSE(sombra->Transparent);
  uint32_t centro = 0, esquina = 0;
  ASSERT_TRUE(sombra->Pixel(sombra->Width() / 2, sombra->Height() / 2, centro));
  ASSERT_TRUE(sombra->Pixel(0, 0, esquina));
  EXPECT_EQ(esquina, 0u);
  EXPECT_GE(centro & 0xFF, 128u);
}

TEST_F(PaqueteEnemigos, DefinicionesSinHuecos) {
  const std::string texto = fases::Leer((Carpeta / "Enemigos.ini").string());
  ASSERT_FALSE(texto.empty());
  for (size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] != '\n') continue;
    ASSERT_TRUE(i > 0 && texto[i - 1] == '\r') << "a line without CR LF at byte " << i;
  }

  TIniFile ini((Carpeta / "Enemigos.ini").string());
  // Reading stops at the first missing number, so every section up to the
  // last kind must be there, and nothing after it.
  for (int n = 1; n <= 23; ++n) EXPECT_TRUE(ini.SectionExists("Enemy" + Dos(n))) << n;
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(ini.SectionExists("Boss_" + Dos(n))) << n;
  EXPECT_FALSE(ini.SectionExists("Enemy24"));
  EXPECT_FALSE(ini.SectionExists("Boss_04"));
  // Pictures and key colours come from stage files only.
  for (const std::string& seccion : ini.ReadSections())
    for (std::string clave : ini.ReadSection(seccion)) {
      for (char& c : clave) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_NE(clave.rfind("grafico", 0), 0u) << seccion << " " << clave;
      EXPECT_EQ(clave.find("transcolor"), std::string::npos) << seccion << " " << clave;
      EXPECT_EQ(clave.find("gfx"), std::string::npos) << seccion << " " << clave;
    }

  for (int n = 1; n <= 23; ++n) {
    const std::string s = "Enemy" + Dos(n);
    SCOPED_TRACE(s);
    const int golpes = ini.ReadInteger(s, "NHits", -1);
    EXPECT_GE(golpes, 1);
    EXPECT_LE(golpes, 3);
    const TImagen* img = Lista->Find(Enemigo(n));
    ASSERT_NE(img, nullptr);
    if (img->PatternCount() / GruposDe(n) > 1 && ini.ReadBool(s, "Animado", true)) {
      const int velocidad = ini.ReadInteger(s, "AnimSpeed", 1);
      EXPECT_GE(velocidad, 40);
      EXPECT_LE(velocidad, 160);
    }
  }
  // Shots pass through the pick-ups, but must reach the surprise block.
  EXPECT_TRUE(ini.ReadBool("Enemy01", "NoColision", false));
  EXPECT_TRUE(ini.ReadBool("Enemy02", "NoColision", false));
  EXPECT_FALSE(ini.ReadBool("Enemy23", "NoColision", true));
  EXPECT_EQ(ini.ReadInteger("Enemy01", "Parametro1Value", 0), 120);
  EXPECT_EQ(ini.ReadInteger("Enemy01", "Parametro2Value", 0), 64);
  EXPECT_GT(ini.ReadInteger("Enemy03", "Parametro2Value", 0), 0) << "the runner's range";
  EXPECT_GT(ini.ReadInteger("Enemy10", "Parametro1Value", 0), 0) << "the bat's bullet speed";

  // Bosses: hit boxes inside their pictures, shot origins for the walker and
  // the flyer, the walker's frames chosen by code, and cores on the road.
  int nucleos = 0;
  for (int n = 1; n <= 3; ++n) {
    const std::string s = "Boss_" + Dos(n);
    SCOPED_TRACE(s);
    const TImagen* img = Lista->Find(Jefe(n));
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(ini.ReadInteger(s, "FramesH", 0), img->Columnas());
    EXPECT_EQ(ini.ReadInteger(s, "FramesV", 0), img->Filas());
    const int golpes = ini.ReadInteger(s, "NHits", -1);
    EXPECT_GE(golpes, 20);
    EXPECT_LE(golpes, 40);
    const int x1 = ini.ReadInteger(s, "ColisionX1", -1), x2 = ini.ReadInteger(s, "ColisionX2", -1);
    const int y1 = ini.ReadInteger(s, "ColisionY1", -1), y2 = ini.ReadInteger(s, "ColisionY2", -1);
    EXPECT_GE(x1, 0);
    EXPECT_LT(x1, x2);
    EXPECT_LE(x2, img->AnchoPatron());
    EXPECT_GE(y1, 0);
    EXPECT_LT(y1, y2);
    EXPECT_LE(y2, img->AltoPatron());
    if (n != 2) {
      EXPECT_TRUE(ini.ReadBool(s, "NormalShoot", false));
      const int sx = ini.ReadInteger(s, "NormalShootX", -1), sy = ini.ReadInteger(s, "NormalShootY", -1);
      EXPECT_GE(sx, 0);
      EXPECT_LE(sx, img->AnchoPatron());
      EXPECT_GE(sy, 0);
      EXPECT_LE(sy, img->AltoPatron());
      EXPECT_GT(ini.ReadInteger(s, "Parametro1Value", 0), 0) << "shot speed";
    }
    for (int i = 1; i <= 5; ++i) {
      if (!ini.ReadBool(s, "Core" + std::to_string(i), false)) continue;
      ++nucleos;
      const int y = ini.ReadInteger(s, "YCore" + std::to_string(i), 0);
      EXPECT_GE(y, 380);
      EXPECT_LE(y, 420);
      const int x = ini.ReadInteger(s, "XCore" + std::to_string(i), -1);
      EXPECT_GE(x, 40);
      EXPECT_LE(x, 600);
    }
  }
  EXPECT_FALSE(ini.ReadBool("Boss_01", "Animado", true));
  EXPECT_GE(nucleos, 2) << "stomping on cores needs a boss with cores";
}

TEST_F(PaqueteEnemigos, UnaFasePreparaCadaTipoYVariante) {
  pruebas::CarpetaTemporal t;
  fs::copy(Carpeta, t / "Enemigos", fs::copy_options::recursive);
  const std::string fase = t / "Mapas/Prueba";
  fases::CrearFase(fase);
  fases::FijarCrc(fase);
  TDXDraw superficie{TModoSuperficie::Nula};
  TSpriteEngine motor{superficie};
  TVRXMapa mapa(motor, kTipoJuego, fase, t / "Enemigos");
  ASSERT_EQ(mapa.Estado, 0);
  ASSERT_EQ(mapa.InfoEnemigos.size(), 24u);
  ASSERT_EQ(mapa.InfoJefes.size(), 4u);

  for (int n = 1; n <= 23; ++n)
    for (char v : Variantes) {
      SCOPED_TRACE(Enemigo(n, v));
      ASSERT_TRUE(mapa.CargarGraficosEnemigo('N', n, v));
      const TImagen* img = mapa.ImagenesEnemigos.Find(Enemigo(n, v));
      ASSERT_NE(img, nullptr);
      const TVRXInfoEnemy& info = mapa.InfoEnemigos[static_cast<size_t>(n)][static_cast<size_t>(v - 'A')];
      EXPECT_EQ(img->PatternCount(), info.FramesH * info.FramesV);
      EXPECT_EQ(img->TransparentColor, Magenta);
    }
  for (int n = 1; n <= 3; ++n)
    for (char v : Variantes) {
      SCOPED_TRACE(Jefe(n, v));
      ASSERT_TRUE(mapa.CargarGraficosEnemigo('M', n, v));
      const TVRXInfoBoss& info = mapa.InfoJefes[static_cast<size_t>(n)][static_cast<size_t>(v - 'A')];
      EXPECT_EQ(mapa.ImagenesEnemigos.Find(Jefe(n, v))->PatternCount(), info.FramesH * info.FramesV);
      for (int i = 1; i <= 5; ++i) {
        if (!info.Cores[static_cast<size_t>(i)].Core) continue;
        const TImagen* nucleo = mapa.ImagenesEnemigos.Find("BosCo" + Dos(n) + v + std::to_string(i));
        ASSERT_NE(nucleo, nullptr) << i;
        EXPECT_GE(nucleo->PatternCount(), 2);
      }
    }
  // The stomper's companion is looked up by name whatever the definitions say.
  EXPECT_NE(mapa.ImagenesEnemigos.Find("Bos2_02A"), nullptr);
}

}  // namespace
