// The editing window's side of the toolbar and the style list: forwarders to the control, the
// buttons that follow the caret and the selection, the style list's marks and the element path
// behind TagList, TagListXML, Path and QPath.
#include <unordered_set>
#include <vector>

#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "foundation/services/control_services.h"
#include "layout/tree/element.h"
#include "layout/tree/element_paths.h"
#include "layout/tree/tag_codes.h"
#include "platform/user/clipboard.h"

namespace {

using namespace tag_code;

// The forwarders refuse lower codes with 0, the same answer they give without a control.
constexpr int kFirstAddressableButton = 6;
constexpr int kOrderedListButton = 6;
constexpr int kUnorderedListButton = 7;
constexpr int kUndoBlockquoteButton = 8;
constexpr int kHyperlinkButton = 17;
constexpr int kAttachmentButton = 18;
constexpr int kCutButton = 19;
constexpr int kCopyButton = 20;
constexpr int kDirectoryButton = 28;
constexpr DWORD kOptionDirectoryButton = 0x1000;
constexpr int kMarkImage = 0;

// The deepest element that holds every selected element (a selected element that is itself
// that element counts, unless it is a text run); null without selected elements.
Element* SelectionHolder(Element* root) {
  std::vector<Element*> selected;
  root->GetAllChildren(selected, 0, TRUE, 0, 0);
  if (selected.empty()) return nullptr;
  Element* first = selected.front();
  // A text run cannot hold other elements, so its parent stands for it.
  Element* holder = first->tagCode == kText ? first->parent : first;
  // The chain from the holder up; each further element lowers the holder to the nearest
  // element of the chain above it.
  std::unordered_set<const Element*> chain;
  for (Element* e = holder; e; e = e->parent) chain.insert(e);
  for (size_t i = 1; i < selected.size() && holder; ++i) {
    Element* e = selected[i]->tagCode == kText ? selected[i]->parent : selected[i];
    while (e && !chain.count(e)) e = e->parent;
    if (!e) return root;
    // For runs in two sibling paragraphs of a div, the holder starts as the first paragraph, the
    // climb from the second stops at the div, and the holder moves up to it. Erasing what it
    // passes keeps the chain equal to the holder and its ancestors, so the holder never moves down
    // again.
    while (holder != e) {
      chain.erase(holder);
      holder = holder->parent;
    }
  }
  return holder ? holder : root;
}

}  // namespace

// --- forwarders ---

int CXHTML::IsToolbarButtonChecked(int code) {
  if (!control || code < kFirstAddressableButton) return 0;
  return control->IsToolbarButtonChecked(code, 0, TRUE);
}

int CXHTML::IsToolbarButtonEnabled(int code) {
  if (!control || code < kFirstAddressableButton) return 0;
  return control->IsToolbarButtonEnabled(code, 0, TRUE);
}

int CXHTML::CheckToolbarButton(int code, BOOL checked) {
  if (!control || code < kFirstAddressableButton) return 0;
  return control->CheckToolbarButton(code, 0, checked, TRUE);
}

int CXHTML::EnableToolbarButton(int code, BOOL enabled) {
  if (!control || code < kFirstAddressableButton) return 0;
  return control->EnableToolbarButton(code, 0, enabled, TRUE);
}

void CXHTML::SetStyleListSelection(int index) {
  if (control) control->SetStyleSelection(index);
}

int CXHTML::GetStyleListSelection() { return control ? control->GetStyleSelection() : -1; }

void CXHTML::SelectFirstMarkedStyle() {
  if (control) control->SelectFirstMarkedStyle();
}

void CXHTML::ClearStyleMarks() {
  if (control) control->ClearStyleMarks();
}

void CXHTML::SetStyleListMark(int index, int image) {
  if (control) control->SetStyleMark(index, image);
}

BOOL CXHTML::IsStyleMarked(int index) { return control && control->IsStyleMarked(index); }

void CXHTML::FireTagListChange() {
  if (control) control->FireTagListChange();
}

// Here -1 asks for the first marked style, while SetStyleListSelection hands -1 to the control as
// it is.
void CXHTML::SelectTagBoxItem(int index) {
  if (index == -1) SelectFirstMarkedStyle();
  else SetStyleListSelection(index);
}

// --- buttons ---

int CXHTML::DisplayStyleButton(Element* element) {
  if (!element) element = document.cursorElement;
  // The liveness test comes first: the pointer may outlast its element and must not be followed
  // until the root has confirmed it.
  if (!element || !document.root || !document.root->IsLiveElement(element) ||
      (element != document.root && !element->IsDescendantOf(document.root))) {
    document.cursorElement = nullptr;
    document.caretOn = FALSE;
    return 0;
  }
  Guarded("XHTML::DisplayStyleButton", [&] {
    CheckToolbarButton(kOrderedListButton, FALSE);
    CheckToolbarButton(kUnorderedListButton, FALSE);
    for (Element* e = element; e; e = e->parent) {
      // A list around the table does not count for an element inside one of its cells.
      if (e->isCell || e->tagCode == kTable || e->tagCode == kTr) break;
      if (e->tagCode != kUl && e->tagCode != kOl) continue;
      // The nearest list decides: in an ol inside a ul only the ordered button is checked.
      CheckToolbarButton(e->tagCode == kUl ? kUnorderedListButton : kOrderedListButton, TRUE);
      if (e->parent && e->parent->tagCode == e->tagCode) EnableToolbarButton(kUndoBlockquoteButton, TRUE);
      break;
    }
    const bool inLink = element->tagCode == kA || element->FindAncestorByTag(kA);
    // The hyperlink button's state stands for the pair, so the control is called only on a change.
    // During a selection the pair is not disabled here, since UpdateSelectionButtons enables it
    // for selections outside links too.
    if (inLink && !IsToolbarButtonEnabled(kHyperlinkButton)) {
      EnableToolbarButton(kHyperlinkButton, TRUE);
      EnableToolbarButton(kAttachmentButton, TRUE);
    } else if (!inLink && IsToolbarButtonEnabled(kHyperlinkButton) && !document.selectionActive) {
      EnableToolbarButton(kHyperlinkButton, FALSE);
      EnableToolbarButton(kAttachmentButton, FALSE);
    }
    DisplayTagBox();
  }, ReportException);
  return 1;
}

void CXHTML::UpdateSelectionButtons() {
  const BOOL active = document.selectionActive;
  // An unchanged state returns early, unless a selection is active while the copy button is
  // disabled; then the buttons are set again.
  if (active == lastSelectionState && !(active && !IsToolbarButtonEnabled(kCopyButton))) return;
  for (int code : {kHyperlinkButton, kAttachmentButton, kCopyButton, kCutButton})
    EnableToolbarButton(code, active);
  lastSelectionState = active;
}

void CXHTML::EnableEditButtons(BOOL enabled, int which) {
  static constexpr int kButtons[] = {19, 20, 21, 22};  // cut, copy, paste, undo
  if (which < 0 || which > 4) return;
  for (int i = 0; i < 4; ++i) {
    // 0 addresses all four buttons, 1 to 4 a single one by position: 3 matches i == 2 and so
    // button 21.
    if (which == 0 || which == i + 1) EnableToolbarButton(kButtons[i], enabled);
  }
}

void CXHTML::UpdateEditButtons() {
  // All four go off first; the steps below turn on those whose condition holds.
  EnableEditButtons(FALSE, 0);
  if (!document.undoStack.IsEmpty()) EnableEditButtons(TRUE, 4);
  // The two formats held in members are asked about only when they are not 0.
  if (IsClipboardFormatAvailable(CF_TEXT) || (dragDropFormat && IsClipboardFormatAvailable(dragDropFormat)) ||
      IsClipboardFormatAvailable(CF_HDROP) || (htmlFormat && IsClipboardFormatAvailable(htmlFormat)))
    EnableEditButtons(TRUE, 3);
  // The selection buttons are set again whatever they showed.
  lastSelectionState = !document.selectionActive;
  // The flipped value rules out the early return, so the buttons are set even if the selection did
  // not change.
  UpdateSelectionButtons();
}

// --- the style list ---

void CXHTML::DisplayTagBox() {
  Guarded("XHTML::DisplayTagBox", [&] {
    if (control) control->DisplayStyleButton();
    // Marks are cleared only if an earlier call left them; the branches below set the flag again
    // once they have walked the styles.
    if (styleMarksShown) {
      styleMarksShown = FALSE;
      ClearTagBoxMarks();
      SetStyleListSelection(-1);
    }
    Element* root = document.root;
    Element* caret = document.CaretInTree();
    if (!root) return;
    const bool directoryOption = (GetOptions() & kOptionDirectoryButton) != 0;
    if (!document.selectionActive) {
      if (lastSelectionState && directoryOption) EnableToolbarButton(kDirectoryButton, TRUE);
      document.DisplayTabStyle();
      if (caret && styleItems) {
        bool selectedOne = false;
        // The walk goes outwards from the caret's parent, so the innermost element with a style
        // item takes the list's selection.
        for (Element* e = caret->parent; e; e = e->parent) {
          CString cls;
          e->GetAttribute("class", cls);
          const int index = FindStyleItemForElement(e, cls, TRUE);
          if (index >= 0 && !selectedOne) {
            SetStyleListSelection(index);
            selectedOne = true;
          }
        }
        styleMarksShown = TRUE;
      }
    } else if (styleItems) {
      if (!lastSelectionState && directoryOption) EnableToolbarButton(kDirectoryButton, FALSE);
      bool selectedOne = false;
      for (Element* e = root->FindFirstSelected(2); e; e = e->parent) {
        CString cls;
        e->GetAttribute("class", cls);
        const int index = FindStyleItemForElement(e, cls, FALSE);
        // The walk starts from one selected element, whose ancestors need not hold the rest of the
        // selection; items that IsSelectionUnderTag rejects get no mark.
        if (index < 0 || !root->IsSelectionUnderTag(e->GetTagName(), cls)) continue;
        SetTagBoxMark(index, kMarkImage);
        if (!selectedOne) SetStyleListSelection(index);
        selectedOne = true;
      }
      styleMarksShown = TRUE;
    }
    // TagListChange: another caret element, or the same one under another path.
    if (!caret) return;
    CString path;
    GetTagList(path, element_path::kIndexed);
    if (caret->GetID() != lastTagBoxElementId || path != lastTagPath) {
      // Stored before the event fires, so that a handler leading back here finds nothing new and
      // does not fire it again.
      lastTagBoxElementId = caret->GetID();
      lastTagPath = path;
      FireTagListChange();
    }
  }, ReportException);
}

void CXHTML::RefreshToolbar() {
  // This must run before UpdateSelectionButtons. It compares the selection with
  // lastSelectionState, which that call overwrites; in the other order the directory button would
  // miss the start or end of a selection.
  DisplayTagBox();
  DisplayStyleButton(nullptr);
  UpdateSelectionButtons();
}

void CXHTML::RefreshAll() {
  DisplayTagBox();
  DisplayStyleButton(nullptr);
  // Takes the place of UpdateSelectionButtons, which it calls at its end, and refreshes paste and
  // undo as well.
  UpdateEditButtons();
  document.SaveUndo(FALSE);
}

int CXHTML::GetTagList(CString& out, int type) {
  out.Empty();
  Guarded("XHTML::GetTagList", [&] {
    Element* at = nullptr;
    // Without a selection the path leads to the caret's element, with one to the deepest element
    // around everything selected. If neither is found, the path stays empty.
    if (!document.selectionActive) at = document.CaretInTree();
    else if (document.root) at = SelectionHolder(document.root);
    if (!at) return;
    StrBuf path;
    BuildElementPath(at, path, type);
    out = path.GetBuffer();
  }, ReportException);
  // The XML types get their outer element even when there is no path, so a caller can parse the
  // result either way.
  if (type == element_path::kXml || type == element_path::kXmlClassOnly)
    out = out.IsEmpty() ? CString("<taglist />") : "<taglist>" + out + "</taglist>";
  return 1;
}
