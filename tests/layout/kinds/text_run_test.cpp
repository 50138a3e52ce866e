// The text run: inserting, measuring and breaking, the caret and the selection (8 px a
// character unless a test says otherwise).
#include <algorithm>

#include "layout/kinds/text_run.h"
#include "platform/gdi/font_source.h"
#include "tests/layout/flow/layout_fixture.h"

namespace {

// "W" 14 wide, "i" 2, every other character 8; notes the longest text it measured.
class ProportionalFontSource : public FontSource {
 public:
  TEXTMETRIC GetMetrics(const LOGFONT&) override { return TestFontMetrics(); }
  int GetTextWidth(const LOGFONT&, std::string_view text, bool) override {
    longest = std::max(longest, text.size());
    measured += text.size();
    int width = 0;
    for (char c : text) {
      if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;
      width += c == 'W' ? 14 : c == 'i' ? 2 : 8;
    }
    return width;
  }
  size_t longest = 0;
  size_t measured = 0;  // bytes
};

class TextRunTest : public LayoutTest {
 protected:
  // The first run of a paragraph of the text, laid out.
  Text* Run(const std::string& text, LONG width = kWidth) {
    Lay("<p>" + text + "</p>", width);
    return static_cast<Text*>(Find(tag_code::kText));
  }
};

TEST_F(TextRunTest, InsertedTextIsFoldedAndTakesThePlaceOfThePlaceholder) {
  MakeBody();
  auto* run = static_cast<Text*>(Add(body, ""));
  EXPECT_TRUE(run->SetText("a\r\n\tb\x01"));
  EXPECT_EQ(std::string(run->text.GetBuffer()), "a b");
  EXPECT_EQ(run->caretOffset, 3);
  EXPECT_FALSE(run->SetText(""));
  EXPECT_EQ(std::string(run->text.GetBuffer()), "a b");

  run->text = "\xC2\xA0";  // an empty paragraph's no-break space
  run->caretOffset = 2;    // after it
  run->SetText("x");
  EXPECT_EQ(std::string(run->text.GetBuffer()), "x");
  EXPECT_EQ(run->caretOffset, 1);

  // A no-break space that starts a text is the author's, not a placeholder: it stays.
  for (LONG caret : {0, 2}) {
    run->text = "\xC2\xA0word";
    run->caretOffset = caret;
    run->SetText("x");
    EXPECT_EQ(std::string(run->text.GetBuffer()), caret ? "\xC2\xA0xword" : "x\xC2\xA0word") << caret;
    EXPECT_EQ(run->caretOffset, caret + 1);
  }
}

TEST_F(TextRunTest, AWordWithoutABreakIsNeverSplit) {
  Text* run = Run("unbreakable");
  for (int mode : {0, 1}) {
    LONG free = 30;
    EXPECT_EQ(run->WrapToWidth(free, mode), run) << mode;
  }
  EXPECT_EQ(std::string(run->text.GetBuffer()), "unbreakable");
}

TEST_F(TextRunTest, TheRestGoesIntoANewRunOrInFrontOfTheNextOne) {
  Text* run = Run("aa bb cc");
  LONG free = 6 * 8;  // room for "aa bb "
  Element* rest = run->WrapToWidth(free, 0);
  ASSERT_NE(rest, nullptr);
  ASSERT_NE(rest, run);
  EXPECT_EQ(std::string(run->text.GetBuffer()), "aa bb ");  // the space stays with the line
  EXPECT_EQ(run->box.right, 48);
  EXPECT_EQ(std::string(rest->text.GetBuffer()), "cc");
  EXPECT_FALSE(rest->IsLinked());
  EXPECT_EQ(rest->parent, run->parent);
  delete rest;

  // With a run after it, the rest goes in front of that one, selection and caret with it.
  run->text = "aa bb cc";
  run->selected = TRUE;
  run->selectionStart = 4;
  run->selectionEnd = 7;  // "b c"
  run->caretOffset = 7;
  run->MakeCurrent();
  auto* next = static_cast<Text*>(Add(run->parent, ""));
  next->text = "dd";
  free = 48;
  EXPECT_EQ(run->WrapToWidth(free, 0), nullptr);
  EXPECT_EQ(std::string(next->text.GetBuffer()), "ccdd");
  EXPECT_TRUE(next->selected);
  EXPECT_EQ(next->selectionStart, 0);
  EXPECT_EQ(next->selectionEnd, 1);
  EXPECT_EQ(run->selectionEnd, 6);
  EXPECT_EQ(window.document.cursorElement, next);
  EXPECT_EQ(next->caretOffset, 1);
}

TEST_F(TextRunTest, ASelectionCarriedInFrontOfTheNextRunStaysWholeAndInOrder) {
  Text* run = Run("aaa bbb");
  auto* next = static_cast<Text*>(Add(run->parent, ""));
  next->text = "ccc";
  run->selected = TRUE;
  run->selectionStart = 2;
  run->selectionEnd = 6;  // "a bb"
  LONG free = 32;         // "aaa "
  EXPECT_EQ(run->WrapToWidth(free, 0), nullptr);
  EXPECT_EQ(std::string(next->text.GetBuffer()), "bbbccc");
  EXPECT_TRUE(next->selected);
  EXPECT_EQ(next->selectionStart, 0);  // not before the text
  EXPECT_EQ(next->selectionEnd, 2);
  EXPECT_EQ(run->selectionStart, 2);
  EXPECT_EQ(run->selectionEnd, 4);  // within what it kept
}

TEST_F(TextRunTest, AnEnDashIsABreakInBothModesAndNoBreakFallsInsideACharacter) {
  Text* run = Run("long\xE2\x80\x93word more");
  for (int mode : {1, 0}) {
    run->text = "long\xE2\x80\x93word more";
    LONG free = 5 * 8;
    Element* rest = run->WrapToWidth(free, mode);
    ASSERT_NE(rest, run) << mode;
    EXPECT_EQ(std::string(run->text.GetBuffer()), "long\xE2\x80\x93") << mode;
    delete rest;
  }
  // A run of two-byte characters wider than twice the room starts from an estimate.
  std::string wide;
  for (int i = 0; i < 40; ++i) wide += "\xC3\xA9\xC3\xA9 ";
  run->text = wide.c_str();
  CDC* dc = window.GetLayoutDC();
  run->CalcLayout(dc, FALSE, FALSE);
  window.ReleaseLayoutDC(dc);
  LONG free = 13 * 8;
  Element* rest = run->WrapToWidth(free, 0);
  ASSERT_NE(rest, run);
  EXPECT_EQ(std::string(run->text.GetBuffer()), wide.substr(0, 4 * 5));  // four "éé "
  delete rest;
}

TEST_F(TextRunTest, ALongRestIsNotMeasuredAgain) {
  auto source = std::make_shared<ProportionalFontSource>();
  SetFontSource(source);
  std::string text = "short ";
  for (int i = 0; i < 120; ++i) text += "word ";  // 600 bytes after "short "
  Text* run = Run(text, 100000);  // on one line: no run follows it
  const LONG wide = run->box.right;
  source->longest = 0;
  LONG free = 48;  // "short "
  Element* rest = run->WrapToWidth(free, 0);
  ASSERT_NE(rest, run);
  EXPECT_LT(source->longest, 500u);
  EXPECT_EQ(rest->box.right, wide - 48);
  delete rest;
}

// A long text is not handed on whole from line to line: it is cut once into runs of about half a
// line, which break as the one run would, with nothing lost and the caret and the selection on
// their characters.
TEST_F(TextRunTest, ALongTextBreaksAsOneRunThroughShortRuns) {
  std::string text;
  for (int i = 0; i < 1200; ++i) text += "abcd ";  // 40 px a word: 9 words (45 bytes) a line
  Text* run = Run(text);
  At({0})->MergeAdjacentChildren();  // one run again, as before every layout
  ASSERT_EQ(run->text.GetLength(), 6000);
  run->MakeCurrent();
  run->caretOffset = 5002;
  run->selected = TRUE;
  run->selectionStart = 4000;
  run->selectionEnd = 4100;
  Relayout();

  std::string joined;
  std::vector<int> lineBytes;
  DWORD mark = 0;
  LONG caret = -1, selectedFirst = -1, selectedLast = -1;
  int runs = 0;
  for (Element* e = At({0})->firstChild; e; e = e->nextSibling, ++runs) {
    auto* r = static_cast<Text*>(e);
    const LONG at = static_cast<LONG>(joined.size());
    if (r->GetCurrentElement() == r) caret = at + r->caretOffset;
    if (r->selected) {
      if (selectedFirst < 0) selectedFirst = at + r->selectionStart;
      selectedLast = at + r->selectionEnd;
    }
    joined.append(r->text.GetBuffer(), static_cast<size_t>(r->text.GetLength()));
    if (lineBytes.empty() || r->lineMark != mark) lineBytes.push_back(0);
    mark = r->lineMark;
    lineBytes.back() += r->text.GetLength();
    EXPECT_LE(r->position.x + r->box.right, kWidth - 20);
  }
  EXPECT_EQ(joined, text);
  ASSERT_EQ(lineBytes.size(), 134u);
  for (size_t i = 0; i + 1 < lineBytes.size(); ++i) EXPECT_EQ(lineBytes[i], 45) << i;
  EXPECT_GT(runs, 134);  // the short runs, more than one a line
  EXPECT_EQ(caret, 5002);
  EXPECT_EQ(selectedFirst, 4000);
  EXPECT_EQ(selectedLast, 4100);
}

TEST_F(TextRunTest, AClickFallsOnTheCharacterUnderIt) {
  SetFontSource(std::make_shared<ProportionalFontSource>());
  Text* run = Run("Wi");
  POINT origin{0, 0};
  run->ToDocumentPoint(origin);
  struct Case {
    LONG x;
    LONG index, caretX;
  } cases[] = {
      {0, 0, 0},    // the left edge
      {5, 0, 0},    // the left half of the W
      {8, 1, 14},   // its right half: after the W, whatever follows it
      {15, 2, 16},  // the right half of the narrow i
  };
  for (const Case& c : cases) {
    POINT point;
    LONG height = 0, index = -1;
    ASSERT_TRUE(run->CaretFromPoint(origin.x + c.x, origin.y + 4, point, height, index)) << c.x;
    EXPECT_EQ(index, c.index) << c.x;
    EXPECT_EQ(point.x, origin.x + c.caretX) << c.x;
    EXPECT_EQ(height, 16);
  }
  POINT point;
  LONG height, index;
  EXPECT_FALSE(run->CaretFromPoint(origin.x + 5, origin.y + 100, point, height, index));
  run->caretOffset = 1;
  run->GetCaretPos(point, -1);
  EXPECT_EQ(point.x, origin.x + 14);
  EXPECT_EQ(point.y, origin.y + 16);
}

TEST_F(TextRunTest, DraggingOverTheSameCharactersTwiceDeselectsThem) {
  Text* run = Run("abcdef");
  POINT origin{0, 0};
  run->ToDocumentPoint(origin);
  auto drag = [&] {
    BOOL inRange = FALSE;
    run->MarkSelection(run->GetID(), origin.x + 16, 0, run->GetID(), origin.x + 40, 0, inRange,
                       FALSE, nullptr);
    EXPECT_FALSE(inRange);
  };
  drag();
  EXPECT_TRUE(run->selected);
  EXPECT_EQ(run->selectionStart, 2);
  EXPECT_EQ(run->selectionEnd, 5);  // "cde"
  drag();
  EXPECT_FALSE(run->selected);
}

TEST_F(TextRunTest, SelectedCharactersAreWrappedAndTakenOutAgain) {
  Text* run = Run("abc");
  Element* p = run->parent;
  run->selected = TRUE;
  run->selectionStart = 1;
  run->selectionEnd = 2;
  EXPECT_TRUE(run->DoSelection(tag_code::kStrong, TRUE, nullptr));
  EXPECT_EQ(Tree(p), "p[\"a\" strong[\"b\"] \"c\"]");
  Text* b = static_cast<Text*>(p->firstChild->nextSibling->firstChild);
  EXPECT_FALSE(b->DoSelection(tag_code::kStrong, TRUE, nullptr));  // formatted already
  EXPECT_EQ(Tree(p), "p[\"a\" strong[\"b\"] \"c\"]");
  EXPECT_FALSE(b->DoSelection(tag_code::kStrong, FALSE, nullptr));
  EXPECT_EQ(Tree(p), "p[\"a\" \"b\" \"c\"]");
}

TEST_F(TextRunTest, RemovingSelectedCharactersMovesTheCaret) {
  Text* run = Run("abcdef");
  run->MakeCurrent();
  struct Case {
    LONG first, end, caret;
    const char* text;
    LONG after;
  } cases[] = {
      {1, 3, 2, "adef", 1},  // inside: to the first selected index
      {1, 3, 5, "adef", 3},  // after: left by the count
      {3, 5, 1, "abcf", 1},  // before: stays
  };
  for (const Case& c : cases) {
    run->text = "abcdef";
    run->selected = TRUE;
    run->selectionStart = c.first;
    run->selectionEnd = c.end;
    run->caretOffset = c.caret;
    EXPECT_FALSE(run->RemoveEmptyContent());
    EXPECT_EQ(std::string(run->text.GetBuffer()), c.text);
    EXPECT_EQ(run->caretOffset, c.after);
    EXPECT_FALSE(run->selected);
  }
  run->selected = TRUE;
  run->selectionStart = 0;
  run->selectionEnd = 4;  // "abcf", the whole text left
  EXPECT_TRUE(run->RemoveEmptyContent());  // all of it: the caller removes the run
}

TEST_F(TextRunTest, SplittingARangeKeepsTheCaretOnItsCharacter) {
  struct Case {
    LONG caret;
    int piece;  // 0 head, 1 middle, 2 tail
    LONG offset;
  } cases[] = {{1, 0, 1}, {2, 0, 2}, {3, 1, 1}, {4, 1, 2}, {5, 2, 1}};
  for (const Case& c : cases) {
    Text* run = Run("abcdef");
    run->caretOffset = c.caret;
    run->MakeCurrent();
    Element* middle = run->SplitRange(2, 4);  // "cd"
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(Tree(run->parent), "p[\"ab\" \"cd\" \"ef\"]");
    Element* pieces[] = {run, middle, middle->nextSibling};
    EXPECT_EQ(window.document.cursorElement, pieces[c.piece]) << c.caret;
    EXPECT_EQ(pieces[c.piece]->caretOffset, c.offset) << c.caret;
    EXPECT_TRUE(middle->selected);
    EXPECT_EQ(middle->selectionEnd, 2);
  }
}

TEST_F(TextRunTest, RunsJoinAndBreakWithTheirCaretAndSelection) {
  Text* run = Run("ab");
  auto* next = static_cast<Text*>(Add(run->parent, ""));
  next->text = "cd";
  next->selected = TRUE;
  next->selectionStart = 1;
  next->selectionEnd = 2;
  next->caretOffset = 1;
  next->MakeCurrent();
  EXPECT_TRUE(run->MergeWith(next));
  EXPECT_EQ(std::string(run->text.GetBuffer()), "abcd");
  EXPECT_EQ(run->selectionStart, 3);
  EXPECT_EQ(run->selectionEnd, 4);
  EXPECT_EQ(window.document.cursorElement, run);
  EXPECT_EQ(run->caretOffset, 3);

  Element* after = run->BreakElement(0, FALSE);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(std::string(run->text.GetBuffer()), "abc");
  EXPECT_EQ(std::string(after->text.GetBuffer()), "d");
  EXPECT_EQ(run->nextSibling, after);
  EXPECT_EQ(window.document.cursorElement, after);
  EXPECT_EQ(after->caretOffset, 0);
}

TEST_F(TextRunTest, TheMinimumWidthIsTheWidestPieceBetweenBreaks) {
  Text* run = Run("aaa bbbb cc");
  SIZE size{0, 5};
  run->GetMinSize(size);
  EXPECT_EQ(size.cx, 5 * 8);  // "bbbb "
  EXPECT_EQ(size.cy, 5);
  SIZE again{0, 0};
  run->GetMinSize(again);  // from the cache
  EXPECT_EQ(again.cx, 40);
}

// Each run is shaped once per change of its text or font: a layout that breaks the same lines
// again (the pieces joined first) measures nothing, and neither do the caret and the selection.
TEST_F(TextRunTest, ASecondLayoutMeasuresNothing) {
  auto source = std::make_shared<ProportionalFontSource>();
  SetFontSource(source);
  std::string page;
  for (int i = 0; i < 20; ++i) {
    page += "<p>Words Wide and thin, <b>bold ones that wrap</b> over <i>lines <a href=\"x\">of "
            "links</a></i> in paragraph " + std::to_string(i) + " and more words here</p>"
            "<ul><li>item " + std::to_string(i) + "</li></ul>";
  }
  Lay(page, 150);
  source->measured = 0;
  Relayout();
  EXPECT_EQ(source->measured, 0u);
  auto* run = static_cast<Text*>(Find(tag_code::kText, 3));
  ASSERT_GT(run->text.GetLength(), 3);
  run->WidthBetween(0, run->Advances().PieceEnd(0));
  POINT point;
  LONG height = 0, index = 0;
  POINT origin{0, 0};
  run->ToDocumentPoint(origin);
  run->CaretFromPoint(origin.x, origin.y + 2, point, height, index);
  EXPECT_EQ(source->measured, 0u);
}

// A paragraph far longer than its narrow box is broken into a few words a line measuring each
// character about once: what one line leaves over is never carried, and measured, again and again.
TEST_F(TextRunTest, ALongParagraphInANarrowBoxMeasuresEachCharacterOnce) {
  auto source = std::make_shared<ProportionalFontSource>();
  SetFontSource(source);
  std::string words;
  for (int i = 0; i < 20000; ++i) words += "word ";
  Lay("<div style=\"width: 150px\"><p>" + words + "</p></div>");
  EXPECT_LT(source->measured, 2 * words.size());
  std::string joined;
  for (Element* e = Find(tag_code::kText); e; e = e->nextSibling)
    joined.append(e->text.GetBuffer(), static_cast<size_t>(e->text.GetLength()));
  EXPECT_EQ(joined, words);
  EXPECT_GT(At({0, 0})->box.bottom, 6000 * 16);  // three words a line
}

}  // namespace
