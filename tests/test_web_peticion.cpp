// The real web request (libcurl) against servers on 127.0.0.1 that answer
// well or misbehave on purpose: every failure is the empty reply, the
// deadline covers the whole request, replies are capped, redirects are
// limited and never lower https to http, cookies last for the run.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "tests/ServidoresWeb.h"
#include "tests/WebPrueba.h"
#include "web/PeticionWeb.h"

using namespace pruebas;

namespace {

// Runs one fetch with a cancel flag nobody raises, so only the reply or the deadline can end it;
// the deadline is 5000 ms unless a test passes less.
std::string Obtener(web::IPeticionWeb& p, const std::string& url, int ms = 5000) {
  std::atomic<bool> cancelar{false};
  return p.Obtener(url, ms, cancelar);
}

// The path of a request head ("GET /x HTTP/1.1").
std::string Ruta(const std::string& cabeza) {
  // Takes the text between the first and second spaces. For "GET /x HTTP/1.1", a is 3 and b is 6,
  // giving substr(4, 2), which is "/x". A head with fewer than two spaces yields the empty path,
  // and the plain server below answers that with 404.
  const size_t a = cabeza.find(' ');
  const size_t b = cabeza.find(' ', a + 1);
  return a == std::string::npos || b == std::string::npos ? std::string() : cabeza.substr(a + 1, b - a - 1);
}

TEST(PeticionWeb, SoloUnaRespuesta200CompletaCuenta) {
  // The body is exactly kRespuestaMaxima bytes long. The "justo el maximo" case shows the cap
  // itself is allowed, while "un byte de mas" and the unsized body of three caps show that any
  // byte beyond it empties the whole reply.
  const std::string mega(web::kRespuestaMaxima, 'x');
  const struct {
    const char* Nombre;
    std::string Envio;
    std::string Esperada;
  } casos[] = {
      {"bien", ServidorCrudo::Respuesta(200, "OKFFIINN"), "OKFFIINN"},
      {"vacia", ServidorCrudo::Respuesta(200, ""), ""},
      {"no encontrada", ServidorCrudo::Respuesta(404, "*ERR1*FFIINN"), ""},
      {"error del servidor", ServidorCrudo::Respuesta(500, "OKFFIINN"), ""},
      {"justo el maximo", ServidorCrudo::Respuesta(200, mega), mega},
      {"un byte de mas", ServidorCrudo::Respuesta(200, mega + "y"), ""},
      {"enorme sin longitud", "HTTP/1.1 200 X\r\nConnection: close\r\n\r\n" + mega + mega + mega, ""},
      {"cortada", "HTTP/1.1 200 X\r\nContent-Length: 100\r\nConnection: close\r\n\r\nOKFFIINN", ""},
      {"trozos malformados", "HTTP/1.1 200 X\r\nTransfer-Encoding: chunked\r\n\r\nZZ\r\nOKFFIINN\r\n0\r\n\r\n", ""},
      {"trozo cortado", "HTTP/1.1 200 X\r\nTransfer-Encoding: chunked\r\n\r\n20\r\nOKFFIINN", ""},
      {"no es http", "OKFFIINN\r\n\r\n", ""},
  };
  // The same request object is reused for every case, so each case also shows it still works after
  // the failures before it.
  auto peticion = web::CrearPeticionCurl();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    // The server sends the case's bytes verbatim whatever was asked, so the path and query below
    // only make the request look like a real list request.
    ServidorCrudo servidor([&](int s, const std::string&) { ServidorCrudo::Enviar(s, c.Envio); });
    EXPECT_EQ(Obtener(*peticion, servidor.Base() + "online/leerpartidas.php?Ver=22"), c.Esperada);
  }
  // Nobody listening.
  int libre = 0;
  {
    // This server exists only to pick a port; leaving the block closes it, so the fetch that
    // follows meets a port with nobody listening.
    ServidorCrudo cerrado([](int, const std::string&) {});
    libre = cerrado.Puerto();
  }
  EXPECT_EQ(Obtener(*peticion, "http://127.0.0.1:" + std::to_string(libre) + "/"), "");
}

TEST(PeticionWeb, ElPlazoCubreTodaLaPeticion) {
  auto peticion = web::CrearPeticionCurl();
  std::atomic<bool> terminada{false};
  // One server answers headers and then a byte now and then, another never
  // answers at all; each gives up after 10 s, long after the deadline.
  const struct {
    const char* Nombre;
    bool Goteo;
  } casos[] = {{"goteo", true}, {"mudo", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    terminada = false;
    ServidorCrudo servidor([&](int s, const std::string&) {
      // The dripping server promises 1000 bytes and then sends one every 20 ms, up to 500 times,
      // so a timeout on each read would keep being reset; the silent one sends nothing at all.
      if (c.Goteo) ServidorCrudo::Enviar(s, "HTTP/1.1 200 X\r\nContent-Length: 1000\r\n\r\n");
      for (int i = 0; i < 500 && !terminada; ++i) {
        // A failed send means the client has closed the socket, which ends the drip early.
        if (c.Goteo && !ServidorCrudo::Enviar(s, "x")) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
    // The deadline is 300 ms. An empty reply here, together with the single connection checked
    // next, shows the limit bounds the whole request rather than each wait for data.
    EXPECT_EQ(Obtener(*peticion, servidor.Base(), 300), "");
    // The request ended on its deadline, not because the server stopped.
    EXPECT_EQ(servidor.Conexiones(), 1);
    // Raised after the checks so the server loop stops instead of running on for up to 10 s.
    terminada = true;
  }
}

TEST(PeticionWeb, SePuedeCortarDesdeFuera) {
  auto peticion = web::CrearPeticionCurl();
  std::atomic<bool> llego{false}, fin{false}, cancelar{false};
  ServidorCrudo servidor([&](int, const std::string&) {
    llego = true;
    for (int i = 0; i < 500 && !fin; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  });
  std::atomic<bool> devuelta{false};
  // Starts as non-empty text so that a reply left untouched is told apart from the empty reply a
  // cancelled fetch must give.
  std::string respuesta = "sin tocar";
  // The fetch runs on its own thread with a 60 s deadline, so only the cancel flag can make it
  // return within the 5 s waited for below.
  std::thread hilo([&] {
    respuesta = peticion->Obtener(servidor.Base(), 60000, cancelar);
    devuelta = true;
  });
  // Cancelling only once the server holds the connection makes the cut hit a request already in
  // flight.
  ASSERT_TRUE(EsperarHasta([&] { return llego.load(); }));
  cancelar = true;
  EXPECT_TRUE(EsperarHasta([&] { return devuelta.load(); }, 5000));
  fin = true;
  hilo.join();
  EXPECT_EQ(respuesta, "");
}

TEST(PeticionWeb, Redirecciones) {
  CertificadoPrueba certificado;
  ServidorHttp seguro(&certificado);
  seguro.S().Get("/hola", [](const httplib::Request&, httplib::Response& r) {
    r.set_content("seguroFFIINN", "text/plain");
  });
  // Captured by reference and filled in only once the plain server has started; nothing asks for
  // "/abajo" before that.
  std::string plano;  // the plain server's base, for the secure one to point at
  seguro.S().Get("/abajo", [&](const httplib::Request&, httplib::Response& r) {
    r.status = 302;
    r.set_header("Location", plano + "fin");
  });
  ASSERT_TRUE(seguro.Arrancar());

  // The plain server: "/rN" redirects N more times, the last to "/fin".
  ServidorCrudo servidor([&](int s, const std::string& cabeza) {
    const std::string ruta = Ruta(cabeza);
    auto redirigir = [&](int estado, const std::string& a) {
      ServidorCrudo::Enviar(s, ServidorCrudo::Respuesta(estado, "", a.empty() ? "" : "Location: " + a + "\r\n"));
    };
    if (ruta == "/fin") ServidorCrudo::Enviar(s, ServidorCrudo::Respuesta(200, "finFFIINN"));
    else if (ruta == "/bucle") redirigir(302, "/bucle");
    else if (ruta.rfind("/r", 0) == 0) {
      // One digit after "/r" is read. "/r3" answers 307 to "/r2", then 303 to "/r1", then 302 to
      // "/fin", so "tres saltos" opens four connections and follows three redirects.
      const int n = std::stoi(ruta.substr(2, 1));
      const int estados[] = {301, 302, 303, 307, 308};
      redirigir(estados[n % 5], n <= 1 ? "/fin" : "/r" + std::to_string(n - 1));
    } else if (ruta == "/ftp") redirigir(302, "ftp://127.0.0.1/x");
    else if (ruta == "/fichero") redirigir(302, "file:///etc/hostname");
    else if (ruta == "/sinsitio") redirigir(302, "");
    else if (ruta == "/arriba") redirigir(302, seguro.Base() + "hola");
    else ServidorCrudo::Enviar(s, ServidorCrudo::Respuesta(404, ""));
  });
  plano = servidor.Base();

  web::TOpcionesCurl opciones;
  opciones.FicheroCA = certificado.Fichero;
  auto peticion = web::CrearPeticionCurl(opciones);
  const struct {
    const char* Nombre;
    std::string Url;
    std::string Esperada;
    // "cuatro saltos" also counts four connections: r4, r3, r2 and r1 are opened, but r1's
    // redirect to "/fin" is not followed, so three redirects is the limit. The refused schemes
    // stop after the first connection, and the two secure-only cases never touch the plain server.
    int Conexiones;  // to the plain server
  } casos[] = {
      {"tres saltos", plano + "r3", "finFFIINN", 4},
      {"cuatro saltos son demasiados", plano + "r4", "", 4},
      {"bucle", plano + "bucle", "", 4},
      {"a ftp", plano + "ftp", "", 1},
      {"a un fichero", plano + "fichero", "", 1},
      {"sin sitio", plano + "sinsitio", "", 1},
      {"de http a https", plano + "arriba", "seguroFFIINN", 1},
      {"https", seguro.Base() + "hola", "seguroFFIINN", 0},
      {"nunca de https a http", seguro.Base() + "abajo", "", 0},
  };
  // Holds the plain server's running connection count so each case is charged only with the
  // connections it made.
  int antes = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    EXPECT_EQ(Obtener(*peticion, c.Url), c.Esperada);
    EXPECT_EQ(servidor.Conexiones() - antes, c.Conexiones);
    antes = servidor.Conexiones();
  }
  // Without the test's certificate the secure server is not trusted.
  EXPECT_EQ(Obtener(*web::CrearPeticionCurl(), seguro.Base() + "hola"), "");
  // Schemes are compared without regard to case: going up from http to https is allowed, going
  // down is not, and a target with no scheme is refused.
  EXPECT_TRUE(web::RedireccionPermitida("HTTP://a/", "https://b/"));
  EXPECT_FALSE(web::RedireccionPermitida("https://a/", "HTTP://b/"));
  EXPECT_FALSE(web::RedireccionPermitida("http://a/", "/relativa"));
}

TEST(PeticionWeb, CookiesDuranteLaPartida) {
  ServidorHttp servidor;
  servidor.S().Get("/poner", [](const httplib::Request&, httplib::Response& r) {
    r.set_header("Set-Cookie", "sesion=abc; Path=/");
    r.set_content("OK", "text/plain");
  });
  servidor.S().Get("/ver", [](const httplib::Request& q, httplib::Response& r) {
    r.set_content("[" + q.get_header_value("Cookie") + "]", "text/plain");
  });
  ASSERT_TRUE(servidor.Arrancar());
  auto peticion = web::CrearPeticionCurl();
  // The cookie set by "/poner" is kept by this request object and sent back on its next fetch to
  // the same server.
  EXPECT_EQ(Obtener(*peticion, servidor.Base() + "ver"), "[]");
  EXPECT_EQ(Obtener(*peticion, servidor.Base() + "poner"), "OK");
  EXPECT_EQ(Obtener(*peticion, servidor.Base() + "ver"), "[sesion=abc]");
  // A new run starts with none: nothing was written anywhere.
  EXPECT_EQ(Obtener(*web::CrearPeticionCurl(), servidor.Base() + "ver"), "[]");
}

TEST(PeticionWeb, SoloHttpYHttps) {
  auto peticion = web::CrearPeticionCurl();
  for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/", "gopher://127.0.0.1/", "/etc/hostname",
                          "dict://127.0.0.1/"})
    EXPECT_EQ(Obtener(*peticion, url), "") << url;
}

// The whole client: hostile replies to a list request end as no reply (m72)
// while the game keeps running.
TEST(PeticionWeb, RespuestasHostilesAlPedirLaLista) {
  // One list record has twelve fields separated by "#" and ends with "$@#"; this one carries
  // version 22 and port 6500.
  const std::string partida = "a#127.0.0.1#b#c#1#1#d#e#22#f#S#6500#$@#";
  const struct {
    const char* Nombre;
    std::string Envio;
    web::TResultadoPartidas Resultado;
  } casos[] = {
      {"buena", ServidorCrudo::Respuesta(200, "$$" + partida + "$$FFIINN"), web::TResultadoPartidas::Leidas},
      {"sin FFIINN", ServidorCrudo::Respuesta(200, "$$" + partida + partida + "$$"),
       web::TResultadoPartidas::SinRespuesta},
      {"enorme", ServidorCrudo::Respuesta(200, "$$" + std::string(web::kRespuestaMaxima, 'a') + "$$FFIINN"),
       web::TResultadoPartidas::SinRespuesta},
      {"cortada", "HTTP/1.1 200 X\r\nContent-Length: 900\r\n\r\n$$" + partida + "$$FFIINN",
       web::TResultadoPartidas::SinRespuesta},
      {"redireccion en bucle", ServidorCrudo::Respuesta(302, "", "Location: /online/leerpartidas.php\r\n"),
       web::TResultadoPartidas::SinRespuesta},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    ServidorCrudo servidor([&](int s, const std::string&) { ServidorCrudo::Enviar(s, c.Envio); });
    // A fresh fake game per case keeps each case's messages apart, so exactly one m72 can be
    // required.
    JuegoWebFalso j;
    j.Base = servidor.Base();
    web::TServiciosWeb servicios(j, web::CrearPeticionCurl());
    std::vector<web::TPartida> lista;
    EXPECT_EQ(servicios.LeerPartidas(lista), c.Resultado);
    // Pasos above zero shows the game loop was stepped while the reply was awaited.
    EXPECT_GT(j.Pasos, 0);
    // "sin FFIINN" fails although both of its records are whole: the end marker decides whether a
    // reply counts as complete.
    if (c.Resultado == web::TResultadoPartidas::SinRespuesta) {
      ASSERT_EQ(j.Mensajes.size(), 1u);
      EXPECT_EQ(j.Mensajes[0].Texto, j.Msg("m72"));
    }
  }
}

}  // namespace
