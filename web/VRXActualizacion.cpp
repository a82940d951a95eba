// Stage and program updates: the check, the reading of the list, and the
// installs.
#include "web/VRXActualizacion.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "engine/Zip.h"
#include "platform/Rutas.h"
#include "platform/Sprites.h"
#include "platform/Superficie.h"
#include "platform/Texto.h"
#include "platform/Url.h"

namespace {

// Every list must start with this header; its 12 characters are what substr(12) skips in
// LeerRespuesta.
constexpr const char* kCabecera = "UPDATESBRUMO";
// Closes each entry of the list; FinEntrada skips its 3 characters.
constexpr const char* kFinEntrada = "$@#";

// A number field; a text that is not a number (or does not fit) reads as 0.
int16_t Numero16(const std::string& s) {
  const int64_t n = texto::StrToInt64Def(texto::Recortar(s), 0);
  // Out-of-range values read as 0 as well: "70000" gives 0, " 12 " gives 12.
  return n < INT16_MIN || n > INT16_MAX ? 0 : static_cast<int16_t>(n);
}

// Reads the fields of the list one by one: each ends with "#", and what
// follows it is trimmed.
class TLector {
public:
  explicit TLector(std::string resto) : FResto(texto::Recortar(resto)) {}
  bool Vacio() const { return FResto.empty(); }
  // The field keeps any spaces before its "#", but the rest is trimmed after it. Example: "F#
  // Fase1 #x" gives "F", then "Fase1 ", then "x" with the reader left empty.
  std::string Campo() {
    const size_t p = FResto.find('#');
    std::string campo;
    if (p == std::string::npos) {
      campo = FResto;
      FResto.clear();
    } else {
      campo = FResto.substr(0, p);
      FResto = texto::Recortar(std::string_view(FResto).substr(p + 1));
    }
    return campo;
  }
  // Everything up to and including the next "$@#" is skipped.
  void FinEntrada() {
    const size_t p = FResto.find(kFinEntrada);
    // Without another end marker the rest is dropped, which ends the reading loop.
    FResto = p == std::string::npos ? std::string() : texto::Recortar(std::string_view(FResto).substr(p + 3));
  }

private:
  std::string FResto;
};

bool EsCarpeta(const std::string& ruta) {
  struct stat st;
  // lstat does not follow links, so a link to a folder is not taken for a folder here.
  return lstat(ruta.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Existe(const std::string& ruta) {
  struct stat st;
  // Any entry counts, a dangling link included.
  return lstat(ruta.c_str(), &st) == 0;
}

}  // namespace

TVRXActualizacion::TVRXActualizacion(std::string rutaBase, std::string direccionBase, std::string ficheroIdioma,
                                     int16_t version, std::string edicion, std::shared_ptr<IDescargador> descargador)
    : RutaBase(std::move(rutaBase)),
      FicheroIdioma(std::move(ficheroIdioma)),
      DireccionBase(direccionBase.empty() || direccionBase.back() == '/' ? direccionBase : direccionBase + "/"),
      VersionPrograma(version),
      EdicionPrograma(std::move(edicion)),
      FDescargador(std::move(descargador)),
      FCompartido(std::make_shared<TCompartido>()) {
  OpcionesLista.PlazoConexionMs = 20000;
  OpcionesLista.PlazoSilencioMs = 20000;
  OpcionesLista.PlazoTotalMs = 40000;
  // The list may weigh 4 MiB and take 40 s in all; an archive may weigh 256 MiB and take 30
  // minutes.
  OpcionesLista.MaximoBytes = 4u << 20;
  OpcionesArchivo.PlazoConexionMs = 20000;
  OpcionesArchivo.PlazoSilencioMs = 20000;
  OpcionesArchivo.PlazoTotalMs = 30 * 60 * 1000;
  OpcionesArchivo.MaximoBytes = 256ull << 20;
  // A stage archive may hold at most as much as it may weigh when unpacked
  // several times over, far below what the extractor allows by default.
  LimitesZip.BytesTotales = 1ull << 30;
}

TVRXActualizacion::~TVRXActualizacion() { Detener(); }

void TVRXActualizacion::Detener() {
  // Nothing to stop when no check has been started or it was already joined.
  if (!FHilo.joinable()) return;
  // The request is cancelled, so the close is not held up by its time-outs.
  FCompartido->Cancelar = true;
  FHilo.join();
}

bool TVRXActualizacion::Comprobando() const {
  std::lock_guard<std::mutex> l(FCompartido->Cerrojo);
  return FCompartido->Comprobando;
}

void TVRXActualizacion::ComprobarActualizaciones(const std::vector<std::unique_ptr<TVRXInfoMapa>>& catalogo) {
  if (DireccionBase.empty() || !FDescargador) return;
  {
    std::lock_guard<std::mutex> l(FCompartido->Cerrojo);
    // Comprobando is set under the lock before the worker starts, so a second call during a check
    // returns here.
    if (FCompartido->Comprobando) return;
    FCompartido->Comprobando = true;
    FCompartido->Respuesta.clear();
  }
  // The earlier worker clears Comprobando as its last step, so this join only waits for it to
  // return.
  if (FHilo.joinable()) FHilo.join();  // the previous worker has handed over already
  FCatalogo.clear();
  // A snapshot with upper-case folder keys, so LeerRespuesta compares folders ignoring case and
  // needs no longer the caller's catalogue.
  for (const auto& f : catalogo) FCatalogo.push_back({texto::Mayusculas(f->Carpeta), f->Version, f->Huella});
  Actualizaciones.clear();
  NombresRechazados.clear();

  // The worker gets the shared state and copies of everything it uses, and touches no member of
  // this object.
  FHilo = std::thread([compartido = FCompartido, descargador = FDescargador,
                       direccion = DireccionBase + "online/actualizaciones.php", opciones = OpcionesLista]() mutable {
    opciones.Cancelar = &compartido->Cancelar;
    opciones.Progreso = nullptr;
    std::string respuesta;
    // A failed request leaves the empty reply, which RevisarRespuesta ignores.
    if (!descargador->Pedir(direccion, respuesta, opciones)) respuesta.clear();
    std::lock_guard<std::mutex> l(compartido->Cerrojo);
    compartido->Comprobando = false;
    compartido->Respuesta = std::move(respuesta);
  });
}

void TVRXActualizacion::RevisarRespuesta() {
  std::string respuesta;
  {
    std::lock_guard<std::mutex> l(FCompartido->Cerrojo);
    // Meant to be polled: nothing is done while the check runs, on an empty reply, or on one
    // without the header.
    if (FCompartido->Comprobando || FCompartido->Respuesta.empty()) return;
    if (FCompartido->Respuesta.rfind(kCabecera, 0) != 0) return;
    // The swap empties the shared reply, so each reply is read once.
    respuesta.swap(FCompartido->Respuesta);
  }
  if (LeerRespuesta(respuesta) && !Actualizaciones.empty() && OnActualizaciones) OnActualizaciones(Actualizaciones);
}

bool TVRXActualizacion::LeerRespuesta(const std::string& respuesta) {
  if (respuesta.rfind(kCabecera, 0) != 0) return false;
  Actualizaciones.clear();
  NombresRechazados.clear();
  // Entries of type "F" are stage folder, name, digest and version; those of type "J" are program
  // folder, name, version and edition. Any other type is skipped to its end marker.
  TLector lector(respuesta.substr(12));
  while (!lector.Vacio()) {
    const std::string tipo = lector.Campo();
    if (!tipo.empty() && tipo[0] == 'F') {
      auto e = std::make_unique<TVRXInfoActualizacion>();
      e->TipoActualizacion = "F";
      e->CarpetaWeb = lector.Campo();
      e->NombreWeb = lector.Campo();
      e->HuellaWeb = lector.Campo();
      e->VersionWeb = Numero16(lector.Campo());
      const std::string carpeta = texto::Recortar(e->CarpetaWeb);
      // A folder with surrounding spaces is rejected too, since trimming changes it. Blank names
      // are rejected without being logged.
      if (!NombreSeguro(e->CarpetaWeb) || carpeta != e->CarpetaWeb) {
        // The folder becomes a path: a name that cannot be one component is
        // never offered.
        if (!carpeta.empty()) NombresRechazados.push_back(e->CarpetaWeb);
      } else {
        const std::string clave = texto::Mayusculas(carpeta);
        const TFaseInstalada* instalada = nullptr;
        // No break: when several entries match, the last one is used.
        for (const TFaseInstalada& f : FCatalogo)
          if (f.Carpeta == clave) instalada = &f;
        bool ofrecer = true;
        // EstadoWeb 0 means not installed, 1 a newer version on the server, and 2 a different
        // digest. Example: installed 12 against 13 gives 1; installed 13 against 13 with another
        // digest gives 2; same version and digest is not offered.
        if (!instalada) {
          e->EstadoWeb = 0;
        } else if (Numero16(instalada->Version) < e->VersionWeb) {
          e->EstadoWeb = 1;
        } else if (instalada->Huella != e->HuellaWeb) {
          // Also a stage newer than the server's is replaced when it differs.
          e->EstadoWeb = 2;
        } else {
          ofrecer = false;
        }
        if (ofrecer) Actualizaciones.push_back(std::move(e));
      }
    } else if (!tipo.empty() && tipo[0] == 'J') {
      auto e = std::make_unique<TVRXInfoActualizacion>();
      e->TipoActualizacion = "J";
      e->CarpetaWeb = lector.Campo();
      e->NombreWeb = lector.Campo();
      e->VersionWeb = Numero16(lector.Campo());
      e->EdicionWeb = lector.Campo();
      // Offered when the server's version is higher, or equal with another edition.
      if (VersionPrograma < e->VersionWeb || (VersionPrograma == e->VersionWeb && EdicionPrograma != e->EdicionWeb)) {
        // 1 only when exactly one version ahead: program 5 against 6 gives 1, against 7 gives 0,
        // and a different edition of 5 gives 0.
        e->EstadoWeb = e->VersionWeb == VersionPrograma + 1 ? 1 : 0;
        Actualizaciones.push_back(std::move(e));
      }
    }
    lector.FinEntrada();
  }
  for (const std::string& n : NombresRechazados)
    std::fprintf(stderr, "update list: stage folder name \"%s\" cannot be a folder name; skipped\n",
                 texto::Cp1252AUtf8(n).c_str());
  return true;
}

std::string TVRXActualizacion::DireccionPrograma(const TVRXInfoActualizacion& entrada) {
  // An entry with EstadoWeb 1 is reached through NombreWeb, any other through CarpetaWeb.
  return entrada.EstadoWeb == 1 ? entrada.NombreWeb : entrada.CarpetaWeb;
}

std::string TVRXActualizacion::DireccionFase(const std::string& carpeta) const {
  // The folder is lower-cased and percent-encoded: "Fase 1" gives base +
  // "descargas/fases/fase%201.zip".
  return DireccionBase + "descargas/fases/" + url::CodificarPorCiento(texto::Minusculas(carpeta)) + ".zip";
}

void TVRXActualizacion::Descargar() {
  int total = 0;
  // Counted first, so every callback gets "number of total".
  for (const auto& e : Actualizaciones)
    if (e->Seleccionada) ++total;
  bool preguntar = true;
  int numero = 0;
  for (size_t i = 0; i < Actualizaciones.size(); ++i) {
    TVRXInfoActualizacion& e = *Actualizaciones[i];
    if (!e.Seleccionada) continue;
    // Cleared before the install, so an entry is handled once even if the install fails.
    e.Seleccionada = false;
    ++numero;
    if (e.TipoActualizacion == "F") {
      const int r = OnAntesFase ? OnAntesFase(e, numero, preguntar, total) : 1;
      // 2 skips this stage and 3 stops asking for the rest. Any other answer, or no callback,
      // installs.
      if (r == 3) preguntar = false;
      std::string detalle;
      const TResultadoFase resultado = r == 2 ? TResultadoFase::Omitida : InstalarFase(e, &detalle);
      if (OnFaseDescargada) OnFaseDescargada(e, numero, total, resultado, detalle);
    } else if (e.TipoActualizacion == "J") {
      // Downloaded programs are never installed or run: the player may open
      // the package's address.
      if (OnAntesPrograma && OnAntesPrograma(e) == 1 && OnAbrirPrograma) OnAbrirPrograma(e, DireccionPrograma(e));
    }
  }
}

TResultadoFase TVRXActualizacion::InstalarFase(const TVRXInfoActualizacion& entrada, std::string* detalle) {
  auto resultado = [detalle](TResultadoFase r, const std::string& texto) {
    if (detalle) *detalle = texto;
    return r;
  };
  const std::string carpeta = entrada.CarpetaWeb;
  // Checked again here because the folder becomes a path component on disk.
  if (!NombreSeguro(carpeta) || texto::Recortar(carpeta) != carpeta)
    return resultado(TResultadoFase::NombreNoValido, "not a folder name");
  const TRutas rutas(RutaBase);
  if (!rutas.CrearCarpeta("Mapas")) return resultado(TResultadoFase::NoInstalada, "cannot create Mapas");
  const std::string mapas = rutas.Resolver("Mapas");
  // For "Fase1": "Fase1.zip.part", and hidden folders ".Fase1.nuevo" and ".Fase1.viejo" beside the
  // stages.
  const std::string parcial = mapas + "/" + texto::Cp1252AUtf8(carpeta) + ".zip.part";
  const std::string nombreNuevo = "." + carpeta + ".nuevo";
  const std::string nombreViejo = "." + carpeta + ".viejo";
  auto limpiar = [&] {
    unlink(parcial.c_str());
    rutas.BorrarArbol("Mapas\\" + nombreNuevo, "Mapas");
  };
  // Leftovers of an earlier attempt go first, so the download and unpacking start clean.
  limpiar();

  // The archive, streamed to disk beside the stages.
  TOpcionesDescarga opciones = OpcionesArchivo;
  if (OnProgresoFase)
    opciones.Progreso = [this, &entrada](uint64_t recibidos, int64_t total) {
      OnProgresoFase(entrada, recibidos, total);
      // Always true: progress only reports.
      return true;
    };
  std::string error;
  if (!FDescargador || !FDescargador->Bajar(DireccionFase(carpeta), parcial, opciones, &error)) {
    unlink(parcial.c_str());
    return resultado(TResultadoFase::DescargaFallida, error);
  }

  // Unpacked into a temporary folder beside the stage, and loaded there.
  if (!rutas.CrearCarpeta("Mapas\\" + nombreNuevo)) {
    limpiar();
    return resultado(TResultadoFase::NoInstalada, "cannot create a temporary folder");
  }
  const std::string temporal = rutas.Resolver("Mapas\\" + nombreNuevo);
  if (!ExtraerZip(parcial, temporal, carpeta, LimitesZip, &error)) {
    limpiar();
    return resultado(TResultadoFase::ArchivoRechazado, error);
  }
  // The archive must hold a folder named exactly after the stage.
  const std::string nueva = TRutas::ResolverEn(temporal, carpeta);
  if (!EsCarpeta(nueva)) {
    limpiar();
    return resultado(TResultadoFase::ArchivoRechazado, "the archive holds no stage of that name");
  }
  int16_t estado = 12;
  {
    // The stage is loaded off-screen as a test. The block ends before the move, so the map, engine
    // and surface are gone by then.
    TDXDraw superficie(TModoSuperficie::Nula);
    TSpriteEngine motor(superficie);
    TVRXMapa mapa(motor, kTipoJuego, nueva, rutas.Resolver("Enemigos"));
    estado = mapa.Estado;
  }
  // Any status other than 0 rejects the stage, and the installed one stays untouched.
  if (estado != 0) {
    limpiar();
    return resultado(TResultadoFase::NoCarga, "the stage does not load (status " + std::to_string(estado) + ")");
  }

  // The swap: the old folder aside, the new one in, then the old copies go.
  rutas.BorrarArbol("Mapas\\" + nombreViejo, "Mapas");
  const std::string vieja = rutas.Resolver("Mapas\\" + carpeta);  // an installed case variant, if any
  const std::string apartada = mapas + "/" + texto::Cp1252AUtf8(nombreViejo);
  const bool habiaVieja = EsCarpeta(vieja);
  // If the installed stage cannot be moved aside, nothing changes.
  if (habiaVieja && rename(vieja.c_str(), apartada.c_str()) != 0) {
    limpiar();
    return resultado(TResultadoFase::NoInstalada, "cannot move the installed stage aside");
  }
  const std::string destino = mapas + "/" + texto::Cp1252AUtf8(carpeta);
  // An entry still at the destination (for instance, a case variant that was not resolved) makes
  // the move fail, and the old stage is put back.
  if (Existe(destino) || rename(nueva.c_str(), destino.c_str()) != 0) {
    if (habiaVieja) rename(apartada.c_str(), vieja.c_str());
    limpiar();
    return resultado(TResultadoFase::NoInstalada, "cannot move the new stage in");
  }
  // An installed archive of the same stage would now be hidden by the
  // folder; it goes too.
  for (const std::string& f : rutas.ListarFicheros("Mapas", "*.zip"))
    if (texto::IgualesSinCaso(f, carpeta + ".zip")) rutas.BorrarFichero("Mapas\\" + f);
  // The old copy goes only after the new one is in. limpiar then removes the archive and the
  // temporary folder.
  rutas.BorrarArbol("Mapas\\" + nombreViejo, "Mapas");
  limpiar();
  return resultado(TResultadoFase::Instalada, "");
}
