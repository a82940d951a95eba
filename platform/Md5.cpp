/*
 * Computes MD5 digests through OpenSSL's EVP interface and returns them as lowercase hexadecimal
 * text, either of a string in one call or of a file read in 64 KiB blocks. DeFichero turns every
 * failure into the digest of empty input, while DeTexto gives an empty string when OpenSSL itself
 * fails.
 */
#include "platform/Md5.h"

#include <openssl/evp.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace md5 {

namespace {

// Each byte gives two characters, high half first: 0xA3 gives "a3", so MD5's 16 bytes give 32
// characters.
std::string Hex(const unsigned char* d, unsigned n) {
  static const char cifras[] = "0123456789abcdef";
  std::string r;
  r.reserve(n * 2);
  for (unsigned i = 0; i < n; ++i) {
    r += cifras[d[i] >> 4];
    r += cifras[d[i] & 15];
  }
  return r;
}

struct TLiberarCtx {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

}  // namespace

std::string DeTexto(std::string_view datos) {
  unsigned char d[EVP_MAX_MD_SIZE];
  unsigned n = 0;
  if (EVP_Digest(datos.data(), datos.size(), d, &n, EVP_md5(), nullptr) != 1) return std::string();
  return Hex(d, n);
}

std::string DeFichero(const std::string& ruta) {
  const int fd = open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return DeTexto("");
  struct stat st;
  // A folder can be opened read-only, so it is rejected here in the same way as a path that cannot
  // be opened.
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(fd);
    return DeTexto("");
  }
  std::unique_ptr<EVP_MD_CTX, TLiberarCtx> ctx(EVP_MD_CTX_new());
  bool bien = ctx && EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) == 1;
  char buf[65536];
  while (bien) {
    const ssize_t leidos = read(fd, buf, sizeof buf);
    if (leidos < 0) {
      if (errno == EINTR) continue;
      bien = false;  // a read error counts as an unreadable file
      break;
    }
    if (leidos == 0) break;
    bien = EVP_DigestUpdate(ctx.get(), buf, static_cast<size_t>(leidos)) == 1;
  }
  close(fd);
  unsigned char d[EVP_MAX_MD_SIZE];
  unsigned n = 0;
  if (!bien || EVP_DigestFinal_ex(ctx.get(), d, &n) != 1) return DeTexto("");
  return Hex(d, n);
}

}  // namespace md5
