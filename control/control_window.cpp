// The control window: its creation with the children it makes (rebar, source view, editing
// window, browser view), the editing window's copies of the settings, and the live effects of
// the style-sheet properties.
#include "control/markup_checks.h"
#include "control/tarvo_xeditor_ctrl.h"
#include "editing/window/xhtml.h"
#include "foundation/resource_text.h"
#include "foundation/services/process_values.h"
#include "foundation/str_buf.h"
#include "layout/tree/element.h"
#include "platform/browser/web_browser.h"
#include "platform/dialogs/message_box.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/screen.h"

namespace {

const CString& ProductName() {
  static const CString name = CTarvoXEditorCtrl::kProductName;
  return name;
}

}  // namespace

bool CTarvoXEditorCtrl::IsLiveEditor() const { return editor_ && editor_->GetSafeHwnd(); }

void CTarvoXEditorCtrl::GiveEditorSettings() {
  if (!editor_) return;
  CXHTML& e = *editor_;
  e.control = this;
  e.options = &Options;
  e.styleItems = &styleItems;
  e.localization = &localization;
  e.requestInfo = &requestInfo;
  e.document.requestInfo = &requestInfo;
  e.pasteMarkupEnabled = EnablePasteMarkup;
  e.spellCheckerURL = SpellCheckerURL;
  e.spellCheckerLang = SpellCheckerLang;
  e.spellCheckerLangFilter = SpellCheckerLangFilter;
  e.directoryURL = DirectoryURL;
  e.imageLibraryURL = ImageLibraryURL;
  e.attachmentLibraryURL = AttachmentLibraryURL;
  e.linkLibraryURL = LinkLibraryURL;
  e.language = Lang;
  e.document.language = Lang;
  e.baseURL = Base;
  e.document.baseURL = Base;
  e.document.productName = &ProductName();
  e.document.installedFonts.clear();
  for (const FontFamilyEntry& font : fontFamilies) e.document.installedFonts.push_back(font.name);
}

int CTarvoXEditorCtrl::OnCreate(LPCREATESTRUCT cs) {
  // 1-2. The fonts, and the page the control sits in: its cookie when none was given.
  EnumFontNames();
  if (!hostedByPlugin) {
    CString pageCookie;
    if (ControlSite* site = GetClientSite(); site && site->GetHostPageCookie(pageCookie)) {
      hostedInPage = TRUE;
      if (!pageCookie.IsEmpty()) SetHostCookie(pageCookie);
    }
  }
  // 3-4. No editor while the container is being designed.
  const int answer = COleControl::OnCreate(cs);
  if (answer == -1) return -1;
  if (!AmbientUserMode()) {
    designMode = TRUE;
    editor_.reset();
    return answer;
  }
  // 5-8. The screen's resolution, the built-in style sheet, the host's text height, the caption.
  if (!designMode) ProcessValues::screenPixelsPerInch = GetScreenPixelsPerInch();
  editor_->document.usingDefaultCSS = FALSE;
  bool builtInCss = false;
  if (CSS.IsEmpty()) {
    StrBuf text;
    if (LoadResourceToString("IDR_CSS", text, 23)) CSS = text.GetBuffer();
    builtInCss = true;
  }
  if (CWnd* parent = GetParent()) {
    if (CDC* dc = parent->GetDC()) {
      TEXTMETRIC metrics{};
      if (dc->GetTextMetrics(&metrics)) ProcessValues::baseFontHeight = metrics.tmHeight;
      parent->ReleaseDC(dc);
    }
  }
  SetText(kProductName);
  // 9. The control is being activated in place already: its window is this one.
  // 10. The children's rectangle, at least 100 pixels each way.
  CRect child(cs->x + 1, cs->y + 1, cs->x + cs->cx - 1, cs->y + cs->cy - 1);
  if (child.right < child.left) child.right = cs->x + 101;
  if (child.bottom < child.top) child.bottom = cs->y + 101;
  // 11-13. The icons, the placeholders, the button definitions and the style list, then the
  // rebar with its bands.
  LoadIcons();
  LoadPlaceholders();
  LoadButtonDefinitions();
  if (styleItems.empty()) LoadStyles();
  if (!CreateToolbarArea()) return -1;
  // 14-16. The source view (hidden), then the editing window.
  CreateSourceView(*cs, child);
  GiveEditorSettings();
  if (!editor_->CreateView(this, child)) return -1;
  MoveViewsBelowToolbar();
  SetModeButtons(-1);
  editor_->RefreshLayout();
  editor_->Initialize();
  // 17. The style sheets.
  ApplyStyleSheets(true, true);
  editor_->document.usingDefaultCSS = builtInCss ? TRUE : FALSE;
  // 19. Value cleaned up, or repaired, or kept for the source view.
  CString asGiven;
  bool repaired = false;
  NormaliseValueForCreation(asGiven, repaired);
  // 20. The browser view, hidden until a preview is asked for.
  browser_ = std::make_unique<CWebBrowser2>();
  if (browser_->Create("", WS_CHILD | WS_VISIBLE, child, this, kBrowserViewId)) {
    browser_->SetVisible(FALSE);
    ShowBrowserPage();
  }
  // 22-23. The first load, with its fallback to the source view.
  bool sourceFallback = false;
  if (!editor_->LoadDocument(Value)) {
    if (!(Options & kOptionRepairSilently) && repaired)
      MessageBox(m_hWnd,
                 localization.GetString("message-box/correct-manually", "Attemp to fix errors."),
                 localization.GetString("message-box/title-operation-failed", "Failure"),
                 MB_OK | MB_ICONWARNING);
    // Whatever was asked, the host's text is kept: the source view shows it as given.
    sourceFallback = true;
  }
  editor_->document.Refresh();
  // 24. The first view.
  CString mode = Mode;
  mode.Trim();
  mode.MakeLower();
  if (sourceFallback) {
    FallBackToSourceView(asGiven);
  } else if (mode == "source") {
    PostMessage(WM_COMMAND, kViewSource, 0);
  } else if (mode == "preview") {
    PostMessage(WM_COMMAND, kViewPreview, 0);
  } else if (mode == "screen-reader") {
    PostMessage(WM_COMMAND, kViewScreenReader, 0);
  }
  // 25. Tool tips are the toolkit's own: no message hook is installed.
  // 26-27. Complete, told twice as hosts expect.
  if (GetReadyState() != READYSTATE_COMPLETE) InternalSetReadyState(READYSTATE_COMPLETE);
  FireReadyStateChange();
  created = TRUE;
  return answer;
}

void CTarvoXEditorCtrl::NormaliseValueForCreation(CString& asGiven, bool& repaired) {
  asGiven = Value;
  CString cleaned = Value;
  if (editor_->CleanUpMarkup(cleaned, 8)) {
    Value = cleaned;
    return;
  }
  bool repair = (Options & kOptionRepairSilently) != 0;
  if (!repair) {
    repair = MessageBox(m_hWnd, localization.GetString("message-box/clean-code", "Attempt to fix errors."),
                        localization.GetString("message-box/title-operation-failed", "Failure"),
                        MB_YESNO | MB_ICONWARNING) == IDYES;
    repaired = repair;
  }
  // Without a repair Value stays as given: the load fails and the source view shows it.
  if (!repair) return;
  CString fixed = Value;
  RepairMarkup(fixed, 9);
  Value = fixed;
}

bool CTarvoXEditorCtrl::RepairMarkup(CString& text, int cleanupFlags) {
  if (!editor_) return false;
  const bool keepHardSpaces = (Options & kOptionKeepHardSpaces) != 0;
  if (keepHardSpaces) text.Replace("&nbsp;", "[%hardspace%]");
  editor_->ValidateXML(text, nullptr, FALSE);
  if (keepHardSpaces) text.Replace("[%hardspace%]", "&nbsp;");
  return editor_->CleanUpMarkup(text, cleanupFlags) != FALSE;
}

void CTarvoXEditorCtrl::ApplyStyleSheets(bool master, bool editorSheet) {
  if (!editor_) return;
  DOCUMENT& document = editor_->document;
  if (master) {
    document.FreeStyleClass(1);
    document.FreeStyleClass(2);
    document.LoadStyleSheet(CSS, CSS.Find('{') >= 0 ? 0 : 1, 1, 0);
    document.CopyStyles(document.activeRules, document.masterRules, FALSE);
    document.usingDefaultCSS = FALSE;
  }
  if (editorSheet) {
    document.FreeStyleClass(3);
    if (!EditorCSS.IsEmpty()) document.LoadStyleSheet(EditorCSS, EditorCSS.Find('{') >= 0 ? 0 : 1, 1, 1);
  }
  if (!created || !IsLiveEditor()) return;
  if (document.root) document.root->StyleChanged(1);
  document.Reformat(0, nullptr);
  document.Refresh();
}

void CTarvoXEditorCtrl::OnSize(UINT type, int cx, int cy) {
  COleControl::OnSize(type, cx, cy);
  if (cx == 0 || !IsLiveEditor()) return;
  // The views fill the client area below the toolbar but a 1-pixel frame, at least 100 pixels
  // each way, the toolbar laid out first.
  LayoutToolbar(FALSE);
  CRect client;
  GetClientRect(&client);
  CRect views(toolbarLeft, toolbarHeight > 0 ? toolbarHeight + 2 : 1, client.right - 1,
              client.bottom - 1);
  if (views.right < views.left) views.right = views.left + 100;
  if (views.bottom < views.top) views.bottom = views.top + 100;
  if (sourceViewWindow)
    ::MoveWindow(sourceViewWindow, views.left, views.top, views.Width(), views.Height(), TRUE);
  if (browser_ && browser_->GetSafeHwnd()) browser_->MoveWindow(&views);
  editor_->MoveWindow(&views);
  editor_->RefreshLayout();
}
