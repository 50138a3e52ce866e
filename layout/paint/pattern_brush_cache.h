#pragma once
#include <map>
#include <memory>
#include <tuple>

#include "platform/windows_types.h"

class CBrush;
class CDC;

// The document's 8 x 8 pattern brushes by (pattern type, colour, orientation), each made once
// and kept until the cache is cleared. Pattern 2 paints two pixels of the colour and two white
// ones along the line, pattern 1 six and two, any other type the colour throughout; with the
// orientation set the line runs across (the pattern repeats along x), without it down.
class PatternBrushCache {
 public:
  PatternBrushCache();
  ~PatternBrushCache();
  PatternBrushCache(const PatternBrushCache&) = delete;
  PatternBrushCache& operator=(const PatternBrushCache&) = delete;

  // The cached brush (owned by the cache), made on a miss; null when the context, its bitmap or
  // the brush cannot be made.
  CBrush* Get(CDC* dc, int type, COLORREF colour, int orientation);
  void Clear();
  int GetCount() const { return static_cast<int>(brushes_.size()); }

 private:
  std::map<std::tuple<int, COLORREF, int>, std::unique_ptr<CBrush>> brushes_;
};
