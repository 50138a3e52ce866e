#pragma once
#include "platform/windows_types.h"

// The element kinds' tag codes, as the factory sets them. Code that inspects the tree tests
// these, not names.
namespace tag_code {
constexpr LONG kBody = 1;
constexpr LONG kText = 5;
constexpr LONG kImg = 7;
constexpr LONG kP = 8;
constexpr LONG kDiv = 9;
constexpr LONG kTable = 11;
constexpr LONG kTd = 15;
constexpr LONG kTh = 16;
constexpr LONG kCaption = 20;
constexpr LONG kUl = 24;
constexpr LONG kOl = 25;
constexpr LONG kLi = 26;
constexpr LONG kH1 = 34;
constexpr LONG kH6 = 39;
constexpr LONG kScript = 43;
constexpr LONG kNoscript = 44;
constexpr LONG kCustom = 64;
constexpr LONG kComment = 65;
}  // namespace tag_code
