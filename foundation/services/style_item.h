#pragma once
#include <vector>

#include "platform/cstring.h"

// One entry of the style list the control builds from its Styles definition: the text the style
// combo shows and what the entry applies. The control owns the list; the editing window holds a
// pointer to it. The first entry of a list the control builds is always "None" (every field but
// the label empty), which stands for no style; the commands that build an item of their own
// (bold, italic, the custom tag) fill only the element name and the attributes.
struct StyleItem {
  struct Attribute {
    CString name;
    CString value;  // may name a placeholder function, e.g. "guid()"
  };
  CString label;
  CString group;  // the label of the group that holds the item; empty outside a group
  CString elementName;
  CString description;
  CString id;
  std::vector<Attribute> attributes;  // in the order they are applied and compared
};

using StyleList = std::vector<StyleItem>;
