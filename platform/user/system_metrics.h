#pragma once
#include "platform/windows_types.h"

// Sizes of the screen and of the parts the layer draws, in pixels.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;  // width of a vertical scroll bar
constexpr int SM_CYHSCROLL = 3;  // height of a horizontal scroll bar
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
// How far the pointer moves with a button held before a drag begins.
constexpr int SM_CXDRAG = 68;
constexpr int SM_CYDRAG = 69;

int GetSystemMetrics(int index);
// The longest pause between the clicks of a double click, in milliseconds.
UINT GetDoubleClickTime();
