// The passes over attributes: the allowed set, event handlers and scripts, align and id.
#include <string>
#include <string_view>

#include "editing/markup/character_references.h"
#include "editing/markup/markup_node.h"
#include "editing/markup/markup_tags.h"
#include "editing/markup/markup_walk.h"
#include "foundation/text_helpers.h"
#include "platform/text_encoding.h"

namespace {

constexpr const char* kEventHandlers[] = {
    "onclick",  "ondblclick", "onmousedown", "onmouseup", "onmouseover", "onmousemove",
    "onmouseout", "onkeypress", "onkeydown", "onkeyup",  "onload",      "onunload",
    "onblur",   "onchange",   "ondragdrop",  "onerror",   "onfocus",     "onmove",
    "onreset",  "onresize",   "onselect",    "onsubmit",  "onabort"};

// An address that runs script when followed: "javascript:" or "vbscript:", read as a browser
// reads it (references decoded, case ignored, blanks and control characters anywhere passed
// over).
bool IsScriptAddress(const CString& value) {
  std::string decoded = DecodeCharacterReferences(value.str());
  std::string compact;
  for (char c : decoded) {
    if (static_cast<unsigned char>(c) > 32) compact += AsciiToLower(c);
    if (compact.size() >= 11) break;
  }
  return compact.rfind("javascript:", 0) == 0 || compact.rfind("vbscript:", 0) == 0;
}

void StripOwnHandlers(MarkupNode& n) {
  for (const char* name : kEventHandlers) n.attributes.Remove(name);
  for (const char* name : {"href", "src"}) {
    const CString* value = n.attributes.Find(name);
    if (value && IsScriptAddress(*value)) n.attributes.Remove(name);
  }
}

}  // namespace

void MarkupNode::NormalizeTagsAndAttributes(int keepClass) {
  WalkPreOrder(*this, [&](MarkupNode& n) {
    if (n.IsText() || n.attributes.IsEmpty()) return;
    std::string tag = AsciiLower(n.name.str());
    AttributeMap kept;
    for (const AttributeMap::Entry& entry : n.attributes) {
      std::string lower = AsciiLower(entry.first.str());
      // Names differing only in case: the later one wins.
      if (IsCoreAttribute(lower.c_str()) || (keepClass && lower == "class") ||
          markup_tags::IsAllowedAttribute(tag, lower))
        kept.Set(CString(lower), entry.second);
    }
    n.attributes = std::move(kept);
  });
}

int MarkupNode::StripEventHandlers() {
  if (Is("script")) return 1;
  WalkPreOrder(*this, [](MarkupNode& n) {
    StripOwnHandlers(n);
    for (MarkupNode* c = n.firstChild; c;) {
      if (c->Is("script")) {
        MarkupNode* next = c->nextSibling;
        n.DeleteChild(c);
        c = next;
      } else if (c->Is("noscript")) {
        c = n.UnwrapChild(c);
      } else {
        c = c->nextSibling;
      }
    }
  });
  return 0;
}

void MarkupNode::StripAlignAndId() {
  WalkPreOrder(*this, [](MarkupNode& n) {
    for (const char* name : {"align", "valign", "id"}) n.attributes.Remove(name);
  });
}
