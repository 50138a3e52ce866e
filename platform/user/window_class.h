#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/gdi/gdi_constants.h"
#include "platform/user/messages.h"

class CWnd;

// Window classes by name (compared without ASCII case). A class gives its windows their window
// procedure, the wrapper object CWnd::FromHandle hands out, the cursor DefWindowProc sets and the
// background colour WM_ERASEBKGND fills with. The controls register their classes in
// platform/controls (InitCommonControls); a name no one registered gives a plain window.
struct WindowClassInfo {
  std::string name;
  WNDPROC proc = nullptr;  // null: DefWindowProc
  std::function<std::unique_ptr<CWnd>()> makeWrapper;
  int cursor = 32512;  // an IDC_ value
  COLORREF background = 0xFFFFFF;
};

void RegisterWindowClass(WindowClassInfo info);
// Null when the class is not registered.
const WindowClassInfo* FindWindowClass(const char* name);
