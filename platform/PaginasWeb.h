// Pages of the game's web site shown to the player: the one way the game
// opens a page (registration, the players' page, the notice page). The game's
// own browser window implements it, and where that window cannot be shown the
// page goes to the desktop's browser instead.
#pragma once

#include <string>

class IPaginasWeb {
public:
  virtual ~IPaginasWeb() = default;

  // Opens `direccion` (an absolute http or https address; anything else is
  // refused) in place of a page already open. `datosFormulario`, when not
  // empty, is posted with the first request as an url-encoded form
  // ("PG=si"). With `botonBloqueado` the window cannot be closed until a
  // second page has loaded in it or 20 seconds have passed.
  virtual void AbrirPaginaWeb(const std::string& direccion, const std::string& datosFormulario = "",
                              bool botonBloqueado = false) = 0;
};
