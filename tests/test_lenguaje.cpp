// Message table, stored/shown text forms and language files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "lang/Lenguaje.h"
#include "platform/Ini.h"

namespace {

// Temporary directory made with mkdtemp on construction and removed recursively on destruction. If
// mkdtemp fails, the path stays empty: each test checks this with ASSERT_FALSE before using it,
// and the destructor then skips the removal.
class CarpetaTemporal {
public:
  CarpetaTemporal() {
    // mkdtemp replaces the trailing XXXXXX in place, so the template has to be a writable array
    // and not a string literal.
    char plantilla[] = "/tmp/pruebas_lenguaje_XXXXXX";
    const char* r = mkdtemp(plantilla);
    if (r) FRuta = r;
  }
  ~CarpetaTemporal() {
    // The error_code overload of remove_all keeps a failed cleanup from throwing out of the
    // destructor.
    std::error_code ec;
    if (!FRuta.empty()) std::filesystem::remove_all(FRuta, ec);
  }
  // Joins the directory and a file name with a slash, so dir / "a.lng" gives the directory path
  // followed by "/a.lng". It does not check that anything exists there.
  std::string operator/(const std::string& nombre) const { return FRuta + "/" + nombre; }
  const std::string& Ruta() const { return FRuta; }

private:
  std::string FRuta;
};

// Binary mode writes the bytes exactly as given, so CR LF pairs and high bytes reach the file
// unchanged. The file is flushed and closed when f leaves scope, before the caller reads it.
void EscribirBytes(const std::string& ruta, const std::string& bytes) {
  std::ofstream f(ruta, std::ios::binary);
  f << bytes;
}

// Finds a window section by exact name. On a miss it records a non-fatal failure and returns the
// first section, so the calling test can keep running.
const TSeccionVentana& Seccion(const char* nombre) {
  for (const auto& s : SeccionesVentanas())
    if (std::string(s.Seccion) == nombre) return s;
  ADD_FAILURE() << "no window section " << nombre;
  return SeccionesVentanas().front();
}

// Gives the position of a control within a section's captions. When the control is absent it
// records a failure and falls back to 0.
size_t IndiceControl(const TSeccionVentana& s, const char* control) {
  for (size_t i = 0; i < s.Captions.size(); ++i)
    if (std::string(s.Captions[i].Control) == control) return i;
  ADD_FAILURE() << "no control " << control << " in " << s.Seccion;
  return 0;
}

// What the game writes on its first start: every window with its design captions.
std::vector<TTablaMensajes::TSeccionGuardada> VentanasDeDisenyo() {
  // One saved section per window, in the same order as SeccionesVentanas, pairing each caption's
  // Clave with its design text Disenyo.
  std::vector<TTablaMensajes::TSeccionGuardada> ventanas;
  for (const auto& s : SeccionesVentanas()) {
    TTablaMensajes::TSeccionGuardada g;
    g.Seccion = s.Seccion;
    for (const auto& c : s.Captions) g.Textos.emplace_back(c.Clave, c.Disenyo);
    ventanas.push_back(std::move(g));
  }
  return ventanas;
}

// Turning the list into a set makes comparisons ignore order and collapses duplicates.
std::set<std::string> Conjunto(const std::vector<std::string>& v) { return {v.begin(), v.end()}; }

// One named case of a table-driven test: the label printed on failure, the input and the expected
// output.
struct TCaso {
  const char* Nombre;
  std::string Entrada;
  std::string Esperado;
};

}  // namespace

// ---------------------------------------------------------------------------
// Stored form <-> shown form

TEST(TextoGuardado, Decodificar) {
  // The cases show the decoding rules. Each | becomes \r, blanks right after a separator are
  // dropped, and the final character is removed because it is expected to be the @ end mark. For
  // example, "sin arroba" has no @, so its real last "a" is lost.
  const TCaso casos[] = {
      {"blanks before | stay, after it go",
       "est\xE1 intentando entrar un jugador con el nombre %d | pero ese nombre ya existe en la partida.@",
       "est\xE1 intentando entrar un jugador con el nombre %d \rpero ese nombre ya existe en la partida."},
      {"trailing blank survives thanks to the final character", "cargando la fase @", "cargando la fase "},
      {"two separators give an empty line", "uno.||dos.|tres@", "uno.\r\rdos.\rtres"},
      {"without the final @ the last real character goes", "sin arroba", "sin arrob"},
      {"empty stays empty", "", ""},
      {"a lone final character", "@", ""},
      {"a line break at the very end", "fin|@", "fin\r"},
      {"at most 1000 characters follow a line break",
       "a|" + std::string(1200, 'x') + "@", "a\r" + std::string(999, 'x')},
  };
  // Streaming c.Nombre tells which case of the table failed.
  for (const auto& c : casos) EXPECT_EQ(DecodificarTexto(c.Entrada), c.Esperado) << c.Nombre;
}

TEST(TextoGuardado, Codificar) {
  // Encoding reverses the rules. CR LF or a lone CR becomes |, blanks after a break are dropped,
  // an existing | is left as is, and @ is appended, so an empty text becomes "@".
  const TCaso casos[] = {
      {"CR LF becomes one separator", "uno\r\ndos", "uno|dos@"},
      {"blanks before a break stay, after it go", "uno  \r   dos", "uno  |dos@"},
      {"trailing blank of a one-line text survives", "cargando la fase ", "cargando la fase @"},
      {"empty text", "", "@"},
      {"a literal | is kept", "a|b", "a|b@"},
      {"at most 1000 characters follow a line break",
       "a\r" + std::string(1200, 'y'), "a|" + std::string(1000, 'y') + "@"},
  };
  for (const auto& c : casos) EXPECT_EQ(CodificarTexto(c.Entrada), c.Esperado) << c.Nombre;
}

// The round trip only holds because no line here starts with blanks; encoding would drop those.
TEST(TextoGuardado, MultilineTextSurvivesARoundTrip) {
  // Each line ends in a blank before its \r, and both directions keep blanks that come before a
  // break.
  const std::string texto = "la partida no es accesible.\rrevise el puerto %d \ry el cortafuegos.";
  EXPECT_EQ(DecodificarTexto(CodificarTexto(texto)), texto);
}

// ---------------------------------------------------------------------------
// Character sets

TEST(Charset, NamesAreComparedExactly) {
  // Names map to their codes only on an exact, case-sensitive match. Any other spelling, including
  // a leading blank or a bare "RUSSIAN", gives 1, the same code as DEFAULT_CHARSET.
  const std::pair<const char*, int> casos[] = {
      {"ANSI_CHARSET", 0},      {"ansi_charset", 1},      {"DEFAULT_CHARSET", 1},
      {"SYMBOL_CHARSET", 2},    {"MAC_CHARSET", 77},      {"SHIFTJIS_CHARSET", 128},
      {"GREEK_CHARSET", 161},   {"RUSSIAN_CHARSET", 204}, {"EASTEUROPE_CHARSET", 238},
      {"OEM_CHARSET", 255},     {"Russian_Charset", 1},   {"", 1},
      {"RUSSIAN", 1},           {" RUSSIAN_CHARSET", 1},
  };
  for (const auto& [nombre, codigo] : casos) EXPECT_EQ(CodigoCharset(nombre), codigo) << nombre;
}

TEST(Charset, ReadFromTheLanguageFile) {
  CarpetaTemporal dir;
  ASSERT_FALSE(dir.Ruta().empty());
  // Each table starts with CharsetIdioma at 99, which shows that Cargar always overwrites it. An
  // unknown name, or no CharSet key at all, sets it to 1.
  const std::pair<const char*, int> casos[] = {
      {"[Idioma]\r\nCharSet=RUSSIAN_CHARSET\r\n", 204},
      {"[Idioma]\r\nCharSet=ansi_charset\r\n", 1},
      {"[Idioma]\r\nCharSet=ANSI_CHARSET\r\n", 0},
      {"[Idioma]\r\nBandera=ru\r\n", 1},
  };
  for (const auto& [contenido, codigo] : casos) {
    EscribirBytes(dir / "idioma.lng", contenido);
    TTablaMensajes t;
    t.CharsetIdioma = 99;
    t.Cargar(dir / "idioma.lng");
    EXPECT_EQ(t.CharsetIdioma, codigo) << contenido;
  }
}

// ---------------------------------------------------------------------------
// The key list

TEST(ClavesMensajes, OrderAndGaps) {
  const auto& claves = ClavesMensajes();
  // 217 keys in all: 16 buttons followed by 201 messages. The saved-file test checks for these
  // same counts.
  ASSERT_EQ(claves.size(), 217u);
  std::vector<std::string> nombres;
  for (const auto& c : claves) nombres.emplace_back(c.Clave);

  EXPECT_EQ(nombres.front(), "b1");
  EXPECT_EQ(nombres[15], "b16");
  EXPECT_EQ(nombres[16], "m1");
  EXPECT_EQ(nombres.back(), "m194");
  // Position alone decides the section: the first 16 entries belong to Botones, the rest to
  // Mensajes.
  for (size_t i = 0; i < claves.size(); ++i)
    EXPECT_STREQ(claves[i].Seccion, i < 16 ? "Botones" : "Mensajes") << nombres[i];

  EXPECT_EQ(Conjunto(nombres).size(), nombres.size()) << "duplicate keys";
  // Numbers skipped by the sequence, and values just outside both ranges, must not appear
  // anywhere.
  for (const char* ausente : {"m26", "m42", "m42d", "m47", "m91", "m92", "m93", "m94", "b0", "b17", "m195"})
    EXPECT_EQ(std::count(nombres.begin(), nombres.end(), ausente), 0) << ausente;

  // The lettered keys stand where their number would be.
  auto pos = [&](const char* k) { return std::find(nombres.begin(), nombres.end(), k) - nombres.begin(); };
  // m26 is replaced by m26a and m26b, which sit directly between m25 and m27.
  EXPECT_EQ(pos("m26a"), pos("m25") + 1);
  EXPECT_EQ(pos("m26b"), pos("m26a") + 1);
  EXPECT_EQ(pos("m27"), pos("m26b") + 1);
  // m42 is split into lettered keys with no m42d. The twelve must follow m41 with no gap, and m43
  // must come right after m42m.
  const std::vector<std::string> m42 = {"m42a", "m42b", "m42c", "m42e", "m42f", "m42g",
                                        "m42h", "m42i", "m42j", "m42k", "m42l", "m42m"};
  for (size_t i = 0; i < m42.size(); ++i) EXPECT_EQ(pos(m42[i].c_str()), pos("m41") + 1 + long(i)) << m42[i];
  EXPECT_EQ(pos("m43"), pos("m42m") + 1);
  // m47 and m91 to m94 are gaps, so the keys on either side of them are adjacent.
  EXPECT_EQ(pos("m48"), pos("m46") + 1);
  EXPECT_EQ(pos("m95"), pos("m90") + 1);
}

TEST(ClavesMensajes, DefaultsAreStoredFormInWindows1252) {
  // Each built-in default must already be in stored form: non-empty, ending with @, and using |
  // instead of \r for line breaks.
  for (const auto& c : ClavesMensajes()) {
    const std::string d = c.Defecto;
    ASSERT_FALSE(d.empty()) << c.Clave;
    EXPECT_EQ(d.back(), '@') << c.Clave;
    EXPECT_EQ(d.find('\r'), std::string::npos) << c.Clave;
    // A UTF-8 lead byte followed by a continuation byte means the accents
    // were not converted.
    for (size_t i = 0; i + 1 < d.size(); ++i) {
      const auto a = static_cast<unsigned char>(d[i]), b = static_cast<unsigned char>(d[i + 1]);
      EXPECT_FALSE(a >= 0xC2 && a <= 0xF4 && b >= 0x80 && b <= 0xBF) << c.Clave << " looks like UTF-8";
    }
  }
}

// ---------------------------------------------------------------------------
// The table

TEST(TablaMensajes, BuiltInTextsInShownForm) {
  // A freshly built table already holds every default in shown form, and charset 1, without
  // loading any file.
  TTablaMensajes t;
  EXPECT_EQ(t.CharsetIdioma, 1);
  EXPECT_EQ(t("b1"), "aceptar");
  EXPECT_EQ(t("b15"), "si a todo");
  EXPECT_EQ(t("m24"), "\xBF desea salir del juego ?");
  // The trailing blank survives because the stored default has @ after it.
  EXPECT_EQ(t("m54"), "cargando la fase ");
  EXPECT_EQ(t("m26b"), " y esta version es la ");
  EXPECT_EQ(t("m38"),
            "el servidor de las partidas no responde. intentelo mas tarde.\r\rla partida se ha creado pero "
            "no esta visible en internet.\rindique su direccion IP a los jugadores.");
  EXPECT_EQ(t("m105"),
            "est\xE1 intentando entrar un jugador con el nombre %d \rpero ese nombre ya existe en la partida.");
  EXPECT_EQ(t("m192"), "Hay una nueva versi\xF3n del juego.\rVersion Actual : %d1 \rVersion Nueva : %d2");
}

TEST(TablaMensajes, UnknownKeysAndReset) {
  TTablaMensajes t;
  // Keys outside the key list read as empty, and Fijar on such a key (m47) stores nothing.
  EXPECT_EQ(t("m26"), "");
  EXPECT_EQ(t("x"), "");
  t.Fijar("m47", "nada");
  EXPECT_EQ(t("m47"), "");
  // Fijar changes only the named key, and b3 keeps its default. Restablecer brings back the
  // built-in text.
  t.Fijar("b2", "anular");
  EXPECT_EQ(t("b2"), "anular");
  EXPECT_EQ(t("b3"), "si");
  t.Restablecer();
  EXPECT_EQ(t("b2"), "cancelar");
}

// ---------------------------------------------------------------------------
// Language files

TEST(FicheroIdioma, FirstStartFileHasEveryKey) {
  CarpetaTemporal dir;
  ASSERT_FALSE(dir.Ruta().empty());
  const std::string ruta = dir / "espanol.lng";
  TTablaMensajes t;
  // Guardar with the design captions produces the file that a first start writes.
  ASSERT_TRUE(t.Guardar(ruta, VentanasDeDisenyo()));

  TIniFile ini(ruta);
  // The list is compared in order, so Guardar must write Botones and Mensajes before the five
  // window sections.
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Botones", "Mensajes", "Opciones", "Conectarse",
                                                          "CrearPartida", "PartidasOnline", "ElegirMapa"}));
  const auto botones = ini.ReadSection("Botones");
  ASSERT_EQ(botones.size(), 16u);
  EXPECT_EQ(botones.front(), "b1");
  EXPECT_EQ(botones.back(), "b16");
  const auto mensajes = ini.ReadSection("Mensajes");
  // 201 entries, which is the 217 keys minus the 16 buttons.
  ASSERT_EQ(mensajes.size(), 201u);
  EXPECT_EQ(mensajes.front(), "m1");
  EXPECT_EQ(mensajes.back(), "m194");

  std::set<std::string> opciones = {"b1", "b2", "b3", "b4"};
  // Opciones holds l1 to l32 except l2 and l20, which is 30 labels, plus four buttons.
  for (int i = 1; i <= 32; ++i)
    if (i != 2 && i != 20) opciones.insert("l" + std::to_string(i));
  EXPECT_EQ(Conjunto(ini.ReadSection("Opciones")), opciones);
  EXPECT_EQ(Conjunto(ini.ReadSection("Conectarse")),
            (std::set<std::string>{"l1", "l2", "l3", "l4", "l5", "b1", "b2"}));
  EXPECT_EQ(Conjunto(ini.ReadSection("CrearPartida")),
            (std::set<std::string>{"l1", "l2", "l3", "l4", "h4", "l5", "b1", "b2"}));
  EXPECT_EQ(Conjunto(ini.ReadSection("PartidasOnline")),
            (std::set<std::string>{"l1", "l2", "l4", "l5", "l6", "l7", "l8", "l9", "l10", "b1", "b2", "b3"}));
  EXPECT_EQ(Conjunto(ini.ReadSection("ElegirMapa")),
            (std::set<std::string>{"l1", "l2", "l3", "l4", "l5", "l6", "l7", "b2"}));

  // Values are written in stored form, so a raw ini read still shows the trailing @.
  EXPECT_EQ(ini.ReadString("Botones", "b1", ""), "aceptar@");
  EXPECT_EQ(ini.ReadString("Mensajes", "m54", ""), "cargando la fase @");
  // A multi-line design caption is saved with | between its lines.
  EXPECT_EQ(ini.ReadString("CrearPartida", "h4", ""),
            "Si no insertamos un jugador en la partida, pasados 30 segundos|el primer equipo remoto que se "
            "conecte se convierte en master|y puede controlar la partida para cambiar de fase.@");

  // Read back, the texts are the built-in ones.
  TTablaMensajes leida;
  // Setting m24 before Cargar shows that loading replaces an earlier value with the one in the
  // file.
  leida.Fijar("m24", "otra cosa");
  leida.Cargar(ruta);
  for (const char* k : {"b1", "m3", "m24", "m54", "m105", "m192", "m194"}) EXPECT_EQ(leida(k), t(k)) << k;
  // Read back through LeerCaptionsVentana, every window caption equals its design text.
  for (const auto& s : SeccionesVentanas()) {
    const auto captions = LeerCaptionsVentana(ini, s);
    ASSERT_EQ(captions.size(), s.Captions.size());
    for (size_t i = 0; i < captions.size(); ++i)
      EXPECT_EQ(captions[i], s.Captions[i].Disenyo) << s.Seccion << " " << s.Captions[i].Clave;
  }
}

TEST(FicheroIdioma, SavingKeepsIdiomaAndOtherSections) {
  CarpetaTemporal dir;
  ASSERT_FALSE(dir.Ruta().empty());
  const std::string ruta = dir / "ruso.lng";
  // A hand-written file with an [Idioma] section and only b1 overridden. The raw high bytes are
  // kept as they are, with no conversion.
  EscribirBytes(ruta, "[Idioma]\r\nCharSet=RUSSIAN_CHARSET\r\nBandera=ru\r\n[Botones]\r\nb1=\xE4\xE0@\r\n");
  TTablaMensajes t;
  t.Cargar(ruta);
  EXPECT_EQ(t("b1"), "\xE4\xE0");
  // Saving with no window sections keeps both [Idioma] keys from the existing file, keeps the
  // loaded b1, and still writes every message key.
  ASSERT_TRUE(t.Guardar(ruta, {}));
  TIniFile ini(ruta);
  EXPECT_EQ(ini.ReadString("Idioma", "CharSet", ""), "RUSSIAN_CHARSET");
  EXPECT_EQ(ini.ReadString("Idioma", "Bandera", ""), "ru");
  EXPECT_EQ(ini.ReadString("Botones", "b1", ""), "\xE4\xE0@");
  EXPECT_EQ(ini.ReadSection("Mensajes").size(), 201u);
}

TEST(FicheroIdioma, SavingToAnUnwritablePlaceFails) {
  CarpetaTemporal dir;
  ASSERT_FALSE(dir.Ruta().empty());
  TTablaMensajes t;
  // The subfolder does not exist, so the write cannot open the file; Guardar reports this by
  // returning false.
  EXPECT_FALSE(t.Guardar(dir / "no_existe/espanol.lng", VentanasDeDisenyo()));
}

TEST(FicheroIdioma, CaptionWithSeparatorComesBackOnTwoLines) {
  CarpetaTemporal dir;
  ASSERT_FALSE(dir.Ruta().empty());
  const std::string ruta = dir / "prueba.lng";
  // Seccion returns a reference into SeccionesVentanas, which stays valid for the whole test.
  const auto& crear = Seccion("CrearPartida");
  TTablaMensajes t;
  // Texts set in shown form with | or CR LF are encoded on save and come back with \r as the
  // break.
  t.Fijar("m24", "salir|del juego");
  t.Fijar("m25", "primera\r\nsegunda");
  // In CrearPartida, key l1 feeds control l_titulo and h4 feeds bcb_master. One is given with |,
  // the other with \r.
  TTablaMensajes::TSeccionGuardada g{"CrearPartida",
                                     {{"l1", "crear|partida"}, {"h4", "linea uno\rlinea dos"}}};
  ASSERT_TRUE(t.Guardar(ruta, {g}));

  TTablaMensajes leida;
  leida.Cargar(ruta);
  EXPECT_EQ(leida("m24"), "salir\rdel juego");
  EXPECT_EQ(leida("m25"), "primera\rsegunda");

  TIniFile ini(ruta);
  const auto captions = LeerCaptionsVentana(ini, crear);
  EXPECT_EQ(captions[IndiceControl(crear, "l_titulo")], "crear\rpartida");
  EXPECT_EQ(captions[IndiceControl(crear, "bcb_master")], "linea uno\rlinea dos");
  EXPECT_EQ(captions[IndiceControl(crear, "sb_Crear")], "crear");  // not in the file: design caption
}

TEST(FicheroIdioma, OverridesAFewKeysAndKeepsTheRest) {
  CarpetaTemporal dir;
  ASSERT_FALSE(dir.Ruta().empty());
  const std::string ruta = dir / "ingles.lng";
  // The section name is in lower case and the key in upper case. The B2 override still reaches b2,
  // so these lookups ignore case.
  EscribirBytes(ruta,
                "[Idioma]\r\nCharSet=GREEK_CHARSET\r\n"
                "[botones]\r\nB2=abort@\r\n"
                "[Mensajes]\r\n"
                "m24=quit the game?|sure@\r\n"
                "m54=\r\n"
                "m7=no final mark\r\n"
                "m42a=the player @\r\n");
  TTablaMensajes t;
  t.Cargar(ruta);
  EXPECT_EQ(t.CharsetIdioma, 161);
  EXPECT_EQ(t("b2"), "abort");
  EXPECT_EQ(t("m24"), "quit the game?\rsure");
  EXPECT_EQ(t("m54"), "");  // present but empty: no default
  // Without a final @, the last real character is cut, just as in decoding.
  EXPECT_EQ(t("m7"), "no final mar");
  EXPECT_EQ(t("m42a"), "the player ");
  // Keys that the file lacks keep their built-in defaults.
  EXPECT_EQ(t("b1"), "aceptar");
  EXPECT_EQ(t("m1"), "no se encuentra el fichero ");
  EXPECT_EQ(t("m5"), "las contrase\xF1" "as no coinciden.");

  // A missing file brings back every default, not what was loaded before.
  t.Cargar(dir / "no_esta.lng");
  // Loading a missing file resets the charset and every text. The check that follows shows that
  // Cargar does not create the file.
  EXPECT_EQ(t.CharsetIdioma, 1);
  EXPECT_EQ(t("b2"), "cancelar");
  EXPECT_EQ(t("m54"), "cargando la fase ");
  EXPECT_FALSE(std::filesystem::exists(dir / "no_esta.lng"));
}

TEST(FicheroIdioma, MissingFileGivesDesignCaptions) {
  // The path does not exist, so no keys are read and every caption falls back to its design text.
  TIniFile ini("/tmp/pruebas_lenguaje_no_existe/nada.lng");
  for (const auto& s : SeccionesVentanas()) {
    const auto captions = LeerCaptionsVentana(ini, s);
    ASSERT_EQ(captions.size(), s.Captions.size()) << s.Seccion;
    for (size_t i = 0; i < captions.size(); ++i) EXPECT_EQ(captions[i], s.Captions[i].Disenyo);
  }
}

TEST(FicheroIdioma, LobbyTitleReadsL0ThenL10) {
  CarpetaTemporal dir;
  ASSERT_FALSE(dir.Ruta().empty());
  const auto& lobby = Seccion("PartidasOnline");
  const size_t titulo = IndiceControl(lobby, "l_titulo");
  // The lobby title is written under l10 but read from l0 first.
  EXPECT_STREQ(lobby.Captions[titulo].Clave, "l10");
  EXPECT_STREQ(lobby.Captions[titulo].ClaveLectura, "l0");

  // Lookup order: l0 if the key exists, even when empty; otherwise l10; otherwise the design
  // caption.
  const TCaso casos[] = {
      {"neither key: design title", "[PartidasOnline]\r\nl1=stage@\r\n", "conectarse a una partida online"},
      {"only l10, as the game writes it", "[PartidasOnline]\r\nl10=join|a game@\r\n", "join\ra game"},
      {"only l0", "[PartidasOnline]\r\nl0=online games@\r\n", "online games"},
      {"l0 wins over l10", "[PartidasOnline]\r\nl10=ten@\r\nl0=zero@\r\n", "zero"},
      {"l0 present but empty", "[PartidasOnline]\r\nl0=\r\nl10=ten@\r\n", ""},
  };
  for (const auto& c : casos) {
    EscribirBytes(dir / "lobby.lng", c.Entrada);
    TIniFile ini(dir / "lobby.lng");
    const auto captions = LeerCaptionsVentana(ini, lobby);
    EXPECT_EQ(captions[titulo], c.Esperado) << c.Nombre;
  }

  // In the options window "l10" is just the country label.
  EscribirBytes(dir / "opciones.lng", "[Opciones]\r\nl10=country@\r\n");
  TIniFile ini(dir / "opciones.lng");
  const auto& opciones = Seccion("Opciones");
  EXPECT_EQ(LeerCaptionsVentana(ini, opciones)[IndiceControl(opciones, "l_Pais")], "country");
}

// ---------------------------------------------------------------------------
// The game's own texts, [Textos]

TEST(TextosPropios, ClavesYTextosIncorporados) {
  std::set<std::string> claves;
  // Own texts must be unique, must not clash with any message key, and must already be in stored
  // form.
  for (const TClaveTexto& c : ClavesTextos()) {
    SCOPED_TRACE(c.Clave);
    EXPECT_TRUE(claves.insert(c.Clave).second) << "twice";
    for (const TClaveMensaje& m : ClavesMensajes()) EXPECT_STRNE(c.Clave, m.Clave);
    const std::string d = c.Defecto;
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(d.back(), '@');
    EXPECT_NE(d.front(), ' ');  // an ini line would lose it
    // DefectoTexto returns the stored default unchanged, including the @.
    EXPECT_EQ(DefectoTexto(c.Clave), d);
  }
  // One card text for each credits picture, the part first and then who.
  for (int i = 0; i < 22; ++i) {
    // Numbers below 10 get a leading zero, so i = 3 gives CreditosP03 and i = 12 gives
    // CreditosP12. The range runs from CreditosP00 to CreditosP21.
    const std::string clave = std::string(i < 10 ? "CreditosP0" : "CreditosP") + std::to_string(i);
    EXPECT_TRUE(claves.count(clave)) << clave;
    EXPECT_NE(DefectoTexto(clave).find('|'), std::string::npos) << clave;
  }
  // An unknown key gives "@", which decodes to an empty text.
  EXPECT_EQ(DefectoTexto("NoEsUnaClave"), "@");
  TTablaMensajes t;
  // Own texts are read through the same call operator as messages.
  EXPECT_EQ(t("Pausa"), "PAUSA");
  EXPECT_EQ(t("CreditosP01"), "C\xD3" "DIGO\rEquipo Frelkin");
  EXPECT_EQ(t("BorrarPerfil"), "\xBF borrar el perfil %d ?");
}

TEST(TextosPropios, SeLeenDelFicheroYNuncaSeEscriben) {
  CarpetaTemporal dir;
  ASSERT_FALSE(dir.Ruta().empty());
  const std::string ruta = dir / "ingles.lng";
  // One override, one key that is present but empty, and one key that is not in ClavesTextos.
  EscribirBytes(ruta, "[Textos]\r\nPausa=PAUSE@\r\nFinPartida=@\r\nClaveDeOtraVersion=x@\r\n");
  TTablaMensajes t;
  t.Cargar(ruta);
  EXPECT_EQ(t("Pausa"), "PAUSE");
  EXPECT_EQ(t("FinPartida"), "");         // present and empty: empty
  EXPECT_EQ(t("PausaSeguir"), "pulse %d para seguir");  // missing: the built-in text
  EXPECT_EQ(t("ClaveDeOtraVersion"), "");  // not one of ours
  t.Fijar("Pausa", "ALTO");
  EXPECT_EQ(t("Pausa"), "ALTO");
  // After Guardar, [Textos] holds exactly the keys and values it had in the file. Neither the
  // Fijar on Pausa nor the built-in defaults are written.
  ASSERT_TRUE(t.Guardar(ruta, VentanasDeDisenyo()));
  TIniFile ini(ruta);
  EXPECT_EQ(Conjunto(ini.ReadSection("Textos")), (std::set<std::string>{"Pausa", "FinPartida", "ClaveDeOtraVersion"}));
  EXPECT_EQ(ini.ReadString("Textos", "Pausa", ""), "PAUSE@");
  // Restablecer drops loaded values and values set with Fijar alike.
  t.Restablecer();
  EXPECT_EQ(t("Pausa"), "PAUSA");
}

// ---------------------------------------------------------------------------
// The language files of the content pack

namespace {

// The placeholders of a stored text, in order ("%d", "%d1" ...).
std::vector<std::string> Marcas(const std::string& t) {
  std::vector<std::string> r;
  // Each search resumes two characters past the last match, so "%d%d" yields two marks.
  for (size_t p = t.find("%d"); p != std::string::npos; p = t.find("%d", p + 2)) {
    size_t fin = p + 2;
    while (fin < t.size() && t[fin] >= '0' && t[fin] <= '9') ++fin;
    // Digits after %d belong to the mark, so "%d12" is one mark, not "%d" followed by text.
    r.push_back(t.substr(p, fin - p));
  }
  // Sorting lets a translation reorder its placeholders and still compare equal.
  std::sort(r.begin(), r.end());
  return r;
}

}  // namespace

TEST(IdiomasDelPaquete, ElInglesTieneCadaClaveDelEspanol) {
  // CARPETA_JUEGO must be defined at compile time. It names the folder that holds Lenguajes and
  // Paises.
  const std::string carpeta = std::string(CARPETA_JUEGO) + "/Lenguajes/";
  TIniFile espanol(carpeta + "Espa\xC3\xB1ol.lng");
  TIniFile ingles(carpeta + "English.lng");
  const auto secciones = espanol.ReadSections();
  ASSERT_FALSE(secciones.empty());
  // Both files must have the same sections, and below the same keys in each section.
  EXPECT_EQ(Conjunto(ingles.ReadSections()), Conjunto(secciones));
  for (const auto& s : secciones) {
    SCOPED_TRACE(s);
    const auto claves = espanol.ReadSection(s);
    EXPECT_EQ(Conjunto(ingles.ReadSection(s)), Conjunto(claves));
    // Idioma values belong to each language, so only their keys are compared.
    if (s == "Idioma") continue;
    for (const auto& k : claves) {
      const std::string es = espanol.ReadString(s, k, ""), en = ingles.ReadString(s, k, "");
      ASSERT_FALSE(en.empty()) << k;
      EXPECT_EQ(en.back(), '@') << k;
      // Placeholders must match as a sorted list, duplicates included.
      EXPECT_EQ(Marcas(en), Marcas(es)) << k << ": " << en;
      // Only compares whether any | is present, not how many line breaks each side has.
      EXPECT_EQ(std::count(en.begin(), en.end(), '|') > 0, std::count(es.begin(), es.end(), '|') > 0) << k;
    }
  }
  // The Spanish file carries every key the game reads; so then does English.
  EXPECT_EQ(espanol.ReadSection("Mensajes").size(), 201u);
  EXPECT_EQ(espanol.ReadSection("Textos").size(), ClavesTextos().size());
  EXPECT_EQ(ingles.ReadString("Idioma", "CharSet", ""), "ANSI_CHARSET");
  EXPECT_EQ(ingles.ReadString("Idioma", "Bandera", ""), "gb");
  // The Bandera value names a picture in Paises.
  EXPECT_TRUE(std::filesystem::exists(std::string(CARPETA_JUEGO) + "/Paises/gb.gif"));
  // And it is English.
  TTablaMensajes t;
  t.Cargar(carpeta + "English.lng");
  EXPECT_EQ(t("m24"), "do you want to quit the game ?");
  EXPECT_EQ(t("m26b"), " and this version is ");
  EXPECT_EQ(t("Pausa"), "PAUSE");
  // ANSI_CHARSET maps to 0, unlike the default of 1.
  EXPECT_EQ(t.CharsetIdioma, 0);
}
