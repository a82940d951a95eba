// The main window and its network engine, on the network in memory: the
// engine is polled at the start of each online tick and the batches go out
// in its tail; what the actors ask of the network reaches it; closing the
// game leaves the session.
#include <gtest/gtest.h>

#include "engine/Codificacion.h"
#include "online/MensajesJuego.h"
#include "online/VRXOnline.h"
#include "tests/Ayudas.h"
#include "tests/SesionPrueba.h"

using namespace pruebas;

namespace {

std::string Posicion(int n) {
  return std::string(1, static_cast<char>(codificacion::CodigoMensaje(mensajes::kPosicion, n))) + "ABCDEFG";
}

class PrincipalRed : public testing::Test {
protected:
  PrincipalRed() : Red(TRedMemoria::Crear()) {
    J.Entorno.CrearTransporte = [this] { return Red->Transporte(IP(10, 0, 0, 1)); };
  }
  // Another computer on the same network, with its own engine.
  std::unique_ptr<TVRXOnline> Otro(uint32_t ip) {
    auto m = std::make_unique<TVRXOnline>(false, 8, false, J.Reloj, Red->Transporte(ip));
    m->FijarEventos(&Eventos);
    return m;
  }
  // One game tick, and the other computer's poll.
  void Tick(TVRXOnline& otro) {
    J.Avanzar(15);
    if (J.Principal->Online) J.Principal->Online->EsperarEnvios(2000);
    otro.Procesar(15);
    otro.EnviarLotes(15);
  }

  std::shared_ptr<TRedMemoria> Red;
  JuegoPrueba J;
  TEventosPrueba Eventos;
};

}  // namespace

TEST_F(PrincipalRed, ElServidorEnElBucleDelJuego) {
  ASSERT_TRUE(J.Arrancar());
  J.HastaElMenu();
  TF_Principal& p = *J.Principal;
  ASSERT_TRUE(p.Online);
  EXPECT_FALSE(p.Online->Activo());
  ASSERT_TRUE(p.Online->CrearSesion(6500, "SRV"));
  IJuego& juego = p.Juego();
  EXPECT_EQ(juego.IdEquipoLocal(), 0) << "no online game yet";

  auto cliente = Otro(IP(10, 0, 0, 2));
  ASSERT_TRUE(cliente->UnirseSesion("10.0.0.1", 6500, false, "ANA", 6500));
  for (int i = 0; i < 10; ++i) Tick(*cliente);
  EXPECT_EQ(cliente->EquipoLocal().FId, 0) << "off-line ticks do not poll the engine";

  p.JuegoOnline = true;
  for (int i = 0; i < 10 && cliente->EquipoLocal().FId == 0; ++i) Tick(*cliente);
  EXPECT_EQ(cliente->EquipoLocal().FId, 2);
  EXPECT_EQ(juego.IdEquipoLocal(), 1);
  EXPECT_EQ(juego.SilencioServidor(), 0) << "the server hears itself";

  // What an actor queues goes out in a tick's tail.
  juego.AnadirALote(true, Posicion(4), false);
  for (int i = 0; i < 10 && !Eventos.Recibido(Posicion(4)); ++i) Tick(*cliente);
  EXPECT_TRUE(Eventos.Recibido(Posicion(4)));

  // Closing the game leaves the session.
  p.FormClose();
  for (int i = 0; i < 5 && !Eventos.Hay("sale 1 SRV"); ++i) {
    cliente->Procesar(15);
    J.Reloj.Avanzar(15);
  }
  EXPECT_TRUE(Eventos.Hay("sale 1 SRV"));
}

TEST_F(PrincipalRed, UnClienteYElSilencioDelServidor) {
  ASSERT_TRUE(J.Arrancar());
  J.HastaElMenu();
  TF_Principal& p = *J.Principal;
  auto servidor = std::make_unique<TVRXOnline>(false, 8, false, J.Reloj, Red->Transporte(IP(10, 0, 0, 2)));
  servidor->FijarEventos(&Eventos);
  ASSERT_TRUE(servidor->CrearSesion(6500, "SRV"));
  ASSERT_TRUE(p.Online->UnirseSesion("10.0.0.2", 6500, false, "ANA", 6500));
  p.JuegoOnline = true;
  for (int i = 0; i < 10 && p.Online->EquipoLocal().FId == 0; ++i) Tick(*servidor);
  IJuego& juego = p.Juego();
  EXPECT_EQ(juego.IdEquipoLocal(), 2);
  EXPECT_LT(juego.SilencioServidor(), 100);
  // The server stops: its silence grows tick by tick.
  for (int i = 0; i < 20; ++i) J.Avanzar(15);
  EXPECT_GE(juego.SilencioServidor(), 280);
}
