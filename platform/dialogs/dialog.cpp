/*
 * Builds a dialog window and its controls from a template, then runs it modally or leaves it
 * modeless. DoModal and Create both go through CreateFromTemplate, which makes the frame, the
 * controls and then sends WM_INITDIALOG, so that OnInitDialog can already fill the controls by
 * UpdateData. EndDialog only records the result in ended_ and result_, stops a running loop and
 * hides the window; DoModal destroys the window afterwards, while a modeless one stays until its
 * owner destroys it. Button commands reach OnOK and OnCancel through OnCommand.
 */
#include "platform/dialogs/dialog.h"

#include <QApplication>
#include <QEventLoop>

#include "platform/controls/common_controls.h"
#include "platform/controls/control_styles.h"
#include "platform/dialogs/data_exchange.h"
#include "platform/dialogs/internal/dialog_widget.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/gdi_constants.h"
#include "platform/user/internal/window_record.h"
#include "platform/user/resource_images.h"
#include "platform/user/system_metrics.h"

CDialog::CDialog(const DialogTemplate& dialogTemplate, CWnd* parent)
    : template_(dialogTemplate), parent_(parent) {}

CDialog::~CDialog() {
  // The window goes before the members do: its controls were handed the addresses of font_ and of
  // the bitmaps in images_.
  if (m_hWnd) ::DestroyWindow(m_hWnd);
}

void CDialog::MapDialogRect(RECT* rect) const { MapDialogUnits(rect, baseUnits_); }

bool CDialog::CreateFromTemplate(bool modal) {
  // One object holds one window at a time; after that window is destroyed the same object can be
  // run again, which is why the end state is reset below.
  if (m_hWnd || !OnApplicationThread()) return false;
  InitCommonControls();
  RegisterDialogClass();
  ended_ = false;
  result_ = -1;
  baseUnits_ = DialogBaseUnits(template_.fontFace, template_.pointSize);
  font_.DeleteObject();
  // A negative height asks for the character height rather than the cell height: 8 points give
  // MulDiv(8, 96, 72) = 11, so -11.
  font_.CreateFont(-MulDiv(template_.pointSize, 96, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                   DEFAULT_CHARSET, 0, 0, 0, 0, template_.fontFace);

  // The dialog starts centred on its owner (on the screen without one); a dialog moves itself in
  // its initialisation when it wants another place.
  RECT size{0, 0, template_.cx, template_.cy};
  MapDialogRect(&size);
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  HWND owner = parent_ ? parent_->m_hWnd : nullptr;
  if (owner) ::GetWindowRect(owner, &area);
  bool child = (template_.style & WS_CHILD) != 0;
  // An owner from 100 to 500 and a dialog 200 pixels wide give 100 + 200 - 100 = 200. A child
  // dialog starts at its parent's origin instead.
  int x = child ? 0 : area.left + (area.right - area.left) / 2 - size.right / 2;
  int y = child ? 0 : area.top + (area.bottom - area.top) / 2 - size.bottom / 2;
  // The frame stays hidden while the controls are made and initialised; DoModal and Create show it
  // later.
  DWORD style = template_.style & ~WS_VISIBLE;
  if (!CreateEx(template_.exStyle, WC_DIALOG, template_.caption, style,
                CRect(x, y, x + size.right, y + size.bottom), parent_, 0))
    return false;
  ::SendMessage(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(&font_), FALSE);
  if (modal) {
    if (WindowRecord* record = FindWindowRecord(m_hWnd); record && record->widget)
      record->widget->setWindowModality(Qt::ApplicationModal);
  }

  images_.clear();
  for (const DialogItem& item : template_.items) {
    RECT r{item.x, item.y, item.x + item.cx, item.y + item.cy};
    MapDialogRect(&r);
    HWND control = CreateWindowEx(item.exStyle, item.className, item.text, WS_CHILD | item.style,
                                  r.left, r.top, r.right - r.left, r.bottom - r.top, m_hWnd, item.id);
    // A control that cannot be made is left out and the rest of the dialog still comes up, so a
    // lookup by its id finds nothing.
    if (!control) continue;
    ::SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(&font_), FALSE);
    if (item.image) {
      auto image = std::make_unique<CBitmap>();
      DWORD type = item.style & SS_TYPEMASK;
      bool loaded = type == SS_ICON ? LoadIconResource(item.image, image.get())
                                    : LoadBitmapResource(item.image, image.get());
      if (loaded) {
        ::SendMessage(control, STM_SETIMAGE, type == SS_ICON ? IMAGE_ICON : IMAGE_BITMAP,
                      reinterpret_cast<LPARAM>(image.get()));
        // The control received the bitmap's raw address, so the object must live as long as the
        // window. Moving the unique_ptr leaves that address unchanged.
        images_.push_back(std::move(image));
      }
    }
    // The class is checked too, because the same low style bits mean something else for other
    // control classes.
    if ((item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && std::string(item.className) == WC_BUTTON)
      ::SendMessage(m_hWnd, DM_SETDEFID, item.id, 0);
  }

  HWND first = nullptr;
  // The first child that is a visible, enabled tab stop is the candidate for the initial focus.
  for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
    if ((GetWindowLongPtr(c, GWL_STYLE) & (WS_TABSTOP | WS_VISIBLE | WS_DISABLED)) ==
        (WS_TABSTOP | WS_VISIBLE)) {
      first = c;
      break;
    }
  // A handler that returns FALSE has placed the focus itself. It may also have destroyed the
  // window, hence the IsWindow test here and in the result.
  if (::SendMessage(m_hWnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), 0) && first &&
      IsWindow(m_hWnd))
    ::SetFocus(first);
  return IsWindow(m_hWnd);
}

INT_PTR CDialog::DoModal() {
  if (!CreateFromTemplate(true)) return -1;
  // The handle is kept apart from m_hWnd because the window can be destroyed while the dialog
  // runs.
  HWND window = m_hWnd;
  HWND owner = parent_ ? parent_->m_hWnd : nullptr;
  // An EndDialog during initialisation skips showing and running, and its result is returned at
  // once.
  if (!ended_) {
    ShowWindow(SW_SHOW);
    ModalRequest request;
    request.kind = "dialog";
    request.caption = GetWindowText().str();
    request.owner = owner;
    request.templateId = template_.id;
    request.dialog = this;
    int answer = 0;
    // The last test runs after the hook: if the hook ended the dialog, neither branch acts and
    // that result stands.
    if (!ended_ && IsWindow(window) && AskModalHook(request, &answer) && !ended_) {
      if (answer == kModalRunLoop) {
        RunModal();
      } else {
        ::SendMessage(window, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(answer), BN_CLICKED),
                      reinterpret_cast<LPARAM>(::GetDlgItem(window, answer)));
        // The pressed control may leave the dialog open, as IDOK does when the data exchange
        // fails.
        if (!ended_) EndDialog(-1);
      }
    } else if (!ended_ && IsWindow(window)) {
      RunModal();
    }
  }
  int result = result_;
  ::DestroyWindow(window);
  // The owner's object may be gone with its window; its handle tells.
  if (IsWindow(owner)) ::SetActiveWindow(owner);
  return result;
}

void CDialog::RunModal() {
  // EndDialog reaches this local loop through loop_, so the pointer is cleared before the loop
  // goes out of scope. The condition is tested again after each exec, since a loop can return
  // without the dialog having ended.
  QEventLoop loop;
  loop_ = &loop;
  DeliveryScope scope;
  while (!ended_ && IsWindow(m_hWnd)) loop.exec(QEventLoop::DialogExec);
  loop_ = nullptr;
}

BOOL CDialog::Create(CWnd* parent) {
  if (parent) parent_ = parent;
  if (!CreateFromTemplate(false)) return FALSE;
  if ((template_.style & WS_VISIBLE) && !ended_) ShowWindow(SW_SHOW);
  return TRUE;
}

void CDialog::EndDialog(int result) {
  // The flag is set before the loop is stopped and the window hidden, so whatever runs next
  // already sees the dialog as ended.
  ended_ = true;
  result_ = result;
  if (loop_) static_cast<QEventLoop*>(loop_)->quit();
  if (m_hWnd) ::ShowWindow(m_hWnd, SW_HIDE);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wp, LPARAM lp) {
  if (message == WM_INITDIALOG) return OnInitDialog();
  // A window destroyed under a modal run (its owner went) ends the run.
  if (message == WM_DESTROY && !ended_) EndDialog(-1);
  return CWnd::WindowProc(message, wp, lp);
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // A failed exchange keeps the dialog open for the user to correct the value.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL save) {
  CDataExchange dx(this, save);
  DoDataExchange(&dx);
  return !dx.failed;
}

BOOL CDialog::OnCommand(WPARAM wp, LPARAM lp) {
  // Other notifications, and ids other than IDOK and IDCANCEL, return FALSE as not handled; an
  // override handles its own ids and passes the rest here.
  if (HIWORD(wp) != BN_CLICKED) return FALSE;
  switch (LOWORD(wp)) {
    case IDOK:
      OnOK();
      return TRUE;
    case IDCANCEL:
      OnCancel();
      return TRUE;
    default:
      return FALSE;
  }
}

void CDialog::SetDefID(UINT id) { SendMessage(DM_SETDEFID, id); }

DWORD CDialog::GetDefID() { return static_cast<DWORD>(SendMessage(DM_GETDEFID)); }

void CDialog::GotoDlgCtrl(CWnd* control) {
  if (control) control->SetFocus();
}
