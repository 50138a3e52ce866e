/*
 * Answers what the fixed tables say of a tag name or attribute. On the first question about a tag
 * its tables are folded into one hash map from name to bits, which is only read afterwards. The
 * category tests look names up exactly and test one bit, while CanonicalXhtmlTag and
 * IsNormalizedTag fold ASCII case first. Attribute questions bypass the map and search a short
 * list chosen by tag.
 */
#include "editing/markup/markup_tags.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <string>

#include "editing/markup/markup_node.h"
#include "layout/tree/element_names.h"
#include "platform/text_encoding.h"

namespace markup_tags {
namespace {

template <std::size_t N>
bool Contains(const std::string_view (&table)[N], std::string_view name) {
  return std::find(std::begin(table), std::end(table), name) != std::end(table);
}

// The tag tables are the element tree's; the clean-up keeps dt and dd besides its normalised
// tags: without them a definition list would lose its terms and descriptions, and then its text.
constexpr std::string_view kDefinitionParts[] = {"dt", "dd"};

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
  // Powers of two, since one name may stand in several tables. They are not the values of
  // markup_category: list is 4 here but category 8 there, so TableCategory has to translate.
  kXhtmlBit = 1, kBlockBit = 2, kListBit = 4, kInlineBit = 8, kHeadingBit = 16, kDocumentBit = 32,
  kNormalizedBit = 64, kEmptyElementBit = 128,
};

using TagTable = std::unordered_map<std::string_view, unsigned>;

template <std::size_t N>
void Mark(TagTable& table, const std::string_view (&names)[N], unsigned bit) {
  // A new name starts at 0 and then gains the bit; a repeated name keeps the bits it has. The keys
  // are views, so the characters must outlive the table.
  for (std::string_view name : names) table[name] |= bit;
}

void Mark(TagTable& table, const char* const names[], unsigned bit) {
  // For arrays that end in a null pointer; without it the loop would run past the end.
  for (int i = 0; names[i]; ++i) table[names[i]] |= bit;
}

// Every name of the tables, each looked up once.
const TagTable& Tags() {
  // Built once, on first use; C++ makes other threads wait until it is filled.
  static const TagTable table = [] {
    TagTable t;
    Mark(t, element_names::kXhtmlNames, kXhtmlBit);
    Mark(t, element_names::kBlockNames, kBlockBit);
    Mark(t, element_names::kListNames, kListBit);
    Mark(t, element_names::kInlineNames, kInlineBit);
    Mark(t, element_names::kHeadingNames, kHeadingBit);
    Mark(t, element_names::kHeadNames, kDocumentBit);
    Mark(t, element_names::kCaseFoldNames, kNormalizedBit);
    Mark(t, kDefinitionParts, kNormalizedBit);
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
  // A longer name gets 0 without a look-up. A table name of more than 12 characters would be found
  // by BitsOf but never here, so the limit must grow with the tables.
  constexpr size_t kLongestTag = 12;
  if (name.empty() || name.size() > kLongestTag) return 0;
  char lower[kLongestTag];
  for (size_t i = 0; i < name.size(); ++i) lower[i] = AsciiToLower(name[i]);
  const TagTable& tags = Tags();
  auto it = tags.find(std::string_view(lower, name.size()));
  if (it == tags.end()) return 0;
  // A view of the table's key, which outlives the call; one of lower would dangle.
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
int TableCategory(std::string_view name) {
  unsigned bits = BitsOf(name);
  // The order decides for a name in several tables: block and list bits together make 6, and the
  // answer is block.
  if (bits & kBlockBit) return markup_category::kBlock;
  if (bits & kInlineBit) return markup_category::kInline;
  if (bits & kHeadingBit) return markup_category::kHeading;
  if (bits & kListBit) return markup_category::kList;
  if (bits & kDocumentBit) return markup_category::kDocumentLevel;
  return 0;
}

bool IsNormalizedTag(std::string_view name) { return BitsOfAnyCase(name) & kNormalizedBit; }

bool IsAllowedAttribute(std::string_view tag, std::string_view attribute) {
  // id, class and style are in none of the lists, so the answer for them is false whatever the
  // tag.
  if (tag == "table") return Contains(kTableAttributes, attribute);
  if (tag == "img") return Contains(kImgAttributes, attribute);
  if (tag == "tr" || tag == "thead" || tag == "tfoot" || tag == "tbody")
    return Contains(kRowAttributes, attribute);
  if (tag == "td" || tag == "th") return Contains(kCellAttributes, attribute);
  if (tag == "a") return Contains(kAnchorAttributes, attribute);
  return false;
}

}  // namespace markup_tags
