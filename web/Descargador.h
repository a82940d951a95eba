// The updater's own requests: a short reply fetched into memory (the update
// list) and a file fetched to disk (a stage archive). Both follow the rules
// every web request of the game keeps:
//  - only absolute http and https addresses are asked for;
//  - at most 3 redirects, each to the same scheme or from http up to https,
//    never from https down to http;
//  - certificates and host names are verified;
//  - a connect time-out, a time-out while no byte arrives, a total deadline
//    and a size cap; a reply over the cap is refused (a file is never kept
//    cut short);
//  - an HTTP error status is a failure, and so is an empty body.
// Tests replace the implementation with a fake.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct TOpcionesDescarga {
  int PlazoConexionMs = 20000;
  int PlazoSilencioMs = 20000;   // no byte for this long ends the request
  int PlazoTotalMs = 30000;
  uint64_t MaximoBytes = 1u << 20;
  // Called as data arrive: bytes received so far and the size the server
  // announced (-1 when it gave none). Returning false cancels.
  std::function<bool(uint64_t recibidos, int64_t total)> Progreso;
  // Set from another thread to cancel (the check's worker on shutdown).
  const std::atomic<bool>* Cancelar = nullptr;
};

class IDescargador {
public:
  virtual ~IDescargador() = default;
  // The body of `direccion`; false (with the reason in English) on any failure.
  virtual bool Pedir(const std::string& direccion, std::string& cuerpo, const TOpcionesDescarga& opciones,
                     std::string* error = nullptr) = 0;
  // Writes the body into the new file `fichero` (a file-system path, which
  // must not exist: it is created exclusively and never through a link). On
  // failure nothing is left at `fichero`.
  virtual bool Bajar(const std::string& direccion, const std::string& fichero, const TOpcionesDescarga& opciones,
                     std::string* error = nullptr) = 0;
};

// The implementation over libcurl. Safe to use from several threads at once
// (each request has its own handle).
std::shared_ptr<IDescargador> CrearDescargadorCurl();
