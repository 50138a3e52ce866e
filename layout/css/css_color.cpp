/*
 * Turns CSS colour text into one number with red in the low byte, by two routes that share the
 * lowered text, the name table and the hex and rgb() readers. The whole-value route wants a name,
 * a '#' form or an rgb() form to fill the text, while the search route looks for them inside a
 * longer text, names first. A reader that fails passes kColorNone up, which lets its caller try
 * the next form or give up. The name table is constant, and the map over it is built once, when
 * first needed.
 */
#include "layout/css/css_color.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "foundation/text_helpers.h"
#include "layout/css/css_text.h"
#include "platform/text_encoding.h"

namespace {

// Swaps the outer bytes so that the table can be written in the usual 0xRRGGBB order:
// Rgb(0xF0F8FF) gives 0xFFF8F0.
constexpr int Rgb(unsigned rgb) {
  return static_cast<int>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

// Names must be lower case, since both lookups compare them with lowered text. In search mode the
// order decides between several names: "blue red" gives red, because red stands before blue here.
const NamedColor kNamed[] = {
    {"aliceblue", Rgb(0xF0F8FF)}, {"antiquewhite", Rgb(0xFAEBD7)},
    {"aquamarine", Rgb(0x7FFFD4)}, {"aqua", Rgb(0x00FFFF)},
    {"azure", Rgb(0xF0FFFF)}, {"beige", Rgb(0xF5F5DC)},
    {"bisque", Rgb(0xFFE4C4)}, {"black", Rgb(0x000000)},
    {"blanchedalmond", Rgb(0xFFEBCD)}, {"blueviolet", Rgb(0x8A2BE2)},
    {"burlywood", Rgb(0xDEB887)}, {"cadetblue", Rgb(0x5F9EA0)},
    {"chartreuse", Rgb(0x7FFF00)}, {"chocolate", Rgb(0xD2691E)},
    {"cornflowerblue", Rgb(0x6495ED)}, {"cornsilk", Rgb(0xFFF8DC)},
    {"crimson", Rgb(0xDC143C)}, {"darkblue", Rgb(0x00008B)},
    {"darkcyan", Rgb(0x008B8B)}, {"darkgoldenrod", Rgb(0xB8860B)},
    {"darkgray", Rgb(0xA9A9A9)}, {"darkgreen", Rgb(0x006400)},
    {"darkkhaki", Rgb(0xBDB76B)}, {"darkmagenta", Rgb(0x8B008B)},
    {"darkolivegreen", Rgb(0x556B2F)}, {"darkorange", Rgb(0xFF8C00)},
    {"darkorchid", Rgb(0x9932CC)}, {"darkred", Rgb(0x8B0000)},
    {"darksalmon", Rgb(0xE9967A)}, {"darkseagreen", Rgb(0x8FBC8F)},
    {"darkslateblue", Rgb(0x483D8B)}, {"darkslategray", Rgb(0x2F4F4F)},
    {"darkturquoise", Rgb(0x00CED1)}, {"darkviolet", Rgb(0x9400D3)},
    {"deeppink", Rgb(0xFF1493)}, {"deepskyblue", Rgb(0x00BFFF)},
    {"dimgray", Rgb(0x696969)}, {"dodgerblue", Rgb(0x1E90FF)},
    {"firebrick", Rgb(0xB22222)}, {"floralwhite", Rgb(0xFFFAF0)},
    {"forestgreen", Rgb(0x228B22)}, {"fuchsia", Rgb(0xFF00FF)},
    {"gainsboro", Rgb(0xDCDCDC)}, {"ghostwhite", Rgb(0xF8F8FF)},
    {"goldenrod", Rgb(0xDAA520)}, {"greenyellow", Rgb(0xADFF2F)},
    {"honeydew", Rgb(0xF0FFF0)}, {"hotpink", Rgb(0xFF69B4)},
    {"indianred", Rgb(0xCD5C5C)}, {"indigo", Rgb(0x4B0082)},
    {"ivory", Rgb(0xFFFFF0)}, {"khaki", Rgb(0xF0E68C)},
    {"lavenderblush", Rgb(0xFFF0F5)}, {"lavender", Rgb(0xE6E6FA)},
    {"lawngreen", Rgb(0x7CFC00)}, {"lemonchiffon", Rgb(0xFFFACD)},
    {"lightblue", Rgb(0xADD8E6)}, {"lightcoral", Rgb(0xF08080)},
    {"lightcyan", Rgb(0xE0FFFF)}, {"lightgoldenrodyellow", Rgb(0xFAFAD2)},
    {"lightgreen", Rgb(0x90EE90)}, {"lightgrey", Rgb(0xD3D3D3)},
    {"lightpink", Rgb(0xFFB6C1)}, {"lightsalmon", Rgb(0xFFA07A)},
    {"lightseagreen", Rgb(0x20B2AA)}, {"lightskyblue", Rgb(0x87CEFA)},
    {"lightslategray", Rgb(0x778899)}, {"lightsteelblue", Rgb(0xB0C4DE)},
    {"lightyellow", Rgb(0xFFFFE0)}, {"limegreen", Rgb(0x32CD32)},
    {"lime", Rgb(0x00FF00)}, {"linen", Rgb(0xFAF0E6)},
    {"magenta", Rgb(0xFF00FF)}, {"maroon", Rgb(0x800000)},
    {"mediumaquamarine", Rgb(0x66CDAA)}, {"mediumblue", Rgb(0x0000CD)},
    {"mediumorchid", Rgb(0xBA55D3)}, {"mediumpurple", Rgb(0x9370DB)},
    {"mediumseagreen", Rgb(0x3CB371)}, {"mediumslateblue", Rgb(0x7B68EE)},
    {"mediumspringgreen", Rgb(0x00FA9A)}, {"mediumturquoise", Rgb(0x48D1CC)},
    {"mediumvioletred", Rgb(0xC71585)}, {"midnightblue", Rgb(0x191970)},
    {"mintcream", Rgb(0xF5FFFA)}, {"mistyrose", Rgb(0xFFE4E1)},
    {"moccasin", Rgb(0xFFE4B5)}, {"navajowhite", Rgb(0xFFDEAD)},
    {"navy", Rgb(0x000080)}, {"oldlace", Rgb(0xFDF5E6)},
    {"olivedrab", Rgb(0x6B8E23)}, {"olive", Rgb(0x808000)},
    {"orangered", Rgb(0xFF4500)}, {"orange", Rgb(0xFFA500)},
    {"orchid", Rgb(0xDA70D6)}, {"palegoldenrod", Rgb(0xEEE8AA)},
    {"palegreen", Rgb(0x98FB98)}, {"paleturquoise", Rgb(0xAFEEEE)},
    {"palevioletred", Rgb(0xDB7093)}, {"papayawhip", Rgb(0xFFEFD5)},
    {"peachpuff", Rgb(0xFFDAB9)}, {"peru", Rgb(0xCD853F)},
    {"pink", Rgb(0xFFC0CB)}, {"plum", Rgb(0xDDA0DD)},
    {"powderblue", Rgb(0xB0E0E6)}, {"purple", Rgb(0x800080)},
    {"red", Rgb(0xFF0000)}, {"rosybrown", Rgb(0xBC8F8F)},
    {"royalblue", Rgb(0x4169E1)}, {"saddlebrown", Rgb(0x8B4513)},
    {"salmon", Rgb(0xFA8072)}, {"sandybrown", Rgb(0xF4A460)},
    {"seagreen", Rgb(0x2E8B57)}, {"seashell", Rgb(0xFFF5EE)},
    {"sienna", Rgb(0xA0522D)}, {"silver", Rgb(0xC0C0C0)},
    {"skyblue", Rgb(0x87CEEB)}, {"slateblue", Rgb(0x6A5ACD)},
    {"slategray", Rgb(0x708090)}, {"snow", Rgb(0xFFFAFA)},
    {"springgreen", Rgb(0x00FF7F)}, {"steelblue", Rgb(0x4682B4)},
    {"tan", Rgb(0xD2B48C)}, {"teal", Rgb(0x008080)},
    {"thistle", Rgb(0xD8BFD8)}, {"tomato", Rgb(0xFF6347)},
    {"turquoise", Rgb(0x40E0D0)}, {"violet", Rgb(0xEE82EE)},
    {"wheat", Rgb(0xF5DEB3)}, {"white", Rgb(0xFFFFFF)},
    {"whitesmoke", Rgb(0xF5F5F5)}, {"yellow", Rgb(0xFFFF00)},
    {"yellowgreen", Rgb(0x9ACD32)}, {"blue", Rgb(0x0000FF)},
    {"brown", Rgb(0xA52A2A)}, {"coral", Rgb(0xFF7F50)},
    {"cyan", Rgb(0x00FFFF)}, {"gold", Rgb(0xFFD700)},
    {"gray", Rgb(0x808080)}, {"green", Rgb(0x008000)},
};
constexpr int kNamedCount = sizeof(kNamed) / sizeof(kNamed[0]);

// "abc" or "aabbcc" (lower case) to a colour; kColorNone for any other text.
int HexDigitsToColor(std::string_view digits) {
  // Each character is checked first, so the arithmetic below never meets the negative value of a
  // non-digit.
  for (char c : digits) {
    if (HexDigitValue(c) < 0) return kColorNone;
  }
  int r, g, b;
  if (digits.size() == 3) {
    // A short digit d stands for the pair dd, and d * 16 + d is d * 17: 'f' gives 15 * 17 = 255.
    r = HexDigitValue(digits[0]) * 17;
    g = HexDigitValue(digits[1]) * 17;
    b = HexDigitValue(digits[2]) * 17;
  } else if (digits.size() == 6) {
    r = HexDigitValue(digits[0]) * 16 + HexDigitValue(digits[1]);
    g = HexDigitValue(digits[2]) * 16 + HexDigitValue(digits[3]);
    b = HexDigitValue(digits[4]) * 16 + HexDigitValue(digits[5]);
  } else {
    return kColorNone;
  }
  return r | (g << 8) | (b << 16);
}

// One rgb() component: a number, or a number with "%"; -1 when it is none.
int RgbComponent(std::string_view text) {
  bool percent = !text.empty() && text.back() == '%';
  if (percent) text.remove_suffix(1);
  if (text.empty() || text == "-") return -1;
  bool point = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') continue;
    if (c == '-' && i == 0) continue;
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    return -1;
  }
  // Components hold at most 7 characters, so the integer part fits easily.
  long long n = 0;
  size_t i = text[0] == '-' ? 1 : 0;
  // Reading stops at the point, so a fraction is dropped, not rounded: "12.9" counts as 12.
  for (; i < text.size() && text[i] != '.'; ++i) n = n * 10 + (text[i] - '0');
  if (text[0] == '-') n = -n;
  // Scaled in whole numbers before the clamp: "50%" gives 50 * 255 / 100 = 127, and "150%" gives
  // 382, which becomes 255.
  if (percent) n = n * 255 / 100;
  // The clamp lifts negatives to 0, so a real component can't be mistaken for the -1 that means
  // failure.
  return static_cast<int>(std::clamp(n, 0LL, 255LL));
}

// Splits at commas and wants exactly three components. trimEach is for text that still has its
// blanks; a space left inside a component fails the whole colour.
int RgbFromComponents(std::string_view list, bool trimEach) {
  int parts[3];
  int count = 0;
  size_t start = 0;
  while (true) {
    size_t comma = list.find(',', start);
    std::string_view part = list.substr(start, comma == std::string_view::npos
                                                    ? std::string_view::npos
                                                    : comma - start);
    if (trimEach) part = TrimBlanks(part);
    // The count is tested before the store below, so a fourth component can't write past parts.
    // The limit of 7 characters is what lets RgbComponent add up digits without an overflow check.
    if (count == 3 || part.size() > 7 || part.find(' ') != std::string_view::npos) {
      return kColorNone;
    }
    int value = RgbComponent(part);
    if (value < 0) return kColorNone;
    parts[count++] = value;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (count != 3) return kColorNone;
  // "255,0,128" gives 255 + 0 + 128 * 65536 = 0x8000FF.
  return parts[0] + parts[1] * 256 + parts[2] * 65536;
}

// A word ends at the edge of the text or at a byte up to 32, such as a space or tab. Punctuation
// is no boundary, so "red," does not hold the word red. The casts keep bytes from 128 up from
// turning negative and passing as blanks.
bool IsWordAt(std::string_view text, size_t pos, size_t length) {
  bool startOk = pos == 0 || static_cast<unsigned char>(text[pos - 1]) <= 32;
  size_t end = pos + length;
  bool endOk = end == text.size() || static_cast<unsigned char>(text[end]) < 33;
  return startOk && endOk;
}

int NamedWholeValue(const std::string& text) {
  // The keys are views of the literals in kNamed, which live as long as the program, so no name is
  // copied.
  static const std::unordered_map<std::string_view, int> byName = [] {
    std::unordered_map<std::string_view, int> map;
    for (const NamedColor& c : kNamed) map.emplace(c.name, c.color);
    return map;
  }();
  auto it = byName.find(text);
  return it == byName.end() ? kColorNone : it->second;
}

int NamedSearch(std::string_view text) {
  for (const NamedColor& c : kNamed) {
    std::string_view name = c.name;
    for (size_t pos = text.find(name); pos != std::string_view::npos;
         pos = text.find(name, pos + 1)) {
      // A hit inside another word is passed over and the scan goes on one character later: in
      // "infrared red" the hit at 5 fails and the one at 9 counts.
      if (IsWordAt(text, pos, name.size())) return c.color;
    }
  }
  return kColorNone;
}

int WholeValue(const std::string& text) {
  if (text.find("transparent") != std::string::npos) return kColorTransparent;
  int named = NamedWholeValue(text);
  if (named != kColorNone) return named;
  if ((text.size() == 4 || text.size() == 7) && text[0] == '#') {
    return HexDigitsToColor(std::string_view(text).substr(1));
  }
  std::string compact;
  compact.reserve(text.size());
  // Dropping spaces makes "rgb( 1, 2, 3 )" read as "rgb(1,2,3)", so the components need no
  // trimming. Tabs stay and make a component fail.
  for (char c : text) {
    if (c != ' ') compact += c;
  }
  if (compact.size() > 4 && compact.compare(0, 4, "rgb(") == 0) {
    size_t close = compact.find(')');
    // The first ')' must be the last character, so text after the form is refused.
    if (close == std::string::npos || close + 1 != compact.size()) return kColorNone;
    return RgbFromComponents(std::string_view(compact).substr(4, close - 4), false);
  }
  return kColorNone;
}

int SearchValue(const std::string& text) {
  if (text == "transparent") return kColorTransparent;
  // Names are tried before the other forms, so "#ff0000 blue" gives blue.
  int named = NamedSearch(text);
  if (named != kColorNone) return named;
  size_t hash = text.find('#');
  if (hash != std::string::npos) {
    // All text after the first '#' is taken as digits, as in "1px #ff0000". A failed read is not
    // final here: rgb() still gets its turn.
    int hex = HexDigitsToColor(std::string_view(text).substr(hash + 1));
    if (hex != kColorNone) return hex;
  }
  size_t rgb = text.find("rgb(");
  if (rgb != std::string::npos) {
    size_t open = rgb + 4;
    size_t close = text.find(')', open);
    if (close == std::string::npos) return kColorNone;
    return RgbFromComponents(std::string_view(text).substr(open, close - open), true);
  }
  return kColorNone;
}

}  // namespace

int ParseCssColor(std::string_view text, int search) {
  // Lowered once here, because names, hex digits and "rgb(" are matched in lower case further
  // down.
  std::string lower = AsciiLower(text);
  return search ? SearchValue(lower) : WholeValue(lower);
}

// 64 bits hold eight digits, up to 0xFFFFFFFF, as a positive number, which leaves -1 free to mean
// no digits. Letters in words count too: "red" gives 0xED = 237.
std::int64_t ParseHex(std::string_view text) {
  std::int64_t value = 0;
  int digits = 0;
  for (char c : text) {
    int d = HexDigitValue(c);
    if (d < 0) continue;
    value = value * 16 + d;
    if (++digits == 8) break;
  }
  return digits ? value : -1;
}

// The pointer leads to the constant table itself, so the caller must not free it. count may be
// null.
const NamedColor* NamedColors(int* count) {
  if (count) *count = kNamedCount;
  return kNamed;
}
