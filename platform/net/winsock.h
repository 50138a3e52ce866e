#pragma once
#include <string>

// Winsock over POSIX sockets: non-blocking TCP client sockets, waits that a wake event can cut
// short, and the Windows error codes of every failure. A call that fails answers SOCKET_ERROR
// (or INVALID_SOCKET) and leaves its code for WSAGetLastError on the calling thread.

using SOCKET = int;
constexpr SOCKET INVALID_SOCKET = -1;
constexpr int SOCKET_ERROR = -1;

// The codes WSAGetLastError answers (an errno without a Winsock twin passes through unchanged).
constexpr int WSAEINTR = 10004;
constexpr int WSAEACCES = 10013;
constexpr int WSAEFAULT = 10014;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEWOULDBLOCK = 10035;  // also a connect still in progress
constexpr int WSAEINPROGRESS = 10036;
constexpr int WSAEALREADY = 10037;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAEAFNOSUPPORT = 10047;
constexpr int WSAEADDRINUSE = 10048;
constexpr int WSAEADDRNOTAVAIL = 10049;
constexpr int WSAENETDOWN = 10050;
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAECONNABORTED = 10053;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAEISCONN = 10056;
constexpr int WSAENOTCONN = 10057;
constexpr int WSAESHUTDOWN = 10058;
constexpr int WSAETIMEDOUT = 10060;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSAEHOSTUNREACH = 10065;
constexpr int WSANOTINITIALISED = 10093;

// An eventfd that cuts the waits of winsock::poll short from another thread. It stays signalled
// until Reset.
class WakeEvent {
 public:
  WakeEvent();
  ~WakeEvent();
  WakeEvent(const WakeEvent&) = delete;
  WakeEvent& operator=(const WakeEvent&) = delete;

  void Signal();
  void Reset();
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

namespace winsock {

// An IPv4 (4 bytes) or IPv6 (16 bytes) address.
struct Address {
  int family = 0;  // AF_INET or AF_INET6; 0 for none
  unsigned char bytes[16] = {};
};

// inet_addr: a dotted IPv4 address; false for any other text.
bool ParseDottedAddress(const std::string& text, Address& address);

// Name lookup. The standing resolver asks getaddrinfo; tests put in their own, since a sandbox
// has no name service and a lookup may hang.
class HostResolver {
 public:
  virtual ~HostResolver() = default;
  // The first address of the host; false when it has none.
  virtual bool Resolve(const std::string& host, Address& address) = 0;
};
HostResolver& GetHostResolver();
// Null puts back the getaddrinfo resolver. The resolver must outlive every lookup.
void SetHostResolver(HostResolver* resolver);

// A TCP stream socket of the address family, switched to non-blocking mode.
SOCKET socket(int family);
// Starts the connection; a connect still in progress fails with WSAEWOULDBLOCK.
int connect(SOCKET s, const Address& address, int port);
// Never raises SIGPIPE. Answers the bytes taken, which may be fewer than length.
int send(SOCKET s, const char* data, int length);
// Answers the bytes read, 0 when the peer has closed.
int recv(SOCKET s, char* buffer, int length);
int shutdown_send(SOCKET s);
int closesocket(SOCKET s);
int WSAGetLastError();

// What poll waits for and answers.
constexpr int kReadable = 1;
constexpr int kWritable = 2;
constexpr int kFailed = 4;  // an error or hang-up on the socket
constexpr int kWoken = 8;   // the wake event was signalled
// Waits up to timeoutMs (at least one look) for the events on the socket, or for the wake event
// when one is given. Answers the events that are ready (0 after the time-out) or SOCKET_ERROR.
int poll(SOCKET s, int events, int timeoutMs, const WakeEvent* wake);
// After a connect in progress became writable: 0 when it succeeded, else the code of its failure.
int GetConnectError(SOCKET s);

}  // namespace winsock
