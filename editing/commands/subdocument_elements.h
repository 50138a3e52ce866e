#pragma once

class Element;

// Whether the element holds a subdocument the subdocument service loaded.
bool IsSubdocumentElement(const Element* element);
