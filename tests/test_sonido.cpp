// The sound manager over a fake mixer driven by a manual clock: list files,
// effect channels and volumes, the music hand-over, the two kinds of switch,
// and one run over the real SDL mixer with the dummy audio driver.
#include "sound/VRXSonido.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Reloj.h"
#include "tests/MezcladorFalso.h"

namespace fs = std::filesystem;

namespace {

// Returns the file name after the last '/', or the whole string when there is none, so mixer paths
// can be compared with bare names. An empty path stays empty, which is what the music checks
// expect when nothing plays.
std::string Base(const std::string& ruta) {
  const size_t p = ruta.rfind('/');
  return p == std::string::npos ? ruta : ruta.substr(p + 1);
}

class CarpetaTemporal {
public:
  CarpetaTemporal() {
    // mkdtemp replaces the XXXXXX in place, so the template must be a writable array. On failure
    // FRaiz stays empty and Valida reports it.
    char plantilla[] = "/tmp/fzo_sonido_XXXXXX";
    if (mkdtemp(plantilla)) FRaiz = plantilla;
  }
  ~CarpetaTemporal() {
    if (!FRaiz.empty()) fs::remove_all(FRaiz);
  }
  bool Valida() const { return !FRaiz.empty(); }
  // Writes a file below the folder (UTF-8 relative path) and returns its path.
  std::string Escribir(const std::string& relativa, const std::string& datos = "datos") const {
    const std::string ruta = FRaiz + "/" + relativa;
    // Parent folders are made first, so a path like "Sonidos/efectos/alarma.wav" works inside an
    // empty folder.
    fs::create_directories(fs::path(ruta).parent_path());
    // The temporary stream writes and closes at the end of the statement, so the file is complete
    // when its path is returned.
    std::ofstream(ruta, std::ios::binary) << datos;
    return ruta;
  }
  const std::string& Raiz() const { return FRaiz; }

private:
  std::string FRaiz;
};

// A music list with tracks of known length: GAMEOVER and META0 last 3 s a
// play, the others a minute.
std::string EscribirMusicas(const CarpetaTemporal& carpeta) {
  // Every file the list names is created, since missing files are skipped when a list loads.
  for (const char* f : {"espacio.ogg", "inicio.ogg", "gameover.ogg", "meta0.ogg"}) carpeta.Escribir(std::string("Musica/") + f);
  // The section names are in mixed case. The manager keeps them in upper case, which is why the
  // tests use ESPACIO, INICIO, GAMEOVER and META0.
  return carpeta.Escribir("Musica/Musicas.ini",
                          "[ESPACIO]\r\nFichero=espacio.ogg\r\n"
                          "[Inicio]\r\nFichero=inicio.ogg\r\n"
                          "[GameOver]\r\nFichero=gameover.ogg\r\n"
                          "[META0]\r\nFichero=meta0.ogg\r\n");
}

// Gives the fake mixer its 3 s tracks; the music cases count their Avanzar steps against these
// lengths.
void DuracionesDeMusicas(TMezcladorFalso& mezcla) {
  mezcla.FijarDuracion("gameover.ogg", 3000);
  mezcla.FijarDuracion("meta0.ogg", 3000);
}

class VRXSonidoPrueba : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(carpeta.Valida()); }

  // The argument order differs: Crear takes effects and then music, while the constructor takes
  // effects, the two slot counts, and then music.
  std::unique_ptr<TVRXSonido> Crear(bool efectos = true, bool musica = true, int numSonidos = 200, int numMusicas = 100) {
    return std::make_unique<TVRXSonido>(efectos, numSonidos, numMusicas, musica, aleatorio, mezcla.Prestar());
  }

  CarpetaTemporal carpeta;
  // Declared before mezcla, which is built with it, so the clock exists when the mixer does. Time
  // in these tests moves only through this clock.
  TRelojManual reloj;
  TMezcladorFalso mezcla{reloj};
  // Seed 7, which ElConstructorSacaUnCanalAlAzarPorHueco replays.
  TAleatorio aleatorio{7};
};

// ---------------------------------------------------------------------------
// Effects

TEST_F(VRXSonidoPrueba, ListaDeSonidosRegistraCanalesYVolumenes) {
  carpeta.Escribir("Sonidos/efectos/alarma.wav");
  carpeta.Escribir("Sonidos/lejano.wav");
  carpeta.Escribir("Sonidos/libre.wav");
  carpeta.Escribir("Sonidos/roto.wav");
  const std::string lista = carpeta.Escribir("Sonidos/Sonidos.ini",
                                             "[AlarmaTiempo]\r\nFichero=Efectos\\ALARMA.wav\r\nVolumen=50\r\nCanal=3\r\n"
                                             "[Lejano]\r\nFichero=lejano.wav\r\nCanal=20\r\n"
                                             "[Falta]\r\nFichero=noexiste.wav\r\n"
                                             "[SinFichero]\r\nVolumen=10\r\n"
                                             "[Cualquiera]\r\nFichero=libre.wav\r\nCanal=-7\r\n"
                                             "[Roto]\r\nFichero=roto.wav\r\nCanal=4\r\n");
  // roto.wav is registered, but its chunk cannot be made; this is the Roto case below.
  mezcla.NoDecodifica("roto.wav");
  auto s = Crear();
  s->FijarVolumenSonidos(90);
  // The effects volume is set before the list loads because each chunk's volume is fixed at load
  // time.
  ASSERT_TRUE(s->CargarListaSonidos(lista));

  // File order, upper case; missing files and empty entries are skipped.
  EXPECT_EQ(s->NombresSonidos(), (std::vector<std::string>{"ALARMATIEMPO", "LEJANO", "CUALQUIERA", "ROTO"}));
  EXPECT_FALSE(s->ExisteSonido("Falta"));
  EXPECT_TRUE(s->ExisteSonido("alarmatiempo"));
  // "Efectos\ALARMA.wav" is found under its spelling on disk.
  const std::string alarma = carpeta.Raiz() + "/Sonidos/efectos/alarma.wav";
  EXPECT_EQ(mezcla.VolumenDe(alarma), 57);  // round(50 x 1.27 x 0.9)
  EXPECT_EQ(mezcla.VolumenDe(carpeta.Raiz() + "/Sonidos/lejano.wav"), 114);  // default 100 %

  const struct {
    const char* nombre;
    int repeticiones;
    int canal;  // expected channel, -1 = nothing played
    int veces;
  } casos[] = {
      {"ALARMATIEMPO", 8, 3, 9},  // 1 + repeats
      {"lejano", 0, 15, 1},       // Canal 20 clamps to 15
      {"Cualquiera", 2, 0, 3},    // Canal -7 clamps to -1: the first free channel
      {"CUALQUIERA", 0, 1, 1},    // channel 0 is busy now
      {"Roto", 0, -1, 0},         // registered without a chunk
      {"Falta", 0, -1, 0},
      {"NoRegistrado", 0, -1, 0},
      {"", 0, -1, 0},
  };
  // Each case checks the returned channel. When the sound plays, exactly one mixer start must be
  // recorded, with that channel and play count; a failed play must record nothing.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const size_t antes = mezcla.efectos.size();
    EXPECT_EQ(s->ReproducirSonido(c.nombre, c.repeticiones), c.canal);
    if (c.canal < 0) {
      EXPECT_EQ(mezcla.efectos.size(), antes);
      continue;
    }
    ASSERT_EQ(mezcla.efectos.size(), antes + 1);
    EXPECT_EQ(mezcla.efectos.back().canal, c.canal);
    EXPECT_EQ(mezcla.efectos.back().veces, c.veces);
  }
  // The first recorded start is the alarm, through its path as spelled on disk.
  EXPECT_EQ(mezcla.efectos.front().ruta, alarma);
}

TEST_F(VRXSonidoPrueba, ListaQueNoSePuedeLeer) {
  auto s = Crear();
  // Nothing was written, so the sound list is missing. The music list fails both for a missing
  // path and for a path that is a folder.
  EXPECT_FALSE(s->CargarListaSonidos(carpeta.Raiz() + "/Sonidos/Sonidos.ini"));
  EXPECT_FALSE(s->CargarListaMusicas(carpeta.Raiz() + "/Musica"));  // a folder, not a list
  fs::create_directories(carpeta.Raiz() + "/Musica");
  EXPECT_FALSE(s->CargarListaMusicas(carpeta.Raiz() + "/Musica"));
  EXPECT_TRUE(s->NombresSonidos().empty());
}

TEST_F(VRXSonidoPrueba, ElConstructorSacaUnCanalAlAzarPorHueco) {
  // Replays depend on how many numbers the constructor draws: one per slot.
  TAleatorio referencia{7};
  // The reference draws the same 200 numbers the constructor should draw for the 200 sound slots
  // Crear asks for. Equal next values show that the counts matched.
  for (int i = 0; i < 200; ++i) referencia.Random(16);
  auto s = Crear();
  EXPECT_EQ(aleatorio.Siguiente(), referencia.Siguiente());
}

TEST_F(VRXSonidoPrueba, VolumenDelTrozoSeFijaAlCargar) {
  const std::string f = carpeta.Escribir("x.wav");
  const struct {
    int general;
    int entrada;
    int esperado;
  } casos[] = {
      {90, 50, 57}, {100, 100, 127}, {25, 100, 32}, {100, 50, 64}, {0, 100, 0},
      {100, 0, 0},  {150, 100, 127},  // the effects volume is clamped to 100
      {-10, 100, 0}, {100, -20, 0},
  };
  auto s = Crear();
  // The same name, X, is loaded in every case, so each load replaces the previous chunk. The
  // volume follows round(entrada x 1.27 x general/100) with both inputs clamped: 25 and 100 give
  // 31.75, so 32; 100 and 50 give 63.5, so 64.
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.general) + " " + std::to_string(c.entrada));
    s->FijarVolumenSonidos(c.general);
    ASSERT_TRUE(s->CargarSonido("X", f, -1, c.entrada));
    EXPECT_EQ(mezcla.VolumenDe(f), c.esperado);
  }

  // A later change of the effects volume leaves loaded sounds alone, until
  // VolumenSonido sets them again.
  s->FijarVolumenSonidos(90);
  ASSERT_TRUE(s->CargarSonido("X", f, -1, 50));
  s->FijarVolumenSonidos(100);
  EXPECT_EQ(mezcla.VolumenDe(f), 57);
  EXPECT_EQ(s->VolumenSonido("x", 50), 57);  // gives the volume it had
  // The new 64 is round(50 x 1.27 x 1.0), using the effects volume now in force.
  EXPECT_EQ(mezcla.VolumenDe(f), 64);
  EXPECT_EQ(s->VolumenSonido("X", -1), 64);  // only asks
  EXPECT_EQ(mezcla.VolumenDe(f), 64);
  EXPECT_EQ(s->VolumenSonido("Otro", 50), -1);
  EXPECT_EQ(mezcla.TrozosVivos(), 1);  // reloading a name frees its old chunk
  EXPECT_EQ(mezcla.liberacionesErroneas, 0);
}

TEST_F(VRXSonidoPrueba, PararSonidoYDescargar) {
  const std::string a = carpeta.Escribir("a.wav"), b = carpeta.Escribir("b.wav"), c = carpeta.Escribir("c.wav");
  auto s = Crear();
  ASSERT_TRUE(s->CargarSonido("A", a, 3, 100));
  ASSERT_TRUE(s->CargarSonido("B", b, -1, 100));
  ASSERT_TRUE(s->CargarSonido("C", c, 5, 100));
  // A and C have fixed channels 3 and 5. B, with -1, goes to the first free channel, 0.
  ASSERT_EQ(s->ReproducirSonido("A", -1), 3);
  ASSERT_EQ(s->ReproducirSonido("B", -1), 0);
  ASSERT_EQ(s->ReproducirSonido("C", -1), 5);

  // Stopping by name stops only that sound's channel, 3, and names are matched without regard to
  // case.
  s->PararSonido("a");
  EXPECT_EQ(mezcla.EfectoEnCanal(3), "");
  EXPECT_EQ(mezcla.EfectoEnCanal(0), b);
  EXPECT_EQ(mezcla.EfectoEnCanal(5), c);
  s->PararSonido("b");  // channel -1: every channel
  EXPECT_FALSE(mezcla.CanalSonando(-1));

  ASSERT_EQ(s->ReproducirSonido("C", -1), 5);
  s->PararCanal(5);
  EXPECT_EQ(mezcla.EfectoEnCanal(5), "");

  ASSERT_EQ(s->ReproducirSonido("A", -1), 3);
  // Unloading frees the chunk and stops its channel but keeps the name. It can then be loaded
  // again into the same slot without the count growing.
  s->DescargarSonido("A");
  EXPECT_EQ(mezcla.EfectoEnCanal(3), "");
  EXPECT_EQ(s->ReproducirSonido("A"), -1);
  EXPECT_TRUE(s->ExisteSonido("A"));  // the name keeps its slot
  ASSERT_TRUE(s->CargarSonido("a", a, 3, 100));
  EXPECT_EQ(s->NombresSonidos().size(), 3u);

  // DescargarSonidos drops both the chunks and the names.
  s->DescargarSonidos();
  EXPECT_EQ(mezcla.TrozosVivos(), 0);
  EXPECT_TRUE(s->NombresSonidos().empty());
  EXPECT_EQ(mezcla.liberacionesErroneas, 0);
}

TEST_F(VRXSonidoPrueba, HuecosLimitados) {
  const std::string f = carpeta.Escribir("f.wav"), m = carpeta.Escribir("m.ogg");
  // Two sound slots and one music slot.
  auto s = Crear(true, true, 2, 1);
  EXPECT_TRUE(s->CargarSonido("Uno", f, -1, 100));
  EXPECT_TRUE(s->CargarSonido("Dos", f, -1, 100));
  // The slots are full, so a new name is refused and not registered.
  EXPECT_FALSE(s->CargarSonido("Tres", f, -1, 100));
  EXPECT_TRUE(s->CargarSonido("UNO", f, -1, 100));  // a known name reuses its slot
  EXPECT_FALSE(s->ExisteSonido("Tres"));
  EXPECT_TRUE(s->CargarMusica("M1", m));
  EXPECT_FALSE(s->CargarMusica("M2", m));
  EXPECT_TRUE(s->CargarMusica("m1", m));
  EXPECT_EQ(s->NombresMusicas(), std::vector<std::string>{"M1"});
  // Two chunks, not three, because reloading UNO freed its first chunk; the same holds for M1's
  // track.
  EXPECT_EQ(mezcla.TrozosVivos(), 2);
  EXPECT_EQ(mezcla.PistasVivas(), 1);
  EXPECT_TRUE(s->MusicaOn());
}

TEST_F(VRXSonidoPrueba, AlDestruirseLiberaTodoYCierra) {
  const std::string f = carpeta.Escribir("f.wav");
  const std::string musicas = EscribirMusicas(carpeta);
  {
    // Created inside a scope so that the destructor runs before the checks below.
    auto s = Crear();
    ASSERT_TRUE(s->CargarSonido("F", f, -1, 100));
    ASSERT_TRUE(s->CargarListaMusicas(musicas));
    ASSERT_GE(s->ReproducirSonido("F", -1), 0);
    s->ReproducirMusica("ESPACIO", -1, 0);
    s->DetenerMusica(500);  // destroyed while fading out
    EXPECT_EQ(mezcla.canales, 16);
  }
  EXPECT_EQ(mezcla.TrozosVivos(), 0);
  EXPECT_EQ(mezcla.PistasVivas(), 0);
  EXPECT_FALSE(mezcla.CanalSonando(-1));
  EXPECT_EQ(mezcla.MusicaSonando(), "");
  EXPECT_EQ(mezcla.cierres, 1);
  EXPECT_EQ(mezcla.liberacionesErroneas, 0);
  // Destroying the manager during a fade must not make the mixer wait for the fade.
  EXPECT_EQ(mezcla.esperasPorFundido, 0);
}

// ---------------------------------------------------------------------------
// Music

struct Paso {
  // The actions a music case runs, in order; Ver and Arranques check state instead of acting.
  enum Tipo { Reproducir, Pedir, Detener, Avanzar, Actualizar, Pausar, Reanudar, Descargar, Ver, Arranques };
  Tipo tipo = Actualizar;
  std::string nombre;
  // The meaning of a, b and c depends on tipo. For Reproducir and Pedir they are loops and fade
  // ms; for Detener and Avanzar, ms; for Arranques, the start count, loops and fade-in.
  int a = 0, b = 0, c = 0;
  // Only Ver uses these fields: the expected MusicaActual, MusicaAnterior, MusicaPedida and
  // playing file.
  std::string actual, anterior, pedida, sonando;
};
Paso Hacer(Paso::Tipo tipo, std::string nombre = "", int a = 0, int b = 0, int c = 0) {
  Paso p;
  p.tipo = tipo;
  p.nombre = std::move(nombre);
  p.a = a;
  p.b = b;
  p.c = c;
  return p;
}
Paso Rep(std::string n, int vueltas, int fundido) { return Hacer(Paso::Reproducir, std::move(n), vueltas, fundido); }
Paso Ped(std::string n, int vueltas, int fundido) { return Hacer(Paso::Pedir, std::move(n), vueltas, fundido); }
Paso Det(int ms) { return Hacer(Paso::Detener, "", ms); }
Paso Avz(int ms) { return Hacer(Paso::Avanzar, "", ms); }
Paso Act() { return Hacer(Paso::Actualizar); }
Paso Pau() { return Hacer(Paso::Pausar); }
Paso Rea() { return Hacer(Paso::Reanudar); }
Paso Des(std::string n) { return Hacer(Paso::Descargar, std::move(n)); }
// MusicaActual, MusicaAnterior, MusicaPedida and the file the mixer plays now.
Paso Ver(std::string actual, std::string anterior, std::string pedida, std::string sonando) {
  Paso p = Hacer(Paso::Ver);
  p.actual = std::move(actual);
  p.anterior = std::move(anterior);
  p.pedida = std::move(pedida);
  p.sonando = std::move(sonando);
  return p;
}
// How many tracks the mixer has started; given a file, also the last start's
// file, loops and fade-in.
Paso Arr(int n, std::string fichero = "", int vueltas = 0, int fundido = 0) {
  // The file goes into nombre and the count into a.
  return Hacer(Paso::Arranques, std::move(fichero), n, vueltas, fundido);
}

struct CasoMusica {
  const char* descripcion;
  std::vector<Paso> pasos;
};

TEST(VRXSonidoMusica, RelevoYFundidos) {
  // In the first case, ESPACIO fades for 250 ms with INICIO asked for. Actualizar at 0 and 249 ms
  // still shows ESPACIO; at 250 it starts INICIO with loops -1 and a 400 ms fade-in, and ESPACIO
  // becomes MusicaAnterior. In the pause case the 10000 ms of pause do not count, so the 3000 ms
  // track ends 1000+2000 ms after it started.
  const CasoMusica casos[] = {
      {"INICIO pedida mientras ESPACIO se funde en 250 ms",
       {Rep("ESPACIO", -1, 0), Ped("Inicio", -1, 400), Det(250), Act(), Ver("ESPACIO", "", "INICIO", "espacio.ogg"),
        Avz(249), Act(), Ver("ESPACIO", "", "INICIO", "espacio.ogg"), Avz(1), Act(),
        Ver("INICIO", "ESPACIO", "", "inicio.ogg"), Arr(2, "inicio.ogg", -1, 400)}},
      {"una pista de una vuelta que termina",
       {Rep("gameover", 0, 0), Avz(2999), Act(), Ver("GAMEOVER", "", "", "gameover.ogg"), Avz(1), Act(),
        Ver("", "GAMEOVER", "", "")}},
      {"dos vueltas suenan dos veces",
       {Rep("Meta0", 2, 0), Avz(5999), Act(), Ver("META0", "", "", "meta0.ogg"), Avz(1), Act(), Ver("", "META0", "", "")}},
      {"un nombre desconocido no hace nada",
       {Rep("ESPACIO", -1, 0), Rep("NoExiste", -1, 0), Act(), Ver("ESPACIO", "", "", "espacio.ogg"), Arr(1)}},
      {"pedida sin musica empieza en el siguiente Actualizar",
       {Ped("inicio", 0, 0), Ver("", "", "INICIO", ""), Arr(0), Act(), Ver("INICIO", "", "", "inicio.ogg"),
        Arr(1, "inicio.ogg", 0, 0)}},
      {"pedida sin DetenerMusica espera al final de la pista",
       {Rep("GAMEOVER", 0, 0), Ped("INICIO", -1, 0), Avz(1000), Act(), Ver("GAMEOVER", "", "INICIO", "gameover.ogg"),
        Avz(2000), Act(), Ver("INICIO", "GAMEOVER", "", "inicio.ogg")}},
      {"la ultima peticion gana",
       {Ped("INICIO", -1, 0), Ped("GameOver", 0, 100), Act(), Ver("GAMEOVER", "", "", "gameover.ogg"),
        Arr(1, "gameover.ogg", 0, 100)}},
      {"una peticion desconocida se descarta", {Ped("Nada", -1, 0), Act(), Ver("", "", "", ""), Arr(0)}},
      {"una pista en pausa sigue contando como sonando",
       {Rep("GAMEOVER", 0, 0), Avz(1000), Pau(), Avz(10000), Act(), Ver("GAMEOVER", "", "", "gameover.ogg"), Rea(),
        Avz(1999), Act(), Ver("GAMEOVER", "", "", "gameover.ogg"), Avz(1), Act(), Ver("", "GAMEOVER", "", "")}},
      {"DetenerMusica(0) para en seco; MusicaActual cambia en el siguiente Actualizar",
       {Rep("ESPACIO", -1, 0), Det(0), Ver("ESPACIO", "", "", ""), Act(), Ver("", "ESPACIO", "", "")}},
      {"ReproducirMusica durante un fundido empieza ya",
       {Rep("ESPACIO", -1, 0), Det(1000), Avz(100), Rep("INICIO", -1, 300), Ver("INICIO", "ESPACIO", "", "inicio.ogg"),
        Arr(2, "inicio.ogg", -1, 300)}},
      {"MusicaAnterior es la que sonaba antes de la actual",
       {Rep("ESPACIO", -1, 0), Rep("INICIO", -1, 0), Rep("GAMEOVER", 0, 0), Ver("GAMEOVER", "INICIO", "", "gameover.ogg"),
        Avz(3000), Act(), Ver("", "GAMEOVER", "", "")}},
      {"repetir la pista que suena la vuelve a empezar",
       {Rep("ESPACIO", -1, 0), Rep("espacio", -1, 0), Ver("ESPACIO", "ESPACIO", "", "espacio.ogg"), Arr(2)}},
      {"descargar la pista que se funde la para sin esperar",
       {Rep("ESPACIO", -1, 0), Det(500), Des("Espacio"), Ver("ESPACIO", "", "", ""), Act(), Ver("", "ESPACIO", "", ""),
        Rep("ESPACIO", -1, 0), Arr(1)}},
      {"descargar otra pista no toca la que suena",
       {Rep("ESPACIO", -1, 0), Des("INICIO"), Act(), Ver("ESPACIO", "", "", "espacio.ogg")}},
  };

  CarpetaTemporal carpeta;
  ASSERT_TRUE(carpeta.Valida());
  const std::string lista = EscribirMusicas(carpeta);
  // Each case gets its own clock, mixer, seed and manager, so no state carries over from one case
  // to the next.
  for (const CasoMusica& caso : casos) {
    SCOPED_TRACE(caso.descripcion);
    TRelojManual reloj;
    TMezcladorFalso mezcla(reloj);
    DuracionesDeMusicas(mezcla);
    TAleatorio aleatorio(1);
    TVRXSonido s(true, 200, 100, true, aleatorio, mezcla.Prestar());
    ASSERT_TRUE(s.CargarListaMusicas(lista));
    for (size_t i = 0; i < caso.pasos.size(); ++i) {
      SCOPED_TRACE("paso " + std::to_string(i));
      const Paso& p = caso.pasos[i];
      switch (p.tipo) {
        case Paso::Reproducir: s.ReproducirMusica(p.nombre, p.a, p.b); break;
        case Paso::Pedir: s.PedirMusica(p.nombre, p.a, p.b); break;
        case Paso::Detener: s.DetenerMusica(p.a); break;
        case Paso::Avanzar: reloj.Avanzar(p.a); break;
        case Paso::Actualizar: s.Actualizar(); break;
        case Paso::Pausar: s.PausarMusica(); break;
        case Paso::Reanudar: s.ReanudarMusica(); break;
        case Paso::Descargar: s.DescargarMusica(p.nombre); break;
        case Paso::Ver:
          EXPECT_EQ(s.MusicaActual(), p.actual);
          EXPECT_EQ(s.MusicaAnterior(), p.anterior);
          EXPECT_EQ(s.MusicaPedida(), p.pedida);
          // Base strips the folder, so the check compares file names. An empty string means
          // nothing is playing.
          EXPECT_EQ(Base(mezcla.MusicaSonando()), p.sonando);
          break;
        case Paso::Arranques:
          // An ASSERT here returns from the whole test, so later cases do not run after a wrong
          // count.
          ASSERT_EQ(static_cast<int>(mezcla.arranques.size()), p.a);
          if (!p.nombre.empty()) {
            EXPECT_EQ(Base(mezcla.arranques.back().ruta), p.nombre);
            EXPECT_EQ(mezcla.arranques.back().vueltas, p.b);
            EXPECT_EQ(mezcla.arranques.back().fundidoMs, p.c);
          }
          break;
      }
    }
    // The SDL mixer blocks the game when a track starts or is freed during a
    // fade-out; the manager must never ask for that.
    EXPECT_EQ(mezcla.esperasPorFundido, 0);
    EXPECT_EQ(mezcla.usosIndebidos, 0);
  }
}

TEST_F(VRXSonidoPrueba, VolumenDeLaMusica) {
  auto s = Crear();
  EXPECT_EQ(mezcla.volumenMusica, 127);  // 100 % of 100 %
  s->FijarVolumenMusica(80);
  EXPECT_EQ(mezcla.volumenMusica, 102);  // round(100 x 1.27 x 0.8) = 101.6
  EXPECT_EQ(s->VolumenMusica(50), 102);  // gives the volume it had
  EXPECT_EQ(mezcla.volumenMusica, 51);   // round(50 x 1.27 x 0.8) = 50.8
  // A new music volume applies now, to the track percentage last given.
  s->FijarVolumenMusica(100);
  // round(50 x 1.27 x 1.0) = 63.5, which rounds to 64, because the track percentage is still the
  // 50 given above.
  EXPECT_EQ(mezcla.volumenMusica, 64);
  EXPECT_EQ(s->VolumenMusica(-1), 64);
  // Out-of-range music volumes are clamped to 0..100, and 0 silences the mixer at once.
  s->FijarVolumenMusica(-5);
  EXPECT_EQ(s->VolumenMusicaPorcentaje(), 0);
  EXPECT_EQ(mezcla.volumenMusica, 0);
  s->FijarVolumenMusica(250);
  EXPECT_EQ(s->VolumenMusicaPorcentaje(), 100);
}

// ---------------------------------------------------------------------------
// Switches: the player's choice and what is in effect

TEST_F(VRXSonidoPrueba, SinDispositivoTodoCallaYLaEleccionSeMantiene) {
  // The fake mixer refuses to open the device, so the manager starts closed.
  mezcla.abreDispositivo = false;
  const std::string f = carpeta.Escribir("Sonidos/f.wav");
  const std::string sonidos = carpeta.Escribir("Sonidos/Sonidos.ini", "[F]\r\nFichero=f.wav\r\n");
  const std::string musicas = EscribirMusicas(carpeta);
  {
    auto s = Crear();
    EXPECT_FALSE(s->Abierto());
    EXPECT_FALSE(s->MusicaOn());
    EXPECT_FALSE(s->SonidosOn());
    // The player's choices stay on even though nothing can play.
    EXPECT_TRUE(s->MusicaElegida());
    EXPECT_TRUE(s->SonidosElegidos());

    // With no device, loading lists and sounds still reports success, and every play, stop or
    // volume call below returns -1 or does nothing.
    EXPECT_TRUE(s->CargarListaSonidos(sonidos));
    EXPECT_TRUE(s->CargarListaMusicas(musicas));
    EXPECT_TRUE(s->CargarSonido("G", f, 2, 100));  // nothing to load into: not an error
    EXPECT_EQ(s->ReproducirSonido("F"), -1);
    EXPECT_EQ(s->ReproducirSonido("G", 3), -1);
    s->PararSonido("F");
    s->PararCanal(-1);
    EXPECT_EQ(s->VolumenSonido("F", 50), -1);
    s->ReproducirMusica("ESPACIO", -1, 0);
    s->PedirMusica("INICIO", -1, 0);
    s->DetenerMusica(250);
    s->Actualizar();
    EXPECT_EQ(s->MusicaActual(), "");
    EXPECT_EQ(s->VolumenMusica(50), -1);
    s->PausarMusica();
    s->ReanudarMusica();
    s->FijarVolumenMusica(40);

    // Neither choosing nor switching on brings sound back without a device, but the choices
    // themselves still change.
    s->ElegirMusica(true);
    s->FijarSonidosOn(true);
    EXPECT_FALSE(s->MusicaOn());
    EXPECT_FALSE(s->SonidosOn());
    s->ElegirSonidos(false);
    EXPECT_FALSE(s->SonidosElegidos());
    EXPECT_TRUE(s->MusicaElegida());
  }
  EXPECT_EQ(mezcla.llamadas, 0);  // the mixer was never asked anything after the failed open
  EXPECT_EQ(mezcla.aperturas, 0);
}

TEST_F(VRXSonidoPrueba, ConTodoApagadoNoSeAbreElDispositivo) {
  // With effects and music both off, the constructor does not open the device.
  auto s = Crear(false, false);
  EXPECT_FALSE(s->Abierto());
  EXPECT_EQ(mezcla.aperturas, 0);
  s->ElegirMusica(true);
  EXPECT_TRUE(s->MusicaElegida());
  EXPECT_FALSE(s->MusicaOn());
}

TEST_F(VRXSonidoPrueba, InterruptoresEnEfectoYEleccion) {
  const std::string f = carpeta.Escribir("f.wav");
  const std::string musicas = EscribirMusicas(carpeta);
  auto s = Crear(true, false);  // effects on, music off: the device opens
  ASSERT_TRUE(s->Abierto());
  ASSERT_TRUE(s->CargarSonido("F", f, -1, 100));
  ASSERT_TRUE(s->CargarListaMusicas(musicas));
  EXPECT_FALSE(s->MusicaOn());
  // Music is off in effect, so this request starts nothing.
  s->ReproducirMusica("ESPACIO", -1, 0);
  EXPECT_EQ(mezcla.arranques.size(), 0u);

  // With the device open, choosing music turns it on in effect at once.
  s->ElegirMusica(true);
  EXPECT_TRUE(s->MusicaOn());
  s->ReproducirMusica("ESPACIO", -1, 0);
  EXPECT_EQ(mezcla.arranques.size(), 1u);

  // Hiding the game: in effect off, the choice stays.
  s->DetenerMusica(250);
  s->FijarMusicaOn(false);
  s->FijarSonidosOn(false);
  EXPECT_TRUE(s->MusicaElegida());
  EXPECT_TRUE(s->SonidosElegidos());
  EXPECT_EQ(s->ReproducirSonido("F"), -1);
  // After the 250 ms fade, a request followed by an update still starts nothing while music is off
  // in effect.
  reloj.Avanzar(250);
  s->PedirMusica("INICIO", -1, 0);
  s->Actualizar();
  EXPECT_EQ(mezcla.MusicaSonando(), "");
  EXPECT_EQ(mezcla.arranques.size(), 1u);

  // Shown again.
  s->FijarMusicaOn(s->MusicaElegida());
  s->FijarSonidosOn(s->SonidosElegidos());
  EXPECT_GE(s->ReproducirSonido("F"), 0);
  s->ReproducirMusica("INICIO", -1, 0);
  EXPECT_EQ(Base(mezcla.MusicaSonando()), "inicio.ogg");

  s->ElegirSonidos(false);
  EXPECT_FALSE(s->SonidosOn());
  EXPECT_FALSE(s->SonidosElegidos());
}

TEST_F(VRXSonidoPrueba, MusicaQueNoDecodificaApagaLaMusicaDeLaPartida) {
  const std::string buena = carpeta.Escribir("Musica/buena.ogg");
  const std::string f = carpeta.Escribir("f.wav");
  carpeta.Escribir("Musica/rota.ogg");
  carpeta.Escribir("Musica/inicio.ogg");
  const std::string lista = carpeta.Escribir("Musica/Musicas.ini",
                                             "[Rota]\r\nFichero=rota.ogg\r\n[Inicio]\r\nFichero=inicio.ogg\r\n");
  // rota.ogg fails to decode when the list loads.
  mezcla.NoDecodifica("rota.ogg");
  auto s = Crear();
  ASSERT_TRUE(s->CargarSonido("F", f, -1, 100));
  ASSERT_TRUE(s->CargarMusica("Buena", buena));
  s->ReproducirMusica("BUENA", -1, 0);
  ASSERT_EQ(mezcla.MusicaSonando(), buena);

  // The failure turns music off in effect for this game and stops the track already playing, while
  // the choice is kept.
  s->CargarListaMusicas(lista);
  EXPECT_TRUE(s->ExisteMusica("INICIO"));  // the list goes on after the failure
  EXPECT_TRUE(s->ExisteMusica("Rota"));
  EXPECT_FALSE(s->MusicaOn());
  EXPECT_TRUE(s->MusicaElegida());
  EXPECT_EQ(mezcla.MusicaSonando(), "");  // nothing could stop it later

  s->ElegirMusica(true);
  // Switching back on does not help. Music stays off in effect after a decode failure, so the
  // plays below start nothing and arranques stays at the single BUENA start.
  s->FijarMusicaOn(true);
  EXPECT_FALSE(s->MusicaOn());
  s->ReproducirMusica("INICIO", -1, 0);
  s->PedirMusica("BUENA", -1, 0);
  s->Actualizar();
  EXPECT_EQ(mezcla.arranques.size(), 1u);
  EXPECT_EQ(s->MusicaActual(), "");
  // The choice itself can still be changed.
  s->ElegirMusica(false);
  EXPECT_FALSE(s->MusicaElegida());

  EXPECT_TRUE(s->SonidosOn());  // effects are not touched
  EXPECT_GE(s->ReproducirSonido("F"), 0);
}

// ---------------------------------------------------------------------------
// The real mixer, with SDL's dummy audio driver

std::string Wav(int muestras) {
  // Builds a 16-bit mono PCM WAV at 22050 Hz carrying a 440 Hz tone: a 44-byte header, then 2
  // bytes per sample, all little-endian. 2205 samples last 0.1 s.
  std::string d;
  auto u16 = [&d](uint32_t v) {
    d += static_cast<char>(v & 0xFF);
    d += static_cast<char>((v >> 8) & 0xFF);
  };
  auto u32 = [&](uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  const uint32_t datos = static_cast<uint32_t>(muestras) * 2;
  d += "RIFF";
  // The RIFF size counts everything after this field: the 36 bytes of header that follow, plus the
  // data.
  u32(36 + datos);
  d += "WAVEfmt ";
  u32(16);
  u16(1);          // PCM
  u16(1);          // mono
  u32(22050);      // Hz
  u32(22050 * 2);  // bytes a second
  u16(2);          // block
  u16(16);         // bits
  d += "data";
  u32(datos);
  for (int i = 0; i < muestras; ++i)
    u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / 22050))));
  return d;
}

TEST(VRXSonidoSDL, AbreCargaYReproduceConElControladorFicticio) {
  // Set before the manager is created, since the manager is already open right after its
  // constructor.
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  CarpetaTemporal carpeta;
  ASSERT_TRUE(carpeta.Valida());
  const std::string pip = carpeta.Escribir("Sonidos/pip.wav", Wav(2205));
  const std::string roto = carpeta.Escribir("Sonidos/roto.wav", "RIFF, pero no");
  // The list spells PIP.WAV in upper case, while the file on disk is pip.wav.
  const std::string lista = carpeta.Escribir("Sonidos/Sonidos.ini", "[Pip]\r\nFichero=PIP.WAV\r\nCanal=7\r\n");
  TAleatorio aleatorio(1);
  // No mixer is passed, so this manager works over the SDL mixer itself.
  TVRXSonido s(true, 200, 100, true, aleatorio);
  ASSERT_TRUE(s.Abierto());
  EXPECT_TRUE(s.SonidosOn());
  EXPECT_TRUE(s.MusicaOn());

  ASSERT_TRUE(s.CargarListaSonidos(lista));
  EXPECT_EQ(s.ReproducirSonido("pip"), 7);
  EXPECT_EQ(s.VolumenSonido("PIP", -1), 32);  // round(100 x 1.27 x 0.25)
  EXPECT_TRUE(s.CargarSonido("Suelto", pip, -1, 100));
  EXPECT_GE(s.ReproducirSonido("Suelto", 1), 0);
  // A file that fails to decode makes CargarSonido return false but still registers the name,
  // which then plays nothing.
  EXPECT_FALSE(s.CargarSonido("Roto", roto, -1, 100));
  EXPECT_TRUE(s.ExisteSonido("Roto"));
  EXPECT_EQ(s.ReproducirSonido("Roto"), -1);

  ASSERT_TRUE(s.CargarMusica("Fondo", pip));
  s.ReproducirMusica("fondo", -1, 0);  // endless: still playing at the next tick
  s.Actualizar();
  EXPECT_EQ(s.MusicaActual(), "FONDO");
  // A stop with no fade. MusicaActual clears only at the next Actualizar.
  s.DetenerMusica(0);
  s.Actualizar();
  EXPECT_EQ(s.MusicaActual(), "");
  EXPECT_EQ(s.MusicaAnterior(), "FONDO");
  EXPECT_TRUE(s.MusicaOn());
}

}  // namespace

TEST_F(VRXSonidoPrueba, SonidoEnPosicionSoloCercaDeLaCamara) {
  const std::string f = carpeta.Escribir("pescado.wav");
  auto s = Crear();
  ASSERT_TRUE(s->CargarSonido("Pescado", f, -1, 100));
  const struct {
    double profundidad;
    bool suena;
  } casos[] = {{50000, true}, {50000 + 16999.9, true}, {50000 - 16999.9, true}, {50000 + 17000, false},
               {50000 - 17000, false}, {-1e9, false}};
  // The cases sit around the camera depth of 50000: a sound 16999.9 away plays on either side, and
  // one 17000 away does not.
  for (const auto& c : casos) {
    size_t antes = mezcla.efectos.size();
    int canal = SonidoEnPosicion(s.get(), "pescado", 0, c.profundidad, 50000);
    EXPECT_EQ(canal >= 0, c.suena) << c.profundidad;
    // A sound out of range must not reach the mixer at all.
    EXPECT_EQ(mezcla.efectos.size(), antes + (c.suena ? 1 : 0)) << c.profundidad;
  }
  // With no manager, the call returns -1 without playing.
  EXPECT_EQ(SonidoEnPosicion(nullptr, "pescado", 0, 0, 0), -1);
}
