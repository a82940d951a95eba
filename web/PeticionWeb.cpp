/*
 * Fetches a web address by GET over libcurl into a string, which is empty on any failure. Obtener
 * follows redirects itself, one hop at a time through Una, so each change of scheme is checked by
 * RedireccionPermitida and every hop shares one deadline and the caller's cancel flag. Una runs a
 * single transfer with certificates and host names verified and its body capped at
 * kRespuestaMaxima. All requests of one TPeticionCurl share a cookie jar through a libcurl share
 * handle whose lock callbacks use the object's mutexes, so a cookie set on one hop goes with the
 * next.
 */
#include "web/PeticionWeb.h"

#include <curl/curl.h>

#include <array>
#include <chrono>
#include <mutex>

#include "platform/Texto.h"

namespace web {

namespace {

// "http", "https", or "" for anything else.
std::string Esquema(const std::string& url) {
  const std::string inicio = texto::MinusculasAscii(url.substr(0, 8));
  if (inicio.rfind("https://", 0) == 0) return "https";
  if (inicio.rfind("http://", 0) == 0) return "http";
  return std::string();
}

void IniciarCurl() {
  static std::once_flag una;
  std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

class TPeticionCurl final : public IPeticionWeb {
public:
  // The share handle gives every request of this object one cookie jar; if it cannot be made, each
  // request keeps its own cookies. USERDATA lets the static lock callbacks reach this object's
  // mutexes.
  explicit TPeticionCurl(TOpcionesCurl opciones) : FOpciones(std::move(opciones)) {
    IniciarCurl();
    FCompartido = curl_share_init();
    if (FCompartido) {
      curl_share_setopt(FCompartido, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
      curl_share_setopt(FCompartido, CURLSHOPT_LOCKFUNC, &TPeticionCurl::Bloquear);
      curl_share_setopt(FCompartido, CURLSHOPT_UNLOCKFUNC, &TPeticionCurl::Desbloquear);
      curl_share_setopt(FCompartido, CURLSHOPT_USERDATA, this);
    }
  }
  ~TPeticionCurl() override {
    if (FCompartido) curl_share_cleanup(FCompartido);
  }

  std::string Obtener(const std::string& url, int tiempoEsperaMs, const std::atomic<bool>& cancelar) override {
    using Reloj = std::chrono::steady_clock;
    // One deadline covers every hop, at least 1 ms even for a zero or negative time-out; each hop
    // gets only what remains.
    const auto limite = Reloj::now() + std::chrono::milliseconds(std::max(tiempoEsperaMs, 1));
    std::string actual = url;
    // The first request plus kRedireccionesMaximas redirects: with a limit of 3, a fourth redirect
    // leaves the loop and fails.
    for (int salto = 0; salto <= kRedireccionesMaximas; ++salto) {
      if (Esquema(actual).empty() || cancelar.load()) return std::string();
      const auto quedan = std::chrono::duration_cast<std::chrono::milliseconds>(limite - Reloj::now()).count();
      if (quedan <= 0) return std::string();
      std::string cuerpo, siguiente;
      const long estado = Una(actual, static_cast<long>(quedan), cancelar, cuerpo, siguiente);
      // Only 200 is success; any other status, a transport error (0), a redirect with no target or
      // one RedireccionPermitida refuses gives an empty string.
      if (estado == 200) return cuerpo;
      const bool redireccion = estado == 301 || estado == 302 || estado == 303 || estado == 307 || estado == 308;
      if (!redireccion || siguiente.empty() || !RedireccionPermitida(actual, siguiente)) return std::string();
      actual = siguiente;
    }
    return std::string();  // one redirect too many
  }

private:
  struct TCuerpo {
    std::string* Datos;
    bool Excedido = false;
  };

  static size_t Escribir(char* datos, size_t tam, size_t n, void* usuario) {
    auto* c = static_cast<TCuerpo*>(usuario);
    const size_t bytes = tam * n;
    if (c->Datos->size() + bytes > kRespuestaMaxima) {
      c->Excedido = true;
      return 0;  // ends the transfer with an error
    }
    c->Datos->append(datos, bytes);
    return bytes;
  }

  // Polled by libcurl during the transfer; a set cancel flag returns 1, which aborts it.
  static int Progreso(void* usuario, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(usuario)->load() ? 1 : 0;
  }

  static void Bloquear(CURL*, curl_lock_data dato, curl_lock_access, void* usuario) {
    static_cast<TPeticionCurl*>(usuario)->Cerrojo(dato).lock();
  }
  static void Desbloquear(CURL*, curl_lock_data dato, void* usuario) {
    static_cast<TPeticionCurl*>(usuario)->Cerrojo(dato).unlock();
  }
  // Each kind of shared data has its own mutex; a kind outside the array falls back to the first.
  std::mutex& Cerrojo(curl_lock_data dato) {
    const auto i = static_cast<size_t>(dato);
    return FCerrojos[i < FCerrojos.size() ? i : 0];
  }

  // One GET without following redirects: the status (0 on a transport error),
  // the body of a 200 reply and the address a redirect names.
  long Una(const std::string& url, long quedanMs, const std::atomic<bool>& cancelar, std::string& cuerpo,
           std::string& siguiente) {
    CURL* c = curl_easy_init();
    if (!c) return 0;
    TCuerpo destino{&cuerpo};
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // libcurl does not follow redirects here, but CURLINFO_REDIRECT_URL still gives the target,
    // which Obtener checks before the next hop.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, quedanMs);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, quedanMs);
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kRespuestaMaxima));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &TPeticionCurl::Escribir);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &destino);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &TPeticionCurl::Progreso);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&cancelar));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // An empty FicheroCA keeps libcurl's default certificate store.
    if (!FOpciones.FicheroCA.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, FOpciones.FicheroCA.c_str());
    curl_easy_setopt(c, CURLOPT_USERAGENT, "FrelkinZorurazerOnline/0.22A");
    // Cookies: the engine is switched on with no file to read; the jar is
    // the shared handle, which lives in memory for the run.
    curl_easy_setopt(c, CURLOPT_COOKIEFILE, "");
    if (FCompartido) curl_easy_setopt(c, CURLOPT_SHARE, FCompartido);

    long estado = 0;
    // The status is read only after a clean, uncapped transfer; otherwise it stays 0, which
    // Obtener treats as a failure.
    if (curl_easy_perform(c) == CURLE_OK && !destino.Excedido) {
      curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &estado);
      char* direccion = nullptr;
      if (curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &direccion) == CURLE_OK && direccion) siguiente = direccion;
    }
    curl_easy_cleanup(c);
    // A body is kept only for 200, so the text of a redirect or error page never reaches the
    // caller.
    if (estado != 200) cuerpo.clear();
    return estado;
  }

  TOpcionesCurl FOpciones;
  CURLSH* FCompartido = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> FCerrojos;
};

}  // namespace

// Both schemes must be http or https; the same scheme or http to https passes, while https to
// http, or an ftp address on either side, is refused.
bool RedireccionPermitida(const std::string& desde, const std::string& hacia) {
  const std::string de = Esquema(desde), a = Esquema(hacia);
  if (de.empty() || a.empty()) return false;
  return de == a || (de == "http" && a == "https");
}

std::unique_ptr<IPeticionWeb> CrearPeticionCurl(const TOpcionesCurl& opciones) {
  return std::make_unique<TPeticionCurl>(opciones);
}

}  // namespace web
