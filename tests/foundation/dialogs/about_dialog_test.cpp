/*
 * Runs the about box modally and looks through its child windows from the callback: one must be a
 * static holding a 32-pixel-wide bitmap, and ending the box with IDOK must come back as the modal
 * result.
 */
#include "foundation/dialogs/about_dialog.h"

#include <gtest/gtest.h>

#include "platform/controls/static_control.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "tests/support/modal_answer.h"

TEST(AboutDialog, ShowsTheComponentsIconAndClosesWithOk) {
  CAboutDialog about;
  EXPECT_EQ(RunModalWith(about, [](CDialog& d) {
              EXPECT_EQ(d.GetWindowText(), "About");
              CStatic* icon = nullptr;
              // The icon is found by its bitmap instead of a control id; if several statics held
              // one, the last would be taken.
              for (HWND c = GetWindow(d.m_hWnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                if (auto* s = dynamic_cast<CStatic*>(CWnd::FromHandle(c)); s && s->GetBitmap()) icon = s;
              ASSERT_NE(icon, nullptr);
              CBitmap* picture = icon->GetBitmap();
              EXPECT_EQ(picture->Width(), 32);
              RECT r;
              icon->GetWindowRect(&r);
              EXPECT_EQ(r.right - r.left, 32);  // the static takes the picture's size
            }, IDOK),
            IDOK);
}
