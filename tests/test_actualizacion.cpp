// Stage and program updates: reading the server's list against the installed
// catalogue, the check on its worker, the questions, and the installs (good
// and hostile archives, hostile folder names, cut downloads).
#include "web/VRXActualizacion.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/Texto.h"
#include "tests/Ayudas.h"
#include "tests/DescargadorFalso.h"
#include "tests/FasesPrueba.h"
#include "web/DialogosActualizacion.h"

namespace {

namespace fs = std::filesystem;
using pruebas::CarpetaTemporal;
using pruebas::DescargadorFalso;

// Only used as the prefix of the addresses the fake downloader answers.
constexpr const char* kBase = "http://lobby.prueba/";

// The folder is stored upper-cased. Together with the "folder in another case" case, this shows
// that server names match the catalogue regardless of case.
std::unique_ptr<TVRXInfoMapa> Instalada(const std::string& carpeta, const std::string& version,
                                        const std::string& huella) {
  auto f = std::make_unique<TVRXInfoMapa>();
  f->Carpeta = texto::Mayusculas(carpeta);
  f->Version = version;
  f->Huella = huella;
  return f;
}

// Starts a check on `catalogo` and reads the reply the fake gives.
struct Comprobacion {
  // The reply is keyed by the full list address, base followed by "online/actualizaciones.php".
  explicit Comprobacion(const std::string& respuesta) {
    Descargas->Respuestas[std::string(kBase) + "online/actualizaciones.php"] = respuesta;
  }
  // Declared before A, like T, so both exist when A's initializer uses them.
  std::shared_ptr<DescargadorFalso> Descargas = std::make_shared<DescargadorFalso>();
  CarpetaTemporal T;
  // Installed program version 22, edition "A".
  TVRXActualizacion A{T.Ruta(), kBase, "", 22, "A", Descargas};
};

// ---------------------------------------------------------------------------
// The comparison with the catalogue.

struct CasoComparacion {
  const char* Caso;
  std::string VersionInstalada;  // empty: not installed
  std::string HuellaInstalada;
  // For example "Nieve#Nieve alta#h1#2": folder Nieve, shown name "Nieve alta", digest h1, version
  // 2.
  std::string Entrada;           // folder # name # digest # version
  // 0 when not installed, 1 when the installed version is lower, 2 when the digest differs and the
  // installed version is not lower.
  int Estado;                    // -1: not offered
};

TEST(ActualizacionComparacion, StagesAreOfferedWhenMissingOlderOrDifferent) {
  const CasoComparacion casos[] = {
      {"missing", "", "", "Nieve#Nieve alta#h1#2", 0},
      {"older installed", "1", "h0", "Nieve#Nieve alta#h1#2", 1},
      {"older installed, same digest", "1", "h1", "Nieve#Nieve alta#h1#2", 1},
      {"same version, another digest", "2", "h0", "Nieve#Nieve alta#h1#2", 2},
      {"same version and digest", "2", "h1", "Nieve#Nieve alta#h1#2", -1},
      {"newer installed, same digest", "5", "h1", "Nieve#Nieve alta#h1#2", -1},
      {"newer installed, another digest", "5", "h0", "Nieve#Nieve alta#h1#2", 2},
      {"folder in another case", "2", "h1", "NIEVE#Nieve alta#h1#2", -1},
      {"installed version not a number", "dos", "h1", "Nieve#Nieve alta#h1#1", 1},
      {"server version not a number", "1", "h1", "Nieve#Nieve alta#h1#x", -1},
      {"server version not a number, another digest", "1", "h0", "Nieve#Nieve alta#h1#x", 2},
  };
  for (const CasoComparacion& c : casos) {
    SCOPED_TRACE(c.Caso);
    std::vector<std::unique_ptr<TVRXInfoMapa>> catalogo;
    // "Bosque" is in both the catalogue and the list with digest hb and version 1, so it is never
    // offered and at most one entry can appear.
    catalogo.push_back(Instalada("Bosque", "1", "hb"));
    if (!c.VersionInstalada.empty()) catalogo.push_back(Instalada("Nieve", c.VersionInstalada, c.HuellaInstalada));
    // The check takes the catalogue (its server knows no list here).
    Comprobacion comprobacion("");
    TVRXActualizacion& b = comprobacion.A;
    b.ComprobarActualizaciones(catalogo);
    // A list starts with "UPDATESBRUMO", and each entry ends with "#$@#".
    ASSERT_TRUE(b.LeerRespuesta("UPDATESBRUMOF#" + c.Entrada + "#$@#F#Bosque#B#hb#1#$@#"));
    if (c.Estado < 0) {
      EXPECT_TRUE(b.Actualizaciones.empty());
    } else {
      ASSERT_EQ(b.Actualizaciones.size(), 1u);
      const TVRXInfoActualizacion& e = *b.Actualizaciones[0];
      EXPECT_EQ(e.TipoActualizacion, "F");
      EXPECT_EQ(e.NombreWeb, "Nieve alta");
      EXPECT_EQ(e.HuellaWeb, "h1");
      EXPECT_EQ(e.EstadoWeb, c.Estado);
      // A new offer starts unselected.
      EXPECT_FALSE(e.Seleccionada);
    }
  }
}

// An installed version of "dos" is read as lower than 1, and a server version of "x" is only
// offered when the digests differ.
TEST(ActualizacionComparacion, TheListIsReadFieldByField) {
  Comprobacion c("");
  std::vector<std::unique_ptr<TVRXInfoMapa>> catalogo;
  c.A.ComprobarActualizaciones(catalogo);
  // Blanks around fields and entries, fields beyond the known ones, entries of
  // other kinds, and a last entry without its end mark.
  ASSERT_TRUE(c.A.LeerRespuesta("UPDATESBRUMO  F#  Uno#Primera#d1#  3 #extra#mas#$@#  \r\n"
                                "X#Otra#cosa#$@#F#Dos#Segunda#d2#-#$@#F#Tres#Tercera#d3#4"));
  // The "X" entry is skipped. Blanks are trimmed, so "  3 " gives 3. The "-" version reads as 0,
  // and the last entry is read even without its end mark.
  ASSERT_EQ(c.A.Actualizaciones.size(), 3u);
  EXPECT_EQ(c.A.Actualizaciones[0]->CarpetaWeb, "Uno");
  EXPECT_EQ(c.A.Actualizaciones[0]->VersionWeb, 3);
  EXPECT_EQ(c.A.Actualizaciones[1]->CarpetaWeb, "Dos");
  EXPECT_EQ(c.A.Actualizaciones[1]->VersionWeb, 0);
  EXPECT_EQ(c.A.Actualizaciones[2]->CarpetaWeb, "Tres");
  EXPECT_EQ(c.A.Actualizaciones[2]->VersionWeb, 4);
  // A blank inside the leading tag makes the whole reply invalid.
  EXPECT_FALSE(c.A.LeerRespuesta("UPDATES BRUMOF#Uno#U#d#1#$@#"));
}

TEST(ActualizacionComparacion, FolderNamesThatCannotBePathsAreSkipped) {
  const std::string largo(256, 'n');
  // Covers dot names, both separators, an absolute path, a drive prefix, blank names, 256
  // characters, a trailing space and a control character.
  const std::string nombres[] = {"..", ".", "a/b", "a\\b", "/etc", "C:fase", "", "   ", largo, "Uno ", "a\x01"};
  for (const std::string& n : nombres) {
    SCOPED_TRACE("folder \"" + n + "\"");
    Comprobacion c("");
    c.A.ComprobarActualizaciones({});
    // The bad entry comes first, so skipping it must not stop the entry after it from being read.
    ASSERT_TRUE(c.A.LeerRespuesta("UPDATESBRUMOF#" + n + "#Mala#d#1#$@#F#Buena#Buena#d#1#$@#"));
    ASSERT_EQ(c.A.Actualizaciones.size(), 1u);
    EXPECT_EQ(c.A.Actualizaciones[0]->CarpetaWeb, "Buena");
    // Blank names, "" and "   ", are skipped without being recorded; every other bad name is kept
    // once in NombresRechazados.
    if (!texto::Recortar(n).empty()) {
      EXPECT_EQ(c.A.NombresRechazados, std::vector<std::string>{n});
    }
  }
  // The longest name that may be a folder is still offered.
  Comprobacion c("");
  c.A.ComprobarActualizaciones({});
  // 255 characters is accepted while 256 is skipped, so the limit is 255.
  ASSERT_TRUE(c.A.LeerRespuesta("UPDATESBRUMOF#" + std::string(255, 'n') + "#Larga#d#1#$@#"));
  EXPECT_EQ(c.A.Actualizaciones.size(), 1u);
}

// Entries read full address # patch address # version # edition, against the installed 22 "A". In
// these cases, version 23 "A" gets state 1 and the patch address; 24 "A" and 22 "B" get state 0
// and the full address; 22 "A" and 21 "Z" are not offered.
TEST(ActualizacionComparacion, ProgramEntriesNewerOrOfAnotherEdition) {
  struct Caso {
    const char* Entrada;
    int Estado;  // -1 not offered
    const char* Direccion;
  };
  const Caso casos[] = {
      {"J#http://x/completo.zip#http://x/desde22.zip#23#A#$@#", 1, "http://x/desde22.zip"},
      {"J#http://x/completo.zip#http://x/desde23.zip#24#A#$@#", 0, "http://x/completo.zip"},
      {"J#http://x/completo.zip#http://x/desde21.zip#22#B#$@#", 0, "http://x/completo.zip"},
      {"J#http://x/completo.zip#http://x/desde21.zip#22#A#$@#", -1, ""},
      {"J#http://x/completo.zip#http://x/desde20.zip#21#Z#$@#", -1, ""},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.Entrada);
    Comprobacion c("");
    c.A.ComprobarActualizaciones({});
    ASSERT_TRUE(c.A.LeerRespuesta(std::string("UPDATESBRUMO") + k.Entrada));
    if (k.Estado < 0) {
      EXPECT_TRUE(c.A.Actualizaciones.empty());
      continue;
    }
    ASSERT_EQ(c.A.Actualizaciones.size(), 1u);
    EXPECT_EQ(c.A.Actualizaciones[0]->TipoActualizacion, "J");
    EXPECT_EQ(c.A.Actualizaciones[0]->EstadoWeb, k.Estado);
    EXPECT_EQ(TVRXActualizacion::DireccionPrograma(*c.A.Actualizaciones[0]), k.Direccion);
  }
}

// Polls the checker the way the menu tick does, for at most five seconds.
bool EsperarLista(TVRXActualizacion& a, bool& avisado) {
  // 500 rounds of 10 ms, so five seconds at most; each RevisarRespuesta plays one menu tick.
  for (int i = 0; i < 500 && !avisado; ++i) {
    a.RevisarRespuesta();
    if (!avisado) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return avisado;
}

TEST(ActualizacionComprobacion, TheWorkersReplyIsReadByTheTickAndOfferedOnce) {
  Comprobacion c("UPDATESBRUMOF#Nueva#Nueva#d#1#$@#");
  int avisos = 0;
  bool avisado = false;
  // Counts the calls, so the test can show that the list is handed over only once.
  c.A.OnActualizaciones = [&](TVRXActualizacion::TLista& l) {
    ++avisos;
    avisado = true;
    EXPECT_EQ(l.size(), 1u);
  };
  c.A.ComprobarActualizaciones({});
  ASSERT_TRUE(EsperarLista(c.A, avisado));
  // The worker made exactly one request, for the list.
  EXPECT_EQ(c.Descargas->LasPedidas(), std::vector<std::string>{std::string(kBase) + "online/actualizaciones.php"});
  // Two more ticks after delivery must not deliver the list again.
  c.A.RevisarRespuesta();
  c.A.RevisarRespuesta();
  EXPECT_EQ(avisos, 1);
}

TEST(ActualizacionComprobacion, NothingIsOfferedWithoutAnUpdateList) {
  // No reply, an HTML page, a list whose only entry equals the catalogue, and a bare tag with no
  // entries.
  const char* respuestas[] = {"", "<html>404</html>", "UPDATESBRUMOF#Igual#Igual#h#1#$@#", "UPDATESBRUMO"};
  for (const char* r : respuestas) {
    SCOPED_TRACE(r);
    Comprobacion c(r);
    bool avisado = false;
    c.A.OnActualizaciones = [&](TVRXActualizacion::TLista&) { avisado = true; };
    std::vector<std::unique_ptr<TVRXInfoMapa>> catalogo;
    catalogo.push_back(Instalada("Igual", "1", "h"));
    c.A.ComprobarActualizaciones(catalogo);
    // Waits up to 5 s for the worker to finish, so that the tick below sees its final reply.
    for (int i = 0; i < 500 && c.A.Comprobando(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(c.A.Comprobando());
    c.A.RevisarRespuesta();
    EXPECT_FALSE(avisado);
  }
}

// A downloader whose list request waits until it is cancelled.
class DescargadorColgado : public IDescargador {
public:
  // Polls Cancelar every 5 ms, up to 6000 times (30 s). It records whether cancellation is what
  // ended the wait, then fails.
  bool Pedir(const std::string&, std::string&, const TOpcionesDescarga& o, std::string*) override {
    Empezado = true;
    for (int i = 0; i < 6000 && !(o.Cancelar && o.Cancelar->load()); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Cancelado = o.Cancelar && o.Cancelar->load();
    return false;
  }
  bool Bajar(const std::string&, const std::string&, const TOpcionesDescarga&, std::string*) override { return false; }
  // Atomic because the worker thread writes them while the test thread reads them.
  std::atomic<bool> Empezado{false}, Cancelado{false};
};

// Leaving the block destroys the updater while its worker is blocked in Pedir. The check after the
// block relies on the destructor having cancelled and ended that worker.
TEST(ActualizacionComprobacion, ClosingCancelsARunningCheck) {
  auto colgado = std::make_shared<DescargadorColgado>();
  CarpetaTemporal t;
  {
    TVRXActualizacion a(t.Ruta(), kBase, "", 22, "A", colgado);
    a.ComprobarActualizaciones({});
    for (int i = 0; i < 500 && !colgado->Empezado; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(colgado->Empezado);
    EXPECT_TRUE(a.Comprobando());
    // A second check while one runs starts nothing.
    a.ComprobarActualizaciones({});
  }
  EXPECT_TRUE(colgado->Cancelado);
}

// ---------------------------------------------------------------------------
// The questions.

// The game side: answers the questions from a script, records what is shown.
class JuegoFalsoActualizacion : public IJuegoActualizacion {
public:
  // Returns the key in angle brackets, so tests can check which messages form each question.
  std::string Msg(std::string_view clave) const override { return "<" + std::string(clave) + ">"; }
  // Records each question as "text [b1|b2|b3]" and answers from the script in order. Once the
  // script is used up it answers 0, which is how the failure reports get closed.
  int Preguntar(const std::string& texto, const std::string& b1, const std::string& b2,
                const std::string& b3) override {
    Preguntas.push_back(texto + " [" + b1 + "|" + b2 + "|" + b3 + "]");
    if (Respuestas.empty()) return 0;
    const int r = Respuestas.front();
    Respuestas.erase(Respuestas.begin());
    return r;
  }
  // Events are kept in call order, so a test can check the sequence of wait screen and catalogue
  // reload.
  void EmpezarEspera() override { Eventos.push_back("espera"); }
  void TerminarEspera() override { Eventos.push_back("fin espera"); }
  void MostrarNota(const std::string& t) override { Notas.push_back(t); }
  void CerrarNota() override {}
  void RecargarCatalogo() override { Eventos.push_back("catalogo"); }
  // Records the address and reports that it was opened.
  bool AbrirDireccion(const std::string& d) override {
    Direcciones.push_back(d);
    return true;
  }
  std::vector<int> Respuestas;
  std::vector<std::string> Preguntas, Notas, Eventos, Direcciones;
};

// The archive requests among a fake's requests (the list is asked for by the
// worker, whenever it runs).
size_t Archivos(DescargadorFalso& d) {
  // Counts the requests containing "descargas/"; the list address never contains it.
  size_t n = 0;
  for (const std::string& p : d.LasPedidas())
    if (p.find("descargas/") != std::string::npos) ++n;
  return n;
}

// Stage entries whose archives the server does not have: every download fails.
struct Dialogo {
  // The list is fed to LeerRespuesta directly, so the worker's empty reply plays no part.
  explicit Dialogo(const std::string& lista) : C("") {
    C.A.ComprobarActualizaciones({});
    EXPECT_TRUE(C.A.LeerRespuesta("UPDATESBRUMO" + lista));
  }
  Comprobacion C;
  JuegoFalsoActualizacion J;
  // Declared after C and J, which it takes by reference, so both are constructed first.
  TDialogosActualizacion D{C.A, J};
};

// Answer 3 picks the third button, which here is <b4>.
TEST(ActualizacionDialogos, OnlyNewStagesAreAskedWithYesAndNo) {
  Dialogo d("F#Uno#Primera#d#1#$@#F#Dos#Segunda#d#1#$@#");
  d.J.Respuestas = {3};
  d.D.AlHaberActualizaciones(d.C.A.Actualizaciones);
  ASSERT_EQ(d.J.Preguntas.size(), 1u);
  // With only new stages there is no m182 line and the middle button is empty; compare the
  // three-choice form in the next test.
  EXPECT_EQ(d.J.Preguntas[0], "<m180>\r\r<m181>\r\r<m183> [<b3>||<b4>]");
  EXPECT_TRUE(d.J.Eventos.empty());
  // "no": nothing is fetched.
  EXPECT_EQ(Archivos(*d.C.Descargas), 0u);
}

TEST(ActualizacionDialogos, OnlyNewDownloadsOnlyTheStagesNotInstalled) {
  std::vector<std::unique_ptr<TVRXInfoMapa>> catalogo;
  catalogo.push_back(Instalada("Vieja", "1", "h"));
  Comprobacion c("");
  c.A.ComprobarActualizaciones(catalogo);
  // "Vieja" is installed at version 1 and offered at version 2, while "Nueva" is not installed at
  // all.
  ASSERT_TRUE(c.A.LeerRespuesta("UPDATESBRUMOF#Vieja#La vieja#h#2#$@#F#Nueva#La nueva#d#1#$@#"));
  JuegoFalsoActualizacion j;
  TDialogosActualizacion d(c.A, j);
  // Answer 2 picks <m185> in the first question.
  j.Respuestas = {2, 1, 1};  // "solo nuevas", then "si" to its question, then OK on the failure report
  d.AlHaberActualizaciones(c.A.Actualizaciones);
  ASSERT_GE(j.Preguntas.size(), 2u);
  // An older installed stage adds the m182 line and the three choices m184, m185 and m186.
  EXPECT_EQ(j.Preguntas[0], "<m180>\r\r<m181>\r<m182>\r\r<m183> [<m184>|<m185>|<m186>]");
  EXPECT_EQ(j.Preguntas[1], "<m190> [<b3>|<b16>|<b15>]");
  std::vector<std::string> archivos;
  for (const std::string& p : c.Descargas->LasPedidas())
    if (p.find("descargas/") != std::string::npos) archivos.push_back(p);
  // Only the new stage was fetched, and its archive name is the folder name in lower case.
  EXPECT_EQ(archivos, std::vector<std::string>{std::string(kBase) + "descargas/fases/nueva.zip"});
  // The wait screen, then the catalogue scanned again, then back.
  EXPECT_EQ(j.Eventos, (std::vector<std::string>{"espera", "catalogo", "fin espera"}));
}

TEST(ActualizacionDialogos, YesToAllStopsAskingAndFailuresAreReportedOneByOne) {
  // The second stage's name contains "%d", to show that a stage name is not read as a placeholder.
  Dialogo d("F#Uno#Primera#d#1#$@#F#Dos#Segunda%d#d#1#$@#F#Tres#Tercera#d#1#$@#");
  // Answer 3 on the per-stage question picks <b15>, after which no stage is asked about again.
  d.J.Respuestas = {1, 3};  // "si", then "si a todo"; the failure reports are closed
  d.D.AlHaberActualizaciones(d.C.A.Actualizaciones);
  // One question for the list, one for the first stage, then three failure
  // reports (the server has none of the archives) and no more questions.
  ASSERT_EQ(d.J.Preguntas.size(), 5u);
  EXPECT_EQ(d.J.Preguntas[1], "<m190> [<b3>|<b16>|<b15>]");
  // A failure report has a single middle button, <b1>.
  EXPECT_EQ(d.J.Preguntas[2], "<m166>\rPrimera [|<b1>|]");
  EXPECT_EQ(d.J.Preguntas[3], "<m166>\rSegunda%d [|<b1>|]");
  EXPECT_EQ(d.J.Preguntas[4], "<m166>\rTercera [|<b1>|]");
  // Every stage was tried, each with its running number.
  EXPECT_EQ(Archivos(*d.C.Descargas), 3u);
  ASSERT_FALSE(d.J.Notas.empty());
  // Progress notes read the m188 text, then the running number over the total; the last note is
  // m187.
  EXPECT_EQ(d.J.Notas[0], "<m188>\r1 / 3");
  EXPECT_NE(std::find(d.J.Notas.begin(), d.J.Notas.end(), "<m188>\r3 / 3"), d.J.Notas.end());
  EXPECT_EQ(d.J.Notas.back(), "<m187>");
}

TEST(ActualizacionDialogos, SkippedStagesAreNotFetched) {
  Dialogo d("F#Uno#Primera#d#1#$@#F#Dos#Segunda#d#1#$@#");
  // Answer 2 on each per-stage question picks <b16>: one question for the list plus one per stage,
  // three in all.
  d.J.Respuestas = {1, 2, 2};  // "si", then "omitir" twice
  d.D.AlHaberActualizaciones(d.C.A.Actualizaciones);
  EXPECT_EQ(Archivos(*d.C.Descargas), 0u);
  EXPECT_EQ(d.J.Preguntas.size(), 3u);
}

TEST(ActualizacionDialogos, AProgramEntryOnlyOffersItsAddress) {
  CarpetaTemporal t;
  fases::Escribir(t / "frelkin-zorurazer-online", "programa");
  auto antes = fases::Contenido(t.Ruta());
  auto descargas = std::make_shared<DescargadorFalso>();
  // Both archives are available, so any download would succeed; the test shows that none is made.
  descargas->Respuestas["http://x/desde22.zip"] = "PK";
  descargas->Respuestas["http://x/completo.zip"] = "PK";
  TVRXActualizacion a(t.Ruta(), kBase, "", 22, "A", descargas);
  a.ComprobarActualizaciones({});
  ASSERT_TRUE(a.LeerRespuesta("UPDATESBRUMOJ#http://x/completo.zip#http://x/desde22.zip#23#A#$@#"));
  JuegoFalsoActualizacion j;
  TDialogosActualizacion d(a, j);
  j.Respuestas = {1};
  d.AlHaberActualizaciones(a.Actualizaciones);
  ASSERT_EQ(j.Preguntas.size(), 1u);
  // A program entry gets one question with yes and no buttons and no question per entry.
  EXPECT_EQ(j.Preguntas[0], "<m192>\r\r<m183> [<b3>||<b4>]");
  // Yes opens the patch address, since the server version 23 is one above the installed 22 in the
  // same edition.
  EXPECT_EQ(j.Direcciones, std::vector<std::string>{"http://x/desde22.zip"});
  // Nothing was fetched (only the list) and nothing written.
  for (const std::string& p : descargas->LasPedidas()) EXPECT_EQ(p, std::string(kBase) + "online/actualizaciones.php");
  EXPECT_EQ(fases::Contenido(t.Ruta()), antes);

  // "no" opens nothing.
  JuegoFalsoActualizacion j2;
  TDialogosActualizacion d2(a, j2);
  // Answer 3 picks <b4>.
  j2.Respuestas = {3};
  d2.AlHaberActualizaciones(a.Actualizaciones);
  EXPECT_TRUE(j2.Direcciones.empty());
}

TEST(ActualizacionDialogos, TheVersionsAreWrittenIntoTheProgramQuestion) {
  CarpetaTemporal t;
  TVRXActualizacion a(t.Ruta(), kBase, "", 22, "A", std::make_shared<DescargadorFalso>());
  a.ComprobarActualizaciones({});
  ASSERT_TRUE(a.LeerRespuesta("UPDATESBRUMOJ#http://x/c.zip#http://x/p.zip#105#B#$@#"));
  class JuegoConTexto : public JuegoFalsoActualizacion {
  public:
    std::string Msg(std::string_view clave) const override {
      // Placeholders %d1 and %d2 take the installed and the offered version, and the "|" stays as
      // written.
      return clave == "m192" ? "Actual %d1 |Nueva %d2" : JuegoFalsoActualizacion::Msg(clave);
    }
  } j;
  TDialogosActualizacion d(a, j);
  d.AlHaberActualizaciones(a.Actualizaciones);
  ASSERT_EQ(j.Preguntas.size(), 1u);
  // The first 26 characters: version 22 "A" becomes "0.22A" and 105 "B" becomes "1.05B", which is
  // the version over 100 with two decimals, followed by the edition.
  EXPECT_EQ(j.Preguntas[0].substr(0, 26), "Actual 0.22A |Nueva 1.05B\r");
  // 1536 bytes are 1.5 KB and are shown as "2 KB". A total of -1 means unknown, so only the
  // received amount appears.
  EXPECT_EQ(TDialogosActualizacion::TextoBytes(1536, -1), "2 KB");
  // 3 << 20 and 6 << 20 are 3 and 6 MiB, shown with one decimal.
  EXPECT_EQ(TDialogosActualizacion::TextoBytes(3 << 20, 6 << 20), "3.0 MB / 6.0 MB");
}

// ---------------------------------------------------------------------------
// The whole game: the check at the first tick, the question in the menu, the
// download on the wait screen, the new stage in the catalogue.

TEST(ActualizacionJuego, AStageOfferedAtStartIsInstalledAndListed) {
  // The game reads the list base address from its configuration text.
  pruebas::JuegoPrueba j("[Conexiones]\r\nURL=http://lobby.prueba/\r\n");
  fases::CrearEnemigosJuego(j.Carpeta.Ruta());
  CarpetaTemporal fuente;
  fases::CrearFase(fuente / "Nueva", "La nueva");
  fases::FijarCrc(fuente / "Nueva");
  ASSERT_TRUE(fases::ComprimirCarpeta(fuente / "Nueva", fuente / "nueva.zip", "Nueva"));
  j.Descargas->Respuestas["http://lobby.prueba/online/actualizaciones.php"] =
      "UPDATESBRUMOF#Nueva#La nueva#" + CalcularHuellaCarpeta(fuente / "Nueva") + "#2#$@#";
  j.Descargas->Respuestas["http://lobby.prueba/descargas/fases/nueva.zip"] = fases::Leer(fuente / "nueva.zip");
  ASSERT_TRUE(j.Arrancar());
  j.HastaElMenu();
  ASSERT_EQ(j.Principal->Pantalla, pnMenu);
  // "si" to the list and to the stage.
  j.ResponderCon(vk::Return);
  // Ticks the game and sleeps 5 ms between tries, up to 500 times, until the catalogue lists the
  // new stage.
  for (int i = 0; i < 500 && !j.Principal->InfoCatalogo("Nueva"); ++i) {
    j.Avanzar(20);
    if (!j.Principal->InfoCatalogo("Nueva")) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_NE(j.Principal->InfoCatalogo("Nueva"), nullptr);
  EXPECT_EQ(j.VentanasAbiertas, 2);
  EXPECT_TRUE(fs::is_regular_file(j.Carpeta / "Mapas/Nueva/Config.ini"));
  // The wait screen hands back to the menu.
  for (int i = 0; i < 10 && j.Principal->Pantalla != pnMenu; ++i) j.Avanzar(20);
  EXPECT_EQ(j.Principal->Pantalla, pnMenu);
}

}  // namespace
