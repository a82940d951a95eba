// The questions and notes of the updates.
#include "web/DialogosActualizacion.h"

#include <cstdio>

#include "platform/Texto.h"

// Each event of the updater reaches this object through a lambda capturing this, so the updater
// must not raise them once this object is gone.
TDialogosActualizacion::TDialogosActualizacion(TVRXActualizacion& actualizacion, IJuegoActualizacion& juego)
    : FActualizacion(actualizacion), FJuego(juego) {
  actualizacion.OnActualizaciones = [this](TVRXActualizacion::TLista& l) { AlHaberActualizaciones(l); };
  actualizacion.OnAntesPrograma = [this](const TVRXInfoActualizacion& e) { return AlEmpezarPrograma(e); };
  actualizacion.OnAbrirPrograma = [this](const TVRXInfoActualizacion& e, const std::string& d) {
    AlAbrirPrograma(e, d);
  };
  actualizacion.OnAntesFase = [this](const TVRXInfoActualizacion& e, int n, bool p, int t) {
    return AlEmpezarFase(e, n, p, t);
  };
  actualizacion.OnProgresoFase = [this](const TVRXInfoActualizacion& e, uint64_t r, int64_t t) {
    AlProgresarFase(e, r, t);
  };
  actualizacion.OnFaseDescargada = [this](const TVRXInfoActualizacion& e, int n, int t, TResultadoFase r,
                                          const std::string& d) { AlTerminarFase(e, n, t, r, d); };
}

// The version counts hundredths: 22 gives 0.22 and, with edition A, 0.22A.
std::string TDialogosActualizacion::TextoVersion(int version, const std::string& edicion) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", version / 100.0);
  return b + edicion;
}

std::string TDialogosActualizacion::TextoBytes(uint64_t recibidos, int64_t total) {
  auto medida = [](uint64_t n) {
    char b[32];
    // Below one MiB the size is shown in KB rounded up (1 byte gives 1 KB, 0 gives 0 KB); from
    // there on in MB with one decimal, so 1572864 gives 1.5 MB.
    if (n < 1024 * 1024) std::snprintf(b, sizeof b, "%llu KB", static_cast<unsigned long long>((n + 1023) / 1024));
    else std::snprintf(b, sizeof b, "%.1f MB", n / (1024.0 * 1024.0));
    return std::string(b);
  };
  return total > 0 ? medida(recibidos) + " / " + medida(static_cast<uint64_t>(total)) : medida(recibidos);
}

void TDialogosActualizacion::AlHaberActualizaciones(TVRXActualizacion::TLista& lista) {
  int nuevas = 0, actualizadas = 0;
  TVRXInfoActualizacion* programa = nullptr;
  // Stage entries with EstadoWeb 0 count as new, with 1 or 2 as updated; of several program
  // entries the last one is kept.
  for (auto& e : lista) {
    if (e->TipoActualizacion == "F") {
      if (e->EstadoWeb == 0) ++nuevas;
      else if (e->EstadoWeb == 1 || e->EstadoWeb == 2) ++actualizadas;
    } else if (e->TipoActualizacion == "J") {
      programa = e.get();
    }
  }
  // A program update is offered first; when the player takes it only that entry is downloaded and
  // the stages are not offered.
  if (programa) {
    std::string t = texto::Reemplazar(FJuego.Msg("m192"), "%d2",
                                      TextoVersion(programa->VersionWeb, programa->EdicionWeb));
    t = texto::Reemplazar(t, "%d1", TextoVersion(FActualizacion.VersionPrograma, FActualizacion.EdicionPrograma));
    t += "\r\r" + FJuego.Msg("m183");
    if (FJuego.Preguntar(t, FJuego.Msg("b3"), "", FJuego.Msg("b4")) == 1) {
      programa->Seleccionada = true;
      FActualizacion.Descargar();
      return;
    }
  }
  if (nuevas == 0 && actualizadas == 0) return;

  std::string t = FJuego.Msg("m180") + "\r";
  if (nuevas > 0) t += "\r" + texto::Reemplazar(FJuego.Msg("m181"), "%d", std::to_string(nuevas));
  if (actualizadas > 0) t += "\r" + texto::Reemplazar(FJuego.Msg("m182"), "%d", std::to_string(actualizadas));
  t += "\r\r" + FJuego.Msg("m183");
  const int r = nuevas > 0 && actualizadas > 0
                    ? FJuego.Preguntar(t, FJuego.Msg("m184"), FJuego.Msg("m185"), FJuego.Msg("m186"))
                    : FJuego.Preguntar(t, FJuego.Msg("b3"), "", FJuego.Msg("b4"));
  if (r != 1 && r != 2) return;
  // Answer 1 selects every stage entry, answer 2 only those with EstadoWeb 0; any other answer, a
  // closed window included, downloads nothing.
  for (auto& e : lista)
    if (e->TipoActualizacion == "F" && (r == 1 || e->EstadoWeb == 0)) e->Seleccionada = true;

  // FEsperando brackets the download so Actualizando reports true meanwhile; the catalogue is then
  // scanned again under a note.
  FEsperando = true;
  FJuego.EmpezarEspera();
  FActualizacion.Descargar();
  FJuego.MostrarNota(FJuego.Msg("m187"));
  FJuego.RecargarCatalogo();
  FJuego.CerrarNota();
  FEsperando = false;
  FJuego.TerminarEspera();
}

int TDialogosActualizacion::AlEmpezarPrograma(const TVRXInfoActualizacion&) { return 1; }

void TDialogosActualizacion::AlAbrirPrograma(const TVRXInfoActualizacion&, const std::string& direccion) {
  FJuego.AbrirDireccion(direccion);
}

int TDialogosActualizacion::AlEmpezarFase(const TVRXInfoActualizacion& e, int numero, bool preguntar, int total) {
  int r = 1;
  if (preguntar) {
    // Entries with EstadoWeb other than 0 get the other question and note texts, matching how
    // AlHaberActualizaciones counts them as updated.
    const std::string t = texto::Reemplazar(FJuego.Msg(e.EstadoWeb != 0 ? "m191" : "m190"), "%d", e.NombreWeb);
    // Answers 1 and 3 go on to the download and are returned as given; 2 and a closed window (0)
    // both return 2.
    r = FJuego.Preguntar(t, FJuego.Msg("b3"), FJuego.Msg("b16"), FJuego.Msg("b15"));
    if (r == 2) return 2;
    // A window closed without an answer skips the stage.
    if (r != 1 && r != 3) return 2;
  }
  // The note holds the stage's name and its place in the batch, such as 2 / 5; AlProgresarFase
  // adds the byte count below it.
  FNotaFase = texto::Reemplazar(FJuego.Msg(e.EstadoWeb != 0 ? "m189" : "m188"), "%d", e.NombreWeb) + "\r" +
              std::to_string(numero) + " / " + std::to_string(total);
  FUltimoMostrado = 0;
  FJuego.MostrarNota(FNotaFase);
  return r;
}

// A call is shown when nothing has arrived yet, when at least 65536 bytes have arrived since the
// last shown figure, or when the total is reached: after 0, 40000 is skipped and 70000 shown.
void TDialogosActualizacion::AlProgresarFase(const TVRXInfoActualizacion&, uint64_t recibidos, int64_t total) {
  // The note changes about every 64 KB; the wait screen is shown again with it.
  if (recibidos != 0 && recibidos < FUltimoMostrado + 65536 && (total <= 0 || recibidos < static_cast<uint64_t>(total)))
    return;
  // With a total of 100000, a first call at 100000 passes the test above because it is the total;
  // a repeated call at 100000 stops here, so the figure is shown once.
  if (recibidos == FUltimoMostrado && recibidos != 0) return;
  FUltimoMostrado = recibidos;
  FJuego.MostrarNota(FNotaFase + "\r" + TextoBytes(recibidos, total));
}

void TDialogosActualizacion::AlTerminarFase(const TVRXInfoActualizacion& e, int, int, TResultadoFase resultado,
                                            const std::string& detalle) {
  // The note closes for every result; installed and skipped stages say nothing more, any other
  // result is logged in UTF-8 and shown with one button.
  FJuego.CerrarNota();
  if (resultado == TResultadoFase::Instalada || resultado == TResultadoFase::Omitida) return;
  std::fprintf(stderr, "stage update \"%s\" failed: %s\n", texto::Cp1252AUtf8(e.CarpetaWeb).c_str(),
               texto::Cp1252AUtf8(detalle).c_str());
  // The stage that could not be installed is named; the installed copy, if
  // any, is still there.
  FJuego.Preguntar(FJuego.Msg("m166") + "\r" + e.NombreWeb, "", FJuego.Msg("b1"), "");
}
