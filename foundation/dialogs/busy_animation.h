#pragma once
#include "platform/gdi/geometry.h"

class ProgressJob;

// The busy dialog's rules, apart from any window. It ticks every 200 ms.

constexpr int kBusySteps = 18;      // across the track and back: 3.6 s
constexpr int kBusyFirstPoll = 11;  // the tick from which the dialog may end (about 2 s)

// The block's offset on the track at a step: s x w for 0..8, (18 - s) x w for 9..17.
int BusyBlockOffset(int step, int blockWidth);
// Where the block stands at a step on a track: one pixel inside its top, bottom and left edge.
RECT BusyBlockRect(const RECT& track, int step, int blockWidth);
int NextBusyStep(int step);
// What a tick decides, with tickCount already counting it: 0 to go on waiting; from the eleventh
// tick IDCANCEL when there is no job, IDOK when the job is done.
int BusyTickResult(int tickCount, const ProgressJob* job);
