/*
 * Puts a QScintilla editor behind a window handle and translates both ways. Messages come in
 * through the window procedure or the direct function, both of which look the editor up by its
 * handle and pass Scintilla's numbers on through one filter that keeps the text UTF-8. The
 * editor's Qt signals go out as WM_COMMAND or WM_NOTIFY to whatever parent the window has at that
 * moment.
 */
#include <Qsci/qsciscintillabase.h>

#include <QContextMenuEvent>
#include <QKeyEvent>

#include "platform/controls/common_controls.h"
#include "platform/controls/internal/control_support.h"
#include "platform/controls/scintilla.h"
#include "platform/user/keyboard.h"

namespace {

// The Qt key of a virtual key, for the keys a caller passes on as WM_KEYDOWN.
int QtKeyOf(WPARAM vk) {
  // Letters and digits need no table, as their virtual keys and Qt keys have the same numbers. 0
  // means a key that is not passed on.
  switch (vk) {
    case VK_RETURN: return Qt::Key_Return;
    case VK_TAB: return Qt::Key_Tab;
    case VK_BACK: return Qt::Key_Backspace;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_END: return Qt::Key_End;
    case VK_HOME: return Qt::Key_Home;
    case VK_LEFT: return Qt::Key_Left;
    case VK_UP: return Qt::Key_Up;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_DOWN: return Qt::Key_Down;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_DELETE: return Qt::Key_Delete;
    default:
      if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return static_cast<int>(vk);
      return 0;
  }
}

class ScintillaWidget : public QsciScintillaBase {
 public:
  ScintillaWidget(HWND window, QWidget* parent) : QsciScintillaBase(parent), window_(window) {
    // Set here once; SendToEditor drops later requests to change it.
    SendScintilla(SCI_SETCODEPAGE, SC_CP_UTF8);
    // The leading :: picks the notification code from scintilla.h; without it the name would mean
    // the base class's signal.
    connect(this, &QsciScintillaBase::SCEN_CHANGE, this, [this] { TellParent(::SCEN_CHANGE); });
    connect(this, &QsciScintillaBase::SCN_FOCUSIN, this, [this] { TellParent(::SCEN_SETFOCUS); });
    connect(this, &QsciScintillaBase::SCN_FOCUSOUT, this, [this] { TellParent(::SCEN_KILLFOCUS); });
    connect(this, &QsciScintillaBase::SCN_MARGINCLICK, this, [this](int position, int modifiers, int margin) {
      HWND parent = GetParent(window_);
      if (!parent) return;
      SCNotification n;
      n.nmhdr = NMHDR{window_, static_cast<UINT_PTR>(GetDlgCtrlID(window_)), ::SCN_MARGINCLICK};
      n.position = position;
      n.modifiers = modifiers;
      n.margin = margin;
      // The notification lives on this stack frame, so the parent may read it only while it
      // handles the message.
      DeliveryScope scope;
      SendMessage(parent, WM_NOTIFY, n.nmhdr.idFrom, reinterpret_cast<LPARAM>(&n));
    });
  }

  bool usePopup = true;

  // A key passed on by the caller: straight to the editor, past the windows' key filters.
  void PressKey(WPARAM vk) {
    int key = QtKeyOf(vk);
    if (!key) return;
    Qt::KeyboardModifiers mods;
    // The key message brings no modifiers, so they are read from the keyboard's state now; a
    // negative value means the key is down.
    if (GetKeyState(VK_SHIFT) < 0) mods |= Qt::ShiftModifier;
    if (GetKeyState(VK_CONTROL) < 0) mods |= Qt::ControlModifier;
    if (GetKeyState(VK_MENU) < 0) mods |= Qt::AltModifier;
    // Only Return carries text. Letters and digits arrive without any, so they serve as key
    // commands, not as typing.
    QString text = key == Qt::Key_Return ? QStringLiteral("\r") : QString();
    QKeyEvent event(QEvent::KeyPress, key, mods, text);
    // A direct call, not a posted event: it is done before PressKey returns, and the event can
    // live on the stack.
    keyPressEvent(&event);
  }

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override {
    if (usePopup) {
      QsciScintillaBase::contextMenuEvent(event);
      return;
    }
    // A menu asked for by the keyboard has no pointer position; -1, -1 is the Windows sign for
    // that.
    QPoint at = event->reason() == QContextMenuEvent::Keyboard ? QPoint(-1, -1) : event->globalPos();
    DeliveryScope scope;
    // Each coordinate is cut to 16 bits with its sign, so a receiver must read the halves as
    // signed: -5 travels as 0xFFFB. The message goes to the editor's own window, whose procedure
    // hands it to ControlDefault.
    SendMessage(window_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window_),
                MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(at.x())), static_cast<WORD>(static_cast<SHORT>(at.y()))));
  }

 private:
  void TellParent(WORD code) {
    HWND parent = GetParent(window_);
    if (!parent) return;
    DeliveryScope scope;
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(window_)), code),
                reinterpret_cast<LPARAM>(window_));
  }

  HWND window_;
};

ScintillaWidget* EditorOf(HWND window) {
  // Null for an unknown handle and for a window whose widget is not an editor; callers must check.
  WindowRecord* record = FindWindowRecord(window);
  return record ? dynamic_cast<ScintillaWidget*>(record->widget.data()) : nullptr;
}

// What the editor answers to one of Scintilla's messages.
LRESULT SendToEditor(ScintillaWidget* editor, UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case SCI_SETCODEPAGE:
    case SCI_STYLESETCHARACTERSET:
      return 0;  // UTF-8 always
    case SCI_USEPOPUP:
      // Remembered for contextMenuEvent, and still sent on to Scintilla below.
      editor->usePopup = wp != 0;
      break;
    default:
      break;
  }
  return editor->SendScintilla(message, static_cast<unsigned long>(wp), static_cast<long>(lp));
}

LRESULT DirectFunction(LPARAM pointer, UINT message, WPARAM wp, LPARAM lp) {
  // The direct pointer is the window handle, not the editor's address. It is looked up on each
  // call, which is what lets a call after the window's end answer 0.
  HWND window = reinterpret_cast<HWND>(pointer);
  ScintillaWidget* editor = EditorOf(window);
  if (!editor) return 0;
  if (message == WM_KEYDOWN) {
    editor->PressKey(wp);
    return 0;
  }
  if (message == WM_NCPAINT) {
    editor->update();
    return 0;
  }
  // Lower numbers are window messages; apart from the two above they have no effect on this path
  // and do not reach ControlDefault.
  if (message < 2000) return 0;
  return SendToEditor(editor, message, wp, lp);
}

QWidget* MakeEditor(WindowRecord& record, QWidget* parent) {
  auto* editor = new ScintillaWidget(record.handle, parent);
  if (record.exStyle & WS_EX_CLIENTEDGE) editor->setFrameShape(QFrame::StyledPanel);
  else editor->setFrameShape(QFrame::NoFrame);
  return editor;
}

LRESULT EditorProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  ScintillaWidget* editor = EditorOf(window);
  if (!editor) return ControlDefault(window, message, wp, lp);
  // These two numbers lie in Scintilla's own range, so they must be caught before the range check;
  // otherwise the library would answer with its own function and pointer, which do not fit
  // DirectFunction.
  if (message == SCI_GETDIRECTFUNCTION) return reinterpret_cast<LRESULT>(&DirectFunction);
  if (message == SCI_GETDIRECTPOINTER) return reinterpret_cast<LRESULT>(window);
  if (message >= 2000 && message < 5000) return SendToEditor(editor, message, wp, lp);
  return ControlDefault(window, message, wp, lp);
}

}  // namespace

void RegisterScintillaClass() {
  RegisterControlClass(SCINTILLA_CLASS, EditorProc, MakeEditor, [] { return std::make_unique<CWnd>(); }, 32513);
}

int Scintilla_RegisterClasses(void*) {
  // The instance is not used; the class is registered along with the other common controls.
  InitCommonControls();
  return 1;
}

int Scintilla_ReleaseResources() { return 1; }
