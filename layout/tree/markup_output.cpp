// Raw element markup: a subtree written by the base rule in one loop over it, and the markup of
// its selected part. Kinds that write themselves (text runs, comments, scripts...) are asked
// for their own markup; the walk never recurses.
#include <string>
#include <vector>

#include "layout/tree/element_host.h"
#include "foundation/services/control_services.h"
#include "layout/flow/line_index.h"
#include "layout/tree/element.h"
#include "layout/tree/markup_text.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/writer_flags.h"
#include "platform/xml/xml_escape.h"

using namespace element_markup;
namespace wf = writer_flags;

namespace element_markup {

void AppendTabs(StrBuf& out, int count) {
  for (int i = 0; i < count; ++i) out.AppendChar('\t');
}

void AppendLineEnd(StrBuf& out) { out.AppendBytes("\r\n", 2); }

void AppendAttribute(StrBuf& out, const char* name, const char* value) {
  out.AppendChar(' ');
  out.AppendXmlEscaped(name, static_cast<int>(std::char_traits<char>::length(name)));
  out.AppendBytes("=\"", 2);
  out.Append(EscapeXmlAttributeValue(value).c_str());
  out.AppendChar('"');
}

void AppendStartTagOpening(StrBuf& out, const Element& e, bool skipId) {
  out.AppendChar('<');
  out.Append(e.GetTagName().GetString());
  for (const auto& [name, value] : e.attributes) {
    if (skipId && name == "id") continue;
    AppendAttribute(out, name.GetString(), value.GetString());
  }
}

}  // namespace element_markup

namespace {

// A row laid out right to left holds its cells in reverse: they are written in document order.
bool ChildrenReversed(const Element& e) { return e.tagCode == tag_code::kTr && e.Style().rtl; }
const Element* FirstChildInOrder(const Element& e) {
  return ChildrenReversed(e) ? e.lastChild : e.firstChild;
}
const Element* NextInOrder(const Element& parent, const Element& child) {
  return ChildrenReversed(parent) ? child.prevSibling : child.nextSibling;
}

bool IsTextRun(const Element* e) { return e && e->tagCode == tag_code::kText; }

// A p that would vanish on a round trip: no children, or only text runs of spaces.
bool IsBlankParagraph(const Element& p) {
  for (const Element* c = p.firstChild; c; c = c->nextSibling) {
    if (!IsTextRun(c)) return false;
    for (const char* ch = c->text.GetBuffer(); *ch; ++ch)
      if (*ch != ' ') return false;
  }
  return true;
}

// The attributes the writer adds of its own after the element's: marks the markup needs and, in
// the debug form, the layout values, each a name="value" pair so that the text stays XML.
void AppendAddedAttributes(StrBuf& out, const Element& e, int flags) {
  if ((flags & wf::kMarkSelectedDiv) && e.tagCode == tag_code::kDiv && e.selected)
    AppendAttribute(out, "divselected", "yes");
  if (e.tagCode == tag_code::kBdo && !e.attributes.Find("dir")) AppendAttribute(out, "dir", "rtl");
  if (e.tagCode == tag_code::kImg && !e.attributes.Find("alt")) AppendAttribute(out, "alt", "");
  if (!(flags & wf::kDebug)) return;
  StrBuf values;
  if (e.GetWrapGroup() != 0) out.Append(values.Format(" inlineid=\"%08X\"", e.GetWrapGroup()));
  if (e.selected || e.cellSelected) out.Append(" Selected=\"TRUE\"");
  out.Append(values.Format(" offset=\"%d:%d\" area=\"%d:%d\" ID=\"%08X\" Inline=\"%d\" LnMark=\"%08X\"",
                           e.position.x, flow::PlaceOf(e).y, e.box.right - e.box.left,
                           e.box.bottom - e.box.top, e.GetID(), e.wrapState, e.lineMark));
  const RECT& a = e.contentArea;
  const RECT& s = e.specifiedBox;
  out.Append(values.Format(" max=\"%d,%d,%d,%d\" min=\"%d,%d,%d,%d\"", a.left, a.top, a.right,
                           a.bottom, s.left, s.top, s.right, s.bottom));
  const RECT& c = e.containingArea;
  out.Append(values.Format(" containermax=\"%d-%d\" box=\"%d\" resizing=\"%d\"", c.right - c.left,
                           c.bottom - c.top, e.Style().width, e.Extra().resizingState));
}

// Two neighbours written as one element: both inline and written by the base rule, of one tag
// name (the tag code alone is shared by every element the factory does not know: del and ins)
// with the same attributes. Kinds that write themselves whole (a comment, a script, a
// sub-document's empty tag) and empty elements are never merged: their tags are all they have.
bool CanMerge(const Element* previous, const Element& child, int flags) {
  auto byBaseRule = [flags](const Element& e) {
    return !e.WritesItself(flags) && !e.selfClosing && !e.contentOnly;
  };
  return previous && child.isInline && byBaseRule(child) && byBaseRule(*previous) &&
         child.HasSameAttributes(previous) && child.GetTagName() == previous->GetTagName();
}

// Removes the output's last tag: the end tag of the element a merge continues.
void EraseLastTag(StrBuf& out) {
  const char* text = out.GetBuffer();
  int close = out.GetLength() - 1;
  while (close >= 0 && text[close] != '>') --close;
  int open = close;
  while (open >= 0 && text[open] != '<') --open;
  if (open >= 0) out.Delete(open, close - open + 1);
}

class SubtreeWriter {
 public:
  explicit SubtreeWriter(StrBuf& out) : out_(out) {}

  void Write(const Element& top, int level, int flags) {
    Open(top, level, flags, false);
    while (!stack_.empty()) {
      Frame& frame = stack_.back();
      if (const Element* child = frame.next) {
        frame.next = NextInOrder(*frame.element, *child);
        WriteChild(frame, *child);  // may push a frame: `frame` is not used after it
        continue;
      }
      const Frame done = frame;
      stack_.pop_back();
      Close(done);
    }
  }

 private:
  // One element whose children are being written.
  struct Frame {
    const Element* element;
    const Element* next;      // the child to write next
    const Element* previous;  // the child written last
    int level;
    int flags;
  };

  bool TextOnly(const Frame& f) const { return (f.flags & wf::kTextOnly) != 0; }
  bool Indent(const Frame& f) const { return (f.flags & wf::kIndent) != 0; }

  void WriteChild(Frame& f, const Element& child) {
    if (TextOnly(f)) {
      WriteElement(child, f.level, f.flags, false);
      return;
    }
    int flags = f.flags;
    if (IsTextRun(&child)) {
      // Only the first of consecutive runs is indented.
      if (IsTextRun(f.previous) && !(f.flags & wf::kDebug)) flags = 0;
    } else if (Indent(f) && IsTextRun(f.previous)) {
      AppendLineEnd(out_);
    }
    bool merge = (f.flags & wf::kMerge) && CanMerge(f.previous, child, flags);
    if (merge) EraseLastTag(out_);
    f.previous = &child;
    WriteElement(child, f.level + 1, flags, merge);
  }

  void WriteElement(const Element& e, int level, int flags, bool omitStartTag) {
    if (!e.WritesItself(flags)) {
      Open(e, level, flags, omitStartTag);
      return;
    }
    e.WriteMarkup(scratch_, level, flags);
    out_.Append(scratch_);
  }

  // The start tag; a frame for the children unless the element ends with its start tag.
  void Open(const Element& e, int level, int flags, bool omitStartTag) {
    const Frame frame{&e, (flags & wf::kTagsOnly) ? nullptr : FirstChildInOrder(e), nullptr,
                      level, flags};
    if ((flags & wf::kTextOnly) || e.contentOnly) {
      stack_.push_back(frame);
      return;
    }
    bool indent = (flags & wf::kIndent) != 0;
    if (indent) AppendTabs(out_, level);
    if (!omitStartTag) {
      AppendStartTagOpening(out_, e);
      AppendAddedAttributes(out_, e, flags);
    }
    if (e.selfClosing) {
      out_.Append(" />");
      if (indent) AppendLineEnd(out_);
      return;
    }
    if (!omitStartTag) out_.AppendChar('>');
    if (indent) AppendLineEnd(out_);
    stack_.push_back(frame);
  }

  void Close(const Frame& f) {
    if (TextOnly(f)) return;
    const Element& e = *f.element;
    if (e.tagCode == tag_code::kP && IsBlankParagraph(e)) out_.Append("&#160;");
    if (Indent(f)) {
      if (IsTextRun(f.previous)) AppendLineEnd(out_);
      AppendTabs(out_, f.level);
    }
    if (e.contentOnly) return;
    out_.AppendBytes("</", 2);
    out_.Append(e.GetTagName().GetString());
    out_.AppendChar('>');
    if (Indent(f)) AppendLineEnd(out_);
  }

  StrBuf& out_;
  StrBuf scratch_;  // the markup of a kind that writes itself, reused for every one
  std::vector<Frame> stack_;
};

}  // namespace

void Element::WriteMarkup(StrBuf& out, int level, int flags) const {
  out.Empty();
  SubtreeWriter(out).Write(*this, level, flags);
}

bool Element::WritesItself(int) const { return false; }

namespace {

// The selected part of a subtree: a selected element whole, inside the start and end tags of
// each unselected ancestor that holds selected content. An ancestor's start tag is written when
// it is entered and taken back when nothing below it was selected.
class SelectionWriter {
 public:
  SelectionWriter(StrBuf& out, int mode) : out_(out), mode_(mode) {}

  // Whether anything below top (or top itself) was selected.
  bool Write(const Element& top) {
    if (WriteSelected(top)) return true;
    Open(top);
    bool answered = false;
    while (!stack_.empty()) {
      Frame& frame = stack_.back();
      if (const Element* child = frame.next) {
        frame.next = NextInOrder(*frame.element, *child);
        if (WriteSelected(*child))
          frame.answered = true;
        else if (!IsTextRun(child))
          Open(*child);  // may push a frame: `frame` is not used after it
        continue;
      }
      const Frame done = frame;
      stack_.pop_back();
      if (!done.answered) {
        out_.Truncate(done.mark);
        continue;
      }
      if (done.ownTags) {
        out_.AppendBytes("</", 2);
        out_.Append(done.element->GetTagName().GetString());
        out_.AppendChar('>');
      }
      if (stack_.empty())
        answered = true;
      else
        stack_.back().answered = true;
    }
    return answered;
  }

 private:
  struct Frame {
    const Element* element;
    const Element* next;
    int mark;      // the output's length before the element's start tag
    bool ownTags;  // a custom element holding a sub-document gives only its content
    bool answered;
  };

  // A text run gives its selected characters, a selected element itself whole.
  bool WriteSelected(const Element& e) {
    if (IsTextRun(&e)) {
      if (!e.GetSelectionCode(scratch_, mode_)) return false;
    } else if (e.selected) {
      e.WriteMarkup(scratch_, 0, mode_ == 2 ? wf::kMarkSelectedDiv | wf::kCompact : wf::kCompact);
    } else {
      return false;
    }
    out_.Append(scratch_);
    return true;
  }

  void Open(const Element& e) {
    Frame frame{&e, FirstChildInOrder(e), out_.GetLength(),
                !(e.tagCode == tag_code::kCustom && e.contentOnly), false};
    if (frame.ownTags) {
      AppendStartTagOpening(out_, e);
      const ControlServices* control = e.owner ? e.owner->GetControl() : nullptr;
      if (e.tagCode == tag_code::kBody && control && !control->GetNamespaces().IsEmpty()) {
        out_.AppendChar(' ');
        out_.Append(control->GetNamespaces().GetString());
      }
      out_.AppendChar('>');
    }
    stack_.push_back(frame);
  }

  StrBuf& out_;
  int mode_;
  StrBuf scratch_;
  std::vector<Frame> stack_;
};

}  // namespace

BOOL Element::GetSelectionCode(StrBuf& out, int mode) const {
  StrBuf markup;
  if (!SelectionWriter(markup, mode).Write(*this)) return FALSE;
  out.TakeFrom(markup);
  return TRUE;
}
