#pragma once
#include <string>
#include <string_view>

#include "platform/cstring.h"

class ControlServices;
class StyleSheet;
struct RequestInfo;
struct StyleRule;

// Source modes of LoadStyleSheet.
enum StyleSheetMode { kSheetText = 0, kSheetUrl = 1, kSheetDecide = 2 };

// Appends the rules of a sheet to the target list. mode kSheetDecide takes a text holding "{"
// as CSS and any other as a URL. With resolve, relative background addresses of the rules this
// load added are resolved against the folder of the sheet's URL. A sheet that cannot be fetched
// or read, or that is a web page, adds nothing. A URL is fetched through the control (its
// download cache, its proxy, and requestInfo as the identity), or locally without one.
void LoadStyleSheet(StyleSheet& target, const char* text, int mode, int resolve,
                    ControlServices* control, RequestInfo* requestInfo = nullptr);

// The rules of a sheet's text appended to the target list; returns the first rule added, or
// null when none was.
StyleRule* ParseStyleSheetText(StyleSheet& target, std::string text);
// Whether a text is a web page rather than a style sheet: "<html" in any case starting within
// its first 500 characters.
bool IsWebPage(std::string_view text);
// The text without its comments; a "/*" inside a quoted string is text.
std::string StripCssComments(std::string_view text);
// Resolves the background addresses of the rules from first to the end of the list against the
// folder of sheetUrl, in each block and in its kept declarations.
void ResolveBackgroundUrls(StyleRule* first, std::string_view sheetUrl);
