// Scores of the game's music: a compact text notation (described at the top of
// Partitura.cpp) read into a list of timed notes per General MIDI channel,
// ready for a synthesizer to play.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace partitura {

// An instrument of the piece on one MIDI channel.
struct TVoz {
  std::string nombre;
  int canal = -1;        // MIDI channel 0..15; 9 is the drum channel
  int programa = 0;      // General MIDI program, counted from 0
  bool bateria = false;  // plays the drum kit `programa` (bank 128)
  bool bajo = false;     // chord figures take the bass note of slash chords
  int volumen = 100, pan = 64, reverb = 40, coro = 0;  // controllers 7, 10, 91, 93
  int octava = 4;        // starting octave of note lines (o4 c = middle C = key 60)
  int centro = 60;       // key around which chord figures are voiced
  int velocidad = 90;    // starting velocity
  int legato = 90;       // percent of a note's length that sounds
};

// A note, in beats (quarter notes) from the start of the piece.
struct TNota {
  double inicio = 0, fin = 0;
  int canal = 0;
  int tecla = 60;
  int velocidad = 90;
};

struct TObra {
  std::string titulo;
  double tempo = 120;    // beats per minute
  int tiempos = 4;       // beats per bar
  bool bucle = false;    // loops: the end leads straight back into the start
  double cola = 2.5;     // seconds left ringing after a piece played once
  double swing = 0.5;    // share of each beat taken by its first half
  std::vector<TVoz> voces;
  std::vector<TNota> notas;  // sorted by start
  double pulsos = 0;         // length in beats (whole bars)

  // Seconds from the start to a point given in beats (tempo and swing).
  double Segundos(double pulso) const;
};

// Reads a score. Errors throw std::runtime_error naming `origen`, the line and
// what is wrong.
TObra Leer(const std::string& texto, const std::string& origen);

}  // namespace partitura
