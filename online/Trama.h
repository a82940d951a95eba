// How a message travels: the TCP frame and the UDP datagram.
//
//   TCP frame:    c(L mod 250) c(L div 250), then the L bytes of the message.
//                 L is 1..62498; a header worth 0 or more than 62498 means
//                 the link is broken (no sender ever writes one).
//   UDP datagram: c(sequence) + message + one zero byte. The sequence runs
//                 1, 2 ... 249, 0, 1 ... per direction and peer.
//
// A message never holds a zero byte: what follows one is not part of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace trama {

// The longest message a frame or a datagram carries.
inline constexpr size_t kLargoMaximo = 62498;
// A socket is read at most this much at a time.
inline constexpr size_t kLecturaMaxima = 65536;

// Header and body; empty when the message is empty or too long to be sent.
std::string Enmarcar(std::string_view mensaje);

// The message up to its first zero byte.
std::string_view HastaCero(std::string_view mensaje);

// One socket's receive buffer: what arrives is appended, complete frames are
// cut from the front. A frame is cut only when all its bytes are there, so a
// peer that sends half a frame and stalls never blocks the reader.
class TReceptor {
public:
  // Appends received bytes (nothing once the link is broken).
  void Anadir(std::string_view datos);
  // Cuts the next complete frame into `mensaje` (up to its first zero byte).
  // False when no complete frame is there yet, or the link is broken.
  bool Siguiente(std::string& mensaje);
  // A header worth 0 or more than kLargoMaximo arrived.
  bool Roto() const { return FRoto; }
  // A complete frame is waiting (or the link is broken and must be handled).
  bool Completa() const;
  size_t Pendientes() const { return FDatos.size() - FInicio; }
  void Vaciar();

private:
  // Checks the header at the front; false when broken or incomplete.
  bool Cabecera(size_t& largo);

  std::string FDatos;
  size_t FInicio = 0;
  bool FRoto = false;
};

// A datagram carrying `mensaje` with sequence number `secuencia` (0..249).
std::string Datagrama(int secuencia, std::string_view mensaje);
// Reads a received packet: at least two bytes, the sequence byte decoded, the
// message up to the first zero byte or the end of the packet.
bool LeerDatagrama(std::string_view paquete, int& secuencia, std::string_view& mensaje);
// The next sequence number after `s`.
inline int16_t SiguienteSecuencia(int16_t s) { return static_cast<int16_t>((s + 1) % 250); }
// Whether a datagram numbered `s` is newer than the last one accepted: later
// in the run, or wrapped round (the last one is more than 200 ahead).
inline bool SecuenciaNueva(int ultima, int s) { return ultima < s || ultima - s > 200; }

}  // namespace trama
