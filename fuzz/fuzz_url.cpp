// Query escaping and reading (shared by the game and the lobby): any bytes
// survive escaping and reading back as exactly one value, the escaped text
// holds only unreserved characters and "%XX", and reading any text is safe.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Url.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
  const std::string v(reinterpret_cast<const char*>(datos), largo);

  const std::string escapado = url::EscaparValor(v);
  for (size_t i = 0; i < escapado.size(); ++i) {
    const char c = escapado[i];
    const bool libre = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~';
    if (!libre && !(c == '%' && i + 2 < escapado.size())) std::abort();
  }
  if (url::Decodificar(escapado) != url::ValorEnviado(v)) std::abort();

  const url::TPares leidos = url::LeerConsulta(url::ConstruirConsulta({{"Com", v}, {"Por", "6500"}}).substr(1));
  if (leidos.size() != 2 || leidos[0].first != "Com" || leidos[0].second != url::ValorEnviado(v) ||
      leidos[1].second != "6500")
    std::abort();

  // Hostile text as a query or a form body.
  url::LeerConsulta(v, false);
  url::LeerConsulta(v, true);
  url::Decodificar(v, true);
  return 0;
}
