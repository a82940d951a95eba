// A player profile: "Jugadores\<NAME>.ini", one file per profile. The player
// reads it when it joins; the options window writes it, always every key.
//
//   [Perfil]  Nombre, Contrasenya, Pais ("es"), SubirOffline (1), Teclado (1),
//             Joystick (1), IDJoystick (0), InvertirDireccion (0)
//   [Teclas]  TeclaArriba (38), TeclaAbajo (40), TeclaIzquierda (37),
//             TeclaDerecha (39), TeclaArma (77), TeclaSalto (32),
//             TeclaArmaJoy (2), TeclaSaltoJoy (1)
//
// Sections and keys are matched without regard to case; a missing file or key
// gives the default. Key codes are Windows virtual-key codes, kept here as
// read: whoever binds them to a device treats a code outside 1..255 as no key.
#pragma once

#include <string>

struct TPerfil {
  std::string Nombre;
  // The online account password. Never written to the file: the options
  // window keeps a remembered password in the desktop's secret store. A value
  // found in a file written by an older build is still read, so that the
  // options window can move it there.
  std::string Contrasenya;
  std::string Pais = "es";
  bool SubirOffline = true;
  bool Teclado = true;
  bool Joystick = true;
  int IDJoystick = 0;
  bool InvertirDireccion = false;
  int TeclaArriba = 38;
  int TeclaAbajo = 40;
  int TeclaIzquierda = 37;
  int TeclaDerecha = 39;
  int TeclaArma = 77;
  int TeclaSalto = 32;
  int TeclaArmaJoy = 2;
  int TeclaSaltoJoy = 1;
};

// Reads the profile at `ruta` (a file-system path). Every field starts from
// its default, so a missing file gives the default profile.
TPerfil LeerPerfil(const std::string& ruta);

// Writes every key of the profile at `ruta` in one save (the file is created
// readable by its owner only). `Contrasenya` is written empty. False when the
// file could not be written.
bool EscribirPerfil(const std::string& ruta, const TPerfil& perfil);

// A key code bound to a device: codes outside 1..255 are no key (0).
inline int CodigoTeclaValido(int codigo) { return codigo >= 1 && codigo <= 255 ? codigo : 0; }
