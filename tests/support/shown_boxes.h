#pragma once
#include <string>
#include <vector>

// Records every modal dialog shown while it lives (the message boxes of the component are
// dialogs too) and answers each with a press of one button; the modal hook is put back to none
// when it goes. Dialogs other than message boxes can be answered differently by template.
class ShownBoxes {
 public:
  struct Box {
    unsigned templateId = 0;
    std::string title;  // a message box's title, else the dialog's caption
    std::string text;   // a message box's text
  };

  // answer: the control id pressed in every dialog (IDOK by default); cancelTemplate: the
  // template of dialogs answered with IDCANCEL instead (0 for none).
  explicit ShownBoxes(int answer = 1, unsigned cancelTemplate = 0);
  ~ShownBoxes();
  ShownBoxes(const ShownBoxes&) = delete;
  ShownBoxes& operator=(const ShownBoxes&) = delete;

  const std::vector<Box>& boxes() const { return boxes_; }
  // The message boxes only.
  std::vector<Box> messages() const;

 private:
  std::vector<Box> boxes_;
};
