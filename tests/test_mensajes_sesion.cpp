// The session messages 241..249: exact bytes, reading back, and messages
// shorter than their layout refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/MensajesSesion.h"

using namespace sesion;

// Each builder is checked against its exact bytes, head included.
TEST(MensajesSesion, BytesExactos) {
  struct Caso {
    std::string construido, esperado;
  };
  const Caso casos[] = {
      {Hola(0, "ANA"), "\xF1\xFA\xFA" "ANA"},
      {Bienvenida(2, 1, "SRV"), "\xF1\x02\x01" "SRV"},
      {Salida(9), "\xF2\xFB"},
      {Latido(), "\xF3*"},
      {EstadoUDP(3, true), "\xF4\x03" "1"},
      {EstadoUDP(3, false), "\xF4\x03" "0"},
      {Heredero(2, 6500, "S"), "\xF6\x02" "0006500S"},
      {Heredero(0, 6500, ""), "\xF6\xFA" "0006500"},
      {Ping(), "\xF7*"},
      {ModoUDP(true), "\xF8" "1"},
      {Lote(60, "xyz"), "\xF9<xyz"},
      {Lote(300, "x"), "\xF9\xF9x"},  // the divisor is capped by the coding
  };
  // A failing case does not stop the loop, so every layout is reported.
  for (const Caso& c : casos) EXPECT_EQ(c.construido, c.esperado);
}

TEST(MensajesSesion, IdaYVuelta) {
  THola h;
  // LeerHola reads a welcome as well: both carry the same first byte, as the exact bytes above
  // show.
  ASSERT_TRUE(LeerHola(Bienvenida(3, 1, "Servidor"), h));
  EXPECT_EQ(h.Id, 3);
  EXPECT_EQ(h.Otro, 1);
  EXPECT_EQ(h.Nombre, "Servidor");
  int id = 0;
  ASSERT_TRUE(LeerSalida(Salida(13), id));
  EXPECT_EQ(id, 13);
  TEstadoUDP u;
  ASSERT_TRUE(LeerEstadoUDP(EstadoUDP(4, true), u));
  EXPECT_EQ(u.Id, 4);
  EXPECT_TRUE(u.Activo);
  THeredero her;
  // Whatever follows the seven port digits is kept in Cola.
  ASSERT_TRUE(LeerHeredero(Heredero(2, 26501, "127.0.0.1"), her));
  EXPECT_EQ(her.Id, 2);
  EXPECT_EQ(her.Puerto, 26501);
  EXPECT_EQ(her.Cola, "127.0.0.1");
  bool activo = false;
  ASSERT_TRUE(LeerModoUDP(ModoUDP(true), activo));
  EXPECT_TRUE(activo);
  TLote l;
  const std::string lote = Lote(0, "abc");  // the batch read points into it
  ASSERT_TRUE(LeerLote(lote, l));
  EXPECT_EQ(l.Divisor, 1);  // at least 1
  EXPECT_EQ(l.Mensajes, "abc");
}

// Two entries, "~" between them; names lose their "~" on the way out and are
// cut to 32 bytes on the way in.
TEST(MensajesSesion, ListaDeEquipos) {
  // Entries are joined by "~", so a "~" inside a name is removed before it is sent.
  const std::string m = ListaEquipos({{1, "ANA"}, {2, "LU~IS"}});
  EXPECT_EQ(m, "\xF5\x01" "ANA~\x02" "LUIS");
  std::vector<TEntradaLista> r;
  ASSERT_TRUE(LeerListaEquipos(m, r));
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].Id, 1);
  EXPECT_EQ(r[0].Nombre, "ANA");
  EXPECT_EQ(r[1].Id, 2);
  EXPECT_EQ(r[1].Nombre, "LUIS");

  // Trace: id 3 with 100 'n' is cut to kLargoNombre bytes, "~~" gives an empty entry that is
  // dropped, the entry named "cero" is dropped as id 0, and "\x04" alone stays as id 4 with an
  // empty name.
  ASSERT_TRUE(LeerListaEquipos("\xF5\x03" + std::string(100, 'n') + "~~\xFA" "cero~\x04", r));
  ASSERT_EQ(r.size(), 2u) << "empty entries and id 0 are left out";
  EXPECT_EQ(r[0].Nombre.size(), kLargoNombre);
  EXPECT_EQ(r[1].Id, 4);
  EXPECT_EQ(r[1].Nombre, "");
  THola h;
  // A name in a hello is cut to the same 32 bytes.
  ASSERT_TRUE(LeerHola(Hola(0, std::string(500, 'x')), h));
  EXPECT_EQ(h.Nombre.size(), kLargoNombre);
}

TEST(MensajesSesion, Puertos) {
  struct Caso {
    std::string digitos;
    int puerto;
  };
  // Only a value from 1 to 65535 is taken; zero, 65536, a non-digit, an empty text or too large a
  // number all fall back to 6500.
  const Caso casos[] = {{"0006500", 6500}, {"0026510", 26510}, {"0065535", 65535}, {"0065536", 6500},
                        {"0000000", 6500}, {"00a6500", 6500},  {"", 6500},           {"9999999", 6500}};
  for (const Caso& c : casos) EXPECT_EQ(LeerPuerto(c.digitos), c.puerto) << c.digitos;
}

// Every reader refuses a message shorter than its layout, and one of
// another code.
TEST(MensajesSesion, MensajesCortos) {
  THola h;
  int id;
  TEstadoUDP u;
  std::vector<TEntradaLista> lista;
  THeredero her;
  bool b;
  TLote l;
  // A hello with its id bytes but no name is refused.
  EXPECT_FALSE(LeerHola("\xF1\x01\x01", h));
  EXPECT_FALSE(LeerHola("", h));
  EXPECT_FALSE(LeerSalida("\xF2", id));
  EXPECT_FALSE(LeerEstadoUDP("\xF4\x01", u));
  EXPECT_FALSE(LeerListaEquipos("\xF5\x01", lista));
  EXPECT_FALSE(LeerHeredero("\xF6\x01" "0006500", her));
  EXPECT_FALSE(LeerModoUDP("\xF8", b));
  EXPECT_FALSE(LeerLote("\xF9\x05", l));
  // A heartbeat is as long as a leave, but its code is different, so LeerSalida refuses it.
  EXPECT_FALSE(LeerSalida(Latido(), id));
  EXPECT_FALSE(LeerLote(Salida(1) + "xx", l));
  // An empty message has no code, and Codigo gives -1.
  EXPECT_EQ(Codigo(""), -1);
  EXPECT_EQ(Codigo(Lote(1, "x")), kLote);
}
