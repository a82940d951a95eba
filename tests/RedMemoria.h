// A network in memory for the session tests: computers with addresses of
// their own (10.0.0.x), TCP links as byte pipes, datagrams as queues. Sessions
// run on it deterministically, peers can come from different addresses, and a
// test can act as a hostile computer or forge where a datagram comes from.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "online/Transporte.h"

namespace pruebas {

inline uint32_t IP(int a, int b, int c, int d) {
  return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(b) << 16) | (static_cast<uint32_t>(c) << 8) |
         static_cast<uint32_t>(d);
}

class TRedMemoria : public std::enable_shared_from_this<TRedMemoria> {
public:
  static std::shared_ptr<TRedMemoria> Crear() { return std::shared_ptr<TRedMemoria>(new TRedMemoria()); }

  // The sockets of the computer at `ip`.
  std::shared_ptr<red::ITransporte> Transporte(uint32_t ip);

  // A datagram that claims to come from `origen`.
  bool InyectarUDP(const red::TDireccion& origen, const red::TDireccion& destino, const std::string& datos);
  // At most this many bytes wait in a link before a sender must wait
  // (0: no limit). Applies to links made afterwards.
  void LimitarEnlaces(size_t bytes) { FLimite = bytes; }
  // Links accepted so far, and datagrams delivered so far.
  int Conexiones() const { return FConexiones; }

  // ---- Internals shared by the sockets
  struct TTuberia {
    std::string Datos;
    bool Cerrada = false;
    size_t Limite = 0;
  };
  struct TDatagrama {
    std::string Datos;
    red::TDireccion Origen;
  };
  struct TEscucha {
    std::deque<std::pair<std::shared_ptr<red::ISocketTCP>, red::TDireccion>> Pendientes;
  };
  struct TBuzonUDP {
    std::deque<TDatagrama> Datagramas;
  };
  std::mutex Cerrojo;
  std::condition_variable Cambio;
  std::map<std::pair<uint32_t, uint16_t>, std::shared_ptr<TEscucha>> Escuchas;
  std::map<std::pair<uint32_t, uint16_t>, std::shared_ptr<TBuzonUDP>> Buzones;
  uint16_t SiguientePuerto = 40000;
  size_t FLimite = 0;
  int FConexiones = 0;

  // Finds what listens or receives at an address (an exact match, or the
  // computer listening on every address of its own).
  template <typename T>
  static std::shared_ptr<T> Buscar(const std::map<std::pair<uint32_t, uint16_t>, std::shared_ptr<T>>& m,
                                   const red::TDireccion& d) {
    auto it = m.find({d.Host, d.Puerto});
    return it == m.end() ? nullptr : it->second;
  }

private:
  TRedMemoria() = default;
};

}  // namespace pruebas
