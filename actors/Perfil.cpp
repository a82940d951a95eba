#include "actors/Perfil.h"

#include "platform/Ini.h"

namespace {
constexpr const char* kPerfil = "Perfil";
constexpr const char* kTeclas = "Teclas";
}  // namespace

TPerfil LeerPerfil(const std::string& ruta) {
  TPerfil p;
  TIniFile ini(ruta);
  p.Nombre = ini.ReadString(kPerfil, "Nombre", p.Nombre);
  p.Contrasenya = ini.ReadString(kPerfil, "Contrasenya", p.Contrasenya);
  p.Pais = ini.ReadString(kPerfil, "Pais", p.Pais);
  p.SubirOffline = ini.ReadBool(kPerfil, "SubirOffline", p.SubirOffline);
  p.Teclado = ini.ReadBool(kPerfil, "Teclado", p.Teclado);
  p.Joystick = ini.ReadBool(kPerfil, "Joystick", p.Joystick);
  p.IDJoystick = ini.ReadInteger(kPerfil, "IDJoystick", p.IDJoystick);
  p.InvertirDireccion = ini.ReadBool(kPerfil, "InvertirDireccion", p.InvertirDireccion);
  p.TeclaArriba = ini.ReadInteger(kTeclas, "TeclaArriba", p.TeclaArriba);
  p.TeclaAbajo = ini.ReadInteger(kTeclas, "TeclaAbajo", p.TeclaAbajo);
  p.TeclaIzquierda = ini.ReadInteger(kTeclas, "TeclaIzquierda", p.TeclaIzquierda);
  p.TeclaDerecha = ini.ReadInteger(kTeclas, "TeclaDerecha", p.TeclaDerecha);
  p.TeclaArma = ini.ReadInteger(kTeclas, "TeclaArma", p.TeclaArma);
  p.TeclaSalto = ini.ReadInteger(kTeclas, "TeclaSalto", p.TeclaSalto);
  p.TeclaArmaJoy = ini.ReadInteger(kTeclas, "TeclaArmaJoy", p.TeclaArmaJoy);
  p.TeclaSaltoJoy = ini.ReadInteger(kTeclas, "TeclaSaltoJoy", p.TeclaSaltoJoy);
  return p;
}

bool EscribirPerfil(const std::string& ruta, const TPerfil& p) {
  TIniFile ini(ruta, 0600);
  {
    TIniFile::Lote lote(ini);
    ini.WriteString(kPerfil, "Nombre", p.Nombre);
    ini.WriteString(kPerfil, "Contrasenya", "");
    ini.WriteString(kPerfil, "Pais", p.Pais);
    ini.WriteBool(kPerfil, "SubirOffline", p.SubirOffline);
    ini.WriteBool(kPerfil, "Teclado", p.Teclado);
    ini.WriteBool(kPerfil, "Joystick", p.Joystick);
    ini.WriteInteger(kPerfil, "IDJoystick", p.IDJoystick);
    ini.WriteBool(kPerfil, "InvertirDireccion", p.InvertirDireccion);
    ini.WriteInteger(kTeclas, "TeclaArriba", p.TeclaArriba);
    ini.WriteInteger(kTeclas, "TeclaAbajo", p.TeclaAbajo);
    ini.WriteInteger(kTeclas, "TeclaIzquierda", p.TeclaIzquierda);
    ini.WriteInteger(kTeclas, "TeclaDerecha", p.TeclaDerecha);
    ini.WriteInteger(kTeclas, "TeclaArma", p.TeclaArma);
    ini.WriteInteger(kTeclas, "TeclaSalto", p.TeclaSalto);
    ini.WriteInteger(kTeclas, "TeclaArmaJoy", p.TeclaArmaJoy);
    ini.WriteInteger(kTeclas, "TeclaSaltoJoy", p.TeclaSaltoJoy);
  }
  return ini.UpdateFile();
}
