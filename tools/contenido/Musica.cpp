// The game's music: every score under content/musica/ (named after the track,
// "PRADO1.txt" -> "Musica/PRADO1.ogg") is played through FluidSynth with the
// system's General MIDI soundfont, without any audio device, as fast as the
// machine goes, then encoded as Ogg Vorbis; the list "Musica/Musicas.ini"
// names them all.
//
// Looping tracks are rendered once plus a few seconds of ringing; the ringing
// is mixed back into the start, so the loop sounds as if the piece had been
// playing before and the seam cannot be heard. Tracks played once keep their
// ringing and fade out at its end.
//
// Determinism: one synthesizer per track, made fresh, single-threaded inside;
// the encoder's stream number comes from the track's name. Tracks render in
// parallel, each on its own synthesizer.
#include "sound/Nombres.h"
#include "tools/contenido/Familias.h"
#include "tools/contenido/Partitura.h"

#include <fluidsynth.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr int Frecuencia = 22050;
constexpr double ColaBucle = 5.0;   // seconds of ringing folded back into a loop's start
constexpr double PicoMaximo = 0.89;  // of full scale, before encoding
constexpr double RmsObjetivo = 0.15;
constexpr float CalidadVorbis = 0.35f;

std::string BuscarSoundfont() {
  for (const char* ruta : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf3/default-GM.sf3",
                           "/usr/share/sounds/sf2/default-GM.sf2"}) {
    std::error_code ec;
    if (fs::is_regular_file(ruta, ec)) return ruta;
  }
  throw std::runtime_error(
      "no General MIDI soundfont found (looked for /usr/share/sounds/sf2/TimGM6mb.sf2 and "
      "/usr/share/sounds/sf3/default-GM.sf3); install the Debian package timgm6mb-soundfont");
}

struct TAudio {
  std::vector<float> l, r;
};

// --- FluidSynth ----------------------------------------------------------------------

struct BorrarAjustes {
  void operator()(fluid_settings_t* s) const { delete_fluid_settings(s); }
};
struct BorrarSintetizador {
  void operator()(fluid_synth_t* s) const { delete_fluid_synth(s); }
};

struct TEvento {
  long muestra;
  int orden;  // note-offs before note-ons at the same sample
  int canal, tecla, velocidad;
};

TAudio Tocar(const partitura::TObra& obra, const std::string& soundfont, const std::string& nombre) {
  std::unique_ptr<fluid_settings_t, BorrarAjustes> ajustes(new_fluid_settings());
  if (!ajustes) throw std::runtime_error("FluidSynth cannot make its settings");
  fluid_settings_setnum(ajustes.get(), "synth.sample-rate", Frecuencia);
  fluid_settings_setnum(ajustes.get(), "synth.gain", 0.5);
  fluid_settings_setint(ajustes.get(), "synth.polyphony", 256);
  fluid_settings_setint(ajustes.get(), "synth.cpu-cores", 1);
  fluid_settings_setint(ajustes.get(), "synth.reverb.active", 1);
  fluid_settings_setint(ajustes.get(), "synth.chorus.active", 1);
  fluid_settings_setint(ajustes.get(), "synth.threadsafe-api", 0);
  fluid_settings_setint(ajustes.get(), "synth.lock-memory", 0);
  std::unique_ptr<fluid_synth_t, BorrarSintetizador> synth(new_fluid_synth(ajustes.get()));
  if (!synth) throw std::runtime_error("FluidSynth cannot make a synthesizer");
  fluid_synth_set_reverb_group_roomsize(synth.get(), -1, 0.55);
  fluid_synth_set_reverb_group_damp(synth.get(), -1, 0.4);
  fluid_synth_set_reverb_group_width(synth.get(), -1, 0.9);
  fluid_synth_set_reverb_group_level(synth.get(), -1, 0.7);
  const int sf = fluid_synth_sfload(synth.get(), soundfont.c_str(), 1);
  if (sf == FLUID_FAILED) throw std::runtime_error("FluidSynth cannot load the soundfont " + soundfont);
  fluid_sfont_t* fuente = fluid_synth_get_sfont_by_id(synth.get(), sf);

  for (const partitura::TVoz& v : obra.voces) {
    const int banco = v.bateria ? 128 : 0;
    if (!fluid_sfont_get_preset(fuente, banco, v.programa))
      throw std::runtime_error(nombre + ": the soundfont has no " + (v.bateria ? "drum kit " : "program ") +
                               std::to_string(v.programa));
    fluid_synth_program_select(synth.get(), v.canal, sf, banco, v.programa);
    fluid_synth_cc(synth.get(), v.canal, 7, v.volumen);
    fluid_synth_cc(synth.get(), v.canal, 10, v.pan);
    fluid_synth_cc(synth.get(), v.canal, 11, 127);
    fluid_synth_cc(synth.get(), v.canal, 91, v.reverb);
    fluid_synth_cc(synth.get(), v.canal, 93, v.coro);
  }

  auto muestra = [&](double pulso) { return std::lround(obra.Segundos(pulso) * Frecuencia); };
  std::vector<TEvento> eventos;
  eventos.reserve(obra.notas.size() * 2);
  for (const partitura::TNota& n : obra.notas) {
    eventos.push_back({muestra(n.inicio), 1, n.canal, n.tecla, n.velocidad});
    eventos.push_back({muestra(n.fin), 0, n.canal, n.tecla, 0});
  }
  std::stable_sort(eventos.begin(), eventos.end(), [](const TEvento& a, const TEvento& b) {
    return a.muestra != b.muestra ? a.muestra < b.muestra : a.orden < b.orden;
  });

  const long largo = muestra(obra.pulsos);
  const long total = largo + std::lround((obra.bucle ? ColaBucle : obra.cola) * Frecuencia);
  TAudio a;
  a.l.assign(static_cast<size_t>(total), 0.0f);
  a.r.assign(static_cast<size_t>(total), 0.0f);
  long hecho = 0;
  auto escribir = [&](long hasta) {
    while (hecho < hasta) {
      const int n = static_cast<int>(std::min<long>(hasta - hecho, 4096));
      fluid_synth_write_float(synth.get(), n, a.l.data(), static_cast<int>(hecho), 1, a.r.data(), static_cast<int>(hecho), 1);
      hecho += n;
    }
  };
  for (const TEvento& e : eventos) {
    escribir(std::min(e.muestra, total));
    if (e.orden == 1) fluid_synth_noteon(synth.get(), e.canal, e.tecla, e.velocidad);
    else fluid_synth_noteoff(synth.get(), e.canal, e.tecla);
  }
  fluid_synth_all_notes_off(synth.get(), -1);
  escribir(total);

  if (obra.bucle) {
    // Fold the ringing after the end back into the start.
    for (long i = largo; i < total; ++i) {
      a.l[static_cast<size_t>((i - largo) % largo)] += a.l[static_cast<size_t>(i)];
      a.r[static_cast<size_t>((i - largo) % largo)] += a.r[static_cast<size_t>(i)];
    }
    a.l.resize(static_cast<size_t>(largo));
    a.r.resize(static_cast<size_t>(largo));
  } else {
    // Drop what stays under -70 dB at the end, then fade the last 60 ms.
    float pico = 0;
    for (size_t i = 0; i < a.l.size(); ++i) pico = std::max({pico, std::fabs(a.l[i]), std::fabs(a.r[i])});
    size_t fin = a.l.size();
    const float umbral = pico * 0.0003f;
    while (fin > static_cast<size_t>(largo) && std::fabs(a.l[fin - 1]) < umbral && std::fabs(a.r[fin - 1]) < umbral) --fin;
    a.l.resize(fin);
    a.r.resize(fin);
    const size_t fundido = std::min<size_t>(fin, Frecuencia * 6 / 100);
    for (size_t i = 0; i < fundido; ++i) {
      const float g = static_cast<float>(i) / static_cast<float>(fundido);
      a.l[fin - 1 - i] *= g;
      a.r[fin - 1 - i] *= g;
    }
  }
  return a;
}

// Brings the track to a common loudness. Quiet tracks with sharp peaks get
// up to 6 dB of peak limiting (a gain that dips smoothly just before each
// peak and recovers over about 80 ms) instead of staying quiet.
void Nivelar(TAudio& a, bool bucle) {
  const size_t n = a.l.size();
  double pico = 0, suma = 0;
  for (size_t i = 0; i < n; ++i) {
    pico = std::max({pico, static_cast<double>(std::fabs(a.l[i])), static_cast<double>(std::fabs(a.r[i]))});
    suma += static_cast<double>(a.l[i]) * a.l[i] + static_cast<double>(a.r[i]) * a.r[i];
  }
  const double rms = n ? std::sqrt(suma / (2.0 * n)) : 0;
  if (pico <= 0 || rms <= 0) return;
  const double ganancia = std::min(RmsObjetivo / rms, 2.0 * PicoMaximo / pico);

  // The gain each sample may have so that it stays under PicoMaximo.
  std::vector<float> g(n);
  for (size_t i = 0; i < n; ++i) {
    const double m = std::max(std::fabs(a.l[i]), std::fabs(a.r[i])) * ganancia;
    g[i] = static_cast<float>(m > PicoMaximo ? PicoMaximo / m : 1.0);
  }
  // Recovery forwards, then the approach to each peak backwards: the gain
  // never passes the limit and never jumps. A loop is treated as a circle,
  // so that its end and its start carry the same gain.
  const double recupera = 1.0 - std::exp(-1.0 / (0.08 * Frecuencia));
  const double acerca = 1.0 - std::exp(-1.0 / (0.005 * Frecuencia));
  const int vueltas = bucle ? 2 : 1;
  float previo = 1.0f;
  for (int v = 0; v < vueltas; ++v)
    for (size_t i = 0; i < n; ++i) {
      previo = std::min(g[i], static_cast<float>(previo + recupera * (1.0 - previo)));
      g[i] = previo;
    }
  previo = 1.0f;
  for (int v = 0; v < vueltas; ++v)
    for (size_t i = n; i-- > 0;) {
      previo = std::min(g[i], static_cast<float>(previo + acerca * (1.0 - previo)));
      g[i] = previo;
    }
  for (size_t i = 0; i < n; ++i) {
    const float k = static_cast<float>(ganancia) * g[i];
    a.l[i] *= k;
    a.r[i] *= k;
  }
}

// --- Ogg Vorbis -------------------------------------------------------------------------

std::string Ogg(const TAudio& a, uint32_t serie, const std::string& titulo) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 2, Frecuencia, CalidadVorbis) != 0) {
    vorbis_info_clear(&vi);
    throw std::runtime_error("the Vorbis encoder refuses its settings");
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "TITLE", titulo.c_str());
  vorbis_comment_add_tag(&vc, "ARTIST", "Frelkin Zorurazer Online");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, static_cast<int>(serie & 0x7FFFFFFF));

  std::string salida;
  ogg_page og;
  auto pagina = [&]() {
    salida.append(reinterpret_cast<const char*>(og.header), static_cast<size_t>(og.header_len));
    salida.append(reinterpret_cast<const char*>(og.body), static_cast<size_t>(og.body_len));
  };
  {
    ogg_packet cabecera, comentario, codigo;
    vorbis_analysis_headerout(&vd, &vc, &cabecera, &comentario, &codigo);
    ogg_stream_packetin(&os, &cabecera);
    ogg_stream_packetin(&os, &comentario);
    ogg_stream_packetin(&os, &codigo);
    while (ogg_stream_flush(&os, &og) != 0) pagina();
  }
  auto sacar = [&]() {
    ogg_packet op;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og) != 0) pagina();
      }
    }
  };
  const size_t n = a.l.size();
  for (size_t i = 0; i < n; i += 1024) {
    const int trozo = static_cast<int>(std::min<size_t>(1024, n - i));
    float** buf = vorbis_analysis_buffer(&vd, trozo);
    std::memcpy(buf[0], a.l.data() + i, sizeof(float) * static_cast<size_t>(trozo));
    std::memcpy(buf[1], a.r.data() + i, sizeof(float) * static_cast<size_t>(trozo));
    vorbis_analysis_wrote(&vd, trozo);
    sacar();
  }
  vorbis_analysis_wrote(&vd, 0);
  sacar();
  while (ogg_stream_flush(&os, &og) != 0) pagina();

  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return salida;
}

uint32_t Fnv(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

void SilenciarAvisos() {
  // FluidSynth reports harmless notes (memory locking, missing drivers) on
  // stderr; keep errors only.
  static std::once_flag una;
  std::call_once(una, [] {
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
  });
}

}  // namespace

void GenerarMusica(TPaquete& paquete, std::vector<TMedidaAudio>* medidas, bool conMuestras) {
  std::vector<std::string> nombres;
  for (std::string_view n : nombres::Musicas) nombres.emplace_back(n);
  for (std::string_view n : nombres::MusicasDeFase) nombres.emplace_back(n);
  for (std::string_view n : nombres::MusicasFinales) nombres.emplace_back(n);

  // Every score is a track the game knows, and every track has a score.
  const fs::path carpeta = paquete.Fuentes() / "musica";
  for (const auto& e : fs::directory_iterator(carpeta)) {
    if (e.path().extension() != ".txt") continue;
    if (std::find(nombres.begin(), nombres.end(), e.path().stem().string()) == nombres.end())
      throw std::runtime_error("content/musica/" + e.path().filename().string() + " is not a track the game plays");
  }
  std::vector<partitura::TObra> obras;
  for (const std::string& n : nombres)
    obras.push_back(partitura::Leer(paquete.LeerFuente("musica/" + n + ".txt"), "content/musica/" + n + ".txt"));

  SilenciarAvisos();
  const std::string soundfont = BuscarSoundfont();
  std::vector<std::string> oggs(nombres.size());
  std::vector<TMedidaAudio> propias(nombres.size());
  std::atomic<size_t> siguiente{0};
  std::mutex cerrojo;
  std::exception_ptr fallo;
  auto trabajar = [&]() {
    for (;;) {
      const size_t i = siguiente++;
      if (i >= nombres.size()) return;
      try {
        TAudio a = Tocar(obras[i], soundfont, nombres[i]);
        Nivelar(a, obras[i].bucle);
        oggs[i] = Ogg(a, Fnv(nombres[i]), obras[i].titulo);
        TMedidaAudio& m = propias[i];
        m.fichero = "Musica/" + nombres[i] + ".ogg";
        m.segundos = static_cast<double>(a.l.size()) / Frecuencia;
        double suma = 0;
        for (size_t k = 0; k < a.l.size(); ++k) {
          m.pico = std::max({m.pico, static_cast<double>(std::fabs(a.l[k])), static_cast<double>(std::fabs(a.r[k]))});
          suma += static_cast<double>(a.l[k]) * a.l[k] + static_cast<double>(a.r[k]) * a.r[k];
        }
        m.rms = a.l.empty() ? 0 : std::sqrt(suma / (2.0 * a.l.size()));
        m.bytes = oggs[i].size();
        if (m.rms < 0.01) throw std::runtime_error("the music \"" + nombres[i] + "\" came out silent");
        if (conMuestras) {
          m.muestras.resize(a.l.size());
          for (size_t k = 0; k < a.l.size(); ++k) m.muestras[k] = 0.5f * (a.l[k] + a.r[k]);
        }
      } catch (...) {
        std::lock_guard<std::mutex> g(cerrojo);
        if (!fallo) fallo = std::current_exception();
        siguiente = nombres.size();
        return;
      }
    }
  };
  const unsigned hilos = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> trabajadores;
  for (unsigned k = 1; k < hilos; ++k) trabajadores.emplace_back(trabajar);
  trabajar();
  for (std::thread& t : trabajadores) t.join();
  if (fallo) std::rethrow_exception(fallo);

  std::string lista =
      "; Music of Frelkin Zorurazer Online: one section per name.\r\n"
      "; Fichero is relative to this folder.\r\n";
  for (size_t i = 0; i < nombres.size(); ++i) {
    paquete.Escribir("Musica/" + nombres[i] + ".ogg", oggs[i]);
    lista += "\r\n[" + nombres[i] + "]\r\nFichero=" + nombres[i] + ".ogg\r\n";
    if (medidas) medidas->push_back(std::move(propias[i]));
  }
  paquete.Escribir("Musica/Musicas.ini", lista);
}
