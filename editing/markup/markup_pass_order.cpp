/*
 * Both functions change one tree in place, so each pass works on what the earlier ones left.
 */
#include "editing/markup/markup_pass_order.h"

void RunInputCleanUpPasses(MarkupNode& root, int flags, DWORD options, const char* customNames) {
  using namespace cleanup_flags;
  bool paste = (flags & kPaste) != 0;
  if (flags & (kStructure | kPaste)) {
    root.UnwrapUnknownTags();
    root.NormalizeTagsAndAttributes(!paste);
    if (options & cleanup_options::kStripAlignAndId) root.StripAlignAndId();
  }
  // Must precede the anchor pass: an anchor whose only attribute is a script href becomes bare
  // here and is unwrapped next.
  if (paste) root.StripEventHandlers();
  root.UnwrapBareAnchors(paste ? 1 : 0);
  root.RemoveEmptyInline(1);
  root.FixNesting();
  if (paste) root.RemoveEmptyParagraphs();
  if (flags & kCustomElements) root.UnwrapCustomElements(customNames);
}

bool RunOutputCleanUpPasses(MarkupNode& root) {
  root.RemoveEmptyInline(1);
  root.UnwrapBareAnchors(0);
  root.CleanPhraseElements();
  bool merged = true;
  // If rounds 1 and 2 merge and round 3 does not, the loop stops there and the result is true.
  for (int round = 0; round < kMaxMergeRounds && merged; ++round) merged = root.MergeAdjacentSiblings();
  root.FixCaptionBlockquote(0);
  root.FixNesting();
  return !merged;
}
