// The small kinds: links completing their address and showing the anchor icon when empty, line
// breaks with and without their glyph, kinds kept as text, custom element placeholders, the
// rule, center, the marks of q and a selected div.
#include "layout/kinds/small_kinds.h"

#include <string>
#include <vector>

#include "foundation/services/placeholder_definitions.h"
#include "platform/gdi/gdi_constants.h"
#include "tests/layout/paint/paint_fixture.h"
#include "tests/support/png_fixture.h"

namespace {

// W and H measure an element's box, which the tests compare with character cells of 8 pixels or
// with an icon's size. Picture and Def make the icons and definitions that go into control before
// Lay, because a placeholder is chosen during layout.
class SmallKindsTest : public PaintTest {
 protected:
  static LONG W(const Element* e) { return e->box.right - e->box.left; }
  static LONG H(const Element* e) { return e->box.bottom - e->box.top; }
  // An opaque picture of one colour, as a placeholder's image bytes.
  static std::string Picture(int side, std::uint8_t red) {
    PngFixture image;
    image.width = image.height = side;
    image.colourType = 2;
    // Three bytes a pixel, so a side of 6 gives 6 * 6 * 3 = 108 bytes. Green and blue stay 0,
    // which makes the red value alone identify the picture in a painted pixel.
    for (int i = 0; i < side * side; ++i) image.rows.insert(image.rows.end(), {red, 0, 0});
    std::vector<std::uint8_t> bytes = WritePng(image);
    return {bytes.begin(), bytes.end()};
  }
  // With iconIsName set, the icon string is a name matched against control.icons. An empty
  // condition list makes the definition a fallback for its element name.
  static PlaceholderDef Def(const char* element, std::vector<PlaceholderCondition> conditions,
                            const char* icon) {
    PlaceholderDef def;
    def.elementName = element;
    def.conditions = std::move(conditions);
    def.iconIsName = true;
    def.iconName = icon;
    return def;
  }
};

TEST_F(SmallKindsTest, ALinkCompletesAnAddressBeginningWww) {
  struct Case {
    const char* href;
    const char* after;
  } cases[] = {{"www.x.org", "http://www.x.org"},
               {"WWW.x.org", "http://WWW.x.org"},
               {"ww.x", "ww.x"},
               {"http://www.x", "http://www.x"}};
  // The prefix is matched without regard to case, but the author's spelling is kept behind the
  // added scheme. An address one "w" short and one that already has a scheme must come back
  // untouched.
  for (const Case& c : cases) {
    ASSERT_TRUE(Lay(std::string("<p><a href=\"") + c.href + "\">t</a></p>")) << c.href;
    CString href;
    Find(tag_code::kA)->GetAttribute("href", href);
    EXPECT_EQ(href.str(), c.after);
  }
}

TEST_F(SmallKindsTest, AnEmptyLinkShowsTheAnchorIconAndOneWithTextIsInline) {
  ASSERT_TRUE(Lay("<p><a name=\"here\"></a><a href=\"x\">text</a></p>"));
  auto* anchor = static_cast<CIconKind*>(Find(tag_code::kA, 0));
  // An icon of width 0 would let the size comparisons below pass with nothing shown.
  ASSERT_GT(anchor->iconWidth, 0);
  EXPECT_EQ(W(anchor), anchor->iconWidth);
  EXPECT_EQ(H(anchor), anchor->iconHeight);
  SIZE m{};
  anchor->GetMinSize(m);
  EXPECT_EQ(m.cx, anchor->iconWidth);
  // Four characters of 8 pixels: the link with text is as wide as the text, with no icon added.
  EXPECT_EQ(W(Find(tag_code::kA, 1)), 4 * 8);
  // Selected, the icon is inverted.
  auto plain = Shot();
  // The flag is set directly, not by a click, so the body is painted into the back buffer before
  // the second shot. The first shot has to be taken earlier, as the comparison needs both states.
  // XOR with 0xFFFFFF flips each colour channel: 64 would become 191.
  anchor->selected = TRUE;
  body->Paint(body->drawing->memoryDC.get(), 0, 0, FALSE);
  auto inverted = Shot();
  RECT r = DocBox(anchor);
  EXPECT_EQ(inverted->dc.GetPixel(r.left, r.top), plain->dc.GetPixel(r.left, r.top) ^ 0xFFFFFF);
}

TEST_F(SmallKindsTest, ALineBreakShowsItsGlyphOnlyWithOptionsBit1AndEndsTheLineEitherWay) {
  for (DWORD options : {0u, 1u}) {
    control.Options = options;
    ASSERT_TRUE(Lay("<p>a<br/>b</p>"));
    auto* br = static_cast<CIconKind*>(Find(tag_code::kBr));
    EXPECT_EQ(W(br), options ? br->iconWidth : 0) << options;
    // Empty text runs may stand between the break and "b"; they are passed over, and the null test
    // ends the loop if nothing else follows.
    Element* b = br->nextSibling;
    while (b && b->IsEmptyTextRun()) b = b->nextSibling;
    ASSERT_NE(b, nullptr);
    // A larger y means a lower line. It must hold for the break of width 0 as well, so the line's
    // end does not depend on the glyph.
    EXPECT_GT(b->position.y, br->prevSibling->position.y) << options;
    auto shot = Shot();
    RECT r = DocBox(br);
    int ink = 0;
    // The scan takes the icon's size and not the box's, which has no width when options is 0. It
    // so covers the place where a glyph would stand and shows that nothing grey was drawn there.
    for (LONG y = r.top; y < r.top + br->iconHeight; ++y)
      for (LONG x = r.left; x < r.left + br->iconWidth; ++x)
        ink += shot->dc.GetPixel(x, y) == RGB(64, 64, 64);  // the glyph's grey
    EXPECT_EQ(ink > 0, options == 1) << options;
  }
}

TEST_F(SmallKindsTest, KindsKeptAsTextShowAsIconsAndWriteTheirContentBack) {
  ASSERT_TRUE(Lay("<p>a<script>//c\nx();</script><map name=\"m\"><area href=\"#a\" /></map></p>"));
  Element* script = Find(tag_code::kScript);
  // The script stays raw text on the element, without child nodes. That preserves the line break
  // after "//c"; were it folded into a space, x() would become part of the comment when the markup
  // is written back.
  EXPECT_EQ(std::string(script->text.GetBuffer()).substr(0, 2), "//");
  EXPECT_EQ(script->firstChild, nullptr);
  EXPECT_EQ(W(script), static_cast<CIconKind*>(script)->iconWidth);
  StrBuf out;
  script->WriteMarkup(out, 0, 0);
  EXPECT_EQ(std::string(out.GetBuffer()), "<script>//c\nx();</script>");
  // The map's markup is searched for the area and not compared whole, so the check holds whatever
  // out still carries from the script.
  Find(tag_code::kMap)->WriteMarkup(out, 0, 0);
  EXPECT_NE(std::string(out.GetBuffer()).find("<area href=\"#a\""), std::string::npos);
}

TEST_F(SmallKindsTest, APlaceholderIsTheLastMatchingDefinitionWithConditionsElseTheFirstWithout) {
  // The sides 6, 8 and 10 differ so that an element's width tells which picture was chosen.
  control.icons = {{"plain", Picture(6, 10)}, {"happy", Picture(8, 20)}, {"sad", Picture(10, 30)}};
  control.placeholders = {Def("emoticon", {}, "plain"),
                          Def("emoticon", {{"type", "happy"}}, "happy"),
                          Def("emoticon", {{"type", "sad"}}, "sad")};
  ASSERT_TRUE(Lay("<p><emoticon type=\"happy\"></emoticon><emoticon type=\"other\"></emoticon>"
                  "<emoticon></emoticon><emoticon>words</emoticon></p>"));
  auto custom = [&](int n) { return static_cast<CCustomElement*>(Find(tag_code::kCustom, n)); };
  // "happy" meets its condition and gives 8. The next two, one with an unmatched type and one with
  // no type at all, fall back to the definition without conditions and give 6.
  EXPECT_EQ(W(custom(0)), 8);
  EXPECT_EQ(W(custom(1)), 6);
  EXPECT_EQ(W(custom(2)), 6);
  EXPECT_FALSE(custom(3)->contentBlank);  // text never shows a placeholder
  EXPECT_EQ(W(custom(3)), 5 * 8);
  // Another type switches the picture at the next layout.
  custom(0)->SetAttribute("type", "sad");
  Relayout();
  EXPECT_EQ(W(custom(0)), 10);
  // A type that came since the last choice counts as a change too.
  custom(2)->SetAttribute("type", "happy");
  Relayout();
  EXPECT_EQ(W(custom(2)), 8);
  // Drawn over white, in its own colour.
  auto shot = Shot();
  RECT r = DocBox(custom(0));
  // Red 30 belongs to the "sad" picture, so the pixel confirms the switch that the width of 10
  // showed.
  EXPECT_EQ(shot->dc.GetPixel(r.left + 2, r.top + 2), RGB(30, 0, 0));
}

TEST_F(SmallKindsTest, AnUnknownIconOrNoDefinitionShowsTheDefaultPlaceholder) {
  // Two ways to the same result: "stock" has a definition whose icon name is not found, "other"
  // has no definition at all.
  control.placeholders = {Def("stock", {}, "no such icon")};
  ASSERT_TRUE(Lay("<p><stock></stock><other></other></p>"));
  for (int n : {0, 1}) {
    auto* e = static_cast<CCustomElement*>(Find(tag_code::kCustom, n));
    EXPECT_FALSE(e->pictureFound);
    EXPECT_EQ(W(e), 16) << n;  // the default placeholder picture
  }
}

TEST_F(SmallKindsTest, ACustomElementsTitleShowsAsATooltip) {
  ASSERT_TRUE(Lay("<p><note title=\"a note\"></note></p>"));
  Element* note = Find(tag_code::kCustom);
  // The hover calls are made directly, so the test needs no mouse position. Entering passes the
  // title to the window as tooltip text, and leaving has to take the tooltip down again.
  note->OnHoverEnter();
  EXPECT_TRUE(note->hover);
  EXPECT_TRUE(window.tooltipShown);
  EXPECT_EQ(window.tooltipText.str(), "a note");
  note->OnHoverLeave();
  EXPECT_FALSE(window.tooltipShown);
}

TEST_F(SmallKindsTest, ARuleIsTwiceItsSizeAndTwoHighWithItsLineSevenDown) {
  ASSERT_TRUE(Lay("<hr/><hr style=\"height: 3px\"/><div style=\"width: 400px\"><hr width=\"50%\"/></div>",
                  420));
  Element* plain = Find(tag_code::kHr, 0);
  Element* tall = Find(tag_code::kHr, 1);
  Element* half = Find(tag_code::kHr, 2);
  // Seven rows above and seven below the rule fit both numbers: 7 + 2 + 7 = 16 and 7 + 3 + 7 = 17.
  EXPECT_EQ(H(plain), 16);
  EXPECT_EQ(H(tall), 17);
  EXPECT_EQ(W(half), 200);
  SIZE m{};
  // A percentage width asks for no room of its own: the minimum is 0 although the rule is laid out
  // 200 wide, half of the 400 pixel div.
  half->GetMinSize(m);
  EXPECT_EQ(m.cx, 0);
  auto shot = Shot();
  RECT line = DocBox(plain), thick = DocBox(tall);
  // Column writes "#" where a pixel has the given colour and "." elsewhere, so the one mark at
  // index 7 is the grey row seven below the box's top.
  EXPECT_EQ(shot->Column(line.left + 5, line.top, line.bottom, 0x787878), ".......#........");
  // A rule 3 high is framed: its top and bottom rows from 7 down.
  EXPECT_EQ(shot->Column(thick.left + 5, thick.top, thick.top + 12, 0x787878), ".......#.#..");
  POINT p{};
  LONG h = 0;
  BOOL changed = FALSE;
  // A point far outside selects nothing and answers FALSE. The first hit selects and answers TRUE;
  // the same hit again answers FALSE because nothing changes.
  EXPECT_EQ(plain->OnClick(0xFFFF, 0, p, h, changed), FALSE);
  EXPECT_EQ(plain->OnClick(line.left, line.top, p, h, changed), TRUE);
  EXPECT_TRUE(plain->selected);
  EXPECT_EQ(plain->OnClick(line.left, line.top, p, h, changed), FALSE);
}

TEST_F(SmallKindsTest, CenterCentresItsContent) {
  ASSERT_TRUE(Lay("<center>abcd</center>"));
  Element* center = Find(tag_code::kCenter);
  EXPECT_EQ(W(center), kWidth - 20);
  // The text is 4 * 8 = 32 pixels wide, and half of the room left over goes before it.
  EXPECT_EQ(center->firstChild->position.x, (kWidth - 20 - 4 * 8) / 2);
}

TEST_F(SmallKindsTest, QuotationMarksDoubleOutsideAndApostrophesInsideAnotherQ) {
  ASSERT_TRUE(Lay("<p><q>a<q>b</q></q></p>"));
  auto* outer = static_cast<CQElement*>(Find(tag_code::kQ, 0));
  auto* inner = static_cast<CQElement*>(Find(tag_code::kQ, 1));
  EXPECT_TRUE(outer->opens && outer->closes);
  EXPECT_EQ(outer->markWidth, 8);
  // Each mark takes its width and 2 more.
  EXPECT_EQ(W(inner), 8 + 2 * (8 + 2));
  EXPECT_EQ(inner->firstChild->position.x, 8 + 2);
  SIZE m{};
  inner->GetMinSize(m);
  EXPECT_GE(m.cx, 2 * (8 + 2) + 30);
}

TEST_F(SmallKindsTest, AQSplitOverTwoLinesOpensOnTheFirstPieceAndClosesOnTheLast) {
  // The quotation is 24 characters, 192 pixels, which cannot fit a page 120 wide, so it has to
  // break into pieces.
  ASSERT_TRUE(Lay("<p>aaaa <q>bbbb cccc dddd eeee ffff</q></p>", 120));
  auto* first = static_cast<CQElement*>(Find(tag_code::kQ, 0));
  std::vector<Element*> pieces;
  // This assertion stands before back(), which is undefined on an empty vector.
  ASSERT_NE(first->GetWrappedInlineBrothers(pieces), 0);
  auto* last = static_cast<CQElement*>(pieces.back());
  EXPECT_TRUE(first->opens);
  EXPECT_FALSE(first->closes);
  EXPECT_FALSE(last->opens);
  EXPECT_TRUE(last->closes);
}

TEST_F(SmallKindsTest, ASelectedDivIsFilledBlackAPixelBeyondItsBox) {
  ASSERT_TRUE(Lay("<p>above</p><div style=\"width: 100px\">x</div><p>below</p>"));
  Element* div = Find(tag_code::kDiv);
  div->selected = TRUE;
  body->Paint(body->drawing->memoryDC.get(), 0, 0, FALSE);
  auto shot = Shot();
  RECT r = DocBox(div);
  // The end row is exclusive, so these are the rows two above, one above and at the top edge:
  // black starts one pixel outside. Fifty pixels in, the column is clear of the "x" at the left.
  EXPECT_EQ(shot->Column(r.left + 50, r.top - 2, r.top + 1, kBlack), ".##");
  // The box's bottom is exclusive too: its last row and the one below are black, the next is not.
  EXPECT_EQ(shot->Column(r.left + 50, r.bottom - 1, r.bottom + 2, kBlack), "##.");
}

}  // namespace
