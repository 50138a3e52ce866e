// The image element: its address, its size from the style or the picture, the placeholders
// and their text, the link frame, selection by a click, and pictures that cannot be had.
#include "layout/kinds/img_element.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "foundation/picture.h"
#include "platform/gdi/font_source.h"
#include "tests/layout/paint/paint_fixture.h"
#include "tests/support/png_fixture.h"
#include "tests/support/scratch_folder.h"

namespace {

constexpr COLORREF kFrameGrey = 0xA1A1A1;

// Text that grows with its font: each character half the font height wide, lines as high as
// the font, so that the placeholder's font search has something to find.
class ScalingFonts : public FontSource {
 public:
  TEXTMETRIC GetMetrics(const LOGFONT& font) override {
    TEXTMETRIC m;
    const int h = font.lfHeight < 0 ? -font.lfHeight : (font.lfHeight ? font.lfHeight : 16);
    m.tmHeight = h;
    m.tmAscent = h * 3 / 4;
    m.tmDescent = h - m.tmAscent;
    m.tmAveCharWidth = std::max(1, h / 2);
    return m;
  }
  int GetTextWidth(const LOGFONT& font, std::string_view text, bool) override {
    return static_cast<int>(text.size()) * GetMetrics(font).tmAveCharWidth;
  }
};

class ImageTest : public PaintTest {
 protected:
  CImgElement* Img(int n = 0) { return static_cast<CImgElement*>(Find(tag_code::kImg, n)); }
  static LONG W(const Element* e) { return e->box.right - e->box.left; }
  static LONG H(const Element* e) { return e->box.bottom - e->box.top; }
  static LONG Height(const RECT& r) { return r.bottom - r.top; }
  // A picture file of one colour.
  std::string RedPng(int width, int height) {
    PngFixture image;
    image.width = width;
    image.height = height;
    image.colourType = 2;  // RGB
    for (int i = 0; i < width * height; ++i) image.rows.insert(image.rows.end(), {255, 0, 0});
    std::vector<std::uint8_t> bytes = WritePng(image);
    return folder.Write("red.png", std::string(bytes.begin(), bytes.end()));
  }
  ScratchFolder folder;
};

TEST_F(ImageTest, AnAddressBeginningWwwGetsItsSchemeInTheAttribute) {
  window.control = nullptr;  // no fetch leaves the machine
  for (const char* src : {"www.x.org/a.png", "WWW.x.org/a.png", "http://www.x.org/a.png",
                          "ww.x.org/a.png"}) {
    ASSERT_TRUE(Lay(std::string("<img src=\"") + src + "\"/>")) << src;
    CString now;
    Img()->GetAttribute("src", now);
    const std::string expected =
        (src[0] == 'w' || src[0] == 'W') && src[2] != '.' ? std::string("http://") + src : src;
    EXPECT_EQ(now.str(), expected);
  }
}

TEST_F(ImageTest, SizesFromTheStyleOrTheDefaults) {
  ASSERT_TRUE(Lay("<p><img src=\"none\"/><img src=\"none\" width=\"40\" height=\"30\"/>"
                  "<img src=\"none\" width=\"10\" height=\"10\" style=\"border: 2px solid; "
                  "padding: 3px\"/></p>"));
  EXPECT_EQ(W(Img(0)), 75);  // neither a picture nor a size
  EXPECT_EQ(H(Img(0)), 75);
  EXPECT_EQ(W(Img(1)), 40);
  EXPECT_EQ(H(Img(1)), 30);
  EXPECT_EQ(W(Img(2)), 10 + 2 * 2 + 2 * 3);
  // It stands on the base line: the line's ascent is the image's height.
  EXPECT_EQ(Img(0)->lastLineAscent, 75);
  SIZE m{};
  Img(1)->GetMinSize(m);
  EXPECT_EQ(m.cx, 40);
  SIZE negative{0, -1};
  Img(1)->GetMinSize(negative);
  EXPECT_EQ(negative.cx, 0);
}

TEST_F(ImageTest, APercentageWidthWithoutContentWidthTakesTheContainingWidthLess20) {
  ASSERT_TRUE(Lay("<p><img src=\"none\" width=\"50%\" height=\"10\"/></p>"));
  CImgElement* img = Img();
  CDC* dc = window.GetDC();
  img->contentArea = RECT{0, 0, 0, 0};
  img->containingArea = RECT{0, 0, 600, 0};
  img->CalcLayout(dc, FALSE, FALSE);
  EXPECT_EQ(W(img), 290);
  img->containingArea = RECT{0, 0, 15, 0};
  img->CalcLayout(dc, FALSE, FALSE);
  EXPECT_EQ(W(img), 7);
  window.ReleaseDC(dc);
  SIZE m{};
  img->GetMinSize(m);
  EXPECT_EQ(m.cx, 0);  // a percentage width asks for no room
}

TEST_F(ImageTest, APercentageHeightWithNothingToReferToShowsTheIllegalDimensionsText) {
  ASSERT_TRUE(Lay("<img src=\"none\" height=\"50%\" width=\"8\"/>"));
  CImgElement* img = Img();
  EXPECT_EQ(H(img), Height(img->contentArea) / 2);  // of the room the body gives it
  // Without a height there, the page's own height (the view's, 300) less 30 is the basis...
  img->contentArea.bottom = img->contentArea.top;
  CDC* dc = window.GetDC();
  img->CalcLayout(dc, FALSE, FALSE);
  EXPECT_FALSE(img->illegalDimensions);
  EXPECT_EQ(H(img), (300 - 30) / 2);
  // ...and a page height below 30 leaves nothing to refer to.
  body->specifiedBox.bottom = 20;
  img->CalcLayout(dc, FALSE, FALSE);
  window.ReleaseDC(dc);
  EXPECT_TRUE(img->illegalDimensions);
  EXPECT_EQ(W(img), 100);
  EXPECT_EQ(H(img), 100);
  Shot();
  EXPECT_FALSE(img->placeholderDrawn);  // the illegal-dimensions text, not the failed picture's
  // Inside a table the percentage is of the cell: no placeholder of that kind.
  ASSERT_TRUE(Lay("<table><tr><td><img src=\"none\" height=\"50%\" width=\"8\"/></td></tr></table>"));
  EXPECT_FALSE(Img()->illegalDimensions);
}

TEST_F(ImageTest, AFailedPictureShowsAHatchedFrameAndItsTextFitted) {
  ResetFontSource();
  SetFontSource(std::make_shared<ScalingFonts>());
  ASSERT_TRUE(Lay("<p><img src=\"none\" width=\"120\" height=\"80\"/></p>"));
  CImgElement* img = Img();
  auto shot = Shot();
  RECT r = DocBox(img);
  int grey = 0, black = 0;
  for (LONG y = r.top; y < r.bottom; ++y) {
    for (LONG x = r.left; x < r.right; ++x) {
      COLORREF c = shot->dc.GetPixel(x, y);
      bool inFrame = x < r.left + 3 || x >= r.right - 3 || y < r.top + 3 || y >= r.bottom - 3;
      if (c == kFrameGrey) {
        EXPECT_TRUE(inFrame) << x << "," << y;
        ++grey;
      }
      black += c == kBlack && !inFrame;
    }
  }
  EXPECT_GT(grey, 0);
  EXPECT_TRUE(img->placeholderDrawn);
  // The largest height whose wrapped text is lower than the room (80 - 6): "image cannot be
  // displayed" at h: characters h/2 wide in 114 pixels.
  const LONG found = img->placeholderFontHeight;
  ASSERT_GT(found, 0);
  EXPECT_LT(img->placeholderTextHeight, 80 - 6);
  if (black == 0) GTEST_SKIP() << "no font to draw the text with";
  // A paint of the same size keeps what the search found.
  img->placeholderFontHeight = 9;
  body->Paint(body->drawing->memoryDC.get(), 0, 0, FALSE);
  Shot();
  EXPECT_EQ(img->placeholderFontHeight, 9);
}

TEST_F(ImageTest, ThePlaceholderSearchOfATinyImageDividesByNothing) {
  ResetFontSource();
  SetFontSource(std::make_shared<ScalingFonts>());
  for (const char* size : {"width=\"1\" height=\"1\"", "width=\"7\" height=\"7\"",
                           "width=\"200\" height=\"7\"", "width=\"7\" height=\"200\""}) {
    ASSERT_TRUE(Lay(std::string("<img src=\"none\" ") + size + "/>")) << size;
    Shot();
    EXPECT_GE(Img()->placeholderFontHeight, 0) << size;
  }
}

TEST_F(ImageTest, APictureIsDrawnFittedIntoTheContentRectangle) {
  const std::string path = RedPng(4, 2);
  ASSERT_TRUE(Lay("<p><img src=\"" + path + "\"/><img src=\"" + path +
                  "\" width=\"40\" height=\"20\" style=\"padding: 2px\"/></p>"));
  EXPECT_EQ(W(Img(0)), 4);  // the picture's own size
  EXPECT_EQ(H(Img(0)), 2);
  auto shot = Shot();
  RECT r = DocBox(Img(1));
  EXPECT_EQ(shot->Row(r.top + 10, r.left, r.right, kRed), ".." + std::string(40, '#') + "..");
  EXPECT_FALSE(Img(1)->placeholderDrawn);
}

TEST_F(ImageTest, InsideALinkTheImageIsFramedInBlue) {
  ASSERT_TRUE(Lay("<p><a href=\"x.html\"><img src=\"none\" width=\"20\" height=\"20\"/></a>"
                  "<a name=\"n\"><img src=\"none\" width=\"20\" height=\"20\"/></a></p>"));
  EXPECT_EQ(W(Img(0)), 23);  // the frame's room
  EXPECT_EQ(H(Img(0)), 23);
  auto shot = Shot();
  RECT link = DocBox(Img(0)), anchor = DocBox(Img(1));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(shot->Row(link.top + i, link.left + 3, link.left + 12, kBlue), "#########") << i;
  EXPECT_EQ(shot->Row(link.top + 3, link.left + 3, link.left + 12, kBlue), ".........");
  // Dashed inside an anchor: a gap along the top.
  EXPECT_NE(shot->Row(anchor.top, anchor.left, anchor.right, kBlue).find('.'), std::string::npos);
  EXPECT_NE(shot->Row(anchor.top, anchor.left, anchor.right, kBlue).find('#'), std::string::npos);
}

TEST_F(ImageTest, AClickSelectsTheImageAloneAndAnswersWhetherItWasNew) {
  ASSERT_TRUE(Lay("<p>a<img src=\"none\"/><img src=\"none\"/></p>"));
  POINT p{};
  LONG h = 0;
  BOOL changed = FALSE;
  Img(1)->selected = TRUE;
  EXPECT_EQ(Img(0)->OnClick(0xFFFF, 0, p, h, changed), FALSE);
  EXPECT_EQ(Img(0)->OnClick(1, 1, p, h, changed), TRUE);
  EXPECT_TRUE(changed);
  EXPECT_TRUE(Img(0)->selected);
  EXPECT_FALSE(Img(1)->selected);
  EXPECT_EQ(Img(0)->OnClick(1, 1, p, h, changed), FALSE);
  RECT r = DocBox(Img(0));
  EXPECT_TRUE(Img(0)->HitTestSelection(r.left + 1, r.top + 1));
  EXPECT_FALSE(Img(1)->HitTestSelection(r.left + 1, r.top + 1));
}

// Addresses that give no picture: the placeholder at once, whatever lies there.
TEST_F(ImageTest, AFolderAPipeAHugeFileAndAPictureOverTheBudgetGiveThePlaceholder) {
  const std::string dir = folder / "dir";
  ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
  const std::string fifo = folder / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string huge = folder / "huge.png";
  { std::ofstream(huge) << "x"; }
  ASSERT_EQ(::truncate(huge.c_str(), 100LL << 20), 0);
  std::vector<std::uint8_t> big = BlankPng(30000, 30000);
  const std::string over = folder.Write("over.png", std::string(big.begin(), big.end()));
  for (const std::string& src : {dir, fifo, huge, over}) {
    ASSERT_TRUE(Lay("<img src=\"" + src + "\"/>")) << src;
    Shot();
    EXPECT_EQ(W(Img()), 75) << src;
    EXPECT_TRUE(Img()->placeholderDrawn) << src;
  }
}

}  // namespace
