#pragma once
#include "platform/controls/control_styles.h"
#include "platform/user/wnd.h"

// Progress bars (class "msctls_progress32"): a range (0 to 100 at first) and a position kept
// inside it.
class CProgressCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void SetRange(short low, short high);
  void SetRange32(int low, int high);
  void GetRange(int& low, int& high) const;
  int SetPos(int pos);  // answers the position before
  int GetPos() const;
  int OffsetPos(int delta);
  int SetStep(int step);
  int StepIt();
};
