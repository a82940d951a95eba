// The chat overlay: wrapping, smileys, the bounded history, scrolling by
// time and by key, which lines show when players' lines are hidden, and
// names from the network that look like system lines.
#include <gtest/gtest.h>

#include "online/VRXChat.h"
#include "platform/Superficie.h"

namespace {

TVRXChat Chat() { return TVRXChat(nullptr, nullptr, nullptr); }

}  // namespace

TEST(Chat, PartirLineas) {
  struct Caso {
    std::string nombre;
    size_t largoTexto;
    std::vector<size_t> largos;  // of each line's text
  };
  const std::vector<Caso> casos = {
      {"ABCDEFGHIJ", 100, {40, 40, 20}},   // 10 characters of name leave 40
      {"ANA", 47, {47}},                    // exactly one line
      {"ANA", 48, {47, 1}},
      {std::string(45, 'N'), 25, {10, 10, 5}},   // a long name still leaves 10
      {std::string(80, 'N'), 12, {10, 2}},       // and never loops for ever
  };
  for (const Caso& c : casos) {
    TVRXChat chat = Chat();
    std::string texto;
    for (size_t i = 0; i < c.largoTexto; ++i) texto += static_cast<char>('a' + i % 26);
    chat.AnadirLinea(c.nombre, texto, 0xFF);
    ASSERT_EQ(chat.Lineas().size(), c.largos.size()) << c.nombre.size();
    for (size_t i = 0; i < c.largos.size(); ++i) {
      EXPECT_EQ(chat.Lineas()[i].Texto.size(), c.largos[i]) << i;
      EXPECT_EQ(chat.Lineas()[i].Nombre, i == 0 ? c.nombre : std::string(c.nombre.size(), ' '));
      EXPECT_EQ(chat.Lineas()[i].Color, 0xFFu);
    }
  }
}

TEST(Chat, Emoticonos) {
  const std::vector<std::pair<std::string, std::string>> casos = {
      {":) :( :|", "\xAE \xA6 \xBD"},
      {":p:P", "\xBC\xBC"},
      {":D:d:O:o;)", "\xAB\xAB\xBB\xBB\xAC"},
      {":S:s:$", "\xA8\xA8\xB7"},
      {"(Y)(y)(N)(n)", "\xA2\xA2\xA5\xA5"},
      {"^)", "\xA9"},
      {"^o)", "\xA9"},
      {"^O)", "\xA9"},
      {"sin caras", "sin caras"},
  };
  for (const auto& [entrada, salida] : casos) EXPECT_EQ(TVRXChat::Emoticonos(entrada), salida) << entrada;
}

TEST(Chat, DesplazamientoYPanel) {
  TVRXChat chat = Chat();
  TDXDraw nula(TModoSuperficie::Nula);
  chat.Dibujar(nula, 15);
  EXPECT_EQ(chat.Mostradas(), 0);
  EXPECT_FALSE(chat.MarcoVisible()) << "no lines: no panel";
  EXPECT_EQ(chat.FTiempo, 0);
  for (int i = 0; i < 30; ++i) chat.AnadirLinea("CPU", "aviso " + std::to_string(i), 255);
  chat.Dibujar(nula, 15);
  EXPECT_EQ(chat.Mostradas(), TVRXChat::kLineasVisibles);
  EXPECT_EQ(chat.AltoMarco(), 16 + 14 * TVRXChat::kLineasVisibles);
  // One line scrolls away once more than 5999 ms have passed, with no new lines.
  chat.Dibujar(nula, 5984);
  EXPECT_EQ(chat.Primera(), 0);
  chat.Dibujar(nula, 1);
  EXPECT_EQ(chat.Primera(), 1);
  EXPECT_EQ(chat.FTiempo, 0);
  for (int i = 0; i < 40; ++i) chat.Dibujar(nula, 6000);
  EXPECT_EQ(chat.Primera(), 30) << "never past the last line";
  EXPECT_EQ(chat.Mostradas(), 0);
  EXPECT_FALSE(chat.MarcoVisible());
  // The keys scroll back and forth.
  chat.SubirLinea();
  chat.SubirLinea();
  EXPECT_EQ(chat.Primera(), 28);
  chat.BajarLinea();
  EXPECT_EQ(chat.Primera(), 29);
  for (int i = 0; i < 50; ++i) chat.SubirLinea();
  EXPECT_EQ(chat.Primera(), 0);
  chat.OcultarLineas();
  EXPECT_EQ(chat.Primera(), 30);
}

TEST(Chat, HistoriaAcotada) {
  TVRXChat chat = Chat();
  for (size_t i = 0; i < TVRXChat::kLineasMaximas + 20; ++i) chat.AnadirLinea("ANA", std::to_string(i), 0);
  ASSERT_EQ(chat.Lineas().size(), TVRXChat::kLineasMaximas);
  EXPECT_EQ(chat.Lineas().front().Texto, "20") << "the oldest go first";
  chat.OcultarLineas();
  chat.AnadirLinea("ANA", "otra", 0);
  EXPECT_EQ(chat.Primera(), static_cast<int>(TVRXChat::kLineasMaximas) - 1) << "the view keeps its place";
}

// With players' lines hidden, system lines and their continuations still
// show; a remote player or computer named like a system line does not.
TEST(Chat, SoloLineasDelSistema) {
  TVRXChat chat = Chat();
  TDXDraw nula(TModoSuperficie::Nula);
  chat.AnadirLinea("ANA", "hola", 0);
  chat.AnadirLinea("CPU", std::string(60, 'x'), 255);  // two lines
  chat.AnadirLinea("error", "algo", 255);
  chat.AnadirLinea("CPU", "soy un jugador", 255, true);
  chat.AnadirLinea("Error", "yo tambien", 255, true);
  chat.Dibujar(nula, 15);
  EXPECT_EQ(chat.Mostradas(), 6);
  chat.FVerTodo = false;
  chat.Dibujar(nula, 15);
  EXPECT_EQ(chat.Mostradas(), 3);
  EXPECT_FALSE(chat.EsSistema(chat.Lineas()[4]));
  EXPECT_TRUE(chat.EsSistema(chat.Lineas()[3]));
  chat.EsNombreEspecial = [](const std::string& n) { return n == "ESPECIAL"; };
  chat.AnadirLinea("ESPECIAL", "hola", 65535);
  chat.Dibujar(nula, 15);
  EXPECT_EQ(chat.Mostradas(), 4);
}
