/*
 * Loads and saves a player profile in an INI file, with the name, country, input choices and
 * joystick id under "Perfil" and the key codes under "Teclas". Reading starts from a default
 * TPerfil and keeps each field's value when its key is missing. Saving writes every key in one
 * batch and then flushes the file, and the password is always stored blank.
 */
#include "actors/Perfil.h"

#include "platform/Ini.h"

namespace {
constexpr const char* kPerfil = "Perfil";
constexpr const char* kTeclas = "Teclas";
}  // namespace

TPerfil LeerPerfil(const std::string& ruta) {
  TPerfil p;
  TIniFile ini(ruta);
  // Each read passes the field's current default as the fallback.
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
  TIniFile ini(ruta, 0600, true);  // owner-only at every save, also for an older 0644 file
  // A write refused on the way (the path is not a file that can be read)
  // fails the save as much as a failed flush.
  bool ok = true;
  {
    // The batch ends at the closing brace, before UpdateFile flushes.
    TIniFile::Lote lote(ini);
    // The write comes before "&& ok", so every key is still written after an earlier failure.
    ok = ini.WriteString(kPerfil, "Nombre", p.Nombre) && ok;
    // The password is always written empty, whatever p holds.
    ok = ini.WriteString(kPerfil, "Contrasenya", "") && ok;
    ok = ini.WriteString(kPerfil, "Pais", p.Pais) && ok;
    ok = ini.WriteBool(kPerfil, "SubirOffline", p.SubirOffline) && ok;
    ok = ini.WriteBool(kPerfil, "Teclado", p.Teclado) && ok;
    ok = ini.WriteBool(kPerfil, "Joystick", p.Joystick) && ok;
    ok = ini.WriteInteger(kPerfil, "IDJoystick", p.IDJoystick) && ok;
    ok = ini.WriteBool(kPerfil, "InvertirDireccion", p.InvertirDireccion) && ok;
    ok = ini.WriteInteger(kTeclas, "TeclaArriba", p.TeclaArriba) && ok;
    ok = ini.WriteInteger(kTeclas, "TeclaAbajo", p.TeclaAbajo) && ok;
    ok = ini.WriteInteger(kTeclas, "TeclaIzquierda", p.TeclaIzquierda) && ok;
    ok = ini.WriteInteger(kTeclas, "TeclaDerecha", p.TeclaDerecha) && ok;
    ok = ini.WriteInteger(kTeclas, "TeclaArma", p.TeclaArma) && ok;
    ok = ini.WriteInteger(kTeclas, "TeclaSalto", p.TeclaSalto) && ok;
    ok = ini.WriteInteger(kTeclas, "TeclaArmaJoy", p.TeclaArmaJoy) && ok;
    ok = ini.WriteInteger(kTeclas, "TeclaSaltoJoy", p.TeclaSaltoJoy) && ok;
  }
  // The save succeeds only if the flush and every write succeeded.
  return ini.UpdateFile() && ok;
}
