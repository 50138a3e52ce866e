/*
 * Runs tests against a real X server. Start launches Xvfb and learns its display number through a
 * pipe; RunTestsOnDisplay then starts this same program again on that display, and the child can
 * tell its role from InXvfbChild. In the child, ScreenAfterShowing pumps messages until a window
 * is exposed and grabs the screen. Both kinds of child process are waited for with a time limit
 * and stopped when they overrun.
 */
#include "tests/support/xvfb_display.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/support/window_input.h"

extern char** environ;

namespace {

// Waits for the process for at most the given time; true when it ended (status filled).
bool WaitFor(pid_t pid, int milliseconds, int* status) {
  // Polls every 20 ms, since waitpid has no timeout of its own. False means either that time ran
  // out or that waitpid failed.
  for (int waited = 0; waited <= milliseconds; waited += 20) {
    pid_t done = waitpid(pid, status, WNOHANG);
    if (done == pid) return true;
    if (done < 0 && errno != EINTR) return false;
    usleep(20 * 1000);
  }
  return false;
}

void Stop(pid_t pid) {
  // kill treats 0 and negative ids as process groups or every reachable process, so the -1 of a
  // display that was not started must not get through.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  // Three seconds to end by itself, then SIGKILL. Either way the process is reaped and leaves no
  // zombie.
  if (!WaitFor(pid, 3000, &status)) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
}

}  // namespace

XvfbDisplay::~XvfbDisplay() { Stop(pid_); }

bool XvfbDisplay::Start(int width, int height, std::string& reason) {
  int fds[2];
  if (pipe(fds) != 0) {
    reason = "no pipe for Xvfb's display number";
    return false;
  }
  // Only the write end is for Xvfb; the read end closes in the child.
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  std::string fd = std::to_string(fds[1]);
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp"};
  std::vector<char*> argv;
  // The pointers refer into args, which must not change until the spawn is done.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int spawned = posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, argv.data(), environ);
  // With the parent's copy closed, the read below meets end of file if Xvfb exits early, instead
  // of waiting out the poll.
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    pid_ = -1;
    reason = "Xvfb is not installed";
    return false;
  }
  // Xvfb writes its display number once it accepts connections.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  // Reads one character at a time up to the newline, waiting at most 10 seconds for each. "7" and
  // a newline give the name ":7".
  while (poll(&p, 1, 10000) > 0) {
    char c;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    reason = "Xvfb did not start";
    Stop(pid_);
    pid_ = -1;
    return false;
  }
  name_ = ":" + number;
  return true;
}

// Checks that the plugin file is readable, without loading it.
bool HasXcbPlatform() {
  std::string plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString();
  return access((plugins + "/platforms/libqxcb.so").c_str(), R_OK) == 0;
}

int RunTestsOnDisplay(const std::string& display, const std::string& filter, int seconds) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    // Old values are dropped so that the ones added below are the sole entries. The test main sets
    // QT_QPA_PLATFORM without overwriting, so xcb survives in the child.
    if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("QT_QPA_PLATFORM=", 0) == 0 ||
        entry.rfind("WAYLAND_DISPLAY=", 0) == 0)
      continue;
    env.push_back(entry);
  }
  env.push_back("DISPLAY=" + display);
  env.push_back("QT_QPA_PLATFORM=xcb");
  env.push_back("QN_XVFB_CHILD=1");
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string self = "/proc/self/exe";
  std::string filterArg = "--gtest_filter=" + filter;
  std::vector<char*> argv = {self.data(), filterArg.data(), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  int status = 0;
  if (!WaitFor(pid, seconds * 1000, &status)) {
    Stop(pid);
    return -1;
  }
  // A child ended by a signal has no exit code and counts as -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool InXvfbChild() { return std::getenv("QN_XVFB_CHILD") != nullptr; }

QImage ScreenAfterShowing(HWND window) {
  QWidget* widget = WidgetOf(window);
  QElapsedTimer clock;
  clock.start();
  // windowHandle is null until the native window exists, so both conditions are checked on each
  // turn.
  while (clock.elapsed() < 5000 && !(widget->windowHandle() && widget->windowHandle()->isExposed()))
    PumpWaitingMessages();
  // Exposed does not yet mean painted; another 300 ms of messages lets the painting reach the
  // server.
  clock.restart();
  while (clock.elapsed() < 300) PumpWaitingMessages();
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}
