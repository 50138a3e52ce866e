// The HTML Tidy repair of markup that does not parse (pasted HTML, a Value that is not well
// formed, the source view's text): any text, read as HTML or (the first byte's low bit) as XML,
// gives an answer; the result is then offered to the input clean-up as the callers do.
#include <cstddef>
#include <cstdint>
#include <string>

#include "editing/window/xhtml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static CXHTML* view = new CXHTML();  // one window object for the run: its document is unused
  const BOOL xmlInput = data[0] & 1;
  CString text(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  view->ValidateXML(text, nullptr, xmlInput);
  view->CleanUpMarkup(text, 9);
  return 0;
}
