// The picture reader on any bytes, in every format it knows: it refuses or
// decodes, never reads past the data, never allocates more than the limits
// allow (libFuzzer's malloc limit catches that), and a picture it accepts
// has the size its header declared. Image-list pictures (PNG kept as bytes
// and decoded when first drawn) go the same way.
#include "fuzz/Comun.h"
#include "platform/CargaImagen.h"
#include "platform/Imagenes.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::IniciarSdl();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
  const std::string bytes = fuzz::Bytes(datos, n);
  const unsigned todos = imagen::kPng | imagen::kBmp | imagen::kGif | imagen::kJpeg;

  imagen::TCabecera cabecera;
  const bool aceptada = imagen::Comprobar(bytes, todos, cabecera);
  std::string error;
  SDL_Surface* s = imagen::Decodificar(bytes, todos, &error);
  if (s) {
    fuzz::Comprobar(aceptada, "a picture the check refuses was decoded");
    fuzz::Comprobar(s->format->format == SDL_PIXELFORMAT_ARGB8888, "a decoded picture is not ARGB8888");
    // The screen of a GIF may be larger than its first picture.
    if (cabecera.Formato != imagen::kGif)
      fuzz::Comprobar(static_cast<uint32_t>(s->w) == cabecera.Ancho && static_cast<uint32_t>(s->h) == cabecera.Alto,
                      "a decoded picture has another size than its header declared");
    // Every pixel can be read.
    uint32_t suma = 0;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) suma += imagen::Fila(s, y)[x];
    (void)suma;
    SDL_FreeSurface(s);
  } else {
    fuzz::Comprobar(!error.empty(), "a refused picture gives no reason");
  }

  // As an image-list entry.
  std::unique_ptr<TImagen> img = TImagen::DesdePng("fuzz", bytes, 0xFF00FF);
  if (img) {
    uint32_t color = 0;
    img->Pixel(0, 0, color);
    img->Pixel(img->Width() - 1, img->Height() - 1, color);
  }
  return 0;
}
