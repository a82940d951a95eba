// What a hostile computer may try against a session, on the network in
// memory where it can come from an address of its own or forge where a
// datagram comes from. The server (10.0.0.1) has ANA (10.0.0.2, player 1)
// and BEA (10.0.0.3, player 2) as clients; the server plays player 4.
#include <gtest/gtest.h>

#include <functional>

#include "engine/Codificacion.h"
#include "online/MensajesJuego.h"
#include "online/MensajesSesion.h"
#include "tests/SesionPrueba.h"

using namespace pruebas;
namespace cod = codificacion;

namespace {

std::string Codigo(int tipo, int numero) { return std::string(1, static_cast<char>(cod::CodigoMensaje(tipo, numero))); }
std::string Posicion(int n) { return Codigo(mensajes::kPosicion, n) + "ABCDEFG"; }
std::string Evento() {
  std::string m = Codigo(mensajes::kEvento, 0);
  m.append(16, 'e');
  return m;
}

// A computer that speaks raw frames and datagrams.
class THostil {
public:
  THostil(TBancoSesion& b, uint32_t ip, TComputadora& servidor) : FT(b.Red().Transporte(ip)) {
    FServidor = {servidor.IP, static_cast<uint16_t>(servidor.Puerto)};
  }
  bool Conectar() {
    FS = FT->Conectar(FServidor);
    return FS != nullptr;
  }
  void Decir(const std::string& m) {
    const std::string t = trama::Enmarcar(m);
    FS->Enviar(t.data(), static_cast<int>(t.size()));
  }
  // Everything the server has sent to it so far, as messages.
  std::vector<std::string> Oido() {
    char buf[65536];
    while (FS && FS->Listo()) {
      const int n = FS->Recibir(buf, sizeof buf);
      if (n <= 0) break;
      FR.Anadir(std::string_view(buf, static_cast<size_t>(n)));
    }
    std::vector<std::string> v;
    for (std::string m; FR.Siguiente(m);) v.push_back(m);
    return v;
  }
  std::unique_ptr<red::ISocketUDP> UDP() { return FT->AbrirUDP(0); }

private:
  std::shared_ptr<red::ITransporte> FT;
  std::shared_ptr<red::ISocketTCP> FS;
  red::TDireccion FServidor;
  trama::TReceptor FR;
};

class RedHostil : public testing::Test {
protected:
  RedHostil() : B(TTipoRed::Memoria, 6500, false) {}
  void SetUp() override {
    S = &B.Anfitrion("SRV");
    A = &B.Invitado(*S, "ANA", true);
    C = &B.Invitado(*S, "BEA");
    ASSERT_TRUE(B.Hasta([&] {
      return B.Ids(*A).size() == 3 && B.Ids(*C).size() == 3 && (*A)->EquipoLocal().FUDP && (*C)->EquipoLocal().FUDP &&
             (*A)->FIdHeredero == 2;
    }));
    for (TComputadora* x : {S, A, C}) {
      x->Eventos.Duenos[1] = 2;
      x->Eventos.Duenos[2] = 3;
      x->Eventos.Duenos[4] = 1;
    }
    S->Eventos.Mensajes.clear();
    Registro = S->Eventos.Registro;
  }
  // The client's engine sends a raw message to the server, as its game would.
  void DiceA(const std::string& m) { (*A)->Enviar(1, m, false); }
  // Nothing changed on the server, nothing reached its game.
  void ServidorIgual(const std::string& caso) {
    EXPECT_TRUE(S->Eventos.Mensajes.empty()) << caso;
    EXPECT_EQ(S->Eventos.Registro, Registro) << caso;
    EXPECT_EQ(B.Ids(*S), (std::vector<int>{1, 2, 3})) << caso;
    EXPECT_TRUE((*S)->EquipoConId(2)->FConectado) << caso;
    EXPECT_TRUE((*S)->EquipoConId(3)->FConectado) << caso;
    EXPECT_TRUE((*S)->EquipoConId(3)->FUDP) << caso;
    EXPECT_TRUE((*S)->FModoUDP) << caso;
    EXPECT_EQ((*S)->FIdHeredero, 2) << caso;
  }

  TBancoSesion B;
  TComputadora* S = nullptr;
  TComputadora* A = nullptr;
  TComputadora* C = nullptr;
  std::vector<std::string> Registro;
};

}  // namespace

// Messages a client sends through its own link that the server must ignore.
TEST_F(RedHostil, MensajesQueElServidorIgnora) {
  struct Caso {
    const char* nombre;
    std::string mensaje;
  };
  const Caso casos[] = {
      {"leave (242) with another peer's id", sesion::Salida(3)},
      {"leave (242) with the server's id", sesion::Salida(1)},
      {"a second hello on a confirmed link", sesion::Hola(3, "BEA")},
      {"peer list (245), the server's own", sesion::ListaEquipos({{1, "SRV"}, {9, "FALSO"}})},
      {"UDP mode (248), the server's own", sesion::ModoUDP(false)},
      {"UDP off (244) for another peer", sesion::EstadoUDP(3, false)},
      {"positions of another peer's player", sesion::Lote(60, Posicion(2))},
      {"positions of the server's player", sesion::Lote(60, Posicion(4))},
      {"status of a player nobody plays", sesion::Lote(60, Codigo(mensajes::kEstado, 6) + "abcdefg")},
      {"another peer's player leaves", sesion::Lote(60, mensajes::SalirJugador(2, '4'))},
      {"every player leaves (kind 4, number 0)", sesion::Lote(60, mensajes::SalirJugador(0, '1'))},
      {"a join in another peer's slot", sesion::Lote(60, mensajes::Unirse(2, 2, "LADRON"))},
      {"a join in another peer's name", sesion::Lote(60, mensajes::Unirse(5, 3, "LADRON"))},
      {"spawn event (9)", sesion::Lote(60, Evento())},
      {"time out (16)", mensajes::TiempoAgotado()},
      {"MASTER (19)", mensajes::Master(2)},
      {"version (20)", mensajes::Version(21)},
      {"stage refused (24)", mensajes::FaseRechazada(1)},
      {"stage state from a client that is not MASTER", mensajes::EstadoFase({})},
      {"time bonus of 250 s", mensajes::BonoTiempo(250)},
  };
  for (const Caso& c : casos) {
    DiceA(c.mensaje);
    B.Ticks(3);
    ServidorIgual(c.nombre);
  }
}

// Every kind, cut shorter than its layout: ignored whole, nothing read past
// the end, on the server and on a client.
TEST_F(RedHostil, MensajesCortos) {
  std::vector<std::string> cortos;
  for (int codigo = sesion::kHola; codigo <= sesion::kLote; ++codigo) {
    std::string m(1, static_cast<char>(cod::CodificarByte(codigo)));
    cortos.push_back(m);
    if (codigo == sesion::kHola) cortos.push_back(m + "\x02\x01");
    if (codigo == sesion::kEstadoUDP) cortos.push_back(m + "\x02");
    if (codigo == sesion::kHeredero) cortos.push_back(m + "\x02" "0006500");
    if (codigo == sesion::kLote) cortos.push_back(m + "\x05");
  }
  for (int tipo = 0; tipo <= 24; ++tipo) cortos.push_back(sesion::Lote(60, Codigo(tipo, 1)));
  cortos.push_back(sesion::Lote(60, Codigo(mensajes::kEstadoFase, 0) + "3fa"));
  cortos.push_back(sesion::Lote(60, Codigo(mensajes::kPosicion, 1) + "ABC"));
  cortos.push_back(sesion::Lote(60, Codigo(mensajes::kEstadoEnemigo, 0) + "abcdef"));
  for (const std::string& m : cortos) {
    DiceA(m);
    B.Ticks(2);
    for (const auto& [id, texto] : S->Eventos.Mensajes) {
      // Only what a game reads safely comes through: nothing that claims
      // more bytes than it has.
      mensajes::TLectorRegistros l(texto);
      mensajes::TRegistro r;
      while (l.Siguiente(r, [](int) { return true; })) EXPECT_NE(r.Tipo, mensajes::kPosicion) << texto.size();
    }
  }
  EXPECT_EQ(B.Ids(*S), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(S->Eventos.Registro, Registro);

  // The server's short messages do nothing to a client either.
  const std::vector<std::string> delServidor = {"\xF1\x05\x01", "\xF2", "\xF5\x01", "\xF6\x02" "0006500", "\xF8",
                                                "\xF9\x05"};
  const auto antes = A->Eventos.Registro;
  for (const std::string& m : delServidor) (*S)->Enviar(2, m, false);
  B.Ticks(3);
  EXPECT_EQ(A->Eventos.Registro, antes);
  EXPECT_EQ((*A)->EquipoLocal().FId, 2);
  EXPECT_EQ((*A)->FIdHeredero, 2);
  EXPECT_TRUE((*A)->FModoUDP);
  EXPECT_TRUE(A->Eventos.Mensajes.empty());
}

// A new connection asks for a live peer's id, or a dropped peer's id, from an
// address that is not that peer's: it gets no welcome and is dropped after 5 s.
TEST_F(RedHostil, HolaConIdAjeno) {
  THostil h(B, IP(10, 0, 0, 66), *S);
  ASSERT_TRUE(h.Conectar());
  B.Ticks(2);
  h.Decir(sesion::Hola(3, "BEA"));
  B.Ticks(3);
  EXPECT_TRUE(h.Oido().empty()) << "a live id is never handed over";

  // BEA's game stops: after 15 s the server holds its entry, not connected.
  C->Callada = true;
  ASSERT_TRUE(B.Hasta([&] { return !(*S)->EquipoConId(3)->FConectado; }, 1200));
  THostil h2(B, IP(10, 0, 0, 66), *S);
  ASSERT_TRUE(h2.Conectar());
  B.Ticks(2);
  h2.Decir(sesion::Hola(3, "BEA"));
  B.Ticks(3);
  EXPECT_TRUE(h2.Oido().empty()) << "a dropped peer's id goes back only to its own address";
  EXPECT_EQ(B.NombreDe(*S, 3), "BEA");
  ASSERT_TRUE(B.Hasta([&] { return (*S)->Equipos().size() == 3; }, 500)) << "the pending connections went";
  for (const std::string& l : S->Eventos.Registro) EXPECT_NE(l.rfind("perdido", 0), 0u) << l;

  // BEA itself, from its own address, gets its id back.
  THostil bea(B, C->IP, *S);
  ASSERT_TRUE(bea.Conectar());
  B.Ticks(2);
  bea.Decir(sesion::Hola(3, "BEA"));
  B.Ticks(3);
  const auto oido = bea.Oido();
  ASSERT_FALSE(oido.empty());
  sesion::THola bienvenida;
  ASSERT_TRUE(sesion::LeerHola(oido.front(), bienvenida));
  EXPECT_EQ(bienvenida.Id, 3);
  EXPECT_TRUE((*S)->EquipoConId(3)->FConectado);
}

// A UDP probe binds a peer's channel only from that peer's own address.
TEST_F(RedHostil, SondaUDPAjena) {
  // From ANA's address (another port), claiming BEA's id.
  auto u = B.Red().Transporte(A->IP)->AbrirUDP(0);
  ASSERT_TRUE(u);
  ASSERT_TRUE(u->Vincular(0, {S->IP, static_cast<uint16_t>(S->Puerto)}));
  (*S)->EquipoConId(3)->FUDP = false;
  ASSERT_TRUE(u->Enviar(0, trama::Datagrama(1, sesion::EstadoUDP(3, true))));
  // From a stranger, claiming ANA's id.
  auto x = B.Red().Transporte(IP(10, 0, 0, 66))->AbrirUDP(0);
  ASSERT_TRUE(x->Vincular(0, {S->IP, static_cast<uint16_t>(S->Puerto)}));
  ASSERT_TRUE(x->Enviar(0, trama::Datagrama(1, sesion::EstadoUDP(2, true))));
  B.Ticks(3);
  std::string datos;
  int canal;
  red::TDireccion origen;
  EXPECT_FALSE(u->Recibir(datos, canal, origen)) << "no answer";
  EXPECT_FALSE(x->Recibir(datos, canal, origen)) << "no answer";
  EXPECT_FALSE((*S)->EquipoConId(3)->FUDP);
  // ANA's datagrams still reach the server through its own binding.
  S->Eventos.Mensajes.clear();
  (*A)->AnadirALote(true, Posicion(1), true);
  ASSERT_TRUE(B.Hasta([&] { return S->Eventos.Recibido(Posicion(1)); }));
}

// A client takes datagrams from the server's address only, and only UDP
// probes and batches by datagram.
TEST_F(RedHostil, DatagramasParaUnCliente) {
  const red::TDireccion cliente{A->IP, (*A)->PuertoUDP()};
  const red::TDireccion servidor{S->IP, static_cast<uint16_t>(S->Puerto)};
  const red::TDireccion extrano{IP(10, 0, 0, 66), static_cast<uint16_t>(S->Puerto)};
  // A batch from a stranger.
  ASSERT_TRUE(B.Red().InyectarUDP(extrano, cliente, trama::Datagrama(200, sesion::Lote(60, Posicion(4)))));
  // Session messages by datagram, even from the server's address.
  ASSERT_TRUE(B.Red().InyectarUDP(servidor, cliente, trama::Datagrama(201, sesion::Salida(1))));
  ASSERT_TRUE(B.Red().InyectarUDP(servidor, cliente, trama::Datagrama(202, sesion::Heredero(3, 9, "6.6.6.6"))));
  ASSERT_TRUE(B.Red().InyectarUDP(servidor, cliente, trama::Datagrama(203, sesion::ListaEquipos({{1, "X"}}))));
  B.Ticks(3);
  EXPECT_TRUE(A->Eventos.Mensajes.empty());
  EXPECT_EQ(B.Ids(*A), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ((*A)->FIdHeredero, 2);
  EXPECT_EQ((*A)->FIPHeredero, "10.0.0.2");
  EXPECT_TRUE((*A)->EquipoLocal().FConectado);
  EXPECT_GE((*A)->Rechazados(), 4u);
  // The server's own batch by datagram is taken.
  ASSERT_TRUE(B.Red().InyectarUDP(servidor, cliente, trama::Datagrama(204, sesion::Lote(60, Posicion(4)))));
  B.Ticks(2);
  EXPECT_TRUE(A->Eventos.Recibido(Posicion(4)));
}

// A crowd of connections: the set has room for the listener, the UDP socket
// and 8 links; the rest are closed at once, and the session goes on.
TEST_F(RedHostil, DemasiadasConexiones) {
  std::vector<std::unique_ptr<THostil>> muchos;
  for (int i = 0; i < 12; ++i) {
    muchos.push_back(std::make_unique<THostil>(B, IP(10, 0, 1, i + 1), *S));
    ASSERT_TRUE(muchos.back()->Conectar());
    B.Ticks(1);
  }
  EXPECT_LE((*S)->Equipos().size(), 9u);
  for (const auto& e : (*S)->Equipos()) EXPECT_LE(e->FId, 31);
  // They never said hello: they go after 5 s.
  ASSERT_TRUE(B.Hasta([&] { return (*S)->Equipos().size() == 3; }, 500));
  ServidorIgual("after a crowd of connections");
}
