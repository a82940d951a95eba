/*
 * Runs the stage selection window: a page of eight preview slots (two rows of four) over the
 * shared catalogue, page arrows, the selected stage's details and four result buttons. Every way
 * of moving (slot clicks, page buttons, pad or key input) only changes IndiceSeleccion and then
 * calls MostrarPagina. MostrarPagina wraps the index, derives PrimeroPagina and MapaSeleccionado
 * and restyles the slots; sb_CambiarMapaClick reads that MapaSeleccionado. The buttons end the
 * window by setting ModalResult. The index helpers are free functions of the entry count, and
 * scrolling labels are advanced on each input step.
 */
#include "shell/ElegirMapa.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "actors/Jugador.h"
#include "engine/VRXMapa.h"
#include "platform/Ini.h"
#include "platform/Maquetacion.h"
#include "platform/Superficie.h"
#include "platform/Texto.h"
#include "shell/Principal.h"
#include "sound/VRXSonido.h"

namespace {

constexpr uint32_t kBlanco = 0xFFFFFF;
constexpr uint32_t kPlata = 0xC0C0C0;
constexpr uint32_t kGris = 0x808080;
constexpr uint32_t kGrisOscuro = 0x222222;
constexpr uint32_t kAmarillo = 0x00FFFF;  // 0x00BBGGRR
constexpr uint32_t kRojo = 0x0000FF;

// These are the left edges of the four slot columns, then the tops of the two rows' frames and of
// their name labels. Slot k uses column (k-1)%4 and row (k-1)/4.
constexpr int kXs[4] = {40, 172, 304, 436};
constexpr int kYMarco[2] = {35, 159};
constexpr int kYNombre[2] = {134, 258};
constexpr int kXBotones[4] = {14, 159, 303, 448};
// This is the longest gap between two left presses on one slot that still counts as a double
// click. The gap is taken by unsigned subtraction, so a wrapped clock still gives the right value.
constexpr uint32_t kDobleClicMs = 500;

std::string DosCifras(int n) { return texto::Rellenar(n, 2); }

// A Delphi date (days since 1899-12-30) as "dd/mm/yyyy".
std::string Fecha(double dias) {
  // Non-finite input gives an empty text. The clamp below keeps the cast to int64 defined, and
  // floor drops the time of day.
  if (!std::isfinite(dias)) return std::string();
  // Days since 1970-01-01, then the civil date (proleptic Gregorian).
  int64_t z = static_cast<int64_t>(std::floor(std::clamp(dias, -1e7, 1e7))) - 25569 + 719468;
  // 719468 moves the origin to 0000-03-01, so years start in March. For example, dias 25569
  // (1970-01-01) gives z 719468, era 4, doe 135080, yoe 369, doy 306, mp 10, so d is 1, m is 1 and
  // y is 1969 until the step below.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = yoe + era * 400;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  // Months are counted from March, so January and February belong to the next civil year; that
  // turns 1969 into 1970 in the example above.
  if (m <= 2) ++y;
  return DosCifras(static_cast<int>(d)) + "/" + DosCifras(static_cast<int>(m)) + "/" + texto::Rellenar(y, 4);
}

// A linear search of the window caption sections by name. It returns nullptr when the name is
// absent, and CargarTextos then skips the section captions.
const TSeccionVentana* Seccion(const char* nombre) {
  for (const auto& s : SeccionesVentanas())
    if (std::strcmp(s.Seccion, nombre) == 0) return &s;
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------

int NormalizarIndice(int indice, int entradas) {
  // Wraps by one lap only. With 10 entries, 10 becomes 0 and -1 becomes 9. With no entries, the
  // index is left unchanged.
  if (indice > entradas - 1) indice -= entradas;
  if (indice < 0) indice += entradas;
  return indice;
}

int IndicePaginaAnterior(int indice, int entradas) {
  // Moves one page back. From the first page it jumps to the last entry instead: with 20 entries,
  // index 3 gives -5, then 19.
  indice -= 8;
  return indice < 0 ? entradas - 1 : indice;
}

int IndicePaginaSiguiente(int indice, int entradas, int primeroPagina) {
  int n = indice + 8;
  if (n >= entradas) {
    // Past the end, the last page (whose first index is (entradas-1)/8*8) wraps to 0, while any
    // other page stops on the last entry. With 20 entries the last page starts at 16, so index 13
    // on page 8 gives 19 and index 17 gives 0.
    const bool ultimaPagina = entradas <= 0 || primeroPagina == (entradas - 1) / 8 * 8;
    n = ultimaPagina ? 0 : entradas - 1;
  }
  return n;
}

// Moves over the 4×2 grid of a page. Left from the first column goes back 5, to the last column of
// the same row on the previous page (12 → 7). Right from the last column goes forward 5, to the
// first column of the next page (3 → 8).
int IndiceNavegado(int indice, int entradas, TEstadoEntrada direccion) {
  switch (direccion) {
    case isLeft:
      if (indice % 4 == 0) {
        indice -= 5;
        // From index 0 or 4 the result is below zero, so it goes to the last entry.
        if (indice < 0) indice = entradas - 1;
      } else {
        indice -= 1;
      }
      break;
    case isRight:
      if (indice % 4 == 3) {
        indice += 5;
        // Only an index beyond the end resets here. An index equal to entradas is left for
        // NormalizarIndice, which turns it into 0 as well.
        if (indice > entradas) indice = 0;
      } else {
        indice += 1;
      }
      break;
    case isUp:
    // Both directions toggle the row (2 ↔ 6, 9 ↔ 13). On a short last page this can land past the
    // end: with 10 entries, 8 gives 12, which MostrarPagina wraps to 2.
    case isDown: indice += indice % 8 < 4 ? 4 : -4; break;
    default: break;
  }
  return indice;
}

// ---------------------------------------------------------------------------

int TEtiquetaMarquesina::AnchoTexto() {
  TFuentesTTF* f = FuentesTTF();
  // Gives the caption's width in its font, or 0 when there are no TrueType fonts; Avanzar uses it
  // as the restart threshold.
  return f ? f->Medir(Font, FCaption).x : 0;
}

void TEtiquetaMarquesina::SetCaption(std::string c) {
  // Resets the scroll only when the text changes, so MostrarPagina can set the same caption on
  // every move without moving the marquee.
  if (c != FCaption) Posicion = 0;
  FCaption = std::move(c);
}

void TEtiquetaMarquesina::Avanzar(int paso) {
  // Moves left by paso/16 pixels, kept as a double and rounded when drawn. Once the whole text has
  // passed the left edge, it restarts at the right edge: a text 200 wide restarts when Posicion
  // drops below -200.
  Posicion -= paso / 16.0;
  if (Posicion < -AnchoTexto()) Posicion = Width;
}

void TEtiquetaMarquesina::Dibujar(TDXDraw& s, int ox, int oy) {
  // Labels that do not scroll draw as plain labels.
  if (!Desplaza()) {
    TLabel::Dibujar(s, ox, oy);
    return;
  }
  SDL_Rect r{ox + Left, oy + Top, Width, Height};
  s.RellenarRect(r, 0);
  SDL_Renderer* renderer = s.Renderer();
  if (!renderer) return;
  SDL_Rect anterior{};
  // Clips to the label box, intersected with any clip already set, so the scrolling text is cut at
  // the label's edges. The earlier clip, or no clip, is put back after drawing.
  const bool habia = SDL_RenderIsClipEnabled(renderer);
  if (habia) SDL_RenderGetClipRect(renderer, &anterior);
  SDL_Rect recorte = r;
  if (habia) SDL_IntersectRect(&r, &anterior, &recorte);
  SDL_RenderSetClipRect(renderer, &recorte);
  s.Texto(Font, r.x + static_cast<int>(std::lround(Posicion)), r.y, FCaption);
  SDL_RenderSetClipRect(renderer, habia ? &anterior : nullptr);
}

// ---------------------------------------------------------------------------

TF_ElegirMapa::TF_ElegirMapa(TF_Principal& principal) : TForma(principal.App, "F_ElegirMapa"), FPrincipal(principal) {
  ClientWidth = 600;
  ClientHeight = 413;
  Color = 0;
  KeyPreview = true;
  TDXImageList& imagenes = principal.DXImageList;

  Shape1 = Crear<TShape>("Shape1");
  Shape1->Width = ClientWidth;
  Shape1->Height = ClientHeight;
  Shape1->BrushClear = true;
  Shape1->PenColor = kPlata;
  Arrastre.Conectar(*this, *Shape1);

  l_titulo = Crear<TLabel>("l_titulo");
  l_titulo->AutoSize = false;
  Colocar(l_titulo, 5, 8, 588, 18);
  l_titulo->Alignment = TAlineacion::Centro;
  l_titulo->Font = Verdana(16, kBlanco, true);
  l_titulo->SetCaption("seleccionar fase");

  // The eight preview slots use indices 1..8. Index 0 of l_Mapa is the observations marquee made
  // below.
  for (int k = 1; k <= 8; ++k) PrepararHueco(k);

  auto pagina = [&](const char* nombre, int x, const char* normal, const char* pulsada) {
    TImgBtn* b = Crear<TImgBtn>(nombre);
    Colocar(b, x, 102, 30, 90);
    b->ImagenNormal = imagenes.Find(normal);
    b->ImagenPulsada = imagenes.Find(pulsada);
    return b;
  };
  sb_Anterior = pagina("sb_Anterior", 6, "VentanaAnterior", "VentanaAnteriorPulsada");
  sb_Anterior->OnClick = [this](TControl&) { sb_AnteriorClick(); };
  sb_Siguiente = pagina("sb_Siguiente", 563, "VentanaSiguiente", "VentanaSiguientePulsada");
  sb_Siguiente->OnClick = [this](TControl&) { sb_SiguienteClick(); };

  // The details of the selected stage: captions in white, values in yellow.
  auto etiqueta = [&](const char* nombre, int x, int y, uint32_t color, const char* texto) {
    TLabel* l = Crear<TLabel>(nombre);
    l->Font = Verdana(13, color);
    l->Left = x;
    l->Top = y;
    l->SetCaption(texto);
    return l;
  };
  l_LNombre = etiqueta("l_LNombre", 14, 288, kBlanco, "nombre:");
  l_LAutor = etiqueta("l_LAutor", 14, 304, kBlanco, "autor:");
  l_LFecha = etiqueta("l_LFecha", 14, 320, kBlanco, "actualizado:");
  l_LNivel = etiqueta("l_LNivel", 330, 288, kBlanco, "nivel:");
  l_LVersion = etiqueta("l_LVersion", 330, 304, kBlanco, "version:");
  l_LObservaciones = etiqueta("l_LObservaciones", 14, 336, kBlanco, "observaciones:");
  l_Nombre = etiqueta("l_Nombre", 110, 288, kAmarillo, "");
  l_Autor = etiqueta("l_Autor", 110, 304, kAmarillo, "");
  l_Fecha = etiqueta("l_Fecha", 110, 320, kAmarillo, "");
  l_Nivel = etiqueta("l_Nivel", 410, 288, kAmarillo, "");
  l_Version = etiqueta("l_Version", 410, 304, kAmarillo, "");
  // Because the observations line sits in slot 0 of l_Mapa, AvanzarMarquesina scrolls it together
  // with the slot names.
  l_Mapa[0] = Crear<TEtiquetaMarquesina>("l_Mapa00");
  l_Mapa[0]->AutoSize = false;
  Colocar(l_Mapa[0], 130, 336, 456, 18);
  l_Mapa[0]->Font = Verdana(13, kAmarillo);

  const char* nombres[4] = {"CambiarMapa", "Continuar", "Opciones", "Salir"};
  const char* captions[4] = {"cargar mapa", "continuar", "opciones", "salir"};
  TSpeedButton** botones[4] = {&sb_CambiarMapa, &sb_Continuar, &sb_Opciones, &sb_Salir};
  // The four button shapes are made first, and each button then copies its shape's Left, so each
  // pair shares one rectangle.
  for (int i = 0; i < 4; ++i) {
    TShape* s = Crear<TShape>(std::string("s_") + nombres[i]);
    Colocar(s, kXBotones[i], 373, 135, 24);
    s->BrushColor = kGrisOscuro;
    s->PenColor = kPlata;
    s_Botones[static_cast<size_t>(i)] = s;
  }
  for (int i = 0; i < 4; ++i) {
    TSpeedButton* b = Crear<TSpeedButton>(std::string("sb_") + nombres[i]);
    Colocar(b, s_Botones[static_cast<size_t>(i)]->Left, 373, 135, 24);
    b->Font = Verdana(16, kBlanco, true);
    b->SetCaption(captions[i]);
    *botones[i] = b;
  }
  sb_CambiarMapa->OnClick = [this](TControl&) { sb_CambiarMapaClick(); };
  sb_Continuar->OnClick = [this](TControl&) { sb_ContinuarClick(); };
  sb_Opciones->OnClick = [this](TControl&) { sb_OpcionesClick(); };
  sb_Salir->OnClick = [this](TControl&) { sb_SalirClick(); };

  sb_Minimizar = Crear<TImgBtn>("sb_Minimizar");
  Colocar(sb_Minimizar, 574, 6, 16, 16);
  sb_Minimizar->ImagenNormal = imagenes.Find("VentanaMinimizar");
  sb_Minimizar->ImagenPulsada = imagenes.Find("VentanaMinimizarPulsada");
  sb_Minimizar->OnClick = [this](TControl&) { sb_MinimizarClick(); };

  // Must run after every control exists, because it looks controls up by name and lays values out
  // from the caption labels' sizes.
  CargarTextos();
  // Opacity is 216 of 255 when the main window asks for transparent windows; AlMostrar sets it
  // again on each showing.
  Opacidad = principal.VTransparentes ? 216 : 255;
  App.ProcesarPendientes();
}

TF_ElegirMapa::~TF_ElegirMapa() {
  // A window that ends by its result is not closed through AlCerrar.
  if (FMostrada) App.FijarPuntero(FPunteroGuardado);
}

void TF_ElegirMapa::PrepararHueco(int k) {
  const size_t i = static_cast<size_t>(k);
  // For example, k = 6 gives column 1 (x 172) and row 1 (frame top 159, name top 258), and the
  // controls are named sh_Mapa06, i_Mapa06 and so on.
  const int x = kXs[(k - 1) % 4];
  const int fila = (k - 1) / 4;
  const std::string n = DosCifras(k);
  TShape* marco = Crear<TShape>("sh_Mapa" + n);
  Colocar(marco, x, kYMarco[fila], 122, 98);
  marco->BrushColor = 0;
  marco->PenColor = kGris;
  sh_Mapa[i] = marco;

  TImage* vista = Crear<TImage>("i_Mapa" + n);
  Colocar(vista, x + 1, kYMarco[fila] + 1, 120, 96);
  vista->Transparent = true;
  vista->CursorMano = true;
  vista->OnClick = [this, k](TControl&) { ElegirHueco(k); };
  // A second left press on the same slot within kDobleClicMs selects the slot and presses the load
  // button. FHuecoClic then returns to 0, so a third press starts a new pair. Only presses on the
  // preview itself count, not presses on the overlays.
  vista->OnMouseDown = [this, k](TControl&, int boton, int, int) {
    if (boton != SDL_BUTTON_LEFT) return;
    const uint32_t ahora = App.Reloj().Ahora();
    if (FHuecoClic == k && ahora - FInstanteClic <= kDobleClicMs) {
      FHuecoClic = 0;
      ElegirHueco(k);
      Pulsar(sb_CambiarMapa);
    } else {
      FHuecoClic = k;
      FInstanteClic = ahora;
    }
  };
  i_Mapa[i] = vista;

  // The mask and pass overlays share the preview's rectangle and start hidden. Like the preview,
  // they select the slot when clicked.
  auto capa = [&](const std::string& nombre, const char* imagen) {
    TImage* c = Crear<TImage>(nombre);
    Colocar(c, x + 1, kYMarco[fila] + 1, 120, 96);
    c->Transparent = true;
    c->Center = true;
    c->Visible = false;
    c->CursorMano = true;
    c->FijarImagen(FPrincipal.DXImageList.Find(imagen));
    c->OnClick = [this, k](TControl&) { ElegirHueco(k); };
    return c;
  };
  i_Mascara[i] = capa("i_Mascara" + n, "VentanaMascara");
  i_Pass[i] = capa("i_Pass" + n, "VentanaPasada");

  TEtiquetaMarquesina* nombre = Crear<TEtiquetaMarquesina>("l_Mapa" + n);
  nombre->AutoSize = false;
  Colocar(nombre, x, kYNombre[fila], 122, 18);
  nombre->Alignment = TAlineacion::Centro;
  nombre->Font = Verdana(11, kBlanco);
  // Stage names keep charset 0, Windows-1252, whatever the language. CargarTextos sets this again
  // after applying the language charset.
  nombre->Font.Charset = 0;
  nombre->CursorMano = true;
  nombre->OnClick = [this, k](TControl&) { ElegirHueco(k); };
  l_Mapa[i] = nombre;
}

void TF_ElegirMapa::CargarTextos() {
  // Every label, edit and speed button gets the language's charset. The marquee labels are labels
  // too, so the eight slot names are set back to 0 just after; the observations marquee keeps the
  // language charset.
  const uint8_t charset = FPrincipal.Mensajes.CharsetIdioma;
  for (const auto& c : Controles())
    if (dynamic_cast<TLabel*>(c.get()) || dynamic_cast<TEdit*>(c.get()) || dynamic_cast<TSpeedButton*>(c.get()))
      c->Font.Charset = charset;
  for (int k = 1; k <= 8; ++k) l_Mapa[static_cast<size_t>(k)]->Font.Charset = 0;

  if (const TSeccionVentana* seccion = Seccion("ElegirMapa")) {
    TIniFile ini(FPrincipal.RutaIdioma(FPrincipal.IdiomaSeleccionado()));
    const std::vector<std::string> textos = LeerCaptionsVentana(ini, *seccion);
    // Captions are paired with the section's controls in order, as many as the shorter list holds.
    // A name with no matching control is skipped.
    for (size_t i = 0; i < seccion->Captions.size() && i < textos.size(); ++i)
      if (TControl* c = Control(seccion->Captions[i].Control)) c->SetCaption(textos[i]);
  }
  // These three buttons are set after the section captions, so their message texts win over any
  // section caption for the same button.
  sb_Salir->SetCaption(FPrincipal.Msg("b6"));
  sb_Continuar->SetCaption(FPrincipal.Msg("b13"));
  sb_Opciones->SetCaption(FPrincipal.Msg("b14"));

  // Values stand beside their captions, however long a translation makes them.
  const std::pair<TLabel*, TLabel*> pares[] = {{l_LNombre, l_Nombre}, {l_LAutor, l_Autor}, {l_LFecha, l_Fecha},
                                               {l_LNivel, l_Nivel},   {l_LVersion, l_Version}};
  // Values only move right: a caption that ends past a value's Left pushes the value to 6 pixels
  // after the caption. For example, a caption at 14 that is 110 wide puts the value at 130. A
  // later, shorter translation does not move it back.
  for (const auto& [titulo, valor] : pares) valor->Left = std::max(valor->Left, titulo->Left + titulo->Width + 6);
  TEtiquetaMarquesina* obs = l_Mapa[0];
  // The observations marquee starts no earlier than 130 and ends 14 pixels before the right edge,
  // so it is 600 − 14 − 130 = 456 wide at most. Its width never goes below 0.
  obs->Left = std::max(130, l_LObservaciones->Left + l_LObservaciones->Width + 6);
  obs->Width = std::max(0, ClientWidth - 14 - obs->Left);
}

void TF_ElegirMapa::MostrarPagina() {
  const auto& catalogo = FPrincipal.Catalogo;
  const int n = static_cast<int>(catalogo.size());
  // Wraps the index and takes the page from it: index 13 gives PrimeroPagina 8, so slots 1..8 show
  // entries 8..15. With an empty catalogue, every slot is empty and MapaSeleccionado stays null.
  IndiceSeleccion = NormalizarIndice(IndiceSeleccion, n);
  PrimeroPagina = IndiceSeleccion / 8 * 8;
  MapaSeleccionado = nullptr;
  for (int hueco = 1; hueco <= 8; ++hueco) {
    const size_t h = static_cast<size_t>(hueco);
    const int k = PrimeroPagina + hueco - 1;
    TShape* marco = sh_Mapa[h];
    TEtiquetaMarquesina* nombre = l_Mapa[h];
    // Each slot's style is reset first, because the same eight controls are reused for every page.
    marco->PenColor = kGris;
    i_Mascara[h]->Visible = false;
    i_Pass[h]->Visible = false;
    nombre->Font.Color = kBlanco;
    nombre->Font.Negrita = false;
    nombre->Font.Cursiva = false;
    if (k < 0 || k >= n) {
      i_Mapa[h]->Visible = false;
      i_Mapa[h]->FijarImagen(nullptr);
      nombre->SetCaption("");
    } else {
      TVRXInfoMapa& e = *catalogo[static_cast<size_t>(k)];
      i_Mapa[h]->FijarImagen(FPrincipal.DXImageListPreviews.Find(e.Carpeta));
      i_Mapa[h]->Visible = true;
      nombre->SetCaption(e.Nombre);
      // The stage in play is red, bold and italic. If it is also the selection, the yellow set
      // next wins, but the italic stays.
      if (k == FPrincipal.IndiceFase) {
        marco->PenColor = kRojo;
        nombre->Font.Color = kRojo;
        nombre->Font.Negrita = true;
        nombre->Font.Cursiva = true;
      }
      if (k == IndiceSeleccion) {
        marco->PenColor = kAmarillo;
        nombre->Font.Color = kAmarillo;
        nombre->Font.Negrita = true;
        MapaSeleccionado = &e;
      }
      // A passed stage shows the pass overlay. Otherwise, a stage with a positive level other than
      // NumeroFase is masked, and level 0 is never masked.
      if (e.Pasada) i_Pass[h]->Visible = true;
      else if (e.Nivel > 0 && e.Nivel != FPrincipal.NumeroFase) i_Mascara[h]->Visible = true;
    }
    // TextosMarquesina records each caption just shown: slot h's caption at index h, and the
    // observations at index 0.
    TextosMarquesina[h] = nombre->Caption();
  }
  if (MapaSeleccionado) {
    l_Nombre->SetCaption(MapaSeleccionado->Nombre);
    l_Autor->SetCaption(MapaSeleccionado->Autor);
    l_Version->SetCaption(MapaSeleccionado->Version);
    l_Nivel->SetCaption(std::to_string(MapaSeleccionado->Nivel));
    l_Fecha->SetCaption(Fecha(MapaSeleccionado->FechaActualizacion));
    l_Mapa[0]->SetCaption(MapaSeleccionado->Observaciones);
  } else {
    for (TLabel* l : {l_Nombre, l_Autor, l_Version, l_Nivel, l_Fecha}) l->SetCaption("");
    l_Mapa[0]->SetCaption("");
  }
  TextosMarquesina[0] = l_Mapa[0]->Caption();
  AnchoMarquesina = l_Mapa[0]->Width;
}

// Finds the position of MapaSeleccionado in the catalogue by pointer identity; it returns -1 when
// nothing is selected.
int TF_ElegirMapa::IndiceSeleccionado() const {
  const auto& catalogo = FPrincipal.Catalogo;
  for (size_t i = 0; i < catalogo.size(); ++i)
    if (catalogo[i].get() == MapaSeleccionado) return static_cast<int>(i);
  return -1;
}

// ---------------------------------------------------------------------------

void TF_ElegirMapa::sb_AnteriorClick() {
  IndiceSeleccion = IndicePaginaAnterior(IndiceSeleccion, static_cast<int>(FPrincipal.Catalogo.size()));
  MostrarPagina();
}

void TF_ElegirMapa::sb_SiguienteClick() {
  IndiceSeleccion =
      IndicePaginaSiguiente(IndiceSeleccion, static_cast<int>(FPrincipal.Catalogo.size()), PrimeroPagina);
  MostrarPagina();
}

void TF_ElegirMapa::ElegirHueco(int hueco) {
  // hueco 1..8 counts from the start of the page. An index past the end of the catalogue is
  // wrapped by MostrarPagina.
  IndiceSeleccion = PrimeroPagina + hueco - 1;
  MostrarPagina();
}

void TF_ElegirMapa::sb_CambiarMapaClick() {
  // Does nothing without a selection. The start sound plays even when a warning then stops the
  // load.
  if (!MapaSeleccionado) return;
  if (FPrincipal.Sonido) FPrincipal.Sonido->ReproducirSonido("MenuStart", 0);
  const TVRXInfoMapa& e = *MapaSeleccionado;
  const int n = FPrincipal.NumeroFase;
  const int nivel = e.Nivel;
  const char* aviso = nullptr;
  // A passed stage warns with m29. Otherwise, with NumeroFase 3, a stage at Nivel 5 warns with m30
  // and one at Nivel 2 with m178, while Nivel 0 or 3 sets the load result.
  if (e.Pasada) aviso = "m29";
  else if (n < nivel) aviso = "m30";
  else if (nivel < n && nivel > 0) aviso = "m178";
  if (aviso) {
    FPrincipal.MostrarMensaje(FPrincipal.Msg(aviso), "", FPrincipal.Msg("b1"), "");
    return;
  }
  ModalResult = rElegir::CargarMapa;
}

void TF_ElegirMapa::sb_ContinuarClick() {
  if (FPrincipal.Sonido) FPrincipal.Sonido->ReproducirSonido("MenuAceptar", 0);
  ModalResult = rElegir::Continuar;
}

void TF_ElegirMapa::sb_SalirClick() {
  if (FPrincipal.Sonido) FPrincipal.Sonido->ReproducirSonido("MenuCancelar", 0);
  ModalResult = rElegir::Salir;
}

void TF_ElegirMapa::sb_MinimizarClick() {
  // The result is set before minimising, so the window ends just as it does with the continue
  // button.
  ModalResult = rElegir::Continuar;
  FPrincipal.Minimizar();
}

void TF_ElegirMapa::sb_OpcionesClick() {
  FPrincipal.AbrirOpciones();
  // Stops if the application is ending by the time the options window returns. Otherwise it
  // restores the arrow pointer, reapplies the texts (the language may have changed), reloads the
  // local players' profiles and redraws the page.
  if (App.Terminado()) return;
  App.FijarPuntero(TAplicacion::TPuntero::Flecha);
  CargarTextos();
  for (TJugador* j : FPrincipal.ListaJugadores)
    if (j->FLocal) j->CargarPerfil();
  MostrarPagina();
}

bool TF_ElegirMapa::Pulsar(TSpeedButton* b) {
  // A disabled button is not clicked, but true is still returned, so the key counts as handled.
  if (b->Enabled) b->Click();
  return true;
}

// ---------------------------------------------------------------------------

void TF_ElegirMapa::ConducirDesdeEntrada(const TEstados& ahora, const TEstados& antes, int paso) {
  // A hidden window neither reacts to input nor scrolls.
  if (!Visible()) return;
  // Input moves the selection only while no result is set and this window is active; the marquees
  // advance at the end either way.
  if (ModalResult == mr::None && App.FormaActiva() == this) {
    // An input counts only on the step where it goes from released to pressed.
    auto nuevo = [&](TEstadoEntrada e) { return ahora[e] && !antes[e]; };
    const int entradas = static_cast<int>(FPrincipal.Catalogo.size());
    if (nuevo(isLeft)) IndiceSeleccion = IndiceNavegado(IndiceSeleccion, entradas, isLeft);
    if (nuevo(isRight)) IndiceSeleccion = IndiceNavegado(IndiceSeleccion, entradas, isRight);
    // Up and down both pass isDown, because either one just switches the row.
    if (nuevo(isUp) || nuevo(isDown)) IndiceSeleccion = IndiceNavegado(IndiceSeleccion, entradas, isDown);
    bool boton = true;
    // At most one button acts per step, checked in the order 1, 2, 3.
    if (nuevo(isButton1)) Pulsar(sb_CambiarMapa);
    else if (nuevo(isButton2)) Pulsar(sb_Continuar);
    else if (nuevo(isButton3)) Pulsar(sb_Salir);
    else boton = false;
    // Any change in the input state other than a button press, releases included, plays the move
    // sound and redraws, even when the index did not change.
    if (!boton && ahora != antes) {
      if (FPrincipal.Sonido) FPrincipal.Sonido->ReproducirSonido("MenuMover", 0);
      MostrarPagina();
    }
  }
  AvanzarMarquesina(paso);
}

void TF_ElegirMapa::AvanzarMarquesina(int paso) {
  // Covers all nine labels of l_Mapa, including the observations at index 0. Null, hidden or
  // non-scrolling labels are skipped.
  for (TEtiquetaMarquesina* l : l_Mapa)
    if (l && l->Visible && l->Desplaza()) l->Avanzar(paso);
}

void TF_ElegirMapa::AlMostrar() {
  Centrar();
  Opacidad = FPrincipal.VTransparentes ? 216 : 255;
  // The pointer is saved only on the first showing, so a later showing does not overwrite it with
  // the arrow set here. The destructor and AlCerrar put the saved pointer back.
  if (!FMostrada) FPunteroGuardado = App.Puntero();
  FMostrada = true;
  App.FijarPuntero(TAplicacion::TPuntero::Flecha);
  MostrarPagina();
}

void TF_ElegirMapa::AlCerrar() { App.FijarPuntero(FPunteroGuardado); }

bool TF_ElegirMapa::AlTeclaAbajo(int codigo, uint16_t) {
  // Escape continues, Space loads and Return exits. The handled code is kept so that the character
  // event for the same key does not press the button a second time.
  FTeclaAtendida = 0;
  TSpeedButton* b = nullptr;
  if (codigo == vk::Escape) b = sb_Continuar;
  else if (codigo == vk::Space) b = sb_CambiarMapa;
  else if (codigo == vk::Return) b = sb_Salir;
  if (!b) return false;
  FTeclaAtendida = codigo;
  return Pulsar(b);
}

bool TF_ElegirMapa::AlTeclaPulsada(char c) {
  int codigo = 0;
  if (c == 27) codigo = vk::Escape;
  else if (c == ' ') codigo = vk::Space;
  else if (c == 13) codigo = vk::Return;
  if (!codigo) return false;
  // The character of a key already answered on its way down does nothing more.
  if (FTeclaAtendida == codigo) {
    FTeclaAtendida = 0;
    return true;
  }
  // A character with no handled key-down acts as that key here. FTeclaAtendida is cleared
  // afterwards, so the next press is handled afresh.
  AlTeclaAbajo(codigo, 0);
  FTeclaAtendida = 0;
  return true;
}
