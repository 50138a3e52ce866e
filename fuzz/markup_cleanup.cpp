// Runs arbitrary text through the input clean-up with the flags and options the first byte
// picks; whatever is accepted must parse again as a markup tree, which the output passes and
// every writer mode then take.
#include <cstddef>
#include <cstdint>
#include <string>

#include "editing/document/document_cleanup.h"
#include "editing/markup/markup_node.h"
#include "editing/markup/markup_pass_order.h"
#include "tests/support/test_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static TestDocument* test = new TestDocument;  // one window for the process
  const uint8_t pick = data[0];
  test->control.Options = (pick & 0x10 ? cleanup_options::kUnwrapCustomElements : 0) |
                          (pick & 0x20 ? cleanup_options::kStripAlignAndId : 0);
  const int flags = pick & 0x0B;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);

  CString text(input);
  if (!test->window.document.CleanUpMarkup(text, flags)) return 0;
  CString prepared(input);
  const bool wholeDocument = PrepareMarkupText(prepared, "");
  const std::string again = wholeDocument ? text.str() : "<body>" + text.str() + "</body>";
  MarkupNode root("body", &test->window, &test->control);
  if (!root.ParseMarkup(again.c_str(), 0)) __builtin_trap();  // the clean-up wrote broken markup
  RunOutputCleanUpPasses(root);
  StrBuf out;
  for (int writerFlags : {markup_writer::kIndent, markup_writer::kPlainText, markup_writer::kCommentsAsElements})
    root.Serialize(out, 0, writerFlags);
  return 0;
}
