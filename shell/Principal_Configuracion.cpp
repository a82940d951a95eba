// The settings file "Frelkin Zorurazer Online.ini": reading it into the
// running settings, writing them back, and setting up the display from them.
#include <algorithm>

#include "engine/VRXObjetos.h"
#include "platform/Alfabetos.h"
#include "platform/Conversion.h"
#include "platform/Dialogo.h"
#include "platform/Texto.h"
#include "shell/Principal.h"
#include "sound/VRXSonido.h"

namespace {

// The game's web server: a lobby on this machine (./run-lobby), so a game and
// a lobby work together with no set-up. A player's own settings name another
// one (an https address on the Internet) in [Conexiones] URL.
constexpr const char* kURLWebDefecto = "http://127.0.0.1:8080/";

// The hot-key actions, in the order the file keeps them.
constexpr std::pair<const char*, int TF_Principal::TAcciones::*> kAccionesEnFichero[] = {
    {"Pause", &TF_Principal::TAcciones::Pause},
    {"Ayuda", &TF_Principal::TAcciones::Ayuda},
    {"VChat", &TF_Principal::TAcciones::VChat},
    {"Chat", &TF_Principal::TAcciones::Chat},
    {"VerFrames", &TF_Principal::TAcciones::VerFrames},
    {"Captura", &TF_Principal::TAcciones::Captura},
    {"JugadorSiguiente", &TF_Principal::TAcciones::JugadorSiguiente},
    {"JugadorAnterior", &TF_Principal::TAcciones::JugadorAnterior},
    {"Salir", &TF_Principal::TAcciones::Salir},
};

// This returns true only if video is already initialised and the desktop mode of display 0 is at
// least 720x480, the size the wide mode opens. It returns false if the mode cannot be read.
bool PantallaPermitePanoramico() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  SDL_DisplayMode modo;
  if (SDL_GetDesktopDisplayMode(0, &modo) != 0) return false;
  return modo.w >= 720 && modo.h >= 480;
}

}  // namespace

bool TF_Principal::CargarConfiguracion() {
  if (!Configuracion) return false;
  TIniFile& c = *Configuracion;

  // An environment override takes the place of the screen check. This is computed first because
  // Panoramico below depends on it.
  ModoPanoramicoDisponible = Entorno.PanoramicoDisponible.value_or(PantallaPermitePanoramico());

  MostrarOSD = c.ReadBool("Pantalla", "VerFrames", false);
  Transparencias = c.ReadBool("Pantalla", "Transparencias", true);
  VTransparentes = c.ReadBool("Pantalla", "VTransparentes", true);
  // A stored 5 becomes 1 and a stored -2 becomes 0.
  CanalAlpha = std::clamp(c.ReadInteger("Pantalla", "CanalAlpha", 1), 0, 1);
  // Wide mode needs both the stored switch and the available mode. A stored true on a screen too
  // small for it still gives false.
  Panoramico = c.ReadBool("Pantalla", "Panoramico", ModoPanoramicoDisponible) && ModoPanoramicoDisponible;

  // Without a sound manager, these volume keys are not read at all. Volumes are clamped to 0..100,
  // so a stored 150 becomes 100.
  if (Sonido) {
    Sonido->ElegirMusica(c.ReadBool("Volumen", "MusicaOn", true));
    Sonido->ElegirSonidos(c.ReadBool("Volumen", "SonidosOn", true));
    Sonido->FijarVolumenSonidos(std::clamp(c.ReadInteger("Volumen", "Sonido", 90), 0, 100));
    Sonido->FijarVolumenMusica(std::clamp(c.ReadInteger("Volumen", "Musica", 70), 0, 100));
  }

  // Each action reads its key from [Teclas] and its button from [Joystick], with the default taken
  // from the same member of kTeclasDefecto or kBotonesDefecto. GuardarConfiguracion walks the same
  // table, so the keys written match the keys read.
  for (const auto& [clave, campo] : kAccionesEnFichero) {
    Teclas.*campo = c.ReadInteger("Teclas", clave, kTeclasDefecto.*campo);
    Botones.*campo = c.ReadInteger("Joystick", clave, kBotonesDefecto.*campo);
  }

  URLWeb = c.ReadString("Conexiones", "URL", kURLWebDefecto);
  Puerto = c.ReadInteger("Conexiones", "Puerto", 6500);
  Comentario = c.ReadString("Conexiones", "Comentario", kTituloJuego);
  MensajeServidor = c.ReadString("Conexiones", "MensajeServidor", "welcome to my server");
  // The team name defaults to the current profile. The index is clamped, so PerfilActual 7 with 3
  // profiles uses profile 2, and -1 uses profile 0. With no profiles, NombreEquipo keeps its
  // value.
  if (!Perfiles.empty()) {
    const std::string& actual = Perfiles[static_cast<size_t>(std::clamp(PerfilActual, 0, static_cast<int>(Perfiles.size()) - 1))];
    NombreEquipo = c.ReadString("Conexiones", "Nombre", actual);
  }
  Master = c.ReadBool("Conexiones", "Master", false);
  ASincrono = c.ReadBool("Conexiones", "ASincrono", true);
  ThreadUnico = c.ReadBool("Conexiones", "ThreadUnico", false);
  UsarPrediccion = c.ReadBool("Conexiones", "UsarPrediccion", false);
  DivisorPrediccion = c.ReadFloat("Conexiones", "DivisorPrediccion", 1.0);

  Invulnerable = c.ReadBool("Trucos", "Invulnerable", false);
  NumVidas = c.ReadInteger("Trucos", "NumVidas", 3);

  // Each alphabet string is trimmed, and the alphabets built into the program are the defaults.
  auto leer = [&](const char* clave, std::string_view defecto) {
    return texto::Recortar(c.ReadString("Fonts", clave, std::string(defecto)));
  };
  DXPFonts.Configurar(DXImageList.Find("Fonts"), leer("AlfabetoLetras", alfabetos::Letras),
                      leer("AlfabetoAncho", alfabetos::AnchoLetras));
  DXPFontsG.Configurar(DXImageList.Find("FontsGrandes"), leer("AlfabetoLetrasG", alfabetos::LetrasGrandes),
                       leer("AlfabetoAnchoG", alfabetos::AnchoLetrasGrandes));
  DXPFNumerosGrandes.Configurar(DXImageList.Find("NumerosGrandes"), leer("AlfabetoNumeros", alfabetos::Numeros),
                                leer("AlfabetoAnchoNumeros", alfabetos::AnchoNumeros));

  Intervalo = std::clamp(c.ReadInteger("Configuracion", "Intervalo", 15), 0, 50);
  DXTimer.Interval = Intervalo;
  Prioridad = c.ReadBool("Configuracion", "Prioridad", false);
  Skin = c.ReadString("Configuracion", "Skin", "Default");
  TipoColision = c.ReadInteger("Configuracion", "TipoColision", 3);
  // The collision type is applied at once, not only stored.
  FijarTipoColision(TipoColision);
  AvisosMinimizado = c.ReadBool("Configuracion", "AvisosMinimizado", true);

  if (URLWeb.empty() || URLWeb.back() != '/') URLWeb += '/';
  // (The skin takes the transparency setting here once it exists.)
  return true;
}

// The written file is only as good as UpdateFile's result. This returns false when there is no
// settings file at all.
bool TF_Principal::GuardarConfiguracion() {
  if (!Configuracion) return false;
  TIniFile& c = *Configuracion;
  {
    // The inner block ends the Lote before UpdateFile runs.
    TIniFile::Lote lote(c);
    const TOpcionesSuperficie& o = DXDraw.Opciones;
    // The full-screen state is read from the surface as it is now, not from a stored field.
    c.WriteBool("Pantalla", "PantallaCompleta", DXDraw.PantallaCompleta());
    c.WriteBool("Pantalla", "VerFrames", MostrarOSD);
    c.WriteBool("Pantalla", "Panoramico", Panoramico);
    c.WriteBool("Pantalla", "Transparencias", Transparencias);
    c.WriteBool("Pantalla", "VTransparentes", VTransparentes);
    c.WriteInteger("Pantalla", "CanalAlpha", CanalAlpha);
    c.WriteBool("Pantalla", "AceleracionHardware", o.Hardware);
    c.WriteBool("Pantalla", "do3D", o.Do3D);
    c.WriteBool("Pantalla", "doSelectDriver", o.SelectDriver);
    c.WriteBool("Pantalla", "doAllowReboot", o.AllowReboot);
    c.WriteBool("Pantalla", "doWaitVBlank", o.WaitVBlank);
    c.WriteBool("Pantalla", "doAllowPalette256", o.AllowPalette256);
    c.WriteBool("Pantalla", "doRetainedMode", o.RetainedMode);
    c.WriteBool("Pantalla", "doZBuffer", o.ZBuffer);
    c.WriteBool("Pantalla", "EscaladoSuave", o.EscaladoSuave);

    c.WriteInteger("Conexiones", "Puerto", Puerto);
    c.WriteString("Conexiones", "Comentario", Comentario);
    c.WriteString("Conexiones", "MensajeServidor", MensajeServidor);
    c.WriteString("Conexiones", "Nombre", NombreEquipo);
    c.WriteBool("Conexiones", "Master", Master);
    c.WriteBool("Conexiones", "ASincrono", ASincrono);
    c.WriteBool("Conexiones", "ThreadUnico", ThreadUnico);
    c.WriteBool("Conexiones", "UsarPrediccion", UsarPrediccion);
    c.WriteFloat("Conexiones", "DivisorPrediccion", DivisorPrediccion);

    if (Sonido) {
      // The player's own switches, never the silence of a missing device or
      // of a hidden game.
      c.WriteInteger("Volumen", "Sonido", Sonido->VolumenSonidosPorcentaje());
      c.WriteInteger("Volumen", "Musica", Sonido->VolumenMusicaPorcentaje());
      c.WriteBool("Volumen", "SonidosOn", Sonido->SonidosElegidos());
      c.WriteBool("Volumen", "MusicaOn", Sonido->MusicaElegida());
    }

    // The language is stored in lower-case ASCII.
    c.WriteString("Configuracion", "Idioma", texto::MinusculasAscii(IdiomaSeleccionado()));
    c.WriteString("Configuracion", "Skin", Skin);
    c.WriteBool("Configuracion", "Prioridad", Prioridad);
    c.WriteInteger("Configuracion", "TipoColision", TipoColision);
    c.WriteBool("Configuracion", "AvisosMinimizado", AvisosMinimizado);

    for (const auto& [clave, campo] : kAccionesEnFichero) c.WriteInteger("Teclas", clave, Teclas.*campo);
    for (const auto& [clave, campo] : kAccionesEnFichero) c.WriteInteger("Joystick", clave, Botones.*campo);

    // Each save records the program's version and subversion.
    c.WriteFloat("Version", "Version", kVersion);
    c.WriteString("Version", "SubVersion", kSubVersion);
  }
  return c.UpdateFile();
}

// The timer is stopped, and the surface and the textures of both image lists are freed before the
// surface is opened again. Without a settings file, every option takes its default.
bool TF_Principal::AplicarPantalla(bool pantallaCompleta) {
  DXTimer.SetEnabled(false);
  DXDraw.Finalizar();
  DXImageList.LiberarTexturas();
  DXImageListPreviews.LiberarTexturas();

  TOpcionesSuperficie& o = DXDraw.Opciones;
  TIniFile* c = Configuracion.get();
  auto leer = [&](const char* clave, bool defecto) { return c ? c->ReadBool("Pantalla", clave, defecto) : defecto; };
  o.Hardware = leer("AceleracionHardware", true);
  // Do3D can only be true when hardware acceleration is on.
  o.Do3D = o.Hardware && leer("do3D", true);
  int ancho = 640;
  // Wide mode gives EscalaX 1.125 and MargenX 40, so WorldX is 0. The normal mode gives MargenX 0
  // and WorldX -40.
  if (Panoramico) {
    ancho = 720;
    EscalaX = 720.0 / 640.0;
    MargenX = 720 / 2 - 320;
  } else {
    EscalaX = 1.0;
    MargenX = 0;
  }
  DXSpriteEngine.WorldX = MargenX - 40;
  DXSpriteEngine.WorldY = 0;
  o.SelectDriver = leer("doSelectDriver", true);
  o.AllowReboot = leer("doAllowReboot", true);
  o.WaitVBlank = leer("doWaitVBlank", false);
  o.AllowPalette256 = leer("doAllowPalette256", true);
  o.RetainedMode = leer("doRetainedMode", false);
  o.ZBuffer = leer("doZBuffer", false);
  // Our own key: how the picture is scaled to the screen (smooth or sharp).
  o.EscaladoSuave = leer("EscaladoSuave", true);

  std::string error;
  if (!DXDraw.Inicializar(ancho, 480, pantallaCompleta, &error)) {
    // Not even a window: say why and end through the normal tear-down.
    CajaError("The game window cannot be opened: " + error);
    // This closes with exit code 1. The false return makes the caller stop its tick.
    CerrarSinPreguntar(1);
    return false;
  }
  ClientWidth = DXDraw.Width();
  ClientHeight = DXDraw.Height();
  DXSpriteEngine.Width = DXDraw.Width();
  DXSpriteEngine.Height = DXDraw.Height();
  // The 640-wide chat box is centred; at 720 wide, Left is 40.
  e_chat->Left = (DXDraw.Width() - 640) / 2;
  // A paused game stays paused (its clock is still stopped); the new
  // screen shows its last frame with the caption again.
  if (Pausado) DibujarFotograma(0);
  else DXTimer.SetEnabled(true);
  return true;
}
