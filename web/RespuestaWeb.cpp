/*
 * Pulls marker-delimited parts out of a server reply; each function reads the text alone and keeps
 * no state. Most markers go through Entre, which takes the text between the first opening marker
 * and the next closing one, so a marker used at both ends, such as "@@", pairs its first two
 * occurrences. LeerPartidas turns a list text into records, range-checking each numeric field
 * through LeerNumero before casting it.
 */
#include "web/RespuestaWeb.h"

#include <limits>

#include "platform/Navegador.h"
#include "platform/Texto.h"

namespace web {

namespace {

const std::string kMarcaMensaje("\xBF\xBF");

// The text between the first `abre` and the next `cierra` after it.
bool Entre(const std::string& t, const std::string& abre, const std::string& cierra, std::string& dentro) {
  const size_t a = t.find(abre);
  if (a == std::string::npos) return false;
  const size_t desde = a + abre.size();
  // The closing marker is searched only after the opening one ends: "x@@1#2@@y" with "@@" at both
  // ends gives "1#2", while a single "@@" gives false and leaves dentro untouched.
  const size_t c = t.find(cierra, desde);
  if (c == std::string::npos) return false;
  dentro = t.substr(desde, c - desde);
  return true;
}

bool LeerNumero(const std::string& texto, int64_t minimo, int64_t maximo, int64_t& valor) {
  int64_t v = 0;
  // On a parse failure or a value outside [minimo, maximo], valor is left as it was.
  if (!texto::StrToInt64(texto, v) || v < minimo || v > maximo) return false;
  valor = v;
  return true;
}

}  // namespace

std::string CortarFin(const std::string& respuesta) {
  const size_t p = respuesta.find(kFinRespuesta);
  return p == std::string::npos ? respuesta : respuesta.substr(0, p);
}

bool Cabecera(const std::string& respuesta, std::string& cabecera) {
  std::string dentro;
  if (!Entre(respuesta, "@@", "@@", dentro)) return false;
  cabecera = texto::Recortar(dentro);
  return true;
}

TCabeceraWeb LeerCampos(const std::string& cabecera) {
  TCabeceraWeb c;
  std::vector<std::string> campos = texto::Partir(cabecera, '#');
  for (auto& f : campos) f = texto::Recortar(f);
  int64_t primero = 0;
  if (campos.empty() || !texto::StrToInt64(campos[0], primero)) return c;
  c.Valida = true;
  // Fields past the end read as "", so a short header such as "7#a#b#24" gives HorasAviso 24 and
  // empty texts.
  auto campo = [&campos](size_t i) { return i < campos.size() ? campos[i] : std::string(); };
  int64_t n = 0;
  if (texto::StrToInt64(campo(3), n)) c.HorasAviso = n;
  c.Aviso = campo(4);
  c.IdMensaje = campo(5);
  c.Mensaje = campo(6);
  return c;
}

bool MensajeMarcado(const std::string& respuesta, std::string& mensaje) {
  std::string dentro;
  if (!Entre(respuesta, kMarcaMensaje, kMarcaMensaje, dentro)) return false;
  mensaje = texto::Reemplazar(texto::Recortar(dentro), "/", "\r");
  return true;
}

std::string TextoEntreCorchetes(const std::string& texto) {
  std::string dentro;
  if (!Entre(texto, "[", "]", dentro)) return std::string();
  return texto::Recortar(dentro);
}

std::string DireccionOfrecida(const std::string& texto) {
  std::string d = TextoEntreCorchetes(texto);
  return DireccionWebValida(d) ? d : std::string();
}

int ErrorComun(const std::string& respuesta) {
  // Checks 1 to 4 in that order and returns the first found, so a reply holding both "*ERR3*" and
  // "*ERR1*" gives 1; "*ERR5*" and above are not seen here.
  for (int n = 1; n <= 4; ++n)
    if (respuesta.find("*ERR" + std::to_string(n) + "*") != std::string::npos) return n;
  return 0;
}

bool JugadorNombrado(const std::string& respuesta, std::string& nombre) {
  const size_t p = respuesta.find("*JUG*");
  if (p == std::string::npos) return false;
  // Skips the five bytes of "*JUG*" and keeps at most 25; substr stops at the end of the reply,
  // and a "*J*" beyond those 25 bytes does not cut the name.
  std::string n = respuesta.substr(p + 5, 25);
  const size_t fin = n.find("*J*");
  if (fin != std::string::npos) n.resize(fin);
  nombre = n;
  return true;
}

bool DireccionPublica(const std::string& respuesta, std::string& direccion) {
  const size_t p = respuesta.find("&&");
  if (p == std::string::npos) return false;
  std::string d = texto::Recortar(respuesta.substr(p + 2));
  const size_t almohadilla = d.find('#');
  if (almohadilla != std::string::npos) d.resize(almohadilla);
  direccion = texto::Recortar(d);
  return true;
}

std::string TextoLista(const std::string& respuesta) {
  std::string dentro;
  if (!Entre(respuesta, "$$", "$$", dentro)) return std::string();
  return texto::Recortar(dentro);
}

std::string QuitarEtiquetas(std::string t) {
  for (;;) {
    const size_t abre = t.find('<');
    if (abre == std::string::npos) break;
    const size_t cierra = t.find('>', abre + 1);
    // An unmatched '<' ends the loop and stays in the text: "a<b>c<d" gives "ac<d".
    if (cierra == std::string::npos) break;
    t.erase(abre, cierra - abre + 1);
  }
  return t;
}

bool LeerPartidas(const std::string& lista, std::vector<TPartida>& partidas) {
  constexpr int64_t kMaxInt32 = std::numeric_limits<int32_t>::max();
  constexpr int64_t kMinInt32 = std::numeric_limits<int32_t>::min();
  size_t pos = 0;
  while (pos < lista.size()) {
    std::string campos[12];
    for (std::string& c : campos) {
      const size_t fin = lista.find('#', pos);
      // A record with fewer than twelve '#'-ended fields fails the reading; records pushed before
      // it stay.
      if (fin == std::string::npos) return false;
      c = texto::Recortar(std::string_view(lista).substr(pos, fin - pos));
      pos = fin + 1;
    }
    TPartida p;
    int64_t jugadores = 0, nivel = 0, version = 0, puerto = 0;
    // Player count and port must fit int32, level and version int16, so the casts below keep the
    // value read.
    if (!LeerNumero(campos[4], kMinInt32, kMaxInt32, jugadores) || !LeerNumero(campos[5], -32768, 32767, nivel) ||
        !LeerNumero(campos[8], -32768, 32767, version) || !LeerNumero(campos[11], kMinInt32, kMaxInt32, puerto))
      return false;
    p.Cuenta = campos[0];
    p.IPPartida = campos[1];
    p.Equipo = campos[2];
    p.FasePartida = campos[3];
    p.NumJugadores = static_cast<int32_t>(jugadores);
    p.NivelPartida = static_cast<int16_t>(nivel);
    p.ComentarioPartida = QuitarEtiquetas(campos[6]);
    p.JugadoresPartida = campos[7];
    p.VersionPartida = static_cast<int16_t>(version);
    p.Pais = campos[9];
    p.Marca = campos[10] == "S";
    // Port 0 or 70000 reads as 6500; any port in 1..65535 is kept.
    p.PuertoPartida = puerto >= 1 && puerto <= 65535 ? static_cast<int32_t>(puerto) : 6500;
    partidas.push_back(std::move(p));
    // Anything between the twelfth field and the next "$@#" is skipped; without one, the reading
    // ends after this record.
    const size_t siguiente = lista.find("$@#", pos);
    pos = siguiente == std::string::npos ? lista.size() : siguiente + 3;
  }
  return true;
}

}  // namespace web
