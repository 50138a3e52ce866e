// Background images checked by pixels: a 4 x 4 picture whose top-left pixel is red and the rest
// blue, so every red pixel marks where a tile was placed.
#include <string>
#include <vector>

#include "platform/gdi/gdi_constants.h"
#include "tests/layout/paint/paint_fixture.h"
#include "tests/support/png_fixture.h"
#include "tests/support/scratch_folder.h"

namespace {

constexpr int kTile = 4;

std::string MarkedTilePng() {
  PngFixture image;
  image.width = image.height = kTile;
  for (int i = 0; i < kTile * kTile; ++i) {
    bool mark = i == 0;
    image.rows.insert(image.rows.end(), {std::uint8_t(mark ? 0xFF : 0), 0, std::uint8_t(mark ? 0 : 0xFF), 0xFF});
  }
  std::vector<std::uint8_t> bytes = WritePng(image);
  return {bytes.begin(), bytes.end()};
}

class BackgroundImageTest : public PaintTest {
 protected:
  // A 40 x 20 paragraph with the background (a paragraph has no guide frame), between two
  // paragraphs of text, and its box.
  RECT LayDiv(const std::string& background, const std::string& url = "") {
    std::string markup = "<p>above</p><p style=\"width: 40px; height: 20px; "
                         "background: url(" + (url.empty() ? tile : url) + ") " + background +
                         "\"></p><p>below</p>";
    EXPECT_TRUE(Lay(markup));
    Element* p = Find(tag_code::kP, 1);
    EXPECT_NE(p, nullptr);
    return p ? DocBox(p) : RECT{};
  }
  // Where the tiles' marks lie inside the box: one string a row, '#' for a mark.
  static std::string Marks(const Canvas& shot, const RECT& box) {
    std::string out;
    for (LONG y = box.top; y < box.bottom; ++y) {
      if (y > box.top) out += '|';
      out += shot.Row(y, box.left, box.right, kRed);
    }
    return out;
  }
  // Pixels of the picture (mark or not) outside the box, within a margin of a tile around it.
  static int PictureOutside(const Canvas& shot, const RECT& box) {
    int n = 0;
    for (LONG y = box.top - kTile; y < box.bottom + kTile; ++y)
      for (LONG x = box.left - kTile; x < box.right + kTile; ++x) {
        bool inside = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
        COLORREF c = shot.dc.GetPixel(x, y);
        n += !inside && (c == kRed || c == kBlue);
      }
    return n;
  }

  ScratchFolder folder;
  std::string tile = folder.Write("tile.png", MarkedTilePng());
};

// The box is 40 x 20: 50% places the tile at ((40 - 4) / 2, (20 - 4) / 2) = (18, 8), and the
// tiling starts a whole number of tiles left of and above that, at (-2, -4).
std::string MarkRow(std::initializer_list<int> columns) {
  std::string row(40, '.');
  for (int c : columns) row[c] = '#';
  return row;
}
std::string Rows(const std::vector<std::string>& rows) {
  std::string out;
  for (size_t i = 0; i < rows.size(); ++i) out += (i ? "|" : "") + rows[i];
  return out;
}

TEST_F(BackgroundImageTest, APercentagePositionPutsOneTileThereAndTheTilingStartsLeftOfTheBox) {
  const std::string blank = MarkRow({});
  const std::string tiled = MarkRow({2, 6, 10, 14, 18, 22, 26, 30, 34, 38});
  struct Case {
    const char* background;
    std::vector<int> markedRows;  // rows holding marks, each as the column pattern says
    std::string pattern;
  } cases[] = {
      {"50% 50%", {0, 4, 8, 12, 16}, tiled},
      {"no-repeat 50% 50%", {8}, MarkRow({18})},
      {"repeat-x 50% 50%", {8}, tiled},
      {"repeat-y 50% 50%", {0, 4, 8, 12, 16}, MarkRow({18})},
      {"no-repeat 0% 100%", {16}, MarkRow({0})},
      {"no-repeat 10px 2px", {2}, MarkRow({10})},
      {"repeat-x 10px 2px", {2}, MarkRow({10, 14, 18, 22, 26, 30, 34, 38})},
  };
  for (const Case& c : cases) {
    RECT box = LayDiv(c.background);
    ASSERT_EQ(box.right - box.left, 40);
    ASSERT_EQ(box.bottom - box.top, 20);
    auto shot = Shot();
    std::vector<std::string> rows(20, blank);
    for (int r : c.markedRows) rows[r] = c.pattern;
    EXPECT_EQ(Marks(*shot, box), Rows(rows)) << c.background;
    // The tiles that start outside show only their part inside the box.
    EXPECT_EQ(PictureOutside(*shot, box), 0) << c.background;
  }
}

TEST_F(BackgroundImageTest, ATiledBackgroundCoversTheBoxAndAMissingPictureDrawsNothing) {
  RECT box = LayDiv("repeat");
  auto shot = Shot();
  int covered = 0;
  for (LONG y = box.top; y < box.bottom; ++y)
    for (LONG x = box.left; x < box.right; ++x) {
      COLORREF c = shot->dc.GetPixel(x, y);
      covered += c == kRed || c == kBlue;
    }
  EXPECT_EQ(covered, 40 * 20);
  EXPECT_EQ(PictureOutside(*shot, box), 0);

  box = LayDiv("repeat", folder / "missing.png");
  shot = Shot();
  EXPECT_EQ(shot->Count(kBlue), 0);
  EXPECT_EQ(shot->Count(kRed), 0);
}

TEST_F(BackgroundImageTest, TilesAcrossABandBoundaryMatchTheWholeDocumentPaintedAtOnce) {
  ASSERT_TRUE(Lay("<p style=\"height: 400px; background: url(" + tile + ") 50% 50%\">x</p>"));
  RECT box = DocBox(Find(tag_code::kP));
  ASSERT_LT(box.top, BackBuffer::kBandHeight);
  ASSERT_GT(box.bottom, BackBuffer::kBandHeight);
  LONG height = Buffer().Height();
  ASSERT_GT(height, box.bottom);
  auto banded = Shot(height);
  Canvas whole(kWidth, height, kWhiteColour);
  whole.dc.SetBkMode(TRANSPARENT);
  body->Paint(&whole.dc, 0, 0, FALSE);
  int differ = 0;
  for (LONG y = 0; y < height; ++y)
    for (LONG x = 0; x < kWidth; ++x) differ += banded->dc.GetPixel(x, y) != whole.dc.GetPixel(x, y);
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(PictureOutside(*banded, box), 0);
  EXPECT_GT(banded->Count(kRed), 1000);
}

}  // namespace
