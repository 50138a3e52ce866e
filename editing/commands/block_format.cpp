// The block format: the block that holds an element becomes a p, a heading, an address, a
// blockquote or a div with a style item's attributes; the format toggles off again, wraps
// content into a new block or removes one level of block, splitting a block at the line break
// where its lines change selection.
#include <vector>

#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "foundation/placeholder_functions.h"
#include "layout/kinds/element_factory.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"

namespace {

using namespace tag_code;
using Attributes = std::vector<StyleItem::Attribute>;

constexpr DWORD kOptionDivFormat = 0x800;
constexpr int kBlockquoteKind = 8;
constexpr int kDivKind = 9;

LONG CodeOfKind(int kind) {
  if (kind == 1) return kP;
  if (kind >= 2 && kind <= 7) return kH1 + (kind - 2);
  if (kind == kBlockquoteKind) return kBlockquote;
  if (kind == kDivKind) return kDiv;
  if (kind == 10) return kAddress;
  return 0;
}

const char* NameOfKind(int kind) {
  static const char* const kNames[] = {nullptr, "p",  "h1",         "h2",  "h3",     "h4",
                                       "h5",    "h6", "blockquote", "div", "address"};
  return kind >= 1 && kind <= 10 ? kNames[kind] : nullptr;
}

// The block format kind of an existing block; 0 for any other block.
int KindOfBlock(const Element* b, bool divCounts) {
  if (b->tagCode == kP) return 1;
  if (b->tagCode >= kH1 && b->tagCode <= kH6) return 2 + static_cast<int>(b->tagCode - kH1);
  if (b->tagCode == kBlockquote) return kBlockquoteKind;
  if (b->tagCode == kDiv && divCounts) return kDivKind;
  if (b->tagCode == kAddress) return 10;
  return 0;
}

bool IsParagraphOrHeading(const Element* b) {
  return b->tagCode == kP || b->isHeading || b->tagCode == kAddress;
}

// Every pair of the item equals the block's attribute of that name.
bool Matches(const Element* b, const Attributes* attributes) {
  if (!attributes) return true;
  for (const StyleItem::Attribute& a : *attributes) {
    CString value;
    b->GetAttribute(a.name, value);
    if (value != a.value) return false;
  }
  return true;
}

void SetItemAttributes(Element* e, const Attributes* attributes) {
  if (!attributes) return;
  for (const StyleItem::Attribute& a : *attributes) {
    CString value;
    EvaluatePlaceholderFunction(a.value.str().c_str(), value);
    e->SetAttribute(a.name, value);
  }
}

void ReplaceAttributes(Element* e, const Attributes* attributes) {
  std::vector<CString> names;
  for (const auto& [name, value] : e->attributes) names.push_back(name);
  for (const CString& name : names) e->SetAttribute(name, "");
  SetItemAttributes(e, attributes);
}

int CountBlockChildren(const Element* e) {
  int count = 0;
  for (Element* c = e->firstChild; c; c = c->nextSibling) count += c->isBlock ? 1 : 0;
  return count;
}

bool HasSelected(Element* e) { return e->selected || e->HasSelection(); }

// The part's place taken by the new element, which receives all its children.
void ReplacePart(Element* part, Element* replacement) {
  Element* parent = part->parent;
  if (!parent) return;
  parent->InsertChild(replacement, part->GetID(), TRUE);
  part->MoveChildren(replacement, 0, TRUE, 0, 0);
  parent->RemoveChild(part->GetID(), TRUE, FALSE);
  replacement->StyleChanged(1);
}

// The children are moved into the parent at the element's place; the element goes.
void Unwrap(Element* e) {
  Element* parent = e->parent;
  e->MoveChildren(parent, e->GetID(), FALSE, 0, 0);
  parent->RemoveChild(e->GetID(), TRUE, FALSE);
  parent->StyleChanged(1);
}

// The br that divides the block's lines where their selection changes; null when every line
// that holds something shares one state.
Element* SelectionBoundary(Element* block) {
  int reference = 0;  // 1 marked, 2 unmarked
  int state = 0;
  Element* lineStartBr = nullptr;  // the br that directly follows the line being scanned
  for (Element* c = block->lastChild;; c = c ? c->prevSibling : nullptr) {
    if (!c || c->tagCode == kBr) {
      if (state) {
        if (!reference) reference = state;
        else if (state != reference) return lineStartBr;
      }
      if (!c) return nullptr;
      lineStartBr = c;
      state = 0;
      continue;
    }
    if (c->IsEmptyTextRun()) continue;
    if (HasSelected(c)) state = 1;
    else if (!state) state = 2;
  }
}

}  // namespace

void CXHTML::OnHeadParagraph() {
  ApplyTagBoxSelection(-1, nullptr);
  SetFocusToView();
}

int CXHTML::OnHeading(int kind, Element* start, int mode, const Attributes* attributes) {
  if (!start || !document.IsValidElement(start) || !document.root) return 0;
  int result = 0;
  CommandScope scope(*this);
  Guarded("XHTML::OnHeading", [&] {
    Element* root = document.root;
    const bool divCounts = (GetOptions() & kOptionDivFormat) != 0;
    document.WillModify();
    // 3. Re-style: a block of the kind with other attributes becomes a new one with the item's.
    if ((mode == 0 || mode == 1) && ((kind >= 1 && kind <= 7) || kind == 10)) {
      for (Element* a = start->parent; a; a = a->parent) {
        if (!a->isBlock || a->tagCode != CodeOfKind(kind)) continue;
        if (Matches(a, attributes) || !a->parent) break;
        Element* fresh = CreateElement(NameOfKind(kind), nullptr, root, this);
        if (!fresh) return;
        SetItemAttributes(fresh, attributes);
        ReplacePart(a, fresh);
        result = 1;
        CommandTail(TRUE);
        return;
      }
    }
    // 4. The target and the kind it already has.
    Element* target = nullptr;
    int found = 0;
    bool convert = false;
    for (Element* b = start->parent; b; b = b->parent) {
      if (!b->isBlock) continue;
      const int own = KindOfBlock(b, divCounts);
      if (own && Matches(b, attributes)) {
        found = own;
        target = b;
        if (kind == kBlockquoteKind && own != kBlockquoteKind) continue;
        break;
      }
      if (kind == kBlockquoteKind && mode == 4) continue;
      target = b;
      if (kind == kDivKind) convert = !b->isCell && b->tagCode != kLi;
      else convert = IsParagraphOrHeading(b) && own != kind;
      break;
    }
    if (!target) return;
    auto keepAttributes = [&] {
      target->StyleChanged(1);
      result = 1;
      CommandTail(TRUE);
    };
    // 5. The same format again.
    if (found == kind) {
      if (mode == 0) {
        if (kind == 0) return;
        if (kind == 1 && target->tagCode == kP && target->parent == root) {
          ReplaceAttributes(target, attributes);
          keepAttributes();
          return;
        }
        kind = kind == 1 ? 0 : 1;
      } else if (mode == 1) {
        ReplaceAttributes(target, attributes);
        keepAttributes();
        return;
      } else if (mode == 2) {
        if (kind == 0) {
          if (attributes)
            for (const StyleItem::Attribute& a : *attributes) target->SetAttribute(a.name, "");
          keepAttributes();
          return;
        }
        kind = kind == 1 ? 0 : 1;
      }
    } else if (mode == 2) {
      return;
    }
    // 6. The new element.
    Element* fresh = nullptr;
    if (const char* name = NameOfKind(kind)) {
      fresh = CreateElement(name, nullptr, root, this);
      if (fresh) SetItemAttributes(fresh, attributes);
    }
    // 7. The choice.
    enum { kNothing, kWrap, kConvert, kRemove } choice = kNothing;
    if (convert) choice = kConvert;
    else if (found && kind) choice = mode <= 2 ? kConvert : mode == 3 ? kWrap : kRemove;
    else if (found) choice = mode == 3 ? kNothing : kRemove;
    else if (kind) choice = mode == 4 ? kRemove : kWrap;
    else choice = mode == 4 ? kRemove : kNothing;

    if (choice == kWrap) {
      if (!fresh) return;
      start->MoveElementAndParentTo(fresh);
      if (!fresh->parent) {
        delete fresh;
        return;
      }
      fresh->StyleChanged(1);
      result = 2;
    } else if (choice == kConvert) {
      if (!fresh) return;
      // 8. Split at the line break where the lines change selection.
      if (Element* br = target != root ? SelectionBoundary(target) : nullptr) {
        Element* second = nullptr;
        target->BreakElementUpTo(second, target->GetID(), br->GetID());
        target->RemoveChild(br->GetID(), TRUE, FALSE);
        if (second && document.selectionActive) {
          bool used = false;
          for (Element* part : {target, second}) {
            if (!HasSelected(part)) continue;
            Element* replacement = used ? fresh->Clone() : fresh;
            if (replacement) replacement->parent = nullptr;
            if (replacement) ReplacePart(part, replacement);
            used = true;
          }
          if (!used) delete fresh;
        } else {
          Element* part = second && start->IsDescendantOf(second) ? second : target;
          ReplacePart(part, fresh);
        }
      } else if (target == root) {
        // Bare content of the body: the inline run around the start goes into the new block.
        Element* child = root->ChildHolding(start);
        if (!child) {
          delete fresh;
          return;
        }
        root->InsertChild(fresh, child->GetID(), FALSE);
        child->MoveElementAndParentTo(fresh);
        if (!fresh->firstChild) {
          child->MoveCurrentElementTo(fresh, 0, TRUE);
        }
        fresh->StyleChanged(1);
      } else {
        ReplacePart(target, fresh);
      }
      result = 1;
    } else if (choice == kRemove) {
      delete fresh;
      fresh = nullptr;
      Element* parent = target->parent;
      if (!parent || target == root) return;
      const bool nestedQuote = target->tagCode == kBlockquote && parent->tagCode == kBlockquote;
      const bool several = CountBlockChildren(target) >= 2 && !nestedQuote;
      const bool parentHoldsBlocks =
          parent == root || ((parent->isCell || IsParagraphOrHeading(parent) ||
                              parent->tagCode == kCaption) &&
                             CountBlockChildren(parent) > 0);
      // Out of a blockquote of several blocks only the start's block leaves, the blockquote
      // split around it.
      if (several && (mode == 4 || !parentHoldsBlocks)) {
        if (Element* moving = target->ChildHolding(start)) {
          Element* rest = moving->nextSibling ? target->BreakElement(moving->GetID(), TRUE) : nullptr;
          moving->MoveCurrentElementTo(parent, target->GetID(), TRUE);
          if (!target->firstChild) parent->RemoveChild(target->GetID(), TRUE, FALSE);
          if (rest && !rest->firstChild) parent->RemoveChild(rest->GetID(), TRUE, FALSE);
          parent->StyleChanged(1);
          result = 1;
          CommandTail(TRUE);
          return;
        }
      }
      if (parentHoldsBlocks && CountBlockChildren(target) == 0) {
        Element* p = CreateElement("p", nullptr, root, this);
        if (!p) return;
        ReplacePart(target, p);
      } else {
        Unwrap(target);
      }
      result = -1;
    } else {
      delete fresh;
      return;
    }
    // 10. Selection upkeep (once for a loop over the selection) and the tail.
    if (!selectionUpkeepDeferred_) UpdateSelectionAfterFormat();
    CommandTail(TRUE);
  }, ReportException);
  return result;
}

void CXHTML::UpdateSelectionAfterFormat() {
  Element* root = document.root;
  if (!root) return;
  std::vector<Element*> selected;
  root->GetAllChildren(selected, 0, TRUE, 0, 0);
  bool onlyEmpty = true;
  for (Element* e : selected) onlyEmpty = onlyEmpty && e->IsEmptyTextRun();
  if (selected.empty() || onlyEmpty) {
    for (Element* e : selected) e->selected = FALSE;
    document.selectionActive = FALSE;
    return;
  }
  document.selectionActive = TRUE;
  document.UpdateListButtons();
  document.caretVisibleSaved = document.caretVisible;
}
