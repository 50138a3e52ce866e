// The output path: arbitrary text cleaned up and loaded as the control loads a Value, then
// written back under the writer flags the first byte picks. Every output must parse as XML.
// A compact output settles: once the document has been through one load of its own output,
// loading what it writes gives the same text again. (The first load may still move things:
// inline content of the body is gathered into paragraphs, past comments and scripts.)
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "editing/markup/markup_pass_order.h"
#include "fuzz/offline.h"
#include "layout/tree/writer_flags.h"
#include "platform/xml/xml_document.h"
#include "tests/support/test_document.h"

namespace {

using namespace writer_flags;

void CheckWellFormed(const CString& text) {
  XmlDocument doc = XmlDocument::Create();
  if (!doc.loadXML("<well-formed>" + text.str() + "</well-formed>")) std::abort();
}

bool Load(CXHTML& window, const CString& markup) {
  CString text(markup);
  return window.document.CleanUpMarkup(text, 0) && window.LoadDocument(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  TestDocument test;
  KeepOffline(test.control);
  test.control.EnableTimestamp = FALSE;
  const uint8_t pick = data[0];
  if (pick & 0x80) test.control.Dir = "rtl";
  const int flags = (pick & 1 ? kIndent : kCompact) | kNoGeneratorComment |
                    (pick & 0x2 ? kHeadWithBaseAndStyle : 0) | (pick & 0x4 ? kHtmlWrapper : 0) |
                    (pick & 0x8 ? kEscapeUnicode : 0) | (pick & 0x10 ? kNoBodyTags : 0) |
                    (pick & 0x20 ? kDebug : 0);
  if (pick & 0x40) test.window.document.baseURL = "proto://h/a'b)/";
  const CString input(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  if (!Load(test.window, input)) return 0;

  CString first, second, third;
  test.window.GetDocumentMarkup(first, flags);
  CheckWellFormed(first);
  CheckWellFormed(test.window.document.GetUndoBaseline());
  if (flags != (kCompact | kNoGeneratorComment)) return 0;
  if (!Load(test.window, first)) std::abort();
  test.window.GetDocumentMarkup(second, flags);
  if (!Load(test.window, second)) std::abort();
  test.window.GetDocumentMarkup(third, flags);
  if (third != second) std::abort();
  return 0;
}
