// One web request of the game: a GET whose whole body is the reply. It runs
// on a worker thread (see ThreadWeb.h) and never on the main thread.
//
// Every failure gives the empty reply: a transport error, a status other than
// 200, the deadline passed, a body larger than kRespuestaMaxima, a redirect
// that is not allowed or one too many. The deadline covers the whole request:
// connecting, every redirect and the whole body.
//
// The request is a seam: the game uses libcurl (CrearPeticionCurl), tests put
// a fake in its place.
#pragma once

#include <atomic>
#include <memory>
#include <string>

namespace web {

inline constexpr size_t kRespuestaMaxima = 1024 * 1024;  // bytes of a reply
inline constexpr int kRedireccionesMaximas = 3;

class IPeticionWeb {
public:
  virtual ~IPeticionWeb() = default;
  // GET `url` within `tiempoEsperaMs` in all; the body, or "" on any failure.
  // `cancelar` turning true ends the request early (with "") — the program is
  // closing. Called from worker threads, possibly from two at once.
  virtual std::string Obtener(const std::string& url, int tiempoEsperaMs, const std::atomic<bool>& cancelar) = 0;
};

// A redirect from `desde` to `hacia` may be followed: both absolute http or
// https addresses, and the scheme kept or raised from http to https (never
// lowered from https to http).
bool RedireccionPermitida(const std::string& desde, const std::string& hacia);

struct TOpcionesCurl {
  // Certificates trusted for https besides the system's ("" = the system's
  // only). Tests that serve https with a certificate of their own name it.
  std::string FicheroCA;
};

// The real request over libcurl. Certificates and host names are verified;
// only http and https are spoken; cookies are kept in memory for the life of
// the object (shared by every request it makes) and never written anywhere.
std::unique_ptr<IPeticionWeb> CrearPeticionCurl(const TOpcionesCurl& opciones = {});

}  // namespace web
