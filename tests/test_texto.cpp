// Text helpers and MD5 digests.
#include "platform/Md5.h"
#include "platform/Reloj.h"
#include "platform/Texto.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

namespace {

// Every one of the 256 bytes must come back unchanged after the round trip through UTF-8.
TEST(Texto, Cp1252SobreviveIdaYVueltaPorUtf8) {
  std::string todos;
  for (int c = 0; c < 256; ++c) todos += static_cast<char>(c);
  const std::string utf8 = texto::Cp1252AUtf8(todos);
  EXPECT_EQ(texto::Utf8ACp1252(utf8), todos);
  // Every byte becomes exactly one code point: count the UTF-8 lead bytes.
  int puntos = 0;
  // A UTF-8 continuation byte has 10 as its top two bits. Masking with 0xC0 and skipping 0x80
  // counts each code point once, at its lead byte.
  for (unsigned char c : utf8) puntos += (c & 0xC0) != 0x80;
  EXPECT_EQ(puntos, 256);
}

TEST(Texto, Cp1252AUtf8PuntosConocidos) {
  struct Caso {
    std::string cp1252, utf8;
  };
  const Caso casos[] = {
      {"\x80", "\xE2\x82\xAC"},           // euro sign
      {"\x81", "\xC2\x81"},               // undefined byte: C1 code point
      {"\x8A", "\xC5\xA0"},               // S caron
      {"\x9F", "\xC5\xB8"},               // Y diaeresis
      {"\xA0", "\xC2\xA0"},               // no-break space
      {"espa\xF1ol", "espa\xC3\xB1ol"},   // n tilde
      {"\xFF", "\xC3\xBF"},
  };
  // Each case is checked in both directions.
  for (const Caso& c : casos) {
    EXPECT_EQ(texto::Cp1252AUtf8(c.cp1252), c.utf8);
    EXPECT_EQ(texto::Utf8ACp1252(c.utf8), c.cp1252);
  }
}

// A valid code point with no cp1252 byte becomes a single '?'; the four-byte case gives one '?'
// and keeps the byte after it. Bytes that do not form a valid sequence pass through unchanged.
TEST(Texto, Utf8ACp1252SinEquivalenteOMalFormado) {
  struct Caso {
    std::string utf8, cp1252;
  };
  const Caso casos[] = {
      {"\xE6\x97\xA5", "?"},                   // CJK ideograph: no cp1252 byte
      {"\xC2\x80", "?"},                       // C1 control not among the five undefined bytes
      {"\xF0\x9F\x98\x80x", "?x"},             // outside the BMP
      {"a\xF1" "b", "a\xF1" "b"},              // lone Latin-1 byte taken as is
      {"a\xC3", "a\xC3"},                      // sequence cut short at the end
      {"\xC0\xAF", "\xC0\xAF"},                // overlong form
      {"\xED\xA0\x80", "\xED\xA0\x80"},        // surrogate
      {"\xE2\x82", "\xE2\x82"},                // truncated euro sign
  };
  for (const Caso& c : casos) EXPECT_EQ(texto::Utf8ACp1252(c.utf8), c.cp1252) << c.utf8;
}

// An unknown charset code falls back to Windows-1252. A double-byte character cut off at the end
// makes the whole text decode as cp1252, so "ab" stays and the last byte is converted as cp1252.
TEST(Texto, CharsetAUtf8) {
  struct Caso {
    uint8_t charset;
    std::string bytes, utf8;
  };
  const Caso casos[] = {
      {204, "\xCF\xF0\xE8", "\xD0\x9F\xD1\x80\xD0\xB8"},  // Cyrillic
      {161, "\xE1", "\xCE\xB1"},                          // Greek alpha
      {128, "\x82\xA0", "\xE3\x81\x82"},                  // Japanese hiragana A
      {238, "\x9C", "\xC5\x9B"},                          // Central European: s acute, not oe
      {0, "\x80", "\xE2\x82\xAC"},
      {1, "\x9A", "\xC5\xA1"},
      {99, "\xF1", "\xC3\xB1"},                           // unknown code: Windows-1252
      {128, "ab\x82", "ab\xE2\x80\x9A"},                  // cut double-byte character: whole text as cp1252
  };
  for (const Caso& c : casos) EXPECT_EQ(texto::CharsetAUtf8(c.bytes, c.charset), c.utf8) << int(c.charset);
}

// Case mapping also covers letters above 0x7F, including the pairs in the 0x80 to 0x9F range. The
// ASCII-only forms change just a to z and A to Z.
TEST(Texto, MayusculasYMinusculas) {
  const std::string minus = "espa\xF1ol \xE0\xE9\xEE\xF5\xFC \x9A\x9C\x9E\xFF";
  const std::string mayus = "ESPA\xD1OL \xC0\xC9\xCE\xD5\xDC \x8A\x8C\x8E\x9F";
  EXPECT_EQ(texto::Mayusculas(minus), mayus);
  EXPECT_EQ(texto::Minusculas(mayus), minus);
  // Letters without a partner and the two signs among the letters stay.
  EXPECT_EQ(texto::Mayusculas("\xDF\xB5\xF7\xD7"), "\xDF\xB5\xF7\xD7");
  EXPECT_EQ(texto::Minusculas("\xDF\xB5\xF7\xD7"), "\xDF\xB5\xF7\xD7");
  // The ASCII forms leave accented letters alone.
  EXPECT_EQ(texto::MayusculasAscii(minus), "ESPA\xF1OL \xE0\xE9\xEE\xF5\xFC \x9A\x9C\x9E\xFF");
  EXPECT_EQ(texto::MinusculasAscii(mayus), "espa\xD1ol \xC0\xC9\xCE\xD5\xDC \x8A\x8C\x8E\x9F");

  EXPECT_TRUE(texto::IgualesSinCaso("Espa\xF1ol.LNG", "ESPA\xD1OL.lng"));
  EXPECT_FALSE(texto::IgualesSinCaso("Espanol", "Espa\xF1ol"));
  EXPECT_FALSE(texto::IgualesSinCaso("abc", "abcd"));
  // A comparison that only ignored bit 0x20 would call these two equal.
  EXPECT_FALSE(texto::IgualesSinCaso("[", "{"));  // differ by 0x20 but are not letters
}

// Trimming drops every control byte up to the space, such as 0x01 and 0x1F, as well as tab, CR and
// LF.
TEST(Texto, Recortar) {
  EXPECT_EQ(texto::Recortar(" \t\r\n\x01" "a b\x1F \r\n"), "a b");
  EXPECT_EQ(texto::RecortarIzquierda("  a b  "), "a b  ");
  EXPECT_EQ(texto::RecortarDerecha("  a b  "), "  a b");
  EXPECT_EQ(texto::Recortar("\xA0x\xA0"), "\xA0x\xA0");  // no-break space is not a blank
  EXPECT_EQ(texto::Recortar("   "), "");
}

TEST(Texto, StrToIntDef) {
  const int d = -999;
  struct Caso {
    const char* texto;
    int valor;
  };
  // Leading blanks are allowed but trailing ones are not. '$' and 0x mark hex, and a sign may come
  // before '$'. Any value outside the int range gives the default instead of wrapping, and so does
  // $80000000, which is one past INT_MAX.
  const Caso casos[] = {
      {"42", 42},          {"  42", 42},        {"\t-7", -7},         {"+5", 5},
      {"$1F", 31},         {"0x1f", 31},        {"0X10", 16},         {"-$10", -16},
      {"007", 7},          {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
      {"42 ", d},          {"4 2", d},          {"", d},              {"  ", d},
      {"-", d},            {"$", d},            {"0x", d},            {"1.5", d},
      {"12a", d},          {"$1G", d},          {"abc", d},           {"--1", d},
      {"2147483648", d},   {"-2147483649", d},  {"$80000000", d},     {"99999999999999999999", d},
  };
  for (const Caso& c : casos) EXPECT_EQ(texto::StrToIntDef(c.texto, d), c.valor) << '"' << c.texto << '"';

  // The 64-bit form follows the same rules at the int64 bounds.
  EXPECT_EQ(texto::StrToInt64Def("9223372036854775807", 0), INT64_MAX);
  EXPECT_EQ(texto::StrToInt64Def("-9223372036854775808", 0), INT64_MIN);
  EXPECT_EQ(texto::StrToInt64Def("9223372036854775808", 3), 3);
  EXPECT_EQ(texto::StrToInt64Def("$7FFFFFFFFFFFFFFF", 0), INT64_MAX);
}

TEST(Texto, StrToFloat) {
  struct Caso {
    const char* texto;
    bool valido;
    double valor;
  };
  // A point or a comma works as the decimal separator, and surrounding blanks are allowed.
  // Infinity and NaN words, hex, a lone point and an overflowing exponent are all rejected.
  const Caso casos[] = {
      {"0.22", true, 0.22},   {"0,22", true, 0.22},  {" 2.5 ", true, 2.5}, {"-1e3", true, -1000},
      {"1,5E-2", true, 0.015}, {".5", true, 0.5},    {"5.", true, 5},      {"+3", true, 3},
      {"7", true, 7},
      {"", false, 0},         {"abc", false, 0},     {"1.2.3", false, 0},  {"1e", false, 0},
      {"1 2", false, 0},      {"inf", false, 0},     {"nan", false, 0},    {".", false, 0},
      {"1e999", false, 0},    {"0x10", false, 0},    {"1,5,", false, 0},
  };
  for (const Caso& c : casos) {
    double v = -12345;
    // On failure only the return value is checked, not what was left in v. StrToFloatDef must
    // agree with StrToFloat, using -1 as the default.
    EXPECT_EQ(texto::StrToFloat(c.texto, v), c.valido) << '"' << c.texto << '"';
    if (c.valido) {
      EXPECT_DOUBLE_EQ(v, c.valor) << c.texto;
    }
    EXPECT_DOUBLE_EQ(texto::StrToFloatDef(c.texto, -1), c.valido ? c.valor : -1) << c.texto;
  }
}

TEST(Texto, FloatAStr) {
  struct Caso {
    double valor;
    const char* texto;
  };
  // The output is the shortest text with no exponent, so 1e20 is written out in full. NaN gives
  // "0".
  const Caso casos[] = {{0.22, "0.22"}, {1, "1"}, {2.5, "2.5"}, {-0.5, "-0.5"}, {0, "0"}, {1e20, "100000000000000000000"}};
  for (const Caso& c : casos) EXPECT_EQ(texto::FloatAStr(c.valor), c.texto);
  EXPECT_EQ(texto::FloatAStr(std::nan("")), "0");

  // Every value reads back exactly, with no exponent and no comma.
  const double valores[] = {0.1, 1.0 / 3, -2.0 / 7, 1e-7, 123456.789, 0.006103515625, DBL_MAX, DBL_MIN, 4.9e-324};
  for (double v : valores) {
    const std::string t = texto::FloatAStr(v);
    EXPECT_EQ(t.find_first_of("eE,"), std::string::npos) << t;
    double leido = 0;
    ASSERT_TRUE(texto::StrToFloat(t, leido)) << t;
    EXPECT_EQ(leido, v) << t;
  }
}

// Zeros pad the digits to the given width, and the minus sign does not count toward it, so -12
// gives -012. Longer numbers are never cut, and INT64_MIN is formatted whole.
TEST(Texto, Rellenar) {
  EXPECT_EQ(texto::Rellenar(7, 3), "007");
  EXPECT_EQ(texto::Rellenar(-12, 3), "-012");
  EXPECT_EQ(texto::Rellenar(1234, 3), "1234");
  EXPECT_EQ(texto::Rellenar(0, 4), "0000");
  EXPECT_EQ(texto::Rellenar(INT64_MIN, 1), "-9223372036854775808");
}

// The search resumes after each inserted text, so a replacement that contains the pattern is never
// matched again. Matches do not overlap, so "aaa" gives "ba". An empty pattern leaves the text as
// it is.
TEST(Texto, ReemplazarNoVuelveALeerLoInsertado) {
  EXPECT_EQ(texto::Reemplazar("a%db", "%d", "x%dx"), "ax%dxb");
  EXPECT_EQ(texto::Reemplazar("%d%d", "%d", "%d%d"), "%d%d%d%d");
  EXPECT_EQ(texto::Reemplazar("aaa", "aa", "b"), "ba");
  EXPECT_EQ(texto::Reemplazar("a b c", " ", "%20"), "a%20b%20c");
  EXPECT_EQ(texto::Reemplazar("abc", "", "x"), "abc");
  EXPECT_EQ(texto::Reemplazar("abc", "z", "y"), "abc");
}

// Empty fields are kept, including a trailing one, but empty input gives no fields at all.
TEST(Texto, Partir) {
  using V = std::vector<std::string>;
  EXPECT_EQ(texto::Partir("a,b,c", ','), (V{"a", "b", "c"}));
  EXPECT_EQ(texto::Partir("a,,b,", ','), (V{"a", "", "b", ""}));
  EXPECT_EQ(texto::Partir("abc", ','), (V{"abc"}));
  EXPECT_EQ(texto::Partir("", ','), V{});
}

// ---------------------------------------------------------------------------

TEST(Md5, VectoresDeReferencia) {
  // Digests are 32 lowercase hex characters. The last case is built with an explicit length so
  // that both NUL bytes are hashed.
  struct Caso {
    std::string datos;
    const char* huella;
  };
  const Caso casos[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      {std::string("\0\0", 2), "c4103f122d27677c9db144cae1394a66"},  // bytes after a NUL count
  };
  for (const Caso& c : casos) EXPECT_EQ(md5::DeTexto(c.datos), c.huella) << c.datos;
}

// The files live in a fresh folder made by mkdtemp and removed at the end. A missing file and a
// folder both give the digest of empty input rather than an error.
TEST(Md5, DeFichero) {
  char plantilla[] = "/tmp/fzo_md5_XXXXXX";
  ASSERT_NE(mkdtemp(plantilla), nullptr);
  const std::string carpeta = plantilla;
  const std::string pequeno = carpeta + "/abc.ini", grande = carpeta + "/millon.bin";
  std::ofstream(pequeno, std::ios::binary) << "abc";
  std::ofstream(grande, std::ios::binary) << std::string(1000000, 'a');  // larger than any read buffer

  EXPECT_EQ(md5::DeFichero(pequeno), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(md5::DeFichero(grande), "7707d6ae4e027c70eea2a935c2296f21");
  EXPECT_EQ(md5::DeFichero(carpeta + "/no_existe.ini"), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(md5::DeFichero(carpeta), "d41d8cd98f00b204e9800998ecf8427e");  // a folder cannot be read
  std::filesystem::remove_all(carpeta);
}

}  // namespace

TEST(Reloj, SegundosHastaUnTickSinDesbordar) {
  struct Caso {
    uint32_t Fin, Ahora;
    int Esperado;
  };
  const Caso casos[] = {
      {11000, 1000, 10},                 // ten seconds to go
      {1500, 1000, 0},                   // half a second rounds to even: 0
      {2500, 1000, 2},                   // 1.5 s rounds to 2
      {1000, 4000, -3},                  // over for three seconds: negative, not a huge number
      {5, 0xFFFFF000u, 4},               // the millisecond counter wrapped in between
      {0, 0x80000000u, -32768},          // far beyond 16 bits: clamped
  };
  // Fin minus Ahora is taken in unsigned 32-bit milliseconds and then read as signed, so a wrapped
  // counter still works: 5 - 0xFFFFF000 = 4101 ms, or 4 s. Halves round to even, so 500 ms gives 0
  // and 1500 ms gives 2. The gap 0x80000000 reads as about -2147483 s and is clamped to -32768.
  for (const auto& c : casos) EXPECT_EQ(SegundosHasta(c.Fin, c.Ahora), c.Esperado) << c.Fin << " " << c.Ahora;
  // Two generators with the same seed give the same sequence. Random(n) lies in [0, n), and n of
  // zero or less gives 0.
  TAleatorio a(42), b(42);
  for (int i = 0; i < 100; ++i) {
    int x = a.Random(10);
    EXPECT_EQ(x, b.Random(10));
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 10);
  }
  EXPECT_EQ(a.Random(0), 0);
  EXPECT_EQ(a.Random(-5), 0);
}
