/*
 * Draws the widget set and feeds it keyboard and mouse input through TDXDraw: labels, buttons,
 * shapes, edit boxes, combo boxes, images, check boxes, image buttons, list boxes and the TForma
 * window that owns them. A form routes keys to its focused control, with Tab cycling focus. A
 * mouse press captures the control under the pointer, so the release goes to that same control
 * along with whether the pointer is still inside it. Controls draw at the form's origin (ox, oy),
 * clipped by TRecorte. Cached textures remember the renderer's Vida() token and are rebuilt when
 * it changes.
 */
#include "platform/Controles.h"

#include <algorithm>

#include "platform/Aplicacion.h"
#include "platform/Entrada.h"
#include "platform/Imagenes.h"
#include "platform/Superficie.h"

namespace {

// Splits on "\r", "\n" or "\r\n", each one break, and always returns at least one line: "a\r\nb\n"
// gives {"a", "b", ""}, and "" gives {""}.
std::vector<std::string> PartirLineas(const std::string& s) {
  std::vector<std::string> r;
  std::string actual;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '\r' || c == '\n') {
      r.push_back(actual);
      actual.clear();
      // Skips the "\n" of a "\r\n" pair so the pair does not yield an extra empty line.
      if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else {
      actual += c;
    }
  }
  r.push_back(actual);
  return r;
}

// Narrows the renderer's clip rectangle for its own lifetime and puts back the previous clip when
// it goes out of scope; with no renderer it does nothing.
class TRecorte {
public:
  TRecorte(TDXDraw& s, const SDL_Rect& r) : FRenderer(s.Renderer()) {
    if (!FRenderer) return;
    // Records whether a clip was already active so the destructor can restore it or switch
    // clipping off.
    FHabia = SDL_RenderIsClipEnabled(FRenderer);
    if (FHabia) SDL_RenderGetClipRect(FRenderer, &FAnterior);
    SDL_Rect q = r;
    // Intersects with the outer clip so a nested TRecorte can only shrink the drawable area, never
    // widen it.
    if (FHabia) SDL_IntersectRect(&r, &FAnterior, &q);
    SDL_RenderSetClipRect(FRenderer, &q);
  }
  ~TRecorte() {
    if (!FRenderer) return;
    // Passing nullptr disables clipping, matching the state found on construction.
    SDL_RenderSetClipRect(FRenderer, FHabia ? &FAnterior : nullptr);
  }

private:
  SDL_Renderer* FRenderer;
  bool FHabia = false;
  SDL_Rect FAnterior{};
};

}  // namespace

// ---------------------------------------------------------------------------

TFuentesTTF* TControl::FuentesTTF() const { return Parent ? &Parent->App.Fuentes() : nullptr; }

void TControl::Dibujar(TDXDraw& s, int ox, int oy) {
  // Base controls paint only a filled background unless Transparent; the position is Left/Top
  // offset by the form origin.
  if (!Transparent) s.RellenarRect(SDL_Rect{ox + Left, oy + Top, Width, Height}, Color);
}

void TControl::RatonAbajo(int boton, int x, int y) {
  if (OnMouseDown) OnMouseDown(*this, boton, x, y);
}

void TControl::RatonMovido(int x, int y) {
  if (OnMouseMove) OnMouseMove(*this, 0, x, y);
}

void TControl::RatonArriba(int boton, int x, int y, bool dentro) {
  if (OnMouseUp) OnMouseUp(*this, boton, x, y);
  // OnMouseUp fires on every release, but Click only on a left-button release inside the control
  // while it is enabled.
  if (dentro && boton == SDL_BUTTON_LEFT && Enabled) Click();
}

void TControl::Click() {
  if (OnClick) OnClick(*this);
}

// ---------------------------------------------------------------------------

void TLabel::SetCaption(std::string c) {
  FCaption = std::move(c);
  // With AutoSize the bounds follow the new caption at once, which needs the parent's fonts;
  // without a parent nothing changes.
  if (AutoSize) AjustarTamanyo();
}

std::vector<std::string> TLabel::Lineas() const { return PartirLineas(FCaption); }

// Width is the widest line and height is line count times line height, so "ab\ncd" is two line
// heights tall.
void TLabel::AjustarTamanyo() {
  TFuentesTTF* f = FuentesTTF();
  if (!f) return;
  auto lineas = Lineas();
  int ancho = 0;
  for (const auto& l : lineas) ancho = std::max(ancho, f->Medir(Font, l).x);
  Width = ancho;
  Height = static_cast<int>(lineas.size()) * f->AltoLinea(Font);
}

void TLabel::Dibujar(TDXDraw& s, int ox, int oy) {
  TControl::Dibujar(s, ox, oy);
  TFuentesTTF* f = FuentesTTF();
  if (!f || FCaption.empty()) return;
  SDL_Rect r{ox + Left, oy + Top, Width, Height};
  // Clips to the label's box so lines that are too wide or too many are cut off rather than drawn
  // over neighbours.
  TRecorte recorte(s, r);
  int alto = f->AltoLinea(Font);
  int y = r.y;
  for (const auto& l : Lineas()) {
    int w = f->Medir(Font, l).x;
    int x = r.x;
    // Centring uses (Width - w) / 2, which goes negative when the text is wider than the label,
    // and the clip then trims both sides.
    if (Alignment == TAlineacion::Centro) x = r.x + (Width - w) / 2;
    else if (Alignment == TAlineacion::Derecha) x = r.x + Width - w;
    s.Texto(Font, x, y, l);
    y += alto;
  }
}

// ---------------------------------------------------------------------------

void TSpeedButton::Dibujar(TDXDraw& s, int ox, int oy) {
  TControl::Dibujar(s, ox, oy);
  SDL_Rect r{ox + Left, oy + Top, Width, Height};
  // Looks pressed when latched by Down or while the left button is held on it.
  bool abajo = Down || FPulsado;
  if (!Flat) s.Marco(r, abajo ? 0x404040 : 0xC0C0C0);
  TFuentesTTF* f = FuentesTTF();
  if (!f || FCaption.empty()) return;
  TFuente fuente = Font;
  if (!Enabled) fuente.Color = 0x808080;
  SDL_Point m = f->Medir(fuente, FCaption);
  // The caption shifts one pixel right and down while pressed.
  int d = abajo ? 1 : 0;
  TRecorte recorte(s, r);
  s.Texto(fuente, r.x + (Width - m.x) / 2 + d, r.y + (Height - m.y) / 2 + d, FCaption);
}

void TSpeedButton::RatonAbajo(int boton, int x, int y) {
  // Only a left press while enabled arms the button; RatonArriba clicks only when it was armed, so
  // a press that began elsewhere never clicks.
  if (boton == SDL_BUTTON_LEFT && Enabled) FPulsado = true;
  TControl::RatonAbajo(boton, x, y);
}

void TSpeedButton::RatonArriba(int boton, int x, int y, bool dentro) {
  bool estaba = FPulsado;
  FPulsado = false;
  if (OnMouseUp) OnMouseUp(*this, boton, x, y);
  // Clears FPulsado before the handlers run, so the button is never left stuck down even when no
  // click follows.
  if (estaba && dentro && boton == SDL_BUTTON_LEFT && Enabled) Click();
}

// ---------------------------------------------------------------------------

void TShape::Dibujar(TDXDraw& s, int ox, int oy) {
  SDL_Rect r{ox + Left, oy + Top, Width, Height};
  if (!BrushClear) s.RellenarRect(r, BrushColor);
  // The frame is drawn only for a positive pen width, after the fill so it stays on top.
  if (PenWidth > 0) s.Marco(r, PenColor, PenWidth);
}

// ---------------------------------------------------------------------------

void TEdit::SetText(std::string t) {
  // Truncates to MaxLength before comparing, so OnChange fires only when the stored text really
  // differs; the cursor goes to the end.
  if (MaxLength > 0 && static_cast<int>(t.size()) > MaxLength) t.resize(static_cast<size_t>(MaxLength));
  bool cambia = t != Text;
  Text = std::move(t);
  SelStart = static_cast<int>(Text.size());
  if (cambia && OnChange) OnChange(*this);
}

bool TEdit::TeclaAbajo(int codigo, uint16_t) {
  int n = static_cast<int>(Text.size());
  // Clamps the cursor first because Text may have been assigned directly; returns true when the
  // key was consumed.
  SelStart = std::clamp(SelStart, 0, n);
  switch (codigo) {
    case vk::Left: SelStart = std::max(0, SelStart - 1); return true;
    case vk::Right: SelStart = std::min(n, SelStart + 1); return true;
    case vk::Home: SelStart = 0; return true;
    case vk::End: SelStart = n; return true;
    case vk::Delete:
      // Delete removes the character after the cursor, which stays where it is.
      if (!ReadOnly && SelStart < n) {
        Text.erase(static_cast<size_t>(SelStart), 1);
        if (OnChange) OnChange(*this);
      }
      return true;
    default: return false;
  }
}

bool TEdit::TeclaPulsada(char c) {
  // OnKeyPress sees every character, even when read-only or zero.
  if (OnKeyPress) OnKeyPress(*this, c);
  if (c == 0 || ReadOnly) return true;
  SelStart = std::clamp(SelStart, 0, static_cast<int>(Text.size()));
  // Backspace (8) removes the character before the cursor and moves it back one.
  if (c == 8) {
    if (SelStart > 0) {
      Text.erase(static_cast<size_t>(SelStart - 1), 1);
      --SelStart;
      if (OnChange) OnChange(*this);
    }
    return true;
  }
  // Other control characters are not consumed and return false.
  if (static_cast<unsigned char>(c) < 32) return false;
  // At MaxLength further characters are swallowed without change.
  if (MaxLength > 0 && static_cast<int>(Text.size()) >= MaxLength) return true;
  Text.insert(static_cast<size_t>(SelStart), 1, c);
  ++SelStart;
  if (OnChange) OnChange(*this);
  return true;
}

void TEdit::RatonAbajo(int boton, int x, int y) {
  // A click always moves the cursor to the end of the text, whatever x is.
  SelStart = static_cast<int>(Text.size());
  TControl::RatonAbajo(boton, x, y);
}

void TEdit::Dibujar(TDXDraw& s, int ox, int oy) {
  SDL_Rect r{ox + Left, oy + Top, Width, Height};
  if (!Transparent) s.RellenarRect(r, Color);
  s.Marco(r, BorderColor);
  TFuentesTTF* f = FuentesTTF();
  if (!f) return;
  // Masking writes one PasswordChar per byte of Text.
  std::string visible = PasswordChar ? std::string(Text.size(), PasswordChar) : Text;
  int cursor = std::clamp(SelStart, 0, static_cast<int>(visible.size()));
  int anchoCursor = f->Medir(Font, visible.substr(0, static_cast<size_t>(cursor))).x;
  int margen = 3;
  // Scrolls the text left so the cursor stays visible: with Width 100 the room is 100 - 6 - 2 =
  // 92, so a cursor 120 px in shifts the text 28 px.
  int desplazamiento = std::max(0, anchoCursor - (Width - 2 * margen - 2));
  int alto = f->AltoLinea(Font);
  int ty = r.y + (Height - alto) / 2;
  // Clips one pixel inside the border so scrolled text cannot cover it.
  TRecorte recorte(s, SDL_Rect{r.x + 1, r.y + 1, std::max(0, r.w - 2), std::max(0, r.h - 2)});
  s.Texto(Font, r.x + margen - desplazamiento, ty, visible);
  bool conFoco = Parent && Parent->Foco() == this;
  // The caret is drawn only in the form's focused control, and only when editable.
  if (conFoco && !ReadOnly) {
    int cx = r.x + margen - desplazamiento + anchoCursor;
    s.Linea(cx, ty, cx, ty + alto - 1, Font.Color);
  }
}

// ---------------------------------------------------------------------------

std::string TComboBox::Text() const {
  return (ItemIndex >= 0 && ItemIndex < static_cast<int>(Items.size())) ? Items[static_cast<size_t>(ItemIndex)]
                                                                       : std::string();
}

void TComboBox::SetItemIndex(int i) {
  // Any index outside -1..size-1 becomes -1 (no selection); OnChange fires only on a real change.
  if (i < -1 || i >= static_cast<int>(Items.size())) i = -1;
  bool cambia = i != ItemIndex;
  ItemIndex = i;
  if (cambia && OnChange) OnChange(*this);
}

SDL_Rect TComboBox::RectLista() const {
  int filas = std::min<int>(FilasDesplegadas, static_cast<int>(Items.size()));
  int alto = Height > 4 ? Height - 4 : 16;
  // Gives the drop-down in form coordinates, just below the control. Rows are Height - 4 tall, or
  // 16 when Height is 4 or less, with at least one row plus 2 px of border: Height 24 with 5 items
  // and 8 rows gives 5 × 20 + 2 = 102.
  return SDL_Rect{Left, Top + Height, Width, std::max(1, filas) * alto + 2};
}

bool TComboBox::ContieneLista(int x, int y) const {
  // Only an open list occupies space; x and y are form-relative.
  if (!FDesplegado) return false;
  SDL_Rect r = RectLista();
  return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

bool TComboBox::TeclaAbajo(int codigo, uint16_t) {
  int n = static_cast<int>(Items.size());
  if (n == 0) return false;
  if (codigo == vk::Up || codigo == vk::Left) {
    // From no selection (-1), Up gives max(0, -2) = 0, the first item.
    SetItemIndex(std::max(0, ItemIndex - 1));
    return true;
  }
  if (codigo == vk::Down || codigo == vk::Right) {
    SetItemIndex(std::min(n - 1, ItemIndex + 1));
    return true;
  }
  if (codigo == vk::Return || codigo == vk::Escape) {
    // Return and Escape fold the list and count as consumed only when it was open.
    bool estaba = FDesplegado;
    FDesplegado = false;
    return estaba;
  }
  return false;
}

void TComboBox::RatonAbajo(int boton, int x, int y) {
  TControl::RatonAbajo(boton, x, y);
  if (boton != SDL_BUTTON_LEFT || !Enabled || !Parent) return;
  // Mouse coordinates arrive relative to the window, and the list is hit-tested relative to the
  // form.
  int lx = x - Parent->Left, ly = y - Parent->Top;
  if (ContieneLista(lx, ly)) {
    int alto = Height > 4 ? Height - 4 : 16;
    // Skips the list's 1-pixel top border; negative rows clamp to the first shown item.
    int fila = (ly - (Top + Height + 1)) / alto;
    int i = FPrimera + std::max(0, fila);
    if (i < static_cast<int>(Items.size())) SetItemIndex(i);
    FDesplegado = false;
    return;
  }
  // A press anywhere else on the combo toggles the drop-down.
  FDesplegado = !FDesplegado;
  if (FDesplegado) {
    int filas = FilasDesplegadas;
    // Opens with the selection near the middle: 20 items, 8 rows, ItemIndex 10 gives clamp(6, 0,
    // 12) = 6; with no selection it starts at 0.
    FPrimera = std::clamp(ItemIndex - filas / 2, 0, std::max(0, static_cast<int>(Items.size()) - filas));
  }
}

void TComboBox::Dibujar(TDXDraw& s, int ox, int oy) {
  SDL_Rect r{ox + Left, oy + Top, Width, Height};
  s.RellenarRect(r, Color);
  s.Marco(r, 0x808080);
  TFuentesTTF* f = FuentesTTF();
  if (!f) return;
  int alto = f->AltoLinea(Font);
  // The arrow.
  int ax = r.x + r.w - 12, ay = r.y + r.h / 2 - 2;
  // Four shrinking horizontal lines form the down-pointing arrow.
  for (int i = 0; i < 4; ++i) s.Linea(ax + i, ay + i, ax + 7 - i, ay + i, Font.Color);
  {
    // Leaves the right 16 px clear for the arrow.
    TRecorte recorte(s, SDL_Rect{r.x + 1, r.y + 1, std::max(0, r.w - 16), std::max(0, r.h - 2)});
    s.Texto(Font, r.x + 3, r.y + (r.h - alto) / 2, Text());
  }
  if (!FDesplegado) return;
  SDL_Rect l = RectLista();
  // RectLista is form-relative, so the draw origin is added here.
  l.x += ox;
  l.y += oy;
  s.RellenarRect(l, Color);
  s.Marco(l, 0x808080);
  int filaAlto = Height > 4 ? Height - 4 : 16;
  int filas = std::min<int>(FilasDesplegadas, static_cast<int>(Items.size()));
  TRecorte recorte(s, l);
  for (int k = 0; k < filas; ++k) {
    int i = FPrimera + k;
    if (i >= static_cast<int>(Items.size())) break;
    SDL_Rect fr{l.x + 1, l.y + 1 + k * filaAlto, l.w - 2, filaAlto};
    TFuente fuente = Font;
    if (i == ItemIndex) {
      s.RellenarRect(fr, 0x800000);
      fuente.Color = 0xFFFFFF;
    }
    s.Texto(fuente, fr.x + 2, fr.y + (filaAlto - alto) / 2, Items[static_cast<size_t>(i)]);
  }
}

// ---------------------------------------------------------------------------

TImage::~TImage() {
  LiberarTextura();
  if (FSuperficie) SDL_FreeSurface(FSuperficie);
}

void TImage::LiberarTextura() {
  // Textures die with their renderer, so it is destroyed only while that renderer's lifetime token
  // is still alive.
  if (FTextura && !FVida.expired()) SDL_DestroyTexture(FTextura);
  FTextura = nullptr;
  FVida.reset();
}

void TImage::FijarImagen(TImagen* imagen, int frame) {
  // Does not free the current surface; a set image takes priority over it when drawing.
  FImagen = imagen;
  FFrame = frame;
}

// Takes ownership of s and frees the previous surface and texture; clearing FImagen makes the
// surface the one drawn.
void TImage::FijarSuperficie(SDL_Surface* s) {
  LiberarTextura();
  if (FSuperficie) SDL_FreeSurface(FSuperficie);
  FSuperficie = s;
  FImagen = nullptr;
}

void TImage::Dibujar(TDXDraw& s, int ox, int oy) {
  int w = 0, h = 0;
  if (FImagen) {
    w = FImagen->AnchoPatron();
    h = FImagen->AltoPatron();
  } else if (FSuperficie) {
    w = FSuperficie->w;
    h = FSuperficie->h;
  } else {
    return;
  }
  SDL_Rect d{ox + Left, oy + Top, w, h};
  // Draws at natural size by default; Stretch fills the control, and Center offsets the natural
  // size within it.
  if (Stretch) {
    d.w = Width;
    d.h = Height;
  } else if (Center) {
    d.x += (Width - w) / 2;
    d.y += (Height - h) / 2;
  }
  // Clips to the control so an oversized picture never spills out.
  TRecorte recorte(s, SDL_Rect{ox + Left, oy + Top, Width, Height});
  if (FImagen) {
    FImagen->StretchDraw(s, d, FFrame);
    return;
  }
  if (!s.Renderer()) return;
  auto vida = s.Vida().lock();
  // Rebuilds the texture when there is none or the renderer's token changed.
  if (!FTextura || FVida.lock() != vida) {
    LiberarTextura();
    FTextura = SDL_CreateTextureFromSurface(s.Renderer(), FSuperficie);
    FVida = vida;
  }
  s.Copiar(FTextura, nullptr, d);
}

// ---------------------------------------------------------------------------

void TBitCheckBox::SetChecked(bool v) {
  bool cambia = v != Checked;
  Checked = v;
  if (cambia && OnChange) OnChange(*this);
}

// Toggling happens before Click, so OnClick already sees the new Checked value.
void TBitCheckBox::RatonArriba(int boton, int x, int y, bool dentro) {
  if (OnMouseUp) OnMouseUp(*this, boton, x, y);
  if (dentro && boton == SDL_BUTTON_LEFT && Enabled) {
    SetChecked(!Checked);
    Click();
  }
}

void TBitCheckBox::Dibujar(TDXDraw& s, int ox, int oy) {
  TControl::Dibujar(s, ox, oy);
  // Without an image for the current state, a 12-px drawn box with a tick stands in for it.
  TImagen* img = Checked ? ImagenMarcada : ImagenDesmarcada;
  int x = ox + Left, y = oy + Top;
  int ancho = 0;
  if (img) {
    img->Draw(s, x, y + (Height - img->AltoPatron()) / 2, 0);
    ancho = img->AnchoPatron();
  } else {
    SDL_Rect caja{x, y + (Height - 12) / 2, 12, 12};
    s.RellenarRect(caja, 0xFFFFFF);
    s.Marco(caja, 0x808080);
    if (Checked) {
      s.Linea(caja.x + 2, caja.y + 6, caja.x + 5, caja.y + 9, 0);
      s.Linea(caja.x + 5, caja.y + 9, caja.x + 10, caja.y + 2, 0);
    }
    ancho = 12;
  }
  TFuentesTTF* f = FuentesTTF();
  if (f && !FCaption.empty()) s.Texto(Font, x + ancho + 4, y + (Height - f->AltoLinea(Font)) / 2, FCaption);
}

// ---------------------------------------------------------------------------

void TImgBtn::RatonAbajo(int boton, int x, int y) {
  if (boton == SDL_BUTTON_LEFT && Enabled) FPulsado = true;
  TControl::RatonAbajo(boton, x, y);
}

void TImgBtn::RatonArriba(int boton, int x, int y, bool dentro) {
  bool estaba = FPulsado;
  FPulsado = false;
  if (OnMouseUp) OnMouseUp(*this, boton, x, y);
  if (estaba && dentro && boton == SDL_BUTTON_LEFT && Enabled) Click();
}

void TImgBtn::Dibujar(TDXDraw& s, int ox, int oy) {
  TControl::Dibujar(s, ox, oy);
  TImagen* img = ImagenNormal;
  // A disabled image outranks a pressed one; a flat dark box stands in when no image is set.
  if (!Enabled && ImagenDesactivada) img = ImagenDesactivada;
  else if (FPulsado && ImagenPulsada) img = ImagenPulsada;
  SDL_Rect d{ox + Left, oy + Top, Width, Height};
  if (img) {
    img->StretchDraw(s, d, Frame);
  } else {
    s.RellenarRect(d, FPulsado ? 0x404040 : 0x222222);
    s.Marco(d, 0xC0C0C0);
  }
}

// ---------------------------------------------------------------------------

int TListBox::AltoFila() {
  TFuentesTTF* f = FuentesTTF();
  // Row height is line height plus 2, or Font.Alto plus 2 without fonts.
  return (f ? f->AltoLinea(Font) : Font.Alto) + 2;
}

// At least one row: Height 100 and rows of 18 give (98) / 18 = 5.
int TListBox::FilasVisibles() { return std::max(1, (Height - 2) / std::max(1, AltoFila())); }

void TListBox::SetItemIndex(int i) {
  int n = static_cast<int>(Items.size());
  if (i < -1 || i >= n) i = -1;
  bool cambia = i != ItemIndex;
  ItemIndex = i;
  // Scrolls TopIndex so the selection is visible: TopIndex 0, 5 rows and i = 7 give TopIndex 3.
  if (i >= 0) {
    int filas = FilasVisibles();
    if (i < TopIndex) TopIndex = i;
    if (i >= TopIndex + filas) TopIndex = i - filas + 1;
  }
  if (cambia && OnChange) OnChange(*this);
}

bool TListBox::TeclaAbajo(int codigo, uint16_t) {
  int n = static_cast<int>(Items.size());
  if (n == 0) return false;
  if (codigo == vk::Up) {
    SetItemIndex(std::max(0, ItemIndex - 1));
    return true;
  }
  if (codigo == vk::Down) {
    SetItemIndex(std::min(n - 1, ItemIndex + 1));
    return true;
  }
  return false;
}

void TListBox::RatonAbajo(int boton, int x, int y) {
  if (Parent && boton == SDL_BUTTON_LEFT && Enabled) {
    // Converts the window y to a row inside the 1-pixel border, relative to form and list.
    int fila = (y - Parent->Top - Top - 1) / std::max(1, AltoFila());
    int i = TopIndex + fila;
    if (fila >= 0 && i < static_cast<int>(Items.size())) SetItemIndex(i);
  }
  TControl::RatonAbajo(boton, x, y);
}

void TListBox::Dibujar(TDXDraw& s, int ox, int oy) {
  SDL_Rect r{ox + Left, oy + Top, Width, Height};
  if (!Transparent) s.RellenarRect(r, Color);
  s.Marco(r, 0x808080);
  int alto = AltoFila();
  int filas = FilasVisibles();
  TRecorte recorte(s, SDL_Rect{r.x + 1, r.y + 1, std::max(0, r.w - 2), std::max(0, r.h - 2)});
  for (int k = 0; k < filas; ++k) {
    int i = TopIndex + k;
    if (i < 0 || i >= static_cast<int>(Items.size())) break;
    SDL_Rect fr{r.x + 1, r.y + 1 + k * alto, r.w - 2, alto};
    TFuente f = Font;
    if (i == ItemIndex) {
      s.RellenarRect(fr, SelColor);
      f.Color = 0xFFFFFF;
    }
    s.Texto(f, fr.x + 2, fr.y + 1, Items[static_cast<size_t>(i)]);
  }
}

// ---------------------------------------------------------------------------

TForma::TForma(TAplicacion& app, std::string nombre) : App(app), Name(std::move(nombre)) { App.RegistrarForma(this); }

// The constructor registers the form with the application and this unregisters it; the canvas is
// destroyed only while its renderer is alive.
TForma::~TForma() {
  App.QuitarForma(this);
  if (FLienzo && !FVidaLienzo.expired()) SDL_DestroyTexture(FLienzo);
}

TControl* TForma::Control(const std::string& nombre) const {
  for (const auto& c : FControles)
    if (c->Name == nombre) return c.get();
  return nullptr;
}

void TForma::Show() {
  FVisible = true;
  App.AlFrente(this);
  AlMostrar();
}

void TForma::Hide() {
  FVisible = false;
  // Hiding drops the mouse capture so no later release reaches a hidden control.
  FCaptura = nullptr;
}

int TForma::ShowModal() { return App.MostrarModal(*this); }

void TForma::Close() {
  // AlPedirCierre can veto the close; AlCerrar runs before the form is hidden.
  if (!AlPedirCierre()) return;
  AlCerrar();
  Hide();
}

void TForma::Centrar() {
  if (!App.Superficie()) return;
  Left = (App.Superficie()->Width() - ClientWidth) / 2;
  Top = (App.Superficie()->Height() - ClientHeight) / 2;
}

void TForma::FijarFoco(TControl* c) { FFoco = c; }

void TForma::TeclaAbajo(int codigo, uint16_t shift) {
  // With KeyPreview the form's own handler sees each key first and can stop it.
  if (KeyPreview && AlTeclaAbajo(codigo, shift)) return;
  if (codigo == vk::Tab) {
    // Tab moves the focus to the next control that takes it.
    size_t n = FControles.size();
    // Searches from the control after the focused one, wrapping; with no focus it starts at the
    // first, and if no control accepts focus it stays as is.
    size_t inicio = 0;
    for (size_t i = 0; i < n; ++i)
      if (FControles[i].get() == FFoco) inicio = i + 1;
    for (size_t k = 0; k < n; ++k) {
      TControl* c = FControles[(inicio + k) % n].get();
      if (c->AceptaFoco()) {
        FFoco = c;
        return;
      }
    }
    return;
  }
  // Keys go only to a visible focused control, which decides for itself what a disabled state
  // means.
  if (FFoco && FFoco->Visible) FFoco->TeclaAbajo(codigo, shift);
}

void TForma::TeclaPulsada(char c) {
  if (KeyPreview && AlTeclaPulsada(c)) return;
  if (FFoco && FFoco->Visible && FFoco->Enabled) FFoco->TeclaPulsada(c);
}

TControl* TForma::ControlEn(int x, int y) const {
  int lx = x - Left, ly = y - Top;
  for (const auto& c : FControles) {
    // Open combo lists are tested first because they hang below their combo over other controls.
    auto* combo = dynamic_cast<TComboBox*>(c.get());
    if (combo && combo->Visible && combo->ContieneLista(lx, ly)) return combo;
  }
  // Walks backwards so a later, top-drawn control wins where controls overlap.
  for (size_t i = FControles.size(); i-- > 0;) {
    TControl* c = FControles[i].get();
    if (c->Visible && c->Contiene(lx, ly)) return c;
  }
  return nullptr;
}

void TForma::RatonAbajo(int boton, int x, int y) {
  TControl* c = ControlEn(x, y);
  for (const auto& k : FControles) {
    auto* combo = dynamic_cast<TComboBox*>(k.get());
    // Pressing anywhere but a combo folds every open list.
    if (combo && combo != c) combo->Plegar();
  }
  // Capture is set even to null so a release over empty space reaches nothing.
  FCaptura = c;
  if (!c) return;
  if (c->AceptaFoco()) FFoco = c;
  c->RatonAbajo(boton, x, y);
}

void TForma::RatonMovido(int x, int y) {
  if (FCaptura) FCaptura->RatonMovido(x, y);
}

void TForma::RatonArriba(int boton, int x, int y) {
  TControl* c = FCaptura;
  FCaptura = nullptr;
  if (!c) return;
  // Whether the release counts as inside is recomputed against the captured control at the release
  // position.
  bool dentro = c->Contiene(x - Left, y - Top);
  c->RatonArriba(boton, x, y, dentro);
}

void TForma::CancelarRaton(int boton, int x, int y) {
  TControl* c = FCaptura;
  FCaptura = nullptr;
  // Releases the capture with dentro false, so no click or toggle follows.
  if (c) c->RatonArriba(boton, x, y, false);
}

void TForma::Dibujar(TDXDraw& s) {
  if (s.EsNula() || !s.Inicializado() || ClientWidth <= 0 || ClientHeight <= 0) return;
  // Below full opacity the controls draw into an off-screen canvas that is then blended onto the
  // target.
  bool lienzo = Opacidad < 255;
  if (lienzo) {
    auto vida = s.Vida().lock();
    // The canvas is rebuilt when missing, when the renderer changed or when the client size
    // changed.
    if (!FLienzo || FVidaLienzo.lock() != vida || FAnchoLienzo != ClientWidth || FAltoLienzo != ClientHeight) {
      if (FLienzo && !FVidaLienzo.expired()) SDL_DestroyTexture(FLienzo);
      FLienzo = s.CrearDestino(ClientWidth, ClientHeight);
      FVidaLienzo = vida;
      FAnchoLienzo = ClientWidth;
      FAltoLienzo = ClientHeight;
    }
    // If the canvas cannot be made, the form draws directly and opaque.
    lienzo = FLienzo != nullptr;
  }
  int ox = Left, oy = Top;
  if (lienzo) {
    s.FijarDestino(FLienzo);
    // Clears with blending off so every pixel starts fully transparent.
    SDL_SetRenderDrawBlendMode(s.Renderer(), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(s.Renderer(), 0, 0, 0, 0);
    SDL_RenderClear(s.Renderer());
    ox = oy = 0;
  }
  if (PintarFondo) s.RellenarRect(SDL_Rect{ox, oy, ClientWidth, ClientHeight}, Color);
  for (const auto& c : FControles)
    if (c->Visible) c->Dibujar(s, ox, oy);
  if (lienzo) {
    s.FijarDestino(nullptr);
    // Opacidad becomes the canvas's alpha when it is copied to the form's place.
    SDL_SetTextureAlphaMod(FLienzo, Opacidad);
    s.Copiar(FLienzo, nullptr, SDL_Rect{Left, Top, ClientWidth, ClientHeight});
  }
}
