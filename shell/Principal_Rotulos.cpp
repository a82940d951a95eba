// What the game writes and paints over its frame so that a player can read
// what happens: the pause caption, GAME OVER over the view it concerns, the
// ink over a blinded view, and on the first level one line of how to play.
// Also the player's own controls that the help list and that line name.
#include <algorithm>

#include "actors/Jugador.h"
#include "actors/Perfil.h"
#include "platform/Conversion.h"
#include "platform/Texto.h"
#include "shell/Principal.h"
#include "shell/Tinta.h"

namespace {

// The captions' face: rounded and bold, like the title and the art.
constexpr const char* kFamiliaRotulos = "Comfortaa";
constexpr uint32_t kBordeRotulo = 0x401A14;   // dark navy ring (0x00BBGGRR)
constexpr uint32_t kOro = 0x60D8FF;           // RGB 255, 216, 96
constexpr uint32_t kRojoFin = 0x4A5AFF;       // RGB 255, 90, 74
constexpr int kMsComoJugar = 6000;            // how long a player's first race shows how to play

}  // namespace

void TF_Principal::DibujarRotulo(const std::string& texto, int cx, int y, int pixeles, uint32_t color,
                                 int anchoMax) {
  if (texto.empty() || !DXDraw.Inicializado()) return;
  TFuente f;
  f.Nombre = kFamiliaRotulos;
  f.Negrita = true;
  f.Alto = pixeles;
  f.Charset = Mensajes.CharsetIdioma;
  f.Contorno = std::max(1, pixeles / 14);
  f.ColorContorno = kBordeRotulo;
  TFuentesTTF& fuentes = App.Fuentes();
  SDL_Point medida = fuentes.Medir(f, texto);
  while (medida.x > anchoMax && f.Alto > 8) {
    f.Alto = std::max(8, f.Alto * anchoMax / std::max(medida.x, 1));
    f.Contorno = std::max(1, f.Alto / 14);
    medida = fuentes.Medir(f, texto);
    if (medida.x > anchoMax) --f.Alto;
  }
  const int x = cx - medida.x / 2;
  // A soft drop shadow, then the caption.
  TFuente sombra = f;
  sombra.Color = 0;
  sombra.ColorContorno = 0;
  const int d = std::max(2, f.Alto / 16);
  DXDraw.Texto(sombra, x + d, y + d, texto, 110);
  f.Color = color;
  DXDraw.Texto(f, x, y, texto);
}

void TF_Principal::DibujarPausa(bool mostrar) {
  if (Minimizado || !DXDraw.Inicializado()) return;
  // A dark band across the view, the caption, and the key that goes on.
  DXDraw.RellenarRect(SDL_Rect{0, 178, DXDraw.Width(), 116}, 0, 150);
  const int cx = MargenX + 320;
  DibujarRotulo(Msg("Pausa"), cx, 186, 64, kOro, 600);
  const std::string seguir = texto::Reemplazar(Msg("PausaSeguir"), "%d", NombreTecla(Teclas.Pause));
  DibujarRotulo(seguir, cx, 266, 20, 0xFFFFFF, 600);
  if (mostrar) DXDraw.Flip();
}

void TF_Principal::DibujarFinPartida() {
  const std::string& texto = Msg("FinPartida");
  const int cx = MargenX + 320;
  bool enElCentro = false;
  for (TJugador* j : ListaJugadores) {
    // Dying with no life left: the last seconds before it leaves the game.
    if (!j->FConMapa || j->FMuerte < 1 || j->FVidas > 0) continue;
    if (j == JugadorEnfocado) {
      enElCentro = true;
    } else if (j->Visible && j->EnVista) {
      // Another player on the road: over its own figure.
      const int x = std::clamp(j->X3D + j->Ancho3D / 2, MargenX + 110, MargenX + 530);
      DibujarRotulo(texto, x, std::max(70, j->Y3D - 34), 26, kRojoFin, 220);
    }
  }
  // The view is the focus player's; with no player left, the game-over
  // countdown runs under it.
  if (Mapa && TiempoSinJugadores > 0 && TiempoEnMarcha) enElCentro = true;
  if (enElCentro) DibujarRotulo(texto, cx, 150, 64, kRojoFin, 620);
}

void TF_Principal::DibujarTinta(int32_t cegado) {
  const int t = std::max(0, 10000 - cegado);  // ms since the ink landed
  const int mundoX = Redondear(DXSpriteEngine.WorldX);
  if (TImagen* mancha = DXImageList.Find("OSDTinta")) {
    // The splat lands: in its first 150 ms it grows to its size.
    const double s = std::min(1.0, 0.7 + 0.3 * t / 150.0);
    const int w = Redondear(tinta::kAncho * s), h = Redondear(tinta::kAlto * s);
    mancha->StretchDraw(DXDraw, SDL_Rect{mundoX + (tinta::kAncho - w) / 2, (tinta::kAlto - h) / 2, w, h}, 0);
  }
  if (t < 150) return;
  TImagen* gota = DXImageList.Find("OSDTintaGota");
  if (!gota || gota->PatternCount() < 2) return;
  for (const tinta::TGota& g : tinta::kGotas) {
    const int largo = tinta::LargoGota(g, t - 150);
    if (largo <= 0) continue;
    const int x = mundoX + g.X - g.Ancho / 2;
    gota->StretchDraw(DXDraw, SDL_Rect{x, g.Y, g.Ancho, largo}, 0);
    const int altoCabeza = g.Ancho * tinta::kAltoCabeza / tinta::kAnchoGota;
    gota->StretchDraw(DXDraw, SDL_Rect{x - 1, g.Y + largo - altoCabeza / 2, g.Ancho + 2, altoCabeza}, 1);
  }
}

void TF_Principal::DibujarComoJugar(int paso) {
  if (!Mapa || Mapa->Nivel != 1) return;
  std::string perfil;
  if (!TiempoEnMarcha && !ListaJugadores.empty()) {
    perfil = PerfilDeAyuda();  // the start countdown
  } else {
    // Offline the clock starts with the stage: the line shows while a
    // player waits to join, and for the first seconds of its race.
    for (int i = 1; i <= 8 && perfil.empty(); ++i)
      if (!JugadorEnHueco[static_cast<size_t>(i)]) perfil = PerfilPendiente[static_cast<size_t>(i)];
    const TJugador* foco = JugadorEnfocado;
    if (perfil.empty() && foco && foco->FLocal && foco->FConMapa && !foco->FLlegado) {
      const std::string de = FaseActual + "|" + std::to_string(foco->FNumero);
      if (de != ComoJugarDe) {
        ComoJugarDe = de;
        TiempoComoJugar = 0;
      }
      TiempoComoJugar += paso;
      if (TiempoComoJugar <= kMsComoJugar) perfil = foco->FNombre;
    }
  }
  if (perfil.empty()) return;
  const std::array<std::string, 6> n = NombresControles(perfil);
  // %d1 run, %d2 brake, %d3 %d4 steer, %d5 jump, %d6 fire.
  std::string linea = Msg("ComoJugar");
  for (int i = 6; i >= 1; --i)
    linea = texto::Reemplazar(linea, "%d" + std::to_string(i), n[static_cast<size_t>(i - 1)]);
  // On a dark band, so that it reads over any road.
  DXDraw.RellenarRect(SDL_Rect{0, 296, DXDraw.Width(), 32}, 0, 130);
  DibujarRotulo(linea, MargenX + 320, 300, 20, 0xFFFFFF, 620);
}

std::string TF_Principal::PerfilDeAyuda() const {
  if (JugadorEnfocado && JugadorEnfocado->FLocal) return JugadorEnfocado->FNombre;
  for (const TJugador* j : ListaJugadores)
    if (j->FLocal) return j->FNombre;
  if (PerfilActual >= 0 && PerfilActual < static_cast<int>(Perfiles.size()))
    return Perfiles[static_cast<size_t>(PerfilActual)];
  return std::string();
}

std::array<std::string, 6> TF_Principal::NombresControles(const std::string& perfil) const {
  // A player in the game has its profile read already; otherwise the file.
  bool teclado = true, mando = true;
  int codigos[6] = {38, 40, 37, 39, 32, 77};  // up, down, left, right, jump, fire
  const TJugador* jugador = nullptr;
  for (const TJugador* j : ListaJugadores)
    if (j->FLocal && texto::IgualesSinCaso(j->FNombre, perfil)) jugador = j;
  if (jugador) {
    teclado = jugador->FTeclado;
    mando = jugador->FJoystick;
    const int orden[6] = {0, 1, 2, 3, 5, 4};
    for (int i = 0; i < 6; ++i) codigos[i] = jugador->FTeclas[static_cast<size_t>(orden[i])];
  } else {
    const TPerfil p = LeerPerfil(Rutas.Resolver("Jugadores\\" + perfil + ".ini"));
    teclado = p.Teclado;
    mando = p.Joystick;
    const int leidos[6] = {p.TeclaArriba,   p.TeclaAbajo, p.TeclaIzquierda,
                           p.TeclaDerecha, p.TeclaSalto, p.TeclaArma};
    for (int i = 0; i < 6; ++i) codigos[i] = CodigoTeclaValido(leidos[i]);
  }
  std::array<std::string, 6> r;
  if (!teclado && mando) {
    // The controller: its pad, button 1 jumps and button 2 fires.
    r = {Msg("MandoArriba"), Msg("MandoAbajo"), Msg("MandoIzquierda"), Msg("MandoDerecha"),
         texto::Reemplazar(Msg("MandoBoton"), "%d", "1"), texto::Reemplazar(Msg("MandoBoton"), "%d", "2")};
    return r;
  }
  for (int i = 0; i < 6; ++i)
    r[static_cast<size_t>(i)] = codigos[i] > 0 ? NombreTecla(codigos[i]) : std::string("-");
  return r;
}
