// Stage descriptions as the content generator reads them: sections written
// once and placed along the road (moved on, mirrored, inside each other),
// pieces named by their role, accented stage names, and the mistakes a
// description can make, each reported with the place it was made.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "tools/contenido/Fases.h"

namespace {

using fases::LeerDescripcion;
using fases::TDescripcion;
using fases::TEvento;

const std::string kCabecera =
    "nombre Prueba\n"
    "nivel 1\n"
    "tipo 0\n"
    "largo 200\n"
    "fecha 2026-12-12\n"
    "tema pradera\n"
    "musica PRADO1\n"
    "zona musica 0 200\n";

TDescripcion Leer(const std::string& cuerpo, const std::vector<fases::TFicheroTramos>& comunes = {}) {
  return LeerDescripcion(kCabecera + cuerpo, "Prueba", "Prueba.txt", comunes);
}

// The error a description gives, or "" when it reads.
std::string Error(const std::string& cuerpo, const std::vector<fases::TFicheroTramos>& comunes = {}) {
  try {
    Leer(cuerpo, comunes);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

const TEvento* EventoDeTipo(const TDescripcion& d, int tipo, size_t cual = 0) {
  for (const TEvento& e : d.eventos)
    if (e.tipo == tipo && cual-- == 0) return &e;
  return nullptr;
}

}  // namespace

// A section placed twice lands at both places with every block moved on: objects,
// rows, cracks and their shortcut zones and return blocks, shops and their price
// zones, enemy zones and the block where the enemy appears.
TEST(DescripcionFase, UnTramoColocadoMueveCadaBloque) {
  const TDescripcion d = Leer(
      "tramo prueba\n"
      "objeto tronco 2 x 100\n"
      "hilera flores 0 4 cada 2 x 10,20\n"
      "grieta 6 x 300 atajo 20\n"
      "tienda regalo 10 x 400\n"
      "enemigo 3 zona 1 3 x 200 y 346 salida 12\n"
      "enemigo 4 zona 5 7 x 200 y 358\n"
      "fin\n"
      "usar prueba 40\n"
      "usar prueba 100\n");
  ASSERT_EQ(d.objetos.size(), 2u * 6u);
  for (int vez = 0; vez < 2; ++vez) {
    SCOPED_TRACE(vez);
    const int base = vez == 0 ? 40 : 100;
    const auto* o = &d.objetos[static_cast<size_t>(vez) * 6];
    EXPECT_EQ(o[0].pieza, "tronco");
    EXPECT_EQ(o[0].bloque, base + 2);
    EXPECT_EQ(o[1].bloque, base + 0);
    EXPECT_EQ(o[2].bloque, base + 2);
    EXPECT_EQ(o[3].bloque, base + 4);
    EXPECT_EQ(o[3].x, 10);
    EXPECT_EQ(o[4].bloque, base + 6);
    EXPECT_EQ(o[5].bloque, base + 10);
    EXPECT_FALSE(o[0].espejo);

    const TEvento* atajo = EventoDeTipo(d, fases::ZonaAtajo, static_cast<size_t>(vez));
    ASSERT_TRUE(atajo);
    EXPECT_EQ(atajo->inicio, base + 5);
    EXPECT_EQ(atajo->fin, base + 7);
    EXPECT_EQ(atajo->id, base + 20);
    const TEvento* regalo = EventoDeTipo(d, fases::ZonaRegalo, static_cast<size_t>(vez));
    ASSERT_TRUE(regalo);
    EXPECT_EQ(regalo->inicio, base + 6);
    EXPECT_EQ(regalo->fin, base + 11);
    const TEvento* corredor = EventoDeTipo(d, 0, static_cast<size_t>(2 * vez));
    const TEvento* roca = EventoDeTipo(d, 0, static_cast<size_t>(2 * vez + 1));
    ASSERT_TRUE(corredor && roca);
    EXPECT_EQ(corredor->inicio, base + 1);
    EXPECT_EQ(corredor->fin, base + 3);
    EXPECT_EQ(corredor->salida, base + 12);
    EXPECT_EQ(roca->salida, base + 5 + 10) << "the default appearance block follows the zone";
  }
  // Every enemy of every placing gets an id of its own.
  std::set<int> ids;
  for (const TEvento& e : d.eventos) {
    if (e.tipo == 0) {
      EXPECT_TRUE(ids.insert(e.id).second) << e.id;
    }
  }
  EXPECT_EQ(ids.size(), 4u);
}

// A mirrored section turns its curves (and their signs) the other way and moves its
// enemies to the other side; objects are marked, to be measured from the right edge once their
// width is known. A mirrored section inside a mirrored one is straight again.
TEST(DescripcionFase, UnTramoEnEspejoCambiaDeLado) {
  const TDescripcion d = Leer(
      "tramo curva\n"
      "curva derecha 0 10\n"
      "zona izquierda 12 14\n"
      "objeto cartel-derecha 0 x 700\n"
      "enemigo 3 zona 0 2 x 100 y 346\n"
      "fin\n"
      "tramo doble\n"
      "usar curva 0 espejo\n"
      "fin\n"
      "usar curva 20 espejo\n"
      "usar doble 60 espejo\n"
      "usar doble 100\n");
  struct TCaso {
    size_t cual;
    int desde;
    bool espejo;
  } casos[] = {{0, 20, true}, {1, 60, false}, {2, 100, true}};
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.desde);
    const TEvento* derecha = nullptr;
    const TEvento* izquierda = nullptr;
    for (const TEvento& e : d.eventos) {
      if (e.inicio == c.desde && (e.tipo == fases::ZonaCurvaDerecha || e.tipo == fases::ZonaCurvaIzquierda))
        (c.espejo ? izquierda : derecha) = &e;
      if (e.inicio == c.desde + 12) {
        EXPECT_EQ(e.tipo, c.espejo ? fases::ZonaCurvaDerecha : fases::ZonaCurvaIzquierda);
      }
    }
    const TEvento* curva = c.espejo ? izquierda : derecha;
    ASSERT_TRUE(curva);
    EXPECT_EQ(curva->tipo, c.espejo ? fases::ZonaCurvaIzquierda : fases::ZonaCurvaDerecha);
    EXPECT_EQ(curva->fin, c.desde + 10);
    EXPECT_EQ(d.objetos[c.cual].bloque, c.desde);
    EXPECT_EQ(d.objetos[c.cual].espejo, c.espejo);
    EXPECT_EQ(d.objetos[c.cual].x, 700);
    EXPECT_EQ(d.objetos[c.cual].pieza, c.espejo ? "cartel-izquierda" : "cartel-derecha") << "the sign points the curve's way";
    const TEvento* enemigo = EventoDeTipo(d, 0, c.cual);
    ASSERT_TRUE(enemigo);
    EXPECT_EQ(enemigo->x, c.espejo ? 720 - 64 - 100 : 100);
  }
}

// Roles name the piece of the stage's art set; shared sections serve every
// stage, and a stage's own section of the same name hides the shared one.
TEST(DescripcionFase, PapelesYTramosComunes) {
  const std::vector<fases::TFicheroTramos> comunes = {
      {"tramos/a.txt", "tramo salto\nobjeto @tropiezo 0 x 40 columnas 4\nobjeto @mortal 8 x 200\nfin\n"
                       "tramo otro\nobjeto @alto 0 x -170\nfin\n"}};
  struct TCaso {
    const char* tema;
    const char* tropiezo;
    const char* mortal;
  } casos[] = {{"pradera", "tronco", "pinchos"},
               {"escarcha", "bloque", "carambanos"},
               {"laguna", "tabla", "erizos"},
               {"abismo", "ancla", "erizos"}};
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.tema);
    std::string texto = kCabecera;
    texto.replace(texto.find("tema pradera"), 12, std::string("tema ") + c.tema);
    texto += "usar salto 30\n";
    const TDescripcion d = LeerDescripcion(texto, "Prueba", "Prueba.txt", comunes);
    ASSERT_EQ(d.objetos.size(), 2u);
    EXPECT_EQ(d.objetos[0].pieza, c.tropiezo);
    EXPECT_EQ(d.objetos[0].columnas, 4);
    EXPECT_EQ(d.objetos[1].pieza, c.mortal);
    EXPECT_EQ(d.objetos[1].bloque, 38);
  }
  const TDescripcion propio = Leer("tramo otro\nobjeto roca 5 x 10\nfin\nusar otro 50\n", comunes);
  ASSERT_EQ(propio.objetos.size(), 1u);
  EXPECT_EQ(propio.objetos[0].pieza, "roca");
  EXPECT_EQ(propio.objetos[0].bloque, 55);
}

// A stage name may hold the accented letters of Spanish (the small font draws
// them plain); other characters outside the font are refused.
TEST(DescripcionFase, NombresConAcentos) {
  for (const char* nombre : {"Zoológico", "Pradera Sombría", "Escarcha al Crepúsculo", "Guardián del Abismo", "Montaña"}) {
    std::string texto = kCabecera;
    texto.replace(0, texto.find('\n'), std::string("nombre ") + nombre);
    EXPECT_EQ(LeerDescripcion(texto, "Prueba", "Prueba.txt").nombre, nombre);
  }
  for (const char* nombre : {"Pradera*", "Pradera «Verde»", "Caf\xe9"}) {
    std::string texto = kCabecera;
    texto.replace(0, texto.find('\n'), std::string("nombre ") + nombre);
    EXPECT_THROW(LeerDescripcion(texto, "Prueba", "Prueba.txt"), std::runtime_error) << nombre;
  }
}

// Each mistake is reported with the file and line where it was made; a line of a
// placed section names the section and where it was placed.
TEST(DescripcionFase, ErroresDeLosTramos) {
  struct TCaso {
    const char* cuerpo;
    const char* esperado;
  } casos[] = {
      {"usar nada 10\n", "Prueba.txt line 9: there is no section \"nada\""},
      {"tramo a\nobjeto tronco 0 x 10\n", "Prueba.txt: the section \"a\" has no \"fin\""},
      {"fin\n", "Prueba.txt line 9: \"fin\" without a section"},
      {"tramo a\ntramo b\nfin\n", "line 10: a section cannot start inside the section \"a\""},
      {"tramo a\nlargo 300\nfin\n", "line 10: \"largo\" cannot be in a section"},
      {"tramo a\nobjeto tronco 0 x 10\nfin\ntramo a\nfin\n", "line 12: the section \"a\" is defined twice"},
      {"tramo a\nusar a 5\nfin\nusar a 0\n", "(does a section place itself?)"},
      {"tramo a\nenemigo 3 zona 0 2 x 10 y 346 id 7\nfin\nusar a 10\n", "an enemy of a section takes no id"},
      {"tramo a\nobjeto tronco 0 x 10 tipo 9\nfin\nusar a 10\n",
       "Prueba.txt line 10 (section \"a\" placed at Prueba.txt line 12): tipo 9 is out of range 0..6"},
      {"usar a 10 derecha\n", "usar <section> <block> [espejo]"},
      {"tramo a\nobjeto @nada 0 x 10\nfin\nusar a 10\n", "has no piece for the role \"@nada\""},
      {"tramo a\ngrieta 0 x 10 atajo 250\nfin\nusar a 10\n", "a shortcut returns at block 260, beyond the end"},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.cuerpo);
    const std::string e = Error(c.cuerpo);
    EXPECT_NE(e.find(c.esperado), std::string::npos) << e;
  }
  // A file of shared sections holds only sections.
  const std::string e = Error("usar a 0\n", {{"tramos/x.txt", "tramo a\nfin\nlargo 100\n"}});
  EXPECT_NE(e.find("tramos/x.txt line 3: a file of shared sections holds only"), std::string::npos) << e;
}
