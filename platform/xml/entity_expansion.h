#pragma once
// For the sources of platform/xml only.
#include <libxml/tree.h>

namespace qnxml {

// Replaces every reference to an internal entity in copy (a document made from a tree of
// original) by the entity's content: text and markup in element content, text in attribute
// values. The parser keeps references in the trees it builds, but XPath and XSLT read text and
// values only as they stand in the tree and would drop what a reference stands for.
void ExpandEntityReferences(xmlDocPtr copy, xmlDocPtr original);

}  // namespace qnxml
