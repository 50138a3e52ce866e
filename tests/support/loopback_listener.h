#pragma once
#include <string>

// A TCP socket listening on 127.0.0.1 at a port the kernel picks, to show that nothing tried to
// connect to it. It never accepts.
class LoopbackListener {
 public:
  LoopbackListener();
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  bool ok() const { return fd_ >= 0; }
  int port() const { return port_; }
  std::string url(const std::string& path) const;
  // True when a connection is waiting (the kernel completes it without an accept).
  bool WasContacted() const;

 private:
  int fd_ = -1;
  int port_ = 0;
};
