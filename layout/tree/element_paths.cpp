// An element's place in the tree as text: the tags around it, its ancestor path in the forms
// the control hands out, its attributes as XML, and the plain text of a subtree. Every walk
// is a loop: up the ancestors, or over the subtree in document order.
#include "layout/tree/element_paths.h"

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/internal_error.h"
#include "layout/tree/element.h"
#include "layout/tree/markup_text.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_walk.h"

using namespace element_markup;

namespace {

bool IsTextRun(const Element* e) { return e->tagCode == tag_code::kText; }

void AppendEscaped(StrBuf& out, const CString& text) {
  out.AppendXmlEscaped(text.GetString(), text.GetLength());
}

void AppendEndTag(StrBuf& out, const Element& e) {
  out.AppendBytes("</", 2);
  out.Append(e.GetTagName().GetString());
  out.AppendChar('>');
}

// Joins parts gathered from the element up to the root, so that the root's comes first.
void JoinFromRoot(const std::vector<StrBuf>& parts, StrBuf& out) {
  out.Empty();
  for (auto part = parts.rbegin(); part != parts.rend(); ++part) out.Append(*part);
}

// Appends one element's share of the path. The separators of the slash forms belong to the part
// itself, while the commas of kTagNames are left to the caller; an unknown mode adds nothing.
void AppendPathPart(StrBuf& part, Element& e, int mode) {
  using namespace element_path;
  const CString& name = e.GetTagName();
  switch (mode) {
    case kTagNames:
      part.Append(name.GetString());
      return;
    case kXml:
    case kXmlClassOnly:
      part.Append("<elt><name>");
      AppendEscaped(part, name);
      // GetIndex counts from 0 and the written forms from 1, so index 0 comes out as 1 here and in
      // kIndexed.
      part.Append(StrBuf().Format("</name><index>%d</index>", e.GetIndex() + 1));
      for (const auto& [attribute, value] : e.attributes) {
        if (mode == kXmlClassOnly && attribute != "class") continue;
        part.Append("<attr><name>");
        AppendEscaped(part, attribute);
        part.Append("</name><value>");
        AppendEscaped(part, value);
        part.Append("</value></attr>");
      }
      part.Append("</elt>");
      return;
    case kSlashes:
      part.AppendChar('/');
      part.Append(name.GetString());
      return;
    case kIndexed:
      part.AppendChar('/');
      part.Append(name.GetString());
      part.Append(StrBuf().Format("[%d]", e.GetIndex() + 1));
      return;
    default:
      return;
  }
}

}  // namespace

// Wraps markup in the tags of this element and its ancestors, up to but without the one holding
// stopId, or up to the root when none on the way holds it. With body as the stop, "x" for a b
// inside a p becomes <p><b>x</b></p>, attributes aside. Returns 0 and leaves markup alone when
// this element is itself the stop.
BOOL Element::GetTagCodeWithParent(StrBuf& markup, DWORD stopId, BOOL skipId) const {
  if (GetID() == stopId) return 0;
  Guarded("GetTagCodeWithParent", [&] {
    std::vector<const Element*> wrappers;  // this element first
    for (const Element* e = this; e && e->GetID() != stopId; e = e->parent) wrappers.push_back(e);
    StrBuf result;
    for (auto e = wrappers.rbegin(); e != wrappers.rend(); ++e) {
      // A text run has no tags: its escaped text goes in front of markup, and the closing loop
      // below passes it over.
      if (IsTextRun(*e)) {
        result.AppendXmlEscaped((*e)->text.GetBuffer(), (*e)->text.GetLength());
        continue;
      }
      // The last argument is true for every ancestor; skipId decides only for this element.
      AppendStartTagOpening(result, **e, *e != this || skipId);
      result.AppendChar('>');
    }
    result.Append(markup);
    for (const Element* e : wrappers)
      if (!IsTextRun(e)) AppendEndTag(result, *e);
    // The result is built apart and handed over last, so markup keeps its old text if a step above
    // throws.
    markup.TakeFrom(result);
  }, ReportException);
  return 1;
}

// Start tags without attributes, the root's first. A text run ends the path with its ID and its
// unescaped text: a run with ID 42 and text "hi" in a p under body gives <body><p><0000002A hi>.
BOOL Element::GetAncestorTagPath(StrBuf& out) const {
  std::vector<StrBuf> parts;
  StrBuf own;
  if (IsTextRun(this)) {
    own.Format("<%08X ", GetID());
    own.Append(text);
  } else {
    own.AppendChar('<');
    own.Append(GetTagName().GetString());
  }
  own.AppendChar('>');
  parts.push_back(std::move(own));
  for (const Element* e = parent; e; e = e->parent) {
    StrBuf part("<");
    part.Append(e->GetTagName().GetString());
    part.AppendChar('>');
    parts.push_back(std::move(part));
  }
  JoinFromRoot(parts, out);
  return 1;
}

void BuildElementPath(Element* element, StrBuf& out, int mode) {
  if (!element) return;
  std::vector<StrBuf> parts;
  for (Element* e = element; e; e = e->parent) {
    if (IsTextRun(e)) continue;
    StrBuf part;
    AppendPathPart(part, *e, mode);
    parts.push_back(std::move(part));
  }
  // Only the tag names need something put between the parts; the other forms join as they are.
  if (mode != element_path::kTagNames) {
    JoinFromRoot(parts, out);
    return;
  }
  out.Empty();
  for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
    if (part != parts.rbegin()) out.AppendChar(',');
    out.Append(*part);
  }
}

void BuildAttributeXml(const Element* element, StrBuf& out) {
  if (!element) return;
  out = "<attributes>";
  for (const auto& [name, value] : element->attributes) {
    out.Append("<attr><name>");
    AppendEscaped(out, name);
    out.Append("</name><value>");
    AppendEscaped(out, value);
    out.Append("</value></attr>");
  }
  out.Append("</attributes>");
}

namespace {

// Appends one run and moves state on. An empty run returns before state is touched, so a separator
// that is due stays due for the next run with text.
void CollectRun(Element& run, StrBuf& out, int& state, int mode, int start, int length,
                int* range, std::vector<CollectedRun>* runs) {
  using namespace collect_state;
  if (run.text.IsEmpty()) return;
  // Nothing to separate from at the very start.
  if ((state & kSeparator) && !(state & kEndsWithSpace) && !out.IsEmpty()) out.AppendChar(' ');
  // Taken after the separating space, so offsets point at the run's first character: with "ab" and
  // "cd" in two paragraphs, the second run begins at 3.
  const int e = out.GetLength();
  if (runs) runs->push_back({&run, e});
  // Reads the selection the run had before mode 1 below can change it. The start is set once,
  // while the end moves on with each selected run.
  if (run.selected && range) {
    if (range[0] < 0) range[0] = e + run.selectionStart;
    range[1] = e + run.selectionEnd;
  }
  out.Append(run.text);
  const int end = out.GetLength();
  // Assigning state, not adding to it, clears the separator just dealt with. The run was not
  // empty, so there is a last byte to look at.
  state = out.GetBuffer()[end - 1] == ' ' ? kText | kEndsWithSpace : kText;
  // A selection from the very first character counts too.
  if (mode == 1 && length > 0 && start >= 0 && e < start + length && start < end) {
    // The overlap is turned into offsets within the run and clamped to it: for "cd" at 3, start 4
    // and length 5 select from 1 to 2. Runs outside the span keep whatever selection they had.
    run.selected = TRUE;
    run.selectionStart = std::max(start - e, 0);
    run.selectionEnd = std::min(start + length - e, run.text.GetLength());
  }
}

bool StartsSeparatedText(const Element& e) {
  return e.isBlock || e.tagCode == tag_code::kBr || e.tagCode == tag_code::kImg ||
         e.tagCode == tag_code::kHr;
}

}  // namespace

// state goes in and out, so a caller can carry a due separator or a trailing space from one
// subtree to the next while appending to the same out. A null element changes nothing and still
// returns 1.
BOOL CollectText(Element* element, StrBuf& out, int& state, int mode, int start, int length,
                 int* range, std::vector<CollectedRun>* runs) {
  if (!element) return 1;
  for (Element* e = element; e; e = NextInSubtree(e, element)) {
    if (IsTextRun(e))
      CollectRun(*e, out, state, mode, start, length, range, runs);
    else if (StartsSeparatedText(*e))
      state |= collect_state::kSeparator;
  }
  return 1;
}
