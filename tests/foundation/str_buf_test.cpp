/*
 * Pins down the observable behaviour of StrBuf, a byte string that tracks its length apart from
 * its capacity and keeps a terminator after the text. The cases go from sizing through editing,
 * searching and case handling to conversions between UTF-8 and UTF-16. Positions and lengths count
 * bytes, not characters. Several tests compare capacities exactly, so a change of the growth rule
 * shows up here. A string whose content was taken away must still accept reads and writes.
 */
#include "foundation/str_buf.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

namespace {

// Reads by the stored length, not up to the terminator, so a wrong length or an embedded zero byte
// makes a comparison fail.
std::string Text(const StrBuf& s) { return std::string(s.GetBuffer(), s.GetLength()); }

}  // namespace

TEST(StrBuf, CapacityFollowsTheSizingRules) {
  StrBuf def;
  EXPECT_EQ(def.GetLength(), 0);
  EXPECT_EQ(def.GetCapacity(), 10);
  EXPECT_EQ(def.GetBuffer()[0], 0);

  StrBuf empty("");
  // The capacity checked is that of the copy: copying an empty string reports 20, while a default
  // one reports 10.
  EXPECT_EQ(StrBuf(empty).GetCapacity(), 20);
  StrBuf abc("abc");
  // Text given at construction gets twice its length, 2 * 3 = 6.
  EXPECT_EQ(abc.GetCapacity(), 6);
  StrBuf copy(abc);
  EXPECT_EQ(copy.GetCapacity(), 6);
  EXPECT_EQ(Text(copy), "abc");

  StrBuf grown;
  // The eleventh character no longer fits in 10, so the capacity becomes twice the new length, 2 *
  // 11 = 22; the twelfth then fits without growth.
  for (int i = 0; i < 11; ++i) grown.AppendChar('x');
  EXPECT_EQ(grown.GetCapacity(), 22);
  grown.AppendChar('y');
  EXPECT_EQ(grown.GetCapacity(), 22);
  EXPECT_EQ(grown.GetLength(), 12);

  // Emptying keeps the buffer; SetLength beyond it allocates twice the length.
  grown.Empty();
  EXPECT_EQ(grown.GetCapacity(), 22);
  StrBuf s;
  s.SetLength(30);
  EXPECT_EQ(s.GetCapacity(), 60);
  // The terminator must stand at the new length even though nobody has written the 30 bytes before
  // it.
  EXPECT_EQ(s.GetBuffer()[30], 0);
}

TEST(StrBuf, InsertAndDeleteClampPositions) {
  // A position beyond the text means its end and a negative one its start. A count of -1 takes the
  // whole C string, while 0 inserts nothing.
  struct Case {
    const char* start;
    int pos;
    const char* text;
    int count;
    const char* expected;
  } cases[] = {
      {"ab", 99, "X", -1, "abX"},
      {"ab", -5, "X", -1, "Xab"},
      {"ab", 1, "XYZ", 2, "aXYb"},
      {"ab", 1, "XY", 100, "aXYb"},  // a count past the C string stops at its end
      {"ab", 1, "XY", 0, "ab"},
      {"", 0, "XY", -1, "XY"},
  };
  for (const Case& c : cases) {
    StrBuf s(c.start);
    s.Insert(c.pos, c.text, c.count);
    EXPECT_EQ(Text(s), c.expected) << c.start << " at " << c.pos;
  }
  StrBuf ch("ac");
  // InsertChar clamps in the same way: "ac" becomes "abc", then "<abc", then "<abc>".
  ch.InsertChar(1, 'b');
  ch.InsertChar(-1, '<');
  ch.InsertChar(50, '>');
  EXPECT_EQ(Text(ch), "<abc>");

  // Delete clamps the count but not the position: {1, 100} removes up to the end, while position
  // 6, the length, or -1 removes nothing. {-1, 2} is therefore not read as a deletion from 0.
  struct Del {
    int pos, count;
    const char* expected;
  } dels[] = {{1, 100, "a"}, {6, 1, "abcdef"}, {0, 0, "abcdef"}, {-1, 2, "abcdef"}, {2, 2, "abef"}};
  for (const Del& d : dels) {
    StrBuf s("abcdef");
    s.Delete(d.pos, d.count);
    EXPECT_EQ(Text(s), d.expected) << d.pos << "," << d.count;
  }
  StrBuf up("abcdef");
  // The index is included: 1 removes "ab", and 3 is then the last index of "cdef", which empties
  // the string.
  up.DeleteUpTo(1);
  EXPECT_EQ(Text(up), "cdef");
  up.DeleteUpTo(3);
  EXPECT_EQ(Text(up), "");
  StrBuf t("abcdef");
  EXPECT_EQ(t.Truncate(2), 2);
  EXPECT_EQ(Text(t), "ab");
  // Truncate only shortens; a length beyond the text changes nothing.
  t.Truncate(9);
  EXPECT_EQ(Text(t), "ab");
}

TEST(StrBuf, FindExactAndWithoutCase) {
  // With exact 0 the case is ignored, yet the expected index still counts bytes of the unfolded
  // text. A negative start means 0, an empty search text is not found, and {"abcabc", "bc", 2}
  // skips the match at 1 and gives 4.
  struct Case {
    const char* text;
    const char* find;
    int start, exact, expected;
  } cases[] = {
      {"abc", "B", 0, 0, 1},
      {"abc", "B", 0, 1, -1},
      {"abc", "", 0, 1, -1},
      {"abc", "abcd", 0, 1, -1},
      {"abcabc", "bc", 2, 1, 4},
      {"abc", "c", 3, 1, -1},
      {"abc", "a", -4, 1, 0},
      {"x\xC3\x89t\xC3\xA9", "\xC3\xA9T", 0, 0, 1},  // ÉTÉ matches "éT" without case
      {"a\xE2\x84\xAA", "k", 0, 0, 1},               // KELVIN SIGN folds to k
      {"\xD0\x94\xD0\x90", "\xD0\xB0", 0, 0, 2},      // Cyrillic ДА finds а at byte 2
  };
  for (const Case& c : cases) {
    StrBuf s(c.text);
    EXPECT_EQ(s.Find(c.find, c.start, c.exact), c.expected) << c.text << " / " << c.find;
  }
  EXPECT_EQ(StrBuf("abc").Find(nullptr, 0, 1), -1);
}

TEST(StrBuf, TrimRemovesBlanksAndTheExtraCharacter) {
  StrBuf a("- -x");
  // Blanks and the extra character are removed in any mixture, so dash, space and dash all go in
  // one call.
  a.TrimLeft('-');
  EXPECT_EQ(Text(a), "x");
  StrBuf b(" \t\r\n");
  b.Trim();
  EXPECT_EQ(Text(b), "");
  StrBuf c("  x\xC2\xA0 ");  // no-break space is not blank
  c.Trim();
  EXPECT_EQ(Text(c), "x\xC2\xA0");
  StrBuf d("..a b..");
  // The extra character goes from both ends, but the blank between the letters stays.
  d.Trim('.');
  EXPECT_EQ(Text(d), "a b");
  EXPECT_TRUE(StrBuf(" \t").IsBlank());
  EXPECT_TRUE(StrBuf("").IsBlank());
  EXPECT_FALSE(StrBuf(" x").IsBlank());
}

TEST(StrBuf, ReplaceAllResumesAfterTheReplacement) {
  // The count is the number of replacements. "abab" with "xaby" gives 2 because the search goes on
  // behind the inserted text; rescanning it would find the "ab" inside "xaby" again without end.
  // An empty search text replaces nothing.
  struct Case {
    const char* text;
    const char* find;
    const char* with;
    int exact;
    const char* expected;
    int count;
  } cases[] = {
      {"abab", "ab", "xaby", 1, "xabyxaby", 2},
      {"abcabc", "abc", "x", 1, "xx", 2},
      {"aaa", "a", "aa", 1, "aaaaaa", 3},
      {"abab", "", "x", 1, "abab", 0},
      {"AbaB", "ab", "-", 0, "--", 2},
      {"abc", "ab", "", 1, "c", 1},
      {"\xE2\x84\xAA!", "k", "k", 0, "k!", 1},  // the match length, not the search length, goes
  };
  for (const Case& c : cases) {
    StrBuf s(c.text);
    EXPECT_EQ(s.ReplaceAll(c.find, c.with, c.exact), c.count) << c.text;
    EXPECT_EQ(Text(s), c.expected) << c.text;
  }
}

TEST(StrBuf, ReadingOutsideTheTextIsNeutral) {
  StrBuf s("abc");
  EXPECT_EQ(s.GetAt(3), 0);
  EXPECT_EQ(s.GetAt(-1), 0);
  EXPECT_EQ(s.GetAt(2), 'c');
  // An empty string yields nullptr instead of an allocated "", so callers have to expect null.
  EXPECT_EQ(StrBuf("").DupBuffer(), nullptr);
  char* dup = s.DupBuffer();
  EXPECT_STREQ(dup, "abc");
  // The duplicate belongs to the caller and is released with delete[].
  delete[] dup;

  // The tail at the length is empty; really invalid indexes keep giving the start.
  EXPECT_STREQ(s.PtrAt(1), "bc");
  EXPECT_STREQ(s.PtrAt(3), "");
  EXPECT_STREQ(s.PtrAt(4), "abc");
  EXPECT_STREQ(s.PtrAt(-1), "abc");

  EXPECT_EQ(Text(s.Left(2)), "ab");
  // Left cuts a count that is too large down to the length and takes a negative one as 0.
  EXPECT_EQ(Text(s.Left(9)), "abc");
  EXPECT_EQ(Text(s.Left(-1)), "");
  EXPECT_EQ(Text(s.Right(2)), "bc");
  EXPECT_EQ(Text(s.Right(0)), "");
  StrBuf tail("keep");
  // The number is the length of the tail, as for Right, not a position. A tail of 0 bytes leaves
  // the target as it was, whereas Right(0) gives an empty string.
  s.CopyTailTo(0, tail);
  EXPECT_EQ(Text(tail), "keep");
  s.CopyTailTo(2, tail);
  EXPECT_EQ(Text(tail), "bc");
  StrBuf self("abcdef");
  // Source and target are the same object, so the last four bytes must survive the overwriting of
  // their own buffer.
  self.CopyTailTo(4, self);
  EXPECT_EQ(Text(self), "cdef");
}

TEST(StrBuf, FindDirectionChange) {
  // Result 2 reports a change to right-to-left text and 1 a change to left-to-right, with the byte
  // index where the new direction begins. Digits, blanks and punctuation have no direction: in the
  // second row the Hebrew letter fills bytes 0 and 1, and the change comes at "x", byte 8. Without
  // a change the result is 0 and the index stays untouched, which the -9 shows.
  struct Case {
    const char* text;
    int result, index;
  } cases[] = {
      {"ab\xD7\xA9", 2, 2},        {"\xD7\xA9! (1) x", 1, 8}, {"(1) [2]", 0, -9},
      {"", 0, -9},                 {"x!y", 0, -9},              {"ab?", 0, -9},
      {"12 ab \xD9\x85", 2, 6},
  };
  for (const Case& c : cases) {
    int index = -9;
    EXPECT_EQ(StrBuf(c.text).FindDirectionChange(&index), c.result) << c.text;
    EXPECT_EQ(index, c.index) << c.text;
  }
  // Right-to-left marks are characters of a right-to-left script, not "?" and "!".
  EXPECT_TRUE(StrBuf("ab \xD7\xA9").HasQuestionOrExclamation());
  EXPECT_FALSE(StrBuf("why?!").HasQuestionOrExclamation());
  EXPECT_FALSE(StrBuf(0).HasQuestionOrExclamation());
}

TEST(StrBuf, XmlEscapeKeepsTheApostrophe) {
  StrBuf s("a<\"&>'");
  s.XmlEscape();
  EXPECT_EQ(Text(s), "a&lt;&quot;&amp;&gt;'");
  StrBuf plain("\xC3\xA9t\xC3\xA9");
  plain.XmlEscape();
  EXPECT_EQ(Text(plain), "\xC3\xA9t\xC3\xA9");
  // One control byte turns into the three bytes of U+FFFD, so escaping can lengthen the text here
  // too; tab and line feed are allowed in XML and stay.
  StrBuf controls("a\x02\tb\n\x1B");
  controls.XmlEscape();
  EXPECT_EQ(Text(controls), "a\xEF\xBF\xBD\tb\n\xEF\xBF\xBD");  // what XML cannot hold
}

// Empty strings hold no buffer until written; every way of making one still reads as "" and
// takes text, and its first write allocates the capacity it reported.
TEST(StrBuf, EmptyStringsWithoutBufferReadAndGrow) {
  StrBuf def, fromEmpty(""), fromNull(static_cast<const char*>(nullptr)), zero(0), copied(def);
  StrBuf assigned("x");
  assigned = "";
  StrBuf cleared("abc");
  cleared.Empty();
  StrBuf emptyGivenEmpty, formatted;
  emptyGivenEmpty = "";
  formatted.Format("%s", "");
  for (StrBuf* s : {&def, &fromEmpty, &fromNull, &zero, &copied, &assigned, &cleared, &emptyGivenEmpty, &formatted}) {
    ASSERT_NE(s->GetBuffer(), nullptr);
    EXPECT_STREQ(s->GetBuffer(), "");
    EXPECT_STREQ(s->PtrAt(0), "");
    // Read before the zero-length writes, so the last check of the loop shows that neither they
    // nor the first real append change the capacity.
    const int reported = s->GetCapacity();
    s->SetLength(0);
    s->Truncate(0);
    s->AppendBytes("", 0);
    s->AssignBytes("", 0);
    EXPECT_STREQ(s->GetBuffer(), "");
    s->Append("ab");
    EXPECT_EQ(Text(*s), "ab");
    EXPECT_EQ(s->GetCapacity(), reported);
  }
  StrBuf direct;
  // SetLength must supply a writable buffer of at least four bytes here, because strcpy also
  // writes the terminator.
  direct.SetLength(3);
  std::strcpy(direct.GetBuffer(), "xyz");
  EXPECT_EQ(Text(direct), "xyz");
  // Writing to one string must not show in another, nor in an empty string made afterwards.
  EXPECT_STREQ(def.GetBuffer(), "ab");
  EXPECT_STREQ(StrBuf().GetBuffer(), "");
}

TEST(StrBuf, FreeExtraKeepsTheTextInNoMoreRoomThanItNeeds) {
  StrBuf s("abcdef");
  s.Truncate(2);
  // Clearing the mark first lets the check below show that FreeExtra does not count as a change of
  // the text.
  s.ClearChangedBits(0xFF);
  s.FreeExtra();
  EXPECT_EQ(Text(s), "ab");
  EXPECT_EQ(s.GetCapacity(), 2);
  EXPECT_EQ(s.GetChangedMark(), 0);
  s.AppendChar('c');  // grows again by the usual rule
  EXPECT_EQ(Text(s), "abc");
  EXPECT_GE(s.GetCapacity(), 3);
  StrBuf none;
  none.FreeExtra();
  EXPECT_STREQ(none.GetBuffer(), "");
  StrBuf emptied("xyz");
  emptied.Truncate(0);
  emptied.FreeExtra();
  // With no text left the capacity drops to 0, not to the 10 of a new string, and appending must
  // still work from there.
  EXPECT_EQ(emptied.GetCapacity(), 0);
  emptied.Append("again");
  EXPECT_EQ(Text(emptied), "again");
}

TEST(StrBuf, ReserveKeepsTheTextAndMakesRoom) {
  StrBuf s("abc");
  s.Reserve(100);
  EXPECT_EQ(Text(s), "abc");
  // Reserve allocates what was asked for, without doubling; the 3 + 97 characters below then fill
  // it exactly, with no growth.
  EXPECT_EQ(s.GetCapacity(), 100);
  s.Reserve(4);  // never shrinks
  EXPECT_EQ(s.GetCapacity(), 100);
  for (int i = 0; i < 97; ++i) s.AppendChar('x');
  EXPECT_EQ(s.GetLength(), 100);
  EXPECT_EQ(s.GetCapacity(), 100);
  StrBuf empty;
  empty.Reserve(0);
  EXPECT_STREQ(empty.GetBuffer(), "");
  empty.Reserve(5);
  EXPECT_EQ(empty.GetCapacity(), 10);  // the capacity it already had
  EXPECT_STREQ(empty.GetBuffer(), "");
  StrBuf taken("t");
  // The temporary takes the content and is destroyed at the end of the statement. That leaves
  // taken with capacity 0, so Reserve(3) gives 3 rather than the 10 of a default string.
  StrBuf(std::move(taken)).Reserve(1);
  taken.Reserve(3);
  EXPECT_EQ(taken.GetCapacity(), 3);
  EXPECT_STREQ(taken.GetBuffer(), "");
}

TEST(StrBuf, TakenFromStringBehavesAsEmpty) {
  StrBuf source("text");
  StrBuf target("old");
  target.TakeFrom(source);
  EXPECT_EQ(Text(target), "text");
  // A source that was taken from reports 0, unlike a default string with its 10, so it is an empty
  // state of its own that the calls below must handle.
  EXPECT_EQ(source.GetCapacity(), 0);
  EXPECT_TRUE(source.IsEmpty());
  EXPECT_STREQ(source.GetBuffer(), "");
  EXPECT_EQ(source.GetAt(0), 0);
  EXPECT_EQ(source.Find("t", 0, 1), -1);
  EXPECT_TRUE(source.IsBlank());
  EXPECT_TRUE(source.Equals(""));
  EXPECT_EQ(source.DupBuffer(), nullptr);
  // These calls have no results to compare; they must run on a string of capacity 0 and leave it
  // empty.
  source.Trim();
  source.Delete(0, 1);
  source.DeleteUpTo(0);
  source.Truncate(0);
  source.Empty();
  source.MakeLower();
  source.XmlEscape();
  source.ConvertToUtf8();
  source.SyncLength();
  EXPECT_EQ(source.ReplaceAll("a", "b", 1), 0);
  source.AppendBytes("", 0);
  source.Append("");
  source.AssignBytes("", 0);
  EXPECT_TRUE(source.IsEmpty());
  BSTR b = source.ToBSTR();
  EXPECT_EQ(SysStringLen(b), 0u);
  // The caller owns the BSTR from ToBSTR and has to free it, even when it is empty.
  SysFreeString(b);

  StrBuf again;
  again.TakeFrom(target);
  // Taking from itself must keep the text; releasing the old content first would lose it.
  again.TakeFrom(again);
  EXPECT_EQ(Text(again), "text");
  target.Append("new");
  EXPECT_EQ(Text(target), "new");
  StrBuf other;
  other.TakeFrom(again);
  // A zero-length write after the move must still leave a readable terminator.
  again.SetLength(0);
  EXPECT_STREQ(again.PtrAt(0), "");
}

TEST(StrBuf, SourcesInsideTheOwnBufferAreCopiedFirst) {
  StrBuf a("abcdefgh");  // capacity 16: doubling needs a reallocation
  a.Append(a.GetBuffer());
  EXPECT_EQ(Text(a), "abcdefghabcdefgh");
  StrBuf b("abcdefgh");
  // Inserting at 0 shifts the very bytes that are to be inserted, so they have to be saved before
  // the shift.
  b.Insert(0, b.GetBuffer(), -1);
  EXPECT_EQ(Text(b), "abcdefghabcdefgh");
  StrBuf c("abcdef");
  c.Assign(c.PtrAt(2));
  EXPECT_EQ(Text(c), "cdef");
  StrBuf d("abcdef");
  d.AssignBytes(d.PtrAt(1), 3);
  EXPECT_EQ(Text(d), "bcd");
  StrBuf e("xy");
  e.Append(e);
  const StrBuf& same = e;
  e = same;
  EXPECT_EQ(Text(e), "xyxy");
  StrBuf f("abab");
  // Both the search text and the replacement point into the buffer being rewritten, so the first
  // replacement would alter them for the second.
  EXPECT_EQ(f.ReplaceAll(f.PtrAt(2), f.GetBuffer(), 1), 2);  // "ab" -> "abab"
  EXPECT_EQ(Text(f), "abababab");
}

TEST(StrBuf, FormatHasNoLengthLimitAndUsesTheCLocale) {
  StrBuf s;
  s.Format("%d-%s", 42, "x");
  EXPECT_EQ(Text(s), "42-x");
  std::string big(20000, 'z');
  s.Format("[%s]", big.c_str());
  // The 20000 letters and the two brackets, so the closing one has index 20001.
  EXPECT_EQ(s.GetLength(), 20002);
  EXPECT_EQ(s.GetAt(20001), ']');

  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the string it returned.
  std::string saved = old ? old : "C";
  // The check runs only where this locale is installed; its decimal separator is a comma, so "1.5"
  // shows that Format does not follow the locale.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
    s.Format("%.1f", 1.5);
    EXPECT_EQ(Text(s), "1.5");
  }
  // The locale belongs to the whole process, so it is put back for the tests that follow.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(StrBuf, Utf16ConversionsAreLossless) {
  const char* utf8 = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // a é € 😀
  StrBuf s;
  s.AssignWide(u"a\u00E9\u20AC\U0001F600");
  EXPECT_EQ(Text(s), utf8);
  BSTR b = s.ToBSTR();
  // The emoji takes two UTF-16 units and four UTF-8 bytes, which covers surrogate pairs in both
  // directions.
  EXPECT_EQ(std::u16string(b, SysStringLen(b)), u"a\u00E9\u20AC\U0001F600");
  StrBuf back;
  back.AssignBstr(b);
  EXPECT_EQ(Text(back), utf8);
  SysFreeString(b);

  StrBuf kept("keep");
  // A null source is ignored rather than treated as empty text.
  kept.AssignWide(nullptr);
  kept.AssignBstr(nullptr);
  kept.Assign(static_cast<const char*>(nullptr));
  EXPECT_EQ(Text(kept), "keep");
}

TEST(StrBuf, ConvertToUtf8RepairsOnlyInvalidBytes) {
  // Bytes that form no valid sequence are taken as Latin-1, so 0x80 becomes U+0080. MakeValidUtf8
  // differs: it reads the same byte as Windows-1252 and gives the euro sign.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"plain", "plain"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},                    // already UTF-8: unchanged
      {"caf\xE9", "caf\xC3\xA9"},                         // Latin-1 é
      {"\xE2\x82\xAC \x80", "\xE2\x82\xAC \xC2\x80"},     // € kept, stray byte converted
      {"\xC3", "\xC3\x83"},                                // truncated sequence
  };
  for (const Case& c : cases) {
    StrBuf s(c.in);
    s.ConvertToUtf8();
    EXPECT_EQ(Text(s), c.out) << c.in;
  }
}

TEST(StrBuf, CaseRules) {
  StrBuf s("ABC \xC3\x89T\xC3\x89 \xE2\x84\xAA");
  s.MakeLower();
  EXPECT_EQ(Text(s), "abc \xC3\xA9t\xC3\xA9 k");  // the Kelvin sign shrinks to one byte
  // The literal is split because a hex escape would otherwise take in the "B" as a further digit.
  StrBuf bad("A\xFF" "B");
  bad.MakeLower();
  EXPECT_EQ(Text(bad), "a\xFF" "b");  // a stray byte survives
  EXPECT_EQ(StrBuf("\xC3\x89t\xC3\xA9").CompareNoCase("\xC3\xA9T\xC3\x89"), 0);
  EXPECT_LT(StrBuf("a").CompareNoCase("B"), 0);
  // Any text sorts after null.
  EXPECT_GT(StrBuf("a").CompareNoCase(nullptr), 0);
  EXPECT_TRUE(StrBuf("x").Equals("x"));
  EXPECT_FALSE(StrBuf("x").Equals(nullptr));
  // Both comparisons are false for null, so NotEquals is not simply the negation of Equals.
  EXPECT_FALSE(StrBuf("x").NotEquals(nullptr));
  EXPECT_TRUE(StrBuf("x").NotEquals("X"));
}

TEST(StrBuf, DirectWritesAndBytes) {
  StrBuf s;
  s.SetLength(5);
  std::strcpy(s.GetBuffer(), "hi");
  // After a direct write the length is still 5; SyncLength sets it to the first zero byte, here 2.
  s.SyncLength();
  EXPECT_EQ(s.GetLength(), 2);
  // A given count copies the zero byte as well: 2 + 3 = 5, with the zero at index 3.
  s.AppendBytes("a\0b", 3);
  EXPECT_EQ(s.GetLength(), 5);
  EXPECT_EQ(s.GetAt(3), 0);
  // A negative count is not a request to measure the text, unlike in Insert; these calls change
  // nothing.
  s.AppendBytes("x", -1);
  s.AssignBytes("y", -1);
  EXPECT_EQ(s.GetLength(), 5);
  EXPECT_EQ(s.SetLength(-1), 0);
  EXPECT_EQ(s.GetLength(), 5);
}
