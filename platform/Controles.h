// Windows over the game and their controls. They are drawn inside the main
// window, over the game frame, in surface coordinates. A window is borderless
// and black unless said otherwise; windows marked translucent are drawn at an
// opacity of 216/255.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/Fuentes.h"

class TAplicacion;
class TDXDraw;
class TForma;
class TImagen;

enum class TAlineacion { Izquierda, Centro, Derecha };

// Delphi's modal results, as the windows use them.
namespace mr {
constexpr int None = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7;
}

class TControl {
public:
  explicit TControl(std::string nombre) : Name(std::move(nombre)) {}
  virtual ~TControl() = default;
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  std::string Name;
  TForma* Parent = nullptr;
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool Visible = true;
  bool Enabled = true;
  int Tag = 0;
  std::string Hint;
  TFuente Font;
  uint32_t Color = 0;        // background, 0x00BBGGRR
  bool Transparent = false;  // no background
  bool CursorMano = false;   // hand pointer over it

  // Mouse events get surface ("screen") coordinates.
  std::function<void(TControl&)> OnClick;
  std::function<void(TControl&, int boton, int x, int y)> OnMouseDown, OnMouseMove, OnMouseUp;

  const std::string& Caption() const { return FCaption; }
  virtual void SetCaption(std::string c) { FCaption = std::move(c); }
  SDL_Rect Rect() const { return SDL_Rect{Left, Top, Width, Height}; }
  bool Contiene(int x, int y) const { return x >= Left && y >= Top && x < Left + Width && y < Top + Height; }

  virtual void Dibujar(TDXDraw& s, int ox, int oy);
  virtual bool AceptaFoco() const { return false; }
  virtual bool TeclaAbajo(int /*vk*/, uint16_t /*shift*/) { return false; }
  virtual bool TeclaPulsada(char /*c*/) { return false; }
  virtual void RatonAbajo(int boton, int x, int y);
  virtual void RatonMovido(int x, int y);
  virtual void RatonArriba(int boton, int x, int y, bool dentro);
  void Click();

protected:
  TFuentesTTF* FuentesTTF() const;
  std::string FCaption;
};

// Text label. With AutoSize, setting the caption sizes it to the text (the
// widest line; one line per line break, CR or CR LF); a label narrower than its
// text cuts it at its edges.
class TLabel : public TControl {
public:
  using TControl::TControl;
  bool AutoSize = true;
  TAlineacion Alignment = TAlineacion::Izquierda;
  void SetCaption(std::string c) override;
  void AjustarTamanyo();
  std::vector<std::string> Lineas() const;
  void Dibujar(TDXDraw& s, int ox, int oy) override;
};

// Flat button with a caption; clicked by a mouse press and release on it.
class TSpeedButton : public TControl {
public:
  explicit TSpeedButton(std::string nombre) : TControl(std::move(nombre)) {
    Transparent = true;
    CursorMano = true;
  }
  bool Flat = true;
  bool Down = false;  // drawn pressed
  void Dibujar(TDXDraw& s, int ox, int oy) override;
  void RatonAbajo(int boton, int x, int y) override;
  void RatonArriba(int boton, int x, int y, bool dentro) override;

private:
  bool FPulsado = false;
};

// Rectangle (or ellipse) with a brush and a pen.
class TShape : public TControl {
public:
  using TControl::TControl;
  enum class TForm { Rectangulo, Elipse } Forma = TForm::Rectangulo;
  bool BrushClear = false;
  uint32_t BrushColor = 0xFFFFFF;
  uint32_t PenColor = 0;
  int PenWidth = 1;
  void Dibujar(TDXDraw& s, int ox, int oy) override;
};

// One-line edit box. Typed characters arrive as Windows-1252 bytes.
class TEdit : public TControl {
public:
  explicit TEdit(std::string nombre) : TControl(std::move(nombre)) { Color = 0xFFFFFF; Font.Color = 0; }
  std::string Text;
  int MaxLength = 0;       // 0 = no limit
  char PasswordChar = 0;
  bool ReadOnly = false;
  int SelStart = 0;        // caret
  uint32_t BorderColor = 0x808080;
  // Called for each typed character before it goes in; set it to 0 to drop it.
  std::function<void(TEdit&, char&)> OnKeyPress;
  std::function<void(TEdit&)> OnChange;
  void SetText(std::string t);
  bool AceptaFoco() const override { return Visible && Enabled; }
  bool TeclaAbajo(int vk, uint16_t shift) override;
  bool TeclaPulsada(char c) override;
  void RatonAbajo(int boton, int x, int y) override;
  void Dibujar(TDXDraw& s, int ox, int oy) override;
};

// Drop-down list of texts (a list that cannot be typed into).
class TComboBox : public TControl {
public:
  explicit TComboBox(std::string nombre) : TControl(std::move(nombre)) { Color = 0xFFFFFF; Font.Color = 0; }
  std::vector<std::string> Items;
  int ItemIndex = -1;
  int FilasDesplegadas = 8;
  std::function<void(TComboBox&)> OnChange;
  std::string Text() const;
  void SetItemIndex(int i);
  bool Desplegado() const { return FDesplegado; }
  bool AceptaFoco() const override { return Visible && Enabled; }
  bool TeclaAbajo(int vk, uint16_t shift) override;
  void RatonAbajo(int boton, int x, int y) override;
  void Dibujar(TDXDraw& s, int ox, int oy) override;
  // Area covered when open (the list below the box), relative to the window.
  SDL_Rect RectLista() const;
  bool ContieneLista(int x, int y) const;
  void Plegar() { FDesplegado = false; }

private:
  bool FDesplegado = false;
  int FPrimera = 0;
};

// A picture: either a frame of an image-list picture or a surface it owns.
class TImage : public TControl {
public:
  using TControl::TControl;
  ~TImage() override;
  bool Stretch = false;
  bool Center = false;
  void FijarImagen(TImagen* imagen, int frame = 0);
  void FijarSuperficie(SDL_Surface* s);  // takes ownership; nullptr clears
  SDL_Surface* Superficie() const { return FSuperficie; }
  void Dibujar(TDXDraw& s, int ox, int oy) override;

private:
  TImagen* FImagen = nullptr;
  int FFrame = 0;
  SDL_Surface* FSuperficie = nullptr;
  SDL_Texture* FTextura = nullptr;
  std::weak_ptr<int> FVida;
  void LiberarTextura();
};

// Check box drawn with two pictures (ticked and unticked); a click toggles it.
class TBitCheckBox : public TControl {
public:
  explicit TBitCheckBox(std::string nombre) : TControl(std::move(nombre)) { CursorMano = true; Transparent = true; }
  bool Checked = false;
  TImagen* ImagenMarcada = nullptr;
  TImagen* ImagenDesmarcada = nullptr;
  std::function<void(TBitCheckBox&)> OnChange;
  void SetChecked(bool v);
  void RatonArriba(int boton, int x, int y, bool dentro) override;
  void Dibujar(TDXDraw& s, int ox, int oy) override;
};

// Button drawn with pictures for its normal, pressed and disabled looks.
class TImgBtn : public TControl {
public:
  explicit TImgBtn(std::string nombre) : TControl(std::move(nombre)) { CursorMano = true; Transparent = true; }
  TImagen* ImagenNormal = nullptr;
  TImagen* ImagenPulsada = nullptr;
  TImagen* ImagenDesactivada = nullptr;
  int Frame = 0;
  void RatonAbajo(int boton, int x, int y) override;
  void RatonArriba(int boton, int x, int y, bool dentro) override;
  void Dibujar(TDXDraw& s, int ox, int oy) override;

private:
  bool FPulsado = false;
};

// List of texts, one selectable.
class TListBox : public TControl {
public:
  explicit TListBox(std::string nombre) : TControl(std::move(nombre)) { Color = 0xFFFFFF; Font.Color = 0; }
  std::vector<std::string> Items;
  int ItemIndex = -1;
  int TopIndex = 0;
  uint32_t SelColor = 0x800000;
  std::function<void(TListBox&)> OnChange;
  int AltoFila();
  int FilasVisibles();
  void SetItemIndex(int i);
  bool AceptaFoco() const override { return Visible && Enabled; }
  bool TeclaAbajo(int vk, uint16_t shift) override;
  void RatonAbajo(int boton, int x, int y) override;
  void Dibujar(TDXDraw& s, int ox, int oy) override;
};

// ---------------------------------------------------------------------------

class TForma {
public:
  TForma(TAplicacion& app, std::string nombre);
  virtual ~TForma();
  TForma(const TForma&) = delete;
  TForma& operator=(const TForma&) = delete;

  TAplicacion& App;
  std::string Name;
  int Left = 0, Top = 0, ClientWidth = 0, ClientHeight = 0;
  uint32_t Color = 0;          // background
  bool PintarFondo = true;     // the main window paints none: the game is under it
  bool KeyPreview = false;
  uint8_t Opacidad = 255;      // 216 for translucent windows
  int ModalResult = mr::None;

  template <typename T>
  T* Crear(std::string nombre) {
    auto c = std::make_unique<T>(std::move(nombre));
    T* p = c.get();
    p->Parent = this;
    p->Font.Charset = 1;
    FControles.push_back(std::move(c));
    return p;
  }
  TControl* Control(const std::string& nombre) const;
  const std::vector<std::unique_ptr<TControl>>& Controles() const { return FControles; }

  bool Visible() const { return FVisible; }
  bool Modal() const { return FModal; }
  void Show();
  void Hide();
  int ShowModal();
  // Close: asks AlPedirCierre; if it agrees, runs AlCerrar and hides the
  // window (a modal window then ends with its ModalResult, or Cancel).
  void Close();
  // Centres the window on the drawing surface (the main window's client area).
  void Centrar();

  TControl* Foco() const { return FFoco; }
  void FijarFoco(TControl* c);

  // Overridables (the form's own handlers).
  virtual void AlMostrar() {}
  virtual bool AlPedirCierre() { return true; }
  virtual void AlCerrar() {}
  // Key preview: return true when the key was handled and must not reach the
  // focused control.
  virtual bool AlTeclaAbajo(int /*vk*/, uint16_t /*shift*/) { return false; }
  virtual bool AlTeclaPulsada(char /*c*/) { return false; }
  virtual void AlDobleClic() {}
  virtual void AlActivarAplicacion() {}
  virtual void AlRestaurarVentana() {}

  // From the loop.
  void Dibujar(TDXDraw& s);
  bool Contiene(int x, int y) const {
    return x >= Left && y >= Top && x < Left + ClientWidth && y < Top + ClientHeight;
  }
  void TeclaAbajo(int vk, uint16_t shift);
  void TeclaPulsada(char c);
  TControl* ControlEn(int x, int y) const;  // surface coordinates; topmost first
  void RatonAbajo(int boton, int x, int y);
  void RatonMovido(int x, int y);
  void RatonArriba(int boton, int x, int y);

private:
  // The press in progress ends without a click (a modal window opened over it).
  void CancelarRaton(int boton, int x, int y);
  std::vector<std::unique_ptr<TControl>> FControles;
  TControl* FFoco = nullptr;
  TControl* FCaptura = nullptr;
  bool FVisible = false;
  bool FModal = false;
  SDL_Texture* FLienzo = nullptr;
  std::weak_ptr<int> FVidaLienzo;
  int FAnchoLienzo = 0, FAltoLienzo = 0;
  friend class TAplicacion;
};
