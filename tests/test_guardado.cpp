// Saves that survive a crash and stay private: profiles and the settings file
// are replaced whole (a killed save leaves the old or the new file, never a
// mix), and they are owner-only after every save, whatever mode they had.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <random>
#include <string>

#include "actors/Perfil.h"
#include "platform/Ini.h"
#include "tests/Ayudas.h"

namespace {

namespace fs = std::filesystem;

unsigned Modo(const std::string& ruta) {
  struct stat st;
  return stat(ruta.c_str(), &st) == 0 ? (st.st_mode & 07777) : 07777;
}

TPerfil PerfilA() {
  TPerfil p;
  p.Nombre = "ANA";
  p.Pais = "es";
  p.TeclaArriba = 5;
  return p;
}

// Every field different from A, with longer values, so that any mix of the
// two files shows.
TPerfil PerfilB() {
  TPerfil p;
  p.Nombre = "ANABELLA";
  p.Pais = "fr";
  p.SubirOffline = false;
  p.Teclado = false;
  p.Joystick = false;
  p.IDJoystick = 3;
  p.InvertirDireccion = true;
  p.TeclaArriba = 200;
  p.TeclaAbajo = 201;
  p.TeclaIzquierda = 202;
  p.TeclaDerecha = 203;
  p.TeclaArma = 204;
  p.TeclaSalto = 205;
  p.TeclaArmaJoy = 12;
  p.TeclaSaltoJoy = 11;
  return p;
}

TEST(GuardadoSeguro, ElModoSoloDelDuenoSePoneEnCadaGuardado) {
  struct TCaso {
    const char* Caso;
    std::string Previo;  // the file before the save (0644)
  };
  pruebas::CarpetaTemporal t;
  const std::string ruta = t / "ANA.ini";
  ASSERT_TRUE(EscribirPerfil(ruta, PerfilA()));
  const std::string mismo = pruebas::LeerFichero(ruta);
  const TCaso casos[] = {
      {"a profile with other values", "[Perfil]\r\nNombre=ANA\r\nPais=de\r\n"},
      {"a profile that already holds the values saved (nothing to write)", mismo},
  };
  for (const auto& c : casos) {
    pruebas::EscribirFichero(ruta, c.Previo);
    ASSERT_EQ(chmod(ruta.c_str(), 0644), 0);
    ASSERT_TRUE(EscribirPerfil(ruta, PerfilA())) << c.Caso;
    EXPECT_EQ(Modo(ruta), 0600u) << c.Caso;
    const TPerfil leido = LeerPerfil(ruta);
    EXPECT_EQ(leido.Pais, "es") << c.Caso;
    EXPECT_EQ(leido.TeclaArriba, 5) << c.Caso;
  }
  EXPECT_EQ(pruebas::LeerFichero(ruta), mismo) << "an unchanged profile is not rewritten";
  // A new profile is owner-only from the start.
  ASSERT_TRUE(EscribirPerfil(t / "NUEVO.ini", PerfilB()));
  EXPECT_EQ(Modo(t / "NUEVO.ini"), 0600u);

  // Other ini files (stage files) keep the mode they have.
  pruebas::EscribirFichero(t / "Config.ini", "[Datos]\r\nNivel=1\r\n");
  ASSERT_EQ(chmod((t / "Config.ini").c_str(), 0640), 0);
  ASSERT_TRUE(TIniFile(t / "Config.ini").WriteInteger("Datos", "Nivel", 2));
  EXPECT_EQ(Modo(t / "Config.ini"), 0640u);
}

TEST(GuardadoSeguro, LosAjustesDelJuegoQuedanSoloParaElDueno) {
  pruebas::JuegoPrueba j("[Pantalla]\r\nPantallaCompleta=0\r\n");
  ASSERT_TRUE(j.Arrancar());
  const std::string ruta = j.Carpeta / kFicheroConfiguracion;
  ASSERT_EQ(chmod(ruta.c_str(), 0644), 0);
  ASSERT_TRUE(j.Principal->GuardarConfiguracion());
  EXPECT_EQ(Modo(ruta), 0600u);
  // Saved again with nothing changed: still owner-only.
  ASSERT_EQ(chmod(ruta.c_str(), 0644), 0);
  ASSERT_TRUE(j.Principal->GuardarConfiguracion());
  EXPECT_EQ(Modo(ruta), 0600u);
}

// A child process saves the profile over and over, alternating two versions,
// and is killed with SIGKILL at a random point of a random save: the file is
// the whole old or the whole new version every time.
TEST(GuardadoSeguro, UnGuardadoMatadoDejaElFicheroViejoOElNuevoEntero) {
  pruebas::CarpetaTemporal t;
  const std::string ruta = t / "ANA.ini";
  ASSERT_TRUE(EscribirPerfil(ruta, PerfilA()));
  const std::string bytesA = pruebas::LeerFichero(ruta);
  ASSERT_TRUE(EscribirPerfil(ruta, PerfilB()));
  const std::string bytesB = pruebas::LeerFichero(ruta);
  ASSERT_TRUE(EscribirPerfil(ruta, PerfilA()));
  ASSERT_EQ(pruebas::LeerFichero(ruta), bytesA) << "the writer gives the same bytes for the same profile";
  ASSERT_NE(bytesA, bytesB);

  // Saves done by the child, shared with this process.
  void* memoria = mmap(nullptr, sizeof(std::atomic<uint64_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(memoria, MAP_FAILED);
  auto* hechos = new (memoria) std::atomic<uint64_t>(0);

  std::mt19937 azar(20240613);
  constexpr int kVueltas = 30;
  int vistasA = 0, vistasB = 0;
  for (int vuelta = 0; vuelta < kVueltas; ++vuelta) {
    hechos->store(0);
    const pid_t hijo = fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
      for (uint64_t i = 0;; ++i) {
        EscribirPerfil(ruta, i % 2 == 0 ? PerfilB() : PerfilA());
        hechos->fetch_add(1);
      }
    }
    // Wait for a random number of whole saves, then let a random share of
    // the next one run before the kill.
    const uint64_t objetivo = 1 + azar() % 6;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (hechos->load() < objetivo && std::chrono::steady_clock::now() < limite) sched_yield();
    const uint32_t vueltasEspera = azar() % 20000;
    for (uint32_t k = 0; k < vueltasEspera; ++k) (void)hechos->load(std::memory_order_relaxed);
    kill(hijo, SIGKILL);
    int estado = 0;
    ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFSIGNALED(estado)) << "the child was still saving when killed";
    ASSERT_GE(hechos->load(), objetivo) << "the child saved in time";

    const std::string ahora = pruebas::LeerFichero(ruta);
    ASSERT_TRUE(ahora == bytesA || ahora == bytesB) << "round " << vuelta << ": a partial or mixed file\n" << ahora;
    (ahora == bytesA ? vistasA : vistasB)++;
    EXPECT_EQ(Modo(ruta), 0600u);
  }
  munmap(memoria, sizeof(std::atomic<uint64_t>));
  // Both versions were left at some kill (the kills did land at different
  // points of the loop).
  EXPECT_GT(vistasA, 0);
  EXPECT_GT(vistasB, 0);
}

}  // namespace
