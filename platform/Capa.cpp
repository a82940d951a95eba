/*
 * Keeps each layer's content in one texture that remembers, through a weak pointer, the renderer
 * it came from. Dibujar makes a new texture when the renderer or the size changed, paints it again
 * when the key changed, then copies it onto the current target. Liberar drops it.
 */
#include "platform/Capa.h"

#include "platform/Superficie.h"

TCapa::~TCapa() { Liberar(); }

void TCapa::Liberar() {
  // An expired lifetime means the renderer is already gone, so the texture is destroyed only while
  // its renderer still lives.
  if (FTextura && !FVida.expired()) SDL_DestroyTexture(FTextura);
  FTextura = nullptr;
  FVida.reset();
  FClave.clear();
}

void TCapa::Dibujar(TDXDraw& s, int ancho, int alto, const std::string& clave,
                    const std::function<void(bool)>& pintar) {
  if (s.EsNula() || !s.Inicializado() || !s.Renderer() || ancho <= 0 || alto <= 0) return;
  const auto vida = s.Vida().lock();
  const bool vigente = FTextura && vida && vida == FVida.lock() && FAncho == ancho && FAlto == alto;
  if (!vigente) {
    Liberar();
    FTextura = s.CrearDestino(ancho, alto);
    if (!FTextura) {
      ++FDibujadas;
      pintar(false);
      return;
    }
    FVida = s.Vida();
    FAncho = ancho;
    FAlto = alto;
  }
  if (!vigente || clave != FClave) {
    SDL_Texture* anterior = s.Destino();
    s.FijarDestino(FTextura);
    s.Vaciar();
    ++FDibujadas;
    pintar(true);
    s.FijarDestino(anterior);
    FClave = clave;
  }
  SDL_SetTextureBlendMode(FTextura, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(FTextura, 255, 255, 255);
  SDL_SetTextureAlphaMod(FTextura, 255);
  const SDL_Rect r{0, 0, ancho, alto};
  s.Copiar(FTextura, &r, r);
}
