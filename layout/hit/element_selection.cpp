// The selection marks kept on the elements: setting and clearing them, marking what a drag
// covers, and the questions the toolbar asks of the selection. Every walk is a loop: the
// tree's depth comes from the document.
#include <algorithm>
#include <vector>

#include "layout/tree/element.h"
#include "layout/tree/element_id.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_edits.h"
#include "layout/tree/tree_walk.h"

namespace {

using namespace tag_code;

bool IsCellOrCaption(const Element* e) { return e->isCell || e->tagCode == kCaption; }


// Where the walk up from a selected element stops without finding the format.
bool EndsFormatSearch(const Element* a, bool listFormat) {
  return a->tagCode == kTable || a->tagCode == kTr || a->isCell || a->tagCode == kUl ||
         a->tagCode == kOl || (a->tagCode == kLi && !listFormat);
}

// Null for a code that is no alignment, which turns off the align test in GetSelectionFormatState.
const char* AlignmentOf(LONG code) {
  switch (code) {
    case kFormatAlignCenter: return "center";
    case kFormatAlignRight: return "right";
    case kFormatAlignLeft: return "left";
    default: return nullptr;
  }
}


}  // namespace

// Sets the marks of the whole subtree outright, where MarkSelection toggles them. A text run gets
// its full range, 0 to its length, or an empty one when cleared; a cell or caption that is no
// selection unit is marked through cellSelected instead.
void Element::SetSelected(BOOL state) {
  for (Element* e = this; e; e = NextInSubtree(e, this)) {
    if (e->selectionUnit) {
      e->selected = state;
      if (e->tagCode == kText) {
        e->selectionStart = 0;
        e->selectionEnd = state ? e->text.GetLength() : 0;
      }
    } else if (IsCellOrCaption(e)) {
      e->cellSelected = state;
    }
  }
}

BOOL Element::ClearSelection(BOOL cells) {
  for (Element* e = this; e; e = NextInSubtree(e, this)) {
    // Saved before the clearing, so the last state can still be read from the element afterwards.
    e->previouslySelected = e->selected;
    e->selected = FALSE;
    e->selectionStart = e->selectionEnd = 0;
    // Tables and lists stop being selection units here, so MarkSelection and SetSelected pass over
    // their own marks until the flag is set again.
    if (e->tagCode == kTable || e->tagCode == kUl || e->tagCode == kOl) e->selectionUnit = FALSE;
    if (e->HasExtra()) e->MutableExtra().resizingState = 0;
    if (cells) e->cellSelected = FALSE;
  }
  return TRUE;
}

// Walks the subtree with inRange as the running state: it turns TRUE at startId and FALSE at
// endId, and being a reference it carries over to the caller and into the text runs. Elements in
// between have their mark toggled, so covering the same element a second time deselects it.
int Element::MarkSelection(DWORD startId, LONG startX, LONG startY, DWORD endId, LONG endX,
                           LONG endY, BOOL& inRange, BOOL backward,
                           std::vector<Element*>* cells) {
  const Element* end = element_id::HolderOf(endId);
  auto holdsEnd = [&](const Element* e) { return end && end->IsDescendantOf(e); };
  // Step 1 at the element; false when the element is done with.
  auto opens = [&](Element* e) {
    if (e->GetID() == startId) inRange = TRUE;
    if (backward && e->tagCode == kDiv && e->GetID() == endId && e->caretOffset != 0) {
      e->selected = FALSE;
      inRange = FALSE;
      return false;
    }
    return true;
  };
  // Step 2; false when the children are not walked.
  auto marks = [&](Element* e) {
    if (!inRange || !e->selectionUnit) return true;
    // Custom content is selected as a whole, so an end anywhere inside it closes the range here,
    // as its children are never walked forward to meet it.
    if (e->tagCode == kCustom && e->contentOnly) {
      e->SetSelected(TRUE);
      if (e->GetID() == endId || holdsEnd(e)) inRange = FALSE;
      return false;
    }
    const BOOL was = e->selected;
    e->previouslySelected = was;
    e->selected = !was;
    if (e->tagCode == kDiv && !was && e->GetID() == endId && e->caretOffset == 0 && !backward) {
      e->selected = FALSE;
      inRange = FALSE;
      return false;
    }
    // An element holding the end is only partly covered: it stays unmarked, and its children are
    // walked to find where the range stops.
    if (holdsEnd(e)) e->selected = FALSE;
    if (e->selected && !was && cells) {
      if (Element* cell = NearestCell(e)) {
        if (std::find(cells->begin(), cells->end(), cell) == cells->end()) cells->push_back(cell);
      }
    }
    // The children of a selected div are not walked going forward, so their marks are set here.
    if (e->selected && e->tagCode == kDiv) e->SetSelected(TRUE);
    if (e->GetID() == endId) inRange = FALSE;
    // Going backward this answer is ignored, because the children have been walked already.
    return !(e->selected && !e->isInline);
  };
  auto leaf = [&](Element* e) {
    e->MarkSelection(startId, startX, startY, endId, endX, endY, inRange, backward, cells);
  };

  struct Frame {
    Element* element;
    Element* next;
  };
  std::vector<Frame> stack;
  // Forward, an element is marked before its children; backward, after them, and the
  // children go from the last.
  auto enter = [&](Element* e) {
    if (e->tagCode == kText) {
      leaf(e);
      return;
    }
    if (!opens(e)) return;
    if (!backward && !marks(e)) return;
    stack.push_back({e, backward ? e->lastChild : e->firstChild});
  };
  enter(this);
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (Element* child = frame.next) {
      frame.next = backward ? child->prevSibling : child->nextSibling;
      enter(child);  // may push: `frame` is not used after it
      continue;
    }
    Element* done = frame.element;
    stack.pop_back();
    // Closes the range at an end element that is no selection unit, for which marks returned
    // early.
    if (backward) marks(done);
    else if (done->GetID() == endId) inRange = FALSE;
  }
  return 0;
}

BOOL Element::HasSelection() {
  for (Element* e = this; e; e = NextInSubtree(e, this)) {
    if (e->selected) return TRUE;
  }
  return FALSE;
}

Element* Element::FindFirstSelected(int kind) {
  for (Element* e = this; e; e = NextInSubtree(e, this)) {
    if (!e->selected || !e->selectionUnit) continue;
    // Kind 0 takes any selected unit, 2 a text run or an image, any other value a text run only.
    if (kind == 0 || e->tagCode == kText || (kind == 2 && e->tagCode == kImg)) return e;
  }
  return nullptr;
}

// One selected element outside the format makes the answer FALSE. Blocks count as matching, and so
// does a subtree with nothing selected, so TRUE alone does not show that a selection exists.
BOOL Element::GetSelectionFormatState(LONG code) {
  const bool listFormat = code == kOl || code == kUl;
  const char* alignment = AlignmentOf(code);
  auto underFormat = [&](const Element* e) {
    if (!e->selected || e->tagCode == code || e->isBlock) return true;
    for (const Element* a = e->parent; a; a = a->parent) {
      if (a->tagCode == code) return true;
      CString align;
      if (alignment && a->tagCode == kDiv && a->GetAttribute("align", align) &&
          align.CompareNoCase(alignment) == 0)
        return true;
      // Tested after the match, so a list that is itself the format asked for is found before it
      // would end the search.
      if (EndsFormatSearch(a, listFormat)) return false;
    }
    return false;
  };
  for (Element* e = this; e; e = NextInSubtree(e, this)) {
    if (!underFormat(e)) return FALSE;
  }
  return TRUE;
}

BOOL Element::IsSelectionUnderTag(const CString& name, const CString& className) {
  const bool listFormat = name == "ol" || name == "ul";
  auto underTag = [&](const Element* e) {
    if (!e->selected || e->isBlock || (e->GetTagName() == name && ClassMatches(e, className)))
      return true;
    for (const Element* a = e->parent; a; a = a->parent) {
      if (a->GetTagName() == name && ClassMatches(a, className)) return true;
      if (EndsFormatSearch(a, listFormat)) return false;
    }
    return false;
  };
  for (Element* e = this; e; e = NextInSubtree(e, this)) {
    if (!underTag(e)) return FALSE;
  }
  return TRUE;
}
