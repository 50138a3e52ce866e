#pragma once
#include <memory>

#include "platform/cstring.h"
#include "platform/windows_types.h"

class ControlServices;
class HttpRequest;
struct RequestInfo;

// The editing window's heartbeat: one GET of the control's HeartbeatURL with the parameter
// "heartbeat" set to the local time, every HeartbeatInterval seconds and never more often than
// every 60. The period is measured on the tick count from the window's start or the last
// heartbeat, so a busy user-interface thread does not stretch it. The request runs on the own
// client's worker (or the XMLHTTP transport) without blocking the timer; its answer is ignored
// and collected on a later tick. Nothing is sent without a URL or with an interval of 0.
class Heartbeat {
 public:
  static constexpr int kMinimumPeriod = 60;      // seconds
  static constexpr int kTimeout = 10000;         // ms
  static constexpr DWORD kAbandonAfter = 15000;  // ms: a request still running then is dropped

  Heartbeat();
  ~Heartbeat();
  Heartbeat(const Heartbeat&) = delete;
  Heartbeat& operator=(const Heartbeat&) = delete;

  // Every timer tick: collects a finished request, and sends the next when it is due.
  void Tick(const ControlServices* control, const RequestInfo* identity);
  // The URL of a heartbeat sent at the local time.
  static CString MakeURL(const CString& base);
  // Whether a request is out.
  bool IsPending() const { return pending_ != nullptr; }

 private:
  void Send(const ControlServices& control, const RequestInfo* identity);

  DWORD periodStart_;
  DWORD sentAt_ = 0;
  std::unique_ptr<HttpRequest> pending_;
};
