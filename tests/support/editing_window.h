#pragma once
// The editing window as a person meets it: inside a plain top-level window of the layer (the
// control window arrives with its own issue), with a control that records what the window asks
// of it, and the fixed test fonts. Messages go to the window as the layer delivers them.
#include <string>
#include <vector>

#include "control/tarvo_xeditor_ctrl.h"
#include "editing/window/xhtml.h"
#include "tests/support/gdi_canvas.h"
#include "tests/support/window_input.h"

// The control with the toolbar's checked states and the events counted.
class RecordingControl : public CTarvoXEditorCtrl {
 public:
  int contentChanges = 0;
  int modifiedNotices = 0;
  std::vector<BOOL> focusStates;
  std::vector<std::pair<int, BOOL>> checks;   // (kind, checked) in the order asked
  std::vector<std::pair<int, BOOL>> enables;  // (kind, enabled)
  std::vector<int> checkedButtons;            // kinds that count as checked

  int IsToolbarButtonChecked(int kind, UINT, BOOL) override;
  int CheckToolbarButton(int kind, UINT, BOOL checked, BOOL) override;
  int EnableToolbarButton(int kind, UINT, BOOL enabled, BOOL) override;
  void NotifyModified() override { ++modifiedNotices; }
  void FireContentChange() override { ++contentChanges; }
  void UpdateFocusState(BOOL focused) override { focusStates.push_back(focused); }
};

class EditingWindow {
 public:
  explicit EditingWindow(int width = 400, int height = 300, const char* markup = nullptr);
  ~EditingWindow();
  EditingWindow(const EditingWindow&) = delete;
  EditingWindow& operator=(const EditingWindow&) = delete;

  // Loads the body content (or a whole page) as new content and paints the window.
  bool Load(const std::string& markup);
  LRESULT Send(UINT message, WPARAM wp = 0, LPARAM lp = 0);
  // A WM_KEYDOWN, the WM_CHARs it types and the WM_KEYUP, as the layer makes them.
  void Key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           const std::string& text = "");
  void Type(const std::string& utf8);
  void Click(POINT client, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // Delivers what waits (posted messages, painting).
  void Pump();
  // The body's content as compact XHTML.
  std::string Body();
  // The window's pixel as it shows now (client coordinates).
  COLORREF Pixel(int x, int y);
  RECT Client() const;
  int ScrollPos(int bar) const { return view.GetScrollPos(bar); }

  FixedFonts fonts;
  RecordingControl control;
  LoggingWnd frame;
  CXHTML view;
};
