// The closing credits: cards naming the game's parts and who made them, the
// banner over them and a credit line; ten seconds, or a key, and the program
// ends.
#include <algorithm>
#include <numeric>
#include <vector>

#include "platform/Conversion.h"
#include "platform/Texto.h"
#include "shell/Creditos.h"
#include "shell/Principal.h"
#include "sound/VRXSonido.h"

namespace {

constexpr int kDuracionCreditos = 10001;  // ms of the clock

// Shuffles `v` with the game's random generator.
void Barajar(std::vector<int>& v, TAleatorio& aleatorio) {
  for (int i = static_cast<int>(v.size()) - 1; i > 0; --i)
    std::swap(v[static_cast<size_t>(i)], v[static_cast<size_t>(aleatorio.Random(i + 1))]);
}

// A font no larger than `alto` pixels in which `texto` fits `ancho`.
TFuente Ajustada(TFuentesTTF& fuentes, TFuente f, const std::string& texto, int ancho) {
  while (f.Alto > 9 && fuentes.Medir(f, texto).x > ancho) --f.Alto;
  return f;
}

}  // namespace

bool TF_Principal::TickCreditos(int paso) {
  const uint32_t ahora = App.Reloj().Ahora();
  if (!CreditosEmpezados) {
    CreditosEmpezados = true;
    InicioCreditos = ahora;
    // The credits may come straight from start-up, while the timer still
    // ticks once a second: they run at the game's own rate.
    DXTimer.Interval =
        std::clamp(Configuracion ? Configuracion->ReadInteger("Configuracion", "Intervalo", 15) : 15, 0, 50);
    if (Sonido) {
      Sonido->DetenerMusica(1000);
      Sonido->PararCanal(-1);
    }
    // Between 10 and 19 cards, as many as the slots hold: the game and its
    // parts always, the others drawn at random; each card once, each in a
    // slot of its own.
    const int n = std::min(10 + Aleatorio.Random(10), creditos::kHuecos);
    std::vector<int> cartas(creditos::kSiempre);
    std::iota(cartas.begin(), cartas.end(), 0);
    std::vector<int> otras(creditos::kCartas - creditos::kSiempre);
    std::iota(otras.begin(), otras.end(), creditos::kSiempre);
    Barajar(otras, Aleatorio);
    for (int c : otras)
      if (static_cast<int>(cartas.size()) < n) cartas.push_back(c);
    std::vector<int> huecos(creditos::kHuecos);
    std::iota(huecos.begin(), huecos.end(), 0);
    Barajar(huecos, Aleatorio);
    const int mundoX = Redondear(DXSpriteEngine.WorldX);
    for (size_t i = 0; i < cartas.size(); ++i) {
      TImagenCreditos c;
      c.Clave = "CreditosP" + texto::Rellenar(cartas[i], 2);
      c.Imagen = DXImageList.Find(c.Clave);
      const int hueco = huecos[i];
      c.X = mundoX + creditos::kColumnaX[hueco % creditos::kColumnas];
      c.Y = creditos::kFilaY[hueco / creditos::kColumnas];
      c.Fase = Aleatorio.Random(1000);
      ImagenesCreditos.push_back(std::move(c));
    }
  }
  // Ten seconds of the clock, however slowly the ticks come.
  TiempoCreditos = std::max<int>(DiferenciaTicks(ahora, InicioCreditos), 0);
  if (!Minimizado && DXDraw.Inicializado()) {
    DXDraw.Rellenar(0xFFFFFF);
    TFuentesTTF& fuentes = App.Fuentes();
    for (auto& c : ImagenesCreditos) {
      c.Fase += paso / 128.0;
      if (c.Imagen && c.Imagen->PatternCount() > 0)
        c.Imagen->Draw(DXDraw, c.X, c.Y, Redondear(c.Fase) % c.Imagen->PatternCount());
      const std::string& texto = Msg(c.Clave);
      const size_t corte = texto.find('\r');
      const std::string linea1 = texto.substr(0, corte);
      const std::string linea2 = corte == std::string::npos ? std::string() : texto.substr(corte + 1);
      TFuente titulo;
      titulo.Nombre = "Comfortaa";
      titulo.Negrita = true;
      titulo.Alto = creditos::kLinea1Alto;
      titulo.Color = ColorRGB(40, 44, 92);
      titulo.Charset = Mensajes.CharsetIdioma;
      DXDraw.Texto(Ajustada(fuentes, titulo, linea1, creditos::kTextoAncho), c.X + creditos::kTextoX,
                   c.Y + creditos::kLinea1Y, linea1);
      TFuente quien = FuenteVerdana(creditos::kLinea2Alto, ColorRGB(70, 80, 110));
      quien.Alto = creditos::kLinea2Alto;
      quien.Charset = Mensajes.CharsetIdioma;
      DXDraw.Texto(Ajustada(fuentes, quien, linea2, creditos::kTextoAncho), c.X + creditos::kTextoX,
                   c.Y + creditos::kLinea2Y, linea2);
    }
    const int mundoX = Redondear(DXSpriteEngine.WorldX);
    if (TImagen* fondo = DXImageList.Find("CreditosFondo")) fondo->Draw(DXDraw, mundoX, 0, 0);
    if (TImagen* reflejo = DXImageList.Find("CreditosReflejo"); reflejo && reflejo->PatternCount() > 0)
      reflejo->Draw(DXDraw, mundoX + 428, 51, Redondear(TiempoCreditos / 128.0) % reflejo->PatternCount());
    TFuente linea = FuenteVerdana(8, 0x808080);
    linea.Charset = Mensajes.CharsetIdioma;
    DXDraw.Texto(linea, MargenX + 125, 465, Msg("CreditosLinea"));
    DXDraw.Flip();
  }
  if (TiempoCreditos >= kDuracionCreditos) {
    CerrarSinPreguntar(0);
    return false;
  }
  return true;
}
