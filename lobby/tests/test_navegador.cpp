// The lobby's pages in a real browser: headless Chromium, driven through
// chromedriver's W3C WebDriver HTTP interface, fills and sends the
// registration form, then finds the new player and a record on the players'
// page. Screenshots of both pages are kept in build/artefactos/.
#include <fcntl.h>
#include <signal.h>
#include <sodium.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/VRXMapa.h"
#include "lobby/tests/AyudasLobby.h"
#include "platform/Md5.h"
#include "platform/Rutas.h"

namespace lobby {
namespace {

// The test fails up front when either program is not executable.
constexpr const char* kChromium = "/usr/bin/chromium";
constexpr const char* kChromedriver = "/usr/bin/chromedriver";
// Key under which WebDriver replies carry an element reference; Buscar extracts it to address
// later element commands.
constexpr const char* kElemento = "element-6066-11e4-a52e-4f735466cecf";

// JSON strings written by us: only our own ASCII texts and paths.
std::string Json(const std::string& s) {
  // Only quotes and backslashes are escaped; e.g. a"b becomes "a\"b".
  std::string r = "\"";
  for (const char c : s) {
    if (c == '"' || c == '\\') r += '\\';
    r += c;
  }
  return r + "\"";
}

// The string value that follows `"clave":` in a reply (enough for the few
// replies read here); empty when absent.
std::string ValorJson(const std::string& json, const std::string& clave) {
  // The key is matched anywhere in the text, so its first occurrence wins; the value starts at the
  // first quote after the following colon.
  const size_t k = json.find("\"" + clave + "\"");
  if (k == std::string::npos) return "";
  size_t i = json.find(':', k);
  if (i == std::string::npos) return "";
  i = json.find('"', i);
  if (i == std::string::npos) return "";
  std::string r;
  // Encodes one code point as 1 to 4 UTF-8 bytes; e.g. U+00F1 gives 0xC3 0xB1.
  auto utf8 = [&r](uint32_t c) {
    if (c < 0x80) {
      r += static_cast<char>(c);
    } else if (c < 0x800) {
      r += static_cast<char>(0xC0 | (c >> 6));
      r += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      r += static_cast<char>(0xE0 | (c >> 12));
      r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      r += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      r += static_cast<char>(0xF0 | (c >> 18));
      r += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      r += static_cast<char>(0x80 | (c & 0x3F));
    }
  };
  // Stops at the first unescaped quote; a backslash that is the last character is copied as it is.
  for (++i; i < json.size() && json[i] != '"'; ++i) {
    if (json[i] != '\\' || i + 1 >= json.size()) {
      r += json[i];
      continue;
    }
    const char e = json[++i];
    if (e == 'n') r += '\n';
    else if (e == 't') r += '\t';
    else if (e == 'r') r += '\r';
    else if (e == 'b') r += '\b';
    else if (e == 'f') r += '\f';
    else if (e == 'u' && i + 4 < json.size()) {
      // i is on the u; the four hex digits follow, and i ends on the last of them.
      uint32_t c = static_cast<uint32_t>(std::stoul(json.substr(i + 1, 4), nullptr, 16));
      i += 4;
      // A surrogate pair is one character.
      if (c >= 0xD800 && c < 0xDC00 && i + 6 < json.size() && json[i + 1] == '\\' && json[i + 2] == 'u') {
        const uint32_t bajo = static_cast<uint32_t>(std::stoul(json.substr(i + 3, 4), nullptr, 16));
        c = 0x10000 + ((c - 0xD800) << 10) + (bajo - 0xDC00);
        i += 6;
      }
      utf8(c);
    } else {
      r += e;  // \" \\ \/
    }
  }
  return r;
}

class TNavegador {
public:
  // FPuerto is initialised first so that Cliente can reach chromedriver while the constructor
  // polls.
  TNavegador() : FPuerto(pruebas::PuertoLibre()) {
    const std::string puerto = "--port=" + std::to_string(FPuerto);
    const pid_t padre = getpid();
    FPid = fork();
    if (FPid == 0) {
      const int nulo = open("/dev/null", O_RDWR);
      dup2(nulo, 0);
      dup2(nulo, 1);
      dup2(nulo, 2);
      // chromedriver gets SIGTERM if the test process dies; the getppid check covers a parent that
      // died before prctl took effect.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != padre) _exit(1);
      execl(kChromedriver, kChromedriver, puerto.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // Ready when /status answers (bounded).
    for (int i = 0; i < 300 && !FListo; ++i) {
      const auto r = Cliente().Get("/status");
      if (r && r->status == 200 && r->body.find("\"ready\":true") != std::string::npos) FListo = true;
      else std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  ~TNavegador() {
    // The session is deleted before chromedriver is stopped, so it can close its Chromium first.
    if (!FSesion.empty()) Cliente().Delete(("/session/" + FSesion).c_str());
    if (FPid > 0) {
      kill(FPid, SIGTERM);
      int estado = 0;
      // Up to 100 waits of 50 ms for SIGTERM to work, then SIGKILL and a blocking reap.
      for (int i = 0; i < 100 && waitpid(FPid, &estado, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (waitpid(FPid, &estado, WNOHANG) == 0) {
        kill(FPid, SIGKILL);
        waitpid(FPid, &estado, 0);
      }
    }
  }

  bool Listo() const { return FListo; }

  bool AbrirSesion(const std::string& carpetaPerfil) {
    const std::string pedido =
        "{\"capabilities\":{\"alwaysMatch\":{\"browserName\":\"chrome\",\"goog:chromeOptions\":{\"binary\":" +
        Json(kChromium) +
        ",\"args\":[\"--headless=new\",\"--no-sandbox\",\"--disable-gpu\",\"--disable-quic\",\"--no-first-run\","
        "\"--disable-background-networking\",\"--disable-component-update\",\"--disable-sync\","
        "\"--disable-dev-shm-usage\",\"--window-size=1000,1000\",\"--user-data-dir=" +
        carpetaPerfil + "\"]}}}}";
    // The session id from the reply is what Ruta puts into every later command's path; empty when
    // Chromium did not start.
    FSesion = ValorJson(Pedir("POST", "/session", pedido), "sessionId");
    return !FSesion.empty();
  }
  void Ir(const std::string& direccion) { Pedir("POST", Ruta("/url"), "{\"url\":" + Json(direccion) + "}"); }
  std::string Buscar(const std::string& css) {
    return ValorJson(Pedir("POST", Ruta("/element"), "{\"using\":\"css selector\",\"value\":" + Json(css) + "}"),
                     kElemento);
  }
  // Polls for an element (the page loads on its own time), bounded.
  std::string Esperar(const std::string& css) {
    // Up to 100 tries 100 ms apart; empty when the element never appears.
    for (int i = 0; i < 100; ++i) {
      const std::string e = Buscar(css);
      if (!e.empty()) return e;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "";
  }
  void Escribir(const std::string& elemento, const std::string& texto) {
    Pedir("POST", Ruta("/element/" + elemento + "/value"), "{\"text\":" + Json(texto) + "}");
  }
  void Pulsar(const std::string& elemento) { Pedir("POST", Ruta("/element/" + elemento + "/click"), "{}"); }
  // The page's HTML, used for text checks and in failure messages.
  std::string Fuente() { return ValorJson(Pedir("GET", Ruta("/source"), ""), "value"); }
  // The page as a PNG file; false when it could not be taken.
  bool Captura(const std::string& fichero) {
    const std::string b64 = ValorJson(Pedir("GET", Ruta("/screenshot"), ""), "value");
    // Decoded data is never longer than its base64 text, so that size suffices; the string is then
    // cut to the decoded length.
    std::string png(b64.size(), '\0');
    size_t largo = 0;
    if (b64.empty() || sodium_base642bin(reinterpret_cast<unsigned char*>(png.data()), png.size(), b64.data(),
                                         b64.size(), nullptr, &largo, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
      return false;
    png.resize(largo);
    std::filesystem::create_directories(std::filesystem::path(fichero).parent_path());
    return rutas::EscribirFichero(fichero, png);
  }

private:
  // A new client for each request; the 60 s read time-out leaves room for slow page loads.
  httplib::Client Cliente() const {
    httplib::Client c("127.0.0.1", FPuerto);
    c.set_connection_timeout(5, 0);
    c.set_read_timeout(60, 0);
    return c;
  }
  std::string Ruta(const std::string& resto) const { return "/session/" + FSesion + resto; }
  std::string Pedir(const std::string& metodo, const std::string& ruta, const std::string& cuerpo) {
    httplib::Client c = Cliente();
    // Only GET is told apart; any other method is sent as a POST.
    const auto r = metodo == "GET" ? c.Get(ruta.c_str()) : c.Post(ruta.c_str(), cuerpo, "application/json");
    // An unanswered request gives an empty body, which ValorJson turns into an empty result.
    return r ? r->body : std::string();
  }

  int FPuerto;
  pid_t FPid = -1;
  bool FListo = false;
  std::string FSesion;
};

TEST(LobbyNavegador, RegistroYJugadoresEnChromium) {
  ASSERT_EQ(access(kChromium, X_OK), 0) << "chromium is not installed; scripts/preparar.sh installs it";
  ASSERT_EQ(access(kChromedriver, X_OK), 0) << "chromedriver is not installed; scripts/preparar.sh installs it";
  pruebas::TLobbyPrueba lobby;
  ASSERT_GT(lobby.Puerto(), 0);
  // The game's own flags, so the pages look as they will.
  std::error_code e;
  // Errors go into e and are ignored, so a failed flag copy does not stop the test.
  for (const auto& f : std::filesystem::directory_iterator(std::string(CARPETA_JUEGO) + "/Paises", e))
    std::filesystem::copy_file(f.path(), lobby.CarpetaFases() + "/../Paises/" + f.path().filename().string(),
                               std::filesystem::copy_options::overwrite_existing, e);
  const std::string base = "http://127.0.0.1:" + std::to_string(lobby.Puerto());
  pruebas::TCarpetaTemporal perfil;

  TNavegador n;
  ASSERT_TRUE(n.Listo()) << "chromedriver did not start";
  ASSERT_TRUE(n.AbrirSesion(perfil.Ruta())) << "chromium did not start";

  // The registration form, filled in and sent as a person would.
  n.Ir(base + "/registro.php");
  const std::string nombre = n.Esperar("#nombre");
  ASSERT_FALSE(nombre.empty());
  n.Escribir(nombre, "Maria");
  n.Escribir(n.Buscar("#clave"), "cumbre-24");
  n.Escribir(n.Buscar("#clave2"), "cumbre-24");
  const std::string francia = n.Buscar("#pais option[value='fr']");
  ASSERT_FALSE(francia.empty());
  // The country is chosen by clicking its option inside the select.
  n.Pulsar(francia);
  EXPECT_TRUE(n.Captura(std::string(CARPETA_ARTEFACTOS) + "/lobby-registro.png"));
  n.Pulsar(n.Buscar("#enviar"));
  ASSERT_FALSE(n.Esperar("#registrado").empty()) << n.Fuente();
  // The name typed as "Maria" is looked up as "maria".
  const auto cuenta = lobby.Almacen().LeerCuenta("maria");
  ASSERT_TRUE(cuenta);
  EXPECT_EQ(cuenta->Pais, "fr");

  // The new account uploads a record the way the game does.
  const std::string huella = CalcularHuellaCarpeta(lobby.CarpetaFases() + "/Bosque");
  const std::string enemigos = md5::DeFichero(lobby.CarpetaFases() + "/../Enemigos/Enemigos.ini");
  const std::string r = pruebas::PedirJuego(
      lobby.Puerto(), "online/actualizarrecord.php",
      pruebas::ConsultaRecord("BOSQUE", "maria", "cumbre-24", 48250, 7310, huella, enemigos, "3"));
  // Of the two numbers, 7310 is the one the players' page is expected to show for this stage.
  ASSERT_NE(r.find("OK"), std::string::npos) << r;

  n.Ir(base + "/jugadores.php?publi=n");
  ASSERT_FALSE(n.Esperar("#records").empty());
  const std::string pagina = n.Fuente();
  EXPECT_NE(pagina.find(">maria</a>"), std::string::npos);
  EXPECT_NE(pagina.find("Francia"), std::string::npos);
  // One table row must hold the stage title, the player and the record together.
  EXPECT_NE(pagina.find("<td>Bosque Verde</td><td>maria</td><td class=\"num\">7310</td>"), std::string::npos)
      << pagina;
  EXPECT_TRUE(n.Captura(std::string(CARPETA_ARTEFACTOS) + "/lobby-jugadores.png"));
}

}  // namespace
}  // namespace lobby
