#include "layout/style/style_cascade.h"
#include "layout/style/style_queries.h"
#include "layout/tree/element.h"

// The element's cascade operations forward to the cascade, so that a kind overriding one can
// still call the common behaviour.

void Element::ApplyStyleSheets(int, int) { cascade::ApplyStyleSheets(*this); }

int Element::InheritStyle(Element* fromParent, int mode) {
  return cascade::InheritStyle(*this, fromParent, mode);
}

void Element::StyleChanged(int kind) { cascade::StyleChanged(*this, kind); }

int Element::ReapplyStyle(int mode) { return cascade::ReapplyStyle(*this, mode); }

void Element::ResetStyle(int emptySpecifiedBox) { cascade::ResetStyle(*this, emptySpecifiedBox); }

void Element::WithdrawStyle(const StyleBlock& block) { cascade::WithdrawStyle(*this, block); }

int Element::GetPxValue(int value, int unit, int usePixelSize, int base) {
  return ::GetPxValue(*this, value, unit, usePixelSize, base);
}

int Element::ResolvePercentage(int percentage) { return ::ResolvePercentage(*this, percentage); }

Element* Element::GetParentBlock() const { return ::GetParentBlock(*this); }
