// Reading the web server's replies. A reply is plain Windows-1252 text in
// which markers carry everything:
//   "FFIINN"               end of the useful text; the rest is never looked at
//   "@@" header "@@"       fields separated by "#" (list and record replies)
//   0xBF 0xBF msg 0xBF 0xBF a message for the player, "/" a line break
//   "[" address "]"        an address offered to the player
//   "*ERR1*" ... "*ERR9*"  errors common to all replies (1-4), record results (5-9)
//   "*JUG*" name "*J*"     the player a record reply is about
//   "&&" address "#"       the caller's public address (publishing)
//   "$$" list "$$"         the game list
// These are plain functions of the text; what the game does with them is in
// ServiciosWeb.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace web {

inline constexpr const char* kFinRespuesta = "FFIINN";

// The text before the first "FFIINN" (all of it when there is none).
std::string CortarFin(const std::string& respuesta);

// The header: the trimmed text between the first "@@" and the next one.
// False when there are not two.
bool Cabecera(const std::string& respuesta, std::string& cabecera);

// The header's fields ("#"-separated, each trimmed). Field 0 must be a
// number, else nothing after it is read (Valida false). N is field 3 (0 when
// absent or not a number); Aviso field 4, IdMensaje 5, Mensaje 6. Fields 1, 2
// and 7 to 19 are reserved.
struct TCabeceraWeb {
  bool Valida = false;
  int64_t HorasAviso = 0;
  std::string Aviso;
  std::string IdMensaje;
  std::string Mensaje;
};
TCabeceraWeb LeerCampos(const std::string& cabecera);

// The message between the first two 0xBF 0xBF markers, trimmed, with every
// "/" turned into a line break ("\r"). False when there are not two markers.
bool MensajeMarcado(const std::string& respuesta, std::string& mensaje);

// The trimmed text between the first "[" and the first "]" after it; "" when
// there is none.
std::string TextoEntreCorchetes(const std::string& texto);
// The address a text offers: TextoEntreCorchetes when it is an absolute http
// or https address that may be opened (no blanks or control characters, at
// most 2048 bytes); "" otherwise, which counts as no address at all.
std::string DireccionOfrecida(const std::string& texto);

// The common error of a reply: 1 to 4 for "*ERR1*" ... "*ERR4*" (the first of
// them, in that order, that the reply holds), 0 for none.
int ErrorComun(const std::string& respuesta);

// The player a record reply names: the text after "*JUG*", at most 25
// characters, cut before "*J*". False when the reply holds no "*JUG*".
bool JugadorNombrado(const std::string& respuesta, std::string& nombre);

// The public address a publishing reply names: the trimmed text after the
// first "&&", cut before its first "#" and trimmed again. False without "&&".
bool DireccionPublica(const std::string& respuesta, std::string& direccion);

// One game of the web list, in the order of its twelve fields.
struct TPartida {
  std::string Cuenta;              // the host's account (not used)
  std::string IPPartida;           // the address to join
  std::string Equipo;              // the host computer's name (not used)
  std::string FasePartida;         // stage folder
  int32_t NumJugadores = 0;        // (not used)
  int16_t NivelPartida = 0;
  std::string ComentarioPartida;   // with its "<" ... ">" pairs removed
  std::string JugadoresPartida;
  int16_t VersionPartida = 0;      // the game version x 100
  std::string Pais;                // (not used)
  bool Marca = false;              // "S" (not used)
  int32_t PuertoPartida = 6500;    // the port to join
};

// The list text of a reply: the trimmed text between the first two "$$"
// ("" when there are not two).
std::string TextoLista(const std::string& respuesta);

// Reads the records of a list text: twelve fields, each ended by "#" and
// trimmed, numbers in decimal, then everything up to and including the next
// "$@#". A record that cannot be read (a field missing, a number that is not
// one or does not fit) ends the reading with false; the records read before
// it stay in `partidas`. A port outside 1..65535 reads as 6500.
bool LeerPartidas(const std::string& lista, std::vector<TPartida>& partidas);

// Removes every "<" ... ">" pair from a text, the ">" taken after its "<".
std::string QuitarEtiquetas(std::string texto);

}  // namespace web
