// Shared fixtures: temporary program folders with the generated content pack,
// and a whole game run in-process on a manual clock.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/Entrada.h"
#include "platform/Rutas.h"
#include "shell/Principal.h"
#include "shell/Programa.h"
#include "sound/VRXSonido.h"
#include "tests/DescargadorFalso.h"
#include "tests/MezcladorFalso.h"
#include "web/PeticionWeb.h"

namespace pruebas {

namespace fs = std::filesystem;

// A folder under /tmp, removed at the end.
class CarpetaTemporal {
public:
  CarpetaTemporal() {
    std::string plantilla = (fs::temp_directory_path() / "frelkin-prueba-XXXXXX").string();
    if (char* p = mkdtemp(plantilla.data())) FRuta = p;
  }
  ~CarpetaTemporal() {
    std::error_code ec;
    if (!FRuta.empty()) fs::remove_all(FRuta, ec);
  }
  CarpetaTemporal(const CarpetaTemporal&) = delete;
  CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;
  const std::string& Ruta() const { return FRuta; }
  std::string operator/(const std::string& relativa) const { return FRuta + "/" + relativa; }

private:
  std::string FRuta;
};

// Copies parts of the built program folder (the generated content pack).
inline void CopiarDelPaquete(const std::string& destino, const std::vector<std::string>& partes) {
  for (const auto& p : partes) {
    fs::path origen = fs::path(CARPETA_JUEGO) / p;
    if (fs::exists(origen))
      fs::copy(origen, fs::path(destino) / p, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
}

// What a program folder needs to start: the ending skins, the pictures, the
// fonts and the flags (the options window of a first start shows them).
inline const std::vector<std::string>& PaqueteMinimo() {
  static const std::vector<std::string> partes = {"Final1.skn", "Final2.skn", "Graficos", "Fonts", "Sonidos", "Musica", "Skins", "Paises"};
  return partes;
}

inline void EscribirFichero(const std::string& ruta, const std::string& datos) {
  fs::create_directories(fs::path(ruta).parent_path());
  rutas::EscribirFichero(ruta, datos);
}

inline std::string LeerFichero(const std::string& ruta) {
  std::string d;
  rutas::LeerFichero(ruta, d);
  return d;
}

inline SDL_Event EventoTecla(int codigoVk, bool abajo = true) {
  SDL_Event e{};
  e.type = abajo ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = abajo ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = TeclaDeVk(codigoVk);
  e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
  return e;
}

inline void PulsarTecla(int codigoVk) {
  SDL_Event e = EventoTecla(codigoVk, true);
  SDL_PushEvent(&e);
  e = EventoTecla(codigoVk, false);
  SDL_PushEvent(&e);
}

// A web request with no network: every request fails at once.
class PeticionSinRed : public web::IPeticionWeb {
public:
  std::string Obtener(const std::string&, int, const std::atomic<bool>&) override { return std::string(); }
};

// A whole game in this process: a program folder with the pack, a manual
// clock, a null drawing surface (or a software one) and a fixed seed.
class JuegoPrueba {
public:
  explicit JuegoPrueba(const std::string& configuracion = "", TModoSuperficie modo = TModoSuperficie::Nula,
                       bool panoramicoDisponible = false) {
    CopiarDelPaquete(Carpeta.Ruta(), PaqueteMinimo());
    if (!configuracion.empty()) EscribirFichero(Carpeta / kFicheroConfiguracion, configuracion);
    Entorno.Carpeta = Carpeta.Ruta();
    Entorno.ModoSuperficie = modo;
    Entorno.Semilla = 7;
    Entorno.MostrarSplash = false;
    Entorno.PanoramicoDisponible = panoramicoDisponible;
    Entorno.CrearMezclador = [this] { return Mezcla.Prestar(); };
    // No test reaches a real web server unless it says so, and none starts
    // the desktop's browser: pages sent there are listed.
    Entorno.CrearPeticionWeb = [] { return std::make_shared<PeticionSinRed>(); };
    Entorno.AbrirEnSistema = [this](const std::string& direccion) {
      PaginasEnSistema.push_back(direccion);
      return true;
    };
    // The update check reaches only this fake (which knows no address unless
    // a test gives it one).
    Entorno.CrearDescargador = [this] { return Descargas; };
  }
  ~JuegoPrueba() {
    if (Principal) Principal->FormClose();
    Principal.reset();
    App.reset();
  }

  // The program entry's work, without its loop. A folder without profiles
  // gets one, JUGADOR1 (a first start would open the options window at the
  // first tick), unless ConPerfil is false.
  bool Arrancar() {
    TRutas rutas(Carpeta.Ruta());
    for (const char* c : kCarpetasPrograma) rutas.CrearCarpeta(c);
    if (ConPerfil && rutas.ListarFicheros("Jugadores", "*.ini").empty())
      EscribirFichero(Carpeta / "Jugadores/JUGADOR1.ini", "[Perfil]\r\nNombre=JUGADOR1\r\n");
    App = std::make_unique<TAplicacion>(Reloj);
    App->Fuentes().Registrar(rutas.Resolver("Fonts"));
    Principal = std::make_unique<TF_Principal>(*App, Entorno);
    App->AlSenalCierre = [this] { Principal->CerrarSinPreguntar(0); };
    if (!Principal->FormCreate()) return false;
    Principal->Show();
    return true;
  }

  // Moves the clock on and lets the loop run once (the timer fires when due).
  void Avanzar(uint32_t ms) {
    Reloj.Avanzar(ms);
    App->ProcesarMensajes();
  }

  // Runs ticks until the menu is reached (first tick after one second).
  void HastaElMenu() {
    for (int i = 0; i < 10 && Principal->Pantalla != pnMenu && !App->Terminado(); ++i) Avanzar(1000);
  }

  // Answers every modal window that opens with a key.
  void ResponderCon(int codigoVk) {
    App->AlAbrirModal = [this, codigoVk](TForma&) {
      ++VentanasAbiertas;
      PulsarTecla(codigoVk);
    };
  }

  CarpetaTemporal Carpeta;
  bool ConPerfil = true;
  TEntornoJuego Entorno;
  TRelojManual Reloj;
  TMezcladorFalso Mezcla{Reloj};
  std::shared_ptr<DescargadorFalso> Descargas = std::make_shared<DescargadorFalso>();
  std::unique_ptr<TAplicacion> App;
  std::unique_ptr<TF_Principal> Principal;
  int VentanasAbiertas = 0;
  std::vector<std::string> PaginasEnSistema;  // pages sent to the desktop's browser
};

}  // namespace pruebas
