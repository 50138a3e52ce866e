// The editing window's life: construction and destruction, creation as the control's child,
// initialisation, the layout refresh, loading and output, and what the elements ask of it.
#include "editing/window/xhtml.h"

#include "editing/window/heartbeat.h"
#include "foundation/dialogs/tooltip_wnd.h"
#include "foundation/internal_error.h"
#include "foundation/services/control_services.h"
#include "foundation/services/process_values.h"
#include "layout/tree/element.h"
#include "layout/tree/element_paths.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_walk.h"
#include "layout/tree/writer_flags.h"
#include "platform/dialogs/message_box.h"
#include "platform/gdi/dc.h"
#include "platform/user/clipboard.h"
#include "platform/user/input_method.h"

namespace {

// The generic families and the faces offered for each, in the order the document keeps them.
constexpr const char* kGenericFontLists[5] = {
    "Times New Roman, Bodoni, Garamond, Minion Web, ITC Stone Serif, MS Georgia, Bitstream "
    "Cyberbit",
    "MS Trebuchet, ITC Avant Garde Gothic, MS Arial, MS Verdana, Univers, Futura, ITC Stone "
    "Sans, Gill Sans, Akzidenz Grotesk, Helvetica",
    "Caflisch Script, Adobe Poetica, Sanvito, Ex Ponto, Snell Roundhand, Zapf-Chancery",
    "Alpha Geometrique, Critter, Cottonwood, FB Reactor, Studz ",
    "Courier New,Courier, Prestige, Everson Mono",
};

// Toolbar button kinds the window enables and checks.
constexpr int kUndoBlockquoteButton = 8;
constexpr int kHyperlinkButton = 17;
constexpr int kAttachmentButton = 18;

}  // namespace

CXHTML::CXHTML()
    : yesNoBlankOptions{"", "no", "yes"},
      yesNoOptions{"no", "yes"},
      areaShapeOptions{"[None]", "rect", "circle", "poly", "default"},
      scopeOptions{"[None]", "Row", "Col", "Row Group", "Col Group"},
      linkTypeOptions{"[None]", "alternate", "stylesheet", "start",     "next",
                      "prev",   "parent",    "contents",   "index",     "glossary",
                      "copyright", "chapter", "section",   "subsection", "appendix",
                      "help",   "bookmark",  "meta",       "p3pv1"} {
  document.owner = this;
  arrowCursor = LoadCursor(nullptr, IDC_ARROW);
}

CXHTML::~CXHTML() {
  // The window goes first, while everything its last messages read still lives; the document
  // then deletes the element tree (whose elements still ask this window for their document).
  Guarded("XHTML::~XHTML", [&] {
    if (IsWindow(m_hWnd)) DestroyWindow();
  }, ReportException);
  heartbeat_.reset();
}

BOOL CXHTML::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL;
  return CWnd::PreCreateWindow(cs);
}

BOOL CXHTML::CreateView(CWnd* parent, const RECT& rect) {
  if (!CreateEx(0, nullptr, "Quillnote",
                WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL | WS_HSCROLL, rect, parent,
                kWindowId))
    return FALSE;
  ShowScrollBar(SB_HORZ, FALSE);
  SetScrollRange(SB_VERT, -2, -1, FALSE);
  ShowScrollBar(SB_VERT, TRUE);
  EnableInputMethod(m_hWnd, TRUE);
  return TRUE;
}

void CXHTML::Initialize() {
  SetTimer(timerId, kTimerPeriod);
  dragDropFormat = RegisterClipboardFormat("TarvoDragDrop");
  htmlFormat = RegisterClipboardFormat("HTML Format");
  SetUIThreadPriority(TRUE);
  for (int i = 0; i < 5; ++i) {
    document.genericFonts[i] = kGenericFontLists[i];
    document.MapFontFamily(document.genericFonts[i]);
  }
}

void CXHTML::SetUIThreadPriority(BOOL) {
  // A Linux thread may not raise its own priority without privileges: the host's scheduling
  // stays as it is.
}

void CXHTML::RefreshLayout() {
  Guarded("XHTML::RefreshLayout", [&] {
    document.owner = this;
    RECT client{};
    GetClientRect(&client);
    document.viewRect = client;
    if (document.root) {
      document.root->box = client;
      document.Reformat(0, nullptr);
    }
    InvalidateRect(nullptr, FALSE);
  }, ReportException);
}

void CXHTML::ReportException(const char*) {
  if (!ProcessValues::debug) return;
  try {
    MessageBox(nullptr, "Exception occured!(XHTML))", "Internal Error", MB_OK | MB_ICONERROR);
  } catch (...) {
    // the report must not fail the handler that called it
  }
}

void CXHTML::OnDestroy() {
  KillTimer();
  CWnd::OnDestroy();
}

// --- the element host ---

CFont* CXHTML::GetMarkerFont() {
  return document.markerFont.IsValid() ? &document.markerFont : nullptr;
}

CDC* CXHTML::GetLayoutDC() {
  if (!layoutDC_) {
    auto dc = std::make_unique<CDC>();
    if (!dc->CreateCompatibleDC(nullptr)) return nullptr;
    layoutDC_ = std::move(dc);
  }
  ++layoutDCUsers_;
  return layoutDC_.get();
}

void CXHTML::ReleaseLayoutDC(CDC* dc) {
  if (dc == layoutDC_.get() && layoutDCUsers_ > 0) --layoutDCUsers_;
}

void CXHTML::ShowTooltip(int x, int y, const char* text, int) {
  tooltipText = text ? text : "";
  tooltipPoint = POINT{x, y};
  tooltipShown = true;
  document.ShowSizeTip(text);
}

void CXHTML::HideTooltip(int flag) {
  tooltipShown = false;
  document.HideSizeTip(flag);
}

// --- content ---

BOOL CXHTML::LoadDocument(const CString& text, BOOL newContent) {
  BOOL result = FALSE;
  Guarded("XHTML::LoadDocument", [&] {
    UpdateEditButtons();
    result = document.LoadDocument(text, newContent);
    if (control) {
      for (int kind : {kUndoBlockquoteButton, kHyperlinkButton, kAttachmentButton})
        control->EnableToolbarButton(kind, 0, FALSE, TRUE);
    }
    // Without a caret element the first text run takes it (a load gives every body one).
    if (!document.CaretInTree() && document.root) {
      if (Element* run = document.root->GetFirstOrLastTextRun(TRUE)) {
        run->caretOffset = 0;
        document.cursorElement = run;
      }
    }
    if (document.CaretInTree()) {
      document.UpdateCaret();
      document.caretVisible = document.caretOn = TRUE;
      document.SetAnchorPoint(document.caretPoint.x, document.caretPoint.y);
      document.TakeUndoBaselineCaret();
    }
    shiftAnchorElement = nullptr;
  }, ReportException);
  return result;
}

void CXHTML::GetDocumentMarkup(CString& out, int flags) {
  document.GenerateXHTML(out, flags, !(flags & writer_flags::kDebug));
}

// --- the refresh tail ---

void CXHTML::NotifyContentChange(BOOL force) {
  Guarded("XHTML::NotifyContentChange", [&] {
    if (control) control->NotifyModified();
    if (contentChangeArmed && HasContentChanged()) {
      contentChangeArmed = FALSE;
      if (control) control->FireContentChange();
    }
    document.SaveUndo(force);
  }, ReportException);
}

void CXHTML::SetFocusToView() {
  if (control && control->IsHostedByPlugin() && IsWindow(m_hWnd)) SetFocus();
}

// --- messages without a handler of their own ---

UINT CXHTML::OnGetDlgCode() {
  // A dialog or host never takes Tab, Enter or the arrows from the view.
  return DLGC_WANTALLKEYS;
}

LRESULT CXHTML::WindowProc(UINT message, WPARAM wp, LPARAM lp) {
  if (message == WM_USER + 100) return OnTableSizePicked(wp, lp);
  if (message == WM_GETOBJECT && IsOwnAccessibleObjectRequest(lp)) return AnswerAccessibilityRequest(wp, lp);
  if (message == WM_IME_COMPOSITION && (lp & GCS_RESULTSTR)) {
    InsertCommittedText(GetInputMethodResult());
    return 0;
  }
  return CWnd::WindowProc(message, wp, lp);
}
