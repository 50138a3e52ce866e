#include "editing/markup/markup_tags.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <string>

#include "platform/text_encoding.h"

namespace markup_tags {
namespace {

template <std::size_t N>
bool Contains(const std::string_view (&table)[N], std::string_view name) {
  return std::find(std::begin(table), std::end(table), name) != std::end(table);
}

// Every XHTML tag (del and ins stand twice in the original list; once is enough to find them).
constexpr std::string_view kXhtml[] = {
    "html", "head", "title", "base", "link", "meta", "script", "style", "body", "h1", "h2", "h3",
    "h4", "h5", "h6", "address", "blockquote", "del", "ins", "div", "fieldset", "form", "hr",
    "noscript", "p", "pre", "table", "dl", "ol", "ul", "dt", "dd", "li", "a", "abbr", "acronym",
    "cite", "code", "dfn", "em", "kbd", "samp", "strong", "var", "b", "big", "i", "small", "sub",
    "sup", "tt", "bdo", "br", "button", "img", "input", "label", "map", "object", "q", "ruby",
    "select", "span", "textarea", "caption", "col", "colgroup", "thead", "tbody", "tfoot", "td",
    "th", "tr", "legend", "optgroup", "option", "area", "param", "rb", "rbc", "rp", "rt", "rtc"};

constexpr std::string_view kBlock[] = {
    "address", "blockquote", "del", "ins", "div", "fieldset", "form", "hr", "noscript", "p", "pre",
    "table", "script", "caption", "colgroup", "thead", "tbody", "tfoot", "td", "th", "tr"};

constexpr std::string_view kList[] = {"dl", "ol", "ul", "dt", "dd", "li"};

constexpr std::string_view kInline[] = {
    "a", "abbr", "acronym", "cite", "code", "dfn", "em", "kbd", "samp", "strong", "var", "b",
    "big", "i", "small", "sub", "sup", "tt", "bdo", "br", "button", "del", "ins", "img", "input",
    "label", "map", "q", "ruby", "select", "span", "textarea", "noscript", "col", "object"};

constexpr std::string_view kHeading[] = {"h1", "h2", "h3", "h4", "h5", "h6"};

constexpr std::string_view kDocument[] = {"html", "head", "title", "base", "link",
                                                        "meta", "script", "style", "body"};

// The tags the clean-up keeps. dt and dd belong here: without them a definition list would lose
// its terms and descriptions, and then its text.
constexpr std::string_view kNormalized[] = {
    "body", "script", "noscript", "table", "tr", "td", "th", "thead", "tbody", "tfoot", "caption",
    "ul", "ol", "li", "dl", "dt", "dd", "p", "b", "i", "a", "strong", "em", "br", "hr", "img",
    "blockquote", "address", "h1", "h2", "h3", "h4", "h5", "h6", "div", "span", "q", "sup", "sub",
    "abbr", "acronym", "cite", "code", "dfn", "kbd", "samp", "var"};

constexpr std::string_view kEmptyElements[] = {
    "img", "hr", "br", "base", "area", "link", "meta", "input", "col", "param"};

constexpr std::string_view kTableAttributes[] = {
    "width", "rules", "datapagesize", "frame", "cellpadding", "cellspacing", "border", "summary"};
constexpr std::string_view kImgAttributes[] = {"src", "height", "width", "alt",
                                                             "ismap", "longdesc", "usemap"};
constexpr std::string_view kRowAttributes[] = {"valign", "align", "charoff", "char"};
constexpr std::string_view kCellAttributes[] = {
    "abbr", "axis", "valign", "align", "colspan", "headers", "rowspan", "charoff", "char", "scope"};
constexpr std::string_view kAnchorAttributes[] = {
    "href", "accesskey", "charset", "coords", "hreflang", "onblur", "onfocus", "rel", "rev",
    "shape", "tabindex", "type"};

// What the tables say of one tag, as bits.
enum TagBit : unsigned {
  kXhtmlBit = 1, kBlockBit = 2, kListBit = 4, kInlineBit = 8, kHeadingBit = 16, kDocumentBit = 32,
  kNormalizedBit = 64, kEmptyElementBit = 128,
};

using TagTable = std::unordered_map<std::string_view, unsigned>;

template <std::size_t N>
void Mark(TagTable& table, const std::string_view (&names)[N], unsigned bit) {
  for (std::string_view name : names) table[name] |= bit;
}

// Every name of the tables, each looked up once.
const TagTable& Tags() {
  static const TagTable table = [] {
    TagTable t;
    Mark(t, kXhtml, kXhtmlBit);
    Mark(t, kBlock, kBlockBit);
    Mark(t, kList, kListBit);
    Mark(t, kInline, kInlineBit);
    Mark(t, kHeading, kHeadingBit);
    Mark(t, kDocument, kDocumentBit);
    Mark(t, kNormalized, kNormalizedBit);
    Mark(t, kEmptyElements, kEmptyElementBit);
    return t;
  }();
  return table;
}

unsigned BitsOf(std::string_view name) {
  const TagTable& tags = Tags();
  auto it = tags.find(name);
  return it == tags.end() ? 0 : it->second;
}

// The bits of the name read without regard to ASCII case; the entry's own spelling in found.
unsigned BitsOfAnyCase(std::string_view name, std::string_view* found = nullptr) {
  constexpr size_t kLongestTag = 12;
  if (name.empty() || name.size() > kLongestTag) return 0;
  char lower[kLongestTag];
  for (size_t i = 0; i < name.size(); ++i) lower[i] = AsciiToLower(name[i]);
  const TagTable& tags = Tags();
  auto it = tags.find(std::string_view(lower, name.size()));
  if (it == tags.end()) return 0;
  if (found) *found = it->first;
  return it->second;
}

}  // namespace

std::string_view CanonicalXhtmlTag(std::string_view name) {
  std::string_view found;
  return BitsOfAnyCase(name, &found) & kXhtmlBit ? found : std::string_view();
}

bool IsBlockTag(std::string_view name) { return BitsOf(name) & kBlockBit; }
bool IsListTag(std::string_view name) { return BitsOf(name) & kListBit; }
bool IsInlineTag(std::string_view name) { return BitsOf(name) & kInlineBit; }
bool IsHeadingTag(std::string_view name) { return BitsOf(name) & kHeadingBit; }
bool IsDocumentTag(std::string_view name) { return BitsOf(name) & kDocumentBit; }
bool IsEmptyElementTag(std::string_view name) { return BitsOf(name) & kEmptyElementBit; }
bool IsNormalizedTag(std::string_view name) { return BitsOfAnyCase(name) & kNormalizedBit; }

bool IsAllowedAttribute(std::string_view tag, std::string_view attribute) {
  if (tag == "table") return Contains(kTableAttributes, attribute);
  if (tag == "img") return Contains(kImgAttributes, attribute);
  if (tag == "tr" || tag == "thead" || tag == "tfoot" || tag == "tbody")
    return Contains(kRowAttributes, attribute);
  if (tag == "td" || tag == "th") return Contains(kCellAttributes, attribute);
  if (tag == "a") return Contains(kAnchorAttributes, attribute);
  return false;
}

}  // namespace markup_tags
