/*
 * Follows Picture from encoded bytes, files and URLs to the pixels read back from a canvas. The
 * tests build images with PngFixture, Qt's writers or a hand-written GIF, load them, and compare
 * the reported size and the drawn colours. Much of the broken data is a good file with a patched
 * size or a missing tail, so the load has to fail for that one reason. The budget tests lower Qt's
 * process-wide allocation limit or watch peak memory, and the limit must be put back before later
 * tests load anything.
 */
#include "foundation/picture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <sys/resource.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_constants.h"
#include "platform/gdi/ole_picture.h"
#include "tests/support/gdi_canvas.h"
#include "tests/support/png_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlue = RGB(0, 0, 255);

// 2 x 2: red, green / blue, white; every pixel code after a clear code.
const Bytes kGif = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x02, 0x00, 0x02, 0x00, 0xF1, 0x00, 0x00,
                    0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x2C,
                    0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x02, 0x04, 0x04, 0x43,
                    0x71, 0x05, 0x00, 0x3B};

// Pixels as straight r, g, b, a.
struct Rgba {
  std::uint8_t r, g, b, a;
};

// Flattens the pixels to four bytes each, left to right with the top row first, as PngFixture
// takes its rows by default in these tests.
Bytes RgbaRows(const std::vector<Rgba>& pixels) {
  Bytes rows;
  for (const Rgba& p : pixels) rows.insert(rows.end(), {p.r, p.g, p.b, p.a});
  return rows;
}

// The width is widened before the multiplication, so the pixel count is computed as size_t and not
// as int.
Bytes SolidPng(int width, int height, Rgba colour) {
  PngFixture image;
  image.width = width;
  image.height = height;
  image.rows = RgbaRows(std::vector<Rgba>(static_cast<size_t>(width) * height, colour));
  return WritePng(image);
}

// Quality 100 keeps the JPEG loss small enough for the colour tolerance used later. A failed write
// is reported here under its format name, before the bytes reach Picture.
Bytes QtEncoded(const QImage& image, const char* format) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (std::string(format) == "jpeg") writer.setQuality(100);
  EXPECT_TRUE(writer.write(image)) << format;
  return Bytes(data.begin(), data.end());
}

// All six colours differ, so a flipped row order, mirrored columns or exchanged channels would
// show up in a pixel comparison.
QImage ThreeByTwo() {
  QImage image(3, 2, QImage::Format_RGB32);
  image.setPixel(0, 0, qRgb(255, 0, 0));
  image.setPixel(1, 0, qRgb(0, 255, 0));
  image.setPixel(2, 0, qRgb(0, 0, 255));
  image.setPixel(0, 1, qRgb(0, 0, 0));
  image.setPixel(1, 1, qRgb(255, 255, 255));
  image.setPixel(2, 1, qRgb(10, 20, 30));
  return image;
}

int Load(Picture& p, const Bytes& bytes, CDC* dc = nullptr) {
  return p.LoadFromMemory(bytes.data(), static_cast<int>(bytes.size()), dc);
}

// The picture drawn at its natural size on a canvas of the colour.
COLORREF DrawnPixel(Picture& p, int x, int y, COLORREF background) {
  // The canvas leaves a margin of one pixel on each side. The picture is drawn at 1, 1, so its
  // pixel x, y is read back at x + 1, y + 1.
  Canvas c(p.GetWidth() + 2, p.GetHeight() + 2, background);
  p.Draw(nullptr, nullptr, &c.dc, 1, 1);
  return c.dc.GetPixel(x + 1, y + 1);
}

// Compares the channels one by one. A COLORREF holds red in the low byte and blue in the third, so
// a difference of whole values would weigh one step of blue as 65536 steps of red.
void ExpectNear(COLORREF actual, COLORREF expected, int tolerance, const char* what) {
  for (int shift : {0, 8, 16}) {
    int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
    EXPECT_NEAR(a, e, tolerance) << what << std::hex << " actual " << actual << " expected "
                                 << expected;
  }
}

// Works on its own copy, so the caller's good bytes can be patched again for another case. at()
// throws if a patch would run past the end.
Bytes Patched(Bytes bytes, size_t offset, std::initializer_list<std::uint8_t> values) {
  for (std::uint8_t v : values) bytes.at(offset++) = v;
  return bytes;
}

// Gives the index of the first adjacent pair, or npos. Testing i + 1 against the size keeps an
// empty vector from wrapping round, which size() - 1 would do.
size_t FindMarker(const Bytes& bytes, std::uint8_t a, std::uint8_t b) {
  for (size_t i = 0; i + 1 < bytes.size(); ++i)
    if (bytes[i] == a && bytes[i + 1] == b) return i;
  return std::string::npos;
}

// qRgba keeps the low 8 bits of each argument, so the ramps wrap on wide images: x = 43 gives 258,
// stored as 2.
QImage Gradient(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgba(x * 6, y * 8, (x * y) & 255, 255));
  return image;
}

// An icon file of one 256 x 256 entry whose image is the given data.
Bytes IconHolding(const Bytes& image) {
  // Icon files store their numbers with the lowest byte first.
  auto le32 = [](size_t v) {
    return Bytes{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                 static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
  };
  // These 14 bytes, the image size and the image offset make up the 6-byte header and one 16-byte
  // entry, which is why the image starts at offset 22. A width or height byte of 0 means 256.
  Bytes icon = {0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 32, 0};
  for (const Bytes& part : {le32(image.size()), le32(22), image})
    icon.insert(icon.end(), part.begin(), part.end());
  return icon;
}

}  // namespace

TEST(Picture, PngKeepsItsTransparency) {
  PngFixture image;
  image.width = 4;
  image.rows = RgbaRows({{0, 0, 0, 0}, {255, 0, 0, 128}, {1, 2, 3, 255}, {10, 200, 30, 255}});
  Picture p;
  ASSERT_EQ(Load(p, WritePng(image)), 1);
  EXPECT_EQ(p.GetWidth(), 4);
  EXPECT_EQ(p.GetHeight(), 1);
  EXPECT_EQ(DrawnPixel(p, 0, 0, kBlue), kBlue);  // transparent, not a black box
  // Alpha 128 of 255 keeps 128 parts of red and lets 127 parts of the background through. The
  // tolerance of 2 allows for rounding in the blend.
  ExpectNear(DrawnPixel(p, 1, 0, kBlue), RGB(128, 0, 127), 2, "half red over blue");
  ExpectNear(DrawnPixel(p, 1, 0, kWhite), RGB(255, 127, 127), 2, "half red over white");
  EXPECT_EQ(DrawnPixel(p, 2, 0, kWhite), 0u);  // the old background colour still gives black
  EXPECT_EQ(DrawnPixel(p, 3, 0, kWhite), RGB(10, 200, 30));
}

TEST(Picture, PngVariantsDecodeToTheSamePixels) {
  // The second pixel has alpha 0, so each variant must carry transparency as well as colour to
  // match the plain image.
  const std::vector<Rgba> reference = {{255, 0, 0, 255}, {0, 255, 0, 0},   {0, 0, 255, 255},
                                       {50, 60, 70, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}};
  PngFixture plain;
  plain.width = 3;
  plain.height = 2;
  plain.rows = RgbaRows(reference);

  PngFixture interlaced = plain;
  interlaced.interlaced = true;

  PngFixture deep = plain;
  deep.bitDepth = 16;
  deep.rows.clear();
  // Writing a byte twice makes the 16-bit sample v * 257, which scales back to exactly v: 50
  // becomes 0x3232 and then 50 again.
  for (const Rgba& p : reference)
    for (std::uint8_t v : {p.r, p.g, p.b, p.a}) deep.rows.insert(deep.rows.end(), {v, v});

  PngFixture indexed = plain;
  indexed.colourType = 3;  // palette
  indexed.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 50, 60, 70, 255, 255, 255, 0, 0, 0};
  // Only the first two palette entries get an alpha here; in a PNG the entries beyond the list are
  // opaque.
  indexed.alphas = {255, 0};
  indexed.rows = {0, 1, 2, 3, 4, 5};

  Picture expected;
  ASSERT_EQ(Load(expected, WritePng(plain)), 1);
  for (const PngFixture* variant : {&interlaced, &deep, &indexed}) {
    Picture p;
    ASSERT_EQ(Load(p, WritePng(*variant)), 1);
    ASSERT_EQ(p.GetWidth(), 3);
    ASSERT_EQ(p.GetHeight(), 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(DrawnPixel(p, x, y, kBlue), DrawnPixel(expected, x, y, kBlue)) << x << "," << y;
  }
  EXPECT_EQ(DrawnPixel(expected, 1, 0, kBlue), kBlue);

  // Grey of 2 bits becomes grey colour.
  PngFixture grey;
  grey.width = 4;
  grey.colourType = 0;
  grey.bitDepth = 2;
  // The byte is 00 01 10 11 in binary, one pixel for each pair of bits. A 2-bit level scales by
  // 85, so level 1 becomes 85 and level 3 becomes 255.
  grey.rows = {0x1B};  // levels 0, 1, 2, 3
  Picture g;
  ASSERT_EQ(Load(g, WritePng(grey)), 1);
  EXPECT_EQ(DrawnPixel(g, 0, 0, kBlue), 0u);
  EXPECT_EQ(DrawnPixel(g, 1, 0, kBlue), RGB(85, 85, 85));
  EXPECT_EQ(DrawnPixel(g, 3, 0, kBlue), kWhite);
}

TEST(Picture, OtherFormatsGoThroughTheLoader) {
  Picture gif;
  ASSERT_EQ(Load(gif, kGif), 1);
  EXPECT_EQ(gif.GetWidth(), 2);
  EXPECT_EQ(DrawnPixel(gif, 0, 0, kBlue), RGB(255, 0, 0));
  EXPECT_EQ(DrawnPixel(gif, 1, 0, kBlue), RGB(0, 255, 0));
  EXPECT_EQ(DrawnPixel(gif, 0, 1, kBlue), RGB(0, 0, 255));
  EXPECT_EQ(DrawnPixel(gif, 1, 1, kBlue), kWhite);
  EXPECT_NE(OleLoadPicture(kGif.data(), kGif.size()), nullptr);

  for (const char* format : {"bmp", "ico"}) {
    Picture p;
    ASSERT_EQ(Load(p, QtEncoded(ThreeByTwo(), format)), 1) << format;
    EXPECT_EQ(p.GetWidth(), 3) << format;
    EXPECT_EQ(p.GetHeight(), 2) << format;
    EXPECT_EQ(DrawnPixel(p, 0, 0, kBlue), RGB(255, 0, 0)) << format;
    EXPECT_EQ(DrawnPixel(p, 1, 1, kBlue), kWhite) << format;
    EXPECT_EQ(DrawnPixel(p, 2, 1, kBlue), RGB(10, 20, 30)) << format;
  }
  // One flat colour has no edges for the JPEG encoder to blur, so a small tolerance is enough.
  QImage orange(16, 8, QImage::Format_RGB32);
  orange.fill(qRgb(250, 120, 10));
  Picture jpeg;
  ASSERT_EQ(Load(jpeg, QtEncoded(orange, "jpeg")), 1);
  EXPECT_EQ(jpeg.GetWidth(), 16);
  ExpectNear(DrawnPixel(jpeg, 5, 5, kBlue), RGB(250, 120, 10), 6, "jpeg");
  // Whole data with a missing trailer or bytes after the end still load.
  Bytes noTrailer(kGif.begin(), kGif.end() - 1);
  EXPECT_EQ(Load(gif, noTrailer), 1);
  Bytes padded = QtEncoded(orange, "jpeg");
  padded.insert(padded.end(), 16, 0);
  EXPECT_EQ(Load(jpeg, padded), 1);
  // A PNG is not the loader's: it takes the PNG path.
  Bytes png = SolidPng(2, 2, {9, 9, 9, 255});
  EXPECT_EQ(OleLoadPicture(png.data(), png.size()), nullptr);
}

TEST(Picture, UnreadableDataLeavesTheHolderEmpty) {
  Picture p;
  // A good picture is loaded first, so the zero sizes and the null pointer below prove that a
  // failed load drops the old picture.
  ASSERT_EQ(Load(p, kGif), 1);
  // The fixed seed makes the noise repeatable from run to run with the same C library.
  std::srand(7);
  Bytes noise(300);
  for (auto& b : noise) b = static_cast<std::uint8_t>(std::rand());
  // A placeable metafile and an enhanced metafile header: not readable here.
  Bytes wmf = {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 0x10, 0, 0x10, 0, 0x60, 0, 0, 0, 0, 0, 0, 0};
  Bytes emf(88, 0);
  emf[0] = 1;
  emf[40] = ' ';
  emf[41] = 'E';
  emf[42] = 'M';
  emf[43] = 'F';
  // Qt has a reader for XPM, so this text is well-formed input that must still be turned down.
  const std::string xpmText = "/* XPM */\nstatic char*x[]={\"1 1 1 1\",\"a c #ff0000\",\"a\"};\n";
  Bytes xpm(xpmText.begin(), xpmText.end());
  for (const Bytes* bad : {&noise, &wmf, &emf, &xpm}) {
    EXPECT_EQ(Load(p, *bad), 0);
    EXPECT_EQ(p.GetWidth(), 0);
    EXPECT_EQ(p.GetHeight(), 0);
    EXPECT_EQ(p.picture, nullptr);
  }
  EXPECT_EQ(p.LoadFromMemory(nullptr, 10, nullptr), 0);
  EXPECT_EQ(p.LoadFromMemory(kGif.data(), -1, nullptr), 0);
  Canvas c(4, 4);
  EXPECT_EQ(p.Draw(nullptr, nullptr, &c.dc, 0, 0), 0);
  // The holder is usable again after the failures, so the 0 from the next Draw comes from the null
  // context and not from an empty picture.
  ASSERT_EQ(Load(p, kGif), 1);
  EXPECT_EQ(p.Draw(nullptr, nullptr, nullptr, 0, 0), 0);
}

TEST(Picture, CorruptTruncatedAndHostileFilesFailToLoad) {
  Bytes png = SolidPng(40, 30, {200, 10, 10, 255});
  Bytes bmp = QtEncoded(Gradient(40, 30), "bmp");
  Bytes jpeg = QtEncoded(Gradient(40, 30), "jpeg");
  Bytes ico = QtEncoded(Gradient(40, 30), "ico");
  // FF C0 opens the baseline frame header. Two marker bytes, two length bytes and one precision
  // byte precede the height and width, hence the patch at sof + 5; they are stored high byte
  // first, so FD E8 is 65000.
  size_t sof = FindMarker(jpeg, 0xFF, 0xC0);
  ASSERT_NE(sof, std::string::npos);
  Bytes badCrc = png;
  // The closing IEND chunk takes 12 bytes and the checksum of the image data the 4 before it, so
  // the byte 20 from the end is still covered by that checksum.
  badCrc[badCrc.size() - 20] ^= 0x55;  // inside the image data
  // In the GIF, offset 6 holds the screen size and offset 30 the size of the image itself, so the
  // two claims are tested apart. A BMP has its width at offset 18 and its height at 22, low byte
  // first: A0 86 01 00 is 100000. 16000 x 16800 is 268,800,000 pixels, just over the 268,435,456
  // of 2^28.
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"png claiming 100000 x 100000", ForgedPngHeader(100000, 100000)},
      {"png claiming 20000 x 1", ForgedPngHeader(20000, 1)},
      {"png claiming 16000 x 16800 (over 2^28 pixels)", ForgedPngHeader(16000, 16800)},
      {"png claiming 0 x 5", ForgedPngHeader(0, 5)},
      {"png truncated", Bytes(png.begin(), png.begin() + png.size() / 2)},
      {"png with a damaged chunk", badCrc},
      {"png signature only", Bytes(png.begin(), png.begin() + 8)},
      {"gif claiming 65535 x 65535", Patched(kGif, 6, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"gif image claiming 65535 x 65535", Patched(Patched(kGif, 6, {0xFF, 0xFF, 0xFF, 0xFF}), 30, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"gif truncated in its palette", Bytes(kGif.begin(), kGif.begin() + 20)},
      {"gif truncated in its image data", Bytes(kGif.begin(), kGif.begin() + 39)},
      {"bmp claiming 100000 x 100000", Patched(bmp, 18, {0xA0, 0x86, 0x01, 0x00, 0xA0, 0x86, 0x01, 0x00})},
      {"bmp claiming 20000 x 20000", Patched(bmp, 18, {0x20, 0x4E, 0, 0, 0x20, 0x4E, 0, 0})},
      {"bmp truncated in its header", Bytes(bmp.begin(), bmp.begin() + 40)},
      {"bmp truncated in its pixels", Bytes(bmp.begin(), bmp.end() - 100)},
      {"jpeg claiming 65000 x 65000", Patched(jpeg, sof + 5, {0xFD, 0xE8, 0xFD, 0xE8})},
      {"jpeg truncated in its header", Bytes(jpeg.begin(), jpeg.begin() + 100)},
      {"jpeg truncated in its scan", Bytes(jpeg.begin(), jpeg.end() - 10)},
      {"ico holding a png claiming 100000 x 100000", IconHolding(ForgedPngHeader(100000, 100000))},
      {"ico truncated", Bytes(ico.begin(), ico.begin() + 30)},
  };
  for (const Case& k : cases) {
    Picture p;
    EXPECT_EQ(Load(p, k.bytes), 0) << k.what;
    EXPECT_EQ(p.GetWidth(), 0) << k.what;
  }
}

// A valid PNG of a few kilobytes may claim gigabytes of pixels: it is refused before anything is
// allocated for them, and every format keeps to the one budget of Qt's image readers.
TEST(Picture, EveryFormatKeepsToThePixelMemoryBudget) {
  // 16384 x 16384 is exactly 2^28 pixels, or 1 GiB at four bytes each, so this case does not
  // depend on exceeding that pixel count.
  Bytes huge = BlankPng(16384, 16384);
  EXPECT_LT(huge.size(), 64u * 1024);
  Picture p;
  EXPECT_EQ(Load(p, huge), 0);
  EXPECT_EQ(p.GetWidth(), 0);

  // The limit belongs to the whole process, so it is saved here and restored after the cases.
  const int defaultLimit = QImageReader::allocationLimit();
  QImageReader::setAllocationLimit(1);  // 1 MiB: 262,144 pixels
  // 512 x 512 and 1024 x 256 both make 262,144 pixels and fill the budget exactly. One more row
  // exceeds it, which fixes the boundary as inclusive for both formats.
  struct Case {
    const char* what;
    Bytes bytes;
    int loads;
  } cases[] = {
      {"png at the budget", BlankPng(512, 512), 1},
      {"png one row over", BlankPng(512, 513), 0},
      {"bmp at the budget", QtEncoded(Gradient(1024, 256), "bmp"), 1},
      {"bmp one row over", QtEncoded(Gradient(1024, 257), "bmp"), 0},
  };
  for (const Case& k : cases) {
    Picture q;
    EXPECT_EQ(Load(q, k.bytes), k.loads) << k.what;
  }
  QImageReader::setAllocationLimit(defaultLimit);
  Picture back;
  // The same size that was refused above loads under the restored limit, so the limit is what
  // refused it and it is not remembered from an earlier load.
  EXPECT_EQ(Load(back, BlankPng(512, 513)), 1);
  EXPECT_EQ(back.GetWidth(), 512);
}

// Linux gives ru_maxrss in kilobytes. It is a high-water mark that does not fall when memory is
// freed, so the difference of two readings is the growth beyond the earlier peak.
long PeakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A picture file is read no further than a picture within the pixel budget reaches: a 1.5 GB
// file is refused unread, and one whose header claims too many pixels once its header is read.
// The files are sparse: they take no room on the disk.
TEST(Picture, AFileIsReadOnlyAsFarAsThePixelBudgetReaches) {
  // The first case starts with a complete small PNG, so its size alone must get it refused. The
  // others start with headers that claim too many pixels.
  struct Case {
    const char* what;
    Bytes start;
    std::uintmax_t size;
  } cases[] = {
      {"1.5 GB starting with a small png", SolidPng(4, 4, {1, 2, 3, 255}), 1536ull << 20},
      {"200 MB whose png header claims 100000 x 100000", ForgedPngHeader(100000, 100000), 200ull << 20},
      {"200 MB whose gif image claims 65535 x 65535",
       Patched(Patched(kGif, 6, {0xFF, 0xFF, 0xFF, 0xFF}), 30, {0xFF, 0xFF, 0xFF, 0xFF}), 200ull << 20},
  };
  const std::string path = testing::TempDir() + "picture_test_large.bin";
  for (const Case& c : cases) {
    {
      // The inner scope closes the stream, so the start bytes are in the file before it is
      // extended. Truncating removes what the previous case left under the same path.
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(c.start.data()), static_cast<std::streamsize>(c.start.size()));
    }
    std::filesystem::resize_file(path, c.size);
    const long before = PeakResidentKilobytes();
    Picture p;
    EXPECT_EQ(p.LoadFromFile(path.c_str(), nullptr), 0) << c.what;
    EXPECT_EQ(p.GetWidth(), 0) << c.what;
    // The bound is 32 MiB, far below the smallest file of 200 MB, so holding a whole file in
    // memory would break it.
    EXPECT_LT(PeakResidentKilobytes() - before, 32 * 1024) << c.what;
  }
  std::remove(path.c_str());
}

TEST(Picture, PixelSizeFollowsTheContextResolution) {
  Bytes png = SolidPng(96, 48, {0, 0, 0, 255});
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SetPixelsPerInch(96, 96);
  Picture p;
  ASSERT_EQ(Load(p, png, &dc), 1);
  EXPECT_EQ(p.GetWidth(), 96);
  EXPECT_EQ(p.GetHeight(), 48);
  // There are 2540 of these units to an inch: 96 pixels at 96 per inch are one inch, and 48 pixels
  // are half of one.
  EXPECT_EQ(p.himetricWidth, 2540);
  EXPECT_EQ(p.himetricHeight, 1270);
  dc.SetPixelsPerInch(192, 144);
  ASSERT_EQ(Load(p, png, &dc), 1);
  // The physical size stays and the pixel size follows each axis: 2540 units at 192 per inch give
  // 192 pixels, and 1270 at 144 give 72.
  EXPECT_EQ(p.GetWidth(), MulDiv(2540, 192, 2540));
  EXPECT_EQ(p.GetHeight(), MulDiv(1270, 144, 2540));
  EXPECT_EQ(p.dataSize, static_cast<int>(png.size()));
}

TEST(Picture, DrawFitsIntoTheTargetAnchoredTopLeft) {
  constexpr COLORREF kRed = RGB(255, 0, 0);
  Picture p;
  ASSERT_EQ(Load(p, SolidPng(100, 50, {255, 0, 0, 255})), 1);
  // The source is 100 x 50, and the smaller of the two scales wins while the aspect is kept. A 40
  // x 40 target gives a scale of 0.4 and a drawing of 40 x 20; a 20 x 100 target gives 0.2 and 20
  // x 10. The target's own corner is added to the 5, 7 of the call, so 10, 10 becomes 15, 17.
  struct Case {
    int keepAspect;
    RECT target;
    RECT drawn;
  } cases[] = {
      {1, {0, 0, 40, 40}, {5, 7, 45, 27}},
      {1, {0, 0, 200, 50}, {5, 7, 105, 57}},
      {0, {0, 0, 200, 50}, {5, 7, 205, 57}},
      {1, {10, 10, 30, 110}, {15, 17, 35, 27}},
  };
  for (const Case& k : cases) {
    Canvas c(260, 160);
    p.keepAspect = k.keepAspect;
    ASSERT_EQ(p.Draw(&k.target, nullptr, &c.dc, 5, 7), 1);
    CRect drawn(k.drawn);
    // The number of red pixels together with two opposite corners pins the drawn rectangle, so
    // nothing may be painted outside it.
    EXPECT_EQ(c.Count(kRed), drawn.Width() * drawn.Height()) << drawn.Width() << "x" << drawn.Height();
    EXPECT_EQ(c.dc.GetPixel(drawn.left, drawn.top), kRed);
    EXPECT_EQ(c.dc.GetPixel(drawn.right - 1, drawn.bottom - 1), kRed);
  }
  Canvas natural(120, 70);
  p.Draw(nullptr, nullptr, &natural.dc, 3, 4);
  EXPECT_EQ(natural.Count(kRed), 5000);
  EXPECT_EQ(natural.dc.GetPixel(3, 4), kRed);
  // The last column is 3 + 100 - 1 and the last row 4 + 50 - 1.
  EXPECT_EQ(natural.dc.GetPixel(102, 53), kRed);
}

TEST(Picture, SourceRectangleTakesTheTopLeftPartUpright) {
  PngFixture image;
  image.width = 4;
  image.height = 2;
  image.rows = RgbaRows({{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 9, 9, 255},
                        {1, 1, 1, 255}, {7, 7, 7, 255}, {8, 8, 8, 255}, {6, 6, 6, 255}});
  Picture p;
  ASSERT_EQ(Load(p, WritePng(image)), 1);
  Canvas c(8, 4);
  RECT target{0, 0, 2, 1};
  // Its size is 2 x 1. Honouring its position would draw the greys 8 and 6, and an upside-down
  // read would start with the grey 1, so red and green rule out both.
  RECT source{2, 1, 4, 2};  // only its size counts
  p.Draw(&target, &source, &c.dc, 0, 0);
  EXPECT_EQ(c.dc.GetPixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(c.dc.GetPixel(1, 0), RGB(0, 255, 0));
  EXPECT_EQ(c.dc.GetPixel(2, 0), kWhite);
  EXPECT_EQ(c.dc.GetPixel(0, 1), kWhite);
}

TEST(Picture, RenderToBitmapGreysOrFillsWithTheColour) {
  PngFixture image;
  image.width = 7;
  // Each pixel stands for one branch of the grey conversion: an ordinary colour, both sides of the
  // limit at 215, a near white, black, pure white and a transparent pixel.
  image.rows = RgbaRows({{200, 100, 50, 255}, {215, 215, 215, 255}, {214, 214, 214, 255},
                        {255, 250, 240, 255}, {0, 0, 0, 255}, {255, 255, 255, 255},
                        {0, 0, 0, 0}});
  Picture p;
  ASSERT_EQ(Load(p, WritePng(image)), 1);
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  const COLORREF background = RGB(0, 128, 0);

  CBitmap grey;
  COLORREF colour = background;
  // With a last argument of 0 the expected greys are the luminance plus 40, capped at 255: 0.299 *
  // 200 + 0.587 * 100 + 0.114 * 50 = 124.2 becomes 164, and 214 becomes 254.
  ASSERT_EQ(p.RenderToBitmap(&grey, &screen, colour, 0), 1);
  EXPECT_EQ(colour, background);
  CDC read;
  read.CreateCompatibleDC(&screen);
  read.SelectObject(&grey);
  EXPECT_EQ(grey.Width(), 7);
  EXPECT_EQ(read.GetPixel(0, 0), RGB(164, 164, 164));  // L = 124.2
  EXPECT_EQ(read.GetPixel(1, 0), RGB(255, 255, 255));  // L = 215: 255 either way
  EXPECT_EQ(read.GetPixel(2, 0), RGB(254, 254, 254));
  EXPECT_EQ(read.GetPixel(3, 0), RGB(255, 255, 255));  // L above 215
  EXPECT_EQ(read.GetPixel(4, 0), 0u);                  // black stays
  EXPECT_EQ(read.GetPixel(5, 0), background);          // white shows the background
  EXPECT_EQ(read.GetPixel(6, 0), background);          // so does a transparent pixel

  CBitmap plain;
  colour = RGB(10, 20, 30);
  // With 1 the colours stay as they are. White stays white too, and only the transparent pixel
  // takes the given colour.
  ASSERT_EQ(p.RenderToBitmap(&plain, &screen, colour, 1), 1);
  EXPECT_EQ(colour, RGB(10, 20, 30));
  read.SelectObject(&plain);
  EXPECT_EQ(read.GetPixel(0, 0), RGB(200, 100, 50));
  EXPECT_EQ(read.GetPixel(5, 0), kWhite);
  EXPECT_EQ(read.GetPixel(6, 0), RGB(10, 20, 30));

  Picture empty;
  CBitmap nothing;
  colour = RGB(1, 2, 3);
  // An empty picture counts as success, yet no bitmap is created, so a caller must check the
  // bitmap and not only the result.
  EXPECT_EQ(empty.RenderToBitmap(&nothing, &screen, colour, 0), 1);
  EXPECT_EQ(colour, RGB(1, 2, 3));
  EXPECT_FALSE(nothing.IsValid());
  EXPECT_EQ(p.RenderToBitmap(nullptr, &screen, colour, 1), 0);
  EXPECT_EQ(p.RenderToBitmap(&plain, nullptr, colour, 1), 0);
}

TEST(Picture, LoadsFromFilesAndFileUrls) {
  Bytes png = SolidPng(3, 3, {1, 200, 3, 255});
  std::string path = testing::TempDir() + "picture_test.png";
  {
    // The inner scope closes the stream, so the whole PNG is on disk before it is loaded.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  Picture p;
  EXPECT_EQ(p.LoadFromFile(path.c_str(), nullptr), 1);
  EXPECT_EQ(p.GetWidth(), 3);
  // The missing file follows a successful load, so the width of 0 shows that the old picture is
  // gone.
  EXPECT_EQ(p.LoadFromFile((path + ".missing").c_str(), nullptr), 0);
  EXPECT_EQ(p.GetWidth(), 0);
  EXPECT_EQ(p.LoadFromFile(nullptr, nullptr), 0);
  EXPECT_EQ(p.LoadFromFile("/dev/zero", nullptr), 0);  // never read without end
  EXPECT_EQ(p.LoadFromFile(testing::TempDir().c_str(), nullptr), 0);

  // Through the request function: a file URL and a plain path load, a failed request loads
  // nothing, not even a file named like the URL.
  EXPECT_EQ(p.LoadFromURL(("file://" + path).c_str(), nullptr), 1);
  EXPECT_EQ(p.GetWidth(), 3);
  EXPECT_EQ(p.LoadFromURL(path.c_str(), nullptr), 1);
  // The failed request must also clear the picture that the plain path has just loaded.
  EXPECT_EQ(p.LoadFromURL("http://127.0.0.1:1/picture.png", nullptr), 0);
  EXPECT_EQ(p.GetWidth(), 0);
  EXPECT_EQ(p.LoadFromURL("", nullptr), 0);
  std::remove(path.c_str());
}
