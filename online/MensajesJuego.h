// Game messages (codes 0..240): their layouts, and the walk through a text
// of them. The first byte of each is c(kind x 9 + number), number being the
// player 1..8 it concerns (0 for none).
//
// Kinds 0..14 are records: any number of them follow each other in one text
// (a batch is such a text) and are read one by one. Kinds 15..24 are control
// messages whose payload is the rest of the text. Anything else ends the text.
//
// Record layouts after the first byte:
//   1  player joins   c(owner peer id) name "$$"
//   2  position       7 bytes (the player's own coding)
//   3  status         7 bytes (the player's own coding)
//   4  player leaves  one reason character "1".."5"
//   8  chat           text "$$"
//   9  spawn event    16 bytes (the enemy's own coding)
//   10 enemy state    11 bytes (the enemy's own coding)
// Control payloads:
//   15 time bonus     c(seconds)
//   16 time out       -
//   17 stage state    4 digest characters, c(counter + 64 while the clock
//                     runs), remaining time (two-byte number, 8 ms units),
//                     stage folder name
//   18 stage problem  c(sender id) reason character, stage name
//   19 MASTER         c(peer id)
//   20 version        3 digits ("022")
//   21 event request  the two id bytes of an enemy state
//   22 state request  -
//   23 player list    { c(number) c(owner id) name "$" }
//   24 stage refused  c(result)
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mensajes {

enum TTipo : int {
  kUnirse = 1,
  kPosicion = 2,
  kEstado = 3,
  kSalirJugador = 4,
  kChat = 8,
  kEvento = 9,
  kEstadoEnemigo = 10,
  kBonoTiempo = 15,
  kTiempoAgotado = 16,
  kEstadoFase = 17,
  kProblemaFase = 18,
  kMaster = 19,
  kVersion = 20,
  kPedirEvento = 21,
  kPedirEstado = 22,
  kListaJugadores = 23,
  kFaseRechazada = 24,
};

inline constexpr size_t kLargoPosicion = 7;
inline constexpr size_t kLargoEstado = 7;
inline constexpr size_t kLargoEvento = 16;
inline constexpr size_t kLargoEstadoEnemigo = 11;
inline constexpr int kVersionJuego = 22;

inline bool EsControl(int tipo) { return tipo >= kBonoTiempo && tipo <= kFaseRechazada; }

// One record (or the control message that ends a text).
struct TRegistro {
  int Tipo = 0;
  int Numero = 0;
  // The bytes after the code; for kinds 1 and 8 without the "$$" that ends them.
  std::string_view Datos;
  // The whole record as it stands in the text (code, data, terminator).
  std::string_view Bytes;
  // A record for a player that does not exist here, passed over (kinds 2..7).
  bool Saltado = false;
};

// Walks a text of game messages with the receiver's rules:
// - kinds 8, 9, 10 are read whether or not their player exists;
// - kinds 1..7 of a player that does not exist: kind 1 is read anyway, kinds
//   2 and 3 pass over 7 bytes, kind 4 over 1, kinds 5..7 end the text; the
//   record comes out marked Saltado;
// - kind 0, kinds 5..7 of an existing player and kinds 11..14 end the text;
// - a control kind takes the rest of the text as its payload;
// - an unknown kind, or a record shorter than its layout, ends the text.
// Whether a player exists is asked record by record, so a join earlier in
// the same text counts for the records after it.
class TLectorRegistros {
public:
  explicit TLectorRegistros(std::string_view texto) : FTexto(texto) {}
  // The next record; false when the text is over. `existe(n)`: player n
  // exists on this computer.
  bool Siguiente(TRegistro& r, const std::function<bool(int numero)>& existe);
  // The reading ended before the end of the text.
  bool Cortado() const { return FCortado; }

private:
  std::string_view FTexto;
  size_t FPos = 0;
  bool FCortado = false;
};

// ---- Texts
// A player name as it may be sent: no "$" (it ends list entries and records).
std::string NombreJugador(std::string_view nombre);
// A chat text as it may be sent: without "$$", and not ending in "$" (which
// would run into the "$$" that ends the record).
std::string TextoChat(std::string_view texto);

// ---- Builders (the whole message, code byte included)
std::string Unirse(int numero, int dueno, std::string_view nombre);
std::string SalirJugador(int numero, char motivo);
std::string Chat(int numero, std::string_view texto);
std::string BonoTiempo(int segundos);
std::string TiempoAgotado();
struct TEstadoFase {
  std::string Huella = "0000";  // the first 4 characters of the stage digest
  int Contador = 0;             // the stage counter
  bool EnMarcha = false;        // the stage clock runs
  int64_t Restante = 0;         // remaining time in 8 ms units
  std::string Carpeta;          // stage folder name
};
std::string EstadoFase(const TEstadoFase& e);
std::string ProblemaFase(int idEmisor, char motivo, std::string_view fase);
std::string Master(int id);
std::string Version(int version = kVersionJuego);
std::string PedirEvento(std::string_view bytesId);
std::string PedirEstado();
struct TJugadorLista {
  int Numero = 0;
  int Dueno = 0;
  std::string Nombre;
};
std::string ListaJugadores(const std::vector<TJugadorLista>& jugadores);
std::string FaseRechazada(int resultado);

// ---- Readers (the record's Datos, or a control message's payload)
struct TUnirse {
  int Dueno = 0;
  std::string Nombre;
};
bool LeerUnirse(std::string_view datos, TUnirse& r);
bool LeerSalirJugador(std::string_view datos, char& motivo);
bool LeerBonoTiempo(std::string_view datos, int& segundos);
bool LeerEstadoFase(std::string_view datos, TEstadoFase& r);
struct TProblemaFase {
  int Id = 0;
  char Motivo = 0;
  std::string Fase;
};
bool LeerProblemaFase(std::string_view datos, TProblemaFase& r);
bool LeerMaster(std::string_view datos, int& id);
// The version number; -1 when the three characters are not a number.
bool LeerVersion(std::string_view datos, int& version);
bool LeerPedirEvento(std::string_view datos, int& id);
// Entries shorter than two bytes, or whose number is not 1..8, are left out.
bool LeerListaJugadores(std::string_view datos, std::vector<TJugadorLista>& r);
bool LeerFaseRechazada(std::string_view datos, int& resultado);

}  // namespace mensajes
