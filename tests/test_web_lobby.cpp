// End to end: the game's web client against a running frelkin-lobby on
// 127.0.0.1. An account is registered through the lobby's page; the game
// changes its password from the options window, publishes a hosted game that
// a second client lists and reaches, uploads the record of a finished stage
// that then shows on jugadores.php, and takes the game off the list.
#include <arpa/inet.h>
#include <fcntl.h>
#include <signal.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "actors/Jugador.h"
#include "lobby/tests/AyudasLobby.h"
#include "shell/Mensaje.h"
#include "shell/Opciones.h"
#include "tests/Ayudas.h"
#include "tests/LobbyEnMarcha.h"
#include "tests/WebPrueba.h"
#include "web/ServiciosWeb.h"

using namespace pruebas;

namespace {

TEST(WebLobby, DeLaCuentaAlRecordContraUnLobbyDeVerdad) {
  LobbyEnMarcha lobby;
  ASSERT_TRUE(lobby.Listo) << LeerFichero(lobby.Datos / "lobby.log");
  ASSERT_TRUE(lobby.Registrar("ana", "clave1"));
  ASSERT_TRUE(lobby.Registrar("bea", "claveb"));

  // The game, with the lobby as its web server and the real web client.
  JuegoPrueba j("[Conexiones]\r\nURL=" + lobby.Base() + "\r\n");
  j.Entorno.CrearPeticionWeb = [] { return std::shared_ptr<web::IPeticionWeb>(web::CrearPeticionCurl()); };
  std::filesystem::create_directories(j.Carpeta / "Mapas");
  CopiarDelPaquete(j.Carpeta.Ruta(), {"Mapas/PraderaVerde", "Enemigos"});
  EscribirFichero(j.Carpeta / "Jugadores/ANA.ini", "[Perfil]\r\nNombre=ANA\r\nPais=es\r\n");
  ASSERT_TRUE(j.Arrancar());
  j.HastaElMenu();
  TF_Principal& p = *j.Principal;
  std::vector<std::string> mensajes;
  j.App->AlAbrirModal = [&](TForma& f) {
    if (auto* m = dynamic_cast<TF_Mensaje*>(&f)) mensajes.push_back(m->l_Texto->Caption());
    PulsarTecla(vk::Return);
  };

  // The password, changed from the options window; the old one no longer works.
  {
    TF_Opciones o(p);
    o.e_Nombre->SetText("ana");
    o.e_Contrasenya->SetText("clave1");
    o.e_Nueva->SetText("clave2");
    o.e_Confirmar->SetText("clave2");
    o.sb_CambiarClick();
    EXPECT_EQ(mensajes, std::vector<std::string>{p.Msg("m78")});
    EXPECT_EQ(o.e_Contrasenya->Text, "clave2");
    mensajes.clear();
    o.e_Contrasenya->SetText("clave1");
    o.sb_CambiarClick();
    EXPECT_EQ(mensajes, std::vector<std::string>{p.Msg("m79")});
    mensajes.clear();
  }

  // A second game on this computer, logged in as bea.
  JuegoWebFalso otro;
  otro.Base = lobby.Base();
  web::TServiciosWeb segundo(otro, web::CrearPeticionCurl());
  segundo.NombreUsuario = "bea";
  segundo.ClaveUsuario = "claveb";
  segundo.PaisUsuario = "es";
  std::vector<web::TPartida> lista;
  EXPECT_EQ(segundo.LeerPartidas(lista), web::TResultadoPartidas::Vacia);

  // Hosting: a port the lobby can reach, published with ana's account.
  lobby::pruebas::TEscucha puerto;
  p.Puerto = puerto.Puerto();
  p.Web->NombreUsuario = "ana";
  p.Web->ClaveUsuario = "clave1";
  EXPECT_FALSE(p.Web->PublicarPartida(true));  // the old password
  EXPECT_EQ(mensajes, std::vector<std::string>{p.Msg("m85")});
  mensajes.clear();
  p.Web->ClaveUsuario = "clave2";
  p.Web->PaisUsuario = "es";
  ASSERT_TRUE(p.Web->PublicarPartida(true));
  EXPECT_TRUE(mensajes.empty());
  EXPECT_TRUE(p.PartidaPublicada);
  EXPECT_EQ(p.IPServidor, "127.0.0.1");
  p.PuertoServidor = p.Puerto;
  EXPECT_TRUE(p.Web->ComprobarAcceso());

  // The second game finds it under the address and port to join.
  ASSERT_TRUE(EsperarHasta(
      [&] { return segundo.LeerPartidas(lista) == web::TResultadoPartidas::Leidas && lista.size() == 1; }, 15000));
  EXPECT_EQ(lista[0].IPPartida, "127.0.0.1");
  EXPECT_EQ(lista[0].PuertoPartida, puerto.Puerto());
  EXPECT_EQ(lista[0].VersionPartida, 22);
  EXPECT_EQ(lista[0].Cuenta, "ana");
  // What it would join answers there.
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in d{};
  d.sin_family = AF_INET;
  d.sin_port = htons(static_cast<uint16_t>(lista[0].PuertoPartida));
  ASSERT_EQ(inet_pton(AF_INET, lista[0].IPPartida.c_str(), &d.sin_addr), 1);
  EXPECT_EQ(connect(s, reinterpret_cast<sockaddr*>(&d), sizeof(d)), 0);
  close(s);

  // A stage finished: the record goes up and shows on the players' page.
  contrasenyas::Recordar("ANA", "clave2");
  p.Pantalla = pnJuego;
  p.CargarFase("PraderaVerde");
  ASSERT_TRUE(p.Mapa);
  p.PerfilPendiente[1] = "ANA";
  p.EsperaEntrada[1] = 0;
  j.Avanzar(15);
  TJugador* ana = p.JugadorEnHueco[1];
  ASSERT_NE(ana, nullptr);
  ana->FPuntos = 4321;
  ana->FPuntosFase = 1234;
  p.JugadorLlegaMeta(ana);
  ASSERT_TRUE(p.Web->RecordPendiente());
  const int64_t puntosFase = static_cast<int64_t>(ana->FPuntosFase);
  for (int i = 0; i < 2000 && p.Web->RecordPendiente(); ++i) j.Avanzar(15);
  EXPECT_FALSE(p.Web->RecordPendiente());
  EXPECT_TRUE(mensajes.empty());
  EXPECT_TRUE(p.LineasChat.empty());
  const std::string pagina = lobby.Pagina("/jugadores.php?jugador=ana");
  EXPECT_NE(pagina.find("id=\"records-jugador\""), std::string::npos) << pagina;
  EXPECT_NE(pagina.find("<td class=\"num\">" + std::to_string(puntosFase) + "</td>"), std::string::npos) << pagina;
  EXPECT_NE(pagina.find(">ana</a>"), std::string::npos);
  contrasenyas::Olvidar("ANA");

  // The host ends the game: it leaves the list.
  EXPECT_TRUE(p.Web->BorrarPartida());
  EXPECT_FALSE(p.PartidaPublicada);
  EXPECT_EQ(segundo.LeerPartidas(lista), web::TResultadoPartidas::Vacia);
  EXPECT_EQ(otro.Mensajes.back().Texto, otro.Msg("m73"));
}

}  // namespace
