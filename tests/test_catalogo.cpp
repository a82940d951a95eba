// The stage catalogue, its order and the stage digest.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/VRXMapa.h"
#include "platform/Md5.h"
#include "platform/Texto.h"
#include "tests/Ayudas.h"
#include "tests/FasesPrueba.h"

namespace {

namespace fs = std::filesystem;
using TLista = std::vector<std::unique_ptr<TVRXInfoMapa>>;

// ---------------------------------------------------------------------------
// Catalogue scan

struct TCasoCatalogo {
  // Case name, also turned into the gtest name.
  const char* Caso;
  // `raiz` is a temporary folder; the scanned folder is raiz + "/Mapas".
  std::function<void(const std::string& raiz)> Preparar;
  std::vector<std::string> Esperadas;  // Carpeta of the entries, in catalogue order
  // Optional extra checks. They run only when the list has the expected length, so they may index
  // l[0] freely.
  std::function<void(const TLista&, const std::string& raiz)> Comprobar;
};

// Swaps the exact line "Juego=Frelkin" with CRLF for linea, and an empty linea removes the key.
// The file must hold that line as written, or nothing changes.
void Juego(const std::string& carpeta, const std::string& linea) {
  const std::string ini = fases::Leer(carpeta + "/Config.ini");
  fases::Escribir(carpeta + "/Config.ini", texto::Reemplazar(ini, "Juego=Frelkin\r\n", linea));
}

std::vector<TCasoCatalogo> Casos() {
  return {
      {"folder beats the archive of the same name",
       [](const std::string& r) {
         // Only one entry may appear for a folder and an archive of the same name. The folder's
         // stage name wins, and Carpeta is upper-cased.
         fases::CrearFase(r + "/Mapas/Bosque", "De la carpeta");
         fases::CrearFase(r + "/fuente/Bosque", "Del archivo");
         fases::ComprimirCarpeta(r + "/fuente/Bosque", r + "/Mapas/BOSQUE.zip", "Bosque");
       },
       {"BOSQUE"},
       [](const TLista& l, const std::string&) { EXPECT_EQ(l[0]->Nombre, "De la carpeta"); }},
      {"archive holding its stage folder",
       [](const std::string& r) {
         // An archive's digest is that of its stage folder, so it equals the digest of the folder
         // the archive was made from.
         fases::CrearFase(r + "/fuente/Arch", "Archivada");
         fases::ComprimirCarpeta(r + "/fuente/Arch", r + "/Mapas/Arch.ZIP", "Arch");
       },
       {"ARCH"},
       [](const TLista& l, const std::string& r) {
         EXPECT_EQ(l[0]->Nombre, "Archivada");
         EXPECT_EQ(l[0]->Huella, CalcularHuellaCarpeta(r + "/fuente/Arch"));
       }},
      {"archive with its entries at the root is not listed",
       [](const std::string& r) {
         // The entries are zipped with no enclosing stage folder, which the scan does not accept.
         fases::CrearFase(r + "/fuente/Plana");
         std::vector<fases::TEntradaZip> e;
         for (const auto& [f, d] : fases::Contenido(r + "/fuente/Plana")) e.push_back({f, d});
         fases::CrearZip(r + "/Mapas/Plana.zip", e);
       },
       {},
       nullptr},
      {"damaged archive is skipped",
       [](const std::string& r) {
         // A damaged archive must not stop the scan; the stage after it is still listed.
         fases::Escribir(r + "/Mapas/Roto.zip", "PK no");
         fases::CrearFase(r + "/Mapas/Buena");
       },
       {"BUENA"},
       nullptr},
      {"no game type is listed",
       [](const std::string& r) {
         // A stage with no Juego key counts as one for any game.
         fases::CrearFase(r + "/Mapas/Libre");
         Juego(r + "/Mapas/Libre", "");
       },
       {"LIBRE"},
       nullptr},
      {"another game type is skipped, folder or archive",
       [](const std::string& r) {
         fases::CrearFase(r + "/Mapas/Ajena");
         Juego(r + "/Mapas/Ajena", "Juego=OtroJuego\r\n");
         fases::CrearFase(r + "/fuente/AjenaZ");
         Juego(r + "/fuente/AjenaZ", "Juego=OtroJuego\r\n");
         fases::ComprimirCarpeta(r + "/fuente/AjenaZ", r + "/Mapas/AjenaZ.zip", "AjenaZ");
       },
       {},
       nullptr},
      {"a missing catalogue file leaves the stage out",
       [](const std::string& r) {
         // Both stages are dropped: one lacks Graficos.ini, the other Info.ini.
         fases::CrearFase(r + "/Mapas/SinGraficos");
         fs::remove(r + "/Mapas/SinGraficos/Graficos.ini");
         fases::CrearFase(r + "/Mapas/SinInfo");
         fs::remove(r + "/Mapas/SinInfo/Info.ini");
       },
       {},
       nullptr},
      {"negative level counts as 0 and sorts first",
       [](const std::string& r) {
         // Level -3 reads as 0, so Zeta sorts before Alfa at level 1: level is compared before
         // name.
         fases::CrearFase(r + "/Mapas/Uno", "Alfa", 1);
         fases::CrearFase(r + "/Mapas/Menos", "Zeta", -3);
       },
       {"MENOS", "UNO"},
       [](const TLista& l, const std::string&) {
         EXPECT_EQ(l[0]->Nivel, 0);
         EXPECT_EQ(l[1]->Nivel, 1);
       }},
      {"same level sorts by upper-case name",
       [](const std::string& r) {
         // At the same level, upper-cased names give ALFA < ALFIL < BETA, so the folders come out
         // as YA, ZC, XB.
         fases::CrearFase(r + "/Mapas/Xb", "beta", 2);
         fases::CrearFase(r + "/Mapas/Ya", "Alfa", 2);
         fases::CrearFase(r + "/Mapas/Zc", "alfil", 2);
       },
       {"YA", "ZC", "XB"},
       nullptr},
      {"defaults of Info.ini and Config.ini",
       [](const std::string& r) {
         // An empty CRC and a non-numeric Nivel bring the defaults into play. Name and author read
         // as "Desconocido", version as "1" and level as 1. The update date must be today's date
         // as a whole day number, with no fraction.
         fases::CrearFase(r + "/Mapas/Vacia");
         fases::Escribir(r + "/Mapas/Vacia/Info.ini", "[Configuracion]\r\nCRC=\r\n");
         fases::Escribir(r + "/Mapas/Vacia/Config.ini", "[Datos]\r\nNivel=uno\r\n");
       },
       {"VACIA"},
       [](const TLista& l, const std::string&) {
         EXPECT_EQ(l[0]->Nombre, "Desconocido");
         EXPECT_EQ(l[0]->Autor, "Desconocido");
         EXPECT_EQ(l[0]->Version, "1");
         EXPECT_EQ(l[0]->Observaciones, "");
         EXPECT_EQ(l[0]->Nivel, 1);
         EXPECT_NEAR(l[0]->FechaActualizacion, std::floor(TIniFile::AhoraDateTime()), 1.0);
         EXPECT_EQ(l[0]->FechaActualizacion, std::floor(l[0]->FechaActualizacion));
         EXPECT_FALSE(l[0]->Pasada);
       }},
  };
}

class CatalogoCasos : public testing::TestWithParam<TCasoCatalogo> {};

// A stale entry is put in first and must not survive, so the scan replaces the list rather than
// adding to it. Every listed stage must get a 120 x 96 opaque preview keyed by its Carpeta and a
// 32-character digest, and no unpacked copy may remain.
TEST_P(CatalogoCasos, ScanListsTheStagesOfThisGame) {
  const TCasoCatalogo& caso = GetParam();
  pruebas::CarpetaTemporal t;
  fs::create_directories(t / "Mapas");
  caso.Preparar(t.Ruta());

  TLista lista;
  lista.push_back(std::make_unique<TVRXInfoMapa>());  // an earlier scan's entry goes
  TDXImageList previews;
  TImagen defecto("PreviewDefecto", fases::Lienzo(120, 96, 0xABCDEF));
  CargarCatalogo(lista, t / "Mapas", kTipoJuego, &defecto, previews);

  std::vector<std::string> carpetas;
  for (const auto& f : lista) carpetas.push_back(f->Carpeta);
  EXPECT_EQ(carpetas, caso.Esperadas);
  EXPECT_FALSE(fs::exists(t / "Mapas/_UNZIP")) << "no unpacked copy is left";
  ASSERT_EQ(previews.Count(), static_cast<int>(lista.size()));
  for (const auto& f : lista) {
    const TImagen* p = previews.Find(f->Carpeta);
    ASSERT_NE(p, nullptr) << f->Carpeta;
    EXPECT_EQ(p->AnchoPatron(), 120);
    EXPECT_EQ(p->AltoPatron(), 96);
    EXPECT_FALSE(p->Transparent);
    EXPECT_EQ(f->Huella.size(), 32u);
  }
  if (caso.Comprobar && lista.size() == caso.Esperadas.size()) caso.Comprobar(lista, t.Ruta());
}

// Same naming rule as the load cases: any byte that is not a letter or digit becomes '_'.
INSTANTIATE_TEST_SUITE_P(Casos, CatalogoCasos, testing::ValuesIn(Casos()), [](const auto& caso) {
  std::string n;
  for (const char* c = caso.param.Caso; *c; ++c) n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return n;
});

// A stage's own preview is used when present. A missing file, or a name that leaves the stage
// folder, falls back to the default picture.
TEST(Catalogo, PreviewsComeFromTheStageElseTheDefault) {
  pruebas::CarpetaTemporal t;
  fases::CrearFase(t / "Mapas/Propia");
  fases::CrearFase(t / "Mapas/SinFichero");
  fs::remove(t / "Mapas/SinFichero/preview.png");
  fases::CrearFase(t / "Mapas/Insegura");
  TIniFile(t / "Mapas/Insegura/Info.ini").WriteString("Datos", "Preview", "..\\Propia\\preview.png");

  TLista lista;
  TDXImageList previews;
  TImagen defecto("PreviewDefecto", fases::Lienzo(120, 96, 0xABCDEF));
  CargarCatalogo(lista, t / "Mapas", kTipoJuego, &defecto, previews);
  ASSERT_EQ(lista.size(), 3u);

  uint32_t color = 0;
  ASSERT_TRUE(previews.Find("PROPIA")->Pixel(5, 5, color));
  EXPECT_EQ(color, 0x123456u);
  ASSERT_TRUE(previews.Find("SINFICHERO")->Pixel(5, 5, color));
  EXPECT_EQ(color, 0xABCDEFu);
  ASSERT_TRUE(previews.Find("INSEGURA")->Pixel(5, 5, color));
  EXPECT_EQ(color, 0xABCDEFu) << "a name leaving the stage folder counts as missing";

  // Without a default picture every stage still gets its 120 x 96 item.
  CargarCatalogo(lista, t / "Mapas", kTipoJuego, nullptr, previews);
  ASSERT_EQ(previews.Count(), 3);
  EXPECT_EQ(previews.Find("SINFICHERO")->Width(), 120);
}

TEST(Catalogo, OrderByLevelThenUpperCaseName) {
  struct TCaso {
    int16_t NivelA;
    const char* NombreA;
    int16_t NivelB;
    const char* NombreB;
    int Esperado;
  };
  // Each expected result must come out negated when the pair is swapped. For example level 2
  // "beta" against "Alfa" gives 1. The two single high bytes compare equal, so upper-casing is not
  // limited to ASCII here.
  const TCaso casos[] = {
      {1, "zeta", 2, "alfa", -1},       {2, "alfa", 1, "zeta", 1},       {2, "beta", 2, "Alfa", 1},
      {2, "alfa", 2, "ALFA", 0},        {0, "b", 0, "B", 0},              {3, "\xE9l", 3, "F", 1},  // É after F
      {3, "\xE9", 3, "\xC9", 0},        {-1, "a", 0, "a", -1},
  };
  for (const TCaso& c : casos) {
    TVRXInfoMapa a, b;
    a.Nivel = c.NivelA;
    a.Nombre = c.NombreA;
    b.Nivel = c.NivelB;
    b.Nombre = c.NombreB;
    EXPECT_EQ(CompararInfoMapa(a, b), c.Esperado) << c.NombreA << " / " << c.NombreB;
    EXPECT_EQ(CompararInfoMapa(b, a), -c.Esperado) << c.NombreB << " / " << c.NombreA;
  }
}

// ---------------------------------------------------------------------------
// Stage digest

TEST(Huella, MatchesAnIndependentComputation) {
  // The expected digest joins the MD5 hex of mapa.pmg, eventos.pme, Config.ini, Enemigos.ini and
  // Graficos.ini in that order. It then adds the MD5 of the Enemigos and Graficos sizes as two
  // "%06d" numbers and takes the MD5 of the whole text. Only files directly in Graficos count, and
  // the Enemigos size is the 1234 bytes written here.
  pruebas::CarpetaTemporal t;
  const std::string f = t / "Fase";
  fases::CrearFase(f);
  fases::Escribir(f + "/Enemigos/propio.png", std::string(1234, 'e'));
  fases::Escribir(f + "/Enemigos.ini", "[Enemy01B]\r\nNHits=3\r\n");
  fases::Escribir(f + "/Graficos/sub/no-cuenta.png", std::string(999, 's'));
  fases::Escribir(f + "/Info.ini", "[Configuracion]\r\nCRC=cambia\r\n");  // not part of the digest

  std::string cadena;
  for (const char* n : {"mapa.pmg", "eventos.pme", "Config.ini", "Enemigos.ini", "Graficos.ini"})
    cadena += md5::DeTexto(fases::Leer(f + "/" + n));
  uintmax_t graficos = 0;
  for (const auto& e : fs::directory_iterator(f + "/Graficos"))
    if (e.is_regular_file()) graficos += e.file_size();
  char tamanos[64];
  std::snprintf(tamanos, sizeof tamanos, "%06d%06d", 1234, static_cast<int>(graficos));
  cadena += md5::DeTexto(tamanos);
  const std::string esperada = md5::DeTexto(cadena);

  EXPECT_EQ(CalcularHuellaCarpeta(f), esperada);
  // Info.ini does not count; every digested file does.
  fases::Escribir(f + "/Info.ini", "[Configuracion]\r\nCRC=otra\r\n");
  EXPECT_EQ(CalcularHuellaCarpeta(f), esperada);
  // One extra byte in a digested file must change the digest.
  fases::Escribir(f + "/eventos.pme", fases::Leer(f + "/eventos.pme") + " ");
  EXPECT_NE(CalcularHuellaCarpeta(f), esperada);
}

TEST(Huella, FolderSizeTexts) {
  struct TCaso {
    const char* Caso;
    std::function<void(const std::string&)> Preparar;
    const char* Tamanos;  // the size text the digest must use
  };
  // Sets the file length without writing data, so sizes in the gigabytes cost no disk.
  const auto disperso = [](const std::string& ruta, uintmax_t n) {
    fases::Escribir(ruta, "");
    fs::resize_file(ruta, n);  // sparse: no disk space used
  };
  // The sizes are summed as signed 32-bit values and printed with "%06d". 1234567 simply widens
  // the text. 2147483647 + 2 wraps to -2147483647, and 3000000000 reads as 3000000000 - 4294967296
  // = -1294967296.
  const TCaso casos[] = {
      {"no folders", [](const std::string&) {}, "000000000000"},
      {"no Enemigos folder", [](const std::string& f) { fases::Escribir(f + "/Graficos/a", std::string(10, 'a')); },
       "000000000010"},
      {"folders found without regard to case",
       [](const std::string& f) {
         fases::Escribir(f + "/graficos/a", std::string(7, 'a'));
         fases::Escribir(f + "/ENEMIGOS/b", std::string(3, 'b'));
       },
       "000003000007"},
      {"subfolders count nothing",
       [](const std::string& f) {
         fases::Escribir(f + "/Graficos/a", std::string(5, 'a'));
         fases::Escribir(f + "/Graficos/sub/b", std::string(100, 'b'));
       },
       "000000000005"},
      {"more than 999999 bytes", [&](const std::string& f) { disperso(f + "/Graficos/grande", 1234567); },
       "0000001234567"},
      {"wraps around as a signed 32-bit sum",
       [&](const std::string& f) {
         disperso(f + "/Enemigos/a", 2147483647);
         disperso(f + "/Enemigos/b", 2);
         disperso(f + "/Graficos/c", 3000000000u);
       },
       "-2147483647-1294967296"},
  };
  for (const TCaso& c : casos) {
    pruebas::CarpetaTemporal t;
    c.Preparar(t.Ruta());
    // A folder without the five files digests each as MD5 of empty text, so only the size text
    // varies between cases.
    const std::string vacio = md5::DeTexto("");
    const std::string esperada = md5::DeTexto(vacio + vacio + vacio + vacio + vacio + md5::DeTexto(c.Tamanos));
    EXPECT_EQ(CalcularHuellaCarpeta(t.Ruta()), esperada) << c.Caso;
  }
}

// Non-recursive, only the 10 bytes at the top count. Recursive gives 10 + 20 + 40 = 70: the hidden
// folder's 80 is skipped and the link to sub is not followed. A trailing slash is accepted, and a
// missing folder sizes 0.
TEST(Huella, FolderSizeOnlyEntersVisibleSubfoldersWhenRecursive) {
  pruebas::CarpetaTemporal t;
  fases::Escribir(t / "a", std::string(10, 'a'));
  fases::Escribir(t / "sub/b", std::string(20, 'b'));
  fases::Escribir(t / "sub/mas/c", std::string(40, 'c'));
  fases::Escribir(t / ".oculta/d", std::string(80, 'd'));
  fs::create_symlink(t / "sub", t / "enlace");
  EXPECT_EQ(TamanoCarpeta(t.Ruta(), false), 10);
  EXPECT_EQ(TamanoCarpeta(t.Ruta() + "/", true), 70);
  EXPECT_EQ(TamanoCarpeta(t / "no-existe", true), 0);
}

}  // namespace
