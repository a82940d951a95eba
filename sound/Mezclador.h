// The mixer under the sound manager: one device, numbered effect channels and
// one music stream. TMezcladorSDL is the real one (SDL2_mixer); tests hand the
// sound manager a fake.
//
// Paths are file-system paths (UTF-8). Volumes are on the mixer's scale 0..128.
#pragma once

#include <string>

// Loaded data, opaque to the caller; only the mixer that made one may use it.
struct TTrozoMezcla;  // a sound effect
struct TPistaMezcla;  // a music track

class IMezclador {
public:
  virtual ~IMezclador() = default;

  // Opens the audio device: 22050 Hz, signed 16-bit little-endian samples,
  // stereo, 2048-sample buffers. False when it cannot be opened; nothing is
  // left open then.
  virtual bool Abrir() = 0;
  virtual void Cerrar() = 0;
  // Number of effect channels (0..n-1); returns the number now allocated.
  virtual int ReservarCanales(int n) = 0;

  // Null when the file is missing or does not decode.
  virtual TTrozoMezcla* CargarTrozo(const std::string& ruta) = 0;
  // Stops the channels playing it, then frees it.
  virtual void LiberarTrozo(TTrozoMezcla* trozo) = 0;
  // Sets the volume (above 128 counts as 128; negative only asks) and returns
  // the volume it had.
  virtual int VolumenTrozo(TTrozoMezcla* trozo, int volumen) = 0;
  // Plays the effect 1 + repeticiones times (-1: until stopped) on `canal`,
  // replacing what plays there, or on the first free channel when `canal` is
  // -1; `msMaximo` -1 means no time limit. The channel used, or -1.
  virtual int ReproducirCanal(int canal, TTrozoMezcla* trozo, int repeticiones, int msMaximo) = 0;
  virtual void DetenerCanal(int canal) = 0;  // -1: every channel
  virtual bool CanalSonando(int canal) = 0;  // -1: any channel

  virtual TPistaMezcla* CargarPista(const std::string& ruta) = 0;
  // Frees a track; if it is the one playing it is stopped first.
  virtual void LiberarPista(TPistaMezcla* pista) = 0;
  // Starts a track, replacing the music playing. `vueltas` is the number of
  // times it plays (0 plays once, -1 endless); fundidoMs > 0 fades it in.
  // The SDL mixer waits for a fade-out in progress to end before starting:
  // stop the music first to start at once.
  virtual bool ReproducirPista(TPistaMezcla* pista, int vueltas, int fundidoMs) = 0;
  // Fades the music out over `ms` and then stops it; ms <= 0 stops it now.
  virtual void FundirSalidaPista(int ms) = 0;
  virtual void DetenerPista() = 0;
  // As VolumenTrozo, for the music stream.
  virtual int VolumenPista(int volumen) = 0;
  virtual void PausarPista() = 0;
  virtual void ReanudarPista() = 0;
  // True while a track plays; a paused track counts as playing.
  virtual bool PistaSonando() = 0;
};

// SDL2_mixer. Starts SDL's audio subsystem on Abrir and quits it when
// destroyed.
class TMezcladorSDL final : public IMezclador {
public:
  TMezcladorSDL() = default;
  ~TMezcladorSDL() override;
  TMezcladorSDL(const TMezcladorSDL&) = delete;
  TMezcladorSDL& operator=(const TMezcladorSDL&) = delete;

  bool Abrir() override;
  void Cerrar() override;
  int ReservarCanales(int n) override;
  TTrozoMezcla* CargarTrozo(const std::string& ruta) override;
  void LiberarTrozo(TTrozoMezcla* trozo) override;
  int VolumenTrozo(TTrozoMezcla* trozo, int volumen) override;
  int ReproducirCanal(int canal, TTrozoMezcla* trozo, int repeticiones, int msMaximo) override;
  void DetenerCanal(int canal) override;
  bool CanalSonando(int canal) override;
  TPistaMezcla* CargarPista(const std::string& ruta) override;
  void LiberarPista(TPistaMezcla* pista) override;
  bool ReproducirPista(TPistaMezcla* pista, int vueltas, int fundidoMs) override;
  void FundirSalidaPista(int ms) override;
  void DetenerPista() override;
  int VolumenPista(int volumen) override;
  void PausarPista() override;
  void ReanudarPista() override;
  bool PistaSonando() override;

private:
  bool FSubsistema = false;  // SDL audio subsystem started by us
  bool FDecodificadores = false;  // Mix_Init called
  bool FAbierto = false;
};
