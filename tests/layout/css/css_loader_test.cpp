/*
 * Follows style sheets from their source, which can be plain text, a local file, the cache or a
 * scripted server, to the linked list of rules they leave in a StyleSheet. Each load appends to
 * that list, and the tests walk it from Head() to compare selectors, the kept declaration texts
 * and the parsed blocks. Sheets loaded from a path or address also have their background images
 * resolved against it. Broken input is expected to yield the rules that could still be read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "control/tarvo_xeditor_ctrl.h"
#include "foundation/services/process_values.h"
#include "layout/css/css_loader.h"
#include "layout/css/css_rule_parser.h"
#include "layout/css/style_rule.h"
#include "tests/support/md5_of.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_http_server.h"

namespace {

class CssLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProcessValues::Reset();
    // Points the cache at a scratch folder, so the tests can plant cached files there and see
    // whether they were removed.
    control.cacheFolder = dir.path();
  }
  void TearDown() override { ProcessValues::Reset(); }

  // Loads into the shared sheet without clearing it, so a second call in the same test adds rules
  // behind the first ones.
  void LoadText(const char* css) { LoadStyleSheet(sheet, css, kSheetText, 0, fetch); }

  // The selector texts of the sheet, joined by "|".
  std::string Selectors() const {
    std::string out;
    for (StyleRule* r = sheet.Head(); r; r = r->next) {
      if (!out.empty()) out += '|';
      out += r->selectorText;
    }
    return out;
  }

  ScratchFolder dir;
  CTarvoXEditorCtrl control;
  ControlServices* fetch = &control;
  StyleSheet sheet;
};

TEST_F(CssLoaderTest, StatementAtRulesEndAtTheirSemicolon) {
  LoadText("@import url(a.css); p { color: red }\n"
           "@charset \"x;y\";\n@import 'b.css';\nq { color: blue }");
  // The semicolon inside the quoted charset must not end that statement, or the rest of it would
  // spoil the selector of q.
  EXPECT_EQ(Selectors(), "p|q");
  ASSERT_NE(sheet.Head(), nullptr);
  EXPECT_EQ(sheet.Head()->declarations.color, 0x0000FF);
}

TEST_F(CssLoaderTest, OnlyScreenMediaBlocksAreRead) {
  LoadText("@media screen { a { color: red } b { color: red } }\n"
           "@MEDIA ALL { c { color: red } }\n"
           "@media screen, print { d { color: red } }\n"
           "@media print { e { color: red } }\n"
           "@font-face { font-family: x }\n"
           "@page { margin: 1cm } f { color: red }");
  // A media list such as "screen, print" is skipped although it names screen; only a lone screen
  // or all, in upper or lower case, is entered. The f after the page block shows that skipping
  // stops at the right brace.
  EXPECT_EQ(Selectors(), "a|b|c|f");
}

TEST_F(CssLoaderTest, RulesKeepTheirTextAndActOnTheirBlock) {
  std::string body;
  for (int i = 0; i < 30; ++i) body += "margin-left: " + std::to_string(i) + "px; ";
  body += "color: red";
  LoadText(("  h1 , .big {" + body + "}").c_str());
  StyleRule* rule = sheet.Head();
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(rule->selectorText, "h1 , .big");
  ASSERT_EQ(rule->selectors.size(), 2u);
  EXPECT_EQ(rule->selectors[0].text, "h1");
  EXPECT_EQ(rule->selectors[1].text, ".big");
  // The kept list stops at 30 entries, all of them margins here. Its size is therefore no measure
  // of what acts on the block.
  EXPECT_EQ(rule->DeclarationCount(), 30);
  EXPECT_EQ(rule->kept[29].value, "29px");
  EXPECT_EQ(rule->declarations.margins[kSideLeft].value, 29);
  EXPECT_EQ(rule->declarations.colorSet, 1);  // the 31st still acts
  for (const BorderSide& side : rule->declarations.borders) {
    // A rule that never mentions borders has them preset to none with width 3, unlike a plain
    // StyleBlock.
    EXPECT_EQ(side.style, kBorderNone);
    EXPECT_EQ(side.width, 3);
  }
}

TEST_F(CssLoaderTest, KeptTextsAreCutOnCharacterBoundaries) {
  // The two-byte characters would end at bytes 201, 30 and 150 of selector, name and value. Each
  // is dropped whole, leaving 199, 28 and 148 bytes.
  std::string selector = std::string(199, 's') + "\xC3\xA9";
  std::string name = std::string(28, 'n') + "\xC3\xA9";
  std::string value = std::string(148, 'v') + "\xC3\xA9";
  LoadText((selector + " { " + name + ": " + value + " }").c_str());
  StyleRule* rule = sheet.Head();
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(rule->selectorText, std::string(199, 's'));
  EXPECT_EQ(rule->kept[0].name, std::string(28, 'n'));
  EXPECT_EQ(rule->kept[0].value, std::string(148, 'v'));
}

TEST_F(CssLoaderTest, SelectorsThatFailMarkTheRuleInvalid) {
  LoadText(">, b { color: red } p { color: blue }");
  StyleRule* rule = sheet.Head();
  ASSERT_NE(rule, nullptr);
  // One selector that can't be read marks the whole rule, but the rule stays in the list, keeps
  // its declarations and still has its other selector worked out.
  EXPECT_EQ(rule->invalid, 1);
  EXPECT_EQ(rule->kept[0].value, "red");
  EXPECT_GT(rule->selectors[1].specificity, 0u);
  EXPECT_EQ(rule->next->invalid, 0);
}

TEST_F(CssLoaderTest, QuotedBracesAndCommentMarkersStayText) {
  LoadText("p { -qn-marker-label: \"\\\"}\\\"\"; font-family: MyBreakElement }\n"
           "q { background: url(\"a/*b*/c.png\") } /* r { color: red } */ s { color: red }");
  ASSERT_EQ(Selectors(), "p|q|s");
  StyleRule* p = sheet.Head();
  // The kept text preserves quotes and backslashes as written, while the block holds the label
  // with both resolved. The brace between the escaped quotes doesn't close the rule.
  EXPECT_EQ(p->kept[0].value, "\"\\\"}\\\"\"");
  EXPECT_EQ(p->declarations.markerLabel, "\"}\"");
  EXPECT_EQ(p->declarations.face, "MyBreakElement");
  // Comment markers inside a quoted address are part of it, whereas the real comment after q
  // removes rule r.
  EXPECT_EQ(p->next->declarations.backgroundImage, "a/*b*/c.png");
}

TEST_F(CssLoaderTest, WebPagesAreRefusedInAnyCase) {
  EXPECT_TRUE(IsWebPage("<!DOCTYPE x><Html>"));
  // The tag has to begin within the first 500 characters: after 499 blanks it is still found,
  // after 500 it isn't.
  EXPECT_TRUE(IsWebPage(std::string(499, ' ') + "<hTmL"));
  EXPECT_FALSE(IsWebPage(std::string(500, ' ') + "<html"));
  std::string path = dir.Write("page.css", "<!DOCTYPE html>\n<HTML><body>p { color: red }");
  LoadStyleSheet(sheet, path.c_str(), kSheetDecide, 1, fetch);
  EXPECT_TRUE(sheet.IsEmpty());
  EXPECT_TRUE(std::filesystem::exists(path));  // a local sheet is never deleted
}

TEST_F(CssLoaderTest, ACachedWebPageIsDeletedFromTheCache) {
  const char* url = "http://h/css/s.css";
  // Cached files are named by the MD5 of their address, so this plants a page under the name the
  // loader looks for.
  std::string cached = dir.Write(Md5Of(url), "<Html><body>error</body></html>");
  control.enableCache = true;
  LoadStyleSheet(sheet, url, kSheetUrl, 1, fetch);
  EXPECT_TRUE(sheet.IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(cached));
}

TEST_F(CssLoaderTest, AFailedDownloadLeavesNoCacheFile) {
  ClearProxyEnvironment();
  ScriptedHttpServer server;
  // The body would be a valid sheet, so the empty result must come from the 404 status.
  server.Add(ScriptedHttpServer::Reply(404, "p { color: blue }"));
  std::string url = server.url("/css/s.css");
  std::string stale = dir.Write(Md5Of(url.c_str()), "p { color: red }");
  LoadStyleSheet(sheet, url.c_str(), kSheetDecide, 1, fetch);  // the cache is off: fetched
  EXPECT_TRUE(sheet.IsEmpty());
  // The older copy goes too, so a later load with the cache on can't pick it up.
  EXPECT_FALSE(std::filesystem::exists(stale));
}

TEST_F(CssLoaderTest, CachedSheetsAreReadAndResolvedAgainstTheirUrl) {
  const char* url = "http://h/css/s.css";
  // The three leading bytes are a UTF-8 byte order mark. If it weren't skipped, it would become
  // part of the selector "p".
  dir.Write(Md5Of(url), "\xEF\xBB\xBFp { background: url(i/x.png) }");
  control.enableCache = true;
  LoadStyleSheet(sheet, url, kSheetUrl, 1, fetch);
  ASSERT_EQ(Selectors(), "p");
  // Resolved against the address of the sheet, not against the cache file it was read from.
  EXPECT_EQ(sheet.Head()->declarations.backgroundImage, "http://h/css/i/x.png");
}

TEST_F(CssLoaderTest, OnlyTheRulesOfTheCurrentLoadAreResolved) {
  LoadText("a { background-image: url(a.png) }");
  std::string path = dir.Write("css/s.css",
                               "b { background: #fff url('i/x.png') no-repeat; color: red }\n"
                               "c { background-image: url(file:///tmp/y.png) }\n"
                               "d { background-image: url(http://o/z.png) }");
  LoadStyleSheet(sheet, path.c_str(), kSheetDecide, 1, fetch);
  ASSERT_EQ(Selectors(), "a|b|c|d");
  StyleRule* a = sheet.Head();
  StyleRule* b = a->next;
  StyleRule* c = b->next;
  // Rule a came from text, which has no base address. The second load must start resolving at its
  // own first rule, or a.png would wrongly get the folder of s.css.
  EXPECT_EQ(a->declarations.backgroundImage, "a.png");
  EXPECT_EQ(a->kept[0].value, "url(a.png)");
  std::string resolved = dir.path() + "/css/i/x.png";
  EXPECT_EQ(b->declarations.backgroundImage, resolved);
  // Only the address in the kept text is replaced, and it is put in double quotes; colour and
  // repeat around it survive.
  EXPECT_EQ(b->kept[0].value, "#fff url(\"" + resolved + "\") no-repeat");
  EXPECT_EQ(b->kept[1].value, "red");
  EXPECT_EQ(c->declarations.backgroundImage, "/tmp/y.png");
  EXPECT_EQ(c->next->declarations.backgroundImage, "http://o/z.png");
}

TEST_F(CssLoaderTest, ResolvingRewritesBlockAndKeptText) {
  LoadText("p { background: url(i/x.png) } q { background-image: url( 'j.png' ) }");
  // Works through the list from the rule it is given. Text loads don't do this by themselves, so
  // the call is needed here.
  ResolveBackgroundUrls(sheet.Head(), "proto://h/css/s.css");
  StyleRule* p = sheet.Head();
  EXPECT_EQ(p->declarations.backgroundImage, "proto://h/css/i/x.png");
  EXPECT_EQ(p->kept[0].value, "url(\"proto://h/css/i/x.png\")");
  EXPECT_EQ(p->next->kept[0].value, "url(\"proto://h/css/j.png\")");
}

TEST_F(CssLoaderTest, BadSheetsGiveWhatCanBeRead) {
  struct Case {
    std::string css;
    const char* selectors;
  };
  // Expected results read "count:selectors". A stray closing brace ends reading but keeps the
  // rules before it, an unclosed block is dropped, and a block without a selector still counts as
  // a rule, hence "1:".
  const Case cases[] = {
      {"p { color: red", "0:"},
      {"p { color: 'red } q { color: blue }", "0:"},
      {"}} p { color: red }", "0:"},
      {"p { color: red } } q { color: blue }", "1:p"},
      {"p { a { b { } } } q { }", "2:p|q"},
      {"/* open comment p { color: red }", "0:"},
      {"@media screen { p { color: red }", "0:"},
      {"@import", "0:"},
      {"{ color: red }", "1:"},
      {std::string(100000, '{') + std::string(100000, '}'), "1:"},
      {"p { \x01\x02\x7f\xff: \xfe; color: red }", "1:p"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.css.substr(0, 60));
    // A new sheet for each case, as loads would otherwise add up and change the count.
    StyleSheet fresh;
    LoadStyleSheet(fresh, c.css.c_str(), kSheetText, 0, fetch);
    std::string got;
    for (StyleRule* r = fresh.Head(); r; r = r->next) {
      if (!got.empty()) got += '|';
      got += r->selectorText;
    }
    EXPECT_EQ(std::to_string(fresh.Count()) + ":" + got, c.selectors);
  }
  LoadStyleSheet(sheet, nullptr, kSheetDecide, 1, fetch);
  LoadStyleSheet(sheet, dir.path().c_str(), kSheetUrl, 1, fetch);  // a folder
  LoadStyleSheet(sheet, "/no/such/sheet.css", kSheetDecide, 1, fetch);
  EXPECT_TRUE(sheet.IsEmpty());
}

TEST_F(CssLoaderTest, ABinaryFileIsReadUpToItsFirstZeroByte) {
  // The zero is appended as a character because inside the literal it would end the text before q.
  std::string bytes = std::string("p { color: red }") + '\0' + "q { color: blue }";
  std::string path = dir.Write("bin.css", bytes);
  LoadStyleSheet(sheet, path.c_str(), kSheetUrl, 0, fetch);
  EXPECT_EQ(Selectors(), "p");
}

TEST_F(CssLoaderTest, ManyRulesAreFreedWithoutRecursion) {
  std::string css;
  for (int i = 0; i < 100000; ++i) css += "p{}";
  {
    // The inner scope destroys the sheet within the test. Rules are linked through next, so
    // freeing them recursively would take one stack frame per rule, 100000 deep.
    StyleSheet big;
    LoadStyleSheet(big, css.c_str(), kSheetText, 0, fetch);
    EXPECT_EQ(big.Count(), 100000);
  }
}

}  // namespace
