// The player character: one sprite per player of the game, controlled on this
// computer (a local player, bound to a profile and its keyboard or controller)
// or on another computer of an online game (a remote player, moved by the
// network's position messages).
//
// Coordinates: X and Y are the top-left corner of the sprite before the
// projection; the road surface is Y = 350, the highest body position Y = 110,
// X stays between 40 and 680 minus the player's width. Depth (Profundidad)
// grows forward, 1024 to a stage block; the stage ends at LargoMapa x 1024.
// Every rate is per millisecond of the frame's elapsed time.
//
// A player reaches the game only through IJuego. It never frees another
// sprite: its shadow and cloud are marked dead when it goes, and other actors
// hold a player through TRefJugador, never by a bare pointer across frames.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/VRXEngine.h"
#include "platform/Entrada.h"

class IJuego;
class TJugador;
class TVRXMapa;

// The shadow and the power-run cloud under a player. Each knows its player and
// the player knows it; whichever goes first unlinks the other, so neither
// ever touches a freed sprite, whatever order the engine frees them in.
class TAdornoJugador : public TImageSpriteEx {
public:
  using TImageSpriteEx::TImageSpriteEx;
  ~TAdornoJugador() override;
  TJugador* Dueno = nullptr;
};

// A player held across frames: its number and its creation serial. Resolving
// it finds the player only while it is still in the game's players list and
// not marked dead, so a removed player is never used.
struct TRefJugador {
  int16_t Numero = 0;
  uint64_t Serie = 0;
  TJugador* Resolver(IJuego& juego) const;
};

// Shop item numbers (the shop's order).
namespace objeto {
inline constexpr int kNumero = 19;         // items 0..18 live on the player
inline constexpr int VerTodo = 0;          // the seller shows items 7, 8, 9, 17, 18, 19
inline constexpr int Anemonas = 1;
inline constexpr int Tragaperras = 2;
inline constexpr int GiroEnSalto = 3;
inline constexpr int Arma = 4;
inline constexpr int SaltoLargo = 5;
inline constexpr int Carrera = 6;
inline constexpr int Barreras = 7;
inline constexpr int BolasFuego = 8;
inline constexpr int Curvas = 9;
inline constexpr int Rayos = 10;           // counter
inline constexpr int HerizosRojos = 11;    // counter
inline constexpr int Murcielagos = 12;     // counter
inline constexpr int Campana = 13;         // lost at each new stage
inline constexpr int Invisibles = 14;      // counter, one stage used per new stage
inline constexpr int Tinta = 15;           // counter, one stage used per new stage
inline constexpr int Laberinto = 16;       // lost at each new stage
inline constexpr int Rocas = 17;
inline constexpr int GiroRapido = 18;
// Counters hold uses or stages left (3 when bought); flags hold 0 or 1.
inline constexpr bool EsContador(int n) { return n == 10 || n == 11 || n == 12 || n == 14 || n == 15; }
}  // namespace objeto

class TJugador : public TImageSprite3D {
public:
  // Creates a player as a sprite of the game's engine (the way to make one).
  static TJugador* Crear(IJuego& juego, int16_t numero, bool local, const std::string& nombre, int16_t equipo);

  TJugador(TSpriteEngine& motor, IJuego& juego, int16_t numero, bool local, const std::string& nombre,
           int16_t equipo);
  // Leaves the players list and its slot, lets the game pick another focus
  // player when it was the focus, and marks its shadow and cloud dead.
  ~TJugador() override;

  // ---- Fields (milliseconds of game time where they count time)
  TAdornoJugador* FSombra = nullptr;   // "JugadorSombra"
  TAdornoJugador* FNube = nullptr;     // "JugadorNuve", shown during a power run
  int16_t FEquipo = 0;                 // peer id of the computer that owns the player
  std::string FNombre;
  std::array<double, 3> FVelRemota{};  // X, Y and depth per ms from network updates
  std::string FContrasenya;
  std::string FPais;
  int16_t FNumero = 0;                 // 1..8
  bool FLocal = false;
  int16_t FFotogramaBase = 0;
  double FFaseAnimacion = 0;
  bool FTeclado = true, FInvertirDireccion = false, FJoystick = true;
  int16_t FIDJoystick = 0;
  // Up, down, left, right, fire, jump, controller fire, controller jump; key
  // codes outside 1..255 are kept as 0 (no key).
  std::array<int16_t, 8> FTeclas{};
  int32_t FEsperaDisparo = 0;          // shot cooldown
  int32_t FMuerte = 0;                 // > 0 dying (counts up), < 0 immune (counts up to 0)
  int32_t FCaida = 0;                  // trip sequence 0..7
  int32_t FCegado = 0;                 // ink blindness countdown
  int32_t FTiempoBurbujas = 0;
  bool FCaidaDerecha = false;
  int32_t FProximaVida = 50000;
  int32_t FTiempoMarcador = 0;
  double FPuntos = 0.8;
  double FPuntosFase = 0.6;
  double FVidas = 3.4;
  double FPeces = 0;
  // Items 0..18: flags hold 0 / 1, counters (10, 11, 12, 14, 15) the uses or
  // stages left.
  std::array<int16_t, objeto::kNumero> FObjetos{};
  int32_t FSinNoticias = 0;            // time since the last network update
  bool FConMapa = false;
  bool FDisparoRemoto = false;
  bool FSubirOffline = true;
  std::unique_ptr<TDXInput> FEntrada;  // local players only
  TEstados FEstados;                   // this frame's input
  TEstados FEstadoAnterior;            // the previous frame's
  bool FSaltando = false;
  double FAlturaSalto = 350;
  bool FBajando = false;
  double FCimaSalto = 310;
  double FVelocidadLateral = 0;
  double FGravedad = 0.048;
  double FVelocidad = 34;
  bool FEnfocado = false;
  int32_t FTurbo = 0;
  bool FAvisoDado = true;
  bool CurvaDerecha = false, CurvaIzquierda = false;
  int32_t FAtajo = 0;
  int32_t FDestinoAtajo = 0;
  int32_t FVueltaAtajo = 0;
  double DesplazamientoHorizonte = 0;
  bool FEnGrieta = false;
  bool FEnTienda = false, FEnTragaperras = false;
  int16_t FEstadoTragaperras = 0;
  int32_t FTiempoTragaperras = 0;
  int16_t FApuesta = 0, FPremio = 0;
  std::array<int16_t, 3> FRodillos{};
  int32_t FTiempoSalida = 0;
  int32_t FAnimacionTienda = 0;        // > 0 entry, < 0 exit animation
  int16_t FCursor = 0;
  int16_t FFactorPrecio = 1;
  bool FTiendaAbierta = false;
  int16_t FJugadasTragaperras = 0;
  int16_t FPuesto = 100;               // finishing place; 100 = not arrived
  bool FLlegado = false;

  // Network bookkeeping of a remote copy.
  int32_t FHuecoAnterior = 0;               // FSinNoticias when the last news came
  std::array<double, 3> FUltimaRecibida{};  // X, Y, depth of the last position message

  // ---- Operations
  // Picture "Jugador" + number; a local player also reads its profile and
  // binds its input device to it.
  void CargarPerfil();
  double CentroX() const { return X + Width / 2.0; }
  double CentroY() const { return Y + Height / 2.0; }
  void SumarPuntos(int32_t n);
  void SumarPeces(int32_t n);
  // Takes crack shortcut n: the bonus stretch beyond the stage end.
  void EntrarAtajo(int32_t n);
  // Game start, stage start, respawn (Objetos, PartidaNueva, FaseNueva, Inmune).
  void Reiniciar(bool objetos, bool partidaNueva, bool faseNueva, bool inmune);

  bool Objeto(int n) const { return n >= 0 && n < objeto::kNumero && FObjetos[static_cast<size_t>(n)] > 0; }
  uint64_t Serie() const { return FSerie; }
  TRefJugador Referencia() const { return TRefJugador{FNumero, FSerie}; }

  // Game messages 2 (position) and 3 (status), first byte included.
  std::string MensajePosicion() const;
  std::string MensajeEstado() const;
  // Queues them: the position into the current send slot by UDP, the status
  // into every slot by TCP. Only the player's own computer sends its status;
  // the position goes from a local player, and from the server for everyone.
  void EnviarPosicion();
  void EnviarEstado();

  // The receiving side, for a remote copy. `datos` are the 7 bytes after the
  // message's first byte; anything else is ignored (false).
  // A network update arrived for this player (any record naming it): the gap
  // since the previous one is kept and the silence restarts.
  void Noticia();
  bool AplicarPosicion(std::string_view datos, int divisor);
  bool AplicarEstado(std::string_view datos);

  // A cheap checksum of the state that matters for a replay.
  uint64_t Huella() const;

  // The frame step.
  void DoMove(double moveCount) override;

  // ---- Shop hook
  // The shop and slot machine run here while FEnTienda is set (local player,
  // one call per frame with the elapsed ms). The shop's module fills it; while
  // it is empty a player in the shop only waits there.
  static std::function<void(TJugador&, int)>& GanchoTienda();
  // The game the player belongs to (what the shop's step plays its sounds,
  // dice and extra time through).
  IJuego& Partida() const { return Juego; }

  // ---- Values derived for a frame
  double VelocidadGiro() const;   // steering and walking speed, px per ms
  double VelocidadMaxima() const; // top forward speed
  double AlturaSalto() const;     // H
  double GravedadBase() const;    // g
  double LimiteDerecho() const { return 680.0 - Width; }

private:
  IJuego& Juego;
  uint64_t FSerie;

  TVRXMapa* Mapa() const;
  int TipoMapa() const;
  double ProfundidadCamara() const;
  void Sonar(const std::string& nombre, double profundidad) const;
  void Sonar(const std::string& nombre) const { Sonar(nombre, Profundidad); }
  bool Pulsado(int estado) const { return FEstados[static_cast<size_t>(estado)] && !FEstadoAnterior[static_cast<size_t>(estado)]; }
  bool Pulsa(int estado) const { return FEstados[static_cast<size_t>(estado)]; }
  bool Derecha() const;
  bool Izquierda() const;
  bool EsEnfocado() const;
  void OcultarAdornos();
  void TerminarSalto();
  void DoTienda(int dt);

  // The parts of the frame (each returns true when the frame ends there).
  void LeerEntrada();
  void PaseoSinFase(int dt);
  void ZonasDeFase();
  void PoseDeEspera(int dt);
  void PaseoDeLlegada(int dt);
  void SecuenciaMuerte(int dt);
  void TransicionesCaida();
  bool AnimacionTiendaAtajo(int dt);
  void MovimientoRemoto(int dt);
  void Carrera(int dt, double maxima);  // maxima: the frame's top speed
  void ContactosObjetos();
  void FinDeFase();
  void Disparar(int dt);
  void Inmunidad(int dt);
  void SombraYNube();
  bool Desvanecer();
};

// List comparers (negative: A first). A missing player compares equal.
// Game-over ranking: higher stage score first, then names in byte order.
int CompararPuntos(const TJugador* a, const TJugador* b);
// Stage results: lower place first, then greater depth, then lower stage score.
int CompararLlegada(const TJugador* a, const TJugador* b);
