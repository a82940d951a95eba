/*
 * Runs a player's visit to the shop each frame and draws its screen. Paso either counts down the
 * farewell or passes input to the menu or to the slot machine. Both compare this frame's input
 * with the last one and write the shop fields on TJugador, sending the player's state after
 * purchases, spins and payouts. Disponible, Siguiente and Anterior decide where the cursor may
 * rest, so a purchase or an empty purse moves it. Plano turns the same fields into an ordered list
 * of pictures and texts, and DibujarTienda centres that list on the surface and draws it.
 */
#include "actors/Tienda.h"

#include <algorithm>
#include <cmath>

#include "actors/Juego.h"
#include "actors/Jugador.h"
#include "lang/Lenguaje.h"
#include "platform/Conversion.h"
#include "platform/Fuentes.h"
#include "platform/Imagenes.h"
#include "platform/Reloj.h"
#include "platform/Superficie.h"
#include "platform/Texto.h"
#include "sound/VRXSonido.h"

namespace tienda {

namespace {

// Goods the seller keeps for the customers who own his catalogue.
bool DelCatalogo(int articulo) {
  // Unless the player owns objeto::VerTodo, SeOfrece hides these six goods.
  return articulo == objeto::Barreras || articulo == objeto::BolasFuego || articulo == objeto::Curvas ||
         articulo == objeto::Rocas || articulo == objeto::GiroRapido || articulo == kTiempoExtra;
}

bool Derecha(const TJugador& j) {
  // With InvertirDireccion set, the left and right inputs swap, here and in Izquierda.
  return (j.FEstados[isRight] && !j.FInvertirDireccion) || (j.FEstados[isLeft] && j.FInvertirDireccion);
}
bool Izquierda(const TJugador& j) {
  return (j.FEstados[isLeft] && !j.FInvertirDireccion) || (j.FEstados[isRight] && j.FInvertirDireccion);
}
// The previous frame's input was empty.
bool QuietoAntes(const TJugador& j) { return j.FEstadoAnterior.none(); }

// Does nothing when the game has no sound system. A repetition count of -1 is passed for the
// looping reel sound.
void Sonar(IJuego& juego, const char* nombre, int repeticiones = 0) {
  if (TVRXSonido* s = juego.Sonido()) s->ReproducirSonido(nombre, repeticiones);
}
// A sound at the player's place on the road.
void SonarEnPosicion(IJuego& juego, const TJugador& j, const char* nombre) {
  // Passes the player's depth and the camera's depth, so the sound is placed relative to the view.
  SonidoEnPosicion(juego.Sonido(), nombre, 0, j.Profundidad, juego.Motor().ProfundidadCamara);
}

void Entregar(TJugador& j, int articulo) {
  if (articulo < 0 || articulo >= objeto::kNumero) return;
  // Counter goods are filled to 3 and flag goods are set to 1. Buying a good again therefore
  // refills it rather than adding to it.
  j.FObjetos[static_cast<size_t>(articulo)] = objeto::EsContador(articulo) ? 3 : 1;
}

// ---- The shop menu

void Comprar(IJuego& juego, TJugador& j) {
  const int articulo = j.FCursor;
  // The price is checked against whole fish only. For example, good 3 at factor 2 costs 46; with
  // 50.7 fish, PecesEnteros gives 50, the purchase goes through and 4.7 fish remain.
  const int precio = Precio(articulo, j.FFactorPrecio);
  if (precio > PecesEnteros(j)) {
    Sonar(juego, "NOCOMPRAR");
    return;
  }
  Sonar(juego, "COMPRAR");
  // With the gift-giver the price is 0 anyway, so nothing is deducted.
  if (j.FFactorPrecio > 0) j.FPeces -= precio;
  if (articulo == kTiempoExtra) {
    juego.TiempoExtra(kSegundosExtra);
    SonarEnPosicion(juego, j, "CorazonVerde");
  } else {
    Entregar(j, articulo);
  }
  // The gift-giver hands out one good only.
  if (j.FFactorPrecio == 0) j.FTiendaAbierta = false;
  j.EnviarEstado();
  // A good bought is no longer offered (the extra time stays on sale): the
  // cursor moves on.
  if (!Disponible(j, j.FCursor)) j.FCursor = static_cast<int16_t>(Siguiente(j, j.FCursor));
}

void Menu(IJuego& juego, TJugador& j) {
  // The cursor moves only when the previous frame had no input at all. Holding a direction moves
  // it one step, not one step per frame.
  if (QuietoAntes(j)) {
    if (Derecha(j)) {
      j.FCursor = static_cast<int16_t>(Siguiente(j, j.FCursor));
      Sonar(juego, "MENUMOVER");
    }
    if (Izquierda(j)) {
      j.FCursor = static_cast<int16_t>(Anterior(j, j.FCursor));
      Sonar(juego, "MENUMOVER");
    }
  }
  // A purchase or choice needs a fresh press: the button down now and up in the previous frame.
  if (!(j.FEstados[isButton1] && !j.FEstadoAnterior[isButton1])) return;
  if (j.FCursor >= 0 && j.FCursor < kArticulos) {
    // Only a good on sale can be bought (after the gift the cursor may still
    // rest on the extra time, which is no longer offered).
    if (Disponible(j, j.FCursor)) Comprar(juego, j);
  } else if (j.FCursor == kCursorTragaperras) {
    // The cursor can rest on the slot machine only while it is Disponible, but this check also
    // covers fish lost since then. Without whole fish, the cursor is sent to the exit instead.
    if (PecesEnteros(j) < 1) {
      j.FCursor = kCursorSalida;
    } else {
      j.FEnTragaperras = true;
      j.FEstadoTragaperras = 0;
      // The slot machine opens on its bet question with the cursor on "yes".
      j.FCursor = 1;
    }
  } else {
    Sonar(juego, j.FFactorPrecio == 2 ? "SALIRTIENDA2" : "SALIRTIENDA1");
    if (TVRXSonido* s = juego.Sonido()) s->DetenerMusica(500);
    // A value of 1 or more starts the farewell clock, which Paso advances. Plano also uses it to
    // switch to the seller's parting lines.
    j.FTiempoSalida = 1;
  }
}

// ---- The slot machine

void Avanzar(TJugador& j, int desde) {
  // Reels from index `desde` to 2 step one position, wrapping 29 to 0. State 2 turns all three
  // reels, state 3 turns the last two, and state 4 turns the last one only.
  for (int i = desde; i < 3; ++i) {
    auto& r = j.FRodillos[static_cast<size_t>(i)];
    r = static_cast<int16_t>((r + 1) % kPosicionesRodillo);
  }
}

void Tragaperras(IJuego& juego, TJugador& j, int dt) {
  const bool quieto = QuietoAntes(j);
  const bool boton = j.FEstados[isButton1];
  // A stop press needs an idle previous frame, so holding the button stops only one reel.
  const bool parar = quieto && boton;
  switch (j.FEstadoTragaperras) {
    case 0:  // Bet? yes (cursor 1) / no (0)
      if (!quieto) break;
      if (Derecha(j) || Izquierda(j)) {
        // Either direction toggles between yes (1) and no (0).
        j.FCursor = j.FCursor == 1 ? 0 : 1;
        Sonar(juego, "MENUMOVER");
      }
      if (boton) {
        if (j.FCursor == 1) {
          j.FEstadoTragaperras = 1;
          j.FApuesta = 0;
        } else {
          j.FEnTragaperras = false;
          j.FCursor = kCursorTragaperras;
        }
      }
      break;
    case 1: {  // How much?
      if (!quieto) break;
      const int peces = PecesEnteros(j);
      auto paso = [&](bool vale, int cambio) {
        if (vale) {
          j.FApuesta = static_cast<int16_t>(j.FApuesta + cambio);
          Sonar(juego, "MENUMOVER");
        } else {
          Sonar(juego, "NOCOMPRAR");
        }
      };
      // Left raises the bet and right lowers it. Each step is refused with a sound when it would
      // pass the whole fish held or go below 0.
      if (Izquierda(j)) paso(j.FApuesta < peces, 1);
      if (Derecha(j)) paso(j.FApuesta > 0, -1);
      // Plus ten is allowed only while bet + 10 ≤ whole fish. For example, with 25 fish a bet of
      // 15 can rise to 25, but a bet of 16 cannot.
      if (j.FEstados[isUp]) paso(j.FApuesta < peces - 9, 10);
      if (j.FEstados[isDown]) paso(j.FApuesta > 9, -10);
      if (boton) {
        if (j.FApuesta < 1) {
          Sonar(juego, "NOCOMPRAR");
        } else {
          j.FPeces -= j.FApuesta;
          // Owning the Tragaperras object keeps the plays left from dropping.
          if (!j.Objeto(objeto::Tragaperras)) --j.FJugadasTragaperras;
          // Each reel starts at a random position in 0..29.
          for (auto& r : j.FRodillos) r = static_cast<int16_t>(juego.Aleatorio().Random(kPosicionesRodillo));
          j.FEstadoTragaperras = 2;
          Sonar(juego, "TRAGASTART");
          Sonar(juego, "TRAGARODAR", -1);
          j.EnviarEstado();
        }
      }
      break;
    }
    case 2:  // every reel turns
    case 3:  // the first one stopped
    case 4:  // only the last one turns
      // The state minus 2 gives the first reel that still turns.
      Avanzar(j, j.FEstadoTragaperras - 2);
      if (!parar) break;
      if (j.FEstadoTragaperras < 4) {
        Sonar(juego, "TRAGASTOP");
        ++j.FEstadoTragaperras;
      } else {
        const TPago pago = Pagar(j.FRodillos, j.FApuesta);
        // The prize is bounded to the 16-bit field before it is added to the fish. The bet was
        // already taken when the reels started.
        j.FPremio = Acotar<int16_t>(pago.Premio);
        if (pago.PierdeTodo) j.FPeces = 0.04;
        j.FPeces += j.FPremio;
        if (TVRXSonido* s = juego.Sonido()) s->PararSonido("TRAGARODAR");
        Sonar(juego, "TRAGASTOPTODOS");
        j.FEstadoTragaperras = 5;
        j.FTiempoTragaperras = 0;
        j.EnviarEstado();
      }
      break;
    default:  // 5: the payout is shown
      j.FTiempoTragaperras += dt;
      // The payout screen stays until more than kPremioMs has built up from the frame times.
      if (j.FTiempoTragaperras <= kPremioMs) break;
      // Another round needs plays left and at least one whole fish. Otherwise the player goes back
      // to the shop with the cursor on the exit.
      if (j.FJugadasTragaperras > 0 && PecesEnteros(j) >= 1) {
        j.FEstadoTragaperras = 0;
      } else {
        j.FEnTragaperras = false;
        j.FCursor = kCursorSalida;
      }
      break;
  }
}

// ---- Drawing helpers

std::string Numero(double n, int digitos) {
  // The value is truncated and held to 0..999 before padding. For example, 1234.9 shows as 999 and
  // a negative value shows as 0.
  return texto::Rellenar(std::clamp<int64_t>(Truncar<int64_t>(n), 0, 999), digitos);
}

}  // namespace

int Precio(int articulo, int factor) {
  if (articulo < 0 || articulo >= kArticulos) return 0;
  // For example, good 7 at factor 2 costs 25 × 2 = 50. A position outside the goods, such as the
  // slot machine, costs 0.
  return kPrecios[static_cast<size_t>(articulo)] * factor;
}

int PecesEnteros(const TJugador& j) { return Truncar(j.FPeces); }

bool Comprado(const TJugador& j, int articulo) { return articulo != kTiempoExtra && j.Objeto(articulo); }

bool SeOfrece(const TJugador& j, int articulo) {
  if (articulo < 0 || articulo >= kArticulos || Comprado(j, articulo)) return false;
  return !DelCatalogo(articulo) || j.Objeto(objeto::VerTodo);
}

bool Disponible(const TJugador& j, int posicion) {
  if (posicion == kCursorSalida) return true;
  // The slot machine is offered only with plays left this visit and at least one whole fish.
  if (posicion == kCursorTragaperras) return j.FJugadasTragaperras > 0 && PecesEnteros(j) >= 1;
  return j.FTiendaAbierta && SeOfrece(j, posicion);
}

int Siguiente(const TJugador& j, int desde) {
  int p = desde;
  do {
    // Wraps from 21 to 0. The loop always ends because the exit is always Disponible; from 21 it
    // returns the first available good, or 21 itself.
    p = p + 1 > kCursorSalida ? 0 : p + 1;
  } while (!Disponible(j, p));
  return p;
}

int Anterior(const TJugador& j, int desde) {
  int p = desde;
  do {
    // Wraps from 0 to 21, the exit, which always stops the search.
    p = p - 1 < 0 ? kCursorSalida : p - 1;
  } while (!Disponible(j, p));
  return p;
}

TPago Pagar(const std::array<int16_t, 3>& rodillos, int apuesta) {
  // A reel position of 0..29 gives a symbol of 0..5. For example, positions 2, 3 and 17 give
  // symbols 0, 0 and 3.
  const int a = Simbolo(rodillos[0]), b = Simbolo(rodillos[1]), c = Simbolo(rodillos[2]);
  TPago r;
  if (a == b && b == c) {
    static constexpr int kVeces[5] = {4, 8, 10, 15, 20};
    // Three of symbol 5 pay nothing and mark the loss of every fish. Three of symbols 0..4 pay the
    // bet times 4, 8, 10, 15 or 20.
    if (a == 5)
      r.PierdeTodo = true;
    else if (a >= 0 && a < 5)
      r.Premio = kVeces[a] * apuesta;
    return r;
  }
  // Without a triple, only zeros count. Symbols 0, 0 and 3 pay twice the bet, and a single 0
  // returns the bet.
  const int ceros = (a == 0) + (b == 0) + (c == 0);
  if (ceros == 2) r.Premio = 2 * apuesta;
  if (ceros == 1) r.Premio = apuesta;
  return r;
}

void Paso(TJugador& j, int dt) {
  IJuego& juego = j.Partida();
  // 1. Leaving: the farewell, then back on the road inside the hole.
  if (j.FTiempoSalida >= 1) {
    // Input is ignored during the farewell. The clock starts at 1 and gains each frame's dt until
    // it passes kDespedidaMs.
    j.FTiempoSalida += dt;
    if (j.FTiempoSalida > kDespedidaMs) {
      // Clearing FEnTienda ends the shop for this player, and FEnGrieta puts it back on the road
      // in the hole.
      j.FEnGrieta = true;
      j.FEnTienda = false;
      j.FEnTragaperras = false;
      SonarEnPosicion(juego, j, "EntrarTienda");
      j.FAnimacionTienda = -1;
      j.EnviarEstado();
    }
    return;
  }
  if (j.FEnTragaperras)
    Tragaperras(juego, j, dt);
  else
    Menu(juego, j);
}

// ---------------------------------------------------------------------------
// The screen

std::vector<TTrazo> Plano(const TJugador& j, const TTablaMensajes& textos, int L, int T, bool transparencias,
                          bool verdana) {
  using TT = TTrazo::TTipo;
  // Entries are in drawing order: later entries are drawn over earlier ones.
  std::vector<TTrazo> p;
  auto imagen = [&](const std::string& nombre, int frame, int x, int y, int alpha = 255) {
    p.push_back(TTrazo{TT::Imagen, nombre, frame, x, y, alpha, 0});
  };
  auto numero = [&](const std::string& t, int x, int y) { p.push_back(TTrazo{TT::TextoGrande, t, 0, x, y, 255, 0}); };
  // A text of the language: bitmap at (x, y), or TrueType at (xVerdana, y).
  auto texto = [&](const char* clave, int x, int xVerdana, int y) {
    const std::string& t = textos(clave);
    if (verdana)
      p.push_back(TTrazo{TT::Verdana, t, 0, xVerdana, y, 255, 11});
    else
      p.push_back(TTrazo{TT::TextoGrande, t, 0, x, y, 255, 0});
  };
  const std::string jugador = "Jugador" + std::to_string(j.FNumero);

  // With transparencies on, the background is drawn with alpha 200 so the race shows through.
  imagen(j.FEnTragaperras ? "TiendaTragaperras" : "TiendaFondo", 0, L - 8, T, transparencias ? 200 : 255);
  imagen("TiendaPez", 0, L + 8, T + 11);
  numero(Numero(j.FPeces, 3), L + 50, T + 16);

  if (!j.FEnTragaperras) {
    // The seller's picture frame and his row of lines both come from the price factor. Row 0 is
    // the gift-giver, row 1 the normal seller and row 2 the impatient one.
    const int factor = std::clamp<int>(j.FFactorPrecio, 0, 2);
    imagen("TiendaVendedor", factor, L + 14, T + 46);
    imagen(jugador, 1, L + 155, T + 310);
    // Title and three lines of each seller; the last three are said while
    // the customer leaves.
    static const char* const kDichos[3][7] = {
        {"m127", "m128", "m129", "m130", "m131", "m132", "m133"},
        {"m113", "m114", "m115", "m116", "m117", "m118", "m119"},
        {"m120", "m121", "m122", "m123", "m124", "m125", "m126"},
    };
    const auto& dichos = kDichos[factor];
    texto(dichos[0], L + 150, L + 160, T + 25);
    const int desde = j.FTiempoSalida != 0 ? 4 : 1;
    for (int i = 0; i < 3; ++i) texto(dichos[desde + i], L + 120, L + 130, T + 60 + 17 * i);
    if (j.FCursor >= 0 && j.FCursor < kArticulos) {
      std::string clave = "m173";
      // Good n uses the key "m" + (136 + n), so cursor 4 reads "m140". The extra time keeps
      // "m173".
      if (j.FCursor != kTiempoExtra) clave.replace(1, std::string::npos, std::to_string(136 + j.FCursor));
      const std::string& t = textos(clave);
      if (verdana)
        p.push_back(TTrazo{TT::Verdana, t, 0, L + 30, T + 138, 255, 8});
      else
        p.push_back(TTrazo{TT::TextoPequeno, t, 0, L + 15, T + 138, 255, 0});
    }
    if (j.FTiendaAbierta) {
      for (int n = 0; n < kArticulos; ++n) {
        if (!SeOfrece(j, n)) continue;
        // Goods sit in two rows of ten, 32 pixels apart. Goods 0..9 are on the upper row and
        // 10..19 on the lower one.
        const int columna = n % 10, y = n < 10 ? T + 173 : T + 245;
        imagen("Objetos", n, L + 32 + 32 * columna, y);
        // Prices are hidden with the gift-giver.
        if (j.FFactorPrecio > 0)
          numero(texto::Rellenar(Precio(n, j.FFactorPrecio), 2), L + 28 + 32 * columna, y + 36);
      }
    }
    if (Disponible(j, kCursorTragaperras)) imagen("TiendaMiniTragaperras", 0, L + 12, T + 330);
    if (j.FCursor >= 0 && j.FCursor < kArticulos)
      imagen("TiendaCursor2", 0, L + 27 + 32 * (j.FCursor % 10), j.FCursor < 10 ? T + 169 : T + 241);
    else if (j.FCursor == kCursorTragaperras)
      imagen("TiendaCursor1", 0, L + 10, T + 365);
    else if (j.FCursor == kCursorSalida)
      imagen("TiendaCursor1", 0, L + 335, T + 365);
    return p;
  }

  texto("m155", L + 90, L + 100, T + 50);
  imagen(jugador, 1, L + 55, T + 310);
  // Each reel shows its symbol (position / 5) as a frame of one picture, with the reels 51 pixels
  // apart.
  auto rodillos = [&] {
    for (int i = 0; i < 3; ++i)
      imagen("TiendaTragaperrasItems", Simbolo(j.FRodillos[static_cast<size_t>(i)]), L + 230 + 51 * i, T + 235);
  };
  switch (j.FEstadoTragaperras) {
    case 0:
      texto("m156", L + 10, L + 20, T + 155);
      texto("m157", L + 10, L + 20, T + 172);
      texto("b3", L + 35, L + 45, T + 190);
      texto("b4", L + 115, L + 125, T + 190);
      imagen("TiendaCursor1", 0, j.FCursor == 1 ? L + 40 : L + 120, T + 210);
      break;
    case 1:
      texto("m158", L + 10, L + 20, T + 155);
      texto("m159", L + 10, L + 20, T + 172);
      texto("m160", L + 10, L + 20, T + 220);
      imagen("TiendaPez", 0, L + 40, T + 190);
      numero(Numero(j.FApuesta, 3), L + 82, T + 195);
      break;
    case 2:
    case 3:
    case 4:
      texto("m161", L + 15, L + 25, T + 155);
      rodillos();
      break;
    default:
      texto("m162", L + 15, L + 25, T + 155);
      texto(j.FPremio > 0 ? "m163" : "m165", L + 15, L + 25, T + 203);
      texto("m164", L + 15, L + 25, T + 220);
      rodillos();
      imagen("TiendaPez", 0, L + 45, T + 172);
      numero(Numero(j.FPremio, 3), L + 87, T + 177);
      break;
  }
  return p;
}

void DibujarTienda(TDXDraw& s, TDXImageList& imagenes, const TDXPowerFont& grande, const TDXPowerFont& pequena,
                   const TTablaMensajes& textos, const TJugador& j, bool transparencias) {
  TImagen* fondo = imagenes.Find("TiendaFondo");
  if (!fondo) return;
  // The background's size centres the whole screen. Without that picture nothing is drawn.
  const int L = (s.Width() - fondo->Width()) / 2;
  const int T = (s.Height() - fondo->Height()) / 2;
  const uint8_t charset = textos.CharsetIdioma;
  // TrueType text is used only for character sets other than 0 and 1, and only on a real surface
  // that has fonts.
  const bool verdana = charset != 0 && charset != 1 && !s.EsNula() && s.Fuentes() != nullptr;
  for (const TTrazo& t : Plano(j, textos, L, T, transparencias, verdana)) {
    switch (t.Tipo) {
      case TTrazo::TTipo::Imagen:
        if (TImagen* img = imagenes.Find(t.Dato)) {
          // Full alpha takes the plain draw. Any lower alpha is blended into a rectangle one
          // pattern in size.
          if (t.Alpha >= 255) {
            img->Draw(s, t.X, t.Y, t.Frame);
          } else {
            const SDL_Rect r{t.X, t.Y, img->AnchoPatron(), img->AltoPatron()};
            img->DrawAlpha(s, r, t.Frame, t.Alpha);
          }
        }
        break;
      case TTrazo::TTipo::TextoGrande: grande.TextOut(s, t.X, t.Y, t.Dato); break;
      case TTrazo::TTipo::TextoPequeno: pequena.TextOut(s, t.X, t.Y, t.Dato); break;
      case TTrazo::TTipo::Verdana: {
        TFuente f;
        f.Nombre = "verdana";
        // A font is built for each text entry, with its height converted from the entry's points
        // and the language's character set.
        f.Alto = TFuente::PixelesDePuntos(t.Puntos);
        f.Negrita = true;
        f.Color = 0xFFFFFF;
        f.Charset = charset;
        s.Texto(f, t.X, t.Y, t.Dato);
        break;
      }
    }
  }
}

}  // namespace tienda
