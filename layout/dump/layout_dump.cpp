/*
 * Writes an element tree as indented text by moving one pointer through it in document order. A
 * depth counter follows the pointer down and up and sets the indent. A map local to the call turns
 * raw line marks into small numbers, so nothing carries over between calls.
 */
#include "layout/dump/layout_dump.h"

#include <cstdio>
#include <unordered_map>

#include "layout/flow/line_index.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"

namespace {

void AppendQuoted(std::string& out, const StrBuf& text) {
  out += '"';
  for (int i = 0; i < text.GetLength(); ++i) {
    char c = text.GetAt(i);
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  out += '"';
}

}  // namespace

std::string DumpLayout(const Element* top) {
  std::string out;
  if (!top) return out;
  std::unordered_map<DWORD, int> marks;
  int depth = 0;
  for (const Element* e = top; e;) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += e->tagCode == tag_code::kText ? std::string("#text") : e->GetTagName().str();
    char geometry[96];
    const POINT at = flow::PlaceOf(*e);
    std::snprintf(geometry, sizeof geometry, " %ld,%ld %ldx%ld", static_cast<long>(at.x),
                  static_cast<long>(at.y), static_cast<long>(e->box.right - e->box.left),
                  static_cast<long>(e->box.bottom - e->box.top));
    out += geometry;
    if (e->lineMark) {
      // An existing entry is left as it is, and the size is read before the insertion, so marks
      // 70, 70, 93 print as L1, L1, L2.
      auto found = marks.emplace(e->lineMark, static_cast<int>(marks.size()) + 1).first;
      out += " L" + std::to_string(found->second);
    }
    if (e->isInline && e->GetWrapGroup() && e->wrapState != 0)
      out += " wrap " + std::to_string(e->wrapState);
    if (e->tagCode == tag_code::kText) {
      out += ' ';
      AppendQuoted(out, e->text);
    }
    out += '\n';
    // Document order without recursion.
    if (e->firstChild) {
      e = e->firstChild;
      ++depth;
      continue;
    }
    // Climbing ends at top, so siblings of top stay out of the dump even when it is a subtree.
    while (e != top && !e->nextSibling) {
      e = e->parent;
      --depth;
    }
    e = e == top ? nullptr : e->nextSibling;
  }
  return out;
}
