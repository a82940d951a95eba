// The stage packages of the generated content pack, loaded exactly as the
// game loads them (stage, then events scaled to depth units, then layout),
// and checked against the rules a runner meets on the road.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/VRXMapa.h"
#include "engine/VRXObjetos.h"
#include "platform/Sprites.h"
#include "platform/Superficie.h"
#include "platform/Texto.h"
#include "tests/Ayudas.h"
#include "tests/FasesPrueba.h"

namespace {

namespace fs = std::filesystem;

const fs::path Carpeta = CARPETA_JUEGO;
const char* const kPrimeraFase = "PraderaVerde";

std::vector<std::string> NombresDeFases() {
  std::vector<std::string> r;
  if (fs::is_directory(Carpeta / "Mapas"))
    for (const auto& e : fs::directory_iterator(Carpeta / "Mapas"))
      if (e.is_directory()) r.push_back(e.path().filename().string());
  std::sort(r.begin(), r.end());
  return r;
}

// A stage of the pack loaded from a copy (loading may create folders and
// flush ini files; the pack itself stays untouched).
class FaseCargada {
public:
  explicit FaseCargada(const std::string& nombre) {
    fs::create_directories(T / "Mapas");
    fs::copy(Carpeta / "Mapas" / nombre, fs::path(T / "Mapas") / nombre, fs::copy_options::recursive);
    std::string enemigos = (Carpeta / "Enemigos").string();
    EnemigosDelJuego = fs::is_regular_file(Carpeta / "Enemigos" / "enemigos.dxg");
    if (!EnemigosDelJuego) {
      // A pack without its enemy pictures yet: a stand-in game-wide folder.
      fases::CrearEnemigosJuego(T.Ruta());
      enemigos = T / "Enemigos";
    }
    Mapa = std::make_unique<TVRXMapa>(Motor, kTipoJuego, T / ("Mapas/" + nombre), enemigos);
    if (Mapa->Estado != 0) return;
    Mapa->CargarEventos();
    for (auto* lista : {&Mapa->EventosFase, &Mapa->EventosEnemigos})
      for (auto& e : *lista) {
        e->Inicio *= 1024;
        e->Fin *= 1024;
      }
    if (Mapa->Estado == 0) Mapa->CargarMapa();
  }

  std::string Avisos() const {
    std::string r;
    for (const std::string& a : Mapa->Avisos) r += "\n  " + a;
    return r;
  }
  std::vector<const TVRXObjetoMapa*> Objetos(int tipo) const {
    std::vector<const TVRXObjetoMapa*> r;
    for (const TVRXObjetoMapa* o : Mapa->Objetos[static_cast<size_t>(ListaDeTipo(tipo))])
      if (o->Tipo == tipo) r.push_back(o);
    return r;
  }
  std::vector<const TVRXEvento*> Zonas(int tipo) const {
    std::vector<const TVRXEvento*> r;
    for (const auto& e : Mapa->EventosFase)
      if (e->Tipo == tipo) r.push_back(e.get());
    return r;
  }

  bool EnemigosDelJuego = false;
  pruebas::CarpetaTemporal T;
  TDXDraw Superficie{TModoSuperficie::Nula};
  TSpriteEngine Motor{Superficie};
  std::unique_ptr<TVRXMapa> Mapa;
};

// The five foot points of a runner whose left edge is x and top y (the game's
// deadly-object test), against a deadly object.
bool PiesTocan(const TVRXObjetoMapa& o, double x, double y) {
  const double puntos[5][2] = {{x + 12, y + 80}, {x + 27, y + 70}, {x + 42, y + 80}, {x + 57, y + 70}, {x + 72, y + 80}};
  for (const auto& p : puntos)
    if (PuntoOpaco(o, std::nearbyint(p[0]), std::nearbyint(p[1]), 0, 10, 0, 10)) return true;
  return false;
}

// Each stage is loaded once for the whole suite.
class FasesDelPaquete : public ::testing::Test {
protected:
  static void TearDownTestSuite() { Cargadas().clear(); }
  static const FaseCargada& Fase(const std::string& nombre) {
    auto& c = Cargadas();
    auto i = c.find(nombre);
    if (i == c.end()) i = c.emplace(nombre, std::make_unique<FaseCargada>(nombre)).first;
    return *i->second;
  }

private:
  static std::map<std::string, std::unique_ptr<FaseCargada>>& Cargadas() {
    static std::map<std::string, std::unique_ptr<FaseCargada>> c;
    return c;
  }
};

TEST_F(FasesDelPaquete, ElPaqueteTraeLaPrimeraFase) {
  const std::vector<std::string> fases = NombresDeFases();
  EXPECT_NE(std::find(fases.begin(), fases.end(), kPrimeraFase), fases.end());
}

TEST_F(FasesDelPaquete, CadaFaseCargaYSeRecorre) {
  // The small font's letters, and the accented ones it draws plain (Windows-1252).
  const std::string letras = "0123456789 ?!/+_-=.,:;()<>ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz@#$"
                             "\xE1\xE9\xED\xF3\xFA\xFC\xF1\xC1\xC9\xCD\xD3\xDA\xDC\xD1";
  for (const std::string& nombre : NombresDeFases()) {
    SCOPED_TRACE(nombre);
    const FaseCargada& f = Fase(nombre);
    const TVRXMapa& m = *f.Mapa;
    ASSERT_EQ(m.Estado, 0) << f.Avisos();
    EXPECT_TRUE(m.Avisos.empty()) << f.Avisos();
    EXPECT_EQ(m.CRC, m.CalcularHuella());
    EXPECT_EQ(m.CalcularHuella(), CalcularHuellaCarpeta((Carpeta / "Mapas" / nombre).string()));
    for (char c : m.Nombre) EXPECT_NE(letras.find(c), std::string::npos) << "name \"" << m.Nombre << "\"";
    EXPECT_FALSE(m.Nombre.empty());

    // Backgrounds: a straight road group and every picture loaded.
    EXPECT_GE(m.NumFondosRecto, 1);
    EXPECT_EQ(m.NumFondos, m.NumFondosRecto + m.NumFondosDerechas + m.NumFondosIzquierda + m.NumFondosHorizonte);
    for (int i = 1; i <= m.NumFondos; ++i) {
      const TImagen* img = m.ImagenesFondos.Find(m.InfoFondos[static_cast<size_t>(i)].Grafico);
      ASSERT_NE(img, nullptr) << "[Fondo" << i << "]";
      if (i > m.NumFondos - m.NumFondosHorizonte) {
        EXPECT_GE(img->AnchoPatron(), 720) << "horizon layer " << i;
      }
    }
    EXPECT_GT(m.LargoMapa * 1024, 90000);
    EXPECT_TRUE(m.TipoMapa >= 0 && m.TipoMapa <= 3);
    // No BMP anywhere: the loader would convert it and change the digest.
    for (const auto& e : fs::recursive_directory_iterator(Carpeta / "Mapas" / nombre)) {
      std::string ext = e.path().extension().string();
      for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_NE(ext, ".bmp") << e.path();
    }

    // Music zones play tracks the stage has.
    for (const TVRXEvento* e : f.Zonas(1)) {
      ASSERT_TRUE(e->Id >= 1 && e->Id <= m.NumMusicas) << "music zone plays " << e->Id;
      EXPECT_FALSE(m.Fichero("Musicas\\" + m.InfoMusicas[static_cast<size_t>(e->Id)].Fichero).empty());
    }
    for (const auto& e : m.EventosFase) EXPECT_GT(e->Fin, e->Inicio) << "zone of kind " << e->Tipo;
    // Enemy events: every one names a picture the game has, and its enemy
    // appears ahead of its zone, within sight.
    if (f.EnemigosDelJuego) {
      size_t lineas = 0;
      const std::string eventos = pruebas::LeerFichero((Carpeta / "Mapas" / nombre / "eventos.pme").string());
      for (const std::string& l : texto::Partir(eventos, '\n')) {
        const std::vector<std::string> campos = texto::Partir(l, ',');
        lineas += campos.size() > 2 && texto::Recortar(campos[1]) == "0";
      }
      EXPECT_EQ(m.EventosEnemigos.size(), lineas);
    }
    for (const auto& e : m.EventosEnemigos) {
      EXPECT_GT(e->Fin, e->Inicio);
      EXPECT_GE(e->BloqueSalida * 1024, e->Inicio) << "enemy " << e->Id;
      EXPECT_LE(e->BloqueSalida * 1024, e->Fin + 16 * 1024) << "enemy " << e->Id;
    }

    // What trips and what opens sits on the foot line (y 430) of a runner.
    for (int tipo : {0, 2, 3})
      for (const TVRXObjetoMapa* o : f.Objetos(tipo))
        EXPECT_LT(std::abs(o->Y + o->Height - 430), 25) << o->Grafico << " of type " << tipo << " at block " << o->Bloque;
    // A deadly object kills a runner standing on it and spares one jumping over it.
    for (const TVRXObjetoMapa* o : f.Objetos(4)) {
      EXPECT_TRUE(PiesTocan(*o, o->CentroX() - 42, 350)) << o->Grafico << " at block " << o->Bloque;
      for (double x = o->X - 80; x <= o->X + o->Width; x += 2)
        ASSERT_FALSE(PiesTocan(*o, x, 320)) << o->Grafico << " at block " << o->Bloque << " x " << x;
    }
    // Every shop hole lies in a price zone.
    for (const TVRXObjetoMapa* o : f.Objetos(3)) {
      bool cubierto = false;
      for (int tipo : {4, 5, 6})
        for (const TVRXEvento* z : f.Zonas(tipo)) cubierto |= z->Inicio <= o->Bloque * 1024 && o->Bloque * 1024 <= z->Fin;
      EXPECT_TRUE(cubierto) << "shop hole at block " << o->Bloque;
    }
    // A shortcut zone covers a crack and returns ahead of it, on the road.
    for (const TVRXEvento* z : f.Zonas(8)) {
      bool grieta = false;
      for (const TVRXObjetoMapa* o : f.Objetos(2))
        if (z->Inicio <= o->Bloque * 1024 && o->Bloque * 1024 <= z->Fin) {
          grieta = true;
          EXPECT_GT(z->Id, o->Bloque);
        }
      EXPECT_TRUE(grieta) << "shortcut zone at " << z->Inicio / 1024;
      EXPECT_LE(z->Id, m.LargoMapa);
    }
    // A maze sends a runner without the maze item back to the start: on the
    // road there must be a shop before it, and in a bonus stretch (beyond the
    // end) it would send a runner round for ever.
    for (const TVRXEvento* z : f.Zonas(7)) {
      EXPECT_LT(z->Inicio, m.LargoMapa * 1024) << "maze zone beyond the end of the stage";
      bool tienda = false;
      for (const TVRXObjetoMapa* o : f.Objetos(3)) tienda |= o->Bloque * 1024 < z->Inicio;
      EXPECT_TRUE(tienda) << "maze zone at block " << z->Inicio / 1024 << " with no shop before it";
    }
  }
}

TEST_F(FasesDelPaquete, LaPrimeraFaseEnsenaDeTodo) {
  const FaseCargada& f = Fase(kPrimeraFase);
  const TVRXMapa& m = *f.Mapa;
  ASSERT_EQ(m.Estado, 0) << f.Avisos();
  EXPECT_EQ(m.Nivel, 1);
  EXPECT_EQ(m.TipoMapa, 0);
  // A race of about a minute at full speed, with a clock that leaves room
  // for mistakes but not for strolling.
  EXPECT_TRUE(m.LargoMapa >= 300 && m.LargoMapa <= 400) << m.LargoMapa;
  EXPECT_TRUE(m.Tiempo >= 90 && m.Tiempo <= 150) << m.Tiempo;
  EXPECT_GE(m.NumFondosRecto, 2);
  EXPECT_GE(m.NumFondosDerechas, 2);
  EXPECT_GE(m.NumFondosIzquierda, 2);
  EXPECT_GE(m.NumFondosHorizonte, 2);

  for (int tipo = 0; tipo <= 6; ++tipo) EXPECT_FALSE(f.Objetos(tipo).empty()) << "no object of type " << tipo;
  // Every zone kind but the maze, which belongs to a stage built around the shop.
  for (int tipo : {1, 2, 3, 4, 5, 6, 8}) EXPECT_FALSE(f.Zonas(tipo).empty()) << "no zone of kind " << tipo;
  EXPECT_TRUE(f.Zonas(7).empty());
  // One music zone over the whole road.
  bool musica = false;
  for (const TVRXEvento* z : f.Zonas(1)) musica |= z->Inicio == 0 && z->Fin >= m.LargoMapa * 1024;
  EXPECT_TRUE(musica);
  // A crack without a shortcut as well as one with.
  int sinAtajo = 0;
  for (const TVRXObjetoMapa* o : f.Objetos(2)) {
    bool atajo = false;
    for (const TVRXEvento* z : f.Zonas(8)) atajo |= z->Inicio <= o->Bloque * 1024 && o->Bloque * 1024 <= z->Fin;
    sinAtajo += !atajo;
  }
  EXPECT_GT(sinAtajo, 0);

  // Animated, blended, added and subtracted objects and a moving horizon.
  bool animado = false, alfa = false, suma = false, resta = false, atajo = false;
  for (const auto& lista : m.Objetos)
    for (const TVRXObjetoMapa* o : lista) {
      animado |= o->AnimCount > 1 && o->VelocidadAnim > 0;
      alfa |= o->Alpha < 255 && o->ModoDibujo == 0;
      suma |= o->ModoDibujo == 1;
      resta |= o->ModoDibujo == 2;
      atajo |= o->Bloque > m.LargoMapa + 10;
    }
  EXPECT_TRUE(animado && alfa && suma && resta);
  EXPECT_TRUE(atajo) << "nothing in the bonus stretch";
  bool horizonteAnimado = false;
  for (int i = m.NumFondos - m.NumFondosHorizonte + 1; i <= m.NumFondos; ++i) {
    const TVRXInfoFondo& fondo = m.InfoFondos[static_cast<size_t>(i)];
    horizonteAnimado |= fondo.FramesH * fondo.FramesV > 1 && fondo.AnimSpeed > 0;
  }
  EXPECT_TRUE(horizonteAnimado);
}

}  // namespace
