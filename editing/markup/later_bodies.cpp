#include "editing/markup/later_bodies.h"

#include "platform/text_encoding.h"

void JoinLaterBodies(const XmlNode& html, XmlNode& body) {
  if (!html || !body) return;
  XmlNode next;
  for (XmlNode node = body.nextSibling(); node; node = next) {
    next = node.nextSibling();
    if (node.nodeType() != NODE_ELEMENT || !AsciiEqualsNoCase(node.baseName(), "body")) continue;
    XmlNode child = node.firstChild();
    while (child && body.appendChild(child)) child = node.firstChild();
    // Dropped only once emptied: whatever could not move stays where it was.
    if (!child) node.discard();
  }
}
