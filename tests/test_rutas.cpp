// The path resolver: case-insensitive game paths, Windows-1252 names on a
// UTF-8 disk, atomic writes and tree removal that stays inside its folder.
#include "platform/Rutas.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Each test gets a new temporary root holding the "juego" folder that TRutas is built on. Sibling
// folders such as "fuera" sit beside it, so a test can check that nothing outside the program
// folder is touched.
class Rutas : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp replaces the trailing XXXXXX in place, so the template has to be a writable array
    // rather than a string literal.
    char plantilla[] = "/tmp/fzo_rutas_XXXXXX";
    ASSERT_NE(mkdtemp(plantilla), nullptr);
    raiz = plantilla;
    juego = raiz + "/juego";
    fs::create_directories(juego);
  }
  // Removing raiz clears both the program folder and any sibling folder a test made.
  void TearDown() override { fs::remove_all(raiz); }

  // `ruta` is a file-system (UTF-8) path below the program folder.
  void Crear(const std::string& ruta, const std::string& datos = "x") {
    // Parents are created first, so a test can lay out a nested tree with one call per file.
    fs::create_directories(fs::path(juego + "/" + ruta).parent_path());
    std::ofstream(juego + "/" + ruta, std::ios::binary) << datos;
  }
  std::vector<std::string> Entradas(const std::string& carpeta) {
    std::vector<std::string> r;
    // The names are sorted byte-wise, so upper case comes before lower case. For example,
    // "Config.ini" and "Graficos" come before "eventos.pme".
    for (const auto& e : fs::directory_iterator(carpeta)) r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
  }

  std::string raiz, juego;
};

TEST_F(Rutas, ResuelveSinDistinguirMayusculas) {
  Crear("Snapshots/uno.jpg");
  Crear("Graficos/Logo.png", "PNG");
  Crear("Mapas/Bosque/Config.ini");
  TRutas r(juego);
  struct Caso {
    const char* juego;
    std::string disco;
  };
  // Game paths use backslashes, any case, doubled or leading separators and "." parts. Each one
  // resolves to the spelling on disk, and a leading "\\" still stays under juego.
  const Caso casos[] = {
      {"SnapShots", juego + "/Snapshots"},
      {"graficos\\LOGO.PNG", juego + "/Graficos/Logo.png"},
      {"Graficos/Logo.png", juego + "/Graficos/Logo.png"},
      {"MAPAS\\BOSQUE\\config.INI", juego + "/Mapas/Bosque/Config.ini"},
      {"\\Mapas\\\\Bosque\\", juego + "/Mapas/Bosque"},
      {"mapas\\.\\bosque", juego + "/Mapas/Bosque"},
  };
  for (const Caso& c : casos) EXPECT_EQ(r.Resolver(c.juego), c.disco) << c.juego;

  EXPECT_TRUE(r.ExisteFichero("graficos\\logo.png"));
  // The kind is checked as well as existence: a folder is not a file, and a file is not a folder.
  EXPECT_FALSE(r.ExisteFichero("graficos"));
  EXPECT_TRUE(r.ExisteCarpeta("GRAFICOS"));
  EXPECT_FALSE(r.ExisteCarpeta("graficos\\logo.png"));
  std::string datos;
  ASSERT_TRUE(r.Leer("GRAFICOS\\logo.PNG", datos));
  EXPECT_EQ(datos, "PNG");
  EXPECT_FALSE(r.Leer("graficos\\otro.png", datos));
}

TEST_F(Rutas, LasPartesQueFaltanConservanLaGrafiaYReusanLasCarpetas) {
  Crear("Mapas/Bosque/Config.ini");
  TRutas r(juego);
  // Parts that exist take their disk spelling ("Mapas"), while missing parts keep the caller's
  // spelling ("Nueva", "Info.ini").
  EXPECT_EQ(r.Resolver("MAPAS\\Nueva\\Info.ini"), juego + "/Mapas/Nueva/Info.ini");

  ASSERT_TRUE(r.CrearCarpeta("MAPAS\\bosque\\Graficos\\Sub"));
  EXPECT_TRUE(fs::is_directory(juego + "/Mapas/Bosque/Graficos/Sub"));
  // A single entry at each level shows that "MAPAS\\bosque" reused the existing folders instead of
  // creating differently-cased copies.
  EXPECT_EQ(Entradas(juego), (std::vector<std::string>{"Mapas"}));
  EXPECT_EQ(Entradas(juego + "/Mapas"), (std::vector<std::string>{"Bosque"}));

  ASSERT_TRUE(r.Escribir("mapas\\BOSQUE\\eventos.pme", "datos"));
  EXPECT_TRUE(fs::is_regular_file(juego + "/Mapas/Bosque/eventos.pme"));
  // An existing file in another case is replaced, not duplicated.
  ASSERT_TRUE(r.Escribir("MAPAS\\BOSQUE\\CONFIG.INI", "nuevo"));
  EXPECT_EQ(Entradas(juego + "/Mapas/Bosque"), (std::vector<std::string>{"Config.ini", "Graficos", "eventos.pme"}));
  std::string datos;
  ASSERT_TRUE(r.Leer("Mapas\\Bosque\\Config.ini", datos));
  EXPECT_EQ(datos, "nuevo");

  EXPECT_FALSE(r.Escribir("NoHay\\x.ini", "datos"));  // parents are not created by a write
}

TEST_F(Rutas, NombresWindows1252EnDiscoUtf8) {
  // On disk the name is stored in its two-byte UTF-8 form. The game paths below write the same
  // letter as a single Windows-1252 byte.
  Crear("Lenguajes/Espa\xC3\xB1ol.lng", "es");
  Crear("Lenguajes/English.lng", "en");
  TRutas r(juego);
  EXPECT_EQ(r.Resolver("lenguajes\\espa\xF1ol.lng"), juego + "/Lenguajes/Espa\xC3\xB1ol.lng");
  // Case folding also covers the non-ASCII letter: the upper-case byte finds the same file.
  EXPECT_EQ(r.Resolver("LENGUAJES\\ESPA\xD1OL.LNG"), juego + "/Lenguajes/Espa\xC3\xB1ol.lng");
  // Listed names come back in Windows-1252, not in their UTF-8 disk form.
  EXPECT_EQ(r.ListarFicheros("lenguajes", "*.lng"), (std::vector<std::string>{"English.lng", "Espa\xF1ol.lng"}));

  ASSERT_TRUE(r.Escribir("Lenguajes\\Fran\xE7" "ais.lng", "fr"));
  EXPECT_TRUE(fs::is_regular_file(juego + "/Lenguajes/Fran\xC3\xA7" "ais.lng"));
  std::string datos;
  ASSERT_TRUE(r.Leer("lenguajes\\FRAN\xC7" "AIS.LNG", datos));
  EXPECT_EQ(datos, "fr");
}

TEST_F(Rutas, ListadosConMascara) {
  for (const char* f : {"a.lng", "B.LNG", "c.txt", "x.lngx", "Snapshot001.jpg", "snapshot2.JPG", "Otro.jpg"}) Crear(f);
  // A folder whose name matches "*.lng" must still be left out of file listings.
  fs::create_directories(juego + "/d.lng");
  fs::create_directories(juego + "/Fondos");
  TRutas r(juego);
  using V = std::vector<std::string>;
  // The expected orders, such as "a.lng" before "B.LNG", are case-insensitive. Byte order, as used
  // by Entradas, would put "B.LNG" first. "x.lngx" is excluded because the mask must match through
  // to the end of the name.
  EXPECT_EQ(r.ListarFicheros("", "*.lng"), (V{"a.lng", "B.LNG"}));
  EXPECT_EQ(r.ListarFicheros("", "snapshot*.jpg"), (V{"Snapshot001.jpg", "snapshot2.JPG"}));
  EXPECT_EQ(r.ListarFicheros("", "?.txt"), (V{"c.txt"}));
  EXPECT_EQ(r.ListarCarpetas("", "*"), (V{"d.lng", "Fondos"}));
  EXPECT_EQ(r.ListarCarpetas("", "*.lng"), (V{"d.lng"}));
  // A missing folder gives an empty list, not an error.
  EXPECT_EQ(r.ListarFicheros("NoHay", "*"), V{});

  struct Caso {
    const char* nombre;
    const char* mascara;
    bool coincide;
  };
  // These cases show the mask rules. "*.*" matches a name with no dot. An empty mask matches
  // nothing, while "*" matches an empty name. "?" needs exactly one character. "a*b*c" has to try
  // more than one split.
  const Caso casos[] = {
      {"abc", "a?c", true},   {"abc", "a*", true},       {"abc", "*c", true},     {"abc", "*b", false},
      {"ABC", "a*C", true},   {"", "*", true},           {"a", "", false},        {"x.y.z", "*.z", true},
      {"sinpunto", "*.*", true}, {"aXbXc", "a*b*c", true}, {"aXbXd", "a*b*c", false}, {"ab", "a?b", false},
      {"\xE9t\xE9", "\xC9T\xC9", true}, {"mapa.pmg", "*.PMG", true},
  };
  for (const Caso& c : casos) EXPECT_EQ(rutas::CoincideMascara(c.nombre, c.mascara), c.coincide) << c.nombre << " ~ " << c.mascara;
}

TEST_F(Rutas, EscrituraAtomicaConservaPermisos) {
  TRutas r(juego);
  fs::create_directories(juego + "/Jugadores");
  // 0077 ^ 0777 is 0700, which would clear every owner bit: 0600 & ~0700 = 0. Getting 0600
  // therefore shows the mode is set explicitly rather than left to the umask.
  const mode_t antes = umask(0077 ^ 0777);  // a umask that would spoil 0600
  const bool escrito = r.Escribir("jugadores\\ANA.ini", "[Perfil]\r\n", 0600);
  // The umask is restored before any ASSERT can return early, so it never leaks into later tests.
  umask(antes);
  ASSERT_TRUE(escrito);
  struct stat st;
  ASSERT_EQ(stat((juego + "/Jugadores/ANA.ini").c_str(), &st), 0);
  // Masking with 07777 drops the file-type bits from st_mode.
  EXPECT_EQ(st.st_mode & 07777, 0600u);

  // Replacing a file keeps its permissions, whatever `modo` says.
  Crear("Config.ini", "viejo");
  ASSERT_EQ(chmod((juego + "/Config.ini").c_str(), 0640), 0);
  ASSERT_TRUE(r.Escribir("config.ini", "nuevo", 0600));
  ASSERT_EQ(stat((juego + "/Config.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  std::string datos;
  ASSERT_TRUE(rutas::LeerFichero(juego + "/Config.ini", datos));
  EXPECT_EQ(datos, "nuevo");
  // No temporary file is left behind.
  EXPECT_EQ(Entradas(juego), (std::vector<std::string>{"Config.ini", "Jugadores"}));
  EXPECT_EQ(Entradas(juego + "/Jugadores"), (std::vector<std::string>{"ANA.ini"}));
}

TEST_F(Rutas, BorrarArbolNoSigueEnlacesNiSaleDeSuCarpeta) {
  const std::string fuera = raiz + "/fuera";
  fs::create_directories(fuera);
  std::ofstream(fuera + "/importante.txt") << "no borrar";
  Crear("Mapas/Bosque/Graficos/a.png");
  Crear("Mapas/Otra/Config.ini");
  Crear("Graficos/Logo.png");
  fs::create_directory_symlink(fuera, juego + "/Mapas/Bosque/enlace");   // link inside the tree
  fs::create_directory_symlink(fuera, juego + "/Mapas/Enlazada");        // the stage itself is a link
  TRutas r(juego);

  // Removing the tree deletes the link inside it but not the target of that link.
  EXPECT_TRUE(r.BorrarArbol("mapas\\BOSQUE", "Mapas"));
  EXPECT_FALSE(fs::exists(juego + "/Mapas/Bosque"));
  EXPECT_TRUE(fs::exists(fuera + "/importante.txt"));

  // When the folder named is itself a link, only the link goes away.
  EXPECT_TRUE(r.BorrarArbol("Mapas\\Enlazada", "MAPAS"));
  EXPECT_FALSE(fs::is_symlink(juego + "/Mapas/Enlazada"));
  EXPECT_TRUE(fs::exists(fuera + "/importante.txt"));

  // Paths that do not lie strictly inside "Mapas" are refused.
  fs::create_directory_symlink(fuera, juego + "/Mapas/Puente");
  // The refused paths are: the base folder itself, paths that climb out with "..", a path through
  // a link, a path outside the program folder, and a path that does not exist.
  const char* rechazadas[] = {"Graficos", "Mapas", "Mapas\\..\\Graficos", "Mapas\\Otra\\..\\..\\Graficos",
                              "Mapas\\Puente\\importante.txt", "..\\fuera", "Mapas\\NoExiste"};
  for (const char* p : rechazadas) EXPECT_FALSE(r.BorrarArbol(p, "Mapas")) << p;
  EXPECT_TRUE(fs::exists(juego + "/Graficos/Logo.png"));
  EXPECT_TRUE(fs::exists(juego + "/Mapas/Otra/Config.ini"));
  EXPECT_TRUE(fs::exists(fuera + "/importante.txt"));
  // A base folder that does not exist also makes the call fail.
  EXPECT_FALSE(r.BorrarArbol("Mapas\\Otra", "NoHay"));
  EXPECT_TRUE(fs::exists(juego + "/Mapas/Otra"));
}

TEST_F(Rutas, BorrarFichero) {
  Crear("Snapshots/Uno.jpg");
  TRutas r(juego);
  EXPECT_FALSE(r.BorrarFichero("snapshots"));  // a folder is not a file
  EXPECT_TRUE(r.BorrarFichero("snapshots\\uno.JPG"));
  EXPECT_FALSE(fs::exists(juego + "/Snapshots/Uno.jpg"));
  // A second delete fails because the file is already gone.
  EXPECT_FALSE(r.BorrarFichero("snapshots\\uno.JPG"));
}

TEST(RutasPrograma, CarpetaEjecutableContieneEstePrograma) {
  const std::string carpeta = rutas::CarpetaEjecutable();
  ASSERT_FALSE(carpeta.empty());
  EXPECT_NE(carpeta.back(), '/');
  // program_invocation_short_name is glibc's name of the running executable. The file must exist
  // in the folder returned, which has no trailing slash.
  EXPECT_TRUE(rutas::EsFichero(carpeta + "/" + program_invocation_short_name));
}

}  // namespace
