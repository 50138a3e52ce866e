#pragma once
#include <QMainWindow>
#include <string>

#include "control/exports.h"

// The host's main window: its central area holds the editor, made through the component's entry
// points when the window is first shown and sized with it. Closing the window hands Value to the
// save file, when one is named, before the editor goes.
class HostWindow : public QMainWindow {
 public:
  // The editor is made at once, its properties loaded; it is shown with the window.
  HostWindow(QnEditor* editor, std::string saveTo);
  ~HostWindow() override;

  // Where the editor's window stands in the window's client area.
  QWidget* editorArea() const { return area_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Value into the save file; false, with the reason on standard error, when it cannot be written.
  bool SaveValue();

  QnEditor* editor_;
  std::string saveTo_;
  QWidget* area_;
  bool shown_ = false;
};

// Writes the bytes to the file through a temporary file renamed over it, so that a failed write
// never leaves a half file; false with the reason.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& reason);
