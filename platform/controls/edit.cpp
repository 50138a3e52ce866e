/*
 * Implements the edit control on top of two Qt widgets, QLineEdit for one line and QPlainTextEdit
 * for several. CEdit's methods only send messages; EditProc answers them on whichever widget
 * MakeEdit created. Qt counts UTF-16 units while the messages count UTF-8 bytes, so selections are
 * converted in both directions. The window record keeps a copy of the text, which has to be
 * refreshed whenever the widget's text changes.
 */
#include "platform/controls/edit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>

#include "platform/controls/common_controls.h"
#include "platform/controls/internal/control_support.h"

namespace {

// A byte offset of the UTF-8 form as an index into the text, moved back to a character's start.
int IndexOfByte(const QString& text, int offset) {
  // An offset that is negative or past the end means the end of the text. Bytes of the form
  // 10xxxxxx continue a character, so the loop steps back over them: in "aé" (bytes 61 C3 A9)
  // offset 2 falls on A9, moves back to 1 and gives index 1.
  QByteArray bytes = text.toUtf8();
  if (offset < 0 || offset > bytes.size()) offset = static_cast<int>(bytes.size());
  while (offset > 0 && offset < bytes.size() && (static_cast<unsigned char>(bytes[offset]) & 0xC0) == 0x80)
    --offset;
  return static_cast<int>(QString::fromUtf8(bytes.left(offset)).size());
}

// The inverse of IndexOfByte for indexes at character boundaries: in "aé" index 2 gives byte 3.
int ByteOfIndex(const QString& text, int index) {
  return static_cast<int>(text.left(index).toUtf8().size());
}

QString LineBreaks(const char* text) { return ToQString(text).replace("\r\n", "\n"); }

QString TextOf(QWidget* widget) {
  if (auto* line = qobject_cast<QLineEdit*>(widget)) return line->text();
  if (auto* multi = qobject_cast<QPlainTextEdit*>(widget)) return multi->toPlainText();
  return {};
}

QWidget* MakeEdit(WindowRecord& record, QWidget* parent) {
  HWND window = record.handle;
  DWORD style = record.style;
  QWidget* widget = nullptr;
  if (style & ES_MULTILINE) {
    auto* multi = new QPlainTextEdit(parent);
    // The text is set before the signal is connected, so creating the control sends no EN_CHANGE.
    multi->setPlainText(LineBreaks(record.text.c_str()));
    multi->setReadOnly(style & ES_READONLY);
    multi->setLineWrapMode((style & (ES_AUTOHSCROLL | WS_HSCROLL)) ? QPlainTextEdit::NoWrap
                                                                   : QPlainTextEdit::WidgetWidth);
    // Tab moves the focus unless ES_WANTRETURN is given, in which case it is typed into the text.
    multi->setTabChangesFocus(!(style & ES_WANTRETURN));
    // The handler captures the window handle, not the record, so the record is looked up afresh
    // each time. The widget is also the connection's context, which ends the connection when the
    // widget is destroyed.
    QObject::connect(multi, &QPlainTextEdit::textChanged, multi, [window, multi] {
      KeepWindowText(window, multi->toPlainText());
      NotifyFromSignal(window, EN_CHANGE);
    });
    widget = multi;
  } else {
    auto* line = new QLineEdit(ToQString(record.text), parent);
    line->setReadOnly(style & ES_READONLY);
    line->setFrame(false);
    if (style & ES_PASSWORD) line->setEchoMode(QLineEdit::Password);
    if (style & ES_CENTER) line->setAlignment(Qt::AlignHCenter);
    if (style & ES_RIGHT) line->setAlignment(Qt::AlignRight);
    // The pattern also accepts an empty field, so the user can clear it. The line edit owns the
    // validator.
    if (style & ES_NUMBER)
      line->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), line));
    // textEdited, unlike textChanged, is not emitted by setText, so setting the text in code does
    // not look like typing.
    QObject::connect(line, &QLineEdit::textEdited, line, [window, line] {
      KeepWindowText(window, line->text());
      NotifyFromSignal(window, EN_CHANGE);
    });
    widget = line;
  }
  SetControlFocusPolicy(widget, style);
  return widget;
}

void GetSelection(QWidget* widget, int& start, int& end) {
  QString text = TextOf(widget);
  int a = 0, b = 0;
  if (auto* line = qobject_cast<QLineEdit*>(widget)) {
    // Without a selection both ends are the cursor position, so callers get start equal to end.
    a = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    b = line->hasSelectedText() ? a + static_cast<int>(line->selectedText().size()) : a;
  } else if (auto* multi = qobject_cast<QPlainTextEdit*>(widget)) {
    a = multi->textCursor().selectionStart();
    b = multi->textCursor().selectionEnd();
  }
  start = ByteOfIndex(text, a);
  end = ByteOfIndex(text, b);
}

void SetSelection(QWidget* widget, int start, int end) {
  QString text = TextOf(widget);
  int a = IndexOfByte(text, start);
  int b = end < 0 ? static_cast<int>(text.size()) : IndexOfByte(text, end);
  if (auto* line = qobject_cast<QLineEdit*>(widget)) {
    line->setSelection(a, b - a);
  } else if (auto* multi = qobject_cast<QPlainTextEdit*>(widget)) {
    QTextCursor cursor = multi->textCursor();
    // The first call drops the old selection and puts the anchor at a; the second moves only the
    // cursor, leaving it at b.
    cursor.setPosition(a);
    cursor.setPosition(b, QTextCursor::KeepAnchor);
    multi->setTextCursor(cursor);
  }
}

LRESULT EditProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  WindowRecord* record = FindWindowRecord(window);
  QWidget* widget = record ? record->widget.data() : nullptr;
  // Without a widget only default handling is possible. Past this point the widget exists, and the
  // cases test which of the two casts succeeded.
  if (!widget) return ControlDefault(window, message, wp, lp);
  auto* line = qobject_cast<QLineEdit*>(widget);
  auto* multi = qobject_cast<QPlainTextEdit*>(widget);
  switch (message) {
    case WM_SETTEXT: {
      QString text = LineBreaks(reinterpret_cast<const char*>(lp));
      {
        // QPlainTextEdit emits textChanged for changes made in code too; blocking it keeps
        // EN_CHANGE from reaching the parent.
        QSignalBlocker block(widget);
        if (line) line->setText(text);
        if (multi) multi->setPlainText(text);
      }
      ControlDefault(window, message, wp, lp);
      // Comes after the default handling, so that the record ends up with the text whose line
      // breaks were converted, not the raw message text.
      KeepWindowText(window, text);
      return TRUE;
    }
    case EM_GETSEL: {
      int start = 0, end = 0;
      GetSelection(widget, start, end);
      // The pointers receive the full positions. The return value has only 16 bits for each, so a
      // position of 65536 or more is cut there.
      if (wp) *reinterpret_cast<DWORD*>(wp) = static_cast<DWORD>(start);
      if (lp) *reinterpret_cast<DWORD*>(lp) = static_cast<DWORD>(end);
      return MAKELPARAM(static_cast<WORD>(start), static_cast<WORD>(end));
    }
    case EM_SETSEL:
      SetSelection(widget, static_cast<int>(wp), static_cast<int>(lp));
      return 0;
    case EM_REPLACESEL: {
      QString text = LineBreaks(reinterpret_cast<const char*>(lp));
      if (line) line->insert(text);
      if (multi) multi->insertPlainText(text);
      // Stores the new text directly, without depending on which signals the insertion raises.
      KeepWindowText(window, TextOf(widget));
      return 0;
    }
    case EM_SETLIMITTEXT:
      // The limit counts UTF-16 units, not bytes. Zero stands for 32767, QLineEdit's own default.
      if (line) line->setMaxLength(wp == 0 ? 32767 : static_cast<int>(wp));
      return 0;
    case EM_SETREADONLY:
      if (line) line->setReadOnly(wp != 0);
      if (multi) multi->setReadOnly(wp != 0);
      return TRUE;
    case EM_GETLINECOUNT:
      // Counts paragraphs, so a long line wrapped on screen counts once; an empty text has one.
      return multi ? multi->document()->blockCount() : 1;
    case WM_SETFOCUS:
      NotifyParent(window, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      NotifyParent(window, EN_KILLFOCUS);
      return 0;
    default:
      return ControlDefault(window, message, wp, lp);
  }
}

}  // namespace

void RegisterEditClass() {
  RegisterControlClass(WC_EDIT, EditProc, MakeEdit, [] { return std::make_unique<CEdit>(); }, 32513);
}

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // The class must be registered before a window can be made by its name.
  InitCommonControls();
  return CWnd::Create(WC_EDIT, "", style, rect, parent, id);
}

void CEdit::SetSel(int start, int end, BOOL) {
  ::SendMessage(m_hWnd, EM_SETSEL, static_cast<WPARAM>(start), end);
}

void CEdit::GetSel(int& start, int& end) const {
  // Reads through the pointers rather than the packed result, so long texts keep their exact
  // positions.
  DWORD a = 0, b = 0;
  ::SendMessage(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  start = static_cast<int>(a);
  end = static_cast<int>(b);
}

// A null text is sent as an empty one, which deletes the selection. EditProc does not read
// canUndo.
void CEdit::ReplaceSel(const char* text, BOOL canUndo) {
  ::SendMessage(m_hWnd, EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text ? text : ""));
}

void CEdit::SetLimitText(UINT limit) { ::SendMessage(m_hWnd, EM_SETLIMITTEXT, limit); }
BOOL CEdit::SetReadOnly(BOOL readOnly) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, EM_SETREADONLY, readOnly));
}
int CEdit::GetLineCount() const { return static_cast<int>(::SendMessage(m_hWnd, EM_GETLINECOUNT)); }
