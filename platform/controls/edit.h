#pragma once
#include "platform/controls/control_styles.h"
#include "platform/user/wnd.h"

// Edit fields (class "Edit"): one line, or several with ES_MULTILINE (lines end with "\n"; a
// "\r\n" given is read as one line break). What the user types sends EN_CHANGE to the parent;
// setting the text does not. Selection positions are byte offsets into the UTF-8 text and never
// fall inside a character.
class CEdit : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void SetSel(int start, int end, BOOL noScroll = FALSE);
  void GetSel(int& start, int& end) const;
  void ReplaceSel(const char* text, BOOL canUndo = FALSE);
  void SetLimitText(UINT limit);
  BOOL SetReadOnly(BOOL readOnly = TRUE);
  int GetLineCount() const;
};
