#include "platform/browser/external_links.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

#include "platform/text_encoding.h"

extern char** environ;

namespace {

std::function<bool(const std::vector<std::string>&)>& Launcher() {
  static std::function<bool(const std::vector<std::string>&)> launcher;
  return launcher;
}

// Openers started and not yet seen to end; each call reaps those that have ended, so that none
// stays a zombie for long (an opener hands the address on and ends at once).
std::vector<pid_t>& Openers() {
  static std::vector<pid_t> openers;
  return openers;
}

void ReapOpeners() {
  std::erase_if(Openers(), [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

bool IsOutsideLink(const char* url) {
  if (!url) return false;
  std::string text = url;
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return false;
  return (AsciiStartsWithNoCase(text, "http://") || AsciiStartsWithNoCase(text, "https://") ||
          AsciiStartsWithNoCase(text, "mailto:")) &&
         text.size() > 7;
}

bool OpenLinkOutside(const char* url, const char* program) {
  if (!IsOutsideLink(url)) return false;
  std::vector<std::string> argv{program && *program ? program : "xdg-open", url};
  if (Launcher()) return Launcher()(argv);
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  ReapOpeners();
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
  Openers().push_back(pid);
  return true;
}

void SetLinkLauncherForTests(std::function<bool(const std::vector<std::string>&)> launcher) {
  Launcher() = std::move(launcher);
}
