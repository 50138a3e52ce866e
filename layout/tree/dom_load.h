#pragma once
#include <memory>
#include <vector>

#include "layout/style/style_deferral.h"
#include "platform/windows_types.h"
#include "platform/xml/xml_node.h"

class CTableElement;
class Element;

// One load of DOM nodes into elements, the thread's current one while it lives. It builds the
// whole tree with styling deferred (Element::LoadFromNode hands its nodes to the current load),
// without recursion: the element of each DOM element waiting for its children is a frame of an
// explicit stack. Finish then styles the tree once.
class DomLoad {
 public:
  // A load that frees the nodes it read discards each DOM node below the one given to Load once
  // its elements are made, so that a large page and its tree are never both whole: for a
  // document that nothing else reads while the load walks it, nor after.
  explicit DomLoad(bool freesReadNodes = false);
  ~DomLoad();
  DomLoad(const DomLoad&) = delete;
  DomLoad& operator=(const DomLoad&) = delete;

  static DomLoad* Current();

  // The element's attributes from the node now (unless skipAttributes), then, unless
  // attributesOnly, its children. The outermost call runs the frames until the subtree is
  // built, and then gives the tables with header cells their header ids.
  void Load(Element* element, const XmlNode& node, BOOL attributesOnly, BOOL skipAttributes);
  // Ends the deferral and restyles top's subtree once; then the rows of a right-to-left table
  // are put in visual order (the cells in reverse), their tables' header ids follow the new
  // order, and those tables are styled again.
  void Finish(Element* top);

 private:
  struct Frame;
  void RunFrames();
  void LoadChild(Frame& frame, const XmlNode& node);
  void FinishElement(Element* element, bool blankPassedOver);

  std::unique_ptr<StyleDeferral> deferral_;
  DomLoad* previous_;
  bool freesReadNodes_;
  std::vector<Frame> frames_;
  bool running_ = false;
  std::vector<CTableElement*> headerTables_;  // in the order their elements were finished
  std::vector<Element*> rows_;
};

// Attributes of a DOM element onto the element, in the DOM's order: each stored as written and
// given its presentational hint; a base element's trimmed href becomes the root's base URL.
void LoadAttributesFromNode(Element& element, const XmlNode& node);
