// Timers by id and mouse-leave tracking.
#include <QTimerEvent>

#include "platform/system/clock.h"
#include "platform/user/internal/window_record.h"

namespace {

// Receives the Qt timers of one window, whatever kind of widget the window has.
class TimerHost : public QObject {
 public:
  explicit TimerHost(HWND window) : window_(window) {}

 protected:
  // Finds the entry by Qt's timer number and reports it under the caller's id.
  void timerEvent(QTimerEvent* event) override {
    WindowRecord* record = FindWindowRecord(window_);
    if (!record) return;
    for (auto& [id, timer] : record->timers) {
      if (timer.qtTimer != event->timerId()) continue;
      DeliveryScope scope;
      // The handler may set or kill timers and so change the map being walked. The id is copied
      // beforehand, and the loop is left right after the call without touching the entry again.
      UINT_PTR userId = id;
      if (timer.proc)
        timer.proc(window_, WM_TIMER, userId, GetTickCount());
      else
        SendMessage(window_, WM_TIMER, userId, 0);
      return;
    }
  }

 private:
  HWND window_;
};

}  // namespace

// Setting an id already in use replaces its period and procedure. A window being destroyed gets no
// new timers.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC proc) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || record->destroying) return 0;
  if (!record->timerHost) record->timerHost = std::make_unique<TimerHost>(window);
  auto found = record->timers.find(id);
  // The old Qt timer has to stop before its number is overwritten, or it would keep firing with no
  // entry to match it.
  if (found != record->timers.end()) record->timerHost->killTimer(found->second.qtTimer);
  // Windows raises periods below 10 ms to 10 ms.
  int period = milliseconds < 10 ? 10 : static_cast<int>(milliseconds);
  int qtTimer = record->timerHost->startTimer(period);
  if (!qtTimer) return 0;
  record->timers[id] = WindowTimer{qtTimer, proc};
  return id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return FALSE;
  auto found = record->timers.find(id);
  if (found == record->timers.end()) return FALSE;
  // An entry exists only after SetTimer has created the host, so the host needs no null check.
  record->timerHost->killTimer(found->second.qtTimer);
  record->timers.erase(found);
  return TRUE;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* request) {
  if (!request) return FALSE;
  WindowRecord* record = FindWindowRecord(request->hwndTrack);
  if (!record) return FALSE;
  // TME_LEAVE together with TME_CANCEL ends the tracking, alone it starts it; without TME_LEAVE
  // nothing changes.
  if (request->dwFlags & TME_LEAVE) record->trackLeave = !(request->dwFlags & TME_CANCEL);
  return TRUE;
}
