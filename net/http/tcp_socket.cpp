/*
 * Runs one client connection over a non-blocking socket. Connect resolves the host, creates the
 * socket and starts the connect; a connect, send or receive that would block then goes to
 * WaitReady, which polls for a bounded time. The steps share members: a winsock call leaves its
 * result in lastResult_, CheckError judges it together with the last Winsock error, and the text
 * ends up in lastError_. Send and Receive refuse to work until Connect has succeeded. When the
 * peer closes or resets, connected_ drops but the handle stays open until Close or the destructor.
 */
#include "net/http/tcp_socket.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kNotWorking = "Socket is not working properly";

// The budget of a wait when neither the call nor the socket names one.
constexpr int kStandingWaitMs = 300000;
// Used by Receive alone: 60000 ms gives 60000 / 20 + 1 = 3001 turns.
constexpr int kStandingReceiveMs = 60000;

}  // namespace

TcpSocket::TcpSocket(const char* host, int port, int defaultTimeout, const WakeEvent* wake)
    : host_(host ? host : ""), port_(port), defaultTimeout_(defaultTimeout), wake_(wake) {}

TcpSocket::~TcpSocket() { Close(); }

std::string TcpSocket::ErrorText(int code) {
  switch (code) {
    case WSAEINTR:
      return "The blocking Windows Socket 1.1 call was canceled through WSACancelBlockingCall";
    case WSAEACCES:
      return "Attempt to connect datagram socket to broadcast address failed because setsockopt "
             "option SO_BROADCAST is not enabled.";
    case WSAEFAULT: return "The name or the namelen parameter is not a valid part of the user address";
    case WSAEINVAL: return "The parameter s is a listening socket.";
    case WSAEINPROGRESS:
      return "A blocking Windows Sockets 1.1 call is in progress, or the service provider is "
             "still processing a callback function";
    case WSAEALREADY: return "A nonblocking connect call is in progress on the specified socket. ";
    case WSAENOTSOCK: return "The descriptor is not a socket.";
    case WSAEAFNOSUPPORT: return "Addresses in the specified family cannot be used with this socket.";
    case WSAEADDRINUSE:
      return "The socket's local address is already in use and the socket was not marked to "
             "allow address reuse with SO_REUSEADDR";
    case WSAEADDRNOTAVAIL: return "The remote address is not a valid address (such as ADDR_ANY).";
    case WSAENETDOWN: return "The network subsystem has failed.";
    case WSAENETUNREACH: return "The network cannot be reached from this host at this time.";
    case WSAENOBUFS: return "No buffer space is available. The socket cannot be connected";
    case WSAEISCONN: return "The socket is already connected (connection-oriented sockets only).";
    case WSAETIMEDOUT: return "Attempt to connect timed out without establishing a connection.";
    case WSAECONNREFUSED: return "The attempt to connect was forcefully rejected.";
    case WSANOTINITIALISED:
      return "A successful WSAStartup call must occur before using this function!";
    default: return "Unknown Error:" + std::to_string(code) + "!";
  }
}

bool TcpSocket::Connect() {
  if (!ResolveHost()) return false;
  if (!CreateSocket()) {
    Close();
    return false;
  }
  // On a non-blocking socket this can return SOCKET_ERROR with WSAEWOULDBLOCK while the connect is
  // still under way. CheckError turns that into a wait for the outcome, and any other error into a
  // failure at once.
  lastResult_ = winsock::connect(socket_, address_, port_);
  connected_ = CheckError(kWaitConnect, defaultTimeout_);
  return connected_;
}

bool TcpSocket::CreateSocket() {
  socket_ = winsock::socket(address_.family);
  if (socket_ != INVALID_SOCKET) return true;
  lastError_ = ErrorText(winsock::WSAGetLastError());
  return false;
}

bool TcpSocket::ResolveHost() {
  address_ = winsock::Address{};
  bool dotted = !host_.empty() && std::isdigit(static_cast<unsigned char>(host_[0])) &&
                winsock::ParseDottedAddress(host_, address_);
  if (dotted || (!host_.empty() && winsock::GetHostResolver().Resolve(host_, address_)))
    return true;
  lastError_ = "Couldn't Get IP address from Name:" + host_;
  return false;
}

// False means a poll error, a wake or a timeout. For kWaitRead the last two leave lastError_
// alone, because Receive waits in short slices and a quiet slice is no error.
bool TcpSocket::WaitReady(int kind, int timeout) {
  if (socket_ == INVALID_SOCKET || (!connected_ && kind != kWaitConnect)) {
    lastError_ = kNotWorking;
    return false;
  }
  // The call's timeout wins, then the socket's, then the standing one. Connect and write waits are
  // cut to 30000 ms afterwards. The rounding turns 12345 into 12340 and 0 into 10.
  int budget = timeout >= 0 ? timeout : defaultTimeout_ >= 0 ? defaultTimeout_ : kStandingWaitMs;
  if (kind != kWaitRead) budget = std::min(budget, kWaitCeilingMs);
  budget = std::max(budget / 10 * 10, 10);  // whole 10 ms slices, at least one
  int events = kind == kWaitRead ? winsock::kReadable : winsock::kWritable;
  int ready = winsock::poll(socket_, events, budget, wake_);
  if (ready == SOCKET_ERROR) {
    lastError_ = ErrorText(winsock::WSAGetLastError());
    return false;
  }
  // Tested before readiness, so a wake ends the wait even when the socket is ready too.
  // interrupted_ stays set, which is how Receive tells a wake from a quiet slice.
  if (ready & winsock::kWoken) {
    interrupted_ = true;
    if (kind != kWaitRead) lastError_ = "Aborted";
    return false;
  }
  if (kind == kWaitConnect && (ready & (winsock::kWritable | winsock::kFailed))) {
    // Linux reports a failed connect as writable, with the reason in SO_ERROR.
    int code = winsock::GetConnectError(socket_);
    if (code == 0) return true;
    lastError_ = ErrorText(code);
    return false;
  }
  // An error or hang-up counts as ready: the next recv or send reports it.
  if (ready & (events | winsock::kFailed)) return true;
  if (kind != kWaitRead) lastError_ = "Timeout";
  return false;
}

// Must directly follow the winsock call that set lastResult_, before another call can replace the
// last error. Kind -1 accepts "would block" without waiting, for a caller that does its own wait.
bool TcpSocket::CheckError(int kind, int timeout) {
  if (lastResult_ != SOCKET_ERROR) return true;
  int code = winsock::WSAGetLastError();
  if (code == WSAEWOULDBLOCK) return kind == -1 || WaitReady(kind, timeout);
  lastError_ = ErrorText(code);
  return false;
}

bool TcpSocket::Send(const char* data, int length) {
  if (socket_ == INVALID_SOCKET || !connected_) return false;
  int sent = 0;
  while (sent < length) {
    // A send may take only part of the data: if 600 of 1000 bytes go, the next turn offers the
    // remaining 400 from offset 600.
    lastResult_ = winsock::send(socket_, data + sent, length - sent);
    if (lastResult_ > 0) {
      sent += lastResult_;
      continue;
    }
    // CheckError stops on a real error; otherwise the buffer is full and WaitReady waits for room.
    // Each wait gets a fresh budget, so the time limit applies to one stall and not to the whole
    // send.
    if (!CheckError(-1, defaultTimeout_) || !WaitReady(kWaitWrite, defaultTimeout_)) return false;
  }
  return true;
}

// Keeps reading after the first bytes, until the buffer is full, the turns run out, a wake comes
// or the connection ends.
int TcpSocket::Receive(char* buffer, int size, int timeout) {
  if (socket_ == INVALID_SOCKET || !connected_) {
    lastError_ = kNotWorking;
    return -1;
  }
  int budget = timeout >= 0 ? timeout : defaultTimeout_ >= 0 ? defaultTimeout_ : kStandingReceiveMs;
  // A timeout of 100 gives 6 turns. A turn that finds data does not wait, so this bounds the
  // number of reads as well as the time.
  int turns = budget / 20 + 1;
  int count = 0;
  for (int turn = 0; turn < turns && count < size && connected_; ++turn) {
    // Bytes already waiting are taken without a wait.
    lastResult_ = winsock::recv(socket_, buffer + count, size - count);
    if (lastResult_ == SOCKET_ERROR && winsock::WSAGetLastError() == WSAEWOULDBLOCK) {
      if (!WaitReady(kWaitRead, 20)) {
        if (interrupted_) break;
        continue;
      }
      lastResult_ = winsock::recv(socket_, buffer + count, size - count);
    }
    if (lastResult_ > 0) {
      count += lastResult_;
    } else if (lastResult_ == 0) {
      connected_ = false;  // the peer closed
    } else {
      int code = winsock::WSAGetLastError();
      // The socket was reported ready but had nothing to give; that costs a turn and is no
      // failure.
      if (code == WSAEWOULDBLOCK) continue;
      if (code == WSAECONNRESET || code == WSAECONNABORTED) {
        connected_ = false;
        reset_ = true;
      }
      break;
    }
  }
  // Bytes that came before a close are handed over first; the next call then reports the end with
  // -1.
  if (count > 0) return count;
  return connected_ ? 0 : -1;
}

// May be called repeatedly, and the destructor relies on that. The sending side is shut down only
// while the connection still counts as open; after a peer's close the handle is just released.
void TcpSocket::Close() {
  if (connected_) {
    winsock::shutdown_send(socket_);
    connected_ = false;
  }
  if (socket_ != INVALID_SOCKET) {
    winsock::closesocket(socket_);
    socket_ = INVALID_SOCKET;
  }
}
