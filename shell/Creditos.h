// The closing credits' cards, shared by the game, which places them and
// writes their texts, and the content generator, which paints them.
//
// A card "CreditosP00".."CreditosP21" is a plate with an animated character
// on its left; on its right the game writes two lines: the text of the
// language file's [Textos] key named like the picture (a part of the game,
// then who made it). The cards go into slots under the banner and above the
// credit line, inside x 40..680 of the 720-wide design, so that no card
// covers another or any text.
#pragma once

namespace creditos {

inline constexpr int kCartas = 22;   // "CreditosP00".."CreditosP21"
// P00..P06: the game, code, pictures, sound effects, music, stages, tools.
inline constexpr int kSiempre = 7;
inline constexpr int kAncho = 300, kAlto = 56;
// The character's box on the left of the card.
inline constexpr int kFiguraX = 4, kFiguraY = 4, kFigura = 48;
// The text area on the right: two lines, the first one larger.
inline constexpr int kTextoX = 60, kTextoAncho = kAncho - kTextoX - 10;
inline constexpr int kLinea1Y = 8, kLinea1Alto = 17;
inline constexpr int kLinea2Y = 31, kLinea2Alto = 14;

// Two columns of six slots.
inline constexpr int kColumnas = 2, kFilas = 6;
inline constexpr int kColumnaX[kColumnas] = {46, 374};
inline constexpr int kFilaY[kFilas] = {90, 151, 212, 273, 334, 395};
inline constexpr int kHuecos = kColumnas * kFilas;

}  // namespace creditos
