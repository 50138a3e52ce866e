#pragma once

class CXHTML;

// One editing command as one undo step. The command calls Change before its first change to
// the tree; Finish then runs the refresh tail once, and only when the document changed: the
// layout, the caret placed again when its element went, the repaint and a forced change
// notification, which records the step.
class CommandStep {
 public:
  explicit CommandStep(CXHTML& window);
  CommandStep(const CommandStep&) = delete;
  CommandStep& operator=(const CommandStep&) = delete;

  void Change();
  bool Changed() const;
  void Finish();

 private:
  CXHTML& window_;
  unsigned long long countBefore_;
};
