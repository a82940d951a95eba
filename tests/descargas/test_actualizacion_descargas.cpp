// Stage downloads over real HTTP from a small server on 127.0.0.1: the
// request rules of the updater's downloader, and stage installs with good and
// hostile archives. An install either swaps the new stage in whole or leaves
// the installed one as it was, and never writes outside "Mapas".
#include <httplib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "platform/Texto.h"
#include "tests/Ayudas.h"
#include "tests/FasesPrueba.h"
#include "web/Descargador.h"
#include "web/VRXActualizacion.h"

namespace {

namespace fs = std::filesystem;
using fases::TEntradaZip;
using pruebas::CarpetaTemporal;

// Serves fixed bodies by path; "/redir/N" redirects N times to "/redir/N-1",
// "/redir/0" is "fin"; "/corto" announces more bytes than it sends.
class ServidorPrueba {
public:
  // Registers the routes, binds to a port the system picks on the loopback address, and starts
  // listening on its own thread. It then polls is_running for up to 500 × 10 ms = 5 s, so that the
  // first request of a test does not race the listener.
  ServidorPrueba() {
    // The digits captured by the pattern are read from matches[1]. Each hop points one number
    // lower, so "/redir/3" takes exactly three redirects to reach the "fin" body. Puerto is only
    // read here while a request runs, and requests only run after the bind has set it.
    FServidor.Get(R"(/redir/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
      const int n = std::stoi(req.matches[1]);
      if (n == 0) res.set_content("fin", "text/plain");
      else res.set_redirect("http://127.0.0.1:" + std::to_string(Puerto) + "/redir/" + std::to_string(n - 1));
    });
    // A redirect that switches from http to the file scheme, for checking that the downloader will
    // not follow it.
    FServidor.Get("/a-fichero", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/passwd");
    });
    FServidor.Get("/corto", [](const httplib::Request&, httplib::Response& res) { Cortar(res); });
    // Registered after the specific routes so that those are matched first; every other path is
    // looked up in Cuerpos.
    FServidor.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      // Poner runs on the test thread while this handler runs on the server's thread, so both take
      // the same mutex.
      std::lock_guard<std::mutex> l(FCerrojo);
      auto it = Cuerpos.find(req.path);
      // An unknown path gets a 404 with no body, which the tests use as the HTTP-error case.
      if (it == Cuerpos.end()) {
        res.status = 404;
        return;
      }
      // The kCortado sentinel is served as a truncated stream instead of its own text, so that a
      // body stored with Poner can also be a cut download.
      if (it->second == kCortado) Cortar(res);
      else res.set_content(it->second, "application/octet-stream");
    });
    Puerto = FServidor.bind_to_any_port("127.0.0.1");
    FHilo = std::thread([this] { FServidor.listen_after_bind(); });
    // At 500 tries of 10 ms, the wait is 5 s at most.
    for (int i = 0; i < 500 && !FServidor.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // stop has to come before join, because listen_after_bind only returns once the server is
  // stopped.
  ~ServidorPrueba() {
    FServidor.stop();
    FHilo.join();
  }
  void Poner(const std::string& ruta, const std::string& cuerpo) {
    std::lock_guard<std::mutex> l(FCerrojo);
    Cuerpos[ruta] = cuerpo;
  }
  // Ends in a slash, so tests append paths without a leading one, as in Base() + "lista".
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(Puerto) + "/"; }

  // Public so that tests can build addresses of other schemes on the same port, such as the https
  // case.
  int Puerto = 0;
  // A body that announces 100000 bytes and ends after 40000.
  static constexpr const char* kCortado = "<cortado>";

private:
  // Content-Length is declared as 100000. Chunks of 20000 'z' bytes are written at offsets 0 and
  // 20000, and at offset 40000 the provider returns false, so the client gets 40000 of the 100000
  // announced bytes before the connection ends.
  static void Cortar(httplib::Response& res) {
    res.set_content_provider(100000, "application/zip", [](size_t offset, size_t, httplib::DataSink& sink) {
      if (offset >= 40000) return false;  // the connection ends half-way
      std::string trozo(20000, 'z');
      sink.write(trozo.data(), trozo.size());
      return true;
    });
  }

  // Declared before FHilo, so the server object exists when the thread started in the constructor
  // uses it.
  httplib::Server FServidor;
  std::thread FHilo;
  std::mutex FCerrojo;
  // Request path mapped to its body, guarded by FCerrojo.
  std::map<std::string, std::string> Cuerpos;
};

// 5 s to connect, 5 s of silence, 20 s in all, and a cap of 1 << 20 = 1048576 bytes. These bound
// every request of these tests and are well above the 300000-byte file used below.
TOpcionesDescarga Cortas() {
  TOpcionesDescarga o;
  o.PlazoConexionMs = 5000;
  o.PlazoSilencioMs = 5000;
  o.PlazoTotalMs = 20000;
  o.MaximoBytes = 1 << 20;
  return o;
}

TEST(ActualizacionDescargador, RequestsFollowTheAddressRules) {
  ServidorPrueba s;
  s.Poner("/lista", "UPDATESBRUMO");
  s.Poner("/grande", std::string(2000, 'g'));
  auto d = CrearDescargadorCurl();
  struct Caso {
    std::string Direccion;
    bool Bien;
    std::string Cuerpo;
  };
  // redir/3 passing while redir/4 fails pins the limit at three redirects.
  const Caso casos[] = {
      {s.Base() + "lista", true, "UPDATESBRUMO"},
      {s.Base() + "no-esta", false, ""},
      {s.Base() + "redir/3", true, "fin"},
      {s.Base() + "redir/4", false, ""},       // more than 3 redirects
      {s.Base() + "a-fichero", false, ""},     // a redirect to another scheme
      {"file:///etc/passwd", false, ""},
      {"ftp://127.0.0.1/x", false, ""},
      {"https://127.0.0.1:" + std::to_string(s.Puerto) + "/lista", false, ""},  // no TLS there
  };
  // Each case starts with cuerpo set to "antes". Because failing cases expect "", Pedir must clear
  // the output even when it returns false.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Direccion);
    std::string cuerpo = "antes";
    std::string error;
    // The error text is streamed into the failure message so a wrong outcome shows its reason.
    EXPECT_EQ(d->Pedir(c.Direccion, cuerpo, Cortas(), &error), c.Bien) << error;
    EXPECT_EQ(cuerpo, c.Cuerpo);
    if (!c.Bien) {
      EXPECT_FALSE(error.empty());
    }
  }
  // Over the size cap.
  TOpcionesDescarga pequena = Cortas();
  // The body is 2000 bytes. A cap of 1000 fails and leaves cuerpo empty, while a cap of 2000
  // succeeds, so a body exactly at the cap is accepted.
  pequena.MaximoBytes = 1000;
  std::string cuerpo;
  EXPECT_FALSE(d->Pedir(s.Base() + "grande", cuerpo, pequena));
  EXPECT_TRUE(cuerpo.empty());
  pequena.MaximoBytes = 2000;
  EXPECT_TRUE(d->Pedir(s.Base() + "grande", cuerpo, pequena));
}

TEST(ActualizacionDescargador, FilesArriveWholeWithProgressOrNotAtAll) {
  ServidorPrueba s;
  // 300000 bytes, under the 1048576-byte cap of Cortas.
  const std::string datos(300000, 'd');
  s.Poner("/archivo.zip", datos);
  CarpetaTemporal t;
  auto d = CrearDescargadorCurl();
  TOpcionesDescarga o = Cortas();
  uint64_t ultimo = 0;
  int64_t tamano = 0;
  bool enOrden = true;
  // Checks that the received count never goes down and keeps the last positive total; returning
  // true lets the download go on.
  o.Progreso = [&](uint64_t r, int64_t total) {
    if (r < ultimo) enOrden = false;
    ultimo = r;
    if (total > 0) tamano = total;
    return true;
  };
  // ASSERT, so the content checks below never run on a failed download.
  ASSERT_TRUE(d->Bajar(s.Base() + "archivo.zip", t / "a.part", o));
  EXPECT_EQ(pruebas::LeerFichero(t / "a.part"), datos);
  EXPECT_TRUE(enOrden);
  // The total passed to Progreso must equal the served length, 300000.
  EXPECT_EQ(tamano, static_cast<int64_t>(datos.size()));

  // A file that is already there is never written through.
  EXPECT_FALSE(d->Bajar(s.Base() + "archivo.zip", t / "a.part", Cortas()));
  // After the refused second download, the first file is still byte-for-byte the same.
  EXPECT_EQ(pruebas::LeerFichero(t / "a.part"), datos);
  // "destino" does not exist, so "enlace" is a dangling link; a download through it would create
  // "destino".
  fs::create_symlink(t / "destino", t / "enlace");
  EXPECT_FALSE(d->Bajar(s.Base() + "archivo.zip", t / "enlace", Cortas()));
  EXPECT_FALSE(fs::exists(t / "destino"));

  // Cut half-way, over the cap, cancelled, or an HTTP error: nothing is left.
  TOpcionesDescarga pequena = Cortas();
  // 1000 bytes against a 300000-byte file.
  pequena.MaximoBytes = 1000;
  TOpcionesDescarga cancelada = Cortas();
  // Returns true only while nothing has arrived, so the download is cancelled at the first
  // progress call with r > 0.
  cancelada.Progreso = [](uint64_t r, int64_t) { return r == 0; };
  // Four failures: cut at 40000 of 100000 bytes, over the cap, cancelled, and a 404.
  const std::pair<std::string, TOpcionesDescarga> fallos[] = {
      {"corto", Cortas()}, {"archivo.zip", pequena}, {"archivo.zip", cancelada}, {"no-esta.zip", Cortas()}};
  for (const auto& [ruta, opciones] : fallos) {
    SCOPED_TRACE(ruta);
    // Every case writes to the same b.part. This only works if each failure removes its partial
    // file, since an existing target is refused.
    EXPECT_FALSE(d->Bajar(s.Base() + ruta, t / "b.part", opciones));
    EXPECT_FALSE(fs::exists(t / "b.part"));
  }
}

// ---------------------------------------------------------------------------
// Installs.

// A program folder with the game-wide enemies and an installed stage
// "Mapas/Bosque" (version 2); the server offers version 3.
class Instalacion {
public:
  // T becomes the program folder with the old "Bosque" installed, and Fuente holds the new
  // "Bosque". FijarCrc is called after the last edit of each folder, so it sees the finished
  // files.
  Instalacion() {
    fases::CrearEnemigosJuego(T.Ruta());
    fases::CrearFase(T / "Mapas/Bosque", "Bosque viejo");
    fases::FijarCrc(T / "Mapas/Bosque");
    fases::CrearFase(Fuente / "Bosque", "Bosque nuevo");
    // The added "; nueva" line makes the new Config.ini differ from the installed one.
    fases::Escribir(Fuente / "Bosque/Config.ini", fases::Leer(Fuente / "Bosque/Config.ini") + "; nueva\r\n");
    // A 4 × 4 image that only the new stage has, so its arrival shows the new files were
    // installed.
    fases::Escribir(Fuente / "Bosque/Graficos/nuevo.png", fases::BytesPng(4, 4, 0x0000FF));
    fases::FijarCrc(Fuente / "Bosque");
  }
  // The new stage's archive with `extra` entries added.
  std::string Archivo(const std::vector<TEntradaZip>& extra = {}, const std::string& raiz = "Bosque") {
    // Every file of the source stage is put under `raiz`. With raiz "Otra", the archive has no
    // "Bosque" folder at all. The extra entries follow with their names exactly as given, such as
    // "../fuera.txt".
    std::vector<TEntradaZip> entradas;
    for (const auto& [nombre, datos] : fases::Contenido(Fuente / "Bosque")) entradas.push_back({raiz + "/" + nombre, datos});
    for (const TEntradaZip& e : extra) entradas.push_back(e);
    // Rebuilt in the same place on every call; the bytes are read back so the archive can be
    // served from memory.
    EXPECT_TRUE(fases::CrearZip(Fuente / "a.zip", entradas));
    return fases::Leer(Fuente / "a.zip");
  }
  // A new updater is built for each call, with version 22 and edition "A", so Limites is read at
  // call time and a test can change it beforehand. The tests serve the archive under
  // descargas/fases/ followed by the folder name in lower case.
  TResultadoFase Instalar(const std::string& carpeta = "Bosque", std::string* detalle = nullptr) {
    TVRXActualizacion a(T.Ruta(), S.Base(), "", 22, "A", CrearDescargadorCurl());
    a.OpcionesArchivo = Cortas();
    a.LimitesZip = Limites;
    TVRXInfoActualizacion e;
    e.TipoActualizacion = "F";
    e.CarpetaWeb = carpeta;
    e.NombreWeb = "Bosque";
    return a.InstalarFase(e, detalle);
  }
  // Everything under the program folder, and the program folder's parent
  // listing, outside "Mapas/Bosque".
  std::vector<std::string> Fuera() const {
    std::vector<std::string> r;
    // Keeps each path whose relative form does not start with "Mapas/Bosque"; rfind(x, 0) == 0 is
    // a prefix test.
    for (const auto& e : fs::recursive_directory_iterator(T.Ruta())) {
      const std::string rel = fs::relative(e.path(), T.Ruta()).generic_string();
      if (rel.rfind("Mapas/Bosque", 0) != 0) r.push_back(rel);
    }
    // Also lists entries starting with "frelkin-zip" next to the program folder, so any temporary
    // folder left there changes the result.
    for (const auto& e : fs::directory_iterator(fs::path(T.Ruta()).parent_path()))
      if (e.path().filename().string().rfind("frelkin-zip", 0) == 0) r.push_back(e.path().string());
    // Sorted so that comparing two calls does not depend on the order of the directory walk.
    std::sort(r.begin(), r.end());
    return r;
  }

  // Constructed before T and Fuente and destroyed after them; Base() is read on every Instalar.
  ServidorPrueba S;
  CarpetaTemporal T, Fuente;
  // Starts at the defaults of TLimitesZip; the hostile cases change Entradas and Proporcion before
  // installing.
  TLimitesZip Limites;
};

TEST(ActualizacionInstalacion, AGoodArchiveReplacesTheStage) {
  Instalacion i;
  i.S.Poner("/descargas/fases/bosque.zip", i.Archivo());
  // A snapshot taken before the install, compared afterwards.
  const auto fuera = i.Fuera();
  std::string detalle;
  // detalle is printed if the result is not Instalada.
  ASSERT_EQ(i.Instalar("Bosque", &detalle), TResultadoFase::Instalada) << detalle;
  // The contents must match exactly, so no file of the old stage survives next to the new ones.
  EXPECT_EQ(fases::Contenido(i.T / "Mapas/Bosque"), fases::Contenido(i.Fuente / "Bosque"));
  // No temporary file or folder is left behind.
  EXPECT_EQ(i.Fuera(), fuera);
}

TEST(ActualizacionInstalacion, ANewStageAndAnInstalledArchiveOfItsName) {
  Instalacion i;
  // "Nieve" is installed as an archive; the server's copy ends up a folder.
  fases::CrearFase(i.Fuente / "Nieve", "Nieve");
  // The stage is installed as an upper-case archive, "NIEVE.zip". After the install, the folder
  // "Nieve" takes its place and the archive is gone.
  ASSERT_TRUE(fases::ComprimirCarpeta(i.Fuente / "Nieve", i.T / "Mapas/NIEVE.zip", "Nieve"));
  // The server's copy carries the files of the new "Bosque" under the root "Nieve", which is why
  // nuevo.png is expected.
  i.S.Poner("/descargas/fases/nieve.zip", i.Archivo({}, "Nieve"));
  ASSERT_EQ(i.Instalar("Nieve"), TResultadoFase::Instalada);
  EXPECT_TRUE(fs::is_regular_file(i.T / "Mapas/Nieve/Graficos/nuevo.png"));
  EXPECT_FALSE(fs::exists(i.T / "Mapas/NIEVE.zip"));
  // And a stage that was not there at all, its name percent-encoded in the
  // address (the server sees it decoded).
  i.S.Poner("/descargas/fases/lago azul.zip", i.Archivo({}, "Lago azul"));
  // The folder name contains a space, which must be percent-encoded in the request and reach the
  // server as "lago azul".
  ASSERT_EQ(i.Instalar("Lago azul"), TResultadoFase::Instalada);
  EXPECT_TRUE(fs::is_regular_file(i.T / "Mapas/Lago azul/Config.ini"));
}

// One hostile archive. The defaults, 100000 entries and a ratio of 1000, do not limit the normal
// archive, and the expected result is a refusal.
struct CasoHostil {
  const char* Caso;
  std::vector<TEntradaZip> Extra;
  bool Cortar = false;
  uint64_t MaxEntradas = 100000;
  // The highest ratio of unpacked to packed size that the install accepts.
  uint64_t Proporcion = 1000;
  TResultadoFase Esperado = TResultadoFase::ArchivoRechazado;
};

TEST(ActualizacionInstalacion, HostileArchivesAreRefusedWholeAndChangeNothing) {
  // The bomb is 4 << 20 = 4194304 zero bytes under a ratio limit of 100; zeros compress far beyond
  // that ratio. "too many entries" allows only 5 entries, fewer than the normal stage has.
  const CasoHostil casos[] = {
      {"absolute path", {{"/tmp/frelkin-zip-absoluto.txt", "x"}}},
      {"parent folder", {{"Bosque/../../fuera.txt", "x"}}},
      {"parent at the top", {{"../fuera.txt", "x"}}},
      {"symbolic link", {{"Bosque/enlace", "/etc/passwd", S_IFLNK | 0777}}},
      {"device", {{"Bosque/disp", "", S_IFCHR | 0666}}},
      {"too many entries", {}, false, 5},
      {"a bomb", {{"Bosque/ceros.bin", std::string(4 << 20, '\0')}}, false, 100000, 100},
      {"a cut archive", {}, true},
      {"no stage of that name", {}, false, 100000, 1000, TResultadoFase::ArchivoRechazado},
  };
  for (const CasoHostil& c : casos) {
    SCOPED_TRACE(c.Caso);
    Instalacion i;
    // The last case packs the stage under "Otra", so the archive holds no folder named "Bosque".
    std::string archivo = std::string(c.Caso) == "no stage of that name" ? i.Archivo({}, "Otra") : i.Archivo(c.Extra);
    // Halving the bytes drops the end of the archive, where zip keeps its central directory.
    if (c.Cortar) archivo.resize(archivo.size() / 2);
    // Set before Instalar, which copies Limites into the updater it builds.
    i.Limites.Entradas = c.MaxEntradas;
    i.Limites.Proporcion = c.Proporcion;
    i.S.Poner("/descargas/fases/bosque.zip", archivo);
    const auto antes = fases::Contenido(i.T / "Mapas/Bosque");
    const auto fuera = i.Fuera();
    EXPECT_EQ(i.Instalar(), c.Esperado);
    // A refused archive must leave the old stage's files exactly as they were.
    EXPECT_EQ(fases::Contenido(i.T / "Mapas/Bosque"), antes);
    EXPECT_EQ(i.Fuera(), fuera);
    // Checked directly as well, because the absolute-path entry would land outside the program
    // folder, where Fuera does not look.
    EXPECT_FALSE(fs::exists("/tmp/frelkin-zip-absoluto.txt"));
  }
}

// The new Config.ini names another game, so the stage cannot load. The result is NoCarga and the
// old stage stays.
TEST(ActualizacionInstalacion, AStageThatDoesNotLoadIsNotSwappedIn) {
  Instalacion i;
  fases::Escribir(i.Fuente / "Bosque/Config.ini", "[Datos]\r\nJuego=OtroJuego\r\nVersion=3\r\n");
  i.S.Poner("/descargas/fases/bosque.zip", i.Archivo());
  const auto antes = fases::Contenido(i.T / "Mapas/Bosque");
  const auto fuera = i.Fuera();
  EXPECT_EQ(i.Instalar(), TResultadoFase::NoCarga);
  EXPECT_EQ(fases::Contenido(i.T / "Mapas/Bosque"), antes);
  EXPECT_EQ(i.Fuera(), fuera);
}

// Three failed downloads on the same updater folder: a 404, the cut stream, and a body of zero
// bytes. None of them changes any file.
TEST(ActualizacionInstalacion, FailedDownloadsLeaveTheStageAsItWas) {
  Instalacion i;
  const auto antes = fases::Contenido(i.T / "Mapas/Bosque");
  const auto fuera = i.Fuera();
  // Not on the server, cut half-way, an empty body.
  EXPECT_EQ(i.Instalar(), TResultadoFase::DescargaFallida);
  i.S.Poner("/descargas/fases/bosque.zip", ServidorPrueba::kCortado);
  EXPECT_EQ(i.Instalar(), TResultadoFase::DescargaFallida);
  i.S.Poner("/descargas/fases/bosque.zip", "");
  EXPECT_EQ(i.Instalar(), TResultadoFase::DescargaFallida);
  EXPECT_EQ(fases::Contenido(i.T / "Mapas/Bosque"), antes);
  EXPECT_EQ(i.Fuera(), fuera);
}

// Each name is refused with NombreNoValido. The list covers parent folders, separators of both
// kinds, an absolute path, the empty name, 256 characters and a drive prefix.
TEST(ActualizacionInstalacion, HostileFolderNamesAreNeverRequestedOrWritten) {
  Instalacion i;
  const auto fuera = i.Fuera();
  // 256 characters is one more than the longest folder name offered in the list test.
  const std::string nombres[] = {"..", "../Mapas", "a/b", "a\\b", "/tmp/x", "", std::string(256, 'n'), "C:x"};
  for (const std::string& n : nombres) {
    SCOPED_TRACE("folder \"" + n + "\"");
    EXPECT_EQ(i.Instalar(n), TResultadoFase::NombreNoValido);
  }
  EXPECT_EQ(i.Fuera(), fuera);
}

}  // namespace
