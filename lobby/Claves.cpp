/*
 * Turns the game's MD5 password text into a stored Argon2id string and checks it against one, with
 * at most a fixed number of hashes running at once through a slot count guarded by FMutex and
 * FHueco. Verificar first looks in a per-account memory of successful checks. If an identical
 * check is already running it waits for that one; otherwise it takes a slot, verifies and records
 * a success. The same condition variable wakes both slot waiters and duplicate-check waiters, so
 * every release uses notify_all.
 */
#include "lobby/Claves.h"

#include <sodium.h>

#include <stdexcept>

namespace lobby {

namespace {
constexpr size_t kMaximoRecordadas = 20000;
}

bool EsMd5Hex(const std::string& t) {
  if (t.size() != 32) return false;
  for (const char c : t)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// A count below one is raised to one, so Entrar can never wait on zero slots forever; sodium_init
// must succeed before the random tag key is drawn.
TClaves::TClaves(int simultaneos) : FLibres(simultaneos < 1 ? 1 : simultaneos) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
  randombytes_buf(FClave, sizeof FClave);
}

std::string TClaves::Calcular(const std::string& md5) {
  char salida[crypto_pwhash_STRBYTES];
  Entrar();
  const int r = crypto_pwhash_str(salida, md5.data(), md5.size(), kOperacionesClave, kMemoriaClave);
  Salir();
  return r == 0 ? std::string(salida) : std::string();
}

bool TClaves::Verificar(const std::string& nombre, const std::string& almacenada, const std::string& md5) {
  // Stored strings too long to fit Calcular's output buffer with its terminator are refused before
  // any hashing is done.
  if (!EsMd5Hex(md5) || almacenada.empty() || almacenada.size() >= crypto_pwhash_STRBYTES) return false;
  const std::string etiqueta = Etiqueta(md5);
  // Key of running checks: account, stored string and tag joined by newlines, so only exactly
  // identical requests wait on each other.
  const std::string clave = nombre + '\n' + almacenada + '\n' + etiqueta;
  {
    // The same check already running (many requests of one account at once)
    // is waited for, not computed again.
    std::unique_lock<std::mutex> cerrojo(FMutex);
    for (;;) {
      auto it = FRecordadas.find(nombre);
      if (it != FRecordadas.end() && it->second.Almacenada == almacenada &&
          sodium_memcmp(it->second.Etiqueta.data(), etiqueta.data(), etiqueta.size()) == 0)
        return true;
      if (!FEnCurso.count(clave)) break;
      FHueco.wait(cerrojo);
    }
    FEnCurso.insert(clave);
  }
  Entrar();
  const bool bien = crypto_pwhash_str_verify(almacenada.c_str(), md5.data(), md5.size()) == 0;
  Salir();
  {
    std::lock_guard<std::mutex> cerrojo(FMutex);
    FEnCurso.erase(clave);
    if (bien) {
      // When the memory is full it is dropped all at once rather than evicting single entries;
      // affected accounts simply pay one slow check again.
      if (FRecordadas.size() >= kMaximoRecordadas) FRecordadas.clear();
      FRecordadas[nombre] = {almacenada, etiqueta};
    }
  }
  FHueco.notify_all();
  return bien;
}

void TClaves::Olvidar(const std::string& nombre) {
  std::lock_guard<std::mutex> cerrojo(FMutex);
  FRecordadas.erase(nombre);
}

std::string TClaves::Etiqueta(const std::string& md5) const {
  unsigned char e[crypto_generichash_BYTES];
  crypto_generichash(e, sizeof e, reinterpret_cast<const unsigned char*>(md5.data()), md5.size(), FClave,
                     sizeof FClave);
  return std::string(reinterpret_cast<const char*>(e), sizeof e);
}

void TClaves::Entrar() {
  std::unique_lock<std::mutex> cerrojo(FMutex);
  FHueco.wait(cerrojo, [this] { return FLibres > 0; });
  --FLibres;
}

void TClaves::Salir() {
  {
    std::lock_guard<std::mutex> cerrojo(FMutex);
    ++FLibres;
  }
  FHueco.notify_all();
}

}  // namespace lobby
