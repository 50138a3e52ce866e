/*
 * Works out the busy block's movement to and fro and when the dialog ends, keeping no state of its
 * own.
 */
#include "foundation/dialogs/busy_animation.h"

#include "foundation/dialogs/progress_job.h"
#include "platform/user/messages.h"

int BusyBlockOffset(int step, int blockWidth) {
  // The second modulo brings negative steps into range: -1 becomes 17, one block width from the
  // left.
  int s = ((step % kBusySteps) + kBusySteps) % kBusySteps;
  return (s <= 8 ? s : kBusySteps - s) * blockWidth;
}

RECT BusyBlockRect(const RECT& track, int step, int blockWidth) {
  int left = track.left + BusyBlockOffset(step, blockWidth) + 1;
  return RECT{left, track.top + 1, left + blockWidth, track.bottom - 1};
}

int NextBusyStep(int step) { return step + 1 >= kBusySteps ? 0 : step + 1; }

int BusyTickResult(int tickCount, const ProgressJob* job) {
  if (tickCount < kBusyFirstPoll) return 0;
  if (!job) return IDCANCEL;
  return job->IsDone() ? IDOK : 0;
}
