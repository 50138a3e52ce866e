// Text as a reader sees it with the installed fonts: the face a weight draws, and the glyphs of
// every script an installed font covers.
#include <QFontDatabase>
#include <QFontInfo>
#include <QString>
#include <QStringList>

#include <cstring>
#include <string>
#include <vector>

#include "layout/style/style_queries.h"
#include "platform/gdi/gdi_constants.h"
#include "platform/gdi/internal/qt_font.h"
#include "platform/text_encoding.h"
#include "tests/layout/flow/layout_fixture.h"

namespace {

const struct {
  const char* script;
  const char* text;
} kScripts[] = {
    {"Latin", "Quick brown fox, naïve façade"},
    {"Greek", "Καλημέρα κόσμε"},
    {"Cyrillic", "Съешь же ещё этих булок"},
    {"Hebrew", "שלום עולם"},
    {"Arabic", "مرحبا بالعالم"},
};

// Private use: no installed font has a glyph for it, so it is drawn as the missing-glyph box.
constexpr char kNoGlyph[] = "\xEE\x80\x80";  // U+E000

class InstalledFontsTest : public LayoutTest {
 protected:
  // The installed fonts instead of fixed metrics.
  void SetUp() override { ResetFontSource(); }

  // The font request of the first text run of the markup, as layout made it.
  LOGFONT RunFont(const std::string& markup) {
    EXPECT_NE(Lay(markup), nullptr);
    Element* run = Find(tag_code::kText);
    return run ? ToLogFont(run->fontRequest) : LOGFONT{};
  }

  // The pixels of one character drawn alone in the font, black on white.
  static std::vector<COLORREF> Drawn(const LOGFONT& request, std::string_view character) {
    Canvas canvas(48, 48);
    CFont font;
    font.CreateFontIndirect(&request);
    canvas.dc.SelectObject(&font);
    canvas.dc.SetTextColor(0);
    canvas.dc.SetBkMode(TRANSPARENT);
    canvas.dc.TextOut(8, 8, character);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) pixels.push_back(canvas.dc.GetPixel(x, y));
    return pixels;
  }
};

// The weight layout asks for when nobody set one (a weight of 0 stored as 100) draws the
// regular face; an author's light weight draws light where the family has a light face.
TEST_F(InstalledFontsTest, AWeightNobodyChoseDrawsRegularAndAChosenLightOneLight) {
  const LOGFONT plain = RunFont("<p style=\"font-family: DejaVu Sans\">text</p>");
  EXPECT_EQ(plain.lfWeight, 100);
  EXPECT_EQ(QFontInfo(MakeQFont(plain)).weight(), QFont::Normal);
  const LOGFONT reset = RunFont(
      "<div style=\"font-family: DejaVu Sans; font-weight: bold\"><p style=\"font-weight: "
      "normal\">text</p></div>");
  EXPECT_EQ(QFontInfo(MakeQFont(reset)).weight(), QFont::Normal);
  // The tooltip's Arial of weight 100, as the dialogs ask for it.
  LOGFONT dialog;
  dialog.lfHeight = -12;
  dialog.lfWeight = 100;
  std::strcpy(dialog.lfFaceName, "Arial");
  EXPECT_EQ(QFontInfo(MakeQFont(dialog)).weight(), QFont::Normal);
  // Headings and header cells are bold by their tag, and their text inherits it.
  for (const char* markup : {"<h1 style=\"font-family: DejaVu Sans\">x</h1>",
                             "<table><tr><th style=\"font-family: DejaVu Sans\">x</th></tr></table>"})
    EXPECT_EQ(QFontInfo(MakeQFont(RunFont(markup))).weight(), QFont::Bold) << markup;

  if (!QFontDatabase::styles("DejaVu Sans").contains("ExtraLight"))
    GTEST_SKIP() << "no light face of DejaVu Sans is installed (fonts-dejavu-extra)";
  for (const char* weight : {"100", "200", "300"}) {
    const LOGFONT light = RunFont(std::string("<p style=\"font-family: DejaVu Sans; font-weight: ") +
                                  weight + "\">text</p>");
    EXPECT_LT(QFontInfo(MakeQFont(light)).weight(), QFont::Normal) << weight;
  }
}

// Each character of every script drawn in the body's font is a glyph of its own, never the box
// that stands for a missing one.
TEST_F(InstalledFontsTest, EveryScriptDrawsItsGlyphs) {
  for (const char* family : {"Arial", "DejaVu Sans", "Times New Roman", "sans-serif"}) {
    const LOGFONT font = RunFont(std::string("<p style=\"font-family: ") + family + "\">x</p>");
    const std::vector<COLORREF> box = Drawn(font, kNoGlyph);
    const std::vector<COLORREF> blank = Drawn(font, " ");
    for (const auto& sample : kScripts) {
      const std::string_view text = sample.text;
      for (size_t i = 0; i < text.size();) {
        size_t length = 1;
        CodePointAt(text, i, &length);
        const std::string_view character = text.substr(i, length);
        i += length;
        if (character == " " || character == ",") continue;
        const std::vector<COLORREF> drawn = Drawn(font, character);
        EXPECT_NE(drawn, box) << family << ", " << sample.script << ": " << character;
        EXPECT_NE(drawn, blank) << family << ", " << sample.script << ": " << character;
      }
    }
  }
}

}  // namespace
