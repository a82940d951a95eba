// The sockets over SDL_net at 127.0.0.1 (ports 26590..26599): a send to a
// peer that reads nothing gives its turn back instead of waiting for ever,
// and closing the socket ends it; datagrams carry their channel.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "online/Transporte.h"

using namespace red;

namespace {

// Holds one loopback TCP pair: the listener, the connecting client, the server side accepted from
// it and a set that polls the listener. Abrir must succeed before any other member is used.
struct TPar {
  std::shared_ptr<ITransporte> T = CrearTransporteSDL();
  std::unique_ptr<ISocketEscucha> Escucha;
  std::shared_ptr<ISocketTCP> Cliente, Servidor;
  std::unique_ptr<IConjunto> Conjunto;

  // Returns false at the first step that fails; the accept is polled up to 2000 times with 1 ms
  // sleeps, so it gives up after about two seconds.
  bool Abrir(uint16_t puerto) {
    if (!T->Iniciar()) return false;
    Escucha = T->Escuchar(puerto);
    TDireccion d;
    if (!Escucha || !T->Resolver("127.0.0.1", puerto, d)) return false;
    Cliente = T->Conectar(d);
    Conjunto = T->CrearConjunto(4);
    if (!Cliente || !Conjunto || !Conjunto->Anadir(Escucha.get())) return false;
    // Polled: the connection is waiting to be accepted.
    for (int i = 0; i < 2000 && !Servidor; ++i) {
      if (Conjunto->Revisar() > 0 && Escucha->Listo()) Servidor = Escucha->Aceptar();
      if (!Servidor) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return Servidor != nullptr;
  }
  // Sockets and the set are dropped before T->Detener() is called.
  ~TPar() {
    Cliente.reset();
    Servidor.reset();
    Conjunto.reset();
    Escucha.reset();
    T->Detener();
  }
};

}  // namespace

TEST(TransporteSDL, EnvioAUnPeerQueNoLeeSeCierra) {
  TPar p;
  ASSERT_TRUE(p.Abrir(26590));
  EXPECT_TRUE(DescriptorTCPDisponible(*p.Cliente)) << "the send time-out needs the socket's descriptor";
  EXPECT_EQ(p.Servidor->Remota().Host, 0x7F000001u);

  // ultimo starts at 1, so a final value of -1 can only come from a send.
  std::atomic<bool> atascado{false}, terminado{false};
  std::atomic<int> ultimo{1};
  std::thread emisor([&] {
    const std::string bloque(1 << 20, 'x');
    // Bounded: loopback buffers hold a few megabytes at most.
    for (int i = 0; i < 4096; ++i) {
      const int r = p.Cliente->Enviar(bloque.data(), static_cast<int>(bloque.size()));
      ultimo = r;
      if (r < 0) break;
      if (r < static_cast<int>(bloque.size())) atascado = true;
    }
    terminado = true;
  });
  // Polled: the peer reads nothing, so a send soon comes back short.
  for (int i = 0; i < 5000 && !atascado; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_TRUE(atascado);
  EXPECT_FALSE(terminado);
  // Called from the test thread while the sender may still be inside Enviar.
  p.Cliente->Cerrar();
  for (int i = 0; i < 2500 && !terminado; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_TRUE(terminado) << "closing ends a sender held by a peer that reads nothing";
  emisor.join();
  // -1 shows the sender left through the break after a failed send, not by running out of blocks.
  EXPECT_EQ(ultimo.load(), -1);
  EXPECT_EQ(p.Cliente->Enviar("x", 1), -1);
}

TEST(TransporteSDL, TCPYDatagramas) {
  TPar p;
  ASSERT_TRUE(p.Abrir(26591));
  ASSERT_TRUE(p.Conjunto->Anadir(p.Servidor.get()));
  ASSERT_EQ(p.Cliente->Enviar("hola", 4), 4);
  std::string recibido;
  // A read may return fewer than four bytes, so pieces are appended until the whole word is in.
  for (int i = 0; i < 2000 && recibido.size() < 4; ++i) {
    if (p.Conjunto->Revisar() > 0 && p.Servidor->Listo()) {
      char buf[16];
      const int n = p.Servidor->Recibir(buf, sizeof buf);
      ASSERT_GT(n, 0);
      recibido.append(buf, static_cast<size_t>(n));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  EXPECT_EQ(recibido, "hola");

  auto a = p.T->AbrirUDP(26592);
  // Port 0 leaves the choice to the system; PuertoLocal must then report the real port.
  auto b = p.T->AbrirUDP(0);
  ASSERT_TRUE(a && b);
  EXPECT_NE(b->PuertoLocal(), 0);
  ASSERT_TRUE(b->Vincular(3, {0x7F000001u, 26592}));
  // Channel 5 on a names b's address, so whatever b sends is tagged 5 when a receives it.
  ASSERT_TRUE(a->Vincular(5, {0x7F000001u, b->PuertoLocal()}));
  EXPECT_FALSE(b->Vincular(32, {0x7F000001u, 26592})) << "channels 0..31 only";
  // The trailing zero checks that datagram bytes pass through unchanged.
  ASSERT_TRUE(b->Enviar(3, std::string("dato\0", 5)));
  std::string datos;
  int canal = -2;
  TDireccion origen;
  bool llegado = false;
  for (int i = 0; i < 2000 && !(llegado = a->Recibir(datos, canal, origen)); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(llegado);
  EXPECT_EQ(datos, std::string("dato\0", 5));
  EXPECT_EQ(canal, 5) << "the channel bound to the sender's address";
  EXPECT_EQ(origen.Puerto, b->PuertoLocal());
  // After unbinding, b's datagrams still arrive but with channel -1.
  a->Desvincular(5);
  ASSERT_TRUE(b->Enviar(3, "otro"));
  llegado = false;
  for (int i = 0; i < 2000 && !(llegado = a->Recibir(datos, canal, origen)); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(llegado);
  EXPECT_EQ(canal, -1) << "no channel bound to it any more";
}
