/*
 * Maps game paths (Windows-1252, either separator, any case) to UTF-8 file-system paths and
 * performs file operations on the result. ResolverEn first tries the spelling as given, and only
 * when that is missing walks the path component by component, looking each one up in its folder's
 * listing without regard to case. Every TRutas method resolves through it before touching the
 * disk. The rutas helpers work on plain file-system paths: capped reads, writes through a
 * temporary file and a rename, and the wildcard matching used by the listings.
 */
#include "platform/Rutas.h"

#include "platform/Texto.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// Game path components (Windows-1252); empty and "." components are dropped,
// so leading, doubled and trailing separators do not matter.
std::vector<std::string> Componentes(const std::string& relativa) {
  // For example, "\Graficos\.\x.dxg/" gives {"Graficos", "x.dxg"}. A ".." component is kept as it
  // is.
  std::vector<std::string> r;
  std::string actual;
  for (char c : relativa) {
    if (c == '\\' || c == '/') {
      if (!actual.empty() && actual != ".") r.push_back(actual);
      actual.clear();
    } else {
      actual += c;
    }
  }
  if (!actual.empty() && actual != ".") r.push_back(actual);
  return r;
}

// An empty folder gives the bare name, which is relative to the current folder. A trailing slash,
// as in "/", is not doubled.
std::string Unir(const std::string& carpeta, const std::string& nombre) {
  if (carpeta.empty()) return nombre;
  if (carpeta.back() == '/') return carpeta + nombre;
  return carpeta + "/" + nombre;
}

bool Existe(const std::string& ruta) {
  struct stat st;
  // lstat is used so that a dangling symbolic link still counts as existing, and its name is kept
  // as given.
  return lstat(ruta.c_str(), &st) == 0;
}

// The entry of `carpeta` whose name, read as Windows-1252, equals `nombre`
// without regard to case. With several candidates the smallest name wins, so
// the choice does not depend on the order of the listing.
bool BuscarEnCarpeta(const std::string& carpeta, const std::string& nombre, std::string& encontrado) {
  DIR* d = opendir(carpeta.empty() ? "." : carpeta.c_str());
  if (d == nullptr) return false;
  bool hay = false;
  while (const dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    // Disk names are converted to Windows-1252 before comparing, because `nombre` is a game path
    // component. The UTF-8 disk name is what gets returned.
    if (!texto::IgualesSinCaso(texto::Utf8ACp1252(n), nombre)) continue;
    if (!hay || n < encontrado) encontrado = n;
    hay = true;
  }
  closedir(d);
  return hay;
}

std::vector<std::string> Listar(const std::string& carpeta, const std::string& mascara, bool carpetas) {
  std::vector<std::string> r;
  DIR* d = opendir(carpeta.c_str());
  if (d == nullptr) return r;
  while (const dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    const std::string nombre = texto::Utf8ACp1252(n);
    if (!rutas::CoincideMascara(nombre, mascara)) continue;
    struct stat st;
    // stat follows links, so a link to a folder is listed as a folder. An entry that cannot be
    // examined is skipped.
    if (stat(Unir(carpeta, n).c_str(), &st) != 0) continue;
    if (carpetas ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode)) r.push_back(nombre);
  }
  closedir(d);
  // Names are ordered by their uppercase form, with ties broken by bytes, so "A.txt" always comes
  // before "a.txt" whatever order the listing gives.
  std::sort(r.begin(), r.end(), [](const std::string& a, const std::string& b) {
    const std::string ma = texto::Mayusculas(a), mb = texto::Mayusculas(b);
    return ma != mb ? ma < mb : a < b;
  });
  return r;
}

std::string RutaReal(const std::string& ruta) {
  char buf[PATH_MAX];
  // An empty string means the path could not be resolved; callers treat it as failure.
  if (realpath(ruta.c_str(), buf) == nullptr) return std::string();
  return buf;
}

bool EscribirTodo(int fd, const std::string& datos) {
  size_t hecho = 0;
  while (hecho < datos.size()) {
    // write may accept only part of the data, so the loop continues from where it stopped.
    const ssize_t n = write(fd, datos.data() + hecho, datos.size() - hecho);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    hecho += static_cast<size_t>(n);
  }
  return true;
}

// Removes entry `nombre` of the open folder `carpeta`; folders are emptied
// first, links are removed themselves.
bool BorrarEntrada(int carpeta, const std::string& nombre) {
  struct stat st;
  // A link to a folder is seen as a link and unlinked, never descended into.
  if (fstatat(carpeta, nombre.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (!S_ISDIR(st.st_mode)) return unlinkat(carpeta, nombre.c_str(), 0) == 0;
  const int fd = openat(carpeta, nombre.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  DIR* d = fdopendir(fd);
  if (d == nullptr) {
    close(fd);
    return false;
  }
  // Names are collected first, so the listing is not read while entries are being removed.
  std::vector<std::string> hijos;
  while (const dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    if (n != "." && n != "..") hijos.push_back(n);
  }
  bool bien = true;
  // Every child is tried even after a failure, and `bien` remembers any failure.
  for (const std::string& h : hijos) bien = BorrarEntrada(dirfd(d), h) && bien;
  closedir(d);
  // The folder itself goes last; this fails if any child remains.
  return unlinkat(carpeta, nombre.c_str(), AT_REMOVEDIR) == 0 && bien;
}

}  // namespace

TRutas::TRutas(std::string carpeta) : FCarpeta(std::move(carpeta)) {}

std::string TRutas::Resolver(const std::string& relativa) const { return ResolverEn(FCarpeta, relativa); }

std::string TRutas::ResolverEn(const std::string& base, const std::string& relativa) {
  const std::vector<std::string> partes = Componentes(relativa);
  std::vector<std::string> enDisco;
  enDisco.reserve(partes.size());
  for (const std::string& p : partes) enDisco.push_back(texto::Cp1252AUtf8(p));

  // The spelling given is usually the spelling on disk.
  std::string directa = base;
  for (const std::string& u : enDisco) directa = Unir(directa, u);
  if (Existe(directa)) return directa;

  // Example: the base "/g" with "graficos\X.dxg", where the disk holds "/g/Graficos/x.dxg". The
  // walk finds "Graficos" in "/g" and then "x.dxg" in "/g/Graficos".
  std::string actual = base;
  bool existe = true;
  for (size_t i = 0; i < partes.size(); ++i) {
    const std::string candidata = Unir(actual, enDisco[i]);
    // A ".." component is never looked up in a listing.
    if (!existe || partes[i] == ".." || Existe(candidata)) {
      actual = candidata;
      continue;
    }
    std::string encontrado;
    // The lookup compares against the Windows-1252 component, not against its UTF-8 form.
    if (BuscarEnCarpeta(actual, partes[i], encontrado)) {
      actual = Unir(actual, encontrado);
    } else {
      actual = candidata;
      existe = false;  // nothing below a missing component can exist
    }
  }
  return actual;
}

bool TRutas::ExisteFichero(const std::string& relativa) const { return rutas::EsFichero(Resolver(relativa)); }

bool TRutas::ExisteCarpeta(const std::string& relativa) const { return rutas::EsCarpeta(Resolver(relativa)); }

bool TRutas::CrearCarpeta(const std::string& relativa) const {
  const std::string r = Resolver(relativa);
  // Only prefixes that end in a slash past the program folder are created. With FCarpeta "/g" and
  // r "/g/a/b", "/g/a" is created, then "/g/a/b". Results of mkdir are ignored, and the final
  // EsCarpeta check decides the result.
  for (size_t p = r.find('/', 1); p != std::string::npos; p = r.find('/', p + 1))
    if (p > FCarpeta.size()) mkdir(r.substr(0, p).c_str(), 0755);
  mkdir(r.c_str(), 0755);
  return rutas::EsCarpeta(r);
}

std::vector<std::string> TRutas::ListarFicheros(const std::string& carpeta, const std::string& mascara) const {
  return Listar(Resolver(carpeta), mascara, false);
}

std::vector<std::string> TRutas::ListarCarpetas(const std::string& carpeta, const std::string& mascara) const {
  return Listar(Resolver(carpeta), mascara, true);
}

bool TRutas::Leer(const std::string& relativa, std::string& datos) const {
  return rutas::LeerFichero(Resolver(relativa), datos);
}

bool TRutas::Escribir(const std::string& relativa, const std::string& datos, unsigned modo) const {
  return rutas::EscribirFichero(Resolver(relativa), datos, modo);
}

bool TRutas::BorrarFichero(const std::string& relativa) const {
  const std::string r = Resolver(relativa);
  struct stat st;
  // lstat is used so that a link is removed itself, even one that points at a folder. A real
  // folder is refused.
  if (lstat(r.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return unlink(r.c_str()) == 0;
}

bool TRutas::BorrarArbol(const std::string& relativa, const std::string& dentroDe) const {
  // The limit is the canonical real path; if it is missing, the result is an empty string and the
  // call is refused.
  const std::string limite = RutaReal(Resolver(dentroDe));
  if (limite.empty() || !rutas::EsCarpeta(limite)) return false;

  const std::string r = Resolver(relativa);
  const size_t barra = r.rfind('/');
  const std::string nombre = barra == std::string::npos ? r : r.substr(barra + 1);
  // For example, "/x" has the parent "/", and a bare name has the parent ".".
  const std::string padre = barra == std::string::npos ? "." : (barra == 0 ? "/" : r.substr(0, barra));
  if (nombre.empty() || nombre == "." || nombre == "..") return false;

  // The entry is strictly inside the limit when its real parent folder is the
  // limit or lies below it (the entry itself is not followed).
  const std::string padreReal = RutaReal(padre);
  if (padreReal.empty()) return false;
  // The check requires a '/' after the limit, so "/g/Mapas2" is not treated as inside "/g/Mapas".
  // A limit of "/" contains everything.
  const bool dentro = padreReal == limite || limite == "/" ||
                      (padreReal.size() > limite.size() && padreReal.compare(0, limite.size(), limite) == 0 &&
                       padreReal[limite.size()] == '/');
  if (!dentro) return false;

  // The entry is removed relative to a descriptor of the checked real parent, so that folder is
  // the one it is removed from.
  const int fd = open(padreReal.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool bien = BorrarEntrada(fd, nombre);
  close(fd);
  return bien;
}

namespace rutas {

bool LeerFichero(const std::string& ruta, std::string& datos, uint64_t maximo) {
  const int fd = open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // A reported size of 0 is not taken as the length. The loop below still reads to end of file and
  // checks the limit as the data arrives.
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || (st.st_size > 0 && static_cast<uint64_t>(st.st_size) > maximo)) {
    close(fd);
    return false;
  }
  std::string r;
  if (st.st_size > 0) r.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  while (true) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      close(fd);
      return false;
    }
    if (n == 0) break;
    // This cannot underflow, because r.size() never goes above maximo.
    if (static_cast<uint64_t>(n) > maximo - r.size()) {  // grew past the limit while read
      close(fd);
      return false;
    }
    r.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  datos = std::move(r);
  return true;
}

bool EscribirFichero(const std::string& ruta, const std::string& datos, unsigned modo, bool forzarModo) {
  std::string destino = ruta;
  struct stat st;
  bool existia = false;
  if (lstat(ruta.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) {  // write through a link, do not replace it
      const std::string real = RutaReal(ruta);
      if (!real.empty()) destino = real;
    }
    if (stat(destino.c_str(), &st) == 0) {
      // An existing folder, device or other non-regular file is refused.
      if (!S_ISREG(st.st_mode)) return false;
      existia = true;
    }
  }
  // Example: an existing file with mode 0600 keeps 0600 when modo is 0644, unless forzarModo is
  // set.
  const mode_t permisos = existia && !forzarModo ? (st.st_mode & 07777) : static_cast<mode_t>(modo & 07777);

  // The counter is shared by every call and thread, so together with the pid each attempt tries a
  // fresh name such as "cfg.ini.tmp4321_0". A name collision (EEXIST) moves on to the next number,
  // while any other error gives up at once.
  static std::atomic<unsigned> contador{0};
  std::string temporal;
  int fd = -1;
  for (int intento = 0; intento < 100 && fd < 0; ++intento) {
    temporal = destino + ".tmp" + std::to_string(getpid()) + "_" + std::to_string(contador++);
    // The file is created with mode 0600, and its final permissions are applied only after all the
    // data is written.
    fd = open(temporal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;

  // fsync runs before the rename so the data is on disk before the name points at it. The result
  // of close is checked too.
  bool bien = EscribirTodo(fd, datos) && fchmod(fd, permisos) == 0 && fsync(fd) == 0;
  bien = close(fd) == 0 && bien;
  if (bien) bien = rename(temporal.c_str(), destino.c_str()) == 0;
  if (!bien) {
    // On any failure the temporary file is removed and the destination is left as it was.
    unlink(temporal.c_str());
    return false;
  }
  // Make the rename itself durable.
  const size_t barra = destino.rfind('/');
  const std::string carpeta = barra == std::string::npos ? "." : (barra == 0 ? "/" : destino.substr(0, barra));
  // Errors from opening or syncing the folder do not change the result.
  const int dfd = open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  return true;
}

bool EsFichero(const std::string& ruta) {
  struct stat st;
  return stat(ruta.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool EsCarpeta(const std::string& ruta) {
  struct stat st;
  return stat(ruta.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string CarpetaEjecutable() {
  char buf[PATH_MAX];
  // readlink does not add a terminator, so the length n is used instead. On failure the result is
  // ".".
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  const std::string ruta(buf, static_cast<size_t>(n));
  const size_t barra = ruta.rfind('/');
  if (barra == std::string::npos) return ".";
  if (barra == 0) return "/";
  return ruta.substr(0, barra);
}

bool CoincideMascara(const std::string& nombre, const std::string& mascara) {
  if (mascara == "*.*") return true;  // as on Windows: also names without a dot
  // Iterative wildcard match with a single back-tracking point.
  size_t n = 0, m = 0, estrella = std::string::npos, desde = 0;
  const auto igual = [](char a, char b) {
    return texto::MayusculaCp1252(static_cast<unsigned char>(a)) == texto::MayusculaCp1252(static_cast<unsigned char>(b));
  };
  while (n < nombre.size()) {
    if (m < mascara.size() && (mascara[m] == '?' || (mascara[m] != '*' && igual(mascara[m], nombre[n])))) {
      ++n;
      ++m;
    } else if (m < mascara.size() && mascara[m] == '*') {
      // The star first matches nothing, and grows by one character each time the match fails
      // later.
      estrella = m++;
      desde = n;
    } else if (estrella != std::string::npos) {
      // Example: mask "*.lng" against the name "es.LNG". The star absorbs "es", '.' matches, then
      // "lng" matches "LNG" without regard to case, so the result is true.
      m = estrella + 1;
      n = ++desde;
    } else {
      return false;
    }
  }
  while (m < mascara.size() && mascara[m] == '*') ++m;
  // Trailing stars match the empty string, and the match succeeds only if the whole mask has been
  // used.
  return m == mascara.size();
}

}  // namespace rutas
