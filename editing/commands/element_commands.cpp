// Commands on whole elements: the custom tag, the tag list of the context element, deleting
// it, inserting or editing a hyperlink; and the two operations insertions share, deleting the
// selection first and inserting an empty element at the caret.
#include <vector>

#include "editing/commands/subdocument_elements.h"
#include "editing/document/edit_actions.h"
#include "editing/window/element_dialogs.h"
#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "foundation/services/control_services.h"
#include "layout/kinds/element_factory.h"
#include "layout/tree/element.h"
#include "layout/tree/paragraph_wrapping.h"
#include "layout/tree/tag_codes.h"

namespace {

using namespace tag_code;

// Picks the route in OnInsertcustomtag: a listed name such as "h2" goes through ApplyStyleItem,
// while another such as "span" is wrapped around the selection.
bool IsBlockFormatName(const CString& name) {
  static const char* const kNames[] = {"div", "p",  "blockquote", "h1", "h2",
                                       "h3",  "h4", "h5",         "h6", "address"};
  for (const char* n : kNames)
    if (name == n) return true;
  return false;
}

// The ancestors the tag list shows, from the element up: no text runs, and the body only for a
// page that came with its own html and body.
std::vector<Element*> TagListElements(Element* from, Element* root, bool withBody) {
  // The order runs from the inside out, and OnTagslist maps the dialog's index back through it. A
  // text run in an a in a p gives {a, p} when withBody is false.
  std::vector<Element*> list;
  for (Element* e = from; e; e = e->parent) {
    if (e->tagCode == kText) continue;
    if (e == root && !withBody) break;
    list.push_back(e);
  }
  return list;
}

}  // namespace

void CXHTML::OnInsertcustomtag() {
  CString name;
  std::vector<StyleItem::Attribute> attributes;
  if (elementDialogs->AskCustomTag(*this, name, attributes) && !name.IsEmpty() && document.root) {
    Guarded("XHTML::OnInsertcustomtag", [&] {
      StyleItem item;
      item.elementName = name;
      item.attributes = attributes;
      if (IsBlockFormatName(name)) {
        BOOL applied = FALSE, changed = FALSE, marks = FALSE;
        int listIndex = -1;
        ApplyStyleItem(item, FALSE, applied, changed, marks, listIndex, 0);
        if (changed) DisplayTagBox();
        return;
      }
      // A locked selection is not wrapped.
      if (!document.CheckEditAllowed(edit_action::kFormat, nullptr, edit_action::kInlineStyle, 0,
                                     &name))
        return;
      // InsertTagToSelections puts clones into the tree, so the template stays owned here and is
      // deleted whatever the result. Without an active selection it returns 0 and the tail is
      // skipped.
      Element* templateElement = MakeTemplate(item);
      if (!templateElement) return;
      const int wrapped = InsertTagToSelections(templateElement);
      delete templateElement;
      if (wrapped) CommandTail(TRUE);
    }, ReportException);
  }
  SetFocusToView();
}

void CXHTML::OnTagslist() {
  // The context element may have left the tree since it was set, so it is validated before
  // anything is read from it.
  Element* context = document.IsValidElement(contextElement);
  if (!context || !document.root) return;
  Guarded("XHTML::OnTagslist", [&] {
    const std::vector<Element*> elements =
        TagListElements(context, document.root, document.hadBodyTag && !document.htmlStartTag.IsEmpty());
    // Runs parallel to elements: entry i describes elements[i], so no element may be skipped in
    // the loop.
    std::vector<ElementDialogs::TagListEntry> entries;
    for (Element* e : elements) {
      ElementDialogs::TagListEntry entry;
      entry.name = e->GetTagName();
      // The permission is tested first, so a subdocument element that may not be edited gets state
      // 1, not 2.
      if (!document.CheckEditAllowed(edit_action::kProperties | edit_action::kNoMessage, e, 0, 0,
                                     nullptr))
        entry.state = 1;
      else if (IsSubdocumentElement(e))
        entry.state = 2;
      entries.push_back(entry);
    }
    const ElementDialogs::TagListAnswer answer =
        elementDialogs->RunTagList(*this, entries, GetOptions() & 0x200);
    if (answer.end == ElementDialogs::TagListAnswer::kEdit) {
      if (answer.index >= 0 && answer.index < static_cast<int>(elements.size())) {
        propertyTarget = elements[answer.index];
        ShowElementProperties(propertyTarget);
      }
      // Leaves only the lambda, so the focus still returns to the view.
      return;
    }
    if (answer.removed.empty()) return;
    const CString& name = answer.removed.front();
    // The context itself is tried before IsElementUnderTag: with a span inside a span, removing
    // "span" from the inner one takes the inner one.
    Element* found = context->GetTagName() == name ? context : context->IsElementUnderTag(name, "");
    if (!found || !found->parent || found == document.root) return;
    if (!document.CheckEditAllowed(edit_action::kProperties, found, 0, 0, nullptr)) return;
    document.WillModify();
    // Read before the removal, because found can't be asked for its parent afterwards.
    Element* parent = found->parent;
    // Unwraps the other pieces of the same inline format but passes over found itself, which the
    // branches below still need in the tree.
    RemoveInlineBrothers(found);
    // A block directly under the body takes its own path: SplitAtBlockChildren needs it still in
    // the tree, so it runs before the removal. Everything else, including an inline element under
    // the body, is unwrapped in place.
    if (parent == document.root && found->isBlock) {
      SplitAtBlockChildren(found);
      parent->RemoveChild(found->GetID(), TRUE, FALSE);
    } else {
      parent->UnwrapChild(found->GetID());
    }
    parent->StyleChanged(1);
    document.ValidateKeyCursor();
    if (!document.CaretInTree()) document.ResetCursorAfterRemoval();
    // The tree is normalized before the tail, which lays it out and notifies the host.
    RepairTree();
    CommandTail(TRUE);
    DisplayTagBox();
  }, ReportException);
  SetFocusToView();
}

// The body and an element without a parent can't be deleted; the command then only gives the focus
// back.
void CXHTML::OnDelete() {
  Element* context = document.IsValidElement(contextElement);
  if (context && context != document.root && context->parent &&
      document.CheckEditAllowed(edit_action::kProperties, context, 0, 0, nullptr)) {
    Guarded("XHTML::OnDelete", [&] {
      document.WillModify();
      // Nothing keeps pointing into what goes.
      document.ForgetElementsInside(*context);
      // IsDescendantOf depends on the parent chain, so this test must come before RemoveChild. A
      // property target elsewhere in the document is kept.
      if (propertyTarget && document.IsValidElement(propertyTarget) &&
          (propertyTarget == context || propertyTarget->IsDescendantOf(context)))
        propertyTarget = nullptr;
      contextElement = nullptr;
      Element* parent = context->parent;
      parent->RemoveChild(context->GetID(), TRUE, FALSE);
      parent->StyleChanged(1);
      RepairTree();
      // The caret may have gone with the deleted element; it is placed again before the tail
      // updates it.
      if (!document.CaretInTree()) document.ResetCursorAfterRemoval();
      CommandTail(TRUE);
    }, ReportException);
  }
  SetFocusToView();
}

// Works in two ways: a link around the selection or the caret is edited (mode 1), otherwise a new
// link is wrapped around the selection (mode 0). A bare caret outside a link changes nothing.
void CXHTML::OnInserthref() {
  if (!document.root ||
      !document.CheckEditAllowed(edit_action::kFormat, nullptr, edit_action::kHyperlink, 0, nullptr))
    return;
  Guarded("OnInserthref", [&] {
    Element* root = document.root;
    Element* link = nullptr;
    if (document.selectionActive) {
      if (root->GetSelectionFormatState(kA)) {
        if (Element* first = root->FindFirstSelected(0)) link = first->FindAncestorByTag(kA);
      }
    } else if (Element* caret = document.CaretInTree()) {
      link = caret->tagCode == kA ? caret : caret->FindAncestorByTag(kA);
    }
    // True means go on. The host is asked first: 1 cancels, 2 means it has handled the properties
    // itself, and any other answer, or no control at all, opens the built-in dialog.
    auto offer = [&](Element* e, int mode) {
      const int answer = control ? control->FireDialogProperties(mode, e) : 0;
      if (answer == 1) return false;
      if (answer == 2) return true;
      return EditHyperlinkProperties(e, mode) != 0;
    };
    if (link) {
      if (!offer(link, 1)) return;
      document.WillModify();
      // The selection lies inside this link: wrapping it again would nest links.
      link->ChangeWrappedInlineElement();
      CommandTail(TRUE);
      return;
    }
    if (!document.selectionActive) return;
    Element* fresh = CreateElement("a", nullptr, root, this);
    if (!fresh) return;
    if (offer(fresh, 0)) {
      InsertTagToSelections(fresh);
      RepairTree();
      CommandTail(TRUE);
    }
    // Only clones of fresh entered the tree, so it is deleted here after a cancelled dialog as
    // well as after the wrapping.
    delete fresh;
  }, ReportException);
  SetFocusToView();
}

void CXHTML::RemoveSelection() {
  if (!document.selectionActive || !document.root) return;
  Guarded("XHTML::RemoveSelection", [&] {
    document.WillModify();
    Element* paragraph = document.GetWhollySelectedAncestor(kP);
    Element* copy = nullptr;
    if (paragraph && paragraph->parent) {
      copy = paragraph->Clone();
      if (copy) {
        copy->parent = nullptr;
        copy->RemoveChildren(TRUE);
        copy->selected = FALSE;
        paragraph->parent->InsertChild(copy, paragraph->GetID(), FALSE);
        copy->AppendChild(CreateElement("", nullptr, document.root, this));
      }
    }
    if (!document.DeleteSelection(FALSE) || !copy) return;
    if (document.IsValidElement(paragraph) && paragraph->parent) {
      copy->parent->RemoveChild(copy->GetID(), TRUE, FALSE);
      return;
    }
    copy->StyleChanged(1);
    if (!document.CaretInTree() && copy->firstChild) {
      copy->firstChild->caretOffset = 0;
      document.cursorElement = copy->firstChild;
    }
  }, ReportException);
}

// Replaces the selection with a new element at the caret. With refresh FALSE the layout, repaint
// and notification are left to the caller.
void CXHTML::DoAddTag(const char* name, BOOL moveOut, BOOL refresh) {
  if (!name || !*name || !document.root) return;
  Guarded("XHTML::DoAddTag", [&] {
    RemoveSelection();
    // Read only after RemoveSelection, which can move the caret to another element.
    Element* caret = document.CaretInTree();
    if (!caret || !caret->parent) return;
    document.WillModify();
    // The caret run keeps the part before the caret: "ab|cd" becomes "ab" and "cd", and the new
    // element goes between them.
    if (caret->tagCode == kText) caret->BreakElement(0, FALSE);
    Element* added = CreateElement(name, nullptr, document.root, this);
    if (!added) return;
    Element* holder = caret->parent;
    // A refused insertion leaves the element without an owner in the tree, so it is deleted here.
    if (!holder->InsertChild(added, caret->GetID(), TRUE)) {
      delete added;
      return;
    }
    // 4. Out of the inline elements around it.
    while (holder->isInline && holder->parent) {
      // At the end of an inline element only an empty run follows: b["ab", added, ""] in a p
      // becomes b["ab"], added, "" in the p. The loop repeats this for each further inline level.
      Element* next = added->nextSibling;
      if (next && !next->nextSibling && next->IsEmptyTextRun()) {
        Element* outer = holder->parent;
        // Both moves insert directly after holder, so the run must go first; the added element
        // then lands between holder and the run.
        next->MoveCurrentElementTo(outer, holder->GetID(), TRUE);
        added->MoveCurrentElementTo(outer, holder->GetID(), TRUE);
        holder = outer;
        continue;
      }
      if (!next && !moveOut) break;
      if (moveOut) {
        // The element passes all enclosing inline elements in one move, so no further round is
        // needed; holder is then read again because the parent has changed.
        Element* outermost = holder;
        while (outermost->parent && outermost->parent->isInline) outermost = outermost->parent;
        added->MoveOutUntil(outermost, FALSE);
        holder = added->parent;
      }
      break;
    }
    holder->StyleChanged(1);
    RepairTree();
    if (refresh) {
      CommandTail(TRUE);
      // Outside a CommandScope the tail has just run, so caretPoint is already the new caret
      // position.
      document.SetAnchorPoint(document.caretPoint.x, document.caretPoint.y);
      SetFocusToView();
    }
  }, ReportException);
}
