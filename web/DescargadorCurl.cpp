// IDescargador over libcurl.
#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>

#include "platform/Navegador.h"
#include "platform/Texto.h"
#include "web/Descargador.h"

namespace {

// libcurl's global setup runs once per process, before the first handle is made; std::call_once
// makes threads that arrive together wait for it.
void IniciarCurl() {
  static std::once_flag una;
  std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The state one request shares with its callbacks: the body goes to Cuerpo when it is set, else to
// Fd. The flags record why a callback stopped the transfer, which libcurl's error code cannot
// tell.
struct TTransferencia {
  const TOpcionesDescarga* Opciones = nullptr;
  std::string* Cuerpo = nullptr;  // into memory
  int Fd = -1;                    // or into a file
  uint64_t Recibidos = 0;
  bool Excedido = false;
  bool ErrorEscritura = false;
  bool Cancelado = false;
};

size_t AlRecibir(char* datos, size_t tam, size_t n, void* usuario) {
  auto& t = *static_cast<TTransferencia*>(usuario);
  const size_t bytes = tam * n;
  // The cap is checked before anything is kept: with a cap of 1,048,576 and 1,048,000 bytes
  // already in, a chunk of 1,000 makes 1,049,000, so none of it is written and returning 0 aborts
  // the transfer.
  if (t.Recibidos + bytes > t.Opciones->MaximoBytes) {
    t.Excedido = true;
    return 0;
  }
  if (t.Cuerpo) {
    t.Cuerpo->append(datos, bytes);
  } else {
    // A write may take fewer bytes than asked or be interrupted by a signal; the loop goes on
    // until the whole chunk is on disk.
    size_t hecho = 0;
    while (hecho < bytes) {
      const ssize_t w = write(t.Fd, datos + hecho, bytes - hecho);
      if (w < 0) {
        if (errno == EINTR) continue;
        t.ErrorEscritura = true;
        return 0;
      }
      hecho += static_cast<size_t>(w);
    }
  }
  t.Recibidos += bytes;
  return bytes;
}

int AlProgresar(void* usuario, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
  auto& t = *static_cast<TTransferencia*>(usuario);
  if (t.Opciones->Cancelar && t.Opciones->Cancelar->load()) {
    t.Cancelado = true;
    return 1;
  }
  // The cancel flag is checked first, so Progreso is not called once cancelled; libcurl's total of
  // 0, a size not known yet, becomes -1.
  if (t.Opciones->Progreso && !t.Opciones->Progreso(t.Recibidos, total > 0 ? static_cast<int64_t>(total) : -1)) {
    t.Cancelado = true;
    return 1;
  }
  return 0;
}

bool EsHttps(const std::string& direccion) {
  return texto::MinusculasAscii(direccion.substr(0, 8)) == "https://";
}

bool Ejecutar(const std::string& direccion, TTransferencia& t, std::string* error) {
  auto fallo = [error](const std::string& e) {
    if (error) *error = e;
    return false;
  };
  if (!DireccionWebValida(direccion)) return fallo("not an http or https address");
  IniciarCurl();
  CURL* c = curl_easy_init();
  if (!c) return fallo("cannot start a request");
  const TOpcionesDescarga& o = *t.Opciones;
  curl_easy_setopt(c, CURLOPT_URL, direccion.c_str());
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect keeps the scheme or goes up from http to https, never down.
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, EsHttps(direccion) ? "https" : "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 3L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // An HTTP status of 400 or more ends the request as an error.
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(c, CURLOPT_COOKIEFILE, "");  // cookies kept for the request's redirects only
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(o.PlazoConexionMs));
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(o.PlazoTotalMs));
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  // The silence time-out is whole seconds below one byte per second, at least 1: 20000 ms gives 20
  // s, 500 ms gives 1 s.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, std::max(1L, static_cast<long>(o.PlazoSilencioMs / 1000)));
  // A size the server announces above the cap is refused before the body arrives; AlRecibir
  // catches replies that announce none.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.MaximoBytes));
  curl_easy_setopt(c, CURLOPT_USERAGENT, "Frelkin Zorurazer Online 0.22A");
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, AlRecibir);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, AlProgresar);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  const CURLcode r = curl_easy_perform(c);
  curl_easy_cleanup(c);
  // The flags are read before the code, because a callback that stopped the transfer makes libcurl
  // report only a generic write or abort error.
  if (t.Excedido || r == CURLE_FILESIZE_EXCEEDED) return fallo("the reply is larger than allowed");
  if (t.Cancelado) return fallo("cancelled");
  if (t.ErrorEscritura) return fallo("cannot write the file");
  if (r != CURLE_OK) return fallo(curl_easy_strerror(r));
  if (t.Recibidos == 0) return fallo("empty reply");
  return true;
}

class TDescargadorCurl : public IDescargador {
public:
  bool Pedir(const std::string& direccion, std::string& cuerpo, const TOpcionesDescarga& opciones,
             std::string* error) override {
    // The body is emptied before and again after a failure, so a caller never gets part of a
    // reply.
    cuerpo.clear();
    TTransferencia t;
    t.Opciones = &opciones;
    t.Cuerpo = &cuerpo;
    if (Ejecutar(direccion, t, error)) return true;
    cuerpo.clear();
    return false;
  }

  bool Bajar(const std::string& direccion, const std::string& fichero, const TOpcionesDescarga& opciones,
             std::string* error) override {
    // O_EXCL fails when the path exists and O_NOFOLLOW when it is a symbolic link; such a failure
    // returns before any unlink, so what was already there stays.
    const int fd = open(fichero.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (error) *error = "cannot create the file";
      return false;
    }
    TTransferencia t;
    t.Opciones = &opciones;
    t.Fd = fd;
    bool bien = Ejecutar(direccion, t, error);
    // The data are flushed and the close is checked, so a write error the system reports late
    // still fails; on any failure the partial file is removed.
    if (bien && fsync(fd) != 0) {
      if (error) *error = "cannot write the file";
      bien = false;
    }
    if (close(fd) != 0 && bien) {
      if (error) *error = "cannot write the file";
      bien = false;
    }
    if (!bien) unlink(fichero.c_str());
    return bien;
  }
};

}  // namespace

std::shared_ptr<IDescargador> CrearDescargadorCurl() { return std::make_shared<TDescargadorCurl>(); }
