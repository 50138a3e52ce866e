// Pressing a toolbar button or picking a style, and the button states the editing window and
// the view switches keep in step with the document.
#include "control/tarvo_xeditor_ctrl.h"
#include "editing/document/edit_actions.h"
#include "editing/window/xhtml.h"
#include "layout/tree/element.h"
#include "platform/browser/external_links.h"
#include "platform/system/registry.h"

namespace {

constexpr UINT kApplyStyleCommand = 32807;
constexpr WORD kSelectionChanged = 1;  // CBN_SELCHANGE
constexpr WORD kListClosed = 8;        // CBN_CLOSEUP

// The tag name must equal the style's, and each listed attribute must be present with the listed
// value. Other attributes are ignored, so a style for p with class "note" also matches a p that
// has an id as well.
bool MatchesStyle(const StyleItem& style, const Element& element) {
  if (element.GetTagName() != style.elementName) return false;
  for (const StyleItem::Attribute& a : style.attributes) {
    CString value;
    if (!element.GetAttribute(a.name, value)) return false;
    // A listed value of "guid" stands for whatever value the element has; only the attribute's
    // presence counts.
    if (a.value != "guid" && value != a.value) return false;
  }
  return true;
}

}  // namespace

int CTarvoXEditorCtrl::OnToolbarCommand(WPARAM wp) {
  const UINT command = LOWORD(wp);
  // Records without a toolbar button have a commandId of 0, so a zero command must not reach the
  // search below.
  if (command == 0) return 0;
  for (auto& band : activeBands) {
    if (band->kind == ToolbarBand::kStyleList) {
      if (band->bandId != command) continue;
      // Posted rather than sent, so the style is applied after the combo's notification has
      // returned.
      if (HIWORD(wp) == kSelectionChanged && IsLiveEditor())
        editor_->PostMessage(WM_COMMAND, kApplyStyleCommand, 0);
      // The closing list hands the keyboard back to the editing window, whether or not a style was
      // picked.
      if (HIWORD(wp) == kListClosed && IsLiveEditor()) editor_->SetFocus();
      return 0;
    }
    for (ToolbarButtonDef& button : band->buttons)
      if (button.commandId == command && button.kind != kKindSeparator)
        return DispatchToolbarButton(button);
  }
  return 0;
}

// Returns 1 when the kind is handled, even if an empty text or a missing style left nothing to do,
// and 0 for a refused snippet or an unknown kind.
int CTarvoXEditorCtrl::DispatchToolbarButton(ToolbarButtonDef& button) {
  switch (button.kind) {
    case kKindCustom: {
      const char* state = "off";
      if (button.toggle) {
        // Read before CheckToolbarButton, which can rewrite this same record's bit. Testing the
        // bit again afterwards would undo the flip: an unchecked button would be set by the call
        // and then cleared.
        const bool checked = (button.state & ToolbarButtonDef::kChecked) != 0;
        // The record flips itself, so that a definition record without a toolbar button does too.
        if (button.commandId)
          CheckToolbarButton(0, button.commandId, checked ? FALSE : TRUE, FALSE);
        if (checked)
          button.state &= ~ToolbarButtonDef::kChecked;
        else
          button.state |= ToolbarButtonDef::kChecked;
        if (!checked) state = "on";
      }
      // The host is told the state after the flip; a button that is not a toggle reports "off".
      EventTarget().FireButtonClick(button.key, state);
      return 1;
    }
    case kKindStyle: {
      if (!button.style) return 1;
      // With a command id the toolbar window's check state decides; a record without a button has
      // only its own bit.
      const bool checked = button.commandId
                               ? IsToolbarButtonChecked(0, button.commandId, FALSE) != 0
                               : (button.state & ToolbarButtonDef::kChecked) != 0;
      const StyleItem item = *button.style;
      if (ApplyStyleToDocument(item, checked) && IsLiveEditor()) editor_->DisplayTagBox();
      return 1;
    }
    case kKindSnippet: {
      if (button.text.IsEmpty()) return 1;
      // Only a live editor is asked whether the edit is allowed, and a refusal returns 0 before
      // anything is inserted.
      if (IsLiveEditor() &&
          !editor_->document.CheckEditAllowed(edit_action::kFormat, nullptr, edit_action::kSnippet, 0,
                                              nullptr))
        return 0;
      InsertXML(button.text);
      return 1;
    }
    case kKindLink: {
      if (button.text.IsEmpty()) return 1;
      CString browser;
      GetDefaultBrowserCommand(browser);
      // Only web and mail addresses leave the component, each as one argument of the desktop's
      // opener (or the configured browser), never through a shell.
      OpenLinkOutside(button.text, browser);
      return 1;
    }
    default:
      break;
  }
  // The test relies on the built-in kinds being numbered without gaps for other kinds between
  // these two ends.
  if (button.kind >= kKindOrderedList && button.kind <= kKindLastBuiltIn) {
    if (IsLiveEditor()) editor_->PostMessage(WM_COMMAND, CommandForKind(button.kind), 0);
    return 1;
  }
  return 0;
}

// Gives the first match in band order, by kind or by command id, and sets *toolbar only when it
// finds one. Callers must test the returned pointer before using the toolbar.
ToolbarButtonDef* CTarvoXEditorCtrl::FindButton(int kind, UINT command, BOOL byKind,
                                                CToolBar** toolbar) {
  // Kinds below the built-in ones, such as custom or style buttons, can belong to several buttons,
  // so a kind would not single one out.
  if (byKind && kind < kKindOrderedList) return nullptr;
  for (auto& band : activeBands) {
    if (band->kind != ToolbarBand::kToolbar) continue;
    for (ToolbarButtonDef& button : band->buttons) {
      if (button.kind == kKindSeparator) continue;
      if (byKind ? button.kind == kind : button.commandId == command) {
        *toolbar = band->toolbar.get();
        return &button;
      }
    }
  }
  return nullptr;
}

// Writes the record as well as the toolbar window, because EnableToolbarButtons later rebuilds the
// window's state from the record. Returns 0 when no active band has the button.
int CTarvoXEditorCtrl::CheckToolbarButton(int kind, UINT command, BOOL checked, BOOL byKind) {
  CToolBar* toolbar = nullptr;
  ToolbarButtonDef* button = FindButton(kind, command, byKind, &toolbar);
  if (!button) return 0;
  if (checked)
    button->state |= ToolbarButtonDef::kChecked;
  else
    button->state &= ~ToolbarButtonDef::kChecked;
  return toolbar->CheckButton(static_cast<int>(button->commandId), checked);
}

int CTarvoXEditorCtrl::EnableToolbarButton(int kind, UINT command, BOOL enabled, BOOL byKind) {
  CToolBar* toolbar = nullptr;
  ToolbarButtonDef* button = FindButton(kind, command, byKind, &toolbar);
  if (!button) return 0;
  if (enabled)
    button->state |= ToolbarButtonDef::kEnabled;
  else
    button->state &= ~ToolbarButtonDef::kEnabled;
  return toolbar->EnableButton(static_cast<int>(button->commandId), enabled);
}

// Asks the toolbar window, not the record: after EnableToolbarButtons(FALSE) the answer is
// unchecked even where the record still holds kChecked.
int CTarvoXEditorCtrl::IsToolbarButtonChecked(int kind, UINT command, BOOL byKind) {
  CToolBar* toolbar = nullptr;
  ToolbarButtonDef* button = FindButton(kind, command, byKind, &toolbar);
  return button ? toolbar->IsButtonChecked(static_cast<int>(button->commandId)) : 0;
}

int CTarvoXEditorCtrl::IsToolbarButtonEnabled(int kind, UINT command, BOOL byKind) {
  CToolBar* toolbar = nullptr;
  ToolbarButtonDef* button = FindButton(kind, command, byKind, &toolbar);
  return button ? toolbar->IsButtonEnabled(static_cast<int>(button->commandId)) : 0;
}

// Clears the four view buttons before checking one, so two are never left checked together. A kind
// of -1 means the button of the current viewMode.
void CTarvoXEditorCtrl::SetModeButtons(int kind) {
  if (!IsLiveEditor()) return;
  for (int view : {kKindWysiwyg, kKindSource, kKindPreview, kKindScreenReader})
    CheckToolbarButton(view, 0, FALSE, TRUE);
  if (kind == -1) {
    // Indexed by viewMode, so the entries must stay in the order of the ViewMode values.
    static constexpr int kViewButtons[] = {kKindWysiwyg, kKindSource, kKindPreview, kKindScreenReader};
    kind = kViewButtons[viewMode];
  }
  if (kind >= kKindSource && kind <= kKindScreenReader) CheckToolbarButton(kind, 0, TRUE, TRUE);
}

// Changes only the windows and leaves the records alone, which is what makes it reversible. A
// button with both bits set turns grey and unchecked on FALSE, and comes back enabled and checked
// on TRUE.
void CTarvoXEditorCtrl::EnableToolbarButtons(BOOL enable) {
  for (auto& band : activeBands) {
    if (band->kind == ToolbarBand::kStyleList) {
      if (band->combo) band->combo->EnableWindow(enable);
      continue;
    }
    for (const ToolbarButtonDef& button : band->buttons) {
      // The view buttons are left out so that the user can still switch back from a view that
      // disables the rest.
      if (button.kind == kKindSeparator ||
          (button.kind >= kKindSource && button.kind <= kKindScreenReader))
        continue;
      const int id = static_cast<int>(button.commandId);
      band->toolbar->CheckButton(id, enable && (button.state & ToolbarButtonDef::kChecked));
      band->toolbar->EnableButton(id, enable && (button.state & ToolbarButtonDef::kEnabled));
    }
  }
}

void CTarvoXEditorCtrl::RefreshToolbarState() {
  if (IsLiveEditor()) editor_->RefreshToolbar();
  if (viewMode == kWysiwyg) return;
  // Comes after the editing window's refresh so that the disabling has the last word outside the
  // WYSIWYG view. The source view then gets its three clipboard buttons back.
  EnableToolbarButtons(FALSE);
  if (viewMode == kSource)
    for (int kind : {kKindPaste, kKindCopy, kKindCut}) EnableToolbarButton(kind, 0, TRUE, TRUE);
}

// Clears every style button, then climbs from the selected element or the caret's parent to the
// root, checking at most one button per element. With the caret in an em inside a p, a matching
// button for each can be checked at once.
void CTarvoXEditorCtrl::DisplayStyleButton() {
  if (!editor_) return;
  try {
    for (auto& band : activeBands)
      for (ToolbarButtonDef& button : band->buttons)
        if (button.kind == kKindStyle && button.style) {
          band->toolbar->CheckButton(static_cast<int>(button.commandId), FALSE);
          button.state &= ~ToolbarButtonDef::kChecked;
        }
    DOCUMENT& document = editor_->document;
    Element* element = nullptr;
    if (document.selectionActive && document.root) {
      element = document.root->FindFirstSelected(2);
    } else if (Element* caret = document.CaretInTree()) {
      element = caret->parent;
    } else {
      // With neither a selection nor a caret in the tree, the style buttons stay cleared.
      return;
    }
    for (; element; element = element->parent) {
      bool matched = false;
      for (auto& band : activeBands) {
        for (ToolbarButtonDef& button : band->buttons) {
          if (button.kind != kKindStyle || !button.style || !MatchesStyle(*button.style, *element))
            continue;
          band->toolbar->CheckButton(static_cast<int>(button.commandId), TRUE);
          button.state |= ToolbarButtonDef::kChecked;
          matched = true;
          break;
        }
        if (matched) break;
      }
    }
  } catch (...) {
    Element::ReportException("Ctrl::DisplayStyleButton");
  }
}

// Gives the button's rectangle in screen coordinates, or an empty one if the button is not found.
// Only the top left corner is converted; the size is added to it, so an item 23 wide at screen x
// 110 ends at 133.
void CTarvoXEditorCtrl::GetToolbarButtonRect(int kind, RECT* rect) {
  if (!rect) return;
  *rect = RECT{};
  CToolBar* toolbar = nullptr;
  ToolbarButtonDef* button = FindButton(kind, 0, TRUE, &toolbar);
  if (!button) return;
  RECT item{};
  if (!toolbar->GetItemRect(toolbar->CommandToIndex(button->commandId), &item)) return;
  POINT corner{item.left, item.top};
  toolbar->ClientToScreen(&corner);
  *rect = RECT{corner.x, corner.y, corner.x + (item.right - item.left),
               corner.y + (item.bottom - item.top)};
}

// Fills browser only when it is empty, so a command the caller already has wins over the registry.
void CTarvoXEditorCtrl::GetDefaultBrowserCommand(CString& browser) {
  if (!browser.IsEmpty()) return;
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, "http\\shell\\open\\command", 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return;
  char value[1024] = {};
  // Registry strings may lack their terminator, so the last byte of the zeroed buffer is held
  // back. A value over 1023 bytes makes the query fail and browser stays empty.
  DWORD size = sizeof value - 1;
  DWORD type = 0;
  if (RegQueryValueEx(key, "", nullptr, &type, reinterpret_cast<BYTE*>(value), &size) ==
          ERROR_SUCCESS &&
      type == REG_SZ)
    browser = BrowserProgramOfCommand(CString(value));
  RegCloseKey(key);
}
