// Windows over the game and their controls, driven by SDL events pushed into
// the application's queue, as a player's keys and mouse would.
#include "platform/Controles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/Aplicacion.h"

namespace {

// A window with a background control that counts the presses it gets.
class Ventana : public TForma {
public:
  // Pulsaciones counts mouse-downs on the background shape, which is how the tests tell which
  // window a click reached.
  Ventana(TAplicacion& app, const std::string& nombre, SDL_Rect r) : TForma(app, nombre) {
    Left = r.x;
    Top = r.y;
    ClientWidth = r.w;
    ClientHeight = r.h;
    Fondo = Crear<TShape>("fondo");
    Fondo->Width = r.w;
    Fondo->Height = r.h;
    Fondo->OnMouseDown = [this](TControl&, int, int, int) { ++Pulsaciones; };
  }
  TShape* Fondo;
  int Pulsaciones = 0;
};

class Controles : public ::testing::Test {
protected:
  // Empties SDL's queue so events left by an earlier test are not processed in this one.
  void SetUp() override {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    App.FijarPrincipal(&Principal);
    Principal.Show();
  }

  // e is zero-initialised and the copy stops one byte short, so the text always keeps its
  // terminator.
  void Texto(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
  }
  // Pushes a press and then a release of the same key. The scancode is derived from the key it
  // maps to.
  void Tecla(int codigo, Uint16 modificadores = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = TeclaDeVk(codigo);
    e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
    e.key.keysym.mod = modificadores;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
  }
  // Motion events fill the motion fields, and button events fill the button fields.
  void Raton(Uint32 tipo, int x, int y, Uint8 boton = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = tipo;
    if (tipo == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = boton;
      e.button.state = tipo == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  }
  void Clic(int x, int y, Uint8 boton = SDL_BUTTON_LEFT) {
    Raton(SDL_MOUSEBUTTONDOWN, x, y, boton);
    Raton(SDL_MOUSEBUTTONUP, x, y, boton);
  }
  // Pushed events take effect only when this is called, so tests queue a whole sequence and then
  // check the outcome.
  void Procesar() { App.ProcesarMensajes(); }

  // Declaration order matters here: App is built from Reloj, and Principal from App.
  TRelojManual Reloj;
  TAplicacion App{Reloj};
  Ventana Principal{App, "principal", {0, 0, 640, 480}};
};

TEST_F(Controles, EditEscribeYBorra) {
  auto* e = Principal.Crear<TEdit>("e");
  e->Left = 10;
  e->Top = 10;
  e->Width = 100;
  e->Height = 20;
  int cambios = 0;
  e->OnChange = [&](TEdit&) { ++cambios; };
  Principal.FijarFoco(e);

  Texto("ab");
  Texto("\xC3\xB1");  // ñ in UTF-8
  Procesar();
  EXPECT_EQ(e->Text, "ab\xF1");
  // OnChange fires once per typed character, so three characters give three changes.
  EXPECT_EQ(cambios, 3);

  Tecla(vk::Back);
  Procesar();
  EXPECT_EQ(e->Text, "ab");
  Tecla(vk::Left);
  Texto("X");
  Procesar();
  EXPECT_EQ(e->Text, "aXb");
  // Traced: after "aXb" with the cursor at 2, Delete removes 'b'. The 1 typed at Home is rubbed
  // out again, and End leaves the cursor at 2 for the last character.
  Tecla(vk::Delete);
  Tecla(vk::Home);
  Texto("1");
  Tecla(vk::Back);  // typed and rubbed out again
  Tecla(vk::End);
  Texto("\xE2\x82\xAC");  // the euro sign is byte 0x80
  Procesar();
  EXPECT_EQ(e->Text, "aX\x80");
  EXPECT_EQ(e->SelStart, 3);

  e->MaxLength = 4;
  // With MaxLength 4 only the 'y' fits, and the 'z' is dropped.
  Texto("yz");
  Procesar();
  EXPECT_EQ(e->Text, "aX\x80y");

  e->MaxLength = 0;
  e->ReadOnly = true;
  const int antes = cambios;
  Texto("q");
  Tecla(vk::Back);
  // While ReadOnly, neither typing nor Back changes the text or fires OnChange.
  Procesar();
  EXPECT_EQ(e->Text, "aX\x80y");
  EXPECT_EQ(cambios, antes);

  // Keys only reach the focused control.
  e->ReadOnly = false;
  // With no focused control, typed text goes to no edit.
  Principal.FijarFoco(nullptr);
  Texto("w");
  Procesar();
  EXPECT_EQ(e->Text, "aX\x80y");
}

TEST_F(Controles, OnKeyPressFiltraCaracteres) {
  auto* e = Principal.Crear<TEdit>("e");
  // The character arrives by reference: setting it to 0 drops it, and any other value replaces it.
  e->OnKeyPress = [](TEdit&, char& c) {
    if (c == 'q') c = 0;
    if (c == 'a') c = 'A';
  };
  Principal.FijarFoco(e);
  Texto("aqbq");
  Procesar();
  EXPECT_EQ(e->Text, "Ab");
}

TEST_F(Controles, SeleccionConTeclasEnListas) {
  auto* cb = Principal.Crear<TComboBox>("cb");
  cb->Items = {"uno", "dos", "tres"};
  auto* lb = Principal.Crear<TListBox>("lb");
  lb->Items = {"a", "b", "c", "d"};
  int cambiosCb = 0, cambiosLb = 0;
  cb->OnChange = [&](TComboBox&) { ++cambiosCb; };
  lb->OnChange = [&](TListBox&) { ++cambiosLb; };

  struct Paso {
    int tecla;
    int indice;
  };
  // With no selection, the first Down selects 0. Down at the end and Up at the start stay put, and
  // Right and Left act like Down and Up. Seven of the nine steps change the index.
  const Paso pasosCb[] = {{vk::Down, 0},  {vk::Down, 1}, {vk::Down, 2}, {vk::Down, 2},
                          {vk::Up, 1},    {vk::Right, 2}, {vk::Left, 1}, {vk::Up, 0}, {vk::Up, 0}};
  Principal.FijarFoco(cb);
  for (const auto& p : pasosCb) {
    Tecla(p.tecla);
    Procesar();
    EXPECT_EQ(cb->ItemIndex, p.indice) << p.tecla;
  }
  EXPECT_EQ(cambiosCb, 7);
  EXPECT_EQ(cb->Text(), "uno");

  // In the list box Right leaves the index alone, so five of the seven steps change it.
  const Paso pasosLb[] = {{vk::Down, 0}, {vk::Down, 1}, {vk::Right, 1}, {vk::Down, 2},
                          {vk::Down, 3}, {vk::Down, 3}, {vk::Up, 2}};
  Principal.FijarFoco(lb);
  for (const auto& p : pasosLb) {
    Tecla(p.tecla);
    Procesar();
    EXPECT_EQ(lb->ItemIndex, p.indice) << p.tecla;
  }
  EXPECT_EQ(cambiosLb, 5);
  EXPECT_EQ(cb->ItemIndex, 0);  // untouched while not focused
}

TEST_F(Controles, SeleccionConElRaton) {
  auto* cb = Principal.Crear<TComboBox>("cb");
  cb->Left = 10;
  cb->Top = 10;
  cb->Width = 100;
  cb->Height = 20;  // rows of the open list: 16 high, from y = 31
  cb->Items = {"uno", "dos", "tres"};
  auto* debajo = Principal.Crear<TSpeedButton>("debajo");
  debajo->Left = 10;
  debajo->Top = 40;
  debajo->Width = 100;
  debajo->Height = 60;
  int clics = 0;
  debajo->OnClick = [&](TControl&) { ++clics; };

  Clic(20, 20);
  Procesar();
  EXPECT_TRUE(cb->Desplegado());
  // y = 31 + 32 + 5 = 68 falls in the third row and also over the button below. The open list
  // takes the click, and the button gets none.
  Clic(20, 31 + 2 * 16 + 5);  // the third row, over the button
  Procesar();
  EXPECT_EQ(cb->ItemIndex, 2);
  EXPECT_FALSE(cb->Desplegado());
  EXPECT_EQ(clics, 0);
  EXPECT_EQ(Principal.Foco(), cb);

  auto* lb = Principal.Crear<TListBox>("lb");
  lb->Left = 200;
  lb->Top = 100;
  lb->Width = 80;
  lb->Height = 200;
  lb->Items = {"a", "b", "c"};
  const int fila = lb->AltoFila();
  ASSERT_GT(fila, 2);
  // Aims at the middle of the third row, one pixel below the top edge. fila is asserted above 2 so
  // that fila / 2 stays inside the row.
  Clic(210, 100 + 1 + 2 * fila + fila / 2);
  Procesar();
  EXPECT_EQ(lb->ItemIndex, 2);
  // A click below the last item keeps the selection, but still moves the focus to the list.
  Clic(210, 100 + 1 + 5 * fila);  // below the last item
  Procesar();
  EXPECT_EQ(lb->ItemIndex, 2);
  EXPECT_EQ(Principal.Foco(), lb);
}

TEST_F(Controles, SpeedButtonPulsarYSoltarEncima) {
  auto* b = Principal.Crear<TSpeedButton>("b");
  b->Left = 100;
  b->Top = 100;
  b->Width = 50;
  b->Height = 20;
  int clics = 0, soltados = 0;
  b->OnClick = [&](TControl&) { ++clics; };
  b->OnMouseUp = [&](TControl&, int, int, int) { ++soltados; };

  struct Caso {
    const char* que;
    SDL_Point abajo, arriba;
    Uint8 boton;
    bool clic;
  };
  // A click needs the left button pressed and released inside the button. The last pixel inside is
  // (149, 119), since Left + Width is 150.
  const Caso casos[] = {
      {"press and release on it", {110, 110}, {140, 115}, SDL_BUTTON_LEFT, true},
      {"released elsewhere", {110, 110}, {300, 300}, SDL_BUTTON_LEFT, false},
      {"pressed elsewhere", {300, 300}, {110, 110}, SDL_BUTTON_LEFT, false},
      {"right button", {110, 110}, {110, 110}, SDL_BUTTON_RIGHT, false},
      {"last pixel", {149, 119}, {149, 119}, SDL_BUTTON_LEFT, true},
      {"just outside", {150, 110}, {150, 110}, SDL_BUTTON_LEFT, false},
  };
  for (const auto& c : casos) {
    clics = 0;
    Raton(SDL_MOUSEBUTTONDOWN, c.abajo.x, c.abajo.y, c.boton);
    Raton(SDL_MOUSEMOTION, 400, 400);  // wandering off and back does not matter
    Raton(SDL_MOUSEBUTTONUP, c.arriba.x, c.arriba.y, c.boton);
    Procesar();
    EXPECT_EQ(clics, c.clic ? 1 : 0) << c.que;
  }
  // Four presses began on the button, counting the right-button one, and each release fired
  // OnMouseUp wherever it landed.
  EXPECT_EQ(soltados, 4);  // every release of a press that began on it

  // A disabled button gives no click.
  b->Enabled = false;
  clics = 0;
  Clic(110, 110);
  Procesar();
  EXPECT_EQ(clics, 0);
}

TEST_F(Controles, BitCheckBoxCambiaConCadaClic) {
  auto* c = Principal.Crear<TBitCheckBox>("c");
  c->Left = 10;
  c->Top = 10;
  c->Width = 80;
  c->Height = 16;
  int cambios = 0;
  c->OnChange = [&](TBitCheckBox&) { ++cambios; };
  Clic(20, 15);
  Procesar();
  EXPECT_TRUE(c->Checked);
  Clic(20, 15);
  Procesar();
  EXPECT_FALSE(c->Checked);
  Raton(SDL_MOUSEBUTTONDOWN, 20, 15);
  // A press on the box released far away does not toggle it.
  Raton(SDL_MOUSEBUTTONUP, 200, 200);
  Procesar();
  EXPECT_FALSE(c->Checked);
  EXPECT_EQ(cambios, 2);
  // Setting the value it already has fires no OnChange.
  c->SetChecked(false);
  EXPECT_EQ(cambios, 2);
}

TEST_F(Controles, ElRatonVaALaVentanaDeEncima) {
  Ventana a(App, "a", {100, 100, 200, 200});
  Ventana b(App, "b", {150, 150, 200, 200});
  a.Show();
  // b is shown last, so it lies over a where they overlap. (340, 340) is inside b only, and (99,
  // 99) is outside both.
  b.Show();
  struct Caso {
    SDL_Point p;
    Ventana* destino;
  };
  auto comprobar = [&](std::initializer_list<Caso> casos, const char* cuando) {
    for (const auto& c : casos) {
      Principal.Pulsaciones = a.Pulsaciones = b.Pulsaciones = 0;
      Clic(c.p.x, c.p.y);
      Procesar();
      EXPECT_EQ(c.destino->Pulsaciones, 1) << cuando << " at " << c.p.x << "," << c.p.y << " for " << c.destino->Name;
      EXPECT_EQ(Principal.Pulsaciones + a.Pulsaciones + b.Pulsaciones, 1) << cuando;
    }
  };
  comprobar({{{160, 160}, &b}, {{110, 110}, &a}, {{340, 340}, &b}, {{500, 50}, &Principal}, {{99, 99}, &Principal}},
            "b in front");
  b.Hide();
  comprobar({{{160, 160}, &a}, {{340, 340}, &Principal}}, "b hidden");
  b.Show();
  // Showing a again brings it to the front.
  a.Show();  // shown again: in front
  comprobar({{{160, 160}, &a}, {{340, 340}, &b}}, "a in front");
}

// A modal window takes every click and key; the windows under it, the main
// one included, get none, even a press that began before it opened.
TEST_F(Controles, UnaVentanaModalSeQuedaConElRaton) {
  auto* editPrincipal = Principal.Crear<TEdit>("edit");
  Principal.FijarFoco(editPrincipal);
  auto* boton = Principal.Crear<TSpeedButton>("boton");
  boton->Left = 500;
  boton->Top = 400;
  boton->Width = 100;
  boton->Height = 40;
  int clicsBoton = 0;
  boton->OnClick = [&](TControl&) { ++clicsBoton; };

  Ventana a(App, "a", {100, 100, 200, 200});
  a.Show();
  Ventana m(App, "m", {400, 50, 100, 100});
  auto* editModal = m.Crear<TEdit>("edit");
  m.FijarFoco(editModal);
  auto* aceptar = m.Crear<TSpeedButton>("aceptar");
  aceptar->Left = 10;
  aceptar->Top = 10;
  aceptar->Width = 50;
  aceptar->Height = 20;
  aceptar->OnClick = [&](TControl&) { m.ModalResult = mr::Ok; };

  int resultado = -1;
  // The guard keeps a second press from reopening the window. AlAbrirModal queues the rest of the
  // input once ShowModal opens the window, so that input is handled inside the modal loop.
  // ShowModal returns after the last click sets ModalResult.
  boton->OnMouseDown = [&](TControl&, int, int, int) {
    if (m.Visible()) return;
    App.AlAbrirModal = [&](TForma& f) {
      EXPECT_EQ(&f, &m);
      // The release lands on the main button, but the modal window holds the mouse, so the button
      // gets no click.
      Raton(SDL_MOUSEBUTTONUP, 510, 410);  // the press that opened it ends on the button below
      Clic(110, 110);                      // a, under the modal window
      Clic(20, 20);                        // the main window
      Clic(450, 120);                      // the modal window itself
      Texto("hola");
      // (415, 65) is inside aceptar, which spans 410 to 460 and 60 to 80 in screen terms.
      Clic(415, 65);  // its button
    };
    resultado = m.ShowModal();
  };
  // Only the press is pushed here. Its release arrives through AlAbrirModal while the modal window
  // is open.
  Raton(SDL_MOUSEBUTTONDOWN, 510, 410);
  Procesar();

  EXPECT_EQ(resultado, mr::Ok);
  EXPECT_EQ(clicsBoton, 0);
  EXPECT_EQ(a.Pulsaciones, 0);
  EXPECT_EQ(Principal.Pulsaciones, 0);
  EXPECT_EQ(m.Pulsaciones, 1);
  EXPECT_EQ(editModal->Text, "hola");
  EXPECT_EQ(editPrincipal->Text, "");
  EXPECT_FALSE(m.Visible());
  EXPECT_EQ(App.ProfundidadModal(), 0);

  // Closed: everything answers again.
  App.AlAbrirModal = nullptr;
  Clic(110, 110);
  Clic(20, 20);
  Texto("x");
  Procesar();
  EXPECT_EQ(a.Pulsaciones, 1);
  EXPECT_EQ(Principal.Pulsaciones, 1);
  EXPECT_EQ(editPrincipal->Text, "x");
}

TEST_F(Controles, TabPasaElFoco) {
  auto* e1 = Principal.Crear<TEdit>("e1");
  Principal.Crear<TLabel>("etiqueta");
  auto* e2 = Principal.Crear<TEdit>("e2");
  Principal.Crear<TSpeedButton>("boton");
  auto* cb = Principal.Crear<TComboBox>("cb");
  auto* lb = Principal.Crear<TListBox>("lb");
  auto foco = [&] {
    Tecla(vk::Tab);
    Procesar();
    return Principal.Foco();
  };
  // Tab follows creation order and skips the label and the speed button. It also skips disabled or
  // hidden controls, as the later steps show.
  EXPECT_EQ(foco(), e1);  // no focus yet: the first that takes it
  EXPECT_EQ(foco(), e2);
  EXPECT_EQ(foco(), cb);
  EXPECT_EQ(foco(), lb);
  EXPECT_EQ(foco(), e1);  // round again
  e2->Enabled = false;
  EXPECT_EQ(foco(), cb);
  e2->Enabled = true;
  lb->Visible = false;
  EXPECT_EQ(foco(), e1);
  EXPECT_EQ(foco(), e2);
  Texto("z");
  Procesar();
  EXPECT_EQ(e2->Text, "z");
  EXPECT_EQ(e1->Text, "");
}

}  // namespace
