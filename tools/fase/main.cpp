// frelkin-stage: the stage maker's companion. Digests a stage, checks it by
// loading it with the game's own loader, and writes its digest into Info.ini.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "actors/Jugador.h"
#include "engine/VRXMapa.h"
#include "engine/VRXObjetos.h"
#include "platform/Ini.h"
#include "platform/Rutas.h"
#include "platform/Sprites.h"
#include "platform/Superficie.h"
#include "platform/Texto.h"
#include "platform/Aplicacion.h"
#include "shell/Recorrido.h"
#include "shell/SesionSinVentana.h"

namespace {

namespace fs = std::filesystem;

// Printed whole to stdout for --help, and to stderr before most usage errors, which then exit with
// status 2.
const char* const kAyuda =
    "Usage: frelkin-stage [--programa DIR] COMMAND PATH\n"
    "\n"
    "PATH is a stage folder (\"Mapas/Bosque\") or a stage archive (\"Mapas/Bosque.zip\").\n"
    "\n"
    "Commands:\n"
    "  digest PATH    print the stage digest (32 hexadecimal characters). An\n"
    "                 archive is unpacked safely into a temporary folder first.\n"
    "  check PATH     load the stage exactly as the game does and list every\n"
    "                 problem found; the last line is \"status N\" (0 = playable).\n"
    "                 Like the game, loading converts old BMP pictures to PNG in\n"
    "                 place (an archive is checked on a temporary copy).\n"
    "  fix-crc PATH   write the digest into Info.ini [Configuracion] CRC of a stage\n"
    "                 folder (not an archive).\n"
    "  play PATH --autopilot [--invulnerable] [--seed N] [--objeto N]... [--log]\n"
    "                 race the stage with the real game logic, headless, at fixed\n"
    "                 15 ms ticks, one player driven by the autopilot. Stops when\n"
    "                 the stage is finished, the player has lost every life, or\n"
    "                 the stage clock runs out. The last line is one JSON object:\n"
    "                 {\"finished\": …, \"stage_ms\": …, \"score\": …,\n"
    "                 \"deaths\": …, \"checksum\": …}; exit 0 when finished.\n"
    "                 The stage and the program folder are not changed.\n"
    "                 --objeto N gives the player item N (0..19) at the start,\n"
    "                 as if bought in a shop (the autopilot never shops): a\n"
    "                 maze stage is raced with --objeto 16, the compass.\n"
    "                 --log prints a line for every death, trip and fall into a\n"
    "                 crack before the JSON: \"death block 123 x 300 ms 45000\"\n"
    "                 (block, the runner's centre, game time).\n"
    "  host PATH [--port N] [--udp on|off] [--players K] [--autopilot]\n"
    "            [--seconds S] [--seed N] [--name NAME] [--record DIR]\n"
    "                 host a network game with the stage loaded, headless, on\n"
    "                 TCP and UDP port N (default 6500). K local players (default\n"
    "                 0) join, driven by the autopilot with --autopilot, else\n"
    "                 standing still. Runs S seconds, or until SIGTERM or SIGINT.\n"
    "  join HOST[:PORT] [--name NAME] [--no-heir] [--listen N] [--players K]\n"
    "            [--autopilot] [--seconds S] [--seed N] [--record DIR]\n"
    "                 join the network game at HOST (port 6500 by default) the\n"
    "                 same way. It offers to become the server when the host\n"
    "                 leaves unless --no-heir; it then listens on port N\n"
    "                 (default: the port it joined).\n"
    "                 Both print one JSON object per line for each session event,\n"
    "                 {\"event\": \"peer_joined\"|\"peer_left\"|\"peer_lost\"|\n"
    "                 \"became_server\"|\"reconnected\"|\"udp\"|\"heir\"|\"closed\", \"id\": N,\n"
    "                 \"name\": …}, and last a summary {\"peers\": N, \"udp\": …,\n"
    "                 \"sent\": N, \"received\": N, \"dropped\": N}; exit 0.\n"
    "                 --record DIR writes every message received into DIR.\n"
    "\n"
    "Options:\n"
    "  --programa DIR  the program folder whose \"Enemigos\" folder holds the\n"
    "                  game-wide enemy definitions (default: this tool's folder)\n"
    "  --help          this text\n"
    "\n"
    "Exit status: 0 on success (check: status 0), 1 on a failure or a stage that\n"
    "does not load, 2 on a usage error.\n";

// Turns the loader's Estado into the text on the "result:" line of check. Only 0 means playable,
// and codes with no case here, such as 6 and 8, print "unknown status".
const char* SignificadoEstado(int estado) {
  switch (estado) {
    case 0: return "loaded";
    case 1: return "made for an older, incompatible version (VersionEditor below 3)";
    case 2: return "made for a newer version (VersionEditor above 16, or a newer layout file)";
    case 3: return "tampered: the stage digest differs from Info.ini [Configuracion] CRC";
    case 4: return "Config.ini or Info.ini cannot be read or written";
    case 5: return "the enemy definitions or pictures cannot be read";
    case 7: return "a picture cannot be loaded, or the layout names a picture that is not loaded";
    case 9: return "the layout file mapa.pmg cannot be read";
    case 10: return "the event file eventos.pme cannot be read";
    case 11: return "old events cannot be discarded";
    case 12: return "unexpected failure while loading";
    case 13: return "the layout file is for another game";
    case 14: return "Info.ini, mapa.pmg or eventos.pme missing, or no stage name";
    default: return "unknown status";
  }
}

// Stage files hold CP1252 text, so every name, warning and problem goes through here to become
// UTF-8 before it is printed.
std::string Salida(const std::string& cp1252) { return texto::Cp1252AUtf8(cp1252); }

// Prints the message with the tool's prefix on stderr and returns 1. A command can then end with
// return Error(...) and hand that straight back as the exit status.
int Error(const std::string& texto) {
  std::fprintf(stderr, "frelkin-stage: %s\n", texto.c_str());
  return 1;
}

// Looks only at the text after the last dot, upper-cased, so "Bosque.zip" and "Bosque.ZIP" both
// count as archives while "Bosque" does not.
bool EsArchivo(const std::string& ruta) {
  const size_t punto = ruta.rfind('.');
  return punto != std::string::npos && texto::MayusculasAscii(ruta.substr(punto)) == ".ZIP";
}

// A temporary folder removed at the end.
class TTemporal {
public:
  // mkdtemp replaces the six X characters in place and creates the folder. If that fails FRuta
  // stays empty, and callers test Ruta().empty() before using it.
  TTemporal() {
    std::string plantilla = (fs::temp_directory_path() / "frelkin-stage-XXXXXX").string();
    if (mkdtemp(plantilla.data())) FRuta = plantilla;
  }
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  ~TTemporal() {
    std::error_code ec;
    if (!FRuta.empty()) fs::remove_all(FRuta, ec);  // links are removed, never followed
  }
  // Copying is disabled so that exactly one object removes the folder.
  TTemporal(const TTemporal&) = delete;
  TTemporal& operator=(const TTemporal&) = delete;
  const std::string& Ruta() const { return FRuta; }

private:
  std::string FRuta;
};

// Strips trailing slashes so that NombreBase sees the last part of the path: "Mapas/Bosque/"
// becomes "Mapas/Bosque", while a lone "/" is kept.
std::string SinBarraFinal(std::string ruta) {
  while (ruta.size() > 1 && ruta.back() == '/') ruta.pop_back();
  return ruta;
}

// Returns everything after the last slash, or the whole text when there is none:
// "Mapas/Bosque.zip" gives "Bosque.zip".
std::string NombreBase(const std::string& ruta) {
  const size_t barra = ruta.rfind('/');
  return barra == std::string::npos ? ruta : ruta.substr(barra + 1);
}

// A folder is digested where it stands. An archive is unpacked into a temporary folder that the
// TTemporal destructor deletes on every return. DescomprimirFase gives back the name of the stage
// folder inside it, or an empty string when it refuses the archive, and the digest is taken of
// that folder.
int Digest(const std::string& ruta) {
  if (rutas::EsCarpeta(ruta)) {
    std::printf("%s\n", CalcularHuellaCarpeta(ruta).c_str());
    return 0;
  }
  if (!fs::exists(ruta)) return Error(ruta + ": no such file or folder");
  if (!rutas::EsFichero(ruta) || !EsArchivo(ruta)) return Error(ruta + ": not a stage folder or a .zip archive");
  TTemporal temporal;
  if (temporal.Ruta().empty()) return Error("cannot create a temporary folder");
  const std::string nombre = DescomprimirFase(ruta, temporal.Ruta());
  if (nombre.empty()) return Error(ruta + ": the archive cannot be unpacked (unsafe, damaged or over the limits)");
  const std::string carpeta = TRutas::ResolverEn(temporal.Ruta(), nombre);
  if (!rutas::EsCarpeta(carpeta))
    return Error(ruta + ": the archive holds no folder named \"" + Salida(nombre) + "\"");
  std::printf("%s\n", CalcularHuellaCarpeta(carpeta).c_str());
  return 0;
}

// Layout pictures that the loaded stage does not have.
void RevisarDisposicion(const TVRXMapa& mapa, std::vector<std::string>& problemas) {
  // A layout file that cannot be found or read adds no problem here.
  const std::string ruta = mapa.Fichero("mapa.pmg");
  std::string datos;
  if (ruta.empty() || !rutas::LeerFichero(ruta, datos)) return;
  int numero = 0;
  for (std::string linea : texto::Partir(datos, '\n')) {
    ++numero;
    // The first two lines of mapa.pmg are not treated as picture rows.
    if (numero <= 2) continue;
    // Drops the carriage return left by CR-LF line endings, so the fields compare cleanly.
    if (!linea.empty() && linea.back() == '\r') linea.pop_back();
    const std::vector<std::string> campos = texto::Partir(linea, ',');
    // Rows with fewer than seven comma-separated fields are skipped. The sixth field, campos[5],
    // holds the picture name.
    if (campos.size() < 7) continue;
    std::string grafico = texto::Recortar(campos[5]);
    const size_t punto = grafico.rfind('.');
    // Loading converts BMP pictures to PNG, as the help text says, so a row naming "arbol.bmp" is
    // looked up as "arbol.PNG".
    if (punto != std::string::npos && texto::MayusculasAscii(grafico.substr(punto)) == ".BMP")
      grafico = grafico.substr(0, punto) + ".PNG";
    // Each name that is missing from the stage's loaded pictures adds one problem, which carries
    // the layout line number.
    if (!grafico.empty() && !mapa.ImagenesGraficos.Find(grafico))
      problemas.push_back("mapa.pmg line " + std::to_string(numero) + ": picture \"" + grafico +
                          "\" is not in Graficos");
  }
}

// A stage folder is loaded where it is. An archive is first copied into a temporary Mapas folder,
// and the loader then unpacks it there. The TTemporal is created in both cases but is only used
// for archives, and it is deleted when Check returns.
int Check(const std::string& ruta, const std::string& programa) {
  std::string rutaFase;
  TTemporal temporal;
  if (rutas::EsCarpeta(ruta)) {
    rutaFase = ruta;
  } else if (rutas::EsFichero(ruta) && EsArchivo(ruta)) {
    // The archive is checked on a copy in a temporary "Mapas" folder, where
    // the loader unpacks it as the game would.
    if (temporal.Ruta().empty()) return Error("cannot create a temporary folder");
    const std::string mapas = temporal.Ruta() + "/Mapas";
    std::error_code ec;
    fs::create_directory(mapas, ec);
    const std::string nombre = NombreBase(ruta);
    fs::copy_file(ruta, mapas + "/" + nombre, ec);
    if (ec) return Error(ruta + ": cannot copy the archive");
    // The stage path is the copy without its extension: "Bosque.zip" becomes
    // "<temp>/Mapas/Bosque".
    rutaFase = mapas + "/" + nombre.substr(0, nombre.rfind('.'));
  } else {
    return Error(ruta + (fs::exists(ruta) ? ": not a stage folder or a .zip archive" : ": no such file or folder"));
  }

  // The game-wide enemy definitions come from the program folder. If it has no Enemigos folder
  // this is only a warning, and the check still runs.
  const std::string enemigos = TRutas::ResolverEn(programa, "Enemigos");
  if (!rutas::EsCarpeta(enemigos))
    std::fprintf(stderr, "frelkin-stage: warning: no game-wide Enemigos folder in %s (use --programa)\n",
                 programa.c_str());

  // The map loads its pictures into a sprite engine, which needs a surface. Here that surface is
  // built in the Nula mode.
  TDXDraw superficie(TModoSuperficie::Nula);
  TSpriteEngine motor(superficie);
  // This value is replaced by the map's own state inside the block. 12 is the "unexpected failure"
  // code.
  int estado = 12;
  {
    // The constructor sets Estado. The events and then the layout are loaded only while Estado
    // stays 0, and each step can set its own code. RevisarDisposicion runs only on state 7, to
    // name the pictures the layout asks for.
    TVRXMapa mapa(motor, kTipoJuego, rutaFase, enemigos);
    std::vector<std::string> problemas;
    if (mapa.Estado == 0) {
      // As the run flow does: the events, then the layout.
      mapa.CargarEventos();
      if (mapa.Estado == 0) mapa.CargarMapa();
      if (mapa.Estado == 7) RevisarDisposicion(mapa, problemas);
    }
    estado = mapa.Estado;

    // Objetos is a collection of lists, and the count printed is the sum of their sizes.
    size_t objetos = 0;
    for (const auto& lista : mapa.Objetos) objetos += lista.size();
    std::printf("stage: %s\n", Salida(mapa.NombreFase).c_str());
    std::printf("name: %s\n", Salida(mapa.Nombre).c_str());
    std::printf("level: %d\n", mapa.Nivel);
    // The freshly computed digest is printed next to the stored CRC, which shows at a glance why a
    // stage is in state 3.
    std::printf("digest: %s\n", mapa.CalcularHuella().c_str());
    std::printf("CRC: %s\n", Salida(mapa.CRC).c_str());
    std::printf("objects: %zu\n", objetos);
    std::printf("events: %zu (stage %zu, enemy %zu)\n", mapa.EventosFase.size() + mapa.EventosEnemigos.size(),
                mapa.EventosFase.size(), mapa.EventosEnemigos.size());
    for (const std::string& a : mapa.Avisos) std::printf("problem: %s\n", Salida(a).c_str());
    for (const std::string& p : problemas) std::printf("problem: %s\n", Salida(p).c_str());
    std::printf("result: %s\n", SignificadoEstado(estado));
  }
  // This is printed after the block closes, so the map is destroyed first and "status N" is the
  // last line, as the help states. The exit status is 0 only for state 0.
  std::printf("status %d\n", estado);
  return estado == 0 ? 0 : 1;
}

// Checks the stage folder itself (the empty entry) and its Graficos, Fondos, Enemigos and Lasers
// subfolders for *.bmp files, and stops at the first folder that has one.
bool TieneBmp(const std::string& carpeta) {
  for (const char* sub : {"", "Graficos", "Fondos", "Enemigos", "Lasers"}) {
    const std::string c = *sub ? TRutas::ResolverEn(carpeta, sub) : carpeta;
    if (!TRutas(c).ListarFicheros("", "*.bmp").empty()) return true;
  }
  return false;
}

// Archives are refused because the digest has to be written into the folder's Info.ini. The old
// CRC is read only to choose the message; the new value is written in either case, and a failed
// write exits with 1.
int FixCrc(const std::string& ruta) {
  if (rutas::EsFichero(ruta) && EsArchivo(ruta))
    return Error(ruta + ": fix-crc works on stage folders only; unpack the archive, fix the folder and pack it again");
  if (!rutas::EsCarpeta(ruta)) return Error(ruta + ": not a stage folder");
  const std::string info = TRutas::ResolverEn(ruta, "Info.ini");
  if (!rutas::EsFichero(info)) return Error(ruta + ": no Info.ini (not a stage folder)");
  // The warning does not stop the command. The digest written now will no longer match once the
  // game converts those pictures.
  if (TieneBmp(ruta))
    std::fprintf(stderr,
                 "frelkin-stage: warning: the stage holds BMP pictures; the game converts them when it first loads "
                 "the stage, which changes the digest (run check first, then fix-crc again)\n");
  const std::string huella = CalcularHuellaCarpeta(ruta);
  TIniFile ini(info);
  const bool igual = ini.ReadString("Configuracion", "CRC", "") == huella;
  if (!ini.WriteString("Configuracion", "CRC", huella)) return Error(info + ": cannot be written");
  std::printf("%s\n", huella.c_str());
  std::printf("%s\n", igual ? "Info.ini CRC already up to date" : "Info.ini CRC written");
  return 0;
}

// "HOST[:PORT]": false when the port is not 1..65535.
bool PartirDireccion(const std::string& texto, std::string& host, int& puerto) {
  // Splits at the last colon: "server:7000" gives host "server" and port 7000, and "server" alone
  // keeps port 6500. A port that is not a number parses as -1 and fails, and an empty host, as in
  // ":7000", also fails.
  const size_t dos = texto.rfind(':');
  host = dos == std::string::npos ? texto : texto.substr(0, dos);
  puerto = 6500;
  if (dos != std::string::npos) {
    const int64_t n = texto::StrToInt64Def(texto.substr(dos + 1), -1);
    if (n < 1 || n > 65535) return false;
    puerto = static_cast<int>(n);
  }
  return !host.empty();
}

// setenv with 0 as its last argument keeps any driver the user has already set in the environment.
int Red(TOpcionesSesion o) {
  // Headless: no window and no sound device are needed.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // Called before the session is built and run.
  TAplicacion::InstalarSenales();
  TSesionSinVentana sesion(std::move(o));
  std::string error;
  if (!sesion.Preparar(&error)) {
    std::fprintf(stderr, "frelkin-stage: %s\n", texto::Cp1252AUtf8(error).c_str());
    return 1;
  }
  // Each session line is printed and flushed at once, so a program reading the pipe gets every
  // JSON event as it happens rather than when the buffer fills.
  sesion.Ejecutar([](const std::string& linea) {
    std::printf("%s\n", linea.c_str());
    std::fflush(stdout);
  });
  return 0;
}

// Uses the same headless drivers as Red. The options carry only the program folder, the stage,
// invulnerability and the seed.
int Play(const std::string& ruta, const std::string& programa, bool invulnerable, uint64_t semilla,
         const std::vector<int>& objetos, bool registro) {
  // Headless: no window and no sound device are needed.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  TOpcionesRecorrido o;
  o.CarpetaPrograma = programa;
  o.Fase = ruta;
  o.Invulnerable = invulnerable;
  o.Semilla = semilla;
  TRecorrido recorrido(o);
  std::string error;
  if (!recorrido.Preparar(&error)) {
    std::fprintf(stderr, "frelkin-stage: %s\n", texto::Cp1252AUtf8(error).c_str());
    return 1;
  }
  // Items are given after Preparar and before the race, by setting one flag per item number. main
  // has already checked that each number is below objeto::kNumero.
  if (TJugador* j = recorrido.Jugador())
    for (int n : objetos) j->FObjetos[static_cast<size_t>(n)] = 1;
  TAutopiloto piloto;
  // With --log: one line for each mishap, where it happened.
  bool muriendo = false, tropezando = false, enGrieta = false;
  // The block is Profundidad divided by 1024, so a depth of 125952 prints block 123. The ms value
  // is the game clock measured from zero.
  auto anotar = [&](const char* que, const TJugador& j, TRecorrido& rec) {
    std::printf("%s block %d x %d ms %lld\n", que, static_cast<int>(j.Profundidad / 1024), static_cast<int>(j.CentroX()),
                static_cast<long long>(DiferenciaTicks(rec.Reloj().Ahora(), 0)));
  };
  // Called once per tick. The three flags remember the previous tick, so a line is printed only
  // when a death, trip or crack begins, not on every tick it lasts. The autopilot's decision
  // becomes the player's input, and an empty TEstados is returned when there is no player.
  TResultadoRecorrido r = recorrido.Jugar([&](TRecorrido& rec) {
    TJugador* j = rec.Jugador();
    if (j && registro) {
      if (j->FMuerte > 0 && !muriendo) anotar("death", *j, rec);
      if (j->FCaida > 0 && !tropezando) anotar("trip", *j, rec);
      if (j->FEnGrieta && !enGrieta) anotar("crack", *j, rec);
      muriendo = j->FMuerte > 0;
      tropezando = j->FCaida > 0;
      enGrieta = j->FEnGrieta;
    }
    return j ? piloto.Decidir(rec.Principal(), *j) : TEstados();
  });
  // The JSON summary is the last line, and the exit status is 0 only when the stage was finished.
  std::printf("%s\n", r.Json().c_str());
  return r.Terminado ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // By default the enemy definitions come from this tool's own folder, and the seed is 1 unless
  // --seed gives another.
  std::string programa = rutas::CarpetaEjecutable();
  std::vector<std::string> argumentos;
  bool autopiloto = false, invulnerable = false, registro = false;
  uint64_t semilla = 1;
  std::vector<int> objetos;
  TOpcionesSesion red;
  bool puertoDado = false;
  // Returns the next argument and moves i past it, or returns null at the end of the list.
  auto valor = [&](int& i) -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
  // Options may come anywhere. Every word that is not an option is kept in order as a positional
  // argument, and exactly two are needed: the command and the path.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kAyuda, stdout);
      return 0;
    }
    if (a == "--port" || a == "--listen" || a == "--players" || a == "--udp" || a == "--seconds" || a == "--name" || a == "--record") {
      const char* v = valor(i);
      if (!v) {
        std::fputs(kAyuda, stderr);
        return 2;
      }
      const std::string t = v;
      // Every value is first read as an integer, with -1 for text that is not one. Each branch
      // then judges its own value, and --udp, --seconds, --name and --record use the text instead
      // of n.
      const int64_t n = texto::StrToInt64Def(t, -1);
      bool bien = true;
      if (a == "--port") {
        bien = n >= 1 && n <= 65535;
        red.Puerto = static_cast<int>(n);
        puertoDado = true;
      } else if (a == "--listen") {
        bien = n >= 1 && n <= 65535;
        red.PuertoPropio = static_cast<int>(n);
      } else if (a == "--players") {
        bien = n >= 0 && n <= 8;
        red.Jugadores = static_cast<int>(n);
      } else if (a == "--udp") {
        bien = t == "on" || t == "off";
        red.UDP = t == "on";
      } else if (a == "--seconds") {
        char* fin = nullptr;
        // strtod must consume the whole text, so "1.5" gives 1500 ms, while "1.5s" and "0" are
        // refused.
        const double segundos = std::strtod(t.c_str(), &fin);
        bien = fin && *fin == 0 && segundos > 0 && segundos < 1e7;
        red.Milisegundos = static_cast<int64_t>(segundos * 1000);
      } else if (a == "--name") {
        bien = !t.empty();
        red.Nombre = t;
      } else {
        // The --record folder is stored as given.
        red.Grabar = t;
      }
      if (!bien) {
        std::fprintf(stderr, "frelkin-stage: bad value for %s: %s\n", a.c_str(), v);
        return 2;
      }
      continue;
    }
    if (a == "--no-heir") {
      red.Heredero = false;
      continue;
    }
    if (a == "--autopilot") {
      autopiloto = true;
      continue;
    }
    if (a == "--invulnerable") {
      invulnerable = true;
      continue;
    }
    if (a == "--log") {
      registro = true;
      continue;
    }
    if (a == "--seed") {
      // The value is only read here. i moves past it once it is accepted, and a missing, negative
      // or non-numeric value prints the help.
      int64_t n = i + 1 < argc ? texto::StrToInt64Def(argv[i + 1], -1) : -1;
      if (n < 0) {
        std::fputs(kAyuda, stderr);
        return 2;
      }
      semilla = static_cast<uint64_t>(n);
      ++i;
      continue;
    }
    if (a == "--objeto") {
      const int64_t n = i + 1 < argc ? texto::StrToInt64Def(argv[i + 1], -1) : -1;
      // Item numbers run from 0 to objeto::kNumero - 1, and the same number may be given more than
      // once.
      if (n < 0 || n >= objeto::kNumero) {
        std::fputs(kAyuda, stderr);
        return 2;
      }
      objetos.push_back(static_cast<int>(n));
      ++i;
      continue;
    }
    if (a == "--programa") {
      if (i + 1 >= argc) {
        std::fputs(kAyuda, stderr);
        return 2;
      }
      programa = argv[++i];
    } else {
      argumentos.push_back(a);
    }
  }
  if (argumentos.size() != 2) {
    std::fputs(kAyuda, stderr);
    return 2;
  }
  const std::string& orden = argumentos[0];
  // Trailing slashes are dropped from the path, but join parses argumentos[1] as it was given.
  const std::string ruta = SinBarraFinal(argumentos[1]);
  if (orden == "host" || orden == "join") {
    red.CarpetaPrograma = programa;
    red.Autopiloto = autopiloto;
    red.Semilla = semilla;
    red.Anfitrion = orden == "host";
    if (red.Anfitrion) {
      red.Fase = ruta;
      // The host's name defaults to "HOST" and a guest's to "GUEST" when --name is not given.
      if (red.Nombre.empty()) red.Nombre = "HOST";
    } else {
      int puerto = 6500;
      // join takes its port from HOST:PORT, so --port is refused with it, as is any address that
      // PartirDireccion rejects.
      if (puertoDado || !PartirDireccion(argumentos[1], red.Servidor, puerto)) {
        std::fputs(kAyuda, stderr);
        return 2;
      }
      red.Puerto = puerto;
      if (red.Nombre.empty()) red.Nombre = "GUEST";
    }
    return Red(red);
  }
  if (orden == "digest") return Digest(ruta);
  if (orden == "check") return Check(ruta, programa);
  if (orden == "fix-crc") return FixCrc(ruta);
  if (orden == "play") {
    // play has no driver other than the autopilot, so it is refused without --autopilot.
    if (!autopiloto) {
      std::fputs("frelkin-stage: play needs --autopilot (the only driver there is)\n", stderr);
      return 2;
    }
    return Play(ruta, programa, invulnerable, semilla, objetos, registro);
  }
  std::fprintf(stderr, "frelkin-stage: unknown command \"%s\"\n\n", orden.c_str());
  std::fputs(kAyuda, stderr);
  return 2;
}
