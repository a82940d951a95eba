// The generated pack's on-screen display, credits and wait pictures, read
// through the game's own image list, and the title skin played by the game's
// skin player on a null surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Fuentes.h"
#include "platform/Imagenes.h"
#include "platform/Ini.h"
#include "platform/Superficie.h"
#include "platform/Texto.h"
#include "shell/Creditos.h"
#include "shell/Tinta.h"
#include "skin/VRXSkin.h"

namespace {

namespace fs = std::filesystem;

const std::string kCarpeta = CARPETA_JUEGO;

// Pixel (x, y) of a frame, as 0x00BBGGRR; false outside the frame.
bool PixelCuadro(const TImagen& img, int frame, int x, int y, uint32_t& color) {
  const SDL_Rect r = img.RectPatron(frame);
  if (x < 0 || y < 0 || x >= r.w || y >= r.h) return false;
  return img.Pixel(r.x + x, r.y + y, color);
}

bool Opaco(const TImagen& img, int frame, int x, int y) {
  uint32_t c = 0;
  if (!PixelCuadro(img, frame, x, y, c)) return false;
  return !img.Transparent || (c & 0xFFFFFF) != (img.TransparentColor & 0xFFFFFF);
}

// Opaque pixels of a frame placed with its top-left corner at (x0, y0).
std::map<std::pair<int, int>, uint32_t> Huella(const TImagen& img, int frame, int x0, int y0) {
  std::map<std::pair<int, int>, uint32_t> r;
  for (int y = 0; y < img.AltoPatron(); ++y)
    for (int x = 0; x < img.AnchoPatron(); ++x) {
      uint32_t c = 0;
      if (Opaco(img, frame, x, y) && PixelCuadro(img, frame, x, y, c)) r[{x0 + x, y0 + y}] = c & 0xFFFFFF;
    }
  return r;
}

class PaqueteOSD : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    Lista = new TDXImageList;
    std::string error;
    ASSERT_TRUE(Lista->CargarDxg(kCarpeta + "/Graficos/graficos.dxg", &error)) << error;
  }
  static void TearDownTestSuite() {
    delete Lista;
    Lista = nullptr;
  }

  // The picture, failing the test when it is missing.
  static TImagen* Imagen(const std::string& nombre) {
    TImagen* img = Lista->Find(nombre);
    if (!img || img->Name != nombre) ADD_FAILURE() << "\"" << nombre << "\" is not in the main image list";
    return img && img->Name == nombre ? img : nullptr;
  }

  // The colour-key rules of a transparent picture: the game keys on the
  // bottom-left pixel of the first frame, and no edge of the art may be a
  // pinkish blend of it.
  static void ReglasDeClave(const TImagen& img) {
    SCOPED_TRACE(img.Name);
    ASSERT_TRUE(img.Transparent);
    uint32_t abajo = 0;
    ASSERT_TRUE(PixelCuadro(img, 0, 0, img.AltoPatron() - 1, abajo));
    EXPECT_EQ(abajo & 0xFFFFFF, 0xFF00FFu);
    EXPECT_EQ(img.TransparentColor & 0xFFFFFF, 0xFF00FFu);
    auto clave = [&](int x, int y) {
      uint32_t c = 0;
      return img.Pixel(x, y, c) && (c & 0xFFFFFF) == 0xFF00FF;
    };
    int orla = 0, opacos = 0;
    for (int y = 0; y < img.Height(); ++y)
      for (int x = 0; x < img.Width(); ++x) {
        uint32_t c = 0;
        img.Pixel(x, y, c);
        if ((c & 0xFFFFFF) == 0xFF00FF) continue;
        ++opacos;
        // A pinkish pixel next to the key.
        const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
        if (r >= 150 && b >= 150 && g <= 100 && (clave(x - 1, y) || clave(x + 1, y) || clave(x, y - 1) || clave(x, y + 1)))
          ++orla;
      }
    EXPECT_GT(opacos, 0) << "no art at all";
    EXPECT_EQ(orla, 0) << "pinkish pixels: a soft edge blended into the key";
  }

  static TDXImageList* Lista;
};

TDXImageList* PaqueteOSD::Lista = nullptr;

TEST_F(PaqueteOSD, NingunNombreQueBorreElSkin) {
  // Loading a skin removes every main-list picture whose name begins so.
  ASSERT_GT(Lista->Count(), 0);
  for (int i = 0; i < Lista->Count(); ++i) EXPECT_NE(Lista->Items(i)->Name.rfind("Skin", 0), 0u) << Lista->Items(i)->Name;
}

TEST_F(PaqueteOSD, PanelDeJugadoresBajoLosTextos) {
  TImagen* m = Imagen("OSDMarcador");
  ASSERT_NE(m, nullptr);
  // Stretched into 640 x 63 at (offset - 1, 0): drawn at its own size, one
  // picture column per screen column.
  EXPECT_EQ(m->AnchoPatron(), 640);
  EXPECT_EQ(m->AltoPatron(), 63);
  EXPECT_EQ(m->PatternCount(), 1);
  ReglasDeClave(*m);
  // The three text rows of every player (y 2 to 25; names from screen
  // offset + 80 (i - 1) + 5 on) lie on the panel.
  for (int i = 1; i <= 8; ++i)
    for (int y = 2; y <= 25; ++y)
      for (int x = 80 * (i - 1) + 6; x <= 80 * i - 2; ++x)
        ASSERT_TRUE(Opaco(*m, 0, x, y)) << "player " << i << " column, picture pixel " << x << "," << y;
  // "TIME" at (595, 34) and its big digits at (589, 43) are drawn one glyph
  // width right of their x: the box is under them.
  for (int y = 34; y <= 56; ++y)
    for (int x = 602; x <= 639; ++x) ASSERT_TRUE(Opaco(*m, 0, x, y)) << "time box, picture pixel " << x << "," << y;
}

TEST_F(PaqueteOSD, LineaVelocidadMedallasYChat) {
  if (TImagen* l = Imagen("OSDLineaMapa")) {
    EXPECT_EQ(l->AnchoPatron(), 22);
    EXPECT_EQ(l->AltoPatron(), 400);
    EXPECT_EQ(l->PatternCount(), 1);
    ReglasDeClave(*l);
  }
  if (TImagen* v = Imagen("OSDVelocidad")) {
    // Fourteen segments 4 pixels apart at the height of a text row.
    EXPECT_EQ(v->PatternCount(), 2);
    EXPECT_EQ(v->AnchoPatron(), 4);
    EXPECT_GE(v->AltoPatron(), 6);
    EXPECT_LE(v->AltoPatron(), 8);
    ReglasDeClave(*v);
    EXPECT_NE(Huella(*v, 0, 0, 0), Huella(*v, 1, 0, 0)) << "the fast segment must look different";
  }
  // Medals: rows are 50 pixels apart; "OSDMedalla" also goes at x 615 of
  // 640, "OSDMedallaOnline" at x 305 before the right column's text at 340.
  if (TImagen* m = Imagen("OSDMedalla")) {
    EXPECT_EQ(m->PatternCount(), 1);
    EXPECT_LE(m->AnchoPatron(), 25);
    EXPECT_LE(m->AltoPatron(), 50);
    ReglasDeClave(*m);
  }
  if (TImagen* m = Imagen("OSDMedallaOnline")) {
    EXPECT_EQ(m->PatternCount(), 1);
    EXPECT_LE(m->AnchoPatron(), 35);
    EXPECT_LE(m->AltoPatron(), 50);
    ReglasDeClave(*m);
  }
  if (TImagen* c = Imagen("OSDMarcoChat")) {
    EXPECT_EQ(c->AnchoPatron(), 640);
    EXPECT_EQ(c->PatternCount(), 1);
  }
  if (TImagen* b = Imagen("DefSkinBrumo")) {
    // Drawn at (190, 130) of the 720 x 480 design.
    EXPECT_GE(b->AnchoPatron(), 300);
    EXPECT_LE(b->AnchoPatron(), 380);
    EXPECT_GE(b->AltoPatron(), 180);
    EXPECT_LE(b->AltoPatron(), 260);
    ReglasDeClave(*b);
  }
}

TEST_F(PaqueteOSD, CreditosAnimadosBajoElRotulo) {
  // The credits lay the cards out in slots under the banner (y 90 on).
  for (int i = 0; i < 22; ++i) {
    const std::string nombre = std::string(i < 10 ? "CreditosP0" : "CreditosP") + std::to_string(i);
    TImagen* p = Imagen(nombre);
    if (!p) continue;
    SCOPED_TRACE(nombre);
    EXPECT_GE(p->PatternCount(), 2) << "not animated";
    EXPECT_LT(p->AnchoPatron(), 640);
    EXPECT_LT(p->AltoPatron(), 400);
    ReglasDeClave(*p);
  }
  TImagen* fondo = Imagen("CreditosFondo");
  TImagen* reflejo = Imagen("CreditosReflejo");
  ASSERT_NE(fondo, nullptr);
  ASSERT_NE(reflejo, nullptr);
  EXPECT_EQ(fondo->AnchoPatron(), 720);
  EXPECT_EQ(fondo->AltoPatron(), 480);
  ReglasDeClave(*fondo);
  // It is drawn over the flying pictures (y 80 and below): from y 90 on it
  // must let them show.
  for (int y = 90; y < 480; ++y)
    for (int x = 0; x < 720; ++x) ASSERT_FALSE(Opaco(*fondo, 0, x, y)) << "overlay pixel " << x << "," << y;
  int banda = 0;
  for (int x = 0; x < 720; ++x) banda += Opaco(*fondo, 0, x, 0);
  EXPECT_GT(banda, 700) << "no banner across the top";
  // The shine, drawn at (428, 51), stays on the banner's art.
  EXPECT_GE(reflejo->PatternCount(), 2);
  ReglasDeClave(*reflejo);
  for (int f = 0; f < reflejo->PatternCount(); ++f)
    for (const auto& [p, c] : Huella(*reflejo, f, 428, 51))
      ASSERT_TRUE(Opaco(*fondo, 0, p.first, p.second)) << "frame " << f << " shines off the banner at " << p.first << "," << p.second;
}

// The credits' cards: the character stays in its box on the left, and the
// side where the game writes the two lines is plain plate.
TEST_F(PaqueteOSD, CartasDeCreditosConSitioParaElTexto) {
  for (int i = 0; i < creditos::kCartas; ++i) {
    const std::string nombre = std::string(i < 10 ? "CreditosP0" : "CreditosP") + std::to_string(i);
    TImagen* p = Imagen(nombre);
    if (!p) continue;
    SCOPED_TRACE(nombre);
    EXPECT_EQ(p->AnchoPatron(), creditos::kAncho);
    EXPECT_EQ(p->AltoPatron(), creditos::kAlto);
    for (int f = 0; f < p->PatternCount(); ++f) {
      uint32_t min = 0xFF, max = 0;
      for (int y = creditos::kLinea1Y; y < creditos::kLinea2Y + creditos::kLinea2Alto; ++y)
        for (int x = creditos::kTextoX; x < creditos::kTextoX + creditos::kTextoAncho; ++x) {
          uint32_t c = 0;
          ASSERT_TRUE(Opaco(*p, f, x, y)) << x << "," << y;
          PixelCuadro(*p, f, x, y, c);
          min = std::min(min, c & 0xFF), max = std::max(max, c & 0xFF);
        }
      EXPECT_LT(max - min, 24u) << "frame " << f << ": something lies where the text goes";
    }
  }
}

// The ink: a splat with see-through round it, each drip hanging from it, and
// the drip's picture (a slice of trail, the drop).
TEST_F(PaqueteOSD, TintaConSusGotas) {
  TImagen* mancha = Imagen("OSDTinta");
  TImagen* gota = Imagen("OSDTintaGota");
  ASSERT_NE(mancha, nullptr);
  ASSERT_NE(gota, nullptr);
  EXPECT_EQ(mancha->AnchoPatron(), tinta::kAncho);
  EXPECT_EQ(mancha->AltoPatron(), tinta::kAlto);
  ReglasDeClave(*mancha);
  EXPECT_TRUE(Opaco(*mancha, 0, 360, 240));
  EXPECT_FALSE(Opaco(*mancha, 0, 4, 476));
  for (const tinta::TGota& g : tinta::kGotas) {
    SCOPED_TRACE(g.X);
    EXPECT_TRUE(Opaco(*mancha, 0, g.X, g.Y - 2)) << "hangs from the splat";
    EXPECT_FALSE(Opaco(*mancha, 0, g.X, g.Y + g.Largo / 2)) << "the trail's way is clear";
  }
  EXPECT_EQ(gota->PatternCount(), 2);
  EXPECT_EQ(gota->AnchoPatron(), tinta::kAnchoGota);
  EXPECT_EQ(gota->AltoPatron(), tinta::kAltoCabeza);
  ReglasDeClave(*gota);
  for (int y = 0; y < tinta::kAltoCabeza; ++y) EXPECT_TRUE(Opaco(*gota, 0, tinta::kAnchoGota / 2, y)) << y;
}

// The stage-clear board: the title and every row of results (at their fixed
// places, 40 pixels right in the 720 design) on opaque ground, and the road
// showing between the rows.
TEST_F(PaqueteOSD, TableroDeFinDeFase) {
  TImagen* t = Imagen("OSDFinFase");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->AnchoPatron(), 720);
  EXPECT_EQ(t->AltoPatron(), 480);
  ReglasDeClave(*t);
  for (int x = 220; x < 500; x += 4)
    for (int y = 122; y < 160; y += 4) ASSERT_TRUE(Opaco(*t, 0, x, y)) << "title at " << x << "," << y;
  for (int r = 1; r <= 4; ++r) {
    const int y = 150 + 50 * r;
    for (int x : {45, 70, 210, 265, 380, 405, 545, 600}) {
      EXPECT_TRUE(Opaco(*t, 0, x, y + 2)) << "row " << r << " at " << x;
      EXPECT_TRUE(Opaco(*t, 0, x, y + 14)) << "row " << r << " at " << x;
      EXPECT_FALSE(Opaco(*t, 0, x, y + 32)) << "between rows " << r << " at " << x;
    }
  }
  for (int x = 230; x < 490; x += 10) EXPECT_TRUE(Opaco(*t, 0, x, 450)) << "the note at " << x;
}

// ---------------------------------------------------------------------------
// The title skin

class SkinTitulo : public ::testing::Test {
protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(Imagenes.CargarDxg(kCarpeta + "/Graficos/graficos.dxg", &error)) << error;
    Fuentes.Registrar(kCarpeta + "/Fonts");
    ASSERT_TRUE(Superficie.Inicializar(720, 480, false));
    Skin = std::make_unique<TVRXSkin>(kCarpeta, kCarpeta + "/Lenguajes/ninguno.lng", nullptr, nullptr, Imagenes,
                                      Superficie);
    Skin->OnErrorCarga = [this](int tipo, const std::string& f) { Errores.emplace_back(tipo, f); };
    Skin->CargarSkin(1, "Skins\\Default.ini");
  }
  void TearDown() override { Skin.reset(); }

  // Plays the skin in steps of `paso` ms until its clock reaches `reloj`.
  void JugarHasta(int reloj, int paso = 10) {
    while (Skin->Reloj() + paso <= reloj) Skin->DibujarSkin(0, paso);
  }

  TFuentesTTF Fuentes;
  TDXDraw Superficie{TModoSuperficie::Nula, &Fuentes};
  TDXImageList Imagenes;
  std::unique_ptr<TVRXSkin> Skin;
  std::vector<std::pair<int, std::string>> Errores;
};

TEST_F(SkinTitulo, CadaFicheroSeResuelve) {
  EXPECT_TRUE(Errores.empty()) << Errores.front().second;
  ASSERT_GE(Skin->GraficosSkin().size(), 4u);
  for (const TVRXSkinGrafico& g : Skin->GraficosSkin()) {
    SCOPED_TRACE(g.fichero);
    ASSERT_FALSE(g.fichero.empty());
    EXPECT_FALSE(g.NombreRegistrado.empty()) << "not loaded";
    EXPECT_GT(g.Patrones, 0);
    EXPECT_GT(g.time_out, g.time_in) << "never shown";
  }
  // Sounds and musics are named from the pack's lists (or by path).
  TIniFile skin(kCarpeta + "/Skins/Default.ini");
  TIniFile sonidos(kCarpeta + "/Sonidos/Sonidos.ini"), musicas(kCarpeta + "/Musica/Musicas.ini");
  bool conMenu = false;
  for (const auto& [prefijo, lista] : {std::pair<std::string, TIniFile*>{"sonido_", &sonidos}, {"musica_", &musicas}})
    for (int n = 0; n < 999; ++n) {
      const std::string s = prefijo + texto::Rellenar(n, 3);
      if (!skin.SectionExists(s)) break;
      const std::string f = skin.ReadString(s, "fichero", "");
      SCOPED_TRACE(s + " " + f);
      ASSERT_FALSE(f.empty());
      if (f[0] == '*') EXPECT_TRUE(lista->SectionExists(f.substr(1)));
      else EXPECT_TRUE(fs::is_regular_file(kCarpeta + "/" + f));
      if (prefijo == "musica_" && texto::IgualesSinCaso(f, "*Menu")) {
        conMenu = true;
        EXPECT_EQ(skin.ReadInteger(s, "time_in", -1), 0);
        EXPECT_GE(skin.ReadInteger(s, "time_out", 0), Skin->DuracionCiclo());
        EXPECT_EQ(skin.ReadInteger(s, "loop", 0), -1);
      }
    }
  EXPECT_TRUE(conMenu) << "the menu music does not play";
}

TEST_F(SkinTitulo, ElMenuApareceAlAcabarLaIntro) {
  const int entrada = Skin->MenuEntrada();
  // An intro of a few seconds, then the menu for the rest of a long cycle.
  EXPECT_GE(entrada, 2000);
  EXPECT_LE(entrada, 8000);
  EXPECT_GE(Skin->MenuSalida(), Skin->DuracionCiclo());
  EXPECT_GE(Skin->DuracionCiclo(), 120000);
  JugarHasta(entrada - 10);
  EXPECT_FALSE(Skin->MenuVisible());
  Skin->DibujarSkin(0, 10);
  EXPECT_TRUE(Skin->MenuVisible());
  Skin->DibujarSkin(0, 60000);
  EXPECT_TRUE(Skin->MenuVisible());

  // The six entries, measured with the bundled fonts, stay inside x 40..680
  // and clear of the strips y 0..12 and 465..480.
  EXPECT_EQ(Fuentes.FamiliaResuelta(Skin->FuenteMenu().font_name), texto::MinusculasAscii(Skin->FuenteMenu().font_name))
      << "the entries' font is not a bundled one";
  const auto textos = Skin->TextosADibujar(0, 0);
  ASSERT_GE(textos.size(), 6u);
  for (const TVRXSkinTextoColocado& t : textos) {
    SCOPED_TRACE(t.Texto);
    const SDL_Point tam = Fuentes.Medir(t.Fuente, t.Texto);
    EXPECT_GE(t.X, 40);
    EXPECT_LE(t.X + tam.x, 680);
    EXPECT_GT(t.Y, 12);
    EXPECT_LT(t.Y + tam.y, 465);
  }
}

// What the intro leaves on the screen when the menu starts - where it is
// resting, in its last keyframe - is taken over in place by a twin that
// starts with the menu. So the hand-over, and a key that jumps straight to
// the menu, never make anything jump.
TEST_F(SkinTitulo, LaIntroLeDejaSuSitioAlMenu) {
  const int entrada = Skin->MenuEntrada();
  const auto& graficos = Skin->GraficosSkin();
  auto imagen = [&](const TVRXSkinGrafico& g) { return Imagenes.Find(g.NombreRegistrado); };
  int relevos = 0;
  for (const TVRXSkinGrafico& intro : graficos) {
    if (intro.time_in >= entrada || intro.time_out != entrada) continue;
    SCOPED_TRACE(intro.fichero);
    TImagen* a = imagen(intro);
    ASSERT_NE(a, nullptr);
    const TVRXSkinPaso& fin = intro.Pasos.back();
    const int largo = fin.anim_spd > 0 ? fin.anim_end - fin.anim_ini + 1 : 1;
    bool tomado = false;
    for (const TVRXSkinGrafico& menu : graficos) {
      if (menu.time_in != entrada || menu.time_out <= entrada) continue;
      TImagen* b = imagen(menu);
      const TVRXSkinPaso& inicio = menu.Pasos.front();
      const int largoMenu = inicio.anim_spd > 0 ? inicio.anim_end - inicio.anim_ini + 1 : 1;
      if (!b || largoMenu != largo) continue;
      bool igual = true;
      for (int k = 0; k < largo && igual; ++k)
        igual = Huella(*a, (largo > 1 ? fin.anim_ini : 0) + k, fin.x, fin.y) ==
                Huella(*b, (largoMenu > 1 ? inicio.anim_ini : 0) + k, inicio.x, inicio.y);
      tomado = tomado || igual;
    }
    EXPECT_TRUE(tomado) << "nothing takes over where it rests";
    ++relevos;
  }
  EXPECT_GE(relevos, 2) << "no moving title or runner hands over";

  // A key during the intro: the next frame shows the menu with the twins, and
  // none of the pictures that only belong to the intro.
  JugarHasta(1500);
  ASSERT_FALSE(Skin->MenuVisible());
  Skin->SaltarIntro();
  Skin->DibujarSkin(0, 15);
  EXPECT_TRUE(Skin->MenuVisible());
  for (size_t i = 0; i < graficos.size(); ++i) {
    const bool soloIntro = graficos[i].time_out <= entrada;
    EXPECT_EQ(Skin->UltimoFotograma()[i].Dibujado, !soloIntro) << graficos[i].fichero;
  }
}

}  // namespace
