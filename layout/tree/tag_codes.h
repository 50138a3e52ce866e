#pragma once
#include "platform/windows_types.h"

// The element kinds' tag codes, as the factory sets them. Code that inspects the tree tests
// these, not names.
namespace tag_code {
constexpr LONG kBody = 1;
constexpr LONG kA = 3;
constexpr LONG kText = 5;
constexpr LONG kImg = 7;
constexpr LONG kP = 8;
constexpr LONG kDiv = 9;
constexpr LONG kTable = 11;
constexpr LONG kTr = 14;
constexpr LONG kTd = 15;
constexpr LONG kTh = 16;
constexpr LONG kCaption = 20;
constexpr LONG kCenter = 21;
constexpr LONG kUl = 24;
constexpr LONG kOl = 25;
constexpr LONG kLi = 26;
constexpr LONG kStrong = 27;
constexpr LONG kEm = 28;
constexpr LONG kB = 29;
constexpr LONG kI = 30;
constexpr LONG kU = 31;
constexpr LONG kH1 = 34;
constexpr LONG kH6 = 39;
constexpr LONG kScript = 43;
constexpr LONG kNoscript = 44;
constexpr LONG kBdo = 55;
constexpr LONG kMap = 61;
constexpr LONG kObject = 62;
constexpr LONG kCustom = 64;
constexpr LONG kComment = 65;
constexpr LONG kMarkerPlacement = 66;
}  // namespace tag_code
