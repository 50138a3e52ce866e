// The word boundaries of word moves, over every script, never inside a character.
#include "layout/kinds/text_run.h"
#include "tests/support/element_fixture.h"

namespace {

class TextRunKeys : public ElementTest {
 protected:
  Text* Run(const char* chars) {
    auto* run = static_cast<Text*>(MakeText(chars));
    runs.emplace_back(run);
    return run;
  }
  std::vector<std::unique_ptr<Element>> runs;
};

TEST_F(TextRunKeys, WordBoundaries) {
  struct Case {
    const char* text;
    bool forward;
    LONG from, boundary;
  } cases[] = {
      {"foo bar", true, 0, 4},       // to the next word
      {"foo, bar", true, 0, 3},      // before the comma
      {"foo, bar", true, 3, 4},      // a punctuation character: just past it
      {"foo, bar", true, 4, 5},
      {"foo bar", true, 4, -1},      // the end of the text: none
      {"foo, bar", false, 8, 5},     // back to the start of the word
      {"foo, bar", false, 5, 4},     // past the comma
      {"foo", false, 0, -1},         // from the start: none
      {"foo bar", false, 3, 0},
      {"caf\xC3\xA9 bar", true, 0, 6},         // a letter outside ASCII is part of the word
      {"\xC3\xA9t\xC3\xA9, x", false, 7, 6},   // the comma's end, not inside "é"
      {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2", true, 0, 9},  // Hebrew words
      {"a\xC2\xA0" "b", true, 0, 3},            // a no-break space separates words
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.text)->FindWordBoundary(c.forward, c.from), c.boundary)
        << c.text << " " << c.forward << " " << c.from;
  }
  Text* run = Run("foo bar");
  run->caretOffset = 7;
  EXPECT_EQ(run->FindWordBoundary(FALSE, -1), 4);  // -1: from the caret
}

}  // namespace
