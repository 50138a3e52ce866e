/*
 * Lends text committed by an input method to a window's handler through a file-level pointer that
 * is set just while the message is sent.
 */
#include "platform/user/input_method.h"

#include <QWidget>

#include "platform/user/internal/window_input.h"
#include "platform/user/internal/window_record.h"

namespace {
const CString* committing = nullptr;  // while a commit is being delivered
}  // namespace

BOOL EnableInputMethod(HWND window, BOOL enable) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || !record->widget) return FALSE;
  record->widget->setAttribute(Qt::WA_InputMethodEnabled, enable != FALSE);
  return TRUE;
}

CString GetInputMethodResult() { return committing ? *committing : CString(); }

void DeliverInputMethodCommit(HWND window, const CString& text) {
  // Put back afterwards, so a commit delivered from inside a handler leaves the outer one's text
  // readable.
  const CString* outer = committing;
  committing = &text;
  SendMessage(window, WM_IME_COMPOSITION, 0, GCS_RESULTSTR);
  committing = outer;
}
