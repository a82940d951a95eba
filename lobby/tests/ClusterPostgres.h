// A throw-away PostgreSQL server for tests and the load program: a new
// cluster in a temporary folder (initdb), a server listening only on a unix
// socket in that folder, removed again at the end.
//
// PostgreSQL refuses to run as root, and tests here run as root: then the
// cluster runs as the system user "frelkin-pg" (created by
// scripts/preparar.sh), or "nobody" when that user does not exist. The server
// is our child process and gets SIGQUIT if we die, so it never outlives us.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace lobby {

class TClusterPostgres {
public:
  // Starts the cluster; Listo() tells whether it worked, Error() why not.
  TClusterPostgres();
  ~TClusterPostgres();
  TClusterPostgres(const TClusterPostgres&) = delete;
  TClusterPostgres& operator=(const TClusterPostgres&) = delete;

  bool Listo() const { return FListo; }
  const std::string& Error() const { return FError; }
  // A new empty database; returns its connection string
  // ("postgresql://frelkin@/name?host=/tmp/..."), or "" on failure.
  std::string NuevaBase(const std::string& nombre);

private:
  bool Ejecutar(const std::string& programa, const std::vector<std::string>& argumentos, int segundos);
  pid_t Lanzar(const std::string& programa, const std::vector<std::string>& argumentos,
               const std::string& salida, bool morirConPadre);
  void Detener();

  std::string FBinarios;   // /usr/lib/postgresql/<version>/bin
  std::string FCarpeta;    // the temporary folder (socket, data, log)
  uid_t FUsuario = 0;
  gid_t FGrupo = 0;
  bool FCambiarUsuario = false;
  pid_t FServidor = -1;
  bool FListo = false;
  std::string FError;
};

}  // namespace lobby
