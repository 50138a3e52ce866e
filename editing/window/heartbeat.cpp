/*
 * Sends a request at a steady pace from the window's timer, with at most one out at a time. Tick
 * first collects or drops the old request, then checks whether the next is due and hands over to
 * Send, which keeps the request in pending_.
 */
#include "editing/window/heartbeat.h"

#include <algorithm>
#include <cstdio>

#include "foundation/internal_error.h"
#include "foundation/services/control_services.h"
#include "net/http/http_request.h"
#include "net/http/standard_headers.h"
#include "platform/system/clock.h"

Heartbeat::Heartbeat() : periodStart_(GetTickCount()) {}

// Defined here, where HttpRequest is a complete type, as unique_ptr needs.
Heartbeat::~Heartbeat() = default;

CString Heartbeat::MakeURL(const CString& base) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", now.wYear, now.wMonth, now.wDay,
                now.wHour, now.wMinute, now.wSecond);
  // A base of "a?b=1" gets "&heartbeat=" and fourteen digits.
  return base + (base.Find('?') >= 0 ? "&" : "?") + "heartbeat=" + stamp;
}

void Heartbeat::Tick(const ControlServices* control, const RequestInfo* identity) {
  const DWORD now = GetTickCount();
  // The unsigned subtraction stays right when the tick count wraps.
  if (pending_ && (pending_->IsDone() || now - sentAt_ >= kAbandonAfter)) {
    char* body = nullptr;
    int length = 0;
    if (pending_->GetResult(&body, &length)) delete[] body;
    pending_->Close();
    pending_.reset();
  }
  if (!control || pending_) return;
  const int interval = control->GetHeartbeatInterval();
  // An interval of 30 gives 60000 ms; 0 would too, so it is tested on its own below.
  const DWORD period = static_cast<DWORD>(std::max(kMinimumPeriod, interval)) * 1000;
  if (now - periodStart_ < period || interval <= 0 || control->GetHeartbeatURL().IsEmpty())
    return;
  // Set before Send, so a failed attempt waits a full period too.
  periodStart_ = now;
  Guarded("XHTML::OnTimer-heartbeat", [&] { Send(*control, identity); });
}

void Heartbeat::Send(const ControlServices& control, const RequestInfo* identity) {
  auto request = std::make_unique<HttpRequest>(MakeURL(control.GetHeartbeatURL()));
  if (!control.IsHostedByPlugin())
    request->SetUseXMLHTTP(control.IsProxyEnabled() && control.IsProxyAuthenticationEnabled());
  if (control.IsProxyInUse())
    request->SetProxy(control.GetEffectiveProxy(), control.GetProxyUser(),
                      control.GetProxyPassword(), control.GetEffectiveProxyPort());
  AddStandardHeaders(request.get(), identity, "application/soap+xml");
  request->SetTimeout(kTimeout);
  if (!request->Open()) return;
  // Timeout 0: the exchange runs without the timer waiting for it; the answer is not read.
  request->Send(nullptr, nullptr, 0);
  sentAt_ = GetTickCount();
  pending_ = std::move(request);
}
