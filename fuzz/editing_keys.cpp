// Keys on documents: the input is a document (marked as the editing cases mark it, "|" the
// caret, "[" "]" a selection), a zero byte, then one byte a key. After every key the document
// must still write markup that parses, the caret must stand in the tree and the child lists
// must hold their invariant. Fixed metrics keep it fast.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "layout/tree/tree_walk.h"
#include "layout/tree/writer_flags.h"
#include "platform/gdi/fixed_font_source.h"
#include "platform/gdi/font_source.h"
#include "platform/xml/xml_document.h"
#include "tests/support/editing_driver.h"

namespace {

// Bytes below 32 pick a named key; the others a character, some of several bytes.
const char* const kKeys[] = {
    "Enter",       "Backspace",  "Delete",      "Left",         "Right",       "Up",
    "Down",        "Home",       "End",         "Shift+Left",   "Shift+Right", "Shift+Up",
    "Shift+Down",  "Shift+Home", "Shift+End",   "Ctrl+Left",    "Ctrl+Right",  "Ctrl+Home",
    "Ctrl+End",    "Ctrl+Up",    "Ctrl+Down",   "Undo",         "Tab",         "\"ab c\"",
    "\xC3\xA9",    "\xD7\x90",   "\xE6\x97\xA5", "\xC2\xA0",    "\xCC\x81",    "Space",
    "Shift+Enter", "Insert"};

void Check(bool holds) {
  if (!holds) std::abort();
}

// Every child list is whole: linked both ways, counted, each child's parent its list's owner.
void CheckLists(Element* body) {
  for (Element* e = body; e; e = NextInSubtree(e, body)) {
    LONG count = 0;
    Element* previous = nullptr;
    for (Element* c = e->firstChild; c; c = c->nextSibling) {
      Check(c->parent == e && c->prevSibling == previous);
      previous = c;
      ++count;
    }
    Check(previous == e->lastChild && count == e->childCount);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool fonts = [] {
    SetFontSource(std::make_shared<FixedFontSource>());
    return true;
  }();
  (void)fonts;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  if (split == std::string::npos) return 0;
  TestDocument test;
  test.control.EnableTimestamp = FALSE;
  EditingDriver driver(test);
  if (!driver.Load(input.substr(0, split))) return 0;
  // A key sequence longer than this tells nothing more.
  const size_t end = std::min(size, split + 1 + 64);
  for (size_t i = split + 1; i < end; ++i) {
    const unsigned char b = data[i];
    if (b < 32) {
      driver.Press(kKeys[b]);
    } else {
      driver.Press(std::string(1, static_cast<char>(32 + (b - 32) % 95)));
    }
    Check(driver.CaretInTree());
    CheckLists(test.window.document.root);
    CString written;
    test.window.GetDocumentMarkup(written, writer_flags::kSnapshot);
    XmlDocument doc = XmlDocument::Create();
    Check(doc.loadXML("<well-formed>" + written.str() + "</well-formed>"));
  }
  return 0;
}
