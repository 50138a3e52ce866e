/*
 * Sets up style values and border defaults, and computes the hash by which SharedStyle looks for
 * equal records. HashStyleBlock feeds selected fields one after another into a Hasher, whose
 * running value makes their order count. The hash narrows the search, and StyleBlock's comparison
 * of every field decides.
 */
#include "layout/style/style_block.h"

#include <functional>
#include <string>

void InitStyleValue(StyleValue& target, int value, int unit, int flagB, StyleOrigin origin,
                    int set, int flagA, int inherited) {
  target.value = value;
  target.unit = static_cast<std::uint8_t>(unit);
  target.flagB = flagB;
  target.origin = origin;
  target.set = set;
  target.flagA = flagA;
  target.inherited = inherited;
}

void SetStyleValueFlag(StyleValue& target, int value) { target.flagA = value; }

// A zeroed side would read as solid, whose code is 0. The set flags stay untouched, so on a new
// block ApplyBorders takes nothing from a side until a declaration marks it.
void InitRuleBlock(StyleBlock& block) {
  for (BorderSide& side : block.borders) {
    side.style = kBorderNone;
    side.width = 3;
  }
}

namespace {

struct Hasher {
  std::size_t h = 0xcbf29ce484222325ull;
  void Add(std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); }
  // Different values may collide: 10 with unit 2 gives 40 + 4 + 1 and 11 with unit 0 gives 44 + 0
  // + 1, both 45 when set. SameBlock then tells them apart.
  void Add(const StyleValue& v) { Add(static_cast<std::size_t>(v.value) * 4 + v.unit * 2 + (v.set != 0)); }
  void Add(const FontFlags& f) {
    Add(static_cast<std::size_t>(f.weight != 0) | (f.underline != 0) << 1 | (f.italic != 0) << 2 |
        (f.size != 0) << 3 | (f.family != 0) << 4 | (f.lineThrough != 0) << 5);
  }
};

}  // namespace

// Whatever is added here has to depend on fields that operator== compares, or equal blocks could
// miss each other in the table. Fields left out, such as backgroundX or heightOrigin, merely let
// blocks that differ there share a hash.
std::size_t HashStyleBlock(const StyleBlock& b) {
  Hasher h;
  h.Add(static_cast<std::size_t>(b.backgroundColor) << 1 | (b.backgroundColorSet != 0));
  if (b.backgroundImageSet) h.Add(std::hash<std::string>()(b.backgroundImage));
  h.Add(b.textIndent);
  h.Add(b.direction);
  h.Add(static_cast<std::size_t>(b.rtl != 0) | (b.bidiOverride != 0) << 1);
  for (const StyleValue& m : b.margins) h.Add(m);
  for (const StyleValue& p : b.paddings) h.Add(p);
  h.Add(static_cast<std::size_t>(b.fontSize) << 8 | b.fontSizeUnit << 4 | (b.fontSet != 0) << 3 |
        (b.fontInherited != 0) << 2 | (b.italic != 0) << 1 | (b.underline != 0));
  h.Add(static_cast<std::size_t>(b.weight) << 2 | (b.lineThrough != 0) << 1 | b.noDecoration);
  h.Add(std::hash<std::string>()(b.face));
  h.Add(b.inheritedFlags);
  h.Add(b.givenFlags);
  h.Add(static_cast<std::size_t>(b.color) << 2 | (b.colorSet != 0) << 1 | (b.colorInherited != 0));
  h.Add(static_cast<std::size_t>(b.alignment) << 4 | (b.textAlignSet != 0) << 3 |
        (b.textAlignInherited != 0) << 2 | (b.verticalAlignSet != 0) << 1 |
        (b.verticalAlignInherited != 0));
  h.Add(b.floatValue);
  h.Add(b.clear);
  h.Add(static_cast<std::size_t>(b.borderSet != 0) | (b.borderTagDefault != 0) << 1);
  for (const BorderSide& side : b.borders)
    h.Add(static_cast<std::size_t>(side.style) << 48 ^ static_cast<std::size_t>(side.width) << 32 ^
          static_cast<std::uint32_t>(side.color));
  h.Add(static_cast<std::size_t>(b.width) << 32 ^ static_cast<std::size_t>(b.height) << 8 ^
        b.widthUnit << 4 ^ b.heightUnit << 2 ^ (b.widthSet != 0) << 1 ^ (b.heightSet != 0));
  h.Add(static_cast<std::size_t>(b.cellSpacing) << 32 ^ static_cast<std::size_t>(b.colSpan) << 16 ^
        static_cast<std::uint16_t>(b.rowSpan));
  for (const StyleExtValue& e : b.ext) h.Add(static_cast<std::size_t>(e.value) << 1 | (e.set != 0));
  if (b.markerLabelSet) h.Add(std::hash<std::string>()(b.markerLabel));
  // Origins count because two equal widths of different origins respond differently to later
  // declarations, and so are kept as separate records.
  h.Add(static_cast<std::size_t>(b.backgroundColorOrigin) ^ b.fontOrigin << 4 ^ b.colorOrigin << 8 ^
        b.borderOrigin << 12 ^ b.textAlignOrigin << 16 ^ b.widthOrigin << 20);
  return h.h;
}
