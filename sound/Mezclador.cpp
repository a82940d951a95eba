/*
 * Wraps SDL2_mixer behind IMezclador: the opaque chunk and track handles are the mixer's own
 * Mix_Chunk and Mix_Music pointers, cast one way when handed out and back when used. Abrir starts
 * the SDL audio subsystem and the decoders once and then opens the device. Cerrar closes only the
 * device, and the destructor undoes the rest in reverse order. The other methods are thin calls
 * that answer null handles with -1 or false.
 */
#include "sound/Mezclador.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace {

// The cast does no check, so a handle is valid here only if it came from CargarTrozo or
// CargarPista of this mixer.
Mix_Chunk* Trozo(TTrozoMezcla* t) { return reinterpret_cast<Mix_Chunk*>(t); }
Mix_Music* Pista(TPistaMezcla* p) { return reinterpret_cast<Mix_Music*>(p); }

}  // namespace

TMezcladorSDL::~TMezcladorSDL() {
  Cerrar();
  // The flags record what Abrir started, so the destructor quits only that.
  if (FDecodificadores) Mix_Quit();
  if (FSubsistema) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool TMezcladorSDL::Abrir() {
  if (FAbierto) return true;
  // The subsystem and decoders stay started after a failed device open, so a later Abrir retries
  // just Mix_OpenAudio.
  if (!FSubsistema) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    FSubsistema = true;
  }
  if (!FDecodificadores) {
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MID);  // formats it cannot load simply fail later
    FDecodificadores = true;
  }
  if (Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 2048) != 0) {
    Mix_CloseAudio();
    return false;
  }
  FAbierto = true;
  return true;
}

void TMezcladorSDL::Cerrar() {
  if (!FAbierto) return;
  FAbierto = false;
  Mix_CloseAudio();
}

int TMezcladorSDL::ReservarCanales(int n) { return Mix_AllocateChannels(n); }

TTrozoMezcla* TMezcladorSDL::CargarTrozo(const std::string& ruta) {
  SDL_RWops* flujo = SDL_RWFromFile(ruta.c_str(), "rb");
  if (!flujo) return nullptr;
  return reinterpret_cast<TTrozoMezcla*>(Mix_LoadWAV_RW(flujo, 1));  // the mixer frees the stream
}

void TMezcladorSDL::LiberarTrozo(TTrozoMezcla* trozo) {
  if (trozo) Mix_FreeChunk(Trozo(trozo));
}

int TMezcladorSDL::VolumenTrozo(TTrozoMezcla* trozo, int volumen) {
  // A null chunk gives -1, as a failed play does, without reaching the mixer.
  return trozo ? Mix_VolumeChunk(Trozo(trozo), volumen) : -1;
}

int TMezcladorSDL::ReproducirCanal(int canal, TTrozoMezcla* trozo, int repeticiones, int msMaximo) {
  if (!trozo) return -1;
  return Mix_PlayChannelTimed(canal, Trozo(trozo), repeticiones, msMaximo);
}

void TMezcladorSDL::DetenerCanal(int canal) { Mix_HaltChannel(canal); }

bool TMezcladorSDL::CanalSonando(int canal) { return Mix_Playing(canal) != 0; }

TPistaMezcla* TMezcladorSDL::CargarPista(const std::string& ruta) {
  return reinterpret_cast<TPistaMezcla*>(Mix_LoadMUS(ruta.c_str()));
}

void TMezcladorSDL::LiberarPista(TPistaMezcla* pista) {
  if (pista) Mix_FreeMusic(Pista(pista));
}

bool TMezcladorSDL::ReproducirPista(TPistaMezcla* pista, int vueltas, int fundidoMs) {
  if (!pista) return false;
  // Both calls return 0 on success; a positive fundidoMs chooses the fade-in call.
  if (fundidoMs > 0) return Mix_FadeInMusic(Pista(pista), vueltas, fundidoMs) == 0;
  return Mix_PlayMusic(Pista(pista), vueltas) == 0;
}

void TMezcladorSDL::FundirSalidaPista(int ms) {
  if (ms > 0)
    Mix_FadeOutMusic(ms);
  else
    Mix_HaltMusic();
}

void TMezcladorSDL::DetenerPista() { Mix_HaltMusic(); }

int TMezcladorSDL::VolumenPista(int volumen) { return Mix_VolumeMusic(volumen); }

void TMezcladorSDL::PausarPista() { Mix_PauseMusic(); }

void TMezcladorSDL::ReanudarPista() { Mix_ResumeMusic(); }

bool TMezcladorSDL::PistaSonando() { return Mix_PlayingMusic() != 0; }
