// The four views the control shows in one place: the WYSIWYG editing window, the markup source
// view, and the preview and screen-reader pages in the browser view. Each switch tells the host
// through ModeChange.
#include "control/tarvo_xeditor_ctrl.h"
#include "editing/window/xhtml.h"
#include "layout/tree/writer_flags.h"
#include "platform/browser/web_browser.h"
#include "platform/controls/scintilla.h"

namespace {

bool IsPageView(int mode) {
  return mode == CTarvoXEditorCtrl::kPreview || mode == CTarvoXEditorCtrl::kScreenReader;
}

}  // namespace

void CTarvoXEditorCtrl::ShowOnly(ViewMode mode) {
  if (mode != kWysiwyg && IsLiveEditor()) editor_->ShowWindow(SW_HIDE);
  if (mode != kSource && sourceViewWindow) ::ShowWindow(sourceViewWindow, SW_HIDE);
  if (browser_ && browser_->GetSafeHwnd()) browser_->SetVisible(IsPageView(mode) ? TRUE : FALSE);
  if (mode == kSource && sourceViewWindow) ::ShowWindow(sourceViewWindow, SW_SHOW);
  if (mode == kWysiwyg && IsLiveEditor()) {
    editor_->ShowWindow(SW_SHOW);
    editor_->RefreshLayout();
  }
}

const char* CTarvoXEditorCtrl::ModeName(int mode) {
  static constexpr const char* kNames[] = {"wysiwyg", "source", "preview", "screen-reader"};
  return mode >= 0 && mode <= 3 ? kNames[mode] : "";
}

int CTarvoXEditorCtrl::ShowWysiwygView() {
  // 1. Source text that cannot be taken keeps the source view.
  if (ApplySourceToDocument() == 1) return 1;
  // 2-3.
  EnableToolbarButtons(TRUE);
  ShowOnly(kWysiwyg);
  // 4. Raising the thread's priority is the editing window's no-op here.
  if (IsPageView(viewMode) && editor_) CXHTML::SetUIThreadPriority(TRUE);
  // 5. The editing window in front with its caret.
  if (IsLiveEditor()) {
    editor_->SetFocus();
    editor_->document.caretVisible = TRUE;
    editor_->document.caretOn = TRUE;
    editor_->DrawCaret();
    editor_->PostMessage(WM_SETFOCUS, 0, 0);
  }
  // 6.
  const int from = viewMode;
  viewMode = kWysiwyg;
  FireModeChange(ModeName(from), ModeName(kWysiwyg));
  return 0;
}

void CTarvoXEditorCtrl::ShowSourceView() {
  // 1.
  EnableToolbarButtons(FALSE);
  // 2-3. The document, indented. Shown already, the source view keeps the text being edited.
  if (viewMode != kSource) {
    if (IsLiveEditor()) editor_->GetDocumentMarkup(sourceEntryMarkup_, writer_flags::kIndent);
    SetSourceText(sourceEntryMarkup_);
    SendEditor(SCI_EMPTYUNDOBUFFER);
  }
  ShowOnly(kSource);
  // 4.
  if (IsPageView(viewMode) && editor_) CXHTML::SetUIThreadPriority(TRUE);
  // 5.
  SendEditor(SCI_GRABFOCUS);
  for (int kind : {kKindCut, kKindCopy, kKindPaste}) EnableToolbarButton(kind, 0, TRUE, TRUE);
  // 6.
  const int from = viewMode;
  viewMode = kSource;
  FireModeChange(ModeName(from), ModeName(kSource));
}

void CTarvoXEditorCtrl::ShowPageView(ViewMode mode) {
  // 1.
  EnableToolbarButtons(FALSE);
  if (ApplySourceToDocument() == 1) return;
  // 2-6.
  if (mode == kPreview) ShowPreviewPage();
  else ShowScreenReaderPage();
  // 7-8. Setting the thread's priority back is the editing window's no-op here.
  if (editor_) CXHTML::SetUIThreadPriority(FALSE);
  ShowOnly(mode);
  for (int kind : {kKindPaste, kKindCopy, kKindCut}) EnableToolbarButton(kind, 0, FALSE, TRUE);
  // 9.
  const int from = viewMode;
  viewMode = mode;
  FireModeChange(ModeName(from), ModeName(mode));
}

void CTarvoXEditorCtrl::ShowPreviewView() { ShowPageView(kPreview); }
void CTarvoXEditorCtrl::ShowScreenReaderView() { ShowPageView(kScreenReader); }

void CTarvoXEditorCtrl::FallBackToSourceView(const CString& asGiven) {
  // What Discard goes back to: the document as it stood.
  if (IsLiveEditor()) editor_->GetDocumentMarkup(sourceEntryMarkup_, writer_flags::kIndent);
  Value = asGiven;
  SetSourceText(asGiven);
  SendEditor(SCI_EMPTYUNDOBUFFER);
  ShowOnly(kSource);
  viewMode = kSource;
  // Only the view buttons serve until the text loads (the others keep their states for then);
  // the view was not asked for, so no ModeChange is told.
  SetModeButtons(kKindSource);
  EnableToolbarButtons(FALSE);
}

void CTarvoXEditorCtrl::SwitchView(ViewMode mode) {
  if (mode == viewMode || !IsLiveEditor()) return;
  switch (mode) {
    case kWysiwyg: ShowWysiwygView(); break;
    case kSource: ShowSourceView(); break;
    case kPreview: ShowPreviewView(); break;
    case kScreenReader: ShowScreenReaderView(); break;
  }
  // Asked for by Mode, not by a view button: the buttons show the view.
  if (viewMode != mode) return;
  SetModeButtons(-1);
  RefreshToolbarState();
}

BOOL CTarvoXEditorCtrl::OnCommand(WPARAM wp, LPARAM lp) {
  const UINT id = LOWORD(wp);
  const bool live = IsLiveEditor();
  switch (id) {
    case kViewSource:
      if (live) ShowSourceView();
      return TRUE;
    case kViewWysiwyg:
      if (live) ShowWysiwygView();
      return TRUE;
    case kViewPreview:
      if (live) ShowPreviewView();
      return TRUE;
    case kViewScreenReader:
      if (live) ShowScreenReaderView();
      return TRUE;
  }
  if (OnSourceCommand(id)) return TRUE;
  return COleControl::OnCommand(wp, lp);
}
