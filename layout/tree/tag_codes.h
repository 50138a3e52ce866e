#pragma once
#include "platform/windows_types.h"

// The element kinds' tag codes. The factory's table gives each element its code; code that
// inspects the tree tests these names, never numbers.
namespace tag_code {
constexpr LONG kBody = 1;
constexpr LONG kA = 3;
constexpr LONG kSpan = 4;
constexpr LONG kText = 5;  // a text run
constexpr LONG kBr = 6;
constexpr LONG kImg = 7;
constexpr LONG kP = 8;
constexpr LONG kDiv = 9;
constexpr LONG kHr = 10;
constexpr LONG kTable = 11;
constexpr LONG kColgroup = 12;
constexpr LONG kCol = 13;
constexpr LONG kTr = 14;
constexpr LONG kTd = 15;
constexpr LONG kTh = 16;
constexpr LONG kTbody = 17;
constexpr LONG kThead = 18;
constexpr LONG kTfoot = 19;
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
constexpr LONG kSub = 32;
constexpr LONG kSup = 33;
constexpr LONG kH1 = 34;
constexpr LONG kH2 = 35;
constexpr LONG kH3 = 36;
constexpr LONG kH4 = 37;
constexpr LONG kH5 = 38;
constexpr LONG kH6 = 39;
constexpr LONG kAddress = 40;
constexpr LONG kBlockquote = 42;
constexpr LONG kScript = 43;
constexpr LONG kNoscript = 44;
constexpr LONG kAbbr = 45;
constexpr LONG kAcronym = 46;
constexpr LONG kCite = 47;
constexpr LONG kCode = 48;
constexpr LONG kDfn = 49;
constexpr LONG kKbd = 50;
constexpr LONG kSamp = 51;
constexpr LONG kVar = 52;
constexpr LONG kForm = 53;
constexpr LONG kFieldset = 54;
constexpr LONG kBdo = 55;
constexpr LONG kDl = 56;
constexpr LONG kDd = 57;
constexpr LONG kDt = 58;
constexpr LONG kQ = 60;
constexpr LONG kMap = 61;
constexpr LONG kObject = 62;
constexpr LONG kCustom = 64;  // any name the table does not hold
constexpr LONG kComment = 65;
constexpr LONG kMarkerPlacement = 66;

// The alignment formats the selection's format state is asked about beside the tag codes: a
// div aligned that way counts as the format. Centre shares the code of center.
constexpr LONG kFormatAlignCenter = 21;
constexpr LONG kFormatAlignRight = 22;
constexpr LONG kFormatAlignLeft = 23;
}  // namespace tag_code
