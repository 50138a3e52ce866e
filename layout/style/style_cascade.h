#pragma once

class Element;
struct StyleBlock;

// The element's side of the cascade. Element's own operations of the same names forward here,
// so the kinds that override them can still call the common behaviour.
namespace cascade {

// The rules of the document's active list and then its editor list that match, in ascending
// specificity (stable: among equals the later one wins), each applied with origin 3.
void ApplyStyleSheets(Element& element);
// Takes direction, link state, areas, font, colour and (mode 2) attributes from the parent.
// Mode bit 1 inherits font and colour, bit 2 copies the attributes, bit 4 takes only the
// direction and the areas. 0 without a parent, else 1.
int InheritStyle(Element& element, Element* parent, int mode);
// Kind 1 restyles the element and its subtree, 2 the element only, 0 the subtree only.
void StyleChanged(Element& element, int kind);
// The computed style back to the tag's built-in presentation (the clear value is kept); with
// the flag the specified box is emptied too.
void ResetStyle(Element& element, int emptySpecifiedBox);
// Drops inherited font and colour values and inherits again, down the subtree. Returns 1.
int ReapplyStyle(Element& element, int mode);
// Clears every group the block sets (or marks inherited).
void WithdrawStyle(Element& element, const StyleBlock& block);

}  // namespace cascade
