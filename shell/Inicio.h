// The splash window: the logo, shaped so that the colour of its top-left pixel
// is see-through, shown while the rest of the start-up runs.
#pragma once

#include <string>

#include <SDL.h>

class TRutas;

class TF_Inicio {
public:
  TF_Inicio() = default;
  ~TF_Inicio();
  TF_Inicio(const TF_Inicio&) = delete;
  TF_Inicio& operator=(const TF_Inicio&) = delete;

  // Reads [Graficos] Logo from the settings file (default "Logo.png") and
  // loads "Graficos\" + that name. On a missing or unreadable picture it shows
  // the error box "File not found ..\Graficos\" + name and returns false.
  bool Crear(const TRutas& rutas);
  // Shows the window (when there is a display) and lets it paint.
  void Mostrar();
  void Liberar();

  SDL_Surface* Logo() const { return FLogo; }
  const std::string& NombreLogo() const { return FNombre; }

  // The window's shape: alpha 255 where the picture shows, 0 where a pixel has
  // the colour of pixel (0, 0). The caller frees the surface.
  static SDL_Surface* Forma(SDL_Surface* logo);

private:
  SDL_Surface* FLogo = nullptr;
  SDL_Window* FVentana = nullptr;
  SDL_Renderer* FRenderer = nullptr;
  std::string FNombre;
};
