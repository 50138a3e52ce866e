#pragma once
#include "platform/windows_types.h"

// Layout's running values that outlive one element's layout.
namespace flow {

// A mark no line has had before: the children of one line share it. From a counter, so that a
// layout gives the same marks however fast it runs, and never 0.
DWORD NextLineMark();
// The mark NextLineMark handed out last.
DWORD LastLineMark();
// A value no layout call has had before: a child laid out in a parent's layout carries it.
DWORD NextLayoutStamp();

// Layout calls itself once a level of nesting (an element lays its children out through their
// own operations). Below kMaxLayoutDepth levels the elements keep the box they have, so that a
// hostile nesting cannot run the stack out. Entered for the lifetime of one element's layout.
class LayoutDepth {
 public:
  static constexpr int kMaxLayoutDepth = 400;
  LayoutDepth();
  ~LayoutDepth();
  LayoutDepth(const LayoutDepth&) = delete;
  LayoutDepth& operator=(const LayoutDepth&) = delete;
  bool TooDeep() const;

 private:
  static thread_local int depth_;
};

}  // namespace flow
