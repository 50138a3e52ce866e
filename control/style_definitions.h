#pragma once
#include <vector>

#include "foundation/services/placeholder_definitions.h"
#include "foundation/services/style_item.h"
#include "platform/cstring.h"
#include "platform/xml/xml_document.h"

// The style list, the icons and the placeholders as the control reads them from their
// definitions (a parsed document; a document that did not load gives the neutral list).

// A label or element name as the style list keeps it: trimmed, then one leading "<", one "*"
// and one "." removed, then one trailing ">".
CString CleanStyleName(const CString& text);

// The style list: "None" (the label given) first, then one item per "style" of the root, the
// styles of each "group" with the group's label; a group inside a group is skipped with its
// styles. Names and labels in the language are preferred (xml:lang compared in code, as the
// XPath lang() function does), else the first of each. An item's attributes come in the
// reverse of their document order.
StyleList ReadStyleList(const XmlDocument& document, const CString& language,
                        const CString& noneLabel);

// The icons: every "icon" with a non-empty id and graphic, the id cut to 49 characters and the
// graphic hex-decoded; an entry whose graphic decodes to nothing is dropped.
std::vector<IconEntry> ReadIcons(const XmlDocument& document);

// The placeholders of every "placeholder" with a non-empty elt and icon (an icon shorter than
// 51 characters is a name, a longer one a hex-encoded image), then the three entries of the
// content-management tags, also when the document is empty.
std::vector<PlaceholderDef> ReadPlaceholders(const XmlDocument& document);
