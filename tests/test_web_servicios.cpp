// The web services over a scripted request: what every reply makes the game
// show and do, record uploads and their replies, the request slots, and that
// the game never waits on the network.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/Jugador.h"
#include "platform/Md5.h"
#include "tests/WebPrueba.h"

using namespace pruebas;

namespace {

// The services run against a fake game J and a scripted request P. S is held by pointer so a test
// can destroy it midway and check what happens to requests still out.
class ServiciosWeb : public ::testing::Test {
protected:
  JuegoWebFalso J;
  // Shared so the test can keep steering the request (replies, Cerrar, Abrir) after handing it to
  // the services.
  std::shared_ptr<PeticionFalsa> P = std::make_shared<PeticionFalsa>();
  std::unique_ptr<web::TServiciosWeb> S = std::make_unique<web::TServiciosWeb>(J, P);

  std::string M(const char* clave) { return J.Msg(clave); }
  std::vector<std::string> TextosMensajes() const {
    std::vector<std::string> r;
    for (const auto& m : J.Mensajes) r.push_back(m.Texto);
    return r;
  }
  std::vector<std::string> TextosChat() const {
    std::vector<std::string> r;
    for (const auto& [nombre, texto] : J.Chat) {
      // Every chat line the services write must come from the name "CPU".
      EXPECT_EQ(nombre, "CPU");
      r.push_back(texto);
    }
    return r;
  }
  // Olvidadas, Pasos and Reinicios are left as they are; tests that compare them clear them or
  // take a snapshot themselves.
  void Limpiar() {
    J.Mensajes.clear();
    J.Chat.clear();
    J.Direcciones.clear();
    J.Paginas.clear();
    J.Esperas.clear();
    J.Botones.clear();
    J.Terminado = false;
  }
  // Uploads a record for `jugador` and handles its reply as the game tick
  // does once it has arrived.
  void SubirYProcesar(TJugador* jugador, const std::string& respuesta) {
    P->Responder("online/actualizarrecord.php", {respuesta});
    S->SubirRecord(jugador, false, false);
    // Needs exactly one upload queued; with a second one waiting, RecordPendiente would still be
    // true after one reply is handled.
    ASSERT_TRUE(S->RecordPendiente());
    // The reply is handled only once PeticionWeb() reports nothing in flight, as the game tick
    // would do.
    ASSERT_TRUE(EsperarHasta([&] { return !S->PeticionWeb(); }));
    S->ProcesarRespuestaRecord();
    EXPECT_FALSE(S->RecordPendiente());
  }
};

TEST_F(ServiciosWeb, ManejoComunDeLasRespuestas) {
  J.Juego.Jugador(1, true, "ANA");
  J.Juego.Jugador(2, false, "REMOTO");
  const std::string si = M("b3"), no = M("b4");
  const struct {
    const char* Nombre;
    std::string Respuesta;
    // Juntar puts m86 and "\r" before the error text, as record replies do. Jugador names the
    // player whose password an ERR3 or ERR4 may forget. EnMensaje picks a window over the chat.
    // Botones scripts the buttons pressed: 1 for yes, 3 for no.
    bool Juntar;
    const char* Jugador;
    bool EnMensaje;
    std::deque<int> Botones;
    bool Resultado;
    // Defaulted so each case lists expectations only up to the last one it needs.
    std::vector<std::string> Mensajes = {}, Chat = {}, Direcciones = {}, Paginas = {}, Olvidadas = {};
    bool Termina = false;
  } casos[] = {
      {"mensaje en ventana", "\xBF\xBF hola/mundo \xBF\xBF", false, "", true, {}, true, {"hola\rmundo"}},
      {"mensaje en el chat", "\xBF\xBFhola/mundo\xBF\xBF", false, "", false, {}, true, {}, {"hola\rmundo"}},
      {"mensaje que ofrece una direccion: si", "\xBF\xBFnueva\xBF\xBF [http://x.example/d]", false, "", true, {1},
       true, {"nueva"}, {}, {"http://x.example/d"}},
      {"mensaje que ofrece una direccion: no", "\xBF\xBFnueva\xBF\xBF [http://x.example/d]", false, "", true, {3},
       true, {"nueva"}},
      {"mensaje con una direccion que no es web", "\xBF\xBFmira\xBF\xBF[file:///etc/passwd]", false, "", true, {1},
       true, {"mira"}},
      {"una direccion sin mensaje no se ofrece", "OK [http://x.example/d]", false, "", true, {1}, true},
      {"ERR1 antes que ERR3", "*ERR3**ERR1*", false, "ANA", true, {}, false, {M("m82")}},
      {"ERR1 de un record", "*ERR1*", true, "", true, {}, false, {M("m86") + "\r" + M("m82")}},
      {"ERR2 en el chat", "*ERR2*", false, "", false, {}, false, {}, {M("m83")}},
      {"ERR2 ofrece la version nueva: si", "*ERR2* [https://x.example/nueva]", false, "", true, {1}, false,
       {M("m83")}, {}, {"https://x.example/nueva"}, {}, {}, true},
      {"ERR2 ofrece la version nueva: no", "*ERR2* [https://x.example/nueva]", false, "", true, {3}, false,
       {M("m83")}},
      {"ERR3 en ventana: si, y se olvida la contrasenya", "*ERR3*", false, "ANA", true, {1}, false, {M("m84")}, {},
       {}, {"http://lobby.prueba/registro.php?publi=n"}, {"ANA"}},
      {"ERR3 en el chat", "*ERR3*", false, "", false, {}, false, {}, {M("m86")}},
      {"ERR3 de un record en el chat", "*ERR3*", true, "", false, {}, false, {}, {M("m86") + "\r" + M("m84")}},
      {"ERR4 de un jugador remoto no toca nada", "*ERR4*", false, "REMOTO", true, {}, false, {M("m85")}},
      {"ERR4 de un jugador local", "*ERR4*", true, "ANA", false, {}, false, {}, {M("m86") + "\r" + M("m85")}, {},
       {}, {"ANA"}},
      {"mensaje y error", "\xBF\xBF" "aviso\xBF\xBF*ERR4*", false, "", true, {}, false, {"aviso", M("m85")}},
      {"mensaje con direccion y error: solo el error", "\xBF\xBF" "baja\xBF\xBF[http://x.example/] *ERR1*", false,
       "", true, {1}, false, {M("m82")}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Limpiar();
    J.Olvidadas.clear();
    J.Botones = c.Botones;
    // The result is true only when the reply carries none of the common error codes; a marked
    // message or an offered address on its own still counts as success.
    EXPECT_EQ(S->ProcesarRespuestaWeb(c.Respuesta, c.Juntar, c.Jugador, c.EnMensaje), c.Resultado);
    EXPECT_EQ(TextosMensajes(), c.Mensajes);
    EXPECT_EQ(TextosChat(), c.Chat);
    EXPECT_EQ(J.Direcciones, c.Direcciones);
    std::vector<std::string> paginas;
    for (const auto& p : J.Paginas) paginas.push_back(p.Direccion);
    EXPECT_EQ(paginas, c.Paginas);
    EXPECT_EQ(J.Olvidadas, c.Olvidadas);
    // Only a yes to the newer version offered with ERR2 ends the program. A yes to ERR3 opens the
    // registration page with publi=n and forgets the named local player's password instead.
    EXPECT_EQ(J.Terminado, c.Termina);
    // A question offering an address has the yes and no buttons; every other
    // window the accept button alone.
    for (const auto& m : J.Mensajes) {
      // A question is recognised by its first button being "b3"; its address is fetched only when
      // button 1 is pressed.
      const bool pregunta = m.Boton1 == si;
      EXPECT_EQ(m.Boton3, pregunta ? no : "");
      EXPECT_EQ(m.Boton2, pregunta ? "" : M("b1"));
    }
    // An address is opened behind the note m62.
    if (!c.Direcciones.empty()) {
      // Opening an address adds the wait note m62 and nothing else to that list.
      EXPECT_EQ(J.Esperas, std::vector<std::string>{M("m62")});
    }
  }
}

TEST_F(ServiciosWeb, CabeceraMensajeDelDiaYPaginaDeAvisos) {
  TIniFile& ini = *J.Config;
  // The seventh field is shown with "|" turned into "\r", and its id 7 is stored as UltMsg.
  S->LeerCabeceraWeb("1#0#0#0##7#hola|mundo", false);
  EXPECT_EQ(TextosMensajes(), std::vector<std::string>{"hola\rmundo"});
  EXPECT_EQ(ini.ReadString("Configuracion", "UltMsg", ""), "7");
  // The same message is shown once; an empty one never.
  Limpiar();
  // Id 7 matches UltMsg and is skipped, id 8 has no text, and a header whose first field is not a
  // number is ignored entirely.
  S->LeerCabeceraWeb("1#0#0#0##7#hola|mundo", false);
  S->LeerCabeceraWeb("1#0#0#0##8#", false);
  S->LeerCabeceraWeb("no#0#0#0##9#no es un numero", false);
  EXPECT_TRUE(J.Mensajes.empty());
  // With an address: a question; "si" fetches it and ends the program.
  J.Botones = {1};
  S->LeerCabeceraWeb("1#0#0#0##9#hay version nueva [http://x.example/n]", false);
  ASSERT_EQ(J.Mensajes.size(), 1u);
  // The question shows only the text before the "[", with the address cut out.
  EXPECT_EQ(J.Mensajes[0].Texto, "hay version nueva ");
  EXPECT_EQ(J.Mensajes[0].Boton1, M("b3"));
  EXPECT_EQ(J.Direcciones, std::vector<std::string>{"http://x.example/n"});
  EXPECT_TRUE(J.Terminado);
  Limpiar();
  J.Botones = {1};
  // A non-web address turns the question into a plain note with the accept button, and nothing is
  // fetched.
  S->LeerCabeceraWeb("1#0#0#0##10#no vale [file:///x]", false);
  ASSERT_EQ(J.Mensajes.size(), 1u);
  EXPECT_EQ(J.Mensajes[0].Boton2, M("b1"));
  EXPECT_FALSE(J.Terminado);

  // The notice page: the first header that asks for it sets the clock 15
  // days ahead; it opens once N hours have passed since then.
  Limpiar();
  const double hoy = J.AhoraDias;
  S->LeerCabeceraWeb("1#0#0#24#aviso|nuevo", false);
  // With the second argument false, the notice clock is not touched at all.
  EXPECT_EQ(ini.ReadDateTime("Configuracion", "UltAcceso2", 0), 0);
  S->LeerCabeceraWeb("1#0#0#24#aviso|nuevo", true);
  EXPECT_NEAR(ini.ReadDateTime("Configuracion", "UltAcceso2", 0), hoy + 15, 1e-4);
  // With 24 hours asked and the clock at hoy + 15, the page is due at hoy + 16: 15.9 days is still
  // early, while 16.1 opens it.
  J.AhoraDias = hoy + 15.9;
  S->LeerCabeceraWeb("1#0#0#24#aviso|nuevo", true);
  EXPECT_TRUE(J.Paginas.empty());
  J.AhoraDias = hoy + 16.1;
  S->LeerCabeceraWeb("1#0#0#24#aviso|nuevo", true);
  ASSERT_EQ(J.Paginas.size(), 1u);
  EXPECT_EQ(J.Paginas[0].Direccion, "http://lobby.prueba/index.php");
  EXPECT_EQ(J.Paginas[0].Datos, "PG=si");
  EXPECT_TRUE(J.Paginas[0].SinCerrar);
  EXPECT_EQ(TextosMensajes(), std::vector<std::string>{"aviso\rnuevo"});
  // Opening the page moves the clock to the current time; a header asking for 0 hours opens
  // nothing more.
  EXPECT_NEAR(ini.ReadDateTime("Configuracion", "UltAcceso2", 0), hoy + 16.1, 1e-4);
  S->LeerCabeceraWeb("1#0#0#0#aviso", true);
  EXPECT_EQ(J.Paginas.size(), 1u);
}

TEST_F(ServiciosWeb, RespuestasDeRecord) {
  J.CarpetaFase = "BOSQUE";
  TJugador* ana = J.Juego.Jugador(1, true, "ANA");
  const struct {
    const char* Nombre;
    std::string Respuesta;
    double Puntos;
    std::vector<std::string> Chat;
  } casos[] = {
      {"puntuacion manipulada", "@@1#0#0#0####@@*JUG*ANA*J**ERR5*FFIINN", 0.6, {M("m86") + "\r" + M("m87")}},
      {"fase manipulada", "*JUG*ANA*J**ERR6*FFIINN", 0.5, {M("m86") + "\r" + M("m88")}},
      {"fase que no esta en la web", "*JUG*ANA*J**ERR7*FFIINN", 0.4, {M("m86") + "\r" + M("m89")}},
      {"no guardado", "*JUG*ANA*J**ERR8*FFIINN", 1000, {M("m86")}},
      {"guardado", "*JUG*ANA*J*OKFFIINN", 1000, {}},
      {"sin jugador nombrado", "*ERR5*FFIINN", 1000, {M("m86") + "\r" + M("m87")}},
      {"otro jugador", "*JUG*BEA*J**ERR6*FFIINN", 1000, {M("m86") + "\r" + M("m88")}},
      {"cortada: sin FFIINN", "*JUG*ANA*J**ERR5*", 1000, {}},
      {"despues de FFIINN no cuenta", "*JUG*ANA*J*OKFFIINN*ERR5*", 1000, {}},
      {"vacia", "", 1000, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Limpiar();
    ana->FPuntos = 1000;
    SubirYProcesar(ana, c.Respuesta);
    // ERR5, ERR6, ERR7 and ERR9 set the score to a fixed value (0.6, 0.5, 0.4, 0.7) whatever it
    // was, and only for the player the reply names. A reply with no "*JUG*", another name, no
    // FFIINN or no text at all changes no score.
    EXPECT_DOUBLE_EQ(ana->FPuntos, c.Puntos);
    EXPECT_EQ(TextosChat(), c.Chat);
    // Every case here ends in the chat or in nothing; none opens a window.
    EXPECT_TRUE(J.Mensajes.empty());
  }

  // A stage newer on the web: "si" ends the program only to fetch it from an
  // address the reply names.
  const struct {
    const char* Nombre;
    std::string Respuesta;
    int Boton;
    bool Termina;
  } nuevas[] = {
      {"con direccion, si", "*JUG*ANA*J**ERR9*[http://x.example/fase.zip]FFIINN", 1, true},
      {"con direccion, no", "*JUG*ANA*J**ERR9*[http://x.example/fase.zip]FFIINN", 3, false},
      {"sin direccion, si", "*JUG*ANA*J**ERR9*FFIINN", 1, false},
      {"direccion que no es web, si", "*JUG*ANA*J**ERR9*[ftp://x.example/f]FFIINN", 1, false},
  };
  for (const auto& c : nuevas) {
    SCOPED_TRACE(c.Nombre);
    Limpiar();
    ana->FPuntos = 1000;
    J.Botones = {c.Boton};
    SubirYProcesar(ana, c.Respuesta);
    // ERR9 sets the score to 0.7 whichever button is pressed.
    EXPECT_DOUBLE_EQ(ana->FPuntos, 0.7);
    ASSERT_EQ(J.Mensajes.size(), 1u);
    EXPECT_EQ(J.Mensajes[0].Texto, M("m86") + "\r" + M("m90"));
    EXPECT_EQ(J.Mensajes[0].Boton1, M("b3"));
    EXPECT_EQ(J.Terminado, c.Termina);
    EXPECT_EQ(J.Direcciones.size(), c.Termina ? 1u : 0u);
  }
}

TEST_F(ServiciosWeb, ElRecordEsDelJugadorLocalYSeAvisaEnElChatSiHayOtros) {
  J.CarpetaFase = "BOSQUE";
  // A remote player took the same name first: the reply is about the local one.
  TJugador* remoto = J.Juego.Jugador(1, false, "ANA");
  // The remote ANA takes the lower slot; the checks on remoto below show it is never touched.
  TJugador* ana = J.Juego.Jugador(2, true, "ANA");
  remoto->FPuntos = ana->FPuntos = 1000;
  SubirYProcesar(ana, "*JUG*ANA*J**ERR4*FFIINN");
  // Alone on this computer: a window, and its password is forgotten.
  EXPECT_EQ(TextosMensajes(), std::vector<std::string>{M("m86") + "\r" + M("m85")});
  EXPECT_EQ(J.Olvidadas, std::vector<std::string>{"ANA"});
  SubirYProcesar(ana, "*JUG*ANA*J**ERR5*FFIINN");
  // ERR5 lowers only the local ANA, to 0.6.
  EXPECT_DOUBLE_EQ(ana->FPuntos, 0.6);
  EXPECT_DOUBLE_EQ(remoto->FPuntos, 1000);

  // With another local player the errors go to the chat.
  Limpiar();
  J.Juego.Jugador(3, true, "BEA");
  SubirYProcesar(ana, "*JUG*ANA*J**ERR4*FFIINN");
  EXPECT_TRUE(J.Mensajes.empty());
  EXPECT_EQ(TextosChat(), std::vector<std::string>{M("m86") + "\r" + M("m85")});

  // A window the reply opens lets the game run; the player may leave
  // meanwhile: its score is then left alone.
  Limpiar();
  J.Juego.QuitarJugador(3, "5");
  // The window callback removes the local ANA while her reply is being handled. Pressing 3 lets
  // the program go on, and the remote ANA keeps 1000.
  J.AlMostrarMensaje = [&] { J.Juego.QuitarJugador(2, "5"); };
  J.Botones = {3};
  SubirYProcesar(ana, "*JUG*ANA*J**ERR9*FFIINN");
  EXPECT_EQ(J.Mensajes.size(), 1u);
  EXPECT_DOUBLE_EQ(remoto->FPuntos, 1000);
}

TEST_F(ServiciosWeb, QueRecordSeSubeYComo) {
  TJugador* ana = J.Juego.Jugador(1, true, "ANA");
  ana->FPuntos = 1234.99;
  ana->FPuntosFase = 567.5;
  ana->FPais = "gb";
  J.Contrasenyas["ANA"] = "secreta";
  J.HuellaFase = "0123456789abcdef0123456789abcdef";
  J.VersionFase = 4;

  // No stage loaded: nothing goes out.
  S->SubirRecord(ana, true, true);
  EXPECT_FALSE(S->RecordPendiente());
  J.CarpetaFase = "BOSQUE";
  // Off-line uploads switched off in the profile: nothing, unless in a session.
  ana->FSubirOffline = false;
  S->SubirRecord(ana, true, true);
  EXPECT_FALSE(S->RecordPendiente());
  J.Online = true;
  S->SubirRecord(ana, true, true);
  EXPECT_TRUE(S->RecordPendiente());
  // A remote player's record is its own computer's to upload.
  TJugador* remoto = J.Juego.Jugador(2, false, "REMOTO");
  // Neither a remote player nor a null one queues anything, so only two requests go out in all.
  S->SubirRecord(remoto, false, false);
  S->SubirRecord(nullptr, false, false);
  // A cheat: the player is told, and the record still goes, marked.
  J.Trucos = true;
  J.Online = false;
  ana->FSubirOffline = true;
  S->SubirRecord(ana, false, false);
  // Cheats add the m96 line to the chat, and the second request below carries trk=S.
  EXPECT_EQ(TextosChat(), std::vector<std::string>{M("m96")});

  ASSERT_TRUE(EsperarHasta([&] { return P->NumPedidas() == 2; }));
  const std::vector<std::string> pedidas = P->Pedidas();
  // Rec and ReF are the scores cut to whole numbers, 1234.99 to 1234 and 567.5 to 567. The
  // password goes out as MD5, and so does the check string made by joining Rec, Fas, Jug and ReF,
  // "1234BOSQUEANA567".
  const std::string base =
      "http://lobby.prueba/online/actualizarrecord.php?Fas=BOSQUE&Jug=ANA&Pas=" + md5::DeTexto("secreta") +
      "&Rec=1234&ReF=567&CRC=" + md5::DeTexto("1234BOSQUEANA567") +
      "&CRF=0123456789abcdef0123456789abcdef&CRE=e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0&Lng=gb&Ver=22&SVer=A&VFas=4";
  // The first upload had both flags true and a session, the second none of them, so Vic, Onl and
  // VOn turn from S to N.
  EXPECT_EQ(pedidas[0], base + "&Vic=S&Onl=S&VOn=S&Idm=Espa%F1ol&idp=0&trk=N");
  EXPECT_EQ(pedidas[1], base + "&Vic=N&Onl=N&VOn=N&Idm=Espa%F1ol&idp=0&trk=S");
  EXPECT_EQ(P->Tiempos(), (std::vector<int>{web::kTiempoRecord, web::kTiempoRecord}));
}

TEST_F(ServiciosWeb, LasPeticionesVanPorTurnoYElRefrescoNoPisaElRecord) {
  J.CarpetaFase = "BOSQUE";
  TJugador* ana = J.Juego.Jugador(1, true, "ANA");
  TJugador* bea = J.Juego.Jugador(2, true, "BEA");
  ana->FPuntos = bea->FPuntos = 1000;
  P->Responder("online/actualizarrecord.php", {"*JUG*ANA*J**ERR5*FFIINN", "*JUG*BEA*J**ERR6*FFIINN"});
  P->Responder("online/publicarpartida.php", {"&&9.9.9.9#*JUG*ANA*J**ERR7*FFIINN"});
  // Cerrar holds every reply back until Abrir, so the calls below are seen returning while their
  // requests are stuck.
  P->Cerrar();
  // Two uploads at one stage end, and a refresh of the hosted game while they
  // are out: every call returns at once.
  S->SubirRecord(ana, true, true);
  S->SubirRecord(bea, true, false);
  // The refresh returns true and marks the game published before any reply has come.
  EXPECT_TRUE(S->PublicarPartida(false));
  EXPECT_TRUE(J.Publicada);
  // The refresh has its own slot: it goes out while the first upload waits.
  ASSERT_TRUE(EsperarHasta([&] { return P->NumPedidas() == 2; }));
  // The first upload is still out and BEA's has not started: uploads go one at a time, so only two
  // requests have gone so far.
  EXPECT_TRUE(S->PeticionWeb());
  S->ProcesarRespuestaRecord();  // nothing has arrived
  EXPECT_TRUE(S->RecordPendiente());
  P->Abrir();
  // Releasing the replies lets the first upload finish, and BEA's goes out as the third request.
  ASSERT_TRUE(EsperarHasta([&] { return !S->PeticionWeb() && P->NumPedidas() == 3; }));
  const std::vector<std::string> pedidas = P->Pedidas();
  EXPECT_NE((pedidas[0] + pedidas[1]).find("publicarpartida.php"), std::string::npos);
  EXPECT_NE((pedidas[0] + pedidas[1]).find("Jug=ANA"), std::string::npos);
  EXPECT_NE(pedidas[2].find("Jug=BEA"), std::string::npos);
  // Each reply goes to its own upload; the refresh's reply to nobody.
  S->ProcesarRespuestaRecord();
  S->ProcesarRespuestaRecord();
  // Each error applies to the player named in its own reply (ANA 0.6, BEA 0.5); the refresh's ERR7
  // lowers nobody.
  EXPECT_FALSE(S->RecordPendiente());
  EXPECT_DOUBLE_EQ(ana->FPuntos, 0.6);
  EXPECT_DOUBLE_EQ(bea->FPuntos, 0.5);
  EXPECT_EQ(TextosChat(), (std::vector<std::string>{M("m86") + "\r" + M("m87"), M("m86") + "\r" + M("m88")}));

  // A window opened while one reply is handled lets ticks run: they leave
  // the next reply for later.
  Limpiar();
  P->Responder("online/actualizarrecord.php", {"*JUG*ANA*J**ERR9*FFIINN", "*JUG*BEA*J**ERR8*FFIINN"});
  S->SubirRecord(ana, false, false);
  S->SubirRecord(bea, false, false);
  ASSERT_TRUE(EsperarHasta([&] { return !S->PeticionWeb(); }));
  J.AlMostrarMensaje = [&] { S->ProcesarRespuestaRecord(); };
  // Handling ANA's ERR9 opens a window. The nested call from AlMostrarMensaje must not take BEA's
  // ERR8 meanwhile, so the chat stays empty and one record is still pending.
  S->ProcesarRespuestaRecord();
  EXPECT_TRUE(J.Chat.empty());
  EXPECT_TRUE(S->RecordPendiente());
  J.AlMostrarMensaje = nullptr;
  S->ProcesarRespuestaRecord();
  // Once the window has closed, the next call handles BEA's ERR8, which adds only the m86 line.
  EXPECT_EQ(TextosChat(), std::vector<std::string>{M("m86")});
}

TEST_F(ServiciosWeb, PublicarUnaPartidaNueva) {
  J.Anfitrion.Jugadores = {"ANA"};
  S->NombreUsuario = "ana";
  S->ClaveUsuario = "clave";
  const struct {
    const char* Nombre;
    std::string Respuesta;
    bool Resultado;
    std::string IP;
    std::vector<std::string> Mensajes;
  } casos[] = {
      {"con la direccion publica", "&& 83.1.2.3 #OKFFIINN&&6.6.6.6#", true, "83.1.2.3", {}},
      {"sin direccion", "OKFFIINN", true, "1.2.3.4", {M("m39")}},
      {"sin respuesta", "", false, "1.2.3.4", {M("m38")}},
      {"cortada", "&&83.1.2.3#OK", false, "1.2.3.4", {M("m38")}},
      {"contrasenya mala", "*ERR4*FFIINN", false, "1.2.3.4", {M("m85")}},
      {"datos no validos", "\xBF\xBF" "comentario demasiado largo\xBF\xBF" "FFIINN", true, "1.2.3.4",
       {"comentario demasiado largo", M("m39")}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Limpiar();
    J.IP = "1.2.3.4";
    // Publicada starts opposite to the expected result, so each case shows that the call set it.
    J.Publicada = !c.Resultado;
    // Every publish, failed or not, adds one to Reinicios and shows and closes the wait note m61.
    const int reinicios = J.Reinicios;
    P->Responder("online/publicarpartida.php", {c.Respuesta});
    EXPECT_EQ(S->PublicarPartida(true), c.Resultado);
    EXPECT_EQ(J.Publicada, c.Resultado);
    EXPECT_EQ(J.IP, c.IP);
    EXPECT_EQ(TextosMensajes(), c.Mensajes);
    EXPECT_EQ(J.Esperas, std::vector<std::string>{M("m61")});
    EXPECT_FALSE(J.EsperaAbierta);
    EXPECT_EQ(J.Reinicios, reinicios + 1);
  }
  // The true argument adds Nueva=S, and the publish deadline is kTiempoPublicar.
  EXPECT_NE(P->Pedidas().back().find("&Nueva=S"), std::string::npos);
  EXPECT_EQ(P->Tiempos().back(), web::kTiempoPublicar);
}

TEST_F(ServiciosWeb, QuitarYComprobarLaPartida) {
  J.IP = "83.1.2.3";
  J.Puerto = 6501;
  const struct {
    std::string Respuesta;
    bool Borrada, Accesible;
  } casos[] = {
      {" OK", true, true}, {"OK\r\n", true, true}, {"ok", false, true},
      {"", false, true},   {"ERROR", false, false}, {"NO OK", false, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Respuesta);
    Limpiar();
    J.Publicada = true;
    P->Responder("online/borrarpartida.php", {c.Respuesta});
    P->Responder("online/partidaexistente.php", {c.Respuesta});
    // Removal counts only when the reply trims to "OK": " OK" and "OK\r\n" pass, while "ok", "NO
    // OK" and the empty reply do not. Access fails only on "ERROR"; an empty or unknown reply
    // still counts as reachable.
    EXPECT_EQ(S->BorrarPartida(), c.Borrada);
    EXPECT_EQ(J.Publicada, !c.Borrada);
    EXPECT_EQ(S->ComprobarAcceso(), c.Accesible);
    // Each pass shows the wait notes m60 and then m103, both closed again.
    EXPECT_EQ(J.Esperas, (std::vector<std::string>{M("m60"), M("m103")}));
    EXPECT_FALSE(J.EsperaAbierta);
  }
  const std::vector<std::string> pedidas = P->Pedidas();
  EXPECT_EQ(pedidas[0], "http://lobby.prueba/online/borrarpartida.php?IP=83.1.2.3&Puerto=6501");
  // The two pages spell the same values differently: IP and Puerto for removal, ip and port for
  // the check.
  EXPECT_EQ(pedidas[1], "http://lobby.prueba/online/partidaexistente.php?ip=83.1.2.3&port=6501");

  // While the program closes the removal is sent and not awaited.
  P->Cerrar();
  J.CerrandoPrograma = true;
  J.Publicada = true;
  const int pasos = J.Pasos;
  EXPECT_TRUE(S->BorrarPartida());
  EXPECT_FALSE(J.Publicada);
  // Pasos is unchanged: the game loop was not stepped, so the call returned without waiting.
  EXPECT_EQ(J.Pasos, pasos);
  ASSERT_TRUE(EsperarHasta([&] { return P->NumPedidas() == pedidas.size() + 1; }));
  // It still reaches the server when the services end right away.
  P->Abrir();
  S.reset();
  // Destroying the services right after leaves the removal request uncancelled.
  EXPECT_EQ(P->Canceladas(), 0);
}

TEST_F(ServiciosWeb, LeerLaListaDePartidas) {
  S->NombreUsuario = "ana";
  S->ClaveUsuario = "clave";
  S->PaisUsuario = "es";
  // IndiC 4 is sent as idp=5 in the list request checked below.
  J.Config->WriteInteger("Configuracion", "IndiC", 4);
  const std::string partida = "bea#10.0.0.9#PC BEA#LAGO#1#1#hola#BEA#22#es#S#6502#$@#";
  const struct {
    const char* Nombre;
    std::string Respuesta;
    web::TResultadoPartidas Resultado;
    size_t Partidas;
    std::vector<std::string> Mensajes;
  } casos[] = {
      {"sin respuesta", "", web::TResultadoPartidas::SinRespuesta, 0, {M("m72")}},
      {"cortada", "@@1@@$$" + partida + partida, web::TResultadoPartidas::SinRespuesta, 0, {M("m72")}},
      {"cuenta desconocida", "@@1@@*ERR3*FFIINN", web::TResultadoPartidas::Rechazada, 0, {M("m84")}},
      {"vacia", "@@1#0#0#0####@@$$ $$FFIINN", web::TResultadoPartidas::Vacia, 0, {M("m73")}},
      {"dos partidas", "@@1@@$$" + partida + partida + "$$FFIINN", web::TResultadoPartidas::Leidas, 2, {}},
      {"una que no se lee", "$$" + partida + "x#y#$@#" + partida + "$$FFIINN", web::TResultadoPartidas::Leidas, 1,
       {M("m74")}},
      {"mensaje del dia", "@@1#0#0#0##3#bienvenidos@@$$" + partida + "$$FFIINN", web::TResultadoPartidas::Leidas,
       1, {"bienvenidos"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Limpiar();
    P->Responder("online/leerpartidas.php", {c.Respuesta});
    // Starts with three entries, so the size check shows the list is replaced, not appended to,
    // whatever the outcome.
    std::vector<web::TPartida> lista(3);
    EXPECT_EQ(S->LeerPartidas(lista), c.Resultado);
    // In "una que no se lee" the bad record between two good ones adds m74, and only the record
    // before it stays.
    EXPECT_EQ(lista.size(), c.Partidas);
    EXPECT_EQ(TextosMensajes(), c.Mensajes);
    if (!lista.empty()) {
      EXPECT_EQ(lista[0].PuertoPartida, 6502);
    }
  }
  // Ver=22 and SVer=A go out with every list request, and the password only as MD5.
  EXPECT_EQ(P->Pedidas().back(), "http://lobby.prueba/online/leerpartidas.php?Ver=22&SVer=A&Lng=es&Jug=ana&Pas=" +
                                     md5::DeTexto("clave") + "&Idm=Espa%F1ol&idp=5");
  // The list never opens the notice page.
  EXPECT_TRUE(J.Paginas.empty());
}

TEST_F(ServiciosWeb, CambiarLaContrasenya) {
  const struct {
    std::string Respuesta;
    bool Cambiada;
    const char* Mensaje;
  } casos[] = {
      {"", false, "m76"},     {"OK", true, "m78"},    {"ERR1", false, "m77"},
      {"ERR2", false, "m79"}, {"ERR3", false, "m80"}, {"que?", false, "m81"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Respuesta);
    Limpiar();
    // This page sits at the server root, not under online/.
    P->Responder("cambiarcontrasenya.php", {c.Respuesta});
    EXPECT_EQ(S->CambiarContrasenya("ana", "vieja", "nueva"), c.Cambiada);
    // Each reply maps to one note: blank m76, OK m78, ERR1 to ERR3 m77, m79 and m80, anything else
    // m81. Only OK counts as changed.
    EXPECT_EQ(J.Esperas, std::vector<std::string>{M("m75")});
    EXPECT_EQ(TextosMensajes(), std::vector<std::string>{M(c.Mensaje)});
  }
  // Both passwords go out as MD5, the old one in Pas and the new one in NPa.
  EXPECT_EQ(P->Pedidas().back(), "http://lobby.prueba/cambiarcontrasenya.php?Jug=ana&Pas=" + md5::DeTexto("vieja") +
                                     "&NPa=" + md5::DeTexto("nueva"));
}

TEST_F(ServiciosWeb, ElJuegoNuncaEsperaALaRed) {
  // A request that does not come back until the test lets it.
  P->Cerrar();
  P->Responder("online/leerpartidas.php", {"$$" + std::string("a#b#c#d#1#1#e#f#22#g#S#6500#") + "$$FFIINN"});
  // Waiting operations keep the game running: the loop is called until the
  // reply is there.
  int pasosAlLlegar = 0;
  J.AlProcesar = [&] {
    // The reply is let through on the 50th step, so LeerPartidas can return only after the loop
    // has run 50 times.
    if (J.Pasos == 50) {
      pasosAlLlegar = J.Pasos;
      P->Abrir();
    }
  };
  std::vector<web::TPartida> lista;
  EXPECT_EQ(S->LeerPartidas(lista), web::TResultadoPartidas::Leidas);
  EXPECT_EQ(pasosAlLlegar, 50);
  EXPECT_EQ(lista.size(), 1u);

  // The program ending while a reply is awaited ends the wait with no reply.
  P->Cerrar();
  J.AlProcesar = [&] {
    // Setting Terminado while the request is stuck ends the wait after 60 steps, with SinRespuesta
    // and m72.
    if (J.Pasos > 60) J.Terminado = true;
  };
  EXPECT_EQ(S->LeerPartidas(lista), web::TResultadoPartidas::SinRespuesta);
  EXPECT_EQ(TextosMensajes().back(), M("m72"));

  // The services end without waiting for the stuck request: it is cut short.
  S.reset();
  // Exactly one request is cancelled, the stuck one, since the first list request had already
  // finished.
  EXPECT_EQ(P->Canceladas(), 1);
}

TEST_F(ServiciosWeb, PaginasDelServidor) {
  S->AbrirRegistro();
  S->AbrirRecords();
  ASSERT_EQ(J.Paginas.size(), 2u);
  EXPECT_EQ(J.Paginas[0].Direccion, "http://lobby.prueba/registro.php");
  // The records page carries publi=n; unlike the notice page, it has no post data and SinCerrar is
  // unset.
  EXPECT_EQ(J.Paginas[1].Direccion, "http://lobby.prueba/jugadores.php?publi=n");
  EXPECT_EQ(J.Paginas[1].Datos, "");
  EXPECT_FALSE(J.Paginas[1].SinCerrar);
}

}  // namespace
