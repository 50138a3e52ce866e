// Inserting an XHTML fragment at the caret or beside a child: the fragment is parsed first (a
// fragment that does not parse leaves the tree as it was), then the insertion climbs from the
// element to the first ancestor that may hold it, splitting what it passes.
#include <vector>

#include "layout/tree/element_host.h"
#include "foundation/internal_error.h"
#include "foundation/services/control_services.h"
#include "layout/kinds/element_factory.h"
#include "layout/kinds/text_run.h"
#include "layout/tree/element.h"
#include "layout/tree/element_names.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_edits.h"
#include "layout/tree/tree_helpers.h"
#include "platform/xml/xml_document.h"

namespace {

using namespace tag_code;

constexpr char kNoBreakSpace[] = "\xC2\xA0";
constexpr char kLinkSeparator[] = " | ";

bool IsBlank(std::string_view text) {
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
  }
  return true;
}

// The fragment's top-level nodes, parsed once before anything changes. The fragment comes
// from pastes, inserted XML and subdocuments: the parser reads no network, DTD or outside
// entity (the platform's XML layer never does).
class Fragment {
 public:
  bool Parse(const CString& markup, const CString& namespaces) {
    CString text = markup;
    // A hard space stays one: the parser knows no "&nbsp;".
    text.Replace("&nbsp;", "&#160;");
    dom_ = XmlDocument::Create();
    if (!dom_) return false;
    dom_.setPreserveWhiteSpace(true);
    wrapped_ = !namespaces.IsEmpty();
    if (wrapped_) text = "<_anamespace " + namespaces + ">" + text + "</_anamespace>";
    if (!dom_.loadXML(text.str())) return false;
    XmlNode top = dom_.documentElement();
    if (!wrapped_) {
      nodes_.push_back(top);
      return true;
    }
    // Every top-level node of the wrapper, the white space between them passed over.
    for (XmlNode n = top.firstChild(); n; n = n.nextSibling()) {
      if (n.nodeType() == NODE_TEXT && IsBlank(n.storedText())) continue;
      if (n.nodeType() == NODE_ELEMENT || n.nodeType() == NODE_TEXT ||
          n.nodeType() == NODE_CDATA_SECTION)
        nodes_.push_back(n);
    }
    return !nodes_.empty();
  }

  const std::vector<XmlNode>& nodes() const { return nodes_; }

 private:
  XmlDocument dom_;
  bool wrapped_ = false;
  std::vector<XmlNode> nodes_;
};

CString NamespacesOf(const Element* e) {
  const ControlServices* control = e->owner ? e->owner->GetControl() : nullptr;
  return control ? control->GetNamespaces() : CString();
}

Element* Make(const Element* like, const CString& tag) {
  return CreateElement(tag, like->creationContext, like->root, like->owner);
}

// The element a top-level node becomes (not yet built from it).
Element* ElementFor(const Element* like, const XmlNode& node) {
  if (node.nodeType() != NODE_ELEMENT) {
    Element* run = Make(like, "");
    if (!run) return nullptr;
    run->text = node.text().c_str();
    static_cast<Text*>(run)->NormalizeWhitespace();
    return run;
  }
  CString name(node.nodeName());
  if (const char* known = element_names::FindCaseFoldName(name)) name = known;
  return Make(like, name);
}

bool HoldsOnlyEmptyRuns(const Element* e) {
  for (Element* c = e->firstChild; c; c = c->nextSibling) {
    if (!c->IsEmptyTextRun()) return false;
  }
  return true;
}

// Block content cannot go into a p, a heading, an inline element or anything inside a p or a
// heading.
bool RefusesBlocks(const Element* e) {
  return e->tagCode == kP || e->isHeading || e->isInline || GetEnclosingHeadingOrParagraph(e);
}

// A split-off block other than p that holds nothing but empty runs becomes a p.
void MakeParagraphOf(Element* block) {
  Element* p = Make(block, "p");
  if (!p || !block->parent->InsertChild(p, block->GetID(), TRUE)) {
    delete p;
    return;
  }
  block->MoveChildren(p, 0, TRUE, 0, 0);
  block->parent->DeleteElement(block);
  p->StyleChanged(1);
}

Element* SiblingSkippingEmptyRuns(Element* e, bool forward) {
  Element* s = forward ? e->nextSibling : e->prevSibling;
  while (s && s->IsEmptyTextRun()) s = forward ? s->nextSibling : s->prevSibling;
  return s;
}

// A new link is kept apart from a neighbouring link by " | ".
void SeparateLinks(Element* link) {
  Element* holder = link->parent;
  for (bool forward : {true, false}) {
    Element* s = SiblingSkippingEmptyRuns(link, forward);
    if (!s || s->tagCode != kA) continue;
    if (Element* run = Make(link, "")) {
      run->text = kLinkSeparator;
      if (!holder->InsertChild(run, link->GetID(), forward)) delete run;
    }
  }
}

// Steps 5 to 10 of the insertion, at the element: each top-level node becomes an element put
// at the reference (then after the one before it); a loose inline element in the body gets a
// paragraph of its own. The first element put in place.
Element* InsertNodes(Element* into, const std::vector<XmlNode>& nodes, DWORD reference,
                     BOOL after) {
  Element* first = nullptr;
  for (const XmlNode& node : nodes) {
    Element* made = ElementFor(into, node);
    if (!made) continue;
    Element* placed = made;
    Element* paragraph = nullptr;
    if (into->tagCode == kBody && made->isInline && made->tagCode != kComment &&
        made->tagCode != kScript) {
      paragraph = Make(into, "p");
      if (!paragraph || !paragraph->AppendChild(made)) {
        delete paragraph;
        delete made;
        continue;
      }
      placed = paragraph;
    }
    BOOL linked;
    if (reference) {
      placed->InheritStyle(into, 1);
      linked = into->InsertChild(placed, reference, after);
    } else if (after) {
      linked = into->AppendChild(placed);
    } else {
      placed->InheritStyle(into, 1);
      linked = into->InsertChild(placed, 0, FALSE);
    }
    if (!linked && !placed->IsLinked()) {
      delete placed;
      continue;
    }
    if (made->tagCode == kA) SeparateLinks(made);
    if (node.nodeType() == NODE_ELEMENT) made->LoadFromNode(node, FALSE, FALSE);
    if (paragraph) {
      if (Element* run = Make(into, "")) {
        if (paragraph->AppendChild(run)) run->MakeCurrent();
        else delete run;
      }
    } else if (made->isBlock) {
      int state = 2;
      made->InsertCaretPlaces(state);
    }
    RestyleInList(placed);
    if (!first) first = placed;
    // The next node follows this one.
    reference = placed->GetID();
    after = TRUE;
  }
  return first;
}

}  // namespace

Element* Element::InsertTagText(const CString& markup, DWORD referenceId, BOOL after, BOOL force,
                                BOOL block) {
  return Guarded(
      "InsertTagText", static_cast<Element*>(nullptr),
      [&]() -> Element* {
        Fragment fragment;
        if (!fragment.Parse(markup, NamespacesOf(this))) return nullptr;
        ElementDocument* doc = GetDocument();
        Element* e = this;
        DWORD reference = referenceId;
        for (;;) {
          const bool run = e->tagCode == kText;
          // The placeholder of an empty paragraph gives way; a no-break space that is part of
          // the text stays.
          if (run && e->caretOffset <= 1 && e->text.Equals(kNoBreakSpace)) {
            e->text.Empty();
            e->caretOffset = 0;
          }
          if (e->splitWhenEmpty || force) {
            if (!block || !RefusesBlocks(e))
              return InsertNodes(e, fragment.nodes(), reference, after);
            Element* second = e->BreakElement(reference, FALSE);
            if (second && second->isBlock && second->tagCode != kP && HoldsOnlyEmptyRuns(second))
              MakeParagraphOf(second);
            if (!e->parent) return nullptr;
            reference = e->GetID();
            e = e->parent;
            continue;
          }
          const LONG caret = e->caretOffset;
          const bool atStart = caret == 0, atEnd = caret >= e->text.GetLength();
          Element* holder = e->parent;
          if (!holder) return nullptr;
          if (run && (atStart || atEnd) && holder->isInline && holder->parent) {
            Element* grand = holder->parent;
            if (e->text.IsEmpty()) {
              holder->UnlinkChild(e);
              grand->InsertChild(e, holder->GetID(), caret != 0);
              reference = e->GetID();
            } else {
              Element* empty = Make(e, "");
              if (!empty) return nullptr;
              grand->InsertChild(empty, holder->GetID(), caret != 0);
              empty->MakeCurrent();
              reference = holder->GetID();
              after = caret != 0;
            }
            e = grand;
            continue;
          }
          if (run && holder->tagCode == kDiv && ((atEnd && after) || atStart)) {
            if (atEnd && after && e->text.GetLength() >= 1) {
              if (Element* empty = Make(e, "")) {
                if (holder->InsertChild(empty, e->GetID(), TRUE)) empty->MakeCurrent();
                else delete empty;
              }
            } else {
              after = FALSE;
            }
            reference = e->GetID();
            e = holder;
            continue;
          }
          // Split here and go on in the parent beside the first part.
          Element* second = e->BreakElement(reference, FALSE);
          const bool plainHolder =
              holder->tagCode == kBody || holder->isCell || holder->tagCode == kDiv;
          if (plainHolder && e->IsEmptyTextRun() && second && second->IsEmptyTextRun() && doc &&
              doc->cursorElement == second) {
            doc->cursorElement = nullptr;
            holder->DeleteElement(second);
            if (holder->tagCode != kDiv) after = FALSE;
          }
          reference = e->GetID();
          e = holder;
        }
      },
      ReportException);
}
