// The generated sound pack in the program folder: every sound and music name
// the game plays is in its list with a file that exists, every file decodes
// with the real mixer (a music that does not decode would switch music off for
// the whole run), effects neither clip nor stay silent, lengths fit their use,
// and the game's own sound manager registers every name.
#include "platform/Ini.h"
#include "platform/Reloj.h"
#include "sound/Mezclador.h"
#include "sound/Nombres.h"
#include "sound/VRXSonido.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path Carpeta = CARPETA_JUEGO;
const fs::path ListaSonidos = Carpeta / "Sonidos" / "Sonidos.ini";
const fs::path ListaMusicas = Carpeta / "Musica" / "Musicas.ini";

std::string Mayusculas(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

std::vector<std::string> TodasLasMusicas() {
  std::vector<std::string> r;
  for (std::string_view n : nombres::Musicas) r.emplace_back(n);
  for (std::string_view n : nombres::MusicasDeFase) r.emplace_back(n);
  for (std::string_view n : nombres::MusicasFinales) r.emplace_back(n);
  return r;
}

// Played once rather than looped: the start countdown, game over, the finish
// jingles and the two endings.
bool SeTocaUnaVez(const std::string& n) {
  return n == "INICIO" || n == "GAMEOVER" || n.rfind("META", 0) == 0 || n.rfind("FINAL", 0) == 0;
}

// The file a list names for `nombre`, or empty when the list has no such
// entry or its file is missing.
fs::path FicheroDe(TIniFile& lista, const fs::path& ruta, const std::string& nombre) {
  if (!lista.SectionExists(nombre)) return {};
  const std::string fichero = lista.ReadString(nombre, "Fichero", "");
  if (fichero.empty()) return {};
  const fs::path f = ruta.parent_path() / fichero;
  return fs::is_regular_file(f) ? f : fs::path();
}

std::string Leer(const fs::path& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  std::ostringstream o;
  o << f.rdbuf();
  return o.str();
}

TEST(PaqueteSonido, NombresDelJuego) {
  std::set<std::string> sonidos;
  for (std::string_view n : nombres::Sonidos) {
    EXPECT_TRUE(sonidos.insert(Mayusculas(n)).second) << "sound named twice: " << n;
    EXPECT_NE(Mayusculas(n).rfind("SKIN", 0), 0u) << n;
  }
  EXPECT_EQ(sonidos.size(), 58u);
  std::set<std::string> musicas;
  for (const std::string& n : TodasLasMusicas()) {
    EXPECT_TRUE(musicas.insert(Mayusculas(n)).second) << "music named twice: " << n;
    EXPECT_NE(Mayusculas(n).rfind("SKIN", 0), 0u) << n;
    // Names beginning with META are finish music to the game.
    if (Mayusculas(n).rfind("META", 0) == 0) {
      EXPECT_TRUE(n == "META0" || n == "META1" || n == "META2") << n;
    }
  }
  EXPECT_GE(nombres::MusicasDeFase.size(), 6u);
}

TEST(PaqueteSonido, ListasNombranUnFicheroPorNombre) {
  ASSERT_TRUE(fs::is_regular_file(ListaSonidos));
  ASSERT_TRUE(fs::is_regular_file(ListaMusicas));
  TIniFile sonidos(ListaSonidos.string());
  TIniFile musicas(ListaMusicas.string());
  for (std::string_view n : nombres::Sonidos)
    EXPECT_FALSE(FicheroDe(sonidos, ListaSonidos, std::string(n)).empty()) << "no sound file for " << n;
  for (const std::string& n : TodasLasMusicas())
    EXPECT_FALSE(FicheroDe(musicas, ListaMusicas, n).empty()) << "no music file for " << n;

  // Nothing else is listed.
  std::set<std::string> conocidos;
  for (std::string_view n : nombres::Sonidos) conocidos.insert(Mayusculas(n));
  for (const std::string& s : sonidos.ReadSections()) EXPECT_TRUE(conocidos.count(Mayusculas(s))) << s;
  conocidos.clear();
  for (const std::string& n : TodasLasMusicas()) conocidos.insert(Mayusculas(n));
  for (const std::string& s : musicas.ReadSections()) EXPECT_TRUE(conocidos.count(Mayusculas(s))) << s;

  // A looped sound stopped by name needs a fixed channel (with channel -1 the
  // stop would silence every channel); the per-frame tick needs one too, and
  // not the same one.
  const int rodar = sonidos.ReadInteger("TRAGARODAR", "Canal", -1);
  const int tiempo = sonidos.ReadInteger("TIEMPO", "Canal", -1);
  EXPECT_GE(rodar, 0);
  EXPECT_LE(rodar, 15);
  EXPECT_GE(tiempo, 0);
  EXPECT_LE(tiempo, 15);
  EXPECT_NE(rodar, tiempo);

  // Windows line ends, like every ini file of the game.
  for (const fs::path& ruta : {ListaSonidos, ListaMusicas}) {
    const std::string texto = Leer(ruta);
    for (size_t i = 0; i < texto.size(); ++i) {
      if (texto[i] == '\n') {
        ASSERT_TRUE(i > 0 && texto[i - 1] == '\r') << ruta << " has a bare LF";
      }
    }
  }
}

// The real mixer with the dummy audio driver, as the game opens it.
class PaqueteSonidoMezclador : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_OGG);
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 2048), 0) << Mix_GetError();
    int frecuencia = 0, canales = 0;
    Uint16 formato = 0;
    ASSERT_EQ(Mix_QuerySpec(&frecuencia, &formato, &canales), 1);
    ASSERT_EQ(frecuencia, 22050);
    ASSERT_EQ(formato, AUDIO_S16LSB);
    ASSERT_EQ(canales, 2);
  }
  void TearDown() override {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
};

TEST_F(PaqueteSonidoMezclador, CadaEfectoDecodificaSinSaturarNiCallar) {
  TIniFile lista(ListaSonidos.string());
  for (std::string_view n : nombres::Sonidos) {
    const std::string nombre(n);
    const fs::path f = FicheroDe(lista, ListaSonidos, nombre);
    ASSERT_FALSE(f.empty()) << nombre;
    Mix_Chunk* trozo = Mix_LoadWAV(f.string().c_str());
    ASSERT_NE(trozo, nullptr) << nombre << ": " << Mix_GetError();
    // 16-bit stereo at 22050 Hz, the mixer's own format.
    const size_t muestras = trozo->alen / 2;
    const double segundos = static_cast<double>(muestras) / 2.0 / 22050.0;
    int pico = 0;
    const int16_t* m = reinterpret_cast<const int16_t*>(trozo->abuf);
    for (size_t i = 0; i < muestras; ++i) pico = std::max(pico, std::abs(static_cast<int>(m[i])));
    Mix_FreeChunk(trozo);
    EXPECT_LT(pico, static_cast<int>(0.95 * 32767)) << nombre << " clips";
    EXPECT_GT(pico, static_cast<int>(0.1 * 32767)) << nombre << " is (nearly) silent";
    EXPECT_GT(segundos, 0.01) << nombre;
    EXPECT_LT(segundos, 2.5) << nombre << " is too long for an effect";
  }
}

TEST_F(PaqueteSonidoMezclador, LosSonidosRepetidosSonCortos) {
  // The time alarm is played nine times in a row; the ladder tick every frame.
  TIniFile lista(ListaSonidos.string());
  auto segundos = [&](const std::string& nombre) {
    Mix_Chunk* trozo = Mix_LoadWAV(FicheroDe(lista, ListaSonidos, nombre).string().c_str());
    if (!trozo) return -1.0;
    const double s = trozo->alen / 4.0 / 22050.0;
    Mix_FreeChunk(trozo);
    return s;
  };
  const double alarma = segundos("ALARMATIEMPO");
  EXPECT_GT(alarma, 0.25);
  EXPECT_LE(alarma, 0.45);
  const double tic = segundos("TIEMPO");
  EXPECT_GT(tic, 0.0);
  EXPECT_LE(tic, 0.06);
}

TEST_F(PaqueteSonidoMezclador, CadaMusicaDecodificaYDuraLoQueDebe) {
  TIniFile lista(ListaMusicas.string());
  for (const std::string& nombre : TodasLasMusicas()) {
    const fs::path f = FicheroDe(lista, ListaMusicas, nombre);
    ASSERT_FALSE(f.empty()) << nombre;
    Mix_Music* musica = Mix_LoadMUS(f.string().c_str());
    ASSERT_NE(musica, nullptr) << nombre << ": " << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(musica), MUS_OGG) << nombre;
    const double s = Mix_MusicDuration(musica);
    Mix_FreeMusic(musica);
    if (nombre.rfind("META", 0) == 0) {
      EXPECT_GE(s, 3.0) << nombre;
      EXPECT_LE(s, 5.5) << nombre;
    } else if (nombre == "GAMEOVER" || nombre == "INICIO") {
      EXPECT_GE(s, 8.5) << nombre;
      EXPECT_LE(s, 12.5) << nombre;
    } else if (SeTocaUnaVez(nombre)) {
      EXPECT_GE(s, 6.0) << nombre;
      EXPECT_LE(s, 14.0) << nombre;
    } else {
      EXPECT_GE(s, 30.0) << nombre << " is a loop";
      EXPECT_LE(s, 61.0) << nombre << " is a loop";
    }
  }
}

TEST(PaqueteSonido, ElGestorDeSonidoRegistraYCargaCadaNombre) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  TAleatorio aleatorio(1);
  TVRXSonido sonido(true, 200, 100, true, aleatorio);
  ASSERT_TRUE(sonido.Abierto());
  ASSERT_TRUE(sonido.CargarListaSonidos(ListaSonidos.string()));
  ASSERT_TRUE(sonido.CargarListaMusicas(ListaMusicas.string()));
  // No track failed to decode: music is still on.
  EXPECT_TRUE(sonido.MusicaOn());
  for (std::string_view n : nombres::Sonidos) {
    const std::string nombre(n);
    EXPECT_TRUE(sonido.ExisteSonido(nombre)) << nombre;
    // Registered with a loaded chunk: it plays on some channel.
    EXPECT_GE(sonido.ReproducirSonido(nombre), 0) << nombre;
    sonido.PararCanal(-1);
  }
  for (const std::string& nombre : TodasLasMusicas()) EXPECT_TRUE(sonido.ExisteMusica(nombre)) << nombre;
  // The reels' loop plays on the channel its list entry fixes, so stopping it
  // by name stops only it.
  TIniFile lista(ListaSonidos.string());
  EXPECT_EQ(sonido.ReproducirSonido("TRAGARODAR", -1), lista.ReadInteger("TRAGARODAR", "Canal", -1));
  sonido.PararSonido("TRAGARODAR");
}

}  // namespace
