/*
 * Runs the options window: player profiles, each stored as an ini file under Jugadores, the online
 * account boxes, key bindings, sound and display options, and the language. The constructor
 * creates the controls in tab order, then reads the first profile or starts a new one. Changing
 * the profile in the combo saves the one being left before reading the next. Passwords live only
 * in a process-wide map keyed by upper-case profile name. FFocoConocido tracks the focus so the
 * leave actions (e_NombreExit, e_PaisExit and the others) run whether focus moved by click, Tab or
 * Enfocar. Guardar saves the profile, applies the settings and saves the configuration, and closes
 * with Ok only when every step succeeded.
 */
#include "shell/Opciones.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>

#include "actors/Perfil.h"
#include "engine/VRXMapa.h"
#include "platform/Imagenes.h"
#include "platform/Ini.h"
#include "platform/Maquetacion.h"
#include "platform/Rutas.h"
#include "platform/Texto.h"
#include "shell/Principal.h"
#include "shell/ServiciosOpciones.h"
#include "skin/VRXSkin.h"
#include "sound/VRXSonido.h"

namespace {

constexpr uint32_t kBlanco = 0xFFFFFF;
constexpr uint32_t kAmarillo = 0x00FFFF;     // 0x00BBGGRR
constexpr uint32_t kAguamarina = 0xFFFF00;   // aqua: the edit boxes' text
constexpr uint32_t kAzulMarino = 0x800000;   // navy: a box with the focus
constexpr uint32_t kPlata = 0xC0C0C0;
constexpr uint32_t kGris = 0x808080;
constexpr uint32_t kGrisOscuro = 0x222222;
constexpr uint32_t kBordeCaja = 0x303030;

// Controls of this window whose captions are the game's own texts ([Textos]
// of the language file) rather than keys of its [Opciones] section.
constexpr std::pair<const char*, const char*> kCaptionsPropios[] = {
    {"l_Jugadores", "OpcionesJugadores"}, {"sb_Nuevo", "OpcionesNuevo"},
    {"sb_Renombrar", "OpcionesRenombrar"}, {"sb_Borrar", "OpcionesBorrar"},
    {"l_RecordarSesion", "SoloEstaSesion"}};

// The function-local static lives for the whole process and is shared by every options window. It
// is never written to disk, so remembered passwords last only for this run.
std::map<std::string, std::string>& Guardadas() {
  static std::map<std::string, std::string> m;
  return m;
}

// A number typed into a box, or `defecto` when it is not one.
int Numero(const std::string& texto, int defecto) { return texto::StrToIntDef(texto, defecto); }

// The name a key box shows; a code that is no key shows nothing.
std::string NombreCaja(int codigo) {
  return CodigoTeclaValido(codigo) ? TF_Principal::NombreTecla(codigo) : std::string();
}

// A linear search by exact section name. It returns nullptr when the section is absent, and
// CargarTextos then keeps the captions already set.
const TSeccionVentana* Seccion(const char* nombre) {
  for (const auto& s : SeccionesVentanas())
    if (std::strcmp(s.Seccion, nombre) == 0) return &s;
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------

namespace contrasenyas {

std::string Recordada(const std::string& perfil) {
  // Names are upper-cased in ASCII, so "ana" and "ANA" share one entry.
  auto it = Guardadas().find(texto::MayusculasAscii(perfil));
  return it == Guardadas().end() ? std::string() : it->second;
}

void Recordar(const std::string& perfil, const std::string& contrasenya) {
  // An empty password erases the entry rather than storing an empty one.
  if (contrasenya.empty()) Olvidar(perfil);
  else Guardadas()[texto::MayusculasAscii(perfil)] = contrasenya;
}

void Olvidar(const std::string& perfil) { Guardadas().erase(texto::MayusculasAscii(perfil)); }

// With nothing remembered under `de`, Recordar receives an empty password and only clears `a`.
// Moving a name onto itself keeps its password, because it is read before being erased.
void Mover(const std::string& de, const std::string& a) {
  const std::string c = Recordada(de);
  Olvidar(de);
  Recordar(a, c);
}

}  // namespace contrasenyas

// The copy is converted to ARGB8888, so each pixel is one uint32 with alpha in the top byte. Each
// pixel becomes the mean of its three colour channels with alpha kept: 0xFF306090 turns into
// 0xFF606060. Rows are addressed by pitch because they may be padded. The new surface belongs to
// the caller, and the result is nullptr on null input or a failed conversion.
SDL_Surface* ConvertirAGris(SDL_Surface* imagen) {
  if (!imagen) return nullptr;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(imagen, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!s) return nullptr;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    auto* fila = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const uint32_t p = fila[x];
      const uint32_t media = (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
      fila[x] = (p & 0xFF000000u) | (media << 16) | (media << 8) | media;
    }
  }
  SDL_UnlockSurface(s);
  return s;
}

// Control bytes, space, DEL and the listed punctuation are refused. Bytes above 0x7F pass.
bool CaracterValidoEnNombre(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if (u <= 0x20 || u == 0x7F) return false;
  return std::strchr("/\\:*?\"<>|$", c) == nullptr;
}

bool NombrePerfilValido(const std::string& nombre) {
  // A name has 1 to 9 bytes, must pass NombreSeguro, and every byte must pass
  // CaracterValidoEnNombre.
  if (nombre.empty() || nombre.size() > 9 || !NombreSeguro(nombre)) return false;
  return std::all_of(nombre.begin(), nombre.end(), CaracterValidoEnNombre);
}

// ---------------------------------------------------------------------------

TF_Opciones::TF_Opciones(TF_Principal& principal) : TForma(principal.App, "F_Opciones"), FPrincipal(principal) {
  ClientWidth = 580;
  ClientHeight = 405;
  Color = 0;
  KeyPreview = true;
  TDXImageList& imagenes = principal.DXImageList;
  TImagen* marcada = imagenes.Find("VentanaMarcada");
  TImagen* desmarcada = imagenes.Find("VentanaDesmarcada");

  Shape1 = Crear<TShape>("Shape1");
  Colocar(Shape1, 0, 0, ClientWidth, ClientHeight);
  Shape1->BrushClear = true;
  Shape1->PenColor = kPlata;
  Arrastre.Conectar(*this, *Shape1);

  // Plain labels are Verdana 11 in white. `titulo` restyles one as bold yellow 13 and sets its
  // caption again after the font change.
  auto etiqueta = [&](const char* nombre, int x, int y, const char* texto) {
    TLabel* l = Crear<TLabel>(nombre);
    l->Font = Verdana(11, kBlanco);
    l->Left = x;
    l->Top = y;
    l->SetCaption(texto);
    return l;
  };
  auto titulo = [&](const char* nombre, int x, int y, const char* texto) {
    TLabel* l = etiqueta(nombre, x, y, texto);
    l->Font = Verdana(13, kAmarillo, true);
    l->SetCaption(texto);
    return l;
  };
  // A press on any box first calls ComprobarFoco, so the box that had the focus runs its leave
  // action before this one is used.
  auto caja = [&](const char* nombre, int x, int y, int w, int maximo) {
    TEdit* e = Crear<TEdit>(nombre);
    Colocar(e, x, y, w, 18);
    e->Color = 0;
    e->BorderColor = kBordeCaja;
    e->Font = Verdana(11, kAguamarina);
    e->MaxLength = maximo;
    e->OnMouseDown = [this](TControl&, int, int, int) { ComprobarFoco(); };
    return e;
  };
  auto boton = [&](const char* nombre, int x, int y, int w, int h, const char* texto) {
    TSpeedButton* b = Crear<TSpeedButton>(nombre);
    Colocar(b, x, y, w, h);
    b->Font = Verdana(11, kBlanco, true);
    b->SetCaption(texto);
    return b;
  };
  auto casilla = [&](const char* nombre, int x, int y) {
    TBitCheckBox* c = Crear<TBitCheckBox>(nombre);
    Colocar(c, x, y, 16, 16);
    c->ImagenMarcada = marcada;
    c->ImagenDesmarcada = desmarcada;
    return c;
  };
  // A button on a dark frame (the frame is made first, so it lies under it).
  auto botonConMarco = [&](const std::string& nombre, int x, int y, int w, int h, const char* texto) {
    // The frame takes the button's name minus its first three characters: "sb_Guardar" gives
    // "s_Guardar", the name looked up later to fill s_Guardar.
    TShape* s = Crear<TShape>("s_" + nombre.substr(3));
    Colocar(s, x, y, w, h);
    s->BrushColor = kGrisOscuro;
    s->PenColor = kGris;
    return boton(nombre.c_str(), x, y, w, h, texto);
  };

  // ---- Profiles (tab order follows creation order)
  l_Jugadores = titulo("l_Jugadores", 10, 6, "jugadores");
  cb_Jugadores = Crear<TComboBox>("cb_Jugadores");
  Colocar(cb_Jugadores, 10, 24, 104, 20);
  cb_Jugadores->Color = 0;
  cb_Jugadores->Font = Verdana(11, kAguamarina);
  cb_Jugadores->OnChange = [this](TComboBox&) { cb_JugadoresChange(); };
  cb_Jugadores->OnMouseDown = [this](TControl&, int, int, int) { ComprobarFoco(); };
  sb_Nuevo = botonConMarco("sb_Nuevo", 118, 24, 46, 20, "nuevo");
  sb_Renombrar = botonConMarco("sb_Renombrar", 168, 24, 70, 20, "renombrar");
  sb_Borrar = botonConMarco("sb_Borrar", 242, 24, 48, 20, "borrar");
  sb_Nuevo->OnClick = [this](TControl&) { sb_NuevoClick(); };
  sb_Renombrar->OnClick = [this](TControl&) { sb_RenombrarClick(); };
  sb_Borrar->OnClick = [this](TControl&) { sb_BorrarClick(); };

  // ---- Online account
  l_Online = titulo("l_Online", 10, 50, "informaci\xF3n online");
  sb_Registrarse = boton("sb_Registrarse", 10, 67, 280, 16, "click aqu\xED para registrarse");
  sb_Registrarse->Font = Verdana(11, kAmarillo);
  sb_Registrarse->OnClick = [this](TControl&) { sb_RegistrarseClick(); };
  l_Usuario = etiqueta("l_Usuario", 10, 88, "usuario");
  e_Nombre = caja("e_Nombre", 110, 86, 100, 9);
  // A space is refused with message m69. Other printable characters not allowed in a profile name
  // are dropped silently. Codes below 32, such as backspace, pass through.
  e_Nombre->OnKeyPress = [this](TEdit&, char& c) {
    if (c == ' ') {
      c = 0;
      Aviso(FPrincipal.Msg("m69"));
    } else if (static_cast<unsigned char>(c) >= 32 && !CaracterValidoEnNombre(c)) {
      c = 0;
    }
  };
  l_Contrasenya = etiqueta("l_Contrasenya", 10, 108, "contrase\xF1" "a");
  // Shared by the three password boxes: a space is refused with message m70, and every other
  // character is accepted.
  auto sinBlancos = [this](TEdit&, char& c) {
    if (c == ' ') {
      c = 0;
      Aviso(FPrincipal.Msg("m70"));
    }
  };
  e_Contrasenya = caja("e_Contrasenya", 110, 106, 100, 0);
  e_Contrasenya->PasswordChar = '*';
  e_Contrasenya->OnKeyPress = sinBlancos;
  bcb_Recordar = casilla("bcb_Recordar", 110, 127);
  l_Recordar = etiqueta("l_Recordar", 130, 128, "recordar contrase\xF1" "a");
  l_RecordarSesion = etiqueta("l_RecordarSesion", 130, 142, FPrincipal.Msg("SoloEstaSesion").c_str());
  l_RecordarSesion->Font = Verdana(10, kGris);
  // The caption is set again after the smaller grey font is applied.
  l_RecordarSesion->SetCaption(FPrincipal.Msg("SoloEstaSesion"));
  bcb_Recordar->Hint = FPrincipal.Msg("SoloEstaSesion");
  l_Pais = etiqueta("l_Pais", 10, 162, "pais");
  e_Pais = caja("e_Pais", 110, 160, 26, 2);
  // The two-letter country box lower-cases capital letters as they are typed. e_PaisExit checks
  // the code when the box is left.
  e_Pais->OnKeyPress = [](TEdit&, char& c) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  };
  i_Pais = Crear<TImage>("i_Pais");
  Colocar(i_Pais, 142, 159, 32, 20);
  i_Pais->Stretch = true;
  l_Nueva = etiqueta("l_Nueva", 10, 184, "nueva cont.");
  e_Nueva = caja("e_Nueva", 110, 182, 100, 0);
  e_Nueva->PasswordChar = '*';
  e_Nueva->OnKeyPress = sinBlancos;
  l_Confirmar = etiqueta("l_Confirmar", 10, 204, "confirmar");
  e_Confirmar = caja("e_Confirmar", 110, 202, 100, 0);
  e_Confirmar->PasswordChar = '*';
  e_Confirmar->OnKeyPress = sinBlancos;
  sb_Cambiar = boton("sb_Cambiar", 110, 223, 180, 18, "cambiar contrase\xF1" "a");
  sb_Cambiar->Font = Verdana(11, kAmarillo);
  sb_Cambiar->OnClick = [this](TControl&) { sb_CambiarClick(); };

  // ---- Controls
  l_Controles = titulo("l_Controles", 10, 246, "controles");
  bcb_Teclado = casilla("bcb_Teclado", 10, 265);
  l_Teclado = etiqueta("l_Teclado", 30, 266, "teclado");
  bcb_Invertir = casilla("bcb_Invertir", 150, 265);
  l_Invertir = etiqueta("l_Invertir", 170, 266, "invertir direc.");
  bcb_Joystick = casilla("bcb_Joystick", 10, 285);
  l_Joystick = etiqueta("l_Joystick", 30, 286, "joystick id");
  e_Joystick = caja("e_Joystick", 110, 284, 26, 2);
  const struct {
    TLabel** etiqueta;
    TEdit** caja;
    const char* nombreEtiqueta;
    const char* nombreCaja;
    const char* texto;
    int x, y;
  } teclas[6] = {
      {&l_Arriba, &e_Arriba, "l_Arriba", "e_Arriba", "arriba", 10, 310},
      {&l_Abajo, &e_Abajo, "l_Abajo", "e_Abajo", "abajo", 10, 332},
      {&l_Izquierda, &e_Izquierda, "l_Izquierda", "e_Izquierda", "izquierda", 150, 310},
      {&l_Derecha, &e_Derecha, "l_Derecha", "e_Derecha", "derecha", 150, 332},
      {&l_Arma, &e_Arma, "l_Arma", "e_Arma", "arma", 10, 354},
      {&l_Salto, &e_Salto, "l_Salto", "e_Salto", "salto", 150, 354},
  };
  // FCajasTeclas[i] is the box for slot i of FTeclas. The six boxes follow the first six slots
  // read by LeerPerfil: up, down, left, right, fire, jump.
  for (int i = 0; i < 6; ++i) {
    const auto& t = teclas[i];
    *t.etiqueta = etiqueta(t.nombreEtiqueta, t.x, t.y + 2, t.texto);
    *t.caja = caja(t.nombreCaja, t.x + 62, t.y, 74, 0);
    (*t.caja)->ReadOnly = true;  // keys are captured, never typed
    FCajasTeclas[static_cast<size_t>(i)] = *t.caja;
  }

  // ---- Options
  l_Opciones = titulo("l_Opciones", 300, 6, "opciones");
  const struct {
    TBitCheckBox** casilla;
    TLabel** etiqueta;
    const char* nombreCasilla;
    const char* nombreEtiqueta;
    const char* texto;
  } opciones[10] = {
      {&bcb_Subir, &l_Subir, "bcb_Subir", "l_Subir", "subir records de offline"},
      {&bcb_Musica, &l_Musica, "bcb_Musica", "l_Musica", "musica"},
      {&bcb_Sonidos, &l_Sonidos, "bcb_Sonidos", "l_Sonidos", "volumen sonidos"},
      {&bcb_do3D, &l_do3d, "bcb_do3D", "l_do3d", "aceleraci\xF3n hardware"},
      {&bcb_Alpha, &l_Alpha, "bcb_Alpha", "l_Alpha", "efectos de luces"},
      {&bcb_Transparencias, &l_Transparencias, "bcb_Transparencias", "l_Transparencias", "objetos  transparentes"},
      {&bcb_VTransparentes, &l_VTransparentes, "bcb_VTransparentes", "l_VTransparentes", "ventanas transparentes"},
      {&bcb_Prioridad, &l_Prioridad, "bcb_Prioridad", "l_Prioridad", "alta prioridad"},
      {&bcb_Panoramico, &l_Panoramico, "bcb_Panoramico", "l_Panoramico", "panor\xE1mico 16:9"},
      {&bcb_Udp, &l_Udp, "bcb_Udp", "l_Udp", "permitir tramas UDP"},
  };
  for (int i = 0; i < 10; ++i) {
    // Option rows are 20 apart from y 26, so the tenth (UDP) is at 206. The music and sound volume
    // boxes line up with rows two and three, at 46 and 66.
    const int y = 26 + 20 * i;
    *opciones[i].casilla = casilla(opciones[i].nombreCasilla, 300, y);
    *opciones[i].etiqueta = etiqueta(opciones[i].nombreEtiqueta, 320, y + 1, opciones[i].texto);
  }
  e_Musica = caja("e_Musica", 534, 45, 34, 3);
  e_Volumen = caja("e_Volumen", 534, 65, 34, 3);
  bcb_do3D->OnClick = [this](TControl&) { bcb_do3DClick(); };
  bcb_Musica->OnClick = [this](TControl&) { bcb_MusicaClick(); };
  bcb_Udp->OnClick = [this](TControl&) { bcb_UdpClick(); };

  // ---- Language: a 3 x 3 grid of flags
  l_Lenguaje = titulo("l_Lenguaje", 300, 230, "lenguaje");
  for (int i = 1; i <= 9; ++i) {
    // Three flags per row in 90-wide cells. For i = 5 this gives column 1, row 1, so x 390 and y
    // 290. The 32-wide flag sits 29 in from each side of its cell.
    const int x = 300 + 90 * ((i - 1) % 3), y = 250 + 40 * ((i - 1) / 3);
    TImage* bandera = Crear<TImage>("i_Bandera" + std::to_string(i));
    Colocar(bandera, x + 29, y, 32, 20);
    bandera->Stretch = true;
    bandera->CursorMano = true;
    bandera->OnClick = [this, i](TControl&) { i_BanderaClick(i); };
    // Both arrays are indexed 1 to 9, and slot 0 is not used.
    i_Bandera[static_cast<size_t>(i)] = bandera;
    TLabel* nombre = Crear<TLabel>("l_Bandera" + std::to_string(i));
    nombre->AutoSize = false;
    Colocar(nombre, x, y + 21, 90, 15);
    nombre->Alignment = TAlineacion::Centro;
    nombre->Font = Verdana(11, kBlanco);
    l_Bandera[static_cast<size_t>(i)] = nombre;
  }

  // ---- The port, outside the visible area, and the two buttons
  l_Puerto = etiqueta("l_Puerto", 600, 10, "puerto TCP");
  l_Puerto->Visible = false;
  e_Puerto = caja("e_Puerto", 600, 30, 50, 5);
  e_Puerto->Visible = false;
  sb_Guardar = botonConMarco("sb_Guardar", 300, 376, 130, 22, "guardar");
  sb_Cancelar = botonConMarco("sb_Cancelar", 440, 376, 130, 22, "cancelar");
  s_Guardar = static_cast<TShape*>(Control("s_Guardar"));
  s_Cancelar = static_cast<TShape*>(Control("s_Cancelar"));
  for (TSpeedButton* b : {sb_Guardar, sb_Cancelar}) b->Font = Verdana(13, kBlanco, true);
  sb_Guardar->OnClick = [this](TControl&) { sb_GuardarClick(); };
  sb_Cancelar->OnClick = [this](TControl&) { sb_CancelarClick(); };

  // ---- Opening
  CargarTextos();
  // Without any profile, the defaults are filled and the window opens in new-profile mode.
  FNuevo = false;
  cb_Jugadores->Items = FPrincipal.Perfiles;
  if (!cb_Jugadores->Items.empty()) {
    cb_Jugadores->ItemIndex = 0;
    LeerPerfil(cb_Jugadores->Items[0]);
  } else {
    // e_PaisExit checks "es" against the country list (an unknown code becomes "xx") and loads its
    // flag.
    e_Pais->SetText("es");
    e_PaisExit();
    e_Joystick->SetText("00");
    bcb_Subir->Checked = true;
    sb_NuevoClick();
  }

  TVRXSonido* sonido = FPrincipal.Sonido.get();
  // Volumes are zero-padded to three digits. Without sound they show 90 and 100, the same
  // fallbacks Guardar uses for a box that is not a number.
  e_Volumen->SetText(texto::Rellenar(sonido ? sonido->VolumenSonidosPorcentaje() : 90, 3));
  e_Musica->SetText(texto::Rellenar(sonido ? sonido->VolumenMusicaPorcentaje() : 100, 3));
  bcb_Musica->Checked = sonido ? sonido->MusicaElegida() : true;
  bcb_Sonidos->Checked = sonido ? sonido->SonidosElegidos() : true;
  bcb_Prioridad->Checked = FPrincipal.Prioridad;

  bcb_Panoramico->Checked = FPrincipal.Panoramico;
  if (!FPrincipal.ModoPanoramicoDisponible) Desactivar(bcb_Panoramico, l_Panoramico);

  bcb_do3D->Checked = FPrincipal.DXDraw.Opciones.Do3D;
  bcb_Alpha->Checked = FPrincipal.CanalAlpha == 1;
  bcb_Transparencias->Checked = FPrincipal.Transparencias;
  bcb_VTransparentes->Checked = FPrincipal.VTransparentes;
  e_Puerto->SetText(std::to_string(FPrincipal.Puerto));

  bcb_Udp->Checked = Servicios().ModoUDP();
  // UDP can only be changed during a server session. Otherwise the box stays greyed.
  if (!Servicios().SesionServidor()) Desactivar(bcb_Udp, l_Udp);

  const auto& idiomas = FPrincipal.Idiomas;
  for (size_t i = 1; i <= 9; ++i) {
    // Slots beyond the installed languages show no caption and no flag.
    if (idiomas.size() < i) {
      l_Bandera[i]->SetCaption("");
      i_Bandera[i]->Visible = false;
      continue;
    }
    TIniFile lng(FPrincipal.RutaIdioma(idiomas[i - 1]));
    const std::string codigo = CodigoPais(lng.ReadString("Idioma", "Bandera", "xx"));
    i_Bandera[i]->Visible = true;
    CargarBandera(i_Bandera[i], codigo);
    // CargarBandera may end the program through ErrorFatal. Building stops here once the
    // application is terminated.
    if (App.Terminado()) return;
    l_Bandera[i]->SetCaption(texto::MinusculasAscii(idiomas[i - 1]));
  }
}

TF_Opciones::~TF_Opciones() = default;

std::string TF_Opciones::RutaPerfil(const std::string& nombre) const {
  return FPrincipal.Rutas.Resolver("Jugadores\\" + nombre + ".ini");
}

TServiciosOpciones& TF_Opciones::Servicios() const {
  // When the main window has no options services, calls go to this default object.
  static TServiciosOpciones ninguno;  // no session, no web services
  return FPrincipal.ServiciosOpciones ? *FPrincipal.ServiciosOpciones : ninguno;
}

int TF_Opciones::IndicePerfil(const std::string& nombre) const {
  const auto& items = cb_Jugadores->Items;
  // Combo items are stored upper-case, so the name is upper-cased before the search. The result is
  // -1 when it is absent.
  auto it = std::find(items.begin(), items.end(), texto::MayusculasAscii(nombre));
  return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

// Notices have a single b1 button, in the middle slot.
void TF_Opciones::Aviso(const std::string& texto) { FPrincipal.MostrarMensaje(texto, "", FPrincipal.Msg("b1"), ""); }

void TF_Opciones::Desactivar(TBitCheckBox* casilla, TLabel* etiqueta) {
  casilla->Enabled = false;
  // Its caption turns grey too, so that it does not look clickable.
  etiqueta->Font.Color = kGris;
  // Only the unchecked image turns grey, and the checked one stays in colour. The grey copy is
  // made once and then shared by every disabled box. If the conversion fails, the box keeps its
  // colour image and only the caption is grey.
  if (!casilla->ImagenDesmarcada) return;
  if (!FDesmarcadaGris) {
    SDL_Surface* gris = ConvertirAGris(casilla->ImagenDesmarcada->Superficie());
    if (!gris) return;
    FDesmarcadaGris = std::make_unique<TImagen>(casilla->ImagenDesmarcada->Name + "Gris", gris);
    // The key colour turns grey with the rest, and stays the key.
    const uint32_t k = casilla->ImagenDesmarcada->TransparentColor;
    // The key colour is averaged the same way as the pixels, so the transparent pixels still match
    // it. Example: key 0xFF00FF gives (255 + 0 + 255) / 3 = 0xAA, so 0xAAAAAA.
    const uint32_t media = ((k & 0xFF) + ((k >> 8) & 0xFF) + ((k >> 16) & 0xFF)) / 3;
    FDesmarcadaGris->Transparent = casilla->ImagenDesmarcada->Transparent;
    FDesmarcadaGris->TransparentColor = media | (media << 8) | (media << 16);
  }
  casilla->ImagenDesmarcada = FDesmarcadaGris.get();
}

std::string TF_Opciones::CodigoPais(std::string codigo) const {
  // Codes are compared in lower case. A code not in the main window's country list becomes "xx".
  codigo = texto::MinusculasAscii(codigo);
  const auto& paises = FPrincipal.Paises;
  return std::find(paises.begin(), paises.end(), codigo) == paises.end() ? std::string("xx") : codigo;
}

void TF_Opciones::CargarBandera(TImage* destino, const std::string& codigo) {
  const std::string relativa = "Paises\\" + codigo + ".gif";
  SDL_Surface* s = nullptr;
  if (FPrincipal.Rutas.ExisteFichero(relativa))
    s = TDXImageList::CargarSuperficie(FPrincipal.Rutas.Resolver(relativa), 0);
  // A missing or unreadable flag is fatal: ErrorFatal shows message m1 with the path, and the
  // image is left unchanged.
  if (!s) {
    FPrincipal.ErrorFatal(FPrincipal.Msg("m1") + " ..\\Paises\\" + codigo + ".gif");
    return;
  }
  destino->FijarSuperficie(s);
}

// ---------------------------------------------------------------------------

void TF_Opciones::CargarTextos() {
  // Edit boxes and flag names use charset 0, while labels and buttons take the language's charset.
  // The [Textos] captions are set first and the [Opciones] section last, so the section wins for
  // any control named in both. A missing key yields the current caption with "@" appended, passed
  // through DecodificarTexto.
  const uint8_t charset = FPrincipal.Mensajes.CharsetIdioma;
  for (const auto& c : Controles()) {
    if (dynamic_cast<TEdit*>(c.get())) c->Font.Charset = 0;
    else if (dynamic_cast<TLabel*>(c.get()) || dynamic_cast<TSpeedButton*>(c.get())) c->Font.Charset = charset;
  }
  for (size_t i = 1; i <= 9; ++i) l_Bandera[i]->Font.Charset = 0;
  for (const auto& [control, clave] : kCaptionsPropios)
    if (TControl* c = Control(control)) c->SetCaption(FPrincipal.Msg(clave));
  bcb_Recordar->Hint = FPrincipal.Msg("SoloEstaSesion");
  const TSeccionVentana* seccion = Seccion("Opciones");
  if (!seccion) return;
  TIniFile ini(FPrincipal.RutaIdioma(FPrincipal.IdiomaSeleccionado()));
  for (const auto& c : seccion->Captions) {
    TControl* control = Control(c.Control);
    if (!control) continue;
    control->SetCaption(DecodificarTexto(ini.ReadString(seccion->Seccion, c.ClaveLectura, control->Caption() + "@")));
  }
}

bool TF_Opciones::LeerPerfil(const std::string& nombre) {
  // An empty name leaves every box untouched and reports true.
  if (nombre.empty()) return true;
  // Every field starts from its default, so a profile that cannot be read
  // never shows what the previous one had.
  const std::string ruta = RutaPerfil(nombre);
  // The result says only whether the profile file existed. The boxes are filled either way.
  const bool existe = rutas::EsFichero(ruta);
  const TPerfil p = ::LeerPerfil(ruta);
  e_Nombre->SetText(p.Nombre);
  // A password the player asked to remember in this run; else one that a
  // profile written by an older build still holds in the file (it leaves the
  // file with the next save).
  std::string contrasenya = contrasenyas::Recordada(nombre);
  if (contrasenya.empty()) contrasenya = p.Contrasenya;
  e_Contrasenya->SetText(contrasenya);
  // The Remember box is ticked exactly when some password was found.
  bcb_Recordar->Checked = !contrasenya.empty();
  e_Nueva->SetText("");
  e_Confirmar->SetText("");
  bcb_Subir->Checked = p.SubirOffline;
  e_Pais->SetText(p.Pais);
  e_PaisExit();
  FTeclas = {p.TeclaArriba, p.TeclaAbajo, p.TeclaIzquierda, p.TeclaDerecha,
             p.TeclaArma,   p.TeclaSalto, p.TeclaArmaJoy,   p.TeclaSaltoJoy};
  bcb_Teclado->Checked = p.Teclado;
  bcb_Joystick->Checked = p.Joystick;
  bcb_Invertir->Checked = p.InvertirDireccion;
  e_Joystick->SetText(std::to_string(p.IDJoystick));
  MostrarTeclas();
  // Set last: this is the name the next GuardarPerfil call writes under when the profile is
  // changed.
  FNombrePerfil = nombre;
  return existe;
}

bool TF_Opciones::GuardarPerfil(const std::string& nombre) {
  // Without a profile name nothing is written, and the call still reports success.
  if (nombre.empty()) return true;
  TPerfil p;
  p.Nombre = e_Nombre->Text;
  p.Pais = e_Pais->Text;
  p.SubirOffline = bcb_Subir->Checked;
  p.Teclado = bcb_Teclado->Checked;
  p.Joystick = bcb_Joystick->Checked;
  // A joystick id that is not a number is saved as 0.
  p.IDJoystick = Numero(e_Joystick->Text, 0);
  p.InvertirDireccion = bcb_Invertir->Checked;
  p.TeclaArriba = FTeclas[kArriba];
  p.TeclaAbajo = FTeclas[kAbajo];
  p.TeclaIzquierda = FTeclas[kIzquierda];
  p.TeclaDerecha = FTeclas[kDerecha];
  p.TeclaArma = FTeclas[kArma];
  p.TeclaSalto = FTeclas[kSalto];
  p.TeclaArmaJoy = FTeclas[kArmaJoy];
  p.TeclaSaltoJoy = FTeclas[kSaltoJoy];
  // The file never holds the password (EscribirPerfil writes it empty).
  contrasenyas::Recordar(nombre, bcb_Recordar->Checked ? e_Contrasenya->Text : std::string());
  return EscribirPerfil(RutaPerfil(nombre), p);
}

void TF_Opciones::MostrarTeclas() {
  for (size_t i = 0; i < FCajasTeclas.size(); ++i) {
    // The limit is lifted for SetText and then set to the name's length, so each read-only box
    // holds exactly the key's name.
    FCajasTeclas[i]->MaxLength = 0;
    FCajasTeclas[i]->SetText(NombreCaja(FTeclas[i]));
    FCajasTeclas[i]->MaxLength = static_cast<int>(FCajasTeclas[i]->Text.size());
  }
}

// ---------------------------------------------------------------------------
// Profiles

void TF_Opciones::sb_NuevoClick() {
  // New-profile mode: nothing is selected and FNombrePerfil is empty, so a combo change saves
  // nothing until a name is accepted. The country and the upload option keep their current values.
  FNuevo = true;
  cb_Jugadores->ItemIndex = -1;
  FNombrePerfil.clear();
  for (TEdit* e : {e_Nombre, e_Contrasenya, e_Nueva, e_Confirmar}) e->SetText("");
  bcb_Recordar->Checked = false;
  FTeclas = {38, 40, 37, 39, 77, 32, 1, 2};
  MostrarTeclas();
  bcb_Teclado->Checked = true;
  bcb_Joystick->Checked = true;
  bcb_Invertir->Checked = false;
  // While the window is hidden (called from the constructor) the focus is not moved. AlMostrar
  // focuses the name box later.
  if (Visible() && e_Nombre->Visible && e_Nombre->Enabled) Enfocar(e_Nombre);
}

void TF_Opciones::e_NombreExit() {
  // The leave action only does anything in new-profile mode with text typed.
  if (!FNuevo || e_Nombre->Text.empty()) return;
  const std::string tecleado = e_Nombre->Text;
  if (!NombrePerfilValido(tecleado)) {
    e_Nombre->SetText("");
    Aviso(FPrincipal.Msg("m6"));
    return;
  }
  // Profile names are kept upper-case. Typing "ana" creates "ANA", whose file is
  // Jugadores\ANA.ini.
  const std::string nombre = texto::MayusculasAscii(tecleado);
  const int existente = IndicePerfil(nombre);
  if (existente < 0) {
    cb_Jugadores->Items.push_back(nombre);
    cb_Jugadores->ItemIndex = static_cast<int>(cb_Jugadores->Items.size()) - 1;
    FNombrePerfil = nombre;
    // The new entry is selected and named before saving, so the boxes' contents become the new
    // profile's file.
    if (!GuardarPerfil(nombre)) {
      // Nothing was created: back to no profile.
      cb_Jugadores->Items.pop_back();
      cb_Jugadores->ItemIndex = -1;
      FNombrePerfil.clear();
      Aviso(texto::Reemplazar(FPrincipal.Msg("PerfilNoGuardado"), "%d", nombre));
    }
    return;
  }
  // An existing name leaves new-profile mode, selects that profile and reads it, which replaces
  // whatever was typed in the boxes.
  Aviso(FPrincipal.Msg("PerfilExiste"));
  FNuevo = false;
  cb_Jugadores->ItemIndex = existente;
  LeerPerfil(tecleado);
}

void TF_Opciones::cb_JugadoresChange() {
  const std::string elegido = cb_Jugadores->Text();
  // Choosing the profile already shown does nothing. Otherwise the current one is saved before the
  // chosen one is read, so switching keeps its edits.
  if (elegido.empty() || elegido == FNombrePerfil) return;
  GuardarPerfil(FNombrePerfil);
  LeerPerfil(elegido);
}

void TF_Opciones::sb_RenombrarClick() {
  if (FNombrePerfil.empty() || cb_Jugadores->ItemIndex < 0) return;
  // The typed name is trimmed, checked and upper-cased. A taken name or a failed file rename stops
  // everything before the passwords or the combo change.
  const std::string tecleado = texto::Recortar(e_Nombre->Text);
  if (!NombrePerfilValido(tecleado)) {
    Aviso(FPrincipal.Msg("m6"));
    Enfocar(e_Nombre);
    return;
  }
  const std::string nuevo = texto::MayusculasAscii(tecleado);
  const std::string viejo = texto::MayusculasAscii(FNombrePerfil);
  if (nuevo == viejo) return;
  if (IndicePerfil(nuevo) >= 0) {
    Aviso(FPrincipal.Msg("PerfilExiste"));
    return;
  }
  std::error_code ec;
  // This overload reports failure in ec instead of throwing.
  std::filesystem::rename(RutaPerfil(FNombrePerfil), FPrincipal.Rutas.Resolver("Jugadores\\" + nuevo + ".ini"), ec);
  if (ec) {
    Aviso(FPrincipal.Msg("PerfilNoRenombrado"));
    return;
  }
  // Only after the file has moved do the password, the combo entry and the current name follow.
  // The profile is then saved again under its new name.
  contrasenyas::Mover(viejo, nuevo);
  cb_Jugadores->Items[static_cast<size_t>(cb_Jugadores->ItemIndex)] = nuevo;
  FNombrePerfil = nuevo;
  // The file keeps the name as typed.
  GuardarPerfil(nuevo);
}

void TF_Opciones::sb_BorrarClick() {
  if (FNombrePerfil.empty() || cb_Jugadores->ItemIndex < 0) return;
  const std::string nombre = cb_Jugadores->Text();
  const std::string pregunta = texto::Reemplazar(FPrincipal.Msg("BorrarPerfil"), "%d", nombre);
  // Yes (b3) is button 1 and No (b4) is button 3. Only 1 deletes, so Escape or closing the window
  // keeps the profile.
  if (FPrincipal.MostrarMensaje(pregunta, FPrincipal.Msg("b3"), "", FPrincipal.Msg("b4")) != 1) return;
  std::error_code ec;
  std::filesystem::remove(RutaPerfil(FNombrePerfil), ec);
  // The file is checked again after removing it. A profile whose file is still there is not
  // dropped from the list.
  if (ec || rutas::EsFichero(RutaPerfil(FNombrePerfil))) {
    Aviso(FPrincipal.Msg("PerfilNoBorrado"));
    return;
  }
  contrasenyas::Olvidar(nombre);
  auto& items = cb_Jugadores->Items;
  items.erase(items.begin() + cb_Jugadores->ItemIndex);
  FNombrePerfil.clear();
  FNuevo = false;
  // Deleting the last profile falls back to new-profile mode. Otherwise the first remaining
  // profile is shown.
  if (items.empty()) {
    sb_NuevoClick();
  } else {
    cb_Jugadores->ItemIndex = 0;
    LeerPerfil(items[0]);
  }
}

// ---------------------------------------------------------------------------
// Boxes

void TF_Opciones::e_PaisExit() {
  const std::string codigo = CodigoPais(e_Pais->Text);
  e_Pais->SetText(codigo);
  CargarBandera(i_Pais, codigo);
}

void TF_Opciones::e_JoystickExit() {
  int64_t n = 0;
  // A non-number counts as 0, and the value is clamped to 0..15 with two digits: "7" becomes "07"
  // and "99" becomes "15".
  if (!texto::StrToInt64(e_Joystick->Text, n)) n = 0;
  e_Joystick->SetText(texto::Rellenar(std::clamp<int64_t>(n, 0, 15), 2));
}

void TF_Opciones::e_VolumenExit() {
  int64_t n = 0;
  // A non-number counts as 0, and the value is clamped to 0..100 with three digits: "-4" becomes
  // "000".
  if (!texto::StrToInt64(e_Volumen->Text, n)) n = 0;
  e_Volumen->SetText(texto::Rellenar(std::clamp<int64_t>(n, 0, 100), 3));
}

void TF_Opciones::CapturarTecla(TEdit* caja, int codigo) {
  auto it = std::find(FCajasTeclas.begin(), FCajasTeclas.end(), caja);
  // Only the six key boxes capture keys, and each stores the code in its own slot of FTeclas.
  if (it == FCajasTeclas.end()) return;
  const size_t ranura = static_cast<size_t>(it - FCajasTeclas.begin());
  FTeclas[ranura] = codigo;
  caja->MaxLength = 0;
  caja->SetText(NombreCaja(codigo));
  caja->MaxLength = static_cast<int>(caja->Text.size());
  // Up, down, left, right, fire, jump: the focus moves on to the next one.
  static constexpr size_t kSiguiente[6] = {1, 2, 3, 4, 5, 5};
  // Example: a key captured in the left box (slot 2) moves the focus to the right box (slot 3).
  // Jump (slot 5) keeps the focus.
  Enfocar(FCajasTeclas[kSiguiente[ranura]]);
}

// ---------------------------------------------------------------------------
// Immediate actions

void TF_Opciones::bcb_do3DClick() {
  bool& do3D = FPrincipal.DXDraw.Opciones.Do3D;
  // The hardware setting takes effect at once, without waiting for Guardar.
  if (do3D != bcb_do3D->Checked) do3D = bcb_do3D->Checked;
}

void TF_Opciones::bcb_MusicaClick() {
  TVRXSonido* sonido = FPrincipal.Sonido.get();
  if (!sonido) return;
  // The music box acts at once: ticking starts the "Menu" track and unticking stops the music.
  if (bcb_Musica->Checked) sonido->ReproducirMusica("Menu", 0, 100);
  else sonido->DetenerMusica(0);
}

void TF_Opciones::bcb_UdpClick() {
  // The change goes straight to the services, and only while the box is enabled.
  if (bcb_Udp->Enabled) Servicios().ActivarUDP(bcb_Udp->Checked);
}

void TF_Opciones::i_BanderaClick(int n) {
  const auto& idiomas = FPrincipal.Idiomas;
  // n must lie in 1..9 and within the installed languages. The current language is saved before
  // the switch, and captions are reloaded afterwards under a wait note.
  if (n < 1 || n > static_cast<int>(idiomas.size()) || n > 9) return;
  FPrincipal.MostrarEspera(FPrincipal.Msg("m7"));
  FPrincipal.GuardarIdioma(FPrincipal.IdiomaSeleccionado());
  FPrincipal.IdiomaActual = n - 1;
  FPrincipal.CargarIdioma(FPrincipal.IdiomaSeleccionado());
  CargarTextos();
  FPrincipal.CerrarEspera();
}

void TF_Opciones::sb_RegistrarseClick() { Servicios().AbrirRegistro(); }

void TF_Opciones::sb_CambiarClick() {
  const std::pair<TEdit*, const char*> obligatorios[] = {
      {e_Nombre, "m2"}, {e_Contrasenya, "m3"}, {e_Nueva, "m4"}};
  // The user name, the current password and the new password are checked in that order. The first
  // empty one gets its message and the focus.
  for (const auto& [caja, clave] : obligatorios) {
    if (caja->Text.empty()) {
      Aviso(FPrincipal.Msg(clave));
      Enfocar(caja);
      return;
    }
  }
  if (e_Nueva->Text != e_Confirmar->Text) {
    Aviso(FPrincipal.Msg("m5"));
    Enfocar(e_Confirmar);
    return;
  }
  // The new password is remembered on saving, when the box is ticked.
  if (Servicios().CambiarContrasenya(e_Nombre->Text, e_Contrasenya->Text, e_Nueva->Text))
    e_Contrasenya->SetText(e_Nueva->Text);
}

void TF_Opciones::sb_GuardarClick() {
  if (FPrincipal.Sonido) FPrincipal.Sonido->ReproducirSonido("MenuAceptar", 0);
  // Steps run in order: profile selected, name not blank, profile saved, settings applied,
  // configuration saved. Any failure shows a notice and returns without closing the window.
  if (cb_Jugadores->ItemIndex < 0) {
    Aviso(FPrincipal.Msg("m6"));
    sb_NuevoClick();
    return;
  }
  if (texto::Recortar(e_Nombre->Text).empty()) {
    Aviso(FPrincipal.Msg("m6"));
    Enfocar(e_Nombre);
    return;
  }
  if (!GuardarPerfil(FNombrePerfil)) {
    Aviso(texto::Reemplazar(FPrincipal.Msg("PerfilNoGuardado"), "%d", FNombrePerfil));
    return;
  }
  TF_Principal& p = FPrincipal;
  p.Prioridad = bcb_Prioridad->Checked;
  // Sound choices are applied before the configuration is saved, so a failed save still leaves
  // them in effect for this run.
  if (TVRXSonido* sonido = p.Sonido.get()) {
    sonido->ElegirMusica(bcb_Musica->Checked);
    sonido->ElegirSonidos(bcb_Sonidos->Checked);
    sonido->FijarVolumenSonidos(Numero(e_Volumen->Text, 90));
    sonido->FijarVolumenMusica(Numero(e_Musica->Text, 100));
  }
  if (bcb_Panoramico->Checked != p.Panoramico) {
    p.Panoramico = bcb_Panoramico->Checked;
    // The screen mode is reapplied only when the panoramic choice changed. That may end the
    // program, hence the check.
    p.AplicarPantalla(p.DXDraw.PantallaCompleta());
    if (App.Terminado()) return;
  }
  p.Transparencias = bcb_Transparencias->Checked;
  if (p.SkinMenu) p.SkinMenu->Transparencias = p.Transparencias;
  p.VTransparentes = bcb_VTransparentes->Checked;
  p.CanalAlpha = bcb_Alpha->Checked ? 1 : 0;
  const int puerto = Numero(e_Puerto->Text, 6500);
  // A port that is not a number or lies outside 1..65535 becomes 6500: "70000" gives 6500.
  p.Puerto = puerto >= 1 && puerto <= 65535 ? puerto : 6500;
  if (!p.GuardarConfiguracion()) {
    Aviso(FPrincipal.Msg("ConfiguracionNoGuardada"));
    return;
  }
  // A raised priority needs privileges here: try, and go on without it.
  setpriority(PRIO_PROCESS, 0, p.Prioridad ? -5 : 0);
  ModalResult = mr::Ok;
}

void TF_Opciones::sb_CancelarClick() {
  if (FPrincipal.Sonido) FPrincipal.Sonido->ReproducirSonido("MenuCancelar", 0);
  ModalResult = mr::Cancel;
}

// ---------------------------------------------------------------------------
// Focus and keys

void TF_Opciones::AlEntrar(TControl* c) {
  // Edit boxes and the combo show navy while they have the focus.
  if (dynamic_cast<TEdit*>(c) || dynamic_cast<TComboBox*>(c)) c->Color = kAzulMarino;
}

void TF_Opciones::AlSalir(TControl* c) {
  if (!c) return;
  // The music volume box has no leave action: it keeps its focus colour.
  if ((dynamic_cast<TEdit*>(c) || dynamic_cast<TComboBox*>(c)) && c != e_Musica) c->Color = 0;
  // Each box runs its leave action as the focus leaves it, whether by click, Tab or Enfocar.
  if (c == e_Nombre) e_NombreExit();
  else if (c == e_Pais) e_PaisExit();
  else if (c == e_Joystick) e_JoystickExit();
  else if (c == e_Volumen) e_VolumenExit();
}

void TF_Opciones::Enfocar(TControl* c) {
  // First catches up with any focus move a click made. The new control is entered before the old
  // one is left, so a leave action that shows a notice or reads a profile runs with the focus
  // already moved.
  ComprobarFoco();
  if (c == FFocoConocido) return;
  TControl* anterior = FFocoConocido;
  FijarFoco(c);
  FFocoConocido = c;
  AlEntrar(c);
  AlSalir(anterior);
}

// A click has moved the focus (the window does it before the control hears
// of the press): the box that had it is left now.
void TF_Opciones::ComprobarFoco() {
  if (Foco() == FFocoConocido) return;
  TControl* anterior = FFocoConocido;
  FFocoConocido = Foco();
  AlEntrar(FFocoConocido);
  AlSalir(anterior);
}

void TF_Opciones::SiguienteFoco(bool atras) {
  // The tab order is the creation order of the controls that accept focus, and it wraps at both
  // ends. With no focused control in the list, the first one is taken.
  std::vector<TControl*> orden;
  for (const auto& c : Controles())
    if (c->AceptaFoco()) orden.push_back(c.get());
  if (orden.empty()) return;
  auto it = std::find(orden.begin(), orden.end(), Foco());
  size_t i = 0;
  if (it != orden.end()) {
    const size_t actual = static_cast<size_t>(it - orden.begin());
    // Example: with 3 controls and the focus on the first, Shift+Tab gives (0 + 3 - 1) % 3 = 2,
    // the last one.
    i = atras ? (actual + orden.size() - 1) % orden.size() : (actual + 1) % orden.size();
  }
  Enfocar(orden[i]);
}

void TF_Opciones::AlMostrar() {
  Centrar();
  Opacidad = FPrincipal.VTransparentes ? 216 : 255;
  App.FijarPuntero(TAplicacion::TPuntero::Flecha);
  // In new-profile mode with nothing selected, the window opens on the name box.
  if (FNuevo && cb_Jugadores->ItemIndex < 0) Enfocar(e_Nombre);
}

// The pointer is hidden again when the window closes.
void TF_Opciones::AlCerrar() { App.FijarPuntero(TAplicacion::TPuntero::Oculto); }

bool TF_Opciones::AlTeclaAbajo(int codigo, uint16_t shift) {
  // Each key press clears the swallow flag left by any earlier capture and first catches up with
  // the focus.
  FTragarCaracter = false;
  ComprobarFoco();
  if (codigo == vk::Tab) {
    SiguienteFoco((shift & mod::Shift) != 0);
    return true;
  }
  auto* caja = dynamic_cast<TEdit*>(Foco());
  // Any key except Escape is captured while a key box has the focus, Enter included. Tab is
  // handled above, so it can never be bound.
  if (caja && codigo != vk::Escape &&
      std::find(FCajasTeclas.begin(), FCajasTeclas.end(), caja) != FCajasTeclas.end()) {
    CapturarTecla(caja, codigo);
    // Its character (Enter's, a letter's) must not act again.
    FTragarCaracter = true;
    return true;
  }
  return false;
}

bool TF_Opciones::AlTeclaPulsada(char c) {
  // Only the one character that follows a captured key is swallowed.
  if (FTragarCaracter) {
    FTragarCaracter = false;
    return true;
  }
  // Enter moves to the next control. Escape (27) cancels the window, as the Cancel button does.
  if (c == 13) {
    SiguienteFoco();
    return true;
  }
  if (c == 27) {
    sb_CancelarClick();
    return true;
  }
  return false;
}
