// The lobby's HTML pages: one plain layout, our own style sheet, no outside
// resources, every text escaped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lobby {

// Escapes & < > " ' for text and attribute values.
std::string EscaparHtml(std::string_view utf8);

// A whole page (UTF-8): title, the site's menu with `activa` marked
// ("inicio", "registro", "jugadores"), then `cuerpo` (already HTML).
std::string Pagina(const std::string& titulo, const std::string& activa, const std::string& cuerpo);

// The style sheet served as /estilo.css.
extern const char* const kEstilo;

// Countries offered at registration: the flag pictures of the game's
// "Paises" folder (two-letter lower-case codes), else a built-in list.
std::vector<std::string> PaisesDisponibles(const std::string& carpetaJuego);
// The Spanish name of a country code, or the code in upper case.
std::string NombrePais(const std::string& codigo);
// "<img> Name" for a country, the flag served from /paises/<code>.gif.
std::string CeldaPais(const std::string& codigo, bool conBandera);

// Seconds since 1970 as "2026-11-01".
std::string Fecha(int64_t segundos);

}  // namespace lobby
