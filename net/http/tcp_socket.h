#pragma once
#include <string>

#include "platform/net/winsock.h"

// One TCP client connection of the own HTTP client. Connect, send and receive behave like
// blocking calls with time limits, over a non-blocking socket; one thread uses it at a time.
//
// Invariants: socket_ is INVALID_SOCKET or an open socket; connected_ is never true while socket_
// is INVALID_SOCKET.
class TcpSocket {
 public:
  // Connect and send waits never last longer, whatever the timeouts say.
  static constexpr int kWaitCeilingMs = 30000;
  // Kinds of WaitReady.
  static constexpr int kWaitRead = 1;
  static constexpr int kWaitWrite = 2;
  static constexpr int kWaitConnect = 16;

  // host may be null. defaultTimeout is in ms; negative lets each operation use its own default.
  // Once wake is signalled every wait ends at once (the owner stops the connection from another
  // thread).
  TcpSocket(const char* host, int port, int defaultTimeout, const WakeEvent* wake = nullptr);
  ~TcpSocket();
  TcpSocket(const TcpSocket&) = delete;
  TcpSocket& operator=(const TcpSocket&) = delete;

  // Resolves the host (a dotted address without a lookup) and connects.
  bool Connect();
  // Sends every byte, waiting for room as needed.
  bool Send(const char* data, int length);
  // Bytes received (> 0); 0 when nothing arrived and the connection is still open; -1 when it is
  // closed or was never usable. Makes (timeout / 20 + 1) turns of at most 20 ms each.
  int Receive(char* buffer, int size, int timeout);
  void Close();

  const std::string& GetError() const { return lastError_; }
  bool IsConnected() const { return connected_; }
  // Whether the connection ended in a reset or abort rather than the peer's orderly close.
  bool WasReset() const { return reset_; }
  void SetDefaultTimeout(int ms) { defaultTimeout_ = ms; }

  // The English text of a Winsock error code.
  static std::string ErrorText(int code);

 private:
  bool CreateSocket();
  bool ResolveHost();
  bool WaitReady(int kind, int timeout);
  bool CheckError(int kind, int timeout);

  std::string host_;
  int port_;
  std::string lastError_;
  winsock::Address address_;
  SOCKET socket_ = INVALID_SOCKET;
  bool connected_ = false;
  int lastResult_ = 0;
  int defaultTimeout_;
  const WakeEvent* wake_;
  bool interrupted_ = false;  // the wake event ended a wait
  bool reset_ = false;
};
