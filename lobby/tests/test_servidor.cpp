// The lobby server over HTTP on 127.0.0.1, with the game's own requests, for
// SQLite and for PostgreSQL (a throw-away cluster). Requests name the client
// address through X-Forwarded-For (the fixture's lobby trusts it, as it would
// behind a proxy), so several computers can be played from one test; every
// such address is a loopback one.
#include <gtest/gtest.h>

#include <map>

#include "engine/VRXMapa.h"
#include "lobby/Protocolo.h"
#include "lobby/tests/AyudasLobby.h"
#include "lobby/tests/PostgresCompartido.h"
#include "platform/Md5.h"
#include "platform/Rutas.h"
#include "platform/Texto.h"

namespace lobby {
namespace {

using pruebas::ConsultaRecord;
using pruebas::LeerListaJuego;
using pruebas::Md5Clave;
using pruebas::PedirJuego;
using pruebas::TEscucha;
using pruebas::TLobbyPrueba;
using pruebas::TPartidaLeida;

// Runs every test once per storage backend, named by the parameter. FBase is the database string
// handed to each lobby built by Lobby(). It stays empty for SQLite and is a fresh PostgreSQL
// database otherwise. The static helpers build the exact key/value pairs the game sends, so tests
// can copy them and alter single fields.
class LobbyServidor : public ::testing::TestWithParam<std::string> {
protected:
  void SetUp() override {
    // For PostgreSQL a new database is asked for on each test. An empty string means none could be
    // made, and GTEST_FAIL in SetUp stops the test body from running.
    if (GetParam() == "postgresql") {
      FBase = pruebas::BasePostgresNueva();
      if (FBase.empty()) GTEST_FAIL() << "no PostgreSQL database";
    }
  }
  // The port check is a non-fatal EXPECT, so the lobby is still returned and the test goes on even
  // if it is not listening.
  std::unique_ptr<TLobbyPrueba> Lobby(TOpcionesLobby opciones = TLobbyPrueba::Opciones()) {
    auto l = std::make_unique<TLobbyPrueba>(FBase, opciones);
    EXPECT_GT(l->Puerto(), 0);
    return l;
  }

  // The pair order matters: tests index into it (index 8 is "Jug") and the injection test
  // overwrites each position in turn. The password is sent as Md5Clave, not in plain text. nueva
  // picks "S" for a first publication and "N" for a refresh of an existing listing.
  static url::TPares Publicacion(const std::string& cuenta, const std::string& clave, int puerto,
                                 const std::string& comentario = "sala de pruebas", bool nueva = true) {
    return {{"Ser", cuenta},        {"Pas", Md5Clave(clave)},
            {"Ver", "22"},          {"SVe", "A"},
            {"Lng", "es"},          {"Com", comentario},
            {"Por", std::to_string(puerto)},
            {"NJu", "2"},           {"Jug", "PEPE , ANA"},
            {"Niv", "3"},           {"Equ", "salon"},
            {"Fas", "Bosque"},      {"Nueva", nueva ? "S" : "N"}};
  }
  // Passing "21" or an empty version is how the error tests get *ERR2*. As with publishing, the
  // password goes out as Md5Clave.
  static url::TPares Lista(const std::string& cuenta, const std::string& clave, const std::string& version = "22") {
    return {{"Ver", version}, {"SVer", "A"},      {"Lng", "es"}, {"Jug", cuenta},
            {"Pas", Md5Clave(clave)}, {"Idm", "Espa\xF1ol"}, {"idp", "1"}};
  }
  // Lists as "ana" by default. rfind(x, 0) == 0 is a starts-with test, so a list reply must begin
  // with "@@". Both checks are non-fatal, so on a bad reply the returned vector may be empty or
  // partial, and the caller's size check reports it.
  std::vector<TPartidaLeida> Listar(TLobbyPrueba& l, const std::string& cuenta = "ana",
                                    const std::string& clave = "clave-ana") {
    std::vector<TPartidaLeida> p;
    const std::string r = PedirJuego(l.Puerto(), "online/leerpartidas.php", Lista(cuenta, clave));
    EXPECT_EQ(r.rfind("@@", 0), 0u) << r;
    EXPECT_TRUE(LeerListaJuego(r, p)) << r;
    return p;
  }
  std::string Record(TLobbyPrueba& l, const url::TPares& consulta, const std::string& desde = "") {
    return PedirJuego(l.Puerto(), "online/actualizarrecord.php", consulta, desde);
  }
  // Digest of the folder stage computed as the game computes it; record uploads quote it and a
  // different value gets *ERR6*.
  static std::string HuellaBosque(TLobbyPrueba& l) { return CalcularHuellaCarpeta(l.CarpetaFases() + "/Bosque"); }
  // MD5 of the enemy file found in a folder next to the stages folder; uploads quote it, and a
  // changed value also gets *ERR6*.
  static std::string HuellaEnemigos(TLobbyPrueba& l) {
    return md5::DeFichero(l.CarpetaFases() + "/../Enemigos/Enemigos.ini");
  }

  // Empty for SQLite; set in SetUp for PostgreSQL.
  std::string FBase;
};

TEST_P(LobbyServidor, RegistroPorFormularioYCuentaGuardadaSoloComoHashLento) {
  auto l = Lobby();
  // The game refuses blanks in passwords, so the page does too.
  EXPECT_FALSE(l->Registrar("PePe", "mi clave", "fr"));
  EXPECT_FALSE(l->Almacen().LeerCuenta("pepe"));
  ASSERT_TRUE(l->Registrar("PePe", "mi-clave", "fr"));
  const auto cuenta = l->Almacen().LeerCuenta("pepe");  // stored in lower case
  ASSERT_TRUE(cuenta);
  EXPECT_EQ(cuenta->Pais, "fr");
  // The stored value has the argon2id prefix and contains neither the MD5 the game sends nor the
  // plain password.
  EXPECT_EQ(cuenta->Clave.rfind("$argon2id$", 0), 0u);
  EXPECT_EQ(cuenta->Clave.find(Md5Clave("mi-clave")), std::string::npos);
  EXPECT_EQ(cuenta->Clave.find("mi-clave"), std::string::npos);
  // The name is taken, in any case.
  EXPECT_FALSE(l->Registrar("PEPE", "otra"));

  // A non-ASCII password hashes its Windows-1252 bytes, as the game does.
  ASSERT_TRUE(l->Registrar("nando", "ca\xC3\xB1" "a"));  // "caña" sent by the browser in UTF-8
  // The browser registered with UTF-8, and the game lists with the single Windows-1252 byte; "$$"
  // appears only in a successful list reply, so finding it proves both hash the same bytes.
  EXPECT_NE(PedirJuego(l->Puerto(), "online/leerpartidas.php", Lista("nando", "ca\xF1" "a")).find("$$"),
            std::string::npos);
}

TEST_P(LobbyServidor, FormulariosDeRegistroRechazados) {
  auto l = Lobby();
  ASSERT_TRUE(l->Registrar("pepe", "x"));
  // Each case is one form that must be refused; que labels the failure output.
  struct Caso {
    const char* que;
    url::TPares campos;
  } casos[] = {
      {"blank in the name", {{"nombre", "pe pe"}, {"clave", "a"}, {"clave2", "a"}, {"pais", "es"}}},
      {"name too long", {{"nombre", "abcdefghijklmnop"}, {"clave", "a"}, {"clave2", "a"}, {"pais", "es"}}},
      {"empty name", {{"nombre", ""}, {"clave", "a"}, {"clave2", "a"}, {"pais", "es"}}},
      {"markup in the name", {{"nombre", "<b>x</b>"}, {"clave", "a"}, {"clave2", "a"}, {"pais", "es"}}},
      {"quote in the name", {{"nombre", "x' OR '1'='1"}, {"clave", "a"}, {"clave2", "a"}, {"pais", "es"}}},
      {"empty password", {{"nombre", "luis"}, {"clave", ""}, {"clave2", ""}, {"pais", "es"}}},
      {"password too long", {{"nombre", "luis"}, {"clave", std::string(65, 'a')}, {"clave2", std::string(65, 'a')},
                             {"pais", "es"}}},
      {"passwords differ", {{"nombre", "luis"}, {"clave", "a"}, {"clave2", "b"}, {"pais", "es"}}},
      {"unknown country", {{"nombre", "luis"}, {"clave", "a"}, {"clave2", "a"}, {"pais", "zz"}}},
      {"taken name", {{"nombre", "pepe"}, {"clave", "a"}, {"clave2", "a"}, {"pais", "es"}}},
  };
  // Every case must answer 400 with the error block, and the 16-character and 65-character cases
  // show those lengths are over the limit.
  for (const Caso& c : casos) {
    std::string pagina;
    EXPECT_EQ(pruebas::EnviarFormulario(l->Puerto(), "/registro.php", c.campos, pagina), 400) << c.que;
    EXPECT_NE(pagina.find("id=\"error\""), std::string::npos) << c.que;
    EXPECT_EQ(pagina.find("<b>x</b>"), std::string::npos) << c.que;  // the typed name comes back escaped
  }
  // Only "pepe" from the setup exists after all ten refusals, so no case created an account.
  EXPECT_EQ(l->Almacen().NumeroJugadores(), 1);
}

TEST_P(LobbyServidor, PartidaPublicadaSeListaSoloTrasAlcanzarSuPuerto) {
  auto l = Lobby();
  ASSERT_TRUE(l->Registrar("pepe", "clave-pepe"));
  ASSERT_TRUE(l->Registrar("ana", "clave-ana"));
  TEscucha anfitrion;

  const std::string r =
      PedirJuego(l->Puerto(), "online/publicarpartida.php", Publicacion("PEPE", "clave-pepe", anfitrion.Puerto()));
  // The host learns its address as the lobby sees it.
  EXPECT_EQ(r.rfind("&&127.0.0.1#", 0), 0u) << r;
  EXPECT_EQ(r.find("*ERR"), std::string::npos) << r;

  // Field positions in a list entry: 0 account, 1 address, 3 stage, 5 level, 6 comment, 7 players,
  // 8 version, 11 port. The account "PEPE" and the players "PEPE , ANA" come back in lower case,
  // and so does the stage "Bosque".
  const std::vector<TPartidaLeida> p = Listar(*l);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].Campos[0], "pepe");
  EXPECT_EQ(p[0].Campos[1], "127.0.0.1");
  EXPECT_EQ(p[0].Campos[3], "bosque");
  EXPECT_EQ(p[0].Campos[5], "3");
  EXPECT_EQ(p[0].Campos[6], "sala de pruebas");
  EXPECT_EQ(p[0].Campos[7], "pepe , ana");
  EXPECT_EQ(p[0].Campos[8], "22");
  EXPECT_EQ(p[0].Campos[11], std::to_string(anfitrion.Puerto()));

  // A host nobody can reach is kept off the list, and the game is told.
  const int cerrado = pruebas::PuertoLibre();
  // The reply is not checked; only whether the game shows up in the list matters here.
  PedirJuego(l->Puerto(), "online/publicarpartida.php", Publicacion("ana", "clave-ana", cerrado), "127.0.0.2");
  EXPECT_EQ(Listar(*l).size(), 1u);
  EXPECT_EQ(PedirJuego(l->Puerto(), "online/partidaexistente.php", {{"ip", "127.0.0.2"}, {"port", std::to_string(cerrado)}},
                       "127.0.0.2"),
            "ERROR");
  // Once its port opens, the next check lists it.
  TEscucha tarde("127.0.0.2", cerrado);
  ASSERT_EQ(tarde.Puerto(), cerrado);
  EXPECT_EQ(PedirJuego(l->Puerto(), "online/partidaexistente.php", {{"ip", "127.0.0.2"}, {"port", std::to_string(cerrado)}},
                       "127.0.0.2"),
            "OK");
  EXPECT_EQ(Listar(*l).size(), 2u);
  // Only the asking computer's own port is ever tried.
  EXPECT_EQ(PedirJuego(l->Puerto(), "online/partidaexistente.php",
                       {{"ip", "127.0.0.1"}, {"port", std::to_string(anfitrion.Puerto())}}, "127.0.0.2"),
            "ERROR");
}

TEST_P(LobbyServidor, UnaPartidaSinRefrescarCaducaYUnRefrescoLaMantiene) {
  auto l = Lobby();
  ASSERT_TRUE(l->Registrar("pepe", "clave-pepe"));
  ASSERT_TRUE(l->Registrar("ana", "clave-ana"));
  // Two listings by the same account, told apart only by port.
  TEscucha a, b;
  PedirJuego(l->Puerto(), "online/publicarpartida.php", Publicacion("pepe", "clave-pepe", a.Puerto()));
  PedirJuego(l->Puerto(), "online/publicarpartida.php", Publicacion("pepe", "clave-pepe", b.Puerto()));
  ASSERT_EQ(Listar(*l).size(), 2u);

  // The game refreshes every 300 s; a listing lasts 360 s.
  l->Avanzar(300);
  PedirJuego(l->Puerto(), "online/publicarpartida.php",
             Publicacion("pepe", "clave-pepe", a.Puerto(), "renovada", false));
  l->Avanzar(59);
  EXPECT_EQ(Listar(*l).size(), 2u);
  // At t=361 b is past 360 s while a is 61 s past its refresh, so only a remains, carrying the
  // refreshed comment.
  l->Avanzar(2);  // b: 361 s without news
  std::vector<TPartidaLeida> p = Listar(*l);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].Campos[11], std::to_string(a.Puerto()));
  EXPECT_EQ(p[0].Campos[6], "renovada");
  // t=661: a is now 361 s past its refresh, so nothing is left.
  l->Avanzar(300);
  EXPECT_TRUE(Listar(*l).empty());
  // Expired games are also removed from storage, not only hidden.
  EXPECT_FALSE(l->Almacen().LeerPartida("127.0.0.1", b.Puerto()));
}

TEST_P(LobbyServidor, BorrarPartida) {
  auto l = Lobby();
  ASSERT_TRUE(l->Registrar("pepe", "clave-pepe"));
  ASSERT_TRUE(l->Registrar("ana", "clave-ana"));
  // Held by unique_ptr so the listener can be closed halfway through the test.
  auto anfitrion = std::make_unique<TEscucha>();
  const int puerto = anfitrion->Puerto();
  PedirJuego(l->Puerto(), "online/publicarpartida.php", Publicacion("pepe", "clave-pepe", puerto));
  ASSERT_EQ(Listar(*l).size(), 1u);
  const url::TPares borrar = {{"IP", "127.0.0.1"}, {"Puerto", std::to_string(puerto)}};
  // Another computer cannot remove a game that is still reachable...
  EXPECT_EQ(PedirJuego(l->Puerto(), "online/borrarpartida.php", borrar, "127.0.0.3"), "ERROR");
  EXPECT_EQ(Listar(*l).size(), 1u);
  // ...but can once it is gone (a new server after a hand-over does this).
  anfitrion.reset();
  EXPECT_EQ(PedirJuego(l->Puerto(), "online/borrarpartida.php", borrar, "127.0.0.3"), "OK");
  EXPECT_TRUE(Listar(*l).empty());

  TEscucha otro;
  PedirJuego(l->Puerto(), "online/publicarpartida.php", Publicacion("pepe", "clave-pepe", otro.Puerto()));
  ASSERT_EQ(Listar(*l).size(), 1u);
  // The host removes its own game; removing it twice is fine.
  const url::TPares propia = {{"IP", "127.0.0.1"}, {"Puerto", std::to_string(otro.Puerto())}};
  EXPECT_EQ(PedirJuego(l->Puerto(), "online/borrarpartida.php", propia), "OK");
  EXPECT_EQ(PedirJuego(l->Puerto(), "online/borrarpartida.php", propia), "OK");
  EXPECT_TRUE(Listar(*l).empty());
  // A non-numeric port is refused.
  EXPECT_EQ(PedirJuego(l->Puerto(), "online/borrarpartida.php", {{"IP", "127.0.0.1"}, {"Puerto", "x"}}), "ERROR");
}

TEST_P(LobbyServidor, ErroresDeCuentaYVersionEnLaListaYAlPublicar) {
  auto l = Lobby();
  ASSERT_TRUE(l->Registrar("ana", "clave-ana"));
  TEscucha anfitrion;
  // Each case names an endpoint, a query and the error marker its reply must contain.
  struct Caso {
    const char* que;
    std::string endpoint;
    url::TPares consulta;
    std::string marca;
  } casos[] = {
      {"list, unknown name", "online/leerpartidas.php", Lista("nadie", "x"), "*ERR3*"},
      {"list, wrong password", "online/leerpartidas.php", Lista("ana", "mala"), "*ERR4*"},
      {"list, old game", "online/leerpartidas.php", Lista("ana", "clave-ana", "21"), "*ERR2*"},
      {"list, no version", "online/leerpartidas.php", Lista("ana", "clave-ana", ""), "*ERR2*"},
      {"publish, unknown name", "online/publicarpartida.php", Publicacion("nadie", "x", anfitrion.Puerto()), "*ERR3*"},
      {"publish, wrong password", "online/publicarpartida.php", Publicacion("ana", "mala", anfitrion.Puerto()),
       "*ERR4*"},
  };
  // A failed reply must carry neither "&&", which starts a successful publish reply, nor "$$",
  // which marks a successful list.
  for (const Caso& c : casos) {
    const std::string r = PedirJuego(l->Puerto(), c.endpoint, c.consulta);
    EXPECT_NE(r.find(c.marca), std::string::npos) << c.que << ": " << r;
    EXPECT_EQ(r.find("&&"), std::string::npos) << c.que;
    EXPECT_EQ(r.find("$$"), std::string::npos) << c.que;
  }
  // None of the refused publications left a game in storage.
  EXPECT_TRUE(l->Almacen().PartidasListadas(0, 10).empty());
}

TEST_P(LobbyServidor, RecordsComprobadosYGuardados) {
  auto l = Lobby();
  ASSERT_TRUE(l->Registrar("pepe", "clave-pepe"));
  const std::string huella = HuellaBosque(*l), enemigos = HuellaEnemigos(*l);
  // Judging by the checks further down, the first number becomes the game score and the second the
  // stage score; the stage version sent is "3".
  auto bueno = [&](int64_t rec, int64_t ref) {
    return ConsultaRecord("BOSQUE", "pepe", "clave-pepe", rec, ref, huella, enemigos, "3");
  };
  // Returns a copy with one value replaced; a key that is absent leaves the pairs unchanged.
  auto con = [](url::TPares p, const std::string& clave, const std::string& valor) {
    for (auto& [k, v] : p)
      if (k == clave) v = valor;
    return p;
  };
  struct Caso {
    const char* que;
    url::TPares consulta;
    std::string marca;
  } casos[] = {
      {"score tampered", con(bueno(5000, 700), "Rec", "9999999"), "*ERR5*"},
      {"check value of other values", con(bueno(5000, 700), "CRC", md5::DeTexto("x")), "*ERR5*"},
      {"stage tampered", con(bueno(5000, 700), "CRF", md5::DeTexto("otra")), "*ERR6*"},
      {"enemy file tampered", con(bueno(5000, 700), "CRE", md5::DeTexto("otra")), "*ERR6*"},
      {"stage not on the lobby",
       ConsultaRecord("NOEXISTE", "pepe", "clave-pepe", 1, 1, huella, enemigos, "3"), "*ERR7*"},
      {"unsafe stage name", ConsultaRecord("../Bosque", "pepe", "clave-pepe", 1, 1, huella, enemigos, "3"),
       "*ERR7*"},
      {"old stage version", con(bueno(5000, 700), "VFas", "2"), "*ERR9*"},
      {"stage version not a number", con(bueno(5000, 700), "VFas", "tres"), "*ERR9*"},
      {"cheats", con(bueno(5000, 700), "trk", "S"), "*ERR8*"},
      {"score not a number", ConsultaRecord("BOSQUE", "pepe", "clave-pepe", -5, 1, huella, enemigos, "3"), "*ERR8*"},
      {"old game", con(bueno(5000, 700), "Ver", "21"), "*ERR2*"},
      {"unknown player", ConsultaRecord("BOSQUE", "nadie", "x", 1, 1, huella, enemigos, "3"), "*ERR3*"},
      {"wrong password", con(bueno(5000, 700), "Pas", Md5Clave("mala")), "*ERR4*"},
  };
  for (const Caso& c : casos) {
    const std::string r = Record(*l, c.consulta);
    EXPECT_EQ(r.rfind("@@", 0), 0u) << c.que;
    EXPECT_NE(r.find(c.marca), std::string::npos) << c.que << ": " << r;
    // The reply names the player, so the game knows whose record it was.
    const std::string jugador = c.consulta[1].second;
    EXPECT_NE(r.find("*JUG*" + jugador + "*J*"), std::string::npos) << c.que << ": " << r;
    EXPECT_TRUE(r.size() >= 6 && r.substr(r.size() - 6) == "FFIINN") << c.que;
  }
  // None of the refused uploads stored anything.
  EXPECT_TRUE(l->Almacen().RecordsDe("pepe").empty());

  // A good record; the best scores are kept, the counts add up.
  EXPECT_EQ(Record(*l, bueno(5000, 700)), "@@1#0#0#0####@@*JUG*pepe*J*OKFFIINN");
  EXPECT_NE(Record(*l, bueno(4000, 900)).find("OK"), std::string::npos);
  // The stage name is found without regard to case, and a newer stage version is accepted.
  EXPECT_NE(Record(*l, con(ConsultaRecord("bosque", "PEPE", "clave-pepe", 100, 50, huella, enemigos, "4"), "Vic",
                           "N"))
                .find("OK"),
            std::string::npos);
  // One row per player and stage. Stage score 900 is the best of 700, 900 and 50, and game score
  // 5000 the best of 5000, 4000 and 100. Subidas counts all 3 uploads, while Llegadas counts 2:
  // the upload with Vic "N" is the one left out. Fase keeps the upper-case name even though one
  // upload used "bosque".
  const std::vector<TRecord> r = l->Almacen().RecordsDe("pepe");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].Fase, "BOSQUE");
  EXPECT_EQ(r[0].PuntosFase, 900);
  EXPECT_EQ(r[0].PuntosJuego, 5000);
  EXPECT_EQ(r[0].Subidas, 3);
  EXPECT_EQ(r[0].Llegadas, 2);
  // The archive stage takes records too.
  const std::string lago = l->Servidor().Fases().Buscar("LAGO")->Huella;
  EXPECT_NE(Record(*l, ConsultaRecord("LAGO", "pepe", "clave-pepe", 10, 10, lago, enemigos, "1")).find("OK"),
            std::string::npos);
}

TEST_P(LobbyServidor, CambioDeContrasenya) {
  auto l = Lobby();
  ASSERT_TRUE(l->Registrar("pepe", "vieja"));
  auto cambiar = [&](const std::string& jug, const std::string& pas, const std::string& npa) {
    // Unlike the other game requests, this endpoint is not under online/.
    return PedirJuego(l->Puerto(), "cambiarcontrasenya.php", {{"Jug", jug}, {"Pas", pas}, {"NPa", npa}});
  };
  // The old password is checked (and remembered) before the change.
  EXPECT_NE(PedirJuego(l->Puerto(), "online/leerpartidas.php", Lista("pepe", "vieja")).find("$$"), std::string::npos);
  // A wrong old password and an unknown name both get ERR2; an empty name or old password gets
  // ERR3; a new password not in MD5 form gets ERR1.
  EXPECT_EQ(cambiar("pepe", Md5Clave("mala"), Md5Clave("nueva")), "ERR2");
  EXPECT_EQ(cambiar("nadie", Md5Clave("vieja"), Md5Clave("nueva")), "ERR2");
  EXPECT_EQ(cambiar("pepe", "", Md5Clave("nueva")), "ERR3");
  EXPECT_EQ(cambiar("", Md5Clave("vieja"), Md5Clave("nueva")), "ERR3");
  EXPECT_EQ(cambiar("pepe", Md5Clave("vieja"), "nueva-en-claro"), "ERR1");
  // The name matches regardless of case.
  EXPECT_EQ(cambiar("PEPE", Md5Clave("vieja"), Md5Clave("nueva")), "OK");
  // The old password no longer works, even though it was remembered.
  EXPECT_NE(PedirJuego(l->Puerto(), "online/leerpartidas.php", Lista("pepe", "vieja")).find("*ERR4*"),
            std::string::npos);
  EXPECT_NE(PedirJuego(l->Puerto(), "online/leerpartidas.php", Lista("pepe", "nueva")).find("$$"), std::string::npos);
}

TEST_P(LobbyServidor, LimitesPorDireccion) {
  // Each limit is {requests, seconds} per address. Publishing allows 3 per 60 s, records 2 per 60
  // s, registration 2 per hour, and 3 wrong passwords lock out for 600 s.
  TOpcionesLobby o = TLobbyPrueba::Opciones();
  o.Publicar = {3, 60};
  o.Records = {2, 60};
  o.Registrar = {2, 3600};
  o.FallosClave = {3, 600};
  auto l = Lobby(o);
  ASSERT_TRUE(l->Registrar("pepe", "clave-pepe", "es", "127.0.0.5"));
  ASSERT_TRUE(l->Registrar("ana", "clave-ana", "es", "127.0.0.5"));
  // Registering: the third account from one address waits; another address may.
  std::string pagina;
  EXPECT_EQ(pruebas::EnviarFormulario(l->Puerto(), "/registro.php",
                                      {{"nombre", "luis"}, {"clave", "a"}, {"clave2", "a"}, {"pais", "es"}}, pagina,
                                      "127.0.0.5"),
            429);
  EXPECT_TRUE(l->Registrar("luis", "clave-luis", "es", "127.0.0.6"));

  // Publishing.
  TEscucha anfitrion;
  // The first request is a new listing and the next two are refreshes; all three count against the
  // limit.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(PedirJuego(l->Puerto(), "online/publicarpartida.php",
                         Publicacion("pepe", "clave-pepe", anfitrion.Puerto(), "x", i == 0))
                  .find("*ERR1*"),
              std::string::npos)
        << i;
  // The fourth request within 60 s gets the limit marker *ERR1*.
  EXPECT_NE(PedirJuego(l->Puerto(), "online/publicarpartida.php", Publicacion("pepe", "clave-pepe", anfitrion.Puerto()))
                .find("*ERR1*"),
            std::string::npos);
  // Once the 60 s window has passed, publishing works again.
  l->Avanzar(60);
  EXPECT_EQ(PedirJuego(l->Puerto(), "online/publicarpartida.php", Publicacion("pepe", "clave-pepe", anfitrion.Puerto()))
                .find("*ERR1*"),
            std::string::npos);

  // Record uploads.
  const url::TPares record =
      ConsultaRecord("BOSQUE", "pepe", "clave-pepe", 10, 10, HuellaBosque(*l), HuellaEnemigos(*l), "3");
  EXPECT_NE(Record(*l, record).find("OK"), std::string::npos);
  EXPECT_NE(Record(*l, record).find("OK"), std::string::npos);
  EXPECT_NE(Record(*l, record).find("*ERR1*"), std::string::npos);
  EXPECT_NE(Record(*l, record, "127.0.0.7").find("OK"), std::string::npos);

  // Wrong passwords: after three, even the right one is refused for a while.
  for (int i = 0; i < 3; ++i)
    EXPECT_NE(PedirJuego(l->Puerto(), "online/leerpartidas.php", Lista("ana", "mala"), "127.0.0.8").find("*ERR4*"),
              std::string::npos);
  EXPECT_NE(PedirJuego(l->Puerto(), "online/leerpartidas.php", Lista("ana", "clave-ana"), "127.0.0.8").find("*ERR1*"),
            std::string::npos);
  EXPECT_NE(PedirJuego(l->Puerto(), "online/leerpartidas.php", Lista("ana", "clave-ana"), "127.0.0.9").find("$$"),
            std::string::npos);
  l->Avanzar(600);
  EXPECT_NE(PedirJuego(l->Puerto(), "online/leerpartidas.php", Lista("ana", "clave-ana"), "127.0.0.8").find("$$"),
            std::string::npos);
}

TEST_P(LobbyServidor, InyeccionSqlEnCadaCampoSeGuardaComoTexto) {
  TOpcionesLobby o = TLobbyPrueba::Opciones();
  // A count of 0 lifts these limits, so the many requests below are not throttled; the concurrency
  // test relies on the same.
  o.Publicar = o.Records = o.FallosClave = TLimite{0, 60};
  auto l = Lobby(o);
  ASSERT_TRUE(l->Registrar("pepe", "clave-pepe"));
  ASSERT_TRUE(l->Registrar("ana", "clave-ana"));
  TEscucha anfitrion;
  const std::vector<std::string> ataques = {
      "'; DROP TABLE jugadores; --",
      "x' OR '1'='1",
      "\"); DELETE FROM partidas; --",
      "1; UPDATE jugadores SET clave='x'",
      "' UNION SELECT clave FROM jugadores --",
      "$1 $2 ?",
      "\\'; --",
  };
  const std::string huella = HuellaBosque(*l), enemigos = HuellaEnemigos(*l);
  // Ana's stored hash is kept so the end of the test can show no request changed it.
  const std::string claveAna = l->Almacen().LeerCuenta("ana")->Clave;

  for (const std::string& ataque : ataques) {
    // Every field of every game request.
    const url::TPares publicar = Publicacion("pepe", "clave-pepe", anfitrion.Puerto());
    // Replies are ignored in these loops; only the lasting state is checked at the end.
    for (size_t i = 0; i < publicar.size(); ++i) {
      url::TPares p = publicar;
      p[i].second = ataque;
      PedirJuego(l->Puerto(), "online/publicarpartida.php", p);
    }
    const url::TPares record = ConsultaRecord("BOSQUE", "pepe", "clave-pepe", 1, 1, huella, enemigos, "3");
    for (size_t i = 0; i < record.size(); ++i) {
      url::TPares p = record;
      p[i].second = ataque;
      Record(*l, p);
    }
    const url::TPares lista = Lista("ana", "clave-ana");
    for (size_t i = 0; i < lista.size(); ++i) {
      url::TPares p = lista;
      p[i].second = ataque;
      const std::string r = PedirJuego(l->Puerto(), "online/leerpartidas.php", p);
      // No text in the name or password gets a list without the account.
      if (p[i].first == "Jug" || p[i].first == "Pas") {
        EXPECT_EQ(r.find("$$"), std::string::npos) << ataque;
      }
    }
    for (const char* clave : {"Jug", "Pas", "NPa"}) {
      url::TPares p = {{"Jug", "ana"}, {"Pas", Md5Clave("clave-ana")}, {"NPa", Md5Clave("otra")}};
      for (auto& [k, v] : p)
        if (k == clave) v = ataque;
      // Whichever of the three fields is replaced, the change must never succeed.
      EXPECT_NE(PedirJuego(l->Puerto(), "cambiarcontrasenya.php", p), "OK") << clave << " " << ataque;
    }
    PedirJuego(l->Puerto(), "online/borrarpartida.php", {{"IP", ataque}, {"Puerto", ataque}});
    PedirJuego(l->Puerto(), "online/partidaexistente.php", {{"ip", ataque}, {"port", ataque}});
    std::string pagina;
    // Both parameters are percent-encoded so the raw text reaches the players page as typed.
    pruebas::EstadoHttp(l->Puerto(), "/jugadores.php?jugador=" + url::CodificarPorCiento(ataque) + "&pagina=" +
                                         url::CodificarPorCiento(ataque), &pagina);
    // The typed text never appears in the page with its quotes unchanged.
    EXPECT_EQ(pagina.find("' OR '"), std::string::npos);
  }

  // Everything is still there and unchanged.
  EXPECT_EQ(l->Almacen().NumeroJugadores(), 2);
  EXPECT_EQ(l->Almacen().LeerCuenta("ana")->Clave, claveAna);
  EXPECT_NE(PedirJuego(l->Puerto(), "online/leerpartidas.php", Lista("ana", "clave-ana")).find("$$"),
            std::string::npos);
  // Texts with quotes were stored as typed: the comment comes back (safe for the game).
  PedirJuego(l->Puerto(), "online/publicarpartida.php", Publicacion("pepe", "clave-pepe", anfitrion.Puerto(), ataques[1]));
  const auto p = l->Almacen().LeerPartida("127.0.0.1", anfitrion.Puerto());
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Comentario, ataques[1]);
  const std::vector<TPartidaLeida> listadas = Listar(*l);
  ASSERT_EQ(listadas.size(), 1u);
  // The list sends the comment in lower case, like names and players.
  EXPECT_EQ(listadas[0].Campos[6], "x' or '1'='1");
}

TEST_P(LobbyServidor, CamposDemasiadoLargos) {
  auto l = Lobby();
  ASSERT_TRUE(l->Registrar("pepe", "clave-pepe"));
  TEscucha anfitrion;
  // The create window's comment box holds 100 characters: 100 is fine, 101 is refused whole.
  std::string r = PedirJuego(l->Puerto(), "online/publicarpartida.php",
                             Publicacion("pepe", "clave-pepe", anfitrion.Puerto(), std::string(100, 'c')));
  EXPECT_EQ(r.rfind("&&", 0), 0u) << r;
  // Removing the game straight from storage makes the next request a new publication on the same
  // address and port; the ASSERT also confirms it had been stored.
  ASSERT_TRUE(l->Almacen().BorrarPartida("127.0.0.1", anfitrion.Puerto()));
  r = PedirJuego(l->Puerto(), "online/publicarpartida.php",
                 Publicacion("pepe", "clave-pepe", anfitrion.Puerto(), std::string(101, 'c')));
  // 101 characters are refused whole: no "&&" reply, the "\xBF\xBF" marks are present, and nothing
  // is stored.
  EXPECT_EQ(r.find("&&"), std::string::npos) << r;
  EXPECT_NE(r.find("\xBF\xBF"), std::string::npos) << r;  // the player is told
  EXPECT_FALSE(l->Almacen().LeerPartida("127.0.0.1", anfitrion.Puerto()));

  // A long stage name in a record, a long name on the password change, a
  // long address on removal.
  url::TPares record = ConsultaRecord(std::string(256, 'B'), "pepe", "clave-pepe", 1, 1, "x", "y", "3");
  // A 256-character stage name gets *ERR8*.
  EXPECT_NE(Record(*l, record).find("*ERR8*"), std::string::npos);
  // A 33-character name on a password change gets ERR1.
  EXPECT_EQ(PedirJuego(l->Puerto(), "cambiarcontrasenya.php",
                       {{"Jug", std::string(33, 'p')}, {"Pas", Md5Clave("clave-pepe")}, {"NPa", Md5Clave("n")}}),
            "ERR1");
  // A 46-character address on removal gets ERROR.
  EXPECT_EQ(PedirJuego(l->Puerto(), "online/borrarpartida.php", {{"IP", std::string(46, '1')}, {"Puerto", "1"}}),
            "ERROR");
  // A request line beyond what any game sends is refused by the server itself.
  EXPECT_EQ(pruebas::EstadoHttp(l->Puerto(), "/online/leerpartidas.php?Ver=22&Jug=" + std::string(9000, 'a')), 414);
  EXPECT_TRUE(l->Almacen().RecordsDe("pepe").empty());
}

TEST_P(LobbyServidor, LasMarcasEscritasPorUnJugadorNoLleganAlJuego) {
  auto l = Lobby();
  ASSERT_TRUE(l->Registrar("pepe", "clave-pepe"));
  ASSERT_TRUE(l->Registrar("ana", "clave-ana"));
  TEscucha a, b;
  // The game turns "#" into "*" itself; "%23" reaches the lobby only from a hostile client.
  url::TPares hostil = Publicacion("pepe", "clave-pepe", a.Puerto(), "*ERR1*[http://x/]\xBF\xBFhola\xBF\xBF FFIINN");
  hostil[8].second = "a$$b$@#c#d@@e&&f";  // each "#" goes out as "*"
  PedirJuego(l->Puerto(), "online/publicarpartida.php", hostil);
  PedirJuego(l->Puerto(), "online/publicarpartida.php", Publicacion("pepe", "clave-pepe", b.Puerto(), "normal"));
  const std::string r = PedirJuego(l->Puerto(), "online/leerpartidas.php", Lista("ana", "clave-ana"));
  // The reply contains no error marker, FFIINN only as its final six bytes, and no bracket, 0xBF
  // byte or "&&".
  EXPECT_EQ(r.find("*ERR"), std::string::npos) << r;
  EXPECT_EQ(r.find("FFIINN"), r.size() - 6) << r;
  EXPECT_EQ(r.find('['), std::string::npos) << r;
  EXPECT_EQ(r.find("\xBF"), std::string::npos) << r;
  EXPECT_EQ(r.find("&&"), std::string::npos) << r;
  std::vector<TPartidaLeida> p;
  ASSERT_TRUE(LeerListaJuego(r, p));
  ASSERT_EQ(p.size(), 2u);  // both records read whole
  // The list order is not fixed, so each check accepts either entry.
  EXPECT_TRUE(p[0].Campos[6] == "normal" || p[1].Campos[6] == "normal");
  // Traced from "a$$b$@#c#d@@e&&f": each of "$$", "$@", "@@" and "&&" becomes two blanks, and each
  // "#" becomes "+".
  EXPECT_TRUE(p[0].Campos[7] == "a  b  +c+d  e  f" || p[1].Campos[7] == "a  b  +c+d  e  f");
}

TEST_P(LobbyServidor, PaginasConTextoEscapado) {
  auto l = Lobby();
  ASSERT_TRUE(l->Registrar("pepe", "clave-pepe"));
  std::string pagina;
  // A stage's display name comes from its files.
  ASSERT_EQ(pruebas::EstadoHttp(l->Puerto(), "/index.php", &pagina), 200);
  // The display name "Lago <Azul> & Co" from the stage files is shown HTML-escaped and never raw.
  EXPECT_NE(pagina.find("Lago &lt;Azul&gt; &amp; Co"), std::string::npos);
  EXPECT_EQ(pagina.find("<Azul>"), std::string::npos);
  // The name in the query is echoed escaped, not as a tag.
  ASSERT_EQ(pruebas::EstadoHttp(l->Puerto(), "/jugadores.php?jugador=%3Cscript%3Ealert(1)%3C/script%3E", &pagina), 200);
  EXPECT_EQ(pagina.find("<script>"), std::string::npos);
  EXPECT_NE(pagina.find("&lt;script&gt;"), std::string::npos);
  ASSERT_EQ(pruebas::EstadoHttp(l->Puerto(), "/registro.php?publi=n", &pagina), 200);
  EXPECT_NE(pagina.find("<form"), std::string::npos);
  std::string aviso;
  // Posting PG=si to the index page shows the notice block.
  EXPECT_EQ(pruebas::EnviarFormulario(l->Puerto(), "/index.php", {{"PG", "si"}}, aviso), 200);
  EXPECT_NE(aviso.find("class=\"aviso\""), std::string::npos);
  // A page number past the end still answers 200 and lists the only player.
  EXPECT_EQ(pruebas::EstadoHttp(l->Puerto(), "/jugadores.php?publi=n&pagina=999", &pagina), 200);
  EXPECT_NE(pagina.find(">pepe<"), std::string::npos);
}

TEST_P(LobbyServidor, JugadoresPaginadosConSusRecords) {
  auto l = Lobby();
  // 45 accounts straight into storage (registration is limited per address).
  for (int i = 0; i < 45; ++i) {
    // Names jugador100 to jugador144, alternating countries; the game score is 1000+i and the
    // stage score is i.
    const TCuenta c{"jugador" + std::to_string(100 + i), "sin-clave", i % 2 ? "es" : "fr", l->Ahora()};
    ASSERT_TRUE(l->Almacen().CrearCuenta(c));
    TRecord r;
    r.Jugador = c.Nombre;
    r.Fase = "BOSQUE";
    r.PuntosFase = i;
    r.PuntosJuego = 1000 + i;
    r.Instante = l->Ahora();
    l->Almacen().GuardarRecord(r);
  }
  std::string p1, p3;
  ASSERT_EQ(pruebas::EstadoHttp(l->Puerto(), "/jugadores.php", &p1), 200);
  ASSERT_EQ(pruebas::EstadoHttp(l->Puerto(), "/jugadores.php?pagina=3", &p3), 200);
  // Best game score first: page 1 starts with 144, page 3 holds the last five.
  EXPECT_NE(p1.find(">jugador144<"), std::string::npos);
  EXPECT_EQ(p1.find(">jugador124<"), std::string::npos);
  EXPECT_NE(p1.find("página 1 de 3"), std::string::npos);
  EXPECT_NE(p3.find(">jugador100<"), std::string::npos);
  EXPECT_EQ(p3.find(">jugador105<"), std::string::npos);
  // The best of the stage, under its display name.
  EXPECT_NE(p1.find("<td>Bosque Verde</td><td>jugador144</td><td class=\"num\">44</td>"), std::string::npos);
  std::string propios;
  // The upper-case query finds jugador107, whose game score is 1000+7.
  ASSERT_EQ(pruebas::EstadoHttp(l->Puerto(), "/jugadores.php?jugador=JUGADOR107", &propios), 200);
  EXPECT_NE(propios.find("Records de jugador107"), std::string::npos);
  EXPECT_NE(propios.find("<td class=\"num\">1007</td>"), std::string::npos);
}

TEST_P(LobbyServidor, ElRegistroDePeticionesNoGuardaSecretos) {
  TOpcionesLobby o = TLobbyPrueba::Opciones();
  // A temporary file that the lobby writes its request log to.
  std::FILE* registro = std::tmpfile();
  o.Registro = registro;
  {
    auto l = Lobby(o);
    ASSERT_TRUE(l->Registrar("pepe", "clave-pepe"));
    PedirJuego(l->Puerto(), "online/leerpartidas.php", Lista("pepe", "clave-pepe"));
    PedirJuego(l->Puerto(), "cambiarcontrasenya.php",
               {{"Jug", "pepe"}, {"Pas", Md5Clave("clave-pepe")}, {"NPa", Md5Clave("otra-clave")}});
    PedirJuego(l->Puerto(), "online/leerpartidas.php", Lista("pepe", "mala"), "127.0.0.4");
  }
  std::rewind(registro);
  std::string log;
  char b[4096];
  size_t n;
  while ((n = std::fread(b, 1, sizeof b, registro)) > 0) log.append(b, n);
  std::fclose(registro);
  const std::vector<std::string> lineas = texto::Partir(texto::RecortarDerecha(log), '\n');
  // One line per request: the registration POST, the list, the password change and the failed list
  // from 127.0.0.4.
  ASSERT_EQ(lineas.size(), 4u) << log;
  EXPECT_NE(lineas[0].find(" 127.0.0.1 POST /registro.php 200 "), std::string::npos) << lineas[0];
  EXPECT_NE(lineas[1].find(" GET /online/leerpartidas.php 200 "), std::string::npos) << lineas[1];
  EXPECT_NE(lineas[3].find(" 127.0.0.4 GET /online/leerpartidas.php "), std::string::npos) << lineas[3];
  // Neither the hashes sent, the plain password nor the parameter names that carry them may appear
  // anywhere in the log.
  for (const std::string& secreto : {Md5Clave("clave-pepe"), Md5Clave("otra-clave"), Md5Clave("mala"),
                                     std::string("clave-pepe"), std::string("Pas="), std::string("NPa=")})
    EXPECT_EQ(log.find(secreto), std::string::npos) << secreto;
}

TEST_P(LobbyServidor, ListaDeActualizacionesYDescargasDeFases) {
  auto l = Lobby();
  // The request carries no parameters.
  const std::string r = PedirJuego(l->Puerto(), "online/actualizaciones.php", {});
  const std::string huella = HuellaBosque(*l);
  const std::string huellaLago = l->Servidor().Fases().Buscar("lago")->Huella;
  // Level order; one entry per stage; no program entry.
  EXPECT_EQ(r, "UPDATESBRUMOF#Bosque#Bosque Verde#" + huella + "#3#$@#F#Lago#Lago <Azul> & Co#" + huellaLago +
                   "#1#$@#");

  // The folder stage is zipped under its folder name, and unpacks (with the
  // game's own extractor) to a stage with the same digest.
  std::string zip;
  // The zip is asked for by the folder name in lower case.
  ASSERT_EQ(pruebas::EstadoHttp(l->Puerto(), "/descargas/fases/bosque.zip", &zip), 200);
  pruebas::TCarpetaTemporal t;
  ASSERT_TRUE(rutas::EscribirFichero(t.Ruta() + "/Bosque.zip", zip));
  // Extraction returns the stage folder's name, which must be "Bosque".
  ASSERT_EQ(DescomprimirFase(t.Ruta() + "/Bosque.zip", t.Ruta() + "/_UNZIP"), "Bosque");
  EXPECT_EQ(CalcularHuellaCarpeta(t.Ruta() + "/_UNZIP/Bosque"), huella);
  EXPECT_TRUE(rutas::EsFichero(t.Ruta() + "/_UNZIP/Bosque/Fondos/cielo.png"));
  // The archive stage is served as it is.
  std::string lago, enDisco;
  ASSERT_EQ(pruebas::EstadoHttp(l->Puerto(), "/descargas/fases/lago.zip", &lago), 200);
  // The archive stage comes back byte for byte as it is on disk.
  ASSERT_TRUE(rutas::LeerFichero(l->CarpetaFases() + "/Lago.zip", enDisco));
  EXPECT_EQ(lago, enDisco);

  // An unknown stage, an encoded path out of the folder, an encoded "..", and an empty name all
  // get 404.
  for (const char* ruta : {"/descargas/fases/nada.zip", "/descargas/fases/..%2F..%2Fetc%2Fpasswd.zip",
                           "/descargas/fases/%2E%2E.zip", "/descargas/fases/.zip"})
    EXPECT_EQ(pruebas::EstadoHttp(l->Puerto(), ruta), 404) << ruta;
}

TEST_P(LobbyServidor, UnaFaseNuevaSeOfreceSinReiniciar) {
  auto l = Lobby();
  // The stage is added on disk while the lobby runs; Recargar makes the catalogue see it.
  pruebas::CrearFase(l->CarpetaFases(), "Cumbre", "Cumbre #1 $x", "2", 5);
  l->Servidor().Fases().Recargar();
  const std::string r = PedirJuego(l->Puerto(), "online/actualizaciones.php", {});
  // Separators in a display name are blanked so the list stays readable.
  EXPECT_NE(r.find("F#Cumbre#Cumbre  1  x#"), std::string::npos) << r;
  EXPECT_EQ(pruebas::EstadoHttp(l->Puerto(), "/descargas/fases/cumbre.zip"), 200);
}

TEST_P(LobbyServidor, PeticionesSimultaneas) {
  TOpcionesLobby o = TLobbyPrueba::Opciones();
  o.Publicar = o.Records = o.FallosClave = TLimite{0, 60};
  auto l = Lobby(o);
  ASSERT_TRUE(l->Registrar("pepe", "clave-pepe"));
  TEscucha anfitrion;
  PedirJuego(l->Puerto(), "online/publicarpartida.php", Publicacion("pepe", "clave-pepe", anfitrion.Puerto()));
  const std::string huella = HuellaBosque(*l), enemigos = HuellaEnemigos(*l);
  // Lists, records and refreshes from many clients at once share the
  // database connections; every one must be answered in full.
  constexpr int kHilos = 12, kPeticiones = 25;
  std::atomic<int> mal{0};
  std::vector<std::thread> hilos;
  for (int h = 0; h < kHilos; ++h) {
    hilos.emplace_back([&, h] {
      for (int i = 0; i < kPeticiones; ++i) {
        std::string r;
        if (h % 3 == 0) {
          r = PedirJuego(l->Puerto(), "online/leerpartidas.php", Lista("pepe", "clave-pepe"));
          std::vector<TPartidaLeida> p;
          // Exactly the one game published above must come back, parsed whole.
          if (!LeerListaJuego(r, p) || p.size() != 1) ++mal;
        } else if (h % 3 == 1) {
          r = Record(*l, ConsultaRecord("BOSQUE", "pepe", "clave-pepe", 100 * h + i, i, huella, enemigos, "3"));
          if (r.find("*J*OK") == std::string::npos) ++mal;
        } else {
          r = PedirJuego(l->Puerto(), "online/publicarpartida.php",
                         Publicacion("pepe", "clave-pepe", anfitrion.Puerto(), "sala", false));
          if (r.rfind("&&127.0.0.1#", 0) != 0) ++mal;
        }
      }
    });
  }
  for (auto& h : hilos) h.join();
  EXPECT_EQ(mal, 0);
  const std::vector<TRecord> r = l->Almacen().RecordsDe("pepe");
  ASSERT_EQ(r.size(), 1u);
  // 4 record threads times 25 uploads each gives 100 uploads.
  EXPECT_EQ(r[0].Subidas, kHilos / 3 * kPeticiones);
  // The highest game score is thread 10's last upload: 100*10 + 24 = 1024.
  EXPECT_EQ(r[0].PuntosJuego, 100 * 10 + kPeticiones - 1);  // thread 10 sent the highest
}

TEST_P(LobbyServidor, BaseDatosDesdeMuchosHilos) {
  auto l = Lobby();
  IBaseDatos& base = l->Almacen().Base();
  // Many threads share the pooled connections: a connection must never be
  // handed to a second thread while the first still uses it.
  constexpr int kHilos = 16, kSentencias = 400;
  std::atomic<int> errores{0};
  std::string primerError;
  std::mutex mutex;
  std::vector<std::thread> hilos;
  for (int h = 0; h < kHilos; ++h) {
    hilos.emplace_back([&, h] {
      TRecord r;
      r.Jugador = "hilo" + std::to_string(h);
      r.Fase = "BOSQUE";
      for (int i = 0; i < kSentencias; ++i) {
        try {
          if (i % 4 == 0) {
            r.PuntosFase = i;
            l->Almacen().GuardarRecord(r);
          } else if (base.Ejecutar("SELECT $1", {static_cast<int64_t>(i)}).at(0).at(0) != std::to_string(i)) {
            ++errores;
          }
        } catch (const std::exception& e) {
          // The mutex guards primerError, so the first message is kept even when several threads
          // fail at once.
          std::lock_guard<std::mutex> cerrojo(mutex);
          if (errores++ == 0) primerError = e.what();
        }
      }
    });
  }
  for (auto& h : hilos) h.join();
  EXPECT_EQ(errores, 0) << primerError;
  for (int h = 0; h < kHilos; ++h) {
    const std::vector<TRecord> r = l->Almacen().RecordsDe("hilo" + std::to_string(h));
    ASSERT_EQ(r.size(), 1u);
    // 400 / 4 = 100 saves per thread must all be counted in the single row.
    EXPECT_EQ(r[0].Subidas, kSentencias / 4);
  }
}

// The name generator returns the parameter, so test names end in /sqlite or /postgresql.
INSTANTIATE_TEST_SUITE_P(Almacenes, LobbyServidor, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& caso) { return caso.param; });

}  // namespace
}  // namespace lobby
