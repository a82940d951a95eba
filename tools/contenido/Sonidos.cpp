// The game's sound effects, made with the small synthesizer, and their list
// "Sonidos/Sonidos.ini".
//
// Related sounds share a voice so that the game sounds of a piece:
//  - menu voice: a soft narrow square through a low-pass, with a faint sine an
//    octave up (menus, windows, players joining and leaving, chat);
//  - coin voice: a bright narrow square and a triangle an octave up, with a
//    short echo (fish, credits, hearts, extra life);
//  - bell voice: a few inharmonic sine partials ringing out (shop door, bell,
//    purchases, the last reel);
//  - hit voice: a noise burst whose filter closes fast over a sine thump that
//    drops in pitch (every hit, smash and break);
//  - shot voice: a square or saw diving in pitch (every shot);
//  - jump voice: a square rising in pitch (every jump).
// Every sound is normalised to the same peak and balanced with `Volumen`.
#include "sound/Nombres.h"
#include "tools/contenido/Familias.h"
#include "tools/contenido/Lienzo.h"
#include "tools/contenido/Sintetizador.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <functional>
#include <stdexcept>

using namespace sint;

namespace {

constexpr double Pico = 0.8;  // peak of every effect, of full scale

// --- voices ------------------------------------------------------------------

void Menu(TSonido& s, double t, double tecla, double dur, double vol = 0.5, double pan = 0) {
  s.Agregar(Nota(Onda::Cuadrada).En(t).Dura(dur).Tecla(tecla).Ciclo(0.25).Vol(vol).Pan(pan)
                .Adsr(0.002, 0.04, 0.55, 0.07).Filtrar(Filtro::PasoBajo, 3200));
  s.Agregar(Nota(Onda::Seno).En(t).Dura(dur).Tecla(tecla + 12).Vol(vol * 0.3).Pan(pan).Adsr(0.002, 0.03, 0.4, 0.06));
}

void Moneda(TSonido& s, double t, double tecla, double dur, double vol = 0.45, double pan = 0) {
  s.Agregar(Nota(Onda::Cuadrada).En(t).Dura(dur).Tecla(tecla).Ciclo(0.125).Vol(vol).Pan(pan)
                .Adsr(0.001, 0.06, 0.45, 0.12).Filtrar(Filtro::PasoBajo, 6500));
  s.Agregar(Nota(Onda::Triangulo).En(t).Dura(dur).Tecla(tecla + 12).Vol(vol * 0.45).Pan(-pan)
                .Adsr(0.001, 0.05, 0.3, 0.15));
}

// A struck bell: partials ring out, the higher ones sooner.
void Campanita(TSonido& s, double t, double tecla, double largo, double vol = 0.4, double pan = 0) {
  static const double razones[] = {1.0, 2.0, 2.76, 4.07, 5.43};
  static const double niveles[] = {1.0, 0.45, 0.35, 0.18, 0.12};
  for (int i = 0; i < 5; ++i) {
    const double l = largo / (1.0 + 0.6 * i);
    s.Agregar(Nota(Onda::Seno).En(t).Dura(0.004).Frec(Hz(tecla) * razones[i]).Vol(vol * niveles[i]).Pan(pan)
                  .Adsr(0.002, 0.0, 1.0, l));
  }
}

// A knock: noise whose filter closes fast, over a sine thump dropping in pitch.
void Golpe(TSonido& s, double t, double tecla, double largo, double vol = 0.6, uint32_t semilla = 7) {
  s.Agregar(Nota(Onda::Ruido).En(t).Dura(largo * 0.3).Frec(Frecuencia).Vol(vol * 0.8)
                .Adsr(0.001, largo * 0.3, 0.0, largo * 0.5).Filtrar(Filtro::PasoBajo, 7000, 500).Semilla(semilla));
  s.Agregar(Nota(Onda::Seno).En(t).Dura(largo * 0.5).Tecla(tecla + 19).HastaTecla(tecla, 2.5).Vol(vol)
                .Adsr(0.001, largo * 0.4, 0.3, largo * 0.5));
}

void Disparo(TSonido& s, double t, Onda onda, double desde, double hasta, double largo, double vol = 0.5,
             double corte = 5000) {
  s.Agregar(Nota(onda).En(t).Dura(largo).Tecla(desde).HastaTecla(hasta, 2.0).Ciclo(0.3).Vol(vol)
                .Adsr(0.001, largo * 0.5, 0.5, largo * 0.4).Filtrar(Filtro::PasoBajo, corte, corte * 0.4));
}

void Salto(TSonido& s, double t, double desde, double hasta, double largo, double vol = 0.5) {
  s.Agregar(Nota(Onda::Cuadrada).En(t).Dura(largo).Tecla(desde).HastaTecla(hasta, 0.7).Ciclo(0.25).Vol(vol)
                .Adsr(0.003, largo * 0.4, 0.6, 0.06).Filtrar(Filtro::PasoBajo, 2600, 4200));
}

// --- the sounds ----------------------------------------------------------------

struct Efecto {
  const char* nombre;
  int volumen;  // Volumen of the list (percent)
  int canal;    // Canal of the list (-1: first free channel)
  double segundos;  // fixed length (0: as long as it rings)
  std::function<void(TSonido&)> hacer;
};

std::vector<Efecto> Efectos() {
  std::vector<Efecto> e;
  auto def = [&](const char* n, int vol, int canal, double seg, std::function<void(TSonido&)> f) {
    e.push_back({n, vol, canal, seg, std::move(f)});
  };

  // --- shell, menus, windows (menu voice) ---
  def("MenuMover", 70, -1, 0, [](TSonido& s) { Menu(s, 0, 84, 0.025, 0.5); });
  def("MenuAceptar", 85, -1, 0, [](TSonido& s) {
    Menu(s, 0, 79, 0.045);
    Menu(s, 0.055, 86, 0.09);
  });
  def("MenuCancelar", 85, -1, 0, [](TSonido& s) {
    Menu(s, 0, 81, 0.045);
    Menu(s, 0.055, 74, 0.09);
  });
  def("Pause", 85, -1, 0, [](TSonido& s) {
    Menu(s, 0, 88, 0.04);
    Menu(s, 0.075, 83, 0.04);
    Menu(s, 0.15, 88, 0.1);
  });
  def("MENUSTART", 100, -1, 0, [](TSonido& s) {
    // The stage clock starts: a rising call that ends on a held octave.
    const double notas[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i) Menu(s, i * 0.07, notas[i], 0.05, 0.45);
    Menu(s, 0.21, 84, 0.32, 0.5);
    Moneda(s, 0.21, 84, 0.25, 0.18);
    s.Eco(0.11, 0.3, 2, 0.02);
  });
  def("CHAT", 75, -1, 0, [](TSonido& s) {
    Menu(s, 0, 88, 0.03, 0.45, -0.2);
    Menu(s, 0.05, 93, 0.05, 0.45, 0.2);
  });
  def("ERROR", 55, -1, 0, [](TSonido& s) {
    for (int i = 0; i < 2; ++i) {
      s.Agregar(Nota(Onda::Cuadrada).En(i * 0.13).Dura(0.09 + i * 0.05).Tecla(58 - i).Ciclo(0.5).Vol(0.4)
                    .Adsr(0.003, 0.03, 0.7, 0.06).Filtrar(Filtro::PasoBajo, 1000, 0, 0.5));
      s.Agregar(Nota(Onda::Triangulo).En(i * 0.13).Dura(0.09 + i * 0.05).Tecla(70 - i).Vol(0.2)
                    .Adsr(0.003, 0.03, 0.6, 0.06));
    }
  });
  def("JugadorEntra", 90, -1, 0, [](TSonido& s) {
    Menu(s, 0, 76, 0.05, 0.45, -0.3);
    Menu(s, 0.07, 81, 0.05, 0.45, 0);
    Menu(s, 0.14, 88, 0.12, 0.45, 0.3);
  });
  def("JugadorSale", 90, -1, 0, [](TSonido& s) {
    Menu(s, 0, 88, 0.05, 0.45, 0.3);
    Menu(s, 0.07, 81, 0.05, 0.45, 0);
    Menu(s, 0.14, 76, 0.12, 0.45, -0.3);
  });
  def("ALARMATIEMPO", 85, 14, 0.4, [](TSonido& s) {
    // One beep of a steady alarm: the game plays it nine times in a row.
    s.Agregar(Nota(Onda::Cuadrada).Dura(0.13).Tecla(88).Ciclo(0.5).Vol(0.4).Adsr(0.003, 0.02, 0.8, 0.03)
                  .Filtrar(Filtro::PasoBajo, 2800));
    s.Agregar(Nota(Onda::Seno).Dura(0.13).Tecla(76).Vol(0.3).Adsr(0.003, 0.02, 0.8, 0.03));
  });
  def("TIEMPO", 45, 0, 0, [](TSonido& s) {
    // A tiny tick, started on every frame of a ladder climb.
    s.Agregar(Nota(Onda::Triangulo).Dura(0.008).Frec(1900).Vol(0.6).Adsr(0.001, 0.006, 0.3, 0.012));
    s.Agregar(Nota(Onda::Ruido).Dura(0.004).Frec(Frecuencia).Vol(0.2).Adsr(0.0005, 0.003, 0.0, 0.004)
                  .Filtrar(Filtro::PasoAlto, 3000).Semilla(11));
  });

  // --- pick-ups and rewards (coin voice) ---
  def("Pescado", 80, -1, 0, [](TSonido& s) {
    Moneda(s, 0, 90, 0.035);
    Moneda(s, 0.045, 97, 0.14);
  });
  def("PescadoOro", 90, -1, 0, [](TSonido& s) {
    const double notas[] = {84, 88, 91, 96, 100};
    for (int i = 0; i < 5; ++i) Moneda(s, i * 0.055, notas[i], i == 4 ? 0.2 : 0.045, 0.4, (i - 2) * 0.2);
    s.Eco(0.12, 0.35, 2, 0.03);
  });
  def("Credito", 85, -1, 0, [](TSonido& s) {
    // A coin dropping in: a click, then two bright notes.
    s.Agregar(Nota(Onda::Ruido).Dura(0.01).Frec(Frecuencia).Vol(0.35).Adsr(0.0005, 0.008, 0.0, 0.01)
                  .Filtrar(Filtro::PasoAlto, 2500).Semilla(3));
    Moneda(s, 0.02, 93, 0.04, 0.4);
    Moneda(s, 0.07, 98, 0.18, 0.4);
    s.Eco(0.09, 0.25, 1, 0.02);
  });
  def("VIDA", 95, -1, 0, [](TSonido& s) {
    const double notas[] = {79, 83, 86, 91, 86, 91, 95};
    const double tiempos[] = {0, 0.07, 0.14, 0.21, 0.3, 0.37, 0.44};
    for (int i = 0; i < 7; ++i) Moneda(s, tiempos[i], notas[i], i == 6 ? 0.22 : 0.05, 0.4);
  });
  def("Corazon", 65, -1, 0, [](TSonido& s) {
    s.Agregar(Nota(Onda::Seno).Dura(0.22).Tecla(86).Vol(0.45).Arpegio({0, 4, 7, 12}, 0.04).Vibrato(9, 0.25)
                  .Adsr(0.003, 0.05, 0.7, 0.12));
    s.Agregar(Nota(Onda::Triangulo).Dura(0.22).Tecla(98).Vol(0.15).Arpegio({0, 4, 7, 12}, 0.04)
                  .Adsr(0.003, 0.05, 0.5, 0.12));
  });
  def("CorazonLila", 90, -1, 0, [](TSonido& s) {
    const double notas[] = {79, 83, 86, 91};
    for (int i = 0; i < 4; ++i) Moneda(s, i * 0.06, notas[i], i == 3 ? 0.2 : 0.045, 0.4);
  });
  def("CorazonVerde", 90, -1, 0, [](TSonido& s) {
    // Time bought back: a clock tick under a rising arpeggio.
    s.Agregar(Nota(Onda::Triangulo).Dura(0.01).Frec(1800).Vol(0.35).Adsr(0.001, 0.008, 0.2, 0.02));
    const double notas[] = {77, 81, 84, 89, 93};
    for (int i = 0; i < 5; ++i) Moneda(s, 0.03 + i * 0.05, notas[i], i == 4 ? 0.2 : 0.04, 0.38);
  });
  def("CorazonAzul", 95, -1, 0, [](TSonido& s) {
    // A power run: a surge up, then a quick bright arpeggio.
    Salto(s, 0, 62, 86, 0.2, 0.35);
    const double notas[] = {86, 90, 93, 98};
    for (int i = 0; i < 4; ++i) Moneda(s, 0.12 + i * 0.045, notas[i], i == 3 ? 0.22 : 0.035, 0.38);
  });
  def("CORAZONAMARILLO", 95, -1, 0, [](TSonido& s) {
    // Immunity: a shimmering chord that swells.
    for (double t : {88.0, 92.0, 95.0})
      s.Agregar(Nota(Onda::Triangulo).Dura(0.35).Tecla(t).Vol(0.28).Vibrato(7, 0.3).Adsr(0.03, 0.1, 0.7, 0.25));
    const double notas[] = {76, 80, 83, 88};
    for (int i = 0; i < 4; ++i) Moneda(s, i * 0.05, notas[i], 0.04, 0.32);
  });
  def("COMPRAR", 90, -1, 0, [](TSonido& s) {
    s.Agregar(Nota(Onda::Ruido).Dura(0.02).Frec(Frecuencia).Vol(0.3).Adsr(0.001, 0.015, 0.0, 0.02)
                  .Filtrar(Filtro::PasoBanda, 3500, 0, 1.5).Semilla(5));
    Moneda(s, 0.03, 91, 0.04, 0.35);
    Campanita(s, 0.08, 96, 0.6, 0.4);
  });
  def("NOCOMPRAR", 50, -1, 0, [](TSonido& s) {
    for (int i = 0; i < 2; ++i)
      s.Agregar(Nota(Onda::Cuadrada).En(i * 0.11).Dura(0.07).Tecla(55 - i).Ciclo(0.5).Vol(0.45)
                    .Adsr(0.003, 0.02, 0.8, 0.05).Filtrar(Filtro::PasoBajo, 900, 0, 0.5));
  });

  // --- shop and slot machine (bell voice, with knocks) ---
  def("Campana", 90, -1, 0, [](TSonido& s) {
    Campanita(s, 0, 84, 1.1, 0.4, -0.15);
    Campanita(s, 0.0, 91, 0.9, 0.25, 0.15);
    s.Eco(0.18, 0.3, 2, 0.04);
  });
  def("EntrarTienda", 85, -1, 0, [](TSonido& s) {
    Campanita(s, 0, 88, 0.6, 0.4, 0.2);
    Campanita(s, 0.16, 84, 0.8, 0.4, -0.2);
  });
  def("SALIRTIENDA1", 85, -1, 0, [](TSonido& s) {
    Campanita(s, 0, 84, 0.5, 0.35);
    Campanita(s, 0.12, 88, 0.5, 0.35);
    Campanita(s, 0.24, 91, 0.8, 0.4);
  });
  def("SALIRTIENDA2", 85, -1, 0, [](TSonido& s) {
    // The impatient seller: a low double knock at the bell.
    Campanita(s, 0, 72, 0.35, 0.4);
    Campanita(s, 0.09, 72, 0.35, 0.4);
    Campanita(s, 0.26, 67, 0.6, 0.4);
  });
  def("TRAGASTART", 80, -1, 0, [](TSonido& s) {
    Golpe(s, 0, 48, 0.08, 0.5, 21);
    s.Agregar(Nota(Onda::Cuadrada).En(0.05).Dura(0.28).Tecla(55).HastaTecla(79, 0.8).Ciclo(0.25).Vol(0.35)
                  .Adsr(0.01, 0.1, 0.7, 0.06).Filtrar(Filtro::PasoBajo, 2200));
  });
  def("TRAGARODAR", 60, 15, 0.5, [](TSonido& s) {
    // Reels spinning, played in a loop: nine even clicks in exactly 0.5 s.
    for (int i = 0; i < 9; ++i) {
      const double t = i * 0.5 / 9.0;
      s.Agregar(Nota(Onda::Triangulo).En(t).Dura(0.006).Frec(i % 3 == 0 ? 1500 : 1250).Vol(0.45)
                    .Adsr(0.0005, 0.005, 0.2, 0.012));
      s.Agregar(Nota(Onda::Ruido).En(t).Dura(0.004).Frec(Frecuencia).Vol(0.25).Adsr(0.0005, 0.003, 0.0, 0.006)
                    .Filtrar(Filtro::PasoBanda, 4000, 0, 2).Semilla(40u + i));
    }
  });
  def("TRAGASTOP", 85, -1, 0, [](TSonido& s) {
    Golpe(s, 0, 45, 0.12, 0.55, 31);
    s.Agregar(Nota(Onda::Triangulo).Dura(0.01).Frec(1400).Vol(0.3).Adsr(0.001, 0.008, 0.2, 0.02));
  });
  def("TRAGASTOPTODOS", 95, -1, 0, [](TSonido& s) {
    Golpe(s, 0, 45, 0.12, 0.5, 33);
    Campanita(s, 0.08, 91, 0.7, 0.35, -0.2);
    Campanita(s, 0.08, 96, 0.6, 0.3, 0.2);
  });

  // --- jumps and water (jump voice) ---
  def("SaltoNormal", 70, -1, 0, [](TSonido& s) { Salto(s, 0, 62, 74, 0.13); });
  def("SaltoAlto", 75, -1, 0, [](TSonido& s) {
    Salto(s, 0, 60, 81, 0.24);
    s.Agregar(Nota(Onda::Triangulo).Dura(0.24).Tecla(72).HastaTecla(93, 0.7).Vol(0.18).Vibrato(12, 0.3)
                  .Adsr(0.01, 0.1, 0.6, 0.06));
  });
  def("SaltoAgua", 65, -1, 0, [](TSonido& s) {
    s.Agregar(Nota(Onda::Seno).Dura(0.18).Tecla(62).HastaTecla(79, 0.7).Vol(0.5).Vibrato(24, 0.8)
                  .Adsr(0.004, 0.06, 0.6, 0.06));
    s.Agregar(Nota(Onda::Ruido).Dura(0.06).Frec(Frecuencia).Vol(0.22).Adsr(0.002, 0.05, 0.0, 0.05)
                  .Filtrar(Filtro::PasoBanda, 2500, 1200, 1.2).Semilla(9));
  });
  def("SaltoFinAgua", 80, -1, 0, [](TSonido& s) {
    s.Agregar(Nota(Onda::Ruido).Dura(0.12).Frec(Frecuencia).Vol(0.45).Adsr(0.003, 0.1, 0.2, 0.15)
                  .Filtrar(Filtro::PasoBanda, 3000, 700, 1.0).Semilla(13));
    s.Agregar(Nota(Onda::Seno).Dura(0.1).Tecla(72).HastaTecla(55, 1.5).Vol(0.4).Adsr(0.002, 0.05, 0.4, 0.06));
  });

  // --- hits and breaks (hit voice) ---
  def("ToqueEnemigo", 90, -1, 0, [](TSonido& s) {
    Golpe(s, 0, 43, 0.15, 0.6, 51);
    Menu(s, 0.02, 86, 0.03, 0.25);
  });
  def("ToqueJugador", 90, -1, 0, [](TSonido& s) {
    Golpe(s, 0, 46, 0.14, 0.55, 53);
    Salto(s, 0.02, 79, 91, 0.07, 0.3);
  });
  def("ToqueMonstruo", 100, -1, 0, [](TSonido& s) {
    Golpe(s, 0, 31, 0.3, 0.7, 55);
    Golpe(s, 0.01, 43, 0.12, 0.3, 56);
  });
  def("GOLPE", 90, -1, 0, [](TSonido& s) {
    Golpe(s, 0, 41, 0.16, 0.6, 57);
    Disparo(s, 0.02, Onda::Cuadrada, 79, 64, 0.1, 0.25, 3000);
  });
  def("PIVOTE", 100, -1, 0, [](TSonido& s) {
    // A boss core stomped: a knock with a ringing metal ping.
    Golpe(s, 0, 40, 0.18, 0.6, 59);
    Campanita(s, 0.01, 95, 0.5, 0.3, 0.1);
    Campanita(s, 0.01, 89, 0.4, 0.2, -0.1);
  });
  def("ROMPER", 85, -1, 0, [](TSonido& s) {
    // Crumbling: a heavy knock, then falling pieces.
    Golpe(s, 0, 36, 0.2, 0.6, 61);
    const double tiempos[] = {0.06, 0.11, 0.15, 0.22, 0.27, 0.34};
    for (int i = 0; i < 6; ++i)
      s.Agregar(Nota(Onda::Ruido).En(tiempos[i]).Dura(0.03).Frec(Frecuencia).Vol(0.35 - i * 0.04)
                    .Adsr(0.001, 0.03, 0.0, 0.05).Filtrar(Filtro::PasoBanda, 2200 - i * 250, 0, 1.3)
                    .Pan(i % 2 ? 0.3 : -0.3).Semilla(70u + i));
  });
  def("GRIETA", 70, -1, 0, [](TSonido& s) {
    // Falling into a crack: a long whistle down and a rumble.
    s.Agregar(Nota(Onda::Seno).Dura(0.7).Tecla(91).HastaTecla(50, 0.8).Vol(0.4).Vibrato(6, 0.3)
                  .Adsr(0.01, 0.1, 0.8, 0.1));
    s.Agregar(Nota(Onda::Ruido).En(0.55).Dura(0.25).Frec(Frecuencia).Vol(0.5).Adsr(0.02, 0.1, 0.5, 0.3)
                  .Filtrar(Filtro::PasoBajo, 400, 150).Semilla(81));
  });
  def("ATONTADO", 80, -1, 0, [](TSonido& s) {
    // Tripped: little birds circling.
    for (int i = 0; i < 4; ++i)
      s.Agregar(Nota(Onda::Seno).En(i * 0.16).Dura(0.07).Tecla(95 + (i % 2) * 2).HastaTecla(99 + (i % 2) * 2)
                    .Vol(0.4).Pan(i % 2 ? 0.5 : -0.5).Vibrato(18, 0.4).Adsr(0.004, 0.03, 0.6, 0.05));
    s.Agregar(Nota(Onda::Triangulo).Dura(0.6).Tecla(72).HastaTecla(67).Vol(0.2).Vibrato(5, 1.0)
                  .Adsr(0.01, 0.1, 0.5, 0.1));
  });
  def("CEGADO", 85, -1, 0, [](TSonido& s) {
    // Ink in the eyes: a muffled whoosh that closes.
    s.Agregar(Nota(Onda::Ruido).Dura(0.45).Frec(Frecuencia).Vol(0.5).Adsr(0.02, 0.2, 0.5, 0.2)
                  .Filtrar(Filtro::PasoBajo, 3500, 250, 1.2).Semilla(91));
    s.Agregar(Nota(Onda::Seno).Dura(0.4).Tecla(55).HastaTecla(43).Vol(0.35).Adsr(0.02, 0.1, 0.6, 0.2));
  });
  def("MuerteSuelo", 80, -1, 0, [](TSonido& s) {
    // A sad little fall: three sighing steps down, then a slide away.
    const double notas[] = {76, 75, 74};
    for (int i = 0; i < 3; ++i)
      s.Agregar(Nota(Onda::Cuadrada).En(i * 0.16).Dura(0.12).Tecla(notas[i]).HastaTecla(notas[i] - 0.6).Ciclo(0.25)
                    .Vol(0.4).Vibrato(7, 0.25).Adsr(0.005, 0.04, 0.7, 0.04).Filtrar(Filtro::PasoBajo, 2400));
    s.Agregar(Nota(Onda::Cuadrada).En(0.5).Dura(0.45).Tecla(72).HastaTecla(48, 1.3).Ciclo(0.25).Vol(0.4)
                  .Vibrato(9, 0.4).Adsr(0.005, 0.1, 0.7, 0.1).Filtrar(Filtro::PasoBajo, 2400, 800));
  });
  def("MuerteAgua", 80, -1, 0, [](TSonido& s) {
    // Sinking: bubbles rising while a tone sinks.
    s.Agregar(Nota(Onda::Seno).Dura(0.8).Tecla(74).HastaTecla(46, 1.2).Vol(0.4).Vibrato(11, 0.5)
                  .Adsr(0.01, 0.1, 0.7, 0.15));
    const double tiempos[] = {0.0, 0.09, 0.15, 0.26, 0.34, 0.45, 0.58, 0.7};
    for (int i = 0; i < 8; ++i) {
      const double tecla = 76 + (i * 5) % 11;
      s.Agregar(Nota(Onda::Seno).En(tiempos[i]).Dura(0.04).Tecla(tecla).HastaTecla(tecla + 7).Vol(0.3)
                    .Pan(((i * 3) % 5 - 2) * 0.2).Adsr(0.002, 0.02, 0.5, 0.03));
    }
  });
  def("AlarmaPower", 75, -1, 0, [](TSonido& s) {
    // The power run or the immunity is ending: a warble that slows down.
    s.Agregar(Nota(Onda::Cuadrada).Dura(0.7).Tecla(84).Ciclo(0.25).Vol(0.4).Arpegio({0, 5}, 0.06)
                  .Adsr(0.005, 0.1, 0.8, 0.08).Filtrar(Filtro::PasoBajo, 3000, 1500));
    s.Agregar(Nota(Onda::Seno).Dura(0.7).Tecla(72).Vol(0.2).Arpegio({0, 5}, 0.06).Adsr(0.005, 0.1, 0.8, 0.08));
  });

  // --- shots (shot voice) ---
  def("DISPARO", 75, -1, 0, [](TSonido& s) { Disparo(s, 0, Onda::Cuadrada, 93, 64, 0.12, 0.5); });
  def("DISPAROENEMIGO", 75, -1, 0, [](TSonido& s) { Disparo(s, 0, Onda::Cuadrada, 84, 58, 0.12, 0.5, 3500); });
  def("DISPAROMONSTRUO", 95, -1, 0, [](TSonido& s) {
    Disparo(s, 0, Onda::Sierra, 72, 40, 0.3, 0.5, 2200);
    s.Agregar(Nota(Onda::Ruido).Dura(0.12).Frec(Frecuencia).Vol(0.3).Adsr(0.002, 0.1, 0.2, 0.1)
                  .Filtrar(Filtro::PasoBajo, 2500, 400).Semilla(101));
  });
  def("DISPAROTINTA", 85, -1, 0, [](TSonido& s) {
    // A squelch: a wobbling low tone in a narrow band of noise.
    s.Agregar(Nota(Onda::Ruido).Dura(0.18).Frec(Frecuencia).Vol(0.6).Adsr(0.005, 0.1, 0.4, 0.08)
                  .Filtrar(Filtro::PasoBanda, 900, 250, 3.0).Semilla(103));
    s.Agregar(Nota(Onda::Seno).Dura(0.18).Tecla(62).HastaTecla(50).Vol(0.35).Vibrato(20, 1.5)
                  .Adsr(0.005, 0.05, 0.6, 0.08));
  });
  def("DISPARORAYO", 90, -1, 0, [](TSonido& s) {
    // Lightning: a crackling zap diving down.
    s.Agregar(Nota(Onda::Sierra).Dura(0.3).Tecla(96).HastaTecla(40, 1.8).Vol(0.35).Arpegio({0, 7, -5, 3}, 0.012)
                  .Adsr(0.001, 0.1, 0.5, 0.08).Filtrar(Filtro::PasoBajo, 5000, 900));
    s.Agregar(Nota(Onda::Ruido).Dura(0.3).Frec(6000).HastaFrec(900).Vol(0.35).Adsr(0.001, 0.15, 0.3, 0.1)
                  .Filtrar(Filtro::PasoBajo, 6000, 1200).Semilla(107));
  });

  // --- enemies arriving ---
  def("BOMBA", 55, -1, 0, [](TSonido& s) {
    s.Agregar(Nota(Onda::Seno).Dura(0.6).Tecla(98).HastaTecla(77, 0.9).Vol(0.4).Vibrato(5, 0.15)
                  .Adsr(0.02, 0.1, 0.8, 0.08));
  });
  def("ALBATROS", 75, -1, 0, [](TSonido& s) {
    for (int i = 0; i < 2; ++i) {
      const double t = i * 0.2;
      s.Agregar(Nota(Onda::Triangulo).En(t).Dura(0.05).Tecla(86).HastaTecla(91).Vol(0.4).Pan(-0.3 + 0.6 * i)
                    .Adsr(0.005, 0.02, 0.8, 0.01));
      s.Agregar(Nota(Onda::Triangulo).En(t + 0.05).Dura(0.09).Tecla(91).HastaTecla(83, 0.8).Vol(0.4)
                    .Pan(-0.3 + 0.6 * i).Vibrato(14, 0.3).Adsr(0.002, 0.03, 0.7, 0.05));
    }
  });
  def("CALAMAR", 65, -1, 0, [](TSonido& s) {
    for (int i = 0; i < 2; ++i)
      s.Agregar(Nota(Onda::Seno).En(i * 0.14).Dura(0.08).Tecla(55 + i * 4).HastaTecla(70 + i * 4, 0.6).Vol(0.5)
                    .Adsr(0.004, 0.04, 0.6, 0.05));
  });
  def("MURCIELAGO", 75, -1, 0, [](TSonido& s) {
    for (int i = 0; i < 5; ++i)
      s.Agregar(Nota(Onda::Cuadrada).En(i * 0.055).Dura(0.018).Tecla(101 - (i % 2) * 3).HastaTecla(96).Ciclo(0.3)
                    .Vol(0.3).Pan(i % 2 ? 0.4 : -0.4).Adsr(0.001, 0.01, 0.5, 0.015).Filtrar(Filtro::PasoBajo, 6000));
  });
  def("INVISIBLE", 65, -1, 0, [](TSonido& s) {
    // Something hidden is near: a soft whole-tone shimmer.
    s.Agregar(Nota(Onda::Seno).Dura(0.5).Tecla(86).Vol(0.35).Arpegio({0, 2, 4, 6, 8, 10}, 0.05).Vibrato(6, 0.2)
                  .Adsr(0.08, 0.1, 0.7, 0.2));
    s.Agregar(Nota(Onda::Seno).Dura(0.5).Tecla(98).Vol(0.15).Arpegio({10, 8, 6, 4, 2, 0}, 0.05)
                  .Adsr(0.08, 0.1, 0.7, 0.2));
    s.Eco(0.15, 0.35, 2, 0.05);
  });
  def("ENEMIGOFUEGO", 85, -1, 0, [](TSonido& s) {
    // A fireball: a rushing whoosh with a few crackles.
    s.Agregar(Nota(Onda::Ruido).Dura(0.35).Frec(Frecuencia).Vol(0.6).Adsr(0.06, 0.15, 0.6, 0.15)
                  .Filtrar(Filtro::PasoBanda, 400, 2200, 1.4).Semilla(111));
    for (int i = 0; i < 4; ++i)
      s.Agregar(Nota(Onda::Ruido).En(0.05 + i * 0.08).Dura(0.006).Frec(Frecuencia).Vol(0.3)
                    .Adsr(0.0005, 0.005, 0.0, 0.01).Filtrar(Filtro::PasoAlto, 3000).Semilla(120u + i));
  });
  def("GRITO", 100, -1, 0, [](TSonido& s) {
    // A boss destroyed: a falling roar over a long burst.
    s.Agregar(Nota(Onda::Sierra).Dura(1.0).Tecla(57).HastaTecla(33, 1.2).Vol(0.4).Vibrato(7, 1.0)
                  .Adsr(0.02, 0.2, 0.8, 0.3).Filtrar(Filtro::PasoBajo, 1800, 400, 1.5));
    s.Agregar(Nota(Onda::Cuadrada).Dura(0.9).Tecla(64).HastaTecla(40, 1.2).Ciclo(0.3).Vol(0.2).Vibrato(6, 1.2)
                  .Adsr(0.02, 0.2, 0.8, 0.3).Filtrar(Filtro::PasoBajo, 1500, 500));
    s.Agregar(Nota(Onda::Ruido).En(0.1).Dura(0.9).Frec(Frecuencia).Vol(0.5).Adsr(0.01, 0.4, 0.4, 0.5)
                  .Filtrar(Filtro::PasoBajo, 2500, 150).Semilla(131));
  });
  return e;
}

std::string ConCrLf(const std::string& texto) {
  std::string r;
  for (char c : texto) {
    if (c == '\n') r += '\r';
    r += c;
  }
  return r;
}

}  // namespace

void GenerarSonidos(TPaquete& paquete, std::vector<TMedidaAudio>* medidas, bool conMuestras) {
  const std::vector<Efecto> efectos = Efectos();
  // Every name the game plays has exactly one effect, and nothing else.
  if (efectos.size() != nombres::Sonidos.size())
    throw std::runtime_error("the sound effects do not match the game's sound names");
  for (std::string_view n : nombres::Sonidos) {
    const auto igual = [&](const Efecto& e) { return e.nombre == n; };
    if (std::count_if(efectos.begin(), efectos.end(), igual) != 1)
      throw std::runtime_error("no sound effect is made for \"" + std::string(n) + "\"");
  }

  std::string lista =
      "; Sound effects of Frelkin Zorurazer Online: one section per name.\n"
      "; Fichero is relative to this folder; Volumen in percent; Canal -1..15.\n";
  for (const Efecto& e : efectos) {
    TSonido s;
    e.hacer(s);
    s.Terminar(Pico, e.segundos);
    const std::string fichero = std::string(e.nombre) + ".wav";
    if (s.Segundos() <= 0 || s.Rms() < 0.01)
      throw std::runtime_error("the sound \"" + std::string(e.nombre) + "\" came out silent");
    if (s.Pico() >= 0.95) throw std::runtime_error("the sound \"" + std::string(e.nombre) + "\" clips");
    const std::string wav = s.Wav();
    paquete.Escribir("Sonidos/" + fichero, wav);
    lista += "\n[" + std::string(e.nombre) + "]\nFichero=" + fichero + "\n";
    if (e.volumen != 100) lista += "Volumen=" + std::to_string(e.volumen) + "\n";
    if (e.canal >= 0) lista += "Canal=" + std::to_string(e.canal) + "\n";
    if (medidas) {
      TMedidaAudio m;
      m.fichero = "Sonidos/" + fichero;
      m.segundos = s.Segundos();
      m.pico = s.Pico();
      m.rms = s.Rms();
      m.bytes = wav.size();
      if (conMuestras) {
        m.muestras.resize(s.Izquierda().size());
        for (size_t i = 0; i < m.muestras.size(); ++i) m.muestras[i] = 0.5f * (s.Izquierda()[i] + s.Derecha()[i]);
      }
      medidas->push_back(std::move(m));
    }
  }
  paquete.Escribir("Sonidos/Sonidos.ini", ConCrLf(lista));
}

// --- spectrograms -----------------------------------------------------------------

namespace {

void Fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t largo = 2; largo <= n; largo <<= 1) {
    const double ang = -2 * 3.14159265358979323846 / static_cast<double>(largo);
    const std::complex<double> w(std::cos(ang), std::sin(ang));
    for (size_t i = 0; i < n; i += largo) {
      std::complex<double> wk(1);
      for (size_t k = 0; k < largo / 2; ++k) {
        const std::complex<double> u = a[i + k], v = a[i + k + largo / 2] * wk;
        a[i + k] = u + v;
        a[i + k + largo / 2] = u - v;
        wk *= w;
      }
    }
  }
}

}  // namespace

void DibujarEspectrogramas(const std::vector<TMedidaAudio>& medidas, const std::filesystem::path& destino) {
  // A strip per file, 16 strips a page ("<name>-1.png", "<name>-2.png"...):
  // one column per hop of 64 samples (about 2.9 ms; longer files take longer
  // hops to fit 1500 columns), the frequency axis on a log scale from 40 Hz to
  // 11 kHz, 64 rows high; level in dB from black (-80) over blue and red to
  // yellow (0).
  constexpr int Ventana = 512, Alto = 64, Etiqueta = 230, MaxColumnas = 1500, PorPagina = 16;
  auto salto = [&](const TMedidaAudio& m) {
    return std::max<size_t>(64, m.muestras.size() / MaxColumnas + 1);
  };
  std::vector<std::complex<double>> buf(Ventana);
  for (size_t primera = 0, pagina = 1; primera < medidas.size(); primera += PorPagina, ++pagina) {
    const size_t ultima = std::min(medidas.size(), primera + PorPagina);
    int ancho = Etiqueta + 8;
    for (size_t k = primera; k < ultima; ++k)
      ancho = std::max(ancho, Etiqueta + static_cast<int>(medidas[k].muestras.size() / salto(medidas[k])) + 1);
    const int alto = static_cast<int>(ultima - primera) * (Alto + 4) + 4;
    lienzo::Superficie sup = lienzo::NuevaRgb(ancho, alto, {24, 24, 28});
    cairo_t* cr = cairo_create(sup.get());
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    for (size_t k = primera; k < ultima; ++k) {
      const TMedidaAudio& m = medidas[k];
      const int y0 = 4 + static_cast<int>(k - primera) * (Alto + 4);
      char texto[256];
      std::snprintf(texto, sizeof texto, "%s  %.2fs  pk %.2f", m.fichero.c_str(), m.segundos, m.pico);
      cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
      cairo_move_to(cr, 4, y0 + Alto / 2 + 4);
      cairo_show_text(cr, texto);
      cairo_surface_flush(sup.get());
      const size_t paso = salto(m);
      const int columnas = static_cast<int>(m.muestras.size() / paso) + 1;
      for (int c = 0; c < columnas; ++c) {
        for (int i = 0; i < Ventana; ++i) {
          const size_t j = static_cast<size_t>(c) * paso + i;
          const double hann = 0.5 - 0.5 * std::cos(2 * 3.14159265358979323846 * i / (Ventana - 1));
          buf[i] = j < m.muestras.size() ? m.muestras[j] * hann : 0.0;
        }
        Fft(buf);
        for (int f = 0; f < Alto; ++f) {
          const double hz = 40.0 * std::pow(11000.0 / 40.0, (Alto - 1 - f) / double(Alto - 1));
          const size_t bin = std::min<size_t>(Ventana / 2, static_cast<size_t>(hz * Ventana / sint::Frecuencia));
          const double db = 20 * std::log10(std::abs(buf[bin]) / (Ventana / 4.0) + 1e-9);
          const double x = std::clamp((db + 80.0) / 80.0, 0.0, 1.0);
          lienzo::Color col{static_cast<uint8_t>(255 * std::clamp(x * 2 - 0.5, 0.0, 1.0)),
                            static_cast<uint8_t>(255 * std::clamp(x * 2 - 1.0, 0.0, 1.0)),
                            static_cast<uint8_t>(255 * std::clamp(x < 0.5 ? x * 2 : 2 - x * 2, 0.0, 1.0))};
          lienzo::PonerPixel(sup.get(), Etiqueta + c, y0 + f, col);
        }
      }
    }
    cairo_destroy(cr);
    std::filesystem::path ruta = destino;
    ruta.replace_filename(destino.stem().string() + "-" + std::to_string(pagina) + destino.extension().string());
    EscribirFicheroAtomico(ruta, lienzo::Png(sup.get()));
  }
}
