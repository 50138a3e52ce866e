#pragma once
#include <string>

class Element;

// The laid-out tree as text, one line an element, indented by depth:
//   kind x,y wxh [Ln] [wrap n] ["text"]
// kind is the tag name (#text for a run); x,y the position in the parent's box; wxh the box;
// Ln numbers the line marks in the order they first appear in the dump (so the text does not
// depend on how many lines were laid out before); wrap shows the wrap state of a split inline
// element's pieces (-1 first, 2 middle, 1 last). The goldens, the render tool and the
// writer's debug form print this.
std::string DumpLayout(const Element* top);
