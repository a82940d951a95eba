/*
 * Shared rules of the game–browser line protocol: address scheme checks, tab-separated messages,
 * bounded line reading and HTML escaping. PaginaEnvio splits url-encoded pairs, decodes each back
 * to Windows-1252 bytes and writes them as hidden inputs of a form that submits itself.
 * TLectorLineas holds a partial line and a queue of finished ones between calls, so Anadir may
 * take chunks cut anywhere and Siguiente is drained after each.
 */
#include "web/ProtocoloNavegador.h"

#include <cstdint>

namespace navegador {

namespace {

// Only the text side is lowercased, so the prefix must be written in lowercase; a text shorter
// than the prefix fails the bounds check before any byte past its end is read.
bool EmpiezaSinMayusculas(const std::string& texto, const char* prefijo) {
  size_t i = 0;
  for (; prefijo[i]; ++i) {
    if (i >= texto.size()) return false;
    char c = texto[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefijo[i]) return false;
  }
  return true;
}

// Windows-1252 bytes 0x80..0x9F as Unicode; the other bytes are their own.
constexpr uint16_t kCp1252[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                  0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

int ValorHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A form value as it travels ("+" a blank, "%XX" a byte) back to its bytes.
std::string DecodificarFormulario(const std::string& texto) {
  std::string r;
  for (size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    if (c == '+') {
      r += ' ';
    } else if (c == '%' && i + 2 < texto.size() && ValorHex(texto[i + 1]) >= 0 && ValorHex(texto[i + 2]) >= 0) {
      // "%E9" becomes the single byte 0xE9 and both digits are skipped; a "%" without two hex
      // digits after it, as in "%zz", falls through and is kept as it is.
      r += static_cast<char>(ValorHex(texto[i + 1]) * 16 + ValorHex(texto[i + 2]));
      i += 2;
    } else {
      r += c;
    }
  }
  return r;
}

// Windows-1252 bytes as HTML text: ASCII escaped as usual, the rest as
// character references, so the page needs no encoding of its own.
std::string HtmlDeCp1252(const std::string& bytes) {
  std::string r;
  for (unsigned char c : bytes) {
    if (c < 0x80) {
      r += EscaparHtml(std::string(1, static_cast<char>(c)));
    } else {
      // Bytes from 0xA0 up are the same code point in Unicode, so only 0x80..0x9F need the table;
      // byte 0xE9 is written as "&#233;".
      const unsigned codigo = c < 0xA0 ? kCp1252[c - 0x80] : c;
      r += "&#" + std::to_string(codigo) + ";";
    }
  }
  return r;
}

}  // namespace

bool DireccionPermitida(const std::string& direccion) {
  return EmpiezaSinMayusculas(direccion, "http://") || EmpiezaSinMayusculas(direccion, "https://");
}

bool DocumentoInterno(const std::string& direccion) {
  return direccion == "about:blank" || direccion == "about:srcdoc";
}

std::string Linea(const std::vector<std::string>& campos) {
  std::string r;
  for (size_t i = 0; i < campos.size(); ++i) {
    if (i) r += '\t';
    // Bytes of 128 and up pass unchanged, so UTF-8 survives; only ASCII control bytes, tab and
    // line breaks among them, become blanks, which keeps a message on one line with its field
    // count.
    for (unsigned char c : campos[i]) r += (c < 32 || c == 127) ? ' ' : static_cast<char>(c);
  }
  return r;
}

std::vector<std::string> Campos(const std::string& linea) {
  std::vector<std::string> r(1);
  for (char c : linea) {
    if (c == '\t') r.emplace_back();
    else r.back() += c;
  }
  return r;
}

void TLectorLineas::Anadir(const char* datos, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const char c = datos[i];
    if (c == '\n') {
      if (!FDescartando) {
        if (!FBuffer.empty() && FBuffer.back() == '\r') FBuffer.pop_back();
        FLineas.push_back(std::move(FBuffer));
      }
      FBuffer.clear();
      FDescartando = false;
    } else if (!FDescartando) {
      // The limit counts bytes already held, a trailing '\r' included: with a limit of 3, "abc\n"
      // is kept and "abcd\n" is dropped. While discarding, everything up to the next newline is
      // ignored and that newline yields no line.
      if (FBuffer.size() >= FLimite) {
        FBuffer.clear();
        FDescartando = true;
      } else {
        FBuffer += c;
      }
    }
  }
}

bool TLectorLineas::Siguiente(std::string& linea) {
  // Lines are taken from the front by index, and the vector is emptied only once all are read, so
  // nothing is erased from its front on each call.
  if (FPrimera >= FLineas.size()) {
    FLineas.clear();
    FPrimera = 0;
    return false;
  }
  linea = std::move(FLineas[FPrimera++]);
  return true;
}

std::string EscaparHtml(const std::string& texto) {
  std::string r;
  for (char c : texto) {
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '"': r += "&quot;"; break;
      case '\'': r += "&#39;"; break;
      default: r += c;
    }
  }
  return r;
}

std::string PaginaEnvio(const std::string& direccion, const std::string& datos) {
  std::string campos;
  size_t inicio = 0;
  // The <= lets an empty datos run once with an empty pair, which is skipped, as are the empty
  // pairs a trailing or doubled "&" gives.
  while (inicio <= datos.size()) {
    size_t fin = datos.find('&', inicio);
    if (fin == std::string::npos) fin = datos.size();
    const std::string par = datos.substr(inicio, fin - inicio);
    if (!par.empty()) {
      const size_t igual = par.find('=');
      const std::string nombre = DecodificarFormulario(par.substr(0, igual));
      const std::string valor = igual == std::string::npos ? "" : DecodificarFormulario(par.substr(igual + 1));
      // Every decoded byte goes out as HTML text, so the browser, encoding the form in
      // windows-1252, sends back the bytes the game gave.
      campos += "<input type=\"hidden\" name=\"" + HtmlDeCp1252(nombre) + "\" value=\"" + HtmlDeCp1252(valor) +
                "\">";
    }
    inicio = fin + 1;
  }
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head>"
         "<body style=\"background:#000\" onload=\"document.forms[0].submit()\">"
         "<form method=\"post\" enctype=\"application/x-www-form-urlencoded\" accept-charset=\"windows-1252\" "
         "action=\"" +
         EscaparHtml(direccion) + "\">" + campos + "</form></body></html>";
}

}  // namespace navegador
