// Query escaping shared by the game's web client and the lobby server.
#include <gtest/gtest.h>

#include <string>

#include "platform/Url.h"

namespace {

struct CasoEscape {
  std::string valor;
  std::string escapado;
};

TEST(Url, EscapaCadaByteFueraDelConjuntoLibre) {
  const CasoEscape casos[] = {
      {"", ""},
      {"pepe", "pepe"},
      {"AZaz09-._~", "AZaz09-._~"},
      {"a b", "a%20b"},
      {"sala #1", "sala%20%2A1"},           // "#" becomes "*" first, then "*" is encoded
      {"x&Rec=999999", "x%26Rec%3D999999"},  // a value never adds a key
      {"50%+1", "50%25%2B1"},
      {"a/b?c", "a%2Fb%3Fc"},
      {"espa\xF1" "a", "espa%F1a"},          // Windows-1252 bytes, not UTF-8
      {std::string("\x00\x01\x7F\xFF", 4), "%00%01%7F%FF"},
      {"\xBF\xBF" "hola", "%BF%BFhola"},
  };
  for (const CasoEscape& c : casos) {
    EXPECT_EQ(url::EscaparValor(c.valor), c.escapado) << c.valor;
    // Decoding gives back the value as sent.
    EXPECT_EQ(url::Decodificar(c.escapado), url::ValorEnviado(c.valor)) << c.valor;
  }
}

TEST(Url, ConsultaConLasClavesEnSuOrden) {
  const url::TPares pares = {{"Fas", "Pradera Verde"}, {"Jug", "a&b=c"}, {"Rec", "1200"}, {"Com", ""}};
  EXPECT_EQ(url::ConstruirConsulta(pares), "?Fas=Pradera%20Verde&Jug=a%26b%3Dc&Rec=1200&Com=");
  EXPECT_EQ(url::ConstruirConsulta({}), "");

  // Read back by the server: same keys, same order, values as sent.
  const url::TPares leidos = url::LeerConsulta(url::ConstruirConsulta(pares).substr(1));
  ASSERT_EQ(leidos.size(), pares.size());
  for (size_t i = 0; i < pares.size(); ++i) {
    EXPECT_EQ(leidos[i].first, pares[i].first);
    EXPECT_EQ(leidos[i].second, pares[i].second);
  }
}

TEST(Url, DecodificaConsultasYFormularios) {
  struct Caso {
    std::string texto;
    bool formulario;
    std::string esperado;
  } casos[] = {
      {"a+b", false, "a+b"},  // the game never sends a bare "+"
      {"a+b", true, "a b"},   // HTML forms send blanks as "+"
      {"%41%6a", false, "Aj"},
      {"100%", false, "100%"},
      {"%4", false, "%4"},
      {"%zz1", false, "%zz1"},
      {"%%41", false, "%A"},
  };
  for (const Caso& c : casos) EXPECT_EQ(url::Decodificar(c.texto, c.formulario), c.esperado) << c.texto;

  const url::TPares p = url::LeerConsulta("a=1&&b&c=x%3Dy=z&=v", false);
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0], (std::pair<std::string, std::string>("a", "1")));
  EXPECT_EQ(p[1], (std::pair<std::string, std::string>("b", "")));
  EXPECT_EQ(p[2], (std::pair<std::string, std::string>("c", "x=y=z")));
  EXPECT_EQ(p[3], (std::pair<std::string, std::string>("", "v")));
  EXPECT_TRUE(url::LeerConsulta("").empty());
}

}  // namespace
