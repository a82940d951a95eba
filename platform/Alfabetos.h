// Default glyph orders and width reductions of the three bitmap fonts. The
// game uses them when the configuration file has no [Fonts] keys, and the
// content generator draws the font pictures in exactly this order, so both
// sides read them from here.
//
// Every character is one Windows-1252 byte. A glyph's frame in the font
// picture is its position in the alphabet; only the first occurrence of a
// character is ever looked up, but every position has its frame.
#pragma once

#include <string_view>

namespace alfabetos {

// "Fonts", the small font: 81 glyphs.
inline constexpr std::string_view Letras =
    "0123456789 ?!/+_-=.,:;()<>"
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "abcdefghijklmnopqrstuvwxyz"
    "@#$";

// "FontsGrandes", the large font: 156 glyphs. The first 78 are those of the
// small font up to "z"; then symbols, accented letters, and the twelve chat
// smileys (frames 144-155), whose codes are the last twelve bytes.
inline constexpr std::string_view LetrasGrandes =
    "0123456789 ?!/+_-=.,:;()<>"
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "abcdefghijklmnopqrstuvwxyz"
    "?" "\xF1" "\xD1" "^*[]{}$\"'" "\xBF" "\xA1" "\xBA" "\xAA" "\\%&" "\xE7" "\xC7" "|@#? "
    "\xE1" "\xE4" "\xE0" "\xE2" "\xC1" "\xC4" "\xC0" "\xE2"   // a
    "\xE9" "\xEB" "\xE8" "\xEA" "\xC9" "\xCB" "\xC8" "\xCA"   // e
    "\xED" "\xEF" "i"    "\xEE" "\xCD" "\xCF" "\xCC" "\xCE"   // i
    "\xF3" "\xF6" "\xF2" "\xF4" "\xD3" "\xD6" "\xD2" "\xD4"   // o
    "\xFA" "\xFC" "\xF9" "\xFB" "\xDA" "\xDC" "\xD9" "\xDB"   // u
    "\xAE" "\xA6" "\xBD" "\xBC" "\xAB" "\xBB" "\xAC" "\xA8" "\xB7" "\xA2" "\xA5" "\xA9";

// "NumerosGrandes", the big digits of the countdowns: 11 glyphs.
inline constexpr std::string_view Numeros = "0123456789.";

// Width reductions: one digit per glyph, the pixels the pen moves back after
// drawing that glyph.
inline constexpr std::string_view AnchoLetras =
    "0000000000" "0000000000" "0000000000" "0000000000"
    "0000000000" "0000000000" "0000000000" "0000000000" "0";
inline constexpr std::string_view AnchoLetrasGrandes =
    "0000000000" "0000000000" "0000000000" "0000000000" "0000000000"
    "0000000000" "0000000000" "0000000000" "0000000000" "0000000000"
    "0000000000" "0000000000" "0000000000" "0000000000" "0000000000" "0000000";
inline constexpr std::string_view AnchoNumeros = "09020003009";

// Frames of the chat smileys in "FontsGrandes".
inline constexpr int PrimeraCaraGrande = 144;
inline constexpr int NumeroCarasGrandes = 12;

static_assert(Letras.size() == 81);
static_assert(LetrasGrandes.size() == 156);
static_assert(Numeros.size() == 11);
static_assert(AnchoLetras.size() == 81);
static_assert(AnchoLetrasGrandes.size() == 157);
static_assert(AnchoNumeros.size() == 11);
static_assert(PrimeraCaraGrande + NumeroCarasGrandes == static_cast<int>(LetrasGrandes.size()));

}  // namespace alfabetos
