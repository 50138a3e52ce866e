#include "editing/commands/image_proportions.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// A typed size as the dialog reads it: its leading integer, held to a range whose products
// below stay inside 64 bits.
std::int64_t SizeValue(const CString& text) {
  constexpr std::int64_t kLimit = 1'000'000'000;
  return std::clamp<std::int64_t>(std::atoll(text.str().c_str()), -kLimit, kLimit);
}

}  // namespace

bool KeepImageProportions(bool widthChanged, CString& width, CString& height, bool keepOn,
                          long naturalWidth, long naturalHeight) {
  if (!keepOn) return false;
  if (width.Find('%') >= 0 || height.Find('%') >= 0) return false;
  const std::int64_t W = naturalWidth, H = naturalHeight;
  if (W <= 0 || H <= 0) return false;
  CString& typed = widthChanged ? width : height;
  CString& other = widthChanged ? height : width;
  const std::int64_t value = SizeValue(typed);
  // h' = ((w * H * 10) / W + 5) / 10, and w' likewise.
  const std::int64_t follows =
      widthChanged ? ((value * H * 10) / W + 5) / 10 : ((value * W * 10) / H + 5) / 10;
  // Unchanged when the present value gives the same height (or width) scaled back.
  if (SizeValue(other) * H / W == follows * H / W) return false;
  other = follows == 0 ? CString() : CString(std::to_string(follows).c_str());
  return true;
}
