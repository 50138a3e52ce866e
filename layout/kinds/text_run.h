#pragma once
#include "layout/tree/element.h"

// A run of character data: tag code 5, empty tag name, always a leaf. Its editing, layout and
// painting arrive with the text run's own operations.
class Text : public Element {
 public:
  BOOL CanHoldCaret() override;

 protected:
  explicit Text(void* context);
  friend Element* CreateElement(const CString& tagName, void* context, Element* root,
                                CXHTML* owner);
};
