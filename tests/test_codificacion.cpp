// The one-byte coding of numbers in game messages and the two-byte numbers.
#include <gtest/gtest.h>

#include <string>

#include "engine/Codificacion.h"

using namespace codificacion;

TEST(Codificacion, UnByte) {
  struct Caso {
    int64_t n;
    int byte;
  };
  const Caso casos[] = {{0, 250},   {9, 251},     {10, 252}, {13, 253}, {30, 254}, {31, 255}, {1, 1},
                        {249, 249}, {250, 249},   {300, 249}, {-5, 5},  {-9, 251}, {-32768, 249},
                        {70000, 249}, {INT64_MIN, 249}};
  for (const Caso& c : casos) EXPECT_EQ(CodificarByte(c.n), c.byte) << c.n;
}

TEST(Codificacion, IdaYVueltaSinBytesReservados) {
  for (int n = 0; n <= 249; ++n) {
    const uint8_t b = CodificarByte(n);
    EXPECT_EQ(DecodificarByte(b), n);
    for (int prohibido : {0, 9, 10, 13, 30, 31}) EXPECT_NE(b, prohibido) << n;
  }
  // A byte that no value codes to reads as itself.
  EXPECT_EQ(DecodificarByte(0), 0);
  EXPECT_EQ(DecodificarByte(9), 9);
}

TEST(Codificacion, DosBytes) {
  struct Caso {
    int64_t valor;
    std::string bytes;
    int leido;
  };
  const Caso casos[] = {
      {0, "\xFA\xFA", 0},
      {499, "\xF9\x01", 499},        // 249 + 1 x 250
      {250, "\xFA\x01", 250},
      {2259, "\xFB\xFB", 2259},      // 9 + 9 x 250
      {62499, "\xF9\xF9", 62499},
      {70000, "\xF9\xF9", 62499},    // clamped, not wrapped
      {-5, "\xFA\xFA", 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.valor);
    std::string m;
    AnadirNumero(m, c.valor);
    EXPECT_EQ(m, c.bytes);
    EXPECT_EQ(LeerNumero(m, 0), c.leido);
  }
  for (int v = 0; v <= kMaximoNumero; v += 97) {
    std::string m;
    AnadirNumero(m, v);
    ASSERT_EQ(LeerNumero(m, 0), v);
  }
}

TEST(Codificacion, CodigoDeMensaje) {
  EXPECT_EQ(CodigoMensaje(2, 3), 21);
  EXPECT_EQ(CodigoMensaje(1, 0), 251);   // 9: coded
  EXPECT_EQ(CodigoMensaje(3, 3), 254);   // 30: coded
  std::string m;
  AnadirByte(m, 13);
  EXPECT_EQ(m, "\xFD");
  EXPECT_EQ(LeerByte(m, 0), 13);
}

// The reader takes fields one by one and never reads past the end: a short
// read takes nothing, gives 0 or an empty span, and the reader stays failed.
TEST(Codificacion, LectorNoPasaDelFinal) {
  std::string m;
  AnadirByte(m, 7);
  AnadirNumero(m, 1234);
  m += "ab$$cd";
  TLector l(m);
  EXPECT_EQ(l.Byte(), 7);
  EXPECT_EQ(l.Numero(), 1234);
  EXPECT_EQ(l.Hasta("$$"), "ab");
  EXPECT_EQ(l.Quedan(), 2u);
  EXPECT_EQ(l.Hasta("$$"), "cd");  // no separator: the rest
  EXPECT_TRUE(l.Fin());
  EXPECT_TRUE(l.Bien());

  struct Caso {
    std::string datos;
    int lecturas;  // 0 Byte, 1 Numero, 2 Bytes(3), 3 Caracter
  };
  for (const Caso& c : {Caso{"", 0}, Caso{"\x05", 1}, Caso{"ab", 2}, Caso{"", 3}}) {
    TLector corto(c.datos);
    switch (c.lecturas) {
      case 0: EXPECT_EQ(corto.Byte(), 0); break;
      case 1: EXPECT_EQ(corto.Numero(), 0); break;
      case 2: EXPECT_TRUE(corto.Bytes(3).empty()); break;
      default: EXPECT_EQ(corto.Caracter(), 0); break;
    }
    EXPECT_FALSE(corto.Bien()) << c.lecturas;
    EXPECT_TRUE(corto.Fin()) << c.lecturas;
    // Still failed after a later read that would fit nothing.
    EXPECT_EQ(corto.Byte(), 0);
    EXPECT_FALSE(corto.Bien());
  }
  TLector saltos("abc");
  EXPECT_TRUE(saltos.Saltar(2));
  EXPECT_FALSE(saltos.Saltar(2));
  EXPECT_TRUE(saltos.Resto().empty());
}
