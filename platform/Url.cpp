/*
 * Builds and reads the query strings of web requests. Sending goes ConstruirConsulta →
 * EscaparValor → ValorEnviado ('#' becomes '*') → CodificarPorCiento, so every value byte outside
 * the unreserved set is written as %XX. Reading splits on '&' and on the first '=' before
 * Decodificar runs, so an encoded '&' or '=' stays inside its key or value.
 */
#include "platform/Url.h"

namespace url {

namespace {

bool NoReservado(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

int ValorHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string ValorEnviado(std::string_view valor) {
  std::string r(valor);
  for (char& c : r)
    if (c == '#') c = '*';
  return r;
}

std::string CodificarPorCiento(std::string_view bytes) {
  static const char cifras[] = "0123456789ABCDEF";
  std::string r;
  r.reserve(bytes.size() * 3);
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (NoReservado(c)) {
      r += ch;
    } else {
      r += '%';
      // High nibble, then low nibble: a blank (0x20) becomes "%20", and the byte 0xE9 becomes
      // "%E9".
      r += cifras[c >> 4];
      r += cifras[c & 15];
    }
  }
  return r;
}

std::string EscaparValor(std::string_view valor) { return CodificarPorCiento(ValorEnviado(valor)); }

std::string ConstruirConsulta(const TPares& pares) {
  std::string r;
  for (const auto& [clave, valor] : pares) {
    // '?' goes before the first pair only, because r is never empty after it.
    r += r.empty() ? '?' : '&';
    r += clave;
    r += '=';
    r += EscaparValor(valor);
  }
  return r;
}

std::string Decodificar(std::string_view texto, bool masEsEspacio) {
  std::string r;
  r.reserve(texto.size());
  for (size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    // Needs two characters after the '%': a "%4" at the end, or a "%zz", is copied as it stands.
    if (c == '%' && i + 2 < texto.size()) {
      const int alto = ValorHex(texto[i + 1]);
      const int bajo = ValorHex(texto[i + 2]);
      if (alto >= 0 && bajo >= 0) {
        // For example, "%2a" gives 2*16 + 10 = 42, which is '*'; i then skips both hex digits.
        r += static_cast<char>(alto * 16 + bajo);
        i += 2;
        continue;
      }
    }
    r += (c == '+' && masEsEspacio) ? ' ' : c;
  }
  return r;
}

TPares LeerConsulta(std::string_view consulta, bool masEsEspacio) {
  TPares r;
  size_t inicio = 0;
  // The <= also reads the part after the last '&', so "a=1&b" yields two pairs. An empty query
  // gives one empty part, which is skipped, so it yields no pairs.
  while (inicio <= consulta.size()) {
    size_t fin = consulta.find('&', inicio);
    if (fin == std::string_view::npos) fin = consulta.size();
    const std::string_view parte = consulta.substr(inicio, fin - inicio);
    if (!parte.empty()) {
      // Only the first '=' splits: "k=a=b" gives the key "k" and the value "a=b".
      const size_t igual = parte.find('=');
      if (igual == std::string_view::npos)
        r.emplace_back(Decodificar(parte, masEsEspacio), std::string());
      else
        r.emplace_back(Decodificar(parte.substr(0, igual), masEsEspacio),
                       Decodificar(parte.substr(igual + 1), masEsEspacio));
    }
    inicio = fin + 1;
  }
  return r;
}

}  // namespace url
