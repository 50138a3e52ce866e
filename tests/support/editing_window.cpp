/*
 * Sets up a live editing window in a frame, feeds it input and reads back its markup and pixels.
 * The constructor wires the recording control into the view before creating it; keys, characters
 * and clicks then go to the view's window handle, and what the view asks of the toolbar collects
 * in the control's lists for a test to compare.
 */
#include "tests/support/editing_window.h"

#include <QApplication>
#include <algorithm>

#include "foundation/services/process_values.h"
#include "layout/tree/writer_flags.h"
#include "platform/user/window_dc.h"

int RecordingControl::IsToolbarButtonChecked(int kind, UINT, BOOL) {
  // The answer comes from the list a test fills; CheckToolbarButton records its calls without
  // changing it.
  return std::find(checkedButtons.begin(), checkedButtons.end(), kind) != checkedButtons.end();
}

int RecordingControl::CheckToolbarButton(int kind, UINT, BOOL checked, BOOL) {
  checks.emplace_back(kind, checked);
  return 1;
}

int RecordingControl::EnableToolbarButton(int kind, UINT, BOOL enabled, BOOL) {
  enables.emplace_back(kind, enabled);
  return 1;
}

EditingWindow::EditingWindow(int width, int height, const char* markup) {
  frame.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, CRect(40, 40, 40 + width, 40 + height),
                 nullptr, 0);
  view.control = &control;
  view.options = &control.Options;
  view.requestInfo = &control.requestInfo;
  RECT client{};
  frame.GetClientRect(&client);
  view.CreateView(&frame, client);
  view.RefreshLayout();
  view.Initialize();
  if (markup) Load(markup);
}

EditingWindow::~EditingWindow() {
  // The view goes before the frame that holds it, and the process values are reset so that the
  // next test does not inherit them.
  view.DestroyWindow();
  frame.DestroyWindow();
  ProcessValues::Reset();
}

bool EditingWindow::Load(const std::string& markup) {
  bool loaded = view.LoadDocument(markup.c_str()) != FALSE;
  // Layout and painting run even after a failed load.
  view.RefreshLayout();
  view.UpdateWindow();
  return loaded;
}

LRESULT EditingWindow::Send(UINT message, WPARAM wp, LPARAM lp) {
  return ::SendMessage(view.m_hWnd, message, wp, lp);
}

void EditingWindow::Key(int qtKey, Qt::KeyboardModifiers modifiers, const std::string& text) {
  PressKey(view.m_hWnd, qtKey, modifiers, text);
}

void EditingWindow::Type(const std::string& utf8) {
  // Each code point is one WM_CHAR with no key-down or key-up around it, unlike Key.
  for (char32_t c : QString::fromUtf8(utf8.c_str()).toUcs4())
    Send(WM_CHAR, static_cast<WPARAM>(c), 1);
}

void EditingWindow::Click(POINT client, Qt::KeyboardModifiers modifiers) {
  SendMouse(view.m_hWnd, QEvent::MouseButtonPress, Qt::LeftButton, client, Qt::LeftButton,
            modifiers);
  // By the time of the release no button is held any more, hence NoButton.
  SendMouse(view.m_hWnd, QEvent::MouseButtonRelease, Qt::LeftButton, client, Qt::NoButton,
            modifiers);
}

void EditingWindow::Pump() { PumpWaitingMessages(); }

std::string EditingWindow::Body() {
  CString out;
  view.GetDocumentMarkup(out, writer_flags::kSnapshot | writer_flags::kNoBodyTags);
  std::string s = out.str();
  // The body's content: what stands between its tags.
  size_t open = s.find("<body");
  if (open != std::string::npos) {
    size_t start = s.find('>', open);
    size_t end = s.rfind("</body>");
    // An empty body fails the last test only if the closing tag does not follow the opening one.
    if (start != std::string::npos && end != std::string::npos && end > start)
      return s.substr(start + 1, end - start - 1);
  }
  return s;
}

COLORREF EditingWindow::Pixel(int x, int y) {
  CClientDC dc(&view);
  return dc.GetPixel(x, y);
}

RECT EditingWindow::Client() const {
  RECT r{};
  view.GetClientRect(&r);
  return r;
}
