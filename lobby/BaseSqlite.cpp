// SQLite behind IBaseDatos: a small pool of connections (one per thread that
// is using the database at that moment), each with its prepared statements.
#include <sqlite3.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "lobby/BaseDatos.h"

namespace lobby {

namespace {

class TConexionSqlite {
public:
  explicit TConexionSqlite(const std::string& fichero) {
    const int r = sqlite3_open_v2(fichero.c_str(), &FBase,
                                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (r != SQLITE_OK) {
      const std::string error = FBase ? sqlite3_errmsg(FBase) : sqlite3_errstr(r);
      sqlite3_close(FBase);
      throw TErrorBaseDatos("cannot open " + fichero + ": " + error);
    }
    sqlite3_busy_timeout(FBase, 10000);
    sqlite3_extended_result_codes(FBase, 1);
    // Per connection: with the WAL journal a commit then does not wait for
    // the disk (a crash may lose the last moments, never corrupt the file).
    sqlite3_exec(FBase, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  }
  ~TConexionSqlite() {
    for (auto& [sql, sentencia] : FSentencias) sqlite3_finalize(sentencia);
    sqlite3_close(FBase);
  }
  TConexionSqlite(const TConexionSqlite&) = delete;
  TConexionSqlite& operator=(const TConexionSqlite&) = delete;

  TFilas Ejecutar(const std::string& sql, const TParametros& parametros) {
    sqlite3_stmt* s = Preparar(sql);
    // Parameters are written $1, $2 ... in the shared statement texts; SQLite
    // takes them as named parameters, so each is bound by its name.
    const int n = sqlite3_bind_parameter_count(s);
    for (int i = 1; i <= n; ++i) {
      const char* nombre = sqlite3_bind_parameter_name(s, i);
      if (!nombre || nombre[0] != '$') Fallar(s, "unnamed parameter in: " + sql);
      const size_t indice = std::stoul(nombre + 1);
      if (indice < 1 || indice > parametros.size()) Fallar(s, "missing parameter " + std::string(nombre));
      const TValor& v = parametros[indice - 1];
      int r;
      if (const int64_t* entero = std::get_if<int64_t>(&v)) {
        r = sqlite3_bind_int64(s, i, *entero);
      } else {
        const std::string& t = std::get<std::string>(v);
        r = sqlite3_bind_text(s, i, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
      }
      if (r != SQLITE_OK) Fallar(s, sqlite3_errmsg(FBase));
    }
    TFilas filas;
    for (;;) {
      const int r = sqlite3_step(s);
      if (r == SQLITE_DONE) break;
      if (r != SQLITE_ROW) Fallar(s, sqlite3_errmsg(FBase));
      const int columnas = sqlite3_column_count(s);
      TFila fila(columnas);
      for (int c = 0; c < columnas; ++c) {
        const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
        if (texto) fila[c].assign(texto, sqlite3_column_bytes(s, c));
      }
      filas.push_back(std::move(fila));
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return filas;
  }

private:
  sqlite3_stmt* Preparar(const std::string& sql) {
    auto it = FSentencias.find(sql);
    if (it != FSentencias.end()) return it->second;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(FBase, sql.c_str(), static_cast<int>(sql.size()), &s, nullptr) != SQLITE_OK)
      throw TErrorBaseDatos(std::string(sqlite3_errmsg(FBase)) + " in: " + sql);
    FSentencias.emplace(sql, s);
    return s;
  }
  [[noreturn]] void Fallar(sqlite3_stmt* s, const std::string& mensaje) {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    throw TErrorBaseDatos(mensaje);
  }

  sqlite3* FBase = nullptr;
  std::map<std::string, sqlite3_stmt*> FSentencias;
};

class TBaseSqlite : public IBaseDatos {
public:
  explicit TBaseSqlite(std::string fichero) : FFichero(std::move(fichero)) {
    auto primera = std::make_unique<TConexionSqlite>(FFichero);
    // Readers do not wait for writers (kept in the file).
    primera->Ejecutar("PRAGMA journal_mode=WAL", {});
    FLibres.push_back(std::move(primera));
  }

  TFilas Ejecutar(const std::string& sql, const TParametros& parametros) override {
    // One writer at a time inside this process: they queue here instead of
    // in SQLite's busy handler, which sleeps in growing steps.
    std::unique_lock<std::mutex> escritura(FEscritura, std::defer_lock);
    if (sql.rfind("SELECT", 0) != 0) escritura.lock();
    std::unique_ptr<TConexionSqlite> c = Tomar();
    try {
      TFilas filas = c->Ejecutar(sql, parametros);
      Devolver(std::move(c));
      return filas;
    } catch (...) {
      Devolver(std::move(c));
      throw;
    }
  }
  std::string Tipo() const override { return "sqlite"; }

private:
  std::unique_ptr<TConexionSqlite> Tomar() {
    {
      std::lock_guard<std::mutex> cerrojo(FMutex);
      if (!FLibres.empty()) {
        auto c = std::move(FLibres.back());
        FLibres.pop_back();
        return c;
      }
    }
    return std::make_unique<TConexionSqlite>(FFichero);
  }
  void Devolver(std::unique_ptr<TConexionSqlite> c) {
    std::lock_guard<std::mutex> cerrojo(FMutex);
    if (FLibres.size() < kMaximoLibres) FLibres.push_back(std::move(c));
  }

  static constexpr size_t kMaximoLibres = 64;
  std::string FFichero;
  std::mutex FMutex;
  std::mutex FEscritura;
  std::vector<std::unique_ptr<TConexionSqlite>> FLibres;
};

}  // namespace

std::unique_ptr<IBaseDatos> AbrirSqlite(const std::string& fichero) {
  return std::make_unique<TBaseSqlite>(fichero);
}

bool EsDestinoPostgres(const std::string& destino) {
  return destino.rfind("postgresql://", 0) == 0 || destino.rfind("postgres://", 0) == 0;
}

std::unique_ptr<IBaseDatos> AbrirBaseDatos(const std::string& destino) {
  return EsDestinoPostgres(destino) ? AbrirPostgres(destino) : AbrirSqlite(destino);
}

}  // namespace lobby
