// The run of a game: choosing, loading, clocking, finishing and unloading
// stages, the results, the progression by level, and the two endings.
#include <algorithm>
#include <cstdio>

#include "actors/Efectos.h"
#include "actors/Enemigo.h"
#include "actors/Jugador.h"
#include "actors/Monstruo.h"
#include "engine/VRXObjetos.h"
#include "platform/Conversion.h"
#include "platform/Navegador.h"
#include "platform/Texto.h"
#include "shell/ElegirMapa.h"
#include "shell/Mensaje.h"
#include "shell/Principal.h"
#include "skin/VRXSkin.h"
#include "sound/VRXSonido.h"

// Fills the catalogue from the stage folder, giving each stage the default preview when it has
// none of its own; each warning is converted from Cp1252 to UTF-8 before it is printed to stderr.
void TF_Principal::CargarCatalogoFases() {
  std::vector<std::string> avisos;
  CargarCatalogo(Catalogo, Rutas.Resolver("Mapas"), kTipoJuego, DXImageList.Find("PreviewDefecto"),
                 DXImageListPreviews, &avisos);
  // Said once per scan; the stage is listed with the default preview.
  for (const std::string& a : avisos) std::fprintf(stderr, "%s\n", texto::Cp1252AUtf8(a).c_str());
}

// Catalogue folders are stored upper-cased, so the argument is upper-cased before the comparison,
// which makes the lookup case-blind; returns null when no entry matches.
TVRXInfoMapa* TF_Principal::InfoCatalogo(const std::string& carpeta) {
  const std::string clave = texto::Mayusculas(carpeta);
  for (auto& e : Catalogo)
    if (e->Carpeta == clave) return e.get();
  return nullptr;
}

// The stage to offer: the current one, else the first one of this level not
// yet completed in this game.
static int EntradaInicial(const std::vector<std::unique_ptr<TVRXInfoMapa>>& catalogo, int indice, int numeroFase) {
  // An empty catalogue, or a level whose stages are all passed, also gives 0.
  if (indice >= 0) return indice;
  for (size_t i = 0; i < catalogo.size(); ++i)
    if (!catalogo[i]->Pasada && catalogo[i]->Nivel == numeroFase) return static_cast<int>(i);
  return 0;
}

// Returns mr::None without opening anything when the program is ending or a chooser is already
// open; VentanaElegirMapa is the guard against a second one.
int TF_Principal::ElegirFase() {
  if (App.Terminado() || VentanaElegirMapa) return mr::None;
  App.FijarPuntero(TAplicacion::TPuntero::Flecha);
  EmpezarMusica("MAPA", -1, 500);
  int resultado = mr::None;
  std::string carpeta;
  bool otra = false;
  {
    // The window is scoped to this block, and VentanaElegirMapa is cleared before the block ends,
    // so the pointer never outlives the window.
    TF_ElegirMapa ventana(*this);
    ventana.IndiceSeleccion = EntradaInicial(Catalogo, IndiceFase, NumeroFase);
    VentanaElegirMapa = &ventana;
    SeleccionVisible = true;
    resultado = ventana.ShowModal();
    SeleccionVisible = false;
    VentanaElegirMapa = nullptr;
    const int elegido = ventana.IndiceSeleccionado();
    if (elegido >= 0) {
      carpeta = Catalogo[static_cast<size_t>(elegido)]->Carpeta;
      // Picking the stage already loaded leaves otra false, so the same stage is not loaded again.
      otra = elegido != IndiceFase;
    }
  }
  // The key or button that closed the window must not act again in the game.
  EstadosPrevios = DXInput.States;
  if (App.Terminado()) return resultado;
  if (Sonido) Sonido->DetenerMusica(1000);
  // Only the server loads the choice; a Salir result drops back to the menu instead.
  if (resultado == rElegir::CargarMapa && otra) {
    // (The choice is announced to the other computers here once there are online games.)
    if (Servidor) CargarFase(carpeta);
  } else if (resultado == rElegir::Salir) {
    SalirAlMenu();
  }
  App.FijarPuntero(TAplicacion::TPuntero::Oculto);
  // With nobody in the game, a hint is posted; online it also names the chat key.
  if (ListaJugadores.empty() && Pantalla == pnJuego) {
    AnadirLineaChat("CPU", Msg("m97"));
    if (JuegoOnline) AnadirLineaChat("CPU", Msg("m111") + " " + NombreTecla(Teclas.Chat));
  }
  return resultado;
}

// A single-space name restarts the whole game: passes are cleared, players are fully reset, and
// play returns to level 1 with no stage. An empty name only unloads the stage. Any other name
// loads that folder.
void TF_Principal::CargarFase(const std::string& pedido) {
  std::string nombre = pedido;
  if (Sonido) Sonido->DetenerMusica(1000);
  bool reinicio = false;
  if (nombre != " ") {
    if (!nombre.empty()) MostrarEspera(Msg("m54") + nombre + "...");
    InfoFaseActual.Nombre.clear();
    InfoFaseActual.Nivel = 0;
  } else {
    for (auto& e : Catalogo) e->Pasada = false;
    for (TJugador* j : ListaJugadores) j->Reiniciar(true, true, true, false);
    nombre.clear();
    NumeroFase = 1;
    IndiceFase = -1;
    FaseActual.clear();
    InfoFaseActual = TVRXInfoMapa();
    reinicio = true;
  }
  // Every player gets the partial reset; after a restart none keeps FConMapa.
  for (TJugador* j : ListaJugadores) {
    j->Reiniciar(false, false, true, false);
    j->FConMapa = !reinicio;
  }
  // The old stage is unloaded before the new map is built, so its sprites and music are gone
  // first.
  DescargarFase();

  if (!nombre.empty()) {
    Mapa = std::make_unique<TVRXMapa>(DXSpriteEngine, kTipoJuego, Rutas.Resolver("Mapas\\" + nombre),
                                      Rutas.Resolver("Enemigos"));
    Mapa->Transparencias = Transparencias;
    Mapa->CanalAlpha = static_cast<int16_t>(CanalAlpha);
    bool sinMensaje = false;
    // Estado 0 means the map opened; the clock starts here, before events and map are read.
    if (Mapa->Estado == 0) {
      IniciarTiempo();
      InicioFase = App.Reloj().Ahora();
      // Zones are given in blocks; the game compares depths.
      bool ok = Mapa->CargarEventos();
      for (auto* lista : {&Mapa->EventosEnemigos, &Mapa->EventosFase})
        for (auto& e : *lista) {
          // Scaled by 1024 and clamped to int32 by Acotar: a zone from block 3 to 5 becomes 3072
          // to 5120.
          e->Inicio = Acotar<int32_t>(e->Inicio * 1024.0);
          e->Fin = Acotar<int32_t>(e->Fin * 1024.0);
        }
      ok = ok && Mapa->CargarMapa();
      // A failed read that set no status of its own gets 12, which takes the generic message
      // below.
      if (!ok && Mapa->Estado == 0) Mapa->Estado = 12;
      sinMensaje = !ok;
    }
    if (Mapa->Estado == 0) {
      // The ladder at the end of a shortcut's bonus stretch.
      if (TImagen* escalera = DXImageList.Find("AtajoEscalera")) {
        // The ladder is placed 100 blocks past the map's length, in the type-1 object list,
        // ordered by depth and played only once.
        auto* o = DXSpriteEngine.Crear<TVRXObjetoMapa>(Mapa.get());
        o->FijarImagen(escalera);
        o->Grafico = "AtajoEscalera";
        o->Tipo = 1;
        o->PorProfundidad = true;
        o->Bloque = Mapa->LargoMapa + 100;
        o->AnimLooped = false;
        o->SetZ(5);
        o->ColocarObjeto();
        Mapa->Objetos[ListaDeTipo(1)].push_back(o);
      }
      DXSpriteEngine.WorldX = MargenX - 40;
      DXSpriteEngine.WorldY = 0;
      if (Sonido) {
        // Entry 0 is skipped. Each later non-empty, resolvable file is loaded as "Mapa" plus its
        // index, the same names DescargarFase unloads. The first failure is reported and ends the
        // loop.
        for (int n = 1; n < static_cast<int>(Mapa->InfoMusicas.size()); ++n) {
          std::string fichero = texto::Recortar(Mapa->InfoMusicas[static_cast<size_t>(n)].Fichero);
          if (fichero.empty()) continue;
          std::string ruta = Mapa->Fichero("Musicas\\" + fichero);
          if (ruta.empty()) continue;
          if (!Sonido->CargarMusica("Mapa" + std::to_string(n), ruta)) {
            MostrarMensaje(Msg("m18") + " " + fichero, "", Msg("b1"), "");
            break;
          }
        }
      }
      FaseActual = nombre;
      IndiceFase = -1;
      // The index comes from an upper-cased folder match, and the last match wins. A stage outside
      // the catalogue keeps -1 and an empty Huella.
      const std::string clave = texto::Mayusculas(nombre);
      for (size_t i = 0; i < Catalogo.size(); ++i)
        if (Catalogo[i]->Carpeta == clave) IndiceFase = static_cast<int>(i);
      InfoFaseActual.Carpeta = clave;
      InfoFaseActual.Nombre = Mapa->Nombre;
      InfoFaseActual.Nivel = Mapa->Nivel;
      InfoFaseActual.Version = std::to_string(Mapa->Version);
      InfoFaseActual.Huella = IndiceFase >= 0 ? Catalogo[static_cast<size_t>(IndiceFase)]->Huella : std::string();
      Mapa->ColocarEventosIniciales(Juego());
      // When the focused player is not local, focus moves to the first local player, if there is
      // one.
      if (!JugadorEnfocado || !JugadorEnfocado->FLocal) {
        if (TJugador* j = PrimerJugadorLocal()) {
          JugadorEnfocado = j;
          for (TJugador* o : ListaJugadores) o->FEnfocado = o == j;
        }
      }
    } else {
      // Status and URL are copied first because DescargarFase destroys the map.
      const int estado = Mapa->Estado;
      const std::string url = Mapa->URL;
      DescargarFase();
      FaseActual.clear();
      IndiceFase = -1;
      CerrarEspera();
      const char* clave = nullptr;
      // Each known status has its own message; any other status, including 12, falls to m32.
      switch (estado) {
        case 1: clave = "m13"; break;
        case 2: clave = "m14"; break;
        case 3: clave = "m15"; break;
        case 4: clave = "m16"; break;
        case 5: clave = "m17"; break;
        case 7: clave = "m19"; break;
        case 8: clave = "m20"; break;
        case 13: clave = "m108"; break;
        case 14: clave = "m166"; break;
        default: clave = "m32"; break;  // a stage that cannot be read at all is still reported
      }
      // Status 1 with a valid address offers to open it. Choosing the first button opens the
      // address and closes the program.
      if (estado == 1 && DireccionWebValida(url)) {
        if (MostrarMensaje(Msg("m13") + "\r\r" + Msg("m90"), Msg("b3"), "", Msg("b4")) == 1) {
          MostrarEspera(Msg("m62"));
          AbrirDireccion(url);
          CerrarSinPreguntar(0);
        }
      } else if (clave && !(sinMensaje && estado == 0)) {
        MostrarMensaje(Msg(clave), "", Msg("b1"), "");
      }
    }
  } else {
    FaseActual.clear();
    IndiceFase = -1;
  }
  // (The stage state goes to every peer here in an online game.)
  if (FaseActual.empty())
    for (TJugador* j : ListaJugadores)
      if (j->FLocal) j->FConMapa = false;
  // The results table is cleared on every call, whether the stage loaded or not.
  Resultados.fill(TCadenaFin());
  CerrarEspera();
}

// Music is unloaded while Mapa still exists, because its music list gives the names.
void TF_Principal::DescargarFase() {
  FaseActual.clear();
  if (Sonido) {
    Sonido->DetenerMusica(0);
    Sonido->PararCanal(-1);
    if (Mapa)
      for (int n = 1; n < static_cast<int>(Mapa->InfoMusicas.size()); ++n)
        if (!Mapa->InfoMusicas[static_cast<size_t>(n)].Fichero.empty())
          Sonido->DescargarMusica("Mapa" + std::to_string(n));
  }
  // Shots, bubbles, explosions and enemies are hidden and marked dead; the engine then runs a move
  // and a purge twice.
  for (int i = 0; i < DXSpriteEngine.Count(); ++i) {
    TSprite* s = DXSpriteEngine.Items(i);
    if (dynamic_cast<TDisparo*>(s) || dynamic_cast<TBurbujas*>(s) || dynamic_cast<TExplosion*>(s) ||
        dynamic_cast<TEnemigo*>(s)) {
      s->Visible = false;
      s->Dead();
    }
  }
  DXSpriteEngine.Move(1);
  DXSpriteEngine.Dead();
  DXSpriteEngine.Move(1);
  DXSpriteEngine.Dead();
  // The map is freed only after its sprites are purged; the enemy and monster lists are emptied
  // with it.
  Mapa.reset();
  ListaEnemigos.clear();
  ListaMonstruos.clear();
}

// InicioTiempo holds the deadline. Offline it is the map's time ahead of now, with negatives taken
// as 0: 90 gives 90000 ms and about 90 seconds left. Online it is a fixed 10 s ahead, and the
// server stops the clock.
int TF_Principal::IniciarTiempo() {
  const uint32_t ahora = App.Reloj().Ahora();
  if (JuegoOnline) {
    if (Servidor) TiempoEnMarcha = false;
    InicioTiempo = ahora + 10000;
  } else {
    TiempoEnMarcha = true;
    InicioTiempo = ahora + (Mapa ? static_cast<uint32_t>(std::max<int>(Mapa->Tiempo, 0)) * 1000u : 0u);
  }
  AlarmaDada = false;
  SegundosRestantes = SegundosHasta(InicioTiempo, ahora);
  return SegundosRestantes;
}

// Places of 100 or more are ignored: places 1, 2 and 100 give 3; none give 1.
int TF_Principal::SiguientePuesto() const {
  int mayor = 0;
  for (TJugador* j : ListaJugadores)
    if (j->FPuesto < 100) mayor = std::max<int>(mayor, j->FPuesto);
  return std::max(1, mayor + 1);
}

bool TF_Principal::PuedeTerminarFase() const { return FaseTerminable(ListaMonstruos); }

void TF_Principal::JugadorLlegaMeta(TJugador* jugador) {
  // Variant 0 when no boss lives; otherwise the parity of the remaining seconds picks 2 or 1.
  // Music plays for the focused player, or whenever bosses live.
  const int a = !HayJefesVivos(ListaMonstruos) ? 0 : (SegundosRestantes % 2 == 0 ? 2 : 1);
  if (jugador == JugadorEnfocado || a > 0) EmpezarMusica("META" + std::to_string(a), 0, 500);
  if (jugador) {
    jugador->FLlegado = true;
    // 20 points per remaining second: 30 s left gives 600.
    jugador->SumarPuntos(SegundosRestantes * 20);
  }
  // The stable sort keeps the current order among equal arrivals.
  std::stable_sort(ListaJugadores.begin(), ListaJugadores.end(),
                   [](TJugador* x, TJugador* y) { return CompararLlegada(x, y) < 0; });
  int primero = 0;
  // Rows 1 to 8 come from players 0 to 7 in arrival order, and rows past the player count stay
  // empty. Only a first row that arrived wins, and only with two or more players.
  for (int i = 1; i <= 8; ++i) {
    TCadenaFin& fila = Resultados[static_cast<size_t>(i)];
    fila = TCadenaFin();
    if (static_cast<int>(ListaJugadores.size()) < i) continue;
    TJugador* q = ListaJugadores[static_cast<size_t>(i - 1)];
    fila.Nombre = q->FNombre.substr(0, 9);
    fila.Puntos = Truncar(q->FPuntosFase);
    fila.Medalla = q->FLlegado;
    fila.Ganador = q->FLlegado && i == 1 && ListaJugadores.size() > 1;
    fila.Local = q->FLocal;
    fila.Numero = q->FNumero;
    if (i == 1) primero = q->FNumero;
    // Only the arriving local player's record is raised.
    if (jugador && jugador->FLocal && q == jugador) Juego().SubirRecord(jugador, fila.Medalla, fila.Ganador);
  }
  bool completada = false;
  // A stage counts as completed when some arrived player is deeper than 90000.
  for (TJugador* j : ListaJugadores)
    if (j->FLlegado && j->Profundidad > 90000) completada = true;
  if (completada && Mapa) {
    // Completing level 12 raises NumeroFase to at least 13; it never goes down.
    if (Mapa->Nivel > 0) NumeroFase = std::max<int>(NumeroFase, Mapa->Nivel + 1);
    if (TVRXInfoMapa* e = InfoCatalogo(FaseActual)) e->Pasada = true;
    if (!FinalEnCurso) {
      const char* final = nullptr;
      // An ending starts only when the completed level is exactly one below NumeroFase: 12 with
      // 13, or 24 with 25.
      if (NumeroFase == 13 && Mapa->Nivel == 12) final = "Final1.skn";
      else if (NumeroFase == 25 && Mapa->Nivel == 24) final = "Final2.skn";
      if (final) {
        FinalEnCurso = true;
        TiempoFinal = 0;
        if (SkinMenu) {
          SkinMenu->CargarSkin(Mensajes.CharsetIdioma, final);
          SkinMenu->FijarJugador(static_cast<int16_t>(primero));
          SkinMenu->ReiniciarReloj();
        }
      }
    }
  }
  // While an ending runs, every player counts as arrived.
  if (FinalEnCurso)
    for (TJugador* j : ListaJugadores) j->FLlegado = true;
}

// Local players still running die with a message. They count as arrived only if someone else got
// there, and then the results are rebuilt with no arriving player, so no time bonus is given.
void TF_Principal::TiempoAgotado() {
  AlarmaDada = false;
  bool alguien = false;
  for (TJugador* j : ListaJugadores)
    if (j->FLlegado) alguien = true;
  for (TJugador* j : ListaJugadores) {
    if (!j->FLocal || j->FLlegado) continue;
    j->FMuerte = 1;
    AnadirLineaChat(j->FNombre, Msg("m135"));
    j->FLlegado = alguien;
  }
  if (alguien) JugadorLlegaMeta(nullptr);
}
