/*
 * Keeps registries of effect and music names, each upper-cased and mapped to a slot in parallel
 * vectors of mixer handles, with a channel stored per effect slot. Loading reaches the mixer only
 * while the device is open, and playing also needs the switch in effect on. Music has one current
 * track: ReproducirMusica starts one at once, while PedirMusica stores a request that Actualizar
 * starts on the first tick the mixer reports no music. Percent volumes are scaled onto the mixer's
 * range by EscalaMezclador.
 */
#include "sound/VRXSonido.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "platform/Conversion.h"
#include "platform/Ini.h"
#include "platform/Reloj.h"
#include "platform/Rutas.h"
#include "platform/Texto.h"
#include "sound/Mezclador.h"

namespace {

constexpr int kCanales = 16;

// Percentages to the mixer's 0..128 scale: 100 % of 100 % gives 127.
int EscalaMezclador(int porcentaje, int general) {
  // Negative products end at 0, and percentages above 100 can pass 128 (200 % of 100 % gives 254),
  // which the mixer caps. Example: 50 % of 25 % is 15.875 before Redondear.
  return std::max(0, Redondear(porcentaje * 1.27 * general / 100));
}

// Exact, case-sensitive linear search, so callers pass names already upper-cased.
int Buscar(const std::vector<std::string>& nombres, const std::string& nombre) {
  const auto i = std::find(nombres.begin(), nombres.end(), nombre);
  return i == nombres.end() ? -1 : static_cast<int>(i - nombres.begin());
}

// Folder of a file-system path ("" for a bare file name).
std::string CarpetaDe(const std::string& ruta) {
  // "sonidos/lista.ini" gives "sonidos", "/lista.ini" gives "/", and "lista.ini" gives "".
  const size_t p = ruta.rfind('/');
  if (p == std::string::npos) return "";
  return p == 0 ? "/" : ruta.substr(0, p);
}

bool ListaLegible(const std::string& ruta) { return rutas::EsFichero(ruta) && access(ruta.c_str(), R_OK) == 0; }

}  // namespace

TVRXSonido::TVRXSonido(bool efectosOn, int numSonidos, int numMusicas, bool musicaOn, TAleatorio& aleatorio,
                       std::unique_ptr<IMezclador> mezclador)
    : FMezclador(std::move(mezclador)),
      FAleatorio(aleatorio),
      FMusicaElegida(musicaOn),
      FSonidosElegidos(efectosOn),
      FNumSonidos(std::max(0, numSonidos)),
      FNumMusicas(std::max(0, numMusicas)) {
  FTrozos.assign(FNumSonidos, nullptr);
  FCanales.reserve(FNumSonidos);
  // Each effect slot starts with a channel from FAleatorio, taking FNumSonidos draws here;
  // CargarSonido overwrites a slot's channel when it registers the name.
  for (int i = 0; i < FNumSonidos; ++i) FCanales.push_back(FAleatorio.Random(kCanales));
  FMusicas.assign(FNumMusicas, nullptr);
  if (!FMezclador) FMezclador = std::make_unique<TMezcladorSDL>();

  // Nothing else opens the device, so with both switches off FAbierto stays false for the object's
  // whole life.
  if (musicaOn || efectosOn) {
    if (FMezclador->Abrir()) {
      FAbierto = true;
      FMezclador->ReservarCanales(kCanales);
      FMezclador->VolumenPista(EscalaMezclador(FVolumenPista, FVolumenMusica));
    }
  }
  // A failed Abrir leaves both switches in effect off, while the player's choices keep the values
  // passed in.
  FMusicaOn = musicaOn && FAbierto;
  FSonidosOn = efectosOn && FAbierto;
}

TVRXSonido::~TVRXSonido() {
  if (!FAbierto) return;
  FAbierto = false;
  // Channels and music are stopped before their chunks and tracks are freed, and the device is
  // closed last.
  FMezclador->DetenerCanal(-1);
  for (TTrozoMezcla*& t : FTrozos) {
    if (t) FMezclador->LiberarTrozo(t);
    t = nullptr;
  }
  FMezclador->DetenerPista();
  for (TPistaMezcla*& p : FMusicas) {
    if (p) FMezclador->LiberarPista(p);
    p = nullptr;
  }
  FMezclador->Cerrar();
}

// ---------------------------------------------------------------------------
// Switches and volumes

void TVRXSonido::FijarMusicaOn(bool v) { FMusicaOn = v && FAbierto && !FMusicaFallida; }

void TVRXSonido::FijarSonidosOn(bool v) { FSonidosOn = v && FAbierto; }

void TVRXSonido::ElegirMusica(bool v) {
  FMusicaElegida = v;
  FijarMusicaOn(v);
}

void TVRXSonido::ElegirSonidos(bool v) {
  FSonidosElegidos = v;
  FijarSonidosOn(v);
}

// The last VolumenMusica percentage is reapplied against the new music volume at once.
void TVRXSonido::FijarVolumenMusica(int porcentaje) {
  FVolumenMusica = Limitar(porcentaje, 0, 100);
  if (FAbierto) FMezclador->VolumenPista(EscalaMezclador(FVolumenPista, FVolumenMusica));
}

// Only later CargarSonido calls use it; chunks already loaded keep the volume they were given
// then.
void TVRXSonido::FijarVolumenSonidos(int porcentaje) { FVolumenSonidos = Limitar(porcentaje, 0, 100); }

// ---------------------------------------------------------------------------
// Every tick: notice the end of the music and start the requested track.

void TVRXSonido::Actualizar() {
  // A paused track counts as playing, so the hand-over waits through a pause. Without a device
  // every tick falls through, clearing the current name and consuming any request, which
  // ReproducirMusica then drops.
  if (FAbierto && FMezclador->PistaSonando()) return;
  // Example: after PedirMusica("Tienda0") and DetenerMusica(500), "MAPA" fades; on the first tick
  // after it stops, MusicaAnterior becomes "MAPA", MusicaActual empties, and "TIENDA0" starts.
  if (!FMusicaActual.empty()) FMusicaAnterior = FMusicaActual;
  FMusicaActual.clear();
  if (!FMusicaPedida.empty()) {
    const std::string nombre = std::move(FMusicaPedida);
    // A moved-from string has no guaranteed value, so this clear is what empties the request.
    FMusicaPedida.clear();
    ReproducirMusica(nombre, FVueltasPedidas, FFundidoPedido);
  }
}

// ---------------------------------------------------------------------------
// Effects

int TVRXSonido::SlotSonido(const std::string& nombreMayusculas) const {
  return Buscar(FNombresSonidos, nombreMayusculas);
}

// Each section name is the sound's name. Sections without Fichero or whose file is absent are
// skipped, and CargarSonido failures are ignored, so false means only an unreadable list.
bool TVRXSonido::CargarListaSonidos(const std::string& ruta) {
  if (!ListaLegible(ruta)) return false;
  const std::string carpeta = CarpetaDe(ruta);
  TIniFile lista(ruta);
  for (const std::string& seccion : lista.ReadSections()) {
    const std::string fichero = lista.ReadString(seccion, "Fichero", "");
    const int volumen = lista.ReadInteger(seccion, "Volumen", 100);
    const int canal = lista.ReadInteger(seccion, "Canal", -1);
    if (fichero.empty()) continue;
    const std::string camino = TRutas::ResolverEn(carpeta, fichero);
    if (!rutas::EsFichero(camino)) continue;
    CargarSonido(seccion, camino, canal, volumen);
  }
  return true;
}

bool TVRXSonido::CargarSonido(const std::string& nombre, const std::string& ruta, int canal, int volumen) {
  // Without a device nothing is registered and true is returned, so lists read silently when the
  // game runs without sound.
  if (!FAbierto || nombre.empty()) return true;
  const std::string clave = texto::Mayusculas(nombre);
  int slot = SlotSonido(clave);
  // A known name frees its old chunk and reuses its slot; a new name takes the next slot, and once
  // FNumSonidos names exist, new ones are refused.
  if (slot < 0) {
    if (static_cast<int>(FNombresSonidos.size()) >= FNumSonidos) return false;
    FNombresSonidos.push_back(clave);
    slot = static_cast<int>(FNombresSonidos.size()) - 1;
  } else if (FTrozos[slot]) {
    FMezclador->LiberarTrozo(FTrozos[slot]);
    FTrozos[slot] = nullptr;
  }
  // Example: Canal 20 becomes 15 and -5 becomes -1.
  FCanales[slot] = Limitar(canal, -1, kCanales - 1);
  TTrozoMezcla* trozo = FMezclador->CargarTrozo(ruta);
  if (!trozo) return false;
  FTrozos[slot] = trozo;
  // Example: Volumen 100 with the default effects volume of 25 gives 31.75 before rounding.
  FMezclador->VolumenTrozo(trozo, EscalaMezclador(volumen, FVolumenSonidos));
  return true;
}

bool TVRXSonido::ExisteSonido(const std::string& nombre) const { return SlotSonido(texto::Mayusculas(nombre)) >= 0; }

int TVRXSonido::ReproducirSonido(const std::string& nombre, int repeticiones) {
  if (!EfectosActivos()) return -1;
  const int slot = SlotSonido(texto::Mayusculas(nombre));
  if (slot < 0 || !FTrozos[slot]) return -1;
  // A fixed channel cuts what plays on it; a slot channel of -1 lets the mixer choose.
  return FMezclador->ReproducirCanal(FCanales[slot], FTrozos[slot], repeticiones, -1);
}

void TVRXSonido::PararSonido(const std::string& nombre) {
  if (!EfectosActivos()) return;
  const int slot = SlotSonido(texto::Mayusculas(nombre));
  // Stops the slot's channel even when its chunk is unloaded or another sound plays there.
  if (slot >= 0) FMezclador->DetenerCanal(FCanales[slot]);
}

void TVRXSonido::PararCanal(int canal) {
  if (EfectosActivos()) FMezclador->DetenerCanal(canal);
}

int TVRXSonido::VolumenSonido(const std::string& nombre, int volumen) {
  if (!FAbierto) return -1;
  const int slot = SlotSonido(texto::Mayusculas(nombre));
  if (slot < 0 || !FTrozos[slot]) return -1;
  // A negative volume goes over as -1 so the mixer only reports; otherwise it is scaled as at load
  // time.
  return FMezclador->VolumenTrozo(FTrozos[slot], volumen < 0 ? -1 : EscalaMezclador(volumen, FVolumenSonidos));
}

void TVRXSonido::DescargarSonido(const std::string& nombre) {
  if (!FAbierto) return;
  const int slot = SlotSonido(texto::Mayusculas(nombre));
  if (slot < 0 || !FTrozos[slot]) return;
  FMezclador->LiberarTrozo(FTrozos[slot]);
  FTrozos[slot] = nullptr;
}

void TVRXSonido::DescargarSonidos() {
  if (FAbierto) {
    FMezclador->DetenerCanal(-1);
    for (TTrozoMezcla*& t : FTrozos) {
      if (t) FMezclador->LiberarTrozo(t);
      t = nullptr;
    }
  }
  // Names are forgotten even without a device, so new names fill slots from 0 again.
  FNombresSonidos.clear();
}

// ---------------------------------------------------------------------------
// Music

int TVRXSonido::SlotMusica(const std::string& nombreMayusculas) const {
  return Buscar(FNombresMusicas, nombreMayusculas);
}

// Freeing the track that plays, or fades out, would make the SDL mixer wait
// for the fade: stop it first.
void TVRXSonido::LiberarMusicaDeSlot(int slot) {
  if (!FMusicas[slot]) return;
  // Only the current track is stopped first; other slots are freed directly.
  if (FNombresMusicas[slot] == FMusicaActual) FMezclador->DetenerPista();
  FMezclador->LiberarPista(FMusicas[slot]);
  FMusicas[slot] = nullptr;
}

bool TVRXSonido::CargarListaMusicas(const std::string& ruta) {
  if (!ListaLegible(ruta)) return false;
  const std::string carpeta = CarpetaDe(ruta);
  TIniFile lista(ruta);
  for (const std::string& seccion : lista.ReadSections()) {
    const std::string fichero = lista.ReadString(seccion, "Fichero", "");
    if (fichero.empty()) continue;
    const std::string camino = TRutas::ResolverEn(carpeta, fichero);
    if (!rutas::EsFichero(camino)) continue;
    CargarMusica(seccion, camino);
  }
  return true;
}

bool TVRXSonido::CargarMusica(const std::string& nombre, const std::string& ruta) {
  if (!FAbierto || nombre.empty()) return true;
  const std::string clave = texto::Mayusculas(nombre);
  int slot = SlotMusica(clave);
  // Same slot rule as effects: a known name frees its old track and reuses the slot, and a new one
  // needs a slot below FNumMusicas.
  if (slot < 0) {
    if (static_cast<int>(FNombresMusicas.size()) >= FNumMusicas) return false;
    FNombresMusicas.push_back(clave);
    slot = static_cast<int>(FNombresMusicas.size()) - 1;
  } else {
    LiberarMusicaDeSlot(slot);
  }
  FMusicas[slot] = FMezclador->CargarPista(ruta);
  if (FMusicas[slot]) return true;
  // One track that does not decode ends all music for this run; what still
  // plays is stopped, since with music off nothing could stop it later.
  FMusicaFallida = true;
  // FMusicaFallida is never reset and FijarMusicaOn checks it, so music stays off even if later
  // loads succeed.
  FMusicaOn = false;
  FMezclador->DetenerPista();
  return false;
}

bool TVRXSonido::ExisteMusica(const std::string& nombre) const { return SlotMusica(texto::Mayusculas(nombre)) >= 0; }

void TVRXSonido::ReproducirMusica(const std::string& nombre, int vueltas, int fundidoMs) {
  if (!MusicaActiva()) return;
  const std::string clave = texto::Mayusculas(nombre);
  const int slot = SlotMusica(clave);
  // An unknown or unloaded name returns here without touching MusicaActual or what plays.
  if (slot < 0 || !FMusicas[slot]) return;
  // After Actualizar has emptied MusicaActual, this keeps MusicaAnterior at the track that
  // finished.
  if (!FMusicaActual.empty()) FMusicaAnterior = FMusicaActual;
  FMusicaActual = clave;
  // The SDL mixer would wait here for a fade-out to finish; starting at once
  // cuts it instead.
  if (FMezclador->PistaSonando()) FMezclador->DetenerPista();
  FMezclador->ReproducirPista(FMusicas[slot], vueltas, fundidoMs);
}

void TVRXSonido::PedirMusica(const std::string& nombre, int vueltas, int fundidoMs) {
  // Checked only when Actualizar starts it; a second request before then replaces the first.
  FMusicaPedida = texto::Mayusculas(nombre);
  FVueltasPedidas = vueltas;
  FFundidoPedido = fundidoMs;
}

void TVRXSonido::DetenerMusica(int ms) {
  if (!MusicaActiva()) return;
  // MusicaActual is not cleared here; Actualizar clears it once the mixer reports the track
  // stopped.
  if (ms > 0)
    FMezclador->FundirSalidaPista(ms);
  else
    FMezclador->DetenerPista();
}

int TVRXSonido::VolumenMusica(int volumen) {
  if (!FAbierto) return -1;
  // Asking leaves FVolumenPista unchanged. Example: 50 % with a music volume of 80 gives 50.8
  // before rounding.
  if (volumen < 0) return FMezclador->VolumenPista(-1);
  FVolumenPista = volumen;
  return FMezclador->VolumenPista(EscalaMezclador(FVolumenPista, FVolumenMusica));
}

void TVRXSonido::PausarMusica() {
  if (MusicaActiva()) FMezclador->PausarPista();
}

void TVRXSonido::ReanudarMusica() {
  if (MusicaActiva()) FMezclador->ReanudarPista();
}

void TVRXSonido::DescargarMusica(const std::string& nombre) {
  if (!FAbierto) return;
  const int slot = SlotMusica(texto::Mayusculas(nombre));
  if (slot >= 0) LiberarMusicaDeSlot(slot);
}

void TVRXSonido::DescargarMusicas() {
  if (FAbierto) {
    // MusicaActual keeps its name until the next Actualizar sees no music and moves it to
    // MusicaAnterior.
    FMezclador->DetenerPista();
    for (TPistaMezcla*& p : FMusicas) {
      if (p) FMezclador->LiberarPista(p);
      p = nullptr;
    }
  }
  FNombresMusicas.clear();
}

int SonidoEnPosicion(TVRXSonido* sonido, const std::string& nombre, int vueltas, double profundidad,
                     double profundidadCamara) {
  // The negated comparison also rejects NaN depths. Example: depth 20000 with the camera at 5000
  // is 15000 away and plays; at 22000 it is 17000 away and does not.
  if (!sonido || !(std::fabs(profundidad - profundidadCamara) < 17000)) return -1;
  return sonido->ReproducirSonido(nombre, vueltas);
}
