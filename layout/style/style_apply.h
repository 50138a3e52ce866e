#pragma once
#include "layout/style/style_block.h"

class Element;

// Origins of a style value, lowest precedence first: presentational attribute, style-sheet rule,
// style attribute. 0 means nothing was applied yet.
enum StyleOriginCode : StyleOrigin {
  kOriginNone = 0,
  kOriginAttribute = 1,
  kOriginStyleAttribute = 2,
  kOriginRule = 3
};

// Whether a value of the new origin may replace one of the stored origin: always when either is
// outside 1 to 3 or both are equal, else when the new one ranks higher (1 < 3 < 2).
bool IsStrongerOrigin(StyleOrigin stored, StyleOrigin incoming);

// Copies (or, withdrawing, unsets) one length-like or keyword value; the target keeps its
// inherited flag.
void ApplyStyleValue(StyleValue& target, const StyleValue& block, StyleOrigin origin,
                     bool withdraw);
// Copies a set extension value unless the target was set by the style attribute; the copy is
// marked as the style attribute's exactly when the origin is 2.
void ApplyStyleExtValue(const StyleExtValue& block, StyleExtValue& target, StyleOrigin origin);
// The marker label, by the rule of ApplyStyleExtValue.
void ApplyMarkerLabelValue(const StyleBlock& block, StyleBlock& target, StyleOrigin origin);

// Applies a declaration block to the element's computed style group by group, or withdraws the
// groups the block sets that were applied with the same origin.
void ApplyStyleDeclarations(Element& element, const StyleBlock& block, StyleOrigin origin,
                            bool withdraw);
