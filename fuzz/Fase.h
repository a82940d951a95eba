// A tiny stage that loads with status 0, written once into the fuzz folder,
// for the targets that feed one stage file at a time to its reader: the
// loader has already run, so each input costs only its own reader.
#pragma once

#include <memory>
#include <string>

#include "engine/VRXMapa.h"
#include "fuzz/Comun.h"
#include "platform/Sprites.h"
#include "platform/Superficie.h"
#include "tests/FasesPrueba.h"

namespace fuzz {

class TFase {
public:
  TFase() {
    IniciarSdl();
    fases::CrearEnemigosJuego(Carpeta());
    fases::CrearFase(Ruta());
    fases::FijarCrc(Ruta());
    for (const char* f : kFicheros) Originales[Indice(f)] = Leer(Ruta() + "/" + f);
    Mapa = std::make_unique<TVRXMapa>(Motor, kTipoJuego, Ruta(), Carpeta() + "/Enemigos");
    Comprobar(Mapa->Estado == 0, "the fuzz stage does not load");
  }
  static std::string Ruta() { return Carpeta() + "/Mapas/Bosque"; }

  // Every stage file back as written, then `fichero` replaced by `datos`.
  void Poner(const std::string& fichero, const std::string& datos) {
    for (const char* f : kFicheros) Escribir(Ruta() + "/" + f, Originales[Indice(f)]);
    Escribir(Ruta() + "/" + fichero, datos);
    Mapa->Avisos.clear();
    Mapa->Estado = 0;
  }

  static constexpr const char* kFicheros[] = {"Config.ini", "Info.ini", "Graficos.ini", "Fondos.ini",
                                              "Enemigos.ini", "mapa.pmg", "eventos.pme"};
  TDXDraw Superficie{TModoSuperficie::Nula};
  TSpriteEngine Motor{Superficie};
  std::unique_ptr<TVRXMapa> Mapa;

private:
  static size_t Indice(const std::string& f) {
    for (size_t i = 0; i < std::size(kFicheros); ++i)
      if (f == kFicheros[i]) return i;
    return 0;
  }
  std::string Originales[std::size(kFicheros)];
};

}  // namespace fuzz
