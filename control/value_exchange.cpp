// Value in and out of the document: the text the host gives and takes, the document the user
// edits and the source view's text. Nothing the host gave is lost on the way: markup that no
// repair can load stays as given, in the source view.
#include "control/markup_checks.h"
#include "control/tarvo_xeditor_ctrl.h"
#include "editing/window/xhtml.h"
#include "foundation/dialogs/message_box_dlg.h"
#include "platform/dialogs/message_box.h"

namespace {

// The writer flags of Value: compact or indented, non-ASCII characters as references.
constexpr int kIndented = 1, kCompact = 2, kEscapeNonAscii = 0x200;

}  // namespace

CString CTarvoXEditorCtrl::GetValue() {
  if (expandedEditor) return expandedEditor->GetValue();
  if (IsLiveEditor()) UpdateValueFromDocument();
  return Value;
}

void CTarvoXEditorCtrl::SetValue(const char* text) {
  if (expandedEditor) {
    expandedEditor->SetValue(text);
    return;
  }
  LoadValueIntoDocument(text ? text : "");
  BoundPropertyChanged(1);
  if (IsLiveEditor()) {
    editor_->contentChangeArmed = TRUE;
    editor_->document.ClearUndoStack();
  }
  SetModifiedFlag();
}

void CTarvoXEditorCtrl::SetData(const char* text) {
  LoadValueIntoDocument(text ? text : "");
  BoundPropertyChanged(44);
  SetModifiedFlag();
}

void CTarvoXEditorCtrl::GetValueText(CString& out) {
  UpdateValueFromDocument();
  out = Value;
}

int CTarvoXEditorCtrl::UpdateValueFromDocument() {
  // Without a document of its own there is nothing newer than Value.
  if (!IsLiveEditor()) return 1;
  if (viewMode == kSource && sourceViewWindow) {
    Value = GetSourceText();
    CString cleaned = Value;
    EscapeStrayAmpersands(cleaned);
    if (editor_->CleanUpMarkup(cleaned, 0)) Value = cleaned;
    // Source text the document cannot take is Value as it stands: the older document would
    // otherwise replace the user's edits.
    if (!editor_->LoadDocument(Value)) return 1;
  }
  int flags = IndentOutput.CompareNoCase("Compact") == 0 ? kCompact : kIndented;
  if (GetEscapeUnicode()) flags |= kEscapeNonAscii;
  editor_->GetDocumentMarkup(Value, flags);
  return 1;
}

void CTarvoXEditorCtrl::LoadValueIntoDocument(const CString& text) {
  Value = text;
  if (designMode || !IsLiveEditor()) return;
  EscapeStrayAmpersands(Value);
  editor_->CleanUpMarkup(Value, 8);
  CString repair = Value;
  bool loaded = editor_->LoadDocument(Value) != FALSE;
  if (!loaded) {
    bool tryRepair = (Options & kOptionRepairSilently) != 0;
    if (!tryRepair)
      tryRepair =
          MessageBox(m_hWnd, localization.GetString("message-box/clean-code", "Attempt to fix errors."),
                     localization.GetString("message-box/title-operation-failed", "Failure"),
                     MB_YESNO | MB_ICONWARNING) == IDYES;
    if (tryRepair && RepairMarkup(repair, 9)) {
      Value = repair;
      loaded = editor_->LoadDocument(Value) != FALSE;
    }
    if (!loaded) {
      if (tryRepair && !(Options & kOptionRepairSilently))
        MessageBox(m_hWnd,
                   localization.GetString("message-box/correct-manually", "Attemp to fix errors."),
                   localization.GetString("message-box/title-operation-failed", "Failure"),
                   MB_OK | MB_ICONWARNING);
      // The document keeps what it had; the host's text waits in the source view, as given.
      FallBackToSourceView(text);
      editor_->document.Refresh();
      return;
    }
  }
  editor_->document.Refresh();
  CString indented;
  editor_->GetDocumentMarkup(indented, kIndented);
  SetSourceText(indented);
  // An open preview or screen-reader view shows the new content.
  if (viewMode == kPreview) ShowPreviewPage();
  else if (viewMode == kScreenReader) ShowScreenReaderPage();
}

int CTarvoXEditorCtrl::ApplySourceToDocument() {
  if (viewMode != kSource || !sourceViewWindow || !IsLiveEditor()) return 0;
  auto stay = [this] {
    SendEditor(SCI_GRABFOCUS);
    return 1;
  };
  // Text is taken once the document has loaded it; the document keeps what it had otherwise.
  auto take = [this](const CString& text) {
    if (!editor_->LoadDocument(text)) return false;
    Value = text;
    editor_->RefreshToolbar();
    return true;
  };
  const CString source = GetSourceText();
  Value = source;
  CString cleaned = source;
  EscapeStrayAmpersands(cleaned);
  if (editor_->CleanUpMarkup(cleaned, 12) && take(cleaned)) return 0;

  CMessageBoxDlg box(this);
  box.title = localization.GetString("message-box/title-failure", "Failure");
  box.text = localization.GetString("message-box/code-error", "Contain errors");
  box.okCaption = localization.GetString("message-box/fix", "Fix");
  box.button1Caption = localization.GetString("message-box/edit", "Edit");
  box.button2Caption = localization.GetString("message-box/discard", "Discard");
  box.defaultButton = 1;
  if (Options & kOptionNoSourceFix) {
    box.okEnabled = FALSE;
    box.defaultButton = 0;
  }
  box.DoModal();
  if (box.result == 1 || box.result == 0) return stay();
  if (box.result == 2) {
    CString fixed = source;
    if (RepairMarkup(fixed, 1) && take(fixed)) return 0;
    CMessageBoxDlg second(this);
    second.title = box.title;
    second.text = localization.GetString("message-box/cannot-fix", "cannot fix errors");
    second.okCaption = box.button2Caption;
    second.button1Caption = box.button1Caption;
    second.defaultButton = 1;
    second.DoModal();
    if (second.result != 2) return stay();
  }
  // Discard: the document as it was when the source view was entered, which it still holds.
  Value = sourceEntryMarkup_;
  take(Value);
  return 0;
}

BOOL CTarvoXEditorCtrl::ValidateSource(const CString& text, BOOL show) {
  const SourceCheck check = CheckSourceText(text);
  if (check.wellFormed) {
    if (show) MessageBox(m_hWnd, "Document is valid.", "Validate", MB_OK);
    return TRUE;
  }
  if (show) MessageBox(m_hWnd, check.Report(), "Validation failed", MB_OK);
  if (sourceViewWindow && check.line > 0) {
    const WPARAM line = static_cast<WPARAM>(check.line - 1);
    SendEditor(SCI_GOTOLINE, line);
    const LRESULT start = SendEditor(SCI_POSITIONFROMLINE, line);
    SendEditor(SCI_SETSEL, static_cast<WPARAM>(start), start + SendEditor(SCI_LINELENGTH, line));
  }
  return FALSE;
}
