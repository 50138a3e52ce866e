// The places where layout hands over to painting. Layout calls them where the tree is to be
// redrawn; the back buffer and the painting of boxes, borders, text and markers arrive with the
// painting of the tree, which fills these in.
#include "layout/tree/element.h"

int Element::PrepareBackBuffer(CDC*) { return this == root ? 1 : 0; }

void Element::Paint(CDC*, LONG, LONG, BOOL) {}

void Element::DrawElement(CDC*, int, LONG, LONG) {}

void Element::GetAreaInfo(LONG, LONG) {}

void Element::RepaintChanged() {}
