#include "lobby/tests/AyudasLobby.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>

#include "platform/Md5.h"
#include "platform/Texto.h"

namespace lobby::pruebas {

namespace fs = std::filesystem;

TCarpetaTemporal::TCarpetaTemporal() {
  char plantilla[] = "/tmp/frelkin-lobby-prueba-XXXXXX";
  if (mkdtemp(plantilla)) FRuta = plantilla;
}

TCarpetaTemporal::~TCarpetaTemporal() {
  std::error_code e;
  if (!FRuta.empty()) fs::remove_all(FRuta, e);
}

void EscribirFichero(const std::string& ruta, const std::string& datos) {
  fs::create_directories(fs::path(ruta).parent_path());
  std::ofstream(ruta, std::ios::binary | std::ios::trunc) << datos;
}

void CrearFase(const std::string& carpeta, const std::string& nombre, const std::string& nombreVisible,
               const std::string& version, int nivel) {
  const std::string d = carpeta + "/" + nombre + "/";
  EscribirFichero(d + "Config.ini",
                  "[Datos]\r\nJuego=Frelkin\r\nVersion=" + version + "\r\nNivel=" + std::to_string(nivel) + "\r\n");
  EscribirFichero(d + "Info.ini", "[Datos]\r\nNombre=" + nombreVisible + "\r\n[Autor]\r\nNombre=Pruebas\r\n");
  EscribirFichero(d + "Graficos.ini", "[arbol.png]\r\nFramesH=1\r\n");
  EscribirFichero(d + "mapa.pmg", "mapa de " + nombre + "\r\n");
  EscribirFichero(d + "eventos.pme", "eventos de " + nombre + "\r\n");
  EscribirFichero(d + "Graficos/arbol.png", std::string(300 + nivel, 'g'));
  EscribirFichero(d + "Fondos/cielo.png", std::string(120, 'f'));
}

namespace {

// Zips `carpeta/nombre` into `carpeta/nombre.zip` (entries under "nombre/") and
// removes the folder.
void ComprimirFase(const std::string& carpeta, const std::string& nombre) {
  int error = 0;
  zip_t* z = zip_open((carpeta + "/" + nombre + ".zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  for (const auto& e : fs::recursive_directory_iterator(carpeta + "/" + nombre)) {
    const std::string relativa = nombre + "/" + fs::relative(e.path(), carpeta + "/" + nombre).string();
    if (e.is_directory()) {
      zip_dir_add(z, relativa.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      zip_source_t* s = zip_source_file(z, e.path().c_str(), 0, -1);
      zip_file_add(z, relativa.c_str(), s, ZIP_FL_ENC_UTF_8);
    }
  }
  zip_close(z);
  fs::remove_all(carpeta + "/" + nombre);
}

httplib::Client Cliente(int puerto) {
  httplib::Client c("127.0.0.1", puerto);
  c.set_connection_timeout(5, 0);
  c.set_read_timeout(30, 0);
  c.set_write_timeout(10, 0);
  return c;
}

}  // namespace

TEscucha::TEscucha(const std::string& ip, int puerto) {
  FSocket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int uno = 1;
  setsockopt(FSocket, SOL_SOCKET, SO_REUSEADDR, &uno, sizeof uno);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(puerto));
  inet_pton(AF_INET, ip.c_str(), &a.sin_addr);
  if (bind(FSocket, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(FSocket, 16) != 0) {
    close(FSocket);
    FSocket = -1;
    return;
  }
  socklen_t largo = sizeof a;
  getsockname(FSocket, reinterpret_cast<sockaddr*>(&a), &largo);
  FPuerto = ntohs(a.sin_port);
  FHilo = std::thread([this] {
    while (!FParar) {
      pollfd p{FSocket, POLLIN, 0};
      if (poll(&p, 1, 50) > 0) {
        const int c = accept(FSocket, nullptr, nullptr);
        if (c >= 0) close(c);
      }
    }
  });
}

TEscucha::~TEscucha() { Cerrar(); }

void TEscucha::Cerrar() {
  FParar = true;
  if (FHilo.joinable()) FHilo.join();
  if (FSocket >= 0) close(FSocket);
  FSocket = -1;
}

int PuertoLibre() {
  TEscucha e;
  return e.Puerto();
}

std::string PedirJuego(int puerto, const std::string& endpoint, const url::TPares& pares, const std::string& desde) {
  httplib::Client c = Cliente(puerto);
  httplib::Headers cabeceras;
  if (!desde.empty()) cabeceras.emplace("X-Forwarded-For", desde);
  const auto r = c.Get(("/" + endpoint + url::ConstruirConsulta(pares)).c_str(), cabeceras);
  if (!r || r->status != 200) return "";
  return r->body;
}

int EstadoHttp(int puerto, const std::string& ruta, std::string* cuerpo) {
  httplib::Client c = Cliente(puerto);
  const auto r = c.Get(ruta.c_str());
  if (!r) return -1;
  if (cuerpo) *cuerpo = r->body;
  return r->status;
}

int EnviarFormulario(int puerto, const std::string& ruta, const url::TPares& campos, std::string& pagina,
                     const std::string& desde) {
  std::string cuerpo;
  for (const auto& [k, v] : campos) {
    if (!cuerpo.empty()) cuerpo += '&';
    cuerpo += url::CodificarPorCiento(k) + "=" + url::CodificarPorCiento(v);
  }
  httplib::Client c = Cliente(puerto);
  httplib::Headers cabeceras;
  if (!desde.empty()) cabeceras.emplace("X-Forwarded-For", desde);
  const auto r = c.Post(ruta.c_str(), cabeceras, cuerpo, "application/x-www-form-urlencoded");
  if (!r) return -1;
  pagina = r->body;
  return r->status;
}

std::string Md5Clave(const std::string& clave) { return md5::DeTexto(clave); }

url::TPares ConsultaRecord(const std::string& fase, const std::string& jugador, const std::string& clave,
                           int64_t rec, int64_t ref, const std::string& huellaFase,
                           const std::string& huellaEnemigos, const std::string& versionFase) {
  const std::string textoRec = std::to_string(rec), textoRef = std::to_string(ref);
  const std::string crc = md5::DeTexto(url::ValorEnviado(textoRec) + url::ValorEnviado(fase) +
                                       url::ValorEnviado(jugador) + url::ValorEnviado(textoRef));
  return {{"Fas", fase},       {"Jug", jugador},     {"Pas", Md5Clave(clave)}, {"Rec", textoRec},
          {"ReF", textoRef},   {"CRC", crc},         {"CRF", huellaFase},      {"CRE", huellaEnemigos},
          {"Lng", "es"},       {"Ver", "22"},        {"SVer", "A"},            {"VFas", versionFase},
          {"Vic", "S"},        {"Onl", "N"},         {"VOn", "N"},             {"Idm", "Espa\xF1ol"},
          {"idp", "0"},        {"trk", "N"}};
}

bool LeerListaJuego(const std::string& respuesta, std::vector<TPartidaLeida>& partidas) {
  partidas.clear();
  std::string r = respuesta.substr(0, respuesta.find("FFIINN"));
  const size_t a = r.find("$$");
  if (a == std::string::npos) return true;
  const size_t b = r.find("$$", a + 2);
  std::string lista = texto::Recortar(r.substr(a + 2, b == std::string::npos ? std::string::npos : b - a - 2));
  while (!lista.empty()) {
    TPartidaLeida p;
    for (std::string& campo : p.Campos) {
      const size_t fin = lista.find('#');
      if (fin == std::string::npos) return false;
      campo = texto::Recortar(lista.substr(0, fin));
      lista = lista.substr(fin + 1);
    }
    const size_t siguiente = lista.find("$@#");
    lista = siguiente == std::string::npos ? std::string() : texto::Recortar(lista.substr(siguiente + 3));
    partidas.push_back(p);
  }
  return true;
}

TOpcionesLobby TLobbyPrueba::Opciones() {
  TOpcionesLobby o;
  o.Puerto = 0;
  o.DetrasDeProxy = true;
  o.EsperaAcceso = 1000;
  o.Hilos = 16;
  o.Registro = nullptr;
  return o;
}

TLobbyPrueba::TLobbyPrueba(const std::string& base, TOpcionesLobby opciones)
    : FReloj(std::make_shared<std::atomic<int64_t>>(1800000000)) {
  if (opciones.CarpetaFases.empty()) {
    const std::string juego = FTemporal.Ruta() + "/juego";
    FCarpetaFases = juego + "/Mapas";
    CrearFase(FCarpetaFases, "Bosque", "Bosque Verde", "3", 1);
    CrearFase(FCarpetaFases, "Lago", "Lago <Azul> & Co", "1", 2);
    ComprimirFase(FCarpetaFases, "Lago");
    EscribirFichero(juego + "/Enemigos/Enemigos.ini", "[Enemigo1]\r\nVida=3\r\n");
    EscribirFichero(juego + "/Paises/es.gif", "GIF89a");
    EscribirFichero(juego + "/Paises/fr.gif", "GIF89a");
    opciones.CarpetaFases = FCarpetaFases;
  } else {
    FCarpetaFases = opciones.CarpetaFases;
  }
  auto reloj = FReloj;
  opciones.Reloj = [reloj] { return reloj->load(); };
  FBase = base.empty() ? AbrirSqlite(FTemporal.Ruta() + "/lobby.sqlite") : AbrirPostgres(base);
  FServidor = std::make_unique<TServidorLobby>(opciones, *FBase);
  FPuerto = FServidor->Enlazar();
  if (FPuerto > 0) FHilo = std::thread([this] { FServidor->Servir(); });
}

TLobbyPrueba::~TLobbyPrueba() {
  FServidor->Parar();
  if (FHilo.joinable()) FHilo.join();
  FServidor.reset();
  FBase.reset();
}

bool TLobbyPrueba::Registrar(const std::string& nombre, const std::string& clave, const std::string& pais,
                             const std::string& desde) {
  std::string pagina;
  const int estado = EnviarFormulario(FPuerto, "/registro.php",
                                      {{"nombre", nombre}, {"clave", clave}, {"clave2", clave}, {"pais", pais}},
                                      pagina, desde);
  return estado == 200 && pagina.find("id=\"registrado\"") != std::string::npos;
}

}  // namespace lobby::pruebas
