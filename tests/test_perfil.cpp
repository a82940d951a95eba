// Profile files: reading with the Windows rules (any letter case, defaults for
// what is missing), writing every key without the password, and how the
// player binds its input device to what it read.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "actors/Jugador.h"
#include "actors/Perfil.h"
#include "tests/Ayudas.h"
#include "tests/JuegoFalso.h"

using pruebas::CarpetaTemporal;
using pruebas::JuegoFalso;

TEST(Perfil, SinFicheroTodoPorDefecto) {
  // A path that does not exist is not an error: LeerPerfil returns a profile holding every
  // default, and the checks below pin those defaults down.
  const TPerfil p = LeerPerfil("/nonexistent/frelkin/Jugadores/NADIE.ini");
  const TPerfil d;
  EXPECT_EQ(p.Pais, "es");
  EXPECT_TRUE(p.SubirOffline && p.Teclado && p.Joystick);
  EXPECT_FALSE(p.InvertirDireccion);
  EXPECT_EQ(p.IDJoystick, 0);
  // The eight key fields are packed into one array in declaration order, so a failure prints every
  // code side by side rather than stopping at the first mismatch.
  EXPECT_EQ((std::array<int, 8>{p.TeclaArriba, p.TeclaAbajo, p.TeclaIzquierda, p.TeclaDerecha, p.TeclaArma,
                                p.TeclaSalto, p.TeclaArmaJoy, p.TeclaSaltoJoy}),
            (std::array<int, 8>{38, 40, 37, 39, 77, 32, 2, 1}));
  // The default name is compared against a default-constructed TPerfil instead of a written-out
  // value, so this check follows any change to that default.
  EXPECT_EQ(p.Nombre, d.Nombre);
  EXPECT_EQ(p.Contrasenya, "");
}

TEST(Perfil, ClavesEnOtraLetraYValoresQueFaltan) {
  CarpetaTemporal c;
  // Section and key names come in mixed letter case, lines end in CR LF, one value has spaces
  // around it, and the Arriba, Arma and Joystick keys are left out. Each of these must read as the
  // canonical form would.
  pruebas::EscribirFichero(c / "Jugadores/ANA.ini",
                           "[teclas]\r\nTECLAABAJO=83\r\nteclasalto = 90 \r\n"
                           "[PERFIL]\r\nPAIS=ar\r\nteclado=0\r\nInvertirdireccion=1\r\nIdJoystick=2\r\n"
                           "Contrasenya=vieja\r\n");
  const TPerfil p = LeerPerfil(c / "Jugadores/ANA.ini");
  EXPECT_EQ(p.TeclaAbajo, 83);
  // The spaces around " 90 " are ignored when the number is parsed.
  EXPECT_EQ(p.TeclaSalto, 90);
  EXPECT_EQ(p.Pais, "ar");
  EXPECT_FALSE(p.Teclado);
  EXPECT_TRUE(p.InvertirDireccion);
  EXPECT_EQ(p.IDJoystick, 2);
  EXPECT_EQ(p.Contrasenya, "vieja");  // an older file's password is still read
  // Any key missing from the file falls back to the same value a missing file gives.
  EXPECT_EQ(p.TeclaArriba, 38);       // missing: default
  EXPECT_EQ(p.TeclaArma, 77);
  EXPECT_TRUE(p.Joystick);
}

TEST(Perfil, EscribirYLeer) {
  CarpetaTemporal c;
  const std::string ruta = c / "Jugadores/BEA.ini";
  // Writing an empty file and then unlinking it leaves BEA.ini absent, so EscribirPerfil has to
  // create the file itself, and the permission bits checked below are the ones it sets on a new
  // file.
  pruebas::EscribirFichero(ruta, "");
  ::unlink(ruta.c_str());
  TPerfil p;
  p.Nombre = "Bea";
  p.Contrasenya = "secreta";
  p.Pais = "fr";
  p.SubirOffline = false;
  p.Joystick = false;
  p.IDJoystick = 1;
  p.TeclaDerecha = 68;
  p.TeclaArmaJoy = 4;
  // Every field set above differs from its default, so each one shows whether the write and read
  // round trip really happened.
  ASSERT_TRUE(EscribirPerfil(ruta, p));
  const std::string texto = pruebas::LeerFichero(ruta);
  // The password's value must not appear anywhere in the text, even though its key is still
  // written: "Contrasenya=" is in the list below.
  EXPECT_EQ(texto.find("secreta"), std::string::npos);
  // All 16 keys are written, including those left at their defaults.
  for (const char* clave : {"Nombre=", "Contrasenya=", "Pais=", "SubirOffline=", "Teclado=", "Joystick=",
                            "IDJoystick=", "InvertirDireccion=", "TeclaArriba=", "TeclaAbajo=", "TeclaIzquierda=",
                            "TeclaDerecha=", "TeclaArma=", "TeclaSalto=", "TeclaArmaJoy=", "TeclaSaltoJoy="})
    EXPECT_NE(texto.find(clave), std::string::npos) << clave;
  struct stat st {};
  ASSERT_EQ(::stat(ruta.c_str(), &st), 0);
  // Masked to the low nine bits, the mode must be exactly 0600: the owner can read and write, and
  // nobody else can do either.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  const TPerfil q = LeerPerfil(ruta);
  EXPECT_EQ(q.Nombre, "Bea");
  // No password value was written, so reading back gives the empty default, unlike the older file
  // in the test above.
  EXPECT_EQ(q.Contrasenya, "");
  EXPECT_EQ(q.Pais, "fr");
  EXPECT_FALSE(q.SubirOffline);
  EXPECT_FALSE(q.Joystick);
  EXPECT_EQ(q.IDJoystick, 1);
  EXPECT_EQ(q.TeclaDerecha, 68);
  EXPECT_EQ(q.TeclaArmaJoy, 4);
  // TeclaSalto was never set, so it keeps its default through the write and the read.
  EXPECT_EQ(q.TeclaSalto, 32);
}

TEST(Perfil, ElJugadorAsignaSusTeclas) {
  JuegoFalso juego;
  pruebas::EscribirFichero(juego.RutaPerfil("CARLA"),
                           "[Perfil]\r\nJoystick=0\r\nIDJoystick=3\r\nPais=it\r\nInvertirDireccion=1\r\n"
                           "[Teclas]\r\nTeclaArriba=87\r\nTeclaArma=300\r\nTeclaSalto=-4\r\n");
  // Player 1 is local (true) and named CARLA. Being local is what makes it read the profile and
  // get an input device, as the remote player at the end shows.
  TJugador* j = juego.Jugador(1, true, "CARLA");
  ASSERT_NE(j->FEntrada, nullptr);
  const TDXInput& e = *j->FEntrada;
  using A = std::array<int, 3>;
  // Each action holds three codes, and all three take the profile's single key. Keys the file
  // leaves out fall back to the profile defaults.
  EXPECT_EQ(e.Asignaciones[isUp], (A{87, 87, 87}));
  EXPECT_EQ(e.Asignaciones[isDown], (A{40, 40, 40}));
  EXPECT_EQ(e.Asignaciones[isLeft], (A{37, 37, 37}));
  EXPECT_EQ(e.Asignaciones[isRight], (A{39, 39, 39}));
  EXPECT_EQ(e.Asignaciones[isButton1], (A{0, 0, 0}));  // codes outside 1..255: no key
  EXPECT_EQ(e.Asignaciones[isButton2], (A{0, 0, 0}));
  EXPECT_EQ(e.Asignaciones[isButton1 + 8], (A{0, 0, 0}));
  EXPECT_TRUE(e.TecladoActivo);
  // Joystick=0 turns the pad off, yet IDJoystick=3 is still carried over to the device.
  EXPECT_FALSE(e.MandoActivo);
  EXPECT_EQ(e.IdMando, 3);
  EXPECT_EQ(j->FPais, "it");
  EXPECT_TRUE(j->FInvertirDireccion);

  // The keys really drive the player: with the swap, right walks left.
  j->FEntrada->Fuente = nullptr;
  juego.Teclado.Fijar(vk::Right, true);
  const double x = j->X;
  juego.Fotograma();
  // InvertirDireccion=1 swaps the directions, so holding the right key for one frame lowers X.
  EXPECT_LT(j->X, x);

  // A remote player reads no profile and has no device.
  TJugador* r = juego.Jugador(2, false, "CARLA");
  EXPECT_EQ(r->FEntrada, nullptr);
  EXPECT_EQ(r->FPais, "");
}
