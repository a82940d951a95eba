// One throw-away PostgreSQL cluster per test run, started when a test first
// asks for a database and stopped when the run ends.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lobby/tests/ClusterPostgres.h"

namespace lobby::pruebas {

inline std::unique_ptr<TClusterPostgres>& ClusterCompartido() {
  static std::unique_ptr<TClusterPostgres> cluster;
  return cluster;
}

// A new database for the calling test; "" with a failure recorded when the
// cluster cannot run.
inline std::string BasePostgresNueva() {
  auto& cluster = ClusterCompartido();
  if (!cluster) cluster = std::make_unique<TClusterPostgres>();
  if (!cluster->Listo()) {
    ADD_FAILURE() << "PostgreSQL: " << cluster->Error();
    return "";
  }
  static int numero = 0;
  const std::string base = cluster->NuevaBase("prueba" + std::to_string(++numero));
  if (base.empty()) ADD_FAILURE() << "PostgreSQL: " << cluster->Error();
  return base;
}

class TEntornoPostgres : public ::testing::Environment {
public:
  void TearDown() override { ClusterCompartido().reset(); }
};

}  // namespace lobby::pruebas
