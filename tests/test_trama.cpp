// TCP frames and UDP datagrams: cutting frames out of whatever the socket
// gives, broken headers, short packets and the datagram sequence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Codificacion.h"
#include "online/Trama.h"

using namespace trama;

namespace {

std::vector<std::string> Cortar(TReceptor& r) {
  std::vector<std::string> v;
  std::string m;
  while (r.Siguiente(m)) v.push_back(m);
  return v;
}

}  // namespace

TEST(Trama, CabeceraDeLargos) {
  // c(L mod 250) c(L div 250).
  EXPECT_EQ(Enmarcar(std::string(499, 'x')).substr(0, 2), "\xF9\x01");
  EXPECT_EQ(Enmarcar(std::string(250, 'x')).substr(0, 2), "\xFA\x01");
  EXPECT_EQ(Enmarcar("abc"), std::string("\x03\xFA") + "abc");
  EXPECT_EQ(Enmarcar(std::string(kLargoMaximo, 'x')).size(), kLargoMaximo + 2);
  // Empty and too long: nothing to send.
  EXPECT_EQ(Enmarcar(""), "");
  EXPECT_EQ(Enmarcar(std::string(kLargoMaximo + 1, 'x')), "");
}

// However the bytes arrive - one at a time, several frames at once, a frame
// split anywhere - the same messages come out, each only once complete.
TEST(Trama, TrozosPartidosYJuntos) {
  const std::vector<std::string> mensajes = {"a", std::string(300, 'b'), "hola", std::string(1000, 'c'), "z"};
  std::string flujo;
  for (const std::string& m : mensajes) flujo += Enmarcar(m);

  for (size_t trozo : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{299}, flujo.size()}) {
    SCOPED_TRACE(trozo);
    TReceptor r;
    std::vector<std::string> salida;
    for (size_t i = 0; i < flujo.size(); i += trozo) {
      r.Anadir(std::string_view(flujo).substr(i, trozo));
      for (std::string& m : Cortar(r)) salida.push_back(m);
      // Nothing is cut before its last byte has arrived.
      size_t entregado = 0;
      for (const std::string& m : salida) entregado += m.size() + 2;
      EXPECT_LE(entregado, i + trozo);
    }
    EXPECT_EQ(salida, mensajes);
    EXPECT_FALSE(r.Roto());
    EXPECT_EQ(r.Pendientes(), 0u);
  }
}

TEST(Trama, MitadDeTramaEspera) {
  TReceptor r;
  const std::string t = Enmarcar("mensaje");
  r.Anadir(t.substr(0, 5));
  EXPECT_FALSE(r.Completa());
  std::string m;
  EXPECT_FALSE(r.Siguiente(m));
  EXPECT_FALSE(r.Roto());
  r.Anadir(t.substr(5));
  EXPECT_TRUE(r.Completa());
  ASSERT_TRUE(r.Siguiente(m));
  EXPECT_EQ(m, "mensaje");
}

// A header worth 0, or more than any sender writes, breaks the link: nothing
// after it is read.
TEST(Trama, CabecerasRotas) {
  struct Caso {
    const char* nombre;
    std::string cabecera;
  };
  const Caso casos[] = {
      {"zero (coded)", "\xFA\xFA"},
      {"zero (raw bytes)", std::string("\0\0", 2)},
      {"62499", "\xF9\xF9"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TReceptor r;
    r.Anadir(Enmarcar("antes") + c.cabecera + Enmarcar("despues"));
    std::string m;
    ASSERT_TRUE(r.Siguiente(m));
    EXPECT_EQ(m, "antes");
    EXPECT_TRUE(r.Completa());  // it must be looked at: the link is broken
    EXPECT_FALSE(r.Siguiente(m));
    EXPECT_TRUE(r.Roto());
    r.Anadir(Enmarcar("mas"));
    EXPECT_FALSE(r.Siguiente(m));
  }
}

TEST(Trama, CeroCortaElMensaje) {
  TReceptor r;
  r.Anadir(Enmarcar(std::string("ab\0cd", 5)) + Enmarcar("ef"));
  std::string m;
  ASSERT_TRUE(r.Siguiente(m));
  EXPECT_EQ(m, "ab");
  ASSERT_TRUE(r.Siguiente(m));
  EXPECT_EQ(m, "ef");
}

TEST(Trama, Datagramas) {
  EXPECT_EQ(Datagrama(0, "xy"), std::string("\xFA" "xy\0", 4));
  EXPECT_EQ(Datagrama(249, "q"), std::string("\xF9q\0", 3));

  struct Caso {
    std::string paquete;
    bool valido;
    int secuencia;
    std::string mensaje;
  };
  const Caso casos[] = {
      {"", false, 0, ""},
      {"\x05", false, 0, ""},                               // shorter than two bytes
      {std::string("\x05\0", 2), true, 5, ""},
      {std::string("\x05" "ab\0", 4), true, 5, "ab"},
      {"\x05" "ab", true, 5, "ab"},                         // no terminator: up to the end
      {std::string("\xFA" "ab\0cd", 6), true, 0, "ab"},     // up to the first zero
  };
  for (const Caso& c : casos) {
    int s = -1;
    std::string_view m;
    EXPECT_EQ(LeerDatagrama(c.paquete, s, m), c.valido) << c.paquete.size();
    if (!c.valido) continue;
    EXPECT_EQ(s, c.secuencia);
    EXPECT_EQ(m, c.mensaje);
  }
}

TEST(Trama, SecuenciaConVuelta) {
  struct Caso {
    int ultima, nueva;
    bool aceptada;
  };
  const Caso casos[] = {
      {249, 3, true},   // wrapped round: 249 - 3 > 200
      {249, 0, true},
      {7, 5, false},    // old
      {7, 7, false},    // repeated
      {7, 8, true},
      {0, 1, true},
      {210, 5, true},
      {200, 5, false},  // 195 behind: old, not wrapped
  };
  for (const Caso& c : casos) EXPECT_EQ(SecuenciaNueva(c.ultima, c.nueva), c.aceptada) << c.ultima << " " << c.nueva;
  int16_t s = 248;
  s = SiguienteSecuencia(s);
  EXPECT_EQ(s, 249);
  s = SiguienteSecuencia(s);
  EXPECT_EQ(s, 0);
}
