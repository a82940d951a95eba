// Whether a host's game port can be reached from the lobby: a TCP connection
// opened and closed at once, given up after a bounded time.
#pragma once

#include <string>

namespace lobby {

// `ip` is a numeric IPv4 or IPv6 address (never a name: nothing is looked
// up); ports outside 1..65535 are never reached.
bool PuertoAlcanzable(const std::string& ip, int puerto, int milisegundos);

}  // namespace lobby
