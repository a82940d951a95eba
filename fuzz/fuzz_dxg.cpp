// Image-list files (".dxg"): the container and every picture in it. A list
// either loads whole, with every picture's frames inside the picture, or is
// refused with a reason and left empty.
#include <vector>

#include "fuzz/Comun.h"
#include "platform/Dxg.h"
#include "platform/Imagenes.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::IniciarSdl();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
  const std::string bytes = fuzz::Bytes(datos, n);
  std::vector<TEntradaDxg> entradas;
  const bool leido = dxg::Leer(bytes, entradas);
  if (leido) fuzz::Comprobar(dxg::Escribir(entradas) == bytes, "a list read and written again differs");

  const std::string ruta = fuzz::Carpeta() + "/lista.dxg";
  fuzz::Escribir(ruta, bytes);
  TDXImageList lista;
  std::string error;
  if (!lista.CargarDxg(ruta, &error)) {
    fuzz::Comprobar(lista.Count() == 0, "a refused list keeps pictures");
    fuzz::Comprobar(!error.empty(), "a refused list gives no reason");
    return 0;
  }
  fuzz::Comprobar(leido, "a list the container reader refuses was loaded");
  for (int i = 0; i < lista.Count(); ++i) {
    TImagen* img = lista.Items(i);
    fuzz::Comprobar(lista.Find(img->Name) != nullptr, "a picture is not found by its name");
    const int frames = img->PatternCount();
    for (int f : {0, frames - 1, frames, -1}) {
      const SDL_Rect r = img->RectPatron(f);
      fuzz::Comprobar(r.w >= 0 && r.h >= 0, "a frame with a negative size");
    }
    uint32_t color;
    img->Pixel(img->Width() / 2, img->Height() / 2, color);
  }
  return 0;
}
