// The ink over a blinded player's view, shared by the game, which draws it,
// and the content generator, which paints its pictures.
//
// "OSDTinta" (720 x 480, one frame) is the splat, drawn at the world offset
// over the black fill. "OSDTintaGota" has two frames of one drip: 0 a slice of
// its trail, stretched to the trail's length, and 1 the drop at its end. Each
// drip leaves the splat's lower edge at (X, Y) of the 720-wide design and runs
// down while the blindness lasts, so the ink is seen to flow.
#pragma once

namespace tinta {

inline constexpr int kAncho = 720, kAlto = 480;
// The slice and the drop are drawn this size and stretched to a drip's width.
inline constexpr int kAnchoGota = 16, kAltoCabeza = 22;

struct TGota {
  int X, Y;         // where it leaves the splat
  int Ancho;        // pixels
  int Largo;        // its longest trail, pixels
  int Velocidad;    // pixels per second
  int Retraso;      // ms after the splat lands before it starts
};

inline constexpr TGota kGotas[] = {
    {196, 330, 16, 120, 26, 300}, {250, 372, 20, 90, 18, 900},  {318, 396, 18, 70, 14, 0},
    {372, 400, 22, 64, 12, 1500}, {430, 388, 16, 80, 20, 600},  {492, 360, 20, 100, 22, 200},
    {548, 318, 14, 130, 28, 1100},
};

// How long a drip's trail is `ms` after the splat landed.
constexpr int LargoGota(const TGota& g, int ms) {
  const int t = ms - g.Retraso;
  if (t <= 0) return 0;
  const long largo = static_cast<long>(t) * g.Velocidad / 1000;
  return largo < g.Largo ? static_cast<int>(largo) : g.Largo;
}

}  // namespace tinta
