// The layout file "mapa.pmg" of a loaded stage: any bytes give status 0 with
// their objects, or a read status; never more objects than the stage limit.
#include "fuzz/Fase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
  static fuzz::TFase fase;
  fase.Poner("mapa.pmg", fuzz::Bytes(datos, n));
  TVRXMapa& m = *fase.Mapa;
  const bool bien = m.CargarMapa();
  size_t objetos = 0;
  for (const auto& lista : m.Objetos) objetos += lista.size();
  fuzz::Comprobar(bien == (m.Estado == 0), "the result and the status disagree");
  fuzz::Comprobar(bien || m.Estado == 2 || m.Estado == 7 || m.Estado == 9 || m.Estado == 13,
                  "a layout status the loader never gives");
  fuzz::Comprobar(objetos <= 65536, "more objects than the stage limit");
  fase.Motor.Move(15);
  fase.Motor.Dead();
  return 0;
}
