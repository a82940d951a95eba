// A layer: part of a picture that stays the same from one frame to the next
// (the players' panel and its fixed texts), drawn once into a texture of the
// surface and blended over each frame in one copy. It is drawn again when
// what it shows changes, which its owner tells by a key: any text that
// differs whenever the layer's content would (the texts it holds, their
// places and colours, the serials of the pictures it is made of ...).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <SDL.h>

class TDXDraw;

class TCapa {
public:
  TCapa() = default;
  ~TCapa();
  TCapa(const TCapa&) = delete;
  TCapa& operator=(const TCapa&) = delete;

  // Blends the layer, ancho × alto at the surface's (0, 0), over the current
  // target. `pintar` draws the layer's content in surface coordinates; it is
  // called with true on a cleared, transparent layer when the key, the size
  // or the renderer changed since the layer was last drawn, and with false
  // straight on the target when the renderer cannot draw into a texture. On
  // the null surface nothing is drawn and `pintar` is not called.
  void Dibujar(TDXDraw& s, int ancho, int alto, const std::string& clave, const std::function<void(bool)>& pintar);
  void Liberar();
  // How many times the layer's content was drawn.
  int Dibujadas() const { return FDibujadas; }

private:
  SDL_Texture* FTextura = nullptr;
  std::weak_ptr<int> FVida;  // the renderer the texture belongs to
  std::string FClave;
  int FAncho = 0, FAlto = 0;
  int FDibujadas = 0;
};
