#pragma once
// A real X server for the few tests that must show windows on one: Xvfb on a free display,
// started by the test and stopped with it.
#include <QImage>
#include <string>
#include <sys/types.h>

#include "platform/user/wnd.h"

class XvfbDisplay {
 public:
  XvfbDisplay() = default;
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  // Starts Xvfb with one screen of the given size; false, with the reason, when it cannot.
  bool Start(int width, int height, std::string& reason);
  // ":N" once started.
  const std::string& Name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// Whether Qt's X11 platform plugin is installed.
bool HasXcbPlatform();

// Runs this test program again with only the tests of the filter, showing on the display
// through Qt's X11 platform, with QN_XVFB_CHILD set; answers its exit code (-1 when it could not
// run or did not end within the time).
int RunTestsOnDisplay(const std::string& display, const std::string& filter, int seconds);

// Whether this process is the one RunTestsOnDisplay started.
bool InXvfbChild();
// Lets the window be mapped and painted (at most 5 seconds), then grabs the whole screen.
QImage ScreenAfterShowing(HWND window);
