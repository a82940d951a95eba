// A small game for the actor tests: the players list, the slot table, a stage
// built by hand (no files), the main image list with plain pictures of the
// real sizes, a null drawing surface (the projection still runs) and a record
// of what the actors asked the game to do.
//
//   pruebas::JuegoFalso juego;
//   juego.CargarMapa(0, 100);
//   TJugador* j = juego.Jugador(1);
//   juego.Teclas(1, {isRight});
//   juego.Fotogramas(10, 16);
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "actors/Enemigo.h"
#include "actors/Juego.h"
#include "actors/Jugador.h"
#include "actors/Monstruo.h"
#include "engine/VRXMapa.h"
#include "engine/VRXObjetos.h"
#include "platform/Entrada.h"
#include "platform/Imagenes.h"
#include "platform/Reloj.h"
#include "platform/Texto.h"
#include "sound/Nombres.h"
#include "sound/VRXSonido.h"
#include "tests/Ayudas.h"
#include "tests/MezcladorFalso.h"
#include "tests/Pixeles.h"

namespace pruebas {

class JuegoFalso : public IJuego {
public:
  // One message queued with AnadirALote.
  struct TLote {
    bool Todos;
    std::string Mensaje;
    bool PorUDP;
  };

  JuegoFalso() {
    Superficie.Inicializar(720, 480, false);
    // The players' pictures (40 frames of 80 x 85) are made as players join.
    Imagen("JugadorSombra", 80 * 4, 16, 80, 16);   // 4 frames
    Imagen("JugadorNuve", 80 * 2, 20, 80, 20);     // 2 frames
    Imagen("JugadorDisparo", 24 * 2, 24, 24, 24);  // 2 frames
    Imagen("JugadorBurbujas", 16, 16, 16, 16);
    Imagen("Explosion1", 64 * 8, 64, 64, 64);      // 8 frames
  }
  ~JuegoFalso() override {
    // Players unlink themselves from the lists, which must still exist.
    Mapa.reset();
    MotorJuego.Clear();
  }

  // ---- Set-up
  TImagen* Imagen(const std::string& nombre, int ancho, int alto, int anchoFrame, int altoFrame) {
    auto img = std::make_unique<TImagen>(nombre, pixeles::Lienzo(ancho, alto, pixeles::kBlanco));
    img->PatternWidth = anchoFrame;
    img->PatternHeight = altoFrame;
    img->Transparent = false;
    return Imagenes.Anadir(std::move(img));
  }

  // A stage with no files: kind, length in blocks, nothing on it.
  TVRXMapa& CargarMapa(int tipoMapa = 0, int largo = 100) {
    Mapa.reset();
    Mapa = std::make_unique<TVRXMapa>(MotorJuego, kTipoJuego, "/nonexistent/frelkin/Mapas/Prueba",
                                      "/nonexistent/frelkin/Enemigos");
    Mapa->Estado = 0;
    Mapa->TipoMapa = static_cast<int16_t>(tipoMapa);
    Mapa->LargoMapa = largo;
    return *Mapa;
  }

  // The stage's enemy definitions and pictures in the pack's frame layouts:
  // kinds 1..23 (NHits 1) and bosses 1..3 (NHits 20; the stomper with cores 1
  // and 2 on the road at x 160 and 480), four variants each, opaque pictures
  // (variant A only: the others fall back to it), the stomper's shock wave
  // and the enemy shadow.
  void PrepararEnemigos() {
    TVRXMapa& m = *Mapa;
    struct TDisposicion {
      int Ancho, Alto, Columnas, Filas;
    };
    static const TDisposicion enemigos[24] = {
        {},           {64, 48, 4, 1}, {48, 48, 4, 4},  {72, 84, 4, 1},  {96, 72, 2, 3},  {48, 48, 4, 1},
        {64, 56, 4, 1}, {56, 56, 4, 1}, {88, 64, 4, 1},  {64, 64, 2, 3},  {96, 64, 4, 1},  {48, 48, 4, 1},
        {64, 64, 4, 1}, {64, 96, 4, 1}, {56, 48, 4, 1},  {64, 64, 2, 1},  {120, 80, 4, 1}, {48, 96, 4, 1},
        {56, 56, 4, 1}, {56, 64, 4, 1}, {120, 72, 4, 1}, {120, 80, 2, 5}, {72, 72, 2, 2},  {56, 56, 2, 9}};
    static const TDisposicion jefes[4] = {{}, {280, 200, 3, 4}, {240, 240, 8, 5}, {260, 160, 4, 5}};
    // Every picture reads the same white pixels (they are only read), so that
    // a zoo costs no large allocations.
    static std::vector<uint32_t> blanco(1920 * 1200, pixeles::ArgbDeBgr(pixeles::kBlanco));
    auto imagen = [&m](const std::string& nombre, const TDisposicion& d) {
      const int w = d.Ancho * d.Columnas, h = d.Alto * d.Filas;
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(blanco.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
      auto img = std::make_unique<TImagen>(nombre, s);
      img->PatternWidth = d.Ancho;
      img->PatternHeight = d.Alto;
      img->Transparent = false;
      m.ImagenesEnemigos.Anadir(std::move(img));
    };
    m.InfoEnemigos.assign(24, {});
    for (int k = 1; k <= 23; ++k) imagen("Enemy" + NumeroDosCifras(k) + "A", enemigos[k]);
    m.InfoJefes.assign(4, {});
    for (int k = 1; k <= 3; ++k) {
      for (TVRXInfoBoss& d : m.InfoJefes[static_cast<size_t>(k)]) d.NHits = 20;
      imagen("Boss_" + NumeroDosCifras(k) + "A", jefes[k]);
    }
    for (TVRXInfoBoss& d : m.InfoJefes[2]) {
      d.Cores[1].Core = d.Cores[2].Core = true;
      d.Cores[1].XCore = 160 - 40;
      d.Cores[2].XCore = 480 - 40;
      d.Cores[1].YCore = d.Cores[2].YCore = 380;
    }
    imagen("BosCo02A1", {80, 50, 5, 1});
    imagen("BosCo02A2", {80, 50, 5, 1});
    imagen("Bos2_02A", jefes[2]);
    imagen("SombraEnemigo", {64, 16, 1, 1});
  }

  // A stage zone of `tipo` from block `inicio` to block `fin` (value `valor`).
  TVRXEvento& Zona(int tipo, double inicio, double fin, int valor = 0) {
    auto e = std::make_unique<TVRXEvento>();
    e->Tipo = static_cast<int16_t>(tipo);
    e->Inicio = static_cast<int>(inicio * 1024);
    e->Fin = static_cast<int>(fin * 1024);
    e->Id = valor;
    Mapa->EventosFase.push_back(std::move(e));
    return *Mapa->EventosFase.back();
  }

  // A stage object of `tipo` at `bloque` with its top-left at (x, y); an
  // opaque w x h picture.
  TVRXObjetoMapa* Objeto(int tipo, double bloque, double x, double y, int w, int h) {
    auto img = std::make_unique<TImagen>("Objeto", pixeles::Lienzo(w, h, pixeles::kVerde));
    img->Transparent = false;
    TImagen* i = ImagenesObjetos.Anadir(std::move(img));
    auto* o = MotorJuego.Crear<TVRXObjetoMapa>(Mapa.get());
    o->FijarImagen(i);
    o->Tipo = static_cast<int16_t>(tipo);
    o->Bloque = bloque;
    o->XBase = x;
    o->YBase = y;
    o->ColocarObjeto();
    Mapa->Objetos[static_cast<size_t>(ListaDeTipo(tipo))].push_back(o);
    return o;
  }

  // A player joining on slot `numero`; its input comes from Teclas(numero).
  TJugador* Jugador(int numero, bool local = true, const std::string& nombre = "") {
    const std::string n = nombre.empty() ? "JUGADOR" + std::to_string(numero) : nombre;
    const std::string imagen = "Jugador" + std::to_string(numero);
    if (!Imagenes.Find(imagen)) Imagen(imagen, 640, 425, 80, 85);  // 8 across, 5 down
    TJugador* j = TJugador::Crear(*this, static_cast<int16_t>(numero), local, n, local ? 0 : 2);
    if (j->FEntrada) j->FEntrada->Fuente = [this, numero] { return FTeclas[numero]; };
    if (!Enfocado && local) Enfocado = j;
    return j;
  }

  // The states a player's input reads from now on.
  void Teclas(int numero, std::initializer_list<int> estados) {
    FTeclas[numero].reset();
    for (int e : estados) FTeclas[numero][static_cast<size_t>(e)] = true;
  }

  // One tick as the game runs it: the camera goes to the focus player's depth
  // (when there is one), everything moves, the projection runs, the dead are
  // freed.
  void Fotograma(int dt = 16) {
    Reloj.Avanzar(static_cast<uint32_t>(dt));
    if (Enfocado) MotorJuego.ProfundidadCamara = Enfocado->Profundidad;
    MotorJuego.Move(dt);
    MotorJuego.Draw();
    MotorJuego.Dead();
  }
  void Fotogramas(int n, int dt = 16) {
    for (int i = 0; i < n; ++i) Fotograma(dt);
  }

  // Sounds: a sound manager on the fake mixer with every game sound loaded
  // from its own file, so that what plays can be read back by name.
  void OirSonidos() {
    FSonido = std::make_unique<TVRXSonido>(true, 200, 100, true, Azar, Mezcla.Prestar());
    Mezcla.FijarDuracion("", 0);
    for (std::string_view s : nombres::Sonidos) {
      const std::string ruta = CarpetaSonidos / (std::string(s) + ".wav");
      std::ofstream(ruta) << 'x';
      FSonido->CargarSonido(std::string(s), ruta, -1, 100);
    }
    for (std::string_view s : nombres::Musicas) {
      const std::string ruta = CarpetaSonidos / (std::string(s) + ".ogg");
      std::ofstream(ruta) << 'x';
      FSonido->CargarMusica(std::string(s), ruta);
    }
  }
  // Names of the effects played so far (upper case), in order.
  std::vector<std::string> Oidos() const {
    std::vector<std::string> r;
    for (const auto& e : Mezcla.efectos) r.push_back(texto::Mayusculas(std::filesystem::path(e.ruta).stem().string()));
    return r;
  }
  int VecesOido(const std::string& nombre) const {
    const auto v = Oidos();
    return static_cast<int>(std::count(v.begin(), v.end(), texto::Mayusculas(nombre)));
  }

  // ---- IPartida
  TAleatorio& Aleatorio() override { return Azar; }
  TVRXSonido* Sonido() override { return FSonido.get(); }
  TDXImageList& ImagenesJuego() override { return Imagenes; }
  TSpriteEngine& Motor() override { return MotorJuego; }
  TVRXMapa* MapaCargado() override { return Mapa.get(); }
  const std::vector<TEstadoJugadorFase>& EstadoJugadores() override { return Estados; }
  bool HuecoOcupado(int numero) override { return numero >= 1 && numero <= 8 && Huecos[numero]; }
  bool EsServidor() override { return Servidor; }
  bool TiempoEnMarcha() override { return EnMarcha; }
  bool SeleccionVisible() override { return false; }
  void CrearEnemigo(TVRXEvento& e) override { ::CrearEnemigo(*this, e); }

  // ---- IJuego
  std::vector<TJugador*>& ListaJugadores() override { return Jugadores; }
  TJugador*& JugadorEnHueco(int numero) override { return Huecos[std::clamp(numero, 0, 8)]; }
  TJugador* JugadorEnfocado() override { return Enfocado; }
  void JugadorSeVa(TJugador* j) override {
    SeFueron.push_back(j);
    if (Enfocado == j) Enfocado = Jugadores.empty() ? nullptr : Jugadores.front();
  }
  int16_t IdEquipoLocal() override { return 0; }
  TDXInput* CrearEntrada() override { return new TDXInput(Teclado, Mandos); }
  std::string RutaPerfil(const std::string& nombre) override { return Perfiles / ("Jugadores/" + nombre + ".ini"); }
  int VidasIniciales() override { return Vidas; }
  bool Invulnerable() override { return Invulnerabilidad; }
  bool TodosObjetos() override { return ConTodosObjetos; }
  bool Transparencias() override { return ConTransparencias; }
  bool CanalAlpha() override { return ConCanalAlpha; }
  bool ChatAbierto() override { return Chat; }
  int SegundosRestantes() override { return 100; }
  int IniciarTiempo() override {
    ++TiemposIniciados;
    return 100;
  }
  void JugadorLlegaMeta(TJugador* j) override {
    Llegadas.push_back(j);
    if (j) j->FLlegado = true;
  }
  int SiguientePuesto() override {
    int p = 0;
    for (TJugador* j : Jugadores)
      if (j->FPuesto < 100) p = std::max<int>(p, j->FPuesto);
    return p + 1;
  }
  bool PuedeTerminarFase() override { return FinPermitido && FaseTerminable(Monstruos); }
  void LimpiarEnemigos(double profundidad) override {
    Limpiezas.push_back(profundidad);
    ::LimpiarEnemigos(*this, profundidad);
  }
  std::vector<TEnemigo*>& ListaEnemigos() override { return Enemigos; }
  std::vector<TMonstruo*>& ListaMonstruos() override { return Monstruos; }
  std::vector<TEnemigo*>& TablaEnemigos() override { return Tabla; }
  bool JuegoOnline() override { return Online; }
  int32_t SilencioServidor() override { return Silencio; }
  void AnadirALote(bool todos, const std::string& mensaje, bool porUDP) override {
    Lotes.push_back(TLote{todos, mensaje, porUDP});
  }
  void EnviarEstadoFase() override { ++EstadosEnviados; }
  void TiempoExtra(int segundos) override { SegundosExtra.push_back(segundos); }
  void QuitarJugador(int numero, const std::string& motivo) override {
    Quitados.emplace_back(numero, motivo);
    for (TJugador* j : std::vector<TJugador*>(Jugadores))
      if (j->FNumero == numero) {
        j->Dead();
        Jugadores.erase(std::remove(Jugadores.begin(), Jugadores.end(), j), Jugadores.end());
      }
  }
  void ReiniciarTiempoOnline() override { ++TiempoOnlineReiniciado; }
  void RecuperarMaster() override { ++MasterRecuperado; }
  bool UsarPrediccion() override { return Prediccion; }
  double DivisorPrediccion() override { return Divisor; }
  void SubirRecord(TJugador* j, bool, bool) override { Records.push_back(j); }
  const std::string& Msg(std::string_view clave) override {
    return FTextos.try_emplace(std::string(clave), "<" + std::string(clave) + ">").first->second;
  }
  void AnadirLineaChat(const std::string& nombre, const std::string& t) override { LineasChat.emplace_back(nombre, t); }

  // ---- State (declared before the engine: the engine's sprites use it as they go)
  std::vector<TJugador*> Jugadores;
  std::array<TJugador*, 9> Huecos{};
  TJugador* Enfocado = nullptr;
  std::vector<TEnemigo*> Enemigos;
  std::vector<TMonstruo*> Monstruos;
  std::vector<TEnemigo*> Tabla = std::vector<TEnemigo*>(kIdsEnemigo);
  int32_t Silencio = 0;
  std::vector<TEstadoJugadorFase> Estados;
  std::array<TEstados, 9> FTeclas{};
  TTeclado Teclado;
  TMandos Mandos;
  TAleatorio Azar{7};
  TRelojManual Reloj;
  TMezcladorFalso Mezcla{Reloj};
  CarpetaTemporal Perfiles;
  CarpetaTemporal CarpetaSonidos;
  std::map<std::string, std::string> FTextos;

  bool Servidor = true, EnMarcha = true, Online = false, FinPermitido = true;
  bool Invulnerabilidad = false, ConTodosObjetos = false, ConTransparencias = true, ConCanalAlpha = true;
  bool Chat = false, Prediccion = false;
  double Divisor = 1.0;
  int Vidas = 3;

  // Record.
  std::vector<TLote> Lotes;
  std::vector<std::pair<int, std::string>> Quitados;
  std::vector<std::pair<std::string, std::string>> LineasChat;
  std::vector<TJugador*> Llegadas, Records, SeFueron;
  std::vector<double> Limpiezas;
  std::vector<int> SegundosExtra;
  int TiemposIniciados = 0, EstadosEnviados = 0, TiempoOnlineReiniciado = 0, MasterRecuperado = 0;

  TDXImageList Imagenes;
  TDXImageList ImagenesObjetos;
  std::unique_ptr<TVRXSonido> FSonido;
  TDXDraw Superficie{TModoSuperficie::Nula};
  TSpriteEngine MotorJuego{Superficie};
  std::unique_ptr<TVRXMapa> Mapa;
};

// An enemy as a shot sees it: records the hits it was asked about.
class EnemigoFalso : public TEnemigo {
public:
  struct TToque {
    int X, Y, Profundidad, Potencia;
  };
  explicit EnemigoFalso(TSpriteEngine& motor, int16_t resultado = 1) : TEnemigo(motor), Resultado(resultado) {}
  int16_t Tocar(TJugador* jugador, int x, int y, int profundidad, int16_t potencia) override {
    Toques.push_back(TToque{x, y, profundidad, potencia});
    Autor = jugador;
    return Resultado;
  }
  int16_t Resultado;
  std::vector<TToque> Toques;
  TJugador* Autor = nullptr;
};

}  // namespace pruebas
