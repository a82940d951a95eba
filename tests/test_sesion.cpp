// Three session engines in one process - a server and two clients - on the
// network in memory and on real sockets at 127.0.0.1 (ports 26500..26599):
// joining and ids, UDP on and off, the heir, the hand-over when the server
// goes, lost peers, and the poll never waiting for half a frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Codificacion.h"
#include "online/MensajesJuego.h"
#include "online/MensajesSesion.h"
#include "tests/SesionPrueba.h"

using namespace pruebas;

namespace {

class Sesion : public testing::TestWithParam<TTipoRed> {
protected:
  // Each test names its own ports on 127.0.0.1; the network in memory does
  // not care. Real sockets go through sender threads, as in the game.
  TBancoSesion Banco(int puertoBase) { return TBancoSesion(GetParam(), puertoBase, GetParam() == TTipoRed::Loopback); }
};

std::string NombreRed(const testing::TestParamInfo<TTipoRed>& i) {
  return i.param == TTipoRed::Memoria ? "Memoria" : "Loopback";
}

std::string Posicion(int n) {
  return std::string(1, static_cast<char>(codificacion::CodigoMensaje(mensajes::kPosicion, n))) + "ABCDEFG";
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Redes, Sesion, testing::Values(TTipoRed::Memoria, TTipoRed::Loopback), NombreRed);

TEST_P(Sesion, UnirseListasEIds) {
  TBancoSesion b = Banco(26500);
  TComputadora& s = b.Anfitrion("SRV");
  EXPECT_EQ(s->EquipoLocal().FId, 1);
  EXPECT_TRUE(s.Eventos.Hay("nuevo 1 SRV"));
  TComputadora& a = b.Invitado(s, "ANA");
  TComputadora& c = b.Invitado(s, "BEA");
  ASSERT_TRUE(b.Hasta([&] { return b.Ids(a).size() == 3 && b.Ids(c).size() == 3 && b.Ids(s).size() == 3; }));
  EXPECT_EQ(a->EquipoLocal().FId, 2);
  EXPECT_EQ(c->EquipoLocal().FId, 3);
  for (TComputadora* x : {&s, &a, &c}) {
    EXPECT_EQ(b.Ids(*x), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(b.NombreDe(*x, 1), "SRV");
    EXPECT_EQ(b.NombreDe(*x, 2), "ANA");
    EXPECT_EQ(b.NombreDe(*x, 3), "BEA");
  }
  // A client hears of the server first, then of itself, then of the others.
  EXPECT_EQ(a.Eventos.Registro, (std::vector<std::string>{"nuevo 1 SRV", "nuevo 2 ANA", "nuevo 3 BEA"}));
  EXPECT_EQ(s.Eventos.Registro, (std::vector<std::string>{"nuevo 1 SRV", "nuevo 2 ANA", "nuevo 3 BEA"}));

  // ANA leaves: everybody hears it; the next computer takes the free id 2.
  a->SalirSesion();
  EXPECT_FALSE(a->Activo());
  EXPECT_TRUE(a.Eventos.Hay("salir"));
  ASSERT_TRUE(b.Hasta([&] { return b.Ids(c) == std::vector<int>{1, 3} && b.Ids(s) == std::vector<int>{1, 3}; }));
  EXPECT_TRUE(s.Eventos.Hay("sale 2 ANA"));
  EXPECT_TRUE(c.Eventos.Hay("sale 2 ANA"));
  TComputadora& d = b.Invitado(s, "DORA");
  EXPECT_EQ(d->EquipoLocal().FId, 2);
  ASSERT_TRUE(b.Hasta([&] { return b.Ids(c) == std::vector<int>{1, 2, 3} && b.NombreDe(c, 2) == "DORA"; }));
  EXPECT_EQ(b.Ids(d), (std::vector<int>{1, 2, 3}));
  // Nobody was lost on the way.
  for (TComputadora* x : {&s, &c, &d})
    for (const std::string& l : x->Eventos.Registro) EXPECT_NE(l.rfind("perdido", 0), 0u) << l;
}

TEST_P(Sesion, UDPActivoEInactivo) {
  TBancoSesion b = Banco(26510);
  TComputadora& s = b.Anfitrion("SRV");
  TComputadora& a = b.Invitado(s, "ANA");
  // The client probes; the server answers by datagram: both sides use UDP.
  ASSERT_TRUE(b.Hasta([&] { return a->EquipoLocal().FUDP && s->EquipoConId(2) && s->EquipoConId(2)->FUDP; }));
  EXPECT_LE(a->FSondas, 2);

  // A batch eligible for UDP travels by datagram both ways.
  s.Eventos.Duenos[1] = 2;  // ANA plays player 1
  const int antesCliente = a->FUDPAceptados;
  const int antesServidor = s->FUDPAceptados;
  s->AnadirALote(true, Posicion(3), true);
  a->AnadirALote(true, Posicion(1), true);
  ASSERT_TRUE(b.Hasta([&] { return a.Eventos.Recibido(Posicion(3)) && s.Eventos.Recibido(Posicion(1)); }));
  EXPECT_GT(a->FUDPAceptados, antesCliente);
  EXPECT_GT(s->FUDPAceptados, antesServidor);
  EXPECT_GE(a.Eventos.Divisor, 1);

  // The server turns UDP off: the same traffic goes by TCP, and no more probes.
  s->ActivarUDP(false);
  ASSERT_TRUE(b.Hasta([&] { return !a->FModoUDP; }));
  const int datagramas = a->FUDPAceptados;
  s->AnadirALote(true, Posicion(4), true);
  ASSERT_TRUE(b.Hasta([&] { return a.Eventos.Recibido(Posicion(4)); }));
  EXPECT_EQ(a->FUDPAceptados, datagramas);
  b.Ticks(300);
  EXPECT_EQ(a->FSondas, 0);

  // And on again: datagrams carry it once more.
  s->ActivarUDP(true);
  ASSERT_TRUE(b.Hasta([&] { return a->FModoUDP; }));
  s->AnadirALote(true, Posicion(5), true);
  ASSERT_TRUE(b.Hasta([&] { return a.Eventos.Recibido(Posicion(5)); }));
  EXPECT_GT(a->FUDPAceptados, datagramas);
}

TEST_P(Sesion, HerederoElegido) {
  TBancoSesion b = Banco(26520);
  TComputadora& s = b.Anfitrion("SRV");
  TComputadora& a = b.Invitado(s, "ANA", false);
  TComputadora& c = b.Invitado(s, "BEA", true);
  TComputadora& d = b.Invitado(s, "DORA", true);
  // The first client to offer itself is the heir, and every computer knows
  // where to find it.
  ASSERT_TRUE(b.Hasta([&] { return a->FIdHeredero == 3 && d->FIdHeredero == 3; }));
  EXPECT_EQ(s->FIdHeredero, 3);
  for (TComputadora* x : {&s, &a, &c, &d}) {
    EXPECT_EQ(x->Motor->FIPHeredero, b.Direccion(c));
    EXPECT_EQ(x->Motor->FPuertoHeredero, c.Puerto);
  }
  // The heir leaves: the next one that offered itself is chosen.
  c->SalirSesion();
  ASSERT_TRUE(b.Hasta([&] { return a->FIdHeredero == 4 && s->FIdHeredero == 4; }));
  EXPECT_EQ(a->FPuertoHeredero, d.Puerto);
}

TEST_P(Sesion, ServidorSeVaHerederoTomaElMando) {
  TBancoSesion b = Banco(26530);
  TComputadora& s = b.Anfitrion("SRV");
  TComputadora& a = b.Invitado(s, "ANA", true);
  TComputadora& c = b.Invitado(s, "BEA", false);
  ASSERT_TRUE(b.Hasta([&] { return c->FIdHeredero == 2 && b.Ids(c).size() == 3; }));

  s->SalirSesion();
  s.Callada = true;
  // The heir takes over at once; the other client reconnects to it.
  ASSERT_TRUE(b.Hasta([&] { return a->Servidor(); }));
  EXPECT_TRUE(a.Eventos.Hay("reconectado 2 ANA"));
  ASSERT_TRUE(b.Hasta([&] { return c->EquipoLocal().FConectado && c->EquipoServidor().FId == 2; }, 800));
  EXPECT_TRUE(c.Eventos.Hay("reconectado 2 ANA"));
  EXPECT_TRUE(c.Eventos.Hay("sale 1 SRV"));
  EXPECT_EQ(c->EquipoLocal().FId, 3) << "it keeps its id";
  ASSERT_TRUE(b.Hasta([&] { return b.Ids(a) == std::vector<int>{2, 3} && b.Ids(c) == std::vector<int>{2, 3}; }));
  EXPECT_TRUE(a->EquipoConId(3)->FConectado);

  // The new server's messages reach the client.
  a->Enviar(0, mensajes::TiempoAgotado(), false);
  ASSERT_TRUE(b.Hasta([&] { return c.Eventos.Recibido(mensajes::TiempoAgotado()); }));
  for (TComputadora* x : {&a, &c})
    for (const std::string& l : x->Eventos.Registro) EXPECT_NE(l.rfind("perdido", 0), 0u) << l;
}

// The server vanishes without a word: the clients try it again every 5 s,
// and after 25 s of silence go to the heir, which takes over.
TEST_P(Sesion, ServidorMudoHerederoTomaElMando) {
  TBancoSesion b = Banco(26540);
  TComputadora& s = b.Anfitrion("SRV");
  TComputadora& a = b.Invitado(s, "ANA", true);
  TComputadora& c = b.Invitado(s, "BEA", false);
  ASSERT_TRUE(b.Hasta([&] { return c->FIdHeredero == 2 && b.Ids(c).size() == 3; }));
  s.Callada = true;
  s.Motor.reset();
  const uint32_t inicio = b.Reloj().Ahora();
  ASSERT_TRUE(b.Hasta([&] { return a->Servidor(); }, 2400));
  EXPECT_GE(b.Reloj().Ahora() - inicio, 24000u);
  ASSERT_TRUE(b.Hasta([&] { return c->EquipoLocal().FConectado && c->EquipoServidor().FId == 2; }, 800));
  EXPECT_TRUE(c.Eventos.Hay("reconectado 2 ANA"));
  // The old server stays listed, in case it comes back, until it has been
  // silent 35 s on the new server; then it is lost everywhere.
  EXPECT_EQ(b.Ids(c), (std::vector<int>{1, 2, 3}));
  ASSERT_TRUE(b.Hasta([&] { return b.Ids(c) == std::vector<int>{2, 3}; }, 2600));
  EXPECT_TRUE(a.Eventos.Hay("perdido 1 SRV"));
  EXPECT_TRUE(c.Eventos.Hay("perdido 1 SRV"));
}

TEST_P(Sesion, ClienteCalladoSePierdeA35s) {
  TBancoSesion b = Banco(26550);
  TComputadora& s = b.Anfitrion("SRV");
  TComputadora& a = b.Invitado(s, "ANA");
  TComputadora& c = b.Invitado(s, "BEA");
  ASSERT_TRUE(b.Hasta([&] { return b.Ids(a).size() == 3; }));
  c.Callada = true;
  const uint32_t inicio = b.Reloj().Ahora();
  // Not connected any more after 15 s, its link closed; still listed.
  ASSERT_TRUE(b.Hasta([&] { return !s->EquipoConId(3)->FConectado; }, 1100));
  EXPECT_GE(b.Reloj().Ahora() - inicio, 15000u - 30);
  EXPECT_FALSE(s->EquipoConId(3)->FSocket);
  EXPECT_FALSE(s.Eventos.Hay("perdido 3 BEA"));
  // Lost after 35 s, on the server and then on the other client.
  ASSERT_TRUE(b.Hasta([&] { return s.Eventos.Hay("perdido 3 BEA"); }, 1500));
  const uint32_t silencio = b.Reloj().Ahora() - inicio;
  EXPECT_GE(silencio, 35000u - 30);
  EXPECT_LE(silencio, 35000u + 60);
  ASSERT_TRUE(b.Hasta([&] { return a.Eventos.Hay("perdido 3 BEA"); }));
  EXPECT_EQ(b.Ids(a), (std::vector<int>{1, 2}));
  EXPECT_FALSE(a.Eventos.Hay("perdido 2 ANA"));
}

// A connection that never says hello goes after 5 s, and nobody hears of it.
TEST_P(Sesion, ConexionSinHolaSeDescarta) {
  TBancoSesion b = Banco(26560);
  TComputadora& s = b.Anfitrion("SRV");
  auto t = b.Transporte(IP(10, 0, 0, 9));
  ASSERT_TRUE(t->Iniciar());
  red::TDireccion d;
  ASSERT_TRUE(t->Resolver(b.Direccion(s), static_cast<uint16_t>(s.Puerto), d));
  auto mudo = t->Conectar(d);
  ASSERT_TRUE(mudo);
  ASSERT_TRUE(b.Hasta([&] { return s->Equipos().size() == 2; }));
  EXPECT_TRUE(s->Equipos().back()->FPendiente);
  const uint32_t inicio = b.Reloj().Ahora();
  ASSERT_TRUE(b.Hasta([&] { return s->Equipos().size() == 1; }, 500));
  EXPECT_GE(b.Reloj().Ahora() - inicio, 5000u);
  EXPECT_EQ(s.Eventos.Registro, (std::vector<std::string>{"nuevo 1 SRV"}));
  mudo.reset();
  t->Detener();
}

// Half a frame, then nothing: the poll goes on; the rest completes it.
TEST_P(Sesion, MitadDeTramaNoBloquea) {
  TBancoSesion b = Banco(26570);
  TComputadora& s = b.Anfitrion("SRV");
  auto t = b.Transporte(IP(10, 0, 0, 9));
  ASSERT_TRUE(t->Iniciar());
  red::TDireccion d;
  ASSERT_TRUE(t->Resolver(b.Direccion(s), static_cast<uint16_t>(s.Puerto), d));
  auto x = t->Conectar(d);
  ASSERT_TRUE(x);
  const std::string hola = trama::Enmarcar(sesion::Hola(0, "MEDIO"));
  ASSERT_EQ(x->Enviar(hola.data(), 4), 4);
  ASSERT_TRUE(b.Hasta([&] { return s->Equipos().size() == 2; }));
  b.Ticks(20);  // each Procesar returns: nothing waits for the missing bytes
  EXPECT_TRUE(s->Equipos().back()->FPendiente);
  ASSERT_EQ(x->Enviar(hola.data() + 4, static_cast<int>(hola.size() - 4)), static_cast<int>(hola.size() - 4));
  ASSERT_TRUE(b.Hasta([&] { return s.Eventos.Hay("nuevo 2 MEDIO"); }));
  x->Cerrar();
  x.reset();
  t->Detener();
}

// Only the local computer: nothing is sent, and sending still succeeds.
TEST_P(Sesion, SoloElServidorNoEnviaNada) {
  TBancoSesion b = Banco(26580);
  TComputadora& s = b.Anfitrion("SRV");
  const uint64_t antes = s->Enviados();
  EXPECT_TRUE(s->Enviar(0, mensajes::TiempoAgotado(), false));
  s->AnadirALote(true, Posicion(1), false);
  b.Ticks(8);
  EXPECT_EQ(s->Enviados(), antes);
}

// One send queue and one sender thread for every peer of the server
// ([Conexiones] ThreadUnico): the same session.
TEST_P(Sesion, UnHiloParaTodos) {
  TBancoSesion b = Banco(26585);
  b.HiloUnico = true;
  TComputadora& s = b.Anfitrion("SRV");
  TComputadora& a = b.Invitado(s, "ANA");
  TComputadora& c = b.Invitado(s, "BEA");
  ASSERT_TRUE(b.Hasta([&] { return b.Ids(a).size() == 3 && b.Ids(c).size() == 3; }));
  EXPECT_FALSE(s->EquipoConId(2)->FCola) << "no queue of its own";
  s->Enviar(0, mensajes::TiempoAgotado(), false);
  ASSERT_TRUE(b.Hasta([&] { return a.Eventos.Recibido(mensajes::TiempoAgotado()) &&
                                   c.Eventos.Recibido(mensajes::TiempoAgotado()); }));
  c->SalirSesion();
  ASSERT_TRUE(b.Hasta([&] { return b.Ids(a) == std::vector<int>{1, 2}; }));
}
