/*
 * Builds the lobby's stage catalogue from a stage folder and serves each stage's download archive.
 * Fases rescans at most every ten seconds under FMutex and hands out a shared, immutable list, so
 * a caller keeps its old list while a newer one replaces it. Folder stages are read directly; ZIP
 * packages are unpacked into a temporary folder only when their size or modification time changed,
 * with results kept in FArchivos. Archivo returns an archive stage's file as is, or zips a folder
 * stage and caches the bytes by upper-case name until a signature of its names, sizes and times
 * changes.
 */
#include "lobby/Fases.h"

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>

#include "engine/VRXMapa.h"
#include "platform/Ini.h"
#include "platform/Md5.h"
#include "platform/Rutas.h"
#include "platform/Texto.h"

namespace lobby {

namespace {

// Age after which Fases rescans; Recargar ignores it.
constexpr auto kPeriodoRecarga = std::chrono::seconds(10);
// Folder stages are zipped once and kept while their files do not change.
constexpr size_t kMaximoBytesZips = 512u << 20;
// Limits of a stage folder that is zipped (the game's own unpacking limits
// would refuse more anyway).
constexpr size_t kMaximoFicherosZip = 20000;
// Nesting depth Recorrer accepts; a deeper tree makes the whole archive fail rather than being cut
// short.
constexpr int kMaximaProfundidad = 16;

// Strips trailing slashes, then cuts at the last one: "/a/b/" gives "/a", "/a" gives "/", and a
// bare name gives ".".
std::string CarpetaPadre(const std::string& ruta) {
  std::string r = ruta;
  while (r.size() > 1 && r.back() == '/') r.pop_back();
  const size_t barra = r.rfind('/');
  if (barra == std::string::npos) return ".";
  return barra == 0 ? "/" : r.substr(0, barra);
}

// A stage folder of this game: the three description files, an accepted game
// type. Fills everything but Ruta and EsArchivo.
std::optional<TFaseLobby> LeerFase(const std::string& nombre, const std::string& ruta) {
  // All three files must exist; a missing one rejects the folder before any of them is read.
  for (const char* f : {"Config.ini", "Graficos.ini", "Info.ini"})
    if (!rutas::EsFichero(TRutas::ResolverEn(ruta, f))) return std::nullopt;
  TIniFile config(TRutas::ResolverEn(ruta, "Config.ini"));
  const std::string juego = config.ReadString("Datos", "Juego", "");
  // A missing game type is accepted; only a different, non-empty one rejects the stage.
  if (!juego.empty() && juego != kTipoJuego) return std::nullopt;
  TIniFile info(TRutas::ResolverEn(ruta, "Info.ini"));
  TFaseLobby f;
  f.Carpeta = nombre;
  f.Nombre = info.ReadString("Datos", "Nombre", "Desconocido");
  f.Version = config.ReadString("Datos", "Version", "1");
  // The level is clamped into 0..32767, so a negative or huge value still sorts at one end.
  f.Nivel = std::clamp(config.ReadInteger("Datos", "Nivel", 1), 0, 32767);
  f.Huella = CalcularHuellaCarpeta(ruta);
  return f;
}

struct TFicheroZip {
  std::string Entrada;  // name inside the archive
  std::string Ruta;     // file-system path
  bool Carpeta = false;
};

// Regular files and folders under `ruta`; links and anything else are left out.
bool Recorrer(const std::string& ruta, const std::string& entrada, int profundidad,
              std::vector<TFicheroZip>& lista, std::string& firma) {
  if (profundidad > kMaximaProfundidad) return false;
  DIR* d = opendir(ruta.c_str());
  if (!d) return false;
  std::vector<std::string> nombres;
  while (const dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    if (n != "." && n != "..") nombres.push_back(n);
  }
  closedir(d);
  // Sorting makes both the entry order and the signature independent of readdir order, so an
  // unchanged tree gives the same digest.
  std::sort(nombres.begin(), nombres.end());
  for (const std::string& n : nombres) {
    const std::string hijo = ruta + "/" + n;
    struct stat st;
    // lstat does not follow links, so a link is neither a folder nor a regular file here and is
    // skipped; entries that vanish meanwhile are skipped too.
    if (lstat(hijo.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      lista.push_back({entrada + n + "/", hijo, true});
      firma += entrada + n + "/\n";
      if (!Recorrer(hijo, entrada + n + "/", profundidad + 1, lista, firma)) return false;
    } else if (S_ISREG(st.st_mode)) {
      lista.push_back({entrada + n, hijo, false});
      // Size and modification time to the nanosecond stand in for the contents, so any rewrite
      // changes the digest without the file being read.
      firma += entrada + n + "\t" + std::to_string(st.st_size) + "\t" + std::to_string(st.st_mtim.tv_sec) + "." +
               std::to_string(st.st_mtim.tv_nsec) + "\n";
    }
    // Folders count too, as does the root entry Archivo adds first; the first entry past the limit
    // aborts the walk.
    if (lista.size() > kMaximoFicherosZip) return false;
  }
  return true;
}

std::shared_ptr<const std::string> CrearZip(const std::vector<TFicheroZip>& lista) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* fuente = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!fuente) return nullptr;
  zip_source_keep(fuente);
  zip_t* zip = zip_open_from_source(fuente, ZIP_TRUNCATE, &error);
  if (!zip) {
    zip_source_free(fuente);
    return nullptr;
  }
  std::vector<std::string> contenidos;  // alive until zip_close has read them
  // Reserving for the whole list keeps the vector from reallocating, which would move short
  // strings and leave libzip pointing at their old bytes.
  contenidos.reserve(lista.size());
  bool bien = true;
  for (const TFicheroZip& f : lista) {
    if (f.Carpeta) {
      // Folder entries carry a trailing slash in the list; it is removed before the name is passed
      // to zip_dir_add.
      bien = zip_dir_add(zip, f.Entrada.substr(0, f.Entrada.size() - 1).c_str(), ZIP_FL_ENC_GUESS) >= 0;
    } else {
      contenidos.emplace_back();
      if (!rutas::LeerFichero(f.Ruta, contenidos.back())) {
        bien = false;
        break;
      }
      const std::string& datos = contenidos.back();
      // The buffer is not copied, which is why contenidos must hold every file until zip_close.
      zip_source_t* s = zip_source_buffer(zip, datos.data(), datos.size(), 0);
      bien = s && zip_file_add(zip, f.Entrada.c_str(), s, ZIP_FL_ENC_GUESS) >= 0;
      // A source that zip_file_add did not take still belongs to the caller and is freed here.
      if (!bien && s) zip_source_free(s);
    }
    if (!bien) break;
  }
  if (!bien) {
    zip_discard(zip);
    zip_source_free(fuente);
    return nullptr;
  }
  if (zip_close(zip) != 0) {
    zip_discard(zip);
    zip_source_free(fuente);
    return nullptr;
  }
  auto bytes = std::make_shared<std::string>();
  zip_stat_t st;
  // Reads the finished archive back out of the kept source; a short read gives null rather than a
  // truncated archive.
  if (zip_source_stat(fuente, &st) == 0 && zip_source_open(fuente) == 0) {
    bytes->resize(st.size);
    const zip_int64_t leidos = zip_source_read(fuente, bytes->data(), st.size);
    zip_source_close(fuente);
    if (leidos != static_cast<zip_int64_t>(st.size)) bytes.reset();
  } else {
    bytes.reset();
  }
  zip_source_free(fuente);
  return bytes;
}

}  // namespace

TFasesLobby::TFasesLobby(std::string carpeta, std::string carpetaJuego)
    : FCarpeta(std::move(carpeta)), FCarpetaJuego(std::move(carpetaJuego)) {
  // For example a stage folder "/srv/juego/Mapas" makes "/srv/juego" the game folder.
  if (FCarpetaJuego.empty()) FCarpetaJuego = CarpetaPadre(FCarpeta);
  FFases = std::make_shared<std::vector<TFaseLobby>>();
}

std::shared_ptr<const std::vector<TFaseLobby>> TFasesLobby::Fases() {
  std::lock_guard<std::mutex> cerrojo(FMutex);
  // The first call always scans; the scan runs under the lock, so concurrent callers wait for it
  // and then get the new list.
  if (!FCargada || std::chrono::steady_clock::now() - FUltimaCarga >= kPeriodoRecarga) RecargarConCerrojo();
  return FFases;
}

void TFasesLobby::Recargar() {
  std::lock_guard<std::mutex> cerrojo(FMutex);
  RecargarConCerrojo();
}

std::string TFasesLobby::HuellaEnemigos() {
  // Called first so the enemy digest follows the same ten-second refresh rule.
  Fases();
  std::lock_guard<std::mutex> cerrojo(FMutex);
  return FHuellaEnemigos;
}

std::optional<TFaseLobby> TFasesLobby::Buscar(const std::string& carpeta) {
  // The loop holds its own reference to the list, so a rescan meanwhile cannot invalidate it; the
  // first case-insensitive match wins.
  for (const TFaseLobby& f : *Fases())
    if (texto::IgualesSinCaso(f.Carpeta, carpeta)) return f;
  return std::nullopt;
}

void TFasesLobby::RecargarConCerrojo() {
  // The time is stamped before scanning, so a slow scan does not postpone the next one.
  FCargada = true;
  FUltimaCarga = std::chrono::steady_clock::now();
  auto lista = std::make_shared<std::vector<TFaseLobby>>();

  const std::string enemigos = TRutas::ResolverEn(FCarpetaJuego, "Enemigos\\Enemigos.ini");
  FHuellaEnemigos = rutas::EsFichero(enemigos) ? md5::DeFichero(enemigos) : std::string();

  if (rutas::EsCarpeta(FCarpeta)) {
    const TRutas rutas(FCarpeta);
    std::vector<std::string> vistas;  // upper-case names already listed
    auto vista = [&](const std::string& n) {
      return std::find(vistas.begin(), vistas.end(), texto::Mayusculas(n)) != vistas.end();
    };
    for (const std::string& carpeta : rutas.ListarCarpetas("", "*")) {
      // Folders are listed before archives, so a ZIP whose base name matches an accepted folder is
      // ignored; _UNZIP is skipped because that name is used for unpacking, and case-only
      // duplicates keep the first.
      if (!NombreSeguro(carpeta) || texto::IgualesSinCaso(carpeta, "_UNZIP") || vista(carpeta)) continue;
      const std::string ruta = rutas.Resolver(carpeta);
      if (std::optional<TFaseLobby> f = LeerFase(carpeta, ruta)) {
        f->Ruta = ruta;
        lista->push_back(*f);
        vistas.push_back(texto::Mayusculas(carpeta));
      }
    }
    // Archives without a folder of the same name, read once per version of
    // the file: unpacked by the game's own safe extractor into a folder of
    // our own, read and removed again.
    std::map<std::string, TArchivoLeido> archivos;
    for (const std::string& fichero : rutas.ListarFicheros("", "*.zip")) {
      const std::string base = fichero.substr(0, fichero.rfind('.'));
      if (!NombreSeguro(base) || vista(base)) continue;
      const std::string ruta = rutas.Resolver(fichero);
      struct stat st;
      if (stat(ruta.c_str(), &st) != 0) continue;
      TArchivoLeido leido;
      leido.Tamano = st.st_size;
      leido.Modificado = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
      // Both size and nanosecond modification time must match to reuse the earlier result and skip
      // unpacking.
      auto anterior = FArchivos.find(ruta);
      if (anterior != FArchivos.end() && anterior->second.Tamano == leido.Tamano &&
          anterior->second.Modificado == leido.Modificado) {
        leido = anterior->second;
      } else {
        char plantilla[] = "/tmp/frelkin-lobby-XXXXXX";
        // If no temporary folder can be made, the archive is left out of this scan and not
        // remembered, so it is tried again next time.
        if (!mkdtemp(plantilla)) continue;
        const std::string temporal = plantilla;
        // An empty name means unpacking failed; that result is still remembered, so the archive is
        // not retried until its size or time changes.
        const std::string nombre = DescomprimirFase(ruta, temporal + "/_UNZIP");
        if (!nombre.empty()) {
          leido.Fase = LeerFase(nombre, TRutas::ResolverEn(temporal + "/_UNZIP", nombre));
          if (leido.Fase) {
            // The stage's path points at the archive itself, since the temporary folder is removed
            // just after.
            leido.Fase->Ruta = ruta;
            leido.Fase->EsArchivo = true;
          }
        }
        std::error_code e;
        std::filesystem::remove_all(temporal, e);
      }
      archivos[ruta] = leido;
      if (leido.Fase) {
        lista->push_back(*leido.Fase);
        vistas.push_back(texto::Mayusculas(base));
      }
    }
    // Replacing the whole map forgets archives that are no longer present.
    FArchivos = std::move(archivos);
  }

  // Stable, so among equal level and upper-cased name the scan order, folders before archives, is
  // kept.
  std::stable_sort(lista->begin(), lista->end(), [](const TFaseLobby& a, const TFaseLobby& b) {
    if (a.Nivel != b.Nivel) return a.Nivel < b.Nivel;
    return texto::Mayusculas(a.Nombre) < texto::Mayusculas(b.Nombre);
  });
  FFases = std::move(lista);
}

std::shared_ptr<const std::string> TFasesLobby::Archivo(const TFaseLobby& fase) {
  if (fase.EsArchivo) {
    auto bytes = std::make_shared<std::string>();
    if (!rutas::LeerFichero(fase.Ruta, *bytes)) return nullptr;
    return bytes;
  }
  std::vector<TFicheroZip> lista;
  std::string firma;
  // Entry names are the folder name converted to UTF-8, with the root folder entry listed first.
  const std::string raiz = texto::Cp1252AUtf8(fase.Carpeta) + "/";
  lista.push_back({raiz, fase.Ruta, true});
  if (!Recorrer(fase.Ruta, raiz, 0, lista, firma)) return nullptr;
  const std::string huella = md5::DeTexto(firma);
  const std::string clave = texto::Mayusculas(fase.Carpeta);
  {
    std::lock_guard<std::mutex> cerrojo(FMutex);
    auto it = FZips.find(clave);
    // The lock is released while zipping, so two callers may build the same archive; the later one
    // replaces the earlier entry.
    if (it != FZips.end() && it->second.Huella == huella) return it->second.Bytes;
  }
  std::shared_ptr<const std::string> bytes = CrearZip(lista);
  if (!bytes) return nullptr;
  std::lock_guard<std::mutex> cerrojo(FMutex);
  auto it = FZips.find(clave);
  if (it != FZips.end()) {
    // A replaced entry's bytes are subtracted before the budget check, so they do not count twice.
    FBytesZips -= it->second.Bytes->size();
    FZips.erase(it);
  }
  // An archive that would exceed the total budget is still returned, just not cached.
  if (FBytesZips + bytes->size() <= kMaximoBytesZips) {
    FZips[clave] = {huella, bytes};
    FBytesZips += bytes->size();
  }
  return bytes;
}

}  // namespace lobby
