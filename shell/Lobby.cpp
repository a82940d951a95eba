/*
 * Runs the two network-play dialogs and the menu commands that open them. TF_PartidasOnline
 * fetches the published games through TServiciosLobby and shows them as a scrolling table that can
 * be sorted by column. It returns the chosen game's address and port, or, when no game is
 * selected, the IP and port typed by hand. TF_CrearPartida gathers the name, port, comment and
 * master option for hosting. MenuUnirse and MenuCrear pause DXTimer, run a dialog modally, copy
 * its fields back into TF_Principal, the session and the settings file, then call EntrarOnline;
 * MenuCrear also publishes the new game.
 */
#include "shell/Lobby.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/Ini.h"
#include "platform/Maquetacion.h"
#include "platform/Texto.h"
#include "shell/Principal.h"
#include "shell/Sesion.h"
#include "web/ServiciosWeb.h"
#include "sound/VRXSonido.h"
#include "web/RespuestaWeb.h"

namespace {

constexpr uint32_t kBlanco = 0xFFFFFF;
constexpr uint32_t kRojo = 0x0000FF;
constexpr uint32_t kGris = 0x808080;
constexpr uint32_t kPlata = 0xC0C0C0;
constexpr uint32_t kAmarillo = 0x00FFFF;
constexpr uint32_t kAzulMarino = 0x800000;

// A caption from the language file: section of the window, key, default.
std::string Caption(TF_Principal& p, const char* seccion, const char* clave, const std::string& defecto) {
  // The language file is opened again on every call, so each caption reflects the language
  // selected at that moment.
  TIniFile ini(p.RutaIdioma(p.IdiomaSeleccionado()));
  std::string v = ini.ReadString(seccion, clave, "");
  // One trailing '@' is removed: "unirse@" gives "unirse", and a bare "@" falls back to the
  // default.
  if (!v.empty() && v.back() == '@') v.pop_back();
  return v.empty() ? defecto : v;
}

// The boxes turn navy while they have the focus.
void ColorearCajas(TForma& f) {
  // Each box whose focus it is turns navy and every other box turns 0; the key handlers call this
  // on each key so the colour follows focus moved by the keyboard.
  for (const auto& c : f.Controles())
    if (auto* e = dynamic_cast<TEdit*>(c.get())) e->Color = f.Foco() == e ? kAzulMarino : 0;
}

void Sonar(TF_Principal& p, const char* sonido) {
  if (p.Sonido) p.Sonido->ReproducirSonido(sonido, 0);
}

}  // namespace

int PuertoEscrito(const std::string& t) {
  // The text is trimmed; if it cannot be parsed, the sentinel gives the default 6500. Otherwise
  // the value's magnitude is used, capped at 65535: "" gives 6500, "-80" gives 80 and "70000"
  // gives 65535.
  const int64_t n = texto::StrToInt64Def(texto::Recortar(t), -1000000);
  if (n == -1000000) return 6500;
  return static_cast<int>(std::min<int64_t>(std::llabs(n), 65535));
}

std::string SinEtiquetas(std::string t) { return web::QuitarEtiquetas(std::move(t)); }

TPartida PartidaDeLaWeb(const web::TPartida& w) {
  // Fields are copied one to one; the numbered fields take Cuenta, Equipo, NumJugadores, Pais and
  // Marca in that order.
  TPartida p;
  p.Campo1 = w.Cuenta;
  p.IPPartida = w.IPPartida;
  p.Campo3 = w.Equipo;
  p.FasePartida = w.FasePartida;
  p.Campo5 = w.NumJugadores;
  p.NivelPartida = w.NivelPartida;
  p.ComentarioPartida = w.ComentarioPartida;
  p.JugadoresPartida = w.JugadoresPartida;
  p.VersionPartida = w.VersionPartida;
  p.Campo10 = w.Pais;
  p.Campo11 = w.Marca;
  p.PuertoPartida = w.PuertoPartida;
  return p;
}

std::string LeerListaPartidas(const std::string& respuesta, std::vector<TPartida>& partidas) {
  // The list is emptied first, so a failure leaves it empty or holding only the records read
  // before the error.
  partidas.clear();
  // The result is a message key: "m72" for no response, "m73" when no list text is found, "m74"
  // when the list could be read only in part, and empty on success.
  if (respuesta.empty()) return "m72";
  const std::string lista = web::TextoLista(web::CortarFin(respuesta));
  if (lista.empty()) return "m73";
  std::vector<web::TPartida> leidas;
  const bool completa = web::LeerPartidas(lista, leidas);
  for (const web::TPartida& w : leidas) partidas.push_back(PartidaDeLaWeb(w));
  return completa ? std::string() : "m74";
}

// ---------------------------------------------------------------------------

TF_PartidasOnline::TF_PartidasOnline(TF_Principal& principal, TServiciosLobby& servicios)
    : TForma(principal.App, "F_PartidasOnline"), FPrincipal(principal), FServicios(servicios) {
  ClientWidth = 600;
  ClientHeight = 330;
  Color = 0;
  KeyPreview = true;
  const char* s = "PartidasOnline";
  // Every caption of this window is read from the PartidasOnline section of the language file
  // under its own key, with the Spanish text as the default.
  auto txt = [&](const char* clave, const char* defecto) { return Caption(principal, s, clave, defecto); };
  Shape1 = Crear<TShape>("Shape1");
  Colocar(Shape1, 0, 0, ClientWidth, ClientHeight);
  Shape1->BrushClear = true;
  Shape1->PenColor = kPlata;
  Arrastre.Conectar(*this, *Shape1);
  auto etiqueta = [&](const std::string& nombre, int x, int y, const std::string& texto, uint32_t color = kBlanco) {
    TLabel* l = Crear<TLabel>(nombre);
    l->Font = Verdana(11, color);
    l->Left = x;
    l->Top = y;
    l->SetCaption(texto);
    return l;
  };
  auto caja = [&](const char* nombre, int x, int y, int w) {
    TEdit* e = Crear<TEdit>(nombre);
    Colocar(e, x, y, w, 18);
    e->Color = 0;
    e->Font = Verdana(11, kBlanco);
    // Clicking in any box drops the selection, so that "unirse" then uses the typed IP and port
    // rather than a listed game.
    e->OnMouseDown = [this](TControl&, int, int, int) {
      Seleccion = -1;
      MostrarPartidas();
    };
    return e;
  };
  auto boton = [&](const char* nombre, int x, int y, int w, const std::string& texto) {
    TSpeedButton* b = Crear<TSpeedButton>(nombre);
    Colocar(b, x, y, w, 20);
    b->Font = Verdana(11, kBlanco, true);
    b->SetCaption(texto);
    return b;
  };
  l_titulo = etiqueta("l_titulo", 10, 6, txt("l0", "conectarse a una partida online"), kAmarillo);
  l_titulo->Font = Verdana(13, kAmarillo, true);
  l_titulo->SetCaption(l_titulo->Caption());
  l_tfase = etiqueta("l_tfase", 10, 30, txt("l1", "fase"));
  l_tnivel = etiqueta("l_tnivel", 170, 30, txt("l2", "nivel"));
  l_tcomentario = etiqueta("l_tcomentario", 215, 30, txt("l9", "comentario"));
  l_tjugadores = etiqueta("l_tjugadores", 430, 30, txt("l5", "jugadores"));
  TLabel* titulos[] = {l_tfase, l_tnivel, l_tcomentario, l_tjugadores};
  // Hovering over a header turns it red and the others white; clicking it sorts by its column: 0
  // phase, 1 level, 2 comment, 3 players.
  for (int c = 0; c < 4; ++c) {
    TLabel* t = titulos[c];
    t->CursorMano = true;
    t->OnMouseMove = [this, t](TControl&, int, int, int) {
      for (TLabel* o : {l_tfase, l_tnivel, l_tcomentario, l_tjugadores}) o->Font.Color = o == t ? kRojo : kBlanco;
    };
    t->OnClick = [this, c](TControl&) { Ordenar(c); };
  }
  // Moving over the frame turns every header white again, clearing any hover left on a header.
  Shape1->OnMouseMove = [this](TControl&, int, int, int) {
    for (TLabel* o : {l_tfase, l_tnivel, l_tcomentario, l_tjugadores}) o->Font.Color = kBlanco;
  };
  // Rows are numbered from 1 in names and clicks (l_fase01...), and row f sits at y = 50 + 18f, so
  // f = 3 is at y 104. The labels stay hidden until MostrarPartidas fills them.
  for (int f = 0; f < kFilas; ++f) {
    char n[8];
    std::snprintf(n, sizeof n, "%02d", f + 1);
    const int y = 50 + 18 * f;
    l_fase[f] = etiqueta(std::string("l_fase") + n, 10, y, "");
    l_nivel[f] = etiqueta(std::string("l_nivel") + n, 170, y, "");
    l_comentario[f] = etiqueta(std::string("l_comentario") + n, 215, y, "");
    l_jugadores[f] = etiqueta(std::string("l_jugadores") + n, 430, y, "");
    for (TLabel* l : {l_fase[f], l_nivel[f], l_comentario[f], l_jugadores[f]}) {
      l->AutoSize = false;
      l->Height = 16;
      l->Width = l == l_fase[f] ? 155 : l == l_nivel[f] ? 40 : l == l_comentario[f] ? 210 : 160;
      l->Visible = false;
      l->Font.Charset = 1;
      l->OnClick = [this, f](TControl&) { Seleccionar(f + 1); };
    }
  }
  ib_Arriba = boton("ib_Arriba", 575, 50, 20, "^");
  ib_Abajo = boton("ib_Abajo", 575, 212, 20, "v");
  ib_Arriba->OnClick = [this](TControl&) {
    // Primera is one above the index of the game on the top row, so its lowest value, 1, shows
    // game 0 first.
    if (Primera > 1) --Primera;
    MostrarPartidas();
  };
  ib_Abajo->OnClick = [this](TControl&) {
    // Scrolling down stops at Primera = size - 9: with 25 games the top row can reach game 15.
    if (Primera < static_cast<int>(Partidas.size()) - 9) ++Primera;
    MostrarPartidas();
  };
  l_nombre = etiqueta("l_nombre", 10, 240, txt("l4", "nombre del equipo"));
  e_nombre = caja("e_nombre", 150, 238, 150);
  e_nombre->MaxLength = 32;
  e_nombre->OnKeyPress = [](TEdit&, char& c) {
    if (c == '~' || c == '$') c = 0;  // they separate names in the lists sent
  };
  l_Directo = etiqueta("l_Directo", 10, 266, txt("l6", "conexi\xF3n directa:"));
  l_Ip = etiqueta("l_Ip", 150, 266, txt("l7", "IP"));
  e_ip = caja("e_ip", 175, 264, 150);
  l_Puerto = etiqueta("l_Puerto", 335, 266, txt("l8", "puerto"));
  e_Puerto = caja("e_Puerto", 385, 264, 60);
  sb_Unirse = boton("sb_Unirse", 330, 300, 80, txt("b1", "unirse"));
  sb_Buscar = boton("sb_Buscar", 420, 300, 80, txt("b2", "buscar"));
  sb_Cancelar = boton("sb_Cancelar", 510, 300, 80, txt("b3", "cancelar"));
  sb_Unirse->OnClick = [this](TControl&) { sb_UnirseClick(); };
  sb_Buscar->OnClick = [this](TControl&) { sb_BuscarClick(); };
  sb_Cancelar->OnClick = [this](TControl&) { sb_CancelarClick(); };
  // Labels whose names contain '0' or '1' keep their font charset; this leaves out row labels such
  // as l_fase01 to l_fase09 and l_fase10.
  for (const auto& c : Controles())
    if (dynamic_cast<TEdit*>(c.get()) || dynamic_cast<TSpeedButton*>(c.get()) ||
        (dynamic_cast<TLabel*>(c.get()) && c->Name.find("0") == std::string::npos && c->Name.find("1") == std::string::npos))
      c->Font.Charset = principal.Mensajes.CharsetIdioma;
}

void TF_PartidasOnline::AlMostrar() {
  Centrar();
  // The window is drawn at opacity 216 when transparent windows are turned on, and fully opaque
  // otherwise.
  Opacidad = FPrincipal.VTransparentes ? 216 : 255;
  App.FijarPuntero(TAplicacion::TPuntero::Flecha);
  // Each showing resets the port to 6500, clears the selection and puts the focus in the IP box.
  e_Puerto->SetText("6500");
  Seleccion = -1;
  FijarFoco(e_ip);
  ColorearCajas(*this);
  MostrarPartidas();
}

void TF_PartidasOnline::AlCerrar() { App.FijarPuntero(TAplicacion::TPuntero::Oculto); }

bool TF_PartidasOnline::LeerPartidas() {
  bool cerrar = false;
  // The fetch uses the credentials the creator set on the window; it replaces Partidas and may set
  // `cerrar`.
  const std::string clave = FServicios.LeerLista(NombreUsuario, ClaveUsuario, PaisUsuario, Partidas, cerrar);
  // After a fetch the table scrolls back to the top and loses its selection, because the old
  // indices no longer apply.
  Primera = 1;
  Seleccion = -1;
  if (!clave.empty()) FPrincipal.MostrarMensaje(FPrincipal.Msg(clave), "", FPrincipal.Msg("b1"), "");
  MostrarPartidas();
  if (cerrar) {
    // The server refused the request (its words have been shown).
    ModalResult = mr::Cancel;
    Close();
    return false;
  }
  // True only when the fetch reported no message key, even though a partial list ("m74") is still
  // shown.
  return clave.empty();
}

void TF_PartidasOnline::MostrarPartidas() {
  // Every row is hidden first, so rows past the end of a shorter list do not keep old text.
  for (int f = 0; f < kFilas; ++f)
    for (TLabel* l : {l_fase[f], l_nivel[f], l_comentario[f], l_jugadores[f]}) l->Visible = false;
  for (int k = 0; k < static_cast<int>(Partidas.size()); ++k) {
    // Game k goes on row r = k - Primera + 2; with Primera 3, game 1 lands on row 1 and game 0 is
    // skipped.
    const int r = k - Primera + 2;
    if (r < 1 || r > kFilas) continue;
    const TPartida& p = Partidas[static_cast<size_t>(k)];
    const int f = r - 1;
    const uint32_t color =
        k == Seleccion ? kRojo : (p.VersionPartida != 22 ? kGris : kBlanco);
    auto poner = [&](TLabel* l, const std::string& t) {
      l->SetCaption(t);
      l->Font.Color = color;
      l->Visible = true;
    };
    // A game with no phase shows dashes and level 0 whatever NivelPartida holds.
    poner(l_fase[f], p.FasePartida.empty() ? "----------------------" : texto::Minusculas(p.FasePartida));
    poner(l_nivel[f], std::to_string(p.FasePartida.empty() ? 0 : p.NivelPartida));
    poner(l_comentario[f], p.ComentarioPartida.empty() ? "-----------------------------------------------"
                                                       : texto::Minusculas(p.ComentarioPartida));
    poner(l_jugadores[f], p.JugadoresPartida.empty() ? "-------------------------------------"
                                                     : texto::Minusculas(p.JugadoresPartida));
  }
}

void TF_PartidasOnline::Seleccionar(int fila) {
  // The reverse of the row mapping in MostrarPartidas; a click on a row below the last game
  // changes nothing.
  const int k = fila + Primera - 2;
  if (k < 0 || k >= static_cast<int>(Partidas.size())) return;
  FUltimaFila = fila;
  Seleccion = k;
  MostrarPartidas();
}

void TF_PartidasOnline::AlDobleClic() {
  // A double click joins only once a row click has recorded a row and a game is selected.
  if (FUltimaFila > 0 && Seleccion >= 0) sb_UnirseClick();
}

void TF_PartidasOnline::Ordenar(int columna) {
  // The direction flips on every click whatever the column, so it reverses the previous sort even
  // when another column was sorted last.
  Ascendente = !Ascendente;
  const bool asc = Ascendente;
  auto clave = [columna](const TPartida& p) -> std::string {
    switch (columna) {
      case 0: return texto::MinusculasAscii(p.FasePartida);
      case 2: return texto::MinusculasAscii(p.ComentarioPartida);
      default: return texto::MinusculasAscii(p.JugadoresPartida);
    }
  };
  // The stable sort keeps the previous order among equal keys. Text columns compare lower-case
  // ASCII; column 1 compares the numeric level; column 3 or any other index sorts by players.
  std::stable_sort(Partidas.begin(), Partidas.end(), [&](const TPartida& a, const TPartida& b) {
    if (columna == 1) return asc ? a.NivelPartida < b.NivelPartida : a.NivelPartida > b.NivelPartida;
    return asc ? clave(a) < clave(b) : clave(a) > clave(b);
  });
  // Sorting moves games to new indices, so the selection is dropped rather than left pointing at
  // another game.
  Seleccion = -1;
  MostrarPartidas();
}

void TF_PartidasOnline::sb_UnirseClick() {
  Sonar(FPrincipal, "MenuAceptar");
  // With no valid selection the typed address is used and the game is marked as not published;
  // otherwise the listed game's IP and port are taken.
  if (Seleccion < 0 || Seleccion >= static_cast<int>(Partidas.size())) {
    IPServidor = texto::Recortar(e_ip->Text);
    PuertoServidor = PuertoEscrito(e_Puerto->Text);
    PartidaPublicada = false;
  } else {
    IPServidor = Partidas[static_cast<size_t>(Seleccion)].IPPartida;
    PuertoServidor = Partidas[static_cast<size_t>(Seleccion)].PuertoPartida;
    PartidaPublicada = true;
  }
  ModalResult = mr::Ok;
  Close();
}

void TF_PartidasOnline::sb_BuscarClick() {
  // The wait box is shown for the duration of the fetch; the result of LeerPartidas is not used
  // here.
  FPrincipal.MostrarEspera(FPrincipal.Msg("m71"));
  LeerPartidas();
  FPrincipal.CerrarEspera();
}

void TF_PartidasOnline::sb_CancelarClick() {
  Sonar(FPrincipal, "MenuCancelar");
  ModalResult = mr::Cancel;
  Close();
}

bool TF_PartidasOnline::AlTeclaPulsada(char c) {
  // The boxes are recoloured first, so the navy follows the focus even for keys that are handled
  // below.
  ColorearCajas(*this);
  if (c == 13) {
    sb_UnirseClick();
    return true;
  }
  if (c == 27) {
    sb_CancelarClick();
    return true;
  }
  // Returning false lets the space also reach the focused control.
  if (c == ' ' && Foco() != e_ip) sb_BuscarClick();  // the blank is still typed
  // Typing in any box drops the selection so that joining uses the typed address.
  if (dynamic_cast<TEdit*>(Foco())) {
    Seleccion = -1;
    MostrarPartidas();
  }
  return false;
}

// ---------------------------------------------------------------------------

TF_CrearPartida::TF_CrearPartida(TF_Principal& principal)
    : TForma(principal.App, "F_CrearPartida"), FPrincipal(principal) {
  ClientWidth = 420;
  ClientHeight = 230;
  Color = 0;
  KeyPreview = true;
  const char* s = "CrearPartida";
  auto txt = [&](const char* clave, const char* defecto) { return Caption(principal, s, clave, defecto); };
  Shape1 = Crear<TShape>("Shape1");
  Colocar(Shape1, 0, 0, ClientWidth, ClientHeight);
  Shape1->BrushClear = true;
  Shape1->PenColor = kPlata;
  Arrastre.Conectar(*this, *Shape1);
  auto etiqueta = [&](const char* nombre, int x, int y, const std::string& texto) {
    TLabel* l = Crear<TLabel>(nombre);
    l->Font = Verdana(11, kBlanco);
    l->Left = x;
    l->Top = y;
    l->SetCaption(texto);
    return l;
  };
  auto caja = [&](const char* nombre, int x, int y, int w, int maximo) {
    TEdit* e = Crear<TEdit>(nombre);
    Colocar(e, x, y, w, 18);
    e->Color = 0;
    e->Font = Verdana(11, kBlanco);
    e->MaxLength = maximo;
    return e;
  };
  l_titulo = etiqueta("l_titulo", 10, 6, txt("l1", "crear partida online"));
  l_titulo->Font = Verdana(13, kAmarillo, true);
  l_titulo->SetCaption(l_titulo->Caption());
  l_nombre = etiqueta("l_nombre", 10, 40, txt("l5", "nombre"));
  e_nombre = caja("e_nombre", 120, 38, 180, 32);
  e_nombre->OnKeyPress = [](TEdit&, char& c) {
    if (c == '~' || c == '$') c = 0;  // they separate names in the lists sent
  };
  l_puerto = etiqueta("l_puerto", 10, 66, txt("l3", "puerto"));
  // The port box takes at most six characters; MenuCrear parses it with PuertoEscrito.
  e_puerto = caja("e_puerto", 120, 64, 60, 6);
  l_comentario = etiqueta("l_comentario", 10, 92, txt("l2", "comentario"));
  e_comentario = caja("e_comentario", 120, 90, 290, 100);
  bcb_master = Crear<TBitCheckBox>("bcb_master");
  Colocar(bcb_master, 10, 120, 16, 16);
  bcb_master->ImagenMarcada = principal.DXImageList.Find("VentanaMarcada");
  bcb_master->ImagenDesmarcada = principal.DXImageList.Find("VentanaDesmarcada");
  bcb_master->Hint = txt("h4",
                         "Si no insertamos un jugador en la partida, pasados 30 segundos\n"
                         "el primer equipo remoto que se conecte se convierte en master\n"
                         "y puede controlar la partida para cambiar de fase.");
  // The box for the server message is visible only while the master option is checked; AlMostrar
  // applies the same rule when the window opens.
  bcb_master->OnChange = [this](TBitCheckBox& c) { e_mensajesrv->Visible = c.Checked; };
  l_master = etiqueta("l_master", 32, 120, txt("l4", "permitir equipo master en servidor dedicado"));
  e_mensajesrv = caja("e_mensajesrv", 32, 144, 378, 100);
  sb_Crear = Crear<TSpeedButton>("sb_Crear");
  Colocar(sb_Crear, 230, 195, 80, 20);
  sb_Crear->Font = Verdana(11, kBlanco, true);
  sb_Crear->SetCaption(txt("b1", "crear"));
  sb_Crear->OnClick = [this](TControl&) { sb_CrearClick(); };
  sb_Cancelar = Crear<TSpeedButton>("sb_Cancelar");
  Colocar(sb_Cancelar, 320, 195, 80, 20);
  sb_Cancelar->Font = Verdana(11, kBlanco, true);
  sb_Cancelar->SetCaption(txt("b2", "cancelar"));
  sb_Cancelar->OnClick = [this](TControl&) { sb_CancelarClick(); };
  // Unlike the games list, this window gives the language's charset to every control.
  for (const auto& c : Controles()) c->Font.Charset = principal.Mensajes.CharsetIdioma;
}

void TF_CrearPartida::AlMostrar() {
  Centrar();
  Opacidad = FPrincipal.VTransparentes ? 216 : 255;
  App.FijarPuntero(TAplicacion::TPuntero::Flecha);
  e_mensajesrv->Visible = bcb_master->Checked;
  FijarFoco(e_nombre);
  ColorearCajas(*this);
}

void TF_CrearPartida::AlCerrar() { App.FijarPuntero(TAplicacion::TPuntero::Oculto); }

void TF_CrearPartida::sb_CrearClick() {
  Sonar(FPrincipal, "MenuAceptar");
  // Closing with Ok is all this does; MenuCrear reads the fields afterwards.
  ModalResult = mr::Ok;
  Close();
}

void TF_CrearPartida::sb_CancelarClick() {
  Sonar(FPrincipal, "MenuCancelar");
  ModalResult = mr::Cancel;
  Close();
}

bool TF_CrearPartida::AlTeclaPulsada(char c) {
  ColorearCajas(*this);
  if (c == 13) {
    sb_CrearClick();
    return true;
  }
  if (c == 27) {
    sb_CancelarClick();
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// The menu's way into a network game.

namespace {
TServiciosLobby& Servicios(TF_Principal& p) {
  // The fallback is a single static instance shared by every call made while TF_Principal has no
  // lobby service.
  static TServiciosLobby ninguno;  // no web: nothing listed or published
  return p.ServiciosLobby ? *p.ServiciosLobby : ninguno;
}
}  // namespace

bool AccesoComprobado(TF_Principal& p) {
  if (!p.Configuracion) return false;
  TIniFile& c = *p.Configuracion;
  // Days since the epoch, so a stored UltimaConexion of 19975 against today 20000 is 25 days and
  // still within the limit.
  const int64_t hoy = static_cast<int64_t>(std::time(nullptr) / 86400);
  // True only when settings are loaded, PuedoCrear is set, UltimoPuerto equals the current port,
  // and the last connection is within 30 days either way; a missing date reads as -1000 and fails.
  return c.ReadBool("Conexiones", "PuedoCrear", false) && c.ReadInteger("Conexiones", "UltimoPuerto", 0) == p.Puerto &&
         std::llabs(hoy - c.ReadInteger("Conexiones", "UltimaConexion", -1000)) <= 30;
}

bool TF_Principal::MenuUnirse() {
  if (!Sesion || App.Terminado()) return false;
  CuentaDelPerfil();
  // The game timer stays off while the modal dialog runs and comes back on once it closes,
  // whatever the result.
  DXTimer.SetEnabled(false);
  int resultado = mr::Cancel;
  std::string ip, nombre;
  int puerto = 6500;
  {
    TF_PartidasOnline v(*this, Servicios(*this));
    if (Web) {
      v.NombreUsuario = Web->NombreUsuario;
      v.ClaveUsuario = Web->ClaveUsuario;
      v.PaisUsuario = Web->PaisUsuario;
    }
    v.e_ip->SetText(Configuracion ? Configuracion->ReadString("Conexiones", "IP", "") : "");
    v.e_nombre->SetText(NombreEquipo);
    if (!App.Terminado()) resultado = v.ShowModal();
    ip = v.IPServidor;
    puerto = v.PuertoServidor;
    PartidaPublicada = v.PartidaPublicada;
    nombre = texto::Recortar(v.e_nombre->Text);
    // The name and IP are written to the settings only on Ok, so a cancel leaves the saved values
    // untouched.
    if (resultado == mr::Ok && Configuracion) {
      Configuracion->WriteString("Conexiones", "Nombre", nombre);
      Configuracion->WriteString("Conexiones", "IP", texto::Recortar(v.e_ip->Text));
      Configuracion->UpdateFile();
    }
  }
  App.FijarPuntero(TAplicacion::TPuntero::Oculto);
  DXTimer.SetEnabled(true);
  if (resultado != mr::Ok) return false;
  // An empty name keeps the current team name.
  if (!nombre.empty()) NombreEquipo = nombre;
  Sesion->IPServidor = ip;
  Sesion->PuertoServidor = puerto;
  // Joining with no IP, neither typed nor listed, shows message "m33" instead of connecting.
  if (ip.empty()) {
    MostrarMensaje(Msg("m33"), "", Msg("b1"), "");
    return false;
  }
  return EntrarOnline(false);
}

bool TF_Principal::MenuCrear() {
  if (!Sesion || App.Terminado()) return false;
  CuentaDelPerfil();
  DXTimer.SetEnabled(false);
  int resultado = mr::Cancel;
  {
    TF_CrearPartida v(*this);
    v.e_nombre->SetText(NombreEquipo);
    v.e_comentario->SetText(Comentario);
    v.e_mensajesrv->SetText(MensajeServidor);
    v.e_puerto->SetText(std::to_string(Puerto));
    v.bcb_master->Checked = Master;
    if (!App.Terminado()) resultado = v.ShowModal();
    // Fields are copied back only on Ok; an empty name keeps NombreEquipo and the port goes
    // through PuertoEscrito.
    if (resultado == mr::Ok) {
      Master = v.bcb_master->Checked;
      Comentario = v.e_comentario->Text;
      MensajeServidor = v.e_mensajesrv->Text;
      if (!texto::Recortar(v.e_nombre->Text).empty()) NombreEquipo = texto::Recortar(v.e_nombre->Text);
      Puerto = PuertoEscrito(v.e_puerto->Text);
    }
  }
  App.FijarPuntero(TAplicacion::TPuntero::Oculto);
  DXTimer.SetEnabled(true);
  if (resultado != mr::Ok) return false;
  if (!EntrarOnline(true)) return false;
  // If publishing the created game fails, the session is abandoned and the screen goes back to the
  // menu.
  if (!PublicarPartidaCreada()) {
    Sesion->AbandonarSesion();
    Pantalla = pnMenu;
    return false;
  }
  return true;
}
