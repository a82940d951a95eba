// Enemy definitions and enemy pictures: the game-wide "Enemigos/Enemigos.ini"
// and "enemigos.dxg", the stage's own Enemigos.ini (per variant) and pictures,
// and the preparation of a variant's pictures when an event first uses it.
#include <algorithm>
#include <cctype>

#include "engine/VRXMapa.h"
#include "platform/Ini.h"
#include "platform/Rutas.h"
#include "platform/Texto.h"

namespace {

// Caps how many kinds each class may have. The loops in LeerEnemigos also stop earlier, at the
// first kind that the game-wide file does not define.
constexpr int kMaxTipos = 98;
// Variant index 0..3 to the letter that is appended to section and picture names. For example,
// "Enemy03" with index 1 gives "Enemy03B".
constexpr char kVariantes[4] = {'A', 'B', 'C', 'D'};

// Returns the extension with its dot, upper-cased: "Nave.bmp" gives ".BMP", and a name without a
// dot gives "". Only used to tell BMP pictures apart.
std::string ExtensionMayusculas(const std::string& nombre) {
  const size_t punto = nombre.rfind('.');
  return punto == std::string::npos ? std::string() : texto::MayusculasAscii(nombre.substr(punto));
}

// Clamps before narrowing, so an ini value of 40000 becomes 32767 instead of wrapping to a
// negative number.
int16_t Corto(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// Reads the keys of one variant: "both" keys from the stage section, else the
// game-wide section, else the built-in default; "stage" keys from the stage
// section only.
class TLector {
public:
  // Holds references to both ini files, so they must outlive the reader. Here each reader lives
  // for one variant inside the loops of LeerEnemigos. The stage section carries the variant
  // letter; the game-wide section does not.
  TLector(TIniFile& fase, TIniFile& juego, std::string seccionFase, std::string seccionJuego)
      : FFase(fase), FJuego(juego), FSeccionFase(std::move(seccionFase)), FSeccionJuego(std::move(seccionJuego)) {}

  // The game-wide value is read first and passed as the default of the stage read. If the stage
  // section "Enemy03B" lacks NHits and "Enemy03" has NHits=4, the result is 4. If neither has it,
  // the result is def.
  int Entero(const std::string& clave, int def) {
    return FFase.ReadInteger(FSeccionFase, clave, FJuego.ReadInteger(FSeccionJuego, clave, def));
  }
  // A frame count of 0 or less reads as 1.
  int Frames(const std::string& clave) { return std::max(1, Entero(clave, 1)); }
  bool Logico(const std::string& clave, bool def) {
    return FFase.ReadBool(FSeccionFase, clave, FJuego.ReadBool(FSeccionJuego, clave, def));
  }
  std::string Texto(const std::string& clave) {
    return FFase.ReadString(FSeccionFase, clave, FJuego.ReadString(FSeccionJuego, clave, ""));
  }
  // Stage-only reads: the game-wide file is never consulted. They are used for Grafico and
  // TransColor, so a variant without its own picture keeps Grafico empty and later falls back to
  // the template picture.
  int EnteroFase(const std::string& clave, int def) { return FFase.ReadInteger(FSeccionFase, clave, def); }
  std::string TextoFase(const std::string& clave) { return FFase.ReadString(FSeccionFase, clave, ""); }
  // AnimSpeed counts in 1/8192 steps: 4096 gives 0.5, and the default 1 gives 1/8192.
  double Velocidad() { return Entero("AnimSpeed", 1) / 8192.0; }
  const std::string& Seccion() const { return FSeccionFase; }
  TIniFile& Fase() { return FFase; }

private:
  TIniFile& FFase;
  TIniFile& FJuego;
  std::string FSeccionFase, FSeccionJuego;
};

// Aux slots 2..6 are stored at indices 0..4. The keys are built from the prefix, for example
// "Bas3Enabled" or "Bas3Gfx". TransColor is stage-only, and -1 is the default.
void LeerAux(TLector& l, const std::string& prefijo, TVRXGfxAux& aux) {
  for (int i = 2; i <= 6; ++i) {
    const std::string p = prefijo + std::to_string(i);
    TVRXInfoGfxAux& a = aux[static_cast<size_t>(i - 2)];
    a.Enabled = l.Logico(p + "Enabled", false);
    a.Gfx = l.Texto(p + "Gfx");
    a.FramesH = l.Frames(p + "FramesH");
    a.FramesV = l.Frames(p + "FramesV");
    a.SeparadorSprite = Corto(l.Entero(p + "SeparadorSprite", 0));
    a.TransColor = l.EnteroFase(p + "TransColor", -1);
  }
}

// Starts from a default-constructed value so nothing from an earlier read survives. Cores and
// Lasers are filled from index 1, so index 0 keeps its default. Cargado is cleared so the pictures
// are prepared on first use.
void LeerBoss(TLector& l, TVRXInfoBoss& b) {
  b = TVRXInfoBoss();
  b.Laser1Width = l.Entero("Laser1Width", 162);
  b.Laser1Height = l.Entero("Laser1Height", 59);
  b.Laser1Delay = l.Entero("Laser1Delay", 500);
  b.Laser1Speed = l.Entero("Laser1Speed", 50);
  b.Laser1Power = l.Entero("Laser1Power", 10);
  b.Laser2Width = l.Entero("Laser2Width", 75);
  b.Laser2Height = l.Entero("Laser2Height", 12);
  b.Laser2Delay = l.Entero("Laser2Delay", 500);
  b.Laser2Speed = l.Entero("Laser2Speed", 35);
  b.Laser2Power = l.Entero("Laser2Power", 5);
  b.Laser3Delay = l.Entero("Laser3Delay", 500);
  b.Laser3Speed = l.Entero("Laser3Speed", 35);
  b.Laser3Power = l.Entero("Laser3Power", 5);
  b.NormalShoot = l.Logico("NormalShoot", false);
  b.NormalShootX = l.Entero("NormalShootX", 0);
  b.NormalShootY = l.Entero("NormalShootY", 0);
  b.Grafico = l.TextoFase("Grafico");
  b.FramesH = l.Frames("FramesH");
  b.FramesV = l.Frames("FramesV");
  b.SeparadorSprite = l.Entero("SeparadorSprite", 0);
  b.TransColor = l.EnteroFase("TransColor", -1);
  b.FreeFrames = l.Logico("FreeFrames", true);
  b.AnimSpeed = l.Velocidad();
  b.Animado = l.Logico("Animado", true);
  // Core keys carry a one-digit suffix: "Core1", "XCore1" ... "GfxCore5".
  for (int i = 1; i <= 5; ++i) {
    const std::string n = std::to_string(i);
    TVRXInfoCore& c = b.Cores[static_cast<size_t>(i)];
    c.Core = l.Logico("Core" + n, false);
    c.XCore = l.Entero("XCore" + n, 0);
    c.YCore = l.Entero("YCore" + n, 0);
    c.GfxCore = l.Texto("GfxCore" + n);
    c.FramesH = Corto(l.Frames("FramesH" + n));
    c.FramesV = Corto(l.Frames("FramesV" + n));
    c.SeparadorSprite = Corto(l.Entero("SeparadorSprite" + n, 0));
    c.TransColor = l.EnteroFase("TransColor" + n, -1);
  }
  // Laser keys use a two-digit suffix: "Laser01" ... "XLaser10".
  for (int i = 1; i <= 10; ++i) {
    const std::string n = texto::Rellenar(i, 2);
    TVRXPosLaser& p = b.Lasers[static_cast<size_t>(i)];
    p.Laser = l.Logico("Laser" + n, false);
    p.XLaser = l.Entero("XLaser" + n, 0);
    p.YLaser = l.Entero("YLaser" + n, 0);
    p.LaserType = Corto(l.Entero("LaserType" + n, 1));
  }
  LeerAux(l, "Bos", b.Aux);
  // With no keys set, the collision box is the whole 640 by 480 area.
  b.ColisionX1 = l.Entero("ColisionX1", 0);
  b.ColisionX2 = l.Entero("ColisionX2", 640);
  b.ColisionY1 = l.Entero("ColisionY1", 0);
  b.ColisionY2 = l.Entero("ColisionY2", 480);
  b.NHits = l.Entero("NHits", 1);
  b.NoColision = l.Logico("NoColision", false);
  b.Cargado = false;
}

// Same layering as LeerBoss, with the base's own shooting point, which defaults to (25, 25).
void LeerBase(TLector& l, TVRXInfoBase& b) {
  b = TVRXInfoBase();
  b.Grafico = l.TextoFase("Grafico");
  b.FramesH = l.Frames("FramesH");
  b.FramesV = l.Frames("FramesV");
  b.SeparadorSprite = Corto(l.Entero("SeparadorSprite", 0));
  b.TransColor = l.EnteroFase("TransColor", -1);
  b.FreeFrames = l.Logico("FreeFrames", true);
  b.AnimSpeed = l.Velocidad();
  b.Animado = l.Logico("Animado", true);
  LeerAux(l, "Bas", b.Aux);
  b.ColisionX1 = l.Entero("ColisionX1", 0);
  b.ColisionX2 = l.Entero("ColisionX2", 640);
  b.ColisionY1 = l.Entero("ColisionY1", 0);
  b.ColisionY2 = l.Entero("ColisionY2", 480);
  b.NormalShoot = l.Logico("NormalShoot", false);
  b.XDisparo = l.Entero("XDisparo", 25);
  b.YDisparo = l.Entero("YDisparo", 25);
  b.NHits = l.Entero("NHits", 1);
  b.NoColision = l.Logico("NoColision", false);
  b.Cargado = false;
}

// The plain enemy's subset: a picture, animation, hits and the collision switch, with no aux
// pictures.
void LeerEnemigo(TLector& l, TVRXInfoEnemy& e) {
  e = TVRXInfoEnemy();
  e.Grafico = l.TextoFase("Grafico");
  e.FramesH = l.Frames("FramesH");
  e.FramesV = l.Frames("FramesV");
  e.SeparadorSprite = Corto(l.Entero("SeparadorSprite", 0));
  e.TransColor = l.EnteroFase("TransColor", -1);
  e.FreeFrames = l.Logico("FreeFrames", true);
  e.AnimSpeed = l.Velocidad();
  e.Animado = l.Logico("Animado", true);
  e.NHits = l.Entero("NHits", 1);
  e.NoColision = l.Logico("NoColision", false);
  e.Cargado = false;
}

// Case-insensitive, so 'b' and 'B' both give 1. Any other letter gives -1, which
// CargarGraficosEnemigo rejects.
int IndiceVariante(char variante) {
  const int v = std::toupper(static_cast<unsigned char>(variante)) - 'A';
  return v >= 0 && v <= 3 ? v : -1;
}

// Tables are grown to k+1 and filled from 1, so index 0 is never a kind. A valid number lies in
// 1..size-1.
template <typename T>
bool TipoValido(const std::vector<std::array<T, 4>>& tabla, int numero) {
  return numero >= 1 && static_cast<size_t>(numero) < tabla.size();
}

}  // namespace

// Class 'N' with 7 gives "Enemy07", 'B' gives "Base_07" and 'M' gives "Boss_07". Any other class
// gives an empty name, which ParametroPorDefecto answers with 0.
std::string NombreSeccionEnemigo(char clase, int numero) {
  switch (std::toupper(static_cast<unsigned char>(clase))) {
    case 'N': return "Enemy" + texto::Rellenar(numero, 2);
    case 'B': return "Base_" + texto::Rellenar(numero, 2);
    case 'M': return "Boss_" + texto::Rellenar(numero, 2);
    default: return std::string();
  }
}

// Clears the three tables, loads the game-wide pictures, overlays the stage's laser pictures, then
// reads bosses, bases and enemies in that order. False means a warning was raised. After a
// conversion or write failure the tables are still filled, but a picture load failure returns at
// once.
bool TVRXMapa::LeerEnemigos() {
  InfoJefes.clear();
  InfoBases.clear();
  InfoEnemigos.clear();

  // The game-wide pictures (already flattened to their key colours).
  ImagenesEnemigos.Clear();
  std::string error;
  // Without the game-wide pictures nothing else is read, and the tables stay empty.
  if (!ImagenesEnemigos.CargarDxg(TRutas::ResolverEn(CarpetaEnemigos, "enemigos.dxg"), &error)) {
    Avisar("game-wide enemy pictures cannot be read: " + error);
    return false;
  }

  // The definitions.
  TIniFile fase(TRutas::ResolverEn(Ruta, "Enemigos.ini"));
  TIniFile juego(TRutas::ResolverEn(CarpetaEnemigos, "Enemigos.ini"));
  bool bien = true;
  {
    // This scope covers every read and write of the stage file below. It closes before UpdateFile
    // writes the file out.
    TIniFile::Lote lote(fase);

    // The stage's own laser pictures.
    for (int i = 0; i < ImagenesEnemigos.Count(); ++i) {
      TImagen* imagen = ImagenesEnemigos.Items(i);
      const std::string nombre = texto::MayusculasAscii(imagen->Name);
      // Only pictures named LASER1..LASER3, in any case, are replaced in place, and only when the
      // stage names a laser picture for that number.
      const int n = nombre == "LASER1" ? 1 : nombre == "LASER2" ? 2 : nombre == "LASER3" ? 3 : 0;
      if (n == 0 || GraficoLaser[static_cast<size_t>(n)].empty()) continue;
      const std::string fichero = Fichero("Lasers\\" + GraficoLaser[static_cast<size_t>(n)]);
      // A missing laser file only warns and keeps the game-wide picture. A file that exists but
      // cannot be read aborts the whole load.
      if (fichero.empty()) {
        Avisar("[Laser" + std::to_string(n) + "] picture \"" + GraficoLaser[static_cast<size_t>(n)] + "\" missing");
        continue;
      }
      if (!CargarImagen(*imagen, fichero, FramesHLaser[static_cast<size_t>(n)], FramesVLaser[static_cast<size_t>(n)],
                        0, true, -1, &error)) {
        Avisar("laser picture \"" + GraficoLaser[static_cast<size_t>(n)] + "\" cannot be read: " + error);
        return false;
      }
    }

    // A picture name of a variant: unsafe names count as no file; an old BMP
    // present in the stage's "Enemigos" folder is converted and its new name
    // written to the stage section.
    const std::string carpeta = TRutas::ResolverEn(Ruta, "Enemigos");
    // Checks in order: an empty name is left alone; an unsafe name is cleared with a warning (bien
    // is unchanged); a non-BMP name is kept; a BMP that is absent switches to a same-named PNG if
    // one exists. Otherwise the BMP is converted, and the new name replaces the old one and is
    // written under the stage variant's section, even when the name came from the game-wide
    // section.
    auto revisar = [&](TLector& l, std::string& grafico, bool separador, const std::string& clave) {
      if (grafico.empty()) return;
      if (!NombreSeguro(grafico)) {
        Avisar("[" + l.Seccion() + "] " + clave + ": unsafe name \"" + grafico + "\" ignored");
        grafico.clear();
        return;
      }
      if (ExtensionMayusculas(grafico) != ".BMP") return;
      const std::string bmp = TRutas::ResolverEn(carpeta, grafico);
      if (!rutas::EsFichero(bmp)) {
        // Converted already for another variant (a name from the game-wide
        // file): the PNG is used, nothing is written.
        const std::string png = grafico.substr(0, grafico.rfind('.')) + ".PNG";
        if (rutas::EsFichero(TRutas::ResolverEn(carpeta, png))) grafico = png;
        return;
      }
      std::string motivo;
      const std::string nuevo = ConvertirBmpAPng(bmp, separador, true, &motivo);
      if (nuevo.empty()) {
        Avisar("[" + l.Seccion() + "] " + clave + ": \"" + grafico + "\" cannot be converted: " + motivo);
        bien = false;
        return;
      }
      grafico = nuevo;
      // WriteString sits on the left of && so it is attempted even after an earlier failure has
      // already cleared bien.
      bien = l.Fase().WriteString(l.Seccion(), clave, nuevo) && bien;
    };
    // The separator flag passed on is true only when SeparadorSprite is exactly 1. The keys are
    // "Bas2Gfx" ... "Bas6Gfx" or the "Bos" equivalents.
    auto revisarAux = [&](TLector& l, const std::string& prefijo, TVRXGfxAux& aux) {
      for (int i = 2; i <= 6; ++i) {
        TVRXInfoGfxAux& a = aux[static_cast<size_t>(i - 2)];
        revisar(l, a.Gfx, a.SeparadorSprite == 1, prefijo + std::to_string(i) + "Gfx");
      }
    };

    // Kinds 01, 02 ... while the game-wide file defines them.
    for (int k = 1; k <= kMaxTipos; ++k) {
      // Reading stops at the first kind the game-wide file lacks, so a gap at Boss_04 hides
      // Boss_05 onward. Kinds defined only by the stage are never read. Resizing to k+1 makes
      // index k valid.
      const std::string seccion = NombreSeccionEnemigo('M', k);
      if (!juego.SectionExists(seccion)) break;
      InfoJefes.resize(static_cast<size_t>(k) + 1);
      for (int v = 0; v < 4; ++v) {
        // For example, stage section "Boss_02C" over game-wide section "Boss_02". All four
        // variants share the game-wide section.
        TLector l(fase, juego, seccion + kVariantes[v], seccion);
        TVRXInfoBoss& b = InfoJefes[static_cast<size_t>(k)][static_cast<size_t>(v)];
        LeerBoss(l, b);
        revisar(l, b.Grafico, b.SeparadorSprite == 1, "Grafico");
        revisarAux(l, "Bos", b.Aux);
        // Core pictures are only checked for a safe name; they are not converted from BMP.
        for (int i = 1; i <= 5; ++i) {
          TVRXInfoCore& c = b.Cores[static_cast<size_t>(i)];
          if (!c.GfxCore.empty() && !NombreSeguro(c.GfxCore)) {
            Avisar("[" + l.Seccion() + "] GfxCore" + std::to_string(i) + ": unsafe name \"" + c.GfxCore + "\" ignored");
            c.GfxCore.clear();
          }
        }
      }
    }
    // Bases follow the same rules as bosses: stop at the first missing section, four variants
    // each.
    for (int k = 1; k <= kMaxTipos; ++k) {
      const std::string seccion = NombreSeccionEnemigo('B', k);
      if (!juego.SectionExists(seccion)) break;
      InfoBases.resize(static_cast<size_t>(k) + 1);
      for (int v = 0; v < 4; ++v) {
        TLector l(fase, juego, seccion + kVariantes[v], seccion);
        TVRXInfoBase& b = InfoBases[static_cast<size_t>(k)][static_cast<size_t>(v)];
        LeerBase(l, b);
        revisar(l, b.Grafico, b.SeparadorSprite == 1, "Grafico");
        revisarAux(l, "Bas", b.Aux);
      }
    }
    // Plain enemies, the same way, with only the main picture checked.
    for (int k = 1; k <= kMaxTipos; ++k) {
      const std::string seccion = NombreSeccionEnemigo('N', k);
      if (!juego.SectionExists(seccion)) break;
      InfoEnemigos.resize(static_cast<size_t>(k) + 1);
      for (int v = 0; v < 4; ++v) {
        TLector l(fase, juego, seccion + kVariantes[v], seccion);
        TVRXInfoEnemy& e = InfoEnemigos[static_cast<size_t>(k)][static_cast<size_t>(v)];
        LeerEnemigo(l, e);
        revisar(l, e.Grafico, e.SeparadorSprite == 1, "Grafico");
      }
    }
  }
  // The converted names, written once.
  if (!fase.UpdateFile()) {
    Avisar("Enemigos.ini cannot be written");
    return false;
  }
  // True only if every conversion and every stage write succeeded.
  return bien;
}

// Finds or creates the picture named nombre. It tries the stage's own file first. If that fails,
// it keeps whatever frames the picture already has. Failing that, it copies the first usable
// template. For example, "Enemy03B" with no stage picture and no game-wide picture of its own
// becomes a copy of "Enemy03A".
bool TVRXMapa::PrepararImagenEnemigo(const std::string& nombre, const std::string& plantilla,
                                     const std::string& grafico, int framesH, int framesV, int separador,
                                     int transColor) {
  TImagen* imagen = ImagenesEnemigos.Find(nombre);
  if (!imagen) imagen = ImagenesEnemigos.Anadir(std::make_unique<TImagen>(nombre, nullptr));

  if (!grafico.empty()) {
    // An unsafe name is treated as a missing file. Both cases warn and fall through to the
    // fallbacks.
    const std::string fichero = NombreSeguro(grafico) ? Fichero("Enemigos\\" + grafico) : std::string();
    std::string error;
    if (fichero.empty())
      Avisar(nombre + ": stage picture \"" + grafico + "\" missing, the game-wide one is used");
    else if (CargarImagen(*imagen, fichero, framesH, framesV, separador, true, transColor, &error))
      return true;
    else
      Avisar(nombre + ": stage picture \"" + grafico + "\" cannot be read (" + error + "), the game-wide one is used");
  }
  // A picture that already has frames, such as one of that name loaded from enemigos.dxg, is kept
  // as it is.
  if (imagen->PatternCount() > 0) return true;

  // Copy of the template picture. `plantilla` may name two, separated by "|":
  // the first one that has a picture is used.
  for (const std::string& p : texto::Partir(plantilla, '|')) {
    const TImagen* t = ImagenesEnemigos.Find(p);
    // Skips a template that does not exist, has no frames or no surface, or is the picture itself.
    // This happens when variant A's template names itself.
    if (!t || t == imagen || t->PatternCount() <= 0 || !t->Superficie()) continue;
    // The surface is duplicated so the two pictures never share pixels. The frame geometry and
    // transparency are copied with it.
    imagen->CambiarSuperficie(SDL_DuplicateSurface(t->Superficie()));
    imagen->PatternWidth = t->PatternWidth;
    imagen->PatternHeight = t->PatternHeight;
    imagen->SkipWidth = t->SkipWidth;
    imagen->SkipHeight = t->SkipHeight;
    imagen->Transparent = t->Transparent;
    imagen->TransparentColor = t->TransparentColor;
    return imagen->PatternCount() > 0;
  }
  Avisar(nombre + ": no picture and no template " + plantilla);
  return false;
}

// Cargado is set only after every picture of the variant succeeds. A failure leaves it clear, so
// the next call tries again. A bad variant letter, kind number or class gives false.
bool TVRXMapa::CargarGraficosEnemigo(char clase, int numero, char variante) {
  const int v = IndiceVariante(variante);
  if (v < 0) return false;
  const std::string nn = texto::Rellenar(numero, 2);
  const std::string V(1, kVariantes[v]);
  const auto vi = static_cast<size_t>(v);

  switch (std::toupper(static_cast<unsigned char>(clase))) {
    case 'N': {
      if (!TipoValido(InfoEnemigos, numero)) return false;
      TVRXInfoEnemy& e = InfoEnemigos[static_cast<size_t>(numero)][vi];
      if (e.Cargado) return true;
      if (!PrepararImagenEnemigo("Enemy" + nn + V, "Enemy" + nn + "A", e.Grafico, e.FramesH, e.FramesV,
                                 e.SeparadorSprite, e.TransColor))
        return false;
      e.Cargado = true;
      return true;
    }
    case 'B': {
      if (!TipoValido(InfoBases, numero)) return false;
      TVRXInfoBase& b = InfoBases[static_cast<size_t>(numero)][vi];
      if (b.Cargado) return true;
      if (!PrepararImagenEnemigo("Base_" + nn + V, "Base_" + nn + "A", b.Grafico, b.FramesH, b.FramesV,
                                 b.SeparadorSprite, b.TransColor))
        return false;
      // Aux pictures are named like "Bas3_07B", with the template "Bas3_07A". Disabled slots are
      // skipped.
      for (int i = 2; i <= 6; ++i) {
        const TVRXInfoGfxAux& a = b.Aux[static_cast<size_t>(i - 2)];
        const std::string parte = "Bas" + std::to_string(i) + "_" + nn;
        if (a.Enabled &&
            !PrepararImagenEnemigo(parte + V, parte + "A", a.Gfx, a.FramesH, a.FramesV, a.SeparadorSprite, a.TransColor))
          return false;
      }
      b.Cargado = true;
      return true;
    }
    case 'M': {
      if (!TipoValido(InfoJefes, numero)) return false;
      TVRXInfoBoss& b = InfoJefes[static_cast<size_t>(numero)][vi];
      if (b.Cargado) return true;
      if (!PrepararImagenEnemigo("Boss_" + nn + V, "Boss_" + nn + "A", b.Grafico, b.FramesH, b.FramesV,
                                 b.SeparadorSprite, b.TransColor))
        return false;
      for (int i = 2; i <= 6; ++i) {
        const TVRXInfoGfxAux& a = b.Aux[static_cast<size_t>(i - 2)];
        const std::string parte = "Bos" + std::to_string(i) + "_" + nn;
        if (a.Enabled &&
            !PrepararImagenEnemigo(parte + V, parte + "A", a.Gfx, a.FramesH, a.FramesV, a.SeparadorSprite, a.TransColor))
          return false;
      }
      // Cores: the variant's own core 1 is the template of the others, else
      // variant A's core 1.
      for (int i = 1; i <= 5; ++i) {
        const TVRXInfoCore& c = b.Cores[static_cast<size_t>(i)];
        if (!c.Core) continue;
        // For variant C of kind 07 this gives "BosCo07C1|BosCo07A1". When preparing core 1 itself,
        // its own name is skipped as a template.
        const std::string plantillas = "BosCo" + nn + V + "1|BosCo" + nn + "A1";
        if (!PrepararImagenEnemigo("BosCo" + nn + V + std::to_string(i), plantillas, c.GfxCore, c.FramesH, c.FramesV,
                                   c.SeparadorSprite, c.TransColor))
          return false;
      }
      b.Cargado = true;
      return true;
    }
    default:
      return false;
  }
}

// For cual 1 or 20 it reads Parametro1Value; for 2 or 21, Parametro2Value. Any other value gives
// 0. The key is read from the game-wide section without a variant letter, and gives 0 when absent.
int TVRXMapa::ParametroPorDefecto(char clase, int numero, int cual) const {
  const std::string seccion = NombreSeccionEnemigo(clase, numero);
  const char* clave = (cual == 1 || cual == 20) ? "Parametro1Value" : (cual == 2 || cual == 21) ? "Parametro2Value" : nullptr;
  if (seccion.empty() || !clave) return 0;
  // The game-wide ini is opened on the first call and kept for later calls.
  if (!FIniEnemigosJuego)
    FIniEnemigosJuego = std::make_unique<TIniFile>(TRutas::ResolverEn(CarpetaEnemigos, "Enemigos.ini"));
  return FIniEnemigosJuego->ReadInteger(seccion, clave, 0);
}
