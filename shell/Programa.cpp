/*
 * Starts the program and reads its network start options. EjecutarPrograma runs the start-up in a
 * fixed order: signal handlers, the program folders, the application with its display check, the
 * fonts, the two ending skin files, and then the main window, whose create, show, loop and close
 * calls follow one after another. LeerArranqueRed turns the command-line words into an optional
 * create-or-join request, or an error text.
 */
#include "shell/Programa.h"

#include "platform/Dialogo.h"
#include "platform/Texto.h"

// Returns 1 when no display is found or an ending skin is missing; otherwise the main window's own
// exit code.
int EjecutarPrograma(const TEntornoJuego& entorno, IReloj& reloj) {
  TAplicacion::InstalarSenales();
  TRutas rutas(entorno.Carpeta);
  // The folders are created before the display check, so they exist even when the start stops
  // there.
  for (const char* carpeta : kCarpetasPrograma) rutas.CrearCarpeta(carpeta);

  TAplicacion app(reloj);
  if (!app.PantallaVisible()) {
    CajaError("No display found: the game needs a graphical session (X11 or Wayland). "
              "For a run without a window, set SDL_VIDEODRIVER=dummy.");
    return 1;
  }
  app.Fuentes().Registrar(rutas.Resolver("Fonts"));

  for (const char* final : {"Final1.skn", "Final2.skn"}) {
    if (!rutas.ExisteFichero(final)) {
      CajaError(std::string("File not found \"") + final + "\"");
      return 1;
    }
  }

  TF_Principal principal(app, entorno);
  app.AlSenalCierre = [&principal] { principal.CerrarSinPreguntar(0); };
  // A failed create returns at once, without showing or closing the window.
  if (!principal.FormCreate()) return principal.CodigoSalida();
  principal.Show();
  app.Ejecutar();
  principal.FormClose();
  return principal.CodigoSalida();
}

// Later options replace earlier ones, so r holds the last --crear or --unirse; a false return
// comes with a reason in error.
bool LeerArranqueRed(const std::vector<std::string>& a, std::optional<TEntornoJuego::TArranqueRed>& r,
                     std::string& error) {
  // Ports must be 1 to 65535; reading as 64 bits keeps a long number from wrapping into range, and
  // a non-number reads as -1.
  auto puerto = [](const std::string& t, int& p) {
    const int64_t n = texto::StrToInt64Def(t, -1);
    if (n < 1 || n > 65535) return false;
    p = static_cast<int>(n);
    return true;
  };
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == "--crear") {
      TEntornoJuego::TArranqueRed c;
      c.Crear = true;
      // The port is optional: a following word that starts with "--" is taken as the next option,
      // and the port keeps its default.
      if (i + 1 < a.size() && a[i + 1].rfind("--", 0) != 0) {
        if (!puerto(a[i + 1], c.Puerto)) {
          error = "bad port for --crear: " + a[i + 1];
          return false;
        }
        ++i;
      }
      r = c;
    } else if (a[i] == "--unirse") {
      if (i + 1 >= a.size()) {
        error = "--unirse needs HOST[:PORT]";
        return false;
      }
      TEntornoJuego::TArranqueRed c;
      c.Crear = false;
      const std::string& t = a[++i];
      // The split is at the last colon: "abc:7000" gives host "abc" and port 7000, "abc" alone
      // keeps the default port, and ":7000" fails for its empty host.
      const size_t dos = t.rfind(':');
      c.Servidor = dos == std::string::npos ? t : t.substr(0, dos);
      if ((dos != std::string::npos && !puerto(t.substr(dos + 1), c.Puerto)) || c.Servidor.empty()) {
        error = "bad address for --unirse: " + t;
        return false;
      }
      r = c;
    } else {
      error = "unknown option: " + a[i];
      return false;
    }
  }
  return true;
}
