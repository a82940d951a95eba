// A small synthesizer for the game's sound effects: band-limited oscillators
// (sine, square with any duty, triangle, saw) and noise, ADSR envelopes, pitch
// sweeps, vibrato and arpeggios, a resonant filter with a cutoff sweep, panning
// and echoes, mixed into a stereo buffer at the mixer's rate and written as a
// 16-bit PCM WAV file.
//
// Everything is plain arithmetic on doubles with seeded noise, so the same
// calls give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sint {

inline constexpr int Frecuencia = 22050;  // samples per second

enum class Onda { Seno, Cuadrada, Triangulo, Sierra, Ruido };
enum class Filtro { Ninguno, PasoBajo, PasoBanda, PasoAlto };

// Frequency in Hz of a MIDI key (69 = A 440 Hz); fractional keys allowed.
double Hz(double tecla);

// One voice from `inicio` for `duracion` seconds (then its release). Setters
// return the note, so a note reads as a chain:
//   Nota(Onda::Cuadrada).En(0.1).Dura(0.08).Tecla(84).HastaTecla(96).Vol(0.4)
struct Nota {
  explicit Nota(Onda o = Onda::Seno) : onda(o) {}

  Onda onda;
  double inicio = 0;
  double duracion = 0.1;       // seconds until the release starts
  double hz = 440;             // pitch at the start (for noise: the sample-and-hold rate)
  double hzFinal = 0;          // pitch at the end of `duracion` (0: no sweep); the sweep is exponential
  double curva = 1;            // sweep shape: 1 even, > 1 fast at first, < 1 slow at first
  double ciclo = 0.5;          // square duty
  double volumen = 0.5;        // peak amplitude
  double pan = 0;              // -1 left .. 1 right
  double ataque = 0.003, caida = 0.05, sostenido = 0.8, liberacion = 0.05;  // ADSR (s, s, level, s)
  double vibratoHz = 0, vibratoSemitonos = 0;
  std::vector<double> arpegio;  // semitone offsets taken in turn
  double pasoArpegio = 0.05;    // seconds per arpeggio step
  Filtro filtro = Filtro::Ninguno;
  double corte = 4000, corteFinal = 0;  // filter cutoff in Hz, and where it sweeps to (0: fixed)
  double resonancia = 0.7;             // filter Q
  uint32_t semilla = 1;                // noise seed

  Nota& En(double s) { inicio = s; return *this; }
  Nota& Dura(double s) { duracion = s; return *this; }
  Nota& Frec(double f) { hz = f; return *this; }
  Nota& HastaFrec(double f, double c = 1) { hzFinal = f; curva = c; return *this; }
  Nota& Tecla(double t) { hz = Hz(t); return *this; }
  Nota& HastaTecla(double t, double c = 1) { hzFinal = Hz(t); curva = c; return *this; }
  Nota& Ciclo(double c) { ciclo = c; return *this; }
  Nota& Vol(double v) { volumen = v; return *this; }
  Nota& Pan(double p) { pan = p; return *this; }
  Nota& Adsr(double a, double d, double s, double r) { ataque = a; caida = d; sostenido = s; liberacion = r; return *this; }
  Nota& Vibrato(double hzVib, double semitonos) { vibratoHz = hzVib; vibratoSemitonos = semitonos; return *this; }
  Nota& Arpegio(std::vector<double> pasos, double segundos) { arpegio = std::move(pasos); pasoArpegio = segundos; return *this; }
  Nota& Filtrar(Filtro f, double hzCorte, double hzCorteFinal = 0, double q = 0.7) {
    filtro = f; corte = hzCorte; corteFinal = hzCorteFinal; resonancia = q; return *this;
  }
  Nota& Semilla(uint32_t s) { semilla = s; return *this; }

  double Fin() const { return inicio + duracion + liberacion; }
};

// A stereo buffer that notes are mixed into.
class TSonido {
public:
  void Agregar(const Nota& n);
  // Mixes a copy of everything so far, `retardo` seconds later, `veces` times,
  // each `ganancia` times the one before; the right side waits `desfase`
  // seconds more than the left (a little width).
  void Eco(double retardo, double ganancia, int veces, double desfase = 0);
  // Removes DC, fades the first and last milliseconds, drops the silent end,
  // and scales the peak to `pico` of full scale. With `segundos` > 0 the sound
  // gets exactly that length instead (padded with silence or cut), for sounds
  // that repeat or loop at a steady pace.
  void Terminar(double pico, double segundos = 0);

  double Segundos() const { return static_cast<double>(FL.size()) / Frecuencia; }
  double Pico() const;  // of the larger side, full scale = 1
  double Rms() const;
  const std::vector<float>& Izquierda() const { return FL; }
  const std::vector<float>& Derecha() const { return FR; }

  // The bytes of a WAV file: PCM, 16-bit, stereo, `Frecuencia` Hz.
  std::string Wav() const;

private:
  void Asegurar(size_t muestras);
  std::vector<float> FL, FR;
};

// 16-bit stereo WAV bytes from two float channels (full scale = 1; clipped).
std::string WavEstereo(const std::vector<float>& l, const std::vector<float>& r, int frecuencia);

}  // namespace sint
