#pragma once
#include <string_view>

struct StyleBlock;
class Element;

// One declaration onto a block. The name folds ASCII case; unknown names and values that are
// not accepted change nothing. Returns 0 when a compound value fails as a whole, else 1.
int ParseCssDeclaration(std::string_view name, std::string_view value, StyleBlock& block);
// A style attribute's text, declaration by declaration, onto the block. Returns 1.
int ParseInlineStyle(const char* text, StyleBlock& block, Element* element = nullptr);
// "list-style-type" keywords (exact) onto the block's extension value.
void ParseListStyleType(StyleBlock& block, std::string_view value, std::string_view property);
