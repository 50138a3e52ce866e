#pragma once
#include "platform/user/messages.h"

// Timers by id (WM_TIMER with the id in wParam) and mouse-leave tracking (WM_MOUSELEAVE once
// after the pointer leaves the window; asked again after each leave).

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// Setting an id that runs already restarts it with the new period. Answers the id, 0 for a
// window that does not exist. A procedure, when given, is called instead of posting WM_TIMER.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC proc = nullptr);
BOOL KillTimer(HWND window, UINT_PTR id);

constexpr DWORD TME_HOVER = 0x00000001;
constexpr DWORD TME_LEAVE = 0x00000002;
constexpr DWORD TME_CANCEL = 0x80000000;
constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;

struct TRACKMOUSEEVENT {
  DWORD cbSize = sizeof(TRACKMOUSEEVENT);
  DWORD dwFlags = 0;
  HWND hwndTrack = nullptr;
  DWORD dwHoverTime = HOVER_DEFAULT;
};

// TME_LEAVE (and TME_CANCEL | TME_LEAVE) are served; a hover request is kept but sends nothing.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* request);
