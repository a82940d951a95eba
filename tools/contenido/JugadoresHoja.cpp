// The players at a tenth of their size, for the contact sheet: on the panel
// and far down the road they are hardly bigger than that, and must still be
// told apart and seen to run.
#include "tools/contenido/Jugadores.h"

#include <string>

using namespace lienzo;

namespace jugadores {

// Each player from Jugador1 to Jugador8 found in lista fills one 10 px row with up to 16 frames at
// a tenth of their size. The result puts that small sheet, a 12 px gap and a 4x enlargement side
// by side; it is an empty Superficie when no player is found.
Superficie JugadoresAlDecimo(const std::vector<TEntradaDxg>& lista) {
  constexpr int Celda = 10, Ciclo = 16, Zoom = 4;
  const int w = Ciclo * Celda, h = 8 * Celda;
  Superficie pequena = NuevaRgb(w, h, {150, 128, 96});
  bool alguno = false;
  for (int j = 1; j <= 8; ++j) {
    const TEntradaDxg* e = nullptr;
    for (const TEntradaDxg& x : lista)
      if (x.Nombre == "Jugador" + std::to_string(j)) e = &x;
    if (!e || e->AnchoPatron <= 0 || e->AltoPatron <= 0) continue;
    // The picture with its key turned transparent.
    Superficie leida = LeerPng(e->Png);
    const int aw = Ancho(leida.get()), ah = Alto(leida.get());
    Superficie imagen = NuevaArgb(aw, ah);
    // ColorTransparente keeps red in the low byte, then green, then blue.
    const Color clave{uint8_t(e->ColorTransparente), uint8_t(e->ColorTransparente >> 8), uint8_t(e->ColorTransparente >> 16)};
    for (int y = 0; y < ah; ++y)
      for (int x = 0; x < aw; ++x) {
        const Color c = LeerPixel(leida.get(), x, y);
        // Key pixels stay unset, so they remain transparent in the cleared surface.
        if (!(e->Transparente && c == clave)) PonerPixel(imagen.get(), x, y, c);
      }
    const int columnas = aw / e->AnchoPatron;
    Contexto cr = Dibujar(pequena.get());
    // Frames run row by row through the pattern grid, capped at 16 and at the number of frames the
    // picture holds.
    for (int i = 0; i < Ciclo && i < columnas * (ah / e->AltoPatron); ++i) {
      cairo_save(cr.get());
      // Each frame is centred in its cell: a 60 px pattern becomes 6 px wide, offset by (10 - 6) /
      // 2 = 2.
      cairo_translate(cr.get(), i * Celda + (Celda - e->AnchoPatron / 10.0) / 2, (j - 1) * Celda);
      cairo_scale(cr.get(), 0.1, 0.1);
      cairo_rectangle(cr.get(), 0, 0, e->AnchoPatron, e->AltoPatron);
      cairo_clip(cr.get());
      cairo_set_source_surface(cr.get(), imagen.get(), -(i % columnas) * e->AnchoPatron, -(i / columnas) * e->AltoPatron);
      cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
      cairo_paint(cr.get());
      cairo_restore(cr.get());
    }
    alguno = true;
  }
  if (!alguno) return Superficie();
  Superficie hoja = NuevaArgb(w + 12 + w * Zoom, h * Zoom);
  Contexto cr = Dibujar(hoja.get());
  cairo_set_source_surface(cr.get(), pequena.get(), 0, 0);
  cairo_rectangle(cr.get(), 0, 0, w, h);
  cairo_fill(cr.get());
  cairo_translate(cr.get(), w + 12, 0);
  cairo_scale(cr.get(), Zoom, Zoom);
  cairo_set_source_surface(cr.get(), pequena.get(), 0, 0);
  // Nearest filtering keeps each small pixel as a sharp 4x4 block.
  cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr.get(), 0, 0, w, h);
  cairo_fill(cr.get());
  return hoja;
}

}  // namespace jugadores
