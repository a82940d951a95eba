// Who may say what: the game messages a client may send to the server. The
// server passes every game message from a client through here before its own
// game reads it or relays anything of it; clients hear only the server, whose
// word they take.
//
// From client peer p:
// - kind 1: the owner byte must be p, and slot n (1..8) empty or p's already;
// - kinds 2, 3, 4: slot n must hold a player of p; kind 4 for number 0 never;
// - kind 8: a number that is not a player of p is sent on as 0 (the peer's
//   own name is shown);
// - kind 9 and the server's own controls (16, 19, 20, 24): never;
// - kind 15: 5 or 50 seconds, and only from a peer with a player;
// - kind 17: only from the MASTER;
// - kind 18: carries p as its sender, whatever id it names;
// - kind 23: each entry under the kind-1 rule (an answer to a state request);
// - kinds 10, 21, 22: as they are;
// - controls shorter than their layout: never.
// A join earlier in the same text makes p the owner of that slot for the
// records after it; a leave empties the slot.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace permisos {

// What the server knows of a sender.
struct TEmisor {
  int Id = 0;        // the sending peer
  int Master = 0;    // the peer holding the MASTER role (0 = nobody)
  // The owner peer of each player slot 1..8 (index 0 unused); -1 = empty.
  std::array<int, 9> Duenos{-1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// What the game may read of `texto`, sent by a client: the records and the
// control message it may send, in order, byte for byte (kind 8 and 18 may be
// rewritten as above). Empty when nothing is left.
std::string FiltrarMensajeJuego(std::string_view texto, const TEmisor& emisor);

}  // namespace permisos
