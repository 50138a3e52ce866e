#pragma once
#include <memory>
#include <vector>

#include "control/toolbar_definitions.h"
#include "platform/controls/combo_box_ex.h"
#include "platform/controls/image_list.h"
#include "platform/controls/toolbar.h"
#include "platform/gdi/font.h"

// The style list's combo box: when its list drops down it is made as wide as its widest item.
class CAutoWidthComboBox : public CComboBoxEx {
 public:
  // The extended style added when the box is made (WS_EX_RIGHT for right-to-left languages).
  DWORD extendedStyle = 0;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // The dropped width for items of those text widths and indents: the widest item's text, its
  // indent (10 pixels a step) and a scroll bar, then the width of "0" and 20 pixels.
  static int DroppedWidth(const std::vector<std::pair<int, int>>& textWidthAndIndent,
                          int scrollBarWidth, int zeroWidth);

 protected:
  BOOL OnCommand(WPARAM wp, LPARAM lp) override;
};

// One band of the rebar, made once with the control window and reused across rebuilds: the
// style list (kind 1, band id 6004) or a toolbar (kind 0). Invariant: a style-list band has a
// combo and no buttons; a toolbar band has a toolbar and one image in each list per button that
// is no separator, in button order.
struct ToolbarBand {
  static constexpr int kToolbar = 0;
  static constexpr int kStyleList = 1;
  static constexpr UINT kStyleListId = 6004;

  int kind = kToolbar;
  UINT bandId = 0;
  std::unique_ptr<CToolBar> toolbar;
  std::unique_ptr<CAutoWidthComboBox> combo;
  int rebarIndex = -1;
  std::vector<ToolbarButtonDef> buttons;
  CImageList normalImages;
  CImageList disabledImages;
  std::unique_ptr<CFont> font;
  bool newRow = false;

  CWnd* Window() const {
    return combo ? static_cast<CWnd*>(combo.get()) : static_cast<CWnd*>(toolbar.get());
  }
};
