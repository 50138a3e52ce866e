#pragma once
#include "layout/tree/element.h"

// A run of character data: tag code 5, empty tag name, always a leaf. Its editing, layout and
// painting arrive with the text run's own operations.
class Text : public Element {
 public:
  // The control's Options bit that makes the writer keep runs of spaces as hard spaces.
  static constexpr DWORD kOptionHardSpaces = 0x100;

  BOOL CanHoldCaret() override;
  // The run's text, escaped (each space after a space as "&#160;" when the control's Options
  // hold kOptionHardSpaces); in the debug form inside a text element with its ID and selection.
  // Text only: the raw text, or with kSelectedTextOnly only its selected characters.
  void WriteMarkup(StrBuf& out, int level, int flags) const override;
  bool WritesItself(int flags) const override;
  // The selected characters, escaped; FALSE, out untouched, without a selection.
  BOOL GetSelectionCode(StrBuf& out, int mode) const override;
  // The folding of a run loaded from markup: tabs and line breaks at either end go, and each
  // run of tabs, line breaks and spaces becomes one space. Other control characters stay and
  // neither end nor start a run. One pass over the text.
  void NormalizeWhitespace();

 protected:
  explicit Text(void* context);
  friend Element* CreateElement(const CString& tagName, void* context, Element* root,
                                CXHTML* owner);
};
