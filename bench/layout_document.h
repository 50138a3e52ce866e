#pragma once
// The document the layout benchmarks load their pages into: a view of the width given, a base
// style sheet of a 16-pixel body font, measured with the installed fonts.
#include <string>

#include "layout/css/css_loader.h"
#include "layout/css/style_rule.h"
#include "tests/support/test_document.h"

namespace qnbench {

class LayoutDocument {
 public:
  explicit LayoutDocument(LONG width) {
    doc_.window.document.viewRect = RECT{0, 0, width, 600};
    doc_.window.document.masterRules = new StyleSheet;
    ParseStyleSheetText(*doc_.window.document.masterRules, "body { font-size: 16px }");
  }
  bool Load(const std::string& page) { return doc_.window.document.LoadDocument(page.c_str()); }
  DOCUMENT& document() { return doc_.window.document; }

 private:
  TestDocument doc_;
};

}  // namespace qnbench
