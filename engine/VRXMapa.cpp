// The stage loader: safe names, the loaded stage TVRXMapa (settings,
// backgrounds, music, the picture lists), the BMP to PNG migration of old
// stages, and the stage's tear-down.
//
// Stage files are rewritten only where the stage format always rewrote them
// (converted BMP names); the ini writer changes nothing when a value is
// unchanged, so loading a stage twice leaves every byte, and its digest, as
// it was.
#include "engine/VRXMapa.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/VRXObjetos.h"
#include "platform/CargaImagen.h"
#include "platform/Ini.h"
#include "platform/Rutas.h"
#include "platform/Texto.h"

struct TVRXMapa::TPrivado {};

namespace {

constexpr const char* kCarpetaUnzip = "_UNZIP";
// Backgrounds [Fondo1].. and musics [Musica1].. a stage may hold.
constexpr int kMaximoNumerado = 99;

// Takes the text from the last "." only when no "/" or "\" follows it, so "Graficos\arbol.bmp"
// gives ".BMP" and "dir.x/fichero" gives an empty string; the result is upper-cased so comparisons
// ignore case.
std::string ExtensionMayusculas(const std::string& nombre) {
  const size_t punto = nombre.rfind('.');
  const size_t barra = nombre.find_last_of("\\/");
  if (punto == std::string::npos || (barra != std::string::npos && barra > punto)) return std::string();
  return texto::MayusculasAscii(nombre.substr(punto));
}

// Uses the same dot rule as ExtensionMayusculas: "a.bmp" with ".PNG" becomes "a.PNG", while
// "dir.x/fichero" has no extension and becomes "dir.x/fichero.PNG".
std::string CambiarExtension(const std::string& nombre, const std::string& extension) {
  const size_t punto = nombre.rfind('.');
  const size_t barra = nombre.find_last_of("\\/");
  if (punto == std::string::npos || (barra != std::string::npos && barra > punto)) return nombre + extension;
  return nombre.substr(0, punto) + extension;
}

// Clamps to the int16_t range before narrowing, so 40000 becomes 32767 instead of wrapping.
int16_t Corto(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// Swaps the red and blue bytes and drops alpha, so ARGB 0xFF112233 gives 0x00332211; ArgbDeBgr
// does the reverse and forces alpha to 0xFF.
inline uint32_t BgrDeArgb(uint32_t p) { return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16); }
inline uint32_t ArgbDeBgr(uint32_t c) {
  return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline uint32_t& PixelEn(SDL_Surface* s, int x, int y) { return imagen::Fila(s, y)[x]; }

// Is colour `c` (0x00BBGGRR) used by an opaque pixel of an ARGB8888 surface?
bool ColorUsado(SDL_Surface* s, uint32_t c) {
  // Only RGB is compared, and "opaque" means alpha of at least 128, the same threshold
  // CargarImagen uses to decide which pixels become the key colour.
  const uint32_t buscado = ArgbDeBgr(c) & 0x00FFFFFF;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const uint32_t p = PixelEn(s, x, y);
      if ((p >> 24) >= 128 && (p & 0x00FFFFFF) == buscado) return true;
    }
  return false;
}

// A key colour for the see-through pixels that no opaque pixel uses.
uint32_t ColorLibre(SDL_Surface* s, uint32_t preferido) {
  // The stage's own preferred colour is tried first, then a fixed set of unusual colours; each try
  // scans the whole surface.
  const uint32_t candidatos[] = {preferido, 0xFF00FF, 0x00FF00, 0xFFFF00, 0x010101, 0xFE01FE, 0x7F007F};
  for (uint32_t c : candidatos)
    if (!ColorUsado(s, c)) return c;
  for (uint32_t c = 0x000102; c < 0x000102 + 4096; c += 0x010203)
    if (!ColorUsado(s, c)) return c;
  // When every candidate is already used by an opaque pixel, the preferred colour is returned
  // anyway.
  return preferido;
}

bool EsFicheroNormal(const std::string& ruta) {
  struct stat st;
  // Uses lstat, so a symbolic link is not a plain file even when it points at one.
  return lstat(ruta.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Copies a file to a new file (never over an existing one or through a link).
bool CopiarFicheroNuevo(const std::string& origen, const std::string& destino) {
  std::string datos;
  if (!rutas::LeerFichero(origen, datos)) return false;
  // O_EXCL makes the open fail when the destination already exists, and O_NOFOLLOW refuses a link
  // as the last component, so an existing file is never overwritten.
  const int fd = open(destino.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t hecho = 0;
  bool bien = true;
  while (bien && hecho < datos.size()) {
    const ssize_t n = write(fd, datos.data() + hecho, datos.size() - hecho);
    // A write interrupted by a signal is retried; a zero-byte write counts as failure so the loop
    // cannot spin.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) bien = false;
    else hecho += static_cast<size_t>(n);
  }
  // An error from close also fails the copy, and a partly written destination is then removed.
  bien = close(fd) == 0 && bien;
  if (!bien) unlink(destino.c_str());
  return bien;
}

// Reads a decimal number written with "," as the decimal separator, as the
// stage editor writes [Planos]; anything else (a "." included) gives `def`.
double LeerDecimalComa(TIniFile& ini, const std::string& seccion, const std::string& clave, double def) {
  const std::string t = ini.ReadString(seccion, clave, "");
  // Any value containing "." returns `def` before parsing is tried; a value that does not parse or
  // is not finite also gives `def`.
  if (t.empty() || t.find('.') != std::string::npos) return def;
  double v = 0;
  return texto::StrToFloat(t, v) && std::isfinite(v) ? v : def;
}

bool Legible(const std::string& ruta) {
  // A file that does not exist counts as readable, because the ini reader then supplies defaults;
  // an existing file must be fully readable.
  if (!rutas::EsFichero(ruta)) return true;  // missing: the reader's defaults
  std::string datos;
  return rutas::LeerFichero(ruta, datos);
}

}  // namespace

// ---------------------------------------------------------------------------
// Safe names

bool NombreSeguro(const std::string& nombre) {
  // The length limit applies to the raw name, but the empty, "." and ".." checks apply to the
  // trimmed name, so " .. " is refused as well.
  if (nombre.size() > 255) return false;
  const std::string recortado = texto::Recortar(nombre);
  if (recortado.empty() || recortado == "." || recortado == "..") return false;
  // The character check runs on the untrimmed name.
  for (unsigned char c : nombre)
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
  return true;
}

// Splits on both separators. An empty component, from a leading, doubled or trailing separator,
// fails NombreSeguro, so "/x" and "a\\b" are refused. "Graficos\arbol.png" passes as "Graficos"
// and "arbol.png".
bool RutaRelativaSegura(const std::string& ruta) {
  if (ruta.empty()) return false;
  std::string actual;
  for (char c : ruta) {
    if (c == '\\' || c == '/') {
      if (!NombreSeguro(actual)) return false;
      actual.clear();
    } else {
      actual += c;
    }
  }
  return NombreSeguro(actual);
}

// ---------------------------------------------------------------------------
// Pictures

bool CargarImagen(TImagen& imagen, const std::string& fichero, int framesH, int framesV, int separador,
                  bool transparente, int colorClave, std::string* error) {
  // Stage pictures are PNG or BMP, whatever their names say.
  SDL_Surface* s = imagen::Cargar(fichero, imagen::kPngBmp, error);
  // On a load failure `imagen` is left untouched.
  if (!s) return false;
  framesH = std::max(1, framesH);
  framesV = std::max(1, framesV);
  separador = std::clamp(separador, 0, 4096);
  // Example: 640 px wide, 4 frames across, gap 1 gives frames 640/4-1 = 159 px wide; a result
  // below 1 becomes 1.
  const int ancho = std::max(1, s->w / framesH - separador);
  const int alto = std::max(1, s->h / framesV - separador);

  uint32_t clave = 0;  // black for pictures drawn without a key colour
  if (transparente) {
    if (colorClave != -1) {
      clave = static_cast<uint32_t>(colorClave) & 0xFFFFFF;
    } else {
      // With no explicit key, the pixel at x 0 on the last row of the first frame is sampled
      // (clamped into the surface). If it is opaque, its colour is the key; if not, a colour no
      // opaque pixel uses is chosen, starting from that pixel's own RGB.
      const uint32_t p = PixelEn(s, 0, std::clamp(alto - 1, 0, s->h - 1));
      clave = (p >> 24) >= 128 ? BgrDeArgb(p) & 0xFFFFFF : ColorLibre(s, BgrDeArgb(p) & 0xFFFFFF);
    }
  }
  // `fondo` is fully opaque, so see-through pixels end up as solid key-coloured pixels instead of
  // keeping real alpha.
  const uint32_t fondo = ArgbDeBgr(clave);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      uint32_t& p = PixelEn(s, x, y);
      // Every pixel is now opaque: pixels with alpha below 128 become the key colour (black when
      // not transparent), and the rest keep their RGB with alpha forced to 0xFF.
      p = (p >> 24) < 128 ? fondo : (p | 0xFF000000u);
    }
  // Turns off alpha blending for the surface, since transparency is now carried by the key colour.
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);

  imagen.CambiarSuperficie(s);
  imagen.PatternWidth = ancho;
  imagen.PatternHeight = alto;
  imagen.SkipWidth = separador;
  imagen.SkipHeight = separador;
  imagen.Transparent = transparente;
  // TransparentColor is only set for transparent pictures; otherwise the previous value stays.
  if (transparente) imagen.TransparentColor = clave;
  return true;
}

std::string ConvertirBmpAPng(const std::string& fichero, bool separador, bool transparente, std::string* error) {
  // Links and non-regular files are refused before decoding.
  if (!EsFicheroNormal(fichero)) {
    if (error) *error = "not a plain file";
    return std::string();
  }
  SDL_Surface* s = imagen::Cargar(fichero, imagen::kPngBmp, error);
  if (!s) return std::string();

  uint32_t clave = 0xFF00FF;  // magenta
  if (transparente && s->w > 0 && s->h > 0)
    clave = BgrDeArgb(PixelEn(s, 0, std::max(0, s->h - (separador ? 2 : 1)))) & 0xFFFFFF;
  const uint32_t buscado = ArgbDeBgr(clave) & 0x00FFFFFF;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      uint32_t& p = PixelEn(s, x, y);
      // Pixels that match the key keep their RGB with alpha 0; every other pixel is made opaque.
      // Only exact RGB matches become transparent.
      p = (p & 0x00FFFFFF) == buscado ? (p & 0x00FFFFFF) : (p | 0xFF000000u);
    }

  const size_t barra = fichero.rfind('/');
  const std::string carpeta = barra == std::string::npos ? std::string() : fichero.substr(0, barra + 1);
  // The name is converted to Windows-1252 so the new extension and the returned name match the
  // encoding of stage files; it is converted back to UTF-8 only to build the file-system path.
  const std::string nombre = texto::Utf8ACp1252(barra == std::string::npos ? fichero : fichero.substr(barra + 1));
  const std::string nuevo = CambiarExtension(nombre, ".PNG");
  const std::string destino = carpeta + texto::Cp1252AUtf8(nuevo);

  // Written to a new temporary file, then renamed over the target.
  std::string temporal = destino + ".tmpXXXXXX";
  // mkstemp makes a unique temporary file in the target's own folder, so the rename below stays
  // within one file system.
  const int fd = mkstemp(temporal.data());
  bool bien = fd >= 0;
  if (bien) {
    fchmod(fd, 0644);
    FILE* f = fdopen(fd, "wb");
    // The RWops takes ownership of `f` (autoclose), and IMG_SavePNG_RW with freedst 1 frees the
    // RWops, so a successful or failed save closes the file exactly once on this path.
    SDL_RWops* rw = f ? SDL_RWFromFP(f, SDL_TRUE) : nullptr;
    if (!rw) {
      if (f) fclose(f);
      else close(fd);
      bien = false;
    } else {
      bien = IMG_SavePNG_RW(s, rw, 1) == 0;
    }
    // rename replaces an existing PNG with the same name.
    if (bien) bien = rename(temporal.c_str(), destino.c_str()) == 0;
    if (!bien) unlink(temporal.c_str());
  }
  SDL_FreeSurface(s);
  if (!bien) return std::string();
  // The BMP is deleted only after the PNG is in place; a failed unlink still counts as a
  // successful conversion.
  unlink(fichero.c_str());
  return nuevo;
}

bool MigrarSeccionesBmp(TIniFile& ini, const std::string& carpeta, std::string* error) {
  bool bien = true;
  {
    // All section edits happen while this TIniFile::Lote is alive; its scope ends before
    // UpdateFile.
    TIniFile::Lote lote(ini);
    for (const std::string& seccion : ini.ReadSections()) {
      if (ExtensionMayusculas(seccion) != ".BMP") continue;
      std::string png;
      bool existe = false;
      // An unsafe section name leaves `png` empty and `existe` false, so that section is simply
      // erased with nothing copied.
      if (NombreSeguro(seccion)) {
        const std::string bmp = TRutas::ResolverEn(carpeta, seccion);
        if (rutas::EsFichero(bmp)) {
          std::string motivo;
          png = ConvertirBmpAPng(bmp, ini.ReadInteger(seccion, "SeparadorSprite", 0) == 1,
                                 ini.ReadBool(seccion, "Transparent", true), &motivo);
          if (png.empty()) {
            // The picture stays as it was, and so does its section.
            if (error && bien) *error = "\"" + seccion + "\" cannot be converted: " + motivo;
            bien = false;
            continue;
          }
          existe = true;
        } else {
          png = CambiarExtension(seccion, ".PNG");
          existe = rutas::EsFichero(TRutas::ResolverEn(carpeta, png));
        }
      }
      if (existe)
        for (const std::string& clave : ini.ReadSection(seccion))
          ini.WriteInteger(png, clave, ini.ReadInteger(seccion, clave, 1));
      ini.EraseSection(seccion);
    }
  }
  // The file is written even when a conversion failed, so the sections that did convert are kept.
  return ini.UpdateFile() && bien;
}

// ---------------------------------------------------------------------------
// The loaded stage

TVRXMapa::TVRXMapa(TSpriteEngine& motor, const std::string& tipoJuego, const std::string& ruta,
                   const std::string& carpetaEnemigos)
    : Motor(motor), TipoJuego(tipoJuego), Ruta(ruta), RutaOriginal(ruta), CarpetaEnemigos(carpetaEnemigos) {
  // Any exception is caught here. Cargar sets status 12 at its start and 0 only at its end, so a
  // load that throws keeps a nonzero status.
  try {
    FPrivado = std::make_unique<TPrivado>();
    Cargar();
  } catch (...) {
    if (Estado == 0) Estado = 12;
    Avisar("unexpected failure while loading");
  }
}

void TVRXMapa::Avisar(const std::string& texto) { Avisos.push_back(texto); }

void TVRXMapa::Cargar() {
  // Status 12 stays in place if nothing below sets a more specific one. The codes used below are
  // 14 (missing files or unsafe name), 4 (settings), 1 and 2 (editor version), 3 (digest), 7
  // (pictures), 5 (enemies), and 0 (loaded).
  Estado = 12;
  DesdeZip = false;

  // The folder to read: the stage folder (its name matched without
  // regard to case), else the stage archive unpacked into "_UNZIP".
  std::string original = RutaOriginal;
  while (original.size() > 1 && original.back() == '/') original.pop_back();
  const size_t barra = original.rfind('/');
  // Examples: "Mapas/Nivel1" gives parent "Mapas" and name "Nivel1"; "Nivel1" gives "."; "/Nivel1"
  // gives "/".
  const std::string padre = barra == std::string::npos ? "." : (barra == 0 ? "/" : original.substr(0, barra));
  const std::string nombre = texto::Utf8ACp1252(barra == std::string::npos ? original : original.substr(barra + 1));
  // Trailing slashes were removed above, so RutaOriginal always ends in exactly one "/".
  RutaOriginal = original + "/";

  std::string carpeta = original;
  if (NombreSeguro(nombre)) {
    carpeta = TRutas::ResolverEn(padre, nombre);
    // The archive is only tried when no stage folder matches; "<name>.ZIP" is resolved without
    // regard to case.
    if (!rutas::EsCarpeta(carpeta)) {
      const std::string zip = TRutas::ResolverEn(padre, nombre + ".ZIP");
      if (rutas::EsFichero(zip)) {
        const std::string unzip = TRutas::ResolverEn(padre, kCarpetaUnzip);
        const std::string fase = DescomprimirFase(zip, unzip);
        if (!fase.empty()) {
          DesdeZip = true;
          // The folder read becomes "_UNZIP/<stage name>" as returned by DescomprimirFase.
          carpeta = TRutas::ResolverEn(unzip, fase);
        } else {
          Avisar("the stage archive cannot be unpacked (unsafe or damaged)");
        }
      }
    }
  } else {
    Avisar("unsafe stage name");
  }
  Ruta = carpeta + "/";
  const size_t b = carpeta.rfind('/');
  // NombreFase comes from the folder actually resolved, so its case can differ from the name
  // given; the destructor uses it to find the unpacked copy.
  NombreFase = texto::Utf8ACp1252(b == std::string::npos ? carpeta : carpeta.substr(b + 1));

  // The three files every stage has.
  bool faltan = false;
  // Every missing file is reported before the load stops.
  for (const char* f : {"Info.ini", "mapa.pmg", "eventos.pme"}) {
    if (!rutas::EsFichero(TRutas::ResolverEn(Ruta, f))) {
      Avisar(std::string("missing file ") + f);
      faltan = true;
    }
  }
  if (faltan || !NombreSeguro(NombreFase) || TipoJuego.empty()) {
    Estado = 14;
    return;
  }

  // The stage's folders, created empty when missing.
  for (const char* sub : {"Enemigos", "Graficos", "Lasers", "Musicas", "Sonidos", "Explosiones", "Fondos"}) {
    const std::string r = TRutas::ResolverEn(Ruta, sub);
    // A failed mkdir is ignored here.
    if (!rutas::EsCarpeta(r)) mkdir(r.c_str(), 0755);
  }

  // Settings and description.
  bool bien = false;
  try {
    // LeerConfig must run before the version check, because it is what reads VersionEditor.
    bien = LeerConfig();
  } catch (...) {
    bien = false;
  }
  if (!bien) {
    Estado = 4;
    return;
  }

  // Made for this version, and untouched since its digest was written.
  if (VersionEditor < 3) {
    Avisar("VersionEditor " + std::to_string(VersionEditor) + " is below 3");
    Estado = 1;
    return;
  }
  if (VersionEditor > 16) {
    Avisar("VersionEditor " + std::to_string(VersionEditor) + " is above 16");
    Estado = 2;
    return;
  }
  const std::string huella = CalcularHuella();
  // The comparison is exact, so case matters against the 32 lowercase hex digits of the digest.
  // CRC is read in LeerConfig after any rewrites of Config.ini and Info.ini.
  if (huella != CRC) {
    Avisar("CRC mismatch: Info.ini [Configuracion] CRC is \"" + CRC + "\", the stage digest is " + huella);
    Estado = 3;
    return;
  }

  // The picture lists.
  for (auto& lista : Objetos) lista.clear();
  EventosFase.clear();
  EventosEnemigos.clear();
  ImagenesGraficos.Clear();
  ImagenesFondos.Clear();
  ImagenesEnemigos.Clear();
  try {
    // Because of the short-circuit, Fondos is not loaded when Graficos fails. Graficos pictures
    // default to transparent and Fondos pictures do not.
    bien = CargarListaImagenes("Graficos", "Graficos.ini", true, ImagenesGraficos) &&
           CargarListaImagenes("Fondos", "Fondos.ini", false, ImagenesFondos);
  } catch (...) {
    bien = false;
  }
  if (!bien) {
    Estado = 7;
    return;
  }

  // Enemy definitions and pictures.
  try {
    bien = LeerEnemigos();
  } catch (...) {
    bien = false;
  }
  if (!bien) {
    Estado = 5;
    return;
  }
  Estado = 0;
}

bool TVRXMapa::LeerConfig() {
  const std::string rutaConfig = TRutas::ResolverEn(Ruta, "Config.ini");
  const std::string rutaInfo = TRutas::ResolverEn(Ruta, "Info.ini");
  // Both files are checked before either is parsed, so neither is rewritten when the other cannot
  // be read.
  if (!Legible(rutaConfig) || !Legible(rutaInfo)) {
    Avisar("Config.ini or Info.ini cannot be read");
    return false;
  }
  TIniFile config(rutaConfig);
  bool escrito = true;

  // Scalar keys.
  Version = Corto(std::max(1, config.ReadInteger("Datos", "Version", 1)));
  Nivel = Corto(std::max(0, config.ReadInteger("Datos", "Nivel", 1)));
  Tiempo = Corto(config.ReadInteger("Datos", "Tiempo", 300));
  TipoMapa = Corto(config.ReadInteger("Datos", "TipoMapa", 0));
  LargoMapa = config.ReadInteger("Datos", "LargoMapa", 600);
  // Counts of backgrounds, layers and musics: a stage holds at most
  // kMaximoNumerado of each (the numbers a stage may probe for), whatever it
  // declares, so loading and drawing take time for what is really there.
  auto cuenta = [&](const char* clave) {
    const int v = config.ReadInteger("Datos", clave, 0);
    if (v > kMaximoNumerado)
      Avisar(std::string(clave) + " " + std::to_string(v) + " is above " + std::to_string(kMaximoNumerado) +
             "; " + std::to_string(kMaximoNumerado) + " are used");
    // Example: NumFondos=150 adds a warning and gives 99. Zero or negative values pass through and
    // mean "probe" below.
    return Corto(std::min(v, kMaximoNumerado));
  };
  NumFondos = cuenta("NumFondos");
  NumFondosRecto = cuenta("NumFondosRecto");
  NumFondosDerechas = cuenta("NumFondosDerechas");
  NumFondosIzquierda = cuenta("NumFondosIzquierda");
  NumFondosHorizonte = cuenta("NumFondosHorizonte");
  VelocidadFondo = config.ReadFloat("Datos", "VelocidadFondo", 1.0);
  // A non-finite speed such as "inf" falls back to 1.0.
  if (!std::isfinite(VelocidadFondo)) VelocidadFondo = 1.0;
  NumMusicas = cuenta("NumMusicas");
  for (int n = 1; n <= 3; ++n) {
    const std::string s = "Laser" + std::to_string(n);
    // Indices 1 to 3 are used; element 0 stays unused.
    GraficoLaser[n] = config.ReadString(s, "Grafico", "");
    FramesHLaser[n] = std::max(1, config.ReadInteger(s, "FramesH", 1));
    FramesVLaser[n] = std::max(1, config.ReadInteger(s, "FramesV", 1));
    if (!GraficoLaser[n].empty() && !NombreSeguro(GraficoLaser[n])) {
      Avisar("[" + s + "] Grafico: unsafe name \"" + GraficoLaser[n] + "\" ignored");
      GraficoLaser[n].clear();
    }
  }

  // Backgrounds: the count given, or the highest [FondoN] with a picture.
  const int fondos = NumFondos > 0 ? NumFondos : kMaximoNumerado;
  InfoFondos.assign(static_cast<size_t>(fondos) + 1, TVRXInfoFondo());
  int mayor = 0;
  for (int n = 1; n <= fondos; ++n) {
    const std::string s = "Fondo" + std::to_string(n);
    TVRXInfoFondo& f = InfoFondos[static_cast<size_t>(n)];
    f.Grafico = config.ReadString(s, "Grafico", "");
    f.FramesH = std::max(1, config.ReadInteger(s, "FramesH", 1));
    f.FramesV = std::max(1, config.ReadInteger(s, "FramesV", 1));
    f.AnimSpeed = config.ReadInteger(s, "AnimSpeed", 200);
    f.PosAnim = 0;
    f.Trasparente = config.ReadBool(s, "Trasparente", false);
    // SpeedH falls back to the negated legacy Speed, so Speed=3 alone gives SpeedH -3.
    f.SpeedH = config.ReadInteger(s, "SpeedH", -config.ReadInteger(s, "Speed", 0));
    f.SpeedV = config.ReadInteger(s, "SpeedV", 0);
    f.Alpha = Corto(config.ReadInteger(s, "Alpha", 255));
    f.TipoDraw = Corto(config.ReadInteger(s, "TipoDraw", 0));
    f.Z = Corto(config.ReadInteger(s, "Z", -10));
    f.X = config.ReadInteger(s, "X", 0);
    f.Y = config.ReadInteger(s, "Y", 0);
    if (!f.Grafico.empty()) mayor = n;
  }
  // A positive declared count is kept even when its last sections have no picture.
  if (NumFondos <= 0) {
    NumFondos = static_cast<int16_t>(mayor);
    InfoFondos.resize(static_cast<size_t>(mayor) + 1);
  }
  const std::string carpetaFondos = TRutas::ResolverEn(Ruta, "Fondos");
  for (int n = 1; n <= NumFondos; ++n) {
    TVRXInfoFondo& f = InfoFondos[static_cast<size_t>(n)];
    if (f.Grafico.empty()) continue;
    const std::string s = "Fondo" + std::to_string(n);
    if (!NombreSeguro(f.Grafico)) {
      Avisar("[" + s + "] Grafico: unsafe name \"" + f.Grafico + "\" ignored");
      f.Grafico.clear();
      continue;
    }
    std::string fichero = TRutas::ResolverEn(carpetaFondos, f.Grafico);
    if (!rutas::EsFichero(fichero)) {
      // A background missing from Fondos is copied from Graficos when it is there, without
      // overwriting; Fichero resolves the name safely and without regard to case.
      const std::string enGraficos = Fichero("Graficos\\" + f.Grafico);
      if (!enGraficos.empty()) CopiarFicheroNuevo(enGraficos, fichero);  // failure ignored
    }
    // Only BMP backgrounds are converted; the new PNG name replaces Grafico both in memory and in
    // Config.ini.
    if (ExtensionMayusculas(f.Grafico) == ".BMP" && rutas::EsFichero(fichero)) {
      std::string motivo;
      const std::string nuevo = ConvertirBmpAPng(fichero, false, f.Trasparente, &motivo);
      if (!nuevo.empty()) {
        f.Grafico = nuevo;
        escrito = config.WriteString(s, "Grafico", nuevo) && escrito;
        fichero = TRutas::ResolverEn(carpetaFondos, nuevo);
      } else {
        Avisar("[" + s + "] background picture \"" + f.Grafico + "\" cannot be converted: " + motivo);
      }
    }
    // A missing background only adds a warning; the load goes on.
    if (!rutas::EsFichero(fichero)) Avisar("[" + s + "] background picture \"" + f.Grafico + "\" missing");
  }

  // Music: the same count-or-probe rule.
  const int musicas = NumMusicas > 0 ? NumMusicas : kMaximoNumerado;
  InfoMusicas.assign(static_cast<size_t>(musicas) + 1, TVRXInfoMusica());
  mayor = 0;
  for (int n = 1; n <= musicas; ++n) {
    const std::string s = "Musica" + std::to_string(n);
    TVRXInfoMusica& m = InfoMusicas[static_cast<size_t>(n)];
    // The [MusicaN] Nombre key is read first, falling back to the [Datos] MusicaN key.
    m.Fichero = config.ReadString(s, "Nombre", config.ReadString("Datos", s, ""));
    m.Volumen = config.ReadInteger(s, "Volumen", 80);
    m.Loop = config.ReadInteger(s, "Loop", 0);
    if (!m.Fichero.empty()) mayor = n;
  }
  if (NumMusicas <= 0) {
    NumMusicas = static_cast<int16_t>(mayor);
    InfoMusicas.resize(static_cast<size_t>(mayor) + 1);
  }
  for (int n = 1; n <= NumMusicas; ++n) {
    TVRXInfoMusica& m = InfoMusicas[static_cast<size_t>(n)];
    if (m.Fichero.empty()) continue;
    if (!NombreSeguro(m.Fichero)) {
      Avisar("[Musica" + std::to_string(n) + "] unsafe name \"" + m.Fichero + "\" ignored");
      m.Fichero.clear();
    } else if (Fichero("Musicas\\" + m.Fichero).empty()) {
      Avisar("[Musica" + std::to_string(n) + "] music file \"" + m.Fichero + "\" missing");
    }
  }

  // Editor version and parallax planes.
  VersionEditor = config.ReadInteger("Configuracion", "VersionEditor", 1);
  for (int n = 0; n <= 5; ++n) {
    const std::string i = std::to_string(n);
    // Defaults per plane n: MultX is n/4 (0, 0.25 … 1.25), MultY is 0, and MultZ is -n.
    MultX[static_cast<size_t>(n)] = LeerDecimalComa(config, "Planos", "MultX" + i, n / 4.0);
    MultY[static_cast<size_t>(n)] = LeerDecimalComa(config, "Planos", "MultY" + i, 0);
    MultZ[static_cast<size_t>(n)] = Corto(config.ReadInteger("Planos", "MultZ" + i, -n));
  }
  escrito = config.UpdateFile() && escrito;

  // Info.ini.
  TIniFile info(rutaInfo);
  Nombre = info.ReadString("Datos", "Nombre", "");
  const std::string preview = info.ReadString("Datos", "Preview", "");
  // A preview may include folders, so it is checked with RutaRelativaSegura rather than
  // NombreSeguro.
  if (!preview.empty() && !RutaRelativaSegura(preview)) {
    Avisar("[Datos] Preview: unsafe name \"" + preview + "\" ignored");
  } else if (!preview.empty()) {
    const std::string fichero = Fichero(preview);
    std::string motivo;
    if (fichero.empty()) {
      Avisar("preview picture \"" + preview + "\" missing");
    } else if (ExtensionMayusculas(preview) != ".BMP") {
      // Only the stage list shows it; a preview that cannot be read leaves
      // the stage playable.
      if (SDL_Surface* p = imagen::Cargar(fichero, imagen::kPngBmp, &motivo)) SDL_FreeSurface(p);
      else Avisar("preview picture \"" + preview + "\" cannot be read: " + motivo);
    } else {
      // Converted without transparency, so magenta pixels become the see-through colour.
      const std::string nuevo = ConvertirBmpAPng(fichero, false, false, &motivo);
      if (nuevo.empty()) Avisar("preview picture \"" + preview + "\" cannot be converted: " + motivo);
      if (!nuevo.empty()) {
        // The folder part of the old value is kept: "Graficos\prev.bmp" becomes
        // "Graficos\prev.PNG".
        const size_t sep = preview.find_last_of("\\/");
        escrito = info.WriteString("Datos", "Preview",
                                   (sep == std::string::npos ? std::string() : preview.substr(0, sep + 1)) + nuevo) &&
                  escrito;
        // Info.ini is written only when a preview was converted.
        escrito = info.UpdateFile() && escrito;
      }
    }
  }
  URL = info.ReadString("Info", "URL", "");
  CRC = info.ReadString("Configuracion", "CRC", "");
  if (!escrito) Avisar("Config.ini or Info.ini cannot be written");
  // Only failed writes make this false; unsafe names, missing files and unreadable pictures are
  // warnings only.
  return escrito;
}

bool TVRXMapa::CargarListaImagenes(const std::string& carpetaNombre, const std::string& iniNombre,
                                   bool transparentePorDefecto, TDXImageList& lista) {
  const std::string carpeta = TRutas::ResolverEn(Ruta, carpetaNombre);
  TIniFile ini(TRutas::ResolverEn(Ruta, iniNombre));
  std::string motivo;
  // Migration runs first, so old BMP sections and files are already PNG when the folder is listed.
  if (!MigrarSeccionesBmp(ini, carpeta, &motivo)) {
    Avisar(iniNombre + ": old BMP pictures cannot be converted" +
           (motivo.empty() ? std::string() : " (" + carpetaNombre + "\\" + motivo + ")"));
    return false;
  }
  // Each PNG file's settings are read from the ini section named exactly like the file.
  for (const std::string& nombre : TRutas(carpeta).ListarFicheros("", "*.png")) {
    auto imagen = std::make_unique<TImagen>(nombre, nullptr);
    std::string error;
    // SeparadorSprite becomes a 1-pixel gap, and TransColor -1 means the key colour is sampled
    // from the picture.
    if (!CargarImagen(*imagen, TRutas::ResolverEn(carpeta, nombre), ini.ReadInteger(nombre, "FramesH", 1),
                      ini.ReadInteger(nombre, "FramesV", 1), ini.ReadBool(nombre, "SeparadorSprite", false) ? 1 : 0,
                      ini.ReadBool(nombre, "Transparent", transparentePorDefecto),
                      ini.ReadInteger(nombre, "TransColor", -1), &error)) {
      Avisar(carpetaNombre + "\\" + nombre + " cannot be read: " + error);
      // The first unreadable picture aborts the list; pictures already added stay in `lista`.
      return false;
    }
    lista.Anadir(std::move(imagen));
  }
  // Written after loading, so a migrated file whose write fails gives status 7 even though every
  // picture loaded.
  return ini.UpdateFile();
}

TVRXMapa::~TVRXMapa() {
  // Stage objects are sprites of the engine: marked dead, freed by it.
  for (auto& lista : Objetos) {
    for (TVRXObjetoMapa* o : lista)
      if (o) static_cast<TSprite*>(o)->Dead();
    lista.clear();
  }
  EventosFase.clear();
  EventosEnemigos.clear();
  ImagenesGraficos.Clear();
  ImagenesFondos.Clear();
  ImagenesEnemigos.Clear();
  // The engine is marked dead only after every stage object has been marked.
  Motor.Dead();

  // The unpacked copy of a stage archive, only ever inside "_UNZIP".
  if (DesdeZip && NombreSeguro(NombreFase)) {
    std::string original = RutaOriginal;
    while (original.size() > 1 && original.back() == '/') original.pop_back();
    const size_t barra = original.rfind('/');
    const std::string padre = barra == std::string::npos ? "." : (barra == 0 ? "/" : original.substr(0, barra));
    const std::string unzip = TRutas::ResolverEn(padre, kCarpetaUnzip);
    struct stat st;
    // lstat means a link named _UNZIP is never followed or cleaned.
    if (lstat(unzip.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      // Only this stage's tree inside _UNZIP is removed; other unpacked stages stay.
      TRutas(unzip).BorrarArbol(NombreFase, "");
      rmdir(unzip.c_str());  // only when empty
    }
  }
}

// Digests the folder actually read, which is the unpacked copy for an archived stage.
std::string TVRXMapa::CalcularHuella() const { return CalcularHuellaCarpeta(Ruta); }

std::string TVRXMapa::Fichero(const std::string& relativa) const {
  // Returns a path only for a safe relative name that resolves, without regard to case, to an
  // existing file under Ruta.
  if (!RutaRelativaSegura(relativa)) return std::string();
  const std::string r = TRutas::ResolverEn(Ruta, relativa);
  return rutas::EsFichero(r) ? r : std::string();
}
