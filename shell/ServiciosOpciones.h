// What the options window asks of online play and of the web services: the
// UDP mode of a hosted session, the registration page and the password
// change. The base class does nothing (no session, no web server). The main
// window hangs its own on TF_Principal::ServiciosOpciones (Principal_Web.cpp).
#pragma once

#include <string>

class TServiciosOpciones {
public:
  virtual ~TServiciosOpciones() = default;

  // A session is open and this computer is its server: only then may the UDP
  // mode change (the options window's box is enabled).
  virtual bool SesionServidor() const { return false; }
  // The network engine's UDP mode, and switching it (at once, from the box).
  virtual bool ModoUDP() const { return false; }
  virtual void ActivarUDP(bool /*activo*/) {}

  // Opens the account registration page (base address + "registro.php").
  virtual void AbrirRegistro() {}
  // Changes the online password of `nombre`. The window has already checked
  // that name, old and new password are given and that the new one was
  // confirmed; this shows the wait note, asks the web server and reports the
  // outcome to the player. True when the password was changed.
  virtual bool CambiarContrasenya(const std::string& /*nombre*/, const std::string& /*actual*/,
                                  const std::string& /*nueva*/) {
    return false;
  }
};
