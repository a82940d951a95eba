// Enemy definitions (game-wide and per stage) and the enemy pictures.
#include <gtest/gtest.h>

#include "engine/VRXMapa.h"
#include "platform/Sprites.h"
#include "tests/Ayudas.h"
#include "tests/FasesPrueba.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kAmarillo = 0x00FFFF;

const char* const kJuego =
    "[Enemy01]\r\nFramesH=2\r\nAnimSpeed=4096\r\nParametro1Value=64\r\n"
    "[Enemy02]\r\nNHits=3\r\nTransColor=255\r\n"
    "[Enemy04]\r\nNHits=9\r\n"
    "[Base_01]\r\nBas2Enabled=1\r\nColisionX2=300\r\n"
    "[Boss_01]\r\nNHits=20\r\nCore1=1\r\nCore2=1\r\nXCore2=480\r\nLaser03=1\r\nLaserType03=2\r\n"
    "[Boss_02]\r\nNHits=25\r\nTransColor=255\r\nBos3Enabled=1\r\nBos3Gfx=parte.bmp\r\n"
    "[Boss_03]\r\nNHits=30\r\n";

const char* const kFase =
    "[Enemy04A]\r\nNHits=99\r\n"
    "[Boss_02B]\r\nNHits=40\r\nTransColor=77\r\n"
    "[Enemy02B]\r\nGrafico=propio.png\r\nFramesH=2\r\n"
    "[Enemy02C]\r\nGrafico=viejo.bmp\r\n"
    "[Enemy02D]\r\nGrafico=..\\..\\secreto.png\r\n"
    "[Enemy01B]\r\nAnimSpeed=8192\r\n"
    "[Enemy01C]\r\nGrafico=falta.png\r\n";

// A stage whose enemies exercise the definition rules.
struct Escenario {
  Escenario() {
    fases::CrearEnemigosJuego(T.Ruta(), kJuego,
                              {{"Enemy01A", 16, 8, 0x0000FF},
                               {"Enemy02A", 8, 8, 0x00FF00},
                               {"Base_01A"},
                               {"Bas2_01A"},
                               {"Boss_01A", 16, 16},
                               {"BosCo01A1", 8, 8, 0xFF0000},
                               {"Boss_02A"},
                               {"Bos3_02A"},
                               {"Laser1", 8, 4},
                               {"Laser2", 8, 4}});
    const std::string f = Fase();
    fases::CrearFase(f);
    fases::Escribir(f + "/Enemigos.ini", kFase);
    SDL_Surface* s = fases::Lienzo(8, 4, 0xFF00FF);
    fases::Poner(s, 0, 3, kAmarillo);
    fases::GuardarPng(f + "/Enemigos/propio.png", s);
    fases::GuardarBmp(f + "/Enemigos/viejo.bmp", fases::Lienzo(4, 4, 0x808080));
    fases::GuardarBmp(f + "/Enemigos/parte.bmp", fases::Lienzo(4, 4, 0x404040));
    fases::GuardarPng(f + "/Lasers/rayo.png", 6, 8, 0x0000FF);
    TIniFile config(f + "/Config.ini");
    config.WriteString("Laser1", "Grafico", "rayo.png");
    config.WriteString("Laser1", "FramesV", "2");
    config.WriteString("Laser2", "Grafico", "no-esta.png");
    fases::FijarCrc(f);
    Mapa = std::make_unique<TVRXMapa>(Motor, kTipoJuego, f, T / "Enemigos");
  }
  std::string Fase() const { return T / "Mapas/Bosque"; }
  const TImagen* Imagen(const std::string& n) const { return Mapa->ImagenesEnemigos.Find(n); }

  pruebas::CarpetaTemporal T;
  TDXDraw Superficie{TModoSuperficie::Nula};
  TSpriteEngine Motor{Superficie};
  std::unique_ptr<TVRXMapa> Mapa;
};

TEST(Enemigos, DefinitionsTakeTheStageThenTheGameWideValue) {
  Escenario e;
  const TVRXMapa& m = *e.Mapa;
  ASSERT_EQ(m.Estado, 0);

  // Kinds stop at the first number missing from the game-wide file.
  EXPECT_EQ(m.InfoEnemigos.size(), 3u) << "Enemy03 is missing, so Enemy04 does not exist";
  EXPECT_EQ(m.InfoBases.size(), 2u);
  EXPECT_EQ(m.InfoJefes.size(), 4u);

  for (int v = 0; v < 4; ++v) {
    EXPECT_EQ(m.InfoEnemigos[2][v].NHits, 3);
    EXPECT_EQ(m.InfoEnemigos[2][v].TransColor, -1) << "TransColor is read from the stage only";
    EXPECT_EQ(m.InfoEnemigos[1][v].FramesH, 2);
    EXPECT_EQ(m.InfoJefes[2][v].NHits, v == 1 ? 40 : 25);
    EXPECT_EQ(m.InfoJefes[2][v].TransColor, v == 1 ? 77 : -1);
    EXPECT_FALSE(m.InfoJefes[2][v].Cargado);
  }
  EXPECT_EQ(m.InfoEnemigos[1][0].AnimSpeed, 0.5);
  EXPECT_EQ(m.InfoEnemigos[1][1].AnimSpeed, 1.0);
  EXPECT_EQ(m.InfoEnemigos[2][0].AnimSpeed, 1.0 / 8192);
  EXPECT_EQ(m.InfoEnemigos[2][1].Grafico, "propio.png");
  EXPECT_EQ(m.InfoEnemigos[2][3].Grafico, "") << "an unsafe name counts as no file";

  EXPECT_EQ(m.InfoBases[1][2].ColisionX2, 300);
  EXPECT_EQ(m.InfoBases[1][2].ColisionY2, 480);
  EXPECT_EQ(m.InfoBases[1][2].XDisparo, 25);
  EXPECT_TRUE(m.InfoBases[1][2].Aux[0].Enabled);
  EXPECT_FALSE(m.InfoBases[1][2].Aux[1].Enabled);
  EXPECT_TRUE(m.InfoJefes[1][0].Cores[2].Core);
  EXPECT_EQ(m.InfoJefes[1][0].Cores[2].XCore, 480);
  EXPECT_FALSE(m.InfoJefes[1][0].Cores[3].Core);
  EXPECT_TRUE(m.InfoJefes[1][0].Lasers[3].Laser);
  EXPECT_EQ(m.InfoJefes[1][0].Lasers[3].LaserType, 2);
  EXPECT_EQ(m.InfoJefes[1][0].Lasers[4].LaserType, 1);
  EXPECT_EQ(m.InfoJefes[1][0].Laser1Width, 162);

  // Old BMP pictures of the stage are converted and their new names written
  // to the stage section (parts too, whose name came from the game-wide file).
  EXPECT_EQ(m.InfoEnemigos[2][2].Grafico, "viejo.PNG");
  EXPECT_TRUE(fs::exists(e.Fase() + "/Enemigos/viejo.PNG"));
  EXPECT_FALSE(fs::exists(e.Fase() + "/Enemigos/viejo.bmp"));
  EXPECT_EQ(m.InfoJefes[2][0].Aux[1].Gfx, "parte.PNG");
  TIniFile fase(e.Fase() + "/Enemigos.ini");
  EXPECT_EQ(fase.ReadString("Enemy02C", "Grafico", ""), "viejo.PNG");
  EXPECT_EQ(fase.ReadString("Boss_02A", "Bos3Gfx", ""), "parte.PNG");

  // The stage's laser picture replaces the game-wide one; a missing one does not.
  const TImagen* laser = e.Imagen("Laser1");
  ASSERT_NE(laser, nullptr);
  EXPECT_EQ(laser->AnchoPatron(), 6);
  EXPECT_EQ(laser->AltoPatron(), 4);
  EXPECT_EQ(laser->PatternCount(), 2);
  EXPECT_EQ(e.Imagen("Laser2")->Width(), 8);

  // Default event parameters come from the game-wide file.
  EXPECT_EQ(m.ParametroPorDefecto('N', 1, 1), 64);
  EXPECT_EQ(m.ParametroPorDefecto('N', 1, 2), 0);
  EXPECT_EQ(m.ParametroPorDefecto('M', 1, 1), 0);
  EXPECT_EQ(m.ParametroPorDefecto('X', 1, 1), 0);
}

TEST(Enemigos, PicturesOfAVariantArePreparedOnce) {
  Escenario e;
  TVRXMapa& m = *e.Mapa;
  ASSERT_EQ(m.Estado, 0);

  // The stage's own picture, with its frame layout and key colour.
  ASSERT_TRUE(m.CargarGraficosEnemigo('N', 2, 'B'));
  TImagen* propio = m.ImagenesEnemigos.Find("Enemy02B");
  ASSERT_NE(propio, nullptr);
  EXPECT_EQ(propio->AnchoPatron(), 4);
  EXPECT_EQ(propio->AltoPatron(), 4);
  EXPECT_TRUE(propio->Transparent);
  EXPECT_EQ(propio->TransparentColor, kAmarillo);
  EXPECT_TRUE(m.InfoEnemigos[2][1].Cargado);

  // A second event of the same kind and variant does not reload.
  propio->PatternWidth = 1;
  EXPECT_TRUE(m.CargarGraficosEnemigo('n', 2, 'b'));
  EXPECT_EQ(propio->PatternWidth, 1);

  // A missing stage file: the picture is created as a copy of variant A.
  ASSERT_TRUE(m.CargarGraficosEnemigo('N', 1, 'C'));
  const TImagen* copia = e.Imagen("Enemy01C");
  ASSERT_NE(copia, nullptr);
  EXPECT_EQ(copia->Width(), 16);
  EXPECT_EQ(copia->Height(), 8);
  uint32_t color = 0;
  ASSERT_TRUE(copia->Pixel(3, 3, color));
  EXPECT_EQ(color, 0x0000FFu);
  bool avisado = false;
  for (const std::string& a : m.Avisos) avisado = avisado || a.find("falta.png") != std::string::npos;
  EXPECT_TRUE(avisado);

  // The unsafe name: the template is used.
  ASSERT_TRUE(m.CargarGraficosEnemigo('N', 2, 'D'));
  EXPECT_EQ(e.Imagen("Enemy02D")->Width(), 8);

  // Bases with their parts; bosses with parts and cores (core 1 of the
  // variant is the template of its other cores).
  ASSERT_TRUE(m.CargarGraficosEnemigo('B', 1, 'C'));
  EXPECT_NE(e.Imagen("Base_01C"), nullptr);
  EXPECT_GT(e.Imagen("Bas2_01C")->PatternCount(), 0);
  ASSERT_TRUE(m.CargarGraficosEnemigo('M', 1, 'B'));
  EXPECT_EQ(e.Imagen("Boss_01B")->Width(), 16);
  for (const char* core : {"BosCo01B1", "BosCo01B2"}) {
    ASSERT_NE(e.Imagen(core), nullptr) << core;
    ASSERT_TRUE(e.Imagen(core)->Pixel(1, 1, color));
    EXPECT_EQ(color, 0xFF0000u) << core;
  }
  EXPECT_EQ(e.Imagen("BosCo01B3"), nullptr);
  ASSERT_TRUE(m.CargarGraficosEnemigo('M', 2, 'C'));
  EXPECT_EQ(e.Imagen("Bos3_02C")->Width(), 4) << "the converted stage part picture";

  // Kinds and variants that do not exist, and a kind without a template.
  struct TCaso {
    char Clase;
    int Numero;
    char Variante;
  };
  for (const TCaso& c : {TCaso{'N', 4, 'A'}, TCaso{'N', 3, 'A'}, TCaso{'N', 0, 'A'}, TCaso{'N', -1, 'A'},
                         TCaso{'N', 1, 'E'}, TCaso{'N', 1, '@'}, TCaso{'B', 2, 'A'}, TCaso{'M', 4, 'A'},
                         TCaso{'Q', 1, 'A'}, TCaso{'M', 3, 'A'}})
    EXPECT_FALSE(m.CargarGraficosEnemigo(c.Clase, c.Numero, c.Variante)) << c.Clase << c.Numero << c.Variante;
  EXPECT_FALSE(m.InfoJefes[3][0].Cargado);
}

TEST(Enemigos, SectionNames) {
  EXPECT_EQ(NombreSeccionEnemigo('N', 5), "Enemy05");
  EXPECT_EQ(NombreSeccionEnemigo('B', 12), "Base_12");
  EXPECT_EQ(NombreSeccionEnemigo('M', 1), "Boss_01");
  EXPECT_EQ(NombreSeccionEnemigo('X', 1), "");
}

}  // namespace
