// The event file "eventos.pme" of a loaded stage: any bytes load; every
// event kept has its zone in order and an enemy id the network can carry.
#include "fuzz/Fase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
  static fuzz::TFase fase;
  fase.Poner("eventos.pme", fuzz::Bytes(datos, n));
  TVRXMapa& m = *fase.Mapa;
  fuzz::Comprobar(m.CargarEventos(), "an event file that exists was not read");
  for (const auto& e : m.EventosEnemigos) {
    fuzz::Comprobar(e->Id >= 0 && e->Id <= 62499, "an enemy event id outside 0..62499");
    fuzz::Comprobar(e->Inicio >= 0 && e->Fin >= e->Inicio, "an event zone out of order");
    fuzz::Comprobar(e->Cantidad >= 0, "a negative enemy count");
    fuzz::Comprobar(!e->Clase.empty() && !e->Variante.empty(), "an enemy event without class or variant");
  }
  for (const auto& e : m.EventosFase) fuzz::Comprobar(e->Tipo != 0, "an enemy event among the stage events");
  return 0;
}
