#pragma once

// A port on 127.0.0.1 whose connections never complete: it listens with a full accept queue and
// never accepts, so the kernel drops every new SYN, as a host that swallows packets would.
class BlackHoleListener {
 public:
  BlackHoleListener();
  ~BlackHoleListener();
  BlackHoleListener(const BlackHoleListener&) = delete;
  BlackHoleListener& operator=(const BlackHoleListener&) = delete;

  int port() const { return port_; }

 private:
  int listenFd_ = -1;
  int fillerFd_ = -1;
  int port_ = 0;
};
