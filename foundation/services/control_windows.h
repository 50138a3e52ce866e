#pragma once
#include "platform/windows_types.h"

// The control's windows that code below the control reaches. The control's window object
// implements it, so that a window whose parent is the control finds it through that parent.
class ControlWindows {
 public:
  virtual ~ControlWindows() = default;
  // The markup source view (a Scintilla window); null while there is none.
  virtual HWND GetSourceViewWindow() const = 0;
};
