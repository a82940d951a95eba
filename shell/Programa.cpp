#include "shell/Programa.h"

#include "platform/Dialogo.h"

int EjecutarPrograma(const TEntornoJuego& entorno, IReloj& reloj) {
  TAplicacion::InstalarSenales();
  TRutas rutas(entorno.Carpeta);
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
  if (!principal.FormCreate()) return principal.CodigoSalida();
  principal.Show();
  app.Ejecutar();
  principal.FormClose();
  return principal.CodigoSalida();
}
