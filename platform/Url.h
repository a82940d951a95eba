// Query strings of the game's web requests, shared by the game's web client
// and the lobby server so that both agree byte for byte.
//
// A request is built from (key, value) pairs. Each value is first given the
// game's "#" -> "*" replacement (the value "as sent": record check values are
// computed over it), then every byte outside A-Z a-z 0-9 - . _ ~ is written
// as "%XX" (upper-case hex digits). Values are Windows-1252 bytes; nothing
// else in the address is re-encoded. A value can therefore never add, split
// or override a key.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace url {

using TPares = std::vector<std::pair<std::string, std::string>>;

// The value as the game sends it before percent-encoding: every "#" becomes "*".
std::string ValorEnviado(std::string_view valor);

// Percent-encodes every byte outside the unreserved set (no "#" replacement).
std::string CodificarPorCiento(std::string_view bytes);

// ValorEnviado, then CodificarPorCiento.
std::string EscaparValor(std::string_view valor);

// "?k1=v1&k2=v2..." with every value escaped; keys are written as given (they
// are the game's own fixed names). No pairs gives "".
std::string ConstruirConsulta(const TPares& pares);

// Undoes "%XX" (either case of hex digit). A "%" not followed by two hex
// digits stays as it is. With `masEsEspacio` a "+" becomes a blank, as HTML
// forms send it; the game never sends a bare "+", so its queries are read
// without it.
std::string Decodificar(std::string_view texto, bool masEsEspacio = false);

// Splits "k1=v1&k2=v2" (a query without its "?", or a form body) into decoded
// pairs in their order. A part without "=" gives an empty value; empty parts
// are skipped.
TPares LeerConsulta(std::string_view consulta, bool masEsEspacio = false);

}  // namespace url
