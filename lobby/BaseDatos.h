// The lobby's database connection: one statement at a time, with its values
// bound as parameters ($1, $2 ... in the statement text), never pasted into
// it. Two implementations share the same statement texts: SQLite (one file,
// no set-up) and PostgreSQL (several lobby processes behind one address can
// share one database).
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace lobby {

// A bound value: a whole number or a text (UTF-8).
using TValor = std::variant<int64_t, std::string>;
using TParametros = std::vector<TValor>;
// Rows of a result; every column read as text (NULL reads as "").
using TFila = std::vector<std::string>;
using TFilas = std::vector<TFila>;

class TErrorBaseDatos : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class IBaseDatos {
public:
  virtual ~IBaseDatos() = default;
  // Runs one statement; each statement commits on its own. Safe to call from
  // several threads at once. Throws TErrorBaseDatos.
  virtual TFilas Ejecutar(const std::string& sql, const TParametros& parametros = {}) = 0;
  // "sqlite" or "postgresql", for messages.
  virtual std::string Tipo() const = 0;
};

// A SQLite file (created when missing; WAL journal).
std::unique_ptr<IBaseDatos> AbrirSqlite(const std::string& fichero);
// A PostgreSQL connection string ("postgresql://user@host/db", "host=... dbname=...").
std::unique_ptr<IBaseDatos> AbrirPostgres(const std::string& conexion);
// "postgresql://..." or "postgres://..." opens PostgreSQL, anything else a SQLite file.
std::unique_ptr<IBaseDatos> AbrirBaseDatos(const std::string& destino);
bool EsDestinoPostgres(const std::string& destino);

}  // namespace lobby
