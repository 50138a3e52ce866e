// Painting checked by pixels of the back buffer, under fixed metrics (8 pixels a character,
// lines 16 high).
#include <string>
#include <vector>

#include "layout/kinds/table_kinds.h"
#include "platform/gdi/gdi_constants.h"
#include "layout/kinds/text_run.h"
#include "tests/layout/paint/paint_fixture.h"

namespace {

// The tests lay out small pieces of markup, copy rows of the back buffer into a canvas and compare
// single pixels, or strips of them, with what painting should leave there. Lay builds the document
// and sets body, Shot has the bands it needs painted and copies them, and DocBox gives the
// coordinates to sample. Tests that change an element by hand after layout call body->Paint on the
// buffer's memoryDC before Shot, which marks the bands dirty. The BackBufferTest cases drive a
// BackBuffer alone, with a callback in the document's place.
constexpr COLORREF kGuide = 0xA0A0A0;
constexpr COLORREF kTableGuide = 0xC8C8C8;

TEST_F(PaintTest, ADivWithoutBordersShowsADottedGuideAndOneWithBordersOnlyItsOwn) {
  ASSERT_TRUE(Lay("<div>x</div><div style=\"border: 1px solid red\">y</div>"));
  auto shot = Shot();
  RECT guide = DocBox(At({0})), own = DocBox(At({1}));
  std::string top = shot->Row(guide.top, guide.left, guide.left + 12, kGuide);
  EXPECT_EQ(top, "###...###...");  // dotted, one pixel high
  // Starts one pixel in, so that a guide running down the left side is not counted: 12 - 1 gives
  // the eleven dots expected.
  EXPECT_EQ(shot->Row(guide.top + 1, guide.left + 1, guide.left + 12, kGuide), "...........");
  EXPECT_EQ(shot->Row(own.top, own.left, own.left + 12, kRed), "############");
  EXPECT_EQ(shot->Row(own.top, own.left, own.left + 12, kGuide), "............");
}

TEST_F(PaintTest, AWideBorderIsNestedOnePixelLinesWithMitredCorners) {
  ASSERT_TRUE(Lay("<p style=\"border: 3px solid red\">y</p>"));
  auto shot = Shot();
  RECT b = DocBox(At({0}));
  // Ring i lies i pixels inside the box, and its horizontal and vertical lines both reach the
  // corner. The first three rows and the first three columns are therefore red over all six pixels
  // sampled.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(shot->Row(b.top + i, b.left, b.left + 6, kRed), "######") << i;
    EXPECT_EQ(shot->Column(b.left + i, b.top, b.top + 6, kRed), "######") << i;
  }
  // Row 3 is the first one below the top side, so only the three columns of the left side are
  // still red there; column 3 mirrors it.
  EXPECT_EQ(shot->Row(b.top + 3, b.left, b.left + 6, kRed), "###...");
  EXPECT_EQ(shot->Column(b.left + 3, b.top, b.top + 6, kRed), "###...");
}

// A border as wide as the pixel limit paints at once wherever the view is: its solid sides are
// filled, not drawn a line at a time, and a band far down shows them whole.
TEST_F(PaintTest, ABorderAtThePixelLimitPaintsItsSidesWhole) {
  ASSERT_TRUE(Lay("<p style=\"border: 2147483647px solid red\">y</p>"));
  RECT b = DocBox(At({0}));
  // The top and bottom sides together take at least 65534 rows, so each can be 32767 high. Rows
  // 20000 to 20099, copied next, then lie wholly inside the top side.
  ASSERT_GE(b.bottom - b.top, 2 * 32767);
  auto shot = Shot(100, b.top + 20000);
  // The view is far narrower than the border, so red must run from the box's left edge to the
  // view's right edge without a gap.
  const std::string red(static_cast<size_t>(kWidth - b.left), '#');
  for (LONG y : {0, 50, 99}) EXPECT_EQ(shot->Row(y, b.left, kWidth, kRed), red) << y;
  auto corner = Shot(40, b.top);
  EXPECT_EQ(corner->Row(0, b.left, b.left + 6, kRed), "######");
}

TEST_F(PaintTest, ASplitInlineElementDrawsItsLeftSideOnItsFirstPieceAndItsRightOnItsLast) {
  ASSERT_TRUE(Lay("<p>aa <span style=\"border: 1px solid red\">bbbb cccc dddd eeee</span></p>",
                  120));
  Element* first = Find(tag_code::kSpan, 0);
  Element* last = Find(tag_code::kSpan, 2);
  // The markup has one span; layout makes the further pieces when the line breaks, and they share
  // a wrap group. The group is tested for null first, because two elements that were never split
  // would also compare equal, null to null.
  ASSERT_TRUE(first && last && first->GetWrapGroup() && first->GetWrapGroup() == last->GetWrapGroup());
  auto shot = Shot(200, 0, 120);
  RECT a = DocBox(first), z = DocBox(last);
  // Each piece is sampled at half its height, away from the top and bottom borders, which would be
  // red at both ends and hide whether a side is drawn.
  LONG midA = (a.top + a.bottom) / 2, midZ = (z.top + z.bottom) / 2;
  EXPECT_EQ(shot->Row(midA, a.left, a.left + 1, kRed), "#");
  EXPECT_EQ(shot->Row(midA, a.right - 1, a.right, kRed), ".");
  EXPECT_EQ(shot->Row(midZ, z.left, z.left + 1, kRed), ".");
  EXPECT_EQ(shot->Row(midZ, z.right - 1, z.right, kRed), "#");
}

TEST_F(PaintTest, AParagraphBackgroundFillsTheAvailableWidthAndFloatsPaintOverTheFlow) {
  ASSERT_TRUE(Lay("<div style=\"float: left; width: 40px; height: 40px; background-color: red\">"
                  "</div><p style=\"background-color: #00ff00\">text</p>"));
  auto shot = Shot();
  Element* p = Find(tag_code::kP);
  RECT box = DocBox(p);
  LONG mid = (box.top + box.bottom) / 2;
  // The width comes from contentArea, and the pixel sampled is the last one of it. The text is
  // only 4 x 8 = 32 pixels wide, so green this far right belongs to the background of the
  // paragraph and not to its glyphs.
  EXPECT_EQ(shot->dc.GetPixel(box.left + p->contentArea.right - p->contentArea.left - 1, mid), kGreen);
  RECT f = DocBox(Find(tag_code::kDiv));
  // Column 20 is the middle of the 40 pixel float, and the row is just inside the paragraph. The
  // green background covers this place too, so red here means that the float was painted later.
  EXPECT_EQ(shot->dc.GetPixel(f.left + 20, box.top + 2), kRed);
}

TEST_F(PaintTest, BorderStylesDoubleGrooveRidgeInsetAndOutsetAsBrowsersDrawThem) {
  ASSERT_TRUE(Lay("<p style=\"border: 6px double red\">a</p><p style=\"border: 4px inset red\">b</p>"
                  "<p style=\"border: 4px outset red\">c</p><p style=\"border: 4px groove red\">d</p>"
                  "<p style=\"border: 4px ridge red\">e</p>"));
  auto shot = Shot();
  RECT d = DocBox(At({0}));
  // A 6 pixel double border splits evenly: two red rows, two rows of gap, two red rows.
  EXPECT_EQ(shot->Column(d.left + 20, d.top, d.top + 6, kRed), "##..##");
  // A COLORREF keeps red in its low byte, so 0x0000AA is a red of 170, two thirds of the full 255.
  const COLORREF dark = 0x0000AA, light = kRed;
  // Reads four rows of a 4 pixel border, 20 pixels in from the left to stay clear of the corners:
  // the outermost and innermost row of the top side, then the innermost and outermost row of the
  // bottom side. A groove thus reads D, L, D, L.
  auto topAndBottom = [&](int child) {
    RECT b = DocBox(At({child}));
    LONG x = b.left + 20;
    return std::string(shot->dc.GetPixel(x, b.top) == dark ? "D" : "L") +
           (shot->dc.GetPixel(x, b.top + 3) == dark ? "D" : "L") +
           (shot->dc.GetPixel(x, b.bottom - 4) == dark ? "D" : "L") +
           (shot->dc.GetPixel(x, b.bottom - 1) == dark ? "D" : "L");
  };
  // The lambda answers L for every colour that is not the dark one, even for an unpainted pixel.
  // This line pins the light shade itself, on the bottom side of the inset paragraph.
  EXPECT_EQ(light, shot->dc.GetPixel(DocBox(At({1})).left + 20, DocBox(At({1})).bottom - 1));
  EXPECT_EQ(topAndBottom(1), "DDLL");  // inset: dark above, light below
  EXPECT_EQ(topAndBottom(2), "LLDD");  // outset
  EXPECT_EQ(topAndBottom(3), "DLDL");  // groove: the outer half dark above, light below
  EXPECT_EQ(topAndBottom(4), "LDLD");  // ridge
}

TEST_F(PaintTest, SelectedCharactersAreWhiteOnBlackAndTheirPlaceIsKept) {
  ASSERT_TRUE(Lay("<p>abcd</p>"));
  auto* run = static_cast<Text*>(Find(tag_code::kText));
  run->selected = TRUE;
  // The end is exclusive: 1 to 3 selects "b" and "c". At 8 pixels a character they cover x 8 to 24
  // of the run, which gives the 8, 16 and 8 pixels of the row below and the two selection points.
  run->selectionStart = 1;
  run->selectionEnd = 3;
  // The fields were set after layout. Painting into the buffer's own context marks its bands
  // dirty, so the Shot that follows paints the run with its selection.
  body->Paint(body->drawing->memoryDC.get(), 0, 0, FALSE);
  auto shot = Shot();
  RECT r = DocBox(run);
  // The black ground lies behind "bc" only (the glyphs are white on it).
  std::string row = shot->Row(r.bottom - 1, r.left, r.left + 32, kBlack);
  EXPECT_EQ(row, std::string(8, '.') + std::string(16, '#') + std::string(8, '.'));
  EXPECT_EQ(run->selectionStartPoint.x, 8);
  EXPECT_EQ(run->selectionEndPoint.x, 24);
}

TEST_F(PaintTest, ARunInsideAnAnchorWithoutHrefIsFramedInBlue) {
  ASSERT_TRUE(Lay("<p><a name=\"here\">mark</a></p>"));
  auto shot = Shot();
  RECT r = DocBox(Find(tag_code::kText, 1));  // after the empty run before the link
  int blue = 0;
  // The comparison adds 1 or 0. A count strictly between zero and the run's width proves a broken
  // line without depending on where in its pattern the line starts.
  for (LONG x = r.left; x < r.right; ++x) blue += shot->dc.GetPixel(x, r.top) == kBlue;
  EXPECT_GT(blue, 0);
  EXPECT_LT(blue, r.right - r.left);  // dash-dot, not solid
}

TEST_F(PaintTest, ASelectedImageHasEightHandlesAndASelectedTableTwo) {
  ASSERT_TRUE(Lay("<p><img src=\"none.png\" width=\"60\" height=\"40\" /></p>"
                  "<table><tr><td>x</td></tr></table>"));
  Element* img = Find(tag_code::kImg);
  Element* table = Find(tag_code::kTable);
  img->MutableExtra().resizingState = 1;
  table->MutableExtra().resizingState = 1;
  body->Paint(body->drawing->memoryDC.get(), 0, 0, FALSE);
  auto shot = Shot();
  auto handles = [&](Element* e) {
    RECT r = DocBox(e);
    // The handles sit inside the box shrunk by one pixel on each side. For a box from 0 to 60 that
    // leaves 1 to 59, so midX is 1 + 29 - 3 = 27 and the middle handle covers columns 27 to 32.
    InflateRect(&r, -1, -1);
    LONG midX = r.left + (r.right - r.left) / 2 - 3, midY = r.top + (r.bottom - r.top) / 2 - 3;
    // The order runs clockwise from the top right corner and fixes what each letter of the result
    // means: index 1 is the middle of the right side, index 5 the middle of the left.
    const POINT places[] = {{r.right - 6, r.top}, {r.right - 6, midY}, {r.right - 6, r.bottom - 6},
                            {midX, r.bottom - 6}, {r.left, r.bottom - 6}, {r.left, midY},
                            {r.left, r.top},      {midX, r.top}};
    std::string out;
    for (POINT p : places) {
      // A handle is a 6 x 6 square with a black edge and a white inside. Two opposite corners and
      // one inner pixel are enough to tell it from the picture or the text around it.
      bool handle = shot->dc.GetPixel(p.x, p.y) == kBlack && shot->dc.GetPixel(p.x + 5, p.y + 5) == kBlack &&
                    shot->dc.GetPixel(p.x + 2, p.y + 2) == kWhiteColour;
      out += handle ? 'H' : '.';
    }
    return out;
  };
  EXPECT_EQ(handles(img), "HHHHHHHH");
  // Only the middles of the right and left sides carry a handle, so a table is offered a change of
  // width only.
  EXPECT_EQ(handles(table), ".H...H..");
}

TEST_F(PaintTest, ShowTagsMarkersSitAboveAndBelowABlockWhoseMarginsGrow) {
  ASSERT_TRUE(Lay("<p>x</p>"));
  // The margin without markers is read before the second Lay, which replaces the document and its
  // elements; only the number is carried over.
  LONG plainMargin = Find(tag_code::kP)->margins.top;
  ASSERT_TRUE(Lay("<p style=\"-qn-marker-label: p\">x</p>"
                  "<p style=\"-qn-marker-label: q; -qn-marker-background-color: #00ff00\">y</p>"));
  Element* p = Find(tag_code::kP);
  LONG h = p->Extra().markerRects[0].bottom - p->Extra().markerRects[0].top;
  ASSERT_GT(h, 0);
  // The top margin grows by the marker's height and 6 pixels more, which makes room for the marker
  // above the box.
  EXPECT_EQ(p->margins.top - plainMargin, h + 6);
  auto shot = Shot();
  RECT b = DocBox(p);
  // The first paragraph names no marker colour, so this is the ground a marker gets without one:
  // red FF, green FF, blue 99.
  const COLORREF fill = 0x99FFFF;
  EXPECT_GT(shot->Count(fill), 0);
  // The sample lies about half a marker's height above the box. With h = 14 it is 7 + 2 = 9 rows
  // up, inside the 20 rows the margin gained.
  EXPECT_EQ(shot->dc.GetPixel(b.left + 16, b.top - h / 2 - 2), fill);  // the start marker
  LONG contentRight = b.left + p->contentArea.right - p->contentArea.left;
  EXPECT_EQ(shot->dc.GetPixel(contentRight - 4, b.bottom + h / 2), fill);  // the end marker
  RECT q = DocBox(Find(tag_code::kP, 1));
  EXPECT_EQ(shot->dc.GetPixel(q.left + 16, q.top - h / 2 - 2), kGreen);
}

TEST_F(PaintTest, WithoutAMarkerFontTheMarkersAreLeftOut) {
  // The font is deleted before layout, so that both the measuring and the painting of markers
  // happen without it. The count covers the whole shot, so a marker drawn at a wrong place would
  // be found too.
  window.document.markerFont.DeleteObject();
  ASSERT_TRUE(Lay("<p style=\"-qn-marker-label: p\">x</p>"));
  EXPECT_EQ(Shot()->Count(0x99FFFF), 0);
}

TEST_F(PaintTest, TablesWithoutBordersShowGreyGuidesAndSelectedTablesThreeFrames) {
  ASSERT_TRUE(Lay("<table cellspacing=\"0\"><tr><td>xxxx</td></tr></table>"));
  Element* table = Find(tag_code::kTable);
  RECT t = DocBox(table);
  // The guide is read before the table is selected, since the frames of a selected table use the
  // same top rows.
  EXPECT_EQ(Shot()->dc.GetPixel(t.left + 1, t.top), kTableGuide);
  table->selected = TRUE;
  body->Paint(body->drawing->memoryDC.get(), 0, 0, FALSE);
  // The colour 128 read below is a dark red, 0x80 in the low byte. Rows 1 and 2 hold the second
  // and third frame, and row 3 must be free of them.
  auto shot = Shot();
  // The first frame lies under the cell's guide; the two inside it show.
  EXPECT_EQ(shot->Column(t.left + 10, t.top + 1, t.top + 4, 128), "##.");
}

TEST_F(PaintTest, TheResizeCursorShowsNearATablesSides) {
  ASSERT_TRUE(Lay("<table width=\"200\"><tr><td>x</td></tr></table>"));
  Element* cell = Find(tag_code::kTd);
  RECT t = DocBox(Find(tag_code::kTable));
  LONG y = (t.top + t.bottom) / 2;
  // The cell is asked, not the table, and with document coordinates; two pixels inside either side
  // of its table is near enough for the resize cursor, 4.
  EXPECT_EQ(cell->GetHitCursor(t.left + 2, y), 4);
  EXPECT_EQ(cell->GetHitCursor(t.right - 2, y), 4);
  EXPECT_EQ(cell->GetHitCursor((t.left + t.right) / 2, y), cell->cursorKind);
  // With this bit set, the point that gave 4 a moment ago gives the cell's own cursor. No layout
  // runs in between, so the option is read at each call.
  control.Options = 0x20;
  EXPECT_EQ(cell->GetHitCursor(t.left + 2, y), cell->cursorKind);
}

// --- the back buffer ---

std::string TallPage(int paragraphs) {
  std::string page;
  for (int i = 0; i < paragraphs; ++i) page += "<p>paragraph " + std::to_string(i) + "</p>";
  return page;
}

TEST_F(PaintTest, BandsAreMadeWhenShownAndMemoryFollowsTheViewNotTheDocument) {
  ASSERT_TRUE(Lay(TallPage(2000)));
  BackBuffer& buffer = Buffer();
  // Guards the steps below: row 20000 must lie well inside the page, or the copy would not touch
  // the bands the test counts.
  ASSERT_GT(buffer.Height(), 50000);
  EXPECT_EQ(buffer.BandsHeld(), 0u);  // nothing painted before it is shown
  Shot(300, 20000);
  // A band boundary falls between rows 20000 and 20299, so this one view needs two bands.
  EXPECT_EQ(buffer.BandsHeld(), 2u);
  EXPECT_TRUE(buffer.IsPainted(20100));
  EXPECT_FALSE(buffer.IsPainted(0));
  // Walks down the page one view per 1000 rows, asking for more bands than may be kept. Older ones
  // must be dropped on the way for the limits below to hold, at 4 bytes a pixel.
  for (LONG top = 0; top < buffer.Height(); top += 1000) Shot(300, top);
  EXPECT_LE(buffer.BandsHeld(), BackBuffer::kBandsKept);
  EXPECT_LE(buffer.BytesHeld(),
            BackBuffer::kBandsKept * static_cast<size_t>(buffer.Width()) * BackBuffer::kBandHeight * 4);
}

TEST_F(PaintTest, ABandShowsWhatTheWholeDocumentPaintedAtOnceShows) {
  ASSERT_TRUE(Lay(TallPage(60) + "<div style=\"background-color: #00ff00\">" + TallPage(5) + "</div>"));
  LONG height = Buffer().Height();
  // A shot of the full height goes through every band, so a line of text or a background cut by a
  // band boundary is compared on both sides of it.
  auto banded = Shot(height);
  // White is the ground the back buffer starts from. The banded canvas starts as kUnpainted
  // instead, so a pixel that was never copied counts as a difference.
  Canvas whole(kWidth, height, kWhiteColour);
  whole.dc.SetBkMode(TRANSPARENT);  // as the back buffer's context
  body->Paint(&whole.dc, 0, 0, FALSE);
  int differ = 0;
  for (LONG y = 0; y < height; ++y)
    for (LONG x = 0; x < kWidth; ++x) {
      if (banded->dc.GetPixel(x, y) != whole.dc.GetPixel(x, y)) {
        // Only the first five differences are reported with their place and colours; the rest are
        // counted, so a wholly wrong picture does not flood the output.
        if (differ < 5) ADD_FAILURE() << x << "," << y << " " << std::hex << banded->dc.GetPixel(x, y) << " " << whole.dc.GetPixel(x, y);
        ++differ;
      }
    }
  EXPECT_EQ(differ, 0);
}

TEST_F(PaintTest, APaintIntoTheBackBufferMarksItsBandsDirtyUntilShown) {
  ASSERT_TRUE(Lay(TallPage(40)));
  Shot(300);
  EXPECT_TRUE(Buffer().IsPainted(10));
  // This call leaves no finished pixels behind for the band: it becomes unpainted and is painted
  // again by the next Shot.
  body->Paint(body->drawing->memoryDC.get(), 0, 0, FALSE);
  EXPECT_FALSE(Buffer().IsPainted(10));
  Shot(300);
  EXPECT_TRUE(Buffer().IsPainted(10));
}

TEST_F(PaintTest, TheBackBufferIsMadeAgainOnlyWhenTheRootsSizeChanges) {
  ASSERT_TRUE(Lay(TallPage(10)));  // taller than the view
  int generation = Buffer().Generation();
  Relayout();
  EXPECT_EQ(Buffer().Generation(), generation);
  Element* run = Find(tag_code::kText);
  // 78 characters of 8 pixels make 624, meant to need a further line and so a taller root. On a
  // page shorter than the view the extra line could leave the root's size as it was.
  run->text = "a paragraph long enough to wrap over more than one line of this page, and more";
  Relayout();
  EXPECT_NE(Buffer().Generation(), generation);
}

// A page wider than a bitmap may be is held in bands of the view's columns: each band is made,
// painted once for the columns shown, and painted again only when the view leaves its window.
TEST(BackBufferTest, APageWiderThanABitmapHoldsBandsOfTheColumnsShown) {
  BackBuffer buffer;
  buffer.SetSize((1 << 28) + 1, 600);
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  std::vector<LONG> lefts;
  // Stands in for the document and records only the left column of the window each band is painted
  // for, so the size of lefts is the number of paints.
  auto paint = [&](CDC*, LONG left, LONG) { lefts.push_back(left); };
  EXPECT_TRUE(buffer.Show(&dc, 0, 600, paint));
  EXPECT_EQ(lefts, (std::vector<LONG>{0, 0, 0}));
  EXPECT_LE(buffer.BytesHeld(), 3 * static_cast<size_t>(BackBuffer::kMaxBandWidth) * BackBuffer::kBandHeight * 4);
  lefts.clear();
  Canvas target(10, 10);
  // The ten columns asked for start 6 before the page's end and run 4 past it, so the window
  // cannot simply begin at the view's left edge.
  const LONG far = (1 << 28) - 5;
  EXPECT_TRUE(buffer.CopyTo(&dc, &target.dc, 0, 0, 10, 10, far, 0, paint));
  ASSERT_EQ(lefts.size(), 1u);
  EXPECT_EQ(lefts[0], (1 << 28) + 1 - BackBuffer::kMaxBandWidth);  // the window at the page's end
  EXPECT_TRUE(buffer.CopyTo(&dc, &target.dc, 0, 0, 10, 10, far - 100, 0, paint));
  EXPECT_EQ(lefts.size(), 1u);  // still inside the window: nothing painted again
}

// A very wide page keeps fewer bands, so that the buffer's memory stays bounded.
TEST(BackBufferTest, AVeryWidePageKeepsFewerBands) {
  BackBuffer buffer;
  buffer.SetSize(800, 100000);
  EXPECT_EQ(buffer.BandsKept(), BackBuffer::kBandsKept);
  buffer.SetSize(65536, 100000);
  EXPECT_EQ(buffer.BandWidth(), BackBuffer::kMaxBandWidth);
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  // Twenty bands are shown one after the other with a painter that draws nothing, since only the
  // memory matters here. The number held must stop at BandsKept.
  for (LONG top = 0; top < 20 * BackBuffer::kBandHeight; top += BackBuffer::kBandHeight)
    buffer.Show(&dc, top, top + BackBuffer::kBandHeight, [](CDC*, LONG, LONG) {});
  EXPECT_EQ(buffer.BandsHeld(), buffer.BandsKept());
  EXPECT_LE(buffer.BytesHeld(), BackBuffer::kBytesKept);
}

// Far to the right of a page wider than a band, the view shows what the whole page painted at
// once shows there.
TEST_F(PaintTest, AViewFarRightOnAWidePageShowsWhatTheWholePagePaintedShows) {
  ASSERT_TRUE(Lay("<div style=\"width: 30000px\"><p style=\"margin-left: 29600px; "
                  "border: 2px solid red; background-color: #00ff00\">far text</p></div>"));
  ASSERT_GT(Buffer().Width(), BackBuffer::kMaxBandWidth * 3);
  RECT p = DocBox(Find(tag_code::kP));
  // Starting 100 columns before the paragraph puts its left border at x = 100 of both canvases,
  // which is the pixel checked at the end.
  const LONG docX = p.left - 100, height = 120;
  Canvas banded(kWidth, height, kUnpainted);
  ASSERT_TRUE(body->CopyBackBuffer(&banded.dc, 0, 0, kWidth, height, docX, 0));
  Canvas whole(kWidth, height, kWhiteColour);
  whole.dc.SetBkMode(TRANSPARENT);  // as the back buffer's context
  // The negative offset shifts the page left, so that document column docX lands on canvas column
  // 0, as it does in the banded copy.
  body->Paint(&whole.dc, -docX, 0, FALSE);
  int differ = 0;
  for (LONG y = 0; y < height; ++y)
    for (LONG x = 0; x < kWidth; ++x) differ += banded.dc.GetPixel(x, y) != whole.dc.GetPixel(x, y);
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(banded.dc.GetPixel(100, p.top), kRed);  // the paragraph's border
  // The 120 rows shown fit in the first band, and its width is capped, so one band of 4 bytes a
  // pixel bounds the memory however wide the page is.
  EXPECT_LE(Buffer().BytesHeld(), static_cast<size_t>(BackBuffer::kMaxBandWidth) * BackBuffer::kBandHeight * 4);
}

}  // namespace
