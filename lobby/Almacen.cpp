/*
 * Maps accounts, published games and records onto three tables through IBaseDatos. The constructor
 * runs the schema; each method then runs one or two statements with bound parameters and turns the
 * text rows back into structs through Entero and the row readers, which depend on the column order
 * of their SELECTs. Duplicate keys are settled in SQL with ON CONFLICT, and rows produced by
 * RETURNING tell whether an insert, update or delete touched anything.
 */
#include "lobby/Almacen.h"

#include <string>

namespace lobby {

namespace {

// The schema, one statement each; both databases take these texts as they are.
const char* const kEsquema[] = {
    "CREATE TABLE IF NOT EXISTS jugadores ("
    " nombre TEXT PRIMARY KEY,"
    " clave TEXT NOT NULL,"
    " pais TEXT NOT NULL,"
    " alta BIGINT NOT NULL)",

    "CREATE TABLE IF NOT EXISTS partidas ("
    " ip TEXT NOT NULL,"
    " puerto INTEGER NOT NULL,"
    " cuenta TEXT NOT NULL,"
    " equipo TEXT NOT NULL,"
    " fase TEXT NOT NULL,"
    " nivel INTEGER NOT NULL,"
    " comentario TEXT NOT NULL,"
    " jugadores TEXT NOT NULL,"
    " numero_jugadores INTEGER NOT NULL,"
    " version INTEGER NOT NULL,"
    " pais TEXT NOT NULL,"
    " alcanzada INTEGER NOT NULL,"
    " creada BIGINT NOT NULL,"
    " refrescada BIGINT NOT NULL,"
    " PRIMARY KEY (ip, puerto))",

    "CREATE INDEX IF NOT EXISTS partidas_refrescada ON partidas (refrescada)",

    "CREATE TABLE IF NOT EXISTS records ("
    " jugador TEXT NOT NULL,"
    " fase TEXT NOT NULL,"
    " puntos_fase BIGINT NOT NULL,"
    " puntos_juego BIGINT NOT NULL,"
    " llegadas BIGINT NOT NULL,"
    " victorias BIGINT NOT NULL,"
    " subidas BIGINT NOT NULL,"
    " instante BIGINT NOT NULL,"
    " PRIMARY KEY (jugador, fase))",

    "CREATE INDEX IF NOT EXISTS records_fase ON records (fase, puntos_fase)",
};

// Shared by the insert and both game SELECTs; LeerFilaPartida reads by position, so this order
// must match its indices 0 to 13.
const char kColumnasPartida[] =
    "ip, puerto, cuenta, equipo, fase, nivel, comentario, jugadores, numero_jugadores, version, pais, "
    "alcanzada, creada, refrescada";

// Turns a result text into a number: an empty text (how NULL reads) or one that does not parse
// gives 0, and out-of-range values also give 0 through the caught exception; stoll stops at the
// first non-digit, so "12abc" gives 12.
int64_t Entero(const std::string& s) {
  try {
    return s.empty() ? 0 : std::stoll(s);
  } catch (...) {
    return 0;
  }
}

// at() throws std::out_of_range when a row has fewer than 14 columns.
TPartidaLobby LeerFilaPartida(const TFila& f) {
  TPartidaLobby p;
  p.IP = f.at(0);
  p.Puerto = static_cast<int>(Entero(f.at(1)));
  p.Cuenta = f.at(2);
  p.Equipo = f.at(3);
  p.Fase = f.at(4);
  p.Nivel = static_cast<int>(Entero(f.at(5)));
  p.Comentario = f.at(6);
  p.Jugadores = f.at(7);
  p.NumeroJugadores = static_cast<int>(Entero(f.at(8)));
  p.Version = static_cast<int>(Entero(f.at(9)));
  p.Pais = f.at(10);
  p.Alcanzada = Entero(f.at(11)) != 0;
  p.Creada = Entero(f.at(12));
  p.Refrescada = Entero(f.at(13));
  return p;
}

// Positions follow the column lists of RecordsDe and MejoresPorFase.
TRecord LeerFilaRecord(const TFila& f) {
  TRecord r;
  r.Jugador = f.at(0);
  r.Fase = f.at(1);
  r.PuntosFase = Entero(f.at(2));
  r.PuntosJuego = Entero(f.at(3));
  r.Llegadas = Entero(f.at(4));
  r.Victorias = Entero(f.at(5));
  r.Subidas = Entero(f.at(6));
  r.Instante = Entero(f.at(7));
  return r;
}

}  // namespace

TAlmacen::TAlmacen(IBaseDatos& base) : FBase(base) {
  for (const char* sentencia : kEsquema) {
    // Two lobby processes starting together on one PostgreSQL database can
    // race on "IF NOT EXISTS"; the loser finds the table there on a retry.
    try {
      FBase.Ejecutar(sentencia);
    } catch (const TErrorBaseDatos&) {
      // A second failure escapes the constructor as TErrorBaseDatos.
      FBase.Ejecutar(sentencia);
    }
  }
}

// ON CONFLICT DO NOTHING returns no row for a taken name, so a duplicate yields false instead of
// an error.
bool TAlmacen::CrearCuenta(const TCuenta& c) {
  return !FBase
              .Ejecutar("INSERT INTO jugadores (nombre, clave, pais, alta) VALUES ($1, $2, $3, $4) "
                        "ON CONFLICT (nombre) DO NOTHING RETURNING nombre",
                        {c.Nombre, c.Clave, c.Pais, c.Alta})
              .empty();
}

std::optional<TCuenta> TAlmacen::LeerCuenta(const std::string& nombre) {
  const TFilas f = FBase.Ejecutar("SELECT nombre, clave, pais, alta FROM jugadores WHERE nombre = $1", {nombre});
  if (f.empty()) return std::nullopt;
  return TCuenta{f[0][0], f[0][1], f[0][2], Entero(f[0][3])};
}

// Putting the old hash in the WHERE makes this a compare-and-set: if the stored hash is no longer
// claveAnterior, no row matches and the result is false.
bool TAlmacen::CambiarClave(const std::string& nombre, const std::string& claveAnterior,
                            const std::string& claveNueva) {
  return !FBase
              .Ejecutar("UPDATE jugadores SET clave = $2 WHERE nombre = $1 AND clave = $3 RETURNING nombre",
                        {nombre, claveNueva, claveAnterior})
              .empty();
}

void TAlmacen::PublicarPartida(const TPartidaLobby& p, bool nueva) {
  // Twelve values; $12 (Refrescada) fills both creada and refrescada on insert, while alcanzada is
  // the literal 0.
  const TParametros v = {p.IP,
                         static_cast<int64_t>(p.Puerto),
                         p.Cuenta,
                         p.Equipo,
                         p.Fase,
                         static_cast<int64_t>(p.Nivel),
                         p.Comentario,
                         p.Jugadores,
                         static_cast<int64_t>(p.NumeroJugadores),
                         static_cast<int64_t>(p.Version),
                         p.Pais,
                         p.Refrescada};
  // On conflict a plain refresh leaves alcanzada and creada untouched, so a game stays listed and
  // keeps its place in the oldest-first order; with nueva the appended assignments reset both.
  const std::string insertar = std::string("INSERT INTO partidas (") + kColumnasPartida +
                               ") VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, 0, $12, $12) "
                               "ON CONFLICT (ip, puerto) DO UPDATE SET cuenta = excluded.cuenta, "
                               "equipo = excluded.equipo, fase = excluded.fase, nivel = excluded.nivel, "
                               "comentario = excluded.comentario, jugadores = excluded.jugadores, "
                               "numero_jugadores = excluded.numero_jugadores, version = excluded.version, "
                               "pais = excluded.pais, refrescada = excluded.refrescada";
  // A new publication starts unreached and counts as created now.
  FBase.Ejecutar(nueva ? insertar + ", alcanzada = 0, creada = excluded.creada" : insertar, v);
}

// An unknown address and port matches no row and changes nothing, without error.
void TAlmacen::MarcarAlcanzada(const std::string& ip, int puerto, bool alcanzada) {
  FBase.Ejecutar("UPDATE partidas SET alcanzada = $3 WHERE ip = $1 AND puerto = $2",
                 {ip, static_cast<int64_t>(puerto), static_cast<int64_t>(alcanzada ? 1 : 0)});
}

std::optional<TPartidaLobby> TAlmacen::LeerPartida(const std::string& ip, int puerto) {
  const TFilas f = FBase.Ejecutar(std::string("SELECT ") + kColumnasPartida +
                                      " FROM partidas WHERE ip = $1 AND puerto = $2",
                                  {ip, static_cast<int64_t>(puerto)});
  if (f.empty()) return std::nullopt;
  return LeerFilaPartida(f[0]);
}

// ip and puerto break ties between games created in the same second, so the order is stable;
// maximo is the LIMIT.
std::vector<TPartidaLobby> TAlmacen::PartidasListadas(int64_t desde, int maximo) {
  std::vector<TPartidaLobby> r;
  for (const TFila& f : FBase.Ejecutar(std::string("SELECT ") + kColumnasPartida +
                                           " FROM partidas WHERE alcanzada = 1 AND refrescada >= $1 "
                                           "ORDER BY creada, ip, puerto LIMIT $2",
                                       {desde, static_cast<int64_t>(maximo)}))
    r.push_back(LeerFilaPartida(f));
  return r;
}

// True only when a row existed and was removed.
bool TAlmacen::BorrarPartida(const std::string& ip, int puerto) {
  return !FBase
              .Ejecutar("DELETE FROM partidas WHERE ip = $1 AND puerto = $2 RETURNING ip",
                        {ip, static_cast<int64_t>(puerto)})
              .empty();
}

// The count is the number of rows RETURNING produced.
int64_t TAlmacen::BorrarCaducadas(int64_t antes) {
  return static_cast<int64_t>(
      FBase.Ejecutar("DELETE FROM partidas WHERE refrescada < $1 RETURNING ip", {antes}).size());
}

// The previous best is read before the upsert. The update keeps the larger of the old and new
// stage and game scores, adds the new arrivals and wins, and counts one more upload; r.Subidas is
// not used, a first record starting at 1. Example: stored 500, uploaded 300, so 500 stays and 500
// is returned.
std::optional<int64_t> TAlmacen::GuardarRecord(const TRecord& r) {
  const TFilas antes = FBase.Ejecutar("SELECT puntos_fase FROM records WHERE jugador = $1 AND fase = $2",
                                      {r.Jugador, r.Fase});
  FBase.Ejecutar(
      "INSERT INTO records (jugador, fase, puntos_fase, puntos_juego, llegadas, victorias, subidas, instante) "
      "VALUES ($1, $2, $3, $4, $5, $6, 1, $7) "
      "ON CONFLICT (jugador, fase) DO UPDATE SET "
      "puntos_fase = CASE WHEN excluded.puntos_fase > records.puntos_fase "
      "THEN excluded.puntos_fase ELSE records.puntos_fase END, "
      "puntos_juego = CASE WHEN excluded.puntos_juego > records.puntos_juego "
      "THEN excluded.puntos_juego ELSE records.puntos_juego END, "
      "llegadas = records.llegadas + excluded.llegadas, "
      "victorias = records.victorias + excluded.victorias, "
      "subidas = records.subidas + 1, instante = excluded.instante",
      {r.Jugador, r.Fase, r.PuntosFase, r.PuntosJuego, r.Llegadas, r.Victorias, r.Instante});
  // No earlier row means this was the first record of that player and stage.
  if (antes.empty()) return std::nullopt;
  return Entero(antes[0][0]);
}

std::vector<TRecord> TAlmacen::RecordsDe(const std::string& jugador) {
  std::vector<TRecord> r;
  for (const TFila& f :
       FBase.Ejecutar("SELECT jugador, fase, puntos_fase, puntos_juego, llegadas, victorias, subidas, instante "
                      "FROM records WHERE jugador = $1 ORDER BY fase",
                      {jugador}))
    r.push_back(LeerFilaRecord(f));
  return r;
}

// Every holder of a stage's maximum is returned, so ties give several rows for one stage; the
// 1000-row limit applies to all stages together.
std::vector<TRecord> TAlmacen::MejoresPorFase() {
  std::vector<TRecord> r;
  for (const TFila& f : FBase.Ejecutar(
           "SELECT r.jugador, r.fase, r.puntos_fase, r.puntos_juego, r.llegadas, r.victorias, r.subidas, "
           "r.instante FROM records r WHERE r.puntos_fase = "
           "(SELECT MAX(m.puntos_fase) FROM records m WHERE m.fase = r.fase) "
           "ORDER BY r.fase, r.jugador LIMIT 1000"))
    r.push_back(LeerFilaRecord(f));
  return r;
}

// The LEFT JOIN keeps accounts without records, which COALESCE shows as 0 best score and 0 wins
// with 0 stages; ORDER BY 5 is the best game score, the name breaks ties so pages stay stable, and
// desde is the OFFSET.
std::vector<TFilaJugador> TAlmacen::Jugadores(int desde, int cuantos) {
  std::vector<TFilaJugador> r;
  for (const TFila& f : FBase.Ejecutar(
           "SELECT j.nombre, j.pais, j.alta, COUNT(r.fase), COALESCE(MAX(r.puntos_juego), 0), "
           "COALESCE(SUM(r.victorias), 0) FROM jugadores j LEFT JOIN records r ON r.jugador = j.nombre "
           "GROUP BY j.nombre, j.pais, j.alta ORDER BY 5 DESC, j.nombre LIMIT $1 OFFSET $2",
           {static_cast<int64_t>(cuantos), static_cast<int64_t>(desde)}))
    r.push_back({f[0], f[1], Entero(f[2]), Entero(f[3]), Entero(f[4]), Entero(f[5])});
  return r;
}

int64_t TAlmacen::NumeroJugadores() {
  // COUNT(*) returns one row; at() throws if the result is empty.
  return Entero(FBase.Ejecutar("SELECT COUNT(*) FROM jugadores").at(0).at(0));
}

int64_t TAlmacen::NumeroPartidasListadas(int64_t desde) {
  // Same filter as PartidasListadas, so the count matches the listed pages.
  return Entero(
      FBase.Ejecutar("SELECT COUNT(*) FROM partidas WHERE alcanzada = 1 AND refrescada >= $1", {desde})
          .at(0)
          .at(0));
}

}  // namespace lobby
