#include "platform/Sprites.h"

#include <algorithm>
#include <cmath>

#include "platform/Conversion.h"
#include "platform/Imagenes.h"

TSprite::TSprite(TSpriteEngine& engine) : Engine(engine) { FOrden = Engine.FSiguienteOrden++; }

TSprite::~TSprite() = default;

void TSprite::SetZ(int z) {
  if (z == FZ) return;
  FZ = z;
  FOrden = Engine.FSiguienteOrden++;  // goes after the sprites that already have this Z
  Engine.CambioZ();
}

void TSprite::DoMove(double) {}

// ---------------------------------------------------------------------------

void TImageSprite::FijarImagen(TImagen* imagen) {
  Image = imagen;
  if (imagen) {
    Width = imagen->AnchoPatron();
    Height = imagen->AltoPatron();
    AnimCount = imagen->PatternCount();
  } else {
    Width = Height = AnimCount = 0;
  }
}

int TImageSprite::FrameActual() const { return AnimStart + Truncar(AnimPos); }

// Also with no speed: a position set from outside is wrapped or held too
// (AnimPos := AnimCount on a held animation shows its last frame).
void TImageSprite::DoMove(double moveCount) {
  AnimPos += AnimSpeed * moveCount;
  if (AnimLooped) {
    if (AnimCount > 0) {
      AnimPos = std::fmod(AnimPos, static_cast<double>(AnimCount));
      if (AnimPos < 0) AnimPos += AnimCount;
    } else {
      AnimPos = 0;
    }
  } else {
    if (AnimPos >= AnimCount) AnimPos = AnimCount > 0 ? AnimCount - 1 : 0;
    if (AnimPos < 0) AnimPos = 0;
  }
}

void TImageSprite::DoDraw() {
  if (!Image) return;
  Image->Draw(Engine.Surface, Redondear(X + Engine.WorldX), Redondear(Y + Engine.WorldY), FrameActual());
}

void TImageSpriteEx::DoDraw() {
  if (!Image) return;
  SDL_Rect d{Redondear(X + Engine.WorldX), Redondear(Y + Engine.WorldY), Width, Height};
  TMezcla m = BlendMode;
  if (m == TMezcla::Alpha && Alpha >= 255) m = TMezcla::Normal;
  Image->Dibujar(Engine.Surface, d, FrameActual(), m, Alpha, 0xFFFFFF, Angle);
}

// ---------------------------------------------------------------------------

TSpriteEngine::TSpriteEngine(TDXDraw& superficie) : Surface(superficie) {}

TSpriteEngine::~TSpriteEngine() { Clear(); }

void TSpriteEngine::Anadir(std::unique_ptr<TSprite> s) {
  FSprites.push_back(std::move(s));
  FOrdenado = false;
}

void TSpriteEngine::Move(double moveCount) {
  // Sprites created while moving start moving in the next frame. A sprite
  // marked dead earlier in the frame still moves: marking takes effect in the
  // dead pass.
  size_t n = FSprites.size();
  for (size_t i = 0; i < n && i < FSprites.size(); ++i) {
    TSprite* s = FSprites[i].get();
    if (s->Moved) s->DoMove(moveCount);
  }
}

void TSpriteEngine::Draw() {
  if (!FOrdenado) {
    FOrdenDibujo.clear();
    FOrdenDibujo.reserve(FSprites.size());
    for (auto& s : FSprites) FOrdenDibujo.push_back(s.get());
    std::sort(FOrdenDibujo.begin(), FOrdenDibujo.end(), [](const TSprite* a, const TSprite* b) {
      return a->FZ != b->FZ ? a->FZ < b->FZ : a->FOrden < b->FOrden;
    });
    FOrdenado = true;
  }
  FDibujados = 0;
  // A DoDraw may create sprites; they are drawn from the next frame on.
  std::vector<TSprite*> orden = FOrdenDibujo;
  for (TSprite* s : orden) {
    if (s->Visible) {
      s->DoDraw();
      ++FDibujados;
    }
  }
}

void TSpriteEngine::Dead() {
  // A destructor may mark further sprites dead (a player and its shadow), so
  // repeat until no dead sprite is left. The dead are freed in creation order.
  for (;;) {
    auto vivo = [](const std::unique_ptr<TSprite>& s) { return !s->FMuerto; };
    auto it = std::stable_partition(FSprites.begin(), FSprites.end(), vivo);
    if (it == FSprites.end()) break;
    std::vector<std::unique_ptr<TSprite>> muertos(std::make_move_iterator(it),
                                                  std::make_move_iterator(FSprites.end()));
    FSprites.erase(it, FSprites.end());
    FOrdenado = false;
    FOrdenDibujo.clear();
    for (auto& m : muertos) m.reset();
  }
}

void TSpriteEngine::Clear() {
  for (auto& s : FSprites) s->FMuerto = true;
  Dead();
  FOrdenDibujo.clear();
}
