// Ini files with private-profile rules: lookups, typed reads, and writes that
// keep every byte they do not own (stage files are digested byte by byte).
#include "platform/Ini.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Each test works on Config.ini in a fresh temporary folder. Poner and Bytes use binary streams,
// so line ends and every byte are written and compared exactly.
class Ini : public ::testing::Test {
protected:
  void SetUp() override {
    char plantilla[] = "/tmp/fzo_ini_XXXXXX";
    ASSERT_NE(mkdtemp(plantilla), nullptr);
    carpeta = plantilla;
    ruta = carpeta + "/Config.ini";
  }
  void TearDown() override { fs::remove_all(carpeta); }

  void Poner(const std::string& datos, const std::string& r = "") {
    std::ofstream(r.empty() ? ruta : r, std::ios::binary | std::ios::trunc) << datos;
  }
  std::string Bytes(const std::string& r = "") {
    std::ifstream f(r.empty() ? ruta : r, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // Sets an old time stamp, so that any rewrite shows.
  void Envejecer() {
    // Sets both access and modification time to a fixed value in the past. A later rewrite then
    // shows up as a changed st_mtim.
    const timespec t[2] = {{978307200, 0}, {978307200, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, ruta.c_str(), t, 0), 0);
  }
  struct stat Estado() {
    struct stat st {};
    EXPECT_EQ(stat(ruta.c_str(), &st), 0);
    return st;
  }

  std::string carpeta, ruta;
};

// Covers comment lines, a key before any section, blanks around names, quotes, a duplicate key and
// a duplicate section in other case, a line without '=', and a last line with no line end.
const char* const kLectura =
    "; Configuracion=no es clave\r\n"
    "Suelta=fuera de seccion\r\n"
    "[General]\r\n"
    "Nombre =  Frelkin  \r\n"
    "; Comentario=no\r\n"
    "Citado=\" con blancos \"\r\n"
    "Simple='x'\r\n"
    "Mixto=\"abc'\r\n"
    "Vacio=\r\n"
    "nombre=segundo\r\n"
    "SinIgual\r\n"
    "Igual=a=b\r\n"
    "  [ Otra ]  \r\n"
    "\tClave\t=\t1\t\r\n"
    "[Vacia]\r\n"
    "[general]\r\n"
    "Nombre=tercero\r\n"
    "SoloDespues=1\r\n"
    "[Espa\xF1" "a]\r\n"
    "\xD1U=ok";

TEST_F(Ini, LecturaConReglasDePerfilPrivado) {
  Poner(kLectura);
  TIniFile ini(ruta);
  struct Caso {
    const char* seccion;
    const char* clave;
    const char* valor;
  };
  const Caso casos[] = {
      {"GENERAL", "nombre", "Frelkin"},          // case, trimming, first occurrence
      {" General ", " Nombre ", "Frelkin"},
      {"General", "Citado", " con blancos "},    // one pair of quotes removed, inside kept
      {"General", "Simple", "x"},
      {"General", "Mixto", "\"abc'"},            // quotes that do not match stay
      {"General", "Vacio", ""},                  // present and empty: not the default
      {"General", "Igual", "a=b"},
      {"General", "Falta", "DEF"},
      {"General", "SinIgual", "DEF"},
      {"General", "; Comentario", "DEF"},
      {"General", "SoloDespues", "DEF"},         // only the first [General] counts
      {"otra", "clave", "1"},
      {"", "Suelta", "DEF"},
      {"NoHay", "Nombre", "DEF"},
      {"ESPA\xD1" "A", "\xF1u", "ok"},           // Windows-1252 folding, no final line end
  };
  // "DEF" is the default, so cases expecting it mean the key was not found.
  for (const Caso& c : casos) EXPECT_EQ(ini.ReadString(c.seccion, c.clave, "DEF"), c.valor) << c.seccion << "/" << c.clave;

  using V = std::vector<std::string>;
  // Keys come from the first [General] only, in file order and with their file spelling. The
  // second "nombre", the line without '=', and SoloDespues are left out.
  EXPECT_EQ(ini.ReadSection("general"), (V{"Nombre", "Citado", "Simple", "Mixto", "Vacio", "Igual"}));
  EXPECT_EQ(ini.ReadSections(), (V{"General", "Otra", "Vacia", "Espa\xF1" "a"}));
  EXPECT_TRUE(ini.SectionExists("OTRA"));
  // [Vacia] is listed by ReadSections but has no keys, and SectionExists is expected to report it
  // as absent.
  EXPECT_FALSE(ini.SectionExists("Vacia"));
  EXPECT_FALSE(ini.SectionExists("NoHay"));
  EXPECT_TRUE(ini.ValueExists("general", "VACIO"));
  EXPECT_FALSE(ini.ValueExists("general", "SinIgual"));

  TIniFile falta(carpeta + "/no_existe.ini");
  EXPECT_EQ(falta.ReadString("General", "Nombre", "DEF"), "DEF");
  EXPECT_EQ(falta.ReadInteger("General", "Nombre", 7), 7);
  EXPECT_TRUE(falta.ReadSections().empty());
  // Reading a missing file gives defaults and must not create the file.
  EXPECT_FALSE(fs::exists(carpeta + "/no_existe.ini"));
}

TEST_F(Ini, LecturasConTipo) {
  Poner("[N]\r\na=12\r\nb= $1F\r\nc=0x10\r\nd=12abc\r\ne=\r\nf=1.5\r\ng=0,22\r\nh=-3\r\n"
        "i=99999999999\r\nj=\"7\"\r\nk=1e3\r\nl=0\r\nm=\r\n");
  TIniFile ini(ruta);
  // Def marks a value that does not read as an integer, so ReadBool falls back to its default.
  // That is why it is called with both false and true.
  enum { Falso, Cierto, Def };
  struct Caso {
    const char* clave;
    int entero;  // default -1
    int logico;
    double real;  // default -9
  };
  // Integers accept decimal, '$' hex and "0x" hex, and quotes are removed first. Trailing junk, an
  // empty value, a fraction, an overflow and an exponent give the default. ReadFloat takes "0,22"
  // as 0.22 and "1e3" as 1000, but not hex.
  const Caso casos[] = {
      {"a", 12, Cierto, 12},   {"b", 31, Cierto, -9},  {"c", 16, Cierto, -9},  {"d", -1, Def, -9},
      {"e", -1, Def, -9},      {"f", -1, Def, 1.5},    {"g", -1, Def, 0.22},   {"h", -3, Cierto, -3},
      {"i", -1, Def, 99999999999.0}, {"j", 7, Cierto, 7}, {"k", -1, Def, 1000}, {"l", 0, Falso, 0},
      {"falta", -1, Def, -9},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(ini.ReadInteger("n", c.clave, -1), c.entero) << c.clave;
    EXPECT_EQ(ini.ReadBool("n", c.clave, false), c.logico == Cierto) << c.clave;
    EXPECT_EQ(ini.ReadBool("n", c.clave, true), c.logico != Falso) << c.clave;
    EXPECT_DOUBLE_EQ(ini.ReadFloat("n", c.clave, -9), c.real) << c.clave;
  }
}

const char* const kConfig =
    "; Configuraci\xF3n\r\n"
    "[Pantalla]\r\n"
    "  VerFrames = 0 \r\n"
    "Transparencias=1\r\n"
    "\r\n"
    "[Volumen]\r\n"
    "Sonido=80\r\n"
    "; fin\r\n"
    "\r\n";

TEST_F(Ini, CambiarUnValorSoloTocaSuLinea) {
  Poner(kConfig);
  TIniFile ini(ruta);
  ASSERT_TRUE(ini.WriteInteger("pantalla", "VERFRAMES", 1));
  std::string esperado = kConfig;
  // The 16-character line "  VerFrames = 0 " is replaced by "VerFrames=1" in the form the writer
  // uses. The key keeps its file spelling, and every other byte stays as it was.
  esperado.replace(esperado.find("  VerFrames = 0 "), 16, "VerFrames=1");
  EXPECT_EQ(Bytes(), esperado);
  EXPECT_TRUE(ini.ReadBool("Pantalla", "VerFrames", false));
}

TEST_F(Ini, EscribirElMismoValorNoTocaElFichero) {
  Poner(kConfig);
  Envejecer();
  const struct stat antes = Estado();
  TIniFile ini(ruta);
  // All these calls are no-ops: the same values as on disk, and deletions of a missing key and a
  // missing section. The file must keep its inode, its old time stamp and its bytes.
  EXPECT_TRUE(ini.WriteBool("Pantalla", "VerFrames", false));      // " 0 " on disk: the same value
  EXPECT_TRUE(ini.WriteString("PANTALLA", "transparencias", "1"));
  EXPECT_TRUE(ini.WriteInteger("Volumen", "Sonido", 80));
  EXPECT_TRUE(ini.DeleteKey("Volumen", "NoHay"));
  EXPECT_TRUE(ini.EraseSection("NoHay"));
  EXPECT_TRUE(ini.UpdateFile());
  const struct stat despues = Estado();
  EXPECT_EQ(despues.st_ino, antes.st_ino);
  EXPECT_EQ(despues.st_mtim.tv_sec, antes.st_mtim.tv_sec);
  EXPECT_EQ(despues.st_mtim.tv_nsec, antes.st_mtim.tv_nsec);
  EXPECT_EQ(Bytes(), kConfig);
}

TEST_F(Ini, DondeVanLasClavesYSeccionesNuevas) {
  struct Caso {
    const char* nombre;
    std::string antes;
    const char *seccion, *clave, *valor;
    std::string despues;
  };
  // A new key goes after the section's last key, before trailing blank lines and comments. A new
  // section is appended at the end. LF-only files keep LF, a missing final line end is added
  // before the new text, and CR and LF inside a value each become a blank.
  const Caso casos[] = {
      {"tras la ultima clave, antes de blancos", kConfig, "pantalla", "Nueva", "x",
       "; Configuraci\xF3n\r\n[Pantalla]\r\n  VerFrames = 0 \r\nTransparencias=1\r\nNueva=x\r\n\r\n"
       "[Volumen]\r\nSonido=80\r\n; fin\r\n\r\n"},
      {"antes de un comentario final", kConfig, "Volumen", "Musica", "50",
       "; Configuraci\xF3n\r\n[Pantalla]\r\n  VerFrames = 0 \r\nTransparencias=1\r\n\r\n"
       "[Volumen]\r\nSonido=80\r\nMusica=50\r\n; fin\r\n\r\n"},
      {"seccion nueva al final", kConfig, "Teclas", "Pause", "19",
       std::string(kConfig) + "[Teclas]\r\nPause=19\r\n"},
      {"sin fin de linea final: clave", "[A]\r\nx=1", "A", "z", "3", "[A]\r\nx=1\r\nz=3\r\n"},
      {"sin fin de linea final: seccion", "[A]\r\nx=1", "B", "y", "2", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
      {"seccion sin claves", "[A]\r\n[B]\r\nb=1\r\n", "a", "k", "1", "[A]\r\nk=1\r\n[B]\r\nb=1\r\n"},
      {"grafia de la clave del fichero", "[A]\r\nMiClave=1\r\n", "a", "MICLAVE", "2", "[A]\r\nMiClave=2\r\n"},
      {"valor sin fin de linea", "[A]\r\nx=1", "A", "x", "22", "[A]\r\nx=22"},
      {"solo LF: cambio", "[A]\nx=1\n\n[B]\ny=2\n", "A", "x", "5", "[A]\nx=5\n\n[B]\ny=2\n"},
      {"solo LF: clave", "[A]\nx=1\n\n[B]\ny=2\n", "A", "n", "1", "[A]\nx=1\nn=1\n\n[B]\ny=2\n"},
      {"solo LF: seccion", "[A]\nx=1\n", "C", "k", "v", "[A]\nx=1\n[C]\nk=v\n"},
      {"fichero vacio", "", "S", "k", "v", "[S]\r\nk=v\r\n"},
      {"salto de linea en el valor", "[A]\r\n", "A", "k", "a\r\nb", "[A]\r\nk=a  b\r\n"},
  };
  // Each case starts from its own bytes and a fresh object, so no state carries over between
  // cases.
  for (const Caso& c : casos) {
    Poner(c.antes);
    TIniFile ini(ruta);
    EXPECT_TRUE(ini.WriteString(c.seccion, c.clave, c.valor)) << c.nombre;
    EXPECT_EQ(Bytes(), c.despues) << c.nombre;
  }

  // A file that does not exist yet is created with CR LF line ends.
  TIniFile nuevo(carpeta + "/Nuevo.ini", 0600);
  ASSERT_TRUE(nuevo.WriteString("Perfil", "Nombre", "ANA"));
  EXPECT_EQ(Bytes(carpeta + "/Nuevo.ini"), "[Perfil]\r\nNombre=ANA\r\n");
  struct stat st;
  ASSERT_EQ(stat((carpeta + "/Nuevo.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(Ini, BorrarClavesYSecciones) {
  const std::string base = "[A]\r\nx=1\r\n; nota\r\ny=2\r\n\r\n[B]\r\nz=3\r\n[a]\r\nw=4\r\n";
  struct Caso {
    bool seccion;
    const char *nombre, *clave;
    std::string despues;
  };
  // DeleteKey only touches the named key in [A]; [a] is not touched. EraseSection removes every
  // section of that name in any case, together with its comment and blank lines.
  const Caso casos[] = {
      {false, "a", "X", "[A]\r\n; nota\r\ny=2\r\n\r\n[B]\r\nz=3\r\n[a]\r\nw=4\r\n"},
      {false, "B", "z", "[A]\r\nx=1\r\n; nota\r\ny=2\r\n\r\n[B]\r\n[a]\r\nw=4\r\n"},
      {true, "A", "", "[B]\r\nz=3\r\n"},  // every [A], with its comments and blank lines
      {true, "b", "", "[A]\r\nx=1\r\n; nota\r\ny=2\r\n\r\n[a]\r\nw=4\r\n"},
  };
  for (const Caso& c : casos) {
    Poner(base);
    TIniFile ini(ruta);
    EXPECT_TRUE(c.seccion ? ini.EraseSection(c.nombre) : ini.DeleteKey(c.nombre, c.clave));
    EXPECT_EQ(Bytes(), c.despues) << c.nombre << "/" << c.clave;
  }
}

TEST_F(Ini, UnLoteEscribeUnaSolaVezAlTerminar) {
  Poner(kConfig);
  TIniFile ini(ruta);
  {
    // While a Lote is open, writes stay in the object. Only the end of the outermost Lote writes
    // the file, once, with the last values: here Sonido=60, not 50.
    TIniFile::Lote lote(ini);
    ASSERT_TRUE(ini.WriteInteger("Volumen", "Sonido", 50));
    {
      // The end of this inner Lote does not write anything, as the check on the bytes just after
      // shows.
      TIniFile::Lote interior(ini);
      ASSERT_TRUE(ini.WriteString("Teclas", "Pause", "19"));
    }
    EXPECT_EQ(Bytes(), kConfig);  // nothing on disk yet
    EXPECT_EQ(ini.ReadInteger("volumen", "sonido", 0), 50);  // but this object sees it
    ASSERT_TRUE(ini.WriteInteger("Volumen", "Sonido", 60));
  }
  std::string esperado = kConfig;
  esperado.replace(esperado.find("Sonido=80"), 9, "Sonido=60");
  esperado += "[Teclas]\r\nPause=19\r\n";
  EXPECT_EQ(Bytes(), esperado);

  // UpdateFile inside a Lote writes at once.
  TIniFile::Lote lote(ini);
  ASSERT_TRUE(ini.WriteString("Teclas", "Pause", "20"));
  EXPECT_EQ(Bytes(), esperado);
  EXPECT_TRUE(ini.UpdateFile());
  EXPECT_EQ(ini.ReadString("Teclas", "Pause", ""), "20");
  TIniFile otro(ruta);
  EXPECT_EQ(otro.ReadString("Teclas", "Pause", ""), "20");
}

TEST_F(Ini, CadaLecturaVeElFicheroDeAhora) {
  Poner("[A]\r\nx=1\r\n");
  // Two objects on one path: each read must see what the other one wrote, so no object can keep
  // serving an old copy of the file.
  TIniFile a(ruta), b(ruta);
  EXPECT_EQ(b.ReadInteger("A", "x", 0), 1);
  ASSERT_TRUE(a.WriteInteger("A", "x", 2));
  EXPECT_EQ(b.ReadInteger("A", "x", 0), 2);
  ASSERT_TRUE(b.WriteInteger("A", "y", 3));
  EXPECT_EQ(a.ReadInteger("A", "y", 0), 3);
  EXPECT_EQ(a.ReadInteger("A", "x", 0), 2);

  // Rewritten in place with the same size: the time stamp tells.
  Envejecer();
  EXPECT_EQ(a.ReadInteger("A", "x", 0), 2);
  // The file keeps its size, and only the newer time stamp, set after Envejecer, can show the
  // rewrite.
  Poner("[A]\r\nx=7\r\ny=3\r\n");
  EXPECT_EQ(a.ReadInteger("A", "x", 0), 7);

  fs::remove(ruta);
  // Once the file is deleted, reads fall back to their defaults.
  EXPECT_EQ(a.ReadInteger("A", "x", 0), 0);
}

TEST_F(Ini, UnaEscrituraFallidaDejaElFicheroComoEstaba) {
  // The path is a folder: nothing can be written there.
  fs::create_directories(ruta);
  TIniFile carpetaIni(ruta);
  EXPECT_FALSE(carpetaIni.WriteString("A", "x", "1"));
  EXPECT_TRUE(fs::is_directory(ruta));
  fs::remove(ruta);

  // The folder is gone: the write fails and the object forgets the change.
  const std::string otraCarpeta = carpeta + "/sub";
  fs::create_directories(otraCarpeta);
  TIniFile ini(otraCarpeta + "/x.ini");
  fs::remove(otraCarpeta);
  // The failed write is dropped from the object as well, so the next read gives the default.
  EXPECT_FALSE(ini.WriteString("A", "x", "1"));
  EXPECT_EQ(ini.ReadString("A", "x", "DEF"), "DEF");

  // The same inside a Lote: the failure is reported by the next UpdateFile.
  {
    TIniFile::Lote lote(ini);
    // Inside a Lote the write returns true. The flush at the end of the Lote fails and discards
    // the change, and that failure is reported once, by the next UpdateFile.
    EXPECT_TRUE(ini.WriteString("A", "x", "1"));
  }
  EXPECT_EQ(ini.ReadString("A", "x", "DEF"), "DEF");
  EXPECT_FALSE(ini.UpdateFile());
  EXPECT_TRUE(ini.UpdateFile());

  // An existing file survives a failed write untouched.
  Poner("[A]\r\nx=1\r\n");
  TIniFile bien(ruta);
  // An empty section or key name is refused, and the existing file stays byte for byte the same.
  EXPECT_FALSE(bien.WriteString("", "x", "2"));
  EXPECT_FALSE(bien.WriteString("A", "", "2"));
  EXPECT_EQ(Bytes(), "[A]\r\nx=1\r\n");
}

TEST_F(Ini, FechasYReales) {
  // Day zero is the date in this first call. The whole part counts days from it and the fraction
  // is the time of day: two days later at 12 o'clock is 2.5. For a day before day zero the
  // fraction goes away from zero, so 06:00 on day -1 gives -1.25.
  EXPECT_EQ(TIniFile::FechaDateTime(1899, 12, 30), 0);
  EXPECT_EQ(TIniFile::FechaDateTime(2000, 1, 1), 36526);
  EXPECT_DOUBLE_EQ(TIniFile::FechaDateTime(1900, 1, 1, 12), 2.5);
  EXPECT_DOUBLE_EQ(TIniFile::FechaDateTime(1899, 12, 29, 6), -1.25);  // time counted away from zero

  Poner("");
  TIniFile ini(ruta);
  const double t = TIniFile::FechaDateTime(2026, 12, 12, 21, 43, 30);
  ASSERT_TRUE(ini.WriteDateTime("F", "Hora", t));
  ASSERT_TRUE(ini.WriteDate("F", "Dia", t));
  ASSERT_TRUE(ini.WriteDateTime("F", "Antigua", -1.25));
  ASSERT_TRUE(ini.WriteFloat("F", "Real", 0.22));
  // Dates are written as year-month-day with zero padding and hours, minutes and seconds.
  // WriteDate keeps only the date, and the float is written with a dot.
  EXPECT_EQ(Bytes(), "[F]\r\nHora=2026-12-12 21:43:30\r\nDia=2026-12-12\r\nAntigua=1899-12-29 06:00:00\r\nReal=0.22\r\n");
  EXPECT_DOUBLE_EQ(ini.ReadDateTime("F", "Hora", 0), t);
  EXPECT_DOUBLE_EQ(ini.ReadDateTime("F", "Dia", 0), std::trunc(t));
  EXPECT_DOUBLE_EQ(ini.ReadDateTime("F", "Antigua", 0), -1.25);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("F", "Real", 0), 0.22);

  struct Caso {
    const char* texto;
    double valor;  // -1 = not a date
  };
  // Reads accept day/month/year with a four-digit year, and year-month-day with an optional time
  // that has or lacks seconds. An impossible day or month, a non-leap February 29, trailing text,
  // a two-digit year, hour 25, minute 60 or a bare number gives the default -1.
  const Caso casos[] = {
      {"12/12/2026 21:43:30", t},
      {"12/12/2026", std::trunc(t)},
      {"5/3/2026", TIniFile::FechaDateTime(2026, 3, 5)},
      {"2026-12-12 21:43", TIniFile::FechaDateTime(2026, 12, 12, 21, 43)},
      {"2024-02-29", TIniFile::FechaDateTime(2024, 2, 29)},
      {"2026-13-01", -1}, {"31/02/2026", -1}, {"2025-02-29", -1}, {"2026-12-12x", -1}, {"12/12/26", -1},
      {"", -1}, {"hoy", -1}, {"2026-12-12 25:00", -1}, {"2026-12-12 21:60", -1}, {"45000", -1},
  };
  for (const Caso& c : casos) {
    ASSERT_TRUE(ini.WriteString("G", "v", c.texto));
    EXPECT_DOUBLE_EQ(ini.ReadDateTime("G", "v", -1), c.valor) << c.texto;
  }

  const double ahora = TIniFile::AhoraDateTime();
  EXPECT_GT(ahora, TIniFile::FechaDateTime(2020, 1, 1));
  ASSERT_TRUE(ini.WriteDateTime("F", "Ahora", ahora));
  // A round trip may lose up to one second, which is 1/86400 of a day.
  EXPECT_NEAR(ini.ReadDateTime("F", "Ahora", 0), ahora, 1.0 / 86400);
}

}  // namespace
