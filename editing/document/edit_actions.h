#pragma once

// The action codes every editing action asks DOCUMENT::CheckEditAllowed with, the one
// vocabulary of the window's commands, the context menu, the dialogs and the drop target.
namespace edit_action {
constexpr int kKey = 1;          // a key or character
constexpr int kInsert = 2;       // paste, inserted markup or XML
constexpr int kContextMenu = 3;  // never refused
constexpr int kCut = 4;
constexpr int kProperties = 5;   // element properties and the tag list
constexpr int kFormat = 7;       // formatting and insertion, with a sub-code below
constexpr int kNoMessage = 0x8000;  // asks without the lock message
constexpr int kActionMask = 0x7FFF;

// Sub-codes of kFormat.
constexpr int kHyperlink = 1;
constexpr int kAttachment = 2;
constexpr int kImage = 3;
constexpr int kHorizontalLine = 4;
constexpr int kTable = 5;
constexpr int kTab = 6;
constexpr int kShiftTab = 7;
constexpr int kList = 8;
constexpr int kReplaceText = 9;
constexpr int kSnippet = 10;
constexpr int kStyleItem = 11;  // becomes kInlineStyle or kBlockStyle
constexpr int kBlockStyle = 12;
constexpr int kInlineStyle = 13;
}  // namespace edit_action
