/*
 * Checks the walk that takes a queue of misspellings through a text, without dialog or service.
 * Start loads the queue, NextMisspelling selects the next word that needs a decision, and Change
 * replaces that selection. The walk adds up the length differences, so that the reported offsets,
 * which refer to the text as it was checked, still find their words.
 */
#include "net/spell/spell_walk.h"

#include <gtest/gtest.h>

#include "tests/net/spell/text_target.h"

namespace {

TEST(SpellWalk, ChangeAllReplacesLaterOccurrencesUnseenAndShiftsTheOffsetsAfterThem) {
  TextTarget target("teh cat and teh dog saw a kat");
  SpellWalk walk(target, nullptr);
  walk.Start(Misspellings({{"teh", "the", 0}, {"teh", "the", 12}, {"kat", "cat", 26}}));
  ASSERT_TRUE(walk.NextMisspelling());
  EXPECT_EQ(target.Selected(), "teh");
  // This only records the rule for later words. The word being shown still needs its own Change.
  walk.AddChangeAll("teh", "thee");
  ASSERT_TRUE(walk.Change("thee"));
  // The second "teh" is changed on the way; "kat" stands two further on.
  ASSERT_TRUE(walk.NextMisspelling());
  EXPECT_EQ(walk.shownWord(), "kat");
  // The first "thee" adds one, so the second "teh" is found at 13 instead of 12. Changing it adds
  // another, and "kat" moves from 26 to 28.
  EXPECT_EQ(walk.shift(), 2);
  EXPECT_EQ(walk.position(), 28);
  EXPECT_EQ(target.Selected(), "kat");
  EXPECT_EQ(target.text, "thee cat and thee dog saw a kat");
  // The Change and the change on the way are one undo step.
  EXPECT_EQ(target.undoSteps, 1);
  EXPECT_FALSE(walk.NextMisspelling());
  // Reaching the end with no change since the last undo step must not add an empty one.
  EXPECT_EQ(target.undoSteps, 1);
}

TEST(SpellWalk, IgnoreAllComparesExactly) {
  TextTarget target("teh Teh teh");
  SpellWalk walk(target, nullptr);
  walk.Start(Misspellings({{"teh", "", 0}, {"Teh", "", 4}, {"teh", "", 8}}));
  ASSERT_TRUE(walk.NextMisspelling());
  walk.IgnoreAll("teh");
  ASSERT_TRUE(walk.NextMisspelling());
  EXPECT_EQ(walk.shownWord(), "Teh");
  EXPECT_EQ(walk.position(), 4);
  EXPECT_FALSE(walk.NextMisspelling());
  EXPECT_EQ(target.Selected(), "");
}

TEST(SpellWalk, AChangeInsideTheCheckedRangeMovesItsEnd) {
  TextTarget target("aa bbb cc bbb dd");
  SpellRange range{3, 13};
  SpellWalk walk(target, &range);
  walk.Start(Misspellings({{"bbb", "b", 3}, {"bbb", "b", 10}}));
  ASSERT_TRUE(walk.NextMisspelling());
  // The walk writes through the range pointer, so the range must outlive it. Two more characters
  // move the end from 13 to 15 and the second word from 10 to 12; the later change to "b" takes
  // two off again.
  ASSERT_TRUE(walk.Change("bbbbb"));
  EXPECT_EQ(range.first, 3);
  EXPECT_EQ(range.last, 15);
  ASSERT_TRUE(walk.NextMisspelling());
  EXPECT_EQ(walk.position(), 12);
  ASSERT_TRUE(walk.Change("b"));
  EXPECT_EQ(range.last, 13);
  EXPECT_EQ(target.text, "aa bbbbb cc b dd");
}

TEST(SpellWalk, WordsThatAreNotWhereTheServiceSaysArePassedOver) {
  TextTarget target("one two three");
  SpellWalk walk(target, nullptr);
  // Past the end, another word there, before the start, half a word past the end, and in
  // disorder: only "two" stands where it is said to.
  walk.Start(Misspellings({{"three", "", 1000},
                           {"two", "", 0},
                           {"one", "", -1},
                           {"threefold", "", 8},
                           {"two", "too", 4}}));
  // The queue is followed in its given order and a mismatch does not stop it, so "two" at 4 is
  // reached even after an entry for 8.
  ASSERT_TRUE(walk.NextMisspelling());
  EXPECT_EQ(walk.shownWord(), "two");
  EXPECT_EQ(walk.position(), 4);
  ASSERT_EQ(walk.suggestions().size(), 1u);
  ASSERT_TRUE(walk.Change("2"));
  EXPECT_FALSE(walk.NextMisspelling());
  EXPECT_EQ(target.text, "one 2 three");
}

TEST(SpellWalk, OffsetsCountCodePointsOfAccentedAndRightToLeftWords) {
  TextTarget target("caf\xC3\xA9 na\xC3\xAFve \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D wrld");
  SpellWalk walk(target, nullptr);
  const std::string shalom = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";
  walk.Start(Misspellings({{"na\xC3\xAFve", "naive", 5}, {shalom.c_str(), "", 11},
                           {"wrld", "world", 16}}));
  ASSERT_TRUE(walk.NextMisspelling());
  ASSERT_TRUE(walk.Change("naive"));  // one byte shorter, as many code points
  ASSERT_TRUE(walk.NextMisspelling());
  EXPECT_EQ(target.Selected(), shalom);
  ASSERT_TRUE(walk.Change((shalom + "\xD7\x9D").c_str()));
  ASSERT_TRUE(walk.NextMisspelling());
  // "naive" has as many code points as the word it replaces and shifts nothing; the longer Hebrew
  // word has one more, so 16 becomes 17.
  EXPECT_EQ(walk.position(), 17);
  EXPECT_EQ(target.Selected(), "wrld");
}

TEST(SpellWalk, ALockedWordIsNeverChanged) {
  TextTarget target("teh x teh y teh");
  target.locked.emplace_back(6, 9);  // the second "teh"
  SpellWalk walk(target, nullptr);
  walk.Start(Misspellings({{"teh", "the", 0}, {"teh", "the", 6}, {"teh", "the", 12}}));
  ASSERT_TRUE(walk.NextMisspelling());
  walk.AddChangeAll("teh", "the");
  ASSERT_TRUE(walk.Change("the"));
  EXPECT_FALSE(walk.NextMisspelling());
  EXPECT_EQ(target.text, "the x teh y the");
  // The automatic change asks without a box; a Change the user presses is told.
  EXPECT_EQ(target.lockMessages, 0);

  // Starting again drops the Change All rule. Had it remained, the locked word would be tried
  // silently and passed over as before, instead of being shown.
  walk.Start(Misspellings({{"teh", "the", 6}}));
  ASSERT_TRUE(walk.NextMisspelling());
  EXPECT_FALSE(walk.Change("the"));
  EXPECT_EQ(target.lockMessages, 1);
  EXPECT_EQ(target.text, "the x teh y the");
}

TEST(SpellWalk, SuggestionsSplitAtCommasTrimmed) {
  EXPECT_EQ(SplitSuggestions(" the , tea,,ten "), (std::vector<CString>{"the", "tea", "ten"}));
  EXPECT_TRUE(SplitSuggestions("").empty());
}

}  // namespace
