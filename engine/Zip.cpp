// The one archive extractor of the game (see Zip.h for its rules).
#include "engine/Zip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <map>
#include <set>
#include <vector>

#include "platform/Rutas.h"
#include "platform/Texto.h"

namespace {

// One archive entry as the extractor sees it.
struct TEntrada {
  // The position of the entry in the archive, used again when its data are read with
  // zip_fopen_index.
  zip_uint64_t Indice = 0;
  // Cp[0] is the top folder that is compared with `raiz`; Cp and Utf8 always hold the same number
  // of components, so index k names the same component in both.
  std::vector<std::string> Cp;    // path components, Windows-1252
  std::vector<std::string> Utf8;  // the same, as file names on disk
  bool Carpeta = false;
  uint64_t Tamano = 0;
  // Both sizes are 0 when the archive does not state them; Tamano is the exact number of bytes
  // Fichero must read, no more and no fewer.
  uint64_t Comprimido = 0;
};

// Owns one file descriptor and closes it when it goes out of scope; copying is deleted so it is
// closed once, and -1 means none is held.
class TDescriptor {
public:
  explicit TDescriptor(int fd = -1) : FFd(fd) {}
  ~TDescriptor() { Cerrar(); }
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
  void Cerrar() {
    if (FFd >= 0) close(FFd);
    FFd = -1;
  }
  int Fd() const { return FFd; }

private:
  int FFd;
};

// Stores the message only when a place for it was given, and always returns false so callers can
// end with `return Fallo(...)`.
bool Fallo(std::string* error, const std::string& texto) {
  if (error) *error = texto;
  return false;
}

// Rejects stray continuation bytes, lead bytes of five or more, overlong forms, surrogates and
// code points above 0x10FFFF. For example C3 A9 gives n = 1 and cp = (0x03 << 6) | 0x29 = 0xE9,
// accepted; C0 80 gives cp = 0, under 0x80, refused as overlong.
bool Utf8Valido(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      n = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // The sequence would run past the end: a lone C3 as the last byte has i + 1 equal to the size.
    if (i + n >= s.size()) return false;
    for (size_t k = 1; k <= n; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += n + 1;
  }
  return true;
}

// Splits and checks an entry name. Names stored as UTF-8 (as archivers on
// this system write them) are taken as such; any other byte string is taken
// as Windows-1252, the character set of the game's own files.
bool AnalizarNombre(const std::string& crudo, TEntrada& e, std::string& motivo) {
  // Checked on the raw bytes, before either conversion.
  for (unsigned char c : crudo) {
    if (c < 0x20 || c == 0x7F) {
      motivo = "control character in an entry name";
      return false;
    }
  }
  std::string cp, utf;
  // Pure ASCII names are valid UTF-8 and read the same either way.
  if (Utf8Valido(crudo)) {
    utf = crudo;
    cp = texto::Utf8ACp1252(crudo);
  } else {
    cp = crudo;
    utf = texto::Cp1252AUtf8(crudo);
  }
  // Backslashes become slashes only after conversion, so the tests below also catch "\x" and
  // "C:\x".
  for (char& c : cp)
    if (c == '\\') c = '/';
  for (char& c : utf)
    if (c == '\\') c = '/';
  if (cp.empty()) {
    motivo = "empty entry name";
    return false;
  }
  if (cp[0] == '/') {
    motivo = "absolute path \"" + crudo + "\"";
    return false;
  }
  if (cp.find(':') != std::string::npos) {
    motivo = "drive or stream name \"" + crudo + "\"";
    return false;
  }
  // Only one trailing slash is dropped, from both forms, so the split does not end on an empty
  // component.
  if (cp.back() == '/') {
    e.Carpeta = true;
    cp.pop_back();
    utf.pop_back();
  }
  e.Cp = texto::Partir(cp, '/');
  e.Utf8 = texto::Partir(utf, '/');
  if (e.Cp.empty() || e.Cp.size() != e.Utf8.size()) {
    motivo = "bad entry name \"" + crudo + "\"";
    return false;
  }
  for (const std::string& c : e.Cp) {
    // Any bad component, even in an entry that will later be skipped, refuses the whole archive.
    if (c.empty() || c == "." || c == ".." || !NombreSeguro(c)) {
      motivo = "unsafe path component in \"" + crudo + "\"";
      return false;
    }
  }
  return true;
}

// Removes every entry of `carpeta` named like `nombre` without regard to case.
bool QuitarCopia(const std::string& carpeta, const std::string& nombre) {
  // Each pass removes what `nombre` resolves to and looks again; it succeeds as soon as lstat
  // finds nothing, and fails when removal fails or something still resolves after 64 passes.
  const TRutas rutas(carpeta);
  for (int i = 0; i < 64; ++i) {
    struct stat st;
    if (lstat(TRutas::ResolverEn(carpeta, nombre).c_str(), &st) != 0) return true;
    if (!rutas.BorrarArbol(nombre, "")) return false;
  }
  return false;
}

// write may store fewer bytes than asked, so the rest is written from where it stopped; an
// interrupted call is retried and any other error ends with false.
bool EscribirTodo(int fd, const char* datos, size_t n) {
  while (n > 0) {
    const ssize_t w = write(fd, datos, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    datos += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// Remembers, under upper-cased paths, every folder made and file written, so two entries differing
// only in case land in one folder or are refused as duplicates; FTotal adds up the bytes written
// by every file.
class TExtractor {
public:
  TExtractor(zip_t* zip, const TLimitesZip& limites) : FZip(zip), FLimites(limites) {}

  // Opens (creating when missing) the folders of e.Cp[1 .. hasta-1] below the
  // stage's top folder; -1 on failure.
  int AbrirCarpetas(int raiz, const TEntrada& e, size_t hasta) {
    // A copy of the top folder's descriptor, because each step closes the one before and the
    // caller's must stay open.
    int fd = dup(raiz);
    if (fd < 0) return -1;
    std::string clave;
    for (size_t k = 1; k < hasta; ++k) {
      // The key skips Cp[0]: for "Bosque/Graficos/x" it grows to "/GRAFICOS".
      clave += '/';
      clave += texto::Mayusculas(e.Cp[k]);
      // A folder path already written as a file is refused.
      if (FFicheros.count(clave)) {
        close(fd);
        return -1;
      }
      auto it = FCarpetas.find(clave);
      // The spelling used when the folder was first made is reused, so "Graficos/a" and
      // "GRAFICOS/b" share one folder.
      const std::string nombre = it != FCarpetas.end() ? it->second : e.Utf8[k];
      if (it == FCarpetas.end()) {
        // An existing name is accepted here; the openat below with O_DIRECTORY | O_NOFOLLOW then
        // refuses it unless it is a real folder.
        if (mkdirat(fd, nombre.c_str(), 0755) != 0 && errno != EEXIST) {
          close(fd);
          return -1;
        }
        FCarpetas.emplace(clave, nombre);
      }
      const int hijo = openat(fd, nombre.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      close(fd);
      if (hijo < 0) return -1;
      fd = hijo;
    }
    return fd;
  }

  bool Fichero(int raiz, const TEntrada& e, std::string& motivo) {
    // Opens the parent of the file: for Cp = {Bosque, Graficos, a.png} the size is 3 and only
    // Graficos is opened.
    TDescriptor carpeta(AbrirCarpetas(raiz, e, e.Cp.size() - 1));
    if (carpeta.Fd() < 0) {
      motivo = "cannot create the folders of an entry";
      return false;
    }
    std::string clave;
    for (size_t k = 1; k < e.Cp.size(); ++k) {
      clave += '/';
      clave += texto::Mayusculas(e.Cp[k]);
    }
    if (FFicheros.count(clave) || FCarpetas.count(clave)) {
      motivo = "entry \"" + e.Utf8.back() + "\" given twice";
      return false;
    }
    // Recorded before the file is created, so a later entry with the same folded path is refused
    // even if this one fails.
    FFicheros.insert(clave);
    // O_EXCL makes creation fail when anything of that name exists, a link included.
    TDescriptor salida(openat(carpeta.Fd(), e.Utf8.back().c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (salida.Fd() < 0) {
      motivo = "cannot create \"" + e.Utf8.back() + "\"";
      return false;
    }
    zip_file_t* zf = zip_fopen_index(FZip, e.Indice, 0);
    if (!zf) {
      motivo = "cannot read entry \"" + e.Utf8.back() + "\"";
      return false;
    }
    uint64_t escrito = 0;
    bool bien = true;
    char buf[65536];
    while (bien) {
      const zip_int64_t n = zip_fread(zf, buf, sizeof buf);
      if (n < 0) {
        motivo = "corrupt entry \"" + e.Utf8.back() + "\"";
        bien = false;
        break;
      }
      if (n == 0) break;
      escrito += static_cast<uint64_t>(n);
      FTotal += static_cast<uint64_t>(n);
      // Checked while reading, so data beyond the stated size or the total limit are never
      // written; an entry with no stated size fails on its first byte.
      if (escrito > e.Tamano || FTotal > FLimites.BytesTotales) {
        motivo = "entry \"" + e.Utf8.back() + "\" larger than stated or over the size limit";
        bien = false;
        break;
      }
      // A write error does not break out, but clearing `bien` ends the loop.
      if (!EscribirTodo(salida.Fd(), buf, static_cast<size_t>(n))) {
        motivo = "cannot write \"" + e.Utf8.back() + "\"";
        bien = false;
      }
    }
    // A failure on closing counts only when nothing failed earlier, so the first reason is the one
    // kept.
    if (zip_fclose(zf) != 0 && bien) {
      motivo = "corrupt entry \"" + e.Utf8.back() + "\"";
      bien = false;
    }
    if (bien && escrito != e.Tamano) {
      motivo = "entry \"" + e.Utf8.back() + "\" shorter than stated";
      bien = false;
    }
    return bien;
  }

  bool Carpeta(int raiz, const TEntrada& e) {
    // Here every component is opened, the last one included, which creates the folder of the
    // entry.
    TDescriptor fd(AbrirCarpetas(raiz, e, e.Cp.size()));
    return fd.Fd() >= 0;
  }

private:
  zip_t* FZip;
  const TLimitesZip& FLimites;
  std::map<std::string, std::string> FCarpetas;  // folded path below the top folder -> name made
  // Upper-cased paths of the files written, below the top folder.
  std::set<std::string> FFicheros;
  uint64_t FTotal = 0;
};

// Works in two passes: every entry is checked and the kept ones collected, and only then is the
// earlier copy removed and data written. `escrito` turns true just before the first folder is
// made, telling ExtraerZip whether to clean up.
bool Extraer(zip_t* zip, const std::string& carpetaBase, const std::string& raiz, const TLimitesZip& limites,
             std::string& motivo, bool& escrito) {
  const zip_int64_t n = zip_get_num_entries(zip, 0);
  if (n < 0) {
    motivo = "cannot list the archive";
    return false;
  }
  // The count covers every entry, the skipped ones too.
  if (static_cast<uint64_t>(n) > limites.Entradas) {
    motivo = "too many entries (" + std::to_string(n) + ")";
    return false;
  }

  // Every entry is checked before anything is written.
  std::vector<TEntrada> entradas;
  uint64_t total = 0, comprimido = 0;
  for (zip_int64_t i = 0; i < n; ++i) {
    TEntrada e;
    e.Indice = static_cast<zip_uint64_t>(i);
    // ZIP_FL_ENC_RAW hands over the stored bytes, so AnalizarNombre chooses the character set
    // itself.
    const char* nombre = zip_get_name(zip, e.Indice, ZIP_FL_ENC_RAW);
    if (!nombre) {
      motivo = "unreadable entry name";
      return false;
    }
    if (!AnalizarNombre(nombre, e, motivo)) return false;

    zip_uint8_t sistema = 0;
    zip_uint32_t atributos = 0;
    if (zip_file_get_external_attributes(zip, e.Indice, 0, &sistema, &atributos) == 0 &&
        sistema == ZIP_OPSYS_UNIX) {
      // The Unix mode is in the upper 16 bits of the external attributes; a type of 0 means none
      // is stated and the entry is taken as a plain file or folder by its name.
      const mode_t tipo = static_cast<mode_t>(atributos >> 16) & S_IFMT;
      if (tipo != 0 && tipo != S_IFREG && tipo != S_IFDIR) {
        motivo = "link or special file \"" + std::string(nombre) + "\"";
        return false;
      }
      // A folder mode marks a folder even when its name has no trailing slash.
      if (tipo == S_IFDIR) e.Carpeta = true;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip, e.Indice, 0, &st) != 0) {
      motivo = "unreadable entry \"" + std::string(nombre) + "\"";
      return false;
    }
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
      motivo = "encrypted entry \"" + std::string(nombre) + "\"";
      return false;
    }
    e.Tamano = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    e.Comprimido = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;

    // Only the stage's own folder is written.
    if (!texto::IgualesSinCaso(e.Cp[0], raiz)) continue;
    // A file lying at the top level under the name `raiz` is skipped; only the folder and what
    // lies below it are written.
    if (e.Cp.size() == 1 && !e.Carpeta) continue;
    if (!e.Carpeta) {
      total += e.Tamano;
      comprimido += e.Comprimido;
      if (total > limites.BytesTotales) {
        motivo = "unpacked size over the limit";
        return false;
      }
    }
    entradas.push_back(std::move(e));
  }
  // Multiplied in 128 bits so the product cannot overflow: with a ratio of 100 and 1000 packed
  // bytes, 200000 unpacked bytes are refused. Archives of empty files or folders only pass.
  if (total > 0 && static_cast<unsigned __int128>(total) >
                       static_cast<unsigned __int128>(limites.Proporcion) * comprimido) {
    motivo = "compression ratio over the limit";
    return false;
  }
  // The archive is acceptable: an earlier copy makes way for it.
  if (!QuitarCopia(carpetaBase, raiz)) {
    motivo = "cannot remove an earlier copy";
    return false;
  }
  if (entradas.empty()) return true;

  TDescriptor base(open(carpetaBase.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (base.Fd() < 0) {
    motivo = "cannot open the target folder";
    return false;
  }
  // The top folder takes the spelling of the first kept entry; the others only contribute Cp[1]
  // onward.
  const std::string arriba = entradas.front().Utf8[0];
  escrito = true;
  // Fails when anything of that name exists.
  if (mkdirat(base.Fd(), arriba.c_str(), 0755) != 0) {
    motivo = "cannot create the stage folder";
    return false;
  }
  TDescriptor raizFd(openat(base.Fd(), arriba.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (raizFd.Fd() < 0) {
    motivo = "cannot open the stage folder";
    return false;
  }
  TExtractor extractor(zip, limites);
  // In archive order; parents need not come first, because AbrirCarpetas makes any missing folder.
  for (const TEntrada& e : entradas) {
    if (e.Carpeta) {
      if (!extractor.Carpeta(raizFd.Fd(), e)) {
        motivo = "cannot create a folder";
        return false;
      }
    } else if (!extractor.Fichero(raizFd.Fd(), e, motivo)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool ExtraerZip(const std::string& archivo, const std::string& carpetaBase, const std::string& raiz,
                const TLimitesZip& limites, std::string* error) {
  // Checked before the archive or the disk is touched.
  if (!NombreSeguro(raiz)) return Fallo(error, "unsafe folder name");
  if (!rutas::EsCarpeta(carpetaBase)) return Fallo(error, "no target folder");
  int codigo = 0;
  zip_t* zip = zip_open(archivo.c_str(), ZIP_RDONLY, &codigo);
  if (!zip) return Fallo(error, "cannot open the archive");
  std::string motivo;
  bool escrito = false;
  const bool bien = Extraer(zip, carpetaBase, raiz, limites, motivo, escrito);
  zip_discard(zip);
  if (!bien) {
    // Only what this call created is removed; a refusal in the checking pass leaves the earlier
    // copy in place.
    if (escrito) QuitarCopia(carpetaBase, raiz);  // what was written goes again
    return Fallo(error, motivo);
  }
  return true;
}

std::string DescomprimirFase(const std::string& archivo, const std::string& carpetaDestino,
                             const TLimitesZip& limites) {
  // The stage name is the file name without its folder or last extension, in Windows-1252:
  // "/descargas/Bosque.zip" gives "Bosque", "a.b.zip" gives "a.b".
  const size_t barra = archivo.rfind('/');
  std::string nombre = texto::Utf8ACp1252(barra == std::string::npos ? archivo : archivo.substr(barra + 1));
  const size_t punto = nombre.rfind('.');
  if (punto != std::string::npos) nombre.erase(punto);
  if (!NombreSeguro(nombre) || !rutas::EsFichero(archivo)) return std::string();

  // The unpack folder: created when missing, never a link.
  struct stat st;
  // lstat does not follow a link; a missing folder is made, tolerating one that appeared
  // meanwhile, and looked up again.
  if (lstat(carpetaDestino.c_str(), &st) != 0) {
    if (mkdir(carpetaDestino.c_str(), 0755) != 0 && errno != EEXIST) return std::string();
    if (lstat(carpetaDestino.c_str(), &st) != 0) return std::string();
  }
  // A link to a folder fails here, since lstat reports the link itself.
  if (!S_ISDIR(st.st_mode)) return std::string();

  // The stage name on success, otherwise an empty string.
  return ExtraerZip(archivo, carpetaDestino, nombre, limites) ? nombre : std::string();
}
