// The lobby windows that lead from the menu into a network game:
// TF_PartidasOnline lists the games published on the web server, ten rows at
// a time, sortable by column, and joins one of them or a typed address;
// TF_CrearPartida collects the settings of a game to host.
//
// They need the main window's texts, sounds and settings, so they live with
// the other windows of the shell. The web calls behind them go through
// TServiciosLobby.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Controles.h"
#include "shell/Mensaje.h"

class TF_Principal;
namespace web {
struct TPartida;
}

// One published game.
struct TPartida {
  std::string Campo1;
  std::string IPPartida;
  std::string Campo3;
  std::string FasePartida;
  int64_t Campo5 = 0;
  int NivelPartida = 0;
  std::string ComentarioPartida;
  std::string JugadoresPartida;
  int VersionPartida = 0;  // the game version x 100
  std::string Campo10;
  bool Campo11 = false;
  int PuertoPartida = 6500;
};

// Reads the list of games out of a reply: 0 when read, else the message key
// to show ("m72" no reply, "m73" no games, "m74" a record that cannot be
// read; the records before it are kept). The web client's reply reader does
// the reading.
std::string LeerListaPartidas(const std::string& respuesta, std::vector<TPartida>& partidas);
// A game as the web client read it.
TPartida PartidaDeLaWeb(const web::TPartida& leida);

// The web work behind the lobby. Without a web client nothing is listed
// (an empty reply) and nothing is published.
class TServiciosLobby {
public:
  enum class TPublicacion { Publicada, Fallida, SinServicio };
  virtual ~TServiciosLobby() = default;
  // The reply to the game-list request; empty when nothing answered.
  virtual std::string LeerPartidas(const std::string& /*usuario*/, const std::string& /*clave*/,
                                   const std::string& /*pais*/) {
    return {};
  }
  // The list of games read into `partidas`: "" when there is no message to
  // show (read, or its message already shown), else the message key.
  // `cerrar`: the reply was refused and the lobby closes with Cancel.
  virtual std::string LeerLista(const std::string& usuario, const std::string& clave, const std::string& pais,
                                std::vector<TPartida>& partidas, bool& cerrar) {
    cerrar = false;
    return LeerListaPartidas(LeerPartidas(usuario, clave, pais), partidas);
  }
  virtual TPublicacion PublicarPartida(bool /*nueva*/) { return TPublicacion::SinServicio; }
  virtual void BorrarPartida() {}
  // The hosted game can be reached from the Internet on its port.
  virtual bool ComprobarAcceso(int /*puerto*/) { return true; }
};

// Every "<" ... ">" pair removed, repeatedly.
std::string SinEtiquetas(std::string texto);

class TF_PartidasOnline : public TForma {
public:
  static constexpr int kFilas = 10;
  TF_PartidasOnline(TF_Principal& principal, TServiciosLobby& servicios);

  TShape* Shape1;
  TLabel *l_titulo, *l_tfase, *l_tnivel, *l_tcomentario, *l_tjugadores, *l_nombre, *l_Directo, *l_Ip, *l_Puerto;
  TEdit *e_nombre, *e_ip, *e_Puerto;
  TSpeedButton *sb_Unirse, *sb_Buscar, *sb_Cancelar, *ib_Arriba, *ib_Abajo;
  TLabel* l_fase[kFilas];
  TLabel* l_nivel[kFilas];
  TLabel* l_comentario[kFilas];
  TLabel* l_jugadores[kFilas];

  std::vector<TPartida> Partidas;
  int Primera = 1;       // the first row shown (1-based)
  int Seleccion = -1;    // -1: none
  bool Ascendente = false;
  std::string NombreUsuario, ClaveUsuario, PaisUsuario;
  // What "unirse" chose.
  std::string IPServidor;
  int PuertoServidor = 6500;
  bool PartidaPublicada = false;

  bool LeerPartidas();
  void MostrarPartidas();
  void Ordenar(int columna);  // 0 stage, 1 level, 2 comment, 3 players
  void Seleccionar(int fila);  // 1..10
  void sb_UnirseClick();
  void sb_BuscarClick();
  void sb_CancelarClick();

  void AlMostrar() override;
  void AlCerrar() override;
  bool AlTeclaPulsada(char c) override;
  void AlDobleClic() override;

private:
  TF_Principal& FPrincipal;
  TServiciosLobby& FServicios;
  TArrastre Arrastre;
  int FUltimaFila = 0;
};

class TF_CrearPartida : public TForma {
public:
  TF_CrearPartida(TF_Principal& principal);

  TShape* Shape1;
  TLabel *l_titulo, *l_comentario, *l_puerto, *l_master, *l_nombre;
  TEdit *e_nombre, *e_comentario, *e_mensajesrv, *e_puerto;
  TBitCheckBox* bcb_master;
  TSpeedButton *sb_Crear, *sb_Cancelar;

  void sb_CrearClick();
  void sb_CancelarClick();
  void AlMostrar() override;
  void AlCerrar() override;
  bool AlTeclaPulsada(char c) override;

private:
  TF_Principal& FPrincipal;
  TArrastre Arrastre;
};

// This computer was reached on its hosting port less than 30 days ago
// ([Conexiones] PuedoCrear, UltimoPuerto, UltimaConexion).
bool AccesoComprobado(TF_Principal& p);

// A port typed in a box: its absolute value, 6500 when it is not a number.
int PuertoEscrito(const std::string& texto);
