/*
 * Builds and runs the shell's small windows: a message window with up to three buttons, a wait
 * note, and the TF_Principal operations that show them. TArrastre ties a window to its outline
 * shape, so a left-button drag anywhere on that shape moves the window. MostrarMensaje closes any
 * wait note, lays the message window out through Preparar, runs it modally and returns the number
 * of the button chosen. MostrarEspera replaces any earlier note and keeps the pointer it found,
 * which CerrarEspera restores when it drops the note. ErrorFatal stops the timer, shows a
 * one-button message and then closes the program.
 */
#include "shell/Mensaje.h"

#include <algorithm>

#include "shell/Principal.h"
#include "sound/VRXSonido.h"

namespace {

constexpr uint32_t kPlata = 0xC0C0C0;
constexpr uint32_t kGris = 0x808080;
constexpr uint32_t kBlanco = 0xFFFFFF;
constexpr uint32_t kGrisOscuro = 0x222222;  // red, green and blue 34

// Verdana 16 in white with the charset the caller passes. The message window passes 1 here, and
// Preparar later replaces it with the current language's charset.
TFuente FuenteVentana(bool negrita, uint8_t charset) {
  TFuente f;
  f.Nombre = "Verdana";
  f.Alto = 16;
  f.Negrita = negrita;
  f.Color = kBlanco;
  f.Charset = charset;
  return f;
}

}  // namespace

// ---------------------------------------------------------------------------

void TArrastre::Conectar(TForma& f, TShape& s) {
  TForma* forma = &f;
  // Only the left button starts or ends a drag. Each move while dragging shifts the window by the
  // change since the last event, then stores the new point as the next reference.
  s.OnMouseDown = [this](TControl&, int boton, int x, int y) {
    if (boton != SDL_BUTTON_LEFT) return;
    Arrastrando = true;
    FX = x;
    FY = y;
  };
  s.OnMouseMove = [this, forma](TControl&, int, int x, int y) {
    if (!Arrastrando) return;
    forma->Left += x - FX;
    forma->Top += y - FY;
    FX = x;
    FY = y;
  };
  s.OnMouseUp = [this](TControl&, int boton, int, int) {
    if (boton == SDL_BUTTON_LEFT) Arrastrando = false;
  };
}

// ---------------------------------------------------------------------------

TF_Mensaje::TF_Mensaje(TF_Principal& principal) : TForma(principal.App, "F_Mensaje"), FPrincipal(principal) {
  ClientWidth = 480;
  ClientHeight = 92;
  Color = 0;
  KeyPreview = true;
  Shape1 = Crear<TShape>("Shape1");
  Shape1->Left = 0;
  Shape1->Top = 0;
  Shape1->Width = ClientWidth;
  Shape1->Height = ClientHeight;
  Shape1->BrushClear = true;
  Shape1->PenColor = kPlata;
  Arrastre.Conectar(*this, *Shape1);

  l_Texto = Crear<TLabel>("l_Texto");
  l_Texto->Left = 20;
  l_Texto->Top = 24;
  l_Texto->Alignment = TAlineacion::Centro;
  l_Texto->Font = FuenteVentana(false, 1);
  l_Texto->Color = 0;

  // The three frames are all created before the three buttons, in the same creation order Opciones
  // relies on to draw a frame under its button.
  const uint32_t plumas[3] = {kPlata, kGris, kBlanco};
  TShape** marcos[3] = {&s_Boton1, &s_Boton2, &s_Boton3};
  TSpeedButton** botones[3] = {&sb_Boton1, &sb_Boton2, &sb_Boton3};
  for (int i = 0; i < 3; ++i) {
    std::string n = std::to_string(i + 1);
    TShape* s = Crear<TShape>("s_Boton" + n);
    s->BrushColor = kGrisOscuro;
    s->PenColor = plumas[i];
    s->Width = 140;
    s->Height = 29;
    *marcos[i] = s;
  }
  for (int i = 0; i < 3; ++i) {
    std::string n = std::to_string(i + 1);
    TSpeedButton* b = Crear<TSpeedButton>("sb_Boton" + n);
    b->Width = 140;
    b->Height = 29;
    b->Font = FuenteVentana(true, 1);
    // `i` is captured by value, so each button passes its own 1-based number to Pulsar.
    b->OnClick = [this, i](TControl&) { Pulsar(i + 1); };
    *botones[i] = b;
  }
}

// Any n other than 1 or 2 gives button 3.
TSpeedButton* TF_Mensaje::Boton(int n) const { return n == 1 ? sb_Boton1 : (n == 2 ? sb_Boton2 : sb_Boton3); }

void TF_Mensaje::Preparar(const std::string& texto, const std::string& t1, const std::string& t2,
                          const std::string& t3) {
  const std::string* textos[3] = {&t1, &t2, &t3};
  TShape* marcos[3] = {s_Boton1, s_Boton2, s_Boton3};
  // b is the width the visible buttons need: 160 each, a 140 button plus a 20 gap. For example,
  // two captions give b = 320.
  int b = 0;
  for (int i = 0; i < 3; ++i) {
    bool visible = !textos[i]->empty();
    Boton(i + 1)->SetCaption(*textos[i]);
    Boton(i + 1)->Visible = visible;
    marcos[i]->Visible = visible;
    if (visible) b += 160;
  }
  l_Texto->Font.Charset = FPrincipal.Mensajes.CharsetIdioma;
  for (int i = 1; i <= 3; ++i) Boton(i)->Font.Charset = FPrincipal.Mensajes.CharsetIdioma;
  l_Texto->AutoSize = true;
  l_Texto->SetCaption(texto);
  l_Texto->Left = 20;
  // The text width is at least 300, at least b - 40, and at most 600. Example: a 120-wide text
  // with three buttons (b = 480) becomes max(120, 300, 440) = 440 wide, so the window is max(480,
  // 480) = 480.
  l_Texto->Width = std::min(std::max({l_Texto->Width, 300, b - 40}), 600);
  ClientWidth = std::max(l_Texto->Width + 40, b);
  // Buttons sit 41 above the bottom edge. They are 29 high, which leaves a 12-pixel margin. For a
  // 480 window their left edges are 20, 170 and 320.
  ClientHeight = l_Texto->Height + 90;
  // Anchors: button 1 keeps its left margin, button 3 its right one, button 2
  // stays centred; all keep their bottom margin.
  const int xs[3] = {20, ClientWidth / 2 - 70, ClientWidth - 160};
  for (int i = 0; i < 3; ++i) {
    for (TControl* c : {static_cast<TControl*>(Boton(i + 1)), static_cast<TControl*>(marcos[i])}) {
      c->Left = xs[i];
      c->Top = ClientHeight - 41;
    }
  }
  Shape1->Width = ClientWidth;
  Shape1->Height = ClientHeight;
}

// Example: with only button 1 showing, a close without a button returns 0, meaning no button was
// chosen.
uint16_t TF_Mensaje::RespuestaCierre() const {
  if (sb_Boton3->Visible) return 3;
  if (sb_Boton2->Visible) return 2;
  return 0;
}

void TF_Mensaje::Pulsar(int n) {
  // Button 3 plays the cancel sound and the others play the accept sound. Setting ModalResult to
  // Ok is what tells MostrarMensaje that a button answered.
  if (FPrincipal.Sonido) FPrincipal.Sonido->ReproducirSonido(n == 3 ? "MenuCancelar" : "MenuAceptar", 0);
  BotonPulsado = static_cast<uint16_t>(n);
  ModalResult = mr::Ok;
}

void TF_Mensaje::AlMostrar() {
  Centrar();
  // Opacity 216 when transparent windows are chosen, otherwise fully opaque.
  Opacidad = FPrincipal.VTransparentes ? 216 : 255;
  App.FijarPuntero(TAplicacion::TPuntero::Flecha);
}

// Return prefers button 1, Escape prefers button 3, and Space only ever picks button 2. All three
// keys are consumed even when no matching button is visible.
bool TF_Mensaje::AlTeclaAbajo(int codigo, uint16_t) {
  switch (codigo) {
    case vk::Return:
      if (sb_Boton1->Visible) Pulsar(1);
      else if (sb_Boton2->Visible) Pulsar(2);
      return true;
    case vk::Escape:
      if (sb_Boton3->Visible) Pulsar(3);
      else if (sb_Boton2->Visible) Pulsar(2);
      return true;
    case vk::Space:
      if (sb_Boton2->Visible) Pulsar(2);
      return true;
    default: return false;
  }
}

// ---------------------------------------------------------------------------

TF_Espera::TF_Espera(TF_Principal& principal, const std::string& texto)
    : TForma(principal.App, "F_Espera"), FPrincipal(principal) {
  ClientWidth = 258;
  ClientHeight = 80;
  Shape1 = Crear<TShape>("Shape1");
  Shape1->BrushClear = true;
  Shape1->PenColor = kPlata;
  Arrastre.Conectar(*this, *Shape1);
  l_Texto = Crear<TLabel>("l_Texto");
  l_Texto->Alignment = TAlineacion::Centro;
  l_Texto->Font = FuenteVentana(false, principal.Mensajes.CharsetIdioma);
  l_Texto->Color = 0;
  l_Texto->Top = 32;
  l_Texto->AutoSize = true;
  l_Texto->SetCaption(texto);
  l_Texto->Left = 20;
  // The note's text is 250 to 580 wide. The window adds 40 to the width and 64 to the height
  // around it.
  l_Texto->Width = std::clamp(l_Texto->Width, 250, 580);
  ClientWidth = l_Texto->Width + 40;
  ClientHeight = l_Texto->Height + 64;
  Shape1->Width = ClientWidth;
  Shape1->Height = ClientHeight;
  Opacidad = principal.VTransparentes ? 216 : 255;
}

void TF_Espera::AlMostrar() { Centrar(); }

// ---------------------------------------------------------------------------
// The four operations every part of the game shows its windows through.

int TF_Principal::MostrarMensaje(const std::string& texto, const std::string& texto1, const std::string& texto2,
                                 const std::string& texto3) {
  // Closing the wait note first means it never stays open under a question.
  CerrarEspera();
  if (!FMensaje) return 0;
  TF_Mensaje& m = *FMensaje;
  if (m.Modal()) return 0;  // already asking: a second question cannot open
  // The caller's pointer is saved, replaced by the arrow while the question is open, and restored
  // after the answer.
  TAplicacion::TPuntero guardado = App.Puntero();
  App.FijarPuntero(TAplicacion::TPuntero::Flecha);
  m.Preparar(texto, texto1, texto2, texto3);
  m.BotonPulsado = 0;
  m.ShowModal();
  // Any other way of closing is answered as Escape would answer it.
  if (m.ModalResult != mr::Ok) m.BotonPulsado = m.RespuestaCierre();
  // The key or button that answered must not act again in the game.
  TEstados soloBoton1;
  soloBoton1[isButton1] = true;
  DXInput.States = soloBoton1;
  EstadosPrevios = soloBoton1;
  App.FijarPuntero(guardado);
  return m.BotonPulsado;
}

void TF_Principal::MostrarEspera(const std::string& texto) {
  CerrarEspera();
  TAplicacion::TPuntero guardado = App.Puntero();
  App.FijarPuntero(TAplicacion::TPuntero::Espera);
  // CerrarEspera has already dropped any earlier note, so the saved pointer is the one from before
  // any note was shown.
  FEspera = std::make_unique<TF_Espera>(*this, texto);
  FEspera->PunteroGuardado = guardado;
  FEspera->Show();
  // Pending work is run twice before returning, so the note has its chance to appear before the
  // caller's long step starts.
  App.ProcesarPendientes();
  App.ProcesarPendientes();
}

// With no note open this only runs the pending work.
void TF_Principal::CerrarEspera() {
  if (FEspera) {
    TAplicacion::TPuntero guardado = FEspera->PunteroGuardado;
    FEspera.reset();
    App.FijarPuntero(guardado);
  }
  App.ProcesarPendientes();
}

void TF_Principal::ErrorFatal(const std::string& texto) {
  // The timer is stopped before the message, so no tick runs while it waits. The single button
  // (b1) sits in the middle slot, and the program closes after it is answered.
  DXTimer.SetEnabled(false);
  MostrarMensaje(texto, "", Msg("b1"), "");
  CerrarSinPreguntar(1);
}
