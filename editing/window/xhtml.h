#pragma once
#include <memory>

#include "editing/document/document.h"
#include "platform/windows_types.h"

class CDC;
class ControlServices;

// The editing window. It embeds the document and points back to its control; the window itself
// and its handlers arrive with the editing window's own operations.
class CXHTML {
 public:
  CXHTML();
  ~CXHTML();
  CXHTML(const CXHTML&) = delete;
  CXHTML& operator=(const CXHTML&) = delete;

  DOCUMENT document;
  // The control, as what the window and its elements ask of it; null without one.
  ControlServices* control = nullptr;
  // The control's Options word, read at every use.
  const DWORD* options = nullptr;

  DWORD GetOptions() const { return options ? *options : 0; }

  // The window's device context, which layout measures with; every GetDC is paired with a
  // ReleaseDC. Until the window exists it is a context of the screen's resolution.
  CDC* GetDC();
  void ReleaseDC(CDC* dc);

 private:
  std::unique_ptr<CDC> windowDC_;
  int windowDCUsers_ = 0;
};
