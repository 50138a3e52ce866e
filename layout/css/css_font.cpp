/*
 * Reads the single font properties and the "font" shorthand into a StyleBlock. Each value parser
 * sets its field and a given flag and reports whether it took the text, which lets the shorthand
 * offer one token to several parsers in turn. ParseFontProperty marks the block's font as set
 * after a success, while the shorthand works on a copy and moves the results over at the end. The
 * family mapper is shared by all calls and must be installed before the text it should affect is
 * parsed.
 */
#include "layout/css/css_font.h"

#include <vector>

#include "foundation/services/process_values.h"
#include "layout/css/css_length.h"
#include "layout/css/css_text.h"
#include "layout/style/style_block.h"
#include "platform/text_encoding.h"

namespace {

// While this is null, family names are used as written.
FontFamilyMapper familyMapper = nullptr;

void MarkFontSet(StyleBlock& block) {
  block.fontSet = 1;
  block.fontOrigin = 3;
}

bool ParseFontStyle(StyleBlock& block, std::string_view value) {
  if (AsciiEqualsNoCase(value, "italic")) {
    block.italic = 1;
    // The flag says that a style was given, not that it is italic, so the upright branch sets it
    // too.
    block.givenFlags.italic = 1;
    return true;
  }
  if (AsciiEqualsNoCase(value, "normal") || AsciiEqualsNoCase(value, "oblique")) {
    block.italic = 0;
    block.givenFlags.italic = 1;
    block.styleGivenAsNormal = 1;
    return true;
  }
  return false;
}

bool ParseFontWeight(StyleBlock& block, std::string_view value) {
  int weight = 0;
  bool reset = false;
  if (AsciiEqualsNoCase(value, "bold")) {
    weight = 700;
  } else if (AsciiEqualsNoCase(value, "bolder")) {
    weight = 900;
  } else if (AsciiEqualsNoCase(value, "normal")) {
    weight = 400;
    reset = true;
  } else {
    // Three characters at most, so the sum can't overflow and "1000" is refused.
    if (value.empty() || value.size() > 3) return false;
    for (char c : value) {
      if (c < '0' || c > '9') return false;
      weight = weight * 10 + (c - '0');
    }
    if (weight < 100 || weight > 900 || weight % 100 != 0) return false;
    // "700" and "bold" store the same weight, but the number also sets weightGivenAsReset.
    reset = true;
  }
  block.weight = weight;
  block.givenFlags.weight = 1;
  if (reset) block.weightGivenAsReset = 1;
  return true;
}

void ParseFontFamily(StyleBlock& block, std::string_view value) {
  std::string face = familyMapper ? familyMapper(value) : std::string(value);
  // Cut after the mapping, so the limit applies to the mapped name.
  block.face = std::string(CutUtf8(face, StyleBlock::kMaxFace));
  block.givenFlags.family = 1;
}

// Tokens at spaces, except inside double quotes; a space after a comma joins a family list.
std::vector<std::string> FontTokens(std::string_view value) {
  std::vector<std::string> tokens;
  std::string token;
  bool quoted = false;
  for (char c : value) {
    if (c == '"') quoted = !quoted;
    if (c == ' ' && !quoted) {
      // "Arial, Helvetica" becomes the single token "Arial,Helvetica".
      if (!token.empty() && token.back() == ',') continue;
      if (!token.empty()) tokens.push_back(std::move(token));
      // A moved-from string has no guaranteed content, so it is emptied before reuse.
      token.clear();
      continue;
    }
    token += c;
  }
  if (!token.empty()) tokens.push_back(std::move(token));
  return tokens;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

void SetFontFamilyMapper(FontFamilyMapper mapper) { familyMapper = mapper; }

bool ParseFontSizeValue(StyleBlock& block, std::string_view value) {
  // Read on each call, so the keyword sizes follow the current base: with 16, "small" is 16 * 83 /
  // 100 = 13. "larger" and "smaller" do not use it and carry unit 1 instead.
  const int b = ProcessValues::baseFontHeight;
  struct Keyword {
    const char* name;
    int size;
    int unit;
  };
  const Keyword keywords[] = {
      {"xx-small", b * 57 / 100, 0}, {"x-small", b * 69 / 100, 0}, {"small", b * 83 / 100, 0},
      {"medium", b, 0},              {"large", b * 12 / 10, 0},    {"x-large", b * 144 / 100, 0},
      {"xx-large", b * 172 / 100, 0}, {"larger", 120, 1},          {"smaller", 83, 1},
  };
  int size = 0;
  int unit = 0;
  bool found = false;
  for (const Keyword& k : keywords) {
    if (value == k.name) {
      size = k.size;
      unit = k.unit;
      found = true;
      break;
    }
  }
  if (!found && !ParseCssLengthValue(value, unit, size)) return false;
  block.fontSize = ClampToInt16(size);
  block.fontSizeUnit = static_cast<std::uint16_t>(unit);
  block.givenFlags.size = 1;
  return true;
}

bool ParseFontProperty(StyleBlock& block, std::string_view value, std::string_view property) {
  bool accepted = false;
  if (property == "font-size") {
    accepted = ParseFontSizeValue(block, value);
  } else if (property == "font-style") {
    accepted = ParseFontStyle(block, value);
  } else if (property == "font-variant") {
    // Checked but not stored; in the shorthand this lets the word be passed over.
    accepted = value == "normal" || value == "small-caps";
  } else if (property == "font-weight") {
    accepted = ParseFontWeight(block, value);
  } else if (property == "font-family") {
    ParseFontFamily(block, value);
    accepted = true;
  }
  if (accepted) MarkFontSet(block);
  return accepted;
}

int ParseFontShorthand(StyleBlock& block, std::string_view value) {
  // Work goes on in a copy, so a failure halfway leaves the block as it was. The given flags are
  // cleared to show what this value supplies; those for underline and line-through are kept.
  StyleBlock scratch = block;
  scratch.italic = 0;
  scratch.fontSize = 0;
  scratch.fontSizeUnit = 0;
  scratch.face.clear();
  scratch.weight = 300;
  scratch.givenFlags.weight = scratch.givenFlags.italic = 0;
  scratch.givenFlags.size = scratch.givenFlags.family = 0;
  scratch.weightGivenAsReset = scratch.styleGivenAsNormal = 0;

  bool sizeRead = false;
  bool familyRead = false;
  for (const std::string& token : FontTokens(value)) {
    std::string_view t = token;
    // Up to the size, a token may be variant, style, weight or size, tried in that order, so a
    // bare "700" is a weight. In "bold 12px/14px Arial" the part after the slash is dropped.
    if (!sizeRead) {
      size_t slash = t.find('/');
      if (slash != std::string_view::npos) {
        if (!ParseFontSizeValue(scratch, t.substr(0, slash))) return 0;
      } else if (!ParseFontProperty(scratch, t, "font-variant") &&
                 !ParseFontProperty(scratch, t, "font-style") &&
                 !ParseFontProperty(scratch, t, "font-weight") &&
                 !ParseFontSizeValue(scratch, t)) {
        return 0;
      }
      sizeRead = slash != std::string_view::npos || scratch.givenFlags.size;
      continue;
    }
    if (IsLetter(t[0]) || t[0] == '"' || t[0] == '\'') {
      ParseFontFamily(scratch, t);
      familyRead = true;
    }
    break;
  }
  // Without a family nothing is copied, yet the result is 1; 0 is for a token before the size that
  // no parser takes.
  if (!familyRead) return 1;
  MarkFontSet(block);
  block.italic = scratch.italic;
  block.weight = scratch.weight;
  block.fontSize = scratch.fontSize;
  block.fontSizeUnit = scratch.fontSizeUnit;
  block.face = scratch.face;
  block.givenFlags = scratch.givenFlags;
  block.weightGivenAsReset = scratch.weightGivenAsReset;
  block.styleGivenAsNormal = scratch.styleGivenAsNormal;
  return 1;
}
