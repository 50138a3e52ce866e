#include "layout/style/style_block.h"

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

void InitRuleBlock(StyleBlock& block) {
  for (BorderSide& side : block.borders) {
    side.style = kBorderNone;
    side.width = 3;
  }
}
