// Small rules of the main window: what it says when a skin file does not
// load, the collision setting reaching the pixel tests, the profile it
// remembers when the first player joins, and the countdown of a profile
// waiting to join.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/VRXObjetos.h"
#include "platform/Ini.h"
#include "shell/Mensaje.h"
#include "skin/VRXSkin.h"
#include "tests/Ayudas.h"

using namespace pruebas;

// A skin file that exists but does not load is reported with the text of its
// kind, a line break and the file.
TEST(ErrorCargaSkin, CadaTipoConSuTextoYElFichero) {
  JuegoPrueba j;
  ASSERT_TRUE(j.Arrancar());
  j.HastaElMenu();
  TF_Principal& p = *j.Principal;
  ASSERT_TRUE(p.SkinMenu);
  std::vector<std::string> textos;
  j.App->AlAbrirModal = [&](TForma&) {
    textos.push_back(p.VentanaMensaje()->l_Texto->Caption());
    PulsarTecla(vk::Return);
  };

  // A picture that is no picture, in the menu skin.
  EscribirFichero(j.Carpeta / "Skins/roto.png", "no es una imagen");
  EscribirFichero(j.Carpeta / "Skins/Rota.ini", "[grafico_000]\r\nfichero=Skins\\roto.png\r\n");
  p.Skin = "Rota";
  p.CargarSkinMenu();
  ASSERT_EQ(textos.size(), 1u);
  EXPECT_EQ(textos[0], "error al cargar el gr\xE1" "fico: \rSkins\\roto.png");

  // Sounds and musics report through the same handler.
  struct Caso {
    int tipo;
    const char* texto;
  };
  const Caso casos[] = {
      {1, "error al cargar el gr\xE1" "fico: \rSkins\\a.png"},
      {2, "error al cargar el sonido: \rSkins\\a.wav"},
      {3, "error al cargar la m\xFA" "sica:\rSkins\\a.ogg"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    textos.clear();
    const std::string fichero = std::string("Skins\\a.") + (c.tipo == 1 ? "png" : c.tipo == 2 ? "wav" : "ogg");
    p.SkinMenu->OnErrorCarga(c.tipo, fichero);
    ASSERT_EQ(textos.size(), 1u);
    EXPECT_EQ(textos[0], c.texto);
  }
}

// [Configuracion] TipoColision reaches the pixel tests when the settings are
// read; without the key it is 3.
TEST(TipoColisionDeLaConfiguracion, LlegaALasPruebasDePixeles) {
  struct Caso {
    const char* configuracion;
    int tipo;
  };
  const Caso casos[] = {
      {"[Configuracion]\r\nTipoColision=1\r\n", 1},
      {"[Configuracion]\r\nTipoColision=0\r\n", 0},
      {"[Configuracion]\r\nTipoColision=9\r\n", 3},  // clamped
      {"[Configuracion]\r\nIntervalo=15\r\n", 3},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.configuracion);
    FijarTipoColision(2);  // something else beforehand
    {
      JuegoPrueba j(c.configuracion);
      ASSERT_TRUE(j.Arrancar());
      EXPECT_EQ(TipoColision(), c.tipo);
    }
    FijarTipoColision(3);
  }
}

// When the first local player joins, the current profile (the one the
// function keys last offered) is written to [Perfil] Nombre, even when a
// later key press queued another profile before the first one joined.
TEST(PerfilRecordado, ElActualAlEntrarElPrimerJugador) {
  JuegoPrueba j;
  for (const char* n : {"ANA", "BEA", "CARLA"})
    EscribirFichero(j.Carpeta / (std::string("Jugadores/") + n + ".ini"), std::string("[Perfil]\r\nNombre=") + n + "\r\n");
  ASSERT_TRUE(j.Arrancar());
  j.HastaElMenu();
  TF_Principal& p = *j.Principal;
  j.ResponderCon(vk::Escape);
  p.Pantalla = pnJuego;
  p.FormKeyDown(vk::F1, 0);
  j.Avanzar(15);
  p.FormKeyDown(vk::F1 + 1, 0);
  const std::string primero = p.PerfilPendiente[1], segundo = p.PerfilPendiente[2];
  ASSERT_FALSE(primero.empty());
  ASSERT_FALSE(segundo.empty());
  ASSERT_NE(primero, segundo);
  for (int t = 0; t < 5000 && !p.JugadorEnHueco[1]; t += 15) j.Avanzar(15);
  ASSERT_TRUE(p.JugadorEnHueco[1]);
  EXPECT_EQ(p.JugadorPrincipal, 1);
  TIniFile config(j.Carpeta / kFicheroConfiguracion);
  EXPECT_EQ(config.ReadString("Perfil", "Nombre", ""), segundo);
}

// The countdown of a profile waiting to join, rounded to tenths.
TEST(TextoEspera, RedondeaADecimas) {
  struct Caso {
    int ms;
    const char* texto;
  };
  const Caso casos[] = {
      {2600, "Wait  2.6"}, {2599, "Wait  2.6"}, {2551, "Wait  2.6"}, {2550, "Wait  2.6"}, {2549, "Wait  2.5"},
      {1000, "Wait  1.0"}, {951, "Wait  1.0"},  {50, "Wait  0.1"},   {49, "Wait  0.0"},   {0, "Wait  0.0"},
      {-20, "Wait  0.0"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ms);
    EXPECT_EQ(TF_Principal::TextoEspera(c.ms), c.texto);
  }
}
