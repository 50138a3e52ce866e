#include "platform/system/time_zone.h"

#include <ctime>
#include <mutex>

#include "platform/text_encoding.h"

namespace {

// Zone names are ASCII in practice; anything else that is not UTF-8 is taken as Latin-1.
std::string AsUtf8(const std::string& name) {
  if (IsValidUtf8(name)) return name;
  std::string out;
  for (unsigned char c : name) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

std::string GetTimeZoneStandardName() {
  static std::mutex mutex;  // tzset and tzname are shared by the whole process
  std::lock_guard<std::mutex> lock(mutex);
  ::tzset();
  const char* name = ::tzname[0];
  return name ? AsUtf8(name) : std::string();
}
