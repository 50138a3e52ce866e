#include "layout/kinds/text_run_advances.h"

#include <algorithm>
#include <utility>

#include "layout/flow/word_breaks.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/text_encoding.h"

void TextAdvances::Measure(CDC& dc, std::string_view text) {
  Clear();
  size_t start = 0;
  for (size_t i = 0; i < text.size();) {
    size_t length = 1;
    const bool breaks = IsBreakableAfter(CodePointAt(text, i, &length));
    i += length;
    if (breaks || i >= text.size()) {
      Push(static_cast<int>(i), dc.GetTextAdvance(text.substr(start, i - start)));
      start = i;
      open_ = !breaks;
    }
  }
}

void TextAdvances::Clear() {
  ends_.clear();
  sums_.clear();
  open_ = false;
}

LONG TextAdvances::Width() const { return AdvanceToPixels(Total()); }

size_t TextAdvances::PieceAt(size_t offset) const {
  auto after = std::upper_bound(ends_.begin(), ends_.end(), static_cast<int>(offset));
  size_t i = static_cast<size_t>(after - ends_.begin());
  return std::min(i, ends_.empty() ? 0 : ends_.size() - 1);
}

bool TextAdvances::IsPieceEnd(size_t offset) const {
  return offset == 0 || std::binary_search(ends_.begin(), ends_.end(), static_cast<int>(offset));
}

std::int64_t TextAdvances::AdvanceBetween(CDC* dc, std::string_view text, size_t from,
                                          size_t to) const {
  to = std::min(to, Length());
  if (from >= to) return 0;
  auto start = [&](size_t i) { return i == 0 ? size_t{0} : static_cast<size_t>(ends_[i - 1]); };
  auto piece = [&](size_t i) { return sums_[i] - (i == 0 ? 0 : sums_[i - 1]); };
  auto part = [&](size_t i, size_t a, size_t b) {
    if ((a == start(i) && b == static_cast<size_t>(ends_[i])) || !dc) return piece(i);
    return dc->GetTextAdvance(text.substr(a, b - a));
  };
  const size_t first = PieceAt(from), last = PieceAt(to - 1);
  if (first == last) return part(first, from, to);
  return part(first, from, ends_[first]) + (sums_[last - 1] - sums_[first]) +
         part(last, start(last), to);
}

int TextAdvances::LastFittingBreak(LONG free, LONG* width) const {
  if (free < 0 || ends_.empty()) return -1;
  // AdvanceToPixels(sum) <= free exactly when sum < free * 64 + 32.
  const std::int64_t limit = std::int64_t{free} * kAdvanceUnits + kAdvanceUnits / 2;
  size_t fitting = static_cast<size_t>(
      std::lower_bound(sums_.begin(), sums_.end(), limit) - sums_.begin());
  if (fitting == ends_.size() && open_) --fitting;  // the open end is no break opportunity
  if (fitting == 0) return -1;
  if (width) *width = AdvanceToPixels(sums_[fitting - 1]);
  return ends_[fitting - 1];
}

LONG TextAdvances::WidestPiece() const {
  std::int64_t widest = 0;
  for (size_t i = 0; i < sums_.size(); ++i)
    widest = std::max(widest, sums_[i] - (i == 0 ? 0 : sums_[i - 1]));
  return AdvanceToPixels(widest);
}

std::optional<TextAdvances> TextAdvances::SplitAt(size_t at, CDC* dc, std::string_view text) {
  TextAdvances tail;
  at = std::min(at, Length());
  if (at == 0) {
    std::swap(tail, *this);
    return tail;
  }
  const size_t cut = PieceAt(at - 1);  // the piece that holds the head's last byte
  const size_t start = cut == 0 ? 0 : static_cast<size_t>(ends_[cut - 1]);
  const size_t end = static_cast<size_t>(ends_[cut]);
  const std::int64_t before = cut == 0 ? 0 : sums_[cut - 1];
  std::int64_t headPart = 0, tailPart = 0;
  const bool inside = at < end;
  if (inside) {
    // A word cut in two: each part is measured as the text it now ends or starts.
    if (!dc) return std::nullopt;
    headPart = dc->GetTextAdvance(text.substr(start, at - start));
    tailPart = dc->GetTextAdvance(text.substr(at, end - at));
    tail.Push(static_cast<int>(end - at), tailPart);
  }
  for (size_t i = cut + 1; i < ends_.size(); ++i)
    tail.Push(ends_[i] - static_cast<int>(at), sums_[i] - sums_[i - 1]);
  tail.open_ = open_ && !tail.ends_.empty();
  ends_.resize(cut + 1);
  sums_.resize(cut + 1);
  if (inside) {
    ends_[cut] = static_cast<int>(at);
    sums_[cut] = before + headPart;
    open_ = true;
  } else {
    open_ = open_ && tail.ends_.empty();
  }
  return tail;
}

bool TextAdvances::Append(const TextAdvances& other, CDC* dc, std::string_view joined) {
  if (other.ends_.empty()) return true;
  const int length = static_cast<int>(Length());
  size_t next = 0;
  if (open_ && !ends_.empty()) {
    // The open last piece and the other's first piece are one word now.
    if (!dc) return false;
    const size_t start = ends_.size() > 1 ? static_cast<size_t>(ends_[ends_.size() - 2]) : 0;
    const size_t end = static_cast<size_t>(length + other.ends_[0]);
    ends_.pop_back();
    sums_.pop_back();
    Push(static_cast<int>(end), dc->GetTextAdvance(joined.substr(start, end - start)));
    next = 1;
  }
  for (size_t i = next; i < other.ends_.size(); ++i)
    Push(length + other.ends_[i], other.sums_[i] - (i == 0 ? 0 : other.sums_[i - 1]));
  open_ = other.open_;
  return true;
}
