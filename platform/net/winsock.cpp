/*
 * Wraps non-blocking POSIX TCP sockets so that their failures come back as Winsock codes. The
 * socket calls pass errno through Fail, which translates it and stores it per thread for
 * WSAGetLastError. A client resolves a host, creates a socket of that address family, starts the
 * connect, waits in poll until it is writable and then asks GetConnectError how it ended. A
 * WakeEvent handed to poll lets another thread end the wait.
 */
#include "platform/net/winsock.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

WakeEvent::WakeEvent() : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

WakeEvent::~WakeEvent() {
  if (fd_ >= 0) close(fd_);
}

void WakeEvent::Signal() {
  std::uint64_t one = 1;
  // Adds one to the eventfd's counter. The result can be dropped: a counter too full to take more
  // is already signalled.
  if (fd_ >= 0) (void)!write(fd_, &one, sizeof one);
}

void WakeEvent::Reset() {
  std::uint64_t count;
  // One read sets the whole counter to zero, so a single Reset clears several Signals. With
  // nothing signalled the non-blocking read fails at once instead of waiting.
  if (fd_ >= 0) (void)!read(fd_, &count, sizeof count);
}

namespace winsock {
namespace {

// Successful calls do not clear this, so it means something only right after a call that failed on
// the same thread.
thread_local int lastError = 0;

int WinsockCode(int error) {
  switch (error) {
    case EINPROGRESS:
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    // Guarded because two equal case labels would not compile where both names share one value.
    case EWOULDBLOCK:
#endif
      return WSAEWOULDBLOCK;
    case EINTR: return WSAEINTR;
    case EACCES:
    case EPERM: return WSAEACCES;
    case EFAULT: return WSAEFAULT;
    case EINVAL: return WSAEINVAL;
    case EALREADY: return WSAEALREADY;
    case EBADF:
    case ENOTSOCK: return WSAENOTSOCK;
    case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETDOWN: return WSAENETDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    case ECONNABORTED: return WSAECONNABORTED;
    case ECONNRESET: return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM: return WSAENOBUFS;
    case EISCONN: return WSAEISCONN;
    case ENOTCONN: return WSAENOTCONN;
    case EPIPE: return WSAESHUTDOWN;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    default: return error;
  }
}

// SOCKET_ERROR and INVALID_SOCKET are both -1, so socket can return this result as well.
int Fail(int error) {
  lastError = WinsockCode(error);
  return SOCKET_ERROR;
}

// Clears the address even when it then answers false for another family. The bytes stay in network
// order, as connect copies them back.
bool FromSockaddr(const sockaddr* sa, Address& address) {
  address = Address{};
  if (sa->sa_family == AF_INET) {
    address.family = AF_INET;
    std::memcpy(address.bytes, &reinterpret_cast<const sockaddr_in*>(sa)->sin_addr, 4);
    return true;
  }
  if (sa->sa_family == AF_INET6) {
    address.family = AF_INET6;
    std::memcpy(address.bytes, &reinterpret_cast<const sockaddr_in6*>(sa)->sin6_addr, 16);
    return true;
  }
  return false;
}

class GetAddrInfoResolver : public HostResolver {
 public:
  bool Resolve(const std::string& host, Address& address) override {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_ADDRCONFIG;
    addrinfo* list = nullptr;
    if (host.empty() || getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0) return false;
    bool found = false;
    for (addrinfo* entry = list; entry && !found; entry = entry->ai_next)
      found = entry->ai_addr && FromSockaddr(entry->ai_addr, address);
    freeaddrinfo(list);
    return found;
  }
};

GetAddrInfoResolver systemResolver;
// Not owned. A lookup that has already fetched the old resolver goes on using it after a swap.
std::atomic<HostResolver*> currentResolver{&systemResolver};

}  // namespace

bool ParseDottedAddress(const std::string& text, Address& address) {
  in_addr ip{};
  if (inet_pton(AF_INET, text.c_str(), &ip) != 1) return false;
  address = Address{};
  address.family = AF_INET;
  std::memcpy(address.bytes, &ip, 4);
  return true;
}

HostResolver& GetHostResolver() { return *currentResolver.load(); }

void SetHostResolver(HostResolver* resolver) {
  currentResolver.store(resolver ? resolver : &systemResolver);
}

SOCKET socket(int family) {
  int s = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
  return s < 0 ? Fail(errno) : s;
}

int connect(SOCKET s, const Address& address, int port) {
  // Large enough and suitably aligned for either address family.
  sockaddr_storage storage{};
  socklen_t length = 0;
  if (address.family == AF_INET) {
    auto* in = reinterpret_cast<sockaddr_in*>(&storage);
    in->sin_family = AF_INET;
    in->sin_port = htons(static_cast<std::uint16_t>(port));
    std::memcpy(&in->sin_addr, address.bytes, 4);
    length = sizeof(sockaddr_in);
  } else if (address.family == AF_INET6) {
    auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
    in6->sin6_family = AF_INET6;
    in6->sin6_port = htons(static_cast<std::uint16_t>(port));
    std::memcpy(&in6->sin6_addr, address.bytes, 16);
    length = sizeof(sockaddr_in6);
  } else {
    return Fail(EAFNOSUPPORT);
  }
  if (::connect(s, reinterpret_cast<sockaddr*>(&storage), length) == 0) return 0;
  return Fail(errno);
}

int send(SOCKET s, const char* data, int length) {
  ssize_t sent = ::send(s, data, static_cast<size_t>(length), MSG_NOSIGNAL);
  return sent < 0 ? Fail(errno) : static_cast<int>(sent);
}

int recv(SOCKET s, char* buffer, int length) {
  ssize_t got = ::recv(s, buffer, static_cast<size_t>(length), 0);
  return got < 0 ? Fail(errno) : static_cast<int>(got);
}

int shutdown_send(SOCKET s) { return ::shutdown(s, SHUT_WR) == 0 ? 0 : Fail(errno); }

int closesocket(SOCKET s) { return ::close(s) == 0 ? 0 : Fail(errno); }

int WSAGetLastError() { return lastError; }

// A negative timeout counts as 0, a single look, and not as the endless wait it means to POSIX
// poll.
int poll(SOCKET s, int events, int timeoutMs, const WakeEvent* wake) {
  pollfd entries[2] = {};
  entries[0].fd = s;
  entries[0].events = static_cast<short>(((events & kReadable) ? POLLIN : 0) |
                                         ((events & kWritable) ? POLLOUT : 0));
  nfds_t count = 1;
  if (wake && wake->fd() >= 0) {
    entries[1].fd = wake->fd();
    entries[1].events = POLLIN;
    count = 2;
  }
  using Clock = std::chrono::steady_clock;
  // Fixed once, so that signals do not lengthen the wait: with 500 ms asked and an interruption
  // after 200, the next round waits about 300.
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    int result = ::poll(entries, count, left.count() > 0 ? static_cast<int>(left.count()) : 0);
    if (result < 0 && errno == EINTR) continue;
    if (result < 0) return Fail(errno);
    int ready = 0;
    // Can be combined with socket bits. The event is not drained here, so later calls also return
    // at once until Reset.
    if (count == 2 && (entries[1].revents & POLLIN)) ready |= kWoken;
    short got = entries[0].revents;
    if (got & POLLIN) ready |= kReadable;
    if (got & POLLOUT) ready |= kWritable;
    // The system reports these three even though they were not asked for.
    if (got & (POLLERR | POLLHUP | POLLNVAL)) ready |= kFailed;
    return ready;
  }
}

// Reading SO_ERROR also clears it, so the outcome can be fetched only once. The code is returned
// directly and WSAGetLastError does not see it.
int GetConnectError(SOCKET s) {
  int error = 0;
  socklen_t length = sizeof error;
  if (getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
  return error == 0 ? 0 : WinsockCode(error);
}

}  // namespace winsock
