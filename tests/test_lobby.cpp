// The lobby windows, driven by the mouse and the keyboard as the window
// system delivers them: the list of published games (reading the reply,
// scrolling, sorting, old versions, the typed address against a selection)
// and the window that creates a game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "shell/Lobby.h"
#include "tests/Ayudas.h"

using namespace pruebas;

namespace {

void Clic(const TForma& f, const TControl* c, int clics = 1) {
  SDL_Event e{};
  e.button.button = SDL_BUTTON_LEFT;
  e.button.clicks = static_cast<Uint8>(clics);
  e.button.x = f.Left + c->Left + std::max(c->Width, 4) / 2;
  e.button.y = f.Top + c->Top + std::max(c->Height, 4) / 2;
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.state = SDL_PRESSED;
  SDL_PushEvent(&e);
  e.type = SDL_MOUSEBUTTONUP;
  e.button.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}

void Teclear(const std::string& texto) {
  for (char c : texto) {
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    t.text.text[0] = c;
    SDL_PushEvent(&t);
  }
}

// One record of the list: twelve fields, each ended by "#", then "$@#".
std::string Registro(const std::string& ip, const std::string& fase, int nivel, const std::string& comentario,
                     const std::string& jugadores, int version, int puerto) {
  return "x#" + ip + "#x#" + fase + "#0#" + std::to_string(nivel) + "#" + comentario + "#" + jugadores + "#" +
         std::to_string(version) + "#x#S#" + std::to_string(puerto) + "#$@#";
}

class WebFalsa : public TServiciosLobby {
public:
  std::string Respuesta;
  int Lecturas = 0;
  std::string LeerPartidas(const std::string&, const std::string&, const std::string&) override {
    ++Lecturas;
    return Respuesta;
  }
};

class Lobby : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(J.Arrancar());
    J.HastaElMenu();
  }
  // Opens the lobby and lets `accion` act on it while it is shown.
  int Abrir(const std::function<void(TF_PartidasOnline&)>& accion) {
    TF_PartidasOnline v(*J.Principal, Web);
    J.App->AlAbrirModal = [&](TForma& f) {
      if (&f == &v) {
        accion(v);
      } else {
        ++Avisos;
        PulsarTecla(vk::Return);
      }
    };
    const int r = v.ShowModal();
    Ventana.IP = v.IPServidor;
    Ventana.Puerto = v.PuertoServidor;
    Ventana.Publicada = v.PartidaPublicada;
    J.App->AlAbrirModal = nullptr;
    return r;
  }
  struct {
    std::string IP;
    int Puerto = 0;
    bool Publicada = false;
  } Ventana;
  JuegoPrueba J;
  WebFalsa Web;
  int Avisos = 0;
};

}  // namespace

TEST(ListaPartidas, LeerLaRespuesta) {
  struct Caso {
    std::string respuesta;
    std::string clave;
    size_t partidas;
  };
  const std::vector<Caso> casos = {
      {"", "m72", 0},
      {"cabecera $$   $$ FFIINN", "m73", 0},
      {"$$" + Registro("1.2.3.4", "Bosque", 3, "hola", "ana", 22, 6500) + "$$", "", 1},
      {"$$" + Registro("1.2.3.4", "Bosque", 3, "hola", "ana", 22, 6500) + "roto#$$", "m74", 1},
      {"$$" + Registro("1.2.3.4", "Bosque", 3, "hola", "ana", 22, 6500) + "FFIINN" + Registro("5.6.7.8", "", 0, "", "", 22, 1) + "$$", "m73", 0},
      {"$$x#1.2.3.4#x#Bosque#0#nivel?#c#j#22#x#S#6500#$@#$$", "m74", 0},
  };
  for (const Caso& c : casos) {
    std::vector<TPartida> p;
    EXPECT_EQ(LeerListaPartidas(c.respuesta, p), c.clave) << c.respuesta;
    EXPECT_EQ(p.size(), c.partidas) << c.respuesta;
  }
  std::vector<TPartida> p;
  ASSERT_EQ(LeerListaPartidas("$$" + Registro(" 9.9.9.9 ", "Rio", 7, "<b>gran</b> <i>partida</i>", "bea", 21, 7000) + "$$", p), "");
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].IPPartida, "9.9.9.9");
  EXPECT_EQ(p[0].NivelPartida, 7);
  EXPECT_EQ(p[0].ComentarioPartida, "gran partida") << "HTML tags go";
  EXPECT_EQ(p[0].VersionPartida, 21);
  EXPECT_EQ(p[0].PuertoPartida, 7000);
  EXPECT_EQ(SinEtiquetas("a<b<c>>d"), "a>d");
  EXPECT_EQ(SinEtiquetas("a>b<c"), "a>b<c");
}

TEST(ListaPartidas, PuertoEscrito) {
  for (const auto& [texto, puerto] : std::vector<std::pair<std::string, int>>{
           {"6600", 6600}, {"-7000", 7000}, {"abc", 6500}, {"", 6500}, {" 80 ", 80}})
    EXPECT_EQ(PuertoEscrito(texto), puerto) << texto;
}

// 25 games: the down arrow stops with rows 16..25 shown; sorting; an old
// version listed in grey can still be joined; a typed address beats the
// selection.
TEST_F(Lobby, VeinticincoPartidas) {
  std::string lista = "$$";
  for (int i = 0; i < 25; ++i) {
    char fase[8];
    std::snprintf(fase, sizeof fase, "F%02d", 24 - i);
    lista += Registro("10.0.0." + std::to_string(i + 1), fase, i % 5, "c", "p", i == 3 ? 21 : 22, 7000 + i);
  }
  Web.Respuesta = lista + "$$";
  const int r = Abrir([&](TF_PartidasOnline& v) {
    Clic(v, v.sb_Buscar);
    J.App->ProcesarMensajes();
    EXPECT_EQ(Web.Lecturas, 1);
    ASSERT_EQ(v.Partidas.size(), 25u);
    for (int i = 0; i < 30; ++i) Clic(v, v.ib_Abajo);
    J.App->ProcesarMensajes();
    EXPECT_EQ(v.Primera, 16);
    EXPECT_EQ(v.l_fase[9]->Caption(), "f00");
    for (int i = 0; i < 30; ++i) Clic(v, v.ib_Arriba);
    J.App->ProcesarMensajes();
    EXPECT_EQ(v.Primera, 1);
    // Sort by stage: ascending, then descending.
    Clic(v, v.l_tfase);
    J.App->ProcesarMensajes();
    EXPECT_EQ(v.l_fase[0]->Caption(), "f00");
    Clic(v, v.l_tfase);
    J.App->ProcesarMensajes();
    EXPECT_EQ(v.l_fase[0]->Caption(), "f24");
    // Row 4 is the game of version 0.21: grey, selected red, joinable.
    EXPECT_EQ(v.l_fase[3]->Font.Color, 0x808080u);
    EXPECT_EQ(v.l_fase[2]->Font.Color, 0xFFFFFFu);
    Clic(v, v.l_fase[3]);
    J.App->ProcesarMensajes();
    EXPECT_EQ(v.Seleccion, 3);
    EXPECT_EQ(v.l_fase[3]->Font.Color, 0x0000FFu);
    Clic(v, v.sb_Unirse);
  });
  EXPECT_EQ(r, mr::Ok);
  EXPECT_EQ(Ventana.IP, "10.0.0.4");
  EXPECT_EQ(Ventana.Puerto, 7003);
  EXPECT_TRUE(Ventana.Publicada);

  // A typed address after a selection: the selection goes, the address counts.
  const int r2 = Abrir([&](TF_PartidasOnline& v) {
    Clic(v, v.sb_Buscar);
    J.App->ProcesarMensajes();
    Clic(v, v.l_fase[1]);
    J.App->ProcesarMensajes();
    ASSERT_EQ(v.Seleccion, 1);
    Clic(v, v.e_ip);
    Teclear("127.0.0.1");
    Clic(v, v.e_Puerto);
    J.App->ProcesarMensajes();
    v.e_Puerto->SetText("");
    Teclear("-6600");
    PulsarTecla(vk::Return);
  });
  EXPECT_EQ(r2, mr::Ok);
  EXPECT_EQ(Ventana.IP, "127.0.0.1");
  EXPECT_EQ(Ventana.Puerto, 6600);
  EXPECT_FALSE(Ventana.Publicada);
}

TEST_F(Lobby, SinRespuestaYCancelar) {
  const int r = Abrir([&](TF_PartidasOnline& v) {
    Clic(v, v.e_nombre);
    Teclear("a b");  // the blank in a box other than the address searches
    J.App->ProcesarMensajes();
    EXPECT_EQ(Web.Lecturas, 1);
    std::string tecleado = v.e_nombre->Text;  // the blank is typed too (its place follows the search's window)
    std::sort(tecleado.begin(), tecleado.end());
    EXPECT_EQ(tecleado, " ab");
    PulsarTecla(vk::Escape);
  });
  EXPECT_EQ(r, mr::Cancel);
  EXPECT_GE(Avisos, 1) << "m72: nothing answered";
}

TEST_F(Lobby, CrearPartida) {
  TF_Principal& p = *J.Principal;
  TF_CrearPartida v(p);
  v.bcb_master->Checked = false;
  J.App->AlAbrirModal = [&](TForma& f) {
    if (&f != &v) return PulsarTecla(vk::Return);
    EXPECT_FALSE(v.e_mensajesrv->Visible);
    Clic(v, v.bcb_master);
    J.App->ProcesarMensajes();
    EXPECT_TRUE(v.e_mensajesrv->Visible) << "the server message shows with the MASTER box";
    Clic(v, v.e_nombre);
    Teclear("MI$SER~VER");
    Clic(v, v.e_comentario);
    Teclear(std::string(150, 'c'));
    PulsarTecla(vk::Return);
  };
  EXPECT_EQ(v.ShowModal(), mr::Ok);
  J.App->AlAbrirModal = nullptr;
  EXPECT_EQ(v.e_nombre->Text, "MISERVER") << "no list separators in names";
  EXPECT_EQ(v.e_comentario->Text.size(), 100u);
  EXPECT_TRUE(v.bcb_master->Checked);
}
