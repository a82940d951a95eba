// What the game and its browser program (frelkin-web) say to each other, and
// the rules both sides apply. Plain C++ without GTK, so that the browser
// program and the game share it and the tests check it without a display.
//
// One message a line, fields separated by tabs, UTF-8. The game sends:
//   ventana  X Y ANCHO ALTO ESCALA PADRE OPACIDAD ANCHONAVEGADOR
//            the window's place on the screen (pixels), its size and the
//            browser's width in the window's own units (626 or 706 by 460,
//            618 or 695), how much larger it is drawn, the X11 window it
//            belongs to (0: none) and its opacity in percent
//   imagenes ANIMACION PANEL   the loading strip and the red panel's picture
//   boton    TEXTO ACTIVO      the close button's caption and whether it works
//   panel    VISIBLE X         the red panel over the page, and its left edge
//   mostrar                    shows the window (once, after the above)
//   navegar  DIRECCION         opens a page
//   enviar   DIRECCION DATOS   opens a page posting url-encoded form data
//   animar   0|1               stops, or restarts from its first picture, the
//                              loading strip
//   desplazar X                scrolls the page to (X, 0)
//   aviso    TEXTO             one line for the player in the window itself
//   traer                      brings the window back in front
//   cerrar                     closes the window; the program ends
// and the browser program answers:
//   listo      VENTANA          the window is on the screen (its X11 id)
//   navegando  DIRECCION        the page is about to load another document
//   completo   DIRECCION        the page's document has loaded
//   ventana    DIRECCION        the page opened a new window: the window now
//                               shows it in place of the page
//   rechazada  DIRECCION        a navigation or a new window refused (only
//                               http and https are followed)
//   descarga   DIRECCION        a download refused
//   boton                       the close button was clicked
//   esc                         Esc was pressed in the window
//   cierre                      the desktop asked to close the window
//   error      TEXTO            the window cannot be shown at all
// The browser program ends when its input ends.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace navegador {

// Where a page may go: absolute http and https addresses (scheme without
// regard to case). Every other scheme is refused, so nothing is ever handed
// to the desktop's handlers.
bool DireccionPermitida(const std::string& direccion);
// The browser's own empty documents (an empty frame), which load nothing.
bool DocumentoInterno(const std::string& direccion);

// One message: the fields joined by tabs, with every tab, line break and
// other control character inside a field turned into a blank.
std::string Linea(const std::vector<std::string>& campos);
std::vector<std::string> Campos(const std::string& linea);

// Cuts a byte stream into lines. A line longer than the limit is dropped
// whole (up to its end), so a runaway peer cannot grow the buffer.
class TLectorLineas {
public:
  explicit TLectorLineas(size_t limite = 16384) : FLimite(limite) {}
  void Anadir(const char* datos, size_t n);
  // The next complete line without its line break; false when none is.
  bool Siguiente(std::string& linea);

private:
  size_t FLimite;
  std::string FBuffer;
  bool FDescartando = false;
  std::vector<std::string> FLineas;
  size_t FPrimera = 0;
};

// The page that posts `datos` ("PG=si", url-encoded pairs) to `direccion`
// as a form: the browser sends it with the header "Content-Type:
// application/x-www-form-urlencoded" and the pairs re-encoded, which gives
// back the same bytes. The values are Windows-1252 bytes, as the game's text.
std::string PaginaEnvio(const std::string& direccion, const std::string& datos);

// Text escaped for HTML (also inside attributes).
std::string EscaparHtml(const std::string& texto);

}  // namespace navegador
