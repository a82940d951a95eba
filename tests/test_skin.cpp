// The skin player: the skin file, its clock, pictures moving along keyframes
// with fades and frame runs, texts and menu entries, and the sounds and
// musics it plays through the sound manager (on the fake mixer). The skin's
// clock only moves by the steps each test hands to DibujarSkin.
#include "skin/VRXSkin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/Fuentes.h"
#include "platform/Imagenes.h"
#include "platform/Reloj.h"
#include "platform/Superficie.h"
#include "platform/Texto.h"
#include "sound/VRXSonido.h"
#include "tests/Ayudas.h"
#include "tests/MezcladorFalso.h"
#include "tests/Pixeles.h"

using namespace pixeles;

namespace {

// A picture of `frames` frames side by side, each ancho × alto, in one colour.
std::unique_ptr<TImagen> Tira(const std::string& nombre, int frames, int ancho = 10, int alto = 10,
                              uint32_t color = kBlanco) {
  auto img = std::make_unique<TImagen>(nombre, Lienzo(ancho * frames, alto, color));
  img->PatternWidth = ancho;
  img->PatternHeight = alto;
  img->Transparent = false;
  return img;
}

class SkinPrueba : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_FALSE(Carpeta.Ruta().empty());
    ASSERT_TRUE(Superficie.Inicializar(640, 480, false));
    Sonido->FijarVolumenSonidos(100);
  }

  // The skin is made on first use, so a test can set things up before.
  TVRXSkin& Skin() {
    if (!FSkin) {
      FSkin = std::make_unique<TVRXSkin>(Carpeta.Ruta(), Idioma(), FuenteMapa, Sonido.get(), Imagenes, Superficie);
      FSkin->OnErrorCarga = [this](int tipo, const std::string& fichero) { Errores.emplace_back(tipo, fichero); };
    }
    return *FSkin;
  }

  std::string Idioma(const std::string& nombre = "Prueba") const { return Carpeta / ("Lenguajes/" + nombre + ".lng"); }

  void Escribir(const std::string& relativa, const std::string& datos) {
    pruebas::EscribirFichero(Carpeta / relativa, datos);
  }
  void EscribirPng(const std::string& relativa, SDL_Surface* s) {
    Escribir(relativa, Png(s));
    SDL_FreeSurface(s);
  }

  // Writes the skin file and loads it.
  void Cargar(const std::string& ini, const std::string& nombre = "Prueba") {
    Escribir("Skins/" + nombre + ".ini", ini);
    Skin().CargarSkin(1, "Skins\\" + nombre + ".ini");
  }

  void Fotograma(int paso, int xoff = 0) {
    Reloj.Avanzar(static_cast<uint32_t>(paso));
    Sonido->Actualizar();
    Skin().DibujarSkin(xoff, paso);
  }

  const TVRXSkinGrafico& Grafico(size_t i) { return Skin().GraficosSkin().at(i); }
  const TVRXSkinDibujo& Dibujo(size_t i) { return Skin().UltimoFotograma().at(i); }

  pruebas::CarpetaTemporal Carpeta;
  TFuentesTTF Fuentes;
  TDXDraw Superficie{TModoSuperficie::Nula, &Fuentes};
  TDXImageList Imagenes;
  TDXPowerFont* FuenteMapa = nullptr;
  TRelojManual Reloj;
  TMezcladorFalso Mezcla{Reloj};
  TAleatorio Aleatorio{7};
  std::unique_ptr<TVRXSonido> Sonido =
      std::make_unique<TVRXSonido>(true, 200, 100, true, Aleatorio, Mezcla.Prestar());
  std::vector<std::pair<int, std::string>> Errores;

private:
  std::unique_ptr<TVRXSkin> FSkin;
};

// ---------------------------------------------------------------------------
// Colours

TEST(ColorDeTextoSkin, ParesRojoVerdeAzul) {
  const struct {
    const char* texto;
    int32_t color;
  } casos[] = {
      {"-1", -1},
      {"FF0000", 0x0000FF},    // red first, into the low byte
      {"00ff00", 0x00FF00},
      {"0000Ff", 0xFF0000},
      {"123456", 0x563412},
      {"12zz56", 0x000012},    // reading stops at the first bad pair
      {"1234", 0x003412},
      {"12345", 0x003412},     // half a pair is no pair
      {"abcdef99", 0xEFCDAB},  // only three pairs are read
      {"", 0xFFFFFF},          // nothing readable: white
      {"zz0000", 0xFFFFFF},
      {"-2", 0xFFFFFF},
      {"-1 ", 0xFFFFFF},       // only "-1" exactly means no colour
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(ColorDeTexto(c.texto), c.color);
  }
}

// ---------------------------------------------------------------------------
// Clock

TEST_F(SkinPrueba, ElRelojVuelveACeroAlCompletarElCiclo) {
  Cargar("[config]\ntime_loop=3000\n");
  const struct {
    int paso;
    int32_t reloj;
    bool ultimo;
  } pasos[] = {
      {1000, 1000, false}, {1000, 2000, false},  // 2000 is not past 3000 - 1000
      {1, 2001, true},     {998, 2999, true},
      {1, 0, false},       // reaching 3000 wraps to 0
      {1200, 1200, false}, {2000, 0, false},  // passing it too: no carry-over
  };
  for (const auto& p : pasos) {
    Fotograma(p.paso);
    SCOPED_TRACE(p.reloj);
    EXPECT_EQ(Skin().Reloj(), p.reloj);
    EXPECT_EQ(Skin().UltimoSegundo(), p.ultimo);
  }
  Fotograma(500);
  Skin().ReiniciarReloj();
  EXPECT_EQ(Skin().Reloj(), 0);
}

TEST_F(SkinPrueba, SinCicloElRelojSeQuedaEnCero) {
  Cargar("[menu]\ntime_in=0\ntime_out=0\n");
  for (int paso : {15, 200, 1}) {
    Fotograma(paso);
    EXPECT_EQ(Skin().Reloj(), 0);
    EXPECT_TRUE(Skin().UltimoSegundo());
    EXPECT_TRUE(Skin().MenuVisible());  // time_in 0 <= 0 <= time_out 0
  }
}

TEST_F(SkinPrueba, VentanaDelMenuYSaltoDeIntro) {
  Cargar("[config]\ntime_loop=10000\n[menu]\ntime_in=500\ntime_out=1500\n");
  EXPECT_EQ(Skin().MenuEntrada(), 500);
  EXPECT_EQ(Skin().MenuSalida(), 1500);
  const struct {
    int paso;
    bool visible;
  } pasos[] = {{499, false}, {1, true}, {999, true}, {1, true}, {1, false}};
  int32_t reloj = 0;
  for (const auto& p : pasos) {
    Fotograma(p.paso);
    reloj += p.paso;
    EXPECT_EQ(Skin().MenuVisible(), p.visible) << "at " << reloj;
  }
  Skin().ReiniciarReloj();
  Fotograma(100);
  Skin().SaltarIntro();
  EXPECT_EQ(Skin().Reloj(), 500);
  EXPECT_FALSE(Skin().MenuVisible());  // known at the next frame
  Fotograma(0);
  EXPECT_TRUE(Skin().MenuVisible());
}

// ---------------------------------------------------------------------------
// Pictures

TEST_F(SkinPrueba, MovimientoEntreFotogramasClave) {
  Imagenes.Anadir(Tira("Bloque", 1));
  Cargar(
      "[config]\ntime_loop=100000\n"
      "[grafico_000]\nfichero=*Bloque\ntime_out=100000\n"
      "x00=100\ny00=100\n"
      "x01=300\ny01=150\nspeed01=512\nwait01=50\n"
      "x02=250\ny02=150\nspeed02=256\n");
  ASSERT_EQ(Grafico(0).NumPasos, 3);
  EXPECT_EQ(Grafico(0).Pasos[1].XInicio, 100);
  EXPECT_EQ(Grafico(0).Pasos[2].XInicio, 300);
  EXPECT_EQ(Grafico(0).Pasos[2].YInicio, 150);

  const struct {
    int paso;
    double x, y;
    int paso_actual;
    int dibujado_y;  // nearest(y), halves to even
  } filas[] = {
      {10, 100, 100, 1, 100},    // keyframe 0 is reached at once: on to keyframe 1
      {10, 110, 102.5, 1, 102},  // 1 px/ms in x, 0.25 in y
      {100, 210, 127.5, 1, 128},
      {95, 305, 151.25, 1, 151}, // passed by part of a step: not clamped
      {30, 305, 151.25, 1, 151}, // arrived, waiting: 30 of 50 ms
      {30, 300, 150, 2, 150},    // waited: keyframe 2 starts at keyframe 1's target
      {20, 290, 150, 2, 150},    // 0.5 px/ms to the left
      {100, 240, 150, 2, 150},   // passing the target again
      {500, 240, 150, 2, 150},   // the last keyframe is never left
  };
  for (const auto& f : filas) {
    Fotograma(f.paso, -40);
    SCOPED_TRACE(testing::Message() << "clock " << Skin().Reloj());
    EXPECT_DOUBLE_EQ(Grafico(0).PosX, f.x);
    EXPECT_DOUBLE_EQ(Grafico(0).PosY, f.y);
    EXPECT_EQ(Grafico(0).PasoActual, f.paso_actual);
    ASSERT_TRUE(Dibujo(0).Dibujado);
    EXPECT_EQ(Dibujo(0).X, static_cast<int>(f.x) - 40);
    EXPECT_EQ(Dibujo(0).Y, f.dibujado_y);
  }
}

TEST_F(SkinPrueba, UnSoloFotogramaClaveNoSeMueve) {
  Imagenes.Anadir(Tira("Bloque", 1));
  Cargar("[config]\ntime_loop=100000\n[grafico_000]\nfichero=*Bloque\ntime_out=100000\nx00=70\ny00=30\n"
         "speed00=999\ny01=400\n");  // no x01: keyframe 1 is not read
  ASSERT_EQ(Grafico(0).NumPasos, 1);
  for (int i = 0; i < 5; ++i) {
    Fotograma(100);
    EXPECT_EQ(Dibujo(0).X, 70);
    EXPECT_EQ(Dibujo(0).Y, 30);
    EXPECT_EQ(Grafico(0).PasoActual, 0);
  }
}

TEST_F(SkinPrueba, FundidoDeEntradaYDeSalida) {
  Imagenes.Anadir(Tira("Bloque", 1));
  const std::string skin =
      "[config]\ntime_loop=100000\n"
      "[grafico_000]\nfichero=*Bloque\nalpha=200\ntime_in=100\ntime_out=400\nfade_in=100\nfade_out=50\n"
      "[grafico_001]\nfichero=*Bloque\ntime_out=400\n";  // alpha 255 at once
  const struct {
    int paso;
    bool dibujado;
    double alpha;
  } filas[] = {
      {50, false, 0},   {50, true, 100},  // 2 per ms from time_in
      {25, true, 150},  {100, true, 200}, // capped at alpha
      {150, true, 200}, {25, true, 100},  // from time_out: 4 per ms
      {25, false, 0},   {25, false, 0},   // faded out: reset, not drawn again
  };
  for (bool transparencias : {true, false}) {
    SCOPED_TRACE(transparencias ? "transparency on" : "transparency off");
    Skin().Transparencias = transparencias;
    Skin().ReiniciarReloj();
    Cargar(skin);
    for (const auto& f : filas) {
      Fotograma(f.paso);
      SCOPED_TRACE(testing::Message() << "clock " << Skin().Reloj());
      EXPECT_DOUBLE_EQ(Grafico(0).AlphaActual, f.alpha);
      ASSERT_EQ(Dibujo(0).Dibujado, f.dibujado);
      if (f.dibujado) {
        // Blended only with transparency on; otherwise fully opaque until gone.
        EXPECT_EQ(Dibujo(0).Mezclado, transparencias);
        EXPECT_EQ(Dibujo(0).Alpha, static_cast<int>(f.alpha));
      }
    }
    Skin().ReiniciarReloj();
    Fotograma(1);
    EXPECT_FALSE(Dibujo(1).Mezclado);  // reached 255 in one frame: drawn plainly
    EXPECT_TRUE(Dibujo(1).Dibujado);
  }
}

TEST_F(SkinPrueba, TiradasDeFotogramasConVueltas) {
  Imagenes.Anadir(Tira("Tira", 8));
  Imagenes.Anadir(Tira("Corta", 4));
  Cargar(
      "[config]\ntime_loop=100000\n"
      // Keyframe 0 runs 5..7 but starts from frame 0; keyframe 1 plays 1..3 twice.
      "[grafico_000]\nfichero=*Tira\ntime_out=100000\nwait00=3\nanim_spd00=8192\nanim_ini00=5\nanim_end00=7\n"
      "x01=0\nanim_spd01=8192\nanim_ini01=1\nanim_end01=3\nloops01=2\n"
      // A run past the picture's last frame, endless.
      "[grafico_001]\nfichero=*Corta\ntime_out=100000\nanim_spd00=4096\nanim_ini00=0\nanim_end00=9\n");
  const struct {
    int frame0;
    int paso;
    int vueltas;
    int frame1;
  } filas[] = {
      {1, 0, 0, 0},  {2, 0, 0, 1},  {2, 1, 0, 1},  // keyframe 1 from its anim_ini, then one step
      {3, 1, 0, 2},  {1, 1, 1, 2},  {2, 1, 1, 3},  // second play
      {3, 1, 1, 3},  {3, 1, 2, 3},  {3, 1, 3, 3},  // two plays done: holds its last frame
      {3, 1, 4, 3},  {3, 1, 5, 3},
  };
  int i = 0;
  for (const auto& f : filas) {
    Fotograma(1);
    SCOPED_TRACE(testing::Message() << "frame " << ++i);
    EXPECT_EQ(Dibujo(0).Frame, f.frame0);
    EXPECT_EQ(Grafico(0).PasoActual, f.paso);
    EXPECT_EQ(Grafico(0).Vueltas, f.vueltas);
    EXPECT_EQ(Dibujo(1).Frame, f.frame1);  // frames 4..9 are drawn as the last one
  }
  EXPECT_EQ(Grafico(1).Patrones, 4);
  // 0.5 frame per ms: after 11 ms the run is at 5.5, past the last frame 3.
  EXPECT_DOUBLE_EQ(Grafico(1).PosicionAnim, 5.5);
}

TEST_F(SkinPrueba, SinTiempoDeSalidaNuncaSeMuestra) {
  Imagenes.Anadir(Tira("Bloque", 1));
  Escribir("Sonidos/golpe.wav", "datos");
  Cargar(
      "[config]\ntime_loop=5000\n"
      "[grafico_000]\nfichero=*Bloque\nalpha=255\n"
      "[grafico_001]\nfichero=*Bloque\ntime_in=300\ntime_out=300\nfade_out=100000\n"  // due and over at once
      "[sonido_000]\nfichero=Sonidos\\golpe.wav\n");
  ASSERT_FALSE(Grafico(0).NombreRegistrado.empty());
  ASSERT_FALSE(Skin().SonidosSkin().at(0).NombreRegistrado.empty());
  for (int i = 0; i < 20; ++i) {
    Fotograma(300);
    for (size_t g = 0; g < 2; ++g) {
      EXPECT_FALSE(Dibujo(g).Dibujado);
      EXPECT_EQ(Grafico(g).AlphaActual, 0);
    }
  }
  EXPECT_TRUE(Mezcla.efectos.empty());
}

TEST_F(SkinPrueba, UnHuecoEnLaNumeracionCierraLaLista) {
  Cargar(
      "[grafico_000]\nx00=1\n[grafico_002]\nx00=2\n"
      "[sonido_000]\nloop=1\n[sonido_001]\nloop=1\n[sonido_003]\nloop=1\n"
      "[musica_001]\nloop=1\n"
      "[texto_000]\ntexto=a\n[texto_001]\ntexto=b\n[texto_002]\ntexto=c\n");
  EXPECT_EQ(Skin().GraficosSkin().size(), 1u);
  EXPECT_EQ(Skin().SonidosSkin().size(), 2u);
  EXPECT_EQ(Skin().MusicasSkin().size(), 0u);
  EXPECT_EQ(Skin().TextosSkin().size(), 3u);

  // Numbers run from 000 to 998: a section 999 is never read.
  std::string muchas;
  for (int n = 0; n <= 999; ++n) muchas += "[texto_" + texto::Rellenar(n, 3) + "]\ntexto=t" + std::to_string(n) + "\n";
  Cargar(muchas, "Muchas");
  ASSERT_EQ(Skin().TextosSkin().size(), 999u);
  EXPECT_EQ(Skin().TextosSkin().back().texto, "t998");
  EXPECT_TRUE(Skin().GraficosSkin().empty());  // the earlier skin is gone
}

TEST_F(SkinPrueba, ValoresPorDefectoYLecturaDeClaves) {
  Cargar(
      "[grafico_000]\nframes_h=0\nframes_v=-3\nwait00=2,5\nanim_spd00=4096\nspeed00=1024\nloops00=65537\n"
      "bkcolor=102030\n"
      "[grafico_001]\nalpha=100\nfade_in=4\nfade_out=0\ntranscolor=00FF00\n"
      "[sonido_000]\nvolumen=5\n[sonido_001]\nvolumen=150\n[sonido_002]\nloop=0\n"
      "[musica_000]\nloop=65535\nvolumen=101\n"
      "[texto_000]\ntexto=hola\njustify=center\n[texto_001]\njustify=RIGHT\nfont_color1=FF0000\n"
      "[texto_002]\njustify=2\n[texto_003]\njustify=izquierda\n");
  const TVRXSkinGrafico& g = Grafico(0);
  EXPECT_EQ(g.frames_h, 1);  // below 1 reads as 1
  EXPECT_EQ(g.frames_v, 1);
  EXPECT_EQ(g.alpha, 255);
  EXPECT_EQ(g.transcolor, -1);
  EXPECT_DOUBLE_EQ(g.Pasos[0].wait, 2.5);
  EXPECT_DOUBLE_EQ(g.Pasos[0].anim_spd, 0.5);
  EXPECT_DOUBLE_EQ(g.Pasos[0].speed, 1024);
  EXPECT_EQ(g.Pasos[0].loops, 1);  // 16 bits
  EXPECT_EQ(g.ColorBk, 0x302010);
  EXPECT_DOUBLE_EQ(g.PasoEntrada, 255);  // no fade: at once
  EXPECT_DOUBLE_EQ(Grafico(1).PasoEntrada, 25);
  EXPECT_DOUBLE_EQ(Grafico(1).PasoSalida, 100);
  EXPECT_EQ(Grafico(1).transcolor, 0x00FF00);
  EXPECT_TRUE(Grafico(1).bkcolor.empty());

  const auto& sonidos = Skin().SonidosSkin();
  EXPECT_EQ(sonidos.at(0).volumen, 20);
  EXPECT_EQ(sonidos.at(1).volumen, 100);
  EXPECT_EQ(sonidos.at(2).volumen, 80);
  EXPECT_EQ(Skin().MusicasSkin().at(0).loop, -1);
  EXPECT_EQ(Skin().MusicasSkin().at(0).volumen, 100);

  const auto& t = Skin().TextosSkin();
  EXPECT_EQ(t.at(0).Justificacion, 1);
  EXPECT_EQ(t.at(1).Justificacion, 2);
  EXPECT_EQ(t.at(2).Justificacion, 2);
  EXPECT_EQ(t.at(3).Justificacion, 0);
  EXPECT_EQ(t.at(0).Fuente.font_color1, -1);
  EXPECT_EQ(t.at(0).Fuente.font_color2, 0x888888);
  EXPECT_EQ(t.at(0).Fuente.font_size, 10);
  EXPECT_FALSE(t.at(0).Fuente.font_bold);
  EXPECT_EQ(t.at(1).Fuente.font_color1, 0x0000FF);

  const TVRXSkinFont& m = Skin().FuenteMenu();
  EXPECT_EQ(m.font_name, "verdana");
  EXPECT_EQ(m.font_size, 10);
  EXPECT_EQ(m.font_shadow, 2);
  EXPECT_EQ(m.font_color1, 0xFFFFFF);
  EXPECT_EQ(m.font_color2, 0xFF0000);  // "0000FF" is blue
  EXPECT_EQ(m.font_color3, 0xFF00FF);
  EXPECT_TRUE(m.font_bold);
  EXPECT_FALSE(m.font_italic);
  const int ys[6] = {240, 270, 300, 330, 360, 390};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(Skin().ItemsMenu(i).x, 275);
    EXPECT_EQ(Skin().ItemsMenu(i).y, ys[i]);
  }
}

TEST_F(SkinPrueba, ImagenesPorNombreYJugador) {
  Imagenes.Anadir(Tira("jugador1", 2));
  Imagenes.Anadir(Tira("Jugador3", 5));
  Imagenes.Anadir(Tira("Bloque", 3));
  Cargar(
      "[config]\ntime_loop=100000\n"
      "[grafico_000]\nfichero=*jugador\ntime_out=100000\n"
      "[grafico_001]\nfichero=*JUGADOR\ntime_out=100000\n"
      "[grafico_002]\nfichero=*Jugador\ntime_out=100000\n"
      "[grafico_003]\nfichero=*  bloque  \nframes_h=3\ntime_out=100000\n"
      "[grafico_004]\nfichero=*NoExiste\ntime_out=100000\n"
      "[grafico_005]\nfichero=Skins\\falta.png\ntime_out=100000\n");
  const struct {
    const char* registrado;
    int patrones;
    const char* dibujada;  // after FijarJugador(3); empty = nothing drawn
  } casos[] = {
      {"jugador1", 2, "jugador3"},  // exactly "*jugador": the player's own picture
      {"jugador1", 2, "jugador1"},
      {"jugador1", 2, "jugador1"},
      {"bloque", 3, "bloque"},      // found without regard to case
      {"", 0, ""},
      {"", 0, ""},                  // a missing file is no error
  };
  Skin().FijarJugador(3);
  Fotograma(10);
  for (size_t i = 0; i < std::size(casos); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Grafico(i).NombreRegistrado, casos[i].registrado);
    EXPECT_EQ(Grafico(i).Patrones, casos[i].patrones);
    EXPECT_EQ(Dibujo(i).Dibujado, casos[i].dibujada[0] != '\0');
    if (Dibujo(i).Dibujado) {
      EXPECT_EQ(Dibujo(i).Imagen, casos[i].dibujada);
    }
  }
  EXPECT_TRUE(Errores.empty());

  // Player 2 has no picture: nothing is drawn for "*jugador".
  Skin().FijarJugador(2);
  Fotograma(10);
  EXPECT_EQ(Dibujo(0).Imagen, "jugador2");
  EXPECT_FALSE(Dibujo(0).Dibujado);
}

TEST_F(SkinPrueba, ImagenesDeFicheroYLimpiezaDelPrefijoSkin) {
  // 8 × 4: two 4 × 4 frames; the bottom-left pixel of the first frame is the key.
  SDL_Surface* s = Lienzo(8, 4, kRojo);
  Poner(s, 0, 3, kVerde);
  EscribirPng("Skins/dos.png", s);
  Escribir("Skins/roto.png", "no es una imagen");
  Imagenes.Anadir(Tira("Fondo", 1));
  Imagenes.Anadir(Tira("skinote", 1));
  Imagenes.Anadir(Tira("SKINAZO", 1));
  Imagenes.Anadir(Tira("SkinViejo", 1));
  Imagenes.Anadir(Tira("Skinny", 1));
  Imagenes.Anadir(Tira("skin000", 1));  // same name but for case: not the skin's
  // The report comes once the whole skin is read (its handler may run ticks).
  size_t graficosAlInformar = 0;
  Skin().OnErrorCarga = [&](int tipo, const std::string& fichero) {
    Errores.emplace_back(tipo, fichero);
    graficosAlInformar = Skin().GraficosSkin().size();
  };

  Cargar(
      "[config]\ntime_loop=1000\n"
      "[grafico_000]\nfichero=Skins\\DOS.png\nframes_h=2\ntransparent=1\ntime_out=1000\nanim_spd00=8192\nanim_end00=1\n"
      "[grafico_001]\nfichero=Skins\\roto.png\n"
      "[grafico_002]\nfichero=Skins\\dos.png\nframes_v=2\ntranscolor=0000FF\n");
  std::vector<std::string> nombres;
  for (int i = 0; i < Imagenes.Count(); ++i) nombres.push_back(Imagenes.Items(i)->Name);
  ASSERT_EQ(nombres, (std::vector<std::string>{"Fondo", "skinote", "SKINAZO", "skin000", "Skin000", "Skin002"}));

  EXPECT_EQ(Grafico(0).NombreRegistrado, "Skin000");
  EXPECT_EQ(Grafico(0).Patrones, 2);
  TImagen* a = Imagenes.Items(4);
  EXPECT_EQ(a->AnchoPatron(), 4);
  EXPECT_EQ(a->AltoPatron(), 4);
  EXPECT_TRUE(a->Transparent);
  EXPECT_EQ(a->TransparentColor, kVerde);
  EXPECT_EQ(Imagenes.Items(3)->Width(), 10);  // "skin000" was left alone
  Fotograma(1);
  EXPECT_EQ(Dibujo(0).Imagen, "Skin000");
  EXPECT_EQ(Dibujo(0).Frame, 1);  // the two-frame picture, not the one-frame "skin000"

  EXPECT_EQ(Grafico(1).NombreRegistrado, "");
  ASSERT_EQ(Errores.size(), 1u);
  EXPECT_EQ(Errores[0], std::make_pair(1, std::string("Skins\\roto.png")));
  EXPECT_EQ(graficosAlInformar, 3u);

  TImagen* b = Imagenes.Items(5);
  EXPECT_EQ(Grafico(2).Patrones, 2);
  EXPECT_EQ(b->AltoPatron(), 2);
  EXPECT_FALSE(b->Transparent);
  EXPECT_EQ(b->TransparentColor, kAzul);  // "0000FF" is blue

  // Another skin: every "Skin..." picture goes, other spellings stay.
  Cargar("[grafico_000]\nfichero=*Fondo\n", "Otra");
  nombres.clear();
  for (int i = 0; i < Imagenes.Count(); ++i) nombres.push_back(Imagenes.Items(i)->Name);
  EXPECT_EQ(nombres, (std::vector<std::string>{"Fondo", "skinote", "SKINAZO", "skin000"}));
  EXPECT_EQ(Grafico(0).NombreRegistrado, "Fondo");
}

// ---------------------------------------------------------------------------
// Texts and menu entries

TEST_F(SkinPrueba, TextosDelFicheroDeIdioma) {
  Escribir("Lenguajes/Prueba.lng",
           "[Idioma]\nCharSet=ANSI_CHARSET\n[Mensajes]\nm63=JUGAR@\nm68=FIN@\nm167=LO LOGRASTE!!@\n");
  Escribir("Lenguajes/Otro.lng", "[Mensajes]\nm63=PLAY@\nm167=YOU DID IT!@\n[Textos]\nFinal2Gracias=THANKS!@\n");
  Cargar(
      "[texto_000]\ntexto=*m167\n"
      "[texto_001]\ntexto=*M63\n"
      "[texto_002]\ntexto=*m150\n"  // not in the file: empty
      "[texto_003]\ntexto=hola\n"
      "[texto_004]\ntexto=*tFinal2Gracias\n"  // the game's own text: built in when the file has none
      "[texto_005]\ntexto=*tNoEsNuestra\n");
  const auto& t = Skin().TextosSkin();
  EXPECT_EQ(t.at(0).texto, "LO LOGRASTE!!");
  EXPECT_EQ(t.at(0).ClaveMensaje, "m167");
  EXPECT_EQ(t.at(1).texto, "JUGAR");
  EXPECT_EQ(t.at(2).texto, "");
  EXPECT_EQ(t.at(3).texto, "hola");
  EXPECT_EQ(t.at(3).ClaveMensaje, "");
  EXPECT_EQ(t.at(4).texto, "\xA1GRACIAS POR JUGAR!");
  EXPECT_EQ(t.at(4).ClaveTexto, "Final2Gracias");
  EXPECT_EQ(t.at(5).texto, "");
  const char* etiquetas[6] = {"JUGAR", "UNIRSE ONLINE", "CREAR ONLINE", "RECORDS", "OPCIONES", "FIN"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Skin().ItemsMenu(i).texto, etiquetas[i]);
  EXPECT_EQ(Skin().JuegoCaracteres(), 1);

  // The language changes: labels and message texts follow.
  Skin().CargarEtiquetas(204, Idioma("Otro"));
  EXPECT_EQ(Skin().JuegoCaracteres(), 204);
  EXPECT_EQ(t.at(0).texto, "YOU DID IT!");
  EXPECT_EQ(t.at(1).texto, "PLAY");
  EXPECT_EQ(t.at(3).texto, "hola");
  EXPECT_EQ(t.at(4).texto, "THANKS!");
  EXPECT_EQ(Skin().ItemsMenu(5).texto, "SALIR");
}

TEST_F(SkinPrueba, EntradasDelMenuConDesplazamiento) {
  Cargar(
      "[config]\ntime_loop=10000\n"
      "[menu]\ntime_in=0\ntime_out=1000\nfont_size=14\nfont_shadow=3\nfont_color1=FFFF00\n"
      "offline_x=300\nexit_y=420\n"
      "[texto_000]\ntexto=IZQ\nfont_name=verdana\nx=100\ny=50\ntime_out=1000\n"
      "[texto_001]\ntexto=MEDIO\nfont_name=verdana\nx=360\ny=60\njustify=1\ntime_out=1000\nfont_shadow=-2\n"
      "[texto_002]\ntexto=DER\nfont_name=verdana\nx=700\ny=70\njustify=right\ntime_in=1000\ntime_out=3000\n"
      "[texto_003]\ntexto=MAPA\nx=5\ny=5\ntime_out=1000\n");  // bitmap font: not here
  Fotograma(100);
  ASSERT_TRUE(Skin().MenuVisible());
  auto r = Skin().TextosADibujar(-40, 2);
  ASSERT_EQ(r.size(), 12u + 3u);
  const int xs[6] = {300, 275, 275, 275, 275, 275};
  const int ys[6] = {240, 270, 300, 330, 360, 420};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const auto& sombra = r[static_cast<size_t>(i)];
    const auto& e = r[static_cast<size_t>(6 + i)];
    EXPECT_EQ(e.Texto, Skin().ItemsMenu(i).texto);
    EXPECT_EQ(e.Fuente.Nombre, "verdana");
    EXPECT_EQ(e.Fuente.Alto, TFuente::PixelesDePuntos(14));
    EXPECT_TRUE(e.Fuente.Negrita);
    EXPECT_EQ(e.Fuente.Color, i == 2 ? 0xFF00FFu : 0x00FFFFu);
    const int w = Fuentes.Medir(e.Fuente, e.Texto).x;
    ASSERT_GT(w, 10);
    EXPECT_EQ(e.X, xs[i] - 40 - w / 2);  // centred on x, moved by the offset
    EXPECT_EQ(e.Y, ys[i]);
    EXPECT_EQ(sombra.X, e.X + 3);
    EXPECT_EQ(sombra.Y, e.Y + 3);
    EXPECT_EQ(sombra.Fuente.Color, 0xFF0000u);
  }
  // TrueType texts: left edge, centre or right edge at x, with the offset.
  const auto& izq = r[12];
  EXPECT_EQ(izq.Texto, "IZQ");
  EXPECT_EQ(izq.X, 60);
  EXPECT_EQ(izq.Fuente.Color, 0u);  // no colour: black
  const auto& sombraMedio = r[13];
  const auto& medio = r[14];
  EXPECT_EQ(medio.X, 320 - Fuentes.Medir(medio.Fuente, "MEDIO").x / 2);
  EXPECT_EQ(sombraMedio.X, medio.X - 2);
  EXPECT_EQ(sombraMedio.Y, 58);
  EXPECT_EQ(sombraMedio.Fuente.Color, 0x888888u);

  // Later: the menu is gone, the right-justified text is due.
  Fotograma(1000);
  ASSERT_FALSE(Skin().MenuVisible());
  r = Skin().TextosADibujar(0, 0);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].Texto, "DER");
  EXPECT_EQ(r[0].X, 700 - Fuentes.Medir(r[0].Fuente, "DER").x);
}

// ---------------------------------------------------------------------------
// Sounds and musics

class SkinSonidoPrueba : public SkinPrueba {
protected:
  void SetUp() override {
    SkinPrueba::SetUp();
    Escribir("Sonidos/golpe.wav", "datos");
    Escribir("Sonidos/campana.wav", "datos");
    Escribir("Musica/menu.ogg", "datos");
    Escribir("Musica/otra.ogg", "datos");
    Escribir("Musica/jingle.ogg", "datos");
    ASSERT_TRUE(Sonido->CargarSonido("Campana", Carpeta / "Sonidos/campana.wav", -1, 100));
    ASSERT_TRUE(Sonido->CargarMusica("Menu", Carpeta / "Musica/menu.ogg"));
    ASSERT_TRUE(Sonido->CargarMusica("Otra", Carpeta / "Musica/otra.ogg"));
  }
};

TEST_F(SkinSonidoPrueba, SonidosYMusicasEnSuTiempo) {
  const std::string golpe = Carpeta / "Sonidos/golpe.wav";
  const std::string campana = Carpeta / "Sonidos/campana.wav";
  const std::string menu = Carpeta / "Musica/menu.ogg";
  const std::string jingle = Carpeta / "Musica/jingle.ogg";
  const int volumenCampana = Mezcla.VolumenDe(campana);
  Cargar(
      "[config]\ntime_loop=10000\n"
      "[sonido_000]\nfichero=Sonidos\\golpe.wav\ntime_in=100\ntime_out=500\nloop=2\nvolumen=150\n"
      "[sonido_001]\nfichero=*Campana\ntime_in=300\ntime_out=9000\nvolumen=40\n"
      "[musica_000]\nfichero=*menu\ntime_in=200\ntime_out=800\nfade_in=300\nfade_out=400\nloop=-1\nvolumen=50\n"
      "[musica_001]\nfichero=Musica\\jingle.ogg\ntime_in=900\ntime_out=5000\nloop=1\n");
  EXPECT_EQ(Skin().SonidosSkin().at(0).NombreRegistrado, "Skin000");
  EXPECT_EQ(Skin().SonidosSkin().at(1).NombreRegistrado, "Campana");
  EXPECT_EQ(Skin().MusicasSkin().at(0).NombreRegistrado, "menu");
  EXPECT_EQ(Skin().MusicasSkin().at(1).NombreRegistrado, "Skin001");
  EXPECT_TRUE(Sonido->ExisteSonido("SKIN000"));
  EXPECT_EQ(Mezcla.VolumenDe(golpe), 127);  // 150 % is kept to 100 %
  EXPECT_LT(Mezcla.VolumenDe(campana), volumenCampana);  // "*" sounds take the skin's volume

  // Clock 100: the sound starts on its channel (number mod 14, plus 1).
  Fotograma(100);
  ASSERT_EQ(Mezcla.efectos.size(), 1u);
  EXPECT_EQ(Mezcla.efectos[0].ruta, golpe);
  EXPECT_EQ(Mezcla.efectos[0].canal, 1);
  EXPECT_EQ(Mezcla.efectos[0].veces, 3);
  EXPECT_TRUE(Mezcla.arranques.empty());

  // Clock 200: the menu music, with its fade-in, loop count and volume.
  Fotograma(100);
  ASSERT_EQ(Mezcla.arranques.size(), 1u);
  EXPECT_EQ(Mezcla.arranques[0].ruta, menu);
  EXPECT_EQ(Mezcla.arranques[0].vueltas, -1);
  EXPECT_EQ(Mezcla.arranques[0].fundidoMs, 300);
  EXPECT_EQ(Mezcla.volumenMusica, 64);  // 50 % of 127
  EXPECT_EQ(Mezcla.efectos.size(), 1u);  // not started again

  // Clock 300: the bell; 400: another track takes over and the skin's comes back.
  Fotograma(100);
  ASSERT_EQ(Mezcla.efectos.size(), 2u);
  EXPECT_EQ(Mezcla.efectos[1].ruta, campana);
  Sonido->ReproducirMusica("Otra", 0, 0);
  Fotograma(100);
  ASSERT_EQ(Mezcla.arranques.size(), 3u);
  EXPECT_EQ(Mezcla.arranques[2].ruta, menu);
  EXPECT_EQ(Mezcla.EfectoEnCanal(1), golpe);

  // Clock 500: time_out stops the sound's channel.
  Fotograma(100);
  EXPECT_EQ(Mezcla.EfectoEnCanal(1), "");
  EXPECT_EQ(Mezcla.arranques.size(), 3u);

  // Clock 800: the music fades out over fade_out.
  Fotograma(300);
  EXPECT_TRUE(Mezcla.MusicaFundiendose());
  EXPECT_EQ(Mezcla.MusicaSonando(), menu);

  // Clock 900: the skin's own track.
  Fotograma(100);
  ASSERT_EQ(Mezcla.arranques.size(), 4u);
  EXPECT_EQ(Mezcla.arranques[3].ruta, jingle);
  EXPECT_EQ(Mezcla.arranques[3].vueltas, 1);
  EXPECT_EQ(Mezcla.arranques[3].fundidoMs, 0);
  EXPECT_EQ(Mezcla.volumenMusica, 102);  // default 80 %

  // Another skin unloads what this one registered, and only that.
  const int pistas = Mezcla.PistasVivas();
  const int trozos = Mezcla.TrozosVivos();
  Cargar("[config]\ntime_loop=1000\n", "Vacia");
  EXPECT_EQ(Mezcla.PistasVivas(), pistas - 1);
  EXPECT_EQ(Mezcla.TrozosVivos(), trozos - 1);
  EXPECT_EQ(Mezcla.MusicaSonando(), "");
  EXPECT_EQ(Mezcla.VolumenDe(golpe), -1);
  EXPECT_NE(Mezcla.VolumenDe(campana), -1);
  EXPECT_EQ(Mezcla.liberacionesErroneas, 0);
  EXPECT_EQ(Mezcla.usosIndebidos, 0);
}

TEST_F(SkinSonidoPrueba, SaltarIntroCortaLoQueSuena) {
  Imagenes.Anadir(Tira("Bloque", 1));
  const std::string golpe = Carpeta / "Sonidos/golpe.wav";
  const std::string menu = Carpeta / "Musica/menu.ogg";
  Cargar(
      "[config]\ntime_loop=100000\n[menu]\ntime_in=5000\ntime_out=90000\n"
      "[grafico_000]\nfichero=*Bloque\ntime_out=90000\nx00=0\nx01=500\nspeed01=512\n"
      "[sonido_000]\nfichero=Sonidos\\golpe.wav\ntime_out=4000\nloop=-1\n"
      "[musica_000]\nfichero=*Menu\ntime_out=90000\nloop=-1\n");
  Fotograma(100);
  Fotograma(100);
  ASSERT_EQ(Mezcla.EfectoEnCanal(1), golpe);
  ASSERT_EQ(Mezcla.MusicaSonando(), menu);
  ASSERT_GT(Grafico(0).PosX, 0);

  Skin().SaltarIntro();
  EXPECT_EQ(Skin().Reloj(), 5000);
  EXPECT_EQ(Mezcla.EfectoEnCanal(1), "");
  EXPECT_EQ(Mezcla.MusicaSonando(), "");
  EXPECT_EQ(Grafico(0).PosX, 0);
  EXPECT_EQ(Grafico(0).PasoActual, 0);
  EXPECT_EQ(Grafico(0).AlphaActual, 0);

  // The music comes back at once; the sound is past its time.
  Fotograma(15);
  EXPECT_EQ(Mezcla.MusicaSonando(), menu);
  EXPECT_EQ(Mezcla.EfectoEnCanal(1), "");
  ASSERT_TRUE(Skin().MenuVisible());

  // With the menu up, a key only holds the clock at the menu's start.
  const size_t arranques = Mezcla.arranques.size();
  Fotograma(500);
  const double x = Grafico(0).PosX;
  Skin().SaltarIntro();
  EXPECT_EQ(Skin().Reloj(), 5000);
  EXPECT_EQ(Mezcla.MusicaSonando(), menu);
  EXPECT_EQ(Grafico(0).PosX, x);
  Fotograma(15);
  EXPECT_EQ(Mezcla.arranques.size(), arranques);
}

// ---------------------------------------------------------------------------
// Pixels on a software surface

class SkinPixelesPrueba : public SkinPrueba {
protected:
  void SetUp() override {
    ASSERT_TRUE(Soft.Inicializar(640, 480, false));
  }
  TVRXSkin& SkinSoft() {
    if (!FSoft) FSoft = std::make_unique<TVRXSkin>(Carpeta.Ruta(), Idioma(), &Letras, nullptr, Imagenes, Soft);
    return *FSoft;
  }
  void CargarSoft(const std::string& ini) {
    Escribir("Skins/Soft.ini", ini);
    SkinSoft().CargarSkin(1, "Skins\\Soft.ini");
  }

  TDXDraw Soft{TModoSuperficie::Software, &Fuentes};
  TDXPowerFont Letras;
  std::unique_ptr<TVRXSkin> FSoft;
};

TEST_F(SkinPixelesPrueba, FondoImagenesYTextosDeMapa) {
  // Two 4 × 4 frames: red and blue, with a magenta key pixel bottom-left of each.
  SDL_Surface* s = Lienzo(8, 4, kRojo);
  Rect(s, 4, 0, 4, 4, kAzul);
  Poner(s, 0, 3, kMagenta);
  Poner(s, 4, 3, kMagenta);
  EscribirPng("Skins/cuadros.png", s);
  // Bitmap font: one white 3 × 3 glyph "A".
  TImagen* glifo = Imagenes.Anadir(Tira("Letras", 1, 3, 3, kBlanco));
  Letras.Configurar(glifo, "A", "0");

  CargarSoft(
      "[config]\ntime_loop=10000\n"
      "[grafico_000]\nfichero=Skins\\cuadros.png\nframes_h=2\ntransparent=1\nbkcolor=00FF00\n"
      "x00=40\ny00=10\ntime_out=10000\nanim_spd00=8192\nanim_ini00=0\nanim_end00=1\n"
      "[texto_000]\ntexto=A\nx=20\ny=30\ntime_out=10000\nfont_color1=FF0000\n");

  // First frame: white fill, frame 0 at design x 40 = screen x 0 (offset -40) ...
  SkinSoft().DibujarSkin(-40, 1);
  ASSERT_EQ(SkinSoft().UltimoFotograma().at(0).Frame, 1);
  {
    Captura c(Soft);
    ASSERT_TRUE(c.Valida());
    EXPECT_EQ(c(1, 10), kAzul);      // frame 1 after 1 ms at 1 frame per ms
    EXPECT_EQ(c(0, 13), kBlanco);    // the key pixel lets the fill through
    EXPECT_EQ(c(4, 10), kBlanco);    // one frame wide
    EXPECT_EQ(c(40, 10), kBlanco);   // not at the design position
    // ... and the bitmap text is not moved: the glyph lies one glyph right of x 20.
    EXPECT_EQ(c(23, 30), kRojo);
    EXPECT_EQ(c(25, 32), kRojo);
    EXPECT_EQ(c(22, 30), kBlanco);
    EXPECT_EQ(c(26, 30), kBlanco);
  }
  // The picture's bkcolor fills the next frame.
  SkinSoft().DibujarSkin(-40, 1);
  Captura c(Soft);
  EXPECT_EQ(c(100, 100), kVerde);
  EXPECT_EQ(SkinSoft().ColorFondo(), 0x00FF00);
  SkinSoft().ReiniciarReloj();
  EXPECT_EQ(SkinSoft().ColorFondo(), 0xFFFFFF);
}

TEST_F(SkinPixelesPrueba, EntradasDelMenuCentradasEnPantallaDe640) {
  CargarSoft("[config]\ntime_loop=10000\n[menu]\ntime_in=0\ntime_out=10000\nfont_size=16\nfont_shadow=0\n"
             "font_color1=000000\noffline_x=200\n");
  SkinSoft().DibujarSkin(-40, 10);
  SkinSoft().DibujarTextos(-40, 3);
  Captura c(Soft);
  ASSERT_TRUE(c.Valida());
  // The ink of entry 0 ("OFFLINE", rows 240..) is centred on 200 - 40.
  int izquierda = INT_MAX, derecha = INT_MIN;
  for (int y = 240; y < 262; ++y)
    for (int x = 0; x < 640; ++x)
      if (c(x, y) != kBlanco) {
        izquierda = std::min(izquierda, x);
        derecha = std::max(derecha, x);
      }
  ASSERT_LT(izquierda, derecha);
  EXPECT_NEAR((izquierda + derecha) / 2.0, 160, 3);
  EXPECT_TRUE(c.Uniforme(SDL_Rect{0, 0, 640, 230}, kBlanco));  // nothing above the entries
}

}  // namespace
