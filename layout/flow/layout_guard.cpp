/*
 * Two process-wide counters that step over 0 when they wrap round, and a per-thread nesting count
 * that the lifetime of each LayoutDepth object raises and lowers.
 */
#include "layout/flow/layout_guard.h"

namespace flow {
namespace {
DWORD lineMarks = 0;
DWORD layoutStamps = 0;
}  // namespace

DWORD NextLineMark() {
  if (++lineMarks == 0) ++lineMarks;
  return lineMarks;
}

DWORD LastLineMark() { return lineMarks; }

DWORD NextLayoutStamp() {
  if (++layoutStamps == 0) ++layoutStamps;
  return layoutStamps;
}

thread_local int LayoutDepth::depth_ = 0;

LayoutDepth::LayoutDepth() { ++depth_; }
LayoutDepth::~LayoutDepth() { --depth_; }
bool LayoutDepth::TooDeep() const { return depth_ > kMaxLayoutDepth; }

}  // namespace flow
