// The options window: the player profiles (name, online password, country,
// keys, controller, record upload) and the program's options (music and
// effects, display, priority, the UDP mode of a hosted game, the language).
//
// Profiles are "Jugadores\<NAME>.ini", one file each. Creating, renaming and
// deleting a profile act on its file at once; everything else the window
// edits is written by "guardar" and dropped by "cancelar", except what acts
// at once: the 3-D option, the music box, the UDP mode and the language flags.
#pragma once

#include <array>
#include <memory>
#include <string>

#include <SDL.h>

#include "platform/Aplicacion.h"
#include "platform/Controles.h"
#include "shell/Mensaje.h"

class TF_Principal;
class TImagen;
class TServiciosOpciones;

// Online passwords the player asked to remember. They are kept for the
// running program only, by profile name (upper case), and never written to a
// file: profiles are saved with an empty password.
namespace contrasenyas {
std::string Recordada(const std::string& perfil);
void Recordar(const std::string& perfil, const std::string& contrasenya);  // an empty one forgets
void Olvidar(const std::string& perfil);
void Mover(const std::string& de, const std::string& a);  // a renamed profile keeps its password
}  // namespace contrasenyas

// A grey copy of a picture (ARGB8888, caller frees): every pixel's red, green
// and blue become their integer mean (sum div 3).
SDL_Surface* ConvertirAGris(SDL_Surface* imagen);

// A character that may be typed into a profile name: no blank (the window
// tells why), no control character, no / \ : * ? " < > | and no $ (names
// become file names and travel in player lists).
bool CaracterValidoEnNombre(char c);
// A whole profile name: 1..9 characters, each valid, and not "." or "..".
bool NombrePerfilValido(const std::string& nombre);

class TF_Opciones : public TForma {
public:
  explicit TF_Opciones(TF_Principal& principal);
  ~TF_Opciones() override;

  // Key slots of FTeclas.
  enum { kArriba, kAbajo, kIzquierda, kDerecha, kArma, kSalto, kArmaJoy, kSaltoJoy };

  TShape* Shape1;
  // Profiles
  TLabel* l_Jugadores;
  TComboBox* cb_Jugadores;
  TSpeedButton* sb_Nuevo;
  TSpeedButton* sb_Renombrar;
  TSpeedButton* sb_Borrar;
  // Online account
  TLabel* l_Online;
  TSpeedButton* sb_Registrarse;
  TLabel* l_Usuario;
  TEdit* e_Nombre;
  TLabel* l_Contrasenya;
  TEdit* e_Contrasenya;
  TBitCheckBox* bcb_Recordar;
  TLabel* l_Recordar;
  TLabel* l_RecordarSesion;
  TLabel* l_Pais;
  TEdit* e_Pais;
  TImage* i_Pais;
  TLabel* l_Nueva;
  TEdit* e_Nueva;
  TLabel* l_Confirmar;
  TEdit* e_Confirmar;
  TSpeedButton* sb_Cambiar;
  // Controls
  TLabel* l_Controles;
  TBitCheckBox* bcb_Teclado;
  TLabel* l_Teclado;
  TBitCheckBox* bcb_Invertir;
  TLabel* l_Invertir;
  TBitCheckBox* bcb_Joystick;
  TLabel* l_Joystick;
  TEdit* e_Joystick;
  TLabel* l_Arriba;
  TEdit* e_Arriba;
  TLabel* l_Abajo;
  TEdit* e_Abajo;
  TLabel* l_Izquierda;
  TEdit* e_Izquierda;
  TLabel* l_Derecha;
  TEdit* e_Derecha;
  TLabel* l_Arma;
  TEdit* e_Arma;
  TLabel* l_Salto;
  TEdit* e_Salto;
  // Options
  TLabel* l_Opciones;
  TBitCheckBox* bcb_Subir;
  TLabel* l_Subir;
  TBitCheckBox* bcb_Musica;
  TLabel* l_Musica;
  TEdit* e_Musica;
  TBitCheckBox* bcb_Sonidos;
  TLabel* l_Sonidos;
  TEdit* e_Volumen;
  TBitCheckBox* bcb_do3D;
  TLabel* l_do3d;
  TBitCheckBox* bcb_Alpha;
  TLabel* l_Alpha;
  TBitCheckBox* bcb_Transparencias;
  TLabel* l_Transparencias;
  TBitCheckBox* bcb_VTransparentes;
  TLabel* l_VTransparentes;
  TBitCheckBox* bcb_Prioridad;
  TLabel* l_Prioridad;
  TBitCheckBox* bcb_Panoramico;
  TLabel* l_Panoramico;
  TBitCheckBox* bcb_Udp;
  TLabel* l_Udp;
  // Language
  TLabel* l_Lenguaje;
  std::array<TImage*, 10> i_Bandera{};  // 1..9
  std::array<TLabel*, 10> l_Bandera{};
  // Port: not shown; it passes through unchanged.
  TLabel* l_Puerto;
  TEdit* e_Puerto;
  TShape* s_Guardar;
  TShape* s_Cancelar;
  TSpeedButton* sb_Guardar;
  TSpeedButton* sb_Cancelar;
  TArrastre Arrastre;

  // up, down, left, right, fire, jump (key codes), controller fire and jump (buttons)
  std::array<int, 8> FTeclas{};
  bool FNuevo = false;
  std::string FNombrePerfil;  // the current profile (its file name's stem); empty = none

  bool LeerPerfil(const std::string& nombre);
  bool GuardarPerfil(const std::string& nombre);
  void CargarTextos();

  // The window's actions.
  void sb_NuevoClick();
  void sb_RenombrarClick();
  void sb_BorrarClick();
  void cb_JugadoresChange();
  void e_NombreExit();
  void e_PaisExit();
  void e_JoystickExit();
  void e_VolumenExit();
  void bcb_do3DClick();
  void bcb_MusicaClick();
  void bcb_UdpClick();
  void i_BanderaClick(int n);
  void sb_RegistrarseClick();
  void sb_CambiarClick();
  void sb_GuardarClick();
  void sb_CancelarClick();
  // A key pressed in one of the six key boxes.
  void CapturarTecla(TEdit* caja, int codigo);

  // Moves the keyboard focus, running the leave action of the box that had it
  // (and colouring the boxes: navy while focused, black after).
  void Enfocar(TControl* c);
  void SiguienteFoco(bool atras = false);

  void AlMostrar() override;
  void AlCerrar() override;
  bool AlTeclaAbajo(int vk, uint16_t shift) override;
  bool AlTeclaPulsada(char c) override;

private:
  TF_Principal& FPrincipal;
  TControl* FFocoConocido = nullptr;
  bool FTragarCaracter = false;
  std::unique_ptr<TImagen> FDesmarcadaGris;
  std::array<TEdit*, 6> FCajasTeclas{};

  void ComprobarFoco();
  void AlSalir(TControl* c);
  void AlEntrar(TControl* c);
  void MostrarTeclas();
  void CargarBandera(TImage* destino, const std::string& codigo);
  std::string CodigoPais(std::string codigo) const;
  void Aviso(const std::string& texto);
  void Desactivar(TBitCheckBox* casilla, TLabel* etiqueta);
  int IndicePerfil(const std::string& nombre) const;
  std::string RutaPerfil(const std::string& nombre) const;
  TServiciosOpciones& Servicios() const;
};
