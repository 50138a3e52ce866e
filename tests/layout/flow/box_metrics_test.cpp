// What an element resolves before it is laid out: its font, areas, specified size and margins.
#include <functional>
#include <string>

#include "foundation/services/process_values.h"
#include "layout/css/css_length.h"
#include "layout/flow/box_values.h"
#include "layout/style/style_apply.h"
#include "tests/layout/flow/layout_fixture.h"

namespace {

class BoxMetricsTest : public LayoutTest {
 protected:
  BoxMetricsTest() { MakeBody(); }
};

TEST_F(BoxMetricsTest, FontSizesResolveAgainstTheParentsPixelSize) {
  Element* p = Add(body, "p");
  Element* run = Add(p, "");
  struct Case {
    int value, unit, given, parentPixels, expected;
  } cases[] = {
      {150, kUnitEm, 1, 16, 24},       // 150 hundredths of 16
      {50, kUnitPercent, 1, 30, 15},
      {13, kUnitPixels, 1, 30, 13},
      {0, kUnitPixels, 0, 30, 16},     // no size: the base font height
      {200, kUnitEm, 0, 30, 30},       // taken over: the parent's size, not compounded
      {150, kUnitEm, 1, 0, 24},        // a parent without a size: the base font height
  };
  for (const Case& c : cases) {
    p->pixelFontSize = c.parentPixels;
    run->MutableStyle().fontSize = static_cast<std::int16_t>(c.value);
    run->MutableStyle().fontSizeUnit = static_cast<std::uint16_t>(c.unit);
    run->MutableStyle().givenFlags.size = c.given;
    run->CalcFontMetrics(nullptr);
    EXPECT_EQ(run->pixelFontSize, c.expected) << c.value << " unit " << c.unit;
    EXPECT_EQ(run->fontRequest.height, -c.expected);
  }
}

TEST_F(BoxMetricsTest, TheFontRequestChangesOnlyWhenAFieldDoes) {
  Element* a = Add(Add(body, "p"), "a");
  a->SetAttribute("href", "x.html");
  Element* run = Add(a, "");
  run->MutableStyle().face = std::string(40, 'f') + "\xC3\xA9";  // longer than any cut would keep
  run->MutableStyle().weight = 0;
  run->CalcFontMetrics(nullptr);
  EXPECT_EQ(run->fontRequest.faceName, run->Style().face);
  EXPECT_EQ(run->fontRequest.weight, 100);
  EXPECT_TRUE(run->fontRequest.underline);  // a link's text is underlined
  EXPECT_EQ(run->fontRequest.charSet, 1);
  EXPECT_EQ(run->changed, 255);
  run->changed = 0;
  run->CalcFontMetrics(nullptr);
  EXPECT_EQ(run->changed, 0);  // nothing changed: the font and the measures stay
  run->MutableStyle().italic = 1;
  run->CalcFontMetrics(nullptr);
  EXPECT_EQ(run->changed, 255);
  run->MutableStyle().face.clear();
  run->CalcFontMetrics(nullptr);
  EXPECT_EQ(run->fontRequest.faceName, "Times New Roman");
}

TEST_F(BoxMetricsTest, AreasGoDownWithoutBordersPaddingsAndBlockMargins) {
  Element* div = Add(body, "div");
  div->MutableStyle().borderSet = 1;
  div->MutableStyle().borders[kBorderLeft] = BorderSide{kBorderSolid, 3, 0, 1, 0};
  div->MutableStyle().borders[kBorderRight] = BorderSide{kBorderNone, 5, 0, 1, 0};  // none: no width
  div->MutableStyle().paddings[kSideLeft] = StyleValue{1, 0, kOriginRule, 2, kUnitPixels, 0, 0};
  Element* p = Add(div, "p");
  p->margins = RECT{10, 0, 20, 0};
  Element* span = Add(div, "span");
  div->SetArea(RECT{0, 0, 200, 50}, 1);
  EXPECT_EQ(div->contentArea, (RECT{0, 0, 200, 50}));
  EXPECT_EQ(p->contentArea, (RECT{0, 0, 200 - 3 - 2 - 30, 50}));
  EXPECT_EQ(span->contentArea, (RECT{0, 0, 195, 50}));

  // An inner extent that comes out 0 from a positive one is 1; a negative one is 0.
  div->SetArea(RECT{0, 0, 5, 0}, 1);
  EXPECT_EQ(span->contentArea.right, 1);
  div->SetArea(RECT{0, 0, 4, -3}, 1);
  EXPECT_EQ(span->contentArea, (RECT{0, 0, 0, 0}));
  EXPECT_EQ(div->contentArea, (RECT{0, 0, 4, 0}));

  div->SetArea(RECT{1, 2, 30, 40}, 4);
  EXPECT_EQ(div->Extra().givenArea, (RECT{1, 2, 30, 40}));
}

TEST_F(BoxMetricsTest, PixelSizesBecomeTheSpecifiedBox) {
  Element* div = Add(body, "div");
  div->MutableStyle().widthSet = div->MutableStyle().heightSet = 1;
  div->MutableStyle().width = 100;
  div->MutableStyle().height = 30;
  div->MutableStyle().paddings[kSideRight] = StyleValue{1, 0, kOriginRule, 4, kUnitPixels, 0, 0};
  div->MutableStyle().borderSet = 1;
  div->MutableStyle().borders[kBorderLeft] = BorderSide{kBorderSolid, 2, 0, 1, 0};
  div->CalcSpecifiedSize();
  EXPECT_EQ(div->specifiedBox, (RECT{0, 0, 106, 30}));
  EXPECT_EQ(div->contentArea.right - div->contentArea.left, 106);  // a block's room too
  div->MutableStyle().widthSet = div->MutableStyle().heightSet = 0;
  body->contentArea = RECT{0, 0, 500, 70};
  div->CalcSpecifiedSize();
  EXPECT_EQ(div->specifiedBox, (RECT{0, 0, 0, 0}));
  EXPECT_EQ(div->contentArea.bottom - div->contentArea.top, 70);  // the parent's height
}

TEST_F(BoxMetricsTest, MarginsComeFromTheDefaultSpacingAndTheStyle) {
  Element* p = Add(body, "p");
  EXPECT_EQ(p->defaultSpacing.top, ProcessValues::baseFontHeight + 3);
  p->MutableStyle().margins[kSideLeft] = StyleValue{1, 0, kOriginRule, 200, kUnitEm, 0, 0};
  p->MutableStyle().margins[kSideRight] = StyleValue{1, 0, kOriginRule, 10, kUnitPercent, 0, 0};
  p->contentArea = RECT{0, 0, 300, 0};
  p->margins.top = 99;
  p->ResolveBoxMetrics(nullptr, FALSE, FALSE);
  EXPECT_EQ(p->margins.top, p->defaultSpacing.top);
  EXPECT_EQ(p->margins.left, 32);  // 2em of the base font height: nothing above sets pixels
  EXPECT_EQ(p->margins.right, 30);
  body->MutableStyle().givenFlags.size = 1;
  body->MutableStyle().fontSizeUnit = kUnitPixels;
  body->pixelFontSize = 10;
  p->ResolveBoxMetrics(nullptr, FALSE, FALSE);
  EXPECT_EQ(p->margins.left, 20);

  // A direction without an alignment of its own gives one; it is implied when inherited.
  p->MutableStyle().direction.inherited = 1;
  p->MutableStyle().direction.value = kDirectionRtl;
  p->ResolveBoxMetrics(nullptr, FALSE, FALSE);
  EXPECT_EQ(p->Style().alignment & kAlignHorizontal, kAlignRight);
  EXPECT_TRUE(p->Style().textAlignInherited);
}

TEST_F(BoxMetricsTest, FloatsJoinAndLeaveTheRootsList) {
  Element* div = Add(body, "div");
  div->MutableStyle().floatValue.set = 1;
  div->MutableStyle().floatValue.value = kFloatLeft;
  div->ResolveBoxMetrics(nullptr, TRUE, FALSE);  // skip: the list is left alone
  EXPECT_TRUE(body->Extra().floatList.empty());
  div->ResolveBoxMetrics(nullptr, FALSE, FALSE);
  div->ResolveBoxMetrics(nullptr, FALSE, FALSE);
  EXPECT_EQ(body->Extra().floatList, std::vector<Element*>{div});
  div->MutableStyle().floatValue.set = 0;
  div->ResolveBoxMetrics(nullptr, FALSE, FALSE);
  EXPECT_TRUE(body->Extra().floatList.empty());
  EXPECT_FALSE(div->inFloatList);
}

// Lengths near 2^31 in every place a length is read: each is kept to the 32,767 pixels a
// style's size holds, so that nothing a layout adds up from them runs over.
TEST_F(BoxMetricsTest, ExtremeLengthsAreKeptWithinTheLengthLimit) {
  const std::string huge = "2147483647";
  struct Case {
    std::string markup;
    std::function<LONG(Element& first)> read;  // of the body's first child
    LONG expected;
  } cases[] = {
      {"<p style=\"margin-left: " + huge + "px\">x</p>", [](Element& p) { return p.margins.left; },
       kMaxLengthPixels},
      {"<p style=\"margin-top: -" + huge + "px\">x</p>", [](Element& p) { return p.margins.top; },
       -kMaxLengthPixels},
      {"<p style=\"margin-left: 99999999em\">x</p>", [](Element& p) { return p.margins.left; },
       kMaxLengthPixels},
      {"<p style=\"margin-left: " + huge + "%\">x</p>", [](Element& p) { return p.margins.left; },
       kMaxLengthPixels},
      {"<p style=\"text-indent: " + huge + "px\">x</p>", [](Element& p) { return p.textIndent; },
       kMaxLengthPixels},
      {"<p style=\"padding: " + huge + "px\">x</p>",
       [](Element& p) { return p.firstChild->position.x; }, kMaxLengthPixels},
      {"<table cellpadding=\"" + huge + "\"><tr><td>x</td></tr></table>",
       [](Element& table) { return table.firstChild->firstChild->firstChild->position.y; },
       kMaxLengthPixels},
      {"<p><img src=\"x.png\" width=\"10\" height=\"10\" style=\"margin: " + huge +
           "px\"/></p>",
       [](Element& p) { return p.firstChild->nextSibling->margins.bottom; }, kMaxLengthPixels},
      {"<div style=\"font-size: 900%\"><div style=\"font-size: 900%\"><div style=\"font-size: "
       "900%\"><div style=\"font-size: 900%\"><div style=\"font-size: 900%\">x</div></div>"
       "</div></div></div>",
       [](Element& div) {
         Element* e = &div;
         while (e->firstChild) e = e->firstChild;
         return static_cast<LONG>(e->pixelFontSize);
       },
       kMaxLengthPixels},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    ASSERT_NE(Lay(c.markup), nullptr);
    EXPECT_EQ(c.read(*body->firstChild), c.expected);
  }
  // A body padded by 2^31 pixels beside a picture is as wide as a padding can make it.
  ASSERT_NE(Lay("<html><body style=\"padding-right: " + huge + "px\"><p><img src=\"x.png\" "
                "width=\"20\" height=\"20\"/></p></body></html>"),
            nullptr);
  EXPECT_GT(body->box.right, kMaxLengthPixels);
  EXPECT_LT(body->box.right, 3 * kMaxLengthPixels);
}

// Seventy thousand blocks 32,767 pixels apart, more than 2^31 in all: the page's height stops
// at layout's extent instead of running over.
TEST_F(BoxMetricsTest, LayoutSumsStopAtTheirExtent) {
  ASSERT_NE(Lay("<p>x</p>"), nullptr);
  const StyleValue margin{1, 0, kOriginRule, kMaxLengthPixels, kUnitPixels, 0, 0};
  Element* last = nullptr;
  for (int i = 0; i < 70000; ++i) {
    last = Add(body, "p");
    StyleBlock& style = last->MutableStyle();
    style.margins[kSideTop] = style.margins[kSideBottom] = margin;
    Add(last, "")->text = "x";
  }
  Relayout();
  EXPECT_EQ(body->box.bottom, flow::kMaxExtent);
  // The last block stands where the sum stopped, less than a few lengths below it.
  EXPECT_GT(last->position.y, flow::kMaxExtent - kMaxLengthPixels);
  EXPECT_LT(last->position.y, flow::kMaxExtent + 3 * kMaxLengthPixels);
}

}  // namespace
