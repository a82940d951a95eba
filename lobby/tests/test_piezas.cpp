// The lobby's parts on their own: reply texts, numbers and names from the
// game, per-address limits, password hashes, the reachability check.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>

#include "lobby/Acceso.h"
#include "lobby/Claves.h"
#include "lobby/Limites.h"
#include "lobby/Protocolo.h"
#include "lobby/tests/AyudasLobby.h"
#include "platform/Md5.h"

namespace lobby {
namespace {

TEST(LobbyProtocolo, TextoSeguroNoDejaFormarMarcas) {
  struct Caso {
    std::string entrada;  // UTF-8, as stored
    std::string salida;   // Windows-1252, as written into a reply
  } casos[] = {
      {"Sala de Pepe", "sala de pepe"},
      {"*ERR1*", "+err1+"},
      {"fin FFIINN", "fin ffiinn"},
      {"a#b$$c$@#", "a b  c   "},
      {"@@1#2@@", "  1 2  "},
      {"&&1.2.3.4#", "  1.2.3.4 "},
      {"[http://x.y/]", "(http://x.y/)"},
      {"¿¿hola¿¿", "??hola??"},  // the message marker is two bytes 0xBF
      {"línea\r\nnueva\t", "l\xEDnea  nueva "},
      {"ÑANDÚ", "\xF1" "and\xFA"},
  };
  for (const Caso& c : casos) EXPECT_EQ(TextoSeguro(c.entrada), c.salida) << c.entrada;

  // The player name of a record reply keeps its case unless it would end the reply.
  EXPECT_EQ(TextoSeguroConCaso("PEPE"), "PEPE");
  EXPECT_EQ(TextoSeguroConCaso("Pe*ERR1*"), "Pe+ERR1+");
  EXPECT_EQ(TextoSeguroConCaso("XFFIINNX"), "xffiinnx");
}

TEST(LobbyProtocolo, EnterosComoLosEscribeElJuego) {
  struct Caso {
    std::string texto;
    int64_t minimo, maximo;
    bool valido;
    int64_t valor;
  } casos[] = {
      {"0", 0, 10, true, 0},          {"22", 0, 32767, true, 22},
      {"-5", -10, 10, true, -5},      {"65535", 1, 65535, true, 65535},
      {"65536", 1, 65535, false, 0},  {"0", 1, 65535, false, 0},
      {"", 0, 10, false, 0},          {"-", -10, 10, false, 0},
      {"1e3", 0, 9999, false, 0},     {" 5", 0, 10, false, 0},
      {"5 ", 0, 10, false, 0},        {"0x10", 0, 100, false, 0},
      {"99999999999999999999", 0, INT64_MAX, false, 0},
      {"1; DROP TABLE x", 0, 10, false, 0},
  };
  for (const Caso& c : casos) {
    int64_t v = -777;
    EXPECT_EQ(LeerEntero(c.texto, c.minimo, c.maximo, v), c.valido) << c.texto;
    if (c.valido) EXPECT_EQ(v, c.valor) << c.texto;
    else EXPECT_EQ(v, -777) << c.texto;
  }
}

TEST(LobbyProtocolo, NombresDeCuenta) {
  const std::pair<std::string, bool> casos[] = {
      {"pepe", true},
      {"p.e-p_e9", true},
      {"n\xF1" "and\xFA", true},  // Windows-1252 letters
      {"", false},
      {"quincecaractere", true},
      {"dieciseiscaract", true},
      {"dieciseiscaracte", false},
      {"pe pe", false},
      {"Pepe", false},  // names are compared in lower case
      {"a#b", false},
      {"a*b", false},
      {"a'b", false},
      {"<b>", false},
      {"a\xBF", false},
      {"a\x01", false},
  };
  for (const auto& [nombre, valido] : casos) EXPECT_EQ(NombreCuentaValido(nombre), valido) << nombre;
  EXPECT_EQ(ClaveCuenta("PEPE"), "pepe");
  EXPECT_EQ(ClaveCuenta("\xD1" "AND\xDA"), "ñandú");  // stored in UTF-8
}

TEST(LobbyProtocolo, CamposConTope) {
  TCampos c("Com=" + std::string(100, 'a') + "&Jug=" + std::string(33, 'b') + "&Com=otra&Vac=");
  EXPECT_EQ(c.Leer("Com", 100), std::string(100, 'a'));  // the first occurrence wins
  EXPECT_FALSE(c.Excedido());
  EXPECT_EQ(c.Leer("Vac", 10), "");
  EXPECT_TRUE(c.Tiene("Vac"));
  EXPECT_FALSE(c.Tiene("Nada"));
  EXPECT_FALSE(c.Excedido());
  EXPECT_EQ(c.Leer("Jug", 32), "");
  EXPECT_TRUE(c.Excedido());
}

TEST(LobbyProtocolo, CrcDelRecord) {
  // MD5 of Rec + Fas + Jug + ReF, with nothing between them.
  EXPECT_EQ(CrcRecord("1200", "BOSQUE", "pepe", "300"), md5::DeTexto("1200BOSQUEpepe300"));
  EXPECT_NE(CrcRecord("1200", "BOSQUE", "pepe", "300"), CrcRecord("300", "BOSQUE", "pepe", "1200"));
}

TEST(LobbyLimites, VentanaDeslizantePorDireccionYTipo) {
  int64_t ahora = 1000;
  TLimitador l([&] { return ahora; });
  const TLimite limite{3, 60};
  for (int i = 0; i < 3; ++i, ahora += 10) EXPECT_TRUE(l.Permitir("publicar", "1.1.1.1", limite)) << i;
  // Actions at 1000, 1010 and 1020; now 1030.
  EXPECT_FALSE(l.Permitir("publicar", "1.1.1.1", limite));
  EXPECT_TRUE(l.Agotado("publicar", "1.1.1.1", limite));
  // Other addresses and other kinds have their own counts.
  EXPECT_TRUE(l.Permitir("publicar", "2.2.2.2", limite));
  EXPECT_TRUE(l.Permitir("records", "1.1.1.1", limite));
  // A refused action is not counted; each old action frees its slot 60 s after it.
  ahora = 1059;
  EXPECT_FALSE(l.Permitir("publicar", "1.1.1.1", limite));
  ahora = 1060;
  EXPECT_TRUE(l.Permitir("publicar", "1.1.1.1", limite));
  EXPECT_FALSE(l.Permitir("publicar", "1.1.1.1", limite));
  ahora = 1070;
  EXPECT_TRUE(l.Permitir("publicar", "1.1.1.1", limite));
  EXPECT_FALSE(l.Permitir("publicar", "1.1.1.1", limite));
  // No limit at all.
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(l.Permitir("x", "1.1.1.1", TLimite{0, 60}));
  // Counting after the fact.
  for (int i = 0; i < 5; ++i) l.Contar("clave", "3.3.3.3", limite);
  EXPECT_TRUE(l.Agotado("clave", "3.3.3.3", limite));
  ahora += 60;
  EXPECT_FALSE(l.Agotado("clave", "3.3.3.3", limite));
}

TEST(LobbyClaves, GuardaSoloElHashLentoYRecuerdaSinSaltarseUnCambio) {
  TClaves claves;
  const std::string md5 = md5::DeTexto("secreto");
  const std::string guardada = claves.Calcular(md5);
  ASSERT_FALSE(guardada.empty());
  EXPECT_EQ(guardada.rfind("$argon2id$", 0), 0u) << guardada;
  EXPECT_EQ(guardada.find(md5), std::string::npos);
  EXPECT_NE(claves.Calcular(md5), guardada);  // salted

  EXPECT_TRUE(claves.Verificar("pepe", guardada, md5));
  EXPECT_TRUE(claves.Verificar("pepe", guardada, md5));  // remembered
  EXPECT_FALSE(claves.Verificar("pepe", guardada, md5::DeTexto("otra")));
  EXPECT_FALSE(claves.Verificar("pepe", guardada, "no-es-un-md5"));
  EXPECT_FALSE(claves.Verificar("pepe", guardada, ""));
  EXPECT_FALSE(claves.Verificar("pepe", "", md5));

  // The password changed (maybe in another lobby process): the remembered
  // check of the old one must not let it in.
  const std::string nueva = claves.Calcular(md5::DeTexto("nueva"));
  EXPECT_FALSE(claves.Verificar("pepe", nueva, md5));
  EXPECT_TRUE(claves.Verificar("pepe", nueva, md5::DeTexto("nueva")));
  // Another account with the same stored hash text is checked on its own.
  EXPECT_FALSE(claves.Verificar("otro", guardada, md5::DeTexto("nueva")));
}

TEST(LobbyAcceso, AlcanzaSoloUnPuertoQueEscucha) {
  pruebas::TEscucha escucha;
  ASSERT_GT(escucha.Puerto(), 0);
  EXPECT_TRUE(PuertoAlcanzable("127.0.0.1", escucha.Puerto(), 1000));
  const int puerto = escucha.Puerto();
  escucha.Cerrar();
  EXPECT_FALSE(PuertoAlcanzable("127.0.0.1", puerto, 1000));
  // Nothing that is not a numeric address or a valid port is tried.
  for (const char* ip : {"", "localhost", "127.0.0.1; rm -rf /", "999.1.1.1"})
    EXPECT_FALSE(PuertoAlcanzable(ip, puerto, 1000)) << ip;
  EXPECT_FALSE(PuertoAlcanzable("127.0.0.1", 0, 1000));
  EXPECT_FALSE(PuertoAlcanzable("127.0.0.1", 65536, 1000));
}

TEST(LobbyAcceso, UnHostQueNoContestaSeAbandonaAlAcabarLaEspera) {
  // A listener whose accept queue is full drops new connection attempts, as a
  // host behind a silent firewall would: the check must give up on its own.
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(s, 0), 0);
  socklen_t largo = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &largo);
  const int puerto = ntohs(a.sin_port);
  // Fill the queue (never accepted).
  std::vector<int> llenos;
  for (int i = 0; i < 4; ++i) {
    const int c = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
    llenos.push_back(c);
  }
  const auto inicio = std::chrono::steady_clock::now();
  const bool alcanzado = PuertoAlcanzable("127.0.0.1", puerto, 300);
  const auto duracion = std::chrono::steady_clock::now() - inicio;
  for (int c : llenos) close(c);
  close(s);
  EXPECT_FALSE(alcanzado);
  // Bounded by its own wait (with room for a loaded machine), not by the
  // system's connect time-out of minutes.
  EXPECT_LT(duracion, std::chrono::seconds(10));
}

}  // namespace
}  // namespace lobby
