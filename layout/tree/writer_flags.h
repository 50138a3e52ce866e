#pragma once

// The writer flags: one bit word handed from the document's XHTML writer to the element writers
// and the markup node serialiser. Some bits mean different things to the element writer and to
// the document writer; both names are given.
namespace writer_flags {
constexpr int kIndent = 0x1;              // CR LF line ends and one tab a nesting level
constexpr int kCompact = 0x2;             // no line breaks
constexpr int kNoGeneratorComment = 0x4;
constexpr int kDebug = 0x8;               // raw element markup with every element's layout values
constexpr int kTagsOnly = 0x10;           // an element's children are not written
constexpr int kMerge = 0x20;              // alike inline neighbours written as one element
constexpr int kHeadWithBaseAndStyle = 0x40;
constexpr int kTextOnly = 0x80;           // no tags
constexpr int kNoBodyTags = 0x100;        // serialiser: the body's own tags are left out
constexpr int kEscapeUnicode = 0x200;     // every character outside ASCII as "&#N;"
constexpr int kHtmlWrapper = 0x400;       // a fragment is written inside html and body
constexpr int kSelectedTextOnly = 0x800;  // with kTextOnly: a text run's selected characters
constexpr int kMarkSelectedDiv = 0x1000;  // element writer: divselected="yes" on a selected div
constexpr int kCommentsAsElements = 0x1000;  // serialiser: comments as "_comment_" elements
constexpr int kSelection = 0x2000;
constexpr int kSubdocumentContent = 0x4000;  // a custom element writes its loaded content

// What change detection and the undo snapshots compare: compact and without the generator
// comment, whose clock changes every second.
constexpr int kSnapshot = kCompact | kNoGeneratorComment;
}  // namespace writer_flags
