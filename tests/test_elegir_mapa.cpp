// The stage selection window: its index arithmetic (keyboard, controller and
// page buttons), the marks of each slot, the "cargar mapa" rules, the marquee,
// the whole choice driven through the game's ticks, and its pictures.
#include <cstring>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "actors/Perfil.h"
#include "platform/Dxg.h"
#include "platform/Texto.h"
#include "shell/ElegirMapa.h"
#include "shell/Mensaje.h"
#include "shell/Opciones.h"
#include "sound/VRXSonido.h"
#include "tests/Ayudas.h"
#include "tests/FasesPrueba.h"

using namespace pruebas;

namespace {

enum class TMovimiento { Izquierda, Derecha, Arriba, Abajo, PaginaAnterior, PaginaSiguiente };

struct CasoIndice {
  const char* Nombre;
  TMovimiento Movimiento;
  int Entradas;
  int Indice;
  int Esperado;  // the index the window then shows
};

// What the window shows after one move: the move, then the page refresh.
int Mover(TMovimiento m, int indice, int entradas) {
  switch (m) {
    case TMovimiento::Izquierda: indice = IndiceNavegado(indice, entradas, isLeft); break;
    case TMovimiento::Derecha: indice = IndiceNavegado(indice, entradas, isRight); break;
    case TMovimiento::Arriba: indice = IndiceNavegado(indice, entradas, isUp); break;
    case TMovimiento::Abajo: indice = IndiceNavegado(indice, entradas, isDown); break;
    case TMovimiento::PaginaAnterior: indice = IndicePaginaAnterior(indice, entradas); break;
    case TMovimiento::PaginaSiguiente: indice = IndicePaginaSiguiente(indice, entradas, indice / 8 * 8); break;
  }
  return NormalizarIndice(indice, entradas);
}

std::unique_ptr<TVRXInfoMapa> Entrada(const std::string& nombre, int nivel, bool pasada = false) {
  auto e = std::make_unique<TVRXInfoMapa>();
  e->Carpeta = texto::Mayusculas(nombre);
  e->Nombre = nombre;
  e->Autor = "Ana";
  e->Version = "3";
  e->Nivel = static_cast<int16_t>(nivel);
  e->Pasada = pasada;
  e->Observaciones = "Nada";
  e->FechaActualizacion = TIniFile::FechaDateTime(2026, 3, 7);
  return e;
}

// A game at its menu whose catalogue is replaced by `entradas` stages.
class VentanaFases : public ::testing::Test {
protected:
  void Preparar(std::vector<std::unique_ptr<TVRXInfoMapa>> entradas, int numeroFase = 1, int indiceFase = -1) {
    ASSERT_TRUE(j.Arrancar());
    j.HastaElMenu();
    P().Catalogo = std::move(entradas);
    P().NumeroFase = numeroFase;
    P().IndiceFase = indiceFase;
    v = std::make_unique<TF_ElegirMapa>(P());
  }
  TF_Principal& P() { return *j.Principal; }
  // Presses "cargar mapa" on `indice`; the text of the message it shows, if any.
  std::string CargarMapa(int indice) {
    std::string aviso;
    j.App->AlAbrirModal = [&](TForma& f) {
      if (auto* m = dynamic_cast<TF_Mensaje*>(&f)) aviso = m->l_Texto->Caption();
      PulsarTecla(vk::Return);
    };
    v->ModalResult = mr::None;
    v->IndiceSeleccion = indice;
    v->MostrarPagina();
    v->sb_CambiarMapaClick();
    j.App->AlAbrirModal = nullptr;
    return aviso;
  }
  JuegoPrueba j;
  std::unique_ptr<TF_ElegirMapa> v;
};

}  // namespace

TEST(ElegirMapaIndices, TecladoMandoYPaginas) {
  const CasoIndice casos[] = {
      {"derecha en una fila", TMovimiento::Derecha, 20, 5, 6},
      {"derecha desde la ultima columna pasa a la pagina siguiente", TMovimiento::Derecha, 20, 3, 8},
      {"derecha desde la ultima columna de la ultima pagina vuelve a 0", TMovimiento::Derecha, 20, 19, 0},
      {"derecha con la ultima pagina incompleta vuelve a 0", TMovimiento::Derecha, 13, 11, 0},
      {"derecha al final de una pagina llena vuelve a 0", TMovimiento::Derecha, 8, 7, 0},
      {"derecha desde la ultima entrada a mitad de fila", TMovimiento::Derecha, 6, 5, 0},
      {"izquierda en una fila", TMovimiento::Izquierda, 20, 6, 5},
      {"izquierda desde 0 va a la ultima", TMovimiento::Izquierda, 10, 0, 9},
      {"izquierda desde la primera columna", TMovimiento::Izquierda, 20, 8, 3},
      {"izquierda desde la segunda fila", TMovimiento::Izquierda, 20, 4, 19},
      {"arriba desde la primera fila baja a la segunda", TMovimiento::Arriba, 20, 2, 6},
      {"abajo desde la segunda fila sube a la primera", TMovimiento::Abajo, 20, 14, 10},
      {"abajo sin segunda fila da la vuelta", TMovimiento::Abajo, 3, 1, 2},
      {"siguiente en mitad del catalogo", TMovimiento::PaginaSiguiente, 16, 1, 9},
      {"siguiente desde la ultima pagina vuelve a 0", TMovimiento::PaginaSiguiente, 16, 9, 0},
      {"siguiente sin pagina completa detras va a la ultima", TMovimiento::PaginaSiguiente, 20, 13, 19},
      {"siguiente desde la ultima entrada vuelve a 0", TMovimiento::PaginaSiguiente, 20, 19, 0},
      {"anterior en mitad del catalogo", TMovimiento::PaginaAnterior, 20, 12, 4},
      {"anterior desde la primera pagina va a la ultima", TMovimiento::PaginaAnterior, 20, 3, 19},
      {"catalogo vacio", TMovimiento::Izquierda, 0, 0, -1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    EXPECT_EQ(Mover(c.Movimiento, c.Indice, c.Entradas), c.Esperado);
  }
  // The refresh brings an index back by one turn of the catalogue.
  EXPECT_EQ(NormalizarIndice(20, 20), 0);
  EXPECT_EQ(NormalizarIndice(-1, 20), 19);
  EXPECT_EQ(NormalizarIndice(7, 20), 7);
}

TEST_F(VentanaFases, MarcasDeCadaHueco) {
  std::vector<std::unique_ptr<TVRXInfoMapa>> e;
  e.push_back(Entrada("Cero", 0));
  e.push_back(Entrada("Tres", 3));
  e.push_back(Entrada("Cinco", 5));
  e.push_back(Entrada("Siete", 7));
  e.push_back(Entrada("Pasada", 7, true));
  e.push_back(Entrada("Jugando", 5));
  Preparar(std::move(e), 5, 5);
  v->IndiceSeleccion = 5;  // the stage being played, selected
  v->MostrarPagina();
  struct Esperado {
    const char* Nombre;
    bool Mascara, Pasada;
  };
  const Esperado huecos[] = {{"Cero", false, false}, {"Tres", true, false},   {"Cinco", false, false},
                             {"Siete", true, false}, {"Pasada", false, true}, {"Jugando", false, false}};
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(huecos[k - 1].Nombre);
    const size_t h = static_cast<size_t>(k);
    EXPECT_TRUE(v->i_Mapa[h]->Visible);
    EXPECT_EQ(v->i_Mascara[h]->Visible, huecos[k - 1].Mascara);
    EXPECT_EQ(v->i_Pass[h]->Visible, huecos[k - 1].Pasada);
    EXPECT_EQ(v->l_Mapa[h]->Caption(), huecos[k - 1].Nombre);
    EXPECT_EQ(v->TextosMarquesina[h], huecos[k - 1].Nombre);
  }
  // Played and selected: a yellow frame, a yellow bold italic name.
  EXPECT_EQ(v->sh_Mapa[6]->PenColor, 0x00FFFFu);
  EXPECT_EQ(v->l_Mapa[6]->Font.Color, 0x00FFFFu);
  EXPECT_TRUE(v->l_Mapa[6]->Font.Negrita);
  EXPECT_TRUE(v->l_Mapa[6]->Font.Cursiva);
  // The others: grey frames, white plain names.
  EXPECT_EQ(v->sh_Mapa[1]->PenColor, 0x808080u);
  EXPECT_EQ(v->l_Mapa[1]->Font.Color, 0xFFFFFFu);
  EXPECT_FALSE(v->l_Mapa[1]->Font.Negrita);
  // Slots past the catalogue are empty and grey.
  for (size_t h = 7; h <= 8; ++h) {
    EXPECT_FALSE(v->i_Mapa[h]->Visible);
    EXPECT_FALSE(v->i_Mascara[h]->Visible);
    EXPECT_FALSE(v->i_Pass[h]->Visible);
    EXPECT_EQ(v->l_Mapa[h]->Caption(), "");
    EXPECT_EQ(v->sh_Mapa[h]->PenColor, 0x808080u);
  }
  // The details of the selected stage.
  EXPECT_EQ(v->l_Nombre->Caption(), "Jugando");
  EXPECT_EQ(v->l_Autor->Caption(), "Ana");
  EXPECT_EQ(v->l_Nivel->Caption(), "5");
  EXPECT_EQ(v->l_Version->Caption(), "3");
  EXPECT_EQ(v->l_Fecha->Caption(), "07/03/2026");
  EXPECT_EQ(v->TextosMarquesina[0], "Nada");

  // Playing one stage and selecting another: red for the one, yellow for the other.
  v->IndiceSeleccion = 0;
  v->MostrarPagina();
  EXPECT_EQ(v->sh_Mapa[6]->PenColor, 0x0000FFu);
  EXPECT_EQ(v->l_Mapa[6]->Font.Color, 0x0000FFu);
  EXPECT_TRUE(v->l_Mapa[6]->Font.Cursiva);
  EXPECT_EQ(v->sh_Mapa[1]->PenColor, 0x00FFFFu);
  EXPECT_TRUE(v->l_Mapa[1]->Font.Negrita);
  EXPECT_FALSE(v->l_Mapa[1]->Font.Cursiva);
}

TEST_F(VentanaFases, CargarMapaSoloLoQuePermiteElNivel) {
  std::vector<std::unique_ptr<TVRXInfoMapa>> e;
  e.push_back(Entrada("Cero", 0));
  e.push_back(Entrada("Tres", 3));
  e.push_back(Entrada("Cinco", 5));
  e.push_back(Entrada("Siete", 7));
  e.push_back(Entrada("Pasada", 5, true));
  e.push_back(Entrada("CeroPasada", 0, true));
  Preparar(std::move(e), 5);
  struct Caso {
    const char* Nombre;
    int Indice;
    const char* Aviso;  // nullptr: the window closes to load it
  };
  const Caso casos[] = {
      {"nivel 0 siempre", 0, nullptr},       {"nivel inferior", 1, "m178"},        {"su nivel", 2, nullptr},
      {"nivel superior", 3, "m30"},          {"ya superada", 4, "m29"},            {"nivel 0 superada", 5, "m29"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    const std::string aviso = CargarMapa(c.Indice);
    if (c.Aviso) {
      EXPECT_EQ(aviso, P().Msg(c.Aviso));
      EXPECT_EQ(v->ModalResult, mr::None);
    } else {
      EXPECT_EQ(aviso, "");
      EXPECT_EQ(v->ModalResult, rElegir::CargarMapa);
      EXPECT_EQ(v->IndiceSeleccionado(), c.Indice);
    }
  }
}

TEST_F(VentanaFases, PulsacionesYDobleClic) {
  std::vector<std::unique_ptr<TVRXInfoMapa>> e;
  for (int i = 0; i < 11; ++i) e.push_back(Entrada("Fase" + std::to_string(i), i == 9 ? 9 : 1));
  Preparar(std::move(e), 1);
  v->IndiceSeleccion = 0;
  v->MostrarPagina();
  v->sb_SiguienteClick();
  EXPECT_EQ(v->IndiceSeleccion, 8);
  EXPECT_EQ(v->PrimeroPagina, 8);
  EXPECT_EQ(v->l_Mapa[3]->Caption(), "Fase10");
  EXPECT_FALSE(v->i_Mapa[4]->Visible);

  // One click on a slot's name selects it; a double click on a preview also
  // loads it; on a preview covered by the mask it only selects.
  auto pulsar = [&](TControl* c) {
    const int x = v->Left + c->Left + 5, y = v->Top + c->Top + 5;
    v->RatonAbajo(SDL_BUTTON_LEFT, x, y);
    v->RatonArriba(SDL_BUTTON_LEFT, x, y);
  };
  pulsar(v->l_Mapa[3]);
  EXPECT_EQ(v->IndiceSeleccion, 10);
  EXPECT_EQ(v->ModalResult, mr::None);
  ASSERT_TRUE(v->i_Mascara[2]->Visible);  // Fase9, level 9
  int mensajes = 0;
  j.App->AlAbrirModal = [&](TForma&) {
    ++mensajes;
    PulsarTecla(vk::Return);
  };
  pulsar(v->i_Mascara[2]);
  pulsar(v->i_Mascara[2]);
  EXPECT_EQ(v->IndiceSeleccion, 9);
  EXPECT_EQ(v->ModalResult, mr::None);
  EXPECT_EQ(mensajes, 0);  // "cargar mapa" was not pressed (it would refuse it)
  pulsar(v->i_Mapa[1]);
  j.Reloj.Avanzar(600);  // too slow for a double click
  pulsar(v->i_Mapa[1]);
  EXPECT_EQ(v->ModalResult, mr::None);
  pulsar(v->i_Mapa[1]);
  EXPECT_EQ(v->IndiceSeleccion, 8);
  EXPECT_EQ(v->ModalResult, rElegir::CargarMapa);

  // The keys: Esc goes on, Enter leaves, Space loads.
  const std::pair<int, int> teclas[] = {{vk::Escape, rElegir::Continuar}, {vk::Return, rElegir::Salir},
                                        {vk::Space, rElegir::CargarMapa}};
  for (const auto& [tecla, resultado] : teclas) {
    v->ModalResult = mr::None;
    v->TeclaAbajo(tecla, 0);
    EXPECT_EQ(v->ModalResult, resultado) << tecla;
    // Its character does not press a second time.
    v->ModalResult = mr::None;
    v->TeclaPulsada(tecla == vk::Space ? ' ' : static_cast<char>(tecla));
    EXPECT_EQ(v->ModalResult, mr::None) << tecla;
  }
  j.App->AlAbrirModal = nullptr;
}

// The hide button goes on with the game and hides it: iconified and quiet
// until the window is restored.
TEST_F(VentanaFases, ElBotonDeOcultar) {
  std::vector<std::unique_ptr<TVRXInfoMapa>> e;
  e.push_back(Entrada("Cero", 0));
  Preparar(std::move(e));
  TVRXSonido& sonido = *P().Sonido;
  ASSERT_TRUE(sonido.SonidosOn());
  const bool musica = sonido.MusicaOn();
  v->sb_Minimizar->Click();
  EXPECT_EQ(v->ModalResult, rElegir::Continuar);
  EXPECT_TRUE(P().Minimizado);
  EXPECT_FALSE(sonido.SonidosOn());
  EXPECT_FALSE(sonido.MusicaOn());
  P().Restaurar();
  EXPECT_FALSE(P().Minimizado);
  EXPECT_TRUE(sonido.SonidosOn());
  EXPECT_EQ(sonido.MusicaOn(), musica);
  EXPECT_TRUE(sonido.SonidosElegidos());  // the player's choice never changed
}

TEST_F(VentanaFases, LosTextosLargosSeDesplazan) {
  std::vector<std::unique_ptr<TVRXInfoMapa>> e;
  e.push_back(Entrada("Corta", 1));
  e.push_back(Entrada("Una fase con un nombre largo de verdad", 1));
  Preparar(std::move(e), 1);
  v->IndiceSeleccion = 0;
  v->MostrarPagina();
  TEtiquetaMarquesina* corta = v->l_Mapa[1];
  TEtiquetaMarquesina* larga = v->l_Mapa[2];
  ASSERT_FALSE(corta->Desplaza());
  ASSERT_TRUE(larga->Desplaza());
  v->AvanzarMarquesina(160);  // 62.5 pixels a second: 10 pixels in 160 ms
  EXPECT_EQ(corta->Posicion, 0);
  EXPECT_DOUBLE_EQ(larga->Posicion, -10);
  // Once the whole text has gone by the left edge, it comes in from the right.
  larga->Posicion = -larga->AnchoTexto() + 5;
  v->AvanzarMarquesina(160);
  EXPECT_EQ(larga->Posicion, larga->Width);
  // Showing the page again keeps the place; a new text starts at the left edge.
  larga->Posicion = -30;
  v->MostrarPagina();
  EXPECT_EQ(larga->Posicion, -30);
  P().Catalogo[1]->Nombre = "Otro nombre largo para la segunda fase";
  v->MostrarPagina();
  EXPECT_EQ(larga->Posicion, 0);
  EXPECT_EQ(v->AnchoMarquesina, v->l_Mapa[0]->Width);
}

// The whole choice: ElegirFase shows the window, the game keeps ticking, the
// controller moves the selection and loads the stage.
TEST(ElegirFase, ElMandoEligeYLaFaseSeCarga) {
  JuegoPrueba j;
  fases::CrearEnemigosJuego(j.Carpeta.Ruta());
  fases::CrearFase(j.Carpeta / "Mapas/Beta", "Beta", 0);
  fases::CrearFase(j.Carpeta / "Mapas/Alfa", "Alfa", 1);
  fases::FijarCrc(j.Carpeta / "Mapas/Beta");
  fases::FijarCrc(j.Carpeta / "Mapas/Alfa");
  ASSERT_TRUE(j.Arrancar());
  j.HastaElMenu();
  TF_Principal& p = *j.Principal;
  ASSERT_EQ(p.Catalogo.size(), 2u);
  ASSERT_EQ(p.Catalogo[0]->Carpeta, "BETA");  // level 0 first
  p.Pantalla = pnJuego;

  TEstados entrada;
  p.DXInput.Fuente = [&] { return entrada; };
  int inicial = -1, trasIzquierda = -1;
  bool visible = false;
  j.App->AlAbrirModal = [&](TForma& f) {
    auto* v = dynamic_cast<TF_ElegirMapa*>(&f);
    if (!v) {
      PulsarTecla(vk::Return);
      return;
    }
    visible = p.SeleccionVisible && p.VentanaElegirMapa == v;
    inicial = v->IndiceSeleccion;  // the first stage of this level
    entrada[isLeft] = true;
    j.Avanzar(15);
    trasIzquierda = v->IndiceSeleccion;
    entrada.reset();
    j.Avanzar(15);
    entrada[isButton1] = true;
    j.Avanzar(15);
  };
  const size_t efectos = j.Mezcla.efectos.size();
  EXPECT_EQ(p.ElegirFase(), rElegir::CargarMapa);
  p.DXInput.Fuente = nullptr;
  EXPECT_TRUE(visible);
  EXPECT_EQ(inicial, 1);
  EXPECT_EQ(trasIzquierda, 0);
  EXPECT_EQ(p.FaseActual, "BETA");
  EXPECT_EQ(p.IndiceFase, 0);
  ASSERT_NE(p.Mapa, nullptr);
  EXPECT_EQ(p.VentanaElegirMapa, nullptr);
  EXPECT_FALSE(p.SeleccionVisible);
  bool movido = false;
  for (size_t i = efectos; i < j.Mezcla.efectos.size(); ++i)
    movido = movido || j.Mezcla.efectos[i].ruta.find("MenuMover") != std::string::npos;
  EXPECT_TRUE(movido);
  // No player yet: the game says how to join.
  ASSERT_FALSE(p.LineasChat.empty());
  EXPECT_EQ(p.LineasChat.back().second, p.Msg("m97"));
}

namespace {

// What a person does, as the window system delivers it.
void Clic(const TForma& f, const TControl* c) {
  SDL_Event e{};
  e.button.button = SDL_BUTTON_LEFT;
  e.button.clicks = 1;
  e.button.x = f.Left + c->Left + c->Width / 2;
  e.button.y = f.Top + c->Top + c->Height / 2;
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.state = SDL_PRESSED;
  SDL_PushEvent(&e);
  e.type = SDL_MOUSEBUTTONUP;
  e.button.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}

// A key that types `texto` (down, the text, up).
void Teclear(int codigoVk, const char* texto) {
  SDL_Event e = EventoTecla(codigoVk, true);
  SDL_PushEvent(&e);
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  std::strncpy(t.text.text, texto, sizeof t.text.text - 1);
  SDL_PushEvent(&t);
  e = EventoTecla(codigoVk, false);
  SDL_PushEvent(&e);
}

}  // namespace

// A first start from a fresh folder, with the mouse and the keyboard only: the
// options window makes a profile, the menu starts a game, the stage selection
// window loads the stage clicked, and the new profile joins with F1.
TEST(ElegirFase, UnaPrimeraPartidaConRatonYTeclado) {
  JuegoPrueba j;
  j.ConPerfil = false;
  fases::CrearEnemigosJuego(j.Carpeta.Ruta());
  fases::CrearFase(j.Carpeta / "Mapas/Beta", "Beta", 0);
  fases::CrearFase(j.Carpeta / "Mapas/Alfa", "Alfa", 1);
  fases::FijarCrc(j.Carpeta / "Mapas/Beta");
  fases::FijarCrc(j.Carpeta / "Mapas/Alfa");
  ASSERT_TRUE(j.Arrancar());
  TF_Principal& p = *j.Principal;
  std::vector<std::string> abiertas;
  j.App->AlAbrirModal = [&](TForma& f) {
    abiertas.push_back(f.Name);
    if (auto* o = dynamic_cast<TF_Opciones*>(&f)) {
      Clic(*o, o->e_Nombre);
      for (char c : std::string("ana")) Teclear(c - 'a' + 'A', std::string(1, c).c_str());
      PulsarTecla(vk::Return);  // leaves the name box: the profile is made
      Clic(*o, o->bcb_Invertir);
      Clic(*o, o->e_Arriba);
      Teclear('W', "w");  // up is W now, and the focus moves on to "down"
      Teclear('S', "s");
      Clic(*o, o->sb_Guardar);
    } else if (auto* v = dynamic_cast<TF_ElegirMapa*>(&f)) {
      Clic(*v, v->i_Mapa[1]);  // Beta, level 0; the window offers Alfa
      PulsarTecla(vk::Space);  // "cargar mapa"
    } else {
      PulsarTecla(vk::Return);
    }
  };
  j.Avanzar(1000);  // the first tick opens the options window
  ASSERT_EQ(p.Perfiles, std::vector<std::string>{"ANA"});
  const TPerfil ana = LeerPerfil(j.Carpeta / "Jugadores/ANA.ini");
  EXPECT_EQ(ana.Nombre, "ana");
  EXPECT_TRUE(ana.InvertirDireccion);
  EXPECT_EQ(ana.TeclaArriba, 'W');
  EXPECT_EQ(ana.TeclaAbajo, 'S');
  j.HastaElMenu();
  ASSERT_EQ(p.Pantalla, pnMenu);

  // The menu's first entry, a game alone (the first press may only skip the
  // title's intro).
  for (int i = 0; i < 4 && p.FaseActual.empty(); ++i) {
    PulsarTecla(vk::Return);
    for (int k = 0; k < 3 && p.FaseActual.empty(); ++k) j.Avanzar(15);
  }
  EXPECT_EQ(abiertas, (std::vector<std::string>{"F_Opciones", "F_ElegirMapa"}));
  EXPECT_EQ(p.Pantalla, pnJuego);
  EXPECT_EQ(p.FaseActual, "BETA");
  ASSERT_NE(p.Mapa, nullptr);

  PulsarTecla(vk::F1);
  for (int i = 0; i < 40 && p.ListaJugadores.empty(); ++i) j.Avanzar(100);
  ASSERT_EQ(p.ListaJugadores.size(), 1u);
  EXPECT_EQ(p.JugadorEnfocado, p.ListaJugadores[0]);
  j.App->AlAbrirModal = nullptr;
}

TEST(ElegirFase, ImagenesDeLasVentanas) {
  std::vector<TEntradaDxg> entradas;
  ASSERT_TRUE(dxg::Leer(LeerFichero(std::string(CARPETA_JUEGO) + "/Graficos/graficos.dxg"), entradas));
  struct Esperada {
    const char* Nombre;
    int Ancho, Alto;
  };
  const Esperada esperadas[] = {
      {"VentanaMarcada", 16, 16},   {"VentanaDesmarcada", 16, 16},      {"VentanaAnterior", 30, 90},
      {"VentanaAnteriorPulsada", 30, 90}, {"VentanaSiguiente", 30, 90}, {"VentanaSiguientePulsada", 30, 90},
      {"VentanaMinimizar", 16, 16}, {"VentanaMinimizarPulsada", 16, 16}, {"VentanaMascara", 120, 96},
      {"VentanaPasada", 120, 96},
  };
  for (const auto& e : esperadas) {
    SCOPED_TRACE(e.Nombre);
    const TEntradaDxg* entrada = nullptr;
    for (const auto& x : entradas)
      if (x.Nombre == e.Nombre) entrada = &x;
    ASSERT_NE(entrada, nullptr);
    std::string error;
    SDL_Surface* s = TDXImageList::CargarSuperficieMemoria(entrada->Png, 0x00FF00FF, &error);
    ASSERT_NE(s, nullptr) << error;
    EXPECT_EQ(s->w, e.Ancho);
    EXPECT_EQ(s->h, e.Alto);
    EXPECT_TRUE(entrada->Transparente);
    // The key where the game looks for it, and some art.
    auto pixel = [&](int x, int y) {
      return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x] & 0xFFFFFF;
    };
    EXPECT_EQ(pixel(0, e.Alto - 1), 0xFF00FFu);
    int opacos = 0;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) opacos += pixel(x, y) != 0xFF00FFu;
    EXPECT_GT(opacos, 0);
    SDL_FreeSurface(s);
  }
}

// In a window scaled to the screen, a double click on a stage's picture, where
// it is seen, loads that stage.
TEST(ElegirFase, DobleClicDondeSeVeLaFaseEnUnaPantallaEscalada) {
  JuegoPrueba j("", TModoSuperficie::Ventana, true);
  fases::CrearEnemigosJuego(j.Carpeta.Ruta());
  fases::CrearFase(j.Carpeta / "Mapas/Beta", "Beta", 0);
  fases::CrearFase(j.Carpeta / "Mapas/Alfa", "Alfa", 1);
  fases::FijarCrc(j.Carpeta / "Mapas/Beta");
  fases::FijarCrc(j.Carpeta / "Mapas/Alfa");
  ASSERT_TRUE(j.Arrancar());
  j.HastaElMenu();
  TF_Principal& p = *j.Principal;
  ASSERT_EQ(p.Pantalla, pnMenu);
  ASSERT_TRUE(p.DXDraw.PantallaCompleta());
  const SDL_Rect d = p.DXDraw.RectDestino();
  ASSERT_EQ(p.DXDraw.Width(), 720);
  ASSERT_GT(d.w, 720);  // the picture is enlarged on the screen
  int abiertas = 0;
  j.App->AlAbrirModal = [&](TForma& f) {
    ++abiertas;
    auto* v = dynamic_cast<TF_ElegirMapa*>(&f);
    if (!v) {
      PulsarTecla(vk::Return);
      return;
    }
    const TControl* c = v->i_Mapa[1];  // Beta
    const int gx = v->Left + c->Left + c->Width / 2, gy = v->Top + c->Top + c->Height / 2;
    SDL_Event e{};
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = d.x + static_cast<int>((gx + 0.5) * d.w / 720);
    e.button.y = d.y + static_cast<int>((gy + 0.5) * d.h / 480);
    for (int clics : {1, 2}) {
      e.button.clicks = static_cast<Uint8>(clics);
      e.type = SDL_MOUSEBUTTONDOWN;
      e.button.state = SDL_PRESSED;
      SDL_PushEvent(&e);
      e.type = SDL_MOUSEBUTTONUP;
      e.button.state = SDL_RELEASED;
      SDL_PushEvent(&e);
    }
  };
  // Should the clicks miss, the window is closed after a while instead.
  TDXTimer reserva(*j.App);
  reserva.Interval = 15;
  int pasadas = 0;
  reserva.OnTimer = [&](uint32_t) {
    if (++pasadas == 200) PulsarTecla(vk::Escape);
  };
  reserva.SetEnabled(true);
  p.Pantalla = pnJuego;
  p.ElegirFase();
  j.App->AlAbrirModal = nullptr;
  EXPECT_LT(pasadas, 200);
  EXPECT_EQ(abiertas, 1);
  EXPECT_EQ(p.FaseActual, "BETA");
  EXPECT_NE(p.Mapa, nullptr);
}
