/*
 * Pieces of the lobby's Spanish-language web pages: HTML escaping, a shared page frame with
 * navigation tabs and a stylesheet, country codes and names for flag images, and dates. Pagina
 * wraps body HTML that is already built; it escapes the title, while callers must escape any text
 * they place in the body.
 */
#include "lobby/Paginas.h"

#include <algorithm>
#include <ctime>
#include <map>

#include "platform/Rutas.h"
#include "platform/Texto.h"

namespace lobby {

// Escapes the five characters that matter in HTML text and attribute values, single quotes
// included, so the output fits inside either quote style; all other bytes, multibyte UTF-8 too,
// pass through unchanged.
std::string EscaparHtml(std::string_view s) {
  std::string r;
  // The extra 16 bytes leave room for a few entities before the string has to grow.
  r.reserve(s.size() + 16);
  for (const char c : s) {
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

// Stylesheet served on its own and linked by the page frame as /estilo.css; the activa and bandera
// classes it styles are produced in this file.
const char* const kEstilo = R"CSS(
* { box-sizing: border-box; }
body { margin: 0; background: #05060f; color: #e8e8f0; font: 15px/1.45 "DejaVu Sans", Verdana, sans-serif; }
header { background: linear-gradient(#1b2a6b, #0b1238); border-bottom: 3px solid #d02020; padding: 14px 24px 0; }
header h1 { margin: 0 0 10px; font-size: 24px; letter-spacing: 1px; color: #ffffff; }
header h1 span { color: #ff5040; }
nav a { display: inline-block; padding: 7px 16px; margin-right: 4px; color: #c8d0ff; text-decoration: none;
        border-radius: 6px 6px 0 0; background: #101a4a; }
nav a:hover { background: #22307a; color: #fff; }
nav a.activa { background: #05060f; color: #fff; font-weight: bold; }
main { max-width: 920px; margin: 0 auto; padding: 20px 24px 40px; }
h2 { color: #ffd040; font-size: 19px; border-bottom: 1px solid #2a3570; padding-bottom: 4px; margin-top: 28px; }
p.nota { color: #9aa3c8; font-size: 13px; }
.aviso { background: #3a0d0d; border: 1px solid #d02020; padding: 10px 14px; border-radius: 6px; }
.bien { background: #0d3a18; border: 1px solid #30c050; padding: 10px 14px; border-radius: 6px; }
.error { background: #3a0d0d; border: 1px solid #ff5040; color: #ffd0c8; padding: 10px 14px; border-radius: 6px; }
.cifras { display: flex; gap: 14px; flex-wrap: wrap; }
.cifras div { flex: 1; min-width: 160px; background: #0e1538; border: 1px solid #2a3570; border-radius: 8px;
              padding: 10px 14px; }
.cifras b { display: block; font-size: 26px; color: #ffffff; }
table { width: 100%; border-collapse: collapse; margin: 8px 0; }
th { text-align: left; background: #14206a; color: #fff; padding: 6px 8px; font-size: 13px; }
td { padding: 5px 8px; border-bottom: 1px solid #1c2450; }
tr:nth-child(even) td { background: #0a0f2a; }
td.num, th.num { text-align: right; font-variant-numeric: tabular-nums; }
a { color: #7fb0ff; }
img.bandera { width: 24px; height: 15px; vertical-align: middle; margin-right: 6px; border: 1px solid #333; }
form.registro { background: #0e1538; border: 1px solid #2a3570; border-radius: 8px; padding: 16px 20px; max-width: 440px; }
form.registro label { display: block; margin: 10px 0 4px; color: #c8d0ff; }
form.registro input, form.registro select { width: 100%; padding: 7px 9px; background: #000; color: #fff;
        border: 1px solid #3a4a9a; border-radius: 4px; font-size: 15px; }
form.registro input:focus, form.registro select:focus { background: #000060; outline: none; border-color: #7fb0ff; }
button { margin-top: 16px; padding: 8px 22px; background: #d02020; color: #fff; border: 0; border-radius: 4px;
         font-weight: bold; font-size: 15px; cursor: pointer; }
button:hover { background: #ff4030; }
.paginas { margin: 10px 0; color: #9aa3c8; }
.paginas a { margin: 0 8px; }
footer { text-align: center; color: #56608a; font-size: 12px; padding: 20px; }
)CSS";

std::string Pagina(const std::string& titulo, const std::string& activa, const std::string& cuerpo) {
  // Builds one tab link; the tab whose key equals activa gets the activa class, e.g. "registro"
  // marks the Registro link, and an unknown key marks none.
  auto enlace = [&](const char* href, const char* clave, const char* texto) {
    return std::string("<a href=\"") + href + "\"" + (activa == clave ? " class=\"activa\"" : "") + ">" + texto +
           "</a>";
  };
  // The title is escaped, but cuerpo goes in as is because it is HTML already.
  return "<!DOCTYPE html>\n<html lang=\"es\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
         "<title>" + EscaparHtml(titulo) + " - Frelkin Zorurazer Online</title>"
         "<link rel=\"stylesheet\" href=\"/estilo.css\"></head><body>"
         "<header><h1>Frelkin <span>Zorurazer</span> Online</h1><nav>" +
         enlace("/index.php", "inicio", "Inicio") + enlace("/registro.php", "registro", "Registro") +
         enlace("/jugadores.php", "jugadores", "Jugadores y records") + "</nav></header><main>" + cuerpo +
         "</main><footer>Frelkin Zorurazer Online &middot; servidor de partidas</footer></body></html>\n";
}

std::vector<std::string> PaisesDisponibles(const std::string& carpetaJuego) {
  std::vector<std::string> r;
  const TRutas rutas(carpetaJuego);
  if (rutas.ExisteCarpeta("Paises")) {
    for (const std::string& f : rutas.ListarFicheros("Paises", "*.gif")) {
      // The last four characters are cut as the extension and the rest lower-cased, e.g. "es.gif"
      // gives "es"; only two-letter a–z codes are kept.
      const std::string codigo = texto::MinusculasAscii(f.substr(0, f.size() - 4));
      if (codigo.size() == 2 && std::all_of(codigo.begin(), codigo.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        r.push_back(codigo);
    }
  }
  // Without usable flag files a fixed list is used, so there is always a choice; sorting and
  // removing duplicates also merges codes that differed only in case.
  if (r.empty()) r = {"de", "es", "fr", "gb", "it", "pt", "us", "xx"};
  std::sort(r.begin(), r.end());
  r.erase(std::unique(r.begin(), r.end()), r.end());
  return r;
}

std::string NombrePais(const std::string& codigo) {
  static const std::map<std::string, std::string> nombres = {
      {"ar", "Argentina"}, {"br", "Brasil"},  {"ca", "Canadá"},         {"cl", "Chile"},
      {"co", "Colombia"},  {"de", "Alemania"}, {"es", "España"},        {"fr", "Francia"},
      {"gb", "Reino Unido"}, {"it", "Italia"}, {"mx", "México"},        {"nl", "Países Bajos"},
      {"pe", "Perú"},      {"pt", "Portugal"}, {"us", "Estados Unidos"}, {"uy", "Uruguay"},
      {"ve", "Venezuela"}, {"xx", "Otro"}};
  auto it = nombres.find(codigo);
  // Unknown codes fall back to the upper-cased code, e.g. "jp" shows as "JP".
  return it != nombres.end() ? it->second : texto::MayusculasAscii(codigo);
}

std::string CeldaPais(const std::string& codigo, bool conBandera) {
  std::string r;
  if (conBandera)
    r = "<img class=\"bandera\" src=\"/paises/" + EscaparHtml(codigo) + ".gif\" alt=\"\">";
  return r + EscaparHtml(NombrePais(codigo));
}

std::string Fecha(int64_t segundos) {
  const std::time_t t = static_cast<std::time_t>(segundos);
  std::tm tm{};
  // Converted as UTC with gmtime_r, so the date does not depend on the server's time zone; e.g.
  // 86400 gives 1970-01-02.
  gmtime_r(&t, &tm);
  char b[32];
  std::strftime(b, sizeof b, "%Y-%m-%d", &tm);
  return b;
}

}  // namespace lobby
