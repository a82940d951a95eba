/*
 * Renders notes into a growing stereo float buffer at the sample rate `Frecuencia` and writes it
 * out as 16-bit PCM WAV. Agregar mixes one note at a time: an oscillator with pitch glide, vibrato
 * and arpeggio, an optional resonant filter with a swept cutoff, then the envelope and the pan
 * gains. Eco adds delayed copies of the current mix. Terminar is meant to run last: it removes DC,
 * trims or pads the length, fades both edges and scales to a target peak. Pico and Rms measure the
 * buffer, and Wav serializes it.
 */
#include "tools/contenido/Sintetizador.h"

#include <algorithm>
#include <cmath>

namespace sint {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Band-limited step correction for a discontinuity at phase 0 (PolyBLEP).
double Blep(double t, double dt) {
  // Gives the residual for the phase-0 jump of a saw. Just after the wrap it rises from -1 toward
  // 0: t = dt/2 gives -0.25. Just before the wrap it rises from 0 toward 1: t = 1 - dt/2 gives
  // 0.25.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

struct Ruido {
  uint32_t s;
  // A seed of zero is replaced because xorshift state 0 would stay 0 forever.
  explicit Ruido(uint32_t semilla) : s(semilla ? semilla : 0x9E3779B9u) {}
  double Siguiente() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // Maps the 32-bit state onto [-1, 1): state 0 gives -1 and state 2^31 gives 0.
    return static_cast<double>(s) / 2147483648.0 - 1.0;
  }
};

// Resonant state-variable filter (trapezoidal integration; stable at any cutoff).
struct FiltroSv {
  double ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0, k = 1;
  void Fijar(double corte, double q) {
    // Capping the cutoff at 0.45 of the sample rate keeps the tan argument below pi/2.
    corte = std::clamp(corte, 20.0, Frecuencia * 0.45);
    const double g = std::tan(Pi * corte / Frecuencia);
    // Flooring q at 0.1 keeps the damping k at or below 10.
    k = 1.0 / std::max(q, 0.1);
    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  double Paso(double v0, Filtro modo) {
    const double v3 = v0 - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    // Trapezoidal state update. v1 is the band-pass output and v2 the low-pass output.
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    switch (modo) {
      case Filtro::PasoBajo: return v2;
      case Filtro::PasoBanda: return v1;
      case Filtro::PasoAlto: return v0 - k * v1 - v2;
      case Filtro::Ninguno: break;
    }
    return v0;
  }
};

// Attack and decay are linear, then the level holds at sustain. Example: ataque 0.1, caida 0.2,
// sostenido 0.5 and t 0.2 give 1 - 0.5 * 0.5 = 0.75.
double Envolvente(const Nota& n, double t) {
  auto nivelSostenido = [&](double x) {
    if (x < n.ataque) return n.ataque > 0 ? x / n.ataque : 1.0;
    x -= n.ataque;
    if (x < n.caida) return 1.0 - (1.0 - n.sostenido) * (x / n.caida);
    return n.sostenido;
  };
  if (t < n.duracion) return nivelSostenido(t);
  // Release starts from the level reached at the note's end, so a note cut during its attack fades
  // without a jump.
  const double desde = nivelSostenido(n.duracion);
  if (n.liberacion <= 0) return 0.0;
  const double x = (t - n.duracion) / n.liberacion;
  if (x >= 1) return 0.0;
  return desde * (1 - x) * (1 - x);
}

}  // namespace

// Key 69 is 440 Hz, and each 12 keys double it, so key 81 is 880 Hz.
double Hz(double tecla) { return 440.0 * std::pow(2.0, (tecla - 69.0) / 12.0); }

void TSonido::Asegurar(size_t muestras) {
  // The buffer only grows, and new samples start at zero, so sound already mixed is kept.
  if (FL.size() < muestras) {
    FL.resize(muestras, 0.0f);
    FR.resize(muestras, 0.0f);
  }
}

void TSonido::Agregar(const Nota& n) {
  const size_t primera = static_cast<size_t>(std::lround(n.inicio * Frecuencia));
  // The +1 includes the sample at exactly duracion + liberacion.
  const size_t cuantas = static_cast<size_t>(std::lround((n.duracion + n.liberacion) * Frecuencia)) + 1;
  Asegurar(primera + cuantas);
  // Pan 0 gives full volume on both sides. Pan 0.5 gives a left gain of 0.5 * volumen and a right
  // gain of the full volumen.
  const double gl = std::min(1.0, 1.0 - n.pan) * n.volumen;
  const double gr = std::min(1.0, 1.0 + n.pan) * n.volumen;
  Ruido ruido(n.semilla);
  FiltroSv filtro;
  filtro.Fijar(n.corte, n.resonancia);
  double fase = 0, retenido = ruido.Siguiente();
  for (size_t i = 0; i < cuantas; ++i) {
    const double t = static_cast<double>(i) / Frecuencia;
    const double u = n.duracion > 0 ? std::min(1.0, t / n.duracion) : 1.0;
    // The shape runs from 0 to 1 over the note's duration, with curva bending it. Pitch glides
    // exponentially from hz to hzFinal along this shape.
    const double forma = 1.0 - std::pow(1.0 - u, n.curva);
    double f = n.hzFinal > 0 ? n.hz * std::pow(n.hzFinal / n.hz, forma) : n.hz;
    double semitonos = 0;
    if (n.vibratoHz > 0) semitonos += n.vibratoSemitonos * std::sin(2 * Pi * n.vibratoHz * t);
    if (!n.arpegio.empty() && n.pasoArpegio > 0)
      semitonos += n.arpegio[static_cast<size_t>(t / n.pasoArpegio) % n.arpegio.size()];
    if (semitonos != 0) f *= std::pow(2.0, semitonos / 12.0);
    // Capping dt at 0.5 keeps Blep's two correction regions from overlapping.
    const double dt = std::min(f / Frecuencia, 0.5);

    double v = 0;
    switch (n.onda) {
      case Onda::Seno: v = std::sin(2 * Pi * fase); break;
      case Onda::Triangulo: v = 1.0 - 4.0 * std::fabs(fase - 0.5); break;
      case Onda::Sierra: v = 2.0 * fase - 1.0 - Blep(fase, dt); break;
      case Onda::Cuadrada: {
        const double d = std::clamp(n.ciclo, 0.02, 0.98);
        v = (fase < d ? 1.0 : -1.0) + Blep(fase, dt) - Blep(std::fmod(fase + 1.0 - d, 1.0), dt);
        // Removes the pulse's mean. With d = 0.25 the raw average is -0.5, so 0.5 is added.
        v -= 2.0 * d - 1.0;
        break;
      }
      case Onda::Ruido: v = retenido; break;
    }
    fase += f / Frecuencia;
    if (fase >= 1.0) {
      fase -= std::floor(fase);
      // Noise holds one value per oscillator cycle, so the note's pitch sets how fast the noise
      // changes.
      if (n.onda == Onda::Ruido) retenido = ruido.Siguiente();
    }
    // At or above the sample rate, the noise draws a new value on every sample.
    if (n.onda == Onda::Ruido && f >= Frecuencia) retenido = ruido.Siguiente();

    if (n.filtro != Filtro::Ninguno) {
      // The cutoff is swept along the same shape as the pitch and recomputed every 8 samples.
      if (n.corteFinal > 0 && (i & 7) == 0) filtro.Fijar(n.corte * std::pow(n.corteFinal / n.corte, forma), n.resonancia);
      v = filtro.Paso(v, n.filtro);
    }
    v *= Envolvente(n, t);
    FL[primera + i] += static_cast<float>(v * gl);
    FR[primera + i] += static_cast<float>(v * gr);
  }
}

void TSonido::Eco(double retardo, double ganancia, int veces, double desfase) {
  // Echoes are taken from a copy of the dry mix, so they never feed back into later echoes. The
  // k-th echo has gain ganancia^k, and the right channel lags by an extra `desfase` seconds.
  const std::vector<float> l = FL, r = FR;
  double g = 1;
  for (int k = 1; k <= veces; ++k) {
    g *= ganancia;
    const size_t dl = static_cast<size_t>(std::lround(retardo * k * Frecuencia));
    const size_t dr = static_cast<size_t>(std::lround((retardo * k + desfase) * Frecuencia));
    Asegurar(std::max(dl, dr) + l.size());
    for (size_t i = 0; i < l.size(); ++i) {
      FL[i + dl] += static_cast<float>(l[i] * g);
      FR[i + dr] += static_cast<float>(r[i] * g);
    }
  }
}

void TSonido::Terminar(double pico, double segundos) {
  if (segundos > 0) Asegurar(static_cast<size_t>(std::lround(segundos * Frecuencia)));
  if (FL.empty()) return;
  // DC blocker (first-order high-pass at about 15 Hz).
  const double a = 1.0 - 2 * Pi * 15.0 / Frecuencia;
  // Each channel is filtered with its own state: y = x - x_prev + a * y_prev.
  for (std::vector<float>* c : {&FL, &FR}) {
    double x1 = 0, y1 = 0;
    for (float& m : *c) {
      const double y = m - x1 + a * y1;
      x1 = m;
      y1 = y;
      m = static_cast<float>(y);
    }
  }
  const double p = Pico();
  // A silent buffer is left as is, which also avoids dividing by zero below.
  if (p <= 0) return;
  size_t fin = FL.size();
  if (segundos > 0) {
    fin = static_cast<size_t>(std::lround(segundos * Frecuencia));
  } else {
    // Drop the end once it stays below -66 dB of the peak.
    const double umbral = p * 0.0005;
    while (fin > 0 && std::fabs(FL[fin - 1]) < umbral && std::fabs(FR[fin - 1]) < umbral) --fin;
    // After trimming, 10 ms of the quiet tail is kept.
    fin = std::min(FL.size(), fin + Frecuencia / 100);
  }
  FL.resize(fin);
  FR.resize(fin);
  // A 1 ms fade-in and a 5 ms fade-out remove clicks at the edges.
  const size_t entrada = std::min<size_t>(fin, Frecuencia / 1000);
  const size_t salida = std::min<size_t>(fin, Frecuencia / 200);
  for (size_t i = 0; i < entrada; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(entrada);
    FL[i] *= g;
    FR[i] *= g;
  }
  for (size_t i = 0; i < salida; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(salida);
    FL[fin - 1 - i] *= g;
    FR[fin - 1 - i] *= g;
  }
  // The peak is measured again after the fades, and the whole buffer is scaled so its largest
  // sample equals `pico`.
  const float escala = static_cast<float>(pico / Pico());
  for (size_t i = 0; i < fin; ++i) {
    FL[i] *= escala;
    FR[i] *= escala;
  }
}

double TSonido::Pico() const {
  double p = 0;
  for (size_t i = 0; i < FL.size(); ++i) p = std::max({p, static_cast<double>(std::fabs(FL[i])), static_cast<double>(std::fabs(FR[i]))});
  return p;
}

double TSonido::Rms() const {
  if (FL.empty()) return 0;
  double s = 0;
  for (size_t i = 0; i < FL.size(); ++i) s += static_cast<double>(FL[i]) * FL[i] + static_cast<double>(FR[i]) * FR[i];
  // The mean square is taken over both channels together.
  return std::sqrt(s / (2.0 * FL.size()));
}

std::string TSonido::Wav() const { return WavEstereo(FL, FR, Frecuencia); }

std::string WavEstereo(const std::vector<float>& l, const std::vector<float>& r, int frecuencia) {
  // Uses the shorter channel. Each frame is 4 bytes: two 16-bit samples.
  const uint32_t muestras = static_cast<uint32_t>(std::min(l.size(), r.size()));
  const uint32_t datos = muestras * 4;
  std::string w;
  w.reserve(44 + datos);
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto u16 = [&](uint16_t v) {
    w += static_cast<char>(v & 0xFF);
    w += static_cast<char>(v >> 8);
  };
  w += "RIFF";
  // The RIFF size counts everything after its own 8 bytes: 44 - 8 = 36 plus the data.
  u32(36 + datos);
  w += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(2);  // stereo
  u32(static_cast<uint32_t>(frecuencia));
  // Byte rate is the sample rate times the 4-byte block align.
  u32(static_cast<uint32_t>(frecuencia) * 4);
  u16(4);
  u16(16);
  w += "data";
  u32(datos);
  auto muestra = [](float v) {
    const long m = std::lround(std::clamp(static_cast<double>(v), -1.0, 1.0) * 32767.0);
    // The value is clamped and scaled to ±32767, then stored as its two's-complement bit pattern.
    return static_cast<uint16_t>(static_cast<int16_t>(m));
  };
  for (uint32_t i = 0; i < muestras; ++i) {
    u16(muestra(l[i]));
    u16(muestra(r[i]));
  }
  return w;
}

}  // namespace sint
