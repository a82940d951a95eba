// A mixer that plays nothing, for runs without sound: the autopilot, replays
// and benchmarks. Every load succeeds and nothing ever sounds, so the game's
// music hand-over moves on at once and the same way every run.
#pragma once

#include <memory>
#include <vector>

#include "sound/Mezclador.h"

class TMezcladorMudo final : public IMezclador {
public:
  bool Abrir() override { return true; }
  void Cerrar() override {}
  int ReservarCanales(int n) override { return n; }
  TTrozoMezcla* CargarTrozo(const std::string&) override { return Marca<TTrozoMezcla>(); }
  void LiberarTrozo(TTrozoMezcla*) override {}
  int VolumenTrozo(TTrozoMezcla*, int) override { return 128; }
  int ReproducirCanal(int canal, TTrozoMezcla*, int, int) override { return canal < 0 ? 0 : canal; }
  void DetenerCanal(int) override {}
  bool CanalSonando(int) override { return false; }
  TPistaMezcla* CargarPista(const std::string&) override { return Marca<TPistaMezcla>(); }
  void LiberarPista(TPistaMezcla*) override {}
  bool ReproducirPista(TPistaMezcla*, int, int) override { return true; }
  void FundirSalidaPista(int) override {}
  void DetenerPista() override {}
  int VolumenPista(int) override { return 128; }
  void PausarPista() override {}
  void ReanudarPista() override {}
  bool PistaSonando() override { return false; }

private:
  // Distinct non-null handles that are never dereferenced.
  template <typename T>
  T* Marca() {
    FMarcas.push_back(std::make_unique<char>(0));
    return reinterpret_cast<T*>(FMarcas.back().get());
  }
  std::vector<std::unique_ptr<char>> FMarcas;
};
