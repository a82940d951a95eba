/*
 * Reads and writes the image-list container as a flat run of little-endian fields: the signature,
 * a 2-byte version, a 4-byte entry count, then for each entry a 2-byte name length and the name,
 * four 4-byte sizes, a 1-byte transparent flag, a 4-byte colour, and a 4-byte PNG length followed
 * by the PNG bytes. Leer walks the data with a TLector cursor, checks each field as it goes and
 * reports the first problem through Fallo. Escribir emits the same layout with Poner, so its
 * output reads back with Leer.
 */
#include "platform/Dxg.h"

#include <cstring>

namespace dxg {

namespace {

// Leer compares this against the file's first bytes, and Escribir writes it unchanged at the
// start.
constexpr char kFirma[6] = {'F', 'Z', 'D', 'X', 'G', 0x1A};
constexpr uint16_t kVersion = 1;
// Smallest entry: name length, one name byte, four sizes, flag, colour, PNG length.
constexpr size_t kEntradaMinima = 2 + 1 + 16 + 1 + 4 + 4;

// Appends the low `bytes` bytes of v, least significant first: v = 0x0102 with bytes = 2 gives
// 0x02 then 0x01.
void Poner(std::string& s, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A read cursor over a string held by reference, so the string must outlive the reader.
class TLector {
public:
  explicit TLector(const std::string& d) : FDatos(d) {}
  size_t Quedan() const { return FDatos.size() - FPos; }
  // On short input it returns false and leaves the position where it was.
  bool Entero(int bytes, uint64_t& v) {
    if (Quedan() < static_cast<size_t>(bytes)) return false;
    v = 0;
    // The unsigned char cast stops bytes of 0x80 and above from sign-extending into the higher
    // bits.
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(static_cast<unsigned char>(FDatos[FPos + i])) << (8 * i);
    FPos += static_cast<size_t>(bytes);
    return true;
  }
  bool Bytes(size_t n, std::string& out) {
    if (Quedan() < n) return false;
    out.assign(FDatos, FPos, n);
    FPos += n;
    return true;
  }

private:
  const std::string& FDatos;
  size_t FPos = 0;
};

// Always returns false, so a caller can end with `return Fallo(...)`; the reason is stored only
// when error is non-null.
bool Fallo(std::string* error, const std::string& motivo) {
  if (error) *error = motivo;
  return false;
}

}  // namespace

bool Leer(const std::string& datos, std::vector<TEntradaDxg>& entradas, std::string* error) {
  // Cleared first, so any failure leaves the output empty.
  entradas.clear();
  if (datos.size() < sizeof kFirma || std::memcmp(datos.data(), kFirma, sizeof kFirma) != 0)
    return Fallo(error, "not an image list (bad signature)");
  TLector l(datos);
  std::string firma;
  // This cannot fail, because the length was checked above; it only moves past the signature.
  l.Bytes(sizeof kFirma, firma);
  uint64_t version, cuenta;
  if (!l.Entero(2, version)) return Fallo(error, "truncated header");
  if (version != kVersion) return Fallo(error, "unknown version " + std::to_string(version));
  if (!l.Entero(4, cuenta)) return Fallo(error, "truncated header");
  // Every entry takes at least kEntradaMinima (28) bytes, so 100 bytes left allows at most 3
  // entries. This check also keeps reserve from allocating for an impossible count.
  if (cuenta > l.Quedan() / kEntradaMinima) return Fallo(error, "entry count larger than the file");

  // Built in a local vector, so `entradas` receives the entries only when the whole file is valid.
  std::vector<TEntradaDxg> r;
  r.reserve(static_cast<size_t>(cuenta));
  for (uint64_t i = 0; i < cuenta; ++i) {
    const std::string donde = "entry " + std::to_string(i) + ": ";
    TEntradaDxg e;
    uint64_t largo, v[4], transparente, color, png;
    if (!l.Entero(2, largo) || !l.Bytes(static_cast<size_t>(largo), e.Nombre)) return Fallo(error, donde + "truncated name");
    if (largo == 0) return Fallo(error, donde + "empty name");
    for (uint64_t& x : v)
      if (!l.Entero(4, x)) return Fallo(error, donde + "truncated sizes");
    int32_t* campos[4] = {&e.AnchoPatron, &e.AltoPatron, &e.SaltoAncho, &e.SaltoAlto};
    for (int k = 0; k < 4; ++k) {
      *campos[k] = static_cast<int32_t>(static_cast<uint32_t>(v[k]));
      if (*campos[k] < 0) return Fallo(error, donde + "negative size");
    }
    if (!l.Entero(1, transparente) || !l.Entero(4, color)) return Fallo(error, donde + "truncated colour key");
    if (transparente > 1) return Fallo(error, donde + "bad transparent flag");
    e.Transparente = transparente == 1;
    e.ColorTransparente = static_cast<uint32_t>(color);
    if (!l.Entero(4, png) || !l.Bytes(static_cast<size_t>(png), e.Png)) return Fallo(error, donde + "truncated picture");
    r.push_back(std::move(e));
  }
  if (l.Quedan() != 0) return Fallo(error, "trailing bytes after the last entry");
  entradas = std::move(r);
  return true;
}

std::string Escribir(const std::vector<TEntradaDxg>& entradas) {
  std::string s(kFirma, sizeof kFirma);
  Poner(s, kVersion, 2);
  Poner(s, entradas.size(), 4);
  for (const TEntradaDxg& e : entradas) {
    // Names longer than the 2-byte length field allows are cut to 65535 bytes.
    const size_t largo = e.Nombre.size() > 0xFFFF ? 0xFFFF : e.Nombre.size();
    Poner(s, largo, 2);
    s.append(e.Nombre, 0, largo);
    // Negative sizes are not valid in the file: they are written as 0.
    for (int32_t v : {e.AnchoPatron, e.AltoPatron, e.SaltoAncho, e.SaltoAlto}) Poner(s, v < 0 ? 0u : static_cast<uint32_t>(v), 4);
    Poner(s, e.Transparente ? 1 : 0, 1);
    Poner(s, e.ColorTransparente, 4);
    Poner(s, e.Png.size(), 4);
    s += e.Png;
  }
  return s;
}

}  // namespace dxg
