// Parses arbitrary text as a style sheet and as a style attribute.
#include <cstddef>
#include <cstdint>
#include <string>

#include "layout/css_declaration.h"
#include "layout/css_loader.h"
#include "layout/style_block.h"
#include "layout/style_rule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  StyleSheet sheet;
  LoadStyleSheet(sheet, text.c_str(), 0, 0, StyleSheetFetch{});
  StyleBlock block{};
  InitRuleBlock(block);
  ParseInlineStyle(text.c_str(), block);
  return 0;
}
