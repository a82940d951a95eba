// The ".dxg" image-list container (see docs/dxg-format.md): named pictures,
// each a PNG with its frame (pattern) size, the gaps between frames and its
// transparent colour. This unit only reads and writes the container; decoding
// the pictures is TDXImageList's work.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TEntradaDxg {
  std::string Nombre;          // Windows-1252
  int32_t AnchoPatron = 0;     // frame width; 0 = the whole picture
  int32_t AltoPatron = 0;      // frame height; 0 = the whole picture
  int32_t SaltoAncho = 0;      // gap after each frame, horizontally
  int32_t SaltoAlto = 0;       // gap after each frame row
  bool Transparente = true;
  uint32_t ColorTransparente = 0x00FF00FF;  // 0x00BBGGRR
  std::string Png;             // the picture, PNG bytes
};

namespace dxg {

// Whole-file forms. Leer returns false (and a reason) on a file that is not a
// valid container; a truncated or corrupt entry makes the whole file invalid.
bool Leer(const std::string& datos, std::vector<TEntradaDxg>& entradas, std::string* error = nullptr);
std::string Escribir(const std::vector<TEntradaDxg>& entradas);

}  // namespace dxg
