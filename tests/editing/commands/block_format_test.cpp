// The block format: kinds and modes at the caret and over selections.
#include "tests/editing/commands/command_fixture.h"

namespace {

using Attributes = std::vector<StyleItem::Attribute>;

TEST_F(CommandTest, TheBlockFormatByKindAndMode) {
  struct Row {
    const char* title;
    const char* start;
    // In these rows 1 stands for p, 2 for h1, 3 for h2, 8 for blockquote and 10 for address.
    int kind;
    // Mode 0 toggles a heading the block already has, so h1 on an h1 gives a p, while mode 2
    // leaves an h2 alone when h1 is asked for. Mode 3 wraps in a blockquote and mode 4 takes the
    // block out of one.
    int mode;
    Attributes attributes;
    const char* expected;
    // Only the row where nothing changes expects 0. Dissolving a one-block blockquote gives -1,
    // but splitting one of three blocks gives 1.
    int result;
  } rows[] = {
      {"h1 on a paragraph", "<p>a|b</p>", 2, 0, {}, "<h1>a|b</h1>", 1},
      {"h1 on an h1 gives a paragraph", "<h1>a|b</h1>", 2, 0, {}, "<p>a|b</p>", 1},
      {"address on a paragraph in a cell",
       "<table><tbody><tr><td><p>a|b</p></td></tr></tbody></table>", 10, 0, {},
       "<table><tbody><tr><td><address>a|b</address></td></tr></tbody></table>", 2},
      {"a blockquote wraps", "<p>a|b</p>", 8, 3, {}, "<blockquote><p>a|b</p></blockquote>", 2},
      {"a blockquote of one block goes", "<blockquote><p>a|b</p></blockquote>", 8, 4, {},
       "<p>a|b</p>", -1},
      {"only the start's block leaves a blockquote of two",
       "<blockquote><p>a</p><p>b|c</p><p>d</p></blockquote>", 8, 4, {},
       "<blockquote><p>a</p></blockquote><p>b|c</p><blockquote><p>d</p></blockquote>", 1},
      {"a p item of another class replaces the paragraph", "<p class=\"b\">a|b</p>", 1, 0,
       {{"class", "a"}}, "<p class=\"a\">a|b</p>", 1},
      {"the same p item applied again keeps it", "<p class=\"a\" id=\"x\">a|b</p>", 1, 1,
       {{"class", "a"}}, "<p class=\"a\">a|b</p>", 1},
      {"mode 0 on a body paragraph replaces its attributes", "<p class=\"indent\">a|b</p>", 1, 0,
       {}, "<p>a|b</p>", 1},
      {"mode 2 with another kind changes nothing", "<h2>a|b</h2>", 2, 2, {}, "<h2>a|b</h2>", 0},
      {"the last selected line becomes the heading", "<p>a<br />b<br />[c]</p>", 2, 1, {},
       "<p>a<br />b</p><h1>[c]</h1>", 1},
      {"the first selected line becomes the heading", "<p>[a]<br />b<br />c</p>", 3, 1, {},
       "<h2>[a]</h2><p>b<br />c</p>", 1},
      {"bare text in a div gets a paragraph", "<div>a|b</div>", 1, 0, {},
       "<div><p>a|b</p></div>", 2},
      {"right to left text keeps its direction", "<p dir=\"rtl\">א|ב</p>", 3, 0, {},
       "<h2>א|ב</h2>", 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.title);
    Load(r.start);
    // With a selection the call starts at the first selected element, so the [c] row turns only
    // the last line into a heading.
    Element* start = window().document.selectionActive ? window().document.root->FindFirstSelected(1)
                                                        : window().document.CaretInTree();
    EXPECT_EQ(window().OnHeading(r.kind, start, r.mode, &r.attributes), r.result);
    EXPECT_EQ(Markup(), r.expected);
    EXPECT_TRUE(driver.CaretInTree());
  }
}

TEST_F(CommandTest, TheBlockFormatOfAGoneElementDoesNothing) {
  Load("<p>a|b</p>");
  EXPECT_EQ(window().OnHeading(2, nullptr, 0, nullptr), 0);
  // After the delete the pointer is not null but dangles, so OnHeading has to refuse it without
  // reading through it.
  Element* gone = CreateElement("", nullptr, window().document.root, &window());
  delete gone;
  EXPECT_EQ(window().OnHeading(2, gone, 0, nullptr), 0);
  EXPECT_EQ(Markup(), "<p>a|b</p>");
}

TEST_F(CommandTest, ADivCountsAsAFormatOnlyWithItsOption) {
  Load("<div>a|b</div>");
  // With this bit the div itself becomes the p and the result is 1. The table above, without it,
  // expects the div to stay around a new p, and 2.
  DWORD options = 0x800;
  window().options = &options;
  EXPECT_EQ(window().OnHeading(1, window().document.CaretInTree(), 0, nullptr), 1);
  EXPECT_EQ(Markup(), "<p>a|b</p>");
  // The window holds the address of a local, and the fixture outlives this test body.
  window().options = nullptr;
}

}  // namespace
