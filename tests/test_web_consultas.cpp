// The game's web requests: every endpoint with its keys in their order and
// every value escaped, so nothing a player, a peer or a stage name holds can
// add, split or override a key.
#include <gtest/gtest.h>

#include <string>

#include "platform/Url.h"
#include "web/Consultas.h"

namespace {

using namespace web;

TDatosPublicacion Publicacion(bool nueva) {
  TDatosPublicacion d;
  d.Usuario = "ana";
  d.Clave = "clave #1";
  d.Pais = "es";
  d.Comentario = "sala #1 & amigos=50%+";
  d.Puerto = 6501;
  d.Jugadores = {"ANA", "B\xD1O"};
  d.NumeroFase = 3;
  d.Equipo = "PC de Ana";
  d.Fase = nueva ? "PRADERA" : "";
  d.Nueva = nueva;
  return d;
}

TDatosRecord Record(bool online, bool llegado, bool ganador, bool trucos) {
  TDatosRecord d;
  d.Fase = "Pradera #2";
  d.Jugador = "ANA&Rec=9";
  d.Clave = "";
  d.Puntos = 1234;
  d.PuntosFase = 567;
  d.HuellaFase = "0123456789abcdef0123456789abcdef";
  d.HuellaEnemigos = "fedcba9876543210fedcba9876543210";
  d.Pais = "es";
  d.VersionFase = 4;
  d.Llegado = llegado;
  d.Online = online;
  d.Ganador = ganador;
  d.Idioma = "Espa\xF1ol";
  d.Trucos = trucos;
  return d;
}

TEST(WebConsultas, CadaPeticionConSusClavesEnOrdenYEscapada) {
  // Expected texts written out by hand: the MD5 values are of "clave #1",
  // "vieja", "nueva&NPa=x" and "" (the player with no password).
  const std::string kRecord =
      "online/actualizarrecord.php?Fas=Pradera%20%2A2&Jug=ANA%26Rec%3D9&Pas=d41d8cd98f00b204e9800998ecf8427e"
      "&Rec=1234&ReF=567&CRC=cea9215b890734f33117acc40cf83d49&CRF=0123456789abcdef0123456789abcdef"
      "&CRE=fedcba9876543210fedcba9876543210&Lng=es&Ver=22&SVer=A&VFas=4";
  const struct {
    const char* Nombre;
    std::string Obtenida;
    std::string Esperada;
  } casos[] = {
      {"publicar nueva", ConsultaPublicar(Publicacion(true)),
       "online/publicarpartida.php?Ser=ana&Pas=fe4631a53fa720d98268476c11640b65&Ver=22&SVe=A&Lng=es"
       "&Com=sala%20%2A1%20%26%20amigos%3D50%25%2B&Por=6501&NJu=2&Jug=ANA%20%2C%20B%D1O&Niv=3"
       "&Equ=PC%20de%20Ana&Fas=PRADERA&Nueva=S"},
      {"publicar refresco sin fase", ConsultaPublicar(Publicacion(false)),
       "online/publicarpartida.php?Ser=ana&Pas=fe4631a53fa720d98268476c11640b65&Ver=22&SVe=A&Lng=es"
       "&Com=sala%20%2A1%20%26%20amigos%3D50%25%2B&Por=6501&NJu=2&Jug=ANA%20%2C%20B%D1O&Niv=3"
       "&Equ=PC%20de%20Ana&Fas=&Nueva=N"},
      {"borrar", ConsultaBorrar("10.0.0.2&IP=1.1.1.1", 6500),
       "online/borrarpartida.php?IP=10.0.0.2%26IP%3D1.1.1.1&Puerto=6500"},
      {"comprobar", ConsultaComprobar("10.0.0.2", 65535), "online/partidaexistente.php?ip=10.0.0.2&port=65535"},
      {"record con trucos, fuera de sesion", ConsultaRecord(Record(false, true, true, true)),
       kRecord + "&Vic=S&Onl=N&VOn=N&Idm=Espa%F1ol&idp=0&trk=S"},
      {"record ganado en sesion", ConsultaRecord(Record(true, true, true, false)),
       kRecord + "&Vic=S&Onl=S&VOn=S&Idm=Espa%F1ol&idp=0&trk=N"},
      {"record de fin de partida en sesion", ConsultaRecord(Record(true, false, false, false)),
       kRecord + "&Vic=N&Onl=S&VOn=N&Idm=Espa%F1ol&idp=0&trk=N"},
      {"leer partidas", ConsultaLeerPartidas("ana", "clave #1", "es", "English", 2),
       "online/leerpartidas.php?Ver=22&SVer=A&Lng=es&Jug=ana&Pas=fe4631a53fa720d98268476c11640b65"
       "&Idm=English&idp=3"},
      {"cambiar contrasenya", ConsultaCambiarContrasenya("ana", "vieja", "nueva&NPa=x"),
       "cambiarcontrasenya.php?Jug=ana&Pas=5efd43c50885dce4cc22f1151bf01189&NPa=69b7fb8f2673949b4fae760e33142d40"},
  };
  for (const auto& c : casos) EXPECT_EQ(c.Obtenida, c.Esperada) << c.Nombre;
}

TEST(WebConsultas, ElValorDeComprobacionSeCalculaSobreLoEnviado) {
  // A server recomputes it from the decoded query: Rec, Fas, Jug and ReF as
  // they arrived ("#" already "*"), with nothing between them.
  const std::string consulta = ConsultaRecord(Record(false, false, false, false));
  const url::TPares pares = url::LeerConsulta(consulta.substr(consulta.find('?') + 1));
  std::string rec, fas, jug, ref, crc;
  for (const auto& [k, v] : pares) {
    if (k == "Rec") rec = v;
    if (k == "Fas") fas = v;
    if (k == "Jug") jug = v;
    if (k == "ReF") ref = v;
    if (k == "CRC") crc = v;
  }
  EXPECT_EQ(fas, "Pradera *2");
  EXPECT_EQ(jug, "ANA&Rec=9");
  EXPECT_EQ(crc, CrcRecord(rec, fas, jug, ref));
  EXPECT_EQ(CrcRecord("0", "BOSQUE", "JUGADOR1", "0"), "1f57472ec869494450721c69c726a0ef");
  // Eighteen keys, each once: the player's name did not add a "Rec".
  EXPECT_EQ(pares.size(), 18u);
}

}  // namespace
