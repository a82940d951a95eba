// What a client may say to the server about players, the stage and the
// session: the filter every game message from a client passes through.
#include <gtest/gtest.h>

#include <string>

#include "engine/Codificacion.h"
#include "online/MensajesJuego.h"
#include "online/Permisos.h"

using namespace mensajes;
using permisos::FiltrarMensajeJuego;
using permisos::TEmisor;
namespace cod = codificacion;

namespace {

// Builds the one-byte header that starts every record, packing the type and the number with
// cod::CodigoMensaje. The helpers below append bodies of 7, 7, 11 and 16 bytes. Each call
// therefore makes one whole record, and the records can be chained and read one after another.
std::string Codigo(int tipo, int numero) { return std::string(1, static_cast<char>(cod::CodigoMensaje(tipo, numero))); }
std::string Posicion(int n) { return Codigo(kPosicion, n) + "ABCDEFG"; }
std::string Estado(int n) { return Codigo(kEstado, n) + "abcdefg"; }
std::string EstadoEnemigo() { return Codigo(kEstadoEnemigo, 0) + "abcdefghijk"; }
std::string Evento() { return Codigo(kEvento, 0) + std::string(16, 'e'); }

// Peer 2 plays player 1; peer 3 plays player 2; the server (peer 1) plays 4.
TEmisor De(int id, int master = 0) {
  // Id is the peer that sent the message and Master is the peer holding MASTER, with 0 meaning
  // none. Duenos maps each player number to the peer that plays it.
  TEmisor e;
  e.Id = id;
  e.Master = master;
  // Slots 3 and 5 have no owner. Slot 3 is used below as a free slot to join, and slot 5 as a
  // player nobody plays.
  e.Duenos[1] = 2;
  e.Duenos[2] = 3;
  e.Duenos[4] = 1;
  return e;
}

}  // namespace

TEST(Permisos, RegistrosDeJugadores) {
  struct Caso {
    const char* nombre;
    std::string texto;
    std::string queda;
  };
  // Every case comes from peer 2, which owns only player 1. Unirse takes the player number, the
  // owning peer and the name, so Unirse(3, 2, ...) asks for free slot 3 on peer 2's behalf.
  const Caso casos[] = {
      {"its own player's position and status", Posicion(1) + Estado(1), Posicion(1) + Estado(1)},
      {"another peer's player", Posicion(2) + Estado(2), ""},
      {"the server's player", Posicion(4), ""},
      {"a player nobody plays", Posicion(5), ""},
      {"only the foreign record goes", Posicion(2) + Posicion(1), Posicion(1)},
      {"its own player leaves", SalirJugador(1, '1'), SalirJugador(1, '1')},
      {"another's player leaves", SalirJugador(2, '1'), ""},
      {"every player leaves (number 0)", SalirJugador(0, '1'), ""},
      {"a join for itself in a free slot", Unirse(3, 2, "ANA"), Unirse(3, 2, "ANA")},
      {"a join renaming its own player", Unirse(1, 2, "ANA"), Unirse(1, 2, "ANA")},
      {"a join for another owner", Unirse(3, 3, "ANA"), ""},
      {"a join taking another's slot", Unirse(2, 2, "ANA"), ""},
      {"a join for slot 0", Unirse(0, 2, "ANA"), ""},
      {"a join, then records of that player", Unirse(3, 2, "ANA") + Posicion(3) + Estado(3),
       Unirse(3, 2, "ANA") + Posicion(3) + Estado(3)},
      {"a leave, then records of that player", SalirJugador(1, '1') + Posicion(1), SalirJugador(1, '1')},
      {"enemy states from anybody", EstadoEnemigo() + Posicion(1), EstadoEnemigo() + Posicion(1)},
      {"spawn events are the server's", Evento() + Posicion(1), Posicion(1)},
      {"reading stops where the receiver's would", Posicion(1) + Codigo(6, 1) + Posicion(1), Posicion(1)},
  };
  // Ownership is updated while the message is read. A join lets the later records of that player
  // through, and a leave drops them. A record of unknown type (6) ends reading, and everything
  // after it is lost, even a valid record.
  for (const Caso& c : casos) EXPECT_EQ(FiltrarMensajeJuego(c.texto, De(2)), c.queda) << c.nombre;
}

TEST(Permisos, ChatConNombreAjeno) {
  // Its own player's name, or none: a foreign number is sent on as 0.
  EXPECT_EQ(FiltrarMensajeJuego(Chat(1, "hola"), De(2)), Chat(1, "hola"));
  EXPECT_EQ(FiltrarMensajeJuego(Chat(2, "soy otro"), De(2)), Chat(0, "soy otro"));
  // Even the server's player number is cleared to 0, while the chat text is passed on unchanged.
  EXPECT_EQ(FiltrarMensajeJuego(Chat(4, "soy el servidor"), De(2)), Chat(0, "soy el servidor"));
  EXPECT_EQ(FiltrarMensajeJuego(Chat(0, "nadie"), De(2)), Chat(0, "nadie"));
}

TEST(Permisos, Controles) {
  // The stage state needs a folder name so that EstadoFase builds a complete record for the cases
  // below.
  TEstadoFase f;
  f.Carpeta = "Bosque";
  struct Caso {
    const char* nombre;
    std::string texto;
    TEmisor emisor;
    std::string queda;
  };
  // Time bonuses of 5 and 50 s pass, but 200 s does not, and neither does a bonus from a peer that
  // plays nobody. Time-outs, MASTER, version and stage-refused records never pass from a client.
  // Stage state passes only from the MASTER peer. A stage problem has its number rewritten to the
  // real sender (3 becomes 2). Records cut short are dropped. A control that follows records drops
  // only itself.
  const Caso casos[] = {
      {"time bonus of 5 s", BonoTiempo(5), De(2), BonoTiempo(5)},
      {"time bonus of 50 s", BonoTiempo(50), De(2), BonoTiempo(50)},
      {"time bonus of 200 s", BonoTiempo(200), De(2), ""},
      {"time bonus from a peer without players", BonoTiempo(5), De(7), ""},
      {"time out", TiempoAgotado(), De(2), ""},
      {"MASTER", Master(2), De(2), ""},
      {"version", Version(), De(2), ""},
      {"stage refused", FaseRechazada(1), De(2), ""},
      {"stage state from the MASTER", EstadoFase(f), De(2, 2), EstadoFase(f)},
      {"stage state from another", EstadoFase(f), De(2, 3), ""},
      {"stage state when nobody is MASTER", EstadoFase(f), De(2, 0), ""},
      {"a short stage state", Codigo(kEstadoFase, 0) + "ab", De(2, 2), ""},
      {"stage problem names its real sender", ProblemaFase(3, '0', "Lago"), De(2), ProblemaFase(2, '0', "Lago")},
      {"a short stage problem", Codigo(kProblemaFase, 0) + "\x02", De(2), ""},
      {"event request", PedirEvento("\x05\x02"), De(2), PedirEvento("\x05\x02")},
      {"a short event request", Codigo(kPedirEvento, 0) + "\x05", De(2), ""},
      {"state request", PedirEstado(), De(2), PedirEstado()},
      {"a control after its records", Posicion(1) + TiempoAgotado(), De(2), Posicion(1)},
  };
  // Each case carries its own sender, because whether the stage state passes depends on who holds
  // MASTER.
  for (const Caso& c : casos) EXPECT_EQ(FiltrarMensajeJuego(c.texto, c.emisor), c.queda) << c.nombre;
}

// A client answers a state request with its player list: only its own
// players, in free slots or slots already its own, stay.
TEST(Permisos, ListaDeJugadoresDeUnCliente) {
  // Entries are {player, owner, name}. Slot 2 belongs to peer 3, so AJENO goes. OTRO names owner
  // 3, which is not the sender, so it goes too. Both entries for free slot 3 stay, because the
  // filter does not drop duplicates.
  const std::string lista = ListaJugadores({{1, 2, "MIO"}, {2, 2, "AJENO"}, {3, 2, "NUEVO"}, {5, 3, "OTRO"},
                                            {3, 2, "DOBLE"}});
  EXPECT_EQ(FiltrarMensajeJuego(lista, De(2)), ListaJugadores({{1, 2, "MIO"}, {3, 2, "NUEVO"}, {3, 2, "DOBLE"}}));
  // When no entry survives, the whole list is dropped rather than sent empty.
  EXPECT_EQ(FiltrarMensajeJuego(ListaJugadores({{2, 2, "AJENO"}}), De(2)), "");
}
