// A small zoo for the enemy and boss tests: the fake game with a stage that
// defines every kind and boss in the pack's frame layouts, enemy events made
// field by field, and helpers to place players and run frames.
//
//   pruebas::Zoo zoo;
//   TJugador* j = zoo.Corredor(1);                // local, vulnerable, at depth 0
//   auto* bat = zoo.Crear<TEnemigo10>({.Numero = 10, .Bloque = 12, .Objetivo = 1});
//   zoo.Fotogramas(10);
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "actors/Enemigo.h"
#include "actors/Enemigos.h"
#include "actors/Jugador.h"
#include "actors/Monstruo.h"
#include "engine/Codificacion.h"
#include "engine/VRXMapa.h"
#include "platform/Conversion.h"
#include "tests/JuegoFalso.h"

namespace pruebas {

// An enemy event, written the way a stage writes it.
struct TEventoZoo {
  int Numero = 1;
  std::string Clase = "N";
  std::string Variante = "A";
  int X = 300, Y = 300;
  int Bloque = 10;            // BloqueSalida
  int Velocidad = 256;
  int Frecuencia = 0;         // FrecuenciaDisparo
  int Id = 1;
  int Objetivo = 0;           // player number
  int P0 = 0, P1 = 0, P2 = 0;
  int Cantidad = 1;
  int Retardo = 0;
  int Inicio = 0, Fin = 5;    // zone, blocks
};

class Zoo {
public:
  explicit Zoo(int largo = 400, int tipoMapa = 0) {
    juego.CargarMapa(tipoMapa, largo);
    juego.PrepararEnemigos();
  }

  // A local player (or remote) standing at `profundidad`, vulnerable, on the
  // ground. The camera goes with the focus player (the first local one).
  TJugador* Corredor(int numero, double profundidad = 0, bool local = true) {
    TJugador* j = juego.Jugador(numero, local);
    j->Profundidad = profundidad;
    j->FMuerte = 0;
    j->Alpha = 255;
    if (juego.Enfocado == j) juego.MotorJuego.ProfundidadCamara = profundidad;
    return j;
  }

  // Adds the event to the stage (so that the enemy can re-arm it).
  TVRXEvento& Evento(const TEventoZoo& z) {
    auto e = std::make_unique<TVRXEvento>();
    e->Tipo = 0;
    e->Numero = static_cast<int16_t>(z.Numero);
    e->Clase = z.Clase;
    e->Variante = z.Variante;
    e->X = z.X;
    e->Y = z.Y;
    e->BloqueSalida = z.Bloque;
    e->Velocidad = static_cast<int16_t>(z.Velocidad);
    e->FrecuenciaDisparo = static_cast<int16_t>(z.Frecuencia);
    e->Id = z.Id;
    e->Objetivo = static_cast<int16_t>(z.Objetivo);
    e->Parametro0 = z.P0;
    e->Parametro1 = z.P1;
    e->Parametro2 = z.P2;
    e->Cantidad = z.Cantidad;
    e->Retardo = z.Retardo;
    e->Inicio = z.Inicio * 1024;
    e->Fin = z.Fin * 1024;
    juego.Mapa->EventosEnemigos.push_back(std::move(e));
    return *juego.Mapa->EventosEnemigos.back();
  }

  // Spawns the event's enemy as the game does; the first actor made.
  template <typename T = TEnemigo>
  T* Crear(const TEventoZoo& z) {
    TEnemigo* e = CrearEnemigo(juego, Evento(z));
    return dynamic_cast<T*>(e);
  }

  // Every living enemy of a class.
  template <typename T>
  std::vector<T*> Todos() {
    std::vector<T*> r;
    for (int i = 0; i < juego.MotorJuego.Count(); ++i)
      if (auto* s = dynamic_cast<T*>(juego.MotorJuego.Items(i)); s && !s->Muerto()) r.push_back(s);
    return r;
  }

  void Fotograma(int dt = 16) { juego.Fotograma(dt); }
  void Fotogramas(int n, int dt = 16) { juego.Fotogramas(n, dt); }
  // Projection only (X3D, Y3D, EnVista ...), no movement.
  void Dibujar() { juego.MotorJuego.Draw(); }
  // The engine frees what was marked dead.
  void Recoger() { juego.MotorJuego.Dead(); }

  JuegoFalso juego;
};

// The bytes of a coded number sequence (message helpers).
inline std::string Bytes(std::initializer_list<int> valores) {
  std::string s;
  for (int v : valores) codificacion::AnadirByte(s, v);
  return s;
}

}  // namespace pruebas
