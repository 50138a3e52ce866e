#pragma once
#include "platform/user/messages.h"

// The scroll bars of a window with WS_HSCROLL or WS_VSCROLL. A bar keeps what its caller set
// (range, page, position) and never moves by itself: user actions arrive as WM_HSCROLL or
// WM_VSCROLL with an SB_ code, and the window sets the new position. Any range is kept as given,
// the "released" -2..-1 of the editing window included; the position is clamped to
// min .. max - max(page - 1, 0).
//
// Like Windows, SetScrollRange with min == max, and SetScrollInfo with a page that covers the whole
// range, hide the bar (unless SIF_DISABLENOSCROLL); ShowScrollBar shows or hides it explicitly.
// A shown bar takes its width from the client area.

constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
constexpr int SB_BOTH = 3;

// WM_HSCROLL / WM_VSCROLL codes (LOWORD of wParam; HIWORD holds the position for the thumb codes).
constexpr UINT SB_LINEUP = 0;
constexpr UINT SB_LINELEFT = 0;
constexpr UINT SB_LINEDOWN = 1;
constexpr UINT SB_LINERIGHT = 1;
constexpr UINT SB_PAGEUP = 2;
constexpr UINT SB_PAGELEFT = 2;
constexpr UINT SB_PAGEDOWN = 3;
constexpr UINT SB_PAGERIGHT = 3;
constexpr UINT SB_THUMBPOSITION = 4;
constexpr UINT SB_THUMBTRACK = 5;
constexpr UINT SB_TOP = 6;
constexpr UINT SB_LEFT = 6;
constexpr UINT SB_BOTTOM = 7;
constexpr UINT SB_RIGHT = 7;
constexpr UINT SB_ENDSCROLL = 8;

constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
constexpr UINT SIF_TRACKPOS = 0x0010;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
  UINT cbSize = sizeof(SCROLLINFO);
  UINT fMask = 0;
  int nMin = 0;
  int nMax = 0;
  UINT nPage = 0;
  int nPos = 0;
  int nTrackPos = 0;  // while the thumb is dragged: where it is
};

// The previous position; 0 for a window without that bar.
int SetScrollPos(HWND window, int bar, int pos, BOOL redraw = TRUE);
int GetScrollPos(HWND window, int bar);
BOOL SetScrollRange(HWND window, int bar, int min, int max, BOOL redraw = TRUE);
BOOL GetScrollRange(HWND window, int bar, int* min, int* max);
// Answers the new position.
int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw = TRUE);
BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info);
BOOL ShowScrollBar(HWND window, int bar, BOOL show);
