// PostgreSQL behind IBaseDatos through libpqxx: a pool of connections, each
// statement run on its own (autocommit) with its parameters bound.
#include <pqxx/pqxx>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "lobby/BaseDatos.h"

namespace lobby {

namespace {

class TBasePostgres : public IBaseDatos {
public:
  // Opening one connection here makes an unreachable server fail at construction; that connection
  // then seeds the pool.
  explicit TBasePostgres(std::string conexion) : FConexion(std::move(conexion)) {
    Devolver(Nueva());  // fails here, at start, when the server cannot be reached
  }

  // Integers are sent as decimal text like every other parameter; the server converts each to its
  // column's type.
  TFilas Ejecutar(const std::string& sql, const TParametros& parametros) override {
    std::vector<std::string> valores;
    valores.reserve(parametros.size());
    for (const TValor& v : parametros) {
      if (const int64_t* entero = std::get_if<int64_t>(&v))
        valores.push_back(std::to_string(*entero));
      else
        valores.push_back(std::get<std::string>(v));
    }
    // A connection the server closed is replaced once.
    for (int intento = 0;; ++intento) {
      std::unique_ptr<pqxx::connection> c = Tomar();
      try {
        TFilas filas;
        {
          // The transaction ends here, before its connection goes back to the pool.
          pqxx::nontransaction t(*c);
          // The dynamic parameters bind the vector in order as $1, $2 and so on.
          const pqxx::result r = t.exec_params(sql, pqxx::prepare::make_dynamic_params(valores));
          filas.reserve(r.size());
          for (const auto& fila : r) {
            TFila f;
            f.reserve(fila.size());
            for (const auto& campo : fila)
              f.push_back(campo.is_null() ? std::string() : std::string(campo.c_str(), campo.size()));
            filas.push_back(std::move(f));
          }
        }
        Devolver(std::move(c));
        return filas;
      } catch (const pqxx::broken_connection& e) {
        // On the first broken connection the connection is dropped, not returned, and the loop
        // takes another from the pool or opens a new one; a second break is rethrown.
        if (intento > 0) throw TErrorBaseDatos(e.what());
      } catch (const std::exception& e) {
        // A statement error leaves the connection usable, so an open one goes back to the pool
        // while a closed one is destroyed.
        if (c->is_open()) Devolver(std::move(c));
        throw TErrorBaseDatos(e.what());
      }
    }
  }
  std::string Tipo() const override { return "postgresql"; }

private:
  std::unique_ptr<pqxx::connection> Nueva() {
    try {
      return std::make_unique<pqxx::connection>(FConexion);
    } catch (const std::exception& e) {
      throw TErrorBaseDatos(std::string("cannot connect to PostgreSQL: ") + e.what());
    }
  }
  // The lock covers only the pop; a new connection is opened outside it, so a slow connect does
  // not block other threads, and an empty pool means one new connection per concurrent caller.
  std::unique_ptr<pqxx::connection> Tomar() {
    {
      std::lock_guard<std::mutex> cerrojo(FMutex);
      if (!FLibres.empty()) {
        auto c = std::move(FLibres.back());
        FLibres.pop_back();
        return c;
      }
    }
    return Nueva();
  }
  void Devolver(std::unique_ptr<pqxx::connection> c) {
    std::lock_guard<std::mutex> cerrojo(FMutex);
    // Beyond 32 idle connections, extra ones are destroyed and thereby closed.
    if (FLibres.size() < kMaximoLibres) FLibres.push_back(std::move(c));
  }

  static constexpr size_t kMaximoLibres = 32;
  std::string FConexion;
  std::mutex FMutex;
  std::vector<std::unique_ptr<pqxx::connection>> FLibres;
};

}  // namespace

std::unique_ptr<IBaseDatos> AbrirPostgres(const std::string& conexion) {
  return std::make_unique<TBasePostgres>(conexion);
}

}  // namespace lobby
