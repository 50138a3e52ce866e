/*
 * Checks what element creation gives for a tag name: the class, the code, the flags, the default
 * spacing and the default style, before any attribute or parent plays a part. Most tests make the
 * body first, then create loose elements, read their fields and delete them, because an element
 * without a parent belongs to the test. Settings that creation reads, such as the base font height
 * and the custom element lists, are put in place before the elements are made. Names are matched
 * whole and with their case, and a name without a kind of its own becomes a custom element.
 */
#include "foundation/services/process_values.h"
#include "layout/kinds/list_kinds.h"
#include "layout/kinds/small_kinds.h"
#include "layout/kinds/table_kinds.h"
#include "layout/kinds/text_run.h"
#include "tests/support/element_fixture.h"

namespace {

using FactoryTest = ElementTest;

// Flags as letters: B block, I inline, K breakable, O own-line, C container-kind, T table part,
// D cell, L list, F definition list, H heading, E ends-line, X self-closing, U selection-unit,
// S script-or-comment, G style-guard, W draws-own-text, Z split-when-empty.
std::string Flags(const Element* e) {
  // The letters are appended in the order of the calls below, so an expected string has to keep
  // that order: hr is "BOCXUG", and the same letters in another order would fail.
  std::string f;
  auto add = [&](BOOL on, char c) { if (on) f += c; };
  add(e->isBlock, 'B');
  add(e->isInline, 'I');
  add(e->breakable, 'K');
  add(e->ownLine, 'O');
  add(e->containerKind, 'C');
  add(e->isTablePart, 'T');
  add(e->isCell, 'D');
  add(e->isList, 'L');
  add(e->isDefinitionList, 'F');
  add(e->isHeading, 'H');
  add(e->endsLine, 'E');
  add(e->selfClosing, 'X');
  add(e->selectionUnit, 'U');
  add(e->isScriptOrComment, 'S');
  add(e->styleGuard, 'G');
  add(e->drawsOwnText, 'W');
  add(e->splitWhenEmpty, 'Z');
  return f;
}

TEST_F(FactoryTest, TagTable) {
  // Set before the first element is made, because the default spacing is worked out at creation;
  // the 23s in the rows below rest on it.
  ProcessValues::baseFontHeight = 20;  // s = 23
  MakeBody();
  // One row for each tag: its code, its flags as Flags writes them, the cursor kind and the four
  // sides of the default spacing. The empty tag name stands for a text run. The rows with code 64
  // share the custom kind and differ only in their flags, and "P" is among them because the case
  // of a name counts.
  struct Case {
    const char* tag;
    LONG code;
    const char* flags;
    int cursor;
    LONG left, top, right, bottom;
  } cases[] = {
      {"body", 1, "BZ", 2, 0, 0, 0, 0},
      {"a", 3, "IKZ", 2, 0, 0, 0, 0},
      {"span", 4, "IK", 2, 0, 0, 0, 0},
      {"", 5, "KU", 2, 0, 0, 0, 0},
      {"br", 6, "EXU", 0, 0, 0, 0, 0},
      {"img", 7, "CXU", 0, 0, 0, 0, 0},
      {"p", 8, "BOZ", 2, 0, 23, 0, 23},
      {"div", 9, "BOCUZ", 0, 0, 0, 0, 0},
      {"form", 53, "BOCUZ", 0, 0, 0, 0, 0},
      {"fieldset", 54, "BOCUZ", 0, 0, 0, 0, 0},
      {"hr", 10, "BOCXUG", 0, 0, 0, 0, 0},
      {"table", 11, "BOCT", 0, 0, 0, 0, 0},
      {"colgroup", 12, "", 2, 0, 0, 0, 0},
      {"col", 13, "Z", 2, 0, 0, 0, 0},
      {"tr", 14, "BT", 0, 0, 0, 0, 0},
      {"td", 15, "BTDZ", 0, 0, 0, 0, 0},
      {"th", 16, "BTDZ", 0, 0, 0, 0, 0},
      {"tbody", 17, "BT", 0, 0, 0, 0, 0},
      {"thead", 18, "BT", 0, 0, 0, 0, 0},
      {"tfoot", 19, "BT", 0, 0, 0, 0, 0},
      {"caption", 20, "BOTZ", 2, 0, 0, 0, 8},
      {"center", 21, "OZ", 0, 0, 0, 0, 0},
      {"ul", 24, "BOCL", 0, 50, 23, 0, 23},
      {"ol", 25, "BOCL", 0, 50, 23, 0, 23},
      {"li", 26, "BEZ", 0, 0, 0, 0, 0},
      {"strong", 27, "IK", 2, 0, 0, 0, 0},
      {"em", 28, "IK", 2, 0, 0, 0, 0},
      {"b", 29, "IK", 2, 0, 0, 0, 0},
      {"i", 30, "IK", 2, 0, 0, 0, 0},
      {"sub", 32, "IK", 2, 0, 0, 0, 0},
      {"sup", 33, "IK", 2, 0, 0, 0, 0},
      {"h1", 34, "BOHZ", 2, 0, 23, 0, 23},
      {"h6", 39, "BOHZ", 2, 0, 23, 0, 23},
      {"address", 40, "BOZ", 2, 0, 0, 0, 0},
      {"blockquote", 42, "BOCZ", 2, 40, 23, 40, 23},
      {"script", 43, "IKUS", 0, 0, 0, 0, 0},
      {"noscript", 44, "IKUS", 0, 0, 0, 0, 0},
      {"abbr", 45, "IK", 2, 0, 0, 0, 0},
      {"var", 52, "IK", 2, 0, 0, 0, 0},
      {"bdo", 55, "IK", 2, 0, 0, 0, 0},
      {"dl", 56, "BOCF", 0, 0, 23, 0, 23},
      {"dd", 57, "BEZ", 0, 40, 0, 0, 0},
      {"dt", 58, "BEZ", 0, 0, 0, 0, 0},
      {"q", 60, "IKWZ", 0, 0, 0, 0, 0},
      {"map", 61, "IU", 0, 0, 0, 0, 0},
      {"object", 62, "IU", 0, 0, 0, 0, 0},
      {"_comment_", 65, "IKUS", 0, 0, 0, 0, 0},
      {"P", 64, "IKU", 0, 0, 0, 0, 0},
      {"u", 64, "IKU", 0, 0, 0, 0, 0},
      {"pre", 64, "BOUZ", 0, 0, 0, 0, 0},  // a block on its own line, never wrapped in a p
      {"legend", 64, "UZ", 0, 0, 0, 0, 0},
      {"html", 64, "UZ", 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // The body exists already, so its row checks that one instead of making a second.
    Element* e = c.code == 1 ? body : Make(c.tag);
    ASSERT_NE(e, nullptr) << c.tag;
    EXPECT_EQ(e->tagCode, c.code) << c.tag;
    EXPECT_EQ(e->GetTagName(), c.tag);
    EXPECT_EQ(Flags(e), c.flags) << c.tag;
    EXPECT_EQ(e->cursorKind, c.cursor) << c.tag;
    EXPECT_EQ(e->defaultSpacing, (RECT{c.left, c.top, c.right, c.bottom})) << c.tag;
    // With no style applied yet, the margins start out as the default spacing.
    EXPECT_EQ(e->margins, e->defaultSpacing) << c.tag;
    EXPECT_EQ(e->parent, nullptr) << c.tag;
    // An element is registered as live from its creation, before it has a parent.
    EXPECT_TRUE(body->IsLiveElement(e)) << c.tag;
    // The body has to outlive the loop: each row asks it whether the new element is live.
    if (e != body) delete e;
  }
}

TEST_F(FactoryTest, KindsAndIcons) {
  MakeBody();
  struct Case {
    const char* tag;
    int icon;
  } icons[] = {{"script", 269}, {"noscript", 270}, {"_comment_", 272}, {"map", 294},
               {"object", 293}, {"a", 324},        {"br", 275}};
  for (const Case& c : icons) {
    Element* e = Make(c.tag);
    // The cast proves the class and gives access to iconResource, which the test reads through
    // CIconKind.
    auto* kind = dynamic_cast<CIconKind*>(e);
    ASSERT_NE(kind, nullptr) << c.tag;
    EXPECT_EQ(kind->iconResource, c.icon) << c.tag;
    delete e;
  }
  Element* run = Make("");
  EXPECT_NE(dynamic_cast<Text*>(run), nullptr);
  // A text run can hold the caret itself, while the paragraph below cannot.
  EXPECT_TRUE(run->CanHoldCaret());
  Element* td = Make("td");
  EXPECT_NE(dynamic_cast<CTDElement*>(td), nullptr);
  Element* li = Make("li");
  EXPECT_NE(dynamic_cast<CLIElement*>(li), nullptr);
  Element* p = Make("p");
  EXPECT_FALSE(p->CanHoldCaret());
  for (Element* e : {run, td, li, p}) delete e;
}

TEST_F(FactoryTest, BodyIsItsOwnRootWithAnEmptyBaseUrl) {
  // Made before the body, so the body is not the first element of its window and must still become
  // its own root.
  Element* other = CreateElement("p", nullptr, nullptr, &window);
  MakeBody();
  EXPECT_EQ(body->root, body);
  ASSERT_NE(body->Extra().baseURL, nullptr);
  // The body's base URL is present but empty, while the paragraph's is null. The two states are
  // different, so code that reads it on other elements has to expect null.
  EXPECT_TRUE(body->Extra().baseURL->IsEmpty());
  Element* p = Make("p");
  EXPECT_EQ(p->root, body);
  EXPECT_EQ(p->Extra().baseURL, nullptr);
  EXPECT_EQ(p->owner, &window);
  delete p;
  delete other;
}

TEST_F(FactoryTest, CustomElementLists) {
  // The lists are split at commas and the spaces around a name are dropped, so " note " matches
  // the tag "note". They are set before any element is made, since the flags are decided at
  // creation.
  control.SetCustomBlockElements(" note , legend ");
  control.SetCustomEmptyElements("widget, note");
  MakeBody();
  struct Case {
    const char* tag;
    bool block, inlineFlag, empty;
  } cases[] = {
      {"note", true, false, true},      // block and still block when listed as empty
      {"notes", false, true, false},    // whole names only
      {"Note", false, true, false},     // exact case
      {"widget", false, true, true},    // empty, inline by default
      {"legend", false, false, false},  // an XHTML name that is not inline: neither flag
      {"pre", true, false, false},      // the block name without a kind of its own
      {"u", false, true, false},
  };
  for (const Case& c : cases) {
    // Each of these names, "legend", "pre" and "u" included, must give the custom class, whether
    // or not it is in a list.
    auto* e = dynamic_cast<CCustomElement*>(Make(c.tag));
    ASSERT_NE(e, nullptr) << c.tag;
    EXPECT_EQ(e->isBlock != 0, c.block) << c.tag;
    // For custom elements ownLine goes with the block flag and breakable with the inline flag;
    // "legend" has none of the four.
    EXPECT_EQ(e->ownLine != 0, c.block) << c.tag;
    EXPECT_EQ(e->isInline != 0, c.inlineFlag) << c.tag;
    EXPECT_EQ(e->breakable != 0, c.inlineFlag) << c.tag;
    EXPECT_EQ(e->emptyElement != 0, c.empty) << c.tag;
    delete e;
  }
}

TEST_F(FactoryTest, LongCustomTagNamesAreKeptWhole) {
  MakeBody();
  std::string name(5000, 'x');
  // One character of two bytes in UTF-8, which makes the name 5002 bytes long. A name cut at some
  // length, or in the middle of that character, would not compare equal.
  name += "\xC3\xA9";
  Element* e = Make(name.c_str());
  EXPECT_EQ(e->GetTagName().str(), name);
  EXPECT_EQ(e->tagCode, tag_code::kCustom);
  delete e;
}

TEST_F(FactoryTest, WithoutAnOwnerNothingIsRegistered) {
  // With no owner there is no registry to ask, so the element does not count as live even when it
  // is asked about itself. Deleting it has to work without one too.
  Element* e = CreateElement("p", nullptr, nullptr, nullptr);
  EXPECT_EQ(e->registry, nullptr);
  EXPECT_FALSE(e->IsLiveElement(e));
  delete e;
}

TEST_F(FactoryTest, DefaultTagStyle) {
  MakeBody();
  // Returns a copy of the style, because the element is deleted before the caller reads it.
  auto style = [&](const char* tag) {
    Element* e = Make(tag);
    StyleBlock s = e->Style();
    delete e;
    return s;
  };
  StyleBlock strong = style("strong");
  EXPECT_EQ(strong.weight, 900);
  // The flag tells a weight the tag insists on from a mere default. strong sets it along with
  // fontSet, and its font is then no longer inherited.
  EXPECT_EQ(strong.givenFlags.weight, 1);
  EXPECT_EQ(strong.fontSet, 1);
  EXPECT_EQ(strong.fontInherited, 0);
  EXPECT_EQ(style("b").weight, 700);
  StyleBlock sub = style("sub");
  // The number means nothing without its unit: 82 is a percentage here, while the heading sizes
  // below are pixels.
  EXPECT_EQ(sub.fontSize, 82);
  EXPECT_EQ(sub.fontSizeUnit, kUnitPercent);
  for (const char* tag : {"i", "cite", "dfn", "var", "address", "em"}) {
    EXPECT_EQ(style(tag).italic, 1) << tag;
    EXPECT_EQ(style(tag).givenFlags.italic, 1) << tag;
  }
  for (const char* tag : {"code", "samp", "kbd"}) EXPECT_EQ(style(tag).face, "courier new") << tag;
  // In the order h1 to h6: i = 2 makes the tag "h3" and expects 18 pixels.
  const int sizes[] = {32, 24, 18, 16, 13, 10};
  for (int i = 0; i < 6; ++i) {
    std::string tag = "h" + std::to_string(i + 1);
    StyleBlock h = style(tag.c_str());
    EXPECT_EQ(h.fontSize, sizes[i]) << tag;
    EXPECT_EQ(h.fontSizeUnit, kUnitPixels) << tag;
    // The size counts as given although the weight does not, so the two have to be checked apart.
    EXPECT_EQ(h.givenFlags.size, 1) << tag;
    EXPECT_EQ(h.weight, 700) << tag;
    EXPECT_EQ(h.givenFlags.weight, 0) << tag;  // a rule may replace it
  }
  Element* caption = Make("caption");
  for (const BorderSide& side : caption->Style().borders) {
    EXPECT_EQ(side.style, kBorderSolid);
    EXPECT_EQ(side.width, 1);
    EXPECT_EQ(side.color, 0xC0C0C0);
  }
  // The caption has a solid border on its sides, yet it is marked as the tag's default and not as
  // a border that was set.
  EXPECT_EQ(caption->Style().borderSet, 0);
  EXPECT_EQ(caption->Style().borderTagDefault, 1);
  EXPECT_EQ(caption->Style().alignment, 0x20u);
  EXPECT_EQ(caption->Style().textAlignInherited, 1);
  delete caption;
  StyleBlock th = style("th");
  EXPECT_EQ(th.weight, 700);
  EXPECT_EQ(th.givenFlags.weight, 0);
  // Bold by default, but unlike strong it does not count as having set a font of its own.
  EXPECT_EQ(th.fontSet, 0);
  // The caption's 0x20 with 0x02 added. Both alignments are marked as inherited here, although the
  // value is filled in.
  EXPECT_EQ(th.alignment, 0x22u);
  EXPECT_EQ(th.textAlignInherited, 1);
  EXPECT_EQ(th.verticalAlignInherited, 1);
  StyleBlock bdo = style("bdo");
  // No dir attribute is given, so right-to-left is what the tag itself brings, and it is marked as
  // set.
  EXPECT_EQ(bdo.direction.value, 64);
  EXPECT_EQ(bdo.direction.set, 1);
  EXPECT_EQ(bdo.rtl, 1);
  StyleBlock p = style("p");
  EXPECT_EQ(p.face, "Times New Roman");
  // The face holds a value even though the font is inherited, so the face alone does not show
  // whether the element has a font of its own.
  EXPECT_EQ(p.fontInherited, 1);
  EXPECT_EQ(p.fontSet, 0);
}

TEST_F(FactoryTest, KnownInlineTag) {
  MakeBody();
  for (const char* tag : {"a", "img", "span", "object"}) {
    Element* e = Make(tag);
    EXPECT_TRUE(e->IsKnownInlineTag()) << tag;
    delete e;
  }
  // Being inline is not enough: "u" gets the inline flag as a custom element and is still not a
  // known tag. "A" fails because of its case.
  for (const char* tag : {"p", "A", "u"}) {
    Element* e = Make(tag);
    EXPECT_FALSE(e->IsKnownInlineTag()) << tag;
    delete e;
  }
}

}  // namespace
