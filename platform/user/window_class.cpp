#include "platform/user/window_class.h"

#include <map>

#include "platform/text_encoding.h"

namespace {

std::map<std::string, std::unique_ptr<WindowClassInfo>>& Classes() {
  static std::map<std::string, std::unique_ptr<WindowClassInfo>> classes;
  return classes;
}

}  // namespace

void RegisterWindowClass(WindowClassInfo info) {
  std::string key = AsciiLower(info.name);
  // Records keep pointers to their class: a class registered again is updated in place.
  auto& slot = Classes()[key];
  if (slot)
    *slot = std::move(info);
  else
    slot = std::make_unique<WindowClassInfo>(std::move(info));
}

const WindowClassInfo* FindWindowClass(const char* name) {
  if (!name) return nullptr;
  auto& classes = Classes();
  auto found = classes.find(AsciiLower(name));
  return found == classes.end() ? nullptr : found->second.get();
}
