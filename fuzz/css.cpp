// Parses arbitrary text as a style sheet and as a style attribute.
#include <cstddef>
#include <cstdint>
#include <string>

#include "layout/css/css_declaration.h"
#include "layout/css/css_loader.h"
#include "layout/css/style_rule.h"
#include "layout/style/style_block.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  StyleSheet sheet;
  LoadStyleSheet(sheet, text.c_str(), 0, 0, nullptr);
  StyleBlock block{};
  InitRuleBlock(block);
  ParseInlineStyle(text.c_str(), block);
  return 0;
}
