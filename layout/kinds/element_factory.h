#pragma once
#include "platform/cstring.h"

class ElementHost;
class Element;

// Makes an element of the kind the tag name selects (compared exactly; an empty name makes a
// text run, an unknown one a custom element), with its tag code, kind flags, default spacing and
// built-in presentation, its root and owner set and its entry in the owner document's registry.
// The element is returned unlinked; null when memory runs out.
Element* CreateElement(const CString& tagName, void* context, Element* root, ElementHost* owner);

// Writes the tag's built-in presentation into the element's style.
void ApplyDefaultTagStyle(const CString& tagName, Element* element);
