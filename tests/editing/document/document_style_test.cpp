/*
 * Loads style sheets as text and from a file, then reads the rule lists back as joined selectors.
 */
#include <gtest/gtest.h>

#include <string>

#include "editing/window/xhtml.h"
#include "layout/css/style_rule.h"
#include "tests/support/scratch_folder.h"

namespace {

std::string Selectors(const StyleSheet* sheet) {
  std::string out;
  // A null sheet gives an empty string, the same as a sheet without rules.
  for (StyleRule* rule = sheet ? sheet->Head() : nullptr; rule; rule = rule->next)
    out += (out.empty() ? "" : "|") + rule->selectorText;
  return out;
}

}  // namespace

TEST(DocumentStyleSheets, TextAndFileSheetsGoToTheirListsAndAreFreedApart) {
  ScratchFolder folder;
  std::string sheet = folder.Write("editor.css", "h1 { color: red }");
  CXHTML window;
  DOCUMENT& doc = window.document;

  doc.LoadStyleSheet("p { margin: 0 } div { color: blue }", 2, 1, 0);
  doc.LoadStyleSheet(sheet.c_str(), 2, 1, 1);
  EXPECT_EQ(Selectors(doc.activeRules), "p|div");
  EXPECT_EQ(Selectors(doc.editorRules), "h1");

  // The arguments run opposite ways: loading with a last argument of 0 fills activeRules, which
  // FreeStyleClass(1) empties.
  doc.FreeStyleClass(1);
  EXPECT_EQ(doc.activeRules, nullptr);
  EXPECT_EQ(Selectors(doc.editorRules), "h1");
  doc.FreeStyleClass(0);
  EXPECT_EQ(doc.editorRules, nullptr);
}

TEST(DocumentStyleSheets, AMissingFileOrAWebPageAddsNothing) {
  ScratchFolder folder;
  std::string page = folder.Write("page.css", "<!DOCTYPE x><HTML><body>p{color:red}</body></HTML>");
  CXHTML window;
  window.document.LoadStyleSheet((folder / "missing.css").c_str(), 1, 1, 0);
  // The page holds p{color:red}, so reading it as plain CSS could leave a rule behind.
  window.document.LoadStyleSheet(page.c_str(), 1, 1, 0);
  EXPECT_EQ(Selectors(window.document.activeRules), "");
}
