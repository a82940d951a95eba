// The stage tool, run as a program: digest, check and fix-crc.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "tests/Ayudas.h"
#include "tests/FasesPrueba.h"

namespace {

namespace fs = std::filesystem;

struct TSalida {
  int Codigo = -1;
  std::string Texto;  // stdout and stderr
};

// Wraps the text in single quotes for the shell and turns each embedded quote into '\'' (close,
// escaped quote, reopen), so a path like it's becomes 'it'\''s' and reaches the tool as one
// argument.
std::string Comillas(const std::string& s) {
  std::string r = "'";
  for (char c : s) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return r + "'";
}

// Runs the tool through the shell with stderr merged into stdout and reads until end of file
// before pclose, so Texto holds everything both streams printed. Codigo stays -1 if popen fails or
// the tool was ended by a signal rather than exiting.
TSalida Ejecutar(const std::string& argumentos) {
  TSalida s;
  FILE* f = popen((Comillas(HERRAMIENTA_FASE) + " " + argumentos + " 2>&1").c_str(), "r");
  if (!f) return s;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.Texto.append(buf, n);
  const int estado = pclose(f);
  s.Codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
  return s;
}

// Trailing newlines are stripped first, so "a\nstatus 0\n\n" gives "status 0"; text with no
// newline is returned whole.
std::string UltimaLinea(const std::string& texto) {
  std::string t = texto;
  while (!t.empty() && t.back() == '\n') t.pop_back();
  const size_t nl = t.rfind('\n');
  return nl == std::string::npos ? t : t.substr(nl + 1);
}

// A program folder with the game-wide enemies and one good stage, also
// packed as an archive elsewhere.
class HerramientaFase : public testing::Test {
protected:
  // Order matters: the game-wide enemies, then the stage, then its CRC (Huella is the digest
  // written), and only then the archive, so the archive carries the CRC already set. The ASSERT
  // stops the test if packing fails.
  void SetUp() override {
    fases::CrearEnemigosJuego(T.Ruta());
    fases::CrearFase(Fase());
    Huella = fases::FijarCrc(Fase());
    ASSERT_TRUE(fases::ComprimirCarpeta(Fase(), T / "paquetes/Bosque.zip", "Bosque"));
  }
  std::string Fase() const { return T / "Mapas/Bosque"; }
  // Prefix with a trailing space, used before "check"; digest and fix-crc are run without it.
  std::string Programa() const { return "--programa " + Comillas(T.Ruta()) + " "; }

  pruebas::CarpetaTemporal T;
  std::string Huella;
};

TEST_F(HerramientaFase, DigestOfAFolderAndOfItsArchiveAreEqual) {
  const TSalida carpeta = Ejecutar("digest " + Comillas(Fase()));
  EXPECT_EQ(carpeta.Codigo, 0) << carpeta.Texto;
  // The output must be exactly the digest and one newline, for the folder and for its archive
  // alike.
  EXPECT_EQ(carpeta.Texto, Huella + "\n");
  const TSalida archivo = Ejecutar("digest " + Comillas(T / "paquetes/Bosque.zip"));
  EXPECT_EQ(archivo.Codigo, 0) << archivo.Texto;
  EXPECT_EQ(archivo.Texto, Huella + "\n");
  // A single entry in the package folder shows that digesting the archive extracted nothing next
  // to it.
  EXPECT_EQ(fases::Contenido(T / "paquetes").size(), 1u) << "nothing unpacked beside the archive";

  // Errors: a message and exit status 1.
  fases::Escribir(T / "paquetes/Roto.zip", "PK");
  // A file holding only "PK" and a path that does not exist both give exit 1 and a message with
  // the tool's prefix; no arguments give 2 and --help gives 0.
  for (const std::string& malo : {T / "paquetes/Roto.zip", T / "no-existe"}) {
    const TSalida s = Ejecutar("digest " + Comillas(malo));
    EXPECT_EQ(s.Codigo, 1) << malo;
    EXPECT_NE(s.Texto.find("frelkin-stage: "), std::string::npos) << s.Texto;
  }
  EXPECT_EQ(Ejecutar("").Codigo, 2);
  EXPECT_EQ(Ejecutar("--help").Codigo, 0);
}

TEST_F(HerramientaFase, CheckReportsTheStatusAndFixCrcMendsIt) {
  TSalida s = Ejecutar(Programa() + "check " + Comillas(Fase()));
  EXPECT_EQ(s.Codigo, 0) << s.Texto;
  EXPECT_EQ(UltimaLinea(s.Texto), "status 0") << s.Texto;
  EXPECT_NE(s.Texto.find("level: 3\n"), std::string::npos) << s.Texto;
  EXPECT_NE(s.Texto.find("digest: " + Huella + "\n"), std::string::npos) << s.Texto;
  EXPECT_NE(s.Texto.find("objects: 1\n"), std::string::npos) << s.Texto;
  EXPECT_NE(s.Texto.find("events: 2 "), std::string::npos) << s.Texto;

  s = Ejecutar(Programa() + "check " + Comillas(T / "paquetes/Bosque.zip"));
  EXPECT_EQ(s.Codigo, 0) << s.Texto;
  EXPECT_EQ(UltimaLinea(s.Texto), "status 0") << s.Texto;

  // One byte of Config.ini changed: tampered.
  std::string config = fases::Leer(Fase() + "/Config.ini");
  // "Nivel=" is six characters, so the offset lands on the level digit, turning 3 into 4.
  config[config.find("Nivel=3")+6] = '4';
  fases::Escribir(Fase() + "/Config.ini", config);
  // Digest of the edited folder; Huella is still the CRC stored in Info.ini, and check must print
  // both.
  const std::string nueva = CalcularHuellaCarpeta(Fase());
  s = Ejecutar(Programa() + "check " + Comillas(Fase()));
  EXPECT_NE(s.Codigo, 0);
  EXPECT_EQ(UltimaLinea(s.Texto), "status 3") << s.Texto;
  EXPECT_NE(s.Texto.find(Huella), std::string::npos) << "the CRC written: " << s.Texto;
  EXPECT_NE(s.Texto.find(nueva), std::string::npos) << "the digest found: " << s.Texto;

  // fix-crc writes the new digest into the [Configuracion] CRC key, after which check gives status
  // 0 and reads the new level.
  s = Ejecutar("fix-crc " + Comillas(Fase()));
  EXPECT_EQ(s.Codigo, 0) << s.Texto;
  EXPECT_EQ(TIniFile(Fase() + "/Info.ini").ReadString("Configuracion", "CRC", ""), nueva);
  s = Ejecutar(Programa() + "check " + Comillas(Fase()));
  EXPECT_EQ(s.Codigo, 0) << s.Texto;
  EXPECT_EQ(UltimaLinea(s.Texto), "status 0") << s.Texto;
  EXPECT_NE(s.Texto.find("level: 4\n"), std::string::npos) << s.Texto;

  // fix-crc does not touch archives.
  const std::string zip = fases::Leer(T / "paquetes/Bosque.zip");
  // The archive's bytes are compared before and after to show that the refused fix-crc wrote
  // nothing.
  s = Ejecutar("fix-crc " + Comillas(T / "paquetes/Bosque.zip"));
  EXPECT_EQ(s.Codigo, 1);
  EXPECT_NE(s.Texto.find("folders only"), std::string::npos) << s.Texto;
  EXPECT_EQ(fases::Leer(T / "paquetes/Bosque.zip"), zip);
}

TEST_F(HerramientaFase, CheckListsProblems) {
  // Two problems at once: an object line naming nada.png, and music whose name climbs out with
  // "..\..". The CRC is set again afterwards, so the report names these two and gives status 7.
  fases::Escribir(Fase() + "/mapa.pmg", "3\r\nFrelkin\r\n100,300,1,1,5,roca.png,1,\r\n0,0,1,1,9,nada.png,1,\r\n");
  TIniFile(Fase() + "/Config.ini").WriteString("Musica1", "Nombre", "..\\..\\x.ogg");
  fases::FijarCrc(Fase());
  const TSalida s = Ejecutar(Programa() + "check " + Comillas(Fase()));
  EXPECT_NE(s.Codigo, 0);
  EXPECT_EQ(UltimaLinea(s.Texto), "status 7") << s.Texto;
  EXPECT_NE(s.Texto.find("nada.png"), std::string::npos) << s.Texto;
  EXPECT_NE(s.Texto.find("unsafe name"), std::string::npos) << s.Texto;

  // With the event file removed as well, the status becomes 14 and the file is named, although the
  // earlier problems are still there.
  fs::remove(Fase() + "/eventos.pme");
  const TSalida falta = Ejecutar(Programa() + "check " + Comillas(Fase()));
  EXPECT_EQ(UltimaLinea(falta.Texto), "status 14") << falta.Texto;
  EXPECT_NE(falta.Texto.find("eventos.pme"), std::string::npos) << falta.Texto;
}

}  // namespace
