// Inline formatting: b, i, strong, em and class spans on the selection or for the text typed
// next at the caret; wrapping the selection in a template; the conversion of b and i into
// strong and em; and the colour command.
#include <algorithm>
#include <cstdio>
#include <unordered_set>
#include <vector>

#include "editing/window/element_dialogs.h"
#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "layout/kinds/element_factory.h"
#include "layout/kinds/text_run.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_edits.h"
#include "platform/dialogs/colour_dialog.h"

namespace {

using namespace tag_code;

LONG TagCodeOfFormat(int code) {
  switch (code) {
    case 2: return kB;
    case 3: return kI;
    case 6: return kSpan;
    case 7: return kStrong;
    case 8: return kEm;
    default: return 0;
  }
}

bool IsFormattingElement(const Element* e) {
  return e->tagCode == kSpan || e->tagCode == kStrong || e->tagCode == kEm || e->tagCode == kB ||
         e->tagCode == kI;
}

// The nearest block around the element (the body at the top).
Element* BlockOf(const Element* e) {
  Element* a = e->parent;
  while (a && !a->isBlock && a->parent) a = a->parent;
  return a;
}

// The outermost ancestor of the caret run, below its block, with the tag code; null without.
Element* OutermostFormat(Element* run, LONG code) {
  Element* block = BlockOf(run);
  Element* found = nullptr;
  for (Element* a = run->parent; a && a != block; a = a->parent)
    if (a->tagCode == code) found = a;
  return found;
}

Element* NewTextRun(CXHTML& window) {
  return CreateElement("", nullptr, window.document.root, &window);
}

// The wrapper takes an empty run at the caret (the caret run itself when it is empty, else a
// new one between the run's two parts); that run, which takes the caret.
Element* WrapAtCaret(CXHTML& window, Element* run, Element* wrapper) {
  Element* empty = run;
  if (!run->IsEmptyTextRun()) {
    const LONG offset = run->caretOffset;
    if (offset > 0) run->BreakElement(0, FALSE);
    empty = NewTextRun(window);
    run->parent->InsertChild(empty, run->GetID(), offset > 0);
  }
  empty->parent->ReplaceChild(empty->GetID(), wrapper);
  wrapper->AppendChild(empty);
  return empty;
}

}  // namespace

int CXHTML::EditCiteTitleProperties(Element* element) {
  return elementDialogs->EditCiteTitleProperties(*this, element);
}

int CXHTML::EditHyperlinkProperties(Element* link, int mode) {
  return elementDialogs->EditHyperlinkProperties(*this, link, mode);
}

void CXHTML::OnBold() {
  StyleItem item;
  item.elementName = "b";
  DoFontButton(2, &item);
}

void CXHTML::OnItalic() {
  StyleItem item;
  item.elementName = "i";
  DoFontButton(3, &item);
}

void CXHTML::OnClass() { DoFontButton(6, nullptr); }

void CXHTML::DoFontButton(int code, const StyleItem* item) {
  Element* caret = document.CaretInTree();
  if (!caret || !document.root ||
      (!document.selectionActive && (caret->tagCode != kText || caret->IsObjectLike()))) {
    SetFocusToView();
    return;
  }
  Guarded("XHTML::DoFontButton", [&] {
    const LONG tag = TagCodeOfFormat(code);
    if (!tag) return;
    document.WillModify();
    if (document.selectionActive) {
      if (!DoSelection(code, item)) return;
      RepairTree();
      CommandTail(TRUE);
      SetFocusToView();
      return;
    }
    Element* block = BlockOf(caret);
    // The caret's empty run as the only content of a format of the code: that format goes.
    if (caret->IsEmptyTextRun()) {
      for (Element* a = caret->parent; a && a != block && !a->isBlock && a->GetChildCount() <= 1;
           a = a->parent) {
        if (a->tagCode != tag) continue;
        Element* parent = a->parent;
        parent->UnwrapChild(a->GetID());
        // Restyled from the cascade: the run's weight or slant is what the rules now give.
        parent->StyleChanged(1);
        RepairTree();
        CommandTail(TRUE);
        SetFocusToView();
        return;
      }
    }
    Element* run = caret;
    Element* empty = nullptr;
    if (Element* format = OutermostFormat(caret, tag)) {
      // Split: the caret leaves the format; the other formats inside it go along with it.
      std::vector<Element*> inner;
      for (Element* a = caret->parent; a != format; a = a->parent)
        if (IsFormattingElement(a)) inner.push_back(a);
      if (!caret->IsEmptyTextRun()) caret->BreakElement(0, FALSE);
      Element* piece = nullptr;
      caret->parent->BreakElementUpTo(piece, format->GetID(), caret->GetID());
      empty = NewTextRun(*this);
      Element* holder = format->parent;
      holder->InsertChild(empty, format->GetID(), TRUE);
      // Innermost last: each copy wraps what the one inside it made.
      for (Element* a : inner) {
        Element* copy = a->Clone();
        if (!copy) continue;
        copy->parent = nullptr;
        copy->RemoveChildren(TRUE);
        holder->ReplaceChild(empty->GetID(), copy);
        copy->AppendChild(empty);
        holder = copy;
      }
      // The runs the caret left behind that hold nothing go.
      if (caret->IsEmptyTextRun() && caret != empty && caret->parent)
        caret->parent->RemoveChild(caret->GetID(), TRUE, FALSE);
    } else {
      Element* wrapper = nullptr;
      if (code == 6) {
        wrapper = CreateElement("span", nullptr, document.root, this);
        if (wrapper && !EditCiteTitleProperties(wrapper)) {
          delete wrapper;
          return;
        }
      } else {
        wrapper = item ? MakeTemplate(*item) : nullptr;
        if (!wrapper) wrapper = CreateElement(FormatWrapperName(tag), nullptr, document.root, this);
      }
      if (!wrapper) return;
      empty = WrapAtCaret(*this, run, wrapper);
    }
    empty->caretOffset = 0;
    document.cursorElement = empty;
    block = BlockOf(empty);
    (block ? block : document.root)->StyleChanged(1);
    RepairTree();
    CommandTail(TRUE);
    SetFocusToView();
  }, ReportException);
}

int CXHTML::DoSelection(int code, const StyleItem* item) {
  const LONG tag = TagCodeOfFormat(code);
  if (!tag || !document.root) return 0;
  Element* root = document.root;
  bool apply = !root->GetSelectionFormatState(tag);
  std::vector<Element*> selected;
  root->GetAllChildren(selected, 0, TRUE, 0, 0);
  Element* templateElement = nullptr;
  CString itemClass;
  if (code == 6) {
    templateElement = CreateElement("span", nullptr, root, this);
    if (!templateElement) return 0;
    if (!EditCiteTitleProperties(templateElement)) {
      delete templateElement;
      return 0;
    }
    apply = templateElement->GetAttributeCount() > 0;
  } else {
    templateElement = item ? MakeTemplate(*item) : nullptr;
    if (!templateElement) templateElement = CreateElement(FormatWrapperName(tag), nullptr, root, this);
    GetClassAttribute(item, itemClass);
  }
  if (!templateElement) return 0;
  if (!apply) {
    for (auto e = selected.rbegin(); e != selected.rend(); ++e)
      if (root->IsLiveElement(*e)) (*e)->DoSelection(tag, FALSE, templateElement);
  } else {
    if (code != 6) {
      // A format of the code that the selection covers whole is taken off first: it is not
      // nested twice.
      for (auto e = selected.rbegin(); e != selected.rend(); ++e) {
        if (!root->IsLiveElement(*e)) continue;
        Element* format = *e;
        while (format && format != root &&
               !(format->tagCode == tag && (itemClass.IsEmpty() || ClassMatches(format, itemClass))))
          format = format->parent;
        if (!format || format == root || !format->IsFullySelected() || !format->parent) continue;
        Element* parent = format->parent;
        parent->UnwrapChild(format->GetID());
        parent->StyleChanged(1);
      }
    }
    InsertTagToSelections(templateElement);
  }
  templateElement->DeleteElement(templateElement);
  return 1;
}

int CXHTML::InsertTagToSelections(Element* templateElement) {
  if (!document.selectionActive || !document.root || !templateElement) return 0;
  Element* root = document.root;
  document.WillModify();
  std::vector<Element*> selected;
  root->GetAllChildren(selected, 0, TRUE, 0, 0);
  // Partly selected runs are cut down to their selected characters; blocks are not wrapped,
  // what they hold is.
  std::vector<Element*> units;
  std::unordered_set<const Element*> taken;
  for (Element* e : selected) {
    if (e->isBlock || e == root) continue;
    if (e->parent && taken.count(e->parent)) {
      taken.insert(e);
      continue;
    }
    if (e->tagCode == kText) {
      auto* run = static_cast<Text*>(e);
      if (run->text.IsEmpty()) continue;
      Element* range = run->SplitRange(run->selectionStart, run->selectionEnd);
      if (!range) continue;
      e = range;
    }
    taken.insert(e);
    units.push_back(e);
  }
  std::vector<Element*> group;
  bool rejoin = false;
  auto close = [&] {
    if (group.empty()) return;
    if (rejoin) document.ReunionElements(group);
    Element* first = group.front();
    Element* parent = first->parent;
    Element* copy = templateElement->Clone();
    if (copy && parent) {
      copy->parent = nullptr;
      parent->InsertChild(copy, first->GetID(), FALSE);
      copy->InheritStyle(parent, 1);
      for (Element* e : group) {
        if (!root->IsLiveElement(e) || !e->parent) continue;
        e->parent->UnlinkChild(e);
        copy->AppendChild(e);
        e->InheritStyle(copy, 1);
      }
      copy->StyleChanged(1);
    } else {
      delete copy;
    }
    group.clear();
    rejoin = false;
  };
  for (Element* e : units) {
    if (!root->IsLiveElement(e)) continue;
    if (!group.empty()) {
      Element* previous = group.back();
      if (previous->nextSibling == e) {
        group.push_back(e);
        continue;
      }
      if (BlockOf(previous) == BlockOf(e)) {
        group.push_back(e);
        rejoin = true;
        continue;
      }
      close();
    }
    group.push_back(e);
  }
  close();
  return 1;
}

void CXHTML::RemoveInlineBrothers(Element* element) {
  if (!element) return;
  std::vector<Element*> pieces;
  element->GetWrappedInlineBrothers(pieces);
  for (Element* piece : pieces) {
    if (piece == element || !document.IsValidElement(piece) || !piece->parent ||
        !document.IsValidElement(piece->parent))
      continue;
    Element* parent = piece->parent;
    parent->UnwrapChild(piece->GetID());
    parent->StyleChanged(1);
  }
}

int CXHTML::ConvertElementToAnother(Element* element, LONG from, LONG to, const char* name,
                                    BOOL search) {
  if (!element || !document.IsValidElement(element)) return 0;
  if (search && element->tagCode != from) element = element->FindAncestorByTag(from);
  if (!element || element->tagCode != from) return 0;
  std::vector<Element*> pieces;
  element->GetWrappedInlineBrothers(pieces);
  if (std::find(pieces.begin(), pieces.end(), element) == pieces.end()) pieces.push_back(element);
  document.WillModify();
  for (Element* piece : pieces) {
    if (!document.IsValidElement(piece)) continue;
    piece->SetTagName(name, TRUE);
    piece->tagCode = to;
    piece->StyleChanged(1);
  }
  return 1;
}

void CXHTML::OnConvertitoem() {
  if (ConvertElementToAnother(contextElement, kI, kEm, "em", TRUE)) {
    DisplayTagBox();
    CommandTail(FALSE);
  }
}

void CXHTML::OnConvertbtostrong() {
  if (ConvertElementToAnother(contextElement, kB, kStrong, "strong", TRUE)) {
    DisplayTagBox();
    CommandTail(FALSE);
  }
}

void CXHTML::OnColor() {
  Element* caret = document.CaretInTree();
  if (caret && caret->tagCode != kText) return;
  CHOOSECOLOR choice;
  choice.Flags = CC_FULLOPEN | CC_RGBINIT;
  choice.rgbResult = 0;
  if (caret && caret->Style().colorSet && caret->Style().color >= 0)
    choice.rgbResult = static_cast<COLORREF>(caret->Style().color);
  if (!ChooseColor(choice)) return;
  // The chosen colour is applied as a span with a color style, like any inline format.
  StyleItem item;
  item.elementName = "span";
  char style[32];
  std::snprintf(style, sizeof style, "color: #%02X%02X%02X", static_cast<unsigned>(choice.rgbResult & 0xFF),
                static_cast<unsigned>((choice.rgbResult >> 8) & 0xFF),
                static_cast<unsigned>((choice.rgbResult >> 16) & 0xFF));
  item.attributes.push_back({"style", style});
  Guarded("XHTML::OnColor", [&] {
    document.WillModify();
    if (document.selectionActive) {
      Element* templateElement = MakeTemplate(item);
      if (!templateElement) return;
      InsertTagToSelections(templateElement);
      delete templateElement;
      RepairTree();
      CommandTail(TRUE);
      return;
    }
    if (!caret) return;
    // At the caret: an empty run in the coloured span takes the text typed next.
    Element* wrapper = MakeTemplate(item);
    if (!wrapper) return;
    Element* empty = WrapAtCaret(*this, caret, wrapper);
    empty->caretOffset = 0;
    document.cursorElement = empty;
    Element* block = BlockOf(empty);
    (block ? block : document.root)->StyleChanged(1);
    RepairTree();
    CommandTail(TRUE);
  }, ReportException);
}
