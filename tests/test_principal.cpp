// The main window: settings, start-up, the frame loop and its screens, closing.
#include <functional>

#include <gtest/gtest.h>

#include "platform/Md5.h"
#include "shell/Mensaje.h"
#include "sound/VRXSonido.h"
#include "tests/Ayudas.h"

using namespace pruebas;

namespace {

// One settings case: the ini text to start from, whether the display offers the wide mode (the
// third JuegoPrueba argument), and the checks to run on the started window.
struct CasoConfiguracion {
  const char* Nombre;
  const char* Ini;
  bool Panoramico;
  std::function<void(TF_Principal&)> Comprobar;
};

}  // namespace

TEST(Configuracion, ValoresPorDefectoYLimites) {
  // The cases show the clamps. Intervalo is kept within 0..50, so 200 gives 50 and -5 gives 0,
  // even with lower-case names. Volumes are kept within 0..100, so 150 gives 100 and -3 gives 0. A
  // CanalAlpha of 7 goes back to 1. Panoramico is on only when the display offers that mode, and
  // then it is on by default too.
  const CasoConfiguracion casos[] = {
      {"fichero vacio", "", false,
       [](TF_Principal& p) {
         // With an empty file, every setting takes the value it has when no key is present.
         EXPECT_EQ(p.Intervalo, 15);
         EXPECT_EQ(p.Skin, "Default");
         EXPECT_EQ(p.IdiomaSeleccionado(), "Espa\xF1ol");
         EXPECT_EQ(p.Teclas.Pause, 80);
         EXPECT_EQ(p.Teclas.Ayuda, 72);
         EXPECT_EQ(p.Teclas.VChat, 67);
         EXPECT_EQ(p.Teclas.Chat, 120);
         EXPECT_EQ(p.Teclas.VerFrames, 122);
         EXPECT_EQ(p.Teclas.Captura, 123);
         EXPECT_EQ(p.Teclas.JugadorSiguiente, 34);
         EXPECT_EQ(p.Teclas.JugadorAnterior, 33);
         EXPECT_EQ(p.Teclas.Salir, 27);
         EXPECT_EQ(p.Botones.Pause, 5);
         EXPECT_EQ(p.Botones.Salir, 12);
         EXPECT_EQ(p.Puerto, 6500);
         EXPECT_EQ(p.NumVidas, 3);
         EXPECT_EQ(p.TipoColision, 3);
         EXPECT_TRUE(p.Transparencias);
         EXPECT_TRUE(p.VTransparentes);
         EXPECT_FALSE(p.Panoramico);
         EXPECT_EQ(p.Sonido->VolumenSonidosPorcentaje(), 90);
         EXPECT_EQ(p.Sonido->VolumenMusicaPorcentaje(), 70);
       }},
      {"intervalo alto", "[Configuracion]\r\nIntervalo=200\r\n", false,
       [](TF_Principal& p) { EXPECT_EQ(p.Intervalo, 50); }},
      {"intervalo negativo", "[configuracion]\r\nintervalo=-5\r\n", false,
       [](TF_Principal& p) { EXPECT_EQ(p.Intervalo, 0); }},
      {"volumen alto", "[Volumen]\r\nSonido=150\r\nMusica=-3\r\n", false,
       [](TF_Principal& p) {
         EXPECT_EQ(p.Sonido->VolumenSonidosPorcentaje(), 100);
         EXPECT_EQ(p.Sonido->VolumenMusicaPorcentaje(), 0);
       }},
      {"canal alpha fuera", "[Pantalla]\r\nCanalAlpha=7\r\n", false,
       [](TF_Principal& p) { EXPECT_EQ(p.CanalAlpha, 1); }},
      {"panoramico sin modo", "[Pantalla]\r\nPanoramico=1\r\n", false,
       [](TF_Principal& p) { EXPECT_FALSE(p.Panoramico); }},
      {"panoramico con modo", "[Pantalla]\r\nPanoramico=1\r\n", true,
       [](TF_Principal& p) { EXPECT_TRUE(p.Panoramico); }},
      {"panoramico por defecto con modo", "", true, [](TF_Principal& p) { EXPECT_TRUE(p.Panoramico); }},
      {"url sin barra", "[Conexiones]\r\nURL=http://juegos.example/frelkin\r\n", false,
       [](TF_Principal& p) { EXPECT_EQ(p.URLWeb, "http://juegos.example/frelkin/"); }},
      {"coma decimal", "[Conexiones]\r\nDivisorPrediccion=1,5\r\n", false,
       [](TF_Principal& p) { EXPECT_DOUBLE_EQ(p.DivisorPrediccion, 1.5); }},
      {"booleano no numerico", "[Pantalla]\r\nVTransparentes=si\r\nTransparencias=2\r\n", false,
       [](TF_Principal& p) {
         // Neither "si" nor 2 turns these switches off: both end up true, the same as their
         // defaults.
         EXPECT_TRUE(p.VTransparentes);
         EXPECT_TRUE(p.Transparencias);
       }},
      {"alfabeto recortado", "[Fonts]\r\nAlfabetoAncho=  0123  \r\nAlfabetoNumeros= 10 \r\n", false,
       [](TF_Principal& p) {
         // Alphabet values are trimmed of surrounding spaces, and the font image is the image list
         // entry named Fonts.
         EXPECT_EQ(p.DXPFonts.Anchos, "0123");
         EXPECT_EQ(p.DXPFNumerosGrandes.Alfabeto, "10");
         EXPECT_EQ(p.DXPFonts.Imagen, p.DXImageList.Find("Fonts"));
       }},
  };
  // SCOPED_TRACE tags each failure with the case name, since all the cases run inside one test.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    // Each case starts its own game, so no setting leaks from one case into the next.
    JuegoPrueba j(c.Ini, TModoSuperficie::Nula, c.Panoramico);
    ASSERT_TRUE(j.Arrancar());
    c.Comprobar(*j.Principal);
  }
}

TEST(Configuracion, GuardarEscribeLaVersionYLoQueEstaEnVigor) {
  JuegoPrueba j("[Pantalla]\r\nPanoramico=1\r\n[Conexiones]\r\nURL=http://juegos.example\r\n");
  ASSERT_TRUE(j.Arrancar());
  j.HastaElMenu();
  TF_Principal& p = *j.Principal;
  // A hidden game is silent, but the player's own switches are what is saved.
  p.Minimizar();
  ASSERT_TRUE(p.GuardarConfiguracion());
  TIniFile ini(j.Carpeta / kFicheroConfiguracion);
  // Saving stamps version 0.22 and subversion A, whatever the file held before.
  EXPECT_DOUBLE_EQ(ini.ReadFloat("Version", "Version", 0), 0.22);
  EXPECT_EQ(ini.ReadString("Version", "SubVersion", ""), "A");
  // Panoramico was 1 in the file, but this display has no wide mode, so the setting actually in
  // force (0) is saved. The full-screen and sound flags save as 1 even while the window is
  // minimised.
  EXPECT_EQ(ini.ReadString("Pantalla", "Panoramico", ""), "0");
  EXPECT_EQ(ini.ReadString("Pantalla", "PantallaCompleta", ""), "1");
  EXPECT_EQ(ini.ReadString("Volumen", "MusicaOn", ""), "1");
  EXPECT_EQ(ini.ReadString("Volumen", "SonidosOn", ""), "1");
  // The language name is saved in lower case.
  EXPECT_EQ(ini.ReadString("Configuracion", "Idioma", ""), "espa\xF1ol");
  // The web address is never saved: the file keeps it as it was written.
  EXPECT_EQ(ini.ReadString("Conexiones", "URL", ""), "http://juegos.example");
  std::string bruto = LeerFichero(j.Carpeta / kFicheroConfiguracion);
  // The raw text shows numbers written with a decimal point. A whole value such as
  // DivisorPrediccion 1 is written without decimals.
  EXPECT_NE(bruto.find("Version=0.22\r\n"), std::string::npos);
  EXPECT_NE(bruto.find("DivisorPrediccion=1\r\n"), std::string::npos);

  // The saved file reads back to the same settings.
  p.Restaurar();
  EXPECT_FALSE(p.Minimizado);
  // Loading the file just saved must succeed and give back the same values.
  EXPECT_TRUE(p.CargarConfiguracion());
  EXPECT_FALSE(p.Panoramico);
  EXPECT_EQ(p.Intervalo, 15);
}

TEST(Configuracion, SinDispositivoDeSonidoSeJuegaEnSilencioSinGuardarloApagado) {
  JuegoPrueba j("[Volumen]\r\nMusicaOn=1\r\nSonidosOn=1\r\n");
  // The fake mixer refuses to open a device, so sound starts closed and both switches read off.
  j.Mezcla.abreDispositivo = false;
  ASSERT_TRUE(j.Arrancar());
  TF_Principal& p = *j.Principal;
  EXPECT_FALSE(p.Sonido->Abierto());
  EXPECT_FALSE(p.Sonido->MusicaOn());
  EXPECT_FALSE(p.Sonido->SonidosOn());
  j.HastaElMenu();  // the game runs on, silent
  EXPECT_EQ(p.Pantalla, pnMenu);
  ASSERT_TRUE(p.GuardarConfiguracion());
  TIniFile ini(j.Carpeta / kFicheroConfiguracion);
  // The saved 1s show that the off state came from the missing device, not from the player, so it
  // is never written to the file.
  EXPECT_EQ(ini.ReadString("Volumen", "MusicaOn", ""), "1");
  EXPECT_EQ(ini.ReadString("Volumen", "SonidosOn", ""), "1");
}

TEST(Arranque, PrimerArranqueCreaCarpetasIdiomaYHuella) {
  JuegoPrueba j;
  // A leftover Mapas/_UNZIP folder is removed at start-up, as the check below shows.
  EscribirFichero(j.Carpeta / "Mapas/_UNZIP/Bosque/mapa.pmg", "x");
  // A file named just ".ini" has an empty name, so it does not count as a profile.
  EscribirFichero(j.Carpeta / "Jugadores/.ini", "");
  EscribirFichero(j.Carpeta / "Jugadores/pepa.ini", "[Perfil]\r\n");
  ASSERT_TRUE(j.Arrancar());
  TF_Principal& p = *j.Principal;
  for (const char* c : kCarpetasPrograma) EXPECT_TRUE(fs::is_directory(j.Carpeta / c)) << c;
  EXPECT_FALSE(fs::exists(j.Carpeta / "Mapas/_UNZIP"));
  // The Spanish file of a first start, with its name in UTF-8 on disk.
  ASSERT_TRUE(fs::exists(j.Carpeta / "Lenguajes/Espa\xC3\xB1ol.lng"));
  TIniFile lng(j.Carpeta / "Lenguajes/Espa\xC3\xB1ol.lng");
  // The first-start language file has 16 entries in Botones, 201 in Mensajes, the five window
  // sections listed below, and no Idioma section.
  EXPECT_EQ(lng.ReadSection("Botones").size(), 16u);
  EXPECT_EQ(lng.ReadSection("Mensajes").size(), 201u);
  for (const char* s : {"Opciones", "Conectarse", "CrearPartida", "PartidasOnline", "ElegirMapa"})
    EXPECT_TRUE(lng.SectionExists(s)) << s;
  EXPECT_FALSE(lng.SectionExists("Idioma"));
  EXPECT_EQ(p.Msg("m24"), "\xBF desea salir del juego ?");
  // Profiles: upper case, and a file named just ".ini" is not one.
  ASSERT_EQ(p.Perfiles.size(), 1u);
  EXPECT_EQ(p.Perfiles[0], "PEPA");
  // With no Enemigos.ini, the fingerprint is the MD5 of empty text.
  EXPECT_EQ(p.HuellaEnemigos, md5::DeTexto(""));
  // At start-up the timer runs at 1000 ms, which is why the first tick comes a second later.
  EXPECT_EQ(p.DXTimer.Interval, 1000);
  EXPECT_TRUE(p.DXTimer.Enabled());
}

TEST(Arranque, IdiomaConfiguradoSinFicheroEligeElPrimero) {
  JuegoPrueba j("[Configuracion]\r\nIdioma=Klingon\r\n");
  EscribirFichero(j.Carpeta / "Lenguajes/aleman.lng", "[Botones]\r\nb1=ja@\r\n");
  EscribirFichero(j.Carpeta / "Lenguajes/English.lng", "[Botones]\r\nb1=ok@\r\n[Idioma]\r\nCharSet=RUSSIAN_CHARSET\r\n");
  EscribirFichero(j.Carpeta / "Enemigos/Enemigos.ini", "[Enemigo1]\r\n");
  ASSERT_TRUE(j.Arrancar());
  TF_Principal& p = *j.Principal;
  // Klingon has no file, so the language at index 0 is used. The "ja" text below shows that this
  // is aleman.
  ASSERT_EQ(p.Idiomas.size(), 2u);
  EXPECT_EQ(p.IdiomaActual, 0);
  // Msg returns the text without the trailing @ that the file stores.
  EXPECT_EQ(p.Msg("b1"), "ja");
  // The fingerprint covers the file's exact bytes, CR LF included.
  EXPECT_EQ(p.HuellaEnemigos, md5::DeTexto("[Enemigo1]\r\n"));

  // Choosing the second one by the settings (any case) loads its texts and charset.
  TIniFile(j.Carpeta / kFicheroConfiguracion).WriteString("Configuracion", "Idioma", "ENGLISH");
  // Listing again rereads the settings. "ENGLISH" matches English.lng in any letter case, and the
  // selected name comes back in lower case.
  p.ListarIdiomas();
  EXPECT_EQ(p.IdiomaSeleccionado(), "english");
  p.CargarIdioma(p.IdiomaSeleccionado());
  EXPECT_EQ(p.Msg("b1"), "ok");
  // The file's CharSet name becomes 204, and that charset is given both to the chat field and to
  // the message window label.
  EXPECT_EQ(p.Mensajes.CharsetIdioma, 204);
  EXPECT_EQ(p.e_chat->Font.Charset, 204);
  EXPECT_EQ(p.VentanaMensaje()->l_Texto->Font.Charset, 204);
}

TEST(Bucle, PantallasHastaElMenu) {
  JuegoPrueba j;
  ASSERT_TRUE(j.Arrancar());
  TF_Principal& p = *j.Principal;
  EXPECT_EQ(p.Pantalla, pnArranque);
  j.Avanzar(999);
  EXPECT_EQ(p.Pantalla, pnArranque);  // the first tick comes one second after start-up
  j.Avanzar(1);
  // The first tick initialises a full-screen display 640 wide and moves on to pnVolverMenu.
  EXPECT_EQ(p.Pantalla, pnVolverMenu);
  EXPECT_TRUE(p.DXDraw.Inicializado());
  EXPECT_TRUE(p.DXDraw.PantallaCompleta());
  EXPECT_EQ(p.DXDraw.Width(), 640);
  EXPECT_EQ(p.DXSpriteEngine.WorldX, -40);
  j.Avanzar(1000);
  EXPECT_EQ(p.Pantalla, pnMenu);
  // Once the menu is up, the timer switches from 1000 ms to the configured Intervalo of 15.
  EXPECT_EQ(p.DXTimer.Interval, 15);
  j.Avanzar(15);  // nothing played before: the menu's music starts at once
  EXPECT_EQ(p.Sonido->MusicaActual(), "MENU");
  EXPECT_NE(j.Mezcla.MusicaSonando(), "");
}

namespace {

// Records the step every Move hands to the sprites.
class SondaPaso : public TSprite {
public:
  using TSprite::TSprite;
  void DoMove(double paso) override { Pasos.push_back(paso); }
  std::vector<double> Pasos;
};

}  // namespace

TEST(Bucle, UnTickMuyTardeMueveSoloDoscientosMilisegundos) {
  JuegoPrueba j;
  ASSERT_TRUE(j.Arrancar());
  j.HastaElMenu();
  TF_Principal& p = *j.Principal;
  p.Pantalla = pnJuego;
  auto* sonda = p.DXSpriteEngine.Crear<SondaPaso>();
  // A 5000 ms gap becomes a single 200 ms step, so one late tick cannot carry sprites far. The
  // next normal tick gives 15.
  j.Avanzar(5000);
  j.Avanzar(15);
  ASSERT_EQ(sonda->Pasos.size(), 2u);
  EXPECT_EQ(sonda->Pasos[0], 200);
  EXPECT_EQ(sonda->Pasos[1], 15);
}

TEST(Bucle, LaPausaParaElRelojDeLaFase) {
  JuegoPrueba j;
  ASSERT_TRUE(j.Arrancar());
  j.HastaElMenu();
  TF_Principal& p = *j.Principal;
  p.Pantalla = pnJuego;
  auto* sonda = p.DXSpriteEngine.Crear<SondaPaso>();
  // The stage end is set 60 s ahead so that pausing has a deadline to push back.
  p.InicioTiempo = j.Reloj.Ahora() + 60000;
  const uint32_t fin = p.InicioTiempo;
  // In an offline game on the game screen, the pause key stops the timer.
  p.FormKeyDown(p.Teclas.Pause, 0);
  EXPECT_FALSE(p.DXTimer.Enabled());
  for (int i = 0; i < 10; ++i) j.Avanzar(150);  // nothing moves while paused
  // Switching the display mode while paused keeps the game paused.
  p.FormKeyDown(vk::Return, mod::Alt);
  EXPECT_FALSE(p.DXTimer.Enabled());
  EXPECT_TRUE(p.Pausado);
  for (int i = 0; i < 10; ++i) j.Avanzar(150);
  EXPECT_TRUE(sonda->Pasos.empty());
  p.FormKeyDown(p.Teclas.Pause, 0);
  EXPECT_TRUE(p.DXTimer.Enabled());
  // Twenty advances of 150 ms passed while paused, and 20 × 150 = 3000, so the stage end moves
  // back by exactly that.
  EXPECT_EQ(p.InicioTiempo, fin + 3000);

  // Not in an online game, and not outside the game screen.
  p.JuegoOnline = true;
  // The pause key is ignored here and the timer keeps running.
  p.FormKeyDown(p.Teclas.Pause, 0);
  EXPECT_TRUE(p.DXTimer.Enabled());
  p.JuegoOnline = false;
  p.Pantalla = pnMenu;
  p.FormKeyDown(p.Teclas.Pause, 0);
  EXPECT_TRUE(p.DXTimer.Enabled());
}

TEST(Bucle, CreditosCierranTrasDiezSegundosOConUnaTecla) {
  for (bool conTecla : {false, true}) {
    SCOPED_TRACE(conTecla ? "tecla" : "tiempo");
    JuegoPrueba j;
    ASSERT_TRUE(j.Arrancar());
    j.HastaElMenu();
    TF_Principal& p = *j.Principal;
    p.FormKeyPress(27);  // the exit key in the menu leads to the credits
    EXPECT_EQ(p.Pantalla, pnCreditos);
    j.Avanzar(15);
    EXPECT_GE(p.ImagenesCreditos.size(), 10u);
    EXPECT_LE(p.ImagenesCreditos.size(), 19u);
    if (conTecla) {
      p.FormKeyPress('a');
    } else {
      // Advancing in 100 ms steps up to 9900 ms must not end the application. The next 200 ms,
      // taken in 50 ms steps, must end it, which puts the close at about ten seconds.
      for (int t = 0; t < 9900 && !j.App->Terminado(); t += 100) j.Avanzar(100);
      EXPECT_FALSE(j.App->Terminado());
      for (int t = 0; t < 200 && !j.App->Terminado(); t += 50) j.Avanzar(50);
    }
    EXPECT_TRUE(j.App->Terminado());
    EXPECT_TRUE(p.PuedeCerrar);
    // Leaving through the credits gives exit code 0, whether it ends by a key or by time.
    EXPECT_EQ(p.CodigoSalida(), 0);
  }
}

TEST(Bucle, ElJuegoEmpiezaEligiendoFaseYSalirVuelveAlMenu) {
  JuegoPrueba j;
  ASSERT_TRUE(j.Arrancar());
  j.HastaElMenu();
  TF_Principal& p = *j.Principal;
  TEstados entrada;
  // The input source becomes a lambda over entrada, so the test decides each tick which buttons
  // are down.
  p.DXInput.Fuente = [&] { return entrada; };
  // A first press may only end the intro; a second one, newly pressed, starts a
  // game and opens the stage selection window, whose exit key means "continuar".
  j.ResponderCon(vk::Escape);
  // Button 1 is pressed on even ticks and released on odd ones, so every press is a new one. The
  // loop stops as soon as the screen leaves pnMenu, after four ticks at most.
  for (int i = 0; i < 4 && p.Pantalla == pnMenu; ++i) {
    entrada[isButton1] = i % 2 == 0;
    j.Avanzar(15);
  }
  j.Avanzar(15);
  p.DXInput.Fuente = nullptr;
  EXPECT_EQ(j.VentanasAbiertas, 1);
  EXPECT_EQ(p.Pantalla, pnJuego);
  j.ResponderCon(vk::Return);  // the exit key in the game opens it again: "salir"
  // The window opened by key 27 is answered with Return, and the game goes to pnVolverMenu, then
  // reaches the menu one tick later.
  p.FormKeyPress(27);
  EXPECT_EQ(j.VentanasAbiertas, 2);
  EXPECT_EQ(p.Pantalla, pnVolverMenu);
  j.Avanzar(15);
  EXPECT_EQ(p.Pantalla, pnMenu);
}

TEST(Cierre, PreguntaUnaVezYRespetaLaRespuesta) {
  JuegoPrueba j;
  ASSERT_TRUE(j.Arrancar());
  j.HastaElMenu();
  TF_Principal& p = *j.Principal;

  j.ResponderCon(vk::Escape);  // "no"
  p.Close();
  // Each Close asks once. Answering no keeps the application running and PuedeCerrar false.
  EXPECT_EQ(j.VentanasAbiertas, 1);
  EXPECT_FALSE(j.App->Terminado());
  EXPECT_FALSE(p.PuedeCerrar);
  j.Avanzar(15);
  EXPECT_EQ(p.Pantalla, pnMenu);  // the game goes on

  const size_t efectos = j.Mezcla.efectos.size();
  j.ResponderCon(vk::Return);  // "si"
  p.Close();
  EXPECT_EQ(j.VentanasAbiertas, 2);
  ASSERT_EQ(j.Mezcla.efectos.size(), efectos + 1);  // the answer is heard
  EXPECT_NE(j.Mezcla.efectos.back().ruta.find("enuAceptar"), std::string::npos) << j.Mezcla.efectos.back().ruta;
  EXPECT_TRUE(j.App->Terminado());
  EXPECT_TRUE(p.PuedeCerrar);

  // The tear-down runs once; a close request during it is refused without asking.
  p.FormClose();
  EXPECT_TRUE(p.Cerrando);
  // While Cerrando is set, the close query is refused without opening a window.
  EXPECT_FALSE(p.FormCloseQuery());
  p.FormClose();
  EXPECT_EQ(j.VentanasAbiertas, 2);
  // Tear-down releases the sound object.
  EXPECT_FALSE(p.Sonido);
}

TEST(Cierre, UnaSenalTerminaDentroDeUnaVentanaModal) {
  JuegoPrueba j;
  ASSERT_TRUE(j.Arrancar());
  j.HastaElMenu();
  TF_Principal& p = *j.Principal;
  // InstalarSenales installs the handlers, and raising SIGTERM as the modal window opens shows
  // that a signal ends the application from inside it.
  TAplicacion::InstalarSenales();
  j.App->AlAbrirModal = [](TForma&) { raise(SIGTERM); };
  int r = p.MostrarMensaje("pregunta", p.Msg("b3"), "", p.Msg("b4"));
  EXPECT_TRUE(j.App->Terminado());
  EXPECT_EQ(r, 3);  // closed without a button: answered as Escape would
  EXPECT_EQ(p.CodigoSalida(), 0);
  // The default handlers are restored so that later tests in the same process are not affected.
  signal(SIGTERM, SIG_DFL);
  signal(SIGINT, SIG_DFL);
}

namespace {

struct CasoMensaje {
  const char* Nombre;
  std::string Texto;
  bool B1, B2, B3;
  int Tecla;
  int AnchoEtiqueta;  // 0: wider than 300, check the window only
  int AnchoVentana;
  int Respuesta;
};

}  // namespace

TEST(VentanaMensaje, TamanosYRespuestasDeTeclado) {
  // A line of 120 W's forces the widest label, 600.
  const std::string largo(120, 'W');
  // The window is always the label width plus 40 (300→340, 440→480, 600→640). One or two buttons
  // keep the 300 minimum, and three widen the label to 440. The answer is the number of the button
  // chosen: a lone button 2 answers 2 to any key, and a yes/no window gives 1 for Return and 3 for
  // Escape.
  const CasoMensaje casos[] = {
      {"aviso de una palabra", "hola", false, true, false, vk::Return, 300, 340, 2},
      {"aviso con escape", "hola", false, true, false, vk::Escape, 300, 340, 2},
      {"aviso con espacio", "hola", false, true, false, vk::Space, 300, 340, 2},
      {"si/no con intro", "seguro?", true, false, true, vk::Return, 300, 340, 1},
      {"si/no con escape", "seguro?", true, false, true, vk::Escape, 300, 340, 3},
      {"tres botones", "corto", true, true, true, vk::Escape, 440, 480, 3},
      {"texto largo", largo, true, false, false, vk::Return, 600, 640, 1},
  };
  JuegoPrueba j;
  ASSERT_TRUE(j.Arrancar());
  TF_Principal& p = *j.Principal;
  TF_Mensaje& m = *p.VentanaMensaje();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    int anchoEtiqueta = -1, anchoVentana = -1, altoVentana = -1, altoEtiqueta = -1;
    // The window is measured while it is open, and the case's key is pressed before MostrarMensaje
    // returns.
    j.App->AlAbrirModal = [&](TForma&) {
      anchoEtiqueta = m.l_Texto->Width;
      altoEtiqueta = m.l_Texto->Height;
      anchoVentana = m.ClientWidth;
      altoVentana = m.ClientHeight;
      PulsarTecla(c.Tecla);
    };
    int r = p.MostrarMensaje(c.Texto, c.B1 ? "si" : "", c.B2 ? "aceptar" : "", c.B3 ? "no" : "");
    EXPECT_EQ(r, c.Respuesta);
    EXPECT_EQ(anchoEtiqueta, c.AnchoEtiqueta);
    EXPECT_EQ(anchoVentana, c.AnchoVentana);
    EXPECT_EQ(altoVentana, altoEtiqueta + 90);
    // The answering key must not act again in the game.
    TEstados soloBoton1;
    soloBoton1[isButton1] = true;
    // States and EstadosPrevios both hold only button 1, so the next frame sees no new press.
    EXPECT_EQ(p.DXInput.States, soloBoton1);
    EXPECT_EQ(p.EstadosPrevios, soloBoton1);
  }
  // Buttons keep their anchors: 20 from the left, centred, 20 from the right.
  EXPECT_EQ(m.sb_Boton1->Left, 20);
  // 640 / 2 - 70 = 250. A 140-wide button starting there is centred, and button 3 at 480 ends 20
  // short of 640.
  EXPECT_EQ(m.sb_Boton2->Left, 640 / 2 - 70);
  EXPECT_EQ(m.sb_Boton3->Left, 640 - 160);
  // Buttons sit 41 pixels above the bottom of the client area.
  EXPECT_EQ(m.sb_Boton1->Top, m.ClientHeight - 41);
}

TEST(VentanaMensaje, EspacioNoContestaUnaPreguntaSiNo) {
  JuegoPrueba j;
  ASSERT_TRUE(j.Arrancar());
  TF_Principal& p = *j.Principal;
  j.App->AlAbrirModal = [](TForma&) {
    // Space does not answer a yes/no question. Only the Escape after it does, which gives 3.
    PulsarTecla(vk::Space);
    PulsarTecla(vk::Escape);
  };
  EXPECT_EQ(p.MostrarMensaje("seguro?", "si", "", "no"), 3);
}

TEST(VentanaMensaje, NotaDeEsperaYPuntero) {
  JuegoPrueba j;
  ASSERT_TRUE(j.Arrancar());
  TF_Principal& p = *j.Principal;
  j.App->FijarPuntero(TAplicacion::TPuntero::Oculto);
  p.MostrarEspera("un momento");
  ASSERT_NE(p.VentanaEspera(), nullptr);
  EXPECT_EQ(p.VentanaEspera()->ClientWidth, 290);  // a short text still gets a 250-pixel label
  EXPECT_EQ(j.App->Puntero(), TAplicacion::TPuntero::Espera);
  p.MostrarEspera(std::string(200, 'W'));
  // A 200-character text widens the note to 620.
  EXPECT_EQ(p.VentanaEspera()->ClientWidth, 620);
  p.CerrarEspera();
  EXPECT_EQ(p.VentanaEspera(), nullptr);
  // Closing the note restores the pointer set before it, Oculto.
  EXPECT_EQ(j.App->Puntero(), TAplicacion::TPuntero::Oculto);
  // A message always removes the wait note first.
  p.MostrarEspera("cargando");
  j.ResponderCon(vk::Return);
  p.MostrarMensaje("hecho", "", p.Msg("b1"), "");
  EXPECT_EQ(p.VentanaEspera(), nullptr);
  // The pointer is back to Oculto after the message too.
  EXPECT_EQ(j.App->Puntero(), TAplicacion::TPuntero::Oculto);
}
