#pragma once
// For the sources of platform/xml only: the bounds a document keeps, checked where libxml2
// does not check them or checks them at a cost that grows with the square of the input.
#include <libxml/tree.h>

#include <cstddef>
#include <string_view>

namespace qnxml {

// libxml2 compares each attribute of a start tag with every other one (and each namespace
// declaration likewise), so a tag of a megabyte of attributes costs seconds.
constexpr std::size_t kMaxAttributesPerTag = 512;
// The deepest nesting of elements a document may have. Generated pages and forwarded mail nest
// past libxml2's default of 256; every walk of the engine over a tree is a loop, so depth costs
// no stack. libxml2's own limit is set just above it (it counts from 0).
constexpr int kMaxElementDepth = 4096;
// The sentence a document nested deeper is refused with.
constexpr const char* kTooDeep = "The elements of the document nest more than 4096 levels deep.";

// False when a start tag of the text carries more than kMaxAttributesPerTag attributes and
// namespace declarations: one linear scan counting the "=" outside quoted values of each tag,
// comments and CDATA sections passed over. The text may be UTF-8 or any encoding that
// writes the characters of markup as ASCII, UTF-16 or UCS-4 after a mark or a first "<",
// or EBCDIC after its declaration. Entity values are checked apart, as their replacement text
// (character references resolved), when a reference is parsed.
bool AttributeCountsWithinLimit(std::string_view bytes);

// The deepest nesting of elements in the parsed document, each reference to an internal entity
// counted as the elements of its content (the parser counts the levels inside an entity on
// their own).
int NestingDepth(xmlDocPtr doc);

}  // namespace qnxml
