#pragma once
#include <string_view>

// The fixed tag and attribute tables of the markup node tree. Names are compared exactly unless
// said otherwise; the XHTML tags are stored in their lower-case spelling.
namespace markup_tags {

// The XHTML tag whose name equals name without regard to ASCII case, in its own spelling; empty
// when there is none.
std::string_view CanonicalXhtmlTag(std::string_view name);
bool IsBlockTag(std::string_view name);     // category 2
bool IsListTag(std::string_view name);      // category 8
bool IsInlineTag(std::string_view name);    // category 1
bool IsHeadingTag(std::string_view name);   // category 4
bool IsDocumentTag(std::string_view name);  // category 16
// The tags the clean-up keeps (dt and dd among them), any ASCII case.
bool IsNormalizedTag(std::string_view name);
// Whether the tag's entry of the allowed-attribute table lists the (lower-case) attribute; false
// for tags without an entry.
bool IsAllowedAttribute(std::string_view tag, std::string_view attribute);
// img, hr, br, base, area, link, meta, input, col and param: written as "<name ... />".
bool IsEmptyElementTag(std::string_view name);
// The first of the categories block, inline, heading, list and document-level the tables give
// the name (bits as MarkupNode::GetCategory), 0 for none: one look-up for all five.
int TableCategory(std::string_view name);

}  // namespace markup_tags
