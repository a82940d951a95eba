// The send queues: what goes when a queue is full, late droppable messages,
// a peer that takes nothing, and stopping the sender thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "online/ColaEnvio.h"
#include "online/MensajesJuego.h"
#include "online/Trama.h"
#include "tests/SesionPrueba.h"

using namespace red;

namespace {

// A socket that keeps what it is sent; it can refuse to take more, as a
// peer that stops reading does.
class TSocketGrabador final : public ISocketTCP {
public:
  bool Listo() const override { return false; }
  int Enviar(const char* d, int n) override {
    std::unique_lock<std::mutex> l(M);
    if (Cerrado) return -1;
    if (Lleno) {
      Cambio.wait_for(l, std::chrono::milliseconds(20));
      return Cerrado ? -1 : 0;
    }
    Datos.append(d, static_cast<size_t>(n));
    Cambio.notify_all();
    return n;
  }
  int Recibir(char*, int) override { return 0; }
  TDireccion Remota() const override { return {}; }
  void Cerrar() override {
    std::lock_guard<std::mutex> l(M);
    Cerrado = true;
    Cambio.notify_all();
  }
  std::string Recibido() {
    std::lock_guard<std::mutex> l(M);
    return Datos;
  }
  std::mutex M;
  std::condition_variable Cambio;
  std::string Datos;
  bool Lleno = false;
  bool Cerrado = false;
};

struct TRelojFalso {
  std::atomic<uint64_t> Ms{1000};
  TColaEnvio::TReloj Funcion() {
    return [this] { return Ms.load(); };
  }
};

std::string Numerado(int i) {
  std::string t = "m";
  t += std::to_string(i);
  return t;
}

TMensajeOnline M(std::shared_ptr<ISocketTCP> s, const std::string& t, bool descartable) {
  return {std::move(s), t, descartable, 0};
}

}  // namespace

// A full queue makes room by dropping its oldest droppable message; with
// none to drop, a new droppable one is dropped, a reliable one still taken.
TEST(ColaEnvio, LlenaTiraLoDescartableMasViejo) {
  TRelojFalso reloj;
  TColaEnvio c(reloj.Funcion(), 4);
  auto s = std::make_shared<TSocketGrabador>();
  ASSERT_TRUE(c.Anadir(M(s, "r1", false)));
  ASSERT_TRUE(c.Anadir(M(s, "d1", true)));
  ASSERT_TRUE(c.Anadir(M(s, "d2", true)));
  ASSERT_TRUE(c.Anadir(M(s, "r2", false)));
  ASSERT_TRUE(c.Anadir(M(s, "r3", false)));  // d1 makes room
  ASSERT_TRUE(c.Anadir(M(s, "d3", true)));   // d2 makes room
  ASSERT_TRUE(c.Anadir(M(s, "r4", false)));  // d3 makes room
  EXPECT_EQ(c.Descartados(), 3u);
  EXPECT_EQ(c.LlenaDesde(), 0u);
  ASSERT_TRUE(c.Anadir(M(s, "d4", true)));   // nothing droppable inside: d4 goes
  EXPECT_EQ(c.Descartados(), 4u);
  EXPECT_EQ(c.LlenaDesde(), 0u);
  reloj.Ms = 1500;
  ASSERT_TRUE(c.Anadir(M(s, "r5", false)));  // taken, past the bound: full since now
  EXPECT_EQ(c.LlenaDesde(), 1500u);
  EXPECT_EQ(c.Tamano(), 5u);

  std::string orden;
  TMensajeOnline m;
  while (c.Tomar(m)) {
    orden += m.Texto + " ";
    c.EnviarUno(m);
    if (c.Tamano() < 4) {
      EXPECT_EQ(c.LlenaDesde(), 0u) << "room again";
    }
  }
  EXPECT_EQ(orden, "r1 r2 r3 r4 r5 ");
  EXPECT_EQ(s->Recibido(), trama::Enmarcar("r1") + trama::Enmarcar("r2") + trama::Enmarcar("r3") +
                               trama::Enmarcar("r4") + trama::Enmarcar("r5"));
  EXPECT_EQ(c.Enviados(), 5u);
}

TEST(ColaEnvio, LimiteDuro) {
  TRelojFalso reloj;
  TColaEnvio c(reloj.Funcion(), 2);
  auto s = std::make_shared<TSocketGrabador>();
  size_t aceptados = 0;
  while (c.Anadir(M(s, "r", false)) && aceptados < 2 * TColaEnvio::kLimite) ++aceptados;
  EXPECT_EQ(aceptados, TColaEnvio::kLimite) << "refused once the hard limit is reached";
}

// A droppable message older than 300 ms when its turn comes is not sent;
// a reliable one always is.
TEST(ColaEnvio, TardeNoSeEnvia) {
  TRelojFalso reloj;
  TColaEnvio c(reloj.Funcion());
  auto s = std::make_shared<TSocketGrabador>();
  c.Anadir(M(s, "viejo", true));
  c.Anadir(M(s, "seguro", false));
  reloj.Ms += 301;
  c.Anadir(M(s, "nuevo", true));
  TMensajeOnline m;
  std::vector<bool> enviados;
  while (c.Tomar(m)) enviados.push_back(c.EnviarUno(m));
  EXPECT_EQ(enviados, (std::vector<bool>{false, true, true}));
  EXPECT_EQ(s->Recibido(), trama::Enmarcar("seguro") + trama::Enmarcar("nuevo"));
  EXPECT_EQ(c.Descartados(), 1u);
}

// The thread sends in order; a peer that takes nothing holds it only until
// its socket is closed; stopping joins it at once.
TEST(ColaEnvio, HiloSeDetiene) {
  auto s = std::make_shared<TSocketGrabador>();
  auto contadores = std::make_shared<TContadores>();
  TColaEnvio c({}, TColaEnvio::kCapacidad, contadores);
  c.Arrancar();
  for (int i = 0; i < 50; ++i) c.Anadir(M(s, Numerado(i), false));
  ASSERT_TRUE(c.EsperarVacia(5000));
  std::string esperado;
  for (int i = 0; i < 50; ++i) esperado += trama::Enmarcar(Numerado(i));
  EXPECT_EQ(s->Recibido(), esperado);
  EXPECT_EQ(contadores->Enviados.load(), 50u);

  {
    std::lock_guard<std::mutex> l(s->M);
    s->Lleno = true;
  }
  c.Anadir(M(s, "atascado", false));
  // Polled until the thread is inside the send that cannot progress.
  for (int i = 0; i < 500 && !c.SocketActual(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(c.SocketActual(), s);
  EXPECT_FALSE(c.EsperarVacia(50));
  s->Cerrar();
  EXPECT_TRUE(c.EsperarVacia(5000));
  const auto inicio = std::chrono::steady_clock::now();
  c.Detener();
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(2));
}

// On a session: a client that stops reading fills its queue on the server;
// once it has taken nothing for 5 s it is disconnected (its link closed, its
// entry kept for a reconnection), and the session goes on for the others.
TEST(ColaEnvio, PeerQueNoLeeSeDesconecta) {
  using namespace pruebas;
  TBancoSesion b(TTipoRed::Memoria, 6500, true);
  b.Red().LimitarEnlaces(4096);
  TRelojFalso reloj;
  TComputadora& s = b.Anfitrion("SRV");
  s->RelojColas = reloj.Funcion();
  TComputadora& a = b.Invitado(s, "ANA");
  TComputadora& c = b.Invitado(s, "BEA");
  ASSERT_TRUE(b.Hasta([&] { return b.Ids(a).size() == 3 && b.Ids(c).size() == 3; }));
  c.Callada = true;
  b.EsperarColas = false;
  const std::string relleno(1000, 'x');
  TVRXEquipo* bea = s->EquipoConId(3);
  ASSERT_NE(bea, nullptr);
  ASSERT_TRUE(bea->FCola);
  auto llenar = [&] {
    for (int i = 0; i < 3000 && bea->FCola->LlenaDesde() == 0; ++i) s->Enviar(3, "\x01" + relleno, false);
  };
  llenar();
  // Polled until the sender can pass nothing more to BEA, then filled again.
  for (size_t antes = 0, i = 0; i < 200 && bea->FCola->Tamano() != antes; ++i) {
    antes = bea->FCola->Tamano();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  llenar();
  ASSERT_EQ(bea->FCola->LlenaDesde(), reloj.Ms.load()) << "the queue is full of messages it may not drop";
  reloj.Ms += 4990;
  b.Ticks(3);
  EXPECT_TRUE(bea->FConectado) << "less than 5 s";
  reloj.Ms += 10;
  b.Ticks(1);
  EXPECT_FALSE(bea->FConectado);
  EXPECT_FALSE(bea->FSocket);
  EXPECT_EQ(b.Ids(s), (std::vector<int>{1, 2, 3})) << "kept for a reconnection";
  // ANA is not held up (BEA's queue drains now that its link is closed).
  b.EsperarColas = true;
  s->Enviar(2, mensajes::TiempoAgotado(), false);
  ASSERT_TRUE(b.Hasta([&] { return a.Eventos.Recibido(mensajes::TiempoAgotado()); }));
}
