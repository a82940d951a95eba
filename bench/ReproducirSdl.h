// Replaying a frame's draw list on the renderer alone: the same textures, the
// same calls in the same order with the same blend modes and modulation, and
// none of the game's code around them. What a frame costs the game divided by
// what its calls cost SDL is what the game adds to drawing.
#pragma once

#include <ctime>
#include <vector>

#include <SDL.h>

#include "platform/Superficie.h"

namespace banco {

inline void ReproducirEnSdl(SDL_Renderer* r, const std::vector<TOperacionDibujo>& lista) {
  for (const TOperacionDibujo& o : lista) {
    switch (o.Tipo) {
      case TOperacionDibujo::Destino:
        SDL_SetRenderTarget(r, o.Textura);
        break;
      case TOperacionDibujo::Limpiar:
      case TOperacionDibujo::Rellenar:
      case TOperacionDibujo::Marco:
      case TOperacionDibujo::Linea:
        SDL_SetRenderDrawBlendMode(r, o.Mezcla);
        SDL_SetRenderDrawColor(r, o.Color.r, o.Color.g, o.Color.b, o.Color.a);
        if (o.Tipo == TOperacionDibujo::Limpiar) SDL_RenderClear(r);
        else if (o.Tipo == TOperacionDibujo::Rellenar) SDL_RenderFillRect(r, &o.Rect);
        else if (o.Tipo == TOperacionDibujo::Marco) SDL_RenderDrawRect(r, &o.Rect);
        else SDL_RenderDrawLine(r, o.Rect.x, o.Rect.y, o.Rect.w, o.Rect.h);
        break;
      case TOperacionDibujo::Copia:
      case TOperacionDibujo::CopiaGirada: {
        SDL_SetTextureBlendMode(o.Textura, o.Mezcla);
        SDL_SetTextureColorMod(o.Textura, o.Color.r, o.Color.g, o.Color.b);
        SDL_SetTextureAlphaMod(o.Textura, o.Color.a);
        const SDL_Rect* origen = o.ConOrigen ? &o.Origen : nullptr;
        if (o.Tipo == TOperacionDibujo::Copia) {
          SDL_RenderCopy(r, o.Textura, origen, &o.Rect);
        } else {
          const SDL_FRect d{static_cast<float>(o.Rect.x), static_cast<float>(o.Rect.y), static_cast<float>(o.Rect.w),
                            static_cast<float>(o.Rect.h)};
          SDL_RenderCopyExF(r, o.Textura, origen, &d, o.Angulo, o.ConCentro ? &o.Centro : nullptr, SDL_FLIP_NONE);
        }
        break;
      }
      case TOperacionDibujo::Presentar:
        SDL_RenderPresent(r);
        break;
    }
  }
}

// CPU time of this thread, in seconds: on a machine shared with other work
// it measures what the frame costs, not how long it waited for a core.
inline double TiempoCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace banco
