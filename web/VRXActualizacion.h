// Stage and program updates. At start-up the game asks its web server which
// stages and which program version it offers ("online/actualizaciones.php",
// on a worker thread) and compares the answer with the installed catalogue:
// a stage that is missing, older, or whose digest differs is offered, and so
// is a newer program. The player's answers and the stage downloads run on the
// main thread, in the menu tick.
//
// A stage is installed only once it is known to be good: its archive is
// downloaded beside the stages ("Mapas/<name>.zip.part"), unpacked by the
// game's safe extractor into a temporary folder ("Mapas/.<name>.nuevo"),
// loaded there, and only a stage that loads without problems is swapped in
// by renames. Until then the installed copy stays as it was. Nothing outside
// "Mapas" is written.
//
// A program entry is never downloaded or run: the player may open its
// address in a browser.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/VRXMapa.h"
#include "web/Descargador.h"

// One entry of the server's list.
struct TVRXInfoActualizacion {
  std::string TipoActualizacion;  // "F" stage, "J" program
  std::string CarpetaWeb;         // stage folder; program: complete package address
  std::string NombreWeb;          // stage display name; program: package from the previous version
  std::string HuellaWeb;          // stage digest on the server
  int16_t VersionWeb = 0;         // stage version; program version x 100
  std::string EdicionWeb;         // program edition letter
  // Stage: 0 new, 1 newer version, 2 installed but another digest.
  // Program: 1 when it is exactly the next version, else 0.
  int16_t EstadoWeb = 0;
  bool Seleccionada = false;
};

// How one stage download ended.
enum class TResultadoFase {
  Instalada,
  Omitida,          // the player skipped it
  NombreNoValido,   // the folder name cannot be a path component
  DescargaFallida,  // no archive arrived (network, HTTP error, empty, too big)
  ArchivoRechazado, // the archive is unsafe or holds no stage of that name
  NoCarga,          // the unpacked stage does not load
  NoInstalada,      // the swap by renames failed
};

class TVRXActualizacion {
public:
  using TLista = std::vector<std::unique_ptr<TVRXInfoActualizacion>>;

  // `rutaBase`: the program folder (file-system path). `direccionBase`: the
  // web server base address, already URL-escaped ("/" appended when
  // missing; empty = no checks).
  TVRXActualizacion(std::string rutaBase, std::string direccionBase, std::string ficheroIdioma, int16_t version,
                    std::string edicion, std::shared_ptr<IDescargador> descargador);
  ~TVRXActualizacion();
  TVRXActualizacion(const TVRXActualizacion&) = delete;
  TVRXActualizacion& operator=(const TVRXActualizacion&) = delete;

  // Starts a check on a worker thread; nothing while one runs or without a
  // base address. The catalogue's names, versions and digests are copied.
  void ComprobarActualizaciones(const std::vector<std::unique_ptr<TVRXInfoMapa>>& catalogo);
  // Called at the end of every menu tick: once the worker has handed over a
  // reply, reads it and raises OnActualizaciones when it offers something.
  void RevisarRespuesta();
  // Downloads and installs the selected entries, in list order.
  void Descargar();
  // Installs one stage entry (download, unpack, load, swap).
  TResultadoFase InstalarFase(const TVRXInfoActualizacion& entrada, std::string* detalle = nullptr);

  // Reads a reply (with its "UPDATESBRUMO" head) against the catalogue given
  // to the last check, filling Actualizaciones. False when it is no update
  // list. Folder names that cannot be path components are dropped and listed
  // in NombresRechazados.
  bool LeerRespuesta(const std::string& respuesta);

  // The address a program entry's "si" opens: the package from the previous
  // version when the entry is the next version, else the complete package.
  static std::string DireccionPrograma(const TVRXInfoActualizacion& entrada);
  // Where a stage archive is served: base + "descargas/fases/" + the folder
  // in lower case, percent-encoded, + ".zip".
  std::string DireccionFase(const std::string& carpeta) const;

  bool Comprobando() const;

  TLista Actualizaciones;
  std::vector<std::string> NombresRechazados;
  const std::string RutaBase;
  const std::string FicheroIdioma;
  const std::string DireccionBase;
  const int16_t VersionPrograma;
  const std::string EdicionPrograma;

  // Limits of the requests and of the archives.
  TOpcionesDescarga OpcionesLista;     // the update list
  TOpcionesDescarga OpcionesArchivo;   // a stage archive (its Progreso is set per download)
  TLimitesZip LimitesZip;

  // Events (connected by the main window).
  std::function<void(TLista&)> OnActualizaciones;
  // Before a program entry is acted on: 1 = open its address.
  std::function<int(const TVRXInfoActualizacion&)> OnAntesPrograma;
  std::function<void(const TVRXInfoActualizacion&, const std::string& direccion)> OnAbrirPrograma;
  // Before each stage download: 1 go on, 2 skip this one, 3 go on and ask no more.
  std::function<int(const TVRXInfoActualizacion&, int numero, bool preguntar, int total)> OnAntesFase;
  // While a stage archive arrives: bytes received, size (-1 unknown).
  std::function<void(const TVRXInfoActualizacion&, uint64_t recibidos, int64_t total)> OnProgresoFase;
  // After each stage, also when nothing was installed.
  std::function<void(const TVRXInfoActualizacion&, int numero, int total, TResultadoFase, const std::string& detalle)>
      OnFaseDescargada;

private:
  struct TFaseInstalada {
    std::string Carpeta;  // upper case
    std::string Version;
    std::string Huella;
  };
  // What the worker and the main thread share; the worker holds its own
  // reference, so a worker that outlives a cancelled wait touches nothing else.
  struct TCompartido {
    std::mutex Cerrojo;
    bool Comprobando = false;
    std::string Respuesta;
    std::atomic<bool> Cancelar{false};
  };

  void Detener();

  std::shared_ptr<IDescargador> FDescargador;
  std::shared_ptr<TCompartido> FCompartido;
  std::thread FHilo;
  std::vector<TFaseInstalada> FCatalogo;
};
