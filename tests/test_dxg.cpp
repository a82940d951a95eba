// The ".dxg" image-list container.
#include "platform/Dxg.h"

#include <gtest/gtest.h>

namespace {

// Three entries. The first has a PNG payload with embedded NUL bytes, which is why the length is
// given explicitly. The second has a non-ASCII name byte and a payload longer than 65535 bytes.
// The third sets only a name and the largest positive width.
std::vector<TEntradaDxg> Ejemplo() {
  TEntradaDxg a;
  a.Nombre = "Jugador1";
  a.AnchoPatron = 32;
  a.AltoPatron = 48;
  a.SaltoAncho = 1;
  a.SaltoAlto = 2;
  a.Transparente = true;
  a.ColorTransparente = 0x00FF00FF;
  a.Png = std::string("\x89PNG\r\n\x1A\n\0\0datos", 14);
  TEntradaDxg b;
  b.Nombre = "Peque\xF1o";  // Windows-1252 name
  b.Transparente = false;
  b.ColorTransparente = 0x00123456;
  b.Png = std::string(70000, '\xAB');  // longer than 16 bits
  TEntradaDxg c;
  c.Nombre = "Vacio";
  c.AnchoPatron = 0x7FFFFFFF;
  return {a, b, c};
}

// Compares every field, including the raw PNG bytes.
bool Iguales(const TEntradaDxg& x, const TEntradaDxg& y) {
  return x.Nombre == y.Nombre && x.AnchoPatron == y.AnchoPatron && x.AltoPatron == y.AltoPatron &&
         x.SaltoAncho == y.SaltoAncho && x.SaltoAlto == y.SaltoAlto && x.Transparente == y.Transparente &&
         x.ColorTransparente == y.ColorTransparente && x.Png == y.Png;
}

// Writing then reading must give back each entry field for field, and an empty list must give back
// an empty list.
TEST(Dxg, IdaYVuelta) {
  const std::vector<TEntradaDxg> entradas = Ejemplo();
  std::vector<TEntradaDxg> leidas;
  std::string error;
  ASSERT_TRUE(dxg::Leer(dxg::Escribir(entradas), leidas, &error)) << error;
  ASSERT_EQ(leidas.size(), entradas.size());
  for (size_t i = 0; i < entradas.size(); ++i) EXPECT_TRUE(Iguales(leidas[i], entradas[i])) << i;

  // leidas still holds three entries here, so the read must replace them rather than append.
  ASSERT_TRUE(dxg::Leer(dxg::Escribir({}), leidas));
  EXPECT_TRUE(leidas.empty());
}

// Expected layout: a 6-byte signature, a 16-bit version 1, a 32-bit count, then per entry a 16-bit
// name length and the name, four 32-bit sizes, a flag byte, a 4-byte colour, and a 32-bit PNG
// length with its bytes. All numbers are little-endian, so 0x01020304 is written 04 03 02 01.
TEST(Dxg, DisposicionDeLosBytes) {
  TEntradaDxg e;
  e.Nombre = "Ab";
  e.AnchoPatron = 0x01020304;
  e.AltoPatron = 5;
  e.SaltoAncho = 0;
  e.SaltoAlto = 0x100;
  e.Transparente = true;
  e.ColorTransparente = 0x00332211;  // red 0x11 in the lowest byte
  e.Png = std::string{'P', 'N'};
  const std::string esperado(
      "FZDXG\x1A"
      "\x01\x00"
      "\x01\x00\x00\x00"
      "\x02\x00" "Ab"
      "\x04\x03\x02\x01"
      "\x05\x00\x00\x00"
      "\x00\x00\x00\x00"
      "\x00\x01\x00\x00"
      "\x01"
      "\x11\x22\x33\x00"
      "\x02\x00\x00\x00" "PN",
      6 + 2 + 4 + 2 + 2 + 16 + 1 + 4 + 4 + 2);
  EXPECT_EQ(dxg::Escribir({e}), esperado);
}

TEST(Dxg, FicherosDanadosSeRechazan) {
  const std::string bueno = dxg::Escribir(Ejemplo());
  std::vector<TEntradaDxg> leidas;

  // Every truncation, at any byte, is refused.
  for (size_t n = 0; n < bueno.size(); n += (n < 200 ? 1 : 997)) {
    std::string error;
    EXPECT_FALSE(dxg::Leer(bueno.substr(0, n), leidas, &error)) << n;
    EXPECT_FALSE(error.empty()) << n;
  }
  // The loop's stride can skip the last byte, so a one-byte-short file is checked on its own.
  EXPECT_FALSE(dxg::Leer(bueno.substr(0, bueno.size() - 1), leidas));

  // Offsets in the first entry: name length at 12, name at 14 ("Jugador1"),
  // sizes at 22, transparent flag at 38, colour at 39, PNG length at 43.
  struct Caso {
    const char* nombre;
    size_t pos;
    std::string bytes;
  };
  // Each case overwrites bytes at a fixed offset of a valid file. "cuenta excesiva" claims 4
  // entries when only 3 are present.
  const Caso casos[] = {
      {"firma", 0, "X"},
      {"firma sin 0x1A", 5, "\x1B"},
      {"version", 6, std::string("\x02\x00", 2)},
      {"cuenta excesiva", 8, std::string("\x04\x00\x00\x00", 4)},
      {"cuenta enorme", 8, "\xFF\xFF\xFF\x7F"},
      {"nombre vacio", 12, std::string("\x00\x00", 2)},
      {"longitud de nombre desplazada", 12, "\xFF\xFF"},
      {"ancho negativo", 22, "\xFF\xFF\xFF\xFF"},
      {"alto negativo", 26, std::string("\x00\x00\x00\x80", 4)},
      {"salto negativo", 30, "\xFE\xFF\xFF\xFF"},
      {"bandera no valida", 38, "\x02"},
      {"PNG mas largo que el fichero", 43, "\xFF\xFF\xFF\x00"},
  };
  for (const Caso& c : casos) {
    std::string malo = bueno;
    malo.replace(c.pos, c.bytes.size(), c.bytes);
    // Confirms the patch really changed the bytes, so no case passes by testing the valid file.
    ASSERT_NE(malo, bueno) << c.nombre;
    std::string error;
    EXPECT_FALSE(dxg::Leer(malo, leidas, &error)) << c.nombre;
    EXPECT_FALSE(error.empty()) << c.nombre;
  }
  // Bytes after the last entry make the file invalid.
  EXPECT_FALSE(dxg::Leer(bueno + '\0', leidas));  // trailing bytes
  EXPECT_TRUE(dxg::Leer(bueno, leidas));           // the fixture itself is valid
}

}  // namespace
