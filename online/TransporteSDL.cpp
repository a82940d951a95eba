// The session's sockets over SDL_net.
//
// SDL_net sends on blocking sockets and has no time-out, so a peer that stops
// reading would hold a sender thread inside its send for ever, and nothing
// could stop that thread. Each TCP socket therefore gets a send time-out and
// no Nagle delay on its descriptor, and closing it shuts the descriptor down,
// which wakes a blocked sender. SDL_net does not hand out the descriptor: it
// is read from the socket's record and used only after checking that it is a
// socket connected to the very address SDL_net reports for that link.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <vector>

#include <SDL_net.h>

#include "online/Transporte.h"

namespace red {

std::string TextoIP(uint32_t host) {
  return std::to_string((host >> 24) & 255) + "." + std::to_string((host >> 16) & 255) + "." +
         std::to_string((host >> 8) & 255) + "." + std::to_string(host & 255);
}

namespace {

constexpr int kTamanoPaquete = 62500;
constexpr int kEsperaEnvioMs = 100;  // a send gives up its turn after this long

// The start of SDL_net's TCP socket record.
struct TRegistroTCP {
  int ready;
  int channel;
  IPaddress remoteAddress;
};

int DescriptorDe(TCPsocket s) {
  if (!s) return -1;
  const int fd = reinterpret_cast<const TRegistroTCP*>(s)->channel;
  const IPaddress* remota = SDLNet_TCP_GetPeerAddress(s);
  sockaddr_in a{};
  socklen_t largo = sizeof a;
  if (fd < 0 || !remota || getpeername(fd, reinterpret_cast<sockaddr*>(&a), &largo) != 0 ||
      a.sin_family != AF_INET || a.sin_addr.s_addr != remota->host || a.sin_port != remota->port)
    return -1;
  return fd;
}

// Reads and drops what is waiting, without waiting: a socket closed with
// unread data would reset the link and could lose what it sent last.
void Escurrir(int fd) {
  char tmp[4096];
  for (int i = 0; i < 64 && recv(fd, tmp, sizeof tmp, MSG_DONTWAIT) > 0; ++i) {
  }
}

class TSocketSDL {
public:
  virtual ~TSocketSDL() = default;
  virtual SDLNet_GenericSocket Generico() const = 0;
};

class TSocketTCPSDL final : public ISocketTCP, public TSocketSDL {
public:
  explicit TSocketTCPSDL(TCPsocket s) : FSocket(s), FDescriptor(DescriptorDe(s)) {
    if (const IPaddress* r = SDLNet_TCP_GetPeerAddress(s)) FRemota = {ntohl(r->host), ntohs(r->port)};
    if (FDescriptor >= 0) {
      timeval t{0, kEsperaEnvioMs * 1000};
      setsockopt(FDescriptor, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t);
      int uno = 1;
      setsockopt(FDescriptor, IPPROTO_TCP, TCP_NODELAY, &uno, sizeof uno);
    }
  }
  ~TSocketTCPSDL() override {
    if (FDescriptor >= 0) Escurrir(FDescriptor);
    SDLNet_TCP_Close(FSocket);
  }
  SDLNet_GenericSocket Generico() const override { return reinterpret_cast<SDLNet_GenericSocket>(FSocket); }
  bool Listo() const override { return SDLNet_SocketReady(FSocket) != 0; }

  int Enviar(const char* datos, int n) override {
    if (FCerrado || n < 0) return -1;
    if (n == 0) return 0;
    errno = 0;
    const int r = SDLNet_TCP_Send(FSocket, datos, n);
    if (r >= n) return n;
    const int e = errno;
    if (!FCerrado && (e == EAGAIN || e == EWOULDBLOCK)) return std::max(r, 0);
    return r > 0 ? r : -1;
  }
  int Recibir(char* datos, int maximo) override {
    if (FCerrado) return 0;
    return SDLNet_TCP_Recv(FSocket, datos, maximo);
  }
  TDireccion Remota() const override { return FRemota; }
  void Cerrar() override {
    if (FCerrado.exchange(true)) return;
    if (FDescriptor >= 0) {
      Escurrir(FDescriptor);
      shutdown(FDescriptor, SHUT_RDWR);
    }
  }
  bool TieneDescriptor() const { return FDescriptor >= 0; }

private:
  TCPsocket FSocket;
  int FDescriptor;
  TDireccion FRemota;
  std::atomic<bool> FCerrado{false};
};

class TSocketEscuchaSDL final : public ISocketEscucha, public TSocketSDL {
public:
  explicit TSocketEscuchaSDL(TCPsocket s) : FSocket(s) {}
  ~TSocketEscuchaSDL() override { SDLNet_TCP_Close(FSocket); }
  SDLNet_GenericSocket Generico() const override { return reinterpret_cast<SDLNet_GenericSocket>(FSocket); }
  bool Listo() const override { return SDLNet_SocketReady(FSocket) != 0; }
  std::shared_ptr<ISocketTCP> Aceptar() override {
    TCPsocket s = SDLNet_TCP_Accept(FSocket);
    if (!s) return nullptr;
    return std::make_shared<TSocketTCPSDL>(s);
  }

private:
  TCPsocket FSocket;
};

class TSocketUDPSDL final : public ISocketUDP, public TSocketSDL {
public:
  explicit TSocketUDPSDL(UDPsocket s)
      : FSocket(s), FRx(SDLNet_AllocPacket(kTamanoPaquete)), FTx(SDLNet_AllocPacket(kTamanoPaquete)) {}
  ~TSocketUDPSDL() override {
    SDLNet_FreePacket(FRx);
    SDLNet_FreePacket(FTx);
    SDLNet_UDP_Close(FSocket);
  }
  bool Valido() const { return FSocket && FRx && FTx; }
  SDLNet_GenericSocket Generico() const override { return reinterpret_cast<SDLNet_GenericSocket>(FSocket); }
  bool Listo() const override { return SDLNet_SocketReady(FSocket) != 0; }

  bool Vincular(int canal, const TDireccion& d) override {
    if (canal < 0 || canal >= kCanalesUDP) return false;
    SDLNet_UDP_Unbind(FSocket, canal);
    IPaddress ip{htonl(d.Host), htons(d.Puerto)};
    return SDLNet_UDP_Bind(FSocket, canal, &ip) == canal;
  }
  void Desvincular(int canal) override {
    if (canal >= 0 && canal < kCanalesUDP) SDLNet_UDP_Unbind(FSocket, canal);
  }
  bool Enviar(int canal, std::string_view datos) override {
    if (canal < 0 || canal >= kCanalesUDP || datos.size() > static_cast<size_t>(kTamanoPaquete)) return false;
    std::memcpy(FTx->data, datos.data(), datos.size());
    FTx->len = static_cast<int>(datos.size());
    return SDLNet_UDP_Send(FSocket, canal, FTx) > 0;
  }
  bool Recibir(std::string& datos, int& canal, TDireccion& origen) override {
    if (SDLNet_UDP_Recv(FSocket, FRx) != 1) return false;
    datos.assign(reinterpret_cast<const char*>(FRx->data), static_cast<size_t>(std::max(FRx->len, 0)));
    canal = FRx->channel;
    origen = {ntohl(FRx->address.host), ntohs(FRx->address.port)};
    return true;
  }
  uint16_t PuertoLocal() const override {
    const IPaddress* a = SDLNet_UDP_GetPeerAddress(FSocket, -1);
    return a ? ntohs(a->port) : 0;
  }

private:
  UDPsocket FSocket;
  UDPpacket* FRx;
  UDPpacket* FTx;
};

class TConjuntoSDL final : public IConjunto {
public:
  explicit TConjuntoSDL(int maximo) : FConjunto(SDLNet_AllocSocketSet(maximo)) {}
  ~TConjuntoSDL() override {
    if (FConjunto) SDLNet_FreeSocketSet(FConjunto);
  }
  bool Valido() const { return FConjunto != nullptr; }
  bool Anadir(ISocket* s) override {
    auto* sdl = dynamic_cast<TSocketSDL*>(s);
    if (!sdl) return false;
    for (ISocket* ya : FSockets)
      if (ya == s) return false;
    if (SDLNet_AddSocket(FConjunto, sdl->Generico()) < 0) return false;
    FSockets.push_back(s);
    return true;
  }
  void Quitar(ISocket* s) override {
    for (size_t i = 0; i < FSockets.size(); ++i) {
      if (FSockets[i] != s) continue;
      SDLNet_DelSocket(FConjunto, dynamic_cast<TSocketSDL*>(s)->Generico());
      FSockets.erase(FSockets.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
  int Revisar() override {
    if (FSockets.empty()) return 0;
    const int n = SDLNet_CheckSockets(FConjunto, 0);
    return n > 0 ? n : 0;
  }

private:
  SDLNet_SocketSet FConjunto;
  std::vector<ISocket*> FSockets;
};

// Name resolution may use the C library's shared lookup state. (SDL_net's
// error text is one buffer for every thread; nothing here reads it.)
std::mutex& CerrojoResolver() {
  static std::mutex m;
  return m;
}

class TTransporteSDL final : public ITransporte {
public:
  bool Iniciar() override {
    // A peer that closes its end must not end this program.
    std::signal(SIGPIPE, SIG_IGN);
    return SDLNet_Init() == 0;
  }
  void Detener() override { SDLNet_Quit(); }
  bool Resolver(const std::string& host, uint16_t puerto, TDireccion& d) override {
    std::lock_guard<std::mutex> cerrojo(CerrojoResolver());
    IPaddress ip{};
    if (SDLNet_ResolveHost(&ip, host.empty() ? nullptr : host.c_str(), puerto) != 0) return false;
    d = {ntohl(ip.host), ntohs(ip.port)};
    return true;
  }
  std::unique_ptr<ISocketEscucha> Escuchar(uint16_t puerto) override {
    IPaddress ip{};
    {
      std::lock_guard<std::mutex> cerrojo(CerrojoResolver());
      if (SDLNet_ResolveHost(&ip, nullptr, puerto) != 0) return nullptr;
    }
    TCPsocket s = SDLNet_TCP_Open(&ip);
    if (!s) return nullptr;
    return std::make_unique<TSocketEscuchaSDL>(s);
  }
  std::shared_ptr<ISocketTCP> Conectar(const TDireccion& d) override {
    IPaddress ip{htonl(d.Host), htons(d.Puerto)};
    TCPsocket s = SDLNet_TCP_Open(&ip);
    if (!s) return nullptr;
    return std::make_shared<TSocketTCPSDL>(s);
  }
  std::unique_ptr<ISocketUDP> AbrirUDP(uint16_t puerto) override {
    UDPsocket s = SDLNet_UDP_Open(puerto);
    if (!s) return nullptr;
    auto u = std::make_unique<TSocketUDPSDL>(s);
    if (!u->Valido()) return nullptr;
    return u;
  }
  std::unique_ptr<IConjunto> CrearConjunto(int maximo) override {
    auto c = std::make_unique<TConjuntoSDL>(maximo);
    if (!c->Valido()) return nullptr;
    return c;
  }
};

}  // namespace

std::shared_ptr<ITransporte> CrearTransporteSDL() { return std::make_shared<TTransporteSDL>(); }

void FinDeHilo() { SDL_TLSCleanup(); }

// For the tests: whether a connected SDL_net socket's descriptor was found.
bool DescriptorTCPDisponible(const ISocketTCP& s) {
  const auto* sdl = dynamic_cast<const TSocketTCPSDL*>(&s);
  return sdl && sdl->TieneDescriptor();
}

}  // namespace red
