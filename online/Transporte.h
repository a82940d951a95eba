// The sockets the session engine speaks through. The game uses SDL_net
// (TTransporteSDL); tests can put the engine on a network of their own. The
// calls mirror SDL_net's: TCP listen / accept / connect / send / receive, UDP
// sockets with numbered channels bound to addresses, and a set of sockets
// whose readiness is checked without waiting.
//
// Threads: the main thread owns every socket and set. A sender thread may
// call ISocketTCP::Enviar while the main thread reads the same socket, and
// Cerrar may be called from the main thread while a sender thread is inside
// Enviar (it returns at once). Resolver and Conectar may run on any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace red {

// An IPv4 address and port, in host byte order.
struct TDireccion {
  uint32_t Host = 0;
  uint16_t Puerto = 0;
  bool operator==(const TDireccion&) const = default;
};

// "a.b.c.d", most significant byte first.
std::string TextoIP(uint32_t host);

class ISocket {
public:
  virtual ~ISocket() = default;
  // Has something to read (as of the owning set's last check).
  virtual bool Listo() const = 0;
};

class ISocketTCP : public ISocket {
public:
  // Sends up to n bytes: the count taken (may be short when the peer takes no
  // more for a moment), or -1 when the link is broken.
  virtual int Enviar(const char* datos, int n) = 0;
  // Reads what is there (call only when Listo): bytes read, 0 or less when
  // the link is closed or broken.
  virtual int Recibir(char* datos, int maximo) = 0;
  virtual TDireccion Remota() const = 0;
  // Ends the link: a sender inside Enviar returns, later calls fail. The
  // socket itself is released with the object.
  virtual void Cerrar() = 0;
};

class ISocketEscucha : public ISocket {
public:
  // One waiting connection, or none.
  virtual std::shared_ptr<ISocketTCP> Aceptar() = 0;
};

class ISocketUDP : public ISocket {
public:
  // Channels 0..31; each bound to one address.
  virtual bool Vincular(int canal, const TDireccion& d) = 0;
  virtual void Desvincular(int canal) = 0;
  // Sends to the channel's address; false when it went nowhere.
  virtual bool Enviar(int canal, std::string_view datos) = 0;
  // One waiting datagram: true with its bytes, the channel whose address it
  // came from (-1: none) and that address. False when nothing is waiting.
  virtual bool Recibir(std::string& datos, int& canal, TDireccion& origen) = 0;
  virtual uint16_t PuertoLocal() const = 0;
};

class IConjunto {
public:
  virtual ~IConjunto() = default;
  // False when the set is full (or the socket is already in it).
  virtual bool Anadir(ISocket* s) = 0;
  virtual void Quitar(ISocket* s) = 0;
  // Marks the ready sockets without waiting; how many are ready.
  virtual int Revisar() = 0;
};

inline constexpr int kCanalesUDP = 32;

class ITransporte {
public:
  virtual ~ITransporte() = default;
  virtual bool Iniciar() = 0;
  virtual void Detener() = 0;
  // A host name or dotted address; an empty host is "any" (for listening).
  virtual bool Resolver(const std::string& host, uint16_t puerto, TDireccion& d) = 0;
  virtual std::unique_ptr<ISocketEscucha> Escuchar(uint16_t puerto) = 0;
  virtual std::shared_ptr<ISocketTCP> Conectar(const TDireccion& d) = 0;
  // Port 0: any free port.
  virtual std::unique_ptr<ISocketUDP> AbrirUDP(uint16_t puerto) = 0;
  virtual std::unique_ptr<IConjunto> CrearConjunto(int maximo) = 0;
};

// SDL_net's sockets.
std::shared_ptr<ITransporte> CrearTransporteSDL();
// A thread that used the sockets calls this before it ends: SDL keeps
// per-thread data (its error text) that it frees only when asked.
void FinDeHilo();
// Whether a TCP socket of SDL_net's got its send time-out (its descriptor
// was found); false for any other socket.
bool DescriptorTCPDisponible(const ISocketTCP& s);

}  // namespace red
