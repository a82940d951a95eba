// The screens around the skin player: what each menu entry opens, what the
// menu writes over the skin and when, and where the update wait screen puts
// its picture.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "shell/Mensaje.h"
#include "shell/Lobby.h"
#include "shell/Opciones.h"
#include "skin/VRXSkin.h"
#include "tests/Ayudas.h"
#include "tests/Pixeles.h"

using namespace pruebas;

namespace {

// A title skin with a 5-second intro, then the menu; a plain white screen.
const char* kSkinConIntro =
    "[config]\r\ntime_loop=60000\r\n[menu]\r\ntime_in=5000\r\ntime_out=60000\r\n";

class MenuPantalla : public ::testing::Test {
protected:
  explicit MenuPantalla(TModoSuperficie modo = TModoSuperficie::Nula) : j("", modo, false) {}
  void SetUp() override {
    EscribirFichero(j.Carpeta / "Skins/Default.ini", kSkinConIntro);
    ASSERT_TRUE(j.Arrancar());
    j.HastaElMenu();
    ASSERT_EQ(P().Pantalla, pnMenu);
    P().DXInput.Fuente = [this] { return FEntrada; };
  }
  void Tick(std::initializer_list<TEstadoEntrada> estados = {}) {
    FEntrada = TEstados();
    for (auto e : estados) FEntrada[e] = true;
    j.Avanzar(15);
  }
  TF_Principal& P() { return *j.Principal; }
  JuegoPrueba j;
  TEstados FEntrada;
};

}  // namespace

// Each entry but OFFLINE and SALIR opens a window over the menu. The menu
// stays, and the options window brings the selection back to OFFLINE.
TEST_F(MenuPantalla, CadaEntradaAbreSuVentana) {
  Tick({isButton2});  // past the intro
  Tick();
  ASSERT_TRUE(P().SkinMenu->MenuVisible());
  // Joining opens the lobby, creating the create window, the records the
  // players' page (here, without a display for the browser window, in the
  // desktop's browser, with a notice), the options their window; each is
  // cancelled.
  const struct {
    int Entrada;
    const char* Ventana;
    int SeleccionDespues;
    const char* Texto;  // in the message
  } casos[] = {{1, "partidas", 1, nullptr},
               {2, "crear", 2, nullptr},
               {3, "mensaje", 3, "navegador del sistema"},
               {4, "opciones", 0, nullptr}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Entrada);
    std::string ventana, texto;
    j.App->AlAbrirModal = [&](TForma& f) {
      if (auto* m = dynamic_cast<TF_Mensaje*>(&f)) {
        ventana = "mensaje";
        texto = m->l_Texto->Caption();
        PulsarTecla(vk::Return);
      } else if (auto* o = dynamic_cast<TF_Opciones*>(&f)) {
        ventana = "opciones";
        o->sb_CancelarClick();
      } else if (auto* l = dynamic_cast<TF_PartidasOnline*>(&f)) {
        ventana = "partidas";
        l->sb_CancelarClick();
      } else if (auto* v = dynamic_cast<TF_CrearPartida*>(&f)) {
        ventana = "crear";
        v->sb_CancelarClick();
      }
    };
    while (P().ItemMenu != c.Entrada) {
      Tick({isDown});
      Tick();
    }
    j.PaginasEnSistema.clear();
    Tick({isButton1});
    EXPECT_EQ(ventana, c.Ventana);
    if (c.Texto) {
      EXPECT_NE(texto.find(c.Texto), std::string::npos) << texto;
    }
    if (c.Entrada == 3) {
      EXPECT_EQ(j.PaginasEnSistema, std::vector<std::string>{"http://127.0.0.1:8080/jugadores.php?publi=n"});
    } else {
      EXPECT_TRUE(j.PaginasEnSistema.empty());
    }
    EXPECT_EQ(P().Pantalla, pnMenu);
    EXPECT_EQ(P().ItemMenu, c.SeleccionDespues);
    EXPECT_TRUE(P().DXTimer.Enabled());
    Tick();
  }
}

namespace {

class MenuDibujado : public MenuPantalla {
protected:
  MenuDibujado() : MenuPantalla(TModoSuperficie::Software) {}
  // Pixels of a box that are not the skin's white screen.
  int Escritos(const SDL_Rect& r) {
    pixeles::Captura c(P().DXDraw);
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) n += c(x, y) != pixeles::kBlanco;
    return n;
  }
  int Rojos(const SDL_Rect& r) {
    pixeles::Captura c(P().DXDraw);
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) {
        const uint32_t p = c(x, y);
        n += pixeles::Rojo(p) > 180 && pixeles::Verde(p) < 80 && pixeles::Azul(p) < 80;
      }
    return n;
  }
};

}  // namespace

// The version, the credit lines and "POWER UP!" are written only while the
// menu entries show; "POWER UP!" only with the all-items word typed.
TEST_F(MenuDibujado, VersionCreditosYPowerUpSoloConElMenu) {
  const SDL_Rect version{595, 0, 45, 12}, credito{7, 0, 120, 12}, pie{80, 465, 200, 14}, poder{10, 450, 90, 18};
  const struct {
    const char* Que;
    bool Intro;
    bool Trucos;
  } casos[] = {{"intro", true, false}, {"intro con trucos", true, true}, {"menu", false, false}, {"menu con trucos", false, true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Que);
    P().TodosObjetos = c.Trucos;
    P().SkinMenu->ReiniciarReloj();
    Tick();
    if (!c.Intro) {
      Tick({isButton2});
      Tick();
    }
    ASSERT_EQ(P().SkinMenu->MenuVisible(), !c.Intro);
    EXPECT_EQ(Escritos(version) > 20, !c.Intro);
    EXPECT_EQ(Escritos(credito) > 20, !c.Intro);
    EXPECT_EQ(Escritos(pie) > 20, !c.Intro);
    EXPECT_EQ(Rojos(poder) > 20, !c.Intro && c.Trucos);
  }
}

// The update wait screen: white, and "DefSkinBrumo" at 190 of the 720-pixel
// design, i.e. 150 on a 640-pixel display.
TEST(PantallaEspera, ElCuadroEnSuSitio) {
  for (const bool ancho : {false, true}) {
    SCOPED_TRACE(ancho ? "720" : "640");
    JuegoPrueba j("", TModoSuperficie::Software, ancho);
    ASSERT_TRUE(j.Arrancar());
    j.HastaElMenu();
    TF_Principal& p = *j.Principal;
    TImagen* brumo = p.DXImageList.Find("DefSkinBrumo");
    ASSERT_NE(brumo, nullptr);
    p.PantallaEspera();
    pixeles::Captura c(p.DXDraw);
    const int x0 = ancho ? 190 : 150, y0 = 130;
    // Every opaque pixel of the picture is on the screen where it belongs,
    // and the screen around it is white.
    int opacos = 0, fuera = 0;
    const SDL_Rect r = brumo->RectPatron(0);
    for (int y = 0; y < r.h; ++y)
      for (int x = 0; x < r.w; ++x) {
        uint32_t color = 0;
        brumo->Pixel(r.x + x, r.y + y, color);
        if ((color & 0xFFFFFF) == (brumo->TransparentColor & 0xFFFFFF)) continue;
        ++opacos;
        fuera += c(x0 + x, y0 + y) != (color & 0xFFFFFF);
      }
    EXPECT_GT(opacos, 1000);
    EXPECT_EQ(fuera, 0);
    EXPECT_EQ(c(x0 - 1, y0 + r.h / 2), pixeles::kBlanco);
    EXPECT_EQ(c(x0 + r.w, y0 + r.h / 2), pixeles::kBlanco);
    EXPECT_EQ(c(x0 + r.w / 2, y0 - 1), pixeles::kBlanco);
    EXPECT_TRUE(c.Uniforme({0, 0, p.DXDraw.Width(), y0}, pixeles::kBlanco));
  }
}
