// The game frame: the scene (space, shortcut, blindness or the stage
// background), the sprites, the players' panel, the countdowns, the stage-clear
// panel, the stage title and the counters; and the music of the scene.
#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

#include "actors/Jugador.h"
#include "actors/Tienda.h"
#include "engine/VRXObjetos.h"
#include "platform/Conversion.h"
#include "platform/Md5.h"
#include "platform/Texto.h"
#include "online/VRXChat.h"
#include "online/VRXOnline.h"
#include "shell/Principal.h"
#include "sound/VRXSonido.h"

namespace {

// The special name drawn in yellow, known only by the digest of its upper-cased
// form.
constexpr const char* kHuellaNombreEspecial = "e5f53980ebb2d827e1903530838600ae";

// Item icons of the focus player: x offset of each item.
constexpr int kPosicionObjeto[19] = {1, 33, 61, 89, 121, 153, 185, 216, 248, 280, 312, 344, 374, 404, 436, 468, 500, 532, 563};

std::string Formato(int64_t n, int digitos) { return texto::Rellenar(n, digitos); }

}  // namespace

std::string TF_Principal::Centrar(const std::string& texto, int n) {
  const int largo = static_cast<int>(texto.size());
  if (largo > n) {
    int inicio = Redondear((largo - n) / 2.0);
    if (inicio < 1) inicio = 1;
    return texto.substr(static_cast<size_t>(inicio - 1), static_cast<size_t>(n));
  }
  std::string r(static_cast<size_t>(Redondear((n - largo) / 2.0)), ' ');
  r += texto;
  if (static_cast<int>(r.size()) < n) r.append(static_cast<size_t>(n) - r.size(), ' ');
  return r;
}

std::string TF_Principal::TextoEspera(int ms) {
  // Tenths rounded to the nearest, halves up; a time already run out shows 0.0.
  const int decimas = (std::max(0, ms) + 50) / 100;
  return "Wait  " + std::to_string(decimas / 10) + "." + std::to_string(decimas % 10);
}

uint32_t TF_Principal::ColorNombre(const std::string& nombre, bool comoJugador) const {
  const std::string m = texto::MayusculasAscii(nombre);
  if (!comoJugador) {
    if (m == "CPU" || m == "ERROR") return 255;
    if (md5::DeTexto(m) == kHuellaNombreEspecial) return 65535;
  }
  // Lime: a player of the server or of the MASTER (alone: ours).
  const bool red = JuegoOnline && Online && Online->Activo();
  const int servidor = red ? Online->EquipoServidor().FId : 0;
  const int master = red ? Online->FMaster : 0;
  for (TJugador* j : ListaJugadores) {
    if (texto::MayusculasAscii(j->FNombre) != m) continue;
    if (!red || j->FEquipo == 0 || j->FEquipo == servidor || (master != 0 && j->FEquipo == master)) return 65280;
    if (j->FLocal) return 16776960;
    return 12632256;
  }
  return 0xFFFFFFFFu;
}

void TF_Principal::EmpezarMusica(const std::string& nombre, int vueltas, int fundidoMs) {
  if (!Sonido || texto::IgualesSinCaso(Sonido->MusicaActual(), nombre)) return;
  if (texto::IgualesSinCaso(Sonido->MusicaPedida(), nombre)) return;
  Sonido->PedirMusica(nombre, vueltas, fundidoMs);
  Sonido->DetenerMusica(fundidoMs);
}

void TF_Principal::DibujarFotograma(int paso) {
  if (Minimizado || !DXDraw.Inicializado()) return;
  TJugador* foco = JugadorEnfocado;
  const int mundoX = Redondear(DXSpriteEngine.WorldX);
  const int mundoY = Redondear(DXSpriteEngine.WorldY);
  enum { Espacio, Atajo, Negro, Fondo } escena;
  if (!Mapa || Mapa->NumFondos < 1 || (foco && !foco->FConMapa)) {
    escena = Espacio;
    DXSpriteEngine.ProfundidadCamara = Truncar<int64_t>(DXSpriteEngine.ProfundidadCamara + paso) % 4096;
    const int n = Truncar(DXSpriteEngine.ProfundidadCamara / 512);
    if (TImagen* fondo = DXImageList.Find("Espacio" + std::to_string(std::clamp(n, 0, 7)))) fondo->Draw(DXDraw, mundoX, mundoY, 0);
    else DXDraw.Rellenar(0);
    for (TJugador* j : ListaJugadores) {
      if (j->FLocal || !j->FConMapa) {
        j->Profundidad = DXSpriteEngine.ProfundidadCamara;
        j->Alpha = 255;
        j->Visible = true;
      } else {
        j->Visible = false;
      }
    }
  } else {
    DXSpriteEngine.ProfundidadCamara = foco ? foco->Profundidad : 0;
    if (foco && foco->FDestinoAtajo >= 1 && foco->FAnimacionTienda <= 0) {
      escena = Atajo;
      const int n = static_cast<int>(Truncar<int64_t>(DXSpriteEngine.ProfundidadCamara / 1024) % 4);
      if (TImagen* fondo = DXImageList.Find("Atajo" + std::to_string(std::abs(n)))) fondo->Draw(DXDraw, mundoX, mundoY, 0);
      else DXDraw.Rellenar(0);
    } else if (foco && foco->FCegado > 0) {
      escena = Negro;
      DXDraw.Rellenar(0);
      // Over the black, the ink that blinds: a splat of ours and its drips.
      DibujarTinta(foco->FCegado);
    } else {
      escena = Fondo;
      DXDraw.Rellenar(0);
      TVistaFondo vista;
      vista.ProfundidadCamara = DXSpriteEngine.ProfundidadCamara;
      if (foco) {
        vista.CurvaDerecha = foco->CurvaDerecha;
        vista.CurvaIzquierda = foco->CurvaIzquierda;
        vista.DesplazamientoHorizonte = foco->DesplazamientoHorizonte;
      }
      DibujarFondo(*Mapa, DXSpriteEngine, vista);
    }
  }

  if (!SeleccionVisible && Sonido) {
    if (escena == Espacio) {
      EmpezarMusica("ESPACIO");
    } else if (escena == Atajo) {
      if (foco->FAnimacionTienda == 0) EmpezarMusica("ATAJO");
    } else if (!foco || (foco->FTurbo < 1 && foco->FMuerte >= -2000) || foco->FEnTienda) {
      if (texto::IgualesSinCaso(Sonido->MusicaActual(), "SUPERPOWER")) Sonido->DetenerMusica(500);
    } else {
      EmpezarMusica("SUPERPOWER");
    }
  }

  DXSpriteEngine.Draw();
  DibujarMarcador(paso);

  if (foco && foco->FLocal && foco->FEnTienda && foco->FAnimacionTienda == 0) {
    try {
      tienda::DibujarTienda(DXDraw, DXImageList, DXPFontsG, DXPFonts, Mensajes, *foco, Transparencias);
    } catch (const std::exception&) {
      // A drawing failure skips the shop for this frame.
    }
    if (!SeleccionVisible) {
      if (foco->FEnTragaperras) EmpezarMusica("TRAGAPERRAS");
      else if (foco->FTiempoSalida == 0) EmpezarMusica("TIENDA" + std::to_string(std::clamp<int>(foco->FFactorPrecio, 0, 2)));
    }
  }

  const int xNumeros = MargenX + 256;
  if (Mapa && !TiempoEnMarcha && !ListaJugadores.empty()) {
    DXPFNumerosGrandes.TextOut(DXDraw, xNumeros, 240, Formato(std::min<int>(SegundosRestantes, 99), 2));
    if (!SeleccionVisible && Sonido && !texto::IgualesSinCaso(Sonido->MusicaActual(), "INICIO") &&
        !texto::IgualesSinCaso(Sonido->MusicaAnterior(), "INICIO"))
      EmpezarMusica("INICIO", 0, 250);
  }
  if (Mapa && TiempoSinJugadores > 0) {
    DXPFNumerosGrandes.TextOut(DXDraw, xNumeros, 240, Formato(std::min(Truncar((10000 - TiempoSinJugadores) / 1000.0), 99), 2));
    if (TiempoEnMarcha && !SeleccionVisible && Sonido && !texto::IgualesSinCaso(Sonido->MusicaActual(), "GAMEOVER") &&
        !texto::IgualesSinCaso(Sonido->MusicaAnterior(), "GAMEOVER"))
      EmpezarMusica("GAMEOVER", 0, 250);
  }
  // Over the countdowns: GAME OVER where it applies, and on the first level
  // how to play.
  DibujarFinPartida();
  DibujarComoJugar(paso);
  if (Mapa && foco && foco->FConMapa && foco->FLlegado) DibujarFinFase();
  if (VRXChat) VRXChat->Dibujar(DXDraw, paso);
  if (Mapa) DXPFonts.TextOut(DXDraw, MargenX + 216, 472, Centrar(Mapa->Nombre, 25));
  if (MostrarOSD) {
    const int fps = paso > 0 ? std::min(999, 1000 / paso) : 999;
    DXPFonts.TextOut(DXDraw, -8, 472, "FPS:" + Formato(fps, 3));
    DXPFonts.TextOut(DXDraw, DXDraw.Width() - 74, 472, "SPR:" + Formato(DXSpriteEngine.Count(), 4));
  }
  if (Pausado && !DXTimer.Enabled()) DibujarPausa(false);  // a redraw while paused keeps the caption
  DXDraw.Flip();
}

// The panel. What moves with time is advanced first (the blink phase, the
// time each highlighted score has left); the drawing after it changes
// nothing. The still part (the panel picture, "TIME", the names, the "$"
// labels, the texts of waiting and free slots) comes from a layer that is
// drawn again only when one of those changes; the rest is drawn over it
// every frame.
void TF_Principal::DibujarMarcador(int paso) {
  FaseBlink += paso;
  while (FaseBlink >= 1024) FaseBlink -= 1024;
  const bool parpadeo = FaseBlink < 512;
  std::array<bool, 9> conPuntos{};
  for (int i = 1; i <= 8; ++i) {
    TJugador* p = JugadorEnHueco[static_cast<size_t>(i)];
    if (p && p->FTiempoMarcador >= 1) {
      conPuntos[static_cast<size_t>(i)] = true;
      p->FTiempoMarcador -= paso;
    }
  }
  DibujarFijoMarcador(conPuntos, parpadeo);
  int tiempo = 0;
  if (Mapa && JugadorEnfocado && !JugadorEnfocado->FLlegado) tiempo = std::clamp<int>(SegundosRestantes, 0, 999);
  DXPFontsG.TextOut(DXDraw, MargenX + 589, 43, Formato(tiempo, 3));
  const int xLinea = Truncar(EscalaX * 610) + 1;
  if (Mapa) {
    if (TImagen* linea = DXImageList.Find("OSDLineaMapa")) {
      SDL_Rect r{xLinea, 70, 22, 400};
      if (Transparencias) linea->DrawAlpha(DXDraw, r, 0, 150);
      else linea->StretchDraw(DXDraw, r, 0);
    }
  }
  for (int i = 1; i <= 8; ++i) DibujarHuecoMarcador(i, conPuntos[static_cast<size_t>(i)], parpadeo, xLinea);
}

// The texts of the panel that stay put while nobody joins, leaves or is
// renamed: "TIME", each player's name (unless its score is highlighted) and
// "$" label, a waiting profile's name and key, and the blinking invitation of
// a free slot.
std::vector<TF_Principal::TTextoMarcador> TF_Principal::TextosFijosMarcador(const std::array<bool, 9>& conPuntos,
                                                                            bool parpadeo) const {
  std::vector<TTextoMarcador> textos;
  textos.push_back({MargenX + 595, 34, "TIME", -1});
  for (int i = 1; i <= 8; ++i) {
    const int L = MargenX + 80 * i - 79;
    const size_t h = static_cast<size_t>(i);
    if (TJugador* p = JugadorEnHueco[h]) {
      if (!conPuntos[h]) textos.push_back({L - 4, 2, Centrar(p->FNombre, 9), static_cast<int32_t>(ColorNombre(p->FNombre))});
      if (p->FConMapa) textos.push_back({L + 35, 10, "$", -1});
    } else if (!PerfilPendiente[h].empty()) {
      textos.push_back({L - 4, 2, Centrar(PerfilPendiente[h], 9), -1});
      textos.push_back({L - 4, 10, std::string("F").append(std::to_string(i)).append(" Change"), -1});
    } else if (parpadeo) {
      textos.push_back({L + 4, 2, " Player" + std::to_string(i), -1});
      textos.push_back({L - 4, 10, "    F-" + std::to_string(i), -1});
      textos.push_back({L - 4, 18, "   Start", -1});
    }
  }
  return textos;
}

void TF_Principal::DibujarFijoMarcador(const std::array<bool, 9>& conPuntos, bool parpadeo) {
  TImagen* marcador = DXImageList.Find("OSDMarcador");
  const SDL_Rect r{MargenX - 1, 0, 640, 63};
  const int alpha = Transparencias ? 120 : 255;
  const std::vector<TTextoMarcador> textos = TextosFijosMarcador(conPuntos, parpadeo);
  // Glyphs drawn with an alpha of their own would blend twice through a
  // layer: such texts are then drawn straight over it.
  const bool textosEnCapa = !DXPFonts.Alpha || DXPFonts.ValorAlpha == 255;
  // The key: everything the layer is made of.
  std::string clave;
  clave.reserve(512);
  auto numero = [&clave](int64_t n) { clave.append(std::to_string(n)).push_back(','); };
  numero(DXDraw.Width());
  numero(r.x);
  numero(alpha);
  numero(marcador ? static_cast<int64_t>(marcador->Serie()) : 0);
  numero(textosEnCapa);
  if (textosEnCapa) {
    numero(DXPFonts.Imagen ? static_cast<int64_t>(DXPFonts.Imagen->Serie()) : 0);
    numero(DXPFonts.Alpha);
    clave.append(DXPFonts.Alfabeto).push_back('\n');
    clave.append(DXPFonts.Anchos).push_back('\n');
    for (const TTextoMarcador& t : textos) {
      numero(t.X);
      numero(t.Y);
      numero(t.Color);
      clave.append(t.Texto).push_back('\n');
    }
  }
  const int alto = std::max(r.h, 34 + DXPFonts.AltoGlifo());
  CapaMarcador.Dibujar(DXDraw, DXDraw.Width(), alto, clave, [&](bool enCapa) {
    if (marcador) {
      if (enCapa) marcador->DibujarEnCapa(DXDraw, r, 0, alpha);
      else if (alpha < 255) marcador->DrawAlpha(DXDraw, r, 0, alpha);
      else marcador->StretchDraw(DXDraw, r, 0);
    }
    if (textosEnCapa)
      for (const TTextoMarcador& t : textos) DXPFonts.TextOut(DXDraw, t.X, t.Y, t.Texto, t.Color);
  });
  if (!textosEnCapa)
    for (const TTextoMarcador& t : textos) DXPFonts.TextOut(DXDraw, t.X, t.Y, t.Texto, t.Color);
}

// What changes from frame to frame in player i's column.
void TF_Principal::DibujarHuecoMarcador(int i, bool conPuntos, bool parpadeo, int xLinea) {
  const int L = MargenX + 80 * i - 79;
  const size_t h = static_cast<size_t>(i);
  TJugador* p = JugadorEnHueco[h];
  if (!p) {
    if (!PerfilPendiente[h].empty()) DXPFonts.TextOut(DXDraw, L - 4, 18, TextoEspera(EsperaEntrada[h]));
    return;
  }
  if (conPuntos) {
    const int64_t c = static_cast<int32_t>(ColorNombre(p->FNombre));
    DXPFonts.TextOut(DXDraw, L - 4, 2, Formato(Truncar<int64_t>(p->FConMapa ? p->FPuntosFase : p->FPuntos), 9), c);
  }
  if (p->FConMapa) {
    DXPFonts.TextOut(DXDraw, L + 44, 10, Formato(std::min<int64_t>(Truncar<int64_t>(p->FPeces), 999), 3));
    if (p->FDestinoAtajo <= 0) {
      if (Mapa) {
        const double resto = Mapa->LargoMapa - p->Profundidad / 1024;
        DXPFonts.TextOut(DXDraw, L - 6, 10, "#" + Formato(std::min<int64_t>(Truncar<int64_t>(resto), 9999), 4));
        if (Mapa->LargoMapa >= 1) {
          if (TImagen* marca = DXImageList.Find("Jugador" + std::to_string(i))) {
            SDL_Rect r{xLinea, 70 + Truncar(resto * 375 / Mapa->LargoMapa), 25, 25};
            marca->DrawAlpha(DXDraw, r, Truncar(p->AnimPos), Transparencias ? 150 : 255);
          }
        }
      } else {
        DXPFonts.TextOut(DXDraw, L - 6, 10, "#" + Formato(std::min<int64_t>(Truncar<int64_t>(p->Profundidad / 1024), 9999), 4));
      }
    } else if (parpadeo) {
      DXPFonts.TextOut(DXDraw, L - 6, 10, "WARP");
    }
    if (p->FMuerte < 1 || p->FVidas > 0) {
      DXPFonts.TextOut(DXDraw, L + 50, 18, std::string("@").append(Formato(std::min<int64_t>(Truncar<int64_t>(p->FVidas), 9), 1)));
      const int n = std::min(Truncar((p->FVelocidad - 32) / 9.2), 13);
      if (TImagen* barra = DXImageList.Find("OSDVelocidad"))
        for (int k = 0; k <= n; ++k) barra->Draw(DXDraw, L + 4 * k, 18, k / 10);
    } else if (parpadeo) {
      DXPFonts.TextOut(DXDraw, L - 4, 18, "GAME OVER");
    }
  } else if (parpadeo) {
    DXPFonts.TextOut(DXDraw, L, 14, "NO STAGE");
  }
  if (p == JugadorEnfocado) {
    if (TImagen* objetos = DXImageList.Find("Objetos"))
      for (int k = 0; k < 19; ++k)
        if (p->Objeto(k)) {
          SDL_Rect r{MargenX + kPosicionObjeto[k], 29, 32, 32};
          if (Transparencias) objetos->DrawAlpha(DXDraw, r, k, 200);
          else objetos->StretchDraw(DXDraw, r, k);
        }
  }
}

void TF_Principal::DibujarFinFase() {
  for (int r = 1; r <= 8; ++r) {
    TCadenaFin& fila = Resultados[static_cast<size_t>(r)];
    if (fila.Numero > 0 && fila.Numero <= 8)
      if (TJugador* j = JugadorEnHueco[static_cast<size_t>(fila.Numero)]) {
        fila.Puntos = Truncar(j->FPuntosFase);
        fila.Medalla = fila.Puntos > 0;
      }
  }
  // Our board under the panel's texts, so that they stand on clear ground
  // whatever the stage shows there (the finish arch is near); the players
  // still show through it and between its plates.
  if (TImagen* tablero = DXImageList.Find("OSDFinFase")) {
    const int mundoX = Redondear(DXSpriteEngine.WorldX);
    if (Transparencias) tablero->DrawAlpha(DXDraw, SDL_Rect{mundoX, 0, 720, 480}, 0, 200);
    else tablero->Draw(DXDraw, mundoX, 0, 0);
  }
  TImagen* medalla = DXImageList.Find("OSDMedalla");
  TImagen* ganador = DXImageList.Find("OSDMedallaOnline");
  for (int r = 1; r <= 4; ++r) {
    const int y = 145 + 50 * r;
    if (medalla && Resultados[static_cast<size_t>(r)].Medalla) medalla->Draw(DXDraw, MargenX + 280, y, 0);
    if (ganador && Resultados[static_cast<size_t>(r)].Ganador) ganador->Draw(DXDraw, MargenX + 305, y, 0);
    if (medalla && Resultados[static_cast<size_t>(r + 4)].Medalla) medalla->Draw(DXDraw, MargenX + 615, y, 0);
  }
  TFuente titulo;
  titulo.Nombre = "AddLGBitmap09";
  titulo.Alto = TFuente::PixelesDePuntos(30);
  titulo.Negrita = true;
  titulo.Cursiva = true;
  titulo.Charset = Mensajes.CharsetIdioma;
  const std::string clear = "STAGE CLEAR";
  const int ancho = App.Fuentes().Medir(titulo, clear).x;
  titulo.Color = 0;
  DXDraw.Texto(titulo, (DXDraw.Width() - ancho) / 2 + 1, 121, clear);
  // The white pass has a dark ring, like the art's outlines (the ring
  // widens the text by its width on each side).
  titulo.Color = 0xFFFFFF;
  titulo.Contorno = 2;
  titulo.ColorContorno = 0x5A1E10;
  DXDraw.Texto(titulo, (DXDraw.Width() - ancho) / 2 - titulo.Contorno, 120 - titulo.Contorno, clear);
  for (int r = 1; r <= 8; ++r) {
    const TCadenaFin& fila = Resultados[static_cast<size_t>(r)];
    const bool derecha = r > 4;
    const int y = 150 + 50 * (derecha ? r - 4 : r);
    const int x0 = MargenX + (derecha ? 340 : 5);
    TFuente f;
    f.Nombre = "AddLGBitmap09";
    f.Alto = TFuente::PixelesDePuntos(11);
    f.Cursiva = fila.Local;
    f.Charset = Mensajes.CharsetIdioma;
    const std::string puesto = std::to_string(r) + (derecha ? "\xBA" : "");
    const std::string textos[3] = {puesto, fila.Nombre, Formato(fila.Puntos, 6)};
    const int xs[3] = {x0, x0 + 25, x0 + 165};
    for (int k = 0; k < 3; ++k) {
      f.Color = 0;
      DXDraw.Texto(f, xs[k] + 1, y + 1, textos[k]);
      f.Color = fila.Medalla ? 0xFFFFFF : 0x808080;
      DXDraw.Texto(f, xs[k], y, textos[k]);
    }
  }
  if (Servidor && !FinalEnCurso) {
    TFuente f;
    f.Nombre = "AddLGBitmap09";
    f.Alto = TFuente::PixelesDePuntos(16);
    f.Charset = Mensajes.CharsetIdioma;
    const std::string& aviso = Msg("m109");
    const int ancho2 = App.Fuentes().Medir(f, aviso).x;
    f.Color = 0;
    DXDraw.Texto(f, (DXDraw.Width() - ancho2) / 2 + 1, 441, aviso);
    f.Color = 0xFFFFFF;
    DXDraw.Texto(f, (DXDraw.Width() - ancho2) / 2, 440, aviso);
  }
}
