// The control's own painting: the design-mode box and the frame around the views in use.
#include <gtest/gtest.h>

#include "control/tarvo_xeditor_ctrl.h"
#include "tests/support/gdi_canvas.h"
#include "tests/support/live_control.h"

namespace {

// Both tests paint into a canvas of known colour and read single pixels back, once for a control
// that has just a site and once for a live one; this site supplies the name drawn in the box.
class NamedSite : public LiveControlSite {
 public:
  CString GetAmbientDisplayName() override { return "Editor1"; }
};

}  // namespace

TEST(ControlPaint, WithoutAWindowTheBoxIsFramedFilledAndNamed) {
  CTarvoXEditorCtrl control;
  NamedSite site;
  control.SetClientSite(&site);
  control.SetBackgroundColor("#00ff00");
  control.SetBorderColor("#0000ff");
  Canvas canvas(60, 30, 0x123456);
  control.DrawContent(&canvas.dc, CRect(5, 5, 55, 25));
  // A COLORREF keeps red in its lowest byte, so "#0000ff" reads back as 0xFF0000.
  const COLORREF border = 0xFF0000, green = 0x00FF00;
  EXPECT_EQ(canvas.dc.GetPixel(5, 5), border);
  // The right and bottom edges lie outside the rectangle: for 55 and 25 the last painted pixel is
  // (54, 24).
  EXPECT_EQ(canvas.dc.GetPixel(54, 24), border);
  EXPECT_EQ(canvas.dc.GetPixel(53, 23), green);
  EXPECT_EQ(canvas.dc.GetPixel(4, 4), 0x123456u);
  EXPECT_EQ(canvas.dc.GetPixel(55, 25), 0x123456u);
  // The name is written in black from (3, 3) inside the box.
  bool black = false;
  for (int y = 8; y < 24; ++y)
    for (int x = 8; x < 40; ++x) black |= canvas.dc.GetPixel(x, y) == 0;
  EXPECT_TRUE(black);
  for (int x = 6; x < 8; ++x) EXPECT_EQ(canvas.dc.GetPixel(x, 6), green);
  // The site is declared after the control and is destroyed first, so it is detached here.
  control.SetClientSite(nullptr);
}

using ControlPaintLive = LiveControlTest;

TEST_F(ControlPaintLive, InUseOnlyTheBorderColourIsPainted) {
  Create({{"BorderColor", "#ff0000"}, {"BackgroundColor", "#00ff00"}});
  Canvas canvas(600, 300, 0xFFFFFF);
  control->DrawContent(&canvas.dc, CRect(0, 0, 600, 300));
  EXPECT_EQ(canvas.dc.GetPixel(0, 0), 0x0000FFu);
  // The border colour fills the middle too; the green background must not show.
  EXPECT_EQ(canvas.dc.GetPixel(300, 150), 0x0000FFu);
}
