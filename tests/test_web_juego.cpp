// The web services inside the running game: the default web server, the
// menu's RECORDS entry, a record uploaded when a player's game is over and
// its reply handled by the game tick, the hosted game's republishing.
#include <gtest/gtest.h>

#include "actors/Jugador.h"
#include "platform/Md5.h"
#include "shell/Mensaje.h"
#include "shell/ServiciosOpciones.h"
#include "skin/VRXSkin.h"
#include "tests/Ayudas.h"
#include "tests/WebPrueba.h"
#include "web/ServiciosWeb.h"

using namespace pruebas;

namespace {

class WebJuego : public ::testing::Test {
protected:
  void Arrancar(const std::string& configuracion = "") {
    j = std::make_unique<JuegoPrueba>(configuracion);
    j->Entorno.CrearPeticionWeb = [this] { return Peticion; };
    std::filesystem::create_directories(j->Carpeta / "Mapas");
    CopiarDelPaquete(j->Carpeta.Ruta(), {"Mapas/PraderaVerde", "Enemigos"});
    ASSERT_TRUE(j->Arrancar());
    j->HastaElMenu();
    // Every message window is answered with Return; its text is kept.
    j->App->AlAbrirModal = [this](TForma& f) {
      if (auto* m = dynamic_cast<TF_Mensaje*>(&f)) Mensajes.push_back(m->l_Texto->Caption());
      PulsarTecla(vk::Return);
    };
  }
  TF_Principal& P() { return *j->Principal; }
  // The first stage with JUGADOR1 on the road.
  TJugador* Jugar() {
    TF_Principal& p = P();
    p.Pantalla = pnJuego;
    p.CargarFase("PraderaVerde");
    if (!p.Mapa) return nullptr;
    p.PerfilPendiente[1] = "JUGADOR1";
    p.EsperaEntrada[1] = 0;
    j->Avanzar(15);
    return p.JugadorEnHueco[1];
  }

  std::shared_ptr<PeticionFalsa> Peticion = std::make_shared<PeticionFalsa>();
  std::unique_ptr<JuegoPrueba> j;
  std::vector<std::string> Mensajes;
};

TEST_F(WebJuego, ElServidorPorDefectoEsElLobbyDeEstaMaquina) {
  Arrancar();
  EXPECT_EQ(P().URLWeb, "http://127.0.0.1:8080/");
  ASSERT_NE(P().Web, nullptr);
  // The options window's online actions are the web services'.
  ASSERT_NE(P().ServiciosOpciones, nullptr);
  P().ServiciosOpciones->AbrirRegistro();
  EXPECT_EQ(j->PaginasEnSistema, std::vector<std::string>{"http://127.0.0.1:8080/registro.php"});
}

TEST_F(WebJuego, RecordsEnElMenuAbreLaPaginaDeJugadores) {
  Arrancar("[Conexiones]\r\nURL=http://lobby.example/juego\r\n");
  TF_Principal& p = P();
  p.SkinMenu->SaltarIntro();
  for (int i = 0; i < 3; ++i) j->Avanzar(15);
  ASSERT_TRUE(p.SkinMenu->MenuVisible());
  p.ItemMenu = 3;
  PulsarTecla(vk::Return);
  for (int i = 0; i < 3 && j->PaginasEnSistema.empty(); ++i) j->Avanzar(15);
  EXPECT_EQ(j->PaginasEnSistema, std::vector<std::string>{"http://lobby.example/juego/jugadores.php?publi=n"});
  EXPECT_EQ(p.Pantalla, pnMenu);
  // With no display for the browser window the page went to the system's
  // browser, and one line says so.
  ASSERT_EQ(Mensajes.size(), 1u);
  EXPECT_NE(Mensajes[0].find("navegador del sistema"), std::string::npos) << Mensajes[0];
}

TEST_F(WebJuego, FinDePartidaSubeElRecordYElTickLeeLaRespuesta) {
  Arrancar();
  TJugador* jugador = Jugar();
  ASSERT_NE(jugador, nullptr);
  TF_Principal& p = P();
  Peticion->Responder("online/actualizarrecord.php", {"*JUG*JUGADOR1*J**ERR7*FFIINN"});
  jugador->FPuntos = 2500.75;
  jugador->FPuntosFase = 300.2;
  // The last life is lost.
  jugador->FVidas = 0.5;
  jugador->FMuerte = 1;
  j->Avanzar(15);
  ASSERT_TRUE(EsperarHasta([&] { return Peticion->NumPedidas() == 1; }));
  const std::string pedida = Peticion->Pedidas()[0];
  EXPECT_EQ(pedida.rfind("http://127.0.0.1:8080/online/actualizarrecord.php?Fas=PraderaVerde&Jug=JUGADOR1&Pas=" +
                             md5::DeTexto("") + "&Rec=2500&ReF=300&CRC=" +
                             md5::DeTexto("2500PraderaVerdeJUGADOR1300") + "&CRF=" + p.Mapa->CalcularHuella() +
                             "&CRE=" + p.HuellaEnemigos + "&Lng=es&Ver=22&SVer=A&VFas=",
                         0),
            0u)
      << pedida;
  EXPECT_NE(pedida.find("&Vic=N&Onl=N&VOn=N&Idm=Espa%F1ol&idp=0&trk=N"), std::string::npos) << pedida;
  // The stage is not on the web: the tick marks the score and says why.
  for (int i = 0; i < 200 && p.Web->RecordPendiente(); ++i) j->Avanzar(15);
  EXPECT_FALSE(p.Web->RecordPendiente());
  EXPECT_DOUBLE_EQ(jugador->FPuntos, 0.4);
  ASSERT_FALSE(p.LineasChat.empty());
  EXPECT_EQ(p.LineasChat.back(), (std::pair<std::string, std::string>{"CPU", p.Msg("m86") + "\r" + p.Msg("m89")}));
  EXPECT_TRUE(Mensajes.empty());
}

TEST_F(WebJuego, LaPartidaPublicadaSeRefresca) {
  Arrancar();
  TF_Principal& p = P();
  p.Web->NombreUsuario = "ana";
  p.Web->ClaveUsuario = "clave";
  p.Puerto = 6502;
  // Not listed, or not a session: nothing goes out.
  p.RepublicarPartida();
  p.JuegoOnline = true;
  p.TiempoRepublicar = 299990;
  j->Avanzar(15);
  EXPECT_EQ(p.TiempoRepublicar, 0);
  EXPECT_EQ(Peticion->NumPedidas(), 0u);
  // A listed game is refreshed every five minutes, and when a stage loads.
  p.PartidaPublicada = true;
  p.TiempoRepublicar = 299990;
  j->Avanzar(15);
  ASSERT_TRUE(EsperarHasta([&] { return Peticion->NumPedidas() == 1; }));
  p.Pantalla = pnJuego;
  p.CargarFase("PraderaVerde");
  ASSERT_TRUE(EsperarHasta([&] { return Peticion->NumPedidas() == 2; }));
  const std::vector<std::string> pedidas = Peticion->Pedidas();
  EXPECT_NE(pedidas[0].find("online/publicarpartida.php?Ser=ana&Pas=" + md5::DeTexto("clave")), std::string::npos);
  EXPECT_NE(pedidas[0].find("&Por=6502&NJu=0&Jug=&Niv=1&"), std::string::npos) << pedidas[0];
  EXPECT_NE(pedidas[0].find("&Fas=&Nueva=N"), std::string::npos) << pedidas[0];
  EXPECT_NE(pedidas[1].find("&Fas=PraderaVerde&Nueva=N"), std::string::npos) << pedidas[1];
  EXPECT_TRUE(p.PartidaPublicada);
  p.JuegoOnline = false;
}

}  // namespace
