/*
 * Counts actions per kind and address as deques of timestamps from the injected clock, all under
 * one mutex. Each public method goes through Veces, which drops times that left the window, and
 * then compares the count with Maximo.
 */
#include "lobby/Limites.h"

namespace lobby {

namespace {
// Addresses with nothing left in their window are forgotten once a minute,
// so the table does not grow with every address ever seen.
constexpr int64_t kPeriodoLimpieza = 60;
constexpr int64_t kVentanaMaxima = 24 * 3600;
}  // namespace

std::deque<int64_t>& TLimitador::Veces(const std::string& tipo, const std::string& direccion,
                                       const TLimite& limite, int64_t ahora) {
  // At most once a minute, entries that are empty or whose newest action is over a day old are
  // erased; other deques keep stale times until next used.
  if (ahora - FUltimaLimpieza >= kPeriodoLimpieza) {
    FUltimaLimpieza = ahora;
    for (auto it = FVeces.begin(); it != FVeces.end();) {
      if (it->second.empty() || ahora - it->second.back() > kVentanaMaxima)
        it = FVeces.erase(it);
      else
        ++it;
    }
  }
  std::deque<int64_t>& veces = FVeces[tipo + '\n' + direccion];
  while (!veces.empty() && ahora - veces.front() >= limite.Ventana) veces.pop_front();
  return veces;
}

bool TLimitador::Permitir(const std::string& tipo, const std::string& direccion, const TLimite& limite) {
  if (limite.Maximo <= 0) return true;
  std::lock_guard<std::mutex> cerrojo(FMutex);
  const int64_t ahora = FReloj();
  std::deque<int64_t>& veces = Veces(tipo, direccion, limite, ahora);
  if (static_cast<int>(veces.size()) >= limite.Maximo) return false;
  veces.push_back(ahora);
  return true;
}

bool TLimitador::Agotado(const std::string& tipo, const std::string& direccion, const TLimite& limite) {
  if (limite.Maximo <= 0) return false;
  std::lock_guard<std::mutex> cerrojo(FMutex);
  return static_cast<int>(Veces(tipo, direccion, limite, FReloj()).size()) >= limite.Maximo;
}

void TLimitador::Contar(const std::string& tipo, const std::string& direccion, const TLimite& limite) {
  if (limite.Maximo <= 0) return;
  std::lock_guard<std::mutex> cerrojo(FMutex);
  const int64_t ahora = FReloj();
  std::deque<int64_t>& veces = Veces(tipo, direccion, limite, ahora);
  // Never grows past Maximo, so the deque stays bounded however many failures are counted.
  if (static_cast<int>(veces.size()) < limite.Maximo) veces.push_back(ahora);
}

}  // namespace lobby
