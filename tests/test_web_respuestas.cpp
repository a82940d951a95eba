// Reading the markers of the web server's replies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "web/RespuestaWeb.h"

namespace {

using namespace web;

TEST(WebRespuestas, MarcasDeLaRespuesta) {
  // The end marker: nothing after it is ever looked at.
  EXPECT_EQ(CortarFin("&&1.2.3.4#OKFFIINN*ERR1*"), "&&1.2.3.4#OK");
  EXPECT_EQ(CortarFin("sin fin"), "sin fin");

  std::string c = "sin tocar";
  // Cabecera takes the trimmed text between the first two "@@". With only one "@@" it returns
  // false and leaves the output as it was.
  EXPECT_TRUE(Cabecera("x@@ 1#0#0#24#aviso @@$$lista$$", c));
  EXPECT_EQ(c, "1#0#0#24#aviso");
  c = "sin tocar";
  EXPECT_FALSE(Cabecera("solo un @@ aqui", c));
  EXPECT_EQ(c, "sin tocar");

  std::string m;
  // The text between two marker pairs is trimmed and each "/" becomes "\r"; a single marker pair
  // is not enough.
  EXPECT_TRUE(MensajeMarcado("a\xBF\xBF  dos/lineas \xBF\xBF b", m));
  EXPECT_EQ(m, "dos\rlineas");
  EXPECT_FALSE(MensajeMarcado("a\xBF\xBF solo una marca", m));

  // "*ERR1*" wins over "*ERR3*" wherever each stands.
  const struct {
    const char* Respuesta;
    int Error;
  } errores[] = {{"OK", 0},          {"*ERR3**ERR1*", 1}, {"*ERR4* *ERR2*", 2}, {"*ERR3*", 3},
                 {"x*ERR4*", 4},     {"*ERR5*", 0},       {"ERR1", 0},          {"*err1*", 0}};
  // Only the exact upper-case codes one to four count, wherever they stand in the reply. In both
  // pairs tested the lower code wins, so "*ERR4* *ERR2*" gives 2.
  for (const auto& e : errores) EXPECT_EQ(ErrorComun(e.Respuesta), e.Error) << e.Respuesta;

  std::string n;
  // The name runs from "*JUG*" to "*J*" and is cut to 25 characters; with no "*J*" it takes the
  // rest of the reply. Without "*JUG*" the call returns false.
  EXPECT_TRUE(JugadorNombrado("@@1@@*JUG*ANA*J**ERR5*", n));
  EXPECT_EQ(n, "ANA");
  EXPECT_TRUE(JugadorNombrado("*JUG*ABCDEFGHIJKLMNOPQRSTUVWXYZ*J*", n));
  EXPECT_EQ(n, "ABCDEFGHIJKLMNOPQRSTUVWXY");  // 25 characters at most
  EXPECT_TRUE(JugadorNombrado("*JUG*SIN FIN", n));
  EXPECT_EQ(n, "SIN FIN");
  EXPECT_FALSE(JugadorNombrado("*ERR8*", n));

  std::string ip;
  // The address is the trimmed text from the first "&&" to the next "#", or to the end when there
  // is no "#"; a second "&&" is never reached.
  EXPECT_TRUE(DireccionPublica("  &&  83.44.1.2  # mas texto &&9.9.9.9#", ip));
  EXPECT_EQ(ip, "83.44.1.2");
  EXPECT_TRUE(DireccionPublica("&&10.0.0.1", ip));
  EXPECT_EQ(ip, "10.0.0.1");
  EXPECT_FALSE(DireccionPublica("OK", ip));
}

TEST(WebRespuestas, SoloSeOfrecenDireccionesWeb) {
  const struct {
    const char* Texto;
    const char* Ofrecida;
  } casos[] = {
      {"baja la nueva [ http://juego.example/nueva ] ya", "http://juego.example/nueva"},
      {"[HTTPS://juego.example/x?a=1]", "HTTPS://juego.example/x?a=1"},
      {"[file:///etc/passwd]", ""},
      {"[/usr/bin/xterm]", ""},
      {"[javascript:alert(1)]", ""},
      {"[http://juego.example/un hueco]", ""},
      {"[http://juego\x01.example/]", ""},
      {"] antes [http://a.example/", ""},
      {"sin corchetes", ""},
  };
  // An address is offered only from a "[" to the following "]", with an http or https scheme in
  // either case and no space or control character inside.
  for (const auto& c : casos) EXPECT_EQ(DireccionOfrecida(c.Texto), c.Ofrecida) << c.Texto;
  // An address of more than 2100 characters is refused.
  EXPECT_EQ(DireccionOfrecida("[http://a.example/" + std::string(2100, 'x') + "]"), "");
  EXPECT_EQ(TextoEntreCorchetes("x [ dentro ] y"), "dentro");
}

TEST(WebRespuestas, CabeceraDelServidor) {
  // Fields are split on "#" and trimmed: the fourth is the hours, the fifth the notice, the sixth
  // its id and the seventh the message.
  TCabeceraWeb c = LeerCampos("1 # r # r # 24 # aviso|dos # 7 # hola # r # r");
  EXPECT_TRUE(c.Valida);
  EXPECT_EQ(c.HorasAviso, 24);
  EXPECT_EQ(c.Aviso, "aviso|dos");
  EXPECT_EQ(c.IdMensaje, "7");
  EXPECT_EQ(c.Mensaje, "hola");

  c = LeerCampos("1#0#0");
  EXPECT_TRUE(c.Valida);
  EXPECT_EQ(c.HorasAviso, 0);
  EXPECT_EQ(c.Mensaje, "");
  // Hours that are not a number read as 0, while the header stays valid.
  EXPECT_EQ(LeerCampos("1#0#0#cada dia#aviso").HorasAviso, 0);

  // Field 0 is not a number: nothing after it is read.
  c = LeerCampos("x#0#0#24#aviso#7#hola");
  EXPECT_FALSE(c.Valida);
  EXPECT_EQ(c.Mensaje, "");
}

TEST(WebRespuestas, ListaDePartidas) {
  const std::string una = "ana#83.1.2.3#PC ANA#BOSQUE#2#3#<b>rapida</b> y <i>corta#ANA , BEA#22#es#S#6501#$@#";
  const std::string otra = "bea#10.0.0.9#PC BEA#LAGO#1#1##BEA#21#gb#N#70000#$@#";

  // TextoLista returns the trimmed text between the "$$" markers, or empty when there are none.
  EXPECT_EQ(TextoLista("@@1#0#0#0####@@$$ " + una + otra + " $$"), una + otra);
  EXPECT_EQ(TextoLista("@@1@@$$  $$"), "");
  EXPECT_EQ(TextoLista("sin lista"), "");

  std::vector<TPartida> p;
  ASSERT_TRUE(LeerPartidas(una + otra, p));
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].Cuenta, "ana");
  EXPECT_EQ(p[0].IPPartida, "83.1.2.3");
  EXPECT_EQ(p[0].Equipo, "PC ANA");
  EXPECT_EQ(p[0].FasePartida, "BOSQUE");
  EXPECT_EQ(p[0].NumJugadores, 2);
  EXPECT_EQ(p[0].NivelPartida, 3);
  EXPECT_EQ(p[0].ComentarioPartida, "rapida y corta");  // the tag pairs go, an unclosed "<" stays
  EXPECT_EQ(p[0].JugadoresPartida, "ANA , BEA");
  EXPECT_EQ(p[0].VersionPartida, 22);
  EXPECT_EQ(p[0].Pais, "es");
  EXPECT_TRUE(p[0].Marca);
  EXPECT_EQ(p[0].PuertoPartida, 6501);
  EXPECT_EQ(p[1].VersionPartida, 21);
  EXPECT_FALSE(p[1].Marca);
  // Port 70000 is out of range, so 6500 is read in its place.
  EXPECT_EQ(p[1].PuertoPartida, 6500);  // not a port

  // A record that cannot be read ends the reading; those before it stay.
  const struct {
    const char* Nombre;
    std::string Mala;
  } malas[] = {
      {"nivel no numerico", "x#1.1.1.1#pc#F#1#alto##J#22#es#S#6500#$@#"},
      {"version fuera de rango", "x#1.1.1.1#pc#F#1#1##J#99999#es#S#6500#$@#"},
      {"puerto vacio", "x#1.1.1.1#pc#F#1#1##J#22#es#S##$@#"},
      {"faltan campos", "x#1.1.1.1#pc#F#1#1##J"},
  };
  for (const auto& m : malas) {
    p.clear();
    // The bad record sits between two good ones. Reading stops there, so "otra" is never reached
    // and only "una" stays.
    EXPECT_FALSE(LeerPartidas(una + m.Mala + otra, p)) << m.Nombre;
    EXPECT_EQ(p.size(), 1u) << m.Nombre;
  }
  // Anything after the twelfth field up to "$@#" is skipped.
  p.clear();
  EXPECT_TRUE(LeerPartidas("a#b#c#d#1#2#e#f#22#g#S#6502#campo nuevo#$@#", p));
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].PuertoPartida, 6502);

  // Each "<" up to the next ">" is removed: "<<a>b>c" loses "<<a>" and keeps "b>c". A ">" before
  // any "<" stays, and so does a "<" with no ">" after it.
  EXPECT_EQ(QuitarEtiquetas("<<a>b>c"), "b>c");
  EXPECT_EQ(QuitarEtiquetas("a > b < c"), "a > b < c");
}

}  // namespace
