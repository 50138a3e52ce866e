#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editing/markup/markup_node.h"

// Markup tests read as the markup they are about: the input stands inside a body, the answer is
// the body's content written compactly.

inline std::unique_ptr<MarkupNode> ParseBody(const std::string& markup, const ControlServices* control = nullptr) {
  auto root = std::make_unique<MarkupNode>("body", nullptr, control);
  EXPECT_TRUE(root->ParseMarkup(("<body>" + markup + "</body>").c_str(), 0)) << markup;
  return root;
}

inline std::string Written(const MarkupNode& node, int flags) {
  StrBuf out;
  node.Serialize(out, 0, flags);
  return std::string(out.GetBuffer(), static_cast<size_t>(out.GetLength()));
}

inline std::string Content(const MarkupNode& root, int flags = 0) {
  return Written(root, flags | markup_writer::kNoBodyTags | markup_writer::kCompact);
}
