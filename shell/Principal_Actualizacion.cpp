// The stage update checker in the main window: its creation, and the game
// side of its questions, wait screen and notes.
#include "platform/Navegador.h"
#include "shell/Mensaje.h"
#include "shell/Principal.h"
#include "web/DialogosActualizacion.h"
#include "web/VRXActualizacion.h"

namespace {

class TJuegoActualizacion : public IJuegoActualizacion {
public:
  explicit TJuegoActualizacion(TF_Principal& p) : P(p) {}

  std::string Msg(std::string_view clave) const override { return P.Msg(clave); }
  int Preguntar(const std::string& texto, const std::string& b1, const std::string& b2,
                const std::string& b3) override {
    return P.MostrarMensaje(texto, b1, b2, b3);
  }
  void EmpezarEspera() override { P.PantallaEspera(); }
  void TerminarEspera() override {
    if (P.Pantalla == pnActualizando) P.Pantalla = pnVolverMenu;
  }
  void MostrarNota(const std::string& texto) override {
    // The wait screen under the note; both are shown at once (the menu tick
    // is held while a stage arrives).
    if (P.Pantalla == pnActualizando) P.PantallaEspera();
    P.MostrarEspera(texto);
  }
  void CerrarNota() override { P.CerrarEspera(); }
  void RecargarCatalogo() override { P.CargarCatalogoFases(); }
  // A page of the game's own web site opens in the browser window, any other
  // address in the system's browser; only http and https addresses open.
  bool AbrirDireccion(const std::string& direccion) override {
    if (!DireccionWebValida(direccion)) return false;
    if (!P.URLWeb.empty() && direccion.rfind(P.URLWeb, 0) == 0) P.AbrirPaginaWeb(direccion);
    else P.AbrirEnNavegador(direccion);
    return true;
  }

private:
  TF_Principal& P;
};

}  // namespace

void TF_Principal::CrearActualizacion() {
  std::shared_ptr<IDescargador> descargador =
      Entorno.CrearDescargador ? Entorno.CrearDescargador() : CrearDescargadorCurl();
  Actualizacion = std::make_unique<TVRXActualizacion>(Rutas.Carpeta(), URLWeb, RutaIdioma(IdiomaSeleccionado()),
                                                      static_cast<int16_t>(22), kSubVersion, std::move(descargador));
  FJuegoActualizacion = std::make_unique<TJuegoActualizacion>(*this);
  FDialogosActualizacion = std::make_unique<TDialogosActualizacion>(*Actualizacion, *FJuegoActualizacion);
}
