// The sound manager: named sound effects and one music track at a time over the
// mixer, with fades and the deferred hand-over from one track to the next.
// Names are compared without regard to case (stored upper-cased).
//
// A change of music is written as PedirMusica(new ...) then DetenerMusica(ms):
// the old track fades out and, on the first Actualizar after it stopped, the
// requested one starts with its fade-in.
//
// Two kinds of switch: the player's choice (MusicaElegida / SonidosElegidos,
// what the settings file keeps) and the switches in effect now (MusicaOn /
// SonidosOn). A missing audio device, a music file that does not decode, or
// hiding the game turn the switches in effect off, never the player's choice.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TAleatorio;
class IMezclador;
struct TTrozoMezcla;
struct TPistaMezcla;

class TVRXSonido {
public:
  // Opens the audio device (22050 Hz, 16-bit, stereo, 2048-sample buffers,
  // 16 channels) when music or effects are on. Without a device the game runs
  // silent and nothing is reported. `mezclador` replaces the SDL mixer (tests).
  TVRXSonido(bool efectosOn, int numSonidos, int numMusicas, bool musicaOn, TAleatorio& aleatorio,
             std::unique_ptr<IMezclador> mezclador = nullptr);
  ~TVRXSonido();
  TVRXSonido(const TVRXSonido&) = delete;
  TVRXSonido& operator=(const TVRXSonido&) = delete;

  bool Abierto() const { return FAbierto; }

  // Switches in effect. Fijar* changes only these (hiding and showing the
  // game); neither can switch on what a missing device or a failed music
  // track has switched off. The device is only opened by the constructor.
  bool MusicaOn() const { return FMusicaOn; }
  bool SonidosOn() const { return FSonidosOn; }
  void FijarMusicaOn(bool v);
  void FijarSonidosOn(bool v);
  // The player's choice: sets it and, when the device is open and music has
  // not failed for this run, the switch in effect too.
  bool MusicaElegida() const { return FMusicaElegida; }
  bool SonidosElegidos() const { return FSonidosElegidos; }
  void ElegirMusica(bool v);
  void ElegirSonidos(bool v);

  int VolumenMusicaPorcentaje() const { return FVolumenMusica; }
  int VolumenSonidosPorcentaje() const { return FVolumenSonidos; }
  void FijarVolumenMusica(int porcentaje);   // clamped 0..100; applies to the music now
  void FijarVolumenSonidos(int porcentaje);  // clamped 0..100; applies to sounds loaded later

  // Every tick, first.
  void Actualizar();

  // Effects. Paths are file-system paths. Playing and stopping need the
  // device open and effects on; loading needs only the device (without it a
  // load does nothing and reports success).
  // The list: one section per sound (Fichero relative to the list's folder,
  // Volumen 100, Canal -1). False when the list cannot be read.
  bool CargarListaSonidos(const std::string& ruta);
  // `canal` is clamped to -1..15 (-1: first free channel); the chunk volume is
  // fixed here from `volumen` % and the effects volume. False when the file
  // does not load (the name stays registered, silent) or the slots are full.
  bool CargarSonido(const std::string& nombre, const std::string& ruta, int canal, int volumen);
  bool ExisteSonido(const std::string& nombre) const;  // the name is registered
  // Plays 1 + repeticiones times; the channel used, or -1.
  int ReproducirSonido(const std::string& nombre, int repeticiones = 0);
  void PararSonido(const std::string& nombre);  // its channel; channel -1 stops them all
  void PararCanal(int canal);                   // -1: every channel
  // Sets the sound's volume to `volumen` % of the effects volume (negative only
  // asks); returns the mixer volume (0..128) it had, -1 for a sound not loaded.
  int VolumenSonido(const std::string& nombre, int volumen);
  void DescargarSonido(const std::string& nombre);  // the name stays registered
  void DescargarSonidos();                          // frees all and forgets the names

  // Music. `vueltas`: times the track plays (0 once, -1 endless).
  bool CargarListaMusicas(const std::string& ruta);  // one section per track, Fichero
  // A track that does not decode turns music off for the rest of the run
  // (stopping what plays) and gives false.
  bool CargarMusica(const std::string& nombre, const std::string& ruta);
  bool ExisteMusica(const std::string& nombre) const;  // the name is registered
  void ReproducirMusica(const std::string& nombre, int vueltas, int fundidoMs);  // at once
  void PedirMusica(const std::string& nombre, int vueltas, int fundidoMs);  // once no music plays
  void DetenerMusica(int ms);  // fade out over ms; ms <= 0 stops at once
  // Sets the music to `volumen` % of the music volume (negative only asks);
  // returns the mixer volume (0..128) it had, -1 without a device. The
  // percentage stays for the tracks that follow.
  int VolumenMusica(int volumen);
  void PausarMusica();
  void ReanudarMusica();
  void DescargarMusica(const std::string& nombre);  // the name stays registered
  void DescargarMusicas();                          // frees all and forgets the names

  const std::string& MusicaActual() const { return FMusicaActual; }
  const std::string& MusicaAnterior() const { return FMusicaAnterior; }
  const std::string& MusicaPedida() const { return FMusicaPedida; }

  // Registered names (upper case), for the pack check.
  const std::vector<std::string>& NombresSonidos() const { return FNombresSonidos; }
  const std::vector<std::string>& NombresMusicas() const { return FNombresMusicas; }

private:
  bool EfectosActivos() const { return FAbierto && FSonidosOn; }
  bool MusicaActiva() const { return FAbierto && FMusicaOn; }
  int SlotSonido(const std::string& nombreMayusculas) const;
  int SlotMusica(const std::string& nombreMayusculas) const;
  void LiberarMusicaDeSlot(int slot);

  std::unique_ptr<IMezclador> FMezclador;
  TAleatorio& FAleatorio;
  bool FAbierto = false;
  bool FMusicaOn = false;
  bool FSonidosOn = false;
  bool FMusicaElegida = true;
  bool FSonidosElegidos = true;
  bool FMusicaFallida = false;   // a track did not decode: no music for this run
  int FVolumenMusica = 100;
  int FVolumenSonidos = 25;
  int FVolumenPista = 100;       // last percentage given to VolumenMusica
  int FNumSonidos = 200;
  int FNumMusicas = 100;
  std::vector<std::string> FNombresSonidos;
  std::vector<std::string> FNombresMusicas;
  std::vector<TTrozoMezcla*> FTrozos;   // mixer chunks by slot
  std::vector<int> FCanales;            // channel by slot
  std::vector<TPistaMezcla*> FMusicas;  // mixer tracks by slot
  std::string FMusicaActual;
  std::string FMusicaAnterior;
  std::string FMusicaPedida;
  int FVueltasPedidas = 0;
  int FFundidoPedido = 0;
};

// A sound that happens at a place on the road: played only when its depth is
// less than 17000 depth units from the camera. Returns the channel, or -1.
int SonidoEnPosicion(TVRXSonido* sonido, const std::string& nombre, int vueltas, double profundidad,
                     double profundidadCamara);
