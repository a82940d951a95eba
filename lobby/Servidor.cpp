/*
 * Runs the lobby's HTTP server on cpp-httplib and answers the game's query endpoints and the HTML
 * pages. The constructor registers every route through Rutas; Enlazar binds the port, Servir
 * blocks listening, and Parar stops it from another thread. Game handlers read capped fields with
 * TCampos, rate-limit with FLimites, check the account with ComprobarCuenta, then write to
 * FAlmacen. Each change bumps FVersionPartidas, which invalidates the text cached by
 * ListaPartidas. Exceptions in a wrapped handler become a fallback reply in the route's own
 * format.
 */
#include "lobby/Servidor.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <httplib.h>

#include <chrono>
#include <ctime>
#include <mutex>
#include <thread>

#include "engine/VRXMapa.h"
#include "lobby/Acceso.h"
#include "lobby/Paginas.h"
#include "lobby/Protocolo.h"
#include "platform/Md5.h"
#include "platform/Rutas.h"
#include "platform/Texto.h"
#include "platform/Url.h"

namespace lobby {

namespace {

// Every reply to the game is declared as Windows-1252 text.
constexpr const char* kTipoJuegoTexto = "text/plain; charset=windows-1252";
constexpr const char* kTipoHtml = "text/html; charset=utf-8";
// The most games written into a single list reply.
constexpr int kPartidasMaximas = 500;
constexpr int kJugadoresPorPagina = 20;
// Minimum seconds between two expiry sweeps in Caducar.
constexpr int64_t kPeriodoCaducidad = 10;

// Caps of the game's fields (bytes, decoded). A longer value makes the whole
// request bad.
constexpr size_t kMaxNombre = 32;      // account and player names
constexpr size_t kMaxMd5 = 32;         // Pas, NPa, CRC, CRF, CRE
// Eleven bytes are enough for "-2147483648".
constexpr size_t kMaxNumero = 11;
constexpr size_t kMaxCorto = 8;        // SVe, Lng, flags
constexpr size_t kMaxComentario = 100; // the create window's comment box
constexpr size_t kMaxJugadores = 300;  // up to eight names joined by " , "
constexpr size_t kMaxEquipo = 32;
constexpr size_t kMaxFase = 255;
constexpr size_t kMaxIdioma = 32;
// Forty-five bytes is the longest textual IPv6 address, in its IPv4-mapped form.
constexpr size_t kMaxIp = 45;
// Registration form.
constexpr size_t kMaxClaveFormulario = 64;

// Set by the pre-routing handler and read back by the logger to time the same request.
thread_local std::chrono::steady_clock::time_point tInicioPeticion;

// The query is cut from the raw target after the first '?', so TCampos applies its own decoding
// and first-wins rule. With no '?', every field reads as "".
std::string Consulta(const httplib::Request& req) {
  const size_t q = req.target.find('?');
  return q == std::string::npos ? std::string() : req.target.substr(q + 1);
}

void ResponderJuego(httplib::Response& res, const std::string& cuerpo) {
  res.set_content(cuerpo, kTipoJuegoTexto);
}

// The policy allows no scripts and only same-origin styles, images and form posts.
void ResponderHtml(httplib::Response& res, const std::string& html, int estado = 200) {
  res.status = estado;
  res.set_header("Content-Security-Policy",
                 "default-src 'none'; style-src 'self'; img-src 'self'; form-action 'self'; base-uri 'none'");
  res.set_header("X-Content-Type-Options", "nosniff");
  res.set_header("Referrer-Policy", "no-referrer");
  res.set_content(html, kTipoHtml);
}

// Any 127.x.x.x address or ::1 counts as loopback.
bool EsLoopback(const std::string& ip) { return ip == "127.0.0.1" || ip.rfind("127.", 0) == 0 || ip == "::1"; }

// Lets DireccionCliente accept a forwarded entry only when it parses as a literal IPv4 or IPv6
// address.
bool IpNumerica(const std::string& ip) {
  unsigned char b[16];
  return inet_pton(AF_INET, ip.c_str(), b) == 1 || inet_pton(AF_INET6, ip.c_str(), b) == 1;
}

// The log time is UTC, in ISO 8601 form with a trailing Z.
std::string HoraLog() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char b[32];
  std::strftime(b, sizeof b, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return b;
}

// Paths in the log: printable and short (the query string never reaches it).
std::string RutaLog(const std::string& ruta) {
  // Keeps the first 200 bytes and turns blanks, control bytes and DEL into '?'. A path therefore
  // cannot break a log line or add space-separated fields to it.
  std::string r = ruta.substr(0, 200);
  for (char& c : r) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 33 || b == 127) c = '?';
  }
  return r;
}

// A value that is not a number in 1..1000000 gives def. For example, "0" or "abc" gives def, and
// "3" gives 3.
int ParametroPagina(const std::string& valor, int def) {
  int64_t v = 0;
  return LeerEntero(valor, 1, 1000000, v) ? static_cast<int>(v) : def;
}

}  // namespace

// The FLimites clock lambda only calls Ahora() when it is invoked, which happens after the body
// below has filled in a missing Reloj. Rutas registers the routes before any Enlazar.
TServidorLobby::TServidorLobby(TOpcionesLobby opciones, IBaseDatos& base)
    : FOpciones(std::move(opciones)),
      FAlmacen(base),
      FFases(FOpciones.CarpetaFases, FOpciones.CarpetaJuego),
      FLimites([this] { return Ahora(); }),
      FServidor(std::make_unique<httplib::Server>()) {
  if (!FOpciones.Reloj)
    FOpciones.Reloj = [] { return static_cast<int64_t>(std::time(nullptr)); };
  if (!FOpciones.Alcanzable) FOpciones.Alcanzable = PuertoAlcanzable;
  Rutas();
}

TServidorLobby::~TServidorLobby() { Parar(); }

// A port of 0 binds any free port. The result is the bound port, or -1 on failure. FSocketEscucha
// was recorded by the socket-options callback installed in Rutas.
int TServidorLobby::Enlazar() {
  int puerto = -1;
  if (FOpciones.Puerto == 0) puerto = FServidor->bind_to_any_port(FOpciones.Direccion);
  else if (FServidor->bind_to_port(FOpciones.Direccion, FOpciones.Puerto)) puerto = FOpciones.Puerto;
  // The library listens with a queue of 5 waiting connections; a burst of
  // new clients would have their connections dropped and retried a second
  // or more later. Listening again only makes the queue longer.
  if (puerto > 0 && FSocketEscucha >= 0) ::listen(FSocketEscucha, SOMAXCONN);
  return puerto;
}

// FEnServir marks the window that Parar waits on. If Parar has already run, FParar makes this
// return false without listening.
bool TServidorLobby::Servir() {
  FEnServir = true;
  const bool bien = !FParar && FServidor->listen_after_bind();
  FEnServir = false;
  return bien;
}

bool TServidorLobby::Sirviendo() const { return FServidor->is_running(); }

// Polls up to 5000 times at 1 ms each, about 5 s. It stops as soon as the server is running, or
// returns once Servir has left its window. The destructor also calls this.
void TServidorLobby::Parar() {
  FParar = true;
  // Servir may be about to start listening: wait (briefly) until it does, so
  // the stop is not lost.
  for (int i = 0; i < 5000; ++i) {
    if (FServidor->is_running()) {
      FServidor->stop();
      return;
    }
    if (!FEnServir) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

std::string TServidorLobby::DireccionCliente(const httplib::Request& req) const {
  std::string ip = req.remote_addr;
  if (ip.rfind("::ffff:", 0) == 0 && ip.find('.') != std::string::npos) ip = ip.substr(7);
  if (FOpciones.DetrasDeProxy && EsLoopback(ip) && req.has_header("X-Forwarded-For")) {
    // The proxy appends the address it saw last; earlier entries are the client's own word.
    const size_t n = req.get_header_value_count("X-Forwarded-For");
    const std::string cabecera = req.get_header_value("X-Forwarded-For", n - 1);
    const size_t coma = cabecera.rfind(',');
    const std::string ultima = texto::Recortar(coma == std::string::npos ? cabecera : cabecera.substr(coma + 1));
    if (IpNumerica(ultima)) ip = ultima;
  }
  return ip;
}

// Sweeps at most once per kPeriodoCaducidad seconds across all threads. Only the thread whose
// compare-exchange moves FUltimaCaducidad from the value it read runs the delete; the others
// return. The version is bumped only when rows were removed, so otherwise the cached list stays
// valid.
void TServidorLobby::Caducar() {
  const int64_t ahora = Ahora();
  int64_t ultima = FUltimaCaducidad.load();
  if (ahora - ultima < kPeriodoCaducidad) return;
  if (!FUltimaCaducidad.compare_exchange_strong(ultima, ahora)) return;
  if (FAlmacen.BorrarCaducadas(ahora - FOpciones.Caducidad) > 0) ++FVersionPartidas;
}

// The cached text is reused within the same second and list version. A new second, or any
// ++FVersionPartidas, makes the next call rebuild it under FLista.Mutex, so only one thread
// rebuilds at a time.
std::string TServidorLobby::ListaPartidas() {
  const int64_t ahora = Ahora();
  const uint64_t version = FVersionPartidas.load();
  std::lock_guard<std::mutex> cerrojo(FLista.Mutex);
  if (FLista.Ahora == ahora && FLista.Version == version) return FLista.Texto;
  std::string r = "$$";
  // Lists only games refreshed after now minus Caducidad, capped at kPartidasMaximas.
  for (const TPartidaLobby& p : FAlmacen.PartidasListadas(ahora - FOpciones.Caducidad, kPartidasMaximas)) {
    // Twelve fields, each ended by "#", then "$@#".
    r += TextoSeguro(p.Cuenta) + "#" + TextoSeguro(p.IP) + "#" + TextoSeguro(p.Equipo) + "#" +
         TextoSeguro(p.Fase) + "#" + std::to_string(p.NumeroJugadores) + "#" + std::to_string(p.Nivel) + "#" +
         TextoSeguro(p.Comentario) + "#" + TextoSeguro(p.Jugadores) + "#" + std::to_string(p.Version) + "#" +
         TextoSeguro(p.Pais) + "#S#" + std::to_string(p.Puerto) + "#$@#";
  }
  r += "$$";
  FLista.Texto = r;
  FLista.Ahora = ahora;
  FLista.Version = version;
  return r;
}

// Probes the game's port through the configured function, with EsperaAcceso as its wait.
bool TServidorLobby::Alcanzar(const std::string& ip, int puerto) {
  return FOpciones.Alcanzable(ip, puerto, FOpciones.EsperaAcceso);
}

// Returns "" on success or a marker. "*ERR1*" means this address has used up its password
// failures. "*ERR3*" means the name is unknown or not valid; a name that is not valid is never
// looked up. "*ERR4*" means the password is wrong, and only this case is counted against the
// address.
std::string TServidorLobby::ComprobarCuenta(const std::string& direccion, const std::string& nombreCp1252,
                                            const std::string& md5) {
  if (FLimites.Agotado("clave", direccion, FOpciones.FallosClave)) return "*ERR1*";
  const std::string nombre = ClaveCuenta(nombreCp1252);
  std::optional<TCuenta> cuenta;
  if (NombreCuentaValido(texto::Minusculas(nombreCp1252))) cuenta = FAlmacen.LeerCuenta(nombre);
  if (!cuenta) return "*ERR3*";
  if (!FClaves.Verificar(cuenta->Nombre, cuenta->Clave, md5)) {
    FLimites.Contar("clave", direccion, FOpciones.FallosClave);
    return "*ERR4*";
  }
  return "";
}

// ---------------------------------------------------------------------------
// Routes

void TServidorLobby::Rutas() {
  httplib::Server& s = *FServidor;
  const int hilos = FOpciones.Hilos;
  // Each request is handled on a pool of FOpciones.Hilos threads.
  s.new_task_queue = [hilos] { return new httplib::ThreadPool(static_cast<size_t>(hilos)); };
  // Only SO_REUSEADDR: a second lobby on the same port must fail to start,
  // not share the port with the first.
  s.set_socket_options([this](int socket) {
    const int uno = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &uno, sizeof uno);
    // Records the socket handed to the callback, so Enlazar can listen on it again with a longer
    // queue.
    FSocketEscucha = socket;
  });
  // Allows up to 100 requests per kept-alive connection. Bodies are capped at 64 KiB, reads time
  // out after 10 s and writes after 30 s.
  s.set_keep_alive_max_count(100);
  // Headers and body go out in separate writes; without this, a client that
  // delays its acknowledgements waits 40 ms for the body of every reply.
  s.set_tcp_nodelay(true);
  s.set_payload_max_length(64 * 1024);
  s.set_read_timeout(10, 0);
  s.set_write_timeout(30, 0);

  s.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
    tInicioPeticion = std::chrono::steady_clock::now();
    // Unhandled lets routing continue to the real handler.
    return httplib::Server::HandlerResponse::Unhandled;
  });
  s.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    // Logs nothing without a Registro file. The static mutex keeps lines from different worker
    // threads from interleaving. req.path carries no query, so account passwords never reach the
    // log.
    if (!FOpciones.Registro) return;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tInicioPeticion).count();
    char duracion[32];
    std::snprintf(duracion, sizeof duracion, "%.1fms", ms);
    const std::string linea = HoraLog() + " " + DireccionCliente(req) + " " + RutaLog(req.method) + " " +
                              RutaLog(req.path) + " " + std::to_string(res.status) + " " + duracion + "\n";
    static std::mutex mutex;
    std::lock_guard<std::mutex> cerrojo(mutex);
    std::fwrite(linea.data(), 1, linea.size(), FOpciones.Registro);
    std::fflush(FOpciones.Registro);
  });
  // Catches exceptions that the wrappers below do not, such as those from routes registered
  // without a wrapper.
  s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    res.status = 500;
    res.set_content("ERROR", "text/plain");
  });

  // A database failure tells the game that the web service is out for now.
  auto juego = [this](void (TServidorLobby::*manejador)(const httplib::Request&, httplib::Response&),
                      const char* siFalla) {
    // Catches std::exception, logs the time, path and message to stderr, and answers with siFalla.
    // siFalla is chosen per route in the form the game expects from that endpoint.
    return [this, manejador, siFalla](const httplib::Request& req, httplib::Response& res) {
      try {
        (this->*manejador)(req, res);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "%s %s: %s\n", HoraLog().c_str(), req.path.c_str(), e.what());
        ResponderJuego(res, siFalla);
      }
    };
  };
  auto pagina = [this](void (TServidorLobby::*manejador)(const httplib::Request&, httplib::Response&)) {
    // The same wrapper for pages, except that a failure answers with an HTML error page and status
    // 503.
    return [this, manejador](const httplib::Request& req, httplib::Response& res) {
      try {
        (this->*manejador)(req, res);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "%s %s: %s\n", HoraLog().c_str(), req.path.c_str(), e.what());
        ResponderHtml(res, Pagina("Error", "", "<p class=\"error\">El servidor no puede atender ahora. "
                                               "Inténtelo más tarde.</p>"), 503);
      }
    };
  };

  // Each fallback matches its endpoint's normal reply format. For example, the list and record
  // routes start with the header, then "*ERR1*".
  s.Get("/online/publicarpartida.php", juego(&TServidorLobby::PublicarPartida, "*ERR1*FFIINN"));
  s.Get("/online/borrarpartida.php", juego(&TServidorLobby::BorrarPartida, "ERROR"));
  s.Get("/online/partidaexistente.php", juego(&TServidorLobby::PartidaExistente, "ERROR"));
  s.Get("/online/leerpartidas.php", juego(&TServidorLobby::LeerPartidas, "@@1#0#0#0####@@*ERR1*FFIINN"));
  s.Get("/online/actualizarrecord.php", juego(&TServidorLobby::ActualizarRecord, "@@1#0#0#0####@@*ERR1*FFIINN"));
  s.Get("/cambiarcontrasenya.php", juego(&TServidorLobby::CambiarContrasenya, "ERR1"));
  // Not wrapped: an exception here reaches the exception handler and becomes 500 "ERROR".
  s.Get("/online/actualizaciones.php", [this](const httplib::Request& req, httplib::Response& res) {
    Actualizaciones(req, res);
  });
  // Captures one path segment before ".zip". Descarga checks it again with NombreSeguro.
  s.Get(R"(/descargas/fases/([^/]+)\.zip)",
        [this](const httplib::Request& req, httplib::Response& res) { Descarga(req, res); });

  s.Get("/", pagina(&TServidorLobby::PaginaInicio));
  s.Get("/index.php", pagina(&TServidorLobby::PaginaInicio));
  s.Post("/index.php", pagina(&TServidorLobby::PaginaInicio));
  s.Get("/registro.php", pagina(&TServidorLobby::PaginaRegistro));
  s.Post("/registro.php", pagina(&TServidorLobby::PaginaRegistro));
  s.Get("/jugadores.php", pagina(&TServidorLobby::PaginaJugadores));
  s.Get("/estilo.css", [](const httplib::Request&, httplib::Response& res) {
    // The style sheet is cached for an hour.
    res.set_header("Cache-Control", "max-age=3600");
    res.set_content(kEstilo, "text/css; charset=utf-8");
  });
  // Only two lower-case letters match, so the file name cannot leave the flag folder.
  s.Get(R"(/paises/([a-z]{2})\.gif)",
        [this](const httplib::Request& req, httplib::Response& res) { Bandera(req, res); });
  s.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
    // Only 404s outside .php paths get the HTML page. The game's endpoints and every other status
    // keep the library's default body.
    if (res.status == 404 && req.path.find(".php") == std::string::npos)
      ResponderHtml(res, Pagina("No encontrada", "", "<p class=\"error\">Esta página no existe.</p>"), 404);
  });
}

// ---------------------------------------------------------------------------
// Game requests

void TServidorLobby::PublicarPartida(const httplib::Request& req, httplib::Response& res) {
  const std::string ip = DireccionCliente(req);
  TCampos c(Consulta(req));
  // Every field is read before any check, so Excedido covers all their caps.
  const std::string ser = c.Leer("Ser", kMaxNombre), pas = c.Leer("Pas", kMaxMd5);
  const std::string ver = c.Leer("Ver", kMaxNumero);
  const std::string lng = c.Leer("Lng", kMaxCorto), com = c.Leer("Com", kMaxComentario);
  const std::string por = c.Leer("Por", kMaxNumero), nju = c.Leer("NJu", kMaxNumero);
  const std::string jug = c.Leer("Jug", kMaxJugadores), niv = c.Leer("Niv", kMaxNumero);
  const std::string equ = c.Leer("Equ", kMaxEquipo), fas = c.Leer("Fas", kMaxFase);
  const std::string nueva = c.Leer("Nueva", kMaxCorto);
  // Read only so that its cap applies.
  c.Leer("SVe", kMaxCorto);

  // Rate-limited per address before the version or account is looked at.
  if (!FLimites.Permitir("publicar", ip, FOpciones.Publicar)) return ResponderJuego(res, "*ERR1*FFIINN");
  int64_t version = 0;
  // A missing or bad Ver leaves version at 0, below kVersionJuego, so that game is told to update.
  LeerEntero(ver, 0, 32767, version);
  if (version < kVersionJuego) return ResponderJuego(res, "*ERR2*FFIINN");
  // Without "&&" in the reply the game says it could not publish.
  int64_t puerto = 0, numero = 0, nivel = 0;
  // An empty Niv counts as "0". An empty Fas is allowed, but a non-empty one must pass
  // NombreSeguro.
  if (c.Excedido() || !LeerEntero(por, 1, 65535, puerto) || !LeerEntero(nju, 0, 255, numero) ||
      !LeerEntero(niv.empty() ? "0" : niv, -32768, 32767, nivel) || (!fas.empty() && !NombreSeguro(fas)))
    return ResponderJuego(res, MensajeJuego("los datos de la partida no son validos.") + "FFIINN");
  const std::string error = ComprobarCuenta(ip, ser, pas);
  if (!error.empty()) return ResponderJuego(res, error + "FFIINN");

  TPartidaLobby p;
  p.IP = ip;
  p.Puerto = static_cast<int>(puerto);
  p.Cuenta = ClaveCuenta(ser);
  p.Equipo = texto::Cp1252AUtf8(equ);
  p.Fase = texto::Cp1252AUtf8(fas);
  p.Nivel = static_cast<int>(nivel);
  p.Comentario = texto::Cp1252AUtf8(com);
  p.Jugadores = texto::Cp1252AUtf8(jug);
  p.NumeroJugadores = static_cast<int>(numero);
  p.Version = static_cast<int>(version);
  p.Pais = texto::Cp1252AUtf8(lng);
  p.Creada = p.Refrescada = Ahora();
  // A missing Nueva counts the same as any value other than "N".
  FAlmacen.PublicarPartida(p, nueva != "N");
  // The version is bumped before and after the probe. A list rebuilt while Alcanzar waits is then
  // not reused once the reachability mark is written.
  ++FVersionPartidas;
  // Listed only once the lobby itself has reached the game's port.
  FAlmacen.MarcarAlcanzada(ip, p.Puerto, Alcanzar(ip, p.Puerto));
  ++FVersionPartidas;
  Caducar();
  // The reply hands the game the address the lobby saw for it.
  ResponderJuego(res, "&&" + ip + "#OKFFIINN");
}

void TServidorLobby::BorrarPartida(const httplib::Request& req, httplib::Response& res) {
  const std::string cliente = DireccionCliente(req);
  TCampos c(Consulta(req));
  const std::string ip = c.Leer("IP", kMaxIp), textoPuerto = c.Leer("Puerto", kMaxNumero);
  int64_t puerto = 0;
  // Bad or oversized fields give "ERROR". A game that is not listed gives "OK", because there is
  // nothing left to remove.
  if (c.Excedido() || !LeerEntero(textoPuerto, 1, 65535, puerto)) return ResponderJuego(res, "ERROR");
  if (!FAlmacen.LeerPartida(ip, static_cast<int>(puerto))) return ResponderJuego(res, "OK");
  // The host removes its own game; anyone else only a game the lobby can no
  // longer reach (a new server after a hand-over removes the old listing).
  if (ip != cliente) {
    // A third party is rate-limited and refused while the listed port still answers.
    if (!FLimites.Permitir("publicar", cliente, FOpciones.Publicar)) return ResponderJuego(res, "ERROR");
    if (Alcanzar(ip, static_cast<int>(puerto))) return ResponderJuego(res, "ERROR");
  }
  FAlmacen.BorrarPartida(ip, static_cast<int>(puerto));
  ++FVersionPartidas;
  ResponderJuego(res, "OK");
}

void TServidorLobby::PartidaExistente(const httplib::Request& req, httplib::Response& res) {
  const std::string cliente = DireccionCliente(req);
  TCampos c(Consulta(req));
  const std::string ip = c.Leer("ip", kMaxIp), textoPuerto = c.Leer("port", kMaxNumero);
  int64_t puerto = 0;
  // Only the asking computer's own port is ever tried.
  if (c.Excedido() || ip != cliente || !LeerEntero(textoPuerto, 1, 65535, puerto))
    return ResponderJuego(res, "ERROR");
  if (!FLimites.Permitir("publicar", cliente, FOpciones.Publicar)) return ResponderJuego(res, "ERROR");
  const bool alcanzada = Alcanzar(ip, static_cast<int>(puerto));
  // Only an existing listing gets its reachability updated, but the probe result is reported
  // either way.
  if (FAlmacen.LeerPartida(ip, static_cast<int>(puerto))) {
    FAlmacen.MarcarAlcanzada(ip, static_cast<int>(puerto), alcanzada);
    ++FVersionPartidas;
  }
  ResponderJuego(res, alcanzada ? "OK" : "ERROR");
}

void TServidorLobby::LeerPartidas(const httplib::Request& req, httplib::Response& res) {
  const std::string cliente = DireccionCliente(req);
  TCampos c(Consulta(req));
  const std::string ver = c.Leer("Ver", kMaxNumero), jug = c.Leer("Jug", kMaxNombre);
  const std::string pas = c.Leer("Pas", kMaxMd5);
  // These four fields are read only to apply their caps.
  c.Leer("SVer", kMaxCorto);
  c.Leer("Lng", kMaxCorto);
  c.Leer("Idm", kMaxIdioma);
  c.Leer("idp", kMaxNumero);
  std::string r = kCabecera;
  int64_t version = 0;
  LeerEntero(ver, 0, 32767, version);
  // The version check runs before Excedido, so old games are told to update even when a field is
  // oversized.
  if (version < kVersionJuego) return ResponderJuego(res, r + "*ERR2*FFIINN");
  if (c.Excedido()) return ResponderJuego(res, r + MensajeJuego("la consulta no es valida.") + "FFIINN");
  const std::string error = ComprobarCuenta(cliente, jug, pas);
  if (!error.empty()) return ResponderJuego(res, r + error + "FFIINN");

  // Expired games are removed before the list is built or taken from the cache.
  Caducar();
  ResponderJuego(res, r + ListaPartidas() + "FFIINN");
}

void TServidorLobby::ActualizarRecord(const httplib::Request& req, httplib::Response& res) {
  const std::string cliente = DireccionCliente(req);
  TCampos c(Consulta(req));
  const std::string fas = c.Leer("Fas", kMaxFase), jug = c.Leer("Jug", kMaxNombre);
  const std::string pas = c.Leer("Pas", kMaxMd5), rec = c.Leer("Rec", kMaxNumero);
  const std::string ref = c.Leer("ReF", kMaxNumero), crc = c.Leer("CRC", kMaxMd5);
  const std::string crf = c.Leer("CRF", kMaxMd5), cre = c.Leer("CRE", kMaxMd5);
  const std::string ver = c.Leer("Ver", kMaxNumero), vfas = c.Leer("VFas", kMaxNumero);
  const std::string vic = c.Leer("Vic", kMaxCorto), onl = c.Leer("Onl", kMaxCorto);
  const std::string von = c.Leer("VOn", kMaxCorto), trk = c.Leer("trk", kMaxCorto);
  c.Leer("Lng", kMaxCorto);
  c.Leer("SVer", kMaxCorto);
  c.Leer("Idm", kMaxIdioma);
  c.Leer("idp", kMaxNumero);

  // The reply names the player it is about (the game reads at most 25 characters).
  const std::string r =
      std::string(kCabecera) + "*JUG*" + TextoSeguroConCaso(texto::Cp1252AUtf8(jug.substr(0, 25))) + "*J*";
  auto responder = [&](const std::string& marca) { ResponderJuego(res, r + marca + "FFIINN"); };

  // Check order: rate limit, version, fields, account, cheat flag, check value, stage, stage
  // version, stage fingerprint, enemy fingerprint. Each failure answers with its own marker.
  if (!FLimites.Permitir("records", cliente, FOpciones.Records)) return responder("*ERR1*");
  int64_t version = 0;
  LeerEntero(ver, 0, 32767, version);
  if (version < kVersionJuego) return responder("*ERR2*");
  int64_t puntosJuego = 0, puntosFase = 0, versionFase = 0;
  if (c.Excedido() || fas.empty() || !LeerEntero(rec, 0, INT32_MAX, puntosJuego) ||
      !LeerEntero(ref, 0, INT32_MAX, puntosFase))
    return responder("*ERR8*");
  const std::string error = ComprobarCuenta(cliente, jug, pas);
  if (!error.empty()) return responder(error);
  // Scores made with a cheat are never kept (the game has already told the player).
  if (trk == "S") return responder("*ERR8*");
  // Computed over the raw field texts, so "007" and "7" give different values.
  if (crc != CrcRecord(rec, fas, jug, ref)) return responder("*ERR5*");

  const std::optional<TFaseLobby> fase = NombreSeguro(fas) ? FFases.Buscar(fas) : std::nullopt;
  if (!fase) return responder("*ERR7*");
  int64_t versionServidor = 0;
  // Enforced only when the server's stage version parses. The game's VFas must then parse and be
  // at least that value. For example, server "3" with VFas "2" gives *ERR9*, and a missing VFas
  // also gives *ERR9*.
  if (LeerEntero(texto::Recortar(fase->Version), INT32_MIN, INT32_MAX, versionServidor) &&
      (!LeerEntero(vfas, INT32_MIN, INT32_MAX, versionFase) || versionFase < versionServidor))
    return responder("*ERR9*");
  if (crf != fase->Huella) return responder("*ERR6*");
  const std::string enemigos = FFases.HuellaEnemigos();
  // An empty enemy fingerprint skips the CRE check.
  if (!enemigos.empty() && cre != enemigos) return responder("*ERR6*");

  TRecord record;
  record.Jugador = ClaveCuenta(jug);
  // Stored as the stage folder in upper case, converted to UTF-8, whatever case the game sent.
  record.Fase = texto::Cp1252AUtf8(texto::Mayusculas(fase->Carpeta));
  record.PuntosFase = puntosFase;
  record.PuntosJuego = puntosJuego;
  record.Llegadas = vic == "S" ? 1 : 0;
  // Counts as a win only when both VOn and Onl are "S".
  record.Victorias = (von == "S" && onl == "S") ? 1 : 0;
  record.Instante = Ahora();
  FAlmacen.GuardarRecord(record);
  responder("OK");
}

void TServidorLobby::CambiarContrasenya(const httplib::Request& req, httplib::Response& res) {
  const std::string cliente = DireccionCliente(req);
  TCampos c(Consulta(req));
  const std::string jug = c.Leer("Jug", kMaxNombre), pas = c.Leer("Pas", kMaxMd5);
  const std::string npa = c.Leer("NPa", kMaxMd5);
  // ERR1: could not change it; ERR2: wrong name or password; ERR3: a field is missing.
  if (c.Excedido()) return ResponderJuego(res, "ERR1");
  if (jug.empty() || pas.empty() || npa.empty()) return ResponderJuego(res, "ERR3");
  // The new password must already be an MD5 hex digest, the form the game sends.
  if (!EsMd5Hex(npa)) return ResponderJuego(res, "ERR1");
  const std::string error = ComprobarCuenta(cliente, jug, pas);
  // A lockout "*ERR1*" maps to ERR1. Both "*ERR3*" and "*ERR4*" map to ERR2.
  if (error == "*ERR1*") return ResponderJuego(res, "ERR1");
  if (!error.empty()) return ResponderJuego(res, "ERR2");
  const std::string nombre = ClaveCuenta(jug);
  const std::optional<TCuenta> cuenta = FAlmacen.LeerCuenta(nombre);
  // Calcular returns "" on failure, which answers ERR1 without any change.
  const std::string nueva = FClaves.Calcular(npa);
  if (!cuenta || nueva.empty() || !FAlmacen.CambiarClave(nombre, cuenta->Clave, nueva))
    return ResponderJuego(res, "ERR1");
  FClaves.Olvidar(nombre);
  ResponderJuego(res, "OK");
}

// ---------------------------------------------------------------------------
// Stages

void TServidorLobby::Actualizaciones(const httplib::Request&, httplib::Response& res) {
  // "UPDATESBRUMO", then one entry per stage: F#folder#name#digest#version#$@#.
  // No program entry: program packages are never offered.
  std::string r = "UPDATESBRUMO";
  for (const TFaseLobby& f : *FFases.Fases()) {
    // The folder is written as it is, so a folder containing # or $ is left out of the list.
    if (f.Carpeta.find_first_of("#$") != std::string::npos) continue;  // cannot be written in the list
    std::string nombre = f.Nombre, version = texto::Recortar(f.Version);
    // In the name and version, #, $ and control bytes become blanks so they cannot split the
    // entry.
    for (std::string* t : {&nombre, &version})
      for (char& ch : *t)
        if (ch == '#' || ch == '$' || static_cast<unsigned char>(ch) < 32) ch = ' ';
    r += "F#" + f.Carpeta + "#" + nombre + "#" + f.Huella + "#" + version + "#$@#";
  }
  ResponderJuego(res, r);
}

void TServidorLobby::Descarga(const httplib::Request& req, httplib::Response& res) {
  const std::string nombre = req.matches[1];
  std::optional<TFaseLobby> fase;
  if (NombreSeguro(nombre)) fase = FFases.Buscar(nombre);
  std::shared_ptr<const std::string> bytes;
  // The lambda keeps its own copy of the shared_ptr, so the bytes stay alive while the reply
  // streams.
  if (fase) bytes = FFases.Archivo(*fase);
  if (!bytes) {
    res.status = 404;
    return res.set_content("", "text/plain");
  }
  res.set_content_provider(bytes->size(), "application/zip",
                           [bytes](size_t desde, size_t largo, httplib::DataSink& sink) {
                             // Writes at most 256 KiB from offset desde per call. The library
                             // calls again until the declared size has been sent.
                             sink.write(bytes->data() + desde, std::min<size_t>(largo, 256 * 1024));
                             return true;
                           });
}

void TServidorLobby::Bandera(const httplib::Request& req, httplib::Response& res) {
  const std::string codigo = req.matches[1];
  std::string datos;
  const TRutas rutas(FFases.CarpetaJuego());
  // A missing or unreadable flag gives a 404 with no body.
  if (!rutas.Leer("Paises\\" + codigo + ".gif", datos)) {
    res.status = 404;
    return;
  }
  res.set_header("Cache-Control", "max-age=86400");
  res.set_content(datos, "image/gif");
}

// ---------------------------------------------------------------------------
// Pages

void TServidorLobby::PaginaInicio(const httplib::Request& req, httplib::Response& res) {
  // Parses the posted form body. Only PG=si adds the notice.
  const url::TPares formulario = url::LeerConsulta(req.body, true);
  bool periodico = false;
  for (const auto& [clave, valor] : formulario)
    if (clave == "PG" && valor == "si") periodico = true;

  // Uses the same age window as the game list, so the count matches what the game sees.
  const int64_t desde = Ahora() - FOpciones.Caducidad;
  const auto fases = FFases.Fases();
  std::string cuerpo;
  if (periodico)
    cuerpo += "<p class=\"aviso\">Aviso periódico: revise las novedades antes de seguir jugando. "
              "Esta página se cierra sola en unos segundos.</p>";
  cuerpo += "<h2>Novedades</h2><p>Bienvenido al servidor de partidas de Frelkin Zorurazer Online. "
            "Aquí se listan las partidas abiertas, se guardan los records de cada fase y se ofrecen "
            "las fases nuevas y actualizadas.</p>";
  cuerpo += "<div class=\"cifras\"><div><b>" + std::to_string(FAlmacen.NumeroJugadores()) +
            "</b>jugadores registrados</div><div><b>" + std::to_string(FAlmacen.NumeroPartidasListadas(desde)) +
            "</b>partidas abiertas</div><div><b>" + std::to_string(fases->size()) +
            "</b>fases disponibles</div></div>";
  cuerpo += "<h2>Jugar online</h2><p>Regístrese en la página de <a href=\"/registro.php\">registro</a> "
            "y escriba su usuario y contraseña en el juego. Para crear una partida, abra el puerto TCP de la "
            "partida (6500 si no lo cambia) en su router: el servidor comprueba que se puede llegar a él antes "
            "de listarla.</p>";
  if (!fases->empty()) {
    cuerpo += "<h2>Fases disponibles</h2><table><tr><th>Fase</th><th class=\"num\">Nivel</th>"
              "<th class=\"num\">Versión</th><th>Descarga</th></tr>";
    for (const TFaseLobby& f : *fases) {
      // The folder is lower-cased and percent-encoded for the URL, then HTML-escaped for the
      // attribute.
      const std::string enlace = "/descargas/fases/" + url::CodificarPorCiento(texto::Minusculas(f.Carpeta)) + ".zip";
      cuerpo += "<tr><td>" + EscaparHtml(texto::Cp1252AUtf8(f.Nombre)) + "</td><td class=\"num\">" +
                std::to_string(f.Nivel) + "</td><td class=\"num\">" +
                EscaparHtml(texto::Cp1252AUtf8(texto::Recortar(f.Version))) + "</td><td><a href=\"" +
                EscaparHtml(enlace) + "\">" + EscaparHtml(texto::Cp1252AUtf8(texto::Minusculas(f.Carpeta))) +
                ".zip</a></td></tr>";
    }
    cuerpo += "</table><p class=\"nota\">El juego ofrece estas fases al arrancar y las instala solo.</p>";
  }
  ResponderHtml(res, Pagina("Inicio", "inicio", cuerpo));
}

void TServidorLobby::PaginaRegistro(const httplib::Request& req, httplib::Response& res) {
  const std::vector<std::string> paises = PaisesDisponibles(FFases.CarpetaJuego());
  // "es" is preselected until a form chooses another country.
  std::string nombre, pais = "es", mensaje;
  int estado = 200;
  bool hecho = false;
  if (req.method == "POST") {
    std::string clave, clave2;
    // The first nombre, clave and clave2 win, while the last pais wins.
    for (const auto& [k, v] : url::LeerConsulta(req.body, true)) {
      if (k == "nombre" && nombre.empty()) nombre = v;
      else if (k == "clave" && clave.empty()) clave = v;
      else if (k == "clave2" && clave2.empty()) clave2 = v;
      else if (k == "pais") pais = v;
    }
    // The form sends UTF-8; the game works in Windows-1252 and hashes those bytes.
    const std::string nombreCp = texto::Minusculas(texto::Utf8ACp1252(texto::Recortar(nombre)));
    // The password is not trimmed. Its length and blanks are checked on the Windows-1252 bytes.
    const std::string claveCp = texto::Utf8ACp1252(clave);
    const std::string cliente = DireccionCliente(req);
    if (!NombreCuentaValido(nombreCp)) {
      mensaje = "El nombre debe tener de 1 a 15 letras, cifras, guiones o puntos, sin espacios.";
    } else if (claveCp.empty() || claveCp.size() > kMaxClaveFormulario ||
               claveCp.find(' ') != std::string::npos) {
      mensaje = "La contraseña debe tener de 1 a 64 caracteres, sin espacios.";
    } else if (clave != clave2) {
      mensaje = "Las dos contraseñas no coinciden.";
    } else if (std::find(paises.begin(), paises.end(), pais) == paises.end()) {
      mensaje = "Elija un país de la lista.";
    } else if (FLimites.Agotado("registrar", cliente, FOpciones.Registrar)) {
      mensaje = "Se han registrado demasiadas cuentas desde esta dirección. Inténtelo más tarde.";
      estado = 429;
    } else if (FAlmacen.LeerCuenta(ClaveCuenta(nombreCp))) {
      mensaje = "Ese nombre ya está registrado.";
    } else {
      TCuenta cuenta;
      cuenta.Nombre = ClaveCuenta(nombreCp);
      // Derived from the MD5 of the Windows-1252 password bytes, the same digest the game sends as
      // Pas.
      cuenta.Clave = FClaves.Calcular(md5::DeTexto(claveCp));
      cuenta.Pais = pais;
      cuenta.Alta = Ahora();
      if (cuenta.Clave.empty()) {
        mensaje = "El servidor no puede atender ahora. Inténtelo más tarde.";
        estado = 503;
      } else if (!FAlmacen.CrearCuenta(cuenta)) {
        mensaje = "Ese nombre ya está registrado.";
      } else {
        FLimites.Contar("registrar", cliente, FOpciones.Registrar);
        hecho = true;
        // The page shows the stored, lower-case name rather than the typed one.
        nombre = cuenta.Nombre;
      }
    }
    // Any failure that has not set its own status answers 400.
    if (!hecho && estado == 200) estado = 400;
  }

  std::string cuerpo = "<h2>Registro de jugador</h2>";
  if (hecho) {
    cuerpo += "<p class=\"bien\" id=\"registrado\">Jugador <b>" + EscaparHtml(nombre) +
              "</b> registrado. Ya puede escribir su usuario y contraseña en el juego.</p>"
              "<p><a href=\"/jugadores.php\">Ver los jugadores y records</a></p>";
    return ResponderHtml(res, Pagina("Registro", "registro", cuerpo));
  }
  if (!mensaje.empty()) cuerpo += "<p class=\"error\" id=\"error\">" + EscaparHtml(mensaje) + "</p>";
  cuerpo += "<p>Con una cuenta puede publicar partidas, unirse a las de otros y guardar sus records.</p>"
            "<form class=\"registro\" method=\"post\" action=\"/registro.php\">"
            "<label for=\"nombre\">Usuario</label><input id=\"nombre\" name=\"nombre\" maxlength=\"15\" "
            "autocomplete=\"username\" required value=\"" + EscaparHtml(nombre) + "\">"
            "<label for=\"clave\">Contraseña</label><input id=\"clave\" name=\"clave\" type=\"password\" "
            "maxlength=\"64\" autocomplete=\"new-password\" required>"
            "<label for=\"clave2\">Repita la contraseña</label><input id=\"clave2\" name=\"clave2\" "
            "type=\"password\" maxlength=\"64\" autocomplete=\"new-password\" required>"
            "<label for=\"pais\">País</label><select id=\"pais\" name=\"pais\">";
  for (const std::string& p : paises)
    cuerpo += "<option value=\"" + EscaparHtml(p) + "\"" + (p == pais ? " selected" : "") + ">" +
              EscaparHtml(NombrePais(p)) + "</option>";
  cuerpo += "</select><button type=\"submit\" id=\"enviar\">Registrarse</button></form>"
            "<p class=\"nota\">El nombre se guarda en minúsculas. La contraseña nunca se guarda tal cual.</p>";
  ResponderHtml(res, Pagina("Registro", "registro", cuerpo), estado);
}

void TServidorLobby::PaginaJugadores(const httplib::Request& req, httplib::Response& res) {
  int pagina = 1;
  std::string jugador;
  for (const auto& [k, v] : url::LeerConsulta(Consulta(req), true)) {
    // A bad page number falls back to 1.
    if (k == "pagina") pagina = ParametroPagina(v, 1);
    else if (k == "jugador" && v.size() <= 64) jugador = texto::Cp1252AUtf8(texto::Minusculas(texto::Utf8ACp1252(v)));
  }
  const auto fases = FFases.Fases();
  // Maps a stored stage folder to the stage's display name, ignoring case. An unknown folder is
  // shown as it is.
  auto nombreFase = [&](const std::string& carpetaUtf8) {
    for (const TFaseLobby& f : *fases)
      if (texto::IgualesSinCaso(f.Carpeta, texto::Utf8ACp1252(carpetaUtf8))) return texto::Cp1252AUtf8(f.Nombre);
    return carpetaUtf8;
  };
  // Flag pictures are shown only when the game's Paises folder exists.
  const bool banderas = TRutas(FFases.CarpetaJuego()).ExisteCarpeta("Paises");

  const int64_t total = FAlmacen.NumeroJugadores();
  // Rounds the page count up, with at least one page. For example, 41 players give (41+19)/20 = 3
  // pages, and 0 players give 1.
  const int paginas = static_cast<int>(std::max<int64_t>(1, (total + kJugadoresPorPagina - 1) / kJugadoresPorPagina));
  // A page past the end shows the last page instead.
  pagina = std::min(pagina, paginas);
  std::string cuerpo;
  if (!jugador.empty()) {
    cuerpo += "<h2>Records de " + EscaparHtml(jugador) + "</h2>";
    const std::vector<TRecord> records = FAlmacen.RecordsDe(jugador);
    if (records.empty()) {
      cuerpo += "<p>Este jugador no tiene records todavía.</p>";
    } else {
      cuerpo += "<table id=\"records-jugador\"><tr><th>Fase</th><th class=\"num\">Puntos en la fase</th>"
                "<th class=\"num\">Mejor partida</th><th class=\"num\">Llegadas</th><th class=\"num\">Victorias</th>"
                "<th class=\"num\">Subidas</th><th>Último</th></tr>";
      for (const TRecord& r : records)
        cuerpo += "<tr><td>" + EscaparHtml(nombreFase(r.Fase)) + "</td><td class=\"num\">" +
                  std::to_string(r.PuntosFase) + "</td><td class=\"num\">" + std::to_string(r.PuntosJuego) +
                  "</td><td class=\"num\">" + std::to_string(r.Llegadas) + "</td><td class=\"num\">" +
                  std::to_string(r.Victorias) + "</td><td class=\"num\">" + std::to_string(r.Subidas) +
                  "</td><td>" + Fecha(r.Instante) + "</td></tr>";
      cuerpo += "</table>";
    }
  }

  cuerpo += "<h2>Jugadores</h2><p>Jugadores registrados: " + std::to_string(total) + ".</p>";
  cuerpo += "<table id=\"jugadores\"><tr><th class=\"num\">#</th><th>Jugador</th><th>País</th>"
            "<th class=\"num\">Mejor partida</th><th class=\"num\">Fases con record</th>"
            "<th class=\"num\">Victorias</th><th>Alta</th></tr>";
  // Ranks continue across pages, so page 3 starts at 41.
  int puesto = (pagina - 1) * kJugadoresPorPagina;
  for (const TFilaJugador& j : FAlmacen.Jugadores((pagina - 1) * kJugadoresPorPagina, kJugadoresPorPagina))
    cuerpo += "<tr><td class=\"num\">" + std::to_string(++puesto) + "</td><td><a href=\"/jugadores.php?jugador=" +
              EscaparHtml(url::CodificarPorCiento(j.Nombre)) + "\">" + EscaparHtml(j.Nombre) + "</a></td><td>" +
              CeldaPais(j.Pais, banderas) + "</td><td class=\"num\">" + std::to_string(j.MejorJuego) +
              "</td><td class=\"num\">" + std::to_string(j.Fases) + "</td><td class=\"num\">" +
              std::to_string(j.Victorias) + "</td><td>" + Fecha(j.Alta) + "</td></tr>";
  cuerpo += "</table>";
  if (paginas > 1) {
    cuerpo += "<p class=\"paginas\">";
    if (pagina > 1) cuerpo += "<a href=\"/jugadores.php?pagina=" + std::to_string(pagina - 1) + "\">&laquo; anterior</a>";
    cuerpo += "página " + std::to_string(pagina) + " de " + std::to_string(paginas);
    if (pagina < paginas)
      cuerpo += "<a href=\"/jugadores.php?pagina=" + std::to_string(pagina + 1) + "\">siguiente &raquo;</a>";
    cuerpo += "</p>";
  }

  cuerpo += "<h2>Mejores puntuaciones por fase</h2>";
  // A table row is written for each TRecord this call returns.
  const std::vector<TRecord> mejores = FAlmacen.MejoresPorFase();
  if (mejores.empty()) {
    cuerpo += "<p>Todavía no hay records.</p>";
  } else {
    cuerpo += "<table id=\"records\"><tr><th>Fase</th><th>Jugador</th><th class=\"num\">Puntos</th>"
              "<th>Fecha</th></tr>";
    for (const TRecord& r : mejores)
      cuerpo += "<tr><td>" + EscaparHtml(nombreFase(r.Fase)) + "</td><td>" + EscaparHtml(r.Jugador) +
                "</td><td class=\"num\">" + std::to_string(r.PuntosFase) + "</td><td>" + Fecha(r.Instante) +
                "</td></tr>";
    cuerpo += "</table>";
  }
  ResponderHtml(res, Pagina("Jugadores y records", "jugadores", cuerpo));
}

}  // namespace lobby
