#pragma once
#include <string_view>

class StyleSheet;
struct StyleRule;

// A new rule at the end of the list: its selector group and its declarations.
void ParseStyleRule(std::string_view selectorText, std::string_view body, StyleSheet& list);
// Keeps the group's text and makes one selector a comma-separated item; a selector that fails to
// parse marks the rule invalid.
void ParseRuleSelectors(StyleRule& rule, std::string_view selectorText);

// Stands for the quote-brace sequence (a CSS string holding an escaped quote, a brace and an
// escaped quote) while a sheet is split into rules. A control byte: never part of CSS text.
constexpr char kQuoteBraceSentinel = '\x01';
constexpr std::string_view kQuoteBrace = "\"\\\"}\\\"\"";
