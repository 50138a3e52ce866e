// The built-in style sheet (IDR_CSS) that the control gives the document when the host gives
// none, and the built-in sample page under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "foundation/resource_text.h"
#include "foundation/str_buf.h"
#include "layout/css/css_declaration.h"
#include "layout/css/css_loader.h"
#include "layout/css/style_rule.h"
#include "layout/tree/tree_walk.h"
#include "platform/system/resources.h"
#include "tests/support/test_document.h"

namespace {

std::string Resource(const char* name) {
  StrBuf text;
  if (LoadResourceToString(name, text, RT_HTML) != 1) return "";
  return std::string(text.GetBuffer(), text.GetLength());
}

// Whether a declaration block sets any group at all, that is, whether the reader took it.
bool SetsAnything(const StyleBlock& b) {
  auto anyValue = [](const StyleValue* values, int n) {
    return std::any_of(values, values + n, [](const StyleValue& v) { return v.set != 0; });
  };
  bool side = std::any_of(std::begin(b.borders), std::end(b.borders), [](const BorderSide& s) {
    return s.styleOrWidthSet || s.colorSet;
  });
  bool ext = std::any_of(std::begin(b.ext), std::end(b.ext),
                         [](const StyleExtValue& v) { return v.set != 0; });
  return b.backgroundColorSet || b.backgroundImageSet || b.fontSet || b.colorSet ||
         b.textAlignSet || b.verticalAlignSet || b.borderSet || b.widthSet || b.heightSet ||
         b.markerLabelSet || b.textIndent.set || b.direction.set || b.floatValue.set ||
         b.clear.set || anyValue(b.margins, 4) || anyValue(b.paddings, 4) || side || ext;
}

// The n-th element (from 0) of the tag in document order, or null.
Element* Nth(Element* root, const char* tag, int n = 0) {
  for (Element* e = root; e; e = NextInSubtree(e, root))
    if (e->GetTagName() == tag && n-- == 0) return e;
  return nullptr;
}

}  // namespace

TEST(DefaultStyleSheet, TheReaderKeepsEveryRuleAndEveryDeclaration) {
  const std::string css = Resource("IDR_CSS");
  ASSERT_FALSE(css.empty());
  StyleSheet sheet;
  LoadStyleSheet(sheet, css.c_str(), kSheetDecide, 1, nullptr);  // as the control loads CSS

  // Without comments the sheet is plain rules: one "{" a rule and one ":" a declaration.
  const std::string plain = StripCssComments(css);
  ASSERT_EQ(plain.find('@'), std::string::npos);
  EXPECT_EQ(sheet.Count(), std::count(plain.begin(), plain.end(), '{'));
  int declarations = 0;
  for (const StyleRule* rule = sheet.Head(); rule; rule = rule->next) {
    EXPECT_FALSE(rule->invalid) << rule->selectorText;
    declarations += rule->DeclarationCount();
    for (const KeptDeclaration& d : rule->kept) {
      StyleBlock block;
      InitRuleBlock(block);
      EXPECT_EQ(ParseCssDeclaration(d.name, d.value, block), 1) << d.name << ": " << d.value;
      EXPECT_TRUE(SetsAnything(block)) << rule->selectorText << " { " << d.name << ": " << d.value;
    }
  }
  EXPECT_EQ(declarations, std::count(plain.begin(), plain.end(), ':'));
}

TEST(DefaultStyleSheet, StylesTheSamplePageAndLeavesAuthorsAlignmentAlone) {
  TestDocument test;
  DOCUMENT& doc = test.window.document;
  // As the control does with an empty CSS property.
  doc.LoadStyleSheet(Resource("IDR_CSS").c_str(), 2, 1, 0);
  doc.CopyStyles(doc.activeRules, doc.masterRules, FALSE);
  doc.usingDefaultCSS = TRUE;
  ASSERT_TRUE(doc.LoadDocument(Resource("IDR_SAMPLE").c_str()));
  Element* root = doc.root;

  // Every cell has a visible one-pixel frame; the right-aligned cell stays right-aligned.
  for (const char* tag : {"td", "th"}) {
    Element* cell = Nth(root, tag);
    ASSERT_NE(cell, nullptr) << tag;
    EXPECT_TRUE(cell->Style().borderSet) << tag;
    for (const BorderSide& side : cell->Style().borders) {
      EXPECT_EQ(side.style, kBorderSolid) << tag;
      EXPECT_EQ(side.width, 1) << tag;
      EXPECT_EQ(side.color, 0xA0A0A0) << tag;
    }
  }
  Element* right = nullptr;
  CString align;
  for (Element* e = root; e && !right; e = NextInSubtree(e, root))
    if (e->GetTagName() == "td" && e->GetAttribute("align", align)) right = e;
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(align, "right");
  EXPECT_EQ(right->Style().alignment & kAlignHorizontal, kAlignRight);

  ASSERT_NE(Nth(root, "a"), nullptr);
  EXPECT_EQ(Nth(root, "a")->Style().color, 0xAD4506);  // #0645ad
  Element* quote = Nth(root, "blockquote");
  ASSERT_NE(quote, nullptr);
  EXPECT_EQ(quote->Style().borders[kBorderLeft].style, kBorderSolid);
  EXPECT_EQ(quote->Style().borders[kBorderLeft].width, 3);
  EXPECT_EQ(quote->Style().borders[kBorderTop].width, 0);  // only the left side shows
  ASSERT_NE(Nth(root, "ul", 1), nullptr);
  EXPECT_EQ(Nth(root, "ul", 0)->Style().ext[kExtListStyleType].value, 0);  // disc
  EXPECT_EQ(Nth(root, "ul", 1)->Style().ext[kExtListStyleType].value, 1);  // circle, nested
  ASSERT_NE(Nth(root, "pre"), nullptr);
  EXPECT_TRUE(Nth(root, "pre")->Style().givenFlags.family);
}
