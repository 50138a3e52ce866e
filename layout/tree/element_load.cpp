/*
 * Fills an element from parsed XML, through the load already in progress or one run here from
 * start to finish, and parses markup fragments the same way.
 */
#include "foundation/xml_helpers.h"
#include "layout/tree/dom_load.h"
#include "layout/tree/element.h"

void Element::LoadFromNode(const XmlNode& node, BOOL attributesOnly, BOOL skipAttributes) {
  // A load already current is joined and not finished here; only a load made here gets its Finish
  // call.
  if (DomLoad* load = DomLoad::Current()) {
    load->Load(this, node, attributesOnly, skipAttributes);
    return;
  }
  DomLoad load;
  load.Load(this, node, attributesOnly, skipAttributes);
  load.Finish(this);
}

BOOL Element::ParseFragment(const CString& markup) {
  XmlDocument document;
  // XML allows a single top element, so the wrapper lets a fragment hold several elements or bare
  // text.
  if (!LoadXMLDocument(document, "<top>" + markup + "</top>")) return FALSE;
  // The wrapper's own name and attributes are not the element's.
  LoadFromNode(document.documentElement(), FALSE, TRUE);
  return TRUE;
}
