/*
 * Checks the busy dialog's animation arithmetic and the way its timer ends it. No test waits for
 * real time: WM_TIMER is sent straight to the dialog, and each message counts a tick, moves the
 * block and may end the dialog. Through the tenth tick nothing ends it; from the eleventh a
 * missing job cancels it, a finished job ends it with IDOK and a pending job keeps it open.
 */
#include "foundation/dialogs/progress_dlg.h"

#include <gtest/gtest.h>

#include "foundation/dialogs/busy_animation.h"
#include "foundation/dialogs/progress_job.h"
#include "foundation/localization.h"
#include "tests/support/modal_answer.h"

namespace {

// A request that finishes at a given tick of the dialog.
struct FakeJob : ProgressJob {
  // Must be set before the dialog first polls the job, since IsDone reads the tick count through
  // it.
  const CProgressDlg* dialog = nullptr;
  // Far beyond the ticks sent by these tests, so a job left at this value never finishes.
  int doneAt = 1 << 30;
  mutable int polls = 0;
  bool IsDone() const override {
    ++polls;
    return dialog->tickCount >= doneAt;
  }
};

// Ticks the dialog's timer until it ends (or the ticks run out); answers the ticks it took.
int TickUntilEnded(CDialog& d, int most) {
  for (int tick = 1; tick <= most; ++tick) {
    d.SendMessage(WM_TIMER, CProgressDlg::kTimerId);
    if (d.IsEnded()) return tick;
  }
  // Ticks count from 1, so -1 cannot be taken for one.
  return -1;
}

}  // namespace

TEST(BusyAnimation, TheBlockRunsAcrossTheTrackAndBackIn18Steps) {
  std::vector<int> offsets;
  // Dividing by the block width of 16 turns pixels into places. Ten places forward and eight back
  // make a cycle of 18 steps, so step 18 stands at 0 again.
  for (int step = 0; step < 19; ++step) offsets.push_back(BusyBlockOffset(step, 16) / 16);
  EXPECT_EQ(offsets, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
  // The track is 162 pixels wide: ten places of 16 and a border pixel on each side. At step 9 the
  // block runs from 175 to 191, just inside the right border.
  RECT track{30, 42, 192, 61};
  RECT block = BusyBlockRect(track, 9, 16);
  EXPECT_EQ(block.left, 30 + 144 + 1);
  EXPECT_EQ(block.top, 43);
  EXPECT_EQ(block.right - block.left, 16);
  EXPECT_EQ(block.bottom, 60);
  EXPECT_EQ(NextBusyStep(17), 0);
}

TEST(BusyAnimation, TicksWaitTwoSecondsBeforeTheJobIsAsked) {
  struct Done : ProgressJob {
    bool done;
    explicit Done(bool d) : done(d) {}
    bool IsDone() const override { return done; }
  } done(true), pending(false);
  EXPECT_EQ(BusyTickResult(10, nullptr), 0);
  EXPECT_EQ(BusyTickResult(11, nullptr), IDCANCEL);
  EXPECT_EQ(BusyTickResult(10, &done), 0);
  EXPECT_EQ(BusyTickResult(11, &done), IDOK);
  EXPECT_EQ(BusyTickResult(500, &pending), 0);
}

TEST(ProgressDlg, WithoutAJobItCancelsItselfOnTheEleventhTick) {
  CProgressDlg busy;
  int ended = 0;
  INT_PTR result = RunModalWith(busy, [&](CDialog& d) {
    EXPECT_EQ(d.GetWindowText(), "Searching...");
    EXPECT_EQ(d.GetDlgItem(IDCANCEL)->GetWindowText(), "Cancel");
    ended = TickUntilEnded(d, 30);
  }, IDCANCEL);
  EXPECT_EQ(ended, 11);
  EXPECT_EQ(result, IDCANCEL);
}

TEST(ProgressDlg, AJobDoneEarlyStillWaitsForTheEleventhTick) {
  // One job finishes before the eleventh tick and one after it, so the dialogs must end at ticks
  // 11 and 15.
  for (int doneAt : {3, 15}) {
    CProgressDlg busy;
    FakeJob job;
    job.dialog = &busy;
    job.doneAt = doneAt;
    busy.job = &job;
    int ended = 0;
    // The fallback answer is IDCANCEL, so an IDOK result can only come from the finished job.
    INT_PTR result = RunModalWith(busy, [&](CDialog& d) { ended = TickUntilEnded(d, 30); }, IDCANCEL);
    EXPECT_EQ(ended, doneAt < 11 ? 11 : doneAt);
    EXPECT_EQ(result, IDOK);
  }
  // A job that never finishes waits for the user's Cancel.
  CProgressDlg busy;
  FakeJob never;
  never.dialog = &busy;
  busy.job = &never;
  INT_PTR result = RunModalWith(busy, [&](CDialog& d) { EXPECT_EQ(TickUntilEnded(d, 40), -1); }, IDCANCEL);
  EXPECT_EQ(result, IDCANCEL);
  // The first 10 of the 40 ticks do not ask the job; ticks 11 to 40 ask once each.
  EXPECT_EQ(never.polls, 30);
}

TEST(ProgressDlg, EachTickMovesTheBlockOneStep) {
  CProgressDlg busy;
  std::vector<int> offsets;
  int width = 0;
  RunModalWith(busy, [&](CDialog& d) {
    CWnd* block = d.GetDlgItem(IDC_BUSY_BLOCK);
    CWnd* track = d.GetDlgItem(IDC_BUSY_TRACK);
    for (int tick = 0; tick < 10; ++tick) {  // before the tick that ends it
      d.SendMessage(WM_TIMER, CProgressDlg::kTimerId);
      RECT b, t;
      block->GetWindowRect(&b);
      track->GetWindowRect(&t);
      width = b.right - b.left;
      // Taking off the border pixel gives the bare offset. The first tick shows step 0, so the
      // tenth shows step 9 at 9 * 16 = 144.
      offsets.push_back(b.left - t.left - 1);
      EXPECT_EQ(b.top, t.top + 1);
      EXPECT_EQ(b.bottom, t.bottom - 1);
    }
  }, IDCANCEL);
  EXPECT_EQ(width, 16);  // the block picture's own width
  std::vector<int> expected;
  for (int s = 0; s < 10; ++s) expected.push_back(BusyBlockOffset(s, 16));
  EXPECT_EQ(offsets, expected);
}

TEST(ProgressDlg, LocalizeTakesTheTablesTextsOrTheEnglishOnes) {
  CProgressDlg busy;
  // The "x" shows that a null table overwrites the texts with the English ones instead of leaving
  // them.
  busy.title = busy.cancelCaption = "x";
  busy.Localize(nullptr);
  EXPECT_EQ(busy.title, "Searching...");
  EXPECT_EQ(busy.cancelCaption, "Cancel");
  Localization table("<localization><progress-dialog><title>Suche...</title>"
                     "<button-cancel>Abbrechen</button-cancel></progress-dialog></localization>");
  busy.Localize(&table);
  EXPECT_EQ(busy.title, "Suche...");
  EXPECT_EQ(busy.cancelCaption, "Abbrechen");
  // A loaded table that lacks the keys answers the keys.
  Localization other("<localization><text/></localization>");
  busy.Localize(&other);
  EXPECT_EQ(busy.title, "progress-dialog/title");
  EXPECT_EQ(busy.cancelCaption, "progress-dialog/button-cancel");
}

TEST(ProgressDlg, DestroyingTheDialogStopsItsTimer) {
  CProgressDlg busy;
  ASSERT_TRUE(busy.Create());
  // KillTimer succeeds only for a running timer, which proves it was started but also stops it. It
  // is therefore set again before the destruction is tested.
  EXPECT_TRUE(busy.KillTimer(CProgressDlg::kTimerId));  // running since the initialisation
  busy.SetTimer(CProgressDlg::kTimerId, CProgressDlg::kTimerPeriod);
  // The handle is saved beforehand, so the timer can still be asked for by its window after the
  // dialog is gone.
  HWND window = busy.m_hWnd;
  busy.DestroyWindow();
  EXPECT_FALSE(KillTimer(window, CProgressDlg::kTimerId));
}
