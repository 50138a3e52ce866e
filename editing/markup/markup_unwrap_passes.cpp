// The passes that take elements away: unknown and custom tags, bare anchors, empty formatting
// and blank paragraphs, single wrappers. Comments are never taken away by them.
#include <string_view>

#include "editing/markup/markup_node.h"
#include "editing/markup/markup_tags.h"
#include "editing/markup/markup_walk.h"
#include "foundation/services/control_services.h"

using namespace markup_category;

namespace {

bool IsEmptyInline(const MarkupNode& n, int mode) {
  // Empty text goes in every mode, elements only with the lowest bit of mode set. A single space
  // is not empty.
  if (n.IsText()) return n.text.IsEmpty();
  if (n.IsComment() || n.firstChild || !(mode & 1)) return false;
  if (n.IsOneOf({"b", "i", "u", "span", "em", "code", "abbr", "kbd", "q", "strong"})) return true;
  const CString* id = n.attributes.Find("id");
  return n.Is("a") && (!id || id->IsEmpty());
}

bool IsBareAnchor(const MarkupNode& n, int mode) {
  return !n.IsText() && n.attributes.IsEmpty() && (n.Is("a") || ((mode & 1) && n.Is("span")));
}

bool IsOutsideNormalizedTags(const MarkupNode& n) {
  return !n.IsText() && !n.IsComment() && !markup_tags::IsNormalizedTag(n.name.str());
}

// Blank: tabs, CR, LF, spaces and no-break spaces (U+00A0, the bytes C2 A0).
bool IsBlankText(const StrBuf& text) {
  std::string_view s(text.GetBuffer(), static_cast<size_t>(text.GetLength()));
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '\t' || c == '\r' || c == '\n' || c == ' ') continue;
    // Both bytes must be there: a lone C2, even at the end, makes the text not blank. The extra
    // step passes over A0.
    if (c == '\xC2' && i + 1 < s.size() && s[i + 1] == '\xA0') {
      ++i;
      continue;
    }
    return false;
  }
  return true;
}

bool IsEmptyParagraph(const MarkupNode& n) {
  if (!n.Is("p")) return false;
  // A p without children counts as empty. One element or comment inside, even a line break, keeps
  // it.
  for (const MarkupNode* c = n.firstChild; c; c = c->nextSibling)
    if (!c->IsText() || !IsBlankText(c->text)) return false;
  return true;
}

// A post-order pass in which a node that reports is handled by its parent; the answer is what
// the top node reports.
template <typename Reports, typename Handle>
int RunReportingPass(MarkupNode& top, Reports&& reports, Handle&& handle) {
  int topReports = 0;
  WalkPostOrder(top, [&](MarkupNode& n) {
    bool reported = reports(n);
    // The top node is only reported, never handled: its parent lies outside the walk, so the
    // answer leaves it to the caller. For the others the handler may delete n, because
    // WalkPostOrder has already read its sibling and parent.
    if (&n == &top)
      topReports = reported;
    else if (reported)
      handle(*n.parent, n);
  });
  return topReports;
}

}  // namespace

int MarkupNode::RemoveEmptyInline(int mode) {
  // Children go before their parent is tested, so with the mode bit set a b holding only an empty
  // i is removed in the same pass.
  return RunReportingPass(
      *this, [&](const MarkupNode& n) { return IsEmptyInline(n, mode); },
      [](MarkupNode& parent, MarkupNode& n) { parent.DeleteChild(&n); });
}

int MarkupNode::UnwrapBareAnchors(int mode) {
  return RunReportingPass(
      *this, [&](const MarkupNode& n) { return IsBareAnchor(n, mode); },
      [](MarkupNode& parent, MarkupNode& n) { parent.UnwrapChild(&n); });
}

int MarkupNode::UnwrapUnknownTags() {
  return RunReportingPass(*this, IsOutsideNormalizedTags,
                          [](MarkupNode& parent, MarkupNode& n) { parent.UnwrapChild(&n); });
}

int MarkupNode::RemoveEmptyParagraphs() {
  // A p does not delete the paragraphs inside it; every other node does.
  return RunReportingPass(*this, IsEmptyParagraph, [](MarkupNode& parent, MarkupNode& n) {
    if (!parent.Is("p")) parent.DeleteChild(&n);
  });
}

void MarkupNode::UnwrapCustomElements(const char* names) {
  CString listed(names ? names : "");
  WalkPreOrder(*this, [&](MarkupNode& n) {
    // Works on the children of n, because WalkPreOrder does not allow n itself to be taken away;
    // the top node therefore stays as it is.
    for (MarkupNode* c = n.firstChild; c;) {
      bool custom = !c->IsComment() && (c->GetCategory() & kUnknownTag) &&
                    !ControlServices::IsListedElement(listed, c->name);
      if (!custom) {
        c = c->nextSibling;
      } else if (c->GetCategory() & kBlock) {
        // A custom block becomes a div, so its content stays apart from what surrounds it.
        c->name = "div";
        c->unknown = 0;
        c->category = -1;
        c = c->nextSibling;
      } else {
        c = n.UnwrapChild(c);
      }
    }
  });
}

int MarkupNode::UnwrapSingleBlockWrappers() {
  // Each round lifts the children of an only child: two nested divs around two paragraphs take two
  // rounds, then the two children end the loop.
  while (firstChild && firstChild == lastChild) {
    MarkupNode* child = firstChild;
    if (child->IsText() || (child->GetCategory() & kUnknownTag)) break;
    if (child->IsOneOf({"b", "i", "u", "span", "a", "em", "strong", "img", "br", "hr", "script",
                         "noscript", "map", "object", "col", "button"}))
      break;
    const CString* selected = child->attributes.Find("divselected");
    if (child->Is("div") && selected && *selected == "yes") break;
    if (child->IsOneOf({"ul", "ol", "table"})) {
      // A list of one item is dissolved, one of two is kept; a table must also have at most one
      // cell.
      if (!child->firstChild || child->firstChild != child->lastChild) break;
      if (child->Is("table")) {
        std::vector<MarkupNode*> cells;
        child->CollectCells(cells);
        if (cells.size() > 1) break;
      }
    }
    // Moved first, so that DeleteChild takes away only the empty shell.
    child->MoveChildrenTo(this, nullptr);
    DeleteChild(child);
  }
  return 1;
}
