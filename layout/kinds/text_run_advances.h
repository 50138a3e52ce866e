#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/windows_types.h"

class CDC;

// What a text run keeps of its measure: its text cut after every break opportunity into pieces,
// each piece measured whole once, in 64ths of a pixel (kAdvanceUnits). Line breaking, minimum
// widths, the caret and the selection add pieces up instead of measuring prefixes and rests
// again. A width in pixels is rounded once from a sum, as measuring the text whole rounds it, so
// it is what measuring those characters whole gives (no shaping reaches across a break
// opportunity; the tests hold it on every script).
//
// Every run keeps one, so it is small: one piece is held in the object, more in one block of the
// heap that holds exactly their sums and then their ends.
//
// Invariants: the piece ends rise strictly and the last one is the measured text's length (no
// pieces for an empty text); every piece but the last ends after a break opportunity, the last
// one too unless `open`; SumTo(i) is the advance of the text up to PieceEnd(i), never falling.
// block_ is used exactly when count_ > 1.
class TextAdvances {
 public:
  TextAdvances() = default;
  TextAdvances(const TextAdvances& other);
  TextAdvances& operator=(const TextAdvances& other);
  TextAdvances(TextAdvances&& other) noexcept;
  TextAdvances& operator=(TextAdvances&& other) noexcept;
  ~TextAdvances();

  // Cuts the text into its pieces and measures each with the context's font.
  void Measure(CDC& dc, std::string_view text);
  void Clear();

  size_t Length() const { return count_ == 0 ? 0 : static_cast<size_t>(Ends()[count_ - 1]); }
  size_t PieceCount() const { return count_; }
  int PieceEnd(size_t i) const { return Ends()[i]; }
  // The advance of the text up to the end of piece i.
  std::int64_t SumTo(size_t i) const { return Sums()[i]; }
  std::int64_t Total() const { return count_ == 0 ? 0 : Sums()[count_ - 1]; }
  LONG Width() const;
  // The last piece does not end after a break opportunity: what follows it continues its word.
  bool LastPieceOpen() const { return open_; }

  // The advance of the text from byte `from` to byte `to` (character boundaries, from <= to). A
  // piece cut by either end has that part of it measured with the context's font (none: the
  // whole piece counts); other pieces are added up.
  std::int64_t AdvanceBetween(CDC* dc, std::string_view text, size_t from, size_t to) const;
  // Whether byte `offset` begins a piece (or is the end): a cut there measures nothing.
  bool IsPieceEnd(size_t offset) const;
  // The piece that holds byte `offset` (the last one for the length).
  size_t PieceAt(size_t offset) const;
  // The end of the longest head ending after a break opportunity that is at most `free` pixels
  // wide, and that width; -1 when not even the first piece fits.
  int LastFittingBreak(LONG free, LONG* width) const;
  // The widest piece, in pixels: the minimum width of the run.
  LONG WidestPiece() const;

  // Edits that keep the measures of the text they keep.
  // Keeps the head before byte `at` (a character boundary of `text`, the text measured) and
  // answers the measures of the rest, their ends counted from `at`. A piece cut in two has both
  // parts measured with the context's font; without one nothing changes and there is no answer.
  std::optional<TextAdvances> SplitAt(size_t at, CDC* dc, std::string_view text);
  // Appends the measures of the text that follows: when this text's last piece is open, it and
  // the other's first piece are one piece of `joined` (this text followed by the other's), which
  // is measured with the context's font; without one the join stays unmeasured and false is
  // answered.
  bool Append(const TextAdvances& other, CDC* dc, std::string_view joined);

 private:
  class Builder;
  // Room for `count` pieces, what was held let go; the pieces are then written through
  // MutableEnds and MutableSums.
  void Reset(size_t count);
  void Keep(const Builder& pieces);
  const int* Ends() const { return count_ > 1 ? reinterpret_cast<const int*>(block_ + count_) : &end_; }
  const std::int64_t* Sums() const { return count_ > 1 ? block_ : &sum_; }
  int* MutableEnds() { return const_cast<int*>(Ends()); }
  std::int64_t* MutableSums() { return const_cast<std::int64_t*>(Sums()); }

  std::uint32_t count_ = 0;
  int end_ = 0;  // the one piece's end
  union {
    std::int64_t sum_ = 0;  // the one piece's advance
    std::int64_t* block_;   // count_ sums, then count_ ends
  };
  bool open_ = false;
};
