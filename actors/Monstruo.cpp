/*
 * Runs the stage bosses: building one places up to five core sprites from its definition and adds
 * it to the game's boss list, and destroying it removes it again. Each frame a kind's DoMove calls
 * Preparar for the phase counter and target, then moves and fires (only the server decides; other
 * computers fire when FDisparar is set), then PasoJefe counts stomps, sets the core frames and
 * runs the shared enemy step. When every existing core is broken, Romper runs once and calls the
 * kind's AlCaer. Cores and the stomper's shock wave keep a back pointer to their boss, and
 * whichever side is destroyed first clears the other's link.
 */
#include "actors/Monstruo.h"

#include <algorithm>
#include <cmath>

#include "actors/Enemigos.h"
#include "actors/Juego.h"
#include "actors/Jugador.h"
#include "platform/Conversion.h"
#include "platform/Imagenes.h"
#include "platform/Reloj.h"
#include "sound/VRXSonido.h"

namespace {

constexpr int32_t kAlcanceJefe = 20000;   // depth within which a boss acts
constexpr double kAlcancePisoton = 200;   // depth of a stomp
constexpr double kAnchoPisoton = 50;      // pixels from a core's centre
// FaseTerminable compares this against TiempoCaido, which counts from the reset in Romper.
constexpr int32_t kEsperaFinal = 3000;    // ms from a boss's fall to the open finish line

// Gives 0 when the sprite has no image, so callers must clamp the frames they derive from it.
int CuadrosImagen(const TImageSprite& s) { return s.Image ? s.Image->PatternCount() : 0; }

}  // namespace

// ---------------------------------------------------------------------------
// Cores and the stomper's shock wave

TNucleo::~TNucleo() {
  // Returns early when the boss was destroyed first, since its destructor already cleared Dueno.
  if (!Dueno) return;
  // Clears the boss's pointer to this core so the boss never touches the freed sprite.
  for (auto& n : Dueno->FNucleos)
    if (n.Sprite == this) n.Sprite = nullptr;
}

TAtacante::TAtacante(TSpriteEngine& motor, IJuego& juego, const std::string& variante)
    : TEnemigo(motor, juego, 0, "A", 0, "N") {
  FijarImagen(ImagenEnemigo(juego, "Bos2_02", variante));
  SetZ(10);
  FGolpes = 32000;
  // The wave hurts but cannot be destroyed or stomped, and it starts hidden; the stomper shows it
  // only during the harmful part of its attack.
  FDestructible = false;
  FDanino = true;
  FConSombra = false;
  FNoAplastable = true;
  // Loops only when the picture has more than one frame.
  AnimLooped = AnimCount > 1;
  AnimPos = 0;
  Visible = false;
}

TAtacante::~TAtacante() {
  // Clears the stomper's pointer only if it still points at this wave.
  if (Dueno && Dueno->FAtacante == this) Dueno->FAtacante = nullptr;
}

// ---------------------------------------------------------------------------
// The boss base

TMonstruo::TMonstruo(TSpriteEngine& motor, IJuego& juego, int32_t id, const std::string& variante, int32_t tipo)
    : TEnemigo(motor, juego, id, variante, tipo, "M") {
  SetZ(6);
  FSincronizado = true;
  // Without a definition for this kind and variant, FDefinicion keeps its default values.
  if (const TVRXInfoBoss* d = DefinicionJefe(juego, tipo, variante)) FDefinicion = *d;

  const TVRXMapa* mapa = juego.MapaCargado();
  const std::string base = "BosCo" + NumeroDosCifras(tipo);
  for (int i = 1; i <= 5; ++i) {
    const TVRXInfoCore& c = FDefinicion.Cores[static_cast<size_t>(i)];
    // Skips slots the definition does not mark as cores, and every slot when no map is loaded.
    if (!c.Core || !mapa) continue;
    TImagen* img = mapa->ImagenesEnemigos.Find(base + variante + std::to_string(i));
    // Only core 1 falls back to variant A's picture.
    if (!img && i == 1) img = mapa->ImagenesEnemigos.Find(base + "A1");
    if (!img) continue;  // a core without its picture is dropped
    TNucleoJefe& n = FNucleos[static_cast<size_t>(i)];
    n.Existe = true;
    n.X = c.XCore;
    n.Y = c.YCore;
    n.Grafico = c.GfxCore;
    n.FramesH = c.FramesH;
    n.FramesV = c.FramesV;
    n.Golpes = 0;
    // Each core needs four stomps; Roto compares Golpes with this.
    n.Necesarios = 4;
    // The engine owns the sprite, and Dueno links it back so either side can unlink the other.
    n.Sprite = Engine.Crear<TNucleo>();
    n.Sprite->Dueno = this;
    n.Sprite->FijarImagen(img);
    n.Sprite->PorProfundidad = true;
    n.Sprite->AnimLooped = false;
    // A speed of 0 leaves the frame entirely to ColocarNucleos.
    n.Sprite->AnimSpeed = 0;
    // Drawn just above the boss.
    n.Sprite->SetZ(Z() + 1);
    n.Sprite->X = c.XCore;
    n.Sprite->Y = c.YCore;
  }
  FLaseres = FDefinicion.Lasers;
  FDisparoX = FDefinicion.NormalShootX;
  FDisparoY = FDefinicion.NormalShootY;
  FCajaColision = {FDefinicion.ColisionX1, FDefinicion.ColisionX2, FDefinicion.ColisionY1, FDefinicion.ColisionY2};
  // Each kind's constructor overwrites both with its own period.
  FPeriodo = FTiempoDisparo = 3000;
  // One character per player number 1..8, '1' when that player was jumping in the previous frame.
  FSaltoPrevio = "00000000";
  // Shots never reach the cores: they are broken by stomping only.
  for (int i = 1; i <= 4; ++i) FNucleos[static_cast<size_t>(i)].Blindado = true;
  FPuntosRotura = 1000;
  FPuntosGolpe = 0;
  FExplosionRotura = 1;
  FExplosionGolpe = -1;
  FExplosionNucleo = -1;
  FDanino = false;
  // FaseTerminable and HayJefesVivos read this list; the destructor takes the boss out again.
  juego.ListaMonstruos().push_back(this);
}

TMonstruo::~TMonstruo() {
  // Clearing Dueno first stops TNucleo's destructor from writing into this boss; the engine then
  // frees the hidden sprites marked Dead.
  for (auto& n : FNucleos) {
    if (!n.Sprite) continue;
    n.Sprite->Dueno = nullptr;
    n.Sprite->Visible = false;
    n.Sprite->Dead();
    n.Sprite = nullptr;
  }
  if (FJuego) {
    auto& lista = FJuego->ListaMonstruos();
    // Erase-remove drops every entry for this boss.
    lista.erase(std::remove(lista.begin(), lista.end(), this), lista.end());
  }
}

int16_t TMonstruo::Tocar(TJugador* jugador, int x, int y, int profundidad, int16_t potencia) {
  // A fallen boss takes no more hits.
  if (FRoto) return 0;
  return TEnemigo::Tocar(jugador, x, y, profundidad, potencia);
}

int16_t TMonstruo::GolpesParte(int parte) const {
  // Parts 1..5 report a core's stomp count; any other part reports body damage.
  if (parte >= 1 && parte <= 5) return FNucleos[static_cast<size_t>(parte)].Golpes;
  return FDanyo;
}

void TMonstruo::AplicarGolpes(int parte, int golpes) {
  if (parte < 1 || parte > 5) {
    TEnemigo::AplicarGolpes(parte, golpes);
    return;
  }
  TNucleoJefe& n = FNucleos[static_cast<size_t>(parte)];
  if (!n.Existe) return;
  // Keeping the larger count means a late or repeated message never lowers it: a local 3 with an
  // incoming 2 stays 3.
  n.Golpes = std::max<int16_t>(n.Golpes, Acotar<int16_t>(golpes));
  // Completing the last core makes the boss fall here as well.
  if (NucleosRotos()) Romper();
}

// True only when at least one core exists and every existing core is broken, so a boss without
// cores never falls this way.
bool TMonstruo::NucleosRotos() const {
  bool alguno = false;
  for (int i = 1; i <= 5; ++i) {
    const TNucleoJefe& n = FNucleos[static_cast<size_t>(i)];
    if (!n.Existe) continue;
    if (!n.Roto()) return false;
    alguno = true;
  }
  return alguno;
}

void TMonstruo::Romper() {
  // PasoJefe calls this every frame after the fall, and this guard makes those calls do nothing.
  if (FRoto) return;
  FRoto = true;
  // Resetting the lifetime makes FTiempoVida count from the fall, driving the death frames and
  // TiempoCaido.
  FTiempoVida = 0;
  if (FJuego && FJuego->Sonido()) FJuego->Sonido()->ReproducirSonido("GRITO");
  if (FSincronizado) Difundir(MensajeEnemigo(FParte, FReserva));
  Explotar(FExplosionRotura, CentroX(), CentroY());
  // Gives the kind its hook to switch to its fall animation.
  AlCaer();
}

TJugador* TMonstruo::Preparar() {
  if (!FJuego->MapaCargado()) {
    // Without a loaded map the boss removes itself; callers check Muerto right after.
    Dead();
    return nullptr;
  }
  // FParte steps 0,1,...,5,0 each frame, and it is the part named in the messages that Romper and
  // DispararJefe send.
  FParteCiclo = (FParteCiclo + 1) % 6;
  FParte = FParteCiclo;
  // The cycle still advances for a fallen boss, but it gets no target.
  if (FRoto) return nullptr;
  TJugador* o = JugadorMasCercano(*FJuego, Profundidad, CentroX(), CentroY());
  FijarObjetivo(o);
  // The target is stored even when it is farther than kAlcanceJefe, but null is returned then.
  if (!o || std::fabs(o->Profundidad - Profundidad) > kAlcanceJefe) return nullptr;
  return o;
}

bool TMonstruo::DadoJefe(const TJugador& o) const {
  // A dice shot needs the timer past the period, a positive probability, a roll of exactly 1 from
  // Random(FProbabilidadDisparo) and the target within 1500 of depth.
  return FTiempoDisparo > FPeriodo && FProbabilidadDisparo > 0 &&
         FJuego->Aleatorio().Random(FProbabilidadDisparo) == 1 && std::fabs(o.Profundidad - Profundidad) <= 1500;
}

void TMonstruo::DispararJefe(int tipo, double cx, double cy, double profundidad, TJugador* o, bool porDado) {
  // Clears a pending request and restarts the shot timer, even when NuevoEnemigo returns null.
  FDisparar = false;
  FTiempoDisparo = 0;
  Sonar("DISPAROMONSTRUO");
  if (TEnemigoComun* b = NuevoEnemigo(*FJuego, tipo, 0, FVariante)) {
    b->SetZ(Z() + 1);
    // Centres the projectile on (cx, cy).
    b->X = cx - b->Width / 2.0;
    b->Y = cy - b->Height / 2.0;
    b->Profundidad = profundidad;
    // Speed is FParametros[1] / 256, so 512 gives 2.0.
    b->FVelocidad = FParametros[1] / 256.0;
    b->FijarObjetivo(o);
    // The walker's projectile aims from its corner, the flyer's block from its centre.
    if (tipo == 5)
      b->Apuntar(b->FVelocidad, b->X, b->Y, o);
    else
      b->Apuntar(b->FVelocidad, cx, cy, o);
  }
  // Only dice-chosen shots are broadcast; shots made on request pass false.
  if (porDado) {
    FCambio = true;  // the others fire too
    Difundir(MensajeEnemigo(FParte, FReserva));
  }
}

void TMonstruo::Pisotones() {
  for (TJugador* p : FJuego->ListaJugadores()) {
    // Counts only living local players numbered 1..8, matching FSaltoPrevio's eight slots.
    if (!p || p->Muerto() || !p->FLocal || p->FNumero < 1 || p->FNumero > 8) continue;
    char& previo = FSaltoPrevio[static_cast<size_t>(p->FNumero - 1)];
    // A landing is jumping in the previous frame but not now.
    const bool aterriza = previo == '1' && !p->FSaltando;
    if (aterriza && !FRoto && std::fabs(p->Profundidad - Profundidad) < kAlcancePisoton) {
      for (int i = 1; i <= 5; ++i) {
        TNucleoJefe& n = FNucleos[static_cast<size_t>(i)];
        if (!n.Existe || n.Roto() || !n.Sprite) continue;
        // The player's centre must be under 50 pixels from the core's centre horizontally.
        if (!(std::fabs(p->CentroX() - (n.Sprite->X + n.Sprite->Width / 2.0)) < kAnchoPisoton)) continue;
        Sonar("PIVOTE");
        // One landing can hit several cores whose centres are within range.
        ++n.Golpes;
        // The message names the core index as its part.
        Difundir(MensajeEnemigo(i, FReserva));
        if (NucleosRotos()) Romper();
      }
    }
    // Recorded every frame, even for a fallen boss or a player out of reach, so landing detection
    // stays current.
    previo = p->FSaltando ? '1' : '0';
  }
}

void TMonstruo::ColocarNucleos() {
  for (int i = 1; i <= 5; ++i) {
    TNucleoJefe& n = FNucleos[static_cast<size_t>(i)];
    if (!n.Existe || !n.Sprite) continue;
    // Bloque is depth / 1024.
    n.Sprite->Bloque = Profundidad / 1024;
    const int cuadros = CuadrosImagen(*n.Sprite);
    // A broken core shows its last frame, while an unbroken one shows its share of the frames and
    // stops one frame short. With 5 frames and 3 of 4 stomps the frame is min(3, trunc(3/4*4)) =
    // 3; once broken it is 4.
    int f = n.Roto() ? cuadros - 1
                     : std::min(cuadros - 2, Truncar(static_cast<double>(n.Golpes) / n.Necesarios * (cuadros - 1)));
    n.Sprite->AnimStart = 0;
    // The clamp covers pictures with 0 or 1 frames, where the formula gives negatives.
    n.Sprite->AnimPos = std::clamp(f, 0, std::max(0, cuadros - 1));
  }
}

void TMonstruo::PasoJefe(double moveCount) {
  if (FRoto) {
    Romper();  // (nothing the second time)
  } else {
    // Stomps and core frames run only while the boss stands; the shared step runs always.
    Pisotones();
    ColocarNucleos();
  }
  TEnemigo::DoMove(moveCount);
}

TMonstruo* NuevoMonstruo(IJuego& juego, int tipo, int32_t id, const std::string& variante) {
  TSpriteEngine& m = juego.Motor();
  // Only kinds 1..3 are made; any other kind gives null.
  switch (tipo) {
    case 1: return m.Crear<TMonstruo1>(juego, id, variante);
    case 2: return m.Crear<TMonstruo2>(juego, id, variante);
    case 3: return m.Crear<TMonstruo3>(juego, id, variante);
    default: return nullptr;
  }
}

bool FaseTerminable(const std::vector<TMonstruo*>& monstruos) {
  // No boss, or a null first entry, opens the finish line.
  if (monstruos.empty() || !monstruos.front()) return true;
  // Only the first boss counts; TiempoCaido is -1 while it stands, so this stays false until it
  // falls.
  return monstruos.front()->FRoto && monstruos.front()->TiempoCaido() > kEsperaFinal;
}

bool HayJefesVivos(const std::vector<TMonstruo*>& monstruos) {
  // Null entries are ignored.
  return std::any_of(monstruos.begin(), monstruos.end(), [](const TMonstruo* m) { return m && !m->FRoto; });
}

// ---------------------------------------------------------------------------
// 1 the walker

TMonstruo1::TMonstruo1(TSpriteEngine& motor, IJuego& juego, int32_t id, const std::string& variante)
    : TMonstruo(motor, juego, id, variante, 1) {
  FijarImagen(ImagenEnemigo(juego, "Boss_01", variante));
  AnimLooped = false;
  AnimSpeed = FDefinicion.AnimSpeed;
  // Overrides the base period of 3000.
  FPeriodo = FTiempoDisparo = 2000;
  FConSombra = false;
}

void TMonstruo1::DoMove(double moveCount) {
  TJugador* o = Preparar();
  // Preparar may have called Dead, so nothing more runs.
  if (Muerto()) return;
  if (FRoto) {
    // Fallen frames 9, 10, 11: 0 to 1023 ms gives 9, 1024 to 2047 gives 10, and later gives 11.
    AnimPos = 9 + std::min(2, Truncar(FTiempoVida / 1024.0));
  } else if (o) {
    if (FJuego->EsServidor()) {
      // No walking for 1000 ms after a shot.
      if (FTiempoDisparo > 1000) {
        if (std::fabs(o->Profundidad - Profundidad) >= 2500) {
          AnimPos = 1;
        } else {
          // With FVelocidad 0.25 a step comes every 1250 ms.
          const double t = 2500 - 5000 * FVelocidad;  // between steps
          const double c = CentroX(), oc = o->CentroX();
          // More than 120 pixels right of the target, the step cycles FPaso 1,0,2, moving 24
          // pixels left only on the wrap to 2, so once every three steps.
          if (c > oc + 120 && FTiempoVida > t) {
            if (--FPaso < 0) FPaso = 2;
            if (FPaso == 2) X -= 24;
            FTiempoVida = 0;
          } else if (c < oc - 120 && FTiempoVida > t) {
            if (++FPaso > 2) FPaso = 0;
            if (FPaso == 0) X += 24;
            FTiempoVida = 0;
          } else if (FTiempoVida > t) {
            FPaso = 1;
            if (FTiempoVida > 3000) {
              if (FJuego->Aleatorio().Random(2) == 1) {
                FPaso = 0;
                X -= 24;
              } else {
                FPaso = 2;
                X += 24;
              }
              FTiempoVida = 0;
            }
          }
          // The frame row is picked by side: +3 when more than 80 right of the target, +6 when
          // more than 80 left, so step 2 left of the target is frame 8.
          AnimPos = FPaso + (c > oc + 80 ? 3 : (c < oc - 80 ? 6 : 0));
        }
      }
      // The request is saved before DispararJefe clears it, so a requested shot is not broadcast
      // again.
      const bool pedido = FDisparar;
      if (pedido || DadoJefe(*o)) {
        const int f = Truncar(AnimPos);
        // The shot origin shifts by frame group: frames 0..2 by 0, 3..5 by 206, later frames by
        // 50.
        const int desvio = f <= 2 ? 0 : (f <= 5 ? 206 : 50);
        DispararJefe(5, X + FDisparoX + desvio, Y + FDisparoY, Profundidad, o, !pedido);
      }
    } else if (FDisparar) {
      const int f = Truncar(AnimPos);
      const int desvio = f <= 2 ? 0 : (f <= 5 ? 206 : 50);
      DispararJefe(5, X + FDisparoX + desvio, Y + FDisparoY, Profundidad, o, false);
    }
  }
  PasoJefe(moveCount);
}

// ---------------------------------------------------------------------------
// 2 the stomper

TMonstruo2::TMonstruo2(TSpriteEngine& motor, IJuego& juego, int32_t id, const std::string& variante)
    : TMonstruo(motor, juego, id, variante, 2) {
  FijarImagen(ImagenEnemigo(juego, "Boss_02", variante));
  // The server plays one row at a time; the others show the frame they hear of.
  if (juego.EsServidor()) AnimCount = CuadrosImagen(*this) / 5;
  AnimLooped = FDefinicion.Animado;
  AnimSpeed = FDefinicion.AnimSpeed;
  // Overrides the base period of 3000.
  FPeriodo = FTiempoDisparo = 1000;
  FConSombra = false;
  // Starts wandering to the right.
  FPaso = 1;
  FVelocidadAnimGuardada = AnimSpeed;
  // The wave is made with the boss and linked back to it.
  FAtacante = Engine.Crear<TAtacante>(juego, variante);
  FAtacante->Dueno = this;
  FAtacante->AnimSpeed = AnimSpeed;
}

TMonstruo2::~TMonstruo2() {
  if (FAtacante) FAtacante->Dueno = nullptr;
}

// Rows are 1-based: row 3 with 8 frames per row starts at frame 16.
void TMonstruo2::FijarFila(int fila) { AnimStart = (fila - 1) * AnimCount; }

void TMonstruo2::AlCaer() {
  // The whole image becomes one run, because DoMove picks fall frames by absolute index.
  AnimCount = CuadrosImagen(*this);
  AnimStart = 0;
  AnimLooped = false;
  FAtaque = false;
  // Its shock wave goes with it.
  if (FAtacante) {
    FAtacante->Visible = false;
    FAtacante->FDanino = false;
  }
}

void TMonstruo2::Atacar(const TJugador& o) {
  if (!FAtaque) {
    // Wandering: a new direction now and then, and whenever it left the screen.
    const double centro = X + Engine.WorldX + Width / 2.0;
    const double ancho = Engine.Surface.Width();
    const bool fuera = centro < 0 || centro >= ancho;
    const bool cambio = FJuego->Aleatorio().Random(40) == 1;
    if (cambio || fuera) {
      // On screen with the target not beyond the right edge, it turns right only if the target is
      // at or past X and a coin toss allows, and left otherwise; off the left edge it always turns
      // right.
      if (centro >= 0 && o.CentroX() <= X + Width)
        FPaso = (!fuera && o.CentroX() >= X && FJuego->Aleatorio().Random(2) == 1) ? 1 : -1;
      else
        FPaso = 1;
    }
    // Moves 8 pixels per frame times the speed in the chosen direction.
    X += FPaso * FVelocidad * 8;
    // e is the boss's centre minus the target's: target over 119 to the right gives row 3, near
    // gives row 1, over 119 to the left gives row 2, and beyond 1000 keeps the row.
    const int e = Redondear(CentroX() - o.CentroX());
    if (e >= -1000 && e < -119)
      FijarFila(3);
    else if (e >= -119 && e < 120)
      FijarFila(1);
    else if (e >= 120 && e <= 1000)
      FijarFila(2);
    // An attack needs the timer past the period and past 24 times the probability, with the target
    // under 100 pixels away.
    if (FTiempoDisparo > FPeriodo && FTiempoDisparo > 24 * FProbabilidadDisparo && std::abs(e) < 100) {
      FTiempoDisparo = 0;
      FijarFila(5);
      AnimLooped = false;
      FAtaque = true;
      FVelocidadAnimGuardada = AnimSpeed;
      // Speed 0 lets the timer below set every frame of the attack row.
      AnimSpeed = 0;
      AnimPos = 0;
    }
  }
  if (FAtaque) {
    // Wind-up, strike, the harmful hold, recovery: a quarter of the row each.
    const double q = AnimCount / 4.0;
    const int t = FTiempoDisparo;
    bool golpea = false;
    if (t < 800) {
      AnimPos = q * t / 800;
    } else if (t <= 1099) {
      AnimPos = q + q * (t - 799) / 300;
    } else if (t <= 1999) {
      AnimPos = 2 * q + q * (t - 1099) / 900;
      golpea = true;
    } else if (t <= 2299) {
      AnimPos = 3 * q + q * (t - 1999) / 300;
    } else {
      // After 2300 ms it returns to walking, restoring the saved speed and restarting the timer.
      FAtaque = false;
      FijarFila(1);
      AnimPos = 0;
      AnimLooped = true;
      AnimSpeed = FVelocidadAnimGuardada;
      FTiempoDisparo = 0;
    }
    if (FAtacante) FAtacante->Visible = golpea;
  } else if (FAtacante) {
    FAtacante->Visible = false;
  }
}

void TMonstruo2::DoMove(double moveCount) {
  TJugador* o = Preparar();
  if (Muerto()) return;
  if (FRoto) {
    const int r = CuadrosImagen(*this) / 5;
    // Fall frames start at row 4 (index 3r) and advance every 512 ms until the row ends.
    AnimPos = std::max(0, 3 * r + std::min(r - 1, Truncar(FTiempoVida / 512.0)));
  } else if (o) {
    if (FAtacante) {
      // The wave follows the boss's position and depth.
      FAtacante->X = X;
      FAtacante->Y = Y;
      FAtacante->Profundidad = Profundidad;
    }
    if (FJuego->EsServidor()) {
      Atacar(*o);
    } else if (FAtacante) {
      // The frame heard of: the third quarter of the attack row hurts.
      const double r = CuadrosImagen(*this) / 5;
      // The absolute frame is AnimStart + AnimPos; with 8 frames per row the harmful window is
      // frames 36 up to 38.
      const double f = AnimStart + AnimPos;
      FAtacante->Visible = f >= 4 * r + 2 * r / 4 && f < 4 * r + 3 * r / 4;
    }
  }
  PasoJefe(moveCount);
}

// ---------------------------------------------------------------------------
// 3 the flyer

TMonstruo3::TMonstruo3(TSpriteEngine& motor, IJuego& juego, int32_t id, const std::string& variante)
    : TMonstruo(motor, juego, id, variante, 3) {
  FijarImagen(ImagenEnemigo(juego, "Boss_03", variante));
  AnimLooped = FDefinicion.Animado;
  AnimSpeed = FDefinicion.AnimSpeed;
  FPeriodo = FTiempoDisparo = 1000;
  // Unlike the walker and stomper, the flyer draws a shadow.
  FConSombra = true;
}

void TMonstruo3::AlCaer() {
  AnimCount = CuadrosImagen(*this);
  AnimStart = 0;
  AnimLooped = false;
}

void TMonstruo3::DoMove(double moveCount) {
  TJugador* o = Preparar();
  if (Muerto()) return;
  // r is the frames per row, with the image holding 5 rows.
  const int r = CuadrosImagen(*this) / 5;
  if (FRoto) {
    // Fall frames start at row 3 and advance every 128 ms over up to three rows.
    AnimPos = std::max(0, 2 * r + std::min(3 * r - 1, Truncar(FTiempoVida / 128.0)));
  } else if (o) {
    if (FJuego->EsServidor()) {
      // It swings round the middle of the screen.
      const int dt = Redondear(moveCount);
      // The horizontal move is twice the vertical one, and the vertical one is further divided by
      // 3.
      X += 2 * FVelocidad * FVelocidadX * dt;
      Y += FVelocidad * FVelocidadY * dt / 3;
      const double paso = dt * FVelocidad;
      // Velocity is pulled toward the screen's centre, so the flyer swings back and forth across
      // it; vertically its bottom edge is compared.
      if (X + Engine.WorldX + Width / 2.0 <= Engine.Surface.Width() / 2.0)
        FVelocidadX += paso / 256;
      else
        FVelocidadX -= paso / 256;
      if (Y + Engine.WorldY + Height > Engine.Surface.Height() / 2.0)
        FVelocidadY -= paso / 128;
      else
        FVelocidadY += paso / 128;
      // The tilt is 2.2 times |FVelocidadX|, capped at r-1, so 1.5 gives frame 3; rightward uses
      // row 1 and leftward row 2.
      const int inclinacion = std::min(r - 1, Truncar(2.2 * std::fabs(FVelocidadX)));
      AnimPos = std::max(0, FVelocidadX > 0 ? inclinacion : r + inclinacion);
      const bool pedido = FDisparar;
      // The shot is made at the target's depth rather than the boss's.
      if (pedido || DadoJefe(*o)) DispararJefe(22, X + FDisparoX, Y + FDisparoY, o->Profundidad, o, !pedido);
    } else if (FDisparar) {
      DispararJefe(22, X + FDisparoX, Y + FDisparoY, o->Profundidad, o, false);
    }
  }
  PasoJefe(moveCount);
}
