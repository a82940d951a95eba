/*
 * Implements TIniFile by keeping the file's bytes in FContenido and an index of byte offsets per
 * line in FLineas. Each public read or write first calls Cargar, which rereads the file only when
 * its size, nanosecond time stamp or inode changed. Writes edit FContenido by byte range and then
 * rebuild the index with Analizar. Guardar then either writes at once through Volcar or, while a
 * Lote is open, only marks the change as pending. Date helpers convert between calendar dates and
 * day counts, using 400-year cycles of 146097 days.
 */
#include "platform/Ini.h"

#include "platform/Rutas.h"
#include "platform/Texto.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>

// Offsets point into FContenido, so after any edit of FContenido every Linea is stale until
// Analizar runs again.
struct TIniFile::Linea {
  enum Tipo { Otra, Seccion, Clave };
  size_t inicio = 0;     // first byte of the line
  size_t fin = 0;        // end of its text (before CR LF / LF)
  size_t siguiente = 0;  // first byte of the next line
  Tipo tipo = Otra;
  std::string nombre;    // section or key name, trimmed
  // This is an absolute offset (p + igual + 1), so the raw value text is FContenido[valor, fin).
  size_t valor = 0;      // first byte after "=" (keys)
};

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date.
int64_t DiasCiviles(int64_t y, unsigned m, unsigned d) {
  // Counts years from March so the leap day comes last; negative years round their era downwards.
  // Trace for 1970-01-01: y=1969, era=4, yoe=369, doy=306, doe=135080, and 584388+135080-719468
  // gives 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DiasCiviles: z is a day count from 1970-01-01, and the date is written into y, m
// and d.
void FechaCivil(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

// Equals -25569, so TDateTime 0 falls on this day.
const int64_t kDia0 = DiasCiviles(1899, 12, 30);

bool Bisiesto(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DiasDelMes(int y, int m) {
  static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && Bisiesto(y) ? 29 : dias[m - 1];
}

// Reads 1..maximo decimal digits at s[i].
bool LeerCifras(const std::string& s, size_t& i, int maximo, int& v) {
  int n = 0;
  v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && n < maximo) {
    v = v * 10 + (s[i] - '0');
    ++i;
    ++n;
  }
  return n > 0 && !(i < s.size() && s[i] >= '0' && s[i] <= '9');
}

bool Leer(const std::string& s, size_t& i, char c) {
  if (i < s.size() && s[i] == c) {
    ++i;
    return true;
  }
  return false;
}

// "yyyy-mm-dd[ hh:mm[:ss]]" or "dd/mm/yyyy[ hh:mm[:ss]]".
bool LeerFechaHora(const std::string& texto, double& out) {
  const std::string s = texto::Recortar(texto);
  size_t i = 0;
  int y = 0, m = 0, d = 0, primero = 0;
  if (!LeerCifras(s, i, 4, primero)) return false;
  if (i == 4 && Leer(s, i, '-')) {
    y = primero;
    if (!LeerCifras(s, i, 2, m) || !Leer(s, i, '-') || !LeerCifras(s, i, 2, d)) return false;
  } else if (i <= 2 && Leer(s, i, '/')) {
    d = primero;
    if (!LeerCifras(s, i, 2, m) || !Leer(s, i, '/')) return false;
    const size_t anyo = i;
    if (!LeerCifras(s, i, 4, y) || i - anyo != 4) return false;
  } else {
    return false;
  }
  int h = 0, mi = 0, se = 0;
  // A time needs at least one blank before it and allows optional seconds; any byte left over
  // makes the whole text invalid.
  if (i < s.size()) {
    const size_t antes = i;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i == antes) return false;
    if (!LeerCifras(s, i, 2, h) || !Leer(s, i, ':') || !LeerCifras(s, i, 2, mi)) return false;
    if (Leer(s, i, ':') && !LeerCifras(s, i, 2, se)) return false;
    if (i != s.size()) return false;
  }
  // The day is checked with leap rules, so "2025-02-29" is rejected while "2024-02-29" is
  // accepted.
  if (y < 1 || m < 1 || m > 12 || d < 1 || d > DiasDelMes(y, m) || h > 23 || mi > 59 || se > 59) return false;
  out = TIniFile::FechaDateTime(y, m, d, h, mi, se);
  return true;
}

// Splits a TDateTime into its calendar date and the seconds of that day.
void PartirDateTime(double v, int& y, int& m, int& d, int& segundos) {
  // A non-finite value becomes day 0, and values are clamped to years 1..9999. The time of day is
  // the absolute fraction, matching FechaDateTime's counting away from zero.
  if (!std::isfinite(v)) v = 0;
  v = std::fmin(std::fmax(v, -693593.0), 2958465.99998);  // years 1..9999
  int64_t dias = static_cast<int64_t>(std::trunc(v));
  int64_t s = std::llround(std::fabs(v - static_cast<double>(dias)) * 86400.0);
  // Rounding to whole seconds can reach a full day: 0.999999 rounds to 86400 s and becomes day 1
  // at 0 s.
  if (s >= 86400) {
    s -= 86400;
    ++dias;
  }
  FechaCivil(dias + kDia0, y, m, d);
  segundos = static_cast<int>(s);
}

// Turns CR and LF into spaces, so a name or value can never add lines to the file.
std::string UnaLinea(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    if (c == '\r' || c == '\n') c = ' ';
  return r;
}

}  // namespace

TIniFile::TIniFile(std::string ruta, unsigned modo, bool modoSiempre)
    : FRuta(std::move(ruta)), FModo(modo), FModoSiempre(modoSiempre) {}

// Changes still pending are written here; the result of the write is discarded.
TIniFile::~TIniFile() {
  if (FPendiente) Volcar();
}

// ---------------------------------------------------------------------------
// File image

void TIniFile::Analizar() {
  // Blank lines and ';' comments become Otra lines, and leading bytes up to 32 are skipped before
  // the line is classified.
  FLineas.clear();
  const std::string& c = FContenido;
  size_t i = 0;
  while (i < c.size()) {
    Linea l;
    l.inicio = i;
    const size_t nl = c.find('\n', i);
    l.siguiente = nl == std::string::npos ? c.size() : nl + 1;
    l.fin = nl == std::string::npos ? c.size() : nl;
    // A CR is dropped only when it sits right before the LF or at the end of the file.
    if (l.fin > i && c[l.fin - 1] == '\r') --l.fin;
    i = l.siguiente;

    size_t p = l.inicio;
    while (p < l.fin && static_cast<unsigned char>(c[p]) <= 32) ++p;
    if (p == l.fin || c[p] == ';') {
      FLineas.push_back(std::move(l));
      continue;
    }
    const std::string_view texto(c.data() + p, l.fin - p);
    // A section name runs up to the last ']' on the line, and anything after it is ignored. A '['
    // line without ']' is tried as a key instead.
    if (texto[0] == '[') {
      const size_t cierre = texto.rfind(']');
      if (cierre != std::string_view::npos) {
        l.tipo = Linea::Seccion;
        l.nombre = texto::Recortar(texto.substr(1, cierre - 1));
        FLineas.push_back(std::move(l));
        continue;
      }
    }
    // The key is the trimmed text before the first '='. An empty name leaves the line as Otra, so
    // "=x" is never a key.
    const size_t igual = texto.find('=');
    if (igual != std::string_view::npos) {
      l.nombre = texto::Recortar(texto.substr(0, igual));
      if (!l.nombre.empty()) {
        l.tipo = Linea::Clave;
        l.valor = p + igual + 1;
      }
    }
    FLineas.push_back(std::move(l));
  }
}

bool TIniFile::Cargar() {
  if (FPendiente) return true;  // memory holds changes not yet written
  struct stat st;
  // A stat failure other than "not found" empties the state and clears FCargado, so the next call
  // retries.
  if (stat(FRuta.c_str(), &st) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) {
      FCargado = false;
      FContenido.clear();
      FEnDisco.clear();
      Analizar();
      return false;
    }
    // A missing file acts as an empty file marked by FTamanyo -1. A file already known to be
    // missing is not parsed again.
    if (!(FCargado && FTamanyo < 0)) {
      FContenido.clear();
      FEnDisco.clear();
      FTamanyo = -1;
      FMarca = 0;
      FInodo = 0;
      FCargado = true;
      Analizar();
    }
    return true;
  }
  // The inode is compared as well, because a file replaced by rename may keep the same size and
  // time stamp.
  const int64_t marca = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  if (FCargado && FTamanyo == static_cast<int64_t>(st.st_size) && FMarca == marca &&
      FInodo == static_cast<uint64_t>(st.st_ino))
    return true;
  std::string datos;
  // A path that is not a regular file, such as a directory, counts as a read failure.
  if (!S_ISREG(st.st_mode) || !rutas::LeerFichero(FRuta, datos)) {
    FCargado = false;
    FContenido.clear();
    FEnDisco.clear();
    Analizar();
    return false;
  }
  FContenido = datos;
  FEnDisco = std::move(datos);
  FTamanyo = static_cast<int64_t>(st.st_size);
  FMarca = marca;
  FInodo = static_cast<uint64_t>(st.st_ino);
  FCargado = true;
  Analizar();
  return true;
}

// FPendiente is cleared first, so a failed write is not retried by later calls.
bool TIniFile::Volcar() {
  FPendiente = false;
  // Nothing is written when memory matches the disk copy, or when a missing file would stay empty.
  // Reading a missing file therefore never creates it.
  if (FCargado && FContenido == FEnDisco && (FTamanyo >= 0 || FContenido.empty())) return true;
  if (!rutas::EscribirFichero(FRuta, FContenido, FModo, FModoSiempre)) {
    // Back to what is on disk.
    FCargado = false;
    // Clearing FCargado forces a reread, which drops the edits that failed to reach the disk.
    Cargar();
    return false;
  }
  FEnDisco = FContenido;
  struct stat st;
  // The new size, time stamp and inode are recorded so the next Cargar does not reread our own
  // write. If stat fails, the next Cargar is forced to reread.
  if (stat(FRuta.c_str(), &st) == 0) {
    FTamanyo = static_cast<int64_t>(st.st_size);
    FMarca = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    FInodo = static_cast<uint64_t>(st.st_ino);
  } else {
    FCargado = false;
  }
  return true;
}

bool TIniFile::Guardar() {
  if (FLotes > 0) {
    FPendiente = true;
    return true;
  }
  return Volcar();
}

int TIniFile::BuscarSeccion(const std::string& seccion) const {
  for (size_t i = 0; i < FLineas.size(); ++i)
    if (FLineas[i].tipo == Linea::Seccion && texto::IgualesSinCaso(FLineas[i].nombre, seccion))
      return static_cast<int>(i);
  return -1;
}

// Keys are searched only up to the next header. With a duplicated section, only the first copy's
// keys can be found.
int TIniFile::BuscarClave(int seccion, const std::string& clave) const {
  for (size_t i = static_cast<size_t>(seccion) + 1; i < FLineas.size() && FLineas[i].tipo != Linea::Seccion; ++i)
    if (FLineas[i].tipo == Linea::Clave && texto::IgualesSinCaso(FLineas[i].nombre, clave))
      return static_cast<int>(i);
  return -1;
}

std::string TIniFile::FinDeLinea() const {
  const bool hayLf = FContenido.find('\n') != std::string::npos;
  const bool hayCrLf = FContenido.find("\r\n") != std::string::npos;
  // An empty file or one with any CR LF gets CR LF; LF is used only for files that have LF and no
  // CR LF.
  return hayLf && !hayCrLf ? "\n" : "\r\n";
}

void TIniFile::InsertarTras(int linea, const std::string& texto) {
  const std::string fdl = FinDeLinea();
  const Linea& l = FLineas[static_cast<size_t>(linea)];
  // Content "[a]\r\nx=1" with y=2 inserted after its last line becomes "[a]\r\nx=1\r\ny=2\r\n".
  if (l.siguiente == FContenido.size() && !FContenido.empty() && FContenido.back() != '\n')
    FContenido += fdl + texto + fdl;  // the last line had no line end
  else
    FContenido.insert(l.siguiente, texto + fdl);
}

bool TIniFile::Escribir(const std::string& seccion, const std::string& clave, const std::string& valor) {
  const std::string sec = UnaLinea(texto::Recortar(seccion));
  const std::string cla = UnaLinea(texto::Recortar(clave));
  // A key containing '=' would read back split at a different place, so it is refused.
  if (sec.empty() || cla.empty() || cla.find('=') != std::string::npos) return false;
  // Edits apply to the current disk contents; a read failure aborts before anything changes.
  if (!Cargar()) return false;
  const std::string val = UnaLinea(valor);

  const int s = BuscarSeccion(sec);
  if (s < 0) {
    const std::string fdl = FinDeLinea();
    if (!FContenido.empty() && FContenido.back() != '\n') FContenido += fdl;
    FContenido += "[" + sec + "]" + fdl + cla + "=" + val + fdl;
  } else {
    const int k = BuscarClave(s, cla);
    if (k >= 0) {
      const Linea& l = FLineas[static_cast<size_t>(k)];
      // The trimmed stored value is compared with the untrimmed new one. When they are equal,
      // nothing is written at all.
      if (texto::Recortar(std::string_view(FContenido).substr(l.valor, l.fin - l.valor)) == val) return true;
      // The whole line text, including leading blanks and spacing around '=', becomes name=value;
      // the line end is kept.
      FContenido.replace(l.inicio, l.fin - l.inicio, l.nombre + "=" + val);
    } else {
      // Starts from the header, so a section without keys gets the new key right after its header.
      // Otherwise it goes after the last key line, leaving trailing comments and blank lines after
      // it.
      int ultima = s;
      for (size_t i = static_cast<size_t>(s) + 1; i < FLineas.size() && FLineas[i].tipo != Linea::Seccion; ++i)
        if (FLineas[i].tipo == Linea::Clave) ultima = static_cast<int>(i);
      InsertarTras(ultima, cla + "=" + val);
    }
  }
  // Analizar runs before Guardar because every offset after the edit has moved.
  Analizar();
  return Guardar();
}

// ---------------------------------------------------------------------------
// Reading

std::string TIniFile::ReadString(const std::string& seccion, const std::string& clave, const std::string& def) {
  // A failed load leaves FLineas empty, so the default is returned.
  Cargar();
  const int s = BuscarSeccion(texto::Recortar(seccion));
  if (s < 0) return def;
  const int k = BuscarClave(s, texto::Recortar(clave));
  if (k < 0) return def;
  const Linea& l = FLineas[static_cast<size_t>(k)];
  std::string v = texto::Recortar(std::string_view(FContenido).substr(l.valor, l.fin - l.valor));
  // Only one pair of matching quotes is removed; a lone quote character stays.
  if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) v = v.substr(1, v.size() - 2);
  return v;
}

int TIniFile::ReadInteger(const std::string& seccion, const std::string& clave, int def) {
  return texto::StrToIntDef(ReadString(seccion, clave, ""), def);
}

bool TIniFile::ReadBool(const std::string& seccion, const std::string& clave, bool def) {
  int64_t v;
  const std::string t = ReadString(seccion, clave, "");
  // A number outside the int range gives def, so "99999999999" does not read as true.
  if (!texto::StrToInt64(t, v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    return def;
  return v != 0;
}

double TIniFile::ReadFloat(const std::string& seccion, const std::string& clave, double def) {
  return texto::StrToFloatDef(ReadString(seccion, clave, ""), def);
}

double TIniFile::ReadDateTime(const std::string& seccion, const std::string& clave, double def) {
  double v;
  return LeerFechaHora(ReadString(seccion, clave, ""), v) ? v : def;
}

// A header with no key lines counts as absent.
bool TIniFile::SectionExists(const std::string& seccion) { return !ReadSection(seccion).empty(); }

bool TIniFile::ValueExists(const std::string& seccion, const std::string& clave) {
  Cargar();
  const int s = BuscarSeccion(texto::Recortar(seccion));
  return s >= 0 && BuscarClave(s, texto::Recortar(clave)) >= 0;
}

std::vector<std::string> TIniFile::ReadSection(const std::string& seccion) {
  std::vector<std::string> r;
  Cargar();
  const int s = BuscarSeccion(texto::Recortar(seccion));
  if (s < 0) return r;
  for (size_t i = static_cast<size_t>(s) + 1; i < FLineas.size() && FLineas[i].tipo != Linea::Seccion; ++i) {
    if (FLineas[i].tipo != Linea::Clave) continue;
    bool repetida = false;
    // Repeated keys are listed once, in the first spelling found.
    for (const std::string& n : r) repetida = repetida || texto::IgualesSinCaso(n, FLineas[i].nombre);
    if (!repetida) r.push_back(FLineas[i].nombre);
  }
  return r;
}

std::vector<std::string> TIniFile::ReadSections() {
  std::vector<std::string> r;
  Cargar();
  for (const Linea& l : FLineas) {
    if (l.tipo != Linea::Seccion) continue;
    bool repetida = false;
    for (const std::string& n : r) repetida = repetida || texto::IgualesSinCaso(n, l.nombre);
    if (!repetida) r.push_back(l.nombre);
  }
  return r;
}

// ---------------------------------------------------------------------------
// Writing

bool TIniFile::WriteString(const std::string& seccion, const std::string& clave, const std::string& valor) {
  return Escribir(seccion, clave, valor);
}

bool TIniFile::WriteInteger(const std::string& seccion, const std::string& clave, int64_t valor) {
  return Escribir(seccion, clave, std::to_string(valor));
}

bool TIniFile::WriteBool(const std::string& seccion, const std::string& clave, bool valor) {
  return Escribir(seccion, clave, valor ? "1" : "0");
}

bool TIniFile::WriteFloat(const std::string& seccion, const std::string& clave, double valor) {
  return Escribir(seccion, clave, texto::FloatAStr(valor));
}

bool TIniFile::WriteDateTime(const std::string& seccion, const std::string& clave, double valor) {
  int y, m, d, s;
  PartirDateTime(valor, y, m, d, s);
  char buf[64];
  // For example 1.25 is written as "1899-12-31 06:00:00".
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, s / 3600, s / 60 % 60, s % 60);
  return Escribir(seccion, clave, buf);
}

bool TIniFile::WriteDate(const std::string& seccion, const std::string& clave, double valor) {
  int y, m, d, s;
  // The time of day is truncated away, and a non-finite value becomes day 0.
  PartirDateTime(std::isfinite(valor) ? std::trunc(valor) : 0, y, m, d, s);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  return Escribir(seccion, clave, buf);
}

bool TIniFile::DeleteKey(const std::string& seccion, const std::string& clave) {
  if (!Cargar()) return false;
  const int s = BuscarSeccion(texto::Recortar(seccion));
  if (s < 0) return true;
  const int k = BuscarClave(s, texto::Recortar(clave));
  // A missing section or key counts as success and writes nothing.
  if (k < 0) return true;
  const Linea& l = FLineas[static_cast<size_t>(k)];
  // Removes the whole line, including its line end; only the first matching key goes.
  FContenido.erase(l.inicio, l.siguiente - l.inicio);
  Analizar();
  return Guardar();
}

bool TIniFile::EraseSection(const std::string& seccion) {
  if (!Cargar()) return false;
  const std::string sec = texto::Recortar(seccion);
  bool cambiado = false;
  // The search restarts after each erase because offsets shift; every duplicate header of the name
  // is removed with its lines. All changes are then written once.
  for (int s = BuscarSeccion(sec); s >= 0; s = BuscarSeccion(sec)) {
    size_t fin = static_cast<size_t>(s) + 1;
    while (fin < FLineas.size() && FLineas[fin].tipo != Linea::Seccion) ++fin;
    const size_t desde = FLineas[static_cast<size_t>(s)].inicio;
    const size_t hasta = fin < FLineas.size() ? FLineas[fin].inicio : FContenido.size();
    FContenido.erase(desde, hasta - desde);
    Analizar();
    cambiado = true;
  }
  return cambiado ? Guardar() : true;
}

bool TIniFile::UpdateFile() {
  if (FPendiente) return Volcar();
  // Reports once a write that failed when the last Lote closed, then clears the flag.
  const bool fallo = FFalloPendiente;
  FFalloPendiente = false;
  // Nothing changed: an owner-only file written earlier with wider
  // permissions still gets its mode.
  if (FModoSiempre) {
    struct stat st;
    if (stat(FRuta.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 07777) != (FModo & 07777) &&
        chmod(FRuta.c_str(), FModo & 07777) != 0)
      return false;
  }
  return !fallo;
}

TIniFile::Lote::Lote(TIniFile& ini) : FIni(ini) { ++FIni.FLotes; }

TIniFile::Lote::~Lote() {
  // Only the outermost Lote writes. A destructor cannot return the failure, so it is kept for
  // UpdateFile.
  if (--FIni.FLotes == 0 && FIni.FPendiente && !FIni.Volcar()) FIni.FFalloPendiente = true;
}

// ---------------------------------------------------------------------------
// Delphi TDateTime

double TIniFile::FechaDateTime(int anyo, int mes, int dia, int hora, int minuto, int segundo) {
  const double dias = static_cast<double>(DiasCiviles(anyo, static_cast<unsigned>(mes), static_cast<unsigned>(dia)) - kDia0);
  const double fraccion = (hora * 3600.0 + minuto * 60.0 + segundo) / 86400.0;
  // Before 1899-12-30 the time of day is counted away from zero.
  return dias >= 0 ? dias + fraccion : dias - fraccion;
}

double TIniFile::AhoraDateTime() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm t;
  localtime_r(&ts.tv_sec, &t);
  // Adds the milliseconds of the current second, with any smaller part truncated.
  return FechaDateTime(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec) +
         (ts.tv_nsec / 1000000) / 86400000.0;
}
