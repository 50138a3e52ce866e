/*
 * Turns parsed XML into the style list, the icons and the placeholders. The three public readers
 * are independent: each walks the document it is given, keeps no state between calls and builds a
 * fresh result. They share the file-local helpers, which find child elements, choose a text by
 * language, cut texts to byte limits and decode hex. Incomplete icon and placeholder entries are
 * skipped one at a time, so the rest still load.
 */
#include "control/style_definitions.h"

#include <memory>
#include <string>

#include "foundation/encoders.h"
#include "platform/text_encoding.h"
#include "platform/xml/xml_node.h"

namespace {

// These limits count bytes, not characters, so a label in a non-Latin script holds fewer than 100
// characters.
constexpr size_t kLabelBytes = 100, kFieldBytes = 50, kDescriptionBytes = 200, kIconIdBytes = 49;
constexpr int kIconNameLimit = 51;  // an icon text this long or longer is an image

CString Cut(const CString& text, size_t bytes) { return CString(std::string(CutUtf8(text.str(), bytes))); }

CString TrimmedText(const XmlNode& node) {
  CString text(node.text());
  text.Trim();
  return text;
}

bool IsElement(const XmlNode& node, const char* name) {
  return node.nodeType() == NODE_ELEMENT && node.nodeName() == name;
}

// The xml:lang in force at the node (its own or its nearest ancestor's), as lang() reads it.
bool InLanguage(const XmlNode& node, const CString& language) {
  // Without a language nothing matches, and ChildInLanguage falls back to the first child of the
  // name.
  if (language.IsEmpty()) return false;
  for (XmlNode at = node; at && at.nodeType() == NODE_ELEMENT; at = at.parentNode()) {
    std::string value;
    if (!at.getAttribute("xml:lang", value)) continue;
    const CString tag(value);
    if (tag.CompareNoCase(language) == 0) return true;
    // The nearest xml:lang decides alone, even when it differs and an outer one would match. For
    // "en", the tags "en" and "en-GB" match but "eng" does not, because a hyphen must follow the
    // prefix; for "en-GB", a plain "en" does not match.
    return tag.GetLength() > language.GetLength() && tag[language.GetLength()] == '-' &&
           tag.Left(language.GetLength()).CompareNoCase(language) == 0;
  }
  return false;
}

// The text of the first child of that name in the language, else of the first child of that
// name; empty when there is none.
CString ChildInLanguage(const XmlNode& node, const char* name, const CString& language) {
  XmlNode first;
  for (XmlNode child = node.firstChild(); child; child = child.nextSibling()) {
    if (!IsElement(child, name)) continue;
    if (InLanguage(child, language)) return CString(child.text());
    // Remembered only as the fallback; the scan goes on, since a later sibling may be in the
    // language.
    if (!first) first = child;
  }
  return first ? CString(first.text()) : CString();
}

CString ChildText(const XmlNode& node, const char* name) {
  for (XmlNode child = node.firstChild(); child; child = child.nextSibling())
    if (IsElement(child, name)) return CString(child.text());
  return CString();
}

bool HasChild(const XmlNode& node, const char* name) {
  for (XmlNode child = node.firstChild(); child; child = child.nextSibling())
    if (IsElement(child, name)) return true;
  return false;
}

StyleItem ReadStyle(const XmlNode& node, const CString& group, const CString& language) {
  StyleItem item;
  item.group = Cut(group, kFieldBytes);
  CString description = ChildInLanguage(node, "description", language);
  item.description = Cut(description, kDescriptionBytes);
  CString label = ChildInLanguage(node, "name", language);
  if (label.IsEmpty()) label = ChildInLanguage(node, "label", language);
  // Cleaning comes before cutting, so the markers use up none of the limit and a closing ">" is
  // found at the true end of the text.
  item.label = Cut(CleanStyleName(label), kLabelBytes);
  item.elementName = Cut(CleanStyleName(ChildText(node, "elt")), kFieldBytes);
  CString id = ChildText(node, "id");
  id.Trim();
  item.id = Cut(id, kFieldBytes);
  for (XmlNode child = node.firstChild(); child; child = child.nextSibling()) {
    // Both children must be present, but either may be empty: an attribute with an empty value is
    // kept.
    if (!IsElement(child, "attr") || !HasChild(child, "name") || !HasChild(child, "value")) continue;
    item.attributes.insert(item.attributes.begin(),
                           {Cut(ChildText(child, "name"), kFieldBytes),
                            Cut(ChildText(child, "value"), kFieldBytes)});
  }
  return item;
}

// Bytes of the hex text; empty when it decodes to nothing.
std::string DecodeHex(const CString& text) {
  unsigned char* bytes = nullptr;
  int length = 0;
  HexDecode(text.GetString(), text.GetLength(), &bytes, &length);
  // Takes ownership before the check below, so the buffer is freed on the early return as well.
  std::unique_ptr<unsigned char[]> owned(bytes);
  if (!bytes || length <= 0) return std::string();
  return std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
}

// The elements of the name anywhere below the node, in document order, without recursion.
template <class F>
void ForEachElementNamed(const XmlNode& top, const char* name, F visit) {
  XmlNode node = top.firstChild();
  while (node) {
    if (IsElement(node, name)) visit(node);
    if (XmlNode child = node.firstChild()) {
      node = child;
      continue;
    }
    // With no child to enter, climb until an ancestor has a next sibling. Reaching top ends the
    // walk, which keeps it from straying into top's own siblings.
    while (node && !node.nextSibling()) {
      node = node.parentNode();
      if (node == top) return;
    }
    if (node) node = node.nextSibling();
  }
}

}  // namespace

// Each marker is tested once, in this order: "<*.note>" becomes "note", but ".*note" loses only
// the dot and stays "*note". The length is checked again at each step because the one before may
// have emptied the text, as with "<".
CString CleanStyleName(const CString& text) {
  CString s = text;
  s.Trim();
  if (s.GetLength() && s[0] == '<') s = s.Mid(1);
  if (s.GetLength() && s[0] == '*') s = s.Mid(1);
  if (s.GetLength() && s[0] == '.') s = s.Mid(1);
  if (s.GetLength() && s[s.GetLength() - 1] == '>') s = s.Left(s.GetLength() - 1);
  return s;
}

StyleList ReadStyleList(const XmlDocument& document, const CString& language,
                        const CString& noneLabel) {
  StyleList list;
  StyleItem none;
  none.label = Cut(noneLabel, kLabelBytes);
  // Added before the document is looked at, so the list has this item even when the root is absent
  // or has another name.
  list.push_back(std::move(none));
  const XmlNode root = document ? document.documentElement() : XmlNode();
  if (!root || root.nodeName() != "styles") return list;
  for (XmlNode node = root.firstChild(); node; node = node.nextSibling()) {
    if (IsElement(node, "style")) {
      list.push_back(ReadStyle(node, CString(), language));
    } else if (IsElement(node, "group")) {
      CString group = ChildInLanguage(node, "label", language);
      // Groups prefer "label" to "name", the opposite of the order ReadStyle uses for a style.
      if (group.IsEmpty()) group = ChildInLanguage(node, "name", language);
      for (XmlNode style = node.firstChild(); style; style = style.nextSibling())
        if (IsElement(style, "style")) list.push_back(ReadStyle(style, group, language));
    }
  }
  return list;
}

std::vector<IconEntry> ReadIcons(const XmlDocument& document) {
  std::vector<IconEntry> icons;
  if (!document) return icons;
  // The walk tests only what lies below its start, so it begins at the document node to include
  // the root element.
  ForEachElementNamed(document.node(), "icon", [&icons](const XmlNode& node) {
    CString id, graphic;
    for (XmlNode child = node.firstChild(); child; child = child.nextSibling()) {
      // The first non-empty id wins: an empty one gives way to a later one.
      if (IsElement(child, "id") && id.IsEmpty()) id = TrimmedText(child);
      if (IsElement(child, "graphic") && graphic.IsEmpty()) graphic = TrimmedText(child);
    }
    // Leaves only the visitor; the walk moves on to the next icon.
    if (id.IsEmpty() || graphic.IsEmpty()) return;
    std::string image = DecodeHex(graphic);
    if (image.empty()) return;
    icons.push_back({Cut(id, kIconIdBytes), std::move(image)});
  });
  return icons;
}

std::vector<PlaceholderDef> ReadPlaceholders(const XmlDocument& document) {
  std::vector<PlaceholderDef> placeholders;
  if (document) {
    ForEachElementNamed(document.node(), "placeholder", [&placeholders](const XmlNode& node) {
      // Only the first child of each name counts here, so an empty first "elt" drops the entry
      // even if a second one has text.
      CString element = ChildText(node, "elt"), icon = ChildText(node, "icon");
      element.Trim();
      icon.Trim();
      if (element.IsEmpty() || icon.IsEmpty()) return;
      PlaceholderDef def;
      def.elementName = Cut(element, kIconIdBytes);
      if (icon.GetLength() < kIconNameLimit) {
        def.iconIsName = true;
        def.iconName = icon;
      } else {
        def.image = DecodeHex(icon);
        // An image that cannot be decoded drops the whole placeholder, conditions included.
        if (def.image.empty()) return;
      }
      for (XmlNode child = node.firstChild(); child; child = child.nextSibling()) {
        if (!IsElement(child, "attr") || !HasChild(child, "name") || !HasChild(child, "value"))
          continue;
        // Conditions keep their document order, unlike the attributes in ReadStyle.
        def.conditions.push_back({Cut(ChildText(child, "name"), kFieldBytes),
                                  Cut(ChildText(child, "value"), kFieldBytes)});
      }
      placeholders.push_back(std::move(def));
    });
  }
  // Appended without a check for duplicates, so a document's own "joomla:image" stands earlier in
  // the list than this one.
  for (const auto& [element, icon] : {std::pair{"joomla:readmore", "readmore"},
                                      std::pair{"joomla:pagebreak", "pagebreak"},
                                      std::pair{"joomla:image", "image"}}) {
    PlaceholderDef def;
    def.elementName = element;
    def.iconIsName = true;
    def.iconName = icon;
    placeholders.push_back(std::move(def));
  }
  return placeholders;
}
