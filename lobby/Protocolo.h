// The lobby's side of the game's web protocol: reading the game's queries and
// writing replies with the markers the game looks for. Replies to the game
// are Windows-1252 text; the lobby stores UTF-8.
//
// Markers the game reads anywhere in a reply: "FFIINN" (end of the useful
// text), "@@" header "@@", two bytes 0xBF around a message, "[" address "]",
// "*ERR1*" ... "*ERR9*", "*JUG*" name "*J*", "&&" address "#", "$$" list "$$".
// Text a player typed must never be able to form one of them, so every such
// text goes through TextoSeguro before it is written into a reply.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace lobby {

// The game version this lobby speaks with; older games are told to update.
inline constexpr int kVersionJuego = 22;

// The header the game reads from list and record replies: field 0 a number,
// 3 the hours between notice pages (0: never), 4 the notice, 5 and 6 a
// message of the day (none).
inline constexpr const char* kCabecera = "@@1#0#0#0####@@";
inline constexpr const char* kFin = "FFIINN";

// A message for the player inside a reply ("/" is a line break for the game).
std::string MensajeJuego(std::string_view texto);

// UTF-8 text from the database made safe for a reply: Windows-1252, in lower
// case (the game shows these texts in lower case anyway, and no marker
// survives it), with "#", "$", "@", "&", "*", "[", "]", 0xBF and control
// characters replaced by harmless ones.
std::string TextoSeguro(std::string_view utf8);
// The same, keeping the case of the letters (for the player name a record
// reply echoes, which the game compares as it sent it); lower case only when
// the text would hold "FFIINN".
std::string TextoSeguroConCaso(std::string_view utf8);

// The fields of a game query ("k=v&..." without "?"), decoded, first
// occurrence of a key wins. Read tells whether any field read was longer than
// its cap.
class TCampos {
public:
  explicit TCampos(std::string_view consulta);
  // The value of `clave` ("" when absent), Windows-1252 bytes; a value longer
  // than `maximo` bytes marks the query as bad and reads as "".
  std::string Leer(const std::string& clave, size_t maximo);
  bool Tiene(const std::string& clave) const { return FValores.count(clave) != 0; }
  bool Excedido() const { return FExcedido; }

private:
  std::map<std::string, std::string> FValores;
  bool FExcedido = false;
};

// Whole numbers as the game writes them: optional "-", decimal digits, within
// [minimo, maximo]. False for anything else.
bool LeerEntero(const std::string& texto, int64_t minimo, int64_t maximo, int64_t& valor);

// Account names: lower case, 1 to 15 bytes of letters (Windows-1252 letters
// included), digits, "-", "_" and "."; no blank, no marker character.
bool NombreCuentaValido(const std::string& nombreCp1252);
// The account name the game sends, in the stored form: lower case, UTF-8.
std::string ClaveCuenta(const std::string& nombreCp1252);

// The record check value: MD5 of Rec + Fas + Jug + ReF, as sent.
std::string CrcRecord(const std::string& rec, const std::string& fas, const std::string& jug,
                      const std::string& ref);

}  // namespace lobby
