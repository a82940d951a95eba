#include "platform/Dialogo.h"

#include <cstdio>

#include <SDL.h>

#include "platform/Texto.h"

void CajaError(const std::string& texto, const std::string& titulo) {
  std::string utf8 = texto::Cp1252AUtf8(texto);
  std::fprintf(stderr, "%s\n", utf8.c_str());
  std::fflush(stderr);
  // Under the dummy video driver (tests, headless runs) there is no box to show.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::string(driver) == "dummy") return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, texto::Cp1252AUtf8(titulo).c_str(), utf8.c_str(), nullptr);
}
