/*
 * Builds the relative address and query of each call the game makes to its web server: publishing,
 * deleting and checking an online game, sending a record, listing games and changing a password.
 * Each function returns a fixed script path followed by url::ConstruirConsulta applied to its
 * name/value pairs in the order given. Passwords go out only as md5::DeTexto hashes, never as
 * typed, and version fields come from kVersionWeb and kSubVersionWeb.
 */
#include "web/Consultas.h"

#include "platform/Md5.h"
#include "platform/Url.h"

namespace web {

namespace {

// Every yes/no field of these queries is sent as "S" or "N".
const char* SiNo(bool v) { return v ? "S" : "N"; }

// Names are joined with " , ": {"ana","luis"} gives "ana , luis", and an empty list gives "".
std::string Unir(const std::vector<std::string>& nombres) {
  std::string r;
  for (const std::string& n : nombres) {
    if (!r.empty()) r += " , ";
    r += n;
  }
  return r;
}

}  // namespace

// NJu and Jug both come from d.Jugadores, so the count always matches the names that are sent.
std::string ConsultaPublicar(const TDatosPublicacion& d) {
  return "online/publicarpartida.php" +
         url::ConstruirConsulta({{"Ser", d.Usuario},
                                 {"Pas", md5::DeTexto(d.Clave)},
                                 {"Ver", kVersionWeb},
                                 {"SVe", kSubVersionWeb},
                                 {"Lng", d.Pais},
                                 {"Com", d.Comentario},
                                 {"Por", std::to_string(d.Puerto)},
                                 {"NJu", std::to_string(d.Jugadores.size())},
                                 {"Jug", Unir(d.Jugadores)},
                                 {"Niv", std::to_string(d.NumeroFase)},
                                 {"Equ", d.Equipo},
                                 {"Fas", d.Fase},
                                 {"Nueva", SiNo(d.Nueva)}});
}

// This query and ConsultaComprobar identify a game by the same IP and port, under different key
// names ("IP"/"Puerto" against "ip"/"port"); each must keep its own names.
std::string ConsultaBorrar(const std::string& ip, int puerto) {
  return "online/borrarpartida.php" + url::ConstruirConsulta({{"IP", ip}, {"Puerto", std::to_string(puerto)}});
}

std::string ConsultaComprobar(const std::string& ip, int puerto) {
  return "online/partidaexistente.php" + url::ConstruirConsulta({{"ip", ip}, {"port", std::to_string(puerto)}});
}

// Hashes the four values joined with no separator, each as url::ValorEnviado gives it, in the
// order rec, fase, jugador, ref, which differs from their order in the query; changing either the
// order or the form of a value changes the hash.
std::string CrcRecord(const std::string& rec, const std::string& fase, const std::string& jugador,
                      const std::string& ref) {
  return md5::DeTexto(url::ValorEnviado(rec) + url::ValorEnviado(fase) + url::ValorEnviado(jugador) +
                      url::ValorEnviado(ref));
}

std::string ConsultaRecord(const TDatosRecord& d) {
  // Points are turned into text once, so Rec, ReF and the CRC are all built from the same strings.
  const std::string rec = std::to_string(d.Puntos);
  const std::string ref = std::to_string(d.PuntosFase);
  // VOn is "S" only when the player both won and played online; idp is always "0" here.
  return "online/actualizarrecord.php" +
         url::ConstruirConsulta({{"Fas", d.Fase},
                                 {"Jug", d.Jugador},
                                 {"Pas", md5::DeTexto(d.Clave)},
                                 {"Rec", rec},
                                 {"ReF", ref},
                                 {"CRC", CrcRecord(rec, d.Fase, d.Jugador, ref)},
                                 {"CRF", d.HuellaFase},
                                 {"CRE", d.HuellaEnemigos},
                                 {"Lng", d.Pais},
                                 {"Ver", kVersionWeb},
                                 {"SVer", kSubVersionWeb},
                                 {"VFas", std::to_string(d.VersionFase)},
                                 {"Vic", SiNo(d.Llegado)},
                                 {"Onl", SiNo(d.Online)},
                                 {"VOn", SiNo(d.Ganador && d.Online)},
                                 {"Idm", d.Idioma},
                                 {"idp", "0"},
                                 {"trk", SiNo(d.Trucos)}});
}

std::string ConsultaLeerPartidas(const std::string& usuario, const std::string& clave, const std::string& pais,
                                 const std::string& idioma, int indice) {
  // idp counts from 1; the sum is taken in int64_t, so indice 0 gives "1" and INT_MAX gives
  // "2147483648" rather than overflowing.
  return "online/leerpartidas.php" + url::ConstruirConsulta({{"Ver", kVersionWeb},
                                                              {"SVer", kSubVersionWeb},
                                                              {"Lng", pais},
                                                              {"Jug", usuario},
                                                              {"Pas", md5::DeTexto(clave)},
                                                              {"Idm", idioma},
                                                              {"idp", std::to_string(int64_t{indice} + 1)}});
}

std::string ConsultaCambiarContrasenya(const std::string& nombre, const std::string& actual,
                                       const std::string& nueva) {
  // Both the current and the new password are sent hashed; unlike the other paths, this one has no
  // "online/" prefix.
  return "cambiarcontrasenya.php" +
         url::ConstruirConsulta({{"Jug", nombre}, {"Pas", md5::DeTexto(actual)}, {"NPa", md5::DeTexto(nueva)}});
}

}  // namespace web
