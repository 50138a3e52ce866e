#pragma once
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/windows_types.h"

// The sinks a host connected to one of an object's outgoing interfaces (a connection point).
// Advise answers a cookie (never 0) that Unadvise takes back. A sink connected or disconnected
// while the object calls its sinks takes effect from the next call.
template <class Sink>
class SinkList {
 public:
  DWORD Advise(Sink sink) {
    DWORD cookie = ++lastCookie_;
    sinks_.emplace_back(cookie, std::move(sink));
    return cookie;
  }
  bool Unadvise(DWORD cookie) {
    auto it = std::find_if(sinks_.begin(), sinks_.end(),
                           [cookie](const auto& s) { return s.first == cookie; });
    if (it == sinks_.end()) return false;
    sinks_.erase(it);
    return true;
  }
  size_t Count() const { return sinks_.size(); }
  // f(sink) for each sink connected when the call began and still connected when its turn came.
  template <class F>
  void ForEach(F f) const {
    std::vector<std::pair<DWORD, Sink>> now = sinks_;
    for (auto& [cookie, sink] : now) {
      if (IsAdvised(cookie)) f(sink);
    }
  }

 private:
  bool IsAdvised(DWORD cookie) const {
    return std::any_of(sinks_.begin(), sinks_.end(), [cookie](const auto& s) { return s.first == cookie; });
  }
  std::vector<std::pair<DWORD, Sink>> sinks_;
  DWORD lastCookie_ = 0;
};
