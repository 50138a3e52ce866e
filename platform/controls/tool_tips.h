#pragma once
#include "platform/user/messages.h"

// Tool tips of the toolbar's buttons: when the pointer rests on a button, the toolbar asks its
// parent for the tip's text with WM_NOTIFY (wParam and idFrom the button's command id, code
// TTN_NEEDTEXTW) and shows what the parent wrote: the text lpszText points to, else szText. An
// empty text shows no tip. The same text is the button's accessible name.
constexpr UINT TTN_FIRST = static_cast<UINT>(-520);
constexpr UINT TTN_NEEDTEXTA = TTN_FIRST - 0;
constexpr UINT TTN_NEEDTEXTW = TTN_FIRST - 10;
constexpr UINT TTN_GETDISPINFOW = TTN_NEEDTEXTW;

struct NMTTDISPINFOW {
  NMHDR hdr;
  const char16_t* lpszText = nullptr;  // UTF-16, zero-terminated; stays the parent's
  char16_t szText[80] = {};
  void* hinst = nullptr;
  UINT uFlags = 0;
  LPARAM lParam = 0;
};
