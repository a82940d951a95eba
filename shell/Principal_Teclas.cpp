// Key names for the help list, the help list itself, the typed cheat words,
// and snapshots.
#include <fcntl.h>
#include <unistd.h>

#include <SDL_image.h>

#include "actors/Jugador.h"
#include "platform/Md5.h"
#include "platform/Texto.h"
#include "shell/Mensaje.h"
#include "shell/Principal.h"
#include "sound/VRXSonido.h"

namespace {

// Digests of the three words typed and confirmed with Enter (the words are
// not kept in the program).
constexpr const char* kTrucoInvulnerable = "3eccb8b3899788854cbe5047e671267f";
constexpr const char* kTrucoObjetos = "b3963b2a879eb105257253dff9b2f2e2";
constexpr const char* kTrucoPeces = "4db8ce1aad9ec4ca93800d99168f9c84";

}  // namespace

// Turns a key code into the name the help list shows; codes without a word of their own fall
// through to the two rules after the switch.
std::string TF_Principal::NombreTecla(int codigo) {
  switch (codigo) {
    case 8: return "back space";
    case 9: return "tab";
    case 12: return "clear";
    case 13: return "enter";
    case 16: return "shift";
    case 17: return "control";
    case 18: return "alt";
    case 20: return "caps lock";
    case 27: return "esc";
    case 32: return "space";
    case 33: return "page up";
    case 34: return "page down";
    case 35: return "end";
    case 36: return "home";
    case 37: return "left";
    case 38: return "up";
    case 39: return "right";
    case 40: return "down";
    case 45: return "insert";
    case 46: return "delete";
    default: break;
  }
  // 112 to 123 become "f1" to "f12": 115 gives "f" plus 115 - 111, that is "f4".
  if (codigo >= 112 && codigo <= 123) return std::string("f").append(std::to_string(codigo - 111));
  // Any other code is shown as the single character with that value.
  return std::string(1, static_cast<char>(codigo));
}

// Builds one text with "\r" line breaks and shows it in a message box with a single button.
void TF_Principal::MostrarAyuda() {
  // First how to play with the player's own controls, then the hot keys.
  std::string t;
  // The control lines are added only when a help profile name comes back; that name replaces "%d"
  // in the heading.
  if (const std::string perfil = PerfilDeAyuda(); !perfil.empty()) {
    // The six names are used in this order: run, brake, the two turn directions, jump and fire.
    const std::array<std::string, 6> n = NombresControles(perfil);
    t += texto::Reemplazar(Msg("AyudaJugador"), "%d", perfil) + "\r";
    t += n[0] + "   " + Msg("AyudaCorrer") + "\r";
    t += n[1] + "   " + Msg("AyudaFrenar") + "\r";
    t += n[2] + " / " + n[3] + "   " + Msg("AyudaGirar") + "\r";
    t += n[4] + "   " + Msg("AyudaSaltar") + "\r";
    t += n[5] + "   " + Msg("AyudaDisparar") + "\r\r";
  }
  t += "KEYS\r\r";
  const std::pair<int, const char*> lineas[] = {
      {Teclas.Pause, "   PAUSE"},         {Teclas.Ayuda, "   HELP"},
      {Teclas.VChat, "   CHAT VIEW"},     {Teclas.Chat, "   CHAT WRITE"},
      {Teclas.VerFrames, "   SHOW FPS/OSD"}, {Teclas.Captura, "   SNAPSHOOT"},
      {Teclas.Salir, "   EXIT"},          {Teclas.JugadorAnterior, "   PREVIOUS PLAYER"},
      {Teclas.JugadorSiguiente, "   NEXT PLAYER"}};
  // Each hot key's current code is turned into its name, followed by its action.
  for (const auto& [tecla, accion] : lineas) t += NombreTecla(tecla) + accion + "\r";
  // The full-screen line is fixed text, not read from Teclas.
  t += "alt + return   FULL SCREEN";
  MostrarMensaje(t, "", Msg("b1"), "");
}

// Compares the digest of the typed text with the three stored digests; only when none of them
// applies is the text tried as a stage choice.
void TF_Principal::ComprobarTrucos() {
  const std::string d = md5::DeTexto(TeclasEscritas);
  bool acierto = false;
  if (d == kTrucoInvulnerable) {
    Invulnerable = true;
    acierto = true;
  } else if (d == kTrucoObjetos) {
    TodosObjetos = true;
    // Only players of this machine get the items; each then sends its new state so the other
    // machines see it.
    for (TJugador* j : ListaJugadores) {
      if (!j->FLocal) continue;
      // Counter items are filled to 99, and every other item is set to 1.
      for (int n = 0; n < objeto::kNumero; ++n) j->FObjetos[static_cast<size_t>(n)] = objeto::EsContador(n) ? 99 : 1;
      j->EnviarEstado();
    }
    acierto = true;
  } else if (d == kTrucoPeces && !PecesRegalados) {
    PecesRegalados = true;
    for (TJugador* j : ListaJugadores) {
      if (!j->FLocal) continue;
      // Every local player's fish count is set to 350, not added to.
      j->FPeces = 350;
      j->EnviarEstado();
    }
    acierto = true;
  } else {
    // A stage choice is "F" or "f" and two digits after trimming: "f07" sets stage 7, while "f00",
    // "f25" or "f7x" are refused.
    const std::string t = texto::Recortar(TeclasEscritas);
    if (t.size() == 3 && (t[0] == 'F' || t[0] == 'f')) {
      int n = texto::StrToIntDef(t.substr(1), 0);
      if (n > 0 && n < 25 && t[1] >= '0' && t[1] <= '9' && t[2] >= '0' && t[2] <= '9') {
        NumeroFase = n;
        acierto = true;
      }
    }
  }
  // The confirmation sound plays on any hit, when sound is available.
  if (acierto && Sonido) Sonido->ReproducirSonido("PescadoOro", 0);
}

// Saves the game's picture as the first free numbered JPEG and returns whether it was saved; any
// failure is shown in a message.
bool TF_Principal::CapturarPantalla() {
  // The game's own back buffer: the picture the game drew, nothing else.
  SDL_Surface* foto = DXDraw.LeerBackBuffer();
  MostrarEspera(Msg("m55"));
  bool ok = false;
  std::string error;
  // Without a picture nothing is written; the surface is freed only in the other branch, where it
  // exists.
  if (!foto) {
    error = Msg("CapturaSinImagen");
  } else {
    Rutas.CrearCarpeta("SnapShots");
    // Numbers 1 to 999 are tried in turn; the loop ends at the first saved picture or the first
    // error other than an existing file.
    for (int n = 1; n <= 999 && !ok; ++n) {
      const std::string ruta = Rutas.Resolver("Snapshots\\Snapshot" + texto::Rellenar(n, 3) + ".jpg");
      // Exclusive creation: an existing snapshot is never overwritten.
      int fd = open(ruta.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      // Only an existing file moves on to the next number; any other failure to create it stops
      // the search, with the path in the message.
      if (fd < 0) {
        if (errno == EEXIST) continue;
        error = texto::Reemplazar(Msg("CapturaNoSeEscribe"), "%d", texto::Utf8ACp1252(ruta));
        break;
      }
      // The empty file only reserves the name; the picture is then written to that path at quality
      // 80.
      close(fd);
      if (IMG_SaveJPG(foto, ruta.c_str(), 80) == 0) {
        ok = true;
      } else {
        error = texto::Utf8ACp1252(IMG_GetError());
        // A failed save removes the reserved empty file so the number stays free.
        unlink(ruta.c_str());
        break;
      }
    }
    // When all 999 names are taken no error text was set, so the no-number message is used.
    if (!ok && error.empty()) error = Msg("CapturaSinNumero");
    SDL_FreeSurface(foto);
  }
  // The wait notice is closed before any error message opens.
  CerrarEspera();
  if (!ok) MostrarMensaje(Msg("m55") + "\r" + error, "", Msg("b1"), "");
  return ok;
}
