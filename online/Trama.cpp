/*
 * Builds and reads the TCP frames and UDP datagrams laid out in Trama.h. TReceptor appends a
 * socket's bytes and cuts complete frames from a start offset. A bad header marks the link broken,
 * and it stays broken until Vaciar clears it.
 */
#include "online/Trama.h"

#include "engine/Codificacion.h"

namespace trama {

namespace cod = codificacion;

std::string Enmarcar(std::string_view mensaje) {
  if (mensaje.empty() || mensaje.size() > kLargoMaximo) return {};
  std::string t;
  t.reserve(mensaje.size() + 2);
  // Writes the two header bytes. For example, a 300-byte message gets c(50) c(1).
  cod::AnadirNumero(t, static_cast<int64_t>(mensaje.size()));
  t.append(mensaje);
  return t;
}

std::string_view HastaCero(std::string_view mensaje) {
  const size_t cero = mensaje.find('\0');
  return cero == std::string_view::npos ? mensaje : mensaje.substr(0, cero);
}

void TReceptor::Anadir(std::string_view datos) {
  if (FRoto) return;
  // What was cut already goes before the buffer grows.
  if (FInicio > 0 && (FInicio >= FDatos.size() || FInicio > kLecturaMaxima)) {
    FDatos.erase(0, FInicio);
    FInicio = 0;
  }
  FDatos.append(datos);
}

bool TReceptor::Cabecera(size_t& largo) {
  if (FRoto || Pendientes() < 2) return false;
  const int n = cod::LeerNumero(std::string_view(FDatos).substr(FInicio, 2), 0);
  if (n <= 0 || static_cast<size_t>(n) > kLargoMaximo) {
    // The flag stays set until Vaciar, and later Anadir and Siguiente calls do nothing.
    FRoto = true;
    return false;
  }
  largo = static_cast<size_t>(n);
  return true;
}

bool TReceptor::Completa() const {
  if (FRoto) return true;
  if (Pendientes() < 2) return false;
  const int n = cod::LeerNumero(std::string_view(FDatos).substr(FInicio, 2), 0);
  // A bad header counts as ready, so the caller calls Siguiente, which then marks the link broken.
  if (n <= 0 || static_cast<size_t>(n) > kLargoMaximo) return true;
  return Pendientes() >= 2 + static_cast<size_t>(n);
}

bool TReceptor::Siguiente(std::string& mensaje) {
  size_t largo = 0;
  if (!Cabecera(largo) || Pendientes() < 2 + largo) return false;
  // The frame is consumed whole, even when a zero byte shortens the message.
  mensaje.assign(HastaCero(std::string_view(FDatos).substr(FInicio + 2, largo)));
  FInicio += 2 + largo;
  if (FInicio == FDatos.size()) {
    FDatos.clear();
    FInicio = 0;
  }
  return true;
}

void TReceptor::Vaciar() {
  FDatos.clear();
  FInicio = 0;
  FRoto = false;
}

std::string Datagrama(int secuencia, std::string_view mensaje) {
  std::string d;
  d.reserve(mensaje.size() + 2);
  cod::AnadirByte(d, secuencia);
  // Nothing after a zero byte in the message is sent.
  d.append(HastaCero(mensaje));
  d.push_back('\0');
  return d;
}

bool LeerDatagrama(std::string_view paquete, int& secuencia, std::string_view& mensaje) {
  // A packet needs the sequence byte and at least one more byte.
  if (paquete.size() < 2) return false;
  secuencia = cod::DecodificarByte(static_cast<uint8_t>(paquete[0]));
  mensaje = HastaCero(paquete.substr(1));
  return true;
}

}  // namespace trama
