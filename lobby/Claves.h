// Account passwords. The game sends the MD5 of the password (32 lowercase hex
// characters), which is all it ever proves; the lobby keeps only a salted,
// slow hash of that text (libsodium crypto_pwhash_str, Argon2id) and checks
// with crypto_pwhash_str_verify.
//
// A slow hash on every list request would cap the lobby at a few requests a
// second, so a successful check is remembered: per account, the stored hash
// string and a keyed BLAKE2b tag of the MD5 (the key is random per process;
// the MD5 itself is never kept). The next request with the same stored hash
// and the same MD5 is accepted from memory. A changed password changes the
// stored hash, so a remembered check never outlives it, even when another
// lobby process made the change.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace lobby {

// Argon2id limits: 2 passes over 19 MiB (about 20 ms here), the interactive
// strength recommended for password storage, fast enough that a record
// upload or a login waits little.
inline constexpr unsigned long long kOperacionesClave = 2;
inline constexpr size_t kMemoriaClave = 19u * 1024u * 1024u;

// True for 32 lowercase hexadecimal characters.
bool EsMd5Hex(const std::string& texto);

class TClaves {
public:
  // At most `simultaneos` hashes are computed at once (each takes 19 MiB).
  explicit TClaves(int simultaneos = 4);

  // The stored form of `md5`; empty on failure (out of memory).
  std::string Calcular(const std::string& md5);
  // Checks `md5` against the stored form of account `nombre`.
  bool Verificar(const std::string& nombre, const std::string& almacenada, const std::string& md5);
  // Drops what is remembered of an account.
  void Olvidar(const std::string& nombre);

private:
  std::string Etiqueta(const std::string& md5) const;
  void Entrar();
  void Salir();

  struct TRecordada {
    std::string Almacenada;
    std::string Etiqueta;
  };
  unsigned char FClave[32];
  std::mutex FMutex;
  std::unordered_map<std::string, TRecordada> FRecordadas;
  std::unordered_set<std::string> FEnCurso;  // checks running now
  std::condition_variable FHueco;
  int FLibres;
};

}  // namespace lobby
