// The two ending skins of the pack, played by the game's skin player on a
// null surface, and the ending screen handing the game back when one is over.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Fuentes.h"
#include "platform/Imagenes.h"
#include "platform/Ini.h"
#include "platform/Superficie.h"
#include "platform/Texto.h"
#include "skin/VRXSkin.h"
#include "tests/Ayudas.h"

using namespace pruebas;

namespace {

// Game folder that every data path in these tests is joined to.
const std::string kCarpeta = CARPETA_JUEGO;

// Returns the first .lng file the directory iteration yields, in no guaranteed order, or an empty
// string when there is none. The iterator throws if the Lenguajes folder is missing. SetUp asserts
// that the result is not empty before it hands the file to the skin.
std::string FicheroIdioma() {
  for (const auto& e : fs::directory_iterator(kCarpeta + "/Lenguajes"))
    if (e.path().extension() == ".lng") return e.path().string();
  return "";
}

// Length in ms of an Ogg Vorbis file: the last page's granule position over
// the rate of the identification header.
int DuracionOgg(const std::string& ruta) {
  const std::string d = LeerFichero(ruta);
  // The Vorbis identification packet starts with byte 1 and "vorbis", and its sample rate is the
  // 4-byte field 12 bytes in. The last "OggS" capture pattern marks the final page, whose 8-byte
  // granule position, 6 bytes in, is the total sample count.
  const size_t id = d.find("\x01vorbis");
  const size_t ultima = d.rfind("OggS");
  // Both reads must fit inside the data: id+16 covers the rate's bytes 12..15, and ultima+14
  // covers the granule's bytes 6..13. Otherwise -1 tells the caller that no length was found.
  if (id == std::string::npos || ultima == std::string::npos || id + 16 > d.size() || ultima + 14 > d.size()) return -1;
  auto leer = [&](size_t p, int bytes) {
    uint64_t v = 0;
    // Little-endian: the last byte is shifted in first and ends up most significant, so the bytes
    // 44 AC 00 00 read as 44100.
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(d[p + static_cast<size_t>(i)]);
    return v;
  };
  const uint64_t tasa = leer(id + 12, 4), muestras = leer(ultima + 6, 8);
  // Example: 441000 samples at 44100 Hz give 10000 ms. A zero rate returns -1 rather than dividing
  // by zero.
  return tasa ? static_cast<int>(muestras * 1000 / tasa) : -1;
}

// One instantiation of the suite: the skin file under the game folder and the language keys of the
// three story texts it must show.
struct CasoFinal {
  const char* Fichero;
  std::vector<std::string> Mensajes;  // the story texts it tells
};

class SkinFinal : public ::testing::TestWithParam<CasoFinal> {
protected:
  // The order matters. Graphics, fonts and a 720x480 null surface must be ready before the skin is
  // built over them, and the error hook is set before CargarSkin so every load error lands in
  // Errores for the first test.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(Imagenes.CargarDxg(kCarpeta + "/Graficos/graficos.dxg", &error)) << error;
    Fuentes.Registrar(kCarpeta + "/Fonts");
    ASSERT_TRUE(Superficie.Inicializar(720, 480, false));
    ASSERT_FALSE(FicheroIdioma().empty());
    Skin = std::make_unique<TVRXSkin>(kCarpeta, FicheroIdioma(), nullptr, nullptr, Imagenes, Superficie);
    Skin->OnErrorCarga = [this](int tipo, const std::string& f) { Errores.emplace_back(tipo, f); };
    Skin->CargarSkin(1, GetParam().Fichero);
    Skin->ReiniciarReloj();
  }
  // Destroys the skin first, while the surface and image list it was given still exist.
  void TearDown() override { Skin.reset(); }

  // Declared before Superficie, which takes its address. Members are built in declaration order
  // and destroyed in reverse, so Skin goes before everything it refers to.
  TFuentesTTF Fuentes;
  TDXDraw Superficie{TModoSuperficie::Nula, &Fuentes};
  TDXImageList Imagenes;
  std::unique_ptr<TVRXSkin> Skin;
  std::vector<std::pair<int, std::string>> Errores;
};

}  // namespace

TEST_P(SkinFinal, CadaFicheroSeResuelveYLaMusicaNoSeRepite) {
  // gtest evaluates the streamed message only on failure, so front() is read only when the list is
  // not empty.
  EXPECT_TRUE(Errores.empty()) << Errores.front().second;
  ASSERT_GE(Skin->GraficosSkin().size(), 6u) << "hardly a scene";
  for (const TVRXSkinGrafico& g : Skin->GraficosSkin()) {
    SCOPED_TRACE(g.fichero);
    EXPECT_FALSE(g.NombreRegistrado.empty()) << "not loaded";
    EXPECT_GT(g.Patrones, 0);
    EXPECT_GT(g.time_out, g.time_in) << "never shown";
    // Every picture must begin before the last second, the part in which the ending hands back to
    // the game.
    EXPECT_LT(g.time_in, Skin->DuracionCiclo() - 1000) << "starts after the ending is over";
  }
  TIniFile skin(kCarpeta + "/" + GetParam().Fichero);
  TIniFile sonidos(kCarpeta + "/Sonidos/Sonidos.ini"), musicas(kCarpeta + "/Musica/Musicas.ini");
  // Numbered sound sections are read until the first missing number. Each must point, with a
  // leading '*', to a section of the sound list; size>1 rejects a bare "*".
  for (int n = 0; skin.SectionExists("sonido_" + texto::Rellenar(n, 3)); ++n) {
    const std::string f = skin.ReadString("sonido_" + texto::Rellenar(n, 3), "fichero", "");
    EXPECT_TRUE(f.size() > 1 && f[0] == '*' && sonidos.SectionExists(f.substr(1))) << f;
  }
  int conMusica = 0;
  for (int n = 0; skin.SectionExists("musica_" + texto::Rellenar(n, 3)); ++n) {
    const std::string s = "musica_" + texto::Rellenar(n, 3);
    const std::string f = skin.ReadString(s, "fichero", "");
    SCOPED_TRACE(s + " " + f);
    ASSERT_TRUE(f.size() > 1 && f[0] == '*' && musicas.SectionExists(f.substr(1)));
    // The track's length is read from its Ogg file through the music list's Fichero key. Anything
    // under a second, or -1 for an unreadable file, fails.
    const int duracion = DuracionOgg(kCarpeta + "/Musica/" + musicas.ReadString(f.substr(1), "Fichero", ""));
    ASSERT_GT(duracion, 1000);
    const int entrada = skin.ReadInteger(s, "time_in", 0), salida = skin.ReadInteger(s, "time_out", 0);
    // A track played once that ends before its time_out would be started
    // again by the skin player.
    if (skin.ReadInteger(s, "loop", 0) == 0) {
      // Example: time_in 2000 and time_out 14000 need a track of at least 12000 ms.
      EXPECT_LE(salida - entrada, duracion);
    }
    // The bool adds one for each track that starts at time 0.
    conMusica += entrada == 0;
  }
  EXPECT_GE(conMusica, 1) << "no music from the start";
}

TEST_P(SkinFinal, ElGanadorSeVeYElMenuNunca) {
  const int duracion = Skin->DuracionCiclo();
  EXPECT_GE(duracion, 8000);
  EXPECT_LE(duracion, 60000);
  const auto& graficos = Skin->GraficosSkin();
  for (int jugador = 1; jugador <= 8; ++jugador) {
    SCOPED_TRACE(jugador);
    Skin->FijarJugador(static_cast<int16_t>(jugador));
    Skin->ReiniciarReloj();
    const std::string ganador = "jugador" + std::to_string(jugador);
    int vecesVisto = 0, ultimoSegundo = 0;
    std::set<int> poses;
    // Steps of 15 ms while t+15 stays below the cycle, so the clock never wraps into a second
    // cycle. For a 12000 ms cycle the last step leaves it at 11985.
    for (int t = 0; t + 15 < duracion; t += 15) {
      Skin->DibujarSkin(0, 15);
      ASSERT_FALSE(Skin->MenuVisible()) << "at " << Skin->Reloj();
      ultimoSegundo += Skin->UltimoSegundo();
      // UltimoSegundo must be true exactly when the clock is past duracion-1000, and false before
      // that.
      EXPECT_EQ(Skin->UltimoSegundo(), Skin->Reloj() > duracion - 1000) << "at " << Skin->Reloj();
      for (size_t i = 0; i < graficos.size(); ++i) {
        // UltimoFotograma is indexed like GraficosSkin, so entry i is what graphic i drew in this
        // frame.
        const TVRXSkinDibujo& d = Skin->UltimoFotograma()[i];
        if (!d.Dibujado || graficos[i].fichero != "*jugador") continue;
        EXPECT_EQ(d.Imagen, ganador);
        // Standing in the picture: feet (row 80) on the screen.
        EXPECT_GE(d.X, 40);
        EXPECT_LE(d.X + 80, 680);
        EXPECT_GE(d.Y + 80, 100);
        EXPECT_LT(d.Y + 80, 480);
        poses.insert(d.Frame);
        ++vecesVisto;
      }
    }
    // More than half the steps: for a 12000 ms cycle, more than 400 of the roughly 800 frames.
    EXPECT_GT(vecesVisto, duracion / 15 / 2) << "the winner is on screen less than half of the ending";
    EXPECT_EQ(poses, (std::set<int>{36, 37})) << "the celebration frames";
    EXPECT_GT(ultimoSegundo, 0);
  }
}

TEST_P(SkinFinal, CuentaSuHistoriaDentroDeLaPantalla) {
  ASSERT_EQ(GetParam().Mensajes.size(), 3u);
  std::map<std::string, const TVRXSkinTexto*> porClave;
  for (const TVRXSkinTexto& t : Skin->TextosSkin())
    if (!t.ClaveMensaje.empty()) porClave[t.ClaveMensaje] = &t;
  for (const std::string& clave : GetParam().Mensajes) {
    SCOPED_TRACE(clave);
    ASSERT_TRUE(porClave.count(clave)) << "not told";
    EXPECT_FALSE(porClave[clave]->texto.empty()) << "no text in the language file";
    EXPECT_GT(porClave[clave]->time_out, porClave[clave]->time_in);
  }
  // Every text on the screen, measured with the bundled fonts, stays within
  // x 40..680 (a 640-pixel display cuts the rest) and inside the screen.
  std::set<std::string> vistos;
  const int duracion = Skin->DuracionCiclo();
  // Every 100 ms over the cycle, the texts placed in that frame are measured with the bundled
  // fonts.
  for (int t = 0; t + 100 < duracion; t += 100) {
    Skin->DibujarSkin(0, 100);
    for (const TVRXSkinTextoColocado& c : Skin->TextosADibujar(0, 0)) {
      SCOPED_TRACE(c.Texto);
      // The font a text asks for must resolve to the family of that name, lower-cased, and not to
      // some other family.
      EXPECT_EQ(Fuentes.FamiliaResuelta(c.Fuente.Nombre), texto::MinusculasAscii(c.Fuente.Nombre)) << "not a bundled font";
      const SDL_Point tam = Fuentes.Medir(c.Fuente, c.Texto);
      EXPECT_GE(c.X, 40);
      EXPECT_LE(c.X + tam.x, 680);
      EXPECT_GE(c.Y, 0);
      EXPECT_LE(c.Y + tam.y, 480);
      vistos.insert(c.Texto);
    }
  }
  // Each story text must have appeared on screen at least once over the whole cycle.
  for (const std::string& clave : GetParam().Mensajes) EXPECT_TRUE(vistos.count(porClave[clave]->texto)) << clave;
}

// The name generator keeps the first six characters, Final1 and Final2, so the dot of ".skn" stays
// out of the test names.
INSTANTIATE_TEST_SUITE_P(Finales, SkinFinal,
                         ::testing::Values(CasoFinal{"Final1.skn", {"m167", "m168", "m169"}},
                                           CasoFinal{"Final2.skn", {"m170", "m171", "m172"}}),
                         [](const ::testing::TestParamInfo<CasoFinal>& i) { return std::string(i.param.Fichero).substr(0, 6); });

// The two endings are two scenes: no picture loaded by path is shared.
TEST(SkinsFinales, DosEscenasDistintas) {
  // For each ending, the lower-cased paths of its graphics. Entries starting with '*', such as
  // "*jugador", are not loaded by path and are left out.
  std::set<std::string> ficheros[2];
  const char* nombres[2] = {"Final1.skn", "Final2.skn"};
  for (int k = 0; k < 2; ++k) {
    TIniFile skin(kCarpeta + "/" + nombres[k]);
    for (int n = 0; skin.SectionExists("grafico_" + texto::Rellenar(n, 3)); ++n) {
      const std::string f = skin.ReadString("grafico_" + texto::Rellenar(n, 3), "fichero", "");
      if (!f.empty() && f[0] != '*') ficheros[k].insert(texto::MinusculasAscii(f));
    }
    EXPECT_GE(ficheros[k].size(), 4u) << nombres[k];
  }
  // No path of the first ending may appear in the second.
  for (const std::string& f : ficheros[0]) EXPECT_EQ(ficheros[1].count(f), 0u) << f;
}

// The ending screen: it plays the ending over the whole screen, and in its
// last second hands back to the game with the menu skin loaded again.
TEST(PantallaFinal, TerminaEnSuUltimoSegundoYVuelveAlSkinDelMenu) {
  JuegoPrueba j;
  ASSERT_TRUE(j.Arrancar());
  j.HastaElMenu();
  TF_Principal& p = *j.Principal;
  // Recorded so that the end of the test can tell whether the menu skin came back.
  const int cicloMenu = p.SkinMenu->DuracionCiclo();
  j.ResponderCon(vk::Escape);  // the stage selection window that follows: "continuar"
  // With the screen set to the game and FinalEnCurso set, the ending runs as after a finished
  // game, with player 4 as the winner.
  p.Pantalla = pnJuego;
  p.SkinMenu->CargarSkin(p.Mensajes.CharsetIdioma, "Final1.skn");
  p.SkinMenu->FijarJugador(4);
  p.SkinMenu->ReiniciarReloj();
  const int duracion = p.SkinMenu->DuracionCiclo();
  ASSERT_NE(duracion, cicloMenu);
  p.FinalEnCurso = true;
  p.TiempoFinal = 12001;
  int ticks = 0;
  bool ganadorVisto = false;
  // Capped at 10000 ticks, which is 150 s of game time, so a stuck ending fails instead of
  // hanging.
  while (p.FinalEnCurso && ticks < 10000) {
    j.Avanzar(15);
    ++ticks;
    // Only frames drawn while the ending runs count; afterwards the skin holds the menu again.
    if (p.FinalEnCurso)
      for (const TVRXSkinDibujo& d : p.SkinMenu->UltimoFotograma()) ganadorVisto = ganadorVisto || (d.Dibujado && d.Imagen == "jugador4");
  }
  EXPECT_FALSE(p.FinalEnCurso);
  EXPECT_TRUE(ganadorVisto);
  // The ending ran until its last second began.
  EXPECT_GE(ticks * 15, duracion - 1000);
  // Allows up to two 15 ms ticks past the start of the last second. For a 12000 ms ending that
  // means 734 or 735 ticks, which is 11010 or 11025 ms.
  EXPECT_LE(ticks * 15, duracion - 1000 + 30);
  EXPECT_EQ(p.SkinMenu->DuracionCiclo(), cicloMenu) << "the menu skin is not back";
  // Its music was the ending's own.
  bool finalSono = false;
  // Any start recorded by the mixer whose path contains FINAL1 counts, and the match is
  // case-sensitive.
  for (const auto& a : j.Mezcla.arranques) finalSono = finalSono || a.ruta.find("FINAL1") != std::string::npos;
  EXPECT_TRUE(finalSono);
}
