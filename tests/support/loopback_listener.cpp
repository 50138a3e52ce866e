/*
 * Keeps a loopback socket listening without accepting, so a client's connection stays queued where
 * poll can see it.
 */
#include "tests/support/loopback_listener.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/support/loopback_socket.h"

LoopbackListener::LoopbackListener() { fd_ = ListenOnLoopback(4, port_); }

LoopbackListener::~LoopbackListener() {
  if (fd_ >= 0) close(fd_);
}

std::string LoopbackListener::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

bool LoopbackListener::WasContacted() const {
  // Allows 50 ms for a connection still on its way.
  pollfd entry{fd_, POLLIN, 0};
  return poll(&entry, 1, 50) > 0 && (entry.revents & POLLIN);
}
