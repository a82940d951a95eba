// The screens the skin player draws: the title menu, the update wait, and the
// endings.
#include <cmath>

#include "platform/Conversion.h"
#include "platform/Texto.h"
#include "platform/PaginasWeb.h"
#include "shell/Mensaje.h"
#include "shell/Principal.h"
#include "shell/Sesion.h"
#include "skin/VRXSkin.h"
#include "sound/VRXSonido.h"
#include "web/DialogosActualizacion.h"

void TF_Principal::CargarSkinMenu() {
  if (SkinMenu) SkinMenu->CargarSkin(Mensajes.CharsetIdioma, "Skins\\" + Skin + ".ini");
}

std::string TF_Principal::TextoErrorCargaSkin(int tipo, const std::string& fichero) const {
  const char* clave = tipo == 2 ? "m100" : tipo == 3 ? "m18" : "m101";
  return Msg(clave) + "\r" + fichero;
}

bool TF_Principal::PantallaMenu(int paso) {
  FinalEnCurso = false;
  const int xoff = Truncar(DXSpriteEngine.WorldX);
  if (!Minimizado && DXDraw.Inicializado()) {
    if (SkinMenu) SkinMenu->DibujarSkin(xoff, paso);
    DXSpriteEngine.Draw();
    if (SkinMenu) SkinMenu->DibujarTextos(xoff, ItemMenu);
    if (SkinMenu && SkinMenu->MenuVisible()) {
      TFuente pie = FuenteVerdana(8, ColorRGB(128, 128, 128));
      pie.Charset = 0;
      DXDraw.Texto(pie, Redondear(595 * EscalaX), 0, std::string("V") + kVersionTexto + kSubVersion);
      // The three credit lines are texts of the language file's [Textos].
      DXDraw.Texto(pie, 7, 0, Msg("MenuCredito1"));
      DXDraw.Texto(pie, MargenX + 270, 0, Msg("MenuCredito2"));
      DXDraw.Texto(pie, MargenX + 80, 465, Msg("MenuCredito3"));
      if (TodosObjetos) {
        TFuente poder = FuenteVerdana(12, ColorRGB(255, 0, 0));
        poder.Negrita = true;
        DXDraw.Texto(poder, 10, 450, "POWER UP!");
      }
    }
    DXDraw.Flip();
  }
  if (VentanaMensaje() && VentanaMensaje()->Visible()) {
    if (Actualizacion) Actualizacion->RevisarRespuesta();
    return true;
  }

  if (DXInput.States.any() && SkinMenu) {
    SkinMenu->SaltarIntro();
    if (!SkinMenu->MenuVisible()) DXInput.States.reset();
  }
  if (NuevoPulsado(isDown) || NuevoPulsado(isUp))
    if (Sonido) Sonido->ReproducirSonido("MenuMover", 0);
  if (NuevoPulsado(isDown)) ItemMenu = ItemMenu >= 5 ? 0 : ItemMenu + 1;
  if (NuevoPulsado(isUp)) ItemMenu = ItemMenu <= 0 ? 5 : ItemMenu - 1;
  if (NuevoPulsado(isButton1)) {
    if (Sonido) Sonido->ReproducirSonido("MenuAceptar", 0);
    switch (ItemMenu) {
      case 5: Pantalla = pnCreditos; break;
      case 4:
        DXTimer.SetEnabled(false);
        AbrirOpciones();
        App.FijarPuntero(TAplicacion::TPuntero::Oculto);
        ListarPerfiles();
        ItemMenu = 0;
        DXTimer.SetEnabled(true);
        break;
      case 0: Pantalla = pnEmpezar; break;
      case 1: MenuUnirse(); break;
      case 2: MenuCrear(); break;
      case 3: AbrirRecords(); break;
      default: break;
    }
  }
  // A network game asked for on the command line opens once the menu is up.
  if (Entorno.ArranqueRed && Pantalla == pnMenu) {
    const TEntornoJuego::TArranqueRed a = *Entorno.ArranqueRed;
    Entorno.ArranqueRed.reset();
    if (a.Crear) {
      Puerto = a.Puerto;
    } else if (Sesion) {
      Sesion->IPServidor = a.Servidor;
      Sesion->PuertoServidor = a.Puerto;
      if (Configuracion) {
        Configuracion->WriteString("Conexiones", "IP", a.Servidor + ":" + std::to_string(a.Puerto));
        Configuracion->UpdateFile();
      }
    }
    // Hosting publishes the game with the current profile's account when it
    // has one; without one, or when publishing fails, the game stays open
    // for those who know its address.
    if (EntrarOnline(a.Crear) && a.Crear && CuentaDelPerfil()) PublicarPartidaCreada();
  }
  if (Actualizacion) Actualizacion->RevisarRespuesta();
  return true;
}

bool TF_Principal::PantallaEspera() {
  Pantalla = pnActualizando;
  if (!Minimizado && DXDraw.Inicializado()) {
    DXDraw.Rellenar(0xFFFFFF);
    if (TImagen* brumo = DXImageList.Find("DefSkinBrumo")) brumo->Draw(DXDraw, (DXDraw.Width() - 720) / 2 + 190, 130, 0);
    DXDraw.Flip();
  }
  // The update takes the game back to the menu when it is done; a wait
  // screen with no update behind it goes back at once.
  if (!FDialogosActualizacion || !FDialogosActualizacion->Actualizando()) Pantalla = pnVolverMenu;
  return true;
}

void TF_Principal::PantallaFinal(int paso) {
  const int xoff = Truncar(DXSpriteEngine.WorldX);
  if (!Minimizado && DXDraw.Inicializado() && SkinMenu) {
    SkinMenu->DibujarSkin(xoff, paso);
    SkinMenu->DibujarTextos(xoff, 0);
    DXDraw.Flip();
  }
  if (SkinMenu && !SkinMenu->UltimoSegundo()) return;
  // The ending is over: back to the menu skin, and on with the game.
  FinalEnCurso = false;
  CargarSkinMenu();
  if (NumeroFase < 24) CargarFase("");
  else CargarFase(" ");
  if (!Minimizado && Servidor) ElegirFase();
}

bool TF_Principal::EntrarOnline(bool crear) {
  if (!Sesion) return false;
  if (!crear && Sesion->IPServidor.empty() && Configuracion) {
    // [Conexiones] IP: "HOST" or "HOST:PORT".
    const std::string ip = texto::Recortar(Configuracion->ReadString("Conexiones", "IP", ""));
    const size_t dos = ip.rfind(':');
    Sesion->IPServidor = dos == std::string::npos ? ip : ip.substr(0, dos);
    Sesion->PuertoServidor =
        dos == std::string::npos ? 6500 : static_cast<int>(texto::StrToInt64Def(ip.substr(dos + 1), 6500));
  }
  DXTimer.SetEnabled(false);
  const bool abierta = Sesion->IniciarSesion(crear);
  DXTimer.SetEnabled(true);
  if (!abierta) return false;
  if (Sonido) Sonido->DetenerMusica(1000);
  Pantalla = pnEmpezar;
  return true;
}
