/*
 * Turns the text of a toolbar list and an XML document of button definitions into plain records.
 * One path splits the list into buttons, separators and band breaks. The other reads definitions
 * from the document, then indexes them by id or makes a record from each. Built-in ids get their
 * kind and command from one constant table, and a definition's element name can replace that kind.
 * The functions share no changeable state, so the only order is that of their inputs: definitions
 * are read before they are indexed or made into records.
 */
#include "control/toolbar_definitions.h"

#include <algorithm>
#include <utility>

#include "foundation/text_helpers.h"
#include "platform/text_encoding.h"
#include "platform/xml/xml_node.h"

namespace {

// One row serves two lookups, id to kind and kind to command, so ids and kinds must both stay
// unique: each search stops at its first match.
struct KindRow {
  const char* id;
  int kind;
  UINT command;
};

// The built-in ids, their kinds and the commands they post. The WYSIWYG button posts the
// editing window's own view command, which then asks the control for the view.
constexpr KindRow kKinds[] = {
    {"ordered-list", 6, 32802},  {"unordered-list", 7, 32801}, {"undo-blockquote", 8, 32829},
    {"blockquote", 9, 32828},    {"draw-layout-table", 10, 32872},
    {"draw-data-table", 11, 32873}, {"layout-table", 12, 32773}, {"data-table", 13, 32838},
    {"image", 14, 32792},        {"line", 15, 32775},          {"expand", 16, 32875},
    {"hyperlink", 17, 32793},    {"attachment", 18, 32830},    {"cut", 19, 32811},
    {"copy", 20, 32812},         {"paste", 21, 32813},         {"undo", 22, 32814},
    {"source", 23, 12001},       {"preview", 24, 12002},       {"wysiwyg", 25, 32865},
    {"screen-reader", 26, 12004}, {"spellchecker", 27, 32844}, {"directory", 28, 32855},
};

CString Cut(const CString& text, size_t bytes) { return CString(std::string(CutUtf8(text.str(), bytes))); }

CString Trimmed(std::string text) {
  CString s(std::move(text));
  s.Trim();
  return s;
}

// The trimmed text of the node's first child element of that name; empty without one.
CString ChildText(const XmlNode& node, const char* name) {
  for (XmlNode child = node.firstChild(); child; child = child.nextSibling())
    if (child.nodeType() == NODE_ELEMENT && child.nodeName() == name) return Trimmed(child.text());
  return CString();
}

// An "attr" element that lacks a name or value child still adds an entry, with an empty string in
// that place.
std::vector<StyleItem::Attribute> ReadAttributes(const XmlNode& node) {
  std::vector<StyleItem::Attribute> attributes;
  for (XmlNode child = node.firstChild(); child; child = child.nextSibling()) {
    if (child.nodeType() != NODE_ELEMENT || child.nodeName() != "attr") continue;
    attributes.push_back({Cut(ChildText(child, "name"), ToolbarButtonDef::kTextBytes),
                          Cut(ChildText(child, "value"), ToolbarButtonDef::kTextBytes)});
  }
  return attributes;
}

}  // namespace

// The match is exact, so an alias such as "numbering" has no row here and must pass through
// CanonicalButtonId first to reach kind 6.
int BuiltInButtonKind(const CString& id) {
  for (const KindRow& row : kKinds)
    if (id == row.id) return row.kind;
  return kKindNothing;
}

bool IsToggleKind(int kind) {
  // These numbers repeat kinds from kKinds, so renumbering a row there means changing this test
  // too.
  return kind == 6 || kind == 7 || kind == 10 || kind == 11 || (kind >= 23 && kind <= 26);
}

// Returns 0 for a kind with no row in the table.
UINT CommandForKind(int kind) {
  for (const KindRow& row : kKinds)
    if (row.kind == kind) return row.command;
  return 0;
}

CString CanonicalButtonId(const CString& id) {
  if (id == "numbering") return "ordered-list";
  if (id == "bullets") return "unordered-list";
  return id;
}

std::vector<ToolbarListItem> ParseToolbarList(const CString& list, const char* defaultList) {
  CString text = list;
  if (text.IsEmpty()) text = defaultList;
  std::vector<ToolbarListItem> items;
  auto button = [&items](CString id) { items.push_back({ToolbarListItem::kButton, std::move(id)}); };
  int start = 0;
  // "<=" gives the empty piece after a final comma its own pass: "cut," yields a button and then a
  // separator. The loop still ends, because the last piece moves start to one past the length.
  while (start <= text.GetLength()) {
    int end = text.Find(',', start);
    if (end < 0) end = text.GetLength();
    CString item = text.Mid(start, end - start);
    item.Trim();
    start = end + 1;
    if (item.IsEmpty()) {
      items.push_back({ToolbarListItem::kSeparator, CString()});
      continue;
    }
    if (item == "|") {
      items.push_back({ToolbarListItem::kBandBreak, CString()});
      continue;
    }
    // Only the first "|" (or, without one, ";") after the first character joins two ids.
    int join = item.Find('|', 1);
    bool newRow = false;
    if (join < 0) {
      join = item.Find(';', 1);
      newRow = join >= 0;
    }
    if (join < 0) {
      button(item);
      continue;
    }
    CString left = item.Left(join), right = item.Mid(join + 1);
    left.TrimRight();
    right.TrimLeft();
    button(left);
    // With nothing after the mark, as in "cut|", the break is dropped along with the missing
    // button.
    if (right.IsEmpty()) continue;
    items.push_back({ToolbarListItem::kBandBreak, CString(), newRow});
    button(right);
  }
  // A list that ends with "," ends with no separator of its own: the band's clean-up drops it.
  return items;
}

std::vector<ButtonDefinition> ReadButtonDefinitions(const XmlDocument& document) {
  std::vector<ButtonDefinition> definitions;
  const XmlNode root = document.documentElement();
  if (!root) return definitions;
  for (XmlNode node = root.firstChild(); node; node = node.nextSibling()) {
    if (node.nodeType() != NODE_ELEMENT) continue;
    ButtonDefinition d;
    bool hasId = false;
    for (XmlNode child = node.firstChild(); child && !hasId; child = child.nextSibling())
      hasId = child.nodeType() == NODE_ELEMENT && child.nodeName() == "id";
    // An element without an "id" child is no definition and is skipped; an "id" child that is
    // present but empty still counts.
    if (!hasId) continue;
    d.element = Trimmed(node.nodeName());
    // Lower case lets the comparisons here and in ApplyDefinitionKind accept any case of the
    // element name, while child names must match exactly.
    d.element.MakeLower();
    d.id = ChildText(node, "id");
    d.name = ChildText(node, "name");
    d.icon = ChildText(node, "icon");
    if (d.element == "button") {
      d.toggle = ChildText(node, "toggle").CompareNoCase("yes") == 0;
    } else if (d.element == "style") {
      StyleItem item;
      item.elementName = Cut(ChildText(node, "elt"), ToolbarButtonDef::kTextBytes);
      item.attributes = ReadAttributes(node);
      d.style = std::move(item);
    } else if (d.element == "snippet") {
      d.text = ChildText(node, "value");
    } else if (d.element == "window") {
      d.text = ChildText(node, "url");
    }
    definitions.push_back(std::move(d));
  }
  return definitions;
}

// The index holds pointers into the vector, so the vector must outlive it and must not grow or be
// reassigned while it is in use.
ButtonDefinitionIndex IndexButtonDefinitions(const std::vector<ButtonDefinition>& definitions) {
  ButtonDefinitionIndex index;
  for (const ButtonDefinition& d : definitions) index.emplace(d.id.str(), &d);
  return index;
}

const ButtonDefinition* FindButtonDefinition(const ButtonDefinitionIndex& index, const CString& id) {
  const auto found = index.find(id.str());
  return found == index.end() ? nullptr : found->second;
}

// An element name other than these four leaves the button as it was, and toggle is only ever
// switched on here, never cleared.
void ApplyDefinitionKind(const ButtonDefinition& d, ToolbarButtonDef& button) {
  if (d.element == "button") {
    button.kind = kKindCustom;
    if (d.toggle) button.toggle = TRUE;
  } else if (d.element == "style") {
    button.kind = kKindStyle;
    button.style = d.style;
  } else if (d.element == "snippet") {
    button.kind = kKindSnippet;
    button.text = d.text;
  } else if (d.element == "window") {
    button.kind = kKindLink;
    button.text = d.text;
  }
}

std::vector<ToolbarButtonDef> MakeDefinitionRecords(const std::vector<ButtonDefinition>& definitions) {
  std::vector<ToolbarButtonDef> records;
  records.reserve(definitions.size());
  for (const ButtonDefinition& d : definitions) {
    ToolbarButtonDef record;
    record.key = Cut(d.id, ToolbarButtonDef::kTextBytes);
    // The built-in kind and toggle are set first as defaults, since ApplyDefinitionKind may then
    // overwrite the kind.
    record.kind = BuiltInButtonKind(record.key);
    record.toggle = IsToggleKind(record.kind) ? TRUE : FALSE;
    ApplyDefinitionKind(d, record);
    records.push_back(std::move(record));
  }
  return records;
}

void RemoveExtraSeparators(std::vector<ToolbarButtonDef>& band) {
  std::vector<ToolbarButtonDef> kept;
  kept.reserve(band.size());
  for (size_t i = 0; i < band.size(); ++i) {
    const bool separator = band[i].kind == kKindSeparator;
    const bool last = i + 1 == band.size();
    // Looking ahead keeps the last separator of a run, and a run at the end vanishes whole. With S
    // for a separator, S S A S S B S becomes S A S B, so one leading separator can remain.
    if (separator && (last || band[i + 1].kind == kKindSeparator)) continue;
    kept.push_back(std::move(band[i]));
  }
  band = std::move(kept);
}

CString BrowserProgramOfCommand(const CString& command) {
  if (command.IsEmpty()) return command;
  // A quoted path ends at its closing quote, so blanks inside it are kept; without a closing quote
  // the unquoted rule below applies.
  if (command[0] == '"') {
    const int close = command.Find('"', 1);
    if (close > 0) return command.Mid(1, close - 1);
  }
  const int backslash = command.ReverseFind('\\');
  if (backslash <= 0) return command;
  // The search starts at the last backslash so that blanks in folder names don't end the path:
  // C:\My Apps\web.exe -new gives C:\My Apps\web.exe.
  const int blank = command.Find(' ', backslash);
  return blank < 0 ? command : command.Left(blank);
}
