/*
 * Parses CSS background values into the background fields of a StyleBlock. A single property goes
 * by its name to one parser, which writes to the block only after accepting the value. The
 * shorthand tries the image, repeat and colour parsers on each token of a scratch copy, and reads
 * whatever they refuse as the position. Repeat and position share the word backgroundRepeat, which
 * makes the order of those two parsers matter.
 */
#include "layout/css/css_background.h"

#include <string>

#include "foundation/text_helpers.h"
#include "foundation/url_helpers.h"
#include "layout/css/css_color.h"
#include "layout/css/css_length.h"
#include "layout/css/css_text.h"
#include "layout/style/style_block.h"
#include "platform/cstring.h"
#include "platform/text_encoding.h"

namespace {

bool ParseImage(StyleBlock& block, std::string_view value) {
  if (value == "none") {
    block.backgroundImageSet = 0;
    return true;
  }
  if (!AsciiStartsWithNoCase(value, "url(")) return false;
  std::string_view address = value.substr(4);
  // The closing parenthesis and each quote are taken off only if present, so "url(a.png" and url(
  // "a.png" ) both give a.png.
  if (!address.empty() && address.back() == ')') address.remove_suffix(1);
  address = TrimBlanks(address);  // CSS allows blanks inside the parentheses
  if (!address.empty() && (address.front() == '"' || address.front() == '\'')) {
    address.remove_prefix(1);
  }
  if (!address.empty() && (address.back() == '"' || address.back() == '\'')) {
    address.remove_suffix(1);
  }
  std::string path(address);
  bool local = false;
  if (address.substr(0, 7) == "file://") {
    // A local path on this system: the address after the prefix, escapes decoded.
    CString decoded(address.substr(7));
    UrlDecode(decoded);
    path = decoded.str();
    local = true;
  }
  // A cut address would name another file: a longer one is refused, as is a decoded zero byte.
  if (path.size() > StyleBlock::kMaxImageAddress || path.find('\0') != std::string::npos) {
    return false;
  }
  // Nothing is written before this point, so a refused address leaves the earlier image in place.
  block.backgroundImageSet = 1;
  block.backgroundImageOrigin = 3;
  block.backgroundImage = std::move(path);
  block.backgroundImageLocal = local;
  return true;
}

bool ParseRepeat(StyleBlock& block, std::string_view value) {
  int word;
  if (AsciiEqualsNoCase(value, "repeat")) {
    word = kRepeat;
  } else if (AsciiEqualsNoCase(value, "repeat-x")) {
    word = kRepeatX;
  } else if (AsciiEqualsNoCase(value, "repeat-y")) {
    word = kRepeatY;
  } else if (AsciiEqualsNoCase(value, "no-repeat")) {
    word = kNoRepeat;
  } else {
    return false;
  }
  block.backgroundRepeat = static_cast<std::uint16_t>(word);
  return true;
}

bool ParseBackgroundColor(StyleBlock& block, std::string_view value) {
  int color = ParseCssColor(value, 0);
  // A refusal is how the shorthand learns that a token is not a colour and belongs to the
  // position.
  if (color == kColorNone) return false;
  block.backgroundColor = color;
  block.backgroundColorSet = 1;
  block.backgroundColorOrigin = 3;
  return true;
}

bool ParsePosition(StyleBlock& block, std::string_view value) {
  size_t space = value.find(' ');
  // With one word, substr(0, npos) takes the whole value and the second part stays empty.
  std::string_view parts[2] = {value.substr(0, space), std::string_view()};
  if (space != std::string_view::npos) parts[1] = TrimBlanks(value.substr(space + 1));
  // A blank left inside the trimmed second part means three or more words, which are refused.
  if (parts[1].find(' ') != std::string_view::npos) return false;

  // Starting from the current word keeps its repeat bits while the position flags change.
  unsigned word = block.backgroundRepeat;
  int x = 0, y = 0;
  // The low byte is for x and the high byte for y, each 1 when the length is in pixels: "10px
  // 20px" gives 0x0101.
  unsigned pixelFlags = 0;
  bool hasX = false, hasY = false, center = false;
  for (int i = 0; i < 2; ++i) {
    std::string_view p = parts[i];
    if (p.empty()) continue;
    // A side keyword picks its own axis, so "top left" and "left top" give the same result. A
    // length has no axis of its own and goes by its place, first x, then y.
    if (p == "left" || p == "right") {
      bool right = p == "right";
      x = right ? 100 : 0;
      word = right ? (word | kPositionRight) & ~kPositionCenterX
                   : word & ~(kPositionRight | kPositionCenterX);
      pixelFlags &= ~0x00FFu;
      hasX = true;
    } else if (p == "top" || p == "bottom") {
      bool bottom = p == "bottom";
      y = bottom ? 100 : 0;
      word = bottom ? (word | kPositionBottom) & ~kPositionCenterY
                    : word & ~(kPositionBottom | kPositionCenterY);
      pixelFlags &= ~0xFF00u;
      hasY = true;
    } else if (p == "center") {
      // No axis is chosen yet, because the other word may still come: in "center top" the second
      // word takes y, which leaves x to be centred below.
      center = true;
    } else {
      int unit = 0, length = 0;
      if (!ParseCssLengthValue(p, unit, length)) return false;
      unsigned flag = unit == 0 ? 1 : 0;
      if (i == 0) {
        x = length;
        pixelFlags = (pixelFlags & ~0x00FFu) | flag;
        hasX = true;
      } else {
        y = length;
        pixelFlags = (pixelFlags & ~0xFF00u) | (flag << 8);
        hasY = true;
      }
    }
  }
  // An axis that no word has set is centred at 50, so "right" gives x 100 and y 50, and "center"
  // alone gives 50 for both. A value with no words at all is refused.
  if (!hasX && !hasY && !center) return false;
  if (!hasX) {
    x = 50;
    word = (word | kPositionCenterX) & ~kPositionRight;
  }
  if (!hasY) {
    y = 50;
    word = (word | kPositionCenterY) & ~kPositionBottom;
  }
  block.backgroundRepeat = static_cast<std::uint16_t>(word);
  block.backgroundX = ClampToInt16(x);
  block.backgroundY = ClampToInt16(y);
  block.backgroundPixelFlags = static_cast<std::uint16_t>(pixelFlags);
  return true;
}

// The shorthand's value with the spaces inside each url(...) removed.
std::string JoinUrlParts(std::string_view value) {
  // The shorthand is split at spaces, so an address with blanks would fall apart into several
  // tokens. "red url( a.png ) center" becomes "red url(a.png) center".
  std::string out;
  out.reserve(value.size());
  size_t pos = 0;
  while (pos < value.size()) {
    size_t url = AsciiFindNoCase(value, "url(", pos);
    if (url == std::string_view::npos) {
      out.append(value.substr(pos));
      break;
    }
    size_t close = value.find(')', url);
    size_t end = close == std::string_view::npos ? value.size() : close;
    out.append(value.substr(pos, url - pos));
    for (size_t i = url; i < end; ++i) {
      if (value[i] != ' ') out += value[i];
    }
    // The ")" is not skipped but copied with the text that follows it. An unclosed url( runs to
    // the end and stops the loop.
    pos = end;
  }
  return out;
}

}  // namespace

bool ParseBackgroundProperty(StyleBlock& block, std::string_view value,
                             std::string_view property) {
  if (property == "background-image") return ParseImage(block, value);
  if (property == "background-repeat") return ParseRepeat(block, value);
  if (property == "background-color") return ParseBackgroundColor(block, value);
  if (property == "background-position") return ParsePosition(block, value);
  return false;
}

int ParseBackgroundShorthand(StyleBlock& block, std::string_view value) {
  std::string joined = JoinUrlParts(value);
  // All parsing goes into a copy, so a position refused at the end leaves block untouched even if
  // a colour or an image was already accepted.
  StyleBlock scratch = block;
  scratch.backgroundX = scratch.backgroundY = 0;
  scratch.backgroundPixelFlags = 0;
  std::string position;
  for (std::string_view token : SplitAtSpaces(joined)) {
    // The first parser to accept a token takes it, so the parts may come in any order: in "left
    // red top", red is the colour and "left top" is gathered as the position.
    if (ParseImage(scratch, token) || ParseRepeat(scratch, token) ||
        ParseBackgroundColor(scratch, token)) {
      continue;
    }
    if (!position.empty()) position += ' ';
    position.append(token);
  }
  // The position must come after all other tokens: ParseRepeat replaces the whole word, so in
  // "center no-repeat" it would wipe centre flags set earlier.
  if (!position.empty() && !ParsePosition(scratch, position)) return 0;
  block.backgroundColor = scratch.backgroundColor;
  block.backgroundColorSet = scratch.backgroundColorSet;
  block.backgroundColorOrigin = scratch.backgroundColorOrigin;
  block.backgroundImage = std::move(scratch.backgroundImage);
  block.backgroundImageLocal = scratch.backgroundImageLocal;
  block.backgroundImageSet = scratch.backgroundImageSet;
  block.backgroundImageOrigin = scratch.backgroundImageOrigin;
  block.backgroundRepeat = scratch.backgroundRepeat;
  block.backgroundX = scratch.backgroundX;
  block.backgroundY = scratch.backgroundY;
  block.backgroundPixelFlags = scratch.backgroundPixelFlags;
  return 1;
}
