#pragma once
#include "layout/tree/element.h"

// A run of character data: tag code 5, empty tag name, always a leaf. Its editing, layout and
// painting arrive with the text run's own operations.
class Text : public Element {
 public:
  BOOL CanHoldCaret() override;
  // The folding of a run loaded from markup: tabs and line breaks at either end go, and each
  // run of tabs, line breaks and spaces becomes one space. Other control characters stay and
  // neither end nor start a run. One pass over the text.
  void NormalizeWhitespace();

 protected:
  explicit Text(void* context);
  friend Element* CreateElement(const CString& tagName, void* context, Element* root,
                                CXHTML* owner);
};
