/*
 * Checks how declarations from the document sheet, the editor sheet and the style attribute
 * combine into the values an element ends up with. Many tests parse sheets, build a small tree
 * under the body, restyle from the body and read the computed style. Others call the apply,
 * withdraw, inherit and query functions directly on state set by hand, so that one step is seen
 * alone. A restyle works on what is there when it runs, so rules and elements must be in place
 * before it. Two tests are tables whose rows share one fixture, and they empty both sheets and the
 * tree before each row.
 */
#include "layout/style/style_cascade.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "layout/css/css_declaration.h"
#include "layout/css/css_length.h"
#include "layout/css/css_loader.h"
#include "layout/css/style_rule.h"
#include "layout/style/font_request.h"
#include "layout/style/style_apply.h"
#include "layout/style/style_queries.h"
#include "platform/gdi/fixed_font_source.h"
#include "platform/gdi/font_source.h"
#include "tests/support/element_fixture.h"

namespace {

// Stored colours keep red in the low byte, as a COLORREF does, so CSS red #ff0000 is 0x0000FF here
// and blue is 0xFF0000. Green reads the same in either order.
constexpr int kRed = 0x0000FF;
constexpr int kBlue = 0xFF0000;
constexpr int kGreen = 0x008000;

LONG Width(const RECT& r) { return r.right - r.left; }

// Add is public, unlike the other helpers, because the build functions in the case tables are
// plain lambdas outside the class and reach the fixture only through a reference.
class StyleCascadeTest : public ElementTest {
 protected:
  // The body is made first, as every test hangs its elements on it. Both sheets start empty, so a
  // test that never calls Sheets sees only the defaults of the tags, attributes and inheritance.
  StyleCascadeTest() {
    MakeBody();
    window.document.activeRules = new StyleSheet;
    window.document.editorRules = new StyleSheet;
  }
  // Takes CSS text for the two sheets. Leaving out the second parses an empty text into the editor
  // sheet. The case tables clear both sheets before they call this, so that no rule of an earlier
  // row takes part.
  void Sheets(const char* document, const char* editor = "") {
    ParseStyleSheetText(*window.document.activeRules, document);
    ParseStyleSheetText(*window.document.editorRules, editor);
  }

 public:
  // Sets the attributes before the element joins the tree, and returns the new child so that calls
  // can be nested: Add(Add(body, "table"), "tr") gives the row.
  Element* Add(Element* parent, const char* tag,
               std::initializer_list<std::pair<const char*, const char*>> attributes = {}) {
    Element* e = Make(tag);
    for (const auto& [name, value] : attributes) e->attributes.Set(name, value);
    parent->AppendChild(e);
    return e;
  }

 protected:
  // Starts at the body and reaches its descendants, so one call brings the whole test tree up to
  // date. Values read before it are those of the previous state.
  void Restyle() { cascade::StyleChanged(*body, 1); }
  // Parses declarations the way a style attribute is parsed, into a block tied to no element. The
  // origin is given only when the block is applied, so one block can stand for a rule or for a
  // style attribute.
  static StyleBlock Block(const char* declarations) {
    StyleBlock block;
    ParseInlineStyle(declarations, block);
    return block;
  }
};

TEST(StyleOrigins, IsStrongerOrigin) {
  // The numbers are not ranked by size: 1 gives way to 3, and 3 gives way to 2, but neither the
  // other way round. An equal origin counts as stronger, which lets a later declaration replace an
  // earlier one of the same origin. The rows with 7 and 0 cover values outside that ranking.
  struct Case {
    StyleOrigin stored, incoming;
    bool stronger;
  } cases[] = {{0, 1, true}, {1, 3, true}, {3, 1, false}, {3, 2, true}, {2, 3, false},
               {2, 1, false}, {1, 2, true}, {3, 3, true}, {2, 2, true}, {7, 1, true},
               {2, 0, true}};
  for (const auto& c : cases)
    EXPECT_EQ(IsStrongerOrigin(c.stored, c.incoming), c.stronger)
        << int(c.stored) << " " << int(c.incoming);
}

// The origin decides, not the order of the calls. The first half applies the blocks by hand with
// the rule last; the second gets the same outcome from a parsed sheet and a real style attribute.
TEST_F(StyleCascadeTest, StyleAttributeBeatsRulesInEitherOrder) {
  Element* p = Add(body, "p");
  StyleBlock rule = Block("color: blue; width: 100px; height: 20px");
  StyleBlock own = Block("color: red; width: 50%; height: 7px");
  ApplyStyleDeclarations(*p, own, kOriginStyleAttribute, false);
  // Comes second on purpose: if the last call won, the element would be blue, 100px wide and 20px
  // high.
  ApplyStyleDeclarations(*p, rule, kOriginRule, false);
  EXPECT_EQ(p->Style().color, kRed);
  EXPECT_EQ(p->Style().width, 50);
  // The unit has to stay with its number. A width of 50 that took the rule's unit would mean 50
  // pixels instead of half.
  EXPECT_EQ(p->Style().widthUnit, kUnitPercent);
  EXPECT_EQ(p->Style().height, 7);

  Element* q = Add(body, "p", {{"style", "color: red; width: 50%"}});
  Sheets("p { color: blue; width: 100px }");
  Restyle();
  EXPECT_EQ(q->Style().color, kRed);
  EXPECT_EQ(q->Style().width, 50);
}

// One row: the sheets, a tree built under the body, and the check of the computed values.
struct CascadeCase {
  const char* name;
  const char* document;
  const char* editor;
  // Returns the element whose style is checked, which is often the innermost of several it adds.
  // It runs after the tree is emptied and before the restyle.
  std::function<Element*(StyleCascadeTest&, Element* body)> build;
  std::function<void(const Element*)> check;
};

// Each row sets two or more reasons to win against each other: position, sheet, specificity, or
// whether the selector is valid at all.
TEST_F(StyleCascadeTest, RuleOrder) {
  const CascadeCase cases[] = {
      {"later rule of equal specificity wins", "p { color: blue } p { color: red }", "",
       [](StyleCascadeTest& t, Element* b) { return t.Add(b, "p"); },
       [](const Element* e) { EXPECT_EQ(e->Style().color, kRed); }},
      {"editor sheet wins over the document at equal specificity", "p { color: blue }",
       "p { color: green }", [](StyleCascadeTest& t, Element* b) { return t.Add(b, "p"); },
       [](const Element* e) { EXPECT_EQ(e->Style().color, kGreen); }},
      {"more specific document rule beats the editor sheet", "p.x { color: blue }",
       "p { color: green }",
       [](StyleCascadeTest& t, Element* b) { return t.Add(b, "p", {{"class", "x"}}); },
       [](const Element* e) { EXPECT_EQ(e->Style().color, kBlue); }},
      {"a group stands by its most specific matching selector",
       "h1, .big { color: red } h1 { color: blue }", "",
       [](StyleCascadeTest& t, Element* b) { return t.Add(b, "h1", {{"class", "big"}}); },
       [](const Element* e) { EXPECT_EQ(e->Style().color, kRed); }},
      {"invalid rule is never applied", "p:hover, p { color: red }", "",
       [](StyleCascadeTest& t, Element* b) { return t.Add(b, "p"); },
       [](const Element* e) { EXPECT_FALSE(e->Style().colorSet); }},
      {"mixed combinators as CSS reads them", "div > p b { color: red }", "",
       [](StyleCascadeTest& t, Element* b) {
         // The tree is div, p, span, p, b. The p nearest to the b is a child of the span, so "div
         // > p" fails there; the matcher must go on upwards to the outer p, whose parent is the
         // div, instead of giving up at the first p.
         Element* div = t.Add(b, "div");
         Element* p = t.Add(div, "p");
         Element* span = t.Add(p, "span");
         Element* inner = t.Add(span, "p");
         return t.Add(inner, "b");
       },
       [](const Element* e) { EXPECT_EQ(e->Style().color, kRed); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows share the fixture's body and sheets. Without this clearing, a rule of an earlier row
    // could still match and decide a later one.
    window.document.activeRules->Clear();
    window.document.editorRules->Clear();
    body->RemoveChildren(TRUE);
    Sheets(c.document, c.editor);
    Element* e = c.build(*this, body);
    Restyle();
    c.check(e);
  }
}

// Covers values that are merged by rules of their own instead of simply replaced. A strong element
// already has weight 900: bold from a sheet leaves it there, while normal brings it down to 400.
TEST_F(StyleCascadeTest, GroupsOfTheBlock) {
  const CascadeCase cases[] = {
      {"bold does not replace a given weight", "strong { font-weight: bold }", "",
       [](StyleCascadeTest& t, Element* b) { return t.Add(b, "strong"); },
       [](const Element* e) { EXPECT_EQ(e->Style().weight, 900); }},
      {"normal does", "strong { font-weight: normal }", "",
       [](StyleCascadeTest& t, Element* b) { return t.Add(b, "strong"); },
       [](const Element* e) { EXPECT_EQ(e->Style().weight, 400); }},
      {"one border side changes only that side",
       "p { border: 2px dotted blue } p.x { border-left: 1px solid red }", "",
       [](StyleCascadeTest& t, Element* b) { return t.Add(b, "p", {{"class", "x"}}); },
       [](const Element* e) {
         // The shorthand sets four sides and the more specific rule only the left. The loop below
         // shows that style, width and colour of the other three are still those of the shorthand.
         const BorderSide& left = e->Style().borders[kBorderLeft];
         EXPECT_EQ(left.style, kBorderSolid);
         EXPECT_EQ(left.width, 1);
         EXPECT_EQ(left.color, kRed);
         for (int side : {kBorderTop, kBorderRight, kBorderBottom}) {
           EXPECT_EQ(e->Style().borders[side].style, kBorderDotted);
           EXPECT_EQ(e->Style().borders[side].width, 2);
           EXPECT_EQ(e->Style().borders[side].color, kBlue);
         }
       }},
      {"text-align keeps the valign", "td { text-align: center }", "",
       [](StyleCascadeTest& t, Element* b) {
         Element* tr = t.Add(t.Add(b, "table"), "tr");
         // The alignment packs two values: the high nibble holds the horizontal one, the low
         // nibble the vertical one. Here centre gives 0x20 and bottom 0x04, together 0x24, so
         // setting text-align must not clear the low nibble.
         return t.Add(tr, "td", {{"valign", "bottom"}});
       },
       [](const Element* e) { EXPECT_EQ(e->Style().alignment, 0x24u); }},
      {"vertical-align keeps the align and sets its own nibble",
       "div { vertical-align: middle }", "",
       [](StyleCascadeTest& t, Element* b) { return t.Add(b, "div", {{"align", "right"}}); },
       [](const Element* e) {
         // 0x40 for right comes from the align attribute and 0x02 for middle from the rule. Each
         // writes its own nibble and leaves the other.
         EXPECT_EQ(e->Style().alignment, 0x42u);
         EXPECT_TRUE(e->Style().verticalAlignSet);
       }},
      {"p in a centred cell is centred", "", "",
       [](StyleCascadeTest& t, Element* b) {
         Element* tr = t.Add(t.Add(b, "table"), "tr");
         // No sheet is involved: the centring passes from the cell's align attribute to the
         // paragraph. Only the high nibble is compared.
         return t.Add(t.Add(tr, "td", {{"align", "center"}}), "p");
       },
       [](const Element* e) { EXPECT_EQ(e->Style().alignment & 0xF0u, 0x20u); }},
      {"p in a centred cell keeps its own text-align", "p { text-align: right }", "",
       [](StyleCascadeTest& t, Element* b) {
         Element* tr = t.Add(t.Add(b, "table"), "tr");
         // The same tree as in the row before, but the paragraph has a value of its own, so 0x40
         // for right must win over the cell's 0x20.
         return t.Add(t.Add(tr, "td", {{"align", "center"}}), "p");
       },
       [](const Element* e) { EXPECT_EQ(e->Style().alignment & 0xF0u, 0x40u); }},
      {"sheets never size an object", "object { width: 300px; height: 40px; color: red }", "",
       [](StyleCascadeTest& t, Element* b) {
         return t.Add(b, "object", {{"style", "width: 20px"}});
       },
       [](const Element* e) {
         // The width is the style attribute's 20 and not the sheet's 300, and the sheet's height
         // leaves no trace. The colour shows that the rule did match and that only its sizes were
         // dropped.
         EXPECT_EQ(e->Style().width, 20);
         EXPECT_FALSE(e->Style().heightSet);
         EXPECT_EQ(e->Style().color, kRed);
       }},
      {"font and colour come from the parent", "div { color: green; font-weight: bold }", "",
       [](StyleCascadeTest& t, Element* b) { return t.Add(t.Add(b, "div"), "p"); },
       [](const Element* e) {
         EXPECT_EQ(e->Style().color, kGreen);
         // The value alone would not tell an inherited colour from a given one. The flag does, and
         // a later reapply relies on the difference to drop values that came from the parent.
         EXPECT_TRUE(e->Style().colorInherited);
         EXPECT_EQ(e->Style().weight, 700);
         EXPECT_TRUE(e->Style().inheritedFlags.weight);
       }},
      {"a heading keeps its own size", "div { font-size: 40px }", "",
       [](StyleCascadeTest& t, Element* b) { return t.Add(t.Add(b, "div"), "h2"); },
       [](const Element* e) { EXPECT_EQ(e->Style().fontSize, 24); }},
      {"direction follows the element's own value", "p { direction: rtl }", "",
       [](StyleCascadeTest& t, Element* b) { return t.Add(b, "p", {{"style", "direction: ltr"}}); },
       [](const Element* e) {
         EXPECT_EQ(e->Style().direction.value, 16);
         // The sheet asks for rtl and the style attribute for ltr; the flag has to follow the
         // winning value, not the rule.
         EXPECT_FALSE(e->Style().rtl);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window.document.activeRules->Clear();
    window.document.editorRules->Clear();
    body->RemoveChildren(TRUE);
    Sheets(c.document, c.editor);
    Element* e = c.build(*this, body);
    Restyle();
    c.check(e);
  }
}

// Withdrawing passes the same block again with the last argument true. What a value falls back to
// differs: a default, the tag's own value, or the parent's.
TEST_F(StyleCascadeTest, Withdrawal) {
  Element* div = Add(body, "div");
  Element* b = Add(div, "b");
  StyleBlock rule = Block("color: red; font-weight: normal; font-style: italic");
  ApplyStyleDeclarations(*b, rule, kOriginRule, false);
  ASSERT_EQ(b->Style().weight, 400);
  ASSERT_EQ(b->Style().italic, 1);
  // Another origin withdraws nothing.
  ApplyStyleDeclarations(*b, rule, kOriginStyleAttribute, true);
  EXPECT_EQ(b->Style().color, kRed);
  ApplyStyleDeclarations(*b, rule, kOriginRule, true);
  EXPECT_FALSE(b->Style().colorSet);
  // With no colour set on the element or on its ancestors, the stored value goes back to this
  // grey, and the cleared flag marks it as not given.
  EXPECT_EQ(b->Style().color, 0x808080);
  EXPECT_EQ(b->Style().weight, 700);  // the tag's own weight is put back
  EXPECT_EQ(b->Style().italic, 0);    // taken from the parent again

  // u is made as a custom element; withdrawing a font still gives it back its underline.
  Element* u = Add(div, "u");
  StyleBlock plain = Block("text-decoration: none; font-size: 20px");
  ApplyStyleDeclarations(*u, plain, kOriginRule, false);
  // Cleared by hand, so that the underline found afterwards can only have been put back by the
  // withdrawal.
  u->MutableStyle().underline = 0;
  ApplyStyleDeclarations(*u, plain, kOriginRule, true);
  EXPECT_EQ(u->Style().underline, 1);
  EXPECT_TRUE(u->Style().givenFlags.underline);

  Element* p = Add(body, "p");
  ApplyStyleDeclarations(*p, Block("font-weight: bold; text-align: right; vertical-align: top"),
                         kOriginRule, false);
  // Names two of the three declarations applied. The vertical alignment is not among them and must
  // survive.
  cascade::WithdrawStyle(*p, Block("font-weight: bold; text-align: right"));
  EXPECT_EQ(p->Style().weight, 100);
  EXPECT_FALSE(p->Style().givenFlags.weight);
  EXPECT_FALSE(p->Style().textAlignSet);
  // The high nibble is cleared with text-align, while the 1 for top stays in the low nibble.
  EXPECT_EQ(p->Style().alignment, 1u);
}

// The parent is changed by hand and not restyled, so its sheet rule does not bring the values
// back. Reapplying on the child alone must then forget what it had inherited and not keep it as
// its own.
TEST_F(StyleCascadeTest, ReapplyDropsInheritedValues) {
  Sheets("div { color: green; font-style: italic }");
  Element* div = Add(body, "div");
  Element* p = Add(div, "p");
  Restyle();
  ASSERT_TRUE(p->Style().colorInherited);
  div->MutableStyle().colorSet = 0;
  div->MutableStyle().italic = 0;
  div->MutableStyle().givenFlags.italic = 0;
  cascade::ReapplyStyle(*p, 1);
  EXPECT_FALSE(p->Style().colorInherited);
  EXPECT_EQ(p->Style().color, 0x808080);
  EXPECT_EQ(p->Style().italic, 0);
}

// An inherit value takes the answer of the nearest ancestor that gives one: the span under the
// open paragraph is unlocked although the outer div is locked, and the text run follows its
// paragraph up to that div.
TEST_F(StyleCascadeTest, Locks) {
  Sheets(".locked { -qn-lock: true } .open { -qn-lock: false } .inherit { -qn-lock: inherit }");
  Element* div = Add(body, "div", {{"class", "locked"}});
  Element* open = Add(div, "p", {{"class", "open"}});
  Element* openChild = Add(open, "span", {{"class", "inherit"}});
  Element* deferred = Add(div, "p", {{"class", "inherit"}});
  Element* plain = Add(body, "p");
  Element* run = MakeText("x");
  deferred->AppendChild(run);
  Restyle();
  EXPECT_EQ(IsElementLocked(div, false, false, false), 1);
  EXPECT_EQ(IsElementLocked(open, false, false, false), 0);
  EXPECT_EQ(IsElementLocked(openChild, false, false, false), 0);
  EXPECT_EQ(IsElementLocked(deferred, false, false, false), 1);
  EXPECT_EQ(IsElementLocked(run, false, false, false), 1);
  // With the first flag set, the lock that this paragraph only takes over from its div no longer
  // counts.
  EXPECT_EQ(IsElementLocked(deferred, true, false, false), 0);
  EXPECT_EQ(IsElementLocked(plain, false, false, false), 0);

  plain->contentOnly = TRUE;
  // contentOnly locks an element that no rule locks. The last flag lifts that, and so does the
  // middle flag once the element is a selected selection unit.
  EXPECT_EQ(IsElementLocked(plain, false, false, false), 1);
  EXPECT_EQ(IsElementLocked(plain, false, false, true), 0);
  plain->selectionUnit = TRUE;
  plain->selected = TRUE;
  EXPECT_EQ(IsElementLocked(plain, false, true, false), 0);
  EXPECT_EQ(IsElementLocked(nullptr, false, false, false), 0);
}

// Em and percent values are hundredths of the base: 150 em on 16 is 150 * 16 / 100 = 24, and 33
// percent of 10 is 3.3, read as 3. Pixel values ignore the base.
TEST_F(StyleCascadeTest, Lengths) {
  Element* p = Add(body, "p");
  EXPECT_EQ(GetPxValue(*p, 150, kUnitEm, 0, 16), 24);
  EXPECT_EQ(GetPxValue(*p, 33, kUnitPercent, 0, 10), 3);
  EXPECT_EQ(GetPxValue(*p, 12, kUnitPixels, 0, 16), 12);
  EXPECT_EQ(GetPxValue(*p, -150, kUnitEm, 0, 16), -23);
  p->pixelFontSize = 20;
  // The base passed is 0, so the element's pixel font size of 20 is used: 50 hundredths of it are
  // 10.
  EXPECT_EQ(GetPxValue(*p, 50, kUnitEm, 1, 0), 10);
  // Without a base or pixel size the font is measured: ascent 15 + descent 5.
  SetFontSource(std::make_shared<FixedFontSource>(8, 15, 5));
  EXPECT_EQ(GetPxValue(*p, 150, kUnitEm, 0, 0), 30);
  p->fontRequest.valid = TRUE;
  p->fontRequest.height = -12;
  p->fontRequest.faceName = "DejaVu Sans";
  // Half of the measured height of 20, not half of the 12 asked for in the request.
  EXPECT_EQ(GetPxValue(*p, 50, kUnitPercent, 0, 0), 10);
  ResetFontSource();
  // A length read is kept within the 32,767 pixels a style's size holds, whatever its unit.
  EXPECT_EQ(GetPxValue(*p, 2000000000, kUnitPercent, 0, 2000), kMaxLengthPixels);
  EXPECT_EQ(GetPxValue(*p, 2147483647, kUnitPixels, 0, 0), kMaxLengthPixels);
  // The product with 16 does not fit in 32 bits, so it has to be formed in a wider type before it
  // is limited. The limit holds below zero as well.
  EXPECT_EQ(GetPxValue(*p, -2147483647, kUnitEm, 0, 16), -kMaxLengthPixels);

  body->contentArea = {0, 0, 400, 100};
  p->contentArea = {};
  p->containingArea = {};
  p->specifiedBox = {};
  // The element's own areas and box are empty, so the width comes from the body: 25 percent of
  // 400. Once the element has a box of 60, that is used instead, and with every area empty the
  // result is 0.
  EXPECT_EQ(ResolvePercentage(*p, 25), 100);
  p->specifiedBox = {0, 0, 60, 10};
  EXPECT_EQ(ResolvePercentage(*p, 50), 30);
  EXPECT_EQ(ResolvePercentage(*p, 2147483647), kMaxLengthPixels);
  body->contentArea = {};
  p->specifiedBox = {};
  EXPECT_EQ(ResolvePercentage(*p, 50), 0);
}

// An empty string as label becomes one blank, which keeps it apart from having no label. The li
// and small rows show tags for which element-name gives none.
TEST_F(StyleCascadeTest, MarkerLabels) {
  struct Case {
    const char* tag;
    const char* declaration;
    const char* label;
  } cases[] = {
      {"p", "-qn-marker-label: element-name", "p"},
      {"p", "-qn-marker-label: attr(title)", "note"},
      {"p", "-qn-marker-label: ''", " "},
      {"div", "-qn-marker-label: 'Box'", "Box"},
      {"li", "-qn-marker-label: element-name", ""},
      {"small", "-qn-marker-label: element-name", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag + std::string(" ") + c.declaration);
    body->RemoveChildren(TRUE);
    Element* e = Add(body, c.tag, {{"title", "note"}, {"style", c.declaration}});
    Restyle();
    EXPECT_EQ(e->Extra().markerLabel.str(), c.label);
    EXPECT_EQ(e->Extra().markerLabelLength, static_cast<LONG>(std::string(c.label).size()));
  }

  // A label no rule gives any more goes with the next restyle.
  Sheets(".tagged { -qn-marker-label: element-name }");
  Element* p = Add(body, "p", {{"class", "tagged"}});
  Restyle();
  ASSERT_EQ(p->Extra().markerLabel.str(), "p");
  // The rule stays in the sheet but no longer matches, so the restyle has to clear the old label
  // and its length itself.
  p->attributes.Set("class", "");
  Restyle();
  EXPECT_TRUE(p->Extra().markerLabel.IsEmpty());
  EXPECT_EQ(p->Extra().markerLabelLength, 0);
}

// -2 asks for the inherited colour; other values come back as they are. While no ancestor has a
// colour set, -2 itself is returned. No restyle runs between the calls, so the lookups read the
// ancestors' styles as they stand at that moment.
TEST_F(StyleCascadeTest, InheritedColours) {
  Element* div = Add(body, "div");
  Element* p = Add(div, "p");
  EXPECT_EQ(ResolveInheritedValue(p, kRed), kRed);
  EXPECT_EQ(ResolveInheritedValue(p, -2), -2);
  div->MutableStyle().colorSet = 1;
  div->MutableStyle().color = kBlue;
  EXPECT_EQ(ResolveInheritedValue(p, -2), kBlue);
  EXPECT_EQ(GetInheritedStyleValue(p), kBlue);
  // This lookup goes by background colours: the div's text colour does not count, and the given
  // fallback is returned until the body has a background.
  EXPECT_EQ(GetFirstStyledAncestorValue(p, 0x123456), 0x123456);
  body->MutableStyle().backgroundColorSet = 1;
  body->MutableStyle().backgroundColor = kGreen;
  EXPECT_EQ(GetFirstStyledAncestorValue(p, 0x123456), kGreen);
  EXPECT_EQ(GetParentBlock(*p), div);
}

// The 50 pixels of indent lie on the side where the text starts: left normally, right under rtl.
// The opposite side must go back to 0 when the direction turns, as the ol shows after the second
// restyle.
TEST_F(StyleCascadeTest, ListSpacingFollowsDirection) {
  Element* ul = Add(body, "ul", {{"dir", "rtl"}});
  Element* ol = Add(body, "ol");
  Restyle();
  EXPECT_EQ(ul->defaultSpacing.left, 0);
  EXPECT_EQ(ul->defaultSpacing.right, 50);
  EXPECT_EQ(ol->defaultSpacing.left, 50);
  EXPECT_EQ(ol->defaultSpacing.right, 0);

  // A right-to-left page turns every element but those set to ltr.
  control.Dir = "RTL";
  Element* ltr = Add(body, "p", {{"dir", "ltr"}});
  Restyle();
  EXPECT_TRUE(ol->Style().rtl);
  EXPECT_EQ(ol->defaultSpacing.right, 50);
  EXPECT_FALSE(ltr->Style().rtl);
}

TEST_F(StyleCascadeTest, ARuleGivingOnlyASidesWidthKeepsItsStyle) {
  Sheets("p { border: 2px dotted } p.x { border-top-style: solid; border-left-width: 5px }");
  Element* p = Add(body, "p", {{"class", "x"}});
  Restyle();
  // Width and style of a side are merged one by one: the left side gets 5 pixels and stays dotted,
  // the top gets a new style, and the right is left as the shorthand made it.
  EXPECT_EQ(p->Style().borders[kBorderLeft].style, kBorderDotted);
  EXPECT_EQ(p->Style().borders[kBorderLeft].width, 5);
  EXPECT_EQ(p->Style().borders[kBorderTop].style, kBorderSolid);
  EXPECT_EQ(p->Style().borders[kBorderRight].style, kBorderDotted);
}

TEST_F(StyleCascadeTest, AreasComeFromTheParent) {
  body->contentArea = {0, 0, 800, 600};
  body->containingArea = {0, 0, 800, 600};
  body->margins = {8, 8, 8, 8};
  Element* div = Add(body, "div");
  // The element's own margins are resolved from its style as the areas are inherited.
  div->MutableStyle().margins[kSideLeft] = StyleValue{1, 0, kOriginRule, 10, kUnitPixels, 0, 0};
  div->MutableStyle().margins[kSideRight] = StyleValue{1, 0, kOriginRule, 10, kUnitPixels, 0, 0};
  cascade::InheritStyle(*div, body, 4);
  // 800 less the body's margins of 8 + 8 is 784, less the div's own 10 + 10 is 764. The containing
  // area stops at 784, before the element's own margins, and the height is 600 - 16 = 584.
  EXPECT_EQ(Width(div->contentArea), 764);
  EXPECT_EQ(div->contentArea.bottom, 584);
  EXPECT_EQ(div->containingArea.left, 0);
  EXPECT_EQ(div->containingArea.right, 784);

  div->MutableStyle().paddings[kSideLeft] = StyleValue{1, 0, kOriginRule, 5, kUnitPixels, 0, 0};
  div->MutableStyle().borderSet = 1;
  div->MutableStyle().borders[kBorderLeft] = BorderSide{kBorderSolid, 2, 0, 1, 0};
  div->MutableStyle().borders[kBorderRight] = BorderSide{kBorderNone, 4, 0, 1, 0};
  Element* p = Add(div, "p");
  cascade::InheritStyle(*p, div, 4);
  // 764 less the padding of 5 and the left border of 2. The right border has width 4 but style
  // none, so it takes no room.
  EXPECT_EQ(Width(p->contentArea), 757);
  EXPECT_EQ(Width(p->containingArea), 757);

  Element* center = Add(Add(body, "span"), "center");
  // An area of one pixel that no calculation here would give, so finding it again proves it was
  // left alone.
  center->contentArea = {0, 0, 1, 1};
  cascade::InheritStyle(*center, center->parent, 1);
  EXPECT_EQ(Width(center->contentArea), 1);  // not under a block-level parent
}

// 2000 levels check that a restyle copes with deep nesting. The paragraph matches only the rule
// for p; its red comes down from the divs, which match from the third level on.
TEST_F(StyleCascadeTest, DeepTreesRestyle) {
  Sheets("div div div { color: red } p { font-weight: bold }");
  Element* e = body;
  for (int i = 0; i < 2000; ++i) e = Add(e, "div");
  Element* p = Add(e, "p");
  Restyle();
  EXPECT_EQ(p->Style().color, kRed);
  EXPECT_EQ(p->Style().weight, 700);
}

// An empty href counts as none, so such an a is an anchor. Each row adds another a to the same
// body.
TEST_F(StyleCascadeTest, TheLinkFlagTellsALinkFromAnAnchor) {
  struct Case {
    const char* href;  // null: no href attribute
    LONG kind;
  } cases[] = {
      {"page.html", Element::kLinkHref},
      {"", Element::kLinkAnchor},
      {nullptr, Element::kLinkAnchor},
  };
  for (const Case& c : cases) {
    Element* a = Add(body, "a");
    if (c.href) a->attributes.Set("href", c.href);
    Element* run = Add(a, "");
    // A run one level further down, inside a b, shows that the kind reaches all text within the a
    // and not only its direct children.
    Element* deeper = Add(Add(a, "b"), "");
    Restyle();
    EXPECT_EQ(run->linkKind, c.kind) << (c.href ? c.href : "no href");
    EXPECT_EQ(deeper->linkKind, c.kind) << (c.href ? c.href : "no href");
  }
  EXPECT_EQ(Add(body, "")->linkKind, 0);  // outside any a
}

// LOGFONT has room for 31 bytes and the terminator. The name has 28 + 2 + 2 = 32 bytes, so a plain
// cut would keep the first byte of the last letter; that letter is dropped whole and 30 bytes
// remain.
TEST(FontRecord, AFaceNameIsCutOnACharacterBoundary) {
  FontRequest request;
  request.height = -12;
  request.weight = 700;
  request.faceName = std::string(28, 'a') + "\xC3\xA9\xC3\xA9";  // 31 bytes hold half the last
  LOGFONT font = ToLogFont(request);
  EXPECT_EQ(std::string(font.lfFaceName), std::string(28, 'a') + "\xC3\xA9");
  EXPECT_EQ(font.lfHeight, -12);
  EXPECT_EQ(font.lfWeight, 700);
  request.faceName = "DejaVu Sans";
  EXPECT_STREQ(ToLogFont(request).lfFaceName, "DejaVu Sans");
}

}  // namespace
