#pragma once

class Element;

// Splits the ancestors of the element, from its parent up to (not including) the stop element,
// around it: the siblings before it (with before) and after it (with after) go into copies of
// their parent that stand before and after it. A level with nothing on a side gets no copy on
// that side. Returns the outermost copy made after the element, or null.
Element* SplitAncestorsAround(Element* element, Element* stop, bool before, bool after);
