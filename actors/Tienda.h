// The shop under the road and its slot machine. A player who drops into a
// shop hole leaves the race for a while: a seller offers twenty goods for
// fish, and a slot machine lets the player gamble fish. The stage's price
// zones set the seller's mood: a normal seller at list price (factor 1), an
// impatient one at double price (2), or a gift-giver who hands out one good
// for free (0).
//
// The shop's step runs inside the player's own frame (TJugador::GanchoTienda,
// filled once with tienda::Paso); the screen is drawn by DibujarTienda for
// the focus player while it is in the shop.
//
// Cursor positions: 0..19 the goods (shop order), 20 the slot machine, 21 the
// exit. The goods stay on the player (TJugador::FObjetos, in the same order),
// except the last one, five seconds of stage time, used the moment it is
// bought.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class IJuego;
class TJugador;
class TDXDraw;
class TDXImageList;
class TDXPowerFont;
class TTablaMensajes;

namespace tienda {

inline constexpr int kArticulos = 20;
inline constexpr int kTiempoExtra = 19;        // five more seconds, used at once
inline constexpr int kCursorTragaperras = 20;
inline constexpr int kCursorSalida = 21;
inline constexpr int kSegundosExtra = 5;
inline constexpr int kDespedidaMs = 2500;      // from choosing the exit to the hole
inline constexpr int kPremioMs = 3000;         // the payout stays on screen this long
inline constexpr int kJugadasPorVisita = 3;
inline constexpr int kPosicionesRodillo = 30;  // a reel position is 0..29; its symbol is position / 5

// List prices in fish.
inline constexpr std::array<int, kArticulos> kPrecios = {20, 18, 22, 23, 10, 15, 19, 25, 25, 25,
                                                         8,  12, 13, 17, 11, 14, 21, 25, 25, 5};

// The price paid: list price x factor (0 with the gift-giver).
int Precio(int articulo, int factor);
int PecesEnteros(const TJugador& j);
// The good is on the player (a flag set, or a counter above 0). The extra
// time never is.
bool Comprado(const TJugador& j, int articulo);
// The seller shows it (whether or not the shop still sells): not owned, and
// his best goods (the barrier, fireball and rock guards, the curve grip, the
// quick steps and the extra time) only to the owners of his catalogue.
bool SeOfrece(const TJugador& j, int articulo);
// A cursor position the cursor may rest on.
bool Disponible(const TJugador& j, int posicion);
// The next / previous position the cursor may rest on (the exit always can).
int Siguiente(const TJugador& j, int desde);
int Anterior(const TJugador& j, int desde);

inline int Simbolo(int posicionRodillo) { return posicionRodillo / 5; }
// The payout for three reel positions and a bet: the first matching rule of
// three 5s (every fish lost), three 4s 20x, three 3s 15x, three 2s 10x,
// three 1s 8x, three 0s 4x, two 0s 2x, one 0 the stake back, else nothing.
struct TPago {
  int Premio = 0;
  bool PierdeTodo = false;
};
TPago Pagar(const std::array<int16_t, 3>& rodillos, int apuesta);

// The shop's frame step for a local player in the shop (dt in ms).
void Paso(TJugador& j, int dt);

// ---- The screen
// One thing drawn, in order: a picture frame, a text in the big or the small
// bitmap font, or a TrueType text ("verdana", bold, white, Puntos points).
struct TTrazo {
  enum class TTipo : uint8_t { Imagen, TextoGrande, TextoPequeno, Verdana };
  TTipo Tipo = TTipo::Imagen;
  std::string Dato;  // picture name, or the text (in the language's character set)
  int Frame = 0;
  int X = 0, Y = 0;
  int Alpha = 255;   // pictures: 255 plain, else alpha-blended
  int Puntos = 0;    // Verdana only
  bool operator==(const TTrazo&) const = default;
};
// The shop (or slot machine) screen of a player whose shop picture's top-left
// is (L, T). `verdana`: the language's texts are drawn as TrueType text.
std::vector<TTrazo> Plano(const TJugador& j, const TTablaMensajes& textos, int L, int T, bool transparencias,
                          bool verdana);
// Draws the screen of the player centred on the surface: the shop picture
// "TiendaFondo" gives L and T. The texts use `grande` (and `pequena` for the
// good's description); with a language whose character set is neither of the
// two defaults, and a surface that can write text, they are TrueType text.
void DibujarTienda(TDXDraw& s, TDXImageList& imagenes, const TDXPowerFont& grande, const TDXPowerFont& pequena,
                   const TTablaMensajes& textos, const TJugador& j, bool transparencias);

}  // namespace tienda
