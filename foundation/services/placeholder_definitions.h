#pragma once
#include <string>
#include <vector>

#include "platform/cstring.h"

// The control's placeholder definitions and icons: the pictures custom elements without content
// show. The control owns both lists; elements read them.

// One attribute a definition asks for: the attribute's value (empty when absent) must equal
// the value exactly.
struct PlaceholderCondition {
  CString name;
  CString value;
};

struct PlaceholderDef {
  CString elementName;  // compared exactly with the tag name
  std::vector<PlaceholderCondition> conditions;
  // The icon: the name of an entry of the icon list, or image bytes of its own.
  bool iconIsName = false;
  CString iconName;
  std::string image;
};

struct IconEntry {
  CString name;
  std::string image;  // the decoded image bytes
};
