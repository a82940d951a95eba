// The message window (one text, up to three buttons, modal) and the wait note
// (one line while a long step runs). They carry every question, notice and
// progress note of the game, so no system dialog ever shows over it.
#pragma once

#include <string>

#include "platform/Aplicacion.h"
#include "platform/Controles.h"

class TF_Principal;

// Outline shape by which the small windows are dragged.
class TArrastre {
public:
  void Conectar(TForma& f, TShape& s);
  bool Arrastrando = false;

private:
  int FX = 0, FY = 0;
};

class TF_Mensaje : public TForma {
public:
  explicit TF_Mensaje(TF_Principal& principal);

  TShape* Shape1;
  TLabel* l_Texto;
  TShape* s_Boton1;
  TShape* s_Boton2;
  TShape* s_Boton3;
  TSpeedButton* sb_Boton1;
  TSpeedButton* sb_Boton2;
  TSpeedButton* sb_Boton3;
  uint16_t BotonPulsado = 0;
  TArrastre Arrastre;

  // Lays the window out for a text and three button captions (empty = hidden).
  void Preparar(const std::string& texto, const std::string& t1, const std::string& t2, const std::string& t3);
  // The answer a close without a button gives: as Escape would.
  uint16_t RespuestaCierre() const;
  void Pulsar(int n);

  void AlMostrar() override;
  bool AlTeclaAbajo(int vk, uint16_t shift) override;

private:
  TSpeedButton* Boton(int n) const;
  TF_Principal& FPrincipal;
};

class TF_Espera : public TForma {
public:
  TF_Espera(TF_Principal& principal, const std::string& texto);

  TShape* Shape1;
  TLabel* l_Texto;
  TArrastre Arrastre;
  TAplicacion::TPuntero PunteroGuardado = TAplicacion::TPuntero::Flecha;

  void AlMostrar() override;

private:
  TF_Principal& FPrincipal;
};
