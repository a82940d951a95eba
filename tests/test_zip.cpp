// Safe extraction of stage archives: hostile entries, limits, earlier copies.
#include "engine/Zip.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/Ayudas.h"
#include "tests/FasesPrueba.h"

namespace {

namespace fs = std::filesystem;
using fases::TEntradaZip;

TLimitesZip Limites(uint64_t bytes, uint64_t entradas, uint64_t proporcion) {
  TLimitesZip l;
  l.BytesTotales = bytes;
  l.Entradas = entradas;
  l.Proporcion = proporcion;
  return l;
}

struct TCasoZip {
  const char* Caso;
  std::vector<TEntradaZip> Extra;       // added to a valid stage archive
  TLimitesZip LimitesZip;
  bool Aceptado;
  std::vector<std::string> MasFicheros;  // further files expected under _UNZIP/Fase
};

std::vector<TEntradaZip> Validas() {
  return {{"Fase/Info.ini", "[Datos]\r\nNombre=Fase\r\n"}, {"Fase/Graficos/a.png", "imagen"}};
}

std::vector<TCasoZip> Casos() {
  const TLimitesZip normales;
  return {
      {"parent entry", {{"../fuera.txt", "x"}}, normales, false, {}},
      {"parent inside the stage", {{"Fase/../../fuera.txt", "x"}}, normales, false, {}},
      {"absolute path", {{"/frelkin-zip-absoluto.txt", "x"}}, normales, false, {}},
      {"backslash traversal", {{"Fase\\..\\..\\fuera.txt", "x"}}, normales, false, {}},
      {"drive letter", {{"C:/fuera.txt", "x"}}, normales, false, {}},
      {"dot component", {{"Fase/./b.txt", "x"}}, normales, false, {}},
      {"empty component", {{"Fase//b.txt", "x"}}, normales, false, {}},
      {"control character", {{"Fase/b\x01.txt", "x"}}, normales, false, {}},
      {"symbolic link", {{"Fase/enlace", "/etc/passwd", S_IFLNK | 0777}}, normales, false, {}},
      {"character device", {{"Fase/disp", "", S_IFCHR | 0666}}, normales, false, {}},
      {"pipe", {{"Fase/tubo", "", S_IFIFO | 0666}}, normales, false, {}},
      {"file named twice (case)", {{"Fase/INFO.INI", "otro"}}, normales, false, {}},
      {"outside the stage folder is skipped", {{"Otra/x.txt", "x"}, {"raiz.txt", "x"}}, normales, true, {}},
      {"top folder in another case", {{"fase/Graficos/b.png", "b"}}, normales, true, {"Graficos/b.png"}},
      {"folder entries and Unix modes", {{"Fase/Musicas/", "", 0, true}, {"Fase/m.txt", "m", S_IFREG | 0755}},
       normales, true, {"m.txt"}},
      {"too many entries", {{"Fase/c.txt", "c"}}, Limites(1 << 20, 2, 1000), false, {}},
      {"too big", {{"Fase/grande.bin", std::string(1000, 'g')}}, Limites(100, 100, 1000), false, {}},
      {"compression ratio", {{"Fase/ceros.bin", std::string(200000, '\0')}}, Limites(1 << 30, 100, 10), false, {}},
  };
}

// Test names already say which case failed; print no raw bytes.
void PrintTo(const TCasoZip& c, std::ostream* os) { *os << c.Caso; }

class ZipHostil : public testing::TestWithParam<TCasoZip> {};

// Each case builds the two valid entries plus its extras into t/Mapas/Fase.zip, extracts into
// Mapas/_UNZIP, then lists the whole temporary tree, so a stray file anywhere under t fails the
// case, not just one under the stage folder.
TEST_P(ZipHostil, OnlyTheStageFolderIsEverWritten) {
  const TCasoZip& caso = GetParam();
  pruebas::CarpetaTemporal t;
  const std::string mapas = t / "Mapas";
  fs::create_directories(mapas);
  std::vector<TEntradaZip> entradas = Validas();
  entradas.insert(entradas.end(), caso.Extra.begin(), caso.Extra.end());
  ASSERT_TRUE(fases::CrearZip(mapas + "/Fase.zip", entradas));

  // The expectations below take the stage folder name as the result of an accepted archive and an
  // empty string as the result of a refused one.
  const std::string nombre = DescomprimirFase(mapas + "/Fase.zip", mapas + "/_UNZIP", caso.LimitesZip);

  // Fase.zip itself is always present; accepted cases add exactly the two valid files plus
  // MasFicheros, so the Otra/x.txt and raiz.txt entries of the skipped case must not appear
  // anywhere.
  std::vector<std::string> esperados = {"Mapas/Fase.zip"};
  if (caso.Aceptado) {
    EXPECT_EQ(nombre, "Fase");
    esperados.push_back("Mapas/_UNZIP/Fase/Graficos/a.png");
    esperados.push_back("Mapas/_UNZIP/Fase/Info.ini");
    for (const std::string& f : caso.MasFicheros) esperados.push_back("Mapas/_UNZIP/Fase/" + f);
    EXPECT_EQ(fases::Leer(mapas + "/_UNZIP/Fase/Info.ini"), "[Datos]\r\nNombre=Fase\r\n");
  } else {
    EXPECT_EQ(nombre, "");
    EXPECT_FALSE(fs::exists(mapas + "/_UNZIP/Fase")) << "a refused archive leaves nothing behind";
  }
  // Sorted so the comparison with the listing does not depend on the order the expected paths were
  // pushed.
  std::sort(esperados.begin(), esperados.end());
  std::vector<std::string> hay;
  for (const auto& [f, datos] : fases::Contenido(t.Ruta())) hay.push_back(f);
  EXPECT_EQ(hay, esperados);
  // Links, devices and pipes would not show up as file contents, so each path is checked for its
  // kind as well.
  for (const auto& e : fs::recursive_directory_iterator(t.Ruta()))
    EXPECT_FALSE(e.is_symlink() || e.is_character_file() || e.is_fifo()) << e.path();
  // The absolute-path case would land at the filesystem root, outside the listed tree, so it is
  // checked on its own.
  EXPECT_FALSE(fs::exists("/frelkin-zip-absoluto.txt"));
  EXPECT_FALSE(fs::exists(t / "fuera.txt"));
}

// Test names may hold only letters, digits and underscores; each other character becomes '_', so
// "file named twice (case)" becomes file_named_twice__case_.
INSTANTIATE_TEST_SUITE_P(Casos, ZipHostil, testing::ValuesIn(Casos()), [](const auto& caso) {
  std::string n;
  // The cast keeps std::isalnum from receiving a negative char, which it does not accept.
  for (const char* c = caso.param.Caso; *c; ++c) n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return n;
});

// The steps share one Mapas/_UNZIP tree and each relies on the state the previous step left, so
// their order matters.
TEST(Zip, EarlierCopiesAreReplacedWithoutFollowingLinks) {
  pruebas::CarpetaTemporal t;
  const std::string mapas = t / "Mapas";
  fs::create_directories(mapas + "/_UNZIP/Fase");
  fases::Escribir(mapas + "/_UNZIP/Fase/viejo.txt", "resto");
  ASSERT_TRUE(fases::CrearZip(mapas + "/Fase.zip", Validas()));

  // A refused archive leaves an earlier copy alone.
  ASSERT_TRUE(fases::CrearZip(mapas + "/Mala.zip", {{"Mala/a.txt", "a"}, {"../b.txt", "b"}}));
  // An earlier Mala copy exists before extraction; it must still read "resto" afterwards, so a
  // refusal may not clear an old copy.
  fases::Escribir(mapas + "/_UNZIP/Mala/viejo.txt", "resto");
  EXPECT_EQ(DescomprimirFase(mapas + "/Mala.zip", mapas + "/_UNZIP"), "");
  EXPECT_EQ(fases::Leer(mapas + "/_UNZIP/Mala/viejo.txt"), "resto");

  // A stale copy: replaced as a whole.
  ASSERT_EQ(DescomprimirFase(mapas + "/Fase.zip", mapas + "/_UNZIP"), "Fase");
  // viejo.txt from the setup is gone, so an accepted archive replaces the old folder instead of
  // merging into it.
  EXPECT_FALSE(fs::exists(mapas + "/_UNZIP/Fase/viejo.txt"));
  EXPECT_TRUE(fs::exists(mapas + "/_UNZIP/Fase/Info.ini"));

  // A copy that is a link: the link goes, its target stays untouched.
  fases::Escribir(t / "fuera/guardado.txt", "mio");
  fs::remove_all(mapas + "/_UNZIP/Fase");
  // With the real folder removed, _UNZIP/Fase becomes a link to t/fuera, which holds only
  // guardado.txt.
  fs::create_directory_symlink(t / "fuera", mapas + "/_UNZIP/Fase");
  // Success here means the link itself was replaced by a real folder, and Info.ini must not appear
  // in t/fuera.
  ASSERT_EQ(DescomprimirFase(mapas + "/Fase.zip", mapas + "/_UNZIP"), "Fase");
  EXPECT_FALSE(fs::is_symlink(mapas + "/_UNZIP/Fase"));
  EXPECT_EQ(fases::Leer(t / "fuera/guardado.txt"), "mio");
  EXPECT_FALSE(fs::exists(t / "fuera/Info.ini"));

  // An unpack folder that is a link is not used at all.
  fs::remove_all(mapas + "/_UNZIP");
  fs::create_directory_symlink(t / "fuera", mapas + "/_UNZIP");
  // With _UNZIP itself a link, extraction is refused, and t/fuera keeps its single file,
  // guardado.txt.
  EXPECT_EQ(DescomprimirFase(mapas + "/Fase.zip", mapas + "/_UNZIP"), "");
  EXPECT_EQ(fases::Contenido(t / "fuera").size(), 1u);
}

// A file with no archive structure and a path that does not exist both give an empty name, and no
// folder is created for the broken archive.
TEST(Zip, ArchivesThatCannotBeReadAreRefused) {
  pruebas::CarpetaTemporal t;
  fases::Escribir(t / "Roto.zip", "esto no es un zip");
  EXPECT_EQ(DescomprimirFase(t / "Roto.zip", t / "_UNZIP"), "");
  EXPECT_EQ(DescomprimirFase(t / "NoExiste.zip", t / "_UNZIP"), "");
  EXPECT_FALSE(fs::exists(t / "_UNZIP/Roto"));
}

TEST(Zip, SharedExtractorUnpacksUnderTheNamedTopFolderOnly) {
  pruebas::CarpetaTemporal t;
  ASSERT_TRUE(fases::CrearZip(t / "paquete.zip", {{"Juego/a.txt", "a"}, {"Otra/b.txt", "b"}}));
  fs::create_directories(t / "destino");
  std::string error;
  // The top folder is matched regardless of case ("juego" selects Juego/) and written under its
  // stored name; entries under other top folders are skipped.
  EXPECT_TRUE(ExtraerZip(t / "paquete.zip", t / "destino", "juego", TLimitesZip(), &error)) << error;
  EXPECT_EQ(fases::Leer(t / "destino/Juego/a.txt"), "a");
  EXPECT_FALSE(fs::exists(t / "destino/Otra"));
  // ".." is refused as a top folder name, so this call reports failure.
  EXPECT_FALSE(ExtraerZip(t / "paquete.zip", t / "destino", "..", TLimitesZip(), &error));
}

}  // namespace
