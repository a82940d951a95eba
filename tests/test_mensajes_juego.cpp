// Game messages: the walk through a text of records (lengths, players that do
// not exist, texts ended by "$$", kinds that end the text) and the layouts of
// the joins, leaves, chat lines and control messages.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Codificacion.h"
#include "online/MensajesJuego.h"

using namespace mensajes;
namespace cod = codificacion;

namespace {

// Builds the one-byte head of a record from its kind and number with cod::CodigoMensaje; the cast
// keeps that single byte, which is all the walk reads before the data.
std::string Codigo(int tipo, int numero) { return std::string(1, static_cast<char>(cod::CodigoMensaje(tipo, numero))); }
// A position is the head byte plus exactly 7 data bytes, the length the walk passes over for a
// player that does not exist.
std::string Posicion(int numero) { return Codigo(kPosicion, numero) + "ABCDEFG"; }
// An enemy state is the head byte plus 11 data bytes; cutting the whole record to 8 bytes leaves
// it short, and the walk then ends the text as cut.
std::string EstadoEnemigo() { return Codigo(kEstadoEnemigo, 0) + "abcdefghijk"; }

// "tipo.numero" for each record, "!" after a passed-over one.
std::string Recorrer(const std::string& texto, std::set<int> existen, bool* cortado = nullptr) {
  TLectorRegistros l(texto);
  TRegistro r;
  std::string s;
  // Siguiente fills r and returns false once no further record can be read; the lambda answers,
  // for each player number, whether that player exists.
  while (l.Siguiente(r, [&existen](int n) { return existen.count(n) > 0; })) {
    if (!s.empty()) s += " ";
    s += std::to_string(r.Tipo) + "." + std::to_string(r.Numero) + (r.Saltado ? "!" : "");
    // A join makes its player exist for the records after it.
    if (r.Tipo == kUnirse) existen.insert(r.Numero);
  }
  // Cortado is read only after Siguiente has returned false, when the walk has stopped either at
  // the text's end or at a record it could not finish.
  if (cortado) *cortado = l.Cortado();
  return s;
}

}  // namespace

TEST(MensajesJuego, RecorridoDeRegistros) {
  struct Caso {
    const char* nombre;
    std::string texto;
    std::set<int> existen;
    std::string registros;
    bool cortado;
  };
  // Player 3 joining with owner 2; once this join is read, the position of player 3 after it is
  // read without "!".
  const std::string unirse = Unirse(3, 2, "ANA");
  // Example: in the first case, the join makes 3 exist, so the records give "1.3 2.3 2.1", and
  // nothing is cut. In the second, player 4 does not exist, so its 7 bytes are passed over
  // ("2.4!") and the walk lands on the position of player 1.
  const Caso casos[] = {
      {"a join and two positions", unirse + Posicion(3) + Posicion(1), {1}, "1.3 2.3 2.1", false},
      {"a missing player's position passes over 7 bytes", Posicion(4) + Posicion(1), {1}, "2.4! 2.1", false},
      {"number 0 exists nowhere", Posicion(0) + Posicion(1), {1}, "2.0! 2.1", false},
      {"a missing player's leave passes over 1 byte", SalirJugador(5, '1') + Posicion(1), {1}, "4.5! 2.1", false},
      {"kinds 5..7 of a missing player end the text", Codigo(6, 2) + Posicion(1), {1}, "6.2!", true},
      {"kinds 5..7 of an existing player end the text", Codigo(5, 1) + Posicion(1), {1}, "", true},
      {"kind 0 ends the text", Codigo(0, 0) + Posicion(1), {1}, "", true},
      {"kinds 11..14 end the text", Codigo(12, 1) + Posicion(1), {1}, "", true},
      {"kinds past 24 end the text", std::string("\xE2") + Posicion(1), {1}, "", true},
      {"chat, enemy and event are read for anybody", Chat(7, "hola") + EstadoEnemigo() +
           Codigo(kEvento, 0) + std::string(16, 'e') + Posicion(1), {1}, "8.7 10.0 9.0 2.1", false},
      {"a short position ends the text", Posicion(1) + Codigo(kPosicion, 1) + "ABC", {1}, "2.1", true},
      {"a short enemy state ends the text", EstadoEnemigo().substr(0, 8), {}, "", true},
      {"a control takes the rest", Posicion(1) + BonoTiempo(5) + Posicion(1), {1}, "2.1 15.0", false},
      {"a chat without its end takes the rest", Codigo(kChat, 1) + "abc" + Posicion(1), {1}, "8.1", false},
      {"a join without an owner byte ends the text", Codigo(kUnirse, 2), {}, "", true},
  };
  // Each case checks both the records read and whether the walk was cut, since a walk can read
  // records and still end cut.
  for (const Caso& c : casos) {
    bool cortado = false;
    EXPECT_EQ(Recorrer(c.texto, c.existen, &cortado), c.registros) << c.nombre;
    EXPECT_EQ(cortado, c.cortado) << c.nombre;
  }
}

// The bytes a record took: the next record starts right after them, and the
// data of kinds 1 and 8 leave out their "$$".
TEST(MensajesJuego, DatosYBytesDeCadaRegistro) {
  const std::string texto = Unirse(2, 1, "LUIS") + Chat(2, "buenas") + Posicion(2);
  TLectorRegistros l(texto);
  TRegistro r;
  auto todos = [](int) { return true; };
  ASSERT_TRUE(l.Siguiente(r, todos));
  // Datos leaves out the head byte and the closing "$$": here the owner byte 1 followed by the
  // name.
  EXPECT_EQ(r.Datos, "\x01" "LUIS");
  // Bytes holds the whole record, head and end marker included, so it equals what Unirse built.
  EXPECT_EQ(r.Bytes, Unirse(2, 1, "LUIS"));
  TUnirse u;
  ASSERT_TRUE(LeerUnirse(r.Datos, u));
  EXPECT_EQ(u.Dueno, 1);
  EXPECT_EQ(u.Nombre, "LUIS");
  ASSERT_TRUE(l.Siguiente(r, todos));
  EXPECT_EQ(r.Tipo, kChat);
  EXPECT_EQ(r.Datos, "buenas");
  ASSERT_TRUE(l.Siguiente(r, todos));
  EXPECT_EQ(r.Datos, "ABCDEFG");
  // Reaching the end right after a complete record returns false without counting as a cut.
  EXPECT_FALSE(l.Siguiente(r, todos));
  EXPECT_FALSE(l.Cortado());
}

// Texts that would break a record boundary are cleaned before they are sent.
TEST(MensajesJuego, TextosLimpios) {
  struct Caso {
    std::string escrito, enviado;
  };
  // Only "$$" pairs are removed and a lone "$" stays: "a$$$b" loses one pair and keeps "a$b",
  // "$$$$" becomes empty, "x$$$" becomes "x".
  const Caso casos[] = {{"hola", "hola"}, {"a$$b", "ab"}, {"$$$$", ""}, {"precio 5$", "precio 5"},
                        {"a$$$b", "a$b"}, {"x$$$", "x"}};
  for (const Caso& c : casos) {
    EXPECT_EQ(TextoChat(c.escrito), c.enviado) << c.escrito;
    // Read back as one chat record, followed by the next record intact.
    const std::string texto = Chat(1, c.escrito) + Posicion(1);
    // Chat is given the uncleaned text, yet each case still reads as one chat record followed by
    // an intact position.
    EXPECT_EQ(Recorrer(texto, {1}), "8.1 2.1") << c.escrito;
  }
  // A player's name loses every "$", even a single one.
  EXPECT_EQ(NombreJugador("JU$AN"), "JUAN");
  // An entry is the number byte and the owner byte, then the name without its "$", then a "$".
  EXPECT_EQ(ListaJugadores({{1, 2, "A$B"}}), Codigo(kListaJugadores, 0) + "\x01\x02" "AB$");
}

TEST(MensajesJuego, Controles) {
  TEstadoFase f;
  f.Huella = "3fa9c0";
  f.Contador = 5;
  f.EnMarcha = true;
  f.Restante = 7000;
  f.Carpeta = "Bosque";
  // The first six bytes are the head, the first four characters of the fingerprint (the rest is
  // dropped) and the counter byte.
  const std::string m = EstadoFase(f);
  EXPECT_EQ(m.substr(0, 6), Codigo(kEstadoFase, 0) + "3fa9E");  // counter 5 + 64 = 69 = 'E'
  TEstadoFase g;
  ASSERT_TRUE(LeerEstadoFase(m.substr(1), g));
  EXPECT_EQ(g.Huella, "3fa9");
  EXPECT_EQ(g.Contador, 5);
  EXPECT_TRUE(g.EnMarcha);
  EXPECT_EQ(g.Restante, 7000);
  EXPECT_EQ(g.Carpeta, "Bosque");
  f.Restante = -40;  // the clock ran out: sent as 0, not as its absolute value
  ASSERT_TRUE(LeerEstadoFase(EstadoFase(f).substr(1), g));
  EXPECT_EQ(g.Restante, 0);

  TProblemaFase p;
  ASSERT_TRUE(LeerProblemaFase(ProblemaFase(3, '1', "Lago").substr(1), p));
  EXPECT_EQ(p.Id, 3);
  EXPECT_EQ(p.Motivo, '1');
  EXPECT_EQ(p.Fase, "Lago");
  int v = 0;
  // Version is the head followed by three digits, read back as 22.
  EXPECT_EQ(Version(), Codigo(kVersion, 0) + "022");
  ASSERT_TRUE(LeerVersion(Version().substr(1), v));
  EXPECT_EQ(v, 22);
  // Three characters that are not all digits are still accepted, but the version comes out as -1.
  ASSERT_TRUE(LeerVersion("0x2", v));
  EXPECT_EQ(v, -1);
  ASSERT_TRUE(LeerPedirEvento(PedirEvento("\x05\x02").substr(1), v));
  EXPECT_EQ(v, 505);
  ASSERT_TRUE(LeerMaster(Master(4).substr(1), v));
  EXPECT_EQ(v, 4);
  ASSERT_TRUE(LeerFaseRechazada(FaseRechazada(2).substr(1), v));
  EXPECT_EQ(v, 2);
  ASSERT_TRUE(LeerBonoTiempo(BonoTiempo(50).substr(1), v));
  EXPECT_EQ(v, 50);
  char motivo = 0;
  ASSERT_TRUE(LeerSalirJugador(SalirJugador(2, '5').substr(1), motivo));
  EXPECT_EQ(motivo, '5');

  std::vector<TJugadorLista> lista;
  // The appended "\x02$" is an entry of one byte only; it is dropped like the entry for number 9.
  const std::string datos = ListaJugadores({{1, 1, "ANA"}, {9, 1, "NUEVE"}, {3, 2, ""}}).substr(1) + "\x02$";
  ASSERT_TRUE(LeerListaJugadores(datos, lista));
  ASSERT_EQ(lista.size(), 2u) << "number 9 and the one-byte entry are left out";
  EXPECT_EQ(lista[0].Nombre, "ANA");
  EXPECT_EQ(lista[1].Numero, 3);
  EXPECT_EQ(lista[1].Dueno, 2);
}

// A payload shorter than its layout is refused by every reader.
TEST(MensajesJuego, ControlesCortos) {
  TEstadoFase f;
  TProblemaFase p;
  TUnirse u;
  int v;
  char c;
  // The fingerprint and counter are followed by a single byte, fewer than the layout needs.
  EXPECT_FALSE(LeerEstadoFase("3fa9E\x01", f));
  EXPECT_FALSE(LeerProblemaFase("\x03", p));
  EXPECT_FALSE(LeerVersion("02", v));
  EXPECT_FALSE(LeerPedirEvento("\x05", v));
  EXPECT_FALSE(LeerMaster("", v));
  EXPECT_FALSE(LeerFaseRechazada("", v));
  EXPECT_FALSE(LeerBonoTiempo("", v));
  EXPECT_FALSE(LeerUnirse("", u));
  EXPECT_FALSE(LeerSalirJugador("", c));
}
