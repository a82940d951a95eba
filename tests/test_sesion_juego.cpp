// The game's side of a session, on the network in memory: the main window
// as the server with a bare engine as its client, and the other way round.
// Each game message comes from the right sender and from a wrong one, and
// the game acts on the first only.
#include <gtest/gtest.h>

#include "actors/Jugador.h"
#include "engine/Codificacion.h"
#include "online/MensajesJuego.h"
#include "online/VRXOnline.h"
#include "shell/Sesion.h"
#include "tests/Ayudas.h"
#include "tests/SesionPrueba.h"

using namespace pruebas;
using namespace mensajes;

namespace {

class SesionJuego : public testing::Test {
protected:
  SesionJuego() : Red(TRedMemoria::Crear()) {
    J.Entorno.CrearTransporte = [this] { return Red->Transporte(IP(10, 0, 0, 1)); };
  }
  void SetUp() override {
    ASSERT_TRUE(J.Arrancar());
    J.HastaElMenu();
    J.App->AlAbrirModal = [this](TForma&) {
      ++Mensajes;
      PulsarTecla(vk::Return);
    };
  }
  TF_Principal& P() { return *J.Principal; }
  // One game tick (the engine polled at its start, batches out at its end),
  // and the other computer's.
  void Tick() {
    J.Avanzar(15);
    if (P().Online) P().Online->EsperarEnvios(2000);
    Otro->Procesar(15);
    Otro->EnviarLotes(15);
    Otro->EsperarEnvios(2000);
  }
  bool Hasta(const std::function<bool()>& c, int ticks = 100) {
    for (int i = 0; i < ticks; ++i) {
      if (c()) return true;
      Tick();
    }
    return c();
  }
  // The main window hosts; the other computer (id 2) joins.
  void Servidor() {
    ASSERT_TRUE(P().Online->CrearSesion(6500, "SRV"));
    P().JuegoOnline = true;
    P().Servidor = true;
    Otro = std::make_unique<TVRXOnline>(false, 8, false, J.Reloj, Red->Transporte(IP(10, 0, 0, 2)));
    Otro->FijarEventos(&Eventos);
    ASSERT_TRUE(Otro->UnirseSesion("10.0.0.1", 6500, false, "ANA", 6500));
    ASSERT_TRUE(Hasta([&] { return Otro->EquipoLocal().FId == 2; }));
  }
  // The other computer hosts; the main window joins (id 2).
  void Cliente() {
    Otro = std::make_unique<TVRXOnline>(false, 8, false, J.Reloj, Red->Transporte(IP(10, 0, 0, 2)));
    Otro->FijarEventos(&Eventos);
    ASSERT_TRUE(Otro->CrearSesion(6500, "SRV"));
    P().Sesion->IPServidor = "10.0.0.2";
    P().Sesion->PuertoServidor = 6500;
    ASSERT_TRUE(P().Sesion->IniciarSesion(false));
    ASSERT_TRUE(Hasta([&] { return P().Online->EquipoLocal().FId == 2; }));
  }
  void Enviar(const std::string& m) {
    Otro->Enviar(0, m, false);
    Otro->EsperarEnvios(2000);
    for (int i = 0; i < 3; ++i) Tick();
  }
  TJugador* Hueco(int n) { return P().JugadorEnHueco[static_cast<size_t>(n)]; }
  bool ChatDice(const std::string& fragmento) {
    for (const auto& l : P().LineasChat)
      if (l.second.find(fragmento) != std::string::npos) return true;
    return false;
  }

  std::shared_ptr<TRedMemoria> Red;
  JuegoPrueba J;
  TEventosPrueba Eventos;
  std::unique_ptr<TVRXOnline> Otro;
  int Mensajes = 0;
};

}  // namespace

// On the server: what a client may say of players, chat, time and stages.
TEST_F(SesionJuego, ElServidorSoloEscuchaAlDueno) {
  Servidor();
  TF_Principal& p = P();
  // A join under another owner, and one under its own id.
  Enviar(Unirse(5, 3, "FALSO"));
  EXPECT_EQ(Hueco(5), nullptr);
  Enviar(Unirse(5, 2, "ANA"));
  ASSERT_NE(Hueco(5), nullptr);
  EXPECT_EQ(Hueco(5)->FEquipo, 2);
  EXPECT_FALSE(Hueco(5)->FLocal);
  EXPECT_TRUE(ChatDice("ANA"));
  // The server's own player, which the client may not remove.
  TJugador::Crear(p.Juego(), 1, true, "JUGADOR1", 1);
  ASSERT_NE(Hueco(1), nullptr);
  Enviar(SalirJugador(1, '1'));
  EXPECT_NE(Hueco(1), nullptr);
  Enviar(SalirJugador(0, '1'));
  EXPECT_EQ(p.ListaJugadores.size(), 2u) << "never every player at once";
  // Chat under the client's own player, and under the server's player.
  Enviar(Chat(5, "hola"));
  ASSERT_FALSE(p.LineasChat.empty());
  EXPECT_EQ(p.LineasChat.back(), std::make_pair(std::string("ANA"), std::string("hola")));
  Enviar(Chat(1, "soy otro"));
  EXPECT_EQ(p.LineasChat.back().first, "ANA") << "a stolen number speaks under the computer's name";
  // Server-only controls from a client change nothing.
  const int master = p.Online->FMaster;
  Enviar(Master(2));
  EXPECT_EQ(p.Online->FMaster, master);
  // A time bonus of 5 s, twice within a second: it counts once.
  const uint32_t antes = p.InicioTiempo;
  Otro->Enviar(0, BonoTiempo(5), false);
  Otro->Enviar(0, BonoTiempo(5), false);
  Otro->EsperarEnvios(2000);
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_EQ(p.InicioTiempo - antes, 5000u);
  Enviar(BonoTiempo(30));
  EXPECT_EQ(p.InicioTiempo - antes, 5000u) << "only 5 or 50";
  // Its own player leaves.
  Enviar(SalirJugador(5, '1'));
  EXPECT_EQ(Hueco(5), nullptr);
  EXPECT_EQ(p.ListaJugadores.size(), 1u);
}

// On a client: the server's word about players, the MASTER, problems and the
// version.
TEST_F(SesionJuego, ElClienteEscuchaAlServidor) {
  Cliente();
  TF_Principal& p = P();
  EXPECT_TRUE(p.JuegoOnline);
  EXPECT_FALSE(p.Servidor);
  Enviar(ListaJugadores({{1, 1, "SRV"}, {3, 1, "SRV2"}}));
  ASSERT_NE(Hueco(1), nullptr);
  ASSERT_NE(Hueco(3), nullptr);
  EXPECT_EQ(Hueco(3)->FNombre, "SRV2");
  EXPECT_FALSE(Hueco(3)->FLocal);
  // The MASTER role given to this computer.
  Enviar(Master(2));
  EXPECT_EQ(p.Online->FMaster, 2);
  EXPECT_TRUE(ChatDice(p.Msg("m174")));
  // A stage problem of computer 1: its players hide.
  Enviar(ProblemaFase(1, '0', "RIO"));
  EXPECT_FALSE(Hueco(1)->Visible);
  EXPECT_FALSE(Hueco(1)->FConMapa);
  EXPECT_TRUE(ChatDice("\"RIO\""));
  // A player leaving, by the server's word.
  Enviar(SalirJugador(3, '2'));
  EXPECT_EQ(Hueco(3), nullptr);
  EXPECT_TRUE(ChatDice(p.Msg("m42h")));
  // A server of another version ends the game.
  Mensajes = 0;
  Enviar(Version(21));
  EXPECT_GE(Mensajes, 1);
  EXPECT_FALSE(p.JuegoOnline);
  EXPECT_FALSE(p.Online->Activo());
}

// A stage state for a stage this computer lacks: it says so once, and
// reports it to the server.
TEST_F(SesionJuego, FaseQueFalta) {
  Cliente();
  TF_Principal& p = P();
  TEstadoFase e;
  e.Huella = "abcd";
  e.Contador = 3;
  e.Restante = 1000;
  e.Carpeta = "NOEXISTE";
  Enviar(EstadoFase(e));
  Enviar(EstadoFase(e));
  int lineas = 0;
  for (const auto& l : p.LineasChat)
    if (l.first == "ERROR" && l.second.find("\"NOEXISTE\"") != std::string::npos) ++lineas;
  EXPECT_EQ(lineas, 1);
  EXPECT_TRUE(Eventos.Recibido(ProblemaFase(2, '0', "NOEXISTE")));
  EXPECT_EQ(p.NumeroFase, 3);
  EXPECT_EQ(p.Mapa, nullptr);
}
