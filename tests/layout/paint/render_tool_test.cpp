// The render tool run as a program: the picture, the XHTML on standard output, the exit codes.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/well_formed.h"

namespace {

// The tests start the render tool as a separate process and judge it only by its exit code, its
// two output streams and the picture file it leaves. Render puts the program's path before the
// arguments; input files are written to a ScratchFolder that belongs to the test. Exit code 0
// means the page was rendered, 1 that a document, style sheet or picture was refused, and 2 that
// the command line was wrong.
const std::string kSample = QN_SOURCE_DIR "/resources/html/IDR_SAMPLE.html";

ProgramResult Render(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), QN_RENDER_TOOL);
  return RunProgram(arguments, "", true);
}

// Only the low 24 bits are compared, so the alpha of the picture's format does not matter.
int CountColour(const QImage& image, QRgb colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
  return n;
}

TEST(RenderTool, RendersTheSampleToAPictureOfTheWidthAndPrintsItsXhtml) {
  ScratchFolder folder;
  std::string png = folder / "sample.png";
  ProgramResult compact = Render({"--width", "320", "--png", png, kSample});
  ASSERT_EQ(compact.exitCode, 0) << compact.errors;
  EXPECT_WELL_FORMED(compact.output);
  EXPECT_NE(compact.output.find("<h1>Quillnote sample document</h1>"), std::string::npos);
  // Without --flags the XHTML is written without indentation, so one tab anywhere would show that
  // the indented form was used. The second run asks for that form and looks for the line break and
  // tab before body.
  EXPECT_EQ(compact.output.find('\t'), std::string::npos);
  QImage picture(QString::fromStdString(png));
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.width(), 320);
  EXPECT_GT(picture.height(), 300);
  EXPECT_GT(CountColour(picture, qRgb(0xEE, 0xF3, 0xFA)), 1000);  // the floated box's ground

  ProgramResult indented = Render({"--flags", "1", kSample});
  ASSERT_EQ(indented.exitCode, 0) << indented.errors;
  EXPECT_WELL_FORMED(indented.output);
  EXPECT_NE(indented.output.find("\r\n\t<body>"), std::string::npos);
}

TEST(RenderTool, AStyleSheetGivenReplacesTheBuiltInOne) {
  ScratchFolder folder;
  std::string page = folder.Write("page.html", "<p>coloured</p>");
  std::string css = folder.Write("red.css", "p { background-color: #ff0000; height: 40px }");
  std::string png = folder / "page.png";
  ProgramResult result = Render({"--width", "200", "--css", css, "--png", png, page});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  QImage picture(QString::fromStdString(png));
  ASSERT_FALSE(picture.isNull());
  // The paragraph is 40 pixels high on a page 200 wide. Asking for 150 x 40 = 6000 red pixels
  // leaves room for margins and for the pixels its text covers.
  EXPECT_GE(CountColour(picture, qRgb(0xFF, 0, 0)), 150 * 40);

  // The page is the one that has just been rendered, so the failure can only come from the missing
  // style sheet.
  result = Render({"--css", folder / "none.css", page});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.errors.find("cannot read the style sheet " + (folder / "none.css")), std::string::npos)
      << result.errors;
}

TEST(RenderTool, ADocumentItCannotReadOrLoadExitsWithOneAndSaysWhy) {
  ScratchFolder folder;
  std::string broken = folder.Write("broken.html", "<html><body><p>x</p></body>");
  // The text after a NUL byte is not lost by a cut: the whole file is refused.
  std::string nul = folder.Write("nul.html", std::string("<p>before</p>\0<p>after</p>", 27));
  std::string zeros = folder.Write("zeros.html", std::string(64, '\0'));
  std::string deep;
  // Every div is closed again, so the markup is well formed and only its depth is refused: 5000
  // levels against the 4096 allowed.
  for (int i = 0; i < 5000; ++i) deep += "<div>";
  for (int i = 0; i < 5000; ++i) deep += "</div>";
  std::string tooDeep = folder.Write("deep.html", deep);
  // Each message is searched for as a part of the error output, so a case may end before the
  // reason, as the one for the unclosed html element does.
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{folder / "missing.html"}, "quillnote-render: cannot read " + (folder / "missing.html")},
      {{folder.path()}, "quillnote-render: cannot read " + folder.path()},
      {{broken}, "quillnote-render: " + broken + " is not a document the editor can load: "},
      {{nul}, "quillnote-render: " + nul + " is not a document the editor can load: The text holds a NUL"},
      {{zeros}, "quillnote-render: " + zeros + " is not a document the editor can load: The text holds a NUL"},
      {{tooDeep}, "quillnote-render: " + tooDeep + " is not a document the editor can load: "
                  "The elements of the document nest more than 4096 levels deep."},
      {{"--png", folder / "no/such/folder.png", kSample},
       "quillnote-render: cannot write " + (folder / "no/such/folder.png")},
  };
  for (const Case& c : cases) {
    ProgramResult result = Render(c.arguments);
    EXPECT_EQ(result.exitCode, 1) << c.message;
    EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
    // Standard output stays empty even when only the picture could not be written, so a caller
    // never takes the XHTML of a failed run for a result.
    EXPECT_EQ(result.output, "") << c.message;
  }
}

// Pages of thousands of millions of pixels are refused at once with their size; a very wide one
// within the budget is written.
TEST(RenderTool, APageLargerThanThePictureBudgetIsRefusedWithItsSize) {
  ScratchFolder folder;
  for (const char* markup : {"<img src=\"a.png\" width=\"2147483647\" height=\"2147483647\"/>",
                             "<div style=\"border: 999999999px solid red\"></div>"}) {
    std::string page = folder.Write("big.html", std::string("<html><body>") + markup + "</body></html>");
    ProgramResult result = Render({"--png", folder / "big.png", page});
    EXPECT_EQ(result.exitCode, 1) << markup;
    // The size depends on margins and on limits in layout, so the pattern asks for two numbers
    // without fixing them.
    EXPECT_TRUE(std::regex_search(result.errors, std::regex("the page is [0-9]+ x [0-9]+ pixels, larger than a "
                                                            "picture is written for")))
        << result.errors;
    // The refusal comes before the file is created, so no empty or partial picture is left behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "big.png")) << markup;
  }
  std::string wide = folder.Write("wide.html", "<html><body><hr style=\"width: 20000px\"/></body></html>");
  ProgramResult result = Render({"--png", folder / "wide.png", wide});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  QImage picture(QString::fromStdString(folder / "wide.png"));
  // The picture grows to the width of the content; margins around the rule may make it wider than
  // 20000, hence no exact width.
  EXPECT_GE(picture.width(), 20000);
}

TEST(RenderTool, AWrongCommandLineExitsWithTwoAndShowsTheUsage) {
  // In turn: no document, an option without its value, a width of zero, a width and flags that are
  // not numbers, an unknown option, and two documents where one is taken.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--width"},
      {"--width", "0", kSample},
      {"--width", "wide", kSample},
      {"--flags", "zz", kSample},
      {"--colour", "red", kSample},
      {kSample, kSample},
  };
  for (const auto& arguments : cases) {
    ProgramResult result = Render(arguments);
    // The sample itself can be read, so code 2 shows that the arguments were rejected before any
    // rendering.
    EXPECT_EQ(result.exitCode, 2) << result.errors;
    EXPECT_NE(result.errors.find("usage: quillnote-render [--width N]"), std::string::npos) << result.errors;
    EXPECT_EQ(result.output, "");
  }
}

}  // namespace
