// The stages the lobby offers: every stage package of its stage folder (an
// unpacked folder or "<name>.zip" holding that folder, as in the game's own
// "Mapas"), with the digest and version the game compares, and the archive
// the game downloads. The game's own catalogue rules decide what counts as a
// stage (the three description files, the game type, a safe folder name),
// and its digest code computes each digest, so game and lobby agree.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace lobby {

struct TFaseLobby {
  std::string Carpeta;   // the package name as on disk (Windows-1252)
  std::string Nombre;    // display name (Info.ini [Datos] Nombre)
  std::string Huella;    // stage digest
  std::string Version;   // Config.ini [Datos] Version, as written
  int Nivel = 0;
  std::string Ruta;      // file-system path of the folder or of the archive
  bool EsArchivo = false;
};

class TFasesLobby {
public:
  // `carpeta` is the stage folder (file-system path). `carpetaJuego` holds
  // "Enemigos/Enemigos.ini", whose digest records are checked against; empty
  // means the stage folder's parent.
  explicit TFasesLobby(std::string carpeta, std::string carpetaJuego = "");

  // The stages, sorted by level then name; scanned again when the last scan
  // is older than ten seconds.
  std::shared_ptr<const std::vector<TFaseLobby>> Fases();
  // Scans now.
  void Recargar();
  // The stage named `carpeta`, without regard to case (Windows-1252).
  std::optional<TFaseLobby> Buscar(const std::string& carpeta);
  // Digest of the game-wide enemy file; empty when there is none.
  std::string HuellaEnemigos();
  // The archive of a stage: the file itself for an archive stage, a ZIP
  // built from the folder (its entries under the folder's name) for a folder
  // stage. Null when it cannot be read.
  std::shared_ptr<const std::string> Archivo(const TFaseLobby& fase);

  const std::string& Carpeta() const { return FCarpeta; }
  const std::string& CarpetaJuego() const { return FCarpetaJuego; }

private:
  struct TArchivoLeido {
    std::string Huella;
    int64_t Tamano = 0;
    int64_t Modificado = 0;
    std::optional<TFaseLobby> Fase;  // the archive's stage, if it holds one
  };
  struct TZip {
    std::string Huella;
    std::shared_ptr<const std::string> Bytes;
  };

  void RecargarConCerrojo();

  std::string FCarpeta;
  std::string FCarpetaJuego;
  std::mutex FMutex;
  std::shared_ptr<const std::vector<TFaseLobby>> FFases;
  std::string FHuellaEnemigos;
  std::chrono::steady_clock::time_point FUltimaCarga;
  bool FCargada = false;
  std::map<std::string, TArchivoLeido> FArchivos;  // by archive path
  std::map<std::string, TZip> FZips;               // by upper-case stage name
  size_t FBytesZips = 0;
};

}  // namespace lobby
