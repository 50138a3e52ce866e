// The memory side of the road: peak resident size from the kernel's high-water mark, heap bytes
// in use from the C library, and the default style sheet both peers are given too.
#include <malloc.h>

#include <fstream>
#include <string>

#include "bench/road/road_stages.h"
#include "foundation/resource_text.h"
#include "foundation/str_buf.h"
#include "platform/system/resources.h"

namespace {

// A "Name:   1234 kB" line of /proc/self/status, in bytes.
double StatusBytes(const char* name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(name) + ":";
  while (std::getline(status, line)) {
    if (line.compare(0, prefix.size(), prefix) == 0)
      return std::stod(line.substr(prefix.size())) * 1024.0;
  }
  return 0;
}

}  // namespace

void PeakMemory::Start() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";  // the high-water mark starts again from here
  startBytes_ = StatusBytes("VmRSS");
}

double PeakMemory::Peak() const { return StatusBytes("VmHWM") - startBytes_; }

size_t HeapBytesInUse() {
  struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

std::string DefaultStyleSheet() {
  StrBuf text;
  if (LoadResourceToString("IDR_CSS", text, RT_HTML) != 1) return {};
  return text.GetBuffer();
}
