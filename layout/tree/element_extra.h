#pragma once
#include <memory>
#include <vector>

#include "platform/cstring.h"
#include "platform/gdi/geometry.h"
#include "platform/windows_types.h"

class Element;

// The members few elements use (the root's own values, the show-tags markers, the resize state of
// a selected image or table), kept out of the element in a record of their own that is made when
// an element first needs one (Element::MutableExtra). An element without one reads these values
// as they are here.
struct ElementExtra {
  // --- the root's ---
  std::vector<Element*> floatList;   // every floating element of the tree; entries not owned
  std::unique_ptr<CString> baseURL;  // the document's base URL (empty text when none)
  COLORREF rootBackgroundColor = 0xFFFFFF;  // filled when the style sets no background
  RECT givenArea;                    // the area given with SetArea type 4 (and to the root)

  // --- the show-tags markers ---
  CString markerLabel;
  LONG markerLabelLength = 0;
  // 0 and 1: the measured start and end marker sizes; 2 and 3: the markers placed relative to
  // the box.
  RECT markerRects[4];

  // Non-zero while an image or a table is shown selected with its handles.
  LONG resizingState = 0;
};
