/*
 * Checks the upload window in its two modes: uploading shows a title and a progress bar,
 * processing hides both and uses the status line. The dialog is modeless, so the mode and the text
 * table are set before Create, and UpdateMode applies a later change of mode.
 */
#include "foundation/dialogs/upload_progress_dlg.h"

#include <gtest/gtest.h>

#include "foundation/localization.h"
#include "platform/user/system_metrics.h"

namespace {

// The owner measures 301 by 201 pixels; the odd sizes make the rounding of the centring visible.
struct Owner : CWnd {
  Owner() { CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, CRect(101, 51, 402, 252), nullptr, 0); }
};

}  // namespace

TEST(UploadProgressDlg, UploadingModeRunsTheBarAndNamesTheUpload) {
  Owner owner;
  Localization table("<localization><text><uploading>Hochladen...</uploading></text></localization>");
  CUploadProgressDlg dialog(&owner);
  dialog.localization = &table;
  ASSERT_TRUE(dialog.Create());
  EXPECT_TRUE(dialog.IsWindowVisible());  // the template shows it
  int low = -1, high = -1;
  dialog.progress.GetRange(low, high);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 100);
  dialog.progress.SetPos(40);
  // Reading the position back from the control by message shows that the progress member is
  // attached to the template's bar.
  EXPECT_EQ(dialog.GetDlgItem(IDC_UPLOAD_BAR)->SendMessage(PBM_GETPOS), 40);
  EXPECT_EQ(dialog.GetDlgItem(IDC_UPLOAD_TITLE)->GetWindowText(), "Hochladen...");
  dialog.SetStatusText("photo.png");
  EXPECT_EQ(dialog.GetDlgItem(IDC_UPLOAD_STATUS)->GetWindowText(), "photo.png");
  // Centred on the parent with whole-pixel halves.
  RECT r;
  dialog.GetWindowRect(&r);
  // Each half is rounded down by itself: 301 / 2 is 150, so the centre lies at 251.
  EXPECT_EQ(r.left, 101 + 301 / 2 - (r.right - r.left) / 2);
  EXPECT_EQ(r.top, 51 + 201 / 2 - (r.bottom - r.top) / 2);
}

TEST(UploadProgressDlg, ProcessingModeHidesTheBarAndSaysProcessing) {
  CUploadProgressDlg dialog;
  dialog.processing = 1;  // and no table: the English text
  ASSERT_TRUE(dialog.Create());
  EXPECT_FALSE(dialog.GetDlgItem(IDC_UPLOAD_TITLE)->IsWindowVisible());
  EXPECT_FALSE(dialog.progress.IsWindowVisible());
  EXPECT_EQ(dialog.GetDlgItem(IDC_UPLOAD_STATUS)->GetWindowText(), "Processing...");
  // Without a parent it stands in the middle of the screen.
  RECT r;
  dialog.GetWindowRect(&r);
  EXPECT_EQ(r.left, GetSystemMetrics(SM_CXSCREEN) / 2 - (r.right - r.left) / 2);
  EXPECT_EQ(r.top, GetSystemMetrics(SM_CYSCREEN) / 2 - (r.bottom - r.top) / 2);
  // Switching modes on the open dialog keeps its place.
  dialog.MoveWindow(7, 8, r.right - r.left, r.bottom - r.top);
  dialog.processing = 0;
  dialog.UpdateMode();
  EXPECT_TRUE(dialog.progress.IsWindowVisible());
  EXPECT_EQ(dialog.GetDlgItem(IDC_UPLOAD_TITLE)->GetWindowText(), "Uploading File....");
  dialog.GetWindowRect(&r);
  EXPECT_EQ(r.left, 7);
  dialog.DestroyWindow();
  EXPECT_EQ(dialog.progress.m_hWnd, nullptr);
}
