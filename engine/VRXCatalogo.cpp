// The stage catalogue: the installed stages of this game with their
// descriptions, digests and preview pictures, and the stage digest itself.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/VRXMapa.h"
#include "platform/Ini.h"
#include "platform/Md5.h"
#include "platform/Rutas.h"
#include "platform/Texto.h"

namespace {

constexpr const char* kCarpetaUnzip = "_UNZIP";
constexpr int kAnchoPreview = 120;
constexpr int kAltoPreview = 96;

bool HayFichero(const std::string& carpeta, const std::string& nombre) {
  return rutas::EsFichero(TRutas::ResolverEn(carpeta, nombre));
}

// "Bosque.zip" -> ".ZIP"; no dot -> "".
std::string ExtensionMayusculas(const std::string& nombre) {
  const size_t punto = nombre.rfind('.');
  return punto == std::string::npos ? std::string() : texto::MayusculasAscii(nombre.substr(punto));
}

SDL_Surface* PreviewVacia() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kAnchoPreview, kAltoPreview, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s) SDL_FillRect(s, nullptr, 0xFF000000u);
  return s;
}

// Reads one stage folder into a catalogue entry and its preview; false when
// the folder is not a stage of this game.
bool LeerFase(const std::string& carpeta, const std::string& ruta, const std::string& tipoJuego,
              TImagen* previewDefecto, std::vector<std::unique_ptr<TVRXInfoMapa>>& lista, TDXImageList& previews,
              std::vector<std::string>* avisos) {
  if (!HayFichero(ruta, "Config.ini") || !HayFichero(ruta, "Graficos.ini") || !HayFichero(ruta, "Info.ini"))
    return false;
  TIniFile config(TRutas::ResolverEn(ruta, "Config.ini"));
  const std::string juego = config.ReadString("Datos", "Juego", "");
  if (!juego.empty() && juego != tipoJuego) return false;
  TIniFile info(TRutas::ResolverEn(ruta, "Info.ini"));

  auto fase = std::make_unique<TVRXInfoMapa>();
  fase->Carpeta = texto::Mayusculas(carpeta);
  fase->Nombre = info.ReadString("Datos", "Nombre", "Desconocido");
  fase->Autor = info.ReadString("Autor", "Nombre", "Desconocido");
  fase->Version = config.ReadString("Datos", "Version", "1");
  fase->Observaciones = info.ReadString("Info", "Observaciones", "");
  fase->Huella = CalcularHuellaCarpeta(ruta);
  fase->Pasada = false;
  fase->Nivel = static_cast<int16_t>(std::clamp(config.ReadInteger("Datos", "Nivel", 1), 0, 32767));
  const int hoy = static_cast<int>(std::floor(TIniFile::AhoraDateTime()));
  fase->FechaActualizacion = info.ReadInteger("Datos", "FechaActualizacion", hoy);

  // The preview: the stage's own picture (PNG or BMP), else the default
  // one, else black. A preview that cannot be read leaves the stage listed
  // without it, and the reason is said.
  SDL_Surface* superficie = nullptr;
  const std::string preview = info.ReadString("Datos", "Preview", "");
  if (!preview.empty() && RutaRelativaSegura(preview)) {
    const std::string fichero = TRutas::ResolverEn(ruta, preview);
    std::string error;
    if (rutas::EsFichero(fichero)) {
      superficie = TDXImageList::CargarSuperficie(fichero, 0, &error, imagen::kPngBmp);
      if (!superficie && avisos)
        avisos->push_back("stage " + carpeta + ": preview picture \"" + preview + "\" cannot be read: " + error);
    }
  }
  if (!superficie && previewDefecto && previewDefecto->Superficie())
    superficie = SDL_DuplicateSurface(previewDefecto->Superficie());
  if (!superficie) superficie = PreviewVacia();
  auto imagen = std::make_unique<TImagen>(fase->Carpeta, superficie);
  imagen->PatternWidth = kAnchoPreview;
  imagen->PatternHeight = kAltoPreview;
  imagen->Transparent = false;
  previews.Anadir(std::move(imagen));

  lista.push_back(std::move(fase));
  return true;
}

}  // namespace

int CompararInfoMapa(const TVRXInfoMapa& a, const TVRXInfoMapa& b) {
  if (a.Nivel != b.Nivel) return a.Nivel < b.Nivel ? -1 : 1;
  const int c = texto::Mayusculas(a.Nombre).compare(texto::Mayusculas(b.Nombre));
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void CargarCatalogo(std::vector<std::unique_ptr<TVRXInfoMapa>>& lista, const std::string& carpetaMapas,
                    const std::string& tipoJuego, TImagen* previewDefecto, TDXImageList& previews,
                    std::vector<std::string>* avisos) {
  previews.Clear();
  lista.clear();
  const TRutas rutas(carpetaMapas);
  std::set<std::string> vistas;  // upper-case names already listed

  // Stage folders.
  for (const std::string& carpeta : rutas.ListarCarpetas("", "*")) {
    if (texto::IgualesSinCaso(carpeta, kCarpetaUnzip) || !NombreSeguro(carpeta)) continue;
    if (vistas.count(texto::Mayusculas(carpeta))) continue;  // a case variant of a listed folder
    if (LeerFase(carpeta, rutas.Resolver(carpeta), tipoJuego, previewDefecto, lista, previews, avisos))
      vistas.insert(texto::Mayusculas(carpeta));
  }

  // Stage archives without a folder of the same name: unpacked into "_UNZIP",
  // read, and removed again.
  const std::string unzip = rutas.Resolver(kCarpetaUnzip);
  for (const std::string& fichero : rutas.ListarFicheros("", "*")) {
    if (ExtensionMayusculas(fichero) != ".ZIP") continue;
    const std::string base = fichero.substr(0, fichero.rfind('.'));
    if (!NombreSeguro(base) || rutas.ExisteCarpeta(base) || vistas.count(texto::Mayusculas(base))) continue;
    const std::string nombre = DescomprimirFase(rutas.Resolver(fichero), unzip);
    if (nombre.empty()) continue;  // an archive that cannot be unpacked is skipped
    if (LeerFase(nombre, TRutas::ResolverEn(unzip, nombre), tipoJuego, previewDefecto, lista, previews, avisos))
      vistas.insert(texto::Mayusculas(nombre));
    TRutas(unzip).BorrarArbol(nombre, "");
  }
  if (rutas.ExisteCarpeta(kCarpetaUnzip)) rutas.BorrarArbol(kCarpetaUnzip, "");

  std::stable_sort(lista.begin(), lista.end(),
                   [](const auto& a, const auto& b) { return CompararInfoMapa(*a, *b) < 0; });
}

int64_t TamanoCarpeta(const std::string& carpeta, bool recursivo) {
  DIR* d = opendir(carpeta.c_str());
  if (!d) return 0;
  std::vector<std::string> nombres;
  while (const dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    if (n != "." && n != "..") nombres.push_back(n);
  }
  closedir(d);
  int64_t total = 0;
  const std::string prefijo = carpeta.empty() || carpeta.back() == '/' ? carpeta : carpeta + "/";
  for (const std::string& n : nombres) {
    const std::string ruta = prefijo + n;
    struct stat st;
    if (lstat(ruta.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      // Folders count nothing themselves; linked folders are never entered.
      if (recursivo && n[0] != '.') total += TamanoCarpeta(ruta, true);
      continue;
    }
    if (S_ISLNK(st.st_mode) && stat(ruta.c_str(), &st) != 0) continue;
    if (S_ISREG(st.st_mode)) total += static_cast<int64_t>(st.st_size);
  }
  return total;
}

std::string CalcularHuellaCarpeta(const std::string& carpeta) {
  std::string cadena;
  for (const char* f : {"mapa.pmg", "eventos.pme", "Config.ini", "Enemigos.ini", "Graficos.ini"})
    cadena += md5::DeFichero(TRutas::ResolverEn(carpeta, f));

  // The folder sizes are summed as the stage format always did, in a signed
  // 32-bit number that wraps around (the digest is compared between players).
  std::string tamanos;
  for (const char* sub : {"Enemigos", "Graficos"}) {
    const uint32_t suma = static_cast<uint32_t>(TamanoCarpeta(TRutas::ResolverEn(carpeta, sub), false));
    tamanos += texto::Rellenar(static_cast<int32_t>(suma), 6);
  }
  cadena += md5::DeTexto(tamanos);
  return md5::DeTexto(cadena);
}
