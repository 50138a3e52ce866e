/*
 * Copies one element's style, attributes and boxes but not its children, and gives the copy the
 * same parent without linking it there, which is left to the caller.
 */
#include "layout/kinds/element_factory.h"
#include "layout/tree/element.h"

Element* Element::Clone() {
  Element* copy = CreateElement(tagName_.get(), creationContext, root, owner);
  if (!copy) return nullptr;
  copy->CopyStyleFrom(*this);
  copy->attributes = attributes;
  copy->specifiedBox = specifiedBox;
  copy->contentArea = contentArea;
  copy->parent = parent;
  copy->owner = owner;
  if (HasExtra()) {
    copy->MutableExtra().markerLabel = Extra().markerLabel;
    copy->MutableExtra().markerLabelLength = Extra().markerLabelLength;
  }
  return copy;
}
