/*
 * Keeps a loopback port's accept queue full with one connection of its own, holding both sockets
 * open from construction to destruction.
 */
#include "tests/support/black_hole_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/support/loopback_socket.h"

BlackHoleListener::BlackHoleListener() {
  listenFd_ = ListenOnLoopback(0, port_);
  if (listenFd_ < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port_));
  // One connection fills the queue of a backlog of 0.
  fillerFd_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  connect(fillerFd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  // The connect does not block, so this waits up to a second for the handshake to end and take the
  // queue's place.
  pollfd entry{fillerFd_, POLLOUT, 0};
  poll(&entry, 1, 1000);
}

BlackHoleListener::~BlackHoleListener() {
  if (fillerFd_ >= 0) close(fillerFd_);
  if (listenFd_ >= 0) close(listenFd_);
}
