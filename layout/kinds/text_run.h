#pragma once
#include "layout/kinds/text_run_advances.h"
#include "layout/tree/element.h"

// A run of character data: tag code 5, empty tag name, always a leaf. Caret offsets and the
// selection range are byte offsets that always stand on UTF-8 character boundaries; the selected
// bytes are [selectionStart, selectionEnd), none when the two are equal.
//
// Measuring is cached: bit 0 of the text's changed mark or of the changed byte asks for a new
// measure, bit 1 of the mark or bit 2 of the byte for a new minimum width. A measure shapes the
// text once, piece by piece between break opportunities (advances); the measured box waits
// (MeasuredBox) until layout takes it. While neither measure bit is set, advances describe the
// text in the run's font; the edits of line breaking, merging and splitting carry the advances
// of the text they move, so that nothing measured is measured again.
class Text : public Element {
 public:
  POINT selectionStartPoint;  // where the selected characters were last drawn, in the run's box
  POINT selectionEndPoint;
  LONG averageCharWidth = 0;
  LONG cachedMinWidth = 0;  // what GetMinSize last raised the width to
  LONG measuredHeight = 0;  // the height of the last measure (its width is the advances')

  // The control's Options bit that makes the writer keep runs of spaces as hard spaces.
  static constexpr DWORD kOptionHardSpaces = 0x100;

  BOOL CanHoldCaret() override;
  // The run's text, escaped (each space after a space as "&#160;" when the control's Options
  // hold kOptionHardSpaces); in the debug form inside a text element with its ID and selection.
  // Text only: the raw text, or with kSelectedTextOnly only its selected characters.
  void WriteMarkup(StrBuf& out, int level, int flags) const override;
  bool WritesItself(int flags) const override;
  // The selected characters, escaped; FALSE, out untouched, without a selection.
  BOOL GetSelectionCode(StrBuf& out, int mode) const override;
  // The folding of a run loaded from markup: tabs and line breaks at either end go, and each
  // run of tabs, line breaks and spaces becomes one space. Other control characters stay and
  // neither end nor start a run. One pass over the text.
  void NormalizeWhitespace();
  // Inserts the folded text at the caret, which moves after it. 0 for an empty text.
  BOOL SetText(const char* chars) override;

  // --- widths of the characters (text_run_measure.cpp) ---
  // The width in pixels of the characters between two byte offsets (character boundaries), as
  // measuring them whole gives: a sum of the advances kept with the run, of which only a piece
  // cut by an offset (one inside a word) has its part measured. The run is measured first when
  // its text or font changed; 0 when it cannot be measured.
  LONG WidthBetween(LONG from, LONG to);
  // The first character boundary (a byte offset; the length last) whose x, the width of the
  // characters before it, is at least x (beyond x when `beyond`); -1 when there is none.
  LONG BoundaryAtOrBeyond(LONG x, bool beyond);
  // The run's measures, current while its text and font stay (Measure makes them so).
  const TextAdvances& Advances() const { return advances; }
  // The box of the last measure, restored while nothing changed.
  RECT MeasuredBox() const { return RECT{0, 0, advances.Width(), measuredHeight}; }
  // Measures the run with the device context (the run's font selected) when its text or font
  // changed since it was last measured.
  void MeasureIfStale(CDC& dc);

  // --- measuring and line breaking (text_run_measure.cpp, text_run_wrap.cpp) ---
  int CalcFontMetrics(CDC* dc) override;
  int CalcLayout(CDC* dc, BOOL positionOnly, BOOL pass) override;
  void GetMinSize(SIZE& size) override;
  Element* WrapToWidth(LONG& freeWidth, int mode) override;
  // Puts the text in front of the next sibling run, carrying selection and caret. 1 when done
  // (or the text is empty), 0 when the next sibling is not a text run.
  BOOL PrependToNextRun(const char* chars);

  // --- painting (text_run_paint.cpp) ---
  // The characters at (x, y) in the run's font and colour; the selected ones white on black,
  // their place kept in the selection points.
  int SelPaint(CDC* dc, LONG x, LONG y) override;
  // Inside an anchor without href, a blue dash-dot frame; else the base box painting.
  int PaintBox(CDC* dc, LONG x, LONG y, const RECT* rect) override;

  // --- caret (text_run_caret.cpp) ---
  LONG GetCaretHeight() override;
  BOOL GetCaretPos(POINT& point, int index) override;
  BOOL CaretFromPoint(LONG x, LONG y, POINT& point, LONG& height, LONG& index) override;
  BOOL OnClick(LONG x, LONG y, POINT& point, LONG& height, BOOL& changed) override;

  // --- keys (text_run_keys.cpp, text_run_enter.cpp, text_run_joins.cpp) ---
  // Typing, Enter, Backspace, Delete and the caret moves Left and Right (by words with Ctrl).
  // The offset is clamped into the text first. Relayout kinds: 2 after typing, 6 after a
  // change of structure, none after a caret move.
  BOOL OnKey(const KeyInput& key, BOOL relayout, POINT& caretPoint, LONG& caretHeight,
             Element*& newCurrent, BOOL noRelayout) override;
  // The join at the run's edge: direction 0 Backspace at its start, 1 Delete at its end. 0
  // nothing joined (newCurrent may receive where the caret goes), 1 joined, 2 joined and the
  // structure around lists or tables changed.
  virtual int CutAndCombine(Element*& newCurrent, int direction);
  // The word boundary after (forward) or before the byte index (-1: the caret offset); -1 when
  // the run has none that way. Letters, marks and digits of every script make words.
  LONG FindWordBoundary(BOOL forward, LONG index) const;

  // --- selection, splitting and merging (text_run_selection.cpp, text_run_split.cpp) ---
  int MarkSelection(DWORD startId, LONG startX, LONG, DWORD endId, LONG endX, LONG,
                    BOOL& inRange, BOOL backward, std::vector<Element*>* cells) override;
  BOOL HitTestSelection(LONG x, LONG y) override;
  BOOL RemoveEmptyContent() override;
  BOOL DoSelection(LONG tagCode, BOOL apply, Element* templateElement) override;
  Element* CloneSelection(Element* templateElement) override;
  BOOL MergeWith(Element* other) override;
  // Splits at the caret: the new run after this one, or null without a parent.
  Element* BreakElement(DWORD childId, BOOL force) override;
  // The run that holds the bytes [first, end) after splitting.
  Element* SplitRange(LONG first, LONG end);
  // Gives a run split off after this one its share of the selection.
  void CarrySelection(Text* newRun, LONG oldLength);

 protected:
  explicit Text(void* context);
  friend Element* CreateElement(const CString& tagName, void* context, Element* root,
                                ElementHost* owner);

 private:
  // The run's memory context, made when first asked for and released with the scope.
  class LazyDC {
   public:
    explicit LazyDC(Text& run) : run_(run) {}
    ~LazyDC() {
      if (dc_) run_.ReleaseMemoryDC();
    }
    LazyDC(const LazyDC&) = delete;
    LazyDC& operator=(const LazyDC&) = delete;
    CDC* Get() {
      if (!dc_) dc_ = run_.CreateMemoryDC();
      return dc_;
    }

   private:
    Text& run_;
    CDC* dc_ = nullptr;
  };

  bool NeedsMeasure() const;
  // The measure itself: advances, the measured height, the font's ascent and average character
  // width; clears both measure bits.
  void Measure(CDC& dc);
  // Marks the text measured: advances stand for it (the caller made them so), `height` high.
  void SetMeasured(LONG height);
  // A new run of this run's context, style and link flag, holding the text.
  Text* MakeSibling(const char* bytes, int count);
  // Cuts the text at byte `at`: this run keeps the head, and a new run (its parent this run's,
  // not linked) holds the rest, of this run's style and font. The measures go with their text
  // when they stand; a piece cut in two is measured in its two parts.
  Text* SplitOffRest(int at);
  // Cuts the run, linked in its parent, into runs about `width` pixels wide at break
  // opportunities, each byte copied once; the selection and the caret go with their characters.
  void CutIntoShortRuns(LONG width);
  // Moves the text from byte `from` on to the front of the next sibling run with its measures.
  void PrependRestToNextRun(int from);
  // The measures of the text from byte `at` on, cut off this run's (which then stand for the
  // head); none when the run's measures do not stand or a cut word could not be measured.
  std::optional<TextAdvances> CutMeasures(int at);
  // PrependToNextRun, with the measures of the characters when they stand.
  BOOL PrependMeasured(std::string_view chars, std::optional<TextAdvances> measures);

  TextAdvances advances;
  // Enter (text_run_enter.cpp): a new paragraph before or after the block, or the block split
  // at the caret. kind receives the relayout still owed (0 none).
  BOOL OnEnter(const KeyInput& key, BOOL relayout, POINT& caretPoint, LONG& caretHeight,
               Element*& newCurrent, BOOL noRelayout, int& kind);
  // Enter that splits the block (or item, or cell content) at the caret; with relayout the
  // parts are laid out again.
  void SplitBlockAtCaret(BOOL relayout);
  // Ctrl+Left and Ctrl+Right: the caret to the word boundary, on through the runs after (before)
  // it when this run has none; the run where the caret ends.
  Element* MoveByWord(bool forward);
};

// The UTF-8 helpers every operation of the run steps with: one character is one sequence.
namespace text_run {
// The start of the character before the byte offset (0 at the start).
int PreviousCharStart(const StrBuf& text, int offset);
// The offset after the character that starts at (or covers) the byte offset.
int CharEnd(const StrBuf& text, int offset);
// The offset lowered to the start of the character it falls in.
int FloorToChar(const StrBuf& text, int offset);
// The start of the last character; 0 for an empty text.
int LastCharStart(const StrBuf& text);
}  // namespace text_run
