// The passes that reshape neighbours: merging, line breaks beside phrase elements, and the
// paragraphs of cells and quotes.
#include <string_view>

#include "editing/markup/markup_node.h"
#include "editing/markup/markup_tags.h"
#include "editing/markup/markup_walk.h"

using namespace markup_category;

namespace {

bool SameAttributes(const MarkupNode& a, const MarkupNode& b) {
  if (a.attributes.GetCount() != b.attributes.GetCount()) return false;
  for (const AttributeMap::Entry& entry : b.attributes) {
    const CString* value = a.attributes.Find(entry.first);
    if (!value || *value != entry.second) return false;
  }
  return true;
}

// Text merges with text; an element with an element of its name and attributes when it is
// inline, unknown or one of the tags that may be joined. Comments and elements without
// children never merge: each stands for itself (a column, a placeholder, a remark).
bool CanMerge(const MarkupNode& previous, const MarkupNode& child) {
  if (child.name != previous.name || child.Is("br") || child.Is("img")) return false;
  if (child.IsText()) return true;
  if (child.IsComment() || !child.firstChild || !previous.firstChild) return false;
  if (!child.unknown && !(child.GetCategory() & kInline) &&
      !child.IsOneOf({"sup", "sub", "strong", "b", "i", "u", "a", "span", "em", "ul", "blockquote", "ol"}))
    return false;
  return SameAttributes(previous, child);
}

bool IsPhraseElement(const MarkupNode& n) {
  if (n.IsText() || n.IsComment()) return false;
  int category = n.GetCategory();
  if ((category & kInline) && (category & kUnknownTag)) return true;
  return n.IsOneOf({"b", "i", "strong", "em", "span", "abbr", "dfn", "code", "acronym", "cite", "kbd",
                   "samp", "var", "q", "label", "bdo", "big", "small", "tt"});
}

bool IsInlineOrText(const MarkupNode& n) { return (n.GetCategory() & (kInline | kText)) != 0; }

// Whether a leading run holds anything to give a paragraph: text with a visible character, or
// an element other than a comment.
bool RunHasContent(const MarkupNode* first, const MarkupNode* end) {
  for (const MarkupNode* c = first; c != end; c = c->nextSibling) {
    if (c->IsComment()) continue;
    if (!c->IsText()) return true;
    for (const char* ch = c->text.GetBuffer(); *ch; ++ch)
      if (*ch != ' ' && *ch != '\t' && *ch != '\r' && *ch != '\n') return true;
  }
  return false;
}

// Moves first up to (not including) end into a new p put before end's place at the front.
void WrapInParagraph(MarkupNode& node, MarkupNode* first, MarkupNode* end) {
  MarkupNode* p = node.InsertChildBefore(node.NewNode("p"), first);
  for (MarkupNode* c = first; c != end;) {
    MarkupNode* next = c->nextSibling;
    p->AppendChild(node.DetachChild(c));
    c = next;
  }
}

void MoveLineBreaksOutOfInline(MarkupNode& node) {
  for (MarkupNode* c = node.firstChild; c; c = c->nextSibling) {
    if (c->IsText() || c->IsComment() || !(c->GetCategory() & kInline)) continue;
    while (c->firstChild && c->firstChild->Is("br")) node.InsertChildBefore(c->DetachChild(c->firstChild), c);
    while (c->lastChild && c->lastChild->Is("br"))
      node.InsertChildBefore(c->DetachChild(c->lastChild), c->nextSibling);
  }
}

bool HasParagraphChild(const MarkupNode& node) {
  for (const MarkupNode* c = node.firstChild; c; c = c->nextSibling)
    if (c->Is("p")) return true;
  return false;
}

}  // namespace

int MarkupNode::MergeAdjacentSiblings() {
  int merged = 0;
  WalkPreOrder(*this, [&](MarkupNode& n) {
    MarkupNode* previous = n.firstChild;
    for (MarkupNode* c = previous ? previous->nextSibling : nullptr; c;) {
      MarkupNode* next = c->nextSibling;
      if (CanMerge(*previous, *c)) {
        c->MoveChildrenTo(previous, nullptr);
        n.DeleteChild(c);
        merged = 1;
      } else {
        previous = c;
      }
      c = next;
    }
  });
  return merged;
}

int MarkupNode::CleanPhraseElements() {
  WalkPreOrder(*this, [](MarkupNode& n) {
    MarkupNode* pending = nullptr;
    for (MarkupNode* c = n.firstChild; c;) {
      MarkupNode* next = c->nextSibling;
      if (c->Is("br")) {
        if (pending && IsPhraseElement(*pending))
          pending->AppendChild(n.DetachChild(c));
        else
          pending = c;
      } else if (IsPhraseElement(*c)) {
        if (pending && pending->Is("br")) {
          c->InsertChildBefore(n.DetachChild(pending), c->firstChild);
          pending = nullptr;
        } else {
          pending = c;
        }
      } else {
        pending = nullptr;
      }
      c = next;
    }
  });
  return 1;
}

int MarkupNode::FixCaptionBlockquote(int /*mode: no effect*/) {
  WalkPreOrder(*this, [](MarkupNode& n) {
    MoveLineBreaksOutOfInline(n);
    if (n.IsOneOf({"td", "th", "dd", "div", "caption", "blockquote"}) && HasParagraphChild(n)) {
      MarkupNode* end = n.firstChild;
      while (end && IsInlineOrText(*end)) end = end->nextSibling;
      // Only a run with something in it: an empty paragraph put first would grow the document
      // on every round trip.
      if (RunHasContent(n.firstChild, end)) WrapInParagraph(n, n.firstChild, end);
    }
    if (n.Is("blockquote") && n.firstChild) {
      std::string_view first = n.firstChild->name.str();
      if (!markup_tags::IsBlockTag(first) && !markup_tags::IsListTag(first) && !markup_tags::IsHeadingTag(first))
        WrapInParagraph(n, n.firstChild, nullptr);
    }
  });
  return 1;
}
