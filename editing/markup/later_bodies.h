// A page may hold more than one body element (pages pasted together do); the editor keeps one.
#pragma once

#include "platform/xml/xml_node.h"

// Moves the content of every body element after `body` among the children of `html` to the end
// of `body`, in document order, and drops those emptied elements: no body's content is lost.
void JoinLaterBodies(const XmlNode& html, XmlNode& body);
