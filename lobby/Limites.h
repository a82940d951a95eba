// Per-address limits: at most `Maximo` actions of one kind from one address
// within `Ventana` seconds (a sliding window kept as the times of the
// actions). Kept in memory, per lobby process.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace lobby {

struct TLimite {
  int Maximo = 0;       // 0 = no limit
  int64_t Ventana = 60; // seconds
};

class TLimitador {
public:
  explicit TLimitador(std::function<int64_t()> reloj) : FReloj(std::move(reloj)) {}

  // Counts one action of `tipo` from `direccion`; false (and not counted)
  // when the address has used up its limit.
  bool Permitir(const std::string& tipo, const std::string& direccion, const TLimite& limite);
  // True when the address has used up its limit (counts nothing).
  bool Agotado(const std::string& tipo, const std::string& direccion, const TLimite& limite);
  // Counts one action without checking (failed logins are counted after the fact).
  void Contar(const std::string& tipo, const std::string& direccion, const TLimite& limite);

private:
  std::deque<int64_t>& Veces(const std::string& tipo, const std::string& direccion, const TLimite& limite,
                             int64_t ahora);

  std::function<int64_t()> FReloj;
  std::mutex FMutex;
  std::map<std::string, std::deque<int64_t>> FVeces;
  int64_t FUltimaLimpieza = 0;
};

}  // namespace lobby
