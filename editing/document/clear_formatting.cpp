/*
 * Strips formatting from the ancestors of one element, walking from its parent up to, but not
 * including, the body or root. An ancestor is skipped, stripped of its attributes, unwrapped or
 * swapped for a p, depending on lock, tag and content. The starting element itself is not a
 * candidate. The whole walk runs under one guard, after a single WillModify.
 */
#include <vector>

#include "editing/document/document.h"
#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "layout/kinds/element_factory.h"
#include "layout/style/style_queries.h"
#include "layout/tree/element.h"
#include "layout/tree/element_names.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_helpers.h"

namespace {

// Options: a div counts as a formatting element.
constexpr DWORD kDivIsFormatting = 0x800;

// Elements that give the document its structure rather than a look of their own.
const char* const kStructuralNames[] = {
    "p",       "img",    "html",     "head",   "title",  "base",     "link",     "meta",
    "script",  "style",  "body",     "form",   "noscript", "legend", "optgroup", "option",
    "input",   "object", "param",    "label",  "button", "textarea", "select",   "caption",
    "col",     "colgroup", "thead",  "tbody",  "tfoot",  "td",       "th",       "tr",
    "table",   "a",      "li",       "ul",     "ol",     "dl",       "dt",       "dd",
    "map",     nullptr};

void Unwrap(Element* element) {
  if (Element* parent = element->parent) {
    parent->UnwrapChild(element->GetID());
    parent->StyleChanged(0);
  }
}

}  // namespace

void DOCUMENT::RemoveUnexpectTag(Element* element) {
  if (!element) return;
  Guarded("DOCUMENT::RemoveUnexpectTag", [&] {
    WillModify();
    const bool divIsFormatting = owner && (owner->GetOptions() & kDivIsFormatting);
    for (Element* a = element->parent; a && a != root && a->tagCode != tag_code::kBody;) {
      // Read before any change, because the branches below may take a out of the tree and the walk
      // still has to go on upwards.
      Element* parent = a->parent;
      if (IsElementLocked(a, true, false, false)) {
        a = parent;
        continue;
      }
      bool isDiv = a->tagCode == tag_code::kDiv;
      // Without the option, or without an owner, a div is left as it is, style and class included.
      // For a b in a div in a td with the option set, the b is unwrapped, the div becomes a p and
      // the td loses its style and class.
      if ((isDiv && !divIsFormatting) ||
          (!isDiv && element_names::IsInTable(kStructuralNames, a->GetTagName()))) {
        if (!isDiv) {
          a->SetAttribute("style", "");
          a->SetAttribute("class", "");
          a->StyleChanged(1);
        }
      } else if (a->isBlock || isDiv) {
        // One holding blocks is unwrapped: a p must not hold them.
        if (ContainsBlock(a, false)) {
          Unwrap(a);
        } else if (Element* p = CreateElement("p", activeRules, root, owner)) {
          // The p is placed by a's ID, so a must still be a child here; its children move out
          // before it is removed.
          parent->InsertChild(p, a->GetID(), TRUE);
          p->InheritStyle(parent, 1);
          a->MoveChildren(p, 0, TRUE, 0, 0);
          parent->RemoveChild(a->GetID(), TRUE, FALSE);
          parent->StyleChanged(0);
        }
      } else {
        std::vector<Element*> pieces;
        a->GetWrappedInlineBrothers(pieces);
        for (Element* piece : pieces) {
          // Unwrapping one piece may remove others in the list, so registration is checked before
          // a piece is read.
          if (registry.Contains(piece) && piece->parent && registry.Contains(piece->parent))
            Unwrap(piece);
        }
        Unwrap(a);
      }
      a = parent;
    }
  }, ReportException);
}
