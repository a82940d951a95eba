// Text helpers. Every string inside the game holds Windows-1252 bytes (or the
// character set a language file names); UTF-8 appears only at the file-name,
// font and text-input boundaries, through the conversions declared here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace texto {

// Windows-1252 <-> UTF-8. The five bytes cp1252 leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 code points of the same value, so every byte
// string survives a round trip. Code points with no cp1252 byte become '?';
// malformed UTF-8 bytes are taken as cp1252 bytes.
std::string Cp1252AUtf8(std::string_view s);
std::string Utf8ACp1252(std::string_view s);

// Bytes in the Windows character set `charset` (the font charset codes of the
// language files: 0 ANSI, 1 DEFAULT, 204 RUSSIAN, ...) to UTF-8. Codes 0, 1,
// 2 and unknown codes are Windows-1252.
std::string CharsetAUtf8(std::string_view s, uint8_t charset);

// Case mapping. The "Ascii" forms touch only the letters A to Z and a to z;
// the plain forms fold the whole Windows-1252
// alphabet (accented letters, Š/š, Œ/œ, Ž/ž, Ÿ/ÿ).
std::string MayusculasAscii(std::string_view s);
std::string MinusculasAscii(std::string_view s);
std::string Mayusculas(std::string_view s);
std::string Minusculas(std::string_view s);
unsigned char MayusculaCp1252(unsigned char c);
bool IgualesSinCaso(std::string_view a, std::string_view b);  // cp1252 folding

// Trim blanks and control characters (bytes <= 32) at both ends, as Delphi's Trim.
std::string Recortar(std::string_view s);
std::string RecortarIzquierda(std::string_view s);
std::string RecortarDerecha(std::string_view s);

// Delphi-compatible number parsing: optional leading blanks, optional sign,
// decimal digits or "$"/"0x" hexadecimal; anything else -> default.
// Leading blanks are spaces and tabs; trailing characters of any kind, a
// missing digit or a value out of range make the text invalid.
bool StrToInt64(std::string_view s, int64_t& out);
int64_t StrToInt64Def(std::string_view s, int64_t def);
int StrToIntDef(std::string_view s, int def);
// Floats: accepts "." or "," as the decimal separator (and an exponent).
bool StrToFloat(std::string_view s, double& out);
double StrToFloatDef(std::string_view s, double def);
// Fixed float form for settings: shortest text that reads back the same
// value, always with "." ("0.22", "1", "2.5").
std::string FloatAStr(double v);

// Zero-padded decimal, as Delphi FormatFloat("000", n): "007", "-012".
std::string Rellenar(int64_t n, int digitos);

// Replace every occurrence of `buscar` in one left-to-right pass (inserted
// text is never scanned again).
std::string Reemplazar(std::string_view s, std::string_view buscar, std::string_view por);

// Split on a single byte separator ("a,,b" -> 3 parts; "" -> no parts).
std::vector<std::string> Partir(std::string_view s, char separador);

}  // namespace texto
