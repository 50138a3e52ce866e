#include "layout/element.h"

// The cascade's entry points as the element core calls them. Applying the style sheets and
// inheriting from the parent belong to the cascade; until it is in place they leave the computed
// style as the factory and the attribute hints made it.

void Element::ApplyStyleSheets(int, int) {}

int Element::InheritStyle(Element* fromParent, int) { return fromParent ? 1 : 0; }
