/*
 * Converts between the game's Windows-1252 query fields and the lobby's UTF-8 values. Text written
 * into replies has marker bytes rewritten. Query fields are read with a byte cap. Whole numbers
 * are parsed strictly, account names are checked byte by byte, and the record check value is
 * computed from the raw fields as the game sent them.
 */
#include "lobby/Protocolo.h"

#include "platform/Md5.h"
#include "platform/Texto.h"
#include "platform/Url.h"

namespace lobby {

// QuitarMarcas turns any 0xBF in player text into '?', so the only 0xBF bytes in a reply are these
// pairs.
std::string MensajeJuego(std::string_view texto) {
  return "\xBF\xBF" + std::string(texto) + "\xBF\xBF";
}

namespace {

// Rewrites bytes in place and never changes the length. The control-byte test runs first. Of the
// remaining bytes, # $ @ & become blanks, * [ ] become + ( ), and 0xBF becomes '?'.
void QuitarMarcas(std::string& t) {
  for (char& c : t) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 32 || b == 127) c = ' ';
    else if (c == '#' || c == '$' || c == '@' || c == '&') c = ' ';
    else if (c == '*') c = '+';
    else if (c == '[') c = '(';
    else if (c == ']') c = ')';
    else if (b == 0xBF) c = '?';
  }
}

}  // namespace

std::string TextoSeguro(std::string_view utf8) {
  // The text is converted to Windows-1252 before the check, so the bytes that are rewritten are
  // the same bytes that go into the reply.
  std::string t = texto::Minusculas(texto::Utf8ACp1252(utf8));
  QuitarMarcas(t);
  return t;
}

std::string TextoSeguroConCaso(std::string_view utf8) {
  std::string t = texto::Utf8ACp1252(utf8);
  QuitarMarcas(t);
  // Only "FFIINN" needs the lower-case fallback. Every other marker needs a character that
  // QuitarMarcas has already replaced.
  if (t.find("FFIINN") != std::string::npos) t = texto::Minusculas(t);
  return t;
}

TCampos::TCampos(std::string_view consulta) {
  // emplace does not overwrite a key that is already present, so a repeated key keeps its first
  // value.
  for (auto& [clave, valor] : url::LeerConsulta(consulta)) FValores.emplace(clave, std::move(valor));
}

// An absent key reads as "" without marking the query. Once FExcedido is set, it stays set for the
// rest of the query.
std::string TCampos::Leer(const std::string& clave, size_t maximo) {
  auto it = FValores.find(clave);
  if (it == FValores.end()) return std::string();
  if (it->second.size() > maximo) {
    FExcedido = true;
    return std::string();
  }
  return it->second;
}

// At most 18 digits are accepted, so v*10 can never overflow int64. Example: "-42" with range
// [-100, 100] gives i=1, v=42, then -42. "", "-", "+5" and " 5" are all rejected, and valor is
// left untouched.
bool LeerEntero(const std::string& t, int64_t minimo, int64_t maximo, int64_t& valor) {
  size_t i = 0;
  const bool negativo = !t.empty() && t[0] == '-';
  if (negativo) i = 1;
  if (i >= t.size() || t.size() - i > 18) return false;
  int64_t v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    v = v * 10 + (t[i] - '0');
  }
  if (negativo) v = -v;
  if (v < minimo || v > maximo) return false;
  valor = v;
  return true;
}

bool NombreCuentaValido(const std::string& n) {
  if (n.empty() || n.size() > 15) return false;
  for (const char ch : n) {
    const auto c = static_cast<unsigned char>(ch);
    // Upper-case letters fail this test, so callers lower-case the name before checking it.
    const bool valido = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                        c == '.' || (c >= 0xDF && c != 0xF7) || c == 0x9A || c == 0x9C || c == 0x9E ||
                        c == 0xFF;
    if (!valido) return false;
  }
  return true;
}

std::string ClaveCuenta(const std::string& nombreCp1252) {
  // The name is lowered before conversion, so every spelling of the same name maps to one key.
  return texto::Cp1252AUtf8(texto::Minusculas(nombreCp1252));
}

std::string CrcRecord(const std::string& rec, const std::string& fas, const std::string& jug,
                      const std::string& ref) {
  // The four fields are joined with no separator, in exactly this order.
  return md5::DeTexto(rec + fas + jug + ref);
}

}  // namespace lobby
