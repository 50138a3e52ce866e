/*
 * The tests draw on small bitmaps through a device context and read the pixels back. A Canvas
 * holds a bitmap with its context and is white unless told otherwise; its Row and Column give a
 * line of pixels as text, with # where the asked colour stands, and Count adds them up over the
 * whole picture. Pens, brushes and clip regions are state of the context, so within a test the
 * order of selecting, drawing and restoring matters.
 */
#include <gtest/gtest.h>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_constants.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/region.h"
#include "platform/gdi/screen.h"
#include "platform/gdi/window_surface.h"
#include "tests/support/gdi_canvas.h"

namespace {
constexpr COLORREF kWhite = 0xFFFFFF;
// A COLORREF keeps red in its lowest byte, so this is 0x0000FF and the blue below is 0xFF0000.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
}  // namespace

TEST(GdiFill, RectanglesExcludeTheirRightAndBottomEdges) {
  Canvas c(10, 10);
  c.dc.FillSolidRect(2, 2, 3, 2, kRed);
  EXPECT_EQ(c.Row(2, 0, 10, kRed), "..###.....");
  EXPECT_EQ(c.Column(3, 0, 10, kRed), "..##......");
  EXPECT_EQ(c.Count(kRed), 6);

  CBrush blue(kBlue);
  RECT frame{1, 1, 6, 5};
  c.dc.FrameRect(&frame, &blue);
  EXPECT_EQ(c.Row(1, 0, 10, kBlue), ".#####....");
  EXPECT_EQ(c.Row(2, 0, 10, kBlue), ".#...#....");
  EXPECT_EQ(c.Row(4, 0, 10, kBlue), ".#####....");
  // The frame is one pixel thick and lies inside the 5 x 4 rectangle: two rows of 5 and two sides
  // of 2 make 14.
  EXPECT_EQ(c.Count(kBlue), 14);
}

TEST(GdiFill, InvertFlipsEveryColourBitAndTwiceRestores) {
  Canvas c(4, 4);
  c.dc.SetPixel(1, 1, RGB(0x12, 0x34, 0x56));
  RECT all{0, 0, 4, 4};
  c.dc.InvertRect(&all);
  EXPECT_EQ(c.dc.GetPixel(0, 0), 0u);
  // Each byte is taken from 0xFF: 0x12 becomes 0xED, 0x34 becomes 0xCB and 0x56 becomes 0xA9.
  EXPECT_EQ(c.dc.GetPixel(1, 1), RGB(0xED, 0xCB, 0xA9));
  c.dc.InvertRect(&all);
  EXPECT_EQ(c.dc.GetPixel(1, 1), RGB(0x12, 0x34, 0x56));
  EXPECT_EQ(c.dc.GetPixel(3, 3), kWhite);
}

TEST(GdiFill, HatchedFrameRegionPaintsOnlyTheFrameInTheHatch) {
  Canvas c(20, 20, kRed);
  CRgn region;
  region.CreateRectRgn(2, 2, 18, 18);
  CBrush hatch;
  ASSERT_TRUE(hatch.CreateHatchBrush(HS_BDIAGONAL, 0xA1A1A1));
  c.dc.SetBkMode(TRANSPARENT);
  ASSERT_TRUE(c.dc.FrameRgn(&region, &hatch, 3, 3));
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      // The region covers 2 to 17 each way and the frame is 3 thick, so it takes 2 to 4 and 15 to
      // 17.
      bool inFrame = x >= 2 && x < 18 && y >= 2 && y < 18 && (x < 5 || x >= 15 || y < 5 || y >= 15);
      // The hatch lines follow x + y and repeat every 8 pixels, counted from the canvas origin and
      // not from the region. (2, 5) adds up to 7 and is painted; (2, 2) adds up to 4 and is a gap
      // that keeps the red.
      COLORREF expected = inFrame && (x + y) % 8 == 7 ? 0xA1A1A1 : kRed;
      ASSERT_EQ(c.dc.GetPixel(x, y), expected) << x << "," << y;
    }
  }
  // With an opaque background the hatch's gaps take the background colour.
  c.dc.SetBkMode(OPAQUE);
  c.dc.SetBkColor(kWhite);
  c.dc.FrameRgn(&region, &hatch, 3, 3);
  // The same gap is now filled, while (10, 10) lies inside the frame and stays untouched.
  EXPECT_EQ(c.dc.GetPixel(2, 2), kWhite);
  EXPECT_EQ(c.dc.GetPixel(10, 10), kRed);
  // The hatch styles run from 0 to 5, so 6 is refused.
  EXPECT_FALSE(hatch.CreateHatchBrush(6, 0));
}

TEST(GdiFill, PatternBrushTilesFromTheOriginAndOutlivesItsBitmap) {
  Canvas tile(2, 2, kWhite);
  tile.dc.SetPixel(0, 0, kRed);
  tile.dc.SetPixel(1, 1, kRed);
  CBrush pattern;
  ASSERT_TRUE(pattern.CreatePatternBrush(&tile.bitmap));
  tile.dc.FillSolidRect(0, 0, 2, 2, kBlue);  // the brush keeps its own pixels
  tile.bitmap.DeleteObject();
  Canvas c(6, 3, 0);
  RECT area{1, 0, 6, 3};
  c.dc.FillRect(&area, &pattern);
  // The area starts at x = 1 but the tiles are counted from 0, so row 0 is red at the even places
  // 2 and 4. Tiles counted from the area's edge would give red at 1, 3 and 5 instead.
  EXPECT_EQ(c.Row(0, 0, 6, kRed), "..#.#.");
  EXPECT_EQ(c.Row(1, 0, 6, kRed), ".#.#.#");
}

TEST(GdiBlit, RasterOperationsCombineSourceAndDestination) {
  Canvas source(4, 1, kWhite);
  source.dc.SetPixel(1, 0, 0);
  // The source now has black at 1, a mixed colour at 2 and white at 3. Black and white show what
  // an operation does with all bits clear or set; the mixed colour shows that it works bit by bit,
  // as in SRCAND, where 0x0F and 0x3C give 0x0C.
  source.dc.SetPixel(2, 0, RGB(0x0F, 0xF0, 0x33));
  struct Case {
    DWORD rop;
    COLORREF at1, at2, at3;
  } cases[] = {
      {SRCCOPY, 0, RGB(0x0F, 0xF0, 0x33), kWhite},
      {SRCAND, 0, RGB(0x0C, 0x30, 0x22), RGB(0x3C, 0x3C, 0xAA)},
      {SRCPAINT, RGB(0x3C, 0x3C, 0xAA), RGB(0x3F, 0xFC, 0xBB), kWhite},
      {SRCINVERT, RGB(0x3C, 0x3C, 0xAA), RGB(0x33, 0xCC, 0x99), RGB(0xC3, 0xC3, 0x55)},
      {NOTSRCCOPY, kWhite, RGB(0xF0, 0x0F, 0xCC), 0},
  };
  for (const Case& k : cases) {
    // Most of the operations mix in what is already there, so each case needs a fresh destination.
    Canvas dest(4, 1, RGB(0x3C, 0x3C, 0xAA));
    ASSERT_TRUE(dest.dc.BitBlt(0, 0, 4, 1, &source.dc, 0, 0, k.rop));
    EXPECT_EQ(dest.dc.GetPixel(1, 0), k.at1) << std::hex << k.rop;
    EXPECT_EQ(dest.dc.GetPixel(2, 0), k.at2) << std::hex << k.rop;
    EXPECT_EQ(dest.dc.GetPixel(3, 0), k.at3) << std::hex << k.rop;
  }
}

TEST(GdiBlit, OverlappingCopyWithinOneBitmapAndSourceEdges) {
  Canvas c(6, 1, kWhite);
  c.dc.SetPixel(0, 0, kRed);
  c.dc.SetPixel(1, 0, kBlue);
  // Source and destination overlap by all but one pixel. The copy must act as if the source were
  // read first; pixel by pixel from the left it would spread the first red over the whole row.
  c.dc.BitBlt(1, 0, 5, 1, &c.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(c.Row(0, 0, 6, kRed), "##....");
  EXPECT_EQ(c.Row(0, 0, 6, kBlue), "..#...");
  // Pixels whose source lies outside the source bitmap stay as they were.
  Canvas small(2, 1, kRed);
  c.dc.FillSolidRect(0, 0, 6, 1, kWhite);
  // With the source starting at -1, destination x reads source x - 1. Only x = 1 and x = 2 hit the
  // two source pixels.
  c.dc.BitBlt(0, 0, 6, 1, &small.dc, -1, 0, SRCCOPY);
  EXPECT_EQ(c.Row(0, 0, 6, kRed), ".##...");
  EXPECT_FALSE(c.dc.BitBlt(0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
  // Extreme positions and sizes draw what falls inside and nothing else.
  EXPECT_TRUE(c.dc.BitBlt(0x7FFFFF00, 0, 0x7FFFFFFF, 1, &small.dc, -0x7FFFFFFF, 0, SRCCOPY));
  c.dc.FillSolidRect(-5, 0, 0x7FFFFFFF, 1, kBlue);
  // The rectangle reaches far beyond both sides, and just the 6 pixels of the canvas are filled.
  EXPECT_EQ(c.Count(kBlue), 6);
}

TEST(GdiLines, LinesLeaveOutTheirEndPointAndFollowThePenStyle) {
  Canvas c(40, 6);
  CPen red(PS_SOLID, 1, kRed);
  CPen* old = c.dc.SelectObject(&red);
  EXPECT_EQ(old, nullptr);
  c.dc.MoveTo(1, 1);
  c.dc.LineTo(5, 1);
  EXPECT_EQ(c.Row(1, 0, 7, kRed), ".####..");
  // LineTo moved the position to (5, 1) without drawing it, so this line fills the corner. Joined
  // lines thus have no gap and draw no point twice, and (5, 4) is left out in its turn.
  c.dc.LineTo(5, 4);
  EXPECT_EQ(c.Row(1, 0, 7, kRed), ".#####.");  // the second line starts on (5, 1)
  EXPECT_EQ(c.Column(5, 0, 6, kRed), ".###..");
  EXPECT_EQ(c.dc.GetCurrentPosition(), CPoint(5, 4));

  CPen dotted(PS_DOT, 1, kBlue);
  c.dc.SelectObject(&dotted);
  c.dc.MoveTo(0, 5);
  c.dc.LineTo(14, 5);
  // The dots are three pixels on and three off: 0 to 2, 6 to 8 and 12 to 13, where the line stops
  // before 14. That makes 8 pixels.
  EXPECT_EQ(c.Row(5, 0, 15, kBlue), "###...###...##.");

  CPen none(PS_NULL, 1, kBlue);
  c.dc.SelectObject(&none);
  c.dc.MoveTo(0, 3);
  c.dc.LineTo(30, 3);
  // The null pen added nothing to the 8 dots. The solid line that follows adds its 30 pixels to
  // make 38.
  EXPECT_EQ(c.Count(kBlue), 8);
  // A border code beyond the pen styles draws solid.
  CPen groove(101, 1, kBlue);
  c.dc.SelectObject(&groove);
  c.dc.MoveTo(0, 3);
  c.dc.LineTo(30, 3);
  EXPECT_EQ(c.Count(kBlue), 38);
}

TEST(GdiShapes, RectangleAndPolygonFillWithTheBrushAndOutlineWithThePen) {
  Canvas c(12, 12);
  CPen red(PS_SOLID, 1, kRed);
  CBrush blue(kBlue);
  c.dc.SelectObject(&red);
  c.dc.SelectObject(&blue);
  // A pen and a brush can be selected together, since each kind has its own place in the context.
  // The outline lies inside the rectangle, on columns 1 and 5 and rows 1 and 4.
  c.dc.Rectangle(1, 1, 6, 5);
  EXPECT_EQ(c.Row(1, 0, 7, kRed), ".#####.");  // the second line starts on (5, 1)
  EXPECT_EQ(c.Row(2, 0, 7, kRed), ".#...#.");
  EXPECT_EQ(c.Row(2, 0, 7, kBlue), "..###..");
  EXPECT_EQ(c.Row(4, 0, 7, kRed), ".#####.");

  c.dc.SelectStockObject(NULL_BRUSH);
  c.dc.Rectangle(7, 7, 11, 11);
  EXPECT_EQ(c.dc.GetPixel(8, 8), kWhite);
  EXPECT_EQ(c.dc.GetPixel(7, 8), kRed);

  Canvas p(20, 12);
  p.dc.SelectObject(&red);
  p.dc.SelectObject(&blue);
  POINT marker[5] = {{2, 1}, {12, 1}, {16, 5}, {12, 9}, {2, 9}};
  // The last point is joined to the first without being repeated. Unlike the rectangle's right and
  // bottom edges, the corner points themselves are drawn, (16, 5) included.
  ASSERT_TRUE(p.dc.Polygon(marker, 5));
  EXPECT_EQ(p.dc.GetPixel(2, 1), kRed);
  EXPECT_EQ(p.dc.GetPixel(16, 5), kRed);
  EXPECT_EQ(p.dc.GetPixel(2, 9), kRed);
  EXPECT_EQ(p.dc.GetPixel(7, 5), kBlue);
  EXPECT_EQ(p.dc.GetPixel(17, 5), kWhite);
  EXPECT_EQ(p.dc.GetPixel(15, 1), kWhite);
}

TEST(GdiShapes, CircleOutlineAndFilledEllipse) {
  Canvas c(21, 21);
  CPen red(PS_SOLID, 1, kRed);
  c.dc.SelectObject(&red);
  // AngleArc first draws a line from the current position to the start of the arc. At angle 0 that
  // start is (10 + 8, 10), so moving there beforehand leaves no stray line.
  c.dc.MoveTo(18, 10);
  c.dc.AngleArc(10, 10, 8, 0, 360);
  for (CPoint p : {CPoint(18, 10), CPoint(10, 2), CPoint(2, 10), CPoint(10, 18)})
    EXPECT_EQ(c.dc.GetPixel(p.x, p.y), kRed) << p.x << "," << p.y;
  EXPECT_EQ(c.dc.GetPixel(10, 10), kWhite);
  EXPECT_EQ(c.dc.GetPixel(0, 0), kWhite);

  Canvas e(12, 12);
  CBrush blue(kBlue);
  CPen bluePen(PS_SOLID, 1, kBlue);
  e.dc.SelectObject(&blue);
  e.dc.SelectObject(&bluePen);
  e.dc.Ellipse(2, 2, 10, 10);
  EXPECT_EQ(e.dc.GetPixel(6, 6), kBlue);
  // The corner of the bounding box lies outside the curve, and x = 10 is the box's excluded right
  // edge.
  EXPECT_EQ(e.dc.GetPixel(2, 2), kWhite);
  EXPECT_EQ(e.dc.GetPixel(10, 6), kWhite);
}

TEST(GdiClip, ClippingLimitsEveryDrawingAndRestoresWithTheState) {
  Canvas c(10, 4);
  int saved = c.dc.SaveDC();
  c.dc.IntersectClipRect(2, 0, 8, 4);
  c.dc.ExcludeClipRect(4, 0, 6, 4);
  RECT box;
  // Columns 2 to 7 without 4 and 5 leave two pieces, which makes the region complex. The box spans
  // both pieces and does not show the gap.
  EXPECT_EQ(c.dc.GetClipBox(&box), COMPLEXREGION);
  EXPECT_EQ(CRect(box), CRect(2, 0, 8, 4));
  c.dc.FillSolidRect(0, 0, 10, 1, kRed);
  EXPECT_EQ(c.Row(0, 0, 10, kRed), "..##..##..");
  CPen pen(PS_SOLID, 1, kRed);
  c.dc.SelectObject(&pen);
  c.dc.SetTextColor(kBlue);
  c.dc.MoveTo(0, 1);
  c.dc.LineTo(10, 1);
  EXPECT_EQ(c.Row(1, 0, 10, kRed), "..##..##..");
  // Reading is clipped too: a pixel outside the clip region has no colour to give.
  EXPECT_EQ(c.dc.GetPixel(0, 1), CLR_INVALID);

  ASSERT_TRUE(c.dc.RestoreDC(saved));
  // The text colour, the pen and the clip region were all set after SaveDC, so restoring brings
  // back all three.
  EXPECT_EQ(c.dc.GetTextColor(), 0u);
  c.dc.MoveTo(0, 2);
  c.dc.LineTo(10, 2);
  EXPECT_EQ(c.Row(2, 0, 10, 0), "##########");  // the default black pen is back
  CRgn band;
  band.CreateRectRgn(0, 3, 3, 4);
  // Selecting a region replaces the clip region. The band is 3 x 1, so the fill of the whole
  // canvas leaves 3 pixels.
  c.dc.SelectClipRgn(&band);
  c.dc.FillSolidRect(0, 0, 10, 4, kBlue);
  EXPECT_EQ(c.Count(kBlue), 3);
  c.dc.SelectClipRgn(nullptr);
  EXPECT_EQ(c.dc.GetClipBox(&box), SIMPLEREGION);
  // The one saved state has already been restored, so there is none left to go back to.
  EXPECT_FALSE(c.dc.RestoreDC(-1));
}

TEST(GdiObjects, SelectionAnswersThePreviousObjectAndSurvivesDeletion) {
  Canvas c(4, 4);
  CBrush red(kRed), blue(kBlue);
  EXPECT_EQ(c.dc.SelectObject(&red), nullptr);
  EXPECT_EQ(c.dc.SelectObject(&blue), &red);
  blue.DeleteObject();
  RECT all{0, 0, 4, 4};
  // The brush was deleted while selected, yet the context goes on painting with it.
  c.dc.PatBlt(0, 0, 4, 4, PATCOPY);
  EXPECT_EQ(c.dc.GetPixel(0, 0), kBlue);
  // The cast picks the brush overload, which a bare nullptr would leave open. Selecting no brush
  // returns the context to its white default.
  c.dc.SelectObject(static_cast<CBrush*>(nullptr));
  c.dc.PatBlt(0, 0, 4, 4, PATCOPY);
  EXPECT_EQ(c.dc.GetPixel(0, 0), kWhite);
  EXPECT_EQ(c.dc.SelectObject(&blue), nullptr);  // a deleted brush cannot be selected

  // A selected bitmap deleted under the context leaves the context drawing safely.
  c.bitmap.DeleteObject();
  c.dc.FillRect(&all, &red);
  EXPECT_EQ(c.dc.GetPixel(1, 1), kRed);

  CBitmap none;
  // A size of zero or less is refused in either direction.
  EXPECT_FALSE(none.CreateCompatibleBitmap(&c.dc, 0, 5));
  EXPECT_FALSE(none.CreateCompatibleBitmap(&c.dc, 5, -1));
  EXPECT_FALSE(none.CreateCompatibleBitmap(&c.dc, 100000, 100000));  // refused, not allocated
  EXPECT_EQ(c.dc.SelectObject(&none), nullptr);
}

TEST(GdiDevice, PixelsPerInchComeFromTheScreenOrTheContext) {
  SetScreenPixelsPerInch(120);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 120);
  // A context's own value goes before the screen's and passes to contexts made compatible with it,
  // so the memory context answers 192 and not 120.
  dc.SetPixelsPerInch(192, 192);
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  EXPECT_EQ(memory.GetDeviceCaps(LOGPIXELSY), 192);
  // The screen value is shared by the whole process, so it has to be reset for the tests that
  // follow.
  ResetScreenPixelsPerInch();
  EXPECT_GT(GetScreenPixelsPerInch(), 0);
  CDC fresh;
  EXPECT_EQ(fresh.GetDeviceCaps(LOGPIXELSX), 0);  // no context yet
  RECT r{0, 0, 1, 1};
  fresh.FillSolidRect(&r, kRed);  // nothing to draw into: no effect
  EXPECT_EQ(fresh.GetPixel(0, 0), CLR_INVALID);
}

TEST(GdiWindow, WindowContextDrawsIntoTheSurfaceAndReportsTheChange) {
  WindowSurface surface;
  surface.Resize(30, 20);
  RECT changed{};
  int calls = 0;
  surface.SetChangeHandler([&](const RECT& r) {
    changed = r;
    ++calls;
  });
  Canvas back(30, 20, kBlue);
  {
    CWindowDC window(&surface);
    EXPECT_EQ(window.GetPixel(5, 5), kWhite);
    window.BitBlt(2, 3, 10, 5, &back.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(window.GetPixel(2, 3), kBlue);
    EXPECT_EQ(window.GetPixel(12, 3), kWhite);
  }
  // One blit makes one report, and its rectangle is the area drawn: 2 + 10 = 12 and 3 + 5 = 8,
  // with the far edges excluded.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(CRect(changed), CRect(2, 3, 12, 8));
  surface.Resize(40, 40);  // the pixels that fit are kept
  CWindowDC again(&surface);
  EXPECT_EQ(again.GetPixel(2, 3), kBlue);
  EXPECT_EQ(again.GetPixel(35, 35), kWhite);
}

TEST(GdiRegion, CombiningOffsettingAndTesting) {
  CRgn a, b, c;
  a.CreateRectRgn(0, 0, 10, 10);
  b.CreateRectRgn(5, 5, 15, 15);
  // CombineRgn writes into a region that must already exist, so an empty one is made first.
  c.CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(c.CombineRgn(&a, &b, RGN_AND), SIMPLEREGION);
  RECT box;
  c.GetRgnBox(&box);
  EXPECT_EQ(CRect(box), CRect(5, 5, 10, 10));
  EXPECT_EQ(c.CombineRgn(&a, &b, RGN_OR), COMPLEXREGION);
  EXPECT_TRUE(c.PtInRegion(14, 14));
  // The point lies in the union's bounding box but in neither square, so the test looks at the
  // shape and not at the box.
  EXPECT_FALSE(c.PtInRegion(14, 2));
  EXPECT_EQ(c.CombineRgn(&a, &a, RGN_DIFF), NULLREGION);
  EXPECT_EQ(c.CombineRgn(&a, nullptr, RGN_AND), ERROR);
  EXPECT_EQ(a.OffsetRgn(3, 4), SIMPLEREGION);
  a.GetRgnBox(&box);
  EXPECT_EQ(CRect(box), CRect(3, 4, 13, 14));
  POINT triangle[3] = {{0, 0}, {10, 0}, {0, 10}};
  CRgn t;
  ASSERT_TRUE(t.CreatePolygonRgn(triangle, 3));
  // The slanted side runs along x + y = 10: 2 + 2 is inside, 8 + 8 is beyond it. Two points
  // enclose no area and are refused.
  EXPECT_TRUE(t.PtInRegion(2, 2));
  EXPECT_FALSE(t.PtInRegion(8, 8));
  EXPECT_FALSE(t.CreatePolygonRgn(triangle, 2));
}

TEST(GdiGeometry, RectangleHelpersAndMulDiv) {
  RECT a{0, 0, 10, 10}, b{5, 5, 20, 8}, out;
  EXPECT_TRUE(IntersectRect(&out, &a, &b));
  EXPECT_EQ(CRect(out), CRect(5, 5, 10, 8));
  RECT far{30, 30, 40, 40};
  EXPECT_FALSE(IntersectRect(&out, &a, &far));
  // Without an overlap the output is emptied, so it does not keep the rectangle of the call
  // before.
  EXPECT_TRUE(IsRectEmpty(&out));
  UnionRect(&out, &a, &far);
  EXPECT_EQ(CRect(out), CRect(0, 0, 40, 40));
  EXPECT_FALSE(PtInRect(&a, POINT{10, 5}));
  EXPECT_EQ(MulDiv(2540, 192, 2540), 192);
  EXPECT_EQ(MulDiv(96, 2540, 96), 2540);
  // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
  EXPECT_EQ(MulDiv(5, 1, 2), 3);
  EXPECT_EQ(MulDiv(-5, 1, 2), -3);
  EXPECT_EQ(MulDiv(1, 1, 0), -1);
  // The product is 2 to the power of 32, which does not fit the 32-bit result, so the answer is
  // -1, as it is for a division by zero.
  EXPECT_EQ(MulDiv(0x40000000, 4, 1), -1);
}
