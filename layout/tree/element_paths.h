#pragma once
#include <vector>

#include "foundation/str_buf.h"
#include "platform/windows_types.h"

class Element;

// The forms of an element's place in the tree that the control's properties and events hand
// out, the attributes XML of the dialog-properties event, and the plain text of a subtree.

// The forms of BuildElementPath.
namespace element_path {
constexpr int kTagNames = 0;       // "body,p,b": TagList
constexpr int kXml = 1;            // <elt> parts with every attribute: TagListXML
constexpr int kXmlClassOnly = 2;   // <elt> parts with the class attribute only
constexpr int kSlashes = 3;        // "/body/p/b": Path
constexpr int kIndexed = 4;        // "/body[1]/p[2]/b[1]": QPath
}  // namespace element_path

// The path from the root to the element (text runs left out, so a run gives its parent's path)
// into out, emptied first. A null element leaves out as it is.
void BuildElementPath(Element* element, StrBuf& out, int mode);

// "<attributes><attr><name>N</name><value>V</value></attr>...</attributes>", names and values
// escaped. A null element leaves out as it is.
void BuildAttributeXml(const Element* element, StrBuf& out);

// The state bits of CollectText.
namespace collect_state {
constexpr int kEndsWithSpace = 0x1;
constexpr int kText = 0x2;       // text was collected
constexpr int kSeparator = 0x4;  // a block, line break, image or rule came since: a space is due
}  // namespace collect_state

// A text run whose text CollectText appended, and where in out it begins.
struct CollectedRun {
  Element* run;
  int start;
};

// Appends the subtree's plain text, one space between the texts of blocks (a separator is due
// after a block, br, img or hr starts), for spell checking. Offsets are bytes of out. With a
// range (two values, the first negative until found), the first selected run's selection
// start and the last one's end in out are recorded. Mode 1 selects the runs lying under
// [start, start + length). With runs, every run appended is listed there in order. 1.
BOOL CollectText(Element* element, StrBuf& out, int& state, int mode, int start, int length,
                 int* range, std::vector<CollectedRun>* runs = nullptr);
