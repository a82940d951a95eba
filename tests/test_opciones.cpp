// The options window: profile names and files (create, switch, rename,
// delete), the password that is never written, key capture, the checks of the
// number boxes, saving and cancelling against the settings file, the language
// flags, the first start, and the flag pictures and Spanish language file of
// the content pack.
#include <cstring>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "actors/Perfil.h"
#include "platform/Imagenes.h"
#include "shell/Mensaje.h"
#include "shell/Opciones.h"
#include "shell/ServiciosOpciones.h"
#include "skin/VRXSkin.h"
#include "tests/Ayudas.h"

using namespace pruebas;

namespace {

std::string Espanol() { return std::string(CARPETA_JUEGO) + "/Lenguajes/Espa\xC3\xB1ol.lng"; }

// A game at its menu, with its profiles, and answers to every message.
class Opciones : public ::testing::Test {
protected:
  void Preparar(const std::vector<std::string>& perfiles = {"JUGADOR1"}) {
    for (const auto& n : perfiles) EscribirFichero(j.Carpeta / ("Jugadores/" + n + ".ini"), "[Perfil]\r\nNombre=" + n + "\r\n");
    CopiarDelPaquete(j.Carpeta.Ruta(), {"Lenguajes"});
    ASSERT_TRUE(j.Arrancar());
    j.HastaElMenu();
    Responder(vk::Return);
  }
  // Every message window is answered with this key; its text is kept.
  void Responder(int tecla) {
    j.App->AlAbrirModal = [this, tecla](TForma& f) {
      if (auto* m = dynamic_cast<TF_Mensaje*>(&f)) Mensajes.push_back(m->l_Texto->Caption());
      PulsarTecla(tecla);
    };
  }
  TF_Principal& P() { return *j.Principal; }
  TF_Opciones& Abrir() {
    o = std::make_unique<TF_Opciones>(P());
    return *o;
  }
  std::string Perfil(const std::string& n) { return j.Carpeta / ("Jugadores/" + n + ".ini"); }
  void Escribir(TEdit* e, const std::string& texto) {
    o->Enfocar(e);
    for (char c : texto) o->TeclaPulsada(c);
  }

  JuegoPrueba j;
  std::unique_ptr<TF_Opciones> o;
  std::vector<std::string> Mensajes;
};

}  // namespace

TEST(NombresDePerfil, LoQuePuedeSerUnNombreDeFichero) {
  const struct {
    const char* Nombre;
    bool Valido;
  } casos[] = {
      {"pepa", true},       {"JUGADOR1", true}, {"\xD1" "o\xF1" "o", true}, {"123456789", true},
      {"1234567890", false}, {"", false},       {"a b", false},             {".", false},
      {"..", false},        {"a/b", false},     {"a\\b", false},            {"a:b", false},
      {"a*b", false},       {"a?b", false},     {"a\"b", false},            {"a<b", false},
      {"a>b", false},       {"a|b", false},     {"a$b", false},             {"a\tb", false},
  };
  for (const auto& c : casos) EXPECT_EQ(NombrePerfilValido(c.Nombre), c.Valido) << c.Nombre;
}

TEST_F(Opciones, LosNombresSeTecleanSinCaracteresProhibidos) {
  Preparar();
  Abrir();
  o->sb_NuevoClick();
  Escribir(o->e_Nombre, "a b/c:d*e?f\"g<h>i|j$k");
  EXPECT_EQ(o->e_Nombre->Text, "abcdefghi");  // nine at most
  ASSERT_EQ(Mensajes.size(), 1u);
  EXPECT_EQ(Mensajes[0], P().Msg("m69"));
  for (TEdit* e : {o->e_Contrasenya, o->e_Nueva, o->e_Confirmar}) {
    Mensajes.clear();
    Escribir(e, "x y");
    EXPECT_EQ(e->Text, "xy");
    ASSERT_EQ(Mensajes.size(), 1u);
    EXPECT_EQ(Mensajes[0], P().Msg("m70"));
  }
  o->e_Pais->SetText("");
  Escribir(o->e_Pais, "FRA");  // two letters, in lower case
  EXPECT_EQ(o->e_Pais->Text, "fr");
}

TEST_F(Opciones, CrearCambiarRenombrarYBorrarPerfiles) {
  Preparar();
  Abrir();
  ASSERT_EQ(o->cb_Jugadores->Items, std::vector<std::string>{"JUGADOR1"});
  EXPECT_EQ(o->FNombrePerfil, "JUGADOR1");

  // New: empty boxes and the default keys, the controller's fire and jump swapped.
  o->sb_NuevoClick();
  EXPECT_TRUE(o->FNuevo);
  EXPECT_EQ(o->cb_Jugadores->ItemIndex, -1);
  EXPECT_EQ(o->FNombrePerfil, "");
  EXPECT_EQ(o->FTeclas, (std::array<int, 8>{38, 40, 37, 39, 77, 32, 1, 2}));
  EXPECT_EQ(o->e_Arriba->Text, "up");
  // A name in lower case: the file takes it in upper case at once, the profile keeps it as typed.
  Escribir(o->e_Nombre, "pepa");
  o->Enfocar(o->e_Contrasenya);
  ASSERT_TRUE(fs::exists(Perfil("PEPA")));
  EXPECT_EQ(o->cb_Jugadores->Text(), "PEPA");
  EXPECT_EQ(o->FNombrePerfil, "PEPA");
  EXPECT_TRUE(o->FNuevo);
  TPerfil pepa = LeerPerfil(Perfil("PEPA"));
  EXPECT_EQ(pepa.Nombre, "pepa");
  EXPECT_EQ(pepa.TeclaArmaJoy, 1);
  EXPECT_EQ(pepa.TeclaSaltoJoy, 2);

  // New again with the name of a profile that exists: told so, and shown.
  EscribirFichero(Perfil("JUGADOR1"), "[Perfil]\r\nNombre=Uno\r\nPais=fr\r\n[Teclas]\r\nTeclaArriba=87\r\n");
  o->sb_NuevoClick();
  Escribir(o->e_Nombre, "jugador1");
  o->SiguienteFoco();
  EXPECT_EQ(Mensajes.size(), 1u);
  EXPECT_FALSE(o->FNuevo);
  EXPECT_EQ(o->cb_Jugadores->Text(), "JUGADOR1");
  EXPECT_EQ(o->e_Nombre->Text, "Uno");
  EXPECT_EQ(o->e_Pais->Text, "fr");
  EXPECT_EQ(o->e_Arriba->Text, "W");
  EXPECT_EQ(o->FTeclas[TF_Opciones::kArmaJoy], 2);  // read without the key: 2 and 1
  EXPECT_EQ(o->FTeclas[TF_Opciones::kSaltoJoy], 1);

  // Switching stores what the previous profile shows before reading the next.
  o->bcb_Invertir->Checked = true;
  o->cb_Jugadores->SetItemIndex(1);  // PEPA
  EXPECT_TRUE(LeerPerfil(Perfil("JUGADOR1")).InvertirDireccion);
  EXPECT_EQ(o->FNombrePerfil, "PEPA");
  EXPECT_FALSE(o->bcb_Invertir->Checked);

  // Renaming moves the file; a name in use or not allowed is refused.
  const struct {
    const char* Nombre;
    bool Cambia;
  } renombres[] = {{"jugador1", false}, {"a/b", false}, {"..", false}, {"ana", true}};
  for (const auto& r : renombres) {
    SCOPED_TRACE(r.Nombre);
    Mensajes.clear();
    o->e_Nombre->SetText(r.Nombre);
    o->sb_RenombrarClick();
    EXPECT_EQ(fs::exists(Perfil("ANA")), r.Cambia);
    EXPECT_EQ(fs::exists(Perfil("PEPA")), !r.Cambia);
    EXPECT_EQ(Mensajes.size(), r.Cambia ? 0u : 1u);
  }
  EXPECT_EQ(o->cb_Jugadores->Items, (std::vector<std::string>{"JUGADOR1", "ANA"}));
  EXPECT_EQ(o->FNombrePerfil, "ANA");
  EXPECT_EQ(LeerPerfil(Perfil("ANA")).Nombre, "ana");

  // Deleting asks first: "no" keeps it, "si" removes it and shows the first one.
  Responder(vk::Escape);
  o->sb_BorrarClick();
  EXPECT_TRUE(fs::exists(Perfil("ANA")));
  Responder(vk::Return);
  o->sb_BorrarClick();
  EXPECT_FALSE(fs::exists(Perfil("ANA")));
  EXPECT_EQ(o->cb_Jugadores->Items, std::vector<std::string>{"JUGADOR1"});
  EXPECT_EQ(o->FNombrePerfil, "JUGADOR1");
  // The last one gone, the window is in new-profile mode.
  o->sb_BorrarClick();
  EXPECT_TRUE(o->cb_Jugadores->Items.empty());
  EXPECT_TRUE(o->FNuevo);
  EXPECT_FALSE(fs::exists(Perfil("JUGADOR1")));
  // Saving now asks for a name and starts a new profile again.
  Mensajes.clear();
  o->sb_GuardarClick();
  ASSERT_EQ(Mensajes.size(), 1u);
  EXPECT_EQ(Mensajes[0], P().Msg("m6"));
  EXPECT_EQ(o->ModalResult, mr::None);
}

TEST_F(Opciones, LaContrasenyaNuncaSeEscribe) {
  Preparar({"PEPA"});
  // A profile from an older build that kept the password in clear.
  EscribirFichero(Perfil("PEPA"), "[Perfil]\r\nNombre=pepa\r\nContrasenya=antigua\r\n");
  Abrir();
  EXPECT_EQ(o->e_Contrasenya->Text, "antigua");
  EXPECT_TRUE(o->bcb_Recordar->Checked);
  o->e_Contrasenya->SetText("secreto");
  ASSERT_TRUE(o->GuardarPerfil("PEPA"));
  const std::string bruto = LeerFichero(Perfil("PEPA"));
  EXPECT_EQ(bruto.find("secreto"), std::string::npos);
  EXPECT_EQ(bruto.find("antigua"), std::string::npos);
  EXPECT_NE(bruto.find("Contrasenya=\r\n"), std::string::npos);
  // Remembered while the game runs.
  Abrir();
  EXPECT_EQ(o->e_Contrasenya->Text, "secreto");
  EXPECT_TRUE(o->bcb_Recordar->Checked);
  // Not remembered: forgotten.
  o->bcb_Recordar->Checked = false;
  ASSERT_TRUE(o->GuardarPerfil("PEPA"));
  Abrir();
  EXPECT_EQ(o->e_Contrasenya->Text, "");
  EXPECT_FALSE(o->bcb_Recordar->Checked);
}

TEST_F(Opciones, CapturaDeTeclas) {
  Preparar();
  Abrir();
  o->Enfocar(o->e_Arriba);
  o->TeclaAbajo('W', 0);
  o->TeclaPulsada('w');  // the typed character changes nothing
  EXPECT_EQ(o->FTeclas[TF_Opciones::kArriba], 'W');
  EXPECT_EQ(o->e_Arriba->Text, "W");
  EXPECT_EQ(o->Foco(), o->e_Abajo);
  // Enter is a key like any other here; the last box keeps the focus.
  o->Enfocar(o->e_Salto);
  o->TeclaAbajo(vk::Return, 0);
  o->TeclaPulsada(13);
  EXPECT_EQ(o->FTeclas[TF_Opciones::kSalto], vk::Return);
  EXPECT_EQ(o->e_Salto->Text, "enter");
  EXPECT_EQ(o->Foco(), o->e_Salto);
  // Tab moves on without capturing; Esc cancels the window.
  o->Enfocar(o->e_Arma);
  o->TeclaAbajo(vk::Tab, 0);
  EXPECT_EQ(o->FTeclas[TF_Opciones::kArma], 77);
  EXPECT_EQ(o->Foco(), o->e_Salto);
  o->TeclaAbajo(vk::Escape, 0);
  o->TeclaPulsada(27);
  EXPECT_EQ(o->ModalResult, mr::Cancel);
  // The keys reach the file on saving.
  o->ModalResult = mr::None;
  o->sb_GuardarClick();
  EXPECT_EQ(o->ModalResult, mr::Ok);
  TPerfil p = LeerPerfil(Perfil("JUGADOR1"));
  EXPECT_EQ(p.TeclaArriba, 'W');
  EXPECT_EQ(p.TeclaSalto, vk::Return);
}

TEST_F(Opciones, ComprobacionDeLasCajasDeNumeros) {
  Preparar();
  Abrir();
  const struct {
    TEdit* Caja;
    const char* Tecleado;
    const char* Queda;
  } casos[] = {
      {o->e_Joystick, "99", "15"}, {o->e_Joystick, "-5", "00"}, {o->e_Joystick, "x", "00"},
      {o->e_Joystick, "7", "07"},  {o->e_Volumen, "250", "100"}, {o->e_Volumen, "abc", "000"},
      {o->e_Volumen, "42", "042"}, {o->e_Musica, "250", "250"}, {o->e_Pais, "zz", "xx"},
      {o->e_Pais, "de", "de"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.Caja->Name) + " " + c.Tecleado);
    c.Caja->SetText(c.Tecleado);
    o->Enfocar(c.Caja);
    o->Enfocar(o->cb_Jugadores);  // leaving the box checks it
    EXPECT_EQ(c.Caja->Text, c.Queda);
  }
  // Focused boxes are navy; left ones black, but for the music volume box.
  o->Enfocar(o->e_Volumen);
  EXPECT_EQ(o->e_Volumen->Color, 0x800000u);
  o->Enfocar(o->e_Musica);
  EXPECT_EQ(o->e_Volumen->Color, 0u);
  o->Enfocar(o->e_Nombre);
  EXPECT_EQ(o->e_Musica->Color, 0x800000u);
  // Options this display or session cannot have are disabled and greyed.
  EXPECT_FALSE(o->bcb_Panoramico->Enabled);
  EXPECT_FALSE(o->bcb_Udp->Enabled);
  EXPECT_TRUE(o->bcb_Subir->Enabled);
  EXPECT_EQ(o->l_Udp->Font.Color, 0x808080u);
  EXPECT_NE(o->l_Subir->Font.Color, 0x808080u);
  ASSERT_NE(o->bcb_Panoramico->ImagenDesmarcada, nullptr);
  EXPECT_NE(o->bcb_Panoramico->ImagenDesmarcada, o->bcb_Subir->ImagenDesmarcada);
}

namespace {

// Online play and the web services as the options window sees them.
class ServiciosPrueba : public TServiciosOpciones {
public:
  bool SesionServidor() const override { return true; }
  bool ModoUDP() const override { return Udp; }
  void ActivarUDP(bool activo) override { Udp = activo; }
  void AbrirRegistro() override { ++Registros; }
  bool CambiarContrasenya(const std::string& nombre, const std::string& actual, const std::string& nueva) override {
    Cambios.push_back(nombre + "|" + actual + "|" + nueva);
    return true;
  }
  bool Udp = true;
  int Registros = 0;
  std::vector<std::string> Cambios;
};

}  // namespace

TEST_F(Opciones, LaCuentaOnlineYElModoUdp) {
  Preparar();
  Abrir();
  // The password change checks its boxes first, in this order.
  const struct {
    const char *Nombre, *Actual, *Nueva, *Confirmar, *Mensaje;
    TEdit* TF_Opciones::*Foco;
  } casos[] = {
      {"", "a", "b", "b", "m2", &TF_Opciones::e_Nombre},
      {"ana", "", "b", "b", "m3", &TF_Opciones::e_Contrasenya},
      {"ana", "a", "", "", "m4", &TF_Opciones::e_Nueva},
      {"ana", "a", "b", "c", "m5", &TF_Opciones::e_Confirmar},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Mensaje);
    Mensajes.clear();
    o->e_Nombre->SetText(c.Nombre);
    o->e_Contrasenya->SetText(c.Actual);
    o->e_Nueva->SetText(c.Nueva);
    o->e_Confirmar->SetText(c.Confirmar);
    o->sb_CambiarClick();
    ASSERT_EQ(Mensajes.size(), 1u);
    EXPECT_EQ(Mensajes[0], P().Msg(c.Mensaje));
    EXPECT_EQ(o->Foco(), (*o).*c.Foco);
  }
  // The game's own web services: the registration page of the web server
  // opens (here, with no display for the browser window, in the system's
  // browser, which one line says); a password change the server does not
  // answer says so and keeps the old password. No session: the UDP box is off.
  o->e_Confirmar->SetText("b");
  Mensajes.clear();
  o->sb_Registrarse->Click();
  EXPECT_EQ(Mensajes, std::vector<std::string>{P().Msg("WebSistema")});
  EXPECT_EQ(j.PaginasEnSistema, std::vector<std::string>{"http://127.0.0.1:8080/registro.php"});
  Mensajes.clear();
  o->sb_Cambiar->Click();
  EXPECT_EQ(Mensajes, std::vector<std::string>{P().Msg("m76")});
  EXPECT_EQ(o->e_Contrasenya->Text, "a");
  EXPECT_FALSE(o->bcb_Udp->Enabled);

  // With them: the UDP box follows the session and switches at once; the
  // registration page opens; a changed password replaces the old one.
  ServiciosPrueba servicios;
  P().ServiciosOpciones = &servicios;
  Abrir();
  EXPECT_TRUE(o->bcb_Udp->Enabled);
  EXPECT_TRUE(o->bcb_Udp->Checked);
  o->bcb_Udp->SetChecked(false);
  o->bcb_UdpClick();
  EXPECT_FALSE(servicios.Udp);
  Mensajes.clear();
  o->sb_RegistrarseClick();
  EXPECT_EQ(servicios.Registros, 1);
  o->e_Nombre->SetText("ana");
  o->e_Contrasenya->SetText("vieja");
  o->e_Nueva->SetText("nueva");
  o->e_Confirmar->SetText("nueva");
  o->sb_CambiarClick();
  EXPECT_EQ(servicios.Cambios, std::vector<std::string>{"ana|vieja|nueva"});
  EXPECT_EQ(o->e_Contrasenya->Text, "nueva");
  EXPECT_TRUE(Mensajes.empty());
  P().ServiciosOpciones = nullptr;
}

// Saving (true) or cancelling (false) the same edits.
class OpcionesGuardarOCancelar : public Opciones, public ::testing::WithParamInterface<bool> {};

TEST_P(OpcionesGuardarOCancelar, EfectoEnElFicheroDeConfiguracion) {
  const bool guardar = GetParam();
  Preparar();
  const std::string ini = j.Carpeta / kFicheroConfiguracion;
  TF_Principal& p = P();
  j.App->AlAbrirModal = [&](TForma& f) {
    auto* v = dynamic_cast<TF_Opciones*>(&f);
    if (!v) {
      PulsarTecla(vk::Return);
      return;
    }
    v->bcb_VTransparentes->Checked = false;
    v->bcb_Alpha->Checked = false;
    v->bcb_Prioridad->Checked = true;
    v->bcb_Sonidos->Checked = false;
    v->e_Volumen->SetText("050");
    v->e_Puerto->SetText("70000");
    v->bcb_Invertir->Checked = true;
    if (guardar) v->sb_GuardarClick();
    else v->sb_CancelarClick();
  };
  EXPECT_EQ(p.AbrirOpciones(), guardar ? mr::Ok : mr::Cancel);
  EXPECT_EQ(p.VTransparentes, !guardar);
  EXPECT_EQ(p.CanalAlpha, guardar ? 0 : 1);
  EXPECT_EQ(p.Prioridad, guardar);
  EXPECT_EQ(p.Sonido->SonidosElegidos(), !guardar);
  EXPECT_EQ(p.Sonido->VolumenSonidosPorcentaje(), guardar ? 50 : 90);
  EXPECT_EQ(LeerPerfil(Perfil("JUGADOR1")).InvertirDireccion, guardar);
  if (!guardar) {
    EXPECT_FALSE(fs::exists(ini));  // nothing written
    return;
  }
  TIniFile c(ini);
  EXPECT_EQ(c.ReadString("Pantalla", "VTransparentes", ""), "0");
  EXPECT_EQ(c.ReadString("Pantalla", "CanalAlpha", ""), "0");
  EXPECT_EQ(c.ReadString("Configuracion", "Prioridad", ""), "1");
  EXPECT_EQ(c.ReadString("Volumen", "SonidosOn", ""), "0");
  EXPECT_EQ(c.ReadString("Volumen", "Sonido", ""), "50");
  EXPECT_EQ(c.ReadString("Conexiones", "Puerto", ""), "6500");  // 70000 is no port
}

INSTANTIATE_TEST_SUITE_P(Opciones, OpcionesGuardarOCancelar, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "guardar" : "cancelar"; });

TEST_F(Opciones, UnPerfilQueNoSePuedeGuardarDejaLaVentanaAbierta) {
  Preparar({"PEPA"});
  Abrir();
  // The profile's file turns into a folder: it cannot be replaced.
  fs::remove(Perfil("PEPA"));
  fs::create_directories(Perfil("PEPA") + "/dentro");
  o->sb_GuardarClick();
  EXPECT_EQ(o->ModalResult, mr::None);
  ASSERT_EQ(Mensajes.size(), 1u);
  EXPECT_NE(Mensajes[0].find("PEPA"), std::string::npos);
  EXPECT_FALSE(fs::exists(j.Carpeta / kFicheroConfiguracion));
}

TEST_F(Opciones, LasBanderasCambianElIdiomaAlMomento) {
  // Next to the pack's Spanish and English files: a partial translation and
  // one with a flag that has no picture.
  EscribirFichero(j.Carpeta / "Lenguajes/pirata.lng",
                  "[Idioma]\r\nCharSet=ANSI_CHARSET\r\nBandera=GB\r\n[Botones]\r\nb1=ok@\r\n[Opciones]\r\nl3=user@\r\n");
  EscribirFichero(j.Carpeta / "Lenguajes/klingon.lng", "[Idioma]\r\nBandera=zz\r\n");
  Preparar();
  TF_Principal& p = P();
  ASSERT_EQ(p.Idiomas.size(), 4u);
  Abrir();
  int ingles = -1, klingon = -1;
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(o->i_Bandera[i + 1]->Visible);
    EXPECT_EQ(o->l_Bandera[i + 1]->Caption(), p.Idiomas[i]);
    if (p.Idiomas[i] == "pirata") ingles = static_cast<int>(i) + 1;
    if (p.Idiomas[i] == "klingon") klingon = static_cast<int>(i) + 1;
  }
  for (size_t i = 5; i <= 9; ++i) {
    EXPECT_FALSE(o->i_Bandera[i]->Visible);
    EXPECT_EQ(o->l_Bandera[i]->Caption(), "");
  }
  ASSERT_GT(ingles, 0);
  ASSERT_GT(klingon, 0);
  // A code with no picture shows the neutral flag.
  SDL_Surface* neutra = TDXImageList::CargarSuperficie(j.Carpeta / "Paises/xx.gif", 0);
  SDL_Surface* mostrada = o->i_Bandera[static_cast<size_t>(klingon)]->Superficie();
  ASSERT_NE(neutra, nullptr);
  ASSERT_NE(mostrada, nullptr);
  EXPECT_EQ(0, std::memcmp(neutra->pixels, mostrada->pixels, static_cast<size_t>(neutra->pitch) * neutra->h));
  SDL_FreeSurface(neutra);

  // The current language file takes the window's captions as they are now.
  o->l_Pais->SetCaption("pa\xEDs");
  EXPECT_EQ(p.Msg("b1"), "aceptar");
  o->i_BanderaClick(ingles);
  EXPECT_EQ(p.IdiomaSeleccionado(), "pirata");
  EXPECT_EQ(p.Msg("b1"), "ok");
  EXPECT_EQ(p.Mensajes.CharsetIdioma, 0);
  EXPECT_EQ(o->l_Usuario->Caption(), "user");
  EXPECT_EQ(o->l_Pais->Caption(), "pa\xEDs");  // no English text: it keeps what it showed
  TIniFile espanol(j.Carpeta / "Lenguajes/Espa\xC3\xB1ol.lng");
  EXPECT_EQ(espanol.ReadString("Opciones", "l10", ""), "pa\xEDs@");
  EXPECT_EQ(espanol.ReadString("Opciones", "l3", ""), "usuario@");
  // The choice reaches the settings with the next save.
  o->sb_GuardarClick();
  EXPECT_EQ(o->ModalResult, mr::Ok);
  EXPECT_EQ(TIniFile(j.Carpeta / kFicheroConfiguracion).ReadString("Configuracion", "Idioma", ""), "pirata");
}

// The pack offers Spanish and English; a flag switches every text at once:
// the window's captions (its section and the game's own texts), the menu's
// entries and the captions over the game; and back again.
TEST_F(Opciones, EspanolEInglesDelPaqueteCambianTodosLosTextos) {
  Preparar();
  TF_Principal& p = P();
  ASSERT_EQ(p.Idiomas.size(), 2u);
  Abrir();
  int espanol = 0, ingles = 0;
  for (size_t i = 1; i <= 9; ++i) {
    EXPECT_EQ(o->i_Bandera[i]->Visible, i <= 2) << i;
    if (o->l_Bandera[i]->Caption() == "english") ingles = static_cast<int>(i);
    if (o->l_Bandera[i]->Caption() == "espa\xF1ol") espanol = static_cast<int>(i);
  }
  ASSERT_GT(ingles, 0);
  ASSERT_GT(espanol, 0);
  // The English flag is the pack's "gb" picture.
  SDL_Surface* gb = TDXImageList::CargarSuperficie(j.Carpeta / "Paises/gb.gif", 0);
  SDL_Surface* mostrada = o->i_Bandera[static_cast<size_t>(ingles)]->Superficie();
  ASSERT_NE(gb, nullptr);
  ASSERT_NE(mostrada, nullptr);
  EXPECT_EQ(0, std::memcmp(gb->pixels, mostrada->pixels, static_cast<size_t>(gb->pitch) * gb->h));
  SDL_FreeSurface(gb);

  struct Textos {
    const char *usuario, *nuevo, *jugadores, *guardar, *menu, *pausa, *aceptar;
  };
  const Textos es{"usuario", "nuevo", "jugadores", "guardar", "UNIRSE ONLINE", "PAUSA", "aceptar"};
  const Textos en{"user", "new", "players", "save", "JOIN ONLINE", "PAUSE", "ok"};
  auto comprobar = [&](const Textos& t) {
    EXPECT_EQ(o->l_Usuario->Caption(), t.usuario);
    EXPECT_EQ(o->sb_Nuevo->Caption(), t.nuevo);
    EXPECT_EQ(o->l_Jugadores->Caption(), t.jugadores);
    EXPECT_EQ(o->sb_Guardar->Caption(), t.guardar);
    ASSERT_NE(p.SkinMenu, nullptr);
    EXPECT_EQ(p.SkinMenu->ItemsMenu(1).texto, t.menu);
    EXPECT_EQ(p.Msg("Pausa"), t.pausa);
    EXPECT_EQ(p.Msg("b1"), t.aceptar);
  };
  comprobar(es);
  o->i_BanderaClick(ingles);
  EXPECT_EQ(p.IdiomaSeleccionado(), "english");
  comprobar(en);
  o->i_BanderaClick(espanol);
  comprobar(es);
  // Switching wrote nothing new into the pack's files: no window caption
  // of one language leaked into the other.
  EXPECT_EQ(TIniFile(j.Carpeta / "Lenguajes/English.lng").ReadString("Opciones", "l3", ""), "user@");
  EXPECT_EQ(TIniFile(j.Carpeta / "Lenguajes/Espa\xC3\xB1ol.lng").ReadString("Opciones", "l3", ""), "usuario@");
}

// What is saved comes back in the next run: the language, the volumes and
// switches from the settings file, the keys from the profile.
TEST_F(Opciones, LoGuardadoVuelveEnLaSiguientePartida) {
  Preparar();  // with the pack's English file
  int ingles = 0;
  for (size_t i = 0; i < P().Idiomas.size(); ++i)
    if (P().Idiomas[i] == "english") ingles = static_cast<int>(i) + 1;
  ASSERT_GT(ingles, 0);
  Abrir();
  o->i_BanderaClick(ingles);
  o->e_Volumen->SetText("040");
  o->e_Musica->SetText("070");
  o->bcb_Sonidos->Checked = false;
  o->Enfocar(o->e_Derecha);
  o->TeclaAbajo('D', 0);
  o->sb_GuardarClick();
  ASSERT_EQ(o->ModalResult, mr::Ok);
  o.reset();

  // The next run, in the same folder.
  j.Principal->FormClose();
  j.Principal.reset();
  j.App.reset();
  ASSERT_TRUE(j.Arrancar());
  j.HastaElMenu();
  Responder(vk::Return);
  TF_Principal& p = P();
  EXPECT_EQ(p.IdiomaSeleccionado(), "english");
  EXPECT_EQ(p.Msg("b1"), "ok");
  ASSERT_NE(p.Sonido, nullptr);
  EXPECT_EQ(p.Sonido->VolumenSonidosPorcentaje(), 40);
  EXPECT_EQ(p.Sonido->VolumenMusicaPorcentaje(), 70);
  EXPECT_FALSE(p.Sonido->SonidosElegidos());
  Abrir();
  EXPECT_EQ(o->e_Volumen->Text, "040");
  EXPECT_EQ(o->e_Musica->Text, "070");
  EXPECT_FALSE(o->bcb_Sonidos->Checked);
  EXPECT_EQ(o->FTeclas[TF_Opciones::kDerecha], 'D');
  EXPECT_EQ(o->e_Derecha->Text, "D");
}

TEST(PrimerArranque, SinPerfilesSeAbrenLasOpciones) {
  for (bool guardar : {true, false}) {
    SCOPED_TRACE(guardar ? "guardar" : "cancelar");
    JuegoPrueba j;
    j.ConPerfil = false;
    ASSERT_TRUE(j.Arrancar());
    TF_Principal& p = *j.Principal;
    bool nuevo = false;
    j.App->AlAbrirModal = [&](TForma& f) {
      auto* o = dynamic_cast<TF_Opciones*>(&f);
      if (!o) {
        PulsarTecla(vk::Return);
        return;
      }
      nuevo = o->FNuevo && o->Foco() == o->e_Nombre;
      if (!guardar) {
        o->sb_CancelarClick();
        return;
      }
      for (char c : std::string("pepa")) o->TeclaPulsada(c);
      o->TeclaPulsada(13);  // Enter leaves the box: the profile is made
      o->sb_GuardarClick();
    };
    j.Avanzar(1000);  // the first tick
    EXPECT_TRUE(nuevo);
    if (guardar) {
      EXPECT_EQ(p.Pantalla, pnVolverMenu);
      EXPECT_EQ(p.Perfiles, std::vector<std::string>{"PEPA"});
      EXPECT_TRUE(fs::exists(j.Carpeta / "Jugadores/PEPA.ini"));
      j.HastaElMenu();
      EXPECT_EQ(p.Pantalla, pnMenu);
    } else {
      EXPECT_EQ(p.Pantalla, pnCreditos);
      EXPECT_TRUE(p.PuedeCerrar);
      EXPECT_TRUE(p.Perfiles.empty());
    }
  }
}

TEST(OpcionesImagenes, ConvertirAGris) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  auto* p = static_cast<uint32_t*>(s->pixels);
  p[0] = 0xFF0A1421;  // red 10, green 20, blue 33
  p[1] = 0xFFFF00FF;  // the key colour
  SDL_Surface* g = ConvertirAGris(s);
  ASSERT_NE(g, nullptr);
  const auto* q = static_cast<const uint32_t*>(g->pixels);
  EXPECT_EQ(q[0] & 0xFFFFFF, 0x151515u);  // 63 div 3 = 21
  EXPECT_EQ(q[1] & 0xFFFFFF, 0xAAAAAAu);  // 510 div 3 = 170
  SDL_FreeSurface(g);
  SDL_FreeSurface(s);
}

TEST(OpcionesContenido, BanderasGif) {
  struct Punto {
    int x, y;
    uint32_t rgb;
  };
  const struct {
    const char* Codigo;
    std::vector<Punto> Puntos;
  } banderas[] = {
      {"es", {{16, 1, 0xCE2028}, {16, 10, 0xFAC400}, {16, 18, 0xCE2028}}},
      {"fr", {{2, 10, 0x003896}, {16, 10, 0xFFFFFF}, {30, 10, 0xCE2028}}},
      {"de", {{16, 2, 0x141414}, {16, 10, 0xCE2028}, {16, 17, 0xFFCE00}}},
      {"it", {{2, 10, 0x008C46}, {16, 10, 0xFFFFFF}, {30, 10, 0xCE2028}}},
      {"gb", {{16, 10, 0xCE2028}, {8, 1, 0x10246E}}},
      {"pt", {{2, 2, 0x008C46}, {28, 2, 0xCE2028}}},
      {"us", {{20, 0, 0xCE2028}, {20, 2, 0xFFFFFF}, {0, 0, 0x10246E}, {20, 19, 0xFFFFFF}}},
      {"xx", {{5, 4, 0xC8C8CC}, {0, 0, 0x606068}}},
  };
  for (const auto& b : banderas) {
    SCOPED_TRACE(b.Codigo);
    const std::string ruta = std::string(CARPETA_JUEGO) + "/Paises/" + b.Codigo + ".gif";
    ASSERT_EQ(LeerFichero(ruta).substr(0, 6), "GIF89a");
    std::string error;
    SDL_Surface* s = TDXImageList::CargarSuperficie(ruta, 0, &error);
    ASSERT_NE(s, nullptr) << error;
    EXPECT_EQ(s->w, 32);
    EXPECT_EQ(s->h, 20);
    for (const Punto& pt : b.Puntos) {
      const uint32_t v = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + pt.y * s->pitch)[pt.x];
      EXPECT_EQ(v & 0xFFFFFF, pt.rgb) << pt.x << "," << pt.y;
    }
    SDL_FreeSurface(s);
  }
}

TEST(OpcionesContenido, IdiomaEspanolDeLaTablaDeMensajes) {
  TIniFile lng(Espanol());
  EXPECT_EQ(lng.ReadString("Idioma", "CharSet", ""), "ANSI_CHARSET");
  EXPECT_EQ(lng.ReadString("Idioma", "Bandera", ""), "es");
  EXPECT_EQ(lng.ReadSection("Botones").size(), 16u);
  EXPECT_EQ(lng.ReadSection("Mensajes").size(), 201u);
  // The same texts as the game's own table, window captions included.
  TTablaMensajes leida;
  leida.Cargar(Espanol());
  const TTablaMensajes propia;
  for (const TClaveMensaje& c : ClavesMensajes()) EXPECT_EQ(leida(c.Clave), propia(c.Clave)) << c.Clave;
  EXPECT_EQ(leida.CharsetIdioma, 0);
  for (const TSeccionVentana& s : SeccionesVentanas()) {
    const std::vector<std::string> textos = LeerCaptionsVentana(lng, s);
    for (size_t i = 0; i < s.Captions.size(); ++i) {
      EXPECT_TRUE(lng.ValueExists(s.Seccion, s.Captions[i].Clave)) << s.Seccion << " " << s.Captions[i].Clave;
      EXPECT_EQ(textos[i], DecodificarTexto(std::string(s.Captions[i].Disenyo) + "@")) << s.Captions[i].Control;
    }
  }
  EXPECT_TRUE(lng.ValueExists("PartidasOnline", "l0"));
}
