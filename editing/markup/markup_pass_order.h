#pragma once
#include "editing/markup/markup_node.h"
#include "platform/windows_types.h"

// Which clean-up passes each caller runs over a parsed tree, and in which order.

// Flags of the input clean-up (DOCUMENT::CleanUpMarkup).
namespace cleanup_flags {
constexpr int kStructure = 0x1;       // unknown tags and attributes go
constexpr int kPaste = 0x2;           // as kStructure, and scripts, handlers and class go too
constexpr int kCustomElements = 0x8;  // custom elements outside the lists are unwrapped
}  // namespace cleanup_flags

// The control's Options bits the clean-up reads.
namespace cleanup_options {
constexpr DWORD kUnwrapCustomElements = 0x4000;  // without it the input clean-up keeps them
constexpr DWORD kStripAlignAndId = 0x10000;
}  // namespace cleanup_options

// The input clean-up: with kStructure or kPaste the unknown tags and attributes (class kept
// without kPaste) and, by Options, align, valign and id; with kPaste the scripts and handlers;
// always the bare anchors (bare spans too with kPaste), empty formatting and the nesting; with
// kPaste the blank paragraphs; with kCustomElements the custom elements not in customNames
// (',a,b,' form).
void RunInputCleanUpPasses(MarkupNode& root, int flags, DWORD options, const char* customNames);

// The output clean-up: empty formatting, bare anchors, line breaks into phrase elements, merges
// until none is left (at most kMaxMergeRounds rounds), cell and quote paragraphs, the nesting.
// False when the last merge round still merged.
constexpr int kMaxMergeRounds = 1000;
bool RunOutputCleanUpPasses(MarkupNode& root);
