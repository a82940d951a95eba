/*
 * Converts text between Windows-1252, UTF-8 and other code pages through iconv, and gives
 * Windows-1252 case mapping, trimming, number parsing and formatting, replacing and splitting.
 * Windows-1252 is handled directly: bytes outside 0x80..0x9F are their own code points and that
 * range goes through a 32-entry table, in both directions. Other character sets are converted by
 * iconv, with one converter per set and thread kept for reuse; unknown sets or failed conversions
 * fall back to Windows-1252. The number parsers check every character and reject overflow instead
 * of saturating.
 */
#include "platform/Texto.h"

#include <iconv.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <system_error>

namespace texto {

namespace {

// Code points of bytes 0x80..0x9F in Windows-1252. The five bytes the code
// page leaves undefined keep the C1 code point of the same value.
constexpr uint16_t kAlto1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

uint32_t PuntoDeByte(unsigned char c) {
  // Every other byte is its own code point, as in Latin-1, e.g. 0xE9 gives U+00E9.
  if (c >= 0x80 && c <= 0x9F) return kAlto1252[c - 0x80];
  return c;
}

// Byte of a code point, or -1 when Windows-1252 has none.
int ByteDePunto(uint32_t p) {
  if (p < 0x80 || (p >= 0xA0 && p <= 0xFF)) return static_cast<int>(p);
  // A linear search over the table: a code point found at index i gives byte 0x80 + i.
  for (int i = 0; i < 32; ++i)
    if (kAlto1252[i] == p) return 0x80 + i;
  return -1;
}

void AnadirUtf8(std::string& r, uint32_t p) {
  if (p < 0x80) {
    r += static_cast<char>(p);
  } else if (p < 0x800) {
    r += static_cast<char>(0xC0 | (p >> 6));
    r += static_cast<char>(0x80 | (p & 0x3F));
  } else if (p < 0x10000) {
    r += static_cast<char>(0xE0 | (p >> 12));
    r += static_cast<char>(0x80 | ((p >> 6) & 0x3F));
    r += static_cast<char>(0x80 | (p & 0x3F));
  } else {
    r += static_cast<char>(0xF0 | (p >> 18));
    r += static_cast<char>(0x80 | ((p >> 12) & 0x3F));
    r += static_cast<char>(0x80 | ((p >> 6) & 0x3F));
    r += static_cast<char>(0x80 | (p & 0x3F));
  }
}

// Decodes one well-formed UTF-8 sequence at s[i]; returns its length, or 0
// when the bytes there are not a valid sequence (overlong forms, surrogates
// and values above U+10FFFF included).
size_t DecodificarUtf8(std::string_view s, size_t i, uint32_t& p) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  size_t n;
  uint32_t minimo;
  if (c < 0x80) {
    p = c;
    return 1;
  } else if (c >= 0xC2 && c <= 0xDF) {
    n = 2; p = c & 0x1F; minimo = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3; p = c & 0x0F; minimo = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4; p = c & 0x07; minimo = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut short by the end of the string is invalid rather than read past the end.
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    // Six bits per continuation byte, e.g. C3 A9: p = 3, then (3 << 6) | 0x29 = 0xE9, length 2.
    p = (p << 6) | (b(i + k) & 0x3F);
  }
  // minimo rejects the longer encodings of smaller values, e.g. E0 80 80 decodes to 0 below 0x800.
  if (p < minimo || p > 0x10FFFF || (p >= 0xD800 && p <= 0xDFFF)) return 0;
  return n;
}

const char* NombreIconv(uint8_t charset) {
  switch (charset) {
    case 77: return "MACINTOSH";
    case 128: return "CP932";
    case 129: return "CP949";
    case 130: return "JOHAB";
    case 134: return "CP936";
    case 136: return "CP950";
    case 161: return "CP1253";
    case 162: return "CP1254";
    case 177: return "CP1255";
    case 178: return "CP1256";
    case 186: return "CP1257";
    case 204: return "CP1251";
    case 222: return "CP874";
    case 238: return "CP1250";
    case 255: return "CP437";
    // nullptr sends the caller to the built-in Windows-1252 conversion.
    default: return nullptr;  // 0, 1, 2 and unknown codes: Windows-1252
  }
}

// One converter per character set and thread (iconv_t is not thread-safe).
struct TConversores {
  std::map<uint8_t, iconv_t> abiertos;
  ~TConversores() {
    for (auto& [c, cd] : abiertos)
      if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
  iconv_t Obtener(uint8_t charset, const char* nombre) {
    auto it = abiertos.find(charset);
    // A failed iconv_open is stored too, so a name the system lacks is not retried on every call.
    if (it == abiertos.end()) it = abiertos.emplace(charset, iconv_open("UTF-8", nombre)).first;
    return it->second;
  }
};

bool ConvertirIconv(std::string_view s, uint8_t charset, const char* nombre, std::string& salida) {
  thread_local TConversores conversores;
  iconv_t cd = conversores.Obtener(charset, nombre);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  // The converter is reused between calls, so shift state from the previous text must not carry
  // over.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // reset the shift state
  // Copied because iconv takes a non-const input pointer and advances it.
  std::string entrada(s);
  char* pe = entrada.data();
  size_t quedan = entrada.size();
  // Up to four UTF-8 bytes per input byte plus slack usually fits in one pass.
  salida.assign(entrada.size() * 4 + 16, '\0');
  char* ps = salida.data();
  size_t libres = salida.size();
  while (quedan > 0) {
    if (iconv(cd, &pe, &quedan, &ps, &libres) == static_cast<size_t>(-1)) {
      // Any error other than a full output (an invalid or incomplete sequence) fails, and
      // CharsetAUtf8 then falls back to Windows-1252.
      if (errno != E2BIG) return false;
      // The offset is kept because resize may move the buffer.
      const size_t usados = static_cast<size_t>(ps - salida.data());
      salida.resize(salida.size() * 2);
      ps = salida.data() + usados;
      libres = salida.size() - usados;
    }
  }
  // The flush call writes any closing shift sequence the character set needs.
  if (iconv(cd, nullptr, nullptr, &ps, &libres) == static_cast<size_t>(-1)) return false;
  salida.resize(static_cast<size_t>(ps - salida.data()));
  return true;
}

// Every control byte counts as blank, not only space, tab and line ends.
bool EsBlanco(unsigned char c) { return c <= 32; }

int ValorHex(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string Cp1252AUtf8(std::string_view s) {
  std::string r;
  r.reserve(s.size() + s.size() / 4);
  for (unsigned char c : s) AnadirUtf8(r, PuntoDeByte(c));
  return r;
}

std::string Utf8ACp1252(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    uint32_t p = 0;
    const size_t n = DecodificarUtf8(s, i, p);
    // Bytes that are not UTF-8 pass through, so text already in Windows-1252 survives; e.g. a lone
    // 0xE9 lacks its two continuation bytes and is kept as 0xE9.
    if (n == 0) {  // not UTF-8: the byte is taken as it is
      r += s[i];
      ++i;
      continue;
    }
    const int b = ByteDePunto(p);
    // C1 code points other than the five undefined bytes have no byte.
    const bool c1Valido = p < 0x80 || p > 0x9F || kAlto1252[p - 0x80] == p;
    r += (b >= 0 && c1Valido) ? static_cast<char>(b) : '?';
    i += n;
  }
  return r;
}

std::string CharsetAUtf8(std::string_view s, uint8_t charset) {
  const char* nombre = NombreIconv(charset);
  if (nombre != nullptr) {
    std::string r;
    if (ConvertirIconv(s, charset, nombre, r)) return r;
  }
  // Reached for unlisted sets and whenever iconv fails.
  return Cp1252AUtf8(s);
}

unsigned char MayusculaCp1252(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  // 0xF7 is skipped because it has no letter counterpart at 0xD7; 0xFF is handled below because
  // its capital lies in the 0x80..0x9F range.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
  switch (c) {
    case 0x9A: return 0x8A;  // s caron
    case 0x9C: return 0x8C;  // oe
    case 0x9E: return 0x8E;  // z caron
    case 0xFF: return 0x9F;  // y diaeresis
    default: return c;
  }
}

static unsigned char MinusculaCp1252(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  // Mirrors MayusculaCp1252: 0xD7 is skipped, and 0xDF is left alone as the range ends at 0xDE.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
  switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
  }
}

std::string MayusculasAscii(std::string_view s) {
  std::string r(s);
  // Only ASCII letters change; bytes from 0x80 up are kept.
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return r;
}

std::string MinusculasAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return r;
}

std::string Mayusculas(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(MayusculaCp1252(static_cast<unsigned char>(c)));
  return r;
}

std::string Minusculas(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(MinusculaCp1252(static_cast<unsigned char>(c)));
  return r;
}

bool IgualesSinCaso(std::string_view a, std::string_view b) {
  // Texts of different lengths never match; otherwise each byte pair is compared after
  // upper-casing.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (MayusculaCp1252(static_cast<unsigned char>(a[i])) != MayusculaCp1252(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string RecortarIzquierda(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && EsBlanco(static_cast<unsigned char>(s[i]))) ++i;
  return std::string(s.substr(i));
}

std::string RecortarDerecha(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && EsBlanco(static_cast<unsigned char>(s[n - 1]))) --n;
  return std::string(s.substr(0, n));
}

std::string Recortar(std::string_view s) {
  // Both ends are trimmed in one pass; text made only of blanks gives an empty string.
  size_t i = 0, n = s.size();
  while (i < n && EsBlanco(static_cast<unsigned char>(s[i]))) ++i;
  while (n > i && EsBlanco(static_cast<unsigned char>(s[n - 1]))) --n;
  return std::string(s.substr(i, n - i));
}

bool StrToInt64(std::string_view s, int64_t& out) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negativo = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negativo = s[i] == '-';
    ++i;
  }
  unsigned base = 10;
  // The sign comes before the hex prefix, e.g. "-$FF" gives -255 and "0x1A" gives 26.
  if (i < s.size() && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // A sign or prefix with no digits after it is rejected.
  if (i >= s.size()) return false;
  // Magnitude limit: 2^63 for a negative value, 2^63 - 1 otherwise.
  const uint64_t limite = negativo ? (uint64_t{1} << 63) : static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  uint64_t v = 0;
  for (; i < s.size(); ++i) {
    const int d = ValorHex(static_cast<unsigned char>(s[i]));
    // Letters are read as hex values and then checked against the base, so "1a" fails in base 10.
    if (d < 0 || static_cast<unsigned>(d) >= base) return false;
    // Tested before multiplying, so v never wraps; e.g. "9223372036854775808" fails, while the
    // same digits after a minus reach 2^63.
    if (v > (limite - static_cast<unsigned>(d)) / base) return false;
    v = v * base + static_cast<unsigned>(d);
  }
  // Negated in unsigned arithmetic, so a magnitude of 2^63 becomes the smallest int64 without
  // signed overflow.
  out = negativo ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
  return true;
}

int64_t StrToInt64Def(std::string_view s, int64_t def) {
  int64_t v;
  return StrToInt64(s, v) ? v : def;
}

int StrToIntDef(std::string_view s, int def) {
  int64_t v;
  if (!StrToInt64(s, v)) return def;
  // Values that parse but do not fit in an int give the default rather than a truncated result.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return def;
  return static_cast<int>(v);
}

bool StrToFloat(std::string_view s, double& out) {
  size_t i = 0, n = s.size();
  while (i < n && EsBlanco(static_cast<unsigned char>(s[i]))) ++i;
  while (n > i && EsBlanco(static_cast<unsigned char>(s[n - 1]))) --n;
  bool negativo = false;
  // The sign is taken off here so from_chars sees only unsigned text; "-0" gives -0.0.
  if (i < n && (s[i] == '+' || s[i] == '-')) {
    negativo = s[i] == '-';
    ++i;
  }
  // Checked by hand: digits [sep digits] [e [sign] digits], at least one
  // mantissa digit; from_chars then does the exact rounding.
  std::string normal;
  size_t digitos = 0;
  while (i < n && s[i] >= '0' && s[i] <= '9') { normal += s[i++]; ++digitos; }
  // A comma is accepted as the decimal separator and rewritten as a dot, e.g. "3,5" gives 3.5;
  // ".5" and "5." are valid, a lone "." is not.
  if (i < n && (s[i] == '.' || s[i] == ',')) {
    normal += '.';
    ++i;
    while (i < n && s[i] >= '0' && s[i] <= '9') { normal += s[i++]; ++digitos; }
  }
  if (digitos == 0) return false;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    normal += 'e';
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) normal += s[i++];
    size_t exp = 0;
    while (i < n && s[i] >= '0' && s[i] <= '9') { normal += s[i++]; ++exp; }
    // An exponent marker must be followed by digits, so "1e" and "1e+" are rejected.
    if (exp == 0) return false;
  }
  // Anything left, such as "inf", "nan" or letters, makes the whole text invalid.
  if (i != n) return false;
  double v = 0;
  const auto r = std::from_chars(normal.data(), normal.data() + normal.size(), v);
  // Values out of range make from_chars report an error, so huge exponents fail instead of
  // becoming infinity.
  if (r.ec != std::errc() || r.ptr != normal.data() + normal.size() || !std::isfinite(v)) return false;
  out = negativo ? -v : v;
  return true;
}

double StrToFloatDef(std::string_view s, double def) {
  double v;
  return StrToFloat(s, v) ? v : def;
}

std::string FloatAStr(double v) {
  // Non-finite values and both zeros give "0", so -0.0 never prints a sign.
  if (!std::isfinite(v) || v == 0) return "0";
  char buf[400];
  // Fixed notation with the shortest digits that read back exactly, e.g. 0.1 gives "0.1" and 1e20
  // gives twenty-one digits; 400 bytes hold the largest double written out in full.
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  if (r.ec != std::errc()) return "0";
  return std::string(buf, r.ptr);
}

std::string Rellenar(int64_t n, int digitos) {
  const bool negativo = n < 0;
  // The magnitude is taken in unsigned arithmetic, so the smallest int64 is handled too.
  const uint64_t m = negativo ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  std::string cifras = std::to_string(m);
  // Padding counts digits only, the sign is added after, e.g. (-5, 3) gives "-005"; a digit count
  // at or below the length adds nothing.
  if (static_cast<int>(cifras.size()) < digitos)
    cifras.insert(0, static_cast<size_t>(digitos) - cifras.size(), '0');
  return negativo ? "-" + cifras : cifras;
}

std::string Reemplazar(std::string_view s, std::string_view buscar, std::string_view por) {
  // An empty search text would match everywhere, so the text comes back unchanged.
  if (buscar.empty()) return std::string(s);
  std::string r;
  size_t i = 0;
  while (true) {
    const size_t p = s.find(buscar, i);
    if (p == std::string_view::npos) break;
    r.append(s.substr(i, p - i));
    r.append(por);
    // Matches are taken left to right without overlap and the inserted text is not searched again,
    // e.g. "aaa" with "aa" → "b" gives "ba".
    i = p + buscar.size();
  }
  r.append(s.substr(i));
  return r;
}

std::vector<std::string> Partir(std::string_view s, char separador) {
  std::vector<std::string> r;
  // An empty string gives no pieces; any other gives one more piece than it has separators, empty
  // ones included, e.g. "a,,b" gives "a", "", "b" and "a," gives "a", "".
  if (s.empty()) return r;
  size_t i = 0;
  while (true) {
    const size_t p = s.find(separador, i);
    if (p == std::string_view::npos) {
      r.emplace_back(s.substr(i));
      break;
    }
    r.emplace_back(s.substr(i, p - i));
    i = p + 1;
  }
  return r;
}

}  // namespace texto
