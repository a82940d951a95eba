// The stage's layout file "mapa.pmg" and event file "eventos.pme", read into
// a stage whose folder a test writes by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/VRXMapa.h"
#include "engine/VRXObjetos.h"
#include "platform/Imagenes.h"
#include "tests/Ayudas.h"
#include "tests/Pixeles.h"

namespace {

using pruebas::CarpetaTemporal;
using pruebas::EscribirFichero;

// Fixture that builds a stage over a missing folder and then fills in by hand what the loader
// would have read. Each test then only writes mapa.pmg or eventos.pme under Carpeta/Fase and calls
// the loader.
class Fase : public ::testing::Test {
protected:
  void SetUp() override {
    // Nothing is loaded from a folder that does not exist; the test fills
    // in what the loader would have read.
    Mapa = std::make_unique<TVRXMapa>(Motor, kTipoJuego, Carpeta / "Mapas/NoExiste", Carpeta / "Enemigos");
    // Building over the missing folder is expected to leave Estado at 14; the check confirms the
    // stage starts from nothing before the fields below are set by hand.
    ASSERT_EQ(Mapa->Estado, 14);
    Mapa->Avisos.clear();  // the missing folder's; tests read what their files add
    Mapa->Ruta = Carpeta / "Fase/";
    // Reset so that every later Estado check sees only the code the loader sets.
    Mapa->Estado = 0;
    // With VersionEditor 4 a "3.5" header is accepted; VersionYJuegoDeLaDisposicion shows the same
    // header refused under 3.
    Mapa->VersionEditor = 4;
    // "arbol.png": two 32 × 16 frames; "roca.PNG": one 10 × 10 frame.
    auto arbol = std::make_unique<TImagen>("arbol.png", pixeles::Lienzo(64, 16));
    // A 64-pixel-wide canvas split into 32 × 16 patterns gives two frames. Tiles of type 2 then
    // expect AnimCount 2 and a looped animation.
    arbol->PatternWidth = 32;
    arbol->PatternHeight = 16;
    Mapa->ImagenesGraficos.Anadir(std::move(arbol));
    // The name has an upper-case extension, while the layout lines say roca.png or roca.bmp. The
    // tests expect both to resolve to this picture, with Grafico kept as "roca.PNG".
    Mapa->ImagenesGraficos.Anadir(std::make_unique<TImagen>("roca.PNG", pixeles::Lienzo(10, 10)));
  }

  // Both helpers write into Carpeta/Fase, the folder SetUp gave as Mapa->Ruta.
  void Disposicion(const std::string& texto) { EscribirFichero(Carpeta / "Fase/mapa.pmg", texto); }
  void Eventos(const std::string& texto) { EscribirFichero(Carpeta / "Fase/eventos.pme", texto); }

  // Sums the sizes of every per-type list, so a test can check what a failed read left behind.
  size_t TotalObjetos() const {
    size_t n = 0;
    for (const auto& l : Mapa->Objetos) n += l.size();
    return n;
  }

  // Members are built in declaration order and destroyed in reverse. The folder and Sup exist
  // before Motor, which is built from Sup, and before Mapa, which is built from Motor; they also
  // outlive both.
  CarpetaTemporal Carpeta;
  TDXDraw Sup{TModoSuperficie::Nula};
  TSpriteEngine Motor{Sup};
  std::unique_ptr<TVRXMapa> Mapa;
};

// ---------------------------------------------------------------------------
// Layout

TEST_F(Fase, VersionYJuegoDeLaDisposicion) {
  // One header per case, with the VersionEditor in force, whether CargarMapa returns true and the
  // Estado it leaves.
  struct Caso {
    const char* cabecera;
    int versionEditor;
    bool leido;
    int estado;
  };
  // Estado 9 marks a header whose first line is not a plain number; 13 marks a second line naming
  // another game.
  const Caso casos[] = {
      {"3.5\r\nFrelkin\r\n", 3, false, 2},
      {"3.5\r\nFrelkin\r\n", 4, true, 0},
      {"4\r\nFrelkin\r\n", 4, true, 0},
      {"3.5 editor 2.1\r\n\r\n", 4, true, 0},  // the rest of line 1 is not read; no game named
      {"3,5\r\nFrelkin\r\n", 4, false, 9},     // "." is the only decimal separator
      {"\r\nFrelkin\r\n", 4, false, 9},
      {"tres\r\nFrelkin\r\n", 4, false, 9},
      {"3\r\nOtroJuego\r\n", 4, false, 13},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.cabecera);
    Mapa->Estado = 0;
    Mapa->VersionEditor = caso.versionEditor;
    // One valid type 1 line follows each header, so a read that succeeds makes exactly one object.
    Disposicion(std::string(caso.cabecera) + "10,20,1,1,5,roca.png,1,\r\n");
    EXPECT_EQ(Mapa->CargarMapa(), caso.leido);
    EXPECT_EQ(Mapa->Estado, caso.estado);
    EXPECT_EQ(TotalObjetos(), caso.leido ? 1u : 0u);
  }
}

// Covers the optional fields after the type: animation speed, plane, alpha and drawing mode.
TEST_F(Fase, CamposOpcionalesDeUnObjeto) {
  struct Caso {
    const char* linea;
    bool transparencias;
    int16_t canalAlpha;
    int16_t velocidad, plano;
    int alpha;
    int16_t modo;
  };
  const Caso casos[] = {
      {"10,20,1,1,5,roca.png,1,", true, 1, 0, 0, 255, 0},
      {"10,20,1,1,5,roca.png,1,8192,", true, 1, 8192, 0, 255, 0},
      {"10,20,1,1,5,roca.png,1,100,2,", true, 1, 100, 2, 255, 0},
      {"10,20,1,1,5,roca.png,1,100,2,128,1,", true, 1, 100, 2, 128, 1},
      {"10,20,1,1,5,roca.png,1,100,2,128,1,", false, 0, 100, 2, 255, 0},  // display options off
      {"10,20,1,1,5,roca.png,1,100,2,128,2,77,", true, 1, 100, 2, 128, 2}, // more fields are not read
  };
  // Only plane 2 has a multiplier of 1. With WorldX at -40, an object on plane 2 is expected at X
  // 50, which is XBase 10 plus 40; objects on other planes stay at 10.
  Mapa->MultX = {0, 0, 1, 0, 0, 0};
  Motor.WorldX = -40;
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.linea);
    // When Transparencias is off, the alpha and mode fields are dropped, giving alpha 255 and mode
    // 0 (see the fifth case).
    Mapa->Transparencias = caso.transparencias;
    Mapa->CanalAlpha = caso.canalAlpha;
    Disposicion(std::string("3\r\nFrelkin\r\n") + caso.linea + "\r\n");
    ASSERT_TRUE(Mapa->CargarMapa());
    ASSERT_EQ(Mapa->Objetos[1].size(), 1u);
    const TVRXObjetoMapa& o = *Mapa->Objetos[1][0];
    EXPECT_EQ(o.VelocidadAnim, caso.velocidad);
    // AnimSpeed is the speed field over 8192, so 8192 gives 1.0 and 100 gives about 0.0122.
    EXPECT_DOUBLE_EQ(o.AnimSpeed, caso.velocidad / 8192.0);
    EXPECT_EQ(o.Plano, caso.plano);
    EXPECT_EQ(o.Alpha, caso.alpha);
    EXPECT_EQ(o.ModoDibujo, caso.modo);
    EXPECT_EQ(o.Tipo, 1);
    EXPECT_DOUBLE_EQ(o.Bloque, 5);
    EXPECT_TRUE(o.PorProfundidad);
    // The depth comes from the block field, 5 here.
    EXPECT_EQ(o.Z(), 5);
    EXPECT_DOUBLE_EQ(o.XBase, 10);
    EXPECT_DOUBLE_EQ(o.YBase, 20);
    EXPECT_DOUBLE_EQ(o.X, caso.plano == 2 ? 50 : 10);  // placed once
    EXPECT_EQ(o.Width, 10);
    EXPECT_EQ(o.Height, 10);
    EXPECT_EQ(o.Grafico, "roca.PNG");
    EXPECT_EQ(o.AnimCount, 1);
    EXPECT_FALSE(o.AnimLooped);
    EXPECT_EQ(o.Mapa, Mapa.get());
  }
}

TEST_F(Fase, TilesSeparadosYBloques) {
  Disposicion(
      "3\r\nFrelkin\r\n"
      "100,200,3,2,7,arbol.png,2,\r\n"
      "100,200,3,2,7,arbol.png,0,\r\n"
      "0,0,1,1,1,roca.bmp,3,\r\n"
      "0,0,1,1,1,roca.png,4,\r\n"
      "0,0,1,1,1,roca.png,5,\r\n"
      "0,0,2,1,1,roca.png,6,\r\n");
  ASSERT_TRUE(Mapa->CargarMapa());

  // Type 2: one 32 × 16 sprite per tile; type 3 (a ".bmp" name read as ".PNG") shares the list.
  ASSERT_EQ(Mapa->Objetos[2].size(), 7u);
  std::vector<std::pair<double, double>> lugares;
  // Only the first six entries are type 2 tiles. Their positions are collected and sorted so the
  // check does not depend on the order in which they were made.
  for (size_t i = 0; i < 6; ++i) {
    const TVRXObjetoMapa& o = *Mapa->Objetos[2][i];
    EXPECT_EQ(o.Tipo, 2);
    EXPECT_EQ(o.Width, 32);
    EXPECT_EQ(o.Height, 16);
    EXPECT_EQ(o.Columnas, 1);
    EXPECT_EQ(o.Filas, 1);
    EXPECT_TRUE(o.AnimLooped);  // two frames
    EXPECT_EQ(o.AnimCount, 2);
    lugares.emplace_back(o.XBase, o.YBase);
  }
  std::sort(lugares.begin(), lugares.end());
  // Columns step by the 32-pixel frame width (100, 132, 164) and rows by the 16-pixel height (200,
  // 216).
  const std::vector<std::pair<double, double>> esperados = {{100, 200}, {100, 216}, {132, 200},
                                                            {132, 216}, {164, 200}, {164, 216}};
  EXPECT_EQ(lugares, esperados);
  EXPECT_EQ(Mapa->Objetos[2][6]->Tipo, 3);

  // Type 0: the whole block as one sprite.
  ASSERT_EQ(Mapa->Objetos[0].size(), 1u);
  const TVRXObjetoMapa& bloque = *Mapa->Objetos[0][0];
  // The type 0 block spans its tiles: 3 × 32 = 96 wide and 2 × 16 = 32 high.
  EXPECT_EQ(bloque.Width, 96);
  EXPECT_EQ(bloque.Height, 32);
  EXPECT_EQ(bloque.Columnas, 3);
  EXPECT_EQ(bloque.Filas, 2);

  // Types 4, 5, 6 each have their own list.
  ASSERT_EQ(Mapa->Objetos[3].size(), 1u);
  EXPECT_EQ(Mapa->Objetos[3][0]->Tipo, 4);
  ASSERT_EQ(Mapa->Objetos[4].size(), 1u);
  ASSERT_EQ(Mapa->Objetos[5].size(), 1u);
  EXPECT_EQ(Mapa->Objetos[5][0]->Width, 20);
  // No line has type 1, so its list stays empty.
  EXPECT_EQ(Mapa->Objetos[1].size(), 0u);
}

// Each bad line sits between two good lines. The read stops at it and returns false. Only the
// first good line's object remains, so nothing after the bad line is read.
TEST_F(Fase, LineasDeDisposicionQueNoSeLeen) {
  struct Caso {
    const char* linea;
    int estado;
  };
  // The only Estado other than 9 is 7, for a picture that is not loaded. 64 × 65 = 4160 tiles is
  // over the 64 × 64 = 4096 that ElLimiteDeTiles accepts.
  const Caso casos[] = {
      {"", 9},                                  // a blank line
      {"   ", 9},
      {"10,20,x,1,5,roca.png,1,", 9},           // not a number
      {"10,20,1,1,5,roca.png,1", 9},            // no comma after the last field
      {"10,20,1,1,5,roca.png,1,8", 9},
      {"10,20,1,1,5,roca.png,", 9},             // a required field missing
      {"10,20,1,1,99999999999,roca.png,1,", 9}, // beyond 32 bits
      {"10,20,64,65,5,roca.png,0,", 9},         // 4160 tiles
      {"10,20,-1,1,5,roca.png,0,", 9},
      {"10,20,-2,-3,5,roca.png,0,", 9},
      {"10,20,1,1,5,roca.png,7,", 9},           // no such type
      {"10,20,1,1,5,roca.png,-1,", 9},
      {"10,20,1,1,5,roca.png,1,0,6,", 9},       // no such plane
      {"10,20,1,1,5,roca.png,1,0,0,x,", 9},     // an optional field that is not a number
      {"10,20,1,1,5,nohay.png,1,", 7},          // picture not loaded
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.linea);
    Mapa->Estado = 0;
    Disposicion(std::string("3\r\nFrelkin\r\n0,0,1,1,1,roca.png,1,\r\n") + caso.linea +
                "\r\n0,0,1,1,1,roca.png,1,\r\n");
    EXPECT_FALSE(Mapa->CargarMapa());
    EXPECT_EQ(Mapa->Estado, caso.estado);
    EXPECT_EQ(TotalObjetos(), 1u);  // what was read before stays
  }
}

TEST_F(Fase, UnaLineaQueNoSeLeeSeDiceConSuNumero) {
  struct Caso {
    const char* texto;
    const char* aviso;
  };
  const Caso casos[] = {
      {"3\r\nFrelkin\r\n0,0,1,1,1,roca.png,1,\r\nx,0,1,1,1,roca.png,1,\r\n", "mapa.pmg line 4 cannot be read"},
      {"3\r\nFrelkin\r\n0,0,1,1,1,roca.png,1,\r\n0,0,1,1,1,roca.pn", "mapa.pmg line 4 cannot be read (the file is cut)"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.texto);
    Mapa->Avisos.clear();
    Disposicion(caso.texto);
    EXPECT_FALSE(Mapa->CargarMapa());
    EXPECT_EQ(Mapa->Estado, 9);
    EXPECT_EQ(Mapa->Avisos, (std::vector<std::string>{caso.aviso}));
  }
}

// Cracks and holes are one object per tile: a short file could ask for
// millions. Past the stage's limit nothing is made at all.
TEST_F(Fase, ElLimiteDeObjetosDeLaFase) {
  // The first line makes 1 object. Fifteen 64 × 64 type 2 lines make 61440 tiles, and the 63 × 65
  // line makes 4095 more, for 65536 in all.
  std::string texto = "3\r\nFrelkin\r\n0,0,1,1,1,roca.png,1,\r\n";
  for (int i = 0; i < 15; ++i) texto += "0,0,64,64,2,roca.png,2,\r\n";
  texto += "0,0,63,65,2,roca.png,3,\r\n";  // 65536 objects with the first one
  Disposicion(texto + "0,0,1,1,1,roca.png,1,\r\n");
  EXPECT_FALSE(Mapa->CargarMapa());
  EXPECT_EQ(Mapa->Estado, 9);
  EXPECT_EQ(TotalObjetos(), 0u);
  EXPECT_EQ(Mapa->Avisos, (std::vector<std::string>{"mapa.pmg line 20: more than 65536 objects in the stage"}));
  // Up to the limit they are made, up to a line that cannot be read.
  Mapa->Estado = 0;
  Disposicion(texto + "0,0,1,1,1,roca.png,9,\r\n");  // a bad last line: counted up to it
  EXPECT_FALSE(Mapa->CargarMapa());
  EXPECT_EQ(Mapa->Estado, 9);
  EXPECT_EQ(TotalObjetos(), 65536u);
}

TEST_F(Fase, ElLimiteDeTiles) {
  // An empty game line is accepted, and 64 × 64 = 4096 tiles is the largest block the rows test
  // allows.
  Disposicion("3\r\n\r\n0,0,64,64,1,roca.png,2,\n");  // LF line ends too
  ASSERT_TRUE(Mapa->CargarMapa());
  EXPECT_EQ(Mapa->Objetos[2].size(), 4096u);
}

// A second read of the same file must leave the engine's sprite count unchanged. 3 tiles plus 1
// object give 4 sprites, so the old sprites are released rather than added to.
TEST_F(Fase, UnaNuevaLecturaSustituyeLaAnterior) {
  Disposicion("3\r\nFrelkin\r\n0,0,3,1,1,roca.png,2,\r\n0,0,1,1,1,roca.png,1,\r\n");
  ASSERT_TRUE(Mapa->CargarMapa());
  const int sprites = Motor.Count();
  EXPECT_EQ(sprites, 4);
  ASSERT_TRUE(Mapa->CargarMapa());
  EXPECT_EQ(Motor.Count(), sprites);
  EXPECT_EQ(Mapa->Objetos[2].size(), 3u);
  EXPECT_EQ(Mapa->Objetos[1].size(), 1u);
}

// With no mapa.pmg the read fails with Estado 9.
TEST_F(Fase, SinFicheroDeDisposicion) {
  EXPECT_FALSE(Mapa->CargarMapa());
  EXPECT_EQ(Mapa->Estado, 9);
}

// ---------------------------------------------------------------------------
// Events

class FaseConEventos : public Fase {
protected:
  // Enemigos.ini supplies per-kind defaults: 11 and 22 for enemy 5, and 5 for boss 1's first
  // parameter.
  void SetUp() override {
    Fase::SetUp();
    EscribirFichero(Carpeta / "Enemigos/Enemigos.ini",
                    "[Enemy05]\r\nParametro1Value=11\r\nParametro2Value=22\r\n"
                    "[Boss_01]\r\nParametro1Value=5\r\n");
    // Kinds the stage defines: enemy 5 (all variants) and boss 1 (variant A).
    Mapa->InfoEnemigos.resize(6);
    // InfoEnemigos is resized so index 5 exists; every variant of enemy 5 is then marked loaded.
    for (auto& v : Mapa->InfoEnemigos[5]) v.Cargado = true;
    Mapa->InfoJefes.resize(2);
    // Only the first variant, A, of boss 1 counts as defined.
    Mapa->InfoJefes[1][0].Cargado = true;
  }
};

TEST_F(FaseConEventos, CamposDeUnEvento) {
  struct Caso {
    const char* linea;
    bool enemigo;
    int inicio, fin, retardo, dispersionX, dispersionY;
    const char* variante;
    const char* clase;
    int bloqueSalida, p0, p1, p2, campo22, campo23, cantidad;
    const char* imagen;
  };
  // Defaults seen here are Fin equal to Inicio, BloqueSalida 7, Campo23 480 and Cantidad 1. Inicio
  // is raised to 0, and Fin never falls before Inicio (4 becomes 10). Negative fields 22 to 24
  // become 0, and Campo23 is raised to Campo22 (100 becomes 500). The picture name joins the kind,
  // the two-digit number and the variant.
  const Caso casos[] = {
      // Only the 11 required fields: every default.
      {"3,0,100,200,5,256,10,0,1,40,0,", true, 3, 3, 0, 0, 0, "A", "N", 7, 0, 11, 22, 0, 480, 1, "Enemy05A"},
      // All 24.
      {"3,0,100,200,5,256,10,4,0,41,9,8,50,30,20,B,N,12,1,2,3,5,600,3,", true, 3, 8, 50, 30, 20, "B", "N", 12, 1, 2,
       3, 5, 600, 3, "Enemy05B"},
      // Up to field 20: field 21 from the game-wide file.
      {"3,0,100,200,5,256,10,4,0,41,9,8,50,30,20,C,N,12,1,2,", true, 3, 8, 50, 30, 20, "C", "N", 12, 1, 2, 22, 0, 480,
       1, "Enemy05C"},
      // Letters without regard to case.
      {"3,0,100,200,5,256,10,4,0,41,9,8,50,30,20,b,n,", true, 3, 8, 50, 30, 20, "B", "N", 7, 0, 11, 22, 0, 480, 1,
       "Enemy05B"},
      // Out-of-order values.
      {"-5,0,1,2,5,0,0,0,0,42,0,", true, 0, 0, 0, 0, 0, "A", "N", 7, 0, 11, 22, 0, 480, 1, "Enemy05A"},
      {"10,0,1,2,5,0,0,0,0,43,0,4,0,0,0,A,N,7,0,0,0,-1,-9,-2,", true, 10, 10, 0, 0, 0, "A", "N", 7, 0, 0, 0, 0, 0, 0,
       "Enemy05A"},
      {"10,0,1,2,5,0,0,0,0,44,0,12,0,0,0,A,N,7,0,0,0,500,100,", true, 10, 12, 0, 0, 0, "A", "N", 7, 0, 0, 0, 500, 500,
       1, "Enemy05A"},
      // A boss: defaults from its own section.
      {"600,0,300,100,1,100,0,0,0,45,0,600,0,0,0,A,M,600,", true, 600, 600, 0, 0, 0, "A", "M", 600, 0, 5, 0, 0, 480,
       1, "Boss_01A"},
      // A stage event: no game-wide defaults, and its Id is not an enemy id.
      {"2,2,0,0,5,0,0,0,0,70000,0,9,", false, 2, 9, 0, 0, 0, "A", "N", 7, 0, 0, 0, 0, 480, 1, ""},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.linea);
    Eventos(std::string(caso.linea) + "\r\n");
    ASSERT_TRUE(Mapa->CargarEventos());
    ASSERT_EQ(Mapa->EventosEnemigos.size(), caso.enemigo ? 1u : 0u);
    ASSERT_EQ(Mapa->EventosFase.size(), caso.enemigo ? 0u : 1u);
    const TVRXEvento& e = caso.enemigo ? *Mapa->EventosEnemigos[0] : *Mapa->EventosFase[0];
    EXPECT_EQ(e.Inicio, caso.inicio);
    EXPECT_EQ(e.Fin, caso.fin);
    EXPECT_EQ(e.Retardo, caso.retardo);
    EXPECT_EQ(e.DispersionX, caso.dispersionX);
    EXPECT_EQ(e.DispersionY, caso.dispersionY);
    EXPECT_EQ(e.Variante, caso.variante);
    EXPECT_EQ(e.Clase, caso.clase);
    EXPECT_EQ(e.BloqueSalida, caso.bloqueSalida);
    EXPECT_EQ(e.Parametro0, caso.p0);
    EXPECT_EQ(e.Parametro1, caso.p1);
    EXPECT_EQ(e.Parametro2, caso.p2);
    EXPECT_EQ(e.Campo22, caso.campo22);
    EXPECT_EQ(e.Campo23, caso.campo23);
    EXPECT_EQ(e.Cantidad, caso.cantidad);
    EXPECT_EQ(e.NombreImagen, caso.imagen);
    // Every loaded event starts not alive and with nothing launched.
    EXPECT_FALSE(e.Vivo);
    EXPECT_EQ(e.Lanzados, 0);
  }
}

TEST_F(FaseConEventos, ValoresRequeridos) {
  // Maps fields 1 to 11 in order. The negative Y is kept, and the 1 in field 9 reads as true.
  Eventos("3,0,100,-200,5,256,10,4,1,40,9,\r\n");
  ASSERT_TRUE(Mapa->CargarEventos());
  ASSERT_EQ(Mapa->EventosEnemigos.size(), 1u);
  const TVRXEvento& e = *Mapa->EventosEnemigos[0];
  EXPECT_EQ(e.Tipo, 0);
  EXPECT_EQ(e.X, 100);
  EXPECT_EQ(e.Y, -200);
  EXPECT_EQ(e.Numero, 5);
  EXPECT_EQ(e.Velocidad, 256);
  EXPECT_EQ(e.FrecuenciaDisparo, 10);
  EXPECT_EQ(e.Campo8, 4);
  EXPECT_TRUE(e.Campo9);
  EXPECT_EQ(e.Id, 40);
  EXPECT_EQ(e.Campo11, 9);
  EXPECT_EQ(Mapa->UltimoIdEnemigo, 40);
}

// Unlike the layout, a bad event line is skipped and reading goes on, so CargarEventos still
// returns true.
TEST_F(FaseConEventos, LineasQueSeSaltan) {
  // Starting at 3, UltimoIdEnemigo ends at the largest id seen, 62499, not at the last one, 20.
  Mapa->UltimoIdEnemigo = 3;
  Eventos(
      "1,0,0,0,5,0,0,0,0,10,0,\r\n"
      "   \r\n"                           // blank
      "\r\n"
      "x,0,0,0,5,0,0,0,0,11,0,\r\n"       // not a number
      "2,0,0,0,5,0,0,0,0,12,0\r\n"        // no comma after field 11
      "2,0,0,0,5,0,0,0,0,13,0,4,5\r\n"    // nor after field 13
      "3,0,0,0,5,0,0,0,0,70000,0,\r\n"    // enemy id out of range
      "3,0,0,0,5,0,0,0,0,-1,0,\r\n"
      "4,1,0,0,0,0,0,0,0,1,0,9,\r\n"      // a music zone
      "5,0,0,0,7,0,0,0,0,500,0,\r\n"      // kind 7 is not defined: dropped
      "6,0,0,0,5,0,0,0,0,0,0,0,0,0,0,E,\r\n"  // no such variant
      "7,0,0,0,5,0,0,0,0,62499,0,\r\n"
      "8,0,0,0,5,0,0,0,0,20,0,\r\n");
  ASSERT_TRUE(Mapa->CargarEventos());
  std::vector<int> inicios;
  for (const auto& e : Mapa->EventosEnemigos) inicios.push_back(e->Inicio);
  // Only the lines starting 1, 7 and 8 survive as enemy events. The music zone, with field 2 set
  // to 1, goes to EventosFase.
  EXPECT_EQ(inicios, (std::vector<int>{1, 7, 8}));  // file order
  ASSERT_EQ(Mapa->EventosFase.size(), 1u);
  EXPECT_EQ(Mapa->EventosFase[0]->Tipo, 1);
  EXPECT_EQ(Mapa->UltimoIdEnemigo, 62499);
}

TEST_F(FaseConEventos, LasLineasSaltadasSeDicenConSuNumero) {
  Eventos(
      "1,0,0,0,5,0,0,0,0,10,0,\r\n"
      "   \r\n"
      "x,0,0,0,5,0,0,0,0,11,0,\r\n"
      "3,0,0,0,5,0,0,0,0,70000,0,\r\n"
      "4,1,0,0,0,0,0,0,0,1,0,9,\r\n"
      "5,0,0,0,7,0,0,0,0,500,0,\r\n"
      "8,0,0,0,5,0,0,0,0,20,0,\r\n");
  ASSERT_TRUE(Mapa->CargarEventos());
  EXPECT_EQ(Mapa->Estado, 0);
  EXPECT_EQ(Mapa->EventosEnemigos.size(), 2u);
  EXPECT_EQ(Mapa->EventosFase.size(), 1u);
  EXPECT_EQ(Mapa->Avisos,
            (std::vector<std::string>{
                "eventos.pme line 3 cannot be read (a field is missing, is not a number or has no comma after it); "
                "the event is skipped",
                "eventos.pme line 4 cannot be read (enemy id 70000 outside 0..62499); the event is skipped",
                "eventos.pme line 6: no enemy N 7 A with pictures; the event is skipped"}));
}

// The file cut at every byte: the lines before the cut load, the cut line is
// said (with its number) whether or not it still reads, and nothing else is.
TEST_F(FaseConEventos, UnFicheroCortadoSeDiceYGuardaLoLeido) {
  // Four lines mixing enemy and stage events. The third has all 24 fields, so cuts land on
  // required and optional fields alike.
  const std::string entero =
      "1,0,0,0,5,0,0,0,0,10,0,\r\n"
      "2,1,0,0,0,0,0,0,0,1,0,9,\r\n"
      "3,0,100,300,5,256,0,0,0,11,0,20,100,0,0,B,N,7,1,2,3,0,480,2,\r\n"
      "4,0,0,0,5,0,0,0,0,12,0,\r\n";
  Eventos(entero);
  ASSERT_TRUE(Mapa->CargarEventos());
  ASSERT_EQ(Mapa->EventosEnemigos.size() + Mapa->EventosFase.size(), 4u);
  ASSERT_TRUE(Mapa->Avisos.empty());
  // Every prefix from 1 byte up to one byte short of the whole file.
  for (size_t corte = 1; corte < entero.size(); ++corte) {
    const std::string texto = entero.substr(0, corte);
    SCOPED_TRACE(texto);
    Mapa->Avisos.clear();
    Eventos(texto);
    ASSERT_TRUE(Mapa->CargarEventos());
    // Complete lines are counted by their '\n'.
    const size_t enteras = static_cast<size_t>(std::count(texto.begin(), texto.end(), '\n'));
    const size_t leidos = Mapa->EventosEnemigos.size() + Mapa->EventosFase.size();
    // A prefix that ends at a line end loads exactly its complete lines, with no warning.
    if (texto.back() == '\n') {
      EXPECT_EQ(leidos, enteras);
      EXPECT_TRUE(Mapa->Avisos.empty());
      continue;
    }
    // A cut line may still parse, for example when cut right after the comma of an optional field,
    // so it adds at most one event.
    EXPECT_GE(leidos, enteras);
    EXPECT_LE(leidos, enteras + 1);
    const std::string linea = "eventos.pme line " + std::to_string(enteras + 1);
    // A cut tail made only of spaces or '\r' is blank and is not checked for warnings.
    if (texto.substr(texto.rfind('\n') + 1).find_first_not_of(" \r") == std::string::npos) continue;  // blank
    ASSERT_FALSE(Mapa->Avisos.empty());
    EXPECT_EQ(Mapa->Avisos[0], linea + " has no line end: the file may be cut");
    // The line-end warning always comes first; a cut line that fails to parse adds its own reason
    // as a second warning.
    EXPECT_EQ(Mapa->Avisos.size(), leidos == enteras ? 2u : 1u) << "a line that does not read is said too";
  }
}

TEST_F(FaseConEventos, ElMayorIdCuentaAunqueElEventoSeDescarte) {
  // The id 500 belongs to an undefined kind 7 and is dropped, but it still raises UltimoIdEnemigo.
  Eventos("5,0,0,0,7,0,0,0,0,500,0,\r\n1,0,0,0,5,0,0,0,0,10,0,\r\n");
  ASSERT_TRUE(Mapa->CargarEventos());
  EXPECT_EQ(Mapa->EventosEnemigos.size(), 1u);
  EXPECT_EQ(Mapa->UltimoIdEnemigo, 500);
}

TEST_F(FaseConEventos, RecargarLiberaLosEventosYSusSprites) {
  Eventos("1,0,0,0,5,0,0,0,0,10,0,\r\n2,3,0,0,0,0,0,0,0,0,0,\r\n");
  ASSERT_TRUE(Mapa->CargarEventos());
  // A sprite is tied to the first event by hand; reloading must mark it dead and replace both
  // lists.
  auto* sprite = Motor.Crear<TSprite>();
  Mapa->EventosEnemigos[0]->Sprite = sprite;
  Eventos("4,0,0,0,5,0,0,0,0,10,0,\r\n");
  ASSERT_TRUE(Mapa->CargarEventos());
  EXPECT_TRUE(sprite->Muerto());
  ASSERT_EQ(Mapa->EventosEnemigos.size(), 1u);
  EXPECT_EQ(Mapa->EventosEnemigos[0]->Inicio, 4);
  EXPECT_TRUE(Mapa->EventosFase.empty());
}

TEST_F(FaseConEventos, SinFicheroDeEventos) {
  // With no eventos.pme the read fails with Estado 10, where the layout uses 9.
  EXPECT_FALSE(Mapa->CargarEventos());
  EXPECT_EQ(Mapa->Estado, 10);
}

}  // namespace
