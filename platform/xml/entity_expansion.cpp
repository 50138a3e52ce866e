#include "platform/xml/entity_expansion.h"

#include <libxml/entities.h>

#include <vector>

namespace qnxml {
namespace {

bool HasReference(xmlNodePtr list) {
  for (xmlNodePtr node = list; node; node = node->next)
    if (node->type == XML_ENTITY_REF_NODE) return true;
  return false;
}

// An attribute's value becomes one text node holding its value with the references replaced.
void FlattenAttribute(xmlDocPtr copy, xmlDocPtr original, xmlAttrPtr attribute) {
  if (!HasReference(attribute->children)) return;
  xmlChar* value = xmlNodeListGetString(original, attribute->children, 1);
  xmlNodePtr text = xmlNewDocText(copy, value ? value : reinterpret_cast<const xmlChar*>(""));
  xmlFree(value);
  if (!text) return;
  xmlFreeNodeList(attribute->children);
  text->parent = reinterpret_cast<xmlNodePtr>(attribute);
  attribute->children = attribute->last = text;
}

// Puts a copy of the entity's content where the reference was; answers the first node put
// there (the next node to visit), or the reference itself when it stays.
xmlNodePtr ReplaceReference(xmlDocPtr copy, xmlDocPtr original, xmlNodePtr reference) {
  xmlEntityPtr entity = xmlGetDocEntity(original, reference->name);
  if (!entity || entity->etype != XML_INTERNAL_GENERAL_ENTITY) return reference;
  xmlNodePtr content = entity->children ? xmlDocCopyNodeList(copy, entity->children)
                                        : xmlNewDocText(copy, entity->content);
  xmlNodePtr after = reference->next;
  xmlNodePtr parent = reference->parent;
  xmlNodePtr before = reference->prev;
  xmlUnlinkNode(reference);
  xmlFreeNode(reference);
  if (!content) return after;
  // Linked by hand: xmlAddPrevSibling would merge and free text nodes while they are linked.
  xmlNodePtr last = content;
  for (xmlNodePtr node = content; node; node = node->next) {
    node->parent = parent;
    last = node;
  }
  content->prev = before;
  last->next = after;
  if (before) before->next = content; else if (parent) parent->children = content;
  if (after) after->prev = last; else if (parent) parent->last = last;
  return content;
}

// Adjacent text nodes left by the replacements become one, as the parser would have made them.
void MergeText(xmlNodePtr parent) {
  for (xmlNodePtr node = parent->children; node && node->next;) {
    if (node->type == XML_TEXT_NODE && node->next->type == XML_TEXT_NODE && node->name == node->next->name)
      xmlTextMerge(node, node->next);
    else
      node = node->next;
  }
}

}  // namespace

void ExpandEntityReferences(xmlDocPtr copy, xmlDocPtr original) {
  if (!copy || !original) return;
  std::vector<xmlNodePtr> changed;
  xmlNodePtr node = copy->children;
  while (node) {
    if (node->type == XML_ENTITY_REF_NODE) {
      xmlNodePtr parent = node->parent;
      xmlNodePtr next = ReplaceReference(copy, original, node);
      if (next != node) {
        // The new nodes are visited next, so references inside the entity are replaced too.
        if (parent && (changed.empty() || changed.back() != parent)) changed.push_back(parent);
        if (next) {
          node = next;
          continue;
        }
        node = parent;  // nothing after it: go on after the parent
      }
    } else if (node->type == XML_ELEMENT_NODE) {
      for (xmlAttrPtr attribute = node->properties; attribute; attribute = attribute->next)
        FlattenAttribute(copy, original, attribute);
      if (node->children) {
        node = node->children;
        continue;
      }
    }
    while (node && node != reinterpret_cast<xmlNodePtr>(copy) && !node->next) node = node->parent;
    node = node && node != reinterpret_cast<xmlNodePtr>(copy) ? node->next : nullptr;
  }
  for (xmlNodePtr parent : changed) MergeText(parent);
}

}  // namespace qnxml
