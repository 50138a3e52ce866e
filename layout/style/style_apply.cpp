/*
 * Merges a declaration block into an element's computed style, or takes it out again, one property
 * group at a time. ApplyStyleDeclarations handles the StyleValue properties through
 * ApplyStyleValue, settles the text direction, and hands other groups to Apply or Withdraw. Apart
 * from the extension values and the marker label, a group stores the origin that last won it:
 * applying compares it with the incoming one by IsStrongerOrigin, while withdrawing needs the two
 * to be equal. Since an equal origin is accepted, the order in which blocks of one origin are
 * applied matters.
 */
#include "layout/style/style_apply.h"

#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"

namespace {


// The codes are not in order of precedence: attribute 1, rule 3 and style attribute 2 rank 0, 1
// and 2. IsStrongerOrigin has already dealt with codes outside 1 to 3, so the last case stands for
// 2 alone.
int Rank(StyleOrigin origin) { return origin == kOriginAttribute ? 0 : origin == kOriginRule ? 1 : 2; }

// With word 0x41, from 0x22 and mask 0xF0 the result is 0x21: the masked nibble comes from the
// block, the other is kept.
void SetNibble(std::uint32_t& word, std::uint32_t from, std::uint32_t mask) {
  word = (word & ~mask) | (from & mask);
}

// The emphasis the tag itself gives, put back after the font was withdrawn. u is made as a
// custom element, so it is known by its name as well as by its code.
void RestoreTagEmphasis(Element& element) {
  StyleBlock& s = element.MutableStyle();
  LONG code = element.tagCode;
  if (code == tag_code::kStrong || code == tag_code::kB) {
    s.weight = code == tag_code::kStrong ? 900 : 700;
    s.givenFlags.weight = 1;
    s.inheritedFlags.weight = 0;
  } else if (code == tag_code::kEm || code == tag_code::kI) {
    s.italic = 1;
    s.givenFlags.italic = 1;
    s.inheritedFlags.italic = 0;
  } else if (code == tag_code::kU || (code == tag_code::kCustom && element.IsTagName("u"))) {
    s.underline = 1;
    s.givenFlags.underline = 1;
    s.inheritedFlags.underline = 0;
  }
}

void WithdrawFont(Element& element) {
  StyleBlock& s = element.MutableStyle();
  s.fontSet = 0;
  s.fontInherited = 1;
  if (!element.parent) {
    s.inheritedFlags.weight = s.inheritedFlags.underline = s.inheritedFlags.italic = 0;
    return;
  }
  const StyleBlock& p = element.parent->Style();
  s.noDecoration = p.noDecoration;
  s.face = p.face;
  s.lineThrough = p.lineThrough;
  s.fontSize = p.fontSize;
  s.fontSizeUnit = p.fontSizeUnit;
  s.italic = p.italic;
  s.underline = p.underline;
  s.weight = p.weight;
  s.inheritedFlags.weight = s.inheritedFlags.underline = s.inheritedFlags.italic = 1;
  // This must follow the copying, which has just overwritten the tag's own weight, italic and
  // underline with the parent's: a b element under a parent of weight 400 goes to 400 and back to
  // 700.
  RestoreTagEmphasis(element);
}

// A group is withdrawn when the block sets it and the element's value came from the same origin.
// If a style attribute (2) won the width, withdrawing a rule (3) that also sets a width leaves it
// alone.
void Withdraw(Element& element, const StyleBlock& b, StyleOrigin origin) {
  StyleBlock& s = element.MutableStyle();
  if (b.textAlignSet && s.textAlignOrigin == origin) s.textAlignSet = 0;
  if (b.backgroundColorSet && s.backgroundColorOrigin == origin) {
    s.backgroundColorSet = 0;
    s.backgroundColor = static_cast<int>(element.Extra().rootBackgroundColor);
    s.backgroundInherited = 0;
  }
  if (b.backgroundImageSet && s.backgroundImageOrigin == origin) s.backgroundImageSet = 0;
  if (b.fontSet && s.fontOrigin == origin) WithdrawFont(element);
  if (b.colorSet && s.colorOrigin == origin) {
    s.colorSet = 0;
    s.color = kWithdrawnTextColor;
    s.colorInherited = 0;
  }
  if (b.verticalAlignSet && s.verticalAlignOrigin == origin) s.verticalAlignSet = 0;
  if (b.widthSet && s.widthOrigin == origin) s.widthSet = 0;
  if (b.heightSet && s.heightOrigin == origin) s.heightSet = 0;
  if (b.borderSet && s.borderOrigin == origin) {
    s.borderSet = 0;
    s.borderInherited = 0;
  }
}

void ApplyFont(StyleBlock& s, const StyleBlock& b) {
  s.fontSet = b.fontSet;
  s.fontInherited = 0;
  // Size and family from an accepted block overwrite the element's, whereas line-through and
  // underline are taken when the element has no given value yet: a u element whose underline
  // RestoreTagEmphasis marked as given keeps it against a block that turns underlining off.
  if (b.givenFlags.size) {
    s.fontSize = b.fontSize;
    s.fontSizeUnit = b.fontSizeUnit;
    s.givenFlags.size = 1;
    s.inheritedFlags.size = 0;
  }
  if (b.givenFlags.family) {
    s.face = b.face;
    s.givenFlags.family = 1;
    s.inheritedFlags.family = 0;
  }
  s.noDecoration = b.noDecoration;
  if (b.givenFlags.lineThrough && !s.givenFlags.lineThrough) {
    s.lineThrough = b.lineThrough;
    s.givenFlags.lineThrough = 1;
    s.inheritedFlags.lineThrough = 0;
  }
  // A weight or style the tag already gives is replaced only by "normal" or a number.
  if (b.givenFlags.weight && (!s.givenFlags.weight || b.weightGivenAsReset)) {
    s.weight = b.weight;
    s.givenFlags.weight = 1;
    s.inheritedFlags.weight = 0;
  }
  if (b.givenFlags.italic && (!s.givenFlags.italic || b.styleGivenAsNormal)) {
    s.italic = b.italic;
    s.givenFlags.italic = 1;
    s.inheritedFlags.italic = 0;
  }
  if (b.givenFlags.underline && !s.givenFlags.underline) {
    s.underline = b.underline;
    s.givenFlags.underline = 1;
    s.inheritedFlags.underline = 0;
  }
}

// Only the sides, and the parts of a side, that the block itself set: a rule naming one side
// leaves the others as they were.
void ApplyBorders(StyleBlock& s, const StyleBlock& b) {
  for (int i = 0; i < 4; ++i) {
    const BorderSide& from = b.borders[i];
    BorderSide& to = s.borders[i];
    if (from.styleOrWidthSet) {
      if (from.styleGiven) to.style = from.style;
      // The width travels with the style: a block prepared by InitRuleBlock that names just a
      // style brings its 3 pixels, and one that gives just a width of 5 leaves a dashed side
      // dashed and makes it 5 wide.
      to.width = from.width;
      to.styleOrWidthSet = 1;
    }
    if (from.colorSet) {
      to.color = from.color;
      to.colorSet = 1;
    }
  }
  s.borderSet = b.borderSet;
  s.borderInherited = 0;
}

// Takes the group when the block sets it and the origin may replace the element's.
bool Takes(int blockSets, StyleOrigin& elementOrigin, StyleOrigin origin) {
  if (!blockSets || !IsStrongerOrigin(elementOrigin, origin)) return false;
  // The origin is recorded at once, so the next block is measured against it: after a style
  // attribute has won the group, a rule is refused.
  elementOrigin = origin;
  return true;
}

void Apply(StyleBlock& s, const StyleBlock& b, StyleOrigin origin) {
  // Each alignment property owns its nibble of the word: neither clears the other.
  if (Takes(b.textAlignSet, s.textAlignOrigin, origin)) {
    s.textAlignSet = b.textAlignSet;
    SetNibble(s.alignment, b.alignment, kAlignHorizontal);
  }
  if (Takes(b.backgroundColorSet, s.backgroundColorOrigin, origin)) {
    s.backgroundColorSet = b.backgroundColorSet;
    s.backgroundColor = b.backgroundColor;
    s.backgroundInherited = 0;
  }
  if (Takes(b.backgroundImageSet, s.backgroundImageOrigin, origin)) {
    s.backgroundImageSet = b.backgroundImageSet;
    s.backgroundImage = b.backgroundImage;
    s.backgroundRepeat = b.backgroundRepeat;
    s.backgroundX = b.backgroundX;
    s.backgroundY = b.backgroundY;
    s.backgroundPixelFlags = b.backgroundPixelFlags;
  }
  if (Takes(b.fontSet, s.fontOrigin, origin)) ApplyFont(s, b);
  if (Takes(b.colorSet, s.colorOrigin, origin)) {
    s.color = b.color;
    s.colorSet = b.colorSet;
    s.colorInherited = 0;
  }
  if (Takes(b.verticalAlignSet, s.verticalAlignOrigin, origin)) {
    s.verticalAlignSet = b.verticalAlignSet;
    SetNibble(s.alignment, b.alignment, kAlignVertical);
  }
  if (Takes(b.widthSet, s.widthOrigin, origin)) {
    s.widthSet = b.widthSet;
    s.widthUnit = b.widthUnit;
    s.width = b.width;
  }
  if (Takes(b.heightSet, s.heightOrigin, origin)) {
    s.heightSet = b.heightSet;
    s.heightUnit = b.heightUnit;
    s.height = b.height;
  }
  if (Takes(b.borderSet, s.borderOrigin, origin)) ApplyBorders(s, b);
  // These do not go through Takes. What holds a value against a new one is the mark that the style
  // attribute set it, so between an attribute and a rule the later one wins.
  for (int i = 0; i < kExtCount; ++i) ApplyStyleExtValue(b.ext[i], s.ext[i], origin);
  ApplyMarkerLabelValue(b, s, origin);
}

}  // namespace

bool IsStrongerOrigin(StyleOrigin stored, StyleOrigin incoming) {
  if (stored < 1 || stored > 3 || incoming < 1 || incoming > 3) return true;
  if (stored == incoming) return true;
  return Rank(incoming) > Rank(stored);
}

void ApplyStyleValue(StyleValue& target, const StyleValue& block, StyleOrigin origin,
                     bool withdraw) {
  if (!block.set) return;
  if (withdraw) {
    if (target.origin == origin) target.set = 0;
    return;
  }
  if (!IsStrongerOrigin(target.origin, origin)) return;
  // The copy below overwrites the whole value, so the element's inherited flag is saved first; the
  // block's own origin is likewise replaced with the one passed in.
  int inherited = target.inherited;
  target = block;
  target.inherited = inherited;
  target.origin = origin;
}

void ApplyStyleExtValue(const StyleExtValue& block, StyleExtValue& target, StyleOrigin origin) {
  if (!block.set || (target.set && target.setByInline)) return;
  target = block;
  target.setByInline = origin == kOriginStyleAttribute;
}

void ApplyMarkerLabelValue(const StyleBlock& block, StyleBlock& target, StyleOrigin origin) {
  if (!block.markerLabelSet || (target.markerLabelSet && target.markerLabelSetByInline)) return;
  target.markerLabelSet = 1;
  target.markerLabel = block.markerLabel;
  target.markerLabelSetByInline = origin == kOriginStyleAttribute;
}

void ApplyStyleDeclarations(Element& element, const StyleBlock& block, StyleOrigin origin,
                            bool withdraw) {
  StyleBlock& s = element.MutableStyle();
  ApplyStyleValue(s.clear, block.clear, origin, withdraw);
  ApplyStyleValue(s.floatValue, block.floatValue, origin, withdraw);
  ApplyStyleValue(s.textIndent, block.textIndent, origin, withdraw);
  ApplyStyleValue(s.direction, block.direction, origin, withdraw);
  // This runs after the direction was merged above. If a style attribute gave ltr and a rule says
  // rtl, direction.value stays 16 and rtl becomes 0. When withdrawal has unset the direction, the
  // parent's flag is taken, or 0 without a parent.
  if (block.direction.set || block.direction.inherited) {
    // The flag follows the direction the element ends up with, not the block's: a weaker
    // origin that was refused must not turn the text around.
    if (s.direction.set)
      s.rtl = s.direction.value == kDirectionRtl;
    else
      s.rtl = element.parent ? element.parent->Style().rtl : 0;
  }
  for (int i = 0; i < 4; ++i) ApplyStyleValue(s.margins[i], block.margins[i], origin, withdraw);
  // A table's paddings are left out, so those WriteHint stores for cellpadding are not replaced by
  // a block here.
  if (element.tagCode != tag_code::kTable) {
    for (int i = 0; i < 4; ++i)
      ApplyStyleValue(s.paddings[i], block.paddings[i], origin, withdraw);
  }
  if (withdraw)
    Withdraw(element, block, origin);
  else
    Apply(s, block, origin);
}
