/*
 * Cuts a text into pieces at its break opportunities and keeps, for each piece, its end offset and
 * the running sum of advances. Measure gathers the pieces in a Builder, and Keep copies them into
 * storage of the exact size. Because the sums are cumulative, finding a piece or a fitting break
 * is a binary search, and whole pieces cost one subtraction. After that the device context is
 * needed only where a piece is cut or two are joined. SplitAt and Append build their results in
 * separate objects and then move them into place.
 */
#include "layout/kinds/text_run_advances.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "layout/flow/word_breaks.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/text_encoding.h"

// The pieces of a text being measured or edited, before they are kept.
class TextAdvances::Builder {
 public:
  // Takes the advance of the piece alone and stores the running total: pushing (3, 200) and then
  // (5, 150) leaves the sums 200 and 350.
  void Push(int end, std::int64_t advance) {
    ends.push_back(end);
    sums.push_back((sums.empty() ? 0 : sums.back()) + advance);
  }
  void Clear() {
    ends.clear();
    sums.clear();
    open = false;
  }

  std::vector<int> ends;
  std::vector<std::int64_t> sums;
  bool open = false;
};

TextAdvances::TextAdvances(const TextAdvances& other) { *this = other; }

TextAdvances& TextAdvances::operator=(const TextAdvances& other) {
  if (this == &other) return *this;
  // Must come first: it sets count_, by which MutableEnds and MutableSums choose between the
  // object's own fields and the block.
  Reset(other.count_);
  std::copy_n(other.Ends(), count_, MutableEnds());
  std::copy_n(other.Sums(), count_, MutableSums());
  open_ = other.open_;
  return *this;
}

TextAdvances::TextAdvances(TextAdvances&& other) noexcept { *this = std::move(other); }

TextAdvances& TextAdvances::operator=(TextAdvances&& other) noexcept {
  if (this == &other) return *this;
  Clear();
  count_ = std::exchange(other.count_, 0);
  end_ = other.end_;
  // count_ decides which union member is live, so it is taken over before this test. The block
  // itself changes hands, nothing is copied.
  if (count_ > 1) block_ = other.block_;
  else sum_ = other.sum_;
  other.sum_ = 0;
  open_ = std::exchange(other.open_, false);
  return *this;
}

TextAdvances::~TextAdvances() { Clear(); }

// Frees by the old count_ before storing the new one, since only a count above 1 means that block_
// is owned. The sums come first in the block because they need the stricter alignment. open_ is
// left alone, so callers set it themselves.
void TextAdvances::Reset(size_t count) {
  if (count_ > 1) ::operator delete(block_);
  count_ = static_cast<std::uint32_t>(count);
  sum_ = 0;
  // The block is plain storage: its sums and ends come to life as they are written.
  if (count > 1) block_ = static_cast<std::int64_t*>(::operator new(count * (sizeof(std::int64_t) + sizeof(int))));
}

void TextAdvances::Keep(const Builder& pieces) {
  Reset(pieces.ends.size());
  std::copy(pieces.ends.begin(), pieces.ends.end(), MutableEnds());
  std::copy(pieces.sums.begin(), pieces.sums.end(), MutableSums());
  open_ = pieces.open;
}

void TextAdvances::Measure(CDC& dc, std::string_view text) {
  // Every run is measured through here: the pieces are gathered in one list kept for the next.
  thread_local Builder pieces;
  // Emptying the vectors leaves their capacity, so later runs on this thread seldom allocate.
  pieces.Clear();
  size_t start = 0;
  for (size_t i = 0; i < text.size();) {
    size_t length = 1;
    const bool breaks = IsBreakableAfter(CodePointAt(text, i, &length));
    i += length;
    if (breaks || i >= text.size()) {
      pieces.Push(static_cast<int>(i), dc.GetTextAdvance(text.substr(start, i - start)));
      start = i;
      // The last push decides: a piece pushed before the end of the text always had a break, so
      // only the final one can be open.
      pieces.open = !breaks;
    }
  }
  Keep(pieces);
}

void TextAdvances::Clear() {
  Reset(0);
  open_ = false;
}

LONG TextAdvances::Width() const { return AdvanceToPixels(Total()); }

size_t TextAdvances::PieceAt(size_t offset) const {
  const int* ends = Ends();
  // Finds the first end beyond the offset. With ends 3 and 5, offset 2 gives piece 0 and offset 3
  // gives piece 1; offset 5 runs past the list and is brought back to piece 1.
  const int* after = std::upper_bound(ends, ends + count_, static_cast<int>(offset));
  return std::min(static_cast<size_t>(after - ends), count_ == 0 ? size_t{0} : count_ - 1);
}

bool TextAdvances::IsPieceEnd(size_t offset) const {
  return offset == 0 || std::binary_search(Ends(), Ends() + count_, static_cast<int>(offset));
}

std::int64_t TextAdvances::AdvanceBetween(CDC* dc, std::string_view text, size_t from,
                                          size_t to) const {
  to = std::min(to, Length());
  if (from >= to) return 0;
  const int* ends = Ends();
  const std::int64_t* sums = Sums();
  auto start = [&](size_t i) { return i == 0 ? size_t{0} : static_cast<size_t>(ends[i - 1]); };
  auto piece = [&](size_t i) { return sums[i] - (i == 0 ? 0 : sums[i - 1]); };
  auto part = [&](size_t i, size_t a, size_t b) {
    if ((a == start(i) && b == static_cast<size_t>(ends[i])) || !dc) return piece(i);
    return dc->GetTextAdvance(text.substr(a, b - a));
  };
  // `to - 1` keeps an end that falls on a piece boundary in the piece before it. With ends 3, 5,
  // 9, the range 1 to 7 measures bytes 1-2 and 5-6 and adds the stored piece between them. For
  // neighbouring pieces the middle term is zero.
  const size_t first = PieceAt(from), last = PieceAt(to - 1);
  if (first == last) return part(first, from, to);
  return part(first, from, ends[first]) + (sums[last - 1] - sums[first]) +
         part(last, start(last), to);
}

int TextAdvances::LastFittingBreak(LONG free, LONG* width) const {
  if (free < 0 || count_ == 0) return -1;
  // AdvanceToPixels(sum) <= free exactly when sum < free * 64 + 32.
  const std::int64_t limit = std::int64_t{free} * kAdvanceUnits + kAdvanceUnits / 2;
  const std::int64_t* sums = Sums();
  // Counts the sums below the limit, relying on their never falling. For 10 pixels the limit is
  // 672, so sums 300, 671, 900 give 2.
  size_t fitting = static_cast<size_t>(std::lower_bound(sums, sums + count_, limit) - sums);
  if (fitting == count_ && open_) --fitting;  // the open end is no break opportunity
  if (fitting == 0) return -1;
  if (width) *width = AdvanceToPixels(sums[fitting - 1]);
  return Ends()[fitting - 1];
}

LONG TextAdvances::WidestPiece() const {
  const std::int64_t* sums = Sums();
  std::int64_t widest = 0;
  // Compared in 64ths, so that rounding happens once, on the result.
  for (size_t i = 0; i < count_; ++i) widest = std::max(widest, sums[i] - (i == 0 ? 0 : sums[i - 1]));
  return AdvanceToPixels(widest);
}

std::optional<TextAdvances> TextAdvances::SplitAt(size_t at, CDC* dc, std::string_view text) {
  at = std::min(at, Length());
  // Everything lies after the cut: the whole measure is handed over and this one is left empty.
  if (at == 0) return std::exchange(*this, TextAdvances());
  const int* ends = Ends();
  const std::int64_t* sums = Sums();
  const size_t cut = PieceAt(at - 1);  // the piece that holds the head's last byte
  const size_t start = cut == 0 ? 0 : static_cast<size_t>(ends[cut - 1]);
  const size_t end = static_cast<size_t>(ends[cut]);
  const std::int64_t before = cut == 0 ? 0 : sums[cut - 1];
  const bool inside = at < end;
  std::int64_t headPart = 0, tailPart = 0;
  if (inside) {
    // A word cut in two: each part is measured as the text it now ends or starts.
    if (!dc) return std::nullopt;
    headPart = dc->GetTextAdvance(text.substr(start, at - start));
    tailPart = dc->GetTextAdvance(text.substr(at, end - at));
  }
  // The tail: the cut word's rest, then the pieces after it, counted from `at`.
  TextAdvances tail;
  // A cut on a piece's end leaves that piece whole in the head. With ends 3, 5, 9, a cut at 4
  // gives head ends 3, 4 and tail ends 1, 5; a cut at 5 gives 3, 5 and 4.
  const size_t first = inside ? cut : cut + 1;
  tail.Reset(count_ - first);
  for (size_t i = first; i < count_; ++i) {
    tail.MutableEnds()[i - first] = ends[i] - static_cast<int>(at);
    const std::int64_t advance = i == cut ? tailPart : sums[i] - sums[i - 1];
    tail.MutableSums()[i - first] = (i == first ? 0 : tail.Sums()[i - first - 1]) + advance;
  }
  tail.open_ = open_ && tail.count_ > 0;
  // The head: the pieces up to the cut one, which ends at `at` (open) when it was cut.
  TextAdvances head;
  head.Reset(cut + 1);
  std::copy_n(ends, cut + 1, head.MutableEnds());
  std::copy_n(sums, cut + 1, head.MutableSums());
  if (inside) {
    head.MutableEnds()[cut] = static_cast<int>(at);
    head.MutableSums()[cut] = before + headPart;
  }
  head.open_ = inside || (open_ && tail.count_ == 0);
  *this = std::move(head);
  return tail;
}

bool TextAdvances::Append(const TextAdvances& other, CDC* dc, std::string_view joined) {
  if (other.count_ == 0) return true;
  const int length = static_cast<int>(Length());
  // The open last piece and the other's first piece are one word now.
  const bool join = open_ && count_ > 0;
  std::int64_t joinedAdvance = 0;
  if (join) {
    if (!dc) return false;
    // The joined word is measured from where the open piece starts. Ends 3, 5 (open) followed by
    // 2, 6 measure bytes 3 to 7 and give 3, 7, 11.
    const size_t start = count_ > 1 ? static_cast<size_t>(Ends()[count_ - 2]) : 0;
    const size_t end = static_cast<size_t>(length + other.Ends()[0]);
    joinedAdvance = dc->GetTextAdvance(joined.substr(start, end - start));
  }
  const size_t kept = join ? count_ - 1 : count_;
  // Built apart, so both operands stay readable until the final move, even when `other` is this
  // object.
  TextAdvances both;
  both.Reset(kept + other.count_);
  int* ends = both.MutableEnds();
  std::int64_t* sums = both.MutableSums();
  std::copy_n(Ends(), kept, ends);
  std::copy_n(Sums(), kept, sums);
  const std::int64_t base = kept == 0 ? 0 : sums[kept - 1];
  for (size_t i = 0; i < other.count_; ++i) {
    ends[kept + i] = length + other.Ends()[i];
    const std::int64_t advance = i == 0 && join ? joinedAdvance : other.Sums()[i] - (i == 0 ? 0 : other.Sums()[i - 1]);
    sums[kept + i] = (i == 0 ? base : sums[kept + i - 1]) + advance;
  }
  both.open_ = other.open_;
  *this = std::move(both);
  return true;
}
